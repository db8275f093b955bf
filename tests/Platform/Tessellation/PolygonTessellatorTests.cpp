// Odd-winding tessellation into convex pieces: the solid area, convexity and the vertex limit.
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Tessellation/PolygonTessellator.h"

namespace
{
double Area(const std::vector<TessPoint>& p)
{
    double a = 0.0;
    for (size_t i = 0; i < p.size(); ++i)
    {
        const TessPoint& u = p[i];
        const TessPoint& v = p[(i + 1) % p.size()];
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return a * 0.5;
}

bool IsConvexCcw(const std::vector<TessPoint>& p)
{
    for (size_t i = 0; i < p.size(); ++i)
    {
        const TessPoint& a = p[i];
        const TessPoint& b = p[(i + 1) % p.size()];
        const TessPoint& c = p[(i + 2) % p.size()];
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0.0f)
            return false;
    }
    return true;
}

std::vector<TessPoint> Square(float x0, float y0, float size)
{
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

struct Case
{
    const char* name;
    std::vector<std::vector<TessPoint>> contours;
    double solidArea; // hand-computed under the odd winding rule
    size_t minPieces;
};

TEST(PolygonTessellatorTest, PiecesAreConvexAndCoverTheOddWindingRegion)
{
    const std::vector<Case> cases = {
        {"square", {Square(0, 0, 2)}, 4.0, 1},
        // Three unit squares in an L: concave, so at least two convex pieces.
        {"L", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}, 3.0, 2},
        // The same L clockwise: orientation does not matter.
        {"L clockwise", {{{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}}, 3.0, 2},
        // A 4x4 square with a 2x2 hole: 16 - 4.
        {"ring", {Square(0, 0, 4), Square(1, 1, 2)}, 12.0, 2},
        // Overlapping 2x2 squares sharing a 1x1 corner: the overlap is a hole, 4 + 4 - 2.
        {"overlap", {Square(0, 0, 2), Square(1, 1, 2)}, 6.0, 2},
        // A regular octagon stays one piece of 8 vertices.
        {"octagon",
         {{{1, 0},
           {0.7071f, 0.7071f},
           {0, 1},
           {-0.7071f, 0.7071f},
           {-1, 0},
           {-0.7071f, -0.7071f},
           {0, -1},
           {0.7071f, -0.7071f}}},
         2.828427,
         1},
        // Contours below three points add nothing.
        {"degenerate", {{{0, 0}, {1, 1}}}, 0.0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto pieces = TessellateConvexOddWinding(c.contours, 8);
        double area = 0.0;
        for (const auto& piece : pieces)
        {
            EXPECT_GE(piece.size(), 3u);
            EXPECT_LE(piece.size(), 8u);
            EXPECT_TRUE(IsConvexCcw(piece));
            area += Area(piece);
        }
        EXPECT_NEAR(area, c.solidArea, 1e-4);
        EXPECT_GE(pieces.size(), c.minPieces);
    }
}

TEST(PolygonTessellatorTest, MergedPiecesKeepToTheVertexLimit)
{
    // A 16-gon: convex, but more than 8 vertices, so it needs at least two pieces of at most 8 (here 4).
    std::vector<TessPoint> circle;
    for (int i = 0; i < 16; ++i)
        circle.push_back({std::cos(i * 0.39269908f), std::sin(i * 0.39269908f)});
    const auto pieces = TessellateConvexOddWinding({circle}, 4);
    EXPECT_GE(pieces.size(), 5u); // 14 triangles, each piece holds at most 2
    for (const auto& piece : pieces)
        EXPECT_LE(piece.size(), 4u);
}
}
