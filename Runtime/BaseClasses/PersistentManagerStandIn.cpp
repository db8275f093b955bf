// Stand-in for the persistent manager: no object comes from a file. Listed in docs/stand-ins.md.
#include "Runtime/BaseClasses/PersistentManagerStandIn.h"

void PersistentManagerMakeObjectUnpersistent(int, int) {}
Object* PersistentManagerProvideObject(int) { return nullptr; }
Object* PersistentManagerLoadFromLoadingThread(int) { return nullptr; }
bool PersistentManagerCanProvideObject(int) { return false; }

bool InstanceIDToFileAndPathID(int, std::string& path, int64_t& pathID)
{
    path.clear();
    pathID = 0;
    return false;
}

int FileAndPathIDToInstanceID(const std::string&, int64_t) { return 0; }
