// Game.PlayTween: every tween of one group on the owner object played, backwards or turned around when its
// trigger fires, the owner activated first and deactivated at the end when asked, and the finish list run
// when the last tween of the play has finished.
#include "scripts/game/ui/EventSupport.h"
#include "scripts/game/ui/PlaySupport.h"
#include "scripts/game/ui/UITweenSupport.h"

using namespace ui;
using namespace ui::play;
using zentu::vm::ZentuMethod;
using PlayTween = Game::PlayTween;

namespace play_tween_bodies
{
// Starts a group of tweens on an owner object in answer to UI messages, then watches them until
// they stop. A message is matched against firingEvent and ends in Play, which collects the tweens,
// counts the matching ones in activeCount and hooks a finish callback to them. Two independent
// paths follow the end: the callbacks count down to the finish list, while Update polls the stored
// tweens and may deactivate the owner. The flag activated remembers a state that a drag out has to
// undo.
inline bool Active(GameObject* g) { return Call_Game_MivuTools_GetActive_VornaEngine_GameObject(g); }
inline void SetBranchActive(GameObject* g, bool on) { Game::MivuTools::SetBranchActive(g, on); }
inline void Play(PlayTween* self, bool forward) { self->Play(forward); }

// The two-way trigger takes the message's state; the one-way triggers clear it.
void Fire(PlayTween* self, MessageTriggers m, bool state)
{
    if (!Enabled(self))
        return;
    if (self->firingEvent == m.both)
    {
        // OnDragOut reads this flag: after a two-way press it plays the tweens backwards, while
        // after a one-way trigger it finds false and does nothing.
        self->activated = state;
        Play(self, state);
    }
    else if ((state && self->firingEvent == m.on) || (!state && self->firingEvent == m.off))
    {
        self->activated = false;
        Play(self, state);
    }
}
inline Tweener* TweenAt(ManagedArray* tweens, int32_t i) { return At<Tweener*>(tweens, i); }
} // namespace play_tween_bodies

using namespace play_tween_bodies;

void Game_PlayTween_ctor(PlayTween* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    // Zero means kToggle, so forward has to be set explicitly.
    self->direction = kForward;
    self->onFinished = NewDelegateList();
}

void Game_PlayTween_Awake(PlayTween* self, const ZentuMethod*)
{
    if (Alive(self->legacyReceiver) &&
        Call_Game_EventDelegate_IsValid_System_Collections_Generic_List_1_Game_EventDelegate(self->onFinished))
    {
        // With a valid finish list the older receiver is dropped, otherwise OnTweenFinished would
        // report the same end along both ways.
        self->legacyReceiver = nullptr;
        self->legacyFunction = nullptr;
    }
}
void Game_PlayTween_Start(PlayTween* self, const ZentuMethod*)
{
    // OnEnable replays the hover state only when this is set, so an enable that comes before Start
    // plays nothing.
    self->started = true;
    if (!Alive(self->tweenOwner))
        self->tweenOwner = GameObjectOf(self);
}
void Game_PlayTween_OnEnable(PlayTween* self, const ZentuMethod*)
{
    // Brings a two-way hover trigger in line with the present highlight: if the pointer left while
    // the object was disabled, this plays the tweens backwards.
    if (self->started)
        self->OnHover(Game::UICamera::IsHighlighted(GameObjectOf(self)));
    // Must come after the hover replay, because Fire writes activated too. With kHoverStart the
    // replay clears it, and this sets it again if the touch is over the object, so a drag out can
    // still reverse the play.
    if (TouchState* touch = Statics_Game_UICamera()->currentTouch; touch != nullptr)
    {
        if (self->firingEvent == kPress || self->firingEvent == kPressStart)
            self->activated = Same(touch->pressedTarget, GameObjectOf(self));
        if (self->firingEvent == kHover || self->firingEvent == kHoverStart)
            self->activated = Same(touch->currentTarget, GameObjectOf(self));
    }
}

void Game_PlayTween_OnHover_Boolean(PlayTween* self, bool isOver_, const ZentuMethod*)
{
    Fire(self, kHoverTriggers, isOver_);
}
void Game_PlayTween_OnPress_Boolean(PlayTween* self, bool isPressed_, const ZentuMethod*)
{
    Fire(self, kPressTriggers, isPressed_);
}
void Game_PlayTween_OnSelect_Boolean(PlayTween* self, bool isSelected_, const ZentuMethod*)
{
    Fire(self, kSelectTriggers, isSelected_);
}
void Game_PlayTween_OnActivate_Boolean(PlayTween* self, bool isActive_, const ZentuMethod*)
{
    // Does not go through Fire, so activated keeps its value and an activation is not undone by a
    // drag out.
    if (Enabled(self) && Fires(self->firingEvent, kActivateTriggers, isActive_))
        Play(self, isActive_);
}
void Game_PlayTween_OnDragOut_VornaEngine_GameObject(PlayTween* self, GameObject*, const ZentuMethod*)
{
    if (Enabled(self) && self->activated)
    {
        // Cleared so that a second drag out without a new trigger does not play again.
        self->activated = false;
        Play(self, false);
    }
}
void Game_PlayTween_OnClick(PlayTween* self, const ZentuMethod*)
{
    if (Enabled(self) && self->firingEvent == kClick)
        Play(self, true);
}
void Game_PlayTween_OnDoubleClick(PlayTween* self, const ZentuMethod*)
{
    if (Enabled(self) && self->firingEvent == kDoubleClick)
        Play(self, true);
}

void Game_PlayTween_Play_Boolean(PlayTween* self, bool forward_, const ZentuMethod*)
{
    self->activeCount = 0;
    GameObject* owner = Alive(self->tweenOwner) ? self->tweenOwner : GameObjectOf(self);
    if (!Active(owner))
    {
        // An inactive owner blocks the play unless activation was asked for; activeCount is
        // already 0 by then.
        if (self->whenDisabled != kActivateFirst)
            return;
        SetBranchActive(owner, true);
    }
    self->tweens = owner->GetComponentsInternal(TypeObject(zentu::gen::kType_Game_Tweener), true, self->searchChildren,
                                                false, false);
    const int32_t n = self->tweens != nullptr ? Length(self->tweens) : 0;
    if (n == 0)
    {
        // Nothing will run, so there is no end to wait for: the owner goes inactive at once,
        // whichever direction the condition names.
        if (self->disableAtEnd != kKeepActive)
            SetBranchActive(self->tweenOwner, false);
        return;
    }
    bool ownerActivated = false;
    for (int32_t i = 0; i < n; ++i)
    {
        Tweener* tw = TweenAt(self->tweens, i);
        if (!Alive(tw) || tw->groupId != self->group)
            continue;
        if (!ownerActivated && !Active(owner))
        {
            ownerActivated = true;
            SetBranchActive(owner, true);
        }
        // Counted before the tween starts, so a callback that comes during the start has something
        // to take away. Three matching tweens bring the count to 3, and the third finish runs the
        // list.
        ++self->activeCount;
        Handler* finished = HandlerOver(self, zentu::gen::kToken_Game_PlayTween_OnTweenFinished);
        if (self->direction != kToggle)
        {
            // rewindOnPlay restarts in any case; rewindIfDisabled spares a tween that is still
            // enabled, which then goes on from where it is.
            if (self->rewindOnPlay || (self->rewindIfDisabled && !Enabled(tw)))
                tw->ResetToStart();
            Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler_Boolean(
                tw->finishedHandlers, finished, true);
            // kReverse swaps the request: a release, forward_ false, plays such tweens forward.
            Call_Game_Tweener_Play_Boolean(tw, self->direction == kReverse ? !forward_ : forward_);
        }
        else
        {
            Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler_Boolean(
                tw->finishedHandlers, finished, true);
            // Toggle mode ignores forward_ and turns the tween from whatever direction it had.
            tw->TurnAround();
        }
    }
}

// Once every tween of the group has stopped: the owner is deactivated when they all ended in the
// direction the disable condition names.
void Game_PlayTween_Update(PlayTween* self, const ZentuMethod*)
{
    if (self->disableAtEnd == kKeepActive || self->tweens == nullptr)
        return;
    const int32_t n = Length(self->tweens);
    for (int32_t i = 0; i < n; ++i)
        if (Tweener* tw = TweenAt(self->tweens, i); Alive(tw) && tw->groupId == self->group && Enabled(tw))
            return;
    // playDirection and disableAtEnd share the values -1 and 1. With kAfterForward, a single tween
    // of the group that ended at -1 keeps the owner active.
    bool allEnded = true;
    for (int32_t i = 0; i < n; ++i)
        if (Tweener* tw = TweenAt(self->tweens, i);
            Alive(tw) && tw->groupId == self->group && tw->playDirection() != self->disableAtEnd)
            allEnded = false;
    if (allEnded)
        SetBranchActive(self->tweenOwner, false);
    // Dropped whether or not the owner was deactivated, so the end is judged once per play and
    // later frames leave at the first check.
    self->tweens = nullptr;
}

void Game_PlayTween_OnTweenFinished(PlayTween* self, const ZentuMethod*)
{
    if (--self->activeCount != 0)
        return;
    Call_Game_EventDelegate_Execute_System_Collections_Generic_List_1_Game_EventDelegate(self->onFinished);
    if (Alive(self->legacyReceiver) && HasText(self->legacyFunction))
        Call_VornaEngine_GameObject_SendMessage_String_VornaEngine_SendMessageOptions(self->legacyReceiver,
                                                                                      self->legacyFunction, 1);
    self->legacyReceiver = nullptr;
}
