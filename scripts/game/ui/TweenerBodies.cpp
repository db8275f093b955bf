// Game.Tweener, the base of the toolkit's tweens: the rate from the duration, easing and the shape curve,
// the per-frame step with its delay and loop styles, the finish notifications, playing, turning around and
// the common start of every tween's Begin.
#include <cmath>

#include "libzentu/vm/Generic.h"
#include "scripts/game/ui/UITweenSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace tweener_bodies
{
constexpr float kTweenerHalfPi = 1.5707964f;
constexpr float kTweenerTwoPi = 6.2831855f;
// Values of loopStyle, tested in Update; any other value falls to the default case there.
constexpr int32_t kOnce = 0, kRepeat = 1, kPingPong = 2;
constexpr int32_t kSineIn = 1, kSineOut = 2, kSineInOut = 3, kBounceAtEnd = 4, kBounceAtStart = 5;

inline float TweenerSin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }

// The standard piecewise parabola: 1 at the first break point, then three falling bounces.
float Bounce(float x)
{
    if (x < 0.363636f)
        return 7.5625f * x * x;
    if (x < 0.727272f)
    {
        // Shifting x to the middle of this bounce puts its low point, 0.75, at 0.545454. Each edge
        // lies about 0.181818 away, where 7.5625 * x * x adds 0.25, so the piece meets its
        // neighbours at 1.
        x -= 0.545454f;
        return 7.5625f * x * x + 0.75f;
    }
    if (x < 0.90909f)
    {
        x -= 0.818181f;
        return 7.5625f * x * x + 0.9375f;
    }
    // The last bounce dips to 0.984375 and is back at 1 when x reaches 1, so a finished tween
    // lands on its end value.
    x -= 0.9545454f;
    return 7.5625f * x * x + 0.984375f;
}

// Expects f within 0..1, which Sample ensures by clamping. Each style maps 0 to 0 and 1 to 1 up to
// rounding; an unlisted easing is linear, and the two bounce styles ignore sharper.
float TweenerEase(int32_t easing, bool sharper, float f)
{
    switch (easing)
    {
    case kSineIn:
    {
        // At f = 0.5 this gives 1 - 0.7071 = 0.2929; squaring for sharper lowers it to 0.0858, a
        // slower start with the same ends.
        float v = 1.0f - TweenerSin((1.0f - f) * kTweenerHalfPi);
        return sharper ? v * v : v;
    }
    case kSineOut:
    {
        float v = TweenerSin(f * kTweenerHalfPi);
        if (sharper)
        {
            // Squares the distance still to go, not the value, so the sharpening falls at the end:
            // 0.7071 leaves 0.2929, which becomes 0.0858, giving 0.9142.
            const float r = 1.0f - v;
            v = 1.0f - r * r;
        }
        return v;
    }
    case kSineInOut:
    {
        float v = f - TweenerSin(f * kTweenerTwoPi) / kTweenerTwoPi;
        if (sharper)
        {
            // Spreads v over -1..1 so both halves are sharpened symmetrically about 0.5, then maps
            // back. For f = 0.25, v is 0.0908, x is -0.818, and the result is about 0.0165.
            const float x = v * 2.0f - 1.0f;
            const float sign = x < 0.0f ? -1.0f : 1.0f;
            const float r = 1.0f - std::fabs(x);
            v = sign * (1.0f - r * r) * 0.5f + 0.5f;
        }
        return v;
    }
    case kBounceAtEnd:
        return Bounce(f);
    case kBounceAtStart:
        // The end bounce mirrored in both time and value, so the bounces come first and f = 1
        // yields exactly 1.
        return 1.0f - Bounce(1.0f - f);
    default:
        return f;
    }
}

void SetTweenerEnabled(Tweener* t, bool on) { t->set_enabled(on); }

void TweenerFinish(Tweener* self)
{
    // Removes the overshoot of the last step, such as 1.03 to 1, so the exact comparisons with 1
    // and 0 below can hold.
    self->factor = Clamp01(self->factor);
    self->Sample(self->factor, true);
    const float rate = self->rate();
    // Disabling comes before the notifications, so a callback that plays the tween again leaves it
    // enabled.
    if (self->duration == 0.0f || (self->factor == 1.0f && rate > 0.0f) || (self->factor == 0.0f && rate < 0.0f))
        SetTweenerEnabled(self, false);
    auto* statics = Statics_Game_Tweener();
    // Callbacks can read the finishing tween from current while they run; it is null again once
    // the message has been sent.
    statics->current = self;
    if (self->finishedHandlers != nullptr)
    {
        // The callbacks may replace the next run's notifications: they run from their own list, and what
        // is left of it joins whatever they added.
        self->runningHandlers = self->finishedHandlers;
        self->finishedHandlers = NewDelegateList();
        Call_Game_EventDelegate_Execute_System_Collections_Generic_List_1_Game_EventDelegate(self->runningHandlers);
        // The list and its count are tested on every pass because a callback may have changed
        // them: RemoveFinishHandler shortens this list, and a nested finish sets it to null.
        for (int32_t i = 0; self->runningHandlers != nullptr && i < Count(self->runningHandlers); ++i)
            if (EventDelegate* del = Item(self->runningHandlers, i); del != nullptr)
                Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Boolean(
                    self->finishedHandlers, del, del->fireOnce);
        self->runningHandlers = nullptr;
    }
    if (Alive(self->finishTarget) && HasText(self->finishMessage))
        SendOptional(self->finishTarget, self->finishMessage, self);
    statics->current = nullptr;
}
} // namespace tweener_bodies

using namespace tweener_bodies;

namespace ui
{
// Reuses a live component of the given type or adds one, then puts it back to a forward, single
// run from factor 0. Easing, delay and finishedHandlers are not touched, so a reused tween keeps
// them.
Tweener* BeginTween(GameObject* go, System::Type* type, float duration)
{
    auto* found = go->GetComponent(type);
    Tweener* t = Alive(found) ? game::Cast<Tweener>(found)
                              : game::Cast<Tweener>(Call_VornaEngine_GameObject_AddComponent_System_Type(go, type));
    t->started = false;
    t->duration = duration;
    t->factor = 0.0f;
    // duration must be set first, since rate() recomputes from it. The absolute value drops a
    // backward direction left over from an earlier run.
    t->rateField = std::fabs(t->rate());
    t->loopStyle = kOnce;
    t->shapeCurve = Game::Tweener::DefaultShapeCurve();
    t->finishTarget = nullptr;
    t->finishMessage = nullptr;
    SetTweenerEnabled(t, true);
    if (duration <= 0.0f)
    {
        // An instant tween shows its end at once and does not wait for Update. factor itself stays
        // 0, and no finish notification is sent.
        t->Sample(1.0f, true);
        SetTweenerEnabled(t, false);
    }
    return t;
}
// Repeats the instant landing for a caller that changes the tween's values after BeginTween has
// already sampled it.
void LandIfInstant(Tweener* t, float duration)
{
    if (duration <= 0.0f)
    {
        t->Sample(1.0f, true);
        SetTweenerEnabled(t, false);
    }
}
} // namespace ui

void Game_Tweener_ctor(Tweener* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->shapeCurve = Game::Tweener::DefaultShapeCurve();
    self->useUnscaledTime = true;
    self->duration = 1.0f;
    self->finishedHandlers = NewDelegateList();
    // Matches the rate the getter uses for a zero duration. If duration is set to 0 while
    // cachedDuration is still 0, the getter sees no change and returns this value.
    self->rateField = 1000.0f;
}
VornaEngine::AnimationCurve* Game_Tweener_DefaultShapeCurve(const ZentuMethod*)
{
    // Keys at (0, 0) and (1, 1) with slope 1 between them form a straight line, so the default
    // curve leaves the eased value as it is. Each call builds a new curve, so tweens don't share
    // one.
    ManagedArray* keys = NewArray(zentu::gen::kType_VornaEngine_Keyframe, 2);
    Call_VornaEngine_Keyframe_ctor_Single_Single_Single_Single(&At<VornaEngine::Keyframe>(keys, 0), 0.0f, 0.0f, 0.0f,
                                                               1.0f);
    Call_VornaEngine_Keyframe_ctor_Single_Single_Single_Single(&At<VornaEngine::Keyframe>(keys, 1), 1.0f, 1.0f, 1.0f,
                                                               0.0f);
    return New_VornaEngine_AnimationCurve_VornaEngine_KeyframeArray(keys);
}
// A tween that has a current value to copy into its from or to value overrides these.
void Game_Tweener_CaptureFrom(Tweener*, const ZentuMethod*) {}
void Game_Tweener_CaptureTo(Tweener*, const ZentuMethod*) {}

// Factor change per second, negative when playing backwards: a duration of 0.5 gives 2. It is
// recomputed only when duration changes, and then comes out positive, so a direction must be set
// after the duration.
float Game_Tweener_get_rate(Tweener* self, const ZentuMethod*)
{
    if (self->duration != self->cachedDuration)
    {
        self->cachedDuration = self->duration;
        self->rateField = std::fabs(self->duration > 0.0f ? 1.0f / self->duration : 1000.0f);
    }
    return self->rateField;
}
float Game_Tweener_get_progress(Tweener* self, const ZentuMethod*) { return self->factor; }
void Game_Tweener_set_progress_Single(Tweener* self, float value_, const ZentuMethod*)
{
    // Only stores the position; the tween's target changes at the next Sample.
    self->factor = Clamp01(value_);
}
int32_t Game_Tweener_get_playDirection(Tweener* self, const ZentuMethod*) { return self->rate() < 0.0f ? -1 : 1; }

void Game_Tweener_Sample_Single_Boolean(Tweener* self, float factor_, bool isFinished_, const ZentuMethod*)
{
    // The clamp lets Update pass a factor outside 0..1. The eased value is then the time at which
    // the shape curve is read, and the curve's result goes to the subclass through ApplyFactor.
    float v = TweenerEase(self->easing, self->sharperEasing, Clamp01(factor_));
    if (self->shapeCurve != nullptr)
        v = self->shapeCurve->Evaluate(v);
    CallVirtual_Game_Tweener_ApplyFactor_Single_Boolean(self, v, isFinished_);
}

void Game_Tweener_Update(Tweener* self, const ZentuMethod*)
{
    const float dt = self->useUnscaledTime ? Game::UnscaledClock::deltaTime() : VornaEngine::Time::deltaTime();
    const float now = self->useUnscaledTime ? Game::UnscaledClock::time() : VornaEngine::Time::time();
    if (!self->started)
    {
        self->started = true;
        // The delay counts from the first step after started was cleared, on the clock chosen at
        // that moment.
        self->beginTime = now + self->delay;
    }
    if (now < self->beginTime)
        return;
    self->factor += dt * self->rate();
    switch (self->loopStyle)
    {
    case kRepeat:
        // Played backwards the factor is not wrapped: it keeps falling and the sample holds it at 0.
        if (self->factor > 1.0f)
            self->factor -= std::floor(self->factor);
        self->Sample(self->factor, false);
        return;
    case kPingPong:
        if (self->factor > 1.0f)
        {
            // Reflects the overshoot and reverses: 1.2 becomes 0.8 with a negative rate. Below 0,
            // -0.3 becomes 0.3 with the rate turned positive again.
            self->factor = 1.0f - (self->factor - std::floor(self->factor));
            self->rateField = -self->rateField;
        }
        else if (self->factor < 0.0f)
        {
            self->factor = -self->factor;
            self->factor -= std::floor(self->factor);
            self->rateField = -self->rateField;
        }
        self->Sample(self->factor, false);
        return;
    case kOnce:
        // The limits are strict: a step landing exactly on 1 is sampled as unfinished, and the
        // finish comes with the next step. A zero duration finishes on its first step past the
        // delay.
        if (self->duration == 0.0f || self->factor > 1.0f || self->factor < 0.0f)
            TweenerFinish(self);
        else
            self->Sample(self->factor, false);
        return;
    default:
        // With an unknown style the factor runs on unwrapped, the sample holds at the end and the
        // tween stays enabled.
        self->Sample(self->factor, false);
        return;
    }
}
void Game_Tweener_Start(Tweener* self, const ZentuMethod*) { self->Update(); }
// Makes the next Update compute beginTime again, so a re-enabled tween waits out its delay once
// more.
void Game_Tweener_OnDisable(Tweener* self, const ZentuMethod*) { self->started = false; }
void Game_Tweener_Reset(Tweener* self, const ZentuMethod*)
{
    if (!self->started)
    {
        self->CaptureFrom();
        self->CaptureTo();
    }
}

void Game_Tweener_Play_Boolean(Tweener* self, bool forward_, const ZentuMethod*)
{
    // Reading rate() first brings the cached duration up to date; otherwise the next read could
    // recompute the rate and lose the sign set here. factor is kept, so play continues from the
    // current position.
    const float r = std::fabs(self->rate());
    self->rateField = forward_ ? r : -r;
    SetTweenerEnabled(self, true);
    self->Update();
}
void Game_Tweener_PlayForward(Tweener* self, const ZentuMethod*) { Call_Game_Tweener_Play_Boolean(self, true); }
void Game_Tweener_PlayBackward(Tweener* self, const ZentuMethod*) { Call_Game_Tweener_Play_Boolean(self, false); }
void Game_Tweener_Play(Tweener* self, const ZentuMethod*) { self->PlayForward(); }
void Game_Tweener_ResetToStart(Tweener* self, const ZentuMethod*)
{
    self->started = false;
    // The start depends on direction: a backward tween starts from 1. The enabled state is left
    // alone.
    self->factor = self->rate() < 0.0f ? 1.0f : 0.0f;
    self->Sample(self->factor, false);
}
void Game_Tweener_TurnAround(Tweener* self, const ZentuMethod*)
{
    const float r = self->rate();
    // Above 0 the direction flips, so a rate of 2 at factor 0.4 becomes -2. At 0 there is nothing
    // to play backwards, so it always goes forward.
    self->rateField = self->factor > 0.0f ? -r : std::fabs(r);
    SetTweenerEnabled(self, true);
}
void Game_Tweener_AddFinishHandler_Game_EventDelegate(Tweener* self, EventDelegate* del_, const ZentuMethod*)
{
    // When called from a finish callback, this adds to the fresh list, so the handler waits for
    // the next finish.
    Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Boolean(
        self->finishedHandlers, del_, false);
}
void Game_Tweener_RemoveFinishHandler_Game_EventDelegate(Tweener* self, EventDelegate* del_, const ZentuMethod*)
{
    if (self->finishedHandlers != nullptr)
        RemoveItem(self->finishedHandlers, del_);
    // During a finish the handler may still be in the running list, from which TweenerFinish would
    // add it back.
    if (self->runningHandlers != nullptr)
        RemoveItem(self->runningHandlers, del_);
}

// Begin<T>(game object, duration): the context's entry 0 is T's type.
zentu::vm::ManagedObject* Game_Tweener_Begin_VornaEngine_GameObject_Single_Object(GameObject* go_, float duration_,
                                                                                  const ZentuMethod* method)
{
    // T is known only through method, so this body needs a real method with its context, unlike
    // the others here, which ignore theirs.
    auto* type = game::Cast<System::Type>(
        zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuMethodGetRgctxType(method, 0)));
    return Obj(BeginTween(go_, type, duration_));
}
