// The straight path: corner points pulled through the portals of a polygon corridor (a funnel), each
// with its flags and the reference of the polygon entered there.
//
// Rules kept: a straight path stops after (path count + 1)^2 steps, so badly linked tiles cannot hang it.
#include "Runtime/Navigation/NavMeshGeometry.h"
#include "Runtime/Navigation/dtNavMeshQuery.h"

namespace
{
// Twice the signed area of triangle abc in the xz plane; the funnel uses only the sign. With a =
// (0,0), b = (0,1), c = (1,1) as (x,z) it gives 1, so positive puts c on the +x side when looking
// along +z.
float signedArea2D(const float* a, const float* b, const float* c)
{
    return (c[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (c[2] - a[2]);
}

bool samePoint(const float* a, const float* b) { return navDistSq(a, b) < 3.7252903e-9f; }

// Fills the caller's arrays; flags and references may be null, points may not. n is both the
// number of corners written and the next free index.
struct CornerWriter
{
    float* points;
    uint8_t* flags;
    PolyRef* references;
    int capacity;
    int n = 0;

    // Neither checks the capacity nor moves n; the caller passes a valid index and counts the
    // corner.
    void write(int index, const float* p, uint8_t f, PolyRef r)
    {
        navCopy(&points[index * 3], p);
        if (flags)
            flags[index] = f;
        if (references)
            references[index] = r;
    }
    // Adds a corner, or retags the previous one when it lies at the same point. True when the path
    // must end here (an end corner or a full buffer); `status` then holds the result.
    bool add(const float* p, uint8_t f, PolyRef r, NavStatus& status)
    {
        // Neighbouring portals can share a vertex, so a corner may come twice. The later tag wins
        // and n stays, which keeps out segments of no length.
        if (n > 0 && samePoint(&points[(n - 1) * 3], p))
        {
            if (flags)
                flags[n - 1] = f;
            if (references)
                references[n - 1] = r;
            return false;
        }
        write(n, p, f, r);
        ++n;
        if (f == kStraightPathEnd)
        {
            status = kNavSuccess;
            return true;
        }
        if (n >= capacity)
        {
            status = kNavSuccess | kNavBufferTooSmall;
            return true;
        }
        return false;
    }
};

// A zero reference marks the end point: the funnel's last step has no polygon after it and stores
// 0.
uint8_t cornerFlags(PolyRef reference, uint8_t type)
{
    if (!reference)
        return kStraightPathEnd;
    return type == kPolygonOffMesh ? kStraightPathOffMeshLink : 0;
}
} // namespace

NavStatus dtNavMeshQuery::buildStraightPath(const float* startPosition, const float* endPosition, const PolyRef* path,
                                            int pathCount, float* points, uint8_t* flags, PolyRef* references,
                                            int* count, int capacity) const
{
    *count = 0;
    if (pathCount <= 0 || !path[0] || capacity <= 0)
        return kNavFailure | kNavInvalidParam;
    CornerWriter out{points, flags, references, capacity};
    out.write(0, startPosition, kStraightPathStart, path[0]);
    out.n = 1;
    float e[3];
    // Copied because a partial path moves its end to the nearest point on the polygon it stops at.
    navCopy(e, endPosition);
    NavStatus status = kNavSuccess;

    if (pathCount > 1)
    {
        // The funnel is the wedge from apex through left and right. Each side remembers the
        // portal, polygon and type it came from, so it can be tagged as a corner and the scan
        // restarted there.
        float apex[3], left[3], right[3];
        navCopy(apex, startPosition);
        navCopy(left, apex);
        navCopy(right, apex);
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        PolyRef leftRef = path[0], rightRef = path[0];
        uint8_t leftType = 0, rightType = 0;

        // Each restart moves the apex to a later portal, so a sound corridor needs at most
        // (pathCount + 1)^2 steps; a corridor whose portals are not numbers could restart forever.
        uint64_t steps = uint64_t(pathCount + 1) * uint64_t(pathCount + 1);
        for (int i = 0; i < pathCount; ++i)
        {
            if (steps-- == 0)
            {
                *count = out.n;
                return kNavFailure | kNavInvalidParam;
            }
            float newLeft[3], newRight[3];
            uint8_t toType = 0;
            if (i + 1 < pathCount)
            {
                uint8_t fromType;
                if (NavFailed(portalBetween(path[i], path[i + 1], newLeft, newRight, &fromType, &toType)))
                {
                    if (NavFailed(closestPointOnPolygonEdge(path[i], endPosition, e)))
                        return kNavFailure | kNavInvalidParam;
                    out.write(out.n, e, 0, path[i]);
                    *count = out.n + 1;
                    return out.n + 1 < capacity ? (kNavSuccess | kNavPartialResult)
                                                : (kNavSuccess | kNavPartialResult | kNavBufferTooSmall);
                }
                // A start within about 0.001 of the first portal gives no usable wedge, so that
                // portal is skipped and both sides stay on the apex.
                if (i == 0)
                {
                    float t;
                    if (distanceToSegmentSq2D(apex, newLeft, newRight, t) < 1.0000001e-6f)
                        continue;
                }
            }
            else
            {
                // The last step treats the end point as a portal of zero width, which forces out
                // any bend still held in the funnel.
                navCopy(newLeft, e);
                navCopy(newRight, e);
            }
            const PolyRef enteredRef = i + 1 < pathCount ? path[i + 1] : 0;

            // The right side only moves inwards. With apex (0,0) and right (1,1), a new right at
            // (0.5,1) gives -0.5 and is considered; one at (2,1) gives 1 and is ignored.
            if (signedArea2D(apex, right, newRight) <= 0.0f)
            {
                // A side still on the apex has no direction and takes the new point. Otherwise,
                // once the point crosses the left side, the path must bend round the left point.
                if (samePoint(apex, right) || signedArea2D(apex, left, newRight) > 0.0f)
                {
                    navCopy(right, newRight);
                    rightRef = enteredRef;
                    rightType = toType;
                    rightIndex = i;
                }
                else
                {
                    if (out.add(left, cornerFlags(leftRef, leftType), leftRef, status))
                    {
                        *count = out.n;
                        return status;
                    }
                    // The corner becomes the apex with both sides collapsed on it. Setting i to
                    // its portal makes ++i resume with the next one, so later portals are scanned
                    // again from the new apex.
                    navCopy(apex, left);
                    apexIndex = leftIndex;
                    navCopy(right, apex);
                    rightIndex = apexIndex;
                    i = apexIndex;
                    continue;
                }
            }

            // Mirrors the right side with the signs reversed, in the same step unless the right
            // side restarted the scan.
            if (signedArea2D(apex, left, newLeft) >= 0.0f)
            {
                if (samePoint(apex, left) || signedArea2D(apex, right, newLeft) < 0.0f)
                {
                    navCopy(left, newLeft);
                    leftRef = enteredRef;
                    leftType = toType;
                    leftIndex = i;
                }
                else
                {
                    if (out.add(right, cornerFlags(rightRef, rightType), rightRef, status))
                    {
                        *count = out.n;
                        return status;
                    }
                    navCopy(apex, right);
                    apexIndex = rightIndex;
                    navCopy(left, apex);
                    leftIndex = apexIndex;
                    i = apexIndex;
                    continue;
                }
            }
        }
    }

    // When the end is already the last corner, that corner is retagged instead of repeated.
    if (samePoint(&points[(out.n - 1) * 3], e))
        out.write(out.n - 1, e, kStraightPathEnd, 0);
    else if (out.n < capacity)
        out.write(out.n++, e, kStraightPathEnd, 0);
    *count = out.n;
    return out.n < capacity ? kNavSuccess : (kNavSuccess | kNavBufferTooSmall);
}
