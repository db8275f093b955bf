// The first script in the player: the player's start-up, first level and loop on a data folder built with
// the content builder, whose first scene holds a script component of the fixture's life-cycle class.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Host/SystemInfo.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/LevelLoading/EngineStartup.h"
#include "Runtime/Managers/ManagerLoading.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"
#include "Runtime/Mono/Bridge/MonoManager.h"
#include "Runtime/Mono/Bridge/MonoScriptingBridge.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Time/TimeManager.h"
#include "tests/Runtime/Mono/fixtures/ScriptCallRecord.h"
#include "tests/support/LogCapture.h"
#include "tools/vorna-content/ContentBuilder.h"
#include "tools/vorna-content/ContentDeclaration.h"

namespace
{

double gNow = 100.0;
double VirtualClock() { return gNow; }

// The global managers the player's start-up needs, the mono manager with the fixture's assemblies, a
// script asset of Scripts.LifeCycle and, in level 0, a game object carrying a script component of it.
const char* const kDeclaration = R"(
file mainData
  object 1 PlayerSettings
  object 2 InputManager
  object 3 BuildSettings
    level Scenes/Scripted.scene
    version 4.7.0f1
  object 4 GraphicsSettings
  object 5 QualitySettings
  object 12 TagManager
  object 13 TimeManager
  object 14 DelayedCallManager
  object 15 ResourceManager
  object 16 PhysicsManager
  object 20 MonoScript LifeCycle
    className LifeCycle
    namespace Scripts
    assembly ScriptFixtures.dll
  object 17 MonoManager
    assembly VornaEngine.dll
    assembly ScriptFixtures.dll
    script 20
  object 6 GameObject Scripted
    active 1
  object 7 Transform
    gameObject 6
  object 8 MonoBehaviour
    gameObject 6
    script 20
file sharedassets0.assets
  object 1 PreloadData
file Library/vorna default resources
)";

class ScriptedPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const char* const argv[] = {""};
        ASSERT_TRUE(StartScriptingRuntime(VORNA_MONO_FIXTURE_DATA_DIR, VORNA_MONO_FIXTURE_DATA_DIR, 1, argv));
        InstallMonoScriptingBridge();
        HostSetMonotonicClockSource(&VirtualClock);
        m_Folder = std::filesystem::temp_directory_path() / ("vorna-scripted-player-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_Folder);
        // The engine core as the player's start-up makes it (classes, messages, screen manager), so that
        // the content builder can make the declared objects.
        InstallPlayerEngineFunctions();
        InitializeObjectRegistries();
        ASSERT_TRUE(InitializeEngineNoGraphics());
        CreatePathNamePersistentManager(2);
        ContentDeclaration declaration;
        std::string error;
        ASSERT_TRUE(ParseContentDeclaration(kDeclaration, declaration, error)) << error;
        ASSERT_TRUE(BuildContent(declaration, m_Folder.string(), error)) << error;
        m_Device = new RecordingGfxDevice();
        m_Device->SetKeepCalls(false);
        SetGfxDevice(m_Device);
        ScriptCallRecord().clear();
    }

    std::filesystem::path m_Folder;
    RecordingGfxDevice* m_Device = nullptr;
};

TEST_F(ScriptedPlayerTest, TheScenesScriptRunsItsLifeCycleForEachFrame)
{
    LogCapture log;
    // The rest of the player's start-up without graphics, then with graphics.
    SetCurrentDirectory(m_Folder.string());
    ASSERT_EQ(PreloadGlobalManagers("mainData"), "") << log.Text();
    ASSERT_TRUE(PlayerInitEngineGraphics()) << log.Text();
    ASSERT_NE(GetMonoManagerPtr(), nullptr);
    EXPECT_EQ(GetMonoManager().GetScripts().size(), 1u);
    PlayerLoadFirstLevel();
    EXPECT_EQ(ScriptCallRecord(), (std::vector<std::string>{"LifeCycle.Awake", "LifeCycle.OnEnable"})) << log.Text();

    constexpr int kFrames = 5;
    ScriptCallRecord().clear();
    for (int frame = 0; frame < kFrames; ++frame)
    {
        gNow += GetTimeManager().GetFixedDeltaTime();
        ASSERT_TRUE(PlayerLoop(true, false, nullptr));
    }
    // One fixed step per frame (the clock advances by the fixed step): Start once, before the first
    // frame's messages, then FixedUpdate, Update and LateUpdate in every frame.
    std::vector<std::string> expected = {"LifeCycle.Start"};
    for (int frame = 0; frame < kFrames; ++frame)
        expected.insert(expected.end(), {"LifeCycle.FixedUpdate", "LifeCycle.Update", "LifeCycle.LateUpdate"});
    EXPECT_EQ(ScriptCallRecord(), expected) << log.Text();

    ScriptCallRecord().clear();
    PlayerCleanup(true, false);
    EXPECT_EQ(ScriptCallRecord(), (std::vector<std::string>{"LifeCycle.OnDisable", "LifeCycle.OnDestroy"}));
}

} // namespace
