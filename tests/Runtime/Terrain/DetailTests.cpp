// Terrain details: prototype geometry and the detail atlas, patch meshes (counts from the density map and the
// ordered dither, the same objects on every run), and the detail renderer (which patches are drawn by
// distance, the cache's life, the shader values that wave the grass over the virtual clock).
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "Platform/Host/SystemInfo.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshIntermediateRenderer.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/NativeTerrain.h"
#include "Runtime/Time/TimeManager.h"
#include "tests/Runtime/Terrain/TerrainTestWorld.h"
#include "Runtime/Terrain/TerrainObjects.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

namespace terrain_test
{
namespace
{
int16_t FlatGround(int, int) { return 0; }

class DetailWorld : public TerrainWorld
{
protected:
    void SetUp() override
    {
        TerrainWorld::SetUp();
        m_Shaders.Start();
        m_Diffuse = m_Shaders.Load("Normal-Diffuse.shader", "Diffuse");
    }
    void TearDown() override
    {
        GetRenderManager().SetCurrentCameraID(0);
        TerrainWorld::TearDown();
    }
    void LoadDetailShaders()
    {
        m_Shaders.Load("TerrainDetails-BillboardWaving.shader", "Hidden/TerrainEngine/Details/BillboardWavingDoublePass");
        m_Shaders.Load("TerrainDetails-VertexLit.shader", "Hidden/TerrainEngine/Details/Vertexlit");
        m_Shaders.Load("TerrainDetails-Waving.shader", "Hidden/TerrainEngine/Details/WavingDoublePass");
    }

    // A flat terrain `side` units square (16 cells), with `patches` x `patches` detail patches of `samples`
    // cells a side, all empty.
    TerrainData* MakeDetailTerrain(float side, int patches, int samples)
    {
        TerrainData* data = MakeTerrain(0, Vector3f(side / 16.0f, 10, side / 16.0f), FlatGround);
        DetailDatabase& details = data->GetDetailDatabase();
        details.patchCount = patches;
        details.patchSamples = samples;
        details.patches.assign(size_t(patches) * size_t(patches), DetailPatch());
        return data;
    }
    static DetailPrototype TexturePrototype(Texture2D* texture, int mode, float width = 1.0f, float height = 1.0f)
    {
        DetailPrototype prototype;
        prototype.prototypeTexture.instanceID = texture != nullptr ? texture->GetInstanceID() : 0;
        prototype.renderMode = mode;
        prototype.minWidth = prototype.maxWidth = width;
        prototype.minHeight = prototype.maxHeight = height;
        return prototype;
    }
    // Every cell of layer `layer` (added to the patch when missing) holds n objects.
    static void Fill(DetailDatabase& details, int px, int py, uint8_t layer, uint8_t n)
    {
        DetailPatch& patch = details.patches[size_t(px) + size_t(py) * size_t(details.patchCount)];
        const size_t perLayer = size_t(details.patchSamples) * size_t(details.patchSamples);
        patch.layerIndices.push_back(layer);
        patch.numberOfObjects.resize(patch.layerIndices.size() * perLayer, n);
    }
    static void SetCell(DetailDatabase& details, int px, int py, size_t k, int x, int y, uint8_t n)
    {
        DetailPatch& patch = details.patches[size_t(px) + size_t(py) * size_t(details.patchCount)];
        const size_t S = size_t(details.patchSamples);
        patch.numberOfObjects[k * S * S + size_t(y) * S + size_t(x)] = n;
    }

    Shader* m_Diffuse = nullptr;
};

// ---- prototypes and the atlas ----

using DetailPrototypeTest = DetailWorld;

TEST_F(DetailPrototypeTest, ATexturePrototypeIsOneUprightQuadStandingOnItsLowerEdge)
{
    TerrainData* data = MakeDetailTerrain(16, 1, 4);
    DetailDatabase& details = data->GetDetailDatabase();
    Texture2D* grass = SolidTexture(8, 0, 200, 0);
    details.prototypes.push_back(TexturePrototype(grass, kDetailWavingGrass));
    std::vector<Texture2D*> textures;
    details.RebuildPrototypeMeshes(textures);
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_EQ(textures[0], grass);
    const DetailPrototypeGeometry& quad = details.GetGeometry(0);
    const Vector3f positions[4] = {{-0.5f, 0, 0}, {-0.5f, 1, 0}, {0.5f, 1, 0}, {0.5f, 0, 0}};
    const Vector2f uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const ColorRGBA32 colors[4] = {{160, 160, 160, 0}, {255, 255, 255, 255}, {255, 255, 255, 255}, {160, 160, 160, 0}};
    ASSERT_EQ(quad.vertices.size(), 4u);
    ASSERT_EQ(quad.uvs.size(), 4u);
    ASSERT_EQ(quad.colors.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(quad.vertices[size_t(i)], positions[i]) << i;
        EXPECT_EQ(quad.uvs[size_t(i)].x, uvs[i].x) << i;
        EXPECT_EQ(quad.uvs[size_t(i)].y, uvs[i].y) << i;
        EXPECT_EQ(quad.colors[size_t(i)], colors[i]) << i;
    }
    EXPECT_EQ(quad.indices, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
    EXPECT_TRUE(quad.normals.empty()); // texture details take the terrain's normals

    // A texture that does not resolve (or a mesh prototype without its object) leaves the prototype empty.
    details.prototypes[0].prototypeTexture.instanceID = 0;
    details.RebuildPrototypeMeshes(textures);
    EXPECT_TRUE(details.GetGeometry(0).vertices.empty());
    EXPECT_TRUE(details.GetGeometry(0).indices.empty());
    EXPECT_EQ(textures[0], nullptr);
}

TEST_F(DetailPrototypeTest, AMeshPrototypeTakesItsMeshAndMaterialTextureOrNothing)
{
    TerrainData* data = MakeDetailTerrain(16, 1, 4);
    DetailDatabase& details = data->GetDetailDatabase();
    Texture2D* stone = SolidTexture(8, 90, 90, 90);
    Material* material = Material::CreateMaterial(m_Diffuse, 0);
    material->SetTexture(Name("_MainTex"), stone);
    // A triangle with positions and uvs only.
    Mesh* mesh = Create<Mesh>();
    const Vector3f vertices[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Vector2f uvs[3] = {{0, 0}, {1, 0}, {0, 1}};
    mesh->SetVertices(vertices, 3);
    mesh->SetUv(0, uvs, 3);
    mesh->SetIndices(0, {0, 1, 2}, kMeshTopologyTriangles);
    Mesh* noUvs = Create<Mesh>();
    noUvs->SetVertices(vertices, 3);
    noUvs->SetIndices(0, {0, 1, 2}, kMeshTopologyTriangles);

    struct Case
    {
        const char* what;
        Mesh* mesh;
        int materials;       // material slots on the renderer
        bool materialExists; // slot 0 names the material
        bool built;
    };
    const Case cases[] = {
        {"mesh and one material", mesh, 1, true, true},
        {"no uv channel", noUvs, 1, true, false},
        {"two materials", mesh, 2, true, false},
        {"a material that does not resolve", mesh, 1, false, false},
    };
    for (const Case& c : cases)
    {
        GameObject* prefab = MakeGameObject(Vector3f(0, 0, 0));
        std::string error;
        auto* filter =
            static_cast<MeshFilter*>(AddComponentUnchecked(*prefab, MeshFilter::kClassID, nullptr, nullptr, &error));
        auto* renderer =
            static_cast<Renderer*>(AddComponentUnchecked(*prefab, MeshRenderer::kClassID, nullptr, nullptr, &error));
        filter->SetMesh(c.mesh);
        renderer->SetMaterialCount(c.materials);
        for (int i = 0; i < c.materials; ++i)
            renderer->SetMaterial(PPtr<Material>(c.materialExists ? material->GetInstanceID() : 0), i);
        details.prototypes.assign(1, DetailPrototype());
        details.prototypes[0].usePrototypeMesh = 1;
        details.prototypes[0].renderMode = kDetailVertexLit;
        details.prototypes[0].prototype.instanceID = prefab->GetInstanceID();
        std::vector<Texture2D*> textures;
        details.RebuildPrototypeMeshes(textures);
        const DetailPrototypeGeometry& geometry = details.GetGeometry(0);
        if (!c.built)
        {
            EXPECT_TRUE(geometry.vertices.empty()) << c.what;
            EXPECT_TRUE(geometry.uvs.empty()) << c.what;
            EXPECT_TRUE(geometry.indices.empty()) << c.what;
            EXPECT_EQ(textures[0], nullptr) << c.what;
            continue;
        }
        ASSERT_EQ(geometry.vertices.size(), 3u) << c.what;
        EXPECT_EQ(geometry.vertices[1], Vector3f(1, 0, 0));
        EXPECT_EQ(geometry.indices, (std::vector<uint16_t>{0, 1, 2}));
        // No colour channel: white, opaque; no normals: straight up.
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(geometry.colors[i], ColorRGBA32(255, 255, 255, 255));
            EXPECT_EQ(geometry.normals[i], Vector3f(0, 1, 0));
        }
        EXPECT_EQ(textures[0], stone);
    }
}

TEST_F(DetailPrototypeTest, TheAtlasPacksEachTextureOnceAndPrototypesSharingOneShareItsRectangle)
{
    TerrainData* data = MakeDetailTerrain(16, 1, 4);
    DetailDatabase& details = data->GetDetailDatabase();
    Texture2D* red = SolidTexture(16, 255, 0, 0);
    Texture2D* blue = SolidTexture(16, 0, 0, 255);
    details.prototypes.push_back(TexturePrototype(red, kDetailWavingGrass));
    details.prototypes.push_back(TexturePrototype(red, kDetailBillboard));
    details.prototypes.push_back(TexturePrototype(blue, kDetailWavingGrass));
    EXPECT_TRUE(details.PrototypesChanged());
    details.RefreshDetailAtlas();
    EXPECT_FALSE(details.PrototypesChanged());
    Texture2D* atlas = details.GetAtlasTexture();
    ASSERT_NE(atlas, nullptr);
    EXPECT_NE(atlas->GetInstanceID(), 0);
    // Two distinct 16 x 16 textures, no spacing: 512 texels, 32 x 16 either way round.
    EXPECT_EQ(atlas->GetDataWidth() * atlas->GetDataHeight(), 512);
    const std::vector<Vector2f> a = details.GetGeometry(0).uvs;
    const std::vector<Vector2f> b = details.GetGeometry(1).uvs;
    const std::vector<Vector2f> c = details.GetGeometry(2).uvs;
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
    }
    // Each quad's uvs span its texture's 16 texels of the atlas; red's centre reads red, blue's blue.
    EXPECT_FLOAT_EQ((a[2].x - a[0].x) * float(atlas->GetDataWidth()), 16.0f);
    EXPECT_FLOAT_EQ((a[2].y - a[0].y) * float(atlas->GetDataHeight()), 16.0f);
    EXPECT_FLOAT_EQ((c[2].x - c[0].x) * float(atlas->GetDataWidth()), 16.0f);
    const ColorRGBAf redTexel = atlas->GetPixelBilinear(0, (a[0].x + a[2].x) / 2, (a[0].y + a[2].y) / 2);
    const ColorRGBAf blueTexel = atlas->GetPixelBilinear(0, (c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    EXPECT_NEAR(redTexel.r, 1.0f, 0.01f);
    EXPECT_NEAR(redTexel.b, 0.0f, 0.01f);
    EXPECT_NEAR(blueTexel.b, 1.0f, 0.01f);
    EXPECT_NEAR(blueTexel.r, 0.0f, 0.01f);

    // Refreshing again without a change does nothing; marking the prototypes changed repacks with the new
    // texture (the same atlas object).
    details.prototypes[2].prototypeTexture.instanceID = red->GetInstanceID();
    details.RefreshIfChanged();
    EXPECT_EQ(details.GetGeometry(2).uvs[0].x, c[0].x); // still blue's place
    details.MarkPrototypesChanged();
    details.RefreshIfChanged();
    EXPECT_EQ(details.GetAtlasTexture(), atlas);
    EXPECT_EQ(atlas->GetDataWidth() * atlas->GetDataHeight(), 256); // one texture left
    EXPECT_EQ(details.GetGeometry(2).uvs[2].x, 1.0f);
}

TEST_F(DetailPrototypeTest, ANewAtlasIsTwoByTwoClampedAndTakesTheLinearColourSpaceOfAnyTexture)
{
    TerrainData* data = MakeDetailTerrain(16, 1, 4);
    DetailDatabase& details = data->GetDetailDatabase();
    details.prototypes.push_back(TexturePrototype(nullptr, kDetailWavingGrass));
    details.RefreshDetailAtlas();
    Texture2D* atlas = details.GetAtlasTexture();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->GetDataWidth(), 2);
    EXPECT_EQ(atlas->GetDataHeight(), 2);
    EXPECT_EQ(atlas->GetSettings().m_WrapMode, int(kTexWrapClamp));
    EXPECT_EQ(atlas->GetStoredColorSpace(), 0);
    Texture2D* linear = SolidTexture(8, 1, 2, 3);
    linear->SetStoredColorSpace(1);
    details.prototypes.push_back(TexturePrototype(linear, kDetailWavingGrass));
    details.MarkPrototypesChanged();
    details.RefreshIfChanged();
    EXPECT_EQ(atlas->GetStoredColorSpace(), 1);
}

TEST_F(DetailPrototypeTest, APreloadedAtlasIsBuiltOnlyWhenEveryListedTextureResolves)
{
    TerrainData* data = MakeDetailTerrain(16, 1, 4);
    DetailDatabase& details = data->GetDetailDatabase();
    Texture2D* first = SolidTexture(16, 255, 0, 0);
    Texture2D* gone = SolidTexture(16, 0, 255, 0);
    Texture2D* third = SolidTexture(16, 0, 0, 255);
    const int32_t goneID = gone->GetInstanceID();
    DestroyObjectImmediate(gone, true);
    for (Texture2D* texture : {first, third})
        details.prototypes.push_back(TexturePrototype(texture, kDetailWavingGrass));
    details.preloadTextureAtlasData = {TextureReference{first->GetInstanceID()}, TextureReference{goneID},
                                       TextureReference{third->GetInstanceID()}};
    details.BuildPreloadedAtlas();
    EXPECT_EQ(details.GetAtlasTexture(), nullptr);
    details.RefreshDetailAtlas(); // packs the prototypes' textures itself
    ASSERT_NE(details.GetAtlasTexture(), nullptr);
    EXPECT_EQ(details.GetAtlasTexture()->GetDataWidth() * details.GetAtlasTexture()->GetDataHeight(), 512);

    // All listed textures resolve: the loading thread's atlas has no id until the main thread registers it
    // and moves the prototypes' uvs into its rectangles.
    details.preloadTextureAtlasData = {TextureReference{first->GetInstanceID()},
                                       TextureReference{third->GetInstanceID()}};
    details.BuildPreloadedAtlas();
    Texture2D* preloaded = details.GetAtlasTexture();
    ASSERT_NE(preloaded, nullptr);
    EXPECT_EQ(preloaded->GetInstanceID(), 0);
    ASSERT_EQ(details.GetAtlasRects().size(), 2u);
    const Rectf second = details.GetAtlasRects()[1];
    EXPECT_FLOAT_EQ(second.width * float(preloaded->GetDataWidth()), 16.0f);
    details.MarkPrototypesChanged();
    details.RefreshIfChanged();
    EXPECT_NE(preloaded->GetInstanceID(), 0);
    EXPECT_EQ(FindObjectByInstanceID(preloaded->GetInstanceID()), preloaded);
    EXPECT_FLOAT_EQ(details.GetGeometry(1).uvs[0].x, second.x);
    EXPECT_FLOAT_EQ(details.GetGeometry(1).uvs[2].x, second.x + second.width);
}

// ---- patch meshes ----

using DetailPatchMeshTest = DetailWorld;

// The cell (x, y) of the patch that an object's normalised terrain position (second uv) lies in.
std::pair<int, int> CellOf(const Vector2f& uv, int patchCount, int samples)
{
    return {int(uv.x * float(patchCount * samples)), int(uv.y * float(patchCount * samples))};
}

TEST_F(DetailPatchMeshTest, ObjectCountsFollowTheDensityThroughTheOrderedDither)
{
    TerrainData* data = MakeDetailTerrain(16, 1, 8);
    DetailDatabase& details = data->GetDetailDatabase();
    details.prototypes.push_back(TexturePrototype(SolidTexture(8, 9, 9, 9), kDetailWavingGrass));
    details.RefreshDetailAtlas();
    Fill(details, 0, 0, 0, 1);
    int vertices = 0, indices = 0;
    // Density 1: every cell its one object (the offsets all lie below 1).
    details.CountPatchGeometry(details.patches[0], kDetailWavingGrass, 1.0f, vertices, indices);
    EXPECT_EQ(vertices, 64 * 4);
    EXPECT_EQ(indices, 64 * 6);
    // Density 0.5 and one object a cell: exactly the 32 cells whose threshold is above 32.
    details.CountPatchGeometry(details.patches[0], kDetailWavingGrass, 0.5f, vertices, indices);
    EXPECT_EQ(vertices, 32 * 4);
    EXPECT_EQ(indices, 32 * 6);
    Mesh* mesh = details.BuildPatchMesh(0, 0, kDetailWavingGrass, 16, 16, 0.5f);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertexCount(), 128u);
    std::set<std::pair<int, int>> cells;
    for (const Vector2f& uv : mesh->GetUv(1))
        cells.insert(CellOf(uv, 1, 8));
    EXPECT_EQ(cells.size(), 32u);
    // Row 0 of the pattern: 1, 49, 13, 61, 4, 52, 16, 64 (cell x = row, y = column).
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(cells.count({0, y}), (y % 2 == 1) ? 1u : 0u) << y;
    // Row 2: 9, 57, 5, 53, 12, 60, 8, 56; row 1: 33, 17, 45, 29, 36, 20, 48, 32.
    EXPECT_EQ(cells.count({2, 1}), 1u);
    EXPECT_EQ(cells.count({2, 2}), 0u);
    EXPECT_EQ(cells.count({1, 0}), 1u);
    EXPECT_EQ(cells.count({1, 7}), 0u);
    DeleteObject(mesh);
    // Density 0 (and an empty patch) give no mesh at all.
    EXPECT_EQ(details.BuildPatchMesh(0, 0, kDetailWavingGrass, 16, 16, 0.0f), nullptr);
}

TEST_F(DetailPatchMeshTest, ACellsObjectsStandWhereItsSeededGeneratorPutsThem)
{
    TerrainData* data = MakeDetailTerrain(16, 1, 4);
    DetailDatabase& details = data->GetDetailDatabase();
    details.prototypes.push_back(TexturePrototype(SolidTexture(8, 9, 9, 9), kDetailBillboard, 1.0f, 2.0f));
    details.RefreshDetailAtlas();
    Fill(details, 0, 0, 0, 0);
    SetCell(details, 0, 0, 0, 0, 0, 2); // cell (0, 0): two billboards
    Mesh* mesh = details.BuildPatchMesh(0, 0, kDetailBillboard, 16, 16, 1.0f);
    ASSERT_NE(mesh, nullptr);
    // Two objects of four vertices, all on two places on the ground, and twelve indices.
    ASSERT_EQ(mesh->GetVertexCount(), 8u);
    EXPECT_EQ(mesh->GetTotalIndexCount(), 12u);
    const std::vector<Vector3f> positions = mesh->GetVertices();
    // Seed 0 for the cell: the generator's first two draws are 0.5841396 and 0.5840824 (worked out from the
    // xor-shift by hand), a quarter of the patch's 16 units each.
    EXPECT_NEAR(positions[0].x, 0.5841396f * 4.0f, 1e-4f);
    EXPECT_NEAR(positions[0].z, 0.5840824f * 4.0f, 1e-4f);
    EXPECT_EQ(positions[0].y, 0.0f);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(positions[size_t(i)], positions[0]);
    for (int i = 5; i < 8; ++i)
        EXPECT_EQ(positions[size_t(i)], positions[4]);
    EXPECT_NE(positions[4], positions[0]);
    EXPECT_LT(positions[4].x, 4.0f);
    EXPECT_LT(positions[4].z, 4.0f);
    // The corners: half width 0.5, height 2.
    const std::vector<Vector4f> corners = mesh->GetTangents();
    EXPECT_EQ(corners[0], Vector4f(-0.5f, 0, 0, 0));
    EXPECT_EQ(corners[1], Vector4f(-0.5f, 2, 0, 0));
    EXPECT_EQ(corners[2], Vector4f(0.5f, 2, 0, 0));
    EXPECT_EQ(corners[3], Vector4f(0.5f, 0, 0, 0));
    // The second object's indices start at vertex 4.
    const std::vector<uint16_t> indices = mesh->GetSubMeshIndices(0);
    EXPECT_EQ(std::vector<uint16_t>(indices.begin() + 6, indices.end()), (std::vector<uint16_t>{4, 5, 6, 6, 7, 4}));
    // The points lie on the ground, yet the bounds cover the billboards: grown by max(0.5, 2) sideways,
    // half the height upwards.
    const AABB bounds = mesh->GetBounds();
    EXPECT_NEAR(bounds.GetExtent().y, 1.0f, 1e-5f);
    EXPECT_NEAR(bounds.GetCenter().y, 1.0f, 1e-5f);
    EXPECT_NEAR(bounds.GetExtent().x, std::fabs(positions[4].x - positions[0].x) / 2 + 2.0f, 1e-4f);
    DeleteObject(mesh);
}

TEST_F(DetailPatchMeshTest, APatchMeshIsTheSameOnEveryRunAndInAnyOrder)
{
    TerrainData* data = MakeDetailTerrain(64, 8, 4);
    DetailDatabase& details = data->GetDetailDatabase();
    details.prototypes.push_back(TexturePrototype(SolidTexture(8, 9, 9, 9), kDetailWavingGrass, 0.5f, 1.0f));
    details.prototypes[0].maxWidth = 1.5f;
    details.RefreshDetailAtlas();
    Fill(details, 3, 5, 0, 3);
    Fill(details, 5, 3, 0, 2);
    auto snapshot = [&](int x, int y)
    {
        Mesh* mesh = details.BuildPatchMesh(x, y, kDetailWavingGrass, 64, 64, 0.8f);
        EXPECT_NE(mesh, nullptr);
        std::vector<Vector3f> positions = mesh->GetVertices();
        std::vector<ColorRGBA32> colors = mesh->GetColors();
        DeleteObject(mesh);
        return std::make_pair(positions, colors);
    };
    const auto a = snapshot(3, 5);
    const auto b = snapshot(5, 3);
    EXPECT_EQ(snapshot(5, 3), b);
    EXPECT_EQ(snapshot(3, 5), a);
    EXPECT_NE(a.first, b.first);
    // Patch (3, 5) covers x 24..32 and z 40..48.
    for (const Vector3f& p : a.first)
    {
        EXPECT_GT(p.x, 24.0f - 1.0f);
        EXPECT_LT(p.x, 32.0f + 1.0f);
        EXPECT_GT(p.z, 40.0f - 1.0f);
        EXPECT_LT(p.z, 48.0f + 1.0f);
    }
}

TEST_F(DetailPatchMeshTest, OnlyTheLayersOfTheModeCountAndTheVertexCapCutsTheRest)
{
    TerrainData* data = MakeDetailTerrain(16, 1, 8);
    DetailDatabase& details = data->GetDetailDatabase();
    Texture2D* texture = SolidTexture(8, 9, 9, 9);
    details.prototypes.push_back(TexturePrototype(texture, kDetailWavingGrass));
    details.prototypes.push_back(TexturePrototype(texture, kDetailBillboard));
    details.RefreshDetailAtlas();
    Fill(details, 0, 0, 1, 1); // billboards only
    EXPECT_EQ(details.BuildPatchMesh(0, 0, kDetailWavingGrass, 16, 16, 1.0f), nullptr);
    EXPECT_EQ(details.BuildPatchMesh(0, 0, kDetailVertexLit, 16, 16, 1.0f), nullptr);
    // 64 cells of 255 grass quads are 65280 vertices: cut to 50000, 12500 quads.
    Fill(details, 0, 0, 0, 255);
    Fill(details, 0, 0, 0, 255); // a second grass layer adds nothing past the cap
    int vertices = 0, indices = 0;
    details.CountPatchGeometry(details.patches[0], kDetailWavingGrass, 1.0f, vertices, indices);
    EXPECT_EQ(vertices, 50000);
    EXPECT_EQ(indices, 75000);
    Mesh* mesh = details.BuildPatchMesh(0, 0, kDetailWavingGrass, 16, 16, 1.0f);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertexCount(), 50000u);
    EXPECT_EQ(mesh->GetTotalIndexCount(), 75000u);
    DeleteObject(mesh);
}

TEST_F(DetailPatchMeshTest, VertexColoursAreTheObjectColourTimesThePrototypes)
{
    const ColorRGBA32 source[2] = {{255, 128, 0, 255}, {160, 160, 160, 0}};
    ColorRGBA32 out[3];
    MultiplyVertexColors(source, out, ColorRGBA32(255, 127, 63, 0), 1, 2);
    // (s x (c + 1)) >> 8: 255 x 256 >> 8 = 255, 128 x 128 >> 8 = 64, 255 x 1 >> 8 = 0, 160 x 64 >> 8 = 40.
    EXPECT_EQ(out[1], ColorRGBA32(255, 64, 0, 0));
    EXPECT_EQ(out[2], ColorRGBA32(160, 80, 40, 0));
}

// ---- the renderer ----

class DetailRendererTest : public DetailWorld
{
protected:
    void SetUp() override
    {
        DetailWorld::SetUp();
        s_Clock = 100.0;
        HostSetMonotonicClockSource([] { return s_Clock; });
        m_Time = Create<TimeManager>();
        SetManagerInTable(kTimeManager, m_Time);
    }
    void TearDown() override
    {
        SetManagerInTable(kTimeManager, nullptr);
        HostSetMonotonicClockSource(nullptr);
        DetailWorld::TearDown();
    }
    Camera* MakeCamera(const Vector3f& position, const Vector3f& euler)
    {
        GameObject* go = MakeGameObject(position);
        go->GetTransform().SetRotation(EulerToQuaternion(euler * (3.14159265f / 180.0f)));
        std::string error;
        auto* camera = static_cast<Camera*>(AddComponentUnchecked(*go, Camera::kClassID, nullptr, nullptr, &error));
        camera->SetFov(90.0f);
        return camera;
    }
    // A 64-unit terrain of 8 x 8 patches of 4 x 4 cells, one grass quad (1 x 1) in every cell.
    TerrainData* MakeMeadow()
    {
        TerrainData* data = MakeDetailTerrain(64, 8, 4);
        DetailDatabase& details = data->GetDetailDatabase();
        details.prototypes.push_back(TexturePrototype(SolidTexture(8, 9, 9, 9), kDetailWavingGrass));
        details.prototypes.push_back(TexturePrototype(SolidTexture(8, 9, 9, 9), kDetailVertexLit));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                Fill(details, x, y, 0, 1);
        return data;
    }
    static int MeshCount(const DetailPatchCache& cache)
    {
        int count = 0;
        for (const auto& [key, entry] : cache)
            count += entry.mesh != nullptr ? 1 : 0;
        return count;
    }
    static inline double s_Clock = 0.0;
    TimeManager* m_Time = nullptr;
};

TEST_F(DetailRendererTest, NearPatchesAreDrawnAndThoseLeftBehindAreDropped)
{
    LoadDetailShaders();
    TerrainData* data = MakeMeadow();
    // Straight down from 50 units over the middle, seeing all of it; grass tops stand at 1. Distance 51:
    // d^2 = 2601 = 49^2 + 200, so a patch is drawn when its nearest point lies within sqrt(200) = 14.1
    // across: the 4 x 4 patches 2..5 (their nearest points 0, 8 or 8 x sqrt(2) away, the next ring 16).
    Camera* camera = MakeCamera(Vector3f(32, 50, 32), Vector3f(90, 0, 0));
    TerrainDetailRenderer renderer(data->GetInstanceID(), -1, 0, 0, 0);
    renderer.DrawForCamera(*camera, 0, true, 51.0f, 1.0f);
    EXPECT_EQ(renderer.GetCache(kDetailWavingGrass).size(), 64u); // the reach covers the whole terrain
    EXPECT_EQ(MeshCount(renderer.GetCache(kDetailWavingGrass)), 64);
    EXPECT_EQ(MeshCount(renderer.GetCache(kDetailVertexLit)), 0);
    EXPECT_EQ(renderer.GetSubmittedCount(kDetailWavingGrass), 16);
    EXPECT_EQ(renderer.GetSubmittedCount(kDetailVertexLit), 0);
    int visible = 0;
    for (const auto& [key, entry] : renderer.GetCache(kDetailWavingGrass))
        if (entry.visible)
        {
            ++visible;
            EXPECT_GE(entry.x, 2);
            EXPECT_LE(entry.x, 5);
            EXPECT_GE(entry.y, 2);
            EXPECT_LE(entry.y, 5);
        }
    EXPECT_EQ(visible, 16);
    EXPECT_EQ(camera->GetIntermediateRenderers().GetRendererCount(), 16u);
    // Looking straight down, the projected up vector vanishes: both camera vectors are zero.
    EXPECT_EQ(renderer.GetCameraUp(), Vector3f(0, 0, 0));
    EXPECT_EQ(renderer.GetCameraRight(), Vector3f(0, 0, 0));

    // Far past the z = 64 edge, only the last row lies within reach: the rest leave the cache and their meshes
    // go; nothing is near enough to draw.
    const int32_t leftBehind = renderer.GetCache(kDetailWavingGrass).begin()->second.mesh->GetInstanceID();
    camera->GetGameObjectPtr()->GetTransform().SetPosition(Vector3f(32, 50, 300));
    camera->GetIntermediateRenderers().Clear(0);
    renderer.DrawForCamera(*camera, 0, true, 51.0f, 1.0f);
    EXPECT_EQ(renderer.GetCache(kDetailWavingGrass).size(), 8u);
    for (const auto& [key, entry] : renderer.GetCache(kDetailWavingGrass))
        EXPECT_EQ(entry.y, 7);
    EXPECT_EQ(FindObjectByInstanceID(leftBehind), nullptr);
    EXPECT_EQ(renderer.GetSubmittedCount(kDetailWavingGrass), 0);
    camera->GetIntermediateRenderers().Clear(0);
}

TEST_F(DetailRendererTest, WithoutCollectingEveryPatchIsBuiltAtOnceAndKept)
{
    LoadDetailShaders();
    TerrainData* data = MakeMeadow();
    Camera* camera = MakeCamera(Vector3f(32, 50, 300), Vector3f(90, 0, 0));
    TerrainDetailRenderer renderer(data->GetInstanceID(), -1, 0, 0, 0);
    renderer.DrawForCamera(*camera, 0, false, 51.0f, 1.0f);
    EXPECT_EQ(MeshCount(renderer.GetCache(kDetailWavingGrass)), 64);
    EXPECT_EQ(renderer.GetSubmittedCount(kDetailWavingGrass), 0);
    renderer.DrawForCamera(*camera, 0, false, 51.0f, 1.0f);
    EXPECT_EQ(MeshCount(renderer.GetCache(kDetailWavingGrass)), 64);
    // A patch marked dirty is dropped; a reset empties every cache.
    data->GetDetailDatabase().patches[9].dirty = true; // patch (1, 1)
    renderer.DropDirtyPatches();
    EXPECT_EQ(renderer.GetCache(kDetailWavingGrass).size(), 63u);
    EXPECT_EQ(renderer.GetCache(kDetailWavingGrass).count(9u), 0u);
    // A mesh destroyed elsewhere is neither drawn nor deleted again.
    DestroyObjectImmediate(renderer.GetCache(kDetailWavingGrass).at(0u).mesh, true);
    Camera* over = MakeCamera(Vector3f(32, 50, 32), Vector3f(90, 0, 0));
    renderer.DrawForCamera(*over, 0, false, 51.0f, 1.0f);
    EXPECT_EQ(renderer.GetSubmittedCount(kDetailWavingGrass), 16);
    over->GetIntermediateRenderers().Clear(0);
    EXPECT_FALSE(renderer.GetCache(kDetailWavingGrass).at(0u).visible);
    renderer.ClearCache();
    EXPECT_TRUE(renderer.GetCache(kDetailWavingGrass).empty());
    camera->GetIntermediateRenderers().Clear(0);
}

TEST_F(DetailRendererTest, DensityIsClampedAndNoDensityBuildsNothing)
{
    LoadDetailShaders();
    TerrainData* data = MakeMeadow();
    Camera* camera = MakeCamera(Vector3f(32, 50, 32), Vector3f(90, 0, 0));
    TerrainDetailRenderer over(data->GetInstanceID(), -1, 0, 0, 0);
    over.DrawForCamera(*camera, 0, true, 51.0f, 1.7f);
    // Density 1: each of a patch's 16 cells its one quad.
    EXPECT_EQ(over.GetCache(kDetailWavingGrass).at(0u).mesh->GetVertexCount(), 16u * 4u);
    TerrainDetailRenderer under(data->GetInstanceID(), -1, 0, 0, 0);
    under.DrawForCamera(*camera, 0, true, 51.0f, -0.5f);
    EXPECT_EQ(MeshCount(under.GetCache(kDetailWavingGrass)), 0);
    EXPECT_TRUE(under.GetCache(kDetailWavingGrass).at(0u).empty);
    EXPECT_EQ(under.GetSubmittedCount(kDetailWavingGrass), 0);
    camera->GetIntermediateRenderers().Clear(0);
}

TEST_F(DetailRendererTest, TheGrassWavesWithTheVirtualClockAndMeshDetailsDoNot)
{
    LoadDetailShaders();
    TerrainData* data = MakeMeadow();
    DetailDatabase& details = data->GetDetailDatabase();
    details.wavingGrassStrength = 0.5f;
    details.wavingGrassAmount = 0.5f;
    details.wavingGrassSpeed = 0.5f;
    details.wavingGrassTint = TerrainFloatColor{0.7f, 0.6f, 0.5f, 0.0f};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            Fill(details, x, y, 1, 1); // quads drawn as vertex-lit details too
    // Level with the grass, looking along +z from the middle of the near edge.
    Camera* camera = MakeCamera(Vector3f(32, 2, 1), Vector3f(0, 0, 0));
    TerrainDetailRenderer renderer(data->GetInstanceID(), -1, 0, 0, 0);
    // The clock's first two frames after its start (held, then one nominal step); then 20 frames of 0.05 s.
    for (int frame = 0; frame < 2; ++frame)
    {
        s_Clock += 0.05;
        m_Time->AdvanceFrame();
    }
    for (int frame = 0; frame < 20; ++frame)
    {
        s_Clock += 0.05;
        m_Time->AdvanceFrame();
        ASSERT_NEAR(m_Time->GetDeltaTime(), 0.05f, 1e-5f);
        camera->GetIntermediateRenderers().Clear(0);
        renderer.DrawForCamera(*camera, 0, true, 20.0f, 1.0f);
    }
    // One second at strength 0.5: 1 x 0.5 x 0.05.
    EXPECT_NEAR(renderer.GetWaveTime(), 0.025f, 1e-5f);
    EXPECT_EQ(renderer.GetCameraUp(), Vector3f(0, 1, 0));
    EXPECT_EQ(renderer.GetCameraRight(), Vector3f(1, 0, 0));
    const IntermediateRenderers& list = camera->GetIntermediateRenderers();
    ASSERT_GT(list.GetRendererCount(), 0u);
    const int32_t waveName = Name("_WaveAndDistance");
    bool sawGrass = false, sawMesh = false;
    for (uint64_t i = 0; i < list.GetRendererCount(); ++i)
    {
        const BaseRenderer* r = list.GetSceneNodes()[i].renderer;
        const CustomPropertyBlock* block = r->GetCustomProperties();
        ASSERT_NE(block, nullptr);
        for (const CustomPropertyEntry& entry : block->entries)
        {
            if (entry.name != waveName)
                continue;
            const float* v = &block->values[size_t(entry.offset)];
            EXPECT_NEAR(v[0], 0.025f, 1e-5f);
            EXPECT_FLOAT_EQ(v[1], 0.2f);
            EXPECT_FLOAT_EQ(v[3], 400.0f);
            const bool grass = r->GetMaterial(0).GetInstanceID() == renderer.GetMaterial(kDetailWavingGrass)->GetInstanceID();
            EXPECT_FLOAT_EQ(v[2], grass ? 3.0f : 0.0f);
            (grass ? sawGrass : sawMesh) = true;
        }
        EXPECT_EQ(static_cast<const MeshIntermediateRenderer*>(r)->GetLightmapIndex(), 255);
    }
    EXPECT_TRUE(sawGrass);
    EXPECT_TRUE(sawMesh);
    camera->GetIntermediateRenderers().Clear(0);
}

TEST_F(DetailRendererTest, APatchExactlyAtTheDistanceIsStillDrawn)
{
    LoadDetailShaders();
    // One patch of billboards 1 high: their bounds reach from the ground (0) to exactly 1.
    TerrainData* data = MakeDetailTerrain(16, 1, 4);
    DetailDatabase& details = data->GetDetailDatabase();
    details.prototypes.push_back(TexturePrototype(SolidTexture(8, 9, 9, 9), kDetailBillboard, 1.0f, 1.0f));
    Fill(details, 0, 0, 0, 1);
    // Straight above the middle, 3 over the billboards' tops.
    Camera* camera = MakeCamera(Vector3f(8, 4, 8), Vector3f(90, 0, 0));
    TerrainDetailRenderer renderer(data->GetInstanceID(), -1, 0, 0, 0);
    renderer.DrawForCamera(*camera, 0, true, 3.0f, 1.0f);
    EXPECT_EQ(renderer.GetSubmittedCount(kDetailBillboard), 1);
    renderer.DrawForCamera(*camera, 0, true, 2.999f, 1.0f);
    EXPECT_EQ(renderer.GetSubmittedCount(kDetailBillboard), 0);
    camera->GetIntermediateRenderers().Clear(0);
}

TEST_F(DetailRendererTest, MissingDetailShadersFallBackToDiffuseWithOneMessage)
{
    TerrainData* data = MakeMeadow();
    LogCapture log;
    TerrainDetailRenderer renderer(data->GetInstanceID(), -1, 0, 0, 0);
    EXPECT_EQ(log.Count("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse "
                        "shader in Graphics settings."),
              1);
    for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
    {
        ASSERT_NE(renderer.GetMaterial(mode), nullptr);
        EXPECT_EQ(renderer.GetMaterial(mode)->GetShader(), m_Diffuse);
        EXPECT_EQ(renderer.GetMaterial(mode)->GetHideFlags(), kTerrainHideFlags);
    }
}

// The native terrain resets its detail renderers when the density changes.
TEST_F(DetailRendererTest, ChangingTheTerrainsDensityResetsItsDetailRenderers)
{
    LoadDetailShaders();
    TerrainData* data = MakeMeadow();
    GameObject* go = MakeGameObject(Vector3f(0, 0, 0));
    Camera* camera = MakeCamera(Vector3f(32, 50, 32), Vector3f(90, 0, 0));
    GetRenderManager().SetCurrentCameraID(camera->GetInstanceID());
    NativeTerrain terrain(go);
    terrain.SetTerrainDataID(data->GetInstanceID());
    TerrainRendererSet* set = terrain.GetRendererSet();
    ASSERT_NE(set, nullptr);
    set->details->DrawForCamera(*camera, 0, true, 51.0f, 1.0f);
    EXPECT_EQ(MeshCount(set->details->GetCache(kDetailWavingGrass)), 64);
    terrain.SetDetailObjectDensity(1.0f); // unchanged
    EXPECT_EQ(MeshCount(set->details->GetCache(kDetailWavingGrass)), 64);
    terrain.SetDetailObjectDensity(0.5f);
    EXPECT_TRUE(set->details->GetCache(kDetailWavingGrass).empty());
    camera->GetIntermediateRenderers().Clear(0);
}
} // namespace
} // namespace terrain_test
