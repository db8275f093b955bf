// The forward loop over one object list: each object's subshader (the forward one, else the vertex-lit one
// as a fallback), the passes it accepts, the sort of those passes, and the walk that draws them with the
// render manager's renderables between render queues.
//
// Rules kept:
// - Shadows: the opaque list collects the receivers of the main directional light and of each shadowed additive
//   light, renders their maps before the camera is cleared, sets the receiver values and keywords ("SHADOWS_SCREEN"
//   base pass, "SHADOWS_DEPTH" spot, "SHADOWS_CUBE" point) around the receiving passes, and gives the maps back at
//   its end. No back end collects directional shadows into screen space here, so directional lights use one cascade.
// - Draw state: a pass whose state (renderer kind, transform type, inverse scale, LOD fade, material, shader, pass,
//   light block, lightmap and its scale-and-offset, custom properties hash) equals the previous one is not set up
//   again and joins the batch queue; an object drawing more than one pass flushes it first (unless statically
//   batched); a change of state or render queue flushes it too.
// - Depth tests that cannot fail: from the camera's depth clear on, the loop keeps the nearest depth any draw can
//   have written (the nearest corner of each depth-writing sprite's or mesh's world bounds); a draw whose pass
//   tests LEqual without writing depth and whose bounds' farthest corner lies nearer than that is drawn with the
//   test off (the same picture; the rasteriser skips the depth reads). A depth write it cannot bound (other
//   renderer kinds, a depth bias, renderables that draw, the sky, a filter, a device that does not describe its
//   state) ends the rule for the rest of the camera's render.
// - A renderer's overrides are set on the material for the pass's set-up (so they reach its render states) and taken
//   back right after it (`Material::RestorePropertyOverrides`), so a shared material keeps its own values.
// - Lighting of "Diffuse": ForwardBase gives albedo x (2 x main light x N.L + SH) plus up to four vertex lights;
//   ForwardAdd adds albedo x 2 x light x N.L x attenuation, the curve 1 / (1 + 25 x) over the squared distance in
//   range units fading to none from 0.64 to 1, evaluated by the pass from `_LightMatrix0` (no attenuation texture);
//   a spot light's cone is its cookie's alpha (its own, else the scene's spot cookie, else "Soft.psd").
#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mesh/BatchRenderer.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/RenderLoops/RenderLoop.h"
#include "Runtime/RenderLoops/RenderLoopShared.h"
#include "Runtime/RenderLoops/ShadowMaps.h"
#include "Runtime/Camera/RenderBufferManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"

using namespace renderloops;

namespace
{
// Pass types are the light modes of the passes.
constexpr int kPassAlways = Velquin::kLightModeAlways;
constexpr int kPassVertex = Velquin::kLightModeVertex;
constexpr int kPassVertexLM = Velquin::kLightModeVertexLM;
constexpr int kPassVertexLMRGBM = Velquin::kLightModeVertexLMRGBM;
constexpr int kPassForwardBase = Velquin::kLightModeForwardBase;
constexpr int kPassForwardAdd = Velquin::kLightModeForwardAdd;

// Render path indices of a shader's per-path subshaders.
constexpr int kPathIndexVertexLit = 0;
constexpr int kPathIndexVertexLitLightmapped = 1;
constexpr int kPathIndexForward = 2;

// Record index in the low 32 bits; pass index (bits 0-7), pass type (8-15), first pass (24) and more than one
// pass (25) of the object in the high 32 bits.
using ForwardPassEntry = uint64_t;
constexpr uint32_t kFirstPassBit = 1u << 24;
constexpr uint32_t kMultiPassBit = 1u << 25;

uint32_t RecordOf(ForwardPassEntry e) { return uint32_t(e); }
uint32_t InfoOf(ForwardPassEntry e) { return uint32_t(e >> 32); }
int PassIndexOf(ForwardPassEntry e) { return int(InfoOf(e) & 0xff); }
int PassTypeOf(ForwardPassEntry e) { return int((InfoOf(e) >> 8) & 0xff); }

// Normalized device depths within this of the nearest written one are not taken as nearer (the draw's depth
// is interpolated on the device in its own float arithmetic).
constexpr float kDepthNearerMargin = 1.0e-5f;

// The range of normalized device depth a world box covers through the world-to-clip matrix: its corners' nearest
// and farthest (a flat box drawn anywhere in it lies between them). False when a corner lies on or behind the
// eye plane, where the box's projection bounds nothing.
bool DepthRangeOfBox(const Matrix4x4f& worldToClip, const AABB& box, float& nearest, float& farthest)
{
    Vector3f corners[8];
    box.GetCorners(corners);
    nearest = std::numeric_limits<float>::infinity();
    farthest = -std::numeric_limits<float>::infinity();
    for (const Vector3f& c : corners)
    {
        const float z = worldToClip.Get(2, 0) * c.x + worldToClip.Get(2, 1) * c.y + worldToClip.Get(2, 2) * c.z +
                        worldToClip.Get(2, 3);
        const float w = worldToClip.Get(3, 0) * c.x + worldToClip.Get(3, 1) * c.y + worldToClip.Get(3, 2) * c.z +
                        worldToClip.Get(3, 3);
        if (!(w > 1.0e-6f) || !std::isfinite(z))
            return false;
        const float depth = z / w;
        nearest = std::min(nearest, depth);
        farthest = std::max(farthest, depth);
    }
    return true;
}

// Sprites and meshes have bounds made from what they draw; other kinds (skinned, particles, trails, lines)
// may draw beyond theirs.
bool HasTrustedBounds(const VisibleNode& node)
{
    const int type = NodeRendererType(node);
    return type == kRendererSprite || type == kRendererMesh;
}

bool WritesDepth(const GfxDepthState& state) { return state.depthWrite != 0 && state.depthFunc != kFuncDisabled; }

// For a draw under the pass depth state: a depth-writing one lowers the loop's nearest written depth to its
// bounds' nearest (or, without trusted bounds, ends the rule for the camera's render); one testing LEqual
// without writing whose bounds' farthest depth lies nearer than everything written cannot fail its test:
// true for it.
bool NoteDepthWriteOrTestCannotFail(RenderLoop& loop, const Matrix4x4f& worldToClip, const VisibleNode& node,
                                    const GfxDepthState& state)
{
    float nearest = 0.0f, farthest = 0.0f;
    const bool bounded = HasTrustedBounds(node) && DepthRangeOfBox(worldToClip, node.transform.worldAABB, nearest,
                                                                    farthest);
    if (WritesDepth(state))
    {
        if (!bounded)
            loop.depthWritesBounded = false;
        else
            loop.nearestWrittenDepth = std::min(loop.nearestWrittenDepth, nearest);
        return false;
    }
    return bounded && state.depthFunc == kFuncLEqual && farthest < loop.nearestWrittenDepth - kDepthNearerMargin;
}

// The additive passes draw one by one: only what they write is noted.
void NoteDepthWrites(RenderLoop& loop, GfxDevice& device, const Matrix4x4f& worldToClip, const VisibleNode& node)
{
    if (!loop.depthWritesBounded)
        return;
    GfxDepthState state;
    bool biased = true;
    if (!device.DescribeDepthTest(state, biased) || (biased && WritesDepth(state)))
        loop.depthWritesBounded = false;
    else if (!biased)
        NoteDepthWriteOrTestCannotFail(loop, worldToClip, node, state);
}

// The blocks light objects the same way: one main light, the same light lists, SH and fades.
bool EqualLightBlocks(const ForwardLightsBlock* a, const ForwardLightsBlock* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    if (a->mainLight != b->mainLight || a->vertexCount != b->vertexCount || a->additiveCount != b->additiveCount)
        return false;
    const int count = a->vertexCount + a->additiveCount;
    for (int i = 0; i < count; ++i)
        if (a->GetLights()[i] != b->GetLights()[i])
            return false;
    return std::memcmp(a->sh, b->sh, sizeof(a->sh)) == 0 &&
           std::fabs(a->lastAdditiveFade - b->lastAdditiveFade) <= 1e-6f &&
           std::fabs(a->lastVertexFade - b->lastVertexFade) <= 1e-6f;
}

// sRGB to linear for the ambient colour in linear colour space; values of 1 and above skip the division.
float AmbientChannelToLinear(float x)
{
    if (x <= 0.04045f)
        return x / 12.92f;
    if (x >= 1.0f)
        return std::pow(x, 2.4f);
    return std::pow((x + 0.055f) / 1.055f, 2.4f);
}

bool IsForwardPassAccepted(uint32_t options, uint32_t required, int type, bool lightmapped, bool rgbm,
                           bool vertexLitFallback, bool hasAdditiveLights)
{
    if ((required & options) != required)
        return false;
    if (vertexLitFallback)
    {
        switch (type)
        {
        case kPassAlways: return true;
        case kPassVertex: return !lightmapped;
        case kPassVertexLM: return lightmapped && !rgbm;
        case kPassVertexLMRGBM: return lightmapped && rgbm;
        default: return false;
        }
    }
    if (type == kPassForwardAdd)
        return hasAdditiveLights;
    return type == kPassAlways || type == kPassForwardBase;
}


// What the previous draw set up: a pass whose state equals it is not set again, and its draws join the
// batch being collected. The first state matches nothing (pass type 10 is no pass type).
struct ForwardDrawState
{
    int rendererType = -1;
    int transformType = -1;
    float invScale = -1.0f;
    float lodFade = -1.0f;
    const Material* material = nullptr;
    const Shader* shader = nullptr;
    int subShaderIndex = -1;
    int passType = 10;
    int passIndex = -1;
    const ForwardLightsBlock* lights = nullptr;
    int lightmapIndex = -1;
    Vector4f lightmapST{-1.0f, -1.0f, -1.0f, -1.0f};
    uint32_t customPropertiesHash = 0;
    int receivesShadows = -1;

    bool Equals(const ForwardDrawState& o) const
    {
        return rendererType == o.rendererType && transformType == o.transformType && shader == o.shader &&
               lights != nullptr && o.lights != nullptr && EqualLightBlocks(lights, o.lights) &&
               subShaderIndex == o.subShaderIndex && passType == o.passType && passIndex == o.passIndex &&
               std::fabs(invScale - o.invScale) <= 1e-6f && std::fabs(lodFade - o.lodFade) <= 0.0625f &&
               lightmapIndex == o.lightmapIndex && lightmapST.x == o.lightmapST.x && lightmapST.y == o.lightmapST.y &&
               lightmapST.z == o.lightmapST.z && lightmapST.w == o.lightmapST.w &&
               customPropertiesHash == o.customPropertiesHash && receivesShadows == o.receivesShadows &&
               (material == o.material ||
                (material != nullptr && o.material != nullptr && material->DrawsAlike(*o.material)));
    }
};
} // namespace

namespace
{
// The ambient colour the blocks fold into their SH: the render settings' one, linear in linear colour space.
ColorRGBAf ForwardAmbient(bool linear)
{
    const RenderSettings* settings = GetRenderSettings();
    ColorRGBAf ambient = settings != nullptr ? settings->GetAmbientLight() : ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
    if (linear)
        ambient = ColorRGBAf(AmbientChannelToLinear(ambient.r), AmbientChannelToLinear(ambient.g),
                             AmbientChannelToLinear(ambient.b), ambient.a);
    return ambient;
}

// A light whose receivers need its shadow map, with the union of their bounds.
struct ForwardShadowLight
{
    const VisibleLight* light = nullptr;
    RenderTexture* shadowMap = nullptr;
    Matrix4x4f shadowMatrix;
    MinMaxAABB receiverBounds;
};

void GrowBy(MinMaxAABB& box, float amount)
{
    const Vector3f d(amount, amount, amount);
    box.m_Min = box.m_Min - d;
    box.m_Max = box.m_Max + d;
}

void RenderLightShadowMap(ForwardShadowLight& entry, ShadowCullData& data, bool soft)
{
    const Light& light = *entry.light->light;
    SetShadowKeywords(light.GetType(), light.GetShadows().m_Type, false, soft);
    GetGfxDevice().SetViewMatrix(data.camera->GetWorldToCameraMatrix().GetPtr());
    Matrix4x4f matrices[4];
    entry.shadowMap = RenderShadowMap(data, *entry.light, entry.receiverBounds, matrices);
    entry.shadowMatrix = matrices[0];
    SetNoShadowsKeyword();
}

int BuiltinIndexOf(const char* name, BuiltinNameKind kind)
{
    int index = -1;
    return FindBuiltinShaderName(name, &index) == kind ? index : -1;
}

void SetBuiltinVectorNamed(int index, const Vector4f& v)
{
    if (index >= 0)
        GetGfxDevice().GetBuiltinParamValues().SetVector(index, v.x, v.y, v.z, v.w);
}
} // namespace

// The values a receiver of the light's shadow map reads.
void SetupShadowReceiverParams(const Camera& camera, const VisibleLight& visible, RenderTexture& map,
                               const Matrix4x4f& matrix, bool noFade)
{
    static const int world2Shadow = BuiltinIndexOf("_World2Shadow", kBuiltinNameMatrix);
    static const int positionRange = BuiltinIndexOf("_LightPositionRange", kBuiltinNameVector);
    static const int lightmapFade = BuiltinIndexOf("vorna_LightmapFade", kBuiltinNameVector);
    static const int shadowData = BuiltinIndexOf("_LightShadowData", kBuiltinNameVector);
    static const int fadeCenter = BuiltinIndexOf("vorna_ShadowFadeCenterAndType", kBuiltinNameVector);
    static const int offsets[4] = {BuiltinIndexOf("_ShadowOffsets0", kBuiltinNameVector),
                                   BuiltinIndexOf("_ShadowOffsets1", kBuiltinNameVector),
                                   BuiltinIndexOf("_ShadowOffsets2", kBuiltinNameVector),
                                   BuiltinIndexOf("_ShadowOffsets3", kBuiltinNameVector)};
    GfxDevice& device = GetGfxDevice();
    const Light& light = *visible.light;
    if (world2Shadow >= 0)
        device.GetBuiltinParamValues().SetMatrix(world2Shadow, matrix.GetPtr());
    static const int32_t shadowMapTexture = InternShaderPropertyName("_ShadowMapTexture");
    map.SetGlobalProperty(shadowMapTexture);
    if (light.GetType() == kLightTypePoint)
    {
        const Vector3f p = light.GetWorldPosition();
        SetBuiltinVectorNamed(positionRange, Vector4f(p.x, p.y, p.z, 1.0f / light.GetRange()));
    }
    Vector4f fade, centre;
    CalculateShadowFade(camera, fade, centre, light.GetShadows().m_Strength);
    SetBuiltinVectorNamed(lightmapFade, fade);
    SetBuiltinVectorNamed(shadowData, noFade ? Vector4f(fade.x, fade.y, 0.0f, 0.0f) : fade);
    SetBuiltinVectorNamed(fadeCenter, centre);
    const float du = 0.5f / float(map.GetWidth()), dv = 0.5f / float(map.GetHeight());
    SetBuiltinVectorNamed(offsets[0], Vector4f(-du, -dv, 0.0f, 0.0f));
    SetBuiltinVectorNamed(offsets[1], Vector4f(du, -dv, 0.0f, 0.0f));
    SetBuiltinVectorNamed(offsets[2], Vector4f(-du, dv, 0.0f, 0.0f));
    SetBuiltinVectorNamed(offsets[3], Vector4f(du, dv, 0.0f, 0.0f));
}

namespace
{
void SetupLightmapsOf(const LightmapSetView& lightmaps, const RenderObjectData& record, const Vector4f& tilingOffset,
                      bool setMatrix)
{
    SetupObjectLightmaps(lightmaps, int(record.lightmapIndex), tilingOffset, setMatrix);
}
} // namespace

namespace
{
// The light-block loop reads the renderer's type and light-probe flag from the visible node (the cull copied
// them), so it reaches only renderers that take probes. The draw loop walks the sorted passes, whose nodes and
// renderers lie scattered in memory, and reads a few fields of each renderer's first lines (the lightmap and
// property values): a node's line holding its renderer pointer is asked for this many passes ahead, and the
// renderer's lines half as many, once that pointer is in the cache, so thousands of renderers are not
// waited on one at a time.
constexpr size_t kNodePrefetchDistance = 16;
constexpr size_t kRendererPrefetchDistance = 8;
constexpr size_t kRendererPrefetchBytes = 320;

void PrefetchNode(const RenderObjectData& record)
{
    const char* node = reinterpret_cast<const char*>(record.visibleNode);
    __builtin_prefetch(node + offsetof(VisibleNode, renderer));
}

void PrefetchRenderer(const RenderObjectData& record)
{
    const char* renderer = reinterpret_cast<const char*>(record.visibleNode->renderer);
    for (size_t offset = 0; offset < kRendererPrefetchBytes; offset += 64)
        __builtin_prefetch(renderer + offset);
}
} // namespace

void DoForwardShaderRenderLoop(RenderLoop& loop, GrowableArray<RenderObjectData>& objects, bool opaque,
                               bool fromDeferred, const VisibleLights& lights, bool linear, bool clearFirst)
{
    Camera& camera = *loop.camera;
    GfxDevice& device = GetGfxDevice();
    const QualitySettings* quality = GetQualitySettings();
    const int pixelLightCount = quality != nullptr ? quality->GetCurrent().pixelLightCount : 0;
    const uint32_t options = GetQualityShaderOptions();
    const bool rgbm = false; // the GLES and Metal devices offer no RGBM lightmaps
    const ColorRGBAf ambient = ForwardAmbient(linear);
    const LightmapSettings* lightmapSettings = GetLightmapSettings();
    const bool dualLightmaps = lightmapSettings != nullptr && lightmapSettings->GetLightmapsMode() == kDualLightmapsMode;
    const LightmapSetView lightmaps = SceneLightmaps();
    const CullResults& results = *loop.cullResults;
    const QualitySetting level = quality != nullptr ? quality->GetCurrent() : QualitySetting();
    const float shadowDistance = quality != nullptr ? quality->GetShadowDistance() : 0.0f;
    const bool considerShadows = opaque && results.hasShadowCullData && IsShadowsSupported() && level.shadows != 0 &&
                                 shadowDistance > 0.0f;
    const VisibleLight* mainShadowLight = nullptr;
    MinMaxAABB mainReceivers;
    std::vector<ForwardShadowLight> shadowLights;
    const Vector3f viewAxis = -Vector3f(loop.worldToCamera.Get(2, 0), loop.worldToCamera.Get(2, 1),
                                        loop.worldToCamera.Get(2, 2));

    GrowableArray<ObjectInfo> infos;
    infos.resize_initialized(objects.size(), ObjectInfo());
    std::vector<uint8_t> blocks;
    blocks.reserve(objects.size() * 160);
    GrowableArray<ForwardPassEntry> entries;
    size_t previousBlockOffset = 0;
    size_t previousBlockSize = 0; // none yet
    // With no visible light and no probes to sample, an object's block holds only the ambient SH (or nothing,
    // on the vertex-lit fallback): two blocks serve every object, built the first time each is needed, and the
    // per-object light lists, probe cells and block comparisons are skipped.
    const LightProbes* probes = GetLightProbes();
    const bool unlitBlocksShared =
        lights.lights.empty() && (probes == nullptr || probes->GetTetrahedraCount() == 0);
    size_t sharedBlockOffsets[2] = {0, 0};
    bool sharedBlockBuilt[2] = {false, false};
    for (uint64_t i = 0; i < objects.size(); ++i)
    {
        const RenderObjectData& record = objects[i];
        const VisibleNode& node = *record.visibleNode;
        const bool lightmapped = record.lightmapIndex < 254;
        ObjectInfo& info = infos[i];
        info.invScale = node.transform.invScale;
        info.lodFade = 0.0f;
        const Velquin::RuntimeShader* runtime = GetRuntimeShaderOf(record.shader);
        int subShader = -1;
        bool fallback = false;
        if (runtime != nullptr)
        {
            subShader = record.subShaderIndex;
            if (subShader == -1)
            {
                subShader = runtime->GetRenderPathSubShader(kPathIndexForward);
                if (subShader == -1)
                {
                    subShader = runtime->GetRenderPathSubShader(lightmapped ? kPathIndexVertexLitLightmapped
                                                                             : kPathIndexVertexLit);
                    fallback = true;
                }
            }
            if (subShader >= int(runtime->GetSubShaders().size()))
                subShader = -1;
        }
        info.subShaderIndex = subShader;
        const Velquin::SubShader* sub = subShader >= 0 ? runtime->GetSubShaders()[size_t(subShader)] : nullptr;
        bool noAdditivePass = !fallback;
        if (sub != nullptr && !fallback)
            for (int p = 0; p < sub->GetPassCount(); ++p)
                if ((sub->GetPass(p)->GetLightModeWord() >> 16) == kPassForwardAdd)
                    noAdditivePass = false;

        if (unlitBlocksShared)
        {
            const int which = fallback ? 1 : 0;
            if (!sharedBlockBuilt[which])
            {
                sharedBlockOffsets[which] =
                    BuildForwardLightsBlock(blocks, nullptr, 0, lights, LightObjectData(), lightmapped, dualLightmaps,
                                            fallback, pixelLightCount, noAdditivePass, ambient);
                sharedBlockBuilt[which] = true;
            }
            info.lightBlockOffset = sharedBlockOffsets[which];
        }
        else
        {
            // The node's lights, in the order the cull listed them.
            const int32_t* indices = nullptr;
            int count = 0;
            NodeLightIndices(results, record.visibleNode, indices, count);
            LightObjectData lightObject = LightObjectOf(node);
            // The probe search starts from the cell the renderer's previous search ended in and stores the new one.
            int32_t probeCell = -1;
            Renderer* sceneRenderer = lightObject.rendererType != int(kRendererIntermediate)
                                          ? static_cast<Renderer*>(node.renderer)
                                          : nullptr;
            if (sceneRenderer != nullptr && lightObject.useLightProbes)
            {
                probeCell = sceneRenderer->GetLastLightProbeCell();
                lightObject.lastTetrahedron = &probeCell;
            }
            info.lightBlockOffset =
                BuildForwardLightsBlock(blocks, indices, count, lights, lightObject, lightmapped, dualLightmaps,
                                        fallback, pixelLightCount, noAdditivePass, ambient);
            // A block byte for byte the previous object's (the same lights, SH and fades: the common case among
            // neighbours) is not kept twice: the object shares the previous one, which keeps thousands of objects'
            // blocks out of the caches, and the draw loop finds the two objects' lights the same at once.
            const size_t blockSize = blocks.size() - info.lightBlockOffset;
            if (previousBlockSize == blockSize &&
                std::memcmp(blocks.data() + previousBlockOffset, blocks.data() + info.lightBlockOffset, blockSize) == 0)
            {
                blocks.resize(info.lightBlockOffset);
                info.lightBlockOffset = previousBlockOffset;
            }
            else
            {
                previousBlockOffset = info.lightBlockOffset;
                previousBlockSize = blockSize;
            }
            if (lightObject.lastTetrahedron != nullptr)
                sceneRenderer->SetLastLightProbeCell(probeCell);
        }
        if (sub == nullptr)
            continue;
        const auto* block = reinterpret_cast<const ForwardLightsBlock*>(blocks.data() + info.lightBlockOffset);
        const bool hasAdditiveLights = block->additiveCount > 0;
        if (considerShadows && IsObjectWithinShadowRange(results.shadowCullData, node.transform.worldAABB) &&
            node.renderer->GetReceiveShadows())
        {
            const MinMaxAABB bounds(node.transform.worldAABB);
            if (block->mainLight != nullptr && block->mainLight->light->GetShadows().m_Type != kShadowsNone)
            {
                if (mainShadowLight == nullptr)
                    mainShadowLight = block->mainLight;
                if (block->mainLight == mainShadowLight)
                    mainReceivers.Encapsulate(bounds);
            }
            if (!fallback && sub->m_ForwardAddTakesShadows && block->additiveCount >= 1)
                for (int k = 0; k < block->additiveCount; ++k)
                {
                    const VisibleLight* light = block->GetLights()[k];
                    if (light->light->GetShadows().m_Type == kShadowsNone)
                        continue;
                    auto found = std::find_if(shadowLights.begin(), shadowLights.end(),
                                              [&](const ForwardShadowLight& e) { return e.light == light; });
                    if (found != shadowLights.end())
                    {
                        found->receiverBounds.Encapsulate(bounds);
                        continue;
                    }
                    if (light->lightType != kLightTypeDirectional &&
                        Dot(light->light->GetWorldPosition() - loop.cameraPosition, viewAxis) -
                                light->light->GetRange() >
                            shadowDistance)
                        continue;
                    ForwardShadowLight entry;
                    entry.light = light;
                    entry.receiverBounds = bounds;
                    shadowLights.push_back(entry);
                }
        }
        int accepted = 0;
        for (int p = 0; p < sub->GetPassCount() && accepted < 2; ++p)
        {
            const int32_t word = sub->GetPass(p)->GetLightModeWord();
            if (IsForwardPassAccepted(options, uint32_t(word & 0xffff), word >> 16, lightmapped, rgbm, fallback,
                                      hasAdditiveLights))
                ++accepted;
        }
        const bool multi = accepted > 1;
        bool first = true;
        for (int p = 0; p < sub->GetPassCount(); ++p)
        {
            const int32_t word = sub->GetPass(p)->GetLightModeWord();
            const int type = word >> 16;
            if (!IsForwardPassAccepted(options, uint32_t(word & 0xffff), type, lightmapped, rgbm, fallback,
                                       hasAdditiveLights))
                continue;
            uint32_t passInfo = uint32_t(p & 0xff) | (uint32_t(type & 0xff) << 8);
            if (first)
                passInfo |= kFirstPassBit;
            if (multi)
                passInfo |= kMultiPassBit;
            first = false;
            entries.push_back((uint64_t(passInfo) << 32) | uint32_t(i));
        }
    }
    SortPassEntries(entries.data(), size_t(entries.size()), PassEntryOrder{objects, opaque, kFirstPassBit, true, true});

    // sRGB writes in linear colour space, into the back buffer or an sRGB texture.
    RenderTexture* target = camera.GetCurrentTargetTexture();
    const bool srgbWrite = linear && (target == nullptr || target->GetSRGBReadWrite());

    int32_t savedScissor[4] = {0, 0, 0, 0};
    device.GetScissorRect(savedScissor);
    const bool scissorWasOn = device.IsScissorEnabled();

    // The shadow maps, before the camera's target is cleared and drawn.
    SetNoShadowsKeyword();
    const bool soft = IsSoftShadowsEnabled();
    ForwardShadowLight mainShadow;
    if (mainShadowLight != nullptr || !shadowLights.empty())
    {
        ShadowCullData shadowData = results.shadowCullData;
        if (mainShadowLight != nullptr)
        {
            mainShadow.light = mainShadowLight;
            mainShadow.receiverBounds = mainReceivers;
            GrowBy(mainShadow.receiverBounds, 0.01f);
            RenderLightShadowMap(mainShadow, shadowData, soft);
            if (mainShadow.shadowMap == nullptr)
                mainShadowLight = nullptr;
        }
        for (ForwardShadowLight& entry : shadowLights)
        {
            GrowBy(entry.receiverBounds, 0.01f);
            RenderLightShadowMap(entry, shadowData, soft);
        }
        camera.SetupRender(Camera::kRenderFlagSetRenderTarget);
        SetNoShadowsKeyword();
    }
    const bool anyShadows = mainShadowLight != nullptr || !shadowLights.empty();
    device.SetViewMatrix(loop.worldToCamera.GetPtr());
    device.SetSRGBWrite(srgbWrite);
    if (clearFirst)
    {
        camera.Clear(false);
        // Clear flags 4 leave depth as it was; every other kind clears it to the far value.
        if (camera.GetClearFlags() != 4)
        {
            loop.depthWritesBounded = true;
            loop.nearestWrittenDepth = 1.0f;
        }
    }
    Matrix4x4f worldToClip(device.GetDeviceProjectionMatrix());
    worldToClip *= loop.worldToCamera;
    // The depth state of the pass set up last, as the device holds it, and whether its test is off now for a
    // draw that cannot fail it (DepthTestCannotFail).
    GfxDepthState passDepth;
    bool passDepthKnown = false;
    bool passBiased = true;
    bool depthTestOff = false;

    const RenderManager::RenderableMap& renderables = GetRenderManager().GetRenderables();
    RenderManager::RenderableMap::const_iterator cursor = renderables.begin();
    int currentQueue = loop.renderQueueStart;
    const RenderSettings* settings = GetRenderSettings();
    static const float kNoSH[27] = {};
    Matrix4x4f identity;
    identity.SetIdentity();
    // Every subset reaches the device through the batcher: consecutive draws with one pass set-up are
    // collected and drawn together where the renderers' kind allows, one by one otherwise.
    BatchRenderer batcher;
    ForwardDrawState previous;
    const VertexChannelBindings* channels = nullptr;
    for (size_t e = 0; e < size_t(entries.size()); ++e)
    {
        const ForwardPassEntry entry = entries[e];
        if (e + kNodePrefetchDistance < size_t(entries.size()))
            PrefetchNode(objects[RecordOf(entries[e + kNodePrefetchDistance])]);
        if (e + kRendererPrefetchDistance < size_t(entries.size()))
            PrefetchRenderer(objects[RecordOf(entries[e + kRendererPrefetchDistance])]);
        const RenderObjectData& record = objects[RecordOf(entry)];
        const ObjectInfo& info = infos[RecordOf(entry)];
        const auto* block = reinterpret_cast<const ForwardLightsBlock*>(blocks.data() + info.lightBlockOffset);
        const VisibleNode& node = *record.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        if (record.queueIndex > currentQueue)
        {
            // The batch so far is drawn before the renderables of the queues passed; where there are none,
            // it goes on across the queues (each UI draw has a queue of its own).
            if (cursor != renderables.end() && cursor->first <= record.queueIndex)
            {
                batcher.Flush();
                if (DrawRenderablesUpTo(loop, cursor, renderables, record.queueIndex, true))
                    loop.depthWritesBounded = false;
            }
            currentQueue = record.queueIndex;
        }
        const int type = PassTypeOf(entry);
        const bool staticBatched = record.staticBatchIndex != 0;
        ForwardDrawState state;
        state.rendererType = NodeRendererType(node);
        state.transformType = int(node.transform.transformType);
        state.invScale = info.invScale;
        state.lodFade = info.lodFade;
        state.material = record.material;
        state.shader = record.shader;
        state.subShaderIndex = info.subShaderIndex;
        state.passType = type;
        state.passIndex = PassIndexOf(entry);
        state.lights = block;
        state.lightmapIndex = int(record.lightmapIndex);
        state.lightmapST = staticBatched ? Vector4f(1.0f, 1.0f, 0.0f, 0.0f) : renderer.GetLightmapTilingOffset();
        state.customPropertiesHash = renderer.GetCustomPropertiesHash();
        const bool receives = anyShadows && renderer.GetReceiveShadows() &&
                              IsObjectWithinShadowRange(results.shadowCullData, node.transform.worldAABB);
        state.receivesShadows = receives ? 1 : 0;
        // An object drawing more than one pass does not join the previous draw's batch (its passes would
        // interleave), unless it is part of a static batch.
        const bool unbatchable = !staticBatched && (fromDeferred || (InfoOf(entry) & kMultiPassBit) != 0);
        if (type != kPassForwardAdd && state.Equals(previous))
        {
            if (unbatchable)
                batcher.Flush();
        }
        else
        {
            batcher.Flush();
            previous = state;
            if (settings != nullptr)
                settings->SetupAmbient();
            SetObjectScaleAndLODFade(device, info.lodFade, info.invScale);
            // The renderer's overrides go into the material for its pass set-up only, and are taken back as
            // soon as the pass holds them: the material may be shared with renderers without overrides.
            if (const Velquin::RuntimeShader* runtime = GetRuntimeShaderOf(record.shader))
                renderer.ApplyCustomProperties(*record.material, *runtime, info.subShaderIndex);
            if (type == kPassForwardAdd)
            {
                // One additive pass per further per-pixel light, drawn directly: additive passes never batch.
                const VisibleLight* const* additive = block->GetLights();
                for (int k = 0; k < block->additiveCount; ++k)
                {
                    const VisibleLight& light = *additive[k];
                    const float fade = k == block->additiveCount - 1 ? block->lastAdditiveFade : 1.0f;
                    SetupForwardAddLight(*light.light, fade);
                    const bool directional = light.lightType == kLightTypeDirectional;
                    if (!directional)
                        SetLightScissorRect(light.screenRect, loop.cameraViewport, false, device);
                    const int shadowType = light.light->GetShadows().m_Type;
                    const bool shadowed = receives && shadowType != kShadowsNone;
                    if (shadowed)
                        for (const ForwardShadowLight& shadow : shadowLights)
                            if (shadow.light == &light && shadow.shadowMap != nullptr)
                            {
                                SetupShadowReceiverParams(camera, light, *shadow.shadowMap, shadow.shadowMatrix, false);
                                SetShadowKeywords(light.lightType, shadowType, directional, soft);
                            }
                    const VertexChannelBindings* addChannels =
                        record.material->SetPassWithShader(PassIndexOf(entry), record.shader, info.subShaderIndex);
                    if (addChannels != nullptr)
                    {
                        NoteDepthWrites(loop, device, worldToClip, node);
                        SetGfxWorldMatrixAndType(node.transform.worldMatrix, int(node.transform.transformType));
                        renderer.Render(record.subsetIndex, *addChannels);
                    }
                    if (shadowed)
                        SetNoShadowsKeyword();
                    if (!directional)
                        SetOrClearScissor(scissorWasOn, savedScissor, device);
                }
                record.material->RestorePropertyOverrides();
                channels = nullptr;
                passDepthKnown = false;
                depthTestOff = false;
                continue;
            }
            if (type == kPassVertex || type == kPassVertexLM || type == kPassVertexLMRGBM)
            {
                device.SetWorldMatrix(identity.GetPtr());
                SetupLightmapsOf(lightmaps, record, state.lightmapST, true);
                SetupVertexLights(block->vertexCount, block->GetLights() + block->additiveCount);
            }
            else if (type == kPassForwardBase)
            {
                device.SetWorldMatrix(identity.GetPtr());
                SetupForwardBaseLights(*block);
                SetupLightmapsOf(lightmaps, record, state.lightmapST, false);
                if (receives && mainShadowLight != nullptr && block->mainLight == mainShadowLight)
                {
                    SetupShadowReceiverParams(camera, *mainShadowLight, *mainShadow.shadowMap, mainShadow.shadowMatrix,
                                              false);
                    SetShadowKeywords(mainShadowLight->lightType, mainShadowLight->light->GetShadows().m_Type, true,
                                      soft);
                }
            }
            else
            {
                device.DisableLights(0);
                SetSHShaderConstants(kNoSH, device.GetBuiltinParamValues());
                SetupLightmapsOf(lightmaps, record, state.lightmapST, false);
            }
            channels = record.material->SetPassWithShader(PassIndexOf(entry), record.shader, info.subShaderIndex);
            record.material->RestorePropertyOverrides();
            if (type == kPassForwardBase)
                SetNoShadowsKeyword();
            passDepthKnown = device.DescribeDepthTest(passDepth, passBiased);
            depthTestOff = false;
        }
        if (channels != nullptr)
        {
            // The depth the draw writes is noted, or whether its test cannot fail is decided, before it joins
            // the batch; a change of the test's state draws the batch so far under the state it was added with.
            bool testOff = false;
            if (loop.depthWritesBounded)
            {
                if (!passDepthKnown || (passBiased && WritesDepth(passDepth)))
                    loop.depthWritesBounded = false;
                else if (!passBiased)
                    testOff = NoteDepthWriteOrTestCannotFail(loop, worldToClip, node, passDepth);
            }
            if (testOff != depthTestOff)
            {
                batcher.Flush();
                GfxDepthState off;
                off.depthWrite = 0;
                off.depthFunc = kFuncDisabled;
                device.SetDepthState(device.CreateDepthState(testOff ? off : passDepth));
                depthTestOff = testOff;
            }
            batcher.Add(node.renderer, record.subsetIndex, channels, node.transform.worldMatrix,
                        node.transform.transformType);
        }
    }
    batcher.Flush();
    SetNoShadowsKeyword();
    SetOrClearScissor(scissorWasOn, savedScissor, device);
    if (RenderBufferManager* buffers = GetRenderBufferManagerPtr())
    {
        buffers->ReleaseTempBuffer(mainShadow.shadowMap);
        for (ForwardShadowLight& entry : shadowLights)
            buffers->ReleaseTempBuffer(entry.shadowMap);
    }
    // The renderables left in the range.
    if (DrawRenderablesUpTo(loop, cursor, renderables, loop.renderQueueEnd, false))
        loop.depthWritesBounded = false;
    device.SetSRGBWrite(false);
    device.SetViewMatrix(loop.worldToCamera.GetPtr());
}
