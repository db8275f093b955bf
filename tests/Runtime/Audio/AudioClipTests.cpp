// Audio clips made from encoded bytes in memory: the sound's facts read back, mode bits by load type and
// audio type, the bytes dropped once decoded, paused channels for sources, stream instances, URL types.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/Audio/fmod.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/ManagerContext.h"
#include "tests/Runtime/Audio/AudioTestSupport.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

// A mono 16-bit WAV at 8000 Hz: 800 frames of a 1000 Hz sine at half scale.
std::vector<uint8_t> SineWav()
{
    std::vector<int16_t> samples(800);
    for (uint32_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(std::lround(16384 * std::sin(2 * kPi * 1000 * i / 8000.0)));
    return MonoWav16(8000, samples);
}

class AudioClipTest : public NoSoundAudioTest
{
protected:
    AudioClip* NewClip() { return Make<AudioClip>(); }
};

TEST_F(AudioClipTest, DecodedClipReportsItsSoundAndDropsItsBytes)
{
    const std::vector<uint8_t> wav = SineWav();
    AudioClip* clip = NewClip();
    EXPECT_EQ(clip->GetLoadState(), 3);
    ASSERT_TRUE(clip->InitFromMemory(wav.data(), wav.size(), false, false, 0, 0, 0));
    EXPECT_EQ(clip->GetLoadState(), 0);
    EXPECT_EQ(clip->GetFrequency(), 8000);
    EXPECT_EQ(clip->GetChannelCount(), 1);
    EXPECT_EQ(clip->GetBitsPerSample(), 16);
    EXPECT_EQ(clip->GetType(), 20);  // detected WAV
    EXPECT_EQ(clip->GetFormat(), 2); // 16-bit PCM
    EXPECT_EQ(clip->GetSampleCount(), 800u);
    EXPECT_FLOAT_EQ(clip->GetLengthSeconds(), 0.1f);
    EXPECT_FALSE(clip->Is3D());
    EXPECT_TRUE(clip->GetAudioData().empty());

    // Played through a paused channel: the 8 kHz sine resampled to 48 kHz, within the linear bound
    // 0.5 (2 pi 1000 / 8000)^2 / 8 < 0.039.
    FMOD::Channel* channel = clip->CreateChannel();
    ASSERT_NE(channel, nullptr);
    std::vector<float> out(2 * 480);
    manager->GetFMODSystem()->mixNullOutput(out.data(), 480);
    EXPECT_FLOAT_EQ(out[200], 0.0f); // still paused
    channel->setPaused(false);
    manager->GetFMODSystem()->mixNullOutput(out.data(), 480);
    for (unsigned i = 0; i < 480; ++i)
        ASSERT_NEAR(out[i * 2], 0.5 * std::sin(2 * kPi * 1000 * i / 48000.0), 0.039) << i;
}

TEST_F(AudioClipTest, SoundModeFollowsLoadTypeAndAudioType)
{
    struct Case
    {
        bool is3D;
        int stream, type;
        unsigned mode;
    };
    // Base 0x4008042: loop, software, MPEG search, custom roll-off.
    const Case cases[] = {
        {true, 0, 0, 0x4008852},   // 3D, decoded into memory
        {false, 1, 14, 0x40088CA}, // 2D, Ogg compressed in memory: streamed
        {true, 1, 13, 0x400CA52},  // MPEG compressed in memory: compressed sample, accurate time
        {true, 0, 12, 0x400C852},  // MOD decoded: accurate time
        {true, 2, 20, 0x4008A52},  // WAV from a resource stream: compressed sample
    };
    for (const Case& c : cases)
    {
        AudioClip* clip = NewClip();
        clip->m_3D = c.is3D;
        clip->m_Stream = c.stream;
        clip->m_Type = c.type;
        EXPECT_EQ(clip->GetSoundMode(), c.mode) << c.stream << " " << c.type;
    }
}

// A streamed clip needs one stream per playback: a second channel while the first is paused gets its own.
TEST_F(AudioClipTest, StreamedClipPlaysOneInstancePerChannel)
{
    const std::vector<uint8_t> wav = SineWav();
    AudioClip* clip = NewClip();
    ASSERT_TRUE(clip->InitFromMemory(wav.data(), wav.size(), true, false, 1, 14, 0));
    EXPECT_EQ(clip->GetAudioData().size(), wav.size()); // streams keep their bytes
    FMOD::Channel* first = clip->CreateChannel();
    FMOD::Sound* firstSound = clip->GetSound();
    FMOD::Channel* second = clip->CreateChannel();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(clip->GetSound(), firstSound);
    // Once the first ends, its instance plays again.
    first->stop();
    clip->CreateChannel();
    EXPECT_EQ(clip->GetSound(), firstSound);
}

TEST_F(AudioClipTest, EmptyOrUndecodableBytesLoadNothing)
{
    AudioClip* clip = NewClip();
    EXPECT_FALSE(clip->LoadSound());
    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_FALSE(clip->InitFromMemory(junk, sizeof(junk), true, false, 0, 0, 0));
    EXPECT_EQ(clip->GetSampleCount(), 0u);
    EXPECT_FLOAT_EQ(clip->GetLengthSeconds(), 0.0f);
    EXPECT_EQ(clip->CreateChannel(), nullptr);
}

TEST(AudioTypes, FromExtensionsAndUrls)
{
    EXPECT_EQ(GetAudioTypeFromExtension("ogg"), 14);
    EXPECT_EQ(GetAudioTypeFromExtension("mp2"), 13);
    EXPECT_EQ(GetAudioTypeFromExtension("s3m"), 17);
    EXPECT_EQ(GetAudioTypeFromExtension("flac"), 0);
    EXPECT_TRUE(IsAudioURLTypeSupported("http://host/a/b.MP3"));
    EXPECT_TRUE(IsAudioURLTypeSupported("http://host/song.xm"));
    EXPECT_FALSE(IsAudioURLTypeSupported("http://host/song.ogg"));
    EXPECT_FALSE(IsAudioURLTypeSupported("http://host.wav/song")); // the dot is before the last slash
    EXPECT_FALSE(IsAudioURLTypeSupported("noextension"));
}
} // namespace
