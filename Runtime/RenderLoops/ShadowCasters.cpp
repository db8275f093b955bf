// The shadow casters of one light for one camera: the scene culled against the volume from the view toward
// the light, filtered per light type, one part per material slot with a shadow-caster pass, the cascades
// each caster touches, and the sorted, batched drawing of one cascade's casters.
//
// Rules kept: with occlusion data in use, a directional light's casters come from the occlusion kit's caster query
// (those whose shadow can fall on visible objects) followed by the node tests; other lights, and cameras outside the
// data, take the light's planes.
#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Platform/Occlusion/OcclusionKit.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/Culling/SceneCulling.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Mesh/BatchRenderer.h"
#include "Runtime/RenderLoops/RenderLoop.h"
#include "Runtime/RenderLoops/ShadowMaps.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"

namespace ShadowCastersImpl
{
// Turns a light and the camera's cull values into drawn shadow casters. CullShadowCasters fills
// one index list per culling input, CollectShadowCasterParts makes casters and their parts from
// those lists, AssignCastersToCascades narrows the cascade masks of a directional light, and
// RenderShadowCasters sorts and draws the casters whose mask holds the wanted bit. Casters name
// their parts by index and their scene nodes and boxes by pointer, so the parts must keep their
// order and the culling inputs must stay in place until the last draw.
Matrix4x4f CasterMul(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f r = a;
    r *= b;
    return r;
}

// The normal goes to xyz and the distance to w, so a plane can be moved along its normal by
// changing w alone.
Vector4f CasterPlane(const Plane& p) { return Vector4f(p.normal.x, p.normal.y, p.normal.z, p.distance); }

void PlanesOf(const Matrix4x4f& m, Vector4f out[6])
{
    Plane planes[6];
    ExtractProjectionPlanes(m, planes);
    for (int i = 0; i < 6; ++i)
        out[i] = CasterPlane(planes[i]);
}

// Without quality settings the value of a default-made setting applies. AssignCastersToCascades
// treats 1 as the mode that fits cascades to spheres.
int CurrentShadowProjection()
{
    const QualitySettings* quality = GetQualitySettings();
    return quality != nullptr ? quality->GetCurrent().shadowProjection : QualitySetting().shadowProjection;
}

// Keeps, in order, the indices of the list whose node passes the test.
template <class Test>
void FilterList(const CullingInput& input, CullingOutput& output, Test test)
{
    // The list is packed in place. kept never passes k, so a write cannot overwrite an index still
    // to be read: 4, 7, 9 with 7 failing becomes 4, 9 and the count 2.
    int kept = 0;
    for (int k = 0; k < output.count; ++k)
    {
        const int32_t index = output.visible[k];
        if (test(input.nodes[index], input.boxes[index]))
            output.visible[kept++] = index;
    }
    output.count = kept;
}

// One part to draw. Only the key takes part in the sort; the two indices lead back to the caster
// and to its part.
struct SortItem
{
    uint64_t key;
    int32_t caster;
    uint64_t part;
};
} // namespace ShadowCastersImpl

using namespace ShadowCastersImpl;

bool IsShadowCaster(const ShadowCasterTest& test, const SceneNode& node, const AABB& bounds)
{
    const BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr || !renderer->GetCastShadows())
        return false;
    // Lightmap index 255 counts as not lightmapped, so such a renderer still casts when
    // lightmapped ones are skipped.
    if (test.skipLightmapped && renderer->GetLightmapIndex() != 255)
        return false;
    // Masking the layer with 31 keeps the shift within the 32 bits of the mask.
    if ((test.layerMask & (1u << (node.layer & 31))) == 0)
        return false;
    const ShadowCullData& d = *test.data;
    const float t = d.layerCullDistances[node.layer & 31];
    // A distance of 0 means the layer has no limit of its own.
    if (t == 0.0f)
        return true;
    // Only the box centre is measured: with a limit of 50, a box centred 60 units away fails even
    // if it reaches nearer.
    if (d.layerCullSpherical)
        return SqrMagnitude(bounds.GetCenter() - d.eyePosition) <= t * t;
    // The far plane is copied and its distance replaced by the layer's. farPlaneBase holds the
    // part that comes from the camera position, so adding t puts the plane t units ahead of the
    // camera. For a camera at the origin looking along -z and t = 30, a box wholly beyond z = -30
    // fails.
    Vector4f plane = d.shadowCullPlanes[5];
    plane.w = t + d.farPlaneBase;
    return IntersectAABBPlanes(bounds, &plane, 1);
}

namespace
{
// A directional light's casters through the occlusion data: the kit finds the static objects and the dynamic
// boxes whose shadow can fall on what the camera sees (its visible static objects and dynamic renderers),
// then the node tests apply.
void CullShadowCastersWithOcclusion(const SceneCullingParameters& parameters, const occlusion::Visibility& visibility,
                                    const CullResults& camera, const Vector3f& toLight,
                                    CullingOutput outputs[kCullingInputCount])
{
    // The dynamic lists one after another: their boxes and the camera's visible indices, offset by the lists
    // before them.
    std::vector<float> boxes;
    // Indices here count through the joined dynamic lists, not within one list.
    std::vector<int32_t> cameraVisible;
    int offsets[kCullingInputCount] = {};
    int total = 0;
    for (int i = kStaticRenderers + 1; i < kCullingInputCount; ++i)
    {
        const CullingInput& input = parameters.inputs[i];
        // With dynamic lists of 10 and 5 boxes the offsets are 0 and 10, so index 3 of the second
        // list becomes 13.
        offsets[i] = total;
        // An index past the input's present count is dropped; the unsigned cast makes a negative
        // one huge, so it is dropped as well.
        for (int k = 0; k < camera.outputs[i].count; ++k)
            if (uint64_t(camera.outputs[i].visible[k]) < input.count)
                cameraVisible.push_back(total + camera.outputs[i].visible[k]);
        for (uint64_t k = 0; k < input.count; ++k)
        {
            // Six floats per box, lowest corner first, because the query below reads the array as
            // pairs of three-float corners.
            const AABB& box = input.boxes[k];
            const Vector3f lo = box.m_Center - box.m_Extent, hi = box.m_Center + box.m_Extent;
            boxes.insert(boxes.end(), {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z});
        }
        total += int(input.count);
    }
    // The extra element keeps the pointer usable when there are no dynamic boxes; the capacity
    // handed over is still the true total.
    std::vector<int32_t> dynamicCasters(size_t(total) + 1);
    occlusion::ShadowCasterResult result;
    // Static results go straight into the caller's list, which must have room for as many entries
    // as the static input has nodes.
    result.staticIndices = outputs[kStaticRenderers].visible;
    result.staticCapacity = int32_t(parameters.inputs[kStaticRenderers].count);
    result.dynamicIndices = dynamicCasters.data();
    result.dynamicCapacity = total;
    const float direction[3] = {toLight.x, toLight.y, toLight.z};
    occlusion::SetGateStateOverride(parameters.occlusionQuery, nullptr);
    occlusion::QueryShadowCasters(parameters.occlusionQuery, visibility, direction,
                                  reinterpret_cast<const float (*)[2][3]>(boxes.data()), total, cameraVisible.data(),
                                  int(cameraVisible.size()), result);
    outputs[kStaticRenderers].count = result.staticCount;
    // The lists are emptied first because the loop below appends to them.
    for (int i = kStaticRenderers + 1; i < kCullingInputCount; ++i)
        outputs[i].count = 0;
    for (int k = 0; k < result.dynamicCount; ++k)
    {
        const int r = result.dynamicIndices[k];
        // Turns a joined index back into a list and a local index. With offsets 0 and 10, index 13
        // is taken by the second list as 3. The count test lets an empty list that shares an
        // offset with its neighbour be passed over.
        for (int i = kCullingInputCount - 1; i > kStaticRenderers; --i)
            if (r >= offsets[i] && uint64_t(r - offsets[i]) < parameters.inputs[i].count)
            {
                // A list without storage loses the entry, but the search still ends because the
                // owner was found.
                if (outputs[i].visible != nullptr)
                    outputs[i].visible[outputs[i].count++] = r - offsets[i];
                break;
            }
    }
    // Runs last, as it works on the per-list indices that have just been rebuilt.
    ApplyNodeTests(parameters, outputs);
}
} // namespace

void CullShadowCasters(const Light& light, const ShadowCullData& d, bool skipLightmapped,
                       CullingOutput outputs[kCullingInputCount])
{
    const int type = light.GetType();
    Vector4f planes[kMaxShadowCasterPlanes];
    int planeCount = 0;
    // Yields the planes of the volume that can throw a shadow into the shadowed part of the view;
    // shadowRangeFraction limits its far end to the shadow range.
    CalculateLightCasterCullingPlanes(d.shadowCullPlanes, d.shadowClipToWorld, d.eyePosition, type,
                                      light.GetWorldPosition(), light.GetForward(), planes, planeCount, 1.0f,
                                      d.shadowRangeFraction);
    // A copy, so the changes below do not reach the parameters of the camera's own cull.
    SceneCullingParameters parameters = *d.sceneCullParameters;
    for (int i = 0; i < planeCount; ++i)
        parameters.cullingPlanes[i] = planes[i];
    parameters.cullingPlaneCount = planeCount;
    // Layer distances are left to IsShadowCaster, which measures them from the camera's eye.
    parameters.layerCull = kLayerCullNone;
    // Occlusion data the camera was culled with (inside it) also culls a directional light's casters; every
    // other light, and a camera outside the data, takes the light's planes.
    const CullResults* cameraResults = d.cameraCullResults;
    // Decided before the copy's occlusion flags are cleared below; read after that, the test would
    // always fail.
    const bool withOcclusion = type == kLightTypeDirectional && parameters.useOcclusionCulling &&
                               parameters.occlusionQuery != nullptr && parameters.occlusionVisibility != nullptr &&
                               cameraResults != nullptr;
    const occlusion::Visibility* visibility = parameters.occlusionVisibility;
    parameters.useOcclusionCulling = false;
    parameters.occlusionDataPresent = false;
    // The query wants the direction toward the light, which is the reverse of its forward axis.
    if (withOcclusion)
        CullShadowCastersWithOcclusion(parameters, *visibility, *cameraResults, -light.GetForward(), outputs);
    else
        CullSceneInputs(parameters, outputs);

    ShadowCasterTest test;
    test.data = &d;
    test.skipLightmapped = skipLightmapped;
    // A caster's layer must be in both masks: light 0110 and camera 0011 leave 0010. Without a
    // camera the light's mask decides alone.
    test.layerMask = light.GetCullingMask() & (d.camera != nullptr ? d.camera->GetCullingMask() : ~0u);
    for (int i = 0; i < kCullingInputCount; ++i)
    {
        const CullingInput& input = parameters.inputs[i];
        if (input.count == 0 || outputs[i].visible == nullptr)
            continue;
        if (type == kLightTypeDirectional)
            FilterList(input, outputs[i],
                       [&](const SceneNode& node, const AABB& box) { return IsShadowCaster(test, node, box); });
        else if (type == kLightTypePoint)
        {
            const Vector3f position = light.GetWorldPosition();
            const float range = light.GetRange();
            FilterList(input, outputs[i],
                       [&](const SceneNode& node, const AABB& box) {
                           // The distance runs to the nearest point of the box. With range 10, a
                           // box whose near side is 8 away passes (64 < 100) even if its centre is
                           // 14 away.
                           return IsShadowCaster(test, node, box) && SqrDistancePointAABB(position, box) < range * range;
                       });
        }
        else if (type == kLightTypeSpot)
        {
            // The near plane lies almost at the lamp, so this test also keeps casters closer than
            // the near plane that RenderSpot draws with.
            const Matrix4x4f viewProjection =
                CasterMul(SpotShadowProjection(light.GetCotanHalfSpotAngle(), 0.0001f, light.GetRange()),
                          SpotShadowView(light));
            Vector4f world[6];
            PlanesOf(viewProjection, world);
            FilterList(input, outputs[i],
                       [&](const SceneNode& node, const AABB& box)
                       {
                           // The cheap tests run first, so the transform refresh and the second
                           // set of planes are paid for only by nodes that pass them.
                           if (!IsShadowCaster(test, node, box) || !IntersectAABBFrustumFull(box, world))
                               return false;
                           node.renderer->RefreshTransformInfoIfDirty();
                           const TransformInfo& info = node.renderer->GetTransformInfo();
                           Vector4f local[6];
                           // Planes taken from the product with the world matrix lie in the
                           // renderer's local space. The local box fits a rotated object more
                           // tightly than its world box, so this rejects objects whose world box
                           // only grazes the cone.
                           PlanesOf(CasterMul(viewProjection, info.worldMatrix), local);
                           return IntersectAABBFrustumFull(info.localAABB, local);
                       });
        }
    }
}

void CollectShadowCasterParts(const Light& light, const ShadowCullData& d,
                              const CullingOutput outputs[kCullingInputCount], MinMaxAABB& casterBounds,
                              std::vector<ShadowCasterData>& casters, std::vector<ShadowCasterPart>& parts)
{
    const ShaderAssetServices* services = FindShaderAssetServices();
    // Without these services no parts are made, and RenderShadowMap then gives up the map because
    // it gets no casters.
    if (services == nullptr || services->getShadowCasterPassToUse == nullptr)
        return;
    const Velquin::RuntimeShader* replacement = GetRuntimeShaderOf(d.replacementShader);
    const bool directional = light.GetType() == kLightTypeDirectional;
    for (int i = 0; i < kCullingInputCount; ++i)
    {
        const CullingInput& input = d.sceneCullParameters->inputs[i];
        for (int k = 0; k < outputs[i].count; ++k)
        {
            const int32_t index = outputs[i].visible[k];
            const SceneNode& node = input.nodes[index];
            const AABB& box = input.boxes[index];
            BaseRenderer* renderer = node.renderer;
            if (renderer == nullptr)
                continue;
            // Casters outside the camera's view are still drawn but do not widen casterBounds. For
            // other light types the bounds stay as they were passed in.
            const bool inView = directional && IntersectAABBPlanes(box, d.cameraCullPlanes, 6);
            // Marks where this renderer's run of parts begins; if the end is still the same after
            // the material loop, the renderer is left out.
            const uint64_t first = parts.size();
            for (int j = 0; j < renderer->GetMaterialCount(); ++j)
            {
                Material* material = renderer->GetMaterial(j).Get();
                if (material == nullptr)
                    continue;
                Shader* shader = material->GetShader();
                if (shader == nullptr && services->getDefaultShader != nullptr)
                    shader = services->getDefaultShader();
                const Velquin::RuntimeShader* runtime = GetRuntimeShaderOf(shader);
                if (runtime == nullptr)
                    continue;
                int subShader = runtime->GetActiveSubShaderIndex();
                if (d.replacementShader != nullptr)
                {
                    if (replacement == nullptr)
                        continue;
                    // Without a replacement tag the first subshader of the replacement is used for
                    // all materials.
                    subShader = 0;
                    if (d.replacementTagSet)
                    {
                        // The tag is read from the material's own active subshader, which is why
                        // shader is exchanged only afterwards. A negative value means untagged,
                        // and the material casts nothing.
                        const int value = runtime->GetActiveSubShader().GetTag(d.replacementTag);
                        if (value < 0)
                            continue;
                        subShader = -1;
                        const auto& subs = replacement->GetSubShaders();
                        // The first match wins: a material value of 7 against replacement tags 3,
                        // 7, 7 gives subshader 1.
                        for (size_t s = 0; s < subs.size() && subShader < 0; ++s)
                            if (subs[s]->GetTag(d.replacementTag) == value)
                                subShader = int(s);
                        if (subShader < 0)
                            continue;
                    }
                    shader = d.replacementShader;
                }
                // Asked of the final shader and subshader, so a replacement without a caster pass
                // drops the slot.
                if (services->getShadowCasterPassToUse(shader, subShader) == nullptr)
                    continue;
                ShadowCasterPart part;
                part.subsetIndex = renderer->GetSubsetIndex(j);
                part.subShaderIndex = subShader;
                part.shader = shader;
                part.material = material;
                parts.push_back(part);
            }
            if (parts.size() == first)
                continue;
            ShadowCasterData caster;
            caster.node = &node;
            caster.worldBounds = &box;
            caster.firstPart = first;
            caster.endPart = parts.size();
            // Bit 0 alone, which is enough for a map with one view; the cascade and cube-face code
            // overwrite it.
            caster.cascadeMask = 1;
            casters.push_back(caster);
            if (inView)
            {
                casterBounds.Encapsulate(box.GetMin());
                casterBounds.Encapsulate(box.GetMax());
            }
        }
    }
}

void AssignCastersToCascades(std::vector<ShadowCasterData>& casters, const ShadowCascadeInfo cascades[4], int n,
                             const Quaternionf& q, const Vector3f& L, const ShadowCullData& d)
{
    const bool stable = CurrentShadowProjection() == 1;
    // A single cascade outside the sphere mode has nothing to sort out, so the mask of 1 set at
    // collection stands.
    if (!stable && n == 1)
        return;
    Matrix4x4f rotation;
    MatrixFromQuaternion(q, rotation);
    // The first two columns are the light's right and up axes; positions measured along them are
    // positions in the plane of the map.
    const Vector3f right(rotation.Get(0, 0), rotation.Get(1, 0), rotation.Get(2, 0));
    const Vector3f up(rotation.Get(0, 1), rotation.Get(1, 1), rotation.Get(2, 1));
    Vector3f circles[4];
    Vector4f planes[4][kMaxShadowCasterPlanes];
    int planeCounts[4] = {0, 0, 0, 0};
    const float cameraNear = d.camera != nullptr ? d.camera->GetNear() : d.nearPlane;
    for (int k = 0; k < n && k < 4; ++k)
    {
        const ShadowCascadeInfo& cascade = cascades[k];
        if (!cascade.enabled)
            continue;
        // The split sphere seen along the light: x and y are its centre in the map plane and z is
        // its radius.
        if (stable)
            circles[k] = Vector3f(Dot(right, cascade.splitSphereCenter), Dot(up, cascade.splitSphereCenter),
                                  cascade.splitSphereRadius);
        if (n >= 2)
        {
            Vector4f frustum[6];
            for (int i = 0; i < 6; ++i)
                frustum[i] = d.shadowCullPlanes[i];
            frustum[4].w += cascade.nearDistance - cameraNear;
            // The plane's w already holds shadowRange, so adding the difference moves it to the
            // cascade's end: range 100 and end 30 give 100 + (30 - 100) = 30 for a camera at the
            // origin.
            frustum[5].w += cascade.farDistance - d.shadowRange;
            // The side planes are marked for every cascade, the near plane for the first and the
            // far plane for the last: with n = 4, cascade 0 marks index 4 and cascade 3 index 5.
            const bool skip[6] = {true, true, true, true, k == 0, k == n - 1};
            CalculateShadowCasterCullingPlanes(frustum, d.shadowClipToWorld, d.eyePosition, kShadowLightDirectional, L,
                                               planes[k], planeCounts[k], skip, cascade.nearDistance / d.nearPlane,
                                               cascade.farDistance / d.farPlane);
        }
    }
    for (ShadowCasterData& caster : casters)
    {
        // Starts with all n bits set, 15 for four cascades, and the tests below only take bits
        // away. A disabled cascade keeps its bit, which does no harm because RenderDirectional
        // does not draw it.
        caster.cascadeMask = (1u << n) - 1u;
        const Vector3f c = caster.worldBounds->GetCenter();
        if (stable)
        {
            // Half the box diagonal, the radius of a sphere around the whole box.
            const float e = Magnitude(caster.worldBounds->GetExtent());
            const float px = Dot(right, c), py = Dot(up, c);
            for (int k = 0; k < n && k < 4; ++k)
            {
                if (!cascades[k].enabled)
                    continue;
                // Two circles in the map plane touch when their centres are no farther apart than
                // the sum of the radii. Distance 12 with radii 2 and 9 gives 144 > 121 and drops
                // the cascade. Depth along the light is left out on purpose, as a caster far up
                // the light still shades the sphere.
                const float dx = px - circles[k].x, dy = py - circles[k].y, reach = e + circles[k].z;
                if (dx * dx + dy * dy > reach * reach)
                    caster.cascadeMask &= ~(1u << k);
            }
        }
        if (n >= 2)
            for (int k = 0; k < n && k < 4; ++k)
                if (cascades[k].enabled && (caster.cascadeMask & (1u << k)) != 0 &&
                    !IntersectAABBPlanes(*caster.worldBounds, planes[k], planeCounts[k]))
                    caster.cascadeMask &= ~(1u << k);
    }
}

int RenderShadowCasters(int cascade, const std::vector<ShadowCasterData>& casters,
                        const std::vector<ShadowCasterPart>& parts, const ShadowCullData& d)
{
    GfxDevice& device = GetGfxDevice();
    // Both matrices are kept here and put back on either exit, because the drawing may replace
    // them.
    Matrix4x4f savedView, savedWorld;
    std::copy(device.GetViewMatrix(), device.GetViewMatrix() + 16, savedView.GetPtr());
    std::copy(device.GetWorldMatrix(), device.GetWorldMatrix() + 16, savedWorld.GetPtr());
    device.SetBuiltinScale(1.0f);

    std::vector<SortItem> items;
    items.reserve(parts.size());
    for (size_t c = 0; c < casters.size(); ++c)
    {
        const ShadowCasterData& caster = casters[c];
        if ((caster.cascadeMask & (1u << cascade)) == 0)
            continue;
        BaseRenderer& renderer = *caster.node->renderer;
        for (uint64_t p = caster.firstPart; p < caster.endPart; ++p)
        {
            // Refreshed before the key is built, since the transform type is part of it.
            renderer.RefreshTransformInfoIfDirty();
            Material& material = *parts[p].material;
            material.GetProperties();
            const Vector3f centre = caster.worldBounds->GetCenter();
            Vector3f clip;
            float depth = 0.0f;
            // The depth is that of the camera's clip space, not the light's. A centre that cannot
            // be projected counts as depth 0.
            if (d.shadowWorldToClip.PerspectiveMultiplyPoint3(centre, clip))
                depth = clip.z;
            // Depth is squeezed into 14 bits: 0.5 becomes 8191, and anything above 1 becomes
            // 16383, so it cannot spill into the state bits.
            const uint64_t depthBits = depth <= 0.0f ? 0 : depth > 1.0f ? 16383 : uint64_t(depth * 16383.0f);
            // From the top: 32 bits of material hash, 16 of mesh key, 2 of transform type, 14 of
            // depth. Parts that can share a batch thus lie side by side, nearest first within each
            // group.
            const uint64_t key = (uint64_t(material.GetShadowCasterHash()) << 32) |
                                 (uint64_t(renderer.GetMeshKey() & 0xffff) << 16) |
                                 (uint64_t(renderer.GetTransformInfo().transformType & 3) << 14) | depthBits;
            items.push_back(SortItem{key, int32_t(c), p});
        }
    }
    if (items.empty())
    {
        device.SetViewMatrix(savedView.GetPtr());
        device.SetWorldMatrix(savedWorld.GetPtr());
        return 0;
    }
    std::sort(items.begin(), items.end(), [](const SortItem& a, const SortItem& b) { return a.key < b.key; });
    device.GetFrameStats().GetCounters().shadowCasters += int64_t(items.size());

    BatchRenderer batcher;
    const VertexChannelBindings* channels = nullptr;
    uint64_t previousKey = ~uint64_t(0);
    uint32_t previousHash = 0;
    bool first = true;
    for (const SortItem& item : items)
    {
        const ShadowCasterPart& part = parts[item.part];
        BaseRenderer& renderer = *casters[size_t(item.caster)].node->renderer;
        renderer.RefreshTransformInfoIfDirty();
        // Applied before the custom property hash is read below, so that the hash matches what
        // this part draws with.
        if (const Velquin::RuntimeShader* runtime = GetRuntimeShaderOf(part.shader))
            renderer.ApplyCustomProperties(*part.material, *runtime, part.subShaderIndex);
        // Dropping the 14 depth bits leaves the state alone, so parts that differ only in depth
        // stay in one batch.
        const uint64_t stateKey = item.key >> 14;
        const uint32_t hash = renderer.GetCustomPropertiesHash();
        if (first || stateKey != previousKey || hash != previousHash)
        {
            // The queued parts belong to the pass set before, so they must be drawn before the
            // next pass replaces it.
            batcher.Flush();
            channels = part.material->SetShadowCasterPassWithShader(part.shader, part.subShaderIndex);
            first = false;
        }
        previousKey = stateKey;
        previousHash = hash;
        // When the pass gave no channels, the parts are passed over until the next change of
        // state.
        if (channels != nullptr)
        {
            const TransformInfo& info = renderer.GetTransformInfo();
            batcher.Add(&renderer, part.subsetIndex, channels, info.worldMatrix, info.transformType);
        }
    }
    // Draws the last group, which no later change of state would flush, while the matrices are
    // still those of the map.
    batcher.Flush();
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
    return int(items.size());
}
