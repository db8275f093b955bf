// The hub menu's options popup: the cycling setting saved and shown, the music and sound switches saved
// with their labels, the links, and the language panel whose confirmation stores the marked language,
// loads its texts and reloads the menu scene.
#include "MenuOfferFixture.h"
#include "Platform/Host/Application.h"
#include "tests/support/LoggedErrors.h"
#include "tests/support/ManagedExceptions.h"

namespace menu_options_tests
{

using game_test::S;

class MenuOptionsTest : public MenuOfferTest
{
protected:
    void SetUp() override
    {
        MenuOfferTest::SetUp();
        m_Language = game_test::Utf8(Call_Game_GameState_get_Language());
        FlowScenes::Requested().clear();
    }
    void TearDown() override
    {
        Call_Game_GameState_set_Language_String(S(m_Language.c_str()));
        Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
        Call_Game_GameState_set_PrefsIntA_Int32(0);
        Call_Game_GameState_set_PrefsIntB_Int32(0);
        MenuOfferTest::TearDown();
    }
    std::vector<bool> Marks()
    {
        std::vector<bool> shown;
        for (int k = 1; k <= 12; ++k)
            shown.push_back(Find(*m_Languages, "Row" + std::to_string(k) + "/Mark").IsSelfActive());
        return shown;
    }
    static std::vector<bool> Only(int k)
    {
        std::vector<bool> shown(12, false);
        shown[static_cast<size_t>(k)] = true;
        return shown;
    }
    static System_Collections_ArrayList_t* Row(int position)
    {
        System_Collections_ArrayList_t* payload = New_System_Collections_ArrayList();
        CallVirtual_System_Collections_ArrayList_Add_Object(payload, nullptr);
        CallVirtual_System_Collections_ArrayList_Add_Object(payload, game::BoxInt(position));
        return payload;
    }
    std::string m_Language;
};

// From a never-set value the setting runs 1, 2, 3, 4, 5, off, 3 and is saved at each step; the off value
// greys the state label, any other makes it white again.
TEST_F(MenuOptionsTest, TheCyclingSettingRunsThroughItsValuesAndIsSaved)
{
    Game_MenuScreenControllerB_t* hub = MakeOfferHub();
    Call_Game_MenuScreenControllerB_OpenOptionsPopup(hub);
    EXPECT_TRUE(m_Options->IsSelfActive());
    EXPECT_EQ(TextAt(*m_Options, "CycleButton/Label"), "Reminder: 0");
    struct Step
    {
        int value;
        const char* first;
        const char* second;
        float shade;
    };
    for (const Step s : {Step{1, "Reminder: 1", "on", 1.0f}, Step{2, "Reminder: 2", "on", 1.0f}, Step{3, "Reminder: 3", "on", 1.0f},
                         Step{4, "Reminder: 4", "on", 1.0f}, Step{5, "Reminder: 5", "on", 1.0f}, Step{100, "Reminder: OFF", "off", 0.5f},
                         Step{3, "Reminder: 3", "on", 1.0f}})
    {
        Call_Game_MenuScreenControllerB_CycleSetting(hub);
        EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S("options.CycleSetting"), -1), s.value);
        EXPECT_EQ(TextAt(*m_Options, "CycleButton/Label"), s.first) << s.value;
        EXPECT_EQ(TextAt(*m_Options, "CycleState"), s.second) << s.value;
        const VornaEngine_Color_t colour = Call_Game_Widget_get_color(reinterpret_cast<Game_Widget_t*>(hub->optionsPopupCaption11));
        EXPECT_FLOAT_EQ(colour.r, s.shade) << s.value;
        EXPECT_FLOAT_EQ(colour.a, 1.0f);
    }
}

// Music off and on again: the saved flag, the label and the manager's music switch and volume; sound
// effects the same with their own flag.
TEST_F(MenuOptionsTest, TheSwitchesSaveTheirStateAndNameIt)
{
    Game_MenuScreenControllerB_t* hub = MakeOfferHub();
    // Music back on asks for the menu's music by the menu scene's name; this fixture's sound manager has no
    // music entries, so it says it has none of that name.
    ExpectLoggedError("SoundManager: there is no music entry named Hub");
    Call_Game_MenuScreenControllerB_ToggleMusic(hub);
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S("SoundOffA"), -1), 1);
    EXPECT_EQ(TextAt(*m_Options, "MusicButton/Label"), "Music: OFF");
    EXPECT_TRUE(Call_Game_SoundManager_get_Instance()->musicOff);
    EXPECT_FLOAT_EQ(Call_Game_SoundManager_GetMusicVolume(), 0.0f);
    Call_Game_MenuScreenControllerB_ToggleMusic(hub);
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S("SoundOffA"), -1), 0);
    EXPECT_EQ(TextAt(*m_Options, "MusicButton/Label"), "Music: ON");
    EXPECT_FALSE(Call_Game_SoundManager_get_Instance()->musicOff);
    EXPECT_FLOAT_EQ(Call_Game_SoundManager_GetMusicVolume(), 1.0f);

    Call_Game_MenuScreenControllerB_ToggleSoundEffects(hub);
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S("SoundOffB"), -1), 1);
    EXPECT_EQ(TextAt(*m_Options, "SoundButton/Label"), "Sound: OFF");
    EXPECT_TRUE(Call_Game_SoundManager_get_Instance()->sfxOff);
    Call_Game_MenuScreenControllerB_ToggleSoundEffects(hub);
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S("SoundOffB"), -1), 0);
    EXPECT_EQ(TextAt(*m_Options, "SoundButton/Label"), "Sound: ON");
    EXPECT_FALSE(Call_Game_SoundManager_get_Instance()->sfxOff);

    Call_Game_MenuScreenControllerB_ShowOptionsSubPanel(hub);
    EXPECT_TRUE(Find(*m_Options, "SoundPanel").IsSelfActive());
    Call_Game_MenuScreenControllerB_HideOptionsSubPanel(hub);
    EXPECT_FALSE(Find(*m_Options, "SoundPanel").IsSelfActive());
    Call_Game_MenuScreenControllerB_ShowPopupRootExtra(hub);
    EXPECT_TRUE(m_PopupExtra->IsSelfActive());
    Call_Game_MenuScreenControllerB_HidePopupRootExtra(hub);
    EXPECT_FALSE(m_PopupExtra->IsSelfActive());
}

// The platform link opens this platform's address each time; the first opening hides the badge and
// saves the visited flag. The localised link follows the language's place in the list.
TEST_F(MenuOptionsTest, LinksOpenTheirAddresses)
{
    HostApplicationDelegate quiet;
    HostApplication app(&quiet);
    Game_MenuScreenControllerB_t* hub = MakeOfferHub();
    // The link reward's hint (hidden last) belongs to the link rewards; it may not be built yet.
    auto openPlatformLink = [&] {
        try
        {
            Call_Game_MenuScreenControllerB_OpenPlatformLink(hub);
        }
        catch (...)
        {
        }
    };
    openPlatformLink();
    EXPECT_EQ(Call_Game_GameState_get_OptionsLinkVisited(), 1);
    EXPECT_FALSE(Find(*m_Options, "Hint").IsSelfActive());
    Find(*m_Options, "Hint").Activate();
    openPlatformLink();
    EXPECT_TRUE(Find(*m_Options, "Hint").IsSelfActive());
    EXPECT_EQ(app.OpenedURLs(), (std::vector<std::string>{"https://vorna.example/store/ios", "https://vorna.example/store/ios"}));

    struct Case
    {
        const char* language;
        const char* address;
    };
    for (const Case c : {Case{"Korean", "https://vorna.example/ko/support"}, Case{"ChineseSimplified", "https://vorna.example/zh/support"},
                         Case{"ChineseTraditional", "https://vorna.example/asia/support"}, Case{"English", "https://vorna.example/asia/support"},
                         Case{"German", "https://vorna.example/support"}, Case{"Klingon", "https://vorna.example/support"}})
    {
        Call_Game_GameState_set_Language_String(S(c.language));
        Call_Game_MenuScreenControllerB_OpenLocalizedLink(hub);
        EXPECT_EQ(app.OpenedURLs().back(), c.address) << c.language;
    }
}

// The panel marks the stored language (a name the list lacks: the fallback's mark); a row marks only
// itself, a negative position changes nothing; the confirmation stores the highest marked language, loads
// its texts and asks for the menu scene again.
TEST_F(MenuOptionsTest, TheLanguagePanelStoresTheMarkedLanguage)
{
    Game_MenuScreenControllerB_t* hub = MakeOfferHub();
    Call_Game_GameState_set_Language_String(S("Klingon"));
    ASSERT_EQ(test_support::RaisedBy([&] { Call_Game_MenuScreenControllerB_OpenLanguagePanel(hub); }), "");
    EXPECT_TRUE(m_Languages->IsSelfActive());
    EXPECT_EQ(Marks(), Only(4));
    Call_Game_GameState_set_Language_String(S("German"));
    ASSERT_EQ(test_support::RaisedBy([&] { Call_Game_MenuScreenControllerB_OpenLanguagePanel(hub); }), "");
    EXPECT_EQ(Marks(), Only(5));

    ASSERT_EQ(test_support::RaisedBy([&] { Call_Game_MenuScreenControllerB_MarkLanguage_System_Collections_ArrayList(hub, Row(4)); }), "");
    EXPECT_EQ(Marks(), Only(4));
    Call_Game_MenuScreenControllerB_MarkLanguage_System_Collections_ArrayList(hub, Row(-1));
    EXPECT_EQ(Marks(), Only(4));
    Call_Game_MenuScreenControllerB_MarkLanguage_System_Collections_ArrayList(hub, Row(5));
    Find(*m_Languages, "Row3/Mark").Activate();
    ASSERT_EQ(test_support::RaisedBy([&] { Call_Game_MenuScreenControllerB_ConfirmLanguageChoice(hub); }), "");
    EXPECT_EQ(game_test::Utf8(Call_Game_GameState_get_Language()), "German");
    EXPECT_EQ(game_test::Utf8(Call_VornaEngine_PlayerPrefs_GetString_String(S("Language"))), "German");
    EXPECT_EQ(game_test::Utf8(Call_Game_LocalizationManager_get_CurrentTableName()), "de");
    EXPECT_EQ(Localised("menu.options.music_on"), "Musik: AN");
    EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"Hub"});

    // English marked again with nothing else: English, and the scene asked for once more.
    Call_Game_MenuScreenControllerB_MarkLanguage_System_Collections_ArrayList(hub, Row(4));
    ASSERT_EQ(test_support::RaisedBy([&] { Call_Game_MenuScreenControllerB_ConfirmLanguageChoice(hub); }), "");
    EXPECT_EQ(game_test::Utf8(Call_Game_GameState_get_Language()), "English");
    EXPECT_EQ(Localised("menu.options.music_on"), "Music: ON");
    EXPECT_EQ(FlowScenes::Requested(), (std::vector<std::string>{"Hub", "Hub"}));

    // French, whose table the game does not ship: stored as picked, the fallback's (English) texts shown.
    Call_Game_MenuScreenControllerB_MarkLanguage_System_Collections_ArrayList(hub, Row(6));
    ASSERT_EQ(test_support::RaisedBy([&] { Call_Game_MenuScreenControllerB_ConfirmLanguageChoice(hub); }), "");
    EXPECT_EQ(game_test::Utf8(Call_Game_GameState_get_Language()), "French");
    EXPECT_EQ(game_test::Utf8(Call_Game_LocalizationManager_get_CurrentTableName()), "en");
    EXPECT_EQ(Localised("menu.options.music_on"), "Music: ON");
    // Opened again, the panel marks English, the language of the texts shown, not French.
    ASSERT_EQ(test_support::RaisedBy([&] { Call_Game_MenuScreenControllerB_OpenLanguagePanel(hub); }), "");
    EXPECT_EQ(Marks(), Only(4));

    Call_Game_MenuScreenControllerB_CloseLanguagePanel(hub);
    EXPECT_FALSE(m_Languages->IsSelfActive());
}

// A device language of the list the game has no texts for (Japanese, Korean, Thai) is shown in English: the
// panel marks English, the language the player reads; German and English mark themselves.
TEST_F(MenuOptionsTest, TheLanguagePanelMarksTheLanguageWhoseTextsAreShown)
{
    Game_MenuScreenControllerB_t* hub = MakeOfferHub();
    const struct
    {
        const char* language;
        int mark;
    } cases[] = {{"Japanese", 4}, {"Korean", 4}, {"Thai", 4}, {"German", 5}, {"English", 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.language);
        Call_Game_GameState_set_Language_String(S(c.language));
        Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
        ASSERT_EQ(test_support::RaisedBy([&] { Call_Game_MenuScreenControllerB_OpenLanguagePanel(hub); }), "");
        EXPECT_EQ(Marks(), Only(c.mark));
        Call_Game_MenuScreenControllerB_CloseLanguagePanel(hub);
    }
}

} // namespace menu_options_tests
