// Natives of "VornaEngine.Animator::…": parameters by name (hashed here, results reported with the name),
// plays and cross-fades by hashed state name, the current state of a layer, the speed, the controller and
// a manual step. The receiver is unwrapped first; a null or destroyed one raises NullReferenceException.
// Main thread.
#include <cstdint>
#include <string>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Kinetra/NameHash.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

struct VornaEngine_Animator_t;
struct VornaEngine_RuntimeAnimatorController_t;
struct VornaEngine_AnimationClip_t;
// The managed AnimatorStateInfo, field for field.
struct VornaEngine_AnimatorStateInfo_t
{
    int32_t m_Name;
    int32_t m_Path;
    float m_NormalizedTime;
    float m_Length;
    int32_t m_Tag;
    int32_t m_Loop;
};
static_assert(sizeof(VornaEngine_AnimatorStateInfo_t) == sizeof(AnimatorStateInfo),
              "AnimatorStateInfo crosses as the native record");

namespace
{
Animator& NativeAnimator(VornaEngine_Animator_t* self) { return ScriptingNative<Animator>(self); }

std::string ParameterName(ManagedString* text) { return ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(text)); }

// 0 for a null string, else the CRC-32 of its UTF-8 bytes.
uint32_t NameHashOf(ManagedString* name)
{
    if (name == nullptr)
        return 0;
    const std::string text = ParameterName(name);
    return kinetra::HashName(text.data(), text.size());
}

void SetAnimatorParameter(VornaEngine_Animator_t* self, ManagedString* name, bool value)
{
    Animator& animator = NativeAnimator(self);
    animator.ReportParameterResult(animator.SetParameter(NameHashOf(name), value), ParameterName(name).c_str());
}
} // namespace

namespace zentu::icall
{
int32_t VornaEngine_Animator_StringToHash_String(ManagedString* name_) { return int32_t(NameHashOf(name_)); }

void VornaEngine_Animator_SetBoolString_String_Boolean(VornaEngine_Animator_t* self, ManagedString* name_, bool value_)
{
    SetAnimatorParameter(self, name_, value_);
}
bool VornaEngine_Animator_GetBoolString_String(VornaEngine_Animator_t* self, ManagedString* name_)
{
    Animator& animator = NativeAnimator(self);
    bool value = false;
    animator.ReportParameterResult(animator.GetParameter(NameHashOf(name_), value), ParameterName(name_).c_str());
    return value;
}
void VornaEngine_Animator_SetTriggerString_String(VornaEngine_Animator_t* self, ManagedString* name_)
{
    SetAnimatorParameter(self, name_, true);
}
void VornaEngine_Animator_ResetTriggerString_String(VornaEngine_Animator_t* self, ManagedString* name_)
{
    SetAnimatorParameter(self, name_, false);
}
void VornaEngine_Animator_Play_Int32_Int32_Single(VornaEngine_Animator_t* self, int32_t stateNameHash_, int32_t layer_,
                                                  float normalizedTime_)
{
    NativeAnimator(self).GotoState(layer_, uint32_t(stateNameHash_), normalizedTime_, 0.0f, 0.0f);
}
void VornaEngine_Animator_CrossFade_Int32_Single_Int32_Single(VornaEngine_Animator_t* self, int32_t stateNameHash_,
                                                              float transitionDuration_, int32_t layer_,
                                                              float normalizedTime_)
{
    NativeAnimator(self).GotoState(layer_, uint32_t(stateNameHash_), normalizedTime_, transitionDuration_, 0.0f);
}
VornaEngine_AnimatorStateInfo_t VornaEngine_Animator_GetCurrentAnimatorStateInfo_Int32(VornaEngine_Animator_t* self,
                                                                                       int32_t layerIndex_)
{
    const AnimatorStateInfo info = NativeAnimator(self).GetAnimatorStateInfo(layerIndex_, true);
    return {info.nameID, info.pathID, info.normalizedTime, info.length, info.tagID, info.loop};
}
void VornaEngine_Animator_set_speed_Single(VornaEngine_Animator_t* self, float value_)
{
    NativeAnimator(self).SetSpeed(value_);
}
VornaEngine_RuntimeAnimatorController_t* VornaEngine_Animator_get_runtimeAnimatorController(VornaEngine_Animator_t* self)
{
    return reinterpret_cast<VornaEngine_RuntimeAnimatorController_t*>(
        GetOrCreateManagedWrapper(NativeAnimator(self).GetRuntimeAnimatorController()));
}
void VornaEngine_Animator_Update_Single(VornaEngine_Animator_t* self, float deltaTime_)
{
    NativeAnimator(self).Update(deltaTime_);
}

// The wrapper of the clip with that instance id (loaded on demand); 0, an id of nothing or of an object that
// is no clip gives null, so the managed side never holds a clip reference to another kind of object.
VornaEngine_AnimationClip_t* VornaEngine_AnimationInfo_ClipInstanceToScriptingObject_Int32(int32_t instanceID_)
{
    Object* object = instanceID_ != 0 ? PPtr<Object>(instanceID_).Get() : nullptr;
    if (object != nullptr && !object->IsDerivedFrom(AnimationClip::kClassID))
        object = nullptr;
    return reinterpret_cast<VornaEngine_AnimationClip_t*>(GetOrCreateManagedWrapper(object));
}
} // namespace zentu::icall
