// Small geometry helpers of the navmesh runtime on points stored as three floats. "2D" means the x-z
// plane with y ignored; polygon edge j runs from vertex j to vertex j + 1, wrapping.
#pragma once

#include <cmath>
#include <cstdint>

inline void navCopy(float* dst, const float* src)
{
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
}
inline void navSet(float* dst, float x, float y, float z)
{
    dst[0] = x;
    dst[1] = y;
    dst[2] = z;
}
inline void navSub(float* dst, const float* a, const float* b)
{
    dst[0] = a[0] - b[0];
    dst[1] = a[1] - b[1];
    dst[2] = a[2] - b[2];
}
inline void navAdd(float* dst, const float* a, const float* b)
{
    dst[0] = a[0] + b[0];
    dst[1] = a[1] + b[1];
    dst[2] = a[2] + b[2];
}
// dst = a + (b - a) * t
inline void navLerp(float* dst, const float* a, const float* b, float t)
{
    dst[0] = a[0] + (b[0] - a[0]) * t;
    dst[1] = a[1] + (b[1] - a[1]) * t;
    dst[2] = a[2] + (b[2] - a[2]) * t;
}
inline float navDot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline float navDistSq(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return dx * dx + dy * dy + dz * dz;
}
inline float navDist(const float* a, const float* b) { return std::sqrt(navDistSq(a, b)); }
inline float navDist2DSq(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    return dx * dx + dz * dz;
}
inline void navMin(float* mn, const float* v)
{
    for (int i = 0; i < 3; ++i)
        if (v[i] < mn[i])
            mn[i] = v[i];
}
inline void navMax(float* mx, const float* v)
{
    for (int i = 0; i < 3; ++i)
        if (v[i] > mx[i])
            mx[i] = v[i];
}

// The smallest power of two not below v (v >= 1).
inline uint32_t navNextPowerOfTwo(uint32_t v)
{
    v--;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

void closestPointOnTriangle(float* closest, const float* p, const float* a, const float* b, const float* c);
bool pointInConvexPolygon2D(const float* p, const float* vertices, int n);
bool clipSegmentToPolygon2D(const float* p0, const float* p1, const float* vertices, int n, float& tmin, float& tmax,
                            int& enteringEdge, int& leavingEdge);
bool polygonsOverlap2D(const float* a, int na, const float* b, int nb);

// Side of a point outside a box (0-7, the sides of tile edge codes), 0xFF inside or contradictory.
uint8_t sideOfPointOutsideBox(const float* p, const float* bmin, const float* bmax);

// Edge code of a ground polygon edge a->b that the neighbour search left a wall: a portal to the side
// whose tile border it lies on (within 0.01) and runs along in the tile winding, else 0.
uint16_t portalCodeOfBorderEdge(const float* a, const float* b, const float* bmin, const float* bmax);

// Inline: the path search evaluates these for every polygon it reaches.
inline bool heightOnTriangle(const float* p, const float* a, const float* b, const float* c, float& height)
{
    const float e[2] = {c[0] - a[0], c[2] - a[2]};
    const float f[2] = {b[0] - a[0], b[2] - a[2]};
    const float g[2] = {p[0] - a[0], p[2] - a[2]};
    const float ee = e[0] * e[0] + e[1] * e[1];
    const float ef = e[0] * f[0] + e[1] * f[1];
    const float eg = e[0] * g[0] + e[1] * g[1];
    const float ff = f[0] * f[0] + f[1] * f[1];
    const float fg = f[0] * g[0] + f[1] * g[1];
    const float denom = ee * ff - ef * ef;
    // A degenerate triangle has no area to stand on.
    if (denom == 0.0f)
        return false;
    const float u = (ff * eg - ef * fg) / denom;
    const float w = (ee * fg - ef * eg) / denom;
    const float eps = 0.0001f;
    if (u >= -eps && w >= -eps && (u + w) <= 1.0f + eps)
    {
        height = a[1] + u * (c[1] - a[1]) + w * (b[1] - a[1]);
        return true;
    }
    return false;
}

inline float distanceToSegmentSq2D(const float* p, const float* a, const float* b, float& t)
{
    const float pqx = b[0] - a[0];
    const float pqz = b[2] - a[2];
    float dx = p[0] - a[0];
    float dz = p[2] - a[2];
    const float d = pqx * pqx + pqz * pqz;
    t = pqx * dx + pqz * dz;
    if (d > 0.0f)
        t /= d;
    else
        t = 0.0f;
    if (t < 0.0f)
        t = 0.0f;
    else if (t > 1.0f)
        t = 1.0f;
    dx = a[0] + t * pqx - p[0];
    dz = a[2] + t * pqz - p[2];
    return dx * dx + dz * dz;
}

// edgeDistances2D over any vertex source: vertex(i) gives the point of vertex i.
template <class VertexOf>
inline bool edgeDistances2DOf(const float* p, VertexOf vertex, int n, float* distancesSq, float* t)
{
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++)
    {
        const float* vi = vertex(i);
        const float* vj = vertex(j);
        if (((vi[2] > p[2]) != (vj[2] > p[2])) && (p[0] < (vj[0] - vi[0]) * (p[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            inside = !inside;
        distancesSq[j] = distanceToSegmentSq2D(p, vj, vi, t[j]);
    }
    return inside;
}

inline bool edgeDistances2D(const float* p, const float* vertices, int n, float* distancesSq, float* t)
{
    return edgeDistances2DOf(
        p, [vertices](int i) { return &vertices[i * 3]; }, n, distancesSq, t);
}
