// The on-screen keyboard through the script API's table: text typed on the host's keyboard (headless
// script entries) reaches what scripts read, with done, cancel and the rotation hooks.
#include "Runtime/Mono/Bridge/ShellScriptServices.h"
#include "Classes/UI/Keyboard.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Host/View.h"
#include "Platform/Host/TextInput.h"
#include "ShellTestSupport.h"

namespace
{
class Keyboard : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        HostScreen::Main() = HostScreen{HostRectMake(0, 0, 480, 320), 2.0f};
        static const ShellDeviceCalls kNoDevice{};
        InstallShellScriptServices(kNoDevice);
        StartApplication();
        Run("launch active ticks:2");
        ASSERT_NE(KeyboardDelegate::Instance(), nullptr);
    }
    void TearDown() override
    {
        for (KeyboardRequest* request : m_Requests)
            Services().destroyKeyboard(request);
        Services().setKeyboardInputHidden(false);
        ShellTest::TearDown();
    }
    static const ShellScriptServices& Services() { return GetShellScriptServices(); }
    KeyboardRequest* Open(const std::string& text, bool multiline = false, int type = 0)
    {
        KeyboardRequestSettings settings;
        settings.keyboardType = type;
        settings.multiline = multiline;
        settings.placeholder = "Name";
        m_Requests.push_back(Services().openKeyboard(settings, text));
        return m_Requests.back();
    }
    std::vector<KeyboardRequest*> m_Requests;
};
}

TEST_F(Keyboard, TypedTextReachesTheScriptsAndReturnEndsASingleLineInput)
{
    Open("Ann");
    EXPECT_TRUE(Services().keyboardActive());
    EXPECT_EQ(HostFirstResponder(), nullptr) << "the input takes the focus at the next run-loop turn";
    Run("type:a ticks:1");
    EXPECT_EQ(Services().keyboardText(), "Ann") << "nothing typed before the input edits";
    EXPECT_EQ(HostFirstResponder(), KeyboardDelegate::Instance());
    Run("type:e%20B keyboard:backspace type:%C3%A9 keyboard:backspace type:o");
    EXPECT_EQ(Services().keyboardText(), "Anne o") << "backspace removes the whole two-byte character";
    EXPECT_FALSE(Services().keyboardDone());
    Run("keyboard:return");
    EXPECT_TRUE(Services().keyboardDone());
    EXPECT_FALSE(Services().keyboardActive());
    EXPECT_FALSE(Services().keyboardCanceled());
    EXPECT_EQ(Services().keyboardText(), "Anne o");
    EXPECT_EQ(HostFirstResponder(), nullptr);
    Run("type:zzz");
    EXPECT_EQ(Services().keyboardText(), "Anne o") << "a closed keyboard takes no text";
}

TEST_F(Keyboard, CancelGivesBackTheOpeningTextAndAMultiLineInputTakesNewLines)
{
    Open("start");
    Run("ticks:1 type:XYZ keyboard:cancel");
    EXPECT_TRUE(Services().keyboardCanceled());
    EXPECT_TRUE(Services().keyboardDone());
    EXPECT_EQ(Services().keyboardText(), "start");

    Open("", true);
    EXPECT_FALSE(Services().keyboardCanceled()) << "a new request clears canceled and done";
    EXPECT_FALSE(Services().keyboardDone());
    Run("ticks:1 type:one keyboard:return type:two");
    EXPECT_EQ(Services().keyboardText(), "one\ntwo");
    EXPECT_TRUE(Services().keyboardActive());
    Run("keyboard:done");
    EXPECT_TRUE(Services().keyboardDone());
    EXPECT_EQ(Services().keyboardText(), "one\ntwo");
}

TEST_F(Keyboard, ReopeningStartsEmptyAndARotationPutsTheInputBack)
{
    KeyboardRequest* request = Open("first");
    Run("ticks:1 keyboard:done");
    Services().setKeyboardActive(request, true);
    Run("ticks:1");
    EXPECT_EQ(Services().keyboardText(), "");
    EXPECT_EQ(KeyboardDelegate::Instance()->ShownPlaceholder(), "Name");
    Run("rotate:1");
    EXPECT_EQ(HostFirstResponder(), KeyboardDelegate::Instance()) << "back after the rotation";
    EXPECT_TRUE(Services().keyboardActive());
    Run("type:ok");
    EXPECT_EQ(Services().keyboardText(), "ok");
    KeyboardDelegate::StartReorientation();
    EXPECT_EQ(HostFirstResponder(), nullptr) << "taken down while the interface turns";
    EXPECT_FALSE(Services().keyboardActive()) << "the host's keyboard went with the focus (its will-hide notice)";
    EXPECT_FALSE(HostOnScreenKeyboardShown());
    KeyboardDelegate::FinishReorientation();
    EXPECT_EQ(HostFirstResponder(), KeyboardDelegate::Instance());
    EXPECT_TRUE(Services().keyboardActive()) << "put back: the host's did-show notice";
    EXPECT_TRUE(HostOnScreenKeyboardShown());
    Services().setKeyboardActive(request, false);
    EXPECT_FALSE(Services().keyboardActive());
}

TEST_F(Keyboard, TextEntriesOfTheScriptAreChecked)
{
    std::vector<HostScriptEvent> events;
    std::string error;
    for (const char* bad : {"type:", "type:%2", "type:%zz", "type:%00", "keyboard:enter", "keyboard"})
        EXPECT_FALSE(HostParseScript(bad, events, &error)) << bad;
    ASSERT_TRUE(HostParseScript("type:a:b%2C", events, &error));
    EXPECT_EQ(events[0].text, "a:b,");
}

namespace
{
void ExpectRect(const HostRect& rect, float x, float y, float width, float height, const std::string& what)
{
    EXPECT_FLOAT_EQ(rect.origin.x, x) << what;
    EXPECT_FLOAT_EQ(rect.origin.y, y) << what;
    EXPECT_FLOAT_EQ(rect.size.width, width) << what;
    EXPECT_FLOAT_EQ(rect.size.height, height) << what;
}
float HighDensity() { return 326.0f; }
float LowDensity() { return 163.0f; }
} // namespace

// Hiding the input line is for the keyboards that can go without it: default, ASCII capable, numbers and
// punctuation, URL and e-mail. The number pad, phone pad and name phone pad keep theirs. A hidden line makes
// the text field's return key Done.
TEST_F(Keyboard, OnlyTheListedKeyboardTypesHideTheirInputLine)
{
    const bool hides[8] = {true, true, true, true, false, false, false, true};
    for (int type = 0; type < 8; ++type)
    {
        Services().setKeyboardInputHidden(false);
        Open("7", false, type);
        Run("ticks:1");
        Services().setKeyboardInputHidden(true);
        const KeyboardDelegate& keyboard = *KeyboardDelegate::Instance();
        EXPECT_EQ(keyboard.InputFieldHidden(), hides[type]) << "type " << type;
        EXPECT_EQ(keyboard.ReturnKeyType(), hides[type] ? 9 : 0) << "type " << type;
        EXPECT_EQ(keyboard.EditView().hidden, hides[type]) << "type " << type;
        EXPECT_TRUE(keyboard.EditView().Superview() != nullptr) << "type " << type;
        Run("keyboard:done");
    }
    // Asked before the keyboard opens: applied when it shows.
    Open("", false, 5);
    EXPECT_FALSE(KeyboardDelegate::Instance()->InputFieldHidden());
    Run("keyboard:done");
    Open("", false, 3);
    EXPECT_TRUE(KeyboardDelegate::Instance()->InputFieldHidden());
}

// The keyboard's notices place the input above it: the field's toolbar, 48 high, sits on the keyboard (under
// the status bar when that shows) and the field leaves room for Done and Cancel; the text view is 75 high on a
// screen above 300 dots per inch, else 100. The area is the keyboard's rectangle, with the input line while
// that shows; a frame at the game view's bottom edge or below is the keyboard going away.
TEST_F(Keyboard, TheKeyboardsFramePlacesTheInputAndGivesTheArea)
{
    HostApplication::Shared()->statusBarHidden = true;
    Open("a");
    const KeyboardDelegate& keyboard = *KeyboardDelegate::Instance();
    ExpectRect(keyboard.QueryArea(), 0, 0, 0, 0, "before the keyboard shows");
    EXPECT_TRUE(keyboard.EditView().hidden);
    // The input takes the focus: the host's keyboard (162 high across the 480 x 320 landscape screen) shows and
    // its notice puts the input line on it.
    Run("ticks:1");
    ExpectRect(HostOnScreenKeyboardFrame(), 0, 158, 480, 162, "the host's keyboard");
    ExpectRect(keyboard.FieldToolbar().frame, 0, 110, 480, 48, "field toolbar on the host's keyboard");
    EXPECT_FALSE(keyboard.EditView().hidden) << "the input line shows while the field has the focus";
    ExpectRect(keyboard.QueryArea(), 0, 110, 480, 210, "the host's keyboard with the input line");
    HostNotificationCenter::Default().Post(kKeyboardDidShowNotification, nullptr, HostRectMake(0, 160, 480, 160));
    ExpectRect(keyboard.FieldToolbar().frame, 0, 112, 480, 48, "field toolbar");
    EXPECT_FLOAT_EQ(keyboard.TextField().frame.size.width, 480 - 154);
    EXPECT_FLOAT_EQ(keyboard.TextField().frame.size.height, 30);
    EXPECT_FALSE(keyboard.EditView().hidden);
    ExpectRect(keyboard.QueryArea(), 0, 112, 480, 208, "keyboard with the input line");

    HostApplication::Shared()->statusBarHidden = false;
    HostNotificationCenter::Default().Post(kKeyboardDidChangeFrameNotification, nullptr,
                                           HostRectMake(0, 120, 480, 200));
    ExpectRect(keyboard.FieldToolbar().frame, 0, 52, 480, 48, "under a 20-point status bar");
    Services().setKeyboardInputHidden(true);
    ExpectRect(keyboard.QueryArea(), 0, 120, 480, 200, "the keyboard alone once the line hides");
    Services().setKeyboardInputHidden(false);

    HostNotificationCenter::Default().Post(kKeyboardDidChangeFrameNotification, nullptr,
                                           HostRectMake(0, 320, 480, 200));
    ExpectRect(keyboard.QueryArea(), 0, 0, 0, 0, "moved off the bottom edge");
    EXPECT_TRUE(keyboard.EditView().hidden);
    EXPECT_TRUE(Services().keyboardActive()) << "the input still edits";
    Run("keyboard:done");

    struct Case
    {
        float (*density)();
        float height;
    };
    for (const Case& c : {Case{&HighDensity, 75}, Case{&LowDensity, 100}})
    {
        KeyboardShellHooks hooks = KeyboardDelegate::ShellHooks();
        hooks.screenDensity = c.density;
        KeyboardDelegate::SetShellHooks(hooks);
        Open("", true);
        Run("ticks:1");
        HostNotificationCenter::Default().Post(kKeyboardDidShowNotification, nullptr, HostRectMake(0, 180, 480, 140));
        ExpectRect(keyboard.TextView().frame, 0, 180 - c.height, 480, c.height, "text view");
        ExpectRect(keyboard.QueryArea(), 0, 180 - c.height, 480, 140 + c.height, "keyboard with the text view");
        HostNotificationCenter::Default().Post(kKeyboardWillHideNotification);
        ExpectRect(keyboard.QueryArea(), 0, 0, 0, 0, "after the will-hide notice");
        Run("keyboard:done");
    }
}

// One delegate: made at launch or on first use; the C API's queries before it exists answer false and make
// none. Initialising after it exists, or making a second one, stops with the assertions' texts.
TEST_F(Keyboard, OneInstanceMadeAtLaunchOrOnFirstUse)
{
    KeyboardDelegate::Destroy();
    EXPECT_EQ(KeyboardDelegate::Existing(), nullptr);
    EXPECT_FALSE(Services().keyboardActive());
    EXPECT_FALSE(Services().keyboardDone());
    EXPECT_EQ(Services().keyboardText(), "");
    EXPECT_EQ(KeyboardDelegate::Existing(), nullptr) << "the queries make no delegate";
    KeyboardRequest* request = Open("x");
    EXPECT_NE(KeyboardDelegate::Existing(), nullptr) << "opening a keyboard makes one";
    EXPECT_TRUE(Services().keyboardActive());
    Services().setKeyboardActive(request, false);
    EXPECT_DEATH(KeyboardDelegate::Initialize(), "\\[KeyboardDelegate Initialize\\] called after creating keyboard");
    EXPECT_DEATH({ KeyboardDelegate second; }, "You can have only one instance of KeyboardDelegate");
}
