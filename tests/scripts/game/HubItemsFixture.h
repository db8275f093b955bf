// The hub menu's owned-item fixture: the inventory panel, the entry template, the top bar, the equipment
// slots, the item detail with its comparison side and side panel, the stackable item's popup and the tabs,
// built by hand as the menu's set-up finds them, with the controller on "HubMenu"; the saved rows' texts.
#pragma once

#include "MenuScreensFixture.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "tests/support/LogCapture.h"

namespace menu_items_tests
{

using game_test::S;
using game_test::Utf8;

// Shared form for colours read from widgets and from sprite renderers, which the engine hands out
// as different types, so that ExpectColour can compare either with the same expected value.
struct Colour
{
    float r, g, b, a;
};

// A test stores its saved rows, builds the hub with MakeHub or one of the fuller builders that
// call it, drives the controller through its methods and reads the result back from the objects
// kept in the m_ fields. The suite names at the end of the header are aliases of this one class,
// so a change to a helper here reaches all of those suites.
class MenuItemsTest : public SceneFlowTest
{
protected:
    VORNA_MENU_SCREENS_HELPERS
    // A root of the hub's parts with the UI panel it sits under in the scene (its widgets find their panel
    // there; without one each widget asked for an interface root of its own every frame).
    GameObject& UiRoot(const char* name, bool active = true)
    {
        GameObject& root = NewGameObject(active);
        root.SetName(name);
        // The panel goes on before the root is returned, so it is already in place when the caller
        // adds the first widget below it.
        AddScript(root, "Panel");
        return root;
    }
    void RegisterExtraClasses() override
    {
        // The base class registers its own classes first; leaving this call out would lose
        // whatever the scene flow fixture needs.
        SceneFlowTest::RegisterExtraClasses();
        // AddParticles creates its component by this class's ID, so the class has to be known to
        // the engine before MakeHub runs.
        RegisterClass_ParticleSystem();
    }
    void SetUp() override
    {
        SetUpMenuScreens();
        // The mode slot is set through a static accessor and belongs to no object of the test, so
        // a value left there could reach the next test. It is put back to 0 here and again in
        // TearDown, whatever the test did in between.
        Call_Game_GameState_set_ModeSlot_Int32(0);
        InScene("Hub");
    }
    void TearDown() override
    {
        // Reset while the game is still up, before the menu screens are taken down.
        Call_Game_GameState_set_ModeSlot_Int32(0);
        TearDownMenuScreens();
    }

    // Builds one owned-item row as text. The strings go in as they are, without escaping, so they
    // must not hold quotes or angle brackets. With key 3, item 2 and level 10 the row gets Serial
    // 3, Item 2 and CounterA 10, while Category is fixed at 1. Leaving out the last argument gives
    // four zero sockets.
    static std::string OwnedRow(int key, const char* equipped, int item, int level, int steps, const char* lock,
                                const int (&sockets)[4] = {0, 0, 0, 0})
    {
        std::string row = "<Row Serial=\"" + std::to_string(key) + "\" State=\"" + equipped + "\" Item=\"" + std::to_string(item) +
                          "\" Category=\"1\" CounterA=\"" + std::to_string(level) + "\" CounterB=\"" + std::to_string(steps) + "\"";
        // The 23 option attributes are written out even though they are all zero, so a row made
        // here has no options but still carries every one of these attributes.
        for (int k = 1; k <= 23; ++k)
            row += " Opt" + std::to_string(k) + "=\"0\"";
        // Attribute names count from 1 and the array from 0: sockets {7, 0, 0, 0} gives Socket1
        // the value 7.
        for (int k = 1; k <= 4; ++k)
            row += " Socket" + std::to_string(k) + "=\"" + std::to_string(sockets[k - 1]) + "\"";
        return row + " Mark=\"" + lock + "\" />";
    }
    // The count is taken as text, unlike the key and the code, so a test decides exactly what is
    // written in the saved row.
    static std::string StackRow(int key, int code, const char* count)
    {
        return "<Row Serial=\"" + std::to_string(key) + "\" Item=\"" + std::to_string(code) + "\" Count=\"" + count + "\" />";
    }
    // The row text comes from the game's own builder instead of being put together here, so it
    // follows the game's format if that changes. The numbers are turned into strings first because
    // the builder takes six strings; the last one is fixed at "0".
    static std::string SlotRow(int slot, const char* state, int item, int key, int level)
    {
        return Utf8(Call_Game_GameState_SlotRowText_String_String_String_String_String_String(
            S(std::to_string(slot).c_str()), S(state), S(std::to_string(item).c_str()), S(std::to_string(key).c_str()),
            S(std::to_string(level).c_str()), S("0")));
    }
    // Wraps finished row elements in the Rows root and hands the table to the game state. The kind
    // selects the table: this fixture uses 1 for owned items and 100 for stat points. Rows can be
    // joined into one string before the call, and an empty string gives a table with no rows.
    static void Store(const std::string& rows, int kind)
    {
        Call_Game_GameState_StoreSavedTable_String_Int32(Call_Game_GameState_get_Instance(), S(("<Rows>" + rows + "</Rows>").c_str()), kind);
    }

    // Looks a managed component up by its type index. The cast is unchecked, so T and typeIndex
    // must name the same type; a mismatch compiles and reads the wrong fields.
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
        // EXPECT_NE records a failure together with the engine's error text but does not stop the
        // test, and the pointer is returned either way.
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
        GameObject& inventory = UiRoot("InventoryPanel");
        m_Inventory = &inventory;
        Child(inventory, "EmptyMarker", false);
        m_Scroll = &Child(inventory, "ScrollView");
        AddScript(*m_Scroll, "Panel");
        AddScript(*m_Scroll, "ScrollView");
        m_Grid = &Child(*m_Scroll, "Grid");
        AddScript(*m_Grid, "Grid");
        m_Capacity = &Child(inventory, "Capacity", true, true);
        // Caption reads the first child of this group by position, so the label below must stay
        // the first child added to it.
        m_CountGroup = &Child(inventory, "CountGroup");
        GameObject& countLabel = Child(*m_CountGroup, "Label", true, true);
        m_GroupA = &Child(inventory, "GroupA", false);
        m_GroupB = &Child(inventory, "GroupB");
        m_GroupC = &Child(inventory, "GroupC");

        // The template stands on its own, outside the inventory panel and its grid, so it is not
        // counted by GridChildren or met by EntryOfRow.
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
        // Framed finds this child by name in a grid entry and reads its active flag, so both the
        // name and the hidden start matter to the selection tests.
        Child(*m_Template, "SelectFrame", false);

        GameObject& top = UiRoot("TopBar");
        m_Top = &top;
        Child(Child(top, "Gems"), "Label", true, true);
        Child(top, "GoldLabel", true, true);

        GameObject& equipment = UiRoot("EquipmentPanel");
        // Slot names run from 1 to 5 while m_Slots runs from 0 to 4, so Slot1 is m_Slots[0]. The
        // controller's array is filled in the same order further down.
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

        // The detail starts hidden, so finding it active later shows that the controller opened
        // it. Its body is active from the start, and a child's own flag says nothing about whether
        // the detail around it is shown.
        m_Detail = &UiRoot("ItemDetail", false);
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
        AddScript(*m_Extra, "Panel");
        Child(*m_Extra, "EmptyMarker", false);
        for (const char* name : {"Name", "Options", "StatValue", "StatCaption", "RequiredLevel", "Grade"})
            Child(*m_Extra, name, true, true);
        // The inner call returns the icon it has just made, which puts SubIcon under Icon, the
        // same nesting as in the body above.
        Sprite(Sprite(*m_Extra, "Icon"), "SubIcon");
        GameObject& extraSkills = Child(*m_Extra, "Skills");
        for (int i = 1; i <= 4; ++i)
        {
            GameObject& slot = Child(extraSkills, ("Skill" + std::to_string(i)).c_str());
            AddScript(slot, "SkillSlotData");
            Sprite(slot, "Icon");
        }
        m_Side = &Child(*m_Body, "Side");
        AddScript(*m_Side, "Panel");
        m_SideA = &Child(*m_Body, "SideA");
        m_SideB = &Child(*m_Body, "SideB");

        m_PopupG = &UiRoot("MaterialPopup", false);
        for (const char* name : {"Name", "Count", "Caption", "Description"})
            Child(*m_PopupG, name, true, true);
        Sprite(*m_PopupG, "Icon");
        AddParticles(Child(*m_PopupG, "Effect"));

        GameObject& tabs = UiRoot("Tabs");

        GameObject& owner = NewGameObject();
        owner.SetName("HubMenu");
        // AddScript gives the engine's component; the controller's fields live on its managed
        // wrapper, which is what the tests receive and pass to the controller's methods.
        auto* hub = reinterpret_cast<Game_MenuScreenControllerB_t*>(GetOrCreateManagedWrapper(AddScript(owner, "MenuScreenControllerB")));
        // The fields below are set as the start sets them; the controller's own start and per-frame update,
        // which read the whole menu scene (MenuFixture.h builds it and runs them), do not run: it is disabled.
        Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(hub), false);
        hub->inventoryPanel = Wrap<VornaEngine_GameObject_t>(m_Inventory);
        hub->inventoryLabelA = LabelOf(*m_Capacity);
        hub->inventoryLabelB = LabelOf(countLabel);
        hub->inventoryGroupA = Wrap<VornaEngine_GameObject_t>(m_GroupA);
        hub->inventoryGroupB = Wrap<VornaEngine_GameObject_t>(m_GroupB);
        m_SellPopup = &NewGameObject(false);
        m_SellPopup->SetName("PopupE");
        m_SellQuestion = &Child(*m_SellPopup, "Label", true, true);
        hub->popupE = Wrap<VornaEngine_GameObject_t>(m_SellPopup);
        hub->inventoryGroupC = Wrap<VornaEngine_GameObject_t>(m_GroupC);
        hub->itemListEntryTemplate = Wrap<VornaEngine_GameObject_t>(m_Template);
        hub->itemListBufferA = New_System_Collections_ArrayList();
        hub->itemListBufferB = New_System_Collections_ArrayList();
        hub->itemListColumns = New_System_Collections_ArrayList();
        // A managed array cannot grow, so 60 is the most entries this hub can keep here. A test
        // with a longer list needs a larger number.
        hub->itemListEntries = game::NewArray(zentu::gen::kType_VornaEngine_GameObject, 60);
        hub->topBar = Wrap<VornaEngine_GameObject_t>(&top);
        hub->equipmentSlots = game::NewArray(zentu::gen::kType_VornaEngine_GameObject, 5);
        // Copies the wrappers in slot order, so index i in the controller and in m_Slots means the
        // same object.
        for (int i = 0; i < 5; ++i)
            game::At<VornaEngine_GameObject_t*>(hub->equipmentSlots, i) = Wrap<VornaEngine_GameObject_t>(m_Slots[i]);
        hub->characterPreview = Wrap<VornaEngine_GameObject_t>(m_Preview);
        hub->itemDetailPanel = Wrap<VornaEngine_GameObject_t>(m_Detail);
        hub->itemDetailBody = Wrap<VornaEngine_GameObject_t>(m_Body);
        hub->itemDetailExtra = Wrap<VornaEngine_GameObject_t>(m_Extra);
        hub->sidePanelA = Wrap<VornaEngine_GameObject_t>(m_Side);
        hub->sidePanelAChildA = Wrap<VornaEngine_GameObject_t>(m_SideA);
        hub->sidePanelAChildB = Wrap<VornaEngine_GameObject_t>(m_SideB);
        // Find looks the caption up by name, so this has to come after the loop that creates the
        // body's labels.
        hub->itemDetailBodyCaption3 = LabelOf(Find(*m_Body, "Caption3"));
        hub->popupG = Wrap<VornaEngine_GameObject_t>(m_PopupG);
        // The count is a separate field from the array, so the two fours here, the loop bound and
        // the size of m_Tabs must change together.
        hub->inventoryTabCount = 4;
        hub->inventoryTabs = game::NewArray(zentu::gen::kType_VornaEngine_GameObject, 4);
        for (int i = 0; i < 4; ++i)
        {
            // Tabs are named from 0, unlike the equipment slots, so Tab0 is index 0 in both
            // arrays.
            m_Tabs[i] = &Sprite(tabs, ("Tab" + std::to_string(i)).c_str());
            game::At<VornaEngine_GameObject_t*>(hub->inventoryTabs, i) = Wrap<VornaEngine_GameObject_t>(m_Tabs[i]);
        }
        // Each call of MakeHub makes a new receiver and points m_FlowLog at it, so FlowMessages
        // reports on the hub built last.
        hub->sceneFlowObject = Wrap<VornaEngine_GameObject_t>(&FlowReceiver());
        hub->selectedItemMark = S("");
        return hub;
    }
    // A receiver of the show-message message that keeps the texts it is sent.
    GameObject& FlowReceiver()
    {
        GameObject& flow = NewGameObject();
        flow.SetName("FlowReceiver");
        m_FlowLog = reinterpret_cast<Game_MenuMessageLog_t*>(GetOrCreateManagedWrapper(AddScript(flow, "MenuMessageLog")));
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
    // The colour is read through the widget type that labels and sprites share; the type index
    // says which of the holder's components to take it from.
    static Colour WidgetColour(GameObject& holder, int32_t typeIndex)
    {
        const VornaEngine_Color_t c = Call_Game_Widget_get_color(Component<Game_Widget_t>(holder, typeIndex));
        return {c.r, c.g, c.b, c.a};
    }
    // The channels are checked one by one without stopping, so one run reports each channel that
    // differs.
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
        // A missing system ends this helper only, because ASSERT returns from the function it
        // stands in; the calling test goes on with the failure recorded.
        ASSERT_NE(system, nullptr);
        const ColorRGBA32 stored = system->initialModule.startColor.maxColor;
        // A byte cannot hold each product exactly: 0.5 gives 127.5, so both 127 and 128 pass,
        // while 126 fails.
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
    // Packs the values in the given order into the single list that the click handlers take as
    // their argument. The handlers tell the values apart by position, so the order is part of the
    // call.
    static System_Collections_ArrayList_t* Payload(std::initializer_list<zentu::vm::ManagedObject*> values)
    {
        System_Collections_ArrayList_t* list = New_System_Collections_ArrayList();
        for (zentu::vm::ManagedObject* value : values)
            CallVirtual_System_Collections_ArrayList_Add_Object(list, value);
        return list;
    }
    // The list holds objects, so plain numbers have to be boxed before they go into a Payload.
    static zentu::vm::ManagedObject* Int(int32_t v) { return game::BoxInt(v); }
    // Each text is the message name, a space and the message's own text, as in "ShowToast An
    // equipped item cannot be sold." Comparing the whole vector also checks the number and order
    // of messages.
    std::vector<std::string> FlowMessages() { return Texts(m_FlowLog->received); }
    std::string BodyText(const std::string& path) { return LabelTextOn(Find(*m_Body, path)); }
    // Reads the object's own flag, so the answer can be true while the detail around it is hidden.
    bool BodyShown(const std::string& path) { return Find(*m_Body, path).IsSelfActive(); }

    // These pointers refer to objects in the scene and do not own them. They stay null until
    // MakeHub fills them, so helpers that read them need a built hub first.
    GameObject* m_Inventory = nullptr;
    GameObject* m_Top = nullptr;
    GameObject* m_Scroll = nullptr;
    GameObject* m_Grid = nullptr;
    GameObject* m_Capacity = nullptr;
    GameObject* m_CountGroup = nullptr;
    GameObject* m_GroupA = nullptr;
    GameObject* m_GroupB = nullptr;
    GameObject* m_SellPopup = nullptr;
    GameObject* m_SellQuestion = nullptr;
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
    Game_MenuMessageLog_t* m_FlowLog = nullptr;

    // ---- for the MenuStatPanelTest tests ----
    // The 48 panel labels and six summary labels under the side panels, and the eight after-column labels.
    void AddStatLabels(Game_MenuScreenControllerB_t* hub)
    {
        GameObject& panel = UiRoot("StatLabels");
        // The labels are written by stepping a pointer on from the first field. This relies on the
        // 48 label fields being declared one after another in number order; a field put between
        // them would shift each label after it. The summary and after-column loops below rely on
        // the same layout.
        Game_UILabel_t** panelLabels = &hub->statPanelLabel1;
        for (int i = 0; i < 48; ++i)
        {
            m_PanelLabels[i] = &Child(panel, ("Stat" + std::to_string(i + 1)).c_str(), true, true);
            panelLabels[i] = LabelOf(*m_PanelLabels[i]);
        }
        Game_UILabel_t** summaryLabels = &hub->statSummaryLabel1;
        for (int i = 0; i < 6; ++i)
        {
            m_SummaryLabels[i] = &Child(panel, ("Summary" + std::to_string(i + 1)).c_str(), true, true);
            summaryLabels[i] = LabelOf(*m_SummaryLabels[i]);
        }
        Game_UILabel_t** after = &hub->statResetAfterStatValue0;
        // These eight are named from 0 and kept only in the controller's fields, so there is no
        // fixture array to read them from.
        for (int i = 0; i < 8; ++i)
            after[i] = LabelOf(Child(panel, ("After" + std::to_string(i)).c_str(), true, true));
    }
    // Takes the number used in the label's name, from 1 to 48: PanelText(1) reads the object
    // called Stat1, held at index 0. SummaryText does the same for 1 to 6.
    std::string PanelText(int n) { return LabelTextOn(*m_PanelLabels[n - 1]); }
    std::string SummaryText(int n) { return LabelTextOn(*m_SummaryLabels[n - 1]); }
    // The character values the calculator reads, set as a refresh would leave them: base values 20, 20, 30,
    // 40, 5, 6, 7, 8 with an equipment bonus of 5 on the first (totals 25, 20, 30, 40), critical chance
    // option 0.05, critical damage 0.2, move 0.15, cool-down 0.125, element values 100 and 50 for the
    // first two elements; nothing equipped.
    static void SetCharacter()
    {
        // These are static fields shared by the whole process, which is why the values that should
        // be empty are written as zeros below instead of being left alone.
        Game_CharacterData_StaticFields* c = Statics_Game_CharacterData();
        const int base[8] = {20, 20, 30, 40, 5, 6, 7, 8};
        for (int i = 0; i < 8; ++i)
            (&c->Slot0)[i] = base[i];
        // The bonus on the first value explains the first total: 20 + 5 = 25. Nothing here adds
        // them up, so a change to a base value or to the bonus must be carried into the totals by
        // hand.
        c->Slot8 = 5;
        c->Slot9 = 0;
        c->Slot10 = 0;
        c->Slot11 = -2;
        const int totals[8] = {25, 20, 30, 40, 5, 6, 7, 8};
        for (int i = 0; i < 8; ++i)
            (&c->Slot12)[i] = totals[i];
        c->Slot20 = 0.05f;
        c->Slot21 = 0.2f;
        c->Slot22 = 0.15f;
        c->Slot34 = 0.125f;
        for (float* f : {&c->Slot41, &c->Slot49, &c->Slot57, &c->Slot58, &c->Slot59, &c->Slot67})
            *f = 0.0f;
        // Clears all seven element values first; the two that are not zero lie inside this range,
        // so they have to be set after the loop.
        for (int i = 0; i < 7; ++i)
            (&c->Slot70)[i] = 0;
        c->Slot70 = 100;
        c->Slot71 = 50;
    }
    // Writes the points as child elements named Opt1 to Opt8, not as attributes like the item
    // rows. The array counts from 0, so points[0] ends up in Opt1.
    static void StoreStatPoints(const int (&points)[8])
    {
        std::string row = "<Row>";
        for (int k = 1; k <= 8; ++k)
            row += "<Opt" + std::to_string(k) + ">" + std::to_string(points[k - 1]) + "</Opt" + std::to_string(k) + ">";
        Store(row + "</Row>", 100);
    }

    GameObject* m_PanelLabels[48] = {};
    GameObject* m_SummaryLabels[6] = {};

    // ---- for the MenuEquippedSlotsTest tests ----
    // The preview's two tint renderers and seven parts (each with a sprite renderer), the shop panel's set
    // badge with its label, icon and effect, and the stat labels the character refresh writes.
    Game_MenuScreenControllerB_t* MakeSlotsHub()
    {
        // MakeHub has to come first: it creates the preview object and the controller that the
        // rest of this method adds to.
        Game_MenuScreenControllerB_t* hub = MakeHub();
        AddStatLabels(hub);
        AddRenderer(Child(*m_Preview, "IconBack"));
        hub->previewTintRenderers = game::NewArray(zentu::gen::kType_VornaEngine_SpriteRenderer, 2);
        for (int i = 0; i < 2; ++i)
        {
            m_Tints[i] = AddRenderer(Child(*m_Preview, ("Tint" + std::to_string(i)).c_str()));
            game::At<VornaEngine_SpriteRenderer_t*>(hub->previewTintRenderers, i) = Wrap<VornaEngine_SpriteRenderer_t>(m_Tints[i]);
        }
        // Holds the address of each field by name, so this loop does not depend on how the part
        // fields are laid out in the controller.
        VornaEngine_GameObject_t** parts[7] = {&hub->previewPart1, &hub->previewPart2, &hub->previewPart3, &hub->previewPart4,
                                               &hub->previewPart5, &hub->previewPart6, &hub->previewPart7};
        for (int i = 0; i < 7; ++i)
        {
            m_Parts[i] = &Child(*m_Preview, ("Part" + std::to_string(i + 1)).c_str());
            AddRenderer(*m_Parts[i]);
            *parts[i] = Wrap<VornaEngine_GameObject_t>(m_Parts[i]);
        }
        GameObject& shop = UiRoot("ShopPanel");
        GameObject& badge = Child(shop, "SetBadge");
        m_BadgeLabel = &Child(badge, "Label", true, true);
        Sprite(badge, "Icon");
        AddParticles(Child(badge, "Particle"));
        hub->shopPanel = Wrap<VornaEngine_GameObject_t>(&shop);
        // One point in each of the eight stats, so the refresh finds a stored stat row. A test
        // that needs other values can store its own after this call.
        StoreStatPoints({1, 1, 1, 1, 1, 1, 1, 1});
        return hub;
    }
    static Colour RendererColour(SpriteRenderer* renderer)
    {
        const ColorRGBAf c = renderer->GetColor();
        return {c.r, c.g, c.b, c.a};
    }
    // The refresh as a message, so an error is logged; none is expected.
    static void Refresh(Game_MenuScreenControllerB_t* hub)
    {
        // The capture must exist before the message is sent and live until the check, or the
        // logged error would be missed.
        LogCapture log;
        Call_VornaEngine_GameObject_SendMessage_String(Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(hub)),
                                                       S("RefreshEquippedSlots"));
        // Only the word "Exception" in the log fails the test; other output is allowed, and the
        // whole log is printed on failure.
        EXPECT_EQ(log.Text().find("Exception"), std::string::npos) << log.Text();
    }
    SpriteRenderer* PartRenderer(int n) { return static_cast<SpriteRenderer*>(m_Parts[n - 1]->QueryComponentExactClassID(SpriteRenderer::kClassID)); }

    SpriteRenderer* m_Tints[2] = {};
    GameObject* m_Parts[7] = {};
    GameObject* m_BadgeLabel = nullptr;

    // ---- for the MenuSellTest tests ----
    Game_MenuScreenControllerB_t* MakeSellHub(const std::string& rows)
    {
        Game_MenuScreenControllerB_t* hub = MakeHub();
        Store(rows, 1);
        Call_Game_GameState_set_Gold_Int32(100);
        Call_Game_MenuScreenControllerB_RefreshItemList_Boolean(hub, true);
        return hub;
    }
    // Asks for the text of that row and item together; an empty answer counts as not owned, so a
    // sold row gives false.
    static bool Owned(int row, int item) { return !Utf8(Call_Game_TableQuery_GetOwnedItemText_Int32_Int32(row, item)).empty(); }
    bool Framed(int row) { return Find(*EntryOfRow(row), "SelectFrame").IsSelfActive(); }
    std::string Caption() { return LabelTextOn(*m_CountGroup->GetTransformPtr()->GetChild(0)->GetGameObjectPtr()); }
    // Sends the six values of an entry's click: the entry object, row key, state, item, level and
    // a number. The state is fixed at "Off" and the last value at 0, whatever the saved row holds.
    // The row must be in the grid, since its entry object is part of the click.
    void Tap(Game_MenuScreenControllerB_t* hub, int row, int item, int level)
    {
        Call_Game_MenuScreenControllerB_OnItemEntryClicked_System_Collections_ArrayList(
            hub, Payload({reinterpret_cast<zentu::vm::ManagedObject*>(Wrap<VornaEngine_GameObject_t>(EntryOfRow(row))), Int(row),
                          game::AsObject(S("Off")), Int(item), Int(level), Int(0)}));
    }
    // The detail shown for an owned row, as the equipment slot's handler and the detail's arrows show it.
    void ShowDetail(Game_MenuScreenControllerB_t* hub, int row, int item, int level, const char* equipped)
    {
        // The refresh is given only the controller, so the selection has to be on its fields
        // before the call.
        hub->selectedItemRow = row;
        hub->selectedItemId = item;
        hub->selectedItemLevel = level;
        hub->selectedItemMark = S(equipped);
        Call_Game_MenuScreenControllerB_RefreshItemDetail(hub);
    }
    // The worn Short Sword's detail shows: its SELL asks nothing and says why; a confirmation that still comes
    // (a stale tap) neither sells it nor pays; the hero keeps it on, the Long Sword stays owned.
    void ExpectTheWornSwordKept(Game_MenuScreenControllerB_t* hub)
    {
        ASSERT_TRUE(m_Detail->IsSelfActive());
        Call_Game_MenuScreenControllerB_OpenSellConfirm(hub);
        EXPECT_FALSE(m_SellPopup->IsSelfActive());
        EXPECT_EQ(FlowMessages(), (std::vector<std::string>{"ShowToast An equipped item cannot be sold."}));
        // Called directly although the popup never opened, so the sale itself has to refuse the
        // worn item and not rely on the question having been blocked.
        Call_Game_MenuScreenControllerB_SellSelectedItems(hub);
        // Still the 100 that MakeSellHub set, which shows that nothing was paid out.
        EXPECT_EQ(Call_Game_GameState_get_Gold(), 100);
        EXPECT_EQ(Utf8(Call_Game_TableQuery_GetOwnedItemText_Int32_Int32(1, 1)), "On");
        EXPECT_TRUE(Owned(3, 2));
    }
};


using MenuStatPanelTest = MenuItemsTest;

using MenuEquippedSlotsTest = MenuStatPanelTest;

} // namespace menu_items_tests
