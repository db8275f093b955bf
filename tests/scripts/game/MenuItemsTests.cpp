// The hub menu's owned items on the started game's shipped tables: the list of each tab built from the saved
// tables (stored and read back through the checked store), the gems label, the equipped slots, the item
// detail with its side panel, the stat panel's texts and the tab, entry, arrow and slot handlers. Expected
// texts are worked out by hand from the item table's rows (101 "Short Sword": grade 1, category 1, base 12,
// required level 5; 102 "Long Sword": grade 2, category 2, base 18, required level 6; 103 "Rune Blade":
// grade 3, attribute 5, category 1, base 14, required level 5) and the colour tables of the item grades and
// the attribute codes.
#include "MenuScreensFixture.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "tests/support/LogCapture.h"

namespace menu_items_tests
{

using game_test::S;
using game_test::Utf8;

struct Colour
{
    float r, g, b, a;
};

class MenuItemsTest : public MenuScreensTest
{
protected:
    void RegisterExtraClasses() override
    {
        MenuScreensTest::RegisterExtraClasses();
        RegisterClass_ParticleSystem();
        RegisterClass_SpriteRenderer();
    }
    void SetUp() override
    {
        MenuScreensTest::SetUp();
        Call_Game_GameState_set_ModeSlot_Int32(0);
        InScene("Hub");
    }
    void TearDown() override
    {
        Call_Game_GameState_set_ModeSlot_Int32(0);
        MenuScreensTest::TearDown();
    }

    static std::string OwnedRow(int key, const char* equipped, int item, int level, int steps, const char* lock,
                                const int (&sockets)[4] = {0, 0, 0, 0})
    {
        std::string row = "<Row Serial=\"" + std::to_string(key) + "\" State=\"" + equipped + "\" Item=\"" + std::to_string(item) +
                          "\" Category=\"1\" CounterA=\"" + std::to_string(level) + "\" CounterB=\"" + std::to_string(steps) + "\"";
        for (int k = 1; k <= 23; ++k)
            row += " Opt" + std::to_string(k) + "=\"0\"";
        for (int k = 1; k <= 4; ++k)
            row += " Socket" + std::to_string(k) + "=\"" + std::to_string(sockets[k - 1]) + "\"";
        return row + " Mark=\"" + lock + "\" />";
    }
    static std::string StackRow(int key, int code, const char* count)
    {
        return "<Row Serial=\"" + std::to_string(key) + "\" Item=\"" + std::to_string(code) + "\" Count=\"" + count + "\" />";
    }
    static std::string SlotRow(int slot, const char* state, int item, int key, int level)
    {
        return Utf8(Call_Game_GameState_SlotRowText_String_String_String_String_String_String(
            S(std::to_string(slot).c_str()), S(state), S(std::to_string(item).c_str()), S(std::to_string(key).c_str()),
            S(std::to_string(level).c_str()), S("0")));
    }
    static void Store(const std::string& rows, int kind)
    {
        Call_Game_GameState_StoreSavedTable_String_Int32(Call_Game_GameState_get_Instance(), S(("<Rows>" + rows + "</Rows>").c_str()), kind);
    }

    template <typename T>
    static T* Component(GameObject& holder, int32_t typeIndex)
    {
        return reinterpret_cast<T*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
            Wrap<VornaEngine_GameObject_t>(&holder), game::TypeObjectOf(typeIndex)));
    }
    static Vector3f LocalPosition(GameObject& holder) { return holder.GetTransformPtr()->GetLocalPosition(); }
    static Game_UILabel_t* LabelOf(GameObject& holder) { return Component<Game_UILabel_t>(holder, zentu::gen::kType_Game_UILabel); }

    Collider* AddCollider(GameObject& holder)
    {
        std::string error;
        auto* collider = static_cast<Collider*>(CreateAndAttachComponent(holder, BoxCollider::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(collider, nullptr) << error;
        return collider;
    }
    SpriteRenderer* AddRenderer(GameObject& holder)
    {
        std::string error;
        auto* renderer = static_cast<SpriteRenderer*>(AddComponentUnchecked(holder, SpriteRenderer::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(renderer, nullptr) << error;
        return renderer;
    }
    ParticleSystem* AddParticles(GameObject& holder)
    {
        std::string error;
        auto* system = static_cast<ParticleSystem*>(CreateAndAttachComponent(holder, ParticleSystem::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(system, nullptr) << error;
        return system;
    }

    // The hub's inventory panel (empty marker, scroll view with its grid, the capacity label and the count
    // label under its group), the entry template (inactive, its collider off), the top bar's gems label,
    // the five equipment slots, the item detail (body, comparison panel, side panel) and the stackable
    // item's popup; the controller on "HubMenu" with its fields set as the set-up sets them.
    Game_MenuScreenControllerB_t* MakeHub()
    {
        GameObject& inventory = NewGameObject();
        inventory.SetName("InventoryPanel");
        m_Inventory = &inventory;
        Child(inventory, "EmptyMarker", false);
        m_Scroll = &Child(inventory, "ScrollView");
        AddScript(*m_Scroll, "Panel");
        AddScript(*m_Scroll, "ScrollView");
        m_Grid = &Child(*m_Scroll, "Grid");
        AddScript(*m_Grid, "Grid");
        m_Capacity = &Child(inventory, "Capacity", true, true);
        m_CountGroup = &Child(inventory, "CountGroup");
        GameObject& countLabel = Child(*m_CountGroup, "Label", true, true);
        m_GroupB = &Child(inventory, "GroupB");
        m_GroupC = &Child(inventory, "GroupC");

        m_Template = &NewGameObject(false);
        m_Template->SetName("Entry");
        AddScript(*m_Template, "ListEntryData");
        m_TemplateCollider = AddCollider(*m_Template);
        m_TemplateCollider->SetEnabled(false);
        Child(*m_Template, "NameLabel", true, true);
        Child(*m_Template, "LevelLabel", true, true);
        Sprite(*m_Template, "Icon");
        Sprite(*m_Template, "Frame");
        AddParticles(Child(*m_Template, "Glow"));
        Child(*m_Template, "EquippedMarker");
        Child(*m_Template, "LockMarker");
        Child(*m_Template, "CheckMark", false);

        GameObject& top = NewGameObject();
        top.SetName("TopBar");
        m_Top = &top;
        Child(Child(top, "Gems"), "Label", true, true);

        GameObject& equipment = NewGameObject();
        equipment.SetName("EquipmentPanel");
        for (int i = 1; i <= 5; ++i)
        {
            GameObject& slot = Child(equipment, ("Slot" + std::to_string(i)).c_str());
            AddScript(slot, "ListEntryData");
            Sprite(slot, "Icon");
            Child(slot, "Level", true, true);
            Child(slot, "Frame");
            m_Slots[i - 1] = &slot;
        }
        m_Preview = &NewGameObject();
        m_Preview->SetName("Preview");
        AddRenderer(Child(*m_Preview, "Icon"));

        m_Detail = &NewGameObject(false);
        m_Detail->SetName("ItemDetail");
        m_Body = &Child(*m_Detail, "Body");
        for (const char* name : {"Name", "Options", "StatValue", "StatCaption", "Value", "MainStat", "Limit", "RequiredLevel", "Grade", "Caption3"})
            Child(*m_Body, name, true, true);
        GameObject& icon = Sprite(*m_Body, "Icon");
        Sprite(icon, "SubIcon");
        AddCollider(Child(*m_Body, "UpgradeButton"))->SetEnabled(false);
        Child(*m_Body, "EquippedMarker");
        Child(*m_Body, "HighGradeMarker");
        Sprite(Child(*m_Body, "LockButton"), "Icon");
        Child(*m_Body, "LockMarker");
        GameObject& skills = Child(*m_Body, "Skills");
        for (int i = 1; i <= 4; ++i)
        {
            GameObject& slot = Child(skills, ("Skill" + std::to_string(i)).c_str());
            AddScript(slot, "SkillSlotData");
            Sprite(slot, "Icon");
        }
        m_Extra = &Child(*m_Detail, "Extra", false);
        m_Side = &Child(*m_Body, "Side");
        AddScript(*m_Side, "Panel");
        m_SideA = &Child(*m_Body, "SideA");
        m_SideB = &Child(*m_Body, "SideB");

        m_PopupG = &NewGameObject(false);
        m_PopupG->SetName("MaterialPopup");
        for (const char* name : {"Name", "Count", "Caption", "Description"})
            Child(*m_PopupG, name, true, true);
        Sprite(*m_PopupG, "Icon");
        AddParticles(Child(*m_PopupG, "Effect"));

        GameObject& tabs = NewGameObject();
        tabs.SetName("Tabs");

        GameObject& owner = NewGameObject();
        owner.SetName("HubMenu");
        auto* hub = reinterpret_cast<Game_MenuScreenControllerB_t*>(GetOrCreateManagedWrapper(AddScript(owner, "MenuScreenControllerB")));
        hub->inventoryPanel = Wrap<VornaEngine_GameObject_t>(m_Inventory);
        hub->inventoryLabelA = LabelOf(*m_Capacity);
        hub->inventoryLabelB = LabelOf(countLabel);
        hub->inventoryGroupB = Wrap<VornaEngine_GameObject_t>(m_GroupB);
        hub->inventoryGroupC = Wrap<VornaEngine_GameObject_t>(m_GroupC);
        hub->itemListEntryTemplate = Wrap<VornaEngine_GameObject_t>(m_Template);
        hub->itemListBufferA = New_System_Collections_ArrayList();
        hub->itemListBufferB = New_System_Collections_ArrayList();
        hub->itemListColumns = New_System_Collections_ArrayList();
        hub->itemListEntries = game::NewArray(zentu::gen::kType_VornaEngine_GameObject, 60);
        hub->topBar = Wrap<VornaEngine_GameObject_t>(&top);
        hub->equipmentSlots = game::NewArray(zentu::gen::kType_VornaEngine_GameObject, 5);
        for (int i = 0; i < 5; ++i)
            game::At<VornaEngine_GameObject_t*>(hub->equipmentSlots, i) = Wrap<VornaEngine_GameObject_t>(m_Slots[i]);
        hub->characterPreview = Wrap<VornaEngine_GameObject_t>(m_Preview);
        hub->itemDetailPanel = Wrap<VornaEngine_GameObject_t>(m_Detail);
        hub->itemDetailBody = Wrap<VornaEngine_GameObject_t>(m_Body);
        hub->itemDetailExtra = Wrap<VornaEngine_GameObject_t>(m_Extra);
        hub->sidePanelA = Wrap<VornaEngine_GameObject_t>(m_Side);
        hub->sidePanelAChildA = Wrap<VornaEngine_GameObject_t>(m_SideA);
        hub->sidePanelAChildB = Wrap<VornaEngine_GameObject_t>(m_SideB);
        hub->itemDetailBodyCaption3 = LabelOf(Find(*m_Body, "Caption3"));
        hub->popupG = Wrap<VornaEngine_GameObject_t>(m_PopupG);
        hub->inventoryTabCount = 4;
        hub->inventoryTabs = game::NewArray(zentu::gen::kType_VornaEngine_GameObject, 4);
        for (int i = 0; i < 4; ++i)
        {
            m_Tabs[i] = &Sprite(tabs, ("Tab" + std::to_string(i)).c_str());
            game::At<VornaEngine_GameObject_t*>(hub->inventoryTabs, i) = Wrap<VornaEngine_GameObject_t>(m_Tabs[i]);
        }
        hub->sceneFlowObject = Wrap<VornaEngine_GameObject_t>(&FlowReceiver());
        hub->selectedItemMark = S("");
        return hub;
    }
    // A receiver of the show-message message that keeps the texts it is sent.
    GameObject& FlowReceiver()
    {
        GameObject& flow = NewGameObject();
        flow.SetName("FlowReceiver");
        m_FlowLog = reinterpret_cast<Game_OnlineMessageLog_t*>(GetOrCreateManagedWrapper(AddScript(flow, "OnlineMessageLog")));
        return flow;
    }

    int GridChildren() const { return m_Grid->GetTransformPtr()->GetChildrenCount(); }
    GameObject& GridEntry(int i) { return *m_Grid->GetTransformPtr()->GetChild(i)->GetGameObjectPtr(); }
    static Game_ListEntryData_t* Data(GameObject& holder)
    {
        return Component<Game_ListEntryData_t>(holder, zentu::gen::kType_Game_ListEntryData);
    }
    // The grid's entry whose data carries that row key.
    GameObject* EntryOfRow(int key)
    {
        GameObject* found = nullptr;
        for (int i = 0; i < GridChildren(); ++i)
            if (Data(GridEntry(i))->rowKey == key)
                found = &GridEntry(i);
        EXPECT_NE(found, nullptr) << key;
        return found;
    }
    std::string SpriteName(GameObject& holder)
    {
        return Utf8(Call_Game_AtlasSprite_get_spriteName(Component<Game_AtlasSprite_t>(holder, zentu::gen::kType_Game_AtlasSprite)));
    }
    static Colour WidgetColour(GameObject& holder, int32_t typeIndex)
    {
        const VornaEngine_Color_t c = Call_Game_Widget_get_color(Component<Game_Widget_t>(holder, typeIndex));
        return {c.r, c.g, c.b, c.a};
    }
    static void ExpectColour(const Colour& actual, const Colour& expected)
    {
        EXPECT_FLOAT_EQ(actual.r, expected.r);
        EXPECT_FLOAT_EQ(actual.g, expected.g);
        EXPECT_FLOAT_EQ(actual.b, expected.b);
        EXPECT_FLOAT_EQ(actual.a, expected.a);
    }
    // The particle system's start colour, kept in bytes: each channel within one step of 255 x the colour.
    static void ExpectStartColour(GameObject& holder, const Colour& expected)
    {
        auto* system = static_cast<ParticleSystem*>(holder.QueryComponentExactClassID(ParticleSystem::kClassID));
        ASSERT_NE(system, nullptr);
        const ColorRGBA32 stored = system->initialModule.startColor.maxColor;
        EXPECT_NEAR(stored.r, expected.r * 255.0f, 1.0f);
        EXPECT_NEAR(stored.g, expected.g * 255.0f, 1.0f);
        EXPECT_NEAR(stored.b, expected.b * 255.0f, 1.0f);
        EXPECT_NEAR(stored.a, expected.a * 255.0f, 1.0f);
    }
    // A list element as text: a string, or a boxed int in decimal.
    static std::vector<std::string> Texts(System_Collections_ArrayList_t* list)
    {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(list); ++i)
            texts.push_back(Utf8(reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(list, i))));
        return texts;
    }
    static System_Collections_ArrayList_t* Payload(std::initializer_list<zentu::vm::ManagedObject*> values)
    {
        System_Collections_ArrayList_t* list = New_System_Collections_ArrayList();
        for (zentu::vm::ManagedObject* value : values)
            CallVirtual_System_Collections_ArrayList_Add_Object(list, value);
        return list;
    }
    static zentu::vm::ManagedObject* Int(int32_t v) { return game::BoxInt(v); }
    std::vector<std::string> FlowMessages()
    {
        std::vector<std::string> messages;
        auto* entries = Statics_Game_OnlineMessageLog()->entries;
        for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(entries); ++i)
            messages.push_back(Utf8(reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(entries, i))));
        return messages;
    }
    std::string BodyText(const std::string& path) { return LabelTextOn(Find(*m_Body, path)); }
    bool BodyShown(const std::string& path) { return Find(*m_Body, path).IsSelfActive(); }

    GameObject* m_Inventory = nullptr;
    GameObject* m_Top = nullptr;
    GameObject* m_Scroll = nullptr;
    GameObject* m_Grid = nullptr;
    GameObject* m_Capacity = nullptr;
    GameObject* m_CountGroup = nullptr;
    GameObject* m_GroupB = nullptr;
    GameObject* m_GroupC = nullptr;
    GameObject* m_Template = nullptr;
    Collider* m_TemplateCollider = nullptr;
    GameObject* m_Slots[5] = {};
    GameObject* m_Preview = nullptr;
    GameObject* m_Detail = nullptr;
    GameObject* m_Body = nullptr;
    GameObject* m_Extra = nullptr;
    GameObject* m_Side = nullptr;
    GameObject* m_SideA = nullptr;
    GameObject* m_SideB = nullptr;
    GameObject* m_PopupG = nullptr;
    GameObject* m_Tabs[4] = {};
    Game_OnlineMessageLog_t* m_FlowLog = nullptr;
};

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
    Store(OwnedRow(1, "On", 101, 0, 0, "On") + OwnedRow(2, "Off", 103, 7, 2, "On") + OwnedRow(5, "Off", 102, 3, 0, "Off"), 1);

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
        {1, 101, 0, 0, "On", "Short Sword", "", "icon_sword_1", kGrade1, false, true},
        {2, 103, 7, 2, "Off", "Rune Blade", "+7", "icon_sword_3", kGrade3, true, false},
        {5, 102, 3, 0, "Off", "Long Sword", "+3", "icon_sword_2", kGrade2, false, false},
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
// name, "<highlight>count", the one material sprite tinted in the code's colour (fire 101: (1, 1, 1); earth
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
    EXPECT_EQ(LabelTextOn(*m_Capacity), "Materials: tap one to see what it is for");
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
    for (const Expected& c : {Expected{1, "Fire stone", "5", {1.0f, 1.0f, 1.0f, 1.0f}}, Expected{2, "Earth stone", "12", {1.0f, 0.85f, 0.32f, 1.0f}}})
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

// An empty table shows the empty marker and a count of 0 on every tab and keeps the earlier build's
// entries and count; clearing destroys those entries and empties the grid; the tab switch re-enables the
// scroll view; the gems label shows the saved gems.
TEST_F(MenuItemsTest, AnEmptyTabShowsTheMarkerAndKeepsTheEarlierBuild)
{
    Game_MenuScreenControllerB_t* hub = MakeHub();
    Store(OwnedRow(4, "Off", 102, 1, 0, "Off") + OwnedRow(6, "Off", 103, 2, 0, "Off"), 1);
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
// value 45 + 3 x 500 + level x 14 - 500 in highlight A, the first stat 10 x level, the attack caption with
// the attribute picture "attr_5", skills 1 and 101 shown with their ids (3 has no icon, the last socket is
// empty), the required level 5 and the grade "Rare"; the body moves aside for the comparison panel.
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
        {3, "Rune Blade+3", "[80e0ff]56[-]", "[ffd040]1087[-]", "30", "Upgrade limit", 56, false},
        {70, "Rune Blade+70", "MAX", "[ffd040]2025[-]", "700", "Limit reached", 994, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        Store(OwnedRow(1, "On", 101, 0, 0, "Off") + OwnedRow(2, "Off", 103, c.level, 2, "Off", {1, 3, 101, 0}), 1);
        hub->selectedItemRow = 2;
        hub->selectedItemId = 103;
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
        EXPECT_EQ(SpriteName(Find(*m_Body, "Icon/SubIcon")), "attr_5");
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
    Store(OwnedRow(2, "Off", 103, 1, 0, "On"), 1);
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

    EXPECT_EQ(show(2, 103, 1, "Off").find("Exception"), std::string::npos);
    EXPECT_EQ(SpriteName(Find(*m_Body, "LockButton/Icon")), "lock_on");
    EXPECT_TRUE(BodyShown("LockMarker"));
    EXPECT_FALSE(BodyShown("Skills"));

    EXPECT_EQ(show(2, 103, 1, "On").find("Exception"), std::string::npos);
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
    Store(OwnedRow(2, "Off", 103, 1, 0, "Off"), 1);
    hub->selectedItemRow = 2;
    hub->selectedItemId = 103;
    hub->selectedItemMark = S("Off");
    hub->sidePanelOpen = true;
    Call_Game_MenuScreenControllerB_RefreshItemDetail(hub);
    EXPECT_FALSE(hub->sidePanelOpen);
    EXPECT_EQ(BodyText("Caption3"), "Details \xe2\x96\xbc");
    EXPECT_FLOAT_EQ(LocalPosition(*m_SideA).x, 242.0f);
    EXPECT_FLOAT_EQ(LocalPosition(*m_SideA).y, 180.0f);
    EXPECT_FLOAT_EQ(LocalPosition(*m_SideB).y, 180.0f);

    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(hub, S("ToggleSidePanel"));
    EXPECT_TRUE(hub->sidePanelOpen);
    EXPECT_EQ(BodyText("Caption3"), "Details \xe2\x96\xb2");
    EXPECT_FLOAT_EQ(FadeTargetOn(*m_Side), 1.0f);
    Seconds(0.5);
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
