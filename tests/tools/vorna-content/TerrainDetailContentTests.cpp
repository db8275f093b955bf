// The builder's terrain details and wind zones written and read back: detail patches, texture and mesh
// prototypes with their colours, counts painted over a rectangle, the waving grass values, a wind zone's
// settings; and the lines it refuses.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/WindZone/WindZone.h"
#include "tests/tools/vorna-content/BuiltContentFixture.h"

namespace
{
using TerrainDetailContentTest = BuiltContentTest;

const char* const kTerrain = "file assets\n"
                             " object 1 Texture2D Blades\n  pattern stripes 8 2 1 1 1 1 0 0 0 1\n"
                             " object 2 GameObject Stone\n"
                             " object 3 TerrainData Field\n  ridge 0 1 10 1 7\n  detailPatches 2 4\n";
} // namespace

// The terrain goes in one file and the wind zone in another, so local id 1 names the texture in
// "assets" and the game object in "scene".
TEST_F(TerrainDetailContentTest, DetailsAndWindZonesReadBackWithTheirValues)
{
    std::string error;
    ASSERT_TRUE(Build(std::string(kTerrain) +
                          "  detailTexture 1 2 0.5 0.8 0.7 1.2\n"
                          "  detailColors 0 0.6 0.5 0.2 1 0.5 0.4 0.1 1\n"
                          "  detailMesh 2 0.6 1 0.4 0.7\n"
                          // Cells are 1/8 of the terrain: centres 1/16, 3/16, ...; u 0.3-0.45 holds the
                          // centres 5/16 and 7/16 (columns 2 and 3 of patch column 0).
                          "  detailRect 0 0.3 0 0.45 0.2 3\n"
                          "  wavingGrass 0.25 0.75 0.5 0.1 0.2 0.3 0\n"
                          "file scene\n"
                          " object 1 GameObject Wind\n"
                          " object 2 WindZone\n  gameObject 1\n  mode 1\n  radius 12\n  windMain 0.8\n"
                          "  windTurbulence 0.4\n  windPulseMagnitude 0.3\n  windPulseFrequency 0.25\n",
                      error))
        << error;
    TerrainData* data = Load<TerrainData>("assets", 3);
    ASSERT_NE(data, nullptr);
    DetailDatabase& details = data->GetDetailDatabase();
    EXPECT_EQ(details.patchCount, 2);
    EXPECT_EQ(details.patchSamples, 4);
    // The patches are indexed up to 3 below, so a wrong count has to stop the test here.
    ASSERT_EQ(details.patches.size(), 4u);
    ASSERT_EQ(details.prototypes.size(), 2u);
    // Prototypes keep the order of their lines, and detailColors and detailRect pick one by that
    // index: 0 is the texture, 1 the mesh.
    const DetailPrototype& grass = details.prototypes[0];
    EXPECT_EQ(grass.prototypeTexture.instanceID, Load<Texture2D>("assets", 1)->GetInstanceID());
    EXPECT_EQ(grass.renderMode, 2);
    EXPECT_EQ(grass.usePrototypeMesh, 0);
    EXPECT_FLOAT_EQ(grass.maxHeight, 1.2f);
    EXPECT_FLOAT_EQ(grass.healthyColor.r, 0.6f);
    EXPECT_FLOAT_EQ(grass.dryColor.b, 0.1f);
    const DetailPrototype& stone = details.prototypes[1];
    EXPECT_EQ(stone.prototype.instanceID, Load<GameObject>("assets", 2)->GetInstanceID());
    // The detailMesh line gives no render mode; 1 is what the builder stores for it, while
    // detailTexture takes the mode as its second value.
    EXPECT_EQ(stone.renderMode, 1);
    EXPECT_EQ(stone.usePrototypeMesh, 1);
    EXPECT_FLOAT_EQ(stone.minWidth, 0.6f);
    // v 0-0.2 holds the row centres 1/16 and 3/16: rows 0 and 1 of patch row 0.
    const DetailPatch& first = details.patches[0];
    // Only the painted prototype is listed; the mesh prototype, which has no detailRect, leaves no
    // layer here.
    ASSERT_EQ(first.layerIndices, (std::vector<uint8_t>{0}));
    ASSERT_EQ(first.numberOfObjects.size(), 16u);
    // Counts are stored row by row, so the 3s sit at indices 2, 3, 6 and 7 and the other twelve
    // cells are 0.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(first.numberOfObjects[size_t(y * 4 + x)], (y <= 1 && x >= 2) ? 3 : 0) << x << " " << y;
    // A patch the rectangle doesn't reach holds no counts at all, rather than sixteen zeros.
    for (size_t p = 1; p < 4; ++p)
        EXPECT_TRUE(details.patches[p].numberOfObjects.empty()) << p;
    EXPECT_FLOAT_EQ(details.wavingGrassStrength, 0.25f);
    EXPECT_FLOAT_EQ(details.wavingGrassAmount, 0.75f);
    // The tint starts at the fourth value of the wavingGrass line, so its green is the fifth, 0.2.
    EXPECT_FLOAT_EQ(details.wavingGrassTint.g, 0.2f);

    WindZone* zone = Load<WindZone>("scene", 2);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetGameObjectPtr(), Load<GameObject>("scene", 1));
    EXPECT_EQ(zone->m_Mode, 1);
    EXPECT_FLOAT_EQ(zone->m_Radius, 12.0f);
    EXPECT_FLOAT_EQ(zone->m_WindMain, 0.8f);
    EXPECT_FLOAT_EQ(zone->m_WindTurbulence, 0.4f);
    EXPECT_FLOAT_EQ(zone->m_WindPulseMagnitude, 0.3f);
    EXPECT_FLOAT_EQ(zone->m_WindPulseFrequency, 0.25f);
}

TEST_F(TerrainDetailContentTest, RefusesBadDetailAndWindValues)
{
    const std::pair<std::string, std::string> cases[] = {
        {"  detailTexture 1 1 0.5 0.8 0.7 1.2\n", "line 5: cannot set detailTexture to '1 1 0.5 0.8 0.7 1.2' on TerrainData"},
        {"  detailTexture 2 2 0.5 0.8 0.7 1.2\n", "line 5: cannot set detailTexture to '2 2 0.5 0.8 0.7 1.2' on TerrainData"},
        {"  detailTexture 1 2 0.9 0.8 0.7 1.2\n", "line 5: cannot set detailTexture to '1 2 0.9 0.8 0.7 1.2' on TerrainData"},
        {"  detailMesh 1 0.6 1 0.4 0.7\n", "line 5: cannot set detailMesh to '1 0.6 1 0.4 0.7' on TerrainData"},
        {"  detailColors 0 1 1 1 1 1 1 1 1\n", "line 5: cannot set detailColors to '0 1 1 1 1 1 1 1 1' on TerrainData"},
        {"  detailTexture 1 2 1 1 1 1\n  detailRect 0 0 0 1 1 256\n",
         "line 5: cannot set detailRect to '0 0 0 1 1 256' on TerrainData"},
        {"  detailTexture 1 2 1 1 1 1\n  detailRect 0 0.5 0 0.4 1 1\n",
         "line 5: cannot set detailRect to '0 0.5 0 0.4 1 1' on TerrainData"},
        {"  detailPatches 0 4\n", "line 5: cannot set detailPatches to '0 4' on TerrainData"},
        {"  wavingGrass -1 0 0 1 1 1 1\n", "line 5: cannot set wavingGrass to '-1 0 0 1 1 1 1' on TerrainData"},
        {"file scene\n object 1 WindZone\n  mode 2\n", "line 9: cannot set mode to '2' on WindZone"},
        {"file scene\n object 1 WindZone\n  radius -1\n", "line 9: cannot set radius to '-1' on WindZone"},
    };
    for (const auto& [lines, message] : cases)
    {
        std::string error;
        EXPECT_FALSE(Build(std::string(kTerrain) + lines, error)) << lines;
        EXPECT_EQ(error, message) << lines;
    }
}
