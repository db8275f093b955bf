// The stats calculator over one hand-made equipment set (five equipped pieces, their owned rows and the
// attribute table): every value below is worked out by hand from the rows and item records of the set, not
// taken from the code. Also the element table and the stage's element of the day, the sell value, an owned
// copy's stat list, the battle's attack, the slot rolls and the level-up growth of the saved attributes.
#include <ctime>

#include "RulesFixture.h"
#include "scripts/game/services/ScriptText.h"

namespace
{

class PlayerStatsCalcTest : public RulesTest
{
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        Call_Game_GameState_set_ModeSlot_Int32(0);
        Call_Game_GameState_set_FlagA_Boolean(false);
        Call_Game_GameState_set_FlagC_Boolean(false);
        Statics_Game_PlayerStats()->setBonusActive = false;
    }
    void TearDown() override
    {
        Call_Game_GameState_set_FlagA_Boolean(false);
        Statics_Game_PlayerStats()->instance = nullptr;
        RulesTest::TearDown();
    }

    struct Item
    {
        int32_t id, category, growth, grade, element;
        float speed;
        int32_t attack, armour, guard, perTier = 0, perLevel = 0;
        int32_t tableKind = 1;
    };
    static void PutItem(const Item& i)
    {
        Game_ItemRecord_t r{};
        r.itemId = i.id;
        r.categoryCode = i.category;
        r.tier = i.growth;
        r.grade = i.grade;
        r.spriteNumber = i.element;
        r.value6 = i.speed;
        r.value8 = i.attack;
        r.value9 = i.armour;
        r.value10 = i.guard;
        r.valuePerTier = i.perTier;
        r.valuePerLevel = i.perLevel;
        r.tableKind = i.tableKind;
        Call_Game_ItemTable_Add_Int32_Game_ItemRecord(i.id, r);
    }

    // The set: a weapon (class 1) of level 3, two pieces of item table 2 (classes 3 and 6) of levels 2 and
    // 4, two of item table 3 (classes 4 and 5) of levels 5 and 6.
    void StoreSet()
    {
        PutItem({8101, 1, 5, 2, 103, 1.5f, 100, 0, 0, 40, 12});
        PutItem({8201, 3, 4, 1, 101, 0.0f, 0, 50, 0, 0, 0, 2});
        PutItem({8202, 6, 2, 1, 101, 0.0f, 0, 30, 0, 0, 0, 2});
        PutItem({8301, 4, 3, 1, 101, 0.0f, 0, 0, 20, 0, 0, 3});
        PutItem({8302, 5, 1, 1, 101, 0.0f, 0, 0, 40, 0, 0, 3});
        Store(Attributes({20, 40, 100, 60, 25, 10, 4, 0}), 100);
        Store(Rows({OwnedRow(WithOptions(Owned{"1", "On", "8101", "1", "3"},
                                  {{1, "12"}, {2, "5"}, {9, "0.05"}, {10, "0.2"}, {11, "0.1"}, {23, "0.1"}})),
                    OwnedRow(WithOptions(Owned{"2", "Off", "8101", "1", "9"}, {{1, "500"}, {11, "0.9"}}))}),
              1);
        Store(Rows({OwnedRow(WithOptions(Owned{"1", "On", "8201", "3", "2"}, {{12, "0.1"}})),
                    OwnedRow(WithOptions(Owned{"2", "On", "8202", "6", "4"}, {{11, "0.05"}, {12, "0.2"}, {13, "0.1"}}))}),
              2);
        Store(Rows({OwnedRow(WithOptions(Owned{"1", "On", "8301", "4", "5"}, {{11, "0.04"}, {16, "7"}, {17, "3"}})),
                    OwnedRow(WithOptions(Owned{"2", "On", "8302", "5", "6"}, {{16, "2"}}))}),
              3);
        Store(Rows({SlotRow("1", "On", "8101", "1", "3", "0"), SlotRow("3", "On", "8201", "1", "2", "0"),
                    SlotRow("6", "On", "8202", "2", "4", "0"), SlotRow("4", "On", "8301", "1", "5", "0"),
                    SlotRow("5", "On", "8302", "2", "6", "0")}),
              4);
        Call_Game_CharacterData_Refresh();
    }
    static Game_PlayerStats_StaticFields* P() { return Statics_Game_PlayerStats(); }
    static int32_t Today()
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local.tm_mday;
    }
};

// Totals of the set: attribute 0 = 20 + 12, attribute 1 = 40 + 5; the speed factor
// S = (1 + 0.1) x (1 + 45 x 0.0005 + 0.05 + 0.04) = 1.1 x 1.1125 = 1.22375.
TEST_F(PlayerStatsCalcTest, AnEquipmentSetGivesItsHandWorkedStats)
{
    StoreSet();
    // Slot stats: 5 x 3 x 10 + 100; 4 x 2 + 50; 2 x 4 + 30; 3 x 5 + 20; 1 x 6 + 40.
    const std::pair<int32_t, float> equip[] = {{1, 250}, {2, 58}, {3, 38}, {4, 35}, {5, 46}, {0, 0}, {6, 0}};
    for (const auto& [type, value] : equip)
        EXPECT_FLOAT_EQ(Call_Game_PlayerStats_GetEquipStat_Int32(type), value) << type;

    EXPECT_NEAR(Call_Game_PlayerStats_CalcAttackBonus(), 0.32f, 1e-6f);
    EXPECT_NEAR(Call_Game_PlayerStats_CalcSpeedBonus(), 0.224f, 1e-6f);
    EXPECT_NEAR(Call_Game_PlayerStats_CalcCritChance(), 0.1f, 1e-6f);          // 0.05 + 25 x 0.002
    EXPECT_NEAR(Call_Game_PlayerStats_RecalcMultiplier(), 1.5f, 1e-6f);        // 0.2 + 1.3
    EXPECT_NEAR(Call_Game_PlayerStats_CalcCooldownReduction(), 0.1f, 1e-6f);
    EXPECT_NEAR(Call_Game_PlayerStats_CalcMaxHealth(), 1650.0f, 1e-3f);        // 60 x 25 x 1.1
    EXPECT_NEAR(Call_Game_PlayerStats_CalcDodgeChance(), 0.026f, 1e-6f);       // (200 + 58.5) / 10000
    EXPECT_NEAR(Call_Game_PlayerStats_CalcMoveSpeedBonus(), 0.19f, 1e-6f);     // 0.1 + 0.05 + 0.04
    // Armour (107 x 1.1 = 117.7 over 717.7), guard (102 x 1.1 = 112.2 over 612.2), then 1 - 0.836 x 0.8167.
    EXPECT_NEAR(Call_Game_PlayerStats_CalcDamageReduction(), 0.317f, 1e-6f);
    EXPECT_NEAR(P()->armourValue, 117.7f, 1e-3f);
    EXPECT_NEAR(Call_Game_PlayerStats_GetArmourValue(), 117.7f, 1e-3f);
    EXPECT_NEAR(P()->armourRatio, 0.1639961f, 1e-6f);
    EXPECT_NEAR(P()->guardRatio, 0.1832734f, 1e-6f);
    // 1.32 x 250 x 1.15 x 1.5 x 1.1 x 1.1125 = 696.62.
    EXPECT_FLOAT_EQ(Call_Game_PlayerStats_CalcCombatPower(), 697.0f);
    // 1650 / 0.836 / 0.974 / 0.8167 = 2481.08.
    EXPECT_FLOAT_EQ(Call_Game_PlayerStats_CalcEffectiveHealth(), 2481.0f);
    EXPECT_FLOAT_EQ(P()->effectiveHealth, 2481.0f);
    // Resistances: 1.1 x (35 + 46 + element value): 9, 3 and then 0 for the other five.
    EXPECT_FLOAT_EQ(Call_Game_PlayerStats_CalcElementResistance1(), 99.0f);
    EXPECT_FLOAT_EQ(Call_Game_PlayerStats_CalcElementResistance2(), 92.0f);
    EXPECT_NEAR(game::ElementsOf<float>(P()->elementResistance)[1], 92.4f, 1e-4f) << "cached unrounded";
    EXPECT_FLOAT_EQ(Call_Game_PlayerStats_CalcElementResistance7(), 89.0f);
    // Time factors: 1.5 x 1.22375 / -3 x 0.45 + 1.18 and 0.19 / -1.5 x 0.35 + 1.18.
    EXPECT_NEAR(Call_Game_PlayerStats_GetAttackTimeFactor(), 0.9046562f, 1e-5f);
    EXPECT_NEAR(Call_Game_PlayerStats_GetMoveTimeFactor(), 1.1356667f, 1e-5f);
    EXPECT_EQ(Text(Call_Game_PlayerStats_GetVariantName()), "");
}

TEST_F(PlayerStatsCalcTest, NothingEquippedReadsTheDefaultRecordAndTimeFactorsHaveAFloor)
{
    Store(Attributes({0, 0, 0, 0, 0, 0, 0, 0}), 100);
    Store("<Rows></Rows>", 1);
    Store("<Rows></Rows>", 2);
    Store("<Rows></Rows>", 3);
    Store("<Rows></Rows>", 4);
    Call_Game_CharacterData_Refresh();
    for (int32_t type = 1; type <= 5; ++type)
        EXPECT_FLOAT_EQ(Call_Game_PlayerStats_GetEquipStat_Int32(type), 0.0f) << type;
    // S = 1, no weapon speed, no move options: both are 1.18.
    EXPECT_NEAR(Call_Game_PlayerStats_GetAttackTimeFactor(), 1.18f, 1e-6f);
    EXPECT_NEAR(Call_Game_PlayerStats_GetMoveTimeFactor(), 1.18f, 1e-6f);

    // A very fast weapon (speed 10, no options): 1.18 - 1.5 is below the floor.
    PutItem({8111, 1, 0, 1, 101, 10.0f, 0, 0, 0});
    Store(Rows({OwnedRow(Owned{"1", "On", "8111", "1"})}), 1);
    Store(Rows({SlotRow("1", "On", "8111", "1", "0", "0")}), 4);
    Call_Game_CharacterData_Refresh();
    EXPECT_FLOAT_EQ(Call_Game_PlayerStats_GetAttackTimeFactor(), 0.53f);
}

TEST_F(PlayerStatsCalcTest, ElementTableAndMatchups)
{
    struct Case
    {
        int32_t stage, item;
        float multiplier;
    };
    const Case cases[] = {
        {104, 103, 1.3f}, {104, 105, 0.7f}, {102, 106, 1.3f}, {106, 102, 0.7f}, {104, 106, 1.0f}, {101, 104, 1.1f},
        {107, 102, 0.8f}, {107, 106, 0.8f}, {101, 107, 1.2f}, {104, 107, 1.2f}, {107, 107, 1.2f}, {101, 101, 1.0f},
        {105, 101, 1.0f}, {107, 101, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Call_Game_PlayerStats_GetElementMultiplier_Int32_Int32(c.stage, c.item), c.multiplier, 1e-6f)
            << c.stage << " " << c.item;
    const std::pair<std::pair<int32_t, int32_t>, const char*> texts[] = {
        {{104, 103}, "[40ff40]Element x1.3[-]"}, {{104, 105}, "[ff4040]Element x0.7[-]"},
        {{101, 102}, "[40ff40]Element x1.1[-]"}, {{107, 103}, "[ff4040]Element x0.8[-]"},
        {{103, 107}, "[ffd700]Element x1.2[-]"}, {{104, 106}, ""}, {{103, 101}, ""},
    };
    for (const auto& [pair, text] : texts)
        EXPECT_EQ(Text(Call_Game_PlayerStats_GetElementMatchupText_Int32_Int32(pair.first, pair.second)), text)
            << pair.first << " " << pair.second;
}

// The stage's element changes daily: (stage + day of the month + player level) mod 7 + 101. Experience 1600
// is level 5 on the shipped level table (level L is completed at 100 L^2).
TEST_F(PlayerStatsCalcTest, TheStagesElementOfTheDayDecidesTheItemsBonus)
{
    Call_Game_GameState_set_Experience_Int64(1600);
    const int32_t day = Today();
    EXPECT_EQ(Call_Game_PlayerStats_GetStageElement_Int32(101), (101 + day + 5) % 7 + 101);
    // A stage whose element today is 104.
    int32_t stage = 101;
    while ((stage + day + 5) % 7 != 3)
        ++stage;
    ASSERT_EQ(Today(), day) << "the day changed during the test";
    Call_Game_GameState_set_CurrentStage_Int32(stage);
    PutItem({8121, 1, 0, 1, 103, 1.0f, 0, 0, 0});
    PutItem({8122, 1, 0, 1, 105, 1.0f, 0, 0, 0});
    PutItem({8123, 1, 0, 1, 107, 1.0f, 0, 0, 0});
    PutItem({8124, 1, 0, 1, 101, 1.0f, 0, 0, 0});
    EXPECT_NEAR(Call_Game_PlayerStats_GetItemElementBonus_Int32(8121), 0.3f, 1e-6f);
    EXPECT_NEAR(Call_Game_PlayerStats_GetItemElementBonus_Int32(8122), -0.3f, 1e-6f);
    EXPECT_NEAR(Call_Game_PlayerStats_GetItemElementBonus_Int32(8123), 0.2f, 1e-6f);
    EXPECT_EQ(Call_Game_PlayerStats_GetItemElementBonus_Int32(8124), 0.0f);
    // The flagged modes take no element bonus; the multiplier itself is unchanged.
    Call_Game_GameState_set_FlagA_Boolean(true);
    EXPECT_EQ(Call_Game_PlayerStats_GetItemElementBonus_Int32(8121), 0.0f);
    EXPECT_NEAR(Call_Game_PlayerStats_GetElementMultiplier_Int32_Int32(104, 103), 1.3f, 1e-6f);
}

TEST_F(PlayerStatsCalcTest, SellValueStatListsAndTheBattlesAttack)
{
    StoreSet();
    Game_PlayerStats_t* stats = Call_Game_PlayerStats_get_Instance();
    // 5 x 40 + 2 x 500 + 7 x 12 - 500; an unknown item: -500.
    EXPECT_EQ(Call_Game_PlayerStats_ComputeItemValue_Int32_Int32(stats, 8101, 7), 784);
    EXPECT_EQ(Call_Game_PlayerStats_ComputeItemValue_Int32_Int32(stats, 99999, 7), -500);
    EXPECT_EQ(Call_Game_PlayerStats_Multiply_Int32_Int32(stats, 65536, 65536), 0);
    EXPECT_EQ(Call_Game_PlayerStats_Multiply_Int32_Int32(stats, -3, 7), -21);

    // The weapon (level 3, gain 5, so g = 15; option 9 is 0.05, option 12 is 0): 150 + 105, 15 + 105, 1.5.
    System_Collections_ArrayList_t* weapon = Call_Game_PlayerStats_GetItemStatList_Int32_Int32(stats, 1, 8101);
    ASSERT_EQ(ListCount(weapon), 3);
    EXPECT_EQ(ListInt(weapon, 0), 255);
    EXPECT_EQ(ListInt(weapon, 1), 120);
    // A class-4 piece: 5 x 3 + 20. A class-6 piece has no stat type: empty.
    System_Collections_ArrayList_t* guard = Call_Game_PlayerStats_GetItemStatList_Int32_Int32(stats, 1, 8301);
    ASSERT_EQ(ListCount(guard), 1);
    EXPECT_EQ(ListInt(guard, 0), 35);
    EXPECT_EQ(ListCount(Call_Game_PlayerStats_GetItemStatList_Int32_Int32(stats, 2, 8202)), 0);

    // The battle's attack: 255 x 1.32 = 336.6 without an element bonus (flagged mode), critical 0.1 = 100.
    Call_Game_PlayerStats_CalcAttackBonus();
    Call_Game_PlayerStats_CalcCritChance();
    Call_Game_GameState_set_FlagA_Boolean(true);
    Call_VornaEngine_PlayerPrefs_DeleteKey_String(Str("battle.BonusCounter"));
    Call_Game_PlayerStats_RecalcAttack(stats);
    EXPECT_EQ(P()->battleAttack, 337);
    EXPECT_EQ(P()->battleCritPermille, 100);
    // Past the bonus counter's threshold, the attack gains 5 % (truncated): 337 x 1.05 = 353.85.
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(Str("battle.BonusCounter"), 10);
    Call_Game_PlayerStats_RecalcAttack(stats);
    EXPECT_EQ(P()->battleAttack, 353);
    Call_VornaEngine_PlayerPrefs_DeleteKey_String(Str("battle.BonusCounter"));
}

TEST_F(PlayerStatsCalcTest, SlotRollsAndLevelUpGrowth)
{
    Call_VornaEngine_Random_set_seed_Int32(1234);
    for (int32_t n = 0; n < 50; ++n)
    {
        zentu::vm::ManagedArray* roll = Call_Game_PlayerStats_RollSlots();
        ASSERT_EQ(roll->length, 8u);
        int32_t ones = 0;
        for (int32_t i = 0; i < 8; ++i)
        {
            const int32_t v = game::ElementsOf<int32_t>(roll)[i];
            EXPECT_TRUE(v == 0 || v == 1);
            ones += v;
        }
        EXPECT_GE(ones, 1);
    }
    zentu::vm::ManagedArray* none = Call_Game_PlayerStats_RollSlotsRepeated_Int32(1);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(game::ElementsOf<int32_t>(none)[i], 0);
    zentu::vm::ManagedArray* two = Call_Game_PlayerStats_RollSlotsRepeated_Int32(3);
    int32_t total = 0;
    for (int32_t i = 0; i < 8; ++i)
    {
        const int32_t v = game::ElementsOf<int32_t>(two)[i];
        EXPECT_TRUE(v >= 0 && v <= 2);
        total += v;
    }
    EXPECT_GE(total, 2);

    // Each level-up grows the saved attributes by 0 or 1 each, at least one of them, and the character follows.
    Store(Attributes({10, 20, 30, 40, 50, 60, 70, 80}), 100);
    const int32_t before[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    Call_Game_PlayerStats_RollLevelUpGrowth();
    Call_Game_CharacterData_Refresh();
    System_Collections_Hashtable_t* rows = Load(100);
    ASSERT_EQ(Count(rows), 1);
    int32_t grown = 0;
    const int32_t* slots = &Statics_Game_CharacterData()->Slot0;
    for (int32_t i = 0; i < 8; ++i)
    {
        const int32_t d = slots[i] - before[i];
        EXPECT_TRUE(d == 0 || d == 1) << i;
        grown += d;
    }
    EXPECT_GE(grown, 1);
}

// The special ids' colours (red and yellow), then the grade's; ids outside 501-999 go by their grade.
TEST_F(PlayerStatsCalcTest, ItemColoursAndRateValues)
{
    struct Case
    {
        int32_t id, grade;
        float r, g, b;
    };
    const Case cases[] = {
        {501, 3, 1.0f, 0.0f, 0.0f},         {505, 1, 1.0f, 0.0f, 0.0f},  {601, 1, 1.0f, 0.92156863f, 0.015686275f},
        {702, 5, 1.0f, 0.92156863f, 0.015686275f}, {8131, 1, 0.75f, 0.75f, 0.75f}, {8132, 2, 0.25f, 0.75f, 1.0f},
        {8133, 3, 1.0f, 0.85f, 0.32f},      {8134, 4, 0.5f, 1.0f, 0.3f}, {8135, 5, 1.0f, 0.5f, 0.0f},
        {8136, 6, 0.5f, 0.5f, 0.5f},        {1000, 4, 0.5f, 1.0f, 0.3f}, {550, 2, 0.25f, 0.75f, 1.0f},
    };
    Game_PlayerStats_t* stats = Call_Game_PlayerStats_get_Instance();
    for (const Case& c : cases)
    {
        PutItem({c.id, 1, 0, c.grade, 101, 0.0f, 0, 0, 0});
        const VornaEngine_Color_t colour = Call_Game_PlayerStats_GetItemGradeColor_Int32(stats, c.id);
        EXPECT_FLOAT_EQ(colour.r, c.r) << c.id;
        EXPECT_FLOAT_EQ(colour.g, c.g) << c.id;
        EXPECT_FLOAT_EQ(colour.b, c.b) << c.id;
        EXPECT_FLOAT_EQ(colour.a, 1.0f) << c.id;
    }
    // Rate 1 of the shipped factor table has factor 2: (4 x 6 + grade 2 x 10 x 2) x 0.03.
    PutItem({8137, 1, 0, 2, 101, 0.0f, 0, 0, 0});
    EXPECT_NEAR(Call_Game_PlayerStats_GetItemRateValue_Int32_Int32_Int32(8137, 1, 4), 1.92f, 1e-5f);
}

} // namespace
