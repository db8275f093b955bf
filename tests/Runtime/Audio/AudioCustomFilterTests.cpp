// The script filter's unit over a recording client on the no-sound output: its bypass when made, the
// client's processing of mixed blocks, and the release that leaves no block for the client.
#include <memory>
#include <vector>

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioServices.h"
#include "tests/Runtime/Audio/AudioTestSupport.h"

namespace
{
// Doubles each sample (or fails, leaving the output alone) and counts its blocks.
class DoublingClient final : public AudioScriptFilterClient
{
public:
    explicit DoublingClient(bool heard, bool fails = false) : m_Heard(heard), m_Fails(fails) {}
    bool IsHeard() const override { return m_Heard; }
    bool ProcessSamples(const float* in, float* out, int count, int channels) override
    {
        ++blocks;
        lastChannels = channels;
        if (m_Fails)
            return false;
        for (int i = 0; i < count; ++i)
            out[i] = 2.0f * in[i];
        return true;
    }
    int blocks = 0;
    int lastChannels = 0;

private:
    bool m_Heard;
    bool m_Fails;
};

class AudioCustomFilterTest : public NoSoundAudioTest
{
protected:
    // A constant 0.25 playing on the master group, where the unit is put.
    void PlayConstantThrough(FMOD::DSP* unit)
    {
        FMOD::System* system = manager->GetFMODSystem();
        FMOD::Sound* sound = RawFloatSound(*manager, std::vector<float>(96000, 0.25f));
        ASSERT_NE(sound, nullptr);
        m_Sounds.push_back(sound);
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(system->playSound(-1, sound, false, &channel), FMOD_OK);
        FMOD::ChannelGroup* master = nullptr;
        ASSERT_EQ(system->getMasterChannelGroup(&master), FMOD_OK);
        ASSERT_EQ(master->addDSP(unit, nullptr), FMOD_OK);
    }
    // The left channel of the mix, late in a 2048-frame pass.
    float Heard()
    {
        std::vector<float> out(2 * 2048, 0.0f);
        EXPECT_EQ(manager->GetFMODSystem()->mixNullOutput(out.data(), 2048), FMOD_OK);
        return out[2 * 2000];
    }
    void TearDown() override
    {
        for (FMOD::Sound* sound : m_Sounds)
            sound->release();
        NoSoundAudioTest::TearDown();
    }
    static bool Bypassed(FMOD::DSP* unit)
    {
        bool bypass = false;
        EXPECT_EQ(unit->getBypass(&bypass), FMOD_OK);
        return bypass;
    }
    std::vector<FMOD::Sound*> m_Sounds;
};
} // namespace

// A unit starts bypassed unless its script is heard, also when it is made again after a release.
TEST_F(AudioCustomFilterTest, UnitStartsBypassedUnlessItsScriptIsHeard)
{
    for (bool heard : {false, true})
    {
        DoublingClient client(heard);
        std::unique_ptr<AudioCustomFilter> filter(GetAudioModule()->CreateCustomFilter(client));
        ASSERT_NE(filter, nullptr);
        FMOD::DSP* unit = GetAudioModule()->GetCustomFilterDSP(filter.get());
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(Bypassed(unit), !heard) << heard;
        void* user = nullptr;
        EXPECT_EQ(unit->getUserData(&user), FMOD_OK);
        EXPECT_EQ(user, filter.get());
        filter->ReleaseDSP();
        EXPECT_EQ(GetAudioModule()->GetCustomFilterDSP(filter.get()), nullptr);
        FMOD::DSP* again = GetAudioModule()->GetOrCreateCustomFilterDSP(filter.get());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(Bypassed(again), !heard) << heard;
    }
}

// A heard unit hands each mixed block (stereo) to the client; bypassed, the block passes unchanged and the
// client is not called; a failing client leaves the block as it came in.
TEST_F(AudioCustomFilterTest, ClientProcessesTheMixUnlessBypassedOrFailing)
{
    DoublingClient client(true);
    AudioCustomFilter filter(client);
    FMOD::DSP* unit = filter.GetDSP();
    PlayConstantThrough(unit);
    EXPECT_NEAR(Heard(), 0.5f, 1e-5f);
    EXPECT_GT(client.blocks, 0);
    EXPECT_EQ(client.lastChannels, 2);

    ASSERT_EQ(GetAudioModule()->SetCustomFilterBypass(unit, true), FMOD_OK);
    const int blocks = client.blocks;
    EXPECT_NEAR(Heard(), 0.25f, 1e-5f);
    EXPECT_EQ(client.blocks, blocks);
    ASSERT_EQ(GetAudioModule()->SetCustomFilterBypass(unit, false), FMOD_OK);
    EXPECT_NEAR(Heard(), 0.5f, 1e-5f);

    DoublingClient failing(true, true);
    AudioCustomFilter broken(failing);
    filter.ReleaseDSP();
    PlayConstantThrough(broken.GetDSP());
    // Two sounds of 0.25 now, through the failing client only.
    EXPECT_NEAR(Heard(), 0.5f, 1e-5f);
    EXPECT_GT(failing.blocks, 0);
}

// After a release (one unit, or every unit at audio shutdown) no block reaches the client, and the sound
// passes as it is.
TEST_F(AudioCustomFilterTest, ReleasedUnitsGetNoMoreBlocks)
{
    DoublingClient first(true), second(true);
    AudioCustomFilter one(first), two(second);
    PlayConstantThrough(one.GetDSP());
    EXPECT_NEAR(Heard(), 0.5f, 1e-5f);
    one.ReleaseDSP();
    const int blocks = first.blocks;
    EXPECT_NEAR(Heard(), 0.25f, 1e-5f);
    EXPECT_EQ(first.blocks, blocks);

    PlayConstantThrough(two.GetDSP());
    // Two constants doubled.
    EXPECT_NEAR(Heard(), 1.0f, 1e-5f);
    AudioCustomFilter::ReleaseAllDSPs();
    EXPECT_EQ(two.GetDSPIfCreated(), nullptr);
    const int secondBlocks = second.blocks;
    EXPECT_NEAR(Heard(), 0.5f, 1e-5f);
    EXPECT_EQ(second.blocks, secondBlocks);
}
