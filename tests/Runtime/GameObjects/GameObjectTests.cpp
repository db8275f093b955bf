// GameObject: lookups, activation and deactivation order over a hierarchy, active lists, layer and tag
// changes, wanted notifications, hide flags and creation from code.
#include <gtest/gtest.h>

#include "GameObjectTestClasses.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "tests/support/LogCapture.h"

namespace
{
// Drives GameObjects through their public calls and compares the text events that the test
// components leave in the shared TestEvents list. A typical test builds its objects, clears the
// events of that setup, performs one step and compares the whole list, so a missing, extra or
// reordered event fails. The fixture empties the list around each of its tests; the
// GameObjectServices tests at the end run without it. The active lists are shared by the whole
// process, so each test destroys the objects it made.
class GameObjectTest : public ::testing::Test
{
protected:
    void SetUp() override { TestEvents().clear(); }
    void TearDown() override { TestEvents().clear(); }

    // The label is set before the component is attached, so the awake and add events already carry
    // it.
    RecorderComponent* AddRecorder(GameObject* go, const std::string& label)
    {
        RecorderComponent* r = NewComponent<RecorderComponent>(label);
        go->AddComponentInternal(r);
        return r;
    }
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    std::vector<std::string> EventsStartingWith(const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const std::string& e : TestEvents())
            if (e.rfind(prefix, 0) == 0)
                out.push_back(e);
        return out;
    }
};

TEST_F(GameObjectTest, ConstructionDefaultsAndTransformIsEntryZero)
{
    GameObject* go = NewGameObject("Hero");
    EXPECT_STREQ(go->GetName(), "Hero");
    EXPECT_EQ(go->GetLayer(), 0u);
    EXPECT_EQ(go->GetTag(), 0);
    EXPECT_TRUE(go->IsActive());
    ASSERT_EQ(go->GetComponentCount(), 1);
    EXPECT_EQ(go->GetComponentClassIDAtIndex(0), Transform::kClassID);
    // The cast brings both sides to Component*, the type the component list hands out.
    EXPECT_EQ(static_cast<Component*>(go->GetTransformPtr()), go->GetComponentPtrAtIndex(0));
    EXPECT_EQ(go->GetTransformPtr()->GetGameObjectPtr(), go);
    DestroyAll({go});
}

TEST_F(GameObjectTest, QueriesScanFromEntryZero)
{
    GameObject* go = NewGameObject("Q");
    RecorderComponent* a = AddRecorder(go, "a");
    RecorderComponent* b = AddRecorder(go, "b");
    // This query also accepts derived classes, so asking for Component returns the first entry,
    // the Transform.
    EXPECT_EQ(go->QueryComponentByClassID(Component::kClassID), go->GetComponentPtrAtIndex(0));
    EXPECT_EQ(go->QueryComponentExactClassID(RecorderComponent::kClassID), a);
    // The exact query ignores inheritance, and no entry has Component's own class id.
    EXPECT_EQ(go->QueryComponentExactClassID(Component::kClassID), nullptr);
    // The Transform and both recorders count as components, which gives 3; asking for the recorder
    // class leaves 2.
    EXPECT_EQ(go->CountDerivedComponents(Component::kClassID), 3);
    EXPECT_EQ(go->CountDerivedComponents(RecorderComponent::kClassID), 2);
    EXPECT_EQ(go->GetComponentIndex(b), 2);
    // Two recorders are already attached, so several components of this class may share one
    // GameObject.
    EXPECT_EQ(go->FindConflictingComponent(RecorderComponent::kClassID), nullptr);

    GameObject* other = NewGameObject("Other");
    RecorderComponent* foreign = AddRecorder(other, "foreign");
    // A component of another GameObject gives -1, and an index past the three entries gives null.
    EXPECT_EQ(go->GetComponentIndex(foreign), -1);
    EXPECT_EQ(go->GetComponentPtrAtIndex(7), nullptr);
    DestroyAll({go, other});
}

TEST_F(GameObjectTest, ComponentNamesFollowTheGameObject)
{
    GameObject* go = NewGameObject("Named");
    RecorderComponent* r = AddRecorder(go, "");
    EXPECT_STREQ(r->GetName(), "Named");
    // An attached component has no name of its own: SetName on it renames the GameObject.
    r->SetName("Renamed");
    EXPECT_STREQ(go->GetName(), "Renamed");
    RecorderComponent* loose = NewComponent<RecorderComponent>();
    EXPECT_STREQ(loose->GetName(), "TestRecorder");
    // Without a GameObject there is nothing to rename, so the class name stays.
    loose->SetName("ignored");
    EXPECT_STREQ(loose->GetName(), "TestRecorder");
    // It belongs to no GameObject, so DestroyAll would not reach it.
    DeleteObject(loose);
    DestroyAll({go});
}

TEST_F(GameObjectTest, AddComponentAwakesByActivityAndAnnouncesIt)
{
    GameObject* active = NewGameObject("A");
    GameObject* inactive = NewGameObject("I", false);
    TestEvents().clear();
    AddRecorder(active, "ra");
    AddRecorder(inactive, "ri");
    // The number is the awake mode, 8 on the active object and 0 on the inactive one. In both
    // cases the awake comes before the announcement.
    const std::vector<std::string> expected = {"awake ra 8", "message ra OnDidAddComponent", "awake ri 0",
                                               "message ri OnDidAddComponent"};
    EXPECT_EQ(TestEvents(), expected);
    DestroyAll({active, inactive});
}

TEST_F(GameObjectTest, InactiveParentKeepsChildInactiveUntilParentActivates)
{
    GameObject* parent = NewGameObject("parent", false);
    GameObject* child = NewGameObject("child", false);
    ASSERT_TRUE(child->GetTransformPtr()->SetParent(parent->GetTransformPtr()));
    AddRecorder(parent, "p");
    AddRecorder(child, "c");
    TestEvents().clear();

    // Sets the child's own flag. Its parent is still inactive, so nothing awakes and the child
    // stays off the active list.
    child->Activate();
    EXPECT_TRUE(child->IsSelfActive());
    EXPECT_FALSE(child->IsActive());
    EXPECT_TRUE(TestEvents().empty());
    EXPECT_FALSE(child->GetActiveListNode().IsLinked());

    // One call wakes the whole branch, because the child's own flag was set earlier.
    parent->Activate();
    EXPECT_TRUE(child->IsActive());
    // Children are handled before the object's own components, so c awakes before p.
    const std::vector<std::string> expected = {"awake c 8", "awake p 8"};
    EXPECT_EQ(EventsStartingWith("awake"), expected);
    EXPECT_TRUE(child->GetActiveListNode().IsLinked());
    // The child is destroyed through the hierarchy and must not be listed as well.
    DestroyAll({parent});
}

TEST_F(GameObjectTest, DeactivationReachesDeepestDescendantsFirst)
{
    GameObject* root = NewGameObject("root");
    GameObject* child = NewGameObject("child");
    GameObject* grandchild = NewGameObject("grandchild");
    child->GetTransformPtr()->SetParent(root->GetTransformPtr());
    grandchild->GetTransformPtr()->SetParent(child->GetTransformPtr());
    AddRecorder(root, "r");
    AddRecorder(child, "c");
    AddRecorder(grandchild, "g");
    TestEvents().clear();

    root->Deactivate(kNormalDeactivate);
    // The number is the deactivate operation.
    const std::vector<std::string> expected = {"deactivate g 0", "deactivate c 0", "deactivate r 0"};
    EXPECT_EQ(TestEvents(), expected);
    EXPECT_FALSE(grandchild->IsActive());
    // Deactivating the root leaves the descendants' own flags set, which is why activating the
    // root alone wakes all three again.
    EXPECT_TRUE(grandchild->IsSelfActive());

    TestEvents().clear();
    root->SetActive(true);
    const std::vector<std::string> awakened = {"awake g 8", "awake c 8", "awake r 8"};
    EXPECT_EQ(TestEvents(), awakened);

    // Deactivating an already inactive object only clears its own flag.
    child->Deactivate(kNormalDeactivate);
    // Drops the events of the first call, so the list shows only what the repeated one does.
    TestEvents().clear();
    child->Deactivate(kNormalDeactivate);
    EXPECT_TRUE(TestEvents().empty());
    DestroyAll({root});
}

TEST_F(GameObjectTest, ReparentingUnderInactiveParentRechecksActivation)
{
    GameObject* inactiveParent = NewGameObject("inactive", false);
    GameObject* go = NewGameObject("moving");
    AddRecorder(go, "m");
    TestEvents().clear();
    // The move alone triggers the check; no activation call is made on either object.
    go->GetTransformPtr()->SetParent(inactiveParent->GetTransformPtr());
    EXPECT_FALSE(go->IsActive());
    EXPECT_EQ(TestEvents(), std::vector<std::string>{"deactivate m 0"});
    DestroyAll({inactiveParent});
}

TEST_F(GameObjectTest, PersistentGameObjectIsNeverActiveInHierarchy)
{
    GameObject* go = NewGameObject("asset", false);
    // Set before Activate, so that the activation already meets a persistent object.
    go->SetPersistent(true);
    go->Activate();
    EXPECT_TRUE(go->IsSelfActive());
    EXPECT_FALSE(go->IsActive());
    go->SetPersistent(false);
    DestroyAll({go});
}

TEST_F(GameObjectTest, ReenteredActivationWalkLogsAndDoesNothing)
{
    GameObject* go = NewGameObject("busy");
    RecorderComponent* r = AddRecorder(go, "b");
    // Makes the recorder start a second walk on the same GameObject while the outer one is still
    // calling Deactivate.
    r->reenterOnDeactivate = true;
    TestEvents().clear();
    LogCapture capture;
    go->Deactivate(kNormalDeactivate);
    // The inner walk is refused with one log line, and the outer one still completes: a single
    // event, the busy state cleared and the object inactive.
    EXPECT_EQ(capture.Count("GameObject is already being activated or deactivated."), 1);
    EXPECT_EQ(TestEvents(), std::vector<std::string>{"deactivate b 0"});
    EXPECT_FALSE(go->IsActivating());
    EXPECT_FALSE(go->IsActive());
    // Switched off so that a Deactivate call during destruction would not start another walk.
    r->reenterOnDeactivate = false;
    DestroyAll({go});
}

TEST_F(GameObjectTest, ActiveListsFollowTagAndActivity)
{
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    ASSERT_NE(lists, nullptr);
    GameObject* first = NewGameObject("first");
    GameObject* second = NewGameObject("second");
    std::vector<GameObject*> untagged = lists->Collect(false);
    // Returns the list's size for an object that is not in it. Positions are compared instead of
    // the list's length, because the untagged list may hold other objects of the process.
    auto position = [](const std::vector<GameObject*>& list, GameObject* go)
    { return std::find(list.begin(), list.end(), go) - list.begin(); };
    ASSERT_LT(position(untagged, first), position(untagged, second));
    // Holds only if earlier tests have destroyed their tagged objects.
    EXPECT_TRUE(lists->Collect(true).empty());

    AddRecorder(first, "f");
    TestEvents().clear();
    // Going from tag 0 to 7 moves the object from the untagged list to the tagged one. The change
    // is announced with the same message as a change of layer.
    first->SetTag(7);
    std::vector<GameObject*> tagged = lists->Collect(true);
    ASSERT_EQ(tagged.size(), 1u);
    EXPECT_EQ(tagged[0], first);
    untagged = lists->Collect(false);
    EXPECT_EQ(std::count(untagged.begin(), untagged.end(), first), 0);
    EXPECT_EQ(TestEvents(), std::vector<std::string>{"message f OnLayersChanged"});

    // Appended at the end of the tagged list.
    second->SetTag(5);
    tagged = lists->Collect(true);
    ASSERT_EQ(tagged.size(), 2u);
    EXPECT_EQ(tagged[1], second);

    // Deactivation takes the object off the list although its tag stays 7.
    first->Deactivate(kNormalDeactivate);
    EXPECT_EQ(lists->Collect(true), std::vector<GameObject*>{second});
    DestroyAll({first, second});
    EXPECT_TRUE(lists->Collect(true).empty());
}

TEST_F(GameObjectTest, SetLayerChecksRangeAndAnnouncesChange)
{
    GameObject* go = NewGameObject("layered");
    AddRecorder(go, "l");
    TestEvents().clear();
    // 31 is the highest valid layer. 32 is refused below: the old layer stays, no message is sent
    // and the range is logged.
    go->SetLayer(31);
    EXPECT_EQ(go->GetLayer(), 31u);
    EXPECT_EQ(TestEvents(), std::vector<std::string>{"message l OnLayersChanged"});
    TestEvents().clear();
    LogCapture capture;
    go->SetLayer(32);
    EXPECT_EQ(go->GetLayer(), 31u);
    EXPECT_TRUE(TestEvents().empty());
    EXPECT_TRUE(
        capture.Contains("A game object can only be in one layer. The layer needs to be in the range [0...31]"));
    DestroyAll({go});
}

TEST_F(GameObjectTest, WantedNotificationsCombineAndAreToldOnChange)
{
    GameObject* go = NewGameObject("wants");
    RecorderComponent* a = AddRecorder(go, "a");
    RecorderComponent* b = AddRecorder(go, "b");
    TestEvents().clear();
    a->wanted = kWantsTransformChanged;
    b->wanted = kWantsCollisions2D;
    // Writing `wanted` alone has no effect on the GameObject; this call collects and combines the
    // masks.
    go->UpdateWantedNotifications();
    EXPECT_EQ(go->GetWantedNotifications(), kWantsTransformChanged | kWantsCollisions2D);
    // 264 is the two flags combined. Each component is told the whole mask, not just its own part.
    const std::vector<std::string> told = {"wanted a 264", "wanted b 264"};
    EXPECT_EQ(TestEvents(), told);

    TestEvents().clear();
    // The combined mask is the same as before, so nobody is told again.
    go->UpdateWantedNotifications();
    EXPECT_TRUE(TestEvents().empty());

    // Notifies the components in list order and marks the object as being destroyed, but does not
    // delete it.
    go->WillDestroyGameObject();
    EXPECT_TRUE(go->IsDestroying());
    const std::vector<std::string> notices = {"willdestroy a", "willdestroy b"};
    EXPECT_EQ(TestEvents(), notices);
    // Both components still want their flags, yet an object being destroyed ends up with an empty
    // mask.
    go->UpdateWantedNotifications();
    EXPECT_EQ(go->GetWantedNotifications(), 0);
    DestroyAll({go});
}

TEST_F(GameObjectTest, HideFlagsReachEveryComponent)
{
    GameObject* go = NewGameObject("hidden");
    RecorderComponent* r = AddRecorder(go, "r");
    // Entry 0 is no exception: the flags reach the Transform as well as the recorder.
    go->SetHideFlags(5);
    EXPECT_EQ(go->GetHideFlags(), 5);
    EXPECT_EQ(r->GetHideFlags(), 5);
    EXPECT_EQ(go->GetTransformPtr()->GetHideFlags(), 5);
    // Components added later take the GameObject's flags.
    EXPECT_EQ(AddRecorder(go, "late")->GetHideFlags(), 5);
    DestroyAll({go});
}

TEST_F(GameObjectTest, RemoveComponentAtIndexDetaches)
{
    GameObject* go = NewGameObject("remover");
    RecorderComponent* r = AddRecorder(go, "r");
    // Entry 0 is the Transform, so index 1 is the recorder.
    go->RemoveComponentAtIndex(1);
    EXPECT_EQ(go->GetComponentCount(), 1);
    EXPECT_EQ(r->GetGameObjectPtr(), nullptr);
    // Removal only detaches. The component is still alive without an owner and has to be deleted
    // separately.
    DeleteObject(r);
    DestroyAll({go});
}

TEST_F(GameObjectTest, CreateGameObjectWithTransformNamesAndActivates)
{
    // A null name is accepted and replaced by a default one.
    GameObject& unnamed = CreateGameObjectWithTransform(nullptr);
    EXPECT_STREQ(unnamed.GetName(), "New Game Object");
    EXPECT_TRUE(unnamed.IsActive());
    ASSERT_EQ(unnamed.GetComponentCount(), 1);
    EXPECT_EQ(unnamed.GetComponentClassIDAtIndex(0), Transform::kClassID);
    GameObject& named = CreateGameObjectWithTransform("Camera Rig");
    EXPECT_STREQ(named.GetName(), "Camera Rig");

    std::string reason;
    // A second Transform is refused: the call returns null and puts the cause into `reason`, which
    // each later failure overwrites.
    EXPECT_EQ(AddComponentUnchecked(named, Transform::kClassID, nullptr, nullptr, &reason), nullptr);
    EXPECT_EQ(reason, "Can't add a Transform component because one is already added.");
    // The class is looked up by the part after the dot, as the text below shows:
    // "VornaEngine.NoSuchThing" is reported as 'NoSuchThing'.
    EXPECT_EQ(AddComponentByName(named, "VornaEngine.NoSuchThing", &reason), nullptr);
    EXPECT_EQ(reason, "Can't add component because class 'NoSuchThing' doesn't exist!");
    // The class exists but is not a component, which has its own text, distinct from the one for
    // an unknown class.
    EXPECT_EQ(AddComponentByName(named, "GameObject", &reason), nullptr);
    EXPECT_EQ(reason, "Can't add component because 'GameObject' is not derived from Component.");
    DestroyAll({&unnamed, &named});
}
}

namespace
{
TEST(GameObjectServices, FindByTagWalksTheTaggedListInOrder)
{
    GameObject* a = NewGameObject("a");
    GameObject* b = NewGameObject("b");
    GameObject* c = NewGameObject("c", false);
    // Tagged before `a` although created after it, so the results below show the order of tagging,
    // not of creation.
    b->SetTag(5);
    a->SetTag(5);
    c->SetTag(5);
    // With several matches the one tagged first is returned. `c` has the same tag but is inactive,
    // so it appears in neither result.
    EXPECT_EQ(FindGameObjectWithTag(5), b);
    std::vector<GameObject*> found;
    FindGameObjectsWithTag(5, found);
    EXPECT_EQ(found, (std::vector<GameObject*>{b, a}));
    // A tag that no active object carries gives null.
    EXPECT_EQ(FindGameObjectWithTag(6), nullptr);
    DestroyAll({a, b, c});
}

TEST(GameObjectServices, SendToAllReachesOnlyActiveGameObjects)
{
    GameObject* active = NewGameObject("active");
    GameObject* inactive = NewGameObject("inactive", false);
    active->AddComponentInternal(NewComponent<RecorderComponent>("on"));
    inactive->AddComponentInternal(NewComponent<RecorderComponent>("off"));
    // Drops the awake and add events of the setup. This test has no fixture, so it also clears the
    // list again at its end.
    TestEvents().clear();
    MessageData data;
    // Both recorders have a handler for this message, so the single event comes from the activity
    // check and not from a lack of receivers.
    SendNativeMessageToAllGameObjects(kDidModifyMesh, data);
    EXPECT_EQ(TestEvents(), std::vector<std::string>{"message on OnDidModifyMesh"});
    TestEvents().clear();
    DestroyAll({active, inactive});
}
}
