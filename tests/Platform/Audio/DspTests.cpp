// The built-in DSP units on known signals, and a unit in a group's chain and as a generator channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/Audio/fmod.h"
#include "tests/Platform/Audio/KitTestSupport.h"
#include "tests/support/CommaDecimalLocale.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

class Dsp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(FMOD::System_Create(&system), FMOD_OK);
        ASSERT_EQ(system->setOutput(FMOD_OUTPUTTYPE_NOSOUND), FMOD_OK);
        ASSERT_EQ(system->init(4, 0, nullptr), FMOD_OK);
    }
    void TearDown() override
    {
        for (FMOD::DSP* d : units)
            d->release();
        system->release();
    }
    FMOD::DSP* Make(FMOD_DSP_TYPE type)
    {
        FMOD::DSP* dsp = nullptr;
        EXPECT_EQ(system->createDSPByType(type, &dsp), FMOD_OK);
        units.push_back(dsp);
        return dsp;
    }
    // Peak of the last half of a mono sine run through the unit (the settled part).
    static float SettledPeak(FMOD::DSP* dsp, double frequency)
    {
        const unsigned n = 48000;
        std::vector<float> in(n), out(n);
        for (unsigned i = 0; i < n; ++i)
            in[i] = float(std::sin(2 * kPi * frequency * i / 48000.0) * 0.25);
        dsp->process(in.data(), out.data(), n, 1);
        float peak = 0;
        for (unsigned i = n / 2; i < n; ++i)
            peak = std::max(peak, std::fabs(out[i]));
        return peak / 0.25f;
    }
    FMOD::System* system = nullptr;
    std::vector<FMOD::DSP*> units;
};

// A second-order resonant filter's gain at its cutoff is its Q; far below a low-pass (far above a
// high-pass) passes the signal whole, far above (below) removes it: |H| ~ (f0 / f)^2.
TEST_F(Dsp, LowAndHighPassGainsAtKnownFrequencies)
{
    struct Case
    {
        FMOD_DSP_TYPE type;
        float cutoff, q;
        double frequency;
        float gain, tolerance;
    };
    const Case cases[] = {
        {FMOD_DSP_TYPE_LOWPASS, 1000, 1, 1000, 1.0f, 0.01f},   {FMOD_DSP_TYPE_LOWPASS, 1000, 4, 1000, 4.0f, 0.04f},
        {FMOD_DSP_TYPE_LOWPASS, 1000, 1, 50, 1.0f, 0.01f},     {FMOD_DSP_TYPE_LOWPASS, 500, 1, 5000, 0.01f, 0.004f},
        {FMOD_DSP_TYPE_HIGHPASS, 1000, 2, 1000, 2.0f, 0.02f},  {FMOD_DSP_TYPE_HIGHPASS, 1000, 1, 10000, 1.0f, 0.02f},
        {FMOD_DSP_TYPE_HIGHPASS, 5000, 1, 500, 0.01f, 0.004f},
    };
    for (const Case& c : cases)
    {
        FMOD::DSP* dsp = Make(c.type);
        ASSERT_EQ(dsp->setParameter(0, c.cutoff), FMOD_OK);
        ASSERT_EQ(dsp->setParameter(1, c.q), FMOD_OK);
        EXPECT_NEAR(SettledPeak(dsp, c.frequency), c.gain, c.tolerance)
            << c.type << " cutoff " << c.cutoff << " at " << c.frequency;
    }
}

TEST_F(Dsp, EchoRepeatsAnImpulseWithDecay)
{
    FMOD::DSP* echo = Make(FMOD_DSP_TYPE_ECHO);
    echo->setParameter(0, 10.0f); // 480 frames
    echo->setParameter(1, 0.5f);
    echo->setParameter(3, 1.0f);
    echo->setParameter(4, 0.5f);
    std::vector<float> in(2000, 0.0f), out(2000);
    in[0] = 1.0f;
    echo->process(in.data(), out.data(), 2000, 1);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[479], 0.0f);
    EXPECT_FLOAT_EQ(out[480], 0.5f);  // wet x 1
    EXPECT_FLOAT_EQ(out[960], 0.25f); // wet x decay
    EXPECT_FLOAT_EQ(out[1440], 0.125f);
    EXPECT_FLOAT_EQ(out[1441], 0.0f);
}

// Level 0.5: k = 2, y = 3x / (1 + 2|x|).
TEST_F(Dsp, DistortionShapesBySoftClipping)
{
    FMOD::DSP* dsp = Make(FMOD_DSP_TYPE_DISTORTION);
    const float in[] = {0.0f, 0.5f, -0.5f, 1.0f, 0.1f};
    const float expected[] = {0.0f, 0.75f, -0.75f, 1.0f, 0.25f};
    float out[5];
    dsp->process(in, out, 5, 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
}

// The parameter's text shows the value in the C form whatever the process locale.
TEST_F(Dsp, ParameterTextKeepsTheCFormUnderACommaDecimalLocale)
{
    CommaDecimalLocale locale;
    ASSERT_TRUE(locale.Active());
    FMOD::DSP* dsp = Make(FMOD_DSP_TYPE_LOWPASS);
    ASSERT_EQ(dsp->setParameter(0, 1234.5f), FMOD_OK);
    float value = 0;
    char text[16] = {};
    ASSERT_EQ(dsp->getParameter(0, &value, text, sizeof text), FMOD_OK);
    EXPECT_STREQ(text, "1234.50");
}

TEST_F(Dsp, ParametersClampToTheirRangesAndUnknownIndicesFail)
{
    FMOD::DSP* dsp = Make(FMOD_DSP_TYPE_LOWPASS);
    float value = 0;
    ASSERT_EQ(dsp->getParameter(0, &value, nullptr, 0), FMOD_OK);
    EXPECT_FLOAT_EQ(value, 5000.0f);
    dsp->setParameter(0, 50000.0f);
    dsp->getParameter(0, &value, nullptr, 0);
    EXPECT_FLOAT_EQ(value, 22000.0f);
    EXPECT_EQ(dsp->setParameter(2, 1.0f), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(dsp->setParameter(0, std::nanf("")), FMOD_ERR_INVALID_PARAM);
    FMOD::DSP* none = nullptr;
    EXPECT_EQ(system->createDSPByType(FMOD_DSP_TYPE_MIXER, &none), FMOD_ERR_INVALID_PARAM);
}

// A distortion unit on a group shapes what the group's channels mix; in bypass it does nothing.
TEST_F(Dsp, GroupChainRunsOnTheGroupMix)
{
    FMOD::ChannelGroup* group = nullptr;
    ASSERT_EQ(system->createChannelGroup("fx", &group), FMOD_OK);
    FMOD::DSP* dsp = Make(FMOD_DSP_TYPE_DISTORTION);
    ASSERT_EQ(group->addDSP(dsp, nullptr), FMOD_OK);
    FMOD::Sound* sound = RawFloatSound(system, std::vector<float>(64, 0.5f));
    ASSERT_NE(sound, nullptr);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(-1, sound, true, &channel), FMOD_OK);
    channel->setChannelGroup(group);
    channel->setPaused(false);
    float out[4];
    system->mixNullOutput(out, 2);
    EXPECT_NEAR(out[0], 0.75f, 1e-6f);
    dsp->setBypass(true);
    system->mixNullOutput(out, 2);
    EXPECT_NEAR(out[0], 0.5f, 1e-6f);
    sound->release();
    group->release();
}

// A unit with a read callback played as a channel: it runs on silence and its output is mixed.
TEST_F(Dsp, ReadCallbackUnitPlaysAsAGenerator)
{
    FMOD_DSP_DESCRIPTION description{};
    description.read = [](FMOD_DSP_STATE* state, float*, float* out, unsigned int length, int, int outchannels)
    {
        void* user = nullptr;
        state->instance->getUserData(&user);
        for (unsigned i = 0; i < length * unsigned(outchannels); ++i)
            out[i] = *static_cast<float*>(user);
        return FMOD_RESULT(FMOD_OK);
    };
    float level = 0.125f;
    description.userdata = &level;
    FMOD::DSP* dsp = nullptr;
    ASSERT_EQ(system->createDSP(&description, &dsp), FMOD_OK);
    units.push_back(dsp);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(system->playDSP(-1, dsp, false, &channel), FMOD_OK);
    channel->setVolume(0.5f);
    float out[8];
    system->mixNullOutput(out, 4);
    EXPECT_FLOAT_EQ(out[6], 0.0625f);
    EXPECT_FLOAT_EQ(out[7], 0.0625f);
}
} // namespace
