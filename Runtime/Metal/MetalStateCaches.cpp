// Pipeline, depth-stencil and sampler states made on a miss, and the engine's state descriptions.
//
// Rules kept: the pipeline cache holds at most 4096 states (`SetPipelineLimit`); a new state past the bound drops
// the oldest, a draw holding a dropped state keeps it alive, and the key is made again when met again. A failed
// pipeline is logged once and cached as null. Depth-stencil faces are exchanged under a flipped projection before
// iOS 8.1 (`SetMetalSystemIsIOS81OrLater`).
#include "Runtime/Metal/MetalStateCaches.h"

#include <algorithm>
#include <cstdio>

#include "Runtime/Log/Log.h"
#include "Runtime/Metal/GpuProgramMetal.h"
#include "Runtime/Metal/MetalDeviceCore.h"

namespace
{
// Translates the engine's state descriptions into Metal state objects and keeps them for reuse.
// The Create methods store each distinct description once and return its address, which the
// depth-stencil and pipeline keys then carry in place of the contents. The Get methods look up
// their key and, on a miss, fill a Metal descriptor through the conversion functions, create the
// state and store it. Only pipelines are bounded, through a list of keys in creation order that
// has to match the pipeline map.
bool gIOS81OrLater = true;

// Equal descriptions give the same record. Each record has its own allocation, so its address
// stays fixed while the map grows and can serve as an identity in other keys.
template <typename Map, typename Desc, typename Record>
const Record* Intern(Map& map, const Desc& desc)
{
    auto it = map.find(desc);
    if (it == map.end())
    {
        auto record = std::make_unique<Record>();
        record->source = desc;
        it = map.emplace(desc, std::move(record)).first;
    }
    return it->second.get();
}

// Null leaves the stencil test off for that face. The read and write masks come from the whole
// state, so both faces share them.
mtl::Ref<mtl::StencilDescriptor> StencilFace(const GfxStencilFace& face, const GfxStencilState& state)
{
    if (face.func == kFuncDisabled)
        return nullptr;
    auto d = std::make_shared<mtl::StencilDescriptor>();
    d->stencilCompareFunction = MetalCompareFunction(face.func);
    d->stencilFailureOperation = MetalStencilOperation(face.failOp);
    d->depthFailureOperation = MetalStencilOperation(face.zFailOp);
    d->depthStencilPassOperation = MetalStencilOperation(face.passOp);
    d->readMask = state.readMask;
    d->writeMask = state.writeMask;
    return d;
}
} // namespace

// The flag is not part of the depth-stencil key, so it has to be set before states are cached; a
// later change does not alter those already made.
void SetMetalSystemIsIOS81OrLater(bool later) { gIOS81OrLater = later; }

uint64_t MetalBlendOperation(int32_t op) { return op >= 0 && op <= 4 ? uint64_t(op) : 0; }

uint64_t MetalBlendFactor(int32_t factor)
{
    // Indexed by the engine's factor, giving Metal's number. The two orders differ (2 becomes 6,
    // 10 becomes 5), so a factor can't be passed through as the blend operations are.
    static const uint64_t kMap[11] = {0, 1, 6, 2, 7, 4, 3, 8, 9, 10, 5};
    return factor >= 0 && factor < 11 ? kMap[factor] : 0;
}

uint64_t MetalCompareFunction(int32_t func)
{
    // Entries 0 and 8 and any value outside the table give 7, Metal's always, so an unknown
    // function lets everything pass.
    static const uint64_t kMap[9] = {7, 0, 1, 2, 3, 4, 5, 6, 7};
    return func >= 0 && func < 9 ? kMap[func] : 7;
}

uint64_t MetalStencilOperation(int32_t op) { return op >= 0 && op <= 7 ? uint64_t(op) : 0; }
uint64_t MetalCullMode(int32_t mode) { return mode >= 0 && mode <= 2 ? uint64_t(mode) : 0; }

uint64_t MetalPrimitiveType(int32_t topology)
{
    // Topologies 0 and 2 both become 3, Metal's triangle list, so the indices of a topology 2 draw
    // must already spell out triangles.
    static const uint64_t kMap[6] = {3, 4, 3, 1, 2, 0};
    return topology >= 0 && topology < 6 ? kMap[topology] : 3;
}

const MetalBlendState* MetalStateCaches::CreateBlendState(const GfxBlendState& s)
{
    return Intern<decltype(m_Blend), GfxBlendState, MetalBlendState>(m_Blend, s);
}
const MetalDepthState* MetalStateCaches::CreateDepthState(const GfxDepthState& s)
{
    return Intern<decltype(m_Depth), GfxDepthState, MetalDepthState>(m_Depth, s);
}
const MetalStencilState* MetalStateCaches::CreateStencilState(const GfxStencilState& s)
{
    return Intern<decltype(m_Stencil), GfxStencilState, MetalStencilState>(m_Stencil, s);
}
const MetalRasterState* MetalStateCaches::CreateRasterState(const GfxRasterState& s)
{
    return Intern<decltype(m_Raster), GfxRasterState, MetalRasterState>(m_Raster, s);
}

// The lookup uses the key alone and colorCount matters only on a miss, so callers must pass a
// count that agrees with the key's color formats.
mtl::Ref<mtl::RenderPipelineState> MetalStateCaches::GetPipelineState(const PipelineKey& key, int32_t colorCount)
{
    auto it = m_Pipelines.find(key);
    if (it != m_Pipelines.end())
        return it->second;
    if (!key.vertexProgram || !key.fragmentProgram)
        return nullptr; // no pipeline can be made from a missing program; not cached

    mtl::RenderPipelineDescriptor d;
    d.depthAttachmentPixelFormat = key.depthFormat;
    d.stencilAttachmentPixelFormat = key.stencilFormat;
    d.sampleCount = uint64_t(key.sampleCount);
    const int32_t count = std::clamp(colorCount, 0, int32_t(mtl::kMaxColorAttachments));
    for (int32_t i = 0; i < count; ++i)
    {
        mtl::RenderPipelineColorAttachmentDescriptor& c = d.colorAttachments[i];
        c.pixelFormat = key.colorFormats[i];
        if (!key.blendState || key.colorFormats[i] == 0)
            continue;
        const GfxBlendState& b = key.blendState->source;
        // The write mask is part of the test because it is set only past the early continue below.
        // One, zero and add with mask 7 therefore counts as blended, and the mask reaches Metal.
        const bool opaque = b.srcBlend == kBlendOne && b.srcBlendAlpha == kBlendOne && b.dstBlend == kBlendZero &&
                            b.dstBlendAlpha == kBlendZero && b.blendOp == kBlendOpAdd &&
                            b.blendOpAlpha == kBlendOpAdd && b.renderTargetWriteMask == 15;
        c.blendingEnabled = !opaque;
        if (!c.blendingEnabled)
            continue;
        c.rgbBlendOperation = MetalBlendOperation(b.blendOp);
        c.alphaBlendOperation = MetalBlendOperation(b.blendOpAlpha);
        c.sourceRGBBlendFactor = MetalBlendFactor(b.srcBlend);
        c.sourceAlphaBlendFactor = MetalBlendFactor(b.srcBlendAlpha);
        c.destinationRGBBlendFactor = MetalBlendFactor(b.dstBlend);
        c.destinationAlphaBlendFactor = MetalBlendFactor(b.dstBlendAlpha);
        c.writeMask = uint64_t(b.renderTargetWriteMask);
    }
    d.vertexFunction = key.vertexProgram->GetFunctionForFog(key.fogMode);
    d.fragmentFunction = key.fragmentProgram->GetFunctionForFog(key.fogMode);
    if (!key.fragmentProgram->m_Label.empty())
        d.label = key.fragmentProgram->m_Label;
    if (key.vertexDescriptor)
        d.vertexDescriptor = key.vertexDescriptor->descriptor;

    mtl::Error error;
    mtl::Ref<mtl::RenderPipelineState> state = m_Device.newRenderPipelineStateWithDescriptor(d, &error);
    if (!state)
        LogToConsole("Metal: Error creating pipeline state: %s\n%s\n", error.localizedDescription.c_str(),
                     error.localizedFailureReason.c_str());
    // Bounded: the oldest state goes (draws that hold it keep it alive).
    while (m_Pipelines.size() >= m_PipelineLimit && !m_PipelineOrder.empty())
    {
        // Age counts from creation, and a hit does not renew it. The map entry goes first because
        // the key is read from the list's front. The loop can drop several states after the limit
        // was lowered; with limit 0 it stops at the empty list and the new state is still stored.
        m_Pipelines.erase(m_PipelineOrder.front());
        m_PipelineOrder.pop_front();
    }
    // Map and list gain the key together, or eviction would miss it. A null state is stored too,
    // so a failing key is not tried again until it is evicted or Clear runs.
    m_Pipelines.emplace(key, state);
    m_PipelineOrder.push_back(key);
    return state;
}

mtl::Ref<mtl::DepthStencilState> MetalStateCaches::GetDepthStencilState(const MetalDepthState* depth,
                                                                        const MetalStencilState* stencil,
                                                                        bool projectionFlipped)
{
    DepthStencilKey key;
    key.depth = depth;
    key.stencil = stencil;
    // The flip is in the key even when the faces are not exchanged, so one depth and stencil pair
    // can own two equivalent states.
    key.flipped = projectionFlipped ? 1 : 0;
    auto it = m_DepthStencil.find(key);
    if (it != m_DepthStencil.end())
        return it->second;
    mtl::Ref<mtl::StencilDescriptor> front, back;
    if (stencil)
    {
        front = StencilFace(stencil->source.front, stencil->source);
        back = StencilFace(stencil->source.back, stencil->source);
    }
    mtl::DepthStencilDescriptor d;
    // A missing depth state falls back to the default description, and a missing stencil state
    // leaves both faces null.
    const GfxDepthState depthState = depth ? depth->source : GfxDepthState();
    d.depthCompareFunction = MetalCompareFunction(depthState.depthFunc);
    d.depthWriteEnabled = depthState.depthWrite != 0;
    if (!gIOS81OrLater && projectionFlipped)
        std::swap(front, back);
    d.frontFaceStencil = front;
    d.backFaceStencil = back;
    char label[32];
    std::snprintf(label, sizeof(label), "DepthState_#%i", int(m_DepthStencil.size()));
    d.label = label;
    mtl::Ref<mtl::DepthStencilState> state = m_Device.newDepthStencilStateWithDescriptor(d);
    m_DepthStencil.emplace(key, state);
    return state;
}

mtl::Ref<mtl::SamplerState> MetalStateCaches::GetSamplerState(const MetalSamplerKey& key)
{
    auto it = m_Samplers.find(key);
    if (it != m_Samplers.end())
        return it->second;
    mtl::SamplerDescriptor d;
    // Mode 0 is nearest, while 1 and 2 are linear within a mip level. Only mode 2 also blends
    // between levels; the others take the nearest level.
    d.minFilter = d.magFilter = key.filterMode == 0 ? 0 : 1;
    d.mipFilter = key.filterMode == 2 ? 2 : 1;
    // Metal accepts 1 to 16 here, so 0 keeps the descriptor's default and larger levels are
    // capped.
    if (key.anisoLevel != 0)
        d.maxAnisotropy = std::min<uint64_t>(key.anisoLevel, 16);
    // Wrap mode 0 repeats; any other value clamps to the edge, on all three axes.
    d.rAddressMode = d.sAddressMode = d.tAddressMode = key.wrapMode == 0 ? 2 : 0;
    if (key.flags & kMetalSamplerCompares)
        d.compareFunction = 3; // less-equal: lit where the receiver is no farther than the stored depth
    char label[48];
    // The label names only filter and wrap, so samplers that differ in anisotropy or flags share
    // it.
    std::snprintf(label, sizeof(label), "Sampler_flt%i_wrap%i", int(key.filterMode), int(key.wrapMode));
    d.label = label;
    mtl::Ref<mtl::SamplerState> state = m_Device.newSamplerStateWithDescriptor(d);
    m_Samplers.emplace(key, state);
    return state;
}

// The pipeline map and its order list must be emptied together, or stale keys would upset the
// eviction order. The interned descriptions stay, so pointers from the Create methods remain
// valid.
void MetalStateCaches::Clear()
{
    m_Pipelines.clear();
    m_PipelineOrder.clear();
    m_DepthStencil.clear();
    m_Samplers.clear();
}
