// The hub menu's inventory tabs and item selection: a tab button rebuilds the list of its tab and dims the
// others; a list entry selects its item and opens the detail (or, while selling, marks it for sale); a
// material entry opens its popup with name, icon, count and description; the detail's arrows step to the
// neighbouring unequipped row; an equipment slot selects the item equipped there; two buttons hand over to
// the menu popup's pages, refused once the second run has ended.
#include "scripts/game/menus/HubItemSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::hub_items;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace hub_inventory_tabs
{

// Game data: the menu popup's page message, the notices' keys, the material popup's children and texts,
// the slot log's labels.
constexpr const char* kPageMessage = "OpenPanel";
constexpr const char* kModeOneOverKey = "menu.mode_one_over";
constexpr const char* kLockedNoticeKey = "menu.locked_notice";
constexpr const char* kPopupNamePath = "Name";
constexpr const char* kPopupCountPath = "Count";
constexpr const char* kPopupCaptionPath = "Caption";
constexpr const char* kPopupDescriptionPath = "Description";
constexpr const char* kPopupIconPath = "Icon";
constexpr const char* kPopupEffectPath = "Effect";
constexpr const char* kMaterialCaptionKey = "menu.item.material";
constexpr const char* kMaterialDescriptionPrefix = "menu.material.desc_";
constexpr const char* kCountPrefix = "x";
constexpr const char* kLogLabel1 = "Slot item: row ";
constexpr const char* kLogLabel2 = ", item ";
constexpr const char* kLogLabel3 = ", value ";
constexpr const char* kLogLevelLabel = ", level ";
constexpr float kDimmedTabAlpha = 0.35f;

// Both values must be 1: with the mode slot at 0, an IntC of 1 refuses nothing.
bool ModeOneOver() { return Game::GameState::ModeSlot() == 1 && Game::GameState::IntC() == 1; }
int32_t Count(System::Collections::ArrayList* list) { return list->Count(); }
ManagedObject* Item(System::Collections::ArrayList* list, int32_t i) { return list->get_Item(i); }
// The buffers are lists of lists: the outer index picks a list entry, and RowText and RowInt then
// read one of its columns.
System::Collections::ArrayList* RowAt(System::Collections::ArrayList* rows, int32_t i)
{
    return zentu::gen::Upcast<System::Collections::ArrayList>(Cast_System_Collections_ArrayList(Item(rows, i)));
}
// A buffered column as a text (null stays null) and as a number (the base library's decimal conversion).
ManagedString* RowText(System::Collections::ArrayList* row, int32_t i)
{
    ManagedObject* value = Item(row, i);
    return value == nullptr ? nullptr : zentu::gen::Upcast<System::Object>(value)->ToString();
}
// A null column reads as 0, because the base library converts a null string to 0; a text that is
// not a number raises instead.
int32_t RowInt(System::Collections::ArrayList* row, int32_t i)
{
    return Call_System_Convert_ToInt32_String(RowText(row, i));
}

// The popup is reached by its object name and takes the page number boxed, as the message carries
// an object.
void SendPage(int32_t page) { SendTo(kPopupObjectName, kPageMessage, BoxInt(page)); }

// A page of the menu popup (the shop's tabs and the popup root's windows) opens over a clear hub.
void OpenPageOverHub(Controller* self, int32_t page)
{
    ClearHubForWindow(self);
    SendPage(page);
}

// Turns an entry's sale mark over. The check object's visibility is the mark's state on screen,
// and itemListColumns holds the matching record, so the two must change together. An unmark finds
// its record by the row number alone, whatever id and level were stored with it.
void ToggleSaleMark(Controller* self, GameObject* entry, int32_t row, int32_t id, int32_t level)
{
    // An entry whose equipped or lock marker shows can't be put up for sale; the tap then changes
    // neither the check nor the list.
    if (ChildAt(entry, kEntryEquippedPath)->activeInHierarchy() || ChildAt(entry, kEntryLockPath)->activeInHierarchy())
        return;
    GameObject* check = ChildAt(entry, kEntryCheckPath);
    if (!check->activeInHierarchy())
    {
        // The record is row, id, level in this order: row 12, id 305, level 4 is stored as {12,
        // 305, 4}. Element 0 must stay the row, since unmarking compares it.
        zentu::vm::ManagedArray* values = NewArray(zentu::gen::kType_System_Int32, 3);
        At<int32_t>(values, 0) = row;
        At<int32_t>(values, 1) = id;
        At<int32_t>(values, 2) = level;
        zentu::gen::NotNull(self->itemListColumns)->Add(AsObject(values));
        SetShown(check, true);
        return;
    }
    System::Collections::ArrayList* marked = zentu::gen::NotNull(self->itemListColumns);
    for (int32_t i = 0; i < Count(marked); ++i)
    {
        ManagedObject* element = Item(marked, i);
        if (At<int32_t>(SaleMark(element), 0) == row)
            marked->Remove(element);
    }
    SetShown(check, false);
}

// The popup of the material stack whose item code the entry carries.
void OpenMaterialPopup(Controller* self, int32_t id100)
{
    GameObject* popup = self->popupG;
    SetShown(popup, true);
    // One code drives the whole popup: the record's icon, the colour, the name, the count and the
    // description are all looked up by id100.
    const Game::ItemRecord record = ItemRecordOf(id100);
    // The same colour tints the icon, the particle effect and, at the end, the name label.
    const VornaEngine::Color colour = MaterialColourOf(id100);
    game::SetLabelText(LabelAt(popup, kPopupCaptionPath), Localized(kMaterialCaptionKey));
    Game::UILabel* name = LabelAt(popup, kPopupNamePath);
    game::SetLabelText(name, Localized(Numbered(kMaterialNamePrefix, id100).c_str()));
    GameObject* icon = ChildAt(popup, kPopupIconPath);
    SetSpriteName(icon, record.icon);
    SetWidgetColor(SpriteOn(icon), colour);
    Component<VornaEngine::ParticleSystem>(ChildAt(popup, kPopupEffectPath))->set_startColor(colour);
    // The count is looked up at opening and written behind the prefix, so a stack of 7 shows as
    // "x7".
    game::SetLabelText(LabelAt(popup, kPopupCountPath),
                       Concat({Text(kCountPrefix), Decimal(Game::TableQuery::FindTableKind9Int(id100))}));
    game::SetLabelText(LabelAt(popup, kPopupDescriptionPath),
                       Localized(Numbered(kMaterialDescriptionPrefix, id100).c_str()));
    SetWidgetColor(name, colour);
}

} // namespace hub_inventory_tabs
using namespace hub_inventory_tabs;

// Closes what lies open over the hub before another window takes its place. The online client's
// windows go first, one per call until it reports none left; the limit of 16 ends the loop even if
// it keeps answering true. Without the online object or its component this part is skipped.
void game::menus::hub_items::ClearHubForWindow(Controller* self)
{
    if (GameObject* online = VornaEngine::GameObject::Find(Text(game::roles::kOnlineControllerObject)))
        if (auto* client = Component<Game::OnlineMenuController>(online))
            for (int32_t open = 0; open < 16 && client->CloseTopWindow(); ++open)
            {
            }
    // At most one of the two is closed per call: with the inventory open, the sub-panel's flag
    // isn't looked at. The toggle serves as a close here because it runs only while the flag is
    // set.
    if (self->inventoryOpen)
        self->CloseInventory();
    else if (self->characterSubPanelOpen)
        self->ToggleCharacterSubPanel();
}

void Game_MenuScreenControllerB_SelectInventoryTab_System_Collections_ArrayList(
    Controller* self, System::Collections::ArrayList* payload_, const ZentuMethod*)
{
    game::flow::PlayClick();
    // Element 0 of a button's payload is kept for the sending object, so the first argument sits
    // at index 1.
    const int32_t tab = PayloadInt(payload_, 1);
    // A tap on the tab already shown leaves its list and any running sale selection alone.
    if (tab < 0 || tab == self->selectedTab)
        return;
    // The new tab must be stored and the old list cleared before the highlight call, which lights
    // the tab stored here and also builds the new list.
    self->selectedTab = tab;
    self->ClearItemList();
    self->HighlightSelectedTab();
    self->ExitSellSelection();
}

// Does more than its name says: after the lighting it rebuilds the item list, so callers clear the
// old entries first. Every tab is dimmed and then the selected one is set to full alpha, which
// saves remembering the previous tab; selectedTab must therefore be a valid index into
// inventoryTabs.
void Game_MenuScreenControllerB_HighlightSelectedTab(Controller* self, const ZentuMethod*)
{
    for (int32_t i = 0; i < self->inventoryTabCount; ++i)
        CallVirtual_Game_RectBase_set_alpha_Single(
            zentu::gen::NotNull(zentu::gen::Upcast<Game::RectBase>(SpriteOn(At<GameObject*>(self->inventoryTabs, i)))),
            kDimmedTabAlpha);
    CallVirtual_Game_RectBase_set_alpha_Single(zentu::gen::NotNull(zentu::gen::Upcast<Game::RectBase>(
                                                   SpriteOn(At<GameObject*>(self->inventoryTabs, self->selectedTab)))),
                                               1.0f);
    self->RefreshItemList(true);
}

void Game_MenuScreenControllerB_OnItemEntryClicked_System_Collections_ArrayList(
    Controller* self, System::Collections::ArrayList* payload_, const ZentuMethod*)
{
    game::flow::PlayClick();
    // The entry's payload is: 0 the entry object, 1 row, 2 mark, 3 id, 4 level, 5 value4. The
    // buffered rows read by the detail's arrows use another column order.
    const int32_t row = PayloadInt(payload_, 1);
    ManagedString* mark = PayloadText(payload_, 2);
    const int32_t id = PayloadInt(payload_, 3);
    const int32_t level = PayloadInt(payload_, 4);
    const int32_t value4 = PayloadInt(payload_, 5);
    if (row < 0)
        return;
    // Tab 3 lists materials, whose value4 is the item code for the popup. It is tested before the
    // sale mode, so a material entry opens its popup even while selling and is not marked.
    if (self->selectedTab == 3)
    {
        OpenMaterialPopup(self, value4);
        return;
    }
    if (!self->sellSelectionMode)
    {
        // The five selection fields describe one item and are set together before the detail is
        // refreshed; the item actions later read the row, id, level and value4 from them.
        self->selectedItemRow = row;
        self->selectedItemId = id;
        self->selectedItemLevel = level;
        self->selectedItemValue4 = value4;
        self->selectedItemMark = mark;
        self->RefreshItemDetail();
        return;
    }
    GameObject* entry = IsInst_VornaEngine_GameObject(Item(payload_, 0));
    // The type test gives null both for a missing object and for one of another type; only the
    // second case raises here.
    if (entry == nullptr && Item(payload_, 0) != nullptr)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewInvalidCast("A list entry's object is not a GameObject."));
    ToggleSaleMark(self, entry, row, id, level);
}

void Game_MenuScreenControllerB_ClosePopupG(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    SetShown(self->popupG, false);
}

// Finds the selected item in the buffered list by its row number and moves the selection by the
// payload's step. If no buffered row matches, nothing changes.
void Game_MenuScreenControllerB_StepSelectedItem_System_Collections_ArrayList(Controller* self,
                                                                              System::Collections::ArrayList* payload_,
                                                                              const ZentuMethod*)
{
    game::flow::PlayClick();
    const int32_t step = PayloadInt(payload_, 1);
    System::Collections::ArrayList* rows = zentu::gen::NotNull(self->itemListBufferA);
    const int32_t n = Count(rows);
    for (int32_t i = 0; i < n; ++i)
    {
        if (RowInt(RowAt(rows, i), 0) != self->selectedItemRow)
            continue;
        // Forward stops at the last entry, backward already at index 1. With five entries a step
        // of 1 does nothing at index 4, and a step of -1 goes from 2 to 1 but not on to 0.
        if ((step > 0 && i == n - 1) || ((i == 0 || i == 1) && step < 0))
            return;
        System::Collections::ArrayList* target = RowAt(rows, i + step);
        // The target is taken only if its mark column holds the cleared flag. Otherwise the
        // selection stays where it is; the search doesn't go on to a later entry.
        if (SameText(RowText(target, 4), ClearedFlagText()))
        {
            // Buffered columns are 0 row, 1 id, 2 level, 3 value4, 4 mark.
            self->selectedItemRow = RowInt(target, 0);
            self->selectedItemId = RowInt(target, 1);
            self->selectedItemValue4 = RowInt(target, 3);
            self->selectedItemLevel = RowInt(target, 2);
            self->selectedItemMark = RowText(target, 4);
            self->RefreshItemDetail();
        }
        return;
    }
}

// Raises value4 in the selection alone and redraws the detail; the owned row is not written here.
void Game_MenuScreenControllerB_IncrementSelectedItemValue4(Controller* self, const ZentuMethod*)
{
    self->selectedItemValue4 += 1;
    self->RefreshItemDetail();
}

void Game_MenuScreenControllerB_OnEquipmentSlotClicked_System_Collections_ArrayList(
    Controller* self, System::Collections::ArrayList* payload_, const ZentuMethod*)
{
    game::flow::PlayClick();
    const int32_t slot = PayloadInt(payload_, 1);
    // Slots count from 1, so 0 and negative numbers are ignored.
    if (slot < 1)
        return;
    zentu::gen::NotNull(Game::GameState::Instance());
    System::Collections::ArrayList* equipped = zentu::gen::NotNull(Game::GameState::ListTableInts(slot));
    // An equipped record has its own order: 0 id, 1 level, 2 row, 3 value4.
    const int32_t row = PayloadInt(equipped, 2);
    const int32_t id = PayloadInt(equipped, 0);
    const int32_t level = PayloadInt(equipped, 1);
    const int32_t value4 = PayloadInt(equipped, 3);
    self->selectedItemRow = row;
    self->selectedItemId = id;
    self->selectedItemLevel = level;
    self->selectedItemValue4 = value4;
    // The record's four values include no mark, so the selection gets the set flag, the same text
    // the equip action gives an item it has just equipped.
    self->selectedItemMark = FlagText();
    Log(Concat({Text(kLogLabel1), Decimal(row), Text(kLogLabel2), Decimal(id), Text(kLogLevelLabel), Decimal(level),
                Text(kLogLabel3), Decimal(value4)}));
    self->RefreshItemDetail();
}

void Game_MenuScreenControllerB_OpenMenuPopupPage_System_Collections_ArrayList(Controller* self,
                                                                               System::Collections::ArrayList* payload_,
                                                                               const ZentuMethod*)
{
    game::flow::PlayClick();
    // The refusal comes before anything is changed, so a sale selection in progress survives it.
    if (ModeOneOver())
    {
        ShowMessage(self, kModeOneOverKey);
        return;
    }
    // Selling ends before the page number is read: a negative page opens nothing but still leaves
    // the sale mode and rebuilds the list.
    if (self->sellSelectionMode)
    {
        self->ExitSellSelection();
        self->ClearItemList();
        self->RefreshItemList(true);
    }
    const int32_t page = PayloadInt(payload_, 1);
    if (page < 0)
        return;
    OpenPageOverHub(self, page);
}

// The variant for a button without a payload: the page is fixed at 3, so there is no range to
// test.
void Game_MenuScreenControllerB_OpenMenuPopupPage3(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    if (ModeOneOver())
    {
        ShowMessage(self, kModeOneOverKey);
        return;
    }
    if (self->sellSelectionMode)
    {
        self->ClearItemList();
        self->RefreshItemList(true);
        self->ExitSellSelection();
    }
    OpenPageOverHub(self, 3);
}

// Opens nothing in either case; the finished second run takes precedence over the locked text.
void Game_MenuScreenControllerB_ShowLockedNotice(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    ShowMessage(self, ModeOneOver() ? kModeOneOverKey : kLockedNoticeKey);
}
