// The audio manager: the global manager that owns the sound kit's system for the process, its master group
// and the four channel groups sources play through, and the project's audio settings.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "Runtime/Audio/AudioRegistry.h"
#include "Runtime/Managers/GameManager.h"

namespace FMOD
{
class System;
class Sound;
class Channel;
class ChannelGroup;
} // namespace FMOD
struct FMOD_CREATESOUNDEXINFO;
struct Vector3f;
class GameObject;
class WWW;
class AudioScriptBufferManager;

// The driver data handed to the kit's init: the audio-session category (4 prepared for recording, else 2
// when the game overrides other applications' music, else 1), the force-speaker byte and the
// mix-with-other-applications byte.
struct AudioDriverData
{
    uint32_t audioSessionCategory = 1;
    uint8_t forceSpeakerOutput = 0;
    uint8_t mixWithOthers = 1;
};

class AudioManager : public GlobalGameManager
{
public:
    static constexpr int kClassID = 11;

    AudioManager(MemoryLabel label, ObjectCreationMode mode);
    ~AudioManager() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;
    static void RegisterClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Per frame and per fixed step; nothing while there is no system.
    void Update();
    void FixedUpdate();
    void SetPause(bool paused);
    bool IsPaused() const { return m_IsPaused; }
    float GetVolume() const { return m_CurrentVolume; }

    bool InitializeAudioSystem();
    void ShutdownAudioSystem();
    void ReloadAudioSystem();

    FMOD::Sound* CreateSound(const char* pathOrData, unsigned int mode, FMOD_CREATESOUNDEXINFO* exinfo,
                             bool useHardware);
    // A sound read from a download through the clip's download file callbacks; null without a system.
    FMOD::Sound* CreateSoundFromWWW(WWW* download, bool is3D, int type, int format, int frequency, int channels,
                                    bool stream, bool compressed);
    FMOD::Channel* PlaySound(FMOD::Sound* sound, bool paused);
    void SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& forward,
                               const Vector3f& up);
    // 1 (fixed) when the game object or an ancestor has a rigid body (class 54 or derived), else 2 (dynamic).
    static int GetVelocityUpdateMode(GameObject& gameObject);
    // The kit's system callback: a changed device list selects the default device again.
    static int DeviceListChanged(FMOD::System* system, int type, void* data1, void* data2);

    // Registries. Linking a member where it already is changes nothing; a move or schedule first unlinks.
    void AddListener(AudioListenerBase& listener) { m_Listeners.PushFront(listener.m_ListenerNode); }
    void RemoveListener(AudioListenerBase& listener) { listener.m_ListenerNode.RemoveFromList(); }
    // The newest listener, or null.
    AudioListenerBase* GetActiveListener() const { return m_Listeners.Front(); }
    void AddReverbZone(AudioReverbZoneBase& zone) { m_ReverbZones.PushFront(zone.m_ZoneNode); }
    void RemoveReverbZone(AudioReverbZoneBase& zone) { zone.m_ZoneNode.RemoveFromList(); }
    void MoveSourceToList(AudioSourceBase& source, bool paused);
    void ScheduleSourceStart(AudioSourceBase& source, double start);
    void RemoveSource(AudioSourceBase& source);
    bool IsSourcePlayingListed(const AudioSourceBase& source) const { return m_Sources.Contains(source.m_Node); }
    bool IsSourcePausedListed(const AudioSourceBase& source) const { return m_PausedSources.Contains(source.m_Node); }
    bool IsSourceQueued(const AudioSourceBase& source) const
    {
        return m_ScheduledSources.Contains(source.m_ScheduledNode);
    }
    // The mixer clock minus the time spent paused.
    uint64_t GetDSPClock() const;
    // The mixer clock ticks spent paused so far.
    uint64_t GetAccumulatedPauseTicks() const { return m_AccumulatedPauseTicks; }

    FMOD::System* GetFMODSystem() const { return m_FMODSystem; }
    FMOD::ChannelGroup* GetMasterGroup() const { return m_MasterGroup; }
    FMOD::ChannelGroup* GetChannelGroupFXIgnoreVolume() const { return m_FXIgnoreVolume; }
    FMOD::ChannelGroup* GetChannelGroupFXUseVolume() const { return m_FXUseVolume; }
    FMOD::ChannelGroup* GetChannelGroupNoFXIgnoreVolume() const { return m_NoFXIgnoreVolume; }
    FMOD::ChannelGroup* GetChannelGroupNoFXUseVolume() const { return m_NoFXUseVolume; }
    int GetEffectiveSpeakerMode() const { return m_EffectiveSpeakerMode; }
    const AudioDriverData& GetDriverData() const { return m_DriverData; }

    // The kit's text and code of the last failed call made through the manager (any thread).
    std::string GetLastError() const;
    int GetLastErrorCode() const;
    // A result of 0 is true; any other is stored as the last error, logged after `message`, and false.
    bool CheckResult(int result, const char* message);

    // Serialized settings.
    float m_Volume = 1.0f;
    float m_RolloffScale = 1.0f;
    float m_SpeedOfSound = 347.0f;
    float m_DopplerFactor = 1.0f;
    int m_DefaultSpeakerMode = 2;
    int m_DSPBufferSize = 0;
    bool m_DisableAudio = false;

private:
    bool SetupOutput();
    // Keeps the error of a failed creation (nothing logged), else turns looping off; the sound or null.
    FMOD::Sound* FinishSound(int result, FMOD::Sound* sound);
    void ProcessStartQueue();
    uint64_t ReadDSPClock() const;

    float m_CurrentVolume = 1.0f;
    bool m_IsPaused = false;
    FMOD::System* m_FMODSystem = nullptr;
    FMOD::ChannelGroup* m_MasterGroup = nullptr;
    FMOD::ChannelGroup* m_FXIgnoreVolume = nullptr;
    FMOD::ChannelGroup* m_FXUseVolume = nullptr;
    FMOD::ChannelGroup* m_NoFXIgnoreVolume = nullptr;
    FMOD::ChannelGroup* m_NoFXUseVolume = nullptr;
    int m_EffectiveSpeakerMode = 2;
    int m_DriverCaps = 0;
    int m_ControlPanelSpeakerMode = 2;
    AudioDriverData m_DriverData;
    uint64_t m_AccumulatedPauseTicks = 0;
    uint64_t m_PauseStartTicks = 0;
    mutable std::mutex m_ErrorLock;
    std::string m_LastErrorString;
    int m_LastErrorCode = 0;
    AudioList<AudioSourceBase> m_Sources;
    AudioList<AudioSourceBase> m_PausedSources;
    AudioList<AudioSourceBase> m_ScheduledSources;
    AudioList<AudioListenerBase> m_Listeners;
    AudioList<AudioReverbZoneBase> m_ReverbZones;
};

// The kit's memory routed to the engine's labelled allocators (16-byte aligned): stream file and decode
// buffers (types 1 and 2) to "FMODStream", sample data (4) to "FMODSample", DSP buffers (8) to
// "FMODExtraDSP", every other type to "FMOD". Only the low 16 bits of the type choose. Any thread.
void* FMODAllocate(unsigned int size, unsigned int type, const char* source);
void* FMODReallocate(void* pointer, unsigned int size, unsigned int type, const char* source);
void FMODFree(void* pointer, unsigned int type, const char* source);
// The label of a kit memory type (the MemoryLabelIdentifier value).
MemLabelIdentifier FMODMemoryLabelOf(unsigned int type);
// The kit's distance attenuation: the source of the channel's user data decides; 0 without one.
float RolloffCallback(FMOD::Channel* channel, float distance);

AudioManager* GetAudioManager();
void RegisterClass_AudioManager();

// Installs the audio module in the engine's audio slot (class start-up) and removes it (class clean-up).
void InstallAudioModule();
void RemoveAudioModule();
