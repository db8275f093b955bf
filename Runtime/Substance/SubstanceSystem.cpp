// The procedural system's queues, its worker and the kit's render-context callbacks.
#include "Runtime/Substance/SubstanceSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Substance/ProceduralTexture.h"
#include "Runtime/Substance/SubstanceArchive.h"
#include "Runtime/Persistence/SubstanceServices.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
// Set by CreateSubstanceSystem and cleared by DestroySubstanceSystem; null at other times, which
// the service functions below check for.
SubstanceSystem* gSubstanceSystem = nullptr;

SubstanceSystem* ServiceGetSystem() { return gSubstanceSystem; }
bool ServiceIsIdle(SubstanceSystem* system) { return system == nullptr || system->IsIdle(); }
void ServiceWake(SubstanceSystem* system, bool stopping)
{
    if (system != nullptr)
        system->Update(stopping);
}
void ServiceFrame()
{
    if (gSubstanceSystem != nullptr)
        gSubstanceSystem->Update(false);
}
void ServiceWaitForIdle()
{
    if (gSubstanceSystem != nullptr)
        gSubstanceSystem->WaitForIdle(nullptr);
}

const SubstanceServices kServices = {ServiceGetSystem, ServiceIsIdle, ServiceWake, ServiceFrame, ServiceWaitForIdle};

// Working budget by level: 64, 128, 256 MiB, none, then 1 byte.
uint64_t BudgetForLevel(int level)
{
    // Level 3 yields 0, which means no limit. Levels outside 0..3 yield 1, which ApplyMemoryBudget
    // passes on for an idle material but replaces with 64 MiB for a working one.
    switch (level)
    {
    case 0:
        return 0x4000000ull;
    case 1:
        return 0x8000000ull;
    case 2:
        return 0x10000000ull;
    case 3:
        return 0;
    default:
        return 1;
    }
}
} // namespace

void* SubstanceAllocate(size_t size, size_t alignment)
{
    // Running out of memory gives null instead of ending the program, so callers have to check the
    // result.
    return AllocateMemory(size, alignment, VORNA_MEMLABEL(Substance), kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__);
}

void SubstanceFree(void* pointer)
{
    if (pointer != nullptr)
        FreeMemory(pointer, VORNA_MEMLABEL(Substance));
}

SubstanceSystem* GetSubstanceSystemInstance() { return gSubstanceSystem; }

// A second call keeps the existing system and installs the table and hook again. The table goes in
// after the system exists, so its functions find a live one.
void CreateSubstanceSystem()
{
    if (gSubstanceSystem == nullptr)
        gSubstanceSystem = new SubstanceSystem();
    InstallSubstanceServices(&kServices);
    Texture::SetProceduralReloadHook(&ProceduralMaterial::OnTextureReload);
}

// The table and the reload hook are removed first so that the engine stops calling in. Deleting
// the system then waits for the worker to end before the pointer is cleared.
void DestroySubstanceSystem()
{
    InstallSubstanceServices(nullptr);
    Texture::SetProceduralReloadHook(nullptr);
    delete gSubstanceSystem;
    gSubstanceSystem = nullptr;
}

// One mutex shared by all materials, created on first use. It guards the moments when queued
// values are written into a material's inputs.
Mutex& SubstanceSystem::InputsMutex()
{
    static Mutex mutex;
    return mutex;
}

SubstanceSystem::SubstanceSystem()
{
    // The system is passed as the context's user data, from which the static callbacks get back to
    // it.
    substanceContextInit(&m_Context, this, 0x10003, 0);
    substanceContextSetCallback(m_Context, kSubstanceCallbackOutputCompleted, reinterpret_cast<void*>(&OnOutputCompleted));
    substanceContextSetCallback(m_Context, kSubstanceCallbackOverBudget, reinterpret_cast<void*>(&OnOverBudget));
    substanceContextSetCallback(m_Context, kSubstanceCallbackMalloc, reinterpret_cast<void*>(&OnMalloc));
    substanceContextSetCallback(m_Context, kSubstanceCallbackFree, reinterpret_cast<void*>(&OnFree));
    substanceContextSetCallback(m_Context, kSubstanceCallbackInputImageLock, reinterpret_cast<void*>(&OnInputImageLock));
    substanceContextSetCallback(m_Context, kSubstanceCallbackInputImageUnlock, reinterpret_cast<void*>(&OnInputImageUnlock));
    m_Thread.SetName("VornaSubstanceThread");
    // The worker starts after the context and its callbacks are in place, because it may begin
    // using them at once.
    m_Thread.Run(&WorkerEntry, this, 0, -1);
    m_Thread.SetPriority(0);
}

SubstanceSystem::~SubstanceSystem()
{
    // The quit flag is set before the semaphore is signalled: a sleeping worker must wake to see
    // it, and without the signal WaitForExit would block. A worker in the middle of a batch
    // finishes its steps first.
    m_Thread.SignalQuit();
    m_Semaphore.Signal();
    m_Thread.WaitForExit(true);
    substanceContextRelease(m_Context);
    m_Context = nullptr;
    // The worker has ended by now, so the queues can be emptied without taking their locks.
    for (SubstanceRequest* request : m_Pending)
        DestroyRequest(request);
    for (SubstanceRequest* request : m_Generation)
        DestroyRequest(request);
    for (SubstanceRequest* request : m_Upload)
        DestroyRequest(request);
    m_Pending.clear();
    m_Generation.clear();
    m_Upload.clear();
}

// A request owns the pixel buffers in its outputs. Buffers already uploaded were set to null by
// Update, so they are not freed twice.
void SubstanceSystem::DestroyRequest(SubstanceRequest* request)
{
    if (request == nullptr)
        return;
    for (auto& output : request->outputs)
        SubstanceFree(output.second.buffer);
    delete request;
}

void* SubstanceSystem::WorkerEntry(void* self)
{
    static_cast<SubstanceSystem*>(self)->WorkerLoop();
    return nullptr;
}

void SubstanceSystem::WorkerLoop()
{
    while (!m_Thread.IsQuitSignaled())
    {
        m_Semaphore.WaitForSignal();
        if (m_Thread.IsQuitSignaled())
            return;
        m_WakeCount.fetch_add(1);
        // One wake runs up to 40 steps, and a step computes at most one request. With 50 requests
        // queued, 40 are done and the other 10 wait for the next signal from Update.
        for (int i = 0; i < 40; ++i)
            WorkerStep();
        // Resetting the flag to 0 allows Update to signal again. It stays set during the batch, so
        // frames that pass meanwhile do not pile up signals. A failed exchange reloads expected,
        // and the loop tries again.
        uint32_t expected = m_Signalled.load();
        while (!m_Signalled.compare_exchange_weak(expected, 0))
        {
        }
    }
}

// Does one unit of work on the worker thread: links whatever is queued, then computes the oldest
// generation request.
void SubstanceSystem::WorkerStep()
{
    bool linkQueued;
    {
        Mutex::AutoLock lock(m_LinkQueueMutex);
        linkQueued = !m_LinkQueue.empty();
    }
    if (linkQueued)
    {
        // Held for the whole pass. RemoveMaterial takes the same mutex and so waits here until the
        // linker has finished with the material being removed.
        Mutex::AutoLock link(m_LinkMutex);
        // Working on a copy lets the main thread go on queueing. The materials stay in the real
        // queue until they are handled, so IsIdle stays false during the pass.
        std::vector<ProceduralMaterial*> copy;
        {
            Mutex::AutoLock lock(m_LinkQueueMutex);
            copy = m_LinkQueue;
        }
        PackSubstances(copy);
        for (ProceduralMaterial* material : copy)
        {
            // Loading behaviours 0 and 5 do not generate by themselves; they need the flag
            // QueueGeneration sets when asked for an unlinked material. Generation is queued
            // before the material leaves the link queue, so IsIdle sees it in one queue or the
            // other.
            if (material->IsValid() && ((material->GetFlags() & ProceduralMaterial::kGenerateAfterLink) != 0 ||
                                        (material->GetLoadingBehavior() != 0 && material->GetLoadingBehavior() != 5)))
                QueueGeneration(material);
            Mutex::AutoLock lock(m_LinkQueueMutex);
            m_LinkQueue.erase(std::remove(m_LinkQueue.begin(), m_LinkQueue.end(), material), m_LinkQueue.end());
        }
        // Marks the last material of the pass. When a request for it is computed, the block
        // further down returns its handle to the idle budget and frees its image inputs.
        if (!copy.empty())
            copy.back()->AddFlags(ProceduralMaterial::kLastOfLinkPass);
    }

    SubstanceRequest* request = nullptr;
    {
        // The generation lock is still held while m_Current is set. Code that checks the queue and
        // then m_Current, as IsIdle and RemoveMaterialRequests do, thus cannot miss a request on
        // its way between them.
        Mutex::AutoLock generation(m_GenerationMutex);
        if (m_Generation.empty())
            return;
        request = m_Generation.front();
        m_Generation.pop_front();
        Mutex::AutoLock current(m_CurrentMutex);
        m_Current = request;
    }
    ProceduralMaterial* material = request->material;
    {
        // Values collected in the request reach the material only now, just before the computation
        // that uses them.
        Mutex::AutoLock inputs(InputsMutex());
        for (const auto& value : request->inputs)
            SetInputValue(material, value.first, value.second);
    }
    // OnOutputCompleted looks up output ids here, so entries of the previous computation must be
    // gone before the next one starts.
    m_OutputIDMap.clear();
    const bool upload = StartComputation(material, request);
    if ((material->GetFlags() & ProceduralMaterial::kLastOfLinkPass) != 0)
    {
        ApplyMemoryBudget(material, false, false);
        FreeImageInputBuffers(material);
        material->ClearFlags(ProceduralMaterial::kLastOfLinkPass);
    }
    if (upload && !request->outputs.empty())
    {
        // The request is queued for upload before m_Current is cleared. RemoveMaterialRequests
        // waits for m_Current first and searches the upload queue afterwards, so it finds a result
        // that was finished during its wait.
        Mutex::AutoLock lock(m_UploadMutex);
        m_Upload.push_back(request);
    }
    else
        DestroyRequest(request);
    Mutex::AutoLock current(m_CurrentMutex);
    m_Current = nullptr;
}

// Moves the system along by one frame: wakes the worker, drops pending inputs, advances animated
// materials and uploads finished textures. When stopping, animation is skipped and the generation
// queue is discarded.
void SubstanceSystem::Update(bool stopping)
{
    if (!IsIdle())
    {
        uint32_t expected = 0;
        // The semaphore is signalled only when the flag goes from 0 to 1, so there is at most one
        // wake outstanding until the worker resets it.
        if (m_Signalled.compare_exchange_strong(expected, 1))
            m_Semaphore.Signal();
    }
    {
        // Requests still here hold values for which nobody asked for a generation. A caller of
        // SetPendingInput on a linked material must therefore call QueueGeneration before the next
        // update, or the value is dropped.
        Mutex::AutoLock lock(m_PendingMutex);
        while (!m_Pending.empty())
        {
            DestroyRequest(m_Pending.back());
            m_Pending.pop_back();
        }
    }
    // Animated materials stand still while WaitForIdle runs, since that loop calls Update again
    // and again until the queues are empty.
    if (!m_Waiting.load() && !stopping)
    {
        Mutex::AutoLock lock(m_AnimatedMutex);
        TimeManager* time = GetTimeManagerPtr();
        const float t = time != nullptr ? float(time->GetCurTime()) : 0.0f;
        const std::vector<ProceduralMaterial*> animated = m_Animated;
        for (ProceduralMaterial* material : animated)
            UpdateAnimatedTime(material, t);
    }
    // The counter is tested after an upload, so one call handles up to kUploadsPerUpdate + 1
    // requests: starting from 2 it goes 2, 1, 0 and uploads three. The rest wait for the next
    // call.
    int counter = kUploadsPerUpdate;
    for (;;)
    {
        SubstanceRequest* request = nullptr;
        {
            // The lock covers just the removal from the queue, so the worker can add results while
            // the textures upload.
            Mutex::AutoLock lock(m_UploadMutex);
            if (m_Upload.empty())
                break;
            request = m_Upload.front();
            m_Upload.pop_front();
        }
        for (auto& output : request->outputs)
        {
            output.first->UploadGenerated(output.second);
            SubstanceFree(output.second.buffer);
            // Cleared because DestroyRequest frees the buffers of the outputs as well.
            output.second.buffer = nullptr;
        }
        DestroyRequest(request);
        if (counter == 0)
            break;
        --counter;
    }
    if (stopping)
    {
        Mutex::AutoLock lock(m_GenerationMutex);
        for (SubstanceRequest* request : m_Generation)
            DestroyRequest(request);
        m_Generation.clear();
    }
}

// Follows the path of the work: link, pending, generation, upload, current. The locks are taken
// one after another and not held together.
bool SubstanceSystem::IsIdle()
{
    {
        Mutex::AutoLock lock(m_LinkQueueMutex);
        if (!m_LinkQueue.empty())
            return false;
    }
    {
        Mutex::AutoLock lock(m_PendingMutex);
        if (!m_Pending.empty())
            return false;
    }
    {
        Mutex::AutoLock lock(m_GenerationMutex);
        if (!m_Generation.empty())
            return false;
    }
    {
        Mutex::AutoLock lock(m_UploadMutex);
        if (!m_Upload.empty())
            return false;
    }
    Mutex::AutoLock lock(m_CurrentMutex);
    return m_Current == nullptr;
}

// Blocks until there is no work left. Progress counts materials leaving the link queue, so
// generation and upload are waited for but do not move it.
void SubstanceSystem::WaitForIdle(SubstanceProgress* progress)
{
    m_Waiting.store(true);
    size_t n = GetLinkQueueLength();
    if (progress != nullptr)
        progress->total += float(n);
    while (!IsIdle())
    {
        // Uploads and pending inputs are cleared by Update alone, so the main thread must call it
        // here or the loop would never end. On another thread the loop depends on the main thread
        // to keep updating.
        if (Thread::CurrentThreadIsMainThread())
            Update(false);
        if (progress != nullptr)
        {
            const size_t now = GetLinkQueueLength();
            // Adds the number of materials that left the queue since the last look: from 5 down to
            // 3 adds 2. If the queue grew, done goes back by the difference. It never exceeds
            // total.
            progress->done = std::min(progress->total, progress->done + float(n) - float(now));
            // With done 3, scale 0.5 and total 6 this reports 0.25. A total of zero would divide
            // by zero, so it reports 1.
            if (progress->out != nullptr)
                *progress->out = progress->total == 0.0f ? 1.0f : progress->done * progress->scale / progress->total;
            n = now;
        }
        Thread::Sleep(0.001);
    }
    m_Waiting.store(false);
}

// Puts a material in line for the next link pass. Null, invalid or already linked materials are
// ignored, and one already waiting is not added twice.
void SubstanceSystem::QueueLinking(ProceduralMaterial* material)
{
    if (material == nullptr || !material->IsValid() || material->IsLinked())
        return;
    SubstanceRequest* pending = nullptr;
    {
        Mutex::AutoLock lock(m_PendingMutex);
        for (auto it = m_Pending.begin(); it != m_Pending.end(); ++it)
            if ((*it)->material == material)
            {
                pending = *it;
                m_Pending.erase(it);
                break;
            }
    }
    // Values waiting in a pending request are written into the material now, because linking
    // itself reads input values, for instance to bake in the size and seed. The request is then no
    // longer needed.
    if (pending != nullptr)
    {
        {
            Mutex::AutoLock inputs(InputsMutex());
            for (const auto& value : pending->inputs)
                SetInputValue(material, value.first, value.second);
        }
        DestroyRequest(pending);
    }
    Mutex::AutoLock lock(m_LinkQueueMutex);
    if (std::find(m_LinkQueue.begin(), m_LinkQueue.end(), material) == m_LinkQueue.end())
        m_LinkQueue.push_back(material);
}

// Asks for a computation of the material and keeps at most one waiting request for it. If it is
// not linked yet, linking is queued instead, and WorkerStep comes back here after the link.
void SubstanceSystem::QueueGeneration(ProceduralMaterial* material)
{
    if (material == nullptr || !material->IsValid())
        return;
    if (!material->IsLinked())
    {
        // Materials with other loading behaviours are generated after linking anyway, so they do
        // not need the flag.
        if (material->GetLoadingBehavior() == 0 || material->GetLoadingBehavior() == 5)
            material->AddFlags(ProceduralMaterial::kGenerateAfterLink);
        QueueLinking(material);
        return;
    }
    // Both locks are held so that a request cannot change queues halfway through the checks. Code
    // that needs both has to take them in this order, or two threads could block each other.
    Mutex::AutoLock pending(m_PendingMutex);
    Mutex::AutoLock generation(m_GenerationMutex);
    for (SubstanceRequest* request : m_Generation)
        if (request->material == material)
            return;
    for (auto it = m_Pending.begin(); it != m_Pending.end(); ++it)
        if ((*it)->material == material)
        {
            // The pending request moves over with its collected values, so inputs set before this
            // call take part in the computation.
            m_Generation.push_back(*it);
            m_Pending.erase(it);
            return;
        }
    // There were no changed inputs, so an empty request recomputes the material with the values it
    // already has.
    auto* request = new SubstanceRequest();
    request->material = material;
    m_Generation.push_back(request);
}

// Stores an input value where the next computation will find it: in the material while it is
// unlinked or still in the link queue, otherwise in its waiting request. It does not start a
// computation.
void SubstanceSystem::SetPendingInput(ProceduralMaterial* material, const std::string& name, const SubstanceValue& value)
{
    if (material == nullptr || !material->IsValid())
        return;
    if (!material->IsLinked())
    {
        SetInputValue(material, name, value);
        return;
    }
    {
        Mutex::AutoLock generation(m_GenerationMutex);
        for (SubstanceRequest* request : m_Generation)
            if (request->material == material)
            {
                // A later value for the same name replaces the earlier one, so a computation sees
                // just the last.
                request->inputs[name] = value;
                return;
            }
    }
    {
        Mutex::AutoLock pending(m_PendingMutex);
        for (SubstanceRequest* request : m_Pending)
            if (request->material == material)
            {
                request->inputs[name] = value;
                return;
            }
    }
    // A material can be linked and still be in the link queue, since WorkerStep removes it some
    // time after PackSubstances has attached the record. Its value then goes straight into the
    // material.
    bool inLinkQueue;
    {
        Mutex::AutoLock lock(m_LinkQueueMutex);
        inLinkQueue = std::find(m_LinkQueue.begin(), m_LinkQueue.end(), material) != m_LinkQueue.end();
    }
    if (inLinkQueue)
    {
        SetInputValue(material, name, value);
        return;
    }
    auto* request = new SubstanceRequest();
    request->material = material;
    request->inputs[name] = value;
    Mutex::AutoLock pending(m_PendingMutex);
    m_Pending.push_back(request);
}

// Accepts flagged materials only. RemoveMaterial checks the same flag before it searches the list,
// so the flag must stay set as long as the material is registered.
void SubstanceSystem::RegisterAnimated(ProceduralMaterial* material)
{
    if (material == nullptr || (material->GetFlags() & ProceduralMaterial::kAnimated) == 0)
        return;
    Mutex::AutoLock lock(m_AnimatedMutex);
    if (std::find(m_Animated.begin(), m_Animated.end(), material) == m_Animated.end())
        m_Animated.push_back(material);
}

bool SubstanceSystem::IsAnimated(ProceduralMaterial* material)
{
    Mutex::AutoLock lock(m_AnimatedMutex);
    return std::find(m_Animated.begin(), m_Animated.end(), material) != m_Animated.end();
}

// Sweeps in the direction requests travel: first the generation queue, then the running
// computation, then the upload queue. In another order a request could move on into a queue
// already searched. The call blocks while a related computation runs.
void SubstanceSystem::RemoveMaterialRequests(ProceduralMaterial* material, bool firstUploadOnly)
{
    {
        Mutex::AutoLock generation(m_GenerationMutex);
        for (auto it = m_Generation.begin(); it != m_Generation.end();)
            if ((*it)->material == material)
            {
                DestroyRequest(*it);
                it = m_Generation.erase(it);
            }
            else
                ++it;
    }
    // A computation of this material or a package-mate (same handle record) runs to its end first.
    for (;;)
    {
        bool busy;
        {
            Mutex::AutoLock current(m_CurrentMutex);
            // Package-mates share one handle through the record, so a computation for one of them
            // also uses the handle of this material.
            busy = m_Current != nullptr && (m_Current->material == material ||
                                            (material->GetHandleRecord() != nullptr &&
                                             m_Current->material->GetHandleRecord() == material->GetHandleRecord()));
        }
        if (!busy)
            break;
        // The sleep is outside the lock, so the worker can take the mutex and clear m_Current.
        Thread::Sleep(0.001);
    }
    Mutex::AutoLock upload(m_UploadMutex);
    for (auto it = m_Upload.begin(); it != m_Upload.end();)
        if ((*it)->material == material)
        {
            DestroyRequest(*it);
            it = m_Upload.erase(it);
            if (firstUploadOnly)
                break;
        }
        else
            ++it;
}

void SubstanceSystem::RemoveMaterial(ProceduralMaterial* material)
{
    if (material == nullptr || (material->GetFlags() & ProceduralMaterial::kRemoved) != 0)
        return;
    {
        // Leaves the link queue before the requests are swept: taking the link mutex waits for a
        // running pass, which may have queued a generation for this material, and the sweep below
        // then finds it.
        Mutex::AutoLock animated(m_AnimatedMutex);
        if ((material->GetFlags() & ProceduralMaterial::kAnimated) != 0)
            m_Animated.erase(std::remove(m_Animated.begin(), m_Animated.end(), material), m_Animated.end());
        Mutex::AutoLock link(m_LinkMutex);
        Mutex::AutoLock queue(m_LinkQueueMutex);
        m_LinkQueue.erase(std::remove(m_LinkQueue.begin(), m_LinkQueue.end(), material), m_LinkQueue.end());
    }
    // Every finished request of the material goes (not only the first): a second one would upload into
    // textures that are being destroyed.
    RemoveMaterialRequests(material, false);
    {
        Mutex::AutoLock budget(m_BudgetMutex);
        // SwitchBudgetTo reads through this pointer on its next call, so it must not outlive the
        // material.
        if (m_BudgetLast == material)
            m_BudgetLast = nullptr;
    }
    // A second call returns at the top because of this flag.
    material->AddFlags(ProceduralMaterial::kRemoved);
}

// Detaches the loaded materials that use the archive from the queues, in the same order as
// RemoveMaterial. The kRemoved flag is not set, so a later RemoveMaterial still does its full
// work.
void SubstanceSystem::RemoveArchive(SubstanceArchive* archive)
{
    std::vector<Object*> objects;
    FindObjectsOfType(ProceduralMaterial::kClassID, &objects, false);
    for (Object* object : objects)
    {
        auto* material = static_cast<ProceduralMaterial*>(object);
        if (material->GetSubstancePackage() != archive)
            continue;
        {
            Mutex::AutoLock animated(m_AnimatedMutex);
            if ((material->GetFlags() & ProceduralMaterial::kAnimated) != 0)
                m_Animated.erase(std::remove(m_Animated.begin(), m_Animated.end(), material), m_Animated.end());
            Mutex::AutoLock link(m_LinkMutex);
            Mutex::AutoLock queue(m_LinkQueueMutex);
            m_LinkQueue.erase(std::remove(m_LinkQueue.begin(), m_LinkQueue.end(), material), m_LinkQueue.end());
        }
        RemoveMaterialRequests(material, false);
        Mutex::AutoLock budget(m_BudgetMutex);
        if (m_BudgetLast == material)
            m_BudgetLast = nullptr;
    }
}

size_t SubstanceSystem::GetUploadQueueLength()
{
    Mutex::AutoLock lock(m_UploadMutex);
    return m_Upload.size();
}
size_t SubstanceSystem::GetGenerationQueueLength()
{
    Mutex::AutoLock lock(m_GenerationMutex);
    return m_Generation.size();
}
size_t SubstanceSystem::GetPendingInputCount()
{
    Mutex::AutoLock lock(m_PendingMutex);
    return m_Pending.size();
}
// Counts the materials of a running link pass until each one has been handled, which is what gives
// WaitForIdle its gradual progress.
size_t SubstanceSystem::GetLinkQueueLength()
{
    Mutex::AutoLock lock(m_LinkQueueMutex);
    return m_LinkQueue.size();
}

// Sends a memory limit to the material's handle: its working level or its idle level. With raise
// set, the working level goes up by one first, so level 0 becomes 1 and the limit grows from 64 to
// 128 MiB. Does nothing without a handle.
void SubstanceSystem::ApplyMemoryBudget(ProceduralMaterial* material, bool working, bool raise)
{
    if (material == nullptr || material->GetHandleRecord() == nullptr || material->GetHandleRecord()->handle == nullptr)
        return;
    SubstanceHardResources block{};
    block.bytes[4] = 9;
    for (int i = 5; i < 36; ++i)
        block.bytes[i] = 1;
    if (raise)
        material->WorkingBudgetLevel() += 1;
    uint64_t budget;
    if (working)
    {
        budget = BudgetForLevel(material->WorkingBudgetLevel());
        if (budget == 1)
            budget = 0x4000000ull;
    }
    else
        budget = BudgetForLevel(material->IdleBudgetLevel());
    // Copied as raw bytes, so the 64-bit value needs no particular alignment inside the block.
    std::memcpy(block.bytes + 72, &budget, 8);
    SubstanceHandle* handle = material->GetHandleRecord()->handle;
    if (substanceHandleSpecifyDesc(handle, 0, &block, nullptr, 0) != 0)
        ErrorString("Failed to set substance memory budget", material->GetInstanceID());
    // A raise comes from OnOverBudget, in the middle of a computation, so the handle is not
    // started again. In the other cases the start makes the new limit take effect.
    if (!raise && substanceHandleStart(handle, 0) != 0)
        ErrorString("Failed to update substance memory budget", material->GetInstanceID());
}

// Gives the working budget to the material about to compute and returns the previous one to its
// idle budget.
void SubstanceSystem::SwitchBudgetTo(ProceduralMaterial* material)
{
    Mutex::AutoLock lock(m_BudgetMutex);
    // If both materials share a handle, lowering the old one is pointless, as the same handle gets
    // the working budget right after. When either has no record, they count as different.
    if (m_BudgetLast != nullptr && m_BudgetLast != material &&
        (m_BudgetLast->GetHandleRecord() == nullptr || material->GetHandleRecord() == nullptr ||
         m_BudgetLast->GetHandleRecord()->handle != material->GetHandleRecord()->handle))
        ApplyMemoryBudget(m_BudgetLast, false, false);
    m_BudgetLast = material;
    ApplyMemoryBudget(material, true, false);
}

// Called by the kit when an output is finished; it stores the pixels in the current request, from
// where Update uploads them. Ids missing from the map are ignored without a message.
void SubstanceSystem::OnOutputCompleted(SubstanceHandle* handle, unsigned outputIndex, void*)
{
    SubstanceSystem* system = static_cast<SubstanceSystem*>(substanceContextGetUserData(substanceHandleGetContext(handle)));
    SubstanceOutputDesc desc{};
    if (system == nullptr || substanceHandleGetOutputDesc(handle, outputIndex, &desc) != 0)
        return;
    auto found = system->m_OutputIDMap.find(desc.outputId);
    if (found == system->m_OutputIDMap.end())
        return;
    ProceduralTexture* texture = found->second;
    SubstanceRequest* request = system->m_Current;
    if (texture->GetLinkedOutputID() == desc.outputId && request != nullptr)
    {
        SubstanceTexture& entry = request->outputs[texture];
        // If the same output completes twice in one request, the earlier buffer is freed before
        // the new one replaces it. For a new entry the pointer is null and nothing happens.
        SubstanceFree(entry.buffer);
        entry = SubstanceTexture{};
        if (substanceHandleGetOutputs(handle, kSubstanceOutputsById, desc.outputId, 1, &entry) != 0)
        {
            // The empty entry must go, or Update would try to upload it. If no output is left,
            // WorkerStep destroys the request instead of queueing it.
            request->outputs.erase(texture);
            ErrorString("Failed to retrieve substance texture data", request->material->GetInstanceID());
        }
    }
    else
    {
        char message[96];
        std::snprintf(message, sizeof(message), "Received Substance output %08x with no associated texture", desc.outputId);
        WarningString(message);
    }
}

// Raises the limit by one level each time the kit reports that it is exceeded: from level 0 this
// goes 64, 128, 256 MiB, then unlimited. Level 3 has no limit left to raise.
void SubstanceSystem::OnOverBudget(SubstanceHandle* handle)
{
    SubstanceSystem* system = static_cast<SubstanceSystem*>(substanceContextGetUserData(substanceHandleGetContext(handle)));
    if (system == nullptr || system->m_Current == nullptr)
        return;
    ProceduralMaterial* material = system->m_Current->material;
    if (material->WorkingBudgetLevel() != 3)
        system->ApplyMemoryBudget(material, true, true);
}

void* SubstanceSystem::OnMalloc(size_t size, unsigned alignment)
{
    // Alignment is at least 16: a request for 4 gets 16, one for 32 stays 32.
    void* block = SubstanceAllocate(size, std::max<size_t>(alignment, 16));
    if (block == nullptr)
        ErrorString("Could not allocate memory in OnMalloc (SubstanceSystem)");
    return block;
}

// Counterpart of OnMalloc; both use the same memory label, so blocks go back to where they were
// taken from.
void SubstanceSystem::OnFree(void* pointer) { SubstanceFree(pointer); }

// The kit asks for an image input by its index in the handle. That index means something only for
// the material being computed, so the material comes from m_Current; with no current request the
// record is left untouched.
void SubstanceSystem::OnInputImageLock(SubstanceHandle* handle, void*, unsigned inputIndex, void*, SubstanceTextureInput* record)
{
    SubstanceSystem* system = static_cast<SubstanceSystem*>(substanceContextGetUserData(substanceHandleGetContext(handle)));
    if (system != nullptr && system->m_Current != nullptr)
        ApplyTextureInput(system->m_Current->material, inputIndex, record);
}
