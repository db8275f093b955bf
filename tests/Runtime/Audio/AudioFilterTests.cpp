// The built-in filter components: clamps, the low-pass level curve's first key, units created on demand
// with bypass following the switch, and the settings pushed into the unit's parameters.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/Audio/fmod.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/ManagerContext.h"
#include "tests/Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Serialize/MemoryCache.h"

namespace
{
class AudioFilterTest : public NoSoundAudioTest
{
protected:
    // Reads a parameter back from the unit itself, so the tests check what was pushed and not what
    // the component holds. A failing read is recorded as a test failure, but the test goes on with
    // -1.
    static float Parameter(FMOD::DSP* dsp, int index)
    {
        float value = -1;
        EXPECT_EQ(dsp->getParameter(index, &value, nullptr, 0), FMOD_OK);
        return value;
    }
};

TEST_F(AudioFilterTest, EchoDelayClampsAsASignedValue)
{
    AudioEchoFilter* echo = Make<AudioEchoFilter>();
    const struct
    {
        // The field is unsigned but its range is checked as signed: 0xFFFFFFFF counts as -1 and
        // ends at the lower bound 10. An unsigned comparison would bring it to 5000 instead.
        uint32_t stored, clamped;
    } cases[] = {{3, 10}, {9000, 5000}, {0xFFFFFFFFu, 10}, {700, 700}};
    for (const auto& c : cases)
    {
        echo->m_Delay = c.stored;
        echo->CheckConsistency();
        EXPECT_EQ(echo->m_Delay, c.clamped) << c.stored;
    }
}

TEST_F(AudioFilterTest, ChorusAndPassFiltersClampToTheirRanges)
{
    // For each field the value lies outside one end of the range: 0.05 is raised to 0.1 and 3.0
    // lowered to 1.0 here, then 5 is raised to 10 and 11 lowered to 10 on the high-pass filter.
    AudioChorusFilter* chorus = Make<AudioChorusFilter>();
    chorus->m_Delay = 0.05f;
    chorus->m_WetMix2 = 3.0f;
    chorus->CheckConsistency();
    EXPECT_FLOAT_EQ(chorus->m_Delay, 0.1f);
    EXPECT_FLOAT_EQ(chorus->m_WetMix2, 1.0f);
    AudioHighPassFilter* high = Make<AudioHighPassFilter>();
    high->m_CutoffFrequency = 5.0f;
    high->m_HighpassResonanceQ = 11.0f;
    high->CheckConsistency();
    EXPECT_FLOAT_EQ(high->m_CutoffFrequency, 10.0f);
    EXPECT_FLOAT_EQ(high->m_HighpassResonanceQ, 10.0f);
}

TEST_F(AudioFilterTest, LowPassCurveGetsOneKeyFromTheCutoff)
{
    AudioLowPassFilter* low = Make<AudioLowPassFilter>();
    // The key is there before this test has called CheckConsistency, so a newly made filter never
    // shows an empty curve.
    ASSERT_EQ(low->lowpassLevelCustomCurve.GetKeyCount(), 1);
    EXPECT_FLOAT_EQ(low->lowpassLevelCustomCurve.GetKey(0).value, 0.77272725f); // 1 - 5000 / 22000
    // An emptied curve is what makes CheckConsistency build the key again. The new value follows
    // the cutoff: 1 - 11000 / 22000 = 0.5.
    low->lowpassLevelCustomCurve = AnimationCurve();
    low->m_CutoffFrequency = 11000.0f;
    low->CheckConsistency();
    ASSERT_EQ(low->lowpassLevelCustomCurve.GetKeyCount(), 1);
    EXPECT_FLOAT_EQ(low->lowpassLevelCustomCurve.GetKey(0).time, 0.0f);
    EXPECT_FLOAT_EQ(low->lowpassLevelCustomCurve.GetKey(0).value, 0.5f);
    EXPECT_FLOAT_EQ(low->lowpassLevelCustomCurve.GetKey(0).inSlope, 0.0f);
    // A curve with keys is left alone.
    low->m_CutoffFrequency = 22000.0f;
    // A rebuilt key would hold 1 - 22000 / 22000 = 0, so the 0.5 that is still there shows the
    // curve was not touched.
    low->CheckConsistency();
    EXPECT_FLOAT_EQ(low->lowpassLevelCustomCurve.GetKey(0).value, 0.5f);
}

TEST_F(AudioFilterTest, UnitIsMadeOnDemandAndBypassFollowsTheSwitch)
{
    AudioEchoFilter* echo = Make<AudioEchoFilter>();
    EXPECT_EQ(echo->GetDSPIfCreated(), nullptr);
    // Both settings are made before AddToManager, the call that creates the unit and pushes the
    // fields into it.
    echo->m_Delay = 250;
    echo->m_WetMix = 0.25f;
    echo->AddToManager();
    FMOD::DSP* dsp = echo->GetDSPIfCreated();
    ASSERT_NE(dsp, nullptr);
    EXPECT_FLOAT_EQ(Parameter(dsp, 0), 250.0f);
    // Parameters 1 and 3 belong to fields this test never sets, so 0.5 and 1.0 are what a new echo
    // filter starts with.
    EXPECT_FLOAT_EQ(Parameter(dsp, 1), 0.5f);
    EXPECT_FLOAT_EQ(Parameter(dsp, 3), 1.0f);
    EXPECT_FLOAT_EQ(Parameter(dsp, 4), 0.25f);
    // Starts as the opposite of the expected answer, so the check passes only if getBypass writes
    // to it.
    bool bypass = true;
    dsp->getBypass(&bypass);
    EXPECT_FALSE(bypass);
    // Switching off bypasses the unit but does not release it, which is why the same pointer can
    // still be read. After ReleaseDSP, GetDSPIfCreated stays null while GetDSP makes a new unit.
    echo->RemoveFromManager();
    dsp->getBypass(&bypass);
    EXPECT_TRUE(bypass);
    echo->ReleaseDSP();
    EXPECT_EQ(echo->GetDSPIfCreated(), nullptr);
    EXPECT_NE(echo->GetDSP(), nullptr);
}

// The pushed level acts in the unit: level 0.3 gives k = 6/7, so 0.5 becomes (13/7 x 0.5) / (1 + 3/7).
TEST_F(AudioFilterTest, DistortionLevelReachesTheUnit)
{
    AudioDistortionFilter* distortion = Make<AudioDistortionFilter>();
    distortion->m_DistortionLevel = 0.3f;
    distortion->AddToManager();
    const float in[] = {0.5f};
    float out[1];
    // The unit is called directly with one frame of one channel, so no sound has to play. With k =
    // 6/7 the result is about 0.65, well apart from the input 0.5.
    distortion->GetDSP()->process(in, out, 1, 1);
    EXPECT_NEAR(out[0], (13.0 / 7.0 * 0.5) / (1.0 + 3.0 / 7.0), 1e-5);
}
// Preset 1 (Generic) overwrites the room fields whatever they held; 27 pushes the filter's own fields.
TEST_F(AudioFilterTest, ReverbPresetRowOrOwnFieldsReachTheUnit)
{
    AudioReverbFilter* reverb = Make<AudioReverbFilter>();
    // The room level must give way to the preset row, while the dry level and the reflections
    // delay must survive it.
    reverb->m_Room = -5000.0f;
    reverb->m_DryLevel = -200.0f;
    reverb->m_ReflectionsDelay = 0.1f;
    reverb->m_ReverbPreset = 1;
    reverb->AddToManager();
    FMOD::DSP* dsp = reverb->GetDSPIfCreated();
    ASSERT_NE(dsp, nullptr);
    struct Expect
    {
        int index;
        float value;
    };
    // Entries 0 and 6 are the filter's own -200 and 0.1 set above. Room, entry 1, now comes from
    // the row, -1000 in place of -5000.
    const Expect generic[] = {{0, -200.0f},  {1, -1000.0f}, {2, -100.0f}, {3, 1.49f},  {4, 0.83f},
                              {5, -2602.0f}, {6, 0.1f},     {7, 200.0f},  {8, 0.011f}, {9, 100.0f},
                              {10, 100.0f},  {11, 5000.0f}, {12, 0.0f},   {13, 250.0f}};
    for (const Expect& e : generic)
        EXPECT_FLOAT_EQ(Parameter(dsp, e.index), e.value) << e.index;
    // The row is also written back into the component, so the -5000 is lost and would not return
    // with the user preset.
    EXPECT_FLOAT_EQ(reverb->m_Room, -1000.0f);
    EXPECT_FLOAT_EQ(reverb->m_DryLevel, -200.0f); // kept

    reverb->m_ReverbPreset = AudioReverbFilter::kUserPreset;
    reverb->m_Room = -3000.0f;
    reverb->m_DecayTime = 5.0f;
    // Update pushes the changed fields into the unit that AddToManager made, so the pointer taken
    // earlier stays valid.
    reverb->Update();
    EXPECT_FLOAT_EQ(Parameter(dsp, 1), -3000.0f);
    EXPECT_FLOAT_EQ(Parameter(dsp, 3), 5.0f);
    // The off row silences the room.
    reverb->m_ReverbPreset = 0;
    reverb->Update();
    EXPECT_FLOAT_EQ(Parameter(dsp, 1), -10000.0f);
    EXPECT_FLOAT_EQ(Parameter(dsp, 2), -10000.0f);
}

TEST_F(AudioFilterTest, ReverbClampsKeepTheRolloffOutOfTheUnit)
{
    AudioReverbFilter* reverb = Make<AudioReverbFilter>();
    // A new filter starts at the upper bound of this range, so the first CheckConsistency has
    // nothing to change.
    EXPECT_FLOAT_EQ(reverb->m_RoomRolloff, 10.0f);
    reverb->CheckConsistency();
    EXPECT_FLOAT_EQ(reverb->m_RoomRolloff, 10.0f);
    // Values beyond one end each: roll-off, room and reverb delay are too high, decay time and
    // low-frequency reference too low.
    reverb->m_RoomRolloff = 12.0f;
    reverb->m_DecayTime = 0.0f;
    reverb->m_Room = 50.0f;
    reverb->m_ReverbDelay = 0.5f;
    reverb->m_LFReference = 5.0f;
    reverb->CheckConsistency();
    EXPECT_FLOAT_EQ(reverb->m_RoomRolloff, 10.0f);
    EXPECT_FLOAT_EQ(reverb->m_DecayTime, 0.1f);
    EXPECT_FLOAT_EQ(reverb->m_Room, 0.0f);
    EXPECT_FLOAT_EQ(reverb->m_ReverbDelay, 0.1f);
    EXPECT_FLOAT_EQ(reverb->m_LFReference, 20.0f);
    // No preset was chosen here, so a new filter starts on the user preset and the clamping leaves
    // it there.
    EXPECT_EQ(reverb->m_ReverbPreset, 27);
}

// The low-pass curve is stored: key count, four floats a key, then the two wrap modes.
TEST_F(AudioFilterTest, LowPassCurveIsWrittenAndReadBack)
{
    AudioLowPassFilter* low = Make<AudioLowPassFilter>();
    // A new filter already has one key; without this reset it would come first and move the
    // offsets read below.
    low->lowpassLevelCustomCurve = AnimationCurve();
    Keyframe near(0.0f, 1.0f), far(50.0f, 0.25f);
    far.inSlope = -0.5f;
    low->lowpassLevelCustomCurve.AddKey(near);
    low->lowpassLevelCustomCurve.AddKey(far);
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*low, bytes);
    // m_GameObject (8), m_Enabled + align (4), cutoff, Q, then the curve.
    ASSERT_GE(bytes.size(), 20u + 4 + 32 + 8);
    // The count sits at 8 + 4 + 4 + 4 = 20, and the keys follow from 24 on.
    int32_t count = 0;
    std::memcpy(&count, bytes.data() + 20, 4);
    EXPECT_EQ(count, 2);
    // A key is time, value, in-slope and out-slope in 16 bytes, so the second starts at 40, with
    // its value at 44 and its in-slope at 48.
    float farValue = 0, farIn = 0;
    std::memcpy(&farValue, bytes.data() + 24 + 16 + 4, 4);
    std::memcpy(&farIn, bytes.data() + 24 + 16 + 8, 4);
    EXPECT_FLOAT_EQ(farValue, 0.25f);
    EXPECT_FLOAT_EQ(farIn, -0.5f);
    int32_t pre = 0;
    std::memcpy(&pre, bytes.data() + 24 + 32, 4);
    EXPECT_EQ(pre, 2);
    // The copy starts with a key of its own. A count of 2 after reading shows that the stored keys
    // replace it and are not added to it.
    AudioLowPassFilter* copy = Make<AudioLowPassFilter>();
    ReadObjectFromVector(*copy, bytes);
    ASSERT_EQ(copy->lowpassLevelCustomCurve.GetKeyCount(), 2);
    EXPECT_FLOAT_EQ(copy->lowpassLevelCustomCurve.GetKey(1).time, 50.0f);
    EXPECT_FLOAT_EQ(copy->lowpassLevelCustomCurve.GetKey(1).inSlope, -0.5f);
}
} // namespace
