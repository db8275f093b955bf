// Rect, Bounds, Ray and Plane: containment edges, the edge setters, box arithmetic and the engine's box
// tests, ray normalisation and the plane's ray test.
#include <cmath>
#include <limits>

#include "EngineScriptFixture.h"

// The file's own names, kept apart from the other test files of its batch.
namespace engine_geometry_tests
{

namespace
{

using Rect = VornaEngine_Rect_t;
using Bounds = VornaEngine_Bounds_t;
using Ray = VornaEngine_Ray_t;
using Plane = VornaEngine_Plane_t;

// NaN compares unequal to everything, itself included, so a field set to it shows how a comparison
// treats unordered values.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Takes the full edge lengths, while the fields hold half of them: size 1 gives an extent of 0.5,
// so a unit box at the origin spans -0.5 to 0.5 on each axis. The expected numbers below all start
// from that span.
Bounds Box(V3 center, V3 size)
{
    Bounds box;
    Call_VornaEngine_Bounds_ctor_VornaEngine_Vector3_VornaEngine_Vector3(&box, center, size);
    return box;
}
// The direction need not have unit length, because the constructor normalises it. Distances
// measured along the ray are therefore in world units, whatever length is passed here.
Ray MakeRay(V3 origin, V3 direction)
{
    Ray ray;
    Call_VornaEngine_Ray_ctor_VornaEngine_Vector3_VornaEngine_Vector3(&ray, origin, direction);
    return ray;
}

// A rectangle is half open: a point on the minimum edges is inside and one on the maximum edges is
// outside, so two rectangles sharing an edge do not both claim a point on it.
TEST_F(EngineScriptTest, RectContainsItsMinimumEdgesOnly)
{
    Rect rect{0, 0, 10, 10};
    // (10, 5) lies on the right edge and (5, 10) on the far y edge, so each tests one maximum edge
    // alone. The fractional points sit just inside and just outside the range.
    struct Case
    {
        V2 point;
        bool inside;
    } cases[] = {{{0, 0}, true}, {{10, 5}, false}, {{5, 10}, false}, {{9.999f, 9.999f}, true}, {{-0.001f, 5}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Call_VornaEngine_Rect_Contains_VornaEngine_Vector2(&rect, c.point), c.inside)
            << c.point.x << "," << c.point.y;
    // The Vector3 form ignores z, so a depth of -100 changes nothing.
    EXPECT_TRUE(Call_VornaEngine_Rect_Contains_VornaEngine_Vector3(&rect, V3{5, 5, -100}));
    // A negative width is not reordered: x would have to be at least 10 and below 0 at once, so no
    // point is inside, not even one in the middle of the covered area.
    Rect negative{10, 0, -10, 10};
    EXPECT_FALSE(Call_VornaEngine_Rect_Contains_VornaEngine_Vector2(&negative, V2{5, 5}));
}

// The setters run one after another on the same rectangle, so each expected value depends on the
// calls before it, and reordering them changes the numbers.
TEST_F(EngineScriptTest, RectEdgeSettersKeepTheOppositeEdge)
{
    Rect rect{0, 0, 10, 10};
    // xMax stays at 10 while xMin moves to 2, which leaves a width of 8.
    Call_VornaEngine_Rect_set_xMin_Single(&rect, 2.0f);
    EXPECT_EQ(rect.m_XMin, 2.0f);
    EXPECT_EQ(rect.m_Width, 8.0f);
    Call_VornaEngine_Rect_set_xMax_Single(&rect, 4.0f);
    EXPECT_EQ(rect.m_Width, 2.0f);
    // yMax stays at 10, so lowering yMin to -5 stretches the height from 10 to 15.
    Call_VornaEngine_Rect_set_yMin_Single(&rect, -5.0f);
    EXPECT_EQ(rect.m_Height, 15.0f);
    EXPECT_EQ(Call_VornaEngine_Rect_get_yMax(&rect), 10.0f);
    // Setting the centre moves the rectangle and keeps its size, now 2 by 15: the minimum becomes
    // 0 - 2/2 = -1 and 0 - 15/2 = -7.5.
    Call_VornaEngine_Rect_set_center_VornaEngine_Vector2(&rect, V2{0, 0});
    EXPECT_EQ(rect.m_XMin, -1.0f);
    EXPECT_EQ(rect.m_YMin, -7.5f);

    // Both hold the same values, yet the NaN makes them unequal, which rules out a comparison of
    // raw bytes.
    Rect a{kNaN, 0, 1, 1}, b{kNaN, 0, 1, 1};
    EXPECT_FALSE(Call_VornaEngine_Rect_op_Equality_VornaEngine_Rect_VornaEngine_Rect(a, b));
    EXPECT_TRUE(Call_VornaEngine_Rect_op_Inequality_VornaEngine_Rect_VornaEngine_Rect(a, b));
    // The hash takes x, width, y, height in that order: swapping y and width changes it.
    Rect c{1, 2, 3, 4}, d{1, 3, 2, 4};
    EXPECT_NE(Call_VornaEngine_Rect_GetHashCode(&c), Call_VornaEngine_Rect_GetHashCode(&d));
    EXPECT_EQ(Text(Call_VornaEngine_Rect_ToString(&c)), "(x:1.00, y:2.00, width:3.00, height:4.00)");
}

TEST_F(EngineScriptTest, BoundsArithmeticAndTheEngineTests)
{
    Bounds unit = Box(V3{0, 0, 0}, V3{1, 1, 1});
    Bounds grown = unit;
    // The x span -0.5 to 0.5 grows to -0.5 to 5, so the centre is 4.5 / 2 = 2.25 and the extent
    // 5.5 / 2 = 2.75. The y span already holds 0 and keeps its extent.
    Call_VornaEngine_Bounds_Encapsulate_VornaEngine_Vector3(&grown, V3{5, 0, 0});
    EXPECT_EQ(grown.m_Center.x, 2.25f);
    EXPECT_EQ(grown.m_Extents.x, 2.75f);
    EXPECT_EQ(grown.m_Extents.y, 0.5f);
    Bounds same = unit;
    Call_VornaEngine_Bounds_Encapsulate_VornaEngine_Vector3(&same, V3{0.1f, 0.2f, -0.3f});
    EXPECT_TRUE(Call_VornaEngine_Bounds_op_Equality_VornaEngine_Bounds_VornaEngine_Bounds(same, unit));

    // Spans x from 0.5 to 1.5 and shares just the face at 0.5 with the unit box, which counts as
    // intersecting. The next box starts at 0.51 and leaves a gap.
    Bounds touching = Box(V3{1, 0, 0}, V3{1, 1, 1});
    EXPECT_TRUE(Call_VornaEngine_Bounds_Intersects_VornaEngine_Bounds(&unit, touching));
    Bounds apart = Box(V3{1.01f, 0, 0}, V3{1, 1, 1});
    EXPECT_FALSE(Call_VornaEngine_Bounds_Intersects_VornaEngine_Bounds(&unit, apart));
    // A NaN centre must come out as no overlap, although comparisons with NaN would also fail to
    // show that the boxes are apart.
    Bounds nan = Box(V3{kNaN, 0, 0}, V3{1, 1, 1});
    EXPECT_FALSE(Call_VornaEngine_Bounds_Intersects_VornaEngine_Bounds(&unit, nan));

    // Containment includes the faces; the squared distance sums what lies outside per axis.
    EXPECT_TRUE(Call_VornaEngine_Bounds_Contains_VornaEngine_Vector3(&unit, V3{0.5f, -0.5f, 0.0f}));
    EXPECT_FALSE(Call_VornaEngine_Bounds_Contains_VornaEngine_Vector3(&unit, V3{0.5f, 0.0f, 0.51f}));
    // The point is 1 outside in x and 2 outside in z, while y lies within the box and adds
    // nothing: 1 + 4 = 5.
    EXPECT_EQ(Call_VornaEngine_Bounds_SqrDistance_VornaEngine_Vector3(&unit, V3{1.5f, 0.0f, -2.5f}), 1.0f + 4.0f);
    EXPECT_EQ(Call_VornaEngine_Bounds_SqrDistance_VornaEngine_Vector3(&unit, V3{0.1f, 0.1f, 0.1f}), 0.0f);

    // Starts at a value the ray test is not expected to give, so a distance left unwritten would
    // fail the check. The ray travels from -5 to the face at -0.5, which is 4.5.
    float distance = -1.0f;
    EXPECT_TRUE(Call_VornaEngine_Bounds_IntersectRay_VornaEngine_Ray_SingleRef(
        &unit, MakeRay(V3{-5, 0, 0}, V3{1, 0, 0}), &distance));
    EXPECT_EQ(distance, 4.5f);
    // From inside the box the near distance is negative.
    EXPECT_TRUE(Call_VornaEngine_Bounds_IntersectRay_VornaEngine_Ray_SingleRef(&unit, MakeRay(V3{0, 0, 0}, V3{0, 1, 0}),
                                                                               &distance));
    // Along +y the entry face lies at -0.5, behind the origin, and it is still reported as a hit.
    // Code that needs a point ahead of the ray has to check the sign.
    EXPECT_EQ(distance, -0.5f);
    // The first ray has the box wholly behind it; the second runs parallel to x at y = 2, outside
    // the y span of -0.5 to 0.5.
    EXPECT_FALSE(Call_VornaEngine_Bounds_IntersectRay_VornaEngine_Ray(&unit, MakeRay(V3{-5, 0, 0}, V3{-1, 0, 0})));
    EXPECT_FALSE(Call_VornaEngine_Bounds_IntersectRay_VornaEngine_Ray(&unit, MakeRay(V3{-5, 2, 0}, V3{1, 0, 0})));

    Bounds sized = unit;
    // Setting the minimum keeps the maximum at 0.5, so x now spans -1.5 to 0.5: centre -0.5, size
    // 2.
    Call_VornaEngine_Bounds_set_min_VornaEngine_Vector3(&sized, V3{-1.5f, -0.5f, -0.5f});
    EXPECT_EQ(sized.m_Center.x, -0.5f);
    EXPECT_EQ(Call_VornaEngine_Bounds_get_size(&sized).x, 2.0f);
    // The amount is added to the full size, so each extent grows by half of it: y goes from 0.5 to
    // 1.
    Call_VornaEngine_Bounds_Expand_Single(&sized, 1.0f);
    EXPECT_EQ(sized.m_Extents.y, 1.0f);
    EXPECT_EQ(Text(Call_VornaEngine_Bounds_ToString(&unit)), "Center: (0.0, 0.0, 0.0), Extents: (0.5, 0.5, 0.5)");
}

TEST_F(EngineScriptTest, RaysAndPlanes)
{
    // A direction this short counts as having no direction and becomes zero instead of being
    // scaled up to unit length.
    Ray tiny = MakeRay(V3{1, 2, 3}, V3{0, 0, 0.000001f});
    EXPECT_EQ(tiny.m_Direction.z, 0.0f);
    Ray down = MakeRay(V3{0, 5, 0}, V3{0, -2, 0});
    EXPECT_EQ(down.m_Direction.y, -1.0f);
    // The distance is applied to the normalised direction: 5 - 2 = 3. With the original length of
    // 2 the point would be at 1.
    V3 point = Call_VornaEngine_Ray_GetPoint_Single(&down, 2.0f);
    EXPECT_EQ(point.y, 3.0f);

    Plane plane;
    // The arguments are a normal and a point on the plane. The normal is scaled to length 1 first,
    // and the distance is minus its dot product with the point: -(1 * 2) = -2.
    Call_VornaEngine_Plane_ctor_VornaEngine_Vector3_VornaEngine_Vector3(&plane, V3{0, 2, 0}, V3{0, 2, 0});
    EXPECT_EQ(plane.m_Normal.y, 1.0f);
    EXPECT_EQ(plane.m_Distance, -2.0f);
    float enter = 0.0f;
    EXPECT_TRUE(Call_VornaEngine_Plane_Raycast_VornaEngine_Ray_SingleRef(&plane, down, &enter));
    EXPECT_EQ(enter, 3.0f);
    // A ray pointing away returns false but still writes the signed distance, here 3 behind the
    // origin. The result therefore has to be read from the return value, not from the distance.
    EXPECT_FALSE(
        Call_VornaEngine_Plane_Raycast_VornaEngine_Ray_SingleRef(&plane, MakeRay(V3{0, 5, 0}, V3{0, 1, 0}), &enter));
    EXPECT_EQ(enter, -3.0f);
    EXPECT_FALSE(
        Call_VornaEngine_Plane_Raycast_VornaEngine_Ray_SingleRef(&plane, MakeRay(V3{0, 5, 0}, V3{1, 0, 0}), &enter));
    // A parallel ray never meets the plane, and the distance is reset to 0, replacing the -3 left
    // by the call before.
    EXPECT_EQ(enter, 0.0f);

    Plane threePoints;
    // The normal is the cross product of the edges from the first point, (0, 0, 1) and (1, 0, 0),
    // which gives (0, 1, 0). Swapping the last two points would turn the plane over.
    Call_VornaEngine_Plane_ctor_VornaEngine_Vector3_VornaEngine_Vector3_VornaEngine_Vector3(&threePoints, V3{0, 1, 0},
                                                                                            V3{0, 1, 1}, V3{1, 1, 0});
    EXPECT_EQ(threePoints.m_Normal.y, 1.0f);
    EXPECT_EQ(threePoints.m_Distance, -1.0f);
    Plane collinear;
    // Points on one line have a zero cross product, and the normal stays zero rather than becoming
    // NaN from a division by its length.
    Call_VornaEngine_Plane_ctor_VornaEngine_Vector3_VornaEngine_Vector3_VornaEngine_Vector3(&collinear, V3{0, 0, 0},
                                                                                            V3{1, 1, 1}, V3{2, 2, 2});
    EXPECT_EQ(collinear.m_Normal.x, 0.0f);
    EXPECT_EQ(collinear.m_Normal.y, 0.0f);
}

} // namespace

} // namespace engine_geometry_tests
