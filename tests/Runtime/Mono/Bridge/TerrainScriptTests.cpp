// The terrain component in scripts over its native terrain: the defaults pushed on first use, setters that
// reach the native terrain, getters that push the managed value back, the enable and disable messages with
// the terrain manager's active terrains, the lightmap messages, the user test of the data, and the
// reconnection of terrains whose data changed, and a terrain game object made with its collider in one call.
#include <gtest/gtest.h>

#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Terrain/NativeTerrain.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "ScriptFixtures.gen.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"
#include "tests/support/ManagedExceptions.h"

namespace
{
class TerrainScriptTest : public ScriptComponentTest
{
protected:
    void RegisterExtraClasses() override
    {
        RegisterClass_TerrainData();
        RegisterClass_Collider();
        RegisterClass_TerrainCollider();
    }
    void TearDown() override
    {
        for (TerrainData* data : m_Data)
            if (IsLiveObject(data))
                DeleteObject(data);
        ScriptComponentTest::TearDown();
    }

    // A game object holding the engine's terrain component.
    MonoBehaviour* AddTerrain(GameObject& gameObject)
    {
        MonoScript* script = Script("Terrain");
        script->m_Namespace = "VornaEngine";
        script->m_AssemblyName = "VornaEngine.dll";
        script->RebuildCache();
        std::string error;
        Component* component =
            AddComponentUnchecked(gameObject, MonoBehaviour::kClassID, MonoScriptGetScriptClass(*script), script, &error);
        EXPECT_NE(component, nullptr) << error;
        return static_cast<MonoBehaviour*>(component);
    }
    static VornaEngine_Terrain_t* Managed(MonoBehaviour* behaviour)
    {
        return reinterpret_cast<VornaEngine_Terrain_t*>(behaviour->GetInstance());
    }
    static NativeTerrain& Native(MonoBehaviour* behaviour)
    {
        return *reinterpret_cast<NativeTerrain*>(Managed(behaviour)->m_TerrainInstance);
    }
    TerrainData* MakeData()
    {
        auto* data = static_cast<TerrainData*>(
            CreateObjectOfClass(TerrainData::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Data.push_back(data);
        return data;
    }
    std::vector<TerrainData*> m_Data;
};

TEST_F(TerrainScriptTest, EnablingBuildsTheNativeTerrainWithTheDefaultSettings)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* terrain = AddTerrain(holder);
    ASSERT_NE(terrain->GetInstance(), nullptr);
    ASSERT_NE(Managed(terrain)->m_TerrainInstance, 0);
    NativeTerrain& native = Native(terrain);
    EXPECT_EQ(native.GetTreeDistance(), 5000.0f);
    EXPECT_EQ(native.GetTreeBillboardDistance(), 50.0f);
    EXPECT_EQ(native.GetHeightmapPixelError(), 5.0f);
    EXPECT_EQ(native.GetBasemapDistance(), 1000.0f);
    EXPECT_EQ(native.GetLightmapIndex(), -1);
    EXPECT_EQ(native.GetTreeMaximumFullLODCount(), 50);
    EXPECT_TRUE(native.GetCastShadows());
    EXPECT_EQ(native.GetTerrainDataID(), 0);
    EXPECT_EQ(native.GetGameObject(), &holder);
    // The enable message put it among the manager's active terrains.
    TerrainManager* manager = GetTerrainManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetActiveTerrain(), &native);
    EXPECT_EQ(Call_VornaEngine_Terrain_get_activeTerrain(), Managed(terrain));
    holder.Deactivate(kNormalDeactivate);
    EXPECT_EQ(manager->GetActiveTerrain(), nullptr);
    EXPECT_EQ(Call_VornaEngine_Terrain_get_activeTerrain(), nullptr);
    zentu::vm::ManagedArray* none = Call_VornaEngine_Terrain_get_activeTerrains();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(zentu::vm::ZentuArrayGetLength(none), 0u);
}

TEST_F(TerrainScriptTest, SettersReachTheNativeTerrainAndGettersPushTheManagedValueBack)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* terrain = AddTerrain(holder);
    VornaEngine_Terrain_t* script = Managed(terrain);
    NativeTerrain& native = Native(terrain);
    Call_VornaEngine_Terrain_set_treeDistance_Single(script, 123.0f);
    Call_VornaEngine_Terrain_set_heightmapMaximumLOD_Int32(script, 2);
    Call_VornaEngine_Terrain_set_castShadows_Boolean(script, false);
    Call_VornaEngine_Terrain_set_splatmapDistance_Single(script, 77.0f);
    Call_VornaEngine_Terrain_set_editorRenderFlags_Int32(script, 1);
    EXPECT_EQ(native.GetTreeDistance(), 123.0f);
    EXPECT_EQ(native.GetHeightmapMaximumLOD(), 2);
    EXPECT_FALSE(native.GetCastShadows());
    EXPECT_EQ(native.GetBasemapDistance(), 77.0f);
    EXPECT_EQ(native.GetEditorRenderFlags(), 1);
    // The native density is clamped; the managed field keeps what the script set and wins at the next read.
    Call_VornaEngine_Terrain_set_detailObjectDensity_Single(script, 1.5f);
    EXPECT_EQ(native.GetDetailObjectDensity(), 1.0f);
    native.SetHeightmapPixelError(9.0f);
    EXPECT_EQ(Call_VornaEngine_Terrain_get_heightmapPixelError(script), 5.0f);
    EXPECT_EQ(native.GetHeightmapPixelError(), 5.0f);
    // The data: set through the script, resolved back as the same script object.
    TerrainData* data = MakeData();
    auto* managedData = reinterpret_cast<VornaEngine_TerrainData_t*>(GetOrCreateManagedWrapper(data));
    Call_VornaEngine_Terrain_set_terrainData_VornaEngine_TerrainData(script, managedData);
    EXPECT_EQ(native.GetTerrainDataID(), data->GetInstanceID());
    EXPECT_EQ(Call_VornaEngine_Terrain_get_terrainData(script), managedData);
    Call_VornaEngine_Terrain_set_terrainData_VornaEngine_TerrainData(script, nullptr);
    EXPECT_EQ(native.GetTerrainDataID(), 0);
}

TEST_F(TerrainScriptTest, LightmapMessagesSetAndShiftTheIndex)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* terrain = AddTerrain(holder);
    // As level merging sends it: offset 3 on index -1 gives 2.
    MessageData shift;
    shift.SetInt(3);
    SendNativeMessage(*terrain, kShiftLightmapIndex, shift);
    EXPECT_EQ(Native(terrain).GetLightmapIndex(), 2);
    EXPECT_EQ(Managed(terrain)->m_LightmapIndex, 2);
    MessageData set;
    set.SetInt(7);
    SendNativeMessage(*terrain, kSetLightmapIndex, set);
    EXPECT_EQ(Native(terrain).GetLightmapIndex(), 7);
}

TEST_F(TerrainScriptTest, TheDataKnowsItsUsersAndReconnectionReenablesTerrainsItForgot)
{
    TerrainData* data = MakeData();
    auto* managedData = reinterpret_cast<VornaEngine_TerrainData_t*>(GetOrCreateManagedWrapper(data));
    GameObject& holder = NewGameObject();
    MonoBehaviour* terrain = AddTerrain(holder);
    VornaEngine_Terrain_t* script = Managed(terrain);
    Call_VornaEngine_Terrain_set_terrainData_VornaEngine_TerrainData(script, managedData);
    auto* managedHolder = reinterpret_cast<VornaEngine_GameObject_t*>(GetOrCreateManagedWrapper(&holder));
    EXPECT_FALSE(Call_VornaEngine_TerrainData_HasUser_VornaEngine_GameObject(managedData, managedHolder));
    // The data does not list the holder yet: reconnecting disables and enables it, which registers it.
    Call_VornaEngine_Terrain_ReconnectTerrainData();
    EXPECT_TRUE(data->HasUser(&holder));
    EXPECT_TRUE(Call_VornaEngine_TerrainData_HasUser_VornaEngine_GameObject(managedData, managedHolder));
    // A terrain without data is disabled by the reconnection.
    Call_VornaEngine_Terrain_set_terrainData_VornaEngine_TerrainData(script, nullptr);
    Call_VornaEngine_Terrain_ReconnectTerrainData();
    EXPECT_EQ(GetTerrainManager()->GetActiveTerrain(), nullptr);
}

// The made game object holds a terrain and its collider, both on the data, and the terrain is enabled (the
// terrain manager's active terrain, registered with the data); the collider's data can be set and cleared
// from scripts, a null collider raising.
TEST_F(TerrainScriptTest, CreateTerrainGameObjectMakesAnEnabledTerrainWithItsCollider)
{
    TerrainData* data = MakeData();
    auto* managedData = reinterpret_cast<VornaEngine_TerrainData_t*>(GetOrCreateManagedWrapper(data));
    VornaEngine_GameObject_t* made = Call_VornaEngine_Terrain_CreateTerrainGameObject_VornaEngine_TerrainData(managedData);
    ASSERT_NE(made, nullptr);
    auto* gameObject = ScriptingObjectToNative<GameObject>(reinterpret_cast<ScriptingObjectPtr>(made));
    ASSERT_NE(gameObject, nullptr);
    EXPECT_EQ(gameObject->GetName(), std::string("Terrain"));
    auto* collider = static_cast<TerrainCollider*>(gameObject->QueryComponentExactClassID(TerrainCollider::kClassID));
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->GetTerrainDataID(), data->GetInstanceID());
    NativeTerrain* active = GetTerrainManager()->GetActiveTerrain();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetGameObject(), gameObject);
    EXPECT_EQ(active->GetTerrainDataID(), data->GetInstanceID());
    EXPECT_TRUE(data->HasUser(gameObject));

    auto* managedCollider =
        reinterpret_cast<VornaEngine_TerrainCollider_t*>(GetOrCreateManagedWrapper(collider));
    Call_VornaEngine_TerrainCollider_set_terrainData_VornaEngine_TerrainData(managedCollider, nullptr);
    EXPECT_EQ(collider->GetTerrainDataID(), 0);
    Call_VornaEngine_TerrainCollider_set_terrainData_VornaEngine_TerrainData(managedCollider, managedData);
    EXPECT_EQ(collider->GetTerrainDataID(), data->GetInstanceID());
    EXPECT_EQ(test_support::RaisedClassBy(
                  [&] { Call_VornaEngine_TerrainCollider_set_terrainData_VornaEngine_TerrainData(nullptr, managedData); }),
              "NullReferenceException");
}
} // namespace
