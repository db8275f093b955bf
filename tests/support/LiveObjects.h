// Whether an object a test made is still alive, asked without reading the object: a fixture's clean-up
// meets objects the test (or a script) already destroyed, and reading a destroyed object's instance id is
// a read of freed memory.
#pragma once

#include <unordered_map>
#include <vector>

#include "Runtime/BaseClasses/Object.h"

// The registered objects by address, gathered once: a clean-up that checks many objects asks this set
// instead of walking every live object for each of them.
class LiveObjectSet
{
public:
    LiveObjectSet()
    {
        std::vector<Object*> live;
        FindObjectsOfType(Object::kClassID, &live, false);
        m_Objects.reserve(live.size());
        for (Object* object : live)
            m_Objects.emplace(static_cast<const void*>(object), object);
    }
    // True when a live object of class T (or derived) sat at this address when the set was gathered. The
    // address is compared, never followed; only the live object found there is read.
    template <class T>
    bool Holds(const T* object) const
    {
        if (object == nullptr)
            return false;
        auto found = m_Objects.find(static_cast<const void*>(object));
        return found != m_Objects.end() && found->second->IsDerivedFrom(T::kClassID);
    }
    // The object at this address is gone (the caller deleted it): the set no longer holds it.
    void Forget(const void* object) { m_Objects.erase(object); }

private:
    std::unordered_map<const void*, Object*> m_Objects;
};

// True when a live object of class T (or derived) sits at this address among the registered objects.
// One question walks the registered objects once, into a list kept between questions, and compares
// addresses: no set is built for it (a clean-up that asks many questions builds a LiveObjectSet instead).
template <class T>
bool IsLiveObject(const T* object)
{
    if (object == nullptr)
        return false;
    thread_local std::vector<Object*> live;
    live.clear();
    FindObjectsOfType(Object::kClassID, &live, false);
    for (Object* candidate : live)
        if (static_cast<const void*>(candidate) == static_cast<const void*>(object))
            return candidate->IsDerivedFrom(T::kClassID);
    return false;
}
