// Human clip evaluation against transforms composed independently in the test: the body reduced to its
// heading, the level, heights from the feet, targets, the loop carry and correction, whole cycles, and
// mirrored leaves.
#include <cmath>

#include <gtest/gtest.h>

#include "tests/Runtime/Kinetra/ExpectFloat4.h"

#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/HumanClipEvaluation.h"
#include "Runtime/Kinetra/MotionOutput.h"
#include "Runtime/Kinetra/MuscleClipCurveNames.h"
#include "Runtime/Kinetra/Skeleton.h"

using namespace kinetra;
using math::float4;
using math::xform;

namespace
{
constexpr float kClose = 2e-5f;

void ExpectHuman4(const float4& a, const float4& b, const char* what) { ExpectFloat4Near(a, b, kClose, what); }

// The Hamilton product and rotation written out here, apart from the runtime's.
float4 Mul(const float4& a, const float4& b)
{
    return float4(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                  a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}
float4 Conj(const float4& q) { return float4(-q.x, -q.y, -q.z, q.w); }
float4 Turn(const float4& q, const float4& v)
{
    const float4 r = Mul(Mul(q, float4(v.x, v.y, v.z, 0.0f)), Conj(q));
    return float4(r.x, r.y, r.z, 0.0f);
}
float4 RotY(float a) { return float4(0, std::sin(a / 2), 0, std::cos(a / 2)); }
float4 RotX(float a) { return float4(std::sin(a / 2), 0, 0, std::cos(a / 2)); }
// b seen from a (unit scales).
xform From(const xform& a, const xform& b)
{
    return xform(Turn(Conj(a.q), b.t - a.t), Mul(Conj(a.q), b.q), float4(1));
}
xform Then(const xform& a, const xform& b) { return xform(a.t + Turn(a.q, b.t), Mul(a.q, b.q), float4(1)); }

// A clip of constant curves set one by one; the sampled values are the constants themselves.
class HumanClipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Clip.m_KeepOriginalPositionY = false;
        m_Clip.m_StartTime = 0.0f;
        m_Clip.m_StopTime = 1.0f;
    }
    void Curve(uint32_t curve, float value)
    {
        m_Clip.m_IndexArray[curve] = int32_t(m_Count);
        m_Values[m_Count++] = value;
    }
    void Block(uint32_t first, const xform& x)
    {
        const float v[7] = {x.t.x, x.t.y, x.t.z, x.q.x, x.q.y, x.q.z, x.q.w};
        for (uint32_t k = 0; k < 7; ++k)
            Curve(first + k, v[k]);
    }
    void Evaluate(float previous, float current, float targetTime = 1.0f, int target = 0, float offset = 0.0f,
                  bool mirror = false)
    {
        animation::Clip* clip = memory::New<animation::Clip>(m_Blob);
        float* constants = memory::NewArray<float>(m_Blob, m_Count);
        std::copy(m_Values, m_Values + m_Count, constants);
        clip->m_ConstantClip.dataSize = m_Count;
        clip->m_ConstantClip.data.Set(constants);
        m_Clip.m_Clip.Set(clip);
        ClipMemory* memory = CreateClipMemory(*clip, m_Count, m_Blob);
        ClipInput input;
        input.m_PreviousNormalizedTime = previous;
        input.m_NormalizedTime = current;
        input.m_TargetNormalizedTime = targetTime;
        input.m_TargetIndex = target;
        input.m_CycleOffset = offset;
        input.m_Mirror = mirror;
        EvaluateHumanClip(m_Clip, input, m_Values, m_Motion, m_Pose, *memory);
    }

    memory::ChainedAllocator m_Blob{4096};
    animation::ClipMuscleConstant m_Clip;
    float m_Values[134] = {};
    uint32_t m_Count = 0;
    MotionOutput m_Motion;
    human::HumanPose m_Pose;
};

TEST_F(HumanClipTest, WithoutMotionCurvesTheBodyGivesTheMotion)
{
    const xform body(float4(1, 2, 3, 0), Mul(RotY(0.5f), RotX(0.3f)), float4(1));
    const xform leftFoot(float4(0.1f, -0.9f, 0, 0), RotX(0.2f), float4(1));
    Block(kRootCurves, body);
    Block(kGoalCurves, leftFoot);
    Evaluate(0.2f, 0.4f);
    ExpectHuman4(m_Motion.m_MotionX.t, body.t, "motion at the body");
    ExpectHuman4(m_Motion.m_MotionX.q, RotY(0.5f), "motion heading");
    ExpectHuman4(m_Pose.m_RootX.t, float4(0, 0, 0, 0), "body at the motion");
    ExpectHuman4(m_Pose.m_RootX.q, RotX(0.3f), "the body's swing");
    const xform goal = Then(m_Pose.m_RootX, leftFoot);
    ExpectHuman4(m_Pose.m_GoalArray[0].m_X.t, goal.t, "goal t");
    ExpectHuman4(m_Pose.m_GoalArray[0].m_X.q, goal.q, "goal q");

    m_Count = 0;
    m_Clip.m_Level = 0.25f;
    Block(kRootCurves, body);
    Evaluate(0.2f, 0.4f);
    EXPECT_NEAR(m_Motion.m_MotionX.t.y, 2.25f, kClose);
    EXPECT_NEAR(m_Pose.m_RootX.t.y, -0.25f, kClose);
}

TEST_F(HumanClipTest, HeightFromTheFeet)
{
    m_Clip.m_HeightFromFeet = true;
    struct Case
    {
        float left, right, height;
    };
    for (const Case& c : {Case{-0.9f, -0.8f, 0.1f}, Case{0.5f, 0.6f, 1.0f}})
    {
        m_Count = 0;
        Block(kRootCurves, xform(float4(0, 1, 0, 0), RotY(0.7f), float4(1)));
        Block(kGoalCurves, xform(float4(0, c.left, 0, 0), float4(0, 0, 0, 1), float4(1)));
        Block(kGoalCurves + 7, xform(float4(0, c.right, 0, 0), float4(0, 0, 0, 1), float4(1)));
        Evaluate(0.2f, 0.4f);
        EXPECT_NEAR(m_Motion.m_MotionX.t.y, c.height, kClose) << c.left;
    }
}

TEST_F(HumanClipTest, TargetsAtTheStop)
{
    m_Clip.m_StartX = xform(float4(0, 1, 0.5f, 0), RotY(0.3f), float4(1));
    m_Clip.m_DeltaPose.m_RootX = xform(float4(0, 0, -2, 0), RotY(0.1f), float4(1));
    Block(kRootCurves, xform(float4(0.4f, 1, 0, 0), RotY(0.2f), float4(1)));
    Evaluate(0.2f, 0.4f, 1.0f, 1);
    // C^-1 o (start o delta^-1), with C the body at its heading.
    const xform c(float4(0.4f, 1, 0, 0), RotY(0.2f), float4(1));
    const xform deltaInverse(Turn(Conj(RotY(0.1f)), float4(0, 0, 2, 0)), Conj(RotY(0.1f)), float4(1));
    const xform expected = From(c, Then(m_Clip.m_StartX, deltaInverse));
    ExpectHuman4(m_Motion.m_TargetX.t, expected.t, "target t");
    ExpectHuman4(m_Motion.m_TargetX.q, expected.q, "target q");
}

TEST_F(HumanClipTest, MotionCurvesWithTheLoopCorrection)
{
    m_Clip.m_StartX = xform(float4(0, 1, 0.5f, 0), RotY(0.3f), float4(1));
    m_Clip.m_DeltaPose.m_RootX = xform(float4(0, 0, -2, 0), RotY(0.1f), float4(1));
    for (int j = 0; j < human::kHumanDoFCount; ++j)
        m_Clip.m_DeltaPose.m_DoFArray[j] = 0.01f * float(j + 1);
    m_Clip.m_LoopTime = m_Clip.m_LoopBlend = true;
    const xform motion(float4(0.3f, 0, 0.1f, 0), RotY(0.4f), float4(1));
    Block(kMotionCurves, motion);
    Curve(kMuscleCurves + 3, 0.5f);
    // Settings that a clip with motion curves ignores.
    m_Clip.m_Level = 3.0f;
    m_Clip.m_OrientationOffsetY = 40.0f;
    Evaluate(0.2f, 0.6f, 1.0f, 1);
    // At the stop the correction at weight 1 undoes the delta: C^-1 o start.
    const xform expected = From(motion, m_Clip.m_StartX);
    ExpectHuman4(m_Motion.m_TargetX.t, expected.t, "target t");
    ExpectHuman4(m_Motion.m_TargetX.q, expected.q, "target q");
    ExpectHuman4(m_Motion.m_MotionX.t, motion.t, "motion unchanged by the settings");
    ExpectHuman4(m_Motion.m_MotionX.q, motion.q, "motion rotation unchanged");
    // Muscles grow by the current position times the delta: 0.6 x 0.01 (j + 1).
    EXPECT_NEAR(m_Pose.m_DoFArray[3], 0.5f + 0.6f * 0.04f, 1e-6f);
    EXPECT_NEAR(m_Pose.m_DoFArray[10], 0.6f * 0.11f, 1e-6f);
}

TEST_F(HumanClipTest, TargetsAheadByAWholeLoopAreCarried)
{
    m_Clip.m_MotionStopX = xform(float4(2, 0, 0, 0), float4(0, 0, 0, 1), float4(1));
    const xform motion(float4(0.3f, 0, 0.1f, 0), RotY(0.4f), float4(1));
    Block(kMotionCurves, motion);
    m_Clip.m_LoopTime = true;
    m_Clip.m_CycleOffset = 0.25f;
    // Current 0.5 + 0.45 = 0.95, target 0.8 + 0.45 = 1.25: one loop ahead.
    for (bool correction : {false, true})
    {
        m_Clip.m_LoopBlend = correction;
        Evaluate(0.4f, 0.5f, 0.8f, 0, 0.2f);
        // Index 0 with constant motion curves: the target is the motion itself, carried by start^-1 o stop.
        const xform carried = correction ? Then(motion, m_Clip.m_MotionStopX) : motion;
        const xform expected = From(motion, carried);
        ExpectHuman4(m_Motion.m_TargetX.t, expected.t, correction ? "carried" : "not carried");
    }
}

TEST_F(HumanClipTest, WholeCyclesCountOnlyThroughTheirFractions)
{
    m_Clip.m_LoopTime = true;
    Block(kRootCurves, xform(float4(0.4f, 0, 0, 0), float4(0, 0, 0, 1), float4(1)));
    m_Motion.m_PrevRootX = xform(float4(0.6f, 0, 0, 0), float4(0, 0, 0, 1), float4(1));
    Evaluate(3.6f, 0.4f);
    const xform late = m_Motion.m_DX;
    Evaluate(0.6f, 0.4f);
    ExpectHuman4(late.t, m_Motion.m_DX.t, "same displacement");
    EXPECT_NEAR(late.t.x, -0.2f, kClose);
}

} // namespace

namespace
{
// Left and right exchanged, written out here: x negated, the rotation's y and z negated.
xform MirroredX(const xform& x)
{
    return xform(float4(-x.t.x, x.t.y, x.t.z, x.t.w), float4(x.q.x, -x.q.y, -x.q.z, x.q.w), x.s);
}
} // namespace

// A leaf whose mirror flag differs from its clip's: the displacement and target mirrored, the target taken
// from the other foot (a half turn about its y after mirroring), the muscles of the two sides exchanged.
TEST_F(HumanClipTest, MirroredLeavesExchangeTheSides)
{
    const xform body(float4(0.3f, 1, 0.2f, 0), Mul(RotY(0.4f), RotX(0.1f)), float4(1));
    const xform leftFoot(float4(-0.1f, -0.9f, 0.05f, 0), RotX(0.2f), float4(1));
    const xform rightFoot(float4(0.12f, -0.85f, -0.1f, 0), RotY(-0.3f), float4(1));
    auto fill = [&] {
        m_Count = 0;
        Block(kRootCurves, body);
        Block(kGoalCurves, leftFoot);
        Block(kGoalCurves + 7, rightFoot);
        Curve(kMuscleCurves + 18, 0.25f); // Left Upper Leg Front-Back
        Curve(kMuscleCurves + 1, 0.5f);   // Spine Left-Right
    };
    fill();
    Evaluate(0.2f, 0.4f, 0.7f, 3);
    const xform plainDX = m_Motion.m_DX;
    const xform plainRightTarget = m_Motion.m_TargetX;
    fill();
    Evaluate(0.2f, 0.4f, 0.7f, 2, 0.0f, true);
    const xform dx = MirroredX(plainDX);
    ExpectHuman4(m_Motion.m_DX.t, dx.t, "mirrored displacement t");
    ExpectHuman4(m_Motion.m_DX.q, dx.q, "mirrored displacement q");
    const xform target = MirroredX(plainRightTarget);
    ExpectHuman4(m_Motion.m_TargetX.t, target.t, "the other foot's target, mirrored");
    const float4 halfTurn = Mul(target.q, float4(0, 1, 0, 0));
    ExpectHuman4(m_Motion.m_TargetX.q, halfTurn, "turned half about its y");
    EXPECT_NEAR(m_Pose.m_DoFArray[26], 0.25f, kClose) << "the left leg's muscle on the right";
    EXPECT_NEAR(m_Pose.m_DoFArray[18], 0.0f, kClose);
    EXPECT_NEAR(m_Pose.m_DoFArray[1], -0.5f, kClose) << "a Left-Right muscle changes sign";
    // The motion transform is not mirrored.
    ExpectHuman4(m_Motion.m_MotionX.t, body.t, "motion unmirrored");
}
