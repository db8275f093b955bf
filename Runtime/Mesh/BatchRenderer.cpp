// The batch queue and the index copies of dynamic batching.
#include "Runtime/Mesh/BatchRenderer.h"

#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// Collects consecutive draws that share a pass and a renderer kind, and writes index data into
// shared 16-bit buffers. A table indexed by kind supplies the batch routine and an optional
// admission test; Add consults it for the subset it is given and either queues that subset or
// flushes and draws it directly. Flush draws with the pass and kind remembered by Add, so those
// two describe the whole queue and change only once it is empty. The two append functions do not
// touch the queue and leave buffer capacity to their caller.
struct KindRoutine
{
    BatchRenderRoutine routine = nullptr;
    BatchAdmission admission = nullptr;
};
KindRoutine gRoutines[256];

void DrawOne(BaseRenderer& renderer, int subsetIndex, const VertexChannelBindings& pass, const Matrix4x4f& xform,
             uint32_t xformType)
{
    GetGfxDevice().SetWorldMatrixAndType(xform.GetPtr(), int32_t(xformType));
    renderer.Render(subsetIndex, pass);
}

// Channel bit 0 is the position: a pass that reads no positions is never batched.
bool CanBatch(const BaseRenderer& renderer, uint8_t kind, const VertexChannelBindings& pass)
{
    if ((pass.sourceMask & 1u) == 0)
        return false;
    const KindRoutine& entry = gRoutines[kind];
    if (entry.routine == nullptr)
        return false;
    return entry.admission == nullptr || entry.admission(renderer);
}

uint16_t ReadIndex(const void* source, size_t byteOffset)
{
    uint16_t value;
    std::memcpy(&value, static_cast<const uint8_t*>(source) + byteOffset, 2);
    return value;
}
} // namespace

void SetBatchRenderRoutine(uint8_t kind, BatchRenderRoutine routine, BatchAdmission admission)
{
    gRoutines[kind] = KindRoutine{routine, admission};
}

BatchRenderer::BatchRenderer(MemoryLabel label) : m_Entries(label) { m_Entries.reserve(128); }

void BatchRenderer::Add(BaseRenderer* renderer, int subsetIndex, const VertexChannelBindings* pass,
                        const Matrix4x4f& xform, uint32_t xformType)
{
    if (renderer == nullptr || pass == nullptr)
        return;
    const uint8_t kind = uint8_t(renderer->GetRendererType());
    // Flush draws with m_Pass and m_Kind and then resets them, so it has to run before the new
    // values are stored. Passes are compared by address: equal bindings at two addresses still
    // split the batch, and a queued pass must stay alive until the flush.
    if (pass != m_Pass || kind != m_Kind)
        Flush();
    m_Pass = pass;
    m_Kind = kind;
    if (!CanBatch(*renderer, kind, *pass))
    {
        // What is queued was added before it, so it is drawn first: blended draws depend on their order.
        Flush();
        DrawOne(*renderer, subsetIndex, *pass, xform, xformType);
        return;
    }
    if (m_Entries.size() == m_Entries.capacity())
        m_Entries.reserve(m_Entries.capacity() == 0 ? 1 : m_Entries.capacity() * 2);
    m_Entries.push_back(BatchInstance{xform, renderer, int32_t(subsetIndex), xformType});
}

void BatchRenderer::Flush()
{
    const size_t count = size_t(m_Entries.size());
    if (count == 1)
    {
        const BatchInstance& entry = m_Entries[0];
        DrawOne(*entry.renderer, entry.subsetIndex, *m_Pass, entry.xform, entry.xformType);
    }
    else if (count > 1)
        gRoutines[m_Kind].routine(m_Entries.data(), count, *m_Pass);
    m_Entries.clear();
    m_Pass = nullptr;
    m_Kind = 0;
}

uint32_t AppendStripIndices(uint16_t* destination, uint32_t destinationCount, const uint16_t* source, uint32_t count,
                            bool strip)
{
    uint16_t* out = destination + destinationCount;
    if (count == 0)
        return 0;
    // With 0 1 2 3 already in the destination, appending 4 5 6 as a strip writes 3 4 4 5 6 6 and
    // returns 6.
    if (strip && destinationCount > 0)
    {
        *out++ = destination[destinationCount - 1];
        *out++ = source[0];
    }
    std::memcpy(out, source, size_t(count) * 2);
    out += count;
    if (strip && (count & 1u) != 0)
    {
        *out = out[-1];
        ++out;
    }
    return uint32_t(out - (destination + destinationCount));
}

uint32_t AppendIndicesWithOffset(uint16_t* destination, const void* source, uint32_t sourceByteOffset, uint32_t count,
                                 uint32_t sourceBaseVertex, uint32_t destinationBaseVertex, bool strip)
{
    if (count == 0)
        return 0;
    // Unsigned wrap lets the base move down as well: from base 10 to base 4 the offset is 65530,
    // and index 12 becomes 6.
    const uint16_t offset = uint16_t(destinationBaseVertex - sourceBaseVertex);
    uint16_t* out = destination;
    if (strip && destinationBaseVertex != 0)
    {
        // Here destination is the write position itself, so a non-zero base requires an index
        // already written just before it.
        out[0] = destination[-1];
        out[1] = uint16_t(ReadIndex(source, sourceByteOffset) + offset);
        out += 2;
    }
    // Two indices at a time as one word: each half gets the offset without carrying into the other.
    const uint32_t pairs = count / 2;
    const uint32_t wordOffset = uint32_t(offset) | (uint32_t(offset) << 16);
    const uint8_t* in = static_cast<const uint8_t*>(source) + sourceByteOffset;
    for (uint32_t i = 0; i < pairs; ++i)
    {
        uint32_t word;
        std::memcpy(&word, in + 4 * size_t(i), 4);
        // The mask drops the low half's carry, and the high halves are added with their low bits
        // cleared: 0x0001FFFF with offset 2 gives 0x00030001.
        const uint32_t low = (word + wordOffset) & 0xFFFFu;
        const uint32_t high = ((word & 0xFFFF0000u) + (wordOffset & 0xFFFF0000u));
        word = low | high;
        std::memcpy(out + 2 * size_t(i), &word, 4);
    }
    out += 2 * size_t(pairs);
    if ((count & 1u) != 0)
        *out++ = uint16_t(ReadIndex(in, 4 * size_t(pairs)) + offset);
    if (strip && (count & 1u) != 0)
    {
        *out = out[-1];
        ++out;
    }
    return uint32_t(out - destination);
}
