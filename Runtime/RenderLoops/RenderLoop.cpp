// The render loop's dispatch: the object lists of one camera's render, the per-object scale and LOD fade,
// and the order of the lists and loops.
#include "Runtime/RenderLoops/RenderLoop.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
// The subshader of the replacement shader for a material: 0 without a tag; with one, the first subshader
// whose tag has the value the material's shader gives it; -1 drops the material.
int ChooseReplacementSubShader(const Velquin::RuntimeShader* replacement, const Velquin::RuntimeShader* own,
                               int tag, bool hasTag)
{
    // Holds even for a null replacement or one without subshaders, so users of the index must
    // check its range, as DrawReplaceData does.
    if (!hasTag)
        return 0;
    if (own == nullptr || replacement == nullptr)
        return -1;
    const int value = own->GetTag(tag, true);
    // Leaving here keeps -1, the mark for a missing tag, from being compared with the subshaders'
    // values.
    if (value == -1)
        return -1;
    // The order of the subshaders matters: if two carry the same value, the earlier one is used.
    const std::vector<Velquin::SubShader*>& subShaders = replacement->GetSubShaders();
    for (size_t i = 0; i < subShaders.size(); ++i)
        if (subShaders[i]->GetTag(tag) == value)
            return int(i);
    return -1;
}

// When the renderer's transform has a zero scale its inverse scale is not finite: nothing is drawn.
bool HasFiniteInverseScale(const VisibleNode& node) { return std::isfinite(node.transform.invScale); }
} // namespace

// Gives null for a null shader and also while no shader services are registered, so callers have
// to test the result.
const Velquin::RuntimeShader* GetRuntimeShaderOf(Shader* shader)
{
    const ShaderAssetServices* services = FindShaderAssetServices();
    return shader != nullptr && services != nullptr ? services->getRuntimeShader(shader) : nullptr;
}

namespace
{
// The lists' walk reads each visible renderer's first lines (its class's table, lightmap and sorting values)
// and its material slots (a block of their own): thousands of renderers scattered in memory, so their lines
// are asked for this many nodes ahead, and the slots' block half as many ahead, once the renderer is cached.
constexpr size_t kListRendererPrefetchDistance = 16;
constexpr size_t kListRendererPrefetchBytes = 320;

void PrefetchRendererLines(const VisibleNode& node)
{
    const char* renderer = reinterpret_cast<const char*>(node.renderer);
    if (renderer == nullptr)
        return;
    // Steps of 64 bytes up to 320 make five requests, at offsets 0 to 256. A prefetch is a hint
    // and does not fault on a bad address.
    for (size_t offset = 0; offset < kListRendererPrefetchBytes; offset += 64)
        __builtin_prefetch(renderer + offset);
}

// Only for a scene renderer whose type the cull read into the node.
void PrefetchMaterialSlots(const VisibleNode& node)
{
    // The type is checked from the node, without touching the renderer's memory. An intermediate
    // renderer is left out because the cast to Renderer is meant for scene renderers alone.
    if (node.renderer != nullptr && node.rendererType >= 0 && node.rendererType != int8_t(kRendererIntermediate))
        static_cast<const Renderer*>(node.renderer)->PrefetchMaterialSlots();
}
} // namespace

// Makes one record for each material slot of each drawable node and sorts the records into two
// lists by queue. The loop's worldToCamera, cameraPosition and sortOrthographic must be set
// beforehand, since the distances are computed from them.
void BuildRenderObjectLists(RenderLoop& loop, const CullResults& results)
{
    Shader* replacement = nullptr;
    if (results.replacementShader != 0)
    {
        const ShaderAssetServices* services = FindShaderAssetServices();
        if (services != nullptr)
            replacement = services->asShader(PPtrBase::Dereference(results.replacementShader));
    }
    // Can be null although a replacement shader was found. With a tag every material is then
    // dropped; without one the queue falls back to 2000 below.
    const Velquin::RuntimeShader* replacementRuntime = GetRuntimeShaderOf(replacement);
    const int tag = results.hasReplacementTag ? Velquin::GetShaderTagID(results.replacementTag) : -1;
    loop.hasReplacementShader = replacement != nullptr;
    for (GrowableArray<RenderObjectData>& list : loop.objects)
        list.clear();

    const float* view = loop.worldToCamera.GetPtr();
    const GrowableArray<VisibleNode>& nodes = results.visibleNodes;
    const size_t nodeCount = size_t(nodes.size());
    // The last material slot's id and what it named: neighbours mostly share a material, and each look-up
    // through the object table takes its lock.
    int32_t lastMaterialID = 0;
    Material* lastMaterial = nullptr;
    for (size_t n = 0; n < nodeCount; ++n)
    {
        // The bound keeps the look-ahead inside the array; the last 16 nodes ask for nothing new.
        if (n + kListRendererPrefetchDistance < nodeCount)
            PrefetchRendererLines(nodes[n + kListRendererPrefetchDistance]);
        if (n + kListRendererPrefetchDistance / 2 < nodeCount)
            PrefetchMaterialSlots(nodes[n + kListRendererPrefetchDistance / 2]);
        const VisibleNode& node = nodes[n];
        if (!HasFiniteInverseScale(node) || node.renderer == nullptr)
            continue;
        BaseRenderer& renderer = *node.renderer;
        const Vector3f c = node.transform.worldAABB.GetCenter();
        // The third row of world-to-camera: negative in front of the camera.
        const float z = view[2] * c.x + view[6] * c.y + view[10] * c.z + view[14];
        // In both modes a larger value is nearer. With the camera at the origin, objects 5 and 10
        // units straight ahead get -5 and -10 in orthographic sorting, -25 and -100 otherwise.
        const float value = loop.sortOrthographic ? z : -SqrMagnitude(c - loop.cameraPosition);
        // A positive fudge makes the object count as farther away. Outside orthographic sorting it
        // is in squared units: an object at distance 5 with fudge 11 gets -36, as if it were at 6.
        const float sortDistance = value - renderer.GetSortingFudge();
        for (int i = 0; i < renderer.GetMaterialCount(); ++i)
        {
            const PPtr<Material> slot = renderer.GetMaterial(i);
            Material* material;
            // Id 0 never uses the remembered value, so the initial 0 and null cannot be taken for
            // a real look-up. A non-zero id that named nothing is remembered as null too, and
            // falls through to the default material.
            if (slot.GetInstanceID() != 0 && slot.GetInstanceID() == lastMaterialID)
                material = lastMaterial;
            else
            {
                material = slot.Get();
                lastMaterialID = slot.GetInstanceID();
                lastMaterial = material;
            }
            // The default replaces the local pointer only, so lastMaterial keeps what the id
            // really named. If there is no default either, the slot gives no record.
            if (material == nullptr)
                material = Material::GetDefaultMaterial();
            if (material == nullptr)
                continue;
            Shader* shader = material->GetShader();
            const Velquin::RuntimeShader* own = GetRuntimeShaderOf(shader);
            // Stays -1 when there is no replacement shader, and goes into the record that way.
            int subShader = -1;
            if (replacement != nullptr)
            {
                subShader = ChooseReplacementSubShader(replacementRuntime, own, tag, results.hasReplacementTag);
                if (subShader < 0)
                    continue;
            }
            // A custom queue of 0 or more wins, even under a replacement shader. Otherwise the
            // order is the chosen replacement subshader's queue, the replacement shader's queue,
            // then 2000; without a replacement it is the material's own shader's queue, then 2000.
            int queue = material->GetCustomRenderQueue();
            if (queue < 0)
            {
                if (replacement != nullptr)
                {
                    const int subShaderQueue =
                        replacementRuntime != nullptr ? replacementRuntime->GetSubShaderQueue(subShader) : -1;
                    queue = subShaderQueue >= 0 ? subShaderQueue
                                                : (replacementRuntime != nullptr ? replacementRuntime->GetQueue() : 2000);
                }
                else
                {
                    queue = own != nullptr ? own->GetQueue() : 2000;
                }
            }
            RenderObjectData record;
            record.material = material;
            record.queueIndex = int16_t(queue);
            record.subsetIndex = uint16_t(renderer.GetSubsetIndex(i));
            record.subShaderIndex = int16_t(subShader);
            // Kept so that a later step can read the same slot from the renderer again, as the
            // replacement drawing of records does.
            record.materialIndex = uint16_t(i);
            record.lightmapIndex = renderer.GetLightmapIndex();
            record.distanceSortingOrder = renderer.GetDistanceSortingOrder();
            record.staticBatchIndex = renderer.GetStaticBatchIndex();
            record.sortDistance = sortDistance;
            // Positive in front of the camera and free of the fudge: z = -5 gives a depth of 5.
            record.viewDepth = -z;
            // Points into results.visibleNodes, so that array must not be changed or freed while
            // the records are in use.
            record.visibleNode = &node;
            record.shader = replacement != nullptr ? replacement : shader;
            record.layeringData = renderer.GetLayeringData();
            // The queue alone picks the list, whatever the shader does: kLastOpaqueQueue itself
            // still counts as opaque, and one more is transparent.
            loop.objects[queue > kLastOpaqueQueue ? RenderLoop::kTransparent : RenderLoop::kOpaque].push_back(record);
        }
    }
}

namespace
{
// One drawn material of replacement drawing.
struct ShaderReplaceData
{
    // Holds the view z or a record's sortDistance, depending on which overload made the item. Both
    // grow towards the camera, so one comparison serves both.
    float distance = 0.0f;
    int32_t subShaderIndex = 0;
    Material* material = nullptr;
    const VisibleNode* visibleNode = nullptr;
    Shader* shader = nullptr;
    int32_t materialIndex = 0;
    int32_t layeringData = 0;
    int32_t distanceSortingOrder = 0;
};

// Sorting layer, sorting order and subshader ascending; nearest (largest view z) first; distance sorting
// order descending.
bool ReplacementDrawsBefore(const ShaderReplaceData& a, const ShaderReplaceData& b)
{
    // Two signed 16-bit numbers share the value, the layer in the low half and the order in the
    // high half: 0x0002FFFF is layer -1, order 2. Without the casts back to int16_t negative
    // layers would sort last.
    const int16_t layerA = int16_t(a.layeringData & 0xffff), layerB = int16_t(b.layeringData & 0xffff);
    if (layerA != layerB)
        return layerA < layerB;
    const int16_t orderA = int16_t(uint32_t(a.layeringData) >> 16), orderB = int16_t(uint32_t(b.layeringData) >> 16);
    if (orderA != orderB)
        return orderA < orderB;
    if (a.subShaderIndex != b.subShaderIndex)
        return a.subShaderIndex < b.subShaderIndex;
    if (a.distance != b.distance)
        return a.distance > b.distance;
    // The comparison is unsigned, so a negative order ranks above every positive one: -1 counts as
    // 4294967295 and is drawn before 5.
    return uint32_t(a.distanceSortingOrder) > uint32_t(b.distanceSortingOrder);
}

// Adds one material of a renderer with the replacement subshader its shader's tag value picks; a material
// whose shader lacks the tag, or that no replacement subshader matches, is left out.
void AddReplaceData(GrowableArray<ShaderReplaceData>& items, Material* material, Shader& replacement,
                    const Velquin::RuntimeShader* replacementRuntime, int tag, bool hasTag, const VisibleNode& node,
                    int materialIndex, float distance)
{
    if (material == nullptr)
        material = Material::GetDefaultMaterial();
    if (material == nullptr)
        return;
    // Runs after the default material is filled in, so an empty slot is matched by the default
    // material's shader tag.
    const int subShader =
        ChooseReplacementSubShader(replacementRuntime, GetRuntimeShaderOf(material->GetShader()), tag, hasTag);
    if (subShader < 0)
        return;
    ShaderReplaceData item;
    item.distance = distance;
    item.subShaderIndex = subShader;
    item.material = material;
    // The item keeps the node's address, so the nodes must outlive the drawing. The renderer is
    // read below without a test, and both callers skip nodes that have none.
    item.visibleNode = &node;
    item.shader = &replacement;
    item.materialIndex = materialIndex;
    item.layeringData = node.renderer->GetLayeringData();
    item.distanceSortingOrder = node.renderer->GetDistanceSortingOrder();
    items.push_back(item);
}

Matrix4x4f CurrentCameraWorldToCamera()
{
    // With no current camera the identity is used, and world z then takes the place of view z.
    const Camera* camera = GetRenderManager().GetCurrentCamera();
    Matrix4x4f matrix;
    if (camera != nullptr)
        matrix = camera->GetWorldToCameraMatrix();
    else
        matrix.SetIdentity();
    return matrix;
}

// Sorts the items and draws every pass of each one's replacement subshader; no lights, lightmaps, LOD fade
// or batching.
void DrawReplaceData(GrowableArray<ShaderReplaceData>& items, const Matrix4x4f& worldToCamera)
{
    // std::sort is not stable: items equal in all five keys may be drawn in either order.
    std::sort(items.begin(), items.end(), ReplacementDrawsBefore);
    GfxDevice& device = GetGfxDevice();
    // Set once for the whole batch; inside the loop only the world matrix changes from item to
    // item.
    device.SetViewMatrix(worldToCamera.GetPtr());
    for (const ShaderReplaceData& item : items)
    {
        const VisibleNode& node = *item.visibleNode;
        device.SetBuiltinScale(1.0f);
        const Velquin::RuntimeShader* runtime = GetRuntimeShaderOf(item.shader);
        if (runtime == nullptr)
            continue;
        // The renderer's own property values go in before a pass is set up, and for each item,
        // since neighbours in the sorted list can belong to different renderers.
        node.renderer->ApplyCustomProperties(*item.material, *runtime, item.subShaderIndex);
        const std::vector<Velquin::SubShader*>& subShaders = runtime->GetSubShaders();
        // Without a tag the chosen index is 0 even for a shader that has no subshaders; this test
        // catches that case.
        if (item.subShaderIndex < 0 || size_t(item.subShaderIndex) >= subShaders.size())
            continue;
        const int passes = subShaders[size_t(item.subShaderIndex)]->GetPassCount();
        for (int pass = 0; pass < passes; ++pass)
        {
            const VertexChannelBindings* channels =
                item.material->SetPassWithShader(pass, item.shader, item.subShaderIndex);
            if (channels == nullptr)
                continue;
            SetGfxWorldMatrixAndType(node.transform.worldMatrix, int(node.transform.transformType));
            node.renderer->Render(node.renderer->GetSubsetIndex(item.materialIndex), *channels);
        }
    }
}
} // namespace

// Draws straight from the cull's nodes, without the records of BuildRenderObjectLists, and works
// out each node's view z itself. A shader without runtime data draws nothing.
void RenderSceneShaderReplacement(const GrowableArray<VisibleNode>& nodes, Shader* shader, const char* tagName)
{
    const Velquin::RuntimeShader* runtime = GetRuntimeShaderOf(shader);
    if (runtime == nullptr)
        return;
    // A null or empty tag name means no tag, and every material is then drawn with subshader 0.
    const bool hasTag = tagName != nullptr && tagName[0] != '\0';
    const int tag = hasTag ? Velquin::GetShaderTagID(tagName) : -1;
    const Matrix4x4f worldToCamera = CurrentCameraWorldToCamera();
    const float* view = worldToCamera.GetPtr();
    GrowableArray<ShaderReplaceData> items;
    // A starting size only; the array grows when more than a quarter as many items are added.
    items.reserve(nodes.size() / 4);
    for (const VisibleNode& node : nodes)
    {
        if (node.renderer == nullptr)
            continue;
        const Vector3f c = node.transform.worldAABB.GetCenter();
        const float z = view[2] * c.x + view[6] * c.y + view[10] * c.z + view[14];
        for (int i = 0; i < node.renderer->GetMaterialCount(); ++i)
            AddReplaceData(items, node.renderer->GetMaterial(i).Get(), *shader, runtime, tag, hasTag, node, i, z);
    }
    DrawReplaceData(items, worldToCamera);
}

// The same drawing for records that are already built. It takes over their sortDistance, fudge
// included, in place of a fresh view z.
void RenderSceneShaderReplacement(const GrowableArray<RenderObjectData>& objects, Shader* shader, const char* tagName)
{
    const Velquin::RuntimeShader* runtime = GetRuntimeShaderOf(shader);
    if (runtime == nullptr)
        return;
    // As in the other overload, the tag id is left at -1 without a name and is not looked at then.
    const bool hasTag = tagName != nullptr && tagName[0] != '\0';
    const int tag = hasTag ? Velquin::GetShaderTagID(tagName) : -1;
    GrowableArray<ShaderReplaceData> items;
    items.reserve(objects.size() / 4);
    for (const RenderObjectData& record : objects)
    {
        // Must come before AddReplaceData, which uses the node and its renderer unchecked.
        if (record.visibleNode == nullptr || record.visibleNode->renderer == nullptr)
            continue;
        BaseRenderer& renderer = *record.visibleNode->renderer;
        // The material is read again from the renderer.
        AddReplaceData(items, renderer.GetMaterial(record.materialIndex).Get(), *shader, runtime, tag, hasTag,
                       *record.visibleNode, record.materialIndex, record.sortDistance);
    }
    DrawReplaceData(items, CurrentCameraWorldToCamera());
}

void UpdateCameraDepthTextures(Camera& camera, RenderTexture* depthTexture, RenderTexture* depthNormalsTexture,
                               const GrowableArray<RenderObjectData>& objects, bool depthSharesNormals,
                               bool leftovers)
{
    // A null depth texture ends the depth-normals update too. Outside the deferred path
    // DoRenderLoop passes null, so the call does nothing there.
    if (depthTexture == nullptr || objects.empty())
        return;
    RenderTexture* target = camera.GetCurrentTargetTexture();
    // Stays a default handle when the camera has no target texture.
    const RenderSurfaceHandle targetDepth = target != nullptr ? target->GetDepthSurface() : RenderSurfaceHandle();
    const int setupFlags = leftovers ? Camera::kRenderFlagSetRenderTarget
                                     : Camera::kRenderFlagSetRenderTarget | Camera::kRenderFlagSetRenderTargetFinal;
    // A set of bits: 1 asks for the depth texture and 2 for the depth-normals texture, so 3
    // updates both.
    const int mode = camera.GetDepthTextureMode();
    // The leftovers' depth went into the depth texture within the deferred loop already.
    if (gGraphicsCaps.hasNativeDepthTexture && !leftovers && (mode & 1) != 0)
    {
        if (Shader* shader = GetCameraDepthTextureShader())
        {
            if (depthSharesNormals)
                RenderTexture::SetActive(depthTexture, 0, -1, 0);
            else
            {
                // Draws into the depth texture's colour surface but with the depth surface of the
                // camera's target, so the objects share the depth buffer of the picture being
                // rendered.
                RenderSurfaceHandle color = depthTexture->GetColorSurface();
                RenderTexture* owner = depthTexture;
                RenderTexture::SetActiveSurfaces(1, &color, targetDepth, &owner, 0, -1, 0);
            }
            RenderSceneShaderReplacement(objects, shader, "RenderType");
            // The draw above left the depth texture as the active target; the camera's own target
            // has to be set again before anything else is drawn.
            camera.SetupRender(setupFlags);
        }
    }
    if (depthNormalsTexture != nullptr && (mode & 2) != 0)
    {
        // Unlike the depth texture, this one is updated for the leftovers as well, and needs no
        // native depth texture support.
        if (Shader* shader = GetCameraDepthNormalsTextureShader())
        {
            RenderSurfaceHandle color = depthNormalsTexture->GetColorSurface();
            RenderTexture* owner = depthNormalsTexture;
            RenderTexture::SetActiveSurfaces(1, &color, targetDepth, &owner, 0, -1, 0);
            RenderSceneShaderReplacement(objects, shader, "RenderType");
            camera.SetupRender(setupFlags);
        }
    }
}

void RenderLoop::AddTempBuffer(RenderTexture* texture)
{
    // Textures recorded here are given back by ReleaseTempBuffers. There is room for eight; a
    // null, or a texture beyond the eighth, is not recorded.
    if (texture != nullptr && tempBufferCount < 8)
        tempBuffers[tempBufferCount++] = texture;
}

void RenderLoop::ReleaseTempBuffers()
{
    RenderBufferManager* buffers = GetRenderBufferManagerPtr();
    for (int i = 0; i < tempBufferCount; ++i)
        if (buffers != nullptr)
            buffers->ReleaseTempBuffer(tempBuffers[i]);
    // Setting the count to 0 makes a second call harmless and frees the eight places for reuse.
    tempBufferCount = 0;
}

void SetObjectScaleAndLODFade(GfxDevice& device, float fade, float invScale)
{
    device.SetBuiltinScale(invScale);
    float* scale = device.GetBuiltinParamValues().scale;
    scale[0] = 0.0f;
    scale[1] = 0.0f;
    scale[2] = fade;
    scale[3] = invScale;
    // The keyword's index is looked up on the first call and kept. If it is negative the scale
    // values are still written and the keywords stay as they are.
    static const int lodFadeKeyword = GetShaderKeywordIndex("ENABLE_LOD_FADE");
    if (lodFadeKeyword < 0)
        return;
    // The value 0.999f stands for no fade and must be passed exactly. Any other value, 1.0f
    // included, turns the keyword on.
    if (fade != 0.999f)
        EnableShaderKeyword(g_ShaderKeywords, lodFadeKeyword);
    else
        DisableShaderKeyword(g_ShaderKeywords, lodFadeKeyword);
}

// Needs loop.camera set. Control runs from building the lists to the opaque objects, the sky, the
// opaque image filters and last the transparent objects; each step draws over what the earlier
// ones left, so the order decides the picture.
void DoRenderLoop(RenderLoop& loop, int renderingPath, CullResults& results, bool dontRenderRenderables)
{
    Camera& camera = *loop.camera;
    GfxDevice& device = GetGfxDevice();
    // Read before anything is drawn and put back by the destructor, so a wireframe change made by
    // the camera or a loop does not outlast this call.
    const bool wireframe = device.GetWireframe();
    struct WireframeRestore
    {
        GfxDevice& device;
        bool wireframe;
        ~WireframeRestore() { device.SetWireframe(wireframe); }
    } restore{device, wireframe};

    loop.cullResults = &results;
    // These values feed BuildRenderObjectLists and have to be in place before it is called below.
    loop.worldToCamera = camera.GetWorldToCameraMatrix();
    loop.cameraPosition = camera.GetPosition();
    loop.cameraViewport = camera.GetCurrentTargetRect();
    const int sortMode = camera.GetTransparencySortMode();
    // Mode 2 forces sorting by view depth and mode 1 by distance from the camera; any other mode
    // follows the camera's own projection.
    loop.sortOrthographic = sortMode == 2 ? true : sortMode == 1 ? false : camera.GetOrthographic();
    loop.dontRenderRenderables = dontRenderRenderables;
    loop.depthWritesBounded = false;
    loop.nearestWrittenDepth = 1.0f;
    BuildRenderObjectLists(loop, results);

    const bool linear = GetActiveColorSpace() == 1;
    // The vertex-lit path draws both lists through the vertex-lit loop; the others through the forward loop,
    // the deferred path its opaque objects through the deferred loop first.
    const bool vertexLit = renderingPath != 1 && renderingPath != 2;
    loop.renderQueueStart = 0;
    // The end is not part of the range: the transparent objects' range later starts at this same
    // number, so no queue falls into both.
    loop.renderQueueEnd = kLastOpaqueQueue + 1;
    RenderTexture* deferredDepth = nullptr;
    RenderTexture* deferredDepthNormals = nullptr;
    bool deferredDepthSharesNormals = false;
    if (renderingPath == 2)
    {
        GrowableArray<RenderObjectData> leftovers;
        RenderTexture* depth = nullptr;
        RenderTexture* depthNormals = nullptr;
        RenderTexture* mainShadow = nullptr;
        bool depthSharesNormals = false;
        DoPrePassRenderLoop(loop, loop.objects[RenderLoop::kOpaque], leftovers, depth, depthNormals, mainShadow,
                            results.visibleLights, linear, depthSharesNormals);
        // The deferred loop hands back opaque objects in leftovers. They are drawn forward here,
        // before the sky and the transparent objects, and then added to the depth textures.
        if (!leftovers.empty())
        {
            DoForwardShaderRenderLoop(loop, leftovers, true, true, results.visibleLights, linear, false);
            UpdateCameraDepthTextures(camera, depth, depthNormals, leftovers, depthSharesNormals, true);
        }
        // Kept beyond this block because the transparent objects are added to the same textures at
        // the end.
        deferredDepth = depth;
        deferredDepthNormals = depthNormals;
        deferredDepthSharesNormals = depthSharesNormals;
    }
    else if (vertexLit)
        DoVertexLitRenderLoop(loop, loop.objects[RenderLoop::kOpaque], true, results.visibleLights, linear, true);
    else
        DoForwardShaderRenderLoop(loop, loop.objects[RenderLoop::kOpaque], true, false, results.visibleLights, linear,
                                  true);

    // The sky behind the opaque objects (sRGB writes as the colour space asks).
    device.SetSRGBWrite(linear);
    if (camera.GetClearFlags() == 1 && camera.GetSkyboxMaterial() != nullptr)
        loop.depthWritesBounded = false;
    camera.RenderSkybox();
    // The sRGB setting for the sky is switched off again, so it does not carry over into the image
    // filters.
    device.SetSRGBWrite(false);

    // The filters that act on the opaque picture; the transparent objects then go into their result.
    camera.RenderImageFilters(camera.GetTargetTexture(), true);
    // With opaque filters present the camera's target is set up again, so that the transparent
    // objects are drawn into it; without any, the target is left alone.
    if (!camera.GetImageFilters().GetOpaqueFilters().empty())
    {
        loop.depthWritesBounded = false;
        camera.SetupRender(Camera::kRenderFlagSetRenderTarget | Camera::kRenderFlagSetRenderTargetFinal);
    }

    loop.renderQueueStart = kLastOpaqueQueue + 1;
    loop.renderQueueEnd = 5000;
    if (renderingPath == 0)
        DoVertexLitRenderLoop(loop, loop.objects[RenderLoop::kTransparent], false, results.visibleLights, linear,
                              false);
    else
        DoForwardShaderRenderLoop(loop, loop.objects[RenderLoop::kTransparent], false, false, results.visibleLights,
                                  linear, false);
    UpdateCameraDepthTextures(camera, deferredDepth, deferredDepthNormals, loop.objects[RenderLoop::kTransparent],
                              deferredDepthSharesNormals, false);
    // The results belong to the caller, so the pointer is cleared. The records in loop.objects
    // still point at their nodes and must not be read once the results are gone.
    loop.cullResults = nullptr;
}

namespace
{
void CullCameraSceneEntry(Camera& camera, CullResults& results) { CullCameraSceneForCamera(camera, results); }

// A camera's own depth textures draw its visible renderers through the replacement shader.
void ReplacementRenderEntry(Camera&, CullResults& results, Shader& shader, const char* tag)
{
    // The camera argument goes unused: the view matrix comes from the render manager's current
    // camera, so that must already be the camera being drawn.
    RenderSceneShaderReplacement(results.visibleNodes, &shader, tag);
}

void DoRenderLoopEntry(Camera& camera, CullResults& results)
{
    if (!IsGfxDevice())
        return;
    // A fresh loop on the stack for each render, so no lists or temporary buffers carry over
    // between cameras.
    RenderLoop loop;
    loop.camera = &camera;
    DoRenderLoop(loop, results.renderingPath, results, false);
    // Has to wait until DoRenderLoop returns, since the buffers recorded during the loop may be in
    // use until its last step.
    loop.ReleaseTempBuffers();
}
} // namespace

void FillRenderLoopServices(CameraServices& table)
{
    // Sets two entries and leaves the rest of the table as the caller had it. The replacement call
    // is registered on its own, outside the table.
    table.CullCameraScene = CullCameraSceneEntry;
    table.DoRenderLoop = DoRenderLoopEntry;
    SetCameraReplacementRenderCall(ReplacementRenderEntry);
}
