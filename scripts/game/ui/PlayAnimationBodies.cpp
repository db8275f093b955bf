// Game.PlayAnimation: a legacy clip or an animator state played through the active animation when its
// trigger fires, forwards or backwards, its finish list run once per play.
#include "scripts/game/ui/EventSupport.h"
#include "scripts/game/ui/PlaySupport.h"
#include "scripts/game/ui/UITweenSupport.h"

using namespace ui;
using namespace ui::play;
using zentu::vm::ZentuMethod;
using PlayAnimation = Game::PlayAnimation;
using LegacyAnimation = VornaEngine::Animation;
using Animator = VornaEngine::Animator;

namespace play_animation_bodies
{
// Turns pointer, selection and drag messages into calls to the two-argument Play, which picks the
// target, starts it and hooks OnFinished onto the player it gets back. Messages that carry a state
// pass through PlayAnimationFire, while clicks and drags test the firing event themselves. The
// activated field links these paths: OnEnable seeds it from the current touch, and Play compares
// against it when told to run only on a change. Start has to find the target before the first
// play, unless one is already assigned.
inline void PlayAnimationFire(PlayAnimation* self, MessageTriggers m, bool state)
{
    if (Enabled(self) && Fires(self->firingEvent, m, state))
        Call_Game_PlayAnimation_Play_Boolean_Boolean(self, state, self->dualState());
}
} // namespace play_animation_bodies

using namespace play_animation_bodies;

void Game_PlayAnimation_ctor(PlayAnimation* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->direction = kForward;
    self->onFinished = NewDelegateList();
}
// Only kHover and kPress react to both the true and the false message. PlayAnimationFire passes
// the result as onlyIfDifferent_, so these two ignore repeated states, while other triggers replay
// each time they fire.
bool Game_PlayAnimation_get_dualState(PlayAnimation* self, const ZentuMethod*)
{
    return self->firingEvent == kHover || self->firingEvent == kPress;
}

void Game_PlayAnimation_Awake(PlayAnimation* self, const ZentuMethod*)
{
    // OnDragOver reads this copy, so a change made to the button after Awake has no effect here.
    if (auto* button = Component<Game::Button>(GameObjectOf(self)))
        self->highlightWhileDragging = button->highlightWhileDragging;
    // A valid finish list takes precedence over the legacy receiver. Without this, OnFinished
    // would notify both.
    if (Alive(self->legacyReceiver) &&
        Call_Game_EventDelegate_IsValid_System_Collections_Generic_List_1_Game_EventDelegate(self->onFinished))
    {
        self->legacyReceiver = nullptr;
        self->legacyFunction = nullptr;
    }
}

// Nothing plays on its own: the target found here is switched off until this component plays it.
void Game_PlayAnimation_Start(PlayAnimation* self, const ZentuMethod*)
{
    self->started = true;
    // An Animator is searched for only when neither target is assigned, so an assigned clip is
    // never displaced by one found in the children.
    if (!Alive(self->animationTarget) && !Alive(self->animatorTarget))
        self->animatorTarget = ComponentInChildren<Animator>(self);
    if (Alive(self->animatorTarget))
    {
        if (Enabled(self->animatorTarget))
            SetEnabled(self->animatorTarget, false);
        // With an animator target in place, the legacy component is neither searched for nor
        // switched off.
        return;
    }
    if (!Alive(self->animationTarget))
        self->animationTarget = ComponentInChildren<LegacyAnimation>(self);
    if (Alive(self->animationTarget) && Enabled(self->animationTarget))
        SetEnabled(self->animationTarget, false);
}

void Game_PlayAnimation_OnEnable(PlayAnimation* self, const ZentuMethod*)
{
    // The first enable comes before Start, so started is still false and no hover is replayed.
    // Later enables bring the hover state up to date.
    if (self->started)
        self->OnHover(Game::UICamera::IsHighlighted(GameObjectOf(self)));
    // Seeding activated lets the closing message count as a change. If a kPress component is
    // enabled while its object is held, activated becomes true, and a later Play(false, true) runs
    // instead of returning early.
    if (TouchState* touch = Statics_Game_UICamera()->currentTouch; touch != nullptr)
    {
        if (self->firingEvent == kPress || self->firingEvent == kPressStart)
            self->activated = Same(touch->pressedTarget, GameObjectOf(self));
        if (self->firingEvent == kHover || self->firingEvent == kHoverStart)
            self->activated = Same(touch->currentTarget, GameObjectOf(self));
    }
}

void Game_PlayAnimation_OnHover_Boolean(PlayAnimation* self, bool isOver_, const ZentuMethod*)
{
    PlayAnimationFire(self, kHoverTriggers, isOver_);
}
void Game_PlayAnimation_OnPress_Boolean(PlayAnimation* self, bool isPressed_, const ZentuMethod*)
{
    PlayAnimationFire(self, kPressTriggers, isPressed_);
}
void Game_PlayAnimation_OnSelect_Boolean(PlayAnimation* self, bool isSelected_, const ZentuMethod*)
{
    PlayAnimationFire(self, kSelectTriggers, isSelected_);
}
void Game_PlayAnimation_OnActivate_Boolean(PlayAnimation* self, bool isActive_, const ZentuMethod*)
{
    PlayAnimationFire(self, kActivateTriggers, isActive_);
}
void Game_PlayAnimation_OnClick(PlayAnimation* self, const ZentuMethod*)
{
    // Passing false for onlyIfDifferent_ makes every click play forwards again and leaves
    // activated untouched.
    if (Enabled(self) && self->firingEvent == kClick)
        Call_Game_PlayAnimation_Play_Boolean_Boolean(self, true, false);
}
void Game_PlayAnimation_OnDoubleClick(PlayAnimation* self, const ZentuMethod*)
{
    if (Enabled(self) && self->firingEvent == kDoubleClick)
        Call_Game_PlayAnimation_Play_Boolean_Boolean(self, true, false);
}
void Game_PlayAnimation_OnDragOver_VornaEngine_GameObject(PlayAnimation* self, GameObject*, const ZentuMethod*)
{
    if (!Enabled(self) || !self->dualState())
        return;
    TouchState* touch = Statics_Game_UICamera()->currentTouch;
    const bool draggedHere = touch != nullptr && Same(touch->draggedTarget, GameObjectOf(self));
    // A drag that began on this object counts for both hover and press. One from elsewhere counts
    // only for kPress with highlightWhileDragging set.
    if (draggedHere || (self->highlightWhileDragging && self->firingEvent == kPress))
        Call_Game_PlayAnimation_Play_Boolean_Boolean(self, true, true);
}
void Game_PlayAnimation_OnDragOut_VornaEngine_GameObject(PlayAnimation* self, GameObject*, const ZentuMethod*)
{
    // While the pointer is still over this object, leaving the drag does not play backwards.
    if (Enabled(self) && self->dualState() && !Same(Statics_Game_UICamera()->hoveredObject, GameObjectOf(self)))
        Call_Game_PlayAnimation_Play_Boolean_Boolean(self, false, true);
}
void Game_PlayAnimation_OnDrop_VornaEngine_GameObject(PlayAnimation* self, GameObject*, const ZentuMethod*)
{
    if (!Enabled(self) || self->firingEvent != kPress)
        return;
    TouchState* touch = Statics_Game_UICamera()->currentTouch;
    // Only a drop that did not start on this object plays backwards here, and only if activated is
    // still true.
    if (touch == nullptr || !Same(touch->draggedTarget, GameObjectOf(self)))
        Call_Game_PlayAnimation_Play_Boolean_Boolean(self, false, true);
}

void Game_PlayAnimation_Play_Boolean(PlayAnimation* self, bool forward_, const ZentuMethod*)
{
    Call_Game_PlayAnimation_Play_Boolean_Boolean(self, forward_, true);
}
// The legacy clip wins when both targets are alive, and nothing happens when neither is.
void Game_PlayAnimation_Play_Boolean_Boolean(PlayAnimation* self, bool forward_, bool onlyIfDifferent_,
                                             const ZentuMethod*)
{
    const bool legacy = Alive(self->animationTarget);
    if (!legacy && !Alive(self->animatorTarget))
        return;
    if (onlyIfDifferent_)
    {
        // With activated true, Play(true, true) returns here, while Play(false, true) stores false
        // and goes on.
        if (self->activated == forward_)
            return;
        self->activated = forward_;
    }
    // The selection is cleared only when this object holds it, so another object's selection
    // survives.
    if (self->deselectOnPlay && Same(Game::UICamera::selectedObject(), GameObjectOf(self)))
        Game::UICamera::set_selectedObject(nullptr);
    // Negation makes forward_ relative to the configured direction: a component set to run in
    // reverse plays forwards when forward_ is false. A direction of zero stays zero either way.
    const int32_t d = forward_ ? self->direction : -self->direction;
    Game::ActiveAnimation* anim =
        legacy
            ? Call_Game_ActiveAnimation_Play_VornaEngine_Animation_String_Game_PlayDirection_Game_EnableCondition_Game_DisableCondition(
                  self->animationTarget, self->stateName, d, self->whenDisabled, self->disableAtEnd)
            : Call_Game_ActiveAnimation_Play_VornaEngine_Animator_String_Game_PlayDirection_Game_EnableCondition_Game_DisableCondition(
                  self->animatorTarget, self->stateName, d, self->whenDisabled, self->disableAtEnd);
    // Without a player there is nothing to rewind and no finish to wait for.
    if (anim == nullptr)
        return;
    if (self->rewindOnPlay)
        anim->Reset();
    // Added once for a list with entries (the add skips a handler already there), never for an empty one.
    for (int32_t i = 0; i < Count(self->onFinished); ++i)
        Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler_Boolean(
            anim->onFinished, HandlerOver(self, zentu::gen::kToken_Game_PlayAnimation_OnFinished), true);
}

// Runs as the handler that Play adds to the player's own finish list, passing the event on to this
// component's list first and then to the legacy receiver.
void Game_PlayAnimation_OnFinished(PlayAnimation* self, const ZentuMethod*)
{
    Call_Game_EventDelegate_Execute_System_Collections_Generic_List_1_Game_EventDelegate(self->onFinished);
    if (Alive(self->legacyReceiver) && HasText(self->legacyFunction))
        Call_VornaEngine_GameObject_SendMessage_String_VornaEngine_SendMessageOptions(self->legacyReceiver,
                                                                                      self->legacyFunction, 1);
    // Dropping the receiver limits the legacy message to one finish, while the entries in
    // onFinished are executed again after later plays.
    self->legacyReceiver = nullptr;
}
