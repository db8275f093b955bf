// The two triangulators through their public entry points, checked against geometry worked here in double
// precision: the triangles of an outline sum to its area (shoelace), lie inside it (their centroids by a
// crossing-number test), turn clockwise; the point-set triangles have empty circumcircles. Known
// fixed index lists, degenerate outlines and bad arrays too.
#include <cmath>
#include <limits>
#include <vector>

#include "GameScriptFixture.h"
#include "scripts/game/tween/TweenSupport.h"

namespace
{

using V2 = VornaEngine_Vector2_t;
using zentu::vm::ManagedArray;
using Outline = std::vector<V2>;
using Indices = std::vector<int32_t>;

// Copies the outline into a new managed Vector2 array, so a test may change the array afterwards
// without touching its own vector. An empty outline gives an array of length zero, not null.
ManagedArray* Points(const Outline& points)
{
    ManagedArray* array = tween::NewArray(zentu::gen::kType_VornaEngine_Vector2, static_cast<int32_t>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        tween::At<V2>(array, static_cast<int32_t>(i)) = points[i];
    return array;
}
// Copies the managed int32 results into a vector, so that EXPECT_EQ can compare a whole index list
// at once and print both on a mismatch.
Indices Read(ManagedArray* indices)
{
    Indices out(static_cast<size_t>(tween::Length(indices)));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = tween::At<int32_t>(indices, static_cast<int32_t>(i));
    return out;
}

// Builds a new triangulator for each call, so no state passes from one outline to the next. The
// indices that come back refer to positions in the outline as given.
Indices EarClip(const Outline& outline)
{
    auto* triangulator = New_Game_EarClipTriangulator_VornaEngine_Vector2Array(Points(outline));
    return Read(Call_Game_EarClipTriangulator_Triangulate(triangulator));
}
Indices Delaunay(const Outline& points)
{
    return Read(Call_Game_DelaunayMeshBuilder_Triangulate_VornaEngine_Vector2Array(Points(points)));
}

// Signed area by the shoelace formula, positive for a counter-clockwise outline with y up and
// negative for a clockwise one. The unit square (0,0), (1,0), (1,1), (0,1) sums 0 + 1 + 1 + 0 = 2
// and gives 1. An empty outline gives 0, as the loop with its modulo is not entered.
double Shoelace(const Outline& p)
{
    double sum = 0;
    for (size_t i = 0; i < p.size(); ++i)
    {
        // The modulo pairs the last point with the first; without that closing edge the sum would
        // hold only for outlines whose closing edge adds nothing.
        const V2 a = p[i], b = p[(i + 1) % p.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum / 2;
}
// Half the cross product of the edges from a, negative when a, b, c turn clockwise and zero when
// they lie on one line. For (0,0), (0,1), (1,0) it is (0 - 1) / 2 = -0.5. Casting before
// subtracting keeps the differences in double.
double SignedArea(V2 a, V2 b, V2 c)
{
    return ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x)) / 2;
}
// Crossing number: a ray toward +x crosses the outline an odd number of times from inside.
bool InsidePolygon(const Outline& p, double x, double y)
{
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge is tested first. An edge
    // counts only when its ends lie on different sides of y, which also keeps the division below
    // from a zero height; a corner level with the ray is thereby counted consistently for the two
    // edges that meet there.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) &&
            x < (double(p[j].x) - p[i].x) * (y - p[i].y) / (double(p[j].y) - p[i].y) + p[i].x)
            inside = !inside;
    return inside;
}

// The triangles cover the outline exactly: each clockwise with an area, each inside, together its area.
void ExpectCovers(const Outline& outline, const Indices& indices, const char* name)
{
    // Needs an outline of at least three points, as the subtraction is unsigned. The L-shape with
    // 6 corners must give 4 triangles, that is 12 indices. A failed ASSERT leaves only this
    // helper, so the caller goes on with its next row.
    ASSERT_EQ(indices.size(), (outline.size() - 2) * 3) << name << ": n - 2 triangles";
    double total = 0;
    for (size_t t = 0; t < indices.size(); t += 3)
    {
        // Each index is checked before it is used as a subscript in the next step.
        for (size_t k = 0; k < 3; ++k)
            ASSERT_TRUE(indices[t + k] >= 0 && indices[t + k] < int32_t(outline.size())) << name;
        const V2 a = outline[indices[t]], b = outline[indices[t + 1]], c = outline[indices[t + 2]];
        // Whatever the winding of the outline, the triangles have to come out clockwise, so their
        // areas are negative and are negated for the total.
        const double area = SignedArea(a, b, c);
        EXPECT_LT(area, 0.0) << name << ": triangle " << t / 3 << " is clockwise";
        total += -area;
        // The centroid stands for the triangle because it lies strictly within it, whereas the
        // corners lie on the outline itself, where a crossing test gives no dependable answer.
        EXPECT_TRUE(InsidePolygon(outline, (double(a.x) + b.x + c.x) / 3, (double(a.y) + b.y + c.y) / 3))
            << name << ": triangle " << t / 3 << " inside the outline";
    }
    // A triangle missing or counted twice moves the total. The tolerance grows with the area, so
    // the sliver of area 0.5 is held as strictly as the comb of area 11. fabs takes outlines of
    // either winding.
    EXPECT_NEAR(total, std::fabs(Shoelace(outline)), 1e-5 * std::fabs(Shoelace(outline))) << name;
}

class TriangulationTest : public GameScriptTest
{
};

TEST_F(TriangulationTest, EarClippingKeepsTheOutline)
{
    struct Row
    {
        const char* name;
        Outline outline;
    };
    // Outlines of both windings, with and without concave corners. In the collinear rows the
    // straight corners have to be used as well: six points still make four triangles, each with an
    // area, although three of the points in a row would make a flat one.
    const Row rows[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"convex hexagon, clockwise", {{0, 0}, {-1, 1.5f}, {0, 3}, {2, 3}, {3, 1.5f}, {2, 0}}},
        {"L-shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"arrow", {{0, 0}, {2, 1}, {4, 0}, {2, 4}}},
        {"star",
         {{0, 3},
          {1, 1},
          {3, 1},
          {1.5f, -0.5f},
          {2.5f, -3},
          {0, -1.5f},
          {-2.5f, -3},
          {-1.5f, -0.5f},
          {-3, 1},
          {-1, 1}}},
        {"collinear points on an edge", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 2}, {0, 2}}},
        {"collinear points, clockwise", {{0, 0}, {0, 1}, {0, 2}, {2, 2}, {2, 0}, {1, 0}}},
        {"thin sliver", {{0, 0}, {100, 0}, {100, 0.01f}}},
    };
    for (const Row& row : rows)
        ExpectCovers(row.outline, EarClip(row.outline), row.name);
}

TEST_F(TriangulationTest, EarClippingGivesThePartsIndexLists)
{
    // The square runs counter-clockwise, yet the indices name the caller's own positions: 3, 2, 1
    // is (0,1), (1,1), (1,0), which turns clockwise.
    EXPECT_EQ(EarClip({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), (Indices{3, 2, 1, 1, 0, 3}));
    // The same square given clockwise yields triangles in ascending order, so the list depends on
    // the input's winding.
    EXPECT_EQ(EarClip({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), (Indices{0, 1, 2, 2, 3, 0}));
    // Corner 3 at (1,1) is the concave one. The four triangles have areas 1, 0.5, 0.5 and 1,
    // together the L's area of 3.
    EXPECT_EQ(EarClip({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), (Indices{0, 5, 3, 3, 2, 0, 5, 4, 3, 2, 1, 0}));
}

TEST_F(TriangulationTest, EarClippingOfDegenerateOutlinesEndsWithWhatItFound)
{
    // Fewer than three points is no error for the ear clipper: the result is an empty list.
    EXPECT_TRUE(EarClip({}).empty());
    EXPECT_TRUE(EarClip({{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(EarClip({{0, 0}, {1, 1}, {2, 2}}).empty()) << "collinear: no corner turns";
    EXPECT_TRUE(EarClip({{1, 1}, {1, 1}, {1, 1}, {1, 1}}).empty()) << "one point repeated";

    // A crossing outline (a bow tie) is not simple: whatever comes back names real points.
    const Indices bowTie = EarClip({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
    // The count of triangles is left open here; only whole triples and valid indices are required.
    EXPECT_EQ(bowTie.size() % 3, 0u);
    for (int32_t index : bowTie)
        EXPECT_TRUE(index >= 0 && index < 4);

    // A point that is not a number takes part in no triangle: the clockwise square around it still loses
    // its two ears without it, then the clipping gives up.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Index 3 is the point with the NaN. Five sound corners would make three triangles, nine
    // indices; here two triangles come back and neither uses index 3.
    const Indices withNaN = EarClip({{0, 0}, {0, 4}, {4, 4}, {nan, 2}, {4, 0}});
    EXPECT_EQ(withNaN.size(), 6u);
    for (int32_t index : withNaN)
        EXPECT_NE(index, 3);

    // The null array is refused by the constructor itself, before any call to Triangulate.
    EXPECT_EQ(game_test::RaisedClass([] { New_Game_EarClipTriangulator_VornaEngine_Vector2Array(nullptr); }),
              "NullReferenceException");
}

TEST_F(TriangulationTest, EarClipperKeepsItsOwnCopyAndItsAreaSign)
{
    ManagedArray* square = Points({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    auto* triangulator = New_Game_EarClipTriangulator_VornaEngine_Vector2Array(square);
    // Counter-clockwise gives a positive area: a 2 x 2 square is +4.
    EXPECT_FLOAT_EQ(Call_Game_EarClipTriangulator_Area(triangulator), 4.0f);
    // Moving corners 1 and 2 to the origin would leave an area of 0 if the triangulator still read
    // this array.
    tween::At<V2>(square, 1) = V2{0, 0};
    tween::At<V2>(square, 2) = V2{0, 0};
    EXPECT_FLOAT_EQ(Call_Game_EarClipTriangulator_Area(triangulator), 4.0f)
        << "the caller's array no longer reaches it";
    EXPECT_EQ(Read(Call_Game_EarClipTriangulator_Triangulate(triangulator)).size(), 6u);
    auto* clockwise = New_Game_EarClipTriangulator_VornaEngine_Vector2Array(Points({{0, 0}, {0, 2}, {2, 2}, {2, 0}}));
    EXPECT_FLOAT_EQ(Call_Game_EarClipTriangulator_Area(clockwise), -4.0f);

    // Fixes a right triangle whose long edge is the line x + y = 2, so only the point varies in
    // the checks below.
    auto inside = [](V2 p)
    {
        return Call_Game_EarClipTriangulator_InsideTriangle_VornaEngine_Vector2_VornaEngine_Vector2_VornaEngine_Vector2_VornaEngine_Vector2(
            V2{0, 0}, V2{2, 0}, V2{0, 2}, p);
    };
    EXPECT_TRUE(inside(V2{0.5f, 0.5f}));
    EXPECT_TRUE(inside(V2{1, 1})) << "on the long edge";
    EXPECT_TRUE(inside(V2{0, 2})) << "a corner";
    // 1.5 + 1.5 = 3 lies beyond the long edge, although both coordinates are within the triangle's
    // 0 to 2 range.
    EXPECT_FALSE(inside(V2{1.5f, 1.5f}));
    EXPECT_FALSE(inside(V2{-0.1f, 1}));
}

// The circumcircle of a, b, c in double: (centre x, centre y, squared radius).
struct Circle
{
    // The radius stays squared so that distances can be compared without a square root.
    double x, y, r2;
};
// Finds the point equally far from all three corners. d is four times the signed area, so the
// corners must not lie on one line, or the divisions are by zero. For (0,0), (1,0), (0,1): d = 2,
// the centre is (0.5, 0.5) and r2 is 0.5.
Circle Circumcircle(V2 a, V2 b, V2 c)
{
    const double d =
        2 * (double(a.x) * (double(b.y) - c.y) + double(b.x) * (double(c.y) - a.y) + double(c.x) * (double(a.y) - b.y));
    const double a2 = double(a.x) * a.x + double(a.y) * a.y, b2 = double(b.x) * b.x + double(b.y) * b.y,
                 c2 = double(c.x) * c.x + double(c.y) * c.y;
    const double x = (a2 * (double(b.y) - c.y) + b2 * (double(c.y) - a.y) + c2 * (double(a.y) - b.y)) / d;
    const double y = (a2 * (double(c.x) - b.x) + b2 * (double(a.x) - c.x) + c2 * (double(b.x) - a.x)) / d;
    return Circle{x, y, (x - a.x) * (x - a.x) + (y - a.y) * (y - a.y)};
}

TEST_F(TriangulationTest, PointSetTrianglesHaveEmptyCircumcircles)
{
    // Points of a jittered grid from a fixed linear congruential sequence: in general position.
    uint32_t state = 12345;
    // Gives the next number in [0, 1), the same on every run. Dropping the low 8 bits leaves 24,
    // which a float holds exactly, so the result cannot round up to 1. The unsigned product wraps
    // by definition.
    auto next = [&]
    {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    // Each of the 30 points stays in its own grid cell, moved by less than about 0.8, so no two
    // coincide. The braces evaluate left to right, which fixes which number becomes x and which y.
    Outline points;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 5; ++j)
            points.push_back(V2{i + 0.8f * next(), j + 0.8f * next()});
    const Indices indices = Delaunay(points);
    ASSERT_FALSE(indices.empty());
    // The loop below reads three indices at a time and relies on whole triples.
    ASSERT_EQ(indices.size() % 3, 0u);
    std::vector<int> uses(points.size(), 0);
    for (size_t t = 0; t < indices.size(); t += 3)
    {
        const V2 a = points[indices[t]], b = points[indices[t + 1]], c = points[indices[t + 2]];
        EXPECT_LT(SignedArea(a, b, c), 0.0) << "triangle " << t / 3 << " has the super-triangle's winding";
        const Circle circle = Circumcircle(a, b, c);
        for (size_t k = 0; k < points.size(); ++k)
        {
            // The triangle's own corners are among the points tested and lie on the circle, so the
            // small slack in the comparison lets them pass despite rounding.
            const double dx = points[k].x - circle.x, dy = points[k].y - circle.y;
            EXPECT_GE(dx * dx + dy * dy, circle.r2 * (1 - 1e-5)) << "point " << k << " inside triangle " << t / 3;
        }
        for (size_t k = 0; k < 3; ++k)
            ++uses[indices[t + k]];
    }
    // An empty circle around each triangle would also hold if a point had been left out of the
    // mesh, so the count catches a dropped point.
    for (size_t k = 0; k < points.size(); ++k)
        EXPECT_GT(uses[k], 0) << "point " << k << " takes part";
}

TEST_F(TriangulationTest, PointSetGivesThePartsIndexListsAndIgnoresConcaveCorners)
{
    EXPECT_TRUE(Delaunay({{3, 4}}).empty()) << "a single point";
    // The winding is clockwise although the input runs counter-clockwise: (1,0), (0,0), (0,1).
    EXPECT_EQ(Delaunay({{0, 0}, {1, 0}, {0, 1}}), (Indices{1, 0, 2}));
    // The fourth corner lies on the circle of the first three and counts as inside.
    EXPECT_EQ(Delaunay({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), (Indices{1, 0, 3, 2, 1, 3}));

    // The L-shape's triangles cover its convex hull, across the concave corner.
    const Outline lShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const Indices indices = Delaunay(lShape);
    double total = 0;
    // Set by a triangle whose centroid is outside the L. The hull adds the corners (2,1), (1,2),
    // (1,1), and the centroid of that triangle, about (1.33, 1.33), is in the notch.
    bool acrossTheCorner = false;
    for (size_t t = 0; t < indices.size(); t += 3)
    {
        const V2 a = lShape[indices[t]], b = lShape[indices[t + 1]], c = lShape[indices[t + 2]];
        total += std::fabs(SignedArea(a, b, c));
        acrossTheCorner |= !InsidePolygon(lShape, (double(a.x) + b.x + c.x) / 3, (double(a.y) + b.y + c.y) / 3);
    }
    EXPECT_NEAR(total, 3.5, 1e-6) << "the hull: the 2 x 2 square less the corner triangle";
    EXPECT_TRUE(acrossTheCorner);
}

TEST_F(TriangulationTest, PointSetRefusesEmptyAndMissingArrays)
{
    // An array of length zero raises here, whereas the ear clipper answers it with an empty list.
    EXPECT_EQ(game_test::RaisedClass([] { Delaunay({}); }), "IndexOutOfRangeException");
    EXPECT_EQ(
        game_test::RaisedClass([] { Call_Game_DelaunayMeshBuilder_Triangulate_VornaEngine_Vector2Array(nullptr); }),
        "NullReferenceException");
    // Collinear and repeated points give few or no triangles, never an index outside the input.
    for (const Outline& points : {Outline{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, Outline{{1, 1}, {1, 1}, {1, 1}}})
        for (int32_t index : Delaunay(points))
            EXPECT_TRUE(index >= 0 && index < int32_t(points.size()));
}

TEST_F(TriangulationTest, InCircleAcrossItsCentreCases)
{
    struct Row
    {
        const char* name;
        // p is the tested point; t holds the three corners as x, y pairs in the order they are
        // passed.
        float p[2], t[6];
        bool inside;
    };
    // The bisector of a level edge is vertical and has no finite slope, so the rows try the level
    // edge in different places. With centre (0.5, 0.5) and squared radius 0.5, the point (0.9,
    // 0.9) is at 0.32, inside; (1, 1) is at exactly 0.5 and still counts; (1.1, 1.1) is at 0.72,
    // outside. Three corners on one line have no circle, so even a point equal to a corner is
    // refused.
    const Row rows[] = {
        // A right triangle: the circle's centre is the hypotenuse's midpoint (0.5, 0.5), radius^2 0.5.
        {"general, inside", {0.5f, 0.9f}, {0, 0, 1, 0.1f, 0, 1}, true},
        {"first edge level, inside", {0.9f, 0.9f}, {0, 0, 1, 0, 0, 1}, true},
        {"first edge level, on the circle", {1, 1}, {0, 0, 1, 0, 0, 1}, true},
        {"first edge level, outside", {1.1f, 1.1f}, {0, 0, 1, 0, 0, 1}, false},
        {"second edge level, inside", {0.2f, 0.5f}, {0, 1, 1, 0, 0, 0}, true},
        {"second edge level, outside", {-0.5f, -0.5f}, {0, 1, 1, 0, 0, 0}, false},
        {"all level", {0, 0}, {0, 0, 1, 0, 2, 0}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Call_Game_DelaunayMeshBuilder_InCircle_Single_Single_Single_Single_Single_Single_Single_Single(
                      row.p[0], row.p[1], row.t[0], row.t[1], row.t[2], row.t[3], row.t[4], row.t[5]),
                  row.inside)
            << row.name;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Here no edge between the corners is level, and a NaN coordinate must count as outside, not
    // as inside by a comparison that fails.
    EXPECT_FALSE(Call_Game_DelaunayMeshBuilder_InCircle_Single_Single_Single_Single_Single_Single_Single_Single(
        nan, 0, 0, 0, 1, 0.5f, 0, 1));
}

} // namespace
