// The title screen: wake-up, the language and notice decision by language and progress step, the title
// texts and the name panel or start prompt, the language and name buttons, the start button by progress
// and while a gallery model shows, the developer panel by the developer setting only, the developer
// buttons' saved values and the enemy gallery's wrapping positions and labels.
#include <gtest/gtest.h>

#include <cstdlib>

#include "MenuScreensFixture.h"
#include "Platform/OfferWall/OfferWall.h"
#include "tests/support/ManagedExceptions.h"

namespace
{

using game_test::Utf8;

class TitleScreenTest : public MenuScreensTest
{
protected:
    void SetUp() override
    {
        MenuScreensTest::SetUp();
        // The title screen's tests play in the title scene, where the scene flow waits for the title's set-up.
        InScene("Title");
        Call_Game_GameState_set_TextA_String(game::Text(""));
        Call_Game_GameState_set_IntA_Int32(0);
        MakeSceneObjects();
        // The offer-wall link on the data root, switched on by the title; its service is an address that
        // refuses at once, so its start asks nothing of any server.
        Call_Game_OnlineMenuController_ConfigureServer_String(game::Text("http://127.0.0.1:1"));
        m_OfferWall = AddScript(*m_DataRoot, "OfferWallLink");
        m_OfferWall->SetEnabled(false);
    }
    void TearDown() override
    {
        Call_Game_OnlineMenuController_ConfigureServer_String(nullptr);
        MenuScreensTest::TearDown();
        game_test::DestroyNamedObject("OfferWallSdk");
        OfferWallKit::Shared().Reset();
    }
    // The scene flow's object, the menu UI root with the started menu popup and the web client's object "WebClient" (no client on it:
    // the title's requests find no receiver), made again after a table case destroyed everything.
    void MakeSceneObjects()
    {
        m_Flow = MakeController(false);
        // The menu popup's shop under the menu UI root, found by the popup's start-up (its behaviour is
        // switched off, so it is started here): a language chosen on the title fills its texts.
        MakePopupRoot();
        Call_Game_MenuPopupController_Start(m_MenuPopup);
        NewGameObject().SetName("WebClient");
    }
    void StartOver()
    {
        DestroyEverything();
        MakeSceneObjects();
    }
    // The title's UI root "TitleRoot" with its panels, the title group and the title behaviour (Awake runs
    // now, Start at the next frame).
    Game_TitleScreen_t* MakeTitle()
    {
        m_OfferWall->SetEnabled(false);
        GameObject& root = NewGameObject();
        root.SetName("TitleRoot");
        AddScript(root, "Panel");
        m_Root = &root;
        Sprite(root, "FadeCover");
        Child(root, "StartPrompt", true, true);
        GameObject& name = Child(root, "NamePanel", false);
        Child(name, "Label", true, true);
        Child(name, "Hint", true, true);
        Child(Child(name, "Input"), "Label", true, true);
        GameObject& developer = Child(root, "DeveloperPanel");
        GameObject& gallery = Child(developer, "Gallery", false);
        Child(gallery, "Label", true, true);
        GameObject& info = Child(root, "InfoPanel");
        Child(info, "InfoText", true, true);
        Child(info, "Label", true, true);
        Child(root, "LanguagePanel", false);
        Child(Child(root, "NoticePanel", false), "Label", true, true);
        m_Group = &NewGameObject(false);
        GameObject& holder = NewGameObject(false);
        auto* title = reinterpret_cast<Game_TitleScreen_t*>(GetOrCreateManagedWrapper(AddScript(holder, "TitleScreen")));
        title->titleGroup = Wrap<VornaEngine_GameObject_t>(m_Group);
        holder.Activate();
        return title;
    }
    bool Shown(const std::string& path) { return Find(*m_Root, path).IsSelfActive(); }
    std::string TitleText(const std::string& path) { return LabelTextOn(Find(*m_Root, path)); }
    void SetInputText(const char* text)
    {
        Call_Game_UILabel_set_text_String(
            ComponentAt<Game_UILabel_t>(Find(*m_Root, "NamePanel/Input/Label"), zentu::gen::kType_Game_UILabel), game::Text(text));
    }

    Game_SceneFlowController_t* m_Flow = nullptr;
    MonoBehaviour* m_OfferWall = nullptr;
    GameObject* m_Root = nullptr;
    GameObject* m_Group = nullptr;
};

TEST_F(TitleScreenTest, WakeUpShowsTheCoverTheLanguageAndTheNoticeOnly)
{
    MakeTitle();
    const struct
    {
        const char* path;
        bool shown;
    } rows[] = {{"FadeCover", true},     {"StartPrompt", false},  {"NamePanel", false}, {"DeveloperPanel", false},
                {"InfoPanel", false},    {"LanguagePanel", true}, {"NoticePanel", true}};
    for (const auto& row : rows)
        EXPECT_EQ(Shown(row.path), row.shown) << row.path;
}

// The decision at start by the saved language and the progress step, then what shows once the title is up.
TEST_F(TitleScreenTest, TheLanguageAndTheProgressStepDecideWhatShowsFirst)
{
    const struct
    {
        const char* language;
        int32_t progressStep;
        bool notice;    // the notice shows its text
        bool language_; // the language panel stays
        bool titleAt1s; // the title's info panel is on after one second
        bool titleAt6s;
    } cases[] = {
        {"Unknown", 1, false, true, false, false}, {"English", 1, true, false, false, true},
        {"English", 3, true, false, false, true},  {"German", 6, true, false, false, true},
        {"English", 2, false, false, true, true},  {"English", 0, false, false, true, true},
    };
    for (const auto& row : cases)
    {
        Call_Game_GameState_set_Language_String(game::Text(row.language));
        Call_Game_GameState_set_IntA_Int32(row.progressStep);
        MakeTitle();
        Frame();
        EXPECT_EQ(Shown("NoticePanel"), row.notice) << row.language << " " << row.progressStep;
        EXPECT_EQ(Shown("LanguagePanel"), row.language_) << row.language << " " << row.progressStep;
        if (row.notice)
            EXPECT_FALSE(TitleText("NoticePanel/Label").empty());
        Seconds(1.0);
        EXPECT_EQ(Shown("InfoPanel"), row.titleAt1s) << row.language << " " << row.progressStep;
        Seconds(5.0);
        EXPECT_EQ(Shown("InfoPanel"), row.titleAt6s) << row.language << " " << row.progressStep;
        if (row.notice)
            EXPECT_FLOAT_EQ(FadeTargetOn(Find(*m_Root, "NoticePanel")), 0.0f);
        StartOver();
    }
}

// The title texts, then after 3.5 s the name panel without a player name or the start prompt with one.
TEST_F(TitleScreenTest, TheTitleShowsItsTextsThenTheNamePanelOrTheStartPrompt)
{
    for (const char* name : {"", "Mira"})
    {
        Call_Game_GameState_set_TextA_String(game::Text(name));
        Call_Game_GameState_set_Language_String(game::Text("English"));
        MakeTitle();
        Frame();
        EXPECT_TRUE(Shown("InfoPanel"));
        EXPECT_TRUE(m_Group->IsSelfActive());
        EXPECT_EQ(TitleText("StartPrompt"), EnglishText("title.start_prompt"));
        EXPECT_EQ(TitleText("InfoPanel/InfoText"), "Version " + Utf8(Call_Game_GameState_get_InfoText()));
        Seconds(3.4);
        EXPECT_FALSE(Shown("NamePanel"));
        EXPECT_FALSE(Shown("StartPrompt"));
        EXPECT_FALSE(m_OfferWall->GetEnabled());
        Seconds(0.2);
        // 3.5 s after the texts the offer-wall link is switched on.
        EXPECT_TRUE(m_OfferWall->GetEnabled());
        const bool named = name[0] != '\0';
        EXPECT_EQ(Shown("NamePanel"), !named) << name;
        EXPECT_EQ(Shown("StartPrompt"), named) << name;
        if (!named)
        {
            EXPECT_EQ(TitleText("NamePanel/Label"), EnglishText("title.name_title"));
            EXPECT_EQ(TitleText("NamePanel/Hint"), EnglishText("title.name_hint"));
        }
        StartOver();
    }
}

// The account line names the signed-in player, and shows nothing of a player who is not signed in (it once
// read "Player:  / " there); a player known by one part alone gets no separator.
TEST_F(TitleScreenTest, TheAccountLineNamesTheSignedInPlayerAndIsHiddenWhenSignedOut)
{
    const struct
    {
        const char* id;
        const char* name;
        const char* line; // null: hidden
    } cases[] = {{"", "", nullptr}, {"G:1000", "Mira", "Player: G:1000 / Mira"}, {"G:1000", "", "Player: G:1000"},
                 {"", "Mira", "Player: Mira"}};
    Call_Game_GameState_set_Language_String(game::Text("English"));
    for (const auto& row : cases)
    {
        Call_Game_GameCenterLink_set_PlayerId_String(game::Text(row.id));
        Call_Game_GameCenterLink_set_PlayerName_String(game::Text(row.name));
        MakeTitle();
        Frame();
        ASSERT_TRUE(Shown("InfoPanel")) << row.id << "/" << row.name;
        EXPECT_EQ(Shown("InfoPanel/Label"), row.line != nullptr) << row.id << "/" << row.name;
        if (row.line != nullptr)
            EXPECT_EQ(TitleText("InfoPanel/Label"), row.line);
        StartOver();
    }
    Call_Game_GameCenterLink_set_PlayerId_String(game::Text(""));
    Call_Game_GameCenterLink_set_PlayerName_String(game::Text(""));
}

// A language button with the panel kept open: the language saved and its table loaded, the title shown.
TEST_F(TitleScreenTest, ALanguageButtonSavesTheLanguageAndShowsTheTitle)
{
    Call_Game_GameState_set_Language_String(game::Text("Unknown"));
    Game_TitleScreen_t* title = MakeTitle();
    Seconds(8.0);
    EXPECT_TRUE(Shown("LanguagePanel"));
    EXPECT_FALSE(Shown("InfoPanel"));
    // The item table read before the choice, in the fallback language's words.
    Call_Game_ItemTable_Load(Call_Game_ItemTable_get_Instance());
    EXPECT_EQ(Utf8(Call_Game_ItemTable_GetRecord_Int32(Call_Game_ItemTable_get_Instance(), 1).name), "Short Sword");
    Call_Game_TitleScreen_ChooseLanguageB(title);
    // The items are named in the chosen language from then on.
    EXPECT_EQ(Utf8(Call_Game_ItemTable_GetRecord_Int32(Call_Game_ItemTable_get_Instance(), 1).name), "Kurzschwert");
    EXPECT_FALSE(Shown("LanguagePanel"));
    EXPECT_EQ(m_Sounds.Plays("button_click"), 1);
    EXPECT_EQ(Utf8(Call_Game_GameState_get_Language()), "German");
    EXPECT_EQ(Utf8(Call_VornaEngine_PlayerPrefs_GetString_String(game::Text("Language"))), "German");
    Frame();
    EXPECT_TRUE(Shown("InfoPanel"));
    EXPECT_EQ(TitleText("StartPrompt"), "Tippe START zum Spielen");
}

// The name button: an empty name only asks again through the scene flow's notice; any other text (spaces
// too) is stored in the checked store and the start prompt replaces the panel.
TEST_F(TitleScreenTest, TheNameButtonRefusesOnlyAnEmptyName)
{
    Game_TitleScreen_t* title = MakeTitle();
    Frame();
    SetInputText("");
    Call_Game_TitleScreen_ConfirmName(title);
    EXPECT_EQ(Utf8(Call_Game_UILabel_get_text(m_Flow->toastLabel)), EnglishText("title.name_title"));
    EXPECT_EQ(Utf8(Call_Game_CheckedPrefs_GetString_String_String(game::Text("gs.PlayerName"), game::Text("<none>"))), "");
    SetInputText("  ");
    Call_Game_TitleScreen_ConfirmName(title);
    EXPECT_EQ(Utf8(Call_Game_CheckedPrefs_GetString_String_String(game::Text("gs.PlayerName"), game::Text("<none>"))), "  ");
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TextA()), "  ");
    EXPECT_FALSE(Shown("NamePanel"));
    EXPECT_TRUE(Shown("StartPrompt"));
    EXPECT_EQ(m_Sounds.Plays("button_click"), 2);
}

// A name the name field's font cannot show whole (its page holds no glyph for a letter: Cyrillic, an emoji) is
// refused with its notice and nothing stored; one whose every letter the font has (spaces need none) is stored.
TEST_F(TitleScreenTest, TheNameButtonRefusesANameTheFontCannotShow)
{
    Game_TitleScreen_t* title = MakeTitle();
    Frame();
    auto* font = Wrap<Game_UIFont_t>(AddScript(NewGameObject(), "UIFont"));
    for (const char code : {'I', 'v', 'a', 'n'})
        Call_Game_BitmapFontData_GetGlyph_Int32_Boolean(font->glyphData, code, true)->advance = 10;
    Call_Game_UILabel_set_bitmapFont_Game_UIFont(
        ComponentAt<Game_UILabel_t>(Find(*m_Root, "NamePanel/Input/Label"), zentu::gen::kType_Game_UILabel), font);
    const std::string before =
        Utf8(Call_Game_CheckedPrefs_GetString_String_String(game::Text("gs.PlayerName"), game::Text("<none>")));
    for (const char* unshown : {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "Ivan\xF0\x9F\x98\x80", "Iv\xC3\xA4n"})
    {
        Call_Game_UILabel_set_text_String(
            ComponentAt<Game_UILabel_t>(Find(*m_Root, "NamePanel/Input/Label"), zentu::gen::kType_Game_UILabel),
            game_test::S(unshown));
        Call_Game_TitleScreen_ConfirmName(title);
        EXPECT_EQ(Utf8(Call_Game_UILabel_get_text(m_Flow->toastLabel)), EnglishText("menu.name.unshown")) << unshown;
        EXPECT_EQ(Utf8(Call_Game_CheckedPrefs_GetString_String_String(game::Text("gs.PlayerName"), game::Text("<none>"))), before)
            << unshown;
        EXPECT_EQ(Utf8(Call_Game_GameState_get_TextA()), before) << unshown;
        EXPECT_FALSE(Shown("StartPrompt")) << unshown;
    }
    SetInputText("Iv an");
    Call_Game_TitleScreen_ConfirmName(title);
    EXPECT_EQ(Utf8(Call_Game_CheckedPrefs_GetString_String_String(game::Text("gs.PlayerName"), game::Text("<none>"))), "Iv an");
    EXPECT_FALSE(Shown("NamePanel"));
    EXPECT_TRUE(Shown("StartPrompt"));
}

// The start button by progress step: the first play's scene without the loading indicator, else the menu
// scene with it; the cover fades in either way.
TEST_F(TitleScreenTest, TheStartButtonLoadsTheFirstPlayOrTheMenuScene)
{
    const struct
    {
        int32_t progressStep;
        const char* scene;
        bool indicator;
    } cases[] = {{0, "Loading", false}, {2, "Hub", true}, {6, "Hub", true}};
    for (const auto& row : cases)
    {
        Call_Game_GameState_set_IntA_Int32(row.progressStep);
        Call_Game_GameState_set_TextA_String(game_test::S("Ada"));
        Game_TitleScreen_t* title = MakeTitle();
        FlowScenes::Requested().clear();
        EXPECT_EQ(test_support::RaisedBy([&] { Call_Game_TitleScreen_StartGame(title); }), "") << row.progressStep;
        EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{row.scene}) << row.progressStep;
        EXPECT_EQ(At("LoadingIndicator").IsSelfActive(), row.indicator) << row.progressStep;
        EXPECT_FLOAT_EQ(FadeTargetOn(Find(*m_Root, "FadeCover")), 1.0f);
        StartOver();
    }
}

// No start without a player name (the start button shows before the name panel does): no scene, no sound,
// no fade, at any progress step.
TEST_F(TitleScreenTest, TheStartButtonDoesNothingWithoutAPlayerName)
{
    for (const int32_t step : {0, 2})
    {
        Call_Game_GameState_set_IntA_Int32(step);
        Game_TitleScreen_t* title = MakeTitle();
        FlowScenes::Requested().clear();
        EXPECT_EQ(test_support::RaisedBy([&] { Call_Game_TitleScreen_StartGame(title); }), "") << step;
        EXPECT_TRUE(FlowScenes::Requested().empty()) << step;
        EXPECT_EQ(m_Sounds.Plays("button_click"), 0) << step;
        EXPECT_FLOAT_EQ(FadeTargetOn(Find(*m_Root, "FadeCover")), -1.0f) << step;
        StartOver();
    }
}

TEST_F(TitleScreenTest, TheStartButtonDoesNothingWhileTheGalleryShowsAModel)
{
    Game_TitleScreen_t* title = MakeTitle();
    GameObject& model = NewGameObject();
    title->galleryModel = Wrap<VornaEngine_GameObject_t>(&model);
    FlowScenes::Requested().clear();
    Call_Game_TitleScreen_StartGame(title);
    EXPECT_TRUE(FlowScenes::Requested().empty());
    EXPECT_EQ(m_Sounds.Plays("button_click"), 0);
    EXPECT_FLOAT_EQ(FadeTargetOn(Find(*m_Root, "FadeCover")), -1.0f);
}

// The developer panel opens 2.5 s after the language decision, only with the developer setting; a Game
// Center player id never opens it.
TEST_F(TitleScreenTest, OnlyTheDeveloperSettingOpensTheDeveloperPanel)
{
    const struct
    {
        const char* setting; // null: unset
        bool shown;
    } cases[] = {{nullptr, false}, {"0", false}, {"1", true}};
    Call_Game_GameState_set_Language_String(game::Text("English"));
    Call_Game_GameCenterLink_set_PlayerId_String(game::Text("G:1000"));
    for (const auto& row : cases)
    {
        if (row.setting == nullptr)
            unsetenv("VORNA_DEVELOPER_PANEL");
        else
            setenv("VORNA_DEVELOPER_PANEL", row.setting, 1);
        MakeTitle();
        Frame();
        Seconds(2.4);
        EXPECT_FALSE(Shown("DeveloperPanel"));
        EXPECT_FALSE(m_Flow->initialised);
        Seconds(0.2);
        EXPECT_EQ(Shown("DeveloperPanel"), row.shown) << (row.setting ? row.setting : "unset");
        // The scene flow was set up by the title, in its order.
        EXPECT_TRUE(m_Flow->initialised);
        StartOver();
    }
}

// The developer buttons' saved values, read back from the preferences.
TEST_F(TitleScreenTest, TheDeveloperButtonsWriteTheirSavedValues)
{
    Game_TitleScreen_t* title = MakeTitle();
    Call_Game_GameState_set_MenuHintFlagA_Boolean(true);
    Call_Game_GameState_set_MenuHintFlagB_Boolean(true);
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(game::Text("menu.HintStep"), 4);
    Call_Game_TitleScreen_DebugResetHints(title);
    EXPECT_FALSE(Call_Game_GameState_get_MenuHintFlagA());
    EXPECT_FALSE(Call_Game_GameState_get_MenuHintFlagB());
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(game::Text("menu.HintStep"), -1), 0);

    Call_Game_GameState_set_TextA_String(game::Text("Mira"));
    Call_Game_TitleScreen_DebugSetSavedText(title);
    EXPECT_EQ(Utf8(Call_Game_CheckedPrefs_GetString_String_String(game::Text("gs.PlayerName"), game::Text(""))), "Tester");
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TextA()), "Mira");

    Call_VornaEngine_PlayerPrefs_SetString_String_String(game::Text("flow.Flag"), game::Text("7"));
    Call_Game_TitleScreen_DebugResetTimers(title);
    EXPECT_NE(Utf8(Call_VornaEngine_PlayerPrefs_GetString_String(game::Text("flow.Flag"))), "7");
}

// The gallery's positions wrap both ways; next and previous prefix the labels of ids above the threshold,
// the opening never does; closing resets the position. The sample tables give the models no prefab, so
// every step stops after its label with the null-reference error.
TEST_F(TitleScreenTest, TheGalleryWrapsAndLabelsItsPositions)
{
    Game_TitleScreen_t* title = MakeTitle();
    ASSERT_EQ(title->galleryEnemyIds->length, 100u);
    const int32_t* ids = game::ElementsOf<int32_t>(title->galleryEnemyIds);
    Statics_Game_GameState()->IdThreshold = ids[0] - 1; // every id of the table lies above it
    auto name = [](int32_t id) {
        return Utf8(Call_Game_EnemyTable_GetRecord_Int32(Call_Game_EnemyTable_get_Instance(), id).text1);
    };
    auto label = [&] { return TitleText("DeveloperPanel/Gallery/Label"); };
    EXPECT_EQ(test_support::RaisedBy([&] { Call_Game_TitleScreen_OpenGallery(title); }), "NullReferenceException: <null>");
    EXPECT_TRUE(Shown("DeveloperPanel/Gallery"));
    EXPECT_EQ(label(), "1: " + name(ids[0]));
    EXPECT_EQ(title->galleryIndex, 1);
    EXPECT_EQ(test_support::RaisedBy([&] { Call_Game_TitleScreen_GalleryPrevious(title); }), "NullReferenceException: <null>");
    EXPECT_EQ(title->galleryIndex, 100);
    EXPECT_EQ(label(), "Special 100: " + name(ids[99]));
    EXPECT_EQ(test_support::RaisedBy([&] { Call_Game_TitleScreen_GalleryNext(title); }), "NullReferenceException: <null>");
    EXPECT_EQ(title->galleryIndex, 1);
    EXPECT_EQ(label(), "Special 1: " + name(ids[0]));
    EXPECT_EQ(test_support::RaisedBy([&] { Call_Game_TitleScreen_GalleryNext(title); }), "NullReferenceException: <null>");
    EXPECT_EQ(title->galleryIndex, 2);
    EXPECT_EQ(label(), "Special 2: " + name(ids[1]));
    Statics_Game_GameState()->IdThreshold = 1000;
    EXPECT_EQ(test_support::RaisedBy([&] { Call_Game_TitleScreen_GalleryNext(title); }), "NullReferenceException: <null>");
    EXPECT_EQ(label(), "3: " + name(ids[2]));
    Call_Game_TitleScreen_CloseGallery(title);
    EXPECT_FALSE(Shown("DeveloperPanel/Gallery"));
    EXPECT_EQ(title->galleryIndex, 1);
}

} // namespace
