// Natives of the legacy animation classes ("VornaEngine.AnimationEvent::…", "VornaEngine.AnimationClip::…",
// "VornaEngine.Animation::…", "VornaEngine.AnimationState::…"), the managed wrappers of animation states, and
// what the curve binding asks of script components. An event or state wrapper holds its native record's
// address in its first field; a call on a wrapper without one raises NullReferenceException ("Animation Event
// is out of scope" for events, "GetRef" for states). Main thread.
#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Mono/Bridge/AnimationBindings.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"
#include "Runtime/Mono/Bridge/PhysicsScriptRecords.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

struct VornaEngine_AnimationEvent_t;
struct VornaEngine_AnimationClip_t;
struct VornaEngine_AnimationState_t;
struct VornaEngine_Animation_t;
struct VornaEngine_Object_t;

namespace
{
template <class Wrapper>
void*& RecordOf(Wrapper* wrapper)
{
    return *reinterpret_cast<void**>(reinterpret_cast<uint8_t*>(wrapper) + sizeof(ManagedObject));
}

AnimationEvent& Event(VornaEngine_AnimationEvent_t* self)
{
    if (self == nullptr || RecordOf(self) == nullptr)
        RaiseNullReferenceException("Animation Event is out of scope");
    return *static_cast<AnimationEvent*>(RecordOf(self));
}

AnimationState& State(VornaEngine_AnimationState_t* self)
{
    if (self == nullptr || RecordOf(self) == nullptr)
        RaiseNullReferenceException("GetRef");
    return *static_cast<AnimationState*>(RecordOf(self));
}

Animation& NativeAnimation(VornaEngine_Animation_t* self) { return ScriptingNative<Animation>(self); }

ManagedString* NewString(const std::string& text)
{
    return zentu::vm::ZentuApiStringNewLen(text.data(), static_cast<uint32_t>(text.size()));
}
std::string Text(ManagedString* text) { return ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(text)); }

// The state's wrapper, made on first request and kept through a handle until the state is destroyed.
VornaEngine_AnimationState_t* StateWrapper(AnimationState* state)
{
    if (state == nullptr)
        return nullptr;
    if (state->m_ScriptHandle != 0)
        if (ManagedObject* cached = zentu::vm::ZentuApiGcHandleGetTarget(static_cast<uint32_t>(state->m_ScriptHandle)))
            return reinterpret_cast<VornaEngine_AnimationState_t*>(cached);
    ScriptingClassRecord klass = EngineScriptClass(&CommonScriptingClasses::animationState, "AnimationState");
    if (klass == nullptr)
        return nullptr;
    ScriptingObjectPtr wrapper = GetScriptingManager().CreateInstance(klass);
    if (wrapper == nullptr)
        return nullptr;
    RecordOf(wrapper) = state;
    if (state->m_ScriptHandle != 0)
        zentu::vm::ZentuApiGcHandleFree(static_cast<uint32_t>(state->m_ScriptHandle));
    state->m_ScriptHandle = static_cast<int32_t>(zentu::vm::ZentuApiGcHandleNew(wrapper, false));
    return reinterpret_cast<VornaEngine_AnimationState_t*>(wrapper);
}

// A destroyed state's wrapper points nowhere afterwards, so scripts get "GetRef" instead of a stale state.
void ReleaseStateWrapper(int32_t scriptHandle)
{
    const auto handle = static_cast<uint32_t>(scriptHandle);
    if (ManagedObject* wrapper = zentu::vm::ZentuApiGcHandleGetTarget(handle))
        RecordOf(wrapper) = nullptr;
    zentu::vm::ZentuApiGcHandleFree(handle);
}

int32_t ScriptInstanceID(Component& script) { return static_cast<MonoBehaviour&>(script).GetScriptInstanceID(); }
const void* ScriptInstance(Component& script, int32_t& instanceSize)
{
    auto& behaviour = static_cast<MonoBehaviour&>(script);
    ScriptingObjectPtr instance = behaviour.GetInstance();
    ScriptingClassRecord klass = behaviour.GetScriptClass();
    if (instance == nullptr || klass == nullptr)
        return nullptr;
    instanceSize = zentu::vm::ZentuApiClassInstanceSize(klass);
    return instance;
}
const void* ScriptClass(Component& script) { return static_cast<MonoBehaviour&>(script).GetScriptClass(); }

bool ScriptReferenceField(Component& script, const char* name, int32_t& offset, int32_t& classID)
{
    ScriptingClassRecord klass = static_cast<MonoBehaviour&>(script).GetScriptClass();
    if (klass == nullptr)
        return false;
    zentu::vm::ZentuField* field = zentu::vm::ZentuApiClassGetFieldFromName(klass, name);
    if (field == nullptr)
        return false;
    ScriptingClassRecord fieldClass = zentu::vm::ZentuApiClassFromType(zentu::vm::ZentuApiFieldGetType(field));
    const int id = fieldClass != nullptr ? ClassIDForScriptingClass(fieldClass) : -1;
    // Script components are bound through their own binding, never as referenced objects.
    if (id == 0 || id == -1 || id == MonoBehaviour::kClassID)
        return false;
    offset = zentu::vm::ZentuApiFieldGetOffset(field);
    classID = id;
    return true;
}

int32_t ReferencedInstanceID(const void* field)
{
    ScriptingObjectPtr wrapper = *static_cast<const ScriptingObjectPtr*>(field);
    return wrapper != nullptr ? ScriptingObjectGetInstanceID(wrapper) : 0;
}

bool StoreReference(void* field, int32_t instanceID)
{
    auto& slot = *static_cast<ScriptingObjectPtr*>(field);
    Object* object = instanceID != 0 ? FindObjectByInstanceID(instanceID) : nullptr;
    ScriptingObjectPtr wrapper = object != nullptr ? GetOrCreateManagedWrapper(object) : nullptr;
    const bool changed = slot != wrapper;
    slot = wrapper;
    return changed;
}

const AnimationScriptAccess kScriptAccess = {&ScriptInstanceID, &ScriptInstance, &ScriptClass,
                                             &ScriptReferenceField, &ReferencedInstanceID, &StoreReference};
} // namespace

void InstallAnimationScriptBindings()
{
    SetAnimationStateWrapperRelease(&ReleaseStateWrapper);
    SetAnimationScriptAccess(&kScriptAccess);
}

namespace zentu::icall
{

// ---- AnimationEvent ----

void VornaEngine_AnimationEvent_Create(VornaEngine_AnimationEvent_t* self) { RecordOf(self) = new AnimationEvent(); }
// The address is cleared with the record, so a second release (the finalizer after an explicit one) frees
// nothing and later accessors raise instead of reading freed memory.
void VornaEngine_AnimationEvent_Destroy(VornaEngine_AnimationEvent_t* self)
{
    if (self == nullptr)
        return;
    delete static_cast<AnimationEvent*>(RecordOf(self));
    RecordOf(self) = nullptr;
}
ManagedString* VornaEngine_AnimationEvent_get_data(VornaEngine_AnimationEvent_t* self) { return NewString(Event(self).data); }
void VornaEngine_AnimationEvent_set_data_String(VornaEngine_AnimationEvent_t* self, ManagedString* value_)
{
    Event(self).data = Text(value_);
}
ManagedString* VornaEngine_AnimationEvent_get_stringParameter(VornaEngine_AnimationEvent_t* self)
{
    return NewString(Event(self).data);
}
void VornaEngine_AnimationEvent_set_stringParameter_String(VornaEngine_AnimationEvent_t* self, ManagedString* value_)
{
    Event(self).data = Text(value_);
}
float VornaEngine_AnimationEvent_get_floatParameter(VornaEngine_AnimationEvent_t* self)
{
    return Event(self).floatParameter;
}
void VornaEngine_AnimationEvent_set_floatParameter_Single(VornaEngine_AnimationEvent_t* self, float value_)
{
    Event(self).floatParameter = value_;
}
int32_t VornaEngine_AnimationEvent_get_intParameter(VornaEngine_AnimationEvent_t* self)
{
    return Event(self).intParameter;
}
void VornaEngine_AnimationEvent_set_intParameter_Int32(VornaEngine_AnimationEvent_t* self, int32_t value_)
{
    Event(self).intParameter = value_;
}
VornaEngine_Object_t* VornaEngine_AnimationEvent_get_objectReferenceParameter(VornaEngine_AnimationEvent_t* self)
{
    return reinterpret_cast<VornaEngine_Object_t*>(InstanceIDToManagedObject(Event(self).objectReferenceParameter));
}
void VornaEngine_AnimationEvent_set_objectReferenceParameter_VornaEngine_Object(VornaEngine_AnimationEvent_t* self,
                                                                                 VornaEngine_Object_t* value_)
{
    AnimationEvent& event = Event(self);
    Object* native = ScriptingObjectToNative(reinterpret_cast<ScriptingObjectPtr>(value_), 0);
    event.objectReferenceParameter = native != nullptr ? native->GetInstanceID() : 0;
}
ManagedString* VornaEngine_AnimationEvent_get_functionName(VornaEngine_AnimationEvent_t* self)
{
    return NewString(Event(self).functionName);
}
void VornaEngine_AnimationEvent_set_functionName_String(VornaEngine_AnimationEvent_t* self, ManagedString* value_)
{
    Event(self).functionName = Text(value_);
}
float VornaEngine_AnimationEvent_get_time(VornaEngine_AnimationEvent_t* self) { return Event(self).time; }
void VornaEngine_AnimationEvent_set_time_Single(VornaEngine_AnimationEvent_t* self, float value_)
{
    Event(self).time = value_;
}
int32_t VornaEngine_AnimationEvent_get_messageOptions(VornaEngine_AnimationEvent_t* self)
{
    return Event(self).messageOptions;
}
void VornaEngine_AnimationEvent_set_messageOptions_VornaEngine_SendMessageOptions(VornaEngine_AnimationEvent_t* self,
                                                                                 int32_t value_)
{
    Event(self).messageOptions = value_;
}
VornaEngine_AnimationState_t* VornaEngine_AnimationEvent_get_animationState(VornaEngine_AnimationEvent_t* self)
{
    return StateWrapper(Event(self).stateSender);
}

// ---- AnimationClip ----

float VornaEngine_AnimationClip_get_length(VornaEngine_AnimationClip_t* self)
{
    return ScriptingNative<AnimationClip>(self).GetLength();
}

// ---- Animation ----

void VornaEngine_Animation_INTERNAL_CALL_Sample_VornaEngine_Animation(VornaEngine_Animation_t* self_)
{
    NativeAnimation(self_).Sample();
}
bool VornaEngine_Animation_get_isPlaying(VornaEngine_Animation_t* self) { return NativeAnimation(self).IsAnyPlaying(); }
bool VornaEngine_Animation_IsPlaying_String(VornaEngine_Animation_t* self, ManagedString* name_)
{
    Animation& animation = NativeAnimation(self);
    return animation.IsPlaying(Text(name_));
}
bool VornaEngine_Animation_Play_String_VornaEngine_PlayMode(VornaEngine_Animation_t* self, ManagedString* animation_,
                                                           int32_t mode_)
{
    Animation& animation = NativeAnimation(self);
    return animation.Play(Text(animation_), mode_);
}
void VornaEngine_Animation_CrossFade_String_Single_VornaEngine_PlayMode(VornaEngine_Animation_t* self,
                                                                       ManagedString* animation_, float fadeLength_,
                                                                       int32_t mode_)
{
    Animation& animation = NativeAnimation(self);
    animation.CrossFade(Text(animation_), fadeLength_, mode_);
}
bool VornaEngine_Animation_PlayDefaultAnimation_VornaEngine_PlayMode(VornaEngine_Animation_t* self, int32_t mode_)
{
    return NativeAnimation(self).PlayDefaultAnimation(mode_);
}
VornaEngine_AnimationState_t* VornaEngine_Animation_GetStateAtIndex_Int32(VornaEngine_Animation_t* self, int32_t index_)
{
    Animation& animation = NativeAnimation(self);
    if (index_ < 0 || index_ >= animation.GetStateCount())
        RaiseVornaExceptionFormat("Animation State out of bounds!");
    return StateWrapper(animation.GetStateAtIndex(index_));
}
int32_t VornaEngine_Animation_GetStateCount(VornaEngine_Animation_t* self) { return NativeAnimation(self).GetStateCount(); }

// ---- AnimationState ----

float VornaEngine_AnimationState_get_time(VornaEngine_AnimationState_t* self)
{
    return static_cast<float>(State(self).GetTime());
}
void VornaEngine_AnimationState_set_time_Single(VornaEngine_AnimationState_t* self, float value_)
{
    State(self).SetTime(value_);
}
float VornaEngine_AnimationState_get_speed(VornaEngine_AnimationState_t* self) { return State(self).GetSpeed(); }
void VornaEngine_AnimationState_set_speed_Single(VornaEngine_AnimationState_t* self, float value_)
{
    State(self).SetSpeed(value_);
}
float VornaEngine_AnimationState_get_length(VornaEngine_AnimationState_t* self) { return State(self).GetRange().second; }
void VornaEngine_AnimationState_set_layer_Int32(VornaEngine_AnimationState_t* self, int32_t value_)
{
    State(self).SetLayer(value_);
}
VornaEngine_AnimationClip_t* VornaEngine_AnimationState_get_clip(VornaEngine_AnimationState_t* self)
{
    return reinterpret_cast<VornaEngine_AnimationClip_t*>(GetOrCreateManagedWrapper(State(self).GetClip()));
}
ManagedString* VornaEngine_AnimationState_get_name(VornaEngine_AnimationState_t* self)
{
    return NewString(State(self).GetName());
}

} // namespace zentu::icall
