// Welding merges exactly the vertices with equal positions and keeps first-seen order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Geometry/VertexWelding.h"
#include "Runtime/Math/Vector3.h"
#include "tests/support/LogCapture.h"

namespace
{
// Compares with float ==, not by bit pattern: -0.0f equals 0.0f, and a NaN differs from
// everything. It therefore cannot tell which sign a zero has.
bool BitsEqual(const Vector3f& a, const Vector3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST(VertexWelding, MergesEqualPositionsKeepingFirstSeenOrder)
{
    std::vector<Vector3f> positions = {{1, 2, 3}, {0, 0, 0}, {1, 2, 3}, {4, 5, 6}, {-0.0f, 0, -0.0f}, {4, 5, 6}};
    std::vector<uint16_t> indices = {0, 1, 2, 3, 4, 5, 5, 2, 1};
    std::vector<uint16_t> remap;
    ASSERT_TRUE(WeldVertexPositions(positions, indices, remap));
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_TRUE(BitsEqual(positions[0], Vector3f(1, 2, 3)));
    EXPECT_TRUE(BitsEqual(positions[1], Vector3f(0, 0, 0)));
    EXPECT_TRUE(BitsEqual(positions[2], Vector3f(4, 5, 6)));
    // One entry per old vertex, holding its new number: 2 repeats vertex 0, 4 repeats 1 and 5
    // repeats 3, which itself moved down to 2.
    EXPECT_EQ(remap, (std::vector<uint16_t>{0, 1, 0, 2, 1, 2}));
    // Each index is passed through remap, so the old 5 becomes 2.
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 0, 2, 1, 2, 2, 0, 1}));
}

// The two zeros compare equal but have different bits, so a lookup that hashed the raw bits could
// put them in different buckets and miss the match.
TEST(VertexWelding, PositiveAndNegativeZeroAreMerged)
{
    std::vector<Vector3f> positions = {{0, 0, 0}, {-0.0f, 0, 0}};
    std::vector<uint16_t> indices = {1, 0, 1};
    std::vector<uint16_t> remap;
    ASSERT_TRUE(WeldVertexPositions(positions, indices, remap));
    EXPECT_EQ(positions.size(), 1u);
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 0, 0}));
}

TEST(VertexWelding, DistinctPositionsChangeNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Nearly equal is not equal, and a NaN never matches, not even itself.
    std::vector<Vector3f> positions = {{1, 1, 1}, {1, 1, std::nextafter(1.0f, 2.0f)}, {nan, 0, 0}, {nan, 0, 0}};
    std::vector<uint16_t> indices = {3, 2, 1, 0, 1, 2};
    const std::vector<uint16_t> before = indices;
    // The old entry must disappear: even when nothing merges and the result is false, remap is
    // filled with the identity.
    std::vector<uint16_t> remap = {9};
    EXPECT_FALSE(WeldVertexPositions(positions, indices, remap));
    EXPECT_EQ(positions.size(), 4u);
    EXPECT_EQ(indices, before);
    EXPECT_EQ(remap, (std::vector<uint16_t>{0, 1, 2, 3}));
}

TEST(VertexWelding, EmptyMeshHasNothingToMerge)
{
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;
    std::vector<uint16_t> remap = {1, 2};
    EXPECT_FALSE(WeldVertexPositions(positions, indices, remap));
    EXPECT_TRUE(remap.empty());
}

TEST(VertexWelding, ManyVerticesInCollidingBucketsAllMerge)
{
    // 1000 positions, each twice: the chains must find every earlier copy.
    std::vector<Vector3f> positions;
    // The digits of i form the position, so the 1000 positions of one pass are distinct and vertex
    // 1000 + i repeats vertex i.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 1000; ++i)
            positions.emplace_back(float(i % 10), float(i / 10 % 10), float(i / 100));
    // A first copy, its duplicate, and the last duplicate: 1999 must become 999.
    std::vector<uint16_t> indices = {0, 1000, 1999};
    std::vector<uint16_t> remap;
    ASSERT_TRUE(WeldVertexPositions(positions, indices, remap));
    EXPECT_EQ(positions.size(), 1000u);
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 0, 999}));
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(remap[1000 + i], i);
}

TEST(VertexWelding, AnIndexPastTheVerticesIsRefused)
{
    // Has to exist before the call, so that it catches the message logged during it.
    LogCapture capture;
    // The two positions are equal and would merge if the indices were valid. Keeping both shows
    // that a refusal leaves the mesh untouched. Index 2 is the first invalid value for two
    // vertices.
    std::vector<Vector3f> positions = {{0, 0, 0}, {0, 0, 0}};
    std::vector<uint16_t> indices = {0, 1, 2};
    std::vector<uint16_t> remap;
    EXPECT_FALSE(WeldVertexPositions(positions, indices, remap));
    EXPECT_EQ(positions.size(), 2u);
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_TRUE(capture.Contains("WeldVertexPositions: index 2 is out of range of 2 vertices"));
}
}
