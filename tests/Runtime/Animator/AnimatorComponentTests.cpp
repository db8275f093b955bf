// The Animator component over a small scene: its registration and stored form, poses written into the
// hierarchy at sampled times against the clips' formulas, transitions on parameters set as a script
// would, the script operations' results and messages, the manager's lists, and recorder playback.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/SceneBindings.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Kinetra/EvaluationRecords.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tests/Runtime/Animator/AnimatorSceneFixture.h"
#include "tests/support/LogCapture.h"

VORNA_IMPLEMENT_OBJECT_TRANSFERS(AnimatorProbe)

using namespace animator_scene;

namespace
{
constexpr float kTolerance = 1e-4f;

void ExpectArm(const GameObject& arm, float x, float y, float z)
{
    const Vector3f& p = const_cast<GameObject&>(arm).GetTransform().GetLocalPosition();
    EXPECT_NEAR(p.x, x, kTolerance);
    EXPECT_NEAR(p.y, y, kTolerance);
    EXPECT_NEAR(p.z, z, kTolerance);
}

class AnimatorTest : public AnimatorSceneTest
{
};
} // namespace

TEST_F(AnimatorTest, IsRegisteredWithItsStoredFields)
{
    EXPECT_EQ(GetClassName(Animator::kClassID), std::string("Animator"));
    EXPECT_TRUE(IsDerivedFrom(Animator::kClassID, Behaviour::kClassID));
    // The class start-up registered the constants' older field names.
    EXPECT_TRUE(IsFormerFieldName("ControllerConstant", "m_LayerArray", "m_HumanLayerArray"));
    EXPECT_TRUE(IsFormerFieldName("AvatarConstant", "m_AvatarSkeleton", "m_Skeleton"));

    auto* animator = static_cast<Animator*>(
        CreateObjectOfClass(Animator::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    TypeTree tree;
    GenerateTypeTree(*animator, tree);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name);
    const std::vector<std::string> tail = {"m_Avatar",         "m_Controller",           "m_CullingMode",
                                           "m_UpdateMode",     "m_ApplyRootMotion",      "m_HasTransformHierarchy",
                                           "m_AllowConstantClipSamplingOptimization"};
    ASSERT_GE(names.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - long(tail.size()), names.end()), tail);
    // Defaults of a new animator.
    EXPECT_TRUE(animator->m_ApplyRootMotion);
    EXPECT_TRUE(animator->m_HasTransformHierarchy);
    EXPECT_EQ(animator->GetSpeed(), 1.0f);
    EXPECT_FALSE(animator->IsInitialized()); // no game object
    DeleteObject(animator);
}

TEST_F(AnimatorTest, DrivesTheHierarchyFromTheClipsAtSampledTimes)
{
    BuildLocomotion();
    ASSERT_TRUE(animator->IsInitialized());
    ASSERT_NE(GetAnimatorManager(), nullptr);
    EXPECT_EQ(animator->m_NormalListIndex, 0);

    // Idle: Arm = (2t, 1, -t), value = 10 + 5t, sampled at the accumulated time.
    float t = 0.0f;
    for (float step : {0.25f, 0.5f, 0.125f, 0.625f})
    {
        animator->Update(step);
        t += step;
        SCOPED_TRACE(t);
        ExpectArm(*arm, 2 * t, 1, -t);
        EXPECT_NEAR(probe->m_Value, 10 + 5 * t, kTolerance);
    }
    // Each frame's field write is followed by one set-up of its target.
    EXPECT_EQ(probe->writeNotifications, 4);
    const AnimatorStateInfo idle = animator->GetAnimatorStateInfo(0, true);
    EXPECT_EQ(uint32_t(idle.nameID), kIdleName);
    EXPECT_NEAR(idle.length, 2.0f, kTolerance);
}

// Bindings rebuilt for a controller whose clips bind a field, after one whose clips bind none, write the field
// (and the animator no longer counts as finishing without scripts); and back.
TEST_F(AnimatorTest, AFieldIsWrittenOnceAControllerThatBindsItReplacesOneThatBindsNone)
{
    BuildLocomotion();
    AnimatorController* armOnly = Controller({runClip, runClip});
    animator->m_Controller = PPtr<RuntimeAnimatorController>(armOnly);
    animator->AwakeAfterLoad(0);
    animator->Update(0.5f);
    ExpectArm(*arm, 100.5f, 0, 0);
    EXPECT_NEAR(probe->m_Value, 7.0f, kTolerance);
    EXPECT_TRUE(animator->FinishesWithoutScripts());

    // Idle again from its start: at 0.5 s the value is 10 + 5 x 0.5.
    animator->m_Controller = PPtr<RuntimeAnimatorController>(controller);
    animator->AwakeAfterLoad(0);
    EXPECT_FALSE(animator->FinishesWithoutScripts());
    animator->Update(0.5f);
    ExpectArm(*arm, 1, 1, -0.5f);
    EXPECT_NEAR(probe->m_Value, 12.5f, kTolerance);
    animator->Update(0.25f);
    EXPECT_NEAR(probe->m_Value, 13.75f, kTolerance);

    animator->m_Controller = PPtr<RuntimeAnimatorController>(armOnly);
    animator->AwakeAfterLoad(0);
    EXPECT_TRUE(animator->FinishesWithoutScripts());
}

// The playing clip's events fire as the animator's time passes them, each once, also when they were added
// after frames that had none to fire; a clip that is not playing fires nothing.
TEST_F(AnimatorTest, FiresThePlayingClipsEventsAsItsTimePassesThem)
{
    static std::vector<float> fired;
    fired.clear();
    SetAnimationEventCall([](AnimationEvent& event, AnimationState*, Component&) { fired.push_back(event.time); });
    BuildLocomotion();
    auto eventAt = [](float time)
    {
        AnimationEvent event;
        event.time = time;
        return event;
    };
    runClip->m_Events.push_back(eventAt(0.1f));
    for (int frame = 0; frame < 2; ++frame)
        animator->Update(0.25f);
    EXPECT_TRUE(fired.empty()) << "only the run clip has an event, and idle plays";

    // Idle is at 0.5 s: its events at 0.6 and 1.0 s lie in the third and fourth frames' steps.
    idleClip->m_Events.push_back(eventAt(0.6f));
    idleClip->m_Events.push_back(eventAt(1.0f));
    std::vector<std::vector<float>> perFrame;
    for (int frame = 0; frame < 4; ++frame)
    {
        fired.clear();
        animator->Update(0.25f);
        perFrame.push_back(fired);
    }
    SetAnimationEventCall(nullptr);
    EXPECT_EQ(perFrame, (std::vector<std::vector<float>>{{0.6f}, {1.0f}, {}, {}}));
}

// The events come from the controller bound now: after the bound one is destroyed (which clears the
// bindings) and another takes its place, its clips' events fire, from its own start.
TEST_F(AnimatorTest, EventsComeFromTheControllerBoundNowAfterTheFormerIsDestroyed)
{
    static std::vector<float> fired;
    fired.clear();
    SetAnimationEventCall([](AnimationEvent& event, AnimationState*, Component&) { fired.push_back(event.time); });
    BuildLocomotion();
    AnimationEvent event;
    event.time = 0.1f;
    idleClip->m_Events.push_back(event);
    animator->Update(0.25f);
    EXPECT_EQ(fired, std::vector<float>{0.1f});

    AnimatorController* former = controller;
    objects.erase(std::find(objects.begin(), objects.end(), static_cast<Object*>(former)));
    DeleteObject(former);
    EXPECT_FALSE(animator->HasControllerMemory()) << "the destroyed controller's bindings are gone";
    fired.clear();
    animator->Update(0.25f);
    EXPECT_TRUE(fired.empty()) << "nothing is bound, nothing fires";

    // A new controller over the same clips.
    controller = Controller({idleClip, runClip});
    animator->m_Controller = PPtr<RuntimeAnimatorController>(controller);
    animator->AwakeAfterLoad(0);
    ASSERT_TRUE(animator->IsInitialized());
    animator->Update(0.25f);
    SetAnimationEventCall(nullptr);
    EXPECT_EQ(fired, std::vector<float>{0.1f});
}

TEST_F(AnimatorTest, ParametersSwitchStatesAndTheOtherClipTakesOver)
{
    BuildLocomotion();
    animator->Update(0.5f);
    ExpectArm(*arm, 1, 1, -0.5f);

    EXPECT_EQ(animator->SetBool(kGo, true), kParameterDone);
    bool go = false;
    EXPECT_EQ(animator->GetParameter(kGo, go), kParameterDone);
    EXPECT_TRUE(go);
    animator->Update(0.5f);
    const AnimatorStateInfo run = animator->GetAnimatorStateInfo(0, true);
    EXPECT_EQ(uint32_t(run.nameID), kRunName);
    EXPECT_NEAR(run.length, 4.0f, kTolerance);
    // Run: Arm = (100 + s, 0, 0) at the state's own time s; Hand's value, which Run does not animate,
    // goes back to the scene's value from before the animator bound it.
    animator->Update(1.0f);
    const float s = animator->GetAnimatorStateInfo(0, true).normalizedTime * 4.0f;
    EXPECT_GT(s, 0.0f);
    ExpectArm(*arm, 100 + s, 0, 0);
    EXPECT_NEAR(probe->m_Value, 7.0f, kTolerance);

    // A trigger goes back to Idle and is consumed.
    animator->SetBool(kGo, false);
    EXPECT_EQ(animator->SetTrigger(kBack), kParameterDone);
    animator->Update(0.25f);
    EXPECT_EQ(uint32_t(animator->GetAnimatorStateInfo(0, true).nameID), kIdleName);
    bool back = true;
    animator->GetParameter(kBack, back);
    EXPECT_FALSE(back);
}

TEST_F(AnimatorTest, ScriptOperationsReportTheirResults)
{
    BuildLocomotion();
    struct Case
    {
        const char* what;
        uint32_t id;
        int expected;
    };
    const Case cases[] = {
        {"bool", kGo, kParameterDone},
        {"trigger passes the type test", kBack, kParameterDone},
        {"float", kSpeedParameter, kParameterTypeMismatch},
        {"unknown", kinetra::HashName("Nope"), kParameterMissing},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(animator->SetBool(c.id, true), c.expected);
    }
    {
        LogCapture capture;
        animator->ReportParameterResult(kParameterMissing, "Nope");
        animator->ReportParameterResult(kParameterTypeMismatch, "Speed");
        animator->ReportParameterResult(kParameterDone, "Go");
        EXPECT_TRUE(capture.Contains("Parameter 'Nope' does not exist."));
        EXPECT_TRUE(capture.Contains("Parameter type 'Speed' does not match."));
        EXPECT_EQ(capture.Lines().size(), 2u);
    }
    {
        LogCapture capture;
        const AnimatorStateInfo info = animator->GetAnimatorStateInfo(5, true);
        EXPECT_EQ(info.nameID, 0);
        EXPECT_EQ(info.length, 0.0f);
        EXPECT_TRUE(capture.Contains("Invalid Layer Index"));
    }
    {
        LogCapture capture;
        animator->GotoState(-1, kinetra::HashName("Nowhere"), 0.0f, 0.0f, 0.0f);
        EXPECT_TRUE(capture.Contains("Animator.GotoState: State could not be found"));
        EXPECT_TRUE(capture.Contains("Invalid Layer Index"));
    }
    // No next state outside a transition.
    EXPECT_EQ(animator->GetAnimatorStateInfo(0, false).nameID, 0);
    // Speed is stored as given, negative too.
    animator->SetSpeed(-2.0f);
    EXPECT_EQ(animator->GetSpeed(), -2.0f);
}

TEST_F(AnimatorTest, PlayJumpsToAStateByNameUnlessItIsAlreadyPlaying)
{
    BuildLocomotion();
    animator->Update(0.5f);
    // Already current, at "no time given": nothing is restarted.
    animator->GotoState(-1, kIdleName, -std::numeric_limits<float>::infinity(), 0.0f, 0.0f);
    animator->Update(0.25f);
    ExpectArm(*arm, 1.5f, 1, -0.75f);
    // Another state found by its path id, at half of its length.
    animator->GotoState(-1, PathOf(kRunName), 0.5f, 0.0f, 0.0f);
    animator->Update(0.0f);
    EXPECT_EQ(uint32_t(animator->GetAnimatorStateInfo(0, true).nameID), kRunName);
    ExpectArm(*arm, 102, 0, 0);
}

TEST_F(AnimatorTest, ManagerListsOnlyPlayableAnimatorsAndKeepsIndicesOnRemoval)
{
    BuildLocomotion();
    AnimatorManager& manager = *GetAnimatorManager();
    GameObject& second = CreateGameObjectWithComponents("Second", {"Transform"});
    GameObject& third = CreateGameObjectWithComponents("Third", {"Transform"});
    GameObject& bare = CreateGameObjectWithComponents("Bare", {"Transform"});
    Animator* b = AddAnimator(second, controller);
    Animator* c = AddAnimator(third, controller);
    Animator* none = AddAnimator(bare, nullptr); // no controller: never listed
    EXPECT_EQ(none->m_NormalListIndex, -1);
    ASSERT_EQ(manager.GetNormalList().size(), 3u);
    manager.RemoveAnimator(*b);
    EXPECT_EQ(b->m_NormalListIndex, -1);
    EXPECT_EQ(c->m_NormalListIndex, 1);
    EXPECT_EQ(manager.GetNormalList()[1], c);
    // Disabling removes, enabling lists again at the end.
    animator->SetEnabled(false);
    EXPECT_EQ(animator->m_NormalListIndex, -1);
    EXPECT_EQ(c->m_NormalListIndex, 0);
    animator->SetEnabled(true);
    EXPECT_EQ(animator->m_NormalListIndex, 1);
    for (GameObject* g : {&second, &third, &bare})
        DestroyObjectImmediate(g, true);
    EXPECT_EQ(manager.GetNormalList().size(), 1u);
}

TEST_F(AnimatorTest, ClipChangesDropTheBindingsUntilTheNextUse)
{
    BuildLocomotion();
    ASSERT_TRUE(animator->IsInitialized());
    controller->NotifyUsers(kDidModifyAnimatorController.messageID);
    EXPECT_EQ(animator->GetAvatarMemory(), nullptr);
    animator->Update(0.5f); // rebuilt on use
    ExpectArm(*arm, 1, 1, -0.5f);
}

TEST_F(AnimatorTest, DestroyedTargetsAreSkipped)
{
    BuildLocomotion();
    animator->Update(0.25f);
    DestroyObjectImmediate(hand, true);
    hand = nullptr;
    probe = nullptr;
    animator->Update(0.25f); // the value record lost its target; nothing is written to freed memory
    ExpectArm(*arm, 1.0f, 1, -0.5f);
    for (const BoundGenericValue& value : animator->GetSceneBindings()->floats)
        EXPECT_EQ(value.target, nullptr);
}

TEST_F(AnimatorTest, RecorderPlaybackRestoresTheRecordedFrames)
{
    BuildLocomotion();
    animator->StartRecording(0);
    std::vector<Vector3f> recorded;
    for (int i = 0; i < 6; ++i)
    {
        if (i == 3)
            animator->SetBool(kGo, true);
        animator->Update(0.25f);
        recorded.push_back(arm->GetTransform().GetLocalPosition());
    }
    ASSERT_EQ(animator->GetRecorder().GetFrameCount(), 6u);
    EXPECT_NEAR(animator->GetRecorder().GetFrameTime(5), 1.25f, kTolerance);
    animator->StopRecording();
    animator->StartPlayback();
    // Playback refuses parameter writes.
    EXPECT_EQ(animator->SetBool(kGo, false), kParameterPlayback);
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        animator->SetPlaybackTime(0.25f * float(i));
        animator->Update(0.0f);
        const Vector3f& p = arm->GetTransform().GetLocalPosition();
        EXPECT_NEAR(p.x, recorded[i].x, kTolerance);
        EXPECT_NEAR(p.y, recorded[i].y, kTolerance);
        EXPECT_NEAR(p.z, recorded[i].z, kTolerance);
    }
}

// The first playback step turns the animator's memory into one relocatable block; later frames of the same
// binding are copied over that block in place, and normal updates go on from the restored frame.
TEST_F(AnimatorTest, PlaybackMakesTheMemoryOneBlockThatUpdatesGoOnFrom)
{
    BuildLocomotion();
    animator->StartRecording(0);
    for (int i = 0; i < 6; ++i)
    {
        if (i == 3)
            animator->SetBool(kGo, true);
        animator->Update(0.25f);
    }
    animator->StopRecording();
    EXPECT_EQ(animator->GetAvatarMemorySize(), 0u);
    animator->StartPlayback();
    animator->SetPlaybackTime(0.25f);
    const size_t size = animator->GetAvatarMemorySize();
    EXPECT_GT(size, 0u);
    const kinetra::AvatarMemory* block = animator->GetAvatarMemory();
    animator->Update(0.0f);
    // The second frame: Idle at 0.5 s.
    ExpectArm(*arm, 1.0f, 1, -0.5f);
    animator->SetPlaybackTime(1.25f);
    EXPECT_EQ(animator->GetAvatarMemory(), block);
    EXPECT_EQ(animator->GetAvatarMemorySize(), size);
    animator->SetPlaybackTime(0.25f);
    animator->StopPlayback();
    // Back in the second frame, Go clear; Idle goes on to 0.75 s.
    bool go = true;
    EXPECT_EQ(animator->GetParameter(kGo, go), kParameterDone);
    EXPECT_FALSE(go);
    animator->Update(0.25f);
    ExpectArm(*arm, 1.5f, 1, -0.75f);
    EXPECT_EQ(animator->SetBool(kGo, true), kParameterDone);
    animator->Update(0.25f);
    EXPECT_EQ(uint32_t(animator->GetAnimatorStateInfo(0, true).nameID), kRunName);
    // Rebuilt bindings are separate records again.
    animator->ClearBindings();
    ASSERT_TRUE(animator->IsInitialized());
    EXPECT_EQ(animator->GetAvatarMemorySize(), 0u);
    animator->Update(0.5f);
    ExpectArm(*arm, 1.0f, 1, -0.5f);
}

TEST(AvatarPlaybackTest, RingKeepsTheNewestFramesAndSeeksBackwards)
{
    kinetra::memory::KinetraAllocator allocator(VORNA_MEMLABEL(BaseObject));
    kinetra::AvatarMemory* memory = kinetra::CreateAvatarMemory(allocator);
    kinetra::ControllerMemory controller;
    memory->m_ControllerMemory.Set(&controller);
    AvatarPlayback ring;
    {
        LogCapture capture;
        EXPECT_FALSE(ring.RecordFrame(*memory, 0.1f));
        EXPECT_TRUE(capture.Contains("Could not record Animator. Frame allocation has failed."));
    }
    ring.SetFrameCapacity(3);
    for (int i = 0; i < 4; ++i)
    {
        memory->m_PivotWeight = float(i);
        EXPECT_TRUE(ring.RecordFrame(*memory, 0.1f));
    }
    // Times 0, 0.1, 0.2, 0.3: the first was overwritten, the start points at 0.1.
    EXPECT_NEAR(ring.GetFrameTime(size_t(ring.GetStartIndex())), 0.1f, 1e-6f);
    EXPECT_NEAR(ring.GetFrameTime(size_t(ring.GetLastIndex())), 0.3f, 1e-6f);
    struct Case
    {
        float time, frameTime, pivot;
    };
    for (const Case& c : {Case{0.15f, 0.1f, 1}, Case{0.05f, 0.1f, 1}, Case{1.0f, 0.3f, 3}, Case{0.2f, 0.2f, 2}})
    {
        SCOPED_TRACE(c.time);
        float frameTime = -1;
        const kinetra::AvatarMemory* snapshot = ring.Seek(c.time, frameTime);
        ASSERT_NE(snapshot, nullptr);
        EXPECT_NEAR(frameTime, c.frameTime, 1e-6f);
        EXPECT_TRUE(AvatarPlayback::Restore(*snapshot, *memory));
        EXPECT_EQ(memory->m_PivotWeight, c.pivot);
        EXPECT_NEAR(ring.GetCursorTime(), c.frameTime, 1e-6f);
    }
    kinetra::DestroyAvatarMemory(memory, allocator);
}

TEST_F(AnimatorTest, CulledWithoutRenderersItAdvancesButNeverWrites)
{
    BuildLocomotion();
    animator->m_CullingMode = 1;
    animator->AwakeAfterLoad(0);
    EXPECT_FALSE(animator->IsVisible());
    const Vector3f before = arm->GetTransform().GetLocalPosition();
    animator->Update(0.5f);
    const Vector3f& after = arm->GetTransform().GetLocalPosition();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.z, before.z);
    // The state machine still ran.
    EXPECT_NEAR(animator->GetAnimatorStateInfo(0, true).normalizedTime, 0.25f, kTolerance);
}

TEST_F(AnimatorTest, PausedFramesAdvanceOnlyUnscaledAnimators)
{
    BuildLocomotion();
    GameObject& other = CreateGameObjectWithComponents("Other", {"Transform"});
    GameObject& otherArm = AddChild("Arm", other);
    Animator* unscaled = AddAnimator(other, controller);
    unscaled->m_UpdateMode = 2;
    Animator* both[2] = {animator, unscaled};
    // Time scale 0: a delta of 0 and an unscaled delta of 0.5.
    AnimatorManager::UpdateAnimators(both, 2, true, true, 0.0f, 0.5f);
    ExpectArm(*arm, 0, 1, 0);
    ExpectArm(otherArm, 1, 1, -0.5f);
    // Only a non-zero scaled delta ends the first evaluation, also for the unscaled animator.
    EXPECT_TRUE(unscaled->GetAvatarMemory()->m_FirstEval);
    AnimatorManager::UpdateAnimators(both, 2, true, true, 0.25f, 0.25f);
    EXPECT_FALSE(unscaled->GetAvatarMemory()->m_FirstEval);
    ExpectArm(*arm, 0.5f, 1, -0.25f);
    ExpectArm(otherArm, 1.5f, 1, -0.75f);
    // Speed 0 evaluates with no time at all.
    animator->SetSpeed(0.0f);
    AnimatorManager::UpdateAnimators(both, 1, true, true, 0.25f, 0.25f);
    ExpectArm(*arm, 0.5f, 1, -0.25f);
    DestroyObjectImmediate(&other, true);
}
