// Whether an object a test made is still alive, asked without reading the object: a fixture's clean-up
// meets objects the test (or a script) already destroyed, and reading a destroyed object's instance id is
// a read of freed memory.
#pragma once

#include <vector>

#include "Runtime/BaseClasses/Object.h"

// True when a live object of class T (or derived) sits at this address among the registered objects. The
// address is compared, never followed; only the live object found there is read.
template <class T>
bool IsLiveObject(const T* object)
{
    if (object == nullptr)
        return false;
    std::vector<Object*> live;
    FindObjectsOfType(Object::kClassID, &live, false);
    for (Object* candidate : live)
        if (static_cast<const void*>(candidate) == static_cast<const void*>(object))
            return candidate->IsDerivedFrom(T::kClassID);
    return false;
}
