// Slot interface of the animator module (KinetraAnimation); the module registers its implementation when it starts.
// Skinned meshes of an optimized hierarchy take their bone matrices through it.
#pragma once

#include <cstdint>

class Animator;
class Matrix4x4f;
namespace kinetra::skeleton
{
struct SkeletonPose;
}

// What the skinning job reads and writes, filled by the renderer: out[i] = base * bone(pose[indices[i]]) * bindPoses[i].
struct SkinningJobRecord
{
    const kinetra::skeleton::SkeletonPose* pose = nullptr; // global form
    const uint16_t* indices = nullptr;
    alignas(16) float base[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // column-major
    int32_t count = 0; // at least 1
    const Matrix4x4f* bindPoses = nullptr;
    Matrix4x4f* out = nullptr;
};

class IAnimation
{
public:
    using SkinningJobFunction = void* (*)(void* record);

    virtual ~IAnimation() {}
    // The animator's evaluated skeleton pose in global form, or null.
    virtual const kinetra::skeleton::SkeletonPose* GetGlobalSkeletonPose(Animator& animator) = 0;
    // One matrix per bone node index; false when the animator has no skeleton to take them from.
    virtual bool CalculateSkinMatrices(Animator& animator, const uint16_t* indices, int32_t count, Matrix4x4f* out) = 0;
    virtual SkinningJobFunction GetSkinningJobFunction() = 0;
    // The skeleton node of every bone path id; false for a transform hierarchy, no skeleton, or a missing id.
    virtual bool PathHashesToSkeletonIndices(Animator& animator, const uint32_t* ids, int32_t count, uint16_t* out) = 0;
};

// The registered implementation, or null when the module is absent.
IAnimation* GetIAnimation();
// Stores the implementation; null unregisters.
void SetIAnimation(IAnimation* implementation);
