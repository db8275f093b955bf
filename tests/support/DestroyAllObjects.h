// Deletes every live object under the object-creation lock: a test's clean slate between cases.
#pragma once

#include <vector>

#include "Runtime/BaseClasses/Object.h"

inline void DestroyAllObjects()
{
    LockObjectCreation();
    std::vector<Object*> objects;
    FindObjectsOfType(0, &objects, false);
    for (Object* object : objects)
        DeleteObjectUnlocked(object);
    UnlockObjectCreation();
}
