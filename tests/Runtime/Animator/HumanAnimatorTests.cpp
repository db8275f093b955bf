// An animator over a human avatar without a transform hierarchy: a humanoid clip's muscles go through the
// layer, the IK preparation and the retargeting into the avatar's skeleton pose. The expected local
// rotations are those the same muscles give the human skeleton directly.
#include <cmath>

#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Kinetra/HumanRetarget.h"
#include "Runtime/Kinetra/MuscleClipCurveNames.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "tests/Runtime/Animator/AnimatorSceneFixture.h"

using namespace animator_scene;
using kinetra::math::float4;
using kinetra::math::xform;

namespace human_animator_tests
{
constexpr uint32_t kNodes = 20;
constexpr uint32_t kForearmMuscle = 39;

// Node 0 the root, node n + 1 human bone n for the 19 body bones, in a T-pose facing +z with the left
// side at -x; the avatar skeleton and the human skeleton are the same nodes.
class HumanAnimatorTest : public AnimatorSceneTest
{
protected:
    Avatar* MakeHumanAvatar()
    {
        auto* avatar = static_cast<Avatar*>(
            CreateObjectOfClass(Avatar::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        objects.push_back(avatar);
        const int32_t parents[kNodes] = {-1, 0, 1, 1, 2, 3, 4, 5, 1, 8, 9, 10, 9, 9, 12, 13, 14, 15, 16, 17};
        const float t[kNodes][3] = {{0, 0, 0},        {0, 1, 0},        {-0.1f, -0.05f, 0}, {0.1f, -0.05f, 0},
                                    {0, -0.45f, 0},   {0, -0.45f, 0},   {0, -0.45f, 0},     {0, -0.45f, 0},
                                    {0, 0.1f, 0},     {0, 0.2f, 0},     {0, 0.25f, 0},      {0, 0.1f, 0},
                                    {-0.05f, 0.2f, 0}, {0.05f, 0.2f, 0}, {-0.1f, 0, 0},      {0.1f, 0, 0},
                                    {-0.25f, 0, 0},   {0.25f, 0, 0},    {-0.25f, 0, 0},     {0.25f, 0, 0}};
        uint32_t ids[kNodes];
        xform x[kNodes];
        for (uint32_t n = 0; n < kNodes; ++n)
        {
            ids[n] = n == 0 ? 0 : 1000 + n;
            x[n].t = float4(t[n][0], t[n][1], t[n][2], 0.0f);
        }
        kinetra::skeleton::Skeleton* skeleton = BuildAvatarSkeleton(*avatar, kNodes, ids, parents, x);
        kinetra::AvatarConstant& c = *avatar->GetOrCreateAsset();
        memory::Allocator& a = avatar->GetBlobAllocator();
        auto* axes = memory::NewArray<kinetra::skeleton::Axes>(a, kNodes);
        axes[6].m_Length = axes[7].m_Length = 0.1f;
        skeleton->m_AxesCount = kNodes;
        skeleton->m_AxesArray.Set(axes);
        for (uint32_t n = 0; n < kNodes; ++n)
            skeleton->m_Node[n].m_AxesId = n >= 2 ? int32_t(n) : -1;
        auto* human = memory::New<kinetra::human::Human>(a);
        human->m_Skeleton.Set(skeleton);
        human->m_SkeletonPose.Set(c.m_AvatarSkeletonPose.Get());
        for (int bone = 0; bone < 19; ++bone)
            human->m_HumanBoneIndex[bone] = bone + 1;
        c.m_Human.Set(human);
        auto* map = memory::NewArray<int32_t>(a, kNodes);
        auto* reverse = memory::NewArray<int32_t>(a, kNodes);
        for (uint32_t n = 0; n < kNodes; ++n)
            map[n] = reverse[n] = int32_t(n);
        c.m_HumanSkeletonIndexCount = c.m_HumanSkeletonReverseIndexCount = kNodes;
        c.m_HumanSkeletonIndexArray.Set(map);
        c.m_HumanSkeletonReverseIndexArray.Set(reverse);
        m_Skeleton = skeleton;
        m_Human = human;
        return avatar;
    }
    // A humanoid clip holding the left forearm's muscle at `value`.
    AnimationClip* ForearmClip(float value)
    {
        const std::vector<GenericBinding> none;
        const float samples[2] = {value, value};
        AnimationClip* clip = MakeDenseClip(1, samples, 2, {}, none, 1.0f);
        objects.push_back(clip);
        clip->m_AnimationType = AnimationClip::kHumanoid;
        clip->GetOrCreateMuscleClip()->m_IndexArray[kinetra::kMuscleCurves + kForearmMuscle] = 0;
        return clip;
    }

    kinetra::skeleton::Skeleton* m_Skeleton = nullptr;
    kinetra::human::Human* m_Human = nullptr;
};
} // namespace human_animator_tests

using namespace human_animator_tests;

TEST_F(HumanAnimatorTest, AHumanoidClipsMusclesReachTheAvatarsSkeletonPose)
{
    AnimationClip* clip = ForearmClip(0.5f);
    controller = Controller({clip, clip});
    kinetra::HumanPoseMask& mask = controller->GetOrCreateController()->m_LayerArray[0]->m_BodyMask;
    mask.word0 = 0xFFFFFFFFu;
    mask.word1 = 0x07FFFFFFu;
    auto* made = static_cast<Animator*>(
        CreateObjectOfClass(Animator::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    made->m_Controller = PPtr<RuntimeAnimatorController>(controller);
    made->m_Avatar = PPtr<Avatar>(MakeHumanAvatar());
    made->m_HasTransformHierarchy = false;
    root->AddComponentInternal(made);
    made->AwakeAfterLoad(0);
    ASSERT_TRUE(made->IsHuman());
    made->Update(0.25f);
    const kinetra::skeleton::SkeletonPose* pose = made->GetSkeletonPoseOutput();
    ASSERT_NE(pose, nullptr);
    ASSERT_EQ(pose->m_Count, kNodes);

    // The same muscle on the human skeleton directly.
    kinetra::human::HumanPose muscles;
    muscles.m_DoFArray[kForearmMuscle] = 0.5f;
    xform local[kNodes], global[kNodes];
    kinetra::skeleton::SkeletonPose localPose, globalPose;
    localPose.m_Count = globalPose.m_Count = kNodes;
    localPose.m_X.Set(local);
    globalPose.m_X.Set(global);
    kinetra::human::HumanPose working;
    kinetra::human::HumanPoseToSkeletonPose(*m_Human, muscles, nullptr, xform(), working, localPose, globalPose);

    // The output pose is global: the forearm's rotation relative to its upper arm is the local rotation.
    const uint32_t forearm = 16, upperArm = 14;
    const xform relative = kinetra::skeleton::Relative(pose->m_X[upperArm], pose->m_X[forearm]);
    const float dot = std::fabs(kinetra::math::Dot4(relative.q, local[forearm].q));
    EXPECT_NEAR(dot, 1.0f, 1e-4f);
    EXPECT_LT(std::fabs(local[forearm].q.w), 0.9999f) << "the muscle bends the forearm";
    // Bone lengths are the skeleton's.
    for (uint32_t n = 2; n < kNodes; ++n)
    {
        const xform& parent = pose->m_X[uint32_t(m_Skeleton->m_Node[n].m_ParentId)];
        const float4 d = pose->m_X[n].t - parent.t;
        const float4& e = local[n].t;
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z), 1e-4f)
            << "node " << n;
    }
}
