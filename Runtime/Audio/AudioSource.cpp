// The audio source: its main channel and one-shots, routing, roll-off, the 3D update, starts on the mixer clock.
//
// Rules kept: routing puts the dry group under the wet group (the game object's filter units) or, with effects
// bypassed, under the output group; the reverb send is -10000 mB when reverb zones are bypassed. `Play` resumes a
// paused channel where it stopped, else starts fresh through the start queue; a resumed source's user pause is
// cleared. Without a clip, the game object's first script filter unit is played as the main channel, else "Only
// custom filters can be played."; scheduled times are 64-bit mixer-clock values shifted by the paused span. A
// negative or NaN time is 0, one past the 32-bit range its largest count. Under a rigid body the velocity is the
// displacement over the step (the physics slot has no velocity query yet).

#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Platform/Audio/fmod.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Math/AnimationCurveTransfer.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// The kit's channel index for "any free channel".
constexpr int kAnyFreeChannel = -1;

// Registered for this class in `InitializeClass`, so the receiver is an AudioSource. A filter
// added while the source sounds joins the wet group at once; before the groups exist the call does
// nothing.
void DidAddComponent(void* receiver, int, MessageData&)
{
    static_cast<AudioSource*>(receiver)->AssignCustomFilterDSPs();
}

// Logs a failure and carries on. Callers get no result back, so a pointer the kit was to fill in
// must still be tested for null, as `SetupGroups` does with its groups.
void LogKitError(FMOD_RESULT result)
{
    if (result != FMOD_OK)
        ErrorString(FMOD_ErrorString(result));
}

// Replaces the whole curve, drawn keys included, by a constant: `EvaluateInRange` gives a single
// key's value at any distance, and the getters read key 0.
void SetOneKey(AnimationCurve& curve, float value)
{
    curve = AnimationCurve();
    curve.AddKey(Keyframe(0.0f, value));
    curve.SetPreInfinity(kInternalWrapModeClamp);
    curve.SetPostInfinity(kInternalWrapModeClamp);
}

// Leaves the curve without keys. `CheckConsistency` takes an empty curve as the sign to add the
// default keys, so `Reset` calls it after this.
void MakeClampedCurve(AnimationCurve& curve)
{
    curve = AnimationCurve();
    curve.SetPreInfinity(kInternalWrapModeClamp);
    curve.SetPostInfinity(kInternalWrapModeClamp);
}

// The curve at `n` held within its keys' time range; a single key gives its value.
float EvaluateInRange(const AnimationCurve& curve, float n)
{
    if (curve.GetKeyCount() == 0)
        return 0.0f;
    if (curve.GetKeyCount() == 1)
        return curve.GetKey(0).value;
    // Past the last key the curve is read at its end: with keys from 0 to 1, a source at 1.5 times
    // MaxDistance is evaluated at 1.
    const std::pair<float, float> range = curve.GetRange();
    return curve.EvaluateWithoutCache(std::clamp(n, range.first, range.second));
}

// Holds a constant curve's value within 0 to 1, so 1.8 becomes 1. Curves with two or more keys are
// left as drawn. The key goes into a new curve, hence the infinity modes are carried over by hand.
void ClampSingleKey(AnimationCurve& curve)
{
    if (curve.GetKeyCount() != 1)
        return;
    const Keyframe key = curve.GetKey(0);
    AnimationCurve repaired;
    Keyframe clamped = key;
    clamped.value = std::clamp(key.value, 0.0f, 1.0f);
    repaired.AddKey(clamped);
    repaired.SetPreInfinity(curve.GetPreInfinity());
    repaired.SetPostInfinity(curve.GetPostInfinity());
    curve = repaired;
}

FMOD_VECTOR ToKit(const Vector3f& v) { return FMOD_VECTOR{v.x, v.y, v.z}; }

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
// With hi 1 and lo 5 the result is 4294967301.
uint64_t Combine(unsigned hi, unsigned lo) { return (uint64_t(hi) << 32) | lo; }

// The mixer's sample rate, or 0 without a system.
int MixerRate(AudioManager& manager)
{
    // Stays 0 without a system; `ClockOfTime` then yields the paused ticks alone.
    int rate = 0;
    if (manager.GetFMODSystem() != nullptr)
        manager.GetFMODSystem()->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    return rate;
}

// A time in seconds on the audio clock as a mixer clock value: whole frames, plus the ticks spent paused.
uint64_t ClockOfTime(AudioManager& manager, double seconds)
{
    const double frames = seconds * double(MixerRate(manager));
    // The test is false for negative and NaN products, which would be undefined to convert. At
    // 48000 Hz, 2.5 seconds is 120000 frames; with 4800 ticks spent paused the clock value is
    // 124800.
    return (frames > 0.0 ? uint64_t(frames) : 0u) + manager.GetAccumulatedPauseTicks();
}
// Sets a start or end delay at an audio time; false without a channel or manager.
bool SetClockDelay(FMOD::Channel* channel, FMOD_DELAYTYPE type, double time)
{
    AudioManager* manager = GetAudioManager();
    if (channel == nullptr || manager == nullptr)
        return false;
    const uint64_t clock = ClockOfTime(*manager, time);
    // The kit takes the 64-bit clock as two 32-bit halves, high first; `ShiftScheduledDelays`
    // joins them again with `Combine`.
    channel->setDelay(type, unsigned(clock >> 32), unsigned(clock & 0xFFFFFFFFu));
    return true;
}
} // namespace

// Gain from 0 to 1 at a distance, by the source's mode: 0 falls with the inverse of the distance,
// 1 falls in a straight line, 2 reads the custom curve, and other modes give full gain.
float AudioSourceRolloff(const AudioSource& source, float distance)
{
    const AudioManager* manager = GetAudioManager();
    const float scale = manager != nullptr ? manager->m_RolloffScale : 1.0f;
    const float minDistance = source.GetMinDistance();
    const float maxDistance = source.GetMaxDistance();
    float gain = 1.0f;
    switch (source.GetRolloffMode())
    {
    case 0:
        // The scale stretches just the part beyond MinDistance. With a minimum of 1, a distance of
        // 4 and a scale of 2, the distance becomes 7 and the gain 1/7 instead of 1/4.
        if (minDistance < distance && scale != 1.0f)
            distance = minDistance + scale * (distance - minDistance);
        // The floor avoids dividing by zero at the listener's own position. Closer than
        // MinDistance the quotient exceeds 1 and the final clamp brings it back to 1.
        gain = minDistance / std::max(distance, 1e-6f);
        break;
    case 1:
        // With distances 1 to 5, a source at 3 gets (5 - 3) / 4 = 0.5. Equal or reversed distances
        // leave no span to divide by and give full gain.
        gain = maxDistance - minDistance > 0.0f ? (maxDistance - distance) / (maxDistance - minDistance) : 1.0f;
        break;
    case 2:
        // The curve's time axis is the fraction of MaxDistance, so its keys run from 0 to 1 and
        // not in world units.
        gain = maxDistance > 0.0f ? source.GetRolloffCurve().EvaluateWithoutCache(distance / maxDistance) : 1.0f;
        break;
    default:
        break;
    }
    return std::clamp(gain, 0.0f, 1.0f);
}

AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode)
{
    SetOneKey(panLevelCustomCurve, 1.0f);
    SetOneKey(spreadCustomCurve, 0.0f);
    MakeClampedCurve(rolloffCustomCurve);
    // `IsPlaying` trusts a channel as playing while this is false, so it starts true and is
    // cleared once `Play` has started or resumed a channel.
    m_UserPaused = true;
    // The settings go through `SetupGroups`, which needs the manager's system; without a manager
    // the groups are made later, on awake or at the first play.
    if (GetAudioManager() != nullptr)
        ApplyAllSettings();
}

AudioSource::~AudioSource()
{
    // The pointers are nulled there, so this is harmless after `Deactivate` has already released
    // the groups.
    ReleaseChannelGroups();
    if (AudioManager* manager = GetAudioManager())
        manager->RemoveSource(*this);
    // Both list nodes are members of this object; left linked, the lists would point into freed
    // memory.
    m_Node.RemoveFromList();
    m_ScheduledNode.RemoveFromList();
    for (OneShot* shot : m_OneShots)
        delete shot;
    m_OneShots.clear();
}

void AudioSource::InitializeClass()
{
    RegisterMessageHandler(kClassID, kDidAddComponent, &DidAddComponent, Component::kClassID);
}

// The names and their order are the stored format, so a renamed or moved field no longer matches
// existing data. The cone settings, the two ignore-listener flags and the sample position are not
// stored.
template <class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_audioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", 0x800);
    // Pads after the single bool, so that the floats that follow start on an aligned offset; the
    // later calls do the same after their runs of bools.
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(Loop, "Loop");
    transfer.Transfer(Mute, "Mute");
    transfer.Align();
    transfer.Transfer(Priority, "Priority");
    transfer.Transfer(DopplerLevel, "DopplerLevel");
    transfer.Transfer(MinDistance, "MinDistance");
    transfer.Transfer(MaxDistance, "MaxDistance");
    transfer.Transfer(Pan2D, "Pan2D");
    transfer.Transfer(rolloffMode, "rolloffMode");
    transfer.Transfer(BypassEffects, "BypassEffects");
    transfer.Transfer(BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    TransferAnimationCurve(transfer, rolloffCustomCurve, "rolloffCustomCurve", 1);
    TransferAnimationCurve(transfer, panLevelCustomCurve, "panLevelCustomCurve", 1);
    TransferAnimationCurve(transfer, spreadCustomCurve, "spreadCustomCurve", 1);
}

void AudioSource::AwakeAfterLoad(int awakeMode)
{
    const bool active = GetGameObjectPtr() != nullptr && IsActive();
    if (active)
        SetupGroups();
    ApplyAllSettings();
    // Starts the velocity from where the object now stands. Otherwise the first `Update3D` would
    // count the way from the old position as movement: 100 units in a 0.02 second step would be
    // 5000 units per second of false Doppler.
    if ((awakeMode & (kDidLoadFromDisk | kInstantiateOrCreateFromCodeAwakeFromLoad | kActivateAwakeFromLoad)) != 0 &&
        active && GetGameObjectPtr()->GetTransformPtr() != nullptr)
        m_LastPosition = GetGameObjectPtr()->GetTransform().GetPosition();
    // Runs last, so that whatever the base does on awake finds the groups, the settings and the
    // last position in place.
    Behaviour::AwakeAfterLoad(awakeMode);
}

// Brings the stored fields into the ranges the rest of the code counts on, and gives empty curves
// their default keys.
void AudioSource::CheckConsistency()
{
    m_Volume = std::clamp(m_Volume, 0.0f, 1.0f);
    Priority = std::clamp(Priority, 0, 255);
    m_Pitch = std::clamp(m_Pitch, -3.0f, 3.0f);
    DopplerLevel = std::clamp(DopplerLevel, 0.0f, 5.0f);
    MinDistance = std::max(MinDistance, 0.0f);
    // With a MinDistance of 0 this leaves at least 1e-6, as distances are divided by MaxDistance.
    MaxDistance = std::max(MaxDistance, MinDistance + 1e-6f);
    // The default falls from full gain at the source to silence at MaxDistance, time being the
    // fraction of that distance.
    if (rolloffCustomCurve.GetKeyCount() == 0)
    {
        rolloffCustomCurve.AddKey(Keyframe(0.0f, 1.0f));
        rolloffCustomCurve.AddKey(Keyframe(1.0f, 0.0f));
    }
    if (panLevelCustomCurve.GetKeyCount() == 0)
        panLevelCustomCurve.AddKey(Keyframe(0.0f, 1.0f));
    if (spreadCustomCurve.GetKeyCount() == 0)
        spreadCustomCurve.AddKey(Keyframe(0.0f, 0.0f));
    ClampSingleKey(rolloffCustomCurve);
    ClampSingleKey(panLevelCustomCurve);
    // Spread is stored as a fraction of 360 degrees, so the range 0 to 1 fits it as well as the
    // gains.
    ClampSingleKey(spreadCustomCurve);
}

void AudioSource::Reset()
{
    AudioBehaviour::Reset();
    m_Volume = 1.0f;
    m_Pitch = 1.0f;
    Priority = 128;
    DopplerLevel = 1.0f;
    MinDistance = 1.0f;
    MaxDistance = 500.0f;
    Pan2D = 0.0f;
    rolloffMode = 0;
    Loop = Mute = false;
    BypassEffects = BypassListenerEffects = BypassReverbZones = false;
    m_ConeInsideAngle = m_ConeOutsideAngle = 360.0f;
    m_ConeOutsideVolume = 1.0f;
    m_IgnoreListenerPause = false;
    m_PlayOnAwake = true;
    MakeClampedCurve(rolloffCustomCurve);
    MakeClampedCurve(panLevelCustomCurve);
    MakeClampedCurve(spreadCustomCurve);
    // Must follow the emptied curves above: it fills in their default keys, and without it they
    // would evaluate to 0.
    CheckConsistency();
}

// Operation 1 is left out entirely, the base class included, and keeps the groups. For the others
// the groups go last, after the base has run; `SetupGroups` makes new ones when they are next
// needed.
void AudioSource::Deactivate(DeactivateOperation operation)
{
    if (int(operation) == 1)
        return;
    Behaviour::Deactivate(operation);
    ReleaseChannelGroups();
}

void AudioSource::AddToManager()
{
    // A source that already sounds is skipped, because `Play` on a running channel would stop it
    // and start it over.
    if (m_PlayOnAwake && IsPlayMode() && !IsPlaying() && CanPlay())
        Play(0.0);
}

// One-shots end here too, not just the main channel.
void AudioSource::RemoveFromManager() { Stop(true); }

bool AudioSource::CanPlay() const { return GetEnabled() && GetGameObjectPtr() != nullptr && IsActive(); }

// Whether the listener's pause holds this source's channels. The user's own pause is separate and
// is not looked at here.
bool AudioSource::ChannelPausedByManager() const
{
    const AudioManager* manager = GetAudioManager();
    return manager != nullptr && manager->IsPaused() && !m_IgnoreListenerPause;
}

// Hands each live channel to `f` with its volume scale and whether it is the main one. The setters
// store a value and push it through here, so a setting reaches running channels at once. `f` must
// not add or remove one-shots, as the list is being walked.
template <class F>
void AudioSource::ForEachChannel(F&& f)
{
    if (m_Channel != nullptr)
        f(m_Channel, 1.0f, true);
    for (OneShot* shot : m_OneShots)
        f(shot->channel, shot->volumeScale, false);
}

// ---- Settings

void AudioSource::SetVolume(float value)
{
    m_Volume = std::clamp(value, 0.0f, 1.0f);
    // One-shots keep their own scale under the source's volume: at volume 0.5, a one-shot of scale
    // 0.4 plays at 0.2.
    ForEachChannel([&](FMOD::Channel* c, float scale, bool) { c->setVolume(m_Volume * scale); });
}

// Infinite and NaN values are refused with an error and the former pitch stays. Finite values are
// not clamped here; the range -3 to 3 is applied in `CheckConsistency`.
void AudioSource::SetPitch(float value)
{
    if (std::isinf(value))
    {
        ErrorString("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!");
        return;
    }
    if (std::isnan(value))
    {
        ErrorString("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!");
        return;
    }
    m_Pitch = value;
    auto apply = [&](FMOD::Channel* c)
    {
        // Pitch multiplies the sound's default frequency and not the channel's present one, so
        // repeated calls do not add up: pitch 2 on a 44100 Hz sound is 88200 Hz each time. Without
        // a sound the channel is left alone.
        FMOD::Sound* sound = nullptr;
        float frequency = 0.0f;
        if (c->getCurrentSound(&sound) != FMOD_OK || sound == nullptr ||
            sound->getDefaults(&frequency, nullptr, nullptr, nullptr) != FMOD_OK)
            return;
        c->setFrequency(m_Pitch * frequency);
    };
    // Without a clip the main channel plays a filter unit, which has no sound to take a default
    // frequency from.
    if (m_Channel != nullptr && GetAudioClip() != nullptr)
        apply(m_Channel);
    for (OneShot* shot : m_OneShots)
        apply(shot->channel);
}

void AudioSource::SetPriority(int value)
{
    Priority = std::clamp(value, 0, 255);
    ForEachChannel([&](FMOD::Channel* c, float, bool) { c->setPriority(Priority); });
}

void AudioSource::SetMinDistance(float value)
{
    MinDistance = std::max(value, 0.0f);
    ForEachChannel([&](FMOD::Channel* c, float, bool) { c->set3DMinMaxDistance(MinDistance, MaxDistance); });
}

void AudioSource::SetMaxDistance(float value)
{
    // A value below MinDistance is raised to it; equal distances are allowed, and the linear
    // roll-off then gives full gain.
    MaxDistance = std::max(value, MinDistance);
    ForEachChannel([&](FMOD::Channel* c, float, bool) { c->set3DMinMaxDistance(MinDistance, MaxDistance); });
}

void AudioSource::SetPan(float value)
{
    Pan2D = std::clamp(value, -1.0f, 1.0f);
    ForEachChannel([&](FMOD::Channel* c, float, bool) { c->setPan(Pan2D); });
}

void AudioSource::SetDopplerLevel(float value)
{
    DopplerLevel = std::clamp(value, 0.0f, 5.0f);
    ForEachChannel([&](FMOD::Channel* c, float, bool) { c->set3DDopplerLevel(DopplerLevel); });
}

void AudioSource::SetLoop(bool value)
{
    Loop = value;
    // One-shots are kept from looping whatever the source's setting: a looping one would not reach
    // its end, and it is at the end that its record is freed.
    ForEachChannel([&](FMOD::Channel* c, float, bool main)
                   { c->setMode(main && Loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF); });
}

void AudioSource::SetMute(bool value)
{
    Mute = value;
    ForEachChannel([&](FMOD::Channel* c, float, bool) { c->setMute(Mute); });
}

void AudioSource::SetConeInsideAngle(float value)
{
    m_ConeInsideAngle = value;
    ForEachChannel([&](FMOD::Channel* c, float, bool)
                   { c->set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume); });
}

void AudioSource::SetConeOutsideAngle(float value)
{
    m_ConeOutsideAngle = value;
    ForEachChannel([&](FMOD::Channel* c, float, bool)
                   { c->set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume); });
}

void AudioSource::SetConeOutsideVolume(float value)
{
    m_ConeOutsideVolume = std::clamp(value, 0.0f, 1.0f);
    ForEachChannel([&](FMOD::Channel* c, float, bool)
                   { c->set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume); });
}

// Drops any drawn pan curve for a constant one. The getter returns the first key, which for a
// drawn curve is only the value nearest the listener.
void AudioSource::SetPanLevel(float value) { SetOneKey(panLevelCustomCurve, std::clamp(value, 0.0f, 1.0f)); }
float AudioSource::GetPanLevel() const
{
    return panLevelCustomCurve.GetKeyCount() > 0 ? panLevelCustomCurve.GetKey(0).value : 0.0f;
}
// Kept as a fraction of the full circle: 90 degrees is stored as 0.25, and `GetSpread` and
// `Update3D` multiply by 360 again.
void AudioSource::SetSpread(float value) { SetOneKey(spreadCustomCurve, std::clamp(value, 0.0f, 360.0f) / 360.0f); }
float AudioSource::GetSpread() const
{
    return spreadCustomCurve.GetKeyCount() > 0 ? 360.0f * spreadCustomCurve.GetKey(0).value : 0.0f;
}

void AudioSource::SetBypassEffects(bool value)
{
    BypassEffects = value;
    SetupGroups();
}
void AudioSource::SetBypassListenerEffects(bool value)
{
    BypassListenerEffects = value;
    SetupGroups();
}
void AudioSource::SetBypassReverbZones(bool value)
{
    BypassReverbZones = value;
    SetupGroups();
}
void AudioSource::SetIgnoreListenerVolume(bool value)
{
    if (value == m_IgnoreListenerVolume)
        return;
    m_IgnoreListenerVolume = value;
    SetupGroups();
}

// Setting the clip already bound changes nothing and lets it play on. Another clip, or null, first
// ends the main channel and the one-shots, while the old clip is still the bound one.
void AudioSource::SetAudioClip(AudioClip* clip)
{
    const int id = clip != nullptr ? clip->GetInstanceID() : 0;
    if (id == m_audioClip.GetInstanceID())
        return;
    Stop(true);
    m_audioClip.SetInstanceID(id);
}

// ---- Routing

void AudioSource::SetupGroups()
{
    // Can be called again at any time: the groups are made when missing, and the routing, the
    // units' active state and the reverb send are set anew from the present flags.
    AudioManager* manager = GetAudioManager();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr)
        return;
    FMOD::System* system = manager->GetFMODSystem();
    if (m_DryGroup == nullptr)
        LogKitError(system->createChannelGroup("Dry Group", &m_DryGroup));
    if (m_WetGroup == nullptr)
        LogKitError(system->createChannelGroup("Wet Group", &m_WetGroup));
    // Two flags choose among the manager's four groups: past the listener's effects or through
    // them, and with or without the listener's volume. Bypassing the effects alone gives the NoFX
    // group that still follows the volume.
    FMOD::ChannelGroup* output = BypassListenerEffects
                                     ? (m_IgnoreListenerVolume ? manager->GetChannelGroupNoFXIgnoreVolume()
                                                               : manager->GetChannelGroupNoFXUseVolume())
                                     : (m_IgnoreListenerVolume ? manager->GetChannelGroupFXIgnoreVolume()
                                                               : manager->GetChannelGroupFXUseVolume());
    if (output != nullptr && m_DryGroup != nullptr && m_WetGroup != nullptr)
    {
        // Channels play into the dry group and the filter units sit on the wet one. Hanging the
        // dry group straight under the output therefore leads the sound around the units.
        if (BypassEffects)
            LogKitError(output->addGroup(m_DryGroup));
        else
        {
            LogKitError(m_WetGroup->addGroup(m_DryGroup));
            LogKitError(output->addGroup(m_WetGroup));
        }
    }
    std::vector<FMOD::DSP*> units;
    GetFilterDSPs(units, true);
    // The units are also switched off when bypassed, and on again when the bypass ends.
    for (FMOD::DSP* unit : units)
        unit->setActive(!BypassEffects);
    // Reaches just the channels that exist now. A new channel gets its send when `Play` or
    // `PlayOneShot` calls `ApplyAllSettings` after creating it.
    FMOD_REVERB_CHANNELPROPERTIES send{};
    send.Room = BypassReverbZones ? -10000 : 0;
    ForEachChannel([&](FMOD::Channel* c, float, bool) { c->setReverbProperties(&send); });
}

// Sends the stored settings through their own setters, which also clamps them. A new channel needs
// this, since the setters could not reach it before it existed.
void AudioSource::ApplyAllSettings()
{
    SetConeOutsideAngle(m_ConeOutsideAngle);
    SetConeInsideAngle(m_ConeInsideAngle);
    SetConeOutsideVolume(m_ConeOutsideVolume);
    SetupGroups();
    SetDopplerLevel(DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(Priority);
    SetMinDistance(MinDistance);
    // After the minimum, so that a maximum below it is raised to it: 600 and 500 become 600 and
    // 600.
    SetMaxDistance(MaxDistance);
    SetPan(Pan2D);
    SetVolume(m_Volume);
    SetLoop(Loop);
    SetMute(Mute);
    // A channel that plays a filter unit has no clip to ask and keeps the 3D mode that `Play` gave
    // it.
    if (m_Channel != nullptr)
        if (AudioClip* clip = GetAudioClip())
            m_Channel->setMode(clip->Is3D() ? FMOD_3D : FMOD_2D);
}

// The pointers are cleared even when a release fails, so a second call does nothing and
// `SetupGroups` knows to make new groups.
void AudioSource::ReleaseChannelGroups()
{
    if (m_DryGroup != nullptr)
        LogKitError(m_DryGroup->release());
    m_DryGroup = nullptr;
    if (m_WetGroup != nullptr)
        LogKitError(m_WetGroup->release());
    m_WetGroup = nullptr;
}

// Collects the units of built-in and script filters in component order. With `create` missing
// units are made; without it just the existing ones are listed. The result tells whether `units`
// holds anything, so callers pass an empty vector.
bool AudioSource::GetFilterDSPs(std::vector<FMOD::DSP*>& units, bool create)
{
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr)
        return false;
    for (int i = 0; i < go->GetComponentCount(); ++i)
    {
        Component* component = go->GetComponentPtrAtIndex(i);
        FMOD::DSP* unit = nullptr;
        if (::IsDerivedFrom(go->GetComponentClassIDAtIndex(i), AudioFilter::kClassID))
        {
            auto* filter = static_cast<AudioFilter*>(component);
            unit = create ? filter->GetDSP() : filter->GetDSPIfCreated();
        }
        else if (AudioCustomFilter* filter = component != nullptr ? GetScriptFilter(*component, create) : nullptr)
            unit = create ? filter->GetDSP() : filter->GetDSPIfCreated();
        if (unit != nullptr)
            units.push_back(unit);
    }
    return !units.empty();
}

void AudioSource::AssignCustomFilterDSPs()
{
    if (m_WetGroup == nullptr)
        return;
    std::vector<FMOD::DSP*> units;
    GetFilterDSPs(units, true);
    for (FMOD::DSP* unit : units)
    {
        // This unit generates the main channel's sound. Placed in the wet group as well, it would
        // sit in the path of its own output.
        if (unit == m_PlayingDSP)
            continue;
        // Taken out of wherever it is before being added, so that repeated calls do not insert a
        // unit twice.
        LogKitError(unit->remove());
        LogKitError(m_WetGroup->addDSP(unit, nullptr));
    }
}

// The units are shared by the main channel and the one-shots, so they stay until both are gone.
// Then the source leaves the manager as well.
void AudioSource::RemoveFilterUnitsWhenIdle()
{
    if (m_Channel != nullptr || !m_OneShots.empty())
        return;
    std::vector<FMOD::DSP*> units;
    // Without `create`: units should not be made just to be removed.
    GetFilterDSPs(units, false);
    for (FMOD::DSP* unit : units)
        LogKitError(unit->remove());
    if (AudioManager* manager = GetAudioManager())
        manager->RemoveSource(*this);
}

// ---- Playing

AudioManager* AudioSource::PrepareToPlay()
{
    // Null means "do not play". A missing manager or disabled audio is silent; a disabled source
    // or inactive object logs a warning. On success the groups have been set up, ready to take the
    // new channel.
    AudioManager* manager = GetAudioManager();
    if (manager == nullptr || manager->m_DisableAudio)
        return nullptr;
    if (!CanPlay())
    {
        WarningString("Can not play a disabled audio source", GetInstanceID());
        return nullptr;
    }
    SetupGroups();
    return manager;
}

void AudioSource::Play(double delay)
{
    AudioManager* manager = PrepareToPlay();
    if (manager == nullptr)
        return;
    AudioClip* clip = GetAudioClip();
    // A clip that is not ready is not queued for later; the caller has to play again.
    if (clip != nullptr && !clip->ReadyToPlay())
        return;
    if (m_Channel != nullptr)
    {
        // The dry group may have been released and made anew since this channel started, so the
        // channel is attached again.
        m_Channel->setChannelGroup(m_DryGroup);
        bool paused = false;
        // On a resume the delay is not used, and the position is the one where the channel
        // stopped.
        if (m_Channel->getPaused(&paused) == FMOD_OK && paused)
        {
            ApplyAllSettings();
            // The listener's pause still counts: while it holds, the channel stays paused and the
            // source goes to the manager's held list.
            const bool held = ChannelPausedByManager();
            m_Channel->setPaused(held);
            if (clip != nullptr)
                m_Channel->setMode(clip->Is3D() ? FMOD_3D : FMOD_2D);
            // The resume ends the user's pause: a later start-queue pass or manager resume must not hold
            // the channel paused again.
            m_UserPaused = false;
            manager->MoveSourceToList(*this, held);
            return;
        }
        // Restarts the main channel only; one-shots play on.
        Stop(false);
    }
    if (clip != nullptr)
        m_Channel = clip->CreateChannel(this);
    else
    {
        std::vector<FMOD::DSP*> units;
        if (!GetFilterDSPs(units, true))
            return;
        // Without a clip the first unit plays as the main channel: a script filter's unit (its user data
        // is the filter) generates the sound; a built-in filter cannot be played.
        FMOD::DSP* unit = units.front();
        void* user = nullptr;
        if (unit->getUserData(&user) == FMOD_OK && user != nullptr)
        {
            // Tells the filter which source it sounds through; `ForgetMainChannel` takes this
            // back.
            static_cast<AudioCustomFilter*>(user)->SetPlayingSource(this);
            m_PlayingDSP = unit;
            // The unit may still sit in a group as an effect; it has to leave before it plays as a
            // sound of its own.
            unit->remove();
            // Created paused, so that group, settings and position are in place before it is
            // heard.
            LogKitError(manager->GetFMODSystem()->playDSP(kAnyFreeChannel, unit, true, &m_Channel));
            if (m_Channel != nullptr)
                LogKitError(m_Channel->setMode(FMOD_3D));
        }
        else
        {
            char message[512];
            std::snprintf(message, sizeof(message),
                          "Only custom filters can be played. Please add a custom filter or an audioclip to the "
                          "audiosource (%s).",
                          GetGameObjectPtr()->GetName());
            WarningString(message, GetInstanceID());
        }
    }
    if (m_Channel == nullptr)
        return;
    m_Channel->setChannelGroup(m_DryGroup);
    // Needs `m_PlayingDSP` set above, which keeps the playing unit out of the wet group.
    AssignCustomFilterDSPs();
    // Cast to the base first, as a void pointer must be read back as the type it was stored from.
    // One-shots store their record with the low bit set, which tells the two apart.
    m_Channel->setUserData(static_cast<AudioSourceBase*>(this));
    ApplyAllSettings();
    Update3D(m_Channel);
    // Starts from the position last given by `SetTime` or `SetTimeSamples`, also when there was no
    // channel at the time.
    m_Channel->setPosition(m_SamplePosition, FMOD_TIMEUNIT_PCM);
    // Before the unpausing below, so that the delay is arranged by the time the channel may run.
    manager->ScheduleSourceStart(*this, delay);
    m_UserPaused = false;
    const bool held = ChannelPausedByManager();
    m_Channel->setPaused(held);
    manager->MoveSourceToList(*this, held);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale)
{
    AudioManager* manager = PrepareToPlay();
    if (manager == nullptr)
        return;
    if (clip == nullptr || !clip->ReadyToPlay())
        return;
    auto* shot = new OneShot;
    shot->channel = clip->CreateChannel(this);
    AssignCustomFilterDSPs();
    // Without a channel no record enters the list. The loops over the one-shots rely on this and
    // use `channel` without a null test.
    if (shot->channel == nullptr)
    {
        delete shot;
        return;
    }
    // A OneShot from `new` is aligned to more than one byte, so the low bit is free to mark it:
    // 0x1000 is stored as 0x1001. Whoever reads the user data must clear the bit before using the
    // pointer.
    shot->channel->setUserData(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(shot) | 1u));
    shot->clip = clip;
    shot->volumeScale = volumeScale;
    shot->source = this;
    if (m_DryGroup != nullptr)
        shot->channel->setChannelGroup(m_DryGroup);
    if (GameObject* go = GetGameObjectPtr(); go != nullptr && go->GetTransformPtr() != nullptr)
    {
        const FMOD_VECTOR position = ToKit(go->GetTransform().GetPosition());
        // Starts without velocity, so no Doppler shift until the next `Update3D`.
        const FMOD_VECTOR still{0.0f, 0.0f, 0.0f};
        shot->channel->set3DAttributes(&position, &still);
    }
    // Must come before the settings are applied, because `ForEachChannel` finds the new channel
    // through this list.
    m_OneShots.push_back(shot);
    ApplyAllSettings();
    const bool held = ChannelPausedByManager();
    shot->channel->setPaused(held);
    manager->MoveSourceToList(*this, held);
}

// Drops the main channel and its scheduled delays but leaves the one-shots. Also works without a
// channel, so it can be called twice.
void AudioSource::ForgetMainChannel()
{
    m_HasStartDelay = false;
    m_HasEndDelay = false;
    if (m_Channel != nullptr)
        m_Channel->stop();
    m_Channel = nullptr;
    if (m_PlayingDSP != nullptr)
    {
        m_PlayingDSP->remove();
        void* user = nullptr;
        if (m_PlayingDSP->getUserData(&user) == FMOD_OK && user != nullptr)
        {
            auto* filter = static_cast<AudioCustomFilter*>(user);
            // Another source may have taken the filter over in the meantime; its claim must not be
            // cleared.
            if (filter->GetPlayingSource() == this)
                filter->SetPlayingSource(nullptr);
        }
        m_PlayingDSP = nullptr;
    }
}

void AudioSource::Stop(bool stopOneShots)
{
    ForgetMainChannel();
    if (stopOneShots)
    {
        for (OneShot* shot : m_OneShots)
        {
            shot->channel->stop();
            delete shot;
        }
        m_OneShots.clear();
    }
    // Last, because it looks for a remaining channel or one-shot to decide whether the units may
    // go.
    RemoveFilterUnitsWhenIdle();
}

// One-shots are not touched. The channel is kept, and with it the position from which `Play`
// resumes.
void AudioSource::Pause()
{
    m_UserPaused = true;
    if (m_Channel != nullptr)
        m_Channel->setPaused(true);
}

bool AudioSource::IsPlaying() const
{
    if (m_Channel == nullptr)
        return false;
    bool playing = false, paused = false;
    m_Channel->isPlaying(&playing);
    if (m_Channel->getPaused(&paused) != FMOD_OK)
        return false;
    // Counts as playing even while the listener's pause holds the channel, so `AddToManager` does
    // not restart such a source. After a user pause the channel's real state decides.
    if (!m_UserPaused)
        return true;
    return playing && !paused;
}

void AudioSource::PauseOneShots()
{
    for (OneShot* shot : m_OneShots)
        shot->channel->setPaused(true);
}

void AudioSource::ResumeOneShots()
{
    // Resumed one-shots still stay paused while the listener's pause holds this source.
    const bool held = ChannelPausedByManager();
    for (OneShot* shot : m_OneShots)
        shot->channel->setPaused(held);
}

void AudioSource::SetScheduledStartTime(double time)
{
    // The flag is set only when a delay was really given to a channel, so `ShiftScheduledDelays`
    // moves no delay that was not set.
    if (SetClockDelay(m_Channel, FMOD_DELAYTYPE_DSPCLOCK_START, time))
        m_HasStartDelay = true;
}

void AudioSource::SetScheduledEndTime(double time)
{
    if (SetClockDelay(m_Channel, FMOD_DELAYTYPE_DSPCLOCK_END, time))
        m_HasEndDelay = true;
}

// Moves the scheduled start and end later by the ticks given, so a pause does not eat into them: a
// start at 96000 shifted by 4800 becomes 100800.
void AudioSource::ShiftScheduledDelays(uint64_t ticks)
{
    if (m_Channel == nullptr)
        return;
    auto shift = [&](FMOD_DELAYTYPE type)
    {
        unsigned hi = 0, lo = 0;
        m_Channel->getDelay(type, &hi, &lo);
        // Added as one 64-bit value so that a carry reaches the high half: a low half of
        // 0xFFFFFFFF plus 1 gives 0 and raises the high half by one.
        const uint64_t moved = Combine(hi, lo) + ticks;
        m_Channel->setDelay(type, unsigned(moved >> 32), unsigned(moved & 0xFFFFFFFFu));
    };
    if (m_HasStartDelay)
        shift(FMOD_DELAYTYPE_DSPCLOCK_START);
    if (m_HasEndDelay)
        shift(FMOD_DELAYTYPE_DSPCLOCK_END);
}

// Takes the ended channel for the main one or looks it up among the one-shots; a null or unknown
// channel is ignored.
void AudioSource::ChannelEnded(FMOD::Channel* channel)
{
    if (channel == nullptr)
        return;
    if (channel == m_Channel)
        ForgetMainChannel();
    else
    {
        auto it = std::find_if(m_OneShots.begin(), m_OneShots.end(),
                               [&](const OneShot* shot) { return shot->channel == channel; });
        if (it == m_OneShots.end())
            return;
        OneShot* shot = *it;
        // Out of the list before it is deleted, so the list holds no freed record.
        m_OneShots.erase(it);
        shot->channel->stop();
        delete shot;
    }
    RemoveFilterUnitsWhenIdle();
}

void AudioSource::CleanupBeforeAudioShutdown()
{
    // Channels end first, then the filter units go, and last the groups that held both. The kit's
    // system must still exist, as all three steps call into it.
    Stop(true);
    if (GameObject* go = GetGameObjectPtr())
        ReleaseFilterDSPsOfGameObject(*go);
    ReleaseChannelGroups();
}

// ---- Per frame

void AudioSource::DecideVelocityUpdateMode()
{
    // 0 means undecided. Once the manager gives another value it is kept, and the source is then
    // updated in just one of the two passes: 1 in `FixedUpdate`, 2 in `Update`.
    if (m_VelocityUpdateMode == 0 && GetGameObjectPtr() != nullptr)
        m_VelocityUpdateMode = AudioManager::GetVelocityUpdateMode(*GetGameObjectPtr());
}

void AudioSource::Update()
{
    DecideVelocityUpdateMode();
    if (m_VelocityUpdateMode == 2)
        UpdateSource();
}

void AudioSource::FixedUpdate()
{
    DecideVelocityUpdateMode();
    if (m_VelocityUpdateMode == 1)
        UpdateSource();
}

void AudioSource::UpdateSource()
{
    if (!GetEnabled() || GetGameObjectPtr() == nullptr || !IsActive())
        return;
    // The index moves on only past a kept one-shot. After an erase the next one has slid into the
    // same place: with B ended in A, B, C, index 1 then holds C.
    for (size_t i = 0; i < m_OneShots.size();)
    {
        OneShot* shot = m_OneShots[i];
        bool playing = true;
        shot->channel->isPlaying(&playing);
        // `Update3D` also returns false for a handle the kit no longer knows, which ends the
        // one-shot just as a finished sound does.
        if (playing && Update3D(shot->channel))
        {
            ++i;
            continue;
        }
        shot->channel->stop();
        delete shot;
        m_OneShots.erase(m_OneShots.begin() + std::ptrdiff_t(i));
    }
    if (m_Channel != nullptr)
    {
        bool paused = false;
        // The kit has already taken the channel back, so the pointer and its delays are dropped
        // without a call to stop it.
        if (m_Channel->getPaused(&paused) == FMOD_ERR_INVALID_HANDLE)
        {
            m_HasStartDelay = false;
            m_HasEndDelay = false;
            m_Channel = nullptr;
        }
        else if (!paused)
            Update3D(m_Channel);
    }
}

// Gives the channel its position, velocity and distance-driven settings. False means the channel
// cannot be updated, through a dead handle or a missing transform; `UpdateSource` then ends a
// one-shot.
bool AudioSource::Update3D(FMOD::Channel* channel)
{
    if (channel == nullptr)
        return false;
    bool playing = false;
    if (channel->isPlaying(&playing) == FMOD_ERR_INVALID_HANDLE)
        return false;
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || go->GetTransformPtr() == nullptr)
        return false;
    const Transform& transform = go->GetTransform();
    const Vector3f position = transform.GetPosition();
    // A rigid body's own velocity waits for the physics module's velocity query; until then the
    // displacement over the step stands for it.
    const TimeManager* time = GetTimeManagerPtr();
    const float inverseStep = time != nullptr ? time->GetInvDeltaTime() : 1.0f;
    // Moving 0.5 units in a 0.02 second step gives 0.5 * 50 = 25 units per second. Without a time
    // manager the factor is 1.
    const Vector3f velocity = (position - m_LastPosition) * inverseStep;
    Vector3f euler = EulerFromQuaternion(transform.GetRotation());
    const float length = std::sqrt(euler.x * euler.x + euler.y * euler.y + euler.z * euler.z);
    euler = length > 1e-5f ? euler * (1.0f / length) : Vector3f(0.0f, 0.0f, 0.0f);
    FMOD_VECTOR orientation = ToKit(euler);
    channel->set3DConeOrientation(&orientation);
    const FMOD_VECTOR kitPosition = ToKit(position), kitVelocity = ToKit(velocity);
    channel->set3DAttributes(&kitPosition, &kitVelocity);
    AudioManager* manager = GetAudioManager();
    if (manager != nullptr && manager->GetActiveListener() != nullptr && manager->GetFMODSystem() != nullptr)
    {
        FMOD_VECTOR ear{};
        manager->GetFMODSystem()->get3DListenerAttributes(0, &ear, nullptr, nullptr, nullptr);
        const float dx = position.x - ear.x, dy = position.y - ear.y, dz = position.z - ear.z;
        // Distance to the listener as a fraction of MaxDistance, the time axis of the curves
        // below: 250 units of 500 is 0.5.
        const float n = std::sqrt(dx * dx + dy * dy + dz * dz) / MaxDistance;
        channel->set3DPanLevel(EvaluateInRange(panLevelCustomCurve, n));
        if (GetAudioClip() != nullptr)
            channel->set3DSpread(EvaluateInRange(spreadCustomCurve, n) * 360.0f);
        for (int i = 0; i < go->GetComponentCount(); ++i)
        {
            if (go->GetComponentClassIDAtIndex(i) != AudioLowPassFilter::kClassID)
                continue;
            auto* lowPass = static_cast<AudioLowPassFilter*>(go->GetComponentPtrAtIndex(i));
            // Fewer than two keys means no drawn curve, so the cutoff set on the filter stays. The
            // first low-pass filter found is the only one looked at.
            if (lowPass->lowpassLevelCustomCurve.GetKeyCount() < 2)
                break;
            // The curve sets how strongly to filter: 0 gives 22000 Hz, 0.5 gives 11005 Hz and 1
            // gives 10 Hz.
            lowPass->m_CutoffFrequency = 22000.0f - 21990.0f * EvaluateInRange(lowPass->lowpassLevelCustomCurve, n);
            lowPass->Update();
            break;
        }
    }
    // Kept for the next step's displacement, so it must come after the velocity is computed.
    m_LastPosition = position;
    return true;
}

// ---- Time and output

float AudioSource::GetTime() const
{
    // A live channel gives its own position in whole milliseconds. Without one the stored start
    // position is converted by the clip's rate: 22050 samples at 44100 Hz is 0.5 seconds.
    if (m_Channel != nullptr)
    {
        unsigned ms = 0;
        m_Channel->getPosition(&ms, FMOD_TIMEUNIT_MS);
        return float(ms) / 1000.0f;
    }
    if (AudioClip* clip = GetAudioClip(); clip != nullptr && clip->GetFrequency() > 0)
        return float(m_SamplePosition) / float(clip->GetFrequency());
    return 0.0f;
}

namespace
{
// A float count as an unsigned one: NaN and negative counts are 0, counts past the range its largest value.
unsigned ClampedCount(float count)
{
    // Written as a negated comparison because NaN fails every comparison, and `count <= 0` would
    // let it through.
    if (!(count > 0.0f))
        return 0u;
    // The limit is 2 to the power 32; converting a float of that size or more to a 32-bit unsigned
    // is undefined.
    return count >= 4294967296.0f ? UINT32_MAX : unsigned(count);
}
} // namespace

// Moves the live channel in milliseconds and stores the same time in samples for the next fresh
// start: 1.5 seconds at 44100 Hz is 1500 ms and 66150 samples. Without a clip there is no rate,
// and 0 is stored.
void AudioSource::SetTime(float seconds)
{
    if (m_Channel != nullptr)
        m_Channel->setPosition(ClampedCount(seconds * 1000.0f), FMOD_TIMEUNIT_MS);
    AudioClip* clip = GetAudioClip();
    m_SamplePosition = clip != nullptr ? ClampedCount(float(clip->GetFrequency()) * seconds) : 0u;
}

unsigned AudioSource::GetTimeSamples() const
{
    // The stored position is the answer when there is no channel to ask.
    unsigned samples = m_SamplePosition;
    if (m_Channel != nullptr)
        m_Channel->getPosition(&samples, FMOD_TIMEUNIT_PCM);
    return samples;
}

void AudioSource::SetTimeSamples(unsigned samples)
{
    if (m_Channel != nullptr)
        m_Channel->setPosition(samples, FMOD_TIMEUNIT_PCM);
    m_SamplePosition = samples;
}

// Without a channel `out` is left untouched, so the caller must fill it beforehand if it reads it
// regardless.
void AudioSource::GetOutputData(float* out, int count, int channelOffset) const
{
    if (m_Channel != nullptr)
        m_Channel->getWaveData(out, count, channelOffset);
}

// As with the output data, nothing is written without a channel. `window` is passed on as the
// kit's window type without a range check.
void AudioSource::GetSpectrumData(float* out, int count, int channelOffset, int window) const
{
    if (m_Channel != nullptr)
        m_Channel->getSpectrum(out, count, channelOffset, FMOD_DSP_FFT_WINDOW(window));
}

// Names `InitializeClass` as the class's init function, which is how the handler for added
// components gets registered.
VORNA_REGISTER_CLASS(AudioSource, AudioBehaviour, kConcrete, .init = &AudioSource::InitializeClass)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(AudioSource)
