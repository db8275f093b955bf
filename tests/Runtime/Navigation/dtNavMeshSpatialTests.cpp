// Box queries, batches, nearest polygons and runtime off-mesh links of the tile store.
#include <set>

#include "tests/Runtime/Navigation/NavQueryFixture.h"

using namespace navtest;

namespace
{
// Keeps the batch sizes apart from the references, so a test can check both how a result was split
// and what it holds. References stay in hand-over order and duplicates are not removed; tests that
// do not care about order copy them into a set.
class Recorder : public dtQueryCallback
{
public:
    void handleBatch(const dtMeshTile*, const PolyRef* references, const dtPolygon* const*, int count) override
    {
        batches.push_back(count);
        for (int i = 0; i < count; ++i)
            found.push_back(references[i]);
    }
    std::vector<int> batches;
    std::vector<PolyRef> found;
};

// Lays count unit quads side by side along x: quad i covers x i..i+1 and z 0..1, so neighbours
// share a whole edge. The cell is 40 wide, so a strip of up to 40 quads stays inside it. The tree
// flag only decides whether the tile carries a bounding volume tree; the polygons are the same.
TileLayout StripOfQuads(int count, bool tree)
{
    // The tile size has to match StripParams, so that the layout's bounds and the store's grid
    // agree.
    dtMeshParams params{};
    params.tileWidth = 40;
    params.tileDepth = 40;
    TileLayout layout;
    CellBounds(params, 0, 0, -1, 1, layout);
    for (int i = 0; i < count; ++i)
        AddQuad(layout, float(i), 0, float(i) + 1, 1);
    layout.bvTree = tree;
    return layout;
}

// One tile (1 tile bit) of up to 64 polygons (6 bits): polygon i is 128 | i.
constexpr PolyRef kStrip = 128;

// These limits fix the value of kStrip. One tile bit and six polygon bits put the salt at bit 7,
// and a first tile has salt 1, hence 1 << 7 = 128. Raising either limit past its bit count moves
// every expected reference in these tests.
dtMeshParams StripParams()
{
    dtMeshParams params{};
    params.tileWidth = 40;
    params.tileDepth = 40;
    params.maxTiles = 1;
    params.maxPolys = 64;
    return params;
}
} // namespace

TEST(dtNavMeshSpatial, HandsPolygonsOverInBatchesOf32)
{
    // 33 is one more than a full batch, so the remainder must arrive as a second batch of 1, with
    // the tree as well as without it.
    for (bool tree : {false, true})
    {
        StorePtr store = StoreOf(StripParams(), {StripOfQuads(33, tree)});
        Recorder recorder;
        const float centre[3] = {16.5f, 0, 0.5f}, extents[3] = {20, 1, 1};
        EXPECT_EQ(store->collectPolygons(centre, extents, recorder), kNavSuccess);
        EXPECT_EQ(recorder.batches, (std::vector<int>{32, 1})) << tree;
        // The batches add up to 33 and 33 distinct references remain, so no polygon was handed
        // over twice.
        EXPECT_EQ(std::set<PolyRef>(recorder.found.begin(), recorder.found.end()).size(), 33u);
    }
}

TEST(dtNavMeshSpatial, TreeAndPlainWalkFindTheSamePolygons)
{
    StorePtr plain = StoreOf(StripParams(), {StripOfQuads(20, false)});
    StorePtr tree = StoreOf(StripParams(), {StripOfQuads(20, true)});
    ASSERT_NE(tree->slotAt(0)->bvTree, nullptr);
    // A binary tree with one leaf for each of 20 polygons has 19 inner nodes: 2 * 20 - 1 = 39.
    EXPECT_EQ(tree->slotAt(0)->header->bvNodeCount, 39);
    const float centre[3] = {7.3f, 0, 0.5f}, extents[3] = {1.5f, 1, 1};
    Recorder a, b;
    plain->collectPolygons(centre, extents, a);
    tree->collectPolygons(centre, extents, b);
    // x 5.8..8.8 touches quads 5, 6, 7 and 8.
    const std::set<PolyRef> expected = {kStrip + 5, kStrip + 6, kStrip + 7, kStrip + 8};
    // Compared as sets, because the tree may hand polygons over in another order than the plain
    // walk.
    EXPECT_EQ(std::set<PolyRef>(a.found.begin(), a.found.end()), expected);
    EXPECT_EQ(std::set<PolyRef>(b.found.begin(), b.found.end()), expected);
}

TEST(dtNavMeshSpatial, TouchingBoxCountsAndFarBoxVisitsNothing)
{
    StorePtr store = StoreOf(StripParams(), {StripOfQuads(3, false)});
    Recorder touching;
    const float centre[3] = {4, 0, 0.5f}, extents[3] = {1, 1, 1}; // x 3..5 touches quad 2 (x 2..3)
    store->collectPolygons(centre, extents, touching);
    EXPECT_EQ(touching.found, (std::vector<PolyRef>{kStrip + 2}));
    Recorder far;
    // 500 / 40 puts this box in cell 12 of both axes, where no tile is installed. The query still
    // succeeds, and the callback is not called at all, not even with a count of 0.
    const float away[3] = {500, 0, 500};
    EXPECT_EQ(store->collectPolygons(away, extents, far), kNavSuccess);
    EXPECT_TRUE(far.batches.empty());
}

TEST(dtNavMeshSpatial, NearestPolygonInTileTakesTheFirstOfEqualDistances)
{
    StorePtr store = StoreOf(StripParams(), {StripOfQuads(3, false)});
    const float between[3] = {1, 0.5f, 2}, extents[3] = {2, 1, 2};
    float nearest[3];
    // (1, 0.5, 2) is 1 away (in x-z) from quads 0 and 1 alike; quad 0 comes first.
    EXPECT_EQ(store->findNearestPolyInTile(store->slotAt(0), between, extents, nearest), kStrip);
    EXPECT_POINT(nearest, 1, 0, 1);
    int x, y;
    // Cells are found by rounding down, not towards zero: -0.5 / 40 lies in cell -1, and 85 / 40 =
    // 2.125 in cell 2.
    const float p[3] = {-0.5f, 0, 85};
    store->tileCellOf(p, x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, 2);
}

TEST_F(PathWorld, RuntimeOffMeshLinkJoinsPolygonsAcrossTiles)
{
    const uint32_t counter = m_Store->changeCounter();
    // The end floats 0.2 above the mesh, within the climb, so the link is accepted and its stored
    // end is snapped down to height 0.
    const float start[3] = {18, 0, 5}, end[3] = {23, 0.2f, 8};
    const PolyRef link = m_Store->addRuntimeOffMeshLink(start, end, 99, false, 3);
    // Tile 1 has 6 polygons: the first record is polygon 6.
    EXPECT_EQ(link, 80u + 6u);
    EXPECT_EQ(m_Store->changeCounter(), counter + 1);
    const dtRuntimeOffMeshLink* record = m_Store->runtimeLinkOf(link);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->side, 0);
    EXPECT_POINT(record->snappedEnd, 23, 0, 8);
    EXPECT_EQ(record->area, 3u);
    uint32_t user = 0;
    EXPECT_EQ(m_Store->getOffMeshUserValue(link, &user), kNavSuccess);
    EXPECT_EQ(user, 99u);
    // One way: the start polygon links to it, the end polygon does not link back.
    EXPECT_TRUE(m_Store->isRuntimeLinkConnected(kP2a, link));
    EXPECT_FALSE(m_Store->isRuntimeLinkConnected(kI2, link));
    EXPECT_TRUE(m_Query->passesFilter(link, m_Filter));
    float a[3], b[3];
    EXPECT_EQ(m_Store->offMeshEndPoints(kP2a, link, a, b), kNavSuccess);
    EXPECT_POINT(a, 18, 0, 5);
    EXPECT_POINT(b, 23, 0, 8);
    // The first argument is the polygon the link is entered from. I1 has no connection to this
    // link, so there is no direction to report.
    EXPECT_EQ(m_Store->offMeshEndPoints(kI1, link, a, b), kNavFailure);

    // A negative cost means no override. It is stored as -1 whatever its size, and polygonCost
    // goes back to the filter's area cost.
    EXPECT_EQ(m_Store->setOffMeshCostOverride(link, -0.5f), kNavSuccess);
    EXPECT_EQ(record->costOverride, -1.0f);
    EXPECT_EQ(m_Query->polygonCost(m_Filter, link), 1.0f);

    m_Store->removeRuntimeOffMeshLink(link);
    EXPECT_FALSE(m_Query->passesFilter(link, m_Filter));
    EXPECT_FALSE(m_Store->isRuntimeLinkConnected(kP2a, link));
    // Adding the link accounted for one step; the cost change and the removal make up the other
    // two.
    EXPECT_EQ(m_Store->changeCounter(), counter + 3);
}

TEST_F(PathWorld, RuntimeOffMeshLinkRefusals)
{
    // The end's nearest point (23, 0, 6.5) lies 1 away horizontally, beyond the 0.5 agent radius.
    const float start[3] = {18, 0, 5}, farEnd[3] = {23, 0, 5.5f};
    EXPECT_EQ(m_Store->addRuntimeOffMeshLink(start, farEnd, 0, true, 0), 0u);
    // Too high above the mesh for the climb of 0.5.
    const float high[3] = {23, 0.8f, 8};
    EXPECT_EQ(m_Store->addRuntimeOffMeshLink(start, high, 0, true, 0), 0u);
    // No tile beyond the end.
    const float nowhere[3] = {35, 0, 5};
    EXPECT_EQ(m_Store->addRuntimeOffMeshLink(start, nowhere, 0, true, 0), 0u);
    const float ok[3] = {23, 0, 8};
    // The refused calls above left no record behind: this link still becomes polygon 6 of tile 1,
    // reference 86. It is two-way, so the end polygon I2 links back to it.
    EXPECT_NE(m_Store->addRuntimeOffMeshLink(start, ok, 0, true, 0), 0u);
    EXPECT_TRUE(m_Store->isRuntimeLinkConnected(kI2, 86));
}

TEST_F(PathWorld, BakedOffMeshLinkActivationAndValues)
{
    // Index and reference convert both ways for a baked link; an ordinary polygon gives index -1.
    EXPECT_EQ(m_Store->tileOffMeshIndexOf(kLinkPoly), 0);
    EXPECT_EQ(m_Store->tileOffMeshRefOf(1, 0), kLinkPoly);
    EXPECT_EQ(m_Store->tileOffMeshIndexOf(kP2a), -1);
    uint32_t user = 0;
    EXPECT_EQ(m_Store->getOffMeshUserValue(kLinkPoly, &user), kNavSuccess);
    EXPECT_EQ(user, 77u);
    EXPECT_EQ(m_Store->setOffMeshUserValue(kLinkPoly, 5), kNavSuccess);
    EXPECT_EQ(m_Store->setOffMeshUserValue(kP2a, 5), kNavFailure);
    // Read after the user value was set, so the difference below covers just the two activation
    // switches.
    const uint32_t counter = m_Store->changeCounter();
    EXPECT_EQ(m_Store->setOffMeshActive(kLinkPoly, false), kNavSuccess);
    EXPECT_FALSE(m_Query->passesFilter(kLinkPoly, m_Filter));
    EXPECT_EQ(m_Store->setOffMeshActive(kLinkPoly, true), kNavSuccess);
    EXPECT_TRUE(m_Query->passesFilter(kLinkPoly, m_Filter));
    EXPECT_EQ(m_Store->changeCounter(), counter + 2);
    // Start seen from P2a, then reversed when entered from I1.
    float a[3], b[3];
    EXPECT_EQ(m_Store->offMeshEndPoints(kP2a, kLinkPoly, a, b), kNavSuccess);
    EXPECT_POINT(a, 19, 0, 1);
    EXPECT_POINT(b, 23, 0, 1);
    EXPECT_EQ(m_Store->offMeshEndPoints(kI1, kLinkPoly, a, b), kNavSuccess);
    EXPECT_POINT(a, 23, 0, 1);
    EXPECT_POINT(b, 19, 0, 1);
}

// A two-way link lives in its start tile, yet the landing polygon in tile 2 also points to it.
// Removing tile 1 must clear that entry too, or tile 2 would keep a link to a record that is gone.
TEST_F(PathWorld, RemovingTheStartTileDropsRuntimeLinksTowardsIt)
{
    const float start[3] = {18, 0, 5}, end[3] = {23, 0, 8};
    const PolyRef link = m_Store->addRuntimeOffMeshLink(start, end, 0, true, 0);
    ASSERT_TRUE(m_Store->isRuntimeLinkConnected(kI2, link));
    ASSERT_EQ(m_Store->uninstallTile(80, nullptr, nullptr), kNavSuccess);
    const dtMeshTile* tile2 = m_Store->tileInCell(2, 0, 0);
    EXPECT_EQ(m_Store->firstRuntimeLinkOf(tile2, kI2), nullptr);
    EXPECT_EQ(m_Store->runtimeLinkOf(link), nullptr);
}
