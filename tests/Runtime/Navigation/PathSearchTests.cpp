// Path search across the path world: found, partial and failed searches by a table.
#include <algorithm>
#include <array>
#include <cmath>

#include "tests/Runtime/Navigation/NavQueryFixture.h"

using namespace navtest;

namespace
{
// One row of the table. The test finds polygons at both points, applies setup, then runs start,
// step and finish, comparing the status of the first and last call and the exact polygon path.
struct PathCase
{
    const char* name;
    float start[3];
    float end[3];
    void (*setup)(dtNavMesh& store, dtQueryFilter& filter);
    // Handed to finishSlicedSearch as the room in the path buffer, so it must not exceed the 16
    // entries the test declares.
    int capacity;
    NavStatus startStatus;
    NavStatus finishStatus;
    std::vector<PolyRef> path;
};

void nothing(dtNavMesh&, dtQueryFilter&) {}
void disableLink(dtNavMesh& store, dtQueryFilter&) { store.setOffMeshActive(kLinkPoly, false); }
void addRuntimeLink(dtNavMesh& store, dtQueryFilter&)
{
    // The link runs from a on the main floor to b on the island, and the false argument goes with
    // the row that expects no way back from b to a.
    const float a[3] = {18, 0, 5}, b[3] = {23, 0, 8};
    store.addRuntimeOffMeshLink(a, b, 0, false, 0);
}
// Bit n of the mask admits area n, so ~1u refuses area 0, which the start polygon has, and admits
// the rest.
void refuseGround(dtNavMesh&, dtQueryFilter& filter) { filter.areaMask = ~1u; }

// Partial rows end at the polygon nearest the goal, so the end depends on the goal even when the
// island is cut off both times: (24, 0, 9) ends at kP2b and (25, 0, 2) at kP2a. The buffer flag
// means the path filled the capacity, not that something was lost: capacity 3 keeps the first
// three of six polygons, while capacity 6 keeps all six and is flagged too. When both points lie
// in kT0 the search is complete at the start call.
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
        // Run again for each row so that a link switched off or added by one row is gone in the
        // next. Two rows add the runtime link, and the reference 86 in the table holds only on a
        // store where it is the first one added.
        SetUp();
        dtQueryFilter filter;
        c.setup(*m_Store, filter);
        const float extents[3] = {0.5f, 1, 0.5f};
        PolyRef start = 0, end = 0;
        float ps[3], pe[3];
        // Both lookups use a default filter, not the row's. With refuseGround the start polygon is
        // therefore still found, and the refusal has to come from startSlicedSearch. At (-5, 0,
        // -5) nothing is within reach, so start is 0 and the start call reports an invalid
        // parameter.
        m_Query->findNearestPoly(c.start, extents, dtQueryFilter(), &start, ps);
        m_Query->findNearestPoly(c.end, extents, dtQueryFilter(), &end, pe);
        EXPECT_EQ(m_Query->startSlicedSearch(start, end, c.start, c.end, &filter), c.startStatus);
        int iterations = 0;
        // A budget of 1000 is well above the number of polygons, so one call must end the search.
        // Rows that failed or finished at the start call pass through here as well and must not
        // report a search in progress.
        NavStatus status = m_Query->stepSlicedSearch(1000, &iterations);
        EXPECT_FALSE(NavInProgress(status));
        PolyRef path[16];
        // Starts at -1 so that finishSlicedSearch has to write it, also on failure, where the
        // empty expected path needs a count of 0.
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
    // The search needs six pops, so a budget of two is used up exactly and the search stays open.
    EXPECT_EQ(m_Query->stepSlicedSearch(2, &done), kNavInProgress);
    EXPECT_EQ(done, 2);
    int total = 2;
    // Each call overwrites done, and the call that ends the search leaves the loop before its
    // count is added, hence the extra addition after it: 2 from the first call, 3 from the loop, 1
    // from the last call, 6 in all.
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
    // Three nodes are fewer than the six polygons on the way to the goal, so the search must give
    // up before reaching it.
    QueryPtr small(createNavMeshQuery(m_Store.get(), 3));
    const float s[3] = {2, 0, 2}, e[3] = {18, 0, 2};
    ASSERT_EQ(small->startSlicedSearch(kT0, kP2a, s, e, &m_Filter), kNavInProgress);
    // The iteration counter is optional. The status is not read here because finishSlicedSearch
    // reports the shortage of nodes again.
    small->stepSlicedSearch(100, nullptr);
    PolyRef path[8];
    int count = 0;
    // T0, P0a, P0b fill the pool; P0a is nearest the goal (12.5, 0, 2).
    EXPECT_EQ(small->finishSlicedSearch(path, &count, 8), kNavSuccess | kNavOutOfNodes | kNavPartialResult);
    // P0b was given a node too, but the path ends at the node nearest the goal and is rebuilt
    // through its parents, so P0b does not appear.
    EXPECT_EQ(std::vector<PolyRef>(path, path + count), (std::vector<PolyRef>{kT0, kP0a}));
}

TEST_F(PathWorld, PartialFinishFollowsTheExistingCorridor)
{
    const float s[3] = {2, 0, 2}, e[3] = {18, 0, 2};
    ASSERT_EQ(m_Query->startSlicedSearch(kT0, kP2a, s, e, &m_Filter), kNavInProgress);
    // The three pops are T0, P0a and P0b; expanding P0b is what gives P1 its node, while P2b and
    // P2a have none yet.
    m_Query->stepSlicedSearch(3, nullptr);
    // After three pops P1 has a node; the existing corridor's last known entry is taken.
    const PolyRef existing[] = {kT0, kP0a, kP0b, kP1, kP2b, kP2a};
    PolyRef path[8];
    int count = 0;
    // The result stops at kP1, the furthest corridor entry the search has reached, and the status
    // is plain success without the partial flag.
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
    // The crossing at (5, 4) is blocked by both walls, so the four rooms join only through (5, 9),
    // (2, 4) and (9, 4).
    auto blocked = [](int x, int z) { return (x == 5 && z != 9) || (z == 4 && x != 2 && x != 9); };
    std::vector<std::pair<int, int>> cells;
    // Also fills cells with the (x, z) of the open squares, in the order of their polygons, so a
    // decoded polygon index can be looked up there.
    const std::vector<uint8_t> set = GridTileSet(n, blocked, &cells);
    dtNavMesh* store = createNavMesh();
    ASSERT_FALSE(NavFailed(store->initFromTileSet(set.data(), set.size())));
    dtNavMeshQuery* whole = createNavMeshQuery(store, 512);
    dtNavMeshQuery* sliced = createNavMeshQuery(store, 512);
    dtQueryFilter filter;
    const float extents[3] = {0.5f, 1.0f, 0.5f};
    // The last pair is two squares apart but has the column wall between. From (4, 3) the path
    // must pass (2, 4), (5, 9) and (9, 4) to reach (6, 3), which takes at least 3 + 8 + 9 + 4 = 24
    // steps.
    const float pairs[][2][3] = {{{0.5f, 0, 0.5f}, {11.5f, 0, 11.5f}},
                                 {{2.2f, 0, 7.7f}, {8.5f, 0, 1.5f}},
                                 {{11.5f, 0, 0.5f}, {0.5f, 0, 11.2f}},
                                 {{4.5f, 0, 3.5f}, {6.5f, 0, 3.5f}}};
    for (const auto& pair : pairs)
    {
        PolyRef start = 0, end = 0;
        float a[3], b[3];
        // The points found here are the ends for both searches, so the two runs differ in nothing
        // but how they are sliced.
        whole->findNearestPoly(pair[0], extents, filter, &start, a);
        whole->findNearestPoly(pair[1], extents, filter, &end, b);
        ASSERT_TRUE(start && end);
        PolyRef p[128], q[128];
        int pc = 0, qc = 0;
        ASSERT_EQ(whole->startSlicedSearch(start, end, a, b, &filter), kNavInProgress);
        // The budget of 1 << 20 far exceeds the 144 squares, so this single call has to finish the
        // search.
        EXPECT_EQ(whole->stepSlicedSearch(1 << 20, nullptr), kNavSuccess);
        EXPECT_EQ(whole->finishSlicedSearch(p, &pc, 128), kNavSuccess);
        ASSERT_EQ(sliced->startSlicedSearch(start, end, a, b, &filter), kNavInProgress);
        int steps = 0;
        // The step limit turns a search that never ends into a failed check below instead of a
        // test that hangs.
        while (NavInProgress(sliced->stepSlicedSearch(1, nullptr)) && ++steps < 10000)
        {
        }
        EXPECT_EQ(sliced->finishSlicedSearch(q, &qc, 128), kNavSuccess);
        EXPECT_EQ(std::vector<PolyRef>(p, p + pc), std::vector<PolyRef>(q, q + qc));
        // Fatal, because p[pc - 1] below would read before the array for an empty path.
        ASSERT_GT(pc, 0);
        EXPECT_EQ(p[0], start);
        EXPECT_EQ(p[pc - 1], end);
        for (int i = 1; i < pc; ++i)
        {
            const auto [x0, z0] = cells[store->decodePoly(p[i - 1])];
            const auto [x1, z1] = cells[store->decodePoly(p[i])];
            // The sum is 1 only for squares sharing an edge: a diagonal move gives 2 and a
            // repeated square gives 0.
            EXPECT_EQ(std::abs(x1 - x0) + std::abs(z1 - z0), 1) << "step " << i;
        }
    }
    // The queries were made from the store, so they are destroyed before it.
    destroyNavMeshQuery(sliced);
    destroyNavMeshQuery(whole);
    destroyNavMesh(store);
}

namespace
{
// A plain A* over the open cells of a grid of unit squares on the floor (y = 0), written from the search's
// rules rather than from the query: neighbours in edge order (west, north, east, south), the entry point on
// the shared edge nearest the parent's entry point with its parameter held to [0.05, 0.95], steps costing
// their 3D length, the heuristic 0.999 times the distance from the goal to the square's nearest boundary
// point, and the binary heap with its strict sift-up. Its cell paths are what the query must give.
class ReferenceGridSearch
{
public:
    // Builds the inverse of the cell list: m_IndexOf maps z * n + x to the position in cells, and
    // blocked squares keep -1. The list itself is held by reference and must outlive this object.
    ReferenceGridSearch(int n, const std::vector<std::pair<int, int>>& cells) : m_N(n), m_Cells(cells)
    {
        m_IndexOf.assign(size_t(n * n), -1);
        for (size_t i = 0; i < cells.size(); ++i)
            m_IndexOf[size_t(cells[i].second * n + cells[i].first)] = int(i);
    }

    // Returns cell indices from start to end. The per-cell arrays and the heap are reset first, so
    // one object can serve many searches. If start equals end, the first pop ends the loop and the
    // path is that one cell; if the goal is never reached, its parent stays -1 and only the goal
    // is returned.
    std::vector<int> Path(int start, int end, const float* startPoint, const float* endPoint)
    {
        const size_t count = m_Cells.size();
        m_Pos.assign(count, {0, 0, 0});
        m_Cost.assign(count, 0);
        m_Total.assign(count, 0);
        m_Parent.assign(count, -1);
        m_State.assign(count, 0);
        m_Heap.clear();
        for (int k = 0; k < 3; ++k)
            m_End[k] = endPoint[k];
        m_Pos[size_t(start)] = {startPoint[0], startPoint[1], startPoint[2]};
        m_Total[size_t(start)] = Heuristic(start);
        m_State[size_t(start)] = kOpenState;
        Push(start);
        while (!m_Heap.empty())
        {
            const int cell = Pop();
            m_State[size_t(cell)] = kClosedState;
            // The search stops when the goal is popped, not when it is first reached, so a cheaper
            // way in found meanwhile can still replace the first one.
            if (cell == end)
                break;
            const auto [x, z] = m_Cells[size_t(cell)];
            // The order has two jobs: edge k must be the side between Corner k and Corner k + 1,
            // and it decides which of two equal totals enters the heap first. Changing it can
            // change the path among ties.
            const int dx[4] = {-1, 0, 1, 0}, dz[4] = {0, 1, 0, -1};
            for (int edge = 0; edge < 4; ++edge)
            {
                const int next = At(x + dx[edge], z + dz[edge]);
                // Blocked and outside squares come back as -1. The square this one was entered
                // from is skipped, so the search does not step straight back.
                if (next < 0 || next == m_Parent[size_t(cell)])
                    continue;
                // The entry point is fixed when a cell is first reached. A later, cheaper parent
                // changes cost and parent but not the point, so the cost below is measured to the
                // old one.
                if (m_State[size_t(next)] == 0)
                    m_Pos[size_t(next)] = EntryPoint(cell, edge);
                float cost = m_Cost[size_t(cell)] + Distance(m_Pos[size_t(cell)].data(), m_Pos[size_t(next)].data());
                float h = 0;
                // For the goal the last leg from the entry point to the end point is a real cost
                // and the heuristic is 0, so its total is the whole length of the path.
                if (next == end)
                    cost += Distance(m_Pos[size_t(next)].data(), m_End);
                else
                    h = Heuristic(next);
                const float total = cost + h;
                // An equal total does not replace the earlier parent, so the first of two ties
                // wins. The test covers closed cells as well: a strictly better total lets them
                // through to be opened again.
                if (m_State[size_t(next)] != 0 && total >= m_Total[size_t(next)])
                    continue;
                m_Parent[size_t(next)] = cell;
                m_Cost[size_t(next)] = cost;
                m_Total[size_t(next)] = total;
                // An open cell is already in the heap and its total has just dropped, so it only
                // moves up from where it stands. A new or closed cell is not in the heap and is
                // pushed. Either way m_Total must be written first, since SiftUp compares by it.
                if (m_State[size_t(next)] == kOpenState)
                {
                    SiftUp(int(std::find(m_Heap.begin(), m_Heap.end(), next) - m_Heap.begin()), next);
                }
                else
                {
                    m_State[size_t(next)] = kOpenState;
                    Push(next);
                }
            }
        }
        std::vector<int> path;
        // Follows parents back from the goal. The start keeps parent -1, which ends the loop,
        // because coming back to it adds cost and can never give a strictly lower total.
        for (int c = end; c >= 0; c = m_Parent[size_t(c)])
            path.insert(path.begin(), c);
        return path;
    }

private:
    // State 0, set at the start of each search, means a cell not reached yet.
    static constexpr int kOpenState = 1, kClosedState = 2;

    // The range check must come before the lookup: in a 64-wide grid (-1, 1) would otherwise give
    // index 63, the last square of row 0.
    int At(int x, int z) const { return x < 0 || z < 0 || x >= m_N || z >= m_N ? -1 : m_IndexOf[size_t(z * m_N + x)]; }
    // Corner k of a cell's square in the tile's winding: (x, z), (x, z + 1), (x + 1, z + 1), (x + 1, z).
    std::array<float, 3> Corner(int cell, int k) const
    {
        const auto [x, z] = m_Cells[size_t(cell)];
        const int cx[4] = {0, 0, 1, 1}, cz[4] = {0, 1, 1, 0};
        // The mask wraps corner 4 to corner 0, so edge 3 can ask for Corner(cell, 4) and close the
        // square.
        return {float(x + cx[k & 3]), 0.0f, float(z + cz[k & 3])};
    }
    static float Distance(const float* a, const float* b)
    {
        const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    std::array<float, 3> EntryPoint(int from, int edge) const
    {
        // Projects the parent's entry point onto the shared edge. From (0.5, 0, 0.98) in square
        // (0, 0) through edge 2, a is (1, 0, 1) and d is (0, 0, -1), so t is 0.02, is raised to
        // 0.05 and gives (1, 0, 0.95). Edges have length 1, so the divisor is never 0.
        const std::array<float, 3> a = Corner(from, edge), b = Corner(from, edge + 1);
        const std::array<float, 3>& p = m_Pos[size_t(from)];
        const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float q[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
        float t = (q[0] * d[0] + q[1] * d[1] + q[2] * d[2]) / (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        t = std::min(std::max(t, 0.05f), 0.95f);
        return {a[0] + d[0] * t, a[1] + d[1] * t, a[2] + d[2] * t};
    }
    // The goal lies outside every square but its own, so the nearest point is on the nearest edge (the
    // first of equals); the floor is flat, so its height is 0.
    float Heuristic(int cell) const
    {
        // For square (0, 0) and a goal at (3.5, 0, 0.5) the nearest boundary point is (1, 0, 0.5)
        // on edge 2. The distance is 2.5 and the result 2.4975.
        float best = 0, closest[3] = {0, 0, 0};
        for (int edge = 0; edge < 4; ++edge)
        {
            const std::array<float, 3> a = Corner(cell, edge), b = Corner(cell, edge + 1);
            const float ex = b[0] - a[0], ez = b[2] - a[2];
            float t = (ex * (m_End[0] - a[0]) + ez * (m_End[2] - a[2])) / (ex * ex + ez * ez);
            t = std::min(std::max(t, 0.0f), 1.0f);
            const float px = a[0] + t * ex - m_End[0], pz = a[2] + t * ez - m_End[2];
            const float d = px * px + pz * pz;
            // Edge 0 sets the first value, so best needs no large starting number. Squared
            // distances are enough to compare, and the strict test keeps the earlier edge on a
            // tie.
            if (edge == 0 || d < best)
            {
                best = d;
                closest[0] = a[0] + ex * t;
                closest[2] = a[2] + ez * t;
            }
        }
        // The factor keeps the estimate a little below the straight distance to the square.
        return 0.999f * Distance(m_End, closest);
    }
    // Slot i is a free place whose content is overwritten. Larger parents move down into it until
    // the cell fits, and the cell is written once at the end. The strict comparison leaves a cell
    // below a parent of equal total, which fixes the order of ties.
    void SiftUp(int i, int cell)
    {
        while (i > 0 && m_Total[size_t(cell)] < m_Total[size_t(m_Heap[size_t((i - 1) / 2)])])
        {
            m_Heap[size_t(i)] = m_Heap[size_t((i - 1) / 2)];
            i = (i - 1) / 2;
        }
        m_Heap[size_t(i)] = cell;
    }
    void Push(int cell)
    {
        m_Heap.push_back(cell);
        SiftUp(int(m_Heap.size()) - 1, cell);
    }
    // The heap must not be empty. The gap left by the top sinks to a leaf along the smaller child,
    // without looking at the last element, which is then sifted up from there. With totals 1, 3,
    // 2, 5 the 2 moves to the top, the gap lands in slot 2 and 5 stays there, giving 2, 3, 5.
    int Pop()
    {
        const int top = m_Heap[0];
        const int last = m_Heap.back();
        m_Heap.pop_back();
        const int size = int(m_Heap.size());
        // The top was the only element; going on would write to slot 0 of an empty heap.
        if (size == 0)
            return top;
        int i = 0;
        for (int c = 1; c < size; c = 2 * i + 1)
        {
            // The right child is taken only if strictly smaller, so the left one wins a tie.
            if (c + 1 < size && m_Total[size_t(m_Heap[size_t(c)])] > m_Total[size_t(m_Heap[size_t(c + 1)])])
                ++c;
            m_Heap[size_t(i)] = m_Heap[size_t(c)];
            i = c;
        }
        SiftUp(i, last);
        return top;
    }

    int m_N;
    const std::vector<std::pair<int, int>>& m_Cells;
    std::vector<int> m_IndexOf;
    std::vector<std::array<float, 3>> m_Pos;
    // m_Cost is the length walked up to a cell's entry point; m_Total adds the heuristic and is
    // the heap's key.
    std::vector<float> m_Cost, m_Total;
    // m_Heap holds cell indices, each open cell once; the other two are indexed by cell.
    std::vector<int> m_Parent, m_State, m_Heap;
    float m_End[3] = {0, 0, 0};
};
} // namespace

// The walled 64 x 64 grid of the navigation benchmark: the query's paths between pairs of points are the
// plain search's, cell for cell, ties between equal totals included.
TEST(GridPathSearch, PathsOnAWalledGridAreThoseOfAPlainSearchByTheSameRules)
{
    constexpr int n = 64;
    auto blocked = [](int x, int z)
    {
        // Walls in columns 15, 31, 47 and 63, open at rows 4, 20, 36 and 52.
        if (x % 16 == 15 && z % 32 != 4 && z % 32 != 20)
            return true;
        // Walls in rows 8, 24, 40 and 56, with gaps at columns such as 3, 13, 19, 24 and 34.
        return z % 16 == 8 && x % 21 != 3 && x % 21 != 13 && x % 21 != 19;
    };
    std::vector<std::pair<int, int>> cells;
    const std::vector<uint8_t> set = GridTileSet(n, blocked, &cells);
    StorePtr store(createNavMesh());
    ASSERT_FALSE(NavFailed(store->initFromTileSet(set.data(), set.size())));
    // 4096 is 64 x 64, a node for each square even without walls, so the comparison is not
    // disturbed by a full pool.
    QueryPtr query(createNavMeshQuery(store.get(), 4096));
    ReferenceGridSearch reference(n, cells);
    dtQueryFilter filter;
    const float extents[3] = {0.25f, 1.0f, 0.25f};
    // A fixed, non-zero seed gives the same pairs on each run. With shifts and exclusive-ors
    // alone, a state of 0 would stay 0 for good.
    uint32_t seed = 2463534242u;
    auto next = [&seed]
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    int longest = 0;
    for (int pair = 0; pair < 48; ++pair)
    {
        const auto a = cells[next() % cells.size()], b = cells[next() % cells.size()];
        // Lies between 0 and 0.396, so no coordinate comes closer than about 0.3 to the side of
        // its square. That is more than the extent of 0.25, and the lookup finds the square that
        // was picked.
        const float jitter = float(next() % 100) / 250.0f;
        const float from[3] = {a.first + 0.3f + jitter, 0.0f, a.second + 0.5f};
        const float to[3] = {b.first + 0.5f, 0.0f, b.second + 0.7f - jitter};
        PolyRef start = 0, end = 0;
        float ps[3], pe[3];
        query->findNearestPoly(from, extents, filter, &start, ps);
        query->findNearestPoly(to, extents, filter, &end, pe);
        ASSERT_TRUE(start && end);
        const int startCell = int(store->decodePoly(start)), endCell = int(store->decodePoly(end));
        ASSERT_EQ(cells[size_t(startCell)], a);
        ASSERT_EQ(cells[size_t(endCell)], b);
        // Both points can fall in the same square; the search is then complete at once.
        ASSERT_EQ(query->startSlicedSearch(start, end, from, to, &filter), start == end ? kNavSuccess : kNavInProgress);
        query->stepSlicedSearch(1 << 20, nullptr);
        PolyRef path[1024];
        int count = 0;
        EXPECT_EQ(query->finishSlicedSearch(path, &count, 1024), kNavSuccess) << "pair " << pair;
        std::vector<int> got;
        for (int i = 0; i < count; ++i)
            got.push_back(int(store->decodePoly(path[i])));
        // The reference gets the same unsnapped points as the query, since the entry points and
        // thus the ties depend on them.
        EXPECT_EQ(got, reference.Path(startCell, endCell, from, to)) << "pair " << pair;
        longest = std::max(longest, count);
    }
    // The pairs cross the walls: some paths are long.
    EXPECT_GT(longest, 60);
}
