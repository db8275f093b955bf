// Splat alpha maps and the base map: maps made when missing, weights read back, the base map's colours
// worked out from the fixed-point blend by hand, and the messages of missing or wrongly sized maps; the
// splat materials over the terrain shaders of the sample data: passes, shaders, queues, bound splats.
#include <fstream>
#include <sstream>

#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Textures/ImageView.h"
#include "tests/Runtime/Terrain/TerrainTestWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"
#include "tests/support/LoggedErrors.h"


namespace terrain_test
{
namespace
{
using SplatTest = TerrainWorld;

// Ground heights don't enter into the expected colours, weights or materials, so the tests in this
// file share this level ground.
int16_t Flat(int, int) { return 0; }

// A null texture becomes instance ID 0, which is how the test of missing maps gets its null splat.
// The tile size is the same on both axes, in world units, and the tile offset keeps its default.
SplatPrototype Splat(Texture2D* texture, float tile = 15.0f)
{
    SplatPrototype splat;
    splat.texture.instanceID = texture != nullptr ? texture->GetInstanceID() : 0;
    splat.tileSize = TerrainVector2{tile, tile};
    return splat;
}

// Base-map texel (x, y) as bytes.
std::array<int, 4> BaseTexel(TerrainData& data, int x, int y)
{
    // Reads the map's raw bytes, so it holds only for an uncompressed base map of four bytes a
    // texel. Rows are stepped by the map's own data width: texel (9, 7) of a 16-wide map starts at
    // byte (7 * 16 + 9) * 4 = 484. The bytes come out as red, green, blue, then the fourth.
    Texture2D* map = data.GetSplatDatabase().BaseMapTexture();
    const uint8_t* p = map->GetRawImageData() + (size_t(y) * size_t(map->GetDataWidth()) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// An ARGB32 alpha map of the database's resolution with the same weights (r, g, b, a) everywhere.
Texture2D* AlphaMap(TerrainWorld& world, int size, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    (void)world;
    // The texture needs its Reset and InitTexture before GetRawImageData, since the loop below
    // writes straight into the storage that InitTexture sets up for size * size texels.
    Texture2D* map = static_cast<Texture2D*>(
        CreateObjectOfClass(Texture2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    map->Reset();
    map->InitTexture(size, size, kTexFormatARGB32, 0, 1, 0);
    uint8_t* p = map->GetRawImageData();
    for (int i = 0; i < size * size; ++i)
    {
        // ARGB32 keeps alpha in the first byte, so the weights passed as (r, g, b, a) are stored
        // as a, r, g, b. Red carries the weight of the map's first splat and green that of its
        // second; writing them in argument order would shift every weight to another splat.
        p[4 * i] = a;
        p[4 * i + 1] = r;
        p[4 * i + 2] = g;
        p[4 * i + 3] = b;
    }
    return map;
}

TEST_F(SplatTest, OneSplatFullyWeightedGivesItsColourAt255Over256)
{
    TerrainData* data = MakeTerrain(0, Vector3f(1, 10, 1), Flat, false);
    // The splat has to be in the database before AwakeAfterLoad, because that call makes the
    // missing alpha map and fills the base map from the splats it finds.
    data->GetSplatDatabase().GetSplats().push_back(Splat(SolidTexture(8, 200, 100, 50)));
    data->AwakeAfterLoad(kDefaultAwakeFromLoad);
    // The missing alpha map was made red: splat 0 has weight 255 everywhere.
    Texture2D* alpha = data->GetSplatDatabase().AlphaMapTexture(0);
    ASSERT_NE(alpha, nullptr);
    EXPECT_STREQ(alpha->GetName(), "SplatAlpha 0");
    EXPECT_EQ(alpha->GetTextureFormat(), kTexFormatARGB32);
    // The base map is already up to date after loading, so BaseTexel can read it without asking
    // for an update first.
    EXPECT_FALSE(data->GetSplatDatabase().IsBaseMapDirty());
    // Each channel c * 255 >> 8; nothing reaches the fourth byte.
    for (int y : {0, 7, 15})
        for (int x : {0, 9, 15})
            EXPECT_EQ(BaseTexel(*data, x, y), (std::array<int, 4>{199, 99, 49, 0})) << x << "," << y;
}

TEST_F(SplatTest, TwoSplatsAddTheirWeightedColours)
{
    TerrainData* data = MakeTerrain(0, Vector3f(1, 10, 1), Flat, false);
    SplatDatabase& splats = data->GetSplatDatabase();
    splats.GetSplats().push_back(Splat(SolidTexture(4, 200, 0, 0)));
    splats.GetSplats().push_back(Splat(SolidTexture(4, 0, 60, 100)));
    // The map is 16 x 16 to match the terrain's alpha map resolution, and its weights add up to
    // 255 (128 + 127), so the two splats share each texel completely.
    splats.GetAlphaTextures().push_back(TextureReference{AlphaMap(*this, 16, 128, 127, 0, 0)->GetInstanceID()});
    data->AwakeAfterLoad(kDefaultAwakeFromLoad);
    // 200 * 128 >> 8 = 100; 60 * 127 >> 8 = 29; 100 * 127 >> 8 = 49.
    EXPECT_EQ(BaseTexel(*data, 3, 5), (std::array<int, 4>{100, 29, 49, 0}));
    std::vector<uint8_t> weights;
    splats.ReadAlphaWeights(weights);
    ASSERT_EQ(weights.size(), size_t(2 * 16 * 16));
    // Weights are interleaved by texel, one byte for each splat: splat s of texel (x, y) is at (y
    // * 16 + x) * 2 + s. Index 2 * 17 is therefore splat 0 of texel (1, 1), and the next byte is
    // splat 1 of the same texel.
    EXPECT_EQ(weights[2 * 17], 128);
    EXPECT_EQ(weights[2 * 17 + 1], 127);
}

TEST_F(SplatTest, NoSplatsGiveAWhiteBaseMap)
{
    TerrainData* data = MakeTerrain(0, Vector3f(1, 10, 1), Flat);
    EXPECT_TRUE(data->GetSplatDatabase().GetAlphaTextures().empty());
    EXPECT_EQ(BaseTexel(*data, 4, 4), (std::array<int, 4>{255, 255, 255, 255}));
    // Starts with two stale bytes to show that the call empties the vector when there are no
    // splats, instead of leaving old weights behind.
    std::vector<uint8_t> weights = {1, 2};
    data->GetSplatDatabase().ReadAlphaWeights(weights);
    EXPECT_TRUE(weights.empty());
}

TEST_F(SplatTest, FiveSplatsGetARedFirstAndABlackSecondAlphaMap)
{
    TerrainData* data = MakeTerrain(0, Vector3f(1, 10, 1), Flat, false);
    Texture2D* texture = SolidTexture(4, 10, 20, 30);
    for (int i = 0; i < 5; ++i)
        data->GetSplatDatabase().GetSplats().push_back(Splat(texture));
    data->AwakeAfterLoad(kDefaultAwakeFromLoad);
    // One map holds four weights, so five splats need a second map for splat 4.
    ASSERT_EQ(data->GetSplatDatabase().GetAlphaTextures().size(), 2u);
    std::vector<uint8_t> weights;
    data->GetSplatDatabase().ReadAlphaWeights(weights);
    ASSERT_EQ(weights.size(), size_t(5 * 16 * 16));
    // The first texel's five weights. If the second map were filled red like the first, splat 4
    // would also read 255 and the texel's weights would add up to 510.
    EXPECT_EQ(std::vector<uint8_t>(weights.begin(), weights.begin() + 5), (std::vector<uint8_t>{255, 0, 0, 0, 0}));
}

TEST_F(SplatTest, WronglySizedOrMissingMapsAreReportedAndReadAsNothing)
{
    ExpectLoggedError("splatdatabase alphamap");
    TerrainData* data = MakeTerrain(0, Vector3f(1, 10, 1), Flat, false);
    SplatDatabase& splats = data->GetSplatDatabase();
    for (int i = 0; i < 6; ++i)
        splats.GetSplats().push_back(Splat(i == 1 ? nullptr : SolidTexture(4, 255, 255, 255)));
    // The first map of 8 instead of 16 texels is accepted with a warning; the second then does not match.
    splats.GetAlphaTextures().push_back(TextureReference{AlphaMap(*this, 8, 255, 0, 0, 0)->GetInstanceID()});
    // Its red channel is splat 4's weight, set to 255 on purpose: if this map were used,
    // weights[4] would be 255 and the white splat 4 would add its colour to the base map too.
    splats.GetAlphaTextures().push_back(TextureReference{AlphaMap(*this, 16, 255, 0, 0, 0)->GetInstanceID()});
    // Capturing starts just before the load, and the counts are taken before ReadAlphaWeights
    // runs, so each message must appear exactly once up to that point.
    LogCapture log;
    data->AwakeAfterLoad(kDefaultAwakeFromLoad);
    // The resolution follows the first map's real size, which is why the 16-texel map is the one
    // that fails to match.
    EXPECT_EQ(splats.GetAlphamapResolution(), 8);
    EXPECT_EQ(log.Count("splatdatabase alphamap 0 texture size doesn't match alphamap resolution setting: please "
                        "resave the terrain asset."),
              1);
    EXPECT_EQ(log.Count("splatdatabase alphamap 1 texture size doesn't match to other alphamap textures."), 1);
    EXPECT_EQ(log.Count("splatdatabase alphamap 1 is invalid"), 1);
    EXPECT_EQ(log.Count("Terrain splat 1 is null."), 1);
    // Splat 0 (white, weight 255) alone reaches the base map: the null splat 1 has weight 0.
    EXPECT_EQ(BaseTexel(*data, 0, 0), (std::array<int, 4>{254, 254, 254, 0}));
    std::vector<uint8_t> weights;
    splats.ReadAlphaWeights(weights);
    EXPECT_EQ(weights[4], 0); // splat 4: from the second map, read as zero
}

// ---- splat materials over the sample data's terrain shaders ----

class SplatMaterialTest : public TerrainWorld
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and the shader support started before any shader is
        // loaded. The shaders must be loaded before a test asks a SplatMaterialSet for materials,
        // as the tests expect the set to pick these very objects.
        TerrainWorld::SetUp();
        m_Shaders.Start();
        m_First = m_Shaders.Load("Terrain-FirstPass.shader", "Nature/Terrain/Diffuse");
        m_Add = m_Shaders.Load("Terrain-AddPass.shader", "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
        m_Diffuse = m_Shaders.Load("Normal-Diffuse.shader", "Diffuse");
    }
    // Set by SetUp and compared by address in the tests, so a different shader of the same name
    // would not pass.
    Shader* m_First = nullptr;
    Shader* m_Add = nullptr;
    Shader* m_Diffuse = nullptr;
};

TEST_F(SplatMaterialTest, SixSplatsDrawInTwoPassesOfFourAndTwo)
{
    // 17 samples 37.5 apart: 600 units wide and long.
    TerrainData* data = MakeTerrain(0, Vector3f(37.5f, 10, 37.5f), Flat, false);
    std::vector<Texture2D*> textures;
    for (int i = 0; i < 6; ++i)
    {
        textures.push_back(SolidTexture(4, uint8_t(40 * i), 0, 0));
        data->GetSplatDatabase().GetSplats().push_back(Splat(textures.back()));
    }
    // Splat 4 is the first splat of the second pass, so this offset has to show up on _Splat0 of
    // materials[1].
    data->GetSplatDatabase().GetSplats()[4].tileOffset = TerrainVector2{7.5f, 0.0f};
    data->AwakeAfterLoad(kDefaultAwakeFromLoad);
    SplatMaterialSet set(data->GetInstanceID());
    int passes = 0;
    Material** materials = set.GetPassMaterials(nullptr, passes);
    // Stops the test here on a wrong count, because materials[1] is read below.
    ASSERT_EQ(passes, 2);
    EXPECT_EQ(set.GetFirstPassShader(), m_First);
    EXPECT_EQ(set.GetAddPassShader(), m_Add);
    EXPECT_EQ(set.GetBaseMapShader(), m_Diffuse);
    EXPECT_EQ(materials[0]->GetShader(), m_First);
    EXPECT_EQ(materials[1]->GetShader(), m_Add);
    // The add pass goes on top of the first pass, so its queue must come later.
    EXPECT_EQ(materials[1]->GetRenderQueue(), materials[0]->GetRenderQueue() + 1);
    EXPECT_EQ(materials[0]->GetTexture(Name("_Splat3")), textures[3]);
    // Splat i belongs to pass i / 4 and slot i % 4: splat 4 is slot 0 of pass 1, splat 5 is slot
    // 1. Each pass also binds the alpha map of its own number as _Control.
    EXPECT_EQ(materials[1]->GetTexture(Name("_Splat0")), textures[4]);
    EXPECT_EQ(materials[1]->GetTexture(Name("_Splat1")), textures[5]);
    EXPECT_EQ(materials[1]->GetTexture(Name("_Control")), data->GetSplatDatabase().AlphaMapTexture(1));
    // Tile size 15 on 600 units: 40 repeats; an offset of 7.5 is half a tile.
    float scale[2], offset[2];
    materials[1]->GetTextureScale(Name("_Splat0"), scale);
    materials[1]->GetTextureOffset(Name("_Splat0"), offset);
    EXPECT_FLOAT_EQ(scale[0], 40.0f);
    EXPECT_FLOAT_EQ(scale[1], 40.0f);
    EXPECT_FLOAT_EQ(offset[0], 0.5f);
    EXPECT_FLOAT_EQ(offset[1], 0.0f);
    // The base map material is separate from the pass materials: a single texture, the blended
    // base map, stands in for all six splats.
    Material* far = set.GetBaseMapMaterial(nullptr);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->GetShader(), m_Diffuse);
    EXPECT_EQ(far->GetTexture(Name("_MainTex")), data->GetSplatDatabase().BaseMapTexture());
}

TEST_F(SplatMaterialTest, NoSplatsDrawOnePassWithNothingBound)
{
    TerrainData* data = MakeTerrain(0, Vector3f(1, 10, 1), Flat);
    SplatMaterialSet set(data->GetInstanceID());
    int passes = 0;
    Material** materials = set.GetPassMaterials(nullptr, passes);
    // Rounding 0 / 4 up would give no pass at all; one is still expected, so ground without splats
    // gets a material.
    ASSERT_EQ(passes, 1);
    EXPECT_EQ(materials[0]->GetTexture(Name("_Splat0")), nullptr);
    EXPECT_EQ(materials[0]->GetTexture(Name("_Control")), nullptr);
}

TEST_F(SplatMaterialTest, ATemplateWithoutFourSplatsDrawsOnePassAndANewTemplateRemakesTheMaterials)
{
    TerrainData* data = MakeTerrain(0, Vector3f(1, 10, 1), Flat, false);
    for (int i = 0; i < 6; ++i)
        data->GetSplatDatabase().GetSplats().push_back(Splat(SolidTexture(4, 9, 9, 9)));
    data->AwakeAfterLoad(kDefaultAwakeFromLoad);
    Material* plain = Material::CreateMaterial(m_Diffuse, 0);
    SplatMaterialSet set(data->GetInstanceID());
    int passes = 0;
    Material** materials = set.GetPassMaterials(plain, passes);
    EXPECT_EQ(passes, 1); // "Diffuse" has no "SplatCount" of "4"
    EXPECT_EQ(materials[0]->GetShader(), m_Diffuse);
    // Keeps the ID and not the pointer: the next GetPassMaterials call, given another template,
    // destroys this material, and the ID can still be looked up afterwards.
    const int32_t before = materials[0]->GetInstanceID();
    Material* terrainTemplate = Material::CreateMaterial(m_First, 0);
    // The returned array has to be fetched again, as the earlier materials are gone after this
    // call.
    materials = set.GetPassMaterials(terrainTemplate, passes);
    EXPECT_EQ(passes, 2);
    EXPECT_NE(materials[0]->GetInstanceID(), before);
    // A new ID alone would also fit a material that was left alive; the failed lookup shows that
    // the old one was destroyed.
    EXPECT_EQ(FindObjectByInstanceID(before), nullptr);
    EXPECT_EQ(set.GetAddPassShader(), m_Add); // the template's shader names its add pass
}
} // namespace
} // namespace terrain_test
