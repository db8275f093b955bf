// Game.SceneFlowController: start-up, the back key by scene, the pause overlay, the toast and the
// display name. The facility's timers and buttons are in FacilityBodies.cpp.
//
// Rules kept:
// - Wake-up finds "OverlayRoot" and under it "PauseOverlay", "PauseDialog", "QuitDialog", "Toast" (with "Label"),
//   "ExtraPanelA", "ExtraPanelB"; the web view ("WebView" with an `InAppWebView`) and "MenuPopup"'s controller.
// - `Setup` (run by the title's start-up, then `CacheLabels`, `RefreshAll`) writes the unlock time (now + 5 days),
//   the localised default name and the rename state.
// - Every frame: the back key (Escape, 27), then the facility's ticks: texts, upgrade, boost, unlock countdown,
//   unlock.
// - The back key, first match: destroy the web view; nothing while the pause overlay shows; close the name popup;
//   close the quit dialog; in "Battle" and "BattleB" the top-most "Popup"-tagged panel (greatest depth, first on
//   ties), else the battle screen's `Pause` or, while its pause panel shows, `ResumeFromPause`; nothing in "Loading"
//   or while the menu popup's draw runs (`drawRunning`); the online menu's top-most window; the hub's first two
//   sub-panels; the shop's ("ShopMenu") sub-panel; without popups the hub's third sub-panel, else the hub scene
//   from any scene but the hub and the title, else the quit dialog; otherwise the top-most popup (in the hub the
//   message and reward popups through `ClosePopupF`/`ClosePopupG`, the re-roll's result through `OnRerollDiscard`
//   once its roll is over and not at all before; the special
//   ones through "SpecialPopups", one with a shown "CloseButton" or "CancelButton" sender at most two levels
//   below it as a tap on that button, so its handler's sound and state follow; any other hidden). A popup's
//   depth is its panel's, else the first panel's below it; on a tie one inside the other stands over it. A sub-panel the scene does not set counts as closed
//   (the hub's three used to raise on every press that reached them).
// - The toast fades in over 0.2 s, holds 1.5 s, fades out over 0.2 s; a new toast restarts it.
// - The first rename is free (also when the popup closes without a name); later ones cost 30 gems; an empty name
//   only toasts. The name popup clears the input through `SetInputValue`.
// - The free rename's prompt (the facility's unlock, a timer's end) never opens over a popup the player has not
//   answered (any shown "Popup"-tagged panel: the hub's event popups, the shop window and its purchase question,
//   ...): it waits, checked every frame, until none shows. It once covered the popup whole, which then seemed to
//   have closed by itself.
#include "scripts/game/flow/FlowSupport.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using namespace game::flow;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace scene_flow
{

// Game data: the overlay's object names, the popup tag and the messages exchanged with other objects.
constexpr const char* kOverlayRootName = "OverlayRoot";
constexpr const char* kPauseOverlayName = "PauseOverlay";
constexpr const char* kPauseDialogName = "PauseDialog";
constexpr const char* kQuitDialogName = "QuitDialog";
constexpr const char* kToastName = "Toast";
constexpr const char* kToastLabelName = "Label";
constexpr const char* kExtraPanelAName = "ExtraPanelA";
constexpr const char* kExtraPanelBName = "ExtraPanelB";
constexpr const char* kWebViewObjectName = "WebView";
constexpr const char* kMenuPopupObjectName = game::roles::kMenuPopupObject;
constexpr const char* kSecondMenuObjectName = "ShopMenu";
constexpr const char* kSpecialOwnerName = "SpecialPopups";
constexpr const char* kSpecialPopupAName = "SpecialPopupA";
constexpr const char* kSpecialPopupBName = "SpecialPopupB";
constexpr const char* kManagersObjectName = game::roles::kManagersObject;
constexpr const char* kPopupTag = "Popup";
constexpr const char* kHubMessageCloseMessage = "ClosePopupF";
constexpr const char* kHubRewardCloseMessage = "ClosePopupG";
constexpr const char* kHubRerollCloseMessage = "OnRerollDiscard";
constexpr const char* kCloseButtonName = "CloseButton";
constexpr const char* kCancelButtonName = "CancelButton";
constexpr int kCloseButtonDepth = 2; // a window's buttons lie at most one part below the popup
constexpr const char* kQuitMessage = game::roles::kQuitMessage;
constexpr const char* kOpenPanelMessage = "OpenPanel";
// The battle screen's own pause and resume (the resume is a sequence: the message starts it).
constexpr const char* kPauseMessage = "Pause";
constexpr const char* kResumeMessage = "ResumeFromPause";
constexpr const char* kCloseAMessage = "CloseSubPanelA";
constexpr const char* kCloseBMessage = "CloseSubPanelB";
constexpr const char* kCloseCMessage = "CloseSubPanelC";
constexpr const char* kSecondCloseMessage = "CloseItemList";
constexpr const char* kSpecialCloseAMessage = "CloseSpecialA";
constexpr const char* kSpecialCloseBMessage = "CloseSpecialB";
constexpr const char* kToastRoutine = "ToastRoutine";
constexpr const char* kOpenPanelLog = "SceneFlowController: opening a menu panel";
constexpr int32_t kBackKey = 27;
constexpr int32_t kRenameCost = 30;
constexpr float kToastFade = 0.2f;
constexpr float kToastHold = 1.5f;

// Localisation keys.
constexpr const char* kDefaultNameKey = "flow.default_name";
constexpr const char* kFirstRenameHintKey = "flow.first_rename_hint";
constexpr const char* kPaidRenameHintKey = "flow.paid_rename_hint";
constexpr const char* kEnterNameKey = "flow.enter_name";
constexpr const char* kNameChangedKey = "flow.name_changed";
constexpr const char* kChooseNameKey = "flow.choose_name";
constexpr const char* kPaidRenamePrefix = "30 ";

using GameObject = VornaEngine::GameObject;

void Send(const char* objectName, const char* message)
{
    Call_VornaEngine_GameObject_SendMessage_String(zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(objectName))),
                                                   Text(message));
}

// Whether a panel the back key may close is open; a panel the scene does not set is none.
bool PanelOpen(GameObject* panel) { return panel != nullptr && ActiveInHierarchy(panel); }

ManagedArray* TaggedPopups() { return VornaEngine::GameObject::FindGameObjectsWithTag(Text(kPopupTag)); }
// Whether a popup that waits for the player's answer shows (a shown panel of the popup tag).
bool PopupAwaitsAnswer()
{
    ManagedArray* popups = TaggedPopups();
    return popups != nullptr && popups->length > 0;
}

// The shown "CloseButton" or "CancelButton" with a message sender exactly `depth` levels below the transform,
// through shown objects only, in child order; none without one. Recursion keeps every transform on the stack,
// where the collector sees it.
Game::ButtonMessage* CloseButtonAt(VornaEngine::Transform* parent, int depth)
{
    for (int32_t i = 0, count = parent->childCount(); i < count; ++i)
    {
        VornaEngine::Transform* child = parent->GetChild(i);
        GameObject* object = child->gameObject();
        if (!ActiveInHierarchy(object))
            continue;
        if (depth > 1)
        {
            if (Game::ButtonMessage* button = CloseButtonAt(child, depth - 1))
                return button;
            continue;
        }
        ManagedString* name = object->name();
        if (SameText(name, Text(kCloseButtonName)) || SameText(name, Text(kCancelButtonName)))
            if (auto* button = Component<Game::ButtonMessage>(object))
                return button;
    }
    return nullptr;
}

// The popup's own close button: the shown "CloseButton" or "CancelButton" with a message sender nearest below
// it (its children first, then theirs); none without one.
Game::ButtonMessage* CloseButtonOf(GameObject* popup)
{
    VornaEngine::Transform* root = popup->transform();
    for (int depth = 1; depth <= kCloseButtonDepth; ++depth)
        if (Game::ButtonMessage* button = CloseButtonAt(root, depth))
            return button;
    return nullptr;
}

// The close of the top-most popup: the special popups close through their owner, a popup with a close button
// as a tap on it does (its handler plays the click and keeps its state), any other is hidden.
void CloseTopMost(ManagedArray* popups)
{
    GameObject* top = Game::SceneFlowController::TopMostPopup(popups);
    ManagedString* name = top->name();
    if (SameText(name, Text(kSpecialPopupAName)))
        Send(kSpecialOwnerName, kSpecialCloseAMessage);
    else if (SameText(name, Text(kSpecialPopupBName)))
        Send(kSpecialOwnerName, kSpecialCloseBMessage);
    else if (Game::ButtonMessage* close = CloseButtonOf(top))
        close->OnClick();
    else
        SetShown(top, false);
}

// A popup's draw depth: its own panel's, else that of the first panel below it (a window drawn in a panel of
// its own inside the popup).
int32_t PopupDepth(GameObject* popup)
{
    if (Component<Game::Panel>(zentu::gen::NotNull(popup)) != nullptr)
        return PanelDepth(popup);
    auto* below = popup->GetComponentInChildren(game::TypeObjectOf(zentu::gen::kType_Game_Panel));
    return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(below) ? game::Cast<Game::Panel>(below)->depth() : 0;
}

// Whether the object lies below the other one (at any depth).
bool Inside(GameObject* object, GameObject* outer)
{
    VornaEngine::Transform* top = outer->transform();
    for (VornaEngine::Transform* at = object->transform()->parent(); at != nullptr; at = at->parent())
        if (at == top)
            return true;
    return false;
}

// The back key on the battle's tutorial guide: its shown page's box that a tap moves on from (its collider on)
// is pressed as a tap on it does; a box not yet tappable (its first second) takes the key as it takes a tap:
// not at all. True when the guide is shown, the key then being its. (The battle's pause, which the key opens
// elsewhere in a battle, never opens under the guide: the key did nothing there.)
bool PressGuideBox(Game::BattleScreenController* battle)
{
    if (Game::GameState::FlagA() || Game::GameState::FlagC() || !Alive(battle->uiRoot))
        return false;
    VornaEngine::Transform* guide = battle->uiRoot->transform()->Find(Text(game::roles::kGuidePopupChild));
    if (guide == nullptr || !ActiveInHierarchy(guide->gameObject()))
        return false;
    for (int32_t i = 0, count = guide->childCount(); i < count; ++i)
    {
        GameObject* box = guide->GetChild(i)->gameObject();
        if (!ActiveInHierarchy(box))
            continue;
        auto* collider = Component<VornaEngine::Collider>(box);
        auto* button = Component<Game::ButtonMessage>(box);
        if (collider != nullptr && button != nullptr && collider->enabled())
        {
            button->OnClick();
            break;
        }
    }
    return true;
}

} // namespace scene_flow

using namespace scene_flow;

void Game_SceneFlowController_ctor(Game::SceneFlowController* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

ManagedString* Game_SceneFlowController_get_TitleScene(const ZentuMethod*) { return Text(kTitleScene); }
ManagedString* Game_SceneFlowController_get_HubScene(const ZentuMethod*) { return Text(kHubScene); }
ManagedString* Game_SceneFlowController_get_BattleSceneA(const ZentuMethod*) { return Text(kBattleSceneA); }
ManagedString* Game_SceneFlowController_get_BattleSceneB(const ZentuMethod*) { return Text(kBattleSceneB); }
ManagedString* Game_SceneFlowController_get_QuietScene(const ZentuMethod*) { return Text(kQuietScene); }
ManagedString* Game_SceneFlowController_get_SecondMenuScene(const ZentuMethod*) { return Text(kSecondMenuScene); }

void Game_SceneFlowController_Awake(Game::SceneFlowController* self, const ZentuMethod*)
{
    VornaEngine::Object::DontDestroyOnLoad(self->gameObject());
    self->overlayRoot = ChildAt(self->gameObject(), kOverlayRootName);
    self->pauseOverlay = ChildAt(self->overlayRoot, kPauseOverlayName);
    self->pauseDialog = ChildAt(self->overlayRoot, kPauseDialogName);
    self->quitDialog = ChildAt(self->overlayRoot, kQuitDialogName);
    self->toastPanel = ChildAt(self->overlayRoot, kToastName);
    self->toastPanelComponent = Component<Game::Panel>(self->toastPanel);
    self->toastLabel = LabelOn(ChildAt(self->toastPanel, kToastLabelName));
    self->extraPanelA = ChildAt(self->overlayRoot, kExtraPanelAName);
    self->extraPanelB = ChildAt(self->overlayRoot, kExtraPanelBName);
    // A copy of the web view's object, taken once; none when the scene has no web view.
    self->webViewObject = nullptr;
    if (GameObject* web = VornaEngine::GameObject::Find(Text(kWebViewObjectName)))
        if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(Component<Game::InAppWebView>(web)))
            self->webViewObject = web;
    GameObject* popup = VornaEngine::GameObject::Find(Text(kMenuPopupObjectName));
    self->menuPopup = popup == nullptr ? nullptr : Component<Game::MenuPopupController>(popup);
}

void Game_SceneFlowController_Update(Game::SceneFlowController* self, const ZentuMethod*) { self->HandleBackKey(); }
void Game_SceneFlowController_OnApplicationPause_Boolean(Game::SceneFlowController* self, bool paused_,
                                                         const ZentuMethod*)
{
    self->SaveOnPause(paused_);
}

void Game_SceneFlowController_Setup(Game::SceneFlowController* self, const ZentuMethod*)
{
    self->facilityLevel = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(kFacilityLevelKey), 1);
    const System::DateTime now = FlowNow();
    self->upgradeEnd = Game::GameState::LoadTimestamp(Text(kUpgradeEndKey), now);
    self->boostEnd = Game::GameState::LoadTimestamp(Text(kBoostEndKey), now);
    self->unlockAt = Game::GameState::LoadTimestamp(Text(kUnlockAtKey), PlusSeconds(now, kUnlockDays * 86400.0));
    FindFacilityPanels(self);
    if (IsNullOrEmpty(Call_VornaEngine_PlayerPrefs_GetString_String(Text(kUnlockAtKey))))
        Game::GameState::SaveTimestamp(Text(kUnlockAtKey), PlusSeconds(now, kUnlockDays * 86400.0));
    if (IsNullOrEmpty(Call_VornaEngine_PlayerPrefs_GetString_String(Text(kPlayerNameKey))))
        VornaEngine::PlayerPrefs::SetString(Text(kPlayerNameKey), Localized(kDefaultNameKey));
    if (IsNullOrEmpty(Call_VornaEngine_PlayerPrefs_GetString_String(Text(kRenameStateKey))))
        VornaEngine::PlayerPrefs::SetString(Text(kRenameStateKey), Statics_Game_GameState()->TextG);
    self->UpdateUpgradeButton();
    self->UpdateLockOverlays();
    self->initialised = true;
}

void Game_SceneFlowController_CacheLabels(Game::SceneFlowController* self, const ZentuMethod*)
{
    FindFacilityLabels(self);
}

void Game_SceneFlowController_RefreshAll_Int32(Game::SceneFlowController* self, int32_t, const ZentuMethod*)
{
    SetCaptions(self);
    self->RefreshHeader();
    self->RefreshRewardTexts();
    self->ShowUpgradeSkipCost();
}

// ---- the toast ----

void Game_SceneFlowController_ShowToast_String(Game::SceneFlowController* self, ManagedString* text_,
                                               const ZentuMethod*)
{
    if (self->toastPanel->activeSelf())
    {
        SetShown(self->toastPanel, false);
        Call_VornaEngine_MonoBehaviour_StopCoroutine_String(self, Text(kToastRoutine));
    }
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(self, Text(kToastRoutine),
                                                                zentu::gen::Upcast<ManagedObject>(text_));
}

bool Game_SceneFlowController_U3CToastRoutineU3Ec_Iterator_MoveNext(
    Game_SceneFlowController_U3CToastRoutineU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Game::SceneFlowController* flow = self->m_This;
    ZENTU_ITERATOR(self);
    InvalidatePanel(flow->toastPanelComponent);
    SetShown(flow->toastPanel, true);
    FadeTo(flow->toastPanel, kToastFade, 1.0f);
    SetLabelText(flow->toastLabel, self->text);
    ZENTU_YIELD(Wait(kToastHold));
    FadeTo(flow->toastPanel, kToastFade, 0.0f);
    ZENTU_YIELD(Wait(kToastFade));
    SetShown(flow->toastPanel, false);
    ZENTU_ITERATOR_END();
}

// ---- pause, title and quit ----

void Game_SceneFlowController_ShowPauseMenu_Boolean(Game::SceneFlowController* self, bool show_, const ZentuMethod*)
{
    if (show_)
    {
        SetShown(self->pauseOverlay, true);
        return;
    }
    SetShown(self->pauseOverlay, false);
    SetShown(self->pauseDialog, false);
}

void Game_SceneFlowController_PauseGame(Game::SceneFlowController* self, const ZentuMethod*)
{
    SetShown(self->pauseDialog, true);
    VornaEngine::Time::set_timeScale(0.0f);
}

void Game_SceneFlowController_ReturnToTitle(Game::SceneFlowController* self, const ZentuMethod*)
{
    PlayClick();
    VornaEngine::Time::set_timeScale(1.0f);
    SetShown(self->pauseOverlay, false);
    SetShown(self->pauseDialog, false);
    LoadScene(kTitleScene);
}

void Game_SceneFlowController_QuitGame(Game::SceneFlowController*, const ZentuMethod*)
{
    PlayClick();
    VornaEngine::Time::set_timeScale(1.0f);
    VornaEngine::PlayerPrefs::Save();
    Send(kManagersObjectName, kQuitMessage);
}

void Game_SceneFlowController_SetExtraPanelAVisible_Boolean(Game::SceneFlowController* self, bool visible_,
                                                            const ZentuMethod*)
{
    self->extraPanelA->SetActive(visible_);
}
void Game_SceneFlowController_SetExtraPanelBVisible_Boolean(Game::SceneFlowController* self, bool visible_,
                                                            const ZentuMethod*)
{
    self->extraPanelB->SetActive(visible_);
}
void Game_SceneFlowController_SaveOnPause_Boolean(Game::SceneFlowController*, bool paused_, const ZentuMethod*)
{
    if (paused_)
        VornaEngine::PlayerPrefs::Save();
}

// ---- the back key ----

namespace game::flow
{
// The title screen's start-up sets the facility up a few seconds in; a player who leaves the title before that
// would find every panel unset, so the first use outside the title (the hub's name prompt or the next frame)
// does it instead.
void EnsureSetUp(Game::SceneFlowController* self)
{
    if (self->initialised || InScene(kTitleScene))
        return;
    self->Setup();
    self->CacheLabels();
    self->RefreshAll(0);
}
} // namespace game::flow

void Game_SceneFlowController_HandleBackKey(Game::SceneFlowController* self, const ZentuMethod*)
{
    if (VornaEngine::Input::GetKeyDown(kBackKey))
        self->BackKeyPressed();
    if (self->namePromptWaiting && !PopupAwaitsAnswer())
        self->PromptForName();
    EnsureSetUp(self);
    if (!self->initialised)
        return;
    self->RefreshFacilityTexts();
    self->TickUpgrade();
    self->TickBoost();
    self->ShowUnlockCountdown();
    self->TickUnlock();
}

void Game_SceneFlowController_BackKeyPressed(Game::SceneFlowController* self, const ZentuMethod*)
{
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(self->webViewObject))
    {
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(self->webViewObject);
        return;
    }
    if (ActiveInHierarchy(self->pauseOverlay))
        return;
    // Before the set-up has found the name popup there is none to close.
    if (self->namePopup != nullptr && ActiveInHierarchy(self->namePopup))
    {
        self->CloseNamePopup();
        return;
    }
    if (ActiveInHierarchy(self->quitDialog))
    {
        self->CloseQuitDialog();
        return;
    }
    if (InScene(kBattleSceneA) || InScene(kBattleSceneB))
    {
        // The battle screen lives on the battle manager object, with the stage director (not on the stage
        // object, where the back key looked for it and raised in every battle).
        GameObject* manager = VornaEngine::GameObject::Find(Text(game::roles::kBattleManagerObject));
        Game::BattleScreenController* battle = zentu::gen::NotNull(Component<Game::BattleScreenController>(manager));
        ManagedArray* popups = TaggedPopups();
        if ((popups == nullptr || popups->length == 0) && PressGuideBox(battle))
            return;
        if (popups == nullptr || popups->length == 0)
        {
            const bool paused = ActiveInHierarchy(battle->pausePanel);
            Call_VornaEngine_Component_SendMessage_String(battle, Text(paused ? kResumeMessage : kPauseMessage));
        }
        else
            CloseTopMost(popups);
        return;
    }
    if (InScene(kQuietScene))
        return;
    if (zentu::gen::NotNull(self->menuPopup)->drawRunning)
        return;

    // The online menu's windows, over everything else of the menu: the top-most one closes, nothing behind it.
    if (GameObject* online = VornaEngine::GameObject::Find(Text(game::roles::kOnlineControllerObject)))
        if (Game::OnlineMenuController* client = Component<Game::OnlineMenuController>(online))
            if (client->CloseTopWindow())
                return;

    ManagedArray* popups = TaggedPopups();
    const bool inHub = InScene(kHubScene);
    Game::MenuScreenControllerB* hub = inHub ? HubMenu(self) : nullptr;
    if (inHub && PanelOpen(zentu::gen::NotNull(hub)->subPanelA))
    {
        Call_VornaEngine_Component_SendMessage_String(hub, Text(kCloseAMessage));
        return;
    }
    if (inHub && PanelOpen(hub->subPanelB))
    {
        Call_VornaEngine_Component_SendMessage_String(hub, Text(kCloseBMessage));
        return;
    }
    if (InScene(kSecondMenuScene))
    {
        GameObject* second = VornaEngine::GameObject::Find(Text(kSecondMenuObjectName));
        Game::MenuScreenControllerC* menu = zentu::gen::NotNull(Component<Game::MenuScreenControllerC>(second));
        // The stage screen's owned-item list closes first.
        if (PanelOpen(menu->itemListPanel))
        {
            Call_VornaEngine_Component_SendMessage_String(menu, Text(kSecondCloseMessage));
            return;
        }
    }
    if (popups == nullptr || popups->length == 0)
    {
        if (inHub && PanelOpen(hub->subPanelC))
            Call_VornaEngine_Component_SendMessage_String(hub, Text(kCloseCMessage));
        else if (!inHub && !InScene(kTitleScene))
            LoadScene(kHubScene);
        else
            SetShown(self->quitDialog, true);
        return;
    }
    // The hub's popups without a close button: the message and the reward popups close as their OK does, the
    // re-roll's result as its discard does once the roll has finished (while it still rolls, back waits).
    if (inHub)
    {
        GameObject* top = Game::SceneFlowController::TopMostPopup(popups);
        const char* close = top == hub->popupF              ? kHubMessageCloseMessage
                            : top == hub->popupG            ? kHubRewardCloseMessage
                            : top == hub->rerollResultPopup ? (hub->itemActionRunning ? "" : kHubRerollCloseMessage)
                                                            : nullptr;
        if (close != nullptr)
        {
            if (*close != '\0')
                Call_VornaEngine_Component_SendMessage_String(hub, Text(close));
            return;
        }
    }
    CloseTopMost(popups);
}

GameObject* Game_SceneFlowController_TopMostPopup_VornaEngine_GameObjectArray(ManagedArray* popups_, const ZentuMethod*)
{
    if (popups_ == nullptr || popups_->length == 0)
        return nullptr;
    int32_t best = 0;
    uint64_t index = 0;
    for (uint64_t i = 0; i < popups_->length; ++i)
    {
        GameObject* popup = ElementsOf<GameObject*>(popups_)[i];
        const int32_t depth = PopupDepth(popup);
        // On a tie a popup inside the one found so far (a window's own dialog) stands over it.
        if (depth > best || (depth == best && i > 0 && Inside(popup, ElementsOf<GameObject*>(popups_)[index])))
        {
            best = depth;
            index = i;
        }
    }
    return ElementsOf<GameObject*>(popups_)[index];
}

// ---- the display name ----

void Game_SceneFlowController_PromptForName(Game::SceneFlowController* self, const ZentuMethod*)
{
    self->namePromptWaiting = false;
    if (SameText(RenameState(), Statics_Game_GameState()->TextG) && !InScene(kTitleScene))
    {
        if (PopupAwaitsAnswer())
        {
            self->namePromptWaiting = true;
            return;
        }
        self->ShowToast(Localized(kChooseNameKey));
        self->OpenNamePopup();
    }
}

void Game_SceneFlowController_OpenNamePopup(Game::SceneFlowController* self, const ZentuMethod*)
{
    EnsureSetUp(self);
    SetShown(self->namePopup, true);
    SetInputValue(self->nameInput, Text(""));
    ManagedString* state = RenameState();
    self->namePopupFree = SameText(state, Statics_Game_GameState()->TextG);
    if (self->namePopupFree)
    {
        SetLabelText(self->nameInputLabel, Localized(kDefaultNameKey));
        SetLabelText(self->nameTextAreaLabel, Localized(kFirstRenameHintKey));
    }
    else if (SameText(state, Statics_Game_GameState()->TextH))
    {
        SetLabelText(self->nameInputLabel, Text(""));
        SetLabelText(self->nameTextAreaLabel, Concat({Text(kPaidRenamePrefix), Localized(kPaidRenameHintKey)}));
    }
}

void Game_SceneFlowController_CloseNamePopup(Game::SceneFlowController* self, const ZentuMethod*)
{
    if (SameText(RenameState(), Statics_Game_GameState()->TextG))
        VornaEngine::PlayerPrefs::SetString(Text(kRenameStateKey), Statics_Game_GameState()->TextH);
    self->namePopupFree = false;
    SetShown(self->namePopup, false);
}

void Game_SceneFlowController_ConfirmName(Game::SceneFlowController* self, const ZentuMethod*)
{
    ManagedString* name = LabelText(self->nameInputLabel);
    if (IsNullOrEmpty(name))
    {
        self->ShowToast(Localized(kEnterNameKey));
        return;
    }
    // A popup opened for the free rename stays free to the end, though the hub marks the free rename used
    // as soon as it prompts with it (the player would otherwise pay for the rename the popup calls free).
    if (SameText(RenameState(), Statics_Game_GameState()->TextH) && !self->namePopupFree && !self->ChargeRename())
        return;
    VornaEngine::PlayerPrefs::SetString(Text(kPlayerNameKey), name);
    self->CloseNamePopup();
    self->RefreshHeader();
    self->ShowToast(Localized(kNameChangedKey));
}

bool Game_SceneFlowController_ChargeRename(Game::SceneFlowController* self, const ZentuMethod*)
{
    return SpendGems(self, kRenameCost);
}

void Game_SceneFlowController_OnOpenNamePopup(Game::SceneFlowController* self, const ZentuMethod*)
{
    PlayClick();
    self->OpenNamePopup();
}
void Game_SceneFlowController_OnCloseNamePopup(Game::SceneFlowController* self, const ZentuMethod*)
{
    PlayClick();
    self->CloseNamePopup();
}
void Game_SceneFlowController_OnConfirmName(Game::SceneFlowController* self, const ZentuMethod*)
{
    PlayClick();
    self->ConfirmName();
}
void Game_SceneFlowController_CloseQuitDialog(Game::SceneFlowController* self, const ZentuMethod*)
{
    PlayClick();
    SetShown(self->quitDialog, false);
}

void Game_SceneFlowController_OpenMenuPanel_Int32(Game::SceneFlowController*, int32_t panel_, const ZentuMethod*)
{
    PlayClick();
    VornaEngine::Debug::Log(zentu::gen::Upcast<ManagedObject>(Text(kOpenPanelLog)));
    Call_VornaEngine_GameObject_SendMessage_String_Object(
        zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(kMenuPopupObjectName))), Text(kOpenPanelMessage),
        BoxInt(panel_));
}
void Game_SceneFlowController_OpenMenuPanel7(Game::SceneFlowController* self, const ZentuMethod*)
{
    self->OpenMenuPanel(7);
}
void Game_SceneFlowController_OpenMenuPanel5(Game::SceneFlowController* self, const ZentuMethod*)
{
    self->OpenMenuPanel(5);
}
void Game_SceneFlowController_OpenMenuPanel6(Game::SceneFlowController* self, const ZentuMethod*)
{
    self->OpenMenuPanel(6);
}

// ---- Game.SpecialPopupOwner: the back key's close of the two special popups ----

namespace special_popups
{
// The popups' names, as the scene flow tells them from the other popups.
constexpr const char* kSpecialOwnedPopupAName = "SpecialPopupA";
constexpr const char* kSpecialOwnedPopupBName = "SpecialPopupB";

void CloseOwnedPopup(VornaEngine::GameObject*& popup, const char* name)
{
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(popup))
        popup = VornaEngine::GameObject::Find(Text(name));
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(popup))
        popup->SetActive(false);
}
} // namespace special_popups

void Game_SpecialPopupOwner_ctor(Game::SpecialPopupOwner* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_SpecialPopupOwner_CloseSpecialA(Game::SpecialPopupOwner* self, const ZentuMethod*)
{
    special_popups::CloseOwnedPopup(self->popupA, special_popups::kSpecialOwnedPopupAName);
}
void Game_SpecialPopupOwner_CloseSpecialB(Game::SpecialPopupOwner* self, const ZentuMethod*)
{
    special_popups::CloseOwnedPopup(self->popupB, special_popups::kSpecialOwnedPopupBName);
}
