// AudioSource (ClassID 82): plays clips at its game object's position. One main channel (Play/Stop/Pause)
// and any number of overlapping one-shots play into the source's "Dry Group", which feeds its "Wet Group"
// (holding the game object's audio filters) or, bypassing effects, the manager's output group directly.
// Starts and delays are kept on the mixer's 64-bit frame clock. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioRegistry.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/PPtr.h"

namespace FMOD
{
class Channel;
class ChannelGroup;
class DSP;
} // namespace FMOD
class AudioClip;
class AudioManager;
class AudioSource;
float AudioSourceRolloff(const AudioSource& source, float distance);

class AudioSource : public AudioBehaviour, public AudioSourceBase
{
public:
    static constexpr int kClassID = 82;

    AudioSource(MemoryLabel label, ObjectCreationMode mode);
    ~AudioSource() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void RegisterClass();
    static void InitializeClass();

    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // AudioSourceBase: the manager's per-frame and per-fixed-step calls, pause and resume.
    void Update() override;
    void FixedUpdate() override;
    FMOD::Channel* GetMainChannel() const override { return m_Channel; }
    bool IsPlaying() const override;
    void Pause() override;
    void PauseOneShots() override;
    void ResumeOneShots() override;
    // 0 now, < 0 a delay from now in seconds, > 0 a time on the mixer clock in seconds.
    void Play(double delay) override;
    bool HasScheduledStartOrEnd() const override { return m_HasStartDelay || m_HasEndDelay; }
    void ShiftScheduledDelays(uint64_t ticks) override;
    float GetRolloffGain(float distance) const override { return AudioSourceRolloff(*this, distance); }
    void ChannelEnded(FMOD::Channel* channel) override;
    void ReleaseAudioObjects() override { CleanupBeforeAudioShutdown(); }

    void PlayOneShot(AudioClip* clip, float volumeScale);
    void Stop(bool stopOneShots);
    void SetScheduledStartTime(double time);
    void SetScheduledEndTime(double time);
    void CleanupBeforeAudioShutdown();

    AudioClip* GetAudioClip() const { return m_audioClip.Get(); }
    void SetAudioClip(AudioClip* clip);

    // Setters store the clamped value and hand it to the main channel and every one-shot.
    void SetVolume(float value);
    float GetVolume() const { return m_Volume; }
    void SetPitch(float value);
    float GetPitch() const { return m_Pitch; }
    void SetPriority(int value);
    int GetPriority() const { return Priority; }
    void SetMinDistance(float value);
    float GetMinDistance() const { return MinDistance; }
    void SetMaxDistance(float value);
    float GetMaxDistance() const { return MaxDistance; }
    void SetPan(float value);
    float GetPan() const { return Pan2D; }
    void SetDopplerLevel(float value);
    float GetDopplerLevel() const { return DopplerLevel; }
    void SetLoop(bool value);
    bool GetLoop() const { return Loop; }
    void SetMute(bool value);
    bool GetMute() const { return Mute; }
    void SetConeInsideAngle(float value);
    void SetConeOutsideAngle(float value);
    void SetConeOutsideVolume(float value);
    void SetPanLevel(float value);
    float GetPanLevel() const;
    void SetSpread(float value);
    float GetSpread() const;
    void SetBypassEffects(bool value);
    bool GetBypassEffects() const { return BypassEffects; }
    void SetBypassListenerEffects(bool value);
    void SetBypassReverbZones(bool value);
    void SetIgnoreListenerVolume(bool value);
    bool GetIgnoreListenerVolume() const { return m_IgnoreListenerVolume; }
    void SetRolloffMode(int mode) { rolloffMode = mode; }
    int GetRolloffMode() const { return rolloffMode; }
    const AnimationCurve& GetRolloffCurve() const { return rolloffCustomCurve; }
    AnimationCurve& GetRolloffCurve() { return rolloffCustomCurve; }
    void SetIgnoreListenerPause(bool value) { m_IgnoreListenerPause = value; }
    bool GetIgnoreListenerPause() const { return m_IgnoreListenerPause; }
    void SetPlayOnAwake(bool value) { m_PlayOnAwake = value; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetVelocityUpdateMode(int mode) { m_VelocityUpdateMode = mode; }
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }

    float GetTime() const;
    void SetTime(float seconds);
    unsigned GetTimeSamples() const;
    void SetTimeSamples(unsigned samples);

    void GetOutputData(float* out, int count, int channelOffset) const;
    void GetSpectrumData(float* out, int count, int channelOffset, int window) const;

    // Routing: the groups made when missing, the dry group under the wet one or (bypassing effects) under
    // the output group, filter units switched by the bypass, the reverb send on every channel.
    void SetupGroups();
    void ApplyAllSettings();
    // The units of the game object's audio filters, in component order; true when there is any.
    bool GetFilterDSPs(std::vector<FMOD::DSP*>& units, bool create);
    void AssignCustomFilterDSPs();

    const std::vector<OneShot*>& GetOneShots() const { return m_OneShots; }
    FMOD::ChannelGroup* GetDryGroup() const { return m_DryGroup; }
    FMOD::ChannelGroup* GetWetGroup() const { return m_WetGroup; }
    bool HasEndDelay() const { return m_HasEndDelay; }
    bool IsUserPaused() const { return m_UserPaused; }

private:
    void ReleaseChannelGroups();
    void UpdateSource();
    bool Update3D(FMOD::Channel* channel);
    void DecideVelocityUpdateMode();
    bool CanPlay() const;
    // The checks both play forms start with (audio on, the source enabled and active, with the warning
    // otherwise), then the groups set up; the manager, or null when nothing may play.
    AudioManager* PrepareToPlay();
    bool ChannelPausedByManager() const;
    void ForgetMainChannel();
    void RemoveFilterUnitsWhenIdle();
    template <class F>
    void ForEachChannel(F&& f);

    AnimationCurve panLevelCustomCurve;
    AnimationCurve spreadCustomCurve;
    AnimationCurve rolloffCustomCurve;
    float m_ConeInsideAngle = 360.0f;
    float m_ConeOutsideAngle = 360.0f;
    float m_ConeOutsideVolume = 1.0f;
    int Priority = 128;
    float DopplerLevel = 1.0f;
    float MinDistance = 1.0f;
    float MaxDistance = 500.0f;
    float Pan2D = 0.0f;
    float m_Pitch = 1.0f;
    float m_Volume = 1.0f;
    int rolloffMode = 0;
    bool Loop = false;
    bool Mute = false;
    bool BypassEffects = false;
    bool BypassListenerEffects = false;
    bool BypassReverbZones = false;
    std::vector<OneShot*> m_OneShots;
    PPtr<AudioClip> m_audioClip;
    FMOD::Channel* m_Channel = nullptr;
    FMOD::ChannelGroup* m_DryGroup = nullptr;
    FMOD::ChannelGroup* m_WetGroup = nullptr;
    bool m_IgnoreListenerVolume = false;
    bool m_PlayOnAwake = true;
    bool m_HasEndDelay = false;
    int m_VelocityUpdateMode = 0;
    Vector3f m_LastPosition = Vector3f(0.0f, 0.0f, 0.0f);
    unsigned m_SamplePosition = 0;
    FMOD::DSP* m_PlayingDSP = nullptr;
};

void RegisterClass_AudioSource();
