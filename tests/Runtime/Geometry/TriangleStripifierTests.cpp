// Strips must expand back to exactly the input triangles with their winding.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <vector>

#include "Runtime/Geometry/RadixSorter.h"
#include "Runtime/Geometry/TriangleStripifier.h"

namespace
{
using Triangle = std::array<uint32_t, 3>;

// The rotation that starts with the smallest vertex: equal for all rotations of one winding.
Triangle Canonical(Triangle t)
{
    // Each pass rotates left by one, which keeps the cyclic order and so the winding: {2, 0, 1}
    // becomes {0, 1, 2}, while the flipped {0, 2, 1} stays as it is and compares different. A
    // triangle that repeats its smallest vertex can stop at more than one form ({0, 0, 1} and {0,
    // 1, 0} both stay), so callers filter degenerates first.
    while (t[0] > t[1] || t[0] > t[2])
        t = {t[1], t[2], t[0]};
    return t;
}

bool IsDegenerate(const Triangle& t) { return t[0] == t[1] || t[0] == t[2] || t[1] == t[2]; }

// Slides a window of three over the strip and counts the triangles found. A count per triangle,
// not a plain set, lets a comparison notice one that was emitted twice or dropped once.
std::map<Triangle, int> ExpandStrip(const std::vector<uint32_t>& s)
{
    std::map<Triangle, int> out;
    // Written as k + 2 < size because size() - 2 would wrap around for a strip shorter than two
    // indices.
    for (size_t k = 0; k + 2 < s.size(); ++k)
    {
        // Winding alternates along a strip, so odd windows swap their first two vertices. The
        // strip 3, 2, 1, 0 gives {3, 2, 1} at k = 0 and {1, 2, 0} at k = 1, which are the quad's
        // triangles {2, 1, 3} and {0, 1, 2} after rotation.
        Triangle t = (k & 1) == 0 ? Triangle{s[k], s[k + 1], s[k + 2]} : Triangle{s[k + 1], s[k], s[k + 2]};
        // The windows that cross a join between strips repeat a vertex and stand for no input
        // triangle.
        if (!IsDegenerate(t))
            ++out[Canonical(t)];
    }
    return out;
}

std::map<Triangle, int> InputTriangles(const std::vector<uint32_t>& indices)
{
    std::map<Triangle, int> out;
    // Leftover indices after the last whole triangle are not read.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        Triangle t{indices[i], indices[i + 1], indices[i + 2]};
        // Must drop the same triangles as ExpandStrip does, or an input with a repeated vertex
        // could never compare equal.
        if (!IsDegenerate(t))
            ++out[Canonical(t)];
    }
    return out;
}

// Vertices are numbered row by row, w + 1 to a row. With w = 3 the cell x = 0, y = 1 has corners
// 4, 5, 8 and 9. Its two triangles run along the diagonal b-c in opposite directions, so they are
// wound consistently.
std::vector<uint32_t> Grid(uint32_t w, uint32_t h)
{
    std::vector<uint32_t> indices;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
        {
            const uint32_t a = y * (w + 1) + x, b = a + 1, c = a + w + 1, d = c + 1;
            indices.insert(indices.end(), {a, b, c, c, b, d});
        }
    return indices;
}

std::vector<uint32_t> Fan(uint32_t spokes)
{
    std::vector<uint32_t> indices;
    // Vertex 0 is the hub. The modulo closes the ring: with five spokes the last triangle is {0,
    // 5, 1}.
    for (uint32_t i = 1; i <= spokes; ++i)
        indices.insert(indices.end(), {0, i, i % spokes + 1});
    return indices;
}

// A closed cube: every edge shared by exactly two consistently wound triangles.
std::vector<uint32_t> Cube()
{
    return {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
}

struct StripCase
{
    const char* name;
    std::vector<uint32_t> indices;
    std::vector<uint32_t> expected; // empty: only the expansion is checked
};

// Keeps test listings short: the case prints as its name.
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

class StripifierTable : public ::testing::TestWithParam<StripCase>
{
};

TEST_P(StripifierTable, ExpandsBackToTheSameTriangles)
{
    const StripCase& c = GetParam();
    std::vector<uint32_t> strip;
    ASSERT_TRUE(StripifyTriangleList(c.indices.data(), c.indices.size(), strip));
    // An expected strip also pins the start vertex and direction; the expansion check below would
    // accept any other valid strip.
    if (!c.expected.empty())
    {
        EXPECT_EQ(strip, c.expected);
    }
    EXPECT_EQ(ExpandStrip(strip), InputTriangles(c.indices));
}

std::vector<uint32_t> Disconnected()
{
    // The vertex ranges must not overlap: the grid uses 0 to 11, the fan 100 to 105 and the single
    // triangle 200 to 202. That gives three parts with no shared edge, which have to be joined.
    std::vector<uint32_t> indices = Grid(3, 2);
    for (uint32_t i : Fan(5))
        indices.push_back(i + 100);
    indices.insert(indices.end(), {200, 201, 202});
    return indices;
}

// In TwoSeparateTriangles, 2, 0, 1 is the first strip and 5, 3, 4 the second. Repeating 1 and 5
// joins them, and one more 5 moves the second strip to position 6, an even one, so its winding
// survives. The lambda supplies the test name suffix, so case names must be unique and hold only
// characters GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(
    Shapes, StripifierTable,
    ::testing::Values(StripCase{"SingleTriangle", {0, 1, 2}, {2, 0, 1}},
                      StripCase{"Quad", {0, 1, 2, 2, 1, 3}, {3, 2, 1, 0}},
                      StripCase{"TwoSeparateTriangles", {0, 1, 2, 3, 4, 5}, {2, 0, 1, 1, 5, 5, 5, 3, 4}},
                      StripCase{"InconsistentWinding", {0, 1, 2, 1, 2, 3}, {}}, StripCase{"Fan", Fan(6), {}},
                      StripCase{"Grid", Grid(12, 9), {}}, StripCase{"ClosedCube", Cube(), {}},
                      StripCase{"Disconnected", Disconnected(), {}},
                      StripCase{"DegenerateTriangleWithRepeatedVertex", {0, 0, 1, 2, 3, 4}, {}}),
    [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

// Both triangles run along their shared edge from 1 to 2. Consistent neighbours would run along it
// in opposite directions, so one plain strip cannot keep both windings.
TEST(TriangleStripifier, InconsistentWindingGivesTwoStripsJoinedByDegenerates)
{
    const uint32_t indices[] = {0, 1, 2, 1, 2, 3};
    StripifierInput input;
    input.triangleCount = 2;
    input.indices32 = indices;
    TriangleStripifier stripifier;
    ASSERT_TRUE(stripifier.Init(input));
    StripifierResult result;
    ASSERT_TRUE(stripifier.Compute(result));
    ASSERT_EQ(result.stripCount, 1u);
    // Two strips of three joined: 3 + 2 joining indices + 1 for parity + 3.
    EXPECT_EQ(result.stripLengths[0], 9u);
}

TEST(TriangleStripifier, SixteenBitIndicesAreUsedWhenGiven)
{
    const uint16_t indices16[] = {0, 1, 2, 2, 1, 3};
    // Every triangle here is degenerate, so the strip expected below can only come from the 16-bit
    // indices.
    const uint32_t ignored[] = {7, 7, 7, 7, 7, 7};
    StripifierInput input;
    input.triangleCount = 2;
    input.indices16 = indices16;
    input.indices32 = ignored;
    TriangleStripifier stripifier;
    ASSERT_TRUE(stripifier.Init(input));
    StripifierResult result;
    ASSERT_TRUE(stripifier.Compute(result));
    ASSERT_EQ(result.stripLengths[0], 4u);
    EXPECT_EQ(std::vector<uint32_t>(result.stripIndices, result.stripIndices + 4), (std::vector<uint32_t>{3, 2, 1, 0}));
}

TEST(TriangleStripifier, RefusesWhatItCannotStrip)
{
    TriangleStripifier stripifier;
    StripifierResult result;
    EXPECT_FALSE(stripifier.Compute(result)) << "no Init yet";

    // All three triangles use the edge 0-1, in either direction. An edge may belong to at most two
    // triangles.
    const uint32_t threeOnOneEdge[] = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    StripifierInput input;
    input.triangleCount = 3;
    input.indices32 = threeOnOneEdge;
    EXPECT_FALSE(stripifier.Init(input));
    EXPECT_FALSE(stripifier.Compute(result)) << "a failed Init leaves nothing to compute";

    // Each side of this triangle is the pair 3-3, so a single triangle already puts three uses on
    // one edge.
    const uint32_t allSame[] = {3, 3, 3};
    input.triangleCount = 1;
    input.indices32 = allSame;
    EXPECT_FALSE(stripifier.Init(input)) << "one vertex pair three times";

    input.triangleCount = 2;
    input.indices32 = nullptr;
    EXPECT_FALSE(stripifier.Init(input)) << "no indices";

    // Starts non-empty so the check shows that a refusal clears the caller's vector instead of
    // leaving old indices in it.
    std::vector<uint32_t> strip{9};
    EXPECT_FALSE(StripifyTriangleList(nullptr, 0, strip));
    EXPECT_TRUE(strip.empty());
    // Two indices do not make one whole triangle.
    const uint32_t two[] = {0, 1};
    EXPECT_FALSE(StripifyTriangleList(two, 2, strip));
    EXPECT_FALSE(StripifyTriangleList(threeOnOneEdge, 9, strip));
}

// The first mesh strips to nine indices and the second to three, so anything kept from the first
// run would show up in the length. The expected first index is the same 2 that a new stripifier
// gives for this triangle.
TEST(TriangleStripifier, InitAfterUseStartsOver)
{
    TriangleStripifier stripifier;
    const uint32_t first[] = {0, 1, 2, 3, 4, 5};
    const uint32_t second[] = {0, 1, 2};
    StripifierInput input;
    input.triangleCount = 2;
    input.indices32 = first;
    StripifierResult result;
    ASSERT_TRUE(stripifier.Init(input));
    ASSERT_TRUE(stripifier.Compute(result));
    input.triangleCount = 1;
    input.indices32 = second;
    ASSERT_TRUE(stripifier.Init(input));
    ASSERT_TRUE(stripifier.Compute(result));
    ASSERT_EQ(result.stripLengths[0], 3u);
    EXPECT_EQ(result.stripIndices[0], 2u);
}

TEST(TriangleStripifier, IndicesTrailingALastWholeTriangleAreIgnored)
{
    // Four indices hold one whole triangle; the 5 must not reach the strip.
    const uint32_t indices[] = {0, 1, 2, 5};
    std::vector<uint32_t> strip;
    ASSERT_TRUE(StripifyTriangleList(indices, 4, strip));
    EXPECT_EQ(strip, (std::vector<uint32_t>{2, 0, 1}));
}

// ranks[i] is the position in keys of the i-th smallest key. As signed values 0x80000000 comes
// first and the two -3 follow; as unsigned values these three come last. Equal keys stay in input
// order: 1 before 3, and 0 before 6.
TEST(RadixSorter, SortsSignedAndUnsignedKeysStably)
{
    const uint32_t keys[] = {5, uint32_t(-3), 0, uint32_t(-3), 0x80000000u, 7, 5};
    RadixSorter sorter;
    const uint32_t* ranks = sorter.Sort(keys, 7, true).GetRanks();
    EXPECT_EQ(std::vector<uint32_t>(ranks, ranks + 7), (std::vector<uint32_t>{4, 1, 3, 2, 0, 6, 5}));

    // A new sorter is needed because a sorter starts from the order left by its previous sort,
    // which would decide the ties here.
    RadixSorter unsignedSorter;
    ranks = unsignedSorter.Sort(keys, 7, false).GetRanks();
    EXPECT_EQ(std::vector<uint32_t>(ranks, ranks + 7), (std::vector<uint32_t>{2, 0, 6, 5, 4, 1, 3}));
}

TEST(RadixSorter, ConsecutiveSortsMakeAMultiKeySort)
{
    // Primary key last: by major, ties by minor.
    const uint32_t minor[] = {3, 1, 2, 0, 1};
    const uint32_t major[] = {1, 0, 1, 0, 0};
    RadixSorter sorter;
    // This sort leaves the order 3, 1, 4, 2, 0. The stable second sort moves the entries with
    // major 0 (3, 1, 4) ahead of those with major 1 (2, 0) without reordering either group.
    sorter.Sort(minor, 5, false);
    const uint32_t* ranks = sorter.Sort(major, 5, false).GetRanks();
    EXPECT_EQ(std::vector<uint32_t>(ranks, ranks + 5), (std::vector<uint32_t>{3, 1, 4, 2, 0}));
}

TEST(RadixSorter, AFewerKeySortNeverNamesMissingKeys)
{
    const uint32_t many[] = {9, 8, 7, 6, 5, 4};
    const uint32_t few[] = {2, 1};
    RadixSorter sorter;
    // Leaves ranks 5, 4, 3, 2, 1, 0. Starting the next sort from them would name positions past
    // the two keys it is given.
    sorter.Sort(many, 6, false);
    const uint32_t* ranks = sorter.Sort(few, 2, false).GetRanks();
    EXPECT_EQ(ranks[0], 1u);
    EXPECT_EQ(ranks[1], 0u);
}
}

namespace
{
// Grids with triangles removed and some windings flipped, and random soups: every accepted input strips
// back to its triangles; a refused one is refused cleanly.
TEST(TriangleStripifier, RandomMeshesStripBackToTheirTriangles)
{
    // A fixed seed keeps the rounds repeatable, so a reported round number can be run again.
    std::mt19937 random(99);
    int accepted = 0;
    for (int round = 0; round < 200; ++round)
    {
        std::vector<uint32_t> indices;
        if (round % 2 == 0)
        {
            const std::vector<uint32_t> grid = Grid(1 + random() % 9, 1 + random() % 9);
            for (size_t i = 0; i < grid.size(); i += 3)
            {
                // Leaves holes and loose pieces, so strips end early and need joining.
                if (random() % 5 == 0)
                    continue;
                // Swapping the last two vertices reverses the winding, so neighbours may disagree
                // along their shared edge.
                if (random() % 7 == 0)
                    indices.insert(indices.end(), {grid[i], grid[i + 2], grid[i + 1]});
                else
                    indices.insert(indices.end(), {grid[i], grid[i + 1], grid[i + 2]});
            }
        }
        else
        {
            // Few vertices for up to 20 triangles: repeated vertices, duplicate triangles and
            // edges used more than twice all occur, so some of these inputs are refused.
            const uint32_t vertices = 3 + random() % 12;
            const uint32_t triangles = 1 + random() % 20;
            for (uint32_t t = 0; t < triangles; ++t)
                for (int k = 0; k < 3; ++k)
                    indices.push_back(random() % vertices);
        }
        std::vector<uint32_t> strip;
        if (!StripifyTriangleList(indices.data(), indices.size(), strip))
        {
            EXPECT_TRUE(strip.empty());
            continue;
        }
        ++accepted;
        EXPECT_EQ(ExpandStrip(strip), InputTriangles(indices)) << "round " << round;
    }
    // Guards against a run that passes because nearly everything was refused. Only 100 rounds are
    // grids, so at least one random soup has to be accepted as well.
    EXPECT_GT(accepted, 100);
}
}
