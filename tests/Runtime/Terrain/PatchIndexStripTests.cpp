// Patch index strips: every mask's triangles cover the 256 cells exactly once, wound one way, stitched sides
// use only even vertices, and the one strip draws exactly the list's triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "Runtime/Mesh/TriangleStrips.h"
#include "Runtime/Terrain/PatchIndexStrips.h"

namespace
{
using Triangle = std::array<uint32_t, 3>;

// A triangle rotated so its smallest index comes first (the same triangle, the same winding).
Triangle Canonical(uint32_t a, uint32_t b, uint32_t c)
{
    Triangle t{a, b, c};
    while (t[0] != std::min({a, b, c}))
        t = {t[1], t[2], t[0]};
    return t;
}

// Twice the signed area in the (row, column) plane.
double SignedArea2(const Triangle& t)
{
    auto r = [](uint32_t v) { return double(v / 17); };
    auto c = [](uint32_t v) { return double(v % 17); };
    return (r(t[1]) - r(t[0])) * (c(t[2]) - c(t[0])) - (r(t[2]) - r(t[0])) * (c(t[1]) - c(t[0]));
}

std::multiset<Triangle> TrianglesOf(const std::vector<uint32_t>& list)
{
    std::multiset<Triangle> out;
    for (size_t i = 0; i + 2 < list.size(); i += 3)
        out.insert(Canonical(list[i], list[i + 1], list[i + 2]));
    return out;
}

TEST(PatchIndexStripTest, EveryMaskCoversThePatchOnceWithOneWinding)
{
    for (int mask = 0; mask < 16; ++mask)
    {
        const std::vector<uint32_t> list = BuildPatchTriangles(mask);
        const int fullSides = __builtin_popcount(unsigned(mask));
        // 480 triangles with every side stitched, 8 more for each side at full resolution.
        EXPECT_EQ(list.size(), size_t(3 * (480 + 8 * fullSides))) << mask;
        double area = 0.0;
        for (const Triangle& t : TrianglesOf(list))
        {
            const double a = SignedArea2(t);
            // The interior cell's triangle (v, v + 1, v + 18) has this sign: all must agree.
            EXPECT_LT(a, 0.0) << "mask " << mask << " triangle " << t[0] << " " << t[1] << " " << t[2];
            area += std::fabs(a) / 2.0;
        }
        EXPECT_DOUBLE_EQ(area, 256.0) << mask;
    }
}

TEST(PatchIndexStripTest, StitchedSidesUseOnlyEvenVertices)
{
    const std::vector<uint32_t> list = BuildPatchTriangles(0);
    for (uint32_t v : list)
    {
        const uint32_t r = v / 17, c = v % 17;
        if (r == 0 || r == 16)
            EXPECT_EQ(c % 2, 0u) << "row " << r << " column " << c;
        if (c == 0 || c == 16)
            EXPECT_EQ(r % 2, 0u) << "row " << r << " column " << c;
    }
    // With every side at full resolution the list is the plain grid: each cell's two triangles.
    const std::multiset<Triangle> grid = TrianglesOf(BuildPatchTriangles(15));
    EXPECT_EQ(grid.size(), 512u);
    EXPECT_EQ(grid.count(Canonical(0, 1, 18)), 1u);
    EXPECT_EQ(grid.count(Canonical(0, 18, 17)), 1u);
}

TEST(PatchIndexStripTest, TheStripDrawsTheListsTriangles)
{
    for (int mask = 0; mask < 16; ++mask)
    {
        int count = 0;
        const uint16_t* strip = GetPatchIndexStrip(mask, count);
        ASSERT_NE(strip, nullptr) << mask;
        std::vector<uint32_t> drawn;
        ConvertStripToTriangleList(strip, uint32_t(count), drawn);
        EXPECT_EQ(TrianglesOf(drawn), TrianglesOf(BuildPatchTriangles(mask))) << mask;
    }
}

TEST(PatchIndexStripTest, MasksAreCachedByTheirLowFourBits)
{
    int a = 0, b = 0, c = 0;
    const uint16_t* first = GetPatchIndexStrip(5, a);
    const uint16_t* again = GetPatchIndexStrip(5, b);
    const uint16_t* high = GetPatchIndexStrip(5 + 16 * 3, c);
    EXPECT_EQ(first, again);
    EXPECT_EQ(first, high);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    // A list that is not whole triangles makes no strip.
    std::vector<uint32_t> strip = {1};
    const uint32_t broken[4] = {0, 1, 2, 3};
    EXPECT_FALSE(ConvertTriangleListToStrip(broken, 4, strip));
    EXPECT_TRUE(strip.empty());
}
} // namespace
