// Script components with OnGUI on the GUI manager: events fed to the manager as the player's input would
// reach it, what the scripts' controls return (buttons, toggles, repeat buttons), automatic layout against
// rectangles worked out by hand, a window's function, the passes that throw, and the script API's event,
// skin, control-id and state-object classes over the running GUI.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptFixtures.gen.h"
#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Reflection.h"
#include "tests/Runtime/Mono/Bridge/GUIScriptFixture.h"
#include "tests/support/LoggedErrors.h"

namespace guiscript
{
TEST_F(GUIScriptTest, AScriptWithOnGUIJoinsTheGUIWhileEnabled)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* panel = AddScript(holder, "GUIButtonPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsInGUIList());
    panel->SetEnabled(false);
    EXPECT_FALSE(panel->IsInGUIList());
    panel->SetEnabled(true);
    EXPECT_TRUE(panel->IsInGUIList());
    MonoBehaviour* noGUI = AddScript(holder, "GUILayoutPanel");
    ASSERT_NE(noGUI, nullptr);
    noGUI->SetEnabled(false);
    EXPECT_FALSE(noGUI->IsInGUIList());
    EXPECT_TRUE(panel->IsInGUIList());
}

TEST_F(GUIScriptTest, ButtonsTogglesAndRepeatButtonsAnswerScriptedClicks)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* behaviour = AddScript(holder, "GUIButtonPanel");
    ASSERT_NE(behaviour, nullptr);
    auto* panel = reinterpret_cast<Scripts_GUIButtonPanel_t*>(behaviour->GetInstance());
    // The button covers x 10..110 and y 10..40, the toggle y 50..70, the repeat button y 80..100.
    struct Step
    {
        const char* what;
        std::vector<GUIEvent> events;
        int clicks;
        bool toggled;
        int lastType; // the type the last event was left with
    };
    const std::vector<Step> steps = {
        {"press and release on the button", {Mouse(0, 20, 20), Mouse(1, 20, 20)}, 1, false, 12},
        {"release off the button", {Mouse(0, 20, 20), Mouse(1, 300, 300)}, 1, false, 12},
        {"press off, release on", {Mouse(0, 300, 300), Mouse(1, 20, 20)}, 1, false, 1},
        {"right edge is outside", {Mouse(0, 110, 20), Mouse(1, 110, 20)}, 1, false, 1},
        {"left edge is inside", {Mouse(0, 10, 39), Mouse(1, 10, 39)}, 2, false, 12},
        {"toggle on", {Mouse(0, 50, 60), Mouse(1, 50, 60)}, 2, true, 12},
        {"toggle off", {Mouse(0, 50, 60), Mouse(1, 50, 60)}, 2, false, 12},
    };
    for (const Step& step : steps)
    {
        int last = -1;
        for (const GUIEvent& event : step.events)
            last = Input(event);
        Repaint();
        EXPECT_EQ(panel->clicks, step.clicks) << step.what;
        EXPECT_EQ(panel->toggled, step.toggled) << step.what;
        EXPECT_EQ(last, step.lastType) << step.what;
    }

    // The repeat button: true in each repaint while held on it, and on a release over it.
    TakeCalls();
    Input(Mouse(0, 20, 90));
    Repaint();
    Repaint();
    Input(Mouse(1, 20, 90));
    Repaint();
    EXPECT_EQ(TakeCalls(), (Calls{"held 7", "held 7", "held 12"})) << "the release is used before it reports";
    Input(Mouse(0, 20, 90));
    Input(Mouse(3, 300, 300));
    Input(Mouse(1, 300, 300));
    EXPECT_EQ(TakeCalls(), Calls{}) << "released elsewhere";
}

TEST_F(GUIScriptTest, AutomaticLayoutPlacesTheControlsAtRectanglesWorkedOutByHand)
{
    GameObject& holder = NewGameObject();
    ASSERT_NE(AddScript(holder, "GUILayoutPanel"), nullptr);
    // A row fixed at 300 wide holding 50, a flexible space of weight 10000 and 60 (each plain entry of the
    // empty style stretches with weight 1): the space takes all but a sliver of the 190 spare pixels, so
    // the second entry ends at the row's end, 300. Under the 20-high row a 15-pixel space, then the button.
    Repaint();
    EXPECT_EQ(TakeCalls(), (Calls{"rect 0 0 50 20", "rect 240 0 60 20"}));
    struct ClickCase
    {
        float x, y;
        Calls calls;
    };
    const std::vector<ClickCase> cases = {
        {40, 47, {"B"}},      // the button: x 0..80, y 35..60
        {79, 35, {"B"}},      // its top-left inside corner
        {85, 47, {}},         // right of it
        {40, 30, {}},         // in the space above it
        {40, 60, {}},         // its bottom edge is outside
    };
    for (const ClickCase& c : cases)
    {
        TakeCalls();
        Click(c.x, c.y);
        Calls calls;
        for (const std::string& line : TakeCalls())
            if (line.rfind("rect ", 0) != 0)
                calls.push_back(line);
        EXPECT_EQ(calls, c.calls) << c.x << "," << c.y;
    }
}

TEST_F(GUIScriptTest, AWindowFunctionRunsInItsWindowAndReactsToClicksInside)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* behaviour = AddScript(holder, "GUIWindowPanel");
    ASSERT_NE(behaviour, nullptr);
    auto* panel = reinterpret_cast<Scripts_GUIWindowPanel_t*>(behaviour->GetInstance());
    Repaint();
    Calls calls = TakeCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "window 7 7"), calls.end());
    EXPECT_FLOAT_EQ(panel->windowRect.m_XMin, 100.0f);
    EXPECT_FLOAT_EQ(panel->windowRect.m_Width, 200.0f);
    // The button at (5, 20, 40, 20) of the window lies at x 105..145, y 120..140 on the screen.
    Click(110, 125);
    calls = TakeCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "window click"), calls.end());
    Click(150, 125);
    calls = TakeCalls();
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "window click"), calls.end());
}

TEST_F(GUIScriptTest, AnExitExceptionEndsThePassQuietlyAndOthersAreLogged)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("GUIExitSubclass", 2);
    ExpectLoggedError("ArgumentException: not an exit", 2);
    GameObject& holder = NewGameObject();
    ASSERT_NE(AddScript(holder, "GUIThrowingPanel"), nullptr);
    struct Case
    {
        int mode;
        bool logged;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}})
    {
        Statics_Scripts_GUIThrowingPanel()->s_Mode = c.mode;
        LogCapture capture;
        Repaint();
        EXPECT_EQ(!capture.Lines().empty(), c.logged) << "mode " << c.mode << ": " << capture.Text();
        EXPECT_EQ(GetGUIState().m_OnGUIDepth, 0) << "mode " << c.mode;
    }
}

// ---- The classes behind the controls, called inside a running pass ----

TEST_F(GUIScriptTest, KeyboardEventsFromShortTexts)
{
    struct Case
    {
        const char* text;
        int32_t keyCode;
        char16_t character;
        int32_t modifiers;
    };
    const std::vector<Case> cases = {
        {"a", 97, u'a', 0},
        {"A", 97, u'a', 0},
        {"^#a", 97, 0, 2 | 1},        // the modifiers clear the character
        {"&left", 276, 0, 4 | 64},    // a named key with the function-key bit
        {"return", 13, u'\n', 0},
        {"#space", 32, u' ', 1},
        {"[5]", 261, u'5', 0},
        {"f12", 293, 0, 64},
        {"Escape", 27, 0, 0},
        {"Backspace", 8, 0, 64},
        {"PageUp", 280, 0, 0},         // no table name: the key code's own name
        {"nosuchkey", 0, 0, 0},        // logged, key code 0
    };
    for (const Case& c : cases)
    {
        LogCapture capture;
        VornaEngine_Event_t* event = Call_VornaEngine_Event_KeyboardEvent_String(zentu::vm::ZentuStringNewFromCString(c.text));
        EXPECT_EQ(Call_VornaEngine_Event_get_rawType(event), 4) << c.text;
        EXPECT_EQ(Call_VornaEngine_Event_get_keyCode(event), c.keyCode) << c.text;
        EXPECT_EQ(Call_VornaEngine_Event_get_character(event), c.character) << c.text;
        EXPECT_EQ(Call_VornaEngine_Event_get_modifiers(event), c.modifiers) << c.text;
        EXPECT_EQ(capture.Contains("nosuchkey"), std::string(c.text) == "nosuchkey") << c.text;
    }
}

TEST_F(GUIScriptTest, EventFlagsHashesAndEquality)
{
    VornaEngine_Event_t* shiftA = Call_VornaEngine_Event_KeyboardEvent_String(zentu::vm::ZentuStringNewFromCString("#A"));
    Call_VornaEngine_Event_set_keyCode_VornaEngine_KeyCode(shiftA, 65);
    EXPECT_EQ(Call_VornaEngine_Event_GetHashCode(shiftA), 65 * 37 | 1);
    VornaEngine_Event_t* copy = New_VornaEngine_Event_VornaEngine_Event(shiftA);
    EXPECT_TRUE(Call_VornaEngine_Event_Equals_Object(shiftA, reinterpret_cast<zentu::vm::ManagedObject*>(copy)));
    Call_VornaEngine_Event_set_capsLock_Boolean(copy, true);
    EXPECT_EQ(Call_VornaEngine_Event_get_modifiers(copy), 1 | 16) << "caps lock adds its bit only";
    EXPECT_TRUE(Call_VornaEngine_Event_get_shift(copy));
    EXPECT_FALSE(Call_VornaEngine_Event_Equals_Object(shiftA, reinterpret_cast<zentu::vm::ManagedObject*>(copy)));
    Call_VornaEngine_Event_set_shift_Boolean(copy, false);
    EXPECT_EQ(Call_VornaEngine_Event_get_modifiers(copy), 16);

    VornaEngine_Event_t* repaint = New_VornaEngine_Event();
    Call_VornaEngine_Event_set_type_VornaEngine_EventType(repaint, 7);
    VornaEngine_Event_t* other = New_VornaEngine_Event_VornaEngine_Event(repaint);
    EXPECT_FALSE(Call_VornaEngine_Event_Equals_Object(repaint, reinterpret_cast<zentu::vm::ManagedObject*>(other)));
    EXPECT_TRUE(Call_VornaEngine_Event_Equals_Object(repaint, reinterpret_cast<zentu::vm::ManagedObject*>(repaint)));
    EXPECT_TRUE(Call_VornaEngine_Event_get_isKey(shiftA));
    EXPECT_FALSE(Call_VornaEngine_Event_get_isMouse(shiftA));
    EXPECT_THROW(New_VornaEngine_Event_VornaEngine_Event(nullptr), zentu::vm::ZentuExceptionWrapper);
}

TEST_F(GUIScriptTest, StateObjectsArePerControlIdAndClass)
{
    auto type = [](int32_t index)
    {
        return reinterpret_cast<System_Type_t*>(zentu::vm::ZentuReflectionGetTypeObject(
            zentu::vm::ZentuApiClassGetType(zentu::vm::ZentuTypeFromIndex(index))));
    };
    auto get = [&](int32_t index, int32_t id)
    { return Call_VornaEngine_GUIUtility_GetStateObject_System_Type_Int32(type(index), id); };
    const int32_t a = zentu::gen::kType_Scripts_GUIStateA, b = zentu::gen::kType_Scripts_GUIStateB;
    zentu::vm::ManagedObject* first = get(a, 5);
    EXPECT_EQ(get(a, 5), first);
    EXPECT_NE(get(a, 6), first);
    zentu::vm::ManagedObject* other = get(b, 5);
    EXPECT_NE(other, first);
    EXPECT_EQ(zentu::vm::ZentuObjectGetClass(other), zentu::vm::ZentuTypeFromIndex(b));
    zentu::vm::ManagedObject* again = get(a, 5);
    EXPECT_NE(again, first) << "the other class replaced it";
    EXPECT_EQ(zentu::vm::ZentuObjectGetClass(again), zentu::vm::ZentuTypeFromIndex(a));
}

TEST_F(GUIScriptTest, OutsideAPassGUICallsAreRefused)
{
    EXPECT_THROW(Call_VornaEngine_GUIUtility_CheckOnGUI(), zentu::vm::ZentuExceptionWrapper);
    EXPECT_THROW(Call_VornaEngine_GUI_get_skin(), zentu::vm::ZentuExceptionWrapper);
    EXPECT_FALSE(Call_VornaEngine_GUIUtility_EndGUIFromException_System_Exception(nullptr));
}

} // namespace guiscript
