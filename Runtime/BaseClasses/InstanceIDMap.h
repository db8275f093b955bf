// The map from instance id to live object: an open-addressing dense hash map (empty key -1, deleted
// key -2, 131,072 buckets at creation, bucket array under label "STL"). Guarded by the object-creation lock.
#pragma once

#include <cstdint>

class Object;

// The six-step 32-bit integer mixing hash of an instance id.
uint32_t HashInstanceID(int32_t instanceID);

struct InstanceIDHash
{
    size_t operator()(int32_t id) const { return HashInstanceID(id); }
};

// How often an object has entered or left the instance-id map since start-up: equal counts mean the same
// registered objects, so a caller may keep what it gathered from them.
uint64_t GetInstanceIDMapChangeCount();
