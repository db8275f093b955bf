// An animator without a transform hierarchy (an optimized one): its clips drive the avatar's skeleton
// pose, not the transforms; the pose is built from the values and the avatar's default pose, placed at the
// animator's transform, and only the animator's first-level children that the skeleton knows (or whose
// skinned mesh names a root bone it knows) are placed from it. Expectations are the clip's formulas carried
// by hand through the pose's translations and quarter turns.
#include <cmath>

#include "Runtime/Animator/KinetraAnimation.h"
#include "Runtime/Animator/SceneBindings.h"
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Kinetra/ValueArray.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "tests/Runtime/Animator/AnimatorSceneFixture.h"
#include "tests/support/LogCapture.h"

using namespace animator_scene;
using kinetra::math::float4;
using kinetra::math::xform;

namespace optimized_hierarchy_tests
{
constexpr float kPoseTolerance = 1e-4f;
const float kHalfRoot = std::sqrt(0.5f);

void ExpectNear(const Vector3f& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, kPoseTolerance);
    EXPECT_NEAR(v.y, y, kPoseTolerance);
    EXPECT_NEAR(v.z, z, kPoseTolerance);
}

// A quarter turn about z: the rotation of Arm in the avatar's poses.
void ExpectQuarterTurnAboutZ(const Quaternionf& q)
{
    const float sign = q.w < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(sign * q.x, 0, kPoseTolerance);
    EXPECT_NEAR(sign * q.y, 0, kPoseTolerance);
    EXPECT_NEAR(sign * q.z, kHalfRoot, kPoseTolerance);
    EXPECT_NEAR(sign * q.w, kHalfRoot, kPoseTolerance);
}

class OptimizedHierarchyTest : public AnimatorSceneTest
{
protected:
    void AddClasses(ClassRegistryBuilder& builder) override
    {
        builder.Engine({RegisterClass_Mesh, RegisterClass_Material, RegisterClass_Renderer,
                        RegisterClass_SkinnedMeshRenderer});
    }

    // Skeleton 0 "" (the animator), 1 "Arm" 2 up from it and turned a quarter about z, 2 "Arm/Hand" 1 along
    // Arm's x; the same pose as the skeleton's own and as the default.
    Avatar* MakeAvatar()
    {
        auto* avatar = static_cast<Avatar*>(
            CreateObjectOfClass(Avatar::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        objects.push_back(avatar);
        const uint32_t ids[3] = {0, kinetra::HashName("Arm"), kinetra::HashName("Arm/Hand")};
        const int32_t parents[3] = {-1, 0, 1};
        xform x[3];
        x[1].t = float4(0, 2, 0, 0);
        x[1].q = float4(0, 0, kHalfRoot, kHalfRoot);
        x[2].t = float4(1, 0, 0, 0);
        BuildAvatarSkeleton(*avatar, 3, ids, parents, x);
        return avatar;
    }

    // A first-level child whose skinned mesh's root bone is Arm/Hand.
    SkinnedMeshRenderer* AddSkinnedChild(const char* name)
    {
        GameObject& body = AddChild(name, *root);
        auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(Mesh::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        mesh->SetRootBoneNameHash(kinetra::HashName("Arm/Hand"));
        objects.push_back(mesh);
        auto* renderer = static_cast<SkinnedMeshRenderer*>(
            CreateObjectOfClass(SkinnedMeshRenderer::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        body.AddComponentInternal(renderer);
        renderer->SetMesh(mesh);
        return renderer;
    }

    // Idle moves Arm as (2t, 1, -t) and the probe's value as 10 + 5t.
    Animator* MakeOptimizedAnimator(bool hierarchy = false)
    {
        BuildLocomotionClips();
        auto* made = static_cast<Animator*>(
            CreateObjectOfClass(Animator::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        made->m_Controller = PPtr<RuntimeAnimatorController>(controller);
        made->m_Avatar = PPtr<Avatar>(MakeAvatar());
        made->m_HasTransformHierarchy = hierarchy;
        root->AddComponentInternal(made);
        made->AwakeAfterLoad(0);
        return made;
    }
    void BuildLocomotionClips()
    {
        idleClip = Clip(4, {0, 1, 0, 10, 2, 1, -1, 15, 4, 1, -2, 20}, {}, {ArmPosition(), HandValue()}, 2.0f);
        runClip = Clip(3, {100, 0, 0, 101, 0, 0, 102, 0, 0, 103, 0, 0, 104, 0, 0}, {}, {ArmPosition()}, 4.0f);
        controller = Controller({idleClip, runClip});
    }
};
} // namespace optimized_hierarchy_tests

using namespace optimized_hierarchy_tests;

TEST_F(OptimizedHierarchyTest, TheSkeletonPoseCarriesTheClipAndPlacesTheFirstLevelChildren)
{
    root->GetTransform().SetPosition(Vector3f(10, 0, 0));
    arm->GetTransform().SetLocalPosition(Vector3f(5, 5, 5));
    hand->GetTransform().SetLocalPosition(Vector3f(0, 0, 3));
    SkinnedMeshRenderer* body = AddSkinnedChild("Body");
    GameObject& prop = AddChild("Prop", *root);
    prop.GetTransform().SetLocalPosition(Vector3f(0, 7, 0));
    Animator* optimized = MakeOptimizedAnimator();
    ASSERT_TRUE(optimized->IsInitialized());

    // No transform channels; the transform defaults come from the default pose, the fields' from the scene.
    const SceneBindingSet& bindings = *optimized->GetSceneBindings();
    EXPECT_TRUE(bindings.channels.empty());
    const float4& armDefault = bindings.defaults->m_PositionValues[0];
    EXPECT_EQ(armDefault.y, 2.0f);
    EXPECT_EQ(armDefault.x, 0.0f);
    EXPECT_EQ(bindings.defaults->m_FloatValues[0], 7.0f);
    ASSERT_EQ(bindings.nodeBindings.size(), 9u);
    EXPECT_EQ(bindings.nodeBindings[3], 0);  // Arm's position is position value 0
    EXPECT_EQ(bindings.nodeBindings[4], -1); // its rotation is not animated

    float t = 0.0f;
    for (float step : {0.5f, 0.25f})
    {
        optimized->Update(step);
        t += step;
        SCOPED_TRACE(t);
        // Arm: the clip's (2t, 1, -t) below the animator at (10, 0, 0), turned as the default pose says.
        ExpectNear(arm->GetTransform().GetPosition(), 10 + 2 * t, 1, -t);
        ExpectQuarterTurnAboutZ(arm->GetTransform().GetRotation());
        // Body sits on Arm/Hand: 1 along Arm's turned x, which is world y.
        ExpectNear(body->GetGameObjectPtr()->GetTransform().GetPosition(), 10 + 2 * t, 2, -t);
        ExpectQuarterTurnAboutZ(body->GetGameObjectPtr()->GetTransform().GetRotation());
        // Hand is below the first level and Prop unknown to the skeleton: neither is written.
        ExpectNear(hand->GetTransform().GetLocalPosition(), 0, 0, 3);
        ExpectNear(prop.GetTransform().GetLocalPosition(), 0, 7, 0);
        EXPECT_NEAR(probe->m_Value, 10 + 5 * t, kPoseTolerance);
    }

    // Skin matrices come from the evaluated pose.
    ASSERT_NE(optimized->GetSkeletonPoseOutput(), nullptr);
    KinetraAnimation module;
    const uint16_t indices[2] = {2, 1};
    Matrix4x4f out[2];
    ASSERT_TRUE(module.CalculateSkinMatrices(*optimized, indices, 2, out));
    ExpectNear(out[0].MultiplyPoint3(Vector3f(0, 0, 0)), 10 + 2 * t, 2, -t);
    // Arm's x axis points along world y.
    ExpectNear(out[1].MultiplyPoint3(Vector3f(1, 0, 0)), 10 + 2 * t, 2, -t);
    // A bone index past the skeleton (a damaged mesh) gets the identity and fails the call.
    const uint16_t outside[2] = {1, 3};
    EXPECT_FALSE(module.CalculateSkinMatrices(*optimized, outside, 2, out));
    ExpectNear(out[1].MultiplyPoint3(Vector3f(4, 5, 6)), 4, 5, 6);
}

TEST_F(OptimizedHierarchyTest, APlacedChildDestroyedDuringPlayIsSkipped)
{
    SkinnedMeshRenderer* body = AddSkinnedChild("Body");
    Animator* optimized = MakeOptimizedAnimator();
    optimized->Update(0.5f);
    DestroyObjectImmediate(body->GetGameObjectPtr(), true);
    optimized->Update(0.5f);
    ExpectNear(arm->GetTransform().GetPosition(), 2, 1, -1);
}

TEST_F(OptimizedHierarchyTest, WithAHierarchyTheChannelsAreWrittenAndNoPoseIsBuilt)
{
    Animator* full = MakeOptimizedAnimator(true);
    full->Update(0.5f);
    // The channel writes Arm's local position; its rotation stays the scene's.
    ExpectNear(arm->GetTransform().GetLocalPosition(), 1, 1, -0.5f);
    const Quaternionf q = arm->GetTransform().GetLocalRotation();
    EXPECT_NEAR(std::fabs(q.w), 1.0f, kPoseTolerance);
    EXPECT_EQ(full->GetSkeletonPoseOutput(), nullptr);
    // The node table still says which value animates which node.
    EXPECT_EQ(full->GetSceneBindings()->nodeBindings[3], 0);
}

TEST_F(OptimizedHierarchyTest, ASkinnedMeshWithoutBoneTransformsTakesTheAnimatorsSkeleton)
{
    root->GetTransform().SetPosition(Vector3f(10, 0, 0));
    SkinnedMeshRenderer* body = AddSkinnedChild("Body");
    Mesh* mesh = body->GetMesh();
    Matrix4x4f bind[2];
    bind[0].SetIdentity();
    bind[1].SetIdentity();
    mesh->SetBindposes(bind, 2);
    mesh->SetBoneNameHashes({kinetra::HashName("Arm/Hand"), kinetra::HashName("Arm")});
    Animator* optimized = MakeOptimizedAnimator();
    optimized->Update(0.5f);

    Matrix4x4f out[2];
    ASSERT_TRUE(body->GetBoneWorldMatrices(out, 2));
    // Bone 0 is Arm/Hand, bone 1 Arm: the evaluated pose at t = 0.5 (Arm at (11, 1, -0.5), turned).
    ExpectNear(out[0].MultiplyPoint3(Vector3f(0, 0, 0)), 11, 2, -0.5f);
    ExpectNear(out[1].MultiplyPoint3(Vector3f(0, 0, 0)), 11, 1, -0.5f);
    ExpectNear(out[1].MultiplyPoint3(Vector3f(1, 0, 0)), 11, 2, -0.5f);
    // Asking for more bones than the mesh binds fails.
    Matrix4x4f more[3];
    EXPECT_FALSE(body->GetBoneWorldMatrices(more, 3));

    // Rebinding the animator drops the renderer's binding; the next request binds again.
    optimized->ClearBindings();
    optimized->Update(0.25f);
    ASSERT_TRUE(body->GetBoneWorldMatrices(out, 2));
    ExpectNear(out[1].MultiplyPoint3(Vector3f(0, 0, 0)), 10 + 2 * 0.25f, 1, -0.25f);

    // A bone the skeleton does not know leaves the renderer without animator bones.
    mesh->SetBoneNameHashes({kinetra::HashName("Arm/Hand"), kinetra::HashName("Tail")});
    body->ReleaseAnimatorBinding();
    LogCapture capture;
    EXPECT_FALSE(body->GetBoneWorldMatrices(out, 2));
    EXPECT_EQ(capture.Count("The input bones do not match the skeleton of the Avatar"), 1);
}

// With a transform hierarchy a human avatar gets node slots: the node carrying the human skeleton's root
// with all its ancestors, and each other human node alone; the retargeted local pose is written into them
// (position and rotation, not node 0, not scale). A generic avatar gets none.
TEST_F(OptimizedHierarchyTest, AHumanHierarchyBindsNodeSlotsAndTakesTheLocalPose)
{
    GameObject& other = AddChild("Other", *root);
    kinetra::skeleton::Node nodes[4];
    const int32_t parents[4] = {-1, 0, 1, 0};
    uint32_t ids[4] = {0, kinetra::HashName("Arm"), kinetra::HashName("Arm/Hand"), kinetra::HashName("Other")};
    for (int i = 0; i < 4; ++i)
        nodes[i].m_ParentId = parents[i];
    kinetra::skeleton::Skeleton skeleton;
    skeleton.m_Count = 4;
    skeleton.m_Node.Set(nodes);
    skeleton.m_ID.Set(ids);
    kinetra::skeleton::Node humanNodes[1];
    humanNodes[0].m_ParentId = -1;
    uint32_t humanIds[1] = {kinetra::HashName("Arm/Hand")};
    kinetra::skeleton::Skeleton humanSkeleton;
    humanSkeleton.m_Count = 1;
    humanSkeleton.m_Node.Set(humanNodes);
    humanSkeleton.m_ID.Set(humanIds);
    kinetra::human::Human human;
    human.m_Skeleton.Set(&humanSkeleton);
    int32_t map[1] = {2};
    kinetra::AvatarConstant avatar;
    avatar.m_AvatarSkeleton.Set(&skeleton);

    // Generic: no slots.
    TransformBindingSet* generic = BindTransforms(root->GetTransform(), avatar, kBindHierarchy);
    EXPECT_EQ(generic->boundFlags, 0);
    DestroyTransforms(generic);

    avatar.m_Human.Set(&human);
    avatar.m_HumanSkeletonIndexCount = 1;
    avatar.m_HumanSkeletonIndexArray.Set(map);
    TransformBindingSet* set = BindTransforms(root->GetTransform(), avatar, kBindHierarchy);
    ASSERT_EQ(set->nodes.size(), 4u);
    EXPECT_EQ(set->boundFlags, 3);
    EXPECT_EQ(set->nodes[0], &root->GetTransform());
    EXPECT_EQ(set->nodes[1], &arm->GetTransform());
    EXPECT_EQ(set->nodes[2], &hand->GetTransform());
    EXPECT_EQ(set->nodes[3], nullptr); // outside the human and off its root's chain

    xform x[4];
    x[0].t = float4(50, 50, 50, 0);
    x[1].t = float4(1, 2, 3, 0);
    x[2].q = float4(0, 0, 2 * kHalfRoot, 2 * kHalfRoot); // normalised on the way
    x[2].s = float4(3, 3, 3, 0);
    x[3].t = float4(7, 7, 7, 0);
    kinetra::skeleton::SkeletonPose pose;
    pose.m_Count = 4;
    pose.m_X.Set(x);
    WriteSkeleton(*set, pose);
    SendSkeletonChanges(*set);
    ExpectNear(root->GetTransform().GetLocalPosition(), 0, 0, 0);
    ExpectNear(arm->GetTransform().GetLocalPosition(), 1, 2, 3);
    ExpectQuarterTurnAboutZ(hand->GetTransform().GetLocalRotation());
    ExpectNear(hand->GetTransform().GetLocalScale(), 1, 1, 1);
    ExpectNear(other.GetTransform().GetLocalPosition(), 0, 0, 0);

    // A destroyed slot's transform is forgotten.
    DestroyObjectImmediate(hand, true);
    hand = nullptr;
    EXPECT_EQ(set->nodes[2], nullptr);
    WriteSkeleton(*set, pose);
    DestroyTransforms(set);
}
