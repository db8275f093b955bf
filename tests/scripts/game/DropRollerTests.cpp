// The enemy drop roller and the group random picker with fixed seeds: the outcome chances of an ordinary
// enemy, the graded pool's grade and type by the stage tier, the class roll, the weighted picks of a group,
// against distributions worked out here from the stated thresholds; strong enemies, the history limit, the
// first stages' pools and an empty pool; every item a kill leaves on the shipped tables kept by the inventory.
#include <map>
#include <string>

#include "RulesFixture.h"

namespace
{

class DropRollerTest : public RulesTest
{
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        Call_Game_DropRoller_Reseed_Int32(4242);
        Call_Game_RandomPicker_Reseed_Int32(99);
        Call_Game_DropRoller_ClearHistory();
        Call_Game_GameState_set_CurrentStage_Int32(101);
        Call_Game_GameState_set_UnlockedStage_Int32(101);
        Call_Game_GameState_set_TierLimit_Int32(1);
        Call_Game_GameState_set_StageTier_Int32(1);
    }
    // The pool row of an item id (each pool item of the shipped table is in one row); records are plain ints.
    Game_RewardPoolRecord_t PoolRowOf(int32_t itemId)
    {
        if (m_RowsByItem.empty())
        {
            Game_RewardPoolTable_t* pool = Call_Game_RewardPoolTable_get_Instance();
            for (int32_t id = 1; id <= 830; ++id)
            {
                const Game_RewardPoolRecord_t row = Call_Game_RewardPoolTable_GetRecord_Int32(pool, id);
                if (row.itemId != 0)
                    m_RowsByItem[row.itemId] = row;
            }
        }
        const auto found = m_RowsByItem.find(itemId);
        return found == m_RowsByItem.end() ? Game_RewardPoolRecord_t{} : found->second;
    }
    std::map<int32_t, Game_RewardPoolRecord_t> m_RowsByItem;
    static int32_t Drop(int32_t enemyId) { return Call_Game_DropRoller_RollDrop_Int32(enemyId); }
};

TEST_F(DropRollerTest, AnOrdinaryEnemysOutcomesFollowThePerMilleThresholds)
{
    std::vector<int64_t> seen(4, 0); // nothing, gold, common item, pool item
    for (int32_t r = 0; r < 60000; ++r)
    {
        Call_Game_DropRoller_ClearHistory();
        const int32_t drop = Drop(500);
        if (drop == 0)
            ++seen[0];
        else if (drop == 1)
            ++seen[1];
        else if (drop >= 101 && drop <= 108)
            ++seen[2];
        else
        {
            ASSERT_GT(drop, 1000);
            ++seen[3];
        }
    }
    // Rolls 1-999: more than 300 gives nothing, then more than 170 gold, then more than 870 a common item.
    const double passNothing = 300.0 / 999.0, passGold = 170.0 / 999.0;
    EXPECT_LT(ChiSquare(seen, {699.0 / 999.0, passNothing * 829.0 / 999.0, passNothing * passGold * 129.0 / 999.0,
                               passNothing * passGold * 870.0 / 999.0}),
              ChiSquareCritical(3));
}

TEST_F(DropRollerTest, TheGradedPoolsGradeAndTypeFollowTheStageTiersBounds)
{
    struct Tier
    {
        int32_t tier;
        std::vector<int32_t> bounds; // the first bound a roll of 1-9999 stays below picks (2,1), (2,2), ...
    };
    const Tier tiers[] = {{2, {1601, 4801, 8001, 8361, 9081, 9801, 9831, 9891, 9951, 9961, 9981, 10000}},
                          {5, {1598, 4792, 7986, 8346, 9066, 9786, 9816, 9876, 9936, 9946, 9966, 9986, 9987, 9995, 10000}}};
    for (const Tier& t : tiers)
    {
        Call_Game_GameState_set_StageTier_Int32(t.tier);
        // Stage 101 (chapter 1) at this tier: the level key's pool group.
        const int32_t group =
            Call_Game_StageLevelTable_GetRecord_Int32(Call_Game_StageLevelTable_get_Instance(), 1 + t.tier * 10).RewardPoolGroup;
        std::vector<double> probability;
        int32_t low = 1;
        for (int32_t bound : t.bounds)
        {
            probability.push_back((bound - low) / 9999.0);
            low = bound;
        }
        std::vector<int64_t> seen(t.bounds.size(), 0);
        for (int32_t r = 0; r < 20000; ++r)
        {
            const Game_RewardPoolRecord_t row = PoolRowOf(Call_Game_DropRoller_PickGradedItem());
            ASSERT_GE(row.grade, 2);
            // Grade 6 takes the flagged rows of any group, and also the group's own rows without the flag.
            if (row.grade == 6)
                ASSERT_TRUE(row.flag == 1 || row.rewardGroup == group);
            else
                ASSERT_EQ(row.rewardGroup, group);
            ++seen[(row.grade - 2) * 3 + row.itemType - 1];
        }
        EXPECT_LT(ChiSquare(seen, probability), ChiSquareCritical(seen.size() - 1)) << t.tier;
    }
}

TEST_F(DropRollerTest, TheClassRollAndTheLowGradePoolFollowTheirThresholds)
{
    std::vector<int64_t> classes(7, 0);
    for (int32_t r = 0; r < 30000; ++r)
        ++classes[Call_Game_DropRoller_RollClass() - 1];
    // Classes 1 to 7: rolls above 620; 501-620; 381-500; 261-380; 141-260; 21-140; 1-20.
    EXPECT_LT(ChiSquare(classes, {379 / 999.0, 120 / 999.0, 120 / 999.0, 120 / 999.0, 120 / 999.0, 120 / 999.0, 20 / 999.0}),
              ChiSquareCritical(6));
    std::vector<int64_t> types(3, 0);
    for (int32_t r = 0; r < 20000; ++r)
    {
        const Game_RewardPoolRecord_t row = PoolRowOf(Call_Game_DropRoller_PickLowGradeItem());
        ASSERT_EQ(row.grade, 1);
        ASSERT_EQ(row.rewardGroup, 1);
        ++types[row.itemType - 1];
    }
    EXPECT_LT(ChiSquare(types, {200 / 999.0, 400 / 999.0, 399 / 999.0}), ChiSquareCritical(2));
}

TEST_F(DropRollerTest, StrongEnemiesTheHistoryLimitAndTheFirstStagesPools)
{
    for (int32_t r = 0; r < 3000; ++r)
    {
        Call_Game_DropRoller_ClearHistory();
        ASSERT_GE(Drop(2000), 2);
        ASSERT_NE(Drop(960), 0);
    }
    // Four items in the history turn a weak enemy's item into gold (and the history stays as it is); an
    // enemy of id 1000 is not below the threshold, so its items stay.
    Call_Game_DropRoller_ClearHistory();
    for (int32_t k = 0; k < 4; ++k)
        CallVirtual_System_Collections_ArrayList_Add_Object(Statics_Game_DropRoller()->History,
                                                            zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &k));
    bool itemFromThousand = false;
    for (int32_t r = 0; r < 3000; ++r)
    {
        ASSERT_LE(Drop(500), 1);
        itemFromThousand = itemFromThousand || Drop(1000) >= 2;
    }
    EXPECT_TRUE(itemFromThousand);

    // Stage 106 at its first visit, tier limit 1: a strong enemy's drop is from pool 2 (rows 1-75 of grade 3,
    // whose items are 1001 to 1075 in the shipped table).
    Call_Game_GameState_set_CurrentStage_Int32(106);
    Call_Game_GameState_set_UnlockedStage_Int32(106);
    for (int32_t r = 0; r < 500; ++r)
    {
        Call_Game_DropRoller_ClearHistory();
        const int32_t drop = Drop(1500);
        ASSERT_GE(drop, 1001);
        ASSERT_LE(drop, 1075);
        ASSERT_EQ(PoolRowOf(drop).grade, 3);
        EXPECT_EQ(Statics_Game_DropRoller()->LastDrop, drop);
    }
    Call_Game_GameState_set_TierLimit_Int32(2);
    bool otherDrop = false;
    for (int32_t r = 0; r < 500 && !otherDrop; ++r)
    {
        const int32_t drop = Drop(1500);
        otherDrop = drop < 1001 || drop > 1075;
    }
    EXPECT_TRUE(otherDrop);
}

TEST_F(DropRollerTest, AnEmptyPoolRaisesAndLeavesTheHistory)
{
    PutText("tables/reward_pool", "id,itemId,group,grade,type,class,flag\n");
    Call_Game_RewardPoolTable_Load(Call_Game_RewardPoolTable_get_Instance());
    Statics_Game_DropRoller()->LastDrop = 77;
    std::string raised;
    for (int32_t r = 0; r < 200 && raised.empty(); ++r)
    {
        const int32_t before = Statics_Game_DropRoller()->LastDrop;
        raised = RaisedClass([] { Drop(2000); });
        if (!raised.empty()) {
            EXPECT_EQ(Statics_Game_DropRoller()->LastDrop, before);
        }
    }
    EXPECT_EQ(raised, "ArgumentOutOfRangeException");
}

// Every item a kill can leave on the shipped tables is one the inventory keeps: a row of table kind 1 to 3
// or 9 (the common items 104 and 106 once had no row, and a kill that left one was refused). The boss's
// drop of every chapter at every tier (the graded and low-grade pools of its pool group, grade 6 at tiers 4
// and 5), the first visits of stages 103, 106 and 109, and the common items.
TEST_F(DropRollerTest, EveryItemAKillLeavesOnTheShippedTablesIsKeptByTheInventory)
{
    Game_ItemTable_t* items = Call_Game_ItemTable_get_Instance();
    auto kept = [items](int32_t id)
    {
        const int32_t kind = Call_Game_ItemTable_GetRecord_Int32(items, id).tableKind;
        return kind == 1 || kind == 2 || kind == 3 || kind == 9;
    };
    Call_Game_GameState_set_UnlockedStage_Int32(200);
    std::map<int32_t, int32_t> grades;
    for (int32_t chapter = 1; chapter <= 10; ++chapter)
        for (int32_t tier = 1; tier <= 5; ++tier)
        {
            Call_Game_GameState_set_CurrentStage_Int32(100 + (chapter - 1) * 10 + 2);
            Call_Game_GameState_set_StageTier_Int32(tier);
            for (int32_t r = 0; r < 400; ++r)
            {
                Call_Game_DropRoller_ClearHistory();
                int32_t drop = 0;
                const std::string raised = RaisedClass([&drop] { drop = Drop(1001); });
                ASSERT_EQ(raised, "") << "chapter " << chapter << ", tier " << tier;
                ASSERT_GE(drop, 2);
                ASSERT_TRUE(kept(drop)) << "item " << drop << " of chapter " << chapter << ", tier " << tier;
                ++grades[Call_Game_ItemTable_GetRecord_Int32(items, drop).grade];
            }
        }
    // Rarer grades are rarer: each grade drops less often than the one below it, and grade 6 at all.
    for (int32_t grade = 2; grade <= 6; ++grade)
        EXPECT_GT(grades[grade], 0) << grade;
    EXPECT_GT(grades[3], grades[4]);
    EXPECT_GT(grades[4], grades[5]);
    EXPECT_GT(grades[5], grades[6]);

    Call_Game_GameState_set_StageTier_Int32(1);
    for (int32_t stage : {103, 106, 109})
    {
        Call_Game_GameState_set_CurrentStage_Int32(stage);
        Call_Game_GameState_set_UnlockedStage_Int32(stage);
        for (int32_t r = 0; r < 300; ++r)
        {
            Call_Game_DropRoller_ClearHistory();
            int32_t drop = 0;
            ASSERT_EQ(RaisedClass([&drop] { drop = Drop(1001); }), "") << stage;
            ASSERT_TRUE(kept(drop)) << "item " << drop << " of stage " << stage;
        }
    }
    std::map<int32_t, int32_t> common;
    for (int32_t r = 0; r < 5000; ++r)
        ++common[Call_Game_DropRoller_RollCommonItem()];
    EXPECT_EQ(common.size(), 8u);
    for (const auto& [id, count] : common)
        EXPECT_TRUE(kept(id)) << "common item " << id;
}

TEST_F(DropRollerTest, TheGroupPickerDrawsByCumulativeWeight)
{
    // Group 1 of the shipped table: category 0 rows 1 and 2 at 40 and 70, category 1 row 3 at 100.
    std::vector<int64_t> category0(3, 0); // row 1, row 2, none
    for (int32_t r = 0; r < 20000; ++r)
    {
        System_Collections_ArrayList_t* lists = Call_Game_RandomPicker_PickGroup_Int32(1);
        ASSERT_EQ(ListCount(lists), 8);
        auto* ids = reinterpret_cast<System_Collections_ArrayList_t*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(lists, 6));
        std::vector<int32_t> drawn;
        for (int32_t k = 0; k < ListCount(ids); ++k)
            drawn.push_back(ListInt(ids, k));
        ASSERT_FALSE(drawn.empty());
        ASSERT_EQ(drawn.back(), 3);
        ++category0[drawn.size() == 2 ? drawn[0] - 1 : 2];
    }
    EXPECT_LT(ChiSquare(category0, {0.40, 0.30, 0.30}), ChiSquareCritical(2));

    // The eight lists of one drawn row, and ascending row ids across categories (group 2: row 4 of
    // category 2 before row 5 of category 1).
    System_Collections_ArrayList_t* lists = Call_Game_RandomPicker_PickGroup_Int32(1);
    auto list = [&](int32_t k) {
        return reinterpret_cast<System_Collections_ArrayList_t*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(lists, k));
    };
    const int32_t last = ListCount(list(6)) - 1;
    EXPECT_EQ(ListText(list(0), last), "blade");
    EXPECT_EQ(ListText(list(1), last), "item");
    EXPECT_EQ(ListInt(list(2), last), 1);
    EXPECT_EQ(ListText(list(3), last), "a");
    EXPECT_EQ(ListText(list(4), last), "b");
    EXPECT_EQ(ListInt(list(5), last), 1);
    EXPECT_EQ(ListText(list(7), last), "1");
    bool both = false;
    for (int32_t r = 0; r < 200 && !both; ++r)
    {
        lists = Call_Game_RandomPicker_PickGroup_Int32(2);
        if (ListCount(list(6)) == 2)
        {
            both = true;
            EXPECT_EQ(ListInt(list(6), 0), 4);
            EXPECT_EQ(ListInt(list(6), 1), 5);
            EXPECT_EQ(ListText(list(1), 0), "gem");
        }
    }
    EXPECT_TRUE(both);
    // A group without rows: eight empty lists.
    lists = Call_Game_RandomPicker_PickGroup_Int32(9);
    for (int32_t k = 0; k < 8; ++k)
        EXPECT_EQ(ListCount(list(k)), 0);

    // Rows of category 3 are never drawn; a draw of exactly a row's weight takes it, one above leaves the
    // category empty (weight 60: 60 of 100 draws).
    PutText("tables/random_picks", "id,category,group,p3,p4,v5,p6,p7,p8,p9,p10,weight\n"
                                   "1,3,1,x,x,0,x,0,0,x,x,100\n2,0,1,y,y,0,y,0,0,y,y,60\n");
    Call_Game_RandomPickTable_Load(Call_Game_RandomPickTable_get_Instance());
    int64_t drawn = 0;
    const int32_t picks = 5000;
    for (int32_t r = 0; r < picks; ++r)
    {
        lists = Call_Game_RandomPicker_PickGroup_Int32(1);
        ASSERT_LE(ListCount(list(6)), 1);
        if (ListCount(list(6)) == 1)
        {
            ASSERT_EQ(ListInt(list(6), 0), 2);
            ++drawn;
        }
    }
    EXPECT_LT(ChiSquare({drawn, picks - drawn}, {0.6, 0.4}), ChiSquareCritical(1));
}

} // namespace
