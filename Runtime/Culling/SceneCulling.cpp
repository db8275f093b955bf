// The plane and node tests of camera culling and the visible-node records.
//
// Rules kept: a node's LOD group index past the camera's mask array counts as mask 0 (culled) instead of reading
// past the array.
#include "Runtime/Culling/SceneCulling.h"

#include <cmath>

#include "Platform/Occlusion/OcclusionKit.h"

namespace
{
// A plane with the absolute values of its normal ready for the box test.
struct PreparedPlane
{
    float nx, ny, nz, w, ax, ay, az;
};

inline bool BoxInside(const AABB& box, const PreparedPlane& p)
{
    const Vector3f& c = box.m_Center;
    const Vector3f& e = box.m_Extent;
    return p.nx * c.x + p.ny * c.y + p.nz * c.z + p.w + (p.ax * e.x + p.ay * e.y + p.az * e.z) >= 0.0f;
}

bool NodeVisible(const SceneNode& node, const AABB& box, const SceneCullingParameters& parameters)
{
    if ((parameters.cullingMask & (1u << (node.layer & 31))) == 0)
        return false;
    if (node.renderer == nullptr || node.pendingRemoval)
        return false;
    if (node.lodIndexMask != 0)
    {
        const uint64_t group = static_cast<uint64_t>(node.lodGroupIndex);
        const uint8_t mask = group < parameters.lodGroupCount && parameters.lodMasks != nullptr
                                 ? parameters.lodMasks[group]
                                 : 0;
        if ((mask & node.lodIndexMask) == 0)
            return false;
    }
    const float distance = parameters.layerCullDistances[node.layer & 31];
    if (parameters.layerCull == kLayerCullSpherical)
    {
        if (distance != 0.0f && SqrMagnitude(box.m_Center - parameters.position) > distance * distance)
            return false;
    }
    else if (parameters.layerCull == kLayerCullPlanar)
    {
        const Vector4f& far = parameters.cullingPlanes[5];
        const PreparedPlane plane{far.x, far.y, far.z, distance, std::fabs(far.x), std::fabs(far.y), std::fabs(far.z)};
        if (!BoxInside(box, plane))
            return false;
    }
    return true;
}
} // namespace

int CullBoxesAgainstPlanes(const AABB* boxes, uint64_t count, const Vector4f* planes, int planeCount, int32_t* visible)
{
    PreparedPlane prepared[kMaxCullingPlanes];
    if (planeCount > kMaxCullingPlanes)
        planeCount = kMaxCullingPlanes;
    for (int i = 0; i < planeCount; ++i)
    {
        const Vector4f& p = planes[i];
        prepared[i] = PreparedPlane{p.x, p.y, p.z, p.w, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)};
    }
    // Boxes outside the view usually fail their first or second plane: test plane by plane and stop early,
    // with the absolute normals ready so each test is six multiply-adds and a compare.
    int written = 0;
    for (uint64_t k = 0; k < count; ++k)
    {
        const AABB& box = boxes[k];
        int i = 0;
        while (i < planeCount && BoxInside(box, prepared[i]))
            ++i;
        visible[written] = static_cast<int32_t>(k);
        written += i == planeCount ? 1 : 0;
    }
    return written;
}

namespace
{
// Keeps the indices whose node passes its tests, in order; returns their count.
int KeepVisibleNodes(const CullingInput& input, int32_t* visible, int count, const SceneCullingParameters& parameters)
{
    int kept = 0;
    for (int k = 0; k < count; ++k)
    {
        const int32_t index = visible[k];
        if (NodeVisible(input.nodes[index], input.boxes[index], parameters))
            visible[kept++] = index;
    }
    return kept;
}

// Culling through the occlusion query: the static block is the kit's visible object list, every other box is
// tested against the kit's occlusion buffer (no plane test on this path). False for a camera outside the
// occlusion data: the caller culls without it.
bool CullWithOcclusion(SceneCullingParameters& parameters, CullingOutput outputs[kCullingInputCount])
{
    const float position[3] = {parameters.position.x, parameters.position.y, parameters.position.z};
    float extra[kMaxCullingPlanes][4];
    const int extraCount = parameters.cullingPlaneCount > 6 ? parameters.cullingPlaneCount - 6 : 0;
    for (int i = 0; i < extraCount; ++i)
    {
        const Vector4f& p = parameters.cullingPlanes[6 + i];
        extra[i][0] = p.x, extra[i][1] = p.y, extra[i][2] = p.z, extra[i][3] = p.w;
    }
    const occlusion::Camera camera =
        occlusion::SetupCamera(parameters.worldToClipMatrix.GetPtr(), position, extra, extraCount);
    occlusion::SetGateStateOverride(parameters.occlusionQuery, nullptr);
    // Without a record of the caller's, one per thread, kept: its depth buffer is 16 KB.
    static thread_local occlusion::Visibility visibilityStorage;
    occlusion::Visibility* visibility =
        parameters.occlusionVisibility != nullptr ? parameters.occlusionVisibility : &visibilityStorage;
    const CullingInput& statics = parameters.inputs[kStaticRenderers];
    CullingOutput& staticOut = outputs[kStaticRenderers];
    visibility->objectIndices = staticOut.visible;
    visibility->capacity = staticOut.visible != nullptr ? int32_t(statics.count) : 0;
    if (occlusion::QueryPortalVisibility(parameters.occlusionQuery, 2u, *visibility, camera) ==
        occlusion::kStatusOutsideData)
        return false;
    staticOut.count = 0;
    if (staticOut.visible != nullptr)
    {
        // The kit's indices lie within the static block; anything else is dropped.
        int valid = 0;
        for (int k = 0; k < visibility->count; ++k)
            if (uint64_t(staticOut.visible[k]) < statics.count)
                staticOut.visible[valid++] = staticOut.visible[k];
        staticOut.count = KeepVisibleNodes(statics, staticOut.visible, valid, parameters);
    }
    for (int i = kStaticRenderers + 1; i < kCullingInputCount; ++i)
    {
        const CullingInput& input = parameters.inputs[i];
        CullingOutput& output = outputs[i];
        output.count = 0;
        if (input.count == 0 || output.visible == nullptr)
            continue;
        int passed = 0;
        for (uint64_t k = 0; k < input.count; ++k)
        {
            const AABB& box = input.boxes[k];
            const Vector3f lo = box.m_Center - box.m_Extent, hi = box.m_Center + box.m_Extent;
            const float boxMin[3] = {lo.x, lo.y, lo.z}, boxMax[3] = {hi.x, hi.y, hi.z};
            if (occlusion::TestOcclusionBuffer(*visibility, boxMin, boxMax) != 0)
                output.visible[passed++] = int32_t(k);
        }
        output.count = KeepVisibleNodes(input, output.visible, passed, parameters);
    }
    return true;
}
} // namespace

void ApplyNodeTests(const SceneCullingParameters& parameters, CullingOutput outputs[kCullingInputCount])
{
    for (int i = 0; i < kCullingInputCount; ++i)
        if (outputs[i].visible != nullptr && parameters.inputs[i].count != 0)
            outputs[i].count = KeepVisibleNodes(parameters.inputs[i], outputs[i].visible, outputs[i].count, parameters);
}

void CullSceneInputs(SceneCullingParameters& parameters, CullingOutput outputs[kCullingInputCount])
{
    if (parameters.useOcclusionCulling && parameters.occlusionDataPresent && parameters.occlusionQuery != nullptr)
    {
        if (CullWithOcclusion(parameters, outputs))
            return;
        // Outside the occlusion data: this culling goes on without it.
        parameters.useOcclusionCulling = false;
        parameters.occlusionDataPresent = false;
    }
    for (int i = 0; i < kCullingInputCount; ++i)
    {
        const CullingInput& input = parameters.inputs[i];
        CullingOutput& output = outputs[i];
        output.count = 0;
        if (input.count == 0 || output.visible == nullptr)
            continue;
        const int survivors = CullBoxesAgainstPlanes(input.boxes, input.count, parameters.cullingPlanes,
                                                     parameters.cullingPlaneCount, output.visible);
        output.count = KeepVisibleNodes(input, output.visible, survivors, parameters);
    }
}

void CollectVisibleNodes(const SceneCullingParameters& parameters, const CullingOutput outputs[kCullingInputCount],
                         GrowableArray<VisibleNode>& visibleNodes, GrowableArray<BaseRenderer*>& willRenderObject)
{
    uint64_t total = visibleNodes.size();
    for (int i = 0; i < kCullingInputCount; ++i)
        total += uint64_t(outputs[i].count);
    visibleNodes.reserve(total);
    for (int i = 0; i < kCullingInputCount; ++i)
    {
        const SceneNode* nodes = parameters.inputs[i].nodes;
        for (int32_t k = 0; k < outputs[i].count; ++k)
        {
            const SceneNode& node = nodes[outputs[i].visible[k]];
            if (node.needsWillRenderObject)
                willRenderObject.push_back(node.renderer);
            VisibleNode visible;
            visible.renderer = node.renderer;
            visible.extra = 0;
            visible.layer = node.layer;
            visibleNodes.push_back(visible);
        }
    }
}

void CopyVisibleNodeTransforms(GrowableArray<VisibleNode>& visibleNodes)
{
    for (VisibleNode& node : visibleNodes)
    {
        node.renderer->RefreshTransformInfoIfDirty();
        node.transform = node.renderer->GetTransformInfo();
    }
}
