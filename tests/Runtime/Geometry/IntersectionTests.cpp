// Culling and shadow geometry: box, sphere, ray and segment tests on hand-worked cases; frustum corners,
// slices and spheres against a frustum built by hand; polygon clipping by areas; and the shadow caster
// planes of lights along, against and inside a view.
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Math/Matrix4x4.h"
#include "tests/support/FrustumPlanes.h"

namespace
{
bool Near(const Vector3f& a, const Vector3f& b, float tolerance = 1e-4f)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

// A camera at the origin looking down -z with a 90 degree vertical field of view, aspect 1, near 1, far 10.
struct TestView
{
    Matrix4x4f projection, clipToWorld;
    Vector4f planes[6];
    TestView()
    {
        projection.SetPerspective(90.0f, 1.0f, 1.0f, 10.0f);
        Matrix4x4f::Invert(projection, clipToWorld);
        PlanesFromClipMatrix(projection, planes);
    }
};
} // namespace

TEST(Intersection, BoxAgainstPlanes)
{
    const Vector4f xAtLeast1(1, 0, 0, -1); // x >= 1
    struct Case
    {
        const char* what;
        AABB box;
        bool inside;
    } cases[] = {
        {"touching exactly", AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), true},
        {"just outside", AABB(Vector3f(-0.001f, 0, 0), Vector3f(1, 1, 1)), false},
        {"straddling", AABB(Vector3f(1, 5, 5), Vector3f(0.5f, 1, 1)), true},
        {"far inside", AABB(Vector3f(9, 0, 0), Vector3f(1, 1, 1)), true},
        {"far outside", AABB(Vector3f(-9, 0, 0), Vector3f(1, 1, 1)), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntersectAABBPlanes(c.box, &xAtLeast1, 1), c.inside) << c.what;

    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    EXPECT_TRUE(IntersectAABBPlanes(box, nullptr, 0)) << "no planes reject nothing";
    const Vector4f planes[3] = {Vector4f(0, 1, 0, 10), Vector4f(1, 0, 0, -5), Vector4f(0, 0, 1, 10)};
    EXPECT_FALSE(IntersectAABBPlanes(box, planes, 3));
    EXPECT_TRUE(IntersectAABBPlaneMask(box, planes, 0b101)) << "the failing plane 1 is masked out";
    EXPECT_FALSE(IntersectAABBPlaneMask(box, planes, 0b010));
}

TEST(Intersection, SpheresBoxesAndOutsideDistance)
{
    const AABB unit(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(IntersectAABBSphere(unit, Vector3f(3, 0, 0), 2.0f)) << "touching is not intersecting";
    EXPECT_TRUE(IntersectAABBSphere(unit, Vector3f(3, 0, 0), 2.01f));
    EXPECT_TRUE(IntersectAABBSphere(unit, Vector3f(0.5f, 0, 0), 0.1f)) << "centre inside";
    EXPECT_FALSE(IntersectAABBSphere(unit, Vector3f(2, 2, 0), 1.4f)) << "corner at sqrt(2)";

    const AABB touching(Vector3f(2, 0, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(IntersectAABBAABB(unit, touching));
    EXPECT_TRUE(IntersectAABBAABBInclusive(unit, touching));
    EXPECT_TRUE(IntersectAABBAABB(unit, AABB(Vector3f(1.5f, 1.5f, 0), Vector3f(1, 1, 1))));
    EXPECT_FALSE(IntersectAABBAABBInclusive(unit, AABB(Vector3f(0, 0, 2.5f), Vector3f(1, 1, 1))));

    // Outside the planes x >= 0 by 3 and y >= 0 by 5: the nearer one counts.
    const Vector4f planes[3] = {Vector4f(1, 0, 0, 0), Vector4f(0, 1, 0, 0), Vector4f(0, 0, 1, 100)};
    EXPECT_FLOAT_EQ(GetOutsideDistance(Vector3f(-3, -5, 0), planes, 3), 3.0f);
    EXPECT_FLOAT_EQ(GetOutsideDistance(Vector3f(1, 1, 1), planes, 3), 0.0f);
    EXPECT_FLOAT_EQ(GetOutsideDistance(Vector3f(-3, -5, 0), planes, 0), 0.0f);
}

TEST(Intersection, RaysAndSegments)
{
    const AABB unit(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    float enter = 0, exit = 0;
    ASSERT_TRUE(IntersectRayAABB(Vector3f(0, 0, 0), Vector3f(1, 0, 0), unit, enter, exit));
    EXPECT_FLOAT_EQ(enter, -1.0f);
    EXPECT_FLOAT_EQ(exit, 1.0f);
    ASSERT_TRUE(IntersectRayAABB(Vector3f(-5, 0.5f, 0), Vector3f(2, 0, 0), unit, enter));
    EXPECT_FLOAT_EQ(enter, 2.0f);
    EXPECT_FALSE(IntersectRayAABB(Vector3f(5, 0, 0), Vector3f(1, 0, 0), unit, enter)) << "box behind the ray";
    EXPECT_FALSE(IntersectRayAABB(Vector3f(-5, 3, 0), Vector3f(1, 0, 0), unit, enter)) << "parallel outside the slab";

    const Vector3f a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    float t = 0;
    ASSERT_TRUE(IntersectRayTriangle(Vector3f(0.25f, 0.25f, 5), Vector3f(0, 0, -1), a, b, c, t));
    EXPECT_FLOAT_EQ(t, 5.0f);
    ASSERT_TRUE(IntersectRayTriangle(Vector3f(0.25f, 0.25f, -2), Vector3f(0, 0, 1), a, b, c, t)) << "back face";
    EXPECT_FLOAT_EQ(t, 2.0f);
    EXPECT_FALSE(IntersectRayTriangle(Vector3f(0.75f, 0.75f, 5), Vector3f(0, 0, -1), a, b, c)) << "past the hypotenuse";
    EXPECT_FALSE(IntersectRayTriangle(Vector3f(0.25f, 0.25f, 5), Vector3f(0, 0, 1), a, b, c)) << "pointing away";
    EXPECT_FALSE(IntersectRayTriangle(Vector3f(0, 0, 5), Vector3f(1, 0, 0), a, b, c)) << "parallel";

    const Vector4f yIs2(0, 1, 0, -2);
    ASSERT_TRUE(IntersectRayPlane(Vector3f(0, 0, 0), Vector3f(0, 4, 0), yIs2, t));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FALSE(IntersectRayPlane(Vector3f(0, 0, 0), Vector3f(0, -1, 0), yIs2, t)) << "behind";
    EXPECT_FALSE(IntersectRayPlane(Vector3f(0, 0, 0), Vector3f(1, 0, 0), yIs2, t)) << "parallel";

    Vector3f point;
    ASSERT_TRUE(IntersectSegmentPlane(Vector3f(1, 0, 1), Vector3f(1, 4, 1), yIs2, point));
    EXPECT_TRUE(Near(point, Vector3f(1, 2, 1)));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(1, 0, 1), Vector3f(1, 1, 1), yIs2, point)) << "short of the plane";

    EXPECT_FLOAT_EQ(TriangleArea(Vector3f(0, 0, 0), Vector3f(3, 0, 0), Vector3f(0, 4, 0)), 6.0f);
}

TEST(Intersection, FrustumCornersSlicesAndSpheres)
{
    const TestView view;
    Vector3f corners[8];
    GetFrustumCorners(view.clipToWorld, corners);
    // tan(45 degrees) = 1: the near face spans +-1 at z = -1, the far face +-10 at z = -10.
    const Vector3f expected[8] = {{-1, -1, -1},  {1, -1, -1},  {1, 1, -1},  {-1, 1, -1},
                                  {-10, -10, -10}, {10, -10, -10}, {10, 10, -10}, {-10, 10, -10}};
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(Near(corners[i], expected[i], 1e-3f)) << "corner " << i;

    Vector3f slice[8];
    GetFrustumSliceCorners(corners, 0.0f, 0.5f, slice);
    EXPECT_TRUE(Near(slice[0], corners[0]));
    EXPECT_TRUE(Near(slice[6], Vector3f(5.5f, 5.5f, -5.5f), 1e-3f));

    // A short slice: the sphere around its far corners' midpoint already holds the near corners.
    Vector3f centre;
    float radius = 0;
    GetFrustumSliceSphere(slice, centre, radius);
    EXPECT_TRUE(Near(centre, (slice[5] + slice[7]) * 0.5f, 1e-3f));
    EXPECT_NEAR(radius, 5.5f * std::sqrt(2.0f), 1e-3f);
    for (int i = 0; i < 8; ++i)
        EXPECT_LE(Magnitude(slice[i] - centre), radius + 1e-3f);
    // A long prism (+-1 across, 10 deep): the near corners lie outside that sphere, so the sphere through
    // corners 0, 3, 5 and 7 is taken, which for a symmetric shape passes through all eight.
    const Vector3f prism[8] = {{-1, -1, 0},   {1, -1, 0},   {1, 1, 0},   {-1, 1, 0},
                               {-1, -1, -10}, {1, -1, -10}, {1, 1, -10}, {-1, 1, -10}};
    GetFrustumSliceSphere(prism, centre, radius);
    EXPECT_TRUE(Near(centre, Vector3f(0, 0, -5), 1e-3f));
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(Magnitude(prism[i] - centre), std::sqrt(27.0f), 1e-3f) << "corner " << i;

    const Vector3f c(1, 2, 3);
    GetSphereFrom4Points(c + Vector3f(2, 0, 0), c + Vector3f(0, 2, 0), c + Vector3f(0, 0, 2), c + Vector3f(-2, 0, 0),
                         centre, radius);
    EXPECT_TRUE(Near(centre, c));
    EXPECT_NEAR(radius, 2.0f, 1e-4f);

    Matrix4x4f light;
    light.SetIdentity();
    light.SetTranslate(Vector3f(0, 1, 0));
    Vector3f pyramid[5];
    GetSpotLightPyramid(light, 2.0f, 1.0f, pyramid);
    const Vector3f pyramidExpected[5] = {{0, 1, 0}, {-2, -1, 2}, {2, -1, 2}, {2, 3, 2}, {-2, 3, 2}};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Near(pyramid[i], pyramidExpected[i])) << "point " << i;
}

TEST(Intersection, PolygonClipping)
{
    // The unit square cut by x >= 0.25 keeps three quarters of it, through two new points.
    const Vector3f square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    Vector3f out[5], fresh[255];
    uint8_t freshCount = 0;
    const int kept = ClipPolygonByPlane(square, 4, Vector4f(1, 0, 0, -0.25f), out, fresh, &freshCount);
    ASSERT_EQ(kept, 4);
    EXPECT_EQ(freshCount, 2);
    float area = 0;
    for (int i = 1; i + 1 < kept; ++i)
        area += TriangleArea(out[0], out[i], out[i + 1]);
    EXPECT_NEAR(area, 0.75f, 1e-5f);
    for (int i = 0; i < freshCount; ++i)
        EXPECT_FLOAT_EQ(fresh[i].x, 0.25f);

    // Cutting off one corner makes a pentagon.
    EXPECT_EQ(ClipPolygonByPlane(square, 4, Vector4f(-1, -1, 0, 1.5f), out), 5);
    EXPECT_EQ(ClipPolygonByPlane(square, 4, Vector4f(1, 0, 0, -2), out), 0) << "all outside";
    EXPECT_EQ(ClipPolygonByPlane(square, 2, Vector4f(1, 0, 0, 5), out), 0) << "fewer than three points";

    // Points far off screen are clamped to the -1..1 square; z is not.
    Matrix4x4f identity;
    identity.SetIdentity();
    const Vector3f big[3] = {{-50, -50, 3}, {50, -50, 3}, {0, 50, 3}};
    const uint8_t counts[1] = {3};
    MinMaxAABB bounds;
    ProjectPolygonsToScreenBounds(big, counts, 1, Vector4f(0, 0, 0, 1), identity, bounds);
    EXPECT_TRUE(Near(bounds.m_Min, Vector3f(-1, -1, 3)));
    EXPECT_TRUE(Near(bounds.m_Max, Vector3f(1, 1, 3)));
}

TEST(Intersection, FrustumSliceClippedToBox)
{
    // A unit cube as the slice, well inside a large box, lit from below: all 24 face vertices, each
    // followed by the point straight above it where the ray toward the light leaves the box.
    const Vector3f cube[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const MinMaxAABB box(Vector3f(-10, -10, -10), Vector3f(10, 10, 10));
    std::vector<Vector3f> points;
    ClipFrustumSliceToBox(cube, Vector3f(0, -1, 0), box, points);
    ASSERT_EQ(points.size(), 48u);
    for (size_t i = 0; i < points.size(); i += 2)
    {
        EXPECT_TRUE(Near(points[i + 1], Vector3f(points[i].x, 10, points[i].z))) << i;
        EXPECT_GE(points[i].x, 0.0f);
        EXPECT_LE(points[i].x, 1.0f);
    }

    // Half of the cube below y = 0.5: every kept point lies inside the box.
    const MinMaxAABB lower(Vector3f(-10, -10, -10), Vector3f(10, 0.5f, 10));
    points.clear();
    ClipFrustumSliceToBox(cube, Vector3f(1, 0, 0), lower, points);
    ASSERT_FALSE(points.empty());
    for (const Vector3f& p : points)
        EXPECT_LE(p.y, 0.5f + 1e-5f);

    points.clear();
    ClipFrustumSliceToBox(cube, Vector3f(0, -1, 0), MinMaxAABB(Vector3f(5, 5, 5), Vector3f(6, 6, 6)), points);
    EXPECT_TRUE(points.empty()) << "a box away from the slice leaves nothing";
}

TEST(Intersection, ShadowCasterPlanes)
{
    const TestView view;
    const bool noSkip[6] = {};
    Vector4f planes[kMaxShadowCasterPlanes];
    int count = 0;

    // A directional light shining along the view leaves it through the far plane only: that plane, and four
    // planes through the far face's edges, parallel to the light.
    const Vector3f along(0, 0, -1);
    CalculateShadowCasterCullingPlanes(view.planes, view.clipToWorld, Vector3f(0, 0, 0), kShadowLightDirectional, along,
                                       planes, count, noSkip, 1.0f, 1.0f);
    ASSERT_EQ(count, 5);
    EXPECT_FLOAT_EQ(planes[0].x, view.planes[5].x);
    EXPECT_FLOAT_EQ(planes[0].w, view.planes[5].w);
    Vector3f corners[8];
    GetFrustumCorners(view.clipToWorld, corners);
    for (int i = 1; i < 5; ++i)
    {
        EXPECT_NEAR(planes[i].x * along.x + planes[i].y * along.y + planes[i].z * along.z, 0.0f, 1e-5f) << i;
        int onPlane = 0;
        for (int k = 4; k < 8; ++k)
            onPlane += std::fabs(PlaneAt(planes[i], corners[k])) < 1e-3f ? 1 : 0;
        EXPECT_EQ(onPlane, 2) << "edge plane " << i << " holds one far edge";
        // The view's centre lies inside every plane.
        EXPECT_GT(PlaneAt(planes[i], Vector3f(0, 0, -5)), 0.0f) << i;
    }

    // Shining toward the camera it leaves through the near plane and the four sides (their inward normals
    // lean away from the camera): those five, and the four planes through the far face's edges, where the
    // far plane (the light enters there) meets the sides.
    CalculateShadowCasterCullingPlanes(view.planes, view.clipToWorld, Vector3f(0, 0, 0), kShadowLightDirectional,
                                       Vector3f(0, 0, 1), planes, count, noSkip, 1.0f, 1.0f);
    ASSERT_EQ(count, 9);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(planes[i].w, view.planes[i].w) << i;
    for (int i = 5; i < 9; ++i)
    {
        int onPlane = 0;
        for (int k = 4; k < 8; ++k)
            onPlane += std::fabs(PlaneAt(planes[i], corners[k])) < 1e-3f ? 1 : 0;
        EXPECT_EQ(onPlane, 2) << "edge plane " << i;
    }

    // A point light inside the view keeps all six planes and adds no edge planes.
    CalculateShadowCasterCullingPlanes(view.planes, view.clipToWorld, Vector3f(0, 0, 0), kShadowLightPoint,
                                       Vector3f(0, 0, -5), planes, count, noSkip, 1.0f, 1.0f);
    EXPECT_EQ(count, 6);

    // A skipped plane is not taken.
    const bool skipFar[6] = {false, false, false, false, false, true};
    CalculateShadowCasterCullingPlanes(view.planes, view.clipToWorld, Vector3f(0, 0, 0), kShadowLightPoint,
                                       Vector3f(0, 0, -5), planes, count, skipFar, 1.0f, 1.0f);
    EXPECT_EQ(count, 5);

    // Whatever the light, never more than ten planes.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-30.0f, 30.0f);
    for (int trial = 0; trial < 200; ++trial)
    {
        const Vector3f v(coordinate(random), coordinate(random), coordinate(random));
        const int kind = trial % 2 == 0 ? kShadowLightPoint : kShadowLightDirectional;
        CalculateLightCasterCullingPlanes(view.planes, view.clipToWorld, Vector3f(0, 0, 0), kind, v, Normalize(v),
                                          planes, count, 1.0f, 1.0f);
        EXPECT_LE(count, kMaxShadowCasterPlanes);
    }
}
