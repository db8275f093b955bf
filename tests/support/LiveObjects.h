// Whether an object a test made is still alive, asked without reading the object: a fixture's clean-up
// meets objects the test (or a script) already destroyed, and reading a destroyed object's instance id is
// a read of freed memory.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Runtime/BaseClasses/InstanceIDMap.h"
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
// One set serves the questions asked while no object is registered or removed: a clean-up's checks
// between two destructions cost a look-up each.
template <class T>
bool IsLiveObject(const T* object)
{
    if (object == nullptr)
        return false;
    struct Cache
    {
        uint64_t changes = ~uint64_t{0};
        std::optional<LiveObjectSet> set;
    };
    thread_local Cache cache;
    const uint64_t changes = GetInstanceIDMapChangeCount();
    if (!cache.set || cache.changes != changes)
    {
        cache.set.emplace();
        cache.changes = changes;
    }
    return cache.set->Holds(object);
}
