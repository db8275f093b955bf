// The headless back end: script parsing, the default script, event and touch delivery, the clock.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <time.h>
#include <unistd.h>

#include "Platform/Host/Application.h"
#include "Platform/Host/Backend.h"
#include "Platform/Host/BootClock.h"
#include "Platform/Host/DisplayLink.h"
#include "Platform/Host/Frame.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/SystemInfo.h"
#include "Platform/Host/View.h"
#include "tests/support/CommaDecimalLocale.h"

namespace
{
// Feeds script text to the headless back end and checks what the application, its delegate, the
// root view and the display links get from it. Parse turns text into events, which a test hands
// one at a time to Dispatch or together to Run; other tests start the whole entry through
// HostApplicationMain. The recording classes append to this one list, so a single comparison fixes
// the order across them, and a test that compares it clears it first. Environment settings outlive
// a test, so those that set them take them away again.
std::vector<std::string> gEvents;

// Notes one entry per callback in the order of the calls, so an expected list reads as the life of
// the application.
class RecordingDelegate : public HostApplicationDelegate
{
public:
    bool DidFinishLaunchingWithOptions(HostApplication&, const HostLaunchOptions&) override
    {
        gEvents.push_back("launch");
        return true;
    }
    void DidBecomeActive(HostApplication&) override
    {
        gEvents.push_back("active");
        // Work performed after 0 s runs on the next turn, before the next event.
        HostRunLoop::Main().PerformAfterDelay([] { gEvents.push_back("deferred"); }, 0.0);
    }
    void WillResignActive(HostApplication&) override { gEvents.push_back("resign"); }
    void DidEnterBackground(HostApplication&) override { gEvents.push_back("background"); }
    void WillEnterForeground(HostApplication&) override { gEvents.push_back("foreground"); }
    void DidReceiveMemoryWarning(HostApplication&) override { gEvents.push_back("memory"); }
    void WillTerminate(HostApplication&) override { gEvents.push_back("terminate"); }
    bool OpenURL(HostApplication&, const std::string& url, const std::string* source,
                 const std::string* annotation) override
    {
        gEvents.push_back("open " + url + (source == nullptr ? " nosource" : "") +
                          (annotation == nullptr ? " noannotation" : ""));
        return true;
    }
};

// The phase noted is that of the method called, not the one stored in the touch, so a touch
// delivered through the wrong method shows up in the list.
class TouchView : public HostView
{
public:
    void TouchesBegan(const std::vector<HostTouch>& t) override { Note("began", t); }
    void TouchesMoved(const std::vector<HostTouch>& t) override { Note("moved", t); }
    void TouchesEnded(const std::vector<HostTouch>& t) override { Note("ended", t); }
    void TouchesCancelled(const std::vector<HostTouch>& t) override { Note("cancelled", t); }
    void Note(const char* phase, const std::vector<HostTouch>& touches)
    {
        // One entry per touch, even when several come in one call. The casts cut fractions off
        // (10.5 would read 10), so the scripts for this view use whole coordinates.
        for (const HostTouch& touch : touches)
            gEvents.push_back(std::string(phase) + " " + std::to_string(touch.identifier) + " " +
                              std::to_string((int)touch.location.x) + "," + std::to_string((int)touch.location.y));
    }
};

// A failed parse is reported but does not stop the test, and whatever was read is still returned.
// Callers therefore assert the size before they index a longer list; those that take [0] directly
// pass a single entry.
std::vector<HostScriptEvent> Parse(const std::string& text)
{
    std::vector<HostScriptEvent> events;
    std::string error;
    EXPECT_TRUE(HostParseScript(text, events, &error)) << error;
    return events;
}
}

TEST(HeadlessScript, ParsesEveryEventKind)
{
    // Commas and spaces both separate entries. Counted from 0, the ticks are 2, the wait 7, the
    // touch 8 and the kill 11.
    const auto events = Parse("launch, active ticks:3 resign,background foreground memory wait:0.5 "
                              "touch:moved:2:10.5:20 openurl:vorna://a:b terminate kill");
    // An assertion that stops the test, because the lines below index up to 11.
    ASSERT_EQ(events.size(), 12u);
    EXPECT_EQ(events[11].kind, HostScriptEventKind::Kill);
    EXPECT_EQ(events[0].kind, HostScriptEventKind::Launch);
    EXPECT_EQ(events[2].kind, HostScriptEventKind::Ticks);
    EXPECT_EQ(events[2].count, 3);
    EXPECT_EQ(events[7].kind, HostScriptEventKind::Wait);
    EXPECT_DOUBLE_EQ(events[7].seconds, 0.5);
    EXPECT_EQ(events[8].kind, HostScriptEventKind::Touch);
    EXPECT_EQ(events[8].touch.phase, kHostTouchMoved);
    EXPECT_EQ(events[8].touch.identifier, 2);
    EXPECT_FLOAT_EQ(events[8].touch.location.x, 10.5f);
    EXPECT_EQ(events[9].kind, HostScriptEventKind::OpenURL);
    // What follows the first colon is taken whole, so the address keeps its own two colons.
    EXPECT_EQ(events[9].text, "vorna://a:b");
    EXPECT_EQ(events[10].kind, HostScriptEventKind::Terminate);

    const auto device = Parse("rotate:2 screen:40x20 screen:30x60@3 touch:ended:4:1:2:3");
    ASSERT_EQ(device.size(), 4u);
    EXPECT_EQ(device[0].kind, HostScriptEventKind::Rotate);
    EXPECT_EQ(device[0].count, 2);
    EXPECT_EQ(device[1].kind, HostScriptEventKind::Screen);
    EXPECT_FLOAT_EQ(device[1].size.width, 40.0f);
    // Without an @ the scale is 1; the next entry's @3 sets it.
    EXPECT_FLOAT_EQ(device[1].scale, 1.0f);
    EXPECT_FLOAT_EQ(device[2].size.height, 60.0f);
    EXPECT_FLOAT_EQ(device[2].scale, 3.0f);
    // The optional field after y is the tap count: finger 4 ends at (1, 2) with three taps.
    EXPECT_EQ(device[3].touch.tapCount, 3);
}

TEST(HeadlessScript, ClockEventsPassOrAdjustTheWallClock)
{
    // A plain number, signed or not, lets time pass, while `adjust` sets the clock by a signed
    // amount. The last entry is the largest accepted: 10000000001 is among the malformed ones
    // further down.
    const auto events = Parse("clock:+3600 clock:90 clock:adjust:-86400 clock:adjust:+5 clock:10000000000");
    ASSERT_EQ(events.size(), 5u);
    const char* const kTexts[] = {"pass", "pass", "adjust", "adjust", "pass"};
    // Whole numbers of this size are exact in a double, so they are compared without a tolerance.
    const double kSeconds[] = {3600, 90, -86400, 5, 1e10};
    for (size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_EQ(events[i].kind, HostScriptEventKind::Clock) << i;
        EXPECT_EQ(events[i].text, kTexts[i]) << i;
        EXPECT_EQ(events[i].seconds, kSeconds[i]) << i;
    }
}

// The leap rule is tested at its exceptions: 2000, divisible by 400, has a 29 February, and 2100
// has none, so that date is among the refused ones.
TEST(HeadlessScript, UtcDatesReadAsSecondsSince1970)
{
    // Worked out by hand: 56 years of 365 days and 14 leap days to 2026, and so on.
    const struct
    {
        // For the second row, 56 x 365 + 14 = 20454 days, times 86400 is 1767225600, and ten hours
        // more give 1767261600. The third is 353 days later: 30499200 s more.
        const char* text;
        int64_t seconds;
    } kDates[] = {{"1970-01-01T00:00:00Z", 0},
                  {"2026-01-01T10:00:00Z", 1767261600},
                  {"2026-12-20T10:00:00Z", 1797760800},
                  {"2000-02-29T23:59:59Z", 951868799},
                  {"2100-03-01T00:00:00Z", 4107542400}};
    for (const auto& date : kDates)
    {
        // Dates before 1970 are refused, so no accepted one gives -1, and a success that wrote
        // nothing would be noticed.
        int64_t seconds = -1;
        EXPECT_TRUE(HostParseUtcDate(date.text, seconds)) << date.text;
        EXPECT_EQ(seconds, date.seconds) << date.text;
    }
    // The form is fixed: a T between date and time, a closing Z, no offset, digits in the digit
    // places. The rest are well formed but out of range: a month 13 or 0, 31 April, hour 24,
    // second 60. "+026" has the right length, but a sign where a digit belongs.
    const char* const kBad[] = {"",
                                "2026-12-20T10:00:00",
                                "2026-12-20 10:00:00Z",
                                "2026-12-20T10:00:00+01:00",
                                "1969-12-31T23:59:59Z",
                                "2026-13-01T00:00:00Z",
                                "2026-00-01T00:00:00Z",
                                "2026-02-29T00:00:00Z",
                                "2100-02-29T00:00:00Z",
                                "2026-04-31T00:00:00Z",
                                "2026-12-20T24:00:00Z",
                                "2026-12-20T10:60:00Z",
                                "2026-12-20T10:00:60Z",
                                "2026-1a-20T10:00:00Z",
                                "+026-12-20T10:00:00Z"};
    for (const char* text : kBad)
    {
        int64_t seconds = 7;
        EXPECT_FALSE(HostParseUtcDate(text, seconds)) << text;
        // A refused text leaves the caller's value as it was, so one that fails late, such as
        // second 60, must not have stored a part result.
        EXPECT_EQ(seconds, 7) << text;
    }
}

TEST(HeadlessScript, TheVirtualDateComesFromTheEnvironment)
{
    int64_t seconds = 0;
    std::string error;
    unsetenv("VORNA_HEADLESS_DATE");
    EXPECT_TRUE(HostHeadlessBackend::VirtualDateFromEnvironment(seconds, &error));
    // Unset, the date is the fixed 2026-01-01T10:00:00Z rather than the machine's, which keeps
    // virtual runs repeatable.
    EXPECT_EQ(seconds, 1767261600);
    setenv("VORNA_HEADLESS_DATE", "2026-12-20T10:00:00Z", 1);
    EXPECT_TRUE(HostHeadlessBackend::VirtualDateFromEnvironment(seconds, &error));
    EXPECT_EQ(seconds, 1797760800);
    setenv("VORNA_HEADLESS_DATE", "tomorrow", 1);
    EXPECT_FALSE(HostHeadlessBackend::VirtualDateFromEnvironment(seconds, &error));
    // The message carries the setting, the value found and the form expected, so it can be printed
    // as it stands.
    EXPECT_EQ(error, "VORNA_HEADLESS_DATE=tomorrow (expected YYYY-MM-DDTHH:MM:SSZ)");
    unsetenv("VORNA_HEADLESS_DATE");
}

TEST(HeadlessScript, FractionsReadTheSameUnderACommaDecimalLocale)
{
    // Under such a locale the C library's number readers stop at the point, and 0.25 would read as
    // 0. The script's numbers must not depend on it.
    CommaDecimalLocale locale;
    // Without this check the test would pass for nothing on a machine where the locale could not
    // be set.
    ASSERT_TRUE(locale.Active());
    const auto events = Parse("wait:0.25 touch:moved:1:10.5:2.75 screen:40.5x20@1.5");
    ASSERT_EQ(events.size(), 3u);
    // These fractions are sums of powers of two, exact in float and double, so plain equality
    // holds.
    EXPECT_EQ(events[0].seconds, 0.25);
    EXPECT_EQ(events[1].touch.location.x, 10.5f);
    EXPECT_EQ(events[1].touch.location.y, 2.75f);
    EXPECT_EQ(events[2].size.width, 40.5f);
    EXPECT_EQ(events[2].size.height, 20.0f);
    EXPECT_EQ(events[2].scale, 1.5f);
}

TEST(HeadlessScript, RejectsMalformedEntries)
{
    // Near misses of the accepted forms: a field missing or one too many, a letter after the
    // number, an unknown word, a value just outside its range. Rotations 0 and 5 lie either side
    // of 1 to 4, and a tap count of 0 is refused although the field may be left out.
    const char* const kBad[] = {"jump",          "ticks",        "ticks:-1",          "ticks:3x",
                                "touch:began:1:2", "touch:hover:1:2:3", "touch:began:1:2:3:0", "wait:-1",
                                "openurl:",      "launch:now",   "rotate:0",          "rotate:5",
                                "screen:40",     "screen:0x10",  "screen:40x20@0",    "screen:20000x10",
                                "until:5",       "until:5:",     "until:-1:/tmp/x",   "until:x:/tmp/x",
                                "clock",         "clock:",       "clock:-60",         "clock:+",
                                "clock:1.5",     "clock:+60s",   "clock:10000000001", "clock:adjust",
                                "clock:adjust:", "clock:adjust:+-5", "clock:shift:60", "clock:adjust:60:1",
                                // "type" alone read its text past the token's end and ended the player.
                                "type",          "type:",        "type:%4",           "type:%zz",
                                "type:%00",      "typed:a",      "keyboard",          "keyboard:tab",
                                "pad",           "pad:1",        "pad:1:lx",          "pad:x:pause",
                                "pad:1:lx:2",    "accel:1:2",    "accel:1:2:300",     "touch",
                                "openurl",       "screen",       "wait",              "until"};
    for (const char* text : kBad)
    {
        std::vector<HostScriptEvent> events;
        std::string error;
        EXPECT_FALSE(HostParseScript(std::string("launch,") + text, events, &error)) << text;
        // The good `launch` in front shows that the error names the bad entry alone, not the whole
        // script.
        EXPECT_EQ(error, text);
    }
}

TEST(HeadlessScript, DefaultScriptEndsOnItsOwn)
{
    unsetenv("VORNA_HEADLESS_SCRIPT");
    // The frame count goes into the ticks entry of the built-in script: launch, active, ticks:7,
    // terminate.
    setenv("VORNA_HEADLESS_FRAMES", "7", 1);
    std::vector<HostScriptEvent> events;
    ASSERT_TRUE(HostHeadlessBackend::ScriptFromEnvironment(events, nullptr));
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, HostScriptEventKind::Launch);
    EXPECT_EQ(events[1].kind, HostScriptEventKind::BecomeActive);
    EXPECT_EQ(events[2].kind, HostScriptEventKind::Ticks);
    EXPECT_EQ(events[2].count, 7);
    EXPECT_EQ(events[3].kind, HostScriptEventKind::Terminate);
    unsetenv("VORNA_HEADLESS_FRAMES");
    ASSERT_TRUE(HostHeadlessBackend::ScriptFromEnvironment(events, nullptr));
    // The list still held four events when it was passed in. Had the new ones been appended, index
    // 2 would still say 7 instead of the default 120.
    EXPECT_EQ(events[2].count, 120);
    setenv("VORNA_HEADLESS_SCRIPT", "launch active", 1);
    ASSERT_TRUE(HostHeadlessBackend::ScriptFromEnvironment(events, nullptr));
    // Two entries were given and three come back: a script without a terminate gets one at its
    // end, so that the run finishes.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events.back().kind, HostScriptEventKind::Terminate);
    unsetenv("VORNA_HEADLESS_SCRIPT");
    setenv("VORNA_HEADLESS_FRAMES", "many", 1);
    std::string error;
    // A count that is no number fails the call; it does not fall back on 120.
    EXPECT_FALSE(HostHeadlessBackend::ScriptFromEnvironment(events, &error));
    unsetenv("VORNA_HEADLESS_FRAMES");
}

// A script that never launches gets the launch first: ticking and terminating a game never started would reach
// an engine that was never set up.
TEST(HeadlessScript, AScriptWithoutLaunchStartsWithOne)
{
    setenv("VORNA_HEADLESS_SCRIPT", "ticks:10", 1);
    std::vector<HostScriptEvent> events;
    ASSERT_TRUE(HostHeadlessBackend::ScriptFromEnvironment(events, nullptr));
    // One entry becomes three, with the launch put in front and the terminate behind.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, HostScriptEventKind::Launch);
    EXPECT_EQ(events[1].kind, HostScriptEventKind::Ticks);
    EXPECT_EQ(events[2].kind, HostScriptEventKind::Terminate);
    // One that launches later keeps its order.
    setenv("VORNA_HEADLESS_SCRIPT", "clock:+5 launch ticks:1", 1);
    ASSERT_TRUE(HostHeadlessBackend::ScriptFromEnvironment(events, nullptr));
    // Three entries plus the terminate. A second launch in front would make five.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_NE(events[0].kind, HostScriptEventKind::Launch);
    EXPECT_EQ(events[1].kind, HostScriptEventKind::Launch);
    unsetenv("VORNA_HEADLESS_SCRIPT");
}

namespace
{
// A root controller that supports the orientations of a mask and notes its rotation callbacks.
class MaskController : public HostViewController
{
public:
    // Bit n of the mask allows orientation n: 2 | 8 allows 1 and 3, and 16 allows 4.
    explicit MaskController(int mask) : mask(mask) {}
    int SupportedInterfaceOrientations() override { return mask; }
    void WillRotateToInterfaceOrientation(int orientation, double) override
    {
        calls.push_back("will " + std::to_string(orientation));
    }
    void DidRotateFromInterfaceOrientation(int from) override { calls.push_back("did " + std::to_string(from)); }
    int mask;
    // The first callback names the orientation to come and the second the one left, so a turn from
    // 3 to 1 reads "will 1", "did 3".
    std::vector<std::string> calls;
};

// Counts layout passes, so a test can tell a view that was laid out again from one whose frame
// merely changed.
class LayoutView : public HostView
{
public:
    void LayoutSubviews() override { ++layouts; }
    int layouts = 0;
};
}

TEST(HostHeadlessBackend, TheDeviceTurnsTheInterfaceWhereTheRootControllerAllowsIt)
{
    // Set before the application is made, because the shape of the screen decides the orientation
    // it starts in. 40 x 20 is wide, hence 3 below.
    HostScreen::Main() = HostScreen{HostRectMake(0, 0, 40, 20), 2.0f};
    HostApplication app(nullptr);
    HostWindow window(&HostScreen::Main());
    app.AddWindow(&window);
    window.MakeKeyAndVisible();
    LayoutView view;
    MaskController controller(2 | 8);
    controller.view = &view;
    window.SetRootViewController(&controller);
    EXPECT_EQ(app.InterfaceOrientation(), 3) << "a wide screen starts in landscape";
    HostHeadlessBackend backend({}, false);
    backend.Dispatch(app, HostScriptEvent{HostScriptEventKind::Rotate, 1});
    EXPECT_EQ(app.InterfaceOrientation(), 1);
    EXPECT_EQ(controller.interfaceOrientation, 1);
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"will 1", "did 3"}));
    // The turn swaps the screen's sides, 40 x 20 to 20 x 40, and the root view's frame follows it.
    EXPECT_FLOAT_EQ(HostScreen::Main().bounds.size.width, 20.0f);
    EXPECT_FLOAT_EQ(view.frame.size.height, 40.0f);
    // Kept for the comparison after the resize. The number of passes a turn takes is left open: at
    // least one.
    const int layouts = view.layouts;
    EXPECT_GE(layouts, 1);
    backend.Dispatch(app, HostScriptEvent{HostScriptEventKind::Rotate, 4});
    EXPECT_EQ(app.InterfaceOrientation(), 1) << "orientation 4 is not supported";
    // The device's orientation is recorded even where the interface does not follow. The next root
    // controller depends on it: it allows 4 and finds the device already there.
    EXPECT_EQ(app.DeviceOrientation(), 4);

    // A new root controller that does not support the current orientation turns the interface at once.
    MaskController landscapeOnly(16);
    landscapeOnly.view = &view;
    window.SetRootViewController(&landscapeOnly);
    EXPECT_EQ(app.InterfaceOrientation(), 4) << "the device orientation, which it supports";
    // A turn caused by the change of controller is made without the rotation callbacks, unlike one
    // caused by the device.
    EXPECT_TRUE(landscapeOnly.calls.empty());
    EXPECT_FLOAT_EQ(view.frame.size.width, 40.0f);

    // A new screen size reaches the root view as a turn does: the frame takes the new width and
    // the view is laid out again.
    HostScriptEvent resize(HostScriptEventKind::Screen);
    resize.size = HostSize{50, 30};
    resize.scale = 1.0f;
    backend.Dispatch(app, resize);
    EXPECT_FLOAT_EQ(view.frame.size.width, 50.0f);
    EXPECT_GT(view.layouts, layouts);
    app.RemoveWindow(&window);
    // The screen belongs to the process, so later tests would otherwise start with 50 x 30.
    HostScreen::Main() = HostScreen{HostRectMake(0, 0, 1136, 640), 2.0f};
}

TEST(HostHeadlessBackend, DeliversEventsInScriptOrderWithNotificationsAfterTheDelegate)
{
    gEvents.clear();
    RecordingDelegate delegate;
    HostApplication app(&delegate);
    // Its address serves as the observer's identity for adding and removing; the value is not
    // used.
    int observer = 0;
    HostNotificationCenter::Default().AddObserver(&observer, kHostApplicationDidBecomeActiveNotification,
                                                  [](const HostNotification&) { gEvents.push_back("notified"); });
    // The flag chooses the virtual clock. The script holds an `active` after the terminate to show
    // that the run ends there.
    HostHeadlessBackend backend(Parse("launch active resign background foreground active memory openurl:x://y "
                                      "terminate active"),
                                true);
    EXPECT_EQ(backend.Run(app), 0);
    // The centre outlives the test, so without this later runs would note "notified" as well.
    HostNotificationCenter::Default().RemoveObserver(&observer);
    // "deferred" comes right after "notified" and ahead of the next event's entry, since the run
    // loop turns between two events. The second `active` repeats all three.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"launch", "active", "notified", "deferred", "resign", "background",
                                                 "foreground", "active", "notified", "deferred", "memory",
                                                 "open x://y nosource noannotation", "terminate"}));
    EXPECT_TRUE(app.IsTerminated());
}

TEST(HostHeadlessBackend, TouchesReachTheKeyWindowsRootViewInOrder)
{
    gEvents.clear();
    RecordingDelegate delegate;
    HostApplication app(&delegate);
    HostWindow window(&HostScreen::Main());
    TouchView view;
    HostViewController controller;
    controller.view = &view;
    // The controller is in place from the start, so the missing key window is the one reason the
    // first round of touches goes nowhere.
    window.rootViewController = &controller;
    app.AddWindow(&window);
    HostHeadlessBackend backend({}, true);
    for (const HostScriptEvent& event :
         Parse("touch:began:1:10:20 touch:began:2:30:40 touch:moved:1:11:21 touch:ended:2:30:40 "
               "touch:cancelled:1:11:21"))
        backend.Dispatch(app, event);
    EXPECT_TRUE(gEvents.empty()) << "no key window yet";
    window.MakeKeyAndVisible();
    for (const HostScriptEvent& event :
         Parse("touch:began:1:10:20 touch:began:2:30:40 touch:moved:1:11:21 touch:ended:2:30:40 "
               "touch:cancelled:1:11:21"))
        backend.Dispatch(app, event);
    // Five entries, not ten: the touches sent before there was a key window are dropped, not held
    // back for it. Two fingers overlap here and keep their own identifiers.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"began 1 10,20", "began 2 30,40", "moved 1 11,21", "ended 2 30,40",
                                                 "cancelled 1 11,21"}));
    app.RemoveWindow(&window);
}

TEST(HostHeadlessBackend, VirtualClockStepsOneRefreshPerTick)
{
    HostApplication app(nullptr);
    HostHeadlessBackend backend({}, true);
    std::vector<double> stamps;
    HostDisplayLink link([&](HostDisplayLink* l) { stamps.push_back(l->Timestamp()); });
    link.AddToRunLoop();
    // Read once the back end exists, so that it is on the same virtual clock as the stamps.
    const double start = GetMonotonicSeconds();
    backend.Dispatch(app, Parse("ticks:3")[0]);
    ASSERT_EQ(stamps.size(), 3u);
    // The clock steps before the links fire: the first stamp is 1/60 s after the start and the
    // third 3/60 s. The tolerance covers the rounding of the sums.
    EXPECT_NEAR(stamps[2] - start, 3.0 / 60.0, 1e-9);
    backend.Dispatch(app, Parse("wait:2")[0]);
    // A wait moves the virtual time but runs no refresh, so 0.05 s becomes 2.05 s while the tick
    // count stays at 3.
    EXPECT_NEAR(backend.VirtualTime(), 3.0 / 60.0 + 2.0, 1e-9);
    EXPECT_EQ(backend.TickCount(), 3);
}

namespace
{
// Reads the system's clock directly. GetMonotonicSeconds follows the virtual clock while such a
// back end lives and would show ten seconds for 600 ticks however fast they ran.
double MachineSecondsNow()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}
}

TEST(HostHeadlessBackend, VirtualTicksKeepToRealTimeOnlyWhileOutsideWorkIsPending)
{
    HostApplication app(nullptr);
    HostHeadlessBackend backend({}, true);
    // Free running: 600 virtual ticks (ten seconds of game time) take a small part of that.
    double start = MachineSecondsNow();
    backend.Dispatch(app, Parse("ticks:600")[0]);
    // Half of the ten virtual seconds: wide enough for a slow machine, yet out of reach if the
    // ticks were held to real time.
    EXPECT_LT(MachineSecondsNow() - start, 5.0);

    // A transfer in flight: 30 ticks take at least the half second of game time they stand for.
    HostOutsideWorkBegin();
    start = MachineSecondsNow();
    backend.Dispatch(app, Parse("ticks:30")[0]);
    // 30 ticks stand for 30/60 s; the bound is one refresh less, to leave room where the pacing
    // starts and ends.
    EXPECT_GE(MachineSecondsNow() - start, 29.0 / 60.0);
    // 600 + 30 ticks make 10.5 s. Holding to real time slows the ticks but does not change what
    // each adds to the virtual time.
    EXPECT_NEAR(backend.VirtualTime(), 630.0 / 60.0, 1e-9);
    HostOutsideWorkEnd();
    EXPECT_EQ(HostOutsideWorkPending(), 0);

    // An unpaired end leaves nothing held.
    HostOutsideWorkEnd();
    // The count stops at zero. Were it to fall to -1, the next begin would bring it to 0 and that
    // work would hold nothing.
    EXPECT_EQ(HostOutsideWorkPending(), 0);
    start = MachineSecondsNow();
    backend.Dispatch(app, Parse("ticks:600")[0]);
    EXPECT_LT(MachineSecondsNow() - start, 5.0);
}

// Work that ends while a tick waits on it (its poller ends it on the third poll) is over within that
// tick, whatever the machine's speed; the ticks after it run free again.
TEST(HostHeadlessBackend, AVirtualTickWaitsForOutsideWorkThatEndsSoon)
{
    // Static, so the lambda can count without capturing it. It keeps its value when the test is
    // repeated in one process, hence the reset on the next line.
    static int polls = 0;
    polls = 0;
    // The poller is set for the whole process, so the one found here is put back at the end.
    const HostOutsideWorkPoller before = HostGetOutsideWorkPoller();
    HostSetOutsideWorkPoller([](double maxWait) {
        EXPECT_GT(maxWait, 0.0);
        // The first two polls leave the work pending, so the tick has to come back for a third.
        if (++polls == 3)
            HostOutsideWorkEnd();
    });
    HostApplication app(nullptr);
    HostHeadlessBackend backend({}, true);
    HostOutsideWorkBegin();
    backend.Dispatch(app, Parse("ticks:1")[0]);
    EXPECT_EQ(HostOutsideWorkPending(), 0);
    // The polling stops as soon as the count reaches zero: three polls within a single tick.
    EXPECT_EQ(polls, 3);
    backend.Dispatch(app, Parse("ticks:60")[0]);
    EXPECT_EQ(polls, 3) << "no work pending, no poll";
    HostSetOutsideWorkPoller(before);
}

TEST(HostHeadlessBackend, VirtualWallClockFollowsTheTicksFromItsDate)
{
    HostApplication app(nullptr);
    {
        // The back end lives in this block because its end gives the machine's clocks back, which
        // the checks after the block rely on.
        HostHeadlessBackend backend({}, true, 1797760800);
        ASSERT_TRUE(HostVirtualWallClockRunning());
        // These units are ten million to the second.
        EXPECT_EQ(HostWallClockTicks(), 1797760800ll * 10000000);
        // The virtual device has been up 1000 s at the start.
        const int64_t boot = HostKernelBootTime();
        // The boot time is derived from the wall clock and the uptime: the date less 1000 s.
        EXPECT_EQ(boot, 1797760800 - 1000);
        EXPECT_EQ(HostUptimeMilliseconds(), 1000000);
        backend.Dispatch(app, Parse("ticks:30")[0]);
        // 30 ticks are half a second: 5000000 of the units, and 500 ms of uptime on the next line.
        EXPECT_EQ(HostWallClockTicks(), 1797760800ll * 10000000 + 5000000);
        EXPECT_EQ(HostUptimeMilliseconds(), 1000500);
        // Whole seconds are cut, not rounded: half a second after the date still reads as the
        // date.
        EXPECT_EQ(HostWallClockSeconds(), 1797760800);
        backend.Dispatch(app, Parse("ticks:30")[0]);
        backend.Dispatch(app, Parse("wait:2")[0]);
        // 60 ticks make one second and the wait adds two, so the date is 3 s on.
        EXPECT_EQ(HostWallClockSeconds(), 1797760803);
        const double monotonic = GetMonotonicSeconds();
        // Asleep for an hour: the wall clock and the uptime move, the monotonic clock stands.
        backend.Dispatch(app, Parse("clock:+3600")[0]);
        // 1797760803 + 3600. Boot time stays where it was, because uptime grew by the same hour.
        EXPECT_EQ(HostWallClockSeconds(), 1797764403);
        EXPECT_EQ(HostKernelBootTime(), boot);
        EXPECT_EQ(GetMonotonicSeconds(), monotonic);
        // 1000 s at the start, 3 s of ticks and waiting, 3600 s asleep, in milliseconds.
        EXPECT_EQ(HostUptimeMilliseconds(), 1000000 + 3000 + 3600000);
        // The user sets the clock back a day: the boot time moves with it, the uptime does not.
        backend.Dispatch(app, Parse("clock:adjust:-86400")[0]);
        EXPECT_EQ(HostWallClockSeconds(), 1797764403 - 86400);
        // Uptime is the wall clock less the boot time, so both must move back by the day for it to
        // stand still.
        EXPECT_EQ(HostKernelBootTime(), boot - 86400);
        EXPECT_EQ(HostUptimeMilliseconds(), 1000000 + 3000 + 3600000);
        // From the two entries of 30; waits and clock events add none.
        EXPECT_EQ(backend.TickCount(), 60);
    }
    EXPECT_FALSE(HostVirtualWallClockRunning());
    // The machine's clock again (later than 2023), and its uptime: the time since the boot time it gives.
    EXPECT_GT(HostWallClockSeconds(), 1700000000);
    const int64_t uptime = HostUptimeMilliseconds();
    EXPECT_GT(uptime, 0);
    // Both clock values are whole seconds and are read after the uptime, so up to two seconds of
    // difference are allowed.
    EXPECT_NEAR(static_cast<double>(uptime), static_cast<double>(HostWallClockSeconds() - HostKernelBootTime()) * 1000.0, 2000.0);
}

TEST(HostHeadlessBackend, ClockEventsLeaveTheMachineClockAlone)
{
    HostApplication app(nullptr);
    HostHeadlessBackend backend({}, false);
    EXPECT_FALSE(HostVirtualWallClockRunning());
    const int64_t before = HostWallClockSeconds();
    backend.Dispatch(app, Parse("clock:+86400")[0]);
    // Had the event moved the clock, the difference would be at least 86400. The hour merely
    // leaves room for a slow machine.
    EXPECT_LT(HostWallClockSeconds() - before, 3600);
}

TEST(HostHeadlessBackend, TicksStopOnceTheApplicationTerminates)
{
    HostApplication app(nullptr);
    HostHeadlessBackend backend({}, true);
    int fired = 0;
    HostDisplayLink link(
        [&](HostDisplayLink*)
        {
            if (++fired == 2)
                app.SendWillTerminate();
        });
    link.AddToRunLoop();
    backend.Dispatch(app, Parse("ticks:10")[0]);
    // The terminate comes from inside a refresh, and the eight ticks left of the ten are dropped.
    EXPECT_EQ(fired, 2);
}

TEST(HostHeadlessBackend, TicksUntilAFileAppearsAtMostTheirCount)
{
    // The process number keeps two test runs on one machine from seeing each other's file.
    const std::string path = ::testing::TempDir() + "headless-until-" + std::to_string(getpid());
    // A file left by an earlier run would stop the ticks before the first one.
    std::remove(path.c_str());
    const auto events = Parse("until:5:" + path);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, HostScriptEventKind::TicksUntil);
    EXPECT_EQ(events[0].count, 5);
    EXPECT_EQ(events[0].text, path);

    HostApplication app(nullptr);
    HostHeadlessBackend backend({}, true);
    int fired = 0;
    HostDisplayLink link(
        [&](HostDisplayLink*)
        {
            // The third refresh makes the file: the ticks stop there.
            if (++fired == 3)
                std::fclose(std::fopen(path.c_str(), "w"));
        });
    link.AddToRunLoop();
    backend.Dispatch(app, events[0]);
    // The file is looked for between ticks, so the refresh that makes it is the last, three of the
    // five.
    EXPECT_EQ(fired, 3);
    // With the file there from the start, no tick runs; without it, the count bounds them.
    backend.Dispatch(app, events[0]);
    EXPECT_EQ(fired, 3);
    std::remove(path.c_str());
    backend.Dispatch(app, events[0]);
    // All five run this time, 3 + 5 = 8. The callback makes the file when its count is exactly 3,
    // which has passed, so nothing stops them early.
    EXPECT_EQ(fired, 8);
    std::remove(path.c_str());
}

TEST(HostApplication, OpenURLIsRecordedNeverLaunched)
{
    HostApplication app(nullptr);
    // Constructing an application makes it the shared one, which the tests before this also did
    // with theirs.
    EXPECT_EQ(HostApplication::Shared(), &app);
    EXPECT_TRUE(app.OpenURLInSystem("https://example.invalid/page"));
    EXPECT_FALSE(app.OpenURLInSystem(""));
    // The refused address leaves no entry, so the list holds just the one that was accepted.
    EXPECT_EQ(app.OpenedURLs(), (std::vector<std::string>{"https://example.invalid/page"}));
}

// No browser is started: the address named on stderr is what a player sees of it, with or without a report.
TEST(HostApplication, EachOpenedURLIsNamedOnStandardError)
{
    HostApplication app(nullptr);
    const char* before = getenv("VORNA_HEADLESS_REPORT");
    // Copied before the variable is unset, because the pointer from getenv need not stay valid
    // after that. Later `before` is merely compared with null.
    const std::string kept = before != nullptr ? before : "";
    unsetenv("VORNA_HEADLESS_REPORT");
    testing::internal::CaptureStderr();
    app.OpenURLInSystem("https://example.invalid/a?b=1");
    app.OpenURLInSystem("");
    app.OpenURLInSystem("http://127.0.0.1:8640/help");
    const std::string named = testing::internal::GetCapturedStderr();
    if (before != nullptr)
        setenv("VORNA_HEADLESS_REPORT", kept.c_str(), 1);
    // Two lines for three calls: the refused address is not named.
    EXPECT_EQ(named, "host: opened URL https://example.invalid/a?b=1\nhost: opened URL http://127.0.0.1:8640/help\n");
}

TEST(HostApplication, UnknownDelegateClassOrPlatformFailsTheEntry)
{
    // No class of this name is registered, so the entry returns 1.
    EXPECT_EQ(HostApplicationMain(0, nullptr, nullptr, "NoSuchController"), 1);
    // The entry makes the delegate itself, by name, so a test hands it a factory and cannot reach
    // the instance; what it did is read from the shared list.
    HostRegisterDelegateClass("RecordingDelegate", [] { return std::make_unique<RecordingDelegate>(); });
    setenv("VORNA_PLATFORM", "teletype", 1);
    // The class is known by now, so this 1 is due to the platform.
    EXPECT_EQ(HostApplicationMain(0, nullptr, nullptr, "RecordingDelegate"), 1);
    setenv("VORNA_PLATFORM", "headless", 1);
    setenv("VORNA_HEADLESS_FRAMES", "2", 1);
    gEvents.clear();
    EXPECT_EQ(HostApplicationMain(0, nullptr, nullptr, "RecordingDelegate"), 0);
    // The built-in script with two ticks. The delegate's deferred work still gets its turn before
    // the terminate.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"launch", "active", "deferred", "terminate"}));
    unsetenv("VORNA_PLATFORM");
    unsetenv("VORNA_HEADLESS_FRAMES");
}

namespace
{
// The frames a run of `script` draws when it draws one in `every`, by their number from 0 (one frame per
// refresh).
std::vector<int> DrawnFrames(const std::string& script, int every, int* frames)
{
    HostApplication app(nullptr);
    HostHeadlessBackend backend(Parse(script), true);
    // Set before the run, whose first refresh already asks whether it is to be drawn.
    backend.SetDrawEvery(every);
    std::vector<int> drawn;
    *frames = 0;
    HostDisplayLink link(
        [&](HostDisplayLink*)
        {
            // Asked from inside the refresh, where a game would decide whether to draw it.
            if (HostFrameDrawWanted())
                drawn.push_back(*frames);
            // Counts skipped frames too, so the numbers in `drawn` are refresh numbers.
            ++*frames;
        });
    link.AddToRunLoop();
    // The run is given the whole script, unlike a single Dispatch: which ticks entry is the last
    // can be told only from what follows it.
    backend.Run(app);
    return drawn;
}

// From `from` up to but not including `to`: Range(0, 294, 4) ends at 292.
std::vector<int> Range(int from, int to, int step)
{
    std::vector<int> values;
    for (int v = from; v < to; v += step)
        values.push_back(v);
    return values;
}
}

TEST(HostHeadlessBackend, DrawingOneFrameInNDrawsTheScriptsLastTicksWhole)
{
    int frames = 0;
    // 300 frames: one in four drawn (0 to 292) up to the last six refreshes of the last ticks, then every one.
    std::vector<int> expected = Range(0, 294, 4);
    for (int f = 294; f < 300; ++f)
        expected.push_back(f);
    // The numbering runs on across entries: the second begins at frame 200, and 300 - 6 = 294 is
    // where whole drawing starts.
    EXPECT_EQ(DrawnFrames("ticks:200 ticks:100 terminate", 4, &frames), expected);
    EXPECT_EQ(frames, 300);

    // The last ticks wait for a file that never comes: how long they run is not known before, so all of
    // them are drawn; an empty ticks entry after them changes nothing.
    const std::string missing = ::testing::TempDir() + "headless-never-" + std::to_string(getpid());
    std::remove(missing.c_str());
    // The first ten ticks are not the last ones, so one in four is drawn: 0, 4, 8. The waiting
    // entry then covers 10 to 29.
    expected = {0, 4, 8};
    for (int f = 10; f < 30; ++f)
        expected.push_back(f);
    EXPECT_EQ(DrawnFrames("ticks:10 until:20:" + missing + " ticks:0", 4, &frames), expected);

    // Drawing every frame, and outside a run, every frame is drawn.
    EXPECT_EQ(DrawnFrames("ticks:90 ticks:90", 1, &frames), Range(0, 180, 1));
    // The run's back end has gone with DrawnFrames, so no rate of one in four is left behind.
    EXPECT_TRUE(HostFrameDrawWanted());
}

TEST(HeadlessScript, TheDrawingRateComesFromTheEnvironment)
{
    struct Case
    {
        const char* text;
        bool ok;
        int every;
    };
    // The accepted range is 1 to 60, tested at both ends and just past them. A null text stands
    // for the variable being unset.
    const Case cases[] = {{nullptr, true, 1}, {"", true, 1}, {"1", true, 1}, {"8", true, 8}, {"60", true, 60},
                          {"0", false, 1},    {"61", false, 1}, {"-2", false, 1}, {"8x", false, 1}, {"eight", false, 1}};
    for (const Case& c : cases)
    {
        if (c.text == nullptr)
            unsetenv("VORNA_HEADLESS_DRAW_EVERY");
        else
            setenv("VORNA_HEADLESS_DRAW_EVERY", c.text, 1);
        // Starts at a value no row expects, so the table's 1 for the refused rows proves that a
        // failure also sets the rate, to drawing each frame.
        int every = -1;
        std::string error;
        EXPECT_EQ(HostHeadlessBackend::DrawEveryFromEnvironment(every, &error), c.ok) << (c.text ? c.text : "unset");
        EXPECT_EQ(every, c.every) << (c.text ? c.text : "unset");
        // Compared for refused rows alone. Those have a text, which the string needs: adding a
        // null pointer to it is not allowed.
        if (!c.ok)
            EXPECT_EQ(error, std::string("VORNA_HEADLESS_DRAW_EVERY=") + c.text + " (expected 1 to 60)");
    }
    unsetenv("VORNA_HEADLESS_DRAW_EVERY");
}

// The headless screen and clock settings: a bad value stops the start with the value and what was expected,
// as an unknown platform does; good ones start the run.
TEST(HeadlessScript, BadScreenAndClockSettingsStopTheStartNamingWhatTheyExpected)
{
    struct Case
    {
        const char* screen;
        bool ok;
    };
    // The limit of 16384 applies to pixels, not points: 8192 at scale 3 is 24576 and refused,
    // although 8192 points alone would fit.
    const Case screens[] = {{nullptr, true},      {"", true},          {"480x270", true},     {"480x270@2", true},
                            {"1136x640@1.5", true}, {"480", false},     {"480x", false},       {"480x270@", false},
                            {"480x270@0", false},  {"480x270px", false}, {"0x270", false},     {"20000x10", false},
                            {"8192x100@3", false}, {"large", false},    {"480x270@2x", false}};
    for (const Case& c : screens)
    {
        if (c.screen == nullptr)
            unsetenv("VORNA_HEADLESS_SCREEN");
        else
            setenv("VORNA_HEADLESS_SCREEN", c.screen, 1);
        std::string error;
        EXPECT_EQ(HostHeadlessBackend::ScreenSettingValid(&error), c.ok) << (c.screen ? c.screen : "unset");
        if (!c.ok)
            EXPECT_EQ(error, std::string("VORNA_HEADLESS_SCREEN=") + c.screen +
                                 " (expected WxH or WxH@S: points from 1, a scale above 0, at most 16384 pixels each way)");
    }
    unsetenv("VORNA_HEADLESS_SCREEN");

    // Class and platform are both good here, so a status of 1 below comes from the setting in the
    // row.
    HostRegisterDelegateClass("RecordingDelegate", [] { return std::make_unique<RecordingDelegate>(); });
    setenv("VORNA_PLATFORM", "headless", 1);
    // Keeps the starts that succeed short.
    setenv("VORNA_HEADLESS_FRAMES", "2", 1);
    // The text is searched for, not compared whole, so a row may give just the start of a message.
    // A null one leaves the output of a good start unexamined.
    const struct
    {
        const char* name;
        const char* value;
        int status;
        const char* said;
    } starts[] = {
        {"VORNA_HEADLESS_SCREEN", "960-540", 1, "Bad headless screen: VORNA_HEADLESS_SCREEN=960-540 (expected WxH"},
        {"VORNA_HEADLESS_CLOCK", "virtaul", 1,
         "Unknown VORNA_HEADLESS_CLOCK 'virtaul' (expected 'virtual', or unset for the machine's clock)"},
        {"VORNA_HEADLESS_CLOCK", "virtual", 0, nullptr},
        {"VORNA_HEADLESS_SCREEN", "480x270@1", 0, nullptr},
        // Once ended the process with std::out_of_range.
        {"VORNA_HEADLESS_SCRIPT", "type", 1, "Bad headless script entry: type\n"},
        {"VORNA_HEADLESS_SCRIPT", "launch,type:%4", 1, "Bad headless script entry: type:%4\n"},
    };
    for (const auto& s : starts)
    {
        setenv(s.name, s.value, 1);
        testing::internal::CaptureStderr();
        const int status = HostApplicationMain(0, nullptr, nullptr, "RecordingDelegate");
        const std::string said = testing::internal::GetCapturedStderr();
        // Taken away within the row: a bad value left behind would make the starts after it fail
        // as well.
        unsetenv(s.name);
        EXPECT_EQ(status, s.status) << s.name << "=" << s.value;
        if (s.said != nullptr)
            EXPECT_NE(said.find(s.said), std::string::npos) << said;
    }
    unsetenv("VORNA_PLATFORM");
    unsetenv("VORNA_HEADLESS_FRAMES");
}

// The feed reads the script on from a file a line at a time: each line's events run, then its line is answered;
// a line that does not parse ends the feed (reported) and the lines after it are not read.
TEST(HostHeadlessBackend, AFeedRunsEachLineAndAnswersIt)
{
    const auto events = Parse("feed feed:/tmp/a:b");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, HostScriptEventKind::Feed);
    EXPECT_EQ(events[0].text, "");
    // The path is what follows the first colon, its own colon included.
    EXPECT_EQ(events[1].text, "/tmp/a:b");
    std::vector<HostScriptEvent> bad;
    EXPECT_FALSE(HostParseScript("feed:", bad, nullptr));

    const std::string path = ::testing::TempDir() + "headless-feed-" + std::to_string(getpid());
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("ticks:2\nticks:3 ticks:1\nbogus:1\nticks:50\n", file);
    std::fclose(file);
    HostApplication app(nullptr);
    HostHeadlessBackend backend({}, true);
    int fired = 0;
    HostDisplayLink link([&](HostDisplayLink*) { ++fired; });
    link.AddToRunLoop();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The feed is read to its end inside this one call, so both outputs are complete when they are
    // fetched.
    backend.Dispatch(app, Parse("feed:" + path)[0]);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(fired, 6);
    // Progress goes to the standard output and complaints to stderr, so a program that writes the
    // feed can wait for the "done" of its line. Lines are numbered from 1.
    EXPECT_EQ(out, "headless: feed open\nheadless: feed line 1 done\nheadless: feed line 2 done\n");
    EXPECT_EQ(err, "Bad headless feed line 3: bogus:1\n");
    // A feed inside a feed is refused, and a missing file is reported.
    file = std::fopen(path.c_str(), "w");
    // The tick stands before the nested feed, to show whether a refused line still runs its
    // beginning.
    std::fputs("ticks:1 feed\n", file);
    std::fclose(file);
    ::testing::internal::CaptureStderr();
    backend.Dispatch(app, Parse("feed:" + path)[0]);
    backend.Dispatch(app, Parse("feed:" + path + ".missing")[0]);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Bad headless feed line 1: a feed inside a feed\nBad headless feed: " + path + ".missing cannot be read\n");
    // Still six: the line was refused whole, before its tick, and the missing file ran nothing.
    EXPECT_EQ(fired, 6);
    std::remove(path.c_str());
}

namespace
{
// Raises the signal at the third screen refresh after the application became active, and notes what the
// run did around it.
class SignalledDelegate : public HostApplicationDelegate
{
public:
    // Static because the entry makes the delegate through its factory: the test sets these before
    // the run and reads them after it without having the instance.
    static inline int signal = 0;
    static inline int refreshes = 0;
    bool DidFinishLaunchingWithOptions(HostApplication&, const HostLaunchOptions&) override
    {
        gEvents.push_back("launch");
        return true;
    }
    void DidBecomeActive(HostApplication&) override
    {
        gEvents.push_back("active");
        // Made on becoming active, so the refreshes are counted from there.
        m_Link = std::make_unique<HostDisplayLink>(
            [](HostDisplayLink*)
            {
                // On the third refresh the signal is raised on this same thread, so its handler
                // has run by the time raise returns and the refresh finishes normally.
                if (++refreshes == 3)
                    raise(signal);
            });
        m_Link->AddToRunLoop();
    }
    void DidReceiveMemoryWarning(HostApplication&) override { gEvents.push_back("memory"); }
    void WillTerminate(HostApplication&) override
    {
        gEvents.push_back("terminate");
        // The same request again (as `timeout` sends it to the process and to its group) does not cut the
        // terminate short.
        raise(signal);
        // The other signal of the pair as well: both must still be caught during the terminate,
        // since the default action of either ends the process.
        raise(signal == SIGINT ? SIGTERM : SIGINT);
        // Reached only if both raises returned, which makes this entry the proof that the
        // terminate ran to its end.
        gEvents.push_back("terminate finished");
        m_Link.reset();
    }

private:
    std::unique_ptr<HostDisplayLink> m_Link;
};
}

TEST(HostApplication, SigintOrSigtermEndsAHeadlessRunAsATerminateDoes)
{
    HostRegisterDelegateClass("SignalledDelegate", [] { return std::make_unique<SignalledDelegate>(); });
    setenv("VORNA_PLATFORM", "headless", 1);
    // The memory warning and the second ticks are there to be dropped; "memory" in the list would
    // show that the script went on.
    setenv("VORNA_HEADLESS_SCRIPT", "launch active ticks:50 memory ticks:50", 1);
    setenv("VORNA_HEADLESS_REPORT", "1", 1);
    for (const auto& [number, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"}})
    {
        SCOPED_TRACE(name);
        struct sigaction before{};
        // With no new action given, this only reads the current one.
        sigaction(number, nullptr, &before);
        gEvents.clear();
        // The static values last from one pass to the next, so the signal is set and the count
        // returned to 0 before the entry starts.
        SignalledDelegate::signal = number;
        SignalledDelegate::refreshes = 0;
        testing::internal::CaptureStderr();
        const int status = HostApplicationMain(0, nullptr, nullptr, "SignalledDelegate");
        const std::string said = testing::internal::GetCapturedStderr();
        // An ordinary end: the status is 0, not one that reports death by a signal.
        EXPECT_EQ(status, 0);
        // The rest of the script (its memory warning, its second ticks) is dropped; the terminate comes at once.
        EXPECT_EQ(gEvents, (std::vector<std::string>{"launch", "active", "terminate", "terminate finished"}));
        // Three of the fifty: no refresh follows the one that raised the signal.
        EXPECT_EQ(SignalledDelegate::refreshes, 3);
        EXPECT_NE(said.find(std::string("headless: ") + name + ": the run ends as a terminate\n"), std::string::npos)
            << said;
        // The closing line (the count of frames presented is the process's, across tests).
        EXPECT_NE(said.find("headless: 3 ticks, "), std::string::npos) << said;
        // After the run the handler found before is back.
        struct sigaction after{};
        sigaction(number, nullptr, &after);
        // A handler left installed after the run would keep an interrupt from ending the test
        // program, and the second pass would take it for the one found before.
        EXPECT_EQ(after.sa_handler, before.sa_handler);
    }
    unsetenv("VORNA_PLATFORM");
    unsetenv("VORNA_HEADLESS_SCRIPT");
    unsetenv("VORNA_HEADLESS_REPORT");
}
