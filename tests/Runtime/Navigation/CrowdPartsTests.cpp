// The crowd's parts: corridor merges and edits, the local boundary, obstacle avoidance, the proximity grid
// and the path request queue.
#include <cmath>

#include "Runtime/Navigation/AgentBoundary.h"
#include "Runtime/Navigation/AgentCorridor.h"
#include "Runtime/Navigation/ObstacleAvoidance.h"
#include "Runtime/Navigation/PathRequestQueue.h"
#include "Runtime/Navigation/ProximityHash.h"
#include "tests/Runtime/Navigation/NavQueryFixture.h"

using namespace navtest;

namespace
{
using Path = std::vector<PolyRef>;

// Tests the pieces that steer a crowd agent one by one. The merge functions run from a table of
// plain polygon lists, each entry naming the function, its input, the buffer's capacity and the
// expected list. The corridor and queue tests use the PathWorld mesh, while one boundary test and
// the queue budget test build their own. Avoidance, wall insertion and the grid need no mesh at
// all. CorridorWorld and QueueWorld let PathWorld set itself up first, because their objects are
// initialised from its store.
struct MergeCase
{
    const char* name;
    int (*merge)(PolyRef*, int, int, const PolyRef*, int);
    Path path;
    int capacity;
    Path visited;
    Path expected;
};

TEST(CorridorMerges, Table)
{
    // A start merge finds the furthest polygon shared with the visited list and puts the later
    // visited ones in front, reversed: {1,2,3,4} with {2,5,6} shares 2 and gives {6,5,2,3,4}. An
    // end merge appends them in visited order: {1,2,3} with {2,6} gives {1,2,6}. A shortcut
    // replaces the path up to the shared polygon by the visited run: {1,9,4} in {1,2,3,4,5} gives
    // {1,9,4,5}. With nothing shared the path stays as it is.
    const MergeCase cases[] = {
        {"start: moved forward two polygons", mergeCorridorStart, {1, 2, 3, 4}, 8, {1, 2, 3}, {3, 4}},
        {"start: moved off the path", mergeCorridorStart, {1, 2, 3, 4}, 8, {2, 5, 6}, {6, 5, 2, 3, 4}},
        {"start: nothing in common", mergeCorridorStart, {1, 2, 3}, 8, {7, 8}, {1, 2, 3}},
        {"start: clipped to the capacity", mergeCorridorStart, {1, 2, 3, 4}, 4, {1, 7, 8, 9}, {9, 8, 7, 1}},
        {"start: stayed in the first polygon", mergeCorridorStart, {1, 2, 3}, 8, {1}, {1, 2, 3}},
        {"end: target moved on", mergeCorridorEnd, {1, 2, 3}, 8, {3, 4, 5}, {1, 2, 3, 4, 5}},
        {"end: target moved back", mergeCorridorEnd, {1, 2, 3}, 8, {2, 6}, {1, 2, 6}},
        {"end: clipped to the capacity", mergeCorridorEnd, {1, 2, 3}, 4, {3, 4, 5}, {1, 2, 3, 4}},
        {"end: nothing in common", mergeCorridorEnd, {1, 2, 3}, 8, {7}, {1, 2, 3}},
        {"shortcut: ray across", mergeCorridorShortcut, {1, 2, 3, 4, 5}, 8, {1, 9, 4}, {1, 9, 4, 5}},
        {"shortcut: common polygon first", mergeCorridorShortcut, {1, 2, 3}, 8, {1, 8}, {1, 2, 3}},
        {"shortcut: nothing in common", mergeCorridorShortcut, {1, 2, 3}, 8, {7, 8}, {1, 2, 3}},
        {"shortcut: clipped to the capacity", mergeCorridorShortcut, {1, 2, 3, 4, 5, 6}, 3, {1, 9, 5}, {1, 9, 5}},
    };
    for (const MergeCase& c : cases)
    {
        Path path = c.path;
        path.resize(size_t(c.capacity));
        const int n = c.merge(path.data(), int(c.path.size()), c.capacity, c.visited.data(), int(c.visited.size()));
        // The returned length can be below or above the old one: the first case goes from 4 to 2,
        // the second from 4 to 5.
        path.resize(size_t(n));
        EXPECT_EQ(path, c.expected) << c.name;
    }
}

class CorridorWorld : public PathWorld
{
protected:
    void SetUp() override
    {
        // Must come first, since the corridor is initialised from the store that PathWorld holds.
        PathWorld::SetUp();
        ASSERT_TRUE(m_Corridor.init(m_Store.get(), 256));
    }
    // Copies the corridor's live polygons, so that a test can compare the whole list at once.
    Path path() const { return Path(m_Corridor.path(), m_Corridor.path() + m_Corridor.count()); }
    AgentCorridor m_Corridor;
};

TEST_F(CorridorWorld, NextCornersStopAtTheOffMeshStart)
{
    const float start[3] = {2, 0, 2}, target[3] = {24, 0, 2};
    const Path route = {kT0, kP0a, kP0b, kP1, kP2b, kP2a, kLinkPoly, kI1};
    // Gives the corridor its first polygon and position; assignPath then supplies the polygons and
    // the target.
    m_Corridor.reset(kT0, start);
    // The last argument says whether the path is partial: false leaves kValid alone, true adds
    // kPartial.
    m_Corridor.assignPath(target, *m_Query, route.data(), int(route.size()), false);
    EXPECT_EQ(m_Corridor.flags(), AgentCorridor::kValid);
    float points[8 * 3];
    uint8_t flags[8];
    PolyRef references[8];
    int count = 0;
    EXPECT_EQ(m_Corridor.nextCorners(points, flags, references, &count, 8, *m_Query), kNavSuccess);
    // Round the wall block over its top, then the link's start; the corners beyond the link are cut.
    ASSERT_EQ(count, 3);
    EXPECT_POINT(&points[0], 12.5f, 0, 7.5f);
    EXPECT_POINT(&points[3], 15, 0, 7.5f);
    EXPECT_POINT(&points[6], 19, 0, 1);
    // Masked, as the corner may carry other flag bits as well.
    EXPECT_EQ(flags[2] & kStraightPathOffMeshLink, kStraightPathOffMeshLink);
    EXPECT_EQ(references[2], kLinkPoly);
}

TEST_F(CorridorWorld, FollowPositionMergesOnlyWhenLeavingTheFirstPolygon)
{
    const float start[3] = {2, 0, 2}, target[3] = {11, 0, 9};
    const Path route = {kT0, kP0a, kP0b};
    m_Corridor.reset(kT0, start);
    m_Corridor.assignPath(target, *m_Query, route.data(), 3, false);
    const float inside[3] = {3, 0, 3};
    // Still within T0, so only the position changes.
    m_Corridor.followPosition(inside, *m_Query, m_Filter);
    EXPECT_EQ(path(), route);
    EXPECT_POINT(m_Corridor.position(), 3, 0, 3);
    const float across[3] = {11, 0, 3};
    // The move crosses from T0 into P0a. The start merge drops T0, which now lies behind the
    // agent.
    m_Corridor.followPosition(across, *m_Query, m_Filter);
    EXPECT_EQ(path(), (Path{kP0a, kP0b}));
    EXPECT_POINT(m_Corridor.position(), 11, 0, 3);
    // Into the wall block: the position slides along its face and the path stays.
    const float wall[3] = {14, 0, 3};
    m_Corridor.followPosition(wall, *m_Query, m_Filter);
    EXPECT_EQ(path(), (Path{kP0a, kP0b}));
    EXPECT_POINT(m_Corridor.position(), 12.5f, 0, 3);
    EXPECT_TRUE(m_Corridor.isValid());
    dtQueryFilter none;
    // An empty area mask excludes every polygon, including the one the agent stands in. The
    // corridor becomes invalid but keeps its polygon list.
    none.areaMask = 0;
    m_Corridor.followPosition(inside, *m_Query, none);
    EXPECT_FALSE(m_Corridor.isValid());
    EXPECT_EQ(path(), (Path{kP0a, kP0b}));
}

TEST_F(CorridorWorld, FollowTargetAndStepOverTheLink)
{
    const float start[3] = {16, 0, 2}, target[3] = {18, 0, 2};
    m_Corridor.reset(kP2a, start);
    const Path one = {kP2a};
    m_Corridor.assignPath(target, *m_Query, one.data(), 1, true);
    EXPECT_EQ(m_Corridor.flags(), AgentCorridor::kValid | AgentCorridor::kPartial);
    const float moved[3] = {18, 0, 9};
    // The target crosses from P2a into P2b, so the path grows at its end while the agent's end
    // stays.
    m_Corridor.followTarget(moved, *m_Query, m_Filter);
    EXPECT_EQ(path(), (Path{kP2a, kP2b}));
    EXPECT_POINT(m_Corridor.target(), 18, 0, 9);

    const Path viaLink = {kP2a, kLinkPoly, kI1};
    const float far[3] = {24, 0, 2};
    m_Corridor.assignPath(far, *m_Query, viaLink.data(), 3, false);
    float linkStart[3], linkEnd[3];
    EXPECT_FALSE(m_Corridor.stepOverOffMeshLink(kI1, linkStart, linkEnd, *m_Query)); // last entry
    // Stepping over needs a polygon behind the link to land in. Everything up to and including the
    // link is dropped, and the position jumps to the link's far end.
    EXPECT_TRUE(m_Corridor.stepOverOffMeshLink(kLinkPoly, linkStart, linkEnd, *m_Query));
    EXPECT_POINT(linkStart, 19, 0, 1);
    EXPECT_POINT(linkEnd, 23, 0, 1);
    EXPECT_POINT(m_Corridor.position(), 23, 0, 1);
    EXPECT_EQ(path(), (Path{kI1}));
}

TEST_F(CorridorWorld, ShortcutsAndStaleness)
{
    // A detour T0 -> P0a -> P0b -> P0a is cut by a ray from inside T0 straight to P0a.
    const float start[3] = {8, 0, 2}, target[3] = {11, 0, 2};
    const Path detour = {kT0, kP0b, kP0a};
    m_Corridor.reset(kT0, start);
    m_Corridor.assignPath(target, *m_Query, detour.data(), 3, false);
    // The ray runs from T0 into P0a. P0a is the furthest polygon it shares with the path, so the
    // visited run replaces all entries before it and P0b disappears.
    m_Corridor.shortcutByRay(target, *m_Query, m_Filter);
    EXPECT_EQ(path(), (Path{kT0, kP0a}));
    // Two polygons are never searched again.
    EXPECT_FALSE(m_Corridor.shortcutBySearch(*m_Query, m_Filter));
    EXPECT_EQ(path(), (Path{kT0, kP0a}));

    EXPECT_FALSE(m_Corridor.isStale());
    m_Corridor.setStale(true);
    EXPECT_TRUE(m_Corridor.isStale());
    m_Corridor.setStale(false);
    EXPECT_FALSE(m_Corridor.isStale());
    const float a[3] = {19, 0, 5}, b[3] = {23, 0, 3};
    const PolyRef link = m_Store->addRuntimeOffMeshLink(a, b, 1, true, 0);
    // setStale is not called this time: changing the links in the store is enough to make the
    // corridor stale.
    ASSERT_NE(link, 0u);
    EXPECT_TRUE(m_Corridor.isStale()); // the store's links changed
    m_Store->removeRuntimeOffMeshLink(link);

    // Keeps the last polygon only and moves the position onto the target.
    m_Corridor.setToTarget();
    EXPECT_EQ(path(), (Path{kP0a}));
    EXPECT_POINT(m_Corridor.position(), 11, 0, 2);
}

TEST(AgentBoundaryWalls, NineWallsKeepTheEightNearestInOrder)
{
    AgentBoundary boundary;
    // Nine walls for eight places. The farthest, 9, arrives first and is pushed out when 5 arrives
    // last, leaving 1 to 8.
    const float distances[] = {9, 1, 8, 2, 7, 3, 6, 4, 5};
    for (float d : distances)
    {
        // The x coordinate repeats the distance, which tags the segment and shows below whether
        // the two were moved together.
        const float segment[6] = {d, 0, 0, d, 0, 1};
        boundary.insertWall(segment, d);
    }
    ASSERT_EQ(boundary.segmentCount(), 8);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(boundary.segmentDistanceSq(i), float(i + 1));
        EXPECT_EQ(boundary.segment(i)[0], float(i + 1)); // the segment went with its distance
    }
    // Equal distances keep their order of arrival.
    AgentBoundary ties;
    const float first[6] = {1, 0, 0, 1, 0, 1}, second[6] = {2, 0, 0, 2, 0, 1}, nearer[6] = {3, 0, 0, 3, 0, 1};
    ties.insertWall(first, 4);
    ties.insertWall(second, 4);
    // The nearer wall goes to the front and shifts both others without swapping them: x 3, 1, 2.
    ties.insertWall(nearer, 2);
    ASSERT_EQ(ties.segmentCount(), 3);
    EXPECT_EQ(ties.segment(0)[0], 3);
    EXPECT_EQ(ties.segment(1)[0], 1);
    EXPECT_EQ(ties.segment(2)[0], 2);
    ties.reset();
    EXPECT_EQ(ties.segmentCount(), 0);
    // The largest finite float marks a boundary without a centre, so that it cannot be confused
    // with one centred on the origin.
    EXPECT_EQ(ties.centre()[0], 3.4028235e38f);
}

TEST(AgentBoundaryWalls, APortalToAnExcludedPolygonIsAWall)
{
    // Two quads side by side, x 0..5 (area 0) and x 5..10 (area 3), z 0..10.
    const dtMeshParams params = PathWorldParams();
    TileLayout tile;
    CellBounds(params, 0, 0, -1, 1, tile);
    tile.verts = {{0, 0, 0}, {0, 0, 10}, {5, 0, 10}, {5, 0, 0}, {10, 0, 10}, {10, 0, 0}};
    LayoutPolygon left, right;
    left.verts = {0, 1, 2, 3};
    // Starts with the shared edge in the opposite direction: the left quad runs from vertex 2 to
    // 3, this one from 3 to 2. That makes x = 5 a portal between them.
    right.verts = {3, 2, 4, 5};
    right.area = 3;
    tile.polys = {left, right};
    StorePtr store = StoreOf(params, {tile});
    QueryPtr query(createNavMeshQuery(store.get(), 64));
    // One unit from the shared edge and at least four from every outer border, so a radius of 1.5
    // reaches the shared edge alone.
    const float position[3] = {4, 0, 5};
    AgentBoundary boundary;
    dtQueryFilter all;
    // Both areas pass this filter, so the shared edge is an opening and no wall is recorded.
    boundary.update(kT0, position, 1.5f, *query, all);
    EXPECT_EQ(boundary.segmentCount(), 0);
    EXPECT_POINT(boundary.centre(), 4, 0, 5);
    dtQueryFilter notThree;
    // Clears the bit for area 3, which shuts the right quad out and leaves the left one walkable.
    notThree.areaMask = ~(1u << 3);
    boundary.update(kT0, position, 1.5f, *query, notThree);
    ASSERT_EQ(boundary.segmentCount(), 1);
    // Stored as a square: (5 - 4) * (5 - 4) = 1.
    EXPECT_FLOAT_EQ(boundary.segmentDistanceSq(0), 1.0f);
    EXPECT_EQ(boundary.segment(0)[0], 5.0f);
    EXPECT_EQ(boundary.segment(0)[3], 5.0f);
    // Reference 0 names no polygon, so the boundary is reset instead of keeping the walls of the
    // last update.
    boundary.update(0, position, 1.5f, *query, all);
    EXPECT_EQ(boundary.segmentCount(), 0);
    EXPECT_EQ(boundary.centre()[0], 3.4028235e38f);
}

TEST(ObstacleAvoidanceChoice, WithNothingNearTheDesiredVelocityIsKept)
{
    AvoidanceQuery query;
    query.reset();
    const float position[3] = {0, 0, 0}, velocity[3] = {0.3f, 0, 0}, desired[3] = {0.7f, 0.25f, -0.2f};
    float result[3];
    // The return value counts the scored candidates. Without obstacles none is scored and the
    // desired velocity comes back unchanged, its y included, which is why the results are compared
    // exactly.
    EXPECT_EQ(query.sampleVelocity(position, velocity, desired, result, AvoidanceParams(), 0.5f, 1.0f), 0);
    EXPECT_EQ(result[0], 0.7f);
    EXPECT_EQ(result[1], 0.25f);
    EXPECT_EQ(result[2], -0.2f);
}

TEST(ObstacleAvoidanceChoice, ANearCircleAheadStopsTheAgentAFarOneDoesNot)
{
    // One ring of one sector, one pass, no bias: the candidates are 0 and the desired velocity.
    AvoidanceParams params;
    params.velocityBias = 0.0f;
    params.sectors = 0; // counts as 1
    params.rings = 0;   // counts as 1
    params.passes = 1;
    const float position[3] = {0, 0, 0}, still[3] = {0, 0, 0}, desired[3] = {1, 0, 0};
    float result[3];
    AvoidanceQuery query;
    // Circle at 2 ahead, radii 0.5 + 0.5: going ahead meets it after 1 s: penalty 0.1 + 1 / (0.1 + 0.5) = 1.77;
    // standing scores 0.2 + 1 / 1.1 = 1.11 and wins.
    const float near[3] = {2, 0, 0};
    query.reset();
    query.addCircleObstacle(near, still, still, 0.5f, 0.5f);
    // Two candidates scored: standing still and the desired velocity.
    EXPECT_EQ(query.sampleVelocity(position, still, desired, result, params, 0.5f, 1.0f), 2);
    EXPECT_POINT(result, 0, 0, 0);
    // At 10 ahead the meeting (9 s) lies beyond the horizon: going ahead scores 0.1 + 1 / 1.1 and wins.
    const float far[3] = {10, 0, 0};
    // Without this reset the near circle would still be in the query and stop the agent again.
    query.reset();
    query.addCircleObstacle(far, still, still, 0.5f, 0.5f);
    EXPECT_EQ(query.sampleVelocity(position, still, desired, result, params, 0.5f, 1.0f), 2);
    EXPECT_POINT(result, 1, 0, 0);
    // No speed at all: nothing is scored.
    EXPECT_EQ(query.sampleVelocity(position, still, desired, result, params, 0.5f, 0.000001f), 0);
    // The previous call left (1, 0, 0) in `result`, so zero here shows that the velocity is
    // written even when nothing is scored.
    EXPECT_POINT(result, 0, 0, 0);
}

TEST(ObstacleAvoidanceChoice, TheDefaultPatternPassesToTheFreeSideAndStaysWithinSpeed)
{
    // A wall segment across the way ahead and an agent coming head on: the choice turns aside, never
    // faster than the maximum speed.
    AvoidanceQuery query;
    query.reset();
    const float position[3] = {0, 0, 0}, still[3] = {0, 0, 0}, desired[3] = {1.5f, 0, 0};
    const float other[3] = {1.5f, 0, 0}, towards[3] = {-1.5f, 0, 0};
    // The only obstacle is the oncoming agent. The centres are 1.5 apart and the radii add up to
    // 1, so at a closing speed of 3 the two would touch after 0.5 / 3, about 0.17 s.
    query.addCircleObstacle(other, towards, towards, 0.5f, 0.5f);
    float result[3];
    const int scored = query.sampleVelocity(position, still, desired, result, AvoidanceParams(), 0.5f, 1.5f);
    EXPECT_GT(scored, 0);
    // Compares squares to do without a root; the 0.001 allows for rounding in the sampled
    // velocity.
    EXPECT_LE(result[0] * result[0] + result[2] * result[2], (1.5f + 0.001f) * (1.5f + 0.001f));
    EXPECT_GT(std::fabs(result[2]), 0.1f);
    EXPECT_LT(result[0], 1.5f);
    // The side normal prefers the side with negative z for a circle straight ahead with no relative
    // desired velocity (its normal points to +z, and a candidate along it is penalised).
    EXPECT_LT(result[2], 0.0f);
}

TEST(ProximityGrid, BoxesCellsAndAFullPool)
{
    ProximityHash grid;
    ASSERT_TRUE(grid.init(16));
    EXPECT_EQ(grid.bucketCount(), 16);
    grid.clear(1.0f, 1.0f);
    grid.insertItem(7, 0.5f, 0.5f, 1.5f, 1.5f); // cells (0,0), (1,0), (0,1), (1,1)
    EXPECT_EQ(grid.poolUsed(), 4);
    uint16_t ids[8];
    // The item is stored once for each of the four cells that the box covers, yet it is reported
    // once.
    ASSERT_EQ(grid.itemsInBox(0.0f, 0.0f, 1.9f, 1.9f, ids, 8, 0), 1);
    EXPECT_EQ(ids[0], 7);
    // Boxes over cells that hold nothing, on either side of the origin, return nothing, even
    // should such a cell share a bucket with a filled one.
    EXPECT_EQ(grid.itemsInBox(5.0f, 5.0f, 6.0f, 6.0f, ids, 8, 0), 0);
    EXPECT_EQ(grid.itemsInBox(-3.0f, -3.0f, -2.0f, -2.0f, ids, 8, 0), 0);

    // Order: x runs downwards with bit 0.
    grid.clear(1.0f, 1.0f);
    grid.insertItem(1, 0.2f, 0.2f, 0.4f, 0.4f);
    grid.insertItem(2, 1.2f, 0.2f, 1.4f, 0.4f);
    ASSERT_EQ(grid.itemsInBox(0.0f, 0.0f, 1.9f, 0.9f, ids, 8, 0), 2);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 2);
    // Bit 0 of the last argument reverses the walk along x, so the item in cell 1 comes before the
    // one in cell 0.
    ASSERT_EQ(grid.itemsInBox(0.0f, 0.0f, 1.9f, 0.9f, ids, 8, 1), 2);
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(ids[1], 1);
    // The output holds one entry: the search stops there and does not write past it.
    EXPECT_EQ(grid.itemsInBox(0.0f, 0.0f, 1.9f, 0.9f, ids, 1, 1), 1);

    ProximityHash small;
    ASSERT_TRUE(small.init(4));
    small.clear(1.0f, 1.0f);
    // Covers four cells and so takes the whole pool of four.
    small.insertItem(1, 0.5f, 0.5f, 1.5f, 1.5f);
    small.insertItem(2, 3.5f, 3.5f, 3.6f, 3.6f); // the pool is full: dropped
    EXPECT_EQ(small.poolUsed(), 4);
    EXPECT_EQ(small.itemsInBox(3.5f, 3.5f, 3.6f, 3.6f, ids, 8, 0), 0);
    // The item stored before the pool ran out can still be found.
    ASSERT_EQ(small.itemsInBox(1.2f, 1.2f, 1.3f, 1.3f, ids, 8, 0), 1);
    EXPECT_EQ(ids[0], 1);
}

class QueueWorld : public PathWorld
{
protected:
    void SetUp() override
    {
        // Must come first, since the queue is initialised from the store that PathWorld holds.
        PathWorld::SetUp();
        ASSERT_TRUE(m_Queue.init(256, 4096, m_Store.get()));
    }
    uint32_t requestAcross()
    {
        const float s[3] = {2, 0, 2}, e[3] = {18, 0, 2};
        // The same search every time, so its result can be compared with one known path. The last
        // argument asks for the search nodes, which are not wanted here.
        return m_Queue.request(kT0, kP2a, s, e, m_Filter, false);
    }
    PathRequestQueue m_Queue;
};

TEST_F(QueueWorld, EightSlotsHandlesAndResults)
{
    uint32_t handles[8];
    for (int i = 0; i < 8; ++i)
    {
        handles[i] = requestAcross();
        // Handles count up from 1, which leaves 0 free to mean that no slot was available.
        EXPECT_EQ(handles[i], uint32_t(i + 1));
    }
    EXPECT_EQ(requestAcross(), 0u); // a ninth waits
    // Status 0 here means accepted but not yet started.
    EXPECT_EQ(m_Queue.requestStatus(handles[0]), 0u);
    // The budget is shared by the whole queue; 1000 iterations finish all eight of these short
    // searches in one update.
    m_Queue.update(1000);
    for (uint32_t h : handles)
        EXPECT_EQ(m_Queue.requestStatus(h), kNavSuccess);
    PolyRef path[16];
    int count = 0;
    uint32_t snapshot = 0;
    EXPECT_EQ(m_Queue.takeResult(handles[3], path, &count, &snapshot, nullptr, 16), kNavSuccess);
    EXPECT_EQ(Path(path, path + count), (Path{kT0, kP0a, kP0b, kP1, kP2b, kP2a}));
    // The store's change counter comes with the path, so a caller can tell whether the mesh has
    // changed since.
    EXPECT_EQ(snapshot, m_Store->changeCounter());
    EXPECT_EQ(m_Queue.requestStatus(handles[3]), 0x80000000u);
    // Taking the result frees the slot and ends the handle, so a second take gets the same answer
    // as an unknown handle.
    EXPECT_EQ(m_Queue.takeResult(handles[3], path, &count, &snapshot, nullptr, 16), 0x80000000u);
    // The slot is used again but its handle is not: numbering goes on at 9, so the old handle
    // cannot pick up the new result.
    EXPECT_EQ(requestAcross(), 9u); // the freed slot takes the next one
    EXPECT_EQ(m_Queue.requestStatus(0), 0x80000000u);
}

TEST_F(QueueWorld, AnUncollectedResultLastsTwoUpdates)
{
    const uint32_t h = requestAcross();
    m_Queue.update(1000); // finishes
    m_Queue.update(1000);
    m_Queue.update(1000);
    EXPECT_EQ(m_Queue.requestStatus(h), kNavSuccess);
    // The third update after the one that finished the search gives the slot up, so a result has
    // to be taken before it.
    m_Queue.update(1000);
    EXPECT_EQ(m_Queue.requestStatus(h), 0x80000000u);
}

TEST_F(QueueWorld, AFailedSearchAndInvalidation)
{
    const float s[3] = {2, 0, 2}, e[3] = {24, 0, 8};
    const uint32_t unreachable = m_Queue.request(kT0, kI2, s, e, m_Filter, true);
    m_Queue.update(1); // started, one iteration done
    EXPECT_EQ(m_Queue.requestStatus(unreachable), kNavInProgress);
    // The search is not cancelled by this: it runs to its end, and only the snapshot it reports
    // changes.
    m_Queue.invalidate(unreachable);
    m_Queue.update(1000);
    PolyRef path[16];
    int count = 0;
    // Starts at 1, so that the 0 expected below must have been written by takeResult.
    uint32_t snapshot = 1;
    SearchSnapshot* nodes = nullptr;
    // The island is reached by nothing: the best path goes as near as it can, partial.
    const NavStatus status = m_Queue.takeResult(unreachable, path, &count, &snapshot, &nodes, 16);
    EXPECT_TRUE(NavSucceeded(status));
    EXPECT_TRUE(NavHasDetail(status, kNavPartialResult));
    EXPECT_EQ(snapshot, 0u); // invalidated while in progress
    ASSERT_NE(nodes, nullptr);
    EXPECT_GT(nodes->nodeCount(), 1);
    EXPECT_EQ(nodes->parents[0], -1);
    // Each parent comes before its child, so one forward pass can rebuild the tree from the root,
    // whose parent is -1.
    for (int i = 1; i < nodes->nodeCount(); ++i)
        EXPECT_LT(nodes->parents[size_t(i)], i);
    // The nodes belong to whoever takes them.
    delete nodes;
}

TEST(QueueBudget, TheHeadRotatesSoEachLongSearchIsServedFirstInTurn)
{
    std::vector<uint8_t> set = GridTileSet(64, [](int, int) { return false; });
    StorePtr store(createNavMesh());
    ASSERT_EQ(store->initFromTileSet(set.data(), set.size()), kNavSuccess);
    QueryPtr query(createNavMeshQuery(store.get(), 64));
    dtQueryFilter filter;
    const float extents[3] = {0.5f, 1, 0.5f};
    // Turns a point into the polygon under it, so the test does not depend on how polygons are
    // numbered. The result stays 0 if none is found.
    auto nearest = [&](float x, float z)
    {
        const float p[3] = {x, 0, z};
        PolyRef r = 0;
        float q[3];
        query->findNearestPoly(p, extents, filter, &r, q);
        return r;
    };
    PathRequestQueue queue;
    ASSERT_TRUE(queue.init(256, 4096, store.get()));
    const float a[3] = {0.5f, 0, 0.5f}, b[3] = {63.5f, 0, 63.5f}, c[3] = {0.5f, 0, 63.5f}, d[3] = {63.5f, 0, 0.5f};
    // Three searches between opposite corners. The third is the first one reversed, so results
    // handed to the wrong request would show in their end polygons.
    const uint32_t h1 = queue.request(nearest(a[0], a[2]), nearest(b[0], b[2]), a, b, filter, false);
    const uint32_t h2 = queue.request(nearest(c[0], c[2]), nearest(d[0], d[2]), c, d, filter, false);
    const uint32_t h3 = queue.request(nearest(b[0], b[2]), nearest(a[0], a[2]), b, a, filter, false);
    // Each search needs far more than 100 iterations. The query holds one search at a time, so the search
    // in progress keeps the head until it is done, and the others wait their turn in slot order.
    queue.update(100);
    EXPECT_EQ(queue.requestStatus(h1), kNavInProgress);
    EXPECT_EQ(queue.requestStatus(h2), 0u);
    EXPECT_EQ(queue.head(), 0);
    int updates = 1;
    // The limit of 100 updates makes a search that never finishes fail the test and not hang it.
    while (queue.requestStatus(h1) == kNavInProgress && updates < 100)
    {
        queue.update(100);
        ++updates;
    }
    // Shows that the search really spanned several updates; otherwise the order of service would
    // not have been put to the test.
    EXPECT_GT(updates, 2);
    EXPECT_EQ(queue.requestStatus(h1), kNavSuccess);
    EXPECT_NE(queue.requestStatus(h2), 0u); // started with what the budget had left
    for (int i = 0; i < 100 && queue.requestStatus(h3) != kNavSuccess; ++i)
        queue.update(100);
    ASSERT_EQ(queue.requestStatus(h3), kNavSuccess);
    // Each result is its own search's path: from its start polygon to its end polygon.
    PolyRef path[256];
    int count = 0;
    uint32_t snapshot = 0;
    const uint32_t handles[3] = {h1, h2, h3};
    // Start and end of each request, in the order of `handles`.
    const float* ends[3][2] = {{a, b}, {c, d}, {b, a}};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(NavSucceeded(queue.takeResult(handles[i], path, &count, &snapshot, nullptr, 256))) << i;
        // Guards the read of path[count - 1] below.
        ASSERT_GT(count, 0);
        EXPECT_EQ(path[0], nearest(ends[i][0][0], ends[i][0][2])) << i;
        EXPECT_EQ(path[count - 1], nearest(ends[i][1][0], ends[i][1][2])) << i;
        // The start square and 63 + 63 steps give 127 polygons, the shortest route when moves go
        // only across edges.
        EXPECT_EQ(count, 127) << i; // 63 steps along each axis on a grid of unit squares
    }
}
} // namespace
