// The scene settings' occlusion data through a serialized file (kept byte for byte, or refused with its
// warning), and the occlusion portal's open state and gate bit.
#include <vector>

#include "Platform/Occlusion/OcclusionKit.h"
#include "Runtime/Camera/OcclusionComponents.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Managers/ManagerContext.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"
#include "tests/support/SerializedFileRoundTrip.h"

namespace OcclusionComponentsTests
{
std::vector<uint8_t> OneObjectOneGateBlob()
{
    occlusion::BakeObject object;
    object.userIndex = 0;
    occlusion::BakeGate gate;
    gate.userIndex = 1; // the first portal: user index minus the one static object
    occlusion::BakeCell cell;
    cell.entries = {{0, 0}};
    return occlusion::WriteData({object}, {gate}, {cell});
}

class OcclusionComponentsTest : public CameraTest
{
protected:
    static void SetUpTestSuite()
    {
        RegisterCameraClasses({RegisterClass_GameManager, RegisterClass_LevelGameManager, RegisterClass_SceneSettings,
                               RegisterClass_OcclusionArea, RegisterClass_OcclusionPortal});
    }
    void SetUp() override
    {
        CameraTest::SetUp();
        RendererScene::Destroy();
        RendererScene::Create();
        m_Settings = MakeObject<SceneSettings>();
    }
    void TearDown() override
    {
        SetManagerInTable(kSceneSettings, nullptr);
        CameraTest::TearDown();
        RendererScene::Destroy();
    }
    SceneSettings* m_Settings = nullptr;
};

TEST_F(OcclusionComponentsTest, TheOcclusionDataReadsBackByteForByteOrIsRefused)
{
    SerializedFileRoundTrip files("vorna-scene-settings");
    const std::vector<uint8_t> blob = OneObjectOneGateBlob();
    ASSERT_TRUE(m_Settings->SetOcclusionBlob(blob));
    m_Settings->GetStaticRenderers().resize(2);
    Object* object = files.ThroughFile(*m_Settings, SceneSettings::kClassID, 600200, "level0");
    ASSERT_NE(object, nullptr);
    auto& loaded = static_cast<SceneSettings&>(*object);
    ASSERT_NE(loaded.GetOcclusionData(), nullptr);
    EXPECT_EQ(GetOcclusionBytes(loaded.GetOcclusionData()), blob);
    EXPECT_EQ(loaded.GetStaticRenderers().size(), 2u);
    DeleteObject(object);

    // One byte short: warned about and dropped; the reference lists are still read.
    std::vector<uint8_t> damaged = blob;
    damaged.pop_back();
    LogCapture log;
    EXPECT_FALSE(m_Settings->SetOcclusionBlob(damaged));
    EXPECT_EQ(log.Count("Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling data."), 1);
    EXPECT_EQ(m_Settings->GetOcclusionData(), nullptr);
    object = files.ThroughFile(*m_Settings, SceneSettings::kClassID, 600201, "level1");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<SceneSettings&>(*object).GetOcclusionData(), nullptr);
    EXPECT_EQ(static_cast<SceneSettings&>(*object).GetStaticRenderers().size(), 2u);
    DeleteObject(object);
}

// A portal is open without a game object, on an inactive one or when set open. Its gate gets the portal's
// state at the rebuild; deactivating a closed portal opens its gate; the data's scene settings going away
// drops the layout.
TEST_F(OcclusionComponentsTest, APortalsStateReachesItsGateBit)
{
    auto* loose = MakeObject<OcclusionPortal>();
    loose->m_Open = false;
    EXPECT_TRUE(loose->IsOpen());

    Camera* holder = MakeCamera();
    GameObject& go = *holder->GetGameObjectPtr();
    std::string error;
    auto* portal = static_cast<OcclusionPortal*>(AddComponentUnchecked(go, OcclusionPortal::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(portal, nullptr);
    portal->m_Open = false;
    EXPECT_FALSE(portal->IsOpen());

    ASSERT_TRUE(m_Settings->SetOcclusionBlob(OneObjectOneGateBlob()));
    m_Settings->GetStaticRenderers().resize(1); // its renderer is missing
    m_Settings->GetPortals().push_back(PPtr<OcclusionPortal>(portal));
    SetManagerInTable(kSceneSettings, m_Settings);
    m_Settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
    RendererScene& scene = GetRendererScene();
    EXPECT_TRUE(scene.IsOcclusionDirty());
    scene.RebuildOcclusionIfDirty();
    ASSERT_NE(scene.GetOcclusionQuery(), nullptr);
    EXPECT_EQ(scene.GetStaticObjectCount(), 1) << "a placeholder for the missing renderer";
    EXPECT_EQ(portal->GetPortalIndex(), 0);
    EXPECT_FALSE(scene.GetPortalState(0));
    portal->SetOpen(true);
    EXPECT_TRUE(scene.GetPortalState(0));
    portal->SetOpen(false);
    go.Deactivate(kNormalDeactivate);
    EXPECT_TRUE(scene.GetPortalState(0));
    EXPECT_TRUE(portal->IsOpen());

    SetManagerInTable(kSceneSettings, nullptr);
    DestroyObjectImmediate(m_Settings, true);
    m_Settings = nullptr;
    EXPECT_EQ(scene.GetOcclusionQuery(), nullptr);
    EXPECT_TRUE(scene.IsOcclusionDirty());
}

TEST_F(OcclusionComponentsTest, AnAreaResetsToAUnitViewVolume)
{
    auto* area = MakeObject<OcclusionArea>();
    EXPECT_EQ(area->m_Size.x, 1.0f);
    EXPECT_EQ(area->m_Size.z, 1.0f);
    EXPECT_EQ(area->m_Center.y, 0.0f);
    EXPECT_TRUE(area->m_IsViewVolume);
}
} // namespace OcclusionComponentsTests
