// What the object base needs of the persistent manager. Served by PersistentManagerStandIn.cpp
// (nothing is persistent, nothing can be loaded) until the persistent manager exists.
#pragma once

#include <cstdint>
#include <string>

class Object;

// mode 1 when the object is deleted, 0 when it is unloaded.
void PersistentManagerMakeObjectUnpersistent(int instanceID, int mode);
Object* PersistentManagerProvideObject(int instanceID);
Object* PersistentManagerLoadFromLoadingThread(int instanceID);
bool PersistentManagerCanProvideObject(int instanceID);
bool InstanceIDToFileAndPathID(int instanceID, std::string& path, int64_t& pathID);
int FileAndPathIDToInstanceID(const std::string& path, int64_t pathID);
