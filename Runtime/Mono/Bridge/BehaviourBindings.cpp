// Natives of the internal calls of VornaEngine.Behaviour (the enabled flag), VornaEngine.MonoBehaviour
// (coroutines, delayed calls by name, the GUI-layout flag) and VornaEngine.Coroutine (the finalizer's
// release of the coroutine record). Main thread, except ReleaseCoroutine (the finalizer thread).
#include <string>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/Coroutine.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"
#include "Runtime/Mono/Bridge/ResourceQueries.h"
#include "Runtime/Mono/Bridge/ScriptMessages.h"
#include "libzentu/vm/HostValues.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

// The generated types these natives take, passed by pointer only.
struct VornaEngine_Behaviour_t;
struct VornaEngine_MonoBehaviour_t;
struct VornaEngine_Coroutine_t;

namespace
{

constexpr const char* kStartedOnlyFromMonoBehaviour = "Coroutines can only be started from a MonoBehaviour";
constexpr const char* kStoppedOnlyOnMonoBehaviour = "Coroutines can only be stopped on a MonoBehaviour";

template <class T>
ScriptingObjectPtr Wrapper(T* managed)
{
    return reinterpret_cast<ScriptingObjectPtr>(managed);
}

Behaviour& BehaviourOf(VornaEngine_Behaviour_t* self)
{
    return ScriptingObjectToNativeChecked<Behaviour>(Wrapper(self));
}
MonoBehaviour& ScriptOf(VornaEngine_MonoBehaviour_t* self)
{
    return ScriptingObjectToNativeChecked<MonoBehaviour>(Wrapper(self));
}

// Tells the scripts where a behaviour's switch lies from the native object a bound wrapper caches (the same
// for every behaviour: Behaviour is the first base of each), so that they read it without this call.
struct EnabledSwitch : Behaviour
{
    static uint8_t Behaviour::*Member() { return &EnabledSwitch::m_Enabled; }
};
void PublishEnabledOffset(const Behaviour& behaviour)
{
    static bool s_Published = false;
    if (s_Published)
        return;
    s_Published = true;
    const Object* native = &behaviour;
    zentu::vm::ZentuPublishBehaviourEnabledOffset(reinterpret_cast<const char*>(&(behaviour.*EnabledSwitch::Member())) -
                                                  reinterpret_cast<const char*>(native));
}

// The receiver of the coroutine calls: a bound script component, else ArgumentException with the message
// (a script object made with `new` has no component). The class is tested even for a cached pointer.
MonoBehaviour& CoroutineOwner(VornaEngine_MonoBehaviour_t* self, const char* message)
{
    Object* object = ScriptingObjectToNative(Wrapper(self), MonoBehaviour::kClassID);
    if (object == nullptr || object->GetInstanceID() == 0 ||
        !IsDerivedFrom(object->GetClassID(), MonoBehaviour::kClassID))
        RaiseArgumentException("%s", message);
    return static_cast<MonoBehaviour&>(*object);
}

// The record a managed Coroutine object points at (its first field).
void*& RecordField(VornaEngine_Coroutine_t* coroutine)
{
    return ScriptingNativePointerField(reinterpret_cast<ScriptingObjectPtr>(coroutine));
}
Coroutine* RecordOf(VornaEngine_Coroutine_t* coroutine) { return static_cast<Coroutine*>(RecordField(coroutine)); }

std::string NameOf(ManagedString* name) { return ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(name)); }

VornaEngine_Coroutine_t* Managed(ScriptingObjectPtr coroutine)
{
    return reinterpret_cast<VornaEngine_Coroutine_t*>(coroutine);
}

} // namespace

namespace zentu::icall
{

// ---- VornaEngine.Behaviour ----

bool VornaEngine_Behaviour_get_enabled(VornaEngine_Behaviour_t* self)
{
    const Behaviour& behaviour = BehaviourOf(self);
    PublishEnabledOffset(behaviour);
    return behaviour.GetEnabled();
}

void VornaEngine_Behaviour_set_enabled_Boolean(VornaEngine_Behaviour_t* self, bool value_)
{
    BehaviourOf(self).SetEnabled(value_);
}

bool VornaEngine_Behaviour_get_isActiveAndEnabled(VornaEngine_Behaviour_t* self)
{
    return BehaviourOf(self).IsAddedToManager();
}

// ---- VornaEngine.MonoBehaviour ----

// The engine binds script objects to their components itself; the constructor has nothing to do.
void VornaEngine_MonoBehaviour_ctor(VornaEngine_MonoBehaviour_t*) {}

VornaEngine_Coroutine_t*
VornaEngine_MonoBehaviour_StartCoroutine_Auto_System_Collections_IEnumerator(VornaEngine_MonoBehaviour_t* self,
                                                                             ManagedObject* routine_)
{
    ScriptingCheckArgumentNotNull(routine_);
    MonoBehaviour& owner = CoroutineOwner(self, kStartedOnlyFromMonoBehaviour);
    return Managed(owner.StartCoroutineFromEnumerator(routine_));
}

VornaEngine_Coroutine_t* VornaEngine_MonoBehaviour_StartCoroutine_String_Object(VornaEngine_MonoBehaviour_t* self,
                                                                                ManagedString* methodName_,
                                                                                ManagedObject* value_)
{
    ScriptingCheckArgumentNotNull(methodName_);
    MonoBehaviour& owner = CoroutineOwner(self, kStartedOnlyFromMonoBehaviour);
    const std::string name = NameOf(methodName_);
    return Managed(owner.StartCoroutineByNameManaged(name.c_str(), value_));
}

void VornaEngine_MonoBehaviour_StopCoroutine_String(VornaEngine_MonoBehaviour_t* self, ManagedString* methodName_)
{
    MonoBehaviour& owner = ScriptOf(self);
    const std::string name = NameOf(methodName_);
    owner.StopCoroutineByName(name.c_str());
}

void VornaEngine_MonoBehaviour_StopCoroutineViaEnumerator_Auto_System_Collections_IEnumerator(
    VornaEngine_MonoBehaviour_t* self, ManagedObject* routine_)
{
    ScriptingCheckArgumentNotNull(routine_);
    CoroutineOwner(self, kStoppedOnlyOnMonoBehaviour).StopCoroutineByEnumerator(routine_);
}

void VornaEngine_MonoBehaviour_StopCoroutine_Auto_VornaEngine_Coroutine(VornaEngine_MonoBehaviour_t* self,
                                                                        VornaEngine_Coroutine_t* routine_)
{
    ScriptingCheckArgumentNotNull(routine_);
    Coroutine* record = ScriptingCheckArgumentNotNull(RecordOf(routine_));
    CoroutineOwner(self, kStoppedOnlyOnMonoBehaviour).StopCoroutine(record);
}

void VornaEngine_MonoBehaviour_StopAllCoroutines(VornaEngine_MonoBehaviour_t* self)
{
    ScriptOf(self).StopAllCoroutines();
}

void VornaEngine_MonoBehaviour_Invoke_String_Single(VornaEngine_MonoBehaviour_t* self, ManagedString* methodName_,
                                                    float time_)
{
    MonoBehaviour& owner = ScriptOf(self);
    const std::string name = NameOf(methodName_);
    ScheduleScriptInvoke(&owner, name.c_str(), time_, 0.0f);
}

void VornaEngine_MonoBehaviour_CancelInvoke_String(VornaEngine_MonoBehaviour_t* self, ManagedString* methodName_)
{
    MonoBehaviour& owner = ScriptOf(self);
    const std::string name = NameOf(methodName_);
    CancelScriptInvoke(&owner, name.c_str());
}

void VornaEngine_MonoBehaviour_set_useGUILayout_Boolean(VornaEngine_MonoBehaviour_t* self, bool value_)
{
    ScriptOf(self).SetUseGUILayout(value_);
}

// ---- VornaEngine.Coroutine ----

// Run by the managed object's finalizer, on the finalizer thread; a null record is nothing to release. The
// object lets go of the record, so a second release cannot reach freed memory.
void VornaEngine_Coroutine_ReleaseCoroutine(VornaEngine_Coroutine_t* self)
{
    if (self == nullptr)
        return;
    Coroutine* record = RecordOf(self);
    RecordField(self) = nullptr;
    Coroutine::ReleaseFromManaged(record);
}

} // namespace zentu::icall
