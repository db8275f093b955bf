// Simplifying traced outlines: cheapest-vertex removal that never cuts into the shape, farthest-point
// selection, and clipping outer boundaries to their bounds.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <queue>

#include "Runtime/Sprites/SpriteOutline.h"

namespace
{
// Twice the signed area of the triangle a, b, c.
float T(float ax, float ay, float bx, float by, float cx, float cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Reinterprets the float's bits as an integer, so that the difference of two positive floats'
// results counts the representable steps between them.
int32_t FloatBits(float f)
{
    int32_t bits;
    std::memcpy(&bits, &f, sizeof(bits));
    return bits;
}

// Projects p onto the segment and clamps to its ends, so a point beyond an end is measured to that
// end. A segment of zero length keeps t at 0 and gives the distance to a.
float DistanceToSegment(const OutlinePoint& p, const OutlinePoint& a, const OutlinePoint& b)
{
    const float abx = b.x - a.x, aby = b.y - a.y;
    const float len2 = abx * abx + aby * aby;
    float t = len2 > 0.0f ? ((p.x - a.x) * abx + (p.y - a.y) * aby) / len2 : 0.0f;
    t = std::min(std::max(t, 0.0f), 1.0f);
    const float dx = p.x - (a.x + t * abx), dy = p.y - (a.y + t * aby);
    return std::sqrt(dx * dx + dy * dy);
}

// A stretch of the closed outline from start up to, but not including, end. Ordering by count
// makes the priority queue hand out the stretch with the most points first, not the one with the
// largest deviation.
struct Span
{
    int32_t start, end, count, farthest;
    bool operator<(const Span& o) const { return count < o.count; }
};

// Walks forward from s and wraps past the last index, so e may be smaller than s. With s equal to
// e nothing is visited and farthest stays -1, which callers use to drop the span.
Span MakeSpan(const std::vector<OutlinePoint>& pts, int32_t s, int32_t e)
{
    const int32_t n = static_cast<int32_t>(pts.size());
    Span span{s, e, 0, -1};
    float best = -1.0f;
    for (int32_t i = s; i != e; i = (i + 1) % n)
    {
        ++span.count;
        const float d = DistanceToSegment(pts[i], pts[s], pts[e]);
        // The start point is measured too, at distance 0. Taking ties as well moves the choice on
        // to a later point, so a span of two or more points on one straight line still splits at a
        // point other than its start.
        if (d >= best)
        {
            best = d;
            span.farthest = i;
        }
    }
    return span;
}
}

// Adds the unit normals of the two edges at c and normalises the sum. An edge (dx, dy) has the
// normal (dy, -dx), which points outward on a counter-clockwise outline with y up: (0,0), (1,0),
// (1,1) gives about (0.71, -0.71). An edge no longer than 1e-5 adds nothing.
Vector2f OutlineVertexNormal(const OutlinePoint& p, const OutlinePoint& c, const OutlinePoint& q)
{
    float w1x = 0.0f, w1y = 0.0f, w2x = 0.0f, w2y = 0.0f;
    const float l1 = std::sqrt((c.x - p.x) * (c.x - p.x) + (c.y - p.y) * (c.y - p.y));
    if (l1 > 1e-5f)
    {
        w1x = (c.y - p.y) / l1;
        w1y = (p.x - c.x) / l1;
    }
    const float l2 = std::sqrt((q.x - c.x) * (q.x - c.x) + (q.y - c.y) * (q.y - c.y));
    if (l2 > 1e-5f)
    {
        w2x = (q.y - c.y) / l2;
        w2y = (c.x - q.x) / l2;
    }
    const float sx = w1x + w2x, sy = w1y + w2y;
    const float l = std::sqrt(sx * sx + sy * sy);
    // The two normals cancel where the outline doubles back on itself, so there is no direction to
    // return. ComputeDisplacementCost then sees a dot product of 0 and refuses the move.
    if (l <= 1e-5f)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(sx / l, sy / l);
}

float ComputeOutlineTolerance(const std::vector<OutlinePath>& paths, float totalArea)
{
    float s = 0.0f;
    for (const OutlinePath& path : paths)
        s += path.sign == '-' ? 2.0f : static_cast<float>(path.points.size()) - 2.0f;
    // No point to weigh the area by: nothing to simplify, so nothing is taken away.
    if (!(s > 0.0f))
        return 0.0f;
    // The more area there is per counted point, the lower the tolerance and the more points are
    // kept. One '+' path of 102 points with area 100000 has s = 100 and gives 1 - 0.407 = 0.593.
    return std::min(std::max(1.0f - 0.00040690103f * totalArea / s, 0.0f), 1.0f);
}

// Neighbours are found cyclically, so the first and last points are adjacent. With fewer than
// three points the stored normal stays as it was.
void OutlinePath::ComputeVertexNormal(int32_t i)
{
    const int32_t n = static_cast<int32_t>(points.size());
    if (n < 3)
        return;
    const Vector2f normal = OutlineVertexNormal(points[(i + n - 1) % n], points[i], points[(i + 1) % n]);
    points[i].normalX = normal.x;
    points[i].normalY = normal.y;
}

// Chooses how the vertex may be removed. A value of 1 means c lies left of the line from p to q, a
// dent on a counter-clockwise outline, and cutting straight across only adds area. A value of -1
// marks a corner whose removal would cut into the shape unless the neighbours move out.
void OutlinePath::ComputeVertexConvexity(int32_t i)
{
    const int32_t n = static_cast<int32_t>(points.size());
    if (n < 3)
        return;
    const OutlinePoint& p = points[(i + n - 1) % n];
    const OutlinePoint& c = points[i];
    const OutlinePoint& q = points[(i + 1) % n];
    const float k = T(p.x, p.y, q.x, q.y, c.x, c.y);
    bool plus = k > 0.0f;
    if (k == 0.0f)
        plus = p.y == q.y ? (q.x - p.x < 0.0f) : (p.y - q.y < 0.0f);
    points[i].convexity = plus ? 1 : -1;
}

// The cost of joining p to q directly is twice the area of the triangle this adds: p (0,0), c
// (1,1), q (2,0) costs 2. A vertex on the other side of the line gets -1, which
// RemoveCheapestVertex reads as not removable.
void OutlinePath::ComputeRemovalCost(int32_t i)
{
    const int32_t n = static_cast<int32_t>(points.size());
    if (n < 3)
        return;
    const OutlinePoint& p = points[(i + n - 1) % n];
    const OutlinePoint& c = points[i];
    const OutlinePoint& q = points[(i + 1) % n];
    const float k = T(p.x, p.y, q.x, q.y, c.x, c.y);
    points[i].removalCost = k >= 0.0f ? std::fabs(k) : -1.0f;
}

// Prices removing a corner by sliding both neighbours the same distance s along their normals
// until the line between them passes through c. The neighbours' normals must be up to date. With
// four points pp and qq would be the same vertex, hence the minimum of five.
void OutlinePath::ComputeDisplacementCost(int32_t i)
{
    const int32_t n = static_cast<int32_t>(points.size());
    if (n < 5)
        return;
    const OutlinePoint& pp = points[(i + n - 2) % n];
    const OutlinePoint& p = points[(i + n - 1) % n];
    OutlinePoint& c = points[i];
    const OutlinePoint& q = points[(i + 1) % n];
    const OutlinePoint& qq = points[(i + 2) % n];

    const float d = p.normalX * q.normalX + p.normalY * q.normalY;
    // Refuses neighbours whose normals are more than a right angle apart, practically at a right
    // angle, or practically equal. Negative values are caught first, so the bit comparison with 1
    // deals with non-negative floats.
    if (d < 0.0f || (d >= 0.0f && FloatBits(d) <= 10) || std::abs(FloatBits(d) - FloatBits(1.0f)) <= 10)
    {
        c.removalCost = -1.0f;
        return;
    }
    // That c, p + s * normal and q + s * normal lie on one line is the equation E * s * s - F * s
    // + G = 0. The minus before F is why the roots below start with +F and the linear case gives s
    // = G / F.
    const float E = q.normalX * p.normalY - q.normalY * p.normalX;
    const float F = (p.x - q.x) * p.normalY - (p.y - q.y) * p.normalX + (q.normalX - p.normalX) * (c.y - p.y) -
                    (q.normalY - p.normalY) * (c.x - p.x);
    const float G = (p.x - q.x) * (c.y - p.y) - (p.y - q.y) * (c.x - p.x);
    float s;
    if (std::fabs(E) < 1e-5f)
    {
        if (std::fabs(F) <= 1e-5f)
        {
            c.removalCost = -1.0f;
            return;
        }
        s = G / F;
    }
    else
    {
        const float disc = F * F - 4.0f * E * G;
        if (disc < 0.0f)
        {
            c.removalCost = -1.0f;
            return;
        }
        const float root = std::sqrt(disc);
        const float r1 = (F + root) * (0.5f / E);
        const float r2 = (F - root) * (0.5f / E);
        // Takes the shortest outward move: roots 3 and 0.5 give 0.5, while -2 and 1 give 1. If
        // both are negative the larger is still negative and the check below refuses it.
        s = (r1 > 0.0f && r2 > 0.0f) ? std::min(r1, r2) : std::max(r1, r2);
    }
    if (s < 0.0f)
    {
        c.removalCost = -1.0f;
        return;
    }
    const float p2x = p.x + s * p.normalX, p2y = p.y + s * p.normalY;
    const float q2x = q.x + s * q.normalX, q2y = q.y + s * q.normalY;
    // Twice the signed area gained by the move, summed over four triangles: two beside c under the
    // new middle edge and two along the outer edges to pp and qq. This is the same unit as in
    // ComputeRemovalCost, so both kinds compete directly.
    c.removalCost = T(c.x, c.y, q2x, q2y, q.x, q.y) + T(p2x, p2y, c.x, c.y, p.x, p.y) +
                    T(pp.x, pp.y, p2x, p2y, p.x, p.y) + T(q2x, q2y, qq.x, qq.y, q.x, q.y);
    c.displacement = s;
}

// Tests a proposed edge against each edge of the current outline; touching at an end counts as
// crossing.
bool OutlinePath::SegmentCrossesOutline(const Vector2f& a, const Vector2f& b) const
{
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i)
    {
        const OutlinePoint& e1 = points[i];
        const OutlinePoint& e2 = points[(i + 1) % n];
        const bool e1IsA = e1.x == a.x && e1.y == a.y, e2IsB = e2.x == b.x && e2.y == b.y;
        const bool e1IsB = e1.x == b.x && e1.y == b.y, e2IsA = e2.x == a.x && e2.y == a.y;
        // Edges that share an end with the proposed one meet it there anyway and would always
        // report a hit. The match is exact, so callers have to pass unmodified coordinates of
        // outline points for it to apply.
        if (e1IsA || e2IsB || e1IsB || e2IsA)
            continue;
        const float g = (b.x - a.x) * (e2.y - e1.y) - (b.y - a.y) * (e2.x - e1.x);
        // Nearly parallel edges would divide by almost zero, so they are passed over, and an
        // overlap along one line is not reported.
        if (std::fabs(g) < 1e-5f)
            continue;
        // u is the position along the outline edge and t the position along a to b; the segments
        // meet when both lie in 0..1.
        const double u = (static_cast<double>(b.x - a.x) * (a.y - e1.y) - static_cast<double>(b.y - a.y) * (a.x - e1.x)) / g;
        const double t = (static_cast<double>(a.y - e1.y) * (e2.x - e1.x) - static_cast<double>(a.x - e1.x) * (e2.y - e1.y)) / g;
        if (u >= 0.0 && u <= 1.0 && t >= 0.0 && t <= 1.0)
            return true;
    }
    return false;
}

// Removes one vertex, the cheapest whose new edges pass the crossing test, and queues the points
// to recompute in dirtyIndices. Returns false below five points or when no vertex qualifies.
// Costs, convexity and normals must have been computed beforehand.
bool OutlinePath::RemoveCheapestVertex()
{
    const int32_t n = static_cast<int32_t>(points.size());
    if (n < 5)
        return false;
    // Adding n after the first remainder handles negative indices: with n = 10, -2 becomes 8.
    auto at = [&](int32_t i) { return ((i % n) + n) % n; };
    auto pos = [&](int32_t i) { return Vector2f(points[at(i)].x, points[at(i)].y); };
    // A failed attempt sets one vertex's cost to -1, so the candidates run out within this many
    // rounds.
    for (int32_t attempt = 0; attempt <= n; ++attempt)
    {
        int32_t k = -1;
        float best = 0.0f;
        for (int32_t i = 0; i < n; ++i)
        {
            if (points[i].removalCost < 0.0f)
                continue;
            // Cost inherited from vertices removed earlier counts in the choice, so repeated
            // removals at one spot become dearer and spread around the outline.
            const float total = points[i].removalCost + points[i].accumulatedCost;
            if (k < 0 || total < best)
            {
                k = i;
                best = total;
            }
        }
        if (k < 0)
            return false;
        // References into the vector: everything written through them has to happen before the
        // erase below, which shifts the elements.
        OutlinePoint& p = points[at(k - 1)];
        OutlinePoint& q = points[at(k + 1)];
        const float cost = points[k].removalCost;
        if (points[k].convexity <= 0)
        {
            const float s = points[k].displacement;
            const Vector2f p2(p.x + s * p.normalX, p.y + s * p.normalY);
            const Vector2f q2(q.x + s * q.normalX, q.y + s * q.normalY);
            if (SegmentCrossesOutline(pos(k - 2), p2) || SegmentCrossesOutline(p2, q2) ||
                SegmentCrossesOutline(q2, pos(k + 2)))
            {
                // Keeps this vertex out of the search until its cost is computed again, and the
                // next cheapest is tried.
                points[k].removalCost = -1.0f;
                continue;
            }
            p.x = p2.x;
            p.y = p2.y;
            q.x = q2.x;
            q.y = q2.y;
            p.accumulatedCost += cost;
            q.accumulatedCost += cost;
            // Moving p and q changes the edges on both sides of them, so the outer neighbours need
            // new normals and costs as well.
            for (int32_t d : {-2, -1, 1, 2})
                dirtyIndices.push_back(at(k + d));
        }
        else
        {
            if (SegmentCrossesOutline(Vector2f(p.x, p.y), Vector2f(q.x, q.y)))
            {
                points[k].removalCost = -1.0f;
                continue;
            }
            p.accumulatedCost += cost;
            q.accumulatedCost += cost;
            dirtyIndices.push_back(k);
            dirtyIndices.push_back(at(k + 1));
        }
        points.erase(points.begin() + k);
        // The erase moved later points down by one, and the queued indices follow: with k = 3, the
        // list 1, 2, 4, 5 becomes 1, 2, 3, 4.
        for (int32_t& index : dirtyIndices)
            if (index > k)
                --index;
        return true;
    }
    return false;
}

// Repeats removal, recomputing only the queued vertices after the first round, which covers all of
// them.
void OutlinePath::SimplifyByRemoval(int32_t target)
{
    const int32_t n = static_cast<int32_t>(points.size());
    dirtyIndices.clear();
    for (int32_t i = 0; i < n; ++i)
        dirtyIndices.push_back(i);
    // The count compared with the limit is the one before the removal, so a target of 8 ends after
    // the step from 8 to 7, and any target up to 5 ends at 4 points unless no vertex can be
    // removed earlier.
    const size_t limit = static_cast<size_t>(std::max(target, 5));
    for (;;)
    {
        const size_t c0 = points.size();
        const int32_t count = static_cast<int32_t>(c0);
        // After removing the last point its successor is index 0; an index one past the end names it.
        for (int32_t& index : dirtyIndices)
            index %= count;
        // Normals come in a pass of their own because the displacement cost of a vertex reads the
        // normals of its neighbours, which may be in the same list.
        for (int32_t index : dirtyIndices)
        {
            ComputeVertexNormal(index);
            ComputeVertexConvexity(index);
        }
        for (int32_t index : dirtyIndices)
        {
            if (points[index].convexity < 1)
                ComputeDisplacementCost(index);
            else
                ComputeRemovalCost(index);
        }
        dirtyIndices.clear();
        if (!RemoveCheapestVertex() || c0 <= limit)
            break;
    }
}

// Picks a subset of the source points without moving any: two far-apart anchors first, then
// repeatedly the point farthest from the chord of the span with the most points. Needs at least
// one source point; Simplify calls it with five or more.
void OutlinePath::SimplifyByFarthestPoints(int32_t target)
{
    const std::vector<OutlinePoint>& src = sourcePoints;
    const int32_t n = static_cast<int32_t>(src.size());
    auto dist = [&](int32_t a, int32_t b) {
        return std::hypot(src[a].x - src[b].x, src[a].y - src[b].y);
    };
    int32_t b = 0;
    for (int32_t i = 0; i < n; ++i)
        if (dist(0, i) >= dist(0, b))
            b = i;
    // The point farthest from b, itself the farthest from point 0, gives a long chord without
    // comparing every pair.
    int32_t c = b;
    for (int32_t i = 0; i < n; ++i)
        if (dist(b, i) >= dist(b, c))
            c = i;
    std::vector<bool> keep(static_cast<size_t>(n), false);
    keep[b] = keep[c] = true;
    std::priority_queue<Span> heap;
    // The two anchors split the loop into two spans, one each way round. If all points coincide, b
    // equals c, both spans are empty and a single point remains.
    for (const Span& span : {MakeSpan(src, b, c), MakeSpan(src, c, b)})
        if (span.farthest >= 0)
            heap.push(span);
    // The anchors already count towards the target: 10 leaves 8 points to add, and any target
    // below 5 adds 2, for four in all.
    const int32_t m = target < 5 ? 2 : target - 2;
    for (int32_t added = 0; !heap.empty();)
    {
        const Span span = heap.top();
        heap.pop();
        keep[span.farthest] = true;
        if (++added >= m)
            break;
        for (const Span& next : {MakeSpan(src, span.start, span.farthest), MakeSpan(src, span.farthest, span.end)})
            if (next.farthest >= 0)
                heap.push(next);
    }
    points.clear();
    // Copying in source order keeps the outline's direction, whatever order the points were chosen
    // in.
    for (int32_t i = 0; i < n; ++i)
        if (keep[i])
            points.push_back(src[i]);
}

// Starts again from sourcePoints, so calls with different tolerances do not build on each other.
// Outlines of fewer than five points keep all their points.
void OutlinePath::Simplify(int32_t mode, float tolerance)
{
    points = sourcePoints;
    const int32_t n = static_cast<int32_t>(points.size());
    if (n >= 5)
    {
        const float t = std::min(std::max(tolerance, 0.0f), 1.0f);
        // Tolerance is the share of points to drop, rounded down after scaling: 10 points at 0.25
        // give 7.5, so the target is 7.
        const int32_t target = static_cast<int32_t>(static_cast<float>(n) * (1.0f - t));
        if (mode == 1)
            SimplifyByRemoval(target);
        else
            SimplifyByFarthestPoints(target);
    }
    // Only removal pushes points outward and can leave the bounds; farthest-point selection
    // returns source points unchanged.
    if (mode == 1 && sign == '+')
        ClipToBounds();
}

// Clips against one side of the bounds after another, each pass working on the previous result.
void OutlinePath::ClipToBounds()
{
    // Clip plane: axis 0 is x, 1 is y; keepAbove keeps coordinates >= value.
    struct Plane
    {
        int axis;
        bool keepAbove;
        float value;
    };
    const Plane planes[4] = {{0, true, boundsMin.x}, {0, false, boundsMax.x}, {1, true, boundsMin.y}, {1, false, boundsMax.y}};
    for (const Plane& plane : planes)
    {
        const size_t n = points.size();
        if (n == 0)
            return;
        auto inside = [&](const OutlinePoint& p) {
            const float v = plane.axis == 0 ? p.x : p.y;
            // Points exactly on the side count as inside, so an outline touching its bounds keeps
            // those points.
            return plane.keepAbove ? v >= plane.value : v <= plane.value;
        };
        auto intersect = [&](const OutlinePoint& a, const OutlinePoint& b) {
            // Called only for ends on opposite sides of the plane, so for an x plane a.x and b.x
            // differ. For a y plane the edge may be vertical; the slope is then infinite and a.x
            // is used. From (0,0) to (4,2) with x at most 2, the result is (2,1). Only the
            // position of the new point is set.
            const float m = (b.y - a.y) / (b.x - a.x);
            const double b0 = static_cast<double>(a.y) - static_cast<double>(a.x) * m;
            OutlinePoint r;
            if (plane.axis == 0)
            {
                r.x = plane.value;
                r.y = static_cast<float>(b0 + static_cast<double>(m) * plane.value);
            }
            else
            {
                r.y = plane.value;
                r.x = std::isfinite(m) ? static_cast<float>((plane.value - b0) / m) : a.x;
            }
            return r;
        };
        std::vector<OutlinePoint> out;
        for (size_t i = 0; i < n; ++i)
        {
            const OutlinePoint& cur = points[i];
            const OutlinePoint& next = points[(i + 1) % n];
            // Each edge contributes its end point when that is inside, preceded by the crossing
            // point if the edge enters; a leaving edge contributes only its crossing, and an edge
            // wholly outside contributes nothing.
            if (inside(next))
            {
                if (!inside(cur))
                    out.push_back(intersect(cur, next));
                out.push_back(next);
            }
            else if (inside(cur))
                out.push_back(intersect(cur, next));
        }
        points = std::move(out);
    }
}
