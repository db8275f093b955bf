// The inventory example: item stats and their orders, base and generated items (quality factors and
// colours, stats scaled by level), item databases, equipment with attachment points, the equip helpers,
// the cursor carrying an item's icon, item slots (pick up, drop, swap, tooltip) and the storage grid.
//
// Rules kept: item slots answer the event camera's `OnTooltip` with the item's text in the tooltip; the inventory
// keeps its own item records (databases placed in a scene), not the game's item tables.
#include <string>

#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace inventory_bodies
{
using Stat = Game::ItemStat;
using Base = Game::BaseItem;
using GameItemT = Game::GameItem;
using Database = Game::ItemDatabase;
using Equip = Game::Equipment;
using Point = Game::ItemAttachmentPoint;
using Cursor = Game::UICursor;
using Slot = Game::UIItemSlot;
using Storage = Game::UIItemStorage;
using StatList = System_Collections_Generic_List_1_Game_ItemStat_t;
using BaseList = System_Collections_Generic_List_1_Game_BaseItem_t;
using ItemList = System_Collections_Generic_List_1_Game_GameItem_t;

constexpr int32_t kSlotNone = 0, kSlotCount = 8, kQualityDefault = 4, kQualityCount = 12;

int32_t StatCount(StatList* l)
{
    return l != nullptr ? Call_System_Collections_Generic_List_1_Game_ItemStat_get_Count(l) : 0;
}
Stat* StatAt(StatList* l, int32_t i)
{
    return Call_System_Collections_Generic_List_1_Game_ItemStat_get_Item_Int32(l, i);
}
int32_t BaseCount(BaseList* l)
{
    return l != nullptr ? Call_System_Collections_Generic_List_1_Game_BaseItem_get_Count(l) : 0;
}
Base* BaseAt(BaseList* l, int32_t i)
{
    return Call_System_Collections_Generic_List_1_Game_BaseItem_get_Item_Int32(l, i);
}
int32_t ItemCount(ItemList* l)
{
    return l != nullptr ? Call_System_Collections_Generic_List_1_Game_GameItem_get_Count(l) : 0;
}
GameItemT* ItemAt(ItemList* l, int32_t i)
{
    return Call_System_Collections_Generic_List_1_Game_GameItem_get_Item_Int32(l, i);
}
ManagedString* EnumText(int32_t typeIndex, int32_t value)
{
    return zentu::gen::Upcast<System::Object>(tween::Box<int32_t>(typeIndex, value))->ToString();
}
ManagedString* S(const std::u16string& s)
{
    ManagedString* out = zentu::vm::ZentuStringNewSize(int32_t(s.size()));
    for (size_t i = 0; i < s.size(); ++i)
        out->chars[i] = s[i];
    return out;
}
void AppendText(std::u16string& out, ManagedString* s)
{
    if (s != nullptr)
        out.append(s->chars, size_t(s->length));
}
// The sort key of a stat: its id mapped by the order's table, 1000 more when negative, 100 for percent.
int32_t StatKey(const Stat* s, bool weaponFirst)
{
    int32_t key = s->id;
    if (weaponFirst)
        key = s->id == 4 ? -9996 : (s->id == 6 ? -4994 : key);
    else
        key = s->id == 6 ? -9994 : (s->id == 4 ? -4996 : key);
    if (s->amount < 0)
        key += 1000;
    if (s->modifier == 1)
        key += 100;
    return key;
}
void LogWarningText(ManagedString* m)
{
    Call_VornaEngine_Debug_LogWarning_Object(zentu::gen::Upcast<System::Object>(m));
}
// A random quality in [0, 12) and a level between the base item's bounds, inclusive.
GameItemT* RandomItem(int32_t id, Base* base)
{
    GameItemT* gi = New_Game_GameItem_Int32_Game_BaseItem(id, base);
    gi->quality = Call_VornaEngine_Random_Range_Int32_Int32(0, kQualityCount);
    gi->itemLevel = Game::MivuTools::RandomInclusive(base->minItemLevel, base->maxItemLevel);
    return gi;
}
void Snap(Game::AtlasSprite* s) { s->SnapToPixels(); }
} // namespace inventory_bodies

using namespace inventory_bodies;

// GameItemT stats.
void Game_ItemStat_ctor(Stat* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
ManagedString* Game_ItemStat_GetName_Game_StatId(int32_t id, const ZentuMethod*)
{
    return EnumText(zentu::gen::kType_Game_StatId, id);
}
ManagedString* Game_ItemStat_GetDescription_Game_StatId(int32_t id, const ZentuMethod*)
{
    switch (id)
    {
    case 0:
        return UI_TEXT(ItemStat_StrengthText);
    case 1:
        return UI_TEXT(ItemStat_AgilityText);
    case 2:
        return UI_TEXT(ItemStat_StaminaText);
    case 3:
        return UI_TEXT(ItemStat_IntelligenceText);
    case 4:
        return UI_TEXT(ItemStat_DamageText);
    case 5:
        return UI_TEXT(ItemStat_CritText);
    case 6:
        return UI_TEXT(ItemStat_ArmorText);
    case 7:
        return UI_TEXT(ItemStat_HealthText);
    case 8:
        return UI_TEXT(ItemStat_ManaText);
    default:
        return nullptr;
    }
}
int32_t Game_ItemStat_CompareArmor_Game_ItemStat_Game_ItemStat(Stat* a, Stat* b, const ZentuMethod*)
{
    const int32_t ka = StatKey(zentu::gen::NotNull(a), false), kb = StatKey(zentu::gen::NotNull(b), false);
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}
int32_t Game_ItemStat_CompareWeapon_Game_ItemStat_Game_ItemStat(Stat* a, Stat* b, const ZentuMethod*)
{
    const int32_t ka = StatKey(zentu::gen::NotNull(a), true), kb = StatKey(zentu::gen::NotNull(b), true);
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

// Base and generated items.
void Game_BaseItem_ctor(Base* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->minItemLevel = 1;
    self->maxItemLevel = 50;
    self->stats = New_System_Collections_Generic_List_1_Game_ItemStat();
    self->color = Colour{1, 1, 1, 1};
    self->iconName = tween::NewText("");
}
void Game_GameItem_ctor_Int32(GameItemT* self, int32_t id, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->baseItemId = id;
    self->quality = kQualityDefault;
    self->itemLevel = 1;
}
void Game_GameItem_ctor_Int32_Game_BaseItem(GameItemT* self, int32_t id, Base* base, const ZentuMethod*)
{
    Game_GameItem_ctor_Int32(self, id, nullptr);
    self->cachedBase = base;
}
int32_t Game_GameItem_get_id(GameItemT* self, const ZentuMethod*) { return self->baseItemId; }
Game::BaseItem* Game_GameItem_get_baseItem(GameItemT* self, const ZentuMethod*)
{
    if (self->cachedBase == nullptr)
        self->cachedBase = Game::ItemDatabase::FindById(self->baseItemId);
    return self->cachedBase;
}
ManagedString* Game_GameItem_get_name(GameItemT* self, const ZentuMethod*)
{
    Base* base = self->baseItem();
    if (base == nullptr)
        return nullptr;
    std::u16string out;
    AppendText(out, EnumText(zentu::gen::kType_Game_ItemQuality, self->quality));
    AppendText(out, UI_TEXT(GameItem_NameSeparator));
    AppendText(out, base->name);
    return S(out);
}
float Game_GameItem_get_statMultiplier(GameItemT* self, const ZentuMethod*)
{
    static const float kFactors[13] = {0, -1, 0.25f, 0.9f, 1, 1.1f, 1.25f, 1.5f, 1.75f, 2, 2.5f, 3, 0};
    const float q = self->quality >= 0 && self->quality <= 12 ? kFactors[self->quality] : 0.0f;
    const float l = float(self->itemLevel) / 50.0f;
    return q * Lerp(l, l * l, 0.5f);
}
VornaEngine::Color Game_GameItem_get_color(GameItemT* self, const ZentuMethod*)
{
    static const uint32_t kPacked[7] = {0xE0FFBEFFu, 0x93D749FFu, 0x4EFF00FFu, 0x00BAFFFFu,
                                        0x7376FDFFu, 0x9600FFFFu, 0xFF9000FFu};
    Colour c{1, 1, 1, 1};
    switch (self->quality)
    {
    case 0:
        c = Colour{0.4f, 0.2f, 0.2f, 1};
        break;
    case 1:
        c = Colour{1, 0, 0, 1};
        break;
    case 2:
        c = Colour{0.4f, 0.4f, 0.4f, 1};
        break;
    case 3:
        c = Colour{0.7f, 0.7f, 0.7f, 1};
        break;
    default:
        if (self->quality >= 5 && self->quality <= 11)
            c = Game::LayoutMath::UnpackColor(int32_t(kPacked[self->quality - 5]));
        break;
    }
    c.a = 1.0f;
    return c;
}
System_Collections_Generic_List_1_Game_ItemStat_t* Game_GameItem_CalculateStats(GameItemT* self, const ZentuMethod*)
{
    StatList* out = New_System_Collections_Generic_List_1_Game_ItemStat();
    Base* base = self->baseItem();
    if (base == nullptr)
        return out;
    const float m = self->statMultiplier();
    for (int32_t i = 0; i < StatCount(base->stats); ++i)
    {
        Stat* s = StatAt(base->stats, i);
        const int32_t a = RoundToInt(m * float(s->amount));
        if (a == 0)
            continue;
        bool merged = false;
        for (int32_t k = 0; k < StatCount(out) && !merged; ++k)
        {
            Stat* r = StatAt(out, k);
            if (r->id == s->id && r->modifier == s->modifier)
            {
                r->amount += a;
                merged = true;
            }
        }
        if (!merged)
        {
            Stat* r = New_Game_ItemStat();
            r->id = s->id;
            r->modifier = s->modifier;
            r->amount = a;
            Call_System_Collections_Generic_List_1_Game_ItemStat_Add_T(out, r);
        }
    }
    // Armour first, by insertion (equal keys keep their order).
    const int32_t n = StatCount(out);
    for (int32_t i = 1; i < n; ++i)
    {
        Stat* x = StatAt(out, i);
        int32_t j = i - 1;
        while (j >= 0 && StatKey(StatAt(out, j), false) > StatKey(x, false))
        {
            Call_System_Collections_Generic_List_1_Game_ItemStat_set_Item_Int32_T(out, j + 1, StatAt(out, j));
            --j;
        }
        Call_System_Collections_Generic_List_1_Game_ItemStat_set_Item_Int32_T(out, j + 1, x);
    }
    return out;
}

// GameItemT databases.
void Game_ItemDatabase_ctor(Database* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->items = New_System_Collections_Generic_List_1_Game_BaseItem();
}
void Game_ItemDatabase_cctor(const ZentuMethod*)
{
    auto* s = Statics_Game_ItemDatabase();
    s->listDirty = true;
}
void Game_ItemDatabase_OnEnable(Database*, const ZentuMethod*) { Statics_Game_ItemDatabase()->listDirty = true; }
void Game_ItemDatabase_OnDisable(Database*, const ZentuMethod*) { Statics_Game_ItemDatabase()->listDirty = true; }
ManagedArray* Game_ItemDatabase_get_all(const ZentuMethod*)
{
    auto* s = Statics_Game_ItemDatabase();
    if (s->listDirty || s->allField == nullptr)
    {
        s->listDirty = false;
        // Every database of the scene that is enabled on an active object.
        ManagedArray* found = VornaEngine::Object::FindObjectsOfType(TypeObject(zentu::gen::kType_Game_ItemDatabase));
        const int32_t n = found != nullptr ? Length(found) : 0;
        int32_t active = 0;
        for (int32_t i = 0; i < n; ++i)
            active +=
                Call_Game_MivuTools_GetActive_VornaEngine_Behaviour(At<VornaEngine::Behaviour*>(found, i)) ? 1 : 0;
        ManagedArray* all = NewArray(zentu::gen::kType_Game_ItemDatabase, active);
        for (int32_t i = 0, k = 0; i < n; ++i)
            if (Call_Game_MivuTools_GetActive_VornaEngine_Behaviour(At<VornaEngine::Behaviour*>(found, i)))
                At<Database*>(all, k++) = At<Database*>(found, i);
        s->allField = all;
    }
    return s->allField;
}
Game::BaseItem* Game_ItemDatabase_GetItem_Int32(Database* self, int32_t id16, const ZentuMethod*)
{
    for (int32_t i = 0; i < BaseCount(self->items); ++i)
    {
        Base* b = BaseAt(self->items, i);
        if (b != nullptr && b->id16 == id16)
            return b;
    }
    return nullptr;
}
Game::ItemDatabase* Game_ItemDatabase_GetDatabase_Int32(int32_t id, const ZentuMethod*)
{
    ManagedArray* all = Game::ItemDatabase::all();
    for (int32_t i = 0; i < Length(all); ++i)
        if (At<Database*>(all, i)->databaseId == id)
            return At<Database*>(all, i);
    return nullptr;
}
Game::BaseItem* Game_ItemDatabase_FindById_Int32(int32_t id, const ZentuMethod*)
{
    Database* db = Game::ItemDatabase::GetDatabase(id >> 16);
    return db != nullptr ? db->GetItem(id & 65535) : nullptr;
}
Game::BaseItem* Game_ItemDatabase_FindByName_String(ManagedString* name, const ZentuMethod*)
{
    ManagedArray* all = Game::ItemDatabase::all();
    for (int32_t i = 0; i < Length(all); ++i)
    {
        Database* db = At<Database*>(all, i);
        for (int32_t k = 0; k < BaseCount(db->items); ++k)
        {
            Base* b = BaseAt(db->items, k);
            if (b != nullptr && System::String::CompareOrdinal(b->name, name) == 0)
                return b;
        }
    }
    return nullptr;
}
int32_t Game_ItemDatabase_FindItemId_Game_BaseItem(Base* item, const ZentuMethod*)
{
    ManagedArray* all = Game::ItemDatabase::all();
    for (int32_t i = 0; i < Length(all); ++i)
    {
        Database* db = At<Database*>(all, i);
        for (int32_t k = 0; k < BaseCount(db->items); ++k)
            if (BaseAt(db->items, k) == item)
                return item->id16 | (db->databaseId << 16);
    }
    return -1;
}

// Attachment points and equipment.
void Game_ItemAttachmentPoint_ctor(Point* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
VornaEngine::GameObject* Game_ItemAttachmentPoint_Attach_VornaEngine_GameObject(Point* self, GameObject* prefab,
                                                                                const ZentuMethod*)
{
    if (Same(prefab, self->shownPrefab))
        return self->attachedChild;
    self->shownPrefab = prefab;
    if (Alive(self->attachedChild))
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(self->attachedChild);
    self->attachedChild = nullptr;
    if (Alive(prefab))
    {
        Transform* t = TransformOf(self);
        auto* made = game::Cast<GameObject>(
            Call_VornaEngine_Object_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion(
                zentu::gen::Upcast<VornaEngine::Object>(prefab), WorldPosition(t), t->rotation()));
        Transform* mt = made->transform();
        mt->set_parent(t);
        SetLocalPosition(mt, V3{0, 0, 0});
        mt->set_localRotation(VornaEngine::Quaternion::identity());
        SetLocalScale(mt, V3{1, 1, 1});
        self->attachedChild = made;
    }
    return self->attachedChild;
}
void Game_Equipment_ctor(Equip* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
Game::GameItem* Game_Equipment_Replace_Game_EquipSlot_Game_GameItem(Equip* self, int32_t slot, GameItemT* item,
                                                                    const ZentuMethod*)
{
    if (slot == kSlotNone || slot < 0 || slot > kSlotCount)
    {
        if (item != nullptr)
        {
            std::u16string m;
            AppendText(m, UI_TEXT(Equipment_NoSlotStart));
            AppendText(m, item->name());
            AppendText(m, UI_TEXT(Equipment_NoSlotEnd));
            LogWarningText(S(m));
        }
        return item;
    }
    Base* base = item != nullptr ? item->baseItem() : nullptr;
    if (base != nullptr && base->slot != slot)
        return item;
    if (self->equipped == nullptr)
        self->equipped = NewArray(zentu::gen::kType_Game_GameItem, kSlotCount);
    GameItemT* previous = At<GameItemT*>(self->equipped, slot - 1);
    At<GameItemT*>(self->equipped, slot - 1) = item;
    if (self->attachPoints == nullptr)
        self->attachPoints = GameObjectOf(self)->GetComponentsInternal(
            TypeObject(zentu::gen::kType_Game_ItemAttachmentPoint), true, true, false, false);
    for (int32_t i = 0; self->attachPoints != nullptr && i < Length(self->attachPoints); ++i)
    {
        Point* p = At<Point*>(self->attachPoints, i);
        if (!Alive(p) || p->slot != slot)
            continue;
        if (base != nullptr)
        {
            GameObject* shown = p->Attach(base->attachment);
            auto* r = Alive(shown) ? Component<VornaEngine::Renderer>(shown) : nullptr;
            if (r != nullptr)
                r->material()->set_color(base->color);
        }
        else
            p->Attach(nullptr);
    }
    return previous;
}
Game::GameItem* Game_Equipment_Equip_Game_GameItem(Equip* self, GameItemT* item, const ZentuMethod*)
{
    if (item == nullptr)
        return nullptr;
    Base* base = item->baseItem();
    if (base == nullptr)
    {
        LogWarningText(Join(UI_TEXT(Equipment_NoBaseItem), IntText(item->baseItemId)));
        return item;
    }
    return self->Replace(base->slot, item);
}
Game::GameItem* Game_Equipment_Unequip_Game_GameItem(Equip* self, GameItemT* item, const ZentuMethod*)
{
    if (item == nullptr)
        return nullptr;
    Base* base = item->baseItem();
    return base != nullptr ? self->Replace(base->slot, nullptr) : item;
}
Game::GameItem* Game_Equipment_Unequip_Game_EquipSlot(Equip* self, int32_t slot, const ZentuMethod*)
{
    return self->Replace(slot, nullptr);
}
bool Game_Equipment_HasEquipped_Game_GameItem(Equip* self, GameItemT* item, const ZentuMethod*)
{
    for (int32_t i = 0; self->equipped != nullptr && i < Length(self->equipped); ++i)
        if (At<GameItemT*>(self->equipped, i) == item)
            return true;
    return false;
}
bool Game_Equipment_HasEquipped_Game_EquipSlot(Equip* self, int32_t slot, const ZentuMethod*)
{
    for (int32_t i = 0; self->equipped != nullptr && i < Length(self->equipped); ++i)
    {
        GameItemT* it = At<GameItemT*>(self->equipped, i);
        Base* base = it != nullptr ? it->baseItem() : nullptr;
        if (base != nullptr && base->slot == slot)
            return true;
    }
    return false;
}
Game::GameItem* Game_Equipment_GetItem_Game_EquipSlot(Equip* self, int32_t slot, const ZentuMethod*)
{
    if (slot == kSlotNone || self->equipped == nullptr || slot < 1 || slot > Length(self->equipped))
        return nullptr;
    return At<GameItemT*>(self->equipped, slot - 1);
}

// Equip helpers.
void Game_EquipItems_ctor(Game::EquipItems* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_EquipItems_Start(Game::EquipItems* self, const ZentuMethod*)
{
    if (self->itemIds != nullptr && Length(self->itemIds) > 0)
    {
        GameObject* g = GameObjectOf(self);
        Equip* eq = Component<Equip>(g);
        if (eq == nullptr)
            eq = AddComponent<Equip>(g);
        for (int32_t i = 0; i < Length(self->itemIds); ++i)
        {
            const int32_t id = At<int32_t>(self->itemIds, i);
            Base* base = Game::ItemDatabase::FindById(id);
            if (base != nullptr)
                eq->Equip(RandomItem(id, base));
            else
                LogWarningText(Join(UI_TEXT(EquipItems_Unknown), IntText(id)));
        }
    }
    Call_VornaEngine_Object_Destroy_VornaEngine_Object(self);
}
void Game_EquipRandomItem_ctor(Game::EquipRandomItem* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_EquipRandomItem_OnClick(Game::EquipRandomItem* self, const ZentuMethod*)
{
    if (!Alive(self->equipment))
        return;
    ManagedArray* all = Game::ItemDatabase::all();
    if (Length(all) == 0)
        tween::RaiseIndexOutOfRange();
    Database* db = At<Database*>(all, 0);
    const int32_t n = BaseCount(db->items);
    if (n == 0)
        return;
    const int32_t index = Call_VornaEngine_Random_Range_Int32_Int32(0, n);
    self->equipment->Equip(RandomItem(index, BaseAt(db->items, index)));
}

// The cursor.
void Game_UICursor_ctor(Cursor* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_UICursor_Awake(Cursor* self, const ZentuMethod*) { Statics_Game_UICursor()->instance = self; }
void Game_UICursor_OnDestroy(Cursor*, const ZentuMethod*) { Statics_Game_UICursor()->instance = nullptr; }
void Game_UICursor_Start(Cursor* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    auto* found = self->GetComponentInChildren(TypeObject(zentu::gen::kType_Game_AtlasSprite));
    self->cursorSprite = Alive(found) ? game::Cast<Game::AtlasSprite>(found) : nullptr;
    if (!Alive(self->uiCamera))
        self->uiCamera = Game::MivuTools::CameraForLayer(LayerOf(GameObjectOf(self)));
    if (self->cursorSprite != nullptr)
    {
        self->defaultAtlas = self->cursorSprite->atlas();
        self->defaultSpriteName = self->cursorSprite->spriteName();
        if (self->cursorSprite->depthField < 100)
            self->cursorSprite->set_depth(100);
    }
}
void Game_UICursor_Update(Cursor* self, const ZentuMethod*)
{
    if (!Alive(self->cachedTransform))
        return;
    V3 p = VornaEngine::Input::mousePosition();
    const float sw = float(ScreenWidth()), sh = float(ScreenHeight());
    if (Alive(self->uiCamera) && sw > 0 && sh > 0)
    {
        p.x = std::fmax(0.0f, std::fmin(1.0f, p.x / sw));
        p.y = std::fmax(0.0f, std::fmin(1.0f, p.y / sh));
        SetWorldPosition(self->cachedTransform, self->uiCamera->ViewportToWorldPoint(p));
        if (self->uiCamera->orthographic())
        {
            V3 l = LocalPosition(self->cachedTransform);
            SetLocalPosition(self->cachedTransform, V3{RoundEven(l.x), RoundEven(l.y), l.z});
        }
    }
    else
        SetLocalPosition(self->cachedTransform, V3{RoundEven(p.x - sw * 0.5f), RoundEven(p.y - sh * 0.5f), p.z});
}
void Game_UICursor_Set_Game_Atlas_String(Game::Atlas* atlas, ManagedString* spriteName, const ZentuMethod*)
{
    Cursor* c = Statics_Game_UICursor()->instance;
    if (!Alive(c) || !Alive(c->cursorSprite))
        return;
    c->cursorSprite->set_atlas(atlas);
    c->cursorSprite->set_spriteName(spriteName);
    Snap(c->cursorSprite);
    Game_UICursor_Update(c, nullptr);
}
void Game_UICursor_Clear(const ZentuMethod*)
{
    Cursor* c = Statics_Game_UICursor()->instance;
    if (Alive(c))
        Game::UICursor::Set(c->defaultAtlas, c->defaultSpriteName);
}

// GameItemT slots.
void Game_UIItemSlot_ctor(Slot* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->defaultText = tween::NewText("");
}
void Game_UIItemSlot_UpdateCursor(const ZentuMethod*)
{
    GameItemT* dragged = Statics_Game_UIItemSlot()->draggedItem;
    Base* base = dragged != nullptr ? dragged->baseItem() : nullptr;
    if (base != nullptr)
        Game::UICursor::Set(base->iconAtlas, base->iconName);
    else
        Game::UICursor::Clear();
}
ManagedString* Game_UIItemSlot_TooltipText_Game_GameItem(GameItemT* item, const ZentuMethod*)
{
    Base* base = item->baseItem();
    std::u16string t;
    AppendText(t, UI_TEXT(ItemTooltip_ColorOpen));
    AppendText(t, Game::MivuText::EncodeColor(item->color()));
    AppendText(t, UI_TEXT(ItemTooltip_ColorClose));
    AppendText(t, item->name());
    AppendText(t, UI_TEXT(ItemTooltip_NameEnd));
    AppendText(t, UI_TEXT(ItemTooltip_LevelPrefix));
    AppendText(t, IntText(item->itemLevel));
    AppendText(t, UI_TEXT(ItemTooltip_SlotSeparator));
    AppendText(t, EnumText(zentu::gen::kType_Game_EquipSlot, base != nullptr ? base->slot : 0));
    AppendText(t, UI_TEXT(ItemTooltip_LevelEnd));
    StatList* stats = item->CalculateStats();
    for (int32_t i = 0; i < StatCount(stats); ++i)
    {
        Stat* s = StatAt(stats, i);
        if (s->amount == 0)
            continue;
        AppendText(t, s->amount < 0 ? UI_TEXT(ItemTooltip_Negative) : UI_TEXT(ItemTooltip_Positive));
        AppendText(t, IntText(s->amount));
        if (s->modifier == 1)
            AppendText(t, UI_TEXT(ItemTooltip_Percent));
        AppendText(t, UI_TEXT(ItemTooltip_StatSeparator));
        AppendText(t, EnumText(zentu::gen::kType_Game_StatId, s->id));
        AppendText(t, UI_TEXT(ItemTooltip_StatEnd));
    }
    if (base != nullptr && !System::String::IsNullOrEmpty(base->description))
    {
        AppendText(t, UI_TEXT(ItemTooltip_DescriptionPrefix));
        AppendText(t, base->description);
    }
    return S(t);
}
void Game_UIItemSlot_OnDrop_VornaEngine_GameObject(Slot* self, GameObject*, const ZentuMethod*)
{
    auto* s = Statics_Game_UIItemSlot();
    GameItemT* dragged = s->draggedItem;
    GameItemT* previous = CallVirtual_Game_UIItemSlot_Replace_Game_GameItem(self, dragged);
    if (previous == dragged)
        Call_Game_MivuTools_PlayClip_VornaEngine_AudioClip(self->errorSound);
    else if (previous != nullptr)
        Call_Game_MivuTools_PlayClip_VornaEngine_AudioClip(self->grabSound);
    else
        Call_Game_MivuTools_PlayClip_VornaEngine_AudioClip(self->placeSound);
    s->draggedItem = previous;
    Game::UIItemSlot::UpdateCursor();
}
void Game_UIItemSlot_OnClick(Slot* self, const ZentuMethod*)
{
    auto* s = Statics_Game_UIItemSlot();
    if (s->draggedItem != nullptr)
    {
        Game_UIItemSlot_OnDrop_VornaEngine_GameObject(self, nullptr, nullptr);
        return;
    }
    if (self->shownItem == nullptr)
        return;
    s->draggedItem = CallVirtual_Game_UIItemSlot_Replace_Game_GameItem(self, nullptr);
    if (s->draggedItem != nullptr)
        Call_Game_MivuTools_PlayClip_VornaEngine_AudioClip(self->grabSound);
    Game::UIItemSlot::UpdateCursor();
}
void Game_UIItemSlot_OnDrag_VornaEngine_Vector2(Slot* self, V2, const ZentuMethod*)
{
    auto* s = Statics_Game_UIItemSlot();
    if (s->draggedItem != nullptr || self->shownItem == nullptr)
        return;
    if (auto* touch = Statics_Game_UICamera()->currentTouch)
        touch->clickMode = 2;
    s->draggedItem = CallVirtual_Game_UIItemSlot_Replace_Game_GameItem(self, nullptr);
    Call_Game_MivuTools_PlayClip_VornaEngine_AudioClip(self->grabSound);
    Game::UIItemSlot::UpdateCursor();
}
void Game_UIItemSlot_OnTooltip_Boolean(Slot* self, bool show, const ZentuMethod*)
{
    GameItemT* item = show ? self->shownItem : nullptr;
    if (item != nullptr && item->baseItem() != nullptr)
        Game::Tooltip::Show(Game::UIItemSlot::TooltipText(item));
    else
        Game::Tooltip::Show(nullptr);
}
void Game_UIItemSlot_Update(Slot* self, const ZentuMethod*)
{
    GameItemT* item = CallVirtual_Game_UIItemSlot_get_observedItem(self);
    if (item == self->shownItem)
        return;
    self->shownItem = item;
    Base* base = item != nullptr ? item->baseItem() : nullptr;
    if (Alive(self->label))
    {
        if (System::String::IsNullOrEmpty(self->defaultText))
            self->defaultText = self->label->text();
        self->label->set_text(item != nullptr ? item->name() : self->defaultText);
    }
    if (Alive(self->icon))
    {
        if (base == nullptr || !Alive(base->iconAtlas))
            self->icon->set_enabled(false);
        else
        {
            self->icon->set_atlas(base->iconAtlas);
            self->icon->set_spriteName(base->iconName);
            self->icon->set_enabled(true);
            Snap(self->icon);
        }
    }
    if (Alive(self->background))
        self->background->set_color(item != nullptr ? item->color() : Colour{1, 1, 1, 1});
}
void Game_UIEquipmentSlot_ctor(Game::UIEquipmentSlot* self, const ZentuMethod*) { Game_UIItemSlot_ctor(self, nullptr); }
Game::GameItem* Game_UIEquipmentSlot_get_observedItem(Game::UIEquipmentSlot* self, const ZentuMethod*)
{
    return Alive(self->equipment) ? self->equipment->GetItem(self->slot) : nullptr;
}
Game::GameItem* Game_UIEquipmentSlot_Replace_Game_GameItem(Game::UIEquipmentSlot* self, GameItemT* item,
                                                           const ZentuMethod*)
{
    return Alive(self->equipment) ? self->equipment->Replace(self->slot, item) : item;
}
void Game_UIStorageSlot_ctor(Game::UIStorageSlot* self, const ZentuMethod*) { Game_UIItemSlot_ctor(self, nullptr); }
Game::GameItem* Game_UIStorageSlot_get_observedItem(Game::UIStorageSlot* self, const ZentuMethod*)
{
    return Alive(self->storage) ? self->storage->GetItem(self->slotIndex) : nullptr;
}
Game::GameItem* Game_UIStorageSlot_Replace_Game_GameItem(Game::UIStorageSlot* self, GameItemT* item, const ZentuMethod*)
{
    return Alive(self->storage) ? self->storage->Replace(self->slotIndex, item) : item;
}

// The storage grid.
void Game_UIItemStorage_ctor(Storage* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->maxItemCount = 8;
    self->maxRows = 4;
    self->maxColumns = 4;
    self->spacing = 128;
    self->padding = 10;
    self->storedItems = New_System_Collections_Generic_List_1_Game_GameItem();
}
System_Collections_Generic_List_1_Game_GameItem_t* Game_UIItemStorage_get_items(Storage* self, const ZentuMethod*)
{
    while (ItemCount(self->storedItems) < self->maxItemCount)
        Call_System_Collections_Generic_List_1_Game_GameItem_Add_T(self->storedItems, nullptr);
    return self->storedItems;
}
Game::GameItem* Game_UIItemStorage_GetItem_Int32(Storage* self, int32_t index, const ZentuMethod*)
{
    ItemList* l = self->items();
    return index >= 0 && index < ItemCount(l) ? ItemAt(l, index) : nullptr;
}
Game::GameItem* Game_UIItemStorage_Replace_Int32_Game_GameItem(Storage* self, int32_t index, GameItemT* item,
                                                               const ZentuMethod*)
{
    if (index < 0 || index >= self->maxItemCount)
        return item;
    ItemList* l = self->items();
    GameItemT* previous = ItemAt(l, index);
    Call_System_Collections_Generic_List_1_Game_GameItem_set_Item_Int32_T(l, index, item);
    return previous;
}
void Game_UIItemStorage_Start(Storage* self, const ZentuMethod*)
{
    if (!Alive(self->template_))
        return;
    int32_t count = 0;
    float bx = 0, by = 0;
    const float pad = float(self->padding), sp = float(self->spacing);
    for (int32_t row = 0; row < self->maxRows && count < self->maxItemCount; ++row)
        for (int32_t column = 0; column < self->maxColumns && count < self->maxItemCount; ++column)
        {
            GameObject* g = Call_Game_MivuTools_CreateChild_VornaEngine_GameObject_VornaEngine_GameObject(
                GameObjectOf(self), self->template_);
            SetLocalPosition(g->transform(), V3{pad + (float(column) + 0.5f) * sp, -pad - (float(row) + 0.5f) * sp, 0});
            if (auto* slot = Component<Game::UIStorageSlot>(g))
            {
                slot->storage = self;
                slot->slotIndex = count;
            }
            bx = std::fmax(bx, pad * 2 + float(column + 1) * sp);
            by = std::fmin(by, -pad * 2 - float(row + 1) * sp);
            ++count;
        }
    if (Alive(self->background))
        SetLocalScale(TransformOf(self->background), V3{bx, -by, 0});
}
