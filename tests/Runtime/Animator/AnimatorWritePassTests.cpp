// The second pass's writes and change notifications seen from the transforms' listeners: a component on a
// written hierarchy hears each frame's change once, after every value of the frame is in place, whether the
// animators of a list are apart (each written and notified on its own) or one sits in another's hierarchy
// (all written first, then all notified). Expected places are the clips' formulas added up by hand.
#include <vector>

#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "tests/Runtime/Animator/AnimatorSceneFixture.h"

using namespace animator_scene;

namespace animator_write_pass_tests
{
constexpr float kPlaceTolerance = 1e-4f;

// Records the world position of its transform each time it hears that the transform changed.
class PlaceListener : public Component
{
public:
    static constexpr int kClassID = 189;
    PlaceListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    static void Heard(void* receiver, int, MessageData&)
    {
        auto& listener = *static_cast<PlaceListener*>(static_cast<Object*>(receiver));
        listener.places.push_back(listener.GetGameObjectPtr()->GetTransform().GetPosition());
    }
    static void InitializeClass() { RegisterMessageHandler(kClassID, kTransformChanged, &Heard, kMessageDataInt); }
    std::vector<Vector3f> places;
};

class AnimatorWritePassTest : public AnimatorSceneTest
{
protected:
    void AddClasses(ClassRegistryBuilder& builder) override
    {
        builder.Add<PlaceListener, Component>("PlaceListener", &PlaceListener::InitializeClass);
    }

    PlaceListener* Listen(GameObject& owner)
    {
        auto* listener = static_cast<PlaceListener*>(
            CreateObjectOfClass(PlaceListener::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        owner.AddComponentInternal(listener);
        return listener;
    }

    static void Frame(std::vector<Animator*> animators, float step)
    {
        AnimatorManager::UpdateAnimators(animators.data(), animators.size(), true, true, step, 0.0f);
    }

    static void ExpectHeardOnceAt(const PlaceListener& listener, float x, float y, float z)
    {
        ASSERT_EQ(listener.places.size(), 1u);
        EXPECT_NEAR(listener.places[0].x, x, kPlaceTolerance);
        EXPECT_NEAR(listener.places[0].y, y, kPlaceTolerance);
        EXPECT_NEAR(listener.places[0].z, z, kPlaceTolerance);
    }
};
} // namespace animator_write_pass_tests

using namespace animator_write_pass_tests;

TEST_F(AnimatorWritePassTest, CharactersApartAreEachHeardOnceWithTheirFramesPlaces)
{
    // Two characters playing Idle, Arm = (2t, 1, -t) below each root; Hand sits 3 above Arm.
    BuildLocomotion();
    GameObject& other = CreateGameObjectWithComponents("Other", {"Transform"});
    GameObject& otherArm = AddChild("Arm", other);
    GameObject& otherHand = AddChild("Hand", otherArm);
    other.GetTransform().SetPosition(Vector3f(100, 0, 0));
    hand->GetTransform().SetLocalPosition(Vector3f(0, 3, 0));
    otherHand.GetTransform().SetLocalPosition(Vector3f(0, 3, 0));
    Animator* second = AddAnimator(other, controller);
    PlaceListener* near = Listen(*hand);
    PlaceListener* far = Listen(otherHand);

    Frame({animator, second}, 0.5f);
    for (PlaceListener* listener : {near, far})
        listener->places.clear();
    Frame({animator, second}, 0.25f);
    // t = 0.75 for both: Arm (1.5, 1, -0.75), Hand 3 above it.
    ExpectHeardOnceAt(*near, 1.5f, 4, -0.75f);
    ExpectHeardOnceAt(*far, 101.5f, 4, -0.75f);

    // The same in the other order of the list.
    for (PlaceListener* listener : {near, far})
        listener->places.clear();
    Frame({second, animator}, 0.5f);
    ExpectHeardOnceAt(*near, 2.5f, 4, -1.25f);
    ExpectHeardOnceAt(*far, 102.5f, 4, -1.25f);
    DestroyObjectImmediate(&other, true);
}

TEST_F(AnimatorWritePassTest, AFieldWrittenByOneAnimatorIsSetUpAfterEveryAnimatorWroteItsTransforms)
{
    // Root's Idle also writes the probe's field on Hand, whose set-up (a script's, in a game) looks at the
    // other character's Arm: both animators of the list have written their transforms by then, whichever
    // comes first.
    BuildLocomotion();
    GameObject& other = CreateGameObjectWithComponents("Other", {"Transform"});
    GameObject& otherArm = AddChild("Arm", other);
    other.GetTransform().SetPosition(Vector3f(100, 0, 0));
    Animator* second = AddAnimator(other, controller);
    std::vector<Vector3f> seen;
    probe->onWritten = [&] { seen.push_back(otherArm.GetTransform().GetPosition()); };

    Frame({animator, second}, 0.5f);
    Frame({second, animator}, 0.25f);
    Frame({animator, second}, 0.5f);
    // t = 0.5, 0.75, 1.25: Other's Arm at (100 + 2t, 1, -t), this frame's.
    ASSERT_EQ(seen.size(), 3u);
    const float times[3] = {0.5f, 0.75f, 1.25f};
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(seen[i].x, 100 + 2 * times[i], kPlaceTolerance);
        EXPECT_NEAR(seen[i].y, 1, kPlaceTolerance);
        EXPECT_NEAR(seen[i].z, -times[i], kPlaceTolerance);
    }
    probe->onWritten = nullptr;
    DestroyObjectImmediate(&other, true);
}

TEST_F(AnimatorWritePassTest, AnAnimatorInsideAnothersHierarchyIsHeardOnceAfterBothWrote)
{
    // Outer's clip holds Root at (50, 0, 0); Root's own animator plays Idle on Arm. Hand is notified by
    // Outer's walk over Root's subtree: it must come after Root's animator wrote Arm, and once.
    BuildLocomotion();
    GameObject& outer = CreateGameObjectWithComponents("Outer", {"Transform"});
    root->GetTransform().SetParent(&outer.GetTransform());
    const GenericBinding rootPosition{kinetra::HashName("Root"), 1, 0, 4, 0, 0};
    AnimationClip* hold = Clip(3, {50, 0, 0, 50, 0, 0}, {}, {rootPosition}, 2.0f);
    Animator* outerAnimator = AddAnimator(outer, Controller({hold, hold}));
    PlaceListener* listener = Listen(*hand);

    for (const std::vector<Animator*>& list : {std::vector<Animator*>{outerAnimator, animator},
                                               std::vector<Animator*>{animator, outerAnimator}})
    {
        listener->places.clear();
        Frame(list, 0.5f);
        SCOPED_TRACE(list[0] == animator ? "inner first" : "outer first");
        EXPECT_NEAR(root->GetTransform().GetPosition().x, 50.0f, kPlaceTolerance);
        ASSERT_FALSE(listener->places.empty());
        // The last place heard is the frame's; hearing it more than once means a walk ran between writes.
        const Vector3f& last = listener->places.back();
        const float t = list[0] == outerAnimator ? 0.5f : 1.0f;
        EXPECT_NEAR(last.x, 50 + 2 * t, kPlaceTolerance);
        EXPECT_NEAR(last.y, 1, kPlaceTolerance);
        EXPECT_NEAR(last.z, -t, kPlaceTolerance);
        EXPECT_EQ(listener->places.size(), 1u);
    }
    root->GetTransform().SetParent(nullptr);
    DestroyObjectImmediate(&outer, true);
}
