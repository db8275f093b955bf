// The platform link helpers: the locale taken once per request, the clipboard over the shell's pasteboard,
// URL checks answered through the bridge, the promotion panel's counting of answers; and the Android-side
// bridge, whose calls are harmless here.
#include "GameScriptFixture.h"
#include "Platform/Host/Pasteboard.h"

namespace
{

using game_test::RaisedClass;
using game_test::S;
using game_test::Utf8;

// The locale statics and the general pasteboard are shared by all the tests here, so each test
// starts with both emptied and a value it reads must come from its own calls.
class PlatformLinksTest : public GameScriptTest
{
protected:
    void SetUp() override
    {
        GameScriptTest::SetUp();
        auto* locale = Statics_Game_LocaleInfo();
        locale->countryCode = S("");
        locale->languageCode = S("");
        HostPasteboard::General().Clear();
    }
    void TearDown() override
    {
        HostPasteboard::General().Clear();
        // EnsureInstance makes this object itself, outside NewGameObject, so it is removed by its
        // name, before the base tear-down runs.
        game_test::DestroyNamedObject("AndroidServices");
        GameScriptTest::TearDown();
    }
    // Puts the bridge script on a new object with the locale it will answer with. The returned
    // pointer lets a test change that answer later, as the step from CH to AT does.
    Game_NativeApplication_t* AddApplication(const char* country, const char* language)
    {
        GameObject& bridge = NewGameObject();
        auto* app = reinterpret_cast<Game_NativeApplication_t*>(AddScript(bridge, "NativeApplication")->GetInstance());
        app->CountryCode = S(country);
        app->PreferredLanguage = S(language);
        return app;
    }
};

TEST_F(PlatformLinksTest, TheLocaleArrivesOncePerRequest)
{
    // No bridge object exists yet, so the request throws.
    EXPECT_EQ(RaisedClass([] { Call_Game_LocaleInfo_RequestLocale(); }), "NullReferenceException");
    // The failed request left its handler attached: take it off with an answer.
    Call_Game_NativeApplication_DeliverLocale_Game_NativeLocale(New_Game_NativeLocale_String_String_String_String(S(""), S(""), S(""), S("")));
    Game_NativeApplication_t* app = AddApplication("CH", "de-CH");
    Frame();
    Call_Game_LocaleInfo_RequestLocale();
    // The answer is not delivered inside the request: the fields stay empty until the next frame
    // has run.
    EXPECT_EQ(Utf8(Statics_Game_LocaleInfo()->countryCode), "");
    Frame();
    EXPECT_EQ(Utf8(Statics_Game_LocaleInfo()->countryCode), "CH");
    EXPECT_EQ(Utf8(Statics_Game_LocaleInfo()->languageCode), "de-CH");
    // A later answer to someone else's request does not reach it...
    app->CountryCode = S("AT");
    // This asks the bridge directly, not through LocaleInfo. LocaleInfo's handler went with its
    // own answer, so CH stays although the bridge now answers AT.
    Call_Game_NativeApplication_RequestLocale(app);
    Frame();
    EXPECT_EQ(Utf8(Statics_Game_LocaleInfo()->countryCode), "CH");
    // ... a new request of its own does.
    Call_Game_LocaleInfo_RequestLocale();
    Frame();
    EXPECT_EQ(Utf8(Statics_Game_LocaleInfo()->countryCode), "AT");
}

TEST_F(PlatformLinksTest, TheClipboardIsTheShellsPasteboard)
{
    // A cleared pasteboard reads as null, while a written empty string reads back as an empty
    // string, as the last case below shows.
    EXPECT_EQ(Call_Game_ClipboardBridge_GetText(), nullptr);
    struct Case
    {
        const char* written;
        std::string read;
    };
    // The literal is split before the e because e is a hex digit: unsplit, it would be taken into
    // the \x9f escape. Writing null is expected to read back as an empty string.
    const Case cases[] = {{"copy me", "copy me"}, {"Gr\xc3\xbc\xc3\x9f" "e \xe2\x9c\x93", "Gr\xc3\xbc\xc3\x9f" "e \xe2\x9c\x93"},
                          {nullptr, ""}, {"", ""}};
    for (const Case& c : cases)
    {
        Call_Game_ClipboardBridge_SetText_String(c.written ? S(c.written) : nullptr);
        // This must hold before the next line dereferences the optional. It also shows that
        // writing null or an empty string still leaves a text on the pasteboard.
        ASSERT_TRUE(HostPasteboard::General().String().has_value());
        EXPECT_EQ(*HostPasteboard::General().String(), c.read);
        EXPECT_EQ(Utf8(Call_Game_ClipboardBridge_GetText()), c.read);
    }
    // Text put there by another program reads back too.
    HostPasteboard::General().SetString("from outside");
    EXPECT_EQ(Utf8(Call_Game_ClipboardBridge_GetText()), "from outside");
}

TEST_F(PlatformLinksTest, UrlChecksAreAnsweredThroughTheBridge)
{
    EXPECT_EQ(RaisedClass([] { Call_Game_AppLinkChecker_CheckUrl_String(S("https://vorna.example")); }), "NullReferenceException");
    AddApplication("", "");
    GameObject& holder = NewGameObject();
    auto* checker = reinterpret_cast<Game_AppLinkChecker_t*>(AddScript(holder, "AppLinkChecker")->GetInstance());
    Frame();
    EXPECT_NE(checker->Companion, nullptr);
    struct Case
    {
        const char* url;
        bool available;
    };
    // The expected answers go true, false, true, so from the second case on a value left over from
    // the case before would fail.
    for (const Case& c : {Case{"https://vorna.example/app", true}, Case{"brenzil-arena://", false}, Case{"http://x", true}})
    {
        // The check is a static call, yet its result lands in the checker instance's UrlAvailable,
        // one frame later.
        Call_Game_AppLinkChecker_CheckUrl_String(S(c.url));
        Frame();
        EXPECT_EQ(checker->UrlAvailable, c.available) << c.url;
    }
}

TEST_F(PlatformLinksTest, ThePromotionPanelCountsAnswersAndShowsItsBadge)
{
    GameObject& panel = NewGameObject();
    panel.SetName("PromoPanel");
    GameObject& badge = NewGameObject(false);
    badge.SetName("Badge");
    badge.GetTransform().SetParent(&panel.GetTransform());
    GameObject& holder = NewGameObject();
    // Badge is checked below before any frame has run, so the panel and its named child must be in
    // place before this script is added.
    auto* promo = reinterpret_cast<Game_AppPromoPanel_t*>(AddScript(holder, "AppPromoPanel")->GetInstance());
    EXPECT_EQ(Utf8(promo->Marker), "off");
    EXPECT_EQ(Call_System_Collections_Generic_List_1_String_get_Count(promo->Links), 3);
    EXPECT_EQ(reinterpret_cast<void*>(promo->Badge), GetOrCreateManagedWrapper(&badge));
    // With the marker off, start checks nothing (no bridge object is needed).
    Frame();
    Frame();
    EXPECT_EQ(promo->Checked, 0);

    struct Answer
    {
        bool success;
        int checked;
        bool badgeShown;
    };
    // The badge waits for the third answer, the number of links, and needs one success among them:
    // false gives 1, true gives 2 and is remembered, false gives 3 and shows it. A fourth answer
    // leaves the count at 3.
    const Answer answers[] = {{false, 1, false}, {true, 2, false}, {false, 3, true}, {false, 3, true}};
    for (const Answer& a : answers)
    {
        Call_Game_AppPromoPanel_OnUrlCheckedAndroid_Game_NativeResult(promo, New_Game_NativeResult_Boolean(a.success));
        EXPECT_EQ(promo->Checked, a.checked);
        EXPECT_EQ(badge.IsActive(), a.badgeShown);
    }
    // The success came second; the failures after it do not clear the flag.
    EXPECT_TRUE(promo->Found);
}

TEST_F(PlatformLinksTest, ThePromotionPanelSwitchedOnAsksForEachLink)
{
    GameObject& bridge = NewGameObject();
    AddScript(bridge, "NativeApplication");
    GameObject& log = NewGameObject();
    auto* answers = reinterpret_cast<Game_NativeAnswerLog_t*>(AddScript(log, "NativeAnswerLog")->GetInstance());
    GameObject& panel = NewGameObject();
    panel.SetName("PromoPanel");
    GameObject& badge = NewGameObject(false);
    badge.SetName("Badge");
    badge.GetTransform().SetParent(&panel.GetTransform());
    GameObject& holder = NewGameObject();
    auto* promo = reinterpret_cast<Game_AppPromoPanel_t*>(AddScript(holder, "AppPromoPanel")->GetInstance());
    // The marker is off after construction and start reads it, so it has to be switched on before
    // the first frame.
    promo->Marker = S("on");
    // Listening begins before the first frame so that no answer is missed.
    Call_Game_NativeAnswerLog_Listen(answers);
    // One check per 0.1 s of game time; each is answered by the bridge in the frame after it.
    for (int i = 0; i < 40; ++i)
        Frame();
    Call_Game_NativeAnswerLog_Stop(answers);
    // One answer for each of the panel's three links; a link skipped or asked twice would change
    // the count.
    EXPECT_EQ(Call_System_Collections_ArrayList_get_Count(answers->entries), 3);
}

TEST_F(PlatformLinksTest, TheAndroidSideBridgeIsHarmlessHere)
{
    EXPECT_FALSE(Call_Game_AndroidServices_get_IsActive());
    // Reading the instance does not create one; only EnsureInstance does, and a second call
    // returns the same object.
    EXPECT_EQ(Call_Game_AndroidServices_get_Instance(), nullptr);
    Game_AndroidServices_t* bridge = Call_Game_AndroidServices_EnsureInstance();
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(Call_Game_AndroidServices_EnsureInstance(), bridge);
    EXPECT_NE(Call_VornaEngine_GameObject_Find_String(S("AndroidServices")), nullptr);
    Call_Game_AndroidServices_Initialize(bridge);
    Call_Game_AndroidServices_Share_String_String_String_String(S("title"), S("text"), S(""), S("app"));
    Call_Game_AndroidServices_PassRegistration_String_Boolean(S("token"), true);
    Call_Game_AndroidServices_CancelAllLocalNotifications();
    for (int i = 0; i < 3; ++i)
        Frame();
    // The token passed above is not stored here, even after three frames in which delayed work
    // could run.
    EXPECT_EQ(Utf8(Statics_Game_AndroidServices()->RegistrationId), "");
}

} // namespace
