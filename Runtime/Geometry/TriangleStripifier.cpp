// Triangle adjacency, greedy strip growth and strip joining.
#include "Runtime/Geometry/TriangleStripifier.h"

#include <algorithm>

#include "Runtime/Geometry/BlockArray.h"
#include "Runtime/Geometry/RadixSorter.h"

namespace
{
// Finds which triangles share an edge, walks across those edges to grow strips, and chains the
// strips into one. Init builds the adjacency and Compute consumes it: starting triangles are taken
// by ascending neighbour count, tags keep a triangle from being used twice, and each finished
// strip is appended to block arrays that the joining step then reads. The result points into the
// stripifier's own storage, so a later Init, Compute or Release invalidates it.
constexpr size_t kBlockArrayBytes = 4096;
constexpr uint32_t kLinkFaceMask = 0x3FFFFFFFu;
constexpr uint32_t kMaxTriangles = kLinkFaceMask; // triangle indices must fit the 30 bits of a link

uint32_t LinkFace(uint32_t link) { return link & kLinkFaceMask; }

// The directed edges of a triangle in its own winding: v0 to v1, v2 to v0, v1 to v2.
bool HasDirectedEdge(const AdjacencyTriangle& t, uint32_t from, uint32_t to)
{
    return (t.vref[0] == from && t.vref[1] == to) || (t.vref[2] == from && t.vref[0] == to) ||
           (t.vref[1] == from && t.vref[2] == to);
}
}

int AdjacencyTriangle::FindEdge(uint32_t a, uint32_t b) const
{
    // The numbering must match OppositeVertex, which returns vref[2 - edge]: edge 0 leaves v2,
    // edge 1 leaves v1, edge 2 leaves v0.
    if ((vref[0] == a && vref[1] == b) || (vref[0] == b && vref[1] == a))
        return 0;
    if ((vref[0] == a && vref[2] == b) || (vref[0] == b && vref[2] == a))
        return 1;
    if ((vref[1] == a && vref[2] == b) || (vref[1] == b && vref[2] == a))
        return 2;
    return -1;
}

bool TriangleAdjacency::Build(const StripifierInput& input)
{
    triangles.clear();
    const uint32_t count = input.triangleCount;
    if (count > 0 && input.indices16 == nullptr && input.indices32 == nullptr)
        return false;
    // The limit also keeps count * 3 within 32 bits, and since edge numbers stop at 2, no real
    // link can equal kNoNeighbour.
    if (count > kMaxTriangles)
        return false;

    triangles.resize(count);
    std::vector<AdjacencyEdge> edges(size_t(count) * 3);
    for (uint32_t t = 0; t < count; ++t)
    {
        uint32_t v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = input.indices16 != nullptr ? input.indices16[size_t(t) * 3 + k] : input.indices32[size_t(t) * 3 + k];
        AdjacencyTriangle& tri = triangles[t];
        for (int k = 0; k < 3; ++k)
        {
            tri.vref[k] = v[k];
            tri.link[k] = kNoNeighbour;
        }
        const uint32_t pairs[3][2] = {{v[0], v[1]}, {v[0], v[2]}, {v[1], v[2]}};
        for (int k = 0; k < 3; ++k)
            edges[size_t(t) * 3 + k] = {std::min(pairs[k][0], pairs[k][1]), std::max(pairs[k][0], pairs[k][1]), t};
    }

    // Three stable passes: by triangle, then smaller vertex, then larger vertex.
    const uint32_t edgeCount = count * 3;
    std::vector<uint32_t> keys(edgeCount);
    RadixSorter sorter;
    for (uint32_t i = 0; i < edgeCount; ++i)
        keys[i] = edges[i].faceNumber;
    sorter.Sort(keys.data(), edgeCount, true);
    for (uint32_t i = 0; i < edgeCount; ++i)
        keys[i] = edges[i].ref0;
    // Signed order puts indices from 0x80000000 up first, which does no harm: the scan below only
    // needs equal vertex pairs to be adjacent.
    sorter.Sort(keys.data(), edgeCount, true);
    for (uint32_t i = 0; i < edgeCount; ++i)
        keys[i] = edges[i].ref1;
    sorter.Sort(keys.data(), edgeCount, true);
    const uint32_t* sorted = sorter.GetRanks();

    uint32_t i = 0;
    while (i < edgeCount)
    {
        const AdjacencyEdge& first = edges[sorted[i]];
        uint32_t run = 1;
        while (i + run < edgeCount && edges[sorted[i + run]].ref0 == first.ref0 &&
               edges[sorted[i + run]].ref1 == first.ref1)
            ++run;
        // A run of one is a border edge and keeps kNoNeighbour. A triangle that repeats a vertex,
        // such as (5, 5, 7), supplies edge (5, 7) twice, so a single neighbour there already makes
        // three.
        if (run > 2)
        {
            triangles.clear();
            return false;
        }
        if (run == 2)
        {
            const uint32_t faceA = first.faceNumber;
            const uint32_t faceB = edges[sorted[i + 1]].faceNumber;
            const int edgeA = triangles[faceA].FindEdge(first.ref0, first.ref1);
            const int edgeB = triangles[faceB].FindEdge(first.ref0, first.ref1);
            if (edgeA < 0 || edgeB < 0)
            {
                triangles.clear();
                return false;
            }
            // Neighbour 7 reached through its edge 2 is stored as 0x80000007.
            triangles[faceA].link[edgeA] = faceB | (uint32_t(edgeB) << 30);
            triangles[faceB].link[edgeB] = faceA | (uint32_t(edgeA) << 30);
        }
        i += run;
    }
    return true;
}

// Per-Compute scratch: one vertex list and one triangle list per start, and one tag copy.
struct TriangleStripifier::Scratch
{
    std::vector<uint32_t> strips[3];
    std::vector<uint32_t> faces[3];
    std::vector<uint8_t> tags;
};

// Defined here because the header only forward-declares BlockArray, and unique_ptr needs the
// complete type to delete it.
TriangleStripifier::TriangleStripifier() = default;
TriangleStripifier::~TriangleStripifier() { Release(); }

void TriangleStripifier::Release()
{
    m_Adjacency.reset();
    m_Tags.clear();
    m_Tags.shrink_to_fit();
    m_StripLengths.reset();
    m_StripRuns.reset();
    m_SingleStrip.reset();
    m_SingleStripLength = 0;
}

bool TriangleStripifier::Init(const StripifierInput& input)
{
    Release();
    m_Adjacency = std::make_unique<TriangleAdjacency>();
    if (!m_Adjacency->Build(input))
    {
        m_Adjacency.reset();
        return false;
    }
    return true;
}

bool TriangleStripifier::Compute(StripifierResult& result)
{
    if (!m_Adjacency)
        return false;
    const std::vector<AdjacencyTriangle>& triangles = m_Adjacency->triangles;
    const uint32_t count = static_cast<uint32_t>(triangles.size());

    m_StripLengths = std::make_unique<BlockArray>(kBlockArrayBytes);
    m_StripRuns = std::make_unique<BlockArray>(kBlockArrayBytes);
    m_Tags.assign(count, 0);

    std::vector<uint32_t> neighbourCounts(count);
    for (uint32_t t = 0; t < count; ++t)
    {
        uint32_t n = 0;
        for (int k = 0; k < 3; ++k)
            n += triangles[t].link[k] != kNoNeighbour ? 1 : 0;
        neighbourCounts[t] = n;
    }
    RadixSorter sorter;
    const uint32_t* order = sorter.Sort(neighbourCounts.data(), count, true).GetRanks();

    Scratch scratch;
    for (int s = 0; s < 3; ++s)
    {
        // A strip over all triangles has count + 2 vertices, and ComputeBestStrip may add one more
        // to correct the winding.
        scratch.strips[s].resize(size_t(count) + 5);
        scratch.faces[s].resize(size_t(count) + 2);
    }
    scratch.tags.assign(count, 0);

    uint32_t covered = 0;
    uint32_t position = 0;
    while (covered != count)
    {
        // Tags are never cleared during this loop, so position only moves forward. While covered
        // is below count an untagged triangle remains, so the scan cannot run off the end.
        while (m_Tags[order[position]] != 0)
            ++position;
        covered += ComputeBestStrip(order[position], scratch);
    }

    m_Tags.clear();
    m_Tags.shrink_to_fit();
    result.stripCount = static_cast<uint32_t>(m_StripLengths->GetWordCount());
    result.stripLengths = m_StripLengths->Collapse();
    result.stripIndices = m_StripRuns->Collapse();
    ConnectAllStrips(result);
    return true;
}

// Tries the three directed edges of the face as starts, extends each both ways, keeps the longest
// (the earliest on a tie) and appends it. Returns the triangles covered, at least 1, not counting
// any degenerate added for winding.
uint32_t TriangleStripifier::ComputeBestStrip(uint32_t face, Scratch& scratch)
{
    const AdjacencyTriangle& start = m_Adjacency->triangles[face];
    const uint32_t a = start.vref[0], b = start.vref[1], c = start.vref[2];
    const uint32_t starts[3][2] = {{a, b}, {c, a}, {b, c}};

    uint32_t lengths[3];
    uint32_t forwardLengths[3];
    int best = 0;
    for (int s = 0; s < 3; ++s)
    {
        uint32_t* strip = scratch.strips[s].data();
        uint32_t* faces = scratch.faces[s].data();
        const uint32_t forward = TrackStrip(face, starts[s][0], starts[s][1], strip, faces, scratch.tags.data(), 0);
        std::reverse(strip, strip + forward);
        std::reverse(faces, faces + (forward - 2));
        // The reversed strip ends with the starting triangle, so the backward walk rewrites those
        // three vertices and continues past them. Forward 1 2 3 4 becomes 4 3 2 1, and the walk
        // restarts at 3 2. The overlap is why 3 is subtracted from the length. The starting
        // triangle is now traversed against its winding, hence flip 1.
        const uint32_t backward = TrackStrip(face, strip[forward - 3], strip[forward - 2], strip + forward - 3,
                                             faces + forward - 3, scratch.tags.data(), 1);
        lengths[s] = forward + backward - 3;
        forwardLengths[s] = forward;
        // Each start sees the real tags: undo what this start marked in the copy.
        for (uint32_t i = 0; i < lengths[s] - 2; ++i)
            scratch.tags[faces[i]] = m_Tags[faces[i]];
        if (lengths[s] > lengths[best])
            best = s;
    }

    uint32_t* strip = scratch.strips[best].data();
    const uint32_t* faces = scratch.faces[best].data();
    uint32_t length = lengths[best];
    const uint32_t triangleCount = length - 2;
    // Both tag arrays are marked so that the copy matches the real tags when the next strip
    // starts.
    for (uint32_t i = 0; i < triangleCount; ++i)
    {
        m_Tags[faces[i]] = 1;
        scratch.tags[faces[i]] = 1;
    }

    const uint32_t forward = forwardLengths[best];
    // Reversing an odd number of forward vertices leaves every triangle with the wrong winding.
    // For one or two triangles, swapping the middle vertices corrects it without an extra vertex.
    if (forward & 1)
    {
        if (length == 3 || length == 4)
        {
            std::swap(strip[1], strip[2]);
        }
        else
        {
            std::reverse(strip, strip + length);
            // Reversing the whole strip corrects the winding only if its length is odd. With
            // forward 5 and length 6 it is still wrong, so the first vertex is doubled, shifting
            // every triangle by one place and giving length 7.
            if ((length - forward) & 1)
            {
                for (uint32_t i = length; i > 0; --i)
                    strip[i] = strip[i - 1];
                ++length;
            }
        }
    }

    for (uint32_t i = 0; i < length; ++i)
        m_StripRuns->Append(strip[i]);
    m_StripLengths->Append(length);
    return triangleCount;
}

// Grows a strip from edge (x, y) of face and returns its vertex count, two more than the faces
// written. From 0, 1 over triangles (0, 1, 2) and (2, 1, 3) it writes 0 1 2 3. Tagging each face
// as it is entered stops a closed ring at its start.
uint32_t TriangleStripifier::TrackStrip(uint32_t face, uint32_t x, uint32_t y, uint32_t* strip, uint32_t* faces,
                                        uint8_t* tags, uint32_t flip)
{
    const std::vector<AdjacencyTriangle>& triangles = m_Adjacency->triangles;
    strip[0] = x;
    strip[1] = y;
    uint32_t length = 2;
    uint32_t faceCount = 0;
    for (;;)
    {
        const AdjacencyTriangle& t = triangles[face];
        const int edge = t.FindEdge(x, y);
        if (edge < 0)
            break;
        const uint32_t z = t.OppositeVertex(edge);
        strip[length++] = z;
        faces[faceCount++] = face;
        tags[face] = 1;

        const int nextEdge = t.FindEdge(y, z);
        if (nextEdge < 0 || t.link[nextEdge] == kNoNeighbour)
            break;
        const uint32_t next = LinkFace(t.link[nextEdge]);
        if (tags[next] != 0)
            break;
        // Strip triangles alternate in winding, so the direction in which the neighbour must hold
        // the shared edge alternates too; flip tracks which is due.
        const bool windingMatches =
            flip == 0 ? HasDirectedEdge(triangles[next], z, y) : HasDirectedEdge(triangles[next], y, z);
        if (!windingMatches)
            break;
        flip ^= 1;
        x = y;
        y = z;
        face = next;
    }
    return length;
}

void TriangleStripifier::ConnectAllStrips(StripifierResult& result)
{
    m_SingleStrip = std::make_unique<BlockArray>(kBlockArrayBytes);
    uint32_t total = 0;
    const uint32_t* run = result.stripIndices;
    const uint32_t* previous = nullptr;
    uint32_t previousLength = 0;
    for (uint32_t s = 0; s < result.stripCount; ++s)
    {
        const uint32_t* strip = run;
        uint32_t length = result.stripLengths[s];
        run += length;
        if (s > 0)
        {
            // Repeating the last and first vertices adds two, which keeps parity, so an odd total
            // needs one more change for the next strip to keep its winding. Strips 0 1 2 and 4 5 6
            // join as 0 1 2 2 4 4 4 5 6.
            const bool wasOdd = (total & 1) != 0;
            m_SingleStrip->Append(previous[previousLength - 1]);
            m_SingleStrip->Append(strip[0]);
            total += 2;
            if (wasOdd)
            {
                // A strip that already starts with a doubled vertex gives up one copy instead,
                // which shifts parity just as well and saves an index.
                if (strip[0] == strip[1])
                {
                    ++strip;
                    --length;
                }
                else
                {
                    m_SingleStrip->Append(strip[0]);
                    total += 1;
                }
            }
        }
        for (uint32_t i = 0; i < length; ++i)
            m_SingleStrip->Append(strip[i]);
        total += length;
        previous = strip;
        previousLength = length;
    }
    m_SingleStripLength = total;
    result.stripCount = 1;
    result.stripLengths = &m_SingleStripLength;
    result.stripIndices = m_SingleStrip->Collapse();
}

bool StripifyTriangleList(const uint32_t* indices, size_t indexCount, std::vector<uint32_t>& strip)
{
    strip.clear();
    // The limit is tested in size_t, before the count is narrowed to 32 bits. One or two leftover
    // indices are ignored: 8 indices give 2 triangles.
    if (indices == nullptr || indexCount < 3 || indexCount / 3 > kMaxTriangles)
        return false;
    StripifierInput input;
    input.triangleCount = static_cast<uint32_t>(indexCount / 3);
    input.indices32 = indices;
    TriangleStripifier stripifier;
    StripifierResult result;
    if (!stripifier.Init(input) || !stripifier.Compute(result) || result.stripCount != 1)
        return false;
    // Copied out because the result's arrays die with the local stripifier.
    strip.assign(result.stripIndices, result.stripIndices + result.stripLengths[0]);
    return true;
}
