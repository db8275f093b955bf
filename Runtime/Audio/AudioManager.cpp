// The audio manager: the kit's start-up, groups, settings, shutdown and reload, sound creation, the module.
//
// Rules kept: start-up uses the no-sound output when there is no driver or audio is disabled, the stereo speaker
// mode as fall-back, the kit's memory under the labels "FMODStream", "FMODSample", "FMODExtraDSP" and "FMOD", and
// the group tree "FX_IgnoreVol" > "FX_UseVol", "NoFX_IgnoreVol" > "NoFX_UseVol"; every step goes through
// `CheckResult`, which keeps the kit's error text and code under a lock and logs the step's message with the text;
// the listener volume acts on the two "UseVol" groups only. Shutdown releases sources, filter units, reverbs, groups
// and sounds; reload loads clips again (from their bytes, or from disk). Sound creation passes file names as UTF-16,
// suggests MPEG streams as type 24 and retries once as MPEG after an unsupported format.

#include "Runtime/Audio/AudioManager.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Platform/Audio/fmod.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/VideoTexture.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioServices.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Core/CommandLine.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Core/UTF8.h"
#include "Runtime/Network/WWW.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// Runs the kit's system object and the lists of sources, listeners and reverb zones that depend on
// it. AwakeAfterLoad starts the system on the first load and restarts it when the speaker mode
// setting changes. Each frame, Update starts queued sources, lets the listed objects push their
// state, and updates the kit last. Pausing, scheduled starts and GetDSPClock share the count of
// paused ticks, so scheduled times leave finished pauses out. The module object at the top
// forwards engine calls to whichever manager exists at that moment.
FMOD_VECTOR ToFMOD(const Vector3f& v) { return {v.x, v.y, v.z}; }

// A clip made at run time: a runtime instance id, reset.
AudioClip* NewClip()
{
    auto* clip = static_cast<AudioClip*>(
        CreateObjectOfClass(AudioClip::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    clip->Reset();
    return clip;
}
void DestroyClip(AudioClip* clip) { DeleteObject(clip); }

// The module the engine calls through its audio slot.
class AudioModuleImpl : public AudioModule
{
public:
    // The manager is looked up on each call and not stored, because the module is installed with
    // the class and can exist without a manager; the call then does nothing.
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
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values. "MP3" becomes "mp3", and a null extension is handled as an empty string.
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        const int type = GetAudioTypeFromExtension(lower);
        // Type 0 counts as unknown. Ogg Vorbis is answered with false as well;
        // CreateAudioClipFromWWWData is the call that loads that type.
        return type != 0 && type != FMOD_SOUND_TYPE_OGGVORBIS;
    }
    AudioClip* CreateAudioClipFromWWW(WWW& download, bool is3D, bool stream, bool compressed, int type) override
    {
        AudioClip* clip = NewClip();
        // Set before loading, because a sound takes 2D or 3D as a flag when it is created.
        clip->Set3D(is3D);
        if (!clip->InitFromWWW(&download, stream, compressed, type))
        {
            // A clip that failed to load is destroyed here, so on null the caller has nothing to
            // clean up.
            DestroyClip(clip);
            return nullptr;
        }
        return clip;
    }
    AudioClip* CreateAudioClipFromWWWData(WWW& download) override
    {
        AudioClip* clip = NewClip();
        clip->SetName(LastPathComponent(download.GetUrl()).c_str());
        // The lock spans the pointer read, the size read and the load, so the download cannot
        // change its buffer in between. It is released before the result is tested, which covers
        // both outcomes.
        download.LockPartialData();
        const bool loaded = clip->InitFromMemory(download.GetPartialData(), download.GetPartialSize(), false, false, 1,
                                                 FMOD_SOUND_TYPE_OGGVORBIS, FMOD_SOUND_FORMAT_PCM16, false);
        download.UnlockPartialData();
        if (!loaded)
        {
            DestroyClip(clip);
            return nullptr;
        }
        return clip;
    }
    void ReloadAudioSettings(int awakeMode) override
    {
        if (AudioManager* manager = GetAudioManager())
            manager->AwakeAfterLoad(awakeMode);
    }
    int SetCustomFilterBypass(FMOD::DSP* dsp, bool bypass) override
    {
        // A null unit gives a kit error code, so the caller handles it like any other kit result.
        return dsp != nullptr ? dsp->setBypass(bypass) : FMOD_ERR_INVALID_PARAM;
    }
    AudioCustomFilter* CreateCustomFilter(AudioScriptFilterClient& client) override
    {
        // No record of the new filter is kept here; the caller gets the pointer and with it the
        // ownership.
        return new AudioCustomFilter(client);
    }
    FMOD::DSP* GetOrCreateCustomFilterDSP(AudioCustomFilter* filter) override
    {
        return filter != nullptr ? filter->GetDSP() : nullptr;
    }
    FMOD::DSP* GetCustomFilterDSP(AudioCustomFilter* filter) override
    {
        // Unlike GetOrCreateCustomFilterDSP, this does not create a unit, so null can also mean
        // that the filter has none yet.
        return filter != nullptr ? filter->GetDSPIfCreated() : nullptr;
    }
    void StopVideoTextures() override { BaseVideoTexture::StopAll(); }
    void UpdateVideoTextures() override { BaseVideoTexture::UpdateAll(); }
    void SuspendVideoTextures() override { BaseVideoTexture::PauseAll(); }
};

AudioModuleImpl* gModule = nullptr;

void InitializeAudioClass() { InstallAudioModule(); }
void CleanupAudioClass() { RemoveAudioModule(); }
} // namespace

void InstallAudioModule()
{
    // A repeated call reuses the existing module and just fills the slot again.
    if (gModule == nullptr)
        gModule = new AudioModuleImpl;
    SetIAudio(gModule);
}

void RemoveAudioModule()
{
    // The slot is emptied only if it still holds this module, so a different one put there since
    // stays. This comes before the delete, so the engine is not left with a dangling pointer.
    if (GetIAudio() == gModule)
        SetIAudio(nullptr);
    delete gModule;
    gModule = nullptr;
}

AudioManager::AudioManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

AudioManager::~AudioManager()
{
    // The order matters: sounds, units and groups must be released while the system object still
    // exists. ShutdownAudioSystem closes the system but keeps the object, so the final release is
    // done here.
    ShutdownAudioSystem();
    if (m_FMODSystem != nullptr)
        m_FMODSystem->release();
    m_FMODSystem = nullptr;
    m_Sources.Clear();
    m_PausedSources.Clear();
    m_ScheduledSources.Clear();
    m_Listeners.Clear();
    m_ReverbZones.Clear();
}

MemLabelIdentifier FMODMemoryLabelOf(unsigned int type)
{
    // Only the low 16 bits choose the label: 0x10004 is reduced to 4 and gets the sample label. A
    // combination such as 6 matches no case and falls to the general label.
    switch (type & 0xFFFFu)
    {
    case 1:
    case 2:
        return kMemFMODStreamId;
    case 4:
        return kMemFMODSampleId;
    case 8:
        return kMemFMODExtraDSPId;
    default:
        return kMemFMODId;
    }
}

void* FMODAllocate(unsigned int size, unsigned int type, const char*)
{
    // The label is not stored with the block here. FMODReallocate and FMODFree work it out again
    // from the type, so the mapping must not change while blocks are alive.
    return AllocateMemory(size, 16, MakeMemoryLabel(FMODMemoryLabelOf(type)), 0, "", 0);
}

void* FMODReallocate(void* pointer, unsigned int size, unsigned int type, const char*)
{
    return ReallocateMemory(pointer, size, 16, MakeMemoryLabel(FMODMemoryLabelOf(type)), 0, "", 0);
}

void FMODFree(void* pointer, unsigned int type, const char*)
{
    FreeMemory(pointer, MakeMemoryLabel(FMODMemoryLabelOf(type)));
}

AudioSourceBase* AudioSourceBase::FromChannel(FMOD::Channel* channel)
{
    void* user = nullptr;
    if (channel == nullptr || channel->getUserData(&user) != FMOD_OK || user == nullptr)
        return nullptr;
    // Bit 0 of the user data is a tag: set, the rest is the address of a OneShot; clear, it is the
    // source itself. For example, 0x1001 means the OneShot at 0x1000. This needs both kinds of
    // object to sit at even addresses.
    const uintptr_t bits = reinterpret_cast<uintptr_t>(user);
    if ((bits & 1u) != 0)
        return reinterpret_cast<const OneShot*>(bits & ~uintptr_t(1))->source;
    // The cast from void* adjusts nothing, so the stored pointer must have been an AudioSourceBase
    // pointer and not one to a derived class, whose address can differ.
    return static_cast<AudioSourceBase*>(user);
}

float RolloffCallback(FMOD::Channel* channel, float distance)
{
    const AudioSourceBase* source = AudioSourceBase::FromChannel(channel);
    // A channel without a source gets gain 0 and is silent.
    return source != nullptr ? source->GetRolloffGain(distance) : 0.0f;
}

int AudioManager::DeviceListChanged(FMOD::System* system, int type, void*, void*)
{
    if (type != 0 || system == nullptr)
        return FMOD_OK;
    int drivers = 0;
    FMOD_RESULT result = system->getNumDrivers(&drivers);
    // With no driver present the result is still FMOD_OK, and the current output is left as it is.
    if (result != FMOD_OK || drivers == 0)
        return result;
    result = system->setDriver(0);
    if (result != FMOD_OK)
    {
        char text[1024];
        std::snprintf(text, sizeof(text),
                      "Default audio device was changed, but the audio system failed to initialize it (%s). This may "
                      "be because the audio device that Vorna was started on and the device switched to have "
                      "different sampling rates or speaker configurations. To get sound back you can either adjust "
                      "the sampling rate on the new device (on Windows using the control panel, on Mac via the Audio "
                      "MIDI Setup application), switch back to the old device or restart Vorna.",
                      FMOD_ErrorString(result));
        LogMessage(text, 0, "", 0, LogModeError);
    }
    return result;
}

int AudioManager::GetVelocityUpdateMode(GameObject& gameObject)
{
    // The walk starts at the object itself and goes up to the root, so a body on a grandparent
    // counts. Bodies move in fixed steps; sampling them per frame would make the velocity jump
    // between zero and too high.
    for (Transform* t = gameObject.GetTransformPtr(); t != nullptr; t = t->GetParent())
    {
        GameObject* owner = t->GetGameObjectPtr();
        if (owner != nullptr && owner->QueryComponentByClassID(54) != nullptr)
            return 1;
    }
    return 2;
}

template <class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume", 2048);
    // These names are the keys of the stored settings, uneven spelling included; after a rename,
    // data saved by name would no longer match.
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
    transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
}

std::string AudioManager::GetLastError() const
{
    // The text is copied while the lock is held, so another thread cannot change it during the
    // copy. The code is read by a separate call and may belong to a later error.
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
    // Success leaves the stored error alone, so GetLastError tells of the latest recorded failure,
    // not of the latest call.
    if (result == FMOD_OK)
        return true;
    const char* text = FMOD_ErrorString(result);
    {
        // The lock ends before the message is logged. std::mutex is not recursive, so a log
        // handler that called GetLastError under the lock would deadlock.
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
    // The output type has to be chosen before init. The no-sound output lets the rest of the
    // system run as usual on a machine without a device.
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
    // Modes compare by enum value, which grows with the speaker count here: a 5.1 project on a
    // stereo control panel gets stereo, while a stereo project on a 5.1 panel stays stereo. The
    // SRS matrix mode is exempt because it carries its 5.1 signal in stereo output.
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
    const PlayerSettings* settings = GetPlayerSettings();
    const bool overrideMusic = settings != nullptr && settings->overrideIPodMusic;
    const bool recording = settings != nullptr && settings->prepareIOSForRecording;
    // Recording wins over the music override: with both set the category is 4 and mixWithOthers is
    // 0; with neither they are 1 and 1.
    m_DriverData.audioSessionCategory = recording ? 4 : overrideMusic ? 2 : 1;
    m_DriverData.forceSpeakerOutput = 0;
    m_DriverData.mixWithOthers = overrideMusic ? 0 : 1;
    // A size of 0 keeps the kit's own default. Otherwise four buffers are used, so 1024 gives 4096
    // samples in total. The kit accepts this only before init.
    if (m_DSPBufferSize != 0 && !CheckResult(m_FMODSystem->setDSPBufferSize(unsigned(m_DSPBufferSize), 4),
                                             "FMOD failed to set DSP Buffer size ... "))
        return false;
    return CheckResult(m_FMODSystem->init(100, profile ? FMOD_INIT_ENABLE_PROFILE : FMOD_INIT_NORMAL, &m_DriverData),
                       "FMOD failed to initialize ... ");
}

bool AudioManager::InitializeAudioSystem()
{
    const std::string level = CommandLineFirstValue("fmoddebuglevel");
    // Without the option the level is 0, and atoi also gives 0 for text that is not a number.
    FMOD::Debug_SetLevel(level.empty() ? 0u : unsigned(std::atoi(level.c_str())));
    // ShutdownAudioSystem keeps the system object, so a reload skips this block. The memory
    // functions must be set before the first system is created, since a kit that has already
    // allocated cannot switch.
    if (m_FMODSystem == nullptr)
    {
        FMOD::Memory_Initialize(nullptr, 0, FMODAllocate, FMODReallocate, FMODFree, 0xFFFFFFFFu);
        if (!CheckResult(FMOD::System_Create(&m_FMODSystem), "FMOD failed to initialize ... "))
            return false;
    }
    if (!SetupOutput())
        return false;
    if (!CheckResult(m_FMODSystem->setStreamBufferSize(64000, FMOD_TIMEUNIT_RAWBYTES),
                     "FMOD failed to initialize ... "))
        return false;
    if (!CheckResult(m_FMODSystem->setCallback(&AudioManager::DeviceListChanged),
                     "FMOD failed to setup system callbacks ... "))
        return false;
    if (!CheckResult(m_FMODSystem->set3DRolloffCallback(&RolloffCallback),
                     "FMOD failed to setup channel callbacks ... "))
        return false;
    const char* groupsMessage = "FMOD failed to setup channel groups ... ";
    // The chain stops at the first failure and leaves the later groups null, which is why users of
    // the groups test them. Nesting lets listener filters on "FX_IgnoreVol" also process what
    // plays in "FX_UseVol", while a volume of 0.5 halves just the two inner groups.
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
    // Stores the mode asked for, not the one SetupOutput settled on, because AwakeAfterLoad
    // compares it with the setting. Storing a reduced mode would restart the system at every later
    // load.
    m_EffectiveSpeakerMode = m_DefaultSpeakerMode;
    return true;
}

namespace
{
// Every live object of a class and its derived classes; nothing when the class is not registered.
template <class F>
void ForEachObjectOfClass(int classID, F&& f)
{
    if (GetClassRecord(classID) == nullptr)
        return;
    std::vector<Object*> objects;
    // The objects are gathered before the first call to f, so f does not run in the middle of the
    // search.
    FindObjectsOfType(classID, &objects, false);
    for (Object* object : objects)
        f(*object);
}

// These must stay equal to the classes' own ids, as with AudioListener::kClassID; otherwise
// shutdown and reload would pass over those objects.
constexpr int kAudioListenerClassID = 81;
constexpr int kAudioSourceClassID = 82;
constexpr int kAudioReverbZoneClassID = 167;
} // namespace

void AudioManager::ShutdownAudioSystem()
{
    if (m_FMODSystem != nullptr)
    {
        // Users go before what they use: sources first, then filter units, reverbs, groups and
        // clip sounds, and the system is closed last. Without a system there is nothing to
        // release, so the call does nothing.
        ForEachObjectOfClass(kAudioSourceClassID,
                             [](Object& object)
                             {
                                 if (auto* source = dynamic_cast<AudioSourceBase*>(&object))
                                     source->ReleaseAudioObjects();
                             });
        ForEachObjectOfClass(kAudioListenerClassID,
                             [](Object& object)
                             {
                                 if (auto* component = dynamic_cast<Component*>(&object))
                                     if (GameObject* go = component->GetGameObjectPtr())
                                         ReleaseFilterDSPsOfGameObject(*go);
                             });
        ForEachObjectOfClass(kAudioReverbZoneClassID,
                             [](Object& object)
                             {
                                 if (auto* zone = dynamic_cast<AudioReverbZoneBase*>(&object))
                                     zone->ReleaseReverb();
                             });
        // Script filters on game objects with neither a source nor a listener too.
        AudioCustomFilter::ReleaseAllDSPs();
        for (FMOD::ChannelGroup** group : {&m_FXIgnoreVolume, &m_NoFXIgnoreVolume, &m_FXUseVolume, &m_NoFXUseVolume})
        {
            if (*group != nullptr)
                (*group)->release();
            *group = nullptr;
        }
        // The master group belongs to the system, so the pointer is dropped without a release.
        m_MasterGroup = nullptr;
        ForEachObjectOfClass(AudioClip::kClassID,
                             [](Object& object) { static_cast<AudioClip&>(object).ReleaseSounds(); });
        m_FMODSystem->close();
    }
}

void AudioManager::ReloadAudioSystem()
{
    ShutdownAudioSystem();
    InitializeAudioSystem();
    // Clips come first because sources need their sounds again. The listeners then reattach filter
    // units, which GetDSP creates anew after the shutdown released them, and the zones make their
    // reverbs last.
    ForEachObjectOfClass(AudioClip::kClassID,
                         [](Object& object) { static_cast<AudioClip&>(object).ReloadAfterReset(); });
    ForEachObjectOfClass(kAudioSourceClassID, [](Object& object) { object.AwakeAfterLoad(0); });
    m_Listeners.ForEach([](AudioListenerBase& listener) { listener.ApplyFilters(); });
    m_ReverbZones.ForEach([](AudioReverbZoneBase& zone) { zone.CreateReverb(); });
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
    // After a successful first start the two modes are equal and this is passed over. Only the
    // speaker mode forces a restart; volume and 3D settings are applied below to the running
    // system, while a new buffer size waits for the next start-up.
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
    // The middle argument is the distance factor: 1 makes one world unit one metre for the Doppler
    // calculation.
    m_FMODSystem->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
}

// Both lists link the same node, so a source is in the playing or the paused list but not in both.
// The scheduled list has its own node, so a source can wait there at the same time.
void AudioManager::MoveSourceToList(AudioSourceBase& source, bool paused)
{
    (paused ? m_PausedSources : m_Sources).PushFront(source.m_Node);
}

void AudioManager::ScheduleSourceStart(AudioSourceBase& source, double start)
{
    // The sign carries the meaning: positive is a time in seconds on the GetDSPClock scale,
    // negative a delay from the moment the queue is processed, and zero starts without a delay.
    source.m_ScheduledStart = start;
    m_ScheduledSources.PushFront(source.m_ScheduledNode);
}

void AudioManager::RemoveSource(AudioSourceBase& source)
{
    source.m_Node.RemoveFromList();
    source.m_ScheduledNode.RemoveFromList();
}

uint64_t AudioManager::ReadDSPClock() const
{
    if (m_FMODSystem == nullptr)
        return 0;
    unsigned hi = 0, lo = 0;
    m_FMODSystem->getDSPClock(&hi, &lo);
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // hi = 1 and lo = 5 give 4294967301.
    return (uint64_t(hi) << 32) | lo;
}

void AudioManager::ProcessStartQueue()
{
    // Read once for the whole queue, so sources with the same relative delay start on the same
    // tick.
    const uint64_t now = ReadDSPClock();
    m_ScheduledSources.ForEach(
        [&](AudioSourceBase& source)
        {
            FMOD::Channel* channel = source.GetMainChannel();
            if (source.m_ScheduledStart != 0.0)
            {
                int rate = 0;
                m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
                const double start = source.m_ScheduledStart;
                // At a rate of 48000 with 4800 paused ticks, a start of 2.0 becomes 96000 + 4800 =
                // 100800. A start of -0.5 when now is 1000000 becomes 24000 + 1000000 = 1024000.
                // Adding the paused ticks turns a GetDSPClock time back into the kit's clock.
                const uint64_t clock =
                    start > 0.0 ? uint64_t(start * rate) + m_AccumulatedPauseTicks : uint64_t(-start * rate) + now;
                // The delay is set before the channel is unpaused below; in the other order the
                // channel could sound briefly before its start.
                if (channel != nullptr)
                    channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, unsigned(clock >> 32),
                                      unsigned(clock & 0xFFFFFFFFu));
                source.m_HasStartDelay = true;
            }
            // The user's own pause wins in every case; the global pause spares sources that ignore
            // the listener's pause.
            const bool paused = source.m_UserPaused || (m_IsPaused && !source.m_IgnoreListenerPause);
            if (channel != nullptr)
                channel->setPaused(paused);
            MoveSourceToList(source, paused);
        });
    // Emptying the queue makes each start a single event; otherwise the next frame would set the
    // delays again.
    m_ScheduledSources.Clear();
}

void AudioManager::Update()
{
    if (m_FMODSystem == nullptr)
        return;
    // Queued sources go first so that those now playing are updated in this same frame. The kit's
    // update comes last, because it applies the positions and settings pushed before it.
    ProcessStartQueue();
    m_Listeners.ForEach([](AudioListenerBase& listener) { listener.Update(); });
    m_Sources.ForEach([](AudioSourceBase& source) { source.Update(); });
    m_ReverbZones.ForEach([](AudioReverbZoneBase& zone) { zone.Update(); });
    m_FMODSystem->update();
}

void AudioManager::FixedUpdate()
{
    if (m_FMODSystem == nullptr)
        return;
    // The kit itself is not updated here; values sent in a fixed step take effect with the next
    // Update.
    m_Listeners.ForEach([](AudioListenerBase& listener) { listener.FixedUpdate(); });
    m_Sources.ForEach([](AudioSourceBase& source) { source.FixedUpdate(); });
}

void AudioManager::SetPause(bool paused)
{
    // A second pause would overwrite m_PauseStartTicks and lose the time already spent paused.
    if (paused == m_IsPaused)
        return;
    m_IsPaused = paused;
    const uint64_t now = ReadDSPClock();
    if (paused)
    {
        m_PauseStartTicks = now;
        // The callback moves the current source to another list, so ForEach has to cope with the
        // current node leaving during the walk. A source that is not playing stays in its list,
        // but its one-shots are paused too.
        m_Sources.ForEach(
            [&](AudioSourceBase& source)
            {
                if (source.IsPlaying())
                {
                    source.Pause();
                    MoveSourceToList(source, true);
                }
                source.PauseOneShots();
            });
    }
    else
    {
        // Paused at tick 480000 and resumed at 528000, the span is 48000, one second at 48 kHz.
        const uint64_t span = now - m_PauseStartTicks;
        m_AccumulatedPauseTicks += span;
        m_PausedSources.ForEach(
            [&](AudioSourceBase& source)
            {
                source.Play(0.0);
                // The kit's clock ran on during the pause, so starts and ends fixed on it are
                // moved later by the same span.
                if (source.HasScheduledStartOrEnd())
                    source.ShiftScheduledDelays(span);
            });
        m_Sources.ForEach([](AudioSourceBase& source) { source.ResumeOneShots(); });
    }
}

// In that example, the clock reads 528000 - 48000 = 480000 right after resuming, the value it had
// when the first pause began.
uint64_t AudioManager::GetDSPClock() const { return ReadDSPClock() - m_AccumulatedPauseTicks; }

FMOD::Sound* AudioManager::CreateSound(const char* pathOrData, unsigned int mode, FMOD_CREATESOUNDEXINFO* exinfo,
                                       bool useHardware)
{
    if (m_FMODSystem == nullptr)
        return nullptr;
    UTF16Buffer path;
    const char* name = pathOrData;
    // In the memory and user modes the pointer is not a UTF-8 path, and with FMOD_UNICODE the name
    // is already wide, so these pass through untouched.
    if ((mode & (FMOD_OPENMEMORY | FMOD_OPENMEMORY_POINT | FMOD_OPENUSER | FMOD_UNICODE)) == 0 && pathOrData != nullptr)
    {
        ConvertUTF8ToUTF16Buffer(pathOrData, path);
        // The kit gets no length, so the string needs its own terminator. The buffer lives to the
        // end of the function because both createSound attempts read from it.
        path.push_back(0);
        path.push_back(0);
        name = reinterpret_cast<const char*>(path.data());
        mode |= FMOD_UNICODE;
    }
    if ((mode & FMOD_CREATESTREAM) != 0 && exinfo != nullptr)
    {
        if (exinfo->suggestedsoundtype == FMOD_SOUND_TYPE_MPEG)
            exinfo->suggestedsoundtype = FMOD_SOUND_TYPE_AUDIOQUEUE;
        exinfo->audioqueuepolicy = useHardware ? 0 : 1;
    }
    FMOD::Sound* sound = nullptr;
    FMOD_RESULT result = m_FMODSystem->createSound(name, mode, exinfo, &sound);
    // The suggested type, possibly replaced above, may not fit the data, so one more attempt is
    // made as MPEG. The caller's exinfo keeps the changed type.
    if (result == FMOD_ERR_FORMAT && exinfo != nullptr)
    {
        exinfo->suggestedsoundtype = FMOD_SOUND_TYPE_MPEG;
        result = m_FMODSystem->createSound(name, mode, exinfo, &sound);
    }
    return FinishSound(result, sound);
}

FMOD::Sound* AudioManager::CreateSoundFromWWW(WWW* download, bool is3D, int type, int format, int frequency,
                                              int channels, bool stream, bool compressed)
{
    if (m_FMODSystem == nullptr || download == nullptr)
        return nullptr;
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof(info);
    info.decodebuffersize = 16384;
    info.suggestedsoundtype = FMOD_SOUND_TYPE(type);
    info.format = FMOD_SOUND_FORMAT(format);
    info.defaultfrequency = frequency;
    info.numchannels = channels;
    // With these callbacks set, the kit reads through the download and opens no file. A stream
    // goes on reading after creation, so the download must outlive a streamed sound.
    info.useropen = &WWWFileOpen;
    info.userclose = &WWWFileClose;
    info.userread = &WWWFileRead;
    info.userseek = &WWWFileSeek;
    info.userdata = download;
    unsigned mode = FMOD_SOFTWARE | FMOD_LOOP_NORMAL | FMOD_3D_CUSTOMROLLOFF | (is3D ? FMOD_3D : FMOD_2D);
    mode |= type == FMOD_SOUND_TYPE_MPEG ? FMOD_MPEGSEARCH : FMOD_IGNORETAGS;
    // Raw data has no header, so the format, frequency and channel count set above are what
    // describe it.
    if (type == FMOD_SOUND_TYPE_RAW)
        mode |= FMOD_OPENRAW;
    if (stream)
        mode |= FMOD_CREATESTREAM;
    else
    {
        mode |= compressed ? FMOD_CREATECOMPRESSEDSAMPLE : FMOD_CREATESAMPLE;
        // Finding the exact length of MPEG data means scanning it, so this is asked for whole
        // samples and not for streams.
        if (type == FMOD_SOUND_TYPE_MPEG)
            mode |= FMOD_ACCURATETIME;
    }
    FMOD::Sound* sound = nullptr;
    const FMOD_RESULT result = m_FMODSystem->createSound(reinterpret_cast<const char*>(download), mode, &info, &sound);
    return FinishSound(result, sound);
}

FMOD::Sound* AudioManager::FinishSound(int result, FMOD::Sound* sound)
{
    if (result != FMOD_OK)
    {
        // Unlike CheckResult, this stores the error without logging it; a caller that gets null
        // reads the reason from GetLastError.
        std::lock_guard<std::mutex> lock(m_ErrorLock);
        m_LastErrorString = FMOD_ErrorString(result);
        m_LastErrorCode = result;
        return nullptr;
    }
    // CreateSoundFromWWW opens its sounds with looping on, so looping is switched off here and a
    // finished sound plays once by default.
    sound->setMode(FMOD_LOOP_OFF);
    return sound;
}

FMOD::Channel* AudioManager::PlaySound(FMOD::Sound* sound, bool paused)
{
    if (m_FMODSystem == nullptr || sound == nullptr)
        return nullptr;
    FMOD::Channel* channel = nullptr;
    // The index -1 lets the kit pick a free channel. During a global pause the channel starts
    // paused even if the caller did not ask for it, so nothing is heard until it is resumed.
    const FMOD_RESULT result = m_FMODSystem->playSound(-1, sound, paused || m_IsPaused, &channel);
    if (result != FMOD_OK)
    {
        std::lock_guard<std::mutex> lock(m_ErrorLock);
        m_LastErrorString = FMOD_ErrorString(result);
        m_LastErrorCode = result;
        return nullptr;
    }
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

// The module is installed and removed with the class, so the engine's audio slot is filled whether
// or not a manager has been created.
VORNA_REGISTER_CLASS(AudioManager, GlobalGameManager, kConcrete, .init = &InitializeAudioClass,
                     .cleanup = &CleanupAudioClass)

VORNA_MANAGER_CHECKED_GETTER(AudioManager, kAudioManager)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(AudioManager)
