// The avatar constant: the blob an Avatar asset holds. Its skeleton with pose and default pose, the human
// description (human skeleton, body bones, hands, proportions) and the root-motion skeleton, all linked by
// offset pointers inside the asset's chained allocator.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Kinetra/Skeleton.h"

namespace kinetra
{
namespace memory
{
class Allocator;
}

namespace human
{

constexpr int kLastBone = 24;      // human body bones
constexpr int kHandBoneCount = 15; // five fingers, three phalanges each

// Node indices of one hand's bones in the human skeleton, finger-major (Thumb, Index, Middle, Ring,
// Little; each Proximal, Intermediate, Distal); -1 for an absent bone.
struct Hand
{
    int32_t m_HandBoneIndex[kHandBoneCount];

    Hand();
    static const char* TypeName() { return "Hand"; }
    template <class B>
    void Transfer(B& blob);
};

// Carried and transferred; the runtime does not evaluate handles.
struct Handle
{
    math::xform m_X;
    uint32_t m_ParentHumanIndex = 0xFFFFFFFFu;
    uint32_t m_ID = 0xFFFFFFFFu;

    static const char* TypeName() { return "Handle"; }
    template <class B>
    void Transfer(B& blob);
};

// Carried and transferred; only m_X and m_Type have defaults, the rest comes from the read.
struct Collider
{
    math::xform m_X;
    uint32_t m_Type = 1;
    uint32_t m_XMotionType = 0;
    uint32_t m_YMotionType = 0;
    uint32_t m_ZMotionType = 0;
    float m_MinLimitX = 0.0f;
    float m_MaxLimitX = 0.0f;
    float m_MaxLimitY = 0.0f;
    float m_MaxLimitZ = 0.0f;

    static const char* TypeName() { return "Collider"; }
    template <class B>
    void Transfer(B& blob);
};

// The human description. A generic avatar has a Human whose skeleton is empty.
struct Human
{
    math::xform m_RootX;
    OffsetPtr<skeleton::Skeleton> m_Skeleton;
    OffsetPtr<skeleton::SkeletonPose> m_SkeletonPose;
    OffsetPtr<Hand> m_LeftHand;
    OffsetPtr<Hand> m_RightHand;
    uint32_t m_HandlesCount = 0;
    OffsetPtr<Handle> m_Handles;
    uint32_t m_ColliderCount = 0;
    OffsetPtr<Collider> m_ColliderArray;
    int32_t m_HumanBoneIndex[kLastBone]; // per body bone, its node in m_Skeleton, -1 for none
    float m_HumanBoneMass[kLastBone];
    int32_t m_ColliderIndex[kLastBone]; // per body bone, an index into m_ColliderArray, -1 for none
    float m_Scale = 1.0f;
    float m_ArmTwist = 0.5f;
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    float m_ArmStretch = 0.05f;
    float m_LegStretch = 0.05f;
    float m_FeetSpacing = 0.0f;
    bool m_HasLeftHand = false;
    bool m_HasRightHand = false;

    Human();
    static const char* TypeName() { return "Human"; }
    template <class B>
    void Transfer(B& blob);
};

// The default mass of each body bone, as a share of the whole body (masses divided by their sum, 82.5).
float DefaultHumanBoneMass(int bone);

} // namespace human

// The avatar's blob root (type-tree version 3).
struct alignas(16) AvatarConstant
{
    OffsetPtr<skeleton::Skeleton> m_AvatarSkeleton;
    OffsetPtr<skeleton::SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<skeleton::SkeletonPose> m_DefaultPose;
    uint32_t m_SkeletonNameIDCount = 0;
    OffsetPtr<uint32_t> m_SkeletonNameIDArray; // per avatar node, the hash of its own name
    OffsetPtr<human::Human> m_Human;
    uint32_t m_HumanSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonIndexArray; // per human node, the avatar node with its id, or -1
    uint32_t m_HumanSkeletonReverseIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonReverseIndexArray; // per avatar node, its human node, or -1
    int32_t m_RootMotionBoneIndex = -1;
    math::xform m_RootMotionBoneX;
    OffsetPtr<skeleton::Skeleton> m_RootMotionSkeleton;
    OffsetPtr<skeleton::SkeletonPose> m_RootMotionSkeletonPose;
    uint32_t m_RootMotionSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_RootMotionSkeletonIndexArray; // per root-motion node, its avatar node, or -1

    static constexpr int kVersion = 3;
    static const char* TypeName() { return "AvatarConstant"; }
    template <class B>
    void Transfer(B& blob);
};

// True when the constant has a Human whose skeleton has at least one node.
bool IsHuman(const AvatarConstant* constant);

// Null when every count and index of a loaded constant is consistent, else what is wrong:
// skeletons well formed; poses, name ids and per-node maps sized by their skeletons; every stored index
// (root-motion bone, human and root-motion index maps, body bone and collider indices, hand bones)
// -1 or inside what it indexes. m_HumanSkeletonIndexArray may have any count (the consistency check
// rebuilds one that does not fit), but its entries are checked all the same.
const char* CheckAvatarConstant(const AvatarConstant& constant);

// Rebuilds m_HumanSkeletonIndexArray when its count differs from the human skeleton's node count: per
// human node, the first avatar node with the same id, or -1. False when the allocation failed (the
// array is then left as it was).
bool RebuildHumanSkeletonIndexArray(AvatarConstant& constant, memory::Allocator& allocator);

} // namespace kinetra
