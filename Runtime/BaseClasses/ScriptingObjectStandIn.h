// What the object base needs of the scripting bridge: the native link of a script wrapper and pinned
// GC handles. Served by the stand-in in ScriptingObjectStandIn.cpp until the bridge exists.
#pragma once

#include <cstdint>

class Object;

// The stand-in's wrapper: the native object it points at and its instance id.
struct StandInScriptingWrapper
{
    Object* m_CachedPtr;
    int32_t m_InstanceID;
};

Object* ScriptingWrapperGetCachedPtr(void* wrapper);
void ScriptingWrapperSetCachedPtr(void* wrapper, Object* object);
int32_t ScriptingWrapperGetInstanceID(void* wrapper);
uint32_t ScriptingGCHandleNewPinned(void* wrapper);
void ScriptingGCHandleFree(uint32_t handle);
