// The online menu's labelled buttons and the notice: clicks heard, the fixed link, the form's checks, the
// share dialog, the share buttons by platform and their results, the option panels' layout, and the notice
// against the game's own service (shown with its picture, not shown for an installed app, time-outs and
// damaged replies).
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "OnlineMenuFixture.h"
#include "Platform/Host/Alerts.h"
#include "Platform/Host/Application.h"
#include "Runtime/Mono/Bridge/PlayerScriptServices.h"
#include "Runtime/Textures/Texture2D.h"
#include "scripts/game/services/ScriptText.h"
#include "scripts/game/webclient/WebClientTexts.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{

using game_test::S;
using game_test::Utf8;

class OnlineHandlersTest : public OnlineMenuTest
{
protected:
    void SetUp() override
    {
        OnlineMenuTest::SetUp();
        ASSERT_EQ(test_support::RaisedBy([this] { AddPanelParts(); }), "");
    }
};

// Every clicked button plays the click sound once; the busy panel and the page clean-up play none. The
// fixed link goes to the system.
TEST_F(OnlineHandlersTest, ClickedButtonsPlayTheClickAndTheFixedLinkOpens)
{
    HostApplicationDelegate quiet;
    HostApplication app(&quiet);
    m_Controller->shareConfirm = Wrap<VornaEngine_GameObject_t>(m_Confirm);
    Call_Game_OnlineMenuController_HideBusyPanel(m_Controller);
    Call_Game_OnlineMenuController_CloseAllPages(m_Controller);
    EXPECT_EQ(Clicks(), 0);
    Call_Game_OnlineMenuController_CloseResultPanel(m_Controller);
    Call_Game_OnlineMenuController_CloseList(m_Controller);
    Call_Game_OnlineMenuController_CloseForm(m_Controller);
    Call_Game_OnlineMenuController_CloseOptionPanels(m_Controller);
    Call_Game_OnlineMenuController_CloseShareConfirm(m_Controller);
    Call_Game_OnlineMenuController_CloseNotice(m_Controller);
    EXPECT_EQ(Clicks(), 6);
    Call_Game_OnlineMenuController_OpenFixedLink(m_Controller);
    EXPECT_EQ(Clicks(), 7);
    EXPECT_EQ(app.OpenedURLs(), (std::vector<std::string>{game::webclient::kFixedLinkText}));
    // On this player (the iPhone's) a row's link goes to the in-app browser, which the scene must have.
    const std::string own = m_Server->Address() + "/x";
    EXPECT_EQ(RaisedClass([&] { Call_Game_OnlineMenuController_OpenRowLink_System_Collections_IList(m_Controller, Row(Boxed(4), own.c_str())); }),
              "NullReferenceException");
    EXPECT_EQ(app.OpenedURLs().size(), 1u);
}

// Only http and https addresses of the configured server are followed: a local file, another port or
// host, a user part naming another host, or a backslash is refused (a row's link is then not opened at
// all, so the missing in-app browser is never looked for).
TEST_F(OnlineHandlersTest, OnlyTheServersOwnAddressesAreFollowed)
{
    const std::string port = std::to_string(m_Server->Port());
    struct Case
    {
        std::string url;
        bool followed;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + port + "/promo", true},
        {"HTTPS://127.0.0.1:" + port + "/promo?x=1", true},
        {"http://127.0.0.1:" + port, true},
        {"file:///tmp/picture.png", false},
        {"FILE://127.0.0.1:" + port + "/x", false},
        {"http://127.0.0.1:1/promo", false},
        {"http://127.0.0.1/promo", false},
        {"http://127.0.0.1:" + port + "@example.org/", false},
        {"http://127.0.0.1:" + port + "\\@example.org/", false},
        {"http://example.org/?127.0.0.1:" + port, false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Call_Game_OnlineMenuController_IsServerLink_String(S(c.url.c_str())), c.followed);
        if (!c.followed)
            EXPECT_EQ(RaisedClass([&] { Call_Game_OnlineMenuController_OpenRowLink_System_Collections_IList(m_Controller, Row(Boxed(4), c.url.c_str())); }),
                      "");
    }
    EXPECT_FALSE(Call_Game_OnlineMenuController_IsServerLink_String(nullptr));
}

// The form opens for a positive boxed id with its placeholders; its texts are checked before the post
// starts: empty, blank and placeholder texts are refused with the first unfilled field's placeholder.
TEST_F(OnlineHandlersTest, TheFormOpensForARowAndRefusesUnfilledTexts)
{
    GameObject& form = *FindNamed("Form");
    Call_Game_OnlineMenuController_OpenForm_System_Collections_IList(m_Controller, Row(Boxed(0), ""));
    EXPECT_FALSE(form.IsSelfActive());
    EXPECT_EQ(RaisedClass([&] {
                  Call_Game_OnlineMenuController_OpenForm_System_Collections_IList(
                      m_Controller, Row(reinterpret_cast<zentu::vm::ManagedObject*>(S("3")), ""));
              }),
              "InvalidCastException");
    Call_Game_OnlineMenuController_OpenForm_System_Collections_IList(m_Controller, Row(Boxed(3), ""));
    EXPECT_TRUE(form.IsSelfActive());
    EXPECT_EQ(m_Controller->formTargetId, 3);
    EXPECT_EQ(LabelAt("Form", "InputA/Label"), "Your name");
    EXPECT_EQ(LabelAt("Form", "InputB/Label"), "Your comment");
    EXPECT_EQ(LabelAt("Form", "Caption"), "Post an entry");
    EXPECT_EQ(LabelAt("Form", "Hint"), "Your entry goes to the gallery.");

    struct Case
    {
        const char* name;
        const char* comment;
        const char* refusal; // nullptr: the post starts
    };
    const Case cases[] = {
        {"Your name", "Nice", "Your name"}, // the placeholder itself
        {"", "Nice", "Your name"},
        {"   ", "Nice", "Your name"}, // only the filler
        {"Ada", "", "Your comment"},
        {"Ada", " ", "Your comment"},
        {"Ada", "Your comment", "Your comment"},
        {"Ada Lovelace", "Nice", nullptr},
    };
    // A capture made before: the post starts at once (without one the form captures the screen first).
    m_Controller->shareImageData = S("AAEC");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + "|" + c.comment);
        Log()->entries = New_System_Collections_ArrayList();
        SetLabel("Form", "InputA/Label", c.name);
        SetLabel("Form", "InputB/Label", c.comment);
        const int before = Clicks();
        Call_Game_OnlineMenuController_SubmitForm(m_Controller);
        if (c.refusal != nullptr)
        {
            EXPECT_EQ(Messages(), (std::vector<std::string>{std::string("ShowMessage:") + c.refusal}));
            EXPECT_EQ(Clicks(), before);
        }
        else
        {
            EXPECT_TRUE(Messages().empty());
            // The submit's click and the post's own.
            EXPECT_EQ(Clicks(), before + 2);
        }
    }
    // Without a player id the form does not open.
    Call_Game_GameCenterLink_StorePlayer_String_String(S(""), S(""));
    Call_VornaEngine_GameObject_SetActive_Boolean(Wrap<VornaEngine_GameObject_t>(&form), false);
    const size_t boxes = MessageBoxes();
    Call_Game_OnlineMenuController_OpenForm_System_Collections_IList(m_Controller, Row(Boxed(2), ""));
    EXPECT_FALSE(form.IsSelfActive());
    EXPECT_EQ(MessageBoxes(), boxes + 1);
}

// The share dialog's texts; the iOS share posts the capture as PNG and waits busy for the answer, whose
// text goes to a message box with the service's title; on another platform the share goes to the Android
// bridge (nothing on this player) and nothing is posted.
TEST_F(OnlineHandlersTest, ShareDialogButtonsAndResults)
{
    Call_Game_OnlineMenuController_OpenShareDialog(m_Controller);
    EXPECT_TRUE(FindNamed("Share")->IsSelfActive());
    EXPECT_EQ(LabelAt("Share", "Title"), "Share your record");
    EXPECT_EQ(LabelAt("Share", "Message"), "Show your friends how far you got.");
    EXPECT_EQ(LabelAt("Share", "Confirm"), "Share");
    EXPECT_EQ(LabelAt("Share", "Cancel"), "Not now");

    m_Controller->shareImage = New_VornaEngine_Texture2D_Int32_Int32(4, 4);
    Call_Game_OnlineMenuController_ShareToServiceA(m_Controller);
    EXPECT_TRUE(Busy());
    const auto& posts = GetNativeServicesHostRecord().posts;
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].service, 0);
    EXPECT_EQ(posts[0].text, "");
    EXPECT_EQ(posts[0].link, "");
    const std::vector<uint8_t>& png = posts[0].picture;
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin(), png.begin() + 8), std::string("\x89PNG\r\n\x1a\n", 8));

    Call_Game_OnlineMenuController_OnShareResultA_Game_NativeResult(m_Controller, New_Game_NativeResult_Boolean(true));
    Call_Game_OnlineMenuController_OnShareResultB_Game_NativeResult(m_Controller, New_Game_NativeResult_Boolean(false));
    EXPECT_FALSE(Busy());
    const auto& boxes = GetNativeServicesHostRecord().messageBoxes;
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "Social A");
    EXPECT_EQ(boxes[0].text, "Shared. Thank you!");
    EXPECT_EQ(boxes[1].title, "Social B");
    EXPECT_EQ(boxes[1].text, "Sharing did not work. Please try again.");

    m_Controller->platformName = S("android");
    Call_Game_OnlineMenuController_ShareToServiceB(m_Controller);
    Call_Game_OnlineMenuController_ShareViaAndroid(m_Controller);
    EXPECT_FALSE(Busy());
    EXPECT_EQ(posts.size(), 1u);
    m_Controller->shareConfirm = Wrap<VornaEngine_GameObject_t>(m_Confirm);
    m_Confirm->Activate();
    Call_Game_OnlineMenuController_ConfirmShare(m_Controller);
    EXPECT_FALSE(m_Confirm->IsSelfActive());
    m_Confirm->Activate();
    Call_Game_OnlineMenuController_ConfirmShareWithText(m_Controller);
    EXPECT_FALSE(m_Confirm->IsSelfActive());
    // Dialog, A, B, Android, two confirms.
    EXPECT_EQ(Clicks(), 6);
}

// The back key's close: the top-most open window goes as its close button takes it (with the click, the
// gallery's pages aside, as their close plays none), one a press: the result over the form over the ranking,
// then each window alone; with none open nothing is closed and nothing is heard.
TEST_F(OnlineHandlersTest, TheBackKeyClosesTheTopMostWindowOnly)
{
    m_Controller->shareConfirm = Wrap<VornaEngine_GameObject_t>(m_Confirm);
    GameObject* result = FindNamed("Result");
    GameObject* form = FindNamed("Form");
    GameObject* ranking = FindNamed("List");
    for (GameObject* window : {ranking, form, result})
        window->Activate();
    ASSERT_TRUE(Call_Game_OnlineMenuController_CloseTopWindow(m_Controller));
    EXPECT_FALSE(result->IsSelfActive());
    EXPECT_TRUE(form->IsSelfActive());
    EXPECT_TRUE(ranking->IsSelfActive());
    ASSERT_TRUE(Call_Game_OnlineMenuController_CloseTopWindow(m_Controller));
    EXPECT_FALSE(form->IsSelfActive());
    EXPECT_TRUE(ranking->IsSelfActive());
    ASSERT_TRUE(Call_Game_OnlineMenuController_CloseTopWindow(m_Controller));
    EXPECT_FALSE(ranking->IsSelfActive());
    EXPECT_EQ(Clicks(), 3);

    struct Alone
    {
        const char* name;
        int clicks;
    };
    for (const Alone& alone : {Alone{"Confirm", 1}, Alone{"ListFrame", 0}, Alone{"Notice", 1}, Alone{"Share", 1},
                               Alone{"OptionA", 1}, Alone{"OptionB", 1}})
    {
        SCOPED_TRACE(alone.name);
        GameObject* window = std::string(alone.name) == "Confirm" ? m_Confirm : FindNamed(alone.name);
        ASSERT_NE(window, nullptr);
        window->Activate();
        const int before = Clicks();
        EXPECT_TRUE(Call_Game_OnlineMenuController_CloseTopWindow(m_Controller));
        EXPECT_FALSE(window->IsSelfActive());
        EXPECT_EQ(Clicks() - before, alone.clicks);
    }
    const int before = Clicks();
    EXPECT_FALSE(Call_Game_OnlineMenuController_CloseTopWindow(m_Controller));
    EXPECT_EQ(Clicks(), before);
}

// The option panels' share buttons: left alone on iOS; on another platform side by side when the share
// option is available, else the second hidden and the single one shown; the fourth child always hidden.
TEST_F(OnlineHandlersTest, ShareButtonsAreArrangedByPlatformAndOption)
{
    Call_Game_OnlineMenuController_ArrangeShareButtons(m_Controller);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(m_Extra[i]->IsSelfActive()) << i;
        EXPECT_FLOAT_EQ(LocalOf(*m_Second[i]).x, 0.0f) << i;
    }
    m_Controller->platformName = S("android");
    m_Controller->optionAvailable = true;
    Call_Game_OnlineMenuController_OpenOptionPanel(m_Controller);
    EXPECT_TRUE(FindNamed("OptionB")->IsSelfActive());
    for (const char* panel : {"OptionA", "OptionB"})
    {
        SCOPED_TRACE(panel);
        EXPECT_FLOAT_EQ(LocalOf(PartOf(panel, "Button")).x, -56.0f);
        EXPECT_FLOAT_EQ(LocalOf(PartOf(panel, "Button")).y, -356.0f);
        EXPECT_FLOAT_EQ(LocalOf(PartOf(panel, "ShareB")).x, 160.0f);
        EXPECT_FLOAT_EQ(LocalOf(PartOf(panel, "ShareB")).y, -356.0f);
        EXPECT_FALSE(PartOf(panel, "Extra").IsSelfActive());
    }
    m_Controller->optionAvailable = false;
    Call_Game_OnlineMenuController_ArrangeShareButtons(m_Controller);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FALSE(m_Second[i]->IsSelfActive()) << i;
        EXPECT_TRUE(m_Single[i]->IsSelfActive()) << i;
    }
    EXPECT_EQ(Clicks(), 1);
}

class OnlineNoticeTest : public OnlineMenuTest
{
protected:
    // A shown notice panel starts its UI root, which reads the screen's size.
    static const PlayerScriptServices& Screen()
    {
        static const PlayerScriptServices table = {[] { return 0; }, [] { return 1136; }, [] { return 640; },
                                                   [] { return 160.0f; }, [](int) {}};
        return table;
    }
    void SetUp() override
    {
        InstallPlayerScriptServicesTable(&Screen());
        OnlineMenuTest::SetUp();
        ASSERT_EQ(test_support::RaisedBy([this] { AddPanelParts(); }), "");
        AddScript(Named("NativeApplication"), "NativeApplication");
        AddScript(Named("GameCenter"), "GameCenterLink");
        Frame();
    }
    void TearDown() override
    {
        OnlineMenuTest::TearDown();
        InstallPlayerScriptServicesTable(nullptr);
    }
    Game_TextureWidget_t* Picture()
    {
        return reinterpret_cast<Game_TextureWidget_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
            Wrap<VornaEngine_GameObject_t>(m_NoticePicture), game::TypeObjectOf(zentu::gen::kType_Game_TextureWidget)));
    }
    bool NoticeShown() { return FindNamed("Notice")->IsSelfActive(); }
};

// The notice is asked for by service, platform and language; its picture (4 x 2) is downloaded and shown
// in the panel at the notice's size; the busy panel shows while it is fetched and goes as it shows (it once
// stayed up over the notice: only the time-outs hid it).
TEST_F(OnlineNoticeTest, TheNoticeShowsItsDownloadedPicture)
{
    Start("RequestNotice");
    EXPECT_TRUE(Busy());
    ASSERT_TRUE(FramesUntil([this] { return NoticeShown(); }));
    const std::vector<std::string>& requests = m_Server->Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(GameServerProcess::Field(requests[requests.size() - 2], "target"), "/notice?service=vorna-en&platform=ios&lang=en");
    EXPECT_EQ(GameServerProcess::Field(requests.back(), "target"), "/picture.png");
    EXPECT_EQ(Utf8(m_Controller->noticeUrl), m_Server->Address() + "/promo");
    EXPECT_NE(m_Controller->noticeJson, nullptr);
    Game_TextureWidget_t* widget = Picture();
    auto* texture = reinterpret_cast<VornaEngine_Texture2D_t*>(Call_Game_TextureWidget_get_mainTexture(widget));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Call_VornaEngine_Texture_get_width(reinterpret_cast<VornaEngine_Texture_t*>(texture)), 4);
    EXPECT_EQ(Call_VornaEngine_Texture_get_height(reinterpret_cast<VornaEngine_Texture_t*>(texture)), 2);
    EXPECT_EQ(Call_Game_Widget_get_depth(reinterpret_cast<Game_Widget_t*>(widget)), 3);
    EXPECT_EQ(Call_Game_Widget_get_width(reinterpret_cast<Game_Widget_t*>(widget)), 890);
    EXPECT_EQ(Call_Game_Widget_get_height(reinterpret_cast<Game_Widget_t*>(widget)), 475);
    EXPECT_TRUE(m_NoticePicture->IsSelfActive());
    EXPECT_FALSE(Busy());
    Call_Game_OnlineMenuController_CloseNotice(m_Controller);
    EXPECT_FALSE(NoticeShown());
}

// An installed app (the link check answers true in time) keeps the notice away; a damaged reply ends the
// operation with its note and keeps nothing (it once ended it with the parser's exception); neither leaves the
// busy panel up; a picture that is no image shows the texture loader's 8 x 8 placeholder; a picture that
// cannot be fetched hides the picture, not the panel.
TEST_F(OnlineNoticeTest, InstalledAppsDamagedRepliesAndBadPictures)
{
    const std::string base = m_Server->Address();
    ASSERT_TRUE(m_Server->Command("reply /notice {\"picture\": \"" + base + "/picture.png\", \"link\": \"x\", \"ios_app\": \"https://installed.example\", \"other_app\": \"\"}"));
    Start("RequestNotice");
    RunFrames(60);
    EXPECT_FALSE(NoticeShown());
    EXPECT_TRUE(Statics_Game_GameCenterLink()->UrlAvailable);
    EXPECT_FALSE(Busy());

    ASSERT_TRUE(m_Server->Command("clear /notice"));
    ASSERT_TRUE(m_Server->Command("fault /notice damaged"));
    m_Controller->noticeJson = nullptr;
    {
        LogCapture log;
        Start("RequestNotice");
        RunFrames(60);
        EXPECT_TRUE(log.Contains("Notice reply unreadable"));
    }
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(m_Controller->noticeJson, nullptr);
    EXPECT_FALSE(Busy());

    ASSERT_TRUE(m_Server->Command("fault /notice none"));
    ASSERT_TRUE(m_Server->Command("reply /notice {\"picture\": \"" + base + "/notice\", \"link\": \"x\", \"ios_app\": \"app://\", \"other_app\": \"\"}"));
    {
        LogCapture decoder; // the loader names what the bytes are not
        Start("RequestNotice");
        ASSERT_TRUE(FramesUntil([this] { return NoticeShown(); }));
    }
    EXPECT_TRUE(m_NoticePicture->IsSelfActive());
    auto* placeholder = Call_Game_TextureWidget_get_mainTexture(Picture());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(Call_VornaEngine_Texture_get_width(placeholder), 8);

    Call_Game_OnlineMenuController_CloseNotice(m_Controller);
    ASSERT_TRUE(m_Server->Command("reply /notice {\"picture\": \"" + base + "/missing.png\", \"link\": \"x\", \"ios_app\": \"app://\", \"other_app\": \"\"}"));
    Start("RequestNotice");
    ASSERT_TRUE(FramesUntil([this] { return NoticeShown(); }));
    EXPECT_FALSE(m_NoticePicture->IsSelfActive());
}

// A notice naming local files: the picture is not fetched (the notice shows without it), the link is not
// kept, and the notice's link button opens nothing.
TEST_F(OnlineNoticeTest, ANoticeNamingLocalFilesFollowsNeither)
{
    HostApplicationDelegate quiet;
    HostApplication app(&quiet);
    const std::filesystem::path local = std::filesystem::temp_directory_path() / ("vorna-notice-" + std::to_string(getpid()) + ".png");
    {
        // A real PNG on this machine (1 x 1), so that a client that followed the address would show it.
        static const unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
                                             0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90,
                                             0x77, 0x53, 0xde, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x08, 0xd7, 0x63, 0xf8,
                                             0xcf, 0xc0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x18, 0xdd, 0x8d, 0xb0, 0x00, 0x00, 0x00,
                                             0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
        std::ofstream out(local, std::ios::binary);
        out.write(reinterpret_cast<const char*>(kPng), sizeof kPng);
    }
    const std::string file = "file://" + local.string();
    ASSERT_TRUE(m_Server->Command("reply /notice {\"picture\": \"" + file + "\", \"link\": \"" + file +
                                  "\", \"ios_app\": \"app://\", \"other_app\": \"\"}"));
    {
        LogCapture log;
        Start("RequestNotice");
        ASSERT_TRUE(FramesUntil([this] { return NoticeShown(); }));
        EXPECT_TRUE(log.Contains("Web service link refused"));
    }
    EXPECT_FALSE(m_NoticePicture->IsSelfActive());
    EXPECT_EQ(Call_Game_TextureWidget_get_mainTexture(Picture()), nullptr);
    EXPECT_EQ(Utf8(m_Controller->noticeUrl), "");
    Call_Game_OnlineMenuController_OpenNoticeLink(m_Controller);
    EXPECT_TRUE(app.OpenedURLs().empty());
    EXPECT_FALSE(NoticeShown());
    // A link set on the component some other way is checked again when the button opens it.
    m_Controller->noticeUrl = S(file.c_str());
    Call_Game_OnlineMenuController_OpenNoticeLink(m_Controller);
    EXPECT_TRUE(app.OpenedURLs().empty());
    std::filesystem::remove(local);
}

// A notice held back past 10 s of frame time: the busy panel goes and nothing is shown.
TEST_F(OnlineNoticeTest, ANoticeThatTimesOutHidesTheBusyPanel)
{
    ASSERT_TRUE(m_Server->Command("fault /notice timeout"));
    Start("RequestNotice");
    RunFrames(5);
    EXPECT_TRUE(Busy());
    ASSERT_TRUE(FramesUntil([this] { return !Busy(); }, 700));
    EXPECT_FALSE(NoticeShown());
}

// The player's own record, signed in: the service's rank shows in the share dialog's label, the busy panel goes
// and the record goes on to the screen capture (which finds no screen in this test: the player's session shares
// it and reads the host's alert). A menu without the rank label or the confirmation panel goes on the same way
// (it once stopped at the label with NullReferenceException).
TEST_F(OnlineNoticeTest, TheOwnRecordShowsItsRankAndGoesOnWithoutTheRankLabel)
{
    ASSERT_TRUE(m_Server->Command("rank G%3A12%2034%26%C3%A9 12"));
    // The screen capture of each run finds no screen here: the read of its pixels is refused, and no picture
    // encodes (the texture holds nothing to encode).
    ExpectLoggedError("Trying to read pixels out of bounds", 2);
    ExpectLoggedError("ArgumentNullException", 2);
    for (const bool withLabel : {true, false})
    {
        SCOPED_TRACE(withLabel ? "with the rank label" : "without the rank label and the confirmation");
        if (!withLabel)
        {
            Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Wrap<VornaEngine_GameObject_t>(&PartOf("Share", "Rank")));
            Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Wrap<VornaEngine_GameObject_t>(m_Confirm));
            m_Confirm = nullptr;
        }
        else
            SetLabel("Share", "Rank", "");
        LogCapture log;
        Start("RequestOwnRecord");
        ASSERT_TRUE(FramesUntil([&log] { return log.Contains("Unable to retrieve image reference"); })) << log.Text();
        EXPECT_FALSE(log.Contains("NullReferenceException")) << log.Text();
        EXPECT_TRUE(log.Contains("Own record reply: {\"rank\": \"12\"}")) << log.Text();
        EXPECT_FALSE(Busy());
        if (withLabel)
            EXPECT_EQ(LabelAt("Share", "Rank"), "12");
    }
}

} // namespace
