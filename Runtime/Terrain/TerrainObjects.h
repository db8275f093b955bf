// Small helpers the terrain's files share: the hide flags of the objects it makes for itself, typed lookups
// of stored instance ids (null when the id names nothing or another class), shader property handles and
// shader lookups through the shader asset's services.
#pragma once

#include <cstdint>
#include <limits>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/FastPropertyName.h"

constexpr int kTerrainHideFlags = 13;
constexpr float kTerrainInfinity = std::numeric_limits<float>::infinity();

template <class T>
T* ResolveTerrainObject(int32_t instanceID)
{
    Object* object = PPtrBase::Dereference(instanceID);
    return object != nullptr && object->IsDerivedFrom(T::kClassID) ? static_cast<T*>(object) : nullptr;
}

// Deletes the object the id names, when it still exists (something else may have destroyed it first).
inline void DeleteTerrainObject(int32_t instanceID)
{
    if (Object* object = FindObjectByInstanceID(instanceID))
        DeleteObject(object);
}

inline int32_t TerrainProperty(const char* name)
{
    FastPropertyName handle;
    handle.Init(name);
    return handle.index;
}

// A shader by name (the script mapper's lookup), or null.
inline Shader* FindTerrainShader(const char* name)
{
    const ShaderAssetServices* services = FindShaderAssetServices();
    return services != nullptr && services->findShader != nullptr ? services->findShader(name) : nullptr;
}

// The shader's dependency of that name, or null.
inline Shader* TerrainShaderDependency(Shader* shader, const char* name)
{
    const ShaderAssetServices* services = FindShaderAssetServices();
    return shader != nullptr && services != nullptr && services->getNamedDependency != nullptr
               ? services->getNamedDependency(shader, name)
               : nullptr;
}
