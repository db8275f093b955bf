// The shop's item details and item sequences on the draw grid: the details' fill (level, price, cap,
// equipped and flag markers), the flag switch, the equip, the level-up for gold, the level-cap raise for
// materials (asked, confirmed, paid once), the sale of the shown item and of the marked slots (paid once),
// the grid's touches in and out of mark mode, the browse buttons and the skill hint.
#include <algorithm>
#include <gtest/gtest.h>

#include "ShopGridFixture.h"
#include "scripts/game/rules/RuleSupport.h"

namespace
{

using game_test::Utf8;

using ShopItemTest = ShopGridTest;

// Item 650 (bronze shield): tier 1 x 30, grade 2, 9 gold a level, material 107, required level 3; its cap
// is 2 x 20 = 40 and 5 more per raise. Sale value 30 + 2 x 500 + 9 x level - 500 = 530 + 9 x level, next
// level's price 9 x (level + 1). Item 201 (leather armour): grade 3, so 30 + 1500 - 500 = 1030 + 9 x level.
constexpr int32_t kShield = 650;
constexpr int32_t kArmour = 201;
constexpr int32_t kDarkStone = 107;

TEST_F(ShopItemTest, TheDetailsShowTheLevelPriceAndTheCapOfTheOwnedCopy)
{
    const struct
    {
        int level;
        const char* title;
        const char* price;
        bool atCap;
    } cases[] = {
        {0, "Bronze Shield", "9 G", false},
        {39, "Bronze Shield+39", "360 G", false},
        {40, "Bronze Shield+40", nullptr, true},
    };
    for (const auto& c : cases)
    {
        const int32_t serial = Own(kShield, c.level);
        Call_Game_MenuPopupController_ShowItemDetails_Int32_Int32(m_Popup, serial, kShield);
        EXPECT_EQ(PopupText("ShopWindow/ItemDetailPanel/Title"), EnglishText("item.bronze_shield") + (c.level > 0 ? "+" + std::to_string(c.level) : ""))
            << c.level;
        EXPECT_EQ(PopupText("ShopWindow/ItemDetailPanel/Price"), c.price ? std::string(c.price) : EnglishText("item.level_cap_price")) << c.level;
        EXPECT_EQ(PopupText("ShopWindow/ItemDetailPanel/SellValue"), std::to_string(530 + 9 * c.level) + " G") << c.level;
        EXPECT_EQ(m_Popup->detailLevel, c.level);
        EXPECT_EQ(m_Popup->detailValue, 9 * (c.level + 1));
        EXPECT_EQ(m_Popup->detailMaxed, c.atCap);
        EXPECT_EQ(m_Popup->detailMaxed2, c.atCap);
        EXPECT_TRUE(Active("ShopWindow/ItemDetailPanel/FlagToggle"));
        EXPECT_FALSE(Active("ShopWindow/ItemDetailPanel/EquippedMarker"));
    }
}

// The flag: stored as the picture decides, the slot's badge in step, the notice 0.3 s later; on an
// equipped slot the column is set but both markers stay hidden. The equip below the required level only
// tells; at it the copy is equipped and its slot shows the badge.
TEST_F(ShopItemTest, TheFlagAndTheEquipFollowTheShownCopy)
{
    const int32_t serial = Own(kShield);
    FillGrid({{serial, kShield}});
    m_Popup->selectedSlot = 0;
    Call_Game_MenuPopupController_ShowItemDetails_Int32_Int32(m_Popup, serial, kShield);
    Start("ToggleItemFlagSequence");
    EXPECT_TRUE(Call_Game_TableQuery_GetOwnedItemFlag_Int32_Int32(serial, kShield));
    EXPECT_TRUE(Active(SlotPath(0, "/FlagBadge")));
    EXPECT_TRUE(Active("ShopWindow/ItemDetailPanel/FlagMarker"));
    EXPECT_TRUE(WaitShown());
    RunFor(0.32);
    EXPECT_FALSE(WaitShown());
    EXPECT_EQ(Toast(), EnglishText("stage.flag_on"));
    Start("ToggleItemFlagSequence");
    EXPECT_FALSE(Call_Game_TableQuery_GetOwnedItemFlag_Int32_Int32(serial, kShield));
    EXPECT_FALSE(Active(SlotPath(0, "/FlagBadge")));
    RunFor(0.32);
    EXPECT_EQ(Toast(), EnglishText("stage.flag_off"));

    Call_Game_GameState_set_Experience_Int64(0);
    Start("EquipItemSequence");
    EXPECT_EQ(Toast(), "Requires level 3.");
    EXPECT_FALSE(Active(SlotPath(0, "/EquippedBadge")));
    Call_Game_GameState_set_Experience_Int64(100000);
    Start("EquipItemSequence");
    EXPECT_EQ(Utf8(Call_Game_TableQuery_GetOwnedItemText_Int32_Int32(serial, kShield)), "On");
    EXPECT_EQ(Toast(), EnglishText("shop.item.equipped"));
    EXPECT_TRUE(Active(SlotPath(0, "/EquippedBadge")));
    EXPECT_TRUE(Active("ShopWindow/ItemDetailPanel/EquippedMarker"));

    Start("ToggleItemFlagSequence");
    EXPECT_TRUE(Call_Game_TableQuery_GetOwnedItemFlag_Int32_Int32(serial, kShield));
    EXPECT_FALSE(Active("ShopWindow/ItemDetailPanel/FlagMarker"));
    EXPECT_FALSE(Active(SlotPath(0, "/FlagBadge")));
}

// A weapon's cap raise in each language: the rune blade (item 3, grade 3, cap 60) names the thunder stone, a
// stone the drops hand out, and counts it before its name ("5 x Thunder Stone"; glued between the name and
// the short text it read "Thunder Stone5 Thunder"), in the shortage with four stones and on the panel with five;
// the raise's notice in the game's language too (German read the English words).
TEST_F(ShopItemTest, TheCapRaiseCountsItsStonesBeforeTheirNameInEachLanguage)
{
    constexpr int32_t kRuneBlade = 3, kThunderStone = 104;
    const struct
    {
        const char* language;
        const char* shortage;
        const char* line1;
        const char* line2;
        const char* done;
    } cases[] = {
        {"English", "Not enough material: 5 x Thunder Stone needed.", "Lv.60  Thunder Stone  Lv.65",
         "Costs 5 x Thunder Stone.", "Thunder Stone: the level cap is now 65"},
        {"German", "Nicht genug Material: 5 x Donnerstein nötig.", "Lv.60  Donnerstein  Lv.65",
         "Kostet 5 x Donnerstein.", "Donnerstein: Die Levelgrenze ist jetzt 65"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.language);
        Call_Game_GameState_set_Language_String(game_test::S(c.language));
        Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
        const int32_t serial = Own(kRuneBlade, 60);
        Call_Game_MenuPopupController_ShowItemDetails_Int32_Int32(m_Popup, serial, kRuneBlade);
        ASSERT_TRUE(m_Popup->detailMaxed2);
        const int32_t held = Held(kThunderStone);
        Call_Game_GameState_AddItem_Int32_Boolean_Int32(Call_Game_GameState_get_Instance(), kThunderStone, false,
                                                        4 - held);
        Start("LevelUpItemSequence");
        EXPECT_FALSE(Active("ItemActionPanel"));
        EXPECT_EQ(Toast(), c.shortage);
        Call_Game_GameState_AddItem_Int32_Boolean_Int32(Call_Game_GameState_get_Instance(), kThunderStone, false, 1);
        Start("LevelUpItemSequence");
        EXPECT_TRUE(Active("ItemActionPanel"));
        EXPECT_EQ(PopupText("ItemActionPanel/Line1"), c.line1);
        EXPECT_EQ(PopupText("ItemActionPanel/Line2"), c.line2);
        Start("RaiseItemCapSequence");
        RunFor(0.65);
        EXPECT_EQ(Toast(), c.done);
        EXPECT_EQ(Held(kThunderStone), 0);
    }
}

// Level-up for gold: exactly the price is enough and leaves 0; short of it only tells. One level below the
// cap the level-up reaches it and the next press asks for the raise: five stones are enough, the raise
// takes them once (a second confirmation finds nothing pending) and lifts the cap by five levels; four
// stones only tell.
TEST_F(ShopItemTest, LevelUpForGoldAndTheCapRaiseForMaterialsArePaidOnce)
{
    const int32_t serial = Own(kShield, 39);
    Call_Game_MenuPopupController_ShowItemDetails_Int32_Int32(m_Popup, serial, kShield);
    Call_Game_GameState_set_Gold_Int32(359);
    Start("LevelUpItemSequence");
    EXPECT_EQ(Level(serial, kShield), 39);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 359);
    EXPECT_EQ(Toast(), EnglishText("shop.item.gold_short"));

    Call_Game_GameState_set_Gold_Int32(360);
    Start("LevelUpItemSequence");
    EXPECT_EQ(Level(serial, kShield), 40);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 0);
    EXPECT_EQ(Toast(), EnglishText("stage.level_raised") + " 40");
    EXPECT_TRUE(m_Popup->detailMaxed2);
    EXPECT_EQ(PopupText("ShopWindow/ItemDetailPanel/Price"), EnglishText("item.level_cap_price"));
    RunFor(0.35);

    Call_Game_GameState_AddItem_Int32_Boolean_Int32(Call_Game_GameState_get_Instance(), kDarkStone, false, 4);
    ASSERT_EQ(Held(kDarkStone), 4);
    Start("LevelUpItemSequence");
    EXPECT_FALSE(Active("ItemActionPanel"));
    EXPECT_EQ(Toast(), "Not enough material: 5 x Dark Stone needed.");
    EXPECT_EQ(m_Popup->actionItemId, 0);

    Call_Game_GameState_AddItem_Int32_Boolean_Int32(Call_Game_GameState_get_Instance(), kDarkStone, false, 1);
    Start("LevelUpItemSequence");
    EXPECT_TRUE(Active("ItemActionPanel"));
    EXPECT_EQ(PopupText("ItemActionPanel/Line1"), "Lv.40  Dark Stone  Lv.45");
    EXPECT_EQ(PopupText("ItemActionPanel/Line2"), "Costs 5 x Dark Stone.");
    EXPECT_EQ(m_Popup->actionItemId, kShield);
    EXPECT_EQ(Held(kDarkStone), 5);

    Start("RaiseItemCapSequence");
    Start("RaiseItemCapSequence");
    EXPECT_FALSE(Active("ItemActionPanel"));
    EXPECT_EQ(CapRaises(serial, kShield), 1);
    EXPECT_EQ(Held(kDarkStone), 0);
    RunFor(0.65);
    EXPECT_EQ(Toast(), "Dark Stone: the level cap is now 45");
    EXPECT_FALSE(WaitShown());
    EXPECT_EQ(m_Popup->actionItemId, 0);
    EXPECT_EQ(CapRaises(serial, kShield), 1);
    EXPECT_EQ(Held(kDarkStone), 0);

    // The raised cap: the same copy levels again.
    Call_Game_MenuPopupController_ShowItemDetails_Int32_Int32(m_Popup, serial, kShield);
    EXPECT_FALSE(m_Popup->detailMaxed2);
    EXPECT_EQ(PopupText("ShopWindow/ItemDetailPanel/Price"), "369 G");
}

// The material held in two rows of the stack table (5 and 4 stones): one raise takes the five once in all,
// not five from each row (which left 0 and -1, ten taken): 4 stones are left and no row is below 0.
TEST_F(ShopItemTest, ACapRaiseOverTwoRowsOfTheMaterialTakesTheCostOnce)
{
    const int32_t serial = Own(kShield, 40);
    Call_Game_GameState_StoreSavedTable_String_Int32(
        Call_Game_GameState_get_Instance(),
        game_test::S(("<Rows><Row Serial=\"1\" Item=\"" + std::to_string(kDarkStone) +
                      "\" Count=\"5\" /><Row Serial=\"2\" Item=\"" + std::to_string(kDarkStone) +
                      "\" Count=\"4\" /></Rows>")
                         .c_str()),
        9);
    Call_Game_MenuPopupController_ShowItemDetails_Int32_Int32(m_Popup, serial, kShield);
    ASSERT_TRUE(m_Popup->detailMaxed2);
    Start("LevelUpItemSequence");
    ASSERT_TRUE(Active("ItemActionPanel"));
    Start("RaiseItemCapSequence");
    EXPECT_EQ(CapRaises(serial, kShield), 1);
    RunFor(0.65);

    System_Collections_Hashtable_t* rows = Call_Game_GameState_LoadSavedTable_Int32(Call_Game_GameState_get_Instance(), 9);
    int32_t total = 0;
    int32_t stoneRows = 0;
    for (int32_t i = 0; i < game::rules::RowCount(rows); ++i)
    {
        Game_TableRecord_t* row = game::rules::RowAt(rows, i);
        if (game::rules::ParseInt(row->Column3) != kDarkStone)
            continue;
        const int32_t count = game::rules::ParseInt(row->Count);
        EXPECT_GE(count, 0) << "row " << Utf8(row->Column1);
        total += count;
        ++stoneRows;
    }
    EXPECT_EQ(stoneRows, 2);
    EXPECT_EQ(total, 4);
}

// A level-up is paid once per tap: a second tap while the first one's 0.3 s run (a double tap) starts
// nothing; once it is over the next tap levels again at the next level's price (base 9 x (level + 1)). In
// the menu scene the menu's gold display is refreshed once per level-up.
TEST_F(ShopItemTest, ALevelUpTappedTwiceInARowIsPaidOnce)
{
    FlowScenes::Loaded() = 1;  // the menu scene
    Game_MenuScreenControllerB_t* hub = MakeHubMenu();
    const int32_t serial = Own(kShield, 10);
    Call_Game_MenuPopupController_ShowItemDetails_Int32_Int32(m_Popup, serial, kShield);
    Call_Game_GameState_set_Gold_Int32(1000);
    Start("LevelUpItemSequence");
    Start("LevelUpItemSequence");
    EXPECT_EQ(Level(serial, kShield), 11);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 1000 - 99);
    RunFor(0.35);
    EXPECT_FALSE(WaitShown());
    const std::vector<std::string> received = Received(hub->received);
    EXPECT_EQ(std::count(received.begin(), received.end(), "RefreshGold"), 1) << ::testing::PrintToString(received);
    Start("LevelUpItemSequence");
    EXPECT_EQ(Level(serial, kShield), 12);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 1000 - 99 - 108);
    RunFor(0.35);
}

// The shown copy sold: its gold once, its slot emptied and untouchable, the details closed; the same sale
// again (a double tap) pays nothing; an equipped copy is refused.
TEST_F(ShopItemTest, TheShownCopyIsSoldOnceAndAnEquippedOneNot)
{
    const int32_t shield = Own(kShield, 2);
    const int32_t armour = Own(kArmour);
    FillGrid({{shield, kShield}, {armour, kArmour}});
    Call_Game_GameState_set_Gold_Int32(1000);
    Call_Game_MenuPopupController_OnSlotPressed_System_Collections_ArrayList(m_Popup, Args(0));
    EXPECT_TRUE(Active("ShopWindow/ItemDetailPanel"));
    Call_Game_MenuPopupController_SellShownItem(m_Popup);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 1000 + 548);
    EXPECT_EQ(Toast(), EnglishText("shop.item.sold") + " 548 G");
    EXPECT_FALSE(Owned(shield, kShield));
    EXPECT_FALSE(Active("ShopWindow/ItemDetailPanel"));
    EXPECT_EQ(SlotAlpha(0), 0.0f);
    EXPECT_FALSE(SlotTouchable(0));
    Call_Game_MenuPopupController_SellShownItem(m_Popup);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 1000 + 548);

    Call_Game_GameState_UpdateOwnedItem_Int32_Int32_Int32_Int32(armour, kArmour, 0, 0);
    Call_Game_MenuPopupController_OnSlotPressed_System_Collections_ArrayList(m_Popup, Args(1));
    Call_Game_MenuPopupController_SellShownItem(m_Popup);
    EXPECT_TRUE(Owned(armour, kArmour));
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 1000 + 548);
    EXPECT_EQ(Toast(), EnglishText("shop.item.sell_equipped"));
}

// Mark mode: the first press marks every sellable slot (not equipped, not flagged, still shown); a touch
// toggles a mark, but an equipped slot opens its details; with marks the press asks; the sale goes slot by
// slot, 0.12 s apart, and pays the sum once; a sold slot is never marked again and browsing skips it.
TEST_F(ShopItemTest, MarkedSlotsAreSoldOneByOneAndPaidOnce)
{
    const int32_t a = Own(kShield, 1);
    const int32_t b = Own(kArmour, 2);
    const int32_t c = Own(kArmour);
    const int32_t equipped = Own(kShield);
    const int32_t flagged = Own(kShield);
    FillGrid({{a, kShield}, {b, kArmour}, {c, kArmour}, {equipped, kShield}, {flagged, kShield}});
    Call_Game_GameState_UpdateOwnedItem_Int32_Int32_Int32_Int32(equipped, kShield, 0, 0);
    SetActive(SlotPath(3, "/EquippedBadge"), true);
    SetActive(SlotPath(4, "/FlagBadge"), true);
    Call_Game_GameState_set_Gold_Int32(0);

    Call_Game_MenuPopupController_OnMarkPressed(m_Popup);
    EXPECT_TRUE(m_Popup->markMode);
    EXPECT_EQ(PopupText("ShopWindow/MultiDrawPanel/MarkButton/Message"), EnglishText("shop.draw.mark_mode"));
    const bool expected[12] = {true, true, true, false, false, false, false, false, false, false, false, false};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Active(SlotPath(i, "/Mark")), expected[i]) << i;

    Call_Game_MenuPopupController_OnSlotPressed_System_Collections_ArrayList(m_Popup, Args(2));
    EXPECT_FALSE(Active(SlotPath(2, "/Mark")));
    EXPECT_FALSE(Active("ShopWindow/ItemDetailPanel"));
    Call_Game_MenuPopupController_OnSlotPressed_System_Collections_ArrayList(m_Popup, Args(3));
    EXPECT_FALSE(Active(SlotPath(3, "/Mark")));
    EXPECT_TRUE(Active("ShopWindow/ItemDetailPanel"));
    EXPECT_EQ(m_Popup->detailRowId, equipped);
    SetActive("ShopWindow/ItemDetailPanel", false);

    Call_Game_MenuPopupController_OnMarkPressed(m_Popup);
    EXPECT_TRUE(Active("ShopWindow/SellQuestion"));
    EXPECT_EQ(PopupText("ShopWindow/SellQuestion/Message"), EnglishText("shop.draw.sell_question"));

    Start("SellMarkedSequence");
    EXPECT_FALSE(Active("ShopWindow/SellQuestion"));
    EXPECT_TRUE(ActiveAt("ExtraPanelA"));
    EXPECT_FALSE(Owned(a, kShield));
    EXPECT_TRUE(Owned(b, kArmour));
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 0);
    // While the sale runs, a second tap on YES starts no second sale, and one landing on a slot (the sell
    // question is gone) or on the mark button changes no mark the sale reads.
    Start("SellMarkedSequence");
    Call_Game_MenuPopupController_OnSlotPressed_System_Collections_ArrayList(m_Popup, Args(1));
    EXPECT_TRUE(Active(SlotPath(1, "/Mark")));
    Call_Game_MenuPopupController_OnMarkPressed(m_Popup);
    EXPECT_FALSE(Active("ShopWindow/SellQuestion"));
    EXPECT_FALSE(Active(SlotPath(2, "/Mark")));
    RunFor(0.13);
    EXPECT_FALSE(Owned(b, kArmour));
    RunFor(0.13);
    const int32_t total = (530 + 9) + (1030 + 18);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), total);
    EXPECT_EQ(Toast(), EnglishText("shop.item.sold") + " " + std::to_string(total) + " G");
    EXPECT_FALSE(m_Popup->markMode);
    EXPECT_FALSE(ActiveAt("ExtraPanelA"));
    EXPECT_TRUE(Owned(c, kArmour));
    EXPECT_TRUE(Owned(equipped, kShield));
    EXPECT_TRUE(Owned(flagged, kShield));

    Call_Game_MenuPopupController_OnMarkPressed(m_Popup);
    EXPECT_FALSE(Active(SlotPath(0, "/Mark")));
    EXPECT_FALSE(Active(SlotPath(1, "/Mark")));
    EXPECT_TRUE(Active(SlotPath(2, "/Mark")));
    Call_Game_MenuPopupController_EndMarkMode(m_Popup);
    EXPECT_FALSE(m_Popup->markMode);
    EXPECT_FALSE(Active(SlotPath(2, "/Mark")));
    EXPECT_EQ(PopupText("ShopWindow/MultiDrawPanel/Result"), EnglishText("shop.draw.finished"));

    // Browsing from slot 2: back to the nearest filled slot before it (0 and 1 are sold), none; forward 3.
    m_Popup->selectedSlot = 2;
    Call_Game_MenuPopupController_OnBrowsePressed_System_Collections_ArrayList(m_Popup, Args(-1));
    EXPECT_EQ(m_Popup->selectedSlot, 2);
    Call_Game_MenuPopupController_OnBrowsePressed_System_Collections_ArrayList(m_Popup, Args(1));
    EXPECT_EQ(m_Popup->selectedSlot, 3);
    EXPECT_EQ(m_Popup->detailRowId, equipped);
    EXPECT_EQ(CallVirtual_System_Collections_ArrayList_get_Count(m_Popup->filledSlots), 3);
}

TEST_F(ShopItemTest, TheSkillHintShowsTheSkillsLinesAndIgnoresIdsBelowOne)
{
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(m_Popup, game_test::S("ShowSkillHint"), reinterpret_cast<zentu::vm::ManagedObject*>(Args(0)));
    EXPECT_FALSE(m_Popup->hintVisible);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(m_Popup, game_test::S("ShowSkillHint"), reinterpret_cast<zentu::vm::ManagedObject*>(Args(1)));
    EXPECT_TRUE(m_Popup->hintVisible);
    EXPECT_TRUE(Active("ShopWindow/ItemDetailPanel/Hint"));
    zentu::vm::ManagedArray* lines = Call_Game_SkillTextBuilder_BuildDescription_Int32(1);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(PopupText("ShopWindow/ItemDetailPanel/Hint/Line" + std::to_string(k + 1)), Utf8(game::At<zentu::vm::ManagedString*>(lines, k)));
}

} // namespace
