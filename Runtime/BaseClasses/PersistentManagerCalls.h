// The calls the object base makes of the persistent manager. The manager lives in a higher module, so it
// installs its entry points here when it becomes the global manager and removes them at clean-up.
#pragma once

#include <cstdint>

class Object;

struct PersistentManagerCalls
{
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

// The table stays the caller's; null removes it. Without a table nothing is persistent: loads give null and
// references convert to 0 and (0, 0).
void SetPersistentManagerCalls(const PersistentManagerCalls* calls);
const PersistentManagerCalls* GetPersistentManagerCalls();

void PersistentManagerMakeObjectUnpersistent(int instanceID, int mode);
Object* PersistentManagerLoadObject(int instanceID);
Object* PersistentManagerLoadObjectThreaded(int instanceID);
bool PersistentManagerIsObjectAvailable(int instanceID);
int32_t FileAndPathIDToInstanceID(int32_t fileID, int32_t pathID);
void InstanceIDToFileAndPathID(int32_t instanceID, int32_t& fileID, int32_t& pathID);
