// Point, segment, triangle and convex polygon helpers shared by the navmesh runtime.
#include "Runtime/Navigation/NavMeshGeometry.h"

// Sorts p into one of seven regions: three corners, three edges or the inside. The tests share the
// dot products d1 to d6, and each region writes its result and returns, so the later tests may
// rely on the earlier ones having failed.
void closestPointOnTriangle(float* closest, const float* p, const float* a, const float* b, const float* c)
{
    float ab[3], ac[3], ap[3];
    navSub(ab, b, a);
    navSub(ac, c, a);
    navSub(ap, p, a);
    const float d1 = navDot(ab, ap);
    const float d2 = navDot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
    {
        navCopy(closest, a);
        return;
    }
    float bp[3];
    navSub(bp, p, b);
    const float d3 = navDot(ab, bp);
    const float d4 = navDot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
    {
        navCopy(closest, b);
        return;
    }
    // vc is the unscaled barycentric weight of c: not above zero means p lies beyond ab, and the
    // signs of d1 and d3 put it between the two ends. With a (0,0,0), b (4,0,0), c (0,0,4) and p
    // (1,0,-2), d1 is 4, d3 is -12 and vc is -128, so v is 4/16 and the result is (1,0,0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
    {
        const float v = d1 / (d1 - d3);
        navSet(closest, a[0] + v * ab[0], a[1] + v * ab[1], a[2] + v * ab[2]);
        return;
    }
    float cp[3];
    navSub(cp, p, c);
    const float d5 = navDot(ab, cp);
    const float d6 = navDot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
    {
        navCopy(closest, c);
        return;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
    {
        const float w = d2 / (d2 - d6);
        navSet(closest, a[0] + w * ac[0], a[1] + w * ac[1], a[2] + w * ac[2]);
        return;
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    {
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        navSet(closest, b[0] + w * (c[0] - b[0]), b[1] + w * (c[1] - b[1]), b[2] + w * (c[2] - b[2]));
        return;
    }
    // Over the inside the three weights are scaled to add up to 1, which gives the projection of p
    // onto the plane of the triangle.
    const float denom = 1.0f / (va + vb + vc);
    const float v = vb * denom;
    const float w = vc * denom;
    navSet(closest, a[0] + ab[0] * v + ac[0] * w, a[1] + ab[1] * v + ac[1] * w, a[2] + ab[2] * v + ac[2] * w);
}

bool pointInConvexPolygon2D(const float* p, const float* vertices, int n)
{
    for (int i = 0, j = n - 1; i < n; j = i++)
    {
        const float* vi = &vertices[i * 3];
        const float* vj = &vertices[j * 3];
        // Each edge must have p on its inner side, which holds only for the winding (0,0), (0,1),
        // (1,1), (1,0) in x-z; the reverse order rejects inner points. The strict comparison lets
        // points on the border count as inside.
        if ((vi[2] - vj[2]) * (p[0] - vj[0]) < (vi[0] - vj[0]) * (p[2] - vj[2]))
            return false;
    }
    return true;
}

// Narrows the parameter range 0 to 1 of the segment edge by edge. An edge index left at -1 means
// the segment starts (entering) or ends (leaving) within the polygon.
bool clipSegmentToPolygon2D(const float* p0, const float* p1, const float* vertices, int n, float& tmin, float& tmax,
                            int& enteringEdge, int& leavingEdge)
{
    const float eps = 1e-8f;
    tmin = 0.0f;
    tmax = 1.0f;
    enteringEdge = -1;
    leavingEdge = -1;
    float dir[3];
    navSub(dir, p1, p0);
    for (int i = 0, j = n - 1; i < n; j = i++)
    {
        float edge[3], diff[3];
        navSub(edge, &vertices[i * 3], &vertices[j * 3]);
        navSub(diff, p0, &vertices[j * 3]);
        const float numerator = edge[2] * diff[0] - edge[0] * diff[2];
        const float denominator = dir[2] * edge[0] - dir[0] * edge[2];
        // A segment parallel to the edge never crosses its line, so it is either wholly outside
        // (negative numerator) or not limited by this edge.
        if (std::fabs(denominator) < eps)
        {
            if (numerator < 0.0f)
                return false;
            continue;
        }
        const float t = numerator / denominator;
        // A negative denominator means the segment heads inwards across the edge. From (-1,0.5) to
        // (3,0.5) through the unit square, edge 0 gives -1/-4, so tmin is 0.25, and edge 2 gives
        // 2/4, so tmax is 0.5.
        if (denominator < 0.0f)
        {
            if (t > tmin)
            {
                tmin = t;
                enteringEdge = j;
                if (tmin > tmax)
                    return false;
            }
        }
        else
        {
            if (t < tmax)
            {
                tmax = t;
                leavingEdge = j;
                if (tmax < tmin)
                    return false;
            }
        }
    }
    return true;
}

static void projectPolygon(const float* axis, const float* vertices, int n, float& mn, float& mx)
{
    // Starts from vertex 0, so n must be at least 1; polygonsOverlap2D turns empty polygons away
    // first.
    mn = mx = axis[0] * vertices[0] + axis[1] * vertices[2];
    for (int i = 1; i < n; ++i)
    {
        const float d = axis[0] * vertices[i * 3] + axis[1] * vertices[i * 3 + 2];
        if (d < mn)
            mn = d;
        if (d > mx)
            mx = d;
    }
}

static bool separatedByAxesOf(const float* a, int na, const float* b, int nb)
{
    const float eps = 0.0001f;
    for (int i = 0, j = na - 1; i < na; j = i++)
    {
        const float* vi = &a[i * 3];
        const float* vj = &a[j * 3];
        const float axis[2] = {vi[2] - vj[2], -(vi[0] - vj[0])};
        float amin, amax, bmin, bmax;
        projectPolygon(axis, a, na, amin, amax);
        projectPolygon(axis, b, nb, bmin, bmax);
        // Ranges that overlap by less than eps count as apart, so polygons that merely share an
        // edge do not overlap. The axis is not normalised, so the tolerance is relative to the
        // edge length.
        if (bmax < amin + eps || amax - eps < bmin)
            return true;
    }
    return false;
}

bool polygonsOverlap2D(const float* a, int na, const float* b, int nb)
{
    if (na <= 0 || nb <= 0)
        return false;
    // A separating axis of two convex polygons may come from the edges of either one, so both sets
    // are tried.
    return !separatedByAxesOf(a, na, b, nb) && !separatedByAxesOf(b, nb, a, na);
}

uint8_t sideOfPointOutsideBox(const float* p, const float* bmin, const float* bmax)
{
    unsigned bits = 0;
    // The upper borders are inclusive and the lower ones strict, so a point on the border between
    // two adjoining boxes is outside the lower one and not the upper one. Beyond both maxima the
    // bits are 1 | 2 = 3, which gives side 1.
    if (p[0] >= bmax[0])
        bits |= 1;
    if (p[2] >= bmax[2])
        bits |= 2;
    if (p[0] < bmin[0])
        bits |= 4;
    if (p[2] < bmin[2])
        bits |= 8;
    switch (bits)
    {
    case 1:
        return 0;
    case 2:
        return 2;
    case 3:
        return 1;
    case 4:
        return 4;
    case 6:
        return 3;
    case 8:
        return 6;
    case 9:
        return 7;
    case 12:
        return 5;
    default:
        return 0xFF;
    }
}

uint16_t portalCodeOfBorderEdge(const float* a, const float* b, const float* bmin, const float* bmax)
{
    const float eps = 0.01f;
    // The direction tests below admit an edge only if it runs along the border with the polygon on
    // the inner side. The low bits carry the side number: (10,6) to (10,2) in x-z on a maximum x
    // of 10 gives 0x8000, side 0.
    auto near = [eps](float v, float border) { return std::fabs(v - border) <= eps; };
    if (b[2] < a[2] && near(a[0], bmax[0]) && near(b[0], bmax[0]))
        return 0x8000;
    if (b[0] > a[0] && near(a[2], bmax[2]) && near(b[2], bmax[2]))
        return 0x8002;
    if (b[2] > a[2] && near(a[0], bmin[0]) && near(b[0], bmin[0]))
        return 0x8004;
    if (b[0] < a[0] && near(a[2], bmin[2]) && near(b[2], bmin[2]))
        return 0x8006;
    return 0;
}
