// The kit's effects on the pumped null output: the chorus and SFX reverb units against their formulas, 3D
// reverbs fed by channel sends, cones, spread and doppler, outputs of other speaker modes, and the memory
// callbacks the kit's sample and DSP buffers go through.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Platform/Audio/fmod.h"
#include "tests/Platform/Audio/KitTestSupport.h"

namespace
{
FMOD::DSP* Unit(FMOD::System* system, FMOD_DSP_TYPE type)
{
    FMOD::DSP* dsp = nullptr;
    EXPECT_EQ(system->createDSPByType(type, &dsp), FMOD_OK);
    return dsp;
}

class Effects : public ::testing::Test
{
protected:
    void SetUp() override { Start(FMOD_SPEAKERMODE_STEREO); }
    void Start(FMOD_SPEAKERMODE mode)
    {
        ASSERT_EQ(FMOD::System_Create(&system), FMOD_OK);
        ASSERT_EQ(system->setOutput(FMOD_OUTPUTTYPE_NOSOUND), FMOD_OK);
        ASSERT_EQ(system->setSpeakerMode(mode), FMOD_OK);
        ASSERT_EQ(system->init(4, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    }
    void TearDown() override
    {
        for (FMOD::Sound* s : sounds)
            s->release();
        system->release();
    }
    FMOD::Sound* Raw(const std::vector<float>& pcm, FMOD_MODE extra = 0)
    {
        FMOD::Sound* sound = RawFloatSound(system, pcm, 1, 48000, extra);
        sounds.push_back(sound);
        return sound;
    }
    // Plays a constant 1 (mono, 48 kHz) as a 3D sound at `at`; returns the channel.
    FMOD::Channel* Constant3D(const FMOD_VECTOR& at, unsigned frames = 96000)
    {
        FMOD::Channel* channel = nullptr;
        EXPECT_EQ(system->playSound(-1, Raw(std::vector<float>(frames, 1.0f), FMOD_3D), true, &channel), FMOD_OK);
        channel->set3DAttributes(&at, nullptr);
        channel->set3DMinMaxDistance(100.0f, 1000.0f); // no attenuation inside 100
        return channel;
    }
    std::vector<float> Pump(unsigned frames, int channels = 2)
    {
        std::vector<float> out(size_t(frames) * channels, -99.0f);
        EXPECT_EQ(system->mixNullOutput(out.data(), frames), FMOD_OK);
        return out;
    }
    FMOD::System* system = nullptr;
    std::vector<FMOD::Sound*> sounds;
};

// With depth 0 each tap sits at the delay: out[n] = dry x[n] + (wet1 + wet2 + wet3) x[n - delay].
TEST_F(Effects, ChorusTapsSitAtTheDelayWithoutModulation)
{
    FMOD::DSP* chorus = Unit(system, FMOD_DSP_TYPE_CHORUS);
    const float settings[] = {0.5f, 0.1f, 0.2f, 0.3f, 10.0f, 1.0f, 0.0f};
    for (int i = 0; i < 7; ++i)
        ASSERT_EQ(chorus->setParameter(i, settings[i]), FMOD_OK);
    std::vector<float> in(1000, 0.0f), out(1000);
    in[0] = 1.0f;
    in[3] = -0.5f;
    chorus->process(in.data(), out.data(), 1000, 1);
    for (unsigned i = 0; i < 1000; ++i)
    {
        double expect = 0.5 * in[i];
        if (i == 480) // 10 ms at 48 kHz
            expect += 0.6;
        if (i == 483)
            expect += 0.6 * -0.5;
        ASSERT_NEAR(out[i], expect, 1e-6) << i;
    }
    chorus->release();
}

TEST_F(Effects, ChorusDelayIsClampedToItsRange)
{
    FMOD::DSP* chorus = Unit(system, FMOD_DSP_TYPE_CHORUS);
    chorus->setParameter(4, 0.05f);
    float value = 0;
    chorus->getParameter(4, &value, nullptr, 0);
    EXPECT_FLOAT_EQ(value, 0.1f); // not below 0.1 ms
    chorus->release();
}

// Reverb parameters in the unit's order (levels in millibels, times in seconds).
void SetReverb(FMOD::DSP* dsp, std::initializer_list<float> values)
{
    int i = 0;
    for (float v : values)
        ASSERT_EQ(dsp->setParameter(i++, v), FMOD_OK);
}

TEST_F(Effects, ReverbDryLevelAndSilentRoomPassTheSignal)
{
    FMOD::DSP* reverb = Unit(system, FMOD_DSP_TYPE_SFXREVERB);
    // Dry -600 mB = 10^-0.3; room -10000 mB is silence.
    SetReverb(reverb, {-600, -10000, 0, 1.0f, 1.0f, -10000, 0.01f, 0, 0.01f, 100, 100, 5000, 0, 250});
    std::vector<float> in(4800, 0.0f), out(4800);
    in[0] = 1.0f;
    reverb->process(in.data(), out.data(), 4800, 1);
    EXPECT_NEAR(out[0], std::pow(10.0, -0.3), 1e-6);
    for (unsigned i = 1; i < 4800; ++i)
        ASSERT_EQ(out[i], 0.0f) << i;
    reverb->release();
}

// Early reflections: one tap of the reflections level after the reflections delay.
TEST_F(Effects, ReverbReflectionIsOneTapAfterItsDelay)
{
    FMOD::DSP* reverb = Unit(system, FMOD_DSP_TYPE_SFXREVERB);
    // Dry off, room 0 mB, reflections -1000 mB (10^-0.5) after 10 ms, late reverb off.
    SetReverb(reverb, {-10000, 0, 0, 1.0f, 1.0f, -1000, 0.01f, -10000, 0.01f, 100, 100, 5000, 0, 250});
    std::vector<float> in(2000, 0.0f), out(2000);
    in[0] = 1.0f;
    reverb->process(in.data(), out.data(), 2000, 1);
    for (unsigned i = 0; i < 2000; ++i)
        ASSERT_NEAR(out[i], i == 480 ? std::pow(10.0, -0.5) : 0.0, 1e-6) << i;
    reverb->release();
}

double Rms(const std::vector<float>& v, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(v[i]) * v[i];
    return std::sqrt(sum / double(to - from));
}

// The late tail falls 60 dB over the decay time: 30 dB between windows half a decay time apart.
TEST_F(Effects, ReverbTailDecaysSixtyDecibelsPerDecayTime)
{
    FMOD::DSP* reverb = Unit(system, FMOD_DSP_TYPE_SFXREVERB);
    SetReverb(reverb, {-10000, 0, 0, 1.0f, 1.0f, -10000, 0.0f, 0, 0.0f, 100, 100, 5000, 0, 250});
    const unsigned frames = 48000;
    std::vector<float> in(frames, 0.0f), out(frames);
    for (unsigned i = 0; i < 64; ++i) // a short noise burst
        in[i] = float((i * 7919 % 200) / 100.0 - 1.0);
    reverb->process(in.data(), out.data(), frames, 1);
    const double early = Rms(out, 9600, 14400); // 0.2 to 0.3 s
    const double late = Rms(out, 33600, 38400); // 0.7 to 0.8 s
    ASSERT_GT(early, 0.0);
    EXPECT_NEAR(20.0 * std::log10(late / early), -30.0, 3.0);
    reverb->release();
}

// A 3D reverb at the listener, reached by a channel's send: the reflection tap of an impulse, at full
// weight inside the minimum distance, half way between minimum and maximum, none when inactive or unsent.
TEST_F(Effects, ThreeDReverbHearsTheChannelsSendByListenerDistance)
{
    FMOD::Reverb* reverb = nullptr;
    ASSERT_EQ(system->createReverb(&reverb), FMOD_OK);
    FMOD_REVERB_PROPERTIES props{0,     -1,     1.0f,  0,     0,    0,    1.0f, 1.0f, 1.0f, 0,
                                 0.01f, -10000, 0.01f, 0.25f, 0.0f, 5000, 250,  100,  100,  0};
    reverb->setProperties(&props);
    const FMOD_VECTOR origin{0, 0, 0};
    reverb->set3DAttributes(&origin, 2.0f, 12.0f);
    std::vector<float> impulse(1, 1.0f);
    struct Case
    {
        float listenerX;
        bool active;
        int send;
        double tap;
    };
    const Case cases[] = {{1.0f, true, 0, 1.0},  {7.0f, true, 0, 0.5},      {20.0f, true, 0, 0.0},
                          {1.0f, false, 0, 0.0}, {1.0f, true, -10000, 0.0}, {1.0f, true, -2000, 0.1}};
    for (const Case& c : cases)
    {
        const FMOD_VECTOR at{c.listenerX, 0, 0};
        system->set3DListenerAttributes(0, &at, nullptr, nullptr, nullptr);
        reverb->setActive(c.active);
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(system->playSound(-1, Raw(impulse), true, &channel), FMOD_OK);
        FMOD_REVERB_CHANNELPROPERTIES send{0, c.send, 0, nullptr};
        channel->setReverbProperties(&send);
        channel->setPaused(false);
        const std::vector<float> out = Pump(1024);
        EXPECT_NEAR(out[0], 1.0, 1e-6) << c.listenerX; // the dry path
        EXPECT_NEAR(out[480 * 2], c.tap, 1e-5) << c.listenerX << " " << c.send;
        EXPECT_NEAR(out[480 * 2 + 1], c.tap, 1e-5);
        Pump(20000); // let the line empty before the next case
    }
    reverb->release();
}

// Cone (inside 90, outside 180, outside volume 0.2, facing +z): straight ahead 1, 67.5 degrees off half
// way, behind 0.2.
TEST_F(Effects, ConeScalesByTheAngleToTheListener)
{
    struct Case
    {
        FMOD_VECTOR listener;
        float gain;
    };
    const Case cases[] = {{{0, 0, 5}, 1.0f},
                          {{5 * std::sin(67.5f * 3.14159265f / 180), 0, 5 * std::cos(67.5f * 3.14159265f / 180)}, 0.6f},
                          {{0, 0, -5}, 0.2f}};
    for (const Case& c : cases)
    {
        FMOD::Channel* channel = Constant3D({0, 0, 0});
        FMOD_VECTOR forward{0, 0, 1};
        ASSERT_EQ(channel->set3DConeSettings(90.0f, 180.0f, 0.2f), FMOD_OK);
        ASSERT_EQ(channel->set3DConeOrientation(&forward), FMOD_OK);
        channel->set3DPanLevel(0.0f);
        system->set3DListenerAttributes(0, &c.listener, nullptr, nullptr, nullptr);
        channel->setPaused(false);
        const std::vector<float> out = Pump(1);
        EXPECT_NEAR(out[0], c.gain, 1e-4) << c.listener.x;
        channel->stop();
    }
    FMOD::Channel* channel = Constant3D({0, 0, 0});
    EXPECT_EQ(channel->set3DConeSettings(100.0f, 90.0f, 0.5f), FMOD_ERR_INVALID_PARAM);
}

// A source hard right of the listener: spread 0 plays it on the right only, 180 half on the left, 360 on both.
TEST_F(Effects, SpreadNarrowsThePanTowardTheCentre)
{
    const float spreads[] = {0.0f, 180.0f, 360.0f};
    const float lefts[] = {0.0f, 0.5f, 1.0f};
    for (int i = 0; i < 3; ++i)
    {
        FMOD::Channel* channel = Constant3D({5, 0, 0});
        ASSERT_EQ(channel->set3DSpread(spreads[i]), FMOD_OK);
        channel->setPaused(false);
        const std::vector<float> out = Pump(1);
        EXPECT_NEAR(out[0], lefts[i], 1e-5) << spreads[i];
        EXPECT_NEAR(out[1], 1.0f, 1e-5);
        channel->stop();
    }
}

// Doppler with c = 340: a source closing at 34 m/s plays 340 / 306 faster; a listener leaving at 34 m/s
// 306 / 340, closing 374 / 340; a doppler level of 0 leaves the pitch alone. Measured by the frames played in 4800.
TEST_F(Effects, DopplerShiftsThePitchBySpeedsAlongTheLine)
{
    struct Case
    {
        FMOD_VECTOR source, listener;
        float level;
        double factor;
    };
    const Case cases[] = {{{0, 0, -34}, {0, 0, 0}, 1.0f, 340.0 / 306.0},
                          {{0, 0, 0}, {0, 0, -34}, 1.0f, 306.0 / 340.0},
                          {{0, 0, 0}, {0, 0, 34}, 1.0f, 374.0 / 340.0},
                          {{0, 0, -34}, {0, 0, 0}, 0.0f, 1.0}};
    for (const Case& c : cases)
    {
        const FMOD_VECTOR listenerAt{0, 0, 0};
        system->set3DListenerAttributes(0, &listenerAt, &c.listener, nullptr, nullptr);
        FMOD::Channel* channel = Constant3D({0, 0, 10});
        const FMOD_VECTOR at{0, 0, 10};
        channel->set3DAttributes(&at, &c.source);
        channel->set3DDopplerLevel(c.level);
        channel->setPaused(false);
        Pump(4800);
        unsigned position = 0;
        channel->getPosition(&position, FMOD_TIMEUNIT_PCM);
        EXPECT_NEAR(double(position), 4800.0 * c.factor, 1.0) << c.factor;
        channel->stop();
    }
}

class SpeakerModes : public Effects
{
protected:
    void SetUp() override {}
};

// Mono is the mean of the stereo pair; 5.1 carries the pair on its front speakers and silence elsewhere.
TEST_F(SpeakerModes, OutputsCarryTheModesChannelCount)
{
    struct Case
    {
        FMOD_SPEAKERMODE mode;
        int channels;
    };
    for (const Case& c : {Case{FMOD_SPEAKERMODE_MONO, 1}, Case{FMOD_SPEAKERMODE_5POINT1, 6}})
    {
        Start(c.mode);
        int outputs = 0;
        system->getSoftwareFormat(nullptr, nullptr, &outputs, nullptr, nullptr, nullptr);
        EXPECT_EQ(outputs, c.channels);
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(system->playSound(-1, Raw(std::vector<float>(8, 1.0f)), true, &channel), FMOD_OK);
        channel->setPan(1.0f); // left 0, right 1
        channel->setPaused(false);
        const std::vector<float> out = Pump(2, c.channels);
        if (c.channels == 1)
        {
            EXPECT_FLOAT_EQ(out[0], 0.5f);
            EXPECT_FLOAT_EQ(out[1], 0.5f);
        }
        else
        {
            const float expect[] = {0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
            for (int i = 0; i < 12; ++i)
                EXPECT_FLOAT_EQ(out[i], expect[i]) << i;
        }
        TearDown();
        sounds.clear();
    }
    Start(FMOD_SPEAKERMODE_STEREO);
}

struct MemoryCount
{
    size_t allocations[9] = {};
    size_t frees = 0;
    size_t bytes = 0;
};
MemoryCount gCount;
void* CountAlloc(unsigned size, unsigned type, const char*)
{
    if (type < 9)
        ++gCount.allocations[type];
    gCount.bytes += size;
    return std::malloc(size);
}
void CountFree(void* block, unsigned, const char*)
{
    ++gCount.frees;
    std::free(block);
}

TEST_F(Effects, SampleAndDSPBuffersGoThroughTheMemoryCallbacks)
{
    gCount = MemoryCount{};
    ASSERT_EQ(FMOD::Memory_Initialize(nullptr, 0, CountAlloc, nullptr, CountFree, 0xFFFFFFFFu), FMOD_OK);
    FMOD::Sound* sound = Raw(std::vector<float>(10000, 0.25f));
    FMOD::DSP* echo = Unit(system, FMOD_DSP_TYPE_ECHO);
    std::vector<float> in(64, 0.0f), out(64);
    echo->process(in.data(), out.data(), 64, 1);
    EXPECT_GE(gCount.allocations[4], 1u); // sample data
    EXPECT_GE(gCount.allocations[8], 1u); // the echo line
    EXPECT_GE(gCount.bytes, 10000u * sizeof(float));
    sounds.clear();
    sound->release();
    echo->release();
    size_t made = 0;
    for (size_t n : gCount.allocations)
        made += n;
    EXPECT_EQ(gCount.frees, made);
    // Blocks made before the callbacks change are still freed by the callback that made them.
    FMOD::Sound* kept = Raw(std::vector<float>(100, 0.5f));
    sounds.clear();
    ASSERT_EQ(FMOD::Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, 0), FMOD_OK);
    const size_t before = gCount.frees;
    kept->release();
    EXPECT_EQ(gCount.frees, before + 1);
    EXPECT_EQ(FMOD::Memory_Initialize(nullptr, 0, CountAlloc, nullptr, nullptr, 0), FMOD_ERR_INVALID_PARAM);
}
} // namespace
