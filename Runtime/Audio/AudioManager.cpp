#include "Runtime/Audio/AudioManager.h"

#include <cctype>
#include <cstdlib>

#include "Platform/Audio/fmod.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioServices.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Core/CommandLine.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
FMOD_VECTOR ToFMOD(const Vector3f& v) { return {v.x, v.y, v.z}; }

// The module the engine calls through its audio slot.
class AudioModuleImpl : public AudioModule
{
public:
    void PauseAll(bool paused) override
    {
        if (AudioManager* manager = GetAudioManager())
            manager->SetPause(paused);
    }
    void FixedUpdate() override
    {
        if (AudioManager* manager = GetAudioManager())
            manager->FixedUpdate();
    }
    void Update() override
    {
        if (AudioManager* manager = GetAudioManager())
            manager->Update();
    }
    bool IsFormatSupported(const char* extension) override
    {
        std::string lower = extension != nullptr ? extension : "";
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        const int type = GetAudioTypeFromExtension(lower);
        return type != 0 && type != FMOD_SOUND_TYPE_OGGVORBIS;
    }
    void ReloadAudioSettings(int awakeMode) override
    {
        if (AudioManager* manager = GetAudioManager())
            manager->AwakeAfterLoad(awakeMode);
    }
    int SetCustomFilterBypass(FMOD::DSP* dsp, bool bypass) override
    {
        return dsp != nullptr ? dsp->setBypass(bypass) : FMOD_ERR_INVALID_PARAM;
    }
    // There are no video textures yet.
    void StopVideoTextures() override {}
    void UpdateVideoTextures() override {}
    void SuspendVideoTextures() override {}
};

AudioModuleImpl* gModule = nullptr;

void InitializeAudioClass() { InstallAudioModule(); }
void CleanupAudioClass() { RemoveAudioModule(); }
} // namespace

void InstallAudioModule()
{
    if (gModule == nullptr)
        gModule = new AudioModuleImpl;
    SetIAudio(gModule);
}

void RemoveAudioModule()
{
    if (GetIAudio() == gModule)
        SetIAudio(nullptr);
    delete gModule;
    gModule = nullptr;
}

AudioManager::AudioManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

AudioManager::~AudioManager()
{
    ShutdownAudioSystem();
    if (m_FMODSystem != nullptr)
        m_FMODSystem->release();
    m_FMODSystem = nullptr;
}

template <class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume", 2048);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
    transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
}

std::string AudioManager::GetLastError() const
{
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    return m_LastErrorString;
}

int AudioManager::GetLastErrorCode() const
{
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    return m_LastErrorCode;
}

bool AudioManager::CheckResult(int result, const char* message)
{
    if (result == FMOD_OK)
        return true;
    const char* text = FMOD_ErrorString(result);
    {
        std::lock_guard<std::mutex> lock(m_ErrorLock);
        m_LastErrorString = text;
        m_LastErrorCode = result;
    }
    LogMessage((std::string(message) + text).c_str(), 0, "", 0, LogModeError);
    return false;
}

bool AudioManager::SetupOutput()
{
    int drivers = 0;
    if (!CheckResult(m_FMODSystem->getNumDrivers(&drivers), "FMOD failed to get number of drivers ... "))
        return false;
    if (drivers == 0 || m_DisableAudio)
        if (!CheckResult(m_FMODSystem->setOutput(FMOD_OUTPUTTYPE_NOSOUND),
                         "FMOD failed to initialize nosound device ... "))
            return false;
    int driver = 0;
    m_FMODSystem->getDriver(&driver);
    unsigned caps = 0;
    FMOD_SPEAKERMODE controlPanel = FMOD_SPEAKERMODE_STEREO;
    if (!CheckResult(m_FMODSystem->getDriverCaps(driver, &caps, nullptr, &controlPanel),
                     "FMOD failed to get driver capabilities ... "))
        return false;
    m_DriverCaps = int(caps);
    m_ControlPanelSpeakerMode = controlPanel;
    int effective = m_DefaultSpeakerMode;
    if (m_ControlPanelSpeakerMode < m_DefaultSpeakerMode && m_DefaultSpeakerMode != FMOD_SPEAKERMODE_SRS5_1_MATRIX)
        effective = m_ControlPanelSpeakerMode;
    FMOD_RESULT result = m_FMODSystem->setSpeakerMode(FMOD_SPEAKERMODE(effective));
    if (result != FMOD_OK)
    {
        LogMessage(
            "FMOD could not set speaker mode to the one specified in the project settings. Falling back to stereo.", 0,
            "", 0, LogModeError);
        result = m_FMODSystem->setSpeakerMode(FMOD_SPEAKERMODE_STEREO);
    }
    if (!CheckResult(result, "FMOD failed to set speaker mode ... "))
        return false;
    const bool profile = CommandLineHasFlag("fmodprofiler");
    if (m_DSPBufferSize != 0 && !CheckResult(m_FMODSystem->setDSPBufferSize(unsigned(m_DSPBufferSize), 4),
                                             "FMOD failed to set DSP Buffer size ... "))
        return false;
    return CheckResult(m_FMODSystem->init(100, profile ? FMOD_INIT_ENABLE_PROFILE : FMOD_INIT_NORMAL, nullptr),
                       "FMOD failed to initialize ... ");
}

bool AudioManager::InitializeAudioSystem()
{
    const std::string level = CommandLineFirstValue("fmoddebuglevel");
    FMOD::Debug_SetLevel(level.empty() ? 0u : unsigned(std::atoi(level.c_str())));
    if (m_FMODSystem == nullptr)
    {
        FMOD::Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, 0xFFFFFFFFu);
        if (!CheckResult(FMOD::System_Create(&m_FMODSystem), "FMOD failed to initialize ... "))
            return false;
    }
    if (!SetupOutput())
        return false;
    if (!CheckResult(m_FMODSystem->setStreamBufferSize(64000, FMOD_TIMEUNIT_RAWBYTES),
                     "FMOD failed to initialize ... "))
        return false;
    if (!CheckResult(m_FMODSystem->setCallback(nullptr), "FMOD failed to setup system callbacks ... "))
        return false;
    if (!CheckResult(m_FMODSystem->set3DRolloffCallback(nullptr), "FMOD failed to setup channel callbacks ... "))
        return false;
    const char* groupsMessage = "FMOD failed to setup channel groups ... ";
    if (!CheckResult(m_FMODSystem->getMasterChannelGroup(&m_MasterGroup), groupsMessage) ||
        !CheckResult(m_FMODSystem->createChannelGroup("FX_IgnoreVol", &m_FXIgnoreVolume), groupsMessage) ||
        !CheckResult(m_FMODSystem->createChannelGroup("FX_UseVol", &m_FXUseVolume), groupsMessage) ||
        !CheckResult(m_FMODSystem->createChannelGroup("NoFX_IgnoreVol", &m_NoFXIgnoreVolume), groupsMessage) ||
        !CheckResult(m_FMODSystem->createChannelGroup("NoFX_UseVol", &m_NoFXUseVolume), groupsMessage) ||
        !CheckResult(m_MasterGroup->addGroup(m_FXIgnoreVolume), groupsMessage) ||
        !CheckResult(m_FXIgnoreVolume->addGroup(m_FXUseVolume), groupsMessage) ||
        !CheckResult(m_MasterGroup->addGroup(m_NoFXIgnoreVolume), groupsMessage) ||
        !CheckResult(m_NoFXIgnoreVolume->addGroup(m_NoFXUseVolume), groupsMessage))
        return false;
    m_EffectiveSpeakerMode = m_DefaultSpeakerMode;
    return true;
}

void AudioManager::ShutdownAudioSystem()
{
    if (m_FMODSystem != nullptr)
    {
        for (FMOD::ChannelGroup** group : {&m_FXIgnoreVolume, &m_NoFXIgnoreVolume, &m_FXUseVolume, &m_NoFXUseVolume})
        {
            if (*group != nullptr)
                (*group)->release();
            *group = nullptr;
        }
        m_MasterGroup = nullptr;
        m_FMODSystem->close();
    }
}

void AudioManager::ReloadAudioSystem()
{
    ShutdownAudioSystem();
    InitializeAudioSystem();
}

void AudioManager::AwakeAfterLoad(int awakeMode)
{
    GlobalGameManager::AwakeAfterLoad(awakeMode);
    if (m_FMODSystem == nullptr)
    {
        InitializeAudioSystem();
        m_IsPaused = false;
        if (m_FMODSystem == nullptr)
            return;
    }
    if (m_DefaultSpeakerMode != m_EffectiveSpeakerMode)
    {
        ReloadAudioSystem();
        if (m_FMODSystem == nullptr)
            return;
    }
    m_CurrentVolume = m_Volume;
    if (m_FXUseVolume != nullptr)
        m_FXUseVolume->setVolume(m_CurrentVolume);
    if (m_NoFXUseVolume != nullptr)
        m_NoFXUseVolume->setVolume(m_CurrentVolume);
    m_FMODSystem->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
}

void AudioManager::Update()
{
    if (m_FMODSystem == nullptr)
        return;
    m_FMODSystem->update();
}

void AudioManager::FixedUpdate()
{
    if (m_FMODSystem == nullptr)
        return;
}

void AudioManager::SetPause(bool paused)
{
    if (paused == m_IsPaused)
        return;
    m_IsPaused = paused;
    if (m_FMODSystem == nullptr)
        return;
    unsigned hi = 0, lo = 0;
    m_FMODSystem->getDSPClock(&hi, &lo);
    const uint64_t now = (uint64_t(hi) << 32) | lo;
    if (paused)
        m_PauseStartTicks = now;
    else
        m_AccumulatedPauseTicks += now - m_PauseStartTicks;
}

uint64_t AudioManager::GetDSPClock() const
{
    if (m_FMODSystem == nullptr)
        return 0;
    unsigned hi = 0, lo = 0;
    m_FMODSystem->getDSPClock(&hi, &lo);
    return ((uint64_t(hi) << 32) | lo) - m_AccumulatedPauseTicks;
}

FMOD::Sound* AudioManager::CreateSound(const char* pathOrData, unsigned int mode, FMOD_CREATESOUNDEXINFO* exinfo,
                                       bool useHardware)
{
    if (m_FMODSystem == nullptr)
        return nullptr;
    mode |= useHardware ? FMOD_HARDWARE : FMOD_SOFTWARE;
    FMOD::Sound* sound = nullptr;
    const FMOD_RESULT result = m_FMODSystem->createSound(pathOrData, mode, exinfo, &sound);
    if (result != FMOD_OK)
    {
        std::lock_guard<std::mutex> lock(m_ErrorLock);
        m_LastErrorString = FMOD_ErrorString(result);
        m_LastErrorCode = result;
        return nullptr;
    }
    return sound;
}

FMOD::Channel* AudioManager::PlaySound(FMOD::Sound* sound, bool paused)
{
    if (m_FMODSystem == nullptr || sound == nullptr)
        return nullptr;
    FMOD::Channel* channel = nullptr;
    if (m_FMODSystem->playSound(-1, sound, paused, &channel) != FMOD_OK)
        return nullptr;
    return channel;
}

void AudioManager::SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& forward,
                                         const Vector3f& up)
{
    if (m_FMODSystem == nullptr)
        return;
    const FMOD_VECTOR p = ToFMOD(position), v = ToFMOD(velocity), f = ToFMOD(forward), u = ToFMOD(up);
    m_FMODSystem->set3DListenerAttributes(0, &p, &v, &f, &u);
}

VORNA_REGISTER_CLASS(AudioManager, GlobalGameManager, kConcrete, .init = &InitializeAudioClass,
                     .cleanup = &CleanupAudioClass)

VORNA_MANAGER_CHECKED_GETTER(AudioManager, kAudioManager)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(AudioManager)
