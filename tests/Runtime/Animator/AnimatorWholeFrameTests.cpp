// One update call over both passes against the same frames given as a first-pass call and a second-pass call
// (the three loops: evaluations, then root-motion steps, then writes and notifications). Two groups of three
// characters each (Char, its Arm, the Arm's Hand) play the same clips, one group per way of calling; what the
// code woken during a frame sees (an event's receiver, an "OnAnimatorMove" handler, a transform listener) and
// where everything is after each frame must be the same, whether the middle character fires an event, handles
// its own root motion, or sits inside the first character's hierarchy. Expected places are also worked out by
// hand from the clip: Arm = (2t, 1, -t) below its character.
#include <map>
#include <string>
#include <vector>

#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "tests/Runtime/Animator/AnimatorSceneFixture.h"

using namespace animator_scene;

namespace animator_whole_frame_tests
{
constexpr float kFrameStep = 0.25f;
constexpr int kFrameCount = 4;
constexpr int kCharacterCount = 3;
constexpr float kWholeFramePlaceTolerance = 1e-4f;

// A group's characters and, per group, what its woken code saw: each sight is every Arm's world place.
struct Group
{
    std::vector<GameObject*> characters;
    std::vector<Transform*> arms;
    std::vector<Animator*> animators;
    std::vector<std::vector<float>> sights;
    std::vector<std::vector<float>> heard; // the Hands' listeners: a place each time one hears a change
};

std::map<const GameObject*, Group*> gGroupOf;

Group* GroupAbove(GameObject* object)
{
    for (Transform* t = object != nullptr ? object->GetTransformPtr() : nullptr; t != nullptr; t = t->GetParent())
    {
        auto it = gGroupOf.find(t->GetGameObjectPtr());
        if (it != gGroupOf.end())
            return it->second;
    }
    return nullptr;
}

void Look(Group& group)
{
    std::vector<float> sight;
    for (const Transform* arm : group.arms)
    {
        const Vector3f p = arm->GetPosition();
        sight.insert(sight.end(), {p.x, p.y, p.z});
    }
    group.sights.push_back(sight);
}

// Handles "OnAnimatorMove" (as a script would) and looks at its group's Arms.
class MoveWatcher : public Behaviour
{
public:
    static constexpr int kClassID = 197;
    MoveWatcher(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    void AddToManager() override {}
    void RemoveFromManager() override {}
    int32_t GetWantedNotifications() const override { return kWantsAnimatorMove; }
    static void Moved(void* receiver, int, MessageData&)
    {
        if (Group* group = GroupAbove(static_cast<MoveWatcher*>(receiver)->GetGameObjectPtr()))
            Look(*group);
    }
    static void InitializeClass() { RegisterMessageHandler(kClassID, kAnimatorMove, &Moved, 0); }
};

// Records its Hand's world place each time it hears that the transform changed.
class HandListener : public Component
{
public:
    static constexpr int kClassID = 196;
    HandListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    static void Heard(void* receiver, int, MessageData&)
    {
        auto& listener = *static_cast<HandListener*>(static_cast<Object*>(receiver));
        const Vector3f p = listener.GetGameObjectPtr()->GetTransform().GetPosition();
        listener.places->insert(listener.places->end(), {p.x, p.y, p.z});
    }
    static void InitializeClass() { RegisterMessageHandler(kClassID, kTransformChanged, &Heard, kMessageDataInt); }
    std::vector<float>* places = nullptr;
};

enum class Middle
{
    Plain,       // nothing runs code: the whole call may take each character's frame at once
    FiresEvent,  // its clip has an event at 0.6 s (in the third frame's step)
    HandlesMove, // its object has an "OnAnimatorMove" handler
    Nested,      // its character hangs below the first character's Hand
};

class AnimatorWholeFrameTest : public AnimatorSceneTest
{
protected:
    void AddClasses(ClassRegistryBuilder& builder) override
    {
        builder.Add<MoveWatcher, Behaviour>("MoveWatcher", &MoveWatcher::InitializeClass);
        builder.Add<HandListener, Component>("HandListener", &HandListener::InitializeClass);
    }

    void TearDown() override
    {
        gGroupOf.clear();
        SetAnimationEventCall(nullptr);
        AnimatorSceneTest::TearDown();
    }

    static void EventCall(AnimationEvent&, AnimationState*, Component& target)
    {
        if (Group* group = GroupAbove(target.GetGameObjectPtr()))
            Look(*group);
    }

    // The characters at x = 0, 10, 20 (the nested one 10 along its parent Hand's x instead).
    void Build(Group& group, Middle middle, AnimatorController* plain, AnimatorController* firing)
    {
        group.heard.assign(kCharacterCount, {});
        GameObject* firstHand = nullptr;
        for (int c = 0; c < kCharacterCount; ++c)
        {
            GameObject& character = CreateGameObjectWithComponents(("Char" + std::to_string(c)).c_str(), {"Transform"});
            GameObject& arm = AddChild("Arm", character);
            GameObject& hand = AddChild("Hand", arm);
            auto* listener = static_cast<HandListener*>(
                CreateObjectOfClass(HandListener::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
            listener->places = &group.heard[size_t(c)];
            hand.AddComponentInternal(listener);
            if (c == 0)
                firstHand = &hand;
            if (c == 1 && middle == Middle::Nested)
            {
                character.GetTransform().SetParent(&firstHand->GetTransform());
                character.GetTransform().SetLocalPosition(Vector3f(10, 0, 0));
            }
            else
                character.GetTransform().SetPosition(Vector3f(10.0f * float(c), 0, 0));
            if (c == 1 && middle == Middle::HandlesMove)
                character.AddComponentInternal(static_cast<MoveWatcher*>(
                    CreateObjectOfClass(MoveWatcher::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault)));
            group.animators.push_back(AddAnimator(character, c == 1 && middle == Middle::FiresEvent ? firing : plain));
            group.arms.push_back(&arm.GetTransform());
            if (character.GetTransform().GetParent() == nullptr)
            {
                group.characters.push_back(&character);
                otherRoots.push_back(&character);
                gGroupOf[&character] = &group;
            }
        }
        // What the set-up's moves announced is not the frames'.
        for (std::vector<float>& heard : group.heard)
            heard.clear();
    }

    // After each frame: every Arm's world place and every animator's copy of its object's place.
    static std::vector<float> After(const Group& group)
    {
        std::vector<float> state;
        for (const Transform* arm : group.arms)
        {
            const Vector3f p = arm->GetPosition();
            state.insert(state.end(), {p.x, p.y, p.z});
        }
        for (const Animator* animator : group.animators)
        {
            const kinetra::math::float4 t = animator->GetAvatarMemory()->m_AvatarX.t;
            state.insert(state.end(), {t.x, t.y, t.z});
        }
        return state;
    }

    struct Run
    {
        Group oneCall, twoCalls;
        std::vector<std::vector<float>> oneCallFrames, twoCallsFrames;
    };

    void Play(Run& run, Middle middle)
    {
        AnimationClip* idle = Clip(3, {0, 1, 0, 2, 1, -1, 4, 1, -2}, {}, {ArmPosition()}, 2.0f);
        AnimationClip* eventful = Clip(3, {0, 1, 0, 2, 1, -1, 4, 1, -2}, {}, {ArmPosition()}, 2.0f);
        AnimationEvent event;
        event.time = 0.6f;
        eventful->m_Events.push_back(event);
        AnimatorController* plain = Controller({idle, idle});
        AnimatorController* firing = Controller({eventful, eventful});
        SetAnimationEventCall(&EventCall);
        Build(run.oneCall, middle, plain, firing);
        Build(run.twoCalls, middle, plain, firing);
        for (int frame = 0; frame < kFrameCount; ++frame)
        {
            std::vector<Animator*>& one = run.oneCall.animators;
            AnimatorManager::UpdateAnimators(one.data(), one.size(), true, true, kFrameStep, 0.0f);
            run.oneCallFrames.push_back(After(run.oneCall));
            std::vector<Animator*>& two = run.twoCalls.animators;
            AnimatorManager::UpdateAnimators(two.data(), two.size(), true, false, kFrameStep, 0.0f);
            AnimatorManager::UpdateAnimators(two.data(), two.size(), false, true, kFrameStep, 0.0f);
            run.twoCallsFrames.push_back(After(run.twoCalls));
        }
        SetAnimationEventCall(nullptr);
    }

    static void ExpectSameFrames(const Run& run)
    {
        EXPECT_EQ(run.oneCallFrames, run.twoCallsFrames);
        EXPECT_EQ(run.oneCall.sights, run.twoCalls.sights);
        EXPECT_EQ(run.oneCall.heard, run.twoCalls.heard);
    }

    // Every Arm of a group where the clip puts it at time t, the nested one's character 10 along the first's
    // Hand (which keeps its zero local place below the first's Arm).
    static void ExpectArmsAt(const std::vector<float>& places, float t, bool nested)
    {
        ASSERT_GE(places.size(), size_t(3 * kCharacterCount));
        for (int c = 0; c < kCharacterCount; ++c)
        {
            SCOPED_TRACE(c);
            const float base = c == 1 && nested ? 2 * t + 10 : 10.0f * float(c);
            const float up = c == 1 && nested ? 2 : 1;
            const float along = c == 1 && nested ? -2 * t : -t;
            EXPECT_NEAR(places[size_t(3 * c)], base + 2 * t, kWholeFramePlaceTolerance);
            EXPECT_NEAR(places[size_t(3 * c + 1)], up, kWholeFramePlaceTolerance);
            EXPECT_NEAR(places[size_t(3 * c + 2)], along, kWholeFramePlaceTolerance);
        }
    }
};
} // namespace animator_whole_frame_tests

using namespace animator_whole_frame_tests;

TEST_F(AnimatorWholeFrameTest, CharactersApartGiveTheFramesOfTheThreeLoops)
{
    Run run;
    Play(run, Middle::Plain);
    ExpectSameFrames(run);
    EXPECT_TRUE(run.oneCall.sights.empty());
    for (int frame = 0; frame < kFrameCount; ++frame)
    {
        SCOPED_TRACE(frame);
        const float t = kFrameStep * float(frame + 1);
        ExpectArmsAt(run.oneCallFrames[size_t(frame)], t, false);
        // Each animator's copy of its object's place: the character's own, which no clip moves.
        for (int c = 0; c < kCharacterCount; ++c)
            EXPECT_NEAR(run.oneCallFrames[size_t(frame)][size_t(3 * kCharacterCount + 3 * c)], 10.0f * float(c), kWholeFramePlaceTolerance);
    }
    // Each Hand (at its Arm's place) heard each frame once, at the frame's place.
    for (int c = 0; c < kCharacterCount; ++c)
    {
        SCOPED_TRACE(c);
        const std::vector<float>& heard = run.oneCall.heard[size_t(c)];
        ASSERT_EQ(heard.size(), size_t(3 * kFrameCount));
        for (int frame = 0; frame < kFrameCount; ++frame)
            EXPECT_NEAR(heard[size_t(3 * frame)], 10.0f * float(c) + 2 * kFrameStep * float(frame + 1), kWholeFramePlaceTolerance);
    }
}

TEST_F(AnimatorWholeFrameTest, AnEventOfTheMiddleCharacterSeesNoArmOfTheFrameWritten)
{
    Run run;
    Play(run, Middle::FiresEvent);
    ExpectSameFrames(run);
    // The event at 0.6 s fires in the third frame (0.5 to 0.75 s), before any Arm of that frame is written:
    // every Arm is where the second frame put it.
    ASSERT_EQ(run.oneCall.sights.size(), 1u);
    ExpectArmsAt(run.oneCall.sights[0], 0.5f, false);
    ExpectArmsAt(run.oneCallFrames.back(), kFrameStep * float(kFrameCount), false);
}

TEST_F(AnimatorWholeFrameTest, AMoveHandlerOfTheMiddleCharacterSeesNoArmOfTheFrameWritten)
{
    Run run;
    Play(run, Middle::HandlesMove);
    ExpectSameFrames(run);
    // Each frame's handler runs after every evaluation and before any write: the Arms of the frame before
    // (at first their unanimated places, the characters' own).
    ASSERT_EQ(run.oneCall.sights.size(), size_t(kFrameCount));
    for (int c = 0; c < kCharacterCount; ++c)
        EXPECT_NEAR(run.oneCall.sights[0][size_t(3 * c)], 10.0f * float(c), kWholeFramePlaceTolerance);
    for (int frame = 1; frame < kFrameCount; ++frame)
    {
        SCOPED_TRACE(frame);
        ExpectArmsAt(run.oneCall.sights[size_t(frame)], kFrameStep * float(frame), false);
    }
}

TEST_F(AnimatorWholeFrameTest, ACharacterInsideAnothersHierarchyIsHeardOnceAfterBothWrote)
{
    Run run;
    Play(run, Middle::Nested);
    ExpectSameFrames(run);
    for (int frame = 0; frame < kFrameCount; ++frame)
    {
        SCOPED_TRACE(frame);
        const std::vector<float>& after = run.oneCallFrames[size_t(frame)];
        const float t = kFrameStep * float(frame + 1);
        ExpectArmsAt(after, t, true);
        // The nested animator's copy of its object's place follows the first character's walk over it: 10
        // along that character's Arm of this frame.
        EXPECT_NEAR(after[size_t(3 * kCharacterCount + 3)], 10 + 2 * t, kWholeFramePlaceTolerance);
        EXPECT_NEAR(after[size_t(3 * kCharacterCount + 4)], 1, kWholeFramePlaceTolerance);
        EXPECT_NEAR(after[size_t(3 * kCharacterCount + 5)], -t, kWholeFramePlaceTolerance);
    }
    // The nested Hand hears each frame once, after both characters wrote (had the first been written and
    // notified before the nested one's write, it would hear the frame twice, first at its Arm's old place).
    const std::vector<float>& heard = run.oneCall.heard[1];
    ASSERT_EQ(heard.size(), size_t(3 * kFrameCount));
    for (int frame = 0; frame < kFrameCount; ++frame)
        EXPECT_NEAR(heard[size_t(3 * frame)], 10 + 4 * kFrameStep * float(frame + 1), kWholeFramePlaceTolerance);
}
