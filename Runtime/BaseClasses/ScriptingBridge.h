// Everything the engine asks of the scripting bridge: the runtime's domain and threads, script wrappers
// and GC handles, script assets and the scripting manager, script components, managed classes, the
// attribute helpers, strings, script exceptions and the reachability pass. The bridge (Runtime/Mono/Bridge,
// InstallMonoScriptingBridge) installs its table at start-up. Main thread only unless a call says otherwise.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/ServiceTable.h"

class Component;
class GUIScript;
class MonoBehaviour;
class MonoScript;
class Object;
struct ScriptingClass;
struct ScriptingDomain;
struct ScriptingLivenessContext;
using ScriptingClassPtr = ScriptingClass*;

// Receives newly reached managed objects of the filter class, at most 64 at a time.
using ScriptingLivenessReport = void (*)(void** objects, int count, void* userData);
using ScriptingLivenessLockHook = void (*)();

struct ScriptingBridge
{
    static constexpr const char* kServiceName = "scripting bridge";

    // Runtime domain and thread attachment
    ScriptingDomain* (*ScriptingDomainGet)();
    void* (*ScriptingThreadAttach)(ScriptingDomain* domain);
    void (*ScriptingThreadDetach)(void* threadHandle);

    // Script wrappers of engine objects and pinned GC handles
    Object* (*ScriptingWrapperGetCachedPtr)(void* wrapper);
    void (*ScriptingWrapperSetCachedPtr)(void* wrapper, Object* object);
    int32_t (*ScriptingWrapperGetInstanceID)(void* wrapper);
    uint32_t (*ScriptingGCHandleNewPinned)(void* wrapper);
    void (*ScriptingGCHandleFree)(uint32_t handle);

    // Script assets
    int (*MonoScriptGetClassStatus)(const MonoScript& script);
    bool (*MonoScriptIsEditorScript)(const MonoScript& script);
    std::string (*MonoScriptGetClassName)(const MonoScript& script);
    std::string (*MonoScriptGetName)(const MonoScript& script);
    ScriptingClassPtr (*MonoScriptGetScriptClass)(const MonoScript& script);
    int32_t (*MonoScriptGetInstanceID)(const MonoScript& script);

    // The scripting manager
    MonoScript* (*MonoManagerFindScriptForClass)(ScriptingClassPtr scriptClass);
    MonoScript* (*MonoManagerFindScriptByClassName)(const char* className);
    ScriptingClassPtr (*MonoManagerGetClassForClassID)(int classID);
    bool (*MonoManagerFindLoadedScriptPropertiesHash)(const std::string& className, const std::string& nameSpace,
                                                      const std::string& assemblyName, uint32_t& hash,
                                                      std::string& fullClassName);

    // Script components (ClassID 114)
    ScriptingClassPtr (*MonoBehaviourGetScriptClass)(Component& behaviour);
    void (*MonoBehaviourSetScript)(Component& behaviour, MonoScript& script);
    void (*MonoBehaviourSetScriptClass)(Component& behaviour, ScriptingClassPtr scriptClass);
    bool (*MonoBehaviourIsWillDestroy)(Component& behaviour);
    std::string (*MonoBehaviourGetScriptClassName)(Component& behaviour);
    std::string (*MonoBehaviourGetScriptFullClassName)(Component& behaviour);
    int32_t (*MonoBehaviourGetScriptInstanceID)(Component& behaviour);
    bool (*MonoBehaviourPrepareForUnload)(Component& behaviour);
    void (*MonoBehaviourGetCoroutineObjects)(Component& behaviour, std::vector<void*>& objects);
    int (*GetScriptExecutionOrderOfObject)(Object* object);
    MonoBehaviour* (*ScriptBehaviourFromComponent)(Component* component);
    // The behaviour's part in the immediate-mode GUI's script list.
    GUIScript* (*MonoBehaviourGetGUIScript)(MonoBehaviour& behaviour);

    // Managed classes and objects
    bool (*ScriptingClassIsSubclassOf)(ScriptingClassPtr klass, ScriptingClassPtr base);
    std::string (*ScriptingClassGetName)(ScriptingClassPtr klass);
    std::string (*ScriptingClassGetNamespace)(ScriptingClassPtr klass);
    ScriptingClassPtr (*ScriptingObjectGetClass)(void* managedObject);
    int32_t (*ScriptingObjectGetInstanceID)(void* managedObject);

    // The engine script library's attribute helpers, called with the System.Type of a script class
    bool (*AttributeHelperGetRequiredComponents)(ScriptingClassPtr scriptClass, std::vector<ScriptingClassPtr>& types);
    ScriptingClassPtr (*AttributeHelperGetParentTypeDisallowingMultipleInclusion)(ScriptingClassPtr scriptClass);

    // Managed strings
    std::string (*ScriptingStringToUTF8)(void* managedString);

    // The runtime's reachability pass, as the unused-asset collector uses it
    ScriptingLivenessContext* (*ScriptingLivenessBegin)(ScriptingClass* filter, int capacityHint,
                                                        ScriptingLivenessReport report, void* userData,
                                                        ScriptingLivenessLockHook beforeLock,
                                                        ScriptingLivenessLockHook afterUnlock);
    void (*ScriptingLivenessFromStatics)(ScriptingLivenessContext* context);
    void (*ScriptingLivenessFromRoot)(void* managedObject, ScriptingLivenessContext* context);
    void (*ScriptingLivenessEnd)(ScriptingLivenessContext* context);

    // Script calls and the collector
    void (*ScriptingCollectGarbage)();
    void (*ScriptingDoSendMouseEvents)(int mouseUsed, int skipRayCast);

    // Raises the script exception "VornaException" of the "VornaEngine" namespace with the formatted
    // message; does not return.
    void (*RaiseVornaExceptionV)(const char* format, va_list args);
};

inline void InstallScriptingBridge(const ScriptingBridge* bridge) { ServiceTable<ScriptingBridge>::Install(bridge); }
inline const ScriptingBridge& GetScriptingBridge() { return ServiceTable<ScriptingBridge>::Get(); }

// ---- Runtime domain and thread attachment ----
inline ScriptingDomain* ScriptingDomainGet() { return GetScriptingBridge().ScriptingDomainGet(); }
// Attaches the calling thread to the runtime; the handle is given back to ScriptingThreadDetach.
inline void* ScriptingThreadAttach(ScriptingDomain* domain)
{
    return GetScriptingBridge().ScriptingThreadAttach(domain);
}
inline void ScriptingThreadDetach(void* threadHandle) { GetScriptingBridge().ScriptingThreadDetach(threadHandle); }

// ---- Script wrappers of engine objects and pinned GC handles ----
inline Object* ScriptingWrapperGetCachedPtr(void* wrapper)
{
    return GetScriptingBridge().ScriptingWrapperGetCachedPtr(wrapper);
}
inline void ScriptingWrapperSetCachedPtr(void* wrapper, Object* object)
{
    GetScriptingBridge().ScriptingWrapperSetCachedPtr(wrapper, object);
}
inline int32_t ScriptingWrapperGetInstanceID(void* wrapper)
{
    return GetScriptingBridge().ScriptingWrapperGetInstanceID(wrapper);
}
inline uint32_t ScriptingGCHandleNewPinned(void* wrapper)
{
    return GetScriptingBridge().ScriptingGCHandleNewPinned(wrapper);
}
inline void ScriptingGCHandleFree(uint32_t handle) { GetScriptingBridge().ScriptingGCHandleFree(handle); }

// ---- Script assets ----
// Script class status of a script asset: 0 derives from MonoBehaviour, 1 from ScriptableObject, -1 not
// initialised, -2 neither, -3 no such class, -4 abstract, -5 interface, -6 generic.
inline int MonoScriptGetClassStatus(const MonoScript& script)
{
    return GetScriptingBridge().MonoScriptGetClassStatus(script);
}
inline bool MonoScriptIsEditorScript(const MonoScript& script)
{
    return GetScriptingBridge().MonoScriptIsEditorScript(script);
}
// m_ClassName, and the asset's own name.
inline std::string MonoScriptGetClassName(const MonoScript& script)
{
    return GetScriptingBridge().MonoScriptGetClassName(script);
}
inline std::string MonoScriptGetName(const MonoScript& script)
{
    return GetScriptingBridge().MonoScriptGetName(script);
}
inline ScriptingClassPtr MonoScriptGetScriptClass(const MonoScript& script)
{
    return GetScriptingBridge().MonoScriptGetScriptClass(script);
}
inline int32_t MonoScriptGetInstanceID(const MonoScript& script)
{
    return GetScriptingBridge().MonoScriptGetInstanceID(script);
}

// ---- The scripting manager ----
// Null when nothing matches.
inline MonoScript* MonoManagerFindScriptForClass(ScriptingClassPtr scriptClass)
{
    return GetScriptingBridge().MonoManagerFindScriptForClass(scriptClass);
}
inline MonoScript* MonoManagerFindScriptByClassName(const char* className)
{
    return GetScriptingBridge().MonoManagerFindScriptByClassName(className);
}
// The managed class bound to a native ClassID (walking up base classes); 0 gives the managed base
// class of all engine objects.
inline ScriptingClassPtr MonoManagerGetClassForClassID(int classID)
{
    return GetScriptingBridge().MonoManagerGetClassForClassID(classID);
}
// True with the script's properties hash and full class name when a script of that class (namespace,
// assembly) is loaded.
inline bool MonoManagerFindLoadedScriptPropertiesHash(const std::string& className, const std::string& nameSpace,
                                                      const std::string& assemblyName, uint32_t& hash,
                                                      std::string& fullClassName)
{
    return GetScriptingBridge().MonoManagerFindLoadedScriptPropertiesHash(className, nameSpace, assemblyName, hash,
                                                                          fullClassName);
}

// ---- Script components (ClassID 114) ----
inline ScriptingClassPtr MonoBehaviourGetScriptClass(Component& behaviour)
{
    return GetScriptingBridge().MonoBehaviourGetScriptClass(behaviour);
}
// Runs user code: binds the script and builds the scripting instance; the script may destroy the component.
inline void MonoBehaviourSetScript(Component& behaviour, MonoScript& script)
{
    GetScriptingBridge().MonoBehaviourSetScript(behaviour, script);
}
// Runs user code, as MonoBehaviourSetScript.
inline void MonoBehaviourSetScriptClass(Component& behaviour, ScriptingClassPtr scriptClass)
{
    GetScriptingBridge().MonoBehaviourSetScriptClass(behaviour, scriptClass);
}
// The will-destroy flag, set by the component's own WillDestroyComponent.
inline bool MonoBehaviourIsWillDestroy(Component& behaviour)
{
    return GetScriptingBridge().MonoBehaviourIsWillDestroy(behaviour);
}
inline std::string MonoBehaviourGetScriptClassName(Component& behaviour)
{
    return GetScriptingBridge().MonoBehaviourGetScriptClassName(behaviour);
}
inline std::string MonoBehaviourGetScriptFullClassName(Component& behaviour)
{
    return GetScriptingBridge().MonoBehaviourGetScriptFullClassName(behaviour);
}
// Instance id of the component's script asset (m_Script); 0 without one.
inline int32_t MonoBehaviourGetScriptInstanceID(Component& behaviour)
{
    return GetScriptingBridge().MonoBehaviourGetScriptInstanceID(behaviour);
}
// Runs user code: the script's "OnDisable" and "OnDisableINTERNAL" where it has them; false when the
// managed instance died meanwhile.
inline bool MonoBehaviourPrepareForUnload(Component& behaviour)
{
    return GetScriptingBridge().MonoBehaviourPrepareForUnload(behaviour);
}
// The managed objects held by the component's active coroutines, in list order.
inline void MonoBehaviourGetCoroutineObjects(Component& behaviour, std::vector<void*>& objects)
{
    GetScriptingBridge().MonoBehaviourGetCoroutineObjects(behaviour, objects);
}
// m_ExecutionOrder of the behaviour's script; 0 for every other object (and null).
inline int GetScriptExecutionOrderOfObject(Object* object)
{
    return GetScriptingBridge().GetScriptExecutionOrderOfObject(object);
}
// The component (ClassID exactly 114) as the bridge's behaviour; never null for a component.
inline MonoBehaviour* ScriptBehaviourFromComponent(Component* component)
{
    return GetScriptingBridge().ScriptBehaviourFromComponent(component);
}
inline GUIScript* MonoBehaviourGetGUIScript(MonoBehaviour& behaviour)
{
    return GetScriptingBridge().MonoBehaviourGetGUIScript(behaviour);
}

// ---- Managed classes and objects ----
// True for the class itself too.
inline bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    return GetScriptingBridge().ScriptingClassIsSubclassOf(klass, base);
}
inline std::string ScriptingClassGetName(ScriptingClassPtr klass)
{
    return GetScriptingBridge().ScriptingClassGetName(klass);
}
inline std::string ScriptingClassGetNamespace(ScriptingClassPtr klass)
{
    return GetScriptingBridge().ScriptingClassGetNamespace(klass);
}
inline ScriptingClassPtr ScriptingObjectGetClass(void* managedObject)
{
    return GetScriptingBridge().ScriptingObjectGetClass(managedObject);
}
// The instance id held by a managed engine object; 0 for null.
inline int32_t ScriptingObjectGetInstanceID(void* managedObject)
{
    return GetScriptingBridge().ScriptingObjectGetInstanceID(managedObject);
}

// ---- The engine script library's attribute helpers, called with the System.Type of a script class ----
// False when GetRequiredComponents returns null; an element may be null (an empty entry or one that
// names no class).
inline bool AttributeHelperGetRequiredComponents(ScriptingClassPtr scriptClass, std::vector<ScriptingClassPtr>& types)
{
    return GetScriptingBridge().AttributeHelperGetRequiredComponents(scriptClass, types);
}
inline ScriptingClassPtr AttributeHelperGetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr scriptClass)
{
    return GetScriptingBridge().AttributeHelperGetParentTypeDisallowingMultipleInclusion(scriptClass);
}

// ---- Managed strings ----
inline std::string ScriptingStringToUTF8(void* managedString)
{
    return GetScriptingBridge().ScriptingStringToUTF8(managedString);
}

// ---- The runtime's reachability pass, as the unused-asset collector uses it ----
// Sets up the pass, calls the before-lock hook and takes the collector's lock.
inline ScriptingLivenessContext* ScriptingLivenessBegin(ScriptingClass* filter, int capacityHint,
                                                        ScriptingLivenessReport report, void* userData,
                                                        ScriptingLivenessLockHook beforeLock,
                                                        ScriptingLivenessLockHook afterUnlock)
{
    return GetScriptingBridge().ScriptingLivenessBegin(filter, capacityHint, report, userData, beforeLock, afterUnlock);
}
// Traces from the static fields of the initialised managed classes.
inline void ScriptingLivenessFromStatics(ScriptingLivenessContext* context)
{
    GetScriptingBridge().ScriptingLivenessFromStatics(context);
}
// Traces from one managed object.
inline void ScriptingLivenessFromRoot(void* managedObject, ScriptingLivenessContext* context)
{
    GetScriptingBridge().ScriptingLivenessFromRoot(managedObject, context);
}
// Clears the marks, releases the lock, calls the after-unlock hook and frees the context.
inline void ScriptingLivenessEnd(ScriptingLivenessContext* context)
{
    GetScriptingBridge().ScriptingLivenessEnd(context);
}

// ---- Script calls and the collector ----
inline void ScriptingCollectGarbage() { GetScriptingBridge().ScriptingCollectGarbage(); }
// Runs user code: the script call SendMouseEvents.DoSendMouseEvents (mouse used by the GUI, skip ray cast).
inline void ScriptingDoSendMouseEvents(int mouseUsed, int skipRayCast)
{
    GetScriptingBridge().ScriptingDoSendMouseEvents(mouseUsed, skipRayCast);
}

// ---- Script exceptions ----

// Raises the script exception "VornaException" of the "VornaEngine" namespace; does not return.
[[noreturn]] inline void RaiseVornaException(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void RaiseVornaException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    GetScriptingBridge().RaiseVornaExceptionV(format, args);
    va_end(args);
    std::abort(); // the bridge's raise does not come back
}
