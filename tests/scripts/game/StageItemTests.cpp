// The stage screen's item side on the started game's shipped tables: the owned-item list built from the
// saved weapons' table (stored and read back through the checked store), one entry per row with the row's
// values on its message button and its markers, cleared again; and the detail panel of a selected item,
// its texts worked out by hand from the item table's rows (3 "Rune Blade": tier 1, grade 3, attribute
// code 5, category 1, per-tier value 45, level-up base price 14, required level 5; 2 "Long Sword":
// category 2, base price 18) and the saved row's limit breaks.
#include "MenuScreensFixture.h"
#include "StageInfoParts.h"

namespace stage_item_tests
{

using game_test::S;
using game_test::Utf8;

class StageItemTest : public SceneFlowTest
{
protected:
    VORNA_MENU_SCREENS_HELPERS
    void SetUp() override
    {
        SetUpMenuScreens();
        Call_Game_GameState_set_ModeSlot_Int32(0);
    }
    void TearDown() override
    {
        Call_Game_GameState_set_ModeSlot_Int32(0);
        TearDownMenuScreens();
    }

    static std::string OwnedRow(int serial, const char* state, int item, int level, int raises, const char* mark,
                                const int (&sockets)[4] = {0, 0, 0, 0})
    {
        std::string row = "<Row Serial=\"" + std::to_string(serial) + "\" State=\"" + state + "\" Item=\"" + std::to_string(item) +
                          "\" Category=\"1\" CounterA=\"" + std::to_string(level) + "\" CounterB=\"" + std::to_string(raises) + "\"";
        for (int k = 1; k <= 23; ++k)
            row += " Opt" + std::to_string(k) + "=\"0\"";
        for (int k = 1; k <= 4; ++k)
            row += " Socket" + std::to_string(k) + "=\"" + std::to_string(sockets[k - 1]) + "\"";
        return row + " Mark=\"" + mark + "\" />";
    }
    static void Store(const std::string& rows, int kind)
    {
        Call_Game_GameState_StoreSavedTable_String_Int32(Call_Game_GameState_get_Instance(), S(("<Rows>" + rows + "</Rows>").c_str()), kind);
    }

    // The item list panel with its scroll view and grid, the entry template (inactive, its collider off),
    // the detail panel, and the controller on the stage screen's object.
    Game_MenuScreenControllerC_t* MakeScreen()
    {
        GameObject& list = NewGameObject();
        list.SetName("ItemList");
        AddScript(list, "Panel");
        m_Scroll = &Child(list, "ScrollView");
        AddScript(*m_Scroll, "Panel");
        AddScript(*m_Scroll, "ScrollView");
        m_Grid = &Child(*m_Scroll, "Grid");
        AddScript(*m_Grid, "Grid");

        m_Prefab = &NewGameObject(false);
        m_Prefab->SetName("Entry");
        AddScript(*m_Prefab, "ButtonMessage");
        std::string error;
        m_PrefabCollider = static_cast<Collider*>(CreateAndAttachComponent(*m_Prefab, BoxCollider::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(m_PrefabCollider, nullptr) << error;
        m_PrefabCollider->SetEnabled(false);
        Child(*m_Prefab, "NameLabel", true, true);
        Child(*m_Prefab, "LevelLabel", true, true);
        for (const char* name : {"Icon", "Tint", "MaterialIcon"})
            Sprite(*m_Prefab, name);
        Child(*m_Prefab, "FlagMarker");
        Child(*m_Prefab, "EquippedMarker");

        m_Detail = &NewGameObject(false);
        m_Detail->SetName("ItemDetailPanel");
        // The UI panel the detail's widgets sit under in the scene.
        AddScript(*m_Detail, "Panel");
        for (const char* name : {"Title", "Description", "Price", "SellValue", "RequiredLevel", "Stat", "StatCaption", "Grade"})
            Child(*m_Detail, name, true, true);
        GameObject& icon = Sprite(*m_Detail, "Icon");
        Sprite(icon, "Material", false);
        GameObject& levelUp = Child(*m_Detail, "LevelUp");
        m_LevelUpCollider = static_cast<Collider*>(CreateAndAttachComponent(levelUp, BoxCollider::kClassID, nullptr, nullptr, &error));
        m_LevelUpCollider->SetEnabled(false);
        Child(levelUp, "Label", true, true);
        Child(*m_Detail, "EquippedMarker");
        GameObject& skills = Child(*m_Detail, "Skills");
        for (int i = 1; i <= 4; ++i)
        {
            GameObject& slot = Child(skills, ("Skill" + std::to_string(i)).c_str());
            AddScript(slot, "ButtonMessageTooltip");
            Sprite(slot, "Icon");
        }
        GameObject& toggle = Child(*m_Detail, "FlagToggle");
        Sprite(toggle, "Sprite");
        Child(*m_Detail, "FlagMarker");

        GameObject& holder = NewGameObject();
        holder.SetName("StageScreen");
        auto* screen = reinterpret_cast<Game_MenuScreenControllerC_t*>(GetOrCreateManagedWrapper(AddScript(holder, "MenuScreenControllerC")));
        // The controller's own start and update read the whole stage screen (StageScreenFixture.h builds it);
        // here the item list's calls are the subject, and the controller stays off.
        Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(screen), false);
        // The ready panel with the stage information, which a chosen item's stage view fills.
        GameObject& ready = NewGameObject(false);
        ready.SetName("ReadyPanel");
        stage_info_parts::Add(
            ready, [this](GameObject& parent, const char* name) -> GameObject& { return Child(parent, name, true, true); },
            [this](GameObject& parent, const char* name) -> GameObject& { return Child(parent, name); },
            [this](GameObject& holder, const char* className) { AddScript(holder, className); });
        screen->readyPanel = Wrap<VornaEngine_GameObject_t>(&ready);
        // Its reward count label, as the controller's start (not run here) finds it.
        screen->rewardCountLabel = MenuScreenTestComponent<Game_UILabel_t>(Child(ready, "RewardCount", true, true), zentu::gen::kType_Game_UILabel);
        screen->listEntryPrefab = Wrap<VornaEngine_GameObject_t>(m_Prefab);
        screen->itemDetailPanel = Wrap<VornaEngine_GameObject_t>(m_Detail);
        return screen;
    }

    int GridChildren() const { return m_Grid->GetTransformPtr()->GetChildrenCount(); }
    // The entry of the grid whose button carries that serial.
    GameObject* EntryOfSerial(int serial)
    {
        GameObject* found = nullptr;
        for (int i = 0; i < GridChildren(); ++i)
        {
            GameObject* entry = m_Grid->GetTransformPtr()->GetChild(i)->GetGameObjectPtr();
            if (Button(*entry)->intArg1 == serial)
                found = entry;
        }
        EXPECT_NE(found, nullptr) << serial;
        return found;
    }
    static Game_ButtonMessage_t* Button(GameObject& entry)
    {
        return MenuScreenTestComponent<Game_ButtonMessage_t>(entry, zentu::gen::kType_Game_ButtonMessage);
    }
    template <typename T>
    static T* MenuScreenTestComponent(GameObject& holder, int32_t typeIndex)
    {
        return reinterpret_cast<T*>(Call_VornaEngine_GameObject_GetComponent_System_Type(Wrap<VornaEngine_GameObject_t>(&holder),
                                                                                          game::TypeObjectOf(typeIndex)));
    }
    std::string SpriteName(GameObject& holder)
    {
        return Utf8(Call_Game_AtlasSprite_get_spriteName(MenuScreenTestComponent<Game_AtlasSprite_t>(holder, zentu::gen::kType_Game_AtlasSprite)));
    }
    VornaEngine_Color_t ColourOf(GameObject& holder, int32_t typeIndex)
    {
        return Call_Game_Widget_get_color(MenuScreenTestComponent<Game_Widget_t>(holder, typeIndex));
    }
    static VornaEngine_Color_t GradeColour(int item)
    {
        return Call_Game_PlayerStats_GetItemGradeColor_Int32(Call_Game_PlayerStats_get_Instance(), item);
    }
    std::string DetailText(const std::string& path) { return LabelTextOn(Find(*m_Detail, path)); }
    bool DetailShown(const std::string& path) { return Find(*m_Detail, path).IsSelfActive(); }

    void Select(Game_MenuScreenControllerC_t* screen, int serial, int item, int level, const char* equipped)
    {
        screen->selectedRowId = serial;
        screen->selectedItemId = item;
        screen->selectedLevel = level;
        screen->selectedEquippedText = S(equipped);
    }

    GameObject* m_Scroll = nullptr;
    GameObject* m_Grid = nullptr;
    GameObject* m_Prefab = nullptr;
    Collider* m_PrefabCollider = nullptr;
    GameObject* m_Detail = nullptr;
    Collider* m_LevelUpCollider = nullptr;
};

// Three weapons: the starting sword equipped and flagged at level 0, a flagged Rune Blade at level 7 with
// two limit breaks, a Long Sword at level 3. Each row gets one active entry under the grid with its name in
// the grade colour, "+<level>" (nothing at 0), its icon, the attribute picture "attr_<code>", the grey tint,
// its five values on the button, and the equipped marker winning over the flag marker.
TEST_F(StageItemTest, TheListShowsEveryOwnedRowWithItsValuesAndMarkers)
{
    Game_MenuScreenControllerC_t* screen = MakeScreen();
    Store(OwnedRow(1, "On", 1, 0, 0, "On") + OwnedRow(2, "Off", 3, 7, 2, "On") + OwnedRow(5, "Off", 2, 3, 0, "Off"), 1);

    Call_Game_MenuScreenControllerC_BuildItemList(screen);

    EXPECT_EQ(screen->listEntryCount, 3);
    ASSERT_EQ(GridChildren(), 3);
    EXPECT_TRUE(m_PrefabCollider->GetEnabled());
    // The entries' tint: the list's grey, opaque.
    constexpr float kEntryTintGrey = 0.65f;
    struct Expected
    {
        int serial, item, level, raises;
        const char *state, *name, *levelText, *icon, *material;
        bool flag, equipped;
    };
    const Expected cases[] = {
        {.serial = 1,
         .item = 1,
         .level = 0,
         .raises = 0,
         .state = "On",
         .name = "Short Sword",
         .levelText = "",
         .icon = "icon_sword_1",
         .material = "attr_101",
         .flag = false,
         .equipped = true},
        {.serial = 2,
         .item = 3,
         .level = 7,
         .raises = 2,
         .state = "Off",
         .name = "Rune Blade",
         .levelText = "+7",
         .icon = "icon_sword_3",
         .material = "attr_104",
         .flag = true,
         .equipped = false},
        {.serial = 5,
         .item = 2,
         .level = 3,
         .raises = 0,
         .state = "Off",
         .name = "Long Sword",
         .levelText = "+3",
         .icon = "icon_sword_2",
         .material = "attr_103",
         .flag = false,
         .equipped = false},
    };
    for (const Expected& c : cases)
    {
        SCOPED_TRACE(c.serial);
        GameObject* entry = EntryOfSerial(c.serial);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->IsActive());
        Game_ButtonMessage_t* button = Button(*entry);
        EXPECT_EQ(button->intArg2, c.item);
        EXPECT_EQ(button->intArg3, c.level);
        EXPECT_EQ(button->intArg4, c.raises);
        EXPECT_EQ(Utf8(button->textArg), c.state);
        EXPECT_EQ(LabelTextOn(Find(*entry, "NameLabel")), c.name);
        const VornaEngine_Color_t nameColour = ColourOf(Find(*entry, "NameLabel"), zentu::gen::kType_Game_UILabel);
        const VornaEngine_Color_t grade = GradeColour(c.item);
        EXPECT_EQ(nameColour.r, grade.r);
        EXPECT_EQ(nameColour.g, grade.g);
        EXPECT_EQ(nameColour.b, grade.b);
        EXPECT_EQ(LabelTextOn(Find(*entry, "LevelLabel")), c.levelText);
        EXPECT_EQ(SpriteName(Find(*entry, "Icon")), c.icon);
        EXPECT_EQ(SpriteName(Find(*entry, "MaterialIcon")), c.material);
        const VornaEngine_Color_t tint = ColourOf(Find(*entry, "Tint"), zentu::gen::kType_Game_AtlasSprite);
        EXPECT_FLOAT_EQ(tint.r, kEntryTintGrey);
        EXPECT_FLOAT_EQ(tint.g, kEntryTintGrey);
        EXPECT_FLOAT_EQ(tint.b, kEntryTintGrey);
        EXPECT_FLOAT_EQ(tint.a, 1.0f);
        EXPECT_EQ(Find(*entry, "FlagMarker").IsSelfActive(), c.flag);
        EXPECT_EQ(Find(*entry, "EquippedMarker").IsSelfActive(), c.equipped);
    }
}

// Clearing leaves the grid empty (twice in a row too) and the next build makes new entries; an empty
// table builds no entry; the second mode lists the rows of table 11, not those of table 1.
TEST_F(StageItemTest, ClearingEmptiesTheGridAndTheSecondModeListsItsOwnTable)
{
    Game_MenuScreenControllerC_t* screen = MakeScreen();
    Store(OwnedRow(1, "On", 1, 1, 0, "Off") + OwnedRow(2, "Off", 3, 2, 0, "Off"), 1);
    Call_Game_MenuScreenControllerC_BuildItemList(screen);
    ASSERT_EQ(GridChildren(), 2);

    Call_Game_MenuScreenControllerC_ClearItemList(screen);
    EXPECT_EQ(GridChildren(), 0);
    Frame();
    Call_Game_MenuScreenControllerC_ClearItemList(screen);
    EXPECT_EQ(GridChildren(), 0);

    Call_Game_MenuScreenControllerC_BuildItemList(screen);
    EXPECT_EQ(GridChildren(), 2);
    EXPECT_EQ(screen->listEntryCount, 2);
    Call_Game_MenuScreenControllerC_ClearItemList(screen);

    Store("", 1);
    Call_Game_MenuScreenControllerC_BuildItemList(screen);
    EXPECT_EQ(screen->listEntryCount, 0);
    EXPECT_EQ(zentu::gen::NotNull(screen->listEntries)->length, 0u);
    EXPECT_EQ(GridChildren(), 0);

    Store(OwnedRow(9, "Off", 2, 4, 1, "On"), 11);
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Call_Game_MenuScreenControllerC_BuildItemList(screen);
    ASSERT_EQ(GridChildren(), 1);
    GameObject* entry = EntryOfSerial(9);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(LabelTextOn(Find(*entry, "NameLabel")), "Long Sword");
    EXPECT_EQ(LabelTextOn(Find(*entry, "LevelLabel")), "+4");
}

// A level that is not a number ends the build with the format error, logged by the engine; the count keeps
// its earlier value.
TEST_F(StageItemTest, AnUnreadableLevelEndsTheBuildWithAnError)
{
    Game_MenuScreenControllerC_t* screen = MakeScreen();
    Store(OwnedRow(1, "Off", 1, 1, 0, "Off"), 1);
    Call_Game_MenuScreenControllerC_BuildItemList(screen);
    Call_Game_MenuScreenControllerC_ClearItemList(screen);
    std::string row = OwnedRow(3, "Off", 3, 0, 0, "Off");
    row.replace(row.find("CounterA=\"0\""), 12, "CounterA=\"x\"");
    Store(row, 1);
    {
        LogCapture log;
        Call_VornaEngine_GameObject_SendMessage_String(
            Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(screen)), S("BuildItemList"));
        EXPECT_TRUE(log.Contains("FormatException")) << log.Text();
    }
    EXPECT_EQ(screen->listEntryCount, 1);
}

// The Rune Blade (serial 2, two limit breaks: cap 3 x 20 + 2 x 5 = 70) at four levels: the title with
// "+<level>", the price 14 x (level + 1) or the cap texts from level 70 on, the sell value
// 1 x 45 + 3 x 500 + level x 14 - 500, the first stat 10 x level + its base attack 300 (no options rolled),
// and the fixed texts of a grade-3 weapon of category 1 with attribute code 5.
TEST_F(StageItemTest, TheDetailShowsTheLevelPriceAndCapOfTheSelectedItem)
{
    Game_MenuScreenControllerC_t* screen = MakeScreen();
    struct Case
    {
        int level;
        const char *title, *price, *button, *sell, *stat;
        int upgradePrice;
        bool atMax;
    };
    const Case cases[] = {
        {0, "Rune Blade", "14 G", "Level up", "1045 G", "300", 14, false},
        {3, "Rune Blade+3", "56 G", "Level up", "1087 G", "330", 56, false},
        {69, "Rune Blade+69", "980 G", "Level up", "2011 G", "990", 980, false},
        {70, "Rune Blade+70", "Level cap reached", "Raise cap", "2025 G", "1000", 994, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        Store(OwnedRow(1, "On", 1, 0, 0, "Off") + OwnedRow(2, "Off", 3, c.level, 2, "Off"), 1);
        Select(screen, 2, 3, c.level, "Off");
        m_Detail->SetActive(false);
        m_LevelUpCollider->SetEnabled(false);

        Call_Game_MenuScreenControllerC_ShowItemDetail(screen);

        EXPECT_TRUE(m_Detail->IsSelfActive());
        EXPECT_EQ(DetailText("Title"), c.title);
        EXPECT_EQ(DetailText("Price"), c.price);
        EXPECT_EQ(DetailText("LevelUp/Label"), c.button);
        EXPECT_EQ(DetailText("SellValue"), c.sell);
        EXPECT_EQ(DetailText("Stat"), c.stat);
        EXPECT_EQ(screen->upgradePrice, c.upgradePrice);
        EXPECT_EQ(screen->selectedAtMaxLevel, c.atMax);
        EXPECT_TRUE(m_LevelUpCollider->GetEnabled());
        EXPECT_EQ(DetailText("RequiredLevel"), "Required level: 5");
        EXPECT_EQ(DetailText("Grade"), "Grade: Rare");
        EXPECT_EQ(DetailText("StatCaption"), "Attack");
        EXPECT_TRUE(DetailShown("Icon/Material"));
        EXPECT_EQ(SpriteName(Find(*m_Detail, "Icon/Material")), "attr_104");
        EXPECT_EQ(SpriteName(Find(*m_Detail, "Icon")), "icon_sword_3");
        const VornaEngine_Color_t title = ColourOf(Find(*m_Detail, "Title"), zentu::gen::kType_Game_UILabel);
        EXPECT_EQ(title.r, GradeColour(3).r);
        EXPECT_EQ(title.g, GradeColour(3).g);
        EXPECT_EQ(title.b, GradeColour(3).b);
    }
}

// The skill sockets 1, 3, 101 and 0: skills 1 and 101 show their icons with their ids on the icon buttons,
// skill 3 (no icon in the skill table) and the empty socket hide their slots; with no first skill the whole
// skill area hides. A flagged item shows the flag-on picture and its marker; once equipped it shows the
// equipped marker and hides the flag switch and marker whatever the row holds. The Long Sword (category 2)
// takes the defence caption and hides the attribute picture.
TEST_F(StageItemTest, TheDetailShowsSkillsFlagAndEquippedStateAndTheCategoryCaption)
{
    Game_MenuScreenControllerC_t* screen = MakeScreen();
    Store(OwnedRow(2, "Off", 3, 4, 0, "On", {1, 3, 101, 0}) + OwnedRow(4, "Off", 3, 1, 0, "Off") +
              OwnedRow(5, "Off", 2, 2, 0, "Off"),
          1);

    Select(screen, 2, 3, 4, "Off");
    Call_Game_MenuScreenControllerC_ShowItemDetail(screen);
    EXPECT_TRUE(DetailShown("Skills"));
    EXPECT_TRUE(DetailShown("Skills/Skill1"));
    EXPECT_FALSE(DetailShown("Skills/Skill2"));
    EXPECT_TRUE(DetailShown("Skills/Skill3"));
    EXPECT_FALSE(DetailShown("Skills/Skill4"));
    EXPECT_EQ(MenuScreenTestComponent<Game_ButtonMessageTooltip_t>(Find(*m_Detail, "Skills/Skill1"), zentu::gen::kType_Game_ButtonMessageTooltip)->intArg1, 1);
    EXPECT_EQ(MenuScreenTestComponent<Game_ButtonMessageTooltip_t>(Find(*m_Detail, "Skills/Skill3"), zentu::gen::kType_Game_ButtonMessageTooltip)->intArg1, 101);
    EXPECT_EQ(SpriteName(Find(*m_Detail, "Skills/Skill1/Icon")), "icon_slash");
    EXPECT_EQ(SpriteName(Find(*m_Detail, "Skills/Skill3/Icon")), "icon_slash");
    EXPECT_TRUE(DetailShown("FlagToggle"));
    EXPECT_EQ(SpriteName(Find(*m_Detail, "FlagToggle/Sprite")), "flag_on");
    EXPECT_TRUE(DetailShown("FlagMarker"));
    EXPECT_FALSE(DetailShown("EquippedMarker"));

    Select(screen, 2, 3, 4, "On");
    Call_Game_MenuScreenControllerC_ShowItemDetail(screen);
    EXPECT_TRUE(DetailShown("EquippedMarker"));
    EXPECT_FALSE(DetailShown("FlagToggle"));
    EXPECT_FALSE(DetailShown("FlagMarker"));

    Select(screen, 4, 3, 1, "Off");
    Call_Game_MenuScreenControllerC_ShowItemDetail(screen);
    EXPECT_FALSE(DetailShown("Skills"));
    EXPECT_TRUE(DetailShown("FlagToggle"));
    EXPECT_EQ(SpriteName(Find(*m_Detail, "FlagToggle/Sprite")), "flag_off");
    EXPECT_FALSE(DetailShown("FlagMarker"));
    EXPECT_FALSE(DetailShown("EquippedMarker"));

    Select(screen, 5, 2, 2, "Off");
    Call_Game_MenuScreenControllerC_ShowItemDetail(screen);
    EXPECT_EQ(DetailText("StatCaption"), "Defence");
    EXPECT_FALSE(DetailShown("Icon/Material"));
    EXPECT_EQ(DetailText("Title"), "Long Sword+2");
    EXPECT_EQ(DetailText("Price"), "54 G");
    EXPECT_EQ(DetailText("Grade"), "Grade: Uncommon");
}

// The item sequences on the scene flow's object (its toast shows the notices, its overlay's second panel is
// the wait indicator) with the popup controller's object of the scene flow's fixture, whose message log keeps
// the requests the sequences send it and whose controller, started on the menu popup's UI root, acts on them.
class StageItemSequenceTest : public StageItemTest
{
protected:
    Game_MenuScreenControllerC_t* MakeSequenceScreen()
    {
        Game_MenuScreenControllerC_t* screen = MakeScreen();
        MakeController(true);
        // The menu popup the sequences send their requests to, as the menu scene has it: its UI root with
        // the notice dialog and the level-cap panel (both hidden, as the scene has them), its controller
        // started.
        MakePopupRoot();
        At("NoticePanel").SetActive(false);
        At("ItemActionPanel").SetActive(false);
        Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(m_MenuPopup), true);
        Frame();
        screen->sceneFlowObject = Call_VornaEngine_GameObject_Find_String(S("SceneFlow"));
        screen->itemListPanel = Call_VornaEngine_GameObject_Find_String(S("ItemList"));
        m_Extra = &NewGameObject(false);
        m_Extra->SetName("SellConfirm");
        screen->itemExtraPanel = Wrap<VornaEngine_GameObject_t>(m_Extra);
        GameObject& hint = Child(*m_Detail, "SkillHint", false);
        screen->skillHint = Wrap<VornaEngine_GameObject_t>(&hint);
        screen->hintLabel1 = LabelOf(Child(hint, "Line1", true, true));
        screen->hintLabel2 = LabelOf(Child(hint, "Line2", true, true));
        screen->hintLabel3 = LabelOf(Child(hint, "Line3", true, true));
        m_Screen = screen;
        return screen;
    }
    static Game_UILabel_t* LabelOf(GameObject& holder)
    {
        return MenuScreenTestComponent<Game_UILabel_t>(holder, zentu::gen::kType_Game_UILabel);
    }
    static bool WaitShown() { return NamedObject("ExtraPanelB")->IsSelfActive(); }
    std::string Toast()
    {
        return LabelTextOn(Find(*NamedObject("SceneFlow"), "OverlayRoot/Toast/Label"));
    }
    void Start(const char* sequence) { Call_VornaEngine_MonoBehaviour_StartCoroutine_String(m_Screen, S(sequence)); }
    // Frames until that much game time has passed (at most 1000 frames).
    void RunFor(double seconds)
    {
        const double start = Call_VornaEngine_Time_get_time();
        for (int n = 0; n < 1000 && Call_VornaEngine_Time_get_time() - start + 1e-6 < seconds; ++n)
            Frame();
    }
    void RunFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
            Frame();
    }
    std::vector<std::string> PopupRequests()
    {
        std::vector<std::string> requests;
        for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(m_MenuLog->received); ++i)
            requests.push_back(Utf8(reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(m_MenuLog->received, i))));
        return requests;
    }
    static std::string SavedItems() { return Utf8(Call_Game_CheckedPrefs_GetString_String_String(S("gs.Table1"), S("<none>"))); }
    void Message(const char* method, zentu::vm::ManagedObject* argument = nullptr)
    {
        VornaEngine_GameObject_t* holder = Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(m_Screen));
        if (argument == nullptr)
            Call_VornaEngine_GameObject_SendMessage_String(holder, S(method));
        else
            Call_VornaEngine_GameObject_SendMessage_String_Object(holder, S(method), argument);
    }
    // An entry's selection message: [entry, row, equipped text, item, level, fourth value].
    static zentu::vm::ManagedObject* Selection(zentu::vm::ManagedObject* row, const char* equipped, int item, int level, int valueD)
    {
        System_Collections_ArrayList_t* list = New_System_Collections_ArrayList();
        CallVirtual_System_Collections_ArrayList_Add_Object(list, nullptr);
        CallVirtual_System_Collections_ArrayList_Add_Object(list, row);
        CallVirtual_System_Collections_ArrayList_Add_Object(list, reinterpret_cast<zentu::vm::ManagedObject*>(S(equipped)));
        for (int v : {item, level, valueD})
            CallVirtual_System_Collections_ArrayList_Add_Object(list, game::BoxInt(v));
        return reinterpret_cast<zentu::vm::ManagedObject*>(list);
    }
    Game_MenuScreenControllerC_t* m_Screen = nullptr;
    GameObject* m_Extra = nullptr;
};

// Two flag switches on an unequipped Rune Blade: the first shows the flag-on picture and marker and stores
// the flag in the row at once (read back through the checked store), the wait indicator on; the notice "The item
// is locked" comes only after 0.3 s, right after the indicator off. The second returns all of it.
TEST_F(StageItemSequenceTest, TheFlagSwitchStoresTheFlagAndNoticesAfterTheWait)
{
    Game_MenuScreenControllerC_t* screen = MakeSequenceScreen();
    Store(OwnedRow(1, "On", 1, 0, 0, "Off") + OwnedRow(2, "Off", 3, 3, 0, "Off"), 1);
    Select(screen, 2, 3, 3, "Off");
    Call_Game_MenuScreenControllerC_ShowItemDetail(screen);
    ASSERT_EQ(SpriteName(Find(*m_Detail, "FlagToggle/Sprite")), "flag_off");
    const std::string toastBefore = Toast();

    Start("ToggleItemFlagSequence");
    EXPECT_EQ(SpriteName(Find(*m_Detail, "FlagToggle/Sprite")), "flag_on");
    EXPECT_TRUE(DetailShown("FlagMarker"));
    EXPECT_TRUE(Call_Game_TableQuery_GetOwnedItemFlag_Int32_Int32(2, 3));
    EXPECT_NE(SavedItems().find("Item=\"3\""), std::string::npos);
    EXPECT_TRUE(WaitShown());
    EXPECT_EQ(GridChildren(), 2);
    RunFor(0.2);
    EXPECT_TRUE(WaitShown());
    EXPECT_EQ(Toast(), toastBefore);
    RunFor(0.15);
    EXPECT_FALSE(WaitShown());
    EXPECT_EQ(Toast(), "The item is locked");

    Start("ToggleItemFlagSequence");
    EXPECT_EQ(SpriteName(Find(*m_Detail, "FlagToggle/Sprite")), "flag_off");
    EXPECT_FALSE(DetailShown("FlagMarker"));
    EXPECT_FALSE(Call_Game_TableQuery_GetOwnedItemFlag_Int32_Int32(2, 3));
    RunFor(0.35);
    EXPECT_EQ(Toast(), "The item is unlocked");
}

// The Rune Blade at level 3 costs 14 x 4 = 56 gold: with 55 nothing changes and the popup is asked for its
// gold shortage notice, whose dialog shows "Not enough gold."; with exactly 56 the gold goes to 0 once, the
// row's level to 4 (read back), the notice says so and the detail shows the next price 14 x 5 = 70. At its
// cap the item goes to the popup's cap raise and neither the gold nor the level moves.
TEST_F(StageItemSequenceTest, TheLevelUpPaysOnceAfterTheGoldCheckAndACappedItemGoesToTheCapRaise)
{
    Game_MenuScreenControllerC_t* screen = MakeSequenceScreen();
    Store(OwnedRow(2, "Off", 3, 3, 0, "Off"), 1);
    Select(screen, 2, 3, 3, "Off");
    Call_Game_MenuScreenControllerC_ShowItemDetail(screen);
    ASSERT_EQ(screen->upgradePrice, 56);

    Call_Game_GameState_set_Gold_Int32(55);
    Start("LevelUpItemSequence");
    EXPECT_EQ(PopupRequests(), (std::vector<std::string>{"ShowShortageNotice 0"}));
    EXPECT_TRUE(Active("NoticePanel"));
    EXPECT_EQ(PopupText("NoticePanel/Message"), "Not enough gold.");
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 55);
    EXPECT_EQ(Call_Game_TableQuery_GetOwnedItemInt_Int32_Int32_Int32(2, 3, 1), 3);
    EXPECT_FALSE(WaitShown());

    Call_Game_GameState_set_Gold_Int32(56);
    {
        LogCapture log;
        Start("LevelUpItemSequence");
        EXPECT_TRUE(WaitShown());
        RunFor(0.35);
    }
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 0);
    EXPECT_EQ(Call_Game_TableQuery_GetOwnedItemInt_Int32_Int32_Int32(2, 3, 1), 4);
    EXPECT_EQ(screen->selectedLevel, 4);
    EXPECT_EQ(Toast(), "Level raised to 4");
    EXPECT_EQ(DetailText("Title"), "Rune Blade+4");
    EXPECT_EQ(DetailText("Price"), "70 G");

    // With 70 gold but the cap reached, the cap raise is asked for and nothing is paid.
    Call_Game_GameState_set_Gold_Int32(70);
    screen->selectedAtMaxLevel = true;
    Start("LevelUpItemSequence");
    RunFrames(2);
    EXPECT_EQ(PopupRequests(), (std::vector<std::string>{"ShowShortageNotice 0", "PrepareItemCapRaise 2,3,4,0"}));
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 70);
    EXPECT_EQ(Call_Game_TableQuery_GetOwnedItemInt_Int32_Int32_Int32(2, 3, 1), 4);
}

// The Rune Blade asks for level 5: at 1599 experience (level 4) the notice "Requires level 5." and nothing
// saved; at 1600 the row is marked equipped (the starting sword of its category unmarked), the selection
// says so and both item panels close.
TEST_F(StageItemSequenceTest, TheEquipAsksForTheRequiredLevelFirst)
{
    Game_MenuScreenControllerC_t* screen = MakeSequenceScreen();
    Store(OwnedRow(1, "On", 1, 0, 0, "Off") + OwnedRow(2, "Off", 3, 3, 1, "Off"), 1);
    Select(screen, 2, 3, 3, "Off");
    screen->selectedValueD = 1;
    Call_Game_MenuScreenControllerC_BuildItemList(screen);
    Call_Game_MenuScreenControllerC_ShowItemDetail(screen);

    Call_Game_GameState_set_Experience_Int64(1599);
    const std::string before = SavedItems();
    Start("EquipItemSequence");
    EXPECT_EQ(Toast(), "Requires level 5.");
    EXPECT_EQ(SavedItems(), before);
    EXPECT_TRUE(m_Detail->IsSelfActive());

    Call_Game_GameState_set_Experience_Int64(1600);
    {
        LogCapture log;
        Start("EquipItemSequence");
        RunFrames(2);
    }
    EXPECT_EQ(Utf8(Call_Game_TableQuery_GetOwnedItemText_Int32_Int32(2, 3)), "On");
    EXPECT_EQ(Utf8(Call_Game_TableQuery_GetOwnedItemText_Int32_Int32(1, 1)), "Off");
    EXPECT_EQ(Utf8(screen->selectedEquippedText), "On");
    EXPECT_FALSE(m_Detail->IsSelfActive());
    EXPECT_FALSE(NamedObject("ItemList")->IsSelfActive());
}

// A skill code of 0 shows nothing; skill 1 shows the hint with its first line, the hint clock at 0.
TEST_F(StageItemSequenceTest, TheSkillHintShowsForASkillOnly)
{
    Game_MenuScreenControllerC_t* screen = MakeSequenceScreen();
    auto args = [](int32_t code) {
        System_Collections_ArrayList_t* list = New_System_Collections_ArrayList();
        CallVirtual_System_Collections_ArrayList_Add_Object(list, nullptr);
        CallVirtual_System_Collections_ArrayList_Add_Object(list, game::BoxInt(code));
        return list;
    };
    screen->hintTimer = 0.25f;
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(screen, S("ShowSkillHint"), reinterpret_cast<zentu::vm::ManagedObject*>(args(0)));
    EXPECT_FALSE(NamedObject("SkillHint")->IsSelfActive());
    EXPECT_FALSE(screen->hintVisible);

    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(screen, S("ShowSkillHint"), reinterpret_cast<zentu::vm::ManagedObject*>(args(1)));
    EXPECT_TRUE(NamedObject("SkillHint")->IsSelfActive());
    EXPECT_TRUE(screen->hintVisible);
    EXPECT_EQ(screen->hintTimer, 0.0f);
    EXPECT_FALSE(Utf8(Call_Game_UILabel_get_text(screen->hintLabel1)).empty());
}

// A selection message stores its row 2, item 3, level 3, fourth value 1 and text and shows that item; a
// row of -1 changes nothing; a row that is not an int is refused with the cast error before anything is
// stored.
TEST_F(StageItemSequenceTest, TheSelectionTakesTheEntrysValuesAndShowsItsDetail)
{
    Game_MenuScreenControllerC_t* screen = MakeSequenceScreen();
    Store(OwnedRow(2, "Off", 3, 3, 1, "Off"), 1);
    Message("SelectItem", Selection(game::BoxInt(2), "Off", 3, 3, 1));
    EXPECT_EQ(screen->selectedRowId, 2);
    EXPECT_EQ(screen->selectedItemId, 3);
    EXPECT_EQ(screen->selectedLevel, 3);
    EXPECT_EQ(screen->selectedValueD, 1);
    EXPECT_EQ(Utf8(screen->selectedEquippedText), "Off");
    EXPECT_TRUE(m_Detail->IsSelfActive());
    EXPECT_EQ(DetailText("Title"), "Rune Blade+3");

    Message("SelectItem", Selection(game::BoxInt(-1), "On", 1, 9, 9));
    EXPECT_EQ(screen->selectedRowId, 2);
    EXPECT_EQ(screen->selectedLevel, 3);
    EXPECT_EQ(Utf8(screen->selectedEquippedText), "Off");
    {
        LogCapture log;
        Message("SelectItem", Selection(reinterpret_cast<zentu::vm::ManagedObject*>(S("7")), "On", 1, 9, 9));
        EXPECT_TRUE(log.Contains("InvalidCastException")) << log.Text();
    }
    EXPECT_EQ(screen->selectedItemId, 3);

    Message("IncrementSelectedValueD");
    EXPECT_EQ(screen->selectedValueD, 2);
}

// Selling the Rune Blade at level 3 (worth 45 + 1500 + 42 - 500 = 1087) with 5000 gold: 6087 gold, the row
// gone from the saved table and from the rebuilt list, both panels closed, "Sold for 1087 G". A second
// confirmation sells nothing and pays nothing. The equipped sword is refused and stays.
TEST_F(StageItemSequenceTest, TheSalePaysOnceForARowThatIsThereAndRefusesAnEquippedItem)
{
    MakeSequenceScreen();
    Store(OwnedRow(1, "On", 1, 0, 0, "Off") + OwnedRow(2, "Off", 3, 3, 0, "Off"), 1);
    Message("OpenItemList");
    EXPECT_TRUE(NamedObject("ItemList")->IsSelfActive());
    EXPECT_EQ(GridChildren(), 2);
    Message("SelectItem", Selection(game::BoxInt(2), "Off", 3, 3, 0));
    Message("OpenSellConfirm");
    EXPECT_TRUE(m_Extra->IsSelfActive());
    Call_Game_GameState_set_Gold_Int32(5000);

    Message("ConfirmSell");
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 6087);
    EXPECT_EQ(SavedItems().find("Serial=\"2\""), std::string::npos) << SavedItems();
    EXPECT_NE(SavedItems().find("Serial=\"1\""), std::string::npos);
    EXPECT_EQ(GridChildren(), 1);
    EXPECT_FALSE(m_Detail->IsSelfActive());
    EXPECT_FALSE(m_Extra->IsSelfActive());
    EXPECT_EQ(Toast(), "Sold for 1087 G");

    Message("OpenSellConfirm");
    Message("ConfirmSell");
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 6087);
    EXPECT_FALSE(m_Extra->IsSelfActive());

    Message("SelectItem", Selection(game::BoxInt(1), "On", 1, 0, 0));
    Message("OpenSellConfirm");
    Message("ConfirmSell");
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 6087);
    EXPECT_NE(SavedItems().find("Serial=\"1\""), std::string::npos);
    EXPECT_EQ(Toast(), "An equipped item cannot be sold");

    Message("CloseItemDetail");
    EXPECT_FALSE(m_Detail->IsSelfActive());
    Message("CloseItemList");
    EXPECT_FALSE(NamedObject("ItemList")->IsSelfActive());
    EXPECT_EQ(GridChildren(), 0);
    Message("OpenSellConfirm");
    Message("CancelSell");
    EXPECT_FALSE(m_Extra->IsSelfActive());
}

} // namespace stage_item_tests
