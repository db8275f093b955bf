// The animation module skinned meshes use: bone path ids to skeleton nodes, bone matrices from the avatar's
// default pose placed at the animator's transform, and the skinning job's triple product; expectations are
// points moved by hand through the same translations, rotations and scales.
#include <cmath>

#include "Runtime/Animator/KinetraAnimation.h"
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Math/Matrix4x4.h"
#include "tests/Runtime/Animator/AnimatorSceneFixture.h"
#include "tests/support/LogCapture.h"

using namespace animator_scene;
using kinetra::math::float4;
using kinetra::math::xform;

namespace
{
constexpr float kMatrixTolerance = 1e-5f;

void ExpectMovedPoint(const Matrix4x4f& m, const Vector3f& p, const Vector3f& expected)
{
    const Vector3f q = m.MultiplyPoint3(p);
    EXPECT_NEAR(q.x, expected.x, kMatrixTolerance);
    EXPECT_NEAR(q.y, expected.y, kMatrixTolerance);
    EXPECT_NEAR(q.z, expected.z, kMatrixTolerance);
}

class KinetraAnimationTest : public AnimatorSceneTest
{
protected:
    // Skeleton 0 Hips, 1 Hips/Spine (1 up from the hips), 2 Hips/Leg; the animator on Root, optimized.
    Animator* MakeOptimizedAnimator()
    {
        avatar = static_cast<Avatar*>(
            CreateObjectOfClass(Avatar::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        objects.push_back(avatar);
        kinetra::AvatarConstant& c = *avatar->GetOrCreateAsset();
        memory::Allocator& a = avatar->GetBlobAllocator();
        auto* skeleton = memory::New<kinetra::skeleton::Skeleton>(a);
        auto* nodes = memory::NewArray<kinetra::skeleton::Node>(a, 3);
        auto* ids = memory::NewArray<uint32_t>(a, 3);
        const int32_t parents[3] = {-1, 0, 0};
        const char* paths[3] = {"Hips", "Hips/Spine", "Hips/Leg"};
        for (int i = 0; i < 3; ++i)
        {
            nodes[i].m_ParentId = parents[i];
            ids[i] = kinetra::HashName(paths[i]);
        }
        skeleton->m_Count = 3;
        skeleton->m_Node.Set(nodes);
        skeleton->m_ID.Set(ids);
        c.m_AvatarSkeleton.Set(skeleton);
        auto* pose = memory::New<kinetra::skeleton::SkeletonPose>(a);
        auto* x = memory::NewArray<xform>(a, 3);
        x[1].t = float4(0, 1, 0, 0);
        x[2].t = float4(0, -1, 0, 0);
        pose->m_Count = 3;
        pose->m_X.Set(x);
        c.m_DefaultPose.Set(pose);
        auto* animator = static_cast<Animator*>(
            CreateObjectOfClass(Animator::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        animator->m_Avatar = PPtr<Avatar>(avatar);
        root->AddComponentInternal(animator);
        return animator;
    }
    Avatar* avatar = nullptr;
    KinetraAnimation module;
};
} // namespace

TEST_F(KinetraAnimationTest, TheAnimatorClassInstallsTheModule)
{
    EXPECT_NE(dynamic_cast<KinetraAnimation*>(GetIAnimation()), nullptr);
    EXPECT_EQ(GetIAnimation()->GetSkinningJobFunction(), &SkeletonSkinningJob);
}

TEST_F(KinetraAnimationTest, BonePathsMapToSkeletonNodes)
{
    Animator* animator = MakeOptimizedAnimator();
    const uint32_t ids[4] = {kinetra::HashName("Hips/Leg"), kinetra::HashName("Hips"), kinetra::HashName("Tail"),
                             kinetra::HashName("Hips/Spine")};
    uint16_t out[4] = {7, 7, 7, 7};
    // A transform hierarchy never yields skeleton indices.
    EXPECT_FALSE(module.PathHashesToSkeletonIndices(*animator, ids, 2, out));
    EXPECT_EQ(out[0], 7);
    animator->m_HasTransformHierarchy = false;
    EXPECT_TRUE(module.PathHashesToSkeletonIndices(*animator, ids, 0, out));
    EXPECT_EQ(out[0], 7);
    EXPECT_TRUE(module.PathHashesToSkeletonIndices(*animator, ids, 2, out));
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 0);
    LogCapture capture;
    EXPECT_FALSE(module.PathHashesToSkeletonIndices(*animator, ids, 4, out));
    EXPECT_EQ(out[2], 0xFFFF);
    EXPECT_EQ(out[3], 7); // not reached
    EXPECT_EQ(capture.Count("The input bones do not match the skeleton of the Avatar"), 1);
}

TEST_F(KinetraAnimationTest, WithoutAnEvaluatedPoseTheDefaultPoseSitsAtTheAnimator)
{
    Animator* animator = MakeOptimizedAnimator();
    animator->m_HasTransformHierarchy = false;
    Transform& t = root->GetTransform();
    t.SetPosition(Vector3f(1, 2, 3));
    t.SetLocalScale(Vector3f(2, 2, 2));
    const uint16_t indices[2] = {0, 1};
    Matrix4x4f out[2];
    ASSERT_TRUE(module.CalculateSkinMatrices(*animator, indices, 2, out));
    // Root: scale 2 then the animator's position.
    ExpectMovedPoint(out[0], Vector3f(1, 0, 0), Vector3f(3, 2, 3));
    // Spine: 1 up from the hips in the hips' scaled frame.
    ExpectMovedPoint(out[1], Vector3f(0, 0, 0), Vector3f(1, 4, 3));
    // Without any skeleton there is nothing to take the matrices from.
    Animator* bare = AddAnimator(*arm, nullptr);
    EXPECT_FALSE(module.CalculateSkinMatrices(*bare, indices, 1, out));
}

TEST_F(KinetraAnimationTest, SkinningJobMultipliesBaseBoneAndBindPose)
{
    // Entry 1: scale 2, a quarter turn about z given unnormalised, then (1, 2, 3).
    alignas(16) xform entries[2];
    entries[1] = xform(float4(1, 2, 3, 0), float4(0, 0, 2, 2), float4(2, 2, 2, 1));
    kinetra::skeleton::SkeletonPose pose;
    pose.m_Count = 2;
    pose.m_X.Set(entries);
    const uint16_t indices[2] = {1, 0};
    Matrix4x4f bind[2];
    bind[0].SetTranslate(Vector3f(0, 0, 5));
    bind[1].SetIdentity();
    Matrix4x4f out[2];
    SkinningJobRecord record;
    record.pose = &pose;
    record.indices = indices;
    record.base[12] = 10; // a translation by (10, 0, 0)
    record.count = 2;
    record.bindPoses = bind;
    record.out = out;
    EXPECT_EQ(SkeletonSkinningJob(&record), nullptr);
    // (1, 0, 0): bind (1, 0, 5), scaled (2, 0, 10), turned (0, 2, 10), moved (1, 4, 13), base (11, 4, 13).
    ExpectMovedPoint(out[0], Vector3f(1, 0, 0), Vector3f(11, 4, 13));
    // Entry 0 is the identity: only the base moves it.
    ExpectMovedPoint(out[1], Vector3f(1, 1, 1), Vector3f(11, 1, 1));
}
