// The hub menu's owned items on the started game's shipped tables: the list of each tab built from the saved
// tables (stored and read back through the checked store), the gems label, the equipped slots, the item
// detail with its side panel, the stat panel's texts and the tab, entry, arrow and slot handlers. Expected
// texts are worked out by hand from the item table's rows (1 "Short Sword": grade 1, category 1, base 12,
// required level 5; 2 "Long Sword": grade 2, category 2, base 18, required level 6; 3 "Rune Blade":
// grade 3, attribute 5, category 1, base 14, required level 5) and the colour tables of the item grades and
// the attribute codes.
#include "HubItemsFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace menu_items_tests
{

using game_test::S;
using game_test::Utf8;

constexpr Colour kGrade1{0.75f, 0.75f, 0.75f, 1.0f};
constexpr Colour kGrade2{0.25f, 0.75f, 1.0f, 1.0f};
constexpr Colour kGrade3{1.0f, 0.85f, 0.32f, 1.0f};
constexpr Colour kGrey{0.65f, 0.65f, 0.65f, 1.0f};

// Three weapons: the Short Sword equipped and locked at level 0, a locked Rune Blade at level 7 with two
// upgrade steps, a Long Sword at level 3. Each row gets an entry under the grid with its name in the grade
// colour, "+<level>" (nothing at 0), its icon, the grey frame, the glow off, its values on the entry data,
// the equipped marker winning over the lock marker; the buffer keeps each row's columns 2, 0, 4, 5, 1; the
// capacity line counts the rows against the 60 places.
TEST_F(MenuItemsTest, TheEquipmentTabListsEveryRowWithItsValuesAndMarkers)
{
    Game_MenuScreenControllerB_t* hub = MakeHub();
    Store(OwnedRow(1, "On", 1, 0, 0, "On") + OwnedRow(2, "Off", 3, 7, 2, "On") + OwnedRow(5, "Off", 2, 3, 0, "Off"), 1);

    Call_Game_MenuScreenControllerB_RefreshItemList_Boolean(hub, true);

    EXPECT_EQ(hub->itemListEntryCount, 3);
    ASSERT_EQ(GridChildren(), 3);
    EXPECT_TRUE(m_TemplateCollider->GetEnabled());
    EXPECT_EQ(LabelTextOn(*m_Capacity), "Items: 3 / 60");
    EXPECT_TRUE(m_CountGroup->IsSelfActive());
    EXPECT_TRUE(m_GroupB->IsSelfActive());
    EXPECT_FALSE(m_GroupC->IsSelfActive());
    EXPECT_FALSE(Find(*m_Inventory, "EmptyMarker").IsSelfActive());
    struct Expected
    {
        int key, item, level, steps;
        const char *equipped, *name, *levelText, *icon;
        Colour colour;
        bool lock, equippedShown;
    };
    const Expected cases[] = {
        {.key = 1,
         .item = 1,
         .level = 0,
         .steps = 0,
         .equipped = "On",
         .name = "Short Sword",
         .levelText = "",
         .icon = "icon_sword_1",
         .colour = kGrade1,
         .lock = false,
         .equippedShown = true},
        {.key = 2,
         .item = 3,
         .level = 7,
         .steps = 2,
         .equipped = "Off",
         .name = "Rune Blade",
         .levelText = "+7",
         .icon = "icon_sword_3",
         .colour = kGrade3,
         .lock = true,
         .equippedShown = false},
        {.key = 5,
         .item = 2,
         .level = 3,
         .steps = 0,
         .equipped = "Off",
         .name = "Long Sword",
         .levelText = "+3",
         .icon = "icon_sword_2",
         .colour = kGrade2,
         .lock = false,
         .equippedShown = false},
    };
    std::vector<std::vector<std::string>> buffered;
    for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(hub->itemListBufferA); ++i)
        buffered.push_back(Texts(reinterpret_cast<System_Collections_ArrayList_t*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(hub->itemListBufferA, i))));
    ASSERT_EQ(buffered.size(), 3u);
    for (const Expected& c : cases)
    {
        SCOPED_TRACE(c.key);
        GameObject* entry = EntryOfRow(c.key);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->IsActive());
        Game_ListEntryData_t* data = Data(*entry);
        EXPECT_EQ(data->itemValue, c.item);
        EXPECT_EQ(data->level, c.level);
        EXPECT_EQ(data->extraValue, c.steps);
        EXPECT_EQ(Utf8(data->equippedText), c.equipped);
        EXPECT_EQ(LabelTextOn(Find(*entry, "NameLabel")), c.name);
        ExpectColour(WidgetColour(Find(*entry, "NameLabel"), zentu::gen::kType_Game_UILabel), c.colour);
        EXPECT_EQ(LabelTextOn(Find(*entry, "LevelLabel")), c.levelText);
        EXPECT_EQ(SpriteName(Find(*entry, "Icon")), c.icon);
        ExpectColour(WidgetColour(Find(*entry, "Frame"), zentu::gen::kType_Game_AtlasSprite), kGrey);
        EXPECT_FALSE(Find(*entry, "Glow").IsSelfActive());
        EXPECT_EQ(Find(*entry, "LockMarker").IsSelfActive(), c.lock);
        EXPECT_EQ(Find(*entry, "EquippedMarker").IsSelfActive(), c.equippedShown);
        const std::vector<std::string> row = {std::to_string(c.key), std::to_string(c.item), std::to_string(c.level), std::to_string(c.steps), c.equipped};
        EXPECT_NE(std::find(buffered.begin(), buffered.end(), row), buffered.end());
    }
}

// The materials tab: a stack still at the default count "0" makes no entry; the others show the material's
// name, "<highlight>count", the one material sprite tinted in the code's colour (light 101: (1, 1, 1); thunder
// 104: (1, 0.85, 0.32)), the same frame colour and the glow's start colour; no markers; the caption of the
// tab in place of a count; the entry count is the row count, the template's collider untouched and the
// scroll view switched off after its reset.
TEST_F(MenuItemsTest, TheMaterialsTabListsTheStacksThatHoldACount)
{
    Game_MenuScreenControllerB_t* hub = MakeHub();
    Store(StackRow(1, 101, "5") + StackRow(2, 104, "12") + StackRow(3, 102, "0"), 9);
    hub->selectedTab = 3;

    Call_Game_MenuScreenControllerB_RefreshItemList_Boolean(hub, true);

    EXPECT_EQ(hub->itemListEntryCount, 3);
    ASSERT_EQ(GridChildren(), 2);
    EXPECT_FALSE(m_TemplateCollider->GetEnabled());
    EXPECT_EQ(LabelTextOn(*m_Capacity), "Materials: tap one");
    EXPECT_FALSE(m_CountGroup->IsSelfActive());
    EXPECT_FALSE(m_GroupB->IsSelfActive());
    EXPECT_FALSE(Find(*m_Inventory, "EmptyMarker").IsSelfActive());
    EXPECT_FALSE(Call_VornaEngine_Behaviour_get_enabled(Component<VornaEngine_Behaviour_t>(*m_Scroll, zentu::gen::kType_Game_ScrollView)));
    struct Expected
    {
        int key;
        const char *name, *count;
        Colour colour;
    };
    for (const Expected& c : {Expected{1, "Light Stone", "5", {1.0f, 1.0f, 1.0f, 1.0f}}, Expected{2, "Thunder Stone", "12", {1.0f, 0.85f, 0.32f, 1.0f}}})
    {
        SCOPED_TRACE(c.key);
        GameObject* entry = EntryOfRow(c.key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(Data(*entry)->itemValue, std::stoi(c.count));
        EXPECT_EQ(LabelTextOn(Find(*entry, "NameLabel")), c.name);
        EXPECT_EQ(LabelTextOn(Find(*entry, "LevelLabel")), std::string("[ffd040]") + c.count);
        EXPECT_EQ(SpriteName(Find(*entry, "Icon")), "icon_material");
        ExpectColour(WidgetColour(Find(*entry, "Icon"), zentu::gen::kType_Game_AtlasSprite), c.colour);
        ExpectColour(WidgetColour(Find(*entry, "Frame"), zentu::gen::kType_Game_AtlasSprite), c.colour);
        EXPECT_TRUE(Find(*entry, "Glow").IsSelfActive());
        ExpectStartColour(Find(*entry, "Glow"), c.colour);
        EXPECT_FALSE(Find(*entry, "EquippedMarker").IsSelfActive());
        EXPECT_FALSE(Find(*entry, "LockMarker").IsSelfActive());
    }
    std::vector<std::string> stacks;
    for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(hub->itemListBufferB); ++i)
        for (const std::string& text : Texts(reinterpret_cast<System_Collections_ArrayList_t*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(hub->itemListBufferB, i))))
            stacks.push_back(text);
    std::sort(stacks.begin(), stacks.end());
    EXPECT_EQ(stacks, (std::vector<std::string>{"1", "12", "2", "5"}));

    // Every stack at the default count: no entry, the empty marker, and still the row count.
    Call_Game_MenuScreenControllerB_ClearItemList(hub);
    Store(StackRow(1, 101, "0"), 9);
    Call_Game_MenuScreenControllerB_RefreshItemList_Boolean(hub, false);
    EXPECT_EQ(GridChildren(), 0);
    EXPECT_EQ(hub->itemListEntryCount, 1);
    EXPECT_TRUE(Find(*m_Inventory, "EmptyMarker").IsSelfActive());
}

// A stone's name stands in white on a dark frame (fire's red, dark's magenta) and in dark ink on a light one
// (light's white, ice's cyan), where a white name could not be read.
TEST_F(MenuItemsTest, AStonesNameIsDarkOnALightFrame)
{
    Game_MenuScreenControllerB_t* hub = MakeHub();
    Store(StackRow(1, 101, "1") + StackRow(2, 102, "2") + StackRow(3, 107, "3") + StackRow(4, 106, "4"), 9);
    hub->selectedTab = 3;
    Call_Game_MenuScreenControllerB_RefreshItemList_Boolean(hub, true);
    const Colour white{1.0f, 1.0f, 1.0f, 1.0f};
    const Colour dark{0.10f, 0.10f, 0.16f, 1.0f};
    struct Expected
    {
        int key;
        const char* name;
        Colour ink;
    };
    for (const Expected& c : {Expected{1, "Light Stone", dark}, Expected{2, "Fire Stone", white}, Expected{3, "Dark Stone", white},
                              Expected{4, "Ice Stone", dark}})
    {
        SCOPED_TRACE(c.name);
        GameObject* entry = EntryOfRow(c.key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(LabelTextOn(Find(*entry, "NameLabel")), c.name);
        ExpectColour(WidgetColour(Find(*entry, "NameLabel"), zentu::gen::kType_Game_UILabel), c.ink);
    }
}

// An empty table shows the empty marker and a count of 0 on every tab and keeps the earlier build's
// entries and count; clearing destroys those entries and empties the grid; the tab switch re-enables the
// scroll view; the gems label shows the saved gems.
TEST_F(MenuItemsTest, AnEmptyTabShowsTheMarkerAndKeepsTheEarlierBuild)
{
    Game_MenuScreenControllerB_t* hub = MakeHub();
    Store(OwnedRow(4, "Off", 2, 1, 0, "Off") + OwnedRow(6, "Off", 3, 2, 0, "Off"), 1);
    Store("", 2);
    Store("", 9);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(Component<VornaEngine_Behaviour_t>(*m_Scroll, zentu::gen::kType_Game_ScrollView), false);
    Call_Game_MenuScreenControllerB_RefreshItemList_Boolean(hub, true);
    ASSERT_EQ(GridChildren(), 2);
    EXPECT_TRUE(Call_VornaEngine_Behaviour_get_enabled(Component<VornaEngine_Behaviour_t>(*m_Scroll, zentu::gen::kType_Game_ScrollView)));
    zentu::vm::ManagedArray* entries = hub->itemListEntries;

    for (int tab : {1, 3})
    {
        SCOPED_TRACE(tab);
        hub->selectedTab = tab;
        Call_Game_MenuScreenControllerB_RefreshItemList_Boolean(hub, true);
        EXPECT_TRUE(Find(*m_Inventory, "EmptyMarker").IsSelfActive());
        EXPECT_EQ(LabelTextOn(*m_Capacity), "Items: 0 / 60");
        EXPECT_EQ(hub->itemListEntries, entries);
        EXPECT_EQ(hub->itemListEntryCount, 2);
        EXPECT_EQ(GridChildren(), 2);
    }

    // The inventory messages an item change sends: the first clears, the second builds the list once.
    hub->selectedTab = 0;
    Call_Game_MenuScreenControllerB_RefreshItems(hub);
    Call_Game_MenuScreenControllerB_RefreshItemList_Boolean(hub, true);
    EXPECT_EQ(GridChildren(), 2);
    EXPECT_EQ(hub->itemListEntryCount, 2);

    Call_Game_MenuScreenControllerB_ClearItemList(hub);
    EXPECT_EQ(GridChildren(), 0);
    Frame();
    Call_Game_MenuScreenControllerB_ClearItemList(hub);
    EXPECT_EQ(GridChildren(), 0);

    Call_Game_GameState_set_Gems_Int32(345);
    Call_Game_MenuScreenControllerB_RefreshGemsLabel(hub);
    EXPECT_EQ(LabelTextOn(Find(*m_Top, "Gems/Label")), "345");
}

} // namespace menu_items_tests

namespace menu_items_tests
{

// The Rune Blade (row 2, two upgrade steps: limit 3 x 20 + 2 x 5 = 70, skills 1, 3, 101 and none) not
// equipped, at levels 3 and 70: the name with "+<level>" in the grade-3 colour, the main stat 14 x (level
// + 1) in highlight B (or the maximum text at the limit, with the limit-reached text and the flag set), the
// value 45 + 3 x 500 + level x 14 - 500 in highlight A, the first stat 10 x level + its base attack 300,
// the attack caption with the attribute picture "attr_104" (the rune blade's thunder), skills 1 and 101 shown with their ids (3 has no
// icon, the last socket is empty), the required level 5 and the grade "Rare"; the body moves aside for the
// comparison panel.
TEST_F(MenuItemsTest, TheDetailShowsTheSelectedItemAtItsLevelAndLimit)
{
    Game_MenuScreenControllerB_t* hub = MakeHub();
    struct Case
    {
        int level;
        const char *name, *mainStat, *value, *stat, *limit;
        int number;
        bool atLimit;
    };
    const Case cases[] = {
        {3, "Rune Blade+3", "[80e0ff]56[-]", "[ffd040]1087[-]", "330", "Upgrade cost", 56, false},
        {70, "Rune Blade+70", "MAX", "[ffd040]2025[-]", "1000", "Limit reached", 994, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        Store(OwnedRow(1, "On", 1, 0, 0, "Off") + OwnedRow(2, "Off", 3, c.level, 2, "Off", {1, 3, 101, 0}), 1);
        hub->selectedItemRow = 2;
        hub->selectedItemId = 3;
        hub->selectedItemLevel = c.level;
        hub->selectedItemMark = S("Off");
        m_Detail->SetActive(false);

        Call_Game_MenuScreenControllerB_RefreshItemDetail(hub);

        EXPECT_TRUE(m_Detail->IsSelfActive());
        EXPECT_EQ(BodyText("Name"), c.name);
        ExpectColour(WidgetColour(Find(*m_Body, "Name"), zentu::gen::kType_Game_UILabel), kGrade3);
        EXPECT_EQ(BodyText("MainStat"), c.mainStat);
        EXPECT_EQ(BodyText("Value"), c.value);
        EXPECT_EQ(BodyText("StatValue"), c.stat);
        EXPECT_EQ(BodyText("Limit"), c.limit);
        EXPECT_EQ(hub->itemDetailNumber, c.number);
        EXPECT_EQ(hub->itemDetailFlag, c.atLimit);
        EXPECT_EQ(BodyText("StatCaption"), "Attack");
        EXPECT_TRUE(BodyShown("Icon/SubIcon"));
        EXPECT_EQ(SpriteName(Find(*m_Body, "Icon/SubIcon")), "attr_104");
        EXPECT_EQ(SpriteName(Find(*m_Body, "Icon")), "icon_sword_3");
        EXPECT_EQ(BodyText("RequiredLevel"), "Required level: 5");
        EXPECT_EQ(BodyText("Grade"), "Grade: Rare");
        EXPECT_TRUE(Call_VornaEngine_Collider_get_enabled(Component<VornaEngine_Collider_t>(Find(*m_Body, "UpgradeButton"), zentu::gen::kType_VornaEngine_Collider)));
        const bool shown[4] = {true, false, true, false};
        const int ids[4] = {1, 0, 101, 0};
        for (int i = 0; i < 4; ++i)
        {
            GameObject& slot = Find(*m_Body, "Skills/Skill" + std::to_string(i + 1));
            EXPECT_EQ(slot.IsSelfActive(), shown[i]) << i;
            if (shown[i])
            {
                EXPECT_EQ(Component<Game_SkillSlotData_t>(slot, zentu::gen::kType_Game_SkillSlotData)->skillId, ids[i]);
                EXPECT_EQ(SpriteName(Find(slot, "Icon")), "icon_slash");
            }
        }
        EXPECT_TRUE(BodyShown("Skills"));
        EXPECT_FALSE(BodyShown("EquippedMarker"));
        EXPECT_FALSE(BodyShown("HighGradeMarker"));
        EXPECT_TRUE(m_Extra->IsSelfActive());
        EXPECT_FLOAT_EQ(LocalPosition(*m_Body).x, 224.0f);
        EXPECT_FLOAT_EQ(LocalPosition(*m_Extra).x, -266.0f);
    }
}

// The lock, equipped and grade looks: a locked item that is not equipped shows the locked picture and the
// lock object; once equipped the lock object hides whatever the row holds and the body sits at the
// origin without the comparison panel; the high-grade marker shows only for an equipped item of grade 4
// or more (the Ruby Ring, grade 4, category 4: the bonus caption, no attribute picture); a category
// without a first skill the skill list hides.
TEST_F(MenuItemsTest, TheDetailShowsLockEquippedAndGradeLooks)
{
    Game_MenuScreenControllerB_t* hub = MakeHub();
    Store(OwnedRow(2, "Off", 3, 1, 0, "On"), 1);
    Store(OwnedRow(8, "On", 202, 0, 0, "Off"), 2);
    Store(OwnedRow(7, "On", 301, 2, 0, "On"), 3);
    auto show = [&](int row, int item, int level, const char* mark) {
        hub->selectedItemRow = row;
        hub->selectedItemId = item;
        hub->selectedItemLevel = level;
        hub->selectedItemMark = S(mark);
        LogCapture log;
        Call_VornaEngine_GameObject_SendMessage_String(Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(hub)),
                                                       S("RefreshItemDetail"));
        return log.Text();
    };

    EXPECT_EQ(show(2, 3, 1, "Off").find("Exception"), std::string::npos);
    EXPECT_EQ(SpriteName(Find(*m_Body, "LockButton/Icon")), "lock_on");
    EXPECT_TRUE(BodyShown("LockMarker"));
    EXPECT_FALSE(BodyShown("Skills"));

    EXPECT_EQ(show(2, 3, 1, "On").find("Exception"), std::string::npos);
    EXPECT_EQ(SpriteName(Find(*m_Body, "LockButton/Icon")), "lock_on");
    EXPECT_FALSE(BodyShown("LockMarker"));
    EXPECT_TRUE(BodyShown("EquippedMarker"));
    EXPECT_FALSE(BodyShown("HighGradeMarker"));
    EXPECT_FALSE(m_Extra->IsSelfActive());
    EXPECT_FLOAT_EQ(LocalPosition(*m_Body).x, 0.0f);

    EXPECT_EQ(show(7, 301, 2, "On").find("Exception"), std::string::npos);
    EXPECT_TRUE(BodyShown("HighGradeMarker"));
    EXPECT_EQ(BodyText("StatCaption"), "Bonus");
    EXPECT_FALSE(BodyShown("Icon/SubIcon"));
    EXPECT_FALSE(BodyShown("LockMarker"));

    // The Iron Helm has no stat list: the fill ends with the list's index error at its first stat and the
    // panel keeps what the Ruby Ring's fill wrote from there on.
    ExpectLoggedError("ArgumentOutOfRangeException");
    const std::string log = show(8, 202, 0, "Off");
    EXPECT_NE(log.find("ArgumentOutOfRangeException"), std::string::npos) << log;
    EXPECT_EQ(BodyText("Name"), "Ruby Ring+2");
    EXPECT_EQ(BodyText("StatCaption"), "Bonus");
}

// The side panel: every fill closes it at once (the closed caption, both parts at (242, 180)); each run
// of the toggle flips it, fading the panel to 1 or 0 and moving the two parts to 102 and -36 or back to
// 180 in 0.3 s; two runs leave it as it was.
TEST_F(MenuItemsTest, TheSidePanelTogglesAndEveryFillClosesIt)
{
    Game_MenuScreenControllerB_t* hub = MakeHub();
    Store(OwnedRow(2, "Off", 3, 1, 0, "Off"), 1);
    hub->selectedItemRow = 2;
    hub->selectedItemId = 3;
    hub->selectedItemMark = S("Off");
    hub->sidePanelOpen = true;
    Call_Game_MenuScreenControllerB_RefreshItemDetail(hub);
    EXPECT_FALSE(hub->sidePanelOpen);
    EXPECT_EQ(BodyText("Caption3"), "More +");
    EXPECT_FLOAT_EQ(LocalPosition(*m_SideA).x, 242.0f);
    EXPECT_FLOAT_EQ(LocalPosition(*m_SideA).y, 180.0f);
    EXPECT_FLOAT_EQ(LocalPosition(*m_SideB).y, 180.0f);

    LogCapture log;
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(hub, S("ToggleSidePanel"));
    EXPECT_TRUE(hub->sidePanelOpen);
    EXPECT_EQ(BodyText("Caption3"), "More -");
    EXPECT_FLOAT_EQ(FadeTargetOn(*m_Side), 1.0f);
    Seconds(0.5);
    // The slide's ease is one the tween engine knows: it takes it without a word.
    EXPECT_EQ(log.Count("ease type"), 0) << log.Text();
    EXPECT_NEAR(LocalPosition(*m_SideA).y, 102.0f, 1e-3);
    EXPECT_NEAR(LocalPosition(*m_SideB).y, -36.0f, 1e-3);

    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(hub, S("ToggleSidePanel"));
    EXPECT_FALSE(hub->sidePanelOpen);
    EXPECT_FLOAT_EQ(FadeTargetOn(*m_Side), 0.0f);
    Seconds(0.5);
    EXPECT_NEAR(LocalPosition(*m_SideA).y, 180.0f, 1e-3);
    EXPECT_NEAR(LocalPosition(*m_SideB).y, 180.0f, 1e-3);
}

} // namespace menu_items_tests

namespace menu_items_tests
{


// The stat points from the saved allocation (the first with its bonus "(5)", none for a bonus of 0 or
// less), their captions, and the derived stats worked out from the character values: attack 25 x 0.01 =
// 25 %, speed (20 x 0.0005 + 1) - 1 = 1 %, critical 0.05 + 5 x 0.002 = 6 %, critical damage 0.2 + 1.3 =
// 150 %, cool-down 12.5 % (single precision, unrounded), damage reduction 0 %, dodge (7 x 50 + 20 x 1.3) x
// 0.0001 = 0.0376 -> 0.038 = 3.8 %, armour 0, resistances (1 + 30 x 0.001) x 100 = 103 and x 50 = 51.5 ->
// 52, move 15 %; health 40 x 25 = 1000, power 0, toughness 1000 / (1 - 0.038) = 1039.5 -> 1040.
TEST_F(MenuStatPanelTest, ThePanelShowsStatPointsDerivedStatsAndSummaries)
{
    Game_MenuScreenControllerB_t* hub = MakeHub();
    AddStatLabels(hub);
    Store("", 4);
    StoreStatPoints({20, 20, 30, 40, 5, 6, 7, 8});
    SetCharacter();

    Call_Game_MenuScreenControllerB_RefreshStatPanel(hub);

    const char* points[8] = {"20(5)", "20", "30", "40", "5", "6", "7", "8"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(PanelText(i + 1), points[i]) << i;
    const char* pointCaptions[8] = {"Power:", "Vitality:", "Speed:", "Guard:", "Focus:", "Luck:", "Spirit:", "Fortune:"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(PanelText(9 + i), pointCaptions[i]) << i;
    const char* derived[16] = {"[ffd040]25%", "[ffd040]1%", "6%", "150%", "[80e0ff]12.5%", "0%", "3.8%", "0",
                               "103",         "52",         "0",  "0",    "0",              "0",  "0",    "[ffd040]15%"};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(PanelText(17 + i), derived[i]) << i;
    EXPECT_EQ(PanelText(33), "Attack bonus:");
    EXPECT_EQ(PanelText(48), "Move speed:");
    EXPECT_EQ(SummaryText(3), "1000");
    EXPECT_EQ(SummaryText(2), "0");
    EXPECT_EQ(SummaryText(1), "1040");
    EXPECT_EQ(SummaryText(4), "Health:");
    EXPECT_EQ(SummaryText(5), "Combat power:");
    EXPECT_EQ(SummaryText(6), "Toughness:");

    zentu::vm::ManagedString* first = nullptr;
    zentu::vm::ManagedString* second = nullptr;
    zentu::vm::ManagedString* third = nullptr;
    Call_Game_MenuScreenControllerB_BuildStatSummaryTexts_StringRef_StringRef_StringRef(&first, &second, &third);
    EXPECT_EQ(Utf8(first), "1000");
    EXPECT_EQ(Utf8(second), "0");
    EXPECT_EQ(Utf8(third), "1040");
}

// The after-column value labels by stat index 0-7; any other index gives none.
TEST_F(MenuStatPanelTest, TheValueLabelOfAStatIndex)
{
    Game_MenuScreenControllerB_t* hub = MakeHub();
    AddStatLabels(hub);
    Game_UILabel_t** after = &hub->statResetAfterStatValue0;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Call_Game_MenuScreenControllerB_GetStatValueLabel_Int32(hub, i), after[i]) << i;
    EXPECT_EQ(Call_Game_MenuScreenControllerB_GetStatValueLabel_Int32(hub, 8), nullptr);
    EXPECT_EQ(Call_Game_MenuScreenControllerB_GetStatValueLabel_Int32(hub, -1), nullptr);
}

} // namespace menu_items_tests

namespace menu_items_tests
{

// A tab button: a negative tab or the tab shown changes nothing; another tab dims the four tab sprites to
// 0.35, lights the chosen one and lists its table afresh.
TEST_F(MenuItemsTest, ATabButtonListsItsTabAndLightsItsSprite)
{
    Game_MenuScreenControllerB_t* hub = MakeHub();
    Store(OwnedRow(1, "Off", 1, 1, 0, "Off"), 1);
    Store(OwnedRow(3, "Off", 2, 2, 0, "Off") + OwnedRow(4, "Off", 2, 5, 0, "Off"), 2);
    Call_Game_MenuScreenControllerB_RefreshItemList_Boolean(hub, true);
    ASSERT_EQ(GridChildren(), 1);

    for (int tab : {-1, 0})
    {
        Call_Game_MenuScreenControllerB_SelectInventoryTab_System_Collections_ArrayList(hub, Payload({nullptr, Int(tab)}));
        EXPECT_EQ(hub->selectedTab, 0);
        EXPECT_EQ(GridChildren(), 1);
    }

    Call_Game_MenuScreenControllerB_SelectInventoryTab_System_Collections_ArrayList(hub, Payload({nullptr, Int(1)}));
    EXPECT_EQ(hub->selectedTab, 1);
    EXPECT_EQ(GridChildren(), 2);
    EXPECT_EQ(hub->itemListEntryCount, 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(CallVirtual_Game_RectBase_get_alpha(Component<Game_RectBase_t>(*m_Tabs[i], zentu::gen::kType_Game_AtlasSprite)), i == 1 ? 1.0f : 0.35f) << i;

    LogCapture log;
    Call_VornaEngine_GameObject_SendMessage_String_Object(Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(hub)),
                                                          S("SelectInventoryTab"), reinterpret_cast<zentu::vm::ManagedObject*>(Payload({nullptr, game::AsObject(S("2"))})));
    EXPECT_TRUE(log.Contains("InvalidCastException")) << log.Text();
    EXPECT_EQ(hub->selectedTab, 1);
}

// An entry's relay selects its item and opens the detail; a negative row changes nothing; while selling,
// a tap marks the entry (its row, item and level kept), a second tap unmarks it, an equipped entry cannot
// be marked; two marks of one row: the tap removes the first and skips the one that moved into its place.
TEST_F(MenuItemsTest, AnEntryTapSelectsItsItemOrMarksItForSale)
{
    Game_MenuScreenControllerB_t* hub = MakeHub();
    Store(OwnedRow(1, "On", 1, 0, 0, "Off") + OwnedRow(2, "Off", 3, 7, 2, "Off"), 1);
    Call_Game_MenuScreenControllerB_RefreshItemList_Boolean(hub, true);
    GameObject* blade = EntryOfRow(2);
    GameObject* sword = EntryOfRow(1);
    ASSERT_NE(blade, nullptr);
    ASSERT_NE(sword, nullptr);

    Call_Game_MenuScreenControllerB_OnItemEntryClicked_System_Collections_ArrayList(
        hub, Payload({nullptr, Int(-1), game::AsObject(S("Off")), Int(3), Int(7), Int(2)}));
    EXPECT_FALSE(m_Detail->IsSelfActive());

    Call_Game_MenuScreenControllerB_OnItemEntryClicked_System_Collections_ArrayList(
        hub, Payload({nullptr, Int(2), game::AsObject(S("Off")), Int(3), Int(7), Int(2)}));
    EXPECT_EQ(hub->selectedItemRow, 2);
    EXPECT_EQ(hub->selectedItemId, 3);
    EXPECT_EQ(hub->selectedItemLevel, 7);
    EXPECT_EQ(hub->selectedItemValue4, 2);
    EXPECT_EQ(Utf8(hub->selectedItemMark), "Off");
    EXPECT_TRUE(m_Detail->IsSelfActive());
    EXPECT_EQ(BodyText("Name"), "Rune Blade+7");

    hub->sellSelectionMode = true;
    auto tap = [&](GameObject* entry, int row, int item, int level) {
        Call_Game_MenuScreenControllerB_OnItemEntryClicked_System_Collections_ArrayList(
            hub, Payload({reinterpret_cast<zentu::vm::ManagedObject*>(Wrap<VornaEngine_GameObject_t>(entry)), Int(row), game::AsObject(S("Off")),
                          Int(item), Int(level), Int(0)}));
    };
    auto marks = [&] {
        std::vector<std::vector<int>> all;
        for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(hub->itemListColumns); ++i)
        {
            auto* values = reinterpret_cast<zentu::vm::ManagedArray*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(hub->itemListColumns, i));
            all.push_back({game::At<int32_t>(values, 0), game::At<int32_t>(values, 1), game::At<int32_t>(values, 2)});
        }
        return all;
    };
    tap(blade, 2, 3, 7);
    EXPECT_EQ(marks(), (std::vector<std::vector<int>>{{2, 3, 7}}));
    EXPECT_TRUE(Find(*blade, "CheckMark").IsSelfActive());
    tap(blade, 2, 3, 7);
    EXPECT_TRUE(marks().empty());
    EXPECT_FALSE(Find(*blade, "CheckMark").IsSelfActive());
    tap(sword, 1, 1, 0);
    EXPECT_TRUE(marks().empty());
    EXPECT_FALSE(Find(*sword, "CheckMark").IsSelfActive());

    tap(blade, 2, 3, 7);
    Find(*blade, "CheckMark").SetActive(false);
    tap(blade, 2, 3, 7);
    ASSERT_EQ(marks().size(), 2u);
    tap(blade, 2, 3, 7);
    EXPECT_EQ(marks(), (std::vector<std::vector<int>>{{2, 3, 7}}));
    EXPECT_FALSE(Find(*blade, "CheckMark").IsSelfActive());
}

// A material entry (the stack of serial 1, item 105) opens its popup for item 105: the material caption, the
// name and description of code 105 (wind) in its colour (0.5, 1, 0.3), the stone's icon tinted so, the effect's
// start colour, and the held count of item 105.
TEST_F(MenuItemsTest, AMaterialEntryOpensItsPopup)
{
    Game_MenuScreenControllerB_t* hub = MakeHub();
    hub->selectedTab = 3;
    Store(StackRow(1, 105, "4"), 9);
    hub->sellSelectionMode = true;

    Call_Game_MenuScreenControllerB_OnItemEntryClicked_System_Collections_ArrayList(hub, Payload({nullptr, Int(1), nullptr, Int(4), Int(0), Int(105)}));

    EXPECT_TRUE(m_PopupG->IsSelfActive());
    const Colour wind{0.5f, 1.0f, 0.3f, 1.0f};
    EXPECT_EQ(LabelTextOn(Find(*m_PopupG, "Caption")), "Material");
    EXPECT_EQ(LabelTextOn(Find(*m_PopupG, "Name")), "Wind Stone");
    ExpectColour(WidgetColour(Find(*m_PopupG, "Name"), zentu::gen::kType_Game_UILabel), wind);
    EXPECT_EQ(LabelTextOn(Find(*m_PopupG, "Description")), "A wind stone. Stones of an item's element raise its options.");
    EXPECT_EQ(LabelTextOn(Find(*m_PopupG, "Count")), "x4");
    EXPECT_EQ(SpriteName(Find(*m_PopupG, "Icon")), "icon_star");
    ExpectColour(WidgetColour(Find(*m_PopupG, "Icon"), zentu::gen::kType_Game_AtlasSprite), wind);
    ExpectStartColour(Find(*m_PopupG, "Effect"), wind);

    Call_Game_MenuScreenControllerB_ClosePopupG(hub);
    EXPECT_FALSE(m_PopupG->IsSelfActive());
}

// Stacks made out of code order (the thunder stone second, a potion third): each listed entry's own tap opens
// the popup of the item it names, not of stone 100 + its serial (the potion read "A light stone" once), and the
// potion's entry and name show in white.
TEST_F(MenuItemsTest, EachMaterialEntryOpensThePopupOfTheItemItNames)
{
    Game_MenuScreenControllerB_t* hub = MakeHub();
    Store(StackRow(1, 101, "5") + StackRow(2, 104, "12") + StackRow(3, 901, "3"), 9);
    hub->selectedTab = 3;
    Call_Game_MenuScreenControllerB_RefreshItemList_Boolean(hub, true);
    struct Expected
    {
        int key;
        const char *name, *description, *count;
        Colour colour;
    };
    // The potion has no element: its name shows in plain white, not in a transparent colour.
    for (const Expected& c : {Expected{1, "Light Stone", "A light stone. Stones of an item's element raise its options.", "x5", {1.0f, 1.0f, 1.0f, 1.0f}},
                              Expected{2, "Thunder Stone", "A thunder stone. Stones of an item's element raise its options.", "x12", {1.0f, 0.85f, 0.32f, 1.0f}},
                              Expected{3, "Potion", "A potion. It heals the hero in battle.", "x3", {1.0f, 1.0f, 1.0f, 1.0f}}})
    {
        SCOPED_TRACE(c.key);
        GameObject* entry = EntryOfRow(c.key);
        ASSERT_NE(entry, nullptr);
        Game_ListEntryData_t* data = Data(*entry);
        // The list an entry's tap sends: its object, row key, equipped text, value, level and extra value.
        Call_Game_MenuScreenControllerB_OnItemEntryClicked_System_Collections_ArrayList(
            hub, Payload({nullptr, Int(data->rowKey), nullptr, Int(data->itemValue), Int(data->level), Int(data->extraValue)}));
        EXPECT_TRUE(m_PopupG->IsSelfActive());
        EXPECT_EQ(LabelTextOn(Find(*m_PopupG, "Name")), c.name);
        EXPECT_EQ(LabelTextOn(Find(*m_PopupG, "Description")), c.description);
        EXPECT_EQ(LabelTextOn(Find(*m_PopupG, "Count")), c.count);
        ExpectColour(WidgetColour(Find(*m_PopupG, "Name"), zentu::gen::kType_Game_UILabel), c.colour);
        ExpectColour(WidgetColour(Find(*entry, "Icon"), zentu::gen::kType_Game_AtlasSprite), c.colour);
        Call_Game_MenuScreenControllerB_ClosePopupG(hub);
    }
}

// The detail's arrows over the list's rows in list order: forward and back to an unequipped neighbour;
// backward from the first or second row, forward from the last, or onto an equipped row does nothing.
TEST_F(MenuItemsTest, TheArrowsStepToTheNeighbouringUnequippedRow)
{
    Game_MenuScreenControllerB_t* hub = MakeHub();
    auto row = [](const char* key, const char* item, const char* level, const char* value4, const char* mark) {
        System_Collections_ArrayList_t* list = New_System_Collections_ArrayList();
        for (const char* text : {key, item, level, value4, mark})
            CallVirtual_System_Collections_ArrayList_Add_Object(list, game::AsObject(S(text)));
        return game::AsObject(list);
    };
    hub->itemListBufferA = Payload({row("1", "1", "0", "0", "On"), row("2", "3", "7", "2", "Off"), row("5", "2", "3", "1", "Off"),
                                    row("6", "1", "4", "0", "On")});
    Store(OwnedRow(1, "On", 1, 0, 0, "Off") + OwnedRow(2, "Off", 3, 7, 2, "Off") + OwnedRow(5, "Off", 2, 3, 1, "Off") +
              OwnedRow(6, "On", 1, 4, 0, "Off"),
          1);
    auto select = [&](int key, int item, int level, const char* mark) {
        hub->selectedItemRow = key;
        hub->selectedItemId = item;
        hub->selectedItemLevel = level;
        hub->selectedItemMark = S(mark);
    };
    auto step = [&](int by) { Call_Game_MenuScreenControllerB_StepSelectedItem_System_Collections_ArrayList(hub, Payload({nullptr, Int(by)})); };

    select(2, 3, 7, "Off");
    step(1);
    EXPECT_EQ(hub->selectedItemRow, 5);
    EXPECT_EQ(hub->selectedItemId, 2);
    EXPECT_EQ(hub->selectedItemLevel, 3);
    EXPECT_EQ(hub->selectedItemValue4, 1);
    EXPECT_EQ(BodyText("Name"), "Long Sword+3");
    step(1);
    EXPECT_EQ(hub->selectedItemRow, 5);
    step(-1);
    EXPECT_EQ(hub->selectedItemRow, 2);
    step(-1);
    EXPECT_EQ(hub->selectedItemRow, 2);
    select(6, 1, 4, "On");
    step(1);
    EXPECT_EQ(hub->selectedItemRow, 6);
    select(9, 1, 4, "Off");
    step(1);
    EXPECT_EQ(hub->selectedItemRow, 9);

    select(2, 3, 7, "Off");
    hub->selectedItemValue4 = 2;
    Call_Game_MenuScreenControllerB_IncrementSelectedItemValue4(hub);
    EXPECT_EQ(hub->selectedItemValue4, 3);
}

// An equipment slot selects the item equipped there (the slot row's item, level, row key and fourth
// value, marked equipped), logs it and opens the detail; slot 0 changes nothing; an empty slot ends with
// the list's index error.
TEST_F(MenuItemsTest, AnEquipmentSlotSelectsItsItem)
{
    Game_MenuScreenControllerB_t* hub = MakeHub();
    Store(OwnedRow(2, "On", 3, 7, 2, "Off"), 1);
    Store(SlotRow(1, "On", 3, 2, 7), 4);
    {
        LogCapture log;
        Call_Game_MenuScreenControllerB_OnEquipmentSlotClicked_System_Collections_ArrayList(hub, Payload({nullptr, Int(1)}));
        EXPECT_TRUE(log.Contains("Slot item: row 2, item 3, level 7, value 0")) << log.Text();
    }
    EXPECT_EQ(hub->selectedItemRow, 2);
    EXPECT_EQ(hub->selectedItemId, 3);
    EXPECT_EQ(hub->selectedItemLevel, 7);
    EXPECT_EQ(Utf8(hub->selectedItemMark), "On");
    EXPECT_TRUE(BodyShown("EquippedMarker"));

    hub->selectedItemRow = 0;
    Call_Game_MenuScreenControllerB_OnEquipmentSlotClicked_System_Collections_ArrayList(hub, Payload({nullptr, Int(0)}));
    EXPECT_EQ(hub->selectedItemRow, 0);
    LogCapture log;
    Call_VornaEngine_GameObject_SendMessage_String_Object(Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(hub)),
                                                          S("OnEquipmentSlotClicked"), reinterpret_cast<zentu::vm::ManagedObject*>(Payload({nullptr, Int(3)})));
    EXPECT_TRUE(log.Contains("ArgumentOutOfRangeException")) << log.Text();
    EXPECT_EQ(hub->selectedItemRow, 0);
}

// The page buttons: the menu popup gets its page (3 for the second button); a negative page sends
// nothing; once the second run has ended both refuse with the notice, and the locked notice shows the
// same refusal, else its own text.
TEST_F(MenuItemsTest, ThePageButtonsHandOverToTheMenuPopupOrRefuse)
{
    Game_MenuScreenControllerB_t* hub = MakeHub();
    GameObject& popup = NewGameObject();
    popup.SetName("MenuPopup");
    auto* log = reinterpret_cast<Game_MenuMessageLog_t*>(GetOrCreateManagedWrapper(AddScript(popup, "MenuMessageLog")));
    auto received = [&] { return Texts(log->received); };

    Call_Game_MenuScreenControllerB_OpenMenuPopupPage_System_Collections_ArrayList(hub, Payload({nullptr, Int(2)}));
    Call_Game_MenuScreenControllerB_OpenMenuPopupPage_System_Collections_ArrayList(hub, Payload({nullptr, Int(-1)}));
    Call_Game_MenuScreenControllerB_OpenMenuPopupPage3(hub);
    EXPECT_EQ(received(), (std::vector<std::string>{"OpenPanel 2", "OpenPanel 3"}));
    Call_Game_MenuScreenControllerB_ShowLockedNotice(hub);

    Call_Game_GameState_set_ModeSlot_Int32(1);
    Call_Game_GameState_set_IntC_Int32(1);
    Call_Game_MenuScreenControllerB_OpenMenuPopupPage_System_Collections_ArrayList(hub, Payload({nullptr, Int(2)}));
    Call_Game_MenuScreenControllerB_OpenMenuPopupPage3(hub);
    Call_Game_MenuScreenControllerB_ShowLockedNotice(hub);
    Call_Game_GameState_set_IntC_Int32(0);
    EXPECT_EQ(received(), (std::vector<std::string>{"OpenPanel 2", "OpenPanel 3"}));
    const std::string refusal = "ShowToast The second run has ended. Reset it to play on.";
    EXPECT_EQ(FlowMessages(), (std::vector<std::string>{"ShowToast This opens later in the game.", refusal, refusal, refusal}));
}

} // namespace menu_items_tests

namespace menu_items_tests
{


// Without a set (the slots hold the slot classes 1, 3, 6, 4 and 5 in that order): the equipped row's slot shows its icon and "+<level>" (the frame stays hidden) with the
// slot number as its row key; a row that is not equipped hides its slot's three children and leaves its
// data; slots no row names are not touched; every slot icon white; the tint renderers off, the set parts
// hidden; the badge yellow (kind 2); the stat panel written.
TEST_F(MenuEquippedSlotsTest, TheEquippedItemsFillTheirSlotsWithoutASet)
{
    Game_MenuScreenControllerB_t* hub = MakeSlotsHub();
    Store(OwnedRow(2, "On", 2, 7, 0, "Off"), 1);
    Store(SlotRow(1, "On", 2, 2, 7) + SlotRow(3, "Off", 201, 4, 2), 4);
    Data(*m_Slots[1])->rowKey = 77;
    Find(*m_Slots[2], "Icon").SetActive(true);

    Refresh(hub);

    EXPECT_TRUE(Find(*m_Slots[0], "Icon").IsSelfActive());
    EXPECT_TRUE(Find(*m_Slots[0], "Level").IsSelfActive());
    EXPECT_FALSE(Find(*m_Slots[0], "Frame").IsSelfActive());
    EXPECT_EQ(SpriteName(Find(*m_Slots[0], "Icon")), "icon_sword_2");
    EXPECT_EQ(LabelTextOn(Find(*m_Slots[0], "Level")), "+7");
    EXPECT_EQ(Data(*m_Slots[0])->rowKey, 1);
    for (const char* child : {"Icon", "Level", "Frame"})
        EXPECT_FALSE(Find(*m_Slots[1], child).IsSelfActive()) << child;
    EXPECT_EQ(Data(*m_Slots[1])->rowKey, 77);
    EXPECT_TRUE(Find(*m_Slots[2], "Icon").IsSelfActive());
    for (int i = 0; i < 5; ++i)
        ExpectColour(WidgetColour(Find(*m_Slots[i], "Icon"), zentu::gen::kType_Game_AtlasSprite), {1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_FALSE(m_Tints[0]->GetEnabled());
    EXPECT_FALSE(m_Tints[1]->GetEnabled());
    for (int n = 1; n <= 7; ++n)
        EXPECT_FALSE(m_Parts[n - 1]->IsSelfActive()) << n;
    ExpectColour(WidgetColour(*m_BadgeLabel, zentu::gen::kType_Game_UILabel), {1.0f, 0.92156863f, 0.015686275f, 1.0f});
    EXPECT_EQ(PanelText(2), "1");
}

// The first set (every equipped item of it, the weapon 501): slot icons red, the tint renderers on in
// (1, 0, 0, 0.5), parts 1 and 6 shown and 2 and 7 hidden, parts 3-5 shown in red; the badge yellow. In
// the ended second run the tint renderers keep their state.
TEST_F(MenuEquippedSlotsTest, TheFirstSetTintsSlotsAndPreview)
{
    Game_MenuScreenControllerB_t* hub = MakeSlotsHub();
    Store(OwnedRow(2, "On", 501, 1, 0, "Off"), 1);
    Store(SlotRow(1, "On", 501, 2, 1), 4);

    Refresh(hub);

    for (int i = 0; i < 5; ++i)
        ExpectColour(WidgetColour(Find(*m_Slots[i], "Icon"), zentu::gen::kType_Game_AtlasSprite), {1.0f, 0.0f, 0.0f, 1.0f});
    for (SpriteRenderer* tint : m_Tints)
    {
        EXPECT_TRUE(tint->GetEnabled());
        ExpectColour(RendererColour(tint), {1.0f, 0.0f, 0.0f, 0.5f});
    }
    const bool shown[7] = {true, false, true, true, true, true, false};
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(m_Parts[n - 1]->IsSelfActive(), shown[n - 1]) << n;
    for (int n = 3; n <= 5; ++n)
        ExpectColour(RendererColour(PartRenderer(n)), {1.0f, 0.0f, 0.0f, 1.0f});
    ExpectColour(WidgetColour(*m_BadgeLabel, zentu::gen::kType_Game_UILabel), {1.0f, 0.92156863f, 0.015686275f, 1.0f});

    m_Tints[0]->SetEnabled(false);
    Store(OwnedRow(2, "On", 501, 1, 0, "Off"), 11);
    Store(SlotRow(1, "On", 2, 2, 1), 14);
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Call_Game_GameState_set_IntC_Int32(1);
    Refresh(hub);
    Call_Game_GameState_set_IntC_Int32(0);
    EXPECT_FALSE(m_Tints[0]->GetEnabled());
    EXPECT_TRUE(m_Tints[1]->GetEnabled());
    EXPECT_FALSE(m_Parts[2]->IsSelfActive());
}

// Selling. Values by hand from the item table (value = tier x value per tier + grade x 500 + level x value
// per level - 500): Short Sword 1 at level 0: 40; Long Sword 2 at level 3: 110 + 1000 + 54 - 500 = 664;
// Rune Blade 3 at level 7: 45 + 1500 + 98 - 500 = 1143.
using MenuSellTest = MenuItemsTest;

// Only equipped and locked entries: the mode stays off, no frame shows, the groups keep their state.
TEST_F(MenuSellTest, SellSelectionNeedsASellableEntry)
{
    Game_MenuScreenControllerB_t* hub = MakeSellHub(OwnedRow(1, "On", 1, 0, 0, "Off") + OwnedRow(2, "Off", 3, 7, 2, "On"));
    for (auto* handler : {&Call_Game_MenuScreenControllerB_EnterSellSelection, &Call_Game_MenuScreenControllerB_SelectAllForSale})
    {
        handler(hub);
        EXPECT_FALSE(hub->sellSelectionMode);
        EXPECT_FALSE(Framed(1));
        EXPECT_FALSE(Framed(2));
        EXPECT_FALSE(m_GroupA->IsSelfActive());
        EXPECT_TRUE(m_GroupB->IsSelfActive());
        EXPECT_EQ(CallVirtual_System_Collections_ArrayList_get_Count(hub->itemListColumns), 0);
    }
}

// The mode on: frames on the sellable entries only, the selling caption, group A shown and B hidden; a
// second press leaves it (the caption the language pass writes, "Sell items", not a second one; group A hidden,
// the selection emptied, the list rebuilt).
TEST_F(MenuSellTest, TheSellButtonEntersAndLeavesTheMode)
{
    Game_MenuScreenControllerB_t* hub =
        MakeSellHub(OwnedRow(1, "On", 1, 0, 0, "Off") + OwnedRow(2, "Off", 3, 7, 2, "Off") + OwnedRow(3, "Off", 2, 3, 0, "Off"));
    Call_Game_MenuScreenControllerB_EnterSellSelection(hub);
    EXPECT_TRUE(hub->sellSelectionMode);
    EXPECT_FALSE(Framed(1));
    EXPECT_TRUE(Framed(2));
    EXPECT_TRUE(Framed(3));
    EXPECT_EQ(Caption(), "DONE");
    EXPECT_TRUE(m_GroupA->IsSelfActive());
    EXPECT_FALSE(m_GroupB->IsSelfActive());
    Tap(hub, 2, 3, 7);
    EXPECT_EQ(CallVirtual_System_Collections_ArrayList_get_Count(hub->itemListColumns), 1);

    Call_Game_MenuScreenControllerB_EnterSellSelection(hub);
    EXPECT_FALSE(hub->sellSelectionMode);
    EXPECT_EQ(Caption(), "Sell items");
    EXPECT_FALSE(m_GroupA->IsSelfActive());
    EXPECT_EQ(CallVirtual_System_Collections_ArrayList_get_Count(hub->itemListColumns), 0);
    EXPECT_FALSE(Framed(2));
    EXPECT_FALSE(Find(*EntryOfRow(2), "CheckMark").IsSelfActive());
    EXPECT_TRUE(Owned(2, 3));
}

// One entry marked by hand, then select-all marks the other sellable one once; the confirmation opens only
// with a selection; selling pays the two values in one gold update and one message, removes exactly those
// rows and leaves the mode; a second confirmation pays nothing more.
TEST_F(MenuSellTest, SelectAllThenSellPaysEachMarkedItemOnce)
{
    Game_MenuScreenControllerB_t* hub = MakeSellHub(OwnedRow(1, "On", 1, 0, 0, "Off") + OwnedRow(2, "Off", 3, 7, 2, "Off") +
                                                    OwnedRow(3, "Off", 2, 3, 0, "Off") + OwnedRow(4, "Off", 1, 0, 0, "On"));
    Call_Game_MenuScreenControllerB_OpenSellConfirmForSelection(hub);
    EXPECT_FALSE(m_SellPopup->IsSelfActive());
    Call_Game_MenuScreenControllerB_EnterSellSelection(hub);
    Tap(hub, 3, 2, 3);
    Call_Game_MenuScreenControllerB_SelectAllForSale(hub);
    EXPECT_EQ(CallVirtual_System_Collections_ArrayList_get_Count(hub->itemListColumns), 2);
    Call_Game_MenuScreenControllerB_OpenSellConfirmForSelection(hub);
    EXPECT_TRUE(m_SellPopup->IsSelfActive());
    EXPECT_EQ(LabelTextOn(*m_SellQuestion), "Sell the marked items?");

    LogCapture log;
    Call_Game_MenuScreenControllerB_SellSelectedItems(hub);
    EXPECT_TRUE(log.Contains("MenuScreen: selling 2")) << log.Text();
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 100 + 664 + 1143);
    EXPECT_EQ(LabelTextOn(Find(*m_Top, "GoldLabel")), "1907");
    EXPECT_FALSE(Owned(2, 3));
    EXPECT_FALSE(Owned(3, 2));
    EXPECT_TRUE(Owned(1, 1));
    EXPECT_TRUE(Owned(4, 1));
    EXPECT_EQ(GridChildren(), 2);
    EXPECT_FALSE(hub->sellSelectionMode);
    EXPECT_FALSE(m_SellPopup->IsSelfActive());
    EXPECT_EQ(FlowMessages(), (std::vector<std::string>{"ShowToast Sold for 1807 gold"}));

    Call_Game_MenuScreenControllerB_SellSelectedItems(hub);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 1907);
    EXPECT_TRUE(Owned(1, 1));
}

// Outside the mode the detail's item is sold and the detail closed; the same confirmation again finds no
// such row and pays nothing.
TEST_F(MenuSellTest, TheDetailItemSellsOnce)
{
    Game_MenuScreenControllerB_t* hub = MakeSellHub(OwnedRow(2, "Off", 3, 7, 2, "Off") + OwnedRow(3, "Off", 2, 3, 0, "Off"));
    Call_Game_MenuScreenControllerB_OnItemEntryClicked_System_Collections_ArrayList(
        hub, Payload({nullptr, Int(3), game::AsObject(S("Off")), Int(2), Int(3), Int(0)}));
    ASSERT_TRUE(m_Detail->IsSelfActive());
    Call_Game_MenuScreenControllerB_OpenSellConfirm(hub);
    EXPECT_TRUE(m_SellPopup->IsSelfActive());
    EXPECT_EQ(LabelTextOn(*m_SellQuestion), "Sell this item for 664 gold?");
    Call_Game_MenuScreenControllerB_SellSelectedItems(hub);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 764);
    EXPECT_FALSE(Owned(3, 2));
    EXPECT_TRUE(Owned(2, 3));
    EXPECT_FALSE(m_Detail->IsSelfActive());
    EXPECT_FALSE(m_SellPopup->IsSelfActive());
    Call_Game_MenuScreenControllerB_SellSelectedItems(hub);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 764);
    EXPECT_TRUE(Owned(2, 3));
    EXPECT_EQ(FlowMessages(), (std::vector<std::string>{"ShowToast Sold for 664 gold", "ShowToast Sold for 0 gold"}));
}

// The worn sword's detail opened from its entry, outside the mode.
TEST_F(MenuSellTest, TheWornItemsDetailFromItsEntryAsksNothing)
{
    Game_MenuScreenControllerB_t* hub = MakeSellHub(OwnedRow(1, "On", 1, 0, 0, "Off") + OwnedRow(3, "Off", 2, 3, 0, "Off"));
    Call_Game_MenuScreenControllerB_OnItemEntryClicked_System_Collections_ArrayList(
        hub, Payload({nullptr, Int(1), game::AsObject(S("On")), Int(1), Int(0), Int(0)}));
    ExpectTheWornSwordKept(hub);
}

// The same while selling with the Long Sword marked (the equipment slot opens the worn item's detail there):
// nothing is sold, the mark is kept.
TEST_F(MenuSellTest, TheWornItemsDetailWhileSellingAsksNothing)
{
    Game_MenuScreenControllerB_t* hub = MakeSellHub(OwnedRow(1, "On", 1, 0, 0, "Off") + OwnedRow(3, "Off", 2, 3, 0, "Off"));
    Call_Game_MenuScreenControllerB_EnterSellSelection(hub);
    Tap(hub, 3, 2, 3);
    ShowDetail(hub, 1, 1, 0, "On");
    ExpectTheWornSwordKept(hub);
    EXPECT_EQ(CallVirtual_System_Collections_ArrayList_get_Count(hub->itemListColumns), 1);
}

// While selling with the Long Sword marked, the detail stepped on to the Rune Blade: its SELL asks for that
// blade at its price, and the sale sells the blade alone, pays its value once and ends the mode with its mark;
// the marked sword stays owned.
TEST_F(MenuSellTest, TheDetailsSellSellsItsItemNotTheMarkedOnes)
{
    Game_MenuScreenControllerB_t* hub =
        MakeSellHub(OwnedRow(1, "On", 1, 0, 0, "Off") + OwnedRow(2, "Off", 3, 7, 2, "Off") + OwnedRow(3, "Off", 2, 3, 0, "Off"));
    Call_Game_MenuScreenControllerB_EnterSellSelection(hub);
    Tap(hub, 3, 2, 3);
    ShowDetail(hub, 2, 3, 7, "Off");

    Call_Game_MenuScreenControllerB_OpenSellConfirm(hub);
    ASSERT_TRUE(m_SellPopup->IsSelfActive());
    EXPECT_EQ(LabelTextOn(*m_SellQuestion), "Sell this item for 1143 gold?");
    Call_Game_MenuScreenControllerB_SellSelectedItems(hub);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 100 + 1143);
    EXPECT_FALSE(Owned(2, 3));
    EXPECT_TRUE(Owned(3, 2));
    EXPECT_TRUE(Owned(1, 1));
    EXPECT_FALSE(m_Detail->IsSelfActive());
    EXPECT_FALSE(hub->sellSelectionMode);
    EXPECT_EQ(CallVirtual_System_Collections_ArrayList_get_Count(hub->itemListColumns), 0);
    EXPECT_EQ(FlowMessages(), (std::vector<std::string>{"ShowToast Sold for 1143 gold"}));
}

// A marked item put on after it was marked (its saved row now worn) is left out of the marked items' sale: it
// stays owned and worn and is not paid; the other marked item is sold and paid.
TEST_F(MenuSellTest, AMarkedItemPutOnSinceIsNotSold)
{
    Game_MenuScreenControllerB_t* hub =
        MakeSellHub(OwnedRow(1, "On", 1, 0, 0, "Off") + OwnedRow(2, "Off", 3, 7, 2, "Off") + OwnedRow(3, "Off", 2, 3, 0, "Off"));
    Call_Game_MenuScreenControllerB_EnterSellSelection(hub);
    Tap(hub, 2, 3, 7);
    Tap(hub, 3, 2, 3);
    Store(OwnedRow(1, "Off", 1, 0, 0, "Off") + OwnedRow(2, "Off", 3, 7, 2, "Off") + OwnedRow(3, "On", 2, 3, 0, "Off"), 1);
    Call_Game_MenuScreenControllerB_OpenSellConfirmForSelection(hub);
    Call_Game_MenuScreenControllerB_SellSelectedItems(hub);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 100 + 1143);
    EXPECT_FALSE(Owned(2, 3));
    EXPECT_EQ(Utf8(Call_Game_TableQuery_GetOwnedItemText_Int32_Int32(3, 2)), "On");
    EXPECT_EQ(FlowMessages(), (std::vector<std::string>{"ShowToast Sold for 1143 gold"}));
}

// In German the detail's question, the worn item's refusal and the sale's notice are German, the gold's unit
// too (a fixed English " gold" once ended "Verkauft für 664").
TEST_F(MenuSellTest, TheSaleSpeaksThePlayersLanguage)
{
    Game_MenuScreenControllerB_t* hub = MakeSellHub(OwnedRow(1, "On", 1, 0, 0, "Off") + OwnedRow(3, "Off", 2, 3, 0, "Off"));
    Call_Game_GameState_set_Language_String(S("German"));
    Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
    ShowDetail(hub, 1, 1, 0, "On");
    Call_Game_MenuScreenControllerB_OpenSellConfirm(hub);
    ShowDetail(hub, 3, 2, 3, "Off");
    Call_Game_MenuScreenControllerB_OpenSellConfirm(hub);
    const std::string question = LabelTextOn(*m_SellQuestion);
    Call_Game_MenuScreenControllerB_SellSelectedItems(hub);
    Call_Game_GameState_set_Language_String(S("English"));
    Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
    EXPECT_EQ(question, "Diesen Gegenstand für 664 Gold verkaufen?");
    EXPECT_EQ(FlowMessages(), (std::vector<std::string>{"ShowToast Ein angelegter Gegenstand kann nicht verkauft werden.",
                                                        "ShowToast Verkauft für 664 Gold"}));
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 764);
}

} // namespace menu_items_tests
