// AnimationEvent's constructor and finalizer around its own native record; Animation's short forms of the
// plays and cross-fades and its sample through the receiver-passing call.
#include "VornaEngine.gen.h"
#include "scripts/engine/ObjectModel/NativeRecordFinalizer.h"

using zentu::vm::ZentuMethod;

namespace
{
constexpr float kDefaultFadeLength = 0.3f;
// Passed wherever a Play or CrossFade overload has no mode parameter, so those forms all act
// alike.
constexpr int32_t kStopSameLayer = 0;
} // namespace

void VornaEngine_AnimationEvent_ctor(VornaEngine::AnimationEvent* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    // The finalizer decides by this mark alone; without it the record made by Create would never
    // be destroyed there.
    self->m_Source = 1;
    self->Create();
}
// Only a record this object made is freed; a lent one belongs to its clip.
void VornaEngine_AnimationEvent_Finalize(VornaEngine::AnimationEvent* self, const ZentuMethod*)
{
    // The release runs as a callback so that the helper can still go on to the base finalizer
    // afterwards, even if the release raises.
    FinalizeAfterRelease(self,
                         [](auto* owner)
                         {
                             if (owner->m_Source == 1)
                                 owner->Destroy();
                         });
}

void VornaEngine_Animation_Sample(VornaEngine::Animation* self, const ZentuMethod*)
{
    // The internal call has no implicit receiver, so self is passed as an ordinary argument.
    VornaEngine::Animation::INTERNAL_CALL_Sample(self);
}
bool VornaEngine_Animation_Play(VornaEngine::Animation* self, const ZentuMethod*)
{
    // With no clip name the default animation is played, and the result of that call is returned
    // as it is.
    return self->PlayDefaultAnimation(kStopSameLayer);
}
bool VornaEngine_Animation_Play_VornaEngine_PlayMode(VornaEngine::Animation* self, int32_t mode_, const ZentuMethod*)
{
    // The mode is passed on unchanged, without a range check here.
    return self->PlayDefaultAnimation(mode_);
}
bool VornaEngine_Animation_Play_String(VornaEngine::Animation* self, zentu::vm::ManagedString* animation_,
                                       const ZentuMethod*)
{
    // The name is not examined here; a null or unknown one is left to the two-argument overload,
    // whose result is returned.
    return Call_VornaEngine_Animation_Play_String_VornaEngine_PlayMode(self, animation_, kStopSameLayer);
}
void VornaEngine_Animation_CrossFade_String(VornaEngine::Animation* self, zentu::vm::ManagedString* animation_,
                                            const ZentuMethod*)
{
    // CrossFade("run") therefore makes the same call as CrossFade("run", 0.3f).
    Call_VornaEngine_Animation_CrossFade_String_Single_VornaEngine_PlayMode(self, animation_, kDefaultFadeLength,
                                                                            kStopSameLayer);
}
void VornaEngine_Animation_CrossFade_String_Single(VornaEngine::Animation* self, zentu::vm::ManagedString* animation_,
                                                   float fadeLength_, const ZentuMethod*)
{
    Call_VornaEngine_Animation_CrossFade_String_Single_VornaEngine_PlayMode(self, animation_, fadeLength_,
                                                                            kStopSameLayer);
}
