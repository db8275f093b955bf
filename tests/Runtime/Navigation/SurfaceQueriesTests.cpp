// Surface queries: sliding, ray casts, walk costs, nearby polygons and wall segments.
#include "tests/Runtime/Navigation/NavQueryFixture.h"

using namespace navtest;

TEST_F(PathWorld, SlideAlongSurfaceReachesATargetInside)
{
    const float s[3] = {8, 0, 2}, e[3] = {11, 0, 8.5f};
    float result[3];
    PolyRef visited[8];
    int count = 0;
    // The visited list is the chain from the start polygon to the one holding the result, both
    // included.
    EXPECT_EQ(m_Query->slideAlongSurface(kT0, s, e, m_Filter, result, visited, &count, 8), kNavSuccess);
    EXPECT_POINT(result, 11, 0, 8.5f);
    EXPECT_EQ(std::vector<PolyRef>(visited, visited + count), (std::vector<PolyRef>{kT0, kP0a, kP0b}));
    const float near[3] = {5, 0, 3};
    EXPECT_EQ(m_Query->slideAlongSurface(kT0, s, near, m_Filter, result, visited, &count, 8), kNavSuccess);
    EXPECT_POINT(result, 5, 0, 3);
    EXPECT_EQ(count, 1);
    // The chain has three polygons; with room for two it is cut and flagged, and the call still
    // succeeds.
    EXPECT_EQ(m_Query->slideAlongSurface(kT0, s, e, m_Filter, result, visited, &count, 2),
              kNavSuccess | kNavBufferTooSmall);
    EXPECT_EQ(count, 2);
}

TEST_F(PathWorld, SlideAlongSurfaceStopsAtTheWall)
{
    const float s[3] = {11, 0, 3}, e[3] = {14, 0, 3};
    float result[3];
    PolyRef visited[8];
    int count = 0;
    EXPECT_EQ(m_Query->slideAlongSurface(kP0a, s, e, m_Filter, result, visited, &count, 8), kNavSuccess);
    // The target lies beyond the wall at x = 12.5, so the result is the point on that edge closest
    // to it. This still counts as plain success, so callers must compare the result with the
    // target to notice the stop.
    EXPECT_POINT(result, 12.5f, 0, 3);
    EXPECT_EQ(std::vector<PolyRef>(visited, visited + count), (std::vector<PolyRef>{kP0a}));
    dtQueryFilter none;
    // An empty mask refuses every area, the start polygon's included, so the move fails before it
    // begins.
    none.areaMask = 0;
    EXPECT_EQ(m_Query->slideAlongSurface(kP0a, s, e, none, result, visited, &count, 8), kNavFailure);
}

TEST_F(PathWorld, CastRayHitsTheWallOrEndsInside)
{
    const float s[3] = {2, 0, 2}, wall[3] = {14, 0, 2};
    float t = -1, hit[3], normal[3];
    PolyRef path[8];
    int count = 0;
    EXPECT_EQ(m_Query->castRay(kT0, s, wall, m_Filter, &t, hit, normal, path, &count, 8), kNavSuccess);
    EXPECT_FLOAT_EQ(t, 0.875f); // x 12.5 of 2..14
    EXPECT_POINT(hit, 12.5f, 0, 2);
    // The normal points away from the wall, back towards the start of the ray.
    EXPECT_POINT(normal, -1, 0, 0);
    EXPECT_EQ(std::vector<PolyRef>(path, path + count), (std::vector<PolyRef>{kT0, kP0a}));
    const float inside[3] = {11, 0, 3};
    EXPECT_EQ(m_Query->castRay(kT0, s, inside, m_Filter, &t, hit, normal, path, &count, 8), kNavSuccess);
    // kNavFloatMax stands for no wall hit, so t is a fraction of the ray only when it is not this
    // value. The normal is zero in that case.
    EXPECT_EQ(t, kNavFloatMax);
    EXPECT_POINT(normal, 0, 0, 0);
    EXPECT_EQ(std::vector<PolyRef>(path, path + count), (std::vector<PolyRef>{kT0, kP0a}));
    // The ray crosses two polygons and there is room for one, which is flagged without failing the
    // cast.
    EXPECT_EQ(m_Query->castRay(kT0, s, inside, m_Filter, &t, hit, normal, path, &count, 1),
              kNavSuccess | kNavBufferTooSmall);
    EXPECT_EQ(m_Query->castRay(0, s, inside, m_Filter, &t, hit, normal, path, &count, 8),
              kNavFailure | kNavInvalidParam);
}

TEST(SurfaceQueries, WalkCostAddsTheAreaCostsOfWhatTheLineCrosses)
{
    const dtMeshParams params = PathWorldParams();
    TileLayout layout;
    CellBounds(params, 0, 0, -1, 1, layout);
    AddQuad(layout, 0, 0, 5, 5, 0, 0);
    // Second quad shares the x = 5 edge: (5,0) (5,5) are vertices 3 and 2 of the first.
    layout.verts.push_back({10, 0, 5});
    layout.verts.push_back({10, 0, 0});
    LayoutPolygon right;
    // The shared vertices are listed as 3 then 2, the reverse of the first quad, so both quads
    // have the same winding.
    right.verts = {3, 2, 4, 5};
    right.area = 1;
    layout.polys.push_back(right);
    StorePtr store = StoreOf(params, {layout});
    // walkCost succeeds on a query made without a main node pool.
    QueryPtr query(createNavMeshQuery(store.get(), 0));
    dtQueryFilter filter;
    filter.areaCost[1] = 3.0f;
    const float s[3] = {1, 0, 2}, e[3] = {9, 0, 2};
    float t = -1, cost = -1, height = -1, normal[3];
    uint32_t mask = 0;
    // The 64 is the reference of the first quad, where the line starts.
    EXPECT_EQ(query->walkCost(64, s, e, filter, &t, normal, &mask, &cost, &height), kNavSuccess);
    EXPECT_EQ(t, 1.0f);
    // 4 x 1 + 4 x 3 = L x 2: the right quad reaches past the end, which adds nothing.
    EXPECT_FLOAT_EQ(cost, 16.0f);
    // Only bit 1 is set, for the area 1 quad the line enters; the area 0 of the start quad is not
    // reported.
    EXPECT_EQ(mask, 2u);
    EXPECT_POINT(normal, 0, 0, 0);
    EXPECT_EQ(height, 0.0f);
    // A polygon the filter refuses ends the walk at infinite cost.
    filter.areaMask = 1;
    EXPECT_EQ(query->walkCost(64, s, e, filter, &t, normal, &mask, &cost, nullptr), kNavSuccess);
    EXPECT_EQ(cost, kNavFloatMax);
    // The refusal comes at the shared edge: (5 - 1) / 8 = 0.5. The mask still names the refused
    // area, and the height output may be left out.
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_EQ(mask, 2u);
}

TEST_F(PathWorld, WalkCostStopsAtAWall)
{
    const float s[3] = {11, 0, 3}, e[3] = {14, 0, 3};
    float t = -1, cost = -1, normal[3];
    // Starts with bits set so that the call has to clear them.
    uint32_t mask = 7;
    EXPECT_EQ(m_Query->walkCost(kP0a, s, e, m_Filter, &t, normal, &mask, &cost, nullptr), kNavSuccess);
    // The wall at x = 12.5 is 1.5 along a line of length 3. Unlike a refused polygon, a wall
    // leaves the cost finite: the 1.5 walked so far at cost 1.
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FLOAT_EQ(cost, 1.5f);
    EXPECT_EQ(mask, 0u);
    EXPECT_POINT(normal, -1, 0, 0);
}

TEST_F(PathWorld, CollectNearbyPolygonsWithinTheRadius)
{
    const float centre[3] = {9, 0, 4};
    PolyRef refs[8], parents[8];
    int count = 0;
    EXPECT_EQ(m_Query->collectNearbyPolygons(kT0, centre, 2.0f, m_Filter, refs, parents, &count, 8), kNavSuccess);
    EXPECT_EQ(std::vector<PolyRef>(refs, refs + count), (std::vector<PolyRef>{kT0, kP0a}));
    // Parents run parallel to refs and name the polygon each was reached from; the start polygon
    // has 0.
    EXPECT_EQ(std::vector<PolyRef>(parents, parents + count), (std::vector<PolyRef>{0, kT0}));
    // Radius 4 reaches P0b's portal (3.64 away) but not P1's (4.95 away); radius 5 reaches both.
    EXPECT_EQ(m_Query->collectNearbyPolygons(kT0, centre, 4.0f, m_Filter, refs, parents, &count, 8), kNavSuccess);
    EXPECT_EQ(std::vector<PolyRef>(refs, refs + count), (std::vector<PolyRef>{kT0, kP0a, kP0b}));
    EXPECT_EQ(std::vector<PolyRef>(parents, parents + count), (std::vector<PolyRef>{0, kT0, kP0a}));
    EXPECT_EQ(m_Query->collectNearbyPolygons(kT0, centre, 5.0f, m_Filter, refs, parents, &count, 8), kNavSuccess);
    EXPECT_EQ(std::vector<PolyRef>(refs, refs + count), (std::vector<PolyRef>{kT0, kP0a, kP0b, kP1}));
    // Without any room the call still succeeds, and the flag is the only sign that polygons were
    // found.
    EXPECT_EQ(m_Query->collectNearbyPolygons(kT0, centre, 5.0f, m_Filter, refs, parents, &count, 0),
              kNavSuccess | kNavBufferTooSmall);
    EXPECT_EQ(count, 0);
}

TEST(SurfaceQueries, WallSegmentsAroundAPartlySharedEdge)
{
    StorePtr store = StoreOf(PathWorldParams(), PartialBorderTiles());
    QueryPtr query(createNavMeshQuery(store.get(), 0));
    dtQueryFilter filter;
    // Each segment takes six floats, its two end points, so segment 3 begins at index 18 and its
    // second point at 21.
    float segments[16 * 6];
    PolyRef refs[16];
    int count = 0;
    // The shared edge runs from z = 10 down to 0, and the neighbour covers it from 63/255 to
    // 191/255 of its length. That puts the portal between z = 7.53 and z = 2.51.
    const float a = 10 - 10 * (63.0f / 255.0f), b = 10 - 10 * (191.0f / 255.0f);
    // Without a reference array only walls are returned: the portal between a and b is left out
    // and its edge gives two segments.
    EXPECT_EQ(query->polygonWallSegments(64, filter, segments, nullptr, &count, 16), kNavSuccess);
    // Edges from the last: z = 0, x = 0, z = 10 whole; the shared edge x = 10 keeps its two ends.
    ASSERT_EQ(count, 5);
    EXPECT_POINT(&segments[0], 10, 0, 0);
    EXPECT_POINT(&segments[3], 0, 0, 0);
    EXPECT_POINT(&segments[18], 10, 0, 10);
    EXPECT_POINT(&segments[21], 10, 0, a);
    EXPECT_POINT(&segments[24], 10, 0, b);
    EXPECT_POINT(&segments[27], 10, 0, 0);
    // With references the portal part comes too, before the wall that leads up to it.
    EXPECT_EQ(query->polygonWallSegments(64, filter, segments, refs, &count, 16), kNavSuccess);
    ASSERT_EQ(count, 6);
    // A portal carries the neighbour's reference and a wall carries 0, which is how a caller tells
    // them apart.
    EXPECT_EQ(refs[3], 80u);
    EXPECT_POINT(&segments[18], 10, 0, a);
    EXPECT_POINT(&segments[21], 10, 0, b);
    EXPECT_EQ(refs[4], 0u);
    EXPECT_EQ(query->polygonWallSegments(64, filter, segments, nullptr, &count, 2), kNavSuccess | kNavBufferTooSmall);
    EXPECT_EQ(count, 2);
}
