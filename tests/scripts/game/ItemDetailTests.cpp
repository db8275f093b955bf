// The detail of a result item and its upgrades, on the bronze shield (item 650: tier 1, gain 30, grade 2,
// cost 9 a level, required level 3, attribute material 107): its panel's numbers worked out from the item
// table (upgrade cost 9 x (1 + level), value 30 + 1000 + 9 x level - 500, limit 2 x 20 = 40); the paid
// upgrade saved before the gold is taken, refused without the gold, paid once for two taps, and stopped
// without cost by a row that does not read; at the limit the material upgrade that needs five pieces; the
// guided pick's free upgrade; a material's own panel.
#include <set>

#include "ResultSlotsFixture.h"

namespace item_detail_tests
{

using game_test::S;

class ItemDetailTest : public ResultSlotsTest
{
protected:
    // The shield owned (serial 3, the new game's table 2 holds 1 and 2) and shown in its slot.
    int OwnShield()
    {
        MakeResult();
        return Own(0, 650);
    }
    void Select(int row, int id) { Call_Game_BattleScreenController_SelectItem_Int32_Int32(m_Screen, row, id); }
    std::string Shown(const char* path) { return Label(*m_ItemPanel, path); }
    static void SetShieldLevel(const std::string& level)
    {
        const std::string at = "Item=\"650\" Category=\"3\" CounterA=\"";
        for (const char* from : {"0", "1", "2", "40", "x"})
            EditSavedTable(2, at + from + "\"", at + level + "\"");
    }
};

TEST_F(ItemDetailTest, TheDetailShowsTheItemsNumbersFromItsRecordAndLevel)
{
    const int serial = OwnShield();
    ASSERT_EQ(serial, 3);
    Select(serial, 650);
    EXPECT_TRUE(m_ItemPanel->IsActive());
    EXPECT_EQ(m_Screen->selectedItemRow, 3);
    EXPECT_EQ(m_Screen->selectedItemId, 650);
    EXPECT_EQ(m_Screen->selectedItemLevel, 0);
    EXPECT_EQ(m_Screen->selectedItemUpgradeCost, 9);
    EXPECT_EQ(Shown("Name"), "Bronze Shield");
    EXPECT_EQ(Shown("Cost"), "Cost 9 G");
    EXPECT_EQ(Shown("Value"), "Value 530 G");
    EXPECT_EQ(Shown("RequiredLevel"), "Required level: 3");
    EXPECT_EQ(Shown("Grade"), "Grade: Uncommon");
    EXPECT_EQ(Shown("Limit"), "Upgrade limit");
    EXPECT_EQ(Shown("StatCaption"), "Defence");
    EXPECT_FALSE(Find(*m_ItemPanel, "Icon/Attribute").IsActive()) << "only weapons show the attribute";
    EXPECT_FALSE(Find(*m_ItemPanel, "Equipped").IsActive());
    EXPECT_FALSE(Find(*m_ItemPanel, "Skills").IsActive()) << "a shield has no skills";
    EXPECT_TRUE(Tappable(Find(*m_ItemPanel, "UpgradeButton")));
    EXPECT_FALSE(m_Screen->pendingItemActive);
}

// Gold equal to the cost: paid, gold 0, the level saved as 1, the message, the panel at level 1 (cost 18,
// value 539, the name with "+1"). One gold short: the popup host's gold shop (panel 0), nothing paid.
TEST_F(ItemDetailTest, AnUpgradeIsPaidWithTheExactCostAndRefusedOneGoldShort)
{
    const int serial = OwnShield();
    Select(serial, 650);
    Call_Game_GameState_set_Gold_Int32(8);
    Start("UpgradeSelectedItem");
    EXPECT_EQ(PopupHostRequests(), (std::vector<std::string>{"OpenPanel 0"}));
    EXPECT_EQ(Gold(), 8);
    EXPECT_EQ(SavedRow(2, 650, 3)["CounterA"], "0");
    EXPECT_TRUE(Messages().empty());

    Call_Game_GameState_set_Gold_Int32(9);
    Start("UpgradeSelectedItem");
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(SavedRow(2, 650, 3)["CounterA"], "1");
    EXPECT_EQ(Shown("Cost"), "Cost 18 G");
    EXPECT_EQ(Shown("Value"), "Value 539 G");
    EXPECT_EQ(Shown("Name"), "Bronze Shield+1");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowBusy:True", "ShowMessage:Upgraded to Lv.1"}));
    RunFor(0.35);
    EXPECT_EQ(Messages().back(), "ShowBusy:False");
}

// Two taps in one frame: one level, one payment. A row that does not read when the upgrade is paid: the
// upgrade stops with a report, no gold is taken, the busy indicator comes down.
TEST_F(ItemDetailTest, ASecondTapOrAnUnreadableRowSpendsNothing)
{
    const int serial = OwnShield();
    Select(serial, 650);
    Call_Game_GameState_set_Gold_Int32(100);
    Start("UpgradeSelectedItem");
    Start("UpgradeSelectedItem");
    RunFor(0.4);
    EXPECT_EQ(Gold(), 91);
    EXPECT_EQ(SavedRow(2, 650, 3)["CounterA"], "1");

    SetShieldLevel("x");
    LogCapture log;
    Start("UpgradeSelectedItem");
    EXPECT_TRUE(log.Contains("BattleScreenController: the upgrade stopped: "));
    EXPECT_EQ(Gold(), 91);
    EXPECT_EQ(SavedRow(2, 650, 3)["CounterA"], "x");
    EXPECT_EQ(Messages().back(), "ShowBusy:False");
}

// At the limit (level 40 = grade 2 x 20): the maximum and limit texts, and the upgrade asks for the material
// instead of gold: with four pieces of 107 the shortage message, with five the popup with the levels 40 and
// 45 and the item kept for its confirmation; no gold changes hands either way.
TEST_F(ItemDetailTest, AtTheLimitTheUpgradeNeedsFivePiecesOfTheMaterial)
{
    const int serial = OwnShield();
    SetShieldLevel("40");
    Select(serial, 650);
    EXPECT_EQ(Shown("Cost"), "MAX");
    EXPECT_EQ(Shown("Limit"), "Limit reached");
    EXPECT_TRUE(m_Screen->pendingItemActive);
    Call_Game_GameState_AddItem_Int32_Boolean_Int32(State(), 107, false, 4);
    Start("UpgradeSelectedItem");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowMessage:You need 5 x Dark Stone."}));
    EXPECT_FALSE(m_UpgradePopup->IsActive());

    Call_Game_GameState_AddItem_Int32_Boolean_Int32(State(), 107, false, 1);
    Start("UpgradeSelectedItem");
    EXPECT_TRUE(m_UpgradePopup->IsActive());
    EXPECT_EQ(Label(*m_UpgradePopup, "Level"), "Lv.40 > Dark Lv.45");
    EXPECT_EQ(Label(*m_UpgradePopup, "Description"), "Use 5 x Dark Stone to raise the limit?");
    EXPECT_EQ(m_Screen->pendingItemRow, 3);
    EXPECT_EQ(m_Screen->pendingItemId, 650);
    EXPECT_EQ(m_Screen->pendingItemLevel, 40);
    EXPECT_EQ(Gold(), 1000);
    EXPECT_EQ(SavedRow(2, 650, 3)["CounterA"], "40");
}

// A weapon's limit raise asks for a stone that the drops hand out, counted before its name in the player's
// language: the rune blade (grade 3, limit 60) of thunder and the crown blade (grade 7, limit 140) of ice, each
// at its limit, with four of its stone the shortage ("You need 5 x Thunder Stone.", not the short text glued
// to the count), with five the popup with its levels and the count of stones; the stone is among the common
// items an enemy leaves (the roller's common drops over many kills); its confirmation takes the five and tells
// of the new limit in the same language (German read the English words).
TEST_F(ItemDetailTest, AWeaponsLimitRaiseAsksForAStoneTheDropsGive)
{
    Call_Game_DropRoller_Reseed_Int32(77);
    std::set<int32_t> dropped;
    for (int i = 0; i < 4000; ++i)
        dropped.insert(Call_Game_DropRoller_RollCommonItem());
    MakeResult();
    struct Case
    {
        const char* language;
        int32_t weapon, limit, stone;
        const char* shortage;
        const char* level;
        const char* question;
        const char* done;
    };
    for (const Case& c : {
             Case{"English", 3, 60, 104, "You need 5 x Thunder Stone.", "Lv.60 > Thunder Lv.65",
                  "Use 5 x Thunder Stone to raise the limit?", "5 x Thunder Stone used: the level limit is now 65"},
             Case{"German", 5, 140, 106, "Du brauchst 5 x Eisstein.", "Lv.140 > Eis Lv.145",
                  "5 x Eisstein verwenden und die Grenze heben?", "5 x Eisstein verwendet: Die Levelgrenze ist jetzt 145"},
         })
    {
        SCOPED_TRACE(c.weapon);
        Call_Game_GameState_set_Language_String(S(c.language));
        Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
        EXPECT_TRUE(dropped.count(c.stone)) << "a stone no enemy leaves";
        const int serial = Own(0, c.weapon);
        const std::string at = "Item=\"" + std::to_string(c.weapon) + "\" Category=\"1\" CounterA=\"";
        EditSavedTable(1, at + "0\"", at + std::to_string(c.limit) + "\"");
        ASSERT_EQ(SavedRow(1, c.weapon, serial)["CounterA"], std::to_string(c.limit));
        Select(serial, c.weapon);
        EXPECT_TRUE(m_Screen->pendingItemActive);
        Call_Game_GameState_AddItem_Int32_Boolean_Int32(State(), c.stone, false, 4);
        const size_t before = Messages().size();
        Start("UpgradeSelectedItem");
        ASSERT_EQ(Messages().size(), before + 1);
        EXPECT_EQ(Messages().back(), std::string("ShowMessage:") + c.shortage);
        EXPECT_FALSE(m_UpgradePopup->IsActive());
        Call_Game_GameState_AddItem_Int32_Boolean_Int32(State(), c.stone, false, 1);
        Start("UpgradeSelectedItem");
        EXPECT_TRUE(m_UpgradePopup->IsActive());
        EXPECT_EQ(Label(*m_UpgradePopup, "Level"), c.level);
        EXPECT_EQ(Label(*m_UpgradePopup, "Description"), c.question);
        EXPECT_EQ(m_Screen->pendingItemId, c.weapon);
        // Its confirmation: the five stones taken, and after the wait the notice in the game's language.
        Start("UpgradePendingItem");
        RunFor(0.7);
        EXPECT_FALSE(m_UpgradePopup->IsActive());
        EXPECT_EQ(Call_Game_TableQuery_FindTableKind9Int_Int32(c.stone), 0);
        const std::vector<std::string> messages = Messages();
        ASSERT_GE(messages.size(), 2u);
        EXPECT_EQ(messages[messages.size() - 2], std::string("ShowMessage:") + c.done);
        EXPECT_EQ(messages.back(), "ShowBusy:False");
    }
}

// The guided pick: the cost shows as free, the upgrade costs nothing even with no gold, and it ends the
// guide: every drop's slot tappable again, the buttons unlocked, the marker and the pick label gone.
TEST_F(ItemDetailTest, TheGuidedPicksFirstUpgradeIsFreeAndEndsTheGuide)
{
    MakeResult();
    m_Director->stage103Flag = true;
    Drops({10500, 650});
    RevealAll(2);
    Select(Entry(0)->rowKey, 10500);
    EXPECT_EQ(Shown("Cost"), "FREE");
    EXPECT_TRUE(Find(*m_ItemPanel, "GuideBox").IsActive());
    EXPECT_FALSE(m_PickLabel->IsActive());
    Call_Game_GameState_set_Gold_Int32(0);
    Start("UpgradeSelectedItem");
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(SavedRow(2, 10500, Entry(0)->rowKey)["CounterA"], "1");
    EXPECT_FALSE(m_Director->stage103Flag);
    EXPECT_TRUE(Tappable(*m_DropSlot[0]) && Tappable(*m_DropSlot[1]));
    EXPECT_FLOAT_EQ(WidgetAlpha(*m_DropSlot[1]), 0.9f);
    EXPECT_TRUE(Tappable(*m_Ok) && Tappable(*m_Sell));
    EXPECT_FALSE(Find(*m_Ok, "Lock").IsActive() || Find(*m_Sell, "Lock").IsActive());
    EXPECT_FALSE(m_PickMarker->IsActive() || m_PickLabel->IsActive());
    EXPECT_FALSE(Find(*m_ItemPanel, "GuideBox").IsActive());
}

// In the guided pick the slots' EQUIP shows the pick's detail (the mail, the second slot, not the shield
// before it), the detail the guide leads through; its own EQUIP is away there, the guide box in its place.
TEST_F(ItemDetailTest, InTheGuidedPickEquipShowsThePicksDetailWithoutItsOwnEquip)
{
    MakeResult();
    m_Director->stage103Flag = true;
    Drops({650, 10500});
    RevealAll(2);
    Call_Game_BattleScreenController_ShowItemToEquip(m_Screen);
    EXPECT_TRUE(m_ItemPanel->IsActive());
    EXPECT_EQ(m_Screen->selectedItemRow, Entry(1)->rowKey);
    EXPECT_EQ(m_Screen->selectedItemId, 10500);
    EXPECT_TRUE(Find(*m_ItemPanel, "GuideBox").IsActive());
    EXPECT_FALSE(m_DetailEquip->IsActive());
}

// A material shows its own panel with the count held and leaves the selection as it was; a skill toast
// for no skill (id 0) does nothing.
TEST_F(ItemDetailTest, AMaterialShowsItsOwnPanelAndLeavesTheSelection)
{
    MakeResult();
    Call_Game_GameState_AddItem_Int32_Boolean_Int32(State(), 107, false, 3);
    m_Screen->selectedItemRow = 77;
    m_Screen->selectedItemId = 650;
    Select(1, 107);
    EXPECT_TRUE(m_MaterialPanel->IsActive());
    EXPECT_FALSE(m_ItemPanel->IsActive());
    EXPECT_EQ(Label(*m_MaterialPanel, "Caption"), "Material");
    EXPECT_EQ(Label(*m_MaterialPanel, "Name"), "Dark Stone");
    EXPECT_EQ(Label(*m_MaterialPanel, "Count"), "3");
    EXPECT_EQ(Label(*m_MaterialPanel, "Description"), "A dark stone. Five of them raise an item's limit.");
    EXPECT_EQ(m_Screen->selectedItemRow, 77);
    EXPECT_EQ(m_Screen->selectedItemId, 650);

    System_Collections_ArrayList_t* noSkill = New_System_Collections_ArrayList();
    CallVirtual_System_Collections_ArrayList_Add_Object(noSkill, nullptr);
    CallVirtual_System_Collections_ArrayList_Add_Object(noSkill, game::BoxInt(0));
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(m_Screen, S("ShowSkillInfoToast"), reinterpret_cast<zentu::vm::ManagedObject*>(noSkill));
    EXPECT_FALSE(Find(*m_ItemPanel, "SkillToast").IsActive());
    EXPECT_FALSE(m_Screen->itemToastShown);
}

} // namespace item_detail_tests
