// The game state's links by language, the in-app web view on the phone's platform, the sign-in message,
// dates read back from their binary form, and the skill panels' texts.
#include "RulesFixture.h"
#include "Runtime/Mono/Bridge/NativeServicesHost.h"

namespace
{

using NoticeLinkTest = RulesTest;

TEST_F(NoticeLinkTest, TheLanguagePicksTheLinkAndThePhoneOpensItInTheWebView)
{
    struct Case
    {
        const char* language;
        const char* link;
    };
    // Both Chinese variants share the zh page, and Korean, which has no page of its own here,
    // expects the English one.
    const Case cases[] = {
        {"German", "https://vorna.example/news/de"},         {"French", "https://vorna.example/news/fr"},
        {"ChineseSimplified", "https://vorna.example/news/zh"}, {"ChineseTraditional", "https://vorna.example/news/zh"},
        {"English", "https://vorna.example/news/en"},        {"Korean", "https://vorna.example/news/en"},
    };
    for (const Case& c : cases)
    {
        Call_Game_GameState_set_Language_String(Str(c.language));
        EXPECT_EQ(Text(Call_Game_GameState_GetLocalizedLink(State())), c.link) << c.language;
    }
    // This getter takes no state and is read while Korean is still the language, yet it gives the
    // support page rather than a news link.
    EXPECT_EQ(Text(Call_Game_GameState_GetLinkUrl()), "https://vorna.example/support");

    // Without the web view's object the phone's path stops with the null-reference error.
    EXPECT_EQ(RaisedClass([] { Call_Game_GameState_OpenLocalizedLink(State()); }), "NullReferenceException");
    // The view must not exist before this point, or the null-reference check above would find it
    // and fail.
    GameObject& holder = NewGameObject();
    holder.SetName("WebView");
    auto* view = reinterpret_cast<Game_InAppWebView_t*>(AddScript(holder, "InAppWebView")->GetInstance());
    // The loop left the language at Korean, so German is set again to make the expected address
    // differ from the English one.
    Call_Game_GameState_set_Language_String(Str("German"));
    Call_Game_GameState_OpenLocalizedLink(State());
    EXPECT_EQ(Text(view->CurrentUrl), "https://vorna.example/news/de");
    EXPECT_FALSE(view->UseInsets);
    // The call that raised earlier adds nothing to this count, as the view did not exist then.
    EXPECT_EQ(view->OpenCount, 1);
}

TEST_F(NoticeLinkTest, TheSignInMessageShowsOnceWithTheLocalisedText)
{
    GameObject& bridge = NewGameObject();
    AddScript(bridge, "NativeSharing");
    Frame();
    // The count is copied before the alert, so boxes already in the record do not matter and
    // exactly one new one is required.
    const size_t before = GetNativeServicesHostRecord().messageBoxes.size();
    Call_Game_GameState_ShowSignInRequiredAlert();
    const auto& boxes = GetNativeServicesHostRecord().messageBoxes;
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.back().title, "Game Center");
    EXPECT_EQ(boxes.back().text, "Please sign in to Game Center.");
}

TEST_F(NoticeLinkTest, SavedDatesComeBackAsTheSameInstantAndKind)
{
    const System_DateTime_t fallback = Date(0);
    System_DateTime_t read = Call_Game_GameState_LoadTimestamp_String_System_DateTime(Str("test.NeverWritten"), fallback);
    EXPECT_EQ(Ticks(read), Ticks(fallback));
    // In .NET's DateTimeKind, 1 is Utc and 2 is Local. Both rounds write the same key, so the
    // second must replace the first.
    for (int32_t kind : {1, 2})
    {
        const System_DateTime_t date = Date(kind);
        Call_Game_GameState_SaveTimestamp_String_System_DateTime(Str("test.Date"), date);
        System_DateTime_t back = Call_Game_GameState_LoadTimestamp_String_System_DateTime(Str("test.Date"), fallback);
        EXPECT_EQ(Ticks(back), Ticks(date)) << kind;
        // The fallback was made with kind 0, so a matching kind also shows that the stored date
        // was read and not the fallback.
        EXPECT_EQ(Call_System_DateTime_get_Kind(&back), kind);
    }
    // The fallback serves only a key with no value: text that does not parse raises an error
    // instead.
    Call_VornaEngine_PlayerPrefs_SetString_String_String(Str("test.Date"), Str("soon"));
    EXPECT_EQ(RaisedClass([&] { Call_Game_GameState_LoadTimestamp_String_System_DateTime(Str("test.Date"), fallback); }),
              "FormatException");
}

TEST_F(NoticeLinkTest, SkillTextsTakeTheValueFormFromTheMarker)
{
    // Skill 4 carries the marker: its value is a time. Skill 1 does not. Skill 77 is unknown.
    EXPECT_EQ(Texts(Call_Game_SkillTextBuilder_BuildDescription_Int32(4)),
              (std::vector<std::string>{"~ Haste", "Moves faster for a while.", "> Duration: 6s / Cool-down 20s"}));
    // Without the marker the value stands bare after Power and a bar divides the parts; with it
    // the value is in seconds and a slash divides them.
    EXPECT_EQ(Texts(Call_Game_SkillTextBuilder_BuildDescription_Int32(1)),
              (std::vector<std::string>{"~ Slash", "A wide cut at the enemies in front.", "> Power: 120 | Cool-down 5s"}));
    // An unknown id raises nothing: it still yields three lines, with question marks for the
    // texts, zeros for the numbers and the form used without the marker.
    EXPECT_EQ(Texts(Call_Game_SkillTextBuilder_BuildDescription_Int32(77)),
              (std::vector<std::string>{"~ ???", "???", "> Power: 0 | Cool-down 0s"}));
}

} // namespace
