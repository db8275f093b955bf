// The steady one-leaf path (one layer, no transition, one leaf of weight 1) against the general evaluation:
// two copies of one scene, one animator allowed the path and one held to the general evaluation, driven
// through the same frames and script operations; every output value, the transforms and fields written,
// the state queries and the events must be the same bit for bit, frame by frame.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Kinetra/EvaluationRecords.h"
#include "Runtime/Kinetra/ValueArray.h"
#include "tests/Runtime/Animator/AnimatorSceneFixture.h"

using namespace animator_scene;

namespace
{
constexpr float kStep = 1.0f / 15.0f;
constexpr int kFrames = 24;

inline GenericBinding ArmRotation() { return {kinetra::HashName("Arm"), 2, 0, 4, 0, 0}; }

uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof(b));
    return b;
}

// A blend tree of one 1D node over the Speed parameter whose children play clips 0 and 1 at thresholds
// 0 and 1; the state lists both clips, from clip record 0.
kinetra::StateConstant* MakeBlendState(memory::Allocator& a, uint32_t name)
{
    kinetra::StateConstant* state = MakeState(a, name, 0);
    auto* ids = memory::NewArray<uint32_t>(a, 2);
    ids[0] = 0x900;
    ids[1] = 0x901;
    kinetra::LeafInfoConstant& info = state->m_LeafInfoArray[0];
    info.m_Count = 2;
    info.m_IDArray.Set(ids);
    info.m_IndexOffset = 0;
    auto* root = memory::New<kinetra::BlendTreeNodeConstant>(a);
    root->m_BlendType = 0;
    root->m_BlendEventID = kSpeedParameter;
    root->m_ChildCount = 2;
    auto* children = memory::NewArray<uint32_t>(a, 2);
    children[0] = 1;
    children[1] = 2;
    root->m_ChildIndices.Set(children);
    auto* data = memory::New<kinetra::Blend1dDataConstant>(a);
    auto* thresholds = memory::NewArray<float>(a, 2);
    thresholds[0] = 0.0f;
    thresholds[1] = 1.0f;
    data->m_ChildCount = 2;
    data->m_ChildThresholdArray.Set(thresholds);
    root->m_Blend1dData.Set(data);
    auto* nodes = memory::NewArray<OffsetPtr<kinetra::BlendTreeNodeConstant>>(a, 3);
    nodes[0].Set(root);
    for (uint32_t c = 0; c < 2; ++c)
    {
        auto* leaf = memory::New<kinetra::BlendTreeNodeConstant>(a);
        leaf->m_ClipID = 0x900 + c;
        leaf->m_Duration = 1.0f;
        nodes[1 + c].Set(leaf);
    }
    auto* tree = memory::New<kinetra::BlendTreeConstant>(a);
    tree->m_NodeCount = 3;
    tree->m_NodeArray.Set(nodes);
    state->m_BlendTreeConstantArray[0].Set(tree);
    return state;
}

struct Case
{
    const char* name;
    bool blendIdle;        // Idle is the 1D tree over clips 0 and 1, else it plays clip 0
    int idleClip;          // which of the fixture's clips is clip 0: 0 position, rotation and field; 1 with a constant curve
    bool loop;             // clip 0 loops
    float transition;      // Idle -> Run's duration
    float speedParameter;  // the Speed parameter at the start
    std::vector<float> events; // on clip 0, in seconds
    // Script operations before the frame of that index (applied to both animators alike).
    std::vector<std::pair<int, std::function<void(Animator&)>>> operations;
    int steadyFrames; // the frames the steady path must have taken, -1: some
};

void SetSpeedParameter(Animator& animator, float value)
{
    kinetra::ValueArray& values = *animator.GetControllerMemory()->m_Values;
    ASSERT_GE(values.m_FloatCount, 1u);
    values.m_FloatValues[0] = value;
}

std::vector<Case> Cases()
{
    auto go = [](Animator& a) { a.SetBool(kGo, true); };
    auto speed = [](float v) { return [v](Animator& a) { SetSpeedParameter(a, v); }; };
    auto animatorSpeed = [](float v) { return [v](Animator& a) { a.SetSpeed(v); }; };
    return {
        {"one looping clip", false, 0, true, 0.0f, 0.0f, {}, {}, kFrames},
        {"one clip, played past its end", false, 0, false, 0.0f, 0.0f, {}, {}, kFrames},
        {"a clip with a constant curve", false, 1, false, 0.0f, 0.0f, {}, {}, kFrames},
        {"1D tree at its second threshold", true, 0, false, 0.0f, 1.0f, {}, {}, kFrames},
        // Clip 0 alone (5 frames), both (5), clip 1 alone (the rest), the parameter set again unchanged.
        {"1D tree whose parameter moves the blend", true, 0, true, 0.0f, 0.0f, {},
         {{5, speed(0.5f)}, {10, speed(1.0f)}, {15, speed(1.0f)}}, kFrames - 5},
        {"1D tree, the parameter nudged within a threshold's single leaf", true, 0, true, 0.0f, 1.0f, {},
         {{6, speed(1.5f)}, {12, speed(-0.25f)}}, -1},
        {"a transition started from the steady state", false, 0, true, 0.25f, 0.0f, {}, {{6, go}}, -1},
        {"an instant transition", false, 0, true, 0.0f, 0.0f, {}, {{8, go}}, -1},
        {"events inside the clip", false, 0, true, 0.0f, 0.0f, {0.3f, 0.9f, 1.95f}, {}, kFrames},
        {"speed changes", false, 0, true, 0.0f, 0.0f, {0.5f},
         {{4, animatorSpeed(2.0f)}, {9, animatorSpeed(0.5f)}, {12, animatorSpeed(0.0f)}, {16, animatorSpeed(1.0f)}}, kFrames},
        // The controller's users told of a change: both animators rebind and start again from the default state.
        {"bindings rebuilt mid-state", false, 0, true, 0.0f, 0.0f, {0.1f},
         {{8, [](Animator& a) { a.GetRuntimeAnimatorController()->NotifyUsers(kDidModifyAnimatorController.messageID); }}},
         -1},
        // An event added to the playing clip after frames without any (the clip as bound is the one read).
        {"an event added while the clip plays", false, 0, true, 0.0f, 0.0f, {},
         {{6,
           [](Animator& a)
           {
               AnimationClip* clip = (*a.GetRuntimeAnimatorController()->GetStoredAnimationClips())[0].Get();
               if (clip->m_Events.empty())
               {
                   AnimationEvent event;
                   event.time = 0.7f;
                   clip->m_Events.push_back(event);
               }
           }}},
         kFrames},
        // A recorded stretch played back from an earlier frame turns the memory into one block elsewhere (the
        // records the steady frame found for the old memory are found again); updates go on from that frame.
        {"played back from a recorded frame, then on", false, 0, true, 0.0f, 0.0f, {},
         {{0, [](Animator& a) { a.StartRecording(0); }},
          {8,
           [](Animator& a)
           {
               a.StopRecording();
               a.StartPlayback();
               a.SetPlaybackTime(2.0f * kStep);
           }},
          {9, [](Animator& a) { a.StopPlayback(); }}},
         -1},
        {"play and cross-fade", false, 0, true, 0.0f, 0.0f, {0.2f},
         {{5, [](Animator& a) { a.GotoState(0, kRunName, 0.25f, 0.0f, 0.0f); }},
          {12, [](Animator& a) { a.GotoState(0, kIdleName, 0.1f, 0.2f, 0.0f); }},
          {19, [](Animator& a) { a.GotoState(-1, kIdleName, -std::numeric_limits<float>::infinity(), 0.0f, 0.0f); }}},
         -1},
    };
}

class AnimatorSteadyPathTest : public AnimatorSceneTest
{
protected:
    void SetUp() override
    {
        AnimatorSceneTest::SetUp();
        root2 = &CreateGameObjectWithComponents("Root", {"Transform"});
        arm2 = &AddChild("Arm", *root2);
        hand2 = &AddChild("Hand", *arm2);
        probe2 = static_cast<AnimatorProbe*>(
            CreateObjectOfClass(AnimatorProbe::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        hand2->AddComponentInternal(probe2);
    }
    void TearDown() override
    {
        SetAnimationEventCall(nullptr);
        DestroyObjectImmediate(root2, true);
        AnimatorSceneTest::TearDown();
    }

    // Clip 0: Arm = (2t, 1, -t) turning about y by 0.4 t radians, Hand's value 10 + 5t, over 2 s; or Arm
    // = (t, 2t, 0) with Hand's value a constant 42. Clip 1: Arm = (100 + t, 0, 0) over 4 s.
    // `stateOffset` and `leafOffset`: Idle's cycle offset and its (single-clip) leaf's, normalized.
    AnimatorController* Build(const Case& c, float stateOffset = 0.0f, float leafOffset = 0.0f)
    {
        std::vector<float> samples;
        AnimationClip* first;
        if (c.idleClip == 0)
        {
            for (int f = 0; f < 3; ++f)
            {
                const float half = 0.2f * float(f);
                samples.insert(samples.end(), {2.0f * f, 1.0f, -float(f), 0.0f, std::sin(half), 0.0f, std::cos(half),
                                               10.0f + 5.0f * f});
            }
            const std::vector<GenericBinding> bindings = {ArmPosition(), ArmRotation(), HandValue()};
            first = MakeDenseClip(8, samples.data(), samples.size(), {}, bindings, 2.0f);
            objects.push_back(first);
        }
        else
            first = Clip(3, {0, 0, 0, 1, 2, 0, 2, 4, 0}, {42.0f}, {ArmPosition(), HandValue()}, 2.0f);
        first->GetOrCreateMuscleClip()->m_LoopTime = c.loop;
        for (float time : c.events)
        {
            AnimationEvent event;
            event.time = time;
            first->m_Events.push_back(event);
        }
        AnimationClip* second = Clip(3, {100, 0, 0, 101, 0, 0, 102, 0, 0, 103, 0, 0, 104, 0, 0}, {}, {ArmPosition()}, 4.0f);

        auto* built = static_cast<AnimatorController*>(
            CreateObjectOfClass(AnimatorController::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        objects.push_back(built);
        kinetra::ControllerConstant& constant = *built->GetOrCreateController();
        memory::Allocator& a = built->GetBlobAllocator();
        kinetra::StateConstant* idle = c.blendIdle ? MakeBlendState(a, kIdleName) : MakeState(a, kIdleName, 0);
        idle->m_CycleOffset = stateOffset;
        if (!c.blendIdle)
            idle->m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_CycleOffset = leafOffset;
        kinetra::StateConstant* run = MakeState(a, kRunName, 1);
        MakeTransition(a, *idle, kRun, kGo);
        idle->m_TransitionConstantArray[0]->m_TransitionDuration = c.transition;
        MakeTransition(a, *run, kIdle, kBack);
        kinetra::StateConstant* const states[2] = {idle, run};
        SetOneLayer(constant, a, states, 2);
        auto* parameters = memory::New<kinetra::ValueArrayConstant>(a);
        auto* entries = memory::NewArray<kinetra::ValueConstant>(a, 3);
        entries[0] = {kGo, 0, kinetra::kBoolType, 0};
        entries[1] = {kBack, 0, kinetra::kTriggerType, 1};
        entries[2] = {kSpeedParameter, 0, kinetra::kFloatType, 0};
        parameters->m_Count = 3;
        parameters->m_ValueArray.Set(entries);
        constant.m_Values.Set(parameters);
        built->GetClipList().push_back(PPtr<AnimationClip>(first));
        built->GetClipList().push_back(PPtr<AnimationClip>(second));
        built->AwakeAfterLoad(0);
        return built;
    }

    GameObject* root2 = nullptr;
    GameObject* arm2 = nullptr;
    GameObject* hand2 = nullptr;
    AnimatorProbe* probe2 = nullptr;
};

void ExpectSameValues(const kinetra::ValueArray& a, const kinetra::ValueArray& b)
{
    ASSERT_EQ(a.m_PositionCount, b.m_PositionCount);
    ASSERT_EQ(a.m_QuaternionCount, b.m_QuaternionCount);
    ASSERT_EQ(a.m_ScaleCount, b.m_ScaleCount);
    ASSERT_EQ(a.m_FloatCount, b.m_FloatCount);
    ASSERT_EQ(a.m_IntCount, b.m_IntCount);
    ASSERT_EQ(a.m_BoolCount, b.m_BoolCount);
    auto same = [](const void* x, const void* y, size_t bytes) { return bytes == 0 || std::memcmp(x, y, bytes) == 0; };
    EXPECT_TRUE(same(a.m_PositionValues.Get(), b.m_PositionValues.Get(), 16 * a.m_PositionCount)) << "positions";
    EXPECT_TRUE(same(a.m_QuaternionValues.Get(), b.m_QuaternionValues.Get(), 16 * a.m_QuaternionCount)) << "rotations";
    EXPECT_TRUE(same(a.m_ScaleValues.Get(), b.m_ScaleValues.Get(), 16 * a.m_ScaleCount)) << "scales";
    EXPECT_TRUE(same(a.m_FloatValues.Get(), b.m_FloatValues.Get(), 4 * a.m_FloatCount)) << "floats";
    EXPECT_TRUE(same(a.m_IntValues.Get(), b.m_IntValues.Get(), 4 * a.m_IntCount)) << "integers";
    EXPECT_TRUE(same(a.m_BoolValues.Get(), b.m_BoolValues.Get(), a.m_BoolCount)) << "bools";
}

void ExpectSameState(Animator& a, Animator& b, bool current)
{
    const AnimatorStateInfo x = a.GetAnimatorStateInfo(0, current);
    const AnimatorStateInfo y = b.GetAnimatorStateInfo(0, current);
    EXPECT_EQ(x.nameID, y.nameID);
    EXPECT_EQ(Bits(x.normalizedTime), Bits(y.normalizedTime)) << x.normalizedTime << " against " << y.normalizedTime;
    EXPECT_EQ(Bits(x.length), Bits(y.length)) << x.length << " against " << y.length;
    EXPECT_EQ(x.loop, y.loop);
}

struct Heard
{
    Component* animator;
    float time;
};
std::vector<Heard> gHeard;
} // namespace

TEST_F(AnimatorSteadyPathTest, EveryFrameIsTheGeneralEvaluationsBitForBit)
{
    SetAnimationEventCall([](AnimationEvent& event, AnimationState*, Component& receiver)
                          { gHeard.push_back({&receiver, event.time}); });
    for (const Case& c : Cases())
    {
        SCOPED_TRACE(c.name);
        gHeard.clear();
        AnimatorController* built = Build(c);
        Animator* steady = AddAnimator(*root, built);
        Animator* general = AddAnimator(*root2, built);
        ASSERT_TRUE(steady->IsInitialized());
        ASSERT_TRUE(general->IsInitialized());
        general->SetSteadyPathAllowed(false);
        SetSpeedParameter(*steady, c.speedParameter);
        SetSpeedParameter(*general, c.speedParameter);
        for (int frame = 0; frame < kFrames; ++frame)
        {
            SCOPED_TRACE(frame);
            for (const auto& operation : c.operations)
                if (operation.first == frame)
                {
                    operation.second(*steady);
                    operation.second(*general);
                }
            // Rebuilt bindings allow the steady path again: the general animator is held to it each frame.
            general->SetSteadyPathAllowed(false);
            steady->Update(kStep);
            general->Update(kStep);
            ExpectSameValues(*steady->GetAvatarOutput()->m_Values, *general->GetAvatarOutput()->m_Values);
            ExpectSameValues(*steady->GetControllerMemory()->m_Values, *general->GetControllerMemory()->m_Values);
            const Transform& x = arm->GetTransform();
            const Transform& y = arm2->GetTransform();
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(Bits(x.GetLocalPosition()[i]), Bits(y.GetLocalPosition()[i])) << "arm position " << i;
            const Quaternionf p = x.GetLocalRotation(), q = y.GetLocalRotation();
            EXPECT_EQ(Bits(p.x), Bits(q.x));
            EXPECT_EQ(Bits(p.y), Bits(q.y));
            EXPECT_EQ(Bits(p.z), Bits(q.z));
            EXPECT_EQ(Bits(p.w), Bits(q.w));
            EXPECT_EQ(Bits(probe->m_Value), Bits(probe2->m_Value));
            ExpectSameState(*steady, *general, true);
            ExpectSameState(*steady, *general, false);
        }
        // The events each heard, in order, the same.
        std::vector<float> heardSteady, heardGeneral;
        for (const Heard& h : gHeard)
            (h.animator == steady ? heardSteady : heardGeneral).push_back(h.time);
        EXPECT_EQ(heardSteady, heardGeneral);
        size_t expectedEvents = 0;
        for (float time : c.events)
            expectedEvents += time <= kFrames * kStep ? 1 : 0;
        if (c.loop && c.operations.empty())
            EXPECT_EQ(heardSteady.size(), expectedEvents);
        if (std::string(c.name) == "an event added while the clip plays")
            EXPECT_EQ(heardSteady, std::vector<float>{0.7f});
        // The steady path ran where it should and never where it was refused.
        if (c.steadyFrames >= 0)
            EXPECT_EQ(steady->GetSteadyFrameCount(), uint32_t(c.steadyFrames));
        else
            EXPECT_GT(steady->GetSteadyFrameCount(), 0u);
        EXPECT_EQ(general->GetSteadyFrameCount(), 0u);
        DestroyObjectImmediate(steady, true);
        DestroyObjectImmediate(general, true);
    }
}

// The steady path's values are the clip's: a 1D tree held at its second threshold plays clip 1 alone, Arm
// = (100 + t, 0, 0) at the state's time (its duration clip 1's 4 s).
TEST_F(AnimatorSteadyPathTest, ATreeAtAThresholdPlaysThatChildsClip)
{
    Case c{"", true, 0, false, 0.0f, 1.0f, {}, {}, kFrames};
    Animator* steady = AddAnimator(*root, Build(c));
    ASSERT_TRUE(steady->IsInitialized());
    SetSpeedParameter(*steady, 1.0f);
    float t = 0.0f;
    for (int frame = 0; frame < 6; ++frame)
    {
        steady->Update(0.25f);
        t += 0.25f;
        const Vector3f p = arm->GetTransform().GetLocalPosition();
        EXPECT_NEAR(p.x, 100.0f + t, 1e-4f);
        EXPECT_NEAR(p.y, 0.0f, 1e-6f);
        EXPECT_NEAR(p.z, 0.0f, 1e-6f);
    }
    EXPECT_EQ(steady->GetSteadyFrameCount(), 6u);
    const AnimatorStateInfo info = steady->GetAnimatorStateInfo(0, true);
    EXPECT_FLOAT_EQ(info.length, 4.0f);
    EXPECT_FLOAT_EQ(info.normalizedTime, 1.5f / 4.0f);
    // Moved between the thresholds, both clips blend at half each and the general evaluation takes over:
    // the state stays at 0.375, clip 0 (2 s) at 0.75 s gives Arm.x 1.5, clip 1 at 1.5 s gives 101.5.
    SetSpeedParameter(*steady, 0.5f);
    steady->Update(0.0f);
    EXPECT_NEAR(arm->GetTransform().GetLocalPosition().x, 0.5f * 1.5f + 0.5f * 101.5f, 1e-3f);
    EXPECT_EQ(steady->GetSteadyFrameCount(), 6u);
}

// A looping 2 s clip played with a cycle offset (Idle's 0.15 and its leaf's 0.1 of the cycle: the clip starts
// at 0.5 s): its event at 1.0 s lies between the clip times of the 7th and 8th updates at 1/15 s (0.967 and
// 1.033 s), and a loop later between those of the 37th and 38th, so it fires once a loop, on updates 8, 38
// and 68, on both paths. The events' interval starts at the previous frame's clip time with the same offset.
TEST_F(AnimatorSteadyPathTest, AnEventFiresOnceALoopUnderACycleOffset)
{
    static std::vector<std::pair<Component*, int>> heard;
    static int update = 0;
    heard.clear();
    SetAnimationEventCall([](AnimationEvent& event, AnimationState*, Component& receiver)
                          { heard.push_back({&receiver, event.time == 1.0f ? update : -update}); });
    Case c{"", false, 0, true, 0.0f, 0.0f, {1.0f}, {}, 0};
    AnimatorController* built = Build(c, 0.15f, 0.1f);
    Animator* steady = AddAnimator(*root, built);
    Animator* general = AddAnimator(*root2, built);
    ASSERT_TRUE(steady->IsInitialized());
    ASSERT_TRUE(general->IsInitialized());
    general->SetSteadyPathAllowed(false);
    for (update = 1; update <= 90; ++update)
    {
        steady->Update(kStep);
        general->Update(kStep);
        if (update == 1)
        {
            // The offset is in the pose: Arm.x = 2 t at clip time 0.5 + 1/15 s.
            EXPECT_NEAR(arm->GetTransform().GetLocalPosition().x, 2.0f * (0.5f + 1.0f / 15.0f), 1e-4f);
            EXPECT_NEAR(arm2->GetTransform().GetLocalPosition().x, 2.0f * (0.5f + 1.0f / 15.0f), 1e-4f);
        }
    }
    SetAnimationEventCall(nullptr);
    std::vector<int> steadyUpdates, generalUpdates;
    for (const auto& h : heard)
        (h.first == steady ? steadyUpdates : generalUpdates).push_back(h.second);
    EXPECT_EQ(steadyUpdates, (std::vector<int>{8, 38, 68}));
    EXPECT_EQ(generalUpdates, (std::vector<int>{8, 38, 68}));
    EXPECT_GT(steady->GetSteadyFrameCount(), 80u);
    EXPECT_EQ(general->GetSteadyFrameCount(), 0u);
    DestroyObjectImmediate(steady, true);
    DestroyObjectImmediate(general, true);
}
