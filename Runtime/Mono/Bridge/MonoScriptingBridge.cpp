// The scripting bridge table: each entry forwards to the runtime, the mono manager, the script asset or the
// script component. Engine code below the bridge sees only the opaque ScriptingClass and MonoBehaviour
// names; here they are the runtime's class records and the component class.
#include "Runtime/Mono/Bridge/GUIBindings.h"
#include "Runtime/Mono/Bridge/MonoScriptingBridge.h"

#include "Runtime/Mono/Bridge/ScriptArrays.h"

#include "Runtime/Mono/Bridge/AnimationBindings.h"
#include "Runtime/Mono/Bridge/AnimationEventCall.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/Coroutine.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"
#include "Runtime/Mono/Bridge/MonoManager.h"
#include "Runtime/Mono/Bridge/MonoScript.h"
#include "Runtime/Mono/Bridge/ObjectQueries.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/Mono/Bridge/ScriptingLiveness.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"

using namespace zentu::vm;

namespace
{

ScriptingClassRecord Record(ScriptingClassPtr klass) { return reinterpret_cast<ScriptingClassRecord>(klass); }
ScriptingClassPtr Opaque(ScriptingClassRecord klass) { return reinterpret_cast<ScriptingClassPtr>(klass); }
ScriptingObjectPtr Managed(void* object) { return static_cast<ScriptingObjectPtr>(object); }
MonoBehaviour& Behaviour(Component& component) { return static_cast<MonoBehaviour&>(component); }

const CommonScriptingClasses* Common()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

// ---- Runtime domain and threads ----
// A process that never started the runtime (the content builder, engine tests without scripts) has no
// domain: attaching gives no handle, detaching none does nothing, and there is nothing to collect.
ScriptingDomain* DomainGet()
{
    return ScriptingRuntimeIsStarted() ? reinterpret_cast<ScriptingDomain*>(ZentuApiDomainGet()) : nullptr;
}
void* ThreadAttach(ScriptingDomain* domain)
{
    return domain != nullptr ? ZentuApiThreadAttach(reinterpret_cast<ZentuDomain*>(domain)) : nullptr;
}
void ThreadDetach(void* thread)
{
    if (thread != nullptr)
        ZentuApiThreadDetach(static_cast<ManagedThread*>(thread));
}

// ---- Wrappers and GC handles ----
Object* WrapperGetCachedPtr(void* wrapper) { return ScriptingObjectGetCachedPtr(Managed(wrapper)); }
void WrapperSetCachedPtr(void* wrapper, Object* object) { ScriptingObjectSetCachedPtr(Managed(wrapper), object); }
int32_t WrapperGetInstanceID(void* wrapper) { return ScriptingObjectGetInstanceID(Managed(wrapper)); }
uint32_t GCHandleNewPinned(void* wrapper) { return ZentuApiGcHandleNew(Managed(wrapper), true); }
void GCHandleFree(uint32_t handle) { ZentuApiGcHandleFree(handle); }

// ---- Script assets ----
int ScriptGetClassStatus(const MonoScript& script) { return script.GetScriptStatus(); }
bool ScriptIsEditorScript(const MonoScript& script) { return script.m_IsEditorScript; }
std::string ScriptGetClassName(const MonoScript& script) { return script.m_ClassName; }
std::string ScriptGetName(const MonoScript& script) { return script.GetName(); }
ScriptingClassPtr ScriptGetScriptClass(const MonoScript& script) { return Opaque(script.GetClass()); }
int32_t ScriptGetInstanceID(const MonoScript& script) { return script.GetInstanceID(); }

// ---- The mono manager ----
MonoScript* FindScriptForClass(ScriptingClassPtr klass)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->FindScriptForClass(Record(klass)) : nullptr;
}
MonoScript* FindScriptByClassName(const char* className)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr && className != nullptr ? manager->FindScriptByClassName(className) : nullptr;
}
ScriptingClassPtr GetClassForClassID(int classID)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? Opaque(manager->GetScriptingClassForClassID(classID)) : nullptr;
}
bool FindLoadedScriptPropertiesHash(const std::string& className, const std::string& nameSpace,
                                    const std::string& assemblyName, uint32_t& hash, std::string& fullClassName)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoScript* script =
        manager != nullptr ? manager->FindScriptByFullName(className, nameSpace, assemblyName) : nullptr;
    if (script == nullptr)
        return false;
    hash = script->GetPropertiesHash();
    fullClassName = script->GetFullClassName();
    return true;
}

// ---- Script components ----
ScriptingClassPtr BehaviourGetScriptClass(Component& behaviour)
{
    return Opaque(Behaviour(behaviour).GetScriptClass());
}
void BehaviourSetScript(Component& behaviour, MonoScript& script)
{
    Behaviour(behaviour).SetScript(script.GetInstanceID(), nullptr);
}
void BehaviourSetScriptClass(Component& behaviour, ScriptingClassPtr klass)
{
    Behaviour(behaviour).SetScriptClass(Record(klass), nullptr);
}
bool BehaviourIsWillDestroy(Component& behaviour) { return Behaviour(behaviour).IsDestroying(); }
std::string BehaviourGetScriptClassName(Component& behaviour) { return Behaviour(behaviour).GetScriptClassName(); }
std::string BehaviourGetScriptFullClassName(Component& behaviour)
{
    return Behaviour(behaviour).GetScriptFullClassName();
}
int32_t BehaviourGetScriptInstanceID(Component& behaviour) { return Behaviour(behaviour).GetScriptInstanceID(); }
bool BehaviourPrepareForUnload(Component& behaviour) { return Behaviour(behaviour).CallDisableBeforeUnload(); }
// The enumerators of the component's running coroutines.
void BehaviourGetCoroutineObjects(Component& behaviour, std::vector<void*>& objects)
{
    for (Coroutine* coroutine = Behaviour(behaviour).GetFirstCoroutine(); coroutine != nullptr;
         coroutine = coroutine->next)
        objects.push_back(coroutine->enumerator);
}
int ExecutionOrderOfObject(Object* object)
{
    return object != nullptr && object->GetClassID() == MonoBehaviour::kClassID
               ? static_cast<MonoBehaviour*>(object)->GetExecutionOrder()
               : 0;
}
MonoBehaviour* BehaviourFromComponent(Component* component) { return static_cast<MonoBehaviour*>(component); }
GUIScript* BehaviourGetGUIScript(MonoBehaviour& behaviour) { return &behaviour.GetGUIScript(); }

// ---- Managed classes and objects ----
bool ClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    return klass != nullptr && base != nullptr && ZentuApiClassIsSubclassOf(Record(klass), Record(base), true);
}
std::string ClassGetName(ScriptingClassPtr klass) { return klass ? ZentuApiClassGetName(Record(klass)) : ""; }
std::string ClassGetNamespace(ScriptingClassPtr klass) { return klass ? ZentuApiClassGetNamespace(Record(klass)) : ""; }
ScriptingClassPtr ObjectGetClass(void* object)
{
    return object ? Opaque(ZentuApiObjectGetClass(Managed(object))) : nullptr;
}
int32_t ObjectGetInstanceID(void* object) { return ScriptingObjectGetInstanceID(Managed(object)); }

// ---- Attribute helpers ----
ScriptingObjectPtr CallWithSystemType(const ScriptingMethod& method, ScriptingClassPtr klass)
{
    if (method.IsNull())
        return nullptr;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddObject(ScriptingSystemTypeOf(Record(klass)));
    return invocation.InvokeNoExceptionOut();
}
bool GetRequiredComponents(ScriptingClassPtr klass, std::vector<ScriptingClassPtr>& types)
{
    const CommonScriptingClasses* classes = Common();
    ScriptingObjectPtr result = classes ? CallWithSystemType(classes->getRequiredComponents, klass) : nullptr;
    if (result == nullptr)
        return false;
    auto* array = reinterpret_cast<ManagedArray*>(result);
    const uint32_t count = ZentuApiArrayLength(array);
    auto* elements = reinterpret_cast<ScriptingObjectPtr*>(reinterpret_cast<uint8_t*>(array) + sizeof(ManagedArray));
    for (uint32_t i = 0; i < count; ++i)
        types.push_back(Opaque(ScriptingClassFromSystemType(elements[i])));
    return true;
}
ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass)
{
    const CommonScriptingClasses* classes = Common();
    return classes ? Opaque(ScriptingClassFromSystemType(
                         CallWithSystemType(classes->getParentTypeDisallowingMultipleInclusion, klass)))
                   : nullptr;
}

// ---- Strings, collector, script calls, exceptions ----
std::string StringToUTF8(void* managedString) { return ScriptingStringToUTF8(Managed(managedString)); }
void CollectGarbage()
{
    if (ScriptingRuntimeIsStarted())
        ZentuApiGcCollect();
}
void DoSendMouseEvents(int mouseUsed, int skipRayCast)
{
    const CommonScriptingClasses* classes = Common();
    if (classes == nullptr || classes->doSendMouseEvents.IsNull())
        return;
    ScriptingInvocation invocation(classes->doSendMouseEvents);
    invocation.arguments.AddInt(mouseUsed);
    invocation.arguments.AddInt(skipRayCast);
    invocation.InvokeNoExceptionOut();
}
void RaiseVornaExceptionV(const char* format, va_list args) { RaiseVornaExceptionFormatV(format, args); }

ScriptingBridge MakeTable()
{
    ScriptingBridge bridge{};
    bridge.ScriptingDomainGet = DomainGet;
    bridge.ScriptingThreadAttach = ThreadAttach;
    bridge.ScriptingThreadDetach = ThreadDetach;
    bridge.ScriptingWrapperGetCachedPtr = WrapperGetCachedPtr;
    bridge.ScriptingWrapperSetCachedPtr = WrapperSetCachedPtr;
    bridge.ScriptingWrapperGetInstanceID = WrapperGetInstanceID;
    bridge.ScriptingGCHandleNewPinned = GCHandleNewPinned;
    bridge.ScriptingGCHandleFree = GCHandleFree;
    bridge.MonoScriptGetClassStatus = ScriptGetClassStatus;
    bridge.MonoScriptIsEditorScript = ScriptIsEditorScript;
    bridge.MonoScriptGetClassName = ScriptGetClassName;
    bridge.MonoScriptGetName = ScriptGetName;
    bridge.MonoScriptGetScriptClass = ScriptGetScriptClass;
    bridge.MonoScriptGetInstanceID = ScriptGetInstanceID;
    bridge.MonoManagerFindScriptForClass = FindScriptForClass;
    bridge.MonoManagerFindScriptByClassName = FindScriptByClassName;
    bridge.MonoManagerGetClassForClassID = GetClassForClassID;
    bridge.MonoManagerFindLoadedScriptPropertiesHash = FindLoadedScriptPropertiesHash;
    bridge.MonoBehaviourGetScriptClass = BehaviourGetScriptClass;
    bridge.MonoBehaviourSetScript = BehaviourSetScript;
    bridge.MonoBehaviourSetScriptClass = BehaviourSetScriptClass;
    bridge.MonoBehaviourIsWillDestroy = BehaviourIsWillDestroy;
    bridge.MonoBehaviourGetScriptClassName = BehaviourGetScriptClassName;
    bridge.MonoBehaviourGetScriptFullClassName = BehaviourGetScriptFullClassName;
    bridge.MonoBehaviourGetScriptInstanceID = BehaviourGetScriptInstanceID;
    bridge.MonoBehaviourPrepareForUnload = BehaviourPrepareForUnload;
    bridge.MonoBehaviourGetCoroutineObjects = BehaviourGetCoroutineObjects;
    bridge.GetScriptExecutionOrderOfObject = ExecutionOrderOfObject;
    bridge.ScriptBehaviourFromComponent = BehaviourFromComponent;
    bridge.MonoBehaviourGetGUIScript = BehaviourGetGUIScript;
    bridge.ScriptingClassIsSubclassOf = ClassIsSubclassOf;
    bridge.ScriptingClassGetName = ClassGetName;
    bridge.ScriptingClassGetNamespace = ClassGetNamespace;
    bridge.ScriptingObjectGetClass = ObjectGetClass;
    bridge.ScriptingObjectGetInstanceID = ObjectGetInstanceID;
    bridge.AttributeHelperGetRequiredComponents = GetRequiredComponents;
    bridge.AttributeHelperGetParentTypeDisallowingMultipleInclusion = GetParentTypeDisallowingMultipleInclusion;
    bridge.ScriptingStringToUTF8 = StringToUTF8;
    bridge.ScriptingLivenessBegin = BridgeLivenessBegin;
    bridge.ScriptingLivenessFromStatics = BridgeLivenessFromStatics;
    bridge.ScriptingLivenessFromRoot = BridgeLivenessFromRoot;
    bridge.ScriptingLivenessEnd = BridgeLivenessEnd;
    bridge.ScriptingCollectGarbage = CollectGarbage;
    bridge.ScriptingDoSendMouseEvents = DoSendMouseEvents;
    bridge.RaiseVornaExceptionV = RaiseVornaExceptionV;
    return bridge;
}

} // namespace

void RecreateScriptDisplayList(void* const* screens, uint32_t count)
{
    const CommonScriptingClasses* classes = Common();
    if (classes == nullptr || classes->recreateDisplayList.IsNull() || classes->systemIntPtr == nullptr)
        return;
    // The array stays on this stack, where the collector sees it, for the whole call.
    zentu::vm::ManagedArray* handles = NewScriptArrayFrom<void*>(classes->systemIntPtr, screens, count);
    ScriptingInvocation invocation(classes->recreateDisplayList);
    invocation.arguments.AddArray(handles);
    invocation.InvokeNoExceptionOut();
}

void InstallMonoScriptingBridge()
{
    static const ScriptingBridge table = MakeTable();
    InstallScriptingBridge(&table);
    InstallAnimationEventCall();
    InstallAnimationScriptBindings();
    InstallGUIScriptingHooks();
}
