// The transfers' reference conversion, served by the persistent manager through the object base.
#include "Runtime/Serialize/ReferenceResolution.h"

#include "Runtime/BaseClasses/PersistentManagerCalls.h"

int32_t SerializedReferenceToInstanceID(int32_t fileID, int32_t pathID)
{
    return FileAndPathIDToInstanceID(fileID, pathID);
}

void InstanceIDToSerializedReference(int32_t instanceID, int32_t& fileID, int32_t& pathID)
{
    InstanceIDToFileAndPathID(instanceID, fileID, pathID);
}
