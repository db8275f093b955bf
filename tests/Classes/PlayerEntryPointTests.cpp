// Player entry points, forwarders, start-up failures, API choice and frame intervals.
#include <unistd.h>

#include "Classes/PlayerEntryPoints.h"
#include "Classes/Vorna/DisplayManager.h"
#include "ShellTestSupport.h"

using EntryPoints = ShellTest;

TEST_F(EntryPoints, StartUpFailuresPrintTheirReasonAndExitWithOne)
{
    struct Case
    {
        const char* step;
        const char* text;
        // Selects the function that is run: true for the graphics start-up, false for the part
        // before it.
        bool graphics;
    };
    const Case kCases[] = {
        {"ScriptingRuntimeInit", "   ZENTU intialization failed", false},
        {"PlayerInitEngineNoGraphics", "   engine intialization failed", false},
        {"CreateGfxDevice", "   gfx device intialization failed", true},
        {"PlayerInitEngineGraphics", "   gfx intialization failed", true},
    };
    for (const Case& c : kCases)
    {
        // Set in the test process; the child of the death test starts as a copy of it and sees the
        // same failing step.
        EngineStandInFailStep(c.step);
        // The reasons go to standard output; the child sends it to stderr where the matcher looks.
        EXPECT_EXIT(
            {
                dup2(2, 1);
                if (c.graphics)
                    ShellInitEngineGraphics();
                else
                    ShellInitEngineNoGraphics("/bundle");
            },
            testing::ExitedWithCode(1), std::string(c.text) + "\n")
            << c.step;
    }
    EngineStandInFailStep("");
}

TEST_F(EntryPoints, PlayerLoopWhilePausedRunsNothingNotEvenTheQuitCheck)
{
    // The player is paused and a quit is requested at the same time. If the quit were looked at
    // first, the next call would end the process.
    PlayerSetPause(2);
    EngineStandInRequestQuit(true);
    Trace().clear();
    ShellPlayerLoop();
    ShellInputProcess();
    EXPECT_TRUE(Trace().empty());
    EngineStandInRequestQuit(false);
    // Runs the loop although the player is still paused, unlike ShellPlayerLoop above.
    ShellPlayerLoopAlways();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PlayerLoop"}));
}

TEST_F(EntryPoints, QuitRequestCleansUpAndExitsWithZero)
{
    EngineStandInRequestQuit(true);
    // The exit happens in a child process, so the test process survives, and whatever the child
    // records does not appear in the trace here.
    EXPECT_EXIT(ShellPlayerLoop(), testing::ExitedWithCode(0), "");
    EngineStandInRequestQuit(false);
}

TEST_F(EntryPoints, PauseFocusAndCleanUpForwarding)
{
    // The flag is translated on its way to the engine: true is sent as 2 and false as 0.
    ShellSetPlayerPause(true);
    EXPECT_TRUE(ShellIsPlayerPaused());
    ShellSetPlayerPause(false);
    EXPECT_FALSE(ShellIsPlayerPaused());
    ShellSetPlayerFocus(true);
    ShellCleanup();
    // The second call repeats the player and scripting clean-up but not the main-thread one, which
    // appears once in the expected list.
    ShellCleanup();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PlayerSetPause(2)", "PlayerSetPause(0)", "PlayerSetFocus(true)",
                                                 "PlayerCleanup(true,true)", "PlayerMainThreadCleanup",
                                                 "ScriptingRuntimeCleanup", "PlayerCleanup(true,true)",
                                                 "ScriptingRuntimeCleanup"}));
}

TEST_F(EntryPoints, PauseSynchronisesThePreferenceFile)
{
    HostUserDefaults::Standard().Set("VornaGraphicsQuality", int64_t{3});
    ShellSetPlayerPause(true);
    // Opens a second object on the same file, so the value must have been written to disk by the
    // pause and not just be held in memory.
    EXPECT_EQ(HostUserDefaults(HostUserDefaults::Standard().Path()).GetInteger("VornaGraphicsQuality"), 3);
}

TEST_F(EntryPoints, CommandLineIsStoredAfterMainThreadInit)
{
    char program[] = "VornaPlayer";
    char flag[] = "-batchmode";
    // argv ends with a null entry that argc does not count, as it does for main.
    char* argv[] = {program, flag, nullptr};
    EXPECT_TRUE(ShellParseCommandLine(2, argv));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PlayerMainThreadInit"}));
}

TEST_F(EntryPoints, DefaultScreenOrientationMapsLandscapeRightAndLeftCrosswise)
{
    // Settings 2 and 3 do not simply go up by one: 2 becomes 4 while 3 stays 3. Values outside the
    // table, such as 5 and -1, become 0, meaning no orientation.
    const int kExpected[][2] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 5}, {5, 0}, {-1, 0}};
    for (const auto& row : kExpected)
        EXPECT_EQ(ScreenOrientationFromDefaultSetting(row[0]), row[1]) << row[0];
    GetShellPlayerSettings().defaultScreenOrientation = 2;
    // Portrait is bit 1 and landscape left is bit 4. Taking both out of 15 leaves 2 + 8, the 10
    // expected below.
    GetShellPlayerSettings().allowedAutorotateToPortrait = false;
    GetShellPlayerSettings().allowedAutorotateToLandscapeLeft = false;
    ShellInitEngineNoGraphics("/b");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ScriptingRuntimeInit(/b/Data/Managed,1)",
                                                 "PlayerInitEngineNoGraphics(/b/Data,/b)", "SetAllowedAutorotation(10)",
                                                 "RequestOrientation(4)"}));
    Trace().clear();
    // 7 maps to 0, and then no orientation is requested at all, so three of the four calls remain.
    GetShellPlayerSettings().defaultScreenOrientation = 7;
    ShellInitEngineNoGraphics("/b");
    EXPECT_EQ(Count("RequestOrientation(0)"), 0);
    EXPECT_EQ(Calls().size(), 3u);
}

TEST_F(EntryPoints, ApiNumbersSelectTheOpenGLES2OrES3Device)
{
    // Only 1 and 2 select the ES 2 device; other numbers, 0 included, select ES 3.
    EXPECT_EQ(GlesDeviceForAPINumber(1), 2);
    EXPECT_EQ(GlesDeviceForAPINumber(2), 2);
    EXPECT_EQ(GlesDeviceForAPINumber(3), 3);
    EXPECT_EQ(GlesDeviceForAPINumber(0), 3);
}

TEST_F(EntryPoints, AntiAliasingSamplesAreClampedToFour)
{
    EXPECT_EQ(AntiAliasingSamplesFor(8, 0), 4);
    EXPECT_EQ(AntiAliasingSamplesFor(2, 0), 2);
    // A negative first value means that no setting is present, and the second is used. If that is
    // negative too, the result is 0.
    EXPECT_EQ(AntiAliasingSamplesFor(-1, 3), 3);
    EXPECT_EQ(AntiAliasingSamplesFor(-1, -5), 0);
    EXPECT_EQ(VornaAntiAliasingSamples(0), 0) << "no quality settings loaded: the default";
}

TEST_F(EntryPoints, RenderingApiSupportFollowsTargetIOSGraphics)
{
    struct Case
    {
        int target;
        bool es2, es3, metal;
    };
    // The columns are the target, then the answers for APIs 2, 3 and 4. A target allows its own
    // API and the lower ones, and -1 allows all of them.
    const Case kCases[] = {
        {-1, true, true, true}, {2, true, false, false}, {3, true, true, false}, {4, true, true, true}};
    for (const Case& c : kCases)
    {
        GetShellPlayerSettings().targetIOSGraphics = c.target;
        EXPECT_EQ(ShellIsRenderingAPISupported(2), c.es2) << c.target;
        EXPECT_EQ(ShellIsRenderingAPISupported(3), c.es3) << c.target;
        EXPECT_EQ(ShellIsRenderingAPISupported(4), c.metal) << c.target;
    }
}

namespace
{
// Passed through the chooser as the user pointer: succeeding is the input that says which APIs
// work, tried is the output.
struct Attempts
{
    std::vector<int> tried;
    std::vector<int> succeeding;
};
bool Attempt(int code, void* user)
{
    auto* attempts = static_cast<Attempts*>(user);
    // Recorded before the answer is worked out, so attempts that fail are listed too.
    attempts->tried.push_back(code);
    return std::find(attempts->succeeding.begin(), attempts->succeeding.end(), code) != attempts->succeeding.end();
}
}

TEST_F(EntryPoints, RenderingApiCandidatesAreTriedInOrder)
{
    struct Case
    {
        bool os8;
        int target;
        std::vector<int> succeeding;
        // 0 when no API could be initialised.
        int chosen;
        std::vector<int> tried;
    };
    const Case kCases[] = {
        {true, 2, {4, 3, 2}, 2, {2}},   // ES 2 only, without trying Metal or ES 3
        {true, 3, {4, 3, 2}, 3, {3}},   // Metal skipped, ES 3 first
        {true, -1, {3, 2}, 3, {4, 3}},  // no Metal device: ES 3 next
        {true, 4, {4, 3, 2}, 4, {4}},   // all three allowed
        {false, -1, {4, 3, 2}, 2, {2}}, // before 8.0 only ES 2
        {true, -1, {}, 0, {4, 3, 2}},   // nothing initialises
    };
    for (const Case& c : kCases)
    {
        Attempts attempts{{}, c.succeeding};
        // The search stops at the first success. With {3, 2} working and all allowed, 4 fails and
        // 3 succeeds, so tried is {4, 3} and 2 is never asked.
        EXPECT_EQ(ChooseRenderingAPI(c.os8, c.target, &Attempt, &attempts), c.chosen) << c.target;
        EXPECT_EQ(attempts.tried, c.tried) << c.target;
    }
}

TEST_F(EntryPoints, RenderingApiAssertsBeforeTheChoiceIsMade)
{
    VornaAppController controller;
    // The assertion ends the process, so it is run in a child. The pattern is a regular
    // expression, and the brackets of the message must be escaped.
    EXPECT_DEATH(controller.renderingAPI(),
                 "\\[VornaAppController renderingAPI\\] called before \\[VornaAppController selectRenderingApi\\]");
}

TEST_F(EntryPoints, DisplayLinkIntervalFromTheTargetFrameRate)
{
    // The interval is 60 divided by the rate, as a whole number of at least 1: 20 gives 3, 45
    // gives 1, and 100 is raised to 1. Rates of 0 or below count as 30 and give 2.
    const int kCases[][2] = {{45, 1}, {20, 3}, {0, 2}, {-1, 2}, {100, 1}, {60, 1}, {30, 2}, {1, 60}};
    for (const auto& c : kCases)
        EXPECT_EQ(DisplayLinkFrameInterval(c[0]), c[1]) << c[0];
    EXPECT_EQ(ShellTargetFrameRate(), 30) << "the default target -1 counts as 30";
}

TEST_F(EntryPoints, FramerateChangeSetsTheLinkInterval)
{
    StartApplication();
    Run("launch active");
    // Here 0 and -3 give 1, where DisplayLinkFrameInterval gives 2 for a rate of 0 or -1. The two
    // must not be exchanged for each other.
    const int kCases[][2] = {{0, 1}, {-3, 1}, {45, 1}, {20, 3}, {120, 1}};
    for (const auto& c : kCases)
    {
        m_Controller->callbackFramerateChange(c[0]);
        EXPECT_EQ(m_Controller->displayLink()->frameInterval, c[1]) << c[0];
    }
}

TEST_F(EntryPoints, RequestResolutionLogsAndForwards)
{
    testing::internal::CaptureStdout();
    ShellRequestResolution(640, 960);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Requesting Resolution: 640x960\n");
    // The caller gives only width and height; true and -1 are added by the forwarder.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"RequestResolution(640,960,true,-1)"}));
}

TEST_F(EntryPoints, UnavailableScreensAreSkippedWithoutGaps)
{
    int a = 0, b = 0, c = 0, d = 0;
    std::vector<void*> screens = {&a, &b, &c, &d};
    // Reads the value behind the pointer when it is called, so setting b and d after the list is
    // built still makes those screens unavailable.
    auto available = [](void* screen) { return *static_cast<int*>(screen) == 0; };
    b = 1;
    d = 1;
    EXPECT_EQ(AvailableScreens(screens, available), (std::vector<void*>{&a, &c}));
    // Creates the manager first, so anything recorded on the way is cleared before the lists are
    // counted.
    DisplayManager::Instance();
    Trace().clear();
    VornaUpdateDisplayList();
    // A screen that connects is registered and the list handed over again; one that leaves is dropped.
    HostScreen external{HostRectMake(0, 0, 20, 10), 1.0f};
    // The number in the trace is the length of the list: 1 for the main screen, 2 with this one,
    // then 1 again. The screen is a local object, so it has to be disconnected before the test
    // returns.
    HostConnectScreen(&external);
    EXPECT_TRUE(VornaDisplayAvailable(&external));
    HostDisconnectScreen(&external);
    EXPECT_FALSE(VornaDisplayAvailable(&external));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Display.RecreateDisplayList(1)", "Display.RecreateDisplayList(2)",
                                                 "Display.RecreateDisplayList(1)"}));
}

TEST_F(EntryPoints, ForwardersReadPlayerSettingsAndPlaceholdersAnswerNull)
{
    GetShellPlayerSettings().targetResolution = 6;
    GetShellPlayerSettings().accelerometerFrequency = 0;
    GetShellPlayerSettings().use24BitDepthBuffer = false;
    EXPECT_EQ(VornaTargetResolutionSetting(), 6);
    // A frequency of 0 is passed on as it is and not replaced by a default.
    EXPECT_EQ(VornaAccelerometerFrequency(), 0);
    EXPECT_FALSE(VornaUse24BitDepthBuffer());
    EXPECT_TRUE(VornaUse32BitDisplayBuffer());
    // These two have nothing to hand out, so a caller has to be ready for null.
    EXPECT_EQ(VornaActivateDisplayImpl(), nullptr);
    EXPECT_EQ(VornaAdditionalDisplaySurface(1), nullptr);
}
