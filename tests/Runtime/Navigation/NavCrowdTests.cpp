// The crowd: agents and obstacles in its store, and whole frames of its update on grid worlds.
#include <array>
#include <cmath>
#include <functional>

#include "Runtime/Navigation/NavCrowd.h"
#include "Runtime/Threads/JobScheduler.h"
#include "tests/Runtime/Navigation/NavQueryFixture.h"

using namespace navtest;

namespace
{
// A world of n x n unit squares (cells that `blocked` refuses are holes) and a crowd on it.
class CrowdWorld : public ::testing::Test
{
protected:
    // Tests call this again to swap the world SetUp made, so the crowd's init and setNavMesh run a
    // second time on the same object. It returns void because ASSERT_* needs that; the results are
    // left in the members.
    template <class Blocked>
    void build(int n, Blocked blocked, int capacity = 4)
    {
        m_Set = GridTileSet(n, blocked);
        m_Store.reset(createNavMesh());
        ASSERT_EQ(m_Store->initFromTileSet(m_Set.data(), m_Set.size()), kNavSuccess);
        ASSERT_TRUE(m_Crowd.init(capacity, 100));
        ASSERT_TRUE(m_Crowd.setNavMesh(m_Store.get(), 0.5f));
        // With no workers sliceCountFor gives one slice, so each fixture test updates its agents
        // as a single slice.
        m_Crowd.setJobScheduler(&m_NoWorkers);
    }
    void SetUp() override
    {
        build(16, [](int, int) { return false; });
    }
    // A refused agent fails the test through EXPECT and comes back as -1, which must not be passed
    // on to agent().
    int addAgent(float x, float z, const NavCrowdAgentParams& params = NavCrowdAgentParams())
    {
        const float p[3] = {x, 0, z};
        int index = -1;
        EXPECT_TRUE(m_Crowd.createAgent(&index, p, params));
        return index;
    }
    // The reference starts at 0, so 0 comes back unless the search writes a polygon found near the
    // point.
    PolyRef polygonAt(float x, float z) const
    {
        const float p[3] = {x, 0, z}, extents[3] = {0.5f, 1, 0.5f};
        PolyRef r = 0;
        float q[3];
        m_Crowd.mainQuery()->findNearestPoly(p, extents, dtQueryFilter(), &r, q);
        return r;
    }
    // The target point is handed over as given, not snapped to the mesh; only the polygon comes
    // from the search.
    bool moveTo(int index, float x, float z)
    {
        const float p[3] = {x, 0, z};
        return m_Crowd.requestMove(index, polygonAt(x, z), p);
    }
    // The pointer is dereferenced unchecked, so the index must name an existing slot. A destroyed
    // agent's slot can still be read, which the test of `active` relies on.
    const NavCrowdAgent& agent(int index) const { return *m_Crowd.agent(index); }

    // Declaration order matters: members die in reverse, so the crowd goes first, while the store
    // and the scheduler whose pointers it was given still exist.
    JobScheduler m_NoWorkers{0, 16, -1};
    std::vector<uint8_t> m_Set;
    StorePtr m_Store;
    NavCrowd m_Crowd;
};

TEST(CrowdSlices, SliceCountByWorkersAndAgents)
{
    // The values fit one slice per 50 whole agents and at least one: 49 agents give 1, 100 give 2,
    // and 799 give 15 because the remainder is dropped.
    EXPECT_EQ(NavCrowd::sliceCountFor(8, 49), 1);
    EXPECT_EQ(NavCrowd::sliceCountFor(1, 100), 2);
    // The other limit comes from the workers. 5000 agents would fill 100 slices of 50, but no
    // worker leaves 1, one worker allows 8 and four allow 16.
    EXPECT_EQ(NavCrowd::sliceCountFor(0, 5000), 1);
    EXPECT_EQ(NavCrowd::sliceCountFor(1, 5000), 8);
    EXPECT_EQ(NavCrowd::sliceCountFor(4, 5000), 16);
    EXPECT_EQ(NavCrowd::sliceCountFor(4, 799), 15);
}

TEST_F(CrowdWorld, AgentsArePlacedOnTheMeshAndTheCrowdGrows)
{
    EXPECT_EQ(m_Crowd.agentCapacity(), 4);
    // The grid's pool has four entries for each agent slot and each obstacle slot. Four of both
    // give 32; when the agents double to 8 it must follow, to 48.
    EXPECT_EQ(m_Crowd.grid().poolCapacity(), (4 + 4) * 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(addAgent(1.5f + i, 1.5f), i);
    // One agent more than the capacity doubles the store from 4 to 8 and the new agent takes the
    // first added slot.
    const int fifth = addAgent(6.5f, 1.5f);
    EXPECT_EQ(fifth, 4);
    EXPECT_EQ(m_Crowd.agentCapacity(), 8);
    EXPECT_EQ(m_Crowd.grid().poolCapacity(), (8 + 4) * 4);
    // Placed at the nearest point of the mesh within (1, 0.75, 1) of the asked position.
    const float above[3] = {3.2f, 0.5f, 3.7f}, far[3] = {3, 5, 3}, outside[3] = {-2, 0, 3};
    // Starts at a value no call here should return, so the later checks prove that createAgent
    // writes the index on success and, with -1, on failure.
    int index = 7;
    ASSERT_TRUE(m_Crowd.createAgent(&index, above, NavCrowdAgentParams()));
    EXPECT_EQ(index, 5);
    // The asked height 0.5 is within the 0.75 reach, so the agent drops to the floor at 0. Height
    // 5 is out of reach, and x = -2 lies 2 from the mesh edge where 1 is allowed.
    EXPECT_POINT(agent(index).position, 3.2f, 0, 3.7f);
    EXPECT_EQ(agent(index).remainingDistance, -1.0f);
    EXPECT_FALSE(m_Crowd.createAgent(&index, far, NavCrowdAgentParams()));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(m_Crowd.createAgent(&index, outside, NavCrowdAgentParams()));
    // The refused slots stayed free: the next agent takes slot 6, then 7.
    EXPECT_EQ(addAgent(8.5f, 8.5f), 6);
    // destroyAgent takes the index by pointer and sets it to -1, so the caller is not left with
    // the number of a freed slot.
    int destroyed = 2;
    m_Crowd.destroyAgent(&destroyed);
    EXPECT_EQ(destroyed, -1);
    EXPECT_FALSE(agent(2).active);
    // The freed slot 2 is used again ahead of slot 7, which is still free.
    EXPECT_EQ(addAgent(9.5f, 8.5f), 2);
}

TEST_F(CrowdWorld, MoveRequestsKeepOneRequestPerAgentAndCostsLeaveTheCorridor)
{
    const int a = addAgent(1.5f, 1.5f);
    EXPECT_TRUE(moveTo(a, 10.5f, 1.5f));
    // The second request replaces the first, so the count stays at 1 and the path must later end
    // at (12.5, 8.5), not at the first goal.
    EXPECT_TRUE(moveTo(a, 12.5f, 8.5f));
    EXPECT_EQ(m_Crowd.moveRequestCount(), 1);
    EXPECT_EQ(agent(a).state, kCrowdAgentWalking);
    // The search takes more than one update's budget of 100 iterations.
    m_Crowd.update(0.1f);
    EXPECT_EQ(m_Crowd.moveRequestCount(), 1);
    // The bound of 20 updates turns a search that never ends into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 20 && m_Crowd.moveRequestCount() > 0; ++i)
        m_Crowd.update(0.1f);
    EXPECT_EQ(m_Crowd.moveRequestCount(), 0);
    EXPECT_FALSE(agent(a).hasMoveRequest);
    EXPECT_EQ(agent(a).corridor.lastPolygon(), polygonAt(12.5f, 8.5f));
    EXPECT_POINT(agent(a).corridor.target(), 12.5f, 0, 8.5f);
    // path() points into the corridor itself, so the polygons are copied out before the settings
    // change; otherwise the path would be compared with itself.
    const std::vector<PolyRef> before(agent(a).corridor.path(),
                                      agent(a).corridor.path() + agent(a).corridor.count());
    const float costs[32] = {5.0f};
    m_Crowd.setAreaCosts(a, costs, 1);
    // The parameters are copied from the agent so that maxSpeed alone differs. Neither a speed nor
    // a cost makes a polygon forbidden, so the corridor must stay as it is and not turn stale.
    NavCrowdAgentParams params = agent(a).params;
    params.maxSpeed = 2.0f;
    m_Crowd.setAgentParams(a, params);
    EXPECT_FALSE(agent(a).corridor.isStale());
    EXPECT_EQ(m_Crowd.filter(a)->areaCost[0], 5.0f);
    EXPECT_EQ(std::vector<PolyRef>(agent(a).corridor.path(), agent(a).corridor.path() + agent(a).corridor.count()),
              before);
    // Clearing bit 0 shuts out area 0. A changed mask can forbid polygons already on the path, so
    // this change, unlike the cost, marks the corridor stale.
    params.areaMask = 0xFFFFFFFEu;
    m_Crowd.setAgentParams(a, params);
    EXPECT_TRUE(agent(a).corridor.isStale());
    EXPECT_EQ(m_Crowd.filter(a)->areaMask, 0xFFFFFFFEu);
}

TEST_F(CrowdWorld, AFailedSearchLeavesAnInvalidCorridorAndNoRequest)
{
    // The west half x 0..4 is cut off from the east by a wall of holes.
    build(12, [](int x, int) { return x == 4; });
    const int a = addAgent(1.5f, 1.5f);
    ASSERT_TRUE(moveTo(a, 10.5f, 10.5f));
    // The part the agent can reach has only 4 x 12 = 48 squares, so a single update with its 100
    // iterations is enough to exhaust it.
    m_Crowd.update(0.1f);
    // An unreachable end gives the nearest partial path: the corridor is partial and stops short.
    EXPECT_EQ(m_Crowd.moveRequestCount(), 0);
    EXPECT_TRUE(agent(a).corridor.isPartial());
    EXPECT_NE(agent(a).corridor.lastPolygon(), polygonAt(10.5f, 10.5f));
    // A start reference that is no polygon fails the search outright.
    const float bogusTarget[3] = {10.5f, 0, 10.5f};
    // requestMove accepts the bad target reference; the failure shows only once an update runs the
    // search. Then the request is dropped and the corridor is invalid, where the walled-off goal
    // above still left a partial one.
    ASSERT_TRUE(m_Crowd.requestMove(a, 0xFFFFFFu, bogusTarget));
    m_Crowd.update(0.1f);
    EXPECT_EQ(m_Crowd.moveRequestCount(), 0);
    EXPECT_FALSE(agent(a).hasMoveRequest);
    EXPECT_FALSE(agent(a).corridor.isValid());
}

TEST_F(CrowdWorld, BrakingStopsExactlyAtTheTarget)
{
    NavCrowdAgentParams params;
    params.maxSpeed = 2.0f;
    params.maxAcceleration = 8.0f;
    const int a = addAgent(1.5f, 1.5f, params);
    ASSERT_TRUE(moveTo(a, 9.25f, 1.5f));
    bool arrived = false;
    // The way is 7.75 long, just under 4 seconds at speed 2, and 200 frames give about 6.7
    // seconds. From full speed, braking at 8 takes 2 x 2 / (2 x 8) = 0.25 of it.
    for (int frame = 0; frame < 200 && !arrived; ++frame)
    {
        m_Crowd.update(1.0f / 30.0f);
        // Arrival is tested with exact zeros on purpose: the agent has to land on the target and
        // stand still, not creep towards it or swing around it.
        arrived = agent(a).braking && agent(a).velocity[0] == 0.0f && agent(a).velocity[2] == 0.0f &&
                  navDist2DSq(agent(a).position, agent(a).corridor.target()) == 0.0f;
    }
    ASSERT_TRUE(arrived);
    EXPECT_POINT(agent(a).position, 9.25f, 0, 1.5f);
    EXPECT_NEAR(m_Crowd.remainingDistance(a), 0.0f, 1e-5f);
    // Further updates after arrival must neither restart the agent nor let it drift off the
    // target.
    for (int frame = 0; frame < 10; ++frame)
        m_Crowd.update(1.0f / 30.0f);
    EXPECT_POINT(agent(a).position, 9.25f, 0, 1.5f);
    EXPECT_EQ(agent(a).velocity[0], 0.0f);
}

TEST_F(CrowdWorld, NeighboursByPriority)
{
    NavCrowdAgentParams high, low;
    // A higher number means a more important agent, as the neighbour counts below show.
    high.priority = 80;
    low.priority = 10;
    const int important = addAgent(5.0f, 5.0f, high);
    const int minor = addAgent(5.6f, 5.0f, low);
    m_Crowd.update(0.1f);
    // The important agent ignores the minor one entirely; the minor one sees it.
    EXPECT_EQ(agent(important).neighbourCount, 0);
    ASSERT_EQ(agent(minor).neighbourCount, 1);
    EXPECT_EQ(agent(minor).neighbours[0].time, 0.0f); // overlapping
    // Collision resolution moved only the minor agent: share 1 x 0.7 x (1 - 0.6) per pass, four passes.
    EXPECT_POINT(agent(important).position, 5.0f, 0, 5.0f);
    // By the figures above, the first pass alone moves the agent 0.7 x 0.4 = 0.28, already more
    // than the 0.2 asked for here.
    EXPECT_GT(agent(minor).position[0], 5.6f + 0.2f);
}

TEST_F(CrowdWorld, TwoAgentsOnOnePointArePushedAlongOppositePerpendiculars)
{
    // With both centres on one point there is no direction from one to the other to push along, so
    // the desired velocity has to supply it.
    const int a = addAgent(8.0f, 8.0f);
    const int b = addAgent(8.0f, 8.0f);
    // Both walk east; their desired velocities are (+x), so the perpendiculars are along z.
    ASSERT_TRUE(moveTo(a, 14.5f, 8.0f));
    ASSERT_TRUE(moveTo(b, 14.5f, 8.0f));
    m_Crowd.update(0.1f);
    const float dza = agent(a).position[2] - 8.0f, dzb = agent(b).position[2] - 8.0f;
    EXPECT_GT(std::fabs(dza), 0.001f);
    // The product is negative only if the two moved to opposite sides; a shared push to one side
    // would leave them stacked.
    EXPECT_LT(dza * dzb, 0.0f);
}

// Agents in two rows that swap sides through one another, with a moving obstacle in the middle.
void crossTheFloor(NavCrowd& crowd, int count, std::vector<int>& agents, std::vector<std::array<float, 3>>& goals,
                   const std::function<PolyRef(float, float)>& polygonAt)
{
    // Agents 2k and 2k + 1 share a row, one at each end. For 32 agents the rows are 1.75 apart,
    // from z = 2 to 28.25. The count must be at least 2, because count / 2 is a divisor.
    for (int i = 0; i < count; ++i)
    {
        const bool west = i % 2 == 0;
        const float z = 2.0f + float(i / 2) * (28.0f / float(count / 2));
        const float start[3] = {west ? 2.0f : 30.0f, 0, z};
        // The goal is on the far side with z mirrored: a start at z = 2 ends at 29, one at 28.25
        // ends at 2.75. So the routes cross near the middle instead of only meeting head on.
        const std::array<float, 3> goal = {west ? 30.0f : 2.0f, 0.0f, 31.0f - z};
        int index = -1;
        NavCrowdAgentParams params;
        params.radius = 0.4f;
        params.maxSpeed = 3.0f;
        // Equal priorities keep the agents in each other's neighbour lists; with a gap like the
        // one in NeighboursByPriority the higher one would ignore the lower.
        params.priority = 50;
        ASSERT_TRUE(crowd.createAgent(&index, start, params));
        ASSERT_TRUE(crowd.requestMove(index, polygonAt(goal[0], goal[2]), goal.data()));
        // Both lists grow together, so agents[i] and goals[i] belong to the same agent.
        agents.push_back(index);
        goals.push_back(goal);
    }
}

TEST_F(CrowdWorld, ThirtyTwoAgentsCrossAndReachTheirGoalsWithoutOverlapping)
{
    build(32, [](int, int) { return false; }, 32);
    std::vector<int> agents;
    std::vector<std::array<float, 3>> goals;
    crossTheFloor(m_Crowd, 32, agents, goals, [this](float x, float z) { return polygonAt(x, z); });
    float deepest = 0.0f;
    // 900 frames are 30 seconds. The longest way, 28 by 27, is about 39 long and takes 13 seconds
    // at speed 3, which leaves time for searches and detours.
    for (int frame = 0; frame < 900; ++frame)
    {
        m_Crowd.update(1.0f / 30.0f);
        for (size_t i = 0; i < agents.size(); ++i)
            for (size_t j = i + 1; j < agents.size(); ++j)
            {
                // 0.8 is the sum of two radii of 0.4. The value is negative while a pair is apart,
                // and deepest starts at 0, so only real overlaps are recorded.
                const float overlap = 0.8f - std::sqrt(navDist2DSq(agent(agents[i]).position,
                                                                    agent(agents[j]).position));
                deepest = std::max(deepest, overlap);
            }
    }
    for (size_t i = 0; i < agents.size(); ++i)
        EXPECT_LT(std::sqrt(navDist2DSq(agent(agents[i]).position, goals[i].data())), 0.5f) << i;
    // Agents may brush (the collision passes resolve contacts over a few frames) but never overlap by more
    // than a tenth of their width.
    EXPECT_LT(deepest, 0.08f);
}

TEST(CrowdSlicesWorld, OneAndSixteenSlicesGiveTheSamePositions)
{
    // The wall stands in column 32 from z = 9 to 55 and leaves gaps at both ends, so goals behind
    // it can be reached by a detour.
    std::vector<uint8_t> set = GridTileSet(64, [](int x, int z) { return x == 32 && z > 8 && z < 56; });
    StorePtr store(createNavMesh());
    ASSERT_EQ(store->initFromTileSet(set.data(), set.size()), kNavSuccess);
    JobScheduler none(0, 16, -1), four(4, 16, -1);
    // The lambda returns nothing because ASSERT_* is used inside it; positions and the slice count
    // go out by reference. Each run makes its own crowd on the shared store, so no agent state
    // passes from one run to the next.
    auto run = [&](JobScheduler& scheduler, std::vector<float>& positions, int& slices)
    {
        NavCrowd crowd;
        // 800 agents are just enough for 16 slices of 50, and the capacity fits them without
        // growth.
        ASSERT_TRUE(crowd.init(800, 4000));
        ASSERT_TRUE(crowd.setNavMesh(store.get(), 0.5f));
        crowd.setJobScheduler(&scheduler);
        for (int i = 0; i < 800; ++i)
        {
            // 40 columns 1.5 apart and 20 rows 3 apart. Column 21 starts at x = 32.5, inside the
            // wall for the middle rows, and createAgent moves those agents to the nearest mesh.
            const float start[3] = {1.0f + float(i % 40) * 1.5f, 0, 1.0f + float(i / 40) * 3.0f};
            const float goal[3] = {start[0] + 4.0f, 0, start[2] + 1.5f};
            int index = -1;
            NavCrowdAgentParams params;
            params.radius = 0.3f;
            ASSERT_TRUE(crowd.createAgent(&index, start, params));
            const float extents[3] = {0.5f, 1, 0.5f};
            PolyRef target = 0;
            float nearest[3];
            crowd.mainQuery()->findNearestPoly(goal, extents, dtQueryFilter(), &target, nearest);
            ASSERT_TRUE(crowd.requestMove(index, target, goal));
        }
        for (int frame = 0; frame < 60; ++frame)
            crowd.update(1.0f / 30.0f);
        slices = crowd.lastSliceCount();
        for (int i = 0; i < 800; ++i)
            positions.insert(positions.end(), crowd.agent(i)->position, crowd.agent(i)->position + 3);
    };
    std::vector<float> one, sixteen;
    int slicesOne = 0, slicesSixteen = 0;
    run(none, one, slicesOne);
    run(four, sixteen, slicesSixteen);
    // Without these two checks the comparison could pass with both runs cut the same way, which
    // would prove nothing.
    EXPECT_EQ(slicesOne, 1);
    EXPECT_EQ(slicesSixteen, 16);
    ASSERT_EQ(one.size(), sixteen.size());
    int moved = 0;
    for (size_t i = 0; i < one.size(); ++i)
    {
        // Compared for exact equality: the way agents are divided among slices must not change
        // even the rounding of a result.
        EXPECT_EQ(one[i], sixteen[i]) << "agent " << i / 3;
        // Each agent has three floats, so every third one is an x. It is compared with the same
        // expression that gave the start position.
        if (i % 3 == 0)
            moved += one[i] != 1.0f + float((i / 3) % 40) * 1.5f;
    }
    // At most eight searches finish per update (the queue's slots): 60 updates start some 480 agents.
    EXPECT_GT(moved, 400);
}

TEST_F(CrowdWorld, ObstaclesGrowAndPushAgentsAside)
{
    int obstacle = -1;
    // The fifth obstacle exceeds the four slots and doubles them to 8, and the grid's pool grows
    // with them to 48, as it does for agents.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(m_Crowd.addObstacle(&obstacle));
    EXPECT_EQ(obstacle, 4);
    EXPECT_EQ(m_Crowd.obstacleCapacity(), 8);
    EXPECT_EQ(m_Crowd.grid().poolCapacity(), (4 + 8) * 4);
    int removed = 2;
    m_Crowd.removeObstacle(&removed);
    EXPECT_EQ(removed, -1);
    ASSERT_TRUE(m_Crowd.addObstacle(&obstacle));
    EXPECT_EQ(obstacle, 2);
    for (int i = 0; i < 8; ++i)
    {
        // removeObstacle overwrites the index it is given with -1, so it gets a copy; passing i
        // itself would restart the loop.
        int o = i;
        if (m_Crowd.obstacle(i) && i != 2)
            m_Crowd.removeObstacle(&o);
    }
    const float at[3] = {8, 0, 8};
    m_Crowd.setObstaclePosition(2, at);
    m_Crowd.setObstacleSize(2, 1.0f, 2.0f);
    const int a = addAgent(8.5f, 8.0f);
    m_Crowd.update(0.1f);
    ASSERT_EQ(agent(a).neighbourCount, 1);
    // The id is not the slot number: obstacles are numbered after the active agents, so the only
    // obstacle left, in slot 2, has id 1.
    EXPECT_EQ(agent(a).neighbours[0].id, 1); // after the one active agent
    // Pushed east, away from the obstacle, by a full share each pass.
    EXPECT_GT(agent(a).position[0], 8.5f + 0.3f);
    // Both centres lie on z = 8, so the push has no z part and any sideways movement would be an
    // error.
    EXPECT_NEAR(agent(a).position[2], 8.0f, 1e-4f);
}
} // namespace
