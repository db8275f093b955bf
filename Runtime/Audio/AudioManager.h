// The audio manager: the global manager that owns the sound kit's system for the process, its master group
// and the four channel groups sources play through, and the project's audio settings.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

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
    FMOD::Channel* PlaySound(FMOD::Sound* sound, bool paused);
    void SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& forward,
                               const Vector3f& up);
    // The mixer clock minus the time spent paused.
    uint64_t GetDSPClock() const;

    FMOD::System* GetFMODSystem() const { return m_FMODSystem; }
    FMOD::ChannelGroup* GetMasterGroup() const { return m_MasterGroup; }
    FMOD::ChannelGroup* GetChannelGroupFXIgnoreVolume() const { return m_FXIgnoreVolume; }
    FMOD::ChannelGroup* GetChannelGroupFXUseVolume() const { return m_FXUseVolume; }
    FMOD::ChannelGroup* GetChannelGroupNoFXIgnoreVolume() const { return m_NoFXIgnoreVolume; }
    FMOD::ChannelGroup* GetChannelGroupNoFXUseVolume() const { return m_NoFXUseVolume; }
    int GetEffectiveSpeakerMode() const { return m_EffectiveSpeakerMode; }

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
    uint64_t m_AccumulatedPauseTicks = 0;
    uint64_t m_PauseStartTicks = 0;
    mutable std::mutex m_ErrorLock;
    std::string m_LastErrorString;
    int m_LastErrorCode = 0;
};

AudioManager* GetAudioManager();
void RegisterClass_AudioManager();

// Installs the audio module in the engine's audio slot (class start-up) and removes it (class clean-up).
void InstallAudioModule();
void RemoveAudioModule();
