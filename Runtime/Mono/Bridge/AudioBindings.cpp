// Natives of the audio internal calls: the clip's facts, the listener's master volume and the audio
// source's members. Each unwraps its receiver (a null or destroyed one raises NullReferenceException)
// and calls the native clip, manager or source. Main thread.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mono/Bridge/AudioScriptFilter.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;

struct VornaEngine_AudioClip_t;
struct VornaEngine_AudioSource_t;

namespace
{
// The rate of the deprecated delay argument of Play, in samples per second.
constexpr double kPlayDelaySampleRate = 44100.0;


AudioSource& Source(VornaEngine_AudioSource_t* self) { return ScriptingNative<AudioSource>(self); }
AudioClip& Clip(VornaEngine_AudioClip_t* self) { return ScriptingNative<AudioClip>(self); }

// A warning addressed to scripts, about the source (instance id 0 when there is none).
void WarnAboutSource(const char* message, VornaEngine_AudioSource_t* self)
{
    AudioSource* source = ScriptingNativeOrNull<AudioSource>(self);
    LogMessage(message, 0, "", 0, LogModeWarning, source != nullptr ? source->GetInstanceID() : 0);
}

// The address of element 0 and the length of a float array (null and 0 for a null array).
float* Elements(ManagedArray* array)
{
    return array != nullptr && zentu::vm::ZentuApiArrayLength(array) > 0
               ? static_cast<float*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(float), 0))
               : nullptr;
}
int Length(ManagedArray* array)
{
    return array != nullptr ? static_cast<int>(zentu::vm::ZentuApiArrayLength(array)) : 0;
}

// Script components with a sample callback become audio filters (installed with the audio natives, which
// every program with the engine's script API links).
[[maybe_unused]] const bool kScriptFiltersInstalled = (InstallScriptAudioFilters(), true);
} // namespace

namespace zentu::icall
{

float VornaEngine_AudioClip_get_length(VornaEngine_AudioClip_t* self) { return Clip(self).GetLengthSeconds(); }
int32_t VornaEngine_AudioClip_get_samples(VornaEngine_AudioClip_t* self)
{
    return static_cast<int32_t>(Clip(self).GetSampleCount());
}
int32_t VornaEngine_AudioClip_get_frequency(VornaEngine_AudioClip_t* self) { return Clip(self).GetFrequency(); }

// Without an audio manager the listener hears at the default master volume.
float VornaEngine_AudioListener_get_volume()
{
    AudioManager* manager = GetAudioManager();
    return manager != nullptr ? manager->GetVolume() : 1.0f;
}

float VornaEngine_AudioSource_get_volume(VornaEngine_AudioSource_t* self) { return Source(self).GetVolume(); }
void VornaEngine_AudioSource_set_volume_Single(VornaEngine_AudioSource_t* self, float value_)
{
    Source(self).SetVolume(value_);
}
float VornaEngine_AudioSource_get_pitch(VornaEngine_AudioSource_t* self) { return Source(self).GetPitch(); }
// An infinite or NaN pitch is refused with a warning, even for a destroyed source, and raises nothing.
void VornaEngine_AudioSource_set_pitch_Single(VornaEngine_AudioSource_t* self, float value_)
{
    if (std::isinf(value_))
    {
        WarnAboutSource("Attempt to set pitch to infinite value from script ignored!", self);
        return;
    }
    if (std::isnan(value_))
    {
        WarnAboutSource("Attempt to set pitch to NaN value from script ignored!", self);
        return;
    }
    Source(self).SetPitch(value_);
}
float VornaEngine_AudioSource_get_time(VornaEngine_AudioSource_t* self) { return Source(self).GetTime(); }
void VornaEngine_AudioSource_set_time_Single(VornaEngine_AudioSource_t* self, float value_)
{
    Source(self).SetTime(value_);
}
// A script's sample position is an int32: negative positions start at the beginning, and a position past
// the int32 range reads as its largest value.
int32_t VornaEngine_AudioSource_get_timeSamples(VornaEngine_AudioSource_t* self)
{
    return static_cast<int32_t>(std::min<unsigned>(Source(self).GetTimeSamples(), INT32_MAX));
}
void VornaEngine_AudioSource_set_timeSamples_Int32(VornaEngine_AudioSource_t* self, int32_t value_)
{
    Source(self).SetTimeSamples(value_ < 0 ? 0u : static_cast<unsigned>(value_));
}
VornaEngine_AudioClip_t* VornaEngine_AudioSource_get_clip(VornaEngine_AudioSource_t* self)
{
    return reinterpret_cast<VornaEngine_AudioClip_t*>(GetOrCreateManagedWrapper(Source(self).GetAudioClip()));
}
// A null or destroyed clip clears the source's clip.
void VornaEngine_AudioSource_set_clip_VornaEngine_AudioClip(VornaEngine_AudioSource_t* self,
                                                            VornaEngine_AudioClip_t* value_)
{
    Source(self).SetAudioClip(ScriptingNativeOrNull<AudioClip>(value_));
}

// The delay is in samples at 44100 Hz; a delay other than 0 warns that PlayDelayed is the way.
void VornaEngine_AudioSource_Play_UInt64(VornaEngine_AudioSource_t* self, uint64_t delay_)
{
    if (delay_ != 0)
        WarnAboutSource("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!",
                        self);
    AudioSource& source = Source(self);
    source.Play(delay_ == 0 ? 0.0 : -(static_cast<double>(delay_) / kPlayDelaySampleRate));
}
// A relative delay in seconds; a negative one starts at once.
void VornaEngine_AudioSource_PlayDelayed_Single(VornaEngine_AudioSource_t* self, float delay_)
{
    Source(self).Play(delay_ < 0.0f ? 0.0 : -static_cast<double>(delay_));
}
// An absolute time on the audio clock in seconds; a negative one starts at once.
void VornaEngine_AudioSource_PlayScheduled_Double(VornaEngine_AudioSource_t* self, double time_)
{
    Source(self).Play(time_ < 0.0 ? 0.0 : time_);
}
void VornaEngine_AudioSource_SetScheduledStartTime_Double(VornaEngine_AudioSource_t* self, double time_)
{
    Source(self).SetScheduledStartTime(time_);
}
void VornaEngine_AudioSource_SetScheduledEndTime_Double(VornaEngine_AudioSource_t* self, double time_)
{
    Source(self).SetScheduledEndTime(time_);
}
void VornaEngine_AudioSource_Stop(VornaEngine_AudioSource_t* self) { Source(self).Stop(true); }
void VornaEngine_AudioSource_INTERNAL_CALL_Pause_VornaEngine_AudioSource(VornaEngine_AudioSource_t* self_)
{
    Source(self_).Pause();
}
bool VornaEngine_AudioSource_get_isPlaying(VornaEngine_AudioSource_t* self) { return Source(self).IsPlaying(); }
// Nothing for a null or destroyed clip; the source is unwrapped only after the clip, so such a call on a
// destroyed source raises nothing either.
void VornaEngine_AudioSource_PlayOneShot_VornaEngine_AudioClip_Single(VornaEngine_AudioSource_t* self,
                                                                      VornaEngine_AudioClip_t* clip_,
                                                                      float volumeScale_)
{
    AudioClip* clip = ScriptingNativeOrNull<AudioClip>(clip_);
    if (clip == nullptr)
        return;
    Source(self).PlayOneShot(clip, volumeScale_);
}
bool VornaEngine_AudioSource_get_loop(VornaEngine_AudioSource_t* self) { return Source(self).GetLoop(); }
void VornaEngine_AudioSource_set_loop_Boolean(VornaEngine_AudioSource_t* self, bool value_)
{
    Source(self).SetLoop(value_);
}
bool VornaEngine_AudioSource_get_ignoreListenerVolume(VornaEngine_AudioSource_t* self)
{
    return Source(self).GetIgnoreListenerVolume();
}
void VornaEngine_AudioSource_set_ignoreListenerVolume_Boolean(VornaEngine_AudioSource_t* self, bool value_)
{
    Source(self).SetIgnoreListenerVolume(value_);
}
bool VornaEngine_AudioSource_get_playOnAwake(VornaEngine_AudioSource_t* self) { return Source(self).GetPlayOnAwake(); }
void VornaEngine_AudioSource_set_playOnAwake_Boolean(VornaEngine_AudioSource_t* self, bool value_)
{
    Source(self).SetPlayOnAwake(value_);
}
bool VornaEngine_AudioSource_get_ignoreListenerPause(VornaEngine_AudioSource_t* self)
{
    return Source(self).GetIgnoreListenerPause();
}
void VornaEngine_AudioSource_set_ignoreListenerPause_Boolean(VornaEngine_AudioSource_t* self, bool value_)
{
    Source(self).SetIgnoreListenerPause(value_);
}
int32_t VornaEngine_AudioSource_get_velocityUpdateMode(VornaEngine_AudioSource_t* self)
{
    return Source(self).GetVelocityUpdateMode();
}
void VornaEngine_AudioSource_set_velocityUpdateMode_VornaEngine_AudioVelocityUpdateMode(VornaEngine_AudioSource_t* self,
                                                                                        int32_t value_)
{
    Source(self).SetVelocityUpdateMode(value_);
}
float VornaEngine_AudioSource_get_panLevel(VornaEngine_AudioSource_t* self) { return Source(self).GetPanLevel(); }
void VornaEngine_AudioSource_set_panLevel_Single(VornaEngine_AudioSource_t* self, float value_)
{
    Source(self).SetPanLevel(value_);
}
bool VornaEngine_AudioSource_get_bypassEffects(VornaEngine_AudioSource_t* self)
{
    return Source(self).GetBypassEffects();
}
void VornaEngine_AudioSource_set_bypassEffects_Boolean(VornaEngine_AudioSource_t* self, bool value_)
{
    Source(self).SetBypassEffects(value_);
}
float VornaEngine_AudioSource_get_dopplerLevel(VornaEngine_AudioSource_t* self)
{
    return Source(self).GetDopplerLevel();
}
void VornaEngine_AudioSource_set_dopplerLevel_Single(VornaEngine_AudioSource_t* self, float value_)
{
    Source(self).SetDopplerLevel(value_);
}
float VornaEngine_AudioSource_get_spread(VornaEngine_AudioSource_t* self) { return Source(self).GetSpread(); }
void VornaEngine_AudioSource_set_spread_Single(VornaEngine_AudioSource_t* self, float value_)
{
    Source(self).SetSpread(value_);
}
int32_t VornaEngine_AudioSource_get_priority(VornaEngine_AudioSource_t* self) { return Source(self).GetPriority(); }
void VornaEngine_AudioSource_set_priority_Int32(VornaEngine_AudioSource_t* self, int32_t value_)
{
    Source(self).SetPriority(value_);
}
bool VornaEngine_AudioSource_get_mute(VornaEngine_AudioSource_t* self) { return Source(self).GetMute(); }
void VornaEngine_AudioSource_set_mute_Boolean(VornaEngine_AudioSource_t* self, bool value_)
{
    Source(self).SetMute(value_);
}
float VornaEngine_AudioSource_get_minDistance(VornaEngine_AudioSource_t* self)
{
    return Source(self).GetMinDistance();
}
void VornaEngine_AudioSource_set_minDistance_Single(VornaEngine_AudioSource_t* self, float value_)
{
    Source(self).SetMinDistance(value_);
}
float VornaEngine_AudioSource_get_maxDistance(VornaEngine_AudioSource_t* self)
{
    return Source(self).GetMaxDistance();
}
void VornaEngine_AudioSource_set_maxDistance_Single(VornaEngine_AudioSource_t* self, float value_)
{
    Source(self).SetMaxDistance(value_);
}
float VornaEngine_AudioSource_get_pan(VornaEngine_AudioSource_t* self) { return Source(self).GetPan(); }
void VornaEngine_AudioSource_set_pan_Single(VornaEngine_AudioSource_t* self, float value_)
{
    Source(self).SetPan(value_);
}
int32_t VornaEngine_AudioSource_get_rolloffMode(VornaEngine_AudioSource_t* self)
{
    return Source(self).GetRolloffMode();
}
void VornaEngine_AudioSource_set_rolloffMode_VornaEngine_AudioRolloffMode(VornaEngine_AudioSource_t* self,
                                                                          int32_t value_)
{
    Source(self).SetRolloffMode(value_);
}
// The kit checks the count and channel and writes at most the array's length.
void VornaEngine_AudioSource_GetOutputDataHelper_SingleArray_Int32(VornaEngine_AudioSource_t* self,
                                                                   ManagedArray* samples_, int32_t channel_)
{
    Source(self).GetOutputData(Elements(samples_), Length(samples_), channel_);
}
void VornaEngine_AudioSource_GetSpectrumDataHelper_SingleArray_Int32_VornaEngine_FFTWindow(
    VornaEngine_AudioSource_t* self, ManagedArray* samples_, int32_t channel_, int32_t window_)
{
    Source(self).GetSpectrumData(Elements(samples_), Length(samples_), channel_, window_);
}

} // namespace zentu::icall
