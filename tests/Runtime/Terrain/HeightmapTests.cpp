// The heightmap: heights and normals against values worked out by hand from the sample grid, the patch
// errors, ranges and boxes, the recomputation of marked patches, and sampling across terrain borders.
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"
#include "tests/Runtime/Terrain/TerrainTestWorld.h"

namespace terrain_test
{
namespace
{
using HeightmapTest = TerrainWorld;

// With scale.y = 32766 a stored sample is its height in world units.
const Vector3f kUnitHeights(2.0f, 32766.0f, 3.0f);

TEST_F(HeightmapTest, HeightsInterpolateOnTheCellTriangleSplitAlongItsDiagonal)
{
    // One bump of 100 at sample (1, 0); every other sample 0.
    TerrainData* data = MakeTerrain(0, kUnitHeights, [](int x, int z) { return int16_t(x == 1 && z == 0 ? 100 : 0); });
    const Heightmap& h = data->GetHeightmap();
    EXPECT_FLOAT_EQ(h.HeightAtSample(1, 0), 100.0f);
    EXPECT_FLOAT_EQ(h.HeightAtSample(-1, -1), h.HeightAtSample(0, 0));
    EXPECT_FLOAT_EQ(h.HeightAtSample(40, 0), h.HeightAtSample(16, 0));
    // In the cell (0, 0): the triangle (0,0)-(1,0)-(1,1) is the plane y = 100 a - 100 b there.
    const float cell = 1.0f / 16.0f;
    EXPECT_NEAR(h.HeightAtPoint(0.75f * cell, 0.25f * cell), 50.0f, 1e-3f);
    // The other triangle (0,0)-(1,1)-(0,1) holds only zeros; the diagonal itself belongs to it.
    EXPECT_NEAR(h.HeightAtPoint(0.25f * cell, 0.75f * cell), 0.0f, 1e-3f);
    EXPECT_NEAR(h.HeightAtPoint(0.5f * cell, 0.5f * cell), 0.0f, 1e-3f);
    // (1, 1) reads past the last sample, which clamps.
    EXPECT_FLOAT_EQ(h.HeightAtPoint(1.0f, 1.0f), h.HeightAtSample(16, 16));
}

TEST_F(HeightmapTest, NormalsOfAPlaneAreThePlanesNormal)
{
    // Height 10 per sample along x (2 units a step) and 100 per sample along z (3 units a step): the surface
    // y = 5 X + 33.3 Z, whose normal points along (-5, 1, -33.3).
    TerrainData* data = MakeTerrain(0, kUnitHeights, [](int x, int z) { return int16_t(10 * x + 100 * z); });
    const Heightmap& h = data->GetHeightmap();
    const Vector3f expected = Normalize(Vector3f(-5.0f, 1.0f, -100.0f / 3.0f));
    for (const Vector3f& n : {h.NormalAtSample(5, 7), h.NormalAtPoint(0.3f, 0.4f)})
    {
        EXPECT_NEAR(n.x, expected.x, 1e-5f);
        EXPECT_NEAR(n.y, expected.y, 1e-5f);
        EXPECT_NEAR(n.z, expected.z, 1e-5f);
    }
    // Flat ground points straight up.
    TerrainData* flat = MakeTerrain(0, kUnitHeights, [](int, int) { return int16_t(7); });
    const Vector3f up = flat->GetHeightmap().NormalAtSample(0, 0);
    EXPECT_FLOAT_EQ(up.y, 1.0f);
    EXPECT_FLOAT_EQ(up.x, 0.0f);
}

TEST_F(HeightmapTest, SizeAndPatchBoxesFollowTheScale)
{
    // 33 x 33 samples, two levels: four 16-cell patches and the root.
    TerrainData* data = MakeTerrain(1, Vector3f(2.0f, 50.0f, 3.0f), [](int x, int z) { return int16_t(x * 100 + z); });
    const Heightmap& h = data->GetHeightmap();
    const Vector3f size = h.GetSize();
    EXPECT_FLOAT_EQ(size.x, 64.0f);
    EXPECT_FLOAT_EQ(size.y, 50.0f);
    EXPECT_FLOAT_EQ(size.z, 96.0f);
    EXPECT_EQ(h.PatchCount(), 5);
    EXPECT_EQ(h.PatchSlot(1, 1, 0), 3);
    EXPECT_EQ(h.PatchSlot(0, 0, 1), 4);
    // Patch (1, 0) of level 0 covers samples x 16..32, z 0..16: stored heights 1600..3216.
    const AABB box = h.PatchBox(1, 0, 0);
    const float toWorld = 50.0f / 32766.0f;
    EXPECT_FLOAT_EQ(box.GetMin().x, 32.0f);
    EXPECT_FLOAT_EQ(box.GetMax().x, 64.0f);
    EXPECT_FLOAT_EQ(box.GetMin().z, 0.0f);
    EXPECT_FLOAT_EQ(box.GetMax().z, 48.0f);
    EXPECT_NEAR(box.GetMin().y, 1600.0f * toWorld, 1e-4f);
    EXPECT_NEAR(box.GetMax().y, 3216.0f * toWorld, 1e-4f);
}

TEST_F(HeightmapTest, PatchErrorsMeasureWhatTheCoarserLevelMisses)
{
    // A spike of 1000 at an odd sample: level 1 reads every second sample and misses it entirely.
    TerrainData* data =
        MakeTerrain(1, kUnitHeights, [](int x, int z) { return int16_t(x == 1 && z == 1 ? 1000 : 0); });
    const Heightmap& h = data->GetHeightmap();
    for (int pz = 0; pz < 2; ++pz)
        for (int px = 0; px < 2; ++px)
            EXPECT_EQ(h.StoredPatchError(px, pz, 0), 0.0f);
    EXPECT_FLOAT_EQ(h.StoredPatchError(0, 0, 1), 1000.0f);
    // Flat ground has no error at any level.
    TerrainData* flat = MakeTerrain(2, kUnitHeights, [](int, int) { return int16_t(300); });
    for (int level = 0; level <= 2; ++level)
        EXPECT_EQ(flat->GetHeightmap().MeasurePatchError(0, 0, level), 0.0f) << level;
}

TEST_F(HeightmapTest, OnlyPatchesMarkedUnmeasuredAreRecomputed)
{
    TerrainData* data = MakeTerrain(1, kUnitHeights, [](int x, int) { return int16_t(x * x); });
    Heightmap& h = data->GetHeightmap();
    std::vector<int> changed = {99};
    h.MeasureMarkedPatches(changed);
    EXPECT_TRUE(changed.empty());
    // Reading back a stored form whose root patch is marked +infinity: only the root is measured again.
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*data, bytes);
    const float infinity = std::numeric_limits<float>::infinity();
    const float measured = h.StoredPatchError(0, 0, 1);
    uint32_t measuredBits, infinityBits;
    std::memcpy(&measuredBits, &measured, 4);
    std::memcpy(&infinityBits, &infinity, 4);
    bool marked = false;
    for (size_t i = 0; i + 4 <= bytes.size() && !marked; i += 4)
    {
        uint32_t word;
        std::memcpy(&word, bytes.data() + i, 4);
        // The errors are the four zeros of level 0, then the root's: the word after four zero words.
        if (word == measuredBits && i >= 16 && measured != 0.0f)
        {
            std::memcpy(bytes.data() + i, &infinityBits, 4);
            marked = true;
        }
    }
    ASSERT_TRUE(marked);
    auto* again = Create<TerrainData>();
    ReadObjectFromVector(*again, bytes);
    EXPECT_EQ(again->GetHeightmap().StoredPatchError(0, 0, 1), infinity);
    again->GetHeightmap().MeasureMarkedPatches(changed);
    EXPECT_EQ(changed, std::vector<int>({4}));
    EXPECT_FLOAT_EQ(again->GetHeightmap().StoredPatchError(0, 0, 1), measured);
}

TEST_F(HeightmapTest, BordersSampleTheNeighbouringTerrains)
{
    TerrainData* left = MakeTerrain(0, kUnitHeights, [](int x, int z) { return int16_t(x == 15 ? 700 + z : 0); });
    TerrainData* middle = MakeTerrain(0, kUnitHeights, [](int, int) { return int16_t(10); });
    TerrainData* right = MakeTerrain(0, kUnitHeights, [](int x, int) { return int16_t(500 + x); });
    TerrainPatchRenderer leftRenderer(left->GetInstanceID(), Vector3f(-32, 0, 0), -1);
    TerrainPatchRenderer middleRenderer(middle->GetInstanceID(), Vector3f(0, 0, 0), -1);
    TerrainPatchRenderer rightRenderer(right->GetInstanceID(), Vector3f(32, 0, 0), -1);
    const Heightmap& h = middle->GetHeightmap();
    // Without neighbours the border clamps.
    EXPECT_FLOAT_EQ(h.HeightAcrossBorders(17, 4, &middleRenderer), 10.0f);
    const Vector3f alone = h.NormalAcrossBorders(16, 4, &middleRenderer);
    middleRenderer.SetNeighbors(&leftRenderer, nullptr, &rightRenderer, nullptr);
    // x = 17 is one step into the right terrain (the shared column is its x = 0): its sample 1.
    EXPECT_FLOAT_EQ(h.HeightAcrossBorders(17, 4, &middleRenderer), 501.0f);
    // x = -1 is the left terrain's column 15 (width 17).
    EXPECT_FLOAT_EQ(h.HeightAcrossBorders(-1, 4, &middleRenderer), 704.0f);
    EXPECT_FLOAT_EQ(h.HeightAcrossBorders(-1, 4, nullptr), 10.0f);
    // The border normal sees the neighbour's slope.
    const Vector3f joined = h.NormalAcrossBorders(16, 4, &middleRenderer);
    EXPECT_FLOAT_EQ(alone.y, 1.0f);
    EXPECT_LT(joined.x, -0.5f);
}
} // namespace
} // namespace terrain_test
