// The light manager's list, light culling for a camera and for each object, and the light blocks of the
// forward and vertex-lit loops.
//
// Rules kept: light culling takes the occlusion step (lights the occlusion data hides drop out) and the shadow range
// test as optional callbacks.
#include "Runtime/Camera/LightManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// Objects of this renderer type never take light probes in BuildForwardLightsBlock, whatever their
// useLightProbes flag says.
constexpr int kIntermediateRendererType = 9;
// For sprites CullLightsForObject skips the sphere test on point lights, so the world box overlap
// alone decides.
constexpr int kSpriteRendererType = 4;
// This ties to the four-component vectors that SetupForwardBaseLights fills, one component per
// light. BuildForwardLightsBlock also spells the limit as a literal when it tests vertex.size() >
// 3, so the two have to change together.
constexpr int kMaxForwardVertexLights = 4;

// ---- Geometry of light volumes ----

float GetOutsideDistance(const Vector3f& p, const Plane* planes, int count)
{
    // The plane the point is outside of by the least amount.
    float closest = -std::numeric_limits<float>::infinity();
    // A point inside the volume has no negative distance and gives 0. With distances -3, 5 and -1
    // the result is 1. With unit normals the smallest such value can't exceed the real distance to
    // a convex volume, so a light is not dropped too early by this measure.
    bool outside = false;
    for (int i = 0; i < count; ++i)
    {
        const float d = planes[i].GetDistanceToPoint(p);
        if (d < 0.0f && d > closest)
        {
            closest = d;
            outside = true;
        }
    }
    return outside ? -closest : 0.0f;
}

// Boxes overlap when their centres are closer than the summed half sizes on each of the three
// axes. The comparison is strict, so boxes that only touch don't count. An infinite extent passes
// against any finite box.
bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    const Vector3f d = a.m_Center - b.m_Center;
    return std::fabs(d.x) < a.m_Extent.x + b.m_Extent.x && std::fabs(d.y) < a.m_Extent.y + b.m_Extent.y &&
           std::fabs(d.z) < a.m_Extent.z + b.m_Extent.z;
}

// Works in whatever space the box and the planes share; CullLightsForObject passes both in the
// object's local space. The test is conservative: a box near a frustum edge can pass although it
// lies outside.
bool IntersectAABBFrustumFull(const AABB& box, const Plane planes[6])
{
    for (int i = 0; i < 6; ++i)
    {
        const Vector3f& n = planes[i].normal;
        // The half size of the box projected on the plane normal, which is how far the box reaches
        // from its centre towards the plane. The box is rejected only if even its nearest corner
        // is behind the plane.
        const float reach = std::fabs(n.x) * box.m_Extent.x + std::fabs(n.y) * box.m_Extent.y +
                            std::fabs(n.z) * box.m_Extent.z;
        if (Dot(n, box.m_Center) + planes[i].distance + reach < 0.0f)
            return false;
    }
    return true;
}

// Compares squared distances, which saves a square root. The point is measured to the nearest spot
// of the box, so a centre inside the box gives 0 and passes for any non-zero radius.
bool IntersectAABBSphere(const AABB& box, const Vector3f& center, float radius)
{
    return SqrDistancePointAABB(center, box) < radius * radius;
}

// Apex, then the far corners (-h,-h), (h,-h), (h,h), (-h,h) in the light's X and Y.
void GetSpotLightPyramid(const Matrix4x4f& lightToWorld, float range, float cotangent, Vector3f out[5])
{
    const Vector3f x = lightToWorld.GetAxisX(), y = lightToWorld.GetAxisY(), z = lightToWorld.GetAxisZ();
    const Vector3f p = lightToWorld.GetPosition();
    // The cotangent is that of half the spot angle, so dividing by it gives the half width of the
    // far face. A range of 10 with a 90 degree spot has cotangent 1 and h = 10. A zero cotangent
    // would divide by zero.
    const float h = range / cotangent;
    const Vector3f far = p + z * range;
    out[0] = p;
    out[1] = far - x * h - y * h;
    out[2] = far + x * h - y * h;
    out[3] = far + x * h + y * h;
    out[4] = far - x * h + y * h;
}

// Clips a convex polygon by the plane (inside where the distance is >= 0); count of the result.
int ClipPolygonByPlane(const Vector3f* in, int count, const Plane& plane, Vector3f* out)
{
    if (count < 3)
        return 0;
    // Walks the edges a to b and emits the end point b when it is inside, plus the crossing point
    // when the edge changes side. The order of the corners is kept, so the result is again a
    // convex polygon. The caller's array needs room for one more corner than came in.
    int n = 0;
    for (int k = 0; k < count; ++k)
    {
        const Vector3f& a = in[k];
        const Vector3f& b = in[(k + 1) % count];
        const float da = plane.GetDistanceToPoint(a), db = plane.GetDistanceToPoint(b);
        const bool aIn = !(da < 0.0f), bIn = !(db < 0.0f);
        auto intersect = [&]() {
            const float m = Dot(plane.normal, b - a);
            // An edge almost parallel to the plane has no stable crossing point, so none is
            // emitted and the division below can't blow up.
            if (std::fabs(m) < 1e-6f)
                return;
            const float t = (-Dot(plane.normal, a) - plane.distance) / m;
            if (t < 0.0f || t > 1.0f)
                return;
            out[n++] = a + (b - a) * t;
        };
        if (aIn && bIn)
            out[n++] = b;
        else if (aIn && !bIn)
            intersect();
        else if (!aIn && bIn)
        {
            intersect();
            out[n++] = b;
        }
    }
    return n;
}

// Grows the bounds by the clipped corners of each polygon in clip space after the divide by w,
// then cuts them to the -1..1 range. Clipping has to come first: corners behind the eye have a
// negative w and would project mirrored.
void ProjectPolygonsToScreenBounds(const Vector3f* const* polygons, const int* counts, int polygonCount,
                                   const Plane& plane, const Matrix4x4f& m, MinMaxAABB& bounds)
{
    for (int i = 0; i < polygonCount; ++i)
    {
        // Inputs here have three or four corners and a single plane adds at most one, so 16 leaves
        // ample room.
        Vector3f clipped[16];
        const int n = ClipPolygonByPlane(polygons[i], counts[i], plane, clipped);
        for (int k = 0; k < n; ++k)
        {
            const Vector3f& p = clipped[k];
            const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
            Vector3f projected(0.0f, 0.0f, 0.0f);
            // Guards the perspective divide against a w of zero, which belongs to points in the
            // plane of the eye.
            if (std::fabs(w) > 1e-7f)
                projected = m.MultiplyPoint3(p) / w;
            bounds.Encapsulate(projected);
        }
    }
    bounds.m_Min.x = std::max(bounds.m_Min.x, -1.0f);
    bounds.m_Min.y = std::max(bounds.m_Min.y, -1.0f);
    bounds.m_Max.x = std::min(bounds.m_Max.x, 1.0f);
    bounds.m_Max.y = std::min(bounds.m_Max.y, 1.0f);
}

// The rectangle (viewport-relative) that the light's volume covers beyond the near plane; false when none.
bool CalculateLightScreenRect(const Light& light, const LightCullingInput& input, Rectf& rect)
{
    const float range = light.GetRange();
    Vector3f faces[6][4];
    const Vector3f* polygons[6];
    int counts[6];
    int polygonCount = 0;
    if (light.GetType() == kLightTypePoint)
    {
        const Vector3f c = light.GetWorldPosition();
        Vector3f corner[8];
        // Bit 0 of the index picks the sign on X, bit 1 on Y and bit 2 on Z, so corner 5 is (+, -,
        // +). The quad table below relies on this numbering, and each of its rows walks around one
        // face of the cube.
        for (int i = 0; i < 8; ++i)
            corner[i] = c + Vector3f((i & 1) ? range : -range, (i & 2) ? range : -range, (i & 4) ? range : -range);
        static const int kQuads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4},
                                         {1, 5, 7, 3}};
        for (int f = 0; f < 6; ++f)
        {
            for (int k = 0; k < 4; ++k)
                faces[f][k] = corner[kQuads[f][k]];
            polygons[f] = faces[f];
            counts[f] = 4;
        }
        polygonCount = 6;
    }
    else
    {
        Vector3f pyramid[5];
        GetSpotLightPyramid(light.GetPositionRotationMatrix(), range, light.GetCotanHalfSpotAngle(), pyramid);
        // Each side face joins the apex to two neighbouring far corners; the modulo closes the
        // ring, so the last side uses corners 4 and 1. The far face follows as the fifth polygon.
        for (int s = 0; s < 4; ++s)
        {
            faces[s][0] = pyramid[0];
            faces[s][1] = pyramid[1 + s];
            faces[s][2] = pyramid[1 + (s + 1) % 4];
            polygons[s] = faces[s];
            counts[s] = 3;
        }
        for (int k = 0; k < 4; ++k)
            faces[4][k] = pyramid[1 + k];
        polygons[4] = faces[4];
        counts[4] = 4;
        polygonCount = 5;
    }
    const Vector3f& d = input.viewDirection;
    // The depth of the near plane along the view direction, measured from the world origin and not
    // from the eye, because the clip plane is written in world space.
    const float f = Dot(d, input.eyePosition) + input.nearPlane;
    Plane clip;
    clip.normal = d;
    // Moves the clip plane slightly beyond the near plane, by an amount that grows with the sizes
    // involved so that it survives float rounding. With a range of 10 and f = 0.3 the shift is
    // 0.00103.
    clip.distance = -(f + 0.0001f * (range + std::fabs(f)));
    MinMaxAABB bounds;
    ProjectPolygonsToScreenBounds(polygons, counts, polygonCount, clip, input.cameraWorldToClip, bounds);
    if (!(bounds.m_Min.x < bounds.m_Max.x || bounds.m_Min.y < bounds.m_Max.y))
        return false;
    // Maps -1..1 to 0..1, and widths by half. Horizontal bounds of -0.5 to 1 become x = 0.25 and
    // width = 0.75.
    rect = Rectf((bounds.m_Min.x + 1.0f) * 0.5f, (bounds.m_Min.y + 1.0f) * 0.5f,
                 (bounds.m_Max.x - bounds.m_Min.x) * 0.5f, (bounds.m_Max.y - bounds.m_Min.y) * 0.5f);
    return true;
}

float Luminance(const ColorRGBAf& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// A light that was not actually lightmapped counts as realtime, whatever its setting says, since
// no lightmap holds its light. Area lights are reported as baked in any case.
int32_t LightmappingModeOf(const Light& light)
{
    if (light.GetType() == kLightTypeArea)
        return kLightmappingBaked;
    return light.GetActuallyLightmapped() ? light.GetLightmapping() : kLightmappingRealtime;
}

// Resets the entry first, so callers must set their own fields after this call; anything written
// earlier is lost.
void FillCommon(VisibleLight& visible, Light& light)
{
    visible = VisibleLight();
    visible.light = &light;
    visible.lightmappingMode = LightmappingModeOf(light);
    visible.cullingMask = light.GetCullingMask();
    visible.hasCookie = light.GetCookie() != nullptr ? 1 : 0;
    visible.renderMode = light.GetRenderMode();
    visible.lightType = light.GetType();
}

// A directional light has no place or reach, so it gets infinite bounds, the full screen rectangle
// and no fade. It may cast shadows here without the range checks that AddSpotOrPoint makes.
void AddDirectional(VisibleLights& out, Light& light)
{
    VisibleLight visible;
    FillCommon(visible, light);
    visible.mayCastShadows = true;
    visible.inLightPrepass = true;
    const float inf = std::numeric_limits<float>::infinity();
    visible.bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(inf, inf, inf));
    visible.screenRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    visible.isOffscreen = 0;
    visible.visibilityFade = 1.0f;
    out.lights.push_back(visible);
}

// Bounding sphere of a spot or point light, centred on the light's position. For a spot the radius
// is longer than the range, because the rim of the cone lies farther from the apex than the middle
// of its far face.
struct LightSphere
{
    Light* light;
    Vector3f center;
    float radius;
};

// Turns one culled sphere into an entry of the list. Bounds and depth limits are worked out first,
// because the shadow decision reads them, and the lightmapping step at the end reads the shadow
// decision.
void AddSpotOrPoint(VisibleLights& out, const LightCullingInput& input, const LightSphere& sphere, bool onscreen,
                    const Rectf& rect, float fade, bool shadowsPossible)
{
    Light& light = *sphere.light;
    VisibleLight visible;
    FillCommon(visible, light);
    visible.inLightPrepass = onscreen;
    visible.isOffscreen = onscreen ? 0 : 1;
    visible.screenRect = rect;
    visible.visibilityFade = fade;
    // Makes depthOf return the distance from the eye along the view direction, with the eye itself
    // at 0, which is the scale of nearClip, farClip and shadowRange.
    const float viewDistance = -Dot(input.viewDirection, input.eyePosition);
    auto depthOf = [&](const Vector3f& p) { return Dot(input.viewDirection, p) + viewDistance; };
    const float depth = depthOf(sphere.center);
    float nearest = depth - sphere.radius;
    if (light.GetType() == kLightTypePoint)
    {
        visible.bounds = AABB(sphere.center, Vector3f(sphere.radius, sphere.radius, sphere.radius));
        // Both tests lean towards reporting a crossing: the radius is widened by 27 percent and
        // the clip distances are shifted by 0.1 percent. With a radius of 10 at depth 13 the near
        // value is 13 - 12.7 = 0.3, so a near clip of 0.3 counts as crossed.
        visible.intersectsNear = input.nearClip * 1.001f >= depth - sphere.radius * 1.27f;
        visible.intersectsFar = input.farClip * 0.999f <= depth + sphere.radius * 1.27f;
    }
    else
    {
        Vector3f pyramid[5];
        GetSpotLightPyramid(light.GetPositionRotationMatrix(), light.GetRange(), light.GetCotanHalfSpotAngle(),
                            pyramid);
        float minDepth = std::numeric_limits<float>::infinity(), maxDepth = -minDepth;
        MinMaxAABB box;
        for (const Vector3f& p : pyramid)
        {
            const float z = depthOf(p);
            minDepth = std::min(minDepth, z);
            maxDepth = std::max(maxDepth, z);
            box.Encapsulate(p);
        }
        visible.intersectsNear = input.nearClip * 1.001f >= minDepth;
        visible.intersectsFar = input.farClip * 0.999f <= maxDepth;
        // The sphere around a spot also covers the space behind its apex, where it gives no light.
        // Taking the larger of the two depths gives a tighter start for the far clip and shadow
        // range tests.
        nearest = std::max(nearest, minDepth);
        if (input.farClip < nearest)
        {
            visible.inLightPrepass = false;
            visible.screenRect = Rectf();
        }
        visible.bounds = AABB(box);
    }
    // The light's volume starts at or beyond the shadow distance, so no shadow of it could be
    // seen.
    if (nearest >= input.shadowRange)
        visible.mayCastShadows = false;
    else
    {
        visible.mayCastShadows = shadowsPossible;
        if (visible.mayCastShadows && input.useShadowCullSphere)
        {
            const float sum = sphere.radius + input.shadowCullSphereRadius;
            // The two spheres touch or overlap when their centres are no farther apart than the
            // sum of the radii, compared in squares.
            const bool overlaps = SqrMagnitude(sphere.center - input.shadowCullSphereCenter) <= sum * sum;
            // Without a callback the range test counts as passed. The callback gets
            // visible.bounds, so the bounds have to be filled before this point.
            const bool inRange = input.isObjectWithinShadowRange == nullptr ||
                                 input.isObjectWithinShadowRange(visible.bounds, input.shadowUser);
            if (!overlaps || !inRange)
                visible.mayCastShadows = false;
        }
    }
    // In mixed mode a light that can't cast shadows in this view is taken out of the prepass and
    // loses its rectangle, but it stays in the list for the per-object culling.
    if (visible.lightmappingMode == kLightmappingBakedAndRealtime && !visible.mayCastShadows)
    {
        visible.inLightPrepass = false;
        visible.screenRect = Rectf();
    }
    out.lights.push_back(visible);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

ColorRGBAf LinearLightColor(const Light& light) { return LightColorInActiveSpace(light.GetColor()); }

// Adds a block with room for its light pointers right behind it and reports where it starts. Keep
// the offset and not the returned pointer: the next append may move the buffer. The resize zeroes
// the new bytes.
template <class Block>
Block* AppendBlock(std::vector<uint8_t>& buffer, size_t lightCount, size_t& offset)
{
    offset = buffer.size();
    buffer.resize(offset + sizeof(Block) + lightCount * sizeof(VisibleLight*));
    return reinterpret_cast<Block*>(buffer.data() + offset);
}

// Gives -1 both for a name that isn't known and for one that is known but isn't a vector.
// SetVectorIfKnown then skips the write.
int BuiltinVectorIndex(const char* name)
{
    int index = -1;
    return FindBuiltinShaderName(name, &index) == kBuiltinNameVector ? index : -1;
}

int BuiltinMatrixIndex(const char* name)
{
    int index = -1;
    return FindBuiltinShaderName(name, &index) == kBuiltinNameMatrix ? index : -1;
}

void SetVectorIfKnown(BuiltinShaderParamValues& params, int index, float x, float y, float z, float w)
{
    if (index >= 0)
        params.SetVector(index, x, y, z, w);
}

// The w component tells the two cases apart: 1 with a world position, 0 with a direction. The
// direction is the negated forward axis, so it points from the surface towards the light.
void SetLightMatrixAndPosition(const Light& light, bool positional)
{
    BuiltinShaderParamValues& params = GetGfxDevice().GetBuiltinParamValues();
    if (positional)
    {
        const Vector3f p = light.GetWorldPosition();
        params.SetVector(kShaderVecWorldSpaceLightPos0, p.x, p.y, p.z, 1.0f);
    }
    else
    {
        const Vector3f d = -light.GetForward();
        params.SetVector(kShaderVecWorldSpaceLightPos0, d.x, d.y, d.z, 0.0f);
    }
    // Looked up once, on the first call, and kept for the life of the process. The matrix is
    // written only if the name is known and the light delivers one; otherwise the earlier value
    // stays in place.
    static const int lightMatrix = BuiltinMatrixIndex("_LightMatrix0");
    Matrix4x4f m;
    if (lightMatrix >= 0 && light.GetLightMatrix(light.GetWorldToLightMatrix(), m))
        params.SetMatrix(lightMatrix, m.GetPtr());
}
}

// ---- The list ----

LightManager::LightManager()
{
    // The list is a ring with m_Head as a sentinel, so an empty list is a head linked to itself.
    // Adding and removing then need no special case for the first or last light.
    m_Head.prev = &m_Head;
    m_Head.next = &m_Head;
}

// The nodes live inside the lights, so each one is unlinked here; otherwise a light that outlives
// the manager would keep pointers into the dead head.
LightManager::~LightManager()
{
    while (m_Head.next != &m_Head)
        RemoveLight(*m_Head.next->owner);
}

// Unlinks first, so adding a light twice can't corrupt the ring; it just moves to the end. New
// lights go to the tail, which keeps the walk in order of adding.
void LightManager::AddLight(Light& light)
{
    RemoveLight(light);
    LightListNode& node = light.GetListNode();
    node.prev = m_Head.prev;
    node.next = &m_Head;
    // Has to run before m_Head.prev is overwritten, as it still needs the old tail. In an empty
    // list that tail is the head itself, so this also sets m_Head.next.
    m_Head.prev->next = &node;
    m_Head.prev = &node;
}

void LightManager::RemoveLight(Light& light)
{
    LightListNode& node = light.GetListNode();
    if (!node.IsLinked())
        return;
    node.prev->next = node.next;
    node.next->prev = node.prev;
    // Clearing both links marks the node as free, so a second removal returns early and doesn't
    // touch former neighbours.
    node.prev = node.next = nullptr;
}

std::vector<Light*> LightManager::GetLights(LightType type, int layer) const
{
    std::vector<Light*> result;
    // A layer outside 0..31 gives an empty mask and thus an empty result. The check also avoids a
    // shift by 32 or more, which is undefined in C++.
    const uint32_t bit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
    for (const LightListNode* node = m_Head.next; node != &m_Head; node = node->next)
        if (node->owner->GetType() == type && (node->owner->GetCullingMask() & bit) != 0)
            result.push_back(node->owner);
    return result;
}

std::vector<Light*> LightManager::GetAllLights() const
{
    std::vector<Light*> result;
    for (const LightListNode* node = m_Head.next; node != &m_Head; node = node->next)
        result.push_back(node->owner);
    return result;
}

// Walks the whole ring on each call, as no count is stored; keep it out of inner loops.
size_t LightManager::GetLightCount() const
{
    size_t count = 0;
    for (const LightListNode* node = m_Head.next; node != &m_Head; node = node->next)
        ++count;
    return count;
}

LightManager& GetLightManager()
{
    static LightManager manager;
    return manager;
}

// ---- Culling for a camera ----

void CullVisibleLights(const LightCullingInput& input, VisibleLights& out)
{
    // Starts from an empty result, so the caller can reuse one object between cameras. The list is
    // then built in a fixed order: directional lights with the main one first, onscreen spots,
    // onscreen points, offscreen spots, offscreen points. The counts and the per-object functions
    // depend on that order.
    out = VisibleLights();
    const bool shadowsPossible = input.shadowRange > input.nearClip;

    std::vector<Light*> directional;
    std::vector<LightSphere> spheres;
    for (Light* light : GetLightManager().GetAllLights())
    {
        const int type = light->GetType();
        if (type == kLightTypeArea)
            continue;
        // A light that is fully in the lightmaps needs no realtime work. One that is set to baked
        // but was never actually lightmapped goes on.
        if (light->GetActuallyLightmapped() && light->GetLightmapping() == kLightmappingBaked)
            continue;
        if ((input.cullingMask & light->GetCullingMask()) == 0)
            continue;
        if (light->GetIntensity() < 0.01f || !light->IsValidToRender())
            continue;
        if (type == kLightTypeDirectional)
            directional.push_back(light);
        else if (type == kLightTypeSpot || type == kLightTypePoint)
        {
            // The far rim of the cone is range / cos(half angle) away from the apex. A range of 10
            // and a half angle of 60 degrees give a radius of 20.
            float radius = light->GetRange();
            if (type == kLightTypeSpot)
                radius *= light->GetInvCosHalfSpotAngle();
            spheres.push_back({light, light->GetWorldPosition(), radius});
        }
        else
            ErrorString("Unsupported light type", light->GetInstanceID());
    }

    std::vector<int> visible;
    std::vector<std::pair<int, float>> fading;
    for (int i = 0; i < static_cast<int>(spheres.size()); ++i)
    {
        const float dist = GetOutsideDistance(spheres[i].center, input.cullingPlanes, 6);
        const float radius = spheres[i].radius;
        // The sphere reaches the culling volume. A light of range 0 passes neither this test nor
        // the next one and is left out.
        if (radius > dist)
            visible.push_back(i);
        else if (dist < 2.0f * radius)
            fading.push_back({i, 1.0f - (dist - radius) / radius});
    }
    // Only the lights that reach the volume go to the callback; the fading ones bypass it.
    if (input.filterOccludedSpheres != nullptr && !visible.empty())
    {
        std::vector<float> packed(spheres.size() * 4);
        for (size_t i = 0; i < spheres.size(); ++i)
        {
            packed[4 * i] = spheres[i].center.x;
            packed[4 * i + 1] = spheres[i].center.y;
            packed[4 * i + 2] = spheres[i].center.z;
            packed[4 * i + 3] = spheres[i].radius;
        }
        std::vector<int32_t> indices(visible.begin(), visible.end());
        // The callback gets indices into the packed array of x, y, z and radius, which covers all
        // spheres so that the indices keep their meaning. The kept ones are expected at the front
        // of the index list, with their number returned; the clamp below holds that number within
        // the list.
        const int kept = input.filterOccludedSpheres(indices.data(), int(indices.size()),
                                                     reinterpret_cast<const float (*)[4]>(packed.data()),
                                                     int(spheres.size()), input.occlusionUser);
        visible.assign(indices.begin(), indices.begin() + std::clamp(kept, 0, int(indices.size())));
    }

    out.lights.reserve(directional.size() + visible.size() + fading.size());

    // The main light: the first with the strictly greatest importance above 0.
    int mainIndex = -1;
    float best = 0.0f;
    for (int i = 0; i < static_cast<int>(directional.size()); ++i)
    {
        const Light& light = *directional[i];
        float importance = light.GetIntensity() * Luminance(light.GetColor());
        // Favours lights with shadows strongly: a white light of intensity 0.1 with shadows scores
        // 1.6 and beats one of intensity 1 without.
        if (light.GetShadows().m_Type != 0)
            importance *= 16.0f;
        if (light.GetRenderMode() == kLightRenderNeverPixel || light.GetType() == kLightTypeArea ||
            (light.GetActuallyLightmapped() && light.GetLightmapping() == kLightmappingBaked))
            importance = 0.0f;
        if (importance > best)
        {
            best = importance;
            mainIndex = i;
        }
    }
    // The main light has to be entry 0, because BuildForwardLightsBlock finds it there whenever
    // hasMainLight is set.
    if (mainIndex >= 0)
    {
        AddDirectional(out, *directional[mainIndex]);
        out.hasMainLight = true;
    }
    for (int i = 0; i < static_cast<int>(directional.size()); ++i)
        if (i != mainIndex)
            AddDirectional(out, *directional[i]);
    out.directionalCount = out.lights.size();

    // Starts with the fading lights; the loop below adds those whose volume has no rectangle
    // beyond the near plane, at full fade. It must therefore finish before the offscreen entries
    // are written.
    std::vector<std::pair<int, float>> offscreen = fading;
    for (int type : {int(kLightTypeSpot), int(kLightTypePoint)})
    {
        const size_t before = out.lights.size();
        for (int i : visible)
        {
            const LightSphere& sphere = spheres[i];
            if (sphere.light->GetType() != type)
                continue;
            Rectf rect;
            if (!CalculateLightScreenRect(*sphere.light, input, rect))
                offscreen.push_back({i, 1.0f});
            else if (rect.width > 1e-5f && rect.height > 1e-5f)
                AddSpotOrPoint(out, input, sphere, true, rect, 1.0f, shadowsPossible);
        }
        (type == kLightTypeSpot ? out.onscreenSpotCount : out.onscreenPointCount) = out.lights.size() - before;
    }
    for (int type : {int(kLightTypeSpot), int(kLightTypePoint)})
    {
        const size_t before = out.lights.size();
        for (const auto& [i, fade] : offscreen)
            if (spheres[i].light->GetType() == type)
                AddSpotOrPoint(out, input, spheres[i], false, Rectf(), fade, shadowsPossible);
        (type == kLightTypeSpot ? out.offscreenSpotCount : out.offscreenPointCount) = out.lights.size() - before;
    }
}

// ---- Culling for one object ----

void CullLightsForObject(const VisibleLights& lights, const AABB& worldAABB, const AABB& localAABB,
                         const Matrix4x4f& worldMatrix, int rendererType, uint32_t layerMask, bool baked,
                         bool dualLightmaps, float invScale, std::vector<int32_t>& indices)
{
    // A mixed light already contributes through the lightmap of a baked object, so it is skipped
    // there unless dual lightmaps are in use.
    auto bakedAway = [&](const VisibleLight& light) {
        return baked && light.lightmappingMode == kLightmappingBakedAndRealtime && !dualLightmaps;
    };
    const int total = static_cast<int>(lights.lights.size());
    const int directionalCount = static_cast<int>(std::min<uint64_t>(lights.directionalCount, total));
    // The directional lights sit at the front and need only the layer and lightmap checks. Results
    // are appended and indices is not cleared, so the caller provides an empty list. They come out
    // in ascending order, which keeps offscreen lights last.
    for (int i = 0; i < directionalCount; ++i)
    {
        const VisibleLight& light = lights.lights[i];
        if ((layerMask & light.cullingMask) != 0 && !bakedAway(light))
            indices.push_back(i);
    }
    const Vector3f objectPosition = worldMatrix.GetPosition();
    for (int i = directionalCount; i < total; ++i)
    {
        const VisibleLight& visible = lights.lights[i];
        if (bakedAway(visible) || (layerMask & visible.cullingMask) == 0 ||
            !IntersectAABBAABB(visible.bounds, worldAABB))
            continue;
        const Light& light = *visible.light;
        if (visible.lightType == kLightTypeSpot)
        {
            const float range = light.GetRange();
            Matrix4x4f projection, flip, m;
            // Builds a matrix from the object's local space to the light's clip space, so the
            // extracted planes are in local space. The tight local box can then be tested
            // directly, without growing it for rotation.
            projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), std::max(range * 1e-5f, 1e-4f), range);
            // The light shines along its positive Z axis while the projection looks down negative
            // Z, so Z is mirrored in between.
            flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
            m = projection;
            m *= flip;
            m *= light.GetWorldToLightMatrix();
            m *= worldMatrix;
            Plane planes[6];
            ExtractProjectionPlanes(m, planes);
            if (!IntersectAABBFrustumFull(localAABB, planes))
                continue;
        }
        else if (visible.lightType == kLightTypePoint && rendererType != kSpriteRendererType)
        {
            const Vector3f offset = light.GetWorldPosition() - objectPosition;
            const float s2 = invScale * invScale;
            // Moves the light into local space without inverting the matrix, which holds for a
            // uniform scale. With scale 2, an offset of 6 along X gives a dot product of 12, and
            // 12 * 0.25 = 3. The range shrinks by invScale alone, from 4 to 2.
            const Vector3f local(Dot(offset, worldMatrix.GetAxisX()) * s2, Dot(offset, worldMatrix.GetAxisY()) * s2,
                                 Dot(offset, worldMatrix.GetAxisZ()) * s2);
            if (!IntersectAABBSphere(localAABB, local, light.GetRange() * invScale))
                continue;
        }
        indices.push_back(i);
    }
}

// ---- Importance ----

float LightImportance(const VisibleLight& visible, const Vector3f& objectCenter)
{
    // Ranks a light by brightness, reduced by distance for spots and points. The shift of 1000 for
    // forced render modes puts those lights ahead of or behind the automatic ones at ordinary
    // intensities, and BuildForwardLightsBlock tests for gaps of that size.
    const Light& light = *visible.light;
    float importance = light.GetIntensity() * Luminance(light.GetColor());
    if (light.GetType() == kLightTypeDirectional)
    {
        if (light.GetShadows().m_Type != 0)
            importance *= 16.0f;
    }
    else
        importance *= 1.0f / (1.0f + GetLightQuadAttenuation(light.GetRange()) *
                                         SqrMagnitude(objectCenter - light.GetWorldPosition()));
    if (light.GetRenderMode() == kLightRenderAlwaysPixel)
        importance += 1000.0f;
    else if (light.GetRenderMode() == kLightRenderNeverPixel)
        importance -= 1000.0f;
    return importance;
}

// Strongest first. The sort is not stable, so lights of equal importance can come out in any
// order. The indices must be valid entries of lights.
void SortLightsByImportance(const int32_t* indices, int count, const VisibleLights& lights,
                            const Vector3f& objectCenter, std::vector<LightImportanceEntry>& out)
{
    out.clear();
    for (int i = 0; i < count; ++i)
        out.push_back({indices[i], LightImportance(lights.lights[indices[i]], objectCenter)});
    std::sort(out.begin(), out.end(), [](const LightImportanceEntry& a, const LightImportanceEntry& b) {
        return a.importance > b.importance;
    });
}

int GetVertexLightLimit() { return std::min(gGraphicsCaps.maxLights, 8); }

// ---- Blocks ----

size_t BuildForwardLightsBlock(std::vector<uint8_t>& buffer, const int32_t* indices, int count,
                               const VisibleLights& lights, const LightObjectData& object, bool lightmapped,
                               bool dualLightmaps, bool vertexOnly, int pixelLightLimit, bool noAdditive,
                               const ColorRGBAf& ambient)
{
    LightProbes* probes = GetLightProbes();
    // Probes need a baked tetrahedron mesh; without one the object falls back to ambient and
    // lights alone.
    const bool useProbes = object.rendererType != kIntermediateRendererType && object.useLightProbes &&
                           probes != nullptr && probes->GetTetrahedraCount() > 0;

    int usable = count;
    // Offscreen lights are at the end of the index list, so the first one found ends the usable
    // part. Vertex-only objects keep them, because SetupVertexLights applies their fade.
    if (!vertexOnly)
        for (int i = 0; i < count; ++i)
            if (lights.lights[indices[i]].isOffscreen != 0)
            {
                usable = i;
                break;
            }
    const Vector3f center = object.worldAABB.GetCenter();
    // Scratch lists kept between objects (main thread only), so that an object costs no allocation.
    static std::vector<LightImportanceEntry> sorted;
    static std::vector<const VisibleLight*> additive, vertex;
    additive.clear();
    vertex.clear();
    SortLightsByImportance(indices, usable, lights, center, sorted);
    const int n = static_cast<int>(sorted.size());

    // Three colour values for each of nine coefficients, stored as sh[3 * j + channel]. For
    // vertex-only objects they stay 0 and the ambient colour isn't used.
    float sh[27] = {};
    const VisibleLight* mainLight = nullptr;
    float lastAdditiveFade = 1.0f, lastVertexFade = 1.0f;

    if (vertexOnly)
    {
        const int m = std::min(GetVertexLightLimit(), n);
        for (int i = 0; i < m; ++i)
            vertex.push_back(&lights.lights[sorted[i].index]);
    }
    else
    {
        if (lights.hasMainLight && !lights.lights.empty())
        {
            // The camera's main light serves this object only if the layers match, it has no
            // cookie, and it isn't a mixed light whose share the probes already hold.
            const VisibleLight& camMain = lights.lights[0];
            if ((object.layerMask & camMain.cullingMask) != 0 && camMain.hasCookie == 0 &&
                !(useProbes && !dualLightmaps && camMain.lightmappingMode == kLightmappingBakedAndRealtime))
                mainLight = &camMain;
        }
        // Cancels the constant term in SetSHShaderConstants: 3.5449078 times 1 / (2 * 1.7724539)
        // is 1, so the ambient colour reaches the shader unchanged.
        sh[0] = ambient.r * 3.5449078f;
        sh[1] = ambient.g * 3.5449078f;
        sh[2] = ambient.b * 3.5449078f;

        int transition = -1;
        for (int i = 0; i < n; ++i)
        {
            const VisibleLight& L = lights.lights[sorted[i].index];
            // For a lightmapped object a purely realtime light is not skipped or chosen as the
            // main light in this loop. It goes on to the additive test instead.
            const bool realtimeOnLightmapped = lightmapped && L.lightmappingMode == kLightmappingRealtime;
            if (mainLight != nullptr && sorted[i].index == 0 && !realtimeOnLightmapped)
                continue;
            // With no usable camera main light, the first directional light in order of importance
            // takes over, provided it has no cookie and isn't forced to be non-pixel.
            if (mainLight == nullptr && L.lightType == kLightTypeDirectional &&
                L.renderMode != kLightRenderNeverPixel && !realtimeOnLightmapped && L.hasCookie == 0)
            {
                mainLight = &L;
                continue;
            }
            const int additiveCount = static_cast<int>(additive.size());
            // Lights forced to pixel quality ignore the limit but still use it up. With a limit of
            // 2 and two forced lights, no automatic light gets a pass.
            if ((L.renderMode == kLightRenderAlwaysPixel ||
                 (L.renderMode != kLightRenderNeverPixel && additiveCount < pixelLightLimit)) &&
                !noAdditive)
            {
                additive.push_back(&L);
                if (L.renderMode != kLightRenderAlwaysPixel && static_cast<int>(additive.size()) == pixelLightLimit)
                    transition = i;
            }
            else if (!lightmapped)
            {
                if (L.lightType == kLightTypeDirectional || vertex.size() > 3)
                    AddLightToSH(object, *L.light, sh, 1.0f);
                else
                    vertex.push_back(&L);
            }
        }

        int c = static_cast<int>(additive.size() + vertex.size()) - 1;
        // The blend needs a neighbour on both sides in the sorted list, so the first and last
        // positions get none.
        if (transition > 0 && transition < n - 1)
        {
            const float before = sorted[transition - 1].importance, after = sorted[transition + 1].importance;
            // A gap of 1000 or more means the neighbours are split by a forced render mode, not by
            // brightness, so there is nothing to blend.
            if (before - after < 1000.0f)
            {
                // Shows where the light stands between its neighbours. With importances 1.0, 0.6
                // and 0.2 it is 0.4 / 0.801, about 0.5. As it sinks to the level of the next light
                // it nears 0, so a swap of the two isn't noticed. The 0.001 prevents a division by
                // zero for equal neighbours.
                const float F =
                    Clamp01((sorted[transition].importance - after) / (before - after + 0.001f));
                lastAdditiveFade = F;
                if (!lightmapped)
                {
                    if (lights.lights[sorted[transition].index].lightType == kLightTypeDirectional)
                        AddLightToSH(object, *lights.lights[sorted[transition].index].light, sh, 1.0f - F);
                    else
                    {
                        // The light is drawn as a pixel light at F and as a vertex light at 1 - F.
                        // It has to be first, because SetupForwardBaseLights applies the remainder
                        // to vertex light 0. If that makes five, the weakest is dropped.
                        vertex.insert(vertex.begin(), additive.back());
                        if (static_cast<int>(vertex.size()) > kMaxForwardVertexLights)
                        {
                            vertex.resize(kMaxForwardVertexLights);
                            c -= 1;
                        }
                    }
                }
            }
        }
        if (!vertex.empty())
        {
            lastVertexFade = 1.0f;
            if (c > 0 && c < n - 1)
            {
                const float before = sorted[c - 1].importance, after = sorted[c + 1].importance;
                if (before - after < 1000.0f)
                    lastVertexFade = Clamp01((sorted[c].importance - after) / (before - after + 0.001f));
            }
        }

        if (useProbes)
        {
            // An anchor lets an object take its probe lighting from a chosen position instead of
            // the centre of its bounds.
            const Vector3f position = object.hasProbeAnchor ? object.probeAnchorPosition : center;
            LightProbeSample sample;
            int32_t tetrahedron = -1;
            // The object's last tetrahedron is handed in as the start for the search.
            probes->GetInterpolatedLightProbe(position, object.lastTetrahedron, tetrahedron, sample);
            for (int k = 0; k < 27; ++k)
                sh[k] += sample.sh[k];
        }
    }

    size_t offset = 0;
    ForwardLightsBlock* block = AppendBlock<ForwardLightsBlock>(buffer, additive.size() + vertex.size(), offset);
    std::memcpy(block->sh, sh, sizeof(sh));
    block->mainLight = mainLight;
    block->additiveCount = static_cast<int32_t>(additive.size());
    block->vertexCount = static_cast<int32_t>(vertex.size());
    block->lastAdditiveFade = lastAdditiveFade;
    block->lastVertexFade = lastVertexFade;
    // The pointers follow the block directly, additive lights first and vertex lights after them;
    // SetupForwardBaseLights skips additiveCount entries to reach the second group. They point
    // into lights.lights, so that vector must not change while the block is in use.
    auto** refs = reinterpret_cast<const VisibleLight**>(block + 1);
    for (const VisibleLight* light : additive)
        *refs++ = light;
    for (const VisibleLight* light : vertex)
        *refs++ = light;
    return offset;
}

// Keeps the strongest lights up to the vertex limit and drops the others without any replacement.
// Offscreen lights are included, as their fade is applied when they are set up. Returns the offset
// of the block in the buffer.
size_t BuildVertexLitLightsBlock(std::vector<uint8_t>& buffer, const int32_t* indices, int count,
                                 const VisibleLights& lights, const LightObjectData& object)
{
    static std::vector<LightImportanceEntry> sorted; // scratch, main thread only
    SortLightsByImportance(indices, count, lights, object.worldAABB.GetCenter(), sorted);
    const int n = std::min(GetVertexLightLimit(), static_cast<int>(sorted.size()));
    size_t offset = 0;
    VertexLitLightsBlock* block = AppendBlock<VertexLitLightsBlock>(buffer, n, offset);
    block->count = n;
    block->padding = 0;
    auto** refs = reinterpret_cast<const VisibleLight**>(block + 1);
    for (int i = 0; i < n; ++i)
        refs[i] = &lights.lights[sorted[i].index];
    return offset;
}

// ---- Spherical harmonics ----

void AddLightToSH(const LightObjectData& object, const Light& light, float sh[27], float weight)
{
    const Vector3f center = object.worldAABB.GetCenter();
    Vector3f direction;
    float e = light.GetIntensity();
    if (light.GetType() == kLightTypeDirectional)
        direction = -light.GetForward();
    else
    {
        const Vector3f toLight = light.GetWorldPosition() - center;
        const float length = Magnitude(toLight);
        // A light at the centre of the object has no direction. The zero vector avoids a division
        // by zero and removes the directional terms, so the light acts almost evenly from all
        // sides.
        direction = length < 1e-5f ? Vector3f(0.0f, 0.0f, 0.0f) : toLight / length;
        const float range2 = light.GetRange() * light.GetRange();
        // Squared half diagonal of the object in world size. A local extent of (1, 1, 1) at scale
        // 2, so invScale 0.5, gives 12.
        const float s2 = SqrMagnitude(object.localAABB.GetExtent() / object.invScale);
        // A small light can't light a large object as a whole, so its energy drops by the ratio of
        // the squares. A range of 3 against the 12 above leaves 9 / 12 = 0.75.
        if (s2 > range2)
            e *= range2 / s2;
        // The distance is never taken as less than the object's half diagonal, so a light inside
        // the bounds doesn't flood the object.
        e *= 1.0f / (1.0f + GetLightQuadAttenuation(light.GetRange()) *
                                std::max(s2, SqrMagnitude(center - light.GetWorldPosition())));
    }
    const ColorRGBAf color = LinearLightColor(light);
    const float x = direction.x, y = direction.y, z = direction.z;
    // The order and the signs of these nine terms are a contract with SetSHShaderConstants, which
    // negates terms 1, 3, 5 and 7 again. Change both together, and keep in mind that the probe
    // samples are added to the same array.
    const float basis[9] = {0.2820948f,
                            -0.48860252f * y,
                            0.48860252f * z,
                            -0.48860252f * x,
                            1.0925485f * x * y,
                            -1.0925485f * y * z,
                            0.9461747f * (z * z - 1.0f / 3.0f),
                            -1.0925485f * x * z,
                            0.54627424f * (x * x - y * y)};
    const float channel[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c)
    {
        const float k = 2.0f * weight * e * channel[c] * 2.956793f;
        for (int j = 0; j < 9; ++j)
            sh[3 * j + c] += k * basis[j];
    }
}

// Packs the 27 coefficients into seven vectors: per channel one for the linear and constant terms
// and one for four quadratic terms, plus a shared one for the x * x - y * y term.
void SetSHShaderConstants(const float sh[27], BuiltinShaderParamValues& params)
{
    const float q = 1.7724539f;
    const float c0 = 1.0f / (2.0f * q), c1 = std::sqrt(3.0f) / (3.0f * q), c2 = std::sqrt(15.0f) / (8.0f * q),
                c3 = std::sqrt(5.0f) / (16.0f * q);
    static const int a[3] = {BuiltinVectorIndex("vorna_SHAr"), BuiltinVectorIndex("vorna_SHAg"),
                             BuiltinVectorIndex("vorna_SHAb")};
    static const int b[3] = {BuiltinVectorIndex("vorna_SHBr"), BuiltinVectorIndex("vorna_SHBg"),
                             BuiltinVectorIndex("vorna_SHBb")};
    static const int shc = BuiltinVectorIndex("vorna_SHC");
    for (int c = 0; c < 3; ++c)
    {
        // The z * z term was stored with its constant part taken off, so that part is folded into
        // w here. The shader then needs only a dot product with (normal, 1).
        SetVectorIfKnown(params, a[c], -c1 * sh[9 + c], -c1 * sh[3 + c], c1 * sh[6 + c], c0 * sh[c] - c3 * sh[18 + c]);
        SetVectorIfKnown(params, b[c], c2 * sh[12 + c], -c2 * sh[15 + c], 3.0f * c3 * sh[18 + c], -c2 * sh[21 + c]);
    }
    SetVectorIfKnown(params, shc, c2 / 2.0f * sh[24], c2 / 2.0f * sh[25], c2 / 2.0f * sh[26], 1.0f);
}

// ---- Device state ----

void SetupForwardBaseLights(const ForwardLightsBlock& block)
{
    if (!IsGfxDevice())
        return;
    BuiltinShaderParamValues& params = GetGfxDevice().GetBuiltinParamValues();
    SetSHShaderConstants(block.sh, params);

    static const int vertexLightOn = GetShaderKeywordIndex("VERTEXLIGHT_ON");
    // The keyword is global state that lasts from object to object, so it is set on one path and
    // cleared on the other.
    if (block.vertexCount > 0)
    {
        static const int posX = BuiltinVectorIndex("vorna_4LightPosX0"), posY = BuiltinVectorIndex("vorna_4LightPosY0"),
                         posZ = BuiltinVectorIndex("vorna_4LightPosZ0"),
                         atten = BuiltinVectorIndex("vorna_4LightAtten0");
        float x[4] = {0, 0, 0, 0}, y[4] = {0, 0, 0, 0}, z[4] = {0, 0, 0, 0}, at[4] = {1, 1, 1, 1};
        const VisibleLight* const* vertexLights = block.GetLights() + block.additiveCount;
        for (int j = 0; j < kMaxForwardVertexLights; ++j)
        {
            if (j >= block.vertexCount)
            {
                // Unused slots are set to black, or they would keep the colour of an earlier
                // object's light.
                params.SetVector(kShaderVecLight0Diffuse + j, 0.0f, 0.0f, 0.0f, 0.0f);
                continue;
            }
            const Light& light = *vertexLights[j]->light;
            float scale = 2.0f * light.GetIntensity();
            // Vertex light 0 takes the share that the last additive light gave up. This goes
            // before the test for the last light, so a single light that is both gets the additive
            // remainder. An additive fade of 1 means nothing was split off.
            if (j == 0 && block.lastAdditiveFade != 1.0f)
                scale *= 1.0f - block.lastAdditiveFade;
            else if (j == block.vertexCount - 1)
                scale *= block.lastVertexFade;
            const ColorRGBAf c = LinearLightColor(light);
            params.SetVector(kShaderVecLight0Diffuse + j, c.r * scale, c.g * scale, c.b * scale, c.a * scale);
            const Vector3f p = light.GetWorldPosition();
            x[j] = p.x;
            y[j] = p.y;
            z[j] = p.z;
            at[j] = GetLightQuadAttenuation(light.GetRange());
        }
        SetVectorIfKnown(params, posX, x[0], x[1], x[2], x[3]);
        SetVectorIfKnown(params, posY, y[0], y[1], y[2], y[3]);
        SetVectorIfKnown(params, posZ, z[0], z[1], z[2], z[3]);
        SetVectorIfKnown(params, atten, at[0], at[1], at[2], at[3]);
        EnableShaderKeyword(g_ShaderKeywords, vertexLightOn);
    }
    else
        DisableShaderKeyword(g_ShaderKeywords, vertexLightOn);

    if (block.mainLight != nullptr)
    {
        const Light& light = *block.mainLight->light;
        SetLightMatrixAndPosition(light, false);
        light.SetLightKeyword();
        light.SetLightShaderProps(1.0f);
    }
    else
        params.SetVector(kShaderVecLightColor0, 0.0f, 0.0f, 0.0f, 0.0f);
}

// Sets up one additive pass. The fade is meant for the block's lastAdditiveFade on its last
// additive light, which balances the share left in the vertex lights or harmonics.
void SetupForwardAddLight(const Light& light, float fade)
{
    if (!IsGfxDevice())
        return;
    SetLightMatrixAndPosition(light, light.GetType() != kLightTypeDirectional);
    light.SetLightKeyword();
    light.SetLightShaderProps(fade);
}

// The lights are expected strongest first, since those beyond the device limit are cut off the
// end. The fade lets lights just outside the view come in gradually. DisableLights then receives
// the first slot that was not filled.
void SetupVertexLights(int count, const VisibleLight* const* lights)
{
    const int n = std::min(gGraphicsCaps.maxLights, count);
    for (int i = 0; i < n; ++i)
        lights[i]->light->SetupVertexLight(i, lights[i]->visibilityFade);
    if (IsGfxDevice())
        GetGfxDevice().DisableLights(n);
}

// Scales a 0..1 rectangle to pixels. For (0.25, 0.5, 0.5, 0.5) in an 800 x 600 viewport at (100,
// 50) that is (200, 300, 400, 300), and the origin moves to (300, 350) unless the target starts at
// zero.
void SetLightScissorRect(const Rectf& screenRect, const Rectf& viewport, bool zeroOrigin, GfxDevice& device)
{
    Rectf pixels(screenRect.x * viewport.width, screenRect.y * viewport.height, screenRect.width * viewport.width,
                 screenRect.height * viewport.height);
    if (!zeroOrigin)
    {
        pixels.x += viewport.x;
        pixels.y += viewport.y;
    }
    // Each value rounded on its own; the GL back ends keep the bottom-left origin, so no flip is needed.
    auto round = [](float v) { return static_cast<int32_t>(std::floor(v + 0.5f)); };
    device.SetScissorRect(round(pixels.x), round(pixels.y), round(pixels.width), round(pixels.height));
}

// The rectangle is read only when enabled is set, so its contents don't matter otherwise.
void SetOrClearScissor(bool enabled, const int32_t rect[4], GfxDevice& device)
{
    if (enabled)
        device.SetScissorRect(rect[0], rect[1], rect[2], rect[3]);
    else
        device.DisableScissor();
}
