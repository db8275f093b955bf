// TimeManager (ClassID 5, manager slot 7): the frame clock advanced once per frame from the monotonic
// clock, the fixed-step clock, the time scale, the frame counter and real time since start-up.
#pragma once

#include <cstdint>

#include "Runtime/Managers/GameManager.h"

// 1/dt when dt > 1e-5, else 1.
float InverseDeltaTime(float deltaTime);

struct ClockState
{
    double currentTime = 0.0; // seconds
    float deltaTime = 0.0f;   // seconds
    float inverseDeltaTime = 0.0f;
};

class TimeManager : public GlobalGameManager
{
public:
    static constexpr int kClassID = 5;

    TimeManager(MemoryLabel label, ObjectCreationMode mode);
    ~TimeManager() override = default;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Once per frame, first thing of the player loop.
    virtual void AdvanceFrame();
    // Called until false; every true answer runs one fixed step.
    bool NextFixedStep();
    void RestartClocks();
    void OnLevelLoaded();
    void OnPauseChanged();
    // Accepts 0..100; anything else (NaN too) logs and keeps the old scale.
    void SetTimeScale(float scale);
    double GetRealtimeSinceStartup() const;

    // What every reader sees: the fixed clock during a fixed step, the frame clock otherwise.
    double GetCurTime() const { return m_CurrentClock.currentTime; }
    float GetDeltaTime() const { return m_CurrentClock.deltaTime; }
    float GetInvDeltaTime() const { return m_CurrentClock.inverseDeltaTime; }
    double GetFrameTime() const { return m_FrameClock.currentTime; }
    double GetFixedTime() const { return m_FixedClock.currentTime; }
    float GetFixedDeltaTime() const { return m_FixedClock.deltaTime; }
    void SetFixedDeltaTime(float step)
    {
        m_FixedClock.deltaTime = step;
        m_FixedClock.inverseDeltaTime = 1.0f / step;
    }
    float GetMaximumTimestep() const { return m_MaxFrameStep; }
    void SetMaximumTimestep(float step) { m_MaxFrameStep = step; }
    float GetTimeScale() const { return m_TimeScale; }
    int GetFrameCount() const { return m_FrameCounter; }
    // Where the count lives, for readers that follow the manager's slot and read it in place.
    const int32_t* GetFrameCountAddress() const { return &m_FrameCounter; }
    double GetTimeSinceLevelLoad() const { return m_CurrentClock.currentTime + m_LevelStartOffset; }
    double GetLevelStartOffset() const { return m_LevelStartOffset; }
    double GetUnscaledTime() const { return m_UnscaledTime; }
    double GetUnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    bool IsInFixedStep() const { return m_InFixedStep; }

    static void RegisterClass();

private:
    void MoveFrameClockTo(double time);

    ClockState m_FixedClock;
    ClockState m_FrameClock;
    ClockState m_CurrentClock;
    bool m_HoldNextFrame = false;
    bool m_NominalStepPending = false;
    bool m_FixedStepWithoutAdvance = false;
    int32_t m_FrameCounter = 0;
    // Monotonic reading at which frame time 0 lies.
    double m_ClockOrigin = 0.0;
    double m_StartupReading = 0.0;
    // Minus the frame time at the end of the last level load.
    double m_LevelStartOffset = 0.0;
    double m_UnscaledTime = 0.0;
    double m_UnscaledDeltaTime = 0.0;
    bool m_InFixedStep = false;
    float m_TimeScale = 1.0f;
    float m_MaxFrameStep = 1.0f / 3.0f;
};

// Slot 7 of the manager table.
TimeManager& GetTimeManager();
TimeManager* GetTimeManagerPtr();

void RegisterClass_TimeManager();

template <class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_FixedClock.deltaTime, "Fixed Timestep", 0x800);
    transfer.Transfer(m_MaxFrameStep, "Maximum Allowed Timestep", 0x800);
    transfer.Transfer(m_TimeScale, "m_TimeScale", 0x800);
}
