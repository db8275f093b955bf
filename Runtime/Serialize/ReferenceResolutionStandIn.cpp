// Stand-in for the persistent manager's reference conversion until it exists: a file-relative
// reference read from a serialized file resolves to null, and any instance id is written as (0, 0).
#include "Runtime/Serialize/ReferenceResolution.h"

int32_t SerializedReferenceToInstanceID(int32_t, int32_t) { return 0; }

void InstanceIDToSerializedReference(int32_t, int32_t& fileID, int32_t& pathID)
{
    fileID = 0;
    pathID = 0;
}
