// The vertex-lit loop over one object list: each object's vertex-lit subshader (the lightmapped or the
// unlightmapped one), its "ALWAYS", "VERTEX", "VERTEXLM" or "VERTEXLMRGBM" passes, fixed-function vertex
// lights and lightmaps; no per-pixel lights, additive passes or shadows.
#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mesh/BatchRenderer.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/RenderLoops/RenderLoopShared.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Textures/RenderTexture.h"

// The loop's own names live in a namespace of their own: the module's sources may be compiled together.
namespace vertexlit
{
using namespace renderloops;

// Draws one object list with vertex lighting in two stages. The first stage picks each object's
// subshader, builds its light block and packs every accepted pass into a 64-bit entry; the entries
// are then sorted. The second stage walks them in order, compares each draw's state with that of
// the current run, and feeds a batcher that is flushed whenever the state differs. Entries refer
// to records by index, so the object, info and light block arrays must keep their order until the
// walk ends. Renderables registered with the render manager are drawn in between, by queue index.
constexpr int kPathIndexVertexLit = 0;
constexpr int kPathIndexVertexLitLightmapped = 1;

// Record index in the low 32 bits; pass index (bits 0-7), first drawn pass (16) and more than one pass (17) of
// the object in the high 32 bits.
using VertexLitPassEntry = uint64_t;
// Pass 3 of record 5, being the first of several passes, gets the info 0x3 | 0x10000 | 0x20000 =
// 0x30003 and so the entry 0x0003000300000005. The helpers below take it apart again.
constexpr uint32_t kFirstPassBit = 1u << 16;
constexpr uint32_t kMultiPassBit = 1u << 17;

uint32_t RecordOf(VertexLitPassEntry e) { return uint32_t(e); }
uint32_t InfoOf(VertexLitPassEntry e) { return uint32_t(e >> 32); }
int PassIndexOf(VertexLitPassEntry e) { return int(InfoOf(e) & 0xff); }


// What the previous draw set up; the first state matches nothing.
struct VertexLitDrawState
{
    int rendererType = -1;
    int transformType = -1;
    float invScale = -1.0f;
    float lodFade = -1.0f;
    const Material* material = nullptr;
    const Shader* shader = nullptr;
    int subShaderIndex = -1;
    int passIndex = -1;
    // Points into the loop's block buffer, so it is valid only while that buffer neither grows nor
    // goes away. Null marks the state that matches nothing.
    const VertexLitLightsBlock* lights = nullptr;
    int lightmapIndex = -1;
    Vector4f lightmapST{-1.0f, -1.0f, -1.0f, -1.0f};
    uint32_t customPropertiesHash = 0;

    // Lights are compared by value, because each object has a block of its own even when the
    // lights in it are the same. The scale and the fade have tolerances (a fade of 0.50 still
    // joins 0.55, but not 0.60); everything else must match exactly.
    bool Equals(const VertexLitDrawState& o) const
    {
        if (rendererType != o.rendererType || transformType != o.transformType || material != o.material ||
            shader != o.shader || lights == nullptr || o.lights == nullptr || lights->count != o.lights->count)
            return false;
        for (int i = 0; i < lights->count; ++i)
            if (lights->GetLights()[i] != o.lights->GetLights()[i])
                return false;
        return subShaderIndex == o.subShaderIndex && passIndex == o.passIndex &&
               std::fabs(invScale - o.invScale) <= 1e-6f && std::fabs(lodFade - o.lodFade) <= 0.0625f &&
               lightmapIndex == o.lightmapIndex && lightmapST.x == o.lightmapST.x && lightmapST.y == o.lightmapST.y &&
               lightmapST.z == o.lightmapST.z && lightmapST.w == o.lightmapST.w &&
               customPropertiesHash == o.customPropertiesHash;
    }
};

// A renderer is lightmapped when its index names an entry of the scene's lightmap list with its lightmap.
bool IsLightmapped(const LightmapSettings* settings, int lightmapIndex)
{
    if (settings == nullptr)
        return false;
    const std::vector<LightmapData>& list = settings->GetLightmaps();
    // With three entries in the list, indices 0 to 2 can qualify; a negative index, an index of 3
    // or more, or an entry whose lightmap reference is 0 counts as not lightmapped.
    return lightmapIndex >= 0 && size_t(lightmapIndex) < list.size() && list[size_t(lightmapIndex)].m_Lightmap.GetInstanceID() != 0;
}
bool IsPassAccepted(uint32_t options, uint32_t required, int type, bool lightmapped, bool rgbm)
{
    // Every required option bit must be set: options 0x5 accept required 0x4, but reject 0x6
    // because bit 1 is missing. The range test relies on the numeric order of the light mode
    // values, so modes numbered above the last vertex-lit one are dropped here.
    if ((required & options) != required || type < 0 || type > Velquin::kLightModeVertexLMRGBM)
        return false;
    if (type == Velquin::kLightModeVertex && lightmapped)
        return false;
    if ((type == Velquin::kLightModeVertexLM || type == Velquin::kLightModeVertexLMRGBM) && !lightmapped)
        return false;
    // A lightmapped object gets just one of the two lightmap variants, chosen by the encoding;
    // accepting both would draw its lightmapped pass twice.
    if (type == Velquin::kLightModeVertexLM)
        return !rgbm;
    if (type == Velquin::kLightModeVertexLMRGBM)
        return rgbm;
    return true;
}

// An empty object list still clears when asked to, and still draws the renderables of the queue
// range.
void DoLoop(RenderLoop& loop, GrowableArray<RenderObjectData>& objects, bool opaque, const VisibleLights& lights,
            bool linear, bool clearFirst)
{
    Camera& camera = *loop.camera;
    GfxDevice& device = GetGfxDevice();
    const uint32_t options = GetQualityShaderOptions();
    const bool rgbm = false; // the GLES and Metal devices offer no RGBM lightmaps
    const LightmapSettings* lightmapSettings = GetLightmapSettings();
    const LightmapSetView lightmaps = SceneLightmaps();
    const CullResults& results = *loop.cullResults;

    GrowableArray<ObjectInfo> infos;
    infos.resize_initialized(objects.size(), ObjectInfo());
    std::vector<uint8_t> blocks;
    blocks.reserve(objects.size() * 28);
    GrowableArray<VertexLitPassEntry> entries;
    for (uint64_t i = 0; i < objects.size(); ++i)
    {
        const RenderObjectData& record = objects[i];
        const VisibleNode& node = *record.visibleNode;
        const bool lightmapped = IsLightmapped(lightmapSettings, int(record.lightmapIndex));
        ObjectInfo& info = infos[i];
        const Velquin::RuntimeShader* runtime = GetRuntimeShaderOf(record.shader);
        int subShader = -1;
        if (runtime != nullptr)
        {
            // A subshader index set on the record wins over the shader's own choice for this path.
            // An index past the shader's list becomes -1, which leaves the object without entries.
            subShader = record.subShaderIndex != -1 ? record.subShaderIndex
                                                    : runtime->GetRenderPathSubShader(
                                                          lightmapped ? kPathIndexVertexLitLightmapped : kPathIndexVertexLit);
            if (subShader >= int(runtime->GetSubShaders().size()))
                subShader = -1;
        }
        info.subShaderIndex = subShader;
        const int32_t* indices = nullptr;
        int count = 0;
        NodeLightIndices(results, record.visibleNode, indices, count);
        // The offset is stored instead of a pointer because the byte buffer may reallocate while
        // later objects append their blocks. Pointers are formed in the second stage, when the
        // buffer no longer grows.
        info.lightBlockOffset = BuildVertexLitLightsBlock(blocks, indices, count, lights, LightObjectOf(node));
        info.invScale = node.transform.invScale;
        info.lodFade = 0.0f;
        // The info is filled in before this exit, so infos and objects stay parallel even for
        // objects that draw nothing.
        if (subShader < 0)
            continue;
        const Velquin::SubShader* sub = runtime->GetSubShaders()[size_t(subShader)];
        auto accepted = [&](int p) {
            // The low 16 bits are the required options and the high 16 bits the light mode:
            // 0x00030001 means mode 3 with option bit 0. The shift is signed, so a word with its
            // top bit set gives a negative mode, which the test rejects.
            const int32_t word = sub->GetPass(p)->GetLightModeWord();
            return IsPassAccepted(options, uint32_t(word & 0xffff), word >> 16, lightmapped, rgbm);
        };
        // Counting stops at two, since all that matters is whether there is more than one. It has
        // to be known before the first entry is packed, because each entry of the object carries
        // the flag.
        int acceptedCount = 0;
        for (int p = 0; p < sub->GetPassCount() && acceptedCount < 2; ++p)
            acceptedCount += accepted(p) ? 1 : 0;
        const bool multi = acceptedCount > 1;
        bool first = true;
        for (int p = 0; p < sub->GetPassCount(); ++p)
        {
            if (!accepted(p))
                continue;
            uint32_t passInfo = uint32_t(p & 0xff);
            if (first)
                passInfo |= kFirstPassBit;
            if (multi)
                passInfo |= kMultiPassBit;
            first = false;
            entries.push_back((uint64_t(passInfo) << 32) | uint32_t(i));
        }
    }
    SortPassEntries(entries.data(), size_t(entries.size()), PassEntryOrder{objects, opaque, kFirstPassBit, false, false});

    RenderTexture* target = camera.GetCurrentTargetTexture();
    // Conversion on write is wanted only in linear rendering, and then for the back buffer (no
    // target texture) or for a target that is itself sRGB.
    const bool srgbWrite = linear && (target == nullptr || target->GetSRGBReadWrite());
    device.SetViewMatrix(loop.worldToCamera.GetPtr());
    device.SetSRGBWrite(srgbWrite);
    if (clearFirst)
        camera.Clear(false);

    const RenderManager::RenderableMap& renderables = GetRenderManager().GetRenderables();
    // Both DrawRenderablesUpTo calls work from this one cursor, so the final call continues where
    // the ones inside the loop stopped.
    RenderManager::RenderableMap::const_iterator cursor = renderables.begin();
    int currentQueue = loop.renderQueueStart;
    const RenderSettings* settings = GetRenderSettings();
    Matrix4x4f identity;
    identity.SetIdentity();
    BatchRenderer batcher;
    VertexLitDrawState previous;
    const VertexChannelBindings* channels = nullptr;
    for (VertexLitPassEntry entry : entries)
    {
        const RenderObjectData& record = objects[RecordOf(entry)];
        const ObjectInfo& info = infos[RecordOf(entry)];
        const auto* block = reinterpret_cast<const VertexLitLightsBlock*>(blocks.data() + info.lightBlockOffset);
        const VisibleNode& node = *record.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        // Flushing comes first so that batched objects of lower queues reach the device before the
        // renderables. The queue only moves forward here, which relies on the sorted order of the
        // entries.
        if (record.queueIndex > currentQueue)
        {
            batcher.Flush();
            DrawRenderablesUpTo(loop, cursor, renderables, record.queueIndex, true);
            currentQueue = record.queueIndex;
        }
        const bool staticBatched = record.staticBatchIndex != 0;
        VertexLitDrawState state;
        state.rendererType = int(renderer.GetRendererType());
        state.transformType = int(node.transform.transformType);
        state.invScale = info.invScale;
        state.lodFade = info.lodFade;
        state.material = record.material;
        state.shader = record.shader;
        state.subShaderIndex = info.subShaderIndex;
        state.passIndex = PassIndexOf(entry);
        state.lights = block;
        state.lightmapIndex = int(record.lightmapIndex);
        // Statically batched objects all get scale 1 and offset 0, so their own tiling values
        // cannot split a run.
        state.lightmapST = staticBatched ? Vector4f(1.0f, 1.0f, 0.0f, 0.0f) : renderer.GetLightmapTilingOffset();
        state.customPropertiesHash = renderer.GetCustomPropertiesHash();
        // An object drawing more than one pass never joins the previous draw's batch unless statically batched.
        const bool newRun = (!staticBatched && (InfoOf(entry) & kMultiPassBit) != 0) || !state.Equals(previous);
        if (newRun)
        {
            // The parts gathered so far belong to the old state and must be drawn before any of it
            // is replaced below.
            batcher.Flush();
            // Kept from the first draw of a run and not updated by the ones that join it, so small
            // differences within the tolerances cannot add up along a long run.
            previous = state;
        }
        // The object's real matrix goes to the batcher with the part; the device itself holds
        // identity.
        device.SetWorldMatrix(identity.GetPtr());
        if (settings != nullptr)
            settings->SetupAmbient();
        SetObjectScaleAndLODFade(device, info.lodFade, info.invScale);
        // Done for every entry, even inside a run, and ahead of the pass setup below. Draws in one
        // run have equal property hashes.
        if (const Velquin::RuntimeShader* runtime = GetRuntimeShaderOf(record.shader))
            renderer.ApplyCustomProperties(*record.material, *runtime, info.subShaderIndex);
        if (newRun)
        {
            SetupObjectLightmaps(lightmaps, int(record.lightmapIndex), state.lightmapST, true);
            SetupVertexLights(block->count, block->GetLights());
            // The bindings serve the whole run. When they come back null, none of the run's parts
            // are added.
            channels = record.material->SetPassWithShader(PassIndexOf(entry), record.shader, info.subShaderIndex);
        }
        if (channels != nullptr)
            batcher.Add(node.renderer, record.subsetIndex, channels, node.transform.worldMatrix,
                        node.transform.transformType);
    }
    // Draws the last run while sRGB writing is still as the objects need it; the state is reset
    // only afterwards.
    batcher.Flush();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(loop.worldToCamera.GetPtr());
    // The renderables left in the range.
    DrawRenderablesUpTo(loop, cursor, renderables, loop.renderQueueEnd, false);
}
} // namespace vertexlit

bool IsVertexLitPassAccepted(uint32_t options, uint32_t required, int type, bool lightmapped, bool rgbm)
{
    // Gives callers outside the namespace the same test the loop applies.
    return vertexlit::IsPassAccepted(options, required, type, lightmapped, rgbm);
}

void DoVertexLitRenderLoop(RenderLoop& loop, GrowableArray<RenderObjectData>& objects, bool opaque,
                           const VisibleLights& lights, bool linear, bool clearFirst)
{
    vertexlit::DoLoop(loop, objects, opaque, lights, linear, clearFirst);
}
