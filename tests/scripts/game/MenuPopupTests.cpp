// The menu popup controller: its state before start-up, the start-up over the shop's hierarchy (pages
// hidden, widgets found, level texts), a missing widget, and the single draw's reveal step by step; the
// behaviour disabler's two lists.
#include <gtest/gtest.h>

#include "MenuScreensFixture.h"
#include "tests/support/TestFolders.h"

namespace
{

using game_test::Utf8;

// Copies a managed int array into a vector so a test can check its size and contents. A null array
// gives an empty vector, so an emptiness check on the result passes for a null field and for a
// zero-length array alike.
std::vector<int32_t> IntsOf(zentu::vm::ManagedArray* array)
{
    std::vector<int32_t> values;
    for (uint64_t i = 0; array != nullptr && i < array->length; ++i)
        values.push_back(game::ElementsOf<int32_t>(array)[i]);
    return values;
}

// The fourth column of the shipped level table at the level an experience total reaches: the first level
// whose threshold lies above the total (a total equal to a threshold is the next level).
int32_t ShippedLevelValue(int64_t experience)
{
    // The expectation is worked out from the shipped table itself, so a change to the table's
    // numbers needs no change here. The read is checked with EXPECT because gtest's ASSERT macros
    // cannot be used in a function that returns a value. With no rows read, the result is -1.
    std::string text;
    EXPECT_TRUE(ReadTextFile(text, std::string(VORNA_GAME_CONTENT_DIR) + "/tables/levels.csv"));
    std::vector<std::vector<long long>> rows;
    // Skips the header line. In a text without a line break, find gives npos and adding 1 wraps to
    // 0, so the loop starts at the beginning; an empty text then ends it at once.
    size_t at = text.find('\n') + 1;
    while (at < text.size())
    {
        // At a last line without a line break, end is npos. The length passed to substr is then
        // larger than what remains and is cut to the end of the text, so that line is still read
        // before the loop stops.
        const size_t end = text.find('\n', at);
        std::vector<long long> row;
        std::string line = text.substr(at, end - at);
        // The bound is p <= size, not p < size, so that an empty last field counts: in "1,2," the
        // third pass starts at p = 4, the size of the line, and adds a 0.
        for (size_t p = 0; p <= line.size();)
        {
            const size_t comma = line.find(',', p);
            row.push_back(std::atoll(line.substr(p, comma - p).c_str()));
            // Has to leave before p is advanced: npos + 1 wraps to 0 and the same line would be
            // split again without end.
            if (comma == std::string::npos)
                break;
            p = comma + 1;
        }
        // Keeps rows of exactly four fields, which makes the reads of row[0], row[1] and row[3]
        // below valid. A blank line splits into one field and is dropped here.
        if (row.size() == 4)
            rows.push_back(row);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    // Relies on the rows standing in rising order of threshold. With thresholds of 100 for level 1
    // and 250 for level 2, a total of 99 gives level 1. A total of 100 is not below the first
    // threshold, so level becomes 2, and 100 < 250 stops the search there.
    int32_t level = 1;
    for (const auto& row : rows)
    {
        if (experience < row[1])
        {
            level = static_cast<int32_t>(row[0]);
            break;
        }
        level = static_cast<int32_t>(row[0]) + 1;
    }
    // The row is looked up by its level number, not by its place in the table. A total at or above
    // the last threshold leaves level one past the last row, so no row matches and the result is
    // -1.
    for (const auto& row : rows)
        if (row[0] == level)
            return static_cast<int32_t>(row[3]);
    return -1;
}

// Fills the first {0} of a text with the value; later ones stay, and a text without one comes back
// unchanged. The format is taken by value, so the caller's string is not altered.
std::string Replace(std::string format, const std::string& value)
{
    const size_t at = format.find("{0}");
    return at == std::string::npos ? format : format.replace(at, 3, value);
}

using MenuPopupControllerTest = MenuScreensTest;

// The holder is made inactive and no frame is run, so start-up has not touched the fields and they
// show what construction alone gives them.
TEST_F(MenuPopupControllerTest, BeforeStartUpTheStateHoldsItsInitialValues)
{
    GameObject& holder = NewGameObject(false);
    auto* c = reinterpret_cast<Game_MenuPopupController_t*>(GetOrCreateManagedWrapper(AddScript(holder, "MenuPopupController")));
    const struct
    {
        const char* field;
        int32_t value;
        int32_t expected;
    } ints[] = {
        {"currentTab", c->currentTab, -1},       {"quantityRowCount", c->quantityRowCount, 3},
        {"pendingPrice", c->pendingPrice, -1},   {"pendingAmount", c->pendingAmount, -1},
        {"pendingPayment", c->pendingPayment, 0}, {"pendingRow", c->pendingRow, -1},
        {"selectedSlot", c->selectedSlot, -1},   {"drawPriceSingle", c->drawPriceSingle, 10},
        {"drawPriceMulti", c->drawPriceMulti, 100}, {"drawKind", c->drawKind, 0},
        {"freeGoldAmount", c->freeGoldAmount, 0}, {"noticeReturnTab", c->noticeReturnTab, 0},
    };
    // EXPECT rather than ASSERT, so one run reports each field that differs, by name.
    for (const auto& row : ints)
        EXPECT_EQ(row.value, row.expected) << row.field;
    EXPECT_FALSE(c->drawRunning);
    EXPECT_FALSE(c->markMode);
    EXPECT_FLOAT_EQ(c->countdownRefreshTimer, 1.0f);
    EXPECT_TRUE(IntsOf(c->slotItemIds).empty());
    EXPECT_TRUE(IntsOf(c->slotRowIds).empty());
    // Unlike the two arrays above, this list has to exist already, though empty. ASSERT guards the
    // Count call on it that follows.
    ASSERT_NE(c->filledSlots, nullptr);
    EXPECT_EQ(CallVirtual_System_Collections_ArrayList_get_Count(c->filledSlots), 0);
    EXPECT_EQ(c->tabButtons, nullptr);
    // The hidden slot's text is empty until the text fill of start-up sets it, while its sprite
    // name is there from construction.
    EXPECT_EQ(Utf8(c->hiddenSlotText), "");
    EXPECT_FALSE(Utf8(c->hiddenSlotSprite).empty());
}

// The hierarchy is built first because start-up, which runs inside Frame(), looks its widgets up
// there. The pages are active as built, so finding them inactive afterwards shows that start-up
// hid them.
TEST_F(MenuPopupControllerTest, StartUpFindsTheWidgetsAndHidesEveryPage)
{
    MakePopupRoot();
    Game_MenuPopupController_t* c = MakePopup();
    Frame();
    for (const char* page : {"ShopWindow", "ShopWindow/Tab0", "ShopWindow/Tab1", "ShopWindow/Tab2", "ShopWindow/Tab3",
                             "ShopWindow/Tab4", "ShopWindow/ConfirmPanel", "ShopWindow/MultiDrawPanel",
                             "ShopWindow/SingleDrawPanel", "ShopWindow/ItemDetailPanel"})
        EXPECT_FALSE(Active(page)) << page;
    // The notice dialog and the level-cap panel keep their state from the scene.
    EXPECT_TRUE(Active("NoticePanel"));
    EXPECT_TRUE(Active("ItemActionPanel"));
    // Start-up opens no tab: the value is still the initial -1.
    EXPECT_EQ(c->currentTab, -1);

    // An empty path stands for the popup root itself; the other paths are resolved below it.
    const struct
    {
        const char* field;
        VornaEngine_GameObject_t* found;
        const char* path;
    } objects[] = {
        {"uiRoot", c->uiRoot, ""}, {"shopWindow", c->shopWindow, "ShopWindow"}, {"tabPanel3", c->tabPanel3, "ShopWindow/Tab3"},
        {"confirmPanel", c->confirmPanel, "ShopWindow/ConfirmPanel"}, {"noticePanel", c->noticePanel, "NoticePanel"},
        {"itemActionPanel", c->itemActionPanel, "ItemActionPanel"}, {"hintObject", c->hintObject, "ShopWindow/ItemDetailPanel/Hint"},
    };
    for (const auto& row : objects)
        EXPECT_EQ(row.found, Wrap<VornaEngine_GameObject_t>(row.path[0] == '\0' ? m_PopupRoot : &At(row.path))) << row.field;
    // The label numbers follow neither the tabs nor the object names: label 0 is on Tab2, while on
    // Tab4 CountdownA is label 1 and Countdown is label 2.
    EXPECT_EQ(c->countdownLabel0, ComponentAt<Game_UILabel_t>(At("ShopWindow/Tab2/Countdown"), zentu::gen::kType_Game_UILabel));
    EXPECT_EQ(c->countdownLabel1, ComponentAt<Game_UILabel_t>(At("ShopWindow/Tab4/CountdownA"), zentu::gen::kType_Game_UILabel));
    EXPECT_EQ(c->countdownLabel2, ComponentAt<Game_UILabel_t>(At("ShopWindow/Tab4/Countdown"), zentu::gen::kType_Game_UILabel));
    EXPECT_EQ(c->confirmMessageLabel, ComponentAt<Game_UILabel_t>(At("ShopWindow/ConfirmPanel/Message"), zentu::gen::kType_Game_UILabel));
    ASSERT_NE(c->tabButtons, nullptr);
    // The lengths are asserted before the loops index into the arrays, since ElementsOf gives a
    // plain pointer. The scene counts its buttons from 1 and the array from 0, so element 0 is
    // TabButton1 and element 4 is TabButton5.
    ASSERT_EQ(c->tabButtons->length, 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(game::ElementsOf<Game_AtlasSprite_t*>(c->tabButtons)[i],
                  ComponentAt<Game_AtlasSprite_t>(At("ShopWindow/TabButton" + std::to_string(i + 1)), zentu::gen::kType_Game_AtlasSprite))
            << i;
    ASSERT_EQ(c->quantities->length, 3u);
    ASSERT_EQ(c->quantityLabels->length, 3u);
    ASSERT_EQ(c->priceLabels->length, 3u);
    for (int j = 0; j < 3; ++j)
    {
        // A name prefix, not a parent: for j = 0 the labels are ShopWindow/Tab4/Row1Quantity and
        // ShopWindow/Tab4/Row1Price.
        const std::string row = "ShopWindow/Tab4/Row" + std::to_string(j + 1);
        EXPECT_EQ(game::ElementsOf<Game_UILabel_t*>(c->quantityLabels)[j],
                  ComponentAt<Game_UILabel_t>(At(row + "Quantity"), zentu::gen::kType_Game_UILabel));
        EXPECT_EQ(game::ElementsOf<Game_UILabel_t*>(c->priceLabels)[j],
                  ComponentAt<Game_UILabel_t>(At(row + "Price"), zentu::gen::kType_Game_UILabel));
        EXPECT_EQ(game::ElementsOf<int32_t>(c->quantities)[j], 0);
    }
    // The text fill at the end of start-up gives the hidden draw slot its two texts.
    EXPECT_EQ(Utf8(c->hiddenSlotText), EnglishText("shop.hidden_slot"));
    EXPECT_EQ(Utf8(c->hiddenSlotText2), EnglishText("shop.hidden_slot_sub"));
}

// The free gold grows with the tier limit; the level labels show the level table's fourth column at the
// player's level.
TEST_F(MenuPopupControllerTest, TheLevelTextsFollowTheTierLimitAndThePlayersLevel)
{
    // One popup serves all the cases, and the experience falls from 450 to 400 to 99, so the
    // labels have to be written anew from the current total each time.
    const struct
    {
        int32_t tierLimit;
        int64_t experience;
    } cases[] = {{0, 0}, {1, 450}, {3, 400}, {7, 99}};
    MakePopupRoot();
    Game_MenuPopupController_t* c = MakePopup();
    Frame();
    for (const auto& row : cases)
    {
        Call_Game_GameState_set_TierLimit_Int32(row.tierLimit);
        Call_Game_GameState_set_Experience_Int64(row.experience);
        Call_Game_MenuPopupController_FillLevelTexts(c);
        // A tier limit of 0 gives 2000, 3 gives 5000 and 7 gives 9000.
        const int32_t gold = row.tierLimit * 1000 + 2000;
        EXPECT_EQ(c->freeGoldAmount, gold) << row.tierLimit;
        EXPECT_EQ(PopupText("ShopWindow/Tab0/FreeGold"), std::to_string(gold));
        const std::string value = std::to_string(ShippedLevelValue(row.experience));
        EXPECT_EQ(PopupText("ShopWindow/Tab3/LevelLabelA"), Replace(EnglishText("shop.draw_level_a"), value)) << row.experience;
        EXPECT_EQ(PopupText("ShopWindow/Tab3/LevelLabelB"), Replace(EnglishText("shop.draw_level_b"), value)) << row.experience;
    }
}

// A widget missing from the hierarchy stops start-up at its first use: the error is logged and nothing
// after it runs, so every page stays as the scene had it.
TEST_F(MenuPopupControllerTest, AMissingWidgetStopsStartUpAtItsFirstUse)
{
    // The cases pin the order of start-up: the item detail panel is needed before the draw panels
    // are hidden, the reward count and the third tab button after that. In all three the shop
    // window is still active, so it is hidden later than these uses.
    const struct
    {
        const char* missing;
        bool drawPanelsHidden; // the steps that hide the draw panels ran
    } cases[] = {{"ShopWindow/ItemDetailPanel", false}, {"ShopWindow/Tab4/RewardCount", true}, {"ShopWindow/TabButton3", true}};
    for (const auto& row : cases)
    {
        MakePopupRoot(row.missing);
        Game_MenuPopupController_t* c = MakePopup();
        // Made just before the frame, so it catches what start-up logs in this case and nothing
        // from the cases before.
        LogCapture log;
        Frame();
        EXPECT_TRUE(log.Contains("NullReferenceException")) << row.missing;
        EXPECT_EQ(Active("ShopWindow/MultiDrawPanel"), !row.drawPanelsHidden) << row.missing;
        EXPECT_TRUE(Active("ShopWindow")) << row.missing;
        EXPECT_TRUE(Active("ShopWindow/Tab4")) << row.missing;
        // Still the initial 0: the level text fill, which would give 2000 or more for a tier limit
        // of 0 or above, was not reached.
        EXPECT_EQ(c->freeGoldAmount, 0) << row.missing;
        DestroyEverything();
    }
}

// A label missing from the shop stops the static text fill there: the labels before it have their texts,
// those after it keep the scene's, and the hidden slot texts stay empty when they come after it.
TEST_F(MenuPopupControllerTest, AMissingLabelStopsTheStaticTextFillAtItsEntry)
{
    // Tab 2's countdown caption comes before the hidden slot texts, the details' sell caption after them.
    {
        // The fill does not go page by page: the draw tab's button and note come before this
        // caption, and on Tab2 itself Buy2's title comes before it and Buy3's after.
        MakePopupRoot("ShopWindow/Tab2/CountdownCaption");
        Game_MenuPopupController_t* c = MakePopup();
        LogCapture log;
        Frame();
        EXPECT_TRUE(log.Contains("NullReferenceException"));
        EXPECT_EQ(PopupText("ShopWindow/TabButton4/Label"), "DRAW");
        EXPECT_EQ(PopupText("ShopWindow/Tab3/Note"), "Drawn items go to your inventory.");
        EXPECT_EQ(PopupText("ShopWindow/Tab2/Buttons/Buy2/Title"), "ENERGY");
        EXPECT_EQ(PopupText("ShopWindow/Tab2/Buttons/Buy3/Title"), "");
        EXPECT_EQ(PopupText("ShopWindow/Tab4/Title"), "");
        EXPECT_EQ(PopupText("ShopWindow/MultiDrawPanel/Slot1/Name"), "");
        EXPECT_EQ(Utf8(c->hiddenSlotText), "");
        EXPECT_EQ(Utf8(c->hiddenSlotText2), "");
        DestroyEverything();
    }
    {
        // The multi draw panel is filled in two parts: the slot names, up to Slot12, come before
        // the sell caption, the mark button's message after it.
        MakePopupRoot("ShopWindow/ItemDetailPanel/Sell/Label");
        Game_MenuPopupController_t* c = MakePopup();
        LogCapture log;
        Frame();
        EXPECT_TRUE(log.Contains("NullReferenceException"));
        EXPECT_EQ(Utf8(c->hiddenSlotText), EnglishText("shop.hidden_slot"));
        EXPECT_EQ(PopupText("ShopWindow/MultiDrawPanel/Slot12/Name"), EnglishText("shop.hidden_slot"));
        EXPECT_EQ(PopupText("ShopWindow/SingleDrawPanel/CloseButton/Label"), "Close");
        EXPECT_EQ(PopupText("ShopWindow/ItemDetailPanel/Equip/Label"), "EQUIP");
        EXPECT_EQ(PopupText("ShopWindow/ItemDetailPanel/Previous/Label"), "");
        EXPECT_EQ(PopupText("ShopWindow/MultiDrawPanel/MarkButton/Message"), "");
        DestroyEverything();
    }
}

// The single draw's reveal: prepared with the hidden texts, the item rolled and owned and the price taken,
// the menu scene told to refresh; the item shown 1.5 s later with the reveal sound;
// the controls back and the busy flag clear 1 s after that.
TEST_F(MenuPopupControllerTest, TheRevealShowsTheDrawnItemStepByStep)
{
    InScene("Hub");
    Game_MenuScreenControllerB_t* hub = MakeHubMenu();
    MakePopupRoot();
    Game_MenuPopupController_t* c = MakePopup();
    Frame();
    // The gems are set so that the price leaves a remainder: 14 - 10 = 4. The price has to be set
    // as well, as it starts at -1.
    Call_Game_GameState_set_Gems_Int32(14);
    c->pendingPrice = 10;
    c->drawKind = 1;
    auto* slotButton = ComponentAt<Game_ButtonMessage_t>(At("ShopWindow/SingleDrawPanel/Slot"), zentu::gen::kType_Game_ButtonMessage);
    // A leftover value, so that the 0 expected below shows that the preparation cleared it.
    slotButton->intArg1 = 7;
    auto* collider = ComponentAt<VornaEngine_Collider_t>(At("ShopWindow/SingleDrawPanel/Slot"), zentu::gen::kType_VornaEngine_Collider);
    // The coroutine runs up to its first wait inside this call, so the expectations that follow
    // hold without another frame.
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(c, game::Text("RevealDrawnItem"));

    EXPECT_TRUE(c->drawRunning);
    EXPECT_TRUE(Active("ShopWindow/SingleDrawPanel"));
    EXPECT_FALSE(Active("ShopWindow/SingleDrawPanel/CloseButton"));
    EXPECT_FALSE(Active("ShopWindow/SingleDrawPanel/AgainButton"));
    EXPECT_FALSE(Active("ShopWindow/SingleDrawPanel/Slot/Marker"));
    EXPECT_FALSE(Active("ShopWindow/Tab3/Buttons"));
    EXPECT_FALSE(Call_VornaEngine_Collider_get_enabled(collider));
    EXPECT_EQ(slotButton->intArg1, 0);
    EXPECT_EQ(PopupText("ShopWindow/SingleDrawPanel/Slot/Title"), EnglishText("shop.hidden_slot"));
    EXPECT_EQ(PopupText("ShopWindow/SingleDrawPanel/Slot/Subtitle"), EnglishText("shop.hidden_slot_sub"));
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 14 - 10);
    // The item is already rolled here, while the slot still shows the hidden texts. The id is kept
    // to check that the reveal shows this same item.
    const std::vector<int32_t> items = IntsOf(c->slotItemIds);
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(IntsOf(c->slotRowIds).size(), 1u);
    EXPECT_GT(items[0], 0);
    EXPECT_EQ(Received(hub->received), (std::vector<std::string>{"RefreshGems", "RefreshItems"}));
    EXPECT_EQ(HubLogReceived(), (std::vector<std::string>{"RefreshItemList True"}));
    const Vector3f startScale = At("ShopWindow/SingleDrawPanel/Slot").GetTransform().GetLocalScale();
    EXPECT_FLOAT_EQ(startScale.x, 0.2f);
    EXPECT_FLOAT_EQ(startScale.z, 1.0f);

    // The two steps bracket the 1.5 s mark: nothing is shown at 1.4 s, the item is there at 1.6 s.
    Seconds(1.4);
    EXPECT_FALSE(Active("ShopWindow/SingleDrawPanel/Result"));
    EXPECT_EQ(m_Sounds.Plays("coin"), 0);
    Seconds(0.2);
    EXPECT_TRUE(Active("ShopWindow/SingleDrawPanel/Result"));
    EXPECT_EQ(m_Sounds.Plays("coin"), 1);
    // The draw kind is cleared as the item appears, but the busy flag stays set until the controls
    // are back.
    EXPECT_EQ(c->drawKind, 0);
    EXPECT_TRUE(c->drawRunning);
    Game_ItemRecord_t record = Call_Game_ItemTable_GetRecord_Int32(Call_Game_ItemTable_get_Instance(), items[0]);
    EXPECT_EQ(PopupText("ShopWindow/SingleDrawPanel/Slot/Title"), Utf8(record.name));
    // The roll decides the item, so the expected texts come from its record. Grades 3 to 6 index
    // the keys by grade - 3, so grade 5 takes index 2, shop.grade_5; other grades keep the hidden
    // slot's subtitle. The marker starts at grade 4, so grade 3 has a subtitle of its own but no
    // marker.
    const char* gradeKeys[] = {"shop.grade_3", "shop.grade_4", "shop.grade_5", "shop.grade_6"};
    const std::string subtitle = record.grade >= 3 && record.grade <= 6 ? EnglishText(gradeKeys[record.grade - 3])
                                                                        : EnglishText("shop.hidden_slot_sub");
    EXPECT_EQ(PopupText("ShopWindow/SingleDrawPanel/Slot/Subtitle"), subtitle) << "grade " << record.grade;
    EXPECT_EQ(Active("ShopWindow/SingleDrawPanel/Slot/Marker"), record.grade >= 4 && record.grade <= 6);

    // Brings the total to 2.6 s, just past the 2.5 s at which the controls return.
    Seconds(1.0);
    EXPECT_TRUE(Call_VornaEngine_Collider_get_enabled(collider));
    EXPECT_TRUE(Active("ShopWindow/SingleDrawPanel/CloseButton"));
    EXPECT_TRUE(Active("ShopWindow/SingleDrawPanel/AgainButton"));
    EXPECT_FALSE(Active("ShopWindow/SingleDrawPanel/Result"));
    EXPECT_TRUE(Active("ShopWindow/Tab3/Buttons")) << "the draw page's buttons are back for the next draw";
    EXPECT_FALSE(c->drawRunning);
}

// Outside the menu scene the reveal sends no refresh messages.
TEST_F(MenuPopupControllerTest, TheRevealOutsideTheMenuSceneSendsNoRefresh)
{
    InScene("Title");
    // The hub menu is made here too, so the empty lists below mean that nothing was sent, not that
    // there was nobody to receive it.
    Game_MenuScreenControllerB_t* hub = MakeHubMenu();
    MakePopupRoot();
    Game_MenuPopupController_t* c = MakePopup();
    Frame();
    c->pendingPrice = 10;
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(c, game::Text("RevealDrawnItem"));
    EXPECT_TRUE(Received(hub->received).empty());
    EXPECT_TRUE(HubLogReceived().empty());
    // The price is taken outside the menu scene as well: 100 gems become 90.
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 100 - 10);
}

// ---- the behaviour disabler ----

using BehaviourDisablerTest = MenuScreensTest;

// List A is worked through before list B, and an empty slot ends the whole run. With A = {0, -1,
// 1} and B = {2}, behaviour 0 is switched off, the empty slot raises the error, and 1 and 2 stay
// enabled.
TEST_F(BehaviourDisablerTest, WakeUpSwitchesOffBothListsAndStopsAtAnEmptySlot)
{
    const struct
    {
        const char* name;
        std::vector<int> listA; // indices into the made behaviours, -1 an empty slot
        std::vector<int> listB;
        std::vector<bool> enabledAfter;
        bool fails;
    } cases[] = {
        {"both lists", {0, 1}, {2}, {false, false, false, true}, false},
        {"empty lists", {}, {}, {true, true, true, true}, false},
        {"already off", {3}, {3}, {true, true, true, false}, false},
        {"empty slot", {0, -1, 1}, {2}, {false, true, true, true}, true},
    };
    for (const auto& row : cases)
    {
        // The native behaviours; their managed wrappers are fetched where needed.
        std::vector<MonoBehaviour*> made;
        for (int i = 0; i < 4; ++i)
            made.push_back(AddScript(NewGameObject(), "UILabel"));
        auto behaviour = [&](int index) { return reinterpret_cast<VornaEngine_Behaviour_t*>(GetOrCreateManagedWrapper(made[index])); };
        // Picks out the "already off" case by its list: behaviour 3 is disabled beforehand, and
        // being in both lists must leave it disabled without an error.
        if (row.listA.size() == 1 && row.listA[0] == 3)
            Call_VornaEngine_Behaviour_set_enabled_Boolean(behaviour(3), false);
        // The holder stays inactive until both lists are set; activating it is what wakes the
        // disabler, which would otherwise run without them.
        GameObject& holder = NewGameObject(false);
        auto* disabler = reinterpret_cast<Game_BehaviourDisabler_t*>(GetOrCreateManagedWrapper(AddScript(holder, "BehaviourDisabler")));
        auto list = [&](const std::vector<int>& indices) {
            // No indices give an array of length 0, not null, so the "empty lists" case tests
            // arrays that exist but hold nothing.
            zentu::vm::ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(
                zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Behaviour), static_cast<uint32_t>(indices.size()));
            for (size_t i = 0; i < indices.size(); ++i)
                game::ElementsOf<VornaEngine_Behaviour_t*>(array)[i] =
                    indices[i] < 0 ? nullptr : behaviour(indices[i]);
            return array;
        };
        disabler->behavioursA = list(row.listA);
        disabler->behavioursB = list(row.listB);
        LogCapture log;
        holder.Activate();
        EXPECT_EQ(log.Contains("NullReferenceException"), row.fails) << row.name << log.Text();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Call_VornaEngine_Behaviour_get_enabled(behaviour(i)), row.enabledAfter[i])
                << row.name << " behaviour " << i;
    }
}

} // namespace
