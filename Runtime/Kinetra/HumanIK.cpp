// Humanoid look-at, limb goals and twist distribution.
//
// Rules kept: after the neck is aimed, the globals from the spine to the head are worked out again, so the head aims
// from where the neck put it; feet IK with a time step of 0 holds the stabilized foot where it was.
#include "Runtime/Kinetra/HumanIK.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/BoneAxis.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/HumanPose.h"
#include "Runtime/Kinetra/LimbIK.h"
#include "Runtime/Kinetra/Skeleton.h"

namespace kinetra
{
namespace human
{
namespace
{
using math::float4;
using math::lanes3::Add;
using math::lanes3::Sub;
using math::lanes3::Mul;
using math::lanes3::Dot3;
using math::lanes3::Cross;
using math::lanes3::Length;
using skeleton::SkeletonPose;

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The shortest arc from u to v, normalised.
float4 Arc(const float4& u, const float4& v)
{
    // The cross product with a w of dot plus the product of the lengths points along the
    // half-angle quaternion, so u and v need not be unit vectors. From (1, 0, 0) to (0, 1, 0) this
    // gives (0, 0, 1, 1), which normalizes to 90 degrees about z.
    const float4 axis = Cross(u, v);
    const float product = Dot3(u, u) * Dot3(v, v);
    return math::NormalizeQuaternion(
        float4(axis.x, axis.y, axis.z, Dot3(u, v) + (product > 0.0f ? std::sqrt(product) : 0.0f)));
}

// Returns null for a node without axes, and the callers then use an identity rotation in their
// place.
const skeleton::Axes* AxesOf(const Human& human, uint32_t node)
{
    const skeleton::Skeleton& s = *human.m_Skeleton;
    const int32_t id = s.m_Node[node].m_AxesId;
    return id >= 0 && uint32_t(id) < s.m_AxesCount ? &s.m_AxesArray[uint32_t(id)] : nullptr;
}

// An absent bone has a negative index that would turn into a huge node number here, so optional
// bones must pass Has first.
uint32_t Node(const Human& human, int bone) { return uint32_t(human.m_HumanBoneIndex[bone]); }
bool Has(const Human& human, int bone) { return human.m_HumanBoneIndex[bone] >= 0; }

// Globals from `from` down to `to`.
void Refresh(const Human& human, const SkeletonPose& local, SkeletonPose& global, uint32_t from, uint32_t to)
{
    // The globals above the first node are taken as current. The chain call wants the lower node
    // first, hence the swapped arguments.
    skeleton::ChainLocalToGlobal(*human.m_Skeleton, local, global, int32_t(to), int32_t(from));
}

// Turns one node in global space and writes its local rotation back. Nodes below it keep their old
// globals, so a Refresh must follow before any of them is read.
void ApplyAim(const Human& human, const float4& aim, uint32_t node, SkeletonPose& local, SkeletonPose& global)
{
    global.m_X[node].q = math::NormalizeQuaternion(math::QuaternionMultiply(aim, global.m_X[node].q));
    skeleton::ChainGlobalToLocalRotation(*human.m_Skeleton, global, local, int32_t(node), int32_t(node));
}

float4 EyeCenter(const Human& human, const SkeletonPose& global)
{
    const math::xform& head = global.m_X[Node(human, 10)];
    if (!Has(human, 21) || !Has(human, 22))
        return head.t;
    // The midpoint uses the eyes' rest positions, scaled and turned by the head, so it follows the
    // head but not the turning of the eyes. Without both eyes the head's own position serves.
    const SkeletonPose& rest = *human.m_SkeletonPose;
    const float4 mid = Mul(Add(rest.m_X[Node(human, 21)].t, rest.m_X[Node(human, 22)].t), 0.5f);
    return Add(head.t, skeleton::Rotate(head.q, float4(head.s.x * mid.x, head.s.y * mid.y, head.s.z * mid.z, 0.0f)));
}

// The unit-quaternion rotation formula applied as is (q need not be unit).
float4 RotateAsIs(const float4& q, const float4& v)
{
    const float4 u(q.x, q.y, q.z, 0.0f);
    const float4 a = Mul(v, 2.0f * q.w * q.w - 1.0f);
    const float4 b = Mul(Cross(u, v), 2.0f * q.w);
    const float4 c = Mul(u, 2.0f * Dot3(u, v));
    return Add(Add(a, b), c);
}

float4 RestRotation(const Human& human, uint32_t node)
{
    const skeleton::Axes* axes = AxesOf(human, node);
    if (axes == nullptr)
        return math::QuaternionIdentity();
    // This is the local rotation whose muscle frame is exactly m_PreQ, since the conjugate of
    // m_PostQ cancels when BoneToMuscleFrame multiplies by m_PostQ.
    return math::NormalizeQuaternion(math::QuaternionMultiply(axes->m_PreQ, math::QuaternionConjugate(axes->m_PostQ)));
}

// With an identity above it, a chain worked out in scratch gives rotations relative to the node's
// parent, whatever the rest of the skeleton does. A root node has nothing to reset.
void SetIdentityParent(const Human& human, SkeletonPose& scratch, uint32_t node)
{
    const int32_t parent = human.m_Skeleton->m_Node[node].m_ParentId;
    if (parent >= 0)
        scratch.m_X[uint32_t(parent)].q = math::QuaternionIdentity();
}
} // namespace

math::float4 BoneToMuscleFrame(const Human& human, uint32_t node, const math::float4& rotation)
{
    const skeleton::Axes* axes = AxesOf(human, node);
    const float4 post = axes != nullptr ? axes->m_PostQ : math::QuaternionIdentity();
    return math::NormalizeQuaternion(math::QuaternionMultiply(rotation, post));
}

math::float4 MuscleFrameToBone(const Human& human, uint32_t node, const math::float4& rotation)
{
    const skeleton::Axes* axes = AxesOf(human, node);
    const float4 post = axes != nullptr ? axes->m_PostQ : math::QuaternionIdentity();
    // Undoes BoneToMuscleFrame: the conjugate cancels the m_PostQ multiplied in there. Goal
    // rotations are blended in the muscle frame and come back through here.
    return math::NormalizeQuaternion(math::QuaternionMultiply(rotation, math::QuaternionConjugate(post)));
}

math::float4 AimRotation(const math::float4& pivot, const math::float4& base, const math::float4& frame,
                         const math::float4& axis, const math::float4& target, float weight)
{
    // The facing point is put as far from base as the target is, and the arc between the two is
    // then taken as seen from pivot. When pivot and base differ this is an approximation, because
    // the two points may lie at different distances from the pivot.
    const float d = Length(Sub(target, base));
    const float4 aim = Sub(base, skeleton::Rotate(frame, Mul(axis, d)));
    const float4 q = Arc(Sub(aim, pivot), Sub(target, pivot));
    // Scaling x, y and z scales the tangent of the half angle, not the angle itself: a 90 degree
    // turn at weight 0.5 becomes about 53 degrees. Weight 0 gives no turn and weight 1 the whole
    // of it.
    return math::NormalizeQuaternion(float4(q.x * weight, q.y * weight, q.z * weight, q.w));
}

// Sets the end bone of a goal's limb to a global rotation and moves part of the twist into the
// middle bone. The global pose is read for the end's parent, so that must be current; results go
// to local, and global is left as it was.
void SetGoalBoneRotation(const Human& human, const math::float4& rotation, uint32_t goal, SkeletonPose& local,
                         SkeletonPose& global, SkeletonPose& scratch)
{
    const skeleton::Skeleton& s = *human.m_Skeleton;
    const GoalChain chain = GoalChainOf(goal);
    const uint32_t e = Node(human, int(chain.end)), m = Node(human, int(chain.middle));
    const int32_t parent = s.m_Node[e].m_ParentId;
    const float4 parentQ = parent >= 0 ? global.m_X[uint32_t(parent)].q : math::QuaternionIdentity();
    local.m_X[e].q = math::NormalizeQuaternion(math::QuaternionMultiply(math::QuaternionConjugate(parentQ), rotation));
    // The middle bone's twist: the rotation that brings the end, at rest, to its wanted orientation, of
    // which only the twist about the middle's own axis is kept.
    SetIdentityParent(human, scratch, m);
    skeleton::ChainLocalToGlobalRotation(s, local, scratch, int32_t(e), int32_t(m));
    // The end's orientation relative to the middle's parent is remembered, because the middle is
    // about to change and the end must come out of it unturned.
    const float4 wanted = scratch.m_X[e].q;
    const float4 m0 = local.m_X[m].q;
    const float4 restM = RestRotation(human, m), restE = RestRotation(human, e);
    // Both bones are put at rest for a moment to measure how far the wanted orientation lies from
    // the resting one. The middle's real rotation is kept in m0 to restore its direction
    // afterwards.
    local.m_X[m].q = restM;
    local.m_X[e].q = restE;
    skeleton::ChainLocalToGlobalRotation(s, local, scratch, int32_t(e), int32_t(m));
    local.m_X[m].q = math::NormalizeQuaternion(math::QuaternionMultiply(
        math::QuaternionMultiply(wanted, math::QuaternionConjugate(scratch.m_X[e].q)), restM));
    skeleton::AlignBoneDirection(s, m0, local.m_X[m].q, m);
    // The chain is worked out again with the new middle rotation before the end is put back to the
    // wanted orientation; otherwise its local rotation would be taken against the old middle.
    skeleton::ChainLocalToGlobalRotation(s, local, scratch, int32_t(e), int32_t(m));
    scratch.m_X[e].q = wanted;
    skeleton::ChainGlobalToLocalRotation(s, scratch, local, int32_t(e), int32_t(e));
}

// The look-at runs from the spine up to the eyes, then come all goal positions and then all goal
// rotations. Each stage turns bones that carry the later ones, so globals are refreshed between
// them. The spine-to-head globals must be current on entry; the hips, spine and head have to
// exist, while chest, neck and eyes are optional.
void SolveLookAtAndGoals(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                         SkeletonPose& scratch)
{
    const skeleton::Skeleton& s = *human.m_Skeleton;
    const float clamp = Clamp01(pose.m_LookAtWeight.x), body = Clamp01(pose.m_LookAtWeight.y);
    const float head = Clamp01(pose.m_LookAtWeight.z), eyes = Clamp01(pose.m_LookAtWeight.w);
    const uint32_t hips = Node(human, 0), spine = Node(human, 7), headNode = Node(human, 10);
    const bool chest = Has(human, 8), neck = Has(human, 9);
    float4 target(pose.m_LookAtPosition.x, pose.m_LookAtPosition.y, pose.m_LookAtPosition.z, 0.0f);
    const float4 up(0.0f, 1.0f, 0.0f, 0.0f);
    if (clamp > 0.0f)
    {
        const float4 center = EyeCenter(human, global);
        const float4 f = BoneToMuscleFrame(human, headNode, global.m_X[headNode].q);
        const float4 e = Sub(target, center);
        // The head faces along minus y of its muscle frame, so l is the point straight ahead at
        // the target's distance.
        const float4 l = skeleton::Rotate(f, float4(0.0f, -Length(e), 0.0f, 0.0f));
        float4 q = Arc(l, e);
        // Both signs are the same rotation. With w not negative, c is the cosine of half the angle
        // to the target and can be compared with the limit.
        if (q.w < 0.0f)
            q = float4(-q.x, -q.y, -q.z, -q.w);
        const float c = q.w;
        // The limit is the cosine of half the allowed angle: a clamp weight of 0.5 allows 90
        // degrees, so a = cos(45) = 0.7071, and a weight of 1 allows none.
        const float a = std::cos((1.0f - clamp) * 180.0f * 0.017453292f * 0.5f);
        if (a > c)
        {
            // Beyond the limit the target is drawn back towards straight ahead, further the more
            // it exceeds it. With a = 0.7071, a target 120 degrees off has c = 0.5 and t = 0.293,
            // which gives w = 0.793 and a turn of about 75 degrees. The result is not a unit
            // quaternion, which is why RotateAsIs is used.
            const float t = (a - c) / a;
            q = float4(q.x * (1.0f - t), q.y * (1.0f - t), q.z * (1.0f - t), a + (1.0f - a) * t);
        }
        target = Add(center, RotateAsIs(q, l));
    }
    if (body > 0.0f)
    {
        const float4 frame = BoneToMuscleFrame(human, headNode, global.m_X[headNode].q);
        // With a chest, the spine takes half the weight and the chest then aims with the full
        // weight from where the spine left it. Without one the spine does all the work.
        ApplyAim(human, AimRotation(global.m_X[spine].t, global.m_X[headNode].t, frame, up, target,
                                    chest ? 0.5f * body : body),
                 spine, local, global);
        if (chest)
        {
            const uint32_t chestNode = Node(human, 8);
            Refresh(human, local, global, spine, headNode);
            const float4 chestFrame = BoneToMuscleFrame(human, headNode, global.m_X[headNode].q);
            ApplyAim(human, AimRotation(global.m_X[chestNode].t, global.m_X[headNode].t, chestFrame, up, target, body),
                     chestNode, local, global);
        }
    }
    if (head > 0.0f)
    {
        Refresh(human, local, global, spine, headNode);
        if (neck)
        {
            const uint32_t neckNode = Node(human, 9);
            const float4 frame = BoneToMuscleFrame(human, headNode, global.m_X[headNode].q);
            // The neck takes half the head's weight about its own position, leaving the rest of
            // the turn to the head.
            ApplyAim(human, AimRotation(global.m_X[neckNode].t, EyeCenter(human, global), frame, up, target, 0.5f * head),
                     neckNode, local, global);
            Refresh(human, local, global, spine, headNode);
        }
        // The eye centre moves as the head turns, so one aim does not land exactly and each pass
        // starts from the last result. The weight is squared: 0.5 turns by 0.25 in each pass,
        // while 1 aims fully every time.
        for (int i = 0; i < 3; ++i)
        {
            const float4 frame = BoneToMuscleFrame(human, headNode, global.m_X[headNode].q);
            ApplyAim(human, AimRotation(global.m_X[headNode].t, EyeCenter(human, global), frame, up, target, head * head),
                     headNode, local, global);
            Refresh(human, local, global, headNode, headNode);
        }
    }
    if (eyes > 0.0f)
        for (int bone : {21, 22})
        {
            if (!Has(human, bone))
                continue;
            const uint32_t eye = Node(human, bone);
            Refresh(human, local, global, spine, eye);
            const float4 frame = BoneToMuscleFrame(human, eye, global.m_X[eye].q);
            // The eye turns about its own position, so pivot and base are the same point. Its
            // facing axis is plus x of the muscle frame, hence the different axis from the head's.
            ApplyAim(human,
                     AimRotation(global.m_X[eye].t, global.m_X[eye].t, frame, float4(-1.0f, 0.0f, 0.0f, 0.0f), target, eyes),
                     eye, local, global);
        }
    for (uint32_t j = 0; j < uint32_t(kLastGoal); ++j)
    {
        const HumanGoal& goal = pose.m_GoalArray[j];
        // Written as a negated test so that a weight that is not a number is skipped as well.
        if (!(goal.m_WeightT > 0.0f))
            continue;
        const float w = std::min(goal.m_WeightT, 1.0f);
        const GoalChain chain = GoalChainOf(j);
        const uint32_t top = Node(human, int(chain.top)), middle = Node(human, int(chain.middle)),
                       end = Node(human, int(chain.end));
        // The look-at has changed the locals of the spine and above, so the limb is worked out
        // from the hips before its end is measured.
        Refresh(human, local, global, hips, end);
        // Stretching works towards a point already blended by the weight, while the IK solver is
        // given the full goal and the weight separately. Goals 0 and 1 are the legs.
        const float4 reach = Add(global.m_X[end].t, Mul(Sub(goal.m_X.t, global.m_X[end].t), w));
        const float stretch = w * (j < 2 ? human.m_LegStretch : human.m_ArmStretch);
        skeleton::StretchLimb(s, top, middle, end, reach, stretch, local, global);
        Refresh(human, local, global, top, end);
        skeleton::SolveLimbIK(s, top, middle, end, goal.m_X.t, local, global, w);
    }
    // Rotations wait until the limbs are in position, since solving a limb turns the bones that
    // carry its end.
    for (uint32_t j = 0; j < uint32_t(kLastGoal); ++j)
    {
        const HumanGoal& goal = pose.m_GoalArray[j];
        if (!(goal.m_WeightR > 0.0f))
            continue;
        const float w = std::min(goal.m_WeightR, 1.0f);
        const uint32_t end = Node(human, int(GoalChainOf(j).end));
        Refresh(human, local, global, hips, end);
        float4 f = BoneToMuscleFrame(human, end, global.m_X[end].q);
        float4 g = goal.m_X.q;
        // Opposite signs mean the same rotation, but blending between them would take the long way
        // round and pass through zero halfway. Flipping g keeps the blend on the shorter arc.
        if (math::Dot4(f, g) < 0.0f)
            g = float4(-g.x, -g.y, -g.z, -g.w);
        f = math::NormalizeQuaternion(
            float4(f.x + (g.x - f.x) * w, f.y + (g.y - f.y) * w, f.z + (g.z - f.z) * w, f.w + (g.w - f.w) * w));
        SetGoalBoneRotation(human, MuscleFrameToBone(human, end, f), j, local, global, scratch);
    }
}

// Keeps the given share of the bone's twist and leaves the remainder to its child, whose
// orientation relative to the bone's parent does not change. A factor of 1 keeps all of it and 0
// moves it all.
void SpreadTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, uint32_t bone, uint32_t child,
                 float factor)
{
    const skeleton::Skeleton& s = *human.m_Skeleton;
    const uint32_t b = Node(human, int(bone)), c = Node(human, int(child));
    SetIdentityParent(human, scratch, b);
    skeleton::ChainLocalToGlobalRotation(s, local, scratch, int32_t(c), int32_t(b));
    const float4 childQ = scratch.m_X[c].q;
    const float4 b0 = local.m_X[b].q;
    float4 v = skeleton::GetBoneAxisValues(s, local, b);
    // The x value is the twist: 0.8 with a factor of 0.5 leaves 0.4 on the bone.
    v.x *= factor;
    skeleton::SetBoneAxisValues(s, local, v, b);
    // Brings the bone back to the direction it had in b0, so that changing the twist does not
    // swing the limb.
    skeleton::AlignBoneDirection(s, b0, local.m_X[b].q, b);
    skeleton::ChainLocalToGlobalRotation(s, local, scratch, int32_t(c), int32_t(b));
    scratch.m_X[c].q = childQ;
    skeleton::ChainGlobalToLocalRotation(s, scratch, local, int32_t(c), int32_t(c));
}

void SpreadLimbTwists(const Human& human, SkeletonPose& local, SkeletonPose& scratch)
{
    struct Segment
    {
        uint32_t bone, child;
        float Human::*factor;
    };
    // In each limb the lower segment comes before the upper one. The upper pass hands its leftover
    // twist to the lower bone, and if it ran first that leftover would be scaled again by the
    // lower factor. All of these bones must exist, as none is checked.
    static const Segment kSegments[8] = {{15, 17, &Human::m_ForeArmTwist}, {13, 15, &Human::m_ArmTwist},
                                         {16, 18, &Human::m_ForeArmTwist}, {14, 16, &Human::m_ArmTwist},
                                         {3, 5, &Human::m_LegTwist},       {1, 3, &Human::m_UpperLegTwist},
                                         {4, 6, &Human::m_LegTwist},       {2, 4, &Human::m_UpperLegTwist}};
    for (const Segment& segment : kSegments)
        SpreadTwist(human, local, scratch, segment.bone, segment.child, human.*segment.factor);
}

} // namespace human
} // namespace kinetra
