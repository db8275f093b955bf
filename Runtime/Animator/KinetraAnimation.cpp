// Bone matrices from the animator's skeleton poses for skinned meshes of an optimized hierarchy.
//
// Rules kept: `CalculateSkinMatrices` gives a bone index past the skeleton the identity and answers false instead of
// reading past the pose; the optimized binding-root search is skipped for an avatar whose node name ids do not cover
// its skeleton.
#include "Runtime/Animator/KinetraAnimation.h"

#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/EvaluationRecords.h"
#include "Runtime/Kinetra/Math.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Transform/Transform.h"

using kinetra::AvatarConstant;
namespace math = kinetra::math;
namespace memory = kinetra::memory;
namespace skeleton = kinetra::skeleton;

// Turns skeleton poses into the bone matrices that skinning uses and maps bone path hashes to
// skeleton node indices. `PathHashesToSkeletonIndices` yields 16-bit node numbers of the kind
// `CalculateSkinMatrices` takes. That method reads the animator's output pose if there is one, and
// otherwise builds a temporary global pose from the avatar's default pose and the scene transform.
// The skinning job makes the same conversion from a prepared record, then applies the base matrix
// and the bind poses. The install and remove functions own the one global `IAnimation` instance.
Matrix4x4f BoneMatrix(const math::xform& x)
{
    // A rotation that is not of unit length would add its own scaling to the matrix; (0, 0, 0, 2)
    // becomes (0, 0, 0, 1) here.
    const math::float4 q = math::NormalizeQuaternion(x.q);
    Matrix4x4f m;
    m.SetTRS(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(q.x, q.y, q.z, q.w), Vector3f(x.s.x, x.s.y, x.s.z));
    return m;
}

// The record's indices must already lie inside the pose, because the loop uses them directly as
// subscripts.
void* SkeletonSkinningJob(void* data)
{
    auto& record = *static_cast<SkinningJobRecord*>(data);
    const math::xform* pose = record.pose->m_X.Get();
    for (int32_t i = 0; i < record.count; ++i)
        record.out[i] = BoneMatrix(pose[record.indices[i]]);
    Matrix4x4f base;
    for (int k = 0; k < 16; ++k)
        base.m_Data[k] = record.base[k];
    // `record.out` is both input and result: it holds the plain bone matrices until this call
    // replaces them with the combined ones.
    MultiplyMatrixArrayWithBase4x4(&base, record.out, record.bindPoses, record.out, size_t(record.count));
    return nullptr;
}

const skeleton::SkeletonPose* KinetraAnimation::GetGlobalSkeletonPose(Animator& animator)
{
    return animator.GetSkeletonPoseOutput();
}

bool KinetraAnimation::CalculateSkinMatrices(Animator& animator, const uint16_t* indices, int32_t count, Matrix4x4f* out)
{
    if (const skeleton::SkeletonPose* pose = GetGlobalSkeletonPose(animator))
    {
        // As below: a bone index past the skeleton gets the identity.
        bool inside = true;
        // With a count of zero nothing is written and the answer is true.
        for (int32_t i = 0; i < count; ++i)
        {
            if (indices[i] < pose->m_Count)
                out[i] = BoneMatrix(pose->m_X[indices[i]]);
            else
            {
                out[i].SetIdentity();
                inside = false;
            }
        }
        return inside;
    }
    const AvatarConstant* constant = animator.GetAvatarConstant();
    // The avatar asset stands in when the animator has no constant of its own or one without a
    // skeleton.
    if ((constant == nullptr || constant->m_AvatarSkeleton.IsNull()) && animator.HasAvatar() != nullptr)
        constant = animator.HasAvatar()->GetAsset();
    if (constant == nullptr || constant->m_AvatarSkeleton.IsNull() || constant->m_DefaultPose.IsNull())
        return false;
    const skeleton::Skeleton& skeleton = *constant->m_AvatarSkeleton;
    memory::KinetraAllocator allocator(VORNA_MEMLABEL(TempAlloc));
    skeleton::SkeletonPose* pose = skeleton::BuildSkeletonPose(skeleton, allocator);
    if (pose == nullptr)
        return false;
    const skeleton::SkeletonPose& defaults = *constant->m_DefaultPose;
    // The default pose is copied only when both poses have the same number of nodes, so the copy
    // cannot run past either.
    if (defaults.m_Count == pose->m_Count)
        skeleton::AssignSkeletonPose(defaults, *pose);
    GameObject* gameObject = animator.GetGameObjectPtr();
    // Node 0 takes the game object's world placement, so the matrices come out in world space.
    if (Transform* t = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr; t != nullptr && pose->m_Count > 0)
    {
        const Vector3f p = t->GetPosition();
        const Quaternionf q = t->GetRotation();
        const Vector3f s = t->GetWorldScaleLossy();
        pose->m_X[0] = math::xform(math::float4(p.x, p.y, p.z, 0), math::float4(q.x, q.y, q.z, q.w),
                                   math::float4(s.x, s.y, s.z, 1));
    }
    // The conversion runs in place and must follow the change to node 0, whose placement has to
    // reach the nodes below it.
    skeleton::PoseLocalToGlobal(skeleton, *pose, *pose);
    bool inside = true;
    for (int32_t i = 0; i < count; ++i)
    {
        // A bone index past the skeleton (a damaged mesh) gets the identity rather than a read past the pose.
        if (indices[i] < pose->m_Count)
            out[i] = BoneMatrix(pose->m_X[indices[i]]);
        else
        {
            out[i].SetIdentity();
            inside = false;
        }
    }
    // The returns above come before the pose exists, so this is the one place that has to free it.
    skeleton::FreeSkeletonPose(pose, allocator);
    return inside;
}

IAnimation::SkinningJobFunction KinetraAnimation::GetSkinningJobFunction() { return &SkeletonSkinningJob; }

bool KinetraAnimation::PathHashesToSkeletonIndices(Animator& animator, const uint32_t* ids, int32_t count, uint16_t* out)
{
    // Skeleton indices serve only animators without a transform hierarchy; others get false with
    // no message logged.
    if (animator.m_HasTransformHierarchy)
        return false;
    const AvatarConstant* constant = animator.GetAvatarConstant();
    if (constant == nullptr || constant->m_AvatarSkeleton.IsNull())
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t node = skeleton::LookupBoneById(*constant->m_AvatarSkeleton, ids[i]);
        // The value is stored before the test, so after a failure the entry at fault holds 65535
        // (-1 in 16 bits) and the later ones are untouched.
        out[i] = uint16_t(node);
        if (node == -1)
        {
            const Avatar* avatar = animator.HasAvatar();
            ErrorString(FormatString("The input bones do not match the skeleton of the Avatar(%s).\nPlease check if the "
                                     "Avatar is generated in optimized mode, or if the Avatar is valid for the attached "
                                     "SkinnedMeshRenderer.",
                                     avatar != nullptr ? avatar->GetName() : ""),
                        avatar != nullptr ? avatar->GetInstanceID() : 0);
            return false;
        }
    }
    return true;
}

void InstallKinetraAnimation()
{
    // An implementation that is already installed stays, so a second call creates nothing.
    if (GetIAnimation() == nullptr)
        SetIAnimation(new KinetraAnimation());
}

void RemoveKinetraAnimation()
{
    // Deleting null does nothing, and the cleared pointer lets a later install create a new
    // instance.
    delete GetIAnimation();
    SetIAnimation(nullptr);
}
