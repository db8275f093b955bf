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
bool heightOnTriangle(const float* p, const float* a, const float* b, const float* c, float& height);
float distanceToSegmentSq2D(const float* p, const float* a, const float* b, float& t);
bool pointInConvexPolygon2D(const float* p, const float* vertices, int n);
bool edgeDistances2D(const float* p, const float* vertices, int n, float* distancesSq, float* t);
bool clipSegmentToPolygon2D(const float* p0, const float* p1, const float* vertices, int n, float& tmin, float& tmax,
                            int& enteringEdge, int& leavingEdge);
bool polygonsOverlap2D(const float* a, int na, const float* b, int nb);

// Side of a point outside a box (0-7, the sides of tile edge codes), 0xFF inside or contradictory.
uint8_t sideOfPointOutsideBox(const float* p, const float* bmin, const float* bmax);

// Edge code of a ground polygon edge a->b that the neighbour search left a wall: a portal to the side
// whose tile border it lies on (within 0.01) and runs along in the tile winding, else 0.
uint16_t portalCodeOfBorderEdge(const float* a, const float* b, const float* bmin, const float* bmax);
