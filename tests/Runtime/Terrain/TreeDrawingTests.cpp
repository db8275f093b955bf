// The trees' drawing: the imposter atlas's layout and its redraw rules (pictures redrawn only after the view
// has been still for 16 refreshes, or when it turns), the partition's build, growth and view cells, and the
// drawer's split of trees into meshes, fading meshes, single billboards and far groups by distance, with the
// values worked out by hand from the distances.
#include <cmath>
#include <fstream>
#include <sstream>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Terrain/NativeTerrain.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Terrain/TreeDrawer.h"
#include "Runtime/Terrain/TreeImposterAtlas.h"
#include "Runtime/Terrain/TreePartition.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Time/TimeManager.h"
#include "tests/Runtime/Terrain/TreeTestWorld.h"
#include "tests/support/LogCapture.h"

namespace terrain_test
{
namespace
{
constexpr float kDegree = 3.14159265358979f / 180.0f;

class TreeDrawingTest : public TreeWorld
{
protected:
    void SetUp() override
    {
        TreeWorld::SetUp();
        m_Time = Create<TimeManager>();
        SetManagerInTable(kTimeManager, m_Time);
    }
    void TearDown() override
    {
        m_Drawer.reset();
        GetRenderManager().SetCurrentCameraID(0);
        SetManagerInTable(kTimeManager, nullptr);
        TreeWorld::TearDown();
    }

    // A camera at `position` turned by (pitch, yaw) degrees; yaw 90 looks along +x.
    Camera* MakeCamera(const Vector3f& position, float pitch, float yaw)
    {
        GameObject* go = MakeGameObject(position);
        std::string error;
        auto* camera = static_cast<Camera*>(AddComponentUnchecked(*go, Camera::kClassID, nullptr, nullptr, &error));
        Turn(*camera, pitch, yaw);
        GetRenderManager().SetCurrentCameraID(camera->GetInstanceID());
        return camera;
    }
    static void Turn(Camera& camera, float pitch, float yaw)
    {
        camera.GetGameObjectPtr()->GetTransform().SetRotation(EulerToQuaternion(Vector3f(pitch * kDegree, yaw * kDegree, 0)));
        // The test's objects have no message tables: the camera is told of its move here.
        camera.TransformChanged();
    }

    // A terrain 160 units square, flat at height 0, with one prototype: a box 2 wide and 6 tall standing on
    // its base, drawn with the tree shader.
    TerrainData* Forest(const std::vector<TreeInstance>& trees)
    {
        TerrainData* data = FlatTerrain(10.0f);
        Mesh* mesh = BoxMesh(Vector3f(0, 3, 0), Vector3f(1, 3, 1));
        GameObject* prefab = Prefab("Box Tree", mesh, {TreeMaterial(m_Leaves, ColorRGBAf(0.2f, 0.6f, 0.2f, 1), 0.3f)});
        TreePrototype prototype;
        prototype.prefab.instanceID = prefab->GetInstanceID();
        data->GetTreeDatabase().GetTreePrototypes().push_back(prototype);
        data->GetTreeDatabase().GetTreeInstances() = trees;
        data->AwakeAfterLoad(kDefaultAwakeFromLoad);
        return data;
    }
    // A tree `distance` units along +x from (5, 0, 80), on the terrain above.
    static TreeInstance At(float distance) { return PlacedTree((5.0f + distance) / 160.0f, 0.5f, 0); }

    TreeDrawer& MakeDrawer(TerrainData* data)
    {
        m_Drawer = std::make_unique<TreeDrawer>(&data->GetTreeDatabase(), Vector3f(0, 0, 0), -1);
        return *m_Drawer;
    }

    TimeManager* m_Time = nullptr;
    std::unique_ptr<TreeDrawer> m_Drawer;
};

// ---- the imposter atlas ----

TEST_F(TreeDrawingTest, TheAtlasWidthIsTheNearerPowerOfTwoOfTheStripsAndAtMost2048)
{
    std::vector<Rectf> rectangles;
    // (128 + 1) + (256 + 1) = 386: 512 is nearer than 256 by the rule (130 < 126 fails).
    EXPECT_EQ(TreeImposterAtlas::LayoutAtlas({0.5f, 2.0f}, rectangles), 512);
    ASSERT_EQ(rectangles.size(), 2u);
    EXPECT_FLOAT_EQ(rectangles[0].x, 1.0f / 512);
    EXPECT_FLOAT_EQ(rectangles[0].width, 128.0f / 386 - 2.0f / 512);
    EXPECT_FLOAT_EQ(rectangles[1].x, 1.0f / 512 + 128.0f / 386);
    EXPECT_FLOAT_EQ(rectangles[1].width, 256.0f / 386 - 2.0f / 512);
    EXPECT_FLOAT_EQ(rectangles[1].height, 1.0f);
    // One strip of 257: 257 - 256 = 1 < 511, so 256.
    EXPECT_EQ(TreeImposterAtlas::LayoutAtlas({1.0f}, rectangles), 256);
    // Nine full strips: 2313, past 2048.
    EXPECT_EQ(TreeImposterAtlas::LayoutAtlas(std::vector<float>(9, 1.0f), rectangles), 2048);
    EXPECT_EQ(TreeImposterAtlas::LayoutAtlas({}, rectangles), 0);
}

TEST_F(TreeDrawingTest, ImpostersAreRedrawnIntoTheMipmappedTextureOnlyAfterTheViewHasBeenStillFor16Refreshes)
{
    TerrainData* data = Forest({At(10)});
    TreeImposterAtlas atlas(&data->GetTreeDatabase());
    ASSERT_TRUE(atlas.IsSupported());
    ASSERT_NE(atlas.GetImposterCamera(), nullptr);
    EXPECT_EQ(atlas.GetImposterCamera()->GetGameObjectPtr()->GetHideFlags(), 13);
    EXPECT_STREQ(atlas.GetCurrentTexture()->GetName(), "Tree Imposter Texture");
    Camera* camera = MakeCamera(Vector3f(5, 2, 80), 10, 90);
    const auto clears = [this] { return m_Device.CountCalls("Clear"); };

    // B has no surfaces yet: the first refresh draws into it and reports no change.
    EXPECT_TRUE(atlas.IsUsingMipmappedTexture());
    int before = clears();
    EXPECT_FALSE(atlas.RefreshImposters(*camera));
    EXPECT_GT(clears(), before);
    EXPECT_TRUE(atlas.IsUsingMipmappedTexture());
    EXPECT_TRUE(atlas.GetCurrentTexture()->IsCreated());
    // A turn of a degree: drawn again, into A, a change.
    Turn(*camera, 10, 91);
    EXPECT_TRUE(atlas.RefreshImposters(*camera));
    EXPECT_FALSE(atlas.IsUsingMipmappedTexture());
    // 16 still refreshes draw nothing; a yaw 359.95 degrees on counts as still too.
    Turn(*camera, 10, 91 + 359.95f);
    before = clears();
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(atlas.RefreshImposters(*camera)) << i;
    EXPECT_EQ(clears(), before);
    EXPECT_EQ(atlas.GetSteadyCount(), 16);
    EXPECT_FALSE(atlas.IsUsingMipmappedTexture());
    // The 17th: one drawing into the mipmapped texture, a change; then still again, nothing.
    EXPECT_TRUE(atlas.RefreshImposters(*camera));
    EXPECT_GT(clears(), before);
    EXPECT_TRUE(atlas.IsUsingMipmappedTexture());
    before = clears();
    EXPECT_FALSE(atlas.RefreshImposters(*camera));
    EXPECT_EQ(clears(), before);
    // Turning again goes back to A.
    Turn(*camera, 10.2f, 91);
    EXPECT_TRUE(atlas.RefreshImposters(*camera));
    EXPECT_FALSE(atlas.IsUsingMipmappedTexture());
    EXPECT_EQ(atlas.GetSteadyCount(), 0);
    // The viewing camera is current again.
    EXPECT_EQ(GetRenderManager().GetCurrentCameraID(), camera->GetInstanceID());
}

TEST_F(TreeDrawingTest, PitchFactorsAreSmallUpTo40DegreesAndFullLookingStraightDown)
{
    TerrainData* data = Forest({At(10)});
    TreeImposterAtlas atlas(&data->GetTreeDatabase());
    Camera* camera = MakeCamera(Vector3f(5, 2, 80), 30, 90);
    atlas.RefreshImposters(*camera);
    float f1 = 0, f2 = 0;
    atlas.GetPitchFactors(f1, f2);
    EXPECT_FLOAT_EQ(f2, 0.1f);
    EXPECT_NEAR(f1, 1.0f - std::cos(30 * kDegree), 1e-5f);
    Turn(*camera, -35, 90);
    atlas.RefreshImposters(*camera);
    atlas.GetPitchFactors(f1, f2);
    EXPECT_FLOAT_EQ(f2, 0.1f);
    // 65 degrees: c = 0.5, 3c^2 - 2c^3 = 0.5.
    Turn(*camera, 65, 90);
    atlas.RefreshImposters(*camera);
    atlas.GetPitchFactors(f1, f2);
    EXPECT_NEAR(f2, 0.5f, 1e-4f);
    Turn(*camera, 90, 0);
    atlas.RefreshImposters(*camera);
    atlas.GetPitchFactors(f1, f2);
    EXPECT_NEAR(f2, 1.0f, 1e-4f);
    EXPECT_NEAR(f1, 1.0f, 1e-4f);
}

// ---- the partition ----

TEST_F(TreeDrawingTest, TreesOnOneSpotStayOneLeafAndSpreadTreesSplitAlongTheirLongerSide)
{
    TerrainData* spot = Forest(std::vector<TreeInstance>(501, At(20)));
    auto one = TreePartition::Build(&spot->GetTreeDatabase(), Vector3f(0, 0, 0), Vector3f(160, 100, 160), 500);
    EXPECT_TRUE(one->IsLeaf());
    EXPECT_EQ(one->GetInstances().size(), 501u);

    // 1000 trees in a row along x, 0.1 apart from x = 10: split at x = 59.95, then again in each half.
    std::vector<TreeInstance> row;
    for (int i = 0; i < 1000; ++i)
        row.push_back(PlacedTree((10.0f + 0.1f * float(i)) / 160.0f, 0.5f, 0));
    TerrainData* data = Forest(row);
    auto root = TreePartition::Build(&data->GetTreeDatabase(), Vector3f(0, 0, 0), Vector3f(160, 100, 160), 500);
    ASSERT_FALSE(root->IsLeaf());
    EXPECT_EQ(root->GetPlaneNormal(), Vector3f(1, 0, 0));
    EXPECT_NEAR(-root->GetPlaneDistance(), 59.95f, 1e-3f);
    EXPECT_EQ(root->GetPositiveChild()->GetInstances().size() + root->GetOtherChild()->GetInstances().size(), 1000u);
    EXPECT_TRUE(root->GetPositiveChild()->IsLeaf());
    EXPECT_EQ(root->GetPositiveChild()->GetInstances().front(), 500);
    // The root's box holds every tree with its size: x from 10 - 1 to 109.9 + 1, y from 0 to 6.
    EXPECT_NEAR(root->GetBounds().GetMin().x, 9.0f, 1e-3f);
    EXPECT_NEAR(root->GetBounds().GetMax().x, 110.9f, 1e-3f);
    EXPECT_NEAR(root->GetBounds().GetMax().y, 6.0f, 1e-4f);
}

TEST_F(TreeDrawingTest, ALeafGrowsTo1000TreesThenAsksForARebuild)
{
    TerrainData* data = Forest(std::vector<TreeInstance>(999, At(20)));
    TreeStore& store = data->GetTreeDatabase();
    auto root = TreePartition::Build(&store, Vector3f(0, 0, 0), Vector3f(160, 100, 160), 500);
    ASSERT_TRUE(root->IsLeaf());
    store.GetTreeInstances().push_back(At(30));
    EXPECT_TRUE(TreePartition::InsertLast(*root, Vector3f(0, 0, 0), Vector3f(160, 100, 160), 500));
    EXPECT_EQ(root->GetInstances().size(), 1000u);
    EXPECT_NEAR(root->GetBounds().GetMax().x, 5 + 30 + 1.0f, 1e-3f);
    store.GetTreeInstances().push_back(At(40));
    EXPECT_FALSE(TreePartition::InsertLast(*root, Vector3f(0, 0, 0), Vector3f(160, 100, 160), 500));
}

TEST_F(TreeDrawingTest, ViewCellsNameTheCamerasSideOfTheBox)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    EXPECT_EQ(TreePartition::ViewCell(Vector3f(-2, 0, 2), box), 0);
    EXPECT_EQ(TreePartition::ViewCell(Vector3f(0, 0, 2), box), 1);
    EXPECT_EQ(TreePartition::ViewCell(Vector3f(2, 5, 2), box), 2);
    EXPECT_EQ(TreePartition::ViewCell(Vector3f(-2, 0, 0), box), 3);
    EXPECT_EQ(TreePartition::ViewCell(Vector3f(0, 9, 0), box), 4);
    EXPECT_EQ(TreePartition::ViewCell(Vector3f(2, 0, 0), box), 5);
    EXPECT_EQ(TreePartition::ViewCell(Vector3f(-2, 0, -2), box), 6);
    EXPECT_EQ(TreePartition::ViewCell(Vector3f(0, 0, -2), box), 7);
    EXPECT_EQ(TreePartition::ViewCell(Vector3f(2, 0, -2), box), 8);
}

// ---- the drawer ----

TEST_F(TreeDrawingTest, WithoutTreesThereIsNoPartitionAndNothingIsDrawn)
{
    TerrainData* data = Forest({});
    TreeDrawer& drawer = MakeDrawer(data);
    EXPECT_EQ(drawer.GetPartition(), nullptr);
    Camera* camera = MakeCamera(Vector3f(5, 2, 80), 0, 90);
    drawer.Draw(*camera, {}, 50, 0, 50, 100, 5);
    EXPECT_TRUE(drawer.GetMeshTreeList().empty());
    EXPECT_EQ(camera->GetIntermediateRenderers().GetRendererCount(), 0u);
}

TEST_F(TreeDrawingTest, NearTreesAreMeshesTheBandFadesAndFarTreesAreBillboardsUpToTheTreeDistance)
{
    // Billboards from 50, cross-fade 5, trees end at 100: horizontal distances along the camera's view.
    TerrainData* data = Forest({At(10), At(50), At(52.5f), At(60), At(99), At(100), At(150)});
    TreeDrawer& drawer = MakeDrawer(data);
    Camera* camera = MakeCamera(Vector3f(5, 2, 80), 0, 90);
    drawer.Draw(*camera, {}, 50, 0, 50, 100, 5);

    EXPECT_FLOAT_EQ(drawer.GetTreeDistanceSquared(), 100.0f * 100.0f);
    EXPECT_FLOAT_EQ(drawer.GetMeshRangeSquared(), 55.0f * 55.0f);
    EXPECT_EQ(drawer.GetMeshTreeList(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(drawer.GetGroupBillboardList().empty());
    // 60 and 99 as single billboards, farthest first; 100 and 150 not at all.
    EXPECT_EQ(drawer.GetIndividualBillboardCount(), 2u);
    Mesh* billboards = drawer.GetIndividualBillboardMesh();
    ASSERT_NE(billboards, nullptr);
    ASSERT_EQ(billboards->GetVertexCount(), 8u);
    EXPECT_NEAR(billboards->GetVertices()[0].x, 5 + 99.0f, 1e-3f);
    EXPECT_NEAR(billboards->GetVertices()[4].x, 5 + 60.0f, 1e-3f);
    EXPECT_EQ(billboards->GetSubMeshIndices(0), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));
    // The box tree: height 6, top 6, width 1.9, so square padding (6 - 6) / 2 = 0: the quad spans 6 up from
    // its base and 1.9 across; its strip of the atlas is the whole width less a texel each side.
    const std::vector<Vector2f> uv0 = billboards->GetUv(0), uv1 = billboards->GetUv(1);
    EXPECT_FLOAT_EQ(uv1[0].x, -0.95f);
    EXPECT_FLOAT_EQ(uv1[3].x, 0.95f);
    EXPECT_FLOAT_EQ(uv1[0].y, 0.0f);
    EXPECT_FLOAT_EQ(uv1[2].y, 6.0f);
    EXPECT_FLOAT_EQ(uv0[0].y, -3.0f);
    EXPECT_FLOAT_EQ(uv0[3].y, 3.0f);
    const float width = float(drawer.GetImposterAtlas()->GetWidth());
    EXPECT_FLOAT_EQ(uv0[0].x, 1.0f / width);

    // The tree renderers of the mesh trees: full at 10 and 50 (casting shadows), half faded at 52.5.
    const auto property = [&](int tree, const char* name) -> const float*
    {
        const TreeDrawer::TreeRange range = drawer.GetTreeRanges()[size_t(tree)];
        const CustomPropertyBlock* block = drawer.GetTreeRenderer(size_t(range.first))->GetCustomProperties();
        for (const CustomPropertyEntry& entry : block->entries)
            if (entry.name == Name(name))
                return block->values.data() + entry.offset;
        return nullptr;
    };
    ASSERT_NE(property(2, "_SquashAmount"), nullptr);
    EXPECT_NEAR(*property(2, "_SquashAmount"), 0.52f, 1e-5f);
    EXPECT_NEAR(*property(1, "_SquashAmount"), 1.0f, 1e-6f);
    EXPECT_TRUE(drawer.GetTreeRenderer(size_t(drawer.GetTreeRanges()[1].first))->GetCastShadows());
    EXPECT_FALSE(drawer.GetTreeRenderer(size_t(drawer.GetTreeRanges()[2].first))->GetCastShadows());
    // No wind zone: no bend, no wind. The material's cutoff 0.3 comes back as 0.5 / (0.5 / 0.3).
    const float* bend = property(0, "_TerrainEngineBendTree");
    ASSERT_NE(bend, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(bend[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-6f) << i;
    EXPECT_EQ(std::vector<float>(property(0, "_Wind"), property(0, "_Wind") + 4), std::vector<float>(4, 0.0f));
    EXPECT_NEAR(*property(0, "_Cutoff"), 0.3f, 1e-6f);
    // White tree colours: the material colour itself.
    EXPECT_NEAR(property(0, "_Color")[1], 0.6f, 1e-6f);

    // The scene cull gets the mesh trees' renderers with their boxes.
    std::vector<SceneNode> nodes;
    std::vector<AABB> boxes;
    drawer.AppendMeshTreeNodes(nodes, boxes);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_NEAR(boxes[2].GetCenter().x, 5 + 52.5f, 1e-3f);
    EXPECT_NEAR(boxes[2].GetCenter().y, 3.0f, 1e-4f);
}

TEST_F(TreeDrawingTest, ABillboardDistanceBeyondTheTreeDistanceEndsEveryTreeAtTheTreeDistance)
{
    TerrainData* data = Forest({At(10), At(29), At(31), At(45)});
    TreeDrawer& drawer = MakeDrawer(data);
    Camera* camera = MakeCamera(Vector3f(5, 2, 80), 0, 90);
    drawer.Draw(*camera, {}, 50, 0, 50, 30, 5);
    // The billboard distance becomes 30 and the cross-fade 0: meshes up to 30, nothing beyond.
    EXPECT_FLOAT_EQ(drawer.GetMeshRangeSquared(), 900.0f);
    EXPECT_FLOAT_EQ(drawer.GetCrossFadeLength(), 0.0f);
    EXPECT_EQ(drawer.GetMeshTreeList(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(drawer.GetIndividualBillboardCount(), 0u);
    EXPECT_TRUE(drawer.GetGroupBillboardList().empty());
}

TEST_F(TreeDrawingTest, AFarGroupIsOneBillboardMeshWhoseOrderFollowsTheCamerasSide)
{
    // 300 trees 10 to 25 units ahead and 300 at 130 to 145 (spread along z too): split at x = 82.5 into two
    // leaves, the far one wholly past the mesh range.
    std::vector<TreeInstance> trees;
    for (int i = 0; i < 300; ++i)
        trees.push_back(PlacedTree((15.0f + 0.05f * float(i)) / 160.0f, (70.0f + float(i % 20)) / 160.0f, 0));
    for (int i = 0; i < 300; ++i)
        trees.push_back(PlacedTree((135.0f + 0.05f * float(i)) / 160.0f, (70.0f + float(i % 20)) / 160.0f, 0));
    TerrainData* data = Forest(trees);
    TreeDrawer& drawer = MakeDrawer(data);
    Camera* camera = MakeCamera(Vector3f(5, 2, 80), 0, 90);
    drawer.Draw(*camera, {}, 50, 0, 50, 200, 5);
    EXPECT_EQ(drawer.GetMeshTreeList().size(), 300u);
    EXPECT_EQ(drawer.GetIndividualBillboardCount(), 0u);
    ASSERT_EQ(drawer.GetGroupBillboardList().size(), 1u);
    TreePartition* far = drawer.GetGroupBillboardList()[0];
    ASSERT_NE(far->GetBillboardMesh(), nullptr);
    EXPECT_EQ(far->GetBillboardMesh()->GetVertexCount(), 1200u);
    EXPECT_STREQ(far->GetBillboardMesh()->GetName(), "tree billboard");
    // The camera is left of the group (cell 3, direction -x): farthest first, the last tree first.
    EXPECT_EQ(far->GetSortOrder(), 3);
    std::vector<uint16_t> indices = far->GetBillboardMesh()->GetSubMeshIndices(0);
    ASSERT_EQ(indices.size(), 1800u);
    EXPECT_EQ(indices[0], 299 * 4);
    EXPECT_EQ(indices[1799], 3);
    // A second frame from the same side keeps the mesh and its order.
    Mesh* mesh = far->GetBillboardMesh();
    drawer.Draw(*camera, {}, 50, 0, 50, 200, 5);
    ASSERT_EQ(drawer.GetGroupBillboardList().size(), 1u);
    EXPECT_EQ(drawer.GetGroupBillboardList()[0], far);
    EXPECT_EQ(far->GetBillboardMesh(), mesh);
    // From the other side (x = 300, looking back along -x) the same group keeps its mesh and gets the
    // reverse order, the first tree first; the near row is past the tree distance there.
    camera->GetGameObjectPtr()->GetTransform().SetPosition(Vector3f(300, 2, 80));
    Turn(*camera, 0, -90);
    drawer.Draw(*camera, {}, 50, 0, 50, 200, 5);
    ASSERT_EQ(drawer.GetGroupBillboardList().size(), 1u);
    EXPECT_EQ(drawer.GetGroupBillboardList()[0], far);
    EXPECT_EQ(far->GetBillboardMesh(), mesh);
    EXPECT_EQ(far->GetSortOrder(), 5);
    EXPECT_TRUE(drawer.GetMeshTreeList().empty());
    indices = far->GetBillboardMesh()->GetSubMeshIndices(0);
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[1799], 299 * 4 + 3);
    // Looking away, the group is not reached and loses its mesh.
    Turn(*camera, 0, 90);
    drawer.Draw(*camera, {}, 50, 0, 50, 200, 5);
    EXPECT_TRUE(drawer.GetGroupBillboardList().empty());
    EXPECT_EQ(far->GetBillboardMesh(), nullptr);
    EXPECT_EQ(far->GetBillboardMeshState(), 0);
}

TEST_F(TreeDrawingTest, AddingATreeToAFullLeafRebuildsThePartitionButMakesRenderersOnlyForTheNewTree)
{
    TerrainData* data = Forest(std::vector<TreeInstance>(1000, At(20)));
    TreeDrawer& drawer = MakeDrawer(data);
    ASSERT_TRUE(drawer.GetPartition()->IsLeaf());
    EXPECT_EQ(drawer.GetRenderEntryCount(), 1000u);
    TreeMeshIntermediateRenderer* first = drawer.GetTreeRenderer(0);
    data->GetTreeDatabase().GetTreeInstances().push_back(At(40));
    drawer.TakeNewTree();
    // Rebuilt: the new tree 20 units off splits the root.
    EXPECT_FALSE(drawer.GetPartition()->IsLeaf());
    EXPECT_EQ(drawer.GetRenderEntryCount(), 1001u);
    EXPECT_EQ(drawer.GetTreeRenderer(0), first);
    EXPECT_EQ(drawer.GetTreeRanges().size(), 1001u);
    EXPECT_EQ(drawer.GetTreeRanges()[1000].first, 1000);
}
TEST_F(TreeDrawingTest, TheFirstLightsArePublishedAndTreeColoursTintMeshesAndBillboards)
{
    std::vector<TreeInstance> trees = {At(10), At(80)};
    for (TreeInstance& tree : trees)
        tree.color.rgba = 0xFF0080FFu; // (255, 128, 0, 255)
    TerrainData* data = Forest(trees);
    TreeDrawer& drawer = MakeDrawer(data);
    Camera* camera = MakeCamera(Vector3f(5, 2, 80), 0, 90);
    // Three lights: the first turned 90 degrees about x shines down, so the direction towards it is up.
    std::vector<Light*> lights;
    for (int i = 0; i < 3; ++i)
    {
        GameObject* go = MakeGameObject(Vector3f(0, 0, 0));
        go->GetTransform().SetRotation(EulerToQuaternion(Vector3f(i == 0 ? 90 * kDegree : 0, 0, 0)));
        std::string error;
        auto* light = static_cast<Light*>(AddComponentUnchecked(*go, Light::kClassID, nullptr, nullptr, &error));
        light->SetColor(ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f));
        light->SetIntensity(0.5f + float(i));
        lights.push_back(light);
    }
    Velquin::PropertySheet* sheet = Velquin::g_GlobalProperties;
    ASSERT_NE(sheet, nullptr);
    sheet->SetVectorXYZW(Name("_TerrainTreeLightColors3"), 7, 7, 7, 7);
    drawer.Draw(*camera, lights, 50, 0, 50, 100, 5);
    const Velquin::Vector4 colour0 = sheet->GetVector(Name("_TerrainTreeLightColors0"));
    EXPECT_NEAR(colour0[0], 0.25f, 1e-5f);
    EXPECT_NEAR(colour0[2], 0.5f, 1e-5f);
    EXPECT_NEAR(sheet->GetVector(Name("_TerrainTreeLightColors2"))[1], 0.25f * 2.5f, 1e-5f);
    EXPECT_EQ(sheet->GetVector(Name("_TerrainTreeLightColors3")), (Velquin::Vector4{0, 0, 0, 0}));
    const Velquin::Vector4 towards = sheet->GetVector(Name("_TerrainTreeLightDirections0"));
    EXPECT_NEAR(towards[1], 1.0f, 1e-5f);
    EXPECT_NEAR(towards[3], 0.0f, 1e-6f);

    // The mesh tree: ((c x (l + 1)) >> 8) / 255 per channel, (1, 128/255, 0, 1), times the material's colour.
    const TreeDrawer::TreeRange range = drawer.GetTreeRanges()[0];
    const CustomPropertyBlock* block = drawer.GetTreeRenderer(size_t(range.first))->GetCustomProperties();
    const float* colour = nullptr;
    for (const CustomPropertyEntry& entry : block->entries)
        if (entry.name == Name("_Color"))
            colour = block->values.data() + entry.offset;
    ASSERT_NE(colour, nullptr);
    EXPECT_NEAR(colour[0], 0.2f, 1e-6f);
    EXPECT_NEAR(colour[1], 0.6f * 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(colour[2], 0.0f, 1e-6f);
    EXPECT_NEAR(colour[3], 1.0f, 1e-6f);
    // The billboard of the far one, in gamma space: the same colour as bytes.
    ASSERT_EQ(drawer.GetIndividualBillboardCount(), 1u);
    const std::vector<ColorRGBA32> colours = drawer.GetIndividualBillboardMesh()->GetColors();
    ASSERT_EQ(colours.size(), 4u);
    EXPECT_EQ(colours[0].r, 255);
    EXPECT_EQ(colours[0].g, 128);
    EXPECT_EQ(colours[0].b, 0);
    EXPECT_EQ(colours[3].a, 255);
}
TEST_F(TreeDrawingTest, TheNativeTerrainsTreeRenderersFollowAddedAndRemovedTrees)
{
    m_Shaders.LoadTerrainShaders(); // the native terrain draws its ground too
    TerrainData* data = Forest({});
    GameObject* go = MakeGameObject(Vector3f(0, 0, 0));
    NativeTerrain terrain(go);
    terrain.SetTerrainDataID(data->GetInstanceID());
    MakeCamera(Vector3f(5, 2, 80), 0, 90);
    TerrainRendererSet* set = terrain.GetRendererSet();
    ASSERT_NE(set, nullptr);
    ASSERT_NE(set->trees, nullptr);
    EXPECT_EQ(set->trees->GetPartition(), nullptr);
    // The first tree: the set's tree renderer is made again, now with a partition.
    terrain.AddTreeInstance(At(10));
    ASSERT_NE(set->trees->GetPartition(), nullptr);
    EXPECT_EQ(set->trees->GetRenderEntryCount(), 1u);
    // A second one is taken by the same renderer; a refused one changes nothing.
    TreeDrawer* drawer = set->trees.get();
    terrain.AddTreeInstance(At(20));
    LogCapture log;
    terrain.AddTreeInstance(PlacedTree(0.5f, 0.5f, 3));
    EXPECT_EQ(log.Count("Cannot add tree instance: invalid prototype index 3"), 1);
    EXPECT_EQ(set->trees.get(), drawer);
    EXPECT_EQ(drawer->GetRenderEntryCount(), 2u);
    EXPECT_EQ(drawer->GetTreeRanges().size(), 2u);
    // Removing the first rebuilds the renderers for the one left.
    terrain.RemoveTrees(At(10).position.x, At(10).position.z, 0.01f, -1);
    EXPECT_EQ(data->GetTreeDatabase().GetTreeInstances().size(), 1u);
    EXPECT_EQ(drawer->GetRenderEntryCount(), 1u);
    // Flags 2 from a change wait for the next cull, which rebuilds the trees.
    terrain.OnTerrainChanged(kTerrainChangedTreeInstances);
    data->GetTreeDatabase().GetTreeInstances().push_back(At(30));
    terrain.ApplyDirtyFlags();
    EXPECT_EQ(drawer->GetRenderEntryCount(), 2u);
    terrain.Flush();
}
TEST_F(TreeDrawingTest, TreeRenderersGoWithATerrainDataThatIsDestroyed)
{
    m_Shaders.LoadTerrainShaders(); // the native terrain draws its ground too
    TerrainData* data = Forest({At(10), At(20)});
    GameObject* go = MakeGameObject(Vector3f(0, 0, 0));
    NativeTerrain terrain(go);
    terrain.SetTerrainDataID(data->GetInstanceID());
    MakeCamera(Vector3f(5, 2, 80), 0, 90);
    ASSERT_NE(terrain.GetRendererSet(), nullptr);
    // Told the data will be destroyed: the sets go at once.
    terrain.OnTerrainChanged(kTerrainChangedWillBeDestroyed);
    EXPECT_TRUE(terrain.GetRendererSets().empty());
    // A change noted before the data went: the next cull rebuilds nothing of it and drops the sets.
    ASSERT_NE(terrain.GetRendererSet(), nullptr);
    terrain.OnTerrainChanged(kTerrainChangedTreeInstances);
    DestroyObjectImmediate(data, true);
    terrain.ApplyDirtyFlags();
    EXPECT_TRUE(terrain.GetRendererSets().empty());
    EXPECT_EQ(terrain.GetDirtyFlags(), 0);
}
TEST_F(TreeDrawingTest, AnImposterPassThatNeedsSoftVegetationDrawsOnlyAtAQualityLevelWithIt)
{
    // A billboard picture shader of two passes, the second only for soft vegetation; the tree shader names it.
    std::string text;
    {
        std::ifstream in(std::string(VORNA_CONTENT_SHADER_FOLDER) + "/Nature-SoftOcclusionLeavesRendertex.shader");
        std::stringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    const size_t pass = text.find("        Pass {"), end = text.rfind("    }\n}");
    ASSERT_NE(pass, std::string::npos);
    std::string second = text.substr(pass, end - pass);
    second.replace(second.find("Pass {"), 6, "Pass {\n            Tags { \"RequireOptions\" = \"SoftVegetation\" }");
    text.insert(end, second);
    text.replace(text.find("Hidden/Nature/Soft Occlusion Leaves Rendertex"), 45, "Hidden/Two Pass Rendertex");
    auto* twoPass = static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    twoPass->SetScript(text);
    m_Shaders.mapper->GetShaders().Add(twoPass->GetInstanceID(), "Hidden/Two Pass Rendertex");
    std::string leaves;
    {
        std::ifstream in(std::string(VORNA_CONTENT_SHADER_FOLDER) + "/Nature-SoftOcclusionLeaves.shader");
        std::stringstream all;
        all << in.rdbuf();
        leaves = all.str();
    }
    leaves.replace(leaves.find("Hidden/Nature/Soft Occlusion Leaves Rendertex"), 45, "Hidden/Two Pass Rendertex");
    leaves.replace(leaves.find("Nature/Soft Occlusion Leaves"), 28, "Nature/Two Pass Leaves");
    auto* tree = static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    tree->SetScript(leaves);
    m_Shaders.mapper->GetShaders().Add(tree->GetInstanceID(), "Nature/Two Pass Leaves");

    TerrainData* data = FlatTerrain(10.0f);
    GameObject* prefab = Prefab("Two Pass Tree", BoxMesh(Vector3f(0, 3, 0), Vector3f(1, 3, 1)),
                                {TreeMaterial(tree, ColorRGBAf(1, 1, 1, 1))});
    TreePrototype prototype;
    prototype.prefab.instanceID = prefab->GetInstanceID();
    data->GetTreeDatabase().GetTreePrototypes().push_back(prototype);
    data->AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(data->GetTreeDatabase().GetPrototypeRecords()[0].imposterMaterials[0]->GetShader(), twoPass);
    ASSERT_EQ(data->GetTreeDatabase().GetPrototypeRecords()[0].imposterMaterials[0]->GetPassCount(), 2);
    TreeImposterAtlas atlas(&data->GetTreeDatabase());
    Camera* camera = MakeCamera(Vector3f(5, 2, 80), 10, 90);
    const auto draws = [this] { return m_Device.CountCalls("VBO::DrawIndexRange"); };

    // No soft vegetation: one pass drawn.
    int before = draws();
    atlas.RefreshImposters(*camera);
    EXPECT_EQ(draws() - before, 1);
    // A quality level with soft vegetation: both.
    auto* quality = Create<QualitySettings>();
    quality->m_QualitySettings.resize(1);
    quality->m_QualitySettings[0].softVegetation = true;
    quality->m_CurrentQuality = 0;
    SetManagerInTable(kQualitySettings, quality);
    Turn(*camera, 12, 90);
    before = draws();
    atlas.RefreshImposters(*camera);
    SetManagerInTable(kQualitySettings, nullptr);
    EXPECT_EQ(draws() - before, 2);
}
} // namespace
} // namespace terrain_test
