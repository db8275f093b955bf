// The hub menu's upgrade transfer: the selected item's upgrade level moves onto another owned item of its
// tab and category whose level is lower, for 70 gems. The target popup lists the candidates (never the
// selected item itself); a picked one fills the preview and is remembered; the preview's button opens the
// confirmation with the four slots (source before and after, target before and after); its button checks
// the gems, takes them once, moves the level with the steps the target needs and refreshes the menu. The
// information popup and the small close buttons belong here too.
#include "scripts/game/menus/HubItemActionSupport.h"
#include "scripts/game/menus/NameFit.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::hub_actions;
using zentu::vm::ZentuMethod;

namespace hub_item_transfer
{

// Game data: the target popup's children and its entry's children.
constexpr const char* kTransferListTitlePath = "Title";
constexpr const char* kTransferGridPath = "ScrollView/Grid";
constexpr const char* kTransferScrollPath = "ScrollView";
constexpr const char* kTransferEntryNamePath = "NameLabel";
constexpr const char* kTransferEntryLevelPath = "LevelLabel";
constexpr const char* kTransferEntryIconPath = "Icon";
constexpr const char* kTransferEntryIconBackPath = "IconBack";
constexpr const char* kTransferEntryFramePath = "Frame";
constexpr const char* kTransferEntryEquippedPath = "EquippedMarker";
// Game data: the preview's children.
constexpr const char* kPreviewTitlePath = "Title";
constexpr const char* kPreviewButtonPath = "ConfirmButton/Label";
constexpr const char* kPreviewNamePath = "Name";
constexpr const char* kPreviewIconPath = "Icon";
constexpr const char* kPreviewGradeFramePath = "Icon/GradeFrame";
constexpr const char* kPreviewDescriptionPath = "Description";
constexpr const char* kPreviewStatPath = "StatLine";
constexpr const char* kPreviewCategoryPath = "CategoryLine";
constexpr const char* kPreviewValuePath = "ValueLabel";
constexpr const char* kPreviewTypePath = "TypeLabel";
constexpr const char* kPreviewEquippedPath = "EquippedMarker";
// Game data: the confirmation's children and a slot's children.
constexpr const char* kResultTitlePath = "Title";
constexpr const char* kResultSecondPath = "Subtitle";
constexpr const char* kResultCostPath = "Cost";
// The order matters to the confirmation, which fills them by index: source before, source after,
// target before, target after.
constexpr const char* kResultSlots[4] = {"Slot1", "Slot2", "Slot3", "Slot4"};
constexpr const char* kSlotLevelPath = "Level";
constexpr const char* kSlotIconPath = "Icon";
constexpr const char* kSlotNamePath = "Name";
constexpr const char* kSlotEquippedPath = "EquippedMarker";
// Game data: the information popup under the popup root and its children.
constexpr const char* kInfoPopupName = "InfoPopup";
constexpr const char* kInfoLabelPath = "Label";
constexpr const char* kInfoTitlePath = "Title";
constexpr const char* kInfoButtonPath = "CloseButton/Label";
constexpr const char* kInfoRerollPath = "RerollButton/Label";
// Game data: the texts' keys and fixed pieces.
constexpr const char* kListTitleKey = "hubitem.transfer.list_title";
constexpr const char* kPreviewTitleKey = "hubitem.transfer.preview_title";
constexpr const char* kPreviewButtonKey = "hubitem.transfer.preview_button";
constexpr const char* kCategoryAKey = "hubitem.transfer.category_a";
constexpr const char* kCategoryBKey = "hubitem.transfer.category_b";
constexpr const char* kCategoryCKey = "hubitem.transfer.category_c";
constexpr const char* kValueCaptionKey = "hubitem.transfer.value_caption";
constexpr const char* kTypeCaptionKey = "hubitem.transfer.type_caption";
constexpr const char* kStatFormat = "{0}";
constexpr const char* kResultTitleKey = "hubitem.transfer.title";
constexpr const char* kResultSecondKey = "hubitem.transfer.second";
constexpr const char* kCostAKey = "hubitem.transfer.cost_a";
constexpr const char* kCostBKey = "hubitem.transfer.cost_b";
constexpr const char* kCostSeparator = " ";
constexpr const char* kEquippedKey = "hubitem.transfer.equipped";
constexpr const char* kNotEnoughGemsKey = "flow.not_enough_gems";
constexpr const char* kTransferDoneKey = "hubitem.transfer.done";
constexpr const char* kStepsLogPrefix = "Upgrade transfer steps: ";
constexpr const char* kInfoLabelKey = "hubitem.info.text";
constexpr const char* kInfoTitleKey = "hubitem.info.title";
constexpr const char* kInfoButtonKey = "hubitem.info.close";
constexpr const char* kInfoRerollKey = "hubitem.info.reroll";
constexpr int32_t kTransferPrice = 70;

// Filling and clearing both find the grid here, so they work on the same parent.
GameObject* TransferGrid(Controller* self) { return ChildAt(self->transferTargetPopup, kTransferGridPath); }

ManagedString* GradeFrame(int32_t grade) { return Text(Numbered(kGradeFramePrefix, grade)); }

// Fills the visible parts and also the entry's data component, which carries the row's values
// along with the clone. The caller passes the three numbers it has already parsed for its filter;
// the steps and the equipped flag are read from the row here.
void FillTargetEntry(GameObject* entry, Game::TableRecord* row, int32_t key, int32_t itemId, int32_t level)
{
    const Game::ItemRecord record = ItemRecordOf(itemId);
    Game::UILabel* name = LabelAt(entry, kTransferEntryNamePath);
    game::menus::SetNameText(name, record.name);
    SetWidgetColor(name, Stats()->GetItemGradeColor(itemId));
    // The label gets the column's raw text as an object, while the data below gets the parsed
    // number.
    game::SetLabelText(LabelAt(entry, kTransferEntryLevelPath),
                       Game::TableQuery::PrefixPositiveNumber(AsObject(RowColumn(row, 4))));
    SetSpriteName(ChildAt(entry, kTransferEntryIconPath), record.icon);
    SetWidgetColor(SpriteOn(ChildAt(entry, kTransferEntryIconBackPath)), 0.65f, 0.65f, 0.65f, 1.0f);
    SetSpriteName(ChildAt(entry, kTransferEntryFramePath), GradeFrame(record.grade));
    Game::ListEntryData* data = zentu::gen::NotNull(EntryDataOf(entry));
    data->rowKey = key;
    data->itemValue = itemId;
    data->level = level;
    data->extraValue = ColumnInt(row, 5);
    data->equippedText = RowColumn(row, 1);
    SetShown(ChildAt(entry, kTransferEntryEquippedPath), IsFlagSet(data->equippedText));
}

// The steps the target needs to hold the transferred level: (level - the target's grade cap) / 5, one more
// while the source's own steps exceed those its level needs, never below 0 (divisions truncate toward 0).
int32_t TransferSteps(int32_t level, int32_t sourceId, int32_t sourceSteps, int32_t targetId)
{
    // The division truncates toward 0: level 32 against a target score of 20 gives 12 / 5 = 2, and
    // level 17 against 20 gives -3 / 5 = 0, not -1.
    int32_t steps = (level - Game::TableQuery::GetItemGradeScore(targetId)) / 5;
    // Here the source's own score counts. With level 32, a source score of 25 and 2 source steps,
    // 7 / 5 = 1 is below 2, so the 2 steps from above become 3.
    if ((level - Game::TableQuery::GetItemGradeScore(sourceId)) / 5 < sourceSteps)
        steps += 1;
    // A target whose score lies well above the level gives a negative number: level 10 against 20
    // is -2, which becomes 0.
    return steps < 0 ? 0 : steps;
}

// The level is a parameter and is not read from the saved row, so the same item can be shown with
// its present level and with the one it would have after the transfer.
void FillResultSlot(GameObject* slot, int32_t level, int32_t itemId, ManagedString* mark)
{
    const Game::ItemRecord record = ItemRecordOf(itemId);
    game::SetLabelText(LabelAt(slot, kSlotLevelPath), Game::TableQuery::PrefixPositiveNumber(BoxInt(level)));
    SetSpriteName(ChildAt(slot, kSlotIconPath), record.icon);
    Game::UILabel* name = LabelAt(slot, kSlotNamePath);
    game::menus::SetNameText(name, record.name);
    SetWidgetColor(name, Stats()->GetItemGradeColor(itemId));
    GameObject* marker = ChildAt(slot, kSlotEquippedPath);
    // The slots are reused for each confirmation, so the marker is set in both branches; otherwise
    // one shown for an earlier item would remain.
    if (IsFlagSet(mark))
    {
        SetShown(marker, true);
        game::SetLabelText(game::flow::LabelOn(marker), Localized(kEquippedKey));
    }
    else
        SetShown(marker, false);
}

} // namespace hub_item_transfer
using namespace hub_item_transfer;

// Each opening clones a fresh set of entries for the item selected at that moment. Closing the
// popup or picking an entry destroys them again.
void Game_MenuScreenControllerB_OnTransferButton(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    SetShown(self->transferTargetPopup, true);
    game::SetLabelText(LabelAt(self->transferTargetPopup, kTransferListTitlePath), Localized(kListTitleKey));
    self->FillTransferTargetList();
}

// Goes once over the selected tab's table and clones an entry for each row that passes three
// tests: not the selected item, a lower level, the same category. It reads the selection's tab,
// row, item id and level, so those must be set before the call.
void Game_MenuScreenControllerB_FillTransferTargetList(Controller* self, const ZentuMethod*)
{
    System::Collections::Hashtable* table = TableOfTab(self->selectedTab);
    // Raised before the entry array or the grid is touched, so the previous state stays whole when
    // the tab has no table.
    if (table == nullptr)
        zentu::vm::ZentuExceptionRaiseNullReference();
    // The row count is the upper limit for the entries, so the array can take every row and the
    // index below cannot run past its end.
    const int32_t n = table->Count();
    self->transferTargetEntries =
        reinterpret_cast<decltype(self->transferTargetEntries)>(NewArray(zentu::gen::kType_VornaEngine_GameObject, n));
    GameObject* grid = TransferGrid(self);
    // Done before the loop, so each clone is made from a template whose collider is on.
    Component<VornaEngine::Collider>(self->transferTargetEntryTemplate)->set_enabled(true);
    const int32_t category = ItemRecordOf(self->selectedItemId).categoryCode;
    int32_t i = 0;
    ForEachRow(table,
               [&](Game::TableRecord* row)
               {
                   // The numbers are those of RowColumn, not of the record's field names: 2 reads
                   // Column1, 0 reads Column3 and 4 reads Column5. An empty column that is null
                   // counts as 0, a malformed one raises FormatException.
                   const int32_t key = ColumnInt(row, 2);
                   const int32_t itemId = ColumnInt(row, 0);
                   const int32_t level = ColumnInt(row, 4);
                   // Both values must match, so another row with the same item id can still be a
                   // target.
                   if (key == self->selectedItemRow && itemId == self->selectedItemId)
                       return;
                   // Equal levels are left out too: with a selected level of 12, a row at 11 is
                   // listed and one at 12 is not. A selected level of 0 leaves no row with a level
                   // of 0 or more.
                   if (level >= self->selectedItemLevel)
                       return;
                   if (ItemRecordOf(itemId).categoryCode != category)
                       return;
                   GameObject* entry = CloneUnder(self->transferTargetEntryTemplate, game::TransformOf(grid));
                   // The index moves on for accepted rows only, so the entries lie packed from 0:
                   // with five rows of which two pass, elements 0 and 1 are filled.
                   At<GameObject*>(self->transferTargetEntries, i) = entry;
                   FillTargetEntry(entry, row, key, itemId, level);
                   ++i;
               });
    // This is the array's length and not the number of entries shown. The clearing loop uses it as
    // its limit, so it has to change together with the array.
    self->transferTargetEntryCount = n;
    // Runs once after the loop, when all the clones hang under the grid.
    Component<Game::Grid>(grid)->Arrange();
    auto* scroll =
        zentu::gen::NotNull(Component<Game::ScrollView>(ChildAt(self->transferTargetPopup, kTransferScrollPath)));
    zentu::gen::Upcast<VornaEngine::Behaviour>(scroll)->set_enabled(true);
    // The position is reset last, after the entries are arranged, since an earlier opening may
    // have left the list scrolled.
    scroll->ResetPosition();
}

// Destroys the entries the last fill stored, then detaches the grid's children so that the next
// fill starts under an empty parent. The array and its count are left as they are; the next fill
// replaces both.
void Game_MenuScreenControllerB_ClearTransferTargetList(Controller* self, const ZentuMethod*)
{
    for (int32_t k = 0; k < self->transferTargetEntryCount; ++k)
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(
            zentu::gen::Upcast<VornaEngine::Object>(At<GameObject*>(self->transferTargetEntries, k)));
    game::TransformOf(TransferGrid(self))->DetachChildren();
}

// The entries are destroyed here and not merely hidden, because the next opening clones its list
// anew.
void Game_MenuScreenControllerB_OnTransferTargetClose(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    self->ClearTransferTargetList();
    SetShown(self->transferTargetPopup, false);
}

// Turns a picked entry's payload into the preview and the remembered target. Element 1 is the row
// key, 2 the equipped mark, 3 the item id and 4 the level. All elements are read before any popup
// changes, so a payload of the wrong kind raises its error with the list still open.
void Game_MenuScreenControllerB_OnTransferTargetPicked_System_Collections_ArrayList(
    Controller* self, System::Collections::ArrayList* data_, const ZentuMethod*)
{
    game::flow::PlayClick();
    const int32_t key = PayloadInt(data_, 1);
    const int32_t itemId = PayloadInt(data_, 3);
    const int32_t level = PayloadInt(data_, 4);
    // The value is not used, but the call still demands that element 5 exists and is an int.
    PayloadInt(data_, 5);
    ManagedString* mark = PayloadText(data_, 2);
    // A negative row key ends the pick here: the list stays open and the target remembered before
    // is kept.
    if (key < 0)
        return;
    GameObject* preview = self->transferPreviewPopup;
    game::SetLabelText(LabelAt(preview, kPreviewTitlePath), Localized(kPreviewTitleKey));
    game::SetLabelText(LabelAt(preview, kPreviewButtonPath), Localized(kPreviewButtonKey));
    // The payload's values are held in locals by now, so the entries, the picked one among them,
    // can be destroyed.
    self->ClearTransferTargetList();
    SetShown(self->transferTargetPopup, false);

    const Game::ItemRecord record = ItemRecordOf(itemId);
    game::SetLabelText(LabelAt(preview, kPreviewDescriptionPath),
                       Game::RewardRoller::BuildResultText(Decimal(key), itemId));
    SetSpriteName(ChildAt(preview, kPreviewIconPath), record.icon);
    // Asks for this very row, by key and item id, and shows the first element of the list on the
    // stat line.
    System::Collections::ArrayList* stats = Stats()->GetItemStatList(key, itemId);
    game::SetLabelText(LabelAt(preview, kPreviewStatPath), NumberText(kStatFormat, stats->get_Item(0)));

    Game::UILabel* category = LabelAt(preview, kPreviewCategoryPath);
    GameObject* gradeFrame = ChildAt(preview, kPreviewGradeFramePath);
    // Hidden first because the preview is reused: category 1 alone shows the frame again, so a
    // frame from an earlier pick does not stay on an item of another category.
    SetShown(gradeFrame, false);
    // The keys' letters do not follow the codes: category 1 takes text C, 2 and 3 share text A, 4
    // and 5 share text B.
    switch (record.categoryCode)
    {
    case 1:
        game::SetLabelText(category, Localized(kCategoryCKey));
        SetShown(gradeFrame, true);
        SetSpriteName(gradeFrame, GradeFrame(record.grade));
        break;
    case 2:
    case 3:
        game::SetLabelText(category, Localized(kCategoryAKey));
        break;
    case 4:
    case 5:
        game::SetLabelText(category, Localized(kCategoryBKey));
        break;
    default:
        break;
    }

    FillSkillSlots(preview, itemId, key, false);
    SetNameWithLevel(LabelAt(preview, kPreviewNamePath), itemId, record.name, level);
    game::SetLabelText(LabelAt(preview, kPreviewValuePath),
                       Concat({Localized(kValueCaptionKey), Text(kSeparator), Decimal(record.panelNumber)}));
    // The type's text is chosen by the record's grade, appended to the key prefix, and not by its
    // category code.
    game::SetLabelText(LabelAt(preview, kPreviewTypePath),
                       Concat({Localized(kTypeCaptionKey), Text(kSeparator),
                               Localized(Numbered(kTypeKeyPrefix, record.grade).c_str())}));
    SetShown(ChildAt(preview, kPreviewEquippedPath), IsFlagSet(mark));

    SetShown(preview, true);
    // The confirmation and the transfer take their target from these fields and not from the
    // payload, so they must be stored before the preview's button is used. The row key says where
    // the level goes; the mark serves the confirmation's two target slots.
    self->transferTargetRow = key;
    self->transferTargetItemId = itemId;
    self->transferTargetLevel = level;
    self->transferTargetMark = mark;
}

// Hides the preview and nothing else. The target list was already cleared by the pick, so the
// player returns to the menu, and choosing another target means opening the list again.
void Game_MenuScreenControllerB_OnTransferPreviewClose(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    SetShown(self->transferPreviewPopup, false);
}

// Cancels without cost: up to this popup nothing has been charged or moved, as both happen in the
// transfer iterator.
void Game_MenuScreenControllerB_OnTransferResultClose(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    SetShown(self->transferResultPopup, false);
}

// Looks the popup up at each press and stores it, and the close button and the re-roll later hide
// it through that field. Its captions are set on each opening, so they follow the language in use
// at that time.
void Game_MenuScreenControllerB_OnInfoButton(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    self->infoPopup = ChildAt(self->popupRoot, kInfoPopupName);
    SetShown(self->infoPopup, true);
    game::SetLabelText(LabelAt(self->infoPopup, kInfoLabelPath), Localized(kInfoLabelKey));
    game::SetLabelText(LabelAt(self->infoPopup, kInfoTitlePath), Localized(kInfoTitleKey));
    game::SetLabelText(LabelAt(self->infoPopup, kInfoButtonPath), Localized(kInfoButtonKey));
    // In the player's language too (its caption once stood in English in every language).
    game::SetLabelText(LabelAt(self->infoPopup, kInfoRerollPath), Localized(kInfoRerollKey));
}

// Relies on the field stored by OnInfoButton and does no lookup of its own.
void Game_MenuScreenControllerB_OnInfoPopupClose(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    SetShown(self->infoPopup, false);
}

// States: 0 the confirmation filled and shown; 1 the end.
bool Game_MenuScreenControllerB_U3CShowTransferPreviewU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerB_U3CShowTransferPreviewU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Controller* self = it->m_This;
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    game::flow::PlayClick();
    SetShown(self->transferPreviewPopup, false);
    GameObject* popup = self->transferResultPopup;
    game::SetLabelText(LabelAt(popup, kResultTitlePath), Localized(kResultTitleKey));
    game::SetLabelText(LabelAt(popup, kResultSecondPath), Localized(kResultSecondKey));
    // kTransferPrice is not put into this line; an amount shown here can come only from the two
    // localised texts. A changed price therefore needs those texts checked as well.
    game::SetLabelText(LabelAt(popup, kResultCostPath),
                       Concat({Localized(kCostAKey), Text(kCostSeparator), Localized(kCostBKey)}));
    // With a source at level 12 and a target at level 3, the four slots show 12, 0, 3 and 12: the
    // target takes over the source's level and the two are not added.
    FillResultSlot(ChildAt(popup, kResultSlots[0]), self->selectedItemLevel, self->selectedItemId,
                   self->selectedItemMark);
    FillResultSlot(ChildAt(popup, kResultSlots[1]), 0, self->selectedItemId, self->selectedItemMark);
    FillResultSlot(ChildAt(popup, kResultSlots[2]), self->transferTargetLevel, self->transferTargetItemId,
                   self->transferTargetMark);
    FillResultSlot(ChildAt(popup, kResultSlots[3]), self->selectedItemLevel, self->transferTargetItemId,
                   self->transferTargetMark);
    SetShown(popup, true);
    // The next call finds state 1 and ends at the test on top, so the popup is filled once per
    // run.
    return zentu::gen::Yield(it, 1, nullptr);
}

bool Game_MenuScreenControllerB_U3CTransferUpgradeLevelU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerB_U3CTransferUpgradeLevelU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Controller* self = it->m_This;
    ZENTU_ITERATOR(it);
    {
        // The option re-roll uses the same flag, so a second press or a running re-roll ends this
        // one before the click and the charge. The locals of this block end with it; what is
        // needed after a wait has to be kept in the controller.
        if (self->itemActionRunning)
            ZENTU_YIELD_BREAK();
        game::flow::PlayClick();
        const int32_t gems = Game::GameState::Gems();
        // Exactly 70 gems are enough and leave 0; with 69 the message is shown, and the
        // confirmation stays open as nothing has been hidden yet.
        if (gems < kTransferPrice)
        {
            Show(self, Localized(kNotEnoughGemsKey));
            ZENTU_YIELD_BREAK();
        }
        // Set behind both early exits, so a refused transfer cannot leave it on. It stays set
        // across the two waits, as does the busy state, until the detail has been refreshed.
        self->itemActionRunning = true;
        // The price is taken from the amount read above, with no wait between reading and writing,
        // and before the level is moved.
        Game::GameState::set_Gems(gems - kTransferPrice);
        self->RefreshGemsLabel();
        Busy(self, true);
        SetShown(self->transferResultPopup, false);
        // Has to be worked out while the selection still holds the source's level and steps, since
        // both are set to 0 further down.
        const int32_t steps = TransferSteps(self->selectedItemLevel, self->selectedItemId, self->selectedItemValue4,
                                            self->transferTargetItemId);
        Log(Concat({Text(kStepsLogPrefix), Decimal(steps)}));
        // The target is the chosen row of the source's table and category, whatever its item id.
        Game::TableQuery::MoveOwnedItemCounters(self->selectedItemRow, self->selectedItemId, self->selectedItemLevel,
                                                steps, self->transferTargetRow);
        // The selection keeps its own copies of level and steps, so they are set to 0 to match the
        // source's new state, and only after the calls above have used them. A target list filled
        // with the old level would offer rows for a level the item no longer has.
        self->selectedItemLevel = 0;
        self->selectedItemValue4 = 0;
    }
    ZENTU_YIELD(Wait(0.2f));
    // The old entries go before the list is filled again, and all of this follows the move, so
    // that the list and the slots show the levels after it.
    self->ClearItemList();
    self->RefreshItemList(false);
    self->RefreshEquippedSlots();
    ZENTU_YIELD(Wait(0.1f));
    // The detail comes after the list and the slots, a further 0.1 s later. Only then are the busy
    // state and the flag released, about 0.3 s after the charge.
    self->RefreshItemDetail();
    Busy(self, false);
    self->itemActionRunning = false;
    Show(self, Localized(kTransferDoneKey));
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}
