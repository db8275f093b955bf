// The Metal back end's device-wide state that its programs and buffers draw through: the Metal device
// object, the frame's command buffer and render encoder, the constant-buffer ring, the frame indices,
// the default-stream and fog buffers, and the bound vertex-stream cache. Rendering thread only, except
// MetalFrameCompleted, which only stores the completed frame index (atomically).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "Platform/Metal/MetalKit.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/GfxDevice/VertexData.h"

class MetalConstantBufferRing;
class DynamicMetalVBO;
class GpuProgramMetal;
struct MetalDeviceCoreCaches;
class MetalStateCaches;

// A cached vertex descriptor with whether it reads the default stream (buffer index 5).
struct MetalVertexDescriptorEntry
{
    mtl::Ref<mtl::VertexDescriptor> descriptor;
    bool needsDefaultStream = false;
};

// Vertex buffer indices: stream j at j + 1, the default stream at 5, the fog records at 6.
enum : uint32_t
{
    kMetalDefaultStreamIndex = 5,
    kMetalVertexFogBufferIndex = 6,
    kMetalFragmentFogBufferIndex = 1,
    kMetalFogBufferSize = 32768,
};

// Process-wide values shared with the completion handler: 32-bit, compared with signed differences.
int32_t MetalCompletedFrameIndex();
void MetalSetCompletedFrameIndex(int32_t frame);

class MetalDeviceCore
{
public:
    explicit MetalDeviceCore(mtl::Ref<mtl::Device> device);
    virtual ~MetalDeviceCore();
    MetalDeviceCore(const MetalDeviceCore&) = delete;
    MetalDeviceCore& operator=(const MetalDeviceCore&) = delete;

    const mtl::Ref<mtl::Device>& GetMetalDevice() const { return m_Device; }
    // The open render encoder, or null.
    mtl::RenderCommandEncoder* GetEncoder() const { return m_Encoder; }
    void SetEncoder(mtl::RenderCommandEncoder* encoder);
    MetalConstantBufferRing& GetConstantRing() { return *m_ConstantRing; }
    MetalStateCaches& GetStateCaches() { return *m_StateCaches; }
    DynamicMetalVBO& GetDynamicMetalVBO();

    // Stores the frame being recorded and moves the constant ring and every scratch ring to it.
    void SetFrameIndex(int32_t frame);
    int32_t GetFrameIndex() const { return m_FrameIndex; }
    // The shell's completion report: the frame and all before it are done on the GPU.
    void FrameCompleted(int32_t frame);

    // Opens the encoder a draw records into when none is open (the device begins its render pass); the
    // stream bindings call it, since a draw binds its buffers before it prepares the pipeline.
    virtual void EnsureEncoderForDraw() {}
    // Binds a vertex buffer at index stream + 1 unless the same buffer and offset are bound there.
    void SetVertexStream(const mtl::Ref<mtl::Buffer>& buffer, uint64_t offset, uint32_t stream);
    // The 16 bytes of four 1.0f at index 5.
    void BindDefaultStream();
    void ForgetBoundStreams();

    // The vertex descriptor of a mesh or chunk draw; null when none can be made.
    virtual const MetalVertexDescriptorEntry* GetVertexDescriptor(const VertexChannelBindings& bindings,
                                                                  const ChannelInfo layout[kShaderChannelCount],
                                                                  uint32_t packedStrides);
    // The layout of a chunk: the mask's channels in channel order at consecutive offsets in stream 0.
    const MetalVertexDescriptorEntry* GetChunkVertexDescriptor(const VertexChannelBindings& bindings,
                                                               uint32_t channelMask);
    virtual const MetalVertexDescriptorEntry* GetImmediateVertexDescriptor(int32_t texCoordCount, uint32_t sourceMask);
    // Texture generation needs of a unit (the device's unit flags); false by default.
    virtual bool TexGenNeedsPosition(int32_t unit) const { return false; }
    virtual bool TexGenNeedsNormal(int32_t unit) const { return false; }
    virtual uint32_t TexGenPositionMask() const { return 0; }
    virtual uint32_t TexGenNormalMask() const { return 0; }
    // Makes the encoder ready for one draw; false (the draw is skipped) when no entry is given.
    // The device provides these three (pipeline choice, texture binding, texture-unit state).
    virtual bool PrepareDraw(const MetalVertexDescriptorEntry* entry, const VertexChannelBindings& bindings) = 0;
    virtual void SetTexture(int32_t stage, int32_t unit, int32_t samplerUnit, TextureID texture, int32_t dimension,
                            float mipBias) = 0;
    virtual void SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGenMode, bool identity,
                                     const float matrix[16]) = 0;
    // Four consecutive frame counters per draw: the call, its triangles (twice) and its vertices.
    void AddDrawStats(int32_t triangles, int32_t vertices);
    int32_t DrawCalls() const { return m_DrawStats[0]; }
    int32_t DrawTriangles() const { return m_DrawStats[1]; }
    int32_t DrawVertices() const { return m_DrawStats[3]; }
    void ResetDrawStats();

    const mtl::Ref<mtl::Buffer>& GetFogBuffer() const { return m_FogBuffer; }
    const mtl::Ref<mtl::Buffer>& GetDefaultStreamBuffer() const { return m_DefaultStream; }

protected:
    mtl::Ref<mtl::Device> m_Device;
    mtl::RenderCommandEncoder* m_Encoder = nullptr;
    std::unique_ptr<MetalConstantBufferRing> m_ConstantRing;
    std::unique_ptr<DynamicMetalVBO> m_DynamicVBO;   // created on first use
    std::unique_ptr<MetalDeviceCoreCaches> m_Caches; // vertex descriptors, never evicted
    std::unique_ptr<MetalStateCaches> m_StateCaches;
    mtl::Ref<mtl::Buffer> m_DefaultStream;
    mtl::Ref<mtl::Buffer> m_FogBuffer;
    const mtl::Buffer* m_BoundStreams[kMaxVertexStreams] = {};
    int64_t m_BoundOffsets[kMaxVertexStreams] = {-1, -1, -1, -1};
    int32_t m_FrameIndex = 0;
    int32_t m_DrawStats[4] = {0, 0, 0, 0};
};
