// Target matching of a frame displacement: the position and rotation corrections at their weights, the
// per-axis position weights, the avatar's rotation and the human scale, completion, interruption, the
// finishing references of the root, the body and the goals, with the goals' frame rotations.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/MotionOutput.h"
#include "Runtime/Kinetra/TargetMatching.h"
#include "tests/Runtime/Kinetra/ExpectFloat4.h"

namespace
{
using kinetra::math::float4;
using kinetra::math::xform;

constexpr uint32_t kMatchState = 0x1234u;

// A rotation of `degrees` about y.
float4 AboutY(double degrees)
{
    const double h = degrees * M_PI / 360.0;
    return float4(0.0f, float(std::sin(h)), 0.0f, float(std::cos(h)));
}

struct TargetMatchCase
{
    const char* name;
    // The match and the frame.
    float4 target;
    float4 targetRotation;
    float4 weights;
    float rotationWeight;
    float startTime;
    bool finish;
    bool hasControllerMemory;
    bool inTransition;
    uint32_t stateName;
    float stateTime;
    int32_t targetIndex;
    float humanScale;
    // The avatar, the displacement and the clip's prediction of the target.
    xform avatar;
    float4 dxT;
    float4 targetXT;
    float4 targetXQ;
    // Worked out by hand.
    float4 expectedT;
    float4 expectedQ;
    bool stillMatching;
};

xform At(float4 t, float4 q) { return xform(t, q, float4(1.0f, 1.0f, 1.0f, 1.0f)); }

TEST(TargetMatchingTest, BendsTheDisplacementTowardTheTarget)
{
    const float4 id(0.0f, 0.0f, 0.0f, 1.0f);
    const float4 ones(1.0f, 1.0f, 1.0f, 0.0f);
    const float4 zero(0.0f, 0.0f, 0.0f, 0.0f);
    const float4 x1(1.0f, 0.0f, 0.0f, 0.0f);
    const float4 x3(3.0f, 0.0f, 0.0f, 0.0f);
    // The left hand goal's frame rotation.
    const float4 leftHandFrame(0.707107f, 0.0f, 0.707107f, 0.0f);
    // Unless a case says otherwise: state time 0.5 of a 1 s state, a step of 0.25 s and the target at 1.0, so
    // w = 0.25 / 1 / 0.5 = 0.5 of what remains is corrected this frame.
    const TargetMatchCase cases[] = {
        // P.t = (1,0,0); the target 2 ahead of it where the clip predicts 1: half of the missing 1 is added.
        {"half the correction", x3, id, ones, 0, 0, false, true, false, kMatchState, 0.5f, 0, 1, At(zero, id), x1, x1, id,
         float4(1.5f, 0, 0, 0), id, true},
        // The y error (4) is weighted out; x as above.
        {"position weights", float4(3, 4, 0, 0), id, float4(1, 0, 1, 0), 0, 0, false, true, false, kMatchState, 0.5f, 0,
         1, At(zero, id), x1, x1, id, float4(1.5f, 0, 0, 0), id, true},
        // At the target time w = 1: the whole correction, and the match ends.
        {"complete at the target time", x3, id, ones, 0, 0, false, true, false, kMatchState, 1.0f, 0, 1, At(zero, id),
         x1, x1, id, float4(2, 0, 0, 0), id, false},
        // The rotation half-way (the normalized blend of identity and 90 degrees at 1/2 is 45 degrees); the
        // position already on target (P.t + predicted = (2,0,0)).
        {"rotation weight", float4(2, 0, 0, 0), AboutY(90), ones, 1, 0, false, true, false, kMatchState, 0.5f, 0, 1,
         At(zero, id), x1, x1, id, x1, AboutY(45), true},
        // The avatar turned 90 degrees about y: its local (0,0,1) is world (1,0,0); the target 2 further along
        // world x is 2 further along local z, the clip predicts 1: half of the missing 1 along z.
        {"turned avatar", x3, AboutY(90), ones, 0, 0, false, true, false, kMatchState, 0.5f, 0, 1, At(zero, AboutY(90)),
         float4(0, 0, 1, 0), float4(0, 0, 1, 0), id, float4(0, 0, 1.5f, 0), id, true},
        // A human of scale 2: the displacement moves 2 x (1,0,0); the prediction (already scaled) 2; the target
        // at 6 is 2 beyond, 1 in unscaled units, half of it now.
        {"human scale", float4(6, 0, 0, 0), id, ones, 0, 0, false, true, false, kMatchState, 0.5f, 0, 2, At(zero, id), x1,
         float4(2, 0, 0, 0), id, float4(1.5f, 0, 0, 0), id, true},
        // Another current state interrupts: the match finishes with the root's reference (the avatar itself),
        // so the root lands on the target: (1,0,0) + (2,0,0).
        {"interrupted by another state", x3, id, ones, 0, 0, false, true, false, 0x9999u, 0.5f, 0, 1, At(zero, id), x1,
         x1, id, x3, id, false},
        {"interrupted by a transition", x3, id, ones, 0, 0, false, true, true, kMatchState, 0.5f, 0, 1, At(zero, id), x1,
         x1, id, x3, id, false},
        {"asked to finish", x3, id, ones, 0, 0, true, true, false, kMatchState, 0.5f, 0, 1, At(zero, id), x1, x1, id, x3,
         id, false},
        // Before the start time, and without a controller memory, nothing changes.
        {"before the start time", x3, id, ones, 0, 0.6f, false, true, false, kMatchState, 0.5f, 0, 1, At(zero, id), x1,
         x1, id, x1, id, true},
        {"no controller memory", x3, id, ones, 0, 0, false, false, false, kMatchState, 0.5f, 0, 1, At(zero, id), x1, x1,
         id, x1, id, true},
        // A hand goal: the predicted rotation is taken in the goal's frame, so a target rotation equal to that
        // frame needs no turn; the position as in the first case.
        {"hand goal frame", x3, leftHandFrame, ones, 1, 0, false, true, false, kMatchState, 0.5f, 4, 1, At(zero, id), x1,
         x1, id, float4(1.5f, 0, 0, 0), id, true},
    };
    for (const TargetMatchCase& c : cases)
    {
        kinetra::TargetMatch match;
        match.m_StartTime = c.startTime;
        match.m_StateID = kMatchState;
        match.m_Position = c.target;
        match.m_Rotation = kinetra::math::NormalizeQuaternion(c.targetRotation);
        match.m_PositionWeights = c.weights;
        match.m_RotationWeight = c.rotationWeight;
        match.m_Finish = c.finish;
        kinetra::TargetMatchFrame frame;
        frame.m_HasControllerMemory = c.hasControllerMemory;
        frame.m_HasLayer = true;
        frame.m_InTransition = c.inTransition;
        frame.m_StateNameID = c.stateName;
        frame.m_StatePathID = c.stateName ^ 0xFFu;
        frame.m_StateTime = c.stateTime;
        frame.m_StateDuration = 1.0f;
        frame.m_DeltaTime = 0.25f;
        frame.m_TargetIndex = c.targetIndex;
        frame.m_TargetNormalizedTime = 1.0f;
        frame.m_HumanScale = c.humanScale;
        kinetra::MotionOutput motion;
        motion.m_DX = At(c.dxT, float4(0, 0, 0, 1));
        motion.m_TargetX = At(c.targetXT, c.targetXQ);
        kinetra::EvaluateTargetMatching(match, frame, c.avatar, nullptr, motion);
        ExpectFloat4Near(motion.m_DX.t, c.expectedT, 1e-5f, c.name);
        ExpectFloat4Near(motion.m_DX.q, c.expectedQ, 1e-5f, c.name);
        EXPECT_EQ(match.m_StartTime >= 0.0f, c.stillMatching) << c.name;
        EXPECT_FALSE(match.m_Finish) << c.name << ": the finish flag lasts one evaluation";
        if (!c.stillMatching)
        {
            EXPECT_EQ(match.m_StateID, 0xFFFFFFFFu) << c.name;
        }
    }
}

// Finishing on the body or a goal measures from the evaluated pose: its root, or the goal with the goal's
// frame rotation on the right.
TEST(TargetMatchingTest, FinishingUsesThePosesBodyAndGoals)
{
    kinetra::human::HumanPose pose;
    pose.m_RootX = xform(float4(0.5f, 0, 0, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1));
    pose.m_GoalArray[1].m_X = xform(float4(0.25f, 0, 0, 0), AboutY(30), float4(1, 1, 1, 1));
    struct Case
    {
        int32_t index;
        float expectedX;
    };
    // The displacement (1,0,0), the target at 3: the error is 2 less the reference's x.
    for (const Case& c : {Case{1, 2.5f}, Case{3, 2.75f}})
    {
        kinetra::TargetMatch match;
        match.m_StartTime = 0.0f;
        match.m_StateID = kMatchState;
        match.m_Position = float4(3, 0, 0, 0);
        match.m_Finish = true;
        // The target rotation is the right foot's reference rotation in the goal frame, so no turn is left.
        match.m_Rotation = kinetra::math::NormalizeQuaternion(
            kinetra::math::QuaternionMultiply(AboutY(30), float4(0.5f, -0.5f, 0.5f, 0.5f)));
        match.m_RotationWeight = c.index == 3 ? 1.0f : 0.0f;
        kinetra::TargetMatchFrame frame;
        frame.m_HasControllerMemory = true;
        frame.m_HasLayer = true;
        frame.m_StateNameID = kMatchState;
        frame.m_StateTime = 0.5f;
        frame.m_DeltaTime = 0.25f;
        frame.m_TargetIndex = c.index;
        kinetra::MotionOutput motion;
        motion.m_DX = xform(float4(1, 0, 0, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1));
        kinetra::EvaluateTargetMatching(match, frame, xform(), &pose, motion);
        const std::string what = "target " + std::to_string(c.index);
        ExpectFloat4Near(motion.m_DX.t, float4(c.expectedX, 0, 0, 0), 1e-5f, what.c_str());
        ExpectFloat4Near(motion.m_DX.q, float4(0, 0, 0, 1), 1e-5f, what.c_str());
        EXPECT_LT(match.m_StartTime, 0.0f) << what;
    }
}

} // namespace
