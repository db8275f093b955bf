// The avatar constant's defaults, its load-time consistency checks and the human index map rebuild.
#include "Runtime/Kinetra/AvatarConstant.h"

#include "Runtime/Kinetra/Allocator.h"

namespace kinetra
{
namespace human
{

// Reads the table without a range check, so `bone` must be 0 to kLastBone - 1. Bone 0 gives 12 /
// 82.5, about 0.145; the last three bones weigh nothing.
float DefaultHumanBoneMass(int bone)
{
    static constexpr float kMass[kLastBone] = {12.0f, 10.0f, 10.0f, 4.0f, 4.0f, 0.8f, 0.8f, 2.5f,
                                               24.0f, 1.0f,  4.0f,  0.5f, 0.5f, 2.0f, 2.0f, 1.5f,
                                               1.5f,  0.5f,  0.5f,  0.2f, 0.2f, 0.0f, 0.0f, 0.0f};
    return kMass[bone] / 82.5f;
}

Hand::Hand()
{
    // Zero would name node 0 of the human skeleton, so an unfilled entry has to be -1, the one
    // value outside the node range that IndicesInRange accepts.
    for (int32_t& index : m_HandBoneIndex)
        index = -1;
}

Human::Human()
{
    for (int i = 0; i < kLastBone; ++i)
    {
        m_HumanBoneIndex[i] = -1;
        m_HumanBoneMass[i] = DefaultHumanBoneMass(i);
        m_ColliderIndex[i] = -1;
    }
}

} // namespace human

namespace
{
// A null skeleton or pose counts as empty, so the checks below can compare sizes without treating
// missing parts separately.
uint32_t NodeCount(const OffsetPtr<skeleton::Skeleton>& s) { return s.IsNull() ? 0 : s->m_Count; }
uint32_t PoseCount(const OffsetPtr<skeleton::SkeletonPose>& p) { return p.IsNull() ? 0 : p->m_Count; }

// Every entry -1 or below `limit`.
bool IndicesInRange(const int32_t* indices, uint32_t n, uint32_t limit)
{
    // The sign is tested before the cast, since a negative index turned unsigned would be a huge
    // number. With a limit of 0 only -1 passes, and with n of 0 the pointer is not read, so an
    // empty array may be null.
    for (uint32_t i = 0; i < n; ++i)
        if (indices[i] != -1 && (indices[i] < 0 || uint32_t(indices[i]) >= limit))
            return false;
    return true;
}
} // namespace

bool IsHuman(const AvatarConstant* constant)
{
    // The order matters: each test guards the dereference in the next one.
    return constant != nullptr && !constant->m_Human.IsNull() && NodeCount(constant->m_Human->m_Skeleton) > 0;
}

// Stops at the first mismatch and returns its text. The node counts n (avatar), h (human) and r
// (root motion) are the limits against which the index maps are tested.
const char* CheckAvatarConstant(const AvatarConstant& c)
{
    const uint32_t n = NodeCount(c.m_AvatarSkeleton);
    if (!c.m_AvatarSkeleton.IsNull())
        if (const char* why = skeleton::CheckSkeleton(*c.m_AvatarSkeleton))
            return why;
    if (PoseCount(c.m_AvatarSkeletonPose) != n || PoseCount(c.m_DefaultPose) != n)
        return "a pose does not match the avatar skeleton";
    if (c.m_SkeletonNameIDCount != n)
        return "the name ids do not match the avatar skeleton";

    // Stays 0 without a Human, so the reverse map may then hold nothing but -1.
    uint32_t h = 0;
    if (!c.m_Human.IsNull())
    {
        const human::Human& human = *c.m_Human;
        h = NodeCount(human.m_Skeleton);
        if (!human.m_Skeleton.IsNull())
            if (const char* why = skeleton::CheckSkeleton(*human.m_Skeleton))
                return why;
        if (PoseCount(human.m_SkeletonPose) != h)
            return "the human pose does not match the human skeleton";
        if (!IndicesInRange(human.m_HumanBoneIndex, human::kLastBone, h))
            return "a human bone index is out of range";
        if (!IndicesInRange(human.m_ColliderIndex, human::kLastBone, human.m_ColliderCount))
            return "a collider index is out of range";
        for (const OffsetPtr<human::Hand>* hand : {&human.m_LeftHand, &human.m_RightHand})
            if (!hand->IsNull() && !IndicesInRange((*hand)->m_HandBoneIndex, human::kHandBoneCount, h))
                return "a hand bone index is out of range";
    }
    if (!IndicesInRange(c.m_HumanSkeletonIndexArray.Get(), c.m_HumanSkeletonIndexCount, n))
        return "a human skeleton index is out of range";
    if (c.m_HumanSkeletonReverseIndexCount != n)
        return "the reverse human index does not match the avatar skeleton";
    if (!IndicesInRange(c.m_HumanSkeletonReverseIndexArray.Get(), c.m_HumanSkeletonReverseIndexCount, h))
        return "a reverse human skeleton index is out of range";
    if (c.m_RootMotionBoneIndex != -1 && (c.m_RootMotionBoneIndex < 0 || uint32_t(c.m_RootMotionBoneIndex) >= n))
        return "the root motion bone index is out of range";

    const uint32_t r = NodeCount(c.m_RootMotionSkeleton);
    if (!c.m_RootMotionSkeleton.IsNull())
        if (const char* why = skeleton::CheckSkeleton(*c.m_RootMotionSkeleton))
            return why;
    if (PoseCount(c.m_RootMotionSkeletonPose) != r)
        return "the root motion pose does not match its skeleton";
    if (c.m_RootMotionSkeletonIndexCount != r)
        return "the root motion index does not match its skeleton";
    // The count was just found equal to r, so r bounds the walk; the entries name avatar nodes,
    // hence the limit n.
    if (!IndicesInRange(c.m_RootMotionSkeletonIndexArray.Get(), r, n))
        return "a root motion skeleton index is out of range";
    return nullptr;
}

// True also covers the cases with nothing to do: no human skeleton, or a count that already fits.
// Only the count decides; the entries of a map of the right size are not compared again.
bool RebuildHumanSkeletonIndexArray(AvatarConstant& constant, memory::Allocator& allocator)
{
    if (!IsHuman(&constant))
        return true;
    const skeleton::Skeleton& humanSkeleton = *constant.m_Human->m_Skeleton;
    if (constant.m_HumanSkeletonIndexCount == humanSkeleton.m_Count)
        return true;
    int32_t* map = memory::NewArray<int32_t>(allocator, humanSkeleton.m_Count);
    if (map == nullptr)
        return false;
    // Without an avatar skeleton there is no node to match, so every human node maps to -1.
    if (constant.m_AvatarSkeleton.IsNull())
        for (uint32_t i = 0; i < humanSkeleton.m_Count; ++i)
            map[i] = -1;
    else
        skeleton::MatchBonesById(map, humanSkeleton, *constant.m_AvatarSkeleton);
    // Array and count change together, and only once the map is filled, so a failed allocation
    // leaves the old pair intact.
    constant.m_HumanSkeletonIndexArray.Set(map);
    constant.m_HumanSkeletonIndexCount = humanSkeleton.m_Count;
    return true;
}

} // namespace kinetra
