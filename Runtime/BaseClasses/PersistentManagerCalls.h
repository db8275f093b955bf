// The calls lower modules (the object base, references, destruction) make of the persistent manager, as
// its installed table: the manager installs it when it becomes the global manager and removes it at
// clean-up. Without a table nothing is persistent: loads give null and references convert to 0 and (0, 0).
#pragma once

#include <cstdint>

#include "Runtime/Core/ServiceTable.h"

class Object;

struct PersistentManagerCalls
{
    static constexpr const char* kServiceName = "persistent manager";

    // Main thread: reads the object of a positive id from its file; null when it cannot.
    Object* (*loadObject)(int instanceID);
    // Any thread: reads the object without entering it in the id map.
    Object* (*loadObjectThreaded)(int instanceID);
    bool (*isObjectAvailable)(int instanceID);
    // mode 1 when the object is deleted, 0 when it is unloaded.
    void (*makeObjectUnpersistent)(int instanceID, int mode);
    // Conversions for the file being read or written (the caller holds the manager's main lock).
    int32_t (*fileAndPathIDToInstanceID)(int32_t fileID, int32_t pathID);
    void (*instanceIDToFileAndPathID)(int32_t instanceID, int32_t& fileID, int32_t& pathID);
};

// The table stays the caller's; null removes it.
inline void SetPersistentManagerCalls(const PersistentManagerCalls* calls)
{
    ServiceTable<PersistentManagerCalls>::Install(calls);
}
inline const PersistentManagerCalls* GetPersistentManagerCalls()
{
    return ServiceTable<PersistentManagerCalls>::Find();
}

inline void PersistentManagerMakeObjectUnpersistent(int instanceID, int mode)
{
    if (const PersistentManagerCalls* calls = GetPersistentManagerCalls())
        calls->makeObjectUnpersistent(instanceID, mode);
}

inline Object* PersistentManagerLoadObject(int instanceID)
{
    const PersistentManagerCalls* calls = GetPersistentManagerCalls();
    return calls != nullptr ? calls->loadObject(instanceID) : nullptr;
}

inline Object* PersistentManagerLoadObjectThreaded(int instanceID)
{
    const PersistentManagerCalls* calls = GetPersistentManagerCalls();
    return calls != nullptr ? calls->loadObjectThreaded(instanceID) : nullptr;
}

inline bool PersistentManagerIsObjectAvailable(int instanceID)
{
    const PersistentManagerCalls* calls = GetPersistentManagerCalls();
    return calls != nullptr && calls->isObjectAvailable(instanceID);
}

inline int32_t FileAndPathIDToInstanceID(int32_t fileID, int32_t pathID)
{
    const PersistentManagerCalls* calls = GetPersistentManagerCalls();
    return calls != nullptr ? calls->fileAndPathIDToInstanceID(fileID, pathID) : 0;
}

inline void InstanceIDToFileAndPathID(int32_t instanceID, int32_t& fileID, int32_t& pathID)
{
    fileID = 0;
    pathID = 0;
    if (const PersistentManagerCalls* calls = GetPersistentManagerCalls())
        calls->instanceIDToFileAndPathID(instanceID, fileID, pathID);
}
