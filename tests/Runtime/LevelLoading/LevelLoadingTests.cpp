// Engine start-up from the generated data folder, asynchronous level loads (single, additive, with
// activation held back), the old level's destruction and the start-up failures.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tools/vorna-content/ContentBuilder.h"
#include "tools/vorna-content/ContentDeclaration.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Kinetra/NameHash.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Audio/AudioServices.h"
#include "Runtime/Interfaces/CameraServices.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Camera/ParticleServices.h"
#include "Runtime/GfxDevice/ShaderServices.h"
#include "Runtime/Text/TextServices.h"
#include "StandIns/CallTrace/StandInCallTrace.h"
#include "tests/support/TestTempFolder.h"
#include "Runtime/LevelLoading/EngineStartup.h"
#include "Runtime/LevelLoading/LevelSteps.h"
#include "Runtime/LevelLoading/PlayerLevelSwitch.h"
#include "Runtime/LevelLoading/PreloadLevelOperation.h"
#include "Runtime/LevelLoading/ScreenManagerCreation.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Managers/ManagerLoading.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Serialize/PostLoadQueue.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Transform/Transform.h"
#include "Platform/Host/SystemInfo.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

namespace
{
// Notes the text module's start-up and cache flushes in the call trace, then passes each call on, so that a
// test sees them in order with the stand-ins' calls. Installed over the text module's table once the classes
// are registered (the Font class installs that table when it registers, during the engine's start-up).
const TextServices* gTextModule = nullptr;

void TraceTextServices()
{
    static const TextServices tracing{
        [] {
            GetStandInCallTrace().push_back("CreateTextRenderingSystem");
            gTextModule->CreateTextRenderingSystem();
        },
        [] { gTextModule->DeleteTextRenderingSystem(); },
        [] {
            GetStandInCallTrace().push_back("FlushTextMeshCache");
            gTextModule->FlushTextMeshCache();
        },
        [] { gTextModule->TextCacheTrimUnused(); }};
    const TextServices* current = ServiceTable<TextServices>::Find();
    if (current == nullptr || current == &tracing)
        return;
    gTextModule = current;
    InstallTextServices(&tracing);
}

// Notes the scene object cache's creation and evictions in the call trace, then passes each call on to the
// scene renderer's table. Installed over that table before the engine starts.
const CameraServices* gCameraModule = nullptr;

void TraceCameraServices()
{
    static CameraServices tracing{};
    const CameraServices* current = ServiceTable<CameraServices>::Find();
    if (current == nullptr || current == &tracing)
        return;
    gCameraModule = current;
    tracing = *current;
    tracing.CreateSceneObjectCache = []
    {
        GetStandInCallTrace().push_back("CreateSceneObjectCache");
        gCameraModule->CreateSceneObjectCache();
    };
    tracing.EvictSceneObjectCache = [](int age)
    {
        GetStandInCallTrace().push_back("EvictSceneObjectCache");
        gCameraModule->EvictSceneObjectCache(age);
    };
    InstallCameraServices(&tracing);
}

// The script messages the player's level switch sends, with their int argument.
std::vector<std::string> gMessages;

void ObserveMessage(const char* message, const MessageData& data)
{
    std::string text = message;
    if (data.type == kMessageDataInt)
        text += "(" + std::to_string(data.GetInt()) + ")";
    gMessages.push_back(text);
}

std::vector<int32_t> LiveIDsOfClass(int classID)
{
    std::vector<int32_t> ids;
    FindInstanceIDsOfType(classID, &ids, true);
    return ids;
}

std::vector<GameObject*> GameObjectsNamed(const std::string& name)
{
    std::vector<Object*> objects;
    FindObjectsOfType(GameObject::kClassID, &objects, true);
    std::vector<GameObject*> found;
    for (Object* object : objects)
        if (name == object->GetName())
            found.push_back(static_cast<GameObject*>(object));
    return found;
}

class LevelLoadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetStandInCallTrace().clear();
        gMessages.clear();
        InstallPlayerEngineFunctions();
        SetPlayerMessageObserver(&ObserveMessage);
        InitializeObjectRegistries();
        TraceCameraServices();
        ASSERT_TRUE(InitializeEngineNoGraphics());
        TraceTextServices();
        CreatePathNamePersistentManager(2);
        UseDataFolder(VORNA_TEST_DATA_FOLDER);
    }
    void TearDown() override
    {
        SetPlayerMessageObserver(nullptr);
        GetLevelLoadState() = LevelLoadState();
        ReleasePreloadManager();
        CleanupEngine();
        CleanupPersistentManager();
        CleanupObjectRegistries();
        if (!m_Folder.empty())
        {
            std::error_code error;
            std::filesystem::remove_all(m_Folder, error);
        }
    }

    void UseDataFolder(const std::string& folder)
    {
        SetCurrentDirectory(folder);
        GetPersistentManager()->SetPathRemap("library/vorna default resources",
                                             JoinPath(folder, "vorna default resources"));
    }

    // A data folder of the test's own, built from declaration text.
    void BuildFolder(const std::string& text)
    {
        m_Folder = MakeTestTempFolder("vorna-levels");
        ASSERT_FALSE(m_Folder.empty());
        ContentDeclaration declaration;
        std::string error;
        ASSERT_TRUE(ParseContentDeclaration(text, declaration, error)) << error;
        ASSERT_TRUE(BuildContent(declaration, m_Folder, error)) << error;
        UseDataFolder(m_Folder);
    }

    // The player's start-up: managers from mainData, then the first level, waited for.
    void Boot()
    {
        ASSERT_EQ(PreloadGlobalManagers("mainData"), "");
        ASSERT_EQ(PlayerLoadGlobalManagers("mainData"), "");
        ASSERT_TRUE(InitializeEngineGraphics());
        PreloadLevelOperation* operation =
            PreloadLevelOperation::LoadLevel("mainData", "sharedassets0.assets", 0, kLoadMainData, true);
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        EXPECT_TRUE(operation->IsDone());
        operation->Release();
    }

    // Frame steps until the operation is done, at most ten seconds; the progress seen after each step.
    std::vector<float> RunUntilDone(PreloadLevelOperation& operation)
    {
        std::vector<float> progress;
        const double end = GetMonotonicSeconds() + 10.0;
        while (!operation.IsDone() && GetMonotonicSeconds() < end)
        {
            GetPreloadManager().UpdatePreloading();
            progress.push_back(operation.GetProgress());
        }
        return progress;
    }

    std::string m_Folder;
};

TEST_F(LevelLoadingTest, DataFolderBootsManagersThenTheFirstLevel)
{
    Boot();
    PlayerSettings* player = GetPlayerSettings();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->productName, "Vorna Sample");
    EXPECT_EQ(player->defaultScreenWidth, 1024);
    BuildSettings* build = GetBuildSettings();
    ASSERT_NE(build, nullptr);
    // The game's five levels, the demonstration scenes (content/demos), then the stage screen, the
    // battle-loading scene and the intro logo (content/menus), the standalone hero's drive (content/demos) and the
    // challenge scene, and the GUI-texture controls' scene (content/demos).
    EXPECT_EQ(build->levelFileNames, (std::vector<std::string>{"mainData", "level0", "level1", "level2", "level3", "level4", "level5", "level6",
                                                               "level7", "level8", "level9", "level10", "level11", "level12", "level13", "level14",
                                                               "level15", "level16", "level17"}));
    ASSERT_NE(GetQualitySettings(), nullptr);
    EXPECT_EQ(GetQualitySettings()->m_QualitySettings.size(), 6u);
    ASSERT_NE(GetManagerFromTable(kInputManager), nullptr);
    // The engine's own input manager, read from mainData.
    InputManager* input = dynamic_cast<InputManager*>(GetManagerFromTable(kInputManager));
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->IsPersistent());
    ASSERT_NE(GetManagerFromTable(kGraphicsSettings), nullptr);

    // Level 0's objects: a root with a child.
    ASSERT_EQ(GameObjectsNamed("Title Root").size(), 1u);
    ASSERT_EQ(GameObjectsNamed("Title Logo").size(), 1u);
    Transform* logo = GameObjectsNamed("Title Logo")[0]->GetTransformPtr();
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(logo->GetParent(), nullptr);
    EXPECT_EQ(logo->GetParent()->GetGameObjectInstanceID(), GameObjectsNamed("Title Root")[0]->GetInstanceID());
    // The global managers were not read a second time by the level load.
    std::vector<Object*> players;
    FindObjectsOfType(PlayerSettings::kClassID, &players, false);
    EXPECT_EQ(players.size(), 1u);
}

// The engine runs the classes' init callbacks (where they register their message handlers) before it numbers
// the messages; those registrations still reach the tables the graphics start-up builds.
TEST_F(LevelLoadingTest, HandlersRegisteredAtClassInitReachTheMessageTables)
{
    // The graphics start-up builds the message tables once per process; the engine's clean-up clears them.
    if (!InFreshProcess())
        return;
    ASSERT_TRUE(InitializeEngineGraphics());
    ASSERT_GE(kAnimatorMoveBuiltin.messageID, 0);
    EXPECT_TRUE(GetNativeMessageTable().HasMessageCallback(54, kAnimatorMoveBuiltin.messageID)); // Rigidbody
    EXPECT_TRUE(GetNativeMessageTable().HasMessageCallback(50, kAnimatorMoveBuiltin.messageID)); // Rigidbody2D
    EXPECT_TRUE(GetNativeMessageTable().HasMessageCallback(54, kTransformChanged.messageID));
}

TEST_F(LevelLoadingTest, MissingBuildSettingsGivesTheExactText)
{
    BuildFolder("file mainData\n object 1 PlayerSettings\n object 2 InputManager\n object 3 GraphicsSettings\n");
    EXPECT_EQ(PreloadGlobalManagers("mainData"), "Could..... not preload global game manager #10   i=2");
}

TEST_F(LevelLoadingTest, MissingPlayerSettingsGivesTheExactText)
{
    BuildFolder("file mainData\n object 1 InputManager\n");
    EXPECT_EQ(PreloadGlobalManagers("mainData"), "Could..... not preload global game manager #0   i=0");
}

TEST_F(LevelLoadingTest, MissingLaterManagersAreCreatedFromCode)
{
    BuildFolder("file mainData\n object 1 PlayerSettings\n object 2 InputManager\n object 3 BuildSettings\n"
                " object 4 GraphicsSettings\n object 5 QualitySettings\n");
    ASSERT_EQ(PreloadGlobalManagers("mainData"), "");
    LogCapture capture;
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData"), "");
    EXPECT_TRUE(capture.Contains("Loading manager failed, creating from code 147\n"));
    EXPECT_NE(GetManagerFromTable(kResourceManager), nullptr);
}

TEST_F(LevelLoadingTest, LoadLevelAsyncReportsProgressAndSwitchesLevels)
{
    Boot();
    const int titleRoot = GameObjectsNamed("Title Root")[0]->GetInstanceID();
    LogCapture capture;
    PreloadLevelOperation* operation = LoadLevelAsync("Battle", -1, false, false);
    ASSERT_NE(operation, nullptr);
    EXPECT_EQ(operation->GetLevelIndex(), 1);
    const std::vector<float> progress = RunUntilDone(*operation);
    ASSERT_TRUE(operation->IsDone());
    ASSERT_FALSE(progress.empty());
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i], progress[i - 1]);
    for (size_t i = 0; i + 1 < progress.size(); ++i)
        EXPECT_LE(progress[i], 0.9f);
    EXPECT_EQ(progress.back(), 1.0f);
    operation->Release();

    EXPECT_EQ(FindObjectByInstanceID(titleRoot), nullptr);
    EXPECT_TRUE(GameObjectsNamed("Title Logo").empty());
    ASSERT_EQ(GameObjectsNamed("Battle Root").size(), 1u);
    ASSERT_EQ(GameObjectsNamed("Battle Hero").size(), 1u);
    EXPECT_EQ(GetLoadedLevelIndex(), 1);
    EXPECT_EQ(GetLoadedLevelName(), "Battle");
    // The player's switch announced the level to the game objects.
    EXPECT_EQ(gMessages, std::vector<std::string>{"OnLevelWasLoaded(1)"});
    EXPECT_EQ(capture.Count("UnloadTime: "), 1);
    // The global managers outlive the switch.
    EXPECT_NE(GetPlayerSettings(), nullptr);
    // The shared assets were read with the level; nothing refers to them, so the unused-asset collection
    // of the single load freed them again.
    const int sharedAsset = GetPersistentManager()->GetInstanceIDFromPathAndFileID("sharedassets1.assets", 2);
    EXPECT_EQ(FindObjectByInstanceID(sharedAsset), nullptr);
    // The single load's refresh ran after the level was awake.
    const std::vector<std::string>& trace = GetStandInCallTrace();
    const auto flush = std::find(trace.begin(), trace.end(), "FlushTextMeshCache");
    ASSERT_NE(flush, trace.end());
    EXPECT_NE(std::find(flush, trace.end(), "EvictSceneObjectCache"), trace.end());
}

TEST_F(LevelLoadingTest, AdditiveLoadsKeepTheLevelAndMakeNewObjectsEachTime)
{
    Boot();
    for (int i = 0; i < 2; ++i)
    {
        PreloadLevelOperation* operation = LoadLevelAsync("", 1, true, false);
        ASSERT_NE(operation, nullptr);
        RunUntilDone(*operation);
        ASSERT_TRUE(operation->IsDone());
        operation->Release();
    }
    EXPECT_EQ(GameObjectsNamed("Title Root").size(), 1u);
    // An additive load runs no unused-asset collection: the shared assets read with it stay.
    const int sharedAsset = GetPersistentManager()->GetInstanceIDFromPathAndFileID("sharedassets1.assets", 2);
    EXPECT_NE(FindObjectByInstanceID(sharedAsset), nullptr);
    const std::vector<GameObject*> heroes = GameObjectsNamed("Battle Hero");
    ASSERT_EQ(heroes.size(), 2u);
    EXPECT_NE(heroes[0]->GetInstanceID(), heroes[1]->GetInstanceID());
}

TEST_F(LevelLoadingTest, HeldActivationStopsAtNinetyPercentAndKeepsTheOldLevel)
{
    Boot();
    PreloadLevelOperation* operation = LoadLevelAsync("Battle", -1, false, false);
    ASSERT_NE(operation, nullptr);
    operation->SetActivationAllowed(false);
    const double end = GetMonotonicSeconds() + 10.0;
    while (operation->GetProgress() < 0.9f && GetMonotonicSeconds() < end)
        GetPreloadManager().UpdatePreloading();
    for (int i = 0; i < 20; ++i)
        GetPreloadManager().UpdatePreloading();
    EXPECT_EQ(operation->GetProgress(), 0.9f);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(GameObjectsNamed("Title Root").size(), 1u);
    EXPECT_TRUE(GameObjectsNamed("Battle Root").empty());
    operation->SetActivationAllowed(true);
    RunUntilDone(*operation);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(GameObjectsNamed("Title Root").empty());
    operation->Release();
}

TEST_F(LevelLoadingTest, MustCompleteNextFrameBlocksTheNextStep)
{
    Boot();
    PreloadLevelOperation* operation = LoadLevelAsync("Battle", -1, false, true);
    ASSERT_NE(operation, nullptr);
    GetPreloadManager().UpdatePreloading();
    EXPECT_TRUE(operation->IsDone());
    operation->Release();
}

TEST_F(LevelLoadingTest, UnknownLevelsAreRefusedWithTheBuildSettingsText)
{
    Boot();
    LogCapture capture;
    EXPECT_EQ(LoadLevelAsync("Nowhere", -1, false, false), nullptr);
    // One past the last of the sample build's nineteen levels.
    EXPECT_EQ(LoadLevelAsync("", 19, false, false), nullptr);
    // A name that is not a known stream never becomes a file path.
    EXPECT_EQ(LoadLevelAsync("../mainData", -1, false, false), nullptr);
    EXPECT_TRUE(
        capture.Contains("Level 'Nowhere' (-1) couldn't be loaded because it has not been added to the build "
                         "settings.\nTo add a level to the build settings use the menu File->Build Settings..."));
    EXPECT_TRUE(capture.Contains("Level '' (19) couldn't be loaded"));
    EXPECT_TRUE(capture.Contains("Level '../mainData' (-1) couldn't be loaded because it has not been added to the "
                                 "build settings."));
}

TEST_F(LevelLoadingTest, PreloadFileWithoutPreloadDataStillLoadsTheLevel)
{
    BuildFolder("file mainData\n object 1 PlayerSettings\n object 2 InputManager\n object 3 BuildSettings\n"
                "  level A.scene\n  level B.scene\n object 4 GraphicsSettings\n object 5 QualitySettings\n"
                "file sharedassets0.assets\n"
                "file level0\n object 1 GameObject B Root\n object 2 Transform\n  gameObject 1\n"
                "file sharedassets1.assets\n object 1 GameObject Not Preload Data\n");
    Boot();
    PreloadLevelOperation* operation = LoadLevelAsync("B", -1, false, false);
    ASSERT_NE(operation, nullptr);
    RunUntilDone(*operation);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(operation->GetPreloadAssetIDs().empty());
    operation->Release();
    EXPECT_EQ(GameObjectsNamed("B Root").size(), 1u);
}

TEST_F(LevelLoadingTest, AdditiveLoadsBringNoLevelManagersSingleLoadsDo)
{
    BuildFolder("file mainData\n object 1 PlayerSettings\n object 2 InputManager\n object 3 BuildSettings\n"
                "  level A.scene\n  level B.scene\n object 4 GraphicsSettings\n object 5 QualitySettings\n"
                " object 6 RenderSettings\n"
                "file sharedassets0.assets\n object 1 PreloadData\n"
                "file level0\n object 1 RenderSettings\n object 2 BuildSettings\n object 3 GameObject B Root\n"
                "file sharedassets1.assets\n object 1 PreloadData\n");
    Boot();
    const std::vector<int32_t> first = LiveIDsOfClass(RenderSettings::kClassID);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(GetManagerFromTable(kRenderSettings)->GetInstanceID(), first[0]);

    PreloadLevelOperation* additive = LoadLevelAsync("B", -1, true, false);
    ASSERT_NE(additive, nullptr);
    RunUntilDone(*additive);
    additive->Release();
    EXPECT_EQ(GameObjectsNamed("B Root").size(), 1u);
    EXPECT_EQ(LiveIDsOfClass(RenderSettings::kClassID), first);
    // The level file's global manager is never read by a level load.
    EXPECT_EQ(LiveIDsOfClass(BuildSettings::kClassID).size(), 1u);

    PreloadLevelOperation* single = LoadLevelAsync("B", -1, false, false);
    ASSERT_NE(single, nullptr);
    RunUntilDone(*single);
    single->Release();
    const std::vector<int32_t> after = LiveIDsOfClass(RenderSettings::kClassID);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0], first[0]);
    EXPECT_EQ(GetManagerFromTable(kRenderSettings)->GetInstanceID(), after[0]);
    EXPECT_EQ(LiveIDsOfClass(BuildSettings::kClassID).size(), 1u);
}

// An added level's lightmap settings: their lightmaps are appended after the scene's, its lightmapped renderers
// move up by the scene's count (254 and 255 stay), a mode of its own is warned of and the scene keeps its mode;
// the loaded settings object goes. Into a scene without lightmaps the indices stay and the lightmaps still join.
TEST_F(LevelLoadingTest, AnAddedLevelsLightmapsAreAppendedAndItsRenderersShifted)
{
    BuildFolder("file mainData\n object 1 PlayerSettings\n object 2 InputManager\n object 3 BuildSettings\n"
                "  level A.scene\n object 4 GraphicsSettings\n object 5 QualitySettings\n"
                "file sharedassets0.assets\n object 1 PreloadData\n"
                "file level0\n object 1 RenderSettings\n object 2 GameObject A Root\n"
                // The built-in terrain script the merge looks up to tell the added terrains, as the player's
                // built-in file holds it.
                "file Library/vorna default resources\n object 12000 MonoScript Terrain\n  className Terrain\n"
                "  namespace VornaEngine\n  assembly VornaEngine.dll\n");
    Boot();
    LightmapSettings* scene = GetLightmapSettings();
    ASSERT_NE(scene, nullptr);
    // Negative ids: references that never resolve, told apart by their value.
    auto lightmaps = [](const std::vector<int>& ids)
    {
        std::vector<LightmapData> list;
        for (int id : ids)
        {
            LightmapData data;
            data.m_Lightmap = PPtr<Texture2D>(id);
            list.push_back(data);
        }
        return list;
    };
    auto lightmapIDs = [](const LightmapSettings& settings)
    {
        std::vector<int> ids;
        for (const LightmapData& data : settings.GetLightmaps())
            ids.push_back(data.m_Lightmap.GetInstanceID());
        return ids;
    };
    struct Case
    {
        const char* what;
        std::vector<int> sceneLightmaps;
        int sceneMode, loadedMode;
        std::vector<int> expectedIndices; // of renderers loaded with 0, 2, 254 and 255
        const char* warning;
    };
    const Case cases[] = {
        {"two lightmaps, another mode", {-1, -2}, 1, 0, {2, 4, 254, 255},
         "The loaded level has a different lightmaps mode than the current one. Current: Dual Lightmaps. "
         "Loaded: Single Lightmaps. Will use: Dual Lightmaps."},
        {"no lightmaps, the same mode", {}, 2, 2, {0, 2, 254, 255}, nullptr},
    };
    for (const Case& c : cases)
    {
        scene->SetLightmaps(lightmaps(c.sceneLightmaps));
        scene->SetLightmapsMode(c.sceneMode);
        auto* loaded = static_cast<LightmapSettings*>(
            CreateObjectOfClass(LightmapSettings::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        ASSERT_NE(loaded, nullptr);
        loaded->SetLightmaps(lightmaps({-11, -12, -13}));
        loaded->SetLightmapsMode(c.loadedMode);
        const int loadedID = loaded->GetInstanceID();
        PostLoadQueue queue(VORNA_MEMLABEL(BaseObject));
        queue.Add(loaded);
        std::vector<MeshRenderer*> renderers;
        for (int index : {0, 2, 254, 255})
        {
            auto* renderer = static_cast<MeshRenderer*>(
                CreateObjectOfClass(MeshRenderer::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
            ASSERT_NE(renderer, nullptr);
            renderer->SetLightmapIndex(index);
            renderers.push_back(renderer);
            queue.Add(renderer);
        }

        LogCapture log;
        MergeLoadedLightmapSettings(queue);
        std::vector<int> expectedLightmaps = c.sceneLightmaps;
        expectedLightmaps.insert(expectedLightmaps.end(), {-11, -12, -13});
        EXPECT_EQ(lightmapIDs(*scene), expectedLightmaps) << c.what;
        EXPECT_EQ(scene->GetLightmapsMode(), c.sceneMode) << c.what;
        for (size_t i = 0; i < renderers.size(); ++i)
            EXPECT_EQ(renderers[i]->GetLightmapIndex(), c.expectedIndices[i]) << c.what << ", renderer " << i;
        EXPECT_EQ(log.Count("different lightmaps mode"), c.warning != nullptr ? 1 : 0) << c.what;
        if (c.warning != nullptr)
            EXPECT_TRUE(log.Contains(c.warning)) << log.Text();
        EXPECT_EQ(FindObjectByInstanceID(loadedID), nullptr) << c.what;
        for (MeshRenderer* renderer : renderers)
            DestroyObjectImmediate(renderer, false);
    }
}

// Clean-up takes the persistence lock before the object-creation lock, as loading does: while it deletes objects
// under the creation lock, another thread (the preload thread) cannot take the persistence lock, so it can
// never hold that lock and wait for the creation lock while clean-up waits for the persistence lock.
TEST_F(LevelLoadingTest, CleanUpHoldsThePersistenceLockWhileItHoldsTheCreationLock)
{
    Object* mesh = CreateObjectOfClass(Mesh::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    ASSERT_NE(mesh, nullptr);
    struct Seen
    {
        int deletions = 0;
        int persistenceLockFree = 0;
    } seen;
    mesh->AddEventCallback(
        [](void* userData, Object*, int eventKind)
        {
            if (eventKind != kObjectEventWillDestroy)
                return;
            auto& record = *static_cast<Seen*>(userData);
            ++record.deletions;
            std::thread other(
                [&record]
                {
                    if (GetPersistentManager()->TryLock())
                    {
                        ++record.persistenceLockFree;
                        GetPersistentManager()->Unlock();
                    }
                });
            other.join();
        },
        &seen);
    CleanupAllObjects();
    EXPECT_EQ(seen.deletions, 1);
    EXPECT_EQ(seen.persistenceLockFree, 0);
    ASSERT_TRUE(GetPersistentManager()->TryLock()) << "released at the end";
    GetPersistentManager()->Unlock();
}

TEST_F(LevelLoadingTest, DestroyWorldKeepsFlaggedObjectsAndReportsItsTime)
{
    Boot();
    GameObject* root = GameObjectsNamed("Title Root")[0];
    GameObject* logo = GameObjectsNamed("Title Logo")[0];
    GameObject* camera = GameObjectsNamed("Title Camera")[0];
    const int logoID = logo->GetInstanceID();
    root->SetHideFlags(4);
    camera->SetHideFlags(4);
    LogCapture capture;
    DestroyWorld();
    EXPECT_EQ(GameObjectsNamed("Title Root").size(), 1u);
    EXPECT_EQ(GameObjectsNamed("Title Camera").size(), 1u);
    // The child without the flag is destroyed even though its root was kept.
    EXPECT_EQ(FindObjectByInstanceID(logoID), nullptr);
    EXPECT_EQ(capture.Count("UnloadTime: "), 1);

    root->SetHideFlags(0);
    camera->SetHideFlags(0);
    DestroyWorld();
    DestroyWorld(); // nothing left to destroy: the time is printed all the same
    EXPECT_TRUE(GameObjectsNamed("Title Root").empty());
    EXPECT_EQ(capture.Count("UnloadTime: "), 3);
}

// A kept object whose parent is not kept survives the parent: it comes out from under it as a root at the
// same world position, with its own flagged child still under it, while the parent and the parent's other
// children go.
TEST_F(LevelLoadingTest, DestroyWorldKeepsAFlaggedChildOfADestroyedParentAsARoot)
{
    Boot();
    GameObject& parent = CreateGameObjectWithComponents("Dropped Parent", {"Transform"});
    GameObject& kept = CreateGameObjectWithComponents("Kept Child", {"Transform"});
    GameObject& grandchild = CreateGameObjectWithComponents("Kept Grandchild", {"Transform"});
    GameObject& sibling = CreateGameObjectWithComponents("Dropped Sibling", {"Transform"});
    parent.GetTransformPtr()->SetPosition(Vector3f(10.0f, 20.0f, 0.0f));
    kept.GetTransformPtr()->SetParent(parent.GetTransformPtr());
    kept.GetTransformPtr()->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    grandchild.GetTransformPtr()->SetParent(kept.GetTransformPtr());
    sibling.GetTransformPtr()->SetParent(parent.GetTransformPtr());
    const int siblingID = sibling.GetInstanceID();
    kept.SetHideFlags(4);
    grandchild.SetHideFlags(4);
    DestroyWorld();
    EXPECT_TRUE(GameObjectsNamed("Dropped Parent").empty());
    EXPECT_EQ(FindObjectByInstanceID(siblingID), nullptr);
    ASSERT_EQ(GameObjectsNamed("Kept Child").size(), 1u);
    EXPECT_EQ(kept.GetTransformPtr()->GetParent(), nullptr);
    const Vector3f at = kept.GetTransformPtr()->GetPosition();
    EXPECT_FLOAT_EQ(at.x, 11.0f);
    EXPECT_FLOAT_EQ(at.y, 22.0f);
    EXPECT_FLOAT_EQ(at.z, 3.0f);
    ASSERT_EQ(GameObjectsNamed("Kept Grandchild").size(), 1u);
    EXPECT_EQ(grandchild.GetTransformPtr()->GetParent(), kept.GetTransformPtr());
    kept.SetHideFlags(0);
    grandchild.SetHideFlags(0);
    DestroyWorld();
    EXPECT_TRUE(GameObjectsNamed("Kept Child").empty());
}

// A game object marked to survive level loads keeps its whole hierarchy, its children included; marking
// one of its components marks it; an unmarked one goes; a marked child outlives its unmarked parent.
TEST_F(LevelLoadingTest, DestroyWorldKeepsWhatScriptsMarkedWithItsChildren)
{
    // The marks last as long as the process; the next test's objects, read from the same files with a
    // new object registry, would get the marked ids again.
    if (!InFreshProcess())
        return;
    Boot();
    GameObject* root = GameObjectsNamed("Title Root")[0];
    const int logoID = GameObjectsNamed("Title Logo")[0]->GetInstanceID();
    MarkDontDestroyOnLoad(root);
    MarkDontDestroyOnLoad(nullptr);
    DestroyWorld();
    EXPECT_EQ(GameObjectsNamed("Title Root").size(), 1u);
    EXPECT_NE(FindObjectByInstanceID(logoID), nullptr);
    EXPECT_TRUE(GameObjectsNamed("Title Camera").empty());

    GameObject& byComponent = CreateGameObjectWithComponents("Kept By Its Transform", {"Transform"});
    CreateGameObjectWithComponents("Not Kept", {"Transform"});
    MarkDontDestroyOnLoad(byComponent.GetTransformPtr());
    DestroyWorld();
    EXPECT_EQ(GameObjectsNamed("Kept By Its Transform").size(), 1u);
    EXPECT_TRUE(GameObjectsNamed("Not Kept").empty());
    EXPECT_EQ(GameObjectsNamed("Title Root").size(), 1u);

    // A marked child of a parent that is not marked outlives the parent, out from under it.
    GameObject& holder = CreateGameObjectWithComponents("Unmarked Holder", {"Transform"});
    GameObject& markedChild = CreateGameObjectWithComponents("Marked Child", {"Transform"});
    markedChild.GetTransformPtr()->SetParent(holder.GetTransformPtr());
    MarkDontDestroyOnLoad(&markedChild);
    DestroyWorld();
    EXPECT_TRUE(GameObjectsNamed("Unmarked Holder").empty());
    ASSERT_EQ(GameObjectsNamed("Marked Child").size(), 1u);
    EXPECT_EQ(markedChild.GetTransformPtr()->GetParent(), nullptr);
}

TEST_F(LevelLoadingTest, GraphicsStartUpRunsOnce)
{
    // Run alone (as ctest runs each test) this is the process's first graphics start-up.
    const int expectedBanners = IsEngineGraphicsInitialized() ? 0 : 1;
    LogCapture capture;
    EXPECT_TRUE(InitializeEngineGraphics());
    EXPECT_TRUE(InitializeEngineGraphics());
    EXPECT_EQ(capture.Count("Initialize engine version: 4.7.0f1 (9c73fd3cda99)\n"), expectedBanners);
    EXPECT_TRUE(IsEngineGraphicsInitialized());
}

TEST_F(LevelLoadingTest, KeptObjectsSurviveASingleSwitchAndLoseTheirMark)
{
    Boot();
    GameObject* root = GameObjectsNamed("Title Root")[0];
    const int rootID = root->GetInstanceID();
    const int cameraID = GameObjectsNamed("Title Camera")[0]->GetInstanceID();
    KeepOnLoad(rootID);
    PreloadLevelOperation* operation = LoadLevelAsync("Battle", -1, false, false);
    ASSERT_NE(operation, nullptr);
    RunUntilDone(*operation);
    ASSERT_TRUE(operation->IsDone());
    operation->Release();

    Object* kept = FindObjectByInstanceID(rootID);
    ASSERT_NE(kept, nullptr);
    // The switch marked it only for the destruction.
    EXPECT_EQ(kept->GetHideFlags() & 4, 0);
    // Its child is referenced through its transform and stays with it.
    ASSERT_EQ(GameObjectsNamed("Title Logo").size(), 1u);
    EXPECT_EQ(FindObjectByInstanceID(cameraID), nullptr);
    EXPECT_EQ(GameObjectsNamed("Battle Root").size(), 1u);
    EXPECT_EQ(GetLevelLoadState().keptObjects, std::vector<int>{rootID});
}

TEST_F(LevelLoadingTest, BundleSceneStreamLoadsByNameAndKeepsThatName)
{
    Boot();
    // A stream opened from the download cache under the bundle scene's name.
    ASSERT_TRUE(
        GetPersistentManager()->LoadExternalStream("BuildPlayer-Arena", JoinPath(VORNA_TEST_DATA_FOLDER, "level0")));
    PreloadLevelOperation* operation = LoadLevelAsync("Arena", -1, false, false);
    ASSERT_NE(operation, nullptr);
    EXPECT_EQ(operation->GetLevelIndex(), -1);
    RunUntilDone(*operation);
    ASSERT_TRUE(operation->IsDone());
    operation->Release();
    EXPECT_EQ(GameObjectsNamed("Battle Root").size(), 1u);
    EXPECT_EQ(GetLoadedLevelIndex(), -1);
    EXPECT_EQ(GetLoadedLevelName(), "Arena");
    EXPECT_EQ(gMessages, std::vector<std::string>{"OnLevelWasLoaded(-1)"});

    // A file of that name that no stream holds is not a bundle scene.
    LogCapture capture;
    EXPECT_EQ(LoadLevelAsync("level0", -1, false, false), nullptr);
    EXPECT_TRUE(capture.Contains("Level 'level0' (-1) couldn't be loaded"));
}

TEST_F(LevelLoadingTest, WithoutAPlayerNoLevelResolves)
{
    Boot();
    SetPlayerLevelFunctions(PlayerLevelFunctions());
    LogCapture capture;
    EXPECT_EQ(LoadLevelAsync("Battle", -1, false, false), nullptr);
    EXPECT_TRUE(capture.Contains("Level 'Battle' (-1) couldn't be loaded because it has not been added to the build "
                                 "settings."));
    InstallPlayerEngineFunctions();
    PreloadLevelOperation* operation = LoadLevelAsync("Battle", -1, false, false);
    ASSERT_NE(operation, nullptr);
    operation->Release();
}

TEST_F(LevelLoadingTest, StartUpMadeThePlayersScreenManager)
{
    ScreenManager* screen = GetScreenManagerPtr();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(dynamic_cast<ScreenManagerIPhone*>(screen), nullptr);
}

// The screen manager comes after the scene object cache and before the text system; clean-up releases it.
TEST(EngineStartupScreenManager, MadeInItsPlaceAndReleasedAtCleanUp)
{
    GetStandInCallTrace().clear();
    ScreenManagerFactory factory;
    factory.create = []() -> ScreenManager*
    {
        GetStandInCallTrace().push_back("screen manager made");
        // The classes are registered by now, the text module's table with them.
        TraceTextServices();
        CreateScreenManagerIPhone();
        return GetScreenManagerPtr();
    };
    factory.release = []()
    {
        GetStandInCallTrace().push_back("screen manager released");
        ReleaseScreenManager();
    };
    SetScreenManagerFactory(factory);
    InitializeObjectRegistries();
    TraceCameraServices();
    ASSERT_TRUE(InitializeEngineNoGraphics());
    EXPECT_NE(GetScreenManagerPtr(), nullptr);
    CleanupEngine();
    EXPECT_EQ(GetScreenManagerPtr(), nullptr);
    CleanupObjectRegistries();
    InstallPlayerEngineFunctions();

    std::vector<std::string> order;
    for (const std::string& step : GetStandInCallTrace())
        if (step == "CreateSceneObjectCache" || step == "CreateTextRenderingSystem" || step.rfind("screen", 0) == 0)
            order.push_back(step);
    EXPECT_EQ(order, (std::vector<std::string>{"CreateSceneObjectCache", "screen manager made",
                                               "CreateTextRenderingSystem", "screen manager released"}));
}
}

namespace
{
// The angle in degrees of a rotation about z alone, or NaN when it turns about another axis too.
float ZAngleDegrees(const Quaternionf& q)
{
    if (std::fabs(q.x) > 1e-5f || std::fabs(q.y) > 1e-5f)
        return std::nanf("");
    return float(2.0 * std::atan2(double(q.z), double(q.w)) * 180.0 / M_PI);
}
} // namespace

// The title scene's arm: its animator idles on the clip's sway (sampled four times a second, so the poses at
// sample times are the declared ones: upper joint 8 sin(pi t) degrees, lower 15 + 5 sin(pi t)), waves while
// "Waving" is set (the upper joint at -35 degrees, halfway between the low and high waves' -20 and -50 at
// the default reach 0.5), and idles again once it is cleared.
TEST_F(LevelLoadingTest, TitleArmIsPosedByItsControllerAndItsParameter)
{
    Boot();
    ASSERT_EQ(GameObjectsNamed("Title Arm").size(), 1u);
    auto* animator = static_cast<Animator*>(GameObjectsNamed("Title Arm")[0]->QueryComponentByClassID(Animator::kClassID));
    ASSERT_NE(animator, nullptr);
    ASSERT_EQ(GameObjectsNamed("Upper").size(), 1u);
    ASSERT_EQ(GameObjectsNamed("Fore").size(), 1u);
    Transform& upper = GameObjectsNamed("Upper")[0]->GetTransform();
    Transform& fore = GameObjectsNamed("Fore")[0]->GetTransform();
    ASSERT_TRUE(animator->IsInitialized());
    const uint32_t idle = kinetra::HashName("Idle"), wave = kinetra::HashName("Wave");

    const double pi = M_PI;
    animator->Update(0.5f);
    EXPECT_NEAR(ZAngleDegrees(upper.GetLocalRotation()), 8.0 * std::sin(pi * 0.5), 1e-3);
    EXPECT_NEAR(ZAngleDegrees(fore.GetLocalRotation()), 15.0 + 5.0 * std::sin(pi * 0.5), 1e-3);
    animator->Update(0.25f);
    EXPECT_NEAR(ZAngleDegrees(upper.GetLocalRotation()), 8.0 * std::sin(pi * 0.75), 1e-3);
    EXPECT_NEAR(ZAngleDegrees(fore.GetLocalRotation()), 15.0 + 5.0 * std::sin(pi * 0.75), 1e-3);
    EXPECT_EQ(uint32_t(animator->GetAnimatorStateInfo(0, true).nameID), idle);

    EXPECT_EQ(animator->SetBool(kinetra::HashName("Waving"), true), kParameterDone);
    for (int i = 0; i < 8; ++i)
        animator->Update(0.25f);
    EXPECT_EQ(uint32_t(animator->GetAnimatorStateInfo(0, true).nameID), wave);
    EXPECT_NEAR(ZAngleDegrees(upper.GetLocalRotation()), -35.0, 1e-3);
    // The lower joint follows the two waves' mean, 75 + 25 sin(2 pi t), somewhere in its swing.
    const float lower = ZAngleDegrees(fore.GetLocalRotation());
    EXPECT_GE(lower, 50.0f - 1e-3f);
    EXPECT_LE(lower, 100.0f + 1e-3f);

    EXPECT_EQ(animator->SetBool(kinetra::HashName("Waving"), false), kParameterDone);
    for (int i = 0; i < 8; ++i)
        animator->Update(0.25f);
    EXPECT_EQ(uint32_t(animator->GetAnimatorStateInfo(0, true).nameID), idle);
    EXPECT_LE(std::fabs(ZAngleDegrees(upper.GetLocalRotation())), 8.0f + 1e-3f);
}

namespace
{
// A point turned by `degrees` about z.
Vector3f TurnedAboutZ(const Vector3f& p, double degrees)
{
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    return Vector3f(float(c * p.x - s * p.y), float(s * p.x + c * p.y), p.z);
}
} // namespace

// The arm's sleeve: one bar along the arm skinned to the upper joint (at the arm's root) and the lower one
// (1.2 up it), its vertices on the upper joint at or below y = 1.05, on the lower one at or above 1.35 and
// blended linearly between. At the idle clip's sample times the joints are at the declared angles, so each
// vertex is the weighted mix of its rest position turned with the upper joint and turned about the elbow
// with the lower joint too; the baked mesh holds it relative to the sleeve's own place (the arm's root).
TEST_F(LevelLoadingTest, TitleArmSleeveIsSkinnedByTheAnimatedJoints)
{
    Boot();
    ASSERT_EQ(GameObjectsNamed("Title Arm").size(), 1u);
    ASSERT_EQ(GameObjectsNamed("Arm Sleeve").size(), 1u);
    auto* animator =
        static_cast<Animator*>(GameObjectsNamed("Title Arm")[0]->QueryComponentByClassID(Animator::kClassID));
    auto* sleeve = static_cast<SkinnedMeshRenderer*>(
        GameObjectsNamed("Arm Sleeve")[0]->QueryComponentByClassID(SkinnedMeshRenderer::kClassID));
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(sleeve, nullptr);
    ASSERT_NE(sleeve->GetMesh(), nullptr);
    ASSERT_EQ(sleeve->GetBones().size(), 2u);
    EXPECT_EQ(sleeve->GetBones()[0].Get(), &GameObjectsNamed("Upper")[0]->GetTransform());
    EXPECT_EQ(sleeve->GetBones()[1].Get(), &GameObjectsNamed("Fore")[0]->GetTransform());
    const std::vector<Vector3f> rest = sleeve->GetMesh()->GetVertices();
    ASSERT_FALSE(rest.empty());

    struct Sample
    {
        float step;   // animator time advanced before the sample
        double upper; // joint angles in degrees at the sample's time t: 8 sin(pi t), 15 + 5 sin(pi t)
        double lower;
    };
    const double pi = M_PI;
    const Sample samples[] = {{0.5f, 8.0 * std::sin(pi * 0.5), 15.0 + 5.0 * std::sin(pi * 0.5)},
                              {0.25f, 8.0 * std::sin(pi * 0.75), 15.0 + 5.0 * std::sin(pi * 0.75)}};
    Mesh* baked =
        static_cast<Mesh*>(CreateObjectOfClass(Mesh::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    ASSERT_NE(baked, nullptr);
    baked->Reset();
    baked->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    const Vector3f elbow(0, 1.2f, 0);
    for (const Sample& sample : samples)
    {
        animator->Update(sample.step);
        sleeve->BakeMesh(*baked);
        const std::vector<Vector3f> posed = baked->GetVertices();
        ASSERT_EQ(posed.size(), rest.size());
        bool bent = false;
        for (size_t v = 0; v < rest.size(); ++v)
        {
            const float lowerShare = std::min(1.0f, std::max(0.0f, (rest[v].y - 1.05f) / 0.3f));
            const Vector3f onUpper = TurnedAboutZ(rest[v], sample.upper);
            const Vector3f onLower = TurnedAboutZ(elbow + TurnedAboutZ(rest[v] - elbow, sample.lower), sample.upper);
            const Vector3f expected = onUpper * (1.0f - lowerShare) + onLower * lowerShare;
            EXPECT_NEAR(posed[v].x, expected.x, 1e-4f) << "vertex " << v << " at step " << sample.step;
            EXPECT_NEAR(posed[v].y, expected.y, 1e-4f) << "vertex " << v << " at step " << sample.step;
            EXPECT_NEAR(posed[v].z, expected.z, 1e-4f) << "vertex " << v << " at step " << sample.step;
            bent = bent || Magnitude(posed[v] - rest[v]) > 0.1f;
        }
        EXPECT_TRUE(bent) << "the sleeve moved away from its rest shape";
    }
    DestroyObjectImmediate(baked, true);
}
