// The character data aggregate over hand-made equipped rows: base values, totals and bonuses, sums rounded
// once against values rounded per row, the per-category slots that keep their values when nothing matches,
// and the mode-1 sources. Expected values are worked out by hand from the rows below.
#include "RulesFixture.h"

namespace
{

using CharacterDataTest = RulesTest;

TEST_F(CharacterDataTest, EquippedRowsMakeTheSlots)
{
    StoreEquipment();
    Call_Game_CharacterData_Refresh();
    Game_CharacterData_StaticFields* s = C();
    const int32_t ints[][2] = {
        {0, 10},  {7, 80},   {12, 321}, {13, 32}, {14, 33}, {15, 44}, {8, 311}, {9, 12}, {10, 3}, {11, 4}, {16, 50}, {19, 80},
        {27, 7},  {28, 0},   {35, 1},   {38, 4},  {44, 10}, {45, 0},  {53, 0},  {54, 10}, {62, 300}, {63, 0}, {70, 7}, {71, 0},
        {78, 7},  {79, 5},   {80, 6},   {81, 8},  {82, 9},
    };
    // The slots are 4-byte values in declaration order.
    ASSERT_EQ(reinterpret_cast<const char*>(&s->Slot82) - reinterpret_cast<const char*>(&s->Slot0), 82 * 4);
    auto intSlot = [s](int32_t n) -> int32_t {
        return reinterpret_cast<const int32_t*>(&s->Slot0)[n];
    };
    auto floatSlot = [s](int32_t n) -> float { return reinterpret_cast<const float*>(&s->Slot0)[n]; };
    for (const auto& [n, value] : ints)
        EXPECT_EQ(intSlot(n), value) << "slot " << n;
    const std::pair<int32_t, float> floats[] = {
        {20, 0.12f}, {21, 1.2f},  {22, 0.55f}, {23, 0.5f},  {24, 0.2f},  {25, 0.3f},   {26, 0.12f}, {34, 0.82f},
        {39, 0.12f}, {40, 0.2f},  {41, 0.3f},  {42, 0.4f},  {43, 0.05f}, {48, 0.5f},   {49, 0.1f},  {50, 0.2f},
        {51, 0.3f},  {52, 0.02f}, {57, 0.25f}, {58, 0.0f},  {61, 0.125f}, {66, 0.49f}, {67, 0.0f},  {77, 0.75f},
    };
    for (const auto& [n, value] : floats)
        EXPECT_NEAR(floatSlot(n), value, 1e-6f) << "slot " << n;

    // Nothing equipped: the sums and totals fall back, the per-item slots keep what they had.
    Store("<Rows></Rows>", 1);
    Store("<Rows></Rows>", 2);
    Store("<Rows></Rows>", 3);
    Call_Game_CharacterData_Refresh();
    for (int32_t n = 0; n < 8; ++n)
        EXPECT_EQ(intSlot(12 + n), intSlot(n)) << n;
    for (int32_t n : {8, 9, 10, 11, 27, 62, 70})
        EXPECT_EQ(intSlot(n), 0) << n;
    for (int32_t n : {20, 21, 26, 34, 66, 77})
        EXPECT_EQ(floatSlot(n), 0.0f) << n;
    EXPECT_EQ(intSlot(35), 1);
    EXPECT_NEAR(floatSlot(61), 0.125f, 1e-7f);
    EXPECT_EQ(intSlot(82), 9);
}

TEST_F(CharacterDataTest, NegativeTiesGoTowardZeroAndModeOneReadsItsOwnTables)
{
    StoreEquipment();
    Store(Rows({OwnedRow(WithOptions(Owned{"1", "On", "101", "1"}, {{9, "-0.125"}, {10, "0.375"}}))}), 1);
    Call_Game_CharacterData_Refresh();
    EXPECT_NEAR(C()->Slot39, -0.12f, 1e-7f);
    EXPECT_NEAR(C()->Slot40, 0.37f, 1e-7f);

    Call_Game_GameState_set_ModeSlot_Int32(1);
    Store(Attributes({1, 2, 3, 4, 5, 6, 7, 8}), 100);
    Store(Rows({OwnedRow(WithOptions(Owned{"1", "On", "101", "1", "3"}, {{1, "5"}}))}), 1);
    Store("<Rows></Rows>", 2);
    Store("<Rows></Rows>", 3);
    Call_Game_CharacterData_Refresh();
    EXPECT_EQ(C()->Slot0, 1);
    EXPECT_EQ(C()->Slot12, 6);
    EXPECT_EQ(C()->Slot8, 5);
    EXPECT_EQ(C()->Slot78, 3);

    // A text that is no number stops the refresh with a format error.
    Store(Rows({OwnedRow(WithOptions(Owned{"1", "On", "101", "1"}, {{2, "x"}}))}), 1);
    EXPECT_EQ(RaisedClass([] { Call_Game_CharacterData_Refresh(); }), "FormatException");
}

} // namespace
