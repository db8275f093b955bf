// The hub menu's captions: the lookup of every caption (and of the stat panel's labels, kept unwritten),
// the texts in the current language with the hero-kind, music and sound, version and Game Center lines,
// the top bar's layout by language; and the level and status captions: the level line with the
// experience percentage and bar from the level table, the cycle label, the stage caption by tier, one level
// gained or a level chosen, the hero-kind switch and the set-bonus badge's tint.
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "CsvTableFixture.h"
#include "MenuCaptionFixture.h"
#include "tests/support/LogCapture.h"

namespace
{

using MenuLanguageTest = MenuCaptionTest;

// Checks one English pass from end to end: which labels it writes, which it only looks up, and
// which sizes and places it changes. The text "scene" is what a label holds until something writes
// it, so expecting "scene" means the pass must leave that label alone.
TEST_F(MenuLanguageTest, CaptionsTakeTheirTextsAndTheSettingsLines)
{
    MakeHub();
    Frame();
    // Read before the pass, because the inbox label has to come out with the size it went in with.
    const int32_t sceneFontSize = FontSize("InboxButton/Label");
    // Both settings are stored as "off" flags: 1 gives "Music: OFF" and 0 gives "Sound: ON". Using
    // a different value for each shows that the two lines don't read each other's setting.
    Call_Game_GameState_set_PrefsIntA_Int32(1);  // music off
    Call_Game_GameState_set_PrefsIntB_Int32(0);  // sound effects on
    Apply("English");

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"TopBar/GoldCaption", "Gold"},
        {"TopBar/OptionsButton/Label", "Options"},
        {"MenuRoot/HeroKindButton/Label", "HERO: INSTANT"},
        {"Inventory/Title", "Inventory"},
        {"Inventory/Tab3/Label", "Accessories"},
        {"Inventory/DetailButton/Label", "Details"},
        {"Inventory/SellButton/Label", "Sell items"},
        {"SellPopup/Label", "Sell the marked items?"},
        {"SellPopup/YesButton/Label", "OK"},
        {"SellPopup/NoButton/Label", "Close"},
        {"Equipment/Label", "Equipment"},
        {"Shop/ModeLabel", "Run"},
        {"DetailBody/DetailCaption", "Details"},
        {"Detail/DetailCaption", "Details"},
        {"DetailBody/OptionsCaption", "Options"},
        {"DetailBody/SkillsCaption", "Skills :"},
        {"DetailBody/UpgradeButton/Label", "Upgrade"},
        {"DetailBody/CloseButton/Label", "Close"},
        {"Detail/CloseButton/Label", "Close"},
        {"Options/Label", "Settings"},
        {"Options/MusicButton/Label", "Music: OFF"},
        {"Options/SoundButton/Label", "Sound: ON"},
        {"Options/SupportButton/Label", "Support"},
        {"Options/StoreButton/Label", "Visit our page"},
        {"Options/FollowButton/Label", "Follow us"},
        {"Options/PrivacyButton/Label", "Privacy"},
        {"Options/VersionNumber", "Version 1.0.0"},
        {"Challenge/StartButton/Label", "Start"},
        {"NoticePopup/OkButton/Label", "OK"},
        {"Daily/Label", "Daily offer"},
        {"OfferE/Label", "Gem pack"},
        {"SideC/Content/CloseLabel", "Close"},
        {"SideC/Content/OkLabel", "OK"},
        {"SideC/Content/TitleLabel", "Stats"},
        {"SideC/Caption", "Character"},
        // Written by the options popup's own refresh, and only with a Game Center player.
        {"Options/CycleButton/Label", "scene"},
        {"Options/CycleState", "scene"},
        // The link rewards' own set-up writes their captions, which no other caption shares.
        {"Options/LinkButtonA/Label", "scene"},
        {"Options/LinkButtonB/Label", "scene"},
        {"Options/PlayerIdLabel", "scene"},
        // Looked up and kept; the stat panel's refresh writes them.
        {"SideC/Stat1", "scene"},
        {"SideB/Summary6", "scene"},
    };
    // EXPECT rather than ASSERT, with the path in the message, so one run reports each caption
    // that differs instead of stopping at the first.
    for (const auto& [path, text] : expected)
        EXPECT_EQ(HubText(path), text) << path;
    // Looked up through the menu's own field rather than by path; the pass keeps the label but
    // writes no text to it.
    EXPECT_EQ(Text(m_Menu->optionsPopupCaption10), "scene");
    // Compares the kept pointer with the component at that path. The text could not prove the
    // lookup here, since unwritten labels all read "scene" and a field holding the wrong one would
    // look the same.
    EXPECT_EQ(m_Menu->statPanelLabel48, LabelOf(Find(*m_Hub, "SideC/Stat48")));
    EXPECT_EQ(m_Menu->statSummaryLabel4, LabelOf(Find(*m_Hub, "SideB/Summary4")));
    EXPECT_EQ(m_Menu->offerGroupDCaption1, LabelOf(Find(*m_Hub, "OfferD/Label")));
    // The menu popup filled its own texts for the language.
    EXPECT_FALSE(game_test::Utf8(m_MenuPopup->hiddenSlotText).empty());
    // English is the fifth of the list: the longer captions get the smaller size, the third layout child
    // its narrow place, the others keep theirs.
    for (const char* path : {"GemsCaption", "EnergyCaption", "ShopButton/Label", "OptionsButton/Label"})
        EXPECT_EQ(FontSize(path), 52) << path;
    EXPECT_EQ(FontSize("InboxButton/Label"), sceneFontSize);
    // English takes -90 for the third layout child, where several other languages take -120; the
    // next test lists them.
    EXPECT_EQ(Layout("LayoutC"), Vector3f(-90.0f, 1.7f, 0.0f));
    // (5, 6, 7) is the place the scene gives the layout children, so equality means that the pass
    // did not move this one.
    EXPECT_EQ(Layout("LayoutA"), Vector3f(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(Layout("LayoutB"), Vector3f(5.0f, 6.0f, 7.0f));
}

// Runs the pass once per language and compares the font size, letter spacing and layout places
// with what the scene had. A value the language doesn't change must equal the scene's, not merely
// look plausible.
TEST_F(MenuLanguageTest, TopBarLayoutFollowsTheLanguage)
{
    // One row per language. The three vectors are the expected places of LayoutA, LayoutB and
    // LayoutC, in that order.
    struct Case
    {
        const char* language;
        // True when the gems and energy captions drop to size 52.
        bool smallFont;
        // True when the same two captions are set closer together, with a spacing of -8.
        bool narrow;
        Vector3f first;
        Vector3f second;
        Vector3f third;
    };
    // Stands in a row for "not moved".
    const Vector3f scene(5.0f, 6.0f, 7.0f);
    // Simplified Chinese is the one row that moves LayoutB and narrows the spacing. "Klingon" is
    // no known language and shows the fallback: the scene's font, spacing and first two places,
    // with LayoutC at -90 as for Korean.
    const Case cases[] = {
        {"Korean", false, false, scene, scene, {-90.0f, 1.7f, 0.0f}},
        {"Japanese", false, false, scene, scene, {-120.0f, 1.7f, 0.0f}},
        {"ChineseSimplified", false, true, {-90.0f, -1.65f, 0.0f}, {-98.0f, 0.2f, 0.0f}, {-120.0f, 1.7f, 0.0f}},
        {"ChineseTraditional", true, false, scene, scene, {-90.0f, 1.7f, 0.0f}},
        {"German", false, false, {-86.0f, -1.65f, 0.0f}, scene, {-120.0f, 1.7f, 0.0f}},
        {"Spanish", false, false, {-90.0f, -1.65f, 0.0f}, scene, {-120.0f, 1.7f, 0.0f}},
        {"Portuguese", false, false, {-86.0f, -1.65f, 0.0f}, scene, {-120.0f, 1.7f, 0.0f}},
        {"Thai", false, false, scene, scene, {-120.0f, 1.7f, 0.0f}},
        {"Klingon", false, false, scene, scene, {-90.0f, 1.7f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        // A new hub for each row, because the pass writes only what its language changes. On a
        // shared hub, Traditional Chinese would still show the -8 spacing and the LayoutA place
        // that Simplified Chinese had just set.
        DestroyEverything();
        MakeHub();
        // Taken from the gems caption but also compared with the inbox label below, so the test
        // relies on the scene giving both the same size. The spacing on the next line is shared
        // with the energy and shop labels in the same way.
        const int32_t sceneSize = FontSize("GemsCaption");
        const int32_t sceneSpacing = Spacing("GemsCaption");
        Apply(c.language);
        // Compares two truth values, so a row fails both when the small size is missing and when
        // it turns up uninvited.
        EXPECT_EQ(FontSize("GemsCaption") == 52, c.smallFont) << c.language;
        EXPECT_EQ(FontSize("EnergyCaption") == 52, c.smallFont) << c.language;
        EXPECT_EQ(FontSize("InboxButton/Label"), sceneSize) << c.language;
        EXPECT_EQ(Spacing("GemsCaption"), c.narrow ? -8 : sceneSpacing) << c.language;
        EXPECT_EQ(Spacing("EnergyCaption"), c.narrow ? -8 : sceneSpacing) << c.language;
        // The shop label keeps its spacing even in the narrow language, although English gives it
        // the smaller font along with the gems and energy captions.
        EXPECT_EQ(Spacing("ShopButton/Label"), sceneSpacing) << c.language;
        EXPECT_EQ(Layout("LayoutA"), c.first) << c.language;
        EXPECT_EQ(Layout("LayoutB"), c.second) << c.language;
        EXPECT_EQ(Layout("LayoutC"), c.third) << c.language;
    }
    // The language is kept in the game state rather than in the hub, so it is put back for the
    // tests that follow.
    Call_Game_GameState_set_Language_String(game_test::S("English"));
}

// Covers the lines that depend on a saved value: the hero-kind caption, the Game Center id, and
// the music and sound captions with the opposite settings to the first test.
TEST_F(MenuLanguageTest, HeroKindAndGameCenterLinesFollowTheirSettings)
{
    struct Case
    {
        int stored;  // -1: nothing stored
        const char* playerId;
        const char* heroCaption;
        const char* idLine;
    };
    // An absent key reads as kind 0, "INSTANT". A value outside 0 and 1 writes no caption at all,
    // and an empty player id leaves the id line unwritten.
    const Case cases[] = {
        {-1, "", "HERO: INSTANT", "scene"},
        {1, "G:1234", "HERO: CHARGE", "Game Center: G:1234"},
        {0, "", "HERO: INSTANT", "scene"},
        {2, "", "scene", "scene"},
    };
    for (const Case& c : cases)
    {
        DestroyEverything();
        MakeHub();
        // -1 is never stored; it selects the branch below, which deletes the key so that a value
        // left by another test can't pass for "nothing stored".
        if (c.stored >= 0)
            Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(game_test::S("battle.HeroKind"), c.stored);
        else
            Call_VornaEngine_PlayerPrefs_DeleteKey_String(game_test::S("battle.HeroKind"));
        Call_Game_GameCenterLink_set_PlayerId_String(game_test::S(c.playerId));
        Call_Game_GameState_set_PrefsIntA_Int32(0);
        Call_Game_GameState_set_PrefsIntB_Int32(1);
        Apply("English");
        EXPECT_EQ(HubText("MenuRoot/HeroKindButton/Label"), c.heroCaption) << c.stored;
        EXPECT_EQ(HubText("Options/PlayerIdLabel"), c.idLine) << c.stored;
        EXPECT_EQ(HubText("Options/MusicButton/Label"), "Music: ON") << c.stored;
        EXPECT_EQ(HubText("Options/SoundButton/Label"), "Sound: OFF") << c.stored;
    }
}

// Spells out the steps of a language change: set the language, load its table, then write the
// captions. The table is loaded for the language set at that moment, so the order matters.
TEST_F(MenuLanguageTest, GermanTextsComeFromTheGermanTable)
{
    MakeHub();
    Call_Game_GameState_set_Language_String(game_test::S("German"));
    Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
    Call_Game_MenuScreenControllerB_ApplyLanguage(m_Menu);
    EXPECT_EQ(HubText("TopBar/GemsCaption"), "Edelsteine");
    EXPECT_EQ(HubText("DetailBody/SkillsCaption"), "Fähigkeiten :");
    EXPECT_EQ(HubText("SideC/Content/CloseLabel"), "Schließen");
    // The loaded table outlives the hub, so setting the language alone is not enough; the English
    // table has to be loaded again too.
    Call_Game_GameState_set_Language_String(game_test::S("English"));
    Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
}

// Pins the order inside the pass: the lookup of all captions comes before the first text. One
// missing object therefore leaves the whole menu in its old texts rather than half translated.
TEST_F(MenuLanguageTest, AMissingCaptionEndsTheLanguagePassBeforeAnyText)
{
    MakeHub();
    DestroyGameObjectHierarchy(Find(*m_Hub, "Options/CloseButton"));
    Call_Game_GameState_set_Language_String(game_test::S("English"));
    // Has to exist before the message is sent, since it checks what is logged from here on.
    LogCapture log;
    // Sent as a message instead of called directly; the exception then shows up in the log, where
    // the test looks for it.
    SendToHub("ApplyLanguage");
    EXPECT_TRUE(log.Contains("NullReferenceException")) << log.Text();
    EXPECT_EQ(HubText("TopBar/GoldCaption"), "scene");
    EXPECT_EQ(HubText("Inventory/Title"), "scene");
}

// ---- the level and status captions ----

class MenuLevelTest : public MenuCaptionTest
{
protected:
    // The base set-up comes first, as the hub is built on it. The name set last is the one that
    // follows the level in the level line.
    void SetUp() override
    {
        MenuCaptionTest::SetUp();
        MakeHub();
        Call_Game_GameState_set_TextA_String(game_test::S("Aria"));
    }
    // The level line is a child label of the sub panel, while the percentage below is the label on
    // the panel object itself.
    std::string LevelLine() { return HubText("SubPanel/Label"); }
    std::string Percentage() { return LabelText(*m_SubPanel); }
    // The filled share of the experience bar, from 0 for empty to 1 for full.
    float Bar()
    {
        return Call_Game_AtlasSprite_get_fillAmount(Component<Game_AtlasSprite_t>(Find(*m_SubPanel, "ExperienceBar"), zentu::gen::kType_Game_AtlasSprite));
    }
    static int64_t Experience() { return Call_Game_GameState_get_Experience(); }
    // The sum of the eight saved attribute values of the current set.
    static int32_t AttributeSum()
    {
        // Tests call this before and after an action and compare the sums, so it doesn't matter
        // which of the eight attributes grew.
        auto* values = Call_Game_DataHelper_LoadTableA();
        int32_t sum = 0;
        for (int32_t i = 0; i < 8; ++i)
            sum += Call_System_Collections_Generic_List_1_Int32_get_Item_Int32(values, i);
        return sum;
    }
};

// A total equal to a threshold already belongs to the next level: 100 reads as level 2 with 0 of
// its 300 (400 - 100), while 99 is still level 1.
TEST_F(MenuLevelTest, LevelLineShowsTheLevelTheNameAndTheShareOfTheLevel)
{
    struct Case
    {
        int64_t total;
        const char* line;
        const char* percent;
        float bar;
    };
    // Thresholds 100 x level squared: 1234 lies past level 3's 900, in level 4, whose span is 700 (1600 - 900):
    // 334 of 700. 99 is level 1's 99 of 100. 2 000 000 is past the top level's threshold (1 932 100): level 140,
    // 67 900 into a span of the top level's 27 700, so the bar starts empty.
    const Case cases[] = {
        {1234, "Lv.4  Aria", "47.7%", 334.0f / 700.0f},
        {99, "Lv.1  Aria", "99.0%", 0.99f},
        {100, "Lv.2  Aria", "0.0%", 0.0f},
        {2000000, "Lv.140  Aria", "0.0%", 0.0f},
    };
    for (const Case& c : cases)
    {
        Call_Game_GameState_set_Experience_Int64(c.total);
        // Made anew for each row, so a line logged for an earlier total can't satisfy this row's
        // checks.
        LogCapture log;
        Call_Game_MenuScreenControllerB_RefreshLevelDisplay(m_Menu);
        EXPECT_EQ(LevelLine(), c.line) << c.total;
        EXPECT_EQ(Percentage(), c.percent) << c.total;
        // The text is rounded to one decimal but the bar is not: 334 / 700 shows as "47.7%" and
        // fills about 0.47714, hence the tight tolerance.
        EXPECT_NEAR(Bar(), c.bar, 1e-6f) << c.total;
        EXPECT_TRUE(log.Contains("Menu: experience total " + std::to_string(c.total))) << log.Text();
        // The refresh does more than draw: it also sends the total experience, not the level, to
        // the Game Center board.
        EXPECT_TRUE(log.Contains("Game Center: score to vorna.board.level: " + std::to_string(c.total))) << log.Text();
    }
}

// The prefix needs the finished flag: with mode slot 1 kept and only IntC back at 0, the same
// level line loses it.
TEST_F(MenuLevelTest, FinishedSecondRunShowsTheMasterPrefix)
{
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Call_Game_GameState_set_IntC_Int32(1);
    Call_Game_GameState_set_Experience_Int64(450);  // past level 2's 400: level 3
    Call_Game_MenuScreenControllerB_RefreshLevelDisplay(m_Menu);
    EXPECT_EQ(LevelLine(), "[EXPERT] Lv.3  Aria");
    Call_Game_GameState_set_IntC_Int32(0);
    Call_Game_MenuScreenControllerB_RefreshLevelDisplay(m_Menu);
    EXPECT_EQ(LevelLine(), "Lv.3  Aria");
    // Reset last, so that IntC was cleared under the same mode slot it was set in.
    Call_Game_GameState_set_ModeSlot_Int32(0);
}

TEST_F(MenuLevelTest, CycleLabelNamesTheFirstCycleOrTheCyclesCleared)
{
    // The number shown is one less than the current cycle, as that one is still being played:
    // cycle 3 reads "Cycle 2 cleared". Cycle 1 has nothing cleared and gets its own text.
    for (const auto& [cycle, text] : std::vector<std::pair<int32_t, std::string>>{{1, "First cycle"}, {3, "Cycle 2 cleared"}, {2, "Cycle 1 cleared"}})
    {
        Call_Game_GameState_set_ModeValueB_Int32(cycle);
        Call_Game_MenuScreenControllerB_RefreshCycleLabel(m_Menu);
        EXPECT_EQ(HubText("TopBar/CycleLabel"), text) << cycle;
    }
}

TEST_F(MenuLevelTest, StageCaptionNamesTheTierAndTheUnlockedStage)
{
    // Stage 105 is shown as "1-5": the hundreds give the first number and the rest the second.
    Call_Game_GameState_set_UnlockedStage_Int32(105);
    // Tier 6 lies past the named tiers and shows the bare stage title. Tier 3 is covered by the
    // German test below.
    for (const auto& [tier, first] : std::vector<std::pair<int32_t, std::string>>{
             {1, "[EASY] Stage 1-5"}, {2, "[NORMAL] Stage 1-5"}, {4, "[EXPERT] Stage 1-5"}, {5, "[MASTER] Stage 1-5"}, {6, "Stage 1-5"}})
    {
        Call_Game_GameState_set_TierLimit_Int32(tier);
        Call_Game_MenuScreenControllerB_RefreshStageCaption(m_Menu);
        EXPECT_EQ(HubText("Shop/StageCaptionA"), first) << tier;
        // The second line describes the stage, so it stays the same whatever the tier.
        EXPECT_EQ(HubText("Shop/StageCaptionB"), "Clear the meadow of its monsters.") << tier;
    }
    // A finished second run replaces both lines, stage title and description alike.
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Call_Game_GameState_set_IntC_Int32(1);
    Call_Game_MenuScreenControllerB_RefreshStageCaption(m_Menu);
    EXPECT_EQ(HubText("Shop/StageCaptionA"), "Second run complete");
    EXPECT_EQ(HubText("Shop/StageCaptionB"), "Restart it to play again");
    Call_Game_GameState_set_IntC_Int32(0);
    Call_Game_GameState_set_ModeSlot_Int32(0);
}

// In German the tier prefixes, the cycles cleared and the finished run's prefix read German (they were once
// fixed English texts beside the German stage title).
TEST_F(MenuLevelTest, GermanCaptionsNameTheTierAndTheCyclesInGerman)
{
    // Language first, then its table, as the captions refreshed below take their words from the
    // loaded table.
    Call_Game_GameState_set_Language_String(game_test::S("German"));
    Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
    Call_Game_GameState_set_UnlockedStage_Int32(105);
    // Adds the two tiers the English test leaves out: 3, and 0 below the named range, which like 6
    // gets no prefix.
    for (const auto& [tier, first] : std::vector<std::pair<int32_t, std::string>>{
             {1, "[LEICHT] Stufe 1-5"}, {3, "[SCHWER] Stufe 1-5"}, {5, "[MEISTER] Stufe 1-5"}, {0, "Stufe 1-5"}})
    {
        Call_Game_GameState_set_TierLimit_Int32(tier);
        Call_Game_MenuScreenControllerB_RefreshStageCaption(m_Menu);
        EXPECT_EQ(HubText("Shop/StageCaptionA"), first) << tier;
    }
    Call_Game_GameState_set_ModeValueB_Int32(4);
    Call_Game_MenuScreenControllerB_RefreshCycleLabel(m_Menu);
    EXPECT_EQ(HubText("TopBar/CycleLabel"), "Durchgang 3 geschafft");
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Call_Game_GameState_set_IntC_Int32(1);
    Call_Game_GameState_set_Experience_Int64(450);
    Call_Game_MenuScreenControllerB_RefreshLevelDisplay(m_Menu);
    EXPECT_EQ(LevelLine(), "[EXPERTE] Lv.3  Aria");
    // Undoes the mode values, the language and the table, in the game state and the localization
    // manager, which the next test shares.
    Call_Game_GameState_set_IntC_Int32(0);
    Call_Game_GameState_set_ModeSlot_Int32(0);
    Call_Game_GameState_set_Language_String(game_test::S("English"));
    Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
}

// The level's share is written in the game's one form, a decimal point as the battle's results and the
// tables write it, whatever the user's locale and the texts' language (it once read "47,7%" beside English
// words under a French or German locale).
TEST_F(MenuLevelTest, TheShareOfTheLevelIsWrittenInTheLanguageOfTheTexts)
{
    // One total for all the rows, so only the culture and the language vary.
    Call_Game_GameState_set_Experience_Int64(1234); // level 4, 334 of 700
    struct Case
    {
        const char* culture;
        const char* language;
        const char* percent;
    };
    // French and German cultures would write a decimal comma by default. Each row still expects
    // the point, the one with German texts included, so neither the culture nor the language may
    // choose the separator.
    for (const Case& c : {Case{"fr-FR", "English", "47.7%"}, Case{"de-DE", "English", "47.7%"},
                          Case{"de-DE", "German", "47.7%"}, Case{"fr-FR", "Japanese", "47.7%"}})
    {
        // In place before the refresh, since the number is turned into text there, and held for
        // this row only.
        CurrentCultureScope culture(c.culture);
        Call_Game_GameState_set_Language_String(game_test::S(c.language));
        Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
        Call_Game_MenuScreenControllerB_RefreshLevelDisplay(m_Menu);
        EXPECT_EQ(Percentage(), c.percent) << c.culture << " " << c.language;
    }
    Call_Game_GameState_set_Language_String(game_test::S("English"));
    Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
}

TEST_F(MenuLevelTest, GainingOneLevelSetsTheTotalPastTheLevelAndGrowsTheStatsOnce)
{
    Call_Game_GameState_set_Experience_Int64(1234);  // level 4
    // Read before the message, because the growth is saved with the new level and can only be seen
    // as a difference.
    const int32_t before = AttributeSum();
    LogCapture log;
    // The experience already gathered within level 4 is not carried over: 1234 and any other total
    // of that level end at the same 1601.
    SendToHub("GainOneLevel");
    // Level 4's threshold is 1600: the total becomes 1601, level 5; one growth adds 1 to 8 points.
    EXPECT_EQ(Experience(), 1601);
    EXPECT_EQ(LevelLine(), "Lv.5  Aria");
    // Level 5 runs from 1600 to 2500, and 1 / 900 is 0.11%, shown with one decimal.
    EXPECT_EQ(Percentage(), "0.1%");  // 1 of level 5's 900
    const int32_t grown = AttributeSum() - before;
    EXPECT_GE(grown, 1);
    EXPECT_LE(grown, 8);
}

// Unlike gaining a level, choosing one leaves the attributes alone. The total is set one point
// past the level's threshold: 10 gives 100 x 10 x 10 + 1 = 10001. Levels above 139 are held at
// 139, so 500 gives the same 1932101.
TEST_F(MenuLevelTest, ChoosingALevelSetsItsThresholdWithoutGrowth)
{
    for (const auto& [level, total] : std::vector<std::pair<int32_t, int64_t>>{{10, 10001}, {139, 1932101}, {500, 1932101}})
    {
        // Each row starts with this overlay panel active, and the call has to leave the menu not
        // busy.
        Find(*m_Overlay, "ExtraPanelB").Activate();
        const int32_t before = AttributeSum();
        Call_Game_MenuScreenControllerB_SetPlayerLevel_Int32(m_Menu, level);
        EXPECT_EQ(Experience(), total) << level;
        EXPECT_EQ(AttributeSum(), before) << level;
        EXPECT_FALSE(Busy()) << level;
    }
    // The last total is one past level 139's threshold of 1932100, so the line names level 140,
    // one above the level the call works with.
    EXPECT_EQ(LevelLine(), "Lv.140  Aria");
}

TEST_F(MenuLevelTest, HeroKindSwitchesBetweenTheTwoKindsOnly)
{
    const char* key = "battle.HeroKind";
    // The default of -1 tells a missing key from a stored 0, which the toggle itself treats alike.
    auto stored = [&] { return Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(game_test::S(key), -1); };
    // No language pass runs in this test, so the label lookup is called by hand before the toggle
    // has a caption to write.
    Call_Game_MenuScreenControllerB_FindCaptionLabels(m_Menu);
    Call_Game_MenuScreenControllerB_ToggleHeroKind(m_Menu);  // nothing stored reads as 0
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(HubText("MenuRoot/HeroKindButton/Label"), "HERO: CHARGE");
    Call_Game_MenuScreenControllerB_ToggleHeroKind(m_Menu);
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(HubText("MenuRoot/HeroKindButton/Label"), "HERO: INSTANT");
    // 5 is neither kind: the toggle neither corrects the stored value nor touches the caption,
    // which still shows the text of the switch before.
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(game_test::S(key), 5);
    Call_Game_MenuScreenControllerB_ToggleHeroKind(m_Menu);
    EXPECT_EQ(stored(), 5);
    EXPECT_EQ(HubText("MenuRoot/HeroKindButton/Label"), "HERO: INSTANT");
    // No click sound.
    EXPECT_EQ(m_Sounds.Plays("button_click"), 0);
}

TEST_F(MenuLevelTest, SetBonusBadgeTakesTheColourOfItsKind)
{
    GameObject& badge = Find(*m_Shop, "SetBadge");
    // Nine numbers in a fixed order: red, green and blue of the label, then of the icon, then of
    // the particles' start colour. The particles keep bytes, so those are divided by 255 to
    // compare on the same scale. Alpha is left out.
    auto colours = [&] {
        VornaEngine_Color_t label = Call_Game_Widget_get_color(reinterpret_cast<Game_Widget_t*>(LabelOf(Find(badge, "Label"))));
        VornaEngine_Color_t icon =
            Call_Game_Widget_get_color(reinterpret_cast<Game_Widget_t*>(Component<Game_AtlasSprite_t>(Find(badge, "Icon"), zentu::gen::kType_Game_AtlasSprite)));
        ColorRGBA32 start =
            static_cast<ParticleSystem*>(Find(badge, "Particle").QueryComponentExactClassID(ParticleSystem::kClassID))->initialModule.startColor.maxColor;
        return std::vector<float>{label.r, label.g, label.b, icon.r, icon.g, icon.b, start.r / 255.0f, start.g / 255.0f, start.b / 255.0f};
    };
    // Has to be read before the first tint, as kind 0 is checked against the badge's untouched
    // colours.
    const std::vector<float> scene = colours();
    Call_Game_MenuScreenControllerB_TintSetBonusBadge_Int32(m_Menu, 0);
    EXPECT_EQ(colours(), scene);
    Call_Game_MenuScreenControllerB_TintSetBonusBadge_Int32(m_Menu, 2);
    // Yellow (1, 235/255, 4/255); the particles' colour is kept in bytes.
    const std::vector<float> yellow = colours();
    const float expected[9] = {1.0f, 0.92156863f, 0.015686275f, 1.0f, 0.92156863f, 0.015686275f, 1.0f, 235.0f / 255.0f, 4.0f / 255.0f};
    // Yellow needs a tolerance because its parts are rounded fractions.
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(yellow[i], expected[i], 1e-5f) << i;
    Call_Game_MenuScreenControllerB_TintSetBonusBadge_Int32(m_Menu, 1);
    // Pure red can be compared exactly: 0 and 1 have no rounding as floats, and the bytes 0 and
    // 255 divide to exactly 0 and 1.
    EXPECT_EQ(colours(), (std::vector<float>{1, 0, 0, 1, 0, 0, 1, 0, 0}));
    Call_Game_MenuScreenControllerB_TintSetBonusBadge_Int32(m_Menu, 3);
    EXPECT_EQ(colours(), (std::vector<float>{1, 0, 0, 1, 0, 0, 1, 0, 0}));
}

} // namespace
