// The terrain manager and the native terrain: height queries at and past the edges, the active list,
// settings, change flags, renderer sets per camera with their expiry, and the per-camera cull.
#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Terrain/NativeTerrain.h"
#include "Runtime/Navigation/TerrainHeightService.h"
#include "Runtime/Time/TimeManager.h"
#include "tests/Runtime/Terrain/TerrainTestWorld.h"
#include "tests/support/LogCapture.h"

namespace terrain_test
{
namespace
{
// Adds a time manager to the shader world, because renderer sets expire by frame count. Tests
// choose the camera through the render manager's current camera ID, which GetRendererSet and the
// cull work from.
class TerrainManagerTest : public TerrainShaderWorld
{
protected:
    void SetUp() override
    {
        TerrainShaderWorld::SetUp();
        m_Time = Create<TimeManager>();
        SetManagerInTable(kTimeManager, m_Time);
    }
    void TearDown() override
    {
        // The current camera is state of the render manager and not of the fixture, so it is reset
        // lest a later test start with the ID of this one's camera.
        GetRenderManager().SetCurrentCameraID(0);
        // The table is cleared before the base world goes, so that it does not keep pointing at
        // this test's time manager.
        SetManagerInTable(kTimeManager, nullptr);
        TerrainShaderWorld::TearDown();
    }
    // The default mask has all 32 bits set, so such a camera sees objects on any layer.
    Camera* MakeCamera(const Vector3f& position, uint32_t cullingMask = 0xFFFFFFFFu)
    {
        GameObject* go = MakeGameObject(position);
        std::string error;
        // The cast down to Camera holds because the class ID asked for is Camera's own.
        auto* camera = static_cast<Camera*>(AddComponentUnchecked(*go, Camera::kClassID, nullptr, nullptr, &error));
        camera->SetCullingMask(cullingMask);
        return camera;
    }
    // Moves only the frame count on; nothing is culled or expired until a test asks for it.
    void StepFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
            m_Time->AdvanceFrame();
    }
    TimeManager* m_Time = nullptr;
};

// Heights depend on x alone. The widest terrain here has 33 samples, so the highest is 32 x 1000 =
// 32000, still within int16_t; a wider one would overflow.
int16_t Slope(int x, int) { return int16_t(x * 1000); }

TEST_F(TerrainManagerTest, HeightQueriesHoldOnTheFarEdgeAndFailJustPastIt)
{
    // 16 cells of 2 units: 32 wide and deep; the sample at x rises 1000 of 32766 of 100 units.
    TerrainData* data = MakeTerrain(0, Vector3f(2, 100, 2), Slope);
    TerrainManagerOperations* manager = GetTerrainManagerOperations();
    ASSERT_NE(manager, nullptr);
    const Vector3f origin(10, 5, 20);
    float height = 0;
    // The far corner itself, 32 units along both axes, still belongs to the terrain. It lies on
    // sample 16: 16000 / 32766 x 100 = 48.83, plus the origin's 5, is 53.83.
    EXPECT_TRUE(manager->TerrainHeightAt(data, origin, Vector3f(10 + 32, 0, 20 + 32), height));
    EXPECT_NEAR(height, 5 + 16 * 1000 * 100 / 32766.0f, 1e-3f);
    // 3 units at 2 a cell is 1.5 cells, halfway between samples 1000 and 2000, so 1500 / 32766 x
    // 100 + 5 = 9.58. The point's own y of 99 plays no part.
    EXPECT_TRUE(manager->TerrainHeightAt(data, origin, Vector3f(10 + 3, 99, 20), height));
    EXPECT_NEAR(height, 5 + 1.5f * 1000 * 100 / 32766.0f, 1e-3f);
    // A hundredth of a unit past an edge is already outside: here the far x edge, then the near x
    // edge and the far z edge.
    EXPECT_FALSE(manager->TerrainHeightAt(data, origin, Vector3f(10 + 32.01f, 0, 30), height));
    EXPECT_FALSE(manager->TerrainHeightAt(data, origin, Vector3f(9.99f, 0, 30), height));
    EXPECT_FALSE(manager->TerrainHeightAt(data, origin, Vector3f(20, 0, 52.01f), height));
    EXPECT_FALSE(manager->TerrainHeightAt(nullptr, origin, origin, height));
    // An object of another class is refused just as null is.
    EXPECT_FALSE(manager->TerrainHeightAt(MakeGameObject(origin), origin, origin, height));
}

TEST_F(TerrainManagerTest, TheActiveTerrainIsTheOneEnabledLast)
{
    TerrainManager& manager = *GetTerrainManager();
    NativeTerrain a(MakeGameObject(Vector3f(0, 0, 0))), b(MakeGameObject(Vector3f(0, 0, 0)));
    a.OnEnable();
    b.OnEnable();
    // Enabling a second time makes a the active terrain again but neither adds it twice nor moves
    // it, so the list keeps the order a, b.
    a.OnEnable();
    EXPECT_EQ(manager.GetActiveTerrains(), (std::vector<NativeTerrain*>{&a, &b}));
    EXPECT_EQ(manager.GetActiveTerrain(), &a);
    a.OnDisable();
    // Disabling the active terrain leaves none active, although b is still enabled: there is no
    // falling back to another in the list.
    EXPECT_EQ(manager.GetActiveTerrain(), nullptr);
    EXPECT_EQ(manager.GetActiveTerrains(), (std::vector<NativeTerrain*>{&b}));
}

TEST_F(TerrainManagerTest, SettingsKeepTheirRulesAndChangeFlagsWaitForTheNextCull)
{
    TerrainData* data = MakeTerrain(0, Vector3f(1, 10, 1), Slope);
    GameObject* go = MakeGameObject(Vector3f(0, 7, 0));
    NativeTerrain terrain(go);
    EXPECT_EQ(terrain.GetEditorRenderFlags(), 7);
    EXPECT_EQ(terrain.GetLightmapSize(), 1024);
    terrain.SetLightmapSize(512);
    // The 512 set above has no effect; the size reads back as 1024.
    EXPECT_EQ(terrain.GetLightmapSize(), 1024);
    // The density is held to 0 to 1: 1.5 becomes 1 and, below, -2 becomes 0.
    terrain.SetDetailObjectDensity(1.5f);
    EXPECT_EQ(terrain.GetDetailObjectDensity(), 1.0f);
    terrain.SetDetailObjectDensity(-2.0f);
    EXPECT_EQ(terrain.GetDetailObjectDensity(), 0.0f);
    // The data is set before enabling; once enabled, the terrain's game object is among the data's
    // users, and disabling takes it out again.
    terrain.SetTerrainDataID(data->GetInstanceID());
    terrain.OnEnable();
    EXPECT_TRUE(data->HasUser(go));
    // The lower left corner's height is the first sample, whatever the terrain's own height.
    EXPECT_FLOAT_EQ(terrain.SampleHeight(Vector3f(0, 1000, 0)), 0.0f);
    // x = 2 is sample 2, so 2000 / 32766 x 10 = 0.61; the object's height of 7 is not added here
    // either.
    EXPECT_NEAR(terrain.SampleHeight(Vector3f(2, 0, 5)), 2000 * 10 / 32766.0f, 1e-4f);
    terrain.OnTerrainChanged(9); // flush everything: the 1 is not kept
    EXPECT_EQ(terrain.GetDirtyFlags(), 0);
    // Unlike the flush above, these two flags are kept, and add up to 3 until ApplyDirtyFlags
    // clears them.
    terrain.OnTerrainChanged(kTerrainChangedHeightmap | kTerrainChangedTreeInstances);
    EXPECT_EQ(terrain.GetDirtyFlags(), 3);
    terrain.ApplyDirtyFlags();
    EXPECT_EQ(terrain.GetDirtyFlags(), 0);
    terrain.OnDisable();
    EXPECT_FALSE(data->HasUser(go));
}

TEST_F(TerrainManagerTest, RendererSetsBelongToCamerasThatSeeTheLayerAndExpireAfter100Frames)
{
    TerrainData* data = MakeTerrain(1, Vector3f(1, 10, 1), Slope);
    NativeTerrain terrain(MakeGameObject(Vector3f(0, 0, 0), 4));
    terrain.SetTerrainDataID(data->GetInstanceID());
    // Every layer but 4, the terrain's own, so this camera gets no renderer set.
    Camera* blind = MakeCamera(Vector3f(0, 10, 0), ~(1u << 4));
    GetRenderManager().SetCurrentCameraID(blind->GetInstanceID());
    EXPECT_EQ(terrain.GetRendererSet(), nullptr);
    Camera* seeing = MakeCamera(Vector3f(0, 10, 0));
    GetRenderManager().SetCurrentCameraID(seeing->GetInstanceID());
    TerrainRendererSet* set = terrain.GetRendererSet();
    ASSERT_NE(set, nullptr);
    // A second request for the same camera returns the set already made.
    EXPECT_EQ(terrain.GetRendererSet(), set);
    EXPECT_EQ(terrain.FindPatchRenderer(), set->patches.get());
    // The set was last asked for on the current frame. At an age of exactly 100 frames it stays;
    // the one further frame below makes it 101 and it goes.
    StepFrames(100);
    terrain.ExpireRendererSets();
    EXPECT_EQ(terrain.GetRendererSets().size(), 1u);
    StepFrames(1);
    terrain.ExpireRendererSets();
    // The set pointer taken above no longer points at a live set from here on.
    EXPECT_TRUE(terrain.GetRendererSets().empty());
}

TEST_F(TerrainManagerTest, TheCullDrawsTheTerrainsOnTheCamerasLayersAndFlushesMovedOnes)
{
    LogCapture quiet; // no terrain shaders here: the materials fall back with a message
    TerrainData* data = MakeTerrain(1, Vector3f(1, 10, 1), Slope);
    GameObject* go = MakeGameObject(Vector3f(0, 0, 0), 3);
    NativeTerrain terrain(go);
    terrain.SetTerrainDataID(data->GetInstanceID());
    terrain.OnEnable();
    // Level 1 at scale 1 spans 32 units, so the camera hangs over the middle of the terrain.
    Camera* camera = MakeCamera(Vector3f(16, 1000, 16));
    GetRenderManager().SetCurrentCameraID(camera->GetInstanceID());
    TerrainManager& manager = *GetTerrainManager();
    // The mask passed in decides, not the camera's own: the camera sees all layers, but this mask
    // leaves out layer 3, so nothing is drawn.
    manager.CullTerrainsForCamera(~(1u << 3));
    EXPECT_TRUE(manager.GetVisibleTerrains().empty());
    EXPECT_EQ(camera->GetIntermediateRenderers().GetRendererCount(), 0u);
    manager.CullTerrainsForCamera(0xFFFFFFFFu);
    EXPECT_EQ(manager.GetVisibleTerrains(), (std::vector<NativeTerrain*>{&terrain}));
    ASSERT_EQ(terrain.GetRendererSets().size(), 1u);
    EXPECT_GT(camera->GetIntermediateRenderers().GetRendererCount(), 0u);
    // The last node spans the whole terrain: its centre is at 16, half of 32, where a quarter
    // patch would have 8 or 24.
    EXPECT_FLOAT_EQ(terrain.GetRendererSets()[0].patches->GetNodes().back().worldBounds.GetCenter().x, 16.0f);
    // Emptied between culls, so that renderers added by the first do not stay for the second.
    camera->GetIntermediateRenderers().Clear(0);
    // Moved by 5 along x, so the centre expected after the next cull is 16 + 5 = 21.
    go->GetTransform().SetPosition(Vector3f(5, 0, 0));
    manager.CullTerrainsForCamera(0xFFFFFFFFu);
    ASSERT_EQ(terrain.GetRendererSets().size(), 1u);
    // The old set went with the move: the new one's patches lie at the new position.
    EXPECT_FLOAT_EQ(terrain.GetRendererSets()[0].patches->GetNodes().back().worldBounds.GetCenter().x, 21.0f);
    camera->GetIntermediateRenderers().Clear(0);
    terrain.OnDisable();
}

TEST_F(TerrainManagerTest, HeightmapOnlyDrawsEveryPatchWithTheSplatMaterials)
{
    LogCapture quiet;
    TerrainData* data = MakeTerrain(1, Vector3f(1, 10, 1), Slope);
    NativeTerrain terrain(MakeGameObject(Vector3f(0, 0, 0)));
    terrain.SetTerrainDataID(data->GetInstanceID());
    // With a base-map distance of 0 no drawn patch counts as near, which the first loop checks
    // before the flags are changed.
    terrain.SetBasemapDistance(0.0f);
    terrain.OnEnable();
    Camera* camera = MakeCamera(Vector3f(16, 5000, 16));
    GetRenderManager().SetCurrentCameraID(camera->GetInstanceID());
    GetTerrainManager()->CullTerrainsForCamera(0xFFFFFFFFu);
    // Only nodes in the drawn state are checked; the flags of the others are not looked at.
    for (const TerrainPatchNode& node : terrain.GetRendererSets()[0].patches->GetNodes())
        if (node.state == kPatchDrawn)
            EXPECT_EQ(node.flags & kPatchNear, 0); // base-map distance 0: far
    camera->GetIntermediateRenderers().Clear(0);
    // Flag 1 alone, where the default is 7. Now the drawn patches must carry the near flag, though
    // the distance is still 0 and the camera is 5000 up.
    terrain.SetEditorRenderFlags(1);
    GetTerrainManager()->CullTerrainsForCamera(0xFFFFFFFFu);
    for (const TerrainPatchNode& node : terrain.GetRendererSets()[0].patches->GetNodes())
        if (node.state == kPatchDrawn)
            EXPECT_NE(node.flags & kPatchNear, 0);
    camera->GetIntermediateRenderers().Clear(0);
    terrain.OnDisable();
}
} // namespace
} // namespace terrain_test
