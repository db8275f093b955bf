// The hub menu's item detail actions, coroutines started by name from the detail's buttons: the lock switch
// (stored at once, the notice after 0.3 s), the upgrade for gold (at the level limit the four values go to
// the menu popup's limit raise; short of gold only the popup's shortage notice; otherwise the gold is
// taken once and the level raised before anything waits), the equip (refused below the item's required
// level; the comparison side slides away) and the skill tooltip. While one of the first three runs a
// second tap starts nothing.
#include "scripts/game/menus/HubItemActionSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::hub_actions;
using zentu::vm::ZentuMethod;

namespace hub_item_actions
{

// Game data: the notices' keys, the upgraded notice's separator, the tooltip's three labels and the
// equip's slide.
constexpr const char* kLockedKey = "hubitem.locked";
constexpr const char* kUnlockedKey = "hubitem.unlocked";
constexpr const char* kUpgradedKey = "hubitem.upgraded";
constexpr const char* kLevelSeparator = " +";
constexpr const char* kLevelRequiredKey = "hubitem.level_required";
constexpr const char* kTooltipLabels[3] = {"Line1", "Line2", "Line3"};
constexpr float kEquipSlideSeconds = 0.28f;
constexpr float kEquipWaitSeconds = 0.32f;

void RebuildList(Controller* self, bool resetScroll)
{
    self->ClearItemList();
    self->RefreshItemList(resetScroll);
}

// Moves the object to local x 0 in the equip's time with the tween engine's default ease.
void SlideHome(GameObject* target)
{
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
        target, game::menu_hub::TweenArgs({AsObject(Text(roles::kTweenXKey)), BoxFloat(0.0f),
                                           AsObject(Text(roles::kTweenLocalKey)), BoxBool(true),
                                           AsObject(Text(roles::kTweenTimeKey)), BoxFloat(kEquipSlideSeconds)}));
}

} // namespace hub_item_actions
using namespace hub_item_actions;

// The selected item's lock turned over (its icon, its marker, its owned row, the list): true when it is now
// locked.
bool ToggleSelectedItemLock(Controller* self)
{
    game::flow::PlayClick();
    Busy(self, true);
    self->itemActionRunning = true;
    Game::AtlasSprite* icon = zentu::gen::NotNull(SpriteOn(BodyChild(self, kLockIconPath)));
    GameObject* lockObject = BodyChild(self, kLockObjectPath);
    ManagedString* value = nullptr;
    bool locked = false;
    if (SameText(icon->spriteName(), Text(kLockedSprite)))
    {
        icon->set_spriteName(Text(kUnlockedSprite));
        SetShown(lockObject, false);
        value = ClearedFlagText();
    }
    else
    {
        icon->set_spriteName(Text(kLockedSprite));
        // An equipped item shows its equipped marker in the lock marker's place.
        SetShown(lockObject, !BodyChild(self, kEquippedMarkerPath)->activeInHierarchy());
        value = FlagText();
        locked = true;
    }
    Game::TableQuery::UpdateOwnedItemRowB(self->selectedItemRow, self->selectedItemId, value);
    RebuildList(self, false);
    return locked;
}

// The end of an item action: the hub free again, and what it did shown.
void EndItemAction(Controller* self, const char* shownKey)
{
    Busy(self, false);
    self->itemActionRunning = false;
    Show(self, Localized(shownKey));
}

bool Game_MenuScreenControllerB_U3CToggleItemLockU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerB_U3CToggleItemLockU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Controller* self = it->m_This;
    ZENTU_ITERATOR(it);
    if (self->itemActionRunning)
        ZENTU_YIELD_BREAK();
    if (ToggleSelectedItemLock(self))
    {
        ZENTU_YIELD(Wait(0.3f));
        EndItemAction(self, kLockedKey);
    }
    else
    {
        ZENTU_YIELD(Wait(0.3f));
        EndItemAction(self, kUnlockedKey);
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// The popup's notice that the selected item is at its level cap.
void SendItemLevelCapNotice(Controller* self)
{
    System::Collections::ArrayList* values = New_System_Collections_ArrayList();
    for (int32_t value :
         {self->selectedItemRow, self->selectedItemId, self->selectedItemLevel, self->selectedItemValue4})
        values->Add(BoxInt(value));
    SendTo(kPopupObjectName, stage_items::kItemLevelCapMessage, AsObject(values));
}

// The selected item upgraded for its price (the list, the slots and the detail refreshed); false, the shortage
// notice sent, when the gold does not reach it.
bool UpgradeSelectedItemNow(Controller* self)
{
    const int32_t gold = Game::GameState::Gold();
    if (gold < self->itemDetailNumber)
    {
        SendTo(kPopupObjectName, stage_items::kItemShortageMessage, BoxInt(0));
        return false;
    }
    self->itemActionRunning = true;
    Busy(self, true);
    Game::GameState::set_Gold(gold - self->itemDetailNumber);
    Game::TableQuery::IncrementOwnedItemColumn(self->selectedItemRow, self->selectedItemId);
    self->RefreshGoldLabel();
    Show(self, Concat({Localized(kUpgradedKey), Text(kLevelSeparator), Decimal(int64_t{self->selectedItemLevel} + 1)}));
    self->selectedItemLevel += 1;
    RebuildList(self, false);
    self->RefreshEquippedSlots();
    self->RefreshItemDetail();
    return true;
}

bool Game_MenuScreenControllerB_U3CUpgradeSelectedItemU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerB_U3CUpgradeSelectedItemU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Controller* self = it->m_This;
    ZENTU_ITERATOR(it);
    if (self->itemActionRunning)
        ZENTU_YIELD_BREAK();
    game::flow::PlayClick();
    if (self->itemDetailFlag)
    {
        SendItemLevelCapNotice(self);
        ZENTU_YIELD(nullptr);
        ZENTU_YIELD_BREAK();
    }
    if (!UpgradeSelectedItemNow(self))
        ZENTU_YIELD_BREAK();
    ZENTU_YIELD(Wait(0.3f));
    Busy(self, false);
    self->itemActionRunning = false;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_MenuScreenControllerB_U3CEquipListedItemU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerB_U3CEquipListedItemU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Controller* self = it->m_This;
    ZENTU_ITERATOR(it);
    {
        if (self->itemActionRunning)
            ZENTU_YIELD_BREAK();
        game::flow::PlayClick();
        Busy(self, true);
        const Game::ItemRecord record = ItemRecordOf(self->selectedItemId);
        const int32_t level = Stats()->LevelFromExperience(Game::GameState::Experience());
        if (level < record.panelNumber)
        {
            Show(self,
                 Call_System_String_Format_String_Object(Localized(kLevelRequiredKey), BoxInt(record.panelNumber)));
            Busy(self, false);
            ZENTU_YIELD_BREAK();
        }
        self->itemActionRunning = true;
        SetShown(BodyChild(self, kLockObjectPath), false);
        self->ClearItemList();
        Game::GameState::UpdateOwnedItem(self->selectedItemRow, self->selectedItemId, self->selectedItemLevel,
                                         self->selectedItemValue4);
        self->selectedItemMark = FlagText();
        self->RefreshItemList(true);
        self->RefreshEquippedSlots();
        Game::TweenAlpha::Begin(self->itemDetailExtra, kEquipSlideSeconds, 0.0f);
        SlideHome(self->itemDetailExtra);
        SlideHome(self->itemDetailBody);
    }
    ZENTU_YIELD(Wait(kEquipWaitSeconds));
    {
        SetShown(BodyChild(self, kEquippedMarkerPath), true);
        if (ItemRecordOf(self->selectedItemId).grade > 3)
            SetShown(BodyChild(self, kHighGradePath), true);
        Busy(self, false);
        self->itemActionRunning = false;
        self->CloseSidePanelNow();
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// States: 0 the tooltip placed, shown and filled (a skill below 1 ends at once); 1 the end.
bool Game_MenuScreenControllerB_U3CShowSkillTooltipU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerB_U3CShowSkillTooltipU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Controller* self = it->m_This;
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    const int32_t skill = PayloadInt(it->args, 1);
    const int32_t kind = PayloadInt(it->args, 3);
    if (skill < 1)
        return zentu::gen::Finish(it);
    GameObject* toast = self->toastObject;
    switch (kind)
    {
    case 1:
    {
        const VornaEngine::Vector3 body = game::TransformOf(self->itemDetailBody)->localPosition();
        game::menu_hub::HubSetLocalPosition(toast, body.x - 60.0f, -27.0f, 0.0f);
        break;
    }
    case 2:
        game::menu_hub::HubSetLocalPosition(toast, -320.0f, -27.0f, 0.0f);
        break;
    case 3:
        game::menu_hub::HubSetLocalPosition(toast, 172.0f, -122.0f, 0.0f);
        break;
    default:
        break;
    }
    SetShown(toast, true);
    self->toastActive = true;
    self->toastTimer = 0.0f;
    zentu::vm::ManagedArray* texts = Game::SkillTextBuilder::BuildDescription(skill);
    for (int32_t i = 0; i < 3; ++i)
        game::SetLabelText(LabelAt(toast, kTooltipLabels[i]), At<ManagedString*>(zentu::gen::NotNull(texts), i));
    return zentu::gen::Yield(it, 1, nullptr);
}

// The menus' message log keeps the busy indicator's switches.
void Game_MenuMessageLog_SetExtraPanelBVisible_Boolean(Game::MenuMessageLog* self, bool visible_, const ZentuMethod*)
{
    self->received->Add(AsObject(Text(visible_ ? "SetExtraPanelBVisible True" : "SetExtraPanelBVisible False")));
}
