// Device-wide state of the Metal back end and the vertex descriptors of its draws.
#include "Runtime/Metal/MetalDeviceCore.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "Runtime/Metal/MetalBuffers.h"
#include "Runtime/Metal/MetalStateCaches.h"

namespace
{
// Holds the frame and stream state that draws share and turns vertex layouts into cached Metal
// vertex descriptors. SetFrameIndex moves the rings to a new frame, while FrameCompleted reports
// GPU progress, which the rings use to tell whether an entry is still in flight. A draw binds its
// streams through SetVertexStream, which skips repeats, so that memory is wiped when the encoder
// changes. Descriptor lookups use a key that includes the texture generation masks, so a change of
// those masks selects another entry. The initial -1 means that no frame has completed.
std::atomic<int32_t> gCompletedFrame{-1};

struct VertexDescriptorKey
{
    uint32_t packedStrides;
    VertexChannelBindings bindings;
    ChannelInfo channels[kShaderChannelCount];
    int32_t positionMask;
    int32_t normalMask;
};
// Gives the map a strict order over every key field. Bindings and channels are compared as raw
// bytes, so their order has no meaning beyond telling keys apart.
struct VertexDescriptorKeyLess
{
    bool operator()(const VertexDescriptorKey& a, const VertexDescriptorKey& b) const
    {
        if (a.packedStrides != b.packedStrides)
            return a.packedStrides < b.packedStrides;
        if (int c = std::memcmp(&a.bindings, &b.bindings, sizeof(a.bindings)))
            return c < 0;
        if (int c = std::memcmp(a.channels, b.channels, sizeof(a.channels)))
            return c < 0;
        if (a.positionMask != b.positionMask)
            return a.positionMask < b.positionMask;
        return a.normalMask < b.normalMask;
    }
};
struct ImmediateKey
{
    int32_t texCoordCount, sourceMask, positionMask, normalMask;
    bool operator<(const ImmediateKey& o) const
    {
        if (texCoordCount != o.texCoordCount)
            return texCoordCount < o.texCoordCount;
        if (sourceMask != o.sourceMask)
            return sourceMask < o.sourceMask;
        if (positionMask != o.positionMask)
            return positionMask < o.positionMask;
        return normalMask < o.normalMask;
    }
};
} // namespace

int32_t MetalCompletedFrameIndex() { return gCompletedFrame.load(); }
void MetalSetCompletedFrameIndex(int32_t frame) { gCompletedFrame.store(frame); }

struct MetalDeviceCoreCaches
{
    // Callers get pointers to the mapped entries. std::map does not move its nodes on insertion,
    // so these stay valid until the caches are destroyed.
    std::map<VertexDescriptorKey, MetalVertexDescriptorEntry, VertexDescriptorKeyLess> vertex;
    std::map<ImmediateKey, MetalVertexDescriptorEntry> immediate;
};

MetalDeviceCore::MetalDeviceCore(mtl::Ref<mtl::Device> device) : m_Device(std::move(device))
{
    m_ConstantRing = std::make_unique<MetalConstantBufferRing>(*m_Device);
    m_ConstantRing->BeginRingFrame(0);
    const float ones[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    m_DefaultStream = m_Device->newBufferWithBytes(ones, sizeof(ones), 0);
    m_FogBuffer = m_Device->newBufferWithLength(kMetalFogBufferSize, 0);
    m_FogBuffer->setLabel("FogConstantBuffer");
    m_Caches = std::make_unique<MetalDeviceCoreCaches>();
    m_StateCaches = std::make_unique<MetalStateCaches>(*m_Device);
}

MetalDeviceCore::~MetalDeviceCore()
{
    // The scratch ring is process-wide and no member owns it, so the members' own destruction
    // would leave its buffers alive.
    ReleaseScratchRing();
    m_DynamicVBO.reset();
    m_Caches.reset();
    m_StateCaches.reset();
    m_ConstantRing->Release();
}

void MetalDeviceCore::SetEncoder(mtl::RenderCommandEncoder* encoder)
{
    // A Metal encoder starts without the bindings of the one before it. If the remembered streams
    // were kept, SetVertexStream would skip a binding that the new encoder still needs.
    m_Encoder = encoder;
    ForgetBoundStreams();
}

DynamicMetalVBO& MetalDeviceCore::GetDynamicMetalVBO()
{
    if (!m_DynamicVBO)
        m_DynamicVBO = std::make_unique<DynamicMetalVBO>(*this, 1048576, 65536);
    return *m_DynamicVBO;
}

void MetalDeviceCore::SetFrameIndex(int32_t frame)
{
    m_FrameIndex = frame;
    m_ConstantRing->BeginRingFrame(frame);
    SelectScratchFrame(frame);
    // A frame change does not create the dynamic buffer. If it exists, it also gets the completed
    // index, by which its rings decide whether an entry can be written again.
    if (m_DynamicVBO)
        m_DynamicVBO->SelectChunkFrame(frame, MetalCompletedFrameIndex());
}

void MetalDeviceCore::FrameCompleted(int32_t frame)
{
    // The completed index is kept twice: the constant ring has its own copy, and the process-wide
    // one is what SetFrameIndex hands to the chunk rings.
    m_ConstantRing->CompleteFrame(frame);
    MetalSetCompletedFrameIndex(frame);
}

void MetalDeviceCore::SetVertexStream(const mtl::Ref<mtl::Buffer>& buffer, uint64_t offset, uint32_t stream)
{
    // The encoder is opened before the comparison below, because a SetEncoder call on the way
    // forgets the bound streams. The base EnsureEncoderForDraw does nothing, hence the second null
    // test.
    if (!m_Encoder)
        EnsureEncoderForDraw();
    if (stream >= kMaxVertexStreams || !m_Encoder)
        return;
    // After ForgetBoundStreams the stored offset is -1, which no ordinary offset equals, so even a
    // null buffer at offset 0 reaches the encoder.
    if (m_BoundStreams[stream] == buffer.get() && m_BoundOffsets[stream] == int64_t(offset))
        return;
    m_Encoder->setVertexBuffer(buffer, offset, stream + 1);
    m_BoundStreams[stream] = buffer.get();
    m_BoundOffsets[stream] = int64_t(offset);
}

void MetalDeviceCore::BindDefaultStream()
{
    if (!m_Encoder)
        EnsureEncoderForDraw();
    if (m_Encoder)
        m_Encoder->setVertexBuffer(m_DefaultStream, 0, kMetalDefaultStreamIndex);
}

void MetalDeviceCore::ForgetBoundStreams()
{
    for (int j = 0; j < kMaxVertexStreams; ++j)
    {
        m_BoundStreams[j] = nullptr;
        m_BoundOffsets[j] = -1;
    }
}

// Relies on Metal numbering the sizes of one type consecutively: float with dimension 3 is
// kVertexFormatFloat + 2, the three-float format. Half and byte formats start at two components
// here. Colors ignore the dimension, and an unsupported pair gives 0, Metal's invalid format.
static uint64_t AttributeFormat(int format, int dimension)
{
    switch (format)
    {
    case kChannelFormatFloat:
        return dimension >= 1 && dimension <= 4 ? uint64_t(mtl::kVertexFormatFloat + dimension - 1) : 0;
    case kChannelFormatFloat16:
        return dimension >= 2 && dimension <= 4 ? uint64_t(mtl::kVertexFormatHalf2 + dimension - 2) : 0;
    case kChannelFormatColor:
        return mtl::kVertexFormatUChar4Normalized;
    case kChannelFormatByte:
        return dimension >= 2 && dimension <= 4 ? uint64_t(mtl::kVertexFormatUChar2 + dimension - 2) : 0;
    default:
        return 0;
    }
}

const MetalVertexDescriptorEntry* MetalDeviceCore::GetVertexDescriptor(const VertexChannelBindings& bindings,
                                                                       const ChannelInfo layout[kShaderChannelCount],
                                                                       uint32_t packedStrides)
{
    VertexDescriptorKey key;
    std::memset(&key, 0, sizeof(key));
    key.packedStrides = packedStrides;
    std::memcpy(&key.bindings, &bindings, sizeof(bindings));
    std::memcpy(key.channels, layout, sizeof(key.channels));
    key.positionMask = int32_t(TexGenPositionMask());
    key.normalMask = int32_t(TexGenNormalMask());
    auto& cache = m_Caches->vertex;
    auto it = cache.find(key);
    if (it != cache.end())
        return &it->second;

    MetalVertexDescriptorEntry entry;
    entry.descriptor = mtl::VertexDescriptor::vertexDescriptor();
    bool fixedFunction = false;
    // One target in 1 to 12 that reads a source channel 0 to 5 makes the whole draw
    // fixed-function, and targets 13 to 28 are then ignored.
    for (int t = 1; t <= 12; ++t)
        fixedFunction = fixedFunction || (bindings.channels[t] >= 0 && bindings.channels[t] <= 5);
    const int first = fixedFunction ? 1 : 13, last = fixedFunction ? 12 : 28;
    bool streamUsed[kMaxVertexStreams] = {false, false, false, false};
    bool defaultUsed = false;
    int attribute = 0;
    for (int slot = first; slot <= last; ++slot)
    {
        int source = bindings.channels[slot];
        bool forced = false;
        // Targets 5 to 12 are texture units 0 to 7. Generated coordinates read the position or
        // normal instead of the bound source, and position wins if both are needed. Forcing keeps
        // the attribute even when the target is unbound.
        if (fixedFunction && slot >= 5)
        {
            const int unit = slot - 5;
            if (TexGenNeedsPosition(unit))
                source = kShaderChannelVertex, forced = true;
            else if (TexGenNeedsNormal(unit))
                source = kShaderChannelNormal, forced = true;
        }
        if (!forced && !bindings.IsTargetBound(slot))
            continue;
        // Fixed-function attributes are numbered without gaps: targets 1, 3 and 5 become 0, 1 and
        // 2. Otherwise the number follows from the target alone, so 15 is attribute 2 whatever
        // else is bound.
        const int number = fixedFunction ? attribute++ : slot - 13;
        ChannelInfo d;
        if (source >= 0 && source < kShaderChannelCount && layout[source].dimension != 0)
            d = layout[source];
        mtl::VertexAttributeDescriptor& a = entry.descriptor->attributes[number];
        // A bound target whose source channel the mesh lacks reads four ones from the default
        // stream. Its attribute number is already taken, so later attributes keep their places.
        if (source < 0 || source >= kShaderChannelCount || d.dimension == 0)
        {
            a.format = mtl::kVertexFormatFloat4;
            a.offset = 0;
            a.bufferIndex = kMetalDefaultStreamIndex;
            defaultUsed = true;
            continue;
        }
        a.format = AttributeFormat(d.format, d.dimension);
        a.offset = d.offset;
        a.bufferIndex = d.stream + 1u;
        if (d.stream < kMaxVertexStreams)
            streamUsed[d.stream] = true;
    }
    for (int j = 0; j < kMaxVertexStreams; ++j)
    {
        // Each stream's stride takes one byte, stream 0 lowest: 0x0C20 means 32 bytes for stream 0
        // and 12 for stream 1.
        const uint32_t stride = (packedStrides >> (8 * j)) & 0xFF;
        if (streamUsed[j] && stride != 0)
            entry.descriptor->layouts[j + 1] = {stride, 1, 1};
    }
    // Step function and rate 0 make the 16 bytes constant, so every vertex reads the same four
    // ones.
    if (defaultUsed)
        entry.descriptor->layouts[kMetalDefaultStreamIndex] = {16, 0, 0};
    entry.needsDefaultStream = defaultUsed;
    return &cache.emplace(key, entry).first->second;
}

const MetalVertexDescriptorEntry* MetalDeviceCore::GetChunkVertexDescriptor(const VertexChannelBindings& bindings,
                                                                            uint32_t channelMask)
{
    ChannelInfo layout[kShaderChannelCount];
    uint32_t offset = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (channelMask & (1u << c))
        {
            layout[c].stream = 0;
            layout[c].offset = uint8_t(offset);
            layout[c].format = uint8_t(VertexChannelFormat(c));
            layout[c].dimension = uint8_t(VertexChannelDimension(c));
            offset += uint32_t(VertexChannelByteSize(c));
        }
    // The summed channel sizes are the stride of stream 0; the higher bytes stay zero because a
    // chunk has no other stream.
    return GetVertexDescriptor(bindings, layout, offset & 0xFF);
}

const MetalVertexDescriptorEntry* MetalDeviceCore::GetImmediateVertexDescriptor(int32_t texCoordCount,
                                                                                uint32_t sourceMask)
{
    const ImmediateKey key{texCoordCount, int32_t(sourceMask), int32_t(TexGenPositionMask()),
                           int32_t(TexGenNormalMask())};
    auto& cache = m_Caches->immediate;
    auto it = cache.find(key);
    if (it != cache.end())
        return &it->second;
    MetalVertexDescriptorEntry entry;
    entry.descriptor = mtl::VertexDescriptor::vertexDescriptor();
    int n = 0;
    auto add = [&](uint64_t format, uint64_t offset, uint64_t buffer) {
        entry.descriptor->attributes[n++] = {format, offset, buffer};
    };
    if (sourceMask & 1)
        add(mtl::kVertexFormatFloat3, 0, 1);
    if (sourceMask & 2)
        add(mtl::kVertexFormatFloat3, 12, 1);
    if (sourceMask & 4)
        add(mtl::kVertexFormatUChar4Normalized, 24, 1);
    // With a positive count, that many units (at most 4) are added whatever the mask says.
    // Otherwise only units 0 and 1 are considered, by mask bits 8 and 16 or by texture generation;
    // the next bit, 32, asks for the default stream. Without texture generation, count 0 and mask
    // 21 give position, color and unit 1 at offset 40.
    const int units = texCoordCount < 1 ? 2 : std::min(texCoordCount, 4);
    for (int u = 0; u < units; ++u)
    {
        const bool pos = TexGenNeedsPosition(u), nrm = TexGenNeedsNormal(u);
        if (texCoordCount < 1 && !(sourceMask & (8u << u)) && !pos && !nrm)
            continue;
        add(mtl::kVertexFormatFloat3, pos ? 0 : nrm ? 12 : uint64_t(28 + 12 * u), 1);
    }
    entry.descriptor->layouts[1] = {76, 1, 1};
    if (sourceMask & 32)
    {
        // Added last, so the numbers of the attributes before it do not depend on this bit.
        add(mtl::kVertexFormatFloat4, 0, kMetalDefaultStreamIndex);
        entry.descriptor->layouts[kMetalDefaultStreamIndex] = {16, 0, 0};
        entry.needsDefaultStream = true;
    }
    return &cache.emplace(key, entry).first->second;
}

// Counts one draw per call; the totals grow until ResetDrawStats clears them.
void MetalDeviceCore::AddDrawStats(int32_t triangles, int32_t vertices)
{
    m_DrawStats[0] += 1;
    m_DrawStats[1] += triangles;
    m_DrawStats[2] += triangles;
    m_DrawStats[3] += vertices;
}

void MetalDeviceCore::ResetDrawStats()
{
    for (int32_t& s : m_DrawStats)
        s = 0;
}
