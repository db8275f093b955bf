// Game.SceneFlowController's facility: the unlock countdown, the upgrades with their costs and skips, the
// boost, their texts and buttons, all on the game clock; and the facility level table.
//
// Rules kept: the unlock countdown is 5 days with two-hour reductions and a skip for one gem per whole quarter hour
// left plus one; upgrades run from level 1 to the game state's top level 30, paid by gold (code 1), the
// reward-code-10 count or a stack item (101-199) as "tables/facility_levels" gives (level, cost code, amount,
// minutes), skipped for gems or shortened by two hours; the 15-minute boost multiplies the four reward values by the
// game state's boost factor. A payment in items lowers the count through the inventory's stack editor, so every
// other row and column of the saved table stays. Saved keys: "flow.Text", "flow.Step", "flow.Flag", "flow.Counter",
// "flow.BaseDate", "flow.SecondDate", "flow.NextStepDate" (dates as the decimal text of their binary form),
// "flow.Unlocked", "flow.Boost". The table is read on first use.
#include <cstdio>

#include "scripts/game/flow/FlowSupport.h"
#include "scripts/game/tables/TableSupport.h"

using namespace game;
using namespace game::flow;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace facility
{

// Game data: the facility's object and child names under the overlay root.
constexpr const char* kUnlockPanelName = "UnlockPanel";
constexpr const char* kFacilityPanelName = "FacilityPanel";
constexpr const char* kNamePopupName = "NamePopup";
constexpr const char* kSkipDialogName = "SkipDialog";

// Added to the clock in StartBoost. Being under an hour, it lets TickBoost show the time left as
// minutes and seconds with no hours.
constexpr int32_t kBoostSeconds = 900;
// Kept in seconds because Shortened compares it with SecondsOf; as a double it keeps fractions of
// a second through the subtraction.
constexpr double kReductionSeconds = 7200.0;
// This and the two names below go to the hub as message names, so each must match the name of the
// method that receives it there.
constexpr const char* kGoldRefreshMessage = "RefreshGold";
constexpr const char* kItemRefreshMessage = "RefreshItems";
constexpr const char* kItemListRefreshMessage = "RefreshItemList";
// PayCost starts the coroutine by this name, so renaming the routine means changing this text too.
constexpr const char* kDeductRoutine = "DeductItemRoutine";
constexpr const char* kFreeUpgradeLog = "SceneFlowController: free upgrade";

// Fixed texts.
constexpr const char* kHeaderFormat = "Lv.{0} {1}";
constexpr const char* kMaximumText = "MAX";
constexpr const char* kCostSuffix = "";
constexpr const char* kCountdownSuffix = "";
constexpr const char* kSkipPrefix = "";
constexpr const char* kUnitSuffix = "";
constexpr const char* kBoostPrefix = "x";
constexpr const char* kBoostSuffix = "";
// Both fields are padded to two digits: 9 minutes 5 seconds shows as 09:05.
constexpr const char* kMinutesSecondsFormat = "{0:00}:{1:00}";

// Localisation keys.
constexpr const char* kNotEnoughGemsKey = "flow.not_enough_gems";
constexpr const char* kLockedKey = "flow.locked";
constexpr const char* kReducedKey = "flow.reduced";
constexpr const char* kMaxLevelKey = "flow.max_level";
constexpr const char* kCannotAffordKey = "flow.cannot_afford";
// The text behind this key is a format that Countdown fills: {0} total hours, {1} minutes, {2}
// seconds. The upgrade countdown key below takes the same three.
constexpr const char* kUnlockCountdownKey = "flow.unlock_countdown";
// One placeholder, {0}, for the number of gems. The unlock panel and the facility panel share this
// text.
constexpr const char* kSkipCaptionKey = "flow.skip_cost";
// {0} is the currency name and {1} the amount, in the order ShowUpgradeCost passes them.
constexpr const char* kUpgradeCostKey = "flow.upgrade_cost";
constexpr const char* kUpgradeCountdownKey = "flow.upgrade_countdown";
constexpr const char* kSkipTitleKey = "flow.skip_title";
constexpr const char* kSkipQuestionKey = "flow.skip_question";
// Entry i goes to boost label i + 1 while no boost runs.
constexpr const char* kBoostIdleKeys[] = {"flow.boost_idle1", "flow.boost_idle2", "flow.boost_idle3"};
// Two entries for three labels: during a boost the third label holds the time left instead of a
// localised text.
constexpr const char* kBoostRunKeys[] = {"flow.boost_run1", "flow.boost_run2"};
// Same order as the reward rows and the values array in RefreshRewardTexts; moving an entry puts a
// caption beside another row's number.
constexpr const char* kFacilityRewardKeys[] = {"flow.reward1", "flow.reward2", "flow.reward3", "flow.reward4"};
constexpr const char* kQuitQuestionKey = "flow.quit_question";
constexpr const char* kQuitCaptionKey = "flow.quit_yes";
// The pause overlay's button and the pause dialog's title and home button (its quit button is the quit
// dialog's caption).
constexpr const char* kPauseCaptionKey = "flow.pause";
constexpr const char* kPauseTitleKey = "flow.pause_title";
constexpr const char* kPauseHomeKey = "flow.pause_home";
// SetCaptions reads these by index: 0 unlock panel, 1 facility panel, 2 name popup.
constexpr const char* kCaptionKeys[] = {"flow.caption_unlock", "flow.caption_upgrade", "flow.caption_name"};

using GameObject = VornaEngine::GameObject;

Game::UILabel* FacilityLabelAt(GameObject* parent, const char* path) { return LabelOn(ChildAt(parent, path)); }
void SetText(Game::UILabel* label, ManagedString* text) { SetLabelText(label, text); }

// The three overloads differ in argument count alone. Arguments must be managed objects, so
// numbers are boxed first and strings pass through AsObject.
ManagedString* Format(ManagedString* format, ManagedObject* a)
{
    return Call_System_String_Format_String_Object(format, a);
}
ManagedString* Format(ManagedString* format, ManagedObject* a, ManagedObject* b)
{
    return Call_System_String_Format_String_Object_Object(format, a, b);
}
ManagedString* Format(ManagedString* format, ManagedObject* a, ManagedObject* b, ManagedObject* c)
{
    return Call_System_String_Format_String_Object_Object_Object(format, a, b, c);
}

// format(caption, total hours, minutes, seconds) of a time span.
ManagedString* Countdown(ManagedString* format, System::TimeSpan left)
{
    // Hours() is the part below a full day, so the days are folded in: 4 days 23 hours gives 4 *
    // 24 + 23 = 119 hours. Without that the countdown would seem to start again at each day.
    const int32_t hours = left.Days() * 24 + left.Hours();
    return Format(format, BoxInt(hours), BoxInt(left.Minutes()), BoxInt(left.Seconds()));
}

// The two-hour reduction of an end time: now when at most two hours are left.
System::DateTime Shortened(System::DateTime end)
{
    // Works from the time left and not from the end date itself, so the result never falls before
    // the present. With three hours (10800 s) left the new end is now + 3600 s; with 7200 s or
    // less it is now.
    const double left = SecondsOf(Remaining(end));
    return left <= kReductionSeconds ? FlowNow() : PlusSeconds(FlowNow(), left - kReductionSeconds);
}

void SendToHub(Game::SceneFlowController* self, const char* message)
{
    // Outside the hub scene there is no menu to refresh, so the message is dropped. The saved
    // amounts have already been changed by the caller and do not depend on it.
    if (!InScene(kHubScene))
        return;
    // HubMenu can return null, while the send below needs an object, so the hub menu must exist
    // whenever the hub scene is active.
    Game::MenuScreenControllerB* hub = HubMenu(self);
    Call_VornaEngine_Component_SendMessage_String(zentu::gen::NotNull(hub), Text(message));
}

// These three read the saved value on each call and keep no copy, so a SaveInt is seen by the next
// check, even within the same method.
bool Unlocked() { return SavedInt(kUnlockedKey, 0) == 1; }
// 0 is idle and 1 is running; an entry not yet saved counts as idle. BoostState uses the same two
// values.
int32_t UpgradeState() { return SavedInt(kUpgradeStateKey, 0); }
int32_t BoostState() { return SavedInt(kBoostStateKey, 0); }

Game::FacilityLevelRecord LevelRecord(int32_t level)
{
    // The table is read on its first use; the game's start-up does not load it.
    Game::FacilityLevelTable* table = zentu::gen::NotNull(Game::FacilityLevelTable::Instance());
    // The null check keeps Load to the first call; later calls go straight to the lookup.
    if (Statics_Game_FacilityLevelTable()->s_Records == nullptr)
        table->Load();
    // The row of a level describes the step out of it: at level 3 the cost and minutes of row 3
    // are used, and the finished upgrade leads to level 4.
    return table->GetRecord(level);
}

// A skip cost: one gem plus one for every whole quarter hour left; a time run out costs 1.
int32_t QuarterHoursCost(int64_t quarters) { return quarters < 0 ? 1 : static_cast<int32_t>(quarters) + 1; }

} // namespace facility

using namespace facility;

namespace game::flow
{

// Returns the hub menu, looked up once and cached in the controller. Outside the hub scene, or
// when the object is not found, the result is null, so callers must test it.
Game::MenuScreenControllerB* HubMenu(Game::SceneFlowController* self)
{
    // The engine's own validity test is used in place of a pointer comparison, because a cached
    // component can be destroyed with its scene while the pointer stays set. A stale reference is
    // then looked up afresh.
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(self->hubMenu) && InScene(kHubScene))
    {
        GameObject* hub = VornaEngine::GameObject::Find(Text(kHubMenuObjectName));
        self->hubMenu = hub == nullptr ? nullptr : Component<Game::MenuScreenControllerB>(hub);
    }
    // Tested again so that a stale reference comes back as a plain null, which callers can compare
    // with nullptr.
    return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(self->hubMenu) ? self->hubMenu : nullptr;
}

// Takes the gems and reports whether it did. On false nothing has changed and the player has seen
// the message, so a caller must grant the paid effect only after true.
bool SpendGems(Game::SceneFlowController* self, int32_t cost)
{
    const int32_t gems = Game::GameState::Gems();
    // A balance equal to the cost is enough: 5 gems pay a cost of 5 and leave 0.
    if (gems < cost)
    {
        self->ShowToast(Localized(kNotEnoughGemsKey));
        return false;
    }
    Game::GameState::set_Gems(gems - cost);
    SendToHub(self, kGemsRefreshMessage);
    return true;
}

// Fills the panel fields from the overlay root, parents before children, since each later lookup
// starts from a field set above it. It must run before FindFacilityLabels, which starts from these
// panels.
void FindFacilityPanels(Game::SceneFlowController* self)
{
    GameObject* root = self->overlayRoot;
    self->unlockPanel = ChildAt(root, kUnlockPanelName);
    self->unlockSubA = ChildAt(self->unlockPanel, "SubA");
    self->unlockSubB = ChildAt(self->unlockPanel, "SubB");
    self->facilityPanel = ChildAt(root, kFacilityPanelName);
    self->boostPanel = ChildAt(self->facilityPanel, "Boost");
    // These arrays hold the addresses of the fields, so the loop below writes into the controller
    // itself. Row i and lock i must stay paired.
    GameObject** rows[] = {&self->rewardRow1, &self->rewardRow2, &self->rewardRow3, &self->rewardRow4};
    GameObject** locks[] = {&self->lockOverlay1, &self->lockOverlay2, &self->lockOverlay3, &self->lockOverlay4};
    const char* rowNames[] = {"Row1", "Row2", "Row3", "Row4"};
    for (int i = 0; i < 4; ++i)
    {
        *rows[i] = ChildAt(self->facilityPanel, rowNames[i]);
        *locks[i] = ChildAt(*rows[i], "Lock");
    }
    self->subPanelA = ChildAt(self->facilityPanel, "SubA");
    self->subPanelB = ChildAt(self->facilityPanel, "SubB");
    self->subPanelC = ChildAt(self->facilityPanel, "SubC");
    self->upgradeButton = ChildAt(self->facilityPanel, "UpgradeButton");
    self->namePopup = ChildAt(root, kNamePopupName);
    self->nameInput = ChildAt(self->namePopup, "Input");
    self->nameTextArea = ChildAt(self->namePopup, "TextArea");
    self->skipDialog = ChildAt(root, kSkipDialogName);
}

// Depends on the panel, reward row and name popup fields already being set, because every path
// here is relative to one of them.
void FindFacilityLabels(Game::SceneFlowController* self)
{
    self->unlockCountdownText = FacilityLabelAt(self->unlockPanel, "Countdown");
    self->unlockSkipCostText = FacilityLabelAt(self->unlockPanel, "SkipCost");
    self->unlockCaptionText = FacilityLabelAt(self->unlockPanel, "Caption");
    self->headerText = FacilityLabelAt(self->facilityPanel, "Header");
    self->rewardText1 = FacilityLabelAt(self->rewardRow1, "Value");
    self->rewardText2 = FacilityLabelAt(self->rewardRow2, "Value");
    self->rewardText3 = FacilityLabelAt(self->rewardRow3, "Value");
    self->rewardText4 = FacilityLabelAt(self->rewardRow4, "Value");
    self->boostText1 = FacilityLabelAt(self->boostPanel, "Text1");
    self->boostText2 = FacilityLabelAt(self->boostPanel, "Text2");
    self->boostText3 = FacilityLabelAt(self->boostPanel, "Text3");
    self->upgradeCostText = FacilityLabelAt(self->facilityPanel, "UpgradeCost");
    self->upgradeSkipCostText = FacilityLabelAt(self->facilityPanel, "SkipCost");
    self->upgradeCaptionText = FacilityLabelAt(self->facilityPanel, "Caption");
    self->skipDialogCostText = FacilityLabelAt(self->skipDialog, "Cost");
    self->skipDialogCaptionA = FacilityLabelAt(self->skipDialog, "CaptionA");
    self->skipDialogCaptionB = FacilityLabelAt(self->skipDialog, "CaptionB");
    // This label and the next hang under the input and the text area, not directly under the
    // popup, so both of those objects have to be found first.
    self->nameInputLabel = FacilityLabelAt(self->nameInput, "Label");
    self->nameTextAreaLabel = FacilityLabelAt(self->nameTextArea, "Label");
    self->nameCaptionText = FacilityLabelAt(self->namePopup, "Caption");
}

void SetPauseCaption(GameObject* panel, const char* path, const char* key)
{
    // A missing label is skipped quietly here, unlike the captions set through FacilityLabelAt,
    // because these parts of the overlay are optional.
    if (auto* label = ComponentIfAny<Game::UILabel>(FindChild(panel, path)))
        SetText(label, Localized(key));
}

void SetCaptions(Game::SceneFlowController* self)
{
    SetText(self->unlockCaptionText, Localized(kCaptionKeys[0]));
    SetText(self->upgradeCaptionText, Localized(kCaptionKeys[1]));
    SetText(self->nameCaptionText, Localized(kCaptionKeys[2]));
    // The quit dialog's question and its quit button's caption.
    SetText(FacilityLabelAt(self->quitDialog, "Question"), Localized(kQuitQuestionKey));
    // The path goes through the button to its child, since the caption's label sits on a child of
    // the button and not on the button itself.
    SetText(FacilityLabelAt(self->quitDialog, "QuitButton/Label"), Localized(kQuitCaptionKey));
    // The pause overlay's button, the pause dialog's title and its two buttons' captions, where the overlay
    // has them (they are the overlay's dress: an overlay without them works as before).
    SetPauseCaption(self->pauseOverlay, "PauseButton/Label", kPauseCaptionKey);
    SetPauseCaption(self->pauseDialog, "Title", kPauseTitleKey);
    SetPauseCaption(self->pauseDialog, "HomeButton/Label", kPauseHomeKey);
    // Uses the same key as the quit dialog's button, so a change of that text shows in both
    // dialogs.
    SetPauseCaption(self->pauseDialog, "QuitButton/Label", kQuitCaptionKey);
}

} // namespace game::flow

// ---- the three end times ----

System::DateTime Game_SceneFlowController_get_UpgradeEnd(Game::SceneFlowController* self, const ZentuMethod*)
{
    return self->upgradeEnd;
}
// Changes the field alone. The date saved under kUpgradeEndKey stays as it was until SaveDate is
// called, which the methods below do right after each change. The boost and unlock setters work
// the same way.
void Game_SceneFlowController_set_UpgradeEnd_System_DateTime(Game::SceneFlowController* self, System::DateTime v,
                                                             const ZentuMethod*)
{
    self->upgradeEnd = v;
}
System::DateTime Game_SceneFlowController_get_BoostEnd(Game::SceneFlowController* self, const ZentuMethod*)
{
    return self->boostEnd;
}
void Game_SceneFlowController_set_BoostEnd_System_DateTime(Game::SceneFlowController* self, System::DateTime v,
                                                           const ZentuMethod*)
{
    self->boostEnd = v;
}
System::DateTime Game_SceneFlowController_get_UnlockAt(Game::SceneFlowController* self, const ZentuMethod*)
{
    return self->unlockAt;
}
void Game_SceneFlowController_set_UnlockAt_System_DateTime(Game::SceneFlowController* self, System::DateTime v,
                                                           const ZentuMethod*)
{
    self->unlockAt = v;
}

// ---- costs ----

int32_t Game_SceneFlowController_UpgradeSkipCost_System_TimeSpan(System::TimeSpan left_, const ZentuMethod*)
{
    // The cast drops the fraction, so only full quarters count: 29 minutes give 1 and a cost of 2,
    // 30 minutes give 2 and a cost of 3. Twenty minutes past the end give -1, which becomes a cost
    // of 1.
    return QuarterHoursCost(static_cast<int64_t>(left_.TotalMinutes() / 15.0));
}

// Same scale as the upgrade skip, reached through seconds. The full five days are 7200 minutes, so
// 480 quarters and a cost of 481 gems.
int32_t Game_SceneFlowController_UnlockSkipCost_System_TimeSpan(System::TimeSpan left_, const ZentuMethod*)
{
    return QuarterHoursCost(static_cast<int64_t>(left_.TotalSeconds() / 60.0 / 15.0));
}

ManagedString* Game_SceneFlowController_CurrencyName_Int32(int32_t code_, const ZentuMethod*)
{
    // Codes outside this list get an empty name, so no key without a text is looked up for them.
    if (code_ == 1 || code_ == 10 || (code_ >= 101 && code_ <= 108))
    {
        // The longest key built here, flow.currency108, needs 17 bytes with its terminator.
        char key[32];
        snprintf(key, sizeof key, "flow.currency%d", code_);
        return Localized(key);
    }
    return Text("");
}

// Only compares and takes nothing. An amount equal to the balance is affordable.
bool Game_SceneFlowController_CanAfford_Int32_Int32(Game::SceneFlowController*, int32_t code_, int32_t amount_,
                                                    const ZentuMethod*)
{
    if (code_ == 1)
        return Game::GameState::Gold() >= amount_;
    if (code_ == 10)
        return Game::GameState::RewardType10Count() >= amount_;
    if (code_ >= 101 && code_ <= 199)
        return Game::TableQuery::FindTableKind9Int(code_) >= amount_;
    // An unknown code counts as not affordable, so StartUpgrade refuses a row whose cost code is
    // none of the above.
    return false;
}

// Does not check the balance itself: call CanAfford with the same code and amount first, as
// StartUpgrade does. A code outside the three kinds takes nothing.
void Game_SceneFlowController_PayCost_Int32_Int32(Game::SceneFlowController* self, int32_t code_, int32_t amount_,
                                                  const ZentuMethod*)
{
    if (code_ == 1)
    {
        Game::GameState::set_Gold(Game::GameState::Gold() - amount_);
        SendToHub(self, kGoldRefreshMessage);
    }
    else if (code_ == 10)
        Game::GameState::set_RewardType10Count(Game::GameState::RewardType10Count() - amount_);
    else if (code_ >= 101 && code_ <= 199)
    {
        // The coroutine accepts a single argument, so code and amount travel in one list. The
        // routine reads them back by position: 0 is the code, 1 the amount.
        System::Collections::ArrayList* entry = New_System_Collections_ArrayList();
        entry->Add(BoxInt(code_));
        entry->Add(BoxInt(amount_));
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(self, Text(kDeductRoutine), entry);
    }
}

// The stack table's count of the item goes down by the amount; every other row and column stays as saved.
bool Game_SceneFlowController_U3CDeductItemRoutineU3Ec_Iterator_MoveNext(
    Game_SceneFlowController_U3CDeductItemRoutineU3Ec_Iterator_t* self, const ZentuMethod*)
{
    ZENTU_ITERATOR(self);
    {
        // The list built by PayCost. Both entries are boxed 32-bit integers and are unboxed as
        // that type, so the two places must change together.
        System::Collections::ArrayList* entry = zentu::gen::NotNull(self->entry);
        const int32_t itemId = *static_cast<int32_t*>(zentu::vm::ZentuUnbox(entry->get_Item(0)));
        const int32_t amount = *static_cast<int32_t*>(zentu::vm::ZentuUnbox(entry->get_Item(1)));
        // Adding a negative amount is how the stack goes down: a cost of 3 is passed as -3. Entry
        // 0 of the result is the table's new text, stored below.
        System::Collections::ArrayList* result =
            Game::TableQuery::AddToItemStack(Game::GameState::GetCachedTableKind9(), itemId, Text(""), -amount);
        Game::GameState* state = Statics_Game_GameState()->s_Instance;
        if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(state))
            state->StoreSavedTable(reinterpret_cast<ManagedString*>(result->get_Item(0)), 9);
    }
    // The new table is stored before this wait, so the payment does not depend on what happens to
    // the scene in the meantime; only the hub's refresh is delayed.
    ZENTU_YIELD(Wait(0.6f));
    // Checked after the wait, not before, because the player may have left the hub during it.
    if (InScene(kHubScene))
    {
        Game::MenuScreenControllerB* hub = zentu::gen::NotNull(HubMenu(self->m_This));
        Call_VornaEngine_Component_SendMessage_String(hub, Text(kItemRefreshMessage));
        // This message goes to the hub's game object and not to the menu component, and carries a
        // flag.
        Call_VornaEngine_GameObject_SendMessage_String_Object(hub->gameObject(), Text(kItemListRefreshMessage),
                                                              BoxBool(true));
    }
    ZENTU_ITERATOR_END();
}

// ---- buttons ----

void Game_SceneFlowController_FacilityButton(Game::SceneFlowController* self, const ZentuMethod*)
{
    PlayClick();
    EnsureSetUp(self);
    // Before the unlock, the button leads to the countdown panel instead of the facility.
    if (Unlocked())
        self->OpenMenuPanel(7);
    else
        SetShown(self->unlockPanel, true);
}

void Game_SceneFlowController_OpenFacilityPanel(Game::SceneFlowController* self, const ZentuMethod*)
{
    PlayClick();
    self->ShowFacilityPanel();
}

// Opens the panel without a click sound, so code can call it as well as the button handler above.
// Set-up comes first because the panel fields are filled there.
void Game_SceneFlowController_ShowFacilityPanel(Game::SceneFlowController* self, const ZentuMethod*)
{
    EnsureSetUp(self);
    if (!Unlocked())
    {
        self->ShowToast(Localized(kLockedKey));
        return;
    }
    SetShown(self->facilityPanel, true);
    // The header and reward texts are not part of RefreshFacilityTexts, so they are brought up to
    // date here, when the panel opens.
    self->RefreshHeader();
    self->RefreshRewardTexts();
}

void Game_SceneFlowController_ShowUnlockPanel(Game::SceneFlowController* self, const ZentuMethod*)
{
    PlayClick();
    EnsureSetUp(self);
    SetShown(self->unlockPanel, true);
}
void Game_SceneFlowController_HideUnlockPanel(Game::SceneFlowController* self, const ZentuMethod*)
{
    PlayClick();
    SetShown(self->unlockPanel, false);
}
void Game_SceneFlowController_HideFacilityPanel(Game::SceneFlowController* self, const ZentuMethod*)
{
    PlayClick();
    SetShown(self->facilityPanel, false);
}

// Checks in order: no upgrade running, level below the top, cost affordable. Payment and saving
// happen in BeginUpgrade, so every early return leaves the game unchanged.
void Game_SceneFlowController_StartUpgrade(Game::SceneFlowController* self, const ZentuMethod*)
{
    PlayClick();
    // A second tap during an upgrade would otherwise pay again and restart the clock.
    if (UpgradeState() == 1)
        return;
    // The saved level is the authority and the field a copy; the copy is renewed before it picks
    // the cost row.
    self->facilityLevel = SavedInt(kFacilityLevelKey, 1);
    if (self->facilityLevel >= Statics_Game_GameState()->LevelGate)
    {
        self->ShowToast(Localized(kMaxLevelKey));
        return;
    }
    const Game::FacilityLevelRecord record = LevelRecord(self->facilityLevel);
    if (!self->CanAfford(record.CostCode, record.CostAmount))
    {
        self->ShowToast(Localized(kCannotAffordKey));
        return;
    }
    self->BeginUpgrade(record);
}

// Expects that the cost has been checked. It pays, then saves the end time and the running state
// together, as TickUpgrade needs both to finish the upgrade.
void Game_SceneFlowController_BeginUpgrade_Game_FacilityLevelRecord(Game::SceneFlowController* self,
                                                                    Game::FacilityLevelRecord record_,
                                                                    const ZentuMethod*)
{
    self->PayCost(record_.CostCode, record_.CostAmount);
    // Minutes become seconds: a row with 90 minutes ends 5400 seconds from now. A row with 0
    // minutes is finished by the next TickUpgrade.
    self->upgradeEnd = PlusSeconds(FlowNow(), record_.Minutes * 60.0);
    SaveDate(kUpgradeEndKey, self->upgradeEnd);
    SaveInt(kUpgradeStateKey, 1);
    self->UpdateUpgradeButton();
}

// The same start as StartUpgrade plus BeginUpgrade, but without the affordability check and the
// payment. The top level still applies.
void Game_SceneFlowController_StartUpgradeFree(Game::SceneFlowController* self, const ZentuMethod*)
{
    VornaEngine::Debug::Log(AsObject(Text(kFreeUpgradeLog)));
    self->facilityLevel = SavedInt(kFacilityLevelKey, 1);
    if (self->facilityLevel >= Statics_Game_GameState()->LevelGate)
    {
        self->ShowToast(Localized(kMaxLevelKey));
        return;
    }
    self->upgradeEnd = PlusSeconds(FlowNow(), LevelRecord(self->facilityLevel).Minutes * 60.0);
    SaveDate(kUpgradeEndKey, self->upgradeEnd);
    SaveInt(kUpgradeStateKey, 1);
    self->UpdateUpgradeButton();
}

void Game_SceneFlowController_OpenSkipDialog(Game::SceneFlowController* self, const ZentuMethod*)
{
    PlayClick();
    // Nothing to finish while no upgrade runs.
    if (UpgradeState() != 1)
        return;
    // The price is copied from the panel's label at the moment of opening. SkipUpgradeWithGems
    // works out the amount to take anew when the player confirms.
    SetText(self->skipDialogCostText, LabelText(self->upgradeSkipCostText));
    SetText(self->skipDialogCaptionA, Localized(kSkipTitleKey));
    SetText(self->skipDialogCaptionB, Localized(kSkipQuestionKey));
    SetShown(self->skipDialog, true);
}

void Game_SceneFlowController_CloseSkipDialog(Game::SceneFlowController* self, const ZentuMethod*)
{
    PlayClick();
    SetShown(self->skipDialog, false);
}

void Game_SceneFlowController_SkipUpgradeWithGems(Game::SceneFlowController* self, const ZentuMethod*)
{
    PlayClick();
    SetShown(self->skipDialog, false);
    // The dialog may have been left open while the upgrade ended: gems paid then would finish nothing.
    if (UpgradeState() != 1)
        return;
    // The price follows the time left at this tap. If the gems do not suffice, SpendGems has shown
    // the message and the upgrade runs on.
    if (!SpendGems(self, Game::SceneFlowController::UpgradeSkipCost(Remaining(self->upgradeEnd))))
        return;
    // Moves the end to now and leaves level and state alone. The next TickUpgrade finds the time
    // used up and does the level-up, so a skipped upgrade and a waited one finish by the same
    // path.
    self->upgradeEnd = FlowNow();
    SaveDate(kUpgradeEndKey, self->upgradeEnd);
    self->UpdateLockOverlays();
}

void Game_SceneFlowController_SkipUnlockWithGems(Game::SceneFlowController* self, const ZentuMethod*)
{
    PlayClick();
    // FinishUnlock ends the countdown but does not write the unlocked flag; TickUnlock does that
    // once it sees the end time reached.
    if (SpendGems(self, Game::SceneFlowController::UnlockSkipCost(Remaining(self->unlockAt))))
        self->FinishUnlock();
}

void Game_SceneFlowController_ShortenUnlock(Game::SceneFlowController* self, const ZentuMethod*)
{
    self->unlockAt = Shortened(self->unlockAt);
    SaveDate(kUnlockAtKey, self->unlockAt);
    // With two hours or less left Shortened has returned the present, so the unlock is finished at
    // once and no reduction message appears.
    if (SecondsOf(Remaining(self->unlockAt)) <= 0.0)
    {
        self->FinishUnlock();
        return;
    }
    SetShown(self->unlockPanel, true);
    self->ShowToast(Localized(kReducedKey));
}

void Game_SceneFlowController_ShortenUpgrade(Game::SceneFlowController* self, const ZentuMethod*)
{
    // Needs no finishing branch like ShortenUnlock: an end moved to now is picked up by the next
    // TickUpgrade.
    self->upgradeEnd = Shortened(self->upgradeEnd);
    SaveDate(kUpgradeEndKey, self->upgradeEnd);
    self->UpdateLockOverlays();
    self->ShowToast(Localized(kReducedKey));
    self->RefreshRewardTexts();
}

// Starts a full boost whatever the current state, so calling it during a boost restarts the time.
// Taps go through StartBoostIfIdle.
void Game_SceneFlowController_StartBoost(Game::SceneFlowController* self, const ZentuMethod*)
{
    SaveInt(kBoostStateKey, 1);
    self->boostEnd = PlusSeconds(FlowNow(), kBoostSeconds);
    SaveDate(kBoostEndKey, self->boostEnd);
    // Must follow the saved state, which decides whether the rewards are shown multiplied.
    self->RefreshRewardTexts();
}

// The boost box of the facility panel and the stage-ready panel's workshop button: a tap starts a boost when
// none runs. While one runs both show its time left, and a tap leaves it as it is (restarted, each tap would add
// back the minutes already used); a boost whose end has passed is over even before the next tick has said so.
// A workshop still locked has nothing to boost: the tap says so.
void Game_SceneFlowController_StartBoostIfIdle(Game::SceneFlowController* self, const ZentuMethod*)
{
    if (!Unlocked())
    {
        self->ShowToast(Localized(kLockedKey));
        return;
    }
    // Both tests are needed: the saved state stays 1 until TickBoost clears it, so a boost that
    // has run out is told apart by its time left and a new one may start.
    if (BoostState() == 1 && SecondsOf(Remaining(self->boostEnd)) > 0.0)
        return;
    self->StartBoost();
}

void Game_SceneFlowController_EndBoost(Game::SceneFlowController* self, const ZentuMethod*)
{
    SaveInt(kBoostStateKey, 0);
    // The end is moved to now as well, so no time left over from the stopped boost remains saved.
    self->boostEnd = FlowNow();
    SaveDate(kBoostEndKey, self->boostEnd);
}

void Game_SceneFlowController_ResetFacility(Game::SceneFlowController* self, const ZentuMethod*)
{
    SaveInt(kUpgradeStateKey, 0);
    SaveInt(kFacilityLevelKey, 1);
    // The field is set beside the saved value because the two refreshes below read different
    // sources: RefreshHeader the save, UpdateLockOverlays the field.
    self->facilityLevel = 1;
    self->upgradeEnd = FlowNow();
    SaveDate(kUpgradeEndKey, self->upgradeEnd);
    self->UpdateUpgradeButton();
    self->RefreshHeader();
    self->UpdateLockOverlays();
}

// Ends the countdown, closes its panel and asks for the name. Shared by the gem skip, a reduction
// that uses up the time, and TickUnlock.
void Game_SceneFlowController_FinishUnlock(Game::SceneFlowController* self, const ZentuMethod*)
{
    self->unlockAt = FlowNow();
    SaveDate(kUnlockAtKey, self->unlockAt);
    SetShown(self->unlockPanel, false);
    self->PromptForName();
}

// ---- the per-frame ticks ----

void Game_SceneFlowController_RefreshFacilityTexts(Game::SceneFlowController* self, const ZentuMethod*)
{
    if (!Unlocked())
        return;
    // Idle shows the price of the next upgrade, running shows the countdown. When the time is up
    // but TickUpgrade has not yet run, the last countdown text stays for the moment.
    if (UpgradeState() == 0)
    {
        self->facilityLevel = SavedInt(kFacilityLevelKey, 1);
        const Game::FacilityLevelRecord record = LevelRecord(self->facilityLevel);
        self->ShowUpgradeCost(record.CostCode, record.CostAmount);
    }
    else if (UpgradeState() == 1)
    {
        const System::TimeSpan left = Remaining(self->upgradeEnd);
        if (SecondsOf(left) > 0.0)
            self->ShowUpgradeCountdown(left);
    }
    // Called in either state, because it also hides the offer when no upgrade runs.
    self->ShowUpgradeSkipCost();
}

void Game_SceneFlowController_ShowUpgradeCost_Int32_Int32(Game::SceneFlowController* self, int32_t code_,
                                                          int32_t amount_, const ZentuMethod*)
{
    // At the top level there is no next step to price, so the fixed text replaces the cost.
    if (SavedInt(kFacilityLevelKey, 1) >= Statics_Game_GameState()->LevelGate)
    {
        SetText(self->upgradeCostText, Text(kMaximumText));
        return;
    }
    SetText(self->upgradeCostText, Format(Concat({Localized(kUpgradeCostKey), Text(kCostSuffix)}),
                                          AsObject(Game::SceneFlowController::CurrencyName(code_)), BoxInt(amount_)));
}

void Game_SceneFlowController_ShowUpgradeCountdown_System_TimeSpan(Game::SceneFlowController* self,
                                                                   System::TimeSpan left_, const ZentuMethod*)
{
    if (SavedInt(kFacilityLevelKey, 1) >= Statics_Game_GameState()->LevelGate)
    {
        SetText(self->upgradeCostText, Text(kMaximumText));
        return;
    }
    SetText(self->upgradeCostText, Countdown(Concat({Localized(kUpgradeCountdownKey), Text(kCountdownSuffix)}), left_));
}

// The upgrade's skip offer, the skip-cost text with its button under it: shown only while an upgrade runs.
static void ShowSkipOffer(Game::SceneFlowController* self, bool running)
{
    // The label may be absent, and its game object is asked for on the label itself, so the null
    // test has to come first.
    if (self->upgradeSkipCostText != nullptr)
        SetShown(self->upgradeSkipCostText->gameObject(), running);
}

void Game_SceneFlowController_ShowUpgradeSkipCost(Game::SceneFlowController* self, const ZentuMethod*)
{
    // An idle workshop has nothing to finish: its skip offer (the text and the button under it) is hidden, not
    // shown as "Finish now for  gems" with no number.
    const bool running = UpgradeState() == 1;
    ShowSkipOffer(self, running);
    if (!running)
        return;
    // Recomputed from the clock on each call, so the shown price falls by one gem as each quarter
    // hour passes and never goes below 1.
    ManagedObject* cost = BoxInt(Game::SceneFlowController::UpgradeSkipCost(Remaining(self->upgradeEnd)));
    SetText(self->upgradeSkipCostText, Format(Localized(kSkipCaptionKey), cost));
}

// Completes an upgrade whose end has passed. It waits for the saved clock, so an upgrade that ran
// out while the game was closed is completed by the first tick afterwards.
void Game_SceneFlowController_TickUpgrade(Game::SceneFlowController* self, const ZentuMethod*)
{
    if (!Unlocked() || UpgradeState() != 1 || SecondsOf(Remaining(self->upgradeEnd)) > 0.0)
        return;
    // Raises the level by exactly one, say from 4 to 5, however long ago the end passed. Clearing
    // the state just below keeps the next tick from raising it again.
    SaveInt(kFacilityLevelKey, SavedInt(kFacilityLevelKey, 1) + 1);
    // The field must hold the new level before UpdateLockOverlays, which compares the field with
    // the unlock levels.
    self->facilityLevel = SavedInt(kFacilityLevelKey, 1);
    SaveInt(kUpgradeStateKey, 0);
    SetShown(self->upgradeButton, true);
    ShowSkipOffer(self, false);
    self->UpdateLockOverlays();
    self->RefreshHeader();
    self->RefreshRewardTexts();
}

void Game_SceneFlowController_TickBoost(Game::SceneFlowController* self, const ZentuMethod*)
{
    if (!Unlocked())
        return;
    const int32_t state = BoostState();
    // The idle texts are written on each tick, so they return by themselves after a boost ends.
    if (state == 0)
    {
        SetText(self->boostText1, Localized(kBoostIdleKeys[0]));
        SetText(self->boostText2, Localized(kBoostIdleKeys[1]));
        SetText(self->boostText3, Localized(kBoostIdleKeys[2]));
        return;
    }
    if (state != 1)
        return;
    System::TimeSpan left = Remaining(self->boostEnd);
    if (SecondsOf(left) <= 0.0)
    {
        // Cleared before the refresh, since RefreshRewardTexts reads the saved state and would
        // otherwise still show the multiplied values.
        SaveInt(kBoostStateKey, 0);
        self->RefreshRewardTexts();
        return;
    }
    SetText(self->boostText1, Localized(kBoostRunKeys[0]));
    SetText(self->boostText2, Localized(kBoostRunKeys[1]));
    // The format has no place for hours, which holds because a boost lasts 15 minutes.
    SetText(self->boostText3, Format(Text(kMinutesSecondsFormat), BoxInt(left.Minutes()), BoxInt(left.Seconds())));
}

void Game_SceneFlowController_ShowUnlockCountdown(Game::SceneFlowController* self, const ZentuMethod*)
{
    // Once unlocked, the countdown labels are no longer updated.
    if (Unlocked())
        return;
    const System::TimeSpan left = Remaining(self->unlockAt);
    SetText(self->unlockCountdownText, Countdown(Localized(kUnlockCountdownKey), left));
    SetText(self->unlockSkipCostText, Format(Concat({Text(kSkipPrefix), Localized(kSkipCaptionKey)}),
                                             BoxInt(Game::SceneFlowController::UnlockSkipCost(left))));
}

// Drives the locked phase: while time is left it passes the countdown to the hub, then it saves
// the unlock. Outside the hub the menu is null, but the unlock still goes through.
void Game_SceneFlowController_TickUnlock(Game::SceneFlowController* self, const ZentuMethod*)
{
    if (Unlocked())
        return;
    Game::MenuScreenControllerB* hub = HubMenu(self);
    const System::TimeSpan left = Remaining(self->unlockAt);
    if (SecondsOf(left) > 0.0)
    {
        if (hub != nullptr)
            hub->ShowUnlockCountdown(left);
        return;
    }
    // Saved before anything else happens, so the Unlocked check at the top stops later ticks from
    // finishing the unlock again.
    SaveInt(kUnlockedKey, 1);
    self->FinishUnlock();
    // Comes after the flag is saved, so the hub refreshes its entry when the facility already
    // counts as unlocked.
    if (hub != nullptr)
        hub->RefreshFacilityEntry();
}

// ---- texts, overlays and the button ----

void Game_SceneFlowController_RefreshRewardTexts(Game::SceneFlowController* self, const ZentuMethod*)
{
    Game::UILabel* labels[] = {self->rewardText1, self->rewardText2, self->rewardText3, self->rewardText4};
    const int32_t level = SavedInt(kFacilityLevelKey, 0);
    // Only the first reward grows with the level: level 5 gives 7, and the other three stay at 5,
    // 5 and 30.
    const int32_t values[] = {level + 2, 5, 5, 30};
    // The factor changes the shown numbers here and is not written anywhere, so ending the boost
    // brings the plain values back.
    const float multiplier = Statics_Game_GameState()->FactorC;
    const int32_t state = BoostState();
    for (int i = 0; i < 4; ++i)
    {
        if (state == 0)
            SetText(labels[i], Format(Localized(kFacilityRewardKeys[i]),
                                      AsObject(Concat({Format(Text("{0}"), BoxInt(values[i])), Text(kUnitSuffix)}))));
        else if (state == 1)
        {
            // Multiplied as a float, so a fraction survives: at level 5 a factor of 2 turns 7 into
            // 14, and a factor of 1.5 makes it 10.5.
            ManagedString* boosted = Format(Text("{0}"), BoxFloat(static_cast<float>(values[i]) * multiplier));
            SetText(labels[i], Format(Localized(kFacilityRewardKeys[i]),
                                      AsObject(Concat({Text(kBoostPrefix), boosted, Text(kBoostSuffix)}))));
        }
        else
            SetText(labels[i], Text(""));
    }
}

void Game_SceneFlowController_RefreshHeader(Game::SceneFlowController* self, const ZentuMethod*)
{
    // Level and player name both come from the saved values, so a new level or name must be saved
    // before this is called.
    SetText(self->headerText, Format(Text(kHeaderFormat), BoxInt(SavedInt(kFacilityLevelKey, 1)),
                                     AsObject(Call_VornaEngine_PlayerPrefs_GetString_String(Text(kPlayerNameKey)))));
    // The hub has a header of its own, refreshed along with this one when the hub menu is there.
    if (Game::MenuScreenControllerB* hub = HubMenu(self))
        hub->RefreshHeader();
}

// Shows a row's lock while the level is below that row's threshold. With a threshold of 5 the lock
// shows at level 4 and is gone at 5. The level comes from the field, so callers must have it up to
// date.
void Game_SceneFlowController_UpdateLockOverlays(Game::SceneFlowController* self, const ZentuMethod*)
{
    auto* s = Statics_Game_GameState();
    const int32_t levels[] = {s->UnlockLevel1, s->UnlockLevel2, s->UnlockLevel3, s->UnlockLevel4};
    GameObject* locks[] = {self->lockOverlay1, self->lockOverlay2, self->lockOverlay3, self->lockOverlay4};
    for (int i = 0; i < 4; ++i)
        SetShown(locks[i], self->facilityLevel < levels[i]);
}

void Game_SceneFlowController_UpdateUpgradeButton(Game::SceneFlowController* self, const ZentuMethod*)
{
    // The button and the skip offer exclude each other: during an upgrade the button is hidden and
    // the offer shown, otherwise the reverse. Call this after saving the state.
    SetShown(self->upgradeButton, UpgradeState() != 1);
    ShowSkipOffer(self, UpgradeState() == 1);
}

// ---- FacilityLevelTable ----

GAME_ID_TABLE_MEMBERS(FacilityLevelTable, FacilityLevelRecord, "Facility Level Table", "tables/facility_levels",
                      "FacilityLevelTable: the table component could not be created")
GAME_ID_TABLE_LOOKUP(FacilityLevelTable, FacilityLevelRecord)

void Game_FacilityLevelRecord_Reset(Game::FacilityLevelRecord* self, const ZentuMethod*)
{
    *self = Game::FacilityLevelRecord{};
}

// Turns one table row into a record, by column position. A row of 4, 1, 500, 90 means: leaving
// level 4 costs 500 gold and takes 90 minutes.
void Game_FacilityLevelTable_AddRow_StringArray(Game::FacilityLevelTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::FacilityLevelRecord r{};
    r.Level = game::tables::IntColumn(columns_, 0);
    r.CostCode = game::tables::IntColumn(columns_, 1);
    r.CostAmount = game::tables::IntColumn(columns_, 2);
    r.Minutes = game::tables::IntColumn(columns_, 3);
    // Filed under its level, the number LevelRecord later looks it up by.
    Game::FacilityLevelTable::Add(r.Level, r);
}
