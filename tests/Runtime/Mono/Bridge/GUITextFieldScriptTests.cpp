// Text editing from scripts: a text field's on-screen keyboard, typed into through the shell's keyboard
// delegate (the text taken back in every repaint, cut to the field's limit, released when done or taken
// over by another field), and the edit state's selection, deletion, replacement, copy and paste.
#include <string>
#include <vector>

#include "tests/Runtime/Mono/Bridge/GUIScriptFixture.h"
#include "tests/Runtime/Mono/Bridge/PlatformScriptFixture.h"

namespace guitextfield
{
using guiscript::FeedGUI;
using guiscript::Mouse;
using State = VornaEngine_TextEditState_t;

// Tests script text editing from two sides. The first test repaints a panel script through the GUI
// manager while the shared keyboard delegate stands in for the player's typing: a press gives a
// field the keyboard, SetText changes the keyboard's text, and the next Repaint carries it into
// the panel's strings. The other two tests run no GUI events; they set indices, flags and control
// ids on a TextEditState by hand, call one operation and read the same fields back. The system
// copy buffer and the keyboard control are reached through static GUIUtility calls, not through
// the state, so a test gives them known values before relying on them.
class GUITextFieldTest : public PlatformScriptTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to be up before the rest. The event queue is then emptied, so that
        // a test starts with no input pending, and IMGUI is initialised last.
        PlatformScriptTest::SetUp();
        GetInputEventQueue().Clear();
        InitIMGUI();
    }
    void TearDown() override
    {
        // IMGUI is cleaned up after the base fixture has been torn down, so this is not the mirror
        // image of SetUp.
        PlatformScriptTest::TearDown();
        CleanupIMGUI();
    }
    static KeyboardDelegate& Shell() { return *KeyboardDelegate::Instance(); }
    static void Repaint() { GetGUIManager().RepaintGUI(); }
    // Feeds two mouse events at one point, 0 and then 1. The test reads the keyboard right after
    // this call, so a press opens it without a Repaint.
    static void Press(float x, float y)
    {
        FeedGUI(Mouse(0, x, y));
        FeedGUI(Mouse(1, x, y));
    }
    // A null string becomes "<null>", so that a missing text can't pass for an empty one in a
    // comparison.
    static std::string Of(zentu::vm::ManagedString* text) { return text != nullptr ? Text(text) : std::string("<null>"); }

    // The text goes in through the content's setter, while the indices and flags stay as the
    // constructor left them.
    static State* NewState(const char* text)
    {
        State* state = New_VornaEngine_TextEditState();
        Call_VornaEngine_GUIContent_set_text_String(state->content, S(text));
        return state;
    }
    static std::string TextOf(State* state) { return Of(Call_VornaEngine_GUIContent_get_text(state->content)); }
};

TEST_F(GUITextFieldTest, TheKeyboardEditsTheFieldItWasOpenedFor)
{
    MonoBehaviour* behaviour = AddScript(NewGameObject(), "GUITextFieldPanel");
    ASSERT_NE(behaviour, nullptr);
    auto* panel = reinterpret_cast<Scripts_GUITextFieldPanel_t*>(behaviour->GetInstance());
    panel->first = S("0123456789");
    panel->second = S("two");
    panel->maxLength = 5;
    // Nothing has been pressed yet: the repaint alone applies the limit and writes the cut text
    // back to the script's own string.
    Repaint();
    EXPECT_EQ(Of(panel->first), "01234") << "cut to the limit before editing";

    // The point (20, 20) lies on the first field and (20, 60), used further down, on the second.
    Press(20, 20);
    EXPECT_EQ(Shell().Text(), "01234") << "the keyboard opens with the field's text";
    struct Typed
    {
        const char* keyboard;
        const char* first;
    };
    // The rows run in order on one open keyboard. "01234a" has six characters and is cut back to
    // 01234, "ab" shortens the text, "" empties the field rather than being ignored, and
    // "abcdefghij" fills it up to abcde.
    for (const Typed& t : {Typed{"01234a", "01234"}, Typed{"ab", "ab"}, Typed{"", ""}, Typed{"abcdefghij", "abcde"}})
    {
        Shell().SetText(t.keyboard);
        Repaint();
        EXPECT_EQ(Of(panel->first), t.first) << "typed " << t.keyboard;
        EXPECT_EQ(Of(panel->second), "two");
    }

    // The repaint after Hide is where the field sees that the keyboard is done; the text typed so
    // far stays.
    Shell().Hide();
    Repaint();
    EXPECT_EQ(Of(panel->first), "abcde");
    Shell().SetText("after");
    Repaint();
    EXPECT_EQ(Of(panel->first), "abcde") << "a keyboard that is done no longer edits the field";

    Press(20, 20);
    Shell().SetText("xy");
    Repaint();
    EXPECT_EQ(Of(panel->first), "xy");
    // No Hide comes before this press: the second field takes over a keyboard that the first still
    // holds.
    Press(20, 60);
    EXPECT_EQ(Shell().Text(), "two") << "the second field opens the keyboard with its own text";
    Shell().SetText("second");
    Repaint();
    EXPECT_EQ(Of(panel->second), "second");
    EXPECT_EQ(Of(panel->first), "xy") << "the first field stopped following the keyboard";
    Shell().Hide();
    Repaint();
}

TEST_F(GUITextFieldTest, SelectionsAreDeletedReplacedCopiedAndPasted)
{
    State* state = NewState("hello world");
    EXPECT_EQ(state->altCursorIndex, -1);
    EXPECT_EQ(state->style, Call_VornaEngine_GUIStyle_get_none());
    // Indices count the gaps between characters, so 2 to 5 covers "llo", and both end at the lower
    // one, 2.
    state->cursorIndex = 5;
    state->selectIndex = 2;
    EXPECT_TRUE(Call_VornaEngine_TextEditState_DeleteSelection(state));
    EXPECT_EQ(TextOf(state), "he world");
    EXPECT_EQ(state->cursorIndex, 2);
    EXPECT_EQ(state->selectIndex, 2);
    EXPECT_FALSE(Call_VornaEngine_TextEditState_DeleteSelection(state)) << "nothing selected";

    struct Case
    {
        const char* what;
        const char* start;
        int cursor, select;
        const char* replace;
        const char* text;
        int after;
    };
    // Traced: three characters inserted at 2 end at 5; "there" put at 6 in place of "world" ends
    // at 11; 40 and 30 both drop to the length 11, so "!" is appended and the caret stands at 12;
    // 0 to 12 covers the whole text.
    const std::vector<Case> cases = {
        {"insert at the caret", "he world", 2, 2, "llo", "hello world", 5},
        {"replace a selection made backwards", "hello world", 11, 6, "there", "hello there", 11},
        {"indices past the end are cut down", "hello there", 40, 30, "!", "hello there!", 12},
        {"replace everything by nothing", "hello there!", 0, 12, "", "", 0},
    };
    for (const Case& c : cases)
    {
        Call_VornaEngine_GUIContent_set_text_String(state->content, S(c.start));
        state->cursorIndex = c.cursor;
        state->selectIndex = c.select;
        // Both flags start opposite to what is expected, so the checks show that the replacement
        // changed them.
        state->cursorColumnKnown = true;
        state->textHeightChanged = false;
        Call_VornaEngine_TextEditState_ReplaceSelection_String(state, S(c.replace));
        EXPECT_EQ(TextOf(state), c.text) << c.what;
        EXPECT_EQ(state->cursorIndex, c.after) << c.what;
        EXPECT_EQ(state->selectIndex, c.after) << c.what;
        EXPECT_FALSE(state->cursorColumnKnown) << c.what;
        EXPECT_TRUE(state->textHeightChanged) << c.what;
    }

    // Copy and paste through the system copy buffer.
    Call_VornaEngine_GUIContent_set_text_String(state->content, S("copy me"));
    Call_VornaEngine_GUIUtility_set_systemCopyBuffer_String(S("unchanged"));
    state->cursorIndex = 0;
    state->selectIndex = 4;
    // The selection 0 to 4 is valid, so the password flag alone holds the copy back.
    state->isPassword = true;
    Call_VornaEngine_TextEditState_Copy(state);
    EXPECT_EQ(Of(Call_VornaEngine_GUIUtility_get_systemCopyBuffer()), "unchanged") << "a password field does not copy";
    state->isPassword = false;
    state->cursorIndex = state->selectIndex = 3;
    Call_VornaEngine_TextEditState_Copy(state);
    EXPECT_EQ(Of(Call_VornaEngine_GUIUtility_get_systemCopyBuffer()), "unchanged") << "nothing selected";
    // A backwards selection copies too: characters 5 and 6 of "copy me" are "me".
    state->cursorIndex = 7;
    state->selectIndex = 5;
    Call_VornaEngine_TextEditState_Copy(state);
    EXPECT_EQ(Of(Call_VornaEngine_GUIUtility_get_systemCopyBuffer()), "me");
    // Pasting replaces the selected "copy" with "me" and leaves the caret behind it, at 2, which
    // is also the cursor saved by the backup below.
    state->cursorIndex = 0;
    state->selectIndex = 4;
    EXPECT_TRUE(Call_VornaEngine_TextEditState_Paste(state));
    EXPECT_EQ(TextOf(state), "me me");
    EXPECT_EQ(state->cursorIndex, 2);
    Call_VornaEngine_GUIUtility_set_systemCopyBuffer_String(S(""));
    EXPECT_FALSE(Call_VornaEngine_TextEditState_Paste(state)) << "an empty clipboard pastes nothing";
    EXPECT_EQ(TextOf(state), "me me");

    Call_VornaEngine_TextEditState_SaveBackup(state);
    EXPECT_EQ(Of(state->backupText), "me me");
    EXPECT_EQ(state->backupCursor, 2);
}

TEST_F(GUITextFieldTest, FocusFollowsTheKeyboardControl)
{
    State* single = NewState("abc");
    single->controlId = 41;
    // Both indices lie past the three characters of "abc", so the values checked below can't be
    // leftovers.
    single->cursorIndex = 9;
    single->altCursorIndex = 8;
    Call_VornaEngine_GUIUtility_set_keyboardControl_Int32(41);
    Call_VornaEngine_TextEditState_SyncFocusAndClamp(single);
    EXPECT_TRUE(single->hasFocus);
    EXPECT_EQ(single->cursorIndex, 0) << "a single-line field selects all on focus";
    EXPECT_EQ(single->selectIndex, 3);
    EXPECT_EQ(single->altCursorIndex, -1);

    State* multi = NewState("line one");
    multi->controlId = 42;
    multi->multiline = true;
    multi->cursorIndex = 4;
    multi->selectIndex = 6;
    // Only the global control id changes here; the first state still counts as focused until its
    // own sync further down.
    Call_VornaEngine_GUIUtility_set_keyboardControl_Int32(42);
    Call_VornaEngine_TextEditState_SyncFocusAndClamp(multi);
    EXPECT_TRUE(multi->hasFocus);
    EXPECT_EQ(multi->cursorIndex, 0) << "a multi-line field puts the caret at the start";
    EXPECT_EQ(multi->selectIndex, 0);

    single->scrollOffset = VornaEngine_Vector2_t{5, 6};
    // Losing focus clamps this index, 7 to 3, where gaining focus set it to -1.
    single->altCursorIndex = 7;
    Call_VornaEngine_TextEditState_SyncFocusAndClamp(single);
    EXPECT_FALSE(single->hasFocus) << "the keyboard control moved on";
    EXPECT_FLOAT_EQ(single->scrollOffset.x, 0);
    EXPECT_FLOAT_EQ(single->scrollOffset.y, 0);
    EXPECT_EQ(single->altCursorIndex, 3) << "lowered to the text's length";
    // The control id is global, so it is put back to 0 and not left naming a state of this test.
    Call_VornaEngine_GUIUtility_set_keyboardControl_Int32(0);
}

} // namespace guitextfield
