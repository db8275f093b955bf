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
    VornaEngine_Transform_t* parent = Call_VornaEngine_Transform_get_parent(Call_VornaEngine_Component_get_transform(
        zentu::gen::NotNull(reinterpret_cast<VornaEngine_Component_t*>(component))));
    return Call_VornaEngine_Component_get_gameObject(
        zentu::gen::NotNull(reinterpret_cast<VornaEngine_Component_t*>(parent)));
}

void SetCapacityLine(Controller* self, int32_t count)
{
    game::SetLabelText(
        self->inventoryLabelA,
        Concat({Text(kCapacityPrefix), Localized(kCapacityCaptionKey), Text(kCapacitySeparator), Decimal(count),
                Text(kCapacitySeparator2), Decimal(Statics_Game_GameState()->InventoryCapacity)}));
}

System_Collections_ArrayList_t* TextList(std::initializer_list<ManagedString*> texts)
{
    System_Collections_ArrayList_t* list = New_System_Collections_ArrayList();
    for (ManagedString* text : texts)
        CallVirtual_System_Collections_ArrayList_Add_Object(list, AsObject(text));
    return list;
}

// A clone of the template, active, under the grid at scale 1 and the grid's origin.
GameObject* NewEntry(Controller* self, VornaEngine_Transform_t* grid)
{
    return hub_actions::CloneUnder(self->itemListEntryTemplate, grid);
}

void FillEquipmentEntry(Controller* self, GameObject* entry, Game_TableRecord_t* row)
{
    ManagedString* key = RowColumn(row, 2);
    ManagedString* equipped = RowColumn(row, 1);
    ManagedString* item = RowColumn(row, 0);
    ManagedString* level = RowColumn(row, 4);
    ManagedString* steps = RowColumn(row, 5);
    ManagedString* lock = RowColumn(row, 33);
    const int32_t itemId = Call_System_Convert_ToInt32_String(item);
    const Game_ItemRecord_t record = ItemRecordOf(itemId);

    Game_UILabel_t* name = LabelAt(entry, kEntryNamePath);
    game::menus::SetNameText(name, record.name);
    SetWidgetColor(name, Call_Game_PlayerStats_GetItemGradeColor_Int32(Stats(), itemId));
    game::SetLabelText(LabelAt(entry, kEntryLevelPath), Call_Game_TableQuery_PrefixPositiveNumber_Object(
                                                            BoxInt(Call_System_Convert_ToInt32_String(level))));
    SetSpriteName(ChildAt(entry, kEntryIconPath), record.icon);
    SetWidgetColor(SpriteOn(ChildAt(entry, kEntryFramePath)), 0.65f, 0.65f, 0.65f, 1.0f);
    SetShown(ChildAt(entry, kEntryGlowPath), false);

    Game_ListEntryData_t* data = zentu::gen::NotNull(EntryDataOf(entry));
    data->rowKey = Call_System_Convert_ToInt32_String(key);
    data->itemValue = itemId;
    data->level = Call_System_Convert_ToInt32_String(level);
    data->extraValue = Call_System_Convert_ToInt32_String(steps);
    data->equippedText = equipped;
    CallVirtual_System_Collections_ArrayList_Add_Object(self->itemListBufferA,
                                                        AsObject(TextList({key, item, level, steps, equipped})));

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
constexpr VornaEngine_Color_t kNameOnDarkFrame{1.0f, 1.0f, 1.0f, 1.0f};
constexpr VornaEngine_Color_t kNameOnLightFrame{0.10f, 0.10f, 0.16f, 1.0f};
constexpr float kLightFrameLuminance = 0.6f;

VornaEngine_Color_t MaterialNameInk(const VornaEngine_Color_t& frame)
{
    const float luminance = 0.2126f * frame.r + 0.7152f * frame.g + 0.0722f * frame.b;
    return frame.a > 0.0f && luminance > kLightFrameLuminance ? kNameOnLightFrame : kNameOnDarkFrame;
}

void FillMaterialEntry(Controller* self, GameObject* entry, ManagedString* key, int32_t code, ManagedString* count)
{
    // The element's colour on the frame and the glow (none for a stack of no element, as before), and on the
    // picture, which an item of no element shows in white rather than not at all.
    const VornaEngine_Color_t colour = Call_Game_PlayerStats_GetColorByCode_Int32(Stats(), code);
    Game_UILabel_t* name = LabelAt(entry, kEntryNamePath);
    game::menus::SetNameText(name, Localized(Numbered(kMaterialNamePrefix, code).c_str()));
    SetWidgetColor(name, MaterialNameInk(colour));
    game::SetLabelText(LabelAt(entry, kEntryLevelPath), Concat({Text(kHighlightA), count}));
    GameObject* icon = ChildAt(entry, kEntryIconPath);
    SetSpriteName(icon, Text(kMaterialSprite));
    SetWidgetColor(SpriteOn(icon), MaterialColourOf(code));
    SetWidgetColor(SpriteOn(ChildAt(entry, kEntryFramePath)), colour);
    GameObject* glow = ChildAt(entry, kEntryGlowPath);
    SetShown(glow, true);
    Call_VornaEngine_ParticleSystem_set_startColor_VornaEngine_Color(
        zentu::gen::NotNull(Component<VornaEngine_ParticleSystem_t>(glow)), colour);

    Game_ListEntryData_t* data = zentu::gen::NotNull(EntryDataOf(entry));
    data->rowKey = Call_System_Convert_ToInt32_String(key);
    data->itemValue = Call_System_Convert_ToInt32_String(count);
    // The stack's item code, for its popup: the row key is the stack's serial, which names the item only while
    // the stacks were made in code order (a potion's stack after the stones is not stone 100 + serial).
    data->extraValue = code;
    SetShown(ChildAt(entry, kEntryEquippedPath), false);
    SetShown(ChildAt(entry, kEntryLockPath), false);
    CallVirtual_System_Collections_ArrayList_Add_Object(self->itemListBufferB, AsObject(TextList({key, count})));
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
    System_Collections_Hashtable_t* table = zentu::gen::NotNull(TableOfTab(tab));
    const int32_t n = CallVirtual_System_Collections_Hashtable_get_Count(table);
    Call_Game_Widget_set_width_Int32(zentu::gen::NotNull(reinterpret_cast<Game_Widget_t*>(self->inventoryLabelA)),
                                     tab == 3 ? kListLabelWidthMaterials : kListLabelWidthItems);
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
    VornaEngine_Transform_t* grid = TransformOf(gridObject);
    if (tab != 3)
    {
        Call_VornaEngine_Collider_set_enabled_Boolean(
            zentu::gen::NotNull(Component<VornaEngine_Collider_t>(self->itemListEntryTemplate)), true);
        self->itemListBufferA = New_System_Collections_ArrayList();
        int32_t i = 0;
        ForEachRow(table,
                   [&](Game_TableRecord_t* row)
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
                   [&](Game_TableRecord_t* row)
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

    CallVirtual_Game_Grid_Arrange(zentu::gen::NotNull(Component<Game_Grid_t>(gridObject)));
    if (resetScroll_)
    {
        auto* scroll = zentu::gen::NotNull(Component<Game_ScrollView_t>(ChildAt(panel, kScrollViewPath)));
        auto* behaviour = reinterpret_cast<VornaEngine_Behaviour_t*>(scroll);
        if (tab == 3)
        {
            Call_Game_ScrollView_ResetPosition(scroll);
            Call_VornaEngine_Behaviour_set_enabled_Boolean(behaviour, false);
        }
        else
        {
            Call_VornaEngine_Behaviour_set_enabled_Boolean(behaviour, true);
            Call_Game_ScrollView_ResetPosition(scroll);
        }
    }
}

void Game_MenuScreenControllerB_ClearItemList(Controller* self, const ZentuMethod*)
{
    for (int32_t i = 0; i < self->itemListEntryCount; ++i)
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(
            reinterpret_cast<VornaEngine_Object_t*>(At<GameObject*>(self->itemListEntries, i)));
    Call_VornaEngine_Transform_DetachChildren(TransformOf(ChildAt(self->inventoryPanel, kGridPath)));
}

void Game_MenuScreenControllerB_RefreshGemsLabel(Controller* self, const ZentuMethod*)
{
    game::SetLabelText(LabelAt(self->topBar, kGemsLabelPath),
                       NumberText(kGemsFormat, BoxInt(Call_Game_GameState_get_Gems())));
}

void Game_MenuScreenControllerB_RefreshEquippedSlots(Controller* self, const ZentuMethod*)
{
    ForEachRow(Call_Game_GameState_GetCachedTableKind4(),
               [&](Game_TableRecord_t* row)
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
                   const Game_ItemRecord_t record = ItemRecordOf(ColumnInt(row, 0));
                   zentu::gen::NotNull(EntryDataOf(slotObject))->rowKey = slot;
                   SetShown(icon, true);
                   SetShown(level, true);
                   SetSpriteName(icon, record.icon);
                   game::SetLabelText(game::flow::LabelOn(level),
                                      Call_Game_TableQuery_PrefixPositiveNumber_Object(BoxInt(ColumnInt(row, 4))));
                   Call_Game_GameState_SetItemSlotView_VornaEngine_GameObject_String(self->characterPreview,
                                                                                     RowColumn(row, 0));
               });

    Stats();
    Call_Game_PlayerStats_UpdateSetBonusFlag();
    const bool active = Statics_Game_PlayerStats()->setBonusActive;
    ManagedString* name = Call_Game_PlayerStats_GetVariantName();
    const bool first = SameText(name, Text(kFirstSetName));
    const bool second = SameText(name, Text(kSecondSetName));
    VornaEngine_Color_t colour = kWhite;
    if (active && first)
        colour = kFirstSetColour;
    else if (active && second)
        colour = kSecondSetColour;
    for (int32_t i = 0; i < 5; ++i)
        SetWidgetColor(SpriteOn(ChildAt(At<GameObject*>(self->equipmentSlots, i), kSlotIconPath)), colour);

    Call_Game_MenuScreenControllerB_RefreshCharacterStats(self);

    if (!(Call_Game_GameState_get_ModeSlot() == 1 && Call_Game_GameState_get_IntC() == 1))
    {
        zentu::vm::ManagedArray* renderers = zentu::gen::NotNull(self->previewTintRenderers);
        for (uint32_t i = 0; i < renderers->length; ++i)
        {
            auto* renderer = zentu::gen::NotNull(At<VornaEngine_SpriteRenderer_t*>(renderers, static_cast<int32_t>(i)));
            if (active)
            {
                if (first)
                    Call_VornaEngine_SpriteRenderer_set_color_VornaEngine_Color(renderer, kFirstSetTint);
                else if (second)
                    Call_VornaEngine_SpriteRenderer_set_color_VornaEngine_Color(renderer, kSecondSetTint);
                Call_VornaEngine_Renderer_set_enabled_Boolean(reinterpret_cast<VornaEngine_Renderer_t*>(renderer),
                                                              true);
            }
            else
                Call_VornaEngine_Renderer_set_enabled_Boolean(reinterpret_cast<VornaEngine_Renderer_t*>(renderer),
                                                              false);
        }
    }

    SetShown(self->previewPart1, false);
    SetShown(self->previewPart6, false);
    SetShown(self->previewPart2, false);
    SetShown(self->previewPart7, false);
    GameObject* setParts[3] = {self->previewPart3, self->previewPart4, self->previewPart5};
    VornaEngine_SpriteRenderer_t* setRenderers[3];
    for (int32_t i = 0; i < 3; ++i)
        setRenderers[i] = Component<VornaEngine_SpriteRenderer_t>(setParts[i]);
    Call_Game_TableQuery_CheckItemSets();
    if (!active)
    {
        for (GameObject* part : setParts)
            SetShown(part, false);
        Call_Game_MenuScreenControllerB_TintSetBonusBadge_Int32(self, 2);
        return;
    }
    if (first)
    {
        SetShown(self->previewPart1, true);
        SetShown(self->previewPart6, true);
        for (int32_t i = 0; i < 3; ++i)
            SetSpriteOfPart(setParts[i], kFirstSetSprites[i]);
        Call_Game_MenuScreenControllerB_TintSetBonusBadge_Int32(self, 2);
    }
    else if (second)
    {
        SetShown(self->previewPart2, true);
        SetShown(self->previewPart7, true);
        for (int32_t i = 0; i < 3; ++i)
            SetSpriteOfPart(setParts[i], kSecondSetSprites[i]);
        Call_Game_MenuScreenControllerB_TintSetBonusBadge_Int32(self, 1);
    }
    for (int32_t i = 0; i < 3; ++i)
    {
        Call_VornaEngine_SpriteRenderer_set_color_VornaEngine_Color(zentu::gen::NotNull(setRenderers[i]), colour);
        SetShown(setParts[i], true);
    }
}
