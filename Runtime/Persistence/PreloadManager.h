// The preload manager and its thread "VornaPreload": queued asynchronous operations are performed on the
// thread one at a time, highest priority first; their main-thread halves and completion reports run in
// the per-frame step within the integration budget.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "Runtime/Persistence/AsyncOperation.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

struct ScriptingDomain;

// An operation the preload thread runs. Perform and HasIntegrateMainThread run on the preload thread,
// IntegrateMainThread and MustCompleteNextFrame on the main thread.
class PreloadManagerOperation : public AsyncOperation
{
public:
    bool IsDone() override { return m_Done.load(std::memory_order_seq_cst); }
    float GetProgress() override { return m_Progress.load(std::memory_order_seq_cst); }
    int GetPriority() override { return m_Priority.load(std::memory_order_relaxed); }
    void SetPriority(int priority) override { m_Priority.store(priority, std::memory_order_relaxed); }

    virtual void Perform() = 0;
    virtual void IntegrateMainThread() = 0;
    virtual bool HasIntegrateMainThread() = 0;
    virtual bool MustCompleteNextFrame() = 0;

protected:
    void SetProgress(float progress) { m_Progress.store(progress, std::memory_order_seq_cst); }
    // Last: the final progress value is visible before the flag.
    void SetDone() { m_Done.store(true, std::memory_order_seq_cst); }

private:
    std::atomic<int32_t> m_Priority{0};
    std::atomic<bool> m_Done{false};
    std::atomic<float> m_Progress{0.0f};
};

// Public operations are main thread only.
class PreloadManager : public Thread
{
public:
    PreloadManager();
    ~PreloadManager();

    // Takes a reference; the thread starts at the next step.
    void AddToQueue(PreloadManagerOperation* operation);
    void UpdatePreloading();
    void UpdatePreloadingSingleStep(bool force);
    void WaitForAllAsyncOperationsToComplete();
    // Keeps the thread from starting the next operation; pumps the step while the thread holds it.
    void LockPreloading();
    void UnlockPreloading();
    bool IsLoadingOrQueued();
    // Stops the thread; queued operations are released with their callbacks cancelled.
    void Stop();

    // The integration budget in milliseconds for a thread priority.
    static double GetIntegrationBudgetMilliseconds(int priority);

private:
    static void* Run(void* userData);
    void RunThread();
    void ReportFinishedOperations();

    Semaphore m_IntegrationSemaphore;
    // Emptied by draining rather than re-created: the main thread may post to it at any moment.
    Semaphore m_QueueSemaphore;
    Mutex m_QueueMutex;
    Mutex m_IntegrationMutex;
    std::vector<PreloadManagerOperation*> m_Queue;    // under the queue mutex
    std::vector<PreloadManagerOperation*> m_Finished; // under the queue mutex
    PreloadManagerOperation* m_Current = nullptr;     // under the queue mutex
    std::atomic<PreloadManagerOperation*> m_AwaitingIntegration{nullptr};
    std::atomic<ScriptingDomain*> m_ScriptingDomain{nullptr};
    // The device model is fixed for the process: asked once, not in every step.
    const bool m_SlowDeviceModel;
    // Set by the thread as its body returns (cleared when it starts): Stop then joins instead of waiting.
    std::atomic<bool> m_ThreadBodyEnded{false};
    // Set during Stop, so that a step forced by Stop never starts the thread again.
    std::atomic<bool> m_Stopping{false};
};

// Constructs the manager on the first call; the thread does not start here.
PreloadManager& GetPreloadManager();
// Stops and destroys the manager and clears the global.
void ReleasePreloadManager();
void StopPreloadManager();
