// Immediate destruction: the refusals, the dependency check, hierarchies and deletion lists.
#include <gtest/gtest.h>

#include "ComponentFixtures.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
using IDs = std::vector<int>;

const char* kTwice =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char* kActivating = "Cannot destroy GameObject while it is being activated or deactivated.";

// Looks the object up by id, so it can be asked after the object is gone, when a pointer could not
// be used.
bool Alive(int32_t id) { return FindObjectByInstanceID(id) != nullptr; }

// Remembers ids instead of pointers, because most of these tests destroy what they made.
class DestroyTest : public ::testing::Test
{
protected:
    void SetUp() override { FixtureEvents().clear(); }
    // The forbidden flag has to be lifted first, or the destruction below would be refused and
    // objects would leak into the next test. The hook is removed so that clean-up does not call
    // into a finished test. Ids that are already dead are skipped, and the dependency check is
    // turned off.
    void TearDown() override
    {
        SetImmediateDestroyForbidden(false);
        SetGameObjectDestroyHook(nullptr);
        for (int32_t id : m_Made)
            if (Object* object = FindObjectByInstanceID(id))
                DestroyObjectImmediate(object, true);
    }
    GameObject* Make(std::initializer_list<int> classIDs, bool active = true)
    {
        GameObject* gameObject = MakeGameObject("Crate", classIDs, active);
        m_Made.push_back(gameObject->GetInstanceID());
        return gameObject;
    }
    std::vector<int32_t> m_Made;
};

TEST_F(DestroyTest, ComponentIsDeactivatedToldAndTakenOff)
{
    GameObject* gameObject = Make({4, 54, 65});
    Component* body = gameObject->GetComponentPtrAtIndex(1);
    const int32_t id = body->GetInstanceID();
    LogCapture capture;
    // The component is deactivated first, then told of its destruction, then taken off. The 2 in
    // the event is the operation for a single component; destroying the whole GameObject gives 3
    // in the hierarchy test.
    DestroyObjectImmediate(body, false);
    EXPECT_EQ(capture.Text(), "");
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(ComponentClassIDs(*gameObject), (IDs{4, 65}));
    EXPECT_EQ(FixtureEvents(), (std::vector<std::string>{"deactivate Rigidbody 2", "willdestroy Rigidbody"}));

    // On an inactive GameObject nothing is deactivated.
    GameObject* inactive = Make({4, 54}, false);
    // Making the second GameObject is not what is being measured, so the events so far are dropped
    // before the destruction.
    FixtureEvents().clear();
    DestroyObjectImmediate(inactive->GetComponentPtrAtIndex(1), false);
    EXPECT_EQ(FixtureEvents(), (std::vector<std::string>{"willdestroy Rigidbody"}));
}

// One attempt to remove a single component, given by its index in the list.
struct DependencyCase
{
    const char* what;
    std::initializer_list<int> components;
    int removedIndex;
    // Also decides the expected outcome: with a text the component must survive and the text is
    // logged, with null it must be gone.
    const char* message; // null: allowed
};

TEST_F(DestroyTest, DependencyCheck)
{
    const DependencyCase cases[] = {
        {"transform",
         {4, 54},
         0,
         "Can't destroy Transform component of 'Crate'. If you want to destroy the game object, please call "
         "'Destroy' on the game object instead. Destroying the transform component is not allowed."},
        {"body under a joint", {4, 50, 233}, 1, "Can't remove Rigidbody2D because HingeJoint2D depends on it"},
        {"body under two joints",
         {4, 50, 233, 233},
         1,
         "Can't remove Rigidbody2D because HingeJoint2D, HingeJoint2D depends on it"},
        {"one of two sources", {4, 82, 82, 166}, 1, nullptr},
        {"the only source: the filter names AudioBehaviour", {4, 82, 166}, 1, nullptr},
        {"text mesh renderer", {4, 23, 102}, 1, "Can't remove MeshRenderer because TextMesh depends on it"},
    };
    for (const DependencyCase& c : cases)
    {
        GameObject* gameObject = Make(c.components);
        Component* removed = gameObject->GetComponentPtrAtIndex(c.removedIndex);
        const int32_t id = removed->GetInstanceID();
        // Starts with a text so that an allowed removal is seen to clear it; an untouched string
        // would still read "stale".
        std::string error = "stale";
        // The query alone must not remove anything, since the same component is destroyed
        // afterwards. For {4, 50, 233, 233} the message names one class per dependent component,
        // so HingeJoint2D appears twice.
        EXPECT_EQ(CanRemoveComponent(*removed, &error), c.message == nullptr) << c.what;
        EXPECT_EQ(error, c.message ? c.message : "") << c.what;
        LogCapture capture;
        // Goes through the same check as the query: a refusal logs the text that
        // CanRemoveComponent returned.
        DestroyObjectImmediate(removed, false);
        EXPECT_EQ(Alive(id), c.message != nullptr) << c.what;
        if (c.message)
        {
            EXPECT_EQ(capture.Count(c.message), 1) << c.what;
        }
    }
}

TEST_F(DestroyTest, RectTransformIsRefusedEvenWithoutDependents)
{
    GameObject* gameObject = Make({224});
    Component* rect = gameObject->GetComponentPtrAtIndex(0);
    LogCapture capture;
    DestroyObjectImmediate(rect, false);
    // Turning the dependency check off does not lift this refusal, so the message is expected
    // twice, once per call.
    DestroyObjectImmediate(rect, true);
    EXPECT_EQ(capture.Count("Can't destroy RectTransform component of 'Crate'. If you want to destroy the game "
                            "object, please call 'Destroy' on the game object instead. Destroying the "
                            "RectTransform component is not allowed."),
              2);
    EXPECT_TRUE(Alive(rect->GetInstanceID()));
}

TEST_F(DestroyTest, SkippingTheCheckRemovesARequiredComponent)
{
    GameObject* gameObject = Make({4, 50, 233});
    // With the check off the body goes although the joint requires it, and the joint stays behind
    // without one: {4, 50, 233} becomes {4, 233}.
    DestroyObjectImmediate(gameObject->GetComponentPtrAtIndex(1), true);
    EXPECT_EQ(ComponentClassIDs(*gameObject), (IDs{4, 233}));
}

TEST_F(DestroyTest, ForbiddenFlagKeepsObjects)
{
    GameObject* gameObject = Make({4, 54});
    Component* body = gameObject->GetComponentPtrAtIndex(1);
    // The flag is global and stays set until TearDown clears it.
    SetImmediateDestroyForbidden(true);
    LogCapture capture;
    // GameObjects and components are refused with different texts. Each is expected once, so
    // neither call may log the other's message as well.
    DestroyObjectImmediate(gameObject, false);
    DestroyObjectImmediate(body, false);
    EXPECT_EQ(capture.Count("Destroying GameObjects immediately is not permitted during physics trigger/contact, "
                            "animation event callbacks or OnValidate. You must use Destroy instead."),
              1);
    EXPECT_EQ(capture.Count("Destroying components immediately is not permitted during physics trigger/contact, "
                            "animation event callbacks or OnValidate. You must use Destroy instead."),
              1);
    EXPECT_TRUE(Alive(gameObject->GetInstanceID()));
    EXPECT_EQ(ComponentClassIDs(*gameObject), (IDs{4, 54}));
}

TEST_F(DestroyTest, HierarchyGoesChildrenFirstAndCallsTheHook)
{
    GameObject* root = Make({4, 54});
    // Child and grandchild are not put in m_Made because destroying the root takes them along.
    GameObject* child = MakeGameObject("Child", {4, 65});
    GameObject* grandChild = MakeGameObject("GrandChild", {4});
    child->GetTransformPtr()->SetParent(root->GetTransformPtr());
    grandChild->GetTransformPtr()->SetParent(child->GetTransformPtr());
    // Static so that the hook, a lambda without captures, can reach it. It therefore outlives the
    // test and is cleared before use.
    static std::vector<std::string> hooked;
    hooked.clear();
    SetGameObjectDestroyHook([](GameObject& gameObject) { hooked.push_back(gameObject.GetName()); });
    const int before = LiveObjectCount();
    // Read before the destruction, while the pointers are still valid.
    const int32_t ids[] = {root->GetInstanceID(), child->GetInstanceID(), grandChild->GetInstanceID()};
    FixtureEvents().clear();
    DestroyObjectImmediate(root, false);
    for (int32_t id : ids)
        EXPECT_FALSE(Alive(id));
    // Three GameObjects and five components go: Transform and Rigidbody, Transform and
    // BoxCollider, and one Transform, 3 + 2 + 2 + 1 = 8.
    EXPECT_EQ(LiveObjectCount(), before - 8);
    // The hook hears parents before their children, the opposite of the deactivation order.
    EXPECT_EQ(hooked, (std::vector<std::string>{"Crate", "Child", "GrandChild"}));
    // The deactivation walk takes children first; the marking pass parents first.
    EXPECT_EQ(FixtureEvents(), (std::vector<std::string>{"deactivate BoxCollider 3", "deactivate Rigidbody 3",
                                                         "willdestroy Rigidbody", "willdestroy BoxCollider"}));
}

TEST_F(DestroyTest, DestroyingTwiceAndWhileActivating)
{
    GameObject* gameObject = Make({4, 54});
    // The cast holds because class 54 is a Fixture and so a FixtureComponent.
    auto* body = static_cast<FixtureComponent*>(gameObject->GetComponentPtrAtIndex(1));
    // The GameObject's own destruction tells the body, which then destroys the GameObject again.
    body->onWillDestroy = [gameObject](FixtureComponent&) { DestroyObjectImmediate(gameObject, false); };
    LogCapture capture;
    const int32_t id = gameObject->GetInstanceID();
    DestroyObjectImmediate(gameObject, false);
    // The outer call destroys the GameObject; only the nested one from the callback is refused,
    // hence a single message.
    EXPECT_EQ(capture.Count(kTwice), 1);
    EXPECT_FALSE(Alive(id));

    // A component destroyed while its GameObject deactivates.
    GameObject* other = Make({4, 54, 65});
    auto* collider = static_cast<FixtureComponent*>(other->GetComponentPtrAtIndex(2));
    // Runs while the GameObject is in the middle of deactivating. Both the sibling Rigidbody at
    // index 1 and the GameObject itself are then refused, each with its own message, and the
    // component list stays whole.
    collider->onDeactivate = [other](FixtureComponent&)
    {
        DestroyObjectImmediate(other->GetComponentPtrAtIndex(1), false);
        DestroyObjectImmediate(other, false);
    };
    capture.Clear();
    other->Deactivate(kNormalDeactivate);
    EXPECT_EQ(capture.Count("Cannot destroy Component while GameObject is being activated or deactivated."), 1);
    EXPECT_EQ(capture.Count(kActivating), 1);
    EXPECT_EQ(ComponentClassIDs(*other), (IDs{4, 54, 65}));
    // Dropped so that the destruction in TearDown cannot run these attempts again.
    collider->onDeactivate = nullptr;
}

// Only the child is in the middle of a state change, so the parent can be destroyed while the
// child cannot. The child and everything below it has to survive and be detached from the dying
// parent.
TEST_F(DestroyTest, ParentDestroyedWhileAChildActivatesKeepsTheChildAsARoot)
{
    ExpectLoggedError("GameObject is already being activated or deactivated");
    GameObject* parent = Make({4});
    GameObject* child = MakeGameObject("Child", {4, 54});
    GameObject* grandChild = MakeGameObject("GrandChild", {4});
    // Both outlive the parent, so unlike in the hierarchy test they have to be remembered for
    // clean-up.
    m_Made.push_back(child->GetInstanceID());
    m_Made.push_back(grandChild->GetInstanceID());
    child->GetTransformPtr()->SetParent(parent->GetTransformPtr());
    grandChild->GetTransformPtr()->SetParent(child->GetTransformPtr());
    auto* body = static_cast<FixtureComponent*>(child->GetComponentPtrAtIndex(1));
    // The parent is gone after the deactivation, so its id is what can still be checked.
    const int32_t parentID = parent->GetInstanceID();
    body->onDeactivate = [parent](FixtureComponent& self)
    {
        self.onDeactivate = nullptr;
        DestroyObjectImmediate(parent, false);
    };
    LogCapture capture;
    child->Deactivate(kNormalDeactivate);
    EXPECT_FALSE(Alive(parentID));
    EXPECT_TRUE(Alive(child->GetInstanceID()));
    EXPECT_TRUE(Alive(grandChild->GetInstanceID()));
    // The child has become a root, but the link below it is untouched: the grandchild still has
    // the child as its parent.
    EXPECT_EQ(child->GetTransformPtr()->GetParent(), nullptr);
    EXPECT_EQ(grandChild->GetTransformPtr()->GetParent(), child->GetTransformPtr());
    EXPECT_GE(capture.Count(kActivating), 2); // marking and collecting passes
}

TEST_F(DestroyTest, OtherObjectsAndAssetBundles)
{
    Object* bundle = CreateObjectOfClass(142, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    LogCapture capture;
    DestroyObjectImmediate(bundle, false);
    EXPECT_EQ(capture.Count("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to "
                            "destroy an asset bundle."),
              1);
    EXPECT_TRUE(Alive(bundle->GetInstanceID()));
    // DestroyObjectImmediate refuses asset bundles, so the test removes its bundle through
    // DeleteObject, which does not go through that refusal.
    DeleteObject(bundle);

    // A component without a GameObject is told and deleted.
    Object* loose = CreateObjectOfClass(54, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    const int32_t looseID = loose->GetInstanceID();
    FixtureEvents().clear();
    DestroyObjectImmediate(loose, false);
    EXPECT_FALSE(Alive(looseID));
    EXPECT_EQ(FixtureEvents(), std::vector<std::string>{"willdestroy Rigidbody"});
    // A null object has to be ignored without a crash.
    DestroyObjectImmediate(nullptr, false);
}

TEST_F(DestroyTest, DeleteObjectsByInstanceIDSkipsDeadIds)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(CreateObjectOfClass(142, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault)->GetInstanceID());
    // Leaves a list of two live ids, a dead one between them, and then an id that should belong to
    // no object.
    DeleteObject(FindObjectByInstanceID(ids[1]));
    ids.push_back(-999999);
    // Counted after the single deletion, so only the two objects still alive may be missing
    // afterwards: before - 2.
    const int before = LiveObjectCount();
    DeleteObjectsByInstanceID(ids.data(), static_cast<int>(ids.size()));
    EXPECT_EQ(LiveObjectCount(), before - 2);
    for (int32_t id : ids)
        EXPECT_FALSE(Alive(id));

    // A list grows past its counted capacity.
    DeletionList* list = CreateDeletionList(1);
    for (int i = 0; i < 5; ++i)
        AddToDeletionList(CreateObjectOfClass(142, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault), *list);
    AddToDeletionList(nullptr, *list);
    // The null takes up an entry like any other: five objects and one null make 6.
    EXPECT_EQ(list->count, 6u);
    EXPECT_GE(list->capacity, 6u);
    const int withList = LiveObjectCount();
    DeleteObjectList(list);
    // Deleting has to step over the null entry, so six entries remove five objects.
    EXPECT_EQ(LiveObjectCount(), withList - 5);
}
}
