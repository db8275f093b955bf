// Game.BattleScreenController: what the stage director calls of the battle screen when a stage ends (the
// clock stopped, the HUD and the controls hidden, the countdown stopped, the result controls shown).
#include "scripts/game/services/GameScript.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace battle_screen_clock
{
using Screen = Game::BattleScreenController;
using GameObject = VornaEngine::GameObject;

// Game data: the HUD child put back at the panel's middle when the HUD goes.
constexpr const char* kHudResetChild = "Centre/Clock";

void PlaceAtMiddle(GameObject* o) { o->transform()->set_localPosition(VornaEngine::Vector3{0.0f, 0.0f, 0.0f}); }
GameObject* ControlsRoot(Screen* self)
{
    GameObject* root =
        self->uiRoot != nullptr ? self->uiRoot : VornaEngine::GameObject::Find(Text(roles::kBattleUiRoot));
    return root == nullptr ? nullptr : FindChild(root, roles::kControlsRootChild);
}
} // namespace battle_screen_clock

using namespace battle_screen_clock;

void Game_BattleScreenController_HideControls(Game::BattleScreenController* self, const ZentuMethod*)
{
    if (self->hudPanel != nullptr && self->hudPanel->activeSelf())
        SetShown(self->hudPanel, false);
    // A new player's guide, when the clear comes while it is open, closes unread (the tutorial is not recorded
    // as done, so the next battle opens it again): its pages would lie over the clear's banner and panels, and
    // its last page would give back the controls the clear has taken.
    if (self->guidePopup != nullptr && self->guidePopup->activeSelf())
        SetShown(self->guidePopup, false);
    GameObject* controls = ControlsRoot(self);
    if (controls == nullptr)
        return;
    GameObject* knob = FindChild(VornaEngine::GameObject::Find(Text(roles::kBattleUiRoot)), roles::kJoystickKnobChild);
    SetShown(controls, false);
    if (knob != nullptr)
    {
        Call_VornaEngine_Transform_SetParent_VornaEngine_Transform_Boolean(knob->transform(), controls->transform(),
                                                                           false);
        PlaceAtMiddle(knob);
    }
}

void Game_BattleScreenController_StopCountdown(Game::BattleScreenController* self, const ZentuMethod*)
{
    self->clockRunning = false;
    if (self->warningClockLabel != nullptr)
        SetShown(self->warningClockLabel->gameObject(), false);
}

void Game_BattleScreenController_ShowResultControls_Boolean(Game::BattleScreenController* self, bool shown_,
                                                            const ZentuMethod*)
{
    self->resultControlsShown = shown_;
    if (self->resultPanel == nullptr)
        return;
    SetShown(self->resultPanel, shown_);
    if (shown_)
        Game::TweenAlpha::Begin(self->resultPanel, 0.3f, 1.0f);
}

void Game_BattleScreenController_StopClock(Game::BattleScreenController* self, const ZentuMethod*)
{
    if (self->warningClockLabel != nullptr)
        SetShown(self->warningClockLabel->gameObject(), false);
    self->clockRunning = false;
    self->battleEnded = true;
}

void Game_BattleScreenController_HideHud(Game::BattleScreenController* self, const ZentuMethod*)
{
    if (self->touchControls != nullptr)
    {
        GameObject* touch = self->touchControls->gameObject();
        if (touch->activeInHierarchy())
            SetShown(touch, false);
    }
    if (self->hudPanel == nullptr)
        return;
    SetShown(self->hudPanel, false);
    GameObject* child = FindChild(self->hudPanel, kHudResetChild);
    if (child != nullptr)
        PlaceAtMiddle(child);
}
