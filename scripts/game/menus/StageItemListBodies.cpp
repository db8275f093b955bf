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

using Controller = Game::MenuScreenControllerC;

// The base library's decimal conversion: a null text is 0, an empty or malformed one raises FormatException.
int32_t ToInt(ManagedString* text) { return Call_System_Convert_ToInt32_String(text); }

Game::Grid* GridOf(GameObject* list)
{
    return zentu::gen::NotNull(Component<Game::Grid>(ChildAt(list, kListGridPath)));
}

// The row keeps its numbers as text, so the serial, item id, level and raise count go through
// ToInt. The item id then picks the item table's record, which supplies the name, icon and sprite
// number; the row itself only supplies what differs between two owned copies of one item.
void FillEntry(GameObject* entry, Game::TableRecord* row)
{
    ManagedString* serialText = row->Column1;
    ManagedString* equippedText = row->Column2;
    ManagedString* itemText = row->Column3;
    ManagedString* levelText = row->Column5;
    ManagedString* raisesText = row->Column6;
    ManagedString* flagText = row->Column34;
    const int32_t itemId = ToInt(itemText);
    const Game::ItemRecord item = Game::ItemTable::Instance()->GetRecord(itemId);

    Game::UILabel* name = LabelAt(entry, kEntryNamePath);
    game::menus::SetNameText(name, item.name);
    SetWidgetColor(name, Game::PlayerStats::Instance()->GetItemGradeColor(itemId));
    game::SetLabelText(LabelAt(entry, kEntryLevelPath),
                       Game::TableQuery::PrefixPositiveNumber(BoxInt(ToInt(levelText))));
    SpriteOn(ChildAt(entry, kEntryIconPath))->set_spriteName(item.icon);
    SetWidgetColor(SpriteOn(ChildAt(entry, kEntryTintPath)), 0.65f, 0.65f, 0.65f, 1.0f);
    zentu::gen::NotNull(SpriteOn(ChildAt(entry, kEntryMaterialPath)))
        ->set_spriteName(Text(Numbered(kMaterialSpritePrefix, item.spriteNumber)));

    // SelectItem reads these values back by position: serial 1, equipped text 2, item id 3, level
    // 4, raise count 5. A change to what a field carries here needs the same change in that
    // reader, which raises an invalid-cast error on a wrong kind.
    auto* button = zentu::gen::NotNull(Component<Game::ButtonMessage>(entry));
    button->intArg1 = ToInt(serialText);
    button->intArg2 = itemId;
    button->intArg3 = ToInt(levelText);
    button->intArg4 = ToInt(raisesText);
    button->textArg = equippedText;

    GameObject* flag = ChildAt(entry, kEntryFlagPath);
    GameObject* equipped = ChildAt(entry, kEntryEquippedPath);
    SetShown(flag, SameText(flagText, YesValue()));
    // The equipped marker wins over the flag marker: a row with both columns set first shows its
    // flag, then has it hidden again here. The flag must therefore be handled before this test.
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
            zentu::gen::Upcast<VornaEngine::Object>(At<GameObject*>(self->listEntries, i)));
    // Detaching empties the grid at once, so a rebuild that follows directly, as in ConfirmSell,
    // arranges the new entries without the old ones.
    GridOf(FindObject(kListPanelName))->transform()->DetachChildren();
}

// Builds without removing earlier entries, and replaces the array that refers to them. Callers
// with a filled list must run ClearItemList first, or it can no longer reach the old entries.
void Game_MenuScreenControllerC_BuildItemList(Controller* self, const ZentuMethod*)
{
    System::Collections::Hashtable* rows = zentu::gen::NotNull(Game::GameState::GetCachedTableKind1());
    const int32_t n = rows->Count();
    GameObject* list = FindObject(kListPanelName);
    // One slot per row; a table without rows gives an empty array, and the loop below is then
    // skipped.
    self->listEntries = NewArray(zentu::gen::kType_VornaEngine_GameObject, n);
    GameObject* gridObject = ChildAt(list, kListGridPath);
    VornaEngine::Transform* gridTransform = TransformOf(gridObject);

    GameObject* prefab = zentu::gen::NotNull(self->listEntryPrefab);
    // Set on the template before it is copied, so that the entries can be touched.
    Component<VornaEngine::Collider>(prefab)->set_enabled(true);

    int32_t i = 0;
    auto* entries = zentu::gen::Upcast<ManagedObject>(rows->GetEnumerator());
    while (CallInterface_System_Collections_IEnumerator_MoveNext(entries))
    {
        Game::TableRecord* row = zentu::gen::NotNull(
            Cast_Game_TableRecord(CallInterface_System_Collections_IDictionaryEnumerator_get_Value(entries)));
        GameObject* entry = IsInst_VornaEngine_GameObject(
            Call_VornaEngine_Object_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion(
                zentu::gen::Upcast<VornaEngine::Object>(prefab), VornaEngine::Vector3{0, 0, 0},
                VornaEngine::Quaternion::identity()));
        At<GameObject*>(self->listEntries, i) = entry;
        SetShown(entry, true);
        VornaEngine::Transform* t = TransformOf(entry);
        // The scale and position are relative to the parent, so they are written after the entry
        // has been put under the grid.
        t->set_parent(gridTransform);
        t->set_localScale(VornaEngine::Vector3{1, 1, 1});
        t->set_localPosition(VornaEngine::Vector3{0, 0, 0});
        FillEntry(entry, row);
        ++i;
    }
    self->listEntryCount = n;

    // Until this call the entries all sit at the grid's origin. Arranging has to wait for the last
    // one, and the scroll position is reset once the layout stands.
    Component<Game::Grid>(gridObject)->Arrange();
    auto* scroll = zentu::gen::NotNull(Component<Game::ScrollView>(ChildAt(list, kListScrollPath)));
    zentu::gen::Upcast<VornaEngine::Behaviour>(scroll)->set_enabled(true);
    scroll->ResetPosition();
}
