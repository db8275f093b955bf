// The hub menu's item actions on the started game's shipped tables: the detail's lock, upgrade, equip and
// skill tooltip, the comparison panel, the upgrade transfer's target list, preview and transfer, and the
// option re-roll with its accept and discard. Expected values are worked out by hand from the item table's
// rows (1 "Short Sword": grade 1, category 1, base 12, required level 5, attribute sprite 3; 2 "Long
// Sword": grade 2, category 2; 3 "Rune Blade": grade 3, category 1, base 14, required level 5; 5:
// grade 7, category 1, required level 7) and the English texts.
#include "CsvTableFixture.h"
#include "HubItemsFixture.h"
#include "scripts/game/rules/RuleSupport.h"

#include <algorithm>
#include <map>

namespace hub_item_action_tests
{

using game_test::S;
using game_test::Utf8;
using menu_items_tests::MenuEquippedSlotsTest;

class HubItemActionTest : public MenuEquippedSlotsTest
{
protected:
    void TearDown() override
    {
        Call_VornaEngine_Time_set_timeScale_Single(1.0f);
        MenuEquippedSlotsTest::TearDown();
    }
    Game_MenuScreenControllerB_t* MakeActionHub()
    {
        Game_MenuScreenControllerB_t* hub = MakeSlotsHub();
        Child(*m_Top, "GoldLabel", true, true);
        // The weapon's look on the preview (its icon with its glow, shade and blinking frame renderers) and slot 1 holding row 1's
        // Short Sword; the other slots empty.
        AddRenderer(Child(*m_Preview, "IconShade"));
        GameObject& frame = Child(*m_Preview, "IconFrame");
        AddRenderer(frame);
        AddScript(frame, "SpriteBlink");
        AddRenderer(Child(Find(*m_Preview, "Icon"), "Glow"));
        Store(SlotRow(1, "On", 1, 1, 0), 4);
        m_Root = &UiRoot("MenuPopups");
        hub->popupRoot = Wrap<VornaEngine_GameObject_t>(m_Root);
        m_Toast = &Child(*m_Root, "Toast", false);
        for (const char* line : {"Line1", "Line2", "Line3"})
            Child(*m_Toast, line, true, true);
        hub->toastObject = Wrap<VornaEngine_GameObject_t>(m_Toast);

        m_Targets = &Child(*m_Root, "TransferTargets", false);
        Child(*m_Targets, "Title", true, true);
        GameObject& scroll = Child(*m_Targets, "ScrollView");
        AddScript(scroll, "Panel");
        AddScript(scroll, "ScrollView");
        m_TargetGrid = &Child(scroll, "Grid");
        AddScript(*m_TargetGrid, "Grid");
        m_TargetTemplate = &NewGameObject(false);
        AddScript(*m_TargetTemplate, "ListEntryData");
        AddCollider(*m_TargetTemplate)->SetEnabled(false);
        Child(*m_TargetTemplate, "NameLabel", true, true);
        Child(*m_TargetTemplate, "LevelLabel", true, true);
        for (const char* name : {"Icon", "IconBack", "Frame"})
            Sprite(*m_TargetTemplate, name);
        Child(*m_TargetTemplate, "EquippedMarker", false);

        m_PreviewPopup = &Child(*m_Root, "TransferPreview", false);
        for (const char* name : {"Title", "Name", "Description", "StatLine", "CategoryLine", "ValueLabel", "TypeLabel"})
            Child(*m_PreviewPopup, name, true, true);
        Child(Child(*m_PreviewPopup, "ConfirmButton"), "Label", true, true);
        Sprite(Sprite(*m_PreviewPopup, "Icon"), "GradeFrame", false);
        Child(*m_PreviewPopup, "EquippedMarker", false);
        SkillSlots(*m_PreviewPopup);

        m_Result = &Child(*m_Root, "TransferResult", true);
        for (const char* name : {"Title", "Subtitle", "Cost"})
            Child(*m_Result, name, true, true);
        for (int i = 1; i <= 4; ++i)
        {
            GameObject& slot = Child(*m_Result, ("Slot" + std::to_string(i)).c_str());
            Child(slot, "Level", true, true);
            Sprite(slot, "Icon");
            Child(slot, "Name", true, true);
            Child(slot, "EquippedMarker", false, true);
        }

        GameObject& info = Child(*m_Root, "InfoPopup", false);
        Child(info, "Label", true, true);
        Child(info, "Title", true, true);
        Child(Child(info, "CloseButton"), "Label", true, true);

        m_Reroll = &Child(*m_Root, "RerollResult", false);
        for (const char* part : {"PartA", "PartB"})
        {
            GameObject& column = Child(*m_Reroll, part);
            for (const char* name : {"Title", "Options", "Name"})
                Child(column, name, true, true);
            GameObject& button = Child(column, "Button");
            AddCollider(button);
            Child(button, "Label", true, true);
        }

        GameObject& popupLog = NewGameObject();
        popupLog.SetName("MenuPopup");
        m_PopupLog = reinterpret_cast<Game_MenuMessageLog_t*>(GetOrCreateManagedWrapper(AddScript(popupLog, "MenuMessageLog")));

        hub->transferTargetPopup = Wrap<VornaEngine_GameObject_t>(m_Targets);
        hub->transferTargetEntryTemplate = Wrap<VornaEngine_GameObject_t>(m_TargetTemplate);
        hub->transferPreviewPopup = Wrap<VornaEngine_GameObject_t>(m_PreviewPopup);
        hub->transferResultPopup = Wrap<VornaEngine_GameObject_t>(m_Result);
        hub->transferTargetMark = S("");
        // The sequences run frame by frame here; the scene's own start (which looks for the menu scene's
        // roots) is not run on this hand-made scene.
        Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(hub), false);
        return hub;
    }
    void SkillSlots(GameObject& panel)
    {
        GameObject& skills = Child(panel, "Skills");
        for (int i = 1; i <= 4; ++i)
        {
            GameObject& slot = Child(skills, ("Skill" + std::to_string(i)).c_str());
            AddScript(slot, "SkillSlotData");
            Sprite(slot, "Icon");
        }
    }
    static void Select(Game_MenuScreenControllerB_t* hub, int row, int item, int level, int steps, const char* mark)
    {
        hub->selectedItemRow = row;
        hub->selectedItemId = item;
        hub->selectedItemLevel = level;
        hub->selectedItemValue4 = steps;
        hub->selectedItemMark = S(mark);
    }
    static void Start(Game_MenuScreenControllerB_t* hub, const char* coroutine)
    {
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(hub, S(coroutine));
    }
    // The saved row of that serial in a table kind, by its attribute names (Serial, State, Item, Category,
    // CounterA, CounterB, Opt1-Opt23, Socket1-Socket4, Mark); empty when no row has it.
    static std::map<std::string, std::string> RowAttributes(int kind, int serial)
    {
        std::map<std::string, std::string> found;
        System_Collections_Hashtable_t* rows = Call_Game_GameState_LoadSavedTable_Int32(Call_Game_GameState_get_Instance(), kind);
        for (int32_t i = 0; i < game::rules::RowCount(rows); ++i)
        {
            const game::rules::OwnedColumns c = game::rules::ColumnsOf(game::rules::RowAt(rows, i));
            if (Utf8(c.c[0]) != std::to_string(serial))
                continue;
            const char* names[6] = {"Serial", "State", "Item", "Category", "CounterA", "CounterB"};
            for (int k = 0; k < 34; ++k)
            {
                const std::string name = k < 6 ? names[k] : k < 29 ? "Opt" + std::to_string(k - 5) : k < 33 ? "Socket" + std::to_string(k - 28) : "Mark";
                found[name] = Utf8(c.c[k]);
            }
        }
        return found;
    }
    static std::string Toast(const std::string& key, const std::string& tail = "") { return "ShowToast " + EnglishText(key) + tail; }
    std::vector<std::string> PopupMessages() { return Texts(m_PopupLog->received); }
    int TargetEntries() const { return m_TargetGrid->GetTransformPtr()->GetChildrenCount(); }
    GameObject& TargetEntry(int i) { return *m_TargetGrid->GetTransformPtr()->GetChild(i)->GetGameObjectPtr(); }

    GameObject* m_Root = nullptr;
    GameObject* m_Toast = nullptr;
    GameObject* m_Targets = nullptr;
    GameObject* m_TargetGrid = nullptr;
    GameObject* m_TargetTemplate = nullptr;
    GameObject* m_PreviewPopup = nullptr;
    GameObject* m_Result = nullptr;
    GameObject* m_Reroll = nullptr;
    Game_MenuMessageLog_t* m_PopupLog = nullptr;
};


// The upgrade: with gold exactly the price (base 14 x (1 + 2) = 42 for the Rune Blade at level 2) it is
// paid and the row's level is 3 before any wait, the busy indicator on until 0.3 s later; a second start in
// the same frame pays nothing. Short of gold only the popup's shortage notice; at the limit the four values
// go to the popup's limit raise and nothing is paid.
TEST_F(HubItemActionTest, TheUpgradePaysOnceOrHandsOverAtTheLimit)
{
    Game_MenuScreenControllerB_t* hub = MakeActionHub();
    Store(OwnedRow(1, "On", 1, 0, 0, "Off") + OwnedRow(2, "Off", 3, 2, 1, "Off"), 1);
    Select(hub, 2, 3, 2, 1, "Off");
    Call_Game_MenuScreenControllerB_RefreshItemDetail(hub);
    ASSERT_EQ(hub->itemDetailNumber, 42);
    Call_Game_GameState_set_Gold_Int32(41);
    Start(hub, "UpgradeSelectedItem");
    EXPECT_EQ(PopupMessages(), (std::vector<std::string>{"ShowShortageNotice 0"}));
    EXPECT_TRUE(FlowMessages().empty());
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 41);

    Call_Game_GameState_set_Gold_Int32(42);
    Start(hub, "UpgradeSelectedItem");
    Start(hub, "UpgradeSelectedItem");
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 0);
    EXPECT_EQ(RowAttributes(1, 2)["CounterA"], "3");
    EXPECT_EQ(hub->selectedItemLevel, 3);
    EXPECT_EQ(FlowMessages(), (std::vector<std::string>{"SetExtraPanelBVisible True", Toast("hubitem.upgraded", " +3")}));
    Seconds(0.4);
    EXPECT_EQ(FlowMessages().back(), "SetExtraPanelBVisible False");
    EXPECT_EQ(PopupMessages().size(), 1u);

    // At the limit (grade 3 x 20 + 5 x 1 step = 65) the button forwards row, item, level and steps.
    Store(OwnedRow(2, "Off", 3, 65, 1, "Off"), 1);
    Select(hub, 2, 3, 65, 1, "Off");
    Call_Game_MenuScreenControllerB_RefreshItemDetail(hub);
    ASSERT_TRUE(hub->itemDetailFlag);
    Call_Game_GameState_set_Gold_Int32(100000);
    Start(hub, "UpgradeSelectedItem");
    Frames(2);
    EXPECT_EQ(PopupMessages().back(), "PrepareItemCapRaise 2,3,65,1");
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 100000);
    EXPECT_EQ(RowAttributes(1, 2)["CounterA"], "65");
}

// The lock: an unlocked item is locked (the row's mark "On", the locked sprite, the lock marker shown
// unless the equipped marker is), the notice after 0.3 s; a second run unlocks it.
TEST_F(HubItemActionTest, TheLockSwitchIsStoredAndTheNoticeFollows)
{
    Game_MenuScreenControllerB_t* hub = MakeActionHub();
    Store(OwnedRow(1, "On", 1, 0, 0, "Off") + OwnedRow(2, "Off", 3, 2, 0, "Off"), 1);
    Select(hub, 2, 3, 2, 0, "Off");
    Call_Game_MenuScreenControllerB_RefreshItemDetail(hub);
    Start(hub, "ToggleItemLock");
    EXPECT_EQ(RowAttributes(1, 2)["Mark"], "On");
    EXPECT_EQ(SpriteName(Find(*m_Body, "LockButton/Icon")), "lock_on");
    EXPECT_TRUE(BodyShown("LockMarker"));
    EXPECT_EQ(FlowMessages(), (std::vector<std::string>{"SetExtraPanelBVisible True"}));
    Seconds(0.4);
    EXPECT_EQ(FlowMessages(), (std::vector<std::string>{"SetExtraPanelBVisible True", "SetExtraPanelBVisible False", Toast("hubitem.locked")}));
    Start(hub, "ToggleItemLock");
    Seconds(0.4);
    EXPECT_EQ(RowAttributes(1, 2)["Mark"], "Off");
    EXPECT_EQ(SpriteName(Find(*m_Body, "LockButton/Icon")), "lock_off");
    EXPECT_FALSE(BodyShown("LockMarker"));
    EXPECT_EQ(FlowMessages().back(), Toast("hubitem.unlocked"));

    // The equipped Short Sword is locked with its lock marker kept hidden.
    Select(hub, 1, 1, 0, 0, "On");
    Call_Game_MenuScreenControllerB_RefreshItemDetail(hub);
    Start(hub, "ToggleItemLock");
    EXPECT_EQ(RowAttributes(1, 1)["Mark"], "On");
    EXPECT_FALSE(BodyShown("LockMarker"));
}

// The equip: below the required level only the notice (nothing stored); at level 45 the row is equipped
// (the earlier weapon taken off), the slot row names it, and after the slide the equipped marker shows, the
// high-grade marker only for a grade above 3.
TEST_F(HubItemActionTest, TheEquipChecksTheLevelAndMarksTheGrade)
{
    Game_MenuScreenControllerB_t* hub = MakeActionHub();
    Store(OwnedRow(1, "On", 1, 0, 0, "Off") + OwnedRow(2, "Off", 5, 4, 0, "Off") + OwnedRow(3, "Off", 3, 1, 0, "Off"), 1);
    Store(SlotRow(1, "On", 1, 1, 0), 4);
    Call_Game_GameState_set_Experience_Int64(0);
    Select(hub, 2, 5, 4, 0, "Off");
    Call_Game_MenuScreenControllerB_RefreshItemDetail(hub);
    Start(hub, "EquipListedItem");
    EXPECT_EQ(FlowMessages(), (std::vector<std::string>{"SetExtraPanelBVisible True", "ShowToast Requires level 7", "SetExtraPanelBVisible False"}));
    EXPECT_EQ(RowAttributes(1, 2)["State"], "Off");

    Call_Game_GameState_set_Experience_Int64(200000);
    Start(hub, "EquipListedItem");
    EXPECT_EQ(RowAttributes(1, 2)["State"], "On");
    EXPECT_EQ(RowAttributes(1, 1)["State"], "Off");
    EXPECT_EQ(Utf8(hub->selectedItemMark), "On");
    const std::vector<std::string> slot = Texts(Call_Game_GameState_ListTableInts_Int32(1));
    EXPECT_EQ(slot.size(), 5u);
    EXPECT_FALSE(BodyShown("EquippedMarker"));
    Seconds(0.4);
    EXPECT_TRUE(BodyShown("EquippedMarker"));
    EXPECT_TRUE(BodyShown("HighGradeMarker"));
    EXPECT_EQ(FlowMessages().back(), "SetExtraPanelBVisible False");
    EXPECT_FALSE(hub->sidePanelOpen);

    Select(hub, 3, 3, 1, 0, "Off");
    Call_Game_MenuScreenControllerB_RefreshItemDetail(hub);
    Start(hub, "EquipListedItem");
    Seconds(0.4);
    EXPECT_EQ(RowAttributes(1, 3)["State"], "On");
    EXPECT_TRUE(BodyShown("EquippedMarker"));
    EXPECT_FALSE(BodyShown("HighGradeMarker"));
}

// The tooltip: a skill below 1 shows nothing; skill 1 at position kind 2 shows the box at (-320, -27) with
// the skill's three description lines; kind 3 at (172, -122).
TEST_F(HubItemActionTest, TheSkillTooltipIsPlacedByItsKind)
{
    Game_MenuScreenControllerB_t* hub = MakeActionHub();
    auto show = [&](int skill, int kind) {
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(
            hub, S("ShowSkillTooltip"), reinterpret_cast<zentu::vm::ManagedObject*>(Payload({nullptr, Int(skill), game::AsObject(S("")), Int(kind)})));
    };
    show(0, 2);
    EXPECT_FALSE(m_Toast->IsSelfActive());
    show(1, 2);
    EXPECT_TRUE(m_Toast->IsSelfActive());
    EXPECT_TRUE(hub->toastActive);
    EXPECT_EQ(LocalPosition(*m_Toast), Vector3f(-320.0f, -27.0f, 0.0f));
    zentu::vm::ManagedArray* lines = Call_Game_SkillTextBuilder_BuildDescription_Int32(1);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(LabelTextOn(Find(*m_Toast, ("Line" + std::to_string(i + 1)).c_str())), Utf8(game::At<zentu::vm::ManagedString*>(lines, i)));
        EXPECT_FALSE(LabelTextOn(Find(*m_Toast, ("Line" + std::to_string(i + 1)).c_str())).empty());
    }
    show(1, 3);
    EXPECT_EQ(LocalPosition(*m_Toast), Vector3f(172.0f, -122.0f, 0.0f));
}

// The comparison: beside the Rune Blade the equipped Short Sword of slot 1 at level 3 ("Short Sword+3" in
// the grade-1 colour, the attack caption with sub-icon "attr_101" (its light), its required level and grade); with slot
// 1 empty only the empty marker shows and the labels keep their texts.
TEST_F(HubItemActionTest, TheComparisonShowsTheEquippedItemOrTheEmptyMarker)
{
    Game_MenuScreenControllerB_t* hub = MakeActionHub();
    Store(OwnedRow(1, "On", 1, 3, 0, "Off") + OwnedRow(2, "Off", 3, 0, 0, "Off"), 1);
    Store(SlotRow(1, "On", 1, 1, 3), 4);
    Select(hub, 2, 3, 0, 0, "Off");
    Call_Game_MenuScreenControllerB_RefreshItemDetail(hub);
    EXPECT_TRUE(m_Extra->IsSelfActive());
    EXPECT_FALSE(Find(*m_Extra, "EmptyMarker").IsSelfActive());
    EXPECT_EQ(LabelTextOn(Find(*m_Extra, "Name")), "Short Sword+3");
    ExpectColour(WidgetColour(Find(*m_Extra, "Name"), zentu::gen::kType_Game_UILabel), {0.75f, 0.75f, 0.75f, 1.0f});
    EXPECT_EQ(LabelTextOn(Find(*m_Extra, "StatCaption")), EnglishText("menu.item.attack"));
    EXPECT_TRUE(Find(*m_Extra, "Icon/SubIcon").IsSelfActive());
    EXPECT_EQ(SpriteName(Find(*m_Extra, "Icon/SubIcon")), "attr_101");
    EXPECT_EQ(SpriteName(Find(*m_Extra, "Icon")), "icon_sword_1");
    EXPECT_EQ(LabelTextOn(Find(*m_Extra, "RequiredLevel")), EnglishText("menu.item.required_level") + ": 5");
    EXPECT_EQ(LabelTextOn(Find(*m_Extra, "Grade")), EnglishText("menu.item.grade") + ": Common");
    EXPECT_FLOAT_EQ(CallVirtual_Game_RectBase_get_alpha(Component<Game_RectBase_t>(*m_Extra, zentu::gen::kType_Game_Panel)), 1.0f);

    Store("", 4);
    CallVirtual_Game_RectBase_set_alpha_Single(Component<Game_RectBase_t>(*m_Extra, zentu::gen::kType_Game_Panel), 0.0f);
    Call_Game_MenuScreenControllerB_RefreshItemDetail(hub);
    EXPECT_TRUE(Find(*m_Extra, "EmptyMarker").IsSelfActive());
    EXPECT_EQ(LabelTextOn(Find(*m_Extra, "Name")), "Short Sword+3");
    EXPECT_FLOAT_EQ(CallVirtual_Game_RectBase_get_alpha(Component<Game_RectBase_t>(*m_Extra, zentu::gen::kType_Game_Panel)), 1.0f);
}

// The target list: of the tab's rows only those of the selected item's category below its level, never the
// selected row itself (row 6, another copy of the same item, is listed); the entry array has one place per
// row; a picked entry with a negative row does nothing, another fills the preview and is remembered.
TEST_F(HubItemActionTest, TheTargetListOffersLowerItemsOfTheCategory)
{
    Game_MenuScreenControllerB_t* hub = MakeActionHub();
    Store(OwnedRow(1, "On", 1, 5, 0, "Off") + OwnedRow(2, "Off", 3, 4, 2, "Off") + OwnedRow(3, "Off", 3, 5, 0, "Off") +
              OwnedRow(4, "Off", 2, 0, 0, "Off") + OwnedRow(6, "Off", 1, 0, 0, "Off"),
          1);
    hub->selectedTab = 0;
    Select(hub, 1, 1, 5, 0, "On");
    Call_Game_MenuScreenControllerB_OnTransferButton(hub);
    EXPECT_TRUE(m_Targets->IsSelfActive());
    EXPECT_EQ(LabelTextOn(Find(*m_Targets, "Title")), EnglishText("hubitem.transfer.list_title"));
    ASSERT_EQ(TargetEntries(), 2);
    EXPECT_EQ(hub->transferTargetEntryCount, 5);
    EXPECT_EQ(zentu::vm::ZentuArrayGetLength(hub->transferTargetEntries), 5u);
    std::map<int, GameObject*> byRow;
    for (int i = 0; i < TargetEntries(); ++i)
        byRow[Data(TargetEntry(i))->rowKey] = &TargetEntry(i);
    ASSERT_EQ(byRow.count(2), 1u);
    ASSERT_EQ(byRow.count(6), 1u);
    Game_ListEntryData_t* blade = Data(*byRow[2]);
    EXPECT_EQ(blade->itemValue, 3);
    EXPECT_EQ(blade->level, 4);
    EXPECT_EQ(blade->extraValue, 2);
    EXPECT_EQ(Utf8(blade->equippedText), "Off");
    EXPECT_EQ(LabelTextOn(Find(*byRow[2], "NameLabel")), "Rune Blade");
    EXPECT_EQ(LabelTextOn(Find(*byRow[2], "LevelLabel")), "+4");
    EXPECT_EQ(LabelTextOn(Find(*byRow[6], "LevelLabel")), "");
    EXPECT_EQ(SpriteName(Find(*byRow[2], "Frame")), "frame_3");

    Call_Game_MenuScreenControllerB_OnTransferTargetPicked_System_Collections_ArrayList(
        hub, Payload({nullptr, Int(-1), game::AsObject(S("Off")), Int(3), Int(4), Int(2)}));
    EXPECT_TRUE(m_Targets->IsSelfActive());
    EXPECT_FALSE(m_PreviewPopup->IsSelfActive());

    Call_Game_MenuScreenControllerB_OnTransferTargetPicked_System_Collections_ArrayList(
        hub, Payload({nullptr, Int(2), game::AsObject(S("Off")), Int(3), Int(4), Int(2)}));
    EXPECT_FALSE(m_Targets->IsSelfActive());
    EXPECT_TRUE(m_PreviewPopup->IsSelfActive());
    EXPECT_EQ(hub->transferTargetRow, 2);
    EXPECT_EQ(hub->transferTargetItemId, 3);
    EXPECT_EQ(hub->transferTargetLevel, 4);
    EXPECT_EQ(LabelTextOn(Find(*m_PreviewPopup, "Name")), "Rune Blade+4");
    EXPECT_EQ(LabelTextOn(Find(*m_PreviewPopup, "CategoryLine")), EnglishText("hubitem.transfer.category_c"));
    EXPECT_TRUE(Find(*m_PreviewPopup, "Icon/GradeFrame").IsSelfActive());
    EXPECT_EQ(LabelTextOn(Find(*m_PreviewPopup, "ValueLabel")), EnglishText("hubitem.transfer.value_caption") + ": 5");
    EXPECT_EQ(LabelTextOn(Find(*m_PreviewPopup, "TypeLabel")), EnglishText("hubitem.transfer.type_caption") + ": Rare");
    EXPECT_FALSE(Find(*m_PreviewPopup, "EquippedMarker").IsSelfActive());
    // The list was cleared: its entries destroyed, the grid empty.
    Frames(1);
    EXPECT_EQ(TargetEntries(), 0);
}

// The transfer: the confirmation's four slots (source before and after, target before and after); with 69
// gems only the notice (the confirmation stays open); with exactly 70 the gems are spent once (a second
// start in the frame pays nothing), the source row's level and steps become "0" and the target row gets
// level 23 with 1 step ((23 - 20) / 5 = 0, plus one as the source's 1 step exceeds the 0 its level needs),
// the steps logged; after 0.3 s the notice and the busy indicator off.
TEST_F(HubItemActionTest, TheTransferPaysOnceAndMovesTheLevelWithItsSteps)
{
    Game_MenuScreenControllerB_t* hub = MakeActionHub();
    Store(OwnedRow(1, "Off", 1, 23, 1, "Off") + OwnedRow(6, "Off", 1, 2, 0, "Off") + OwnedRow(7, "Off", 3, 0, 0, "Off"), 1);
    Select(hub, 1, 1, 23, 1, "Off");
    Call_Game_MenuScreenControllerB_OnTransferTargetPicked_System_Collections_ArrayList(
        hub, Payload({nullptr, Int(6), game::AsObject(S("Off")), Int(1), Int(2), Int(0)}));
    Start(hub, "ShowTransferPreview");
    EXPECT_FALSE(m_PreviewPopup->IsSelfActive());
    EXPECT_TRUE(m_Result->IsSelfActive());
    EXPECT_EQ(LabelTextOn(Find(*m_Result, "Slot1/Level")), "+23");
    EXPECT_EQ(LabelTextOn(Find(*m_Result, "Slot2/Level")), "");
    EXPECT_EQ(LabelTextOn(Find(*m_Result, "Slot3/Level")), "+2");
    EXPECT_EQ(LabelTextOn(Find(*m_Result, "Slot4/Level")), "+23");
    EXPECT_EQ(LabelTextOn(Find(*m_Result, "Cost")), EnglishText("hubitem.transfer.cost_a") + " " + EnglishText("hubitem.transfer.cost_b"));

    Call_Game_GameState_set_Gems_Int32(69);
    Start(hub, "TransferUpgradeLevel");
    EXPECT_EQ(FlowMessages(), (std::vector<std::string>{"ShowToast " + EnglishText("flow.not_enough_gems")}));
    EXPECT_TRUE(m_Result->IsSelfActive());
    EXPECT_EQ(RowAttributes(1, 1)["CounterA"], "23");

    Call_Game_GameState_set_Gems_Int32(70);
    LogCapture log;
    Start(hub, "TransferUpgradeLevel");
    Start(hub, "TransferUpgradeLevel");
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 0);
    EXPECT_FALSE(m_Result->IsSelfActive());
    EXPECT_TRUE(log.Contains("Upgrade transfer steps: 1")) << log.Text();
    EXPECT_EQ(RowAttributes(1, 1)["CounterA"], "0");
    EXPECT_EQ(RowAttributes(1, 1)["CounterB"], "0");
    EXPECT_EQ(RowAttributes(1, 6)["CounterA"], "23");
    EXPECT_EQ(RowAttributes(1, 6)["CounterB"], "1");
    EXPECT_EQ(RowAttributes(1, 7)["CounterA"], "0");
    EXPECT_EQ(hub->selectedItemLevel, 0);
    Seconds(0.4);
    EXPECT_EQ(FlowMessages().back(), Toast("hubitem.transfer.done")) << log.Text();
    EXPECT_EQ(FlowMessages()[FlowMessages().size() - 2], "SetExtraPanelBVisible False");
    EXPECT_EQ(BodyText("Name"), "Short Sword");

    // A level below the target's grade cap gives no steps: 16 onto the Rune Blade (cap 60).
    Store(OwnedRow(1, "Off", 1, 16, 0, "Off") + OwnedRow(7, "Off", 3, 0, 0, "Off"), 1);
    Select(hub, 1, 1, 16, 0, "Off");
    hub->transferTargetRow = 7;
    hub->transferTargetItemId = 3;
    Call_Game_GameState_set_Gems_Int32(100);
    Start(hub, "TransferUpgradeLevel");
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 30);
    EXPECT_EQ(RowAttributes(1, 7)["CounterA"], "16");
    EXPECT_EQ(RowAttributes(1, 7)["CounterB"], "0");
}

// The re-roll: with exactly 50 gems they are spent at the start; both columns show the current options,
// the buttons dimmed and off; one line per rolled option appears 0.2 s apart after the first second; at
// the end the result title and the buttons awake. Accept writes the 23 rolled values into the row's option
// columns (the rest of the row kept); a discard of a second roll leaves the row.
TEST_F(HubItemActionTest, TheRerollRevealsTheNewLinesAndAcceptWritesThem)
{
    Game_MenuScreenControllerB_t* hub = MakeActionHub();
    Store(OwnedRow(1, "On", 1, 3, 0, "Off") + OwnedRow(2, "Off", 3, 1, 1, "On"), 1);
    Select(hub, 2, 3, 1, 1, "Off");
    Call_Game_MenuScreenControllerB_RefreshItemDetail(hub);
    Call_Game_GameState_set_Gems_Int32(49);
    Start(hub, "RerollItemOptions");
    EXPECT_FALSE(m_Reroll->IsSelfActive());
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 49);

    Call_Game_GameState_set_Gems_Int32(50);
    Start(hub, "RerollItemOptions");
    Start(hub, "RerollItemOptions");
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 0);
    EXPECT_TRUE(m_Reroll->IsSelfActive());
    const std::string current = Utf8(Call_Game_RewardRoller_BuildResultText_String_Int32(S("2"), 3));
    EXPECT_EQ(LabelTextOn(Find(*m_Reroll, "PartA/Options")), current);
    EXPECT_EQ(LabelTextOn(Find(*m_Reroll, "PartB/Options")), current);
    EXPECT_EQ(LabelTextOn(Find(*m_Reroll, "PartA/Title")), EnglishText("hubitem.reroll.current"));
    EXPECT_EQ(LabelTextOn(Find(*m_Reroll, "PartB/Name")), "Rune Blade+1");
    auto* button = static_cast<Collider*>(Find(*m_Reroll, "PartB/Button").QueryComponentExactClassID(BoxCollider::kClassID));
    EXPECT_FALSE(button->GetEnabled());
    ASSERT_EQ(CallVirtual_System_Collections_ArrayList_get_Count(hub->rerollResultColumns), 23);
    int rolled = 0;
    for (int i = 0; i < 23; ++i)
        rolled += Utf8(CallVirtual_System_Object_ToString(reinterpret_cast<System_Object_t*>(
                      CallVirtual_System_Collections_ArrayList_get_Item_Int32(hub->rerollResultColumns, i)))) != "0";
    ASSERT_GE(rolled, 1);
    // The reveal runs at ten times the speed (0.2 s a frame): after the first second and one line's wait
    // at most one line shows; in the end one line per rolled option.
    Call_VornaEngine_Time_set_timeScale_Single(10.0f);
    Frames(6);
    const std::string first = LabelTextOn(Find(*m_Reroll, "PartB/Options"));
    EXPECT_LE(std::count(first.begin(), first.end(), '\n'), 1) << first;
    Frames(23 + 12);
    Call_VornaEngine_Time_set_timeScale_Single(1.0f);
    const std::string all = LabelTextOn(Find(*m_Reroll, "PartB/Options"));
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), rolled) << all;
    EXPECT_EQ(LabelTextOn(Find(*m_Reroll, "PartB/Title")), EnglishText("hubitem.reroll.result"));
    EXPECT_TRUE(button->GetEnabled());
    EXPECT_EQ(LocalPosition(Find(*m_Reroll, "PartA")).x, 266.0f);
    EXPECT_EQ(LocalPosition(Find(*m_Reroll, "PartB")).x, -266.0f);

    std::map<std::string, std::string> before = RowAttributes(1, 2);
    Call_Game_MenuScreenControllerB_OnRerollAccept(hub);
    EXPECT_FALSE(m_Reroll->IsSelfActive());
    std::map<std::string, std::string> after = RowAttributes(1, 2);
    for (int code = 1; code <= 23; ++code)
    {
        const std::string value = after["Opt" + std::to_string(code)];
        EXPECT_EQ(value, Utf8(CallVirtual_System_Object_ToString(reinterpret_cast<System_Object_t*>(
                             CallVirtual_System_Collections_ArrayList_get_Item_Int32(hub->rerollResultColumns, code - 1)))))
            << code;
        before["Opt" + std::to_string(code)] = value;
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(FlowMessages().back(), Toast("hubitem.reroll.accepted"));

    Call_Game_GameState_set_Gems_Int32(50);
    Start(hub, "RerollItemOptions");
    Call_Game_MenuScreenControllerB_OnRerollDiscard(hub);
    EXPECT_EQ(RowAttributes(1, 2), after);
    EXPECT_FALSE(m_Reroll->IsSelfActive());
    EXPECT_EQ(FlowMessages().back(), Toast("hubitem.reroll.discarded"));
}

// An option line: a fraction column shows its value times 100 with the percent end ("+12.5%" for 0.125),
// column 22 its own prefix; a whole number as stored.
TEST_F(HubItemActionTest, AnOptionLineShowsFractionsAsPercentages)
{
    MakeActionHub();
    auto line = [](int position, const char* value) { return Utf8(Call_Game_RewardRoller_BuildOptionLine_Int32_Int32_String(1, position, S(value))); };
    EXPECT_EQ(line(8, "0.125"), "- " + EnglishText("option.name9") + " +12.5% (1~5%)\n");
    EXPECT_EQ(line(22, "0.125"), "- " + EnglishText("option.name23") + " x12.5% (1~2%)\n");
    EXPECT_EQ(line(0, "4"), "- " + EnglishText("option.name1") + " +4 (1~5)\n");
    // Beside English words the fraction keeps its point under a French user's locale (the class library's
    // default wrote "+12,5%" there).
    CurrentCultureScope french("fr-FR");
    EXPECT_EQ(line(8, "0.125"), "- " + EnglishText("option.name9") + " +12.5% (1~5%)\n");
}

} // namespace hub_item_action_tests
