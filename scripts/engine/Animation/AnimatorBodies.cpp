// The animator's short forms: names hashed, then the internal calls with layer -1 and "no time given"
// (negative infinity) where the script leaves them out; the readers of AnimatorStateInfo and
// AnimatorTransitionInfo.
#include <limits>

#include "VornaEngine.gen.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace
{
constexpr int32_t kAnyLayer = -1;
constexpr float kNoTime = -std::numeric_limits<float>::infinity();

int32_t StateNameHash(ManagedString* name) { return Call_VornaEngine_Animator_StringToHash_String(name); }
} // namespace

bool VornaEngine_AnimatorStateInfo_IsName_String(VornaEngine_AnimatorStateInfo_t* self, ManagedString* name_,
                                                 const ZentuMethod*)
{
    const int32_t hash = StateNameHash(name_);
    return hash == self->m_Name || hash == self->m_Path;
}
int32_t VornaEngine_AnimatorStateInfo_get_nameHash(VornaEngine_AnimatorStateInfo_t* self, const ZentuMethod*)
{
    return self->m_Name;
}
int32_t VornaEngine_AnimatorStateInfo_get_fullPathHash(VornaEngine_AnimatorStateInfo_t* self, const ZentuMethod*)
{
    return self->m_Path;
}
float VornaEngine_AnimatorStateInfo_get_normalizedTime(VornaEngine_AnimatorStateInfo_t* self, const ZentuMethod*)
{
    return self->m_NormalizedTime;
}
float VornaEngine_AnimatorStateInfo_get_length(VornaEngine_AnimatorStateInfo_t* self, const ZentuMethod*)
{
    return self->m_Length;
}
int32_t VornaEngine_AnimatorStateInfo_get_tagHash(VornaEngine_AnimatorStateInfo_t* self, const ZentuMethod*)
{
    return self->m_Tag;
}
bool VornaEngine_AnimatorStateInfo_IsTag_String(VornaEngine_AnimatorStateInfo_t* self, ManagedString* tag_,
                                                const ZentuMethod*)
{
    return StateNameHash(tag_) == self->m_Tag;
}
bool VornaEngine_AnimatorStateInfo_get_loop(VornaEngine_AnimatorStateInfo_t* self, const ZentuMethod*)
{
    return self->m_Loop != 0;
}

bool VornaEngine_AnimatorTransitionInfo_IsName_String(VornaEngine_AnimatorTransitionInfo_t* self, ManagedString* name_,
                                                      const ZentuMethod*)
{
    return StateNameHash(name_) == self->m_Name;
}
bool VornaEngine_AnimatorTransitionInfo_IsUserName_String(VornaEngine_AnimatorTransitionInfo_t* self,
                                                          ManagedString* name_, const ZentuMethod*)
{
    return StateNameHash(name_) == self->m_UserName;
}
int32_t VornaEngine_AnimatorTransitionInfo_get_nameHash(VornaEngine_AnimatorTransitionInfo_t* self, const ZentuMethod*)
{
    return self->m_Name;
}
int32_t VornaEngine_AnimatorTransitionInfo_get_userNameHash(VornaEngine_AnimatorTransitionInfo_t* self,
                                                            const ZentuMethod*)
{
    return self->m_UserName;
}
float VornaEngine_AnimatorTransitionInfo_get_normalizedTime(VornaEngine_AnimatorTransitionInfo_t* self,
                                                            const ZentuMethod*)
{
    return self->m_NormalizedTime;
}

void VornaEngine_Animator_SetBool_String_Boolean(VornaEngine_Animator_t* self, ManagedString* name_, bool value_,
                                                 const ZentuMethod*)
{
    Call_VornaEngine_Animator_SetBoolString_String_Boolean(self, name_, value_);
}
bool VornaEngine_Animator_GetBool_String(VornaEngine_Animator_t* self, ManagedString* name_, const ZentuMethod*)
{
    return Call_VornaEngine_Animator_GetBoolString_String(self, name_);
}
void VornaEngine_Animator_SetTrigger_String(VornaEngine_Animator_t* self, ManagedString* name_, const ZentuMethod*)
{
    Call_VornaEngine_Animator_SetTriggerString_String(self, name_);
}
void VornaEngine_Animator_ResetTrigger_String(VornaEngine_Animator_t* self, ManagedString* name_, const ZentuMethod*)
{
    Call_VornaEngine_Animator_ResetTriggerString_String(self, name_);
}

void VornaEngine_Animator_Play_String(VornaEngine_Animator_t* self, ManagedString* stateName_, const ZentuMethod*)
{
    Call_VornaEngine_Animator_Play_Int32_Int32_Single(self, StateNameHash(stateName_), kAnyLayer, kNoTime);
}
void VornaEngine_Animator_Play_String_Int32(VornaEngine_Animator_t* self, ManagedString* stateName_, int32_t layer_,
                                            const ZentuMethod*)
{
    Call_VornaEngine_Animator_Play_Int32_Int32_Single(self, StateNameHash(stateName_), layer_, kNoTime);
}
void VornaEngine_Animator_Play_String_Int32_Single(VornaEngine_Animator_t* self, ManagedString* stateName_,
                                                   int32_t layer_, float normalizedTime_, const ZentuMethod*)
{
    Call_VornaEngine_Animator_Play_Int32_Int32_Single(self, StateNameHash(stateName_), layer_, normalizedTime_);
}
void VornaEngine_Animator_Play_Int32(VornaEngine_Animator_t* self, int32_t stateNameHash_, const ZentuMethod*)
{
    Call_VornaEngine_Animator_Play_Int32_Int32_Single(self, stateNameHash_, kAnyLayer, kNoTime);
}
void VornaEngine_Animator_Play_Int32_Int32(VornaEngine_Animator_t* self, int32_t stateNameHash_, int32_t layer_,
                                           const ZentuMethod*)
{
    Call_VornaEngine_Animator_Play_Int32_Int32_Single(self, stateNameHash_, layer_, kNoTime);
}

void VornaEngine_Animator_CrossFade_String_Single(VornaEngine_Animator_t* self, ManagedString* stateName_,
                                                  float transitionDuration_, const ZentuMethod*)
{
    Call_VornaEngine_Animator_CrossFade_Int32_Single_Int32_Single(self, StateNameHash(stateName_), transitionDuration_,
                                                                  kAnyLayer, kNoTime);
}
void VornaEngine_Animator_CrossFade_String_Single_Int32(VornaEngine_Animator_t* self, ManagedString* stateName_,
                                                        float transitionDuration_, int32_t layer_, const ZentuMethod*)
{
    Call_VornaEngine_Animator_CrossFade_Int32_Single_Int32_Single(self, StateNameHash(stateName_), transitionDuration_, layer_,
                                                                  kNoTime);
}
void VornaEngine_Animator_CrossFade_String_Single_Int32_Single(VornaEngine_Animator_t* self, ManagedString* stateName_,
                                                               float transitionDuration_, int32_t layer_,
                                                               float normalizedTime_, const ZentuMethod*)
{
    Call_VornaEngine_Animator_CrossFade_Int32_Single_Int32_Single(self, StateNameHash(stateName_), transitionDuration_, layer_,
                                                                  normalizedTime_);
}
void VornaEngine_Animator_CrossFade_Int32_Single(VornaEngine_Animator_t* self, int32_t stateNameHash_,
                                                 float transitionDuration_, const ZentuMethod*)
{
    Call_VornaEngine_Animator_CrossFade_Int32_Single_Int32_Single(self, stateNameHash_, transitionDuration_, kAnyLayer,
                                                                  kNoTime);
}
void VornaEngine_Animator_CrossFade_Int32_Single_Int32(VornaEngine_Animator_t* self, int32_t stateNameHash_,
                                                       float transitionDuration_, int32_t layer_, const ZentuMethod*)
{
    Call_VornaEngine_Animator_CrossFade_Int32_Single_Int32_Single(self, stateNameHash_, transitionDuration_, layer_,
                                                                  kNoTime);
}

// ---- AnimationInfo ----

VornaEngine_AnimationClip_t* VornaEngine_AnimationInfo_get_clip(VornaEngine_AnimationInfo_t* self, const ZentuMethod*)
{
    if (self->m_ClipInstanceID == 0)
        return nullptr;
    return Call_VornaEngine_AnimationInfo_ClipInstanceToScriptingObject_Int32(self->m_ClipInstanceID);
}

float VornaEngine_AnimationInfo_get_weight(VornaEngine_AnimationInfo_t* self, const ZentuMethod*) { return self->m_Weight; }
