// The animator module's implementation of IAnimation: bone path ids to skeleton nodes, skeleton pose
// entries to bone matrices, and the skinning job. Stateless; one instance from the animator class's
// start-up to its clean-up.
#pragma once

#include "Runtime/Interfaces/IAnimation.h"

namespace kinetra::math
{
struct xform;
}

class KinetraAnimation final : public IAnimation
{
public:
    const kinetra::skeleton::SkeletonPose* GetGlobalSkeletonPose(Animator& animator) override;
    bool CalculateSkinMatrices(Animator& animator, const uint16_t* indices, int32_t count, Matrix4x4f* out) override;
    SkinningJobFunction GetSkinningJobFunction() override;
    bool PathHashesToSkeletonIndices(Animator& animator, const uint32_t* ids, int32_t count, uint16_t* out) override;
};

// TRS of the entry, its rotation normalised.
Matrix4x4f BoneMatrix(const kinetra::math::xform& x);
// The skinning job over a SkinningJobRecord; returns null.
void* SkeletonSkinningJob(void* record);
void InstallKinetraAnimation();
void RemoveKinetraAnimation();
