// Root motion of a generic avatar with a root-motion bone: a clip whose motion curves move the character
// along its x moves the animator's object through the frames by exactly the clip's displacement (turned by
// the object's rotation), the bone keeps its sampled placement below the moved root, the motion goes to a
// script's "OnAnimatorMove" or a physics body instead when one takes it, and an avatar without a
// root-motion bone moves nothing.
#include <cmath>

#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/GameObjects/RootMotionData.h"
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "tests/Runtime/Animator/AnimatorSceneFixture.h"
#include "tests/support/LogCapture.h"

using namespace animator_scene;
using kinetra::math::float4;
using kinetra::math::xform;

namespace root_motion_tests
{
constexpr float kMotionTolerance = 1e-4f;

void ExpectAt(const Vector3f& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, kMotionTolerance);
    EXPECT_NEAR(v.y, y, kMotionTolerance);
    EXPECT_NEAR(v.z, z, kMotionTolerance);
}

// A body that takes the animator's motion: it records what it got and marks the record consumed.
class MotionTaker : public Behaviour
{
public:
    static constexpr int kClassID = 198;
    MotionTaker(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    void AddToManager() override {}
    void RemoveFromManager() override {}
    static void Take(void* receiver, int, MessageData& data)
    {
        auto& taker = *static_cast<MotionTaker*>(receiver);
        auto& record = *static_cast<RootMotionData*>(data.GetPointer());
        taker.taken += record.deltaPosition;
        ++taker.calls;
        record.consumed = 1;
    }
    static void InitializeClass() { RegisterMessageHandler(kClassID, kAnimatorMoveBuiltin, &Take, kMessageDataRootMotion); }
    Vector3f taken = Vector3f(0, 0, 0);
    int calls = 0;
};

class RootMotionTest : public AnimatorSceneTest
{
protected:
    void AddClasses(ClassRegistryBuilder& builder) override
    {
        builder.Add<MotionTaker, Behaviour>("MotionTaker", &MotionTaker::InitializeClass);
    }

    // Skeleton 0 "" (the animator) and 1 "Arm", Arm 1 up; with a root-motion bone, Arm is the bone and
    // the root-motion skeleton is the same two nodes.
    Avatar* MakeAvatar(bool rootMotionBone)
    {
        auto* avatar = static_cast<Avatar*>(
            CreateObjectOfClass(Avatar::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        objects.push_back(avatar);
        const uint32_t ids[2] = {0, kinetra::HashName("Arm")};
        const int32_t parents[2] = {-1, 0};
        xform x[2];
        x[1].t = float4(0, 1, 0, 0);
        kinetra::skeleton::Skeleton* skeleton = BuildAvatarSkeleton(*avatar, 2, ids, parents, x);
        kinetra::AvatarConstant& c = *avatar->GetOrCreateAsset();
        memory::Allocator& a = avatar->GetBlobAllocator();
        if (rootMotionBone)
        {
            auto* map = memory::NewArray<int32_t>(a, 2);
            map[0] = 0;
            map[1] = 1;
            c.m_RootMotionBoneIndex = 1;
            c.m_RootMotionSkeleton.Set(skeleton);
            c.m_RootMotionSkeletonPose.Set(c.m_AvatarSkeletonPose.Get());
            c.m_RootMotionSkeletonIndexCount = 2;
            c.m_RootMotionSkeletonIndexArray.Set(map);
        }
        return avatar;
    }

    // Over 2 s: Arm at (3t, 1, 0) and the motion transform at (3t, 0, 0) without turning (curves 3 to 9 are
    // MotionT and MotionQ). Run holds Arm at (100, 0, 0).
    Animator* MakeWalker(bool rootMotionBone)
    {
        idleClip = Clip(10, {0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 3, 1, 0, 3, 0, 0, 0, 0, 0, 1, 6, 1, 0, 6, 0, 0, 0, 0, 0, 1},
                        {}, {ArmPosition()}, 2.0f);
        for (int k = 0; k < 7; ++k)
            idleClip->GetOrCreateMuscleClip()->m_IndexArray[k] = 3 + k;
        runClip = Clip(3, {100, 0, 0, 100, 0, 0}, {}, {ArmPosition()}, 1.0f);
        controller = Controller({idleClip, runClip});
        auto* made = static_cast<Animator*>(
            CreateObjectOfClass(Animator::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        made->m_Controller = PPtr<RuntimeAnimatorController>(controller);
        made->m_Avatar = PPtr<Avatar>(MakeAvatar(rootMotionBone));
        root->AddComponentInternal(made);
        made->AwakeAfterLoad(0);
        return made;
    }
};
} // namespace root_motion_tests

using namespace root_motion_tests;

TEST_F(RootMotionTest, TheObjectMovesByTheClipsDisplacement)
{
    // The object starts at (1, 0, 0) turned a quarter about y: the clip's x is the world's -z.
    Transform& t = root->GetTransform();
    t.SetPosition(Vector3f(1, 0, 0));
    t.SetRotation(Quaternionf(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)));
    Animator* walker = MakeWalker(true);
    ASSERT_TRUE(walker->IsInitialized());
    ASSERT_TRUE(walker->HasRootMotion());

    float time = 0.0f;
    for (float step : {0.25f, 0.5f, 0.125f, 0.625f})
    {
        walker->Update(step);
        time += step;
        SCOPED_TRACE(time);
        // The displacement so far is 3 x time along the clip's x.
        ExpectAt(t.GetPosition(), 1, 0, -3 * time);
        ExpectAt(walker->GetDeltaPosition(), 0, 0, -3 * step);
        // Arm keeps its sampled placement (3t, 1, 0) in the clip's space: 1 above the moved object.
        ExpectAt(arm->GetTransform().GetLocalPosition(), 0, 1, 0);
        ExpectAt(arm->GetTransform().GetPosition(), 1, 1, -3 * time);
    }
    // The clip does not loop: past its end the object stays where the clip's displacement ended.
    walker->Update(1.0f); // the last 0.5 s of the clip, then nothing
    ExpectAt(walker->GetDeltaPosition(), 0, 0, -1.5f);
    ExpectAt(t.GetPosition(), 1, 0, -6);
    walker->Update(0.5f);
    ExpectAt(walker->GetDeltaPosition(), 0, 0, 0);
    ExpectAt(t.GetPosition(), 1, 0, -6);
}

TEST_F(RootMotionTest, WithoutApplyingRootMotionOrARootMotionBoneNothingMoves)
{
    Animator* still = MakeWalker(true);
    still->m_ApplyRootMotion = false;
    still->Update(0.5f);
    ExpectAt(root->GetTransform().GetPosition(), 0, 0, 0);
    // The displacement is still reported.
    ExpectAt(still->GetDeltaPosition(), 1.5f, 0, 0);
    DestroyObjectImmediate(still, true);

    Animator* generic = MakeWalker(false);
    EXPECT_FALSE(generic->HasRootMotion());
    generic->Update(0.5f);
    ExpectAt(root->GetTransform().GetPosition(), 0, 0, 0);
    ExpectAt(generic->GetDeltaPosition(), 0, 0, 0);
    // Without a root-motion bone Arm follows its own curve.
    ExpectAt(arm->GetTransform().GetLocalPosition(), 1.5f, 1, 0);
}

TEST_F(RootMotionTest, ABodyThatTakesTheMotionKeepsTheTransformUntouched)
{
    auto* taker = static_cast<MotionTaker*>(
        CreateObjectOfClass(MotionTaker::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    root->AddComponentInternal(taker);
    Animator* walker = MakeWalker(true);
    walker->Update(0.5f);
    walker->Update(0.25f);
    EXPECT_EQ(taker->calls, 2);
    ExpectAt(taker->taken, 2.25f, 0, 0);
    ExpectAt(root->GetTransform().GetPosition(), 0, 0, 0);
}

// Target matching bends a human's displacement only: a generic avatar, even with a root-motion bone, is
// refused with the message and no match starts; the walker then moves by its clip alone.
TEST_F(RootMotionTest, TargetMatchingIsRefusedWithoutAHumanAvatar)
{
    animator = MakeWalker(true);
    ASSERT_TRUE(animator->IsInitialized());
    {
        LogCapture capture;
        animator->MatchTarget(Vector3f(10, 0, 0), Quaternionf(0, 0, 0, 1), 0, Vector3f(1, 1, 1), 0.0f, 0.0f, 1.0f);
        EXPECT_TRUE(capture.Contains("Target matching needs an initialized animator with a human avatar."));
    }
    EXPECT_FALSE(animator->IsMatchingTarget());
    animator->Update(0.5f);
    // 3 units a second along x.
    ExpectAt(root->GetTransform().GetPosition(), 1.5f, 0.0f, 0.0f);
}

// Whether the animator moves its object is settled when the avatar binds: an avatar or controller set after
// binding, the bound avatar's own change and the apply switch each take effect from the next frame on. The
// idle clip moves 3 units a second along x from its start, and a rebinding starts it again.
TEST_F(RootMotionTest, TheRootMotionFollowsAvatarAndControllerChangesAfterBinding)
{
    Animator* walker = MakeWalker(false);
    ASSERT_TRUE(walker->IsInitialized());
    EXPECT_FALSE(walker->HasRootMotion());
    walker->Update(0.5f);
    ExpectAt(root->GetTransform().GetPosition(), 0, 0, 0);

    // An avatar with a root-motion bone set after binding: the object moves.
    Avatar* withBone = MakeAvatar(true);
    walker->m_Avatar = PPtr<Avatar>(withBone);
    walker->AwakeAfterLoad(0);
    walker->Update(0.5f);
    EXPECT_TRUE(walker->HasRootMotion());
    ExpectAt(root->GetTransform().GetPosition(), 1.5f, 0, 0);

    // The apply switch turned off and on again while bound.
    walker->m_ApplyRootMotion = false;
    walker->Update(0.25f);
    ExpectAt(root->GetTransform().GetPosition(), 1.5f, 0, 0);
    walker->m_ApplyRootMotion = true;
    walker->Update(0.25f);
    ExpectAt(root->GetTransform().GetPosition(), 2.25f, 0, 0);

    // The bound avatar loses its root-motion bone in place: it tells the animator, which stops moving the
    // object; Arm then follows its own curve again (x 3 units a second from the restarted clip).
    withBone->GetOrCreateAsset()->m_RootMotionBoneIndex = -1;
    withBone->AwakeAfterLoad(0);
    walker->Update(0.5f);
    EXPECT_FALSE(walker->HasRootMotion());
    ExpectAt(root->GetTransform().GetPosition(), 2.25f, 0, 0);
    ExpectAt(arm->GetTransform().GetLocalPosition(), 1.5f, 1, 0);

    // Another controller and an avatar with the bone again, set together: it moves from where it stands.
    walker->m_Avatar = PPtr<Avatar>(MakeAvatar(true));
    AnimatorController* other = Controller({idleClip, runClip});
    walker->m_Controller = PPtr<RuntimeAnimatorController>(other);
    walker->AwakeAfterLoad(0);
    walker->Update(0.25f);
    EXPECT_TRUE(walker->HasRootMotion());
    ExpectAt(root->GetTransform().GetPosition(), 3.0f, 0, 0);
}
