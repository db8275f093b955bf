// AnimationState: one clip played by a legacy Animation component: its unwrapped and wrapped time, speed,
// weight and weight fade, layer, wrap mode, the event cursor through which it fires the clip's events, and
// the per-target curve pointers that the blending reads. Also the wrap modes and WrapTime. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "Runtime/Animation/AnimationClip.h"

class Component;
class Transform;

enum AnimationWrapMode
{
    kWrapDefault = 0,
    kWrapClampStop = 1,
    kWrapRepeat = 2,
    kWrapMirror = 4,
    kWrapClampHold = 8,
};

// Maps t into the range (start, stop) by the wrap mode, in single precision; an unknown mode returns t.
float WrapTime(float start, float stop, int wrapMode, float t);
// floor((time - start) / length), the quotient taken in double and rounded to single; the pass number.
int AnimationPassNumber(double time, float start, float length);

// Installed by the scripting bridge: unbinds the managed wrapper of a state that is being destroyed (when it is
// still alive) and frees its handle.
using AnimationStateWrapperRelease = void (*)(int32_t scriptHandle);
void SetAnimationStateWrapperRelease(AnimationStateWrapperRelease release);

class AnimationState
{
public:
    enum Flags : uint16_t
    {
        kFading = 0x001,
        kEnabled = 0x002,
        kStopWhenFaded = 0x004,
        kAutoRemove = 0x008,
        kOwnsCurveArray = 0x010,
        kEndFadeStarted = 0x020,
        kPendingRemoval = 0x040,
        kClipHasEvents = 0x080,
        kIsQueuedClone = 0x100,
        kEventCursorMask = 0x600,
    };
    // The event cursor's states (bits 0x600 of the flags).
    enum EventCursor : uint16_t
    {
        kCursorValid = 0x000,
        kCursorRefind = 0x200,
        kCursorNoneLeft = 0x400,
        kCursorStopped = 0x600,
    };
    enum PendingBits
    {
        kPendingRebind = 1,
        kPendingSort = 2,
    };
    enum BlendMode
    {
        kBlend = 0,
        kAdditive = 1,
    };
    // Weights at or below this contribute nothing.
    static constexpr float kContributingWeight = 0.0001f;

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // `time` is the global time of the state's first step.
    void Init(const std::string& name, AnimationClip* clip, int wrapMode, bool isQueuedClone, double time);
    // Leaves the clip, frees what the state owns; the state keeps no clip afterwards.
    void Destroy();

    // Enabling a stopped state starts its steps at the time manager's current time.
    void SetEnabled(bool value);
    bool IsEnabled() const { return (m_Flags & kEnabled) != 0; }
    void SetWeightImmediate(float value);
    void FadeTo(float target, float length, bool stopWhenFaded);
    // True when the fade completed and stopped the state.
    bool StepFade(float dt, bool force);
    // The end fade-out of the stopping wrap modes, then the running fade; on unscaled time.
    bool UpdateFade(float dt);
    void Stop();
    void SetTime(double t);
    void SetSpeed(float s);
    void SetWrapMode(int w);
    // One sample of the pose at which a fade stopped the state (see the blending's weight threshold).
    void BeginEndPose();
    void EndEndPose();
    // True when the state may animate the transform (no mixing transforms means all).
    bool ShouldMixTransform(Transform& transform) const;

    // The time step: advances the time by the step speed, wraps it, fires the events passed over and ends
    // with the fade update, whose result it returns. `now` is the time manager's time.
    bool UpdateTime(Component& target, double now);
    // Fires, from the cursor, the events up to `limit` (inclusive) in the direction; false when a handler
    // changed the state's time or direction, so that the step fires nothing more.
    bool FireEventsInRange(bool forward, Component& target, bool mirrored, float limit, float eventBase,
                           float timeBase);

    // The legacy module's clip notifier: a clip loaded (clip set) or destroyed (null).
    static void OnClipChanged(AnimationClip* clip, AnimationStateList& states);

    // Per-target curve pointers, one per bound curve of the owner; the kind of curve follows the target's
    // bind kind. Owned unless shared from the source of a queued clone.
    void ReleaseCurveArray();
    void AllocateCurveArray(int count);
    void ShareCurveArray(const AnimationState& source);
    const void** GetCurvesByTarget() const { return m_CurvesByTarget; }
    int GetCurveArraySize() const { return m_CurveArraySize; }

    void SetEndFadeLength(float length) { m_EndFadeLength = length; }
    bool Contributes() const
    {
        return m_Clip != nullptr && IsEnabled() && m_Weight > kContributingWeight;
    }

    uint16_t GetEventCursor() const { return m_Flags & kEventCursorMask; }
    void SetEventCursor(uint16_t cursor) { m_Flags = static_cast<uint16_t>((m_Flags & ~kEventCursorMask) | cursor); }
    bool HasFlag(uint16_t flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(uint16_t flag, bool value)
    {
        m_Flags = static_cast<uint16_t>(value ? (m_Flags | flag) : (m_Flags & ~flag));
    }

    AnimationClip* GetClip() const { return m_Clip; }
    const std::string& GetName() const { return m_Name; }
    const std::pair<float, float>& GetRange() const { return m_Range; }
    double GetTime() const { return m_Time; }
    float GetWrappedTime() const { return m_WrappedTime; }
    float GetWeight() const { return m_Weight; }
    float GetSpeed() const { return m_Speed; }
    float GetStopTime() const { return m_StopTime; }
    int GetWrapMode() const { return m_Wrap; }
    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer)
    {
        m_Layer = layer;
        m_PendingBits |= kPendingSort;
    }

    // Fields read and set by the owning component and its binding and blending.
    int32_t m_ScriptHandle = 0;
    float m_Weight = 0.0f;
    float m_WrappedTime = 0.0f;
    double m_Time = 0.0;
    double m_LastUpdateTime = 0.0;
    int32_t m_Layer = 0;
    float m_Speed = 1.0f;
    float m_StepSpeed = 1.0f; // m_Speed, except while layer times are aligned
    float m_StopTime = 0.0f;
    float m_EndFadeLength = 0.0f;
    float m_TargetWeight = 0.0f;
    uint16_t m_Flags = 0;
    int32_t m_EventIndex = -1;
    int32_t m_PendingBits = 0;
    int32_t m_Wrap = kWrapDefault;
    int32_t m_BlendMode = kBlend;
    float m_FadeRate = 0.0f;
    float m_StopPoseTime = 0.0f;
    float m_SavedWeight = 0.0f;
    std::pair<float, float> m_Range{0.0f, 0.0f};
    std::string m_ParentName;
    // Transform instance id to recursive flag; empty means every transform.
    std::map<int32_t, bool> m_MixingTransforms;

private:
    void RecomputeStopTime();
    void ReadClipInfo();
    // Moves the cursor in the direction after a handler stopped the state on an event.
    void ResumeFromStoppedEvent(float newSpeed);

    AnimationClip* m_Clip = nullptr; // not owned; null after the clip is destroyed
    AnimationStateNode m_ClipUserLink;
    std::string m_Name;
    const void** m_CurvesByTarget = nullptr;
    int m_CurveArraySize = 0;
};
