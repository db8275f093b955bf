// Deletes every live object under the object-creation lock: a test's clean slate between cases.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/Object.h"

// By instance id, each looked up again just before its deletion: deleting one object can delete others
// (a mesh renderer deletes its scaled copy of the mesh), which a list of pointers would delete twice.
inline void DestroyAllObjects()
{
    LockObjectCreation();
    std::vector<int32_t> ids;
    FindInstanceIDsOfType(0, &ids, false);
    for (int32_t id : ids)
        if (Object* object = FindObjectByInstanceIDLocked(id))
            DeleteObjectUnlocked(object);
    UnlockObjectCreation();
}
