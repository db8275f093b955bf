// The human avatar's IK preparation, feet IK, goal solving and retargeting.
#include "Runtime/Kinetra/AvatarHumanIK.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Kinetra/EvaluationRecords.h"
#include "Runtime/Kinetra/HumanIK.h"
#include "Runtime/Kinetra/HumanPose.h"
#include "Runtime/Kinetra/HumanRetarget.h"
#include "Runtime/Kinetra/Skeleton.h"

namespace kinetra
{
namespace
{
using math::float4;
using math::xform;

// Takes one human avatar from blended pose to avatar skeleton pose, in three steps that share the
// workspace's body skeleton poses. PrepareHumanIK fills the first of them and adjusts the foot
// goals, EvaluateHumanIK solves the goals on it, and RetargetHumanToAvatar copies it over the
// avatar's default pose. The foot placements kept in the memory link one pass to the next:
// EvaluateHumanIK stores them and EvaluateFeetIK limits the next step from them. The small
// functions at the top turn rotations into vectors and back, so that a turn can be limited like a
// translation.
float Length3Of(const float4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The rotation vector of q: 2 atan of each of x, y, z over w (a w of 0 taken as 1e-6).
float4 RotationVector(const float4& q)
{
    // Keeps 0 / 0 out of the division: with w 0, an x of 0 gives an angle of 0 and an x of 1 gives
    // just under pi. Because ratios are used, q and -q give the same vector.
    const float w = q.w == 0.0f ? 1e-6f : q.w;
    return float4(2.0f * std::atan(q.x / w), 2.0f * std::atan(q.y / w), 2.0f * std::atan(q.z / w), 0.0f);
}

// The rational approximation of tan(h) for |h| up to a quarter turn.
float TanOfHalf(float h)
{
    const float h2 = h * h;
    // For h = 0.5 this gives 0.5463, which agrees with tan(0.5) to four places.
    return h * (1.0f - 0.0957823f * h2) / (1.0f - 0.4291162f * h2 + 0.009709937f * h2 * h2);
}

// From a rotation vector back to a unit quaternion, each half angle kept below a quarter turn.
float4 FromRotationVector(const float4& r)
{
    auto half = [](float a) { return std::clamp(a * 0.5f, -1.5707954f, 1.5707973f); };
    // Dividing a quaternion by its w leaves the half-angle tangents and a 1, so normalizing them
    // undoes RotationVector. For (0, 1, 0) the tangent is 0.5463 and the result (0, 0.4794, 0,
    // 0.8776), the sine and cosine of 0.5.
    return math::NormalizeQuaternion(float4(TanOfHalf(half(r.x)), TanOfHalf(half(r.y)), TanOfHalf(half(r.z)), 1.0f));
}

// v scaled so its length per time step is at most `limit`: limit = base / dt + speed, no limit at all
// (the step is held) below `floor`, doubled above `fast`. A time step of 0 holds the step.
float4 LimitStep(const float4& v, float dt, float base, float speed, float floor, float fast)
{
    const float length = Length3Of(v);
    // Written as a negated test so that NaN is caught too; past this line the rate is above 0 and
    // can be divided by.
    if (!(length > 0.0f))
        return v;
    if (!(dt > 0.0f))
        return float4(0.0f, 0.0f, 0.0f, 0.0f);
    float m = base / dt + speed;
    if (!(m > floor))
        m = 0.0f;
    if (m > fast)
        m *= 2.0f;
    // With length 0.5, dt 0.1, base 0.02, speed 0.3, floor 0.1 and fast 1, m is 0.2 + 0.3 = 0.5
    // and the rate 5, so k is 0.1 and the step shrinks to 0.05, which is m times dt. A rate below
    // m gives k = 1 and leaves the step whole.
    const float rate = length / dt;
    const float k = std::min(rate, m) / rate;
    return float4(v.x * k, v.y * k, v.z * k, 0.0f);
}

// The three entry points that use this test go on to dereference the human, the output pose and
// the body poses unchecked. EvaluateFeetIK makes its own, smaller test.
bool Ready(const AvatarConstant& avatar, const AvatarOutput& output, const AvatarWorkspace& workspace)
{
    return IsHuman(&avatar) && output.m_HumanPose != nullptr && output.m_BaseHumanPose != nullptr &&
           workspace.m_BodySkeletonPoses[0] != nullptr && workspace.m_BodySkeletonPoses[1] != nullptr &&
           workspace.m_BodySkeletonPoses[2] != nullptr;
}
} // namespace

void PrepareHumanIK(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                    AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    if (controller == nullptr || !Ready(avatar, output, workspace))
        return;
    const human::Human& human = *avatar.m_Human;
    const xform avatarX = memory.m_AvatarX;
    human::HumanPose layers;
    const human::HumanPose* second = nullptr;
    // The body is taken from the blend of every layer by overwriting the base pose; second stays
    // null, as it does for a single layer.
    if (input.m_BodyFromAllLayers != 0)
        human::CopyHumanPose(*output.m_BaseHumanPose, *output.m_HumanPose, false);
    else if (controller->m_LayerCount >= 2)
    {
        // A copy is needed because the conversion below also receives the output pose and leaves
        // it in world space. It is declared outside the branch so that second still points to a
        // live object at the call.
        human::CopyHumanPose(layers, *output.m_HumanPose, false);
        layers.m_LookAtPosition = output.m_HumanPose->m_LookAtPosition;
        layers.m_LookAtWeight = output.m_HumanPose->m_LookAtWeight;
        for (int g = 0; g < human::kLastGoal; ++g)
            layers.m_GoalArray[g] = output.m_HumanPose->m_GoalArray[g];
        second = &layers;
    }
    human::HumanPoseToSkeletonPose(human, *output.m_BaseHumanPose, second, avatarX, *output.m_HumanPose,
                                   *workspace.m_BodySkeletonPoses[0], *workspace.m_BodySkeletonPoses[1]);
    // Runs after the conversion because the feet IK compares the goals with stored world-space
    // placements.
    if (workspace.m_IKOnFeet)
    {
        EvaluateFeetIK(kLeftFootSide, avatar, input, memory, workspace, output);
        EvaluateFeetIK(kRightFootSide, avatar, input, memory, workspace, output);
    }
}

void EvaluateFeetIK(int32_t side, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                    AvatarWorkspace& workspace, AvatarOutput& output)
{
    if (!IsHuman(&avatar) || output.m_HumanPose == nullptr)
        return;
    const bool left = side == kLeftFootSide;
    // The goal array holds the left foot at 0 and the right at 1, the reverse of the side
    // constants, so side must not be used as an index. A side other than kLeftFootSide counts as
    // the right foot.
    human::HumanGoal& goal = output.m_HumanPose->m_GoalArray[left ? 0 : 1];
    xform& stored = left ? memory.m_LeftFootX : memory.m_RightFootX;
    const float speedT = left ? workspace.m_LeftFootSpeedT : workspace.m_RightFootSpeedT;
    const float speedQ = left ? workspace.m_LeftFootSpeedQ : workspace.m_RightFootSpeedQ;
    const float dt = input.m_DeltaTime;
    const xform& now = memory.m_AvatarX;
    const xform& moved = workspace.m_AvatarX;
    // The distance and, below it, the angle between the memory's and the workspace's avatar
    // placement. LimitStep divides them by the time step, so a foot may move as fast as the body
    // does plus its own speed.
    const float v =
        Length3Of(skeleton::Rotate(math::QuaternionConjugate(now.q), moved.t - now.t));
    const float a = Length3Of(RotationVector(
        math::NormalizeQuaternion(math::QuaternionMultiply(math::QuaternionConjugate(now.q), moved.q))));
    goal.m_WeightT = 1.0f;
    goal.m_WeightR = 1.0f;
    // On the first evaluation there is no earlier foot placement to hold on to, so the goal is
    // used as it is.
    if (input.m_StabilizeFeet && !memory.m_FirstEval)
    {
        // Both differences are measured in the stored foot's own frame, so they can be limited
        // there and then applied on top of the stored placement.
        const float4 inverse = math::QuaternionConjugate(stored.q);
        float4 d = skeleton::Rotate(inverse, goal.m_X.t - stored.t);
        d.w = 0.0f;
        float4 r = RotationVector(math::NormalizeQuaternion(math::QuaternionMultiply(inverse, goal.m_X.q)));
        d = LimitStep(d, dt, v, speedT, 0.1f, 1.0f);
        // The thresholds are angles per second in radians: 0.17453292 is 10 degrees and 1.7453293
        // is 100.
        r = LimitStep(r, dt, a, speedQ, 0.17453292f, 1.7453293f);
        // The translation has to be applied before the rotation is updated, because d was measured
        // in the frame of the old stored.q.
        stored.t = stored.t + skeleton::Rotate(stored.q, stored.s * d);
        stored.q = math::NormalizeQuaternion(math::QuaternionMultiply(stored.q, FromRotationVector(r)));
        goal.m_X = stored;
    }
    const human::Human& human = *avatar.m_Human;
    const float e = human.m_Scale * human.m_FeetSpacing * (left ? -1.0f : 1.0f);
    // The shift runs along the foot's own z axis, negative for the left foot: a scale of 1 and a
    // spacing of 0.1 give -0.1 for the left and 0.1 for the right. Its y is then cleared so that a
    // tilted foot isn't raised or lowered.
    float4 offset = skeleton::Rotate(goal.m_X.q, float4(0.0f, 0.0f, e, 0.0f));
    offset.y = 0.0f;
    offset.w = 0.0f;
    goal.m_X.t = goal.m_X.t + memory.m_AvatarX.s * offset;
}

void EvaluateHumanIK(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                     AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    (void)input;
    if (controller == nullptr || !Ready(avatar, output, workspace))
        return;
    const human::Human& human = *avatar.m_Human;
    human::HumanPose& pose = *output.m_HumanPose;
    const float4& look = pose.m_LookAtWeight;
    bool active = look.x > 0.0f || look.y > 0.0f || look.z > 0.0f || look.w > 0.0f;
    for (const human::HumanGoal& goal : pose.m_GoalArray)
        active = active || goal.m_WeightT > 0.0f || goal.m_WeightR > 0.0f;
    skeleton::SkeletonPose& local = *workspace.m_BodySkeletonPoses[0];
    skeleton::SkeletonPose& global = *workspace.m_BodySkeletonPoses[1];
    // Done even when no goal is active, because RetargetHumanToAvatar starts from this local pose
    // either way.
    if (local.m_Count != 0)
        local.m_X[0] = pose.m_RootX;
    if (active)
    {
        skeleton::PoseLocalToGlobal(*human.m_Skeleton, local, global);
        human::SolveLookAtAndGoals(human, pose, local, global, *workspace.m_BodySkeletonPoses[2]);
    }
    // The goals are stored even when nothing was solved, so the next pass has a placement to limit
    // its step from.
    memory.m_LeftFootX = pose.m_GoalArray[0].m_X;
    memory.m_RightFootX = pose.m_GoalArray[1].m_X;
    pose.m_LookAtWeight = float4(0.0f, 0.0f, 0.0f, 0.0f);
    for (human::HumanGoal& goal : pose.m_GoalArray)
        goal.m_WeightT = goal.m_WeightR = 0.0f;
}

void RetargetHumanToAvatar(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                           AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    (void)input;
    (void)controller;
    if (!Ready(avatar, output, workspace) || output.m_SkeletonPose == nullptr || avatar.m_AvatarSkeleton.IsNull() ||
        avatar.m_AvatarSkeletonPose.IsNull() || avatar.m_HumanSkeletonIndexArray.IsNull())
        return;
    const human::Human& human = *avatar.m_Human;
    const skeleton::Skeleton& humanRig = *human.m_Skeleton;
    const skeleton::Skeleton& avatarRig = *avatar.m_AvatarSkeleton;
    skeleton::SkeletonPose& pose = *workspace.m_BodySkeletonPoses[1];
    skeleton::SkeletonPose& out = *output.m_SkeletonPose;
    const int32_t* map = avatar.m_HumanSkeletonIndexArray.Get();
    // The avatar node that human node 0 maps to. The tests below also demand two human nodes,
    // since the hips are handled as node 1, and a map entry for each human node, since the scatter
    // uses that many.
    const int32_t b = map[0];
    if (b < 0 || uint32_t(b) >= out.m_Count || pose.m_Count < 2 || out.m_Count == 0 ||
        avatar.m_HumanSkeletonIndexCount < humanRig.m_Count)
        return;
    // Reuses the second body pose as a work copy, so the global pose left there by EvaluateHumanIK
    // is lost while the local one stays intact.
    skeleton::AssignSkeletonPose(*workspace.m_BodySkeletonPoses[0], pose);
    human::SpreadLimbTwists(human, pose, *workspace.m_BodySkeletonPoses[2]);
    skeleton::AssignSkeletonPose(*avatar.m_AvatarSkeletonPose, out);
    out.m_X[0] = memory.m_AvatarX;
    skeleton::ChainLocalToGlobal(avatarRig, out, out, b, -1);
    skeleton::ChainLocalToGlobal(humanRig, pose, pose, 1, -1);
    // Node 1 is global at this point. Giving it the avatar's global node b as parent makes the
    // conversion back to local absorb the nodes between the avatar root and b: without rotation or
    // scale, hips at height 1.0 over b at 0.2 get a local height of 0.8.
    pose.m_X[0] = out.m_X[b];
    skeleton::ChainGlobalToLocal(avatarRig, out, out, b, -1);
    skeleton::ChainGlobalToLocal(humanRig, pose, pose, 1, -1);
    // By now node b is local again. Copying it into node 0 makes the scatter write back the value
    // b already has, so the chain above the hips keeps its default pose.
    pose.m_X[0] = out.m_X[b];
    skeleton::ScatterSkeletonPose(pose, out, humanRig.m_Count, map);
}

} // namespace kinetra
