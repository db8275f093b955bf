// The text entry field over a bitmap font whose printable ASCII glyphs are all 10 pixels wide (size 10,
// one pixel per unit): a 100 x 20 label with upper-left alignment, centred on the canvas origin, so
// character i starts at x = -50 + 10 i and ten characters fit. The content types and their validation,
// the limit, the editing keys in place, the caret from a press, the blink on the fixture's 0.02 s frames,
// the label's visible window, password masking and the placeholder, the on-screen keyboard path, and a
// seeded stream of random keys that never breaks the field's invariants.
#include <random>

#include "Runtime/Mono/Bridge/ShellScriptServices.h"
#include "Classes/UI/Keyboard.h"
#include "Runtime/IMGUI/GUIEvent.h"
#include "Runtime/IMGUI/InputEventQueue.h"
#include "Runtime/Mono/Bridge/ApplicationBindings.h"
#include "Runtime/Mono/Bridge/PlayerScriptServices.h"
#include "tests/scripts/ui/ControlFixture.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Reflection.h"

namespace ui_input_field_tests
{
using namespace ui_event_test;
using FieldRef = VornaEngine_UI_InputField_t;
using TextRef = VornaEngine_UI_Text_t;
using ui_test::S;
using ui_test::Utf8;

constexpr int kInPlacePlatform = 2;  // a desktop player: edits in place, control is the command key
constexpr int kPhonePlatform = 8;

enum Key : int32_t
{
    kBackspace = 8, kReturn = 13, kEscape = 27, kDelete = 127, kUp = 273, kDown = 274, kRight = 275, kLeft = 276,
    kHome = 278, kEnd = 279
};
constexpr int32_t kShiftBit = 1, kControlBit = 2;

struct Device
{
    static void Extents(void*, int32_t* w, int32_t* h) { *w = *h = 0; }
    static void Buffers(void*, void** c, void** d) { *c = *d = nullptr; }
    static void Ignore(void*) {}
    static void IgnoreSize(void*, int32_t, int32_t) {}
    static const ShellDeviceCalls& Calls()
    {
        static const ShellDeviceCalls calls = {[] { return 10; }, [] { return 0; }, &Extents, &Extents, &Buffers, &Ignore, &IgnoreSize};
        return calls;
    }
};
const PlayerScriptServices& Player()
{
    static const PlayerScriptServices table = {[] { return 0; }, [] { return 1136; }, [] { return 640; }, [] { return 326.0f; },
                                               [](int) {}};
    return table;
}

CharacterInfo Glyph(char16_t code)
{
    CharacterInfo info;
    info.index = code;
    info.width = 10;
    info.vert = Rectf(0.0f, 0.0f, 10.0f, -10.0f);
    return info;
}

class InputFieldTest : public UIControlTest
{
protected:
    void SetUp() override
    {
        UIControlTest::SetUp();
        SetScriptPlatformCodeForTests(kInPlacePlatform);
        InstallPlayerScriptServicesTable(&Player());
        InstallShellScriptServices(Device::Calls());
        KeyboardDelegate::Initialize();
        Statics_VornaEngine_UI_InputField()->s_Keyboard = nullptr;
        GetInputEventQueue().Clear();
        GetInputManager().m_Input.m_ImeComposition.clear();

        font = static_cast<Font*>(CreateObjectOfClass(Font::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        font->Reset();
        for (char16_t c = 32; c < 127; ++c)
            font->m_CharacterRects.push_back(Glyph(c));
        font->m_FontSize = 10;
        font->m_LineSpacing = 12;
        font->AwakeAfterLoad(0);
        owned.push_back(font);

        // A screen-space overlay canvas: screen points are the canvas's own.
        static_cast<Canvas*>(canvasRect->GetGameObjectPtr()->QueryComponentByClassID(Canvas::kClassID))->SetRenderMode(0);
        fieldRect = &Place("Name Field", 0, 0, 100, 20);
        labelRect = &Place("label", 0, 0, 100, 20, fieldRect);
        label = NewText(*labelRect);
        hint = NewText(Place("hint", 0, 0, 100, 20, fieldRect));
        field = AddControl<FieldRef>(*fieldRect, "InputField");
        Call_VornaEngine_Behaviour_set_enabled_Boolean(field, false);
        field->m_TextComponent = label;
        field->m_Placeholder = reinterpret_cast<VornaEngine_UI_Graphic_t*>(hint);
        Call_VornaEngine_Behaviour_set_enabled_Boolean(field, true);
        Call_VornaEngine_Events_VornaEvent_1_String_AddListener_VornaEngine_Events_VornaAction_1_T0(
            field->m_OnValueChange, New_VornaEngine_Events_VornaAction_1_String_Object_IntPtr(
                                        reinterpret_cast<zentu::vm::ManagedObject*>(NewListener("v")), Method(zentu::gen::kToken_UIFixtures_ValueListener_Words_String)));
        Call_VornaEngine_Events_VornaEvent_1_String_AddListener_VornaEngine_Events_VornaAction_1_T0(
            field->m_OnEndEdit, New_VornaEngine_Events_VornaAction_1_String_Object_IntPtr(
                                    reinterpret_cast<zentu::vm::ManagedObject*>(NewListener("end")), Method(zentu::gen::kToken_UIFixtures_ValueListener_Words_String)));
        Frame();
        TakeCalls();
    }
    void TearDown() override
    {
        // Editing ends while the input manager still exists.
        Call_VornaEngine_Behaviour_set_enabled_Boolean(field, false);
        if (Keyboard* keyboard = Statics_VornaEngine_UI_InputField()->s_Keyboard)
            Call_VornaEngine_TouchScreenKeyboard_Destroy(keyboard);
        Statics_VornaEngine_UI_InputField()->s_Keyboard = nullptr;
        GetInputEventQueue().Clear();
        KeyboardDelegate::SetInputHidden(false);
        KeyboardDelegate::Destroy();
        InstallShellScriptServicesTable(nullptr);
        InstallPlayerScriptServicesTable(nullptr);
        SetScriptPlatformCodeForTests(-1);
        UIControlTest::TearDown();
    }
    using Keyboard = VornaEngine_TouchScreenKeyboard_t;

    TextRef* NewText(RectTransform& rect)
    {
        AddNative<CanvasRenderer>(*rect.GetGameObjectPtr());
        auto* made = ui_test::Wrap<TextRef>(AddLibraryScript(*rect.GetGameObjectPtr(), "Text"));
        Call_VornaEngine_UI_Text_set_font_VornaEngine_Font(made, ui_test::Wrap<VornaEngine_Font_t>(font));
        Call_VornaEngine_UI_Text_set_fontSize_Int32(made, 10);
        return made;
    }
    // Editing started by a selection, as a press or navigation gives it, and the frame that starts it.
    void StartEditing()
    {
        Call_VornaEngine_UI_InputField_OnSelect_VornaEngine_EventSystems_BaseEventData(field, New_VornaEngine_EventSystems_BaseEventData_VornaEngine_EventSystems_EventSystem(system));
        Frame();
        ASSERT_TRUE(Call_VornaEngine_UI_InputField_get_isFocused(field));
    }
    void SetText(const char* text) { Call_VornaEngine_UI_InputField_set_text_String(field, S(text)); }
    std::string Text() { return Utf8(Call_VornaEngine_UI_InputField_get_text(field)); }
    std::string Label() { return Utf8(Call_VornaEngine_UI_Text_get_text(label)); }
    int Anchor() { return Call_VornaEngine_UI_InputField_get_selectionAnchorPosition(field); }
    int Focus() { return Call_VornaEngine_UI_InputField_get_selectionFocusPosition(field); }
    void Caret(int at) { Call_VornaEngine_UI_InputField_set_caretPosition_Int32(field, at); }
    void Select(int anchor, int focus)
    {
        Call_VornaEngine_UI_InputField_set_selectionAnchorPosition_Int32(field, anchor);
        Call_VornaEngine_UI_InputField_set_selectionFocusPosition_Int32(field, focus);
    }
    // Key-down events queued for the GUI, then the update-selected event that pops them.
    void Keys(std::initializer_list<std::pair<int32_t, int32_t>> keys)
    {
        for (auto [key, modifiers] : keys)
            Queue(key, 0, modifiers);
        Call_VornaEngine_UI_InputField_OnUpdateSelected_VornaEngine_EventSystems_BaseEventData(
            field, New_VornaEngine_EventSystems_BaseEventData_VornaEngine_EventSystems_EventSystem(system));
    }
    void Type(const char* characters)
    {
        for (const char* c = characters; *c != 0; ++c)
            Queue(0, static_cast<char16_t>(*c), 0);
        Call_VornaEngine_UI_InputField_OnUpdateSelected_VornaEngine_EventSystems_BaseEventData(
            field, New_VornaEngine_EventSystems_BaseEventData_VornaEngine_EventSystems_EventSystem(system));
    }
    static void Queue(int32_t key, char16_t character, int32_t modifiers)
    {
        auto* e = New_VornaEngine_Event();
        Call_VornaEngine_Event_set_type_VornaEngine_EventType(e, 4);
        Call_VornaEngine_Event_set_keyCode_VornaEngine_KeyCode(e, key);
        Call_VornaEngine_Event_set_character_Char(e, character);
        Call_VornaEngine_Event_set_modifiers_VornaEngine_EventModifiers(e, modifiers);
        GetInputEventQueue().Add(*static_cast<GUIEvent*>(reinterpret_cast<void*>(e->m_Ptr)));
    }
    static bool Live(void* object)
    {
        return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(static_cast<VornaEngine_Object_t*>(object));
    }
    CanvasRenderer& CaretRenderer()
    {
        EXPECT_TRUE(Live(field->m_CaretRenderer));
        return *static_cast<CanvasRenderer*>(PPtrBase::Dereference(
            Call_VornaEngine_Object_GetInstanceID(reinterpret_cast<VornaEngine_Object_t*>(field->m_CaretRenderer))));
    }
    // The caret renderer's quads as "x0..x1 y0..y1" each, in the order given.
    std::string Quads()
    {
        CanvasRenderer& r = CaretRenderer();
        std::string out;
        const UIVertex* v = r.GetVertices();
        // To a thousandth: the label's pixel snap leaves float noise.
        auto num = [](float f) {
            char b[32];
            return std::string(b, std::to_chars(b, b + sizeof b, std::round(f * 1000) / 1000 + 0.0f).ptr);
        };
        for (int q = 0; q + 3 < r.GetVertexCount(); q += 4)
        {
            float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
            for (int i = q; i < q + 4; ++i)
                x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x), y0 = std::min(y0, v[i].position.y),
                y1 = std::max(y1, v[i].position.y);
            out += (out.empty() ? "" : ", ") + num(x0) + ".." + num(x1) + " " + num(y0) + ".." + num(y1);
        }
        return out;
    }

    Font* font = nullptr;
    RectTransform* fieldRect = nullptr;
    RectTransform* labelRect = nullptr;
    TextRef* label = nullptr;
    TextRef* hint = nullptr;
    FieldRef* field = nullptr;
};

// Each content type's preset of line type, input type, keyboard type and validation; a driven setting
// changed by hand makes the type custom and keeps the rest; the line type keeps Standard but not E-mail.
TEST_F(InputFieldTest, ContentTypesDriveTheirFourSettings)
{
    struct Case
    {
        int type, line, input, keyboard, validation;
    };
    // Line type 2 (multi-line newline) set first: the types that keep it show 2.
    const Case cases[] = {{0, 2, 0, 0, 0}, {1, 2, 1, 0, 0}, {2, 0, 0, 4, 1}, {3, 0, 0, 2, 2}, {4, 0, 0, 1, 3},
                          {5, 0, 0, 0, 4}, {6, 0, 0, 7, 5}, {7, 0, 2, 0, 0}, {8, 0, 2, 4, 1}};
    for (const Case& c : cases)
    {
        Call_VornaEngine_UI_InputField_set_contentType_VornaEngine_UI_InputField_ContentType(field, 9);
        field->m_LineType = 2;
        Call_VornaEngine_UI_InputField_set_contentType_VornaEngine_UI_InputField_ContentType(field, c.type);
        EXPECT_EQ(field->m_LineType, c.line) << c.type;
        EXPECT_EQ(field->m_InputType, c.input) << c.type;
        EXPECT_EQ(field->m_KeyboardType, c.keyboard) << c.type;
        EXPECT_EQ(field->m_CharacterValidation, c.validation) << c.type;
    }
    // Pin, then the keyboard by hand: custom, the other settings kept.
    Call_VornaEngine_UI_InputField_set_keyboardType_VornaEngine_TouchScreenKeyboardType(field, 1);
    EXPECT_EQ(field->m_ContentType, 9);
    EXPECT_EQ(field->m_InputType, 2);
    EXPECT_EQ(field->m_CharacterValidation, 1);
    EXPECT_EQ(field->m_KeyboardType, 1);
    Call_VornaEngine_UI_InputField_set_contentType_VornaEngine_UI_InputField_ContentType(field, 0);
    Call_VornaEngine_UI_InputField_set_lineType_VornaEngine_UI_InputField_LineType(field, 1);
    EXPECT_EQ(field->m_ContentType, 0);
    Call_VornaEngine_UI_InputField_set_contentType_VornaEngine_UI_InputField_ContentType(field, 6);
    Call_VornaEngine_UI_InputField_set_lineType_VornaEngine_UI_InputField_LineType(field, 1);
    EXPECT_EQ(field->m_ContentType, 9);
}

// The built-in validation by (validation, text, position, character) and the character it answers.
TEST_F(InputFieldTest, EachValidationAcceptsRefusesOrRecasesACharacter)
{
    struct Case
    {
        int validation;
        const char* text;
        int position;
        char16_t c, answer;
    };
    const Case cases[] = {
        {1, "", 0, u'-', u'-'},    {1, "5", 1, u'-', 0},     {1, "-5", 0, u'3', 0},    {1, "12", 2, u'7', u'7'},
        {1, "12", 1, u'.', 0},     {2, "1.5", 3, u'.', 0},   {2, "15", 2, u'.', u'.'}, {2, "1", 1, u'a', 0},
        {3, "a", 1, u'Z', u'Z'},   {3, "a", 1, u'_', 0},     {3, "a", 1, u' ', 0},     {3, "a", 1, u'\u00e9', 0},
        {4, "", 0, u'j', u'J'},    {4, "John", 4, u'S', u's'}, {4, "John ", 5, u's', u'S'}, {4, "John", 4, u' ', u' '},
        {4, "John ", 5, u' ', 0},  {4, "O'Br", 4, u'\'', 0}, {4, "Ob", 2, u'\'', u'\''}, {4, "Jo", 2, u'3', 0},
        {4, "O'", 2, u'B', u'B'},  {5, "a@b", 3, u'@', 0},   {5, "ab", 2, u'@', u'@'}, {5, "a.", 2, u'.', 0},
        {5, "ab", 2, u'.', u'.'},  {5, "ab", 2, u'+', u'+'}, {5, "ab", 2, u' ', 0},    {5, "", 0, u'.', u'.'},
        {9, "ab", 2, u'a', 0},     {0, "ab", 2, u'\u00e9', u'\u00e9'},
    };
    for (const Case& c : cases)
    {
        field->m_CharacterValidation = c.validation;
        EXPECT_EQ(Call_VornaEngine_UI_InputField_ValidateCharacter_String_Int32_Char(field, S(c.text), c.position, c.c), c.answer)
            << c.validation << " '" << c.text << "' @" << c.position << " " << static_cast<int>(c.c);
    }
}

// Typing through the key events: a name capitalises each word, refuses a second space and a second
// apostrophe; an integer field takes its minus only first; the callback replaces the validation.
TEST_F(InputFieldTest, TypedCharactersPassTheContentTypesValidation)
{
    Call_VornaEngine_UI_InputField_set_contentType_VornaEngine_UI_InputField_ContentType(field, 5);
    StartEditing();
    Type("john  smith o'ne'il");
    EXPECT_EQ(Text(), "John Smith O'neil");
    SetText("");
    Call_VornaEngine_UI_InputField_set_contentType_VornaEngine_UI_InputField_ContentType(field, 2);
    Type("4-2.-");
    EXPECT_EQ(Text(), "42");
    Caret(0);
    Type("-");
    EXPECT_EQ(Text(), "-42");
    Caret(0);
    Type("7-");
    EXPECT_EQ(Text(), "-42") << "nothing goes before the leading minus";
    TakeCalls();
    auto* validator = NewListener("check");
    field->m_OnValidateInput = New_VornaEngine_UI_InputField_CharacterValidator_Object_IntPtr(
        reinterpret_cast<zentu::vm::ManagedObject*>(validator), Method(zentu::gen::kToken_UIFixtures_ValueListener_DigitsAndX_String_Int32_Char));
    Caret(3);
    Type("xa");
    EXPECT_EQ(Text(), "-42y");
    EXPECT_EQ(TakeCalls(), (Calls{"check:-42@3", "v:-42y", "check:-42y@4"}));
}

// The limit: with "abc" selected a typed 'd' replaces it; at the limit without a selection it is dropped.
TEST_F(InputFieldTest, TheCharacterLimitDropsCharactersBeyondIt)
{
    Call_VornaEngine_UI_InputField_set_characterLimit_Int32(field, 3);
    StartEditing();
    Type("abcde");
    EXPECT_EQ(Text(), "abc");
    Select(0, 3);
    Type("d");
    EXPECT_EQ(Text(), "d");
    Type("ef");
    EXPECT_EQ(Text(), "def");
    Caret(1);
    Type("g");
    EXPECT_EQ(Text(), "def");
    EXPECT_EQ(Focus(), 1);
}

// Backspace and delete at the ends change nothing and raise nothing; in the middle they remove one
// character; with a selection they remove it.
TEST_F(InputFieldTest, BackspaceAndDeleteEditAroundTheCaret)
{
    StartEditing();
    Type("abcd");
    TakeCalls();
    Caret(0);
    Keys({{kBackspace, 0}});
    Caret(4);
    Keys({{kDelete, 0}});
    EXPECT_EQ(TakeCalls(), Calls{});
    Caret(2);
    Keys({{kBackspace, 0}});
    EXPECT_EQ(Text(), "acd");
    EXPECT_EQ(Focus(), 1);
    Keys({{kDelete, 0}});
    EXPECT_EQ(Text(), "ad");
    Select(0, 2);
    Keys({{kDelete, 0}});
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(TakeCalls(), (Calls{"v:acd", "v:ad", "v:"}));
}

// Selection keys: shift with the arrows extends, an arrow alone collapses a selection to its end, control
// (the command key here) with an arrow jumps by word, home and end, control-A selects all, up and down in
// a single-line field go to the ends.
TEST_F(InputFieldTest, ArrowsHomeEndAndSelectAllMoveTheCaretAndSelection)
{
    StartEditing();
    Type("one two,three");
    Keys({{kHome, 0}});
    EXPECT_EQ(Focus(), 0);
    Keys({{kRight, kShiftBit}, {kRight, kShiftBit}});
    EXPECT_EQ(std::pair(Anchor(), Focus()), std::pair(0, 2));
    EXPECT_EQ(Utf8(Call_VornaEngine_UI_InputField_SelectedText(field)), "on");
    Keys({{kRight, 0}});
    EXPECT_EQ(std::pair(Anchor(), Focus()), std::pair(2, 2)) << "collapsed to its right end, no further";
    Keys({{kRight, kControlBit}});
    EXPECT_EQ(Focus(), 4) << "after the space";
    Keys({{kRight, kControlBit}});
    EXPECT_EQ(Focus(), 8) << "after the comma";
    Keys({{kLeft, kControlBit}});
    EXPECT_EQ(Focus(), 4);
    Caret(1);
    Keys({{kLeft, kControlBit}});
    EXPECT_EQ(Focus(), 0);
    Keys({{kEnd, kShiftBit}});
    EXPECT_EQ(std::pair(Anchor(), Focus()), std::pair(0, 13));
    Keys({{kLeft, 0}});
    EXPECT_EQ(std::pair(Anchor(), Focus()), std::pair(0, 0));
    Keys({{kDown, 0}});
    EXPECT_EQ(Focus(), 13);
    Keys({{kUp, kShiftBit}});
    EXPECT_EQ(std::pair(Anchor(), Focus()), std::pair(13, 0));
    Keys({{kEnd, 0}});
    Keys({{97, kControlBit}});
    EXPECT_EQ(std::pair(Anchor(), Focus()), std::pair(13, 0));
}

// A multi-line field with the label 100 x 50 (four 12-unit lines fit, tops at 25, 13, 1 and -11) holding
// "ab\ncd\nef\ngh": up and down keep the column (x -40, the second character of each line) and leave the
// first line for 0; a selection from 1 to 7 gives one rectangle per line, each as high as a line; with
// the label 30 high (two lines) and the caret on the last line the last two lines show.
TEST_F(InputFieldTest, MultiLineCaretMovesSelectionsAndTheWindowGoByLines)
{
    Call_VornaEngine_RectTransform_set_sizeDelta_VornaEngine_Vector2(R(*labelRect), Vec2{100, 50});
    Call_VornaEngine_UI_InputField_set_lineType_VornaEngine_UI_InputField_LineType(field, 2);
    StartEditing();
    Type("ab\rcd\ref\rgh");
    EXPECT_EQ(Text(), "ab\ncd\nef\ngh");
    Keys({{kLeft, 0}});
    ASSERT_EQ(Focus(), 10);
    std::vector<int> ups;
    for (int i = 0; i < 4; ++i)
    {
        Keys({{kUp, 0}});
        ups.push_back(Focus());
    }
    EXPECT_EQ(ups, (std::vector<int>{7, 4, 1, 0}));
    Keys({{kRight, 0}, {kDown, 0}});
    EXPECT_EQ(Focus(), 4);
    Keys({{kLeft, 0}, {kLeft, 0}, {kLeft, 0}});
    ASSERT_EQ(Focus(), 1);
    for (int i = 0; i < 6; ++i)
        Keys({{kRight, kShiftBit}});
    ASSERT_EQ(std::pair(Anchor(), Focus()), std::pair(1, 7));
    WillRender();
    EXPECT_EQ(Quads(), "-40..-30 13..25, -50..-30 1..13, -50..-40 -11..1");
    Call_VornaEngine_RectTransform_set_sizeDelta_VornaEngine_Vector2(R(*labelRect), Vec2{100, 30});
    Keys({{kEnd, 0}});
    EXPECT_EQ(Label(), "ef\ngh");
    EXPECT_EQ(field->m_DrawStart, 6);
}

// Copy, cut and paste with the command key (control here) through the system copy buffer; the buffer
// starts empty, so a paste first adds nothing.
TEST_F(InputFieldTest, CopyCutAndPasteGoThroughTheCopyBuffer)
{
    LogCapture log;  // the GUI's text edit state finds no default GUI font in this fixture
    Call_VornaEngine_GUIUtility_set_systemCopyBuffer_String(S(""));
    StartEditing();
    Type("abc");
    Keys({{118, kControlBit}});
    EXPECT_EQ(Text(), "abc") << "an empty buffer pastes nothing";
    Keys({{97, kControlBit}, {99, kControlBit}, {kEnd, 0}, {118, kControlBit}});
    EXPECT_EQ(Text(), "abcabc");
    Keys({{kLeft, kShiftBit}, {kLeft, kShiftBit}, {120, kControlBit}});
    EXPECT_EQ(Text(), "abca");
    Keys({{kHome, 0}, {118, kControlBit}});
    EXPECT_EQ(Text(), "bcabca");
    EXPECT_EQ(Focus(), 2);
}

// Escape restores the text from the start of editing and raises the end with it; return ends editing in
// a single-line field and inserts a line feed in a multi-line-newline one.
TEST_F(InputFieldTest, EscapeCancelsAndReturnEndsOrInsertsALineFeed)
{
    SetText("Ada");
    StartEditing();
    EXPECT_EQ(std::pair(Anchor(), Focus()), std::pair(3, 0)) << "editing in place starts with all selected";
    TakeCalls();
    Type("Bo");
    Keys({{kEscape, 0}});
    EXPECT_FALSE(Call_VornaEngine_UI_InputField_get_isFocused(field));
    EXPECT_TRUE(Call_VornaEngine_UI_InputField_get_wasCanceled(field));
    EXPECT_EQ(Text(), "Ada");
    EXPECT_EQ(TakeCalls(), (Calls{"v:B", "v:Bo", "v:Ada", "end:Ada"}));

    StartEditing();
    Keys({{kEnd, 0}});
    Type("m");
    Keys({{kReturn, 0}});
    EXPECT_FALSE(Call_VornaEngine_UI_InputField_get_isFocused(field));
    EXPECT_FALSE(Call_VornaEngine_UI_InputField_get_wasCanceled(field));
    EXPECT_EQ(TakeCalls(), (Calls{"v:Adam", "end:Adam"}));

    Call_VornaEngine_UI_InputField_set_lineType_VornaEngine_UI_InputField_LineType(field, 2);
    StartEditing();
    Keys({{kEnd, 0}});
    Queue(kReturn, u'\r', 0);
    Keys({});
    EXPECT_TRUE(Call_VornaEngine_UI_InputField_get_isFocused(field));
    EXPECT_EQ(Text(), "Adam\n");
}

// Setting the text: the same value raises nothing; a shorter one moves the positions to its end.
TEST_F(InputFieldTest, SettingTheTextRaisesOnceAndClampsThePositions)
{
    SetText("abcdef");
    Caret(5);
    TakeCalls();
    SetText("abcdef");
    EXPECT_EQ(TakeCalls(), Calls{});
    SetText("ab");
    EXPECT_EQ(TakeCalls(), Calls{"v:ab"});
    EXPECT_EQ(std::pair(Anchor(), Focus()), std::pair(2, 2));
    Caret(-4);
    EXPECT_EQ(Focus(), 0);
    Caret(9);
    EXPECT_EQ(Focus(), 2);
}

// A press while editing puts the caret at the nearer edge of the character under it: "abcdef" starts at
// x -50, so x -37 (3 into 'b', -40 .. -30) is nearer b's left edge (index 1), x -33 nearer its right
// (2) and x -26 the left of 'c' (2); past the text's end the end. A press before editing starts only refreshes.
TEST_F(InputFieldTest, APressPlacesTheCaretAtTheNearestCharacterEdge)
{
    SetText("abcdef");
    auto press = [&](float x) {
        Call_VornaEngine_UI_InputField_OnPointerDown_VornaEngine_EventSystems_PointerEventData(field, PointerAt(x, 5));
    };
    WillRender();  // the label's own layout, which the press reads
    press(-33);
    EXPECT_EQ(std::pair(Anchor(), Focus()), std::pair(0, 0)) << "not editing yet";
    Frame();
    ASSERT_TRUE(Call_VornaEngine_UI_InputField_get_isFocused(field)) << "the press selected the field";
    WillRender();
    press(-37);
    EXPECT_EQ(std::pair(Anchor(), Focus()), std::pair(1, 1));
    press(-33);
    EXPECT_EQ(Focus(), 2);
    press(-26);
    EXPECT_EQ(Focus(), 2);
    press(-50);
    EXPECT_EQ(Focus(), 0);
    press(45);
    EXPECT_EQ(Focus(), 6);
    // A drag from there back to x -14 selects from 6 to 4.
    auto* drag = PointerAt(-14, 5);
    Call_VornaEngine_UI_InputField_OnBeginDrag_VornaEngine_EventSystems_PointerEventData(field, drag);
    Call_VornaEngine_UI_InputField_OnDrag_VornaEngine_EventSystems_PointerEventData(field, drag);
    EXPECT_EQ(std::pair(Anchor(), Focus()), std::pair(6, 4));
}

// The caret quad: 1 unit wide at the caret's x, the font size high from the line's top, in the text's
// colour; a selection gives its rectangle in the selection colour.
TEST_F(InputFieldTest, TheCaretAndTheSelectionAreDrawnOverTheLabel)
{
    Call_VornaEngine_UI_Graphic_set_color_VornaEngine_Color(reinterpret_cast<VornaEngine_UI_Graphic_t*>(label), VornaEngine_Color_t{1, 0, 0, 1});
    SetText("abcdef");
    StartEditing();
    Keys({{kHome, 0}, {kRight, 0}, {kRight, 0}, {kRight, 0}});
    WillRender();
    EXPECT_EQ(Quads(), "-20..-19 0..10");
    EXPECT_EQ(CaretRenderer().GetVertices()[0].color.r, 255) << "the text's colour, red";
    EXPECT_EQ(CaretRenderer().GetVertices()[0].color.g, 0);
    Keys({{kLeft, 0}, {kLeft, 0}, {kRight, kShiftBit}, {kRight, kShiftBit}, {kRight, kShiftBit}});
    WillRender();
    EXPECT_EQ(Quads(), "-40..-10 -2..10") << "as high as the field's first line, 12";
    EXPECT_EQ(CaretRenderer().GetVertices()[0].color.r, 168) << "the selection colour";
    EXPECT_EQ(CaretRenderer().GetVertices()[0].color.a, 192);
    // The caret object is the label's parent's first child, so it draws behind the text.
    EXPECT_EQ(fieldRect->GetChild(0)->GetGameObjectPtr()->GetName(), std::string("Name Field Input Caret"));
    // Layouts leave it alone.
    auto* exclusion = reinterpret_cast<VornaEngine_UI_LayoutElement_t*>(Call_VornaEngine_Component_GetComponent_System_Type(
        reinterpret_cast<VornaEngine_Component_t*>(field->m_CaretRectTransform), reinterpret_cast<System_Type_t*>(zentu::vm::ZentuReflectionGetTypeObject(
            zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_UI_LayoutElement)->byvalType))));
    ASSERT_NE(exclusion, nullptr);
    EXPECT_TRUE(Call_VornaEngine_UI_LayoutElement_get_excludeFromLayout(exclusion));
    Keys({{kReturn, 0}});
    WillRender();
    EXPECT_EQ(CaretRenderer().GetVertexCount(), 0) << "ended: no caret";
}

// At another pixels-per-unit factor the caret stays on the line: the bitmap font of size 10 asked at 20
// draws at 0.5 pixels per unit, characters 20 units wide from x -50; the line's top is the rectangle's top
// (10) and the caret is the font size, 20, high.
TEST_F(InputFieldTest, TheCaretFollowsTheLineAtAnyPixelsPerUnit)
{
    LogCapture log;  // the generator notes that a bitmap font keeps its own size
    Call_VornaEngine_UI_Text_set_fontSize_Int32(label, 20);
    Call_VornaEngine_UI_Text_set_verticalOverflow_Int32(label, 1);  // the 12-pixel line passes the 10-pixel box
    SetText("abc");
    StartEditing();
    Keys({{kHome, 0}, {kRight, 0}});
    WillRender();
    EXPECT_EQ(Quads(), "-30..-29 -10..10");
}

// The blink at the default 1.7 a second (a period of 0.5882 s, on for its first 0.2941 s) on frames
// 0.02 s apart: the end key restarts the cycle at the time of the loop's first frame, so the loop's frames
// are 0.00, 0.02, ... after it: on at 0.00 .. 0.28 (15 frames), off at 0.30 .. 0.58 (15), on again at 0.60
// and off from 0.90; typing restarts the cycle; a rate of 0 keeps the caret on.
TEST_F(InputFieldTest, TheCaretBlinksOnUnscaledTime)
{
    SetText("ab");
    StartEditing();  // the frame that started editing ran its blink's first step
    Keys({{kEnd, 0}});  // a selection does not blink: the caret alone at the end
    std::string phases;
    for (int frame = 1; frame <= 31; ++frame)
    {
        Frame();
        phases += field->m_CaretVisible ? '+' : '-';
    }
    EXPECT_EQ(phases, "+++++++++++++++---------------+");
    WillRender();
    EXPECT_EQ(CaretRenderer().GetVertexCount(), 4);
    Frames(14);
    EXPECT_TRUE(field->m_CaretVisible) << "0.88 s";
    Frame();
    EXPECT_FALSE(field->m_CaretVisible);
    EXPECT_EQ(CaretRenderer().GetVertexCount(), 0) << "the blink rebuilt the mesh at once";
    Type("c");
    EXPECT_TRUE(field->m_CaretVisible) << "typing restarts the cycle";
    Frames(5);
    EXPECT_TRUE(field->m_CaretVisible);
    Call_VornaEngine_UI_InputField_set_caretBlinkRate_Single(field, 0);
    Frames(20);
    EXPECT_TRUE(field->m_CaretVisible);
}

// Fifteen characters in a field ten wide: with the caret at the end the label shows the last ten, the
// range ending at the caret; at the start the first ten.
TEST_F(InputFieldTest, TheLabelShowsTheWindowAroundTheCaret)
{
    StartEditing();
    Type("abcdefghijklmno");
    EXPECT_EQ(Label(), "fghijklmno");
    EXPECT_EQ(std::pair(field->m_DrawStart, field->m_DrawEnd), std::pair(5, 15));
    Keys({{kHome, 0}});
    EXPECT_EQ(Label(), "abcdefghij");
    WillRender();
    EXPECT_EQ(Quads(), "-50..-49 0..10");
    Caret(12);
    Keys({{kRight, 0}});
    EXPECT_EQ(Label(), "defghijklm") << "the caret at 13 ends the window";
    // A press on the shown part counts from the window's start: x -47 is nearest the left of 'd', 3.
    WillRender();
    Call_VornaEngine_UI_InputField_OnPointerDown_VornaEngine_EventSystems_PointerEventData(field, PointerAt(-47, 5));
    EXPECT_EQ(Focus(), 3);
}

// Password input masks every character; the placeholder shows only while the text is empty.
TEST_F(InputFieldTest, PasswordsAreMaskedAndThePlaceholderShowsWhenEmpty)
{
    EXPECT_TRUE(Call_VornaEngine_Behaviour_get_enabled(hint));
    Call_VornaEngine_UI_InputField_set_contentType_VornaEngine_UI_InputField_ContentType(field, 7);
    SetText("abc");
    EXPECT_EQ(Label(), "***");
    EXPECT_FALSE(Call_VornaEngine_Behaviour_get_enabled(hint));
    Call_VornaEngine_UI_InputField_set_asteriskChar_Char(field, u'#');
    SetText("abcd");
    EXPECT_EQ(Label(), "####");
    SetText("");
    EXPECT_EQ(Label(), "");
    EXPECT_TRUE(Call_VornaEngine_Behaviour_get_enabled(hint));
}

// On the phone: selecting opens the keyboard in the next frame with the content type's keyboard; the
// keyboard's text is copied back through the validation and the limit, and the keyboard shows what was
// kept; typed key events do nothing; done ends editing once.
TEST_F(InputFieldTest, OnThePhoneTheKeyboardsTextIsValidatedAndCut)
{
    SetScriptPlatformCodeForTests(kPhonePlatform);
    Call_VornaEngine_UI_InputField_set_contentType_VornaEngine_UI_InputField_ContentType(field, 2);
    Call_VornaEngine_UI_InputField_set_characterLimit_Int32(field, 4);
    StartEditing();
    KeyboardDelegate& shell = *KeyboardDelegate::Instance();
    ASSERT_TRUE(shell.Active());
    EXPECT_EQ(shell.ShownParam().keyboardType, 4) << "the number pad";
    Calls heard;
    auto frame = [&] {
        for (const std::string& call : Frame())
            heard.push_back(call);
    };
    shell.SetText("-1a2.3");
    frame();
    EXPECT_EQ(Text(), "-123");
    EXPECT_EQ(shell.Text(), "-123") << "the refused characters leave the keyboard";
    shell.SetText("-12345");
    frame();
    EXPECT_EQ(Text(), "-123");
    EXPECT_EQ(shell.Text(), "-123") << "cut to the limit";
    Type("9");
    EXPECT_EQ(Text(), "-123");
    shell.Hide();
    frame();
    EXPECT_FALSE(Call_VornaEngine_UI_InputField_get_isFocused(field));
    EXPECT_EQ(heard, (Calls{"v:-123", "v:-123", "end:-123"}));
    EXPECT_EQ(Statics_VornaEngine_UI_InputField()->s_Keyboard, nullptr);
    // A cancelled keyboard restores the text from the start.
    StartEditing();
    shell.SetText("77");
    Frame();
    shell.TextInputCancel();
    Frame();
    EXPECT_EQ(Text(), "-123");
    EXPECT_TRUE(Call_VornaEngine_UI_InputField_get_wasCanceled(field));
    // A multi-line-submit field: a line feed from the keyboard ends editing without being added.
    Call_VornaEngine_UI_InputField_set_contentType_VornaEngine_UI_InputField_ContentType(field, 0);
    Call_VornaEngine_UI_InputField_set_lineType_VornaEngine_UI_InputField_LineType(field, 1);
    StartEditing();
    shell.SetText("ab\ncd");
    Frame();
    EXPECT_FALSE(Call_VornaEngine_UI_InputField_get_isFocused(field));
    EXPECT_EQ(Text(), "ab");
}

// Without its own text hidden the phone's keyboard shows the text and caret itself: no caret object.
TEST_F(InputFieldTest, OnThePhoneTheCaretIsDrawnOnlyWhenTheKeyboardHidesItsText)
{
    SetScriptPlatformCodeForTests(kPhonePlatform);
    SetText("ab");
    StartEditing();
    WillRender();
    EXPECT_FALSE(Live(field->m_CaretRenderer));
    Call_VornaEngine_UI_InputField_EndEditing(field);
    Call_VornaEngine_UI_InputField_set_hideMobileInput_Boolean(field, true);
    StartEditing();
    EXPECT_TRUE(KeyboardDelegate::Instance()->InputFieldHidden());
    WillRender();
    EXPECT_EQ(Quads(), "-50..-49 0..10") << "the keyboard's text is the field's: the caret stays at 0";
    KeyboardDelegate::Instance()->SetText("abc");
    Frame();
    WillRender();
    EXPECT_EQ(Quads(), "-20..-19 0..10") << "after the keyboard's third character";
}

// Random key streams in every content type, with and without a limit, on a seeded generator: after
// every key the positions lie within the text, the text keeps the limit and the validation's form, and
// the visible range lies within the shown text.
TEST_F(InputFieldTest, RandomKeyStreamsKeepTheFieldsInvariants)
{
    std::mt19937 random(35210);
    const int32_t keys[] = {kBackspace, kDelete, kUp, kDown, kRight, kLeft, kHome, kEnd, 97, kReturn, 0, 0, 0, 0, 0, 0};
    const char16_t typed[] = {u'a', u'Z', u'0', u'7', u'-', u'.', u'@', u'\'', u' ', u',', u'\t', u'\r', u'\u00e9', 3};
    for (int round = 0; round < 40; ++round)
    {
        const int type = static_cast<int>(random() % 9);
        const int limit = static_cast<int>(random() % 3) * 4;
        Call_VornaEngine_UI_InputField_set_contentType_VornaEngine_UI_InputField_ContentType(field, type);
        Call_VornaEngine_UI_InputField_set_characterLimit_Int32(field, limit);
        Call_VornaEngine_UI_InputField_set_lineType_VornaEngine_UI_InputField_LineType(field, static_cast<int>(random() % 3));
        SetText("");
        StartEditing();
        for (int step = 0; step < 60; ++step)
        {
            const int32_t key = keys[random() % std::size(keys)];
            const char16_t c = key == 0 ? typed[random() % std::size(typed)] : 0;
            Queue(key, c, static_cast<int32_t>(random() % 4));
            Call_VornaEngine_UI_InputField_OnUpdateSelected_VornaEngine_EventSystems_BaseEventData(
                field, New_VornaEngine_EventSystems_BaseEventData_VornaEngine_EventSystems_EventSystem(system));
            if (!Call_VornaEngine_UI_InputField_get_isFocused(field))
                StartEditing();
            const std::u16string text(field->m_Text->chars, static_cast<size_t>(field->m_Text->length));
            const int length = static_cast<int>(text.size());
            ASSERT_TRUE(0 <= Anchor() && Anchor() <= length && 0 <= Focus() && Focus() <= length) << round << ":" << step;
            if (limit > 0)
                ASSERT_LE(length, limit) << round << ":" << step;
            if (field->m_CharacterValidation == 1)
                for (int i = 0; i < length; ++i)
                    ASSERT_TRUE((text[i] >= u'0' && text[i] <= u'9') || (i == 0 && text[i] == u'-')) << round << ":" << step;
            if (field->m_CharacterValidation == 3)
                for (char16_t u : text)
                    ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(u)) && u < 128) << round << ":" << step;
            const int shown = static_cast<int>(Label().size());
            ASSERT_LE(shown, length) << round << ":" << step;
            ASSERT_TRUE(0 <= field->m_DrawStart && field->m_DrawStart <= length) << round << ":" << step;
            ASSERT_LE(shown, 10) << "never more than the field holds";
        }
        Call_VornaEngine_UI_InputField_EndEditing(field);
        WillRender();
    }
    // The phone: random keyboard texts (letters, digits, punctuation, line feeds, control characters and
    // characters outside the basic plane) copied back frame by frame keep the same invariants, and the
    // keyboard is left showing exactly the kept text.
    SetScriptPlatformCodeForTests(kPhonePlatform);
    const char* pieces[] = {"a", "Z", "7", "-", ".", "@", "'", " ", "\n", "\r", "\x03", "\t", "\xc3\xa9", "\xf0\x9f\x99\x82", "%"};
    KeyboardDelegate& shell = *KeyboardDelegate::Instance();
    for (int round = 0; round < 30; ++round)
    {
        Call_VornaEngine_UI_InputField_set_contentType_VornaEngine_UI_InputField_ContentType(field, static_cast<int>(random() % 9));
        const int limit = static_cast<int>(random() % 3) * 4;
        Call_VornaEngine_UI_InputField_set_characterLimit_Int32(field, limit);
        SetText("");
        StartEditing();
        std::string typed;
        for (int step = 0; step < 12 && Call_VornaEngine_UI_InputField_get_isFocused(field); ++step)
        {
            typed = shell.Text() + pieces[random() % std::size(pieces)];
            shell.SetText(typed);
            Frame();
            const int length = field->m_Text->length;
            ASSERT_TRUE(0 <= Anchor() && Anchor() <= length && 0 <= Focus() && Focus() <= length) << round << ":" << step;
            if (limit > 0)
                ASSERT_LE(length, limit) << round << ":" << step;
            if (Call_VornaEngine_UI_InputField_get_isFocused(field))
                ASSERT_EQ(shell.Text(), Utf8(field->m_Text)) << round << ":" << step;  // the stored text, not the keyboard's
        }
        Call_VornaEngine_UI_InputField_EndEditing(field);
    }
}

} // namespace ui_input_field_tests
