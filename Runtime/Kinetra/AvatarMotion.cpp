// The avatar's displacement and its skeleton pose from values.
#include "Runtime/Kinetra/AvatarMotion.h"

#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/EvaluationRecords.h"
#include "Runtime/Kinetra/MotionOutput.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Kinetra/ValueArray.h"

namespace kinetra
{

// Moves the avatar by its root displacement, and carries node transforms between value arrays and
// skeleton poses. The displacement is applied in the avatar's own frame, so the translation is
// scaled and rotated by the old placement before rotation and scale are updated. The value
// functions share one binding layout, three indices per node, where -1 leaves a component alone.
void ApplyAvatarMotion(const AvatarConstant& avatar, const AvatarOutput& output, AvatarMemory& memory)
{
    const bool human = IsHuman(&avatar);
    if ((!human && !HasRootMotionBone(avatar)) || output.m_Motion == nullptr)
        return;
    const math::xform& d = output.m_Motion->m_DX;
    const float k = human ? avatar.m_Human->m_Scale : 1.0f;
    math::xform& x = memory.m_AvatarX;
    // With an avatar scale of 2, a human scale of 0.5 and a displacement of 1 along z, the avatar
    // moves 1 along its own z axis.
    const math::float4 local(x.s.x * d.t.x * k, x.s.y * d.t.y * k, x.s.z * d.t.z * k, 0.0f);
    const math::float4 moved = skeleton::Rotate(x.q, local);
    x.t = math::float4(x.t.x + moved.x, x.t.y + moved.y, x.t.z + moved.z, x.t.w);
    x.q = math::NormalizeQuaternion(math::QuaternionMultiply(x.q, d.q));
    x.s = math::float4(x.s.x * d.s.x, x.s.y * d.s.y, x.s.z * d.s.z, x.s.w);
}

math::xform NodeFromValues(const ValueArray& values, const int32_t* binding, const math::xform& fallback)
{
    // Starting from the fallback lets each component be bound separately, so a node with just a
    // rotation bound keeps the fallback's position and scale.
    math::xform x = fallback;
    if (binding[0] != -1)
        x.t = values.m_PositionValues[uint32_t(binding[0])];
    if (binding[1] != -1)
        x.q = values.m_QuaternionValues[uint32_t(binding[1])];
    if (binding[2] != -1)
        x.s = values.m_ScaleValues[uint32_t(binding[2])];
    return x;
}

void NodeToValues(ValueArray& values, const int32_t* binding, const math::xform& x)
{
    if (binding[0] != -1)
        values.m_PositionValues[uint32_t(binding[0])] = x.t;
    if (binding[1] != -1)
        values.m_QuaternionValues[uint32_t(binding[1])] = x.q;
    if (binding[2] != -1)
        values.m_ScaleValues[uint32_t(binding[2])] = x.s;
}

void ValuesToSkeletonPose(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& defaultPose,
                          const ValueArray& values, const int32_t* nodeBindings, skeleton::SkeletonPose& pose,
                          const int32_t* humanReverseIndex, uint32_t firstNode)
{
    for (uint32_t i = firstNode; i < skeleton.m_Count; ++i)
    {
        // A skipped node keeps what the pose already holds; it isn't reset to the default.
        if (humanReverseIndex != nullptr && humanReverseIndex[i] != -1)
            continue;
        // Node 4 reads its position, rotation and scale indices from entries 12, 13 and 14, so the
        // table must hold three entries for each node of the skeleton.
        pose.m_X[i] = NodeFromValues(values, nodeBindings + 3 * i, defaultPose.m_X[i]);
    }
}

void SkeletonPoseToValues(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& defaultPose,
                          const int32_t* nodeBindings, ValueArray& values)
{
    // Unbound components are passed over, so their defaults reach no value; ValuesToSkeletonPose
    // takes them from the default pose instead.
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
        NodeToValues(values, nodeBindings + 3 * i, defaultPose.m_X[i]);
}

} // namespace kinetra
