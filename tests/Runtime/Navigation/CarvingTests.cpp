// Carving a box out of a tile: the carved tile mesh, the tile written from it, and queries on the result.
#include "Runtime/Navigation/CarvedTileData.h"
#include "Runtime/Navigation/CarvedTileMesh.h"
#include "tests/Runtime/Navigation/NavQueryFixture.h"

using namespace navtest;

namespace
{
// An axis-aligned box |x| <= hx, |z| <= hz, |y| <= hy around a tile-centred point, as six planes.
CarveHull BoxHull(float cx, float cz, float hx, float hz, float hy = 1.0f)
{
    CarveHull hull;
    hull.planes[0] = {Vector3f(-1, 0, 0), cx - hx};
    hull.planes[1] = {Vector3f(1, 0, 0), -(cx + hx)};
    hull.planes[2] = {Vector3f(0, 0, -1), cz - hz};
    hull.planes[3] = {Vector3f(0, 0, 1), -(cz + hz)};
    hull.planes[4] = {Vector3f(0, -1, 0), -hy};
    hull.planes[5] = {Vector3f(0, 1, 0), -hy};
    hull.count = 6;
    return hull;
}

TileLayout SquareTile(bool tree)
{
    TileLayout layout;
    CellBounds(PathWorldParams(), 0, 0, -1, 1, layout);
    AddQuad(layout, 0, 0, 10, 10);
    layout.bvTree = tree;
    return layout;
}

float Quantisation(const dtMeshTile* tile) { return (tile->header->bmax[0] - tile->header->bmin[0]) / 16384.0f; }

struct XZ
{
    float x, z;
};

void ExpectPolygon(const CarvedTileMesh& mesh, int index, const std::vector<XZ>& corners,
                   const std::vector<int>& neighbours)
{
    SCOPED_TRACE(index);
    const CarvedPolygon& polygon = mesh.GetPolygons()[index];
    ASSERT_EQ(polygon.vertCount, corners.size());
    for (size_t i = 0; i < corners.size(); ++i)
    {
        const Vector3f& v = mesh.GetVertices()[polygon.verts[i]];
        EXPECT_NEAR(v.x, corners[i].x, 1e-4f);
        EXPECT_NEAR(v.z, corners[i].z, 1e-4f);
        EXPECT_EQ(polygon.neis[i], neighbours[i]);
    }
    EXPECT_EQ(polygon.cut, 1);
}
} // namespace

TEST(CarvedTileMesh, CutsABoxOutOfASquareIntoFourTrapezoids)
{
    StorePtr store = StoreOf(PathWorldParams(), {SquareTile(false)});
    const dtMeshTile* tile = store->slotAt(0);
    CarvedTileMesh mesh(Quantisation(tile));
    EXPECT_FLOAT_EQ(mesh.GetCell(), 1.0f / 1638.0f);
    ASSERT_TRUE(mesh.LoadTile(tile, Vector3f(5, 0, 5)));
    const CarveHull hull = BoxHull(0, 0, 1, 1);
    ASSERT_TRUE(mesh.ClipByHulls(&hull, 1));
    mesh.Finalize();
    ASSERT_EQ(mesh.GetPolygons().size(), 4u);
    EXPECT_EQ(mesh.GetVertices().size(), 8u);
    // Top, right, bottom and left of the box, each welded to its two neighbours along the cuts.
    ExpectPolygon(mesh, 0, {{1, 1}, {-1, 1}, {-5, 5}, {5, 5}}, {0, 4, 0, 2});
    ExpectPolygon(mesh, 1, {{1, -1}, {1, 1}, {5, 5}, {5, -5}}, {0, 1, 0, 3});
    ExpectPolygon(mesh, 2, {{-5, -5}, {-1, -1}, {1, -1}, {5, -5}}, {4, 0, 2, 0});
    ExpectPolygon(mesh, 3, {{-1, 1}, {-1, -1}, {-5, -5}, {-5, 5}}, {0, 3, 0, 1});
    for (int32_t source : mesh.GetSources())
        EXPECT_EQ(source, 0);
}

TEST(CarvedTileMesh, HullsThatMissOrSwallowPolygons)
{
    StorePtr store = StoreOf(PathWorldParams(), {SquareTile(false)});
    const dtMeshTile* tile = store->slotAt(0);
    {
        // Wholly outside the x <= 7 plane's counterpart: the box x 6..8 lies beyond the square's x 5.
        CarvedTileMesh mesh(Quantisation(tile));
        ASSERT_TRUE(mesh.LoadTile(tile, Vector3f(5, 0, 5)));
        const CarveHull away = BoxHull(7, 0, 1, 1);
        EXPECT_FALSE(mesh.ClipByHulls(&away, 1));
        EXPECT_EQ(mesh.GetPolygons().size(), 1u);
        EXPECT_EQ(mesh.GetPolygons()[0].cut, 0);
    }
    {
        CarvedTileMesh mesh(Quantisation(tile));
        ASSERT_TRUE(mesh.LoadTile(tile, Vector3f(5, 0, 5)));
        const CarveHull all = BoxHull(0, 0, 6, 6);
        EXPECT_TRUE(mesh.ClipByHulls(&all, 1));
        EXPECT_TRUE(mesh.GetPolygons().empty());
    }
    EXPECT_FALSE(CarvedTileMesh(0.001f).LoadTile(nullptr, Vector3f()));
}

TEST(CarvedTileMesh, FragmentsOfDifferentSourcesBecomeNeighbours)
{
    TileLayout layout;
    CellBounds(PathWorldParams(), 0, 0, -1, 1, layout);
    AddQuad(layout, 0, 0, 5, 10);
    layout.verts.push_back({10, 0, 10});
    layout.verts.push_back({10, 0, 0});
    LayoutPolygon right;
    right.verts = {3, 2, 4, 5};
    layout.polys.push_back(right);
    StorePtr store = StoreOf(PathWorldParams(), {layout});
    const dtMeshTile* tile = store->slotAt(0);
    CarvedTileMesh mesh(Quantisation(tile));
    ASSERT_TRUE(mesh.LoadTile(tile, Vector3f(5, 0, 5)));
    const CarveHull hull = BoxHull(0, 0, 1, 1);
    ASSERT_TRUE(mesh.ClipByHulls(&hull, 1));
    mesh.Finalize();
    int crossLinks = 0;
    const auto& polys = mesh.GetPolygons();
    for (size_t p = 0; p < polys.size(); ++p)
        for (int e = 0; e < polys[p].vertCount; ++e)
            if (polys[p].neis[e] && mesh.GetSources()[polys[p].neis[e] - 1] != mesh.GetSources()[p])
                ++crossLinks;
    // Above and below the box the two halves meet along x = 5: two links, each seen from both sides.
    EXPECT_EQ(crossLinks, 4);
}

TEST(CarvedTileData, WritesTheCarvedTileAndQueriesGoAroundTheBox)
{
    TileLayout layout = SquareTile(true);
    LayoutOffMeshLink link;
    link.start = {1, 0, 1};
    link.end = {9, 0, 9};
    layout.offMeshLinks.push_back(link);
    StorePtr store = StoreOf(PathWorldParams(), {layout});
    const dtMeshTile* tile = store->slotAt(0);
    ASSERT_NE(tile->bvTree, nullptr);
    const Vector3f centre(5, 0, 5);
    CarvedTileMesh mesh(Quantisation(tile));
    ASSERT_TRUE(mesh.LoadTile(tile, centre));
    const CarveHull hull = BoxHull(0, 0, 1, 1);
    ASSERT_TRUE(mesh.ClipByHulls(&hull, 1));
    mesh.Finalize();
    int size = 0;
    uint8_t* data = BuildTileData(mesh, tile, centre, &size);
    ASSERT_NE(data, nullptr);
    const auto* header = reinterpret_cast<const dtTileHeader*>(data);
    EXPECT_EQ(header->polyCount, 5);
    EXPECT_EQ(header->vertCount, 10);
    EXPECT_EQ(header->linkCapacity, 16 + 4);
    EXPECT_EQ(header->detailMeshCount, 4);
    EXPECT_EQ(header->detailVertCount, 0);
    EXPECT_EQ(header->detailTriCount, 8);
    EXPECT_EQ(header->bvNodeCount, 0);
    EXPECT_EQ(header->offMeshBase, 4);
    EXPECT_EQ(size, int(TileDataSize(10, 5, 20, 4, 0, 8, 0, 1)));
    const auto* polys = reinterpret_cast<const dtPolygon*>(data + 104 + 12 * 10);
    // Border edges are portals again, by side; edges along the box are walls.
    EXPECT_EQ(polys[0].neis[2], 0x8002);
    EXPECT_EQ(polys[1].neis[2], 0x8000);
    EXPECT_EQ(polys[2].neis[3], 0x8006);
    EXPECT_EQ(polys[3].neis[2], 0x8004);
    EXPECT_EQ(polys[0].neis[0], 0);
    const auto* tris = reinterpret_cast<const uint16_t*>(data + 104 + 12 * 10 + 36 * 5 + 12 * 20 + 12 * 4);
    EXPECT_EQ(std::vector<uint16_t>(tris, tris + 8), (std::vector<uint16_t>{0, 1, 2, 5, 0, 2, 3, 20}));

    // Swap it in under the same reference.
    const TileRef reference = store->referenceOfTile(tile);
    ASSERT_EQ(store->uninstallTile(reference, nullptr, nullptr), kNavSuccess);
    ASSERT_EQ(store->installTile(data, size, kTileFlagOwnsData, reference, nullptr), kNavSuccess);
    tile = store->slotAt(0);
    EXPECT_EQ(tile->bvTree, nullptr);
    QueryPtr query(createNavMeshQuery(store.get(), 64));
    dtQueryFilter filter;
    const PolyRef top = 64, right = 65, bottom = 66;
    // The box centre is no longer walkable: the nearest point is on the box edge (top first of ties).
    PolyRef ref = 0;
    float point[3];
    const float inBox[3] = {5, 0, 5}, extents[3] = {2, 1, 2};
    EXPECT_EQ(query->findNearestPoly(inBox, extents, filter, &ref, point), kNavSuccess);
    EXPECT_EQ(ref, top);
    EXPECT_POINT(point, 5, 0, 6);
    // A ray through the box stops at its near face.
    const float s[3] = {5, 0, 2}, e[3] = {5, 0, 8};
    float t, hit[3], normal[3];
    PolyRef path[8];
    int count = 0;
    EXPECT_EQ(query->castRay(bottom, s, e, filter, &t, hit, normal, path, &count, 8), kNavSuccess);
    EXPECT_NEAR(t, 1.0f / 3.0f, 1e-4f);
    EXPECT_POINT(normal, 0, 0, -1);
    // The straight path round the right side turns at the box's two right corners.
    const PolyRef corridor[] = {bottom, right, top};
    float corners[8 * 3];
    uint8_t flags[8];
    PolyRef refs[8];
    EXPECT_EQ(query->buildStraightPath(s, e, corridor, 3, corners, flags, refs, &count, 8), kNavSuccess);
    ASSERT_EQ(count, 4);
    EXPECT_POINT(&corners[3], 6, 0, 4);
    EXPECT_POINT(&corners[6], 6, 0, 6);
    EXPECT_EQ(std::vector<uint8_t>(flags, flags + 4), (std::vector<uint8_t>{1, 0, 0, 2}));
    EXPECT_EQ(std::vector<PolyRef>(refs, refs + 4), (std::vector<PolyRef>{bottom, right, top, 0}));
    // The off-mesh link came along: polygon 4, landed on the bottom-left and top-right trapezoids.
    const dtTileOffMeshLink* record;
    ASSERT_TRUE(store->tileOffMeshLinkOf(68, &record, nullptr));
    EXPECT_EQ(record->poly, 4);
    float a[3], b[3];
    ASSERT_EQ(store->offMeshEndPoints(66, 68, a, b), kNavSuccess);
    EXPECT_POINT(a, 1, 0, 1);
    EXPECT_POINT(b, 9, 0, 9);
}

// Damaged tile data can hold finite vertices far outside any tile: snapping them to the carving grid keeps
// their side of the origin and lands on a grid point, never on a wrapped cell index.
TEST(CarvedTileMesh, FarVerticesSnapToTheGridOnTheirOwnSide)
{
    const float cell = 1.0f / 64.0f;
    CarvedTileMesh mesh(cell);
    struct Case
    {
        float coordinate;
        float expected;
    };
    // The largest cell index an int holds as a float is 2147483520 (2^31 - 128).
    const Case cases[] = {
        {3.6e11f, 2147483520.0f * cell},
        {-3.6e11f, -2147483520.0f * cell},
        {1.0e30f, 2147483520.0f * cell},
        {2.5f + 1.0f / 256.0f, 2.5f},
        {-2.5f - 3.0f / 256.0f, -2.5f - 1.0f / 64.0f},
    };
    for (const Case& c : cases)
    {
        const Vector3f snapped = mesh.Snap(Vector3f(c.coordinate, -c.coordinate, c.coordinate));
        EXPECT_FLOAT_EQ(snapped.x, c.expected) << c.coordinate;
        EXPECT_FLOAT_EQ(snapped.y, -c.expected) << c.coordinate;
        EXPECT_FLOAT_EQ(snapped.z, c.expected) << c.coordinate;
    }
}
