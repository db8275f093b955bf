// The manager table: class ids by name, preload and load of the global managers with their texts, the
// table check, the refill after a level load and the destruction of level managers; class registration.
#include <gtest/gtest.h>

#include "ManagerTestClasses.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Managers/CursorState.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Managers/ManagerFileObjects.h"
#include "Runtime/Managers/ManagerLoading.h"
#include "Runtime/Managers/TagManager.h"
#include "Runtime/Serialize/PostLoadQueue.h"
#include "tests/support/LogCapture.h"

namespace
{
// The manager table, the file object tables and the runtime id counter are shared by the whole
// process. TearDown resets them after each test, so a test starts with no live managers and empty
// slots.
class ManagerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        DeleteAllManagers();
        ClearFileObjectTablesForTests();
        for (int slot = 0; slot < kManagerCount; ++slot)
            SetManagerInTable(slot, nullptr);
        // A full load moves the counter below -10000; without this reset later tests would start
        // from there.
        ResetRuntimeInstanceIDCounterForTests();
    }

    // A "mainData" holding the given live managers.
    void MakeFile(const std::string& path, const std::vector<Object*>& objects)
    {
        // An entry is just an instance id and a class id. Loading from such a file therefore finds
        // the live objects again, which is why tests can compare slots with the same pointers they
        // put in.
        std::vector<FileObjectEntry> entries;
        for (Object* object : objects)
            entries.push_back(FileObjectEntry{object->GetInstanceID(), object->GetClassID()});
        SetFileObjectTableForTests(path, entries);
    }
    std::vector<Object*> FivePreloaded()
    {
        // Tests index into this order: 0 quality, 1 player, 2 input, 3 build, 4 graphics. What a
        // test appends starts at 5.
        return {CreateTestObject<TestQualitySettings>(), CreateTestObject<TestPlayerSettings>(),
                CreateTestObject<TestInputManager>(), CreateTestObject<TestBuildSettings>(),
                CreateTestObject<TestGraphicsSettings>()};
    }
};

TEST_F(ManagerTest, ClassIDsComeFromRegisteredNames)
{
    const GlobalManagerTable& table = GetGlobalManagerTable();
    EXPECT_EQ(table.classIDs[kPlayerSettings], 129);
    EXPECT_EQ(table.classIDs[kTagManager], 78);
    EXPECT_EQ(table.classIDs[kTimeManager], 5);
    EXPECT_EQ(table.classIDs[kInputManager], 13);
    EXPECT_EQ(table.classIDs[kRenderSettings], 104);
    // Only because the 2D physics module's registration ran.
    EXPECT_EQ(table.classIDs[kPhysics2DSettings], 19);
    EXPECT_EQ(table.classIDs[kAudioManager], 11);
    // The navigation module's registration ran too.
    EXPECT_EQ(table.classIDs[kNavMeshSettings], 196);
}

TEST_F(ManagerTest, BuiltInClassesAreRegistered)
{
    const std::vector<std::pair<int, const char*>> classes = {
        {1, "GameObject"},  {2, "Component"},     {3, "LevelGameManager"}, {4, "Transform"},   {6, "GlobalGameManager"},
        {9, "GameManager"}, {13, "InputManager"}, {18, "EditorExtension"}, {78, "TagManager"}, {130, "NamedObject"}};
    for (const auto& [id, name] : classes)
    {
        // Checked in both directions, from id to name and back.
        EXPECT_EQ(GetClassName(id), name) << id;
        EXPECT_EQ(GetClassIDFromName(name), id);
    }
    // The first argument is the derived class, the second the base: TagManager is a GameManager,
    // Transform a Component, GameObject an EditorExtension, InputManager a GlobalGameManager.
    EXPECT_TRUE(IsDerivedFrom(78, 9));
    EXPECT_TRUE(IsDerivedFrom(4, 2));
    EXPECT_TRUE(IsDerivedFrom(1, 18));
    EXPECT_TRUE(IsDerivedFrom(13, 6));
    // The class list's input manager is the engine's own class.
    Object* input = CreateObjectOfClass(13, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    ASSERT_NE(input, nullptr);
    EXPECT_NE(dynamic_cast<InputManager*>(input), nullptr);
    DeleteObject(input);
    // Abstract classes are not produced.
    EXPECT_EQ(CreateObjectOfClass(GameManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault), nullptr);
    EXPECT_EQ(CreateObjectOfClass(130, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault), nullptr);
    EXPECT_EQ(GetClassName(4000), "") << "no class has this id";
}

TEST_F(ManagerTest, PreloadFillsItsFiveSlots)
{
    std::vector<Object*> managers = FivePreloaded();
    MakeFile("mainData", managers);
    EXPECT_EQ(PreloadGlobalManagers("mainData"), "");
    EXPECT_EQ(GetManagerFromTable(kQualitySettings), managers[0]);
    EXPECT_EQ(GetManagerFromTable(kPlayerSettings), managers[1]);
    EXPECT_EQ(GetManagerFromTable(kInputManager), managers[2]);
    EXPECT_EQ(GetManagerFromTable(kBuildSettings), managers[3]);
    EXPECT_EQ(GetManagerFromTable(kGraphicsSettings), managers[4]);
    // The file has no time manager, and preloading does not make one from code, unlike the full
    // load, which does so for a missing TagManager.
    EXPECT_FALSE(IsManagerLoaded(kTimeManager));
}

TEST_F(ManagerTest, PreloadNamesTheFirstSlotItCannotFill)
{
    std::vector<Object*> managers = FivePreloaded();
    managers.erase(managers.begin()); // no QualitySettings
    MakeFile("mainData", managers);
    // The i counts from 0 in the preload's own order, not in the vector's: QualitySettings comes
    // first in the vector but is the fifth one tried, so four succeed and i is 4. With an unknown
    // file the first try already fails, giving i=0.
    EXPECT_EQ(PreloadGlobalManagers("mainData"), "Could..... not preload global game manager #11   i=4");
    EXPECT_EQ(PreloadGlobalManagers("noSuchFile"), "Could..... not preload global game manager #0   i=0");
}

TEST_F(ManagerTest, LoadCreatesMissingTagManagerFromCodeAndSucceeds)
{
    std::vector<Object*> managers = FivePreloaded();
    managers.push_back(CreateTestObject<TestTimeManager>());
    managers.push_back(CreateTestObject<TestPhysics2DSettings>());
    MakeFile("mainData", managers);
    LogCapture capture;
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData"), "");
    // Seven managers are in the file; the other ten are made from code, one line each with the
    // class id. The order matches the names in CheckManagerTableListsEveryProblem: 78 is
    // TagManager, 11 AudioManager, and so on, without TimeManager and Physics2DSettings, which the
    // file supplies. Registering another global manager or reordering the slots changes this text.
    EXPECT_EQ(capture.Text(),
              "Loading manager failed, creating from code 78\nLoading manager failed, creating from code 11\n"
              "Loading manager failed, creating from code 94\n"
              "Loading manager failed, creating from code 116\n"
              "Loading manager failed, creating from code 98\n"
              "Loading manager failed, creating from code 55\n"
              "Loading manager failed, creating from code 147\n"
              "Loading manager failed, creating from code 149\n"
              "Loading manager failed, creating from code 155\n"
              "Loading manager failed, creating from code 126\n");
    Object* tags = GetManagerFromTable(kTagManager);
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(tags->GetClassID(), 78);
    EXPECT_STREQ(tags->GetName(), "TagManager");
    // Index 5 is the time manager appended after the five preloaded ones: the load took that
    // object and made no second one.
    EXPECT_EQ(GetManagerFromTable(kTimeManager), managers[5]);
    // File and runtime id ranges are separated from now on.
    EXPECT_LT(GetNextRuntimeInstanceID(), -10000);
}

TEST_F(ManagerTest, CheckManagerTableListsEveryProblem)
{
    std::vector<Object*> managers = FivePreloaded();
    // Two live instances of one global manager are an error, not a choice between them.
    CreateTestObject<TestTimeManager>();
    CreateTestObject<TestTimeManager>();
    const std::string text = CheckManagerTable();
    EXPECT_EQ(text,
              " Missing TagManager Missing AudioManager Missing ScriptMapper Missing MonoManager Too many instances of TimeManager Missing "
              "DelayedCallManager Missing PhysicsManager"
              " Missing ResourceManager Missing NetworkManager Missing MasterServerInterface Missing NavMeshLayers"
              " Missing Physics2DSettings");
    // The check also fills slots from live objects. The duplicated class leaves its slot empty,
    // while PlayerSettings, with one instance, is placed although the check as a whole reports
    // problems.
    EXPECT_FALSE(IsManagerLoaded(kTimeManager));
    EXPECT_EQ(GetManagerFromTable(kPlayerSettings), managers[1]);

    LogCapture capture;
    MakeFile("mainData", managers);
    // The file lists just the five preloaded managers, yet the load still fails, because the two
    // live time managers are counted. The missing ones are no longer named, since the load makes
    // them from code; a duplicate cannot be mended that way.
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData"), "PlayerLoadGlobalManagers:  Too many instances of TimeManager\n");
}

TEST_F(ManagerTest, LevelLoadCreatesAMissingRenderSettingsFromCode)
{
    PostLoadQueue queue(VORNA_MEMLABEL(TempAlloc));
    // No level manager exists yet, so the slot can be filled solely by creating the object. The
    // queue is optional: other tests pass nullptr.
    CollectManagersFromLoadedObjects(&queue);
    Object* render = GetManagerFromTable(kRenderSettings);
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->GetClassID(), 104);
    EXPECT_STREQ(render->GetName(), "RenderSettings");
    // Made from code and reset: the settings' defaults.
    EXPECT_EQ(static_cast<TestRenderSettings*>(render)->GetFogMode(), 3);
    EXPECT_EQ(static_cast<TestRenderSettings*>(render)->GetHaloStrength(), 0.5f);
    // Every registered slot is filled.
    EXPECT_TRUE(IsManagerLoaded(kTagManager));
    EXPECT_TRUE(IsManagerLoaded(kTimeManager));
    EXPECT_TRUE(IsManagerLoaded(kAudioManager));
    // The level's navigation settings too (a level without a navigation mesh).
    EXPECT_TRUE(IsManagerLoaded(kNavMeshSettings));
}

TEST_F(ManagerTest, SeveralLevelManagersOfOneClassUseTheLowestAddress)
{
    TestRenderSettings* a = CreateTestObject<TestRenderSettings>();
    TestRenderSettings* b = CreateTestObject<TestRenderSettings>();
    LogCapture capture;
    CollectManagersFromLoadedObjects(nullptr);
    // One message for the class, although two instances are live.
    EXPECT_EQ(capture.Count("Multiple managers are loaded of type: RenderSettings"), 1);
    // The allocator may place b below a, so the expected winner is worked out from the addresses
    // and not from the order of creation.
    EXPECT_EQ(GetManagerFromTable(kRenderSettings), std::min(static_cast<Object*>(a), static_cast<Object*>(b)));
}

TEST_F(ManagerTest, DestroyingAManagerClearsItsSlot)
{
    // Starting from no managers, this call creates both level and global ones, which gives the
    // test something to destroy and something that must survive.
    CollectManagersFromLoadedObjects(nullptr);
    ASSERT_TRUE(IsManagerLoaded(kRenderSettings));
    ASSERT_TRUE(IsManagerLoaded(kLightmapSettings));
    ASSERT_TRUE(IsManagerLoaded(kHaloManager));
    ASSERT_TRUE(IsManagerLoaded(kSceneSettings));
    ASSERT_TRUE(IsManagerLoaded(kNavMeshSettings));
    // The scene settings, the render settings, the halo manager, the lightmap settings and the navigation
    // settings are the registered level managers.
    const std::vector<int32_t> levelIDs = CollectLevelManagerIDs();
    // The ids are taken before the destruction, because they are needed afterwards to show that
    // the objects themselves are gone and not just their slots.
    ASSERT_EQ(levelIDs.size(), 5u);
    DestroyLevelManagers();
    EXPECT_FALSE(IsManagerLoaded(kRenderSettings));
    EXPECT_FALSE(IsManagerLoaded(kLightmapSettings));
    EXPECT_FALSE(IsManagerLoaded(kHaloManager));
    EXPECT_FALSE(IsManagerLoaded(kSceneSettings));
    EXPECT_FALSE(IsManagerLoaded(kNavMeshSettings));
    for (int32_t id : levelIDs)
        EXPECT_EQ(FindObjectByInstanceID(id), nullptr);
    // Destroying the level managers must leave the global ones in place.
    EXPECT_TRUE(IsManagerLoaded(kTagManager));

    // Deleting a single manager directly also clears its slot, so the table keeps no dangling
    // pointer.
    DeleteObject(GetManagerFromTable(kTimeManager));
    EXPECT_FALSE(IsManagerLoaded(kTimeManager));
}

TEST_F(ManagerTest, GlobalManagersAreNamedAfterTheirClass)
{
    TestTimeManager* time = CreateTestObject<TestTimeManager>();
    // Nothing here sets a name; it comes from the registered class.
    EXPECT_STREQ(time->GetName(), "TimeManager");
    EXPECT_TRUE(IsPlayMode());
}

TEST_F(ManagerTest, DefaultCursorNeedsATexture)
{
    CursorState::SetDefaultCursor(nullptr, 1, 2);
    // Exists is asked first, so Get is called just when there is a state. Either no state or an
    // unchanged one is accepted.
    EXPECT_FALSE(CursorState::Exists() && CursorState::Get().changed);
    TestTimeManager* texture = CreateTestObject<TestTimeManager>(); // any object stands for the texture
    CursorState::SetDefaultCursor(texture, 3.0f, 4.0f);
    const CursorState& state = CursorState::Get();
    EXPECT_TRUE(state.changed);
    // The state refers to the texture by instance id, not by pointer. Setting the default cursor
    // also makes it the current one.
    EXPECT_EQ(state.current.textureInstanceID, texture->GetInstanceID());
    EXPECT_EQ(state.defaultCursor.hotspotX, 3.0f);
    EXPECT_EQ(state.defaultCursor.hotspotY, 4.0f);
    EXPECT_EQ(state.current.mode, 0);
    // The fixture's TearDown does not touch the cursor state, so the test removes it itself.
    CursorState::Destroy();
    EXPECT_FALSE(CursorState::Exists());
}
}
