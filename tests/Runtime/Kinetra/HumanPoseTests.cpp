// Human pose operations: mirroring by a table of where each value goes, masked copies and lerps, mixes,
// differences and compositions, scaling and additive application; and the bone axis values they rest on.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Kinetra/BoneAxis.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Kinetra/HumanPose.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "tests/Runtime/Kinetra/ExpectFloat4.h"

namespace
{
using kinetra::math::float4;
using kinetra::math::xform;
namespace human = kinetra::human;

// A pose whose every value is distinct: muscle k = k + 1, left fingers 100 + i, right 200 + i, goal g at
// (g + 1, 2g + 1, 3g + 1) turned by a quaternion of its own, the root likewise.
human::HumanPose DistinctPose()
{
    human::HumanPose pose;
    for (int k = 0; k < kinetra::human::kHumanDoFCount; ++k)
        pose.m_DoFArray[k] = float(k + 1);
    for (int i = 0; i < kinetra::human::kHandDoFCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = float(100 + i);
        pose.m_RightHandPose.m_DoFArray[i] = float(200 + i);
    }
    for (int g = 0; g < 4; ++g)
    {
        pose.m_GoalArray[g].m_X.t = float4(float(g + 1), float(2 * g + 1), float(3 * g + 1), 0.0f);
        pose.m_GoalArray[g].m_X.q = kinetra::math::NormalizeQuaternion(float4(0.1f * float(g + 1), 0.2f, -0.3f, 0.9f));
        pose.m_GoalArray[g].m_WeightT = 0.25f * float(g);
    }
    pose.m_RootX.t = float4(1.5f, 2.5f, -3.5f, 0.0f);
    pose.m_RootX.q = kinetra::math::NormalizeQuaternion(float4(0.3f, -0.1f, 0.2f, 0.8f));
    return pose;
}

TEST(HumanPoseTest, MirroringMovesEachValueByTheTable)
{
    const human::HumanPose before = DistinctPose();
    human::HumanPose pose = before;
    human::MirrorHumanPose(pose);
    // (muscle, value after): the body and head groups keep or flip their signs in place, the legs and arms
    // change sides.
    const std::pair<int, float> muscles[] = {
        {0, 1},   {1, -2},  {2, -3},  {3, 4},   {4, -5},  {5, -6},  {6, 7},   {7, -8},  {8, -9},  {9, 10},
        {10, -11}, {11, -12}, {12, 13}, {13, -14}, {14, 15}, {15, -16}, {16, 17}, {17, -18}, {18, 27}, {25, 34},
        {26, 19}, {33, 26}, {34, 44}, {42, 52}, {43, 35}, {51, 43}};
    for (const auto& [muscle, value] : muscles)
        EXPECT_EQ(pose.m_DoFArray[muscle], value) << "muscle " << muscle;
    EXPECT_EQ(pose.m_LeftHandPose.m_DoFArray[3], 203.0f);
    EXPECT_EQ(pose.m_RightHandPose.m_DoFArray[19], 119.0f);
    // Goals change sides with x and the rotation's y and z negated, then a half turn about their own y
    // (feet) or z (hands): (x, y, z, w) becomes (z, w, x, y) for the feet and (-y, -x, w, z) for the hands.
    for (int g = 0; g < 4; ++g)
    {
        const xform& from = before.m_GoalArray[g ^ 1].m_X;
        const xform& to = pose.m_GoalArray[g].m_X;
        const std::string what = "goal " + std::to_string(g);
        ExpectFloat4Near(to.t, float4(-from.t.x, from.t.y, from.t.z, 0.0f), 0.0f, what.c_str());
        const float4& q = from.q;
        ExpectFloat4Near(to.q, g < 2 ? float4(q.z, q.w, q.x, q.y) : float4(-q.y, -q.x, q.w, q.z), 1e-6f, what.c_str());
        EXPECT_EQ(pose.m_GoalArray[g].m_WeightT, before.m_GoalArray[g].m_WeightT) << "weights stay";
    }
    ExpectFloat4Near(pose.m_RootX.t, float4(-1.5f, 2.5f, -3.5f, 0.0f), 0.0f, "root t");
    const float4& r = before.m_RootX.q;
    ExpectFloat4Near(pose.m_RootX.q, float4(r.x, -r.y, -r.z, r.w), 0.0f, "root q");

    // Twice is the pose again.
    human::MirrorHumanPose(pose);
    for (int k = 0; k < kinetra::human::kHumanDoFCount; ++k)
        EXPECT_EQ(pose.m_DoFArray[k], before.m_DoFArray[k]) << k;
    for (int g = 0; g < 4; ++g)
        ExpectFloat4Near(pose.m_GoalArray[g].m_X.q, before.m_GoalArray[g].m_X.q, 1e-6f, "twice");
}

TEST(HumanPoseTest, MaskedCopiesAndLerpsTouchOnlyWhatTheMaskSelects)
{
    const human::HumanPose source = DistinctPose();
    human::HumanPose copy = DistinctPose();
    human::CopyHumanPoseMasked(copy, source, kinetra::HumanPoseMask{0u, 0u});
    ExpectFloat4Near(copy.m_RootX.q, float4(0, 0, 0, 1), 0.0f, "empty mask: identity root");
    ExpectFloat4Near(copy.m_GoalArray[2].m_X.t, float4(0, 0, 0, 0), 0.0f, "empty mask: identity goal");
    EXPECT_EQ(copy.m_DoFArray[7], 0.0f);
    EXPECT_EQ(copy.m_LeftHandPose.m_DoFArray[0], 0.0f);

    // Bits 0 (root), 3 (muscle 2), 54 (goal 1) and 58 (right fingers).
    const kinetra::HumanPoseMask mask{(1u << 0) | (1u << 3), (1u << (54 - 32)) | (1u << (58 - 32))};
    human::HumanPose target;
    human::CopyHumanPoseMasked(target, source, mask);
    EXPECT_EQ(target.m_DoFArray[2], 3.0f);
    EXPECT_EQ(target.m_DoFArray[1], 0.0f);
    EXPECT_EQ(target.m_RightHandPose.m_DoFArray[5], 205.0f);
    EXPECT_EQ(target.m_LeftHandPose.m_DoFArray[5], 0.0f);
    ExpectFloat4Near(target.m_GoalArray[1].m_X.t, source.m_GoalArray[1].m_X.t, 0.0f, "goal 1 copied");
    ExpectFloat4Near(target.m_GoalArray[0].m_X.t, float4(0, 0, 0, 0), 0.0f, "goal 0 reset");

    struct Case
    {
        float weight;
        float muscle2;  // from 0 toward 3
        float muscle1;  // never selected
    };
    for (const Case& c : {Case{0.0f, 0.0f, 0.0f}, Case{-1.0f, 0.0f, 0.0f}, Case{0.25f, 0.75f, 0.0f}, Case{1.5f, 3.0f, 0.0f}})
    {
        human::HumanPose pose;
        human::LerpHumanPoseMasked(pose, source, mask, c.weight);
        EXPECT_FLOAT_EQ(pose.m_DoFArray[2], c.muscle2) << c.weight;
        EXPECT_EQ(pose.m_DoFArray[1], c.muscle1) << c.weight;
        const float expectedRootX = c.weight >= 1.0f ? 1.5f : (c.weight > 0.0f ? 1.5f * c.weight : 0.0f);
        EXPECT_FLOAT_EQ(pose.m_RootX.t.x, expectedRootX) << c.weight;
    }
}

TEST(HumanPoseTest, MixesDifferencesAndCompositions)
{
    const human::HumanPose a = DistinctPose();
    // One source at weight 0.5: half the muscles and translation; the rotation completed by (0, 0, 0, 0.5).
    const human::HumanPose* sources[1] = {&a};
    const float half = 0.5f;
    human::HumanPose mixed;
    human::MixHumanPoses(mixed, sources, &half, 1);
    EXPECT_FLOAT_EQ(mixed.m_DoFArray[9], 5.0f);
    EXPECT_FLOAT_EQ(mixed.m_RightHandPose.m_DoFArray[1], 100.5f);
    ExpectFloat4Near(mixed.m_RootX.t, float4(0.75f, 1.25f, -1.75f, 0.0f), 1e-6f, "half translation");
    const float4& q = a.m_RootX.q;
    const float4 sum(0.5f * q.x, 0.5f * q.y, 0.5f * q.z, 0.5f * q.w + 0.5f);
    const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z + sum.w * sum.w);
    ExpectFloat4Near(mixed.m_RootX.q, float4(sum.x / length, sum.y / length, sum.z / length, sum.w / length), 1e-6f,
                     "completed rotation");

    // A pose relative to itself is the identity with zero muscles; b composed with (a relative to b) is a.
    human::HumanPose self;
    human::DiffHumanPoses(self, a, a);
    ExpectFloat4Near(self.m_RootX.t, float4(0, 0, 0, 0), 1e-6f, "self difference t");
    ExpectFloat4Near(self.m_GoalArray[3].m_X.q, float4(0, 0, 0, 1), 1e-6f, "self difference q");
    EXPECT_EQ(self.m_DoFArray[40], 0.0f);
    human::HumanPose b = DistinctPose();
    human::MirrorHumanPose(b);
    human::HumanPose delta, back;
    human::DiffHumanPoses(delta, a, b);
    human::ComposeHumanPoses(back, b, delta);
    for (int g = 0; g < 4; ++g)
    {
        ExpectFloat4Near(back.m_GoalArray[g].m_X.t, a.m_GoalArray[g].m_X.t, 1e-5f, "composed goal t");
        ExpectFloat4Near(back.m_GoalArray[g].m_X.q, a.m_GoalArray[g].m_X.q, 1e-5f, "composed goal q");
    }
    ExpectFloat4Near(back.m_RootX.t, a.m_RootX.t, 1e-5f, "composed root");
    EXPECT_FLOAT_EQ(back.m_DoFArray[30], a.m_DoFArray[30]);

    // Added at weight 0.5 under bit 0 and muscle 0's bit: root translations add (identity rotation first).
    human::HumanPose base;
    const kinetra::HumanPoseMask rootAndFirst{(1u << 0) | (1u << 1), 0u};
    human::AccumulateHumanPoseMasked(base, a, rootAndFirst, 0.5f);
    EXPECT_FLOAT_EQ(base.m_DoFArray[0], 0.5f);
    EXPECT_EQ(base.m_DoFArray[1], 0.0f);
    ExpectFloat4Near(base.m_RootX.t, float4(0.75f, 1.25f, -1.75f, 0.0f), 1e-6f, "accumulated root");
    human::HumanPose scaled;
    human::ScaleHumanPose(scaled, a, 2.0f);
    EXPECT_FLOAT_EQ(scaled.m_DoFArray[51], 104.0f);
    EXPECT_FLOAT_EQ(scaled.m_GoalArray[1].m_X.t.y, 6.0f);
}

// One node with axes: type 3 with the default limits takes the values as Euler angles in radians; a
// twist-swing type with limits maps -1..1 onto them.
TEST(BoneAxisTest, ValuesAndRotationsConvertBothWays)
{
    kinetra::skeleton::Node nodes[2];
    nodes[1].m_ParentId = 0;
    nodes[1].m_AxesId = 0;
    uint32_t ids[2] = {0, 1};
    kinetra::skeleton::Axes axes[1];
    kinetra::skeleton::Skeleton skeleton;
    skeleton.m_Count = 2;
    skeleton.m_Node.Set(nodes);
    skeleton.m_ID.Set(ids);
    skeleton.m_AxesCount = 1;
    skeleton.m_AxesArray.Set(axes);
    xform x[2];
    kinetra::skeleton::SkeletonPose pose;
    pose.m_Count = 2;
    pose.m_X.Set(x);

    // Type 3: 0.6 rad about z alone.
    kinetra::skeleton::SetBoneAxisValues(skeleton, pose, float4(0, 0, 0.6f, 0), 1);
    ExpectFloat4Near(x[1].q, float4(0, 0, std::sin(0.3f), std::cos(0.3f)), 1e-6f, "euler z");
    ExpectFloat4Near(kinetra::skeleton::GetBoneAxisValues(skeleton, pose, 1), float4(0, 0, 0.6f, 0), 1e-5f, "euler back");
    // -pi/2 about y reaches the gimbal threshold.
    x[1].q = float4(0, std::sin(-float(M_PI) / 4), 0, std::cos(-float(M_PI) / 4));
    ExpectFloat4Near(kinetra::skeleton::GetBoneAxisValues(skeleton, pose, 1), float4(0, -float(M_PI) / 2, 0, 0), 1e-5f,
                     "gimbal");

    // Type 0 with limits: the value 1 on z is the positive limit 0.7, -1 on y the negative limit -0.3 (to the
    // precision of the half-angle tangent's rational approximation, a few 1e-4 radians here).
    axes[0].m_Type = 0;
    axes[0].m_Limit.m_Min = float4(-1, -0.3f, -1, 0);
    axes[0].m_Limit.m_Max = float4(1, 1, 0.7f, 0);
    kinetra::skeleton::SetBoneAxisValues(skeleton, pose, float4(0, 0, 1, 0), 1);
    EXPECT_NEAR(2.0 * std::atan2(double(x[1].q.z), double(x[1].q.w)), 0.7, 5e-4);
    kinetra::skeleton::SetBoneAxisValues(skeleton, pose, float4(0, -1, 0, 0), 1);
    EXPECT_NEAR(2.0 * std::atan2(double(x[1].q.y), double(x[1].q.w)), -0.3, 5e-4);
    ExpectFloat4Near(kinetra::skeleton::GetBoneAxisValues(skeleton, pose, 1), float4(0, -1, 0, 0), 2e-3f, "limited back");
    // A zero limit maps its side to 0 both ways.
    axes[0].m_Limit.m_Max.x = 0.0f;
    kinetra::skeleton::SetBoneAxisValues(skeleton, pose, float4(0.5f, 0, 0, 0), 1);
    ExpectFloat4Near(x[1].q, float4(0, 0, 0, 1), 1e-6f, "zero limit");
    // Node 0 has no axes: the tangent form.
    x[0].q = float4(0, 0, 0, 1);
    ExpectFloat4Near(kinetra::skeleton::GetBoneAxisValues(skeleton, pose, 0), float4(0, 0, 0, 0), 0.0f, "no axes");
}
} // namespace
