// A script opens the on-screen keyboard and polls it, over the shell's keyboard delegate: the settings
// and text it shows, the user's confirm and cancel, showing it again, the input hiding, a second keyboard
// replacing the first, the short Open forms' defaults and a destroyed request.
#include <algorithm>
#include <thread>
#include <vector>

#include "tests/Runtime/Mono/Bridge/PlatformScriptFixture.h"

namespace
{

using Keyboard = VornaEngine_TouchScreenKeyboard_t;

class KeyboardScriptTest : public PlatformScriptTest
{
protected:
    static KeyboardDelegate& Shell() { return *KeyboardDelegate::Instance(); }
    static Keyboard* Open(const char* text, int type, bool autocorrection, bool multiline, bool secure, bool alert,
                          const char* placeholder)
    {
        return Call_VornaEngine_TouchScreenKeyboard_Open_String_VornaEngine_TouchScreenKeyboardType_Boolean_Boolean_Boolean_Boolean_String(
            text != nullptr ? S(text) : nullptr, type, autocorrection, multiline, secure, alert,
            placeholder != nullptr ? S(placeholder) : nullptr);
    }
    // "text active done canceled" as the script reads them.
    static std::string State(Keyboard* keyboard)
    {
        return Text(Call_VornaEngine_TouchScreenKeyboard_get_text(keyboard)) + " " +
               (Call_VornaEngine_TouchScreenKeyboard_get_active(keyboard) ? "active" : "-") + " " +
               (Call_VornaEngine_TouchScreenKeyboard_get_done(keyboard) ? "done" : "-") + " " +
               (Call_VornaEngine_TouchScreenKeyboard_get_wasCanceled(keyboard) ? "canceled" : "-");
    }
    // The finalizer would free the request later, after the shell's table is gone: free it now.
    template <class... K>
    static void Free(K*... keyboards)
    {
        (Call_VornaEngine_TouchScreenKeyboard_Destroy(keyboards), ...);
    }
    static std::string Shown()
    {
        const KeyboardShowParam& param = Shell().ShownParam();
        return std::to_string(param.keyboardType) + (param.autocorrection ? " autocorrect" : "") +
               (Shell().ShowsTextView() ? " view" : " field") + (param.secure ? " secure" : "") +
               (param.alert ? " alert" : "") + " '" + Shell().ShownPlaceholder() + "'";
    }
};

TEST_F(KeyboardScriptTest, OpeningShowsTheKeyboardAndTheUserConfirms)
{
    Keyboard* keyboard = Open("Hero", 7, true, false, true, true, "Your name");
    ASSERT_NE(keyboard->handle, 0);
    EXPECT_EQ(Shown(), "7 autocorrect field secure alert 'Your name'");
    EXPECT_EQ(State(keyboard), "Hero active - -");
    EXPECT_TRUE(Call_VornaEngine_TouchScreenKeyboard_get_visible());

    Shell().SetText("Heroine");
    EXPECT_EQ(Text(Call_VornaEngine_TouchScreenKeyboard_get_text(keyboard)), "Heroine") << "the keyboard's current text";
    Call_VornaEngine_TouchScreenKeyboard_set_text_String(keyboard, S("Knight"));
    EXPECT_EQ(Shell().Text(), "Knight");

    Shell().Hide();
    EXPECT_EQ(State(keyboard), "Knight - done -");
    EXPECT_FALSE(Call_VornaEngine_TouchScreenKeyboard_get_visible());
    Free(keyboard);
}

TEST_F(KeyboardScriptTest, ACancelledKeyboardIsDoneAndCanceledAndCanBeShownAgain)
{
    Keyboard* keyboard = Open(nullptr, 4, false, true, false, false, "ignored");
    EXPECT_EQ(Shown(), "4 view ''") << "a multi-line keyboard shows no placeholder";
    EXPECT_EQ(State(keyboard), " active - -") << "a null text shows as empty";
    Shell().SetText("1234");
    Shell().TextInputCancel();
    EXPECT_EQ(State(keyboard), " - done canceled") << "cancelling gives back the text it was opened with";

    Call_VornaEngine_TouchScreenKeyboard_set_active_Boolean(keyboard, true);
    EXPECT_EQ(State(keyboard), " active - -") << "shown again with an empty text";
    EXPECT_EQ(Shown(), "4 view ''") << "and the stored settings";
    Call_VornaEngine_TouchScreenKeyboard_set_active_Boolean(keyboard, false);
    EXPECT_EQ(State(keyboard), " - done -");
    Free(keyboard);
}

TEST_F(KeyboardScriptTest, TheShortFormsOpenWithoutAlertAndPlaceholder)
{
    Keyboard* seven = Open("a", 2, true, false, false, false, "");
    const std::string full = Shown();
    Keyboard* four = Call_VornaEngine_TouchScreenKeyboard_Open_String_VornaEngine_TouchScreenKeyboardType_Boolean_Boolean(
        S("a"), 2, true, false);
    EXPECT_EQ(Shown(), full);
    Keyboard* five =
        Call_VornaEngine_TouchScreenKeyboard_Open_String_VornaEngine_TouchScreenKeyboardType_Boolean_Boolean_Boolean(
            S("a"), 2, true, false, true);
    EXPECT_EQ(Shown(), "2 autocorrect field secure ''");
    // One keyboard at a time: every request reads the one state.
    EXPECT_EQ(State(seven), State(five));
    EXPECT_EQ(State(four), "a active - -");
    EXPECT_EQ(Raised([] { Open("a", -1, false, false, false, false, ""); }).rfind("OverflowException", 0), 0u)
        << "a keyboard type that is no unsigned number";
    Free(seven, four, five);
}

TEST_F(KeyboardScriptTest, OpeningASecondKeyboardHidesTheFirstBeforeShowing)
{
    Keyboard* first = Open("one", 0, false, false, false, false, "");
    Shell().SetText("typed");
    Keyboard* second = Open("two", 1, false, false, false, false, "");
    EXPECT_EQ(State(second), "two active - -") << "done cleared again after the first was hidden";
    EXPECT_EQ(State(first), State(second));
    Free(first, second);
}

TEST_F(KeyboardScriptTest, HidingTheInputIsAppliedAtOnceOrAtTheNextShowing)
{
    Call_VornaEngine_TouchScreenKeyboard_set_hideInput_Boolean(true);
    Keyboard* keyboard = Open("", 0, false, false, false, false, "");
    EXPECT_TRUE(Shell().InputFieldHidden()) << "remembered before any keyboard";
    Call_VornaEngine_TouchScreenKeyboard_set_hideInput_Boolean(false);
    EXPECT_FALSE(Shell().InputFieldHidden()) << "applied at once to the active keyboard";
    Shell().Hide();
    Call_VornaEngine_TouchScreenKeyboard_set_hideInput_Boolean(true);
    EXPECT_FALSE(Shell().InputFieldHidden()) << "a hidden keyboard keeps its field until shown";
    Call_VornaEngine_TouchScreenKeyboard_set_active_Boolean(keyboard, true);
    EXPECT_TRUE(Shell().InputFieldHidden());
    Free(keyboard);
}

TEST_F(KeyboardScriptTest, WithoutARequestTheKeyboardReadsEmpty)
{
    Keyboard* keyboard = Open("kept", 0, false, false, false, false, "");
    Call_VornaEngine_TouchScreenKeyboard_Destroy(keyboard);
    EXPECT_EQ(keyboard->handle, 0);
    Call_VornaEngine_TouchScreenKeyboard_Destroy(keyboard);
    EXPECT_EQ(State(keyboard), " - - -") << "no request: empty text, every flag false";
    Call_VornaEngine_TouchScreenKeyboard_set_text_String(keyboard, S("lost"));
    Call_VornaEngine_TouchScreenKeyboard_set_active_Boolean(keyboard, false);
    EXPECT_EQ(Shell().Text(), "kept") << "the setters do nothing";
    EXPECT_TRUE(Shell().Active());
    EXPECT_TRUE(Call_VornaEngine_TouchScreenKeyboard_get_isSupported()) << "platform 8";
}

// The shell's table with its keyboard releases recorded: the requests freed, and how many were freed off
// the main thread. (Keyboards of earlier tests may be finalized meanwhile: the test looks for its own.)
struct RecordedRelease
{
    static std::vector<KeyboardRequest*>& Freed()
    {
        static std::vector<KeyboardRequest*> freed;
        return freed;
    }
    static int& OffMainThread()
    {
        static int count = 0;
        return count;
    }
    static void (*&Shell())(KeyboardRequest*)
    {
        static void (*release)(KeyboardRequest*) = nullptr;
        return release;
    }
    static void Release(KeyboardRequest* request)
    {
        Freed().push_back(request);
        if (!Thread::CurrentThreadIsMainThread())
            ++OffMainThread();
        Shell()(request);
    }
    static bool WasFreed(KeyboardRequest* request)
    {
        return std::find(Freed().begin(), Freed().end(), request) != Freed().end();
    }
};

// The collector's finalizer thread releases keyboards: it calls no shell service (the keyboard is the main
// thread's, and the table may be gone), and the main thread frees the request at its next keyboard call.
TEST_F(KeyboardScriptTest, AKeyboardReleasedOffTheMainThreadIsFreedByTheMainThread)
{
    const ShellScriptServices* installed = &GetShellScriptServices();
    ShellScriptServices recorded = *installed;
    RecordedRelease::Shell() = recorded.destroyKeyboard;
    RecordedRelease::Freed().clear();
    RecordedRelease::OffMainThread() = 0;
    recorded.destroyKeyboard = &RecordedRelease::Release;
    InstallShellScriptServicesTable(&recorded);

    Keyboard* released = Open("first", 0, false, false, false, false, "");
    auto* request = reinterpret_cast<KeyboardRequest*>(released->handle);
    ASSERT_NE(request, nullptr);
    // Opening first frees the requests of earlier tests' finalized keyboards, and the new request may take
    // the address of one of them: only the frees from here on count.
    RecordedRelease::Freed().clear();
    InstallShellScriptServicesTable(nullptr); // a shell call now stops the process
    std::thread finalizer([released] { Call_VornaEngine_TouchScreenKeyboard_Destroy(released); });
    finalizer.join();
    InstallShellScriptServicesTable(&recorded);
    EXPECT_EQ(released->handle, 0) << "the keyboard no longer holds its request";
    EXPECT_FALSE(RecordedRelease::WasFreed(request)) << "not freed off the main thread";

    Keyboard* next = Open("second", 0, false, false, false, false, "");
    EXPECT_TRUE(RecordedRelease::WasFreed(request)) << "freed by the next opening";
    EXPECT_EQ(State(next), "second active - -");
    auto* nextRequest = reinterpret_cast<KeyboardRequest*>(next->handle);
    Free(next);
    EXPECT_TRUE(RecordedRelease::WasFreed(nextRequest));
    EXPECT_EQ(RecordedRelease::OffMainThread(), 0);
    InstallShellScriptServicesTable(installed);
}

} // namespace
