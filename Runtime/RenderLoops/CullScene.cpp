// A camera's scene cull: the culling values of the camera (planes with exact near and far, the layer
// distances, the LOD values), the renderer scene's inputs with the camera's own lists, the frustum culling
// of the scene, then the visible nodes, "OnWillRenderObject", the visible lights, and the transform copy with
// each node's lights.
#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullContributors.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Platform/Occlusion/OcclusionKit.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/Culling/SceneCulling.h"
#include "Runtime/Mesh/LODGroup.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/RenderLoops/RenderLoop.h"
#include "Runtime/RenderLoops/ShadowMaps.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
void CalculateCullingPlanes(const Camera& camera, SceneCullingParameters& parameters, float& baseDistance)
{
    Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
    const float farClip = camera.GetFar();
    if (!camera.IsWorldToCameraImplicit())
    {
        baseDistance = planes[5].distance - farClip;
    }
    else
    {
        // Exact near and far planes from the position and the view direction.
        const Vector3f position = camera.GetPosition();
        const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
        Vector3f forward(-cameraToWorld.Get(0, 2), -cameraToWorld.Get(1, 2), -cameraToWorld.Get(2, 2));
        const float length = Magnitude(forward);
        forward = length > 0.00001f ? forward / length : Vector3f(0.0f, 0.0f, 0.0f);
        const float along = Dot(forward, position);
        planes[4].normal = forward;
        planes[4].distance = -along - camera.GetNear();
        planes[5].normal = -forward;
        planes[5].distance = along + farClip;
        baseDistance = along;
    }
    for (int i = 0; i < 6; ++i)
        parameters.cullingPlanes[i] = Vector4f(planes[i].normal.x, planes[i].normal.y, planes[i].normal.z,
                                               planes[i].distance);
    parameters.cullingPlaneCount = 6;
}

void CalculateCullingParameters(const Camera& camera, SceneCullingParameters& parameters)
{
    parameters.worldToClipMatrix = camera.GetWorldToClipMatrix();
    parameters.position = camera.GetPosition();
    float baseDistance = 0.0f;
    CalculateCullingPlanes(camera, parameters, baseDistance);

    LODParameters& lod = parameters.lodParameters;
    lod.cameraPosition = parameters.position;
    lod.fieldOfView = camera.GetFov();
    lod.orthoSize = camera.GetOrthographicSize();
    lod.cameraPixelHeight = int(camera.GetScreenViewportRect(false).height);
    lod.isOrthographic = camera.GetOrthographic();
    parameters.cullingMask = camera.GetCullingMask();

    const float* distances = camera.GetLayerCullDistances();
    if (camera.GetLayerCullSpherical())
    {
        for (int i = 0; i < 32; ++i)
            parameters.layerCullDistances[i] = distances[i];
        parameters.layerCull = kLayerCullSpherical;
    }
    else
    {
        for (int i = 0; i < 32; ++i)
            parameters.layerCullDistances[i] = baseDistance + (distances[i] != 0.0f ? distances[i] : camera.GetFar());
        parameters.layerCull = kLayerCullPlanar;
    }
}

void PrepareSceneCullingParameters(Camera& camera, CullResults& results)
{
    SceneCullingParameters& parameters = results.sceneCullingParameters;
    GetRendererScene().FillCullingInputs(parameters.inputs);
    parameters.inputs[kCameraIntermediateRenderers] = camera.GetIntermediateRenderers().GetCullingInput();
    // The registered contributors' render nodes of this frame (the terrains' tree mesh renderers), culled
    // with the scene.
    results.contributedNodes.clear();
    results.contributedBounds.clear();
    AppendContributedRenderNodes(results.contributedBounds, results.contributedNodes);
    parameters.inputs[kContributedRenderers] = CullingInput{
        results.contributedBounds.data(), results.contributedNodes.data(), uint64_t(results.contributedNodes.size())};
    for (int i = 0; i < kCullingInputCount; ++i)
    {
        results.outputIndices[i].resize_uninitialized(parameters.inputs[i].count);
        results.outputs[i].visible = results.outputIndices[i].data();
        results.outputs[i].count = 0;
    }
    CalculateCullingParameters(camera, parameters);
    parameters.occlusionQuery = GetRendererScene().GetOcclusionQuery();
    parameters.useOcclusionCulling = camera.GetOcclusionCulling();
    parameters.occlusionDataPresent = parameters.occlusionQuery != nullptr;
    parameters.occlusionVisibility = nullptr;
    if (parameters.useOcclusionCulling && parameters.occlusionDataPresent)
    {
        if (results.occlusionVisibility == nullptr)
            results.occlusionVisibility = std::make_shared<occlusion::Visibility>();
        parameters.occlusionVisibility = results.occlusionVisibility.get();
    }
    parameters.cullLights = true;

    GetLODGroupManager().CalculateLODMasks(parameters.lodParameters, results.lodMasks, results.lodFades);
    parameters.lodMasks = results.lodMasks.data();
    parameters.lodGroupCount = results.lodMasks.size();
}
// The camera's visible lights and the ones among them that get a shadow map.
void CullVisibleLightsForCamera(const Camera& camera, CullResults& results)
{
    const SceneCullingParameters& parameters = results.sceneCullingParameters;
    LightCullingInput input;
    for (int i = 0; i < 6; ++i)
    {
        const Vector4f& p = parameters.cullingPlanes[i];
        input.cullingPlanes[i].normal = Vector3f(p.x, p.y, p.z);
        input.cullingPlanes[i].distance = p.w;
    }
    input.cullingMask = camera.GetCullingMask();
    input.nearClip = camera.GetNear();
    input.farClip = camera.GetFar();
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    Vector3f forward(-cameraToWorld.Get(0, 2), -cameraToWorld.Get(1, 2), -cameraToWorld.Get(2, 2));
    const float length = Magnitude(forward);
    input.viewDirection = length > 0.00001f ? forward / length : Vector3f(0.0f, 0.0f, 1.0f);
    input.eyePosition = camera.GetPosition();
    input.nearPlane = camera.GetNear();
    if (results.hasShadowCullData)
    {
        const ShadowCullData& shadows = results.shadowCullData;
        input.nearPlane = shadows.nearPlane;
        input.shadowRange = shadows.shadowRange;
        input.useShadowCullSphere = shadows.useShadowCullSphere;
        input.shadowCullSphereCenter = shadows.shadowCullSphereCenter;
        input.shadowCullSphereRadius = shadows.shadowCullSphereRadius;
        input.isObjectWithinShadowRange = [](const AABB& bounds, const void* user)
        { return IsObjectWithinShadowRange(*static_cast<const ShadowCullData*>(user), bounds); };
        input.shadowUser = &shadows;
    }
    else
        input.shadowRange = 0.0f; // shadows off: no light is culled for shadows
    input.cameraWorldToClip = camera.GetWorldToClipMatrix();
    // Culled through the occlusion data (the camera was inside it): lights hidden from the camera drop out.
    if (parameters.useOcclusionCulling && parameters.occlusionVisibility != nullptr)
    {
        input.filterOccludedSpheres = [](int32_t* indices, int count, const float (*spheres)[4], int sphereCount,
                                         const void* user)
        {
            const auto& visibility = *static_cast<const occlusion::Visibility*>(user);
            return occlusion::QuerySphereVisibility(visibility, indices, count, count, spheres, sphereCount);
        };
        input.occlusionUser = parameters.occlusionVisibility;
    }
    CullVisibleLights(input, results.visibleLights);

    // The lights that get a shadow map: on-screen lights in the pre-pass that may cast shadows and have a
    // shadow type, while the quality level has shadows; each points at its entry.
    std::vector<VisibleLight>& lights = results.visibleLights.lights;
    results.shadowedLights.clear();
    for (VisibleLight& visible : lights)
        visible.shadowData = nullptr;
    const QualitySettings* quality = GetQualitySettings();
    if (quality != nullptr && quality->GetCurrent().shadows != 0)
    {
        const size_t onscreen = std::min<size_t>(size_t(results.visibleLights.GetOnscreenCount()), lights.size());
        results.shadowedLights.reserve(onscreen);
        for (size_t i = 0; i < onscreen; ++i)
        {
            VisibleLight& visible = lights[i];
            if (visible.light == nullptr || !visible.inLightPrepass || !visible.mayCastShadows ||
                visible.light->GetShadows().m_Type == kShadowsNone)
                continue;
            results.shadowedLights.push_back(int32_t(i));
            visible.shadowData = &results.shadowedLights.back();
        }
    }
}

// The walk over the visible nodes reaches each renderer once: its transform record refreshed and copied into
// the node, its type and light-probe flag read for the render loops, the indices of the visible lights that
// touch it. The renderers lie scattered in memory, thousands a frame: their first lines are asked for this many
// nodes ahead, the light-probe flag's line (of a scene renderer) half as many ahead, once the type is cached.
constexpr size_t kCullRendererPrefetchDistance = 16;
constexpr size_t kCullRendererPrefetchBytes = 192; // the type, flags and transform record

void PrefetchCulledRendererHead(const VisibleNode& node)
{
    const char* renderer = reinterpret_cast<const char*>(node.renderer);
    for (size_t offset = 0; offset < kCullRendererPrefetchBytes; offset += 64)
        __builtin_prefetch(renderer + offset);
}

void CopyTransformsAndCullLightsOfNodes(CullResults& results)
{
    GrowableArray<VisibleNode>& nodes = results.visibleNodes;
    const size_t count = size_t(nodes.size());
    results.objectLightIndices.clear();
    results.objectLightOffsets.clear();
    results.objectLightIndices.reserve(count * 3);
    results.objectLightOffsets.reserve(count + 1);
    for (size_t k = 0; k < std::min(count, kCullRendererPrefetchDistance); ++k)
        PrefetchCulledRendererHead(nodes[k]);
    for (size_t k = 0; k < count; ++k)
    {
        if (k + kCullRendererPrefetchDistance < count)
            PrefetchCulledRendererHead(nodes[k + kCullRendererPrefetchDistance]);
        if (k + kCullRendererPrefetchDistance / 2 < count)
        {
            const BaseRenderer& ahead = *nodes[k + kCullRendererPrefetchDistance / 2].renderer;
            if (ahead.GetRendererType() != kRendererIntermediate)
                static_cast<const Renderer&>(ahead).PrefetchLightProbeFlag();
        }
        VisibleNode& node = nodes[k];
        BaseRenderer& renderer = *node.renderer;
        renderer.RefreshTransformInfoIfDirty();
        node.transform = renderer.GetTransformInfo();

        results.objectLightOffsets.push_back(int32_t(results.objectLightIndices.size()));
        const TransformInfo& t = node.transform;
        const bool baked = renderer.IsLightmapped();
        const RendererType type = renderer.GetRendererType();
        // Read here, where each renderer is read anyway, for the render loops (VisibleNode).
        node.rendererType = int8_t(type);
        node.useLightProbes =
            type != kRendererIntermediate && static_cast<const Renderer&>(renderer).GetUseLightProbes();
        CullLightsForObject(results.visibleLights, t.worldAABB, t.localAABB, t.worldMatrix, int(type),
                            1u << node.layer, baked, false, t.invScale, results.objectLightIndices);
    }
    results.objectLightOffsets.push_back(int32_t(results.objectLightIndices.size()));
}
// The camera's shadow values, when shadows can be drawn at all.
void SetupCameraShadowCullData(const Camera& camera, CullResults& results)
{
    results.hasShadowCullData = false;
    const QualitySettings* quality = GetQualitySettings();
    if (quality == nullptr || quality->GetCurrent().shadows == 0 || quality->GetShadowDistance() <= 0.0f ||
        !IsShadowsSupported())
        return;
    Shader* replacement = nullptr;
    if (results.replacementShader != 0)
        if (const ShaderAssetServices* services = FindShaderAssetServices())
            replacement = services->asShader(PPtrBase::Dereference(results.replacementShader));
    const int tag = results.hasReplacementTag ? Velquin::GetShaderTagID(results.replacementTag) : 0;
    SetupShadowCullData(camera, camera.GetPosition(), replacement, tag, results.hasReplacementTag,
                        results.sceneCullingParameters, results.shadowCullData);
    results.shadowCullData.cameraCullResults = &results;
    results.hasShadowCullData = true;
}
} // namespace

void CullCameraSceneForCamera(Camera& camera, CullResults& results)
{
    RendererScene& scene = GetRendererScene();
    scene.ApplyDirtyBounds();
    PrepareSceneCullingParameters(camera, results);
    CullSceneInputs(results.sceneCullingParameters, results.outputs);
    SetupCameraShadowCullData(camera, results);

    GrowableArray<BaseRenderer*> willRenderObject;
    results.visibleNodes.clear();
    CollectVisibleNodes(results.sceneCullingParameters, results.outputs, results.visibleNodes, willRenderObject);
    scene.NotifyVisible(results.outputs);
    SendWillRenderObject(willRenderObject.data(), willRenderObject.size());
    // The lights first (they need no node), then one walk over the nodes for their transforms and lights.
    CullVisibleLightsForCamera(camera, results);
    CopyTransformsAndCullLightsOfNodes(results);
}
