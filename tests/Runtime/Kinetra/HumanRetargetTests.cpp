// Retargeting a human pose onto a small human skeleton: bone lengths kept, muscles turned into local
// rotations about their axes, the body's centre of mass and orientation placed on the pose's root, the
// muscles of absent bones folded onto their neighbours, the goals scaled and the feet's moved back, and a
// second pose driving the limbs; and the IK passes on the result: limb goals reached, rotation goals, the
// look-at, and twists spread down the limbs.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/AvatarHumanIK.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Kinetra/EvaluationRecords.h"
#include "Runtime/Kinetra/BoneAxis.h"
#include "Runtime/Kinetra/HumanIK.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/HumanRetarget.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "tests/Runtime/Kinetra/ExpectFloat4.h"

namespace
{
using kinetra::math::float4;
using kinetra::math::xform;
namespace human = kinetra::human;
namespace skeleton = kinetra::skeleton;

constexpr uint32_t kRigNodes = 20;

float4 RigAboutY(double degrees)
{
    const double h = degrees * M_PI / 360.0;
    return float4(0.0f, float(std::sin(h)), 0.0f, float(std::cos(h)));
}

// Node 0 the root, node n + 1 human bone n for the 19 body bones Hips ... RightHand, in a T-pose facing +z
// with the left side at -x; every bone but the hips has axes of the default kind (the values are Euler
// angles in radians). The feet are 0.1 long.
struct HumanRig
{
    skeleton::Node nodes[kRigNodes];
    uint32_t ids[kRigNodes];
    skeleton::Axes axes[kRigNodes];
    skeleton::Skeleton skeleton;
    xform defaults[kRigNodes];
    skeleton::SkeletonPose defaultPose;
    human::Human human;

    HumanRig()
    {
        const int32_t parents[kRigNodes] = {-1, 0, 1, 1, 2, 3, 4, 5, 1, 8, 9, 10, 9, 9, 12, 13, 14, 15, 16, 17};
        const float t[kRigNodes][3] = {{0, 0, 0},      {0, 1, 0},     {-0.1f, -0.05f, 0}, {0.1f, -0.05f, 0},
                                       {0, -0.45f, 0}, {0, -0.45f, 0}, {0, -0.45f, 0},     {0, -0.45f, 0},
                                       {0, 0.1f, 0},   {0, 0.2f, 0},  {0, 0.25f, 0},      {0, 0.1f, 0},
                                       {-0.05f, 0.2f, 0}, {0.05f, 0.2f, 0}, {-0.1f, 0, 0}, {0.1f, 0, 0},
                                       {-0.25f, 0, 0}, {0.25f, 0, 0},  {-0.25f, 0, 0},     {0.25f, 0, 0}};
        for (uint32_t n = 0; n < kRigNodes; ++n)
        {
            nodes[n].m_ParentId = parents[n];
            nodes[n].m_AxesId = n >= 2 ? int32_t(n) : -1;
            ids[n] = n;
            defaults[n].t = float4(t[n][0], t[n][1], t[n][2], 0.0f);
        }
        axes[6].m_Length = axes[7].m_Length = 0.1f;
        skeleton.m_Count = kRigNodes;
        skeleton.m_Node.Set(nodes);
        skeleton.m_ID.Set(ids);
        skeleton.m_AxesCount = kRigNodes;
        skeleton.m_AxesArray.Set(axes);
        defaultPose.m_Count = kRigNodes;
        defaultPose.m_X.Set(defaults);
        human.m_Skeleton.Set(&skeleton);
        human.m_SkeletonPose.Set(&defaultPose);
        for (int bone = 0; bone < 19; ++bone)
            human.m_HumanBoneIndex[bone] = bone + 1;
    }
    HumanRig(const HumanRig&) = delete;
};

struct RigPoses
{
    xform local[kRigNodes];
    xform global[kRigNodes];
    skeleton::SkeletonPose localPose;
    skeleton::SkeletonPose globalPose;
    human::HumanPose working;
    RigPoses()
    {
        localPose.m_Count = globalPose.m_Count = kRigNodes;
        localPose.m_X.Set(local);
        globalPose.m_X.Set(global);
    }
    RigPoses(const RigPoses&) = delete;
};

float4 Add4(const float4& a, const float4& b) { return float4(a.x + b.x, a.y + b.y, a.z + b.z, 0.0f); }
float4 Sub4(const float4& a, const float4& b) { return float4(a.x - b.x, a.y - b.y, a.z - b.z, 0.0f); }
float Distance4(const float4& a, const float4& b)
{
    const float4 d = Sub4(a, b);
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

float Length3(const float4& a, const float4& b)
{
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

TEST(HumanRetargetTest, KeepsBoneLengthsAndPlacesTheBodyOnTheRoot)
{
    HumanRig rig;
    human::HumanPose pose;
    for (int k = 0; k < kinetra::human::kHumanDoFCount; ++k)
        pose.m_DoFArray[k] = 0.4f * float(std::sin(double(k) + 1.0));
    pose.m_RootX.t = float4(0.3f, 1.1f, -0.2f, 0.0f);
    pose.m_RootX.q = RigAboutY(30);
    RigPoses out;
    human::HumanPoseToSkeletonPose(rig.human, pose, nullptr, xform(), out.working, out.localPose, out.globalPose);

    xform global[kRigNodes];
    skeleton::SkeletonPose result;
    result.m_Count = kRigNodes;
    result.m_X.Set(global);
    skeleton::PoseLocalToGlobal(rig.skeleton, out.localPose, result);
    // Every bone below the hips keeps its length from its parent.
    for (uint32_t n = 2; n < kRigNodes; ++n)
    {
        const float4& d = rig.defaults[n].t;
        const float expected = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        EXPECT_NEAR(Length3(global[n].t, global[rig.nodes[n].m_ParentId].t), expected, 1e-5f) << "node " << n;
    }
    // The body's centre of mass and orientation are the pose's root.
    ExpectFloat4Near(human::BodyCenterOfMass(rig.human, result), pose.m_RootX.t, 1e-5f, "centre of mass");
    const float4 b = human::BodyOrientation(rig.human, result);
    const float dot = std::fabs(b.x * pose.m_RootX.q.x + b.y * pose.m_RootX.q.y + b.z * pose.m_RootX.q.z +
                                b.w * pose.m_RootX.q.w);
    EXPECT_NEAR(dot, 1.0f, 1e-5f) << "orientation";
}

TEST(HumanRetargetTest, MusclesTurnTheirBonesAboutTheirAxes)
{
    HumanRig rig;
    struct Case
    {
        const char* what;
        int muscle;
        float value;
        uint32_t node;
        float4 expected; // the node's local rotation
    };
    const float s = std::sin(0.25f), c = std::cos(0.25f);
    const Case cases[] = {
        {"left lower leg stretch (z)", 21, 0.5f, 4, float4(0, 0, s, c)},
        {"right arm twist (x)", 47, 0.5f, 15, float4(s, 0, 0, c)},
        {"head tilt (y)", 10, 0.5f, 11, float4(0, s, 0, c)},
    };
    for (const Case& one : cases)
    {
        human::HumanPose pose;
        pose.m_DoFArray[one.muscle] = one.value;
        RigPoses out;
        human::HumanPoseToSkeletonPose(rig.human, pose, nullptr, xform(), out.working, out.localPose, out.globalPose);
        ExpectFloat4Near(out.local[one.node].q, one.expected, 1e-6f, one.what);
    }

    // Without a chest its muscles go onto the spine: 0.2 + 0.1 about z.
    rig.human.m_HumanBoneIndex[8] = -1;
    human::HumanPose pose;
    pose.m_DoFArray[0] = 0.2f;
    pose.m_DoFArray[3] = 0.1f;
    RigPoses out;
    human::HumanPoseToSkeletonPose(rig.human, pose, nullptr, xform(), out.working, out.localPose, out.globalPose);
    ExpectFloat4Near(out.local[8].q, float4(0, 0, std::sin(0.15f), std::cos(0.15f)), 1e-6f, "folded chest");
    EXPECT_EQ(out.working.m_DoFArray[3], 0.0f);
}

TEST(HumanRetargetTest, GoalsAreScaledAndASecondPoseDrivesTheLimbs)
{
    HumanRig rig;
    rig.human.m_Scale = 2.0f;
    human::HumanPose pose;
    pose.m_RootX.t = float4(0.0f, 0.5f, 0.0f, 0.0f);
    pose.m_GoalArray[0].m_X.t = float4(1.0f, 0.0f, 0.0f, 0.0f);
    pose.m_GoalArray[2].m_X.t = float4(0.0f, 1.0f, 0.0f, 0.0f);
    pose.m_DoFArray[21] = 0.5f;
    RigPoses first;
    human::HumanPoseToSkeletonPose(rig.human, pose, nullptr, xform(), first.working, first.localPose, first.globalPose);
    // Doubled; the left foot's goal moved back along its own x by the foot's length.
    ExpectFloat4Near(first.working.m_RootX.t, float4(0, 1.0f, 0, 0), 1e-6f, "root doubled");
    ExpectFloat4Near(first.working.m_GoalArray[0].m_X.t, float4(1.9f, 0, 0, 0), 1e-6f, "foot goal");
    ExpectFloat4Near(first.working.m_GoalArray[2].m_X.t, float4(0, 2.0f, 0, 0), 1e-6f, "hand goal");

    human::HumanPose limbs;
    limbs.m_DoFArray[21] = -0.2f;
    RigPoses both;
    human::HumanPoseToSkeletonPose(rig.human, pose, &limbs, xform(), both.working, both.localPose, both.globalPose);
    ExpectFloat4Near(both.local[4].q, float4(0, 0, std::sin(-0.1f), std::cos(-0.1f)), 1e-6f, "second pose's leg");
    // The hips keep the placement the first pose's body gave them.
    ExpectFloat4Near(both.local[1].t, first.local[1].t, 1e-6f, "hips t");
    ExpectFloat4Near(both.local[1].q, first.local[1].q, 1e-6f, "hips q");
    // The goals come from the second pose (all identity there).
    ExpectFloat4Near(both.working.m_GoalArray[2].m_X.t, float4(0, 0, 0, 0), 1e-6f, "second pose's goal");
}
} // namespace

namespace
{
// The rig retargeted from a pose, with its global pose made and a scratch pose for the passes.
struct SolvedRig
{
    HumanRig rig;
    RigPoses out;
    xform scratch[kRigNodes];
    skeleton::SkeletonPose scratchPose;
    explicit SolvedRig(const human::HumanPose& pose)
    {
        scratchPose.m_Count = kRigNodes;
        scratchPose.m_X.Set(scratch);
        human::HumanPoseToSkeletonPose(rig.human, pose, nullptr, xform(), out.working, out.localPose, out.globalPose);
        Refresh();
    }
    SolvedRig(const SolvedRig&) = delete;
    void Refresh() { skeleton::PoseLocalToGlobal(rig.skeleton, out.localPose, out.globalPose); }
    void Solve(const human::HumanPose& requests)
    {
        human::SolveLookAtAndGoals(rig.human, requests, out.localPose, out.globalPose, scratchPose);
        Refresh();
    }
};

float4 Unit(const float4& v)
{
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return float4(v.x / l, v.y / l, v.z / l, 0.0f);
}

// Elbows and knees bent a little, so the limbs have a bend plane.
human::HumanPose BentPose()
{
    human::HumanPose pose;
    pose.m_DoFArray[39] = pose.m_DoFArray[48] = 0.5f; // forearms
    pose.m_DoFArray[21] = pose.m_DoFArray[29] = 0.4f; // lower legs
    pose.m_RootX.t = float4(0.0f, 1.0f, 0.0f, 0.0f);
    return pose;
}

TEST(HumanIKTest, LimbGoalsAreReachedAndKeepTheBoneLengths)
{
    SolvedRig solved(BentPose());
    const xform* g = solved.out.global;
    // Goals 0.3 from the left upper arm and 0.75 from the right upper leg: both within reach (0.5, 0.9).
    const float4 handGoal = Add4(g[14].t, float4(-0.1f, -0.2f, 0.2f, 0.0f));
    const float4 footGoal = Add4(g[3].t, float4(0.1f, -0.7f, 0.25f, 0.0f));
    human::HumanPose requests;
    requests.m_GoalArray[2].m_X.t = handGoal;
    requests.m_GoalArray[2].m_WeightT = 2.0f; // acts as 1
    requests.m_GoalArray[1].m_X.t = footGoal;
    requests.m_GoalArray[1].m_WeightT = 1.0f;
    solved.Solve(requests);
    EXPECT_LT(Distance4(g[18].t, handGoal), 1e-3f);
    EXPECT_LT(Distance4(g[7].t, footGoal), 1e-3f);
    for (uint32_t n : {16u, 18u, 5u, 7u})
    {
        const float4& d = solved.rig.defaults[n].t;
        EXPECT_NEAR(Distance4(g[n].t, g[solved.rig.nodes[n].m_ParentId].t), std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z),
                    1e-5f)
            << "node " << n;
    }

    // A rotation goal alone turns the hand to the goal's rotation (the muscle frames here are the bones').
    SolvedRig turned(BentPose());
    human::HumanPose rotation;
    rotation.m_GoalArray[3].m_X.q = kinetra::math::NormalizeQuaternion(float4(0.2f, 0.5f, -0.1f, 0.8f));
    rotation.m_GoalArray[3].m_WeightR = 1.0f;
    const float4 wristBefore = turned.out.global[19].t;
    turned.Solve(rotation);
    const float4 q = turned.out.global[19].q, r = rotation.m_GoalArray[3].m_X.q;
    EXPECT_NEAR(std::fabs(q.x * r.x + q.y * r.y + q.z * r.z + q.w * r.w), 1.0f, 1e-5f);
    EXPECT_LT(Distance4(turned.out.global[19].t, wristBefore), 1e-5f) << "only the hand turns";
}

TEST(HumanIKTest, TheHeadLooksAtTheTarget)
{
    SolvedRig solved(BentPose());
    human::HumanPose requests;
    requests.m_LookAtPosition = float4(1.0f, 1.2f, 2.0f, 0.0f);
    requests.m_LookAtWeight = float4(0.0f, 0.0f, 1.0f, 0.0f);
    solved.Solve(requests);
    // The head looks along its muscle frame's -y; with full head weight it points at the target.
    const xform& head = solved.out.global[11];
    const float4 look = Unit(skeleton::Rotate(head.q, float4(0, -1, 0, 0)));
    const float4 toTarget = Unit(Sub4(requests.m_LookAtPosition, head.t));
    EXPECT_NEAR(look.x * toTarget.x + look.y * toTarget.y + look.z * toTarget.z, 1.0f, 1e-4f);
}

TEST(HumanIKTest, TwistsSpreadOntoTheBoneBelowWithoutTurningIt)
{
    human::HumanPose pose = BentPose();
    pose.m_DoFArray[40] = 0.6f; // left forearm twist
    SolvedRig solved(pose);
    const xform* l = solved.out.local;
    // The hand's rotation relative to the upper arm, before and after.
    const float4 before = kinetra::math::QuaternionMultiply(l[16].q, l[18].q);
    human::SpreadLimbTwists(solved.rig.human, solved.out.localPose, solved.scratchPose);
    const float4 after = kinetra::math::QuaternionMultiply(l[16].q, l[18].q);
    EXPECT_NEAR(std::fabs(before.x * after.x + before.y * after.y + before.z * after.z + before.w * after.w), 1.0f, 1e-5f);
    // Half the twist stays on the forearm (the default factor 0.5); its bend is kept.
    const float4 values = skeleton::GetBoneAxisValues(solved.rig.skeleton, solved.out.localPose, 16);
    EXPECT_NEAR(values.x, 0.3f, 1e-4f);
    EXPECT_NEAR(values.z, 0.5f, 1e-4f);
}
} // namespace

namespace
{
constexpr uint32_t kAvatarNodes = kRigNodes + 1;

// An avatar over the rig with one node between its root and the human skeleton's root: avatar node 1
// (0.5 up, a quarter turn about y) carries human node 0, avatar node n + 1 human node n. The records of one
// evaluation are laid out by hand.
struct HumanAvatar
{
    HumanRig rig;
    skeleton::Node nodes[kAvatarNodes];
    uint32_t ids[kAvatarNodes];
    skeleton::Skeleton skeleton;
    xform defaults[kAvatarNodes];
    skeleton::SkeletonPose defaultPose;
    int32_t map[kRigNodes];
    kinetra::AvatarConstant avatar;
    kinetra::ControllerConstant controller;
    kinetra::AvatarInput input;
    kinetra::AvatarMemory memory;
    kinetra::AvatarWorkspace workspace;
    kinetra::AvatarOutput output;
    xform body[3][kRigNodes];
    skeleton::SkeletonPose bodyPoses[3];
    xform result[kAvatarNodes];
    skeleton::SkeletonPose resultPose;
    human::HumanPose pose;
    human::HumanPose base;

    HumanAvatar()
    {
        nodes[0].m_ParentId = -1;
        ids[0] = 1000;
        defaults[1].t = float4(0.0f, 0.5f, 0.0f, 0.0f);
        defaults[1].q = RigAboutY(90);
        for (uint32_t n = 1; n < kAvatarNodes; ++n)
        {
            const int32_t parent = rig.nodes[n - 1].m_ParentId;
            nodes[n].m_ParentId = parent < 0 ? 0 : parent + 1;
            ids[n] = n - 1;
            if (n > 1)
                defaults[n] = rig.defaults[n - 1];
            map[n - 1] = int32_t(n);
        }
        skeleton.m_Count = kAvatarNodes;
        skeleton.m_Node.Set(nodes);
        skeleton.m_ID.Set(ids);
        defaultPose.m_Count = kAvatarNodes;
        defaultPose.m_X.Set(defaults);
        avatar.m_AvatarSkeleton.Set(&skeleton);
        avatar.m_AvatarSkeletonPose.Set(&defaultPose);
        avatar.m_Human.Set(&rig.human);
        avatar.m_HumanSkeletonIndexCount = kRigNodes;
        avatar.m_HumanSkeletonIndexArray.Set(map);
        controller.m_LayerCount = 1;
        for (uint32_t k = 0; k < 3; ++k)
        {
            bodyPoses[k].m_Count = kRigNodes;
            bodyPoses[k].m_X.Set(body[k]);
            workspace.m_BodySkeletonPoses[k] = &bodyPoses[k];
        }
        resultPose.m_Count = kAvatarNodes;
        resultPose.m_X.Set(result);
        output.m_SkeletonPose = &resultPose;
        output.m_HumanPose = &pose;
        output.m_BaseHumanPose = &base;
    }
    HumanAvatar(const HumanAvatar&) = delete;
    void Run()
    {
        kinetra::PrepareHumanIK(avatar, input, output, memory, workspace, &controller);
        kinetra::EvaluateHumanIK(avatar, input, output, memory, workspace, &controller);
        kinetra::RetargetHumanToAvatar(avatar, input, output, memory, workspace, &controller);
    }
};

TEST(HumanAvatarIKTest, TheHipsKeepTheirPlacementThroughTheNodesAboveTheHuman)
{
    HumanAvatar a;
    a.base = BentPose();
    a.base.m_RootX.t = float4(0.2f, 1.0f, -0.3f, 0.0f);
    a.memory.m_AvatarX.t = float4(1.0f, 0.0f, 2.0f, 0.0f);
    a.memory.m_AvatarX.q = RigAboutY(-30);
    a.Run();

    // The human skeleton's hips in the world, before retargeting (node 0 carries the pose's root).
    const xform hips = skeleton::Compose(a.body[0][0], a.body[0][1]);
    xform global[kAvatarNodes];
    skeleton::SkeletonPose world;
    world.m_Count = kAvatarNodes;
    world.m_X.Set(global);
    skeleton::PoseLocalToGlobal(a.skeleton, a.resultPose, world);
    ExpectFloat4Near(a.result[0].t, a.memory.m_AvatarX.t, 1e-6f, "node 0 at the avatar");
    ExpectFloat4Near(a.result[1].t, a.defaults[1].t, 1e-6f, "the node above the human keeps its default");
    ExpectFloat4Near(global[2].t, hips.t, 1e-5f, "hips where the human pose put them");
    EXPECT_NEAR(std::fabs(kinetra::math::Dot4(global[2].q, hips.q)), 1.0f, 1e-5f) << "hips' rotation";
    // Every bone below the hips keeps its length.
    for (uint32_t n = 3; n < kAvatarNodes; ++n)
    {
        const float4& d = a.defaults[n].t;
        EXPECT_NEAR(Length3(global[n].t, global[a.nodes[n].m_ParentId].t), std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z),
                    1e-5f)
            << "node " << n;
    }
    // Without requests IK changed nothing but stored the feet; the weights end cleared.
    ExpectFloat4Near(a.memory.m_LeftFootX.t, a.pose.m_GoalArray[0].m_X.t, 0.0f, "left foot stored");
    EXPECT_EQ(a.pose.m_GoalArray[0].m_WeightT, 0.0f);
}

TEST(HumanAvatarIKTest, AGoalWithWeightIsReachedAndItsWeightLastsOnePass)
{
    HumanAvatar a;
    a.base = BentPose();
    a.Run();
    xform global[kAvatarNodes];
    skeleton::SkeletonPose world;
    world.m_Count = kAvatarNodes;
    world.m_X.Set(global);
    skeleton::PoseLocalToGlobal(a.skeleton, a.resultPose, world);
    // The left hand (human node 18, avatar node 19) moved a little toward the body, then asked for.
    const float4 target = Add4(global[19].t, float4(0.05f, -0.05f, 0.05f, 0.0f));
    a.base = BentPose();
    kinetra::PrepareHumanIK(a.avatar, a.input, a.output, a.memory, a.workspace, &a.controller);
    a.pose.m_GoalArray[2].m_X.t = target;
    a.pose.m_GoalArray[2].m_WeightT = 1.0f;
    kinetra::EvaluateHumanIK(a.avatar, a.input, a.output, a.memory, a.workspace, &a.controller);
    kinetra::RetargetHumanToAvatar(a.avatar, a.input, a.output, a.memory, a.workspace, &a.controller);
    skeleton::PoseLocalToGlobal(a.skeleton, a.resultPose, world);
    EXPECT_LT(Distance4(global[19].t, target), 1e-4f);
    EXPECT_EQ(a.pose.m_GoalArray[2].m_WeightT, 0.0f);
}

TEST(HumanAvatarIKTest, FeetGoalsAreWeightedSteadiedAndSpaced)
{
    HumanAvatar a;
    a.rig.human.m_FeetSpacing = 0.1f;
    a.rig.human.m_Scale = 2.0f;
    a.memory.m_AvatarX.s = float4(1.5f, 1.5f, 1.5f, 1.0f);
    human::HumanGoal& left = a.pose.m_GoalArray[0];
    auto place = [&]()
    {
        left.m_X.t = float4(0.3f, 0.2f, 0.0f, 0.0f);
        left.m_X.q = RigAboutY(90);
    };
    // Without stabilizing: full weight and the spacing only (0.1 x 2 toward -z turned a quarter about y
    // is -x, times the avatar's scale; no height).
    place();
    kinetra::EvaluateFeetIK(kinetra::kLeftFootSide, a.avatar, a.input, a.memory, a.workspace, a.output);
    EXPECT_EQ(left.m_WeightT, 1.0f);
    EXPECT_EQ(left.m_WeightR, 1.0f);
    ExpectFloat4Near(left.m_X.t, float4(0.3f - 0.2f * 1.5f, 0.2f, 0.0f, 0.0f), 1e-6f, "spaced");

    // Stabilized with a still body and still feet: the goal stays on the stored foot.
    a.input.m_StabilizeFeet = true;
    a.input.m_DeltaTime = 1.0f;
    a.memory.m_FirstEval = false;
    a.memory.m_LeftFootX.t = float4(0.25f, 0.2f, 0.05f, 0.0f);
    a.memory.m_LeftFootX.q = RigAboutY(80);
    a.workspace.m_AvatarX = a.memory.m_AvatarX;
    a.rig.human.m_FeetSpacing = 0.0f;
    place();
    kinetra::EvaluateFeetIK(kinetra::kLeftFootSide, a.avatar, a.input, a.memory, a.workspace, a.output);
    ExpectFloat4Near(left.m_X.t, float4(0.25f, 0.2f, 0.05f, 0.0f), 1e-6f, "held on the stored foot");
    EXPECT_NEAR(std::fabs(kinetra::math::Dot4(left.m_X.q, RigAboutY(80))), 1.0f, 1e-6f);

    // A fast foot (position speed 5, doubled above 1) follows its goal whole; its rotation is still held.
    a.workspace.m_LeftFootSpeedT = 5.0f;
    place();
    kinetra::EvaluateFeetIK(kinetra::kLeftFootSide, a.avatar, a.input, a.memory, a.workspace, a.output);
    ExpectFloat4Near(left.m_X.t, float4(0.3f, 0.2f, 0.0f, 0.0f), 1e-5f, "followed");
    EXPECT_NEAR(std::fabs(kinetra::math::Dot4(left.m_X.q, RigAboutY(80))), 1.0f, 1e-6f);
    ExpectFloat4Near(a.memory.m_LeftFootX.t, left.m_X.t, 0.0f, "stored foot moved with it");

    // A rotation speed of 1 rad per second (above the 10 degree floor) takes the 10 degree turn whole.
    a.workspace.m_LeftFootSpeedQ = 1.0f;
    place();
    kinetra::EvaluateFeetIK(kinetra::kLeftFootSide, a.avatar, a.input, a.memory, a.workspace, a.output);
    EXPECT_NEAR(std::fabs(kinetra::math::Dot4(left.m_X.q, RigAboutY(90))), 1.0f, 1e-4f);
}
} // namespace
