// Tracing a sprite's opaque pixels into closed boundaries, and the outputs made from them.
#include "Runtime/Sprites/SpriteOutline.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "Platform/Tessellation/PolygonTessellator.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureFormat.h"

namespace
{
// Direction code -> step; codes run counter-clockwise with x right and y up.
const int kStepX[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// Read together with kStepX at the same index: code 0 is left, 2 down, 4 right and 6 up, with the
// diagonals on the odd codes.
const int kStepY[8] = {0, -1, -1, -1, 0, 1, 1, 1};
// Indexed by the k of BackStepCode. Entry 1 belongs to a previous point straight to the left (code
// 0) and so holds 1, the code after it.
const int kBackStep[9] = {0, 1, 2, 7, -1, 3, 6, 5, 4};

// For s = previous - current: the code after the one pointing back to previous (-1 for a zero step).
int BackStepCode(float sx, float sy)
{
    // The sign of sx picks 7, 4 or 1 and the sign of sy moves that by at most one, so the nine
    // sign pairs fill 0 to 8 without a clash. Only signs count, so steps longer than one work too.
    const int k = (sx > 0.0f ? 7 : (sx < 0.0f ? 1 : 4)) - (sy > 0.0f ? 1 : (sy < 0.0f ? -1 : 0));
    return kBackStep[k];
}

// Measures to the segment and not to its infinite line, so the tip of a path that folds back on
// itself does not count as lying on it.
bool PointNearSegment(const OutlinePoint& p, const OutlinePoint& a, const OutlinePoint& b)
{
    const float abx = b.x - a.x, aby = b.y - a.y;
    const float apx = p.x - a.x, apy = p.y - a.y;
    const float t = abx * apx + aby * apy;
    const float len2 = abx * abx + aby * aby;
    float dx, dy;
    // This branch also takes a segment of zero length, where t and len2 are both 0, and so keeps
    // the division below from dividing by zero.
    if (t <= 0.0f)
    {
        dx = apx;
        dy = apy;
    }
    else if (t >= len2)
    {
        dx = p.x - b.x;
        dy = p.y - b.y;
    }
    else
    {
        const float f = t / len2;
        dx = apx - f * abx;
        dy = apy - f * aby;
    }
    return std::sqrt(dx * dx + dy * dy) <= 1e-4f;
}

// Keeps the points needed to follow the ring from s to e, wrapping past the last index. It appends
// the end of each piece but never s itself, so calls for consecutive pieces give each shared
// corner once and in ring order.
void SplitSegment(const std::vector<OutlinePoint>& points, int s, int e, std::vector<int>& kept)
{
    const int n = static_cast<int>(points.size());
    for (;;)
    {
        if (e == s || e == (s + 1) % n)
        {
            kept.push_back(e);
            return;
        }
        const OutlinePoint& ps = points[s];
        const OutlinePoint& pe = points[e];
        int best = s;
        float bestDeviation = -1.0f;
        for (int i = s;; i = (i + 1) % n)
        {
            const OutlinePoint& p = points[i];
            // This is the distance from the chord multiplied by the chord's length, which saves a
            // square root. Both ends give 0.
            const float deviation = std::fabs((ps.y - pe.y) * (p.x - ps.x) + (pe.x - ps.x) * (p.y - ps.y));
            if (deviation > bestDeviation)
            {
                bestDeviation = deviation;
                best = i;
            }
            if (i == e)
                break;
        }
        // The limit is scaled the same way. For a chord from (0, 0) to (4, 0) it is 2: a point
        // half a pixel off gives 2 and is dropped, one a full pixel off gives 4 and splits the
        // piece. A split needs a deviation above 0, so best then lies strictly between s and e and
        // both parts get shorter.
        if (bestDeviation <= 0.5f * std::max(std::fabs(pe.x - ps.x), std::fabs(pe.y - ps.y)))
        {
            kept.push_back(e);
            return;
        }
        // The first part is recursed into and the second handled by the loop, which keeps the
        // output in ring order.
        SplitSegment(points, s, best, kept);
        s = best;
    }
}
}

PixelLattice::PixelLattice(int32_t width, int32_t height)
    : m_Width(std::max(width, 0)), m_Height(std::max(height, 0))
{
    m_BitCount = static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height);
    m_Bits.assign((m_BitCount + 31) / 32, 0u);
}

// Turns a point into a word and a bit, row after row from the bottom. For a point outside it
// returns false and leaves word and mask unset, so Get reads such points as clear and the writers
// ignore them. The contour walk relies on this at the lattice's edges.
bool PixelLattice::Index(int32_t x, int32_t y, size_t& word, uint32_t& mask) const
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return false;
    const size_t i = static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x);
    word = i / 32;
    mask = 1u << (i % 32);
    return true;
}

bool PixelLattice::Get(int32_t x, int32_t y) const
{
    size_t word;
    uint32_t mask;
    return Index(x, y, word, mask) && (m_Bits[word] & mask) != 0;
}

void PixelLattice::Set(int32_t x, int32_t y)
{
    size_t word;
    uint32_t mask;
    if (Index(x, y, word, mask))
        m_Bits[word] |= mask;
}

void PixelLattice::Clear(int32_t x, int32_t y)
{
    size_t word;
    uint32_t mask;
    if (Index(x, y, word, mask))
        m_Bits[word] &= ~mask;
}

void PixelLattice::Flip(int32_t x, int32_t y)
{
    size_t word;
    uint32_t mask;
    if (Index(x, y, word, mask))
        m_Bits[word] ^= mask;
}

// Returns the row-major index of the leftmost set point in the lowest row that has one, or -1 when
// nothing is set. FindNextContour relies on this order: no set point lies below the result or to
// its left in the same row.
int64_t PixelLattice::FindLowestSetBit() const
{
    for (size_t w = 0; w < m_Bits.size(); ++w)
        if (m_Bits[w] != 0)
            for (uint32_t b = 0; b < 32; ++b)
                if (m_Bits[w] & (1u << b))
                    return static_cast<int64_t>(w * 32 + b);
    return -1;
}

// Marks the pixels whose alpha is above alphaTolerance, grows them by extrusion steps, and returns
// the corners of the marked pixels rather than the pixels themselves. Expects four bytes per pixel
// with alpha last.
PixelLattice BuildPixelLattice(const uint8_t* pixels, int32_t width, int32_t height, int32_t alphaTolerance,
                               uint32_t extrusion)
{
    const size_t w = static_cast<size_t>(std::max(width, 0));
    const size_t h = static_cast<size_t>(std::max(height, 0));
    std::vector<bool> mask(w * h, false);
    for (size_t i = 0; i < w * h; ++i)
        mask[i] = static_cast<int32_t>(pixels[i * 4 + 3]) > alphaTolerance;

    // Two sweeps give each pixel its distance in horizontal and vertical steps to the nearest
    // opaque one. Extrusion 1 therefore turns a lone inner pixel into a plus of five pixels, not a
    // 3 by 3 block.
    if (extrusion != 0 && w > 0 && h > 0)
    {
        std::vector<uint32_t> distance(w * h);
        for (size_t y = 0; y < h; ++y)
            for (size_t x = 0; x < w; ++x)
            {
                uint32_t& d = distance[y * w + x];
                if (mask[y * w + x])
                {
                    d = 0;
                    continue;
                }
                // Larger than any real distance, which is at most w + h - 2, so a neighbour's
                // value always wins where an opaque pixel exists.
                d = static_cast<uint32_t>(w + h);
                if (y > 0)
                    d = std::min(d, distance[(y - 1) * w + x] + 1);
                if (x > 0)
                    d = std::min(d, distance[y * w + x - 1] + 1);
            }
        // The first sweep saw only neighbours below and to the left; this one runs backwards so
        // that distances from above and from the right arrive as well.
        for (size_t y = h; y-- > 0;)
            for (size_t x = w; x-- > 0;)
            {
                uint32_t& d = distance[y * w + x];
                if (y + 1 < h)
                    d = std::min(d, distance[(y + 1) * w + x] + 1);
                if (x + 1 < w)
                    d = std::min(d, distance[y * w + x + 1] + 1);
            }
        for (size_t i = 0; i < w * h; ++i)
            if (distance[i] <= extrusion)
                mask[i] = true;
    }

    // One more point than pixels each way, because n pixels in a row have n + 1 corners. A contour
    // around a single pixel thus encloses an area of 1, and a gap one pixel wide closes because
    // the corners on its two sides are neighbours.
    PixelLattice lattice(width + 1, height + 1);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (mask[static_cast<size_t>(y) * w + static_cast<size_t>(x)])
            {
                lattice.Set(x, y);
                lattice.Set(x + 1, y + 1);
                lattice.Set(x, y + 1);
                lattice.Set(x + 1, y);
            }
    return lattice;
}

// Finds the next boundary point by turning counter-clockwise around current, starting just past
// the direction of previous. The way back is tried last, so a line one point wide is walked out
// and back. Returns false with next at (-1, -1) when current has no set neighbour or equals
// previous.
bool SpriteOutlineGenerator::NextContourPoint(const Vector2f& previous, const Vector2f& current, Vector2f& next) const
{
    next = Vector2f(-1.0f, -1.0f);
    // A zero step has no direction: BackStepCode would return -1, which is no index into the step
    // tables.
    if (previous.x == current.x && previous.y == current.y)
        return false;
    const int start = BackStepCode(previous.x - current.x, previous.y - current.y);
    for (int i = 0; i < 8; ++i)
    {
        const int code = (start + i) % 8;
        const int x = static_cast<int>(current.x + static_cast<float>(kStepX[code]));
        const int y = static_cast<int>(current.y + static_cast<float>(kStepY[code]));
        if (m_WorkLattice.Get(x, y))
        {
            next = Vector2f(static_cast<float>(x), static_cast<float>(y));
            return true;
        }
    }
    return false;
}

// Inverts the work lattice inside a traced contour and clears the contour itself. Solid points
// inside become clear and hole points become set, so the next search finds the hole as a contour
// of its own. An island in the hole is inverted twice and shows up again as solid.
void SpriteOutlineGenerator::ToggleContourInterior(const std::vector<OutlinePoint>& points)
{
    const size_t n = points.size();
    if (n < 1)
        return;
    // The column through the first point is the reference for the whole fill: each row crossing
    // flips the points between itself and this column, and where two crossings cover the same
    // points the flips cancel.
    const int xr = static_cast<int>(points[0].x);
    float prevRow = points[n - 1].y;
    size_t j = 0;
    float runX = points[0].x;
    float runY = points[0].y;
    for (;;)
    {
        size_t k = j;
        while (k + 1 < n && points[k + 1].y == runY)
        {
            const OutlinePoint& q = points[k + 1];
            // In a counter-clockwise trace the right side climbs and the left side descends, so a
            // run reached from below takes its rightmost x and one reached from above its
            // leftmost.
            if ((q.x > runX && prevRow < runY) || (q.x < runX && prevRow > runY))
                runX = q.x;
            ++k;
        }
        const int x0 = std::min(static_cast<int>(runX), xr);
        const int x1 = std::max(static_cast<int>(runX), xr);
        const int row = static_cast<int>(runY);
        for (int x = x0; x < x1; ++x)
            m_WorkLattice.Flip(x, row);
        // The path turned back to the row it came from, so this run is a peak or a dip and crosses
        // nothing; flipping again undoes its flips. On a square with corners (0, 0) and (3, 3),
        // the top row is restored this way while rows 1 and 2 stay flipped.
        if (k + 1 < n && points[k + 1].y == prevRow && x1 > x0)
            for (int x = x0; x < x1; ++x)
                m_WorkLattice.Flip(x, row);
        if (k + 1 >= n)
            break;
        prevRow = runY;
        j = k + 1;
        runX = points[j].x;
        runY = points[j].y;
    }
    // Must come last: a flip span leaves out its right end, and other flips may have set contour
    // points again.
    for (const OutlinePoint& p : points)
        m_WorkLattice.Clear(static_cast<int>(p.x), static_cast<int>(p.y));
}

// Takes the next boundary out of the work lattice, or returns false when that is empty. On success
// the points run counter-clockwise for a solid area and clockwise for a hole, and area is
// positive.
bool SpriteOutlineGenerator::FindNextContour(std::vector<OutlinePoint>& points, int32_t& sign, float& area)
{
    for (;;)
    {
        points.clear();
        const int64_t i = m_WorkLattice.FindLowestSetBit();
        if (i < 0)
            return false;
        const int32_t width = m_WorkLattice.GetWidth();
        const int32_t x = static_cast<int32_t>(i % width);
        const int32_t y = static_cast<int32_t>(i / width);
        // The source lattice stays unchanged during tracing. A point set in the work lattice but
        // clear in the source was turned on by an earlier toggle, so it lies in a hole.
        sign = m_SourceLattice.Get(x, y) ? '+' : '-';
        area = 0.0f;

        const Vector2f start(static_cast<float>(x), static_cast<float>(y));
        // The point to the left of start is known to be clear or outside, which makes it a valid
        // direction to begin the turn from.
        Vector2f previous(static_cast<float>(x - 1), static_cast<float>(y));
        Vector2f current = start;
        // A boundary visits each lattice point a bounded number of times; the cap only guards the loop.
        const size_t cap = 4 * static_cast<size_t>(width) * static_cast<size_t>(m_WorkLattice.GetHeight()) + 8;
        for (size_t steps = 0; steps < cap; ++steps)
        {
            OutlinePoint p;
            p.x = current.x;
            p.y = current.y;
            points.push_back(p);
            Vector2f next;
            if (!NextContourPoint(previous, current, next))
                break;
            // Shoelace sum, positive when the path runs counter-clockwise with y up. It is added
            // before the test for start so that the closing edge counts.
            area += (current.x * next.y - current.y * next.x) * 0.5f;
            if (next.x == start.x && next.y == start.y)
                break;
            previous = current;
            current = next;
        }
        // Runs even for contours dropped just below; otherwise the search would return the same
        // start point forever.
        ToggleContourInterior(points);
        // A block of 2 by 2 pixels has area 4 and is kept, a single pixel has 1 and is not. Holes
        // are traced through the clear corners inside them, so a square hole needs 4 by 4 pixels
        // to reach 4.
        if (std::fabs(area) < 4.0f)
            continue;
        if ((sign == '+' && area < 0.0f) || (sign == '-' && area > 0.0f))
            std::reverse(points.begin(), points.end());
        area = std::fabs(area);
        return true;
    }
}

// Cuts the ring into nearly straight runs, thins each with SplitSegment, then moves the remaining
// points along their normals by offsetDistance. Fewer than three points are left as they are,
// without the offset.
void ReduceStraightRuns(std::vector<OutlinePoint>& points, float offsetDistance)
{
    const int n = static_cast<int>(points.size());
    if (n < 3)
        return;
    // Point 0 is always a corner; the last piece runs from the last corner back to it, so it ends
    // up last in the result.
    std::vector<int> corners{0};
    bool inRun = false;
    int firstCode = 0;
    uint32_t seen = 0;
    for (int i = 0; i < n; ++i)
    {
        const OutlinePoint& a = points[i];
        const OutlinePoint& b = points[(i + 1) % n];
        const float sx = a.x - b.x, sy = a.y - b.y;
        if (sx == 0.0f && sy == 0.0f)
            continue;
        const int code = BackStepCode(sx, sy);
        if (!inRun)
        {
            inRun = true;
            firstCode = code;
            seen = 1u << code;
            continue;
        }
        // A run may use its first direction and one neighbour of it. Right, up-right, right is one
        // run; a down-right step then makes a third direction and ends it.
        const bool near = code == firstCode || code == (firstCode + 1) % 8 || code == (firstCode + 7) % 8;
        const uint32_t withCode = seen | (1u << code);
        if (!near || std::popcount(withCode) >= 3)
        {
            // The corner is the start of the edge that broke the run. That edge joins no run; the
            // next one sets the new first direction.
            corners.push_back(i);
            inRun = false;
        }
        else
            seen = withCode;
    }

    std::vector<int> kept;
    for (size_t k = 0; k < corners.size(); ++k)
        SplitSegment(points, corners[k], corners[(k + 1) % corners.size()], kept);
    std::vector<OutlinePoint> reduced;
    reduced.reserve(kept.size());
    for (int index : kept)
        reduced.push_back(points[index]);

    const size_t m = reduced.size();
    // Normals are computed for the whole ring before any point moves, because each depends on its
    // neighbours' original positions.
    std::vector<Vector2f> normals(m);
    if (m >= 3)
        for (size_t i = 0; i < m; ++i)
            normals[i] = OutlineVertexNormal(reduced[(i + m - 1) % m], reduced[i], reduced[(i + 1) % m]);
    for (size_t i = 0; i < m; ++i)
    {
        reduced[i].x += offsetDistance * normals[i].x;
        reduced[i].y += offsetDistance * normals[i].y;
    }
    points = std::move(reduced);
}

// Stores one traced boundary in reduced and offset form. The area is the one measured while
// tracing and is not recomputed for the reduced points.
void OutlinePath::Init(const std::vector<OutlinePoint>& traced, int32_t width, int32_t height, int32_t pathSign,
                       float pathArea, float offsetDistance)
{
    points = traced;
    ReduceStraightRuns(points, offsetDistance);
    imageWidth = width;
    imageHeight = height;
    sign = pathSign;
    area = pathArea;
    float minX = std::numeric_limits<float>::max(), minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::min(), maxY = std::numeric_limits<float>::min();
    for (const OutlinePoint& p : points)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The offset can push points past the image, so the bounds are clamped to it; the points
    // themselves are not.
    boundsMin = Vector2f(minX < 0.0f ? 0.0f : std::min(minX, w), minY < 0.0f ? 0.0f : std::min(minY, h));
    boundsMax = Vector2f(maxX < 0.0f ? 0.0f : std::min(maxX, w), maxY < 0.0f ? 0.0f : std::min(maxY, h));
    sourcePoints = points;
    dirtyIndices.clear();
}

// Runs the whole pipeline: lattice, contours, filtering, simplification and rounding. A negative
// tolerance asks for an automatic one.
void SpriteOutlineGenerator::Trace(const uint8_t* pixels, int32_t width, int32_t height, int32_t alphaTolerance,
                                   uint32_t holeDetection, uint32_t extrusion, int32_t mode, float tolerance,
                                   float offsetDistance)
{
    m_Paths.clear();
    m_SourceLattice = BuildPixelLattice(pixels, width, height, alphaTolerance, extrusion);
    m_WorkLattice = m_SourceLattice;

    const float quarter = static_cast<float>(width) * static_cast<float>(height) * 0.25f;
    float total = 0.0f;
    std::vector<OutlinePoint> points;
    int32_t sign = '+';
    float area = 0.0f;
    while (FindNextContour(points, sign, area))
    {
        // A skipped hole has already been toggled out of the work lattice, so islands inside it
        // are still found.
        if (sign == '-' && (holeDetection & 1u) == 0)
            continue;
        // With automatic tolerance, holes below a quarter of the image are ignored: in a 64 by 64
        // image, those under 1024 square pixels.
        if (area < quarter && sign == '-' && tolerance < 0.0f)
            continue;
        OutlinePath& path = m_Paths.emplace_back();
        path.Init(points, width, height, sign, area, offsetDistance);
        total += sign == '+' ? area : -area;
    }
    // Needs all the kept paths and their net area, solid minus holes, so it cannot run inside the
    // loop above.
    if (tolerance < 0.0f)
        tolerance = ComputeOutlineTolerance(m_Paths, total);
    for (OutlinePath& path : m_Paths)
        path.Simplify(mode, tolerance);
    for (OutlinePath& path : m_Paths)
        for (OutlinePoint& p : path.points)
        {
            // Rounds to whole pixels with halves going up: 2.5 becomes 3 and -2.5 becomes -2.
            p.x = std::floor(p.x + 0.5f);
            p.y = std::floor(p.y + 0.5f);
        }
}

// Drops points lying on the segment between their neighbours, including duplicates, and treats the
// list as a closed ring. It does not shrink a ring below two points.
void RemoveCollinearPoints(std::vector<OutlinePoint>& points)
{
    size_t q = 0;
    while (q + 2 < points.size())
    {
        // After an erase q stays put, so the next point is tested against the same start and a
        // long straight run collapses in one pass.
        if (PointNearSegment(points[q + 1], points[q], points[q + 2]))
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(q + 1));
        else
            ++q;
    }
    // The loop above does not test the two ends, whose neighbours lie across the seam.
    if (points.size() >= 3 && PointNearSegment(points.front(), points.back(), points[1]))
        points.erase(points.begin());
    if (points.size() >= 3 && PointNearSegment(points.back(), points[points.size() - 2], points.front()))
        points.pop_back();
}

// Cleans a copy, so the stored path keeps its points. The index must be below GetPathCount().
std::vector<OutlinePoint> SpriteOutlineGenerator::GetPath(size_t index) const
{
    std::vector<OutlinePoint> points = m_Paths[index].points;
    RemoveCollinearPoints(points);
    return points;
}

// Joins the bounds that Init stored, taken before simplification. Without paths it returns false
// and leaves rect alone.
bool SpriteOutlineGenerator::GetTightRect(Rectf& rect) const
{
    if (m_Paths.empty())
        return false;
    // Starting from the first path rather than from zero keeps the origin out of the result.
    float minX = m_Paths[0].boundsMin.x, minY = m_Paths[0].boundsMin.y;
    float maxX = m_Paths[0].boundsMax.x, maxY = m_Paths[0].boundsMax.y;
    for (const OutlinePath& path : m_Paths)
    {
        minX = std::min(minX, path.boundsMin.x);
        minY = std::min(minY, path.boundsMin.y);
        maxX = std::max(maxX, path.boundsMax.x);
        maxY = std::max(maxY, path.boundsMax.y);
    }
    rect = Rectf(minX, minY, maxX - minX, maxY - minY);
    return true;
}

void SpriteOutlineGenerator::Triangulate(std::vector<Vector2f>& vertices, std::vector<int32_t>& indices) const
{
    // Returns before clearing, so the caller's vectors keep their old contents when there are no
    // paths.
    if (m_Paths.empty())
        return;
    vertices.clear();
    indices.clear();
    // Outer boundaries run counter-clockwise and holes clockwise, so the odd and the non-zero winding rules
    // fill the same region here.
    std::vector<std::vector<TessPoint>> contours;
    for (const OutlinePath& path : m_Paths)
    {
        std::vector<OutlinePoint> points = path.points;
        RemoveCollinearPoints(points);
        if (points.empty())
            continue;
        std::vector<TessPoint>& contour = contours.emplace_back();
        for (const OutlinePoint& p : points)
            contour.push_back(TessPoint{p.x, p.y});
    }
    const TessTriangles triangles = TessellateTrianglesOddWinding(contours);
    for (int entry : triangles.indices)
    {
        const TessPoint& t = triangles.points[static_cast<size_t>(entry)];
        // The size stands for "not found" and is also the index a new vertex gets when it is
        // appended below.
        size_t found = vertices.size();
        for (size_t v = 0; v < vertices.size(); ++v)
            if (std::fabs(vertices[v].x - t.x) <= 1e-5f && std::fabs(vertices[v].y - t.y) <= 1e-5f)
            {
                found = v;
                break;
            }
        indices.push_back(static_cast<int32_t>(found));
        if (found == vertices.size())
            vertices.emplace_back(t.x, t.y);
    }
    // Rounding follows merging, so two vertices that land on the same pixel here keep separate
    // indices.
    for (Vector2f& v : vertices)
    {
        v.x = std::floor(v.x + 0.5f);
        v.y = std::floor(v.y + 0.5f);
    }
}

void GenerateOutlineFromPixels(const uint8_t* pixels, int32_t cropWidth, int32_t cropHeight, float px, float py,
                               int32_t alphaTolerance, uint32_t holeDetection, uint32_t extrusion, int32_t mode,
                               std::vector<std::vector<Vector2f>>* paths, float pixelsPerUnit, float detail,
                               std::vector<SpriteVertex>* vertices, std::vector<uint16_t>* indices, Rectf* tightRect)
{
    // Extrusion is held to 1 to 32, so the opaque area always grows by at least one step.
    const uint32_t extrude = extrusion == 0 ? 1u : (extrusion > 32u ? 32u : extrusion);
    // Detail is the opposite of tolerance: 1 gives 0, 0.25 gives 0.75 and values above 1 count as
    // 1. A negative detail passes through and selects the automatic tolerance in Trace.
    const float tolerance = detail >= 0.0f ? 1.0f - std::min(std::max(detail, 0.0f), 1.0f) : detail;
    SpriteOutlineGenerator generator;
    generator.Trace(pixels, cropWidth, cropHeight, alphaTolerance, holeDetection, extrude, mode, tolerance, 1.0f);

    // (px, py) is the pivot in crop pixels: with px at 32 and 100 pixels per unit, x = 64 becomes
    // 0.32.
    auto toLocal = [&](float x, float y) { return Vector2f((x - px) / pixelsPerUnit, (y - py) / pixelsPerUnit); };
    if (paths != nullptr)
    {
        paths->resize(generator.GetPathCount());
        for (size_t i = 0; i < generator.GetPathCount(); ++i)
        {
            std::vector<Vector2f>& out = (*paths)[i];
            // resize keeps paths that were already there, so their old points must go first.
            out.clear();
            for (const OutlinePoint& p : generator.GetPath(i))
                out.push_back(toLocal(p.x, p.y));
        }
    }
    if (vertices != nullptr && indices != nullptr)
    {
        std::vector<Vector2f> meshVertices;
        std::vector<int32_t> meshIndices;
        generator.Triangulate(meshVertices, meshIndices);
        // Indices are 16-bit: a mesh with more merged vertices than they can name is not stored at all,
        // rather than stored with indices that wrap onto the wrong vertices.
        if (!meshIndices.empty() && meshVertices.size() <= 65536)
        {
            vertices->clear();
            indices->clear();
            // Walking backwards turns a triangle 0, 1, 2 into 2, 1, 0, which reverses the winding
            // along with the triangle order.
            for (size_t i = meshIndices.size(); i-- > 0;)
                indices->push_back(static_cast<uint16_t>(meshIndices[i]));
            for (const Vector2f& v : meshVertices)
            {
                const Vector2f local = toLocal(v.x, v.y);
                vertices->push_back(SpriteVertex{Vector3f(local.x, local.y, 0.0f), Vector2f(0.0f, 0.0f)});
            }
        }
    }
    // The rectangle is in crop pixels; without a path it covers the whole crop.
    if (tightRect != nullptr && !generator.GetTightRect(*tightRect))
        *tightRect = Rectf(0.0f, 0.0f, static_cast<float>(cropWidth), static_cast<float>(cropHeight));
}

void GenerateSpriteOutline(Texture2D* texture, const Rectf& rect, const Vector2f& pivotOffset, int32_t alphaTolerance,
                           uint32_t holeDetection, uint32_t extrusion, int32_t mode,
                           std::vector<std::vector<Vector2f>>* paths, float pixelsPerUnit, float detail,
                           std::vector<SpriteVertex>* vertices, std::vector<uint16_t>* indices, Rectf* tightRect,
                           Vector4f* mapping)
{
    if (texture == nullptr)
        return;
    const int32_t W = texture->GetDataWidth();
    const int32_t H = texture->GetDataHeight();
    // The crop is kept inside the texture on every side (a rectangle starting left of or below it would
    // read before the pixel buffer).
    // Clamped as floats before the conversion: a NaN or huge stored rectangle has no int value (a NaN side
    // gives an empty crop).
    const auto clampTo = [](float v, int32_t high) -> int32_t
    { return v >= 0.0f ? (v < float(high) ? static_cast<int32_t>(v) : high) : 0; };
    // Partly covered pixels are included: a rectangle from 10.5 to 15.5 gives a crop from 10 to
    // 16, six pixels wide.
    const int32_t x0 = clampTo(std::floor(rect.x), W);
    const int32_t y0 = clampTo(std::floor(rect.y), H);
    const int32_t x1 = clampTo(std::ceil(rect.x + rect.width), W);
    const int32_t y1 = clampTo(std::ceil(rect.y + rect.height), H);
    const int32_t w = x1 - x0, h = y1 - y0;
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0)
        return;

    // Compressed levels are decoded widened to at least one block each way: the rows are that wide.
    const int32_t block = IsCompressedTextureFormat(texture->GetTextureFormat())
                              ? GetMinimumCompressedSize(texture->GetTextureFormat())
                              : 1;
    const size_t fullWidth = static_cast<size_t>(std::max(W, block));
    const size_t fullHeight = static_cast<size_t>(std::max(H, block));
    std::vector<ColorRGBA32> full(fullWidth * fullHeight);
    // On failure the outputs keep what they held; the caller gets the logged error and no return
    // value.
    if (!texture->GetPixels32(0, full.data()))
    {
        ErrorString("Sprite outline generation failed - could not read texture pixel data. Did you forget to make "
                    "the texture readable?");
        return;
    }
    std::vector<uint8_t> crop(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c)
        {
            // The row stride is fullWidth, not W; with W the rows of a texture narrower than one
            // block would be read at the wrong offsets.
            const ColorRGBA32& p = full[static_cast<size_t>(y0 + r) * fullWidth + static_cast<size_t>(x0 + c)];
            uint8_t* d = &crop[(static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(c)) * 4];
            d[0] = p.r;
            d[1] = p.g;
            d[2] = p.b;
            d[3] = p.a;
        }
    // Tracing needs only the crop, so the full decoded image is released before that work starts.
    full.clear();
    full.shrink_to_fit();

    const float px = static_cast<float>(w) / 2.0f + pivotOffset.x - (rect.x - static_cast<float>(x0));
    const float py = static_cast<float>(h) / 2.0f + pivotOffset.y - (rect.y - static_cast<float>(y0));
    // Has the layout of SpriteRenderData::uvTransform and turns local positions back into texture
    // pixels. For a rectangle at x = 10, 64 wide with a centred pivot, px is 32 and the offset 42,
    // so local 0 lands on pixel 42.
    if (mapping != nullptr)
        *mapping = Vector4f(pixelsPerUnit, px + rect.x, pixelsPerUnit, py + rect.y);
    GenerateOutlineFromPixels(crop.data(), w, h, px, py, alphaTolerance, holeDetection, extrusion, mode, paths,
                              pixelsPerUnit, detail, vertices, indices, tightRect);
}
