// The muscle clip curve names and ids, and muscle clip sampling: clip times from normalized times, the
// seven-curve transforms with their defaults, human poses from sampled and start values.
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/Runtime/Kinetra/ExpectFloat4.h"

#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/MuscleClip.h"
#include "Runtime/Kinetra/MuscleClipCurveNames.h"
#include "Runtime/Kinetra/NameHash.h"

using namespace kinetra;
using math::float4;
using math::xform;

namespace
{

// Checks the path from a curve's name to a sampled pose. The first test covers the fixed name
// order and the hash-sorted id table that is searched by hash, the second the mapping of
// normalized time to clip time. The fixture then binds a small dense clip through the index array
// and samples transforms at given times, while the last test skips sampling and feeds values
// straight into human poses. Throughout, an index entry left unset stands for a missing curve,
// which must yield a default and not an error.
void ExpectSampled4(const float4& a, const float4& b, const char* what) { ExpectFloat4Near(a, b, 1e-6f, what); }

TEST(MuscleClipCurveNames, FixedOrderAndSortedIds)
{
    BuildMuscleClipCurveNames();
    // The entries sit mostly at block edges: motion from 0, root from 7, four goals of seven
    // curves from 14, 52 muscles from 42, then 20 finger curves per hand from 94 and 114. An
    // inserted or dropped name shifts the entries after it and shows up here.
    const std::pair<uint32_t, const char*> names[] = {
        {0, "MotionT.x"},
        {6, "MotionQ.w"},
        {7, "RootT.x"},
        {13, "RootQ.w"},
        {14, "LeftFootT.x"},
        {17, "LeftFootQ.x"},
        {20, "LeftFootQ.w"},
        {21, "RightFootT.x"},
        {28, "LeftHandT.x"},
        {41, "RightHandQ.w"},
        {42, "Spine Front-Back"},
        {60, "Left Upper Leg Front-Back"},
        {93, "Right Hand In-Out"},
        {94, "LeftHand.Thumb.1 Stretched"},
        {95, "LeftHand.Thumb.Spread"},
        {99, "LeftHand.Index.Spread"},
        {113, "LeftHand.Little.3 Stretched"},
        {114, "RightHand.Thumb.1 Stretched"},
        {133, "RightHand.Little.3 Stretched"},
    };
    for (const auto& [index, name] : names)
        EXPECT_STREQ(GetMuscleClipCurveName(index), name) << index;
    std::set<std::string> distinct;
    std::set<uint32_t> indices;
    const MuscleClipCurveId* ids = GetMuscleClipCurveIds();
    for (uint32_t i = 0; i < kMuscleClipCurveCount; ++i)
    {
        distinct.insert(GetMuscleClipCurveName(i));
        indices.insert(ids[i].index);
        // The table is ordered by hash, so ids[i] seldom describes curve i; its index field leads
        // back to the name that was hashed.
        EXPECT_EQ(ids[i].id, HashName(GetMuscleClipCurveName(ids[i].index))) << i;
        if (i > 0) {
            // A search by halving relies on this order.
            EXPECT_LE(ids[i - 1].id, ids[i].id) << i;
        }
    }
    EXPECT_EQ(distinct.size(), kMuscleClipCurveCount);
    EXPECT_EQ(indices.size(), kMuscleClipCurveCount);
    // With as many distinct indices as curves and the largest at count - 1, the table is a
    // permutation: no curve is left out or listed twice.
    EXPECT_EQ(*indices.rbegin(), kMuscleClipCurveCount - 1);
    for (const auto& [index, name] : names)
        EXPECT_EQ(FindMuscleClipCurve(HashName(name)), int32_t(index)) << name;
    // Translations have only x, y and z, so this name is unknown and the lookup reports -1.
    EXPECT_EQ(FindMuscleClipCurve(HashName("RootT.w")), -1);
}

TEST(MuscleClipSampling, ClipTimeFromNormalizedTime)
{
    struct Case
    {
        bool loop, reverse;
        float normalizedTime, cycleOffset, start, stop;
        float normalized, cycles, time;
    };
    // The time is start + normalized * (stop - start). In the third case 0.25 reversed is 0.75,
    // giving 1 + 0.75 * 2 = 2.5. Cycles are the whole part of time plus offset even when clamped:
    // the sixth case plays at 0.5 yet counts 1, from 1.25. In the last, -2 clamps to 0 before the
    // reversal turns it into 1, while the cycles stay -2.
    const Case cases[] = {
        {true, false, 1.25f, 0.0f, 0.0f, 2.0f, 0.25f, 1.0f, 0.5f},
        {false, false, 1.25f, 0.0f, 0.0f, 2.0f, 1.0f, 1.0f, 2.0f},
        {true, true, 0.25f, 0.0f, 1.0f, 3.0f, 0.75f, 0.0f, 2.5f},
        {true, false, -0.25f, 0.0f, 0.0f, 2.0f, -0.25f, 0.0f, -0.5f}, // the fraction keeps its sign
        {true, false, 0.5f, 0.75f, 0.0f, 4.0f, 0.25f, 1.0f, 1.0f},    // the offset moves a looping clip
        {false, false, 0.5f, 0.75f, 0.0f, 4.0f, 0.5f, 1.0f, 2.0f},    // and not a clamped one
        {false, true, -2.0f, 0.0f, 0.0f, 4.0f, 1.0f, -2.0f, 4.0f},
    };
    for (const Case& c : cases)
    {
        // No case expects -99, so an output that was never written fails.
        float normalized = -99.0f, cycles = -99.0f;
        const float time =
            ComputeClipTime(c.loop, c.reverse, &normalized, &cycles, c.normalizedTime, c.start, c.stop, c.cycleOffset);
        EXPECT_FLOAT_EQ(normalized, c.normalized) << c.normalizedTime;
        EXPECT_FLOAT_EQ(cycles, c.cycles) << c.normalizedTime;
        EXPECT_FLOAT_EQ(time, c.time) << c.normalizedTime;
        // Both outputs are optional; passing null must not change the returned time.
        EXPECT_FLOAT_EQ(ComputeClipTime(c.loop, c.reverse, nullptr, nullptr, c.normalizedTime, c.start, c.stop,
                                        c.cycleOffset),
                        c.time);
    }
}

// A clip of dense curves over two frames one second apart: root translation (1, 2, 3) -> (3, 2, 1), root
// rotation (0, 0, 0, 2) throughout, left foot goal with only t.y (4 -> 6) and q.x = q.w = 1, no motion curves.
class MuscleClipSamplingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        animation::Clip* clip = memory::New<animation::Clip>(m_Allocator);
        // One row per frame, one column per curve; the index array below refers to these columns.
        const float samples[2][10] = {{1, 2, 3, 0, 0, 0, 2, 4, 1, 1}, {3, 2, 1, 0, 0, 0, 2, 6, 1, 1}};
        float* array = memory::NewArray<float>(m_Allocator, 20);
        std::copy(&samples[0][0], &samples[0][0] + 20, array);
        clip->m_DenseClip.m_CurveCount = 10;
        clip->m_DenseClip.m_FrameCount = 2;
        clip->m_DenseClip.m_SampleRate = 1.0f;
        clip->m_DenseClip.m_SampleArraySize = 20;
        clip->m_DenseClip.m_SampleArray.Set(array);
        m_Muscle.m_Clip.Set(clip);
        for (uint32_t k = 0; k < 7; ++k)
            m_Muscle.m_IndexArray[kRootCurves + k] = int32_t(k);
        // The goal's other four curves stay unbound, so the foot mixes sampled values with
        // defaults.
        m_Muscle.m_IndexArray[kGoalCurves + 1] = 7; // left foot t.y
        m_Muscle.m_IndexArray[kGoalCurves + 3] = 8; // left foot q.x
        m_Muscle.m_IndexArray[kGoalCurves + 6] = 9; // left foot q.w
        m_Memory = CreateClipMemory(*clip, 10, m_Allocator);
    }

    // The clip, its samples and the clip memory all come from this allocator. Being declared
    // first, it is destroyed after the members that point into it.
    memory::ChainedAllocator m_Allocator{4096};
    animation::ClipMuscleConstant m_Muscle;
    ClipMemory* m_Memory = nullptr;
};

TEST_F(MuscleClipSamplingTest, TransformsWithDefaultsForMissingCurves)
{
    EXPECT_EQ(ClipCurveCount(m_Muscle), 10u);
    EXPECT_FALSE(HasMotionCurves(m_Muscle));
    const xform motion = EvaluateMotionX(m_Muscle, *m_Memory, 0.5f);
    ExpectSampled4(motion.t, float4(0, 0, 0, 0), "motion t");
    ExpectSampled4(motion.q, float4(0, 0, 0, 1), "motion q");
    // A quarter of the way between the frames: x is 1 + 0.25 * (3 - 1) = 1.5 and z is 3 - 0.5 =
    // 2.5.
    const xform root = EvaluateRootX(m_Muscle, *m_Memory, 0.25f);
    ExpectSampled4(root.t, float4(1.5f, 2, 2.5f, 0), "root t");
    ExpectSampled4(root.q, float4(0, 0, 0, 1), "root q (0, 0, 0, 2) normalized");
    ExpectSampled4(root.s, float4(1, 1, 1, 1), "root s");
    // Goal 0 is the left foot. The unbound q.y and q.z read as 0, and (1, 0, 0, 1) has length
    // sqrt(2), which leaves h in x and w.
    const xform foot = EvaluateGoalX(m_Muscle, *m_Memory, 0, 0.5f);
    const float h = std::sqrt(0.5f);
    ExpectSampled4(foot.t, float4(0, 5, 0, 0), "foot t");
    ExpectSampled4(foot.q, float4(h, 0, 0, h), "foot q");
    // Goal 2, the left hand, has no curves at all, so its w must default to 1 to give the
    // identity.
    const xform hand = EvaluateGoalX(m_Muscle, *m_Memory, 2, 0.5f);
    ExpectSampled4(hand.t, float4(0, 0, 0, 0), "hand t");
    ExpectSampled4(hand.q, float4(0, 0, 0, 1), "hand q");

    // A single bound rotation curve is enough; the motion translation is still unbound.
    m_Muscle.m_IndexArray[kMotionCurves + 3] = 2;
    EXPECT_TRUE(HasMotionCurves(m_Muscle));
    // A muscle constant without curves samples identities.
    animation::ClipMuscleConstant empty;
    // The index is bound but there is no clip behind it, so the curve count has to be consulted
    // before the index is used.
    empty.m_IndexArray[kRootCurves] = 0;
    EXPECT_EQ(ClipCurveCount(empty), 0u);
    ExpectSampled4(EvaluateRootX(empty, *m_Memory, 0.0f).t, float4(0, 0, 0, 0), "no curves");
}

TEST_F(MuscleClipSamplingTest, HumanPoseFromValuesAndStartValues)
{
    animation::ClipMuscleConstant muscle;
    // Root from values 0-6, right hand goal translation from 7-9, muscle 0 from 10, muscle 51 from 11, left
    // finger 0 from 12, right finger 19 from 13.
    for (uint32_t k = 0; k < 7; ++k)
        muscle.m_IndexArray[kRootCurves + k] = int32_t(k);
    // Goals are seven curves apart, which puts the right hand, goal 3, at offset 21.
    for (uint32_t k = 0; k < 3; ++k)
        muscle.m_IndexArray[kGoalCurves + 7 * 3 + k] = int32_t(7 + k);
    muscle.m_IndexArray[kMuscleCurves] = 10;
    muscle.m_IndexArray[kMuscleCurves + 51] = 11;
    muscle.m_IndexArray[kLeftFingerCurves] = 12;
    muscle.m_IndexArray[kRightFingerCurves + 19] = 13;
    const float values[14] = {1, 2, 3, 0, 3, 0, 4, 7, 8, 9, 0.5f, -0.5f, 0.25f, 0.75f};
    animation::ValueDelta deltas[14];
    // The start value goes first; the -100 beside it would spoil the pose if it were read instead.
    for (int i = 0; i < 14; ++i)
        deltas[i] = {values[i], -100.0f};

    // Both sources carry the same numbers, so one set of expectations serves both functions.
    for (int source = 0; source < 2; ++source)
    {
        human::HumanPose pose;
        // These fields are filled beforehand to tell what a conversion overwrites from what it
        // leaves: weights, goal scale and grab survive, whereas muscle 5, which has no curve,
        // drops from 7 to 0.
        pose.m_GoalArray[3].m_WeightT = 0.3f;
        pose.m_GoalArray[3].m_X.s = float4(2, 2, 2, 2);
        pose.m_LookAtWeight = float4(0.9f);
        pose.m_DoFArray[5] = 7.0f;
        pose.m_LeftHandPose.m_Grab = 0.6f;
        if (source == 0)
            HumanPoseFromClipValues(muscle, values, pose);
        else
            HumanPoseFromClipStartValues(muscle, deltas, pose);
        ExpectSampled4(pose.m_RootX.t, float4(1, 2, 3, 0), "root t");
        ExpectSampled4(pose.m_RootX.q, float4(0, 0.6f, 0, 0.8f), "root q (0, 3, 0, 4) normalized");
        ExpectSampled4(pose.m_GoalArray[3].m_X.t, float4(7, 8, 9, 0), "right hand t");
        ExpectSampled4(pose.m_GoalArray[3].m_X.q, float4(0, 0, 0, 1), "right hand q");
        ExpectSampled4(pose.m_GoalArray[3].m_X.s, float4(2, 2, 2, 2), "goal scale left alone");
        EXPECT_EQ(pose.m_GoalArray[3].m_WeightT, 0.3f);
        // A goal without curves is given a zero translation.
        ExpectSampled4(pose.m_GoalArray[0].m_X.t, float4(0, 0, 0, 0), "left foot");
        EXPECT_EQ(pose.m_DoFArray[0], 0.5f);
        EXPECT_EQ(pose.m_DoFArray[51], -0.5f);
        EXPECT_EQ(pose.m_DoFArray[5], 0.0f); // a missing muscle curve gives 0
        EXPECT_EQ(pose.m_LeftHandPose.m_DoFArray[0], 0.25f);
        EXPECT_EQ(pose.m_RightHandPose.m_DoFArray[19], 0.75f);
        EXPECT_EQ(pose.m_RightHandPose.m_DoFArray[0], 0.0f);
        EXPECT_EQ(pose.m_LookAtWeight.x, 0.9f);
        EXPECT_EQ(pose.m_LeftHandPose.m_Grab, 0.6f);
    }
}

} // namespace
