// The first script in the player: the player's start-up, first level and loop on a data folder built with
// the content builder, whose first scene holds a script component of the fixture's life-cycle class.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/ScriptMessages/ScriptMessageDelivery.h"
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
#include "Runtime/Mono/Bridge/ObjectQueries.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/ScriptMessageQueue.h"
#include "Runtime/Persistence/AsyncOperation.h"
#include "Runtime/Text/FontLookup.h"
#include "ScriptFixtures.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"
#include "tests/support/BoundedWait.h"
#include "Runtime/Time/TimeManager.h"
#include "tests/Runtime/Mono/fixtures/ScriptCallRecord.h"
#include "tests/Runtime/Mono/fixtures/SerializationRecord.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"
#include "tools/vorna-content/ContentBuilder.h"
#include "tools/vorna-content/ContentDeclaration.h"

namespace
{

double gNow = 100.0;
double VirtualClock() { return gNow; }

// The global managers the player's start-up needs, the mono manager with the fixture's assemblies, a
// script asset of Scripts.LifeCycle and, in level 0, a game object carrying a script component of it and
// one of Scripts.SavedValues with declared field values (its reference names a game object of
// sharedassets0.assets), and a game object "Messenger" with a Scripts.EventListener; level 1 holds one game
// object; the built-in resource file holds what the player's own has that its start-up and loads ask for (the
// error shader, the default font "Arial.ttf" with its material and texture, as the sample data declares them)
// and a ScriptableObject instance of Scripts.Profile at the game skin's place.
const char* const kDeclaration = R"(
file mainData
  object 1 PlayerSettings
  object 2 InputManager
  object 3 BuildSettings
    level Scenes/Scripted.scene
    level Scenes/Arena.scene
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
  object 21 MonoScript SavedValues
    className SavedValues
    namespace Scripts
    assembly ScriptFixtures.dll
  object 22 MonoScript EventListener
    className EventListener
    namespace Scripts
    assembly ScriptFixtures.dll
  object 17 MonoManager
    assembly VornaEngine.dll
    assembly ScriptFixtures.dll
    script 20
    script 21
    script 22
  object 6 GameObject Scripted
    active 1
  object 7 Transform
    gameObject 6
  object 8 MonoBehaviour
    gameObject 6
    script 20
  object 9 MonoBehaviour
    gameObject 6
    script 21
    field bool 1
    field int 3
    field float 2.5
    field string Hero
    field vector3 1 2 3
    field object 2 sharedassets0.assets
  object 23 GameObject Messenger
    active 1
  object 24 Transform
    gameObject 23
  object 25 MonoBehaviour
    gameObject 23
    script 22
file sharedassets0.assets
  object 1 PreloadData
  object 2 GameObject Prefab
file level0
  object 1 GameObject Arena Root
  object 2 Transform
    gameObject 1
file sharedassets1.assets
  object 1 PreloadData
file Library/vorna default resources
  object 17 Shader Internal-ErrorShader
    textFile shaders/Internal-ErrorShader.shader
  object 10101 Shader Font
    textFile shaders/Font.shader
  object 10103 Texture2D Font Texture
    pattern stripes 4 1 0 0 0 0 0 0 0 0
  object 10100 Material Font Material
    shader 10101
    texture _MainTex 10103
  object 10102 Font Arial
    dynamic 1
    fontSize 16
    fontName Arial
    fontFile liberation2/LiberationSans-Regular.ttf
    material 10100
    texture 10103
  object 11001 MonoScript Profile
    className Profile
    namespace Scripts
    assembly ScriptFixtures.dll
  object 11000 MonoBehaviour GameSkin
    script 11001
)";

class ScriptedPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const char* const argv[] = {""};
        ASSERT_TRUE(StartScriptingRuntime(VORNA_MONO_FIXTURE_DATA_DIR, VORNA_MONO_FIXTURE_DATA_DIR, 1, argv));
        InstallScriptMessageDelivery();
        InstallMonoScriptingBridge();
        HostSetMonotonicClockSource(&VirtualClock);
        m_Folder = std::filesystem::path(::testing::TempDir()) / ("vorna-scripted-player-" + std::to_string(getpid()));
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
        // The shaders' sources and the default font's face, from where the sample data takes them.
        declaration.sourceFolder = VORNA_GAME_CONTENT_DIR;
        m_SavedFontFolders = GetPlatformFontFolders();
        SetPlatformFontFolders({VORNA_TEST_SYSTEM_FONT_FOLDER});
        ASSERT_TRUE(BuildContent(declaration, m_Folder.string(), error)) << error;
        // The built-in file lies in the data folder under its last name, as the player's start-up maps it.
        GetPersistentManager()->SetPathRemap("library/vorna default resources",
                                             (m_Folder / "vorna default resources").string());
        m_Device = new RecordingGfxDevice();
        m_Device->SetKeepCalls(false);
        SetGfxDevice(m_Device);
        ScriptCallRecord().clear();
    }
    void TearDown() override
    {
        SetPlatformFontFolders(m_SavedFontFolders);
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    std::filesystem::path m_Folder;
    std::vector<std::string> m_SavedFontFolders;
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
    EXPECT_EQ(GetMonoManager().GetScripts().size(), 3u);
    PlayerLoadFirstLevel();
    EXPECT_EQ(ScriptCallRecord(), (std::vector<std::string>{"LifeCycle.Awake", "LifeCycle.OnEnable"})) << log.Text();

    constexpr int kFrames = 5;
    ScriptCallRecord().clear();
    SavedValuesRecord().clear();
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
    // The second script started with the values the data folder holds, its reference loaded from the
    // other file.
    EXPECT_EQ(SavedValuesRecord(), "ready=1 lives=3 speed=2.5 title=Hero spawn=1,2,3 prefab=set") << log.Text();

    ScriptCallRecord().clear();
    PlayerCleanup(true, false);
    EXPECT_EQ(ScriptCallRecord(), (std::vector<std::string>{"LifeCycle.OnDisable", "LifeCycle.OnDestroy"}));
}

TEST_F(ScriptedPlayerTest, QueuedScriptMessagesReachTheScenesScriptsWithTheirArguments)
{
    LogCapture log;
    SetCurrentDirectory(m_Folder.string());
    ASSERT_EQ(PreloadGlobalManagers("mainData"), "") << log.Text();
    ASSERT_TRUE(PlayerInitEngineGraphics()) << log.Text();
    PlayerLoadFirstLevel();
    ScriptCallRecord().clear();

    // A text from native code, and the queue's other kinds: an integer, a float, a list and no argument,
    // which reach the scripts as no value.
    VornaPostScriptMessage("Messenger", "TakeString", "h\xC3\xA9llo");
    auto message = [](const char* method, int32_t kind)
    {
        ScriptMessage made;
        made.receiver = "Messenger";
        made.method = method;
        made.argument.kind = kind;
        made.argument.integer = 7;
        made.argument.floatValue = 2.5f;
        made.argument.text = "unused";
        return made;
    };
    const ScriptMessage queued[] = {message("TakeInt", kScriptMessageInteger),
                                    message("TakeFloat", kScriptMessageFloat), message("Ping", kScriptMessageList),
                                    message("TakeString", 0), message("Missing", kScriptMessageText)};
    GetScriptMessageQueue().Post(5, queued);
    EXPECT_TRUE(ScriptCallRecord().empty());

    gNow += GetTimeManager().GetFixedDeltaTime();
    ASSERT_TRUE(PlayerLoop(true, false, nullptr));
    // The frame's own calls of the life-cycle script are left out.
    std::vector<std::string> delivered;
    for (const std::string& call : ScriptCallRecord())
        if (call.rfind("EventListener.", 0) == 0)
            delivered.push_back(call);
    EXPECT_EQ(delivered,
              (std::vector<std::string>{"EventListener.TakeString(h\xC3\xA9llo)", "EventListener.TakeInt(7)",
                                        "EventListener.TakeFloat(2.5)", "EventListener.Ping()"}))
        << log.Text();
    // The string method was called without a value; the object has no method of the last name.
    EXPECT_EQ(log.Count("Calling function TakeString with no parameters but the function requires 1."), 1)
        << log.Text();
    EXPECT_EQ(log.Count("SendMessage: object Messenger does not have receiver for function "), 1) << log.Text();
    EXPECT_EQ(log.Count("SendMessage: object Messenger does not have receiver for function Missing!\n"), 1);
    EXPECT_EQ(GetScriptMessageQueue().GetCount(), 0u);
    PlayerCleanup(true, false);
}

TEST_F(ScriptedPlayerTest, AScriptLoadsALevelInTheBackgroundAndSeesItsProgressUntilDone)
{
    LogCapture log;
    SetCurrentDirectory(m_Folder.string());
    ASSERT_EQ(PreloadGlobalManagers("mainData"), "") << log.Text();
    ASSERT_TRUE(PlayerInitEngineGraphics()) << log.Text();
    PlayerLoadFirstLevel();
    ASSERT_EQ(GetLoadedLevelIndex(), 0);

    // A level no build lists: no operation, the build-settings message.
    EXPECT_EQ(Call_Scripts_AssetLoader_LoadLevel_String(zentu::vm::ZentuStringNewFromCString("Nowhere")), nullptr);
    EXPECT_EQ(log.Count("Level 'Nowhere' (-1) couldn't be loaded because it has not been added to the build "
                        "settings.\nTo add a level to the build settings use the menu File->Build Settings..."),
              1)
        << log.Text();

    VornaEngine_AsyncOperation_t* loading =
        Call_Scripts_AssetLoader_LoadLevel_String(zentu::vm::ZentuStringNewFromCString("Arena"));
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->handle, 0);
    auto* operation = reinterpret_cast<AsyncOperation*>(loading->handle);
    // The managed object holds the one reference the load gave the caller (the preload queue has its own).
    EXPECT_GE(operation->GetRetainCount(), 1);
    ScriptCallRecord().clear();
    std::vector<float> progress;
    const bool done = WaitUntil(
        [&]
        {
            progress.push_back(operation->GetProgress());
            gNow += GetTimeManager().GetFixedDeltaTime();
            EXPECT_TRUE(PlayerLoop(true, false, nullptr));
            return operation->IsDone();
        },
        60.0);
    ASSERT_TRUE(done) << log.Text();
    progress.push_back(operation->GetProgress());
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_EQ(progress.back(), 1.0f);
    // The single load replaced level 0: its script was disabled and destroyed.
    EXPECT_EQ(GetLoadedLevelIndex(), 1);
    const std::vector<std::string>& calls = ScriptCallRecord();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "LifeCycle.OnDestroy"), calls.end());
    // Level 1's game object replaced level 0's.
    auto* gameObjectType = reinterpret_cast<System_Type_t*>(
        ScriptingSystemTypeOf(ScriptingFindClass("VornaEngine.dll", "VornaEngine", "GameObject")));
    zentu::vm::ManagedArray* all = Call_Scripts_AssetLoader_FindAll_System_Type(gameObjectType);
    std::vector<std::string> names;
    for (uint32_t i = 0; all != nullptr && i < zentu::vm::ZentuArrayGetLength(all); ++i)
        names.push_back(FindObjectByInstanceID((*static_cast<VornaEngine_Object_t**>(
                                                    zentu::vm::ZentuArrayGetElementAddress(all, sizeof(void*), i)))
                                                   ->instanceId)
                            ->GetName());
    EXPECT_EQ(names, std::vector<std::string>{"Arena Root"});

    // The managed operation's finalizer drops its reference.
    Call_VornaEngine_AsyncOperation_Finalize(loading);
    EXPECT_EQ(loading->handle, 0);
    PlayerCleanup(true, false);
}

TEST_F(ScriptedPlayerTest, AScriptGetsABuiltinResourceByTypeAndPath)
{
    LogCapture log;
    SetCurrentDirectory(m_Folder.string());
    ASSERT_EQ(PreloadGlobalManagers("mainData"), "") << log.Text();
    ASSERT_TRUE(PlayerInitEngineGraphics()) << log.Text();
    PlayerLoadFirstLevel();
    auto type = [](const char* name)
    {
        return reinterpret_cast<System_Type_t*>(
            ScriptingSystemTypeOf(ScriptingFindClass("VornaEngine.dll", "VornaEngine", name)));
    };
    auto builtin = [](System_Type_t* of, const char* path)
    { return Call_Scripts_AssetLoader_Builtin_System_Type_String(of, zentu::vm::ZentuStringNewFromCString(path)); };
    // ScriptableObject stands for the script component class, as the registry keys its entries.
    VornaEngine_Object_t* skin = builtin(type("ScriptableObject"), "GameSkin/GameSkin.guiskin");
    ASSERT_NE(skin, nullptr) << log.Text();
    EXPECT_STREQ(zentu::vm::ZentuApiClassGetName(
                     zentu::vm::ZentuApiObjectGetClass(reinterpret_cast<zentu::vm::ManagedObject*>(skin))),
                 "Profile");
    EXPECT_EQ(skin->instanceId,
              GetPersistentManager()->GetInstanceIDFromPathAndFileID("Library/vorna default resources", 11000));
    // The same object on every request; another class or an unknown path gives none.
    EXPECT_EQ(builtin(type("ScriptableObject"), "GameSkin/GameSkin.guiskin"), skin);
    EXPECT_EQ(builtin(type("GameObject"), "GameSkin/GameSkin.guiskin"), nullptr);
    EXPECT_EQ(builtin(type("ScriptableObject"), "GameSkin/Other.guiskin"), nullptr);
    PlayerCleanup(true, false);
}

} // namespace
