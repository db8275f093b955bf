// The time manager's clocks: frame advance with the hitch limit and time scale, fixed steps, restarts
// after level loads and pauses.
//
// Rules kept: `CheckConsistency` treats a NaN fixed timestep as below the range (0.0001); `AwakeAfterLoad` runs it
// on the values read from a file, and a loaded time scale outside 0..100 (NaN too) logs the `SetTimeScale` message
// and becomes 1, since a bad step or scale would make `NextFixedStep` answer true forever.
#include "Runtime/Time/TimeManager.h"

#include <cmath>

#include "Platform/Host/SystemInfo.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/ManagerContext.h"

namespace
{
constexpr float kNominalStep = 0.02f;
constexpr float kMinimumElapsed = 0.00001f;
}

float InverseDeltaTime(float deltaTime) { return deltaTime > 0.00001f ? 1.0f / deltaTime : 1.0f; }

TimeManager::TimeManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    m_FixedClock.deltaTime = 0.02f;
    m_MaxFrameStep = 1.0f / 3.0f;
    m_TimeScale = 1.0f;
    m_InFixedStep = false;
    RestartClocks();
}

void TimeManager::RestartClocks()
{
    m_FrameClock.currentTime = 0.0;
    m_FrameClock.deltaTime = kNominalStep;
    m_FrameClock.inverseDeltaTime = 50.0f;
    m_FixedClock.currentTime = 0.0;
    m_FixedClock.inverseDeltaTime = 1.0f / m_FixedClock.deltaTime;
    m_CurrentClock = m_FrameClock;
    m_HoldNextFrame = true;
    m_NominalStepPending = true;
    m_FixedStepWithoutAdvance = true;
    m_FrameCounter = 0;
    const double now = GetMonotonicSeconds();
    m_ClockOrigin = now;
    m_StartupReading = now;
    m_UnscaledTime = 0.0;
    m_UnscaledDeltaTime = 0.0;
    m_LevelStartOffset = 0.0;
}

void TimeManager::MoveFrameClockTo(double time)
{
    const double old = m_FrameClock.currentTime;
    m_FrameClock.currentTime = time;
    m_FrameClock.deltaTime = static_cast<float>(time - old);
    m_FrameClock.inverseDeltaTime = InverseDeltaTime(m_FrameClock.deltaTime);
    m_CurrentClock = m_FrameClock;
    // Later elapsed time is measured from here: skipped or stretched time is never made up.
    m_ClockOrigin = GetMonotonicSeconds() - time;
}

void TimeManager::AdvanceFrame()
{
    m_FrameCounter += 1;
    if (m_HoldNextFrame)
    {
        m_HoldNextFrame = false;
        return;
    }
    if (m_NominalStepPending)
    {
        m_NominalStepPending = false;
        const float step = kNominalStep * m_TimeScale;
        MoveFrameClockTo(m_FrameClock.currentTime + step);
        return;
    }

    const double now = GetMonotonicSeconds();
    const double realtime = now - m_StartupReading;
    m_UnscaledDeltaTime = realtime - m_UnscaledTime;
    m_UnscaledTime = realtime;
    const double elapsed = (now - m_ClockOrigin) - m_FrameClock.currentTime;

    if (elapsed > static_cast<double>(m_MaxFrameStep))
    {
        const float step = m_MaxFrameStep * m_TimeScale;
        MoveFrameClockTo(m_FrameClock.currentTime + step);
    }
    else if (elapsed < static_cast<double>(kMinimumElapsed))
    {
        const float step = kMinimumElapsed * m_TimeScale;
        MoveFrameClockTo(m_FrameClock.currentTime + step);
    }
    else if (std::fabs(m_TimeScale - 1.0f) >= 0.000001f)
    {
        const float step = static_cast<float>(elapsed) * m_TimeScale;
        MoveFrameClockTo(m_FrameClock.currentTime + step);
    }
    else
    {
        // Scale 1 follows real time exactly, without re-anchoring.
        m_FrameClock.currentTime = now - m_ClockOrigin;
        m_FrameClock.deltaTime = static_cast<float>(elapsed);
        m_FrameClock.inverseDeltaTime = InverseDeltaTime(m_FrameClock.deltaTime);
        m_CurrentClock = m_FrameClock;
    }
}

bool TimeManager::NextFixedStep()
{
    const double next = m_FixedClock.currentTime + m_FixedClock.deltaTime;
    if (m_FrameClock.currentTime < next)
    {
        if (m_FixedStepWithoutAdvance)
        {
            m_FixedStepWithoutAdvance = false;
            m_CurrentClock = m_FixedClock;
            m_InFixedStep = true;
            return true;
        }
        m_CurrentClock = m_FrameClock;
        m_InFixedStep = false;
        return false;
    }
    if (!m_FixedStepWithoutAdvance)
        m_FixedClock.currentTime = next;
    m_FixedStepWithoutAdvance = false;
    m_CurrentClock = m_FixedClock;
    m_InFixedStep = true;
    return true;
}

void TimeManager::OnLevelLoaded()
{
    m_LevelStartOffset = -m_FrameClock.currentTime;
    m_HoldNextFrame = true;
    m_NominalStepPending = true;
}

void TimeManager::OnPauseChanged() { m_NominalStepPending = true; }

void TimeManager::SetTimeScale(float scale)
{
    if (scale >= 0.0f && scale <= 100.0f)
        m_TimeScale = scale;
    else
        ErrorString("Time.timeScale is out of range. Needs to be between 0 and 100.");
}

double TimeManager::GetRealtimeSinceStartup() const { return GetMonotonicSeconds() - m_StartupReading; }

// The loaded values are brought into the ranges the setters and the consistency check keep: a fixed
// timestep of 0, negative or NaN would make NextFixedStep answer true forever, and so would a NaN or
// unbounded time scale (the frame time becomes NaN or runs away from the fixed time).
void TimeManager::AwakeAfterLoad(int awakeMode)
{
    (void)awakeMode;
    CheckConsistency();
    if (!(m_TimeScale >= 0.0f && m_TimeScale <= 100.0f))
    {
        ErrorString("Time.timeScale is out of range. Needs to be between 0 and 100.");
        m_TimeScale = 1.0f;
    }
    m_FixedClock.inverseDeltaTime = 1.0f / m_FixedClock.deltaTime;
}

void TimeManager::CheckConsistency()
{
    float step = m_FixedClock.deltaTime;
    if (!(step >= 0.0001f))
        step = 0.0001f;
    if (step > 10.0f)
        step = 10.0f;
    m_FixedClock.deltaTime = step;
    if (m_MaxFrameStep < step)
        m_MaxFrameStep = step;
}

VORNA_REGISTER_CLASS(TimeManager, GlobalGameManager, kConcrete)

VORNA_MANAGER_CONTEXT_GETTERS(TimeManager, kTimeManager)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(TimeManager)
