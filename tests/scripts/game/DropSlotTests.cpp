// The result's item slots filling: the drops revealed one by one (the first 1.1 s after the start, then one
// every 0.6 s), each put into the saved inventory as its slot fills; the empty result, a full inventory and
// the guided pick's one tappable slot; the sale of the marked slots for the gold worked out from the item
// table (tier x gain + grade x 500 + level x cost - 500), paid once however often the sale is confirmed, and
// a saved row that cannot be read, which stops the sale with a report and takes nothing.
#include "ResultSlotsFixture.h"

namespace drop_slot_tests
{

using game_test::S;

class DropSlotTest : public ResultSlotsTest
{
};

void ExpectColour(VornaEngine_Color_t c, float r, float g, float b, const char* what)
{
    EXPECT_FLOAT_EQ(c.r, r) << what;
    EXPECT_FLOAT_EQ(c.g, g) << what;
    EXPECT_FLOAT_EQ(c.b, b) << what;
    EXPECT_FLOAT_EQ(c.a, 1.0f) << what;
}

// Drops 650 (equipment of grade 2), 107 (a material) and 10500 (equipment of grade 4): each slot fills at
// its time, and its item is in the saved table from then on (the new game's table 2 holds serials 1 and 2,
// so the two pieces of equipment get 3 and 4; the material stacks in table 9).
TEST_F(DropSlotTest, TheDropsFillTheirSlotsOneByOneAndAreSavedAsTheyShow)
{
    MakeResult();
    Drops({650, 107, 10500});
    Start("RevealItemDrops");
    RunFor(0.45);
    EXPECT_FALSE(m_SlotsRoot->IsActive()) << "the slots wait half a second";
    RunFor(0.1);
    EXPECT_TRUE(m_SlotsRoot->IsActive());
    EXPECT_FALSE(m_Ok->IsActive());
    EXPECT_FALSE(m_Sell->IsActive());
    EXPECT_EQ(SpriteName(*m_DropSlot[0]), "pad_base");
    EXPECT_FLOAT_EQ(WidgetAlpha(*m_DropSlot[4]), 0.3f);
    EXPECT_EQ(CountItem(2, 650), 0);

    RunFor(0.5); // 1.05 s
    EXPECT_EQ(CountItem(2, 650), 0) << "the first reveal comes 0.6 s after the set-up";
    RunFor(0.1); // 1.15 s
    Row shield = SavedRow(2, 650, 3);
    ASSERT_FALSE(shield.empty()) << "the first drop is saved as its slot shows it";
    EXPECT_EQ(shield["State"], "Off");
    EXPECT_EQ(shield["CounterA"], "0");
    EXPECT_EQ(shield["Category"], "3");
    EXPECT_EQ(Label(*m_DropSlot[0], "Name"), "Bronze Shield");
    ExpectColour(Tint(Find(*m_DropSlot[0], "Name")), 0.25f, 0.75f, 1.0f, "grade 2");
    EXPECT_EQ(SpriteName(*m_DropSlot[0]), "icon_armour_1");
    EXPECT_FLOAT_EQ(FadeTarget(*m_DropSlot[0]), 0.9f);
    EXPECT_EQ(Entry(0)->rowKey, 3);
    EXPECT_EQ(Entry(0)->itemValue, 650);
    EXPECT_EQ(m_Sounds.Plays("coin"), 1);
    EXPECT_EQ(CountItem(9, 107), 0);

    RunFor(0.6); // 1.75 s
    ASSERT_EQ(CountItem(9, 107), 1);
    for (const Row& row : SavedRows(9))
        if (row.at("Item") == "107")
            EXPECT_EQ(row.at("Count"), "1");
    EXPECT_EQ(Label(*m_DropSlot[1], "Name"), "Dark Stone");
    ExpectColour(Tint(Find(*m_DropSlot[1], "Frame")), 0.85f, 0.35f, 0.85f, "the material's code 107");
    EXPECT_EQ(CountItem(2, 10500), 0);

    RunFor(0.6); // 2.35 s
    EXPECT_FALSE(SavedRow(2, 10500, 4).empty());
    ExpectColour(Tint(Find(*m_DropSlot[2], "Name")), 0.5f, 1.0f, 0.3f, "grade 4");
    EXPECT_EQ(m_Sounds.Plays("coin"), 3);
    // The end: the three filled slots tappable, the empty ones not; both buttons, the OK one moved aside.
    EXPECT_TRUE(Tappable(*m_DropSlot[0]) && Tappable(*m_DropSlot[1]) && Tappable(*m_DropSlot[2]));
    EXPECT_FALSE(Tappable(*m_DropSlot[3]) || Tappable(*m_DropSlot[4]));
    EXPECT_TRUE(m_Ok->IsActive());
    EXPECT_TRUE(m_Sell->IsActive());
    EXPECT_EQ(Label(*m_SellLabel), "SELL");
    EXPECT_EQ(LocalPosition(*m_Ok), Vector3f(160.0f, -190.0f, 0.0f));
    EXPECT_EQ(CountItem(2, 650) + CountItem(2, 10500), 2) << "each drop saved once";
}

// The eight common drops are the attribute stones: each fills its slot with the stone's name (the hub's
// name of it too) and a frame in its attribute's colour, and lands in the stack table, not among the weapons
// (101, 102, 103 and 105 were swords once: they showed as a stone while a sword went to the weapons); a
// result of stones alone has no sell button.
TEST_F(DropSlotTest, EveryCommonDropIsAStoneNamedAndColouredByItsAttribute)
{
    struct Stone
    {
        int32_t id;
        const char* name;
        float r, g, b;
    };
    const Stone stones[8] = {{101, "Light Stone", 1.0f, 1.0f, 1.0f},    {102, "Fire Stone", 0.8f, 0.25f, 0.25f},
                             {103, "Water Stone", 0.3f, 0.4f, 1.0f},    {104, "Thunder Stone", 1.0f, 0.85f, 0.32f},
                             {105, "Wind Stone", 0.5f, 1.0f, 0.3f},     {106, "Ice Stone", 0.25f, 0.75f, 1.0f},
                             {107, "Dark Stone", 0.85f, 0.35f, 0.85f},  {108, "Earth Stone", 1.0f, 0.5f, 0.0f}};
    const size_t weapons = SavedRows(1).size();
    for (int batch = 0; batch < 2; ++batch)
    {
        const Stone* first = stones + 5 * batch;
        const int count = batch == 0 ? 5 : 3;
        if (batch == 1)
        {
            DestroyEverything();
            Call_System_Collections_Generic_List_1_Game_Panel_Clear(Statics_Game_Panel()->allPanels);
        }
        MakeResult();
        System_Collections_ArrayList_t* history = Statics_Game_DropRoller()->History;
        CallVirtual_System_Collections_ArrayList_Clear(history);
        for (int k = 0; k < count; ++k)
            CallVirtual_System_Collections_ArrayList_Add_Object(history, game::BoxInt(first[k].id));
        RevealAll(count);
        for (int k = 0; k < count; ++k)
        {
            const Stone& stone = first[k];
            SCOPED_TRACE(stone.id);
            EXPECT_EQ(Label(*m_DropSlot[k], "Name"), stone.name);
            const std::string hubKey = "item.material_" + std::to_string(stone.id);
            EXPECT_EQ(game_test::Utf8(Call_Game_LocalizationManager_GetText_String(Call_Game_LocalizationManager_get_Instance(), S(hubKey.c_str()))),
                      stone.name);
            ExpectColour(Tint(Find(*m_DropSlot[k], "Frame")), stone.r, stone.g, stone.b, stone.name);
            ExpectColour(Tint(Find(*m_DropSlot[k], "Name")), stone.r, stone.g, stone.b, stone.name);
            EXPECT_EQ(CountItem(9, stone.id), 1);
            for (const Row& row : SavedRows(9))
                if (row.at("Item") == std::to_string(stone.id))
                    EXPECT_EQ(row.at("Count"), "1");
            EXPECT_EQ(Call_Game_TableQuery_FindTableKind9Int_Int32(stone.id), 1);
        }
        EXPECT_EQ(SavedRows(1).size(), weapons) << "no stone is a weapon";
        EXPECT_TRUE(m_Ok->IsActive());
        EXPECT_FALSE(m_Sell->IsActive());
    }
}

// No drops: the no-drop text, every slot hidden, the OK button alone. A full inventory refuses the
// equipment drop (its slot says so in a red frame, nothing saved, and it does not make the sell button
// show); a material-only result has no sell button either.
TEST_F(DropSlotTest, AnEmptyResultAndARefusedDropLeaveOnlyTheOkButton)
{
    MakeResult();
    RevealAll(0);
    EXPECT_EQ(Label(*m_NoDrop), "No items this time.");
    for (GameObject* slot : m_DropSlot)
        EXPECT_FALSE(slot->IsActive());
    EXPECT_TRUE(m_Ok->IsActive());
    EXPECT_FALSE(m_Sell->IsActive());

    DestroyEverything();
    Call_System_Collections_Generic_List_1_Game_Panel_Clear(Statics_Game_Panel()->allPanels);
    MakeResult();
    Statics_Game_GameState()->InventoryCapacity = 2; // table 2 holds the new game's two pieces
    Drops({650, 107});
    LogCapture quiet;
    RevealAll(2);
    EXPECT_EQ(CountItem(2, 650), 0);
    EXPECT_EQ(Label(*m_DropSlot[0], "Note"), "Inventory full");
    EXPECT_EQ(Label(*m_DropSlot[0], "Name"), "");
    ExpectColour(Tint(Find(*m_DropSlot[0], "Frame")), 1.0f, 0.0f, 0.0f, "refused");
    EXPECT_EQ(Entry(0)->itemValue, 0);
    EXPECT_EQ(CountItem(9, 107), 1) << "the other drop is still taken";
    EXPECT_TRUE(m_Ok->IsActive());
    EXPECT_FALSE(m_Sell->IsActive());
    EXPECT_EQ(LocalPosition(*m_Ok), Vector3f(0.0f, 0.0f, 0.0f));
}

// The guided pick: the best drop above 10000 of grade 3 or more is the one tappable slot (of two of grade
// 4 the later), the others dimmed, both buttons locked, the marker under the pick and its label 320 to the
// left and 268 up, the guide's texts in the item panel; the other equipment left makes the sell button show.
// With one equipment drop under 10000 the pick is slot 0, and nothing else may be sold.
TEST_F(DropSlotTest, TheGuidedPickLeavesOnlyTheBestDropTappable)
{
    MakeResult();
    m_Director->stage103Flag = true;
    Drops({10500, 10600, 650});
    RevealAll(3);
    EXPECT_FLOAT_EQ(WidgetAlpha(*m_DropSlot[1]), 0.9f);
    EXPECT_FLOAT_EQ(WidgetAlpha(*m_DropSlot[0]), 0.2f);
    EXPECT_TRUE(Tappable(*m_DropSlot[1]));
    EXPECT_FALSE(Tappable(*m_DropSlot[0]) || Tappable(*m_DropSlot[2]));
    EXPECT_FALSE(Tappable(*m_Ok) || Tappable(*m_Sell));
    EXPECT_TRUE(Find(*m_Ok, "Lock").IsActive() && Find(*m_Sell, "Lock").IsActive());
    EXPECT_EQ(LocalPosition(*m_PickMarker), Vector3f(-160.0f, 0.0f, 0.0f));
    EXPECT_EQ(LocalPosition(*m_PickLabel), Vector3f(-480.0f, 268.0f, 0.0f));
    EXPECT_EQ(Label(*m_PickLabel), "Take this one!");
    EXPECT_EQ(Label(*m_ItemPanel, "GuideBox/LabelA"), "A strong item dropped.");
    EXPECT_EQ(Label(*m_ItemPanel, "GuideBox/LabelB"), "Upgrade it once for free.");
    EXPECT_TRUE(m_Sell->IsActive());

    DestroyEverything();
    Call_System_Collections_Generic_List_1_Game_Panel_Clear(Statics_Game_Panel()->allPanels);
    MakeResult();
    m_Director->stage103Flag = true;
    Drops({650});
    RevealAll(1);
    EXPECT_TRUE(Tappable(*m_DropSlot[0]));
    EXPECT_EQ(LocalPosition(*m_PickMarker), Vector3f(-320.0f, 0.0f, 0.0f));
    EXPECT_TRUE(m_Ok->IsActive());
    EXPECT_FALSE(m_Sell->IsActive()) << "the pick itself is not for sale";
}

// The guided pick whose first drop is not equipment: a stone (107) before the armour (650) makes the armour the
// pick, whose detail's free upgrade ends the guide (picked, the stone's detail has no upgrade, and the locked
// buttons held the results for good); with stones alone there is no guided pick: every slot and OK tappable,
// nothing locked, no marker.
TEST_F(DropSlotTest, TheGuidedPickTakesEquipmentAndWithoutAnyGuidesNothing)
{
    MakeResult();
    m_Director->stage103Flag = true;
    Drops({107, 650});
    RevealAll(2);
    EXPECT_TRUE(Tappable(*m_DropSlot[1]));
    EXPECT_FALSE(Tappable(*m_DropSlot[0]));
    EXPECT_FALSE(Tappable(*m_Ok));
    EXPECT_EQ(LocalPosition(*m_PickMarker), Vector3f(-160.0f, 0.0f, 0.0f));
    EXPECT_TRUE(m_Director->stage103Flag);

    DestroyEverything();
    Call_System_Collections_Generic_List_1_Game_Panel_Clear(Statics_Game_Panel()->allPanels);
    MakeResult();
    m_Director->stage103Flag = true;
    Drops({107, 108});
    RevealAll(2);
    EXPECT_TRUE(Tappable(*m_DropSlot[0]) && Tappable(*m_DropSlot[1]));
    EXPECT_TRUE(Tappable(*m_Ok));
    EXPECT_FALSE(Find(*m_Ok, "Lock").IsActive());
    EXPECT_FALSE(m_PickMarker->IsActive() || m_PickLabel->IsActive());
    EXPECT_FALSE(m_Director->stage103Flag) << "no guide stays to lock the item panel's close";
}

// Two marked slots sold: 650 (tier 1 x 30 + grade 2 x 500 - 500 = 530) and 10500 (30 + 2000 - 500 = 1530),
// both rows gone from the saved table at once, one gold update of 2060 and one message; the marks go 0.2 s
// apart; the loading indicator is up during the sale; the sell button locks with nothing left to sell.
// A second confirmation while the sale runs pays nothing.
TEST_F(DropSlotTest, TheMarkedSlotsAreSoldForTheirValueOnce)
{
    MakeResult();
    Drops({650, 107, 10500});
    RevealAll(3);
    Find(*m_DropSlot[0], "Mark").Activate();
    Find(*m_DropSlot[2], "Mark").Activate();
    m_Confirm->Activate();
    const int32_t before = Gold();
    Start("SellMarkedDrops");
    Start("SellMarkedDrops");
    EXPECT_EQ(Gold(), before + 2060);
    EXPECT_EQ(CountItem(2, 650) + CountItem(2, 10500), 0);
    EXPECT_EQ(CountItem(9, 107), 1) << "an unmarked slot stays";
    EXPECT_EQ(Entry(0)->itemValue, 0);
    EXPECT_EQ(SpriteName(*m_DropSlot[2]), "pad_base");
    EXPECT_FALSE(Tappable(*m_DropSlot[0]));
    EXPECT_FALSE(Marked(0));
    EXPECT_TRUE(Marked(2)) << "the second mark goes 0.2 s later";
    RunFor(0.1);
    EXPECT_TRUE(Marked(2));
    RunFor(0.2);
    EXPECT_FALSE(Marked(2));
    RunFor(0.3);
    EXPECT_EQ(Gold(), before + 2060);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowLoading:True", "ShowMessage:Sold: 2060 G", "ShowLoading:False"}));
    EXPECT_FALSE(m_Confirm->IsActive());
    EXPECT_FALSE(Tappable(*m_Sell));
    EXPECT_TRUE(Find(*m_Sell, "Lock").IsActive());
    EXPECT_EQ(m_Sounds.Plays("button_click"), 2) << "both taps click";
}

// A saved row whose level does not read (it was edited to "x"): the sale stops before that row goes, the
// error is logged and shown, the loading indicator comes down, no gold is paid and the item stays.
TEST_F(DropSlotTest, ASavedRowThatDoesNotReadStopsTheSaleWithAReport)
{
    MakeResult();
    Drops({650});
    RevealAll(1);
    Find(*m_DropSlot[0], "Mark").Activate();
    EditSavedTable(2, "CounterA=\"0\"", "CounterA=\"x\"");
    const int32_t before = Gold();
    LogCapture log;
    Start("SellMarkedDrops");
    RunFor(0.5);
    EXPECT_TRUE(log.Contains("BattleScreenController: the sale of the marked items stopped: "));
    EXPECT_EQ(Gold(), before);
    EXPECT_EQ(CountItem(2, 650), 1);
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages.front(), "ShowLoading:True");
    EXPECT_EQ(messages[1].rfind("ShowMessage:BattleScreenController: the sale of the marked items stopped: ", 0), 0u) << messages[1];
    EXPECT_EQ(messages.back(), "ShowLoading:False");
    // A later sale is not held back by the one that stopped.
    EditSavedTable(2, "CounterA=\"x\"", "CounterA=\"0\"");
    Start("SellMarkedDrops");
    EXPECT_EQ(Gold(), before + 530);
}

// More drops than slots: all are kept in the inventory, the five slots show the first five, and the panel
// still ends with its buttons (the reveal does not stop at the sixth).
TEST_F(DropSlotTest, ASixthDropIsKeptAndThePanelStillEnds)
{
    MakeResult();
    Drops({107, 107, 107, 107, 107, 108});
    LogCapture log;
    RevealAll(6);
    EXPECT_TRUE(log.Contains("BattleScreenController: drop 6 (108) is kept in the inventory without a slot (the panel has five)"));
    EXPECT_EQ(CountItem(9, 108), 1);
    for (const Row& row : SavedRows(9))
        if (row.at("Item") == "107")
            EXPECT_EQ(row.at("Count"), "5");
    EXPECT_TRUE(m_Ok->IsActive());
    EXPECT_FALSE(m_Sell->IsActive());
}

TEST_F(DropSlotTest, EquipmentIdsAreFiveHundredOneToNineNinetyNineAndAboveOneThousand)
{
    MakeResult();
    const std::pair<int32_t, bool> cases[] = {{500, false}, {501, true}, {999, true}, {1000, false}, {1001, true}, {150, false}, {0, false}};
    for (auto [id, equipment] : cases)
        EXPECT_EQ(Call_Game_BattleScreenController_IsEquipmentId_Int32(m_Screen, id), equipment) << id;
}

} // namespace drop_slot_tests
