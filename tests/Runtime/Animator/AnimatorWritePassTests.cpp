// The second pass's writes and change notifications seen from the transforms' listeners: a component on a
// written hierarchy hears each frame's change once, after every value of the frame is in place, whether the
// animators of a list are apart (each written and notified on its own) or one sits in another's hierarchy
// (all written first, then all notified). Expected places are the clips' formulas added up by hand.
#include <cmath>
#include <string>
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

TEST_F(AnimatorWritePassTest, PositionsAndRotationsOfOneOrBothKindsPerTransformAreWrittenAndHeardOnce)
{
    // Below Root: B animated in position alone, A in position and rotation, C in rotation alone (so A's
    // position and rotation are not at the same place within their kinds). Over 1 s:
    // A from (1, 2, 3) to (3, 2, 1), its rotation from (0, 0, 0, 2) to (0, 2, 0, 0); B from (10, 0, 0) to
    // (20, 0, 0); C's rotation (0, 0, 3, 4) throughout. Rotations are written of unit length.
    // Each kind's values follow their paths' ids: B's id below A's and C's above it, so that A's position is
    // the second of its kind and its rotation the first.
    auto nameAround = [](bool below)
    {
        for (int i = 0;; ++i)
        {
            const std::string name = (below ? "B" : "C") + std::to_string(i);
            if ((kinetra::HashName(name.c_str()) < kinetra::HashName("A")) == below)
                return name;
        }
    };
    const std::string bName = nameAround(true), cName = nameAround(false);
    GameObject& a = AddChild("A", *root);
    GameObject& b = AddChild(bName.c_str(), *root);
    GameObject& c = AddChild(cName.c_str(), *root);
    c.GetTransform().SetLocalPosition(Vector3f(0, 7, 0));
    b.GetTransform().SetLocalRotation(Quaternionf(0, 0.6f, 0, 0.8f));
    const GenericBinding aPosition{kinetra::HashName("A"), 1, 0, 4, 0, 0};
    const GenericBinding aRotation{kinetra::HashName("A"), 2, 0, 4, 0, 0};
    const GenericBinding bPosition{kinetra::HashName(bName.c_str()), 1, 0, 4, 0, 0};
    const GenericBinding cRotation{kinetra::HashName(cName.c_str()), 2, 0, 4, 0, 0};
    AnimationClip* clip = Clip(14,
                               {10, 0, 0, 1, 2, 3, 0, 0, 0, 2, 0, 0, 3, 4, //
                                20, 0, 0, 3, 2, 1, 0, 2, 0, 0, 0, 0, 3, 4},
                               {}, {bPosition, aPosition, aRotation, cRotation}, 1.0f);
    Animator* played = AddAnimator(*root, Controller({clip, clip}));
    PlaceListener* heardA = Listen(a);
    PlaceListener* heardB = Listen(b);
    PlaceListener* heardC = Listen(c);

    Frame({played}, 0.5f);
    const float half = std::sqrt(0.5f);
    auto expectRotation = [](const Transform& t, float x, float y, float z, float w)
    {
        const Quaternionf q = t.GetLocalRotation();
        EXPECT_NEAR(q.x, x, 1e-5f);
        EXPECT_NEAR(q.y, y, 1e-5f);
        EXPECT_NEAR(q.z, z, 1e-5f);
        EXPECT_NEAR(q.w, w, 1e-5f);
    };
    // A at (2, 2, 2), turned halfway from the identity to a half turn about y: (0, 1, 0, 1) normalised.
    ExpectHeardOnceAt(*heardA, 2, 2, 2);
    expectRotation(a.GetTransform(), 0, half, 0, half);
    // B at (15, 0, 0) keeping its own rotation; C keeping its own position, turned (0, 0, 0.6, 0.8).
    ExpectHeardOnceAt(*heardB, 15, 0, 0);
    expectRotation(b.GetTransform(), 0, 0.6f, 0, 0.8f);
    ExpectHeardOnceAt(*heardC, 0, 7, 0);
    expectRotation(c.GetTransform(), 0, 0, 0.6f, 0.8f);

    // A destroyed while bound: the others are still written and heard, at 0.75 s.
    DestroyObjectImmediate(&a, true);
    heardB->places.clear();
    heardC->places.clear();
    Frame({played}, 0.25f);
    ExpectHeardOnceAt(*heardB, 17.5f, 0, 0);
    ExpectHeardOnceAt(*heardC, 0, 7, 0);
    expectRotation(c.GetTransform(), 0, 0, 0.6f, 0.8f);
}
