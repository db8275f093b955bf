// The shop's twelve-item draw: the items owned and the gems paid together, the fly-in and the reveal step
// by step; a draw the game state or the gems cannot cover takes nothing; a second start while one runs
// does nothing; the single draw's same refusals; and a draw that throws before its reveal leaves the next
// draws free.
#include <algorithm>

#include <gtest/gtest.h>

#include "ShopGridFixture.h"
#include "tests/support/LoggedErrors.h"

namespace
{

using game_test::Utf8;

using ShopDrawTest = ShopGridTest;

std::vector<int32_t> IntsOf(zentu::vm::ManagedArray* array)
{
    std::vector<int32_t> values;
    for (uint64_t i = 0; array != nullptr && i < array->length; ++i)
        values.push_back(game::ElementsOf<int32_t>(array)[i]);
    return values;
}

// The fixture's reward table rolls 201 (grade 3), 301 (4), 302 (5) and 105 (7); a raised 201 is 301.
TEST_F(ShopDrawTest, TwelveItemsAreOwnedAndPaidForThenFlownInAndRevealedOneByOne)
{
    Call_Game_GameState_set_Gems_Int32(130);
    m_Popup->pendingPrice = 100;
    m_Popup->drawKind = 1;
    const int32_t before[3] = {RowsOfKind(1), RowsOfKind(2), RowsOfKind(3)};
    Start("DrawTwelveSequence");

    EXPECT_TRUE(m_Popup->drawRunning);
    EXPECT_TRUE(Active("ShopWindow/MultiDrawPanel"));
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 30);
    const std::vector<int32_t> items = IntsOf(m_Popup->slotItemIds);
    const std::vector<int32_t> rows = IntsOf(m_Popup->slotRowIds);
    ASSERT_EQ(items.size(), 12u);
    ASSERT_EQ(rows.size(), 12u);
    int32_t added[4] = {0, 0, 0, 0};
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_TRUE(items[i] == 201 || items[i] == 301 || items[i] == 302 || items[i] == 105) << items[i];
        EXPECT_TRUE(Owned(rows[i], items[i])) << i;
        added[items[i] == 201 ? 2 : items[i] == 105 ? 1 : 3] += 1;
    }
    // A grade-3 roll is raised: of twelve rolls, at most eleven stay 201 unless none was 201 at all.
    EXPECT_EQ(RowsOfKind(1) - before[0], added[1]);
    EXPECT_EQ(RowsOfKind(2) - before[1], added[2]);
    EXPECT_EQ(RowsOfKind(3) - before[2], added[3]);
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(PopupText(SlotPath(i, "/Name")), EnglishText("shop.hidden_slot")) << i;
        EXPECT_FALSE(SlotTouchable(i)) << i;
        EXPECT_FALSE(Active(SlotPath(i, "/Revealed"))) << i;
    }
    EXPECT_FALSE(Active("ShopWindow/MultiDrawPanel/MarkButton"));

    // Fly-in: a slot every 0.2 s to its place in the grid (slot 0 top left, slot 11 bottom right); no
    // reveal before the twelve steps and the pause after them.
    RunFor(2.4);
    EXPECT_EQ(m_Sounds.Plays("coin"), 0);
    // Reveal: one slot at a time, 0.35 s apart.
    for (int n = 0; n < 100 && m_Sounds.Plays("coin") == 0; ++n)
        Frame();
    ASSERT_EQ(m_Sounds.Plays("coin"), 1);
    const Vector3f first = At(SlotPath(0)).GetTransform().GetLocalPosition();
    const Vector3f last = At(SlotPath(11)).GetTransform().GetLocalPosition();
    EXPECT_NEAR(first.x, -270.0f, 0.5f);
    EXPECT_NEAR(first.y, 128.0f, 0.5f);
    EXPECT_NEAR(last.x, 270.0f, 0.5f);
    EXPECT_NEAR(last.y, -136.0f, 0.5f);
    const Game_ItemRecord_t record = Call_Game_ItemTable_GetRecord_Int32(Call_Game_ItemTable_get_Instance(), items[0]);
    EXPECT_EQ(PopupText(SlotPath(0, "/Name")), Utf8(record.name));
    EXPECT_TRUE(Active(SlotPath(0, "/Revealed")));
    EXPECT_EQ(PopupText(SlotPath(1, "/Name")), EnglishText("shop.hidden_slot"));
    const double firstReveal = Call_VornaEngine_Time_get_time();
    RunFor(0.3);
    EXPECT_EQ(m_Sounds.Plays("coin"), 1);
    for (int n = 0; n < 500 && m_Sounds.Plays("coin") < 12; ++n)
        Frame();
    ASSERT_EQ(m_Sounds.Plays("coin"), 12);
    // Eleven steps of 0.35 s, each ending on the frame after its wait.
    EXPECT_NEAR(Call_VornaEngine_Time_get_time() - firstReveal, 11 * 0.35, 11 * 0.021);
    const char* gradeTexts[] = {"", "", "", "shop.grade_3", "shop.grade_4", "shop.grade_5", "shop.grade_6"};
    for (int i = 0; i < 12; ++i)
    {
        const int grade = items[i] == 201 ? 3 : items[i] == 301 ? 4 : items[i] == 302 ? 5 : 7;
        EXPECT_EQ(PopupText(SlotPath(i, "/Grade")), grade <= 6 ? EnglishText(gradeTexts[grade]) : EnglishText("shop.hidden_slot_sub")) << i;
        EXPECT_EQ(Active(SlotPath(i, "/Frame")), grade == 4 || grade == 5) << i;
    }
    EXPECT_TRUE(m_Popup->drawRunning);
    EXPECT_EQ(m_Popup->drawKind, 0);
    RunFor(1.2);
    EXPECT_FALSE(m_Popup->drawRunning);
    EXPECT_EQ(PopupText("ShopWindow/MultiDrawPanel/Result"), EnglishText("shop.draw.finished"));
    EXPECT_TRUE(Active("ShopWindow/MultiDrawPanel/MarkButton"));
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(SlotTouchable(i)) << i;
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 30);
}

// Nothing is owned or paid when the gems fall short, when a row table has no room for every item, or when
// the roll names an item the game state cannot keep (an id without a record); the grid closes again and
// the notice says why.
TEST_F(ShopDrawTest, ADrawTheGameStateOrTheGemsCannotCoverTakesNothing)
{
    const struct
    {
        const char* name;
        int32_t gems;
        int32_t capacity;
        const char* rolledItem; // the one item the reward table rolls
        const char* notice;
    } cases[] = {
        {"gems short", 99, 60, "302", "shop.draw.gems_short"},
        {"no room for twelve", 500, 11, "302", "shop.draw.refused"},
        {"item without a record", 500, 60, "0", "shop.draw.refused"},
    };
    for (const auto& c : cases)
    {
        PutRewards([&](int) { return std::string(c.rolledItem); });
        Statics_Game_GameState()->InventoryCapacity = c.capacity;
        Call_Game_GameState_set_Gems_Int32(c.gems);
        m_Popup->pendingPrice = 100;
        const int32_t before[4] = {RowsOfKind(1), RowsOfKind(2), RowsOfKind(3), RowsOfKind(9)};
        Start("DrawTwelveSequence");
        EXPECT_EQ(Call_Game_GameState_get_Gems(), c.gems) << c.name;
        EXPECT_EQ(RowsOfKind(1), before[0]) << c.name;
        EXPECT_EQ(RowsOfKind(2), before[1]) << c.name;
        EXPECT_EQ(RowsOfKind(3), before[2]) << c.name;
        EXPECT_EQ(RowsOfKind(9), before[3]) << c.name;
        EXPECT_FALSE(m_Popup->drawRunning) << c.name;
        EXPECT_FALSE(Active("ShopWindow/MultiDrawPanel")) << c.name;
        EXPECT_EQ(Toast(), EnglishText(c.notice)) << c.name;
        EXPECT_TRUE(IntsOf(m_Popup->slotItemIds).empty()) << c.name;
        RunFor(0.1);
    }
}

// Two starts in one frame (a double tap on the confirmation): one draw, one payment.
TEST_F(ShopDrawTest, ASecondStartWhileADrawRunsDoesNothing)
{
    Call_Game_GameState_set_Gems_Int32(300);
    m_Popup->pendingPrice = 100;
    const int32_t before = RowsOfKind(1) + RowsOfKind(2) + RowsOfKind(3);
    Start("DrawTwelveSequence");
    const std::vector<int32_t> first = IntsOf(m_Popup->slotRowIds);
    Start("DrawTwelveSequence");
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 200);
    EXPECT_EQ(RowsOfKind(1) + RowsOfKind(2) + RowsOfKind(3), before + 12);
    EXPECT_EQ(IntsOf(m_Popup->slotRowIds), first);
    RunFor(9.0);
    EXPECT_FALSE(m_Popup->drawRunning);
    EXPECT_EQ(m_Sounds.Plays("coin"), 12);

    // The single draw is guarded the same way, and refuses a price above the gems.
    Call_Game_GameState_set_Gems_Int32(15);
    m_Popup->pendingPrice = 10;
    Start("RevealDrawnItem");
    Start("RevealDrawnItem");
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 5);
    EXPECT_EQ(RowsOfKind(1) + RowsOfKind(2) + RowsOfKind(3), before + 13);
    RunFor(3.0);
    Start("RevealDrawnItem");
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 5);
    EXPECT_EQ(RowsOfKind(1) + RowsOfKind(2) + RowsOfKind(3), before + 13);
    EXPECT_EQ(Toast(), EnglishText("shop.draw.gems_short"));
    EXPECT_FALSE(m_Popup->drawRunning);
}

// The grid's "Draw again" after a twelve-item draw: asked for the twelve-item price, its OK (tapped twice)
// draws twelve more items for it once; with too few gems left the press opens the shortage notice, and
// with an item table of fewer than twelve free rows its OK tells so: neither draws nor pays.
TEST_F(ShopDrawTest, TheGridsDrawAgainDrawsTwelveMoreOnceAndOnlyWhenPaidAndRoomy)
{
    Call_Game_GameState_set_Gems_Int32(250);
    Call_Game_MenuPopupController_OpenShop_Int32(m_Popup, 3);
    const int32_t before = RowsOfKind(1) + RowsOfKind(2) + RowsOfKind(3);
    Call_Game_MenuPopupController_OnMultiDrawPressed(m_Popup);
    Call_Game_MenuPopupController_OnConfirmPressed(m_Popup);
    RunFor(9.0);
    ASSERT_EQ(Call_Game_GameState_get_Gems(), 150);
    ASSERT_TRUE(Active("ShopWindow/MultiDrawPanel/AgainButton"));
    const std::vector<int32_t> first = IntsOf(m_Popup->slotRowIds);
    // Mark mode on (its slots marked, the mark button reading "Sell marked") before the grid is drawn again.
    Call_Game_MenuPopupController_OnMarkPressed(m_Popup);
    ASSERT_TRUE(m_Popup->markMode);
    ASSERT_EQ(PopupText("ShopWindow/MultiDrawPanel/MarkButton/Message"), EnglishText("shop.draw.mark_mode"));

    Call_Game_MenuPopupController_OnMultiDrawPressed(m_Popup);
    EXPECT_TRUE(Active("ShopWindow/ConfirmPanel"));
    EXPECT_EQ(m_Popup->drawKind, 1);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 150);
    Call_Game_MenuPopupController_OnConfirmPressed(m_Popup);
    Call_Game_MenuPopupController_OnConfirmPressed(m_Popup);
    EXPECT_FALSE(Active("ShopWindow/MultiDrawPanel/AgainButton")) << "hidden while the draw runs";
    EXPECT_FALSE(m_Popup->markMode);
    EXPECT_EQ(PopupText("ShopWindow/MultiDrawPanel/MarkButton/Message"), EnglishText("shop.draw.mark"));
    for (int i = 1; i <= 12; ++i)
        EXPECT_FALSE(Active("ShopWindow/MultiDrawPanel/Slot" + std::to_string(i) + "/Mark")) << i;
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 50);
    EXPECT_EQ(RowsOfKind(1) + RowsOfKind(2) + RowsOfKind(3), before + 24);
    const std::vector<int32_t> second = IntsOf(m_Popup->slotRowIds);
    ASSERT_EQ(second.size(), 12u);
    for (int32_t row : second)
        EXPECT_TRUE(std::find(first.begin(), first.end(), row) == first.end()) << "row " << row << " drawn twice";
    RunFor(9.0);
    EXPECT_FALSE(m_Popup->drawRunning);
    EXPECT_TRUE(Active("ShopWindow/MultiDrawPanel/AgainButton"));
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 50);

    Call_Game_MenuPopupController_OnMultiDrawPressed(m_Popup);
    EXPECT_FALSE(Active("ShopWindow/ConfirmPanel"));
    EXPECT_TRUE(Active("NoticePanel"));
    Call_Game_MenuPopupController_OnConfirmPressed(m_Popup);
    RunFor(1.0);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 50);
    EXPECT_EQ(RowsOfKind(1) + RowsOfKind(2) + RowsOfKind(3), before + 24);

    SetActive("NoticePanel", false);
    Call_Game_GameState_set_Gems_Int32(500);
    Statics_Game_GameState()->InventoryCapacity = RowsOfKind(3) + 11;
    Call_Game_MenuPopupController_OnMultiDrawPressed(m_Popup);
    ASSERT_TRUE(Active("ShopWindow/ConfirmPanel"));
    Call_Game_MenuPopupController_OnConfirmPressed(m_Popup);
    RunFor(1.0);
    EXPECT_EQ(Toast(), EnglishText("shopwin.no_room_twelve"));
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 500);
    EXPECT_EQ(RowsOfKind(1) + RowsOfKind(2) + RowsOfKind(3), before + 24);
    EXPECT_EQ(IntsOf(m_Popup->slotRowIds), second);
}

// A draw whose panel lacks a part it looks up throws before anything is owned or paid; the guard against a
// second start goes with it, so once the part is back a draw runs whole. The single draw alike.
TEST_F(ShopDrawTest, ADrawThatThrowsBeforeItsRevealLeavesTheNextDrawFree)
{
    ExpectLoggedError("NullReferenceException", 2);
    Call_Game_GameState_set_Gems_Int32(300);
    m_Popup->pendingPrice = 100;
    const int32_t before = RowsOfKind(1) + RowsOfKind(2) + RowsOfKind(3);
    GameObject& frame = At(SlotPath(4, "/Frame"));
    frame.SetName("Mislaid");
    Start("DrawTwelveSequence");
    EXPECT_FALSE(m_Popup->drawRunning);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 300);
    EXPECT_EQ(RowsOfKind(1) + RowsOfKind(2) + RowsOfKind(3), before);
    RunFor(0.5);
    EXPECT_EQ(m_Sounds.Plays("coin"), 0);

    frame.SetName("Frame");
    Start("DrawTwelveSequence");
    EXPECT_TRUE(m_Popup->drawRunning);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 200);
    EXPECT_EQ(RowsOfKind(1) + RowsOfKind(2) + RowsOfKind(3), before + 12);
    RunFor(9.0);
    EXPECT_FALSE(m_Popup->drawRunning);
    EXPECT_EQ(m_Sounds.Plays("coin"), 12);

    // The single draw's panel without its result object: refused by the exception, then drawn once it is back.
    Call_Game_GameState_set_Gems_Int32(50);
    m_Popup->pendingPrice = 10;
    GameObject& result = At("ShopWindow/SingleDrawPanel/Result");
    result.SetName("Mislaid");
    Start("RevealDrawnItem");
    EXPECT_FALSE(m_Popup->drawRunning);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 50);
    result.SetName("Result");
    Start("RevealDrawnItem");
    EXPECT_TRUE(m_Popup->drawRunning);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 40);
    EXPECT_EQ(RowsOfKind(1) + RowsOfKind(2) + RowsOfKind(3), before + 13);
    RunFor(3.0);
    EXPECT_FALSE(m_Popup->drawRunning);
}

} // namespace
