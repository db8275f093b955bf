// The animator's short forms: names hashed, then the internal calls with layer -1 and "no time given"
// (negative infinity) where the script leaves them out; the readers of AnimatorStateInfo and
// AnimatorTransitionInfo.
#include <limits>

#include "VornaEngine.gen.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace
{
// Turns the animator's many script overloads into a few full calls and answers questions about
// state and transition records. Play and CrossFade forms that take a state name hash it first,
// then all of them end in one Play or one CrossFade call that takes hash, layer and time. The info
// readers compare hashes too, since the records hold no strings. Parameter calls by name are the
// exception: they pass the string on unhashed. This constant is the layer used when the script
// gives none.
constexpr int32_t kAnyLayer = -1;
// Negative infinity lies outside the finite times a script would pass, so "not given" stays
// distinct from an explicit 0. Play("Run", 0) sends negative infinity, while Play("Run", 0, 0.0f)
// sends 0.
constexpr float kNoTime = -std::numeric_limits<float>::infinity();

// The shared route from name to hash for both the comparisons and the plays. They must use the
// same hash, or a state started by name would not be recognised by that name.
int32_t StateNameHash(ManagedString* name) { return VornaEngine::Animator::StringToHash(name); }
} // namespace

bool VornaEngine_AnimatorStateInfo_IsName_String(VornaEngine::AnimatorStateInfo* self, ManagedString* name_,
                                                 const ZentuMethod*)
{
    const int32_t hash = StateNameHash(name_);
    // Either form of the name matches. If m_Name holds the hash of "Run" and m_Path that of
    // "Base.Run", both strings give true. Only hashes are compared, so two names with equal hashes
    // cannot be told apart.
    return hash == self->m_Name || hash == self->m_Path;
}
int32_t VornaEngine_AnimatorStateInfo_get_nameHash(VornaEngine::AnimatorStateInfo* self, const ZentuMethod*)
{
    return self->m_Name;
}
int32_t VornaEngine_AnimatorStateInfo_get_fullPathHash(VornaEngine::AnimatorStateInfo* self, const ZentuMethod*)
{
    return self->m_Path;
}
float VornaEngine_AnimatorStateInfo_get_normalizedTime(VornaEngine::AnimatorStateInfo* self, const ZentuMethod*)
{
    // Returned as stored; no wrapping or clamping to the range 0 to 1 is done here.
    return self->m_NormalizedTime;
}
float VornaEngine_AnimatorStateInfo_get_length(VornaEngine::AnimatorStateInfo* self, const ZentuMethod*)
{
    return self->m_Length;
}
int32_t VornaEngine_AnimatorStateInfo_get_tagHash(VornaEngine::AnimatorStateInfo* self, const ZentuMethod*)
{
    return self->m_Tag;
}
bool VornaEngine_AnimatorStateInfo_IsTag_String(VornaEngine::AnimatorStateInfo* self, ManagedString* tag_,
                                                const ZentuMethod*)
{
    // Compares with the tag's hash alone; the state's name and path play no part.
    return StateNameHash(tag_) == self->m_Tag;
}
bool VornaEngine_AnimatorStateInfo_get_loop(VornaEngine::AnimatorStateInfo* self, const ZentuMethod*)
{
    // The field is a number, and any nonzero value counts as looping.
    return self->m_Loop != 0;
}

bool VornaEngine_AnimatorTransitionInfo_IsName_String(VornaEngine::AnimatorTransitionInfo* self, ManagedString* name_,
                                                      const ZentuMethod*)
{
    // Unlike the state's IsName, this tests a single hash, with no second field to match against.
    return StateNameHash(name_) == self->m_Name;
}
bool VornaEngine_AnimatorTransitionInfo_IsUserName_String(VornaEngine::AnimatorTransitionInfo* self,
                                                          ManagedString* name_, const ZentuMethod*)
{
    // The user name has its own hash, so a string that satisfies IsName need not satisfy this one.
    return StateNameHash(name_) == self->m_UserName;
}
int32_t VornaEngine_AnimatorTransitionInfo_get_nameHash(VornaEngine::AnimatorTransitionInfo* self, const ZentuMethod*)
{
    return self->m_Name;
}
int32_t VornaEngine_AnimatorTransitionInfo_get_userNameHash(VornaEngine::AnimatorTransitionInfo* self,
                                                            const ZentuMethod*)
{
    return self->m_UserName;
}
float VornaEngine_AnimatorTransitionInfo_get_normalizedTime(VornaEngine::AnimatorTransitionInfo* self,
                                                            const ZentuMethod*)
{
    return self->m_NormalizedTime;
}

void VornaEngine_Animator_SetBool_String_Boolean(VornaEngine::Animator* self, ManagedString* name_, bool value_,
                                                 const ZentuMethod*)
{
    // The string goes to the internal call as it is, without passing through StateNameHash.
    self->SetBoolString(name_, value_);
}
bool VornaEngine_Animator_GetBool_String(VornaEngine::Animator* self, ManagedString* name_, const ZentuMethod*)
{
    return self->GetBoolString(name_);
}
void VornaEngine_Animator_SetTrigger_String(VornaEngine::Animator* self, ManagedString* name_, const ZentuMethod*)
{
    self->SetTriggerString(name_);
}
void VornaEngine_Animator_ResetTrigger_String(VornaEngine::Animator* self, ManagedString* name_, const ZentuMethod*)
{
    self->ResetTriggerString(name_);
}

void VornaEngine_Animator_Play_String(VornaEngine::Animator* self, ManagedString* stateName_, const ZentuMethod*)
{
    // Play("Run") becomes Play(hash of "Run", -1, negative infinity).
    Call_VornaEngine_Animator_Play_Int32_Int32_Single(self, StateNameHash(stateName_), kAnyLayer, kNoTime);
}
void VornaEngine_Animator_Play_String_Int32(VornaEngine::Animator* self, ManagedString* stateName_, int32_t layer_,
                                            const ZentuMethod*)
{
    Call_VornaEngine_Animator_Play_Int32_Int32_Single(self, StateNameHash(stateName_), layer_, kNoTime);
}
void VornaEngine_Animator_Play_String_Int32_Single(VornaEngine::Animator* self, ManagedString* stateName_,
                                                   int32_t layer_, float normalizedTime_, const ZentuMethod*)
{
    // Only the name is converted; layer and time reach the full call exactly as given, including
    // -1 or negative infinity.
    Call_VornaEngine_Animator_Play_Int32_Int32_Single(self, StateNameHash(stateName_), layer_, normalizedTime_);
}
void VornaEngine_Animator_Play_Int32(VornaEngine::Animator* self, int32_t stateNameHash_, const ZentuMethod*)
{
    // For callers that already hold a hash: the same call as the name form, without hashing again.
    Call_VornaEngine_Animator_Play_Int32_Int32_Single(self, stateNameHash_, kAnyLayer, kNoTime);
}
void VornaEngine_Animator_Play_Int32_Int32(VornaEngine::Animator* self, int32_t stateNameHash_, int32_t layer_,
                                           const ZentuMethod*)
{
    Call_VornaEngine_Animator_Play_Int32_Int32_Single(self, stateNameHash_, layer_, kNoTime);
}

void VornaEngine_Animator_CrossFade_String_Single(VornaEngine::Animator* self, ManagedString* stateName_,
                                                  float transitionDuration_, const ZentuMethod*)
{
    // The full cross-fade takes its arguments as hash, duration, layer, time, whereas Play has the
    // layer directly after the hash. Int and float convert silently in C++, so a swapped duration
    // and layer would compile and lose the fraction.
    Call_VornaEngine_Animator_CrossFade_Int32_Single_Int32_Single(self, StateNameHash(stateName_), transitionDuration_,
                                                                  kAnyLayer, kNoTime);
}
void VornaEngine_Animator_CrossFade_String_Single_Int32(VornaEngine::Animator* self, ManagedString* stateName_,
                                                        float transitionDuration_, int32_t layer_, const ZentuMethod*)
{
    // CrossFade("Run", 0.25f, 1) sends the hash, 0.25, layer 1 and negative infinity.
    Call_VornaEngine_Animator_CrossFade_Int32_Single_Int32_Single(self, StateNameHash(stateName_), transitionDuration_,
                                                                  layer_, kNoTime);
}
void VornaEngine_Animator_CrossFade_String_Single_Int32_Single(VornaEngine::Animator* self, ManagedString* stateName_,
                                                               float transitionDuration_, int32_t layer_,
                                                               float normalizedTime_, const ZentuMethod*)
{
    // Nothing is defaulted in this form, and the duration is not checked here.
    Call_VornaEngine_Animator_CrossFade_Int32_Single_Int32_Single(self, StateNameHash(stateName_), transitionDuration_,
                                                                  layer_, normalizedTime_);
}
void VornaEngine_Animator_CrossFade_Int32_Single(VornaEngine::Animator* self, int32_t stateNameHash_,
                                                 float transitionDuration_, const ZentuMethod*)
{
    // The duration has no default in any cross-fade form here, so only layer and time are filled
    // in.
    Call_VornaEngine_Animator_CrossFade_Int32_Single_Int32_Single(self, stateNameHash_, transitionDuration_, kAnyLayer,
                                                                  kNoTime);
}
void VornaEngine_Animator_CrossFade_Int32_Single_Int32(VornaEngine::Animator* self, int32_t stateNameHash_,
                                                       float transitionDuration_, int32_t layer_, const ZentuMethod*)
{
    Call_VornaEngine_Animator_CrossFade_Int32_Single_Int32_Single(self, stateNameHash_, transitionDuration_, layer_,
                                                                  kNoTime);
}

// ---- AnimationInfo ----

VornaEngine::AnimationClip* VornaEngine_AnimationInfo_get_clip(VornaEngine::AnimationInfo* self, const ZentuMethod*)
{
    // An id of 0 means no clip, and the answer is null without asking the engine.
    if (self->m_ClipInstanceID == 0)
        return nullptr;
    // The record holds an instance id and not a reference, so the clip object is looked up anew on
    // each read.
    return VornaEngine::AnimationInfo::ClipInstanceToScriptingObject(self->m_ClipInstanceID);
}

float VornaEngine_AnimationInfo_get_weight(VornaEngine::AnimationInfo* self, const ZentuMethod*)
{
    // The stored weight is handed out as it is, even when the record has no clip.
    return self->m_Weight;
}
