// The hub menu's owned-item list, gems label and equipped slots. The list makes one entry per row of the
// selected tab's saved table (equipment tabs 0-2: name in the grade colour, level, icon, grey frame, the
// equipped marker winning over the lock marker; the materials tab 3: one entry per stack that holds a count,
// tinted in the material's colour, its glow on) and keeps each row's column texts by entry index. The
// equipped slots show the equipped items' icons and levels, dress the character preview and give slots and
// preview the look of a complete item set.
#include "scripts/game/menus/HubItemActionSupport.h"
#include "scripts/game/menus/NameFit.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::hub_items;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace hub_item_list
{

// Game data: the names GetVariantName gives the two sets, the set sprites' resource path and each set's
// three sprites (preview parts 3, 4 and 5).

using hub_actions::ForEachRow;
using hub_actions::TableOfTab;

GameObject* ParentObjectOf(void* component)
{
    VornaEngine::Transform* parent = game::Cast<VornaEngine::Component>(component)->transform()->parent();
    return parent->gameObject();
}

void SetCapacityLine(Controller* self, int32_t count)
{
    game::SetLabelText(
        self->inventoryLabelA,
        Concat({Text(kCapacityPrefix), Localized(kCapacityCaptionKey), Text(kCapacitySeparator), Decimal(count),
                Text(kCapacitySeparator2), Decimal(Statics_Game_GameState()->InventoryCapacity)}));
}

System::Collections::ArrayList* TextList(std::initializer_list<ManagedString*> texts)
{
    System::Collections::ArrayList* list = New_System_Collections_ArrayList();
    for (ManagedString* text : texts)
        list->Add(AsObject(text));
    return list;
}

// A clone of the template, active, under the grid at scale 1 and the grid's origin.
GameObject* NewEntry(Controller* self, VornaEngine::Transform* grid)
{
    return hub_actions::CloneUnder(self->itemListEntryTemplate, grid);
}

void FillEquipmentEntry(Controller* self, GameObject* entry, Game::TableRecord* row)
{
    ManagedString* key = RowColumn(row, 2);
    ManagedString* equipped = RowColumn(row, 1);
    ManagedString* item = RowColumn(row, 0);
    ManagedString* level = RowColumn(row, 4);
    ManagedString* steps = RowColumn(row, 5);
    ManagedString* lock = RowColumn(row, 33);
    const int32_t itemId = Call_System_Convert_ToInt32_String(item);
    const Game::ItemRecord record = ItemRecordOf(itemId);

    Game::UILabel* name = LabelAt(entry, kEntryNamePath);
    game::menus::SetNameText(name, record.name);
    SetWidgetColor(name, Stats()->GetItemGradeColor(itemId));
    game::SetLabelText(LabelAt(entry, kEntryLevelPath),
                       Game::TableQuery::PrefixPositiveNumber(BoxInt(Call_System_Convert_ToInt32_String(level))));
    SetSpriteName(ChildAt(entry, kEntryIconPath), record.icon);
    SetWidgetColor(SpriteOn(ChildAt(entry, kEntryFramePath)), 0.65f, 0.65f, 0.65f, 1.0f);
    SetShown(ChildAt(entry, kEntryGlowPath), false);

    Game::ListEntryData* data = zentu::gen::NotNull(EntryDataOf(entry));
    data->rowKey = Call_System_Convert_ToInt32_String(key);
    data->itemValue = itemId;
    data->level = Call_System_Convert_ToInt32_String(level);
    data->extraValue = Call_System_Convert_ToInt32_String(steps);
    data->equippedText = equipped;
    self->itemListBufferA->Add(AsObject(TextList({key, item, level, steps, equipped})));

    GameObject* equippedMarker = ChildAt(entry, kEntryEquippedPath);
    GameObject* lockMarker = ChildAt(entry, kEntryLockPath);
    SetShown(lockMarker, IsFlagSet(lock));
    if (IsFlagSet(equipped))
    {
        SetShown(equippedMarker, true);
        SetShown(lockMarker, false);
    }
    else
        SetShown(equippedMarker, false);
}

// The name's ink on a material's frame: white, or dark on a light frame (the light stone's white, the thunder,
// wind and ice stones' pale colours), whose white name could not be read.
constexpr VornaEngine::Color kNameOnDarkFrame{1.0f, 1.0f, 1.0f, 1.0f};
constexpr VornaEngine::Color kNameOnLightFrame{0.10f, 0.10f, 0.16f, 1.0f};
constexpr float kLightFrameLuminance = 0.6f;

VornaEngine::Color MaterialNameInk(const VornaEngine::Color& frame)
{
    const float luminance = 0.2126f * frame.r + 0.7152f * frame.g + 0.0722f * frame.b;
    return frame.a > 0.0f && luminance > kLightFrameLuminance ? kNameOnLightFrame : kNameOnDarkFrame;
}

void FillMaterialEntry(Controller* self, GameObject* entry, ManagedString* key, int32_t code, ManagedString* count)
{
    // The element's colour on the frame and the glow (none for a stack of no element, as before), and on the
    // picture, which an item of no element shows in white rather than not at all.
    const VornaEngine::Color colour = Stats()->GetColorByCode(code);
    Game::UILabel* name = LabelAt(entry, kEntryNamePath);
    game::menus::SetNameText(name, Localized(Numbered(kMaterialNamePrefix, code).c_str()));
    SetWidgetColor(name, MaterialNameInk(colour));
    game::SetLabelText(LabelAt(entry, kEntryLevelPath), Concat({Text(kHighlightA), count}));
    GameObject* icon = ChildAt(entry, kEntryIconPath);
    SetSpriteName(icon, Text(kMaterialSprite));
    SetWidgetColor(SpriteOn(icon), MaterialColourOf(code));
    SetWidgetColor(SpriteOn(ChildAt(entry, kEntryFramePath)), colour);
    GameObject* glow = ChildAt(entry, kEntryGlowPath);
    SetShown(glow, true);
    Component<VornaEngine::ParticleSystem>(glow)->set_startColor(colour);

    Game::ListEntryData* data = zentu::gen::NotNull(EntryDataOf(entry));
    data->rowKey = Call_System_Convert_ToInt32_String(key);
    data->itemValue = Call_System_Convert_ToInt32_String(count);
    // The stack's item code, for its popup: the row key is the stack's serial, which names the item only while
    // the stacks were made in code order (a potion's stack after the stones is not stone 100 + serial).
    data->extraValue = code;
    SetShown(ChildAt(entry, kEntryEquippedPath), false);
    SetShown(ChildAt(entry, kEntryLockPath), false);
    self->itemListBufferB->Add(AsObject(TextList({key, count})));
}

// The position of a slot class among the equipment slots; -1 for a class no slot has (the slot array's
// index error follows).
int32_t SlotIndexOf(int32_t slotClass)
{
    for (int32_t i = 0; i < 5; ++i)
        if (records::kEquipmentSlotClasses[i] == slotClass)
            return i;
    return -1;
}

} // namespace hub_item_list
using namespace hub_item_list;

void Game_MenuScreenControllerB_RefreshItemList_Boolean(Controller* self, bool resetScroll_, const ZentuMethod*)
{
    const int32_t tab = self->selectedTab;
    System::Collections::Hashtable* table = zentu::gen::NotNull(TableOfTab(tab));
    const int32_t n = table->Count();
    zentu::gen::Upcast<Game::Widget>(self->inventoryLabelA)
        ->set_width(tab == 3 ? kListLabelWidthMaterials : kListLabelWidthItems);
    GameObject* panel = self->inventoryPanel;
    GameObject* emptyMarker = ChildAt(panel, kEmptyMarkerPath);
    SetShown(emptyMarker, false);
    GameObject* labelBParent = ParentObjectOf(self->inventoryLabelB);
    SetShown(labelBParent, false);
    SetShown(self->inventoryGroupB, false);
    SetShown(self->inventoryGroupC, false);
    if (n <= 0)
    {
        SetShown(emptyMarker, true);
        SetCapacityLine(self, 0);
        return;
    }

    self->itemListEntries = NewArray(zentu::gen::kType_VornaEngine_GameObject, n);
    GameObject* gridObject = ChildAt(panel, kGridPath);
    VornaEngine::Transform* grid = TransformOf(gridObject);
    if (tab != 3)
    {
        Component<VornaEngine::Collider>(self->itemListEntryTemplate)->set_enabled(true);
        self->itemListBufferA = New_System_Collections_ArrayList();
        int32_t i = 0;
        ForEachRow(table,
                   [&](Game::TableRecord* row)
                   {
                       // The row's numbers are read before its entry is made, so a malformed row leaves no entry.
                       Call_System_Convert_ToInt32_String(RowColumn(row, 0));
                       GameObject* entry = NewEntry(self, grid);
                       At<GameObject*>(self->itemListEntries, i) = entry;
                       FillEquipmentEntry(self, entry, row);
                       ++i;
                   });
        SetShown(labelBParent, true);
        SetShown(self->inventoryGroupB, true);
        SetCapacityLine(self, n);
    }
    else
    {
        self->itemListBufferB = New_System_Collections_ArrayList();
        int32_t k = 0;
        ForEachRow(table,
                   [&](Game::TableRecord* row)
                   {
                       ManagedString* key = RowColumn(row, 2);
                       const int32_t code = ColumnInt(row, 0);
                       ManagedString* count = RowColumn(row, 34);
                       if (SameText(count, DefaultColumn()))
                           return;
                       GameObject* entry = NewEntry(self, grid);
                       At<GameObject*>(self->itemListEntries, k) = entry;
                       FillMaterialEntry(self, entry, key, code, count);
                       ++k;
                   });
        if (k <= 0)
            SetShown(emptyMarker, true);
        game::SetLabelText(self->inventoryLabelA, Localized(kMaterialsCaptionKey));
    }
    self->itemListEntryCount = n;

    Component<Game::Grid>(gridObject)->Arrange();
    if (resetScroll_)
    {
        auto* scroll = zentu::gen::NotNull(Component<Game::ScrollView>(ChildAt(panel, kScrollViewPath)));
        auto* behaviour = zentu::gen::Upcast<VornaEngine::Behaviour>(scroll);
        if (tab == 3)
        {
            scroll->ResetPosition();
            behaviour->set_enabled(false);
        }
        else
        {
            behaviour->set_enabled(true);
            scroll->ResetPosition();
        }
    }
}

void Game_MenuScreenControllerB_ClearItemList(Controller* self, const ZentuMethod*)
{
    for (int32_t i = 0; i < self->itemListEntryCount; ++i)
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(
            zentu::gen::Upcast<VornaEngine::Object>(At<GameObject*>(self->itemListEntries, i)));
    TransformOf(ChildAt(self->inventoryPanel, kGridPath))->DetachChildren();
}

void Game_MenuScreenControllerB_RefreshGemsLabel(Controller* self, const ZentuMethod*)
{
    game::SetLabelText(LabelAt(self->topBar, kGemsLabelPath), NumberText(kGemsFormat, BoxInt(Game::GameState::Gems())));
}

void Game_MenuScreenControllerB_RefreshEquippedSlots(Controller* self, const ZentuMethod*)
{
    ForEachRow(Game::GameState::GetCachedTableKind4(),
               [&](Game::TableRecord* row)
               {
                   const int32_t slot = ColumnInt(row, 36);
                   GameObject* slotObject = At<GameObject*>(self->equipmentSlots, SlotIndexOf(slot));
                   GameObject* icon = ChildAt(slotObject, kSlotIconPath);
                   GameObject* level = ChildAt(slotObject, kSlotLevelPath);
                   GameObject* frame = ChildAt(slotObject, kSlotFramePath);
                   SetShown(icon, false);
                   SetShown(level, false);
                   SetShown(frame, false);
                   if (!IsFlagSet(RowColumn(row, 1)))
                       return;
                   const Game::ItemRecord record = ItemRecordOf(ColumnInt(row, 0));
                   zentu::gen::NotNull(EntryDataOf(slotObject))->rowKey = slot;
                   SetShown(icon, true);
                   SetShown(level, true);
                   SetSpriteName(icon, record.icon);
                   game::SetLabelText(game::flow::LabelOn(level),
                                      Game::TableQuery::PrefixPositiveNumber(BoxInt(ColumnInt(row, 4))));
                   Game::GameState::SetItemSlotView(self->characterPreview, RowColumn(row, 0));
               });

    Stats();
    Game::PlayerStats::UpdateSetBonusFlag();
    const bool active = Statics_Game_PlayerStats()->setBonusActive;
    ManagedString* name = Game::PlayerStats::GetVariantName();
    const bool first = SameText(name, Text(kFirstSetName));
    const bool second = SameText(name, Text(kSecondSetName));
    VornaEngine::Color colour = kWhite;
    if (active && first)
        colour = kFirstSetColour;
    else if (active && second)
        colour = kSecondSetColour;
    for (int32_t i = 0; i < 5; ++i)
        SetWidgetColor(SpriteOn(ChildAt(At<GameObject*>(self->equipmentSlots, i), kSlotIconPath)), colour);

    self->RefreshCharacterStats();

    if (!(Game::GameState::ModeSlot() == 1 && Game::GameState::IntC() == 1))
    {
        zentu::vm::ManagedArray* renderers = zentu::gen::NotNull(self->previewTintRenderers);
        for (uint32_t i = 0; i < renderers->length; ++i)
        {
            auto* renderer = zentu::gen::NotNull(At<VornaEngine::SpriteRenderer*>(renderers, static_cast<int32_t>(i)));
            if (active)
            {
                if (first)
                    renderer->set_color(kFirstSetTint);
                else if (second)
                    renderer->set_color(kSecondSetTint);
                zentu::gen::Upcast<VornaEngine::Renderer>(renderer)->set_enabled(true);
            }
            else
                zentu::gen::Upcast<VornaEngine::Renderer>(renderer)->set_enabled(false);
        }
    }

    SetShown(self->previewPart1, false);
    SetShown(self->previewPart6, false);
    SetShown(self->previewPart2, false);
    SetShown(self->previewPart7, false);
    GameObject* setParts[3] = {self->previewPart3, self->previewPart4, self->previewPart5};
    VornaEngine::SpriteRenderer* setRenderers[3];
    for (int32_t i = 0; i < 3; ++i)
        setRenderers[i] = Component<VornaEngine::SpriteRenderer>(setParts[i]);
    Game::TableQuery::CheckItemSets();
    if (!active)
    {
        for (GameObject* part : setParts)
            SetShown(part, false);
        self->TintSetBonusBadge(2);
        return;
    }
    if (first)
    {
        SetShown(self->previewPart1, true);
        SetShown(self->previewPart6, true);
        for (int32_t i = 0; i < 3; ++i)
            SetSpriteOfPart(setParts[i], kFirstSetSprites[i]);
        self->TintSetBonusBadge(2);
    }
    else if (second)
    {
        SetShown(self->previewPart2, true);
        SetShown(self->previewPart7, true);
        for (int32_t i = 0; i < 3; ++i)
            SetSpriteOfPart(setParts[i], kSecondSetSprites[i]);
        self->TintSetBonusBadge(1);
    }
    for (int32_t i = 0; i < 3; ++i)
    {
        setRenderers[i]->set_color(colour);
        SetShown(setParts[i], true);
    }
}
