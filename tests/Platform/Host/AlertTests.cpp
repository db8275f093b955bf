// The host's alerts: where the panel and the button fall on screens of several shapes, and which touches and
// keys the alert takes from the key window's root view and the text being edited.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Host/Alerts.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/TextInput.h"
#include "Platform/Host/View.h"

namespace
{

struct LayoutCase
{
    float width, height;
    // The panel worked out by hand: half the longer side wide (at most 0.9 of the width), half the shorter tall.
    float x, y, w, h;
};

TEST(HostAlerts, ThePanelIsCentredAndSizedByTheScreen)
{
    const LayoutCase cases[] = {
        {1136, 640, 284, 160, 568, 320}, // landscape phone
        {640, 1136, 36, 408, 568, 320},  // the same turned
        {320, 1136, 16, 488, 288, 160},  // narrow: 0.9 of the width
        {960, 540, 240, 135, 480, 270},  // the default window
        {1024, 768, 256, 192, 512, 384}, // 4:3
    };
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)));
        const HostAlertLayout layout = HostAlertLayoutForScreen(HostSize{c.width, c.height});
        EXPECT_FLOAT_EQ(layout.panel.origin.x, c.x);
        EXPECT_FLOAT_EQ(layout.panel.origin.y, c.y);
        EXPECT_FLOAT_EQ(layout.panel.size.width, c.w);
        EXPECT_FLOAT_EQ(layout.panel.size.height, c.h);
        // The button: the panel's lowest quarter, whole width; the title and the text above it, inside the panel.
        EXPECT_FLOAT_EQ(layout.button.origin.x, c.x);
        EXPECT_FLOAT_EQ(layout.button.size.width, c.w);
        EXPECT_FLOAT_EQ(layout.button.origin.y, c.y + c.h * 3 / 4);
        EXPECT_FLOAT_EQ(layout.button.origin.y + layout.button.size.height, c.y + c.h);
        for (const HostRect& text : {layout.title, layout.message})
        {
            EXPECT_GT(text.origin.x, c.x);
            EXPECT_LT(text.origin.x + text.size.width, c.x + c.w);
            EXPECT_GT(text.origin.y, c.y);
            EXPECT_LT(text.origin.y + text.size.height, layout.button.origin.y);
            EXPECT_GT(text.size.height, 0.0f);
        }
        EXPECT_LE(layout.title.origin.y + layout.title.size.height, layout.message.origin.y);
    }
}

class RecordingView final : public HostView
{
public:
    std::vector<std::string> seen;
    void TouchesBegan(const std::vector<HostTouch>& t) override { Note("began", t); }
    void TouchesMoved(const std::vector<HostTouch>& t) override { Note("moved", t); }
    void TouchesEnded(const std::vector<HostTouch>& t) override { Note("ended", t); }
    void TouchesCancelled(const std::vector<HostTouch>& t) override { Note("cancelled", t); }

private:
    void Note(const char* phase, const std::vector<HostTouch>& touches)
    {
        for (const HostTouch& touch : touches)
            seen.push_back(std::string(phase) + " " + std::to_string(touch.identifier));
    }
};

class HostAlertTouches : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Saved = HostScreen::Main();
        HostScreen::Main() = HostScreen{HostRectMake(0, 0, 1136, 640), 2.0f};
        m_Window.MakeKeyAndVisible();
        m_App.AddWindow(&m_Window);
        m_Controller.view = &m_Game;
        m_Window.SetRootViewController(&m_Controller);
    }
    void TearDown() override
    {
        HostRemoveAllAlerts();
        m_App.RemoveWindow(&m_Window);
        HostScreen::Main() = m_Saved;
    }
    void Send(HostTouchPhase phase, int id, float x, float y)
    {
        HostTouch touch;
        touch.identifier = id;
        touch.phase = phase;
        touch.location = HostPoint{x, y};
        m_App.SendTouches(phase, {touch});
    }
    void Tap(int id, float x, float y)
    {
        Send(kHostTouchBegan, id, x, y);
        Send(kHostTouchEnded, id, x, y);
    }

    HostScreen m_Saved;
    HostApplication m_App{nullptr};
    HostWindow m_Window{&HostScreen::Main()};
    HostViewController m_Controller;
    RecordingView m_Game;
};

// On 1136 x 640 the panel spans (284, 160) to (852, 480); its button is y 400 to 480.
TEST_F(HostAlertTouches, OnlyATapOnTheButtonDismissesAndTheGameGetsNothingMeanwhile)
{
    int calls = 0;
    const HostAlert* frontAtCall = reinterpret_cast<const HostAlert*>(1);
    HostAlert alert;
    alert.title = "T";
    alert.dismissed = [&] { ++calls, frontAtCall = HostFrontAlert(); };
    HostShowAlert(alert);
    EXPECT_EQ(HostFrontAlert()->buttonTitle, "OK") << "the system's button";

    Tap(1, 100, 100); // outside the panel
    Tap(2, 568, 300); // the panel's text
    Tap(3, 568, 399); // just above the button
    Send(kHostTouchBegan, 4, 568, 450);
    EXPECT_TRUE(HostAlertButtonHeld());
    Send(kHostTouchMoved, 4, 568, 500); // slides off the button
    EXPECT_FALSE(HostAlertButtonHeld());
    Send(kHostTouchEnded, 4, 568, 500);
    Send(kHostTouchBegan, 5, 568, 300); // begins on the text, ends on the button
    Send(kHostTouchEnded, 5, 568, 450);
    EXPECT_TRUE(m_Game.seen.empty()) << ::testing::PrintToString(m_Game.seen);
    ASSERT_NE(HostFrontAlert(), nullptr);
    EXPECT_EQ(calls, 0);

    Tap(6, 290, 478); // the button's corner
    EXPECT_EQ(HostFrontAlert(), nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(frontAtCall, nullptr) << "the call runs once the alert has gone";
    Tap(7, 568, 450);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_Game.seen, (std::vector<std::string>{"began 7", "ended 7"}));
}

TEST_F(HostAlertTouches, QueuedAlertsComeUpInOrderAndAFingerOfTheGameIsLetGo)
{
    std::vector<std::string> order;
    for (const char* title : {"a", "b", "c"})
    {
        HostAlert alert;
        alert.title = title;
        alert.dismissed = [&order, title] { order.push_back(title); };
        HostShowAlert(alert);
    }
    EXPECT_EQ(HostAlertCount(), 3u);
    Send(kHostTouchBegan, 1, 568, 450);
    // A press on the button that the system cancels does not act.
    Send(kHostTouchCancelled, 1, 568, 450);
    EXPECT_EQ(HostAlertCount(), 3u);
    for (const char* title : {"a", "b", "c"})
    {
        ASSERT_NE(HostFrontAlert(), nullptr);
        EXPECT_EQ(HostFrontAlert()->title, title);
        Tap(2, 568, 450);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(HostFrontAlert(), nullptr);
    EXPECT_TRUE(m_Game.seen.empty()) << ::testing::PrintToString(m_Game.seen);
    EXPECT_TRUE(m_Game.Subviews().empty()) << "the alert's view leaves with the last alert";
}

// A text field being edited: what reaches it, in order.
class RecordingField final : public HostTextInputClient
{
public:
    std::vector<std::string> seen;
    void InsertText(const std::string& text) override { seen.push_back("text " + text); }
    void DeleteBackward() override { seen.push_back("backspace"); }
    void ReturnKey() override { seen.push_back("return"); }
    void DoneButton() override { seen.push_back("done"); }
    void CancelButton() override { seen.push_back("cancel"); }
};

TEST_F(HostAlertTouches, WhileAnAlertIsUpTheKeysAreItsAndTheFieldUnderItGetsNone)
{
    RecordingField field;
    HostBecomeFirstResponder(&field);
    HostKeyboardInsertText("a");
    std::vector<std::string> titles;
    for (const char* title : {"first", "second", "third"})
    {
        HostAlert alert;
        alert.title = title;
        alert.dismissed = [&titles, title] { titles.push_back(title); };
        HostShowAlert(alert);
    }
    // Typed text and backspace are swallowed; the alert stays.
    HostKeyboardInsertText("bc");
    HostKeyboardDeleteBackward();
    EXPECT_EQ(HostAlertCount(), 3u);
    // Return, Done and Cancel each act as the front alert's button, one alert a key.
    HostKeyboardReturn();
    EXPECT_EQ(titles, (std::vector<std::string>{"first"}));
    HostKeyboardInsertText("d");
    HostKeyboardDone();
    HostKeyboardCancel();
    EXPECT_EQ(titles, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(HostFrontAlert(), nullptr);
    EXPECT_EQ(field.seen, (std::vector<std::string>{"text a"})) << "nothing typed under an alert reaches the field";
    EXPECT_FALSE(HostAlertHoldsControllers());
    // With the alerts gone the keys are the field's again, and a key dismisses nothing.
    HostKeyboardInsertText("e");
    HostKeyboardReturn();
    EXPECT_EQ(field.seen, (std::vector<std::string>{"text a", "text e", "return"}));
    HostResignFirstResponder(&field);
}

} // namespace

// A headless run has no screen to show an alert on: each alert is named on stderr as it is shown, its lines
// joined, and again when it goes, the queued one after the front one.
TEST(HostAlerts, EachAlertIsNamedWhenShownAndWhenClosed)
{
    HostRemoveAllAlerts();
    testing::internal::CaptureStderr();
    HostAlert first;
    first.title = "Leaderboards";
    first.message = "vorna.board.level: 12\nvorna.board.stage: 3";
    HostShowAlert(first);
    HostAlert second;
    second.title = "Share";
    second.message = "A text";
    HostShowAlert(second);
    EXPECT_TRUE(HostAlertTakesKey(HostAlertKey::kCancel));
    EXPECT_TRUE(HostDismissFrontAlert());
    EXPECT_FALSE(HostDismissFrontAlert());
    const std::string named = testing::internal::GetCapturedStderr();
    EXPECT_EQ(named, "host: alert Leaderboards: vorna.board.level: 12 | vorna.board.stage: 3\n"
                     "host: alert Share: A text\n"
                     "host: alert closed Leaderboards\n"
                     "host: alert closed Share\n");
    HostRemoveAllAlerts();
}
