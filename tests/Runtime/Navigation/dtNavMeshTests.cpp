// Tile store: loading tile sets, references, links across borders and off-mesh links, refusal of
// damaged tiles, and removal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "Runtime/Navigation/NavAlloc.h"
#include "Runtime/Navigation/dtNavMesh.h"
#include "Runtime/Navigation/dtNavMeshQuery.h"
#include "tests/support/NavTestWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

using namespace navtest;

namespace
{
// Destroys the store even when a failed ASSERT leaves the test early.
struct StoreDeleter
{
    void operator()(dtNavMesh* store) const { destroyNavMesh(store); }
};
using StorePtr = std::unique_ptr<dtNavMesh, StoreDeleter>;

// Uses EXPECT because the ASSERT macros return without a value and do not compile in a function
// that returns one. After a failed load the caller still gets a store. The byte buffer ends with
// this function, so callers work on a store that outlives the set it was loaded from.
StorePtr LoadPathWorld()
{
    StorePtr store(createNavMesh());
    const std::vector<uint8_t> set = PathWorldTileSet();
    EXPECT_EQ(store->initFromTileSet(set.data(), set.size()), kNavSuccess);
    return store;
}

// A link without its next index, which only tells where the link sits in the tile's pool. In the
// expected lists below, side 0xFF marks a link that does not cross a border, and bmin..bmax is the
// shared part of a border edge, scaled to 0..255.
struct LinkView
{
    PolyRef ref;
    int edge;
    int side;
    int bmin;
    int bmax;
    bool operator==(const LinkView&) const = default;
};

// Returns the links in list order, and the tests compare that order too, so a change in how the
// store inserts links shows up here. A dead reference gives an empty list just like a polygon
// without links, so an empty result proves something only for a reference known to be live.
std::vector<LinkView> LinksOf(const dtNavMesh& store, PolyRef reference)
{
    const dtMeshTile* tile;
    const dtPolygon* polygon;
    std::vector<LinkView> links;
    if (NavFailed(store.resolveReference(reference, &tile, &polygon)))
        return links;
    // Links are chained by index into the tile's own array; kNullLink ends the chain.
    for (uint32_t i = polygon->firstLink; i != kNullLink; i = tile->links[i].next)
        links.push_back(
            {tile->links[i].ref, tile->links[i].edge, tile->links[i].side, tile->links[i].bmin, tile->links[i].bmax});
    return links;
}

dtMeshParams SmallParams()
{
    dtMeshParams params = PathWorldParams();
    return params;
}

// An owned copy of tile bytes, as the store expects them.
uint8_t* CopyBlock(const std::vector<uint8_t>& bytes)
{
    // The tests pass this block with kTileFlagOwnsData, after which the store frees it. It must
    // therefore come from navAlloc; the memory of a vector may only be passed without that flag.
    auto* block = static_cast<uint8_t*>(navAlloc(bytes.size()));
    std::memcpy(block, bytes.data(), bytes.size());
    return block;
}
} // namespace

TEST(dtNavMesh, LoadsTheTileSetWithReferenceBitsFromItsParameters)
{
    StorePtr store = LoadPathWorld();
    EXPECT_EQ(store->liveTileCount(), 3);
    // Two tile bits and four polygon bits leave 32 - 6 = 26 bits for the salt. Slot 1 with salt 1
    // is then 1 << 6 | 1 << 4 = 80, which is also the reference of polygon 0 in that tile.
    EXPECT_EQ(store->tileBits(), 2u);
    EXPECT_EQ(store->polyBits(), 4u);
    EXPECT_EQ(store->saltBits(), 26u);
    EXPECT_EQ(store->referenceOfTile(store->tileInCell(1, 0, 0)), 80u);
    EXPECT_TRUE(store->isLiveReference(kLinkPoly));
    EXPECT_FALSE(store->isLiveReference(86));          // past the tile's polygons
    EXPECT_FALSE(store->isLiveReference(kP0a & ~64u)); // salt 0
    EXPECT_FALSE(store->isLiveReference(0));
}

TEST(dtNavMesh, BuildsLinksInsideTilesAcrossBordersAndAlongOffMeshLinks)
{
    StorePtr store = LoadPathWorld();
    // Border links carry the side and the shared span; inner links follow in ascending edge order.
    EXPECT_EQ(LinksOf(*store, kT0), (std::vector<LinkView>{{kP0a, 2, 0, 0, 255}}));
    // Each border link has a counterpart with the opposite side: tile 1 lies on side 0 of tile 0,
    // and tile 0 on side 4 of tile 1.
    EXPECT_EQ(LinksOf(*store, kP0a), (std::vector<LinkView>{{kT0, 0, 4, 0, 255}, {kP0b, 1, 0xFF, 0, 0}}));
    EXPECT_EQ(LinksOf(*store, kP1), (std::vector<LinkView>{{kP0b, 0, 0xFF, 0, 0}, {kP2b, 2, 0xFF, 0, 0}}));
    // The off-mesh polygon: start landed in P2a (edge 0), end landed in I1 (edge 1, towards side 0).
    EXPECT_EQ(LinksOf(*store, kLinkPoly), (std::vector<LinkView>{{kI1, 1, 0, 0, 0}, {kP2a, 0, 0xFF, 0, 0}}));
    // Both landing polygons link back (two-way), edge 0xFF.
    EXPECT_EQ(LinksOf(*store, kP2a), (std::vector<LinkView>{{kLinkPoly, 0xFF, 0xFF, 0, 0}, {kP2b, 1, 0xFF, 0, 0}}));
    EXPECT_EQ(LinksOf(*store, kI1), (std::vector<LinkView>{{kLinkPoly, 0xFF, 4, 0, 0}}));
    // I2 does not reach the border and has no links.
    EXPECT_TRUE(LinksOf(*store, kI2).empty());
}

// Spans are scaled by 255 and cut to whole numbers: the split at t = 0.25 gives 63.75, stored as
// 63. Both links of the wide edge use the same 63, so no gap opens between them.
TEST(dtNavMesh, PartialBorderSpansAreQuantised)
{
    // Tile 0 with one edge x = 10, z 0..10 against tile 1's P0a (0..7.5) and P0b (7.5..10).
    const dtMeshParams params = PathWorldParams();
    TileLayout wide;
    CellBounds(params, 0, 0, -1, 1, wide);
    AddQuad(wide, 0, 0, 10, 10);
    StorePtr store(createNavMesh());
    ASSERT_EQ(store->initFromParams(params, 4), kNavSuccess);
    TileRef r0 = 0, r1 = 0;
    // The block comes from one build and the size from another, which relies on the same layout
    // giving the same number of bytes.
    ASSERT_EQ(store->installTile(CopyBlock(BuildTileBytes(wide)), int(BuildTileBytes(wide).size()), kTileFlagOwnsData,
                                 0, &r0),
              kNavSuccess);
    // Tile 0 is already in place, so the border links in both directions are made while this tile
    // is being installed.
    const std::vector<uint8_t> t1 = BuildTileBytes(PathWorldTile1());
    ASSERT_EQ(store->installTile(CopyBlock(t1), int(t1.size()), kTileFlagOwnsData, 0, &r1), kNavSuccess);
    EXPECT_EQ(r0, 64u);
    EXPECT_EQ(r1, 80u);
    // The wide edge runs from (10, 10) to (10, 0): P0b covers t 0..0.25, P0a t 0.25..1.
    // Pushed to the front in partner order (P0a found first): P0b's link leads.
    EXPECT_EQ(LinksOf(*store, 64), (std::vector<LinkView>{{kP0b, 2, 0, 0, 63}, {kP0a, 2, 0, 63, 255}}));
    // Seen from P0b the wide edge covers its border edge completely, so the span is 0..255 here,
    // though the link in the other direction holds only 0..63.
    EXPECT_EQ(LinksOf(*store, kP0b),
              (std::vector<LinkView>{{64, 0, 4, 0, 255}, {kP1, 2, 0xFF, 0, 0}, {kP0a, 3, 0xFF, 0, 0}}));
}

TEST(dtNavMesh, RefusesASecondTileInTheSameCellAndLayer)
{
    StorePtr store = LoadPathWorld();
    const std::vector<uint8_t> bytes = BuildTileBytes(PathWorldTile0());
    std::vector<uint8_t> copy = bytes;
    // A value that is no tile's reference, to show that a refused install does not write its
    // output.
    TileRef out = 12345;
    // Flags 0 leave the buffer with the test, so the vector's own memory can be passed.
    EXPECT_EQ(store->installTile(copy.data(), int(copy.size()), 0, 0, &out), kNavFailure);
    EXPECT_EQ(out, 12345u);
    EXPECT_EQ(store->liveTileCount(), 3);
    // P0a still has exactly its border link and its inner link: the refused tile added no second
    // link across the border.
    EXPECT_EQ(LinksOf(*store, kP0a).size(), 2u);
}

// Walks one slot through removal, return under the old reference and return under a new one.
// Passing the old reference to installTile brings back slot and salt together, so references held
// elsewhere resolve again; passing 0 leaves the salt to the store.
TEST(dtNavMesh, RemovedReferencesGoStaleAndResolveAgainWhenTheTileReturnsUnderThem)
{
    StorePtr store = LoadPathWorld();
    uint8_t* data = nullptr;
    int size = -1;
    ASSERT_EQ(store->uninstallTile(80, &data, &size), kNavSuccess);
    EXPECT_EQ(data, nullptr); // owned: freed
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(store->isLiveReference(kP0a));
    EXPECT_EQ(store->liveTileCount(), 2);
    // Tile 0 lost its border link.
    EXPECT_TRUE(LinksOf(*store, kT0).empty());
    // The reference went stale with the first removal, so removing it again is an invalid
    // parameter and changes nothing.
    EXPECT_EQ(store->uninstallTile(80, nullptr, nullptr), kNavFailure | kNavInvalidParam);

    const std::vector<uint8_t> t1 = BuildTileBytes(PathWorldTile1());
    TileRef again = 0;
    // Installing under 80 restores salt 1, and the border link of tile 0 is rebuilt with the same
    // target as before.
    ASSERT_EQ(store->installTile(CopyBlock(t1), int(t1.size()), kTileFlagOwnsData, 80, &again), kNavSuccess);
    EXPECT_EQ(again, 80u);
    EXPECT_TRUE(store->isLiveReference(kP0a));
    EXPECT_EQ(LinksOf(*store, kT0), (std::vector<LinkView>{{kP0a, 2, 0, 0, 255}}));

    // Without a reference to reuse the slot comes back with the next salt: 2 << 6 | 1 << 4.
    ASSERT_EQ(store->uninstallTile(80, nullptr, nullptr), kNavSuccess);
    ASSERT_EQ(store->installTile(CopyBlock(t1), int(t1.size()), kTileFlagOwnsData, 0, &again), kNavSuccess);
    EXPECT_EQ(again, 144u);
    EXPECT_FALSE(store->isLiveReference(kP0a));
    EXPECT_TRUE(store->isLiveReference(144));
}

// Without kTileFlagOwnsData, removal returns the very pointer and size that were installed, where
// an owned tile gives a null pointer and 0. The caller has to keep the buffer alive while the tile
// is installed.
TEST(dtNavMesh, HandsBackDataItDoesNotOwn)
{
    StorePtr store(createNavMesh());
    ASSERT_EQ(store->initFromParams(SmallParams(), 2), kNavSuccess);
    std::vector<uint8_t> bytes = BuildTileBytes(PathWorldTile0());
    TileRef reference = 0;
    ASSERT_EQ(store->installTile(bytes.data(), int(bytes.size()), 0, 0, &reference), kNavSuccess);
    uint8_t* data = nullptr;
    int size = 0;
    ASSERT_EQ(store->uninstallTile(reference, &data, &size), kNavSuccess);
    EXPECT_EQ(data, bytes.data());
    EXPECT_EQ(size, int(bytes.size()));
}

TEST(dtNavMesh, RunsOutOfSlots)
{
    StorePtr store(createNavMesh());
    // The second argument is the number of slots. The second tile lies in another cell, so it is
    // the lack of a slot that refuses it, and kNavOutOfMemory tells this apart from the plain
    // failure for an occupied cell.
    ASSERT_EQ(store->initFromParams(SmallParams(), 1), kNavSuccess);
    std::vector<uint8_t> a = BuildTileBytes(PathWorldTile0()), b = BuildTileBytes(PathWorldTile2());
    ASSERT_EQ(store->installTile(a.data(), int(a.size()), 0, 0, nullptr), kNavSuccess);
    EXPECT_EQ(store->installTile(b.data(), int(b.size()), 0, 0, nullptr), kNavFailure | kNavOutOfMemory);
    EXPECT_EQ(store->liveTileCount(), 1);
}

// A reference has 32 bits. 11 tile bits and 11 polygon bits leave 10 for the salt, which is just
// enough; a twelfth polygon bit leaves 9 and the store refuses the parameters.
TEST(dtNavMesh, NeedsAtLeastTenSaltBits)
{
    dtMeshParams params = SmallParams();
    params.maxTiles = 1 << 11;
    params.maxPolys = 1 << 11;
    StorePtr ten(createNavMesh());
    // The bits follow from the limits in the parameters, not from the 4 slots asked for here.
    EXPECT_EQ(ten->initFromParams(params, 4), kNavSuccess);
    EXPECT_EQ(ten->saltBits(), 10u);
    params.maxPolys = 1 << 12;
    StorePtr nine(createNavMesh());
    EXPECT_EQ(nine->initFromParams(params, 4), kNavFailure | kNavInvalidParam);
}

TEST(dtNavMesh, TileSetEdgeCases)
{
    const dtMeshParams params = PathWorldParams();
    StorePtr empty(createNavMesh());
    // A set without entries is valid: loading succeeds and leaves a store with no slots.
    const std::vector<uint8_t> none = BuildTileSet(params, {});
    EXPECT_EQ(empty->initFromTileSet(none.data(), none.size()), kNavSuccess);
    EXPECT_EQ(empty->liveTileCount(), 0);
    EXPECT_EQ(empty->slotCount(), 0);

    // An entry with reference 0 is skipped over its bytes; the next entry still loads.
    StorePtr skipping(createNavMesh());
    const std::vector<uint8_t> set =
        BuildTileSet(params, {{0, BuildTileBytes(PathWorldTile0())},
                              {FirstTileReference(params, 1), BuildTileBytes(PathWorldTile2())}});
    ASSERT_EQ(skipping->initFromTileSet(set.data(), set.size()), kNavSuccess);
    EXPECT_EQ(skipping->liveTileCount(), 1);
    EXPECT_NE(skipping->tileInCell(2, 0, 0), nullptr);

    std::vector<uint8_t> wrong = none;
    // The magic number sits at offset 0, and one flipped bit is enough for a refusal.
    wrong[0] ^= 1;
    StorePtr a(createNavMesh());
    EXPECT_EQ(a->initFromTileSet(wrong.data(), wrong.size()), kNavFailure | kNavWrongMagic);
    // Starts again from the good bytes, so that only the version at offset 4 is wrong and the
    // status can be told apart from the one for the magic number.
    wrong = none;
    wrong[4] = 2;
    StorePtr b(createNavMesh());
    EXPECT_EQ(b->initFromTileSet(wrong.data(), wrong.size()), kNavFailure | kNavWrongVersion);
}

TEST(dtNavMesh, RefusesATileSetWhoseEntryRunsPastItsEnd)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Navmesh tile set is damaged: a tile entry runs past the end of the set.");
    std::vector<uint8_t> set = PathWorldTileSet();
    // With one byte missing, the size stated by the last entry reaches past the end of the buffer.
    set.resize(set.size() - 1);
    // Starts before the load, so it records the message. The comparison below is exact and also
    // fails on a second log entry.
    LogCapture capture;
    StorePtr store(createNavMesh());
    EXPECT_EQ(store->initFromTileSet(set.data(), set.size()), kNavFailure | kNavInvalidParam);
    EXPECT_EQ(capture.Text(),
              LogCapture::FormatEntry("Navmesh tile set is damaged: a tile entry runs past the end of the set."));
}

TEST(dtNavMesh, ReloadsOneTileFromTheSet)
{
    StorePtr store = LoadPathWorld();
    const std::vector<uint8_t> set = PathWorldTileSet();
    // Changes the installed tile only, not the set. After the reload the link polygon must show
    // the baked state again, which proves the data was read afresh.
    ASSERT_TRUE(NavSucceeded(store->setOffMeshActive(kLinkPoly, false)));
    ASSERT_EQ(store->reloadTileFromSet(set.data(), set.size(), 1), kNavSuccess);
    // Same slot, next salt; the baked state is back.
    EXPECT_FALSE(store->isLiveReference(kP0a));
    // Salt 2, slot 1, polygon 5: 128 + 16 + 5 = 149.
    const PolyRef linkPoly = (2u << 6) | (1u << 4) | 5u;
    const dtMeshTile* tile;
    const dtPolygon* polygon;
    ASSERT_EQ(store->resolveReference(linkPoly, &tile, &polygon), kNavSuccess);
    // The mask has one bit for the polygon's area: 1 << 2 = 4.
    EXPECT_EQ(polygon->areaMask, 4u);
    // The set has three entries, 0 to 2, so 3 is the first index past them.
    EXPECT_EQ(store->reloadTileFromSet(set.data(), set.size(), 3), kNavFailure);
    EXPECT_EQ(store->reloadTileFromSet(set.data(), set.size(), -1), kNavFailure);
}

// Damaged tiles: each case spoils one thing of a good tile; installing it must fail with the message
// and leave the store as it was.
struct Damage
{
    const char* name;
    // A plain function pointer is enough, because the cases are lambdas without captures. A case
    // may also change the length of the vector.
    void (*spoil)(std::vector<uint8_t>& bytes);
    // Only the changing part of the message; the test adds the common prefix and the full stop.
    const char* reason;
};

// Copies bytes, so the offset need not be aligned for T. Callers name T explicitly, as a literal
// alone would write an int over neighbouring fields. The offset plus sizeof(T) must lie within the
// vector, because nothing checks it here.
template <class T>
void Poke(std::vector<uint8_t>& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Offsets in tile 1 of the path world: 12 + 2 vertices, 6 polygons, then the link slots.
constexpr size_t kPolys = 104 + 12 * 14;
// 20 + 27 + 4 = 51 slots. Their number moves all the offsets after the link array.
constexpr size_t kLinkCapacityOfTile1 = 20 + 3 * 9 + 4; // 20 edges, 9 border portals, 1 off-mesh link
// The parts follow each other without gaps: polygons of 36 bytes from 272, link slots of 12 bytes
// from 488, and so detail meshes from 272 + 216 + 612 = 1100.
constexpr size_t kDetailMeshes = kPolys + 36 * 6 + 12 * kLinkCapacityOfTile1;
// There are six polygons but only five detail meshes, as the off-mesh polygon has none: 1100 + 60
// = 1160.
constexpr size_t kDetailTris = kDetailMeshes + 12 * 5;
constexpr size_t kOffMeshLinks = kDetailTris + 8 * 10;

// Most cases change one field and keep the size right, so that the size check does not hide the
// check they aim at. Several values sit just past the limit: vertex 14 of 14, or an off-mesh base
// of 6 with six polygons. The NaN lands in the first vertex and the infinity in the last float
// before the polygons, so a check that stops early is noticed. A new case also needs its message
// among the expected errors of RefusesDamagedTilesAndStaysUnchanged.
static const Damage kDamages[] = {
    {"truncated", [](std::vector<uint8_t>& b) { b.resize(b.size() - 4); },
     "its size differs from the size its header counts give"},
    {"header cut short", [](std::vector<uint8_t>& b) { b.resize(60); },
     "it is shorter than its header or not 4-byte aligned"},
    {"polygon count too large", [](std::vector<uint8_t>& b) { Poke<int32_t>(b, 24, 600); },
     "its size differs from the size its header counts give"},
    {"negative count", [](std::vector<uint8_t>& b) { Poke<int32_t>(b, 40, -1); }, "a count in its header is negative"},
    {"vertex index", [](std::vector<uint8_t>& b) { Poke<uint16_t>(b, kPolys + 4, 14); },
     "a polygon names a vertex past the vertex array"},
    {"neighbour index", [](std::vector<uint8_t>& b) { Poke<uint16_t>(b, kPolys + 16 + 2, 7); },
     "an edge names a neighbour past the polygon array"},
    {"portal side", [](std::vector<uint8_t>& b) { Poke<uint16_t>(b, kPolys + 16, 0x8009); },
     "a portal edge names an unknown side"},
    {"vertex count", [](std::vector<uint8_t>& b) { b[kPolys + 32] = 7; },
     "a polygon has a vertex count its type does not allow"},
    {"detail sub-mesh", [](std::vector<uint8_t>& b) { Poke<uint32_t>(b, kDetailMeshes + 4, 9); },
     "a detail sub-mesh runs past the detail arrays"},
    {"detail triangle", [](std::vector<uint8_t>& b) { Poke<uint16_t>(b, kDetailTris + 2, 4); },
     "a detail triangle names a vertex past its sub-mesh"},
    {"off-mesh polygon", [](std::vector<uint8_t>& b) { Poke<uint16_t>(b, kOffMeshLinks + 32, 2); },
     "an off-mesh link names a polygon that is not an off-mesh polygon"},
    {"off-mesh base", [](std::vector<uint8_t>& b) { Poke<int32_t>(b, 56, 6); },
     "its off-mesh polygons lie outside its polygons"},
    {"bounds", [](std::vector<uint8_t>& b) { Poke<float>(b, 76, NAN); }, "its bounds are not finite or not ordered"},
    {"vertex NaN", [](std::vector<uint8_t>& b) { Poke<float>(b, 104 + 4, NAN); }, "a vertex is not finite"},
    {"vertex infinite", [](std::vector<uint8_t>& b) { Poke<float>(b, kPolys - 4, -INFINITY); },
     "a vertex is not finite"},
};

TEST(dtNavMesh, RefusesATileCountItsBytesCannotHold)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Navmesh tile set is damaged: its tile count exceeds the entries its bytes can hold.", 2);
    // A header that claims millions of tiles with no entry behind it, and one that claims one entry more
    // than its bytes hold; both are refused before any slot is allocated.
    const dtMeshParams params = PathWorldParams();
    // A set without entries is just the header, so its size can be subtracted below to get the
    // bytes taken by the entries.
    std::vector<uint8_t> millions = BuildTileSet(params, {});
    Poke<int32_t>(millions, 8, 5000000);
    std::vector<uint8_t> oneMore = PathWorldTileSet();
    const size_t entryBytes = oneMore.size() - millions.size();
    // An entry needs at least 8 bytes, so entryBytes / 8 is the largest count that could fit. One
    // more is the smallest count that must be refused without looking at any entry.
    Poke<int32_t>(oneMore, 8, int32_t(entryBytes / 8) + 1);
    for (const std::vector<uint8_t>* set : {&millions, &oneMore})
    {
        // A new capture for each set, so the exact comparison sees one message and not the sum of
        // both.
        LogCapture capture;
        StorePtr store(createNavMesh());
        EXPECT_EQ(store->initFromTileSet(set->data(), set->size()), kNavFailure | kNavInvalidParam);
        EXPECT_EQ(capture.Text(),
                  LogCapture::FormatEntry(
                      "Navmesh tile set is damaged: its tile count exceeds the entries its bytes can hold."));
        EXPECT_EQ(store->slotCount(), 0);
    }
}

TEST(dtNavMesh, RefusesDamagedTilesAndStaysUnchanged)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Navmesh tile data is damaged: a vertex is not finite.", 2);
    // The counts in this list add up to the number of cases in kDamages; the two have to change
    // together.
    ExpectLoggedError("Navmesh tile data is damaged: a count in its header is negative.");
    ExpectLoggedError("Navmesh tile data is damaged: a portal edge names an unknown side.");
    ExpectLoggedError("Navmesh tile data is damaged: its bounds are not finite or not ordered.");
    ExpectLoggedError("Navmesh tile data is damaged: a detail sub-mesh runs past the detail arrays.");
    ExpectLoggedError("Navmesh tile data is damaged: a polygon names a vertex past the vertex array.");
    ExpectLoggedError("Navmesh tile data is damaged: its off-mesh polygons lie outside its polygons.");
    ExpectLoggedError("Navmesh tile data is damaged: an edge names a neighbour past the polygon array.");
    ExpectLoggedError("Navmesh tile data is damaged: a detail triangle names a vertex past its sub-mesh.");
    ExpectLoggedError("Navmesh tile data is damaged: it is shorter than its header or not 4-byte aligned.");
    ExpectLoggedError("Navmesh tile data is damaged: a polygon has a vertex count its type does not allow.");
    // Twice, for the truncated tile and for the polygon count that no longer matches the bytes.
    ExpectLoggedError("Navmesh tile data is damaged: its size differs from the size its header counts give.", 2);
    ExpectLoggedError("Navmesh tile data is damaged: an off-mesh link names a polygon that is not an off-mesh polygon.");
    const std::vector<uint8_t> good = BuildTileBytes(PathWorldTile1());
    // Checks the hand-computed offsets against a real tile: 1240 plus one off-mesh link of 40
    // bytes must be its whole size. If the tile format changes, the test stops here instead of
    // spoiling the wrong fields.
    ASSERT_EQ(kOffMeshLinks + 40, good.size());
    for (const Damage& damage : kDamages)
    {
        SCOPED_TRACE(damage.name);
        // Each case gets its own store and its own copy of the good tile, so no damage carries
        // over to the next one.
        StorePtr store(createNavMesh());
        ASSERT_EQ(store->initFromParams(PathWorldParams(), 4), kNavSuccess);
        std::vector<uint8_t> bytes = good;
        damage.spoil(bytes);
        LogCapture capture;
        TileRef out = 0;
        EXPECT_EQ(store->installTile(bytes.data(), int(bytes.size()), 0, 0, &out), kNavFailure | kNavInvalidParam);
        EXPECT_EQ(capture.Text(),
                  LogCapture::FormatEntry(std::string("Navmesh tile data is damaged: ") + damage.reason + "."));
        EXPECT_EQ(out, 0u);
        EXPECT_EQ(store->liveTileCount(), 0);
        EXPECT_EQ(store->tileInCell(1, 0, 0), nullptr);
        // The first slot is still free: a good tile takes it with salt 1.
        std::vector<uint8_t> fine = good;
        ASSERT_EQ(store->installTile(fine.data(), int(fine.size()), 0, 0, &out), kNavSuccess);
        // 64 is slot 0 with salt 1. Had the refused tile taken the slot and given it back, the
        // salt would have moved on and the result would be 128.
        EXPECT_EQ(out, 64u);
    }
}

TEST(dtNavMesh, RefusesWrongMagicAndVersionWithTheirStatus)
{
    StorePtr store(createNavMesh());
    ASSERT_EQ(store->initFromParams(PathWorldParams(), 4), kNavSuccess);
    std::vector<uint8_t> bytes = BuildTileBytes(PathWorldTile0());
    Poke<uint32_t>(bytes, 0, 0x12345678);
    EXPECT_EQ(store->installTile(bytes.data(), int(bytes.size()), 0, 0, nullptr), kNavFailure | kNavWrongMagic);
    // Built again, so that the version is the only thing wrong.
    bytes = BuildTileBytes(PathWorldTile0());
    Poke<int32_t>(bytes, 4, 12);
    EXPECT_EQ(store->installTile(bytes.data(), int(bytes.size()), 0, 0, nullptr), kNavFailure | kNavWrongVersion);
    // More polygons than the reference bits address.
    dtMeshParams tight = PathWorldParams();
    // Four polygons need two bits, which cannot number the six polygons of tile 1. The tile itself
    // is intact, so the status is a plain failure without kNavInvalidParam.
    tight.maxPolys = 4;
    StorePtr small(createNavMesh());
    ASSERT_EQ(small->initFromParams(tight, 4), kNavSuccess);
    bytes = BuildTileBytes(PathWorldTile1());
    EXPECT_EQ(small->installTile(bytes.data(), int(bytes.size()), 0, 0, nullptr), kNavFailure);
}

// Damaged tiles made by flipping bytes: whatever the store accepts must be safe to query, and every walk
// over it must end (this seed once found a ray cast going round a cycle of mislinked polygons). Under the
// address sanitizer an out-of-range read here fails the sanitizer job.
TEST(dtNavMesh, MutatedTilesAreRefusedOrSafeToQuery)
{
    ExpectLoggedError("Navmesh tile data is damaged: a count in its header is negative");
    ExpectLoggedError("Navmesh tile data is damaged: a detail sub-mesh runs past the detail arrays");
    ExpectLoggedError("Navmesh tile data is damaged: a detail triangle names a vertex past its sub-mesh");
    ExpectLoggedError("Navmesh tile data is damaged: a polygon has a vertex count its type does not allow");
    // This message and the one about an off-mesh link's unknown side have no case in kDamages;
    // only the random flips reach them.
    ExpectLoggedError("Navmesh tile data is damaged: a polygon has an unknown type");
    ExpectLoggedError("Navmesh tile data is damaged: a polygon names a vertex past the vertex array");
    ExpectLoggedError("Navmesh tile data is damaged: a portal edge names an unknown side");
    ExpectLoggedError("Navmesh tile data is damaged: a vertex is not finite");
    ExpectLoggedError("Navmesh tile data is damaged: an edge names a neighbour past the polygon array");
    ExpectLoggedError("Navmesh tile data is damaged: an off-mesh link names a polygon that is not an off-mesh polygon");
    ExpectLoggedError("Navmesh tile data is damaged: an off-mesh link names an unknown side");
    ExpectLoggedError("Navmesh tile data is damaged: its bounds are not finite or not ordered");
    ExpectLoggedError("Navmesh tile data is damaged: its off-mesh polygons lie outside its polygons");
    ExpectLoggedError("Navmesh tile data is damaged: its size differs from the size its header counts give");
    const std::vector<uint8_t> good = BuildTileBytes(PathWorldTile1());
    // The fixed seed makes each run flip the same bits, so a failing round can be repeated.
    // Changing the seed, the number of rounds or tile 1 gives other mutations, and possibly other
    // messages than those listed above.
    uint32_t seed = 987654u;
    auto next = [&seed]()
    {
        // A linear congruential generator that relies on unsigned wrap-around at 32 bits. Its
        // lowest bits repeat after very few steps, and the callers take remainders by 8, so the
        // low 8 bits are dropped.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    int accepted = 0;
    for (int round = 0; round < 30000; ++round)
    {
        StorePtr store(createNavMesh());
        ASSERT_EQ(store->initFromParams(PathWorldParams(), 4), kNavSuccess);
        std::vector<uint8_t> t0 = BuildTileBytes(PathWorldTile0());
        // An intact neighbour in slot 0 makes the damaged tile go through border linking as well,
        // and gives the queries a start outside it.
        ASSERT_EQ(store->installTile(t0.data(), int(t0.size()), 0, 0, nullptr), kNavSuccess);
        std::vector<uint8_t> bytes = good;
        // One to eight flips. Two of them may hit the same bit and cancel out, so a round can also
        // install an undamaged tile.
        const int flips = 1 + int(next() % 8);
        for (int f = 0; f < flips; ++f)
            bytes[next() % bytes.size()] ^= uint8_t(1u << (next() % 8));
        // The text is not compared here, since either outcome is allowed; only the status decides
        // whether the round goes on.
        LogCapture quiet;
        if (NavFailed(store->installTile(bytes.data(), int(bytes.size()), 0, 0, nullptr)))
            continue;
        // Counted so that the test cannot pass by refusing every tile, which would leave the
        // queries below untried.
        ++accepted;
        dtNavMeshQuery* query = createNavMeshQuery(store.get(), 64);
        ASSERT_NE(query, nullptr);
        dtQueryFilter filter;
        // The start lies in tile 0 and the end in tile 1, so a path or ray has to cross the border
        // into the damaged tile.
        const float s[3] = {2, 0, 2}, e[3] = {18, 0, 2}, ext[3] = {10, 10, 10};
        PolyRef a = 0, b = 0;
        float pa[3], pb[3];
        query->findNearestPoly(s, ext, filter, &a, pa);
        query->findNearestPoly(e, ext, filter, &b, pb);
        // A search for the nearest polygon can succeed with reference 0, so the references are
        // tested and not the status. The results themselves are not checked: a damaged tile may
        // give odd answers, but each call has to return and stay within its arrays.
        if (a && b && query->startSlicedSearch(a, b, s, e, &filter) == kNavInProgress)
        {
            // One call with a fixed step limit instead of a loop until done, so the test itself
            // bounds the search. Finishing is called whatever state it has reached.
            query->stepSlicedSearch(200, nullptr);
            PolyRef path[32];
            int count = 0;
            query->finishSlicedSearch(path, &count, 32);
            float corners[16 * 3];
            // count goes in by value as the path length and comes back through the pointer as the
            // number of corners. The limit of 16 matches the 16 * 3 floats.
            if (count > 0)
                query->buildStraightPath(s, e, path, count, corners, nullptr, nullptr, &count, 16);
            float t, hit[3], normal[3];
            // Reuses path and count, whose earlier contents are no longer needed; 32 is the
            // capacity of path.
            query->castRay(a, s, e, filter, &t, hit, normal, path, &count, 32);
        }
        // The query works on the store, so it is destroyed first. It has no owning pointer and
        // needs this call on each round that created it.
        destroyNavMeshQuery(query);
        // Removal has to walk the damaged tile's links as well, so it is part of what is tried. It
        // also ends the store's use of bytes before that vector goes away.
        store->uninstallTile(80, nullptr, nullptr);
    }
    // Flips in the link slots and in coordinates are harmless; many mutations are accepted.
    EXPECT_GT(accepted, 0);
}
