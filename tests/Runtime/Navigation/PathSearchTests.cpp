// Path search across the path world: found, partial and failed searches by a table.
#include "tests/Runtime/Navigation/NavQueryFixture.h"

using namespace navtest;

namespace
{
struct PathCase
{
    const char* name;
    float start[3];
    float end[3];
    void (*setup)(dtNavMesh& store, dtQueryFilter& filter);
    int capacity;
    NavStatus startStatus;
    NavStatus finishStatus;
    std::vector<PolyRef> path;
};

void nothing(dtNavMesh&, dtQueryFilter&) {}
void disableLink(dtNavMesh& store, dtQueryFilter&) { store.setOffMeshActive(kLinkPoly, false); }
void addRuntimeLink(dtNavMesh& store, dtQueryFilter&)
{
    const float a[3] = {18, 0, 5}, b[3] = {23, 0, 8};
    store.addRuntimeOffMeshLink(a, b, 0, false, 0);
}
void refuseGround(dtNavMesh&, dtQueryFilter& filter) { filter.areaMask = ~1u; }

const PathCase kPathCases[] = {
    {"around the wall",
     {2, 0, 2},
     {18, 0, 2},
     nothing,
     16,
     kNavInProgress,
     kNavSuccess,
     {kT0, kP0a, kP0b, kP1, kP2b, kP2a}},
    {"across the baked off-mesh link",
     {2, 0, 2},
     {25, 0, 2},
     nothing,
     16,
     kNavInProgress,
     kNavSuccess,
     {kT0, kP0a, kP0b, kP1, kP2b, kP2a, kLinkPoly, kI1}},
    {"island out of reach: partial to the polygon nearest the goal",
     {2, 0, 2},
     {24, 0, 9},
     nothing,
     16,
     kNavInProgress,
     kNavSuccess | kNavPartialResult,
     {kT0, kP0a, kP0b, kP1, kP2b}},
    {"deactivated link: partial",
     {2, 0, 2},
     {25, 0, 2},
     disableLink,
     16,
     kNavInProgress,
     kNavSuccess | kNavPartialResult,
     {kT0, kP0a, kP0b, kP1, kP2b, kP2a}},
    {"across a runtime off-mesh link",
     {2, 0, 2},
     {24, 0, 9},
     addRuntimeLink,
     16,
     kNavInProgress,
     kNavSuccess,
     {kT0, kP0a, kP0b, kP1, kP2b, kP2a, 86, kI2}},
    {"a one-way runtime link is not taken backwards: partial",
     {24, 0, 9},
     {18, 0, 2},
     addRuntimeLink,
     16,
     kNavInProgress,
     kNavSuccess | kNavPartialResult,
     {kI2}},
    {"path cut at the capacity",
     {2, 0, 2},
     {18, 0, 2},
     nothing,
     3,
     kNavInProgress,
     kNavSuccess | kNavBufferTooSmall,
     {kT0, kP0a, kP0b}},
    {"exactly capacity polygons is still flagged",
     {2, 0, 2},
     {18, 0, 2},
     nothing,
     6,
     kNavInProgress,
     kNavSuccess | kNavBufferTooSmall,
     {kT0, kP0a, kP0b, kP1, kP2b, kP2a}},
    {"start equals end", {2, 0, 2}, {8, 0, 6}, nothing, 16, kNavSuccess, kNavSuccess, {kT0}},
    {"start polygon fails the filter: none", {2, 0, 2}, {18, 0, 2}, refuseGround, 16, kNavFailure, kNavFailure, {}},
    {"no start polygon: none", {-5, 0, -5}, {18, 0, 2}, nothing, 16, kNavFailure | kNavInvalidParam, kNavFailure, {}},
};
} // namespace

TEST_F(PathWorld, PathSearchTable)
{
    for (const PathCase& c : kPathCases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        dtQueryFilter filter;
        c.setup(*m_Store, filter);
        const float extents[3] = {0.5f, 1, 0.5f};
        PolyRef start = 0, end = 0;
        float ps[3], pe[3];
        m_Query->findNearestPoly(c.start, extents, dtQueryFilter(), &start, ps);
        m_Query->findNearestPoly(c.end, extents, dtQueryFilter(), &end, pe);
        EXPECT_EQ(m_Query->startSlicedSearch(start, end, c.start, c.end, &filter), c.startStatus);
        int iterations = 0;
        NavStatus status = m_Query->stepSlicedSearch(1000, &iterations);
        EXPECT_FALSE(NavInProgress(status));
        PolyRef path[16];
        int count = -1;
        EXPECT_EQ(m_Query->finishSlicedSearch(path, &count, c.capacity), c.finishStatus);
        EXPECT_EQ(std::vector<PolyRef>(path, path + count), c.path);
    }
}

TEST_F(PathWorld, SearchRunsInSlicesUpToItsBudget)
{
    const float s[3] = {2, 0, 2}, e[3] = {18, 0, 2};
    ASSERT_EQ(m_Query->startSlicedSearch(kT0, kP2a, s, e, &m_Filter), kNavInProgress);
    int done = 0;
    EXPECT_EQ(m_Query->stepSlicedSearch(2, &done), kNavInProgress);
    EXPECT_EQ(done, 2);
    int total = 2;
    while (NavInProgress(m_Query->stepSlicedSearch(1, &done)))
        total += done;
    total += done;
    // Six polygons popped, the last being the goal.
    EXPECT_EQ(total, 6);
    PolyRef path[8];
    int count = 0;
    EXPECT_EQ(m_Query->finishSlicedSearch(path, &count, 8), kNavSuccess);
    EXPECT_EQ(count, 6);
}

TEST_F(PathWorld, TooFewNodesStillEndsAtTheBestNodeFound)
{
    QueryPtr small(createNavMeshQuery(m_Store.get(), 3));
    const float s[3] = {2, 0, 2}, e[3] = {18, 0, 2};
    ASSERT_EQ(small->startSlicedSearch(kT0, kP2a, s, e, &m_Filter), kNavInProgress);
    small->stepSlicedSearch(100, nullptr);
    PolyRef path[8];
    int count = 0;
    // T0, P0a, P0b fill the pool; P0a is nearest the goal (12.5, 0, 2).
    EXPECT_EQ(small->finishSlicedSearch(path, &count, 8), kNavSuccess | kNavOutOfNodes | kNavPartialResult);
    EXPECT_EQ(std::vector<PolyRef>(path, path + count), (std::vector<PolyRef>{kT0, kP0a}));
}

TEST_F(PathWorld, PartialFinishFollowsTheExistingCorridor)
{
    const float s[3] = {2, 0, 2}, e[3] = {18, 0, 2};
    ASSERT_EQ(m_Query->startSlicedSearch(kT0, kP2a, s, e, &m_Filter), kNavInProgress);
    m_Query->stepSlicedSearch(3, nullptr);
    // After three pops P1 has a node; the existing corridor's last known entry is taken.
    const PolyRef existing[] = {kT0, kP0a, kP0b, kP1, kP2b, kP2a};
    PolyRef path[8];
    int count = 0;
    EXPECT_EQ(m_Query->finishSlicedSearchPartial(existing, 6, path, &count, 8), kNavSuccess);
    EXPECT_EQ(std::vector<PolyRef>(path, path + count), (std::vector<PolyRef>{kT0, kP0a, kP0b, kP1}));
    EXPECT_EQ(m_Query->finishSlicedSearchPartial(existing, 0, path, &count, 8), kNavFailure);
    // A query without a main pool cannot search.
    QueryPtr local(createNavMeshQuery(m_Store.get(), 0));
    EXPECT_EQ(local->startSlicedSearch(kT0, kP2a, s, e, &m_Filter), kNavFailure);
}

// A 12 x 12 grid of unit squares with a wall down column 5 (open at row 9) and one along row 4 (open at
// columns 2 and 9): the search keeps what it learnt of each polygon within a step call only, so a search run one
// polygon per call gives the same path as one run in a single call, and every path is a chain of
// neighbouring open cells from the start cell to the goal cell.
TEST(GridPathSearch, SlicedAndWholeSearchesGiveTheSamePathOfNeighbouringCells)
{
    constexpr int n = 12;
    auto blocked = [](int x, int z) { return (x == 5 && z != 9) || (z == 4 && x != 2 && x != 9); };
    std::vector<std::pair<int, int>> cells;
    const std::vector<uint8_t> set = GridTileSet(n, blocked, &cells);
    dtNavMesh* store = createNavMesh();
    ASSERT_FALSE(NavFailed(store->initFromTileSet(set.data(), set.size())));
    dtNavMeshQuery* whole = createNavMeshQuery(store, 512);
    dtNavMeshQuery* sliced = createNavMeshQuery(store, 512);
    dtQueryFilter filter;
    const float extents[3] = {0.5f, 1.0f, 0.5f};
    const float pairs[][2][3] = {{{0.5f, 0, 0.5f}, {11.5f, 0, 11.5f}},
                                 {{2.2f, 0, 7.7f}, {8.5f, 0, 1.5f}},
                                 {{11.5f, 0, 0.5f}, {0.5f, 0, 11.2f}},
                                 {{4.5f, 0, 3.5f}, {6.5f, 0, 3.5f}}};
    for (const auto& pair : pairs)
    {
        PolyRef start = 0, end = 0;
        float a[3], b[3];
        whole->findNearestPoly(pair[0], extents, filter, &start, a);
        whole->findNearestPoly(pair[1], extents, filter, &end, b);
        ASSERT_TRUE(start && end);
        PolyRef p[128], q[128];
        int pc = 0, qc = 0;
        ASSERT_EQ(whole->startSlicedSearch(start, end, a, b, &filter), kNavInProgress);
        EXPECT_EQ(whole->stepSlicedSearch(1 << 20, nullptr), kNavSuccess);
        EXPECT_EQ(whole->finishSlicedSearch(p, &pc, 128), kNavSuccess);
        ASSERT_EQ(sliced->startSlicedSearch(start, end, a, b, &filter), kNavInProgress);
        int steps = 0;
        while (NavInProgress(sliced->stepSlicedSearch(1, nullptr)) && ++steps < 10000)
        {
        }
        EXPECT_EQ(sliced->finishSlicedSearch(q, &qc, 128), kNavSuccess);
        EXPECT_EQ(std::vector<PolyRef>(p, p + pc), std::vector<PolyRef>(q, q + qc));
        ASSERT_GT(pc, 0);
        EXPECT_EQ(p[0], start);
        EXPECT_EQ(p[pc - 1], end);
        for (int i = 1; i < pc; ++i)
        {
            const auto [x0, z0] = cells[store->decodePoly(p[i - 1])];
            const auto [x1, z1] = cells[store->decodePoly(p[i])];
            EXPECT_EQ(std::abs(x1 - x0) + std::abs(z1 - z0), 1) << "step " << i;
        }
    }
    destroyNavMeshQuery(sliced);
    destroyNavMeshQuery(whole);
    destroyNavMesh(store);
}
