// The stage screen's owned-item list: one entry per row of the first saved item table (the mode-aware
// cached table), made from the scene's entry template under the list's grid, in the table's enumeration
// order, and removed again by the clear. Each entry's message button carries the row's serial, equipped
// text, item id, level and limit-break count, which the selection takes when the entry is touched.
#include "scripts/game/menus/StageItemSupport.h"
#include "scripts/game/menus/NameFit.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::stage_items;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace stage_item_list
{

using Controller = Game_MenuScreenControllerC_t;

// The base library's decimal conversion: a null text is 0, an empty or malformed one raises FormatException.
int32_t ToInt(ManagedString* text) { return Call_System_Convert_ToInt32_String(text); }

Game_Grid_t* GridOf(GameObject* list)
{
    return zentu::gen::NotNull(Component<Game_Grid_t>(ChildAt(list, kListGridPath)));
}

void FillEntry(GameObject* entry, Game_TableRecord_t* row)
{
    ManagedString* serialText = row->Column1;
    ManagedString* equippedText = row->Column2;
    ManagedString* itemText = row->Column3;
    ManagedString* levelText = row->Column5;
    ManagedString* raisesText = row->Column6;
    ManagedString* flagText = row->Column34;
    const int32_t itemId = ToInt(itemText);
    const Game_ItemRecord_t item =
        Call_Game_ItemTable_GetRecord_Int32(zentu::gen::NotNull(Call_Game_ItemTable_get_Instance()), itemId);

    Game_UILabel_t* name = LabelAt(entry, kEntryNamePath);
    game::menus::SetNameText(name, item.name);
    SetWidgetColor(name, Call_Game_PlayerStats_GetItemGradeColor_Int32(
                             zentu::gen::NotNull(Call_Game_PlayerStats_get_Instance()), itemId));
    game::SetLabelText(LabelAt(entry, kEntryLevelPath),
                       Call_Game_TableQuery_PrefixPositiveNumber_Object(BoxInt(ToInt(levelText))));
    Call_Game_AtlasSprite_set_spriteName_String(zentu::gen::NotNull(SpriteOn(ChildAt(entry, kEntryIconPath))),
                                                item.icon);
    SetWidgetColor(SpriteOn(ChildAt(entry, kEntryTintPath)), 0.65f, 0.65f, 0.65f, 1.0f);
    Call_Game_AtlasSprite_set_spriteName_String(zentu::gen::NotNull(SpriteOn(ChildAt(entry, kEntryMaterialPath))),
                                                Text(Numbered(kMaterialSpritePrefix, item.spriteNumber)));

    auto* button = zentu::gen::NotNull(Component<Game_ButtonMessage_t>(entry));
    button->intArg1 = ToInt(serialText);
    button->intArg2 = itemId;
    button->intArg3 = ToInt(levelText);
    button->intArg4 = ToInt(raisesText);
    button->textArg = equippedText;

    GameObject* flag = ChildAt(entry, kEntryFlagPath);
    GameObject* equipped = ChildAt(entry, kEntryEquippedPath);
    SetShown(flag, SameText(flagText, YesValue()));
    if (SameText(equippedText, YesValue()))
    {
        SetShown(equipped, true);
        SetShown(flag, false);
    }
    else
        SetShown(equipped, false);
}

} // namespace stage_item_list
using namespace stage_item_list;

void Game_MenuScreenControllerC_ClearItemList(Controller* self, const ZentuMethod*)
{
    for (int32_t i = 0; i < self->listEntryCount; ++i)
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(
            reinterpret_cast<VornaEngine_Object_t*>(At<GameObject*>(self->listEntries, i)));
    Call_VornaEngine_Transform_DetachChildren(Call_VornaEngine_Component_get_transform(
        reinterpret_cast<VornaEngine_Component_t*>(GridOf(FindObject(kListPanelName)))));
}

void Game_MenuScreenControllerC_BuildItemList(Controller* self, const ZentuMethod*)
{
    System_Collections_Hashtable_t* rows = zentu::gen::NotNull(Call_Game_GameState_GetCachedTableKind1());
    const int32_t n = CallVirtual_System_Collections_Hashtable_get_Count(rows);
    GameObject* list = FindObject(kListPanelName);
    self->listEntries = NewArray(zentu::gen::kType_VornaEngine_GameObject, n);
    GameObject* gridObject = ChildAt(list, kListGridPath);
    VornaEngine_Transform_t* gridTransform = TransformOf(gridObject);

    GameObject* prefab = zentu::gen::NotNull(self->listEntryPrefab);
    Call_VornaEngine_Collider_set_enabled_Boolean(zentu::gen::NotNull(Component<VornaEngine_Collider_t>(prefab)), true);

    int32_t i = 0;
    auto* entries = reinterpret_cast<ManagedObject*>(CallVirtual_System_Collections_Hashtable_GetEnumerator(rows));
    while (CallInterface_System_Collections_IEnumerator_MoveNext(entries))
    {
        Game_TableRecord_t* row = zentu::gen::NotNull(
            Cast_Game_TableRecord(CallInterface_System_Collections_IDictionaryEnumerator_get_Value(entries)));
        GameObject* entry = IsInst_VornaEngine_GameObject(reinterpret_cast<ManagedObject*>(
            Call_VornaEngine_Object_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion(
                reinterpret_cast<VornaEngine_Object_t*>(prefab), VornaEngine_Vector3_t{0, 0, 0},
                Call_VornaEngine_Quaternion_get_identity())));
        At<GameObject*>(self->listEntries, i) = entry;
        SetShown(entry, true);
        VornaEngine_Transform_t* t = TransformOf(entry);
        Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(t, gridTransform);
        Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(t, VornaEngine_Vector3_t{1, 1, 1});
        Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(t, VornaEngine_Vector3_t{0, 0, 0});
        FillEntry(entry, row);
        ++i;
    }
    self->listEntryCount = n;

    CallVirtual_Game_Grid_Arrange(zentu::gen::NotNull(Component<Game_Grid_t>(gridObject)));
    auto* scroll = zentu::gen::NotNull(Component<Game_ScrollView_t>(ChildAt(list, kListScrollPath)));
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(scroll), true);
    Call_Game_ScrollView_ResetPosition(scroll);
}
