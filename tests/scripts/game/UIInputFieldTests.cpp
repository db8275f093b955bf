// The input field over a label on the hand-made test font: the character rules and the length limit by a
// table, the placeholder and its colour, masking, change notifications with `current`, the value saved in
// the preferences and read back by a new field after the store was written out and loaded again (a player
// restart), a clipped line that scrolls, and typing on the on-screen keyboard the phone player opens: the
// shell's keyboard inserts and deletes characters, returns to submit and cancels.
#include "libzentu/vm/GarbageCollector.h"
#include <string>

#include "Classes/UI/Keyboard.h"
#include "Classes/UserDefaultsPreferenceStore.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/TextInput.h"
#include "Platform/Host/UserDefaults.h"
#include "UIEventFixture.h"
#include "UITextFixture.h"

namespace ui_event_test
{
namespace
{

using ui_test::FontRef;
using ui_test::Plain;

using InputRef = Game_UIInput_t*;
using LabelRef = Game_UILabel_t*;
using LogRef = Game_UIChoiceLog_t*;
constexpr Colour kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Colour kWhite{1, 1, 1, 1};

// The event camera's fixture (the selection reaches the field through it) with the test font.
class UIInputFieldTest : public UIEventTest
{
protected:
    void RegisterExtraClasses() override
    {
        UIEventTest::RegisterExtraClasses();
        RegisterClass_Texture2D();
    }
    void SetUp() override
    {
        EmptySave::Use();
        UIEventTest::SetUp();
        KeyboardDelegate::Initialize();
        m_Font = ui_test::FillTestFont(Add<Game_UIFont_t>(Child(nullptr), "UIFont"));
    }
    void TearDown() override
    {
        if (auto* keyboard = Statics_Game_UIInput()->keyboard)
            Call_VornaEngine_TouchScreenKeyboard_Destroy(keyboard);
        for (uint32_t handle : m_KeyboardHandles)
        {
            Call_VornaEngine_TouchScreenKeyboard_Destroy(
                reinterpret_cast<VornaEngine_TouchScreenKeyboard_t*>(zentu::vm::ZentuGcHandleGetTarget(handle)));
            zentu::vm::ZentuGcHandleFree(handle);
        }
        auto* s = Statics_Game_UIInput();
        s->keyboard = nullptr;
        s->focused = s->current = nullptr;
        s->scrollStart = 0;
        KeyboardDelegate::Destroy();
        HostRunLoop::Main().Clear();
        UIEventTest::TearDown();
    }
    // A field over a top-left label of the size showing the placeholder text in grey.
    InputRef NewField(const char* placeholder, int32_t width = 200, int32_t overflow = 0)
    {
        GameObject& object = Child(nullptr);
        LabelRef label = Add<Game_UILabel_t>(Child(&object), "UILabel");
        label->widthField = width;
        label->heightField = 20;
        label->overflowMethodField = overflow;
        label->pivotField = 0;
        label->lineLimitField = 1; // a single line: the keyboard's return key ends the entry
        label->effectiveAlpha = 1.0f;
        Call_Game_UILabel_set_bitmapFont_Game_UIFont(label, m_Font);
        Call_Game_UILabel_set_text_String(label, Str(placeholder));
        Call_Game_Widget_set_color_VornaEngine_Color(label, kGrey);
        InputRef input = Add<Game_UIInput_t>(object, "UIInput");
        input->label = label;
        return input;
    }
    static std::string Shown(InputRef input) { return Plain(Call_Game_UILabel_get_text(input->label)); }
    static Colour ColourOf(InputRef input) { return Call_Game_Widget_get_color(input->label); }
    static std::string Value(InputRef input) { return Plain(Call_Game_UIInput_get_value(input)); }
    // A log whose method runs from the list.
    LogRef Listen(Game_UIInput_t* input, bool submit)
    {
        LogRef log = Add<Game_UIChoiceLog_t>(Child(nullptr), "UIChoiceLog");
        Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate(
            submit ? input->submitHandlers : input->changeHandlers,
            New_Game_EventDelegate_VornaEngine_MonoBehaviour_String(reinterpret_cast<VornaEngine_MonoBehaviour_t*>(log), Str("LogInput")));
        return log;
    }
    static std::string Record(LogRef log) { return Plain(log->record); }
    static KeyboardDelegate& Shell() { return *KeyboardDelegate::Instance(); }
    // The field selected through the event camera (it takes the focus at the end of the frame); the shell's
    // keyboard becomes the host's first responder on the run loop's next turn.
    void SelectField(InputRef input)
    {
        Call_Game_UIInput_set_isSelected_Boolean(input, true);
        Frame();
        HostRunLoop::Main().Drain();
        if (auto* keyboard = Statics_Game_UIInput()->keyboard)
            m_KeyboardHandles.push_back(zentu::vm::ZentuGcHandleNew(reinterpret_cast<zentu::vm::ManagedObject*>(keyboard), false));
    }

    FontRef m_Font = nullptr;
    // The keyboards opened, kept alive by handles until they are destroyed at the end.
    std::vector<uint32_t> m_KeyboardHandles;
};

bool SameColour(Colour a, Colour b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST_F(UIInputFieldTest, EveryRuleFiltersWhatIsTypedAndTheLimitCutsTheRest)
{
    struct Case
    {
        int32_t rule;
        int32_t maxLength;
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {1, 0, "-12", "-12"},       {1, 0, "1-2", "12"},          {1, 0, "--1", "-1"},          {1, 0, "4.5x", "45"},
        {2, 0, "-1.5.2", "-1.52"},  {2, 0, "1-.5", "1.5"},        {3, 0, "a_B 9!", "aB9"},      {4, 0, "Ab_C9", "abc9"},
        {5, 0, "jOHN", "John"},     {5, 0, "mary  ann", "Mary Ann"}, {5, 0, "o''neil", "O'neil"}, {5, 0, "jo 'x", "Jo X"},
        {0, 5, "abcdefg", "abcde"}, {1, 2, "1234", "12"},         {0, 0, "any thing?", "any thing?"},
    };
    for (const Case& c : cases)
    {
        InputRef input = NewField("");
        input->characterRule = c.rule;
        input->maxLength = c.maxLength;
        Call_Game_UIInput_set_value_String(input, Str(c.typed));
        EXPECT_EQ(Value(input), c.stored) << "rule " << c.rule << " '" << c.typed << "'";
    }
    // A disabled field lets every character through its rule.
    InputRef off = NewField("");
    off->characterRule = 1;
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(off), false);
    EXPECT_EQ(Call_Game_UIInput_FilterCharacter_String_Int32_Char(off, Str(""), 0, u'x'), u'x');
}

TEST_F(UIInputFieldTest, TheLabelShowsThePlaceholderInItsColourUntilAValueIsSetAndMasksHiddenEntries)
{
    InputRef input = NewField("Your name");
    input->typingColor = Colour{1, 1, 0, 1};
    EXPECT_EQ(Value(input), "") << "the first read initialises the field";
    EXPECT_EQ(Plain(Call_Game_UIInput_get_placeholderText(input)), "Your name");
    EXPECT_EQ(Shown(input), "Your name");
    EXPECT_TRUE(SameColour(ColourOf(input), kGrey));

    Call_Game_UIInput_set_value_String(input, Str("Ann"));
    EXPECT_EQ(Shown(input), "Ann");
    EXPECT_TRUE(SameColour(ColourOf(input), (Colour{1, 1, 0, 1})));
    EXPECT_EQ(Call_Game_UIInput_get_caretIndex(input), 3) << "the caret is at the end";

    input->entryKind = 2;
    Call_Game_UIInput_set_value_String(input, Str("abcd"));
    EXPECT_EQ(Shown(input), "****");

    Call_Game_UIInput_set_value_String(input, Str(""));
    EXPECT_EQ(Shown(input), "Your name");
    EXPECT_TRUE(SameColour(ColourOf(input), kGrey));

    // Selected and empty: an empty label in the typing colour.
    Statics_Game_UIInput()->focused = input;
    Call_Game_UIInput_RefreshLabel(input);
    EXPECT_EQ(Shown(input), "");
    EXPECT_TRUE(SameColour(ColourOf(input), (Colour{1, 1, 0, 1})));
    Statics_Game_UIInput()->focused = nullptr;

    // A new placeholder shows at once; the label's markup reading was switched off by the field.
    Call_Game_UIInput_set_placeholderText_String(input, Str("Who?"));
    EXPECT_EQ(Shown(input), "Who?");
    EXPECT_FALSE(Call_Game_UILabel_get_parseMarkup(input->label));
}

TEST_F(UIInputFieldTest, ChangesNotifyWithTheFieldAsCurrentOnlyWhenTheValueChanges)
{
    InputRef input = NewField("");
    LogRef log = Listen(input, false);
    input->maxLength = 3;
    Call_Game_UIInput_set_value_String(input, Str("abc"));
    Call_Game_UIInput_set_value_String(input, Str("abc"));
    Call_Game_UIInput_set_value_String(input, Str("abcd")); // cut to "abc": no change either
    Call_Game_UIInput_set_value_String(input, Str("x"));
    EXPECT_EQ(Record(log), "input abc|input x|");
    EXPECT_EQ(Statics_Game_UIInput()->current, nullptr) << "cleared after the callbacks";
    Call_Game_UIInput_set_content_String(input, Str("yz"));
    EXPECT_EQ(Plain(Call_Game_UIInput_get_content(input)), "yz") << "the obsolete alias";
}

TEST_F(UIInputFieldTest, TheValueIsSavedToThePreferencesAndAFieldReadsItBackAfterARestart)
{
    InputRef input = NewField("Name");
    input->prefsKey = Str("Hero Name");
    Call_Game_UIInput_set_value_String(input, Str("Kara"));
    EXPECT_EQ(Plain(Call_VornaEngine_PlayerPrefs_GetString_String(Str("Hero Name"))), "Kara");

    // The store written out and loaded again, as the next start of the player finds it.
    ASSERT_TRUE(HostUserDefaults::Standard().Synchronize());
    HostUserDefaults::ResetStandard();
    InstallUserDefaultsPreferenceStore();
    InputRef again = NewField("Name");
    again->prefsKey = Str("Hero Name");
    Frame(); // its Start reads the preference
    EXPECT_EQ(Value(again), "Kara");
    EXPECT_EQ(Shown(again), "Kara");

    // An empty value removes the key; a stored value with the line-break escape gets a line break at start.
    Call_Game_UIInput_set_value_String(again, Str(""));
    EXPECT_FALSE(Call_VornaEngine_PlayerPrefs_HasKey_String(Str("Hero Name")));
    InputRef escaped = NewField("");
    escaped->storedValue = Str("a\\nb");
    Frame();
    EXPECT_EQ(Value(escaped), "a\nb");
}

TEST_F(UIInputFieldTest, ASelectedClippedLineScrollsSoThatItsEndStaysVisible)
{
    // 30 wide: three 'a' fit. Selected, "aaaaa" shows its last three from index 2, pivot moved to the right.
    InputRef input = NewField("", 30, 1);
    Call_Game_UIInput_get_value(input);
    Statics_Game_UIInput()->focused = input;
    Call_Game_UIInput_set_value_String(input, Str("aaaaa"));
    EXPECT_EQ(Shown(input), "aaa");
    EXPECT_EQ(Statics_Game_UIInput()->scrollStart, 2);
    EXPECT_EQ(Call_Game_Widget_get_pivot(input->label), 2) << "TopRight";
    // Short again: no scrolling, the pivot back.
    Call_Game_UIInput_set_value_String(input, Str("aa"));
    EXPECT_EQ(Shown(input), "aa");
    EXPECT_EQ(Statics_Game_UIInput()->scrollStart, 0);
    EXPECT_EQ(Call_Game_Widget_get_pivot(input->label), 0);
    Statics_Game_UIInput()->focused = nullptr;
}

TEST_F(UIInputFieldTest, TypingOnThePhonesKeyboardEditsTheValueAndReturnSubmitsIt)
{
    InputRef input = NewField("Name");
    input->prefsKey = Str("Typed");
    input->characterRule = 5;
    LogRef submitted = Listen(input, true);
    LogRef changed = Listen(input, false);
    Frame();
    SelectField(input);
    ASSERT_TRUE(Call_Game_UIInput_get_isSelected(input));
    ASSERT_NE(Statics_Game_UIInput()->keyboard, nullptr) << "the phone player opens the on-screen keyboard";
    EXPECT_TRUE(Shell().Active());
    EXPECT_TRUE(Shell().Editing()) << "the host's keys type into it";
    EXPECT_EQ(Shell().ShownPlaceholder(), "Name");
    EXPECT_EQ(Shown(input), "") << "selected and empty";

    // The host's key deliveries, as the headless back end's scripted "type:" and "keyboard:" lines make them.
    HostKeyboardInsertText("jo");
    Frame();
    EXPECT_EQ(Value(input), "Jo") << "typed text goes through the rule";
    EXPECT_EQ(Shell().Text(), "Jo") << "and the filtered text goes back to the keyboard";
    HostKeyboardInsertText("hn");
    Frame();
    HostKeyboardDeleteBackward();
    Frame();
    EXPECT_EQ(Value(input), "Joh");
    EXPECT_EQ(Shown(input), "Joh");
    EXPECT_FALSE(Call_VornaEngine_PlayerPrefs_HasKey_String(Str("Typed"))) << "not saved while typing";

    HostKeyboardReturn();
    Frame();
    EXPECT_EQ(Record(submitted), "input Joh|");
    EXPECT_EQ(Record(changed), "input Jo|input John|input Joh|");
    EXPECT_FALSE(Call_Game_UIInput_get_isSelected(input));
    EXPECT_EQ(Statics_Game_UIInput()->keyboard, nullptr);
    EXPECT_EQ(Plain(Call_VornaEngine_PlayerPrefs_GetString_String(Str("Typed"))), "Joh") << "saved on submit";
    EXPECT_EQ(Shown(input), "Joh");
}

// The title's name panel selects its field when it shows, which may be while a finger holds a button: the
// button's release takes the selection, and the field ends its typing there (the keyboard goes, the label shows
// the placeholder again), as a press on the button would have ended it. A field left typing kept its label
// empty, and the name panel's OK, which reads the label, refused every later press for an empty name.
TEST_F(UIInputFieldTest, AButtonReleasedAfterTheFieldTookTheSelectionEndsTheTyping)
{
    InputRef input = NewField("Name");
    GameObject& button = Box("OK", 462, 384);
    Frame();
    EXPECT_EQ(Fingers({Finger(1, kBegan, 462, 384)}), (Lines{"OK OnPress True"}));
    Call_Game_UIInput_set_isSelected_Boolean(input, true);
    Fingers({Finger(1, kStationary, 462, 384)});
    HostRunLoop::Main().Drain();
    ASSERT_NE(Statics_Game_UIInput()->keyboard, nullptr);
    m_KeyboardHandles.push_back(
        zentu::vm::ZentuGcHandleNew(reinterpret_cast<zentu::vm::ManagedObject*>(Statics_Game_UIInput()->keyboard), false));
    ASSERT_TRUE(Call_Game_UIInput_get_isSelected(input));
    ASSERT_TRUE(Shell().Editing());
    EXPECT_EQ(Shown(input), "") << "selected and empty";

    EXPECT_EQ(Fingers({Finger(1, kEnded, 462, 384)}), (Lines{"OK OnPress False", "OK OnSelect True", "OK OnClick"}));
    EXPECT_EQ(Call_Game_UICamera_get_selectedObject(), G(button));
    EXPECT_FALSE(Call_Game_UIInput_get_isSelected(input));
    EXPECT_EQ(Statics_Game_UIInput()->keyboard, nullptr) << "the keyboard stays up";
    EXPECT_FALSE(Shell().Editing());
    EXPECT_EQ(Shown(input), "Name") << "the label shows the placeholder again";
    EXPECT_TRUE(SameColour(ColourOf(input), kGrey));
}

TEST_F(UIInputFieldTest, ACancelledKeyboardPutsTheOldTextBackWithoutSubmitting)
{
    InputRef input = NewField("Name");
    LogRef submitted = Listen(input, true);
    Call_Game_UIInput_set_value_String(input, Str("Old"));
    Frame();
    SelectField(input);
    ASSERT_NE(Statics_Game_UIInput()->keyboard, nullptr);
    HostKeyboardInsertText("er");
    Frame();
    EXPECT_EQ(Value(input), "Older");
    HostKeyboardCancel();
    Frame();
    EXPECT_EQ(Value(input), "Old") << "the keyboard reads its opening text once cancelled";
    EXPECT_EQ(Record(submitted), "");
    EXPECT_FALSE(Call_Game_UIInput_get_isSelected(input));
    EXPECT_EQ(Shown(input), "Old");
}

} // namespace
} // namespace ui_event_test
