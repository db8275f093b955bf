// The GUI manager over native test scripts: which scripts see which events in which order (layout, input,
// repaint), queued events the GUI used leave the queue, Tab and Shift-Tab move keyboard focus, a click on
// nothing drops it, and the built-in button and toggle by event sequences. Then windows: focus and order by
// clicks, drags reaching the focused window, removal after a frame unshown, moved rectangles, Tab inside a
// focused window and repaint order with hover only for the window under the mouse.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIServices.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/InputEventQueue.h"

namespace
{
// Runs the GUI manager with scripts and windows written as C++ lambdas and checks the calls they
// receive. Events enter through HandleEvent directly or through the input queue; the manager calls
// each script or window function, which appends a line to this log before doing its work, and the
// tests compare the log with the expected order. Scripts log "name:type:layoutMode" and windows
// log "window<id>:type". The log and the window maps are globals that the fixture clears before
// each test, while a test clears the log itself between steps.
std::vector<std::string> gCalls;

// A script whose OnGUI is the replaceable body. The layout flag given at construction decides
// whether the manager runs a layout pass (type 8) for it ahead of the real event.
class TestScript : public GUIScript
{
public:
    TestScript(std::string name, bool layout) : m_Name(std::move(name)), m_Layout(layout) {}
    bool GetUseGUILayout() const override { return m_Layout; }
    bool HasOnGUI() const override { return true; }

    std::function<void(GUIState&)> body;
    bool throws = false;

protected:
    GUIScriptCallResult InvokeOnGUI(int32_t layoutMode, int32_t) override
    {
        GUIState& state = GetGUIState();
        // Logged before the body runs, so the entry shows the type the script was handed: a mouse
        // down that the body uses is still logged as 0, not 12.
        gCalls.push_back(m_Name + ":" + std::to_string(state.GetCurrentEvent().type) + ":" + std::to_string(layoutMode));
        if (body)
            body(state);
        return throws ? kGUIScriptFailed : kGUIScriptFinished;
    }

private:
    std::string m_Name;
    bool m_Layout;
};

GUIEvent Event(int type, float x = 0.0f, float y = 0.0f)
{
    GUIEvent event;
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    return event;
}

// Only the character is filled in and keyCode stays 0, so the Tab and space tests depend on the
// character alone.
GUIEvent Key(uint16_t character, int modifiers = 0)
{
    GUIEvent event = Event(4);
    event.character = character;
    event.modifiers = modifiers;
    return event;
}

// Window functions by window id, reached through scripting handles the tests hand out.
std::map<uint32_t, int32_t> gHandleWindows;
// Looked up by window id. A window without an entry still logs its call and then does nothing.
std::map<int32_t, std::function<void(GUIState&)>> gWindowFunctions;
// Not reset between tests, so a handle number is never handed out twice; 0 is never used.
uint32_t gNextHandle = 1;
int gFreedHandles = 0;

// The map entry stands for a live handle: it is made here and erased by the release hook, so the
// map's size is the number of handles not yet freed.
uint32_t NewHandle(int32_t windowID)
{
    gHandleWindows[gNextHandle] = windowID;
    return gNextHandle++;
}

// The manager gets a pointer to this table, which therefore has static lifetime. The lambdas
// capture nothing, which is why the window state they need is kept in globals.
const GUIScriptingHooks kHooks = {
    nullptr,
    [](uint32_t handle)
    {
        ++gFreedHandles;
        gHandleWindows.erase(handle);
    },
    [](uint32_t function, int32_t id, uint32_t, int32_t, float, float, uint32_t)
    {
        gCalls.push_back("window" + std::to_string(id) + ":" + std::to_string(GetGUIState().GetCurrentEvent().type));
        // at() throws for a handle that is no longer in the map, so calling a window function
        // after its handle was released cannot pass unnoticed.
        auto it = gWindowFunctions.find(gHandleWindows.at(function));
        if (it != gWindowFunctions.end() && it->second)
            it->second(GetGUIState());
    },
    nullptr,
};

class GUIManagerTest : public ::testing::Test
{
protected:
    // The log, the maps and the input queue outlive a test, so they are emptied first. The hooks
    // and the hot control are set after InitIMGUI, and a control left hot by an earlier test
    // cannot catch the next one's mouse events.
    void SetUp() override
    {
        gCalls.clear();
        gHandleWindows.clear();
        gWindowFunctions.clear();
        gFreedHandles = 0;
        GetInputEventQueue().Clear();
        InitIMGUI();
        SetGUIScriptingHooks(&kHooks);
        GetGUIState().SetHotControl(0);
    }
    void TearDown() override
    {
        // The hooks are still installed during the cleanup, so a handle released there would still
        // be counted and erased.
        CleanupIMGUI();
        SetGUIScriptingHooks(nullptr);
        GetInputEventQueue().Clear();
    }

    // The queued events processed, then a repaint.
    void Frame(std::vector<GUIEvent> events)
    {
        for (const GUIEvent& event : events)
            GetInputEventQueue().Add(event);
        GetGUIManager().ProcessQueuedEvents();
        GetGUIManager().RepaintGUI();
    }

    // Takes the event by value, so the caller's copy is untouched, and returns the type it ended
    // with: 12 if something used it, otherwise the type it was sent with. The tests pass true for
    // input and false for a repaint.
    int HandleInput(GUIEvent event)
    {
        GetGUIManager().HandleEvent(event, true);
        return event.type;
    }

    GUIStyle style;
};

TEST_F(GUIManagerTest, WithoutScriptsNothingRunsAndTheEventKeepsItsType)
{
    GUIEvent down = Event(0, 5, 5);
    GetGUIManager().HandleEvent(down, true);
    EXPECT_EQ(down.type, 0);
    EXPECT_FALSE(GetGUIManager().GetMouseUsed());
}

// The dialog the source answers with; null for none.
GUIScript* gDialog = nullptr;

TEST_F(GUIManagerTest, APendingDialogAloneGetsTheEventsEvenWithoutOtherScripts)
{
    TestScript dialog("dialog", false), direct("direct", false), layout("layout", true);
    // Its destructor runs even when a check leaves the test early. Being declared after the
    // scripts it is destroyed before them, so the source never hands out a dialog that is gone.
    struct NoDialogAfterwards
    {
        ~NoDialogAfterwards()
        {
            SetGUIAuthorizationDialogSource(nullptr);
            gDialog = nullptr;
        }
    } guard;
    SetGUIAuthorizationDialogSource([] { return gDialog; });
    gDialog = &dialog;
    HandleInput(Event(0, 1, 1));
    EXPECT_EQ(gCalls, (std::vector<std::string>{"dialog:8:1", "dialog:0:1"}))
        << "with no registered script the dialog still runs, with the layout pass";
    gCalls.clear();
    GetGUIManager().RegisterGUIScript(direct);
    GetGUIManager().RegisterGUIScript(layout);
    GUIEvent repaint = Event(7);
    GetGUIManager().HandleEvent(repaint, false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"dialog:8:1", "dialog:7:1"})) << "the scripts list is not visited";
    gCalls.clear();
    // The source is asked again for later events, so a null answer is enough to bring the
    // registered scripts back.
    gDialog = nullptr;
    HandleInput(Event(0, 1, 1));
    EXPECT_EQ(gCalls, (std::vector<std::string>{"direct:0:0", "layout:8:1", "layout:0:1"})) << "answered: the scripts again";
}

TEST_F(GUIManagerTest, DirectScriptsComeFirstLayoutScriptsInOrderAndRepaintsBackToFront)
{
    TestScript direct("direct", false), first("first", true), second("second", true);
    // The direct script is registered in the middle, so its place at the front of the log comes
    // from its missing layout flag and not from registration order.
    GetGUIManager().RegisterGUIScript(first);
    GetGUIManager().RegisterGUIScript(direct);
    GetGUIManager().RegisterGUIScript(second);

    HandleInput(Event(0, 1, 1));
    // Both layout passes finish before either script sees the input, so a depth or window set
    // during layout can still affect the order of the input pass.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"direct:0:0", "first:8:1", "second:8:1", "first:0:1", "second:0:1"}));
    gCalls.clear();
    GUIEvent repaint = Event(7);
    GetGUIManager().HandleEvent(repaint, false);
    // Only the type 7 calls of the layout scripts are reversed. The script that is first in line
    // for input is drawn last, on top of the others.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"direct:7:0", "first:8:1", "second:8:1", "second:7:1", "first:7:1"}));
}

TEST_F(GUIManagerTest, AnInputEventUsedByOneScriptGoesNoFurtherButARepaintReachesAll)
{
    TestScript first("first", true), second("second", true);
    first.body = [](GUIState& state)
    {
        if (state.GetCurrentEvent().type == 0)
            state.GetCurrentEvent().Use();
    };
    GetGUIManager().RegisterGUIScript(first);
    GetGUIManager().RegisterGUIScript(second);
    EXPECT_EQ(HandleInput(Event(0, 1, 1)), 12);
    // The second script's "0" call is missing altogether: it ran for layout, but the used event
    // was not passed on.
    EXPECT_EQ(gCalls.back(), "first:0:1");
    EXPECT_TRUE(GetGUIManager().GetMouseUsed()) << "a used mouse down is the GUI's";

    // A deeper script (set during layout) comes later for input and earlier for repaint.
    second.body = [](GUIState& state)
    {
        // Depth is set during the layout pass, before the order for the real event is worked out.
        if (state.GetCurrentEvent().type == 8)
            state.m_Depth = -3;
    };
    gCalls.clear();
    // Type 1 is not used by either body, so it visits both scripts and comes back unchanged.
    EXPECT_EQ(HandleInput(Event(1, 1, 1)), 1);
    // With depth -3 against the default of 1, the second script now gets the input ahead of the
    // first, and in the repaint below it comes after it.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"first:8:1", "second:8:1", "second:1:1", "first:1:1"}));
    gCalls.clear();
    GUIEvent repaint = Event(7);
    GetGUIManager().HandleEvent(repaint, false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"first:8:1", "second:8:1", "first:7:1", "second:7:1"}));
}

TEST_F(GUIManagerTest, QueuedEventsTheGUIUsedLeaveTheQueueAndTheLastPositionIsRepainted)
{
    TestScript script("script", true);
    float repaintX = -1.0f;
    script.body = [&](GUIState& state)
    {
        GUIEvent& event = state.GetCurrentEvent();
        if (event.type == 1)
            event.Use();
        if (event.type == 7)
            repaintX = event.mousePosition.x;
    };
    GetGUIManager().RegisterGUIScript(script);
    GetInputEventQueue().Add(Event(0, 1, 0));
    GetInputEventQueue().Add(Event(1, 2, 0));
    GetInputEventQueue().Add(Event(5, 3, 0));
    GetInputEventQueue().Add(Event(2, 77, 0));
    GetGUIManager().ProcessQueuedEvents();
    // Only the mouse up at x = 2 was used and removed. The other three keep their order, the mouse
    // move among them although no script saw it. The assertion is fatal because the At calls below
    // need three entries.
    ASSERT_EQ(GetInputEventQueue().Count(), 3);
    EXPECT_EQ(GetInputEventQueue().At(0).mousePosition.x, 1.0f);
    EXPECT_EQ(GetInputEventQueue().At(1).mousePosition.x, 3.0f);
    EXPECT_EQ(GetInputEventQueue().At(2).type, 2);
    for (const std::string& call : gCalls)
        EXPECT_EQ(call.find("script:2:"), std::string::npos) << "mouse moves never reach the GUI";
    GetGUIManager().RepaintGUI();
    // The repaint carries the last queued position, 77, taken from a mouse move that was itself
    // never handed to a script.
    EXPECT_EQ(repaintX, 77.0f);
}

TEST_F(GUIManagerTest, ThePlayersServicesRunTheManagerAndEmptyTheQueueAtTheFrameEnd)
{
    TestScript script("script", true);
    script.body = [](GUIState& state)
    {
        if (state.GetCurrentEvent().type == 0)
            state.GetCurrentEvent().Use();
    };
    GetGUIManager().RegisterGUIScript(script);
    GetInputEventQueue().Add(Event(0, 4, 4));
    GetInputEventQueue().Add(Event(5, 4, 4));
    GUIManagerProcessInput();
    EXPECT_EQ(GetInputEventQueue().Count(), 1) << "the used mouse down left the queue";
    EXPECT_TRUE(GUIManagerEventConsumed());
    GUIManagerRepaint();
    // The repaint sets the flag anew, so the mouse down used earlier no longer counts.
    EXPECT_FALSE(GUIManagerEventConsumed()) << "nothing drawn under the mouse";
    // Ending the frame also drops the unused type 5 event, which would otherwise still be waiting
    // in the next frame.
    GUIManagerEndFrame();
    EXPECT_EQ(GetInputEventQueue().Count(), 0);
}

TEST_F(GUIManagerTest, TabAndShiftTabMoveKeyboardFocusAndAClickOnNothingDropsIt)
{
    TestScript a("a", true), b("b", true);
    std::vector<int32_t> idsA, idsB;
    // A braced list is evaluated left to right, so the ids are stored in the order the controls
    // were asked for, which is also their Tab order.
    a.body = [&](GUIState& state) { idsA = {state.GetControlID(1, 1), state.GetControlID(1, 1)}; };
    b.body = [&](GUIState& state) { idsB = {state.GetControlID(1, 1)}; };
    GetGUIManager().RegisterGUIScript(a);
    GetGUIManager().RegisterGUIScript(b);
    // Each step is a key and the index of the control that must hold the focus afterwards. Tab
    // goes 0, 1, 2 and wraps to 0, crossing from script a to script b. Shift-Tab then wraps back
    // to 2 and on to 1; it is accepted both as character 25 and as character 9 with modifier 1.
    const std::vector<std::pair<GUIEvent, int>> steps = {
        {Key(9), 0}, {Key(9), 1}, {Key(9), 2}, {Key(9), 0}, {Key(25, 1), 2}, {Key(9, 1), 1},
    };
    // 0 means no control has the focus, so the first Tab lands on the first control.
    GetGUIManager().GetFocusState().keyboardControl = 0;
    for (const auto& [key, slot] : steps)
    {
        HandleInput(key);
        // Read after the event, because the scripts refill their ids on every call.
        const std::vector<int32_t> all = {idsA[0], idsA[1], idsB[0]};
        EXPECT_EQ(GetGUIManager().GetFocusState().keyboardControl, all[size_t(slot)]);
    }
    HandleInput(Event(0, 5, 5));
    EXPECT_EQ(GetGUIManager().GetFocusState().keyboardControl, 0);
}

TEST_F(GUIManagerTest, AScriptRegisteringDuringAnotherOnGUIEndsAtTheBack)
{
    TestScript first("first", true), late("late", true);
    bool registered = false;
    first.body = [&](GUIState&)
    {
        // The body runs for each pass, so without the flag the late script would be registered
        // again and again.
        if (!registered)
        {
            registered = true;
            GetGUIManager().RegisterGUIScript(late);
        }
    };
    GetGUIManager().RegisterGUIScript(first);
    // This event only triggers the registration. Its calls are cleared, so the test fixes the
    // order from the next event on and says nothing about the current one.
    HandleInput(Event(4));
    gCalls.clear();
    HandleInput(Event(4));
    EXPECT_EQ(gCalls, (std::vector<std::string>{"first:8:1", "late:8:1", "first:4:1", "late:4:1"}));
}

TEST_F(GUIManagerTest, ButtonAndToggleBySequencesOfEvents)
{
    const Rectf rect(10, 10, 50, 20);
    struct Step
    {
        GUIEvent event;
        bool clicked;
        bool used;
    };
    // The button covers x 10 to 60 and y 10 to 30. The sequences run one after another on the same
    // button, so the stray release that opens the third also shows that the release outside, at
    // the end of the second, let go of it.
    const std::vector<std::vector<Step>> sequences = {
        // Pressed and released inside: one click.
        {{Event(0, 20, 20), false, true}, {Event(3, 25, 20), false, true}, {Event(1, 21, 20), true, true}},
        // Released outside: the release is used but nothing is clicked.
        {{Event(0, 20, 20), false, true}, {Event(1, 90, 90), false, true}},
        // A release without a press, and a press outside.
        {{Event(1, 20, 20), false, false}, {Event(0, 90, 20), false, false}},
    };
    TestScript script("button", true);
    bool clicked = false;
    int changed = 0;
    script.body = [&](GUIState& state)
    {
        const GUIContentData content;
        // The body runs for the layout pass and then for the input; the variables keep the result
        // of the later run, which is the one being checked.
        clicked = DoButton(state, rect, content, style);
        changed = state.m_Changed;
    };
    GetGUIManager().RegisterGUIScript(script);
    for (size_t s = 0; s < sequences.size(); ++s)
        for (size_t k = 0; k < sequences[s].size(); ++k)
        {
            const Step& step = sequences[s][k];
            const int type = HandleInput(step.event);
            EXPECT_EQ(clicked, step.clicked) << "sequence " << s << " step " << k;
            EXPECT_EQ(changed, step.clicked ? 1 : 0) << "sequence " << s << " step " << k;
            EXPECT_EQ(type == 12, step.used) << "sequence " << s << " step " << k;
        }

    // Space clicks only the keyboard control; a toggle flips on each click.
    bool value = false;
    // The toggle returns its new value, which is passed in again on the next run. Passes without a
    // completed click must hand the value back unchanged, or it would flip several times per
    // click.
    script.body = [&](GUIState& state)
    {
        const GUIContentData content;
        clicked = DoButton(state, rect, content, style);
        value = DoToggle(state, Rectf(100, 0, 20, 20), state.GetControlID(7, 1), value, content, style);
    };
    HandleInput(Key(32));
    EXPECT_FALSE(clicked) << "space on a button that is not the keyboard control";
    // The button was the script's first control: its id is the owner's first record.
    GetGUIManager().GetFocusState().keyboardControl = script.GetOwnerGUIState().records.at(0).id;
    EXPECT_EQ(HandleInput(Key(32)), 12);
    EXPECT_TRUE(clicked) << "space on the keyboard control";
    const std::vector<bool> expected = {true, false, true};
    for (bool want : expected)
    {
        // (105, 5) is inside the toggle and outside the button, so each press and release pair is
        // one click on the toggle: true, false, true.
        HandleInput(Event(0, 105, 5));
        HandleInput(Event(1, 105, 5));
        EXPECT_EQ(value, want);
    }
}

// Ids depend on the order in which controls ask for them. A label that took one would shift the
// controls after it as soon as it appeared, and focus or a held button could jump to another
// control.
TEST_F(GUIManagerTest, LabelsTakeNoControlIDs)
{
    TestScript script("labels", true);
    std::vector<int32_t> ids;
    bool withLabels = false;
    script.body = [&](GUIState& state)
    {
        const GUIContentData content;
        // Cleared on each run, since the body is called for layout and again for the key.
        ids.clear();
        if (withLabels)
            DoLabel(state, Rectf(0, 0, 5, 5), content, style);
        ids.push_back(state.GetControlIDWithRect(kGUIButtonHint, 0, Rectf()));
        if (withLabels)
            DoLabel(state, Rectf(0, 0, 5, 5), content, style);
        // Same hint and same empty rectangle as the first request, so only the order tells the two
        // ids apart.
        ids.push_back(state.GetControlIDWithRect(kGUIButtonHint, 0, Rectf()));
    };
    GetGUIManager().RegisterGUIScript(script);
    HandleInput(Event(4));
    const std::vector<int32_t> before = ids;
    withLabels = true;
    HandleInput(Event(4));
    EXPECT_EQ(ids, before);
}

// ---- windows --------------------------------------------------------------------------------------------

class GUIWindowTest : public GUIManagerTest
{
protected:
    // Replaces nothing from the base set-up but adds a script that shows each window in the map,
    // in ascending id order, on every pass. Each show passes a fresh handle and stores the
    // rectangle it gets back, so tests add, remove or move windows by editing the map.
    void SetUp() override
    {
        GUIManagerTest::SetUp();
        script.body = [this](GUIState& state)
        {
            const GUIContentData title;
            for (auto& [id, rect] : shown)
                returned[id] = GUIWindowList::DoWindow(state, id, rect, NewHandle(id), title, 0, 0, false);
        };
        GetGUIManager().RegisterGUIScript(script);
    }

    // Dereferences the focus state's list unchecked, so it must already exist; the tests run a
    // Frame before calling this.
    GUIWindowList& List() { return *GetGUIManager().GetFocusState().windowList; }
    // The ids from front to back: the first one gets the mouse first and is drawn last.
    std::vector<int32_t> Order()
    {
        std::vector<int32_t> ids;
        for (auto& window : List().m_Windows)
            ids.push_back(window->m_ID);
        return ids;
    }

    TestScript script{"shows", true};
    std::map<int32_t, Rectf> shown;
    std::map<int32_t, Rectf> returned;
};

TEST_F(GUIWindowTest, ClicksFocusAndRaiseWindowsAndDragsFollowTheHotControl)
{
    shown = {{1, Rectf(0, 0, 100, 100)}, {2, Rectf(50, 50, 100, 100)}};
    // A frame without events still repaints, which is enough to create the windows.
    Frame({});
    ASSERT_EQ(Order(), (std::vector<int32_t>{1, 2}));

    // Over both: the one earlier in the list gets it and is focused.
    gCalls.clear();
    Frame({Event(0, 60, 60)});
    EXPECT_EQ(List().m_FocusedWindow, 1);
    EXPECT_NE(std::find(gCalls.begin(), gCalls.end(), "window1:0"), gCalls.end());
    EXPECT_EQ(std::find(gCalls.begin(), gCalls.end(), "window2:0"), gCalls.end());

    // Only window 2 is under (120, 120): it comes to the front.
    Frame({Event(0, 120, 120)});
    EXPECT_EQ(List().m_FocusedWindow, 2);
    EXPECT_EQ(Order(), (std::vector<int32_t>{2, 1}));

    // A button held in window 2 keeps getting the drags outside the window.
    int drags = 0;
    gWindowFunctions[2] = [&](GUIState& state)
    {
        const GUIContentData content;
        // In window 2, whose corner is at (50, 50), the press at (70, 70) is local (20, 20) and so
        // inside this button.
        DoButton(state, Rectf(10, 10, 30, 30), content, style);
        // Type 12 after DoButton means the button used the event, and a nonzero hot control means
        // it is still held.
        if (state.GetCurrentEvent().type == 12 && state.GetHotControl() != 0)
            ++drags;
    };
    Frame({Event(0, 70, 70)});
    EXPECT_NE(GetGUIState().GetHotControl(), 0);
    // The press itself also meets the counting condition, so the count starts again here.
    drags = 0;
    Frame({Event(3, 400, 400), Event(3, 500, 400)});
    EXPECT_EQ(drags, 2);
    Frame({Event(1, 400, 400)});
    EXPECT_EQ(GetGUIState().GetHotControl(), 0);

    // A click on no window clears the focus; keys then reach no window.
    Frame({Event(0, 900, 900)});
    // -1 stands for no focused window. Layout calls still reach the windows afterwards, which is
    // why the loop looks only for entries ending in type 4.
    EXPECT_EQ(List().m_FocusedWindow, -1);
    gCalls.clear();
    Frame({Key(65)});
    for (const std::string& call : gCalls)
        EXPECT_FALSE(call.substr(0, 6) == "window" && call.back() == '4') << call;
}

// For input the windows' pass begins before the first layout script of depth 1 or more (lowest depth
// first; a script's depth is 1 unless its layout pass sets another), and ends right after that call.
TEST_F(GUIWindowTest, WindowsGetTheInputBeforeTheFirstScriptOfDepthOneOrMore)
{
    shown = {{1, Rectf(0, 0, 100, 100)}};
    // Makes a script body that sets its depth in the layout pass only; the depth is captured by
    // value because the argument is gone when the body runs.
    auto depthInLayout = [](int depth)
    {
        return [depth](GUIState& state)
        {
            if (state.GetCurrentEvent().type == 8)
                state.m_Depth = depth;
        };
    };
    TestScript front("front", true), back("back", true);
    front.body = depthInLayout(0);
    back.body = depthInLayout(2);
    // Registered in the opposite order to their depths, so the expected order can only come from
    // the depths.
    GetGUIManager().RegisterGUIScript(back);
    GetGUIManager().RegisterGUIScript(front);
    Frame({});
    gCalls.clear();
    HandleInput(Event(1, 50, 50)); // a mouse up over the window, which no script uses
    std::vector<std::string> inputCalls;
    // stoi reads the number after the first colon and stops at the next, so it gives the type for
    // both "front:1:1" and "window1:1".
    for (const std::string& call : gCalls)
        if (std::stoi(call.substr(call.find(':') + 1)) != 8) // the layout pass's calls left out
            inputCalls.push_back(call);
    // The script that shows the window has the default depth of 1, so the window's own call comes
    // just before it.
    EXPECT_EQ(inputCalls, (std::vector<std::string>{"front:1:1", "window1:1", "shows:1:1", "back:1:1"}))
        << "depth 0, then the windows, then depths 1 and 2";
}

TEST_F(GUIWindowTest, WindowsNotShownForAFrameGoAndMovedRectanglesSurviveOneShow)
{
    shown = {{1, Rectf(0, 0, 10, 10)}, {2, Rectf(20, 0, 10, 10)}};
    Frame({});
    shown.erase(2);
    Frame({});
    EXPECT_EQ(Order(), (std::vector<int32_t>{1}));
    EXPECT_EQ(List().FindWindow(2), nullptr);
    shown[2] = Rectf(20, 0, 10, 10);
    Frame({});
    EXPECT_EQ(Order(), (std::vector<int32_t>{2, 1})) << "a window made again comes in front";
    // Each show on each pass makes a handle, so one missed release would leave an entry here.
    EXPECT_EQ(gHandleWindows.size(), 0u) << "every handle is freed by the end of its event";
    EXPECT_GT(gFreedHandles, 0);

    // Moved from inside a window function: the next show returns the moved rectangle, the one after the
    // passed one.
    gWindowFunctions[1] = [](GUIState& state)
    {
        if (state.GetCurrentEvent().type == 4)
            GUIWindowList::MoveWindow(state, 1, Rectf(5, 6, 7, 8));
    };
    // Keys go to the focused window only; setting the focus directly avoids a click, which would
    // add its own events.
    GetGUIManager().GetFocusState().windowList->m_FocusedWindow = 1;
    Frame({Key(65)});
    // A further type 4 event makes the window function move the window again. The windows get
    // input ahead of this script, so its show in the same event returns the moved rectangle.
    GUIEvent layout = Event(4);
    GetGUIManager().HandleEvent(layout, true);
    EXPECT_EQ(returned[1].x, 5.0f);
    EXPECT_EQ(returned[1].height, 8.0f);
    // The function does not move the window on type 5, so by the end of this event the rectangle
    // passed in is returned again. The assignment yields the variable itself, which HandleEvent
    // needs as a reference.
    GetGUIManager().HandleEvent(layout = Event(5), true);
    EXPECT_EQ(returned[1].x, 0.0f);
}

TEST_F(GUIWindowTest, TabInsideAFocusedWindowCyclesWithinIt)
{
    std::vector<int32_t> windowIDs, scriptIDs;
    shown = {{1, Rectf(0, 0, 100, 100)}};
    // The capture copies the fixture's body before the assignment replaces it, so the new body can
    // call the old one without calling itself.
    script.body = [&, base = script.body](GUIState& state)
    {
        scriptIDs = {state.GetControlID(3, 1)};
        base(state);
    };
    gWindowFunctions[1] = [&](GUIState& state) { windowIDs = {state.GetControlID(3, 1), state.GetControlID(3, 1)}; };
    // The click gives window 1 the focus, which is what confines the following Tabs to its two
    // controls.
    Frame({Event(0, 10, 10)});
    ASSERT_EQ(List().m_FocusedWindow, 1);
    Frame({Key(9)});
    EXPECT_EQ(GetGUIManager().GetFocusState().keyboardControl, windowIDs[0]);
    Frame({Key(9)});
    EXPECT_EQ(GetGUIManager().GetFocusState().keyboardControl, windowIDs[1]);
    Frame({Key(9)});
    EXPECT_EQ(GetGUIManager().GetFocusState().keyboardControl, windowIDs[0]) << "wraps inside the window";
    // The same GetControlID arguments give different ids in the window and in the script, so focus
    // in one cannot be mistaken for focus in the other.
    EXPECT_NE(windowIDs[0], scriptIDs[0]);
}

TEST_F(GUIWindowTest, RepaintsDrawWindowsBackToFrontAfterTheScriptsWithHoverOnlyUnderTheMouse)
{
    // (60, 60) lies in windows 1 and 2 but not in 3, so the test tells "topmost under the mouse"
    // apart from "anywhere under the mouse".
    shown = {{1, Rectf(0, 0, 100, 100)}, {2, Rectf(50, 50, 100, 100)}, {3, Rectf(300, 0, 10, 10)}};
    std::map<int32_t, bool> hover;
    for (int32_t id : {1, 2, 3})
        gWindowFunctions[id] = [&hover, id](GUIState& state)
        {
            if (state.GetCurrentEvent().type == 7)
                hover[id] = state.GetGlobalState().hoverEnabled;
        };
    // Starts as true so that the expected false can only have been written during a repaint.
    bool scriptHover = true;
    script.body = [&, base = script.body](GUIState& state)
    {
        if (state.GetCurrentEvent().type == 7)
            scriptHover = state.GetGlobalState().hoverEnabled;
        base(state);
    };
    Frame({Event(2, 60, 60)});
    gCalls.clear();
    GetGUIManager().RepaintGUI();
    // Layout visits the windows front to back right after the script's layout call. The repaint
    // draws the script first and then the windows in reverse, so window 1 ends on top.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"shows:8:1", "window1:8", "window2:8", "window3:8", "shows:7:1",
                                                "window3:7", "window2:7", "window1:7"}));
    EXPECT_FALSE(scriptHover) << "a window covers the mouse";
    // Window 2 is also under the mouse but hidden there by window 1, so it must not show hover
    // either.
    EXPECT_EQ(hover, (std::map<int32_t, bool>{{1, true}, {2, false}, {3, false}}));
    EXPECT_TRUE(GetGUIManager().GetMouseUsed()) << "the mouse is over a window";
    // Hover is switched off only while covered parts are drawn; it has to be on again afterwards,
    // or later drawing would lose it.
    EXPECT_TRUE(GetGUIState().GetGlobalState().hoverEnabled);
}
} // namespace
