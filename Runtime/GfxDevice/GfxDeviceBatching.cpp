// Static and dynamic batching (many small meshes or sprites drawn as one call) and CPU skinning jobs,
// implemented once in the device base. The batch state is process-wide: one batch of each kind is open
// at a time, on the thread that owns the device.
//
// Rules kept: a static-batch mesh whose indices lie outside its index data, or that would overflow the shared
// 49,152- index buffer, is refused with an error; a dynamic-batch mesh or sprite that would pass the chunk sized at
// begin, or whose indices lie outside its data, is refused, and without a mapped chunk nothing is written; a dynamic
// quad batch counts its rewritten triangle indices as triangles in the statistics.
#include <algorithm>
#include <cstring>
#include <deque>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/MeshServices.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
const uint32_t kStaticBatchIndexCapacity = 49152; // 98,304 bytes

struct StaticBatchState
{
    uint16_t* indexBuffer = nullptr;
    int32_t indexCount = 0;
    int32_t meshCount = 0;
    int32_t vertexTotal = 0;
    uint32_t minVertex = 0xFFFFFFFF;
    uint32_t maxVertexEnd = 0;
    int32_t primitiveType = 0;
    VertexChannelBindings bindings;
    int64_t startTicks = 0;
    bool inBatch = false;
};
StaticBatchState gStatic;

struct DynamicBatchState
{
    uint32_t channelMask = 0;
    uint32_t stride = 0;
    uint32_t maxVertices = 0;
    uint32_t maxIndices = 0;
    int32_t primitiveType = 0;
    VertexChannelBindings bindings;
    uint8_t* vertexCursor = nullptr;
    uint16_t* indexCursor = nullptr;
    uint32_t indexTotal = 0;
    uint32_t vertexTotal = 0;
    int32_t meshCount = 0;
    int64_t startTicks = 0;
    bool chunkMapped = false;
};
DynamicBatchState gDynamic;

struct SkinEntry
{
    CpuSkinningJob job;
    VBO* destination;
};
struct SkinningState
{
    int group = -1;
    // A deque keeps each entry in place while its job runs.
    std::deque<SkinEntry> entries;
};
SkinningState gSkinning;

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Indices a mesh adds with stitching: two degenerate ones before it when stitching, one repeat after an
// odd-length strip.
uint32_t StitchedIndexCount(uint32_t count, bool strip, bool stitch)
{
    if (!strip)
        return count;
    return count + (stitch ? 2 : 0) + (count & 1);
}

// Appends count indices from src, each plus offset (16-bit wrap), at dst[existing]; returns the new total.
uint32_t AppendIndices(uint16_t* dst, uint32_t existing, const uint16_t* src, uint32_t count, uint16_t offset,
                       bool strip, bool stitch)
{
    uint16_t* out = dst + existing;
    if (count == 0)
        return existing;
    if (strip && stitch && existing > 0)
    {
        out[0] = dst[existing - 1];
        out[1] = uint16_t(src[0] + offset);
        out += 2;
    }
    if (offset == 0)
        std::memcpy(out, src, size_t(count) * 2);
    else
        for (uint32_t i = 0; i < count; ++i)
            out[i] = uint16_t(src[i] + offset);
    out += count;
    if (strip && (count & 1))
    {
        out[0] = out[-1];
        ++out;
    }
    return uint32_t(out - dst);
}

// Bounds of a mesh's index range inside its index data; false when it does not fit.
bool IndexRangeFits(const IndexBufferData& data, uint32_t firstIndexByte, uint32_t indexCount)
{
    if (!data.indices)
        return indexCount == 0;
    if (firstIndexByte & 1)
        return false;
    const uint64_t end = uint64_t(firstIndexByte / 2) + indexCount;
    return end <= uint64_t(data.count > 0 ? data.count : 0);
}
} // namespace

void ReleaseStaticBatchIndexBuffer()
{
    if (gStatic.indexBuffer)
    {
        FreeMemory(gStatic.indexBuffer, VORNA_MEMLABEL(GfxDevice));
        gStatic.indexBuffer = nullptr;
    }
}

// ---- Static batching ---------------------------------------------------------------------------------

void GfxDevice::BeginStaticBatching(const VertexChannelBindings& bindings, int32_t primitiveType)
{
    if (!gStatic.indexBuffer)
        gStatic.indexBuffer = static_cast<uint16_t*>(
            AllocateMemory(kStaticBatchIndexCapacity * 2, 32, VORNA_MEMLABEL(GfxDevice), 0, __FILE__, __LINE__));
    gStatic.startTicks = GetBatchingTicks();
    gStatic.bindings = bindings;
    gStatic.primitiveType = primitiveType;
    gStatic.indexCount = 0;
    gStatic.meshCount = 0;
    gStatic.vertexTotal = 0;
    gStatic.minVertex = 0xFFFFFFFF;
    gStatic.maxVertexEnd = 0;
    gStatic.inBatch = true;
}

void GfxDevice::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                                uint32_t firstIndexByte, uint32_t indexCount)
{
    if (!gStatic.inBatch)
        return;
    const bool strip = gStatic.primitiveType == kPrimitiveTriangleStrip;
    // The index buffer has a fixed size and the index data comes from mesh files: a mesh whose indices
    // lie outside its data or would overflow the buffer is refused instead of written out of bounds.
    if (!IndexRangeFits(indices, firstIndexByte, indexCount))
    {
        ErrorString("Static batch mesh indices are outside the mesh's index data");
        return;
    }
    if (gStatic.indexCount + StitchedIndexCount(indexCount, strip, gStatic.indexCount > 0) > kStaticBatchIndexCapacity)
    {
        ErrorString("Static batch index buffer is full");
        return;
    }
    gStatic.vertexTotal += int32_t(vertexCount);
    gStatic.minVertex = std::min(gStatic.minVertex, firstVertex);
    gStatic.maxVertexEnd = std::max(gStatic.maxVertexEnd, firstVertex + vertexCount);
    const uint16_t* src = static_cast<const uint16_t*>(indices.indices) + firstIndexByte / 2;
    gStatic.indexCount =
        int32_t(AppendIndices(gStatic.indexBuffer, uint32_t(gStatic.indexCount), src, indexCount, 0, strip, true));
    gStatic.meshCount += 1;
}

void GfxDevice::EndStaticBatching(VBO& vbo, const float m[16], int32_t transformType, uint32_t)
{
    if (!gStatic.inBatch)
        return;
    SetWorldMatrixAndType(m, transformType);
    vbo.DrawWithIndices(gStatic.bindings, gStatic.indexBuffer, uint32_t(gStatic.indexCount),
                        uint32_t(gStatic.primitiveType), gStatic.minVertex, gStatic.maxVertexEnd,
                        uint32_t(gStatic.vertexTotal));
    m_Stats.GetCounters().batchingTicks += GetBatchingTicks() - gStatic.startTicks;
    m_Stats.AddBatch(gStatic.meshCount, GetPrimitiveCount(gStatic.indexCount, gStatic.primitiveType),
                     gStatic.vertexTotal);
    gStatic.inBatch = false;
}

// ---- Dynamic batching --------------------------------------------------------------------------------

void GfxDevice::BeginDynamicBatching(const VertexChannelBindings& bindings, uint32_t channelMask, uint32_t maxVertices,
                                     uint32_t maxIndices, int32_t primitiveType)
{
    gDynamic.startTicks = GetBatchingTicks();
    gDynamic.bindings = bindings;
    if (primitiveType == kPrimitiveQuads)
        maxIndices = (maxIndices / 4) * 6;
    gDynamic.channelMask = channelMask;
    gDynamic.maxVertices = maxVertices;
    gDynamic.maxIndices = maxIndices;
    gDynamic.primitiveType = primitiveType;
    gDynamic.indexTotal = 0;
    gDynamic.vertexTotal = 0;
    gDynamic.meshCount = 0;
    gDynamic.stride = uint32_t(VertexChannelMaskStride(channelMask));
    uint32_t renderMode;
    switch (primitiveType)
    {
    case kPrimitiveTriangleStrip:
        renderMode = kDrawIndexedTriangleStrip;
        break;
    case kPrimitiveQuads:
        renderMode = kDrawIndexedQuadsAsTriangles;
        break;
    case kPrimitiveLines:
        renderMode = kDrawIndexedLines;
        break;
    case kPrimitivePoints:
        renderMode = kDrawIndexedPoints;
        break;
    default:
        renderMode = kDrawIndexedTriangles;
        break;
    }
    void* vertices = nullptr;
    uint16_t* indexMemory = nullptr;
    gDynamic.chunkMapped =
        GetDynamicVBO().AcquireChunk(channelMask, maxVertices, maxIndices, renderMode, &vertices, &indexMemory);
    gDynamic.vertexCursor = static_cast<uint8_t*>(vertices);
    gDynamic.indexCursor = indexMemory;
}

void GfxDevice::DynamicBatchMesh(const float m[16], const VertexBufferData& vertices, uint32_t firstVertex,
                                 uint32_t vertexCount, const IndexBufferData& indices, uint32_t firstIndexByte,
                                 uint32_t indexCount)
{
    // Without a mapped chunk there is nowhere to write; the batch goes on empty.
    if (!gDynamic.chunkMapped || !gDynamic.vertexCursor || !gDynamic.indexCursor)
        return;
    if (!IndexRangeFits(indices, firstIndexByte, indexCount))
    {
        ErrorString("Dynamic batch mesh indices are outside the mesh's index data");
        return;
    }
    const bool quads = gDynamic.primitiveType == kPrimitiveQuads;
    const bool strip = gDynamic.primitiveType == kPrimitiveTriangleStrip;
    const uint32_t written =
        quads ? (indexCount / 4) * 6 : StitchedIndexCount(indexCount, strip, gDynamic.vertexTotal > 0);
    // The chunk was sized by the caller at begin; a mesh that would pass its end is refused.
    if (gDynamic.indexTotal + written > gDynamic.maxIndices ||
        gDynamic.vertexTotal + vertexCount > gDynamic.maxVertices)
    {
        ErrorString("Dynamic batch exceeds the chunk it was begun with");
        return;
    }
    const uint16_t offset = uint16_t(gDynamic.vertexTotal - firstVertex);
    const uint16_t* src = static_cast<const uint16_t*>(indices.indices) + firstIndexByte / 2;
    uint32_t count;
    if (quads)
    {
        const uint32_t triangleIndices = (indexCount / 4) * 6;
        uint16_t* temp = static_cast<uint16_t*>(AllocateMemory(std::max<uint32_t>(triangleIndices, 1) * 2, 16,
                                                               VORNA_MEMLABEL(GfxDevice), 0, __FILE__, __LINE__));
        ExpandQuadsToTriangles(temp, size_t(triangleIndices) * 2, src, indexCount / 4);
        count = AppendIndices(gDynamic.indexCursor, 0, temp, triangleIndices, offset, false, false);
        FreeMemory(temp, VORNA_MEMLABEL(GfxDevice));
    }
    else
    {
        // Stitching needs the last index already written, which sits just before the cursor.
        uint16_t* base = gDynamic.indexCursor - (gDynamic.indexTotal > 0 ? 1 : 0);
        const uint32_t existing = gDynamic.indexTotal > 0 ? 1 : 0;
        count = AppendIndices(base, existing, src, indexCount, offset, strip, gDynamic.vertexTotal > 0) - existing;
    }
    TransformBatchVertices(gDynamic.vertexCursor, m, vertices, firstVertex, vertexCount, gDynamic.channelMask);
    gDynamic.vertexCursor += size_t(vertexCount) * gDynamic.stride;
    gDynamic.indexCursor += count;
    gDynamic.indexTotal += count;
    gDynamic.vertexTotal += vertexCount;
    gDynamic.meshCount += 1;
}

void GfxDevice::DynamicBatchSprite(const float m[16], const SpriteRenderData* sprite, uint32_t vertexCount,
                                   const uint16_t* indices, uint32_t indexCount, ColorRGBA32 color)
{
    if (!gDynamic.chunkMapped || !gDynamic.vertexCursor || !gDynamic.indexCursor || !sprite)
        return;
    if (gDynamic.indexTotal + indexCount > gDynamic.maxIndices ||
        gDynamic.vertexTotal + vertexCount > gDynamic.maxVertices ||
        uint32_t(std::max(sprite->vertexCount, 0)) < vertexCount || (indexCount && !indices))
    {
        ErrorString("Dynamic batch exceeds the chunk it was begun with");
        return;
    }
    TransformBatchSprite(gDynamic.vertexCursor, m, vertexCount * 20, sprite, color,
                         (gDynamic.channelMask & kVertexChannelMaskNormal) != 0,
                         (gDynamic.channelMask & kVertexChannelMaskTangent) != 0);
    const uint16_t offset = uint16_t(gDynamic.vertexTotal);
    for (uint32_t i = 0; i < indexCount; ++i)
        gDynamic.indexCursor[i] = uint16_t(indices[i] + offset);
    gDynamic.vertexCursor += size_t(vertexCount) * gDynamic.stride;
    gDynamic.indexCursor += indexCount;
    gDynamic.indexTotal += indexCount;
    gDynamic.vertexTotal += vertexCount;
    gDynamic.meshCount += 1;
}

void GfxDevice::EndDynamicBatching(int32_t transformType)
{
    DynamicVBO& chunk = GetDynamicVBO();
    chunk.ReleaseChunk(gDynamic.vertexTotal, gDynamic.indexTotal);
    SetWorldMatrixAndType(kIdentity, transformType);
    chunk.DrawChunk(gDynamic.bindings);
    m_Stats.GetCounters().batchingTicks += GetBatchingTicks() - gDynamic.startTicks;
    // Quads were rewritten as triangles, so their indices count as triangles.
    const int32_t countedType =
        gDynamic.primitiveType == kPrimitiveQuads ? int32_t(kPrimitiveTriangles) : gDynamic.primitiveType;
    m_Stats.AddBatch(gDynamic.meshCount, GetPrimitiveCount(int32_t(gDynamic.indexTotal), countedType),
                     int32_t(gDynamic.vertexTotal));
    gDynamic.chunkMapped = false;
    gDynamic.vertexCursor = nullptr;
    gDynamic.indexCursor = nullptr;
}

void GfxDevice::AddBatchingStats(int32_t batchedTriangles, int32_t batchedVertices, int32_t batchedCalls)
{
    m_Stats.AddBatch(batchedCalls, batchedTriangles, batchedVertices);
}

// ---- CPU skinning ------------------------------------------------------------------------------------

void GfxDevice::BeginSkinning(int32_t maxSkinCount)
{
    JobScheduler* scheduler = GetJobScheduler();
    // Without a scheduler (or a free group) the jobs run inline as they are queued.
    gSkinning.group = scheduler ? scheduler->OpenGroup(std::max(maxSkinCount, 1)) : -1;
    gSkinning.entries.clear();
}

bool GfxDevice::SkinMesh(const CpuSkinningJob& info, VBO* destination)
{
    gSkinning.entries.push_back(SkinEntry{info, destination});
    SkinEntry& entry = gSkinning.entries.back();
    if (destination)
    {
        MappedVertexStream mapped;
        if (!destination->MapVertexStream(mapped, 0))
        {
            CpuSkinningJob::ReleaseTemp(&entry.job);
            gSkinning.entries.pop_back();
            return false;
        }
        entry.job.outVertices = mapped.buffer;
    }
    JobScheduler* scheduler = GetJobScheduler();
    if (scheduler && gSkinning.group >= 0 &&
        scheduler->QueueJob(gSkinning.group, RunCpuSkinningJob, &entry.job, nullptr))
        return true;
    RunCpuSkinningJob(&entry.job);
    return true;
}

void GfxDevice::EndSkinning()
{
    JobScheduler* scheduler = GetJobScheduler();
    if (scheduler && gSkinning.group >= 0)
        scheduler->AwaitGroup(gSkinning.group);
    gSkinning.group = -1;
    for (SkinEntry& entry : gSkinning.entries)
    {
        if (entry.destination)
            entry.destination->UnmapVertexStream(0);
        CpuSkinningJob::ReleaseTemp(&entry.job);
    }
    gSkinning.entries.clear();
}
