// The character panel's outside buttons: the localised page by the language's group (the system browser
// off the phone, the in-app page viewer on it) and the share and record requests sent by name to the online
// controller object, each logged once after its send.
#include "MenuFixture.h"
#include "Platform/Host/Application.h"
#include "Runtime/Mono/Bridge/ApplicationBindings.h"
#include "tests/support/LogCapture.h"

namespace hub_panel_link_tests
{

using game_test::S;
using game_test::Utf8;

constexpr int32_t kOtherPlatform = 11;

class HubPanelLinkTest : public MenuHubTest
{
protected:
    void SetUp() override
    {
        MenuHubTest::SetUp();
        Statics_Game_InAppWebView()->HostLoadsPages = false;
        m_State = Call_Game_GameState_get_Instance();
        // The scene data's four addresses (the tests' own, so the choice is seen, not the data).
        m_State->PageUrlA = S("https://pages.example/a");
        m_State->PageUrlB = S("https://pages.example/b");
        m_State->PageUrlC = S("https://pages.example/c");
        m_State->PageUrlD = S("https://pages.example/d");
        m_Language = Utf8(Call_Game_GameState_get_Language());
        MakeHub();
    }
    void TearDown() override
    {
        SetScriptPlatformCodeForTests(-1);
        Call_Game_GameState_set_Language_String(S(m_Language.c_str()));
        MenuHubTest::TearDown();
    }

    Game_GameState_t* m_State = nullptr;
    std::string m_Language;
};

// Off the phone the system browser opens the group's address: the first language, the third, the fourth
// and fifth (one address), and every other, a name outside the list too.
TEST_F(HubPanelLinkTest, ThePageOfTheLanguagesGroupOpensInTheSystemBrowserOffThePhone)
{
    HostApplicationDelegate quiet;
    HostApplication app(&quiet);
    SetScriptPlatformCodeForTests(kOtherPlatform);
    struct Case
    {
        const char* language;
        const char* address;
    };
    const Case cases[] = {{"Korean", "https://pages.example/a"},  {"Japanese", "https://pages.example/d"},
                          {"ChineseSimplified", "https://pages.example/b"}, {"ChineseTraditional", "https://pages.example/c"},
                          {"English", "https://pages.example/c"}, {"German", "https://pages.example/d"},
                          {"Thai", "https://pages.example/d"},    {"Klingon", "https://pages.example/d"}};
    std::vector<std::string> expected;
    for (const Case& c : cases)
    {
        Call_Game_GameState_set_Language_String(S(c.language));
        Call_Game_MenuScreenControllerB_OpenLocalizedPage(m_Hub);
        expected.push_back(c.address);
        EXPECT_EQ(app.OpenedURLs(), expected) << c.language;
    }
}

// On the phone the in-app page viewer on "WebPage" opens it (its web view added on first use, the loading
// indicator shown) and the system browser is never asked; without the viewer's object nothing opens.
TEST_F(HubPanelLinkTest, OnThePhoneThePageOpensInTheInAppViewerOrNotAtAll)
{
    HostApplicationDelegate quiet;
    HostApplication app(&quiet);
    SetScriptPlatformCodeForTests(8);
    Call_Game_GameState_set_Language_String(S("ChineseSimplified"));
    EXPECT_EQ(RaisedClass([&] { Call_Game_MenuScreenControllerB_OpenLocalizedPage(m_Hub); }), "NullReferenceException");
    EXPECT_TRUE(app.OpenedURLs().empty());

    GameObject& root = NewGameObject();
    root.SetName("PopupRoot");
    GameObject& indicator = NewGameObject(false);
    indicator.SetName("LoadingIndicator");
    indicator.GetTransform().SetParent(&root.GetTransform());
    GameObject& page = NewGameObject();
    page.SetName("WebPage");
    auto* viewer = reinterpret_cast<Game_WebPageGlue_t*>(AddScript(page, "WebPageGlue")->GetInstance());
    LogCapture log;
    Call_Game_MenuScreenControllerB_OpenLocalizedPage(m_Hub);
    ASSERT_NE(viewer->FullView, nullptr);
    EXPECT_EQ(Utf8(viewer->FullView->CurrentUrl), "https://pages.example/b");
    EXPECT_EQ(viewer->FullView->LoadCount, 1);
    EXPECT_TRUE(indicator.IsSelfActive());
    EXPECT_EQ(log.Count("InAppWebView: loading https://pages.example/b"), 1) << log.Text();
    EXPECT_TRUE(app.OpenedURLs().empty());
}

// The two share requests carry their kinds, the record request nothing; each is logged once after its send,
// in order. Without the online object each stops with the null-reference error before anything is sent.
TEST_F(HubPanelLinkTest, TheShareAndRecordRequestsReachTheOnlineObjectOnceEach)
{
    Game_MenuMessageLog_t* online = LogOn("OnlineMenu");
    LogCapture log;
    Call_Game_MenuScreenControllerB_OpenOnlineRequest1(m_Hub);
    Call_Game_MenuScreenControllerB_OpenOnlineRequest2(m_Hub);
    Call_Game_MenuScreenControllerB_SendOnlineMessageB(m_Hub);
    EXPECT_EQ(Received(online), (std::vector<std::string>{"OpenSharePreview 1", "OpenSharePreview 2", "RequestOwnRecord"}));
    std::vector<std::string> sent;
    for (const CapturedLine& line : log.Lines())
        if (line.text.rfind("MenuScreen: sent ", 0) == 0)
            sent.push_back(line.text.substr(0, line.text.find('\n')));
    EXPECT_EQ(sent, (std::vector<std::string>{"MenuScreen: sent OpenSharePreview 1 to OnlineMenu",
                                              "MenuScreen: sent OpenSharePreview 2 to OnlineMenu",
                                              "MenuScreen: sent RequestOwnRecord to OnlineMenu"}));

    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Call_VornaEngine_GameObject_Find_String(S("OnlineMenu")));
    log.Clear();
    EXPECT_EQ(RaisedClass([&] { Call_Game_MenuScreenControllerB_OpenOnlineRequest1(m_Hub); }), "NullReferenceException");
    EXPECT_EQ(RaisedClass([&] { Call_Game_MenuScreenControllerB_SendOnlineMessageB(m_Hub); }), "NullReferenceException");
    EXPECT_EQ(log.Count("MenuScreen: sent "), 0);
}

} // namespace hub_panel_link_tests
