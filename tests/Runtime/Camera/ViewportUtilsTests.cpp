// Rounding of pixel rectangles, the pixel matrix and the planes of a projection.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
struct RoundCase
{
    Rectf rect;
    RectInt expected;
};

TEST(RoundRectToIntTest, SizesFollowTheRoundedEdges)
{
    const RoundCase cases[] = {
        {Rectf(0.4f, 0.4f, 10.2f, 10.2f), {0, 0, 11, 11}}, // edges 0.9 and 11.1 round to 0 and 11
        {Rectf(-0.6f, 0.0f, 1.0f, 1.0f), {-1, 0, 1, 1}},   // negative corner floors to -1
        {Rectf(0.5f, 1.5f, 1.0f, 1.0f), {1, 2, 1, 1}},     // halves round up
        {Rectf(0.2f, 0.2f, 0.6f, 0.6f), {0, 0, 1, 1}},     // right edge 0.8 + 0.5 truncates to 1
        {Rectf(-3.0f, -2.0f, 1.0f, 1.0f), {-3, -2, 3, 2}}, // negative far edges count as 0
        {Rectf(10.0f, 20.0f, 0.0f, 0.0f), {10, 20, 0, 0}},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(RoundRectToInt(c.rect), c.expected)
            << c.rect.x << ", " << c.rect.y << ", " << c.rect.width << ", " << c.rect.height;
}

TEST(RoundRectToIntTest, NonFiniteAndHugeValuesStayInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(RoundRectToInt(Rectf(nan, nan, nan, nan)), (RectInt{0, 0, 0, 0}));
    const RectInt huge = RoundRectToInt(Rectf(0.0f, 0.0f, 1e20f, 1e20f));
    EXPECT_EQ(huge.width, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(huge.height, std::numeric_limits<int32_t>::max());
}

TEST(PixelMatrixTest, MapsTheRectangleOntoClipSpace)
{
    Matrix4x4f m;
    CalculatePixelMatrix(Rectf(10.0f, 20.0f, 100.0f, 50.0f), m);
    const Vector3f lowerLeft = m.MultiplyPoint3(Vector3f(10.0f, 20.0f, 0.0f));
    const Vector3f upperRight = m.MultiplyPoint3(Vector3f(110.0f, 70.0f, 0.0f));
    EXPECT_FLOAT_EQ(lowerLeft.x, -1.0f);
    EXPECT_FLOAT_EQ(lowerLeft.y, -1.0f);
    EXPECT_FLOAT_EQ(upperRight.x, 1.0f);
    EXPECT_FLOAT_EQ(upperRight.y, 1.0f);
}

TEST(ProjectionPlanesTest, IdentityGivesTheFacesOfTheUnitCube)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    Plane planes[6];
    ExtractProjectionPlanes(identity, planes);
    // left, right, bottom, top, near, far: each inside toward the origin, at distance 1.
    const Vector3f normals[6] = {Vector3f(1, 0, 0),  Vector3f(-1, 0, 0), Vector3f(0, 1, 0),
                                 Vector3f(0, -1, 0), Vector3f(0, 0, 1),  Vector3f(0, 0, -1)};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(planes[i].normal, normals[i]) << "plane " << i;
        EXPECT_FLOAT_EQ(planes[i].distance, 1.0f) << "plane " << i;
    }
}

TEST(ProjectionPlanesTest, PerspectiveNearAndFarPlanesAreAtTheClipDistances)
{
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, 1.0f, 100.0f);
    Plane planes[6];
    ExtractProjectionPlanes(projection, planes);
    // Camera space looks down -z: the near plane holds z = -1, the far plane z = -100.
    EXPECT_NEAR(planes[4].GetDistanceToPoint(Vector3f(0, 0, -1)), 0.0f, 1e-4f);
    EXPECT_NEAR(planes[5].GetDistanceToPoint(Vector3f(0, 0, -100)), 0.0f, 1e-3f);
    // The left plane of a 90 degree frustum passes through (-1, 0, -1) with normal (1, 0, -1) / sqrt 2.
    EXPECT_NEAR(planes[0].normal.x, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(planes[0].normal.z, -std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(planes[0].GetDistanceToPoint(Vector3f(-1, 0, -1)), 0.0f, 1e-6f);
}
}
