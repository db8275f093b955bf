// The persistent manager's loads on the loading thread and the main thread's integration of what they
// read: pending nodes, the activation map, the batch set and the allow-integration flag.
//
// Rules kept: a threaded load never adds a second node for an id that already has one (a pending node answers with
// its object); a node taken by `IntegrateAllThreadedObjects` before its read finished is not written after free (the
// read goes into a local and an orphaned object is destroyed); `AllowIntegrationAndWait` waits on the progress
// event, at most 0.1 s, and looks at the pending count without the integration lock.
#include <algorithm>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Serialize/PostLoadQueue.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Threads/ProgressEvent.h"
#include "Runtime/Threads/Thread.h"
#include "Platform/Host/SystemInfo.h"

ProgressEvent& GetLoadingProgressEvent()
{
    static ProgressEvent event;
    return event;
}

void PersistentManager::ProgressStep(LoadProgress* progress)
{
    if (progress == nullptr)
        return;
    progress->done = std::min(progress->done + 1.0f, progress->total);
    if (progress->output != nullptr)
        *progress->output = progress->total == 0.0f ? 1.0f : progress->done * progress->scale / progress->total;
}

ThreadedObjectNode* PersistentManager::AddPendingThreadedObject(int instanceID)
{
    Mutex::AutoLock lock(m_IntegrationLock);
    // One node per id: a second node would leave the first in the list without a map entry.
    if (m_Activation.count(instanceID) != 0)
        return nullptr;
    m_Threaded.push_back(ThreadedObjectNode{instanceID, nullptr, false});
    m_ThreadedCount.store(m_Threaded.size());
    auto node = std::prev(m_Threaded.end());
    m_Activation.emplace(instanceID, node);
    GetLoadingProgressEvent().Notify();
    return &*node;
}

void PersistentManager::ReadThreadedObject(SerializedFile& file, int32_t pathID, ThreadedObjectNode* node,
                                           bool persistent)
{
    const int32_t instanceID = node->instanceID;
    // Read into a local: the node is published to the main thread only under the integration lock.
    Object* object = nullptr;
    file.ReadObject(pathID, instanceID, kCreateObjectFromNonMainThread, persistent, nullptr, nullptr, object);
    if (object != nullptr)
        object->AwakeOnLoadingThread();
    Mutex::AutoLock lock(m_IntegrationLock);
    auto found = m_Activation.find(instanceID);
    if (found == m_Activation.end() || &*found->second != node)
    {
        // The node was taken before it finished loading (an integration of everything pending); the
        // object never entered the id map and nobody else can reach it.
        if (object != nullptr)
            DestroyObjectWithoutIDMap(object);
        return;
    }
    node->object = object;
    node->loaded = true;
    // A main thread waiting for the front node to finish loading wakes now.
    GetLoadingProgressEvent().Notify();
}

void PersistentManager::FilterLoadedOrPendingIDs(int32_t* ids, int count)
{
    {
        Mutex::AutoLock lock(m_IntegrationLock);
        for (int i = 0; i < count; ++i)
            if (m_Activation.count(ids[i]) != 0)
                ids[i] = 0;
    }
    RemoveLoadedInstanceIDs(ids, count);
}

bool PersistentManager::IsInBatch(int instanceID)
{
    Mutex::AutoLock lock(m_IntegrationLock);
    return m_Batch.count(instanceID) != 0;
}

void PersistentManager::ClearBatch()
{
    Mutex::AutoLock lock(m_IntegrationLock);
    m_Batch.clear();
}

bool PersistentManager::HasPendingThreadedObjects()
{
    Mutex::AutoLock lock(m_IntegrationLock);
    return !m_Threaded.empty();
}

bool PersistentManager::HasIntegrableThreadedObjects()
{
    Mutex::AutoLock lock(m_IntegrationLock);
    return m_AllowIntegration.load() && !m_Threaded.empty() && m_Threaded.front().loaded;
}

Object* PersistentManager::FindPendingThreadedObject(int instanceID)
{
    Mutex::AutoLock lock(m_IntegrationLock);
    auto found = m_Activation.find(instanceID);
    return found != m_Activation.end() ? found->second->object : nullptr;
}

bool PersistentManager::IsThreadLoadPending(int instanceID)
{
    Mutex::AutoLock lock(m_IntegrationLock);
    return m_Activation.count(instanceID) != 0 || m_Batch.count(instanceID) != 0;
}

Object* PersistentManager::LoadObjectThreaded(int instanceID)
{
    Mutex::AutoLock lock(m_MainLock);
    {
        Mutex::AutoLock integration(m_IntegrationLock);
        auto found = m_Activation.find(instanceID);
        // A node of this id is already pending: its object (null when its read failed) is the answer.
        if (found != m_Activation.end())
            return found->second->object;
    }
    ObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToIdentifier(instanceID, identifier) || identifier.serializedFileIndex == -1)
        return nullptr;
    SerializedFile* file = GetStream(identifier.serializedFileIndex);
    if (file == nullptr)
        return nullptr;
    m_ActiveFiles.push_back(identifier.serializedFileIndex);
    ThreadedObjectNode* node = AddPendingThreadedObject(instanceID);
    {
        Mutex::AutoLock integration(m_IntegrationLock);
        m_Batch.insert(instanceID);
    }
    const bool persistent = !m_Remapper->IsInPreallocatedRange(instanceID);
    if (node != nullptr)
        ReadThreadedObject(*file, identifier.pathID, node, persistent);
    m_ActiveFiles.pop_back();
    return FindPendingThreadedObject(instanceID);
}

void PersistentManager::LoadObjectsThreaded(const int32_t* ids, int count, LoadProgress* progress)
{
    if (count <= 0)
        return;
    Mutex::AutoLock lock(m_MainLock);
    std::vector<int32_t> filtered(ids, ids + count);
    FilterLoadedOrPendingIDs(filtered.data(), count);
    for (int32_t id : filtered)
    {
        ObjectIdentifier identifier;
        SerializedFile* file = nullptr;
        if (id == 0 || IsInBatch(id) || !m_Remapper->InstanceIDToIdentifier(id, identifier) ||
            identifier.serializedFileIndex == -1 || (file = GetStream(identifier.serializedFileIndex)) == nullptr)
        {
            ProgressStep(progress);
            continue;
        }
        m_ActiveFiles.push_back(identifier.serializedFileIndex);
        if (ThreadedObjectNode* node = AddPendingThreadedObject(id))
            ReadThreadedObject(*file, identifier.pathID, node, true);
        ProgressStep(progress);
        m_ActiveFiles.pop_back();
    }
    ClearBatch();
}

int PersistentManager::LoadFileCompletelyThreaded(const std::string& path, const int32_t* pathIDs, int32_t* instanceIDs,
                                                  int count, bool preallocate, LoadProgress* progress)
{
    Mutex::AutoLock lock(m_MainLock);
    const int index = InsertPathName(path, true);
    SerializedFile* file = index == -1 ? nullptr : GetStream(index);
    if (file == nullptr)
        return 1;

    std::vector<int32_t> allPathIDs, localInstanceIDs;
    if (count == -1)
    {
        file->GetAllObjectIDs(allPathIDs);
        count = static_cast<int>(allPathIDs.size());
        pathIDs = allPathIDs.data();
        if (progress != nullptr)
            progress->total += static_cast<float>(count);
        localInstanceIDs.assign(count, 0);
        instanceIDs = localInstanceIDs.data();
    }

    if (preallocate)
    {
        int32_t largest = 0;
        for (int i = 0; i < count; ++i)
            largest = std::max(largest, pathIDs[i]);
        m_Remapper->PreallocateRange(index, largest);
        for (int i = 0; i < count; ++i)
            instanceIDs[i] = m_Remapper->GetPreallocatedBase() + pathIDs[i] * 2;
    }
    else
    {
        for (int i = 0; i < count; ++i)
            instanceIDs[i] = m_Remapper->GetOrGenerateInstanceID(index, pathIDs[i]);
        FilterLoadedOrPendingIDs(instanceIDs, count);
    }

    m_ActiveFiles.push_back(index);
    for (int i = 0; i < count; ++i)
    {
        const int32_t id = instanceIDs[i];
        if (id != 0 && !IsInBatch(id))
            if (ThreadedObjectNode* node = AddPendingThreadedObject(id))
                ReadThreadedObject(*file, pathIDs[i], node, !preallocate);
        ProgressStep(progress);
    }
    m_ActiveFiles.pop_back();
    ClearBatch();
    if (preallocate)
        m_Remapper->ClearPreallocatedRange();
    return 0;
}

// ---- Integration (main thread) ----

void PersistentManager::IntegrateThreadedNode(ThreadedObjectNode node)
{
    if (node.object == nullptr)
    {
        m_IntegrationLock.Unlock();
        return;
    }
    LockObjectCreation();
    node.object->InsertIntoIDMap();
    UnlockObjectCreation();
    m_IntegrationLock.Unlock();
    node.object->AwakeAfterLoad(kDidLoadThreaded);
}

Object* PersistentManager::ActivateThreadLoadedObject(int instanceID)
{
    m_IntegrationLock.Lock();
    auto found = m_Activation.find(instanceID);
    if (found == m_Activation.end())
    {
        m_IntegrationLock.Unlock();
        return nullptr;
    }
    if (!found->second->loaded)
    {
        ErrorString("Internal thread activation error. Activating object that has not been fully thread loaded.");
        m_IntegrationLock.Unlock();
        return nullptr;
    }
    const ThreadedObjectNode node = *found->second;
    m_Threaded.erase(found->second);
    m_ThreadedCount.store(m_Threaded.size());
    m_Activation.erase(found);
    GetLoadingProgressEvent().Notify();
    IntegrateThreadedNode(node);
    return node.object;
}

// The allow-integration flag is read under the integration lock, where the loading thread sets and clears it: read
// before taking the lock, a flag cleared in between let this thread go on integrating the next load's objects (a
// level's objects entered the object map while its activation was still held).
void PersistentManager::IntegrateThreadedObjects(double budgetSeconds)
{
    if (!m_IntegrationLock.TryLock())
        return;
    if (!m_AllowIntegration.load() || m_Threaded.empty())
    {
        m_IntegrationLock.Unlock();
        return;
    }
    const double start = GetMonotonicSeconds();
    for (;;)
    {
        ThreadedObjectNode& front = m_Threaded.front();
        if (!front.loaded)
        {
            ErrorString("Stalling Integration because ThreadAwake for object is not completed");
            m_IntegrationLock.Unlock();
            return;
        }
        const ThreadedObjectNode node = front;
        m_Activation.erase(node.instanceID);
        m_Threaded.pop_front();
        m_ThreadedCount.store(m_Threaded.size());
        GetLoadingProgressEvent().Notify();
        IntegrateThreadedNode(node);

        if (!m_IntegrationLock.TryLock())
            return;
        if (!m_AllowIntegration.load() || m_Threaded.empty() || GetMonotonicSeconds() - start > budgetSeconds)
        {
            m_IntegrationLock.Unlock();
            return;
        }
    }
}

void PersistentManager::MoveThreadedObjectsToPostLoadQueue(PostLoadQueue& queue)
{
    Mutex::AutoLock lock(m_IntegrationLock);
    queue.Reserve(m_Threaded.size());
    for (const ThreadedObjectNode& node : m_Threaded)
        if (node.object != nullptr)
            queue.Add(node.object);
    m_Threaded.clear();
    m_ThreadedCount.store(0);
    m_Activation.clear();
    GetLoadingProgressEvent().Notify();
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    PostLoadQueue queue(VORNA_MEMLABEL(TempAlloc));
    MoveThreadedObjectsToPostLoadQueue(queue);
    queue.RegisterAll();
    queue.AwakeAll(kDidLoadThreaded);
    queue.ClearAll();
}

void PersistentManager::AllowIntegrationAndWait()
{
    {
        Mutex::AutoLock lock(m_IntegrationLock);
        m_AllowIntegration.store(true);
    }
    GetLoadingProgressEvent().Notify();
    ProgressEvent& progress = GetLoadingProgressEvent();
    for (;;)
    {
        const uint64_t mark = progress.Mark();
        // Without the integration lock (m_ThreadedCount): the main thread takes it between two objects.
        if (m_ThreadedCount.load() == 0)
            break;
        // Woken as soon as the main thread takes a node; 0.1 s at most, the old polling period.
        progress.WaitSince(mark, 0.1);
    }
    Mutex::AutoLock lock(m_IntegrationLock);
    m_AllowIntegration.store(false);
}

void PersistentManager::AwakePostLoadQueue(PostLoadQueue& queue) { queue.AwakeAll(kDidLoadThreaded); }
