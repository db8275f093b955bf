// Small helpers the terrain's files share: the hide flags of the objects it makes for itself, and typed
// lookups of stored instance ids (null when the id names nothing or another class).
#pragma once

#include <cstdint>
#include <limits>

#include "Runtime/BaseClasses/Object.h"

constexpr int kTerrainHideFlags = 13;
constexpr float kTerrainInfinity = std::numeric_limits<float>::infinity();

template <class T>
T* ResolveTerrainObject(int32_t instanceID)
{
    Object* object = PPtrBase::Dereference(instanceID);
    return object != nullptr && object->IsDerivedFrom(T::kClassID) ? static_cast<T*>(object) : nullptr;
}
