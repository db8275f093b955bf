// The sound kit on the pumped null output: playback and resampling of a known sine, channel handles and
// their generations, volumes, pans and groups, start and end clocks, 3D roll-off and panning, the spectrum.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/Audio/fmod.h"
#include "tests/Platform/Audio/KitTestSupport.h"

namespace
{
// Each test pulls the mix itself through Pump, so time moves only when frames are asked for and
// every sample can be tied to an exact frame. The fixture brings up a new system for each test,
// makes sounds from float buffers and keeps them for release at the end. Where settings must hold
// from the first frame, a sound is started paused, configured and then unpaused. Expected values
// are worked out by hand from the gain, pitch or clock rules under test.
constexpr double kPi = 3.14159265358979323846;

class Mixer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(FMOD::System_Create(&system), FMOD_OK);
        // The output must be chosen before init; on an initialised system setOutput answers
        // FMOD_ERR_INITIALIZED, as the last test checks.
        ASSERT_EQ(system->setOutput(FMOD_OUTPUTTYPE_NOSOUND), FMOD_OK);
        ASSERT_EQ(system->init(4, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    }
    void TearDown() override
    {
        for (FMOD::Sound* s : sounds)
            s->release();
        system->release();
    }
    // A raw float sound from samples.
    FMOD::Sound* Raw(const std::vector<float>& pcm, int channels, int rate, FMOD_MODE extra = 0)
    {
        FMOD::Sound* sound = RawFloatSound(system, pcm, channels, rate, extra);
        sounds.push_back(sound);
        return sound;
    }
    std::vector<float> Pump(unsigned frames)
    {
        // Two floats per frame, left then right, so frame i is at out[i * 2] and out[i * 2 + 1].
        // The -99 fill is a level no test expects, so samples the mixer leaves unwritten fail a
        // comparison instead of passing as silence.
        std::vector<float> out(size_t(frames) * 2, -99.0f);
        EXPECT_EQ(system->mixNullOutput(out.data(), frames), FMOD_OK);
        return out;
    }
    FMOD::System* system = nullptr;
    std::vector<FMOD::Sound*> sounds;
};

std::vector<float> Sine(double frequency, int rate, unsigned frames, double amplitude)
{
    std::vector<float> s(frames);
    for (unsigned i = 0; i < frames; ++i)
        s[i] = float(amplitude * std::sin(2 * kPi * frequency * i / rate));
    return s;
}

TEST_F(Mixer, SineAtTheOutputRateComesOutUnchangedOnBothSides)
{
    const std::vector<float> sine = Sine(1000, 48000, 4800, 0.5);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(-1, Raw(sine, 1, 48000), false, &channel), FMOD_OK);
    const std::vector<float> out = Pump(4800);
    for (unsigned i = 0; i < 4800; ++i)
    {
        ASSERT_NEAR(out[i * 2], sine[i], 1e-6f) << i;
        ASSERT_NEAR(out[i * 2 + 1], sine[i], 1e-6f) << i;
    }
}

// A 24 kHz sine played at 48 kHz: every output sample is the sine at i / 48000, within the linear
// interpolation bound A (w h)^2 / 8 = 0.5 (2 pi 1000 / 24000)^2 / 8 < 0.0043.
TEST_F(Mixer, SineIsResampledToTheOutputRate)
{
    FMOD::Channel* channel = nullptr;
    // 2400 source frames at 24 kHz last 4800 output frames, so the 4000 pumped below stay inside
    // the sound and the channel handle is still valid for the position checks.
    ASSERT_EQ(system->playSound(-1, Raw(Sine(1000, 24000, 2400, 0.5), 1, 24000), false, &channel), FMOD_OK);
    const std::vector<float> out = Pump(4000);
    for (unsigned i = 0; i < 4000; ++i)
        ASSERT_NEAR(out[i * 2], 0.5 * std::sin(2 * kPi * 1000 * i / 48000.0), 0.0044) << i;
    // A frequency change doubles the pitch: setFrequency 48000 on the 24 kHz sound reads one source frame
    // per output frame.
    unsigned position = 0;
    ASSERT_EQ(channel->getPosition(&position, FMOD_TIMEUNIT_PCM), FMOD_OK);
    // 4000 output frames x 24000 / 48000 = 2000 source frames.
    EXPECT_EQ(position, 2000u);
    ASSERT_EQ(channel->setFrequency(48000), FMOD_OK);
    Pump(100);
    ASSERT_EQ(channel->getPosition(&position, FMOD_TIMEUNIT_PCM), FMOD_OK);
    // At one source frame per output frame, 100 more frames move 2000 to 2100, still short of the
    // end at 2400.
    EXPECT_EQ(position, 2100u);
}

TEST_F(Mixer, EndedChannelHandleIsInvalidAndNeverReachesTheReusedSlot)
{
    FMOD::Sound* shortSound = Raw(std::vector<float>(100, 0.25f), 1, 48000);
    FMOD::Channel* first = nullptr;
    ASSERT_EQ(system->playSound(-1, shortSound, false, &first), FMOD_OK);
    bool playing = false;
    ASSERT_EQ(first->isPlaying(&playing), FMOD_OK);
    EXPECT_TRUE(playing);
    // Twice the sound's length: frames 0 to 99 carry it, frame 100 on is silent, and the channel
    // ends within this mix.
    const std::vector<float> out = Pump(200);
    EXPECT_FLOAT_EQ(out[99 * 2], 0.25f);
    EXPECT_FLOAT_EQ(out[100 * 2], 0.0f);
    EXPECT_EQ(first->isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
    // The failing call still writes its result: playing was true before it and must now be false.
    EXPECT_FALSE(playing);

    FMOD::Channel* second = nullptr;
    ASSERT_EQ(system->playSound(-1, shortSound, true, &second), FMOD_OK);
    EXPECT_NE(first, second);
    // Calls through the old handle must fail without touching the new channel, whose volume is
    // read back below as 1.
    EXPECT_EQ(first->setVolume(0.0f), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(first->stop(), FMOD_ERR_INVALID_HANDLE);
    float volume = 0;
    ASSERT_EQ(second->getVolume(&volume), FMOD_OK);
    EXPECT_FLOAT_EQ(volume, 1.0f);
    ASSERT_EQ(second->stop(), FMOD_OK);
    // An explicit stop ends the handle at once, with no mixing in between.
    EXPECT_EQ(second->setPaused(false), FMOD_ERR_INVALID_HANDLE);
}

TEST_F(Mixer, LoopingSoundWrapsAndPausedChannelHoldsItsPlace)
{
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(-1, Raw({0.1f, 0.2f, 0.3f}, 1, 48000, FMOD_LOOP_NORMAL), true, &channel), FMOD_OK);
    // While paused these four frames are silent and do not advance the sound, so the next pump
    // must begin at 0.1, its first sample.
    std::vector<float> out = Pump(4);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    ASSERT_EQ(channel->setPaused(false), FMOD_OK);
    out = Pump(7);
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
    for (int i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ(out[i * 2], expected[i]) << i;
}

TEST_F(Mixer, VolumePanAndNestedGroupsScale)
{
    FMOD::ChannelGroup *master = nullptr, *outer = nullptr, *inner = nullptr;
    ASSERT_EQ(system->getMasterChannelGroup(&master), FMOD_OK);
    ASSERT_EQ(system->createChannelGroup("outer", &outer), FMOD_OK);
    ASSERT_EQ(system->createChannelGroup("inner", &inner), FMOD_OK);
    ASSERT_EQ(master->addGroup(outer), FMOD_OK);
    ASSERT_EQ(outer->addGroup(inner), FMOD_OK);
    // inner already sits below outer, so this is refused, and the parent read next must still be
    // outer.
    EXPECT_EQ(inner->addGroup(outer), FMOD_ERR_INVALID_PARAM); // a cycle
    FMOD::ChannelGroup* parent = nullptr;
    ASSERT_EQ(inner->getParentGroup(&parent), FMOD_OK);
    EXPECT_EQ(parent, outer);
    outer->setVolume(0.5f);
    inner->setVolume(0.5f);

    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(-1, Raw(std::vector<float>(64, 1.0f), 1, 48000), true, &channel), FMOD_OK);
    channel->setChannelGroup(inner);
    channel->setVolume(0.8f);
    channel->setPan(0.5f);
    channel->setPaused(false);
    std::vector<float> out = Pump(1);
    // The nested groups multiply to 0.5 x 0.5 = 0.25. With pan 0.5 the left is 0.8 x 0.5 x 0.25 =
    // 0.1 and the right 0.8 x 0.25 = 0.2.
    EXPECT_FLOAT_EQ(out[0], 0.8f * 0.5f * 0.25f); // left: 1 - pan
    EXPECT_FLOAT_EQ(out[1], 0.8f * 0.25f);        // right: full
    channel->setMute(true);
    out = Pump(1);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    // Each group holds the system until it is released.
    EXPECT_EQ(inner->release(), FMOD_OK);
    EXPECT_EQ(outer->release(), FMOD_OK);
}

TEST_F(Mixer, ChannelStartsAndEndsAtMixerClockValues)
{
    // Both start at 1 so that the zero high word must have been written by getDSPClock.
    unsigned hi = 1, lo = 1;
    Pump(1000);
    ASSERT_EQ(system->getDSPClock(&hi, &lo), FMOD_OK);
    EXPECT_EQ(hi, 0u);
    EXPECT_EQ(lo, 1000u);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(-1, Raw(std::vector<float>(4096, 1.0f), 1, 48000), true, &channel), FMOD_OK);
    // The clock goes in as high and low words. It stands at 1000, so start 1100 is frame 100 of
    // the next pump and end 1150 is frame 150, the first silent one. The sound has 4096 frames, so
    // that silence comes from the end clock and not from running out of samples.
    channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, 0, 1100);
    channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_END, 0, 1150);
    channel->setPaused(false);
    const std::vector<float> out = Pump(200); // clock 1000..1199
    EXPECT_FLOAT_EQ(out[99 * 2], 0.0f);
    EXPECT_FLOAT_EQ(out[100 * 2], 1.0f);
    EXPECT_FLOAT_EQ(out[149 * 2], 1.0f);
    EXPECT_FLOAT_EQ(out[150 * 2], 0.0f);
    bool playing = true;
    EXPECT_EQ(channel->isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
}

// A constant signal, so the output is the gain: inverse roll-off min / (min + scale (d - min)), linear
// roll-off between min and max, and a source on the listener's right heard on the right only.
TEST_F(Mixer, RolloffAndPanFollowTheListener)
{
    struct Case
    {
        FMOD_MODE rolloff;
        float rolloffScale;
        FMOD_VECTOR position;
        float left, right;
    };
    const Case cases[] = {
        {FMOD_3D_LOGROLLOFF, 1.0f, {4, 0, 0}, 0.0f, 0.25f},        // 1 / (1 + 3)
        {FMOD_3D_LOGROLLOFF, 2.0f, {-4, 0, 0}, 1.0f / 7.0f, 0.0f}, // 1 / (1 + 6), on the left
        {FMOD_3D_LINEARROLLOFF, 1.0f, {0, 0, 6}, 0.5f, 0.5f},      // ahead: 1 - 5 / 10
        {FMOD_3D_LINEARROLLOFF, 1.0f, {0, 0, 20}, 0.0f, 0.0f},     // beyond max
        {FMOD_3D_LOGROLLOFF, 1.0f, {0.5f, 0, 0}, 0.0f, 1.0f},      // inside min distance
    };
    for (const Case& c : cases)
    {
        // The roll-off scale belongs to the system, not the channel, so each case sets it and it
        // is put back to 1 before the turned-listener check.
        system->set3DSettings(1.0f, 1.0f, c.rolloffScale);
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(
            system->playSound(-1, Raw(std::vector<float>(16, 1.0f), 1, 48000, FMOD_3D | c.rolloff), true, &channel),
            FMOD_OK);
        // Linear roll-off at distance 6 gives 1 - (6 - 1) / (11 - 1) = 0.5. At distance 0.5 the
        // gain stays at 1 instead of rising above it.
        channel->set3DMinMaxDistance(1.0f, 11.0f);
        channel->set3DAttributes(&c.position, nullptr);
        channel->setPaused(false);
        const std::vector<float> out = Pump(1);
        EXPECT_NEAR(out[0], c.left, 1e-6f) << c.position.x << " " << c.position.z;
        EXPECT_NEAR(out[1], c.right, 1e-6f) << c.position.x << " " << c.position.z;
        // Only one of the 16 frames has been played; left running, this channel would add to the
        // next case's output.
        channel->stop();
    }
    // Turning the listener to face +x puts a source at +x straight ahead.
    const FMOD_VECTOR at{0, 0, 0}, forward{1, 0, 0}, up{0, 1, 0}, source{2, 0, 0};
    system->set3DSettings(1.0f, 1.0f, 1.0f);
    system->set3DListenerAttributes(0, &at, nullptr, &forward, &up);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(-1, Raw(std::vector<float>(16, 1.0f), 1, 48000, FMOD_3D), true, &channel), FMOD_OK);
    channel->set3DAttributes(&source, nullptr);
    channel->setPaused(false);
    const std::vector<float> out = Pump(1);
    // Distance 2 gives 1 / (1 + (2 - 1)) = 0.5 with the channel's own roll-off and minimum
    // distance left unset. Equal sides show the source is centred; facing +z it would be heard on
    // the right only.
    EXPECT_NEAR(out[0], 0.5f, 1e-6f);
    EXPECT_NEAR(out[1], 0.5f, 1e-6f);
}

// 1500 Hz is bin 32 of a 1024-point transform at 48 kHz: the spectrum reads the amplitude there.
TEST_F(Mixer, SpectrumOfASineOnABinCentre)
{
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(-1, Raw(Sine(1500, 48000, 4800, 0.8), 1, 48000), false, &channel), FMOD_OK);
    Pump(2048);
    std::vector<float> spectrum(512);
    // 512 bins come from a 1024-point transform, each 48000 / 1024 = 46.875 Hz wide, and 1500 /
    // 46.875 = 32 exactly, so even the rectangular window leaves nothing in bin 31.
    ASSERT_EQ(channel->getSpectrum(spectrum.data(), 512, 0, FMOD_DSP_FFT_WINDOW_RECT), FMOD_OK);
    EXPECT_NEAR(spectrum[32], 0.8f, 1e-3f);
    EXPECT_NEAR(spectrum[31], 0.0f, 1e-3f);
    EXPECT_NEAR(spectrum[100], 0.0f, 1e-3f);
    ASSERT_EQ(channel->getSpectrum(spectrum.data(), 512, 0, FMOD_DSP_FFT_WINDOW_HANNING), FMOD_OK);
    // A Hann window spreads a centred tone into the bins beside it, so the quiet bin checked here
    // is 40 and not 31.
    EXPECT_NEAR(spectrum[32], 0.8f, 2e-3f);
    EXPECT_NEAR(spectrum[40], 0.0f, 1e-3f);
    // 500 is not a power of two.
    EXPECT_EQ(channel->getSpectrum(spectrum.data(), 500, 0, FMOD_DSP_FFT_WINDOW_RECT), FMOD_ERR_INVALID_PARAM);
    std::vector<float> wave(4);
    ASSERT_EQ(channel->getWaveData(wave.data(), 4, 1), FMOD_OK);
    // The wave data ends at the newest frame mixed: after 2048 frames the four samples are frames
    // 2044 to 2047, so wave[3] is frame 2047.
    EXPECT_NEAR(wave[3], 0.8 * std::sin(2 * kPi * 1500 * 2047 / 48000.0), 1e-5);
}

TEST_F(Mixer, NullOutputAndClosedSystem)
{
    EXPECT_STREQ(FMOD_ErrorString(36), "An invalid object handle was used.");
    // Codes without a text of their own, negative ones included, give this fallback string.
    EXPECT_STREQ(FMOD_ErrorString(96), "Unknown error.");
    EXPECT_STREQ(FMOD_ErrorString(-1), "Unknown error.");
    EXPECT_EQ(system->setOutput(FMOD_OUTPUTTYPE_NOSOUND), FMOD_ERR_INITIALIZED);
    ASSERT_EQ(system->close(), FMOD_OK);
    float out[2];
    EXPECT_EQ(system->mixNullOutput(out, 1), FMOD_ERR_UNINITIALIZED);
    FMOD::Channel* channel = nullptr;
    // This test makes no sound, so the list is empty and the sound passed is null.
    EXPECT_EQ(system->playSound(-1, sounds.empty() ? nullptr : sounds[0], false, &channel), FMOD_ERR_INVALID_PARAM);
    // A closed system can be initialised again on the same object, here with a different channel
    // count.
    ASSERT_EQ(system->init(2, 0, nullptr), FMOD_OK);
    // A null buffer is accepted even with a frame count above zero.
    EXPECT_EQ(system->mixNullOutput(nullptr, 10), FMOD_OK);
}
} // namespace
