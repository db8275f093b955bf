// The host's on-screen keyboard: it shows when a text input takes the focus and goes when the last one resigns,
// covering the main screen's bottom edge (216 points across a portrait screen, 162 across a landscape one), and
// its notices carry its frame; a new size of the screen moves a shown keyboard.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "Platform/Host/Application.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Host/TextInput.h"
#include "Platform/Host/View.h"

namespace
{
// Keeps only the inserted text, which is enough to tell which input held the focus when a key
// arrived.
struct Input : HostTextInputClient
{
    void InsertText(const std::string& text) override { typed += text; }
    void DeleteBackward() override {}
    void ReturnKey() override {}
    void DoneButton() override {}
    void CancelButton() override {}
    std::string typed;
};

struct Notice
{
    std::string name;
    HostRect frame;
};

class OnScreenKeyboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The main screen is shared by the whole process, so its value is saved here and put back
        // in TearDown; otherwise later tests would run on a 320 by 568 screen.
        m_Screen = HostScreen::Main();
        HostScreen::Main() = HostScreen{HostRectMake(0, 0, 320, 568), 2.0f};
        for (const char* name : {kHostKeyboardDidShowNotification, kHostKeyboardWillHideNotification,
                                 kHostKeyboardDidChangeFrameNotification})
            HostNotificationCenter::Default().AddObserver(
                this, name,
                [this](const HostNotification& notice)
                {
                    // The pointer form of any_cast gives null instead of throwing when the payload
                    // is no HostRect. The -1 frame then recorded matches none of the expected
                    // frames, so a missing payload fails the comparison.
                    const HostRect* frame = std::any_cast<HostRect>(&notice.userInfo);
                    m_Notices.push_back({notice.name, frame != nullptr ? *frame : HostRectMake(-1, -1, -1, -1)});
                });
    }
    void TearDown() override
    {
        HostResignFirstResponder(HostFirstResponder());
        // The callbacks capture this fixture, so they must be gone before it is destroyed. One
        // call with the observer's address drops all three registrations.
        HostNotificationCenter::Default().RemoveObserver(this);
        HostScreen::Main() = m_Screen;
    }
    static void ExpectFrame(const HostRect& r, float x, float y, float w, float h, const std::string& what)
    {
        EXPECT_FLOAT_EQ(r.origin.x, x) << what;
        EXPECT_FLOAT_EQ(r.origin.y, y) << what;
        EXPECT_FLOAT_EQ(r.size.width, w) << what;
        EXPECT_FLOAT_EQ(r.size.height, h) << what;
    }
    HostScreen m_Screen;
    std::vector<Notice> m_Notices;
};
} // namespace

TEST_F(OnScreenKeyboard, ShowsWithTheFocusAndHidesWhenTheLastInputResigns)
{
    EXPECT_FALSE(HostOnScreenKeyboardShown());
    ExpectFrame(HostOnScreenKeyboardFrame(), 0, 0, 0, 0, "hidden");
    Input first, second;
    HostBecomeFirstResponder(&first);
    ASSERT_TRUE(HostOnScreenKeyboardShown());
    // The top edge is the screen's height less the keyboard's: 568 - 216 = 352.
    ExpectFrame(HostOnScreenKeyboardFrame(), 0, 568 - 216, 320, 216, "portrait");
    ASSERT_EQ(m_Notices.size(), 1u);
    EXPECT_EQ(m_Notices[0].name, "UIKeyboardDidShowNotification");
    ExpectFrame(m_Notices[0].frame, 0, 352, 320, 216, "the did-show notice's frame");

    // The focus passes to another input: the keyboard stays up, no notice.
    HostBecomeFirstResponder(&second);
    EXPECT_EQ(m_Notices.size(), 1u);
    HostKeyboardInsertText("x");
    EXPECT_EQ(second.typed, "x");
    // Only the responder's own resignation takes it down.
    HostResignFirstResponder(&first);
    // The focus has already moved to second, so first's resignation must change nothing.
    EXPECT_TRUE(HostOnScreenKeyboardShown());
    HostResignFirstResponder(&second);
    EXPECT_FALSE(HostOnScreenKeyboardShown());
    ExpectFrame(HostOnScreenKeyboardFrame(), 0, 0, 0, 0, "hidden again");
    ASSERT_EQ(m_Notices.size(), 2u);
    EXPECT_EQ(m_Notices[1].name, "UIKeyboardWillHideNotification");
    // The notice carries the frame the keyboard had while shown, although the frame query answers
    // zeros once it is hidden.
    ExpectFrame(m_Notices[1].frame, 0, 352, 320, 216, "the frame it leaves");
    HostResignFirstResponder(&second);
    EXPECT_EQ(m_Notices.size(), 2u) << "no second notice";
}

TEST_F(OnScreenKeyboard, ALandscapeOrResizedScreenPlacesItAtTheNewBottomEdge)
{
    // The bounds are set directly and before the focus, so this causes no change notice; 568 is
    // wider than 320, which selects the height of 162.
    HostScreen::Main().bounds = HostRectMake(0, 0, 568, 320);
    Input input;
    HostBecomeFirstResponder(&input);
    ExpectFrame(HostOnScreenKeyboardFrame(), 0, 320 - 162, 568, 162, "landscape");
    HostApplicationDelegate delegate;
    HostApplication application(&delegate);
    application.SendScreenResize(1024, 768, 1.0f);
    // One notice comes from taking the focus and one from the resize. The keyboard keeps its 162
    // points on the larger landscape screen, so its top lies at 768 - 162 = 606.
    ASSERT_EQ(m_Notices.size(), 2u);
    EXPECT_EQ(m_Notices[1].name, "UIKeyboardDidChangeFrameNotification");
    ExpectFrame(m_Notices[1].frame, 0, 768 - 162, 1024, 162, "after the resize");
    HostResignFirstResponder(&input);
    // Drops the hide notice along with the earlier ones, so that the check below concerns the
    // resize alone.
    m_Notices.clear();
    application.SendScreenResize(320, 480, 2.0f);
    EXPECT_TRUE(m_Notices.empty()) << "a hidden keyboard posts nothing";
    // A screen lower than the keyboard is covered whole.
    HostScreen::Main().bounds = HostRectMake(0, 0, 200, 100);
    HostBecomeFirstResponder(&input);
    // At 200 by 100 the landscape height of 162 would put the top at -62; the height is capped at
    // 100 and the top stays at 0.
    ExpectFrame(HostOnScreenKeyboardFrame(), 0, 0, 200, 100, "a screen lower than the keyboard");
}
