// Box, ray and polygon tests, frusta and the shadow caster culling planes.
#include "Runtime/Geometry/Intersection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Math/Matrix4x4.h"

namespace
{
inline float PlaneDistance(const Vector4f& p, const Vector3f& v) { return p.x * v.x + p.y * v.y + p.z * v.z + p.w; }
inline Vector3f PlaneNormal(const Vector4f& p) { return Vector3f(p.x, p.y, p.z); }

// n.c + w + |n|.e: the signed distance of the box's farthest point along the normal.
inline bool BoxOutsidePlane(const Vector3f& c, const Vector3f& e, const Vector4f& p)
{
    const float d = p.x * c.x + p.y * c.y + p.z * c.z + p.w;
    const float r = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
    return d + r < 0.0f;
}

// The point through a projective matrix; (0,0,0) when |w| <= 1e-7.
Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& v)
{
    const float x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
    const float y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
    const float z = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14];
    const float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
    if (std::fabs(w) <= 1e-7f)
        return Vector3f(0, 0, 0);
    return Vector3f(x / w, y / w, z / w);
}

double Det3(double a, double b, double c, double d, double e, double f, double g, double h, double i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// Determinant of a 4x4 matrix given by rows.
double Det4(const double m[4][4])
{
    double result = 0.0;
    for (int col = 0; col < 4; ++col)
    {
        double minor[9];
        int k = 0;
        for (int r = 1; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (c != col)
                    minor[k++] = m[r][c];
        const double sign = (col % 2 == 0) ? 1.0 : -1.0;
        result += sign * m[0][col] *
                  Det3(minor[0], minor[1], minor[2], minor[3], minor[4], minor[5], minor[6], minor[7], minor[8]);
    }
    return result;
}
} // namespace

// ---- Boxes ----

bool IntersectAABBPlanes(const AABB& box, const Vector4f* planes, int count)
{
    for (int i = 0; i < count; ++i)
        if (BoxOutsidePlane(box.m_Center, box.m_Extent, planes[i]))
            return false;
    return true;
}

bool IntersectAABBFrustumFull(const AABB& box, const Vector4f planes[6]) { return IntersectAABBPlanes(box, planes, 6); }

bool IntersectAABBPlaneMask(const AABB& box, const Vector4f* planes, uint32_t planeMask)
{
    for (uint32_t i = 0, bit = 1; i < 32 && bit <= planeMask; ++i, bit <<= 1)
        if ((planeMask & bit) != 0 && BoxOutsidePlane(box.m_Center, box.m_Extent, planes[i]))
            return false;
    return true;
}

bool IntersectAABBSphere(const AABB& box, const Vector3f& center, float radius)
{
    return SqrDistancePointAABB(center, box) < radius * radius;
}

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) < a.m_Extent[i] + b.m_Extent[i]))
            return false;
    return true;
}

bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) <= a.m_Extent[i] + b.m_Extent[i]))
            return false;
    return true;
}

float GetOutsideDistance(const Vector3f& point, const Vector4f* planes, int count)
{
    float nearest = -std::numeric_limits<float>::infinity();
    bool outside = false;
    for (int i = 0; i < count; ++i)
    {
        const float d = PlaneDistance(planes[i], point);
        if (d < 0.0f && d > nearest)
        {
            nearest = d;
            outside = true;
        }
    }
    return outside ? -nearest : 0.0f;
}

// ---- Rays and segments ----

bool IntersectRayAABB(const Vector3f& origin, const Vector3f& direction, const AABB& box, float& tEnter, float& tExit)
{
    const Vector3f d = box.m_Center - origin;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i)
    {
        const float t1 = (d[i] + box.m_Extent[i]) / direction[i];
        const float t2 = (d[i] - box.m_Extent[i]) / direction[i];
        exit = std::min(exit, std::max(t1, t2));
        enter = std::max(enter, std::min(t1, t2));
        // A parallel ray inside the slab gives +-inf and keeps the interval; outside it, or a 0/0, fails.
        if (!(exit >= enter) || exit < 0.0f)
            return false;
    }
    tEnter = enter;
    tExit = exit;
    return true;
}

bool IntersectRayAABB(const Vector3f& origin, const Vector3f& direction, const AABB& box, float& tEnter)
{
    float tExit;
    return IntersectRayAABB(origin, direction, box, tEnter, tExit);
}

bool IntersectRayTriangle(const Vector3f& origin, const Vector3f& direction, const Vector3f& a, const Vector3f& b,
                          const Vector3f& c, float& t)
{
    const Vector3f e1 = b - a, e2 = c - a;
    const Vector3f p = Cross(direction, e2);
    const float det = Dot(e1, p);
    if (std::fabs(det) < 1e-6f)
        return false;
    const Vector3f s = origin - a;
    const float u = Dot(s, p) / det;
    if (u < 0.0f || u > 1.0f)
        return false;
    const Vector3f q = Cross(s, e1);
    const float v = Dot(direction, q) / det;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    const float hit = Dot(e2, q) / det;
    if (hit < 0.0f)
        return false;
    t = hit;
    return true;
}

bool IntersectRayTriangle(const Vector3f& origin, const Vector3f& direction, const Vector3f& a, const Vector3f& b,
                          const Vector3f& c)
{
    float t;
    return IntersectRayTriangle(origin, direction, a, b, c, t);
}

bool IntersectRayPlane(const Vector3f& origin, const Vector3f& direction, const Vector4f& plane, float& t)
{
    const Vector3f n = PlaneNormal(plane);
    const float dn = Dot(n, direction);
    if (std::fabs(dn) < 1e-6f)
        return false;
    t = (-Dot(n, origin) - plane.w) / dn;
    return t > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Vector4f& plane, Vector3f& point)
{
    const Vector3f n = PlaneNormal(plane);
    const Vector3f ab = b - a;
    const float m = Dot(n, ab);
    if (std::fabs(m) < 1e-6f)
        return false;
    const float t = (-Dot(n, a) - plane.w) / m;
    if (t < 0.0f || t > 1.0f)
        return false;
    point = a + ab * t;
    return true;
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c) { return 0.5f * Magnitude(Cross(b - a, c - a)); }

// ---- Frusta ----

void GetFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f corners[8])
{
    static const Vector3f kClip[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                      {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (int i = 0; i < 8; ++i)
        corners[i] = ProjectPoint(clipToWorld, kClip[i]);
}

void GetFrustumSliceCorners(const Vector3f corners[8], float a, float b, Vector3f slice[8])
{
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f along = corners[i + 4] - corners[i];
        slice[i] = corners[i] + along * a;
        slice[i + 4] = corners[i] + along * b;
    }
}

void GetFrustumSliceSphere(const Vector3f corners[8], Vector3f& center, float& radius)
{
    const Vector3f m = (corners[5] + corners[7]) * 0.5f;
    const float r2 = SqrMagnitude(corners[5] - m);
    if (SqrMagnitude(corners[0] - m) <= r2 && SqrMagnitude(corners[3] - m) <= r2)
    {
        center = m;
        radius = std::sqrt(r2);
        return;
    }
    GetSphereFrom4Points(corners[0], corners[3], corners[5], corners[7], center, radius);
}

void GetSphereFrom4Points(const Vector3f& p1, const Vector3f& p2, const Vector3f& p3, const Vector3f& p4,
                          Vector3f& center, float& radius)
{
    const Vector3f* p[4] = {&p1, &p2, &p3, &p4};
    double a[4][4], dx[4][4], dy[4][4], dz[4][4], k[4][4];
    for (int i = 0; i < 4; ++i)
    {
        const double x = p[i]->x, y = p[i]->y, z = p[i]->z, s = x * x + y * y + z * z;
        const double rowA[4] = {x, y, z, 1}, rowX[4] = {s, y, z, 1}, rowY[4] = {x, s, z, 1}, rowZ[4] = {x, y, s, 1},
                     rowK[4] = {s, x, y, z};
        for (int c = 0; c < 4; ++c)
        {
            a[i][c] = rowA[c];
            dx[i][c] = rowX[c];
            dy[i][c] = rowY[c];
            dz[i][c] = rowZ[c];
            k[i][c] = rowK[c];
        }
    }
    const double detA = Det4(a);
    const double cx = Det4(dx) / (2.0 * detA), cy = Det4(dy) / (2.0 * detA), cz = Det4(dz) / (2.0 * detA);
    center = Vector3f(float(cx), float(cy), float(cz));
    radius = float(std::sqrt(cx * cx + cy * cy + cz * cz - Det4(k) / detA));
}

void GetSpotLightPyramid(const Matrix4x4f& lightToWorld, float range, float cotanHalfSpotAngle, Vector3f points[5])
{
    const Vector3f x = lightToWorld.GetAxisX(), y = lightToWorld.GetAxisY(), z = lightToWorld.GetAxisZ();
    const Vector3f p = lightToWorld.GetPosition();
    const float h = range / cotanHalfSpotAngle;
    const Vector3f end = p + z * range;
    points[0] = p;
    points[1] = end - x * h - y * h;
    points[2] = end + x * h - y * h;
    points[3] = end + x * h + y * h;
    points[4] = end - x * h + y * h;
}

// ---- Polygons ----

int ClipPolygonByPlane(const Vector3f* polygon, int count, const Vector4f& plane, Vector3f* out, Vector3f* newPoints,
                       uint8_t* newPointCount)
{
    if (count < 3)
        return 0;
    int written = 0;
    auto addNew = [&](const Vector3f& point)
    {
        out[written++] = point;
        if (newPoints != nullptr && newPointCount != nullptr && *newPointCount < 255)
            newPoints[(*newPointCount)++] = point;
    };
    for (int k = 0; k < count; ++k)
    {
        const Vector3f& a = polygon[k];
        const Vector3f& b = polygon[(k + 1) % count];
        const bool aIn = PlaneDistance(plane, a) >= 0.0f;
        const bool bIn = PlaneDistance(plane, b) >= 0.0f;
        Vector3f hit;
        if (aIn && bIn)
            out[written++] = b;
        else if (aIn)
        {
            if (IntersectSegmentPlane(a, b, plane, hit))
                addNew(hit);
        }
        else if (bIn)
        {
            if (IntersectSegmentPlane(a, b, plane, hit))
                addNew(hit);
            out[written++] = b;
        }
    }
    return written;
}

void ProjectPolygonsToScreenBounds(const Vector3f* points, const uint8_t* counts, int polygonCount,
                                   const Vector4f& clipPlane, const Matrix4x4f& matrix, MinMaxAABB& bounds)
{
    Vector3f clipped[256];
    for (int i = 0; i < polygonCount; ++i)
    {
        const int count = counts[i];
        const int kept = ClipPolygonByPlane(points, count, clipPlane, clipped);
        for (int k = 0; k < kept; ++k)
            bounds.Encapsulate(ProjectPoint(matrix, clipped[k]));
        points += count;
    }
    bounds.m_Min.x = std::max(bounds.m_Min.x, -1.0f);
    bounds.m_Min.y = std::max(bounds.m_Min.y, -1.0f);
    bounds.m_Max.x = std::min(bounds.m_Max.x, 1.0f);
    bounds.m_Max.y = std::min(bounds.m_Max.y, 1.0f);
}

namespace
{
// The polygons of a slice being clipped: each polygon a run of points in fixed buffers. A convex slice
// clipped by six planes has at most 6 + 5 faces of at most 6 + 6 vertices each.
struct PolygonSet
{
    static constexpr int kMaxPolygons = 16;
    static constexpr int kMaxPoints = 256;
    Vector3f points[kMaxPoints];
    uint8_t counts[kMaxPolygons];
    int polygonCount = 0;
    int pointCount = 0;

    bool Add(const Vector3f* p, int n)
    {
        if (n < 3 || polygonCount >= kMaxPolygons || pointCount + n > kMaxPoints)
            return false;
        std::copy(p, p + n, points + pointCount);
        counts[polygonCount++] = uint8_t(n);
        pointCount += n;
        return true;
    }
};

// Where the ray p - t*L (t >= 0) leaves the box, by slabs; false when it misses.
bool RayExitFromBox(const Vector3f& p, const Vector3f& towardLight, const MinMaxAABB& box, float& tExit)
{
    float lo = 0.0f, hi = 1e30f;
    for (int i = 0; i < 3; ++i)
    {
        const float d = towardLight[i];
        if (std::fabs(d) <= 1e-10f)
        {
            if (p[i] < box.m_Min[i] || p[i] > box.m_Max[i])
                return false;
            continue;
        }
        float t1 = (box.m_Min[i] - p[i]) / d, t2 = (box.m_Max[i] - p[i]) / d;
        if (t1 > t2)
            std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        if (lo > hi)
            return false;
    }
    tExit = hi;
    return true;
}
} // namespace

void ClipFrustumSliceToBox(const Vector3f slice[8], const Vector3f& lightDirection, const MinMaxAABB& box,
                           std::vector<Vector3f>& outPoints)
{
    static const int kFaces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    PolygonSet current;
    for (const auto& face : kFaces)
    {
        const Vector3f quad[4] = {slice[face[0]], slice[face[1]], slice[face[2]], slice[face[3]]};
        current.Add(quad, 4);
    }
    const Vector4f planes[6] = {Vector4f(0, 1, 0, -box.m_Min.y), Vector4f(0, -1, 0, box.m_Max.y),
                                Vector4f(1, 0, 0, -box.m_Min.x), Vector4f(-1, 0, 0, box.m_Max.x),
                                Vector4f(0, 0, 1, -box.m_Min.z), Vector4f(0, 0, -1, box.m_Max.z)};
    for (int p = 0; p < 6; ++p)
    {
        PolygonSet next;
        Vector3f fresh[255];
        uint8_t freshCount = 0;
        const Vector3f* source = current.points;
        for (int i = 0; i < current.polygonCount; ++i)
        {
            const int n = current.counts[i];
            Vector3f clipped[PolygonSet::kMaxPoints];
            const int kept = ClipPolygonByPlane(source, n, planes[p], clipped, fresh, &freshCount);
            next.Add(clipped, kept);
            source += n;
        }
        // The points cut on this plane close the solid with one more face (not after the last plane).
        if (p < 5)
            next.Add(fresh, freshCount);
        current = next;
        if (current.polygonCount == 0)
            return;
    }
    outPoints.reserve(outPoints.size() + size_t(current.pointCount) * 2);
    for (int i = 0; i < current.pointCount; ++i)
    {
        const Vector3f& point = current.points[i];
        outPoints.push_back(point);
        float tExit;
        if (RayExitFromBox(point, -lightDirection, box, tExit))
            outPoints.push_back(point - lightDirection * tExit);
    }
}

// ---- Shadow caster culling planes ----

namespace
{
const Vector3f kClipNormals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
// The side planes in cyclic order: left, bottom, right, top.
const int kSideOrder[4] = {0, 2, 1, 3};
} // namespace

int AddShadowCasterEdgePlane(const Vector4f frustum[6], const Matrix4x4f& clipToWorld, const Vector3f& eye,
                             int lightKind, const Vector3f& lightVector, int a, int b, int c, Vector4f& outPlane,
                             float nearFraction, float farFraction)
{
    const Vector3f edge = kClipNormals[a] + kClipNormals[b];
    const Vector3f clip1 = edge - kClipNormals[c], clip2 = edge + kClipNormals[c];
    const Vector3f w1 = ProjectPoint(clipToWorld, clip1), w2 = ProjectPoint(clipToWorld, clip2);
    const Vector3f p1 = eye + (w1 - eye) * (clip1.z < 0.0f ? nearFraction : farFraction);
    const Vector3f p2 = eye + (w2 - eye) * (clip2.z < 0.0f ? nearFraction : farFraction);
    Vector3f d = p2 - p1;
    Vector3f n;
    if (lightKind == kShadowLightDirectional)
    {
        const float length = Magnitude(d);
        d = length > 0.0f ? d / length : Vector3f(0, 0, 0);
        n = Cross(d, lightVector);
        const float size = Magnitude(n);
        if (size < 0.001f)
            return 0;
        n /= size;
    }
    else
    {
        n = Cross(d, lightVector - p1);
        const float size = Magnitude(n);
        n = size > 0.0f ? n / size : Vector3f(0, 0, 0);
    }
    float w = -Dot(n, p1);
    const Vector3f both = PlaneNormal(frustum[a]) + PlaneNormal(frustum[b]);
    if (Dot(n, both) < 0.0f)
    {
        n = -n;
        w = -w;
    }
    outPlane = Vector4f(n.x, n.y, n.z, w);
    return 1;
}

void CalculateShadowCasterCullingPlanes(const Vector4f frustum[6], const Matrix4x4f& clipToWorld, const Vector3f& eye,
                                        int lightKind, const Vector3f& lightVector,
                                        Vector4f outPlanes[kMaxShadowCasterPlanes], int& outCount,
                                        const bool skip[6], float nearFraction, float farFraction)
{
    outCount = 0;
    bool back[6], usable[6];
    const bool directional = lightKind == kShadowLightDirectional;
    for (int i = 0; i < 6; ++i)
    {
        const Vector4f& plane = frustum[i];
        const float h = Dot(PlaneNormal(plane), lightVector);
        usable[i] = true;
        bool candidate = false;
        Vector4f chosen = plane;
        if (directional)
        {
            back[i] = h < 0.0f;
            candidate = h < 0.0f;
        }
        else
        {
            back[i] = false;
            const float distance = plane.w + h;
            if (distance > -0.01f)
            {
                back[i] = true;
                if (distance < 0.01f)
                    usable[i] = false;
                candidate = true;
                if (distance < 0.0f)
                    chosen.w = plane.w - distance;
            }
        }
        if (candidate && !skip[i] && outCount < kMaxShadowCasterPlanes)
            outPlanes[outCount++] = chosen;
    }

    auto addEdge = [&](int a, int b, int c)
    {
        if (outCount >= kMaxShadowCasterPlanes)
            return;
        outCount += AddShadowCasterEdgePlane(frustum, clipToWorld, eye, lightKind, lightVector, a, b, c,
                                             outPlanes[outCount], nearFraction, farFraction);
    };
    for (int k = 0; k < 4; ++k)
    {
        const int a = kSideOrder[k], b = kSideOrder[(k + 1) % 4];
        if (!skip[a] && back[a] != back[b] && usable[a] && usable[b])
            addEdge(a, b, 5);
    }
    for (int p = 4; p <= 5; ++p)
    {
        if (skip[p])
            continue;
        for (int k = 0; k < 4; ++k)
        {
            const int s = kSideOrder[k];
            if (back[p] != back[s] && usable[p] && usable[s])
                addEdge(p, s, kSideOrder[(k + 1) % 4]);
        }
    }
}

void CalculateLightCasterCullingPlanes(const Vector4f frustum[6], const Matrix4x4f& clipToWorld, const Vector3f& eye,
                                       int lightKind, const Vector3f& lightPosition, const Vector3f& lightForward,
                                       Vector4f outPlanes[kMaxShadowCasterPlanes], int& outCount,
                                       float nearFraction, float farFraction)
{
    const bool skip[6] = {false, false, false, false, false, false};
    const Vector3f v = lightKind == kShadowLightDirectional ? lightForward : lightPosition;
    CalculateShadowCasterCullingPlanes(frustum, clipToWorld, eye, lightKind, v, outPlanes, outCount, skip, nearFraction,
                                       farFraction);
}
