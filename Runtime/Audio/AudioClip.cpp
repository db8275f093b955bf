// The audio clip asset: its stored form, its sound in the kit, stream instances and downloads.
//
// Rules kept: with `m_Stream` 2 in a file with a streamed resource image the clip stores size and offset instead of
// bytes; bytes are dropped once decoded into the kit; one stream instance per simultaneous playback, an ended
// instance taken over (its source told); `InitFromWWW` refuses with its three messages; the file callbacks read the
// received bytes under the download's lock.

#include "Runtime/Audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "Platform/Audio/fmod.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Network/WWW.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// Builds playable sounds for a clip from bytes in memory, a range of a resource file or a
// download. Loading goes through LoadSound, which picks a mode from the clip's fields, has
// CreateClipSound make the sound and reads its properties back. CreateChannel then plays that
// sound, takes a stream instance or makes a new sound, depending on the mode. Downloads are read
// through the file callbacks, which get the download object in place of a file name. Fields that
// shape the mode must be set before loading.
bool IsCompressedSampleType(int type)
{
    switch (type)
    {
    case FMOD_SOUND_TYPE_AIFF:
    case FMOD_SOUND_TYPE_IT:
    case FMOD_SOUND_TYPE_MOD:
    case FMOD_SOUND_TYPE_MPEG:
    case FMOD_SOUND_TYPE_S3M:
    case FMOD_SOUND_TYPE_WAV:
    case FMOD_SOUND_TYPE_XM:
    case 22: // XMA
        return true;
    default:
        return false;
    }
}
// These types get FMOD_ACCURATETIME in GetSoundMode: their exact length is not known without
// scanning the file.
bool IsAccurateTimeType(int type)
{
    return type == FMOD_SOUND_TYPE_IT || type == FMOD_SOUND_TYPE_MOD || type == FMOD_SOUND_TYPE_MPEG ||
           type == FMOD_SOUND_TYPE_S3M || type == FMOD_SOUND_TYPE_XM;
}
} // namespace

// Expects a lower-case extension without the dot, as GetURLExtension returns it. The numbers are
// compared with the kit's sound types by the callers; 0 means unknown.
int GetAudioTypeFromExtension(const std::string& extension)
{
    static const std::pair<const char*, int> kTypes[] = {{"ogg", 14}, {"mp2", 13}, {"mp3", 13}, {"wav", 20},
                                                         {"it", 10},  {"xm", 21},  {"s3m", 17}, {"mod", 12}};
    for (const auto& entry : kTypes)
        if (extension == entry.first)
            return entry.second;
    return 0;
}

// Takes what follows the last dot, if that dot lies after the last slash: "music.d/Theme.MP3"
// gives "mp3", while "music.d/theme" gives an empty string.
std::string GetURLExtension(const std::string& url)
{
    const size_t slash = url.rfind('/');
    const size_t dot = url.rfind('.');
    std::string extension;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        extension = url.substr(dot + 1);
    // Only ASCII letters are lowered, so the result does not depend on the locale.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return extension;
}

bool IsAudioURLTypeSupported(const std::string& url)
{
    const int type = GetAudioTypeFromExtension(GetURLExtension(url));
    return type != 0 && type != FMOD_SOUND_TYPE_OGGVORBIS;
}

namespace
{
// The read record of a sound opened over a download.
struct WWWReadRecord
{
    // The record takes no reference; the clip's own reference has to keep the download alive while
    // the sound is open.
    WWW* download;
    size_t position;
    // Fixed when the file is opened and used later as an upper limit for seeks.
    unsigned size;
};
} // namespace

// The name is not text but the address of the download, passed through the kit's file name
// parameter. With no byte received yet the open fails as not ready, so it can be tried again
// later.
int WWWFileOpen(const char* name, int, unsigned int* fileSize, void** handle, void** userData)
{
    if (name == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    WWW* download = reinterpret_cast<WWW*>(const_cast<char*>(name));
    download->LockPartialData();
    const size_t received = download->GetPartialSize();
    if (received == 0)
    {
        download->UnlockPartialData();
        return FMOD_ERR_NOTREADY;
    }
    // The size the whole file will have, from the progress; saturated (a progress of 0 gives the largest).
    const double progress = download->GetProgress();
    // With 300,000 bytes received at a progress of 0.25 the size comes out as 1,200,000. The cap
    // matters because converting a double beyond the range of unsigned is undefined.
    const double estimate = progress > 0.0 ? double(received) / progress : 4294967295.0;
    const unsigned size = estimate >= 4294967295.0 ? 0xFFFFFFFFu : unsigned(estimate);
    if (fileSize != nullptr)
        *fileSize = size;
    *userData = new WWWReadRecord{download, 0, size};
    *handle = download;
    download->UnlockPartialData();
    return FMOD_OK;
}

// Frees only the read record; the download itself belongs to the clip and is left alone.
int WWWFileClose(void* handle, void* userData)
{
    if (handle == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    delete static_cast<WWWReadRecord*>(userData);
    return FMOD_OK;
}

int WWWFileRead(void* handle, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead, void* userData)
{
    auto* record = static_cast<WWWReadRecord*>(userData);
    if (handle == nullptr || record == nullptr || buffer == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    WWW* download = record->download;
    download->LockPartialData();
    const size_t received = download->GetPartialSize();
    // Guards the unsigned subtraction below, which would wrap to a huge count if fewer bytes were
    // held than had been read.
    if (received < record->position)
    {
        download->UnlockPartialData();
        return FMOD_ERR_NOTREADY;
    }
    // With 5000 bytes received, position 4096 and 2048 asked for, 904 bytes are copied and the
    // call returns end of file together with that count.
    const size_t n = std::min<size_t>(received - record->position, sizeBytes);
    if (n != 0)
        std::memcpy(buffer, download->GetPartialData() + record->position, n);
    record->position += n;
    download->UnlockPartialData();
    if (bytesRead != nullptr)
        *bytesRead = unsigned(n);
    return n < sizeBytes ? FMOD_ERR_FILE_EOF : FMOD_OK;
}

// Moves only within bytes that have already arrived, so a seek ahead of the download fails. A
// position equal to the received size is allowed, and the next read then returns nothing.
int WWWFileSeek(void* handle, unsigned int position, void* userData)
{
    auto* record = static_cast<WWWReadRecord*>(userData);
    if (handle == nullptr || record == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    WWW* download = record->download;
    download->LockPartialData();
    const size_t received = download->GetPartialSize();
    download->UnlockPartialData();
    if (position > received || position > record->size)
        return FMOD_ERR_FILE_COULDNOTSEEK;
    record->position = position;
    return FMOD_OK;
}

AudioClip::AudioClip(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

// Sounds go first because those made over a download read from it through the callbacks. The
// download is then told to forget this clip before the reference is given up, so that it keeps no
// pointer to a destroyed object.
AudioClip::~AudioClip()
{
    ReleaseSounds();
    if (m_Download != nullptr)
    {
        m_Download->SetAudioClip(nullptr);
        m_Download->Release();
        m_Download = nullptr;
    }
}

// The order of these calls is the stored layout, so fields cannot be reordered without changing
// the format.
template <class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_Format, "m_Format");
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(m_3D, "m_3D");
    transfer.Transfer(m_UseHardware, "m_UseHardware");
    transfer.Align();
    transfer.Transfer(m_Stream, "m_Stream");
    // Only the binary reader takes this branch, since it needs the reader's cursor to find the
    // resource image. Other transfers go straight to the bytes.
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        // Streamed from the file's resource image: its size and offset there, the bytes stay in the file.
        const ResourceImage* image =
            transfer.GetCursor().GetResourceImageGroup().resourceImages[kStreamingResourceImage];
        if (m_Stream == 2 && image != nullptr)
        {
            uint32_t size = 0, offset = 0;
            // Size is stored before offset, while SetStreamResource takes offset before size. The
            // return is needed because no byte array follows in this form.
            transfer.Transfer(size, "size");
            transfer.Transfer(offset, "offset");
            m_AudioData.clear();
            SetStreamResource(image->GetPath(), offset, size);
            return;
        }
    }
    transfer.Transfer(m_AudioData, "m_AudioData", kAlignBytesFlag);
}

void AudioClip::AwakeAfterLoad(int awakeMode)
{
    NamedObject::AwakeAfterLoad(awakeMode);
    // With bit 2 set no sound is built here; AwakeOnLoadingThread builds one by itself.
    if ((awakeMode & 2) == 0)
        LoadSound();
}

void AudioClip::AwakeOnLoadingThread()
{
    NamedObject::AwakeOnLoadingThread();
    LoadSound();
}

// Bytes still in memory are enough to rebuild the sound. Otherwise they were dropped after
// decoding or never read, and the object has to be read from disk again.
void AudioClip::ReloadAfterReset()
{
    if (!m_AudioData.empty())
        LoadSound();
    else if (PersistentManager* persistent = GetPersistentManager())
        persistent->ReloadFromDisk(this);
}

// Derives the kit's mode from the clip's fields. Downloads and file ranges are streams. Bytes in
// memory become a plain sample unless m_Stream is 1 or 2; then listed types stay compressed in
// memory and the others are streamed. So m_Stream 1 with MPEG data gives a compressed sample, and
// with Ogg Vorbis a stream.
unsigned AudioClip::GetSoundMode() const
{
    unsigned mode =
        FMOD_LOOP_NORMAL | FMOD_SOFTWARE | FMOD_MPEGSEARCH | FMOD_3D_CUSTOMROLLOFF | (m_3D ? FMOD_3D : FMOD_2D);
    if (m_Download != nullptr || !m_StreamPath.empty())
        mode |= FMOD_CREATESTREAM;
    else if (m_Stream != 1 && m_Stream != 2)
        mode |= FMOD_OPENMEMORY;
    else
        mode |= FMOD_OPENMEMORY | (IsCompressedSampleType(m_Type) ? FMOD_CREATECOMPRESSEDSAMPLE : FMOD_CREATESTREAM);
    if (IsAccurateTimeType(m_Type))
        mode |= FMOD_ACCURATETIME;
    return mode;
}

// Makes a new sound from whichever source the clip has, a download first, then a file range, then
// bytes; null if there is none or no audio manager. The caller owns the result.
FMOD::Sound* AudioClip::CreateClipSound(bool freeBytes)
{
    AudioManager* manager = GetAudioManager();
    if (manager == nullptr)
        return nullptr;
    if (m_Download != nullptr)
    {
        // A download that is not streamed has to be complete; until then null tells the caller to
        // try again.
        if (!m_DownloadStream && !m_Download->IsDone())
            return nullptr;
        return manager->CreateSoundFromWWW(m_Download, m_3D, m_Type, m_Format, m_Frequency, m_Channels,
                                           m_DownloadStream, m_DownloadCompressed);
    }
    if (m_AudioData.empty() && m_StreamPath.empty())
        return nullptr;
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof(info);
    info.suggestedsoundtype = FMOD_SOUND_TYPE(m_Type);
    info.format = FMOD_SOUND_FORMAT(m_Format);
    info.length = unsigned(m_AudioData.size());
    info.defaultfrequency = m_Frequency;
    info.numchannels = m_Channels;
    info.userdata = this;
    const unsigned mode = GetSoundMode();
    if (!m_StreamPath.empty())
    {
        // Only this range of the resource file belongs to the clip, so length and offset replace
        // the byte count set above.
        info.length = m_StreamSize;
        info.fileoffset = m_StreamOffset;
        return manager->CreateSound(m_StreamPath.c_str(), mode, &info, m_UseHardware);
    }
    // For samples the kit copies the memory, so the bytes may be freed afterwards. A stream keeps
    // reading from this buffer, so the bytes must stay until it is released. The swap gives the
    // memory back, which a clear would not.
    FMOD::Sound* sound =
        manager->CreateSound(reinterpret_cast<const char*>(m_AudioData.data()), mode, &info, m_UseHardware);
    // Decoded into the kit: it holds the only copy now.
    if (freeBytes && (mode & FMOD_CREATESTREAM) == 0)
        std::vector<uint8_t>().swap(m_AudioData);
    return sound;
}

void AudioClip::ReleaseSounds()
{
    // When there are stream instances, m_Sound is one of their sounds, so only the list is
    // released; releasing both would free a sound twice.
    if (m_StreamInstances.empty())
    {
        if (m_Sound != nullptr)
            m_Sound->release();
    }
    else
    {
        for (auto& instance : m_StreamInstances)
        {
            if (instance.second != nullptr)
                instance.second->stop();
            instance.first->release();
        }
        m_StreamInstances.clear();
    }
    m_Sound = nullptr;
}

// Needs a sound in m_Sound. Type and format are filled in only where they were 0, so given values
// win; channels, bits, frequency and the 3D flag are overwritten with what the kit reports.
void AudioClip::ReadSoundInfo()
{
    FMOD_SOUND_TYPE type{};
    FMOD_SOUND_FORMAT format{};
    int channels = 0, bits = 0;
    m_Sound->getFormat(&type, &format, &channels, &bits);
    if (m_Type == 0)
        m_Type = type;
    if (m_Format == 0)
        m_Format = format;
    m_Channels = channels;
    m_BitsPerSample = bits;
    float frequency = 0;
    m_Sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
    m_Frequency = int(frequency);
    unsigned mode = 0;
    m_Sound->getMode(&mode);
    m_3D = (mode & FMOD_3D) != 0;
}

bool AudioClip::LoadSound()
{
    ReleaseSounds();
    // Read before ReadSoundInfo can fill in m_Type, so that the tests below match the mode the
    // sound was created with.
    const unsigned mode = GetSoundMode();
    m_Sound = CreateClipSound(true);
    if (m_Sound == nullptr)
        return false;
    m_LoadState = 0;
    // The first software stream becomes the first instance, free because it has no channel yet.
    // Streamed downloads stay out of the list, as CreateChannel makes a new sound for each
    // playback of theirs.
    if ((mode & FMOD_CREATESTREAM) != 0 && !m_UseHardware && !(m_Download != nullptr && m_DownloadStream))
        m_StreamInstances.push_back({m_Sound, nullptr});
    ReadSoundInfo();
    // A hardware stream was opened only to read its properties. It is closed again, and
    // CreateChannel opens another when the clip is played.
    if (m_UseHardware && (mode & FMOD_CREATESTREAM) != 0)
    {
        m_Sound->release();
        m_Sound = nullptr;
    }
    return true;
}

// Finds or makes a stream for one more playback, since a stream can play only once at a time. Two
// overlapping playbacks use two instances; a third, started after the first has ended, takes over
// the first.
FMOD::Channel* AudioClip::PlayStreamInstance(AudioManager& manager)
{
    // One stream per playback: the first instance not playing or paused is taken over.
    for (auto& instance : m_StreamInstances)
    {
        bool playing = false, paused = false;
        // An instance without a channel is free. A channel that answers with an error counts as
        // free too, because a handle whose playback has ended is no longer valid.
        if (instance.second != nullptr && ((instance.second->isPlaying(&playing) == FMOD_OK && playing) ||
                                           (instance.second->getPaused(&paused) == FMOD_OK && paused)))
            continue;
        m_Sound = instance.first;
        // A source still holding the old channel forgets it.
        if (AudioSourceBase* previous = AudioSourceBase::FromChannel(instance.second))
            previous->ChannelEnded(instance.second);
        instance.second = manager.PlaySound(m_Sound, true);
        // If playing fails, the search goes on with the next free instance.
        if (instance.second != nullptr)
            return instance.second;
    }
    // Every instance busy: a new stream joins them.
    FMOD::Sound* sound = CreateClipSound(false);
    if (sound == nullptr)
        return nullptr;
    m_Sound = sound;
    FMOD::Channel* channel = manager.PlaySound(sound, true);
    // The new sound joins the list even without a channel, so a later playback can use it and
    // ReleaseSounds will release it.
    if (channel != nullptr)
        m_StreamInstances.push_back({sound, channel});
    else
        m_StreamInstances.push_back({sound, nullptr});
    return channel;
}

FMOD::Channel* AudioClip::CreateChannel(AudioSourceBase* source)
{
    AudioManager* manager = GetAudioManager();
    if (manager == nullptr)
        return nullptr;
    FMOD::Channel* channel = nullptr;
    // A sample can sound on several channels at once, so one shared sound serves every playback.
    if ((GetSoundMode() & FMOD_CREATESTREAM) == 0)
        channel = manager->PlaySound(m_Sound, true);
    else if (m_Download != nullptr && m_DownloadStream)
    {
        // A streamed download: a new sound over what has arrived for every playback.
        if (m_Sound != nullptr)
            m_Sound->release();
        m_Sound = CreateClipSound(false);
        channel = manager->PlaySound(m_Sound, true);
    }
    else if (!m_UseHardware)
        channel = PlayStreamInstance(*manager);
    else
    {
        // A hardware stream has a single sound: releasing it ends the playback that still used it
        // before the new one starts.
        if (m_Sound != nullptr)
            m_Sound->release();
        m_Sound = CreateClipSound(false);
        channel = manager->PlaySound(m_Sound, true);
    }
    if (channel != nullptr)
    {
        channel->setMode(m_3D ? FMOD_3D : FMOD_2D);
        // The source is attached to the channel, so it can be found again from the channel later.
        if (source != nullptr)
            channel->setUserData(source);
    }
    return channel;
}

// Changes the sound and the running channels, because a channel keeps the mode it was started
// with. Playbacks of a plain sample are not in the list and are not changed here.
void AudioClip::Set3D(bool is3D)
{
    m_3D = is3D;
    const unsigned mode = is3D ? FMOD_3D : FMOD_2D;
    if (m_Sound != nullptr)
        m_Sound->setMode(mode);
    for (auto& instance : m_StreamInstances)
        if (instance.second != nullptr)
            instance.second->setMode(mode);
}

// Copies the bytes, so the caller may free its own once this returns. All fields are set before
// loading because the mode is worked out from them.
bool AudioClip::InitFromMemory(const uint8_t* bytes, size_t size, bool is3D, bool useHardware, int stream, int type,
                               int format, bool fromDownload)
{
    m_FromDownload = fromDownload;
    m_Stream = stream;
    m_3D = is3D;
    m_UseHardware = useHardware;
    m_Type = type;
    m_Format = format;
    m_AudioData.assign(bytes, bytes + size);
    return LoadSound();
}

// Ties the clip to a download. The refusals come before the download is touched, so after one the
// clip keeps its earlier download, though m_Type has already changed. A true result means the
// download was accepted, not that a sound exists yet.
bool AudioClip::InitFromWWW(WWW* download, bool stream, bool compressed, int type)
{
    if (download == nullptr)
        return false;
    const std::string url = download->GetUrl();
    const std::string extension = GetURLExtension(url);
    // A type given by the caller wins; the extension is used only for 0.
    if (type == 0)
        type = GetAudioTypeFromExtension(extension);
    m_Type = type;
    char text[2048];
    if (type == 0)
    {
        std::snprintf(text, sizeof(text),
                      "Unable to determine the audio type from the URL (%s) . Please specify the type.", url.c_str());
        LogMessage(text, 0, "", 0, LogModeError, GetInstanceID());
        return false;
    }
    if (stream && (type == FMOD_SOUND_TYPE_IT || type == FMOD_SOUND_TYPE_MOD || type == FMOD_SOUND_TYPE_S3M ||
                   type == FMOD_SOUND_TYPE_XM))
    {
        LogMessage("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before "
                   "they can play.",
                   0, "", 0, LogModeError, GetInstanceID());
        return false;
    }
    if (type == FMOD_SOUND_TYPE_OGGVORBIS)
    {
        std::snprintf(text, sizeof(text), "Streaming of '%s' on this platform is not supported", extension.c_str());
        LogMessage(text, 0, "", 0, LogModeError, GetInstanceID());
        return false;
    }
    // Retained before the old reference is dropped, so passing the download the clip already holds
    // cannot destroy it.
    download->Retain();
    if (m_Download != nullptr)
    {
        m_Download->SetAudioClip(nullptr);
        m_Download->Release();
    }
    m_Download = download;
    download->SetAudioClip(this);
    m_FromDownload = true;
    m_DownloadStream = stream;
    m_DownloadCompressed = compressed;
    // A download still arriving is tried again by ReadyToPlay.
    LoadSound();
    return true;
}

// Clips without a download, or already loaded, are ready. Otherwise each call tries to build the
// sound again, and a failed try leaves the state at 3, so the next call tries once more.
bool AudioClip::ReadyToPlay()
{
    if (m_Download == nullptr || m_LoadState == 0)
        return true;
    if (!LoadSound())
    {
        m_LoadState = 3;
        return false;
    }
    m_LoadState = 0;
    return true;
}

// Returns 0 when there is no sound, as for a hardware stream before its first playback. A length
// of 2500 ms gives 2.5.
float AudioClip::GetLengthSeconds() const
{
    unsigned ms = 0;
    if (m_Sound == nullptr || m_Sound->getLength(&ms, FMOD_TIMEUNIT_MS) != FMOD_OK)
        return 0.0f;
    return float(ms) / 1000.0f;
}

// Counts samples per channel: two seconds at 44100 Hz are 88200, in mono and in stereo.
unsigned AudioClip::GetSampleCount() const
{
    unsigned samples = 0;
    if (m_Sound == nullptr || m_Sound->getLength(&samples, FMOD_TIMEUNIT_PCM) != FMOD_OK)
        return 0;
    return samples;
}

VORNA_REGISTER_CLASS(AudioClip, NamedObject, kConcrete)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(AudioClip)
