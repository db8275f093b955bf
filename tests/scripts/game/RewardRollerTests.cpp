// The item option roller with fixed seeds: which codes a category draws and how often, the values within
// their ranges and uniform over them, the sockets by grade, the option names and range texts, and the
// description of an owned copy.
#include <cmath>
#include <map>
#include <set>

#include "RulesFixture.h"
#include "Runtime/Mono/Bridge/ScriptRandom.h"

namespace
{

// Fixture for the roller's tests: every test starts from the same seed, and the helpers read a
// rolled list's entries, which are boxed as either doubles or 32-bit integers.
class RewardRollerTest : public RulesTest
{
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        // With the generator back at 77 before each test, the draws don't depend on which tests
        // ran earlier, so the chi-square checks see the same samples in every run.
        Call_Game_RewardRoller_Reseed_Int32(77);
    }
    static zentu::vm::ManagedObject* At(System_Collections_ArrayList_t* list, int32_t i)
    {
        return CallVirtual_System_Collections_ArrayList_get_Item_Int32(list, i);
    }
    static bool IsDouble(zentu::vm::ManagedObject* value)
    {
        return value->klass == zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Double);
    }
    // Anything not boxed as a double is read as a 32-bit integer, so only entries of those two
    // classes may be passed. The widening to double is exact, which is why callers may compare the
    // result with 0.0 or cast it back.
    static double Number(zentu::vm::ManagedObject* value)
    {
        return IsDouble(value) ? *static_cast<double*>(zentu::vm::ZentuUnbox(value))
                               : *static_cast<int32_t*>(zentu::vm::ZentuUnbox(value));
    }
    // Replaces the whole table, so a test has to supply a row for each tier it goes on to use. The
    // load makes the roller read the new text.
    void ReloadOptionTable1(const std::string& text)
    {
        PutText("tables/item_options1", text);
        Call_Game_ItemOptionTable1_Load(Call_Game_ItemOptionTable1_get_Instance());
    }
};

TEST_F(RewardRollerTest, ACategoryDrawsItsCountOfPoolCodesEachEquallyOften)
{
    const std::vector<int32_t> pool = {1, 2, 3, 4, 9, 10, 11, 12, 23};
    std::map<int32_t, int64_t> chosen;
    // Three codes a roll make 27000 draws, so each of the nine pool codes is expected about 3000
    // times.
    const int32_t rolls = 9000;
    for (int32_t r = 0; r < rolls; ++r)
    {
        System_Collections_ArrayList_t* values = Call_Game_RewardRoller_RollItemValues_Int32(3);
        // The list has one slot for each code whether drawn or not: code c sits at index c - 1, so
        // code 23 is at index 22.
        ASSERT_EQ(ListCount(values), 23);
        int32_t drawn = 0;
        for (int32_t code = 1; code <= 23; ++code)
        {
            zentu::vm::ManagedObject* v = At(values, code - 1);
            // Codes 9-15 and 23 are doubles, the rest ints; 5-8 never drawn.
            ASSERT_EQ(IsDouble(v), (code >= 9 && code <= 15) || code == 23) << code;
            // Zero marks a code that was not drawn. This works here because no drawn code rolls a
            // zero; one that did would leave the count below at two.
            if (Number(v) == 0.0)
                continue;
            ASSERT_NE(std::find(pool.begin(), pool.end(), code), pool.end()) << code;
            ++chosen[code];
            ++drawn;
        }
        ASSERT_EQ(drawn, 3);
    }
    // Each code is among the three with chance 3/9.
    std::vector<int64_t> observed;
    // Indexing the map gives 0 for a code that was never drawn, so a missing code still counts
    // against the fit instead of dropping out of it.
    for (int32_t code : pool)
        observed.push_back(chosen[code]);
    // Nine shares that must add up to one leave eight degrees of freedom.
    EXPECT_LT(ChiSquare(observed, std::vector<double>(pool.size(), 1.0 / 9.0)), ChiSquareCritical(8));
}

TEST_F(RewardRollerTest, WholeValuesAreUniformOverBothBoundsAndFractionsKeepTwoDecimals)
{
    // One code per item (count 1 of a pool shuffled each time); tier 1's ranges 1-5 and a fixed 5-5.
    ReloadOptionTable1("tier,min1,max1,min2,max2,min3,max3,min4,max4,f9,f9,f10,f10,f11,f11,f12,f12,f23,f23\n"
                       "1,1,5,5,5,1,3,2,2,0.125,0.125,-0.125,-0.125,0.1,0.2,0.01,0.05,0.0,0.99\n");
    std::vector<int64_t> code1(5, 0);
    std::set<int32_t> code3;
    for (int32_t r = 0; r < 20000; ++r)
    {
        System_Collections_ArrayList_t* values = Call_Game_RewardRoller_RollItemValues_Int32(3);
        const int32_t v1 = static_cast<int32_t>(Number(At(values, 0)));
        if (v1 != 0)
        {
            // Zero, the undrawn case, was skipped above, so values 1 to 5 map to indexes 0 to 4 of
            // the counters.
            ASSERT_GE(v1, 1);
            ASSERT_LE(v1, 5);
            ++code1[v1 - 1];
        }
        const double v2 = Number(At(values, 1));
        ASSERT_TRUE(v2 == 0.0 || v2 == 5.0) << v2;
        // The condition skips the zero of an undrawn code, which would otherwise end up in the set
        // compared below.
        if (const int32_t v3 = static_cast<int32_t>(Number(At(values, 2))))
            code3.insert(v3);
        // 0.125 and -0.125 (drawn exactly: an eighth scales without rounding) are kept as 0.12 and -0.12:
        // ties go toward zero.
        const double v9 = Number(At(values, 8));
        ASSERT_TRUE(v9 == 0.0 || v9 == 0.12) << v9;
        const double v10 = Number(At(values, 9));
        ASSERT_TRUE(v10 == 0.0 || v10 == -0.12) << v10;
        const double v23 = Number(At(values, 22));
        // Two decimals mean that a hundred times the value is whole. The tolerance is needed
        // because binary fractions miss slightly: 0.29 * 100 comes out just under 29. This range
        // starts at 0.0, so a zero here may be a drawn value as well as an undrawn code.
        ASSERT_NEAR(v23 * 100.0, std::round(v23 * 100.0), 1e-9);
        ASSERT_LE(v23, 0.99);
    }
    EXPECT_EQ(code3, (std::set<int32_t>{1, 2, 3}));
    EXPECT_LT(ChiSquare(code1, std::vector<double>(5, 0.2)), ChiSquareCritical(4));
}

TEST_F(RewardRollerTest, SocketsFollowTheGradeAndTheSocketArrays)
{
    // Grade 1 (item 1): four zeros; grade 3 (3): skill 101 then one of array 2; grade 7 (5): four values.
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(ListInt(Call_Game_RewardRoller_RollSocketValues_Int32(1), k), 0);
    const std::vector<int32_t> array2 = {102, 103, 105, 106, 108};
    std::vector<int64_t> seen(array2.size(), 0);
    for (int32_t r = 0; r < 5000; ++r)
    {
        System_Collections_ArrayList_t* s = Call_Game_RewardRoller_RollSocketValues_Int32(3);
        ASSERT_EQ(ListCount(s), 4);
        ASSERT_EQ(ListInt(s, 0), 101);
        const auto at = std::find(array2.begin(), array2.end(), ListInt(s, 1));
        ASSERT_NE(at, array2.end());
        // The iterator's offset is the skill's position in array2, so 105 is counted at index 2.
        ++seen[at - array2.begin()];
        ASSERT_EQ(ListInt(s, 2), 0);
        ASSERT_EQ(ListInt(s, 3), 0);
    }
    EXPECT_LT(ChiSquare(seen, std::vector<double>(5, 0.2)), ChiSquareCritical(4));
    // A single roll, so this checks which values the last two sockets may hold, not how often each
    // comes up.
    System_Collections_ArrayList_t* top = Call_Game_RewardRoller_RollSocketValues_Int32(5);
    EXPECT_GE(ListInt(top, 2), 201);
    EXPECT_LE(ListInt(top, 2), 204);
    EXPECT_TRUE(ListInt(top, 3) == 104 || ListInt(top, 3) == 107);
    // Grade 0 (an unknown item): no sockets at all.
    EXPECT_EQ(ListCount(Call_Game_RewardRoller_RollSocketValues_Int32(555)), 0);
}

TEST_F(RewardRollerTest, ItemsWithoutAPoolOrWithTooManyOptionsAreRefused)
{
    EXPECT_EQ(RaisedClass([] { Call_Game_RewardRoller_RollItemValues_Int32(202); }), "ArgumentException"); // category 6
    EXPECT_EQ(RaisedClass([] { Call_Game_RewardRoller_RollItemValues_Int32(901); }), "ArgumentException"); // category 0
    PutText("tables/items", "id,options,tier,grade,value4,sprite,value6,name,value8,value9,value10,category,table,a,b,c,icon,"
                            "t17,t18,t19,t20,t21,t22,t23,panel,t25\n"
                            "1,10,1,1,0,0,0,item.potion,0,0,0,1,1,0,0,0,icon,,,,,,,,1,\n");
    // From here on item 1 is the only item in the table, so the checks on items 202 and 901 have
    // to come first.
    Call_Game_ItemTable_Load(Call_Game_ItemTable_get_Instance());
    // Item 1 still has category 1, which has a pool; it is the option count of 10 that gets it
    // refused.
    EXPECT_EQ(RaisedClass([] { Call_Game_RewardRoller_RollItemValues_Int32(1); }), "ArgumentException");
    zentu::vm::ManagedArray* array = Statics_Game_RewardRoller()->SocketArray1;
    EXPECT_EQ(RaisedClass([&] { Call_Game_RewardRoller_SwapInts_Int32Array_Int32_Int32(array, 0, 2); }), "IndexOutOfRangeException");
}

TEST_F(RewardRollerTest, NamesRangesAndTheDescriptionOfAnOwnedCopy)
{
    // Names are looked up by zero-based index, one less than the code: 0 is code 1 and 22 is code
    // 23. An index on either side of that span gives an empty text and raises nothing.
    EXPECT_EQ(Text(Call_Game_RewardRoller_GetOptionName_Int32(0)), "Attack");
    EXPECT_EQ(Text(Call_Game_RewardRoller_GetOptionName_Int32(22)), "Skill cool-down");
    EXPECT_EQ(Text(Call_Game_RewardRoller_GetOptionName_Int32(23)), "");
    EXPECT_EQ(Text(Call_Game_RewardRoller_GetOptionName_Int32(-1)), "");
    // Item 1: category 1, tier 1 (ranges 1-5 and 0.01-0.05 for code 9); code 13 is not in its pool.
    EXPECT_EQ(Text(Call_Game_RewardRoller_GetOptionRangeText_Int32_Int32(1, 0)), " (1~5)");
    // Index 8 is code 9, a fraction: its bounds 0.01 and 0.05 are shown times 100 with a percent
    // sign.
    EXPECT_EQ(Text(Call_Game_RewardRoller_GetOptionRangeText_Int32_Int32(1, 8)), " (1~5%)");
    EXPECT_EQ(Text(Call_Game_RewardRoller_GetOptionRangeText_Int32_Int32(1, 12)), " (0~0%)");
    // An item of category 0 gets a zero range here, while rolling values for it raises an
    // exception.
    EXPECT_EQ(Text(Call_Game_RewardRoller_GetOptionRangeText_Int32_Int32(901, 0)), " (0~0)");
    // Bounds times 100 of 2.5 and 3.5 go to the even integers 2 and 4.
    ReloadOptionTable1("tier,min1,max1,min2,max2,min3,max3,min4,max4,f9,f9,f10,f10,f11,f11,f12,f12,f23,f23\n"
                       "1,1,5,2,6,3,7,4,8,0.025,0.035,0.02,0.04,0.01,0.03,0.05,0.10,0.01,0.02\n");
    // Rounding halves up would show 3~4% instead.
    EXPECT_EQ(Text(Call_Game_RewardRoller_GetOptionRangeText_Int32_Int32(1, 8)), " (2~4%)");

    Owned copy{"5", "Off", "1", "1"};
    copy.options[0] = "4";
    copy.options[8] = "0.03";
    copy.options[22] = "0.02";
    Store(Rows({Simple("4", "On", "1", "1"), OwnedRow(copy)}), 1);
    // Only the three options set above get a line, in code order. The stored 0.03 reads as 3%, and
    // the ranges come from the table loaded now, not from the copy: code 9 shows the reloaded
    // 2~4%.
    EXPECT_EQ(Text(Call_Game_RewardRoller_BuildResultText_String_Int32(Str("5"), 1)),
              "- Attack +4 (1~5)\n- Critical chance +3% (2~4%)\n- Skill cool-down x2% (1~2%)\n");
    EXPECT_EQ(ListCount(Call_Game_RewardRoller_GetRowOptionValues_String_Int32(Str("5"), 1)), 23);
    // Nothing rolled, an unknown serial, another item's serial: the empty text.
    EXPECT_EQ(Text(Call_Game_RewardRoller_BuildResultText_String_Int32(Str("4"), 1)), "");
    EXPECT_EQ(Text(Call_Game_RewardRoller_BuildResultText_String_Int32(Str("6"), 1)), "");
    // Serial 5 exists, but under item 1: the serial and the item must both match.
    EXPECT_EQ(Text(Call_Game_RewardRoller_BuildResultText_String_Int32(Str("5"), 2)), "");
}

} // namespace
