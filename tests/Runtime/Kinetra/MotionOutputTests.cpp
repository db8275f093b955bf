// Motion records: group copies, weighted mixes and blends against sums worked out by hand, the capture of
// the previous root and feet, and generic clip root motion against displacements computed from the motion
// curves' own formula.
#include <cmath>

#include <gtest/gtest.h>

#include "tests/Runtime/Kinetra/ExpectFloat4.h"

#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Kinetra/GenericClipMotion.h"
#include "Runtime/Kinetra/MotionOutput.h"
#include "Runtime/Kinetra/MuscleClipCurveNames.h"

using namespace kinetra;
using math::float4;
using math::xform;

namespace
{
constexpr float kTolerance = 2e-6f;

void ExpectMotion4(const float4& a, const float4& b, const char* what) { ExpectFloat4Near(a, b, kTolerance, what); }

float4 RotationY(float radians) { return float4(0.0f, std::sin(radians / 2), 0.0f, std::cos(radians / 2)); }

// (x, 0, z) turned about y by a radians.
float4 TurnedY(float x, float z, float a)
{
    return float4(x * std::cos(a) + z * std::sin(a), 0.0f, -x * std::sin(a) + z * std::cos(a), 0.0f);
}

HumanPoseMask Mask(bool root, bool legs)
{
    HumanPoseMask mask;
    mask.word0 = root ? 1u : 0u;
    if (legs)
    {
        mask.word0 |= 0xFFF80000u; // bits 19 to 31
        mask.word1 |= 0x7u;        // bits 32 to 34
    }
    return mask;
}

constexpr xform MotionOutput::*kFields[8] = {&MotionOutput::m_DX,           &MotionOutput::m_MotionX,
                                             &MotionOutput::m_MotionStartX, &MotionOutput::m_MotionStopX,
                                             &MotionOutput::m_PrevRootX,    &MotionOutput::m_PrevLeftFootX,
                                             &MotionOutput::m_PrevRightFootX, &MotionOutput::m_TargetX};

// Field f of the source carries translation x = f + 1 and gravity weight 0.5.
MotionOutput Numbered()
{
    MotionOutput m;
    for (int f = 0; f < 8; ++f)
        (m.*kFields[f]).t = float4(float(f + 1), 0, 0, 0);
    m.m_GravityWeight = 0.5f;
    return m;
}

TEST(MotionOutputTest, GroupsFollowTheFlagsAndTheMask)
{
    struct Case
    {
        bool rootMotion, human, rootBit, legs;
        bool fields[8]; // which fields take the source's
    };
    const Case cases[] = {
        {false, false, true, true, {0, 0, 0, 0, 0, 0, 0, 0}},
        {true, false, false, false, {1, 1, 1, 1, 0, 0, 0, 0}},
        {false, true, true, false, {1, 0, 0, 0, 0, 0, 0, 1}},
        {false, true, false, true, {0, 0, 0, 0, 1, 1, 1, 0}},
        {true, true, true, true, {1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        const MotionOutput source = Numbered();
        MotionOutput copied, lerped, full;
        CopyMotionOutput(copied, source, c.rootMotion, c.human, Mask(c.rootBit, c.legs));
        LerpMotionOutput(lerped, source, c.rootMotion, c.human, Mask(c.rootBit, c.legs), 0.25f);
        LerpMotionOutput(full, source, c.rootMotion, c.human, Mask(c.rootBit, c.legs), 1.5f);
        for (int f = 0; f < 8; ++f)
        {
            const float x = float(f + 1);
            EXPECT_EQ((copied.*kFields[f]).t.x, c.fields[f] ? x : 0.0f) << f;
            EXPECT_EQ((full.*kFields[f]).t.x, c.fields[f] ? x : 0.0f) << f;
            EXPECT_FLOAT_EQ((lerped.*kFields[f]).t.x, c.fields[f] ? 0.25f * x : 0.0f) << f;
        }
        EXPECT_EQ(copied.m_GravityWeight, c.fields[0] ? 0.5f : 0.0f);
        EXPECT_FLOAT_EQ(lerped.m_GravityWeight, c.fields[0] ? 0.125f : 0.0f);
    }
    // One leg muscle pair missing: both legs are not covered.
    HumanPoseMask partial = Mask(true, true);
    partial.word1 &= ~0x2u; // bit 33
    EXPECT_FALSE(MaskCoversBothLegs(partial));
    EXPECT_TRUE(MaskCoversBothLegs(Mask(false, true)));
}

TEST(MotionOutputTest, MixesSumTranslationsAndFillRotationsWithTheIdentity)
{
    const HumanPoseMask none;
    // One source of weight 0.5 turned 1 radian about y: half the turn, half the translation.
    MotionOutput a;
    a.m_DX = xform(float4(2, 4, 6, 0), RotationY(1.0f), float4(1));
    a.m_GravityWeight = 0.8f;
    const MotionOutput* one[] = {&a};
    const float half[] = {0.5f};
    MotionOutput out;
    MixMotionOutputs(out, one, half, 1, true, false, none);
    ExpectMotion4(out.m_DX.t, float4(1, 2, 3, 0), "half translation");
    ExpectMotion4(out.m_DX.q, RotationY(0.5f), "half turn");
    EXPECT_FLOAT_EQ(out.m_GravityWeight, 0.8f);
    // The limb group is off: zero translation and rotation, unit scale.
    ExpectMotion4(out.m_PrevRootX.q, float4(0, 0, 0, 0), "unmixed rotation");
    ExpectMotion4(out.m_PrevRootX.s, float4(1, 1, 1, 1), "unmixed scale");

    // q and -q at 0.5 each: the second adds on the same hemisphere.
    MotionOutput b = a;
    b.m_DX.q = -a.m_DX.q;
    const MotionOutput* opposite[] = {&a, &b};
    MixMotionOutputs(out, opposite, (const float[]){0.5f, 0.5f}, 2, true, false, none);
    ExpectMotion4(out.m_DX.q, RotationY(1.0f), "same rotation");
    ExpectMotion4(out.m_DX.t, float4(0, 0, 0, 0) + a.m_DX.t, "weighted sum of equal translations");

    // Weights summing to 1.5: the translations are not divided and no identity share is added.
    MixMotionOutputs(out, opposite, (const float[]){0.75f, 0.75f}, 2, true, false, none);
    ExpectMotion4(out.m_DX.t, float4(3, 6, 9, 0), "1.5 times");
    ExpectMotion4(out.m_DX.q, RotationY(1.0f), "no identity share");

    // No flags: every translation and rotation stays zero.
    MixMotionOutputs(out, one, half, 1, false, false, none);
    for (auto field : kFields)
    {
        ExpectMotion4((out.*field).t, float4(0, 0, 0, 0), "no flags t");
        ExpectMotion4((out.*field).q, float4(0, 0, 0, 0), "no flags q");
    }
}

// A clip of dense curves over two frames a second apart (start 0, stop 1), bound through the index array:
// motion t.x = time (and, when asked, root t.x = 2 time and the feet's t.y = 3 time and 4 time), the
// motion rotation a constant heading (with an optional tilt about x).
class ClipMotionTest : public ::testing::Test
{
protected:
    void Build(float heading, float tilt = 0.0f)
    {
        animation::Clip* clip = memory::New<animation::Clip>(m_Allocator);
        const float samples[] = {0, 0, 0, 0, 1, 2, 3, 4};
        float* dense = memory::NewArray<float>(m_Allocator, 8);
        std::copy(samples, samples + 8, dense);
        clip->m_DenseClip.m_CurveCount = 4;
        clip->m_DenseClip.m_FrameCount = 2;
        clip->m_DenseClip.m_SampleRate = 1.0f;
        clip->m_DenseClip.m_SampleArraySize = 8;
        clip->m_DenseClip.m_SampleArray.Set(dense);
        // rotY(heading) * rotX(tilt)
        const float ca = std::cos(heading / 2), sa = std::sin(heading / 2), cb = std::cos(tilt / 2),
                    sb = std::sin(tilt / 2);
        const float q[4] = {ca * sb, sa * cb, -sa * sb, ca * cb};
        float* constants = memory::NewArray<float>(m_Allocator, 4);
        std::copy(q, q + 4, constants);
        clip->m_ConstantClip.dataSize = 4;
        clip->m_ConstantClip.data.Set(constants);
        m_Clip.m_Clip.Set(clip);
        // Every setting a test may change starts off again.
        m_Clip.m_KeepOriginalPositionY = false;
        m_Clip.m_KeepOriginalOrientation = m_Clip.m_LoopTime = false;
        m_Clip.m_LoopBlendOrientation = m_Clip.m_LoopBlendPositionXZ = m_Clip.m_LoopBlendPositionY = false;
        m_Clip.m_OrientationOffsetY = m_Clip.m_Level = 0.0f;
        m_Clip.m_MotionStartX = xform();
        m_Clip.m_IndexArray[kMotionCurves] = 0;
        for (int k = 0; k < 4; ++k)
            m_Clip.m_IndexArray[kMotionCurves + 3 + k] = 4 + k;
        m_Clip.m_IndexArray[kRootCurves] = 1;
        m_Clip.m_IndexArray[kGoalCurves + 1] = 2;
        m_Clip.m_IndexArray[kGoalCurves + 7 + 1] = 3;
        m_Clip.m_MotionStopX.t = float4(1, 0, 0, 0);
        m_Memory = CreateClipMemory(*clip, 8, m_Allocator);
    }
    MotionOutput Evaluate(float previous, float current)
    {
        ClipInput input;
        input.m_PreviousNormalizedTime = previous;
        input.m_NormalizedTime = current;
        MotionOutput motion;
        EvaluateGenericClipMotion(m_Clip, input, motion, *m_Memory);
        return motion;
    }

    memory::ChainedAllocator m_Allocator{4096};
    animation::ClipMuscleConstant m_Clip;
    ClipMemory* m_Memory = nullptr;
};

TEST_F(ClipMotionTest, CapturesThePreviousRootAndFeet)
{
    Build(0.0f);
    ClipInput input;
    input.m_PreviousNormalizedTime = 0.25f;
    input.m_NormalizedTime = 0.75f;
    MotionOutput motion;
    motion.m_DX.t = float4(9, 9, 9, 0);
    CapturePreviousRootAndFeet(m_Clip, input, motion, *m_Memory);
    ExpectMotion4(motion.m_PrevRootX.t, float4(0.5f, 0, 0, 0), "root");
    ExpectMotion4(motion.m_PrevLeftFootX.t, float4(0, 0.75f, 0, 0), "left foot");
    ExpectMotion4(motion.m_PrevRightFootX.t, float4(0, 1.0f, 0, 0), "right foot");
    ExpectMotion4(motion.m_DX.t, float4(9, 9, 9, 0), "nothing else");
    input.m_Reverse = true;
    CapturePreviousRootAndFeet(m_Clip, input, motion, *m_Memory);
    ExpectMotion4(motion.m_PrevRootX.t, float4(1.5f, 0, 0, 0), "reversed root");
}

TEST_F(ClipMotionTest, DisplacementFollowsTheHeading)
{
    for (float tilt : {0.0f, 0.3f})
    {
        Build(0.4f, tilt);
        const MotionOutput m = Evaluate(0.4f, 0.6f);
        ExpectMotion4(m.m_DX.t, TurnedY(0.2f, 0.0f, -0.4f), "displacement turned back by the heading");
        ExpectMotion4(m.m_DX.q, float4(0, 0, 0, 1), "no turn");
        ExpectMotion4(m.m_MotionX.t, float4(0.6f, 0, 0, 0), "motion");
        ExpectMotion4(m.m_MotionX.q, RotationY(0.4f), "motion rotation reduced to its heading");
        ExpectMotion4(m.m_DX.s, float4(1, 1, 1, 1), "scale");
    }
    // The same time twice: no displacement.
    ExpectMotion4(Evaluate(0.5f, 0.5f).m_DX.t, float4(0, 0, 0, 0), "same time");
}

TEST_F(ClipMotionTest, LoopWrapsThroughTheStopAndTheStart)
{
    Build(0.0f);
    m_Clip.m_LoopTime = true;
    struct Case
    {
        float previous, current, dx;
    };
    const Case cases[] = {
        {0.9f, 0.1f, 0.2f},   // forward: 0.9 -> stop (1), start (0) -> 0.1
        {0.1f, 0.9f, -0.2f},  // backward: 0.1 -> start, stop -> 0.9
        {0.25f, 0.75f, 0.5f}, // exactly half a loop apart: no wrap
        {0.3f, 0.3f, 0.0f},
        {1.25f, 1.5f, 0.25f}, // the second cycle
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.previous, c.current).m_DX.t.x, c.dx, kTolerance) << c.previous << " " << c.current;
}

TEST_F(ClipMotionTest, ImportSettings)
{
    Build(0.0f);
    m_Clip.m_OrientationOffsetY = 30.0f;
    const float a = 30.0f * 0.017453292f;
    MotionOutput m = Evaluate(0.4f, 0.6f);
    ExpectMotion4(m.m_MotionX.q, RotationY(a), "offset heading");
    ExpectMotion4(m.m_MotionX.t, float4(0.6f, 0, 0, 0), "translation unturned");
    ExpectMotion4(m.m_DX.t, TurnedY(0.2f, 0.0f, -a), "displacement turned by -30 degrees");

    Build(0.0f);
    m_Clip.m_MotionStartX.q = RotationY(0.4f);
    m_Clip.m_MotionStartX.t = float4(0, 2, 0, 0);
    m_Clip.m_Level = 0.3f;
    m_Clip.m_KeepOriginalOrientation = true;
    m_Clip.m_KeepOriginalPositionY = true;
    m = Evaluate(0.4f, 0.6f);
    ExpectMotion4(m.m_MotionStartX.q, float4(0, 0, 0, 1), "start turned to the identity");
    EXPECT_NEAR(m.m_MotionStartX.t.y, 0.3f, kTolerance);
    ExpectMotion4(m.m_MotionX.q, RotationY(-0.4f), "the start's heading taken off");

    Build(0.7f);
    m_Clip.m_MotionStartX.q = RotationY(0.2f);
    m_Clip.m_MotionStartX.t = float4(5, 6, 7, 0);
    m_Clip.m_LoopBlendOrientation = true;
    m_Clip.m_LoopBlendPositionXZ = true;
    m = Evaluate(0.4f, 0.6f);
    ExpectMotion4(m.m_DX.q, float4(0, 0, 0, 1), "loop-blended turn");
    EXPECT_EQ(m.m_DX.t.x, 0.0f);
    EXPECT_EQ(m.m_DX.t.z, 0.0f);
    for (const xform* x : {&m.m_MotionX, &m.m_MotionStartX, &m.m_MotionStopX})
    {
        ExpectMotion4(x->q, RotationY(0.2f), "the start's rotation");
        EXPECT_EQ(x->t.x, 5.0f);
        EXPECT_EQ(x->t.z, 7.0f);
    }

    // A half turn is clamped just short.
    const float4 turn = HeadingRotation(180.0f);
    EXPECT_GT(turn.w, 0.0f);
    EXPECT_LT(turn.w, 1e-5f);
    EXPECT_NEAR(turn.y, 1.0f, 1e-6f);
}

TEST_F(ClipMotionTest, NoMotionTxCurveMeansNoMotion)
{
    Build(0.4f);
    m_Clip.m_IndexArray[kMotionCurves] = -1;
    ClipInput input;
    input.m_PreviousNormalizedTime = 0.2f;
    input.m_NormalizedTime = 0.6f;
    MotionOutput motion;
    motion.m_MotionStartX.t = float4(7, 0, 0, 0);
    motion.m_DX.t = float4(1, 1, 1, 0);
    EvaluateGenericClipMotion(m_Clip, input, motion, *m_Memory);
    ExpectMotion4(motion.m_DX.t, float4(0, 0, 0, 0), "identity displacement");
    ExpectMotion4(motion.m_MotionX.q, float4(0, 0, 0, 1), "identity motion");
    EXPECT_EQ(motion.m_MotionStartX.t.x, 7.0f);
    // A rotation with no heading at all (y axis straight down) yields the identity, not NaN.
    ExpectMotion4(Yaw(float4(1, 0, 0, 0)), float4(0, 0, 0, 1), "undefined heading");
}

} // namespace
