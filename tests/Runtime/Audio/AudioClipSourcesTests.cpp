// Audio clips from their other sources: a download (binding checks and messages, waiting for the data,
// streamed downloads, the download file callbacks), a streamed resource image (read as size and offset, the
// sound made from the file under a non-ASCII name), the loading thread, the reset, a stream instance taken
// over from its source, and the audio module's clips from downloads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Audio/fmod.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioRegistry.h"
#include "Runtime/Audio/AudioServices.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Network/WWW.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "tests/Runtime/Audio/AudioTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
// A mono 16-bit WAV at 8000 Hz of `frames` frames, sample i = 50 i.
std::vector<uint8_t> RampWav(uint32_t frames = 400)
{
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i)
        samples[i] = int16_t(i * 50);
    return MonoWav16(8000, samples);
}

// A download whose bytes the test hands over piece by piece.
class FakeWWW : public WWW
{
public:
    explicit FakeWWW(std::string url) : m_Url(std::move(url)) {}
    const std::string& GetUrl() const override { return m_Url; }
    bool IsDone() const override { return done; }
    float GetProgress() const override { return done ? 1.0f : progress; }
    void Retain() override { ++references; }
    void Release() override { --references; }
    void LockPartialData() override { ++locks; }
    void UnlockPartialData() override { --locks; }
    const uint8_t* GetPartialData() const override { return bytes.data(); }
    size_t GetPartialSize() const override { return bytes.size(); }
    ~FakeWWW() override = default;

    std::vector<uint8_t> bytes;
    bool done = false;
    float progress = 0.0f;
    int references = 1;
    int locks = 0;

private:
    std::string m_Url;
};

class AudioClipSourcesTest : public NoSoundAudioTest
{
protected:
    AudioClip* NewClip() { return Make<AudioClip>(); }
    // A download that outlives the test's clips (they hold references to it until they are destroyed).
    FakeWWW& Download(const char* url) { return downloads.emplace_back(url); }
    std::deque<FakeWWW> downloads; // destroyed after TearDown destroyed the clips
};

TEST_F(AudioClipSourcesTest, BindingRefusesTypesItCannotPlayWithTheirMessages)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Streaming of 'ogg' on this platform is not supported", 2);
    ExpectLoggedError("Unable to determine the audio type from the URL (http://host/Song.MP3?x) . Please specify the type.");
    ExpectLoggedError("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can play.");
    struct Case
    {
        const char* url;
        bool stream;
        int type;
        const char* message; // null: binds
    };
    const Case cases[] = {
        {"http://host/Song.MP3?x", false, 0,
         "Unable to determine the audio type from the URL (http://host/Song.MP3?x) . Please specify the type."},
        {"http://host/music.ogg", false, 0, "Streaming of 'ogg' on this platform is not supported"},
        {"http://host/music.ogg", true, 0, "Streaming of 'ogg' on this platform is not supported"},
        {"http://host/tune.xm", true, 0,
         "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can "
         "play."},
        {"http://host/tune.xm", false, 0, nullptr},
        {"http://host/noext", false, 20, nullptr}, // a given type needs no extension
    };
    for (const Case& c : cases)
    {
        FakeWWW download(c.url);
        AudioClip* clip = NewClip();
        LogCapture log;
        const bool bound = clip->InitFromWWW(&download, c.stream, false, c.type);
        if (c.message == nullptr)
        {
            EXPECT_TRUE(bound) << c.url;
            EXPECT_TRUE(log.Lines().empty());
            EXPECT_EQ(download.references, 2);
            EXPECT_EQ(download.GetAudioClip(), clip);
            // Destroying the clip drops the reference and the back pointer.
            objects.pop_back();
            DestroyObjectImmediate(clip, true);
            EXPECT_EQ(download.references, 1);
            EXPECT_EQ(download.GetAudioClip(), nullptr);
        }
        else
        {
            EXPECT_FALSE(bound) << c.url;
            ASSERT_EQ(log.Lines().size(), 1u) << c.url;
            EXPECT_EQ(log.Lines()[0].text, std::string(c.message) + "\n \n(Filename:  Line: 0)\n\n");
            EXPECT_EQ(download.references, 1);
        }
    }
}

// A download that has not finished is not ready; once done, ReadyToPlay makes the sound from its bytes.
TEST_F(AudioClipSourcesTest, ClipWaitsForItsDownload)
{
    FakeWWW& download = Download("http://host/ramp.wav");
    const std::vector<uint8_t> wav = RampWav();
    download.bytes.assign(wav.begin(), wav.begin() + 20);
    AudioClip* clip = NewClip();
    clip->Set3D(false);
    ASSERT_TRUE(clip->InitFromWWW(&download, false, false, 0));
    EXPECT_EQ(clip->GetType(), 20);
    EXPECT_FALSE(clip->ReadyToPlay());
    EXPECT_EQ(clip->GetLoadState(), 3);
    download.bytes = wav;
    download.done = true;
    EXPECT_TRUE(clip->ReadyToPlay());
    EXPECT_EQ(clip->GetLoadState(), 0);
    EXPECT_EQ(clip->GetSampleCount(), 400u);
    EXPECT_EQ(clip->GetFrequency(), 8000);
    EXPECT_EQ(download.locks, 0);
    // The decoded samples are the ramp.
    const float* samples = clip->GetSound()->samples();
    EXPECT_NEAR(samples[10], 500.0 / 32768.0, 1e-6);
}

// A streamed download plays what has arrived, a new sound for every playback.
TEST_F(AudioClipSourcesTest, StreamedDownloadPlaysWhatHasArrived)
{
    FakeWWW& download = Download("http://host/ramp.wav");
    const std::vector<uint8_t> wav = RampWav(400);
    download.bytes.assign(wav.begin(), wav.begin() + 44 + 200 * 2);
    download.progress = 0.5f;
    AudioClip* clip = NewClip();
    ASSERT_TRUE(clip->InitFromWWW(&download, true, false, 0));
    EXPECT_TRUE(clip->ReadyToPlay());
    EXPECT_EQ(clip->GetSampleCount(), 200u);
    download.bytes = wav;
    download.done = true;
    ASSERT_NE(clip->CreateChannel(), nullptr);
    EXPECT_EQ(clip->GetSampleCount(), 400u);
}

TEST_F(AudioClipSourcesTest, DownloadFileCallbacksReadTheReceivedBytes)
{
    FakeWWW download("http://host/x.wav");
    const char* name = reinterpret_cast<const char*>(static_cast<WWW*>(&download));
    unsigned size = 0;
    void* handle = nullptr;
    void* record = nullptr;
    EXPECT_EQ(WWWFileOpen(name, 0, &size, &handle, &record), FMOD_ERR_NOTREADY); // nothing yet
    EXPECT_EQ(WWWFileOpen(nullptr, 0, &size, &handle, &record), FMOD_ERR_INVALID_PARAM);
    download.bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    download.progress = 0.25f;
    ASSERT_EQ(WWWFileOpen(name, 0, &size, &handle, &record), FMOD_OK);
    EXPECT_EQ(size, 40u); // 10 bytes at a quarter
    uint8_t buffer[8] = {};
    unsigned got = 0;
    EXPECT_EQ(WWWFileRead(handle, buffer, 6, &got, record), FMOD_OK);
    EXPECT_EQ(got, 6u);
    EXPECT_EQ(buffer[5], 6);
    EXPECT_EQ(WWWFileRead(handle, buffer, 8, &got, record), FMOD_ERR_FILE_EOF);
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(buffer[3], 10);
    EXPECT_EQ(WWWFileSeek(handle, 11, record), FMOD_ERR_FILE_COULDNOTSEEK); // past what arrived
    EXPECT_EQ(WWWFileSeek(handle, 2, record), FMOD_OK);
    EXPECT_EQ(WWWFileRead(handle, buffer, 1, &got, record), FMOD_OK);
    EXPECT_EQ(buffer[0], 3);
    EXPECT_EQ(download.locks, 0);
    EXPECT_EQ(WWWFileClose(handle, record), FMOD_OK);
    EXPECT_EQ(WWWFileClose(nullptr, nullptr), FMOD_ERR_INVALID_PARAM);
    // A progress of 0 reports the largest size.
    download.progress = 0.0f;
    ASSERT_EQ(WWWFileOpen(name, 0, &size, &handle, &record), FMOD_OK);
    EXPECT_EQ(size, 0xFFFFFFFFu);
    WWWFileClose(handle, record);
}

// Load type 2 in a file with a streamed resource image: the size and the offset there, no bytes, no align.
TEST_F(AudioClipSourcesTest, StreamedClipReadsItsPlaceInTheResourceImage)
{
    AudioClip* clip = NewClip();
    clip->m_Stream = 2;
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*clip, bytes);
    // The written form ends with the byte count of the (empty) audio data; replace it with size and offset.
    ASSERT_GE(bytes.size(), 4u);
    bytes.resize(bytes.size() - 4);
    Put32(bytes, 1234); // size
    Put32(bytes, 56);   // offset
    ResourceImage image("/data/level0.resS", kResourceImagePathOnly);
    ResourceImageGroup group;
    group.resourceImages[kStreamingResourceImage] = &image;
    AudioClip* read = NewClip();
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCursor().Init(&reader, 0, bytes.size());
    transfer.GetCursor().SetResourceImageGroup(group);
    read->VirtualRedirectTransfer(transfer);
    EXPECT_EQ(transfer.GetCursor().End(), bytes.size());
    EXPECT_EQ(read->m_Stream, 2);
    EXPECT_EQ(read->GetStreamPath(), "/data/level0.resS");
    EXPECT_EQ(read->GetStreamSize(), 1234u);
    EXPECT_EQ(read->GetStreamOffset(), 56u);
    EXPECT_TRUE(read->GetAudioData().empty());
    EXPECT_NE(read->GetSoundMode() & FMOD_CREATESTREAM, 0u);
}

// The sound of a resource stream is read from the file at its offset; the name goes to the kit as UTF-16.
TEST_F(AudioClipSourcesTest, ResourceStreamSoundComesFromTheFile)
{
    const std::vector<uint8_t> wav = RampWav(300);
    const std::string path = testing::TempDir() + "klang-\xC3\xA4.resS";
    {
        std::ofstream file(path, std::ios::binary);
        file << "0123456789";
        file.write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
        file << "trailing";
    }
    AudioClip* clip = NewClip();
    clip->m_Stream = 2;
    clip->SetStreamResource(path, 10, uint32_t(wav.size()));
    ASSERT_TRUE(clip->LoadSound());
    EXPECT_EQ(clip->GetSampleCount(), 300u);
    EXPECT_EQ(clip->GetType(), 20);
    // A missing file leaves the clip without a sound and the kit's code in the manager.
    AudioClip* missing = NewClip();
    missing->m_Stream = 2;
    missing->SetStreamResource(path + ".gone", 0, 10);
    EXPECT_FALSE(missing->LoadSound());
    EXPECT_EQ(manager->GetLastErrorCode(), FMOD_ERR_FILE_NOTFOUND);
    // An offset past the end is a clear failure, not a read outside the file.
    missing->SetStreamResource(path, 1u << 30, 10);
    EXPECT_FALSE(missing->LoadSound());
    std::remove(path.c_str());
}

TEST_F(AudioClipSourcesTest, LoadingThreadMakesTheSoundAndTheThreadedAwakeKeepsIt)
{
    const std::vector<uint8_t> wav = RampWav();
    AudioClip* clip = NewClip();
    clip->m_AudioData = wav;
    clip->AwakeOnLoadingThread();
    FMOD::Sound* sound = clip->GetSound();
    ASSERT_NE(sound, nullptr);
    clip->AwakeAfterLoad(kDidLoadThreaded); // bit 2 set: not loaded again
    EXPECT_EQ(clip->GetSound(), sound);
}

// After a reset a clip that still holds its bytes (a stream) makes its sound again.
TEST_F(AudioClipSourcesTest, ResetRemakesClipsThatHoldTheirBytes)
{
    const std::vector<uint8_t> wav = RampWav();
    AudioClip* clip = NewClip();
    ASSERT_TRUE(clip->InitFromMemory(wav.data(), wav.size(), false, false, 1, 14, 0));
    manager->m_DefaultSpeakerMode = 1;
    manager->AwakeAfterLoad(0);
    ASSERT_NE(clip->GetSound(), nullptr);
    EXPECT_EQ(clip->GetSampleCount(), 400u);
    EXPECT_NE(clip->CreateChannel(), nullptr);
}

class Holder : public AudioSourceBase
{
public:
    void Update() override {}
    void FixedUpdate() override {}
    FMOD::Channel* GetMainChannel() const override { return channel; }
    bool IsPlaying() const override { return false; }
    void Pause() override {}
    void PauseOneShots() override {}
    void ResumeOneShots() override {}
    void Play(double) override {}
    bool HasScheduledStartOrEnd() const override { return false; }
    void ShiftScheduledDelays(uint64_t) override {}
    float GetRolloffGain(float) const override { return 1.0f; }
    void ChannelEnded(FMOD::Channel* ended) override
    {
        if (ended == channel)
            channel = nullptr;
        ++ends;
    }
    void ReleaseAudioObjects() override {}
    FMOD::Channel* channel = nullptr;
    int ends = 0;
};

// A stream instance whose channel ended is taken over by the next playback; one still paused is not.
TEST_F(AudioClipSourcesTest, TakenOverStreamInstanceTellsItsSource)
{
    const std::vector<uint8_t> wav = RampWav();
    AudioClip* clip = NewClip();
    ASSERT_TRUE(clip->InitFromMemory(wav.data(), wav.size(), false, false, 1, 14, 0));
    Holder first, second;
    first.channel = clip->CreateChannel(&first);
    ASSERT_NE(first.channel, nullptr);
    void* user = nullptr;
    first.channel->getUserData(&user);
    EXPECT_EQ(user, static_cast<AudioSourceBase*>(&first));
    first.channel->setPaused(false);
    manager->GetFMODSystem()->mixNullOutput(nullptr, 48000); // the 50 ms clip ends
    FMOD::Sound* instance = clip->GetSound();
    second.channel = clip->CreateChannel(&second);
    ASSERT_NE(second.channel, nullptr);
    EXPECT_EQ(clip->GetSound(), instance); // the same stream again
    // The ended channel's handle is stale, its user data gone with it: there is no holder left to tell.
    EXPECT_EQ(first.ends, 0);
    // The second playback is paused: a third needs a stream of its own.
    EXPECT_NE(clip->CreateChannel(&first), nullptr);
    EXPECT_NE(clip->GetSound(), instance);
}

TEST_F(AudioClipSourcesTest, ModuleMakesClipsFromDownloads)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Streaming of 'ogg' on this platform is not supported");
    AudioModule* module = GetAudioModule();
    ASSERT_NE(module, nullptr);
    FakeWWW& download = Download("http://host/path/ramp.wav");
    download.bytes = RampWav();
    download.done = true;
    AudioClip* clip = module->CreateAudioClipFromWWW(download, false, false, false, 0);
    ASSERT_NE(clip, nullptr);
    objects.push_back(clip);
    EXPECT_LT(clip->GetInstanceID(), 0); // a runtime object
    EXPECT_FALSE(clip->Is3D());
    EXPECT_EQ(clip->GetSampleCount(), 400u);
    FakeWWW& ogg = Download("http://host/path/music.ogg");
    LogCapture log;
    EXPECT_EQ(module->CreateAudioClipFromWWW(ogg, true, false, false, 0), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(ogg.references, 1);
    // From the data: named after the URL, a copy of the bytes compressed in memory as Ogg Vorbis. WAV bytes
    // are not Ogg, but the decoder reads what they are.
    AudioClip* fromData = module->CreateAudioClipFromWWWData(download);
    ASSERT_NE(fromData, nullptr);
    objects.push_back(fromData);
    EXPECT_EQ(fromData->GetName(), std::string("ramp.wav"));
    EXPECT_EQ(fromData->m_Stream, 1);
    EXPECT_EQ(fromData->GetAudioData().size(), download.bytes.size());
    FakeWWW& junk = Download("http://host/junk.ogg");
    junk.bytes = {1, 2, 3};
    EXPECT_EQ(module->CreateAudioClipFromWWWData(junk), nullptr);
}
} // namespace
