// Carved tile mesh: loading a tile, clipping by hulls, merging fragments, compaction and neighbours.
//
// Rules kept: a carved tile mesh that would need more than 65535 vertices stops clipping and reports no cut, so the
// tile stays as restored.
#include "Runtime/Navigation/CarvedTileMesh.h"

#include <cmath>

namespace
{
constexpr int kMaxClipVertices = 32; // 6 polygon vertices + 12 planes fit with room

// The part of a polygon inside a hull, cut down plane by plane. The ids let subtractPolygon tell
// an edge still lying on the polygon's outline, with nothing beyond it, from one made by a plane,
// which has ground to keep behind it.
struct ClipPolygon
{
    Vector3f v[kMaxClipVertices];
    uint8_t id[kMaxClipVertices]; // edge ending at the vertex: input edge 0-127, or 0x80 + plane
    int n = 0;
};

struct Fragment
{
    Vector3f v[kMaxPolygonVertices];
    int n = 0;
};

bool sameVertex(const Vector3f& a, const Vector3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Cross product in the x-z plane as the merge tests use it.
float cross2D(const Vector3f& u, const Vector3f& w) { return u.z * w.x - u.x * w.z; }

float planeDistance(const CarveHullPlane& plane, const Vector3f& p) { return Dot(plane.normal, p) + plane.d; }

// Clips Q by one plane of the hull; false when Q lies wholly outside it.
bool splitPolygon(ClipPolygon& q, const CarveHullPlane& plane, int planeIndex, float cell)
{
    float dist[kMaxClipVertices];
    float mn = 3.4e38f, mx = -3.4e38f;
    for (int i = 0; i < q.n; ++i)
    {
        float d = planeDistance(plane, q.v[i]);
        // A vertex within one cell of the plane counts as on it, so that a cut does not leave
        // slivers thinner than the grid.
        if (std::fabs(d) < cell)
            d = 0.0f;
        dist[i] = d;
        mn = d < mn ? d : mn;
        mx = d > mx ? d : mx;
    }
    if (mx < 0.0f)
        return true;
    if (mn > 0.0f)
    {
        q.n = 0;
        return false;
    }
    if (q.n == 1)
        return true;
    ClipPolygon out;
    const uint8_t planeId = uint8_t(0x80 + planeIndex);
    for (int cur = 0, prev = q.n - 1; cur < q.n; prev = cur++)
    {
        if (out.n + 2 > kMaxClipVertices)
            break;
        if (dist[cur] < 0.0f && dist[prev] > 0.0f)
        {
            // Both crossings are interpolated from the inside end towards the outside end. Two
            // polygons sharing the edge walk it in opposite directions yet compute the same point,
            // so their new vertices weld. With distances -1 here and 3 before, t is 0.25.
            const float t = -dist[cur] / (dist[prev] - dist[cur]);
            out.v[out.n] = q.v[cur] + (q.v[prev] - q.v[cur]) * t;
            out.id[out.n++] = planeId;
        }
        else if (dist[cur] > 0.0f && dist[prev] < 0.0f)
        {
            const float t = -dist[prev] / (dist[cur] - dist[prev]);
            out.v[out.n] = q.v[prev] + (q.v[cur] - q.v[prev]) * t;
            out.id[out.n++] = q.id[cur];
        }
        if (dist[cur] <= 0.0f)
        {
            out.v[out.n] = q.v[cur];
            // The id describes the edge ending here. Coming from outside onto the plane, that edge
            // runs along the plane; otherwise it still follows the line it had.
            out.id[out.n++] = (dist[prev] > 0.0f && dist[cur] == 0.0f) ? planeId : q.id[cur];
        }
    }
    q = out;
    return q.n > 0;
}

void intersectPolygonWithHull(const Vector3f* p, int m, const CarveHull& hull, float cell, ClipPolygon& q)
{
    q.n = m;
    for (int i = 0; i < m; ++i)
    {
        q.v[i] = p[i];
        q.id[i] = uint8_t(i);
    }
    for (int i = 0; i < hull.count; ++i)
        if (!splitPolygon(q, hull.planes[i], i, cell))
            return;
}

class Subtraction
{
public:
    Subtraction(const CarvedTileMesh& mesh, std::vector<Fragment>& out) : m_Mesh(mesh), m_Out(out) {}

    // Adds triangle (a, b, c) unless it has no area, before or after snapping the vertices taken from Q.
    bool add(Vector3f a, Vector3f b, Vector3f c, bool snapA, bool snapB)
    {
        if (SqrMagnitude(Cross(b - a, c - a)) == 0.0f)
            return false;
        if (snapA)
            a = m_Mesh.Snap(a);
        if (snapB)
            b = m_Mesh.Snap(b);
        if (SqrMagnitude(Cross(b - a, c - a)) == 0.0f)
            return false;
        Fragment f;
        f.v[0] = a;
        f.v[1] = b;
        f.v[2] = c;
        f.n = 3;
        m_Out.push_back(f);
        return true;
    }

private:
    const CarvedTileMesh& m_Mesh;
    std::vector<Fragment>& m_Out;
};

// Triangulates the polygon minus Q. Each Q edge made by a plane gets a triangle to the polygon
// corner farthest beyond that plane; the gaps left around the Q corners are then filled with fans.
// A hole in the middle of a square gives 4 edge triangles and 4 fan triangles. When Q is the whole
// polygon, all edges are covered and nothing is added.
void subtractPolygon(const CarvedTileMesh& mesh, const Vector3f* p, int m, const ClipPolygon& q, const CarveHull& hull,
                     std::vector<Fragment>& out)
{
    Subtraction sub(mesh, out);
    // covered[e] means that the polygon edge ending at corner e needs no more triangles: either Q
    // still lies on it or a fan has reached it.
    bool covered[kMaxPolygonVertices] = {};
    for (int i = 0; i < q.n; ++i)
        if (q.id[i] < 0x80 && q.id[i] < m)
            covered[q.id[i]] = true;
    if (q.n == 1)
    {
        // The hull touches the polygon at a single point: the polygon is rebuilt as triangles
        // round that point, and add drops those without area.
        for (int k = 0; k < m; ++k)
            if (!covered[k])
                sub.add(q.v[0], p[k], p[(k + 1) % m], true, false);
        return;
    }
    // first[i] is the apex of the triangle on the Q edge ending at corner i, last[i] the apex on
    // the edge leaving it; -1 means that edge got no triangle.
    int first[kMaxClipVertices], last[kMaxClipVertices];
    for (int i = 0; i < q.n; ++i)
        first[i] = last[i] = -1;
    for (int i = 0; i < q.n; ++i)
    {
        const int g = (i + q.n - 1) % q.n;
        if (q.id[i] < 0x80)
            continue;
        const CarveHullPlane& plane = hull.planes[q.id[i] - 0x80];
        int best = -1;
        float bestDistance = 0.0f;
        for (int l = 0; l < m; ++l)
        {
            const float d = planeDistance(plane, p[l]);
            if (d > bestDistance)
            {
                bestDistance = d;
                best = l;
            }
        }
        if (best < 0)
            continue;
        first[i] = best;
        last[g] = best;
        sub.add(q.v[i], q.v[g], p[best], true, true);
    }
    for (int i = 0; i < q.n; ++i)
    {
        if (first[i] != -1 && first[i] != last[i])
        {
            int o = first[i];
            int next;
            // Fans round Q corner i, forward along the polygon from the first apex, until it meets
            // the last apex, a covered edge or a triangle without area.
            do
            {
                next = (o + 1) % m;
                if (covered[next])
                    break;
                if (!sub.add(q.v[i], p[o], p[next], true, false))
                    break;
                covered[next] = true;
                o = next;
            } while (next != last[i]);
        }
        if (last[i] != -1 && last[i] != first[i])
        {
            int o = last[i];
            // Fills the same gap from the other end. This matters when there is no first apex or
            // the forward fan stopped early; after a complete forward fan, covered[o] ends it at
            // once.
            do
            {
                if (covered[o])
                    break;
                const int before = (o + m - 1) % m;
                if (!sub.add(q.v[i], p[before], p[o], true, false))
                    break;
                covered[o] = true;
                o = before;
            } while (o != first[i]);
        }
    }
}

// Joins two convex fragments over a shared edge, which they must run in opposite directions with
// exactly equal end points; snapping to the grid makes that test workable. merged is written only
// on success. Two triangles give 3 + 3 - 2 = 4 corners.
bool tryMergePolygons(const Fragment& a, const Fragment& b, Fragment& merged)
{
    const int na = a.n, nb = b.n;
    if (na < 3 || nb < 3 || na + nb - 2 > kMaxPolygonVertices)
        return false;
    int ia = -1, jb = -1;
    for (int i = 0; i < na && ia < 0; ++i)
        for (int j = 0; j < nb; ++j)
            if (sameVertex(a.v[i], b.v[(j + 1) % nb]) && sameVertex(a.v[(i + 1) % na], b.v[j]))
            {
                ia = i;
                jb = j;
                break;
            }
    if (ia < 0)
        return false;
    auto A = [&](int k) { return a.v[((k % na) + na) % na]; };
    auto B = [&](int k) { return b.v[((k % nb) + nb) % nb]; };
    // The join changes the corners at the two ends of the shared edge, so these are tested first;
    // both must still turn the convex way.
    if (!(cross2D(A(ia) - A(ia - 1), B(jb + 2) - A(ia - 1)) > 0.0f))
        return false;
    if (!(cross2D(A(ia + 1) - B(jb - 1), A(ia + 2) - B(jb - 1)) > 0.0f))
        return false;
    Fragment out;
    for (int k = 1; k < na; ++k)
        out.v[out.n++] = A(ia + k);
    for (int k = 1; k < nb; ++k)
        out.v[out.n++] = B(jb + k);
    for (int k = 0; k < out.n; ++k)
    {
        const Vector3f& prev = out.v[(k + out.n - 1) % out.n];
        const Vector3f& next = out.v[(k + 1) % out.n];
        // Stricter than the two tests above: a corner whose cross product is 0.01 or less is too
        // nearly straight, and refuses the merge.
        if (!(cross2D(out.v[k] - prev, next - prev) > 0.01f))
            return false;
    }
    merged = out;
    return true;
}

// Greedy: each fragment absorbs what it can from those after it. Running j downwards means that an
// erase shifts just entries already tried.
void mergeFragments(std::vector<Fragment>& fragments)
{
    for (size_t i = 0; i < fragments.size(); ++i)
    {
        Fragment current = fragments[i];
        for (size_t j = fragments.size() - 1; j > i; --j)
        {
            Fragment merged;
            if (tryMergePolygons(current, fragments[j], merged))
            {
                current = merged;
                fragments.erase(fragments.begin() + long(j));
            }
        }
        fragments[i] = current;
    }
}
} // namespace

// The cell is adjusted so that a whole number of them fits in one unit: for 48 / 16384 the inverse
// 341.33 is cut to 341, and the cell comes out slightly larger. 0xFFFF marks an empty bucket and
// the end of a chain.
CarvedTileMesh::CarvedTileMesh(float quantisation)
    : m_Buckets(4096, 0xFFFF), m_Chain(65536, 0xFFFF), m_Cell(1.0f / std::trunc(1.0f / quantisation))
{
}

void CarvedTileMesh::Reserve(int vertexCount, int polygonCount)
{
    m_Vertices.reserve(size_t(vertexCount));
    m_Polygons.reserve(size_t(polygonCount));
    m_Sources.reserve(size_t(polygonCount));
}

// The nearest cell index of a coordinate, saturated to the int range: a finite vertex far outside any
// real tile (damaged tile data) must not reach an out-of-range float-to-int conversion. NaN gives 0.
static int CellIndex(float coordinate, float cell)
{
    const float index = std::floor(coordinate / cell + 0.5f);
    constexpr float kLargest = 2147483520.0f; // the largest float below 2^31
    if (!(index > -kLargest))
        return index < 0.0f ? -2147483520 : 0;
    return index < kLargest ? int(index) : 2147483520;
}

// The position is rebuilt from the cell indices, so points in one cell come out exactly equal,
// which sameVertex relies on.
Vector3f CarvedTileMesh::SnapWithCell(const Vector3f& p, int& ix, int& iy, int& iz) const
{
    ix = CellIndex(p.x, m_Cell);
    iy = CellIndex(p.y, m_Cell);
    iz = CellIndex(p.z, m_Cell);
    return Vector3f(m_Cell * float(ix), m_Cell * float(iy), m_Cell * float(iz));
}

Vector3f CarvedTileMesh::Snap(const Vector3f& p) const
{
    int ix, iy, iz;
    return SnapWithCell(p, ix, iy, iz);
}

static uint32_t vertexBucket(int ix, int iy, int iz)
{
    // Unsigned arithmetic lets negative indices wrap in a defined way: cell (1, 1, 0) gives 835 -
    // 1983 = -1148, which is bucket 2948. The mask must match the 4096 heads.
    return (uint32_t(ix) * 835u + uint32_t(iz) * 799u - uint32_t(iy) * 1983u) & 0xFFFu;
}

int CarvedTileMesh::Append(const Vector3f& snapped, uint32_t bucket)
{
    // The highest index handed out is 65534, because 65535 is the chain end. Once set, the flag
    // stays set and makes ClipByHulls report false.
    if (m_Vertices.size() >= 65535)
    {
        m_Overflow = true;
        return -1;
    }
    const uint16_t index = uint16_t(m_Vertices.size());
    m_Vertices.push_back(snapped);
    m_Chain[index] = m_Buckets[bucket];
    m_Buckets[bucket] = index;
    return index;
}

// Adds a vertex even when an equal one exists. LoadTile depends on this: vertex i of the tile has
// to become vertex i here, since its polygons are copied with their indices unchanged.
int CarvedTileMesh::AddVertex(const Vector3f& p)
{
    int ix, iy, iz;
    const Vector3f snapped = SnapWithCell(p, ix, iy, iz);
    return Append(snapped, vertexBucket(ix, iy, iz));
}

int CarvedTileMesh::FindOrAddVertex(const Vector3f& p)
{
    int ix, iy, iz;
    const Vector3f snapped = SnapWithCell(p, ix, iy, iz);
    const uint32_t bucket = vertexBucket(ix, iy, iz);
    for (uint16_t i = m_Buckets[bucket]; i != 0xFFFF; i = m_Chain[i])
        if (sameVertex(m_Vertices[i], snapped))
            return i;
    return Append(snapped, bucket);
}

void CarvedTileMesh::AddPolygon(const uint16_t* verts, int count, int source)
{
    CarvedPolygon polygon{};
    for (int i = 0; i < count; ++i)
        polygon.verts[i] = verts[i];
    polygon.vertCount = uint8_t(count);
    polygon.cut = 0;
    m_Polygons.push_back(polygon);
    m_Sources.push_back(source);
}

bool CarvedTileMesh::LoadTile(const dtMeshTile* tile, const Vector3f& centre)
{
    if (!tile || !tile->header || tile->header->vertCount > 65535)
        return false;
    const dtTileHeader* header = tile->header;
    Reserve(header->vertCount, header->polyCount);
    for (int i = 0; i < header->vertCount; ++i)
    {
        const float* v = &tile->verts[i * 3];
        AddVertex(Vector3f(v[0], v[1], v[2]) - centre);
    }
    for (int i = 0; i < header->polyCount; ++i)
    {
        const dtPolygon& polygon = tile->polys[i];
        // Values below 64 have no type bits set, so ground polygons are taken and off-mesh links
        // left out. The index i is recorded as the source, which fragments inherit.
        if (polygon.areaAndType < 64)
            AddPolygon(polygon.verts, polygon.vertCount, i);
    }
    return true;
}

// Each hull cuts what the ones before it left, fragments included. After running out of vertices
// the mesh is half edited and must be thrown away.
bool CarvedTileMesh::ClipByHulls(const CarveHull* hulls, int hullCount)
{
    bool anyCut = false;
    std::vector<Fragment> fragments;
    for (int h = 0; h < hullCount; ++h)
    {
        // Fragments made by this hull are appended past count, so it does not clip them again.
        const size_t count = m_Polygons.size();
        size_t j = 0;
        for (size_t k = 0; k < count; ++k)
        {
            const CarvedPolygon polygon = m_Polygons[k];
            Vector3f p[kMaxPolygonVertices];
            for (int i = 0; i < polygon.vertCount; ++i)
                p[i] = m_Vertices[polygon.verts[i]];
            ClipPolygon q;
            intersectPolygonWithHull(p, polygon.vertCount, hulls[h], m_Cell, q);
            if (q.n == 0)
                continue;
            fragments.clear();
            subtractPolygon(*this, p, polygon.vertCount, q, hulls[h], fragments);
            mergeFragments(fragments);
            // Read before the slot is overwritten below. A polygon wholly inside the hull yields
            // no fragments and simply disappears.
            const int32_t source = m_Sources[k];
            // Slots before j are dead. Moving the kept polygon at j into the cut slot lets the
            // dead run grow at the front and be erased in one go: if just polygon 1 of 3 is cut,
            // polygon 0 moves to slot 1 and slot 0 is erased, leaving 0, 2 and the fragments.
            if (j != k)
            {
                m_Polygons[k] = m_Polygons[j];
                m_Sources[k] = m_Sources[j];
            }
            ++j;
            anyCut = true;
            for (const Fragment& f : fragments)
            {
                CarvedPolygon out{};
                out.vertCount = uint8_t(f.n);
                out.cut = 1;
                for (int i = 0; i < f.n; ++i)
                {
                    const int index = FindOrAddVertex(f.v[i]);
                    if (index < 0)
                        return false;
                    out.verts[i] = uint16_t(index);
                }
                m_Polygons.push_back(out);
                m_Sources.push_back(source);
            }
        }
        m_Polygons.erase(m_Polygons.begin(), m_Polygons.begin() + long(j));
        m_Sources.erase(m_Sources.begin(), m_Sources.begin() + long(j));
    }
    return anyCut && !m_Overflow;
}

// Neighbours are stored as polygon indices, so no polygon may be added or removed after this.
void CarvedTileMesh::Finalize()
{
    CompactVertices();
    LinkNeighbours();
}

// Renumbers vertices in order of first use and drops the unused ones. The hash keeps the old
// indices, so FindOrAddVertex must not be called afterwards.
void CarvedTileMesh::CompactVertices()
{
    std::vector<int32_t> remap(m_Vertices.size(), -1);
    NavigationVector<Vector3f> used;
    used.reserve(m_Vertices.size());
    for (CarvedPolygon& polygon : m_Polygons)
        for (int i = 0; i < polygon.vertCount; ++i)
        {
            int32_t& target = remap[polygon.verts[i]];
            if (target < 0)
            {
                target = int32_t(used.size());
                used.push_back(m_Vertices[polygon.verts[i]]);
            }
            polygon.verts[i] = uint16_t(target);
        }
    m_Vertices.swap(used);
}

// Polygons of equal winding run a shared edge in opposite directions. The first pass files edges
// going from the lower to the higher index, the second looks them up from the other side; a pair
// needs both end indices to agree.
void CarvedTileMesh::LinkNeighbours()
{
    struct Edge
    {
        uint16_t vert[2];
        int poly[2];
        int polyEdge[2];
        int next;
    };
    std::vector<int> firstEdge(m_Vertices.size(), -1);
    std::vector<Edge> edges;
    for (size_t p = 0; p < m_Polygons.size(); ++p)
    {
        CarvedPolygon& polygon = m_Polygons[p];
        for (int e = 0; e < polygon.vertCount; ++e)
        {
            polygon.neis[e] = 0;
            const uint16_t a = polygon.verts[e], b = polygon.verts[(e + 1) % polygon.vertCount];
            if (a < b)
            {
                edges.push_back(Edge{{a, b}, {int(p), int(p)}, {e, e}, firstEdge[a]});
                firstEdge[a] = int(edges.size()) - 1;
            }
        }
    }
    for (size_t p = 0; p < m_Polygons.size(); ++p)
    {
        const CarvedPolygon& polygon = m_Polygons[p];
        for (int e = 0; e < polygon.vertCount; ++e)
        {
            const uint16_t a = polygon.verts[e], b = polygon.verts[(e + 1) % polygon.vertCount];
            if (!(b < a))
                continue;
            for (int i = firstEdge[b]; i != -1; i = edges[i].next)
            {
                Edge& edge = edges[i];
                // Equal polygon numbers mean that the record is still unpaired, so no record is
                // paired twice.
                if (edge.vert[1] == a && edge.poly[0] == edge.poly[1])
                {
                    edge.poly[1] = int(p);
                    edge.polyEdge[1] = e;
                    break;
                }
            }
        }
    }
    for (const Edge& edge : edges)
    {
        if (edge.poly[0] == edge.poly[1])
            continue;
        // If polygons 4 and 7 share the edge, 4 stores 8 and 7 stores 5.
        m_Polygons[edge.poly[0]].neis[edge.polyEdge[0]] = uint16_t(edge.poly[1] + 1);
        m_Polygons[edge.poly[1]].neis[edge.polyEdge[1]] = uint16_t(edge.poly[0] + 1);
    }
}
