// Odd-winding tessellation through GLU into triangles, and a greedy merge of neighbouring triangles into
// larger convex polygons.
#include "Platform/Tessellation/PolygonTessellator.h"

#include <GL/glu.h>

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

namespace
{
// One tessellation run: vertices are indices into `points` (input points first, then the points the
// tessellator makes at crossings).
struct Coord
{
    // GLU wants three doubles per vertex; z stays 0 here.
    GLdouble v[3];
};

struct VertexRecord
{
    // Position in the run's points. GLU passes the record's address back untouched, which is how a
    // vertex is recognized again.
    int index;
};

struct TessRun
{
    std::deque<Coord> storage;        // stable addresses handed to GLU
    std::deque<VertexRecord> records; // the per-vertex data GLU hands back
    std::vector<TessPoint> points;
    std::vector<int> triangleIndices;
    // Set by the error callback and read after the polygon is finished, since a callback cannot
    // return a result.
    bool failed = false;
};

// The primitive type can be ignored, because with an edge flag callback set GLU emits separate
// triangles and no fans or strips.
void OnBegin(GLenum, void*) {}
void OnEdgeFlag(GLboolean, void*) {} // present so the tessellator emits plain triangles only
// Only indices are collected; three in a row make one triangle.
void OnVertex(void* vertex, void* data)
{
    static_cast<TessRun*>(data)->triangleIndices.push_back(static_cast<VertexRecord*>(vertex)->index);
}
void OnEnd(void*) {}
void OnError(GLenum, void* data) { static_cast<TessRun*>(data)->failed = true; }

// Called where outlines cross or vertices coincide. The new point goes after those already stored
// and gets its own record. The source vertices and weights are ignored, as a vertex carries
// nothing but its position.
void OnCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data)
{
    TessRun* run = static_cast<TessRun*>(data);
    run->points.push_back(TessPoint{static_cast<float>(coords[0]), static_cast<float>(coords[1])});
    run->records.push_back(VertexRecord{static_cast<int>(run->points.size()) - 1});
    *out = &run->records.back();
}

// Twice the signed area of the triangle o, a, b: positive for a left turn, zero on a line. For
// (0,0), (1,0), (0,1) it is 1. Widening to double comes before the subtraction to keep precision.
double Cross(const TessPoint& o, const TessPoint& a, const TessPoint& b)
{
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// Each corner must be a strict left turn, so the points have to run counter-clockwise. A corner on
// a straight line counts as not convex, which keeps merges from leaving such points behind.
bool IsConvex(const std::vector<int>& poly, const std::vector<TessPoint>& pts)
{
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(pts[poly[i]], pts[poly[(i + 1) % n]], pts[poly[(i + 2) % n]]) <= 0.0)
            return false;
    return true;
}

// Merges q into p across p's edge (p[i], p[i+1]) which q holds reversed at (q[j], q[j+1]).
std::vector<int> Joined(const std::vector<int>& p, size_t i, const std::vector<int>& q, size_t j)
{
    // With p = 0,1,2 and i = 1, and q = 2,1,3 and j = 0, the result is 2,0,1,3: the shared
    // vertices 1 and 2 appear once and the order stays counter-clockwise.
    std::vector<int> out;
    const size_t n = p.size(), m = q.size();
    for (size_t k = 0; k < n; ++k)
        out.push_back(p[(i + 1 + k) % n]); // p[i+1] ... p[i]
    for (size_t k = 2; k < m; ++k)
        out.push_back(q[(j + k) % m]); // q's vertices strictly between p[i] and p[i+1]
    return out;
}
}

TessTriangles TessellateTrianglesOddWinding(const std::vector<std::vector<TessPoint>>& contours)
{
    TessTriangles result;
    GLUtesselator* tess = gluNewTess();
    if (tess == nullptr)
        return result;
    TessRun run;
    // The _DATA callbacks receive the pointer given to gluTessBeginPolygon, so they reach this run
    // without global state.
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<void (*)()>(&OnBegin));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<void (*)()>(&OnEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<void (*)()>(&OnVertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<void (*)()>(&OnEnd));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<void (*)()>(&OnError));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<void (*)()>(&OnCombine));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    // Fixes the projection to the xy plane, so GLU does not have to work out a normal from the
    // points.
    gluTessNormal(tess, 0.0, 0.0, 1.0);
    gluTessBeginPolygon(tess, &run);
    for (const std::vector<TessPoint>& contour : contours)
    {
        // A skipped contour adds no points either, so positions in the result count only the
        // contours that were kept.
        if (contour.size() < 3)
            continue;
        gluTessBeginContour(tess);
        for (const TessPoint& p : contour)
        {
            run.points.push_back(p);
            // GLU keeps the addresses of coordinates and records until the polygon ends. A deque
            // does not move its elements when it grows at the end; a vector could.
            Coord& c = run.storage.emplace_back(Coord{{p.x, p.y, 0.0}});
            run.records.push_back(VertexRecord{static_cast<int>(run.points.size()) - 1});
            gluTessVertex(tess, c.v, &run.records.back());
        }
        gluTessEndContour(tess);
    }
    // The triangles are complete only after this call, so the run must stay alive until it
    // returns.
    gluTessEndPolygon(tess);
    // Freed before the failure test, so both ways out release the tessellator.
    gluDeleteTess(tess);
    if (run.failed)
        return result;

    // Triangles, counter-clockwise under the +z normal; degenerate ones are dropped.
    result.points = std::move(run.points);
    for (size_t t = 0; t + 2 < run.triangleIndices.size(); t += 3)
    {
        int tri[3] = {run.triangleIndices[t], run.triangleIndices[t + 1], run.triangleIndices[t + 2]};
        const double c = Cross(result.points[tri[0]], result.points[tri[1]], result.points[tri[2]]);
        // Only the triangle is dropped; its points stay, so the other indices remain right.
        if (c == 0.0)
            continue;
        // Swapping two corners reverses the direction, which the merge needs in order to match
        // edges.
        if (c < 0.0)
            std::swap(tri[1], tri[2]);
        result.indices.insert(result.indices.end(), tri, tri + 3);
    }
    return result;
}

// Pieces are kept as point indices until the end, so an edge counts as shared only when both
// pieces use the same two indices. Equal coordinates under different indices do not match.
std::vector<std::vector<TessPoint>> TessellateConvexOddWinding(const std::vector<std::vector<TessPoint>>& contours,
                                                               int maxVertices)
{
    std::vector<std::vector<TessPoint>> result;
    TessTriangles run = TessellateTrianglesOddWinding(contours);
    std::vector<std::vector<int>> pieces;
    for (size_t t = 0; t + 2 < run.indices.size(); t += 3)
        pieces.push_back({run.indices[t], run.indices[t + 1], run.indices[t + 2]});

    // Greedy merge: join two pieces across a shared edge while the union is convex and small enough.
    const size_t limit = static_cast<size_t>(std::max(3, maxVertices));
    bool merged = true;
    // One merge per pass, because erasing a piece shifts the numbers stored in the edge map, which
    // must then be rebuilt. Each merge removes one piece, so the loop ends.
    while (merged)
    {
        merged = false;
        std::map<std::pair<int, int>, std::pair<size_t, size_t>> edges; // directed edge -> (piece, index)
        for (size_t p = 0; p < pieces.size(); ++p)
            for (size_t i = 0; i < pieces[p].size(); ++i)
                edges[{pieces[p][i], pieces[p][(i + 1) % pieces[p].size()]}] = {p, i};
        for (size_t p = 0; p < pieces.size() && !merged; ++p)
        {
            const std::vector<int>& a = pieces[p];
            for (size_t i = 0; i < a.size() && !merged; ++i)
            {
                // Both pieces run counter-clockwise, so a neighbour holds the shared edge in the
                // opposite direction; hence the lookup with the ends swapped.
                auto it = edges.find({a[(i + 1) % a.size()], a[i]});
                if (it == edges.end() || it->second.first == p)
                    continue;
                const size_t q = it->second.first;
                // The two shared vertices are counted in both pieces, hence the minus 2. Two
                // triangles give 4; with a limit of 4, adding a third would give 5 and is refused.
                if (a.size() + pieces[q].size() - 2 > limit)
                    continue;
                std::vector<int> joined = Joined(a, i, pieces[q], it->second.second);
                if (!IsConvex(joined, run.points))
                    continue;
                // The union is already a separate list, so the slot of p can be overwritten before
                // q is removed.
                pieces[p] = std::move(joined);
                pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(q));
                merged = true;
            }
        }
    }

    for (const std::vector<int>& piece : pieces)
    {
        std::vector<TessPoint> out;
        // Indices become coordinates here, and each piece gets its own copy of the points it
        // shares with neighbours.
        for (int index : piece)
            out.push_back(run.points[index]);
        result.push_back(std::move(out));
    }
    return result;
}
