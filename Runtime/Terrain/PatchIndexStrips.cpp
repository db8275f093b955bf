// Patch index strips: the stitched triangle lists of the 16 edge masks and their one-strip form.
#include "Runtime/Terrain/PatchIndexStrips.h"

#include <array>
#include <map>
#include <utility>

namespace
{
// Builds the index data for drawing a 17 x 17 vertex grid under 16 edge masks and caches the
// results. On the first request for a mask, stitched sides, corner pieces and the plain inner grid
// are gathered into a triangle list, turned into one strip and narrowed to 16 bits. The three
// builders share out the cells by the same mask bits, so changing the area one covers means
// changing the others. The cache is shared state without a lock, filled on demand and emptied by
// the release call.
struct StripEntry
{
    bool built = false;
    std::vector<uint16_t> indices;
};
std::array<StripEntry, 16> gStrips;

// Row-major vertex number; the largest, V(16, 16), is 288, so the indices fit the 16-bit cache.
uint32_t V(int r, int c) { return uint32_t(17 * r + c); }

struct TriangleSink
{
    std::vector<uint32_t>& out;
    // Set for mirrored shapes: exchanging the first two indices undoes the winding flip that a
    // mirror brings.
    bool swap;
    void operator()(uint32_t a, uint32_t b, uint32_t c) const
    {
        if (swap)
            out.insert(out.end(), {b, a, c});
        else
            out.insert(out.end(), {a, b, c});
    }
};

// A side whose bit is clear gets three triangles for two border cells instead of four, leaving out
// the odd border vertex. For k = 0 on row 0 they are 19, 2, 20, then 2, 4, 20, then 4, 21, 20;
// vertex 3 is not used.
void StitchedSides(int mask, std::vector<uint32_t>& out)
{
    TriangleSink t{out, false};
    // Six steps cover positions 2 to 14; the two cells at either end are left to Corners.
    for (int k = 0; k < 6; ++k)
    {
        const int i = 2 + 2 * k;
        if (!(mask & kPatchEdgeRow0))
        {
            t(V(1, i), V(0, i), V(1, i + 1));
            t(V(0, i), V(0, i + 2), V(1, i + 1));
            t(V(0, i + 2), V(1, i + 2), V(1, i + 1));
        }
    }
    for (int k = 0; k < 6; ++k)
    {
        const int i = 2 + 2 * k;
        if (!(mask & kPatchEdgeRow16))
        {
            t(V(15, i), V(15, i + 1), V(16, i));
            t(V(16, i), V(15, i + 1), V(16, i + 2));
            t(V(16, i + 2), V(15, i + 1), V(15, i + 2));
        }
    }
    for (int k = 0; k < 6; ++k)
    {
        const int i = 2 + 2 * k;
        if (!(mask & kPatchEdgeColumn16))
        {
            t(V(i, 16), V(i + 1, 15), V(i, 15));
            t(V(i + 1, 15), V(i, 16), V(i + 2, 16));
            t(V(i + 2, 16), V(i + 2, 15), V(i + 1, 15));
        }
    }
    for (int k = 0; k < 6; ++k)
    {
        const int i = 2 + 2 * k;
        if (!(mask & kPatchEdgeColumn0))
        {
            t(V(i, 0), V(i, 1), V(i + 1, 1));
            t(V(i + 1, 1), V(i + 2, 0), V(i, 0));
            t(V(i + 2, 0), V(i + 1, 1), V(i + 2, 1));
        }
    }
}

struct Corner
{
    int r, c, rowBit, columnBit;
    bool swap;
};

// The shapes are written for corner (1, 1) and mirrored through Ro, Ri, Co and Ci. One mirror
// reverses the winding and two restore it, which is why only (1, 15) and (15, 1) swap.
void Corners(int mask, std::vector<uint32_t>& out)
{
    static const Corner corners[4] = {{1, 15, kPatchEdgeRow0, kPatchEdgeColumn16, true},
                                      {15, 15, kPatchEdgeRow16, kPatchEdgeColumn16, false},
                                      {1, 1, kPatchEdgeRow0, kPatchEdgeColumn0, false},
                                      {15, 1, kPatchEdgeRow16, kPatchEdgeColumn0, true}};
    for (const Corner& corner : corners)
    {
        const bool rowFull = (mask & corner.rowBit) != 0, columnFull = (mask & corner.columnBit) != 0;
        if (rowFull && columnFull)
            continue;
        const int r = corner.r, c = corner.c;
        const int Ro = r == 1 ? 0 : 16, Ri = r == 1 ? 2 : 14;
        const int Co = c == 1 ? 0 : 16, Ci = c == 1 ? 2 : 14;
        const uint32_t C = V(r, c);
        TriangleSink t{out, corner.swap};
        // Both sides stitched: four triangles cover three cells and skip both odd border vertices,
        // 1 and 17 at corner (1, 1).
        if (!rowFull && !columnFull)
        {
            t(C, V(Ro, Ci), V(r, Ci));
            t(V(Ri, Co), C, V(Ri, c));
            t(C, V(Ro, Co), V(Ro, Ci));
            t(C, V(Ri, Co), V(Ro, Co));
        }
        else if (!columnFull)
        {
            // Only the row is full: its odd vertex V(Ro, c) is used, and Interior covers the next
            // cell along that row.
            t(C, V(Ro, Co), V(Ro, c));
            t(V(Ri, Co), C, V(Ri, c));
            t(C, V(Ri, Co), V(Ro, Co));
        }
        else
        {
            t(V(r, Ci), C, V(Ro, Ci));
            t(C, V(Ro, Co), V(Ro, Ci));
            t(V(Ro, Co), C, V(r, Co));
        }
    }
}

void Interior(int mask, std::vector<uint32_t>& out)
{
    // A full side extends the plain grid to the border, a stitched one holds it back by one cell:
    // mask 0 gives 14 x 14 cells, mask 15 gives 16 x 16.
    const int firstColumn = (mask & kPatchEdgeColumn0) ? 0 : 1, lastColumn = (mask & kPatchEdgeColumn16) ? 15 : 14;
    const int firstRow = (mask & kPatchEdgeRow0) ? 0 : 1, lastRow = (mask & kPatchEdgeRow16) ? 15 : 14;
    for (int c = firstColumn; c <= lastColumn; ++c)
        for (int r = firstRow; r <= lastRow; ++r)
        {
            const uint32_t v = uint32_t(17 * r + c);
            out.insert(out.end(), {v, v + 1, v + 18, v, v + 18, v + 17});
        }
}

// A triangle's edges as ordered pairs (a, b) in its winding.
using Edge = std::pair<uint32_t, uint32_t>;
} // namespace

std::vector<uint32_t> BuildPatchTriangles(int mask)
{
    std::vector<uint32_t> out;
    out.reserve(1734);
    StitchedSides(mask, out);
    Corners(mask, out);
    Interior(mask, out);
    return out;
}

// Greedy strips: a run starts at the first unused triangle and grows while an unused triangle shares the
// run's last edge with the winding the strip's parity gives it; runs are joined by repeating the last index
// of one and the first of the next (and one more where the parity needs it), which draws nothing.
bool ConvertTriangleListToStrip(const uint32_t* triangles, int indexCount, std::vector<uint32_t>& strip)
{
    strip.clear();
    if (indexCount <= 0 || indexCount % 3 != 0)
        return false;
    const int count = indexCount / 3;
    std::map<Edge, std::vector<int>> byEdge; // directed edge -> triangles holding it in their winding
    for (int t = 0; t < count; ++t)
        for (int e = 0; e < 3; ++e)
            byEdge[Edge(triangles[3 * t + e], triangles[3 * t + (e + 1) % 3])].push_back(t);
    std::vector<bool> used(size_t(count), false);
    // Claims an unused triangle that holds the edge a to b in this direction and returns its
    // remaining vertex. The list per edge lets duplicate triangles be claimed one by one.
    auto take = [&](uint32_t a, uint32_t b, uint32_t& third) -> bool {
        auto found = byEdge.find(Edge(a, b));
        if (found == byEdge.end())
            return false;
        for (int t : found->second)
        {
            if (used[size_t(t)])
                continue;
            used[size_t(t)] = true;
            for (int e = 0; e < 3; ++e)
                if (triangles[3 * t + e] == a && triangles[3 * t + (e + 1) % 3] == b)
                    third = triangles[3 * t + (e + 2) % 3];
            return true;
        }
        return false;
    };
    for (int start = 0; start < count; ++start)
    {
        if (used[size_t(start)])
            continue;
        used[size_t(start)] = true;
        const uint32_t a = triangles[3 * start], b = triangles[3 * start + 1], c = triangles[3 * start + 2];
        if (!strip.empty())
        {
            // The run must begin on an even position so its first triangle keeps its winding.
            strip.push_back(strip.back());
            strip.push_back(a);
            // A strip of 5 has grown to 7 here, so one more index makes the run start at 8; a
            // strip of 4 has grown to 6 and needs none.
            if (strip.size() % 2 != 0)
                strip.push_back(a);
        }
        strip.insert(strip.end(), {a, b, c});
        for (;;)
        {
            const size_t n = strip.size();
            // The next triangle (n - 2) is (s[n-2], s[n-1], x) when n - 2 is even, else (s[n-1], s[n-2], x).
            const uint32_t p = strip[n - 2], q = strip[n - 1];
            // With mask 15 the first run starts 0, 1, 18. Position 1 is odd, so edge 18 to 1 is
            // sought, found in triangle 1, 19, 18, and 19 is appended.
            uint32_t third = 0;
            const bool even = ((n - 2) % 2) == 0;
            if (!(even ? take(p, q, third) : take(q, p, third)))
                break;
            strip.push_back(third);
        }
    }
    return true;
}

const uint16_t* GetPatchIndexStrip(int mask, int& count)
{
    StripEntry& entry = gStrips[size_t(mask & 15)];
    if (!entry.built)
    {
        // Set before the build, so a failed conversion leaves an empty entry and is not tried
        // again on each call.
        entry.built = true;
        const std::vector<uint32_t> list = BuildPatchTriangles(mask & 15);
        std::vector<uint32_t> strip;
        if (ConvertTriangleListToStrip(list.data(), int(list.size()), strip))
            entry.indices.assign(strip.begin(), strip.end());
    }
    count = int(entry.indices.size());
    // The pointer refers to the cache itself and is valid until ReleasePatchIndexStrips.
    return entry.indices.empty() ? nullptr : entry.indices.data();
}

void ReleasePatchIndexStrips()
{
    for (StripEntry& entry : gStrips)
    {
        entry.built = false;
        entry.indices.clear();
        entry.indices.shrink_to_fit();
    }
}
