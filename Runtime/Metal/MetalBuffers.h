// Every Metal buffer the back end writes from the CPU: mesh buffers (MetalVBO), the chunk buffer for
// dynamic geometry and immediate mode (DynamicMetalVBO), the process-wide index scratch ring and the
// constant-buffer ring of per-draw constants. There is no fence: a ring entry or constant buffer used by a
// frame the GPU has not completed is never written again; it is replaced by a new buffer.
// Rendering thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/Metal/MetalKit.h"
#include "Runtime/GfxDevice/VBO.h"

class MetalDeviceCore;

// The advance after a ring write of n bytes: n or n + 64, keeping vertex data 4-byte and index data
// 2-byte aligned.
inline uint64_t MetalPadded(uint64_t n) { return (n + 64) & ~uint64_t(64); }

struct FrameRingEntry
{
    mtl::Ref<mtl::Buffer> buffer;
    uint64_t capacity = 0;
    uint64_t used = 0;
    int32_t frameIndex = -1; // the frame that last selected the entry
};

struct FrameRing
{
    FrameRingEntry entries[3];
    FrameRingEntry* current = &entries[0];
    // Selects entry frame mod 3; one still in flight gets capacity 0 so its buffer is replaced.
    void Select(int32_t frame, int32_t completedFrame);
};

// Makes room for `length` bytes (padded) after `used`; a too small buffer is replaced (used then 0).
void ReserveInRing(mtl::Device& device, FrameRingEntry& entry, uint64_t length);

// The process-wide scratch ring for index data built at draw time.
enum : uint32_t
{
    kMetalScratchMaxBytes = 128000,
    kMetalScratchMinBuffer = 131072,
};
void SelectScratchFrame(int32_t frame);
struct IndexScratch
{
    uint16_t* pointer = nullptr;
    uint64_t bytes = 0;
};
// Room for `indexCount` 16-bit indices, capped at 128000 bytes.
IndexScratch AcquireIndexScratch(mtl::Device& device, uint32_t indexCount);
FrameRingEntry& CurrentScratchEntry();
// Empties the ring (device destruction).
void ReleaseScratchRing();

// Four 512 KiB buffers of constant blocks. A block holds each stage's constants at its stage offset.
class MetalConstantBufferRing
{
public:
    enum : uint32_t
    {
        kBufferSize = 524288,
        kSlots = 4,
        kStages = 6,
    };
    explicit MetalConstantBufferRing(mtl::Device& device) : m_Device(device) {}

    void BeginRingFrame(int32_t frame);
    void NextBuffer();
    void BeginBlock();
    void ReserveStage(int32_t stage, uint32_t size);
    void EndLayout();
    void CopyBlockForward();
    // Stage 1 binds at vertex index 0, any other stage at fragment index 0 with the fragment offset.
    void BindStage(int32_t stage, mtl::RenderCommandEncoder& encoder);
    void CompleteFrame(int32_t frame) { m_CompletedFrame = frame; }

    // Where a stage's constants go in the current block (null before the first buffer).
    uint8_t* StageData(int32_t stage) const;
    uint64_t WritePosition() const { return m_WritePosition; }
    uint32_t BlockSize() const { return m_BlockSize; }
    int32_t StageOffset(int32_t stage) const { return m_StageOffsets[stage]; }
    const mtl::Ref<mtl::Buffer>& CurrentBuffer() const { return m_Buffers[m_Slot]; }
    int32_t CurrentSlot() const { return m_Slot; }
    void Release();

private:
    mtl::Device& m_Device;
    mtl::Ref<mtl::Buffer> m_Buffers[kSlots];
    int32_t m_SlotFrame[kSlots] = {0, 0, 0, 0};
    int32_t m_Slot = kSlots - 1;
    uint8_t* m_Base = nullptr;
    int32_t m_Frame = 0;
    int32_t m_CompletedFrame = -1;
    uint64_t m_WritePosition = 0;
    uint32_t m_BlockSize = 0;
    int32_t m_StageOffsets[kStages] = {0, 0, 0, 0, 0, 0};
};

class MetalVBO : public VBO
{
public:
    explicit MetalVBO(MetalDeviceCore& device) : m_Device(device) {}
    ~MetalVBO() override;

    void UploadVertexData(const VertexUploadData& data) override;
    void UploadIndexData(const IndexUploadData& data) override;
    void DrawIndexRange(const VertexChannelBindings& bindings, uint32_t firstIndexByte, uint32_t indexCount,
                        uint32_t topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawWithIndices(const VertexChannelBindings& bindings, const uint16_t* indices, uint32_t indexCount,
                         uint32_t topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                         uint32_t drawVertexCount) override;
    bool MapVertexStream(MappedVertexStream& out, uint32_t stream) override;
    void UnmapVertexStream(uint32_t) override {}
    bool VertexBufferLost() const override { return false; }
    bool NeedsSourceVertices() const override { return false; }
    bool NeedsSourceIndices() const override { return false; }
    uint32_t GetGpuMemorySize() const override;

    int32_t CurrentCopy() const { return m_CurrentCopy; }
    const mtl::Ref<mtl::Buffer>& VertexBuffer(int copy, int stream) const { return m_VertexBuffers[copy][stream]; }
    const mtl::Ref<mtl::Buffer>& IndexBuffer() const { return m_IndexBuffer; }

private:
    bool BindStreams(const VertexChannelBindings& bindings);
    MetalDeviceCore& m_Device;
    mtl::Ref<mtl::Buffer> m_VertexBuffers[3][kMaxVertexStreams];
    int32_t m_CurrentCopy = 0;
    mtl::Ref<mtl::Buffer> m_IndexBuffer;
    uint64_t m_IndexBytes = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_PackedStrides = 0;
    ChannelInfo m_Channels[kShaderChannelCount];
};

// Quads of the quad index buffer: 98280 indices.
enum : uint32_t
{
    kMetalMaxQuads = 16380,
    kMetalMaxDrawIndices = 64000,
    kMetalMaxQuadRangeQuads = 10666,
};

class DynamicMetalVBO : public DynamicVBO
{
public:
    DynamicMetalVBO(MetalDeviceCore& device, uint64_t vertexBytes, uint64_t indexBytes);
    ~DynamicMetalVBO() override = default;

    bool AcquireChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, uint32_t renderMode,
                      void** outVertices, uint16_t** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const VertexChannelBindings& bindings) override;
    // Immediate-mode vertices (76 bytes each); primitive mode 0 triangles, 1 strip, 2 quads, 3 lines.
    void DrawImmediate(int32_t primitiveMode, int32_t texCoordCount, const VertexChannelBindings& bindings,
                       uint32_t vertexCount, const void* vertices);
    void SelectChunkFrame(int32_t frame, int32_t completedFrame);

    const FrameRing& VertexRing() const { return m_VertexRing; }
    const FrameRing& IndexRing() const { return m_IndexRing; }
    const mtl::Ref<mtl::Buffer>& QuadIndexBuffer() const { return m_QuadIndices; }

private:
    void EnsureQuadIndexBuffer();
    MetalDeviceCore& m_Device;
    FrameRing m_VertexRing;
    FrameRing m_IndexRing;
    uint64_t m_VertexOffset = 0;
    uint64_t m_IndexOffset = 0;
    uint32_t m_ChannelMask = 0;
    mtl::Ref<mtl::Buffer> m_QuadIndices;
};

// Immediate vertex layout (76 bytes): position, normal, RGBA8 color, four float3 texture coordinates.
struct MetalImmediateVertex
{
    float position[3];
    float normal[3];
    uint8_t color[4];
    float texCoords[4][3];
};
static_assert(sizeof(MetalImmediateVertex) == 76, "immediate vertices are 76 bytes");
