// The inventory example in a scene the test builds: databases looked up by id and name, items' stats by
// quality and level, equipment refusing an item of another slot, a storage grid of slots made from a
// template, picking up and dropping items between slots, and the item's tooltip shown over a hovered slot
// by the event camera.
#include <string>
#include <vector>

#include "UIEventFixture.h"
#include "UITextFixture.h"
#include "scripts/game/tween/TweenSupport.h"

namespace ui_inventory_tests
{
using namespace ui_test;
using namespace ui_event_test;
using Base = Game_BaseItem_t;
using Item = Game_GameItem_t;
using Database = Game_ItemDatabase_t;

constexpr int32_t kWeapon = 1, kShield = 2, kArmor = 6, kDamage = 4, kStrength = 0;

class UIInventoryTest : public UIEventTest
{
protected:
    void SetUp() override
    {
        UIEventTest::SetUp();
        Call_Game_UnscaledClock_get_deltaTime();
        Frames(2);
    }
    void TearDown() override
    {
        Statics_Game_Tooltip()->instance = nullptr;
        Statics_Game_UIItemSlot()->draggedItem = nullptr;
        Statics_Game_UICursor()->instance = nullptr;
        Statics_Game_ItemDatabase()->listDirty = true;
        UIEventTest::TearDown();
    }
    static Game_ItemStat_t* NewStat(int32_t id, int32_t modifier, int32_t amount)
    {
        auto* s = New_Game_ItemStat();
        s->id = id;
        s->modifier = modifier;
        s->amount = amount;
        return s;
    }
    Base* AddItem(Database* db, int32_t id16, const char* name, int32_t slot, std::initializer_list<Game_ItemStat_t*> stats = {})
    {
        Base* b = New_Game_BaseItem();
        b->id16 = id16;
        b->name = Str(name);
        b->slot = slot;
        for (auto* s : stats)
            Call_System_Collections_Generic_List_1_Game_ItemStat_Add_T(b->stats, s);
        Call_System_Collections_Generic_List_1_Game_BaseItem_Add_T(db->items, b);
        return b;
    }
    Database* NewDatabase(int32_t id)
    {
        auto* db = Add<Database>(Child(nullptr), "ItemDatabase");
        db->databaseId = id;
        return db;
    }
    static Item* NewItem(int32_t id, int32_t quality, int32_t level)
    {
        Item* it = New_Game_GameItem_Int32(id);
        it->quality = quality;
        it->itemLevel = level;
        return it;
    }
};

// Databases by id and name; (2 << 16) | 5 is item 5 of database 2; ids back from items.
TEST_F(UIInventoryTest, DatabasesFindItemsByIdAndName)
{
    Database* first = NewDatabase(1);
    Database* second = NewDatabase(2);
    AddItem(first, 5, "Sword", kWeapon);
    Base* target = AddItem(second, 5, "Shield", kShield);
    AddItem(second, 7, "Sword", kWeapon);
    EXPECT_EQ(Call_Game_ItemDatabase_FindById_Int32((2 << 16) | 5), target);
    EXPECT_EQ(Call_Game_ItemDatabase_FindById_Int32((3 << 16) | 5), nullptr) << "no database 3";
    EXPECT_EQ(Call_Game_ItemDatabase_FindById_Int32((2 << 16) | 6), nullptr) << "no item 6";
    EXPECT_EQ(Call_Game_ItemDatabase_FindByName_String(Str("Shield")), target);
    EXPECT_EQ(Call_Game_ItemDatabase_FindByName_String(Str("shield")), nullptr) << "names compare by ordinal";
    EXPECT_EQ(Text(Call_Game_ItemDatabase_FindByName_String(Str("Sword"))->name), "Sword");
    EXPECT_EQ(Call_Game_ItemDatabase_FindItemId_Game_BaseItem(target), (2 << 16) | 5);
    EXPECT_EQ(Call_Game_ItemDatabase_FindItemId_Game_BaseItem(New_Game_BaseItem()), -1);
    // A disabled database leaves the list.
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(second), false);
    EXPECT_EQ(Call_Game_ItemDatabase_FindById_Int32((2 << 16) | 5), nullptr);
}

// Stats scale by quality and level: quality 1's factor -1 makes them negative, quality 0 has none;
// armour sorts first, negative and percent stats after the others.
TEST_F(UIInventoryTest, ItemStatsByQualityAndLevel)
{
    Database* db = NewDatabase(1);
    AddItem(db, 1, "Blade", kWeapon, {NewStat(kDamage, 0, 10), NewStat(kArmor, 0, 8), NewStat(kStrength, 1, 4), NewStat(kDamage, 0, 2)});
    struct Case
    {
        int32_t quality, level;
        std::vector<std::vector<int32_t>> stats; // id, modifier, amount in order
    };
    // Level 50: L = 1, lerp(1, 1, 0.5) = 1. Level 25: L = 0.5, lerp(0.5, 0.25, 0.5) = 0.375.
    const Case cases[] = {
        {4, 50, {{kArmor, 0, 8}, {kDamage, 0, 12}, {kStrength, 1, 4}}},  // factor 1: damage 10 + 2 merged
        {1, 50, {{kArmor, 0, -8}, {kDamage, 0, -12}, {kStrength, 1, -4}}}, // factor -1
        {0, 50, {}},                                                       // factor 0: nothing
        {4, 25, {{kArmor, 0, 3}, {kDamage, 0, 5}, {kStrength, 1, 2}}},    // 3.0, 3.75 + 0.75 -> 4 + 1, 1.5 -> 2
        {11, 50, {{kArmor, 0, 24}, {kDamage, 0, 36}, {kStrength, 1, 12}}}, // factor 3
    };
    for (const Case& c : cases)
    {
        Item* it = NewItem((1 << 16) | 1, c.quality, c.level);
        auto* got = Call_Game_GameItem_CalculateStats(it);
        ASSERT_EQ(Call_System_Collections_Generic_List_1_Game_ItemStat_get_Count(got), int32_t(c.stats.size())) << "quality " << c.quality;
        for (size_t i = 0; i < c.stats.size(); ++i)
        {
            auto* s = Call_System_Collections_Generic_List_1_Game_ItemStat_get_Item_Int32(got, int32_t(i));
            EXPECT_EQ(s->id, c.stats[i][0]) << "quality " << c.quality << " stat " << i;
            EXPECT_EQ(s->modifier, c.stats[i][1]) << "quality " << c.quality << " stat " << i;
            EXPECT_EQ(s->amount, c.stats[i][2]) << "quality " << c.quality << " stat " << i;
        }
    }
    Item* named = NewItem((1 << 16) | 1, 9, 10);
    EXPECT_EQ(Text(Call_Game_GameItem_get_name(named)), "Enchanted Blade");
    EXPECT_EQ(Call_Game_GameItem_get_name(NewItem((1 << 16) | 9, 4, 1)), nullptr) << "no base item";
    // Quality 7 is packed 0x4EFF00FF: (78, 255, 0) / 255.
    const Colour c = Call_Game_GameItem_get_color(NewItem(1, 7, 1));
    EXPECT_NEAR(c.r, 78.0f / 255, 1e-4f);
    EXPECT_NEAR(c.g, 1.0f, 1e-4f);
    EXPECT_NEAR(c.b, 0.0f, 1e-4f);
    EXPECT_EQ(Text(Call_Game_ItemStat_GetName_Game_StatId(kArmor)), "Armor");
    EXPECT_EQ(Call_Game_ItemStat_GetDescription_Game_StatId(9), nullptr);
}

// A storage of eight items in 4 x 4 slots makes eight slot objects, placed by padding and spacing, the
// background scaled to the rows used; items move between slots by clicks, and an equipment slot of
// another kind refuses a dragged item, which stays on the cursor.
TEST_F(UIInventoryTest, StorageGridPickUpDropAndRefusal)
{
    Database* db = NewDatabase(1);
    AddItem(db, 1, "Blade", kWeapon);
    AddItem(db, 2, "Buckler", kShield);

    GameObject& templ = Child(nullptr);
    Add<Game_UIStorageSlot_t>(templ, "UIStorageSlot");
    GameObject& grid = Place("grid", V3{0, 0, 0});
    GameObject& back = Child(&grid);
    auto* storage = Add<Game_UIItemStorage_t>(grid, "UIItemStorage");
    storage->template_ = G(templ);
    storage->background = reinterpret_cast<VornaEngine_Component_t*>(TransformOf(back));
    storage->spacing = 100;
    Frame();
    // The background and eight slots below the grid.
    EXPECT_EQ(Call_VornaEngine_Transform_get_childCount(TransformOf(grid)), 9);
    std::vector<Game_UIStorageSlot_t*> slots; // managed-reference-scan: allowed (the slots are held by their engine objects)
    for (int32_t i = 0; i < Call_VornaEngine_Transform_get_childCount(TransformOf(grid)); ++i)
    {
        auto* child = Call_VornaEngine_Transform_GetChild_Int32(TransformOf(grid), i);
        auto* slot = reinterpret_cast<Game_UIStorageSlot_t*>(Call_VornaEngine_Component_GetComponent_System_Type(
            reinterpret_cast<VornaEngine_Component_t*>(child), TypeOfIndex(zentu::gen::kType_Game_UIStorageSlot)));
        if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(slot))
            slots.push_back(slot);
    }
    ASSERT_EQ(slots.size(), 8u);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(slots[size_t(i)]->slotIndex, i);
    // Slot 5 is row 1, column 1: (10 + 1.5 x 100, -10 - 1.5 x 100).
    const V3 p5 = Call_VornaEngine_Transform_get_localPosition(TransformOf(ObjectOf(slots[5])));
    EXPECT_EQ(p5.x, 160.0f);
    EXPECT_EQ(p5.y, -160.0f);
    // Four columns, two rows: (20 + 400, 20 + 200).
    const V3 scale = Call_VornaEngine_Transform_get_localScale(TransformOf(back));
    EXPECT_EQ(scale.x, 420.0f);
    EXPECT_EQ(scale.y, 220.0f);

    Item* blade = NewItem((1 << 16) | 1, 4, 1);
    Item* buckler = NewItem((1 << 16) | 2, 4, 1);
    Call_Game_UIItemStorage_Replace_Int32_Game_GameItem(storage, 0, blade);
    Call_Game_UIItemStorage_Replace_Int32_Game_GameItem(storage, 1, buckler);
    EXPECT_EQ(Call_Game_UIItemStorage_Replace_Int32_Game_GameItem(storage, 8, blade), blade) << "beyond the storage";
    Frame();
    EXPECT_EQ(slots[0]->shownItem, blade);
    // Click slot 0: the blade is carried. Click slot 1: the buckler swaps onto the cursor.
    Call_Game_UIItemSlot_OnClick(slots[0]);
    EXPECT_EQ(Statics_Game_UIItemSlot()->draggedItem, blade);
    EXPECT_EQ(Call_Game_UIItemStorage_GetItem_Int32(storage, 0), nullptr);
    Call_Game_UIItemSlot_OnClick(slots[1]);
    EXPECT_EQ(Statics_Game_UIItemSlot()->draggedItem, buckler);
    EXPECT_EQ(Call_Game_UIItemStorage_GetItem_Int32(storage, 1), blade);

    // A weapon slot refuses the buckler: it stays carried and the slot stays empty.
    GameObject& hero = Child(nullptr);
    auto* equipment = Add<Game_Equipment_t>(hero, "Equipment");
    auto* weaponSlot = Add<Game_UIEquipmentSlot_t>(Child(nullptr), "UIEquipmentSlot");
    weaponSlot->equipment = equipment;
    weaponSlot->slot = kWeapon;
    Call_Game_UIItemSlot_OnDrop_VornaEngine_GameObject(weaponSlot, nullptr);
    EXPECT_EQ(Statics_Game_UIItemSlot()->draggedItem, buckler);
    EXPECT_EQ(Call_Game_Equipment_GetItem_Game_EquipSlot(equipment, kWeapon), nullptr);
    // A shield slot takes it.
    auto* shieldSlot = Add<Game_UIEquipmentSlot_t>(Child(nullptr), "UIEquipmentSlot");
    shieldSlot->equipment = equipment;
    shieldSlot->slot = kShield;
    Call_Game_UIItemSlot_OnDrop_VornaEngine_GameObject(shieldSlot, nullptr);
    EXPECT_EQ(Statics_Game_UIItemSlot()->draggedItem, nullptr);
    EXPECT_EQ(Call_Game_Equipment_GetItem_Game_EquipSlot(equipment, kShield), buckler);
    EXPECT_TRUE(Call_Game_Equipment_HasEquipped_Game_EquipSlot(equipment, kShield));
    EXPECT_EQ(Call_Game_Equipment_Unequip_Game_GameItem(equipment, buckler), buckler);
    EXPECT_FALSE(Call_Game_Equipment_HasEquipped_Game_GameItem(equipment, buckler));
}

// Hovering a storage slot that holds an item: after the event camera's delay it sends the tooltip message,
// the slot shows the item's text in the tooltip, and a press hides it again.
TEST_F(UIInventoryTest, TooltipShownOnHover)
{
    Database* db = NewDatabase(1);
    AddItem(db, 1, "Blade", kWeapon, {NewStat(kDamage, 0, 10)});
    GameObject& slotObject = Box("slot", 300, 384, 100, 100, 0, false);
    auto* storage = Add<Game_UIItemStorage_t>(Child(nullptr), "UIItemStorage");
    auto* slot = Add<Game_UIStorageSlot_t>(slotObject, "UIStorageSlot");
    slot->storage = storage;
    Call_Game_UIItemStorage_Replace_Int32_Game_GameItem(storage, 0, NewItem((1 << 16) | 1, 4, 50));

    FontRef font = FillTestFont(Add<Game_UIFont_t>(Child(nullptr), "UIFont"));
    // The tooltip under a panel of its own, so that its label makes no interface root (and camera).
    PanelRef panel = NewPanel(nullptr, 0);
    GameObject& tipObject = Child(&ObjectOf(panel));
    GameObject& textObject = Child(&tipObject);
    auto* label = Add<Game_UILabel_t>(textObject, "UILabel");
    Call_Game_UILabel_set_bitmapFont_Game_UIFont(label, font);
    auto* tooltip = Add<Game_Tooltip_t>(tipObject, "Tooltip");
    tooltip->label = label;
    EventsOf(*m_Eye)->useTouch = false;
    Mouse(300, 384, false);
    EXPECT_FALSE(Call_Game_Tooltip_get_isVisible());
    bool shown = false;
    for (int i = 0; i < 60 && !shown; ++i)
    {
        Mouse(300, 384, false);
        shown = Call_Game_Tooltip_get_isVisible();
    }
    ASSERT_TRUE(shown) << "the tooltip after about a second of hovering";
    // Quality 4 (white), "Sturdy Blade", level 50 weapon, damage 10.
    EXPECT_EQ(Text(Call_Game_UILabel_get_text(label)),
              "[FFFFFF]Sturdy Blade[-]\n[AFAFAF]Level 50 Weapon[-]\n[00FF00]+10 Damage[-]");
    Frames(30);
    EXPECT_NEAR(tooltip->currentAlpha, 1.0f, 1e-3f);
    Mouse(300, 384, true);
    EXPECT_FALSE(Call_Game_Tooltip_get_isVisible()) << "a press hides it";
}

} // namespace ui_inventory_tests
