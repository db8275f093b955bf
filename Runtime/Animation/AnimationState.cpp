// The legacy animation state: fades, stopping, speed and wrap mode, the time step with its wrapping and the
// event cursor that fires the events the time passes over.
//
// Rules kept: `WrapTime` returns a NaN time unchanged in every mode; a range of no length gives the range start, and
// the time step holds the state there and fires no event; the event cursor reads the event list afresh after every
// call and stops when a handler destroyed the clip; after a bounce in mirror mode the second firing maps event times
// from the end at which the state bounced.
#include "Runtime/Animation/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/GameObjects/Component.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr float kStateInfinity = std::numeric_limits<float>::infinity();
constexpr float kStateImmediateFadeLength = 0.001f;
constexpr float kImmediateFadeRate = 100000.0f;
constexpr float kSlowestFadeRate = 0.0001f;
constexpr float kEndPoseWeight = 0.0001001f;

// Zero and NaN both give 0, so a speed of 0 has a sign of its own: going from 1 to 0 counts as a
// change of direction just as going from 1 to -1 does.
int Sign(float value) { return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0); }

// While no hook is set, Destroy simply drops the script handle.
AnimationStateWrapperRelease gWrapperRelease = nullptr;

// Without a time manager the clock reads 0.
double StateClockTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}
} // namespace

void SetAnimationStateWrapperRelease(AnimationStateWrapperRelease release) { gWrapperRelease = release; }

// The range is half open. With a range of 0 to 2, a time of exactly 2 goes on to the switch:
// repeat gives 0, while mirror and both clamp modes give 2. The default mode returns a time
// outside the range as it is.
float WrapTime(float start, float stop, int wrapMode, float t)
{
    // A NaN time is no time in or out of the range: it stays NaN in every mode.
    if ((start <= t && t < stop) || std::isnan(t))
        return t;
    const float length = stop - start;
    // A range of no length (every key at one time) has nothing to repeat: its start, not a NaN.
    if ((wrapMode == kWrapRepeat || wrapMode == kWrapMirror) && !(length > 0.0f))
        return start;
    switch (wrapMode)
    {
    case kWrapClampStop:
    case kWrapClampHold:
        return t < start ? start : stop;
    case kWrapRepeat:
        // The floor, unlike a truncation, also brings times before the start into the range: for 0
        // to 2, a time of -0.5 gives -0.5 - 2 * -1 = 1.5.
        return start + ((t - start) - length * std::floor((t - start) / length));
    case kWrapMirror:
    {
        // The period is there and back, and m is the signed distance from the far end. For 0 to 2,
        // a time of 3 gives m = 3 - 0 - 2 = 1 and so 1; a time of 5 gives m = 5 - 4 - 2 = -1 and
        // again 1.
        const float twice = 2.0f * length;
        const float m = (t - start) - twice * std::floor((t - start) / twice) - length;
        return start + (length - std::fabs(m));
    }
    default:
        return t;
    }
}

// Tells which repetition of the range an unwrapped time lies in. In mirror mode the even passes
// run through the clip forwards and the odd ones backwards, so callers test the lowest bit.
int AnimationPassNumber(double time, float start, float length)
{
    // The cast to int truncates toward zero, so a negative quotient is first pushed down by almost
    // one. For a range of 0 to 2, a time of -0.5 gives -0.25, then about -1.25, and pass -1
    // instead of 0.
    float quotient = static_cast<float>((time - start) / length);
    if (quotient < 0.0f)
        quotient += -0.99999994f;
    return static_cast<int>(quotient);
}

AnimationState::AnimationState() { m_ClipUserLink.state = this; }

AnimationState::~AnimationState() { Destroy(); }

// Needs a clip: m_Clip is used without a test. The range and the event flag are copies, so they
// must be read again whenever the clip changes, as OnClipChanged does.
void AnimationState::ReadClipInfo()
{
    m_Range = m_Clip->GetTimeRange();
    SetFlag(kClipHasEvents, m_Clip->HasEvents());
}

void AnimationState::Init(const std::string& name, AnimationClip* clip, int wrapMode, bool isQueuedClone, double time)
{
    m_Clip = clip;
    SetFlag(kIsQueuedClone, isQueuedClone);
    SetFlag(kClipHasEvents, false);
    if (clip != nullptr)
    {
        // The state has a single link node, so it must leave the old clip's list before it enters
        // another one.
        if (m_ClipUserLink.IsInList())
            AnimationStateList::Remove(m_ClipUserLink);
        clip->GetAnimationStateNodes().PushBack(m_ClipUserLink);
        ReadClipInfo();
        m_Name = name;
    }
    m_BlendMode = kBlend;
    m_Weight = 0.0f;
    m_EndFadeLength = 0.0f;
    m_WrappedTime = 0.0f;
    m_EventIndex = -1;
    m_Time = 0.0;
    m_LastUpdateTime = time;
    m_Layer = 0;
    m_Speed = m_StepSpeed = 1.0f;
    SetFlag(kFading | kEnabled | kStopWhenFaded | kAutoRemove | kEndFadeStarted | kPendingRemoval, false);
    SetEventCursor(kCursorRefind);
    // Comes after the time and speed are reset, because SetWrapMode derives the wrapped time and
    // the stop time from them.
    SetWrapMode(wrapMode);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(m_Range.first, m_Range.second, m_Wrap, 0.0f);
    SetEventCursor(kCursorRefind);
    m_PendingBits = kPendingRebind | kPendingSort;
}

// Also run by the destructor. A second call does no harm: each resource is tested before it is
// given up and its field is cleared afterwards.
void AnimationState::Destroy()
{
    m_Clip = nullptr;
    m_MixingTransforms.clear();
    if (m_ClipUserLink.IsInList())
        AnimationStateList::Remove(m_ClipUserLink);
    if (m_ScriptHandle != 0 && gWrapperRelease != nullptr)
        gWrapperRelease(m_ScriptHandle);
    m_ScriptHandle = 0;
    ReleaseCurveArray();
    m_Name.clear();
    m_ParentName.clear();
}

void AnimationState::SetEnabled(bool value)
{
    // Only the change from disabled to enabled restarts the clock. A state disabled at 10 and
    // enabled at 15 then steps 0.02 at 15.02, not the 5.02 since its last update. Enabling an
    // enabled state must not lose the time already due.
    if (value && !IsEnabled())
        m_LastUpdateTime = StateClockTime();
    SetFlag(kEnabled, value);
}

// Also cancels a running fade, which would otherwise overwrite this weight on the next step, and
// with it any stop due at the end of that fade.
void AnimationState::SetWeightImmediate(float value)
{
    m_Weight = value;
    SetFlag(kFading | kStopWhenFaded | kEndFadeStarted, false);
}

void AnimationState::FadeTo(float target, float length, bool stopWhenFaded)
{
    const float rate = length > kStateImmediateFadeLength ? (target - m_Weight) / length
                                                     : (target - m_Weight) * kImmediateFadeRate;
    // A repeated request for the same target may speed up a fade but not slow it down. At weight
    // 0.5 heading to 1 with a rate of 2, a new length of 1 gives 0.5, so the rate of 2 stays.
    const bool keepRunningRate = HasFlag(kFading) && std::fabs(m_TargetWeight - target) < 0.0001f &&
                                 std::fabs(m_FadeRate) > std::fabs(rate);
    if (!keepRunningRate)
        m_FadeRate = rate;
    // A rate near zero, as when the weight already equals the target, might never pass the target,
    // and StepFade completes only by passing it. The large positive rate overshoots at the next
    // step with time in it, and StepFade then sets the exact target.
    if (std::fabs(m_FadeRate) < kSlowestFadeRate)
        m_FadeRate = kImmediateFadeRate;
    m_TargetWeight = target;
    SetFlag(kFading, true);
    SetFlag(kStopWhenFaded, stopWhenFaded);
    SetFlag(kEndFadeStarted, false);
}

// Returns true only if the finished fade also stopped the state. With force the fade ends at once,
// wherever the weight is.
bool AnimationState::StepFade(float dt, bool force)
{
    m_Weight += m_FadeRate * dt;
    const bool complete = force || (m_FadeRate > 0.0f && m_Weight > m_TargetWeight) ||
                          (m_FadeRate <= 0.0f && m_Weight < m_TargetWeight);
    if (!complete)
        return false;
    m_Weight = m_TargetWeight;
    SetFlag(kFading | kEndFadeStarted, false);
    if (!HasFlag(kStopWhenFaded))
        return false;
    // Must come before Stop, which rewinds m_WrappedTime. BeginEndPose needs the time at which the
    // fade ended.
    m_StopPoseTime = m_WrappedTime;
    Stop();
    return true;
}

bool AnimationState::UpdateFade(float dt)
{
    bool result = false;
    if (!HasFlag(kEndFadeStarted) && (m_Wrap == kWrapDefault || m_Wrap == kWrapClampStop))
    {
        // How far the time is past the point where the end fade begins, in playing direction. With
        // a stop time of 2, an end fade of 0.3 and a time of 1.8 it is 1.8 - 1.7 = 0.1. Played
        // backwards, the fade begins above the stop time instead.
        const double overshoot = m_Speed >= 0.0f ? m_Time - (m_StopTime - m_EndFadeLength)
                                                 : (m_StopTime + m_EndFadeLength) - m_Time;
        if (overshoot > 0.0)
        {
            FadeTo(0.0f, m_EndFadeLength, true);
            SetFlag(kEndFadeStarted, true);
            // Without an end fade the step is forced. An overshoot of 0.000001 at weight 1 would
            // otherwise take off only 0.1 and leave the state running past its end.
            result = StepFade(static_cast<float>(overshoot), m_EndFadeLength == 0.0f);
        }
    }
    if (HasFlag(kFading))
        return StepFade(dt, false);
    return result;
}

void AnimationState::Stop()
{
    // Tested before the enabled flag is cleared below, so that only a state that was really
    // playing asks to be removed.
    if (IsEnabled() && HasFlag(kAutoRemove))
        SetFlag(kPendingRemoval, true);
    SetFlag(kEnabled | kFading | kStopWhenFaded, false);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(m_Range.first, m_Range.second, m_Wrap, 0.0f);
    SetEventCursor(kCursorRefind);
}

// Jumps without firing the events in between. m_Time keeps the unwrapped time, from which the pass
// number is found, and the next firing looks up its event from the new wrapped time.
void AnimationState::SetTime(double t)
{
    m_Time = t;
    m_WrappedTime = WrapTime(m_Range.first, m_Range.second, m_Wrap, static_cast<float>(t));
    SetEventCursor(kCursorRefind);
}

// The state rests on an event that has already fired, so the cursor moves one past it in the new
// direction; a fresh search would find the same event and fire it again.
void AnimationState::ResumeFromStoppedEvent(float newSpeed)
{
    int direction = newSpeed > 0.0f ? 1 : -1;
    // On an odd mirror pass the clip runs against the speed, so a positive speed has to move to
    // the previous event.
    if (m_Wrap == kWrapMirror &&
        (AnimationPassNumber(m_Time, m_Range.first, m_Range.second - m_Range.first) & 1) != 0)
        direction = -direction;
    SetEventCursor(kCursorValid);
    m_EventIndex += direction;
}

void AnimationState::SetSpeed(float s)
{
    // Must run before m_Speed changes, since the second branch compares the old sign with the new
    // one. A new direction makes the cursor invalid because it points to the next event on the
    // wrong side.
    if (GetEventCursor() == kCursorStopped && s != 0.0f)
        ResumeFromStoppedEvent(s);
    else if (GetEventCursor() != kCursorStopped && Sign(s) != Sign(m_Speed))
        SetEventCursor(kCursorRefind);
    m_Speed = m_StepSpeed = s;
    RecomputeStopTime();
}

// Depends on the range, the speed's sign and the wrap mode. The modes that do not end by
// themselves get an infinite stop time.
void AnimationState::RecomputeStopTime()
{
    const bool forward = m_Speed >= 0.0f;
    if (m_Wrap == kWrapDefault || m_Wrap == kWrapClampStop)
        m_StopTime = forward ? m_Range.second : m_Range.first;
    else
        m_StopTime = forward ? kStateInfinity : -kStateInfinity;
}

void AnimationState::SetWrapMode(int w)
{
    m_Wrap = w;
    m_WrappedTime = WrapTime(m_Range.first, m_Range.second, w, static_cast<float>(m_Time));
    RecomputeStopTime();
}

// Shows the pose in which the state was stopped, at a tiny weight. The swap parks the rewound time
// in m_StopPoseTime, so each call must be paired with EndEndPose, which swaps it back and restores
// the weight.
void AnimationState::BeginEndPose()
{
    std::swap(m_WrappedTime, m_StopPoseTime);
    m_SavedWeight = m_Weight;
    m_Weight = kEndPoseWeight;
    // Sets the flag directly, because SetEnabled would also restart the update clock.
    SetFlag(kEnabled, true);
}

void AnimationState::EndEndPose()
{
    std::swap(m_WrappedTime, m_StopPoseTime);
    m_Weight = m_SavedWeight;
    SetFlag(kEnabled, false);
}

bool AnimationState::ShouldMixTransform(Transform& transform) const
{
    // An empty list means no restriction, not that nothing is mixed.
    if (m_MixingTransforms.empty())
        return true;
    for (const auto& [instanceID, recursive] : m_MixingTransforms)
    {
        if (!recursive)
        {
            if (instanceID == transform.GetInstanceID())
                return true;
            continue;
        }
        // Starts at the transform itself, so a recursive entry covers its own transform as well as
        // everything below it.
        for (Transform* t = &transform; t != nullptr; t = t->GetParent())
            if (t->GetInstanceID() == instanceID)
                return true;
    }
    return false;
}

void AnimationState::ReleaseCurveArray()
{
    if (HasFlag(kOwnsCurveArray))
        delete[] m_CurvesByTarget;
    m_CurvesByTarget = nullptr;
    m_CurveArraySize = 0;
    SetFlag(kOwnsCurveArray, false);
}

void AnimationState::AllocateCurveArray(int count)
{
    ReleaseCurveArray();
    // The trailing parentheses set every entry to null. A negative count is taken as 0.
    m_CurvesByTarget = new const void*[std::max(count, 0)]();
    m_CurveArraySize = std::max(count, 0);
    SetFlag(kOwnsCurveArray, true);
}

// The array is borrowed: the release above leaves the owner flag clear, so this state does not
// delete it. The pointer is good only as long as the source keeps its array.
void AnimationState::ShareCurveArray(const AnimationState& source)
{
    ReleaseCurveArray();
    m_CurvesByTarget = source.m_CurvesByTarget;
    m_CurveArraySize = source.m_CurveArraySize;
}

void AnimationState::OnClipChanged(AnimationClip* clip, AnimationStateList& states)
{
    for (AnimationStateNode* node = states.begin(); node != states.end(); node = node->next)
    {
        AnimationState& state = *node->state;
        if (clip != nullptr)
            state.ReadClipInfo();
        else
        {
            state.m_Clip = nullptr;
            state.SetFlag(kClipHasEvents, false);
        }
        state.m_PendingBits |= kPendingRebind;
    }
    // Done after the loop, which still walks the links that this call takes apart.
    if (clip == nullptr)
        states.UnlinkAll();
}

// Fires events from the cursor up to and including the limit. The result false tells the caller to
// drop the rest of the step, because a handler reset the cursor. An event found while playing puts
// the unwrapped time at timeBase plus its distance from eventBase, or minus it when mirrored.
bool AnimationState::FireEventsInRange(bool forward, Component& target, bool mirrored, float limit, float eventBase,
                                       float timeBase)
{
    if (m_Clip == nullptr)
        return true;
    const int step = forward ? 1 : -1;
    if (GetEventCursor() == kCursorRefind)
    {
        const AnimationVector<AnimationEvent>& events = m_Clip->m_Events;
        const float t = m_WrappedTime;
        int found = -1;
        if (forward)
        {
            // The search takes the first event at or after the time, so one exactly at the current
            // time still fires. It relies on the events being sorted by time, as does the early
            // return at the limit.
            for (size_t i = 0; i < events.size() && found < 0; ++i)
                if (events[i].time >= t)
                    found = static_cast<int>(i);
        }
        else
        {
            for (size_t i = events.size(); i-- > 0 && found < 0;)
                if (events[i].time <= t)
                    found = static_cast<int>(i);
        }
        if (found >= 0)
        {
            m_EventIndex = found;
            SetEventCursor(kCursorValid);
        }
        else
            SetEventCursor(kCursorNoneLeft);
    }
    if (m_EventIndex < 0)
        return true;

    // Kept to tell afterwards what a handler did: changed the direction, moved the state, or
    // neither.
    const float startSpeed = m_StepSpeed;
    const float startTime = m_WrappedTime;
    // A handler may change the clip's event list or destroy the clip: both are read afresh after a call.
    while (m_Clip != nullptr && m_EventIndex < static_cast<int>(m_Clip->m_Events.size()))
    {
        AnimationEvent& event = m_Clip->m_Events[m_EventIndex];
        // Copied before the call, since a handler may change the list and leave the reference
        // dangling.
        const float eventTime = event.time;
        if (forward ? eventTime > limit : eventTime < limit)
            return true;
        FireAnimationEvent(event, this, target);
        if (GetEventCursor() != kCursorRefind)
        {
            m_EventIndex += step;
            if (m_EventIndex < 0)
                return true;
            continue;
        }
        // The handler set a time or stopped the state; its choice stands, and the next update
        // searches again.
        if (Sign(m_StepSpeed) == Sign(startSpeed) || m_WrappedTime != startTime)
            return false;
        // Reversed or stopped right at this event: the state is put exactly on it.
        m_WrappedTime = eventTime;
        m_Time = mirrored ? timeBase - (eventTime - eventBase) : timeBase + (eventTime - eventBase);
        if (m_StepSpeed == 0.0f)
            SetEventCursor(kCursorStopped);
        else
        {
            // The next event in the new direction is on the other side of the one just fired:
            // after event 2 going forwards it is event 1.
            m_EventIndex -= step;
            SetEventCursor(kCursorValid);
        }
        return false;
    }
    return m_Clip != nullptr;
}

bool AnimationState::UpdateTime(Component& target, double now)
{
    const float dt = static_cast<float>(now - m_LastUpdateTime);
    m_LastUpdateTime = now;
    // Only the playing time is scaled by the speed. The fade below gets the plain dt, so it also
    // runs on at speed 0.
    const float delta = m_StepSpeed * dt;
    if (delta != 0.0f)
    {
        const double u0 = m_Time;
        m_Time += delta;
        const double u = m_Time;
        const float before = m_WrappedTime;
        const float advanced = before + delta;
        const float start = m_Range.first;
        const float stop = m_Range.second;
        const float length = stop - start;
        const bool events = HasFlag(kClipHasEvents) && m_Clip != nullptr;
        const bool forward = m_StepSpeed >= 0.0f;
        float wrapped = advanced;
        auto setCursor = [this](int index)
        {
            m_EventIndex = index;
            SetEventCursor(kCursorValid);
        };
        const int eventCount = m_Clip != nullptr ? static_cast<int>(m_Clip->m_Events.size()) : 0;
        const bool emptyLoop = (m_Wrap == kWrapRepeat || m_Wrap == kWrapMirror) && !(length > 0.0f);
        switch (emptyLoop ? -1 : m_Wrap)
        {
        case -1:
            // Nothing to repeat: the state holds the start and fires nothing.
            wrapped = start;
            break;
        case kWrapDefault:
            if (events)
                FireEventsInRange(forward, target, false, advanced, start, start);
            break;
        case kWrapClampStop:
        case kWrapClampHold:
            // Clamped from the unwrapped time, which runs on past the end, so playing backwards
            // must first use up that excess before the pose moves.
            wrapped = static_cast<float>(std::clamp(u, static_cast<double>(start), static_cast<double>(stop)));
            if (events)
                FireEventsInRange(forward, target, false, static_cast<float>(u), start, start);
            break;
        case kWrapRepeat:
        {
            if (advanced >= stop || advanced < start)
            {
                wrapped = static_cast<float>(start + ((u - start) - length * std::floor((u - start) / length)));
                if (advanced >= stop)
                {
                    // The unwrapped time at which the old pass began. For a range of 0 to 2 and a
                    // step from 5.9 to 6.1, wrapped is 0.1 and passStart is 6.1 - 0.1 - 2 = 4; the
                    // new pass begins at 6.
                    const float passStart = static_cast<float>(u - (wrapped - start) - length);
                    if (events && FireEventsInRange(true, target, false, stop, start, passStart))
                    {
                        setCursor(0);
                        FireEventsInRange(true, target, false, wrapped, start, passStart + length);
                    }
                }
                else
                {
                    // Played backwards from 4.1 to 3.9, wrapped is 1.9 and passStart is 3.9 + 0.1
                    // = 4. The pass entered from its end began at 2.
                    const float passStart = static_cast<float>(u + (stop - wrapped));
                    if (events && FireEventsInRange(false, target, false, start, start, passStart))
                    {
                        setCursor(eventCount - 1);
                        FireEventsInRange(false, target, false, wrapped, start, passStart - length);
                    }
                }
            }
            else if (events)
                FireEventsInRange(forward, target, false, advanced, start,
                                  static_cast<float>(u - (advanced - start)));
            break;
        }
        case kWrapMirror:
        {
            const float f = static_cast<float>(u) - start;
            const float twice = 2.0f * length;
            const float m = f - twice * std::floor(f / twice) - length;
            wrapped = start + (length - std::fabs(m));
            const int p0 = AnimationPassNumber(u0, start, length);
            const int p1 = AnimationPassNumber(u, start, length);
            // The direction in the clip after the step: an odd pass reverses the playing
            // direction. If the pass changed, going forwards in the clip means the bounce was at
            // the start.
            const bool clipForward = forward != ((p1 & 1) != 0);
            if (!events)
                break;
            if (p0 == p1)
                FireEventsInRange(clipForward, target, false, wrapped, start,
                                  static_cast<float>(u - (wrapped - start)));
            else if (clipForward)
            {
                // Bounced at the start. The second firing maps its events from the same end.
                const float bounce =
                    static_cast<float>(forward ? u - (wrapped - start) : u + (wrapped - start));
                if (FireEventsInRange(false, target, forward, start, start, bounce))
                {
                    // The first firing includes an event exactly at the start, so the way back
                    // begins with the one after it. Otherwise it would fire twice at one bounce.
                    setCursor(eventCount > 0 && m_Clip->m_Events.front().time == start ? 1 : 0);
                    FireEventsInRange(true, target, !forward, wrapped, start, bounce);
                }
            }
            else
            {
                // The unwrapped time of the bounce. For a range of 0 to 2 and a step from 1.9 to
                // 2.1, wrapped is 1.9 and bounce is 2.1 - 0.1 = 2. An event at 1.95 on the way
                // back then maps to 2 + 0.05 = 2.05.
                const float bounce = static_cast<float>(forward ? u - (stop - wrapped) : u + (stop - wrapped));
                if (FireEventsInRange(true, target, !forward, stop, stop, bounce))
                {
                    setCursor(eventCount > 0 && m_Clip->m_Events.back().time == stop ? eventCount - 2
                                                                                      : eventCount - 1);
                    FireEventsInRange(false, target, forward, wrapped, stop, bounce);
                }
            }
            break;
        }
        default:
            ErrorString("Unknown wrapMode");
            break;
        }
        // A wrapped time that differs was set during the firing, by a handler or by the stop on an
        // event, and must not be overwritten.
        if (m_WrappedTime == before)
            m_WrappedTime = wrapped;
    }
    // Runs after the time step because the end fade is judged by the new m_Time. True means that
    // the state was stopped by its fade.
    return UpdateFade(dt);
}
