// Game.ActiveAnimation: a legacy animation (its state times stepped here) or an animator (updated here)
// played forwards or backwards on the toolkit's unscaled clock, so it runs while the game is paused, with
// its finish notifications and the static starts the play components and toggles use.
#include <cmath>

#include "scripts/game/ui/UITweenSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using ActiveAnimation = Game::ActiveAnimation;
using LegacyAnimation = VornaEngine::Animation;
using AnimationState = VornaEngine::AnimationState;
using Animator = VornaEngine::Animator;

namespace active_animation_bodies
{
// The direction values double as the sign given to a legacy state's speed, so reverse must stay -1
// and forward 1; toggle is turned into one of them before either is used.
constexpr int32_t kActiveAnimationReverse = -1, kActiveAnimationToggle = 0, kActiveAnimationForward = 1;
constexpr int32_t kActiveAnimationActivateFirst = 1;
// The disable condition shares its numbers with the directions: Finish compares the two directly,
// so 1 hides the object after a forward run and -1 after a reverse one.
constexpr int32_t kActiveAnimationKeepActive = 0;
constexpr int32_t kStopSameLayer = 0;

inline int32_t StateCount(LegacyAnimation* a) { return a->GetStateCount(); }
inline AnimationState* StateAt(LegacyAnimation* a, int32_t i) { return a->GetStateAtIndex(i); }
inline ManagedString* StateName(AnimationState* s) { return s->name(); }
inline bool StatePlaying(LegacyAnimation* a, AnimationState* s) { return a->IsPlaying(StateName(s)); }
inline float TimeOf(AnimationState* s) { return s->time(); }
inline void SetTime(AnimationState* s, float t) { s->set_time(t); }
inline float ActiveAnimationLengthOf(AnimationState* s) { return s->length(); }
// Plays on layer 0, the layer whose time animatorTime reads back.
inline void PlayState(Animator* a, ManagedString* name, float normalizedTime)
{
    Call_VornaEngine_Animator_Play_String_Int32_Single(a, name, 0, normalizedTime);
}
} // namespace active_animation_bodies

using namespace active_animation_bodies;

void Game_ActiveAnimation_ctor(ActiveAnimation* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    // StartPlayback insists on a non-null list, so it is created with the component.
    self->onFinished = NewDelegateList();
    self->clipName = zentu::vm::ZentuStringNewFromCString("");
}

// Clamping lets a time that overshoots land exactly on 0 or 1, which the exact comparison in
// isPlaying depends on: 1.03 reads as 1, and -0.02 as 0.
float Game_ActiveAnimation_get_animatorTime(ActiveAnimation* self, const ZentuMethod*)
{
    if (!Alive(self->animator))
        return 0.0f;
    VornaEngine::AnimatorStateInfo info = self->animator->GetCurrentAnimatorStateInfo(0);
    return Clamp01(info.normalizedTime());
}
// A legacy state counts as playing while the engine plays it and its time has not reached the end
// it is heading for. With length 2 and direction forward, time 1.5 is playing and time 2 is not.
// Before a first Play the direction is 0, and then a state the engine plays is enough.
bool Game_ActiveAnimation_get_isPlaying(ActiveAnimation* self, const ZentuMethod*)
{
    if (Alive(self->legacyAnimation))
    {
        LegacyAnimation* a = self->legacyAnimation;
        for (int32_t i = 0; i < StateCount(a); ++i)
        {
            AnimationState* s = StateAt(a, i);
            if (s == nullptr || !StatePlaying(a, s))
                continue;
            if (self->lastDirection == kActiveAnimationForward)
            {
                if (TimeOf(s) < ActiveAnimationLengthOf(s))
                    return true;
            }
            else if (self->lastDirection == kActiveAnimationReverse)
            {
                if (TimeOf(s) > 0.0f)
                    return true;
            }
            else
                return true;
        }
        return false;
    }
    if (Alive(self->animator))
    {
        // The end depends on the direction, so lastDirection must be set before the result means
        // anything for a new run.
        const float end = self->lastDirection == kActiveAnimationReverse ? 0.0f : 1.0f;
        return self->animatorTime() != end;
    }
    return false;
}

// When the delegate list has something valid to call, the older receiver and function pair is
// dropped, so Finish does not report the same end through both routes.
void Game_ActiveAnimation_Start(ActiveAnimation* self, const ZentuMethod*)
{
    if (Alive(self->legacyReceiver) &&
        Call_Game_EventDelegate_IsValid_System_Collections_Generic_List_1_Game_EventDelegate(self->onFinished))
    {
        self->legacyReceiver = nullptr;
        self->legacyFunction = nullptr;
    }
}

// Starts or turns round a run. The legacy branch signs the state speeds and lets Update step the
// times; the animator branch jumps to the starting end of the named state. With neither component
// alive nothing changes, not even lastDirection.
void Game_ActiveAnimation_Play_String_Game_PlayDirection(ActiveAnimation* self, ManagedString* clipName_,
                                                         int32_t playDirection_, const ZentuMethod*)
{
    // Whatever is not forward toggles to forward, so a fresh component goes 0, 1, -1, 1 on
    // repeated toggles.
    if (playDirection_ == kActiveAnimationToggle)
        playDirection_ =
            self->lastDirection != kActiveAnimationForward ? kActiveAnimationForward : kActiveAnimationReverse;
    if (Alive(self->legacyAnimation))
    {
        LegacyAnimation* a = self->legacyAnimation;
        // Finish switches this component off at the end of a run, and Update is needed again to
        // step the new one.
        SetEnabled(self, true);
        SetEnabled(a, false); // its states' times are stepped here instead
        const bool noClip = !HasText(clipName_);
        if (noClip)
        {
            // An animation that is already running is not started again; the loop below changes
            // the sign of its speed, so it turns round from where it stands.
            if (!a->isPlaying())
                Call_VornaEngine_Animation_Play(a);
        }
        else if (!a->IsPlaying(clipName_))
            Call_VornaEngine_Animation_Play_String_VornaEngine_PlayMode(a, clipName_, kStopSameLayer);
        for (int32_t i = 0; i < StateCount(a); ++i)
        {
            AnimationState* s = StateAt(a, i);
            // Without a clip name the loop adjusts all the states it finds, otherwise the state of
            // that name alone.
            if (s == nullptr || (!noClip && !Call_System_String_op_Equality_String_String(StateName(s), clipName_)))
                continue;
            // The sign left by an earlier run is removed first. A state at speed -1.5 played in
            // reverse again gives 1.5 * -1 = -1.5; multiplying the raw speed would send it
            // forwards.
            const float speed = std::fabs(s->speed());
            s->set_speed(speed * static_cast<float>(playDirection_));
            // A state resting at the end it is about to run towards is moved to the opposite end,
            // or it would finish at once. Exact equality is enough because Update stores exactly 0
            // or the length when a state arrives. A state at 1.2 of 2 keeps its time and carries
            // on from there.
            if (playDirection_ == kActiveAnimationForward && TimeOf(s) == ActiveAnimationLengthOf(s))
                SetTime(s, 0.0f);
            else if (playDirection_ == kActiveAnimationReverse && TimeOf(s) == 0.0f)
                SetTime(s, ActiveAnimationLengthOf(s));
        }
        self->lastDirection = playDirection_;
        self->finishPending = true;
        // Applies the adjusted times now, since the animation component is disabled and the next
        // sample comes with Update.
        a->Sample();
        return;
    }
    if (Alive(self->animator))
    {
        // The same clip in mid-run just changes direction, without jumping to an end. isPlaying
        // has to be asked before lastDirection is overwritten, as its answer depends on the old
        // direction.
        if (Enabled(self) && self->isPlaying() &&
            Call_System_String_op_Equality_String_String(self->clipName, clipName_))
        {
            self->lastDirection = playDirection_;
            return;
        }
        SetEnabled(self, true);
        self->finishPending = true;
        self->lastDirection = playDirection_;
        self->clipName = clipName_;
        PlayState(self->animator, clipName_, playDirection_ == kActiveAnimationForward ? 0.0f : 1.0f);
    }
}

// Puts the run back at the end it started from: the length for reverse, 0 for forward. It neither
// enables the component nor arms a finish notice, and legacy states are not sampled here, so their
// pose follows at the next Sample.
void Game_ActiveAnimation_Reset(ActiveAnimation* self, const ZentuMethod*)
{
    if (Alive(self->legacyAnimation))
    {
        LegacyAnimation* a = self->legacyAnimation;
        for (int32_t i = 0; i < StateCount(a); ++i)
        {
            AnimationState* s = StateAt(a, i);
            if (s == nullptr)
                continue;
            if (self->lastDirection == kActiveAnimationReverse)
                SetTime(s, ActiveAnimationLengthOf(s));
            else if (self->lastDirection == kActiveAnimationForward)
                SetTime(s, 0.0f);
        }
    }
    else if (Alive(self->animator))
        PlayState(self->animator, self->clipName, self->lastDirection == kActiveAnimationReverse ? 1.0f : 0.0f);
}

void Game_ActiveAnimation_Update(ActiveAnimation* self, const ZentuMethod*)
{
    const float dt = Game::UnscaledClock::deltaTime();
    // A zero step must not reach the loop below. Movement would be zero even for a reverse state,
    // the sign test would treat it as forward, and a reverse run just placed at its full length
    // would count as finished.
    if (dt == 0.0f)
        return;
    if (Alive(self->animator))
    {
        self->animator->Update(self->lastDirection == kActiveAnimationReverse ? -dt : dt);
        if (self->isPlaying())
            return;
        SetEnabled(self->animator, false);
    }
    else if (Alive(self->legacyAnimation))
    {
        LegacyAnimation* a = self->legacyAnimation;
        // One state still short of its end keeps the whole run going, so Finish waits for the
        // slowest.
        bool playing = false;
        for (int32_t i = 0; i < StateCount(a); ++i)
        {
            AnimationState* s = StateAt(a, i);
            if (s == nullptr || !StatePlaying(a, s))
                continue;
            // The speed carries the direction, so movement is negative in reverse. At speed -1 and
            // a step of 0.05, time 0.03 becomes -0.02, is set to exactly 0 and no longer counts as
            // playing.
            const float movement = s->speed() * dt;
            SetTime(s, TimeOf(s) + movement);
            if (movement < 0.0f)
            {
                if (TimeOf(s) > 0.0f)
                    playing = true;
                else
                    SetTime(s, 0.0f);
            }
            else if (TimeOf(s) < ActiveAnimationLengthOf(s))
                playing = true;
            else
                SetTime(s, ActiveAnimationLengthOf(s));
        }
        // Sampled before the finish check, so the final pose is in place when the handlers run.
        a->Sample();
        if (playing)
            return;
    }
    else
    {
        // With nothing left to play the component goes quiet without calling Finish, so no handler
        // is notified.
        SetEnabled(self, false);
        return;
    }
    self->Finish();
}
void Game_ActiveAnimation_Finish(ActiveAnimation* self, const ZentuMethod*)
{
    // Switched off before the handlers run: one that calls Play enables the component again, and
    // disabling it afterwards would stop that new run.
    SetEnabled(self, false);
    if (!self->finishPending)
        return;
    // Cleared before the handlers for the same reason, so a Play made inside one can arm its own
    // notice. It also limits each armed run to one notification.
    self->finishPending = false;
    auto* statics = Statics_Game_ActiveAnimation();
    // Lets handlers find out which animation ended; it is reset to null once they have returned.
    statics->current = self;
    Call_Game_EventDelegate_Execute_System_Collections_Generic_List_1_Game_EventDelegate(self->onFinished);
    if (Alive(self->legacyReceiver) && HasText(self->legacyFunction))
        Call_VornaEngine_GameObject_SendMessage_String_VornaEngine_SendMessageOptions(self->legacyReceiver,
                                                                                      self->legacyFunction, 1);
    statics->current = nullptr;
    // lastDirection is read after the handlers, so a handler that replays the other way also
    // changes whether the object is hidden.
    if (self->disableWhen != kActiveAnimationKeepActive && self->disableWhen == self->lastDirection)
        Game::MivuTools::SetBranchActive(GameObjectOf(self), false);
}

// The target's object made active first when asked; false when it stays inactive and nothing is played.
bool Game_ActiveAnimation_PrepareTarget_VornaEngine_GameObject_Game_EnableCondition(GameObject* go_,
                                                                                    int32_t enableBeforePlay_,
                                                                                    const ZentuMethod*)
{
    if (Call_Game_MivuTools_GetActive_VornaEngine_GameObject(go_))
        return true;
    if (enableBeforePlay_ != kActiveAnimationActivateFirst)
        return false;
    Game::MivuTools::SetBranchActive(go_, true);
    // The panels fetched after activation are refreshed before this returns, and so before
    // StartPlayback begins to play.
    ManagedArray* panels =
        go_->GetComponentsInternal(TypeObject(zentu::gen::kType_Game_Panel), true, true, false, false);
    for (int32_t i = 0; panels != nullptr && i < Length(panels); ++i)
        At<Panel*>(panels, i)->ForceRefresh();
    return true;
}
// Reusing the component keeps its lastDirection between starts, which is what makes repeated
// toggles alternate.
ActiveAnimation* Game_ActiveAnimation_AttachTo_VornaEngine_GameObject(GameObject* go_, const ZentuMethod*)
{
    ActiveAnimation* aa = Component<ActiveAnimation>(go_);
    return aa != nullptr ? aa : AddComponent<ActiveAnimation>(go_);
}
namespace active_animation_bodies
{
// The static starts of both kinds: the object made active first when asked, the component found or
// added, its finish list cleared for the caller's entries, then played.
ActiveAnimation* StartPlayback(void* target, LegacyAnimation* legacy, Animator* animator, ManagedString* clipName,
                               int32_t direction, int32_t enableBeforePlay, int32_t disableCondition)
{
    GameObject* go = GameObjectOf(zentu::gen::NotNull(target));
    // Callers get null when the object is inactive and may not be activated, so the result has to
    // be checked before entries are added to it.
    if (!Game::ActiveAnimation::PrepareTarget(go, enableBeforePlay))
        return nullptr;
    ActiveAnimation* aa = Game::ActiveAnimation::AttachTo(go);
    if (legacy != nullptr)
        aa->legacyAnimation = legacy;
    else
        aa->animator = animator;
    aa->disableWhen = disableCondition;
    // A reused component would otherwise notify the previous caller again. Play never calls Finish
    // itself, so entries added to the returned component are in time.
    ClearList(zentu::gen::NotNull(aa->onFinished));
    Call_Game_ActiveAnimation_Play_String_Game_PlayDirection(aa, clipName, direction);
    return aa;
}
} // namespace active_animation_bodies

ActiveAnimation*
Game_ActiveAnimation_Play_VornaEngine_Animation_String_Game_PlayDirection_Game_EnableCondition_Game_DisableCondition(
    LegacyAnimation* anim_, ManagedString* clipName_, int32_t playDirection_, int32_t enableBeforePlay_,
    int32_t disableCondition_, const ZentuMethod*)
{
    // The animation is passed twice: as the component whose object is prepared, and as the kind to
    // play.
    return StartPlayback(anim_, anim_, nullptr, clipName_, playDirection_, enableBeforePlay_, disableCondition_);
}
ActiveAnimation*
Game_ActiveAnimation_Play_VornaEngine_Animator_String_Game_PlayDirection_Game_EnableCondition_Game_DisableCondition(
    Animator* anim_, ManagedString* clipName_, int32_t playDirection_, int32_t enableBeforePlay_,
    int32_t disableCondition_, const ZentuMethod*)
{
    return StartPlayback(anim_, nullptr, anim_, clipName_, playDirection_, enableBeforePlay_, disableCondition_);
}
ActiveAnimation* Game_ActiveAnimation_Play_VornaEngine_Animation_Game_PlayDirection(LegacyAnimation* anim_,
                                                                                    int32_t playDirection_,
                                                                                    const ZentuMethod*)
{
    // The null name selects all states, and 0 means an inactive object is not activated, so the
    // result is null in that case.
    return Call_Game_ActiveAnimation_Play_VornaEngine_Animation_String_Game_PlayDirection_Game_EnableCondition_Game_DisableCondition(
        anim_, nullptr, playDirection_, 0, kActiveAnimationKeepActive);
}
ActiveAnimation* Game_ActiveAnimation_Play_VornaEngine_Animation_String_Game_PlayDirection(LegacyAnimation* anim_,
                                                                                           ManagedString* clipName_,
                                                                                           int32_t playDirection_,
                                                                                           const ZentuMethod*)
{
    return Call_Game_ActiveAnimation_Play_VornaEngine_Animation_String_Game_PlayDirection_Game_EnableCondition_Game_DisableCondition(
        anim_, clipName_, playDirection_, 0, kActiveAnimationKeepActive);
}
