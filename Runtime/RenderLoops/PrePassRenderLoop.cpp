// The deferred lighting (light pre-pass) loop over a camera's opaque list: a base pass writes each deferred
// object's normals into a screen-size buffer and marks its pixels in the stencil buffer, every visible light
// then adds its light into a light buffer (a screen quad, or a light volume mesh tested against the depth
// buffer), and a final pass draws the objects again with that light, their lightmaps, probes and ambient.
// Objects without a deferred subshader go back to the dispatch for the forward loop.
//
// Rules kept: each light with a shadow entry is shadowed: a directional light's map is collected into a camera-sized
// texture ("Hidden/Internal-PrePassCollectShadows": red the shadow, green and blue the view depth for the blur),
// blurred where the device can (`BlurScreenShadowMap`), read by "SHADOWS_SCREEN"; spot lights read their map, point
// lights their cube map; all fade toward the shadow range with "_LightShadowData".zw. Every light sets its cookie,
// none included, so a previous light's texture never stays bound. Records without a deferred subshader go back to
// the forward loop. Not here: the attenuation lookup "_LightTextureB0" (the shader evaluates the curve); the
// lighting material's mip bias of -8 is recorded but not applied by the GLES devices.
#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/HiddenMaterial.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderBufferManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Mesh/BatchRenderer.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/RenderLoops/DrawingHelpers.h"
#include "Runtime/RenderLoops/RenderLoop.h"
#include "Runtime/RenderLoops/RenderLoopShared.h"
#include "Runtime/RenderLoops/ShadowMaps.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderState.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"

using namespace renderloops;

namespace prepassloop
{
// Index given to GetRenderPathSubShader for the forward subshader. RenderLeftoverDepth uses it to
// keep the receivers that have one.
constexpr int kPathIndexForward = 2;
constexpr int kPathIndexDeferred = 3;
// Light mode values as they stand in the upper 16 bits of a pass's light mode word, so the loops
// shift the word right by 16 before comparing.
constexpr int kPassPrePassBase = Velquin::kLightModePrepassBase;
constexpr int kPassPrePassFinal = Velquin::kLightModePrepassFinal;
constexpr int kColorFormatARGB32 = 0;
constexpr int kColorFormatDepth = 1;
constexpr int kReadWriteLinear = 1;

// Stencil bits of the base pass.
constexpr int kStencilDeferred = 0x80;
// The stencil byte is split in two. The high bits describe the pixel: 0x80 drawn by the base pass,
// 0x40 neither lightmapped nor probe lit, 0x20 beyond the shadow range, 0x10 scratch for the light
// volume test. The low four bits hold the layer bits handed out by BuildLightingLayers. An object
// without lightmap or probes, out of range and on the layer that owns bit 3, is written as 0xE8.
constexpr int kStencilNotBaked = 0x40;
constexpr int kStencilOutOfRange = 0x20;
// Owned by RenderLight, which inverts it while marking a volume and zeroes it again while
// lighting. The base pass masks it out of its stencil writes.
constexpr int kStencilVolume = 0x10;

// Shader property ids, plus the index of the HDR keyword, which can be negative; RenderFinalPass
// tests for that before using it.
struct ShaderIDs
{
    int32_t lightPos, lightDir, lightColor, lightTexture0, lightBuffer, lightAsQuad, shadowMapTexture;
    int32_t cameraDepth, cameraNormals, cameraDepthNormals;
    int hdrKeyword;
};

const ShaderIDs& IDs()
{
    // A function-local static, so the names are interned once, on the first call. The initialisers
    // are matched to the fields by position: a field added or moved in ShaderIDs needs the same
    // change here, or two ids of the same type swap silently.
    static const ShaderIDs ids = {InternShaderPropertyName("_LightPos"),
                                  InternShaderPropertyName("_LightDir"),
                                  InternShaderPropertyName("_LightColor"),
                                  InternShaderPropertyName("_LightTexture0"),
                                  InternShaderPropertyName("_LightBuffer"),
                                  InternShaderPropertyName("_LightAsQuad"),
                                  InternShaderPropertyName("_ShadowMapTexture"),
                                  InternShaderPropertyName("_CameraDepthTexture"),
                                  InternShaderPropertyName("_CameraNormalsTexture"),
                                  InternShaderPropertyName("_CameraDepthNormalsTexture"),
                                  GetShaderKeywordIndex("HDR_LIGHT_PREPASS_ON")};
    return ids;
}

// Gives -1 both for an unknown name and for a name of another kind, so a vector name cannot be
// used as a matrix index.
int BuiltinIndexOf(const char* name, BuiltinNameKind kind)
{
    int index = -1;
    return FindBuiltinShaderName(name, &index) == kind ? index : -1;
}

// A name that is not a built-in vector is skipped without a message, so a misspelt name shows up
// as a shader value that does not change.
void SetBuiltinVectorNamed(const char* name, const Vector4f& v)
{
    const int index = BuiltinIndexOf(name, kBuiltinNameVector);
    if (index >= 0)
        GetGfxDevice().GetBuiltinParamValues().SetVector(index, v.x, v.y, v.z, v.w);
}

// Does nothing as long as the global property sheet does not exist.
void SetGlobalVector(int32_t name, float x, float y, float z, float w)
{
    if (Velquin::g_GlobalProperties != nullptr)
        Velquin::g_GlobalProperties->SetVectorXYZW(name, x, y, z, w);
}

// The sRGB decoding curve, extended past 1 for bright colours. For example 0.5 gives ((0.5 +
// 0.055) / 1.055)^2.4, about 0.214.
float ToLinear(float x)
{
    if (x <= 0.04045f)
        return x / 12.92f;
    // From 1 up the offset is dropped and the plain power is used. Both formulas give 1 at x = 1,
    // so the curve has no step there; 2 becomes about 5.28.
    if (x >= 1.0f)
        return std::pow(x, 2.4f);
    return std::pow((x + 0.055f) / 1.055f, 2.4f);
}

// Opaque black when there are no render settings. Alpha is passed through unconverted, as it is
// not a colour value.
ColorRGBAf AmbientColour(bool linear)
{
    const RenderSettings* settings = GetRenderSettings();
    ColorRGBAf a = settings != nullptr ? settings->GetAmbientLight() : ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
    if (linear)
        a = ColorRGBAf(ToLinear(a.r), ToLinear(a.g), ToLinear(a.b), a.a);
    return a;
}

// The deferred subshader of a record: its own (replacement) subshader, else the shader's deferred one.
int DeferredSubShader(const RenderObjectData& record)
{
    // The result is either -1 or a valid index into the runtime shader's subshaders that has a
    // base pass. The base pass, the depth redraw and the final pass all call this per record, so
    // they agree on which objects are deferred.
    const Velquin::RuntimeShader* runtime = GetRuntimeShaderOf(record.shader);
    if (runtime == nullptr)
        return -1;
    int sub = record.subShaderIndex;
    // An index of -1 means that the record names no subshader of its own. Another index is kept,
    // but it must still pass the range and base pass tests below.
    if (sub == -1)
        sub = runtime->GetRenderPathSubShader(kPathIndexDeferred);
    if (sub < 0 || sub >= int(runtime->GetSubShaders().size()))
        return -1;
    // A replacement subshader counts only when it has a base pass.
    const Velquin::SubShader* s = runtime->GetSubShaders()[size_t(sub)];
    for (int p = 0; p < s->GetPassCount(); ++p)
        if ((s->GetPass(p)->GetLightModeWord() >> 16) == kPassPrePassBase)
            return sub;
    return -1;
}

// Does no checking of its own: the shader must have a runtime shader and sub must be a
// non-negative result of DeferredSubShader for the same record.
const Velquin::SubShader* SubShaderOf(const RenderObjectData& record, int sub)
{
    return GetRuntimeShaderOf(record.shader)->GetSubShaders()[size_t(sub)];
}

// The deferred base-pass order: sorting layer, sorting order, queue, lightmap, static batch (descending),
// material id, distance (nearest first), distance sorting order (descending).
struct BaseOrder
{
    // Held by reference, because the sort moves indices and not records. The array must not be
    // resized while the sort runs.
    const GrowableArray<RenderObjectData>& objects;
    bool operator()(int32_t ia, int32_t ib) const
    {
        const RenderObjectData& a = objects[size_t(ia)];
        const RenderObjectData& b = objects[size_t(ib)];
        // The keys are tried in turn, and a later one counts only when the earlier ones are equal.
        // Layer, order and queue come first because they are explicit draw order; lightmap, static
        // batch and material follow so that objects sharing state end up side by side and can form
        // runs.
        int c = Compare(SortingLayer(a.layeringData), SortingLayer(b.layeringData));
        if (c == 0)
            c = Compare(SortingOrder(a.layeringData), SortingOrder(b.layeringData));
        if (c == 0)
            c = Compare(a.queueIndex, b.queueIndex);
        if (c == 0)
            c = Compare(a.lightmapIndex, b.lightmapIndex);
        // The minus sign turns the comparison round. Batch index 0 stands for "not batched" in the
        // run test, so batched objects come before it.
        if (c == 0)
            c = -Compare(a.staticBatchIndex, b.staticBatchIndex);
        if (c == 0)
            c = CompareInstanceIDs(a.material, b.material);
        if (c == 0)
            c = -Compare(a.sortDistance, b.sortDistance);
        if (c == 0)
            c = -Compare(a.distanceSortingOrder, b.distanceSortingOrder);
        // Strictly less, as std::sort demands: two records with equal keys must give false both
        // ways. Their relative order is then unspecified, since std::sort is not stable.
        return c < 0;
    }
};

// What the previous object set up: a statically batched object of the same state continues the run.
struct RunState
{
    // The defaults are values that a real object does not have, so the first object of a loop
    // cannot match: pass indices count from 0, and the pointers start out null.
    int transformType = -1;
    const Material* material = nullptr;
    const Shader* shader = nullptr;
    int subShader = -1;
    uint32_t customHash = 0;
    float invScale = -1.0f;
    float lodFade = -1.0f;
    // Filled by the final pass only. The base pass leaves both lightmap fields at their defaults
    // and calls ContinuesRun with lightmaps false.
    int lightmapIndex = -1;
    Vector4f lightmapST{-1, -1, -1, -1};
    // The pass and stencil reference that were set last. ContinuesRun does not look at them; the
    // pass loops compare them on their own, because one object can have several matching passes.
    int pass = -1;
    int ref = -1;
};

// Compares whatever would need a new device or material state between two objects. The custom
// properties are compared by their hash, and the two scale values with a tolerance, because they
// are floats.
bool ContinuesRun(const RunState& a, const RunState& b, bool staticBatched, float fadeTolerance, bool lightmaps)
{
    if (!staticBatched)
        return false;
    bool same = a.transformType == b.transformType && a.material == b.material && a.shader == b.shader &&
                a.subShader == b.subShader && a.customHash == b.customHash &&
                std::fabs(a.invScale - b.invScale) <= 1e-6f && std::fabs(a.lodFade - b.lodFade) <= fadeTolerance;
    // The tiling is compared exactly: it is handed to SetupObjectLightmaps as a constant, so
    // objects with a different value cannot share the setup.
    if (lightmaps)
        same = same && a.lightmapIndex == b.lightmapIndex && a.lightmapST.x == b.lightmapST.x &&
               a.lightmapST.y == b.lightmapST.y && a.lightmapST.z == b.lightmapST.z && a.lightmapST.w == b.lightmapST.w;
    return same;
}

// Before an object's draws: its run goes on when it continues the previous object's statically batched
// state, else the batch so far is drawn and a new run starts; then its scale, LOD fade and custom
// properties are set.
void BeginObjectDraws(GfxDevice& device, BatchRenderer& batcher, const RunState& previous, const RunState& current,
                      const RenderObjectData& record, BaseRenderer& renderer, int sub, float fadeTolerance,
                      bool lightmaps, int& runLength)
{
    // The count is 0 for the first object of a run, 1 for the second and 2 for the third, as long
    // as the pass loop does not reset it on a change of pass.
    if (ContinuesRun(previous, current, record.staticBatchIndex != 0, fadeTolerance, lightmaps))
        ++runLength;
    else
    {
        // Must come before the scale, fade and custom properties are set: the batcher may still
        // hold draws that belong to the previous object's values.
        batcher.Flush();
        runLength = 0;
    }
    SetObjectScaleAndLODFade(device, current.lodFade, current.invScale);
    if (const Velquin::RuntimeShader* runtime = GetRuntimeShaderOf(record.shader))
        renderer.ApplyCustomProperties(*record.material, *runtime, sub);
}

// The volumes of point and spot lights. A pointer stays null when the built-in resource is
// missing, and DrawLightGeometry then goes on to its screen quad.
struct LightMeshes
{
    Mesh* icosphere = nullptr;
    Mesh* icosahedron = nullptr;
    Mesh* pyramid = nullptr;
};

Mesh* BuiltinMesh(const char* name)
{
    Object* object = GetBuiltinResourceRegistry().GetResource(Mesh::kClassID, name);
    // The class is checked before the cast, so a resource of the same name but another type gives
    // null and not a wrong pointer.
    return object != nullptr && object->IsDerivedFrom(Mesh::kClassID) ? static_cast<Mesh*>(object) : nullptr;
}

// Both faces get the same operations, so the result does not depend on which way a triangle faces.
// The reference value is not part of the state; it is given to SetStencilState together with it.
const DeviceStencilState* MakeStencil(int func, int pass, int fail, int zfail, uint8_t read, uint8_t write)
{
    GfxStencilState s;
    s.stencilEnable = 1;
    s.readMask = read;
    s.writeMask = write;
    s.front.func = s.back.func = func;
    s.front.passOp = s.back.passOp = pass;
    s.front.failOp = s.back.failOp = fail;
    s.front.zFailOp = s.back.zFailOp = zfail;
    return GetGfxDevice().CreateStencilState(s);
}
} // namespace prepassloop

using namespace prepassloop;

// Hands the four low stencil bits to the first four layers in the mask, lowest layer first,
// counting down from bit 3. With mask 0x120 (layers 5 and 8), layer 5 gets bit 3, layer 8 gets bit
// 2 and the count is 2.
LightingLayers BuildLightingLayers(uint32_t mask)
{
    LightingLayers layers;
    layers.layerMask = mask;
    for (int& bit : layers.layerToStencilBit)
        bit = -1;
    int next = 3;
    for (int layer = 0; layer < 32; ++layer)
    {
        if ((mask & (1u << layer)) == 0)
            continue;
        ++layers.count;
        // After the fourth layer next is -1. Further layers are still counted but keep -1, for
        // which StencilBitOf returns 0.
        if (next >= 0)
            layers.layerToStencilBit[layer] = next--;
    }
    return layers;
}

namespace prepassloop
{
// What the passes of one frame share. It holds references to the caller's loop, object array and
// layer table, so it must not outlive DoPrePassRenderLoop, and the object array must keep its size
// because order holds indices into it.
struct PrePassState
{
    RenderLoop& loop;
    GrowableArray<RenderObjectData>& objects;
    // Indices into objects, sorted once by BaseOrder. The base pass, the depth redraw and the
    // final pass walk the same list.
    GrowableArray<int32_t> order;
    const LightingLayers& layers;
    RenderTexture* target = nullptr;
    // Decided by RenderBasePass and read again by RenderFinalPass, so the base pass has to run
    // first.
    bool probeLit = false;
};

// Turns a layer into its stencil mask: layer 5 on bit 3 gives 8. A layer outside 0 to 31, or one
// without a bit, gives 0 and so adds nothing to a stencil value.
int StencilBitOf(const LightingLayers& layers, int layer)
{
    return layer >= 0 && layer < 32 && layers.layerToStencilBit[layer] >= 0 ? 1 << layers.layerToStencilBit[layer] : 0;
}

bool InShadowRange(const RenderLoop& loop, const RenderObjectData& record)
{
    const CullResults& results = *loop.cullResults;
    // Without shadow data the range is 0, so only objects reaching to or behind the camera's plane
    // count as in range. The loop must carry cull results here.
    const float range = results.hasShadowCullData ? results.shadowCullData.shadowRange : 0.0f;
    if (record.viewDepth <= range)
        return true;
    const AABB& bounds = record.visibleNode->transform.worldAABB;
    const Vector3f e = bounds.GetExtent();
    // The third row of the view matrix is the view axis, so the absolute dot product with the
    // box's extent is how far the box reaches along the view direction. An object at depth 55 that
    // reaches 6 toward the camera begins at 49 and is still inside a range of 50.
    const float extent = std::fabs(loop.worldToCamera.Get(2, 0)) * e.x + std::fabs(loop.worldToCamera.Get(2, 1)) * e.y +
                         std::fabs(loop.worldToCamera.Get(2, 2)) * e.z;
    return record.viewDepth - extent <= range;
}

// Mode 1 is the one RenderLighting calls dual; probes are not used there, so those objects count
// as not baked unless they have a lightmap.
bool SceneHasProbes()
{
    const LightmapSettings* settings = GetLightmapSettings();
    if (settings == nullptr || settings->GetLightmapsMode() == 1)
        return false;
    const LightProbes* probes = settings->GetLightProbes();
    return probes != nullptr && probes->GetTetrahedraCount() > 0;
}

bool IsProbeLit(const PrePassState& state, const BaseRenderer& renderer)
{
    // The order of the tests matters: an intermediate renderer has to be turned away before the
    // cast to Renderer, since it is treated here as not being one.
    return state.probeLit && renderer.GetRendererType() != kRendererIntermediate &&
           static_cast<const Renderer&>(renderer).GetUseLightProbes();
}

// Returns the normals buffer, which is already on the loop's temporary list. On the way it copies
// records without a deferred subshader to leftovers, in sorted order, grows receivers by the boxes
// of shadow receivers in range, and decides state.probeLit.
RenderTexture* RenderBasePass(PrePassState& state, GrowableArray<RenderObjectData>& leftovers, MinMaxAABB& receivers)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *state.loop.camera;
    device.SetWorldMatrixType(0, false);
    // Replaces the stencil value wherever the depth test passes, so a pixel ends up with the value
    // of its front surface. The write mask 0xEF leaves out 0x10, the bit reserved for the light
    // volumes.
    const DeviceStencilState* stencil =
        MakeStencil(kFuncAlways, kStencilOpReplace, kStencilOpKeep, kStencilOpKeep, 0xFF, 0xEF);

    RenderTexture* normals = GetRenderBufferManager().GetTempBuffer(-1, -1, 0, kColorFormatARGB32, 0, kReadWriteLinear, 1);
    normals->SetFilterMode(0);
    RenderTexture::EnsureCreated(normals);
    RenderSurfaceHandle color = normals->GetColorSurface();
    RenderTexture* owner = normals;
    // With this clear flag the depth already in the target has to survive, so only the colour is
    // cleared below.
    const bool keepDepth = camera.GetClearFlags() == 4;
    // The normals are drawn with the camera target's own depth surface. That is what lets the
    // lighting test its volumes and stencil marks against the base pass without a copy.
    RenderTexture::SetActiveSurfaces(1, &color, state.target->GetDepthSurface(), &owner, 0, -1, keepDepth ? 4 : 12);
    state.loop.AddTempBuffer(normals);
    ClearWithFallback(keepDepth ? kGfxClearColor : kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    device.SetViewMatrix(state.loop.worldToCamera.GetPtr());
    // Must be known before the loop, because IsProbeLit reads it for the stencil value of the
    // objects.
    state.probeLit = SceneHasProbes();

    BatchRenderer batcher;
    RunState previous;
    int runLength = 0;
    for (int32_t index : state.order)
    {
        const RenderObjectData& record = state.objects[size_t(index)];
        const VisibleNode& node = *record.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const int sub = DeferredSubShader(record);
        const bool inRange = InShadowRange(state.loop, record);
        // Receivers are gathered for leftovers too: the forward objects also receive the shadows,
        // so the shadow maps must cover them.
        const bool receiver = inRange && renderer.GetReceiveShadows();
        if (sub < 0)
        {
            if (receiver)
                receivers.Encapsulate(MinMaxAABB(node.transform.worldAABB));
            leftovers.push_back(record);
            continue;
        }
        RunState current;
        current.transformType = int(node.transform.transformType);
        current.material = record.material;
        current.shader = record.shader;
        current.subShader = sub;
        current.customHash = renderer.GetCustomPropertiesHash();
        current.invScale = node.transform.invScale;
        // No LOD fade is passed on by this loop, so the fade tolerance given below compares equal
        // values.
        current.lodFade = 0.0f;
        BeginObjectDraws(device, batcher, previous, current, record, renderer, sub, 0.0625f, false, runLength);

        // Starts as "not baked" (0xC0) and drops to 0x80 when the object has a lightmap or is lit
        // by probes, since both already hold baked light. RenderLight picks its pixels by these
        // values: a light with baking draws 0xC0 pixels first and 0x80 pixels in a second pass.
        int value = kStencilDeferred | kStencilNotBaked;
        if (record.lightmapIndex < 254)
            value = kStencilDeferred;
        else if (IsProbeLit(state, renderer))
            value = kStencilDeferred;
        // Distance is decided per object, not per pixel: an object that straddles the range counts
        // as inside as a whole.
        if (!inRange)
            value |= kStencilOutOfRange;
        const Velquin::SubShader* subShader = SubShaderOf(record, sub);
        for (int p = 0; p < subShader->GetPassCount(); ++p)
        {
            if ((subShader->GetPass(p)->GetLightModeWord() >> 16) != kPassPrePassBase)
                continue;
            // The object's layer goes into the low bits, so that a light whose culling mask leaves
            // the layer out can reject the pixel by stencil alone.
            const int ref = value | StencilBitOf(state.layers, renderer.GetLayer());
            const VertexChannelBindings* channels = nullptr;
            // The reference belongs to the comparison as well as the pass, because it is device
            // state: two objects with the same material but different layers need different
            // stencil values.
            const bool samePass = p == previous.pass && ref == previous.ref;
            if (samePass && runLength >= 2)
                channels = nullptr; // the pass stays set
            else
            {
                if (!samePass)
                {
                    // Pending draws must go out under the old pass and reference before either is
                    // changed.
                    batcher.Flush();
                    runLength = 0;
                }
                device.SetStencilState(stencil, ref);
                channels = record.material->SetPassWithShader(p, record.shader, sub);
            }
            current.pass = p;
            current.ref = ref;
            if (receiver)
                receivers.Encapsulate(MinMaxAABB(node.transform.worldAABB));
            if (channels != nullptr)
                batcher.Add(node.renderer, record.subsetIndex, channels, node.transform.worldMatrix,
                            node.transform.transformType);
        }
        previous = current;
    }
    // Draws still held back have to reach the normals buffer before the caller changes the render
    // target.
    batcher.Flush();
    return normals;
}

// Carries what stays the same from light to light, and the light buffer, which stays null until
// the first light needs it. It lives for one call of RenderLighting.
struct LightingContext
{
    PrePassState& state;
    RenderTexture* depth = nullptr;
    RenderTexture* normals = nullptr;
    RenderTexture* lightBuffer = nullptr;
    Material* material = nullptr;
    LightMeshes meshes{};
    Vector4f fade{};
    MinMaxAABB receivers{}; // the main light's shadow receivers, grown a little
    int lightmapsMode = 0;
    bool hdr = false;
    const DeviceStencilState* noStencil = nullptr;
};

// RenderLight calls this twice for a volume-tested light, once to mark the stencil and once to
// light, so both draws must produce the same geometry. The position is used for point lights and
// the matrix for spot lights; the quad needs neither.
void DrawLightGeometry(LightingContext& context, const VisibleLight& visible, const Vector3f& position,
                       const Matrix4x4f& lightMatrix, bool asQuad)
{
    const Light& light = *visible.light;
    Camera& camera = *context.state.loop.camera;
    GfxDevice& device = GetGfxDevice();
    Mesh* mesh = nullptr;
    Matrix4x4f world;
    if (!asQuad && visible.lightType == kLightTypePoint)
    {
        // The rectangle is in viewport units, so 0.25 is a quarter of the screen height. Above
        // that the rounder mesh is used, where the coarse one would cover noticeably more pixels
        // than the sphere.
        mesh = visible.screenRect.height > 0.25f ? context.meshes.icosphere : context.meshes.icosahedron;
        const float r = light.GetRange();
        world.SetIdentity();
        world.Get(0, 0) = world.Get(1, 1) = world.Get(2, 2) = r;
        world.Get(0, 3) = position.x;
        world.Get(1, 3) = position.y;
        world.Get(2, 3) = position.z;
    }
    else if (!asQuad && visible.lightType == kLightTypeSpot)
    {
        mesh = context.meshes.pyramid;
        // The range divided by the cotangent of the half angle is the cone's radius at its far
        // end. With range 10 and a half angle of 45 degrees the cotangent is 1 and the side 10; at
        // 30 degrees the cotangent is about 1.732 and the side about 5.77.
        const float side = light.GetRange() / light.GetCotanHalfSpotAngle();
        Matrix4x4f scale;
        scale.SetIdentity();
        scale.Get(0, 0) = scale.Get(1, 1) = side;
        scale.Get(2, 2) = light.GetRange();
        // The scale is multiplied on the right, so it acts first, in light space, and the result
        // is then turned and moved into the world.
        world = lightMatrix;
        world *= scale;
    }
    // Lights without a volume mesh, and those asked for as a quad, go on to the screen rectangle
    // below.
    if (mesh != nullptr)
    {
        VertexChannelBindings channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        DrawMeshWithMatrix(channels, *mesh, world, -1, 1);
        return;
    }
    DeviceMatrices saved(device);
    LoadFullScreenOrthoMatrix(true, device, 0.0f, camera.GetFar());
    const Rectf& r = visible.screenRect;
    // The corners run round the rectangle in order; swapping two of them would make a crossed quad
    // or turn its face away.
    const float corners[4][2] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    device.ImmediateBegin(kPrimitiveQuads);
    for (const auto& c : corners)
    {
        // Each corner carries its camera-space point just beyond the near plane in the normal
        // channel. Interpolated over the quad this gives a view ray per pixel; the factor 1.001
        // keeps the point from lying exactly on the plane.
        const Vector3f n = camera.ViewportToCameraPoint(Vector3f(c[0], c[1], camera.GetNear() * 1.001f));
        device.ImmediateNormal(n.x, n.y, n.z);
        device.ImmediateVertex(c[0], c[1], 0.0f);
    }
    device.ImmediateEnd();
}

// Makes the light buffer the active target with the camera target's depth. The first call also
// creates and clears it, later calls only bind it, so it can be called again whenever something
// else has changed the target.
void EnsureLightBuffer(LightingContext& context)
{
    RenderTexture* target = context.state.target;
    if (context.lightBuffer == nullptr)
    {
        const int format = context.hdr ? GetGfxDevice().GetDefaultHDRRTFormat() : kColorFormatARGB32;
        context.lightBuffer = GetRenderBufferManager().GetTempBuffer(-1, -1, 0, format, 0, kReadWriteLinear, 1);
        context.lightBuffer->SetFilterMode(0);
        RenderTexture::EnsureCreated(context.lightBuffer);
        RenderSurfaceHandle color = context.lightBuffer->GetColorSurface();
        RenderTexture* owner = context.lightBuffer;
        RenderTexture::SetActiveSurfaces(1, &color, target->GetDepthSurface(), &owner, 0, -1, 0);
        // "No light" is 0 in the HDR buffer and 1 in the other, and the small buffer in
        // RenderLighting follows the same rule. The two must stay in step.
        const float c = context.hdr ? 0.0f : 1.0f;
        const float rgba[4] = {c, c, c, c};
        // Colour alone is cleared: the depth and stencil belong to the camera target and hold the
        // marks of the base pass.
        GetGfxDevice().Clear(kGfxClearColor, rgba, 1.0f, 0);
        return;
    }
    RenderSurfaceHandle color = context.lightBuffer->GetColorSurface();
    RenderTexture* owner = context.lightBuffer;
    RenderTexture::SetActiveSurfaces(1, &color, target->GetDepthSurface(), &owner, 0, -1, 0);
}

// Like its vector counterpart, it skips names that are not built-in matrices.
void SetBuiltinMatrixNamed(const char* name, const Matrix4x4f& m)
{
    const int index = BuiltinIndexOf(name, kBuiltinNameMatrix);
    if (index >= 0)
        GetGfxDevice().GetBuiltinParamValues().SetMatrix(index, m.GetPtr());
}

// The camera's transform (position and rotation, z forward): where the collection's rays are given.
Matrix4x4f WorldToCameraTransform(const Camera& camera)
{
    // The camera's matrix looks along negative z, so negating the third column before inverting
    // makes z grow forward. A point 5 units in front of the camera has z = -5 in the view matrix
    // and z = 5 here.
    Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    for (int row = 0; row < 4; ++row)
        cameraToWorld.Get(row, 2) = -cameraToWorld.Get(row, 2);
    Matrix4x4f worldToCamera;
    if (!Matrix4x4f::Invert(cameraToWorld, worldToCamera))
        worldToCamera.SetIdentity();
    return worldToCamera;
}

// A directional light's map collected into a camera-sized texture: per pixel the shadow of the surface the
// depth texture holds (1 where lit). The map goes back to the pool.
RenderTexture* CollectScreenShadows(LightingContext& context, RenderTexture* map)
{
    static int32_t collectID = 0;
    Camera& camera = *context.state.loop.camera;
    GfxDevice& device = GetGfxDevice();
    Material* collect = GetHiddenMaterialForShader(collectID, "Hidden/Internal-PrePassCollectShadows");
    RenderTexture* screen =
        GetRenderBufferManager().GetTempBuffer(-1, -1, 0, kColorFormatARGB32, 0, kReadWriteLinear, 1);
    // Both buffers are handed back on this path, so the caller must not use the map it passed in,
    // whether the collection works or not.
    if (collect == nullptr || screen == nullptr)
    {
        // Without the collection shader the light stays unshadowed.
        GetRenderBufferManager().ReleaseTempBuffer(screen);
        GetRenderBufferManager().ReleaseTempBuffer(map);
        return nullptr;
    }
    screen->SetFilterMode(0);
    RenderTexture::EnsureCreated(screen);
    RenderTexture::SetActive(screen, 0, -1, 0);
    // Red 1 means lit, so a pixel that the collection does not write counts as unshadowed.
    const float clearColor[4] = {1.0f, 0.0f, 1.0f, 0.0f};
    device.Clear(kGfxClearColor, clearColor, 1.0f, 0);
    LoadFullScreenOrthoMatrix(false, device, -1.0f, 100.0f);
    // The texture has to be on the material before its pass is set, since setting the pass is what
    // takes the values over to the device.
    collect->SetTexture(IDs().shadowMapTexture, map);
    collect->SetPassWithShader(0, collect->GetShader(), 0);
    const Matrix4x4f toCamera = WorldToCameraTransform(camera);
    const float far = camera.GetFar();
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    device.ImmediateBegin(kPrimitiveQuads);
    for (const auto& c : corners)
    {
        // The far plane's corner in the z-forward camera space. Its z equals the far distance at
        // all four corners, so the ray can be interpolated linearly over the screen.
        const Vector3f ray = toCamera.MultiplyPoint3(camera.ViewportToWorldPoint(Vector3f(c[0], c[1], far)));
        device.ImmediateTexCoord(0, c[0], c[1], 0.0f);
        device.ImmediateNormal(ray.x, ray.y, ray.z);
        device.ImmediateVertex(c[0], c[1], 0.1f);
    }
    device.ImmediateEnd();
    // Released after the quad is drawn, because the quad reads it.
    GetRenderBufferManager().ReleaseTempBuffer(map);
    return screen;
}

// The light's shadow map (a directional light's collected into screen space, and blurred for soft shadows),
// with the receiver values and keywords set; null leaves the light unshadowed.
RenderTexture* RenderLightShadow(LightingContext& context, const VisibleLight& visible)
{
    // The returned texture belongs to the caller: RenderLight gives it back to the pool or, for
    // the main light, hands it on. On the way the render target and device states change, so the
    // caller sets its own states afterwards.
    const Light& light = *visible.light;
    const RenderLoop& loop = context.state.loop;
    Camera& camera = *loop.camera;
    GfxDevice& device = GetGfxDevice();
    const QualitySettings* quality = GetQualitySettings();
    // A quality value of 0 switches shadows off and 1 limits them to hard ones. Without quality
    // settings the value is 0, so no shadows are drawn.
    const int qualityShadows = quality != nullptr ? quality->GetCurrent().shadows : 0;
    // The camera's shadowed-light entry (set by its light culling).
    const bool hasEntry = loop.cullResults != nullptr && loop.cullResults->hasShadowCullData &&
                          visible.shadowData != nullptr && qualityShadows != 0;
    const MinMaxAABB& receivers = context.receivers;
    // The shadow map is fitted to the receivers, so an empty box or one with an infinite corner
    // gives nothing to fit. This return comes before any target is changed, so the light buffer
    // stays bound.
    if (!hasEntry || !receivers.IsValid() || !std::isfinite(receivers.m_Max.x) ||
        !std::isfinite(receivers.m_Max.y) || !std::isfinite(receivers.m_Max.z))
    {
        SetNoShadowsKeyword();
        return nullptr;
    }
    int shadowType = light.GetShadows().m_Type;
    if (qualityShadows == 1)
        shadowType = std::min(shadowType, int(kShadowsHard));
    const int type = visible.lightType;
    RenderTexture* map = nullptr;
    {
        DeviceMatrices saved(device);
        SetShadowKeywords(type, shadowType, false, true);
        device.SetViewMatrix(loop.worldToCamera.GetPtr());
        device.SetStencilState(context.noStencil, 0);
        // A copy for this light, as the cull results serve the other lights too. The split values
        // are read from the same copy after the map has been drawn.
        ShadowCullData data = loop.cullResults->shadowCullData;
        Matrix4x4f matrices[4];
        map = RenderShadowMap(data, visible, receivers, matrices);
        if (map != nullptr)
        {
            // x is the light that remains in full shadow: a strength of 0.8 gives 0.2. The fade
            // terms stay 0 while collecting; RenderLight writes the vector again with the fade
            // before the lighting passes.
            SetBuiltinVectorNamed("_LightShadowData", Vector4f(1.0f - light.GetShadows().m_Strength, 0.0f, 0.0f, 0.0f));
            if (type == kLightTypeDirectional)
            {
                SetBuiltinMatrixNamed("_World2Shadow", matrices[0]);
                SetCascadedShadowParams(matrices, data.splitDistances, data.splitSpheres);
                // The keywords change around the collection, because the collecting shader samples
                // the light's cascaded map, while the lighting that follows reads the screen-sized
                // result.
                SetShadowKeywords(kLightTypeDirectional, shadowType, false, false);
                // The cascaded map is consumed by the call, so the pointer is replaced by the
                // result, which may be null.
                map = CollectScreenShadows(context, map);
                SetShadowKeywords(kLightTypeDirectional, shadowType, true, true);
                // Only a soft directional shadow is blurred. The far distance goes along because
                // the collected texture carries view depth for the blur.
                if (map != nullptr && shadowType == kShadowsSoft && IsSoftShadowsEnabled())
                    map = BlurScreenShadowMap(map, camera.GetFar(), light.GetShadows().m_Softness,
                                              light.GetShadows().m_SoftnessFade);
            }
            else if (type == kLightTypeSpot)
            {
                // One matrix each for the four samples of a spot shadow, in contrast to the
                // directional case, where the cascades go through SetCascadedShadowParams.
                SetBuiltinMatrixNamed("_World2Shadow", matrices[0]);
                SetBuiltinMatrixNamed("_World2Shadow1", matrices[1]);
                SetBuiltinMatrixNamed("_World2Shadow2", matrices[2]);
                SetBuiltinMatrixNamed("_World2Shadow3", matrices[3]);
            }
        }
        // Tested a second time and not joined to the block above, because the collection can turn
        // a valid directional map into null.
        if (map != nullptr)
        {
            if (type == kLightTypePoint)
            {
                const Vector3f p = light.GetWorldPosition();
                // w is the reciprocal of the range, so that a distance from the light can be
                // scaled to 0 to 1: with range 10 it is 0.1.
                SetBuiltinVectorNamed("_LightPositionRange", Vector4f(p.x, p.y, p.z, 1.0f / light.GetRange()));
            }
            // Half a texel in each direction. For a map 1024 wide du is about 0.00049, and the
            // four offsets are the corners of one texel around the sample point.
            const float du = 0.5f / float(map->GetWidth()), dv = 0.5f / float(map->GetHeight());
            SetBuiltinVectorNamed("_ShadowOffsets0", Vector4f(-du, -dv, 0.0f, 0.0f));
            SetBuiltinVectorNamed("_ShadowOffsets1", Vector4f(du, -dv, 0.0f, 0.0f));
            SetBuiltinVectorNamed("_ShadowOffsets2", Vector4f(-du, dv, 0.0f, 0.0f));
            SetBuiltinVectorNamed("_ShadowOffsets3", Vector4f(du, dv, 0.0f, 0.0f));
            context.material->SetTexture(IDs().shadowMapTexture, map);
            // Drawing the map changed the render target, so the light buffer has to be bound
            // again; the branch without a map does the same.
            EnsureLightBuffer(context);
        }
        else
        {
            SetNoShadowsKeyword();
            EnsureLightBuffer(context);
        }
    }
    // Done after the block with the shadow's matrices has closed, so the planes are taken from the
    // matrices used for lighting.
    SetDeviceFrustumPlanes(device);
    device.SetWorldMatrixType(0, false);
    return map;
}

Vector3f ForwardAxisOf(const Light& light)
{
    // The third row of world-to-light is the light's forward axis in world space.
    const Matrix4x4f& m = light.GetWorldToLightMatrix();
    return Vector3f(m.Get(2, 0), m.Get(2, 1), m.Get(2, 2));
}

// Returns the light's shadow texture when it is the main light and has one.
RenderTexture* RenderLight(LightingContext& context, const VisibleLight& visible, bool main)
{
    const ShaderIDs& ids = IDs();
    const Light& light = *visible.light;
    GfxDevice& device = GetGfxDevice();
    const int type = visible.lightType;
    // The kind of lightmapping decides which pixels the light reaches: 0 is realtime and draws one
    // pass over all deferred pixels. An area light counts as 2 whatever its settings say, and a
    // light that is not in the lightmaps yet counts as 0.
    const int k = type == kLightTypeArea ? 2 : (light.GetActuallyLightmapped() ? light.GetLightmapping() : 0);
    const bool linear = GetActiveColorSpace() == 1;

    EnsureLightBuffer(context);
    light.SetLightKeyword();
    ColorRGBAf c = light.GetColor();
    // The colour is converted before the intensity is applied; the curve is not linear, so the
    // other order would give a different brightness.
    if (linear)
        c = ColorRGBAf(ToLinear(c.r), ToLinear(c.g), ToLinear(c.b), c.a);
    const float scale = light.GetIntensity() * 2.0f;
    SetGlobalVector(ids.lightColor, c.r * scale, c.g * scale, c.b * scale, c.a * scale);
    const Vector3f p = light.GetWorldPosition();
    const float range = light.GetRange();
    // w is one over the squared range, so a squared distance times w reaches 1 at the range. For
    // range 10 it is 0.01.
    SetGlobalVector(ids.lightPos, p.x, p.y, p.z, 1.0f / (range * range));
    const Vector3f forward = ForwardAxisOf(light);
    SetGlobalVector(ids.lightDir, forward.x, forward.y, forward.z, 0.0f);
    // A volume cut by both the near and the far plane has neither a complete front nor a complete
    // back to draw, so it becomes a screen rectangle. A directional light has no volume at all.
    const bool asQuad = (visible.intersectsNear && visible.intersectsFar) || type == kLightTypeDirectional;
    SetGlobalVector(ids.lightAsQuad, asQuad ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
    // The light's cookie (a spot light without one takes the scene's default spot cookie) and the built-in
    // attenuation lookup, on the lighting material. Set for every light, none included, so that the texture
    // of the light drawn before (a cube map, say) is never left bound for this one.
    Texture* cookie = light.GetCookie();
    if (cookie == nullptr && type == kLightTypeSpot)
        if (const RenderSettings* settings = GetRenderSettings())
            cookie = settings->GetDefaultSpotCookie();
    context.material->SetTexture(ids.lightTexture0, cookie);
    static const int32_t attenuationName = InternShaderPropertyName("_LightTextureB0");
    if (Texture2D* attenuation = GetAttenuationTexture())
        context.material->SetTexture(attenuationName, attenuation);

    Matrix4x4f lightMatrix = light.GetWorldToLightMatrix();
    // World space to cookie coordinates. The factors act from right to left: into light space,
    // through the spot's projection, scaled by -0.5, then shifted by half of w. After the division
    // by w the cone's -1 to 1 becomes 0 to 1. The zero at (2, 2) drops the depth.
    if (type == kLightTypeSpot)
    {
        Matrix4x4f offset, flip, projection;
        offset.SetIdentity();
        offset.Get(0, 3) = offset.Get(1, 3) = 0.5f;
        offset.Get(2, 2) = 0.0f;
        flip.SetIdentity();
        flip.Get(0, 0) = flip.Get(1, 1) = -0.5f;
        projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), 0.0f, range);
        lightMatrix = offset;
        lightMatrix *= flip;
        lightMatrix *= projection;
        lightMatrix *= light.GetWorldToLightMatrix();
    }
    else if (type == kLightTypeDirectional)
    {
        // The cookie's tiling: light-space x and y over the cookie size, centred on the texture.
        Matrix4x4f offset, scale;
        offset.SetIdentity();
        offset.Get(0, 3) = offset.Get(1, 3) = 0.5f;
        scale.SetIdentity();
        const float size = light.GetCookieSize();
        // With a size of 10, light-space x from -5 to 5 maps to 0 to 1. A size of 0 gives a scale
        // of 0, so every point reads the texture's centre.
        scale.Get(0, 0) = scale.Get(1, 1) = size != 0.0f ? 1.0f / size : 0.0f;
        scale.Get(2, 2) = 0.0f;
        lightMatrix = offset;
        lightMatrix *= scale;
        lightMatrix *= light.GetWorldToLightMatrix();
    }
    // Looked up once and kept for later lights.
    static const int lightMatrixIndex = BuiltinIndexOf("_LightMatrix0", kBuiltinNameMatrix);
    if (lightMatrixIndex >= 0 && type != kLightTypeArea)
        device.GetBuiltinParamValues().SetMatrix(lightMatrixIndex, lightMatrix.GetPtr());

    // Has to come before the stencil marking and the light passes: it draws with its own targets
    // and stencil state, which would undo theirs.
    RenderTexture* shadowMap = RenderLightShadow(context, visible);

    // The passes by lightmapping kind: realtime pixels (0x80), then for baked lights the lightmapped ones.
    int passValues[2] = {kStencilDeferred, 0};
    int passCount = 1;
    // For a light with baking the first pass takes pixels without baked light and the second those
    // with it. Kind 1 outside lightmaps mode 1 stops after the first, so its light is not added to
    // pixels that already hold it.
    if (k != 0)
    {
        passValues[0] = kStencilDeferred | kStencilNotBaked;
        passValues[1] = kStencilDeferred;
        passCount = k == 1 && context.lightmapsMode != 1 ? 1 : 2;
    }
    // Collects the bits of the layers this light must not reach. They are added to the read mask
    // while the reference keeps them 0, so a pixel with such a bit fails. With bit 3 excluded,
    // mask 0x88 and reference 0x80 accept 0x80 and reject 0x88.
    int excluded = 0;
    for (int layer = 0; layer < 32; ++layer)
        if ((light.GetCullingMask() & (1u << layer)) == 0)
            excluded |= StencilBitOf(context.state.layers, layer);

    const Matrix4x4f lightToWorld = [&]
    {
        Matrix4x4f inverse;
        if (!Matrix4x4f::Invert(light.GetWorldToLightMatrix(), inverse))
            inverse.SetIdentity();
        return inverse;
    }();
    // Counting faces needs the whole volume, so a light cut by the near or far plane is left out.
    // So is a light with two passes, because the first pass already zeroes the mark that the
    // second would need.
    const bool volumeTest = (type == kLightTypeSpot || type == kLightTypePoint) && k == 0 && !visible.intersectsNear &&
                            !visible.intersectsFar;
    if (volumeTest)
    {
        // Marks bit 4 where the light's volume holds the pixel's surface: the depth test fails for an odd
        // number of faces in front of it.
        if (Material* plain = Material::GetDefaultMaterial())
            plain->SetPassWithShader(0, plain->GetShader(), 0);
        // The states are set after the material's pass, which brings states of its own. With the
        // colour mask and depth write at 0, the draw leaves its trace in the stencil alone.
        GfxBlendState blend;
        blend.renderTargetWriteMask = 0;
        device.SetBlendState(device.CreateBlendState(blend), 0.0f);
        GfxRasterState raster;
        // Both faces must be drawn for the count. A surface inside fails the back face only, and
        // 0x80 becomes 0x90. A surface in front of the light fails both faces and goes back to
        // 0x80. One behind the light fails neither and keeps 0x80.
        raster.cullMode = kCullOff;
        device.SetRasterState(device.CreateRasterState(raster));
        GfxDepthState depth;
        depth.depthWrite = 0;
        depth.depthFunc = kFuncLEqual;
        device.SetDepthState(device.CreateDepthState(depth));
        const DeviceStencilState* mark = MakeStencil(excluded != 0 ? kFuncNotEqual : kFuncAlways, kStencilOpKeep,
                                                     kStencilOpKeep, kStencilOpInvert, 0xFF, kStencilVolume);
        device.SetStencilState(mark, excluded | 0xC0);
        DrawLightGeometry(context, visible, p, lightToWorld, false);
    }

    const Vector4f& fade = context.fade;
    for (int i = 0; i < passCount; ++i)
    {
        // True for the pass over realtime pixels, false for the second pass over lightmapped ones.
        const bool first = i == 0 || k == 0;
        // The two vectors trade the fade terms between the passes: on realtime pixels the z and w
        // of the fade go to the shadow, on lightmapped pixels they go to the lightmap fade.
        SetBuiltinVectorNamed("vorna_LightmapFade",
                              first ? Vector4f(fade.x, fade.y, 0.0f, 0.0f) : Vector4f(fade.x, fade.y, fade.z, fade.w));
        SetBuiltinVectorNamed("_LightShadowData",
                              Vector4f(1.0f - light.GetShadows().m_Strength, fade.y, first ? fade.z : 0.0f,
                                       first ? fade.w : 0.0f));
        // The cookie is read at its full-size level (a mip bias of -8) where the screen derivatives jump.
        if (Velquin::PropertySheet* sheet = context.material->GetPropertySheet())
            if (Velquin::TexEnv* env = sheet->GetTexEnv(ids.lightTexture0))
                env->SetMipBias(-8.0f);
        // The second pass of the lighting material writes HDR light. A material with a single pass
        // falls back to pass 0.
        const int pass = context.hdr && context.material->GetPassCount() > 1 ? 1 : 0;
        context.material->SetPassWithShader(pass, context.material->GetShader(), 0);
        // Realtime lights look at 0x80 and take every deferred pixel. In the first pass of a baked
        // light 0xC0 asks for "not baked" as well. In the second, 0xE0 against reference 0x80 asks
        // for baked pixels that are also inside the shadow range.
        int readMask = excluded | (first ? (k != 0 ? 0xC0 : 0x80) : (k != 0 ? 0xE0 : 0xA0));
        int ref = passValues[i];
        int writeMask = 0xFF;
        int onPass = kStencilOpKeep;
        // The mark joins the test and is erased in the same draw. A marked pixel 0x90 equals mask
        // 0x90 and reference 0x90, is lit, and returns to 0x80. The fail operations zero the bit
        // as well, so the next light starts without old marks.
        if (volumeTest)
        {
            readMask |= kStencilVolume;
            ref |= kStencilVolume;
            writeMask = kStencilVolume;
            onPass = kStencilOpZero;
        }
        const DeviceStencilState* test =
            MakeStencil(kFuncEqual, onPass, volumeTest ? kStencilOpZero : kStencilOpKeep,
                        volumeTest ? kStencilOpZero : kStencilOpKeep, uint8_t(readMask), uint8_t(writeMask));
        device.SetStencilState(test, ref);
        // When the near plane cuts the volume, its front faces may be missing, so the back faces
        // are drawn, wherever they lie behind the surface. Otherwise the front faces are drawn
        // where they lie in front of it.
        const bool crossesNear = (type == kLightTypeSpot || type == kLightTypePoint) && visible.intersectsNear &&
                                 !visible.intersectsFar;
        GfxRasterState raster;
        raster.cullMode = crossesNear ? kCullFront : kCullBack;
        device.SetRasterState(device.CreateRasterState(raster));
        GfxDepthState depth;
        depth.depthWrite = 0;
        depth.depthFunc = crossesNear ? kFuncGreater : kFuncLEqual;
        device.SetDepthState(device.CreateDepthState(depth));
        DrawLightGeometry(context, visible, p, lightToWorld, asQuad);
    }
    // Keywords are global, so they are reset here; otherwise a following light without shadows
    // would be drawn with this light's variant.
    SetNoShadowsKeyword();
    // Given back at once, so that the next light's map can use the same buffer. The main light's
    // texture stays alive for the caller.
    if (shadowMap != nullptr && !main)
    {
        GetRenderBufferManager().ReleaseTempBuffer(shadowMap);
        shadowMap = nullptr;
    }
    return shadowMap;
}

// Draws the lights of the pre-pass into one buffer, the main light last, and returns that buffer
// through lightBuffer. The buffer is not yet on the loop's temporary list; the caller puts it
// there.
void RenderLighting(PrePassState& state, const VisibleLights& lights, RenderTexture* depth, RenderTexture* normals,
                    RenderTexture*& lightBuffer, const Vector4f& fade, const MinMaxAABB& receivers,
                    RenderTexture*& mainShadow)
{
    static int32_t materialID = 0;
    LightingContext context{state};
    context.material = GetHiddenMaterialForShader(materialID, "Hidden/Internal-PrePassLighting");
    context.meshes.icosphere = BuiltinMesh("icosphere.fbx");
    context.meshes.icosahedron = BuiltinMesh("icosahedron.fbx");
    context.meshes.pyramid = BuiltinMesh("pyramid.fbx");
    context.depth = depth;
    context.normals = normals;
    context.fade = fade;
    context.receivers = receivers;
    const Vector3f grow(0.01f, 0.01f, 0.01f);
    // Gives a flat box some thickness: a ground plane with y from 0 to 0 becomes -0.01 to 0.01, so
    // a shadow fitted to it has a volume to work with. An empty box is left alone, so that it
    // still tests as invalid later.
    if (context.receivers.IsValid())
    {
        context.receivers.m_Min = context.receivers.m_Min - grow;
        context.receivers.m_Max = context.receivers.m_Max + grow;
    }
    const LightmapSettings* lightmaps = GetLightmapSettings();
    context.lightmapsMode = lightmaps != nullptr ? lightmaps->GetLightmapsMode() : 0;
    context.hdr = state.loop.camera->GetUsingHDR();
    const ShaderIDs& ids = IDs();
    GfxDevice& device = GetGfxDevice();
    // Without the lighting material lightBuffer keeps the null the caller gave it, and the final
    // pass then sets no light buffer.
    if (context.material == nullptr)
        return;

    if (gGraphicsCaps.hasNativeDepthTexture)
    {
        depth->SetGlobalProperty(ids.cameraDepth);
        normals->SetGlobalProperty(ids.cameraNormals);
    }
    // Light volumes and quads have to be filled even while the scene is shown as wireframe. The
    // setting is put back before returning.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    device.SetWorldMatrixType(0, false);
    GfxStencilState off;
    // A default state, bound wherever a draw must not be limited by the marks of the base pass.
    context.noStencil = device.CreateStencilState(off);
    {
        DeviceMatrices saved(device);
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetWorldMatrix(identity.GetPtr());
        // The main light, if there is one, is entry 0. Otherwise the value is the largest size_t,
        // which no index in the loop reaches, so no light is skipped.
        const size_t mainIndex = lights.hasMainLight ? 0 : size_t(-1);
        for (size_t i = 0; i < lights.lights.size(); ++i)
            if (lights.lights[i].inLightPrepass && i != mainIndex && lights.lights[i].light != nullptr)
                RenderLight(context, lights.lights[i], false);
        if (mainIndex == 0 && !lights.lights.empty() && lights.lights[0].inLightPrepass)
        {
            if (RenderTexture* shadow = RenderLight(context, lights.lights[0], true))
            {
                // The loop's list takes over the buffer, while mainShadow lets the caller go on
                // using the texture.
                state.loop.AddTempBuffer(shadow);
                mainShadow = shadow;
            }
        }
        SetNoShadowsKeyword();
        const bool dual = context.lightmapsMode == 1;
        // The value the final pass sees. It replaces what the last light left behind; outside dual
        // lightmaps z and w are both 1.
        SetBuiltinVectorNamed("vorna_LightmapFade",
                              Vector4f(fade.x, fade.y, dual ? fade.z : 1.0f, dual ? fade.w : 1.0f));
        device.SetStencilState(context.noStencil, 0);
        if (context.lightBuffer == nullptr)
        {
            // No light drawn: a small buffer of "no light" stands in.
            RenderTexture* small =
                GetRenderBufferManager().GetTempBuffer(16, 16, 0, kColorFormatARGB32, 0, kReadWriteLinear, 1);
            RenderTexture::EnsureCreated(small);
            RenderTexture::SetActive(small, 0, -1, 0);
            const float c = context.hdr ? 0.0f : 1.0f;
            const float rgba[4] = {c, c, c, c};
            device.Clear(kGfxClearColor, rgba, 1.0f, 0);
            context.lightBuffer = small;
        }
    }
    device.SetWireframe(wireframe);
    lightBuffer = context.lightBuffer;
}

// Draws the deferred objects a second time, now into the camera's target, with the finished light
// buffer. It relies on state.order and state.probeLit from the earlier steps.
void RenderFinalPass(PrePassState& state, RenderTexture* lightBuffer, bool hdr, bool linear)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *state.loop.camera;
    const ShaderIDs& ids = IDs();
    device.SetWorldMatrixType(0, false);
    RenderTexture::SetActive(state.target, 0, -1, 0);
    camera.SetupRender(0);
    RenderTexture* target = state.target;
    // The hardware conversion to sRGB is used only for linear rendering into a non-HDR target that
    // asks for it. It is device state and is switched off again at the end.
    device.SetSRGBWrite(!hdr && linear && (target == nullptr || target->GetSRGBReadWrite()));
    camera.Clear(true);
    if (lightBuffer != nullptr)
        lightBuffer->SetGlobalProperty(ids.lightBuffer);
    // Set or cleared explicitly, because the keyword set is global and may still hold the choice
    // of another camera.
    if (ids.hdrKeyword >= 0)
    {
        if (hdr)
            EnableShaderKeyword(g_ShaderKeywords, ids.hdrKeyword);
        else
            DisableShaderKeyword(g_ShaderKeywords, ids.hdrKeyword);
    }
    const LightmapSetView lightmaps = SceneLightmaps();
    const LightmapSettings* lightmapSettings = GetLightmapSettings();
    const LightProbes* probes = state.probeLit && lightmapSettings != nullptr ? lightmapSettings->GetLightProbes() : nullptr;
    const ColorRGBAf ambient = AmbientColour(linear);

    BatchRenderer batcher;
    RunState previous;
    int runLength = 0;
    for (int32_t index : state.order)
    {
        const RenderObjectData& record = state.objects[size_t(index)];
        const int sub = DeferredSubShader(record);
        if (sub < 0)
            continue;
        const VisibleNode& node = *record.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        RunState current;
        current.transformType = int(node.transform.transformType);
        current.material = record.material;
        current.shader = record.shader;
        current.subShader = sub;
        current.customHash = renderer.GetCustomPropertiesHash();
        current.invScale = node.transform.invScale;
        current.lodFade = 0.0f;
        current.lightmapIndex = int(record.lightmapIndex);
        // Statically batched objects get the identity tiling, so members of one batch with the
        // same lightmap compare equal in ContinuesRun.
        current.lightmapST =
            record.staticBatchIndex != 0 ? Vector4f(1.0f, 1.0f, 0.0f, 0.0f) : renderer.GetLightmapTilingOffset();
        BeginObjectDraws(device, batcher, previous, current, record, renderer, sub, 1e-6f, true, runLength);
        const Velquin::SubShader* subShader = SubShaderOf(record, sub);
        for (int p = 0; p < subShader->GetPassCount(); ++p)
        {
            if ((subShader->GetPass(p)->GetLightModeWord() >> 16) != kPassPrePassFinal)
                continue;
            const bool samePass = p == previous.pass;
            const VertexChannelBindings* channels = nullptr;
            if (!(samePass && runLength >= 2))
            {
                if (!samePass)
                {
                    // The lightmap, probe and ambient values set below are shared by the batch, so
                    // what is pending must be drawn before they change.
                    batcher.Flush();
                    runLength = 0;
                }
                SetupObjectLightmaps(lightmaps, int(record.lightmapIndex), current.lightmapST, false);
                // Nine coefficients for each of three colours. They stay 0 for an object without
                // probes, so the ambient is its whole contribution. An ambient red of 0.2 adds
                // about 0.709 to sh[0]; times the constant basis function, about 0.2821, that is
                // 0.2 again.
                float sh[27] = {};
                if (probes != nullptr && IsProbeLit(state, renderer))
                {
                    auto& sceneRenderer = static_cast<Renderer&>(renderer);
                    // The cell found last time is the starting point of the search, and the result
                    // is stored on the renderer for the next one.
                    int32_t cell = sceneRenderer.GetLastLightProbeCell();
                    int32_t tetrahedron = cell;
                    LightProbeSample sample;
                    probes->GetInterpolatedLightProbe(
                        sceneRenderer.GetLightProbeSamplePosition(node.transform.worldAABB.GetCenter()), &cell,
                        tetrahedron, sample);
                    sceneRenderer.SetLastLightProbeCell(cell);
                    std::copy(sample.sh, sample.sh + 27, sh);
                }
                // Coefficient 0 of each channel carries the ambient (sqrt(4 pi) x its colour).
                sh[0] += ambient.r * 3.5449078f;
                sh[1] += ambient.g * 3.5449078f;
                sh[2] += ambient.b * 3.5449078f;
                // Must precede SetPassWithShader, like the lightmap setup, so that the pass is set
                // with this object's lighting values.
                SetSHShaderConstants(sh, device.GetBuiltinParamValues());
                channels = record.material->SetPassWithShader(p, record.shader, sub);
            }
            current.pass = p;
            if (channels != nullptr)
                batcher.Add(node.renderer, record.subsetIndex, channels, node.transform.worldMatrix,
                            node.transform.transformType);
        }
        previous = current;
    }
    // Before the sRGB write is switched off: draws still pending need it.
    batcher.Flush();
    device.SetSRGBWrite(false);
}

// The depth of the objects the base pass left over, drawn into the depth texture through the camera's depth
// shader: when the camera asks for a depth texture, or the main light is a shadowed directional light (then
// only the shadow receivers that have a forward subshader). The depth textures of the OpenGL ES devices hold
// their depth in their own depth surface, so they are drawn into alone; otherwise the depth texture's colour
// with the target's depth.
void RenderLeftoverDepth(PrePassState& state, const VisibleLights& lights, const GrowableArray<RenderObjectData>& leftovers,
                         RenderTexture* depthTexture, bool depthSharesNormals)
{
    // Nothing to do without leftovers: the deferred objects are already in the depth.
    if (!gGraphicsCaps.hasNativeDepthTexture || leftovers.empty() || depthTexture == nullptr)
        return;
    Camera& camera = *state.loop.camera;
    const bool wantsDepth = (camera.GetDepthTextureMode() & 1) != 0;
    bool shadowedSun = false;
    // A main light shadowed this frame (culling gave it shadow data) collects its shadow in screen space over
    // the depth texture.
    if (lights.hasMainLight && !lights.lights.empty() && lights.lights[0].light != nullptr)
        shadowedSun = lights.lights[0].light->GetType() == kLightTypeDirectional &&
                      lights.lights[0].shadowData != nullptr;
    // Without either reader of the depth texture the extra draws would be wasted.
    if (!wantsDepth && !shadowedSun)
        return;
    Shader* shader = GetCameraDepthTextureShader();
    if (shader == nullptr)
        return;
    // Declared outside the block below because drawn may point to it until the replacement draw is
    // done.
    GrowableArray<RenderObjectData> kept;
    const GrowableArray<RenderObjectData>* drawn = &leftovers;
    if (!wantsDepth)
    {
        // For the sun's shadow alone, an object matters only if it shows the shadow, so those that
        // do not receive or have no forward subshader are dropped.
        for (const RenderObjectData& record : leftovers)
        {
            const Velquin::RuntimeShader* runtime = GetRuntimeShaderOf(record.shader);
            if (record.visibleNode->renderer->GetReceiveShadows() && runtime != nullptr &&
                runtime->GetRenderPathSubShader(kPathIndexForward) >= 0)
                kept.push_back(record);
        }
        if (kept.empty())
            return;
        drawn = &kept;
    }
    if (depthSharesNormals)
        RenderTexture::SetActive(depthTexture, 0, -1, 0);
    else
    {
        RenderSurfaceHandle color = depthTexture->GetColorSurface();
        RenderTexture* owner = depthTexture;
        RenderTexture::SetActiveSurfaces(1, &color, state.target->GetDepthSurface(), &owner, 0, -1, 0);
    }
    // The depth shader stands in for each object's own, and the "RenderType" tag picks the
    // matching subshader.
    RenderSceneShaderReplacement(*drawn, shader, "RenderType");
    GetGfxDevice().SetWorldMatrixType(0, false);
}
} // namespace prepassloop

void DoPrePassRenderLoop(RenderLoop& loop, GrowableArray<RenderObjectData>& objects,
                         GrowableArray<RenderObjectData>& leftovers, RenderTexture*& depthTexture,
                         RenderTexture*& depthNormalsTexture, RenderTexture*& mainShadowTexture,
                         const VisibleLights& lights, bool linear, bool& depthSharesNormals)
{
    // The outputs are reset first, so the early return below leaves null textures and not those of
    // an earlier call.
    depthTexture = depthNormalsTexture = mainShadowTexture = nullptr;
    depthSharesNormals = false;
    leftovers.clear();
    Camera& camera = *loop.camera;
    GfxDevice& device = GetGfxDevice();

    // Uniform over the lights: the layers some light leaves out get stencil bits.
    uint32_t all = ~0u;
    // Keeps the layers that every light reaches; only the others need stencil bits. With masks
    // 0xFFFFFFFF and 0xFFFFFEFF just layer 8 is left over. A light with an empty mask is skipped,
    // as it would mark all 32 layers and use up the four bits.
    for (const Light* light : GetLightManager().GetAllLights())
        if (light != nullptr && light->GetCullingMask() != 0)
            all &= light->GetCullingMask();
    const LightingLayers layers = BuildLightingLayers(~all);
    // The state refers to layers, which is why that is a named local that lives until the end of
    // the function.
    PrePassState state{loop, objects, GrowableArray<int32_t>(), layers};
    state.order.resize_uninitialized(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        state.order[i] = int32_t(i);
    std::sort(state.order.begin(), state.order.end(), BaseOrder{objects});

    // Set before the target is checked, so the forward loop finds the fade and ambient values even
    // when everything is handed over to it.
    Vector4f fade, centre;
    CalculateShadowFade(camera, fade, centre, 1.0f);
    SetBuiltinVectorNamed("vorna_LightmapFade", fade);
    SetBuiltinVectorNamed("vorna_ShadowFadeCenterAndType", centre);
    const ColorRGBAf ambient = AmbientColour(linear);
    SetBuiltinVectorNamed("vorna_Ambient", Vector4f(ambient.r, ambient.g, ambient.b, ambient.a));

    state.target = RenderTexture::EnsureCreated(camera.GetCurrentTargetTexture());
    if (state.target == nullptr)
    {
        // Without a target texture nothing can share its depth: everything goes forward.
        for (const RenderObjectData& record : objects)
            leftovers.push_back(record);
        return;
    }
    // Keeps shader passes from bringing their own stencil state while this loop uses the stencil
    // for its marks. It is switched after the early return, so that path does not leave it off.
    Velquin::g_PassStencilEnabled = false;
    MinMaxAABB receivers;
    RenderTexture* normals = RenderBasePass(state, leftovers, receivers);
    // The default for the later steps. The OpenGL ES branches below replace it with a real depth
    // texture.
    depthTexture = normals;

    const int renderer = device.GetRenderer();
    if (renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES20Alt)
    {
        // The 2.0 devices cannot copy depth: the base passes draw again into a depth texture.
        RenderTexture* depth =
            GetRenderBufferManager().GetTempBuffer(-1, -1, 2, kColorFormatDepth, 0, prepassloop::kReadWriteLinear, 1);
        depth->SetFilterMode(0);
        RenderTexture::EnsureCreated(depth);
        RenderTexture::SetActive(depth, 0, -1, 0);
        loop.AddTempBuffer(depth);
        ClearWithFallback(kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
        device.SetViewMatrix(loop.worldToCamera.GetPtr());
        for (int32_t index : state.order)
        {
            // The same records and passes as in the base pass, drawn one by one without the
            // batcher, so the depth matches the normals.
            const RenderObjectData& record = objects[size_t(index)];
            const int sub = DeferredSubShader(record);
            if (sub < 0)
                continue;
            const VisibleNode& node = *record.visibleNode;
            SetObjectScaleAndLODFade(device, 0.0f, node.transform.invScale);
            if (const Velquin::RuntimeShader* runtime = GetRuntimeShaderOf(record.shader))
                node.renderer->ApplyCustomProperties(*record.material, *runtime, sub);
            const Velquin::SubShader* subShader = SubShaderOf(record, sub);
            for (int p = 0; p < subShader->GetPassCount(); ++p)
            {
                if ((subShader->GetPass(p)->GetLightModeWord() >> 16) != kPassPrePassBase)
                    continue;
                if (const VertexChannelBindings* channels = record.material->SetPassWithShader(p, record.shader, sub))
                {
                    SetGfxWorldMatrixAndType(node.transform.worldMatrix, int(node.transform.transformType));
                    node.renderer->Render(record.subsetIndex, *channels);
                }
            }
        }
        depthTexture = depth;
        // Tells RenderLeftoverDepth and the caller that the texture is to be bound with its own
        // depth surface and not with the target's.
        depthSharesNormals = true;
    }
    else if (renderer == kGfxRendererOpenGLES30)
    {
        // Takes the target's depth format, so that the depth can be resolved into it.
        RenderTexture* depth = GetRenderBufferManager().GetTempBuffer(-1, -1, state.target->GetDepthFormat(),
                                                                      kColorFormatDepth, 2, prepassloop::kReadWriteLinear, 1);
        depth->SetFilterMode(0);
        RenderTexture::EnsureCreated(depth);
        loop.AddTempBuffer(depth);
        // Must follow the base pass, whose depth it copies, and come before the leftovers, which
        // are drawn on top of the copy.
        device.ResolveDepthIntoTexture(RenderSurfaceHandle(), depth->GetDepthSurface());
        depthTexture = depth;
        depthSharesNormals = true;
    }

    // Before the lighting, because collecting the main light's shadow reads this depth: without
    // the leftovers a forward object would get the shadow of the surface behind it.
    RenderLeftoverDepth(state, lights, leftovers, depthTexture, depthSharesNormals);

    RenderTexture* lightBuffer = nullptr;
    RenderLighting(state, lights, depthTexture, normals, lightBuffer, fade, receivers, mainShadowTexture);
    // The marks are no longer needed, so from the final pass on shader passes may use their own
    // stencil state again.
    Velquin::g_PassStencilEnabled = true;
    RenderFinalPass(state, lightBuffer, camera.GetUsingHDR(), linear);
    // Null when the lighting material was missing. Otherwise the loop's list takes over the
    // buffer.
    if (lightBuffer != nullptr)
        loop.AddTempBuffer(lightBuffer);

    // The combined depth-and-normals texture when the camera asks for it and its shader exists.
    static int32_t combineID = 0;
    // Bit 2 of the depth texture mode asks for this texture; bit 1, tested in RenderLeftoverDepth,
    // asks for plain depth.
    Material* combine = (camera.GetDepthTextureMode() & 2) != 0
                            ? GetHiddenMaterialForShader(combineID, "Hidden/Internal-CombineDepthNormals")
                            : nullptr;
    if (combine != nullptr)
    {
        RenderTexture* combined =
            GetRenderBufferManager().GetTempBuffer(-1, -1, 0, kColorFormatARGB32, 0, prepassloop::kReadWriteLinear, 1);
        if (combined != nullptr)
        {
            combined->SetFilterMode(0);
            RenderTexture::EnsureCreated(combined);
            RenderTexture::SetActive(combined, 0, -1, 0);
            const float clear[4] = {0.5f, 0.5f, 1.0f, 1.0f};
            device.Clear(kGfxClearColor, clear, 1.0f, 0);
            Blit(nullptr, combined, combine, 0, 0);
            loop.AddTempBuffer(combined);
            combined->SetGlobalProperty(IDs().cameraDepthNormals);
            depthNormalsTexture = combined;
            // The blit left the combined texture bound, so the camera's target is made active
            // again for whatever is drawn next.
            RenderTexture::SetActive(state.target, 0, -1, 0);
        }
    }
    // The passes above changed the view and world matrix state, so the caller gets the camera's
    // view matrix and the default world matrix type back.
    device.SetViewMatrix(loop.worldToCamera.GetPtr());
    device.SetWorldMatrixType(0, false);
}
