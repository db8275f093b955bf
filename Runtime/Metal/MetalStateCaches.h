// State objects of the Metal back end, made once per distinct description and found again by byte-wise
// comparison: the engine's blend, depth, stencil and raster descriptions, pipeline states, depth-stencil
// states and samplers. Rendering thread only.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>

#include "Platform/Metal/MetalKit.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GpuProgramMetal;
struct MetalVertexDescriptorEntry;

// The device's description objects. The interface hands them out as the opaque DeviceBlendState etc.
// pointers; the OpenGL ES device has its own records under those names.
struct MetalBlendState
{
    GfxBlendState source;
};
struct MetalDepthState
{
    GfxDepthState source;
};
struct MetalStencilState
{
    GfxStencilState source;
};
struct MetalRasterState
{
    GfxRasterState source;
};

// Zero-filled before it is filled (padding included); compared byte for byte.
struct PipelineKey
{
    GpuProgramMetal* vertexProgram;
    GpuProgramMetal* fragmentProgram;
    const MetalVertexDescriptorEntry* vertexDescriptor;
    const MetalBlendState* blendState; // may be null
    uint64_t colorFormats[4];          // 0 for none
    uint64_t depthFormat;
    uint64_t stencilFormat;
    int32_t fogMode; // 0..3
    int32_t sampleCount;
    uint8_t depthWrite;
    uint8_t hasStencilTexture;

    PipelineKey() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

// A texture record's sampler settings: filter (0 point, 1 bilinear, 2 trilinear), wrap (0 repeat,
// 1 clamp), anisotropy level, flags (bit 0 has mipmaps).
enum : uint8_t
{
    kMetalSamplerCompares = 1u << 1, // sampler key flag: sampled with a less-equal comparison
};
struct MetalSamplerKey
{
    uint8_t filterMode = 0;
    uint8_t wrapMode = 0;
    uint8_t anisoLevel = 0;
    uint8_t flags = 0; // bit 0 has mipmaps, bit 1 compares (a shadow map's depth texture)
};

template <typename T>
struct MetalBytewiseLess
{
    bool operator()(const T& a, const T& b) const { return std::memcmp(&a, &b, sizeof(T)) < 0; }
};

// Engine values to Metal values.
uint64_t MetalBlendOperation(int32_t op);
uint64_t MetalBlendFactor(int32_t factor);
uint64_t MetalCompareFunction(int32_t func);
uint64_t MetalStencilOperation(int32_t op);
uint64_t MetalCullMode(int32_t mode);
uint64_t MetalPrimitiveType(int32_t topology);

// Stencil faces go to the descriptor as they are on iOS 8.1 and later, exchanged under a flipped
// projection on earlier systems. The shell sets it from the system version; default: 8.1 or later.
void SetMetalSystemIsIOS81OrLater(bool later);

class MetalStateCaches
{
public:
    enum
    {
        kDefaultPipelineLimit = 4096
    };
    explicit MetalStateCaches(mtl::Device& device) : m_Device(device) {}
    MetalStateCaches(const MetalStateCaches&) = delete;
    MetalStateCaches& operator=(const MetalStateCaches&) = delete;

    const MetalBlendState* CreateBlendState(const GfxBlendState& state);
    const MetalDepthState* CreateDepthState(const GfxDepthState& state);
    const MetalStencilState* CreateStencilState(const GfxStencilState& state);
    const MetalRasterState* CreateRasterState(const GfxRasterState& state);

    // The pipeline for the key (null when creation failed; the failure is cached and reported once).
    // colorCount: the colour targets of the current target setup. Both programs must be given.
    mtl::Ref<mtl::RenderPipelineState> GetPipelineState(const PipelineKey& key, int32_t colorCount);
    mtl::Ref<mtl::DepthStencilState> GetDepthStencilState(const MetalDepthState* depth,
                                                          const MetalStencilState* stencil, bool projectionFlipped);
    mtl::Ref<mtl::SamplerState> GetSamplerState(const MetalSamplerKey& key);

    // The pipeline cache holds at most this many states; the oldest is dropped to make room.
    void SetPipelineLimit(size_t limit) { m_PipelineLimit = limit == 0 ? 1 : limit; }
    size_t PipelineCount() const { return m_Pipelines.size(); }
    size_t DepthStencilCount() const { return m_DepthStencil.size(); }
    void Clear();

private:
    struct DepthStencilKey
    {
        const MetalDepthState* depth;
        const MetalStencilState* stencil;
        uint8_t flipped;
        DepthStencilKey() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
    };
    mtl::Device& m_Device;
    std::map<GfxBlendState, std::unique_ptr<MetalBlendState>, MetalBytewiseLess<GfxBlendState>> m_Blend;
    std::map<GfxDepthState, std::unique_ptr<MetalDepthState>, MetalBytewiseLess<GfxDepthState>> m_Depth;
    std::map<GfxStencilState, std::unique_ptr<MetalStencilState>, MetalBytewiseLess<GfxStencilState>> m_Stencil;
    std::map<GfxRasterState, std::unique_ptr<MetalRasterState>, MetalBytewiseLess<GfxRasterState>> m_Raster;
    std::map<PipelineKey, mtl::Ref<mtl::RenderPipelineState>, MetalBytewiseLess<PipelineKey>> m_Pipelines;
    std::deque<PipelineKey> m_PipelineOrder; // insertion order, oldest first
    size_t m_PipelineLimit = kDefaultPipelineLimit;
    std::map<DepthStencilKey, mtl::Ref<mtl::DepthStencilState>, MetalBytewiseLess<DepthStencilKey>> m_DepthStencil;
    std::map<MetalSamplerKey, mtl::Ref<mtl::SamplerState>, MetalBytewiseLess<MetalSamplerKey>> m_Samplers;
};
