// Audio for scripts: the audio source's short overloads and their fixed arguments (no delay, volume scale
// 1), the forms that hand the receiver or an array on to their internal calls, and the clip's callbacks
// for generated sound, which the engine's native audio side reaches through the two invoke members.
#include "VornaEngine.gen.h"
#include "scripts/corlib/DelegateBodies.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;
using AudioSource = VornaEngine::AudioSource;
using AudioClip = VornaEngine::AudioClip;
using ReadSamplesCallback = VornaEngine_AudioClip_ReadSamplesCallback_t;
using SetSamplePositionCallback = VornaEngine_AudioClip_SetSamplePositionCallback_t;

void VornaEngine_AudioSource_Play(AudioSource* self, const ZentuMethod*)
{
    Call_VornaEngine_AudioSource_Play_UInt64(self, 0);
}
void VornaEngine_AudioSource_Pause(AudioSource* self, const ZentuMethod*)
{
    VornaEngine::AudioSource::INTERNAL_CALL_Pause(self);
}
void VornaEngine_AudioSource_PlayOneShot_VornaEngine_AudioClip(AudioSource* self, AudioClip* clip_, const ZentuMethod*)
{
    Call_VornaEngine_AudioSource_PlayOneShot_VornaEngine_AudioClip_Single(self, clip_, 1.0f);
}
void VornaEngine_AudioSource_GetOutputData_SingleArray_Int32(AudioSource* self, ManagedArray* samples_,
                                                             int32_t channel_, const ZentuMethod*)
{
    self->GetOutputDataHelper(samples_, channel_);
}
void VornaEngine_AudioSource_GetSpectrumData_SingleArray_Int32_VornaEngine_FFTWindow(AudioSource* self,
                                                                                     ManagedArray* samples_,
                                                                                     int32_t channel_, int32_t window_,
                                                                                     const ZentuMethod*)
{
    self->GetSpectrumDataHelper(samples_, channel_, window_);
}

void VornaEngine_AudioClip_InvokeReadSamplesCallback_SingleArray(AudioClip* self, ManagedArray* data_,
                                                                 const ZentuMethod*)
{
    if (ReadSamplesCallback* callback = self->m_PCMReaderCallback)
        Call_VornaEngine_AudioClip_ReadSamplesCallback_Invoke_SingleArray(callback, data_);
}
void VornaEngine_AudioClip_InvokeSetSamplePositionCallback_Int32(AudioClip* self, int32_t position_, const ZentuMethod*)
{
    if (SetSamplePositionCallback* callback = self->m_PCMSetPositionCallback)
        Call_VornaEngine_AudioClip_SetSamplePositionCallback_Invoke_Int32(callback, position_);
}

ZENTU_DELEGATE_CTOR(VornaEngine_AudioClip_ReadSamplesCallback)
ZENTU_DELEGATE_CTOR(VornaEngine_AudioClip_SetSamplePositionCallback)

// The older delegates of a combined chain first, then this one.
void VornaEngine_AudioClip_ReadSamplesCallback_Invoke_SingleArray(ReadSamplesCallback* self, ManagedArray* data_,
                                                                  const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), data_);
}
void VornaEngine_AudioClip_SetSamplePositionCallback_Invoke_Int32(SetSamplePositionCallback* self, int32_t position_,
                                                                  const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), position_);
}
