// The audio asset: encoded audio bytes with their settings; creates its sound through the audio manager and
// hands paused channels to sources.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/GameObjects/NamedObject.h"

namespace FMOD
{
class Sound;
class Channel;
} // namespace FMOD
struct FMOD_CREATESOUNDEXINFO;
class AudioManager;
class AudioSourceBase;
class WWW;

class AudioClip : public NamedObject
{
public:
    static constexpr int kClassID = 83;

    AudioClip(MemoryLabel label, ObjectCreationMode mode);
    ~AudioClip() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;
    // Loading-thread half of the load: the sound is made there.
    void AwakeOnLoadingThread() override;
    static void RegisterClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool LoadSound();
    void ReleaseSounds();
    // A new paused channel for a source (may be null), or null.
    FMOD::Channel* CreateChannel(AudioSourceBase* source = nullptr);
    // After an audio reset: a clip that holds its bytes loads again, any other is read again from its file.
    void ReloadAfterReset();
    void Set3D(bool is3D);
    bool Is3D() const { return m_3D; }
    bool InitFromMemory(const uint8_t* bytes, size_t size, bool is3D, bool useHardware, int stream, int type,
                        int format, bool fromDownload = false);
    // Binds the clip to a download (type 0: from the URL's extension); false, with a message, for a type that
    // cannot be told, a streamed tracker module, or Ogg Vorbis. The clip holds a reference to the download.
    bool InitFromWWW(WWW* download, bool stream, bool compressed, int type);
    // True unless the clip waits for its download; a waiting clip tries to load again.
    bool ReadyToPlay();
    WWW* GetDownload() const { return m_Download; }

    float GetLengthSeconds() const;
    unsigned GetSampleCount() const;
    int GetFrequency() const { return m_Frequency; }
    int GetChannelCount() const { return m_Channels; }
    int GetBitsPerSample() const { return m_BitsPerSample; }
    int GetType() const { return m_Type; }
    int GetFormat() const { return m_Format; }
    int GetLoadState() const { return m_LoadState; }
    FMOD::Sound* GetSound() const { return m_Sound; }
    const std::vector<uint8_t>& GetAudioData() const { return m_AudioData; }
    // A clip of load type 2 read from a file with a streamed resource image: where its bytes are.
    const std::string& GetStreamPath() const { return m_StreamPath; }
    uint32_t GetStreamOffset() const { return m_StreamOffset; }
    uint32_t GetStreamSize() const { return m_StreamSize; }
    void SetStreamResource(const std::string& path, uint32_t offset, uint32_t size)
    {
        m_StreamPath = path;
        m_StreamOffset = offset;
        m_StreamSize = size;
    }

    // The kit's mode bits for this clip's sound.
    unsigned GetSoundMode() const;

    // Serialized.
    int m_Format = 0;
    int m_Type = 0;
    bool m_3D = true;
    bool m_UseHardware = false;
    int m_Stream = 0;
    std::vector<uint8_t> m_AudioData;

private:
    FMOD::Sound* CreateClipSound(bool freeBytes);
    FMOD::Channel* PlayStreamInstance(AudioManager& manager);
    void ReadSoundInfo();

    int m_Frequency = 0;
    int m_Channels = 0;
    int m_BitsPerSample = 0;
    FMOD::Sound* m_Sound = nullptr;
    std::vector<std::pair<FMOD::Sound*, FMOD::Channel*>> m_StreamInstances;
    int m_LoadState = 3;
    WWW* m_Download = nullptr; // a reference held; the download points back
    bool m_FromDownload = false;
    bool m_DownloadStream = false;
    bool m_DownloadCompressed = false;
    std::string m_StreamPath;
    uint32_t m_StreamOffset = 0;
    uint32_t m_StreamSize = 0;
};

void RegisterClass_AudioClip();

// The audio type of a lower-case file extension (0 when unknown).
int GetAudioTypeFromExtension(const std::string& extension);
// True when the URL's extension names a known type other than Ogg Vorbis.
bool IsAudioURLTypeSupported(const std::string& url);
// The lower-case text after the last "." that follows the last "/" of a URL (empty without one).
std::string GetURLExtension(const std::string& url);

// The kit's file callbacks for a sound read from a download (the name is the WWW). They run on the kit's
// threads and read the received bytes under the download's partial-data lock.
int WWWFileOpen(const char* name, int unicode, unsigned int* fileSize, void** handle, void** userData);
int WWWFileClose(void* handle, void* userData);
int WWWFileRead(void* handle, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead, void* userData);
int WWWFileSeek(void* handle, unsigned int position, void* userData);
