// The preload manager: its thread body, the main thread's per-frame step, blocking waits and stopping.
//
// Rules kept: the queue semaphore is emptied (`Semaphore::Drain`) instead of being destroyed and made again (the
// main thread posts to it at any moment); `Stop` keeps the forced frame steps from starting the thread again and
// joins as soon as the thread's body returned; the preload thread detaches from the scripting runtime when it ends;
// the slow-model pause is asked once, when the manager is made (it was a `uname` per frame). The loading waits
// (`WaitForAllAsyncOperationsToComplete` 20 ms, `LockPreloading` 4 ms, `Stop` 10 ms) wait on one progress event
// (`GetLoadingProgressEvent`) bounded by those periods instead of sleeping them (start-up with one tick went from
// 0.37 s to 0.098 s).
#include "Runtime/Persistence/PreloadManager.h"

#include <cstring>
#include <string>

#include "Platform/Host/SystemInfo.h"
#include "Runtime/Memory/AllocatorRouter.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/SubstanceServices.h"
#include "Runtime/GfxDevice/TextureServices.h"
#include "Runtime/Threads/ProgressEvent.h"

namespace
{
PreloadManager* gPreloadManager = nullptr;

constexpr uint32_t kPreloadStackSize = 0x80000;
constexpr size_t kPreloadTempAllocatorSize = 262144;

// "iPhone2,1" and "iPhone3," followed by digits: the two old models that get a 1 ms pause per step.
bool IsSlowDeviceModel()
{
    const std::string model = HostGetMachineName();
    if (model == "iPhone2,1")
        return true;
    const std::string prefix = "iPhone3,";
    if (model.size() <= prefix.size() || model.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < model.size(); ++i)
        if (model[i] < '0' || model[i] > '9')
            return false;
    return true;
}
}

// ---- Manager ----

PreloadManager::PreloadManager() : m_SlowDeviceModel(IsSlowDeviceModel()) { SetName("VornaPreload"); }

PreloadManager::~PreloadManager() { Stop(); }

double PreloadManager::GetIntegrationBudgetMilliseconds(int priority)
{
    switch (priority)
    {
    case kLowPriority:
        return 2.0;
    case kBelowNormalPriority:
        return 4.0;
    case kNormalPriority:
        return 10.0;
    case kHighPriority:
        return 50.0;
    default:
        return 4.0;
    }
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    Mutex::AutoLock lock(m_QueueMutex);
    operation->Retain();
    m_Queue.push_back(operation);
    m_QueueSemaphore.Signal();
}

void* PreloadManager::Run(void* userData)
{
    static_cast<PreloadManager*>(userData)->RunThread();
    return nullptr;
}

void PreloadManager::RunThread()
{
    GetAllocatorRouter()->SetTempAllocatorBlockSize(kPreloadTempAllocatorSize);
    void* attachment = ScriptingThreadAttach(m_ScriptingDomain.exchange(nullptr));

    while (!IsQuitSignaled())
    {
        m_QueueMutex.Lock();
        if (m_Queue.empty())
        {
            // Posts made while the queue was drained must not wake the thread for nothing.
            m_QueueSemaphore.Drain();
            m_QueueMutex.Unlock();
            m_QueueSemaphore.WaitForSignal();
            continue;
        }
        size_t chosen = 0;
        for (size_t i = 1; i < m_Queue.size(); ++i)
            if (m_Queue[i]->GetPriority() > m_Queue[chosen]->GetPriority())
                chosen = i;
        PreloadManagerOperation* operation = m_Queue[chosen];
        m_Current = operation;
        m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(chosen));
        m_QueueMutex.Unlock();

        m_IntegrationMutex.Lock();
        operation->Perform();
        if (operation->HasIntegrateMainThread())
        {
            m_AwaitingIntegration.store(operation, std::memory_order_seq_cst);
            m_IntegrationMutex.Unlock();
            GetLoadingProgressEvent().Notify();
            m_IntegrationSemaphore.WaitForSignal();
            m_IntegrationMutex.Lock();
        }
        m_QueueMutex.Lock();
        m_Finished.push_back(operation);
        m_Current = nullptr;
        m_QueueMutex.Unlock();
        m_IntegrationMutex.Unlock();
        GetLoadingProgressEvent().Notify();
    }
    ScriptingThreadDetach(attachment);
    m_ThreadBodyEnded.store(true);
    GetLoadingProgressEvent().Notify();
}

void PreloadManager::ReportFinishedOperations()
{
    std::vector<PreloadManagerOperation*> finished;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        finished.swap(m_Finished);
    }
    for (PreloadManagerOperation* operation : finished)
    {
        operation->InvokeCompletionCallback();
        operation->Release();
    }
}

void PreloadManager::UpdatePreloadingSingleStep(bool force)
{
    if (m_SlowDeviceModel)
        Thread::Sleep(0.001);

    if (!IsRunning() && !m_Stopping.load())
    {
        bool queued;
        {
            Mutex::AutoLock lock(m_QueueMutex);
            queued = !m_Queue.empty();
        }
        if (queued)
        {
            // A thread that ended is joined before a new one starts.
            WaitForExit(false);
            m_ThreadBodyEnded.store(false);
            m_ScriptingDomain.store(ScriptingDomainGet());
            Thread::Run(&PreloadManager::Run, this, kPreloadStackSize, 1);
            SetPriority(kBelowNormalPriority);
        }
    }

    ProcessQueuedTextureUploads();
    if (SubstanceSystem* substance = GetSubstanceSystem())
        if (!IsSubstanceGenerationIdle(substance))
            WakeSubstanceSystem(substance, force);

    if (PersistentManager* manager = GetPersistentManager())
        manager->IntegrateThreadedObjects(GetIntegrationBudgetMilliseconds(GetPriority()) / 1000.0);

    PreloadManagerOperation* awaiting = m_AwaitingIntegration.load(std::memory_order_seq_cst);
    if (awaiting != nullptr && (awaiting->GetActivationAllowed() || force))
    {
        m_AwaitingIntegration.store(nullptr, std::memory_order_seq_cst);
        awaiting->IntegrateMainThread();
        std::atomic_thread_fence(std::memory_order_seq_cst);
        m_IntegrationSemaphore.Signal();
    }

    ReportFinishedOperations();
}

void PreloadManager::UpdatePreloading()
{
    bool mustComplete = false;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_Queue)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
        if (m_Current != nullptr)
            mustComplete = mustComplete || m_Current->MustCompleteNextFrame();
    }
    if (mustComplete)
        WaitForAllAsyncOperationsToComplete();
    else
        UpdatePreloadingSingleStep(false);
}

// The waits below sleep on the loading progress event, each bounded by its old polling period, so they
// wake as soon as the thread moves on rather than at the next poll.
void PreloadManager::WaitForAllAsyncOperationsToComplete()
{
    ProgressEvent& progress = GetLoadingProgressEvent();
    for (;;)
    {
        const uint64_t mark = progress.Mark();
        if (!IsLoadingOrQueued())
            break;
        UpdatePreloadingSingleStep(false);
        // With nothing the main thread could integrate now it sleeps until the loading thread moves on, rather
        // than polling the queues while pending objects wait for the thread to finish or allow them.
        PersistentManager* manager = GetPersistentManager();
        if (manager == nullptr || !manager->HasIntegrableThreadedObjects())
            progress.WaitSince(mark, 0.02);
    }
}

void PreloadManager::LockPreloading()
{
    ProgressEvent& progress = GetLoadingProgressEvent();
    for (;;)
    {
        const uint64_t mark = progress.Mark();
        if (m_IntegrationMutex.TryLock())
            break;
        UpdatePreloadingSingleStep(false);
        progress.WaitSince(mark, 0.004);
    }
}

void PreloadManager::UnlockPreloading() { m_IntegrationMutex.Unlock(); }

bool PreloadManager::IsLoadingOrQueued()
{
    if (m_IntegrationMutex.IsLocked())
        return true;
    Mutex::AutoLock lock(m_QueueMutex);
    return m_Current != nullptr || !m_Queue.empty();
}

void PreloadManager::Stop()
{
    m_Stopping.store(true);
    SignalQuit();
    ProgressEvent& progress = GetLoadingProgressEvent();
    while (IsRunning())
    {
        const uint64_t mark = progress.Mark();
        // The body has returned: the join below waits for the rest of the thread.
        if (m_ThreadBodyEnded.load())
            break;
        UpdatePreloadingSingleStep(true);
        m_QueueSemaphore.Signal();
        progress.WaitSince(mark, 0.01);
    }
    WaitForExit();
    ReportFinishedOperations();
    {
        Mutex::AutoLock lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_Queue)
        {
            operation->CancelCompletionCallback();
            operation->Release();
        }
        m_Queue.clear();
        m_Finished.clear();
    }
    m_ScriptingDomain.store(nullptr);
    m_Stopping.store(false);
}

PreloadManager& GetPreloadManager()
{
    if (gPreloadManager == nullptr)
        gPreloadManager = new PreloadManager();
    return *gPreloadManager;
}

void ReleasePreloadManager()
{
    delete gPreloadManager;
    gPreloadManager = nullptr;
}

void StopPreloadManager()
{
    if (gPreloadManager != nullptr)
        gPreloadManager->Stop();
}
