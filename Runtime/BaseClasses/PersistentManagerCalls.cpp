// Forwarding of the object base's persistent-manager calls to the installed manager.
#include "Runtime/BaseClasses/PersistentManagerCalls.h"

#include <atomic>

namespace
{
// Installed on the main thread before any loading thread starts; read from every thread.
std::atomic<const PersistentManagerCalls*> gCalls{nullptr};
}

void SetPersistentManagerCalls(const PersistentManagerCalls* calls) { gCalls.store(calls, std::memory_order_release); }

const PersistentManagerCalls* GetPersistentManagerCalls() { return gCalls.load(std::memory_order_acquire); }

void PersistentManagerMakeObjectUnpersistent(int instanceID, int mode)
{
    if (const PersistentManagerCalls* calls = GetPersistentManagerCalls())
        calls->makeObjectUnpersistent(instanceID, mode);
}

Object* PersistentManagerLoadObject(int instanceID)
{
    const PersistentManagerCalls* calls = GetPersistentManagerCalls();
    return calls != nullptr ? calls->loadObject(instanceID) : nullptr;
}

Object* PersistentManagerLoadObjectThreaded(int instanceID)
{
    const PersistentManagerCalls* calls = GetPersistentManagerCalls();
    return calls != nullptr ? calls->loadObjectThreaded(instanceID) : nullptr;
}

bool PersistentManagerIsObjectAvailable(int instanceID)
{
    const PersistentManagerCalls* calls = GetPersistentManagerCalls();
    return calls != nullptr && calls->isObjectAvailable(instanceID);
}

int32_t FileAndPathIDToInstanceID(int32_t fileID, int32_t pathID)
{
    const PersistentManagerCalls* calls = GetPersistentManagerCalls();
    return calls != nullptr ? calls->fileAndPathIDToInstanceID(fileID, pathID) : 0;
}

void InstanceIDToFileAndPathID(int32_t instanceID, int32_t& fileID, int32_t& pathID)
{
    fileID = 0;
    pathID = 0;
    if (const PersistentManagerCalls* calls = GetPersistentManagerCalls())
        calls->instanceIDToFileAndPathID(instanceID, fileID, pathID);
}
