// The player stats calculator's level arithmetic over the shipped level table (threshold of level L is
// 100 L^2): levels at and around the thresholds, the top level and beyond, the experience inside a level,
// the singleton under the singletons parent; and the Game Center level achievements and level progress
// reported for the level of the saved experience.
#include "CsvTableFixture.h"

namespace
{

class PlayerStatsTest : public CsvTableTest
{
protected:
    void SetUp() override
    {
        CsvTableTest::SetUp();
        PutShippedTable("levels");
        Call_Game_LevelTable_Load(Call_Game_LevelTable_get_Instance());
        Call_Game_SaveSetup_FillCheckTable();
        Call_Game_GameState_set_ModeSlot_Int32(0);
        for (const char* key : {"gs.ExperienceText0", "gs.ExperienceText1"})
            Call_VornaEngine_PlayerPrefs_DeleteKey_String(Str(key));
        Call_Game_GameState_set_ExperienceIntMode0_Int32(0);
        Call_Game_NativeGameCenter_ResetAchievements();
    }
    void TearDown() override
    {
        Statics_Game_PlayerStats()->instance = nullptr;
        CsvTableTest::TearDown();
    }
    static int32_t LevelOf(int64_t experience)
    {
        return Call_Game_PlayerStats_LevelFromExperience_Int64(Call_Game_PlayerStats_get_Instance(), experience);
    }
    static float Progress(const char* id) { return Call_Game_NativeGameCenter_GetAchievementProgress_String(Str(id)); }
};

TEST_F(PlayerStatsTest, LevelsChangeWhenATotalReachesItsLevelsThreshold)
{
    const std::pair<int64_t, int32_t> cases[] = {
        {-5, 1},           {0, 1},           {99, 1},          {100, 2},          {101, 2},
        {399, 2},          {400, 3},         {84099, 29},      {84100, 30},       {1904399, 138},
        {1904400, 139},    {1932099, 139},   {1932100, 139},   {1932101, 140},    {12345678901LL, 140},
    };
    for (const auto& [experience, level] : cases)
        EXPECT_EQ(LevelOf(experience), level) << experience;
}

TEST_F(PlayerStatsTest, ExperienceInsideALevelCountsFromThePreviousThreshold)
{
    Game_PlayerStats_t* stats = Call_Game_PlayerStats_get_Instance();
    EXPECT_EQ(Call_Game_PlayerStats_ExperienceIntoLevel_Int64_Int32(stats, 50, 1), 50);
    EXPECT_EQ(Call_Game_PlayerStats_ExperienceIntoLevel_Int64_Int32(stats, 450, 3), 50);
    // Beyond the top the level is capped: counted from level 138's threshold.
    EXPECT_EQ(Call_Game_PlayerStats_ExperienceIntoLevel_Int64_Int32(stats, 1932101, 140), 27701);
    EXPECT_EQ(Call_Game_PlayerStats_GetLevelValue_Int32(30), 5900);
    EXPECT_EQ(Call_Game_PlayerStats_GetLevelValue_Int32(500), 27700);
}

// The attribute codes' colours, 101 to 108; any other code is clear black.
TEST_F(PlayerStatsTest, AttributeCodesHaveTheirColours)
{
    struct Case
    {
        int32_t code;
        float r, g, b, a;
    };
    const Case cases[] = {
        {101, 1.0f, 1.0f, 1.0f, 1.0f},  {102, 0.8f, 0.25f, 0.25f, 1.0f}, {103, 0.3f, 0.4f, 1.0f, 1.0f},
        {104, 1.0f, 0.85f, 0.32f, 1.0f}, {105, 0.5f, 1.0f, 0.3f, 1.0f},  {106, 0.25f, 0.75f, 1.0f, 1.0f},
        {107, 0.85f, 0.35f, 0.85f, 1.0f}, {108, 1.0f, 0.5f, 0.0f, 1.0f}, {100, 0, 0, 0, 0},
        {109, 0, 0, 0, 0},                {150, 0, 0, 0, 0},             {-101, 0, 0, 0, 0},
    };
    Game_PlayerStats_t* stats = Call_Game_PlayerStats_get_Instance();
    for (const Case& c : cases)
    {
        const VornaEngine_Color_t colour = Call_Game_PlayerStats_GetColorByCode_Int32(stats, c.code);
        EXPECT_FLOAT_EQ(colour.r, c.r) << c.code;
        EXPECT_FLOAT_EQ(colour.g, c.g) << c.code;
        EXPECT_FLOAT_EQ(colour.b, c.b) << c.code;
        EXPECT_FLOAT_EQ(colour.a, c.a) << c.code;
    }
}

TEST_F(PlayerStatsTest, TheSingletonLivesUnderTheSingletonsParent)
{
    Game_PlayerStats_t* stats = Call_Game_PlayerStats_get_Instance();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(Call_Game_PlayerStats_get_Instance(), stats);
    VornaEngine_Transform_t* parent = Call_VornaEngine_Transform_get_parent(Call_VornaEngine_Component_get_transform(stats));
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(Text(Call_VornaEngine_Object_get_name(parent)), "Game Data");
    // Destroyed, it is made anew.
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(stats));
    EXPECT_EQ(Statics_Game_PlayerStats()->instance, nullptr);
    Game_PlayerStats_t* again = Call_Game_PlayerStats_get_Instance();
    EXPECT_NE(again, nullptr);
    EXPECT_NE(again, stats);
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(again));
    // Without the parent object nothing is made.
    m_DataRoot->SetName("Elsewhere");
    EXPECT_EQ(RaisedClass([] { Call_Game_PlayerStats_get_Instance(); }), "NullReferenceException");
}

// Exactly one level achievement, the highest reached, and one event of group A on every check.
TEST_F(PlayerStatsTest, LevelAchievementsFollowTheLevelOfTheSavedExperience)
{
    struct Case
    {
        int64_t experience;  // level
        const char* completed;
    };
    const Case cases[] = {
        {84099, nullptr},            // 29
        {84100, "vorna.level.30"},   // 30
        {348099, "vorna.level.30"},  // 59
        {348100, "vorna.level.60"},  // 60
        {810000, "vorna.level.90"},  // 91
        {902500, "vorna.level.90"},  // 96
    };
    const char* levelIds[] = {"vorna.level.90", "vorna.level.60", "vorna.level.30"};
    for (const Case& c : cases)
    {
        Call_Game_NativeGameCenter_ResetAchievements();
        Call_Game_GameState_set_Experience_Int64(c.experience);
        Call_Game_GameCenterLink_CheckLevelAchievements();
        for (const char* id : levelIds)
            EXPECT_EQ(Progress(id), c.completed && std::string(id) == c.completed ? 100.5f : 0.0f)
                << c.experience << " " << id;
        EXPECT_EQ(Progress("vorna.eventa.1"), 100.0f) << c.experience;
        EXPECT_EQ(Progress("vorna.eventa.5"), 20.0f) << c.experience;
        EXPECT_EQ(Progress("vorna.eventa.10"), 10.0f) << c.experience;
    }
    // Events add up; a completed level achievement is not submitted again.
    Call_Game_NativeGameCenter_SubmitAchievementProgress_String_Single_Boolean(Str("vorna.level.90"), 104.0f, true);
    Call_Game_GameCenterLink_CheckLevelAchievements();
    EXPECT_EQ(Progress("vorna.level.90"), 104.0f);
    EXPECT_EQ(Progress("vorna.eventa.5"), 40.0f);
}

// Level progress is set, not added: level n is n/10, n/30, n/60 and n/90 of 100 %.
TEST_F(PlayerStatsTest, LevelProgressIsSetFromThePlayerLevel)
{
    Call_Game_NativeGameCenter_SubmitAchievementProgress_String_Single_Boolean(Str("vorna.levelp.90"), 80.0f, true);
    Call_Game_GameState_set_Experience_Int64(202500);  // level 46
    Call_Game_GameCenterLink_SetLevelProgress();
    EXPECT_EQ(Progress("vorna.levelp.10"), 460.0f);
    EXPECT_FLOAT_EQ(Progress("vorna.levelp.30"), 153.33333f);
    EXPECT_FLOAT_EQ(Progress("vorna.levelp.60"), 76.666667f);
    EXPECT_FLOAT_EQ(Progress("vorna.levelp.90"), 51.111111f);
    // In mode 1 the second set's experience decides, beyond the int range as text.
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Call_Game_GameState_set_Experience_Int64(5000000000LL);
    Call_Game_GameCenterLink_SetLevelProgress();
    EXPECT_EQ(Progress("vorna.levelp.10"), 1400.0f);
    Call_Game_GameState_set_ModeSlot_Int32(0);
    Call_Game_GameCenterLink_SetLevelProgress();
    EXPECT_EQ(Progress("vorna.levelp.10"), 460.0f);
}

// The class holds seven element resistances; the bonus factor is always 2.5. (The caches' values after
// a calculation are in PlayerStatsCalcTests.cpp.)
TEST_F(PlayerStatsTest, TheCalculatorHoldsSevenResistancesAndItsBonusFactorIsTwoAndAHalf)
{
    auto* statics = Statics_Game_PlayerStats();
    zentu::gen::EnsureClassConstructor(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Game_PlayerStats));
    ASSERT_NE(statics->elementResistance, nullptr);
    EXPECT_EQ(statics->elementResistance->length, 7u);
    EXPECT_EQ(Call_Game_PlayerStats_GetBonusFactor(), 2.5f);
}

} // namespace
