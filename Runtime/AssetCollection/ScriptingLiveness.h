// The scripting runtime's reachability pass over managed objects, as the unused-asset collector uses it.
// Served by ScriptingLivenessStandIn.cpp until the runtime's pass exists. Main thread only.
#pragma once

#include <cstdint>

struct ScriptingClass;
struct ScriptingLivenessContext;

// Receives newly reached managed objects of the filter class, at most 64 at a time.
using ScriptingLivenessReport = void (*)(void** objects, int count, void* userData);
using ScriptingLivenessLockHook = void (*)();

// Sets up the pass, calls the before-lock hook and takes the collector's lock.
ScriptingLivenessContext* ScriptingLivenessBegin(ScriptingClass* filter, int capacityHint,
                                                 ScriptingLivenessReport report, void* userData,
                                                 ScriptingLivenessLockHook beforeLock,
                                                 ScriptingLivenessLockHook afterUnlock);
// Traces from the static fields of the initialised managed classes.
void ScriptingLivenessFromStatics(ScriptingLivenessContext* context);
// Traces from one managed object.
void ScriptingLivenessFromRoot(void* managedObject, ScriptingLivenessContext* context);
// Clears the marks, releases the lock, calls the after-unlock hook and frees the context.
void ScriptingLivenessEnd(ScriptingLivenessContext* context);

// The instance id held by a managed engine object; 0 for null.
int32_t ScriptingObjectGetInstanceID(void* managedObject);
