// The battle's experience added with one growth roll a level gained (0.3 s apart, the busy message around
// them), on the small level table of ResultFixture.h: nothing at the highest level, a level only for a point
// beyond its span, two levels, and no level past the highest; and the reward choices of the shipped pick
// table's group 3 (rows 6 to 8, each the only row of its category) in the three boxes.
#include "ResultFixture.h"

namespace reward_choice_tests
{

using game_test::S;
using game_test::Utf8;

class RewardChoiceTest : public ResultTest
{
protected:
    bool BusyEnded() const
    {
        for (const std::string& m : Messages())
            if (m == "ShowBusy:False")
                return true;
        return false;
    }
    static int Growth(const std::vector<int32_t>& before, const std::vector<int32_t>& after)
    {
        int grown = 0;
        for (size_t i = 0; i < before.size(); ++i)
            grown += after[i] - before[i];
        return grown;
    }
    static std::string Sprite(GameObject& o)
    {
        return Utf8(Call_Game_AtlasSprite_get_spriteName(Component<Game_AtlasSprite_t>(o, zentu::gen::kType_Game_AtlasSprite)));
    }
    static GameObject& ChildOf(GameObject& parent, const char* name)
    {
        Transform* t = parent.GetTransformPtr()->Find(name);
        EXPECT_NE(t, nullptr) << name;
        return *t->GetGameObjectPtr();
    }
    // Group 5 of a small pick table: a free gold box, a gem-priced potion box and a gold-priced elixir box.
    void PutPriceTable()
    {
        PutText("tables/random_picks",
                "id,category,group,p3,p4,v5,p6,p7,p8,p9,p10,weight\n"
                "1,0,5,battle.pick.gold,battle.pick.gold.desc,1,icon_jump,40,0,0,button_base,100\n"
                "2,1,5,battle.pick.potions,battle.pick.potions.desc,1,icon_skill_2,3,2,7,button_base,100\n"
                "3,2,5,battle.pick.elixir,battle.pick.elixir.desc,1,icon_attack,1,1,1200,button_base,100\n");
        Call_Game_RandomPickTable_Load(Call_Game_RandomPickTable_get_Instance());
    }
    struct PriceCase
    {
        std::string language;
        std::string free;
        std::string gems;
        std::string gold;
    };
    // Each language's table loaded, the choices drawn from group 5: the three boxes' price lines; English again
    // at the end.
    void ExpectPriceLines(const std::vector<PriceCase>& cases)
    {
        for (const PriceCase& c : cases)
        {
            Call_Game_GameState_set_Language_String(S(c.language.c_str()));
            Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
            StartWith("ShowRewardChoices", 5);
            RunFor(0.6f);
            ASSERT_TRUE(m_Picks->IsActive()) << c.language;
            EXPECT_EQ(LabelText(ChildOf(*m_Boxes[0], "Extra")), c.free) << c.language;
            EXPECT_EQ(LabelText(ChildOf(*m_Boxes[1], "Extra")), c.gems) << c.language;
            EXPECT_EQ(LabelText(ChildOf(*m_Boxes[2], "Extra")), c.gold) << c.language;
        }
        Call_Game_GameState_set_Language_String(S("English"));
        Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
    }
};

TEST_F(RewardChoiceTest, AtTheHighestLevelTheExperienceIsSavedAndNothingElseHappens)
{
    ResultBattle();
    m_Screen->experienceAtStart = 2100; // the threshold of level 6, the highest: level 6
    Earned(500.0f);
    const std::vector<int32_t> before = SavedStats();
    Start("GrantBattleExperience");
    RunFor(1.0f);
    EXPECT_EQ(Call_Game_GameState_get_Experience(), 2600);
    EXPECT_EQ(m_Screen->experienceAtStart, 2100) << "not refreshed";
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(SavedStats(), before);
}

// From 0 (level 1 spans 100): 100 points fill level 1 without passing it, 101 pass it; 400 pass level 1 at
// the 101st point and level 2 (100 + 200) at the 301st; from level 5 (1400, 400 of its 500) 5000 points
// pass level 5 at the 101st point and stop at level 6, the highest.
TEST_F(RewardChoiceTest, EachLevelPassedRollsTheGrowthOnceAndNoneIsPassedBeyondTheHighest)
{
    const struct
    {
        int64_t start;
        float earned;
        int levelUps;
    } cases[] = {{0, 100.0f, 0}, {0, 101.0f, 1}, {0, 400.0f, 2}, {1400, 5000.0f, 1}};
    for (const auto& c : cases)
    {
        ResultBattle();
        m_Screen->experienceAtStart = c.start;
        Earned(c.earned);
        const std::vector<int32_t> before = SavedStats();
        Start("GrantBattleExperience");
        EXPECT_EQ(Call_Game_GameState_get_Experience(), c.start + static_cast<int64_t>(c.earned));
        EXPECT_EQ(Messages().front(), "ShowBusy:True");
        // Each roll is followed by 0.3 s; the busy message ends a frame after the last wait.
        if (c.levelUps > 0)
        {
            RunFor(0.3f * static_cast<float>(c.levelUps) - 0.04f);
            EXPECT_FALSE(BusyEnded()) << c.start << " " << c.earned;
        }
        RunFor(0.08f);
        EXPECT_TRUE(BusyEnded()) << c.start << " " << c.earned;
        const int grown = Growth(before, SavedStats());
        EXPECT_GE(grown, c.levelUps);
        EXPECT_LE(grown, 8 * c.levelUps);
        EXPECT_EQ(m_Screen->experienceAtStart, c.start + static_cast<int64_t>(c.earned)) << "a second run gains nothing";
        DestroyEverything();
        Statics_Game_OnlineMessageLog()->entries = New_System_Collections_ArrayList();
    }
}

// The growth of every level passed is saved in the frame that saves the experience: the save (the
// preferences as a restarted game reads them again) never holds a level without its growth, whenever the
// 0.6 s of the two levels' busy time is killed. From 0, 400 points pass levels 1 and 2 (level 3): each
// level's growth adds 1 to 8 points to the stats, and the stats of every frame's save are those the
// sequence ends with (a save in between held the first level's growth alone). A few random sequences.
TEST_F(RewardChoiceTest, AKillAtAnyTickLeavesASaveWhoseLevelAndStatsAgree)
{
    for (int32_t seed = 1; seed <= 8; ++seed)
    {
        SCOPED_TRACE(seed);
        Call_VornaEngine_Random_set_seed_Int32(seed);
        ResultBattle();
        m_Screen->experienceAtStart = 0;
        Earned(400.0f);
        const std::vector<int32_t> before = SavedStats();
        Start("GrantBattleExperience");
        std::vector<std::vector<int32_t>> saves;
        for (int frame = 0; frame <= 40; ++frame)
        {
            Call_Game_GameState_ReloadSavedTables();
            const int32_t level = Call_Game_PlayerStats_LevelFromExperience_Int64(
                zentu::gen::NotNull(Call_Game_PlayerStats_get_Instance()), Call_Game_GameState_get_Experience());
            ASSERT_EQ(level, 3) << frame;
            const int grown = Growth(before, SavedStats());
            ASSERT_GE(grown, 2) << "frame " << frame << ": level 3 without its growth";
            ASSERT_LE(grown, 16) << frame;
            saves.push_back(SavedStats());
            Frame();
        }
        EXPECT_TRUE(BusyEnded());
        for (size_t frame = 0; frame < saves.size(); ++frame)
            ASSERT_EQ(saves[frame], saves.back()) << "frame " << frame << ": level 3 with one level's growth";
        DestroyEverything();
        Statics_Game_OnlineMessageLog()->entries = New_System_Collections_ArrayList();
    }
}

// A lost battle's end leaves for the menu through the exit, which first runs the battle's experience
// (a lost battle shows no result panel, whose experience bar saves a won one's). From 250 (level 2, 150 of its 200)
// 120 points pass level 2 at the 51st point: the total 370 is saved, the growth rolled once, the busy
// message sent around it, and the menu loads only after the roll's 0.3 s. With the battle already marked
// ended the exit does not run it again, so a second exit gains nothing.
TEST_F(RewardChoiceTest, ALostBattlesExitSavesItsExperienceOnceBeforeTheMenuLoads)
{
    ResultBattle();
    m_Screen->stageDirector = m_Director;
    m_Screen->experienceAtStart = 250;
    Call_Game_GameState_set_Experience_Int64(250);
    Earned(120.0f);
    const std::vector<int32_t> before = SavedStats();
    FlowScenes::Requested().clear();
    StartWith("EndLostBattle", 2);
    RunFor(1.9f);
    EXPECT_EQ(Call_Game_GameState_get_Experience(), 250) << "nothing before the banner's two seconds";
    RunFor(0.12f);
    EXPECT_EQ(Call_Game_GameState_get_Experience(), 370);
    EXPECT_TRUE(m_Screen->battleEnded);
    EXPECT_EQ(Messages().front(), "ShowBusy:True");
    EXPECT_TRUE(FlowScenes::Requested().empty()) << "the exit waits for the experience";
    RunFor(0.4f);
    EXPECT_TRUE(BusyEnded());
    EXPECT_EQ(FlowScenes::Requested(), (std::vector<std::string>{"Hub"}));
    const int grown = Growth(before, SavedStats());
    EXPECT_GE(grown, 1);
    EXPECT_LE(grown, 8);
    const std::vector<int32_t> after = SavedStats();
    Start("ExitToMenu");
    RunFor(0.5f);
    EXPECT_EQ(Call_Game_GameState_get_Experience(), 370) << "a second exit gains nothing";
    EXPECT_EQ(SavedStats(), after);
}

// Kind 3 at tier limit 3: the panel retitled and marked, the result's rating hidden; the free gold box's
// amount grows by (3 - 1) x 1000; the gold-priced box shows its price, the gem-priced one its price and no
// suffix.
TEST_F(RewardChoiceTest, TheThreeDrawnRewardsFillTheBoxesAndTagThemWithTheirRows)
{
    Call_Game_GameState_set_TierLimitMode0_Int32(3);
    ResultBattle();
    GameObject& panel = *m_Picks;
    panel.GetTransformPtr()->SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
    StartWith("ShowRewardChoices", 3);
    RunFor(0.4f);
    EXPECT_FALSE(panel.IsActive()) << "after 0.5 s";
    RunFor(0.2f);
    ASSERT_TRUE(panel.IsActive());
    EXPECT_TRUE(m_Kind3Mark->IsActive());
    EXPECT_EQ(LabelText(*m_PickTitle), "Bonus rewards");
    EXPECT_EQ(LabelText(*m_PickSubtitle), "Pick one more");
    EXPECT_FALSE(ChildOf(*m_Result, "Rating").IsSelfActive());
    EXPECT_FLOAT_EQ(panel.GetTransformPtr()->GetLocalPosition().y, 70.0f);
    const struct
    {
        std::string icon, name, extra, description;
        int32_t row;
    } boxes[] = {
        {"icon_skill_1", "Gold x2,500", "Cost: free", "A pouch of coins", 6},
        {"icon_skill_2", "Potions x3", "300 gold", "Three healing potions", 7},
        {"icon_attack", "Elixir x1", "5 gems", "A rare elixir", 8},
    };
    for (int b = 0; b < 3; ++b)
    {
        GameObject& box = *m_Boxes[b];
        EXPECT_EQ(Sprite(ChildOf(box, "Icon")), boxes[b].icon) << b;
        EXPECT_EQ(LabelText(ChildOf(box, "Name")), boxes[b].name) << b;
        EXPECT_EQ(LabelText(ChildOf(box, "Extra")), boxes[b].extra) << b;
        EXPECT_EQ(LabelText(ChildOf(box, "Description")), boxes[b].description) << b;
        EXPECT_EQ(Sprite(ChildOf(box, "Frame")), "button_base") << b;
        EXPECT_EQ(Component<Game_ListEntryData_t>(ChildOf(box, "Frame"), zentu::gen::kType_Game_ListEntryData)->rowKey, boxes[b].row) << b;
    }
    Call_Game_GameState_set_TierLimitMode0_Int32(1);
}

// Another kind keeps the titles and hides the kind-3 mark; a challenge run keeps the panel where it is.
TEST_F(RewardChoiceTest, AnotherKindHasNoMarkAndAChallengeKeepsThePanelsPlace)
{
    PutText("tables/random_picks", "id,category,group,p3,p4,v5,p6,p7,p8,p9,p10,weight\n1,0,5,battle.pick.gold,battle.pick.gold.desc,1,icon_jump,40,0,0,"
                                   "button_base,100\n2,1,5,a,b,0,c,1,0,0,button_base,100\n3,2,5,a,b,0,c,1,0,0,button_base,100\n");
    Call_Game_RandomPickTable_Load(Call_Game_RandomPickTable_get_Instance());
    Call_Game_GameState_set_FlagA_Boolean(true);
    ResultBattle();
    m_Picks->GetTransformPtr()->SetLocalPosition(Vector3f(5.0f, 6.0f, 0.0f));
    m_Kind3Mark->Activate();
    {
        LogCapture quiet; // the challenge's own set-up
        StartWith("ShowRewardChoices", 5);
        RunFor(0.6f);
    }
    Call_Game_GameState_set_FlagA_Boolean(false);
    EXPECT_TRUE(m_Picks->IsActive());
    EXPECT_FALSE(m_Kind3Mark->IsSelfActive());
    EXPECT_EQ(LabelText(*m_PickTitle), "");
    EXPECT_TRUE(ChildOf(*m_Result, "Rating").IsSelfActive());
    EXPECT_FLOAT_EQ(m_Picks->GetTransformPtr()->GetLocalPosition().y, 6.0f);
    // Not the tiered icon: the amount is the table's.
    EXPECT_EQ(LabelText(ChildOf(*m_Boxes[0], "Name")), "Gold x40");
}

// The price lines in the player's language: the free box's (the unit word and "free"), the gem-priced box's and
// the gold-priced box's (the price and its currency's word) read as the language's table words them, in English
// and in German (they once read "Preis: free" and "7 gems" in German; a gold price and the shipped gem box's
// price were the number alone, which left the player to guess what a box would cost).
TEST_F(RewardChoiceTest, ThePriceLinesAreWordedInThePlayersLanguage)
{
    PutPriceTable();
    ResultBattle();
    ExpectPriceLines({{"English", "Cost: free", "7 gems", "1,200 gold"}, {"German", "Preis: gratis", "7 Edelsteine", "1,200 Gold"}});
}

// Japanese and Korean word the unit as the free box's whole line in their own tables; a player of either
// language without its table reads the English table, and so the English whole line (Japanese with the
// English fallback once showed "Cost" alone). With a Japanese table of its own the unit word stands alone.
TEST_F(RewardChoiceTest, TheUnitWordStandsAloneOnlyInTheLanguagesOwnTable)
{
    PutPriceTable();
    ResultBattle();
    ExpectPriceLines({{"Japanese", "Cost: free", "7 gems", "1,200 gold"}, {"Korean", "Cost: free", "7 gems", "1,200 gold"}});
    const std::string free = "\xE7\x84\xA1\xE6\x96\x99";
    PutText("tables/texts_ja", "key,text\nbattle.pick.unit," + free +
                                   "\nbattle.pick.gem_price,{0} G\nbattle.pick.gold_price,{0} g\nbattle.pick.gold,Gold\nbattle.pick.potions,Potions\n"
                                   "battle.pick.elixir,Elixir\n");
    ExpectPriceLines({{"Japanese", free, "7 G", "1,200 g"}});
}

} // namespace reward_choice_tests
