// Human pose to skeleton pose.
#include "Runtime/Kinetra/HumanRetarget.h"

#include <cfloat>

#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/BoneAxis.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/HumanPose.h"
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
using math::lanes3::Cross;
using math::lanes3::Normalize3;
using math::xform;

constexpr float kThird = 0.33333334f;

// The reciprocal refined by two Newton steps from the float estimate, clamped to the finite range.
float Reciprocal(float d)
{
    float r = 1.0f / d;
    r = r * (2.0f - d * r);
    r = r * (2.0f - d * r);
    return r > FLT_MAX ? FLT_MAX : (r < -FLT_MAX ? -FLT_MAX : r);
}

bool Has(const Human& human, int bone) { return human.m_HumanBoneIndex[bone] >= 0; }

// The bone must be present: a negative index would turn into a huge unsigned one. Check with Has
// first where the bone is optional.
float4 P(const Human& human, const skeleton::SkeletonPose& global, int bone)
{
    return global.m_X[uint32_t(human.m_HumanBoneIndex[bone])].t;
}

// Estimates where a bone's mass sits, mostly halfway to the next joint. Bones without a case, such
// as the head, hands and feet, use their own joint. Only bones 8, 9, 11 and 12 are tested here;
// the other joints a case reads must exist.
float4 MassPoint(const Human& human, const skeleton::SkeletonPose& g, int bone)
{
    auto p = [&](int b) { return P(human, g, b); };
    switch (bone)
    {
    case 0:
        return Mul(Add(Add(p(1), p(2)), p(7)), kThird);
    case 1:
        return Mul(Add(p(1), p(3)), 0.5f);
    case 2:
        return Mul(Add(p(2), p(4)), 0.5f);
    case 3:
        return Mul(Add(p(3), p(5)), 0.5f);
    case 4:
        return Mul(Add(p(4), p(6)), 0.5f);
    case 7:
        // Without a chest the spine stands for the whole trunk, so its point moves up toward the
        // arms: 0.1 of the spine and 0.45 of each upper arm, which add up to 1.
        return Has(human, 8) ? Mul(Add(p(7), p(8)), 0.5f) : Add(Mul(p(7), 0.1f), Mul(Add(p(13), p(14)), 0.45f));
    case 8:
        // The four-point average needs the neck and both shoulders. If one is absent, the chest
        // and the two upper arms are used.
        return Has(human, 9) && Has(human, 11) && Has(human, 12)
                   ? Mul(Add(Add(p(8), p(9)), Add(p(11), p(12))), 0.25f)
                   : Mul(Add(Add(p(8), p(13)), p(14)), kThird);
    case 9:
        return Mul(Add(p(9), p(10)), 0.5f);
    case 11:
        return Mul(Add(p(11), p(13)), 0.5f);
    case 12:
        return Mul(Add(p(12), p(14)), 0.5f);
    case 13:
        return Mul(Add(p(13), p(15)), 0.5f);
    case 14:
        return Mul(Add(p(14), p(16)), 0.5f);
    case 15:
        // The upper arm and the hand, not the lower arm itself.
        return Mul(Add(p(13), p(17)), 0.5f);
    case 16:
        return Mul(Add(p(16), p(18)), 0.5f);
    default:
        return p(bone);
    }
}

// A rotation matrix given by its columns to a unit quaternion.
float4 MatrixToQuaternion(const float4& x, const float4& y, const float4& z)
{
    const float m00 = x.x, m10 = x.y, m20 = x.z;
    const float m01 = y.x, m11 = y.y, m21 = y.z;
    const float m02 = z.x, m12 = z.y, m22 = z.z;
    float4 q;
    // The branches choose the component to solve for so that t, four times its square, is at least
    // 1 for a rotation matrix and the result never collapses toward zero. A half turn about y has
    // diagonal -1, 1, -1, reaches the third branch with t = 4 and gives (0, 4, 0, 0) before
    // normalizing.
    if (m00 >= 0.0f && m11 + m22 >= 0.0f)
    {
        const float t = 1.0f + m00 + m11 + m22;
        q = float4(m21 - m12, m02 - m20, m10 - m01, t);
    }
    else if (m00 >= 0.0f)
    {
        const float t = 1.0f + m00 - m11 - m22;
        q = float4(t, m01 + m10, m02 + m20, m21 - m12);
    }
    else if (m11 - m22 >= 0.0f)
    {
        const float t = 1.0f - m00 + m11 - m22;
        q = float4(m01 + m10, t, m12 + m21, m02 - m20);
    }
    else
    {
        const float t = 1.0f - m00 - m11 + m22;
        q = float4(m02 + m20, m12 + m21, t, m10 - m01);
    }
    // Each branch yields the quaternion multiplied by four times its chosen component, so
    // normalizing is what makes it unit length.
    return math::NormalizeQuaternion(q);
}

// Puts x into the frame of r as scale, rotation, then offset, and clears the position's w.
xform Place(const xform& r, const xform& x)
{
    xform out;
    const float4 moved = skeleton::Rotate(r.q, float4(r.s.x * x.t.x, r.s.y * x.t.y, r.s.z * x.t.z, 0.0f));
    out.t = float4(r.t.x + moved.x, r.t.y + moved.y, r.t.z + moved.z, 0.0f);
    out.q = math::NormalizeQuaternion(math::QuaternionMultiply(r.q, x.q));
    out.s = float4(r.s.x * x.s.x, r.s.y * x.s.y, r.s.z * x.s.z, r.s.w * x.s.w);
    return out;
}

// An absent node, or one without valid axes, gives 0, so the foot shift that uses this length
// vanishes.
float AxesLength(const skeleton::Skeleton& skeleton, int32_t node)
{
    if (node < 0)
        return 0.0f;
    const int32_t axes = skeleton.m_Node[uint32_t(node)].m_AxesId;
    return axes >= 0 && uint32_t(axes) < skeleton.m_AxesCount ? skeleton.m_AxesArray[uint32_t(axes)].m_Length : 0.0f;
}
} // namespace

void ApplyFingerMuscles(const Hand& hand, const skeleton::Skeleton& skeleton, const HandPose& pose,
                        skeleton::SkeletonPose& local)
{
    // Each finger has four muscles and the second is the spread, so the stretches of its three
    // phalanges are at 0, 2 and 3. For the index finger (f = 1) the proximal bone reads stretch 4
    // and spread 5, and the distal bone reads stretch 7.
    static const int kStretch[3] = {0, 2, 3};
    for (int f = 0; f < 5; ++f)
        for (int p = 0; p < 3; ++p)
        {
            const int32_t node = hand.m_HandBoneIndex[3 * f + p];
            if (node < 0)
                continue;
            // Only the proximal phalanx spreads, and none of them twists, so x is 0.
            const float4 v(0.0f, p == 0 ? pose.m_DoFArray[4 * f + 1] : 0.0f, pose.m_DoFArray[4 * f + kStretch[p]], 0.0f);
            skeleton::SetBoneAxisValues(skeleton, local, v, uint32_t(node));
        }
}

// Hands the muscles of an absent bone to a neighbour that can show the motion. It changes the
// pose, so it runs on a working copy, and before the muscles are applied, since ApplyBoneMuscles
// skips absent bones.
void FoldAbsentBoneMuscles(const Human& human, HumanPose& pose)
{
    float* m = pose.m_DoFArray;
    auto fold = [m](int into, int from, float share) {
        m[into] += share * m[from];
        // Clearing the source makes a second fold harmless, as it then adds 0.
        m[from] = 0.0f;
    };
    if (!Has(human, 9))
    {
        fold(9, 6, 1.0f);
        fold(10, 7, 1.0f);
        fold(11, 8, 1.0f);
    }
    if (!Has(human, 8))
    {
        fold(0, 3, 1.0f);
        fold(1, 4, 1.0f);
        fold(2, 5, 1.0f);
    }
    if (!Has(human, 11))
    {
        // The upper arm takes only part of the shoulder's motion: a shoulder at 1 and an arm at
        // 0.2 give 0.2 + 0.15 = 0.35.
        fold(36, 34, 0.15f);
        fold(37, 35, 0.28125f);
    }
    if (!Has(human, 12))
    {
        fold(45, 43, 0.15f);
        fold(46, 44, 0.28125f);
    }
}

void ApplyBoneMuscles(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local, uint32_t bone)
{
    const int32_t node = human.m_HumanBoneIndex[bone];
    if (node < 0)
        return;
    float v[3];
    for (uint32_t axis = 0; axis < 3; ++axis)
    {
        const int32_t muscle = MuscleIndexOfBoneAxis(bone, axis);
        // An axis with no muscle is given 0 rather than skipped, because all three values are set
        // in one call.
        v[axis] = muscle >= 0 ? pose.m_DoFArray[muscle] : 0.0f;
    }
    skeleton::SetBoneAxisValues(*human.m_Skeleton, local, float4(v[0], v[1], v[2], 0.0f), uint32_t(node));
}

void ApplyAllMuscles(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local)
{
    // Starts at 1 because the hips have no muscles; HumanPoseToSkeletonPose places them. This also
    // lets a second pass leave the hips as they were.
    for (uint32_t bone = 1; bone < uint32_t(kHumanBoneCount); ++bone)
        ApplyBoneMuscles(human, pose, local, bone);
    if (human.m_HasLeftHand && !human.m_LeftHand.IsNull())
        ApplyFingerMuscles(*human.m_LeftHand, *human.m_Skeleton, pose.m_LeftHandPose, local);
    if (human.m_HasRightHand && !human.m_RightHand.IsNull())
        ApplyFingerMuscles(*human.m_RightHand, *human.m_Skeleton, pose.m_RightHandPose, local);
}

// The mean of the mass points weighted by bone mass. Dividing by the mass of the bones found, not
// by a fixed total, keeps an absent bone from pulling the result toward the origin. Masses 1 and 3
// at heights 0 and 1 give 0.75.
math::float4 BodyCenterOfMass(const Human& human, const skeleton::SkeletonPose& global)
{
    float4 sum(0.0f, 0.0f, 0.0f, 0.0f);
    float mass = 0.0f;
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
        if (Has(human, bone))
        {
            sum = Add(sum, Mul(MassPoint(human, global, bone), human.m_HumanBoneMass[bone]));
            mass += human.m_HumanBoneMass[bone];
        }
    return Mul(sum, Reciprocal(mass));
}

// Builds the body's axes from joint positions alone, so twist in the spine bones has no direct
// effect. Both upper legs and both upper arms must be present.
math::float4 BodyOrientation(const Human& human, const skeleton::SkeletonPose& global)
{
    auto p = [&](int b) { return P(human, global, b); };
    const float4 up = Normalize3(Sub(Mul(Add(p(13), p(14)), 0.5f), Mul(Add(p(1), p(2)), 0.5f)));
    // Adds the left-to-right lines of the hips and the shoulders, so a twisted trunk faces between
    // the two.
    const float4 right = Normalize3(Add(Sub(p(2), p(1)), Sub(p(14), p(13))));
    const float4 z = Cross(right, up);
    // The right line need not be perpendicular to up, so x is taken again from up and z.
    const float4 x = Cross(up, z);
    const float4 q = MatrixToQuaternion(x, up, z);
    // Measured against the human's own root rotation: if the axes equal it, the result is
    // identity.
    return math::NormalizeQuaternion(math::QuaternionMultiply(q, math::QuaternionConjugate(human.m_RootX.q)));
}

// The first pose sets the body's position and orientation; the second, when given, supplies the
// goals and final muscles. The second must not be the working pose, which is overwritten at once.
void HumanPoseToSkeletonPose(const Human& human, const HumanPose& pose, const HumanPose* second,
                             const math::xform& root, HumanPose& working, skeleton::SkeletonPose& local,
                             skeleton::SkeletonPose& global)
{
    const skeleton::Skeleton& skeleton = *human.m_Skeleton;
    const float k = human.m_Scale;
    CopyHumanPose(working, pose, false);
    xform body = working.m_RootX;
    // Pose positions are in units of the human's scale, so they are multiplied by it before the
    // root is applied.
    body.t = float4(body.t.x * k, body.t.y * k, body.t.z * k, body.t.w);
    working.m_RootX = Place(root, body);
    for (int j = 0; j < kLastGoal; ++j)
    {
        xform goal = (second != nullptr ? second : &pose)->m_GoalArray[j].m_X;
        goal.t = float4(goal.t.x * k, goal.t.y * k, goal.t.z * k, goal.t.w);
        goal = Place(root, goal);
        if (j < 2)
        {
            // The foot goal moves back along its own x by the foot bone's length.
            const float length = AxesLength(skeleton, human.m_HumanBoneIndex[j == 0 ? 5 : 6]);
            const float4 back = skeleton::Rotate(goal.q, float4(-length * goal.s.x, 0.0f, 0.0f, 0.0f));
            goal.t = float4(goal.t.x + back.x, goal.t.y + back.y, goal.t.z + back.z, goal.t.w);
        }
        working.m_GoalArray[j].m_X = goal;
    }
    // Start from the human's stored pose, so that nodes no muscle drives hold defined values.
    skeleton::AssignSkeletonPose(*human.m_SkeletonPose, local);
    FoldAbsentBoneMuscles(human, working);
    ApplyAllMuscles(human, working, local);
    // The centre of mass and orientation are measured on global positions, so the muscles must be
    // in place first.
    skeleton::PoseLocalToGlobal(skeleton, local, global);
    const float4 c = BodyCenterOfMass(human, global);
    const float4 b = BodyOrientation(human, global);
    const uint32_t h = uint32_t(human.m_HumanBoneIndex[0]);
    const float4 inverse = math::QuaternionConjugate(b);
    // Expresses the hips in the body's own frame, with the centre of mass at the origin and the
    // measured orientation as identity. The root written to node 0 at the end then moves the body
    // by its centre of mass, not by its hips.
    local.m_X[h].t = skeleton::Rotate(inverse, Sub(global.m_X[h].t, c));
    local.m_X[h].q = math::NormalizeQuaternion(math::QuaternionMultiply(inverse, global.m_X[h].q));
    local.m_X[h].s = global.m_X[h].s;
    if (second != nullptr)
    {
        // Muscles only, so the root and goals already placed in the working pose survive. The body
        // frame is not measured again and stays that of the first pose.
        CopyHumanPose(working, *second, true);
        FoldAbsentBoneMuscles(human, working);
        ApplyAllMuscles(human, working, local);
    }
    // The global pose still holds the state used for measuring. A caller that needs it to match
    // the local pose must compute it again.
    local.m_X[0] = working.m_RootX;
}

} // namespace human
} // namespace kinetra
