// Player start-up outside the frame: the missing main data, pause and focus messages, quitting and its
// refusal, level file names and paths, and the kept-object list.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/EngineCallbackLists.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/InitCallbacks.h"
#include "Runtime/Core/VersionNumber.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Player/PlayerInput.h"
#include "Runtime/Player/PlayerLevelServices.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/PlayerStartupServices.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// Exercises pausing, focus, quitting, clean-up and level loading against the engine's process-wide
// state: the manager table, the screen manager and the level load state. Observe is installed as
// the message observer; it turns each player message into text in gMessages and can refuse a quit
// from inside the message. Tests install the managers they need, and the fixture's TearDown undoes
// them so that the next test starts clean. Steps that take effect once per process, or that shut
// the engine down, run in a child process which reports back through its exit code.
std::vector<std::string> gMessages;
// The hide flags of the watched objects when the old scene's destruction reports its end.
std::vector<int> gWatchedIDs;
// Filled in the order of gWatchedIDs, with -1 for an id that no longer finds an object.
std::vector<int> gFlagsAtUnload;
bool gRefuseQuit = false;

// An engine source unit's start-up and clean-up callbacks, registered as the engine's own are.
std::string gCallbackTrace;
void TraceEngineInit() { gCallbackTrace += "init;"; }
void TraceEngineCleanup() { gCallbackTrace += "cleanup;"; }
// A namespace-scope initialiser is what makes the registration run during static initialisation,
// before any test starts. The trace string is defined above it and so already exists.
const bool kTraceCallbacks = RegisterInitAndCleanupCallbacks(TraceEngineInit, TraceEngineCleanup, 0);

int gPreferenceSyncs = 0;
void CountPreferenceSync() { ++gPreferenceSyncs; }

// Bool and int arguments are appended in brackets, as in "OnApplicationPause(true)" or
// "OnLevelWasLoaded(1)"; a message with any other data type is recorded by name alone.
void Observe(const char* message, const MessageData& data)
{
    std::string text = message;
    if (data.type == kMessageDataBool)
        text += data.GetBool() ? "(true)" : "(false)";
    else if (data.type == kMessageDataInt)
        text += "(" + std::to_string(data.GetInt()) + ")";
    gMessages.push_back(text);
    // Withdraws the quit request while the message is still being delivered, as a script would, so
    // the quitting code finds it gone when the call returns.
    if (gRefuseQuit && text == "OnApplicationQuit")
        SetPlayerQuitRequested(false);
}

// The cast holds because the class id comes from the same T. The caller has to delete the object,
// or put it in one of the three manager slots that TearDown empties.
template <class T>
T* Create()
{
    return static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
}

// Gives each test an empty message log, a screen manager and a private folder. It installs no
// managers, since several tests depend on their absence.
class PlayerStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gMessages.clear();
        gRefuseQuit = false;
        SetPlayerMessageObserver(&Observe);
        CreateScreenManagerIPhone();
        // The process id keeps test runs that go on at the same time out of each other's folders.
        folder = std::filesystem::path(::testing::TempDir()) / ("player-startup-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        // Resuming comes first because a pause change is ignored without the global managers, and
        // because it works on the screen manager; both are taken away below.
        PlayerSetPause(0);
        SetPlayerMessageObserver(nullptr);
        SetPlayerQuitRequested(false);
        for (int slot : {kBuildSettings, kPlayerSettings, kInputManager})
            if (Object* manager = GetManagerFromTable(slot))
            {
                // The slot is emptied before the delete, so the table never points at a destroyed
                // manager.
                SetManagerInTable(slot, nullptr);
                DeleteObject(manager);
            }
        ReleaseScreenManager();
        SetCurrentDirectory(std::string());
        std::filesystem::remove_all(folder);
        // Replaces the whole state, so kept ids or a pending name can't leak into the next test.
        GetLevelLoadState() = LevelLoadState();
    }
    // Sets the version both as text and as a number, then hands the object to the manager table,
    // where TearDown finds and deletes it.
    BuildSettings* LoadBuildSettings(const char* version = "4.7.0f1")
    {
        BuildSettings* build = Create<BuildSettings>();
        build->m_Version = version;
        build->versionNumber = VersionStringToNumber(version);
        SetManagerInTable(kBuildSettings, build);
        return build;
    }
    // An empty file is enough, since the path lookup succeeds without any content. A failed
    // assertion here leaves only this helper; the test that called it carries on.
    void Touch(const std::string& name)
    {
        FILE* file = fopen((folder / name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        fclose(file);
    }

    std::filesystem::path folder;
};

TEST_F(PlayerStartupTest, MissingMainDataFailsWithItsText)
{
    testing::internal::CaptureStdout();
    EXPECT_FALSE(PlayerInitEngineNoGraphics(folder.string(), "/app"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No mainData file was found, quitting player!\n");
    // A folder of that name is not a file either.
    std::filesystem::create_directories(folder / "mainData");
    // The earlier capture has to be collected before this one starts, because GoogleTest allows a
    // single stdout capture at a time.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(PlayerInitEngineNoGraphics(folder.string(), "/app"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No mainData file was found, quitting player!\n");
}

TEST_F(PlayerStartupTest, PausingTwiceSendsOnApplicationPauseOnce)
{
    LoadBuildSettings();
    // Set to true first, so the false seen later is known to come from the pause.
    GetScreenManager().SetCursorInsideWindow(true);
    PlayerSetPause(2);
    PlayerSetPause(2);
    EXPECT_EQ(PlayerGetPauseState(), 2);
    EXPECT_FALSE(GetScreenManager().GetCursorInsideWindow());
    EXPECT_FALSE(GetScreenManager().GetAllowCursorLock());
    PlayerSetPause(0);
    PlayerSetPause(0);
    // Four calls give two messages, because a call that repeats the current pause state sends
    // nothing.
    EXPECT_EQ(gMessages, (std::vector<std::string>{"OnApplicationPause(true)", "OnApplicationPause(false)"}));
}

TEST_F(PlayerStartupTest, PauseWithoutGlobalManagersChangesNothing)
{
    PlayerSetPause(2);
    EXPECT_EQ(PlayerGetPauseState(), 0);
    PlayerSetFocus(true);
    EXPECT_TRUE(gMessages.empty());
}

// The focus decision is taken once per process, so each content version runs in a child process.
TEST_F(PlayerStartupTest, FocusMessagesOnlyForContentNewerThan261f3)
{
    // 2.6.1f3 is the newest version here that gets no focus messages and 2.6.1f4 the oldest that
    // gets both, so the comparison has to reach the release number at the end.
    const struct
    {
        const char* version;
        int messages;
    } kCases[] = {{"2.6.1f3", 0}, {"2.6.0", 0}, {"1.6.0", 0}, {"2.6.1f4", 2}, {"4.7.0f1", 2}};
    for (const auto& c : kCases)
        EXPECT_EXIT(
            {
                LoadBuildSettings(c.version);
                PlayerSetFocus(false);
                PlayerSetFocus(true);
                const bool expected = gMessages.empty() || (gMessages[0] == "OnApplicationFocus(false)" &&
                                                            gMessages[1] == "OnApplicationFocus(true)");
                exit(expected ? (int)gMessages.size() : 100);
            },
            testing::ExitedWithCode(c.messages), "")
            << c.version;
}

// With no player settings in the table the quit is granted without asking scripts, and no quit
// request is left behind.
TEST_F(PlayerStartupTest, QuitWithoutPlayerSettingsAnswersAtOnce)
{
    EXPECT_TRUE(PlayerQuit(false));
    EXPECT_TRUE(gMessages.empty());
    EXPECT_FALSE(IsPlayerQuitRequested());
}

TEST_F(PlayerStartupTest, ScriptCanRefuseAnUnforcedQuit)
{
    SetManagerInTable(kPlayerSettings, Create<PlayerSettings>());
    SetManagerInTable(kInputManager, Create<InputManager>());
    gRefuseQuit = true;
    // The unforced quit sends OnApplicationQuit, Observe clears the request, and PlayerQuit
    // returns false because of it.
    EXPECT_FALSE(PlayerQuit(false));
    EXPECT_EQ(gMessages, std::vector<std::string>{"OnApplicationQuit"});
    // An unforced clean-up can be refused in the same way, and the refusal leaves the player
    // unpaused.
    EXPECT_FALSE(PlayerCleanup(false, false));
    EXPECT_EQ(PlayerGetPauseState(), 0);
    // Forced, the quit goes ahead whatever the script does.
    GetScreenManager().SetCursorInsideWindow(true);
    EXPECT_TRUE(PlayerQuit(true));
    EXPECT_FALSE(GetScreenManager().GetCursorInsideWindow());
    gRefuseQuit = false;
    // With nobody refusing, the unforced quit succeeds and the request stays set until TearDown
    // clears it.
    EXPECT_TRUE(PlayerQuit(false));
    EXPECT_TRUE(IsPlayerQuitRequested());
}

// Both run in a child process: the main-thread start-up and clean-up happen once per process.
TEST(PlayerMainThreadDeathTest, InitAndCleanupRunTheEngineCallbacks)
{
    ASSERT_TRUE(kTraceCallbacks);
    // The trace must read "init;" after the first call and "init;cleanup;" at the end, although
    // each function is called twice. _exit ends the child at once, without running static
    // destructors or exit handlers after the clean-up.
    EXPECT_EXIT(
        {
            PlayerMainThreadInit();
            const bool initOnly = gCallbackTrace == "init;";
            PlayerMainThreadInit(); // later calls do nothing
            PlayerMainThreadCleanup();
            PlayerMainThreadCleanup();
            _exit(initOnly && gCallbackTrace == "init;cleanup;" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PlayerStartupTest, CleanupSynchronisesPreferencesOnlyWhenItGoesAhead)
{
    SetManagerInTable(kPlayerSettings, Create<PlayerSettings>());
    SetManagerInTable(kInputManager, Create<InputManager>());
    SetPreferenceSyncFunction(&CountPreferenceSync);
    gPreferenceSyncs = 0;
    gRefuseQuit = true;
    // A refused clean-up must return before the preferences are synchronised, so the counter stays
    // at 0.
    EXPECT_FALSE(PlayerCleanup(false, false));
    EXPECT_EQ(gPreferenceSyncs, 0);
    gRefuseQuit = false;
    // The completed clean-up shuts loading down, so it runs in a child process.
    EXPECT_EXIT(_exit(PlayerCleanup(false, false) && gPreferenceSyncs == 1 ? 0 : 1), ::testing::ExitedWithCode(0), "");
    // Without an installed synchronisation the clean-up still goes ahead.
    SetPreferenceSyncFunction(nullptr);
    // The count of 0 holds because the earlier increment happened in the other child's memory and
    // never reached this process. Clearing the function also leaves none installed for later
    // tests.
    EXPECT_EXIT(_exit(PlayerCleanup(false, true) && gPreferenceSyncs == 0 ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// Index 0 is mainData, so the numbered level files run one behind: index 3 is level2. Shared
// assets keep the index itself, so the same level uses sharedassets3.assets.
TEST_F(PlayerStartupTest, LevelFileNames)
{
    EXPECT_EQ(LevelFileNameForIndex(0), "mainData");
    EXPECT_EQ(LevelFileNameForIndex(1), "level0");
    EXPECT_EQ(LevelFileNameForIndex(3), "level2");
    EXPECT_EQ(SharedAssetsNameForIndex(0), "sharedassets0.assets");
    EXPECT_EQ(SharedAssetsNameForIndex(3), "sharedassets3.assets");
}

TEST_F(PlayerStartupTest, LevelPathsByIndexAndMissingLevels)
{
    ExpectLoggedError("Level 'Menu' (1): its file");
    BuildSettings* build = LoadBuildSettings();
    build->levels = {"Assets/Title.scene", "Assets/Menu.scene", "Assets/Battle.scene", "Assets/Result.scene"};
    build->levelFileNames = {"mainData", "level0", "level1", "level2"};
    SetCurrentDirectory(folder.string());
    // Only the file for index 3 exists. Menu, at index 1, is in the build list but has no level0
    // on disk.
    Touch("level2");
    std::string path, shared;
    int index = 0;
    ASSERT_TRUE(GetLevelPaths("", 3, path, shared, index));
    EXPECT_EQ(path, "level2");
    EXPECT_EQ(shared, "sharedassets3.assets");
    EXPECT_EQ(index, 3);
    // An index of -1 makes the lookup go by name. "result" finds "Assets/Result.scene", so folder,
    // extension and letter case don't count.
    ASSERT_TRUE(GetLevelPaths("result", -1, path, shared, index));
    EXPECT_EQ(index, 3);

    LogCapture log;
    EXPECT_FALSE(GetLevelPaths("Menu", -1, path, shared, index));
    // The outputs still held the values of the successful lookup; a failed one must reset them so
    // that no caller goes on with an old path.
    EXPECT_TRUE(path.empty());
    EXPECT_TRUE(shared.empty());
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(log.Contains("Level 'Menu' (1) couldn't be loaded because it has not been added to the build "
                             "settings.\nTo add a level to the build settings use the menu File->Build Settings..."));
    // A name missing from the build list is reported with -1, whereas Menu was reported with its
    // index 1 because only its file was missing.
    EXPECT_FALSE(GetLevelPaths("Nowhere", -1, path, shared, index));
    EXPECT_TRUE(log.Contains("Level 'Nowhere' (-1) couldn't be loaded"));
}

TEST_F(PlayerStartupTest, LoadingALevelDropsDestroyedKeptObjectsAndAnnouncesIt)
{
    BuildSettings* build = LoadBuildSettings();
    build->levels = {"Assets/Title.scene", "Assets/Menu.scene"};
    build->levelFileNames = {"mainData", "level0"};
    Object* kept = Create<BuildSettings>();
    const int keptID = kept->GetInstanceID();
    Object* doomed = Create<BuildSettings>();
    const int doomedID = doomed->GetInstanceID();
    // Objects are kept by id, so deleting one leaves its id in the list until the next level load
    // drops it.
    KeepOnLoad(doomedID);
    KeepOnLoad(keptID);
    DeleteObject(doomed);
    PlayerLoadLevelFromIndex(1, "level0", nullptr);
    EXPECT_EQ(GetLevelLoadState().keptObjects, std::vector<int>{keptID});
    EXPECT_EQ(GetLoadedLevelIndex(), 1);
    EXPECT_EQ(GetLoadedLevelName(), "Menu");
    EXPECT_EQ(gMessages, std::vector<std::string>{"OnLevelWasLoaded(1)"});
    // This object was never put in a manager slot, so TearDown won't delete it.
    DeleteObject(kept);
}

// Without a build index the level's name comes from pendingName, not from the file name passed in.
// Loading uses that name up, so it can't stick to a later level.
TEST_F(PlayerStartupTest, LevelLoadedByNameKeepsThatName)
{
    GetLevelLoadState().pendingName = "Custom";
    PlayerLoadLevelFromIndex(-1, "BuildPlayer-Custom", nullptr);
    EXPECT_EQ(GetLoadedLevelIndex(), -1);
    EXPECT_EQ(GetLoadedLevelName(), "Custom");
    EXPECT_TRUE(GetLevelLoadState().pendingName.empty());
}

TEST_F(PlayerStartupTest, KeptObjectsAreMarkedOnlyWhileTheSceneIsDestroyed)
{
    Object* plain = Create<BuildSettings>();
    Object* flagged = Create<BuildSettings>();
    // Bit 4 is the mark that kept objects carry during destruction. This object has it beforehand,
    // together with bit 1, to show that a flag of its own survives.
    flagged->SetHideFlags(4 | 1);
    gWatchedIDs = {plain->GetInstanceID(), flagged->GetInstanceID()};
    gFlagsAtUnload.clear();
    // The lambda captures nothing, so the ids and results pass through the globals.
    const EngineCallback watch = []
    {
        for (int id : gWatchedIDs)
            gFlagsAtUnload.push_back(FindObjectByInstanceID(id) != nullptr ? FindObjectByInstanceID(id)->GetHideFlags()
                                                                           : -1);
    };
    GetEngineCallbackLists().lists[kCallbacksSceneUnloaded].Add(watch);
    // A dead id among the kept ones is passed over.
    DestroySceneExceptKept({plain->GetInstanceID(), flagged->GetInstanceID(), 0x7ffffff0});
    // The callback list belongs to the whole engine, so a callback left in it would run in later
    // tests too.
    GetEngineCallbackLists().lists[kCallbacksSceneUnloaded].Remove(watch);
    EXPECT_EQ(gFlagsAtUnload, (std::vector<int>{4, 4 | 1}));
    // The mark is taken off only where it was added: plain goes 0, 4, 0 while flagged stays at 5
    // throughout. Clearing bit 4 on every kept object would leave flagged at 1.
    EXPECT_EQ(plain->GetHideFlags(), 0);
    EXPECT_EQ(flagged->GetHideFlags(), 4 | 1);
    DeleteObject(plain);
    DeleteObject(flagged);
}

TEST_F(PlayerStartupTest, ReferencedIdsHoldTheObjectItselfAndNoneForADeadOne)
{
    Object* build = Create<BuildSettings>();
    std::vector<int> ids;
    CollectReferencedInstanceIDs(build->GetInstanceID(), ids);
    EXPECT_EQ(ids, std::vector<int>{build->GetInstanceID()});
    // The id has to be read before the delete, as the object can't be asked afterwards.
    const int deadID = build->GetInstanceID();
    DeleteObject(build);
    // Emptied so that the final check speaks only for the dead id.
    ids.clear();
    CollectReferencedInstanceIDs(deadID, ids);
    EXPECT_TRUE(ids.empty());
}
}
