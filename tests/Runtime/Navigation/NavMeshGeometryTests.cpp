// Geometry helpers against hand-computed values.
#include <gtest/gtest.h>

#include "Runtime/Navigation/NavMeshGeometry.h"

TEST(NavMeshGeometry, HeightOnTriangleAcceptsTheToleranceBand)
{
    const float a[3] = {0, 0, 0}, b[3] = {0, 2, 1}, c[3] = {1, 4, 0};
    float h = -1;
    // p = a + 0.5 (c - a) + 0.25 (b - a): height 0.5 * 4 + 0.25 * 2 = 2.5
    const float inside[3] = {0.5f, 9, 0.25f};
    ASSERT_TRUE(heightOnTriangle(inside, a, b, c, h));
    EXPECT_FLOAT_EQ(h, 2.5f);
    // 0.00005 beyond the edge x = 0 still counts as on the triangle and 0.001 does not, so the
    // tolerance lies between them. It keeps rounding from losing points that lie on an edge.
    const float justOutside[3] = {-0.00005f, 0, 0.5f};
    EXPECT_TRUE(heightOnTriangle(justOutside, a, b, c, h));
    const float outside[3] = {-0.001f, 0, 0.5f};
    EXPECT_FALSE(heightOnTriangle(outside, a, b, c, h));
}

TEST(NavMeshGeometry, DistanceToSegmentClampsToTheEnds)
{
    const float a[3] = {0, 0, 0}, b[3] = {4, 0, 0};
    float t;
    const float beyond[3] = {6, 5, 1};
    EXPECT_FLOAT_EQ(distanceToSegmentSq2D(beyond, a, b, t), 5.0f); // (2, 1) from b; y ignored
    EXPECT_EQ(t, 1.0f);
    const float before[3] = {-3, 0, 0};
    EXPECT_FLOAT_EQ(distanceToSegmentSq2D(before, a, b, t), 9.0f);
    EXPECT_EQ(t, 0.0f);
    // The foot of the perpendicular is at x = 1 of 4, so t is 0.25, and the squared distance is 2
    // x 2 = 4.
    const float above[3] = {1, 0, 2};
    EXPECT_FLOAT_EQ(distanceToSegmentSq2D(above, a, b, t), 4.0f);
    EXPECT_FLOAT_EQ(t, 0.25f);
    // A segment of no length must not divide by zero: t is 0 and the distance is that to the point
    // itself, 1 + 4 = 5.
    EXPECT_FLOAT_EQ(distanceToSegmentSq2D(above, a, a, t), 5.0f);
    EXPECT_EQ(t, 0.0f);
}

// Unit square in the tile winding: (0,0) (0,1) (1,1) (1,0) in (x, z).
static const float kSquare[12] = {0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0};

TEST(NavMeshGeometry, PointInConvexPolygonAndEdgeDistances)
{
    const float in[3] = {0.5f, 0, 0.25f}, out[3] = {1.5f, 0, 0.5f};
    EXPECT_TRUE(pointInConvexPolygon2D(in, kSquare, 4));
    EXPECT_FALSE(pointInConvexPolygon2D(out, kSquare, 4));
    // Entry i belongs to the edge from corner i to the next one. d holds squared distances, so 0.5
    // from the edge x = 0 gives 0.25, and t runs from the edge's first corner.
    float d[4], t[4];
    EXPECT_TRUE(edgeDistances2D(in, kSquare, 4, d, t));
    EXPECT_FLOAT_EQ(d[0], 0.25f); // x = 0 edge
    EXPECT_FLOAT_EQ(t[0], 0.25f);
    EXPECT_FLOAT_EQ(d[3], 0.0625f); // z = 0 edge, from (1,0) to (0,0)
    EXPECT_FLOAT_EQ(t[3], 0.5f);
    EXPECT_FALSE(edgeDistances2D(out, kSquare, 4, d, t));
    // The distances are filled in for a point outside as well: 1.5 is 0.5 beyond the edge x = 1,
    // which gives 0.25.
    EXPECT_FLOAT_EQ(d[2], 0.25f);
}

TEST(NavMeshGeometry, ClipSegmentToPolygon)
{
    float tmin, tmax;
    int enter, leave;
    const float p0[3] = {0.25f, 0, 0.5f}, p1[3] = {0.75f, 0, 0.5f};
    ASSERT_TRUE(clipSegmentToPolygon2D(p0, p1, kSquare, 4, tmin, tmax, enter, leave));
    EXPECT_EQ(tmin, 0.0f);
    EXPECT_EQ(tmax, 1.0f);
    // -1 means that no edge was crossed, because the segment starts and ends inside.
    EXPECT_EQ(enter, -1);
    EXPECT_EQ(leave, -1);
    const float q0[3] = {-1, 0, 0.5f}, q1[3] = {3, 0, 0.5f};
    ASSERT_TRUE(clipSegmentToPolygon2D(q0, q1, kSquare, 4, tmin, tmax, enter, leave));
    // The segment is 4 long and starts at x = -1. It enters at x = 0 after 1/4 through edge 0 and
    // leaves at x = 1 after 2/4 through edge 2.
    EXPECT_FLOAT_EQ(tmin, 0.25f);
    EXPECT_FLOAT_EQ(tmax, 0.5f);
    EXPECT_EQ(enter, 0);
    EXPECT_EQ(leave, 2);
    const float r0[3] = {-1, 0, 2}, r1[3] = {3, 0, 2};
    EXPECT_FALSE(clipSegmentToPolygon2D(r0, r1, kSquare, 4, tmin, tmax, enter, leave));
}

TEST(NavMeshGeometry, PolygonsTouchingAlongAnEdgeDoNotOverlap)
{
    float shifted[12];
    for (int i = 0; i < 4; ++i)
    {
        shifted[i * 3] = kSquare[i * 3] + 1.0f;
        shifted[i * 3 + 1] = 0;
        shifted[i * 3 + 2] = kSquare[i * 3 + 2];
    }
    // Moved by exactly 1, the squares share only the line x = 1, as neighbouring polygons do.
    // Moved back by 0.5, they share a strip half a unit wide.
    EXPECT_FALSE(polygonsOverlap2D(kSquare, 4, shifted, 4));
    for (int i = 0; i < 4; ++i)
        shifted[i * 3] -= 0.5f;
    EXPECT_TRUE(polygonsOverlap2D(kSquare, 4, shifted, 4));
}

TEST(NavMeshGeometry, ClosestPointOnTriangleRegions)
{
    const float a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, c[3] = {0, 0, 2};
    float out[3];
    // The three points fall to a corner, to the inside of an edge and to the face. The last keeps
    // x and z and loses only its height of 3.
    const float nearA[3] = {-1, 0, -1};
    closestPointOnTriangle(out, nearA, a, b, c);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[2], 0.0f);
    const float nearAB[3] = {1, 0, -3};
    closestPointOnTriangle(out, nearAB, a, b, c);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[2], 0.0f);
    const float face[3] = {0.5f, 3, 0.5f};
    closestPointOnTriangle(out, face, a, b, c);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.5f);
}

TEST(NavMeshGeometry, SideOfPointOutsideBoxAndBorderPortals)
{
    const float bmin[3] = {0, 0, 0}, bmax[3] = {10, 1, 10};
    struct Case
    {
        float x, z;
        uint8_t side;
    };
    // Sides are numbered 0 to 7 from +x by way of +z, with corners odd, and 0xFF means inside. The
    // last case lies exactly on the maximum x border and already counts as side 0.
    const Case cases[] = {{11, 5, 0},  {11, 11, 1}, {5, 11, 2},  {-1, 11, 3},  {-1, 5, 4},
                          {-1, -1, 5}, {5, -1, 6},  {11, -1, 7}, {5, 5, 0xFF}, {10, 5, 0}};
    for (const Case& c : cases)
    {
        const float p[3] = {c.x, 0, c.z};
        EXPECT_EQ(sideOfPointOutsideBox(p, bmin, bmax), c.side) << c.x << "," << c.z;
    }
    const float a[3] = {10, 0, 6}, b[3] = {10, 0, 2};
    // The code is 0x8000 plus the side, so side 0 gives 0x8000 and the maximum z border, side 2,
    // gives 0x8002 below.
    EXPECT_EQ(portalCodeOfBorderEdge(a, b, bmin, bmax), 0x8000);
    // On the maximum x border but running towards +z: not a portal.
    EXPECT_EQ(portalCodeOfBorderEdge(b, a, bmin, bmax), 0);
    // One end is 0.005 off the border and still counts as on it, so a small error in a corner does
    // not lose the portal.
    const float c0[3] = {2, 0, 10.005f}, c1[3] = {6, 0, 10};
    EXPECT_EQ(portalCodeOfBorderEdge(c0, c1, bmin, bmax), 0x8002);
}
