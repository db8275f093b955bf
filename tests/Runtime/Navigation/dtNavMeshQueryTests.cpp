// Query core: nearest polygon, closest points, heights, portals and costs.
#include "tests/Runtime/Navigation/NavQueryFixture.h"

using namespace navtest;

TEST_F(PathWorld, FindNearestPolyProjectsOntoTheSurface)
{
    PolyRef ref = 1;
    float point[3];
    const float above[3] = {5, 0.3f, 3}, extents[3] = {1, 1, 1};
    EXPECT_EQ(m_Query->findNearestPoly(above, extents, m_Filter, &ref, point), kNavSuccess);
    EXPECT_EQ(ref, kT0);
    EXPECT_POINT(point, 5, 0, 3);
    // Outside every polygon but inside the box: the nearest edge point of T0.
    const float beside[3] = {5, 0, 8.5f}, wide[3] = {2, 1, 2};
    EXPECT_EQ(m_Query->findNearestPoly(beside, wide, m_Filter, &ref, point), kNavSuccess);
    EXPECT_EQ(ref, kT0);
    EXPECT_POINT(point, 5, 0, 7.5f);
    // A box that meets nothing: success and reference 0.
    const float nowhere[3] = {5, 0, -5};
    EXPECT_EQ(m_Query->findNearestPoly(nowhere, extents, m_Filter, &ref, point), kNavSuccess);
    EXPECT_EQ(ref, 0u);
    // A polygon that fails the filter is never returned, however near.
    dtQueryFilter noGround;
    noGround.areaMask = ~1u;
    EXPECT_EQ(m_Query->findNearestPoly(above, extents, noGround, &ref, point), kNavSuccess);
    EXPECT_EQ(ref, 0u);
}

TEST_F(PathWorld, ClosestPointsAndPolygonHeights)
{
    float closest[3];
    const float inside[3] = {4, 3, 6};
    EXPECT_EQ(m_Query->closestPointOnPolygon(kT0, inside, closest), kNavSuccess);
    EXPECT_POINT(closest, 4, 0, 6);
    const float nearEnd[3] = {22, 0, 0};
    EXPECT_EQ(m_Query->closestPointOnPolygon(kLinkPoly, nearEnd, closest), kNavSuccess);
    EXPECT_POINT(closest, 23, 0, 1);
    EXPECT_EQ(m_Query->closestPointOnPolygon(0, inside, closest), kNavFailure | kNavInvalidParam);
    // The edge variant keeps the point's height.
    EXPECT_EQ(m_Query->closestPointOnPolygonEdge(kT0, inside, closest), kNavSuccess);
    EXPECT_POINT(closest, 4, 3, 6);
    const float outside[3] = {12, 3, 6};
    EXPECT_EQ(m_Query->closestPointOnPolygonEdge(kT0, outside, closest), kNavSuccess);
    EXPECT_POINT(closest, 10, 0, 6);
    // On the off-mesh polygon the height is interpolated by distance to its ends.
    float h = -1;
    const float mid[3] = {21, 0, 1};
    EXPECT_EQ(m_Query->polygonHeight(kLinkPoly, mid, &h), kNavSuccess);
    EXPECT_FLOAT_EQ(h, 0.0f);
}

TEST(dtNavMeshQueryHeights, DetailTrianglesGiveTheHeight)
{
    dtMeshParams params{};
    params.tileWidth = 10;
    params.tileDepth = 10;
    params.maxTiles = 1;
    params.maxPolys = 4;
    TileLayout layout;
    CellBounds(params, 0, 0, -1, 5, layout);
    // A slope y = 0.5 x written as a fan, and a flat quad with a detail point raised to 3 at its centre.
    layout.verts = {{0, 0, 0}, {0, 0, 10}, {5, 2.5f, 10}, {5, 2.5f, 0}};
    LayoutPolygon slope;
    slope.verts = {0, 1, 2, 3};
    layout.polys.push_back(slope);
    AddQuad(layout, 5, 0, 10, 5, 2.5f);
    layout.polys[1].detailVerts = {{7.5f, 5.5f, 2.5f}};
    layout.polys[1].detailTris = {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
    StorePtr store = StoreOf(params, {layout});
    QueryPtr query(createNavMeshQuery(store.get(), 0));
    // One tile bit and two polygon bits: the slope is 8, the bumped quad 9.
    float h = 0;
    const float onSlope[3] = {4, 9, 6};
    EXPECT_EQ(query->polygonHeight(8, onSlope, &h), kNavSuccess);
    EXPECT_FLOAT_EQ(h, 2.0f);
    const float centre[3] = {7.5f, 0, 2.5f};
    EXPECT_EQ(query->polygonHeight(9, centre, &h), kNavSuccess);
    EXPECT_FLOAT_EQ(h, 5.5f);
    // Half way from the x = 5 edge to the raised centre: 2.5 + 0.5 * 3.
    const float halfway[3] = {6.25f, 0, 2.5f};
    EXPECT_EQ(query->polygonHeight(9, halfway, &h), kNavSuccess);
    EXPECT_FLOAT_EQ(h, 4.0f);
    const float off[3] = {20, 0, 2.5f};
    EXPECT_EQ(query->polygonHeight(9, off, &h), kNavFailure | kNavInvalidParam);
    // Nearest point from above the bump lands on it.
    PolyRef ref = 0;
    float point[3];
    const float extents[3] = {1, 4, 1};
    EXPECT_EQ(query->findNearestPoly(centre, extents, dtQueryFilter(), &ref, point), kNavSuccess);
    EXPECT_EQ(ref, 9u);
    EXPECT_POINT(point, 7.5f, 5.5f, 2.5f);
}

TEST_F(PathWorld, PortalsBetweenPolygons)
{
    float left[3], right[3];
    uint8_t fromType = 9, toType = 9;
    EXPECT_EQ(m_Query->portalBetween(kT0, kP0a, left, right, &fromType, &toType), kNavSuccess);
    EXPECT_POINT(left, 10, 0, 7.5f);
    EXPECT_POINT(right, 10, 0, 0);
    EXPECT_EQ(fromType, 0);
    EXPECT_EQ(toType, 0);
    EXPECT_EQ(m_Query->portalBetween(kP2a, kLinkPoly, left, right, &fromType, &toType), kNavSuccess);
    EXPECT_POINT(left, 19, 0, 1);
    EXPECT_POINT(right, 19, 0, 1);
    EXPECT_EQ(toType, 1);
    EXPECT_EQ(m_Query->portalBetween(kLinkPoly, kI1, left, right, &fromType, &toType), kNavSuccess);
    EXPECT_POINT(left, 23, 0, 1);
    EXPECT_EQ(fromType, 1);
    EXPECT_EQ(m_Query->portalBetween(kT0, kP1, left, right, nullptr, nullptr), kNavFailure | kNavInvalidParam);
    EXPECT_EQ(m_Query->portalBetween(kT0, 5000, left, right, nullptr, nullptr), kNavFailure | kNavInvalidParam);
}

TEST(dtNavMeshQueryPortals, PartialSpansNarrowThePortal)
{
    StorePtr store = StoreOf(PathWorldParams(), PartialBorderTiles());
    QueryPtr query(createNavMeshQuery(store.get(), 16));
    float left[3], right[3];
    // The link spans 63..191 of the edge from (10, 10) to (10, 0).
    ASSERT_EQ(query->portalBetween(64, 80, left, right, nullptr, nullptr), kNavSuccess);
    EXPECT_POINT(left, 10, 0, 10 - 10 * (63.0f / 255.0f));
    EXPECT_POINT(right, 10, 0, 10 - 10 * (191.0f / 255.0f));
}

TEST_F(PathWorld, PolygonCostFollowsTheFilterUnlessOverridden)
{
    dtQueryFilter filter;
    filter.areaCost[0] = 2.5f;
    filter.areaCost[2] = 4.0f;
    EXPECT_EQ(m_Query->polygonCost(filter, kT0), 2.5f);
    EXPECT_EQ(m_Query->polygonCost(filter, kLinkPoly), 4.0f);
    ASSERT_EQ(m_Store->setOffMeshCostOverride(kLinkPoly, 5.0f), kNavSuccess);
    EXPECT_EQ(m_Query->polygonCost(filter, kLinkPoly), 5.0f);
    EXPECT_EQ(m_Query->polygonCost(filter, 5000), kNavFloatMax);
}
