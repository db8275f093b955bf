// The hub menu's item detail panel and its side panel: the selected owned item's name with its level in the
// grade colour, icon, options, first stat, category caption, four skills, main stat, value, required
// level, grade, upgrade limit, lock and equipped state; an item that is not equipped moves aside for the
// comparison panel. The side panel slides open and closed (a coroutine) and is closed at once by every fill.
#include "scripts/game/menus/HubItemActionSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::hub_items;
using namespace game::menus::hub_actions;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace hub_item_detail
{

// Game data: the children of the detail body.
constexpr const char* kNamePath = "Name";
constexpr const char* kIconPath = "Icon";
constexpr const char* kSubIconPath = "Icon/SubIcon";
constexpr const char* kOptionPath = "Options";
constexpr const char* kStatValuePath = "StatValue";
constexpr const char* kStatCaptionPath = "StatCaption";
constexpr const char* kValuePath = "Value";
constexpr const char* kMainStatPath = "MainStat";
constexpr const char* kLimitPath = "Limit";
constexpr const char* kRequiredPath = "RequiredLevel";
constexpr const char* kGradePath = "Grade";
constexpr const char* kUpgradeButtonPath = "UpgradeButton";

// Game data: the texts' keys and fixed pieces.
constexpr const char* kRequiredKey = "menu.item.required_level";
constexpr const char* kGradeKey = "menu.item.grade";
constexpr const char* kLimitKey = "menu.item.limit";
constexpr const char* kMaximumKey = "menu.item.max";
constexpr const char* kLimitReachedKey = "menu.item.limit_reached";
constexpr const char* kToggleKey = "menu.item.more";
// The toggle's marks, of the menu font's Latin-1 page: "+" while the side panel is closed, "-" while open.
constexpr const char* kOpenSuffix = " -";
constexpr const char* kClosedSuffix = " +";
constexpr const char* kSideEase = roles::kSlideEase; // a name the tween engine knows: the slides' ease
// One duration for the fade of sidePanelA and the moves of its two children, so that a toggle's
// three tweens run for the same time.
constexpr float kSideSeconds = 0.3f;
// Closed, both children lie on the same y. Opening parts them: A goes from 180 to 102 (78 down)
// and B from 180 to -36 (216 down) in the same 0.3 seconds, so B moves faster.
constexpr float kClosedY = 180.0f;
constexpr float kOpenYA = 102.0f;
constexpr float kOpenYB = -36.0f;
// Used by the instant close alone; the slides pass just a y, so a change of x belongs here and not
// in MoveSideChild.
constexpr float kSideX = 242.0f;

Game::UILabel* BodyLabel(Controller* self, const char* path) { return LabelAt(self->itemDetailBody, path); }
ManagedString* Number(int32_t value) { return NumberText(kNumberFormat, BoxInt(value)); }

// Sets z to 0 as well, so a depth given to the holder elsewhere does not survive the call.
void SetLocalPosition(GameObject* holder, float x, float y)
{
    holder->transform()->set_localPosition(VornaEngine::Vector3{x, y, 0.0f});
}

// Starts the slide and returns at once. The arguments are a flat run of key, value, key, value:
// four pairs fill the eight slots, so another option needs the array two longer. The local flag
// keeps y in the same space as the positions CloseSidePanelNow sets.
void MoveSideChild(GameObject* target, float y)
{
    zentu::vm::ManagedArray* pairs = NewArray(zentu::gen::kType_System_Object, 8);
    At<ManagedObject*>(pairs, 0) = AsObject(Text(roles::kTweenYKey));
    At<ManagedObject*>(pairs, 1) = BoxFloat(y);
    At<ManagedObject*>(pairs, 2) = AsObject(Text(roles::kTweenLocalKey));
    At<ManagedObject*>(pairs, 3) = BoxBool(true);
    At<ManagedObject*>(pairs, 4) = AsObject(Text(roles::kTweenEaseKey));
    At<ManagedObject*>(pairs, 5) = AsObject(Text(kSideEase));
    At<ManagedObject*>(pairs, 6) = AsObject(Text(roles::kTweenTimeKey));
    At<ManagedObject*>(pairs, 7) = BoxFloat(kSideSeconds);
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
        target, Game::TweenDriver::MakeTweenArgs(pairs));
}

void SetToggleCaption(Controller* self, const char* suffix)
{
    game::SetLabelText(self->itemDetailBodyCaption3, Concat({Localized(kToggleKey), Text(suffix)}));
}

} // namespace hub_item_detail
using namespace hub_item_detail;

// Sets the flag, caption, alpha and positions together, without a tween, to the state the toggle's
// closing branch slides to. Both places must agree on what closed means, or the next toggle starts
// from a wrong picture.
void Game_MenuScreenControllerB_CloseSidePanelNow(Controller* self, const ZentuMethod*)
{
    self->sidePanelOpen = false;
    SetToggleCaption(self, kClosedSuffix);
    game::menu_hub::HubSetPanelAlpha(self->sidePanelA, 0.0f);
    SetLocalPosition(self->sidePanelAChildA, kSideX, kClosedY);
    SetLocalPosition(self->sidePanelAChildB, kSideX, kClosedY);
}

// Fills the panel from selectedItemId, selectedItemRow, selectedItemLevel and selectedItemMark,
// which must describe the same owned item before the call. It leaves the main stat in
// itemDetailNumber and whether the level limit is reached in itemDetailFlag.
void Game_MenuScreenControllerB_RefreshItemDetail(Controller* self, const ZentuMethod*)
{
    self->CloseSidePanelNow();
    const Game::ItemRecord record = ItemRecordOf(self->selectedItemId);
    game::SetLabelText(BodyLabel(self, kOptionPath),
                       Game::RewardRoller::BuildResultText(Decimal(self->selectedItemRow), self->selectedItemId));
    SetSpriteName(BodyChild(self, kIconPath), record.icon);
    System::Collections::ArrayList* stats = Stats()->GetItemStatList(self->selectedItemRow, self->selectedItemId);
    game::SetLabelText(BodyLabel(self, kStatValuePath), NumberText(kNumberFormat, stats->get_Item(0)));

    ShowCategoryCaption(BodyLabel(self, kStatCaptionPath), BodyChild(self, kSubIconPath), record);

    FillSkillSlots(self->itemDetailBody, self->selectedItemId, self->selectedItemRow, true);

    // The main stat is the record's base plus what Multiply gives for that base and the level. The
    // plain number is kept in the field because the label holds markup and, at the limit, a
    // caption in place of the number.
    const int32_t base = record.valuePerLevel;
    const int32_t main = base + Stats()->Multiply(base, self->selectedItemLevel);
    self->itemDetailNumber = main;
    Game::UILabel* mainStat = BodyLabel(self, kMainStatPath);
    game::SetLabelText(mainStat, Concat({Text(kHighlightB), Number(main), Text(kHighlightEnd)}));
    // Enabled on every fill, also for an item at its limit: the limit is told by itemDetailFlag
    // and the two captions, not by this collider.
    Component<VornaEngine::Collider>(BodyChild(self, kUpgradeButtonPath))->set_enabled(true);
    game::SetLabelText(
        BodyLabel(self, kValuePath),
        Concat({Text(kHighlightA), Number(Stats()->ComputeItemValue(self->selectedItemId, self->selectedItemLevel)),
                Text(kHighlightEnd)}));
    game::SetLabelText(BodyLabel(self, kRequiredPath),
                       Concat({Localized(kRequiredKey), Text(kSeparator), Decimal(record.panelNumber)}));
    game::SetLabelText(
        BodyLabel(self, kGradePath),
        Concat({Localized(kGradeKey), Text(kSeparator), Localized(Numbered(kGradeNamePrefix, record.grade).c_str())}));

    // Cleared before the test below, which can just set it; otherwise an item at its limit would
    // leave the flag on for the next one.
    self->itemDetailFlag = false;
    Game::UILabel* limitLabel = BodyLabel(self, kLimitPath);
    game::SetLabelText(limitLabel, Localized(kLimitKey));
    const int32_t limit =
        Game::TableQuery::GetOwnedItemScore(record.grade, self->selectedItemRow, self->selectedItemId);
    // A level above the limit counts as reached too: with a limit of 10, levels 10 and 12 both
    // take this branch and 9 does not. It must follow the main stat's text, which it replaces.
    if (self->selectedItemLevel >= limit)
    {
        game::SetLabelText(mainStat, Localized(kMaximumKey));
        game::SetLabelText(limitLabel, Localized(kLimitReachedKey));
        self->itemDetailFlag = true;
    }

    // The same text and colour as SetNameWithLevel gives the comparison panel; change both
    // together so the two names stay alike.
    Game::UILabel* name = BodyLabel(self, kNamePath);
    game::SetLabelText(name,
                       Concat({record.name, Game::TableQuery::PrefixPositiveNumber(BoxInt(self->selectedItemLevel))}));
    SetWidgetColor(name, Stats()->GetItemGradeColor(self->selectedItemId));

    // Hidden first because just the equipped branch sets it again: an item that is not equipped
    // never shows it, whatever its grade.
    GameObject* highGrade = BodyChild(self, kHighGradePath);
    SetShown(highGrade, false);
    const bool locked = Game::TableQuery::GetOwnedItemFlag(self->selectedItemRow, self->selectedItemId);
    SetSpriteName(BodyChild(self, kLockIconPath), Text(locked ? kLockedSprite : kUnlockedSprite));
    GameObject* lockObject = BodyChild(self, kLockObjectPath);
    SetShown(lockObject, locked);

    GameObject* equippedMarker = BodyChild(self, kEquippedMarkerPath);
    // The equipped marker wins over the lock marker, while the lock button's icon still tells the
    // real lock state. With no comparison beside it, the body returns to the centre.
    if (IsFlagSet(self->selectedItemMark))
    {
        SetShown(equippedMarker, true);
        SetShown(lockObject, false);
        SetShown(self->itemDetailExtra, false);
        SetLocalPosition(self->itemDetailBody, 0.0f, 0.0f);
        // Grade 4 and up show the marker, grade 3 does not.
        SetShown(highGrade, record.grade >= 4);
    }
    else
    {
        SetShown(equippedMarker, false);
        SetShown(self->itemDetailExtra, true);
        // Body and comparison panel stand on either side of the centre, 490 units apart (224 to
        // -266).
        SetLocalPosition(self->itemDetailBody, 224.0f, 0.0f);
        SetLocalPosition(self->itemDetailExtra, -266.0f, 0.0f);
        // The item's category doubles as the slot number, so the item is compared with what is
        // worn in its own slot.
        self->ShowEquippedComparison(record.categoryCode);
    }
    // Shown last, once the texts, icons and positions are those of the new item.
    SetShown(self->itemDetailPanel, true);
}

// The whole switch happens in the first step. sidePanelOpen turns before the tweens start, so
// another toggle during a slide takes the opposite branch.
bool Game_MenuScreenControllerB_U3CToggleSidePanelU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerB_U3CToggleSidePanelU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Controller* self = it->m_This;
    ZENTU_ITERATOR(it);
    game::flow::PlayClick();
    if (self->sidePanelOpen)
    {
        self->sidePanelOpen = false;
        SetToggleCaption(self, kClosedSuffix);
        Game::TweenAlpha::Begin(self->sidePanelA, kSideSeconds, 0.0f);
        MoveSideChild(self->sidePanelAChildA, kClosedY);
        MoveSideChild(self->sidePanelAChildB, kClosedY);
    }
    else
    {
        self->sidePanelOpen = true;
        SetToggleCaption(self, kOpenSuffix);
        Game::TweenAlpha::Begin(self->sidePanelA, kSideSeconds, 1.0f);
        MoveSideChild(self->sidePanelAChildA, kOpenYA);
        MoveSideChild(self->sidePanelAChildB, kOpenYB);
    }
    // One yield, then the end: the coroutine does not wait for the 0.3 second slides, so its
    // finish does not mean that the panel has arrived.
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}
