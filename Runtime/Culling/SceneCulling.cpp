// The plane and node tests of camera culling and the visible-node records.
#include "Runtime/Culling/SceneCulling.h"

#include <cmath>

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

void CullSceneInputs(SceneCullingParameters& parameters, CullingOutput outputs[kCullingInputCount])
{
    // No occlusion kit answers here: culling goes on as for a camera outside the occlusion data.
    parameters.useOcclusionCulling = false;
    parameters.occlusionDataPresent = false;
    for (int i = 0; i < kCullingInputCount; ++i)
    {
        const CullingInput& input = parameters.inputs[i];
        CullingOutput& output = outputs[i];
        output.count = 0;
        if (input.count == 0 || output.visible == nullptr)
            continue;
        const int survivors = CullBoxesAgainstPlanes(input.boxes, input.count, parameters.cullingPlanes,
                                                     parameters.cullingPlaneCount, output.visible);
        int kept = 0;
        for (int k = 0; k < survivors; ++k)
        {
            const int32_t index = output.visible[k];
            if (NodeVisible(input.nodes[index], input.boxes[index], parameters))
                output.visible[kept++] = index;
        }
        output.count = kept;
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
