// The on-screen keyboard through the script API's table: text typed on the host's keyboard (headless
// script entries) reaches what scripts read, with done, cancel and the rotation hooks.
#include "Classes/ShellScriptServices.h"
#include "Classes/UI/Keyboard.h"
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
    EXPECT_TRUE(Services().keyboardActive());
    KeyboardDelegate::FinishReorientation();
    EXPECT_EQ(HostFirstResponder(), KeyboardDelegate::Instance());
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
