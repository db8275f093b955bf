// What the tests of the result's item slots share (DropSlotTests.cpp, ItemDetailTests.cpp,
// ResultSlotTests.cpp): a new game on the shipped tables in story mode, the battle screen on its manager
// with the stage director, the result panel with its five slots and their buttons, the item detail, the
// material panel and popup, the sale's confirmation, the scene-flow object (a receiver that keeps the
// messages), the notice object the inventory reports to and the popup host; the battle's drop list; the
// saved tables read back from the checked store's text, parsed here (not by the game's reader).
#pragma once

#include <map>
#include <regex>

#include "BattleFixture.h"

class ResultSlotsTest : public MenuScreenTest, protected BattleWorld::Host
{
protected:
    // The battle objects' helpers (this fixture reads messages of its own: Messages below).
    VORNA_BATTLE_WORLD_HELPERS
    VORNA_BATTLE_HERO_NAMES
    VORNA_BATTLE_OBJECTS_HELPERS
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        SetUpBattle({"Enemy", "Boss", "Drop"});
        m_CapacityBefore = Statics_Game_GameState()->InventoryCapacity;
        Statics_Game_ResultMessageLog()->entries = New_System_Collections_ArrayList();
        CallVirtual_System_Collections_ArrayList_Clear(Statics_Game_DropRoller()->History);
        Call_Game_GameState_set_Gold_Int32(1000);
    }
    void TearDown() override
    {
        Statics_Game_GameState()->InventoryCapacity = m_CapacityBefore;
        CallVirtual_System_Collections_ArrayList_Clear(Statics_Game_DropRoller()->History);
        TearDownBattle();
        Statics_Game_PlayerStats()->instance = nullptr;
        MenuScreenTest::TearDown();
        Call_System_Collections_Generic_List_1_Game_Panel_Clear(Statics_Game_Panel()->allPanels);
    }

    GameObject& Box(GameObject& holder)
    {
        std::string error;
        EXPECT_NE(CreateAndAttachComponent(holder, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
        return holder;
    }
    GameObject& Button(GameObject& parent, const char* name)
    {
        GameObject& button = Box(Part(parent, name));
        Part(button, "Lock", nullptr, false);
        Part(button, "Label", "UILabel");
        return button;
    }
    // The battle's UI (its controls, BattleUi) with the result's panels as the sample data has them, the
    // scene-flow object, the notice object and the popup host; then the player as the battle scene holds it
    // and the battle manager with the screen and the director.
    void MakeResult()
    {
        PutEffect("effects/Drop");
        PutHeroEffects();
        GameObject& ui = BattleUi();
        m_ResultPanel = &Part(ui, "ResultPanel", "Panel");
        m_SlotsRoot = &Part(*m_ResultPanel, "ItemSlots", "Panel", false);
        for (int i = 0; i < 5; ++i)
        {
            GameObject& slot = Box(Part(*m_SlotsRoot, ("Slot" + std::to_string(i + 1)).c_str(), "AtlasSprite"));
            slot.GetTransformPtr()->SetLocalPosition(Vector3f(-320.0f + 160.0f * i, 40.0f, 0.0f));
            AddScript(slot, "ListEntryData");
            Part(slot, "Name", "UILabel");
            Part(slot, "Note", "UILabel");
            Part(slot, "Frame", "AtlasSprite");
            Part(slot, "Mark", nullptr, false);
            // Tappable, as the sample data holds the slots: the reveal decides which stay so.
            SetCollider(slot, true);
            m_DropSlot[i] = &slot;
        }
        m_Ok = &Button(*m_SlotsRoot, "OkButton");
        m_Sell = &Button(*m_SlotsRoot, "SellButton");
        m_SellLabel = &Find(*m_Sell, "Label");
        // The slot action button (EQUIP), its marker hidden until every equipment slot's item is worn.
        m_EquipAll = &Box(Part(*m_SlotsRoot, "EquipAll"));
        m_EquipDone = &Part(*m_EquipAll, "Done", nullptr, false);
        m_NoDrop = &Part(*m_SlotsRoot, "NoDrop", "UILabel");
        m_PickMarker = &Part(*m_SlotsRoot, "PickMarker", nullptr, false);
        m_PickLabel = &Part(Part(*m_SlotsRoot, "PickAnchor"), "PickLabel", "UILabel", false);
        m_RewardGroup = &Part(*m_ResultPanel, "RewardGroup", "Panel", false);
        m_DropsHint = &Part(*m_ResultPanel, "DropsHint");

        m_ItemPanel = &Part(ui, "ItemPanel", "Panel", false);
        for (const char* label : {"Name", "Options", "StatValue", "StatCaption", "Cost", "Limit", "Value", "RequiredLevel", "Grade"})
            Part(*m_ItemPanel, label, "UILabel");
        Part(Part(*m_ItemPanel, "Icon", "AtlasSprite"), "Attribute", "AtlasSprite", false);
        Box(Part(*m_ItemPanel, "UpgradeButton"));
        SetCollider(Find(*m_ItemPanel, "UpgradeButton"), false);
        Part(*m_ItemPanel, "Equipped", nullptr, false);
        m_DetailEquip = &Button(*m_ItemPanel, "EquipButton");
        m_DetailSell = &Button(*m_ItemPanel, "SellItemButton");
        GameObject& skills = Part(*m_ItemPanel, "Skills");
        for (int i = 1; i <= 4; ++i)
        {
            GameObject& skill = Part(skills, ("Skill" + std::to_string(i)).c_str(), "SkillSlotData");
            Part(skill, "Icon", "AtlasSprite");
        }
        GameObject& guide = Part(*m_ItemPanel, "GuideBox", nullptr, false);
        Part(guide, "LabelA", "UILabel");
        Part(guide, "LabelB", "UILabel");
        GameObject& toast = Part(*m_ItemPanel, "SkillToast", nullptr, false);
        for (const char* label : {"Title", "Text", "Extra"})
            Part(toast, label, "UILabel");

        m_MaterialPanel = &Part(ui, "MaterialPanel", "Panel", false);
        for (const char* label : {"Caption", "Name", "Count", "Description"})
            Part(*m_MaterialPanel, label, "UILabel");
        Part(*m_MaterialPanel, "Icon", "AtlasSprite");
        Part(*m_MaterialPanel, "Frame", "AtlasSprite");
        m_UpgradePopup = &Part(ui, "MaterialUpgrade", "Panel", false);
        Part(*m_UpgradePopup, "Level", "UILabel");
        Part(*m_UpgradePopup, "Description", "UILabel");
        m_Confirm = &Part(ui, "SellConfirm", "Panel", false);
        Part(*m_Confirm, "Message", "UILabel");
        Part(Part(*m_Confirm, "Cancel"), "Label", "UILabel");
        Part(Part(*m_Confirm, "Confirm"), "Label", "UILabel");

        GameObject& flow = NewGameObject();
        flow.SetName("SceneFlow");
        AddScript(flow, "ResultMessageLog");
        GameObject& notices = NewGameObject();
        notices.SetName("PopupController");
        AddScript(notices, "PopupLog");
        GameObject& host = NewGameObject();
        host.SetName("MenuPopup");
        m_PopupHost = Wrap<Game_MenuMessageLog_t>(AddScript(host, "MenuMessageLog"));

        GameObject& player = ScenePlayer(ui);
        m_Manager = &BattleManager(player);
        // The screen wakes before the director is added here; in the scene both are on the manager at once.
        m_Screen->stageDirector = m_Director;
        // The result panel as the stage rating leaves it: shown (the screen's wake-up hid it).
        m_ResultPanel->Activate();
    }

    // ---- the battle's drops and the screen's sequences ----

    static void Drops(std::initializer_list<int32_t> ids)
    {
        System_Collections_ArrayList_t* history = Statics_Game_DropRoller()->History;
        CallVirtual_System_Collections_ArrayList_Clear(history);
        for (int32_t id : ids)
            CallVirtual_System_Collections_ArrayList_Add_Object(history, game::BoxInt(id));
    }
    void Start(const char* coroutine) { Call_VornaEngine_MonoBehaviour_StartCoroutine_String(m_Screen, game_test::S(coroutine)); }
    // The drops revealed: the half-second set-up and 0.6 s a drop, then a frame for the last step.
    void RevealAll(int drops)
    {
        Start("RevealItemDrops");
        RunFor(0.5 + 0.6 * drops + 0.1);
    }
    // The slot's entry, as a tap reads it.
    Game_ListEntryData_t* Entry(int slot) { return Component<Game_ListEntryData_t>(*m_DropSlot[slot], zentu::gen::kType_Game_ListEntryData); }
    void Tap(int slot)
    {
        Game_ListEntryData_t* entry = Entry(slot);
        System_Collections_ArrayList_t* list = New_System_Collections_ArrayList();
        CallVirtual_System_Collections_ArrayList_Add_Object(list, reinterpret_cast<zentu::vm::ManagedObject*>(Wrap<VornaEngine_GameObject_t>(m_DropSlot[slot])));
        CallVirtual_System_Collections_ArrayList_Add_Object(list, game::BoxInt(entry->rowKey));
        CallVirtual_System_Collections_ArrayList_Add_Object(list, reinterpret_cast<zentu::vm::ManagedObject*>(entry->equippedText));
        CallVirtual_System_Collections_ArrayList_Add_Object(list, game::BoxInt(entry->itemValue));
        Call_Game_BattleScreenController_OnSlotTapped_Object(m_Screen, reinterpret_cast<zentu::vm::ManagedObject*>(list));
    }

    // ---- what the screen shows ----

    static std::string Label(GameObject& holder)
    {
        Game_UILabel_t* label = LabelOf(holder);
        return label == nullptr ? "<no label>" : game_test::Utf8(Call_Game_UILabel_get_text(label));
    }
    std::string Label(GameObject& parent, const char* path) { return Label(Find(parent, path)); }
    static std::string SpriteName(GameObject& holder)
    {
        return game_test::Utf8(Call_Game_AtlasSprite_get_spriteName(Component<Game_AtlasSprite_t>(holder, zentu::gen::kType_Game_AtlasSprite)));
    }
    static float WidgetAlpha(GameObject& holder) { return Alpha(Component<Game_RectBase_t>(holder, zentu::gen::kType_Game_RectBase)); }
    // The alpha the object's last alpha tween heads for (-1 without one).
    static float FadeTarget(GameObject& holder)
    {
        auto* tween = Component<Game_TweenAlpha_t>(holder, zentu::gen::kType_Game_TweenAlpha);
        return tween == nullptr ? -1.0f : tween->to;
    }
    static VornaEngine_Color_t Tint(GameObject& holder)
    {
        return Call_Game_Widget_get_color(Component<Game_Widget_t>(holder, zentu::gen::kType_Game_Widget));
    }
    static bool Tappable(GameObject& holder)
    {
        auto* box = static_cast<Collider*>(holder.QueryComponentByClassID(BoxCollider::kClassID));
        return box != nullptr && box->GetEnabled();
    }
    static void SetCollider(GameObject& holder, bool on) { static_cast<Collider*>(holder.QueryComponentByClassID(BoxCollider::kClassID))->SetEnabled(on); }
    bool Marked(int slot) { return Find(*m_DropSlot[slot], "Mark").IsActive(); }
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> messages;
        auto* entries = Statics_Game_ResultMessageLog()->entries;
        for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(entries); ++i)
            messages.push_back(game_test::Utf8(reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(entries, i))));
        return messages;
    }
    std::vector<std::string> PopupHostRequests()
    {
        std::vector<std::string> requests;
        for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(m_PopupHost->received); ++i)
            requests.push_back(game_test::Utf8(reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(m_PopupHost->received, i))));
        return requests;
    }
    static int32_t Gold() { return Call_Game_GameState_get_Gold(); }

    // ---- the save ----

    using Row = std::map<std::string, std::string>;
    // The rows of a saved table as the checked store holds its text ("gs.Table<kind>"), attributes by name.
    static std::vector<Row> SavedRows(int kind)
    {
        const std::string key = "gs.Table" + std::to_string(kind);
        const std::string text = game_test::Utf8(Call_Game_CheckedPrefs_GetString_String_String(game_test::S(key.c_str()), game_test::S("<unchecked>")));
        EXPECT_NE(text, "<unchecked>") << key << " fails its check";
        std::vector<Row> rows;
        const std::regex rowPattern("<Row ([^>]*)/>");
        const std::regex attribute("([A-Za-z0-9]+)=\"([^\"]*)\"");
        for (auto r = std::sregex_iterator(text.begin(), text.end(), rowPattern); r != std::sregex_iterator(); ++r)
        {
            Row row;
            const std::string attributes = (*r)[1].str();
            for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute); a != std::sregex_iterator(); ++a)
                row[(*a)[1].str()] = (*a)[2].str();
            rows.push_back(row);
        }
        return rows;
    }
    // The saved row of that item id and serial in the table (an empty row when there is none).
    static Row SavedRow(int kind, int itemId, int serial)
    {
        for (const Row& row : SavedRows(kind))
            if (row.count("Item") && row.at("Item") == std::to_string(itemId) && row.count("Serial") && row.at("Serial") == std::to_string(serial))
                return row;
        return {};
    }
    static int CountItem(int kind, int itemId)
    {
        int n = 0;
        for (const Row& row : SavedRows(kind))
            n += row.count("Item") && row.at("Item") == std::to_string(itemId) ? 1 : 0;
        return n;
    }
    // The saved table's text with every `from` replaced by `to`, stored through the game state.
    static void EditSavedTable(int kind, const std::string& from, const std::string& to)
    {
        const std::string key = "gs.Table" + std::to_string(kind);
        std::string text = game_test::Utf8(Call_Game_CheckedPrefs_GetString_String(game_test::S(key.c_str())));
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        Call_Game_GameState_StoreSavedTable_String_Int32(State(), game_test::S(text.c_str()), kind);
    }
    // An owned copy of an item put in slot `slot` as a reveal leaves it (row key and id), its serial returned.
    int Own(int slot, int itemId)
    {
        const int32_t serial = Call_Game_GameState_AddItem_Int32_Boolean_Int32(State(), itemId, false, 1);
        Entry(slot)->rowKey = serial;
        Entry(slot)->itemValue = itemId;
        SetCollider(*m_DropSlot[slot], true);
        return serial;
    }

    int32_t m_CapacityBefore = 0;
    GameObject* m_Manager = nullptr;
    GameObject* m_ResultPanel = nullptr;
    GameObject* m_SlotsRoot = nullptr;
    GameObject* m_DropSlot[5] = {};
    GameObject* m_Ok = nullptr;
    GameObject* m_Sell = nullptr;
    GameObject* m_SellLabel = nullptr;
    GameObject* m_EquipAll = nullptr;
    GameObject* m_EquipDone = nullptr;
    GameObject* m_DetailEquip = nullptr;
    GameObject* m_DetailSell = nullptr;
    GameObject* m_NoDrop = nullptr;
    GameObject* m_PickMarker = nullptr;
    GameObject* m_PickLabel = nullptr;
    GameObject* m_RewardGroup = nullptr;
    GameObject* m_DropsHint = nullptr;
    GameObject* m_ItemPanel = nullptr;
    GameObject* m_MaterialPanel = nullptr;
    GameObject* m_UpgradePopup = nullptr;
    GameObject* m_Confirm = nullptr;
    Game_MenuMessageLog_t* m_PopupHost = nullptr;
};
