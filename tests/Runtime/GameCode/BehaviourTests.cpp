// Behaviours and their managers: execution order, additions and removals during a pass, the enabled
// switch against the GameObject's activity, and the serialized switch.
#include <gtest/gtest.h>

#include "GameCodeTestEnvironment.h"
#include "Runtime/Serialize/MemoryCache.h"

namespace
{
// Drives behaviours through their update managers and compares the recorded calls, so order and
// membership are judged by what was really called. Make builds a GameObject with one
// RecordingBehaviour and registers it through its awake; Pass runs one Update and returns the
// calls it caused. Callbacks put in onUpdate change the lists from inside a running pass, and a
// second Pass then shows the state they left behind. TestCalls is a log shared by the tests, so it
// is emptied around a pass. TearDown destroys what is still in objects, so a test that destroys a
// GameObject itself must also erase its entry.
class BehaviourTest : public ::testing::Test
{
protected:
    void SetUp() override { TestCalls().clear(); }
    void TearDown() override
    {
        for (GameObject* go : objects)
            DestroyHierarchy(go);
        // Fails if a registration outlives its behaviour, which would leave the manager with an
        // entry for a destroyed object.
        EXPECT_TRUE(GetBehaviourManager().IsEmpty());
    }
    RecordingBehaviour* Make(const std::string& label, int order = 0, bool active = true)
    {
        GameObject* go = NewGameObject(label, active);
        objects.push_back(go);
        // The execution order must be known before the behaviour joins its managers: add it disabled.
        auto* b = static_cast<RecordingBehaviour*>(
            CreateObjectOfClass(RecordingBehaviour::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        b->label = label;
        b->executionOrder = order;
        go->AddComponentInternal(b);
        // This awake does the registering: with an active GameObject the behaviour joins its
        // managers here, under the order set above. With active set to false it stays out until
        // activation.
        b->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return b;
    }
    std::vector<std::string> Pass()
    {
        // Drops calls left by earlier steps, so the result holds just those of this Update.
        TestCalls().clear();
        GetBehaviourManager().Update();
        std::vector<std::string> calls = TestCalls();
        TestCalls().clear();
        return calls;
    }
    // Kept in the order of the Make calls, so an index here matches the position of creation and
    // back() is the latest GameObject.
    std::vector<GameObject*> objects;
};

using Calls = std::vector<std::string>;

TEST_F(BehaviourTest, ExecutionOrdersAreVisitedAscending)
{
    Make("fifty", 50);
    Make("minus", -100);
    Make("zero", 0);
    EXPECT_EQ(Pass(), (Calls{"Update minus", "Update zero", "Update fifty"}));
    TestCalls().clear();
    // Pass covers just the Update manager, so the late and fixed managers are run by hand, with
    // the log cleared before each.
    GetLateBehaviourManager().Update();
    EXPECT_EQ(TestCalls(), (Calls{"LateUpdate minus", "LateUpdate zero", "LateUpdate fifty"}));
    TestCalls().clear();
    GetFixedBehaviourManager().Update();
    EXPECT_EQ(TestCalls(), (Calls{"FixedUpdate minus", "FixedUpdate zero", "FixedUpdate fifty"}));
}

TEST_F(BehaviourTest, ReAddedBehaviourMovesToTheEnd)
{
    Make("A");
    RecordingBehaviour* b = Make("B");
    Make("C");
    EXPECT_EQ(Pass(), (Calls{"Update A", "Update B", "Update C"}));
    // Switching off and on is a removal and a new addition, so B loses its middle place and goes
    // behind C, which has the same order.
    b->SetEnabled(false);
    b->SetEnabled(true);
    EXPECT_EQ(Pass(), (Calls{"Update A", "Update C", "Update B"}));
}

TEST_F(BehaviourTest, RemovalAndAdditionDuringAPass)
{
    RecordingBehaviour* a = Make("A");
    Make("B");
    RecordingBehaviour* c = Make("C");
    RecordingBehaviour* d = nullptr;
    // Runs while A is being updated: C is taken out before its turn and D joins behind the current
    // position. The callback then clears itself, so the second pass does not create another D.
    a->onUpdate = [&](RecordingBehaviour&)
    {
        c->SetEnabled(false);
        d = Make("D");
        a->onUpdate = nullptr;
    };
    // C is gone at once, while D, though already registered, waits for the next pass.
    EXPECT_EQ(Pass(), (Calls{"Update A", "Update B"}));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->IsAddedToManager());
    EXPECT_EQ(Pass(), (Calls{"Update A", "Update B", "Update D"}));
}

// A call may free the Behaviours after it: the pass must take its next node only once the call is back.
TEST_F(BehaviourTest, BehavioursDestroyedByAnEarlierCallAreSkipped)
{
    RecordingBehaviour* a = Make("A");
    for (const char* label : {"B", "C", "D", "E"})
        Make(label);
    Make("F");
    a->onUpdate = [&](RecordingBehaviour&)
    {
        // B to E go with their GameObjects, freed before the pass reaches them.
        for (int i = 1; i <= 4; ++i)
            DestroyHierarchy(objects[static_cast<size_t>(i)]);
        // Indices 1 to 4 are now dangling pointers; erasing them leaves A and F, so TearDown does
        // not destroy the others twice.
        objects.erase(objects.begin() + 1, objects.begin() + 5);
        a->onUpdate = nullptr;
    };
    EXPECT_EQ(Pass(), (Calls{"Update A", "Update F"}));
    EXPECT_EQ(Pass(), (Calls{"Update A", "Update F"}));
}

TEST_F(BehaviourTest, RemovingTheCurrentOrACalledBehaviourIsSafe)
{
    RecordingBehaviour* a = Make("A");
    RecordingBehaviour* b = Make("B");
    Make("C");
    // B removes both itself, whose call is still running, and A, whose call is over. The pass must
    // still find its way on to C.
    b->onUpdate = [&](RecordingBehaviour& self)
    {
        self.SetEnabled(false);
        a->SetEnabled(false);
    };
    EXPECT_EQ(Pass(), (Calls{"Update A", "Update B", "Update C"}));
    EXPECT_EQ(Pass(), (Calls{"Update C"}));
}

TEST_F(BehaviourTest, RemovedAndReAddedDuringThePassIsNotCalledAgain)
{
    RecordingBehaviour* a = Make("A");
    RecordingBehaviour* b = Make("B");
    a->onUpdate = [&](RecordingBehaviour&)
    {
        b->SetEnabled(false);
        b->SetEnabled(true);
        a->SetEnabled(false);
        a->SetEnabled(true);
    };
    // B had not been called yet, but its re-addition counts as new, so it waits for the next pass.
    // A, also re-added, must not get a second call.
    EXPECT_EQ(Pass(), (Calls{"Update A"}));
    a->onUpdate = nullptr;
    // B was re-added first and A after it, so the list has turned from A, B into B, A.
    EXPECT_EQ(Pass(), (Calls{"Update B", "Update A"}));
}

TEST_F(BehaviourTest, AdditionToANewExecutionOrderDuringAPassWaitsForTheNextPass)
{
    RecordingBehaviour* a = Make("A", 0);
    a->onUpdate = [&](RecordingBehaviour&)
    {
        // Order 10 lies ahead of the running order 0, so a pass that simply walked on to higher
        // orders would reach it too soon; -10 lies behind.
        Make("late", 10);
        Make("early", -10);
        a->onUpdate = nullptr;
    };
    EXPECT_EQ(Pass(), (Calls{"Update A"}));
    EXPECT_EQ(Pass(), (Calls{"Update early", "Update A", "Update late"}));
}

// Removals between passes leave gaps that the next pass closes up; a later removal must still find its own
// Behaviour after the rest have moved.
TEST_F(BehaviourTest, RemovalsBetweenPassesKeepTheOrderOfTheRest)
{
    Make("A");
    RecordingBehaviour* b = Make("B");
    Make("C");
    RecordingBehaviour* d = Make("D");
    RecordingBehaviour* e = Make("E");
    Make("F");
    EXPECT_EQ(Pass(), (Calls{"Update A", "Update B", "Update C", "Update D", "Update E", "Update F"}));
    b->SetEnabled(false);
    d->SetEnabled(false);
    EXPECT_EQ(Pass(), (Calls{"Update A", "Update C", "Update E", "Update F"}));
    // E was fifth in the first pass and is third after B and D have gone. Removing it by its old
    // place would miss it or hit another behaviour.
    e->SetEnabled(false);
    EXPECT_EQ(Pass(), (Calls{"Update A", "Update C", "Update F"}));
    b->SetEnabled(true);
    EXPECT_EQ(Pass(), (Calls{"Update A", "Update C", "Update F", "Update B"}));
    // Repeating the pass shows that the re-added B stays where it is and is not called twice.
    EXPECT_EQ(Pass(), (Calls{"Update A", "Update C", "Update F", "Update B"}));
}

// A long list: the first call destroys Behaviours a few to many places ahead of it.
TEST_F(BehaviourTest, ALongListSkipsTheBehavioursAnEarlierCallDestroyed)
{
    Calls expected;
    RecordingBehaviour* first = nullptr;
    for (int i = 0; i < 40; ++i)
    {
        const std::string label = "L" + std::to_string(i);
        RecordingBehaviour* made = Make(label);
        if (i == 0)
            first = made;
        // Survivors are L0 to L2 and L31 to L39, so 12 of the 40 calls are expected.
        if (i < 3 || i > 30)
            expected.push_back("Update " + label);
    }
    first->onUpdate = [&](RecordingBehaviour&)
    {
        for (int i = 3; i <= 30; ++i)
            DestroyHierarchy(objects[static_cast<size_t>(i)]);
        // The end is exclusive: this erases entries 3 to 30, the same 28 that were just destroyed.
        objects.erase(objects.begin() + 3, objects.begin() + 31);
        first->onUpdate = nullptr;
    };
    EXPECT_EQ(Pass(), expected);
    EXPECT_EQ(Pass(), expected);
}

TEST_F(BehaviourTest, DisablingOnAnInactiveGameObjectOnlyStoresTheSwitch)
{
    RecordingBehaviour* b = Make("B", 0, false);
    EXPECT_FALSE(b->IsAddedToManager());
    b->SetEnabled(false);
    EXPECT_FALSE(b->GetEnabled());
    // Activation respects the stored switch, so the behaviour stays out until SetEnabled(true),
    // which registers it at once because the GameObject is now active.
    objects.back()->Activate();
    EXPECT_FALSE(b->IsAddedToManager());
    EXPECT_EQ(Pass(), Calls{});
    b->SetEnabled(true);
    EXPECT_TRUE(b->IsAddedToManager());
    EXPECT_EQ(Pass(), Calls{"Update B"});
}

TEST_F(BehaviourTest, ActivationRegistersAndDeactivationUnregisters)
{
    RecordingBehaviour* b = Make("B", 0, false);
    EXPECT_EQ(Pass(), Calls{});
    objects.back()->Activate();
    EXPECT_TRUE(b->IsAddedToManager());
    EXPECT_EQ(Pass(), Calls{"Update B"});
    objects.back()->SetActive(false);
    EXPECT_FALSE(b->IsAddedToManager());
    // Deactivation takes the behaviour out of its managers but leaves its own switch on, so a
    // later activation can register it again.
    EXPECT_TRUE(b->GetEnabled());
    EXPECT_EQ(Pass(), Calls{});
}

TEST_F(BehaviourTest, SetEnabledWithTheCurrentValueDoesNothingEvenOutOfStep)
{
    RecordingBehaviour* b = Make("B");
    // Put the registration out of step behind the switch's back.
    b->RemoveFromManager();
    // The switch is already on, so this returns without comparing it with the real registration
    // and the pass stays empty.
    b->SetEnabled(true);
    EXPECT_EQ(Pass(), Calls{});
    EXPECT_TRUE(b->IsAddedToManager());
    // Puts the registration back in step with IsAddedToManager, which stayed true throughout,
    // before TearDown destroys the behaviour.
    b->AddToManager();
}

TEST_F(BehaviourTest, BehaviourWithoutAGameObjectIsNeverRegistered)
{
    // Made without Make, so it has no GameObject and no entry in objects; the test deletes it
    // itself.
    auto* b = static_cast<RecordingBehaviour*>(
        CreateObjectOfClass(RecordingBehaviour::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    b->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_FALSE(b->IsAddedToManager());
    // Going off first makes the following SetEnabled(true) a real change, since a call with the
    // current value does nothing.
    b->SetEnabled(false);
    b->SetEnabled(true);
    EXPECT_FALSE(b->IsAddedToManager());
    DeleteObject(b);
}

TEST_F(BehaviourTest, EnabledSwitchIsOneByteAlignedToFour)
{
    RecordingBehaviour* b = Make("B");
    b->SetEnabled(false);
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*b, bytes, kSkipOwnerReference);
    // One byte holds the switch and three pad it to four. A change of this layout would break data
    // already written.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 0, 0}));
    bytes[0] = 1;
    ReadObjectFromVector(*b, bytes, kSkipOwnerReference);
    EXPECT_TRUE(b->GetEnabled());
    // Reading does not register; the awake after loading does.
    EXPECT_FALSE(b->IsAddedToManager());
    b->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_TRUE(b->IsAddedToManager());
}

// Needs no fixture, as it reads the class registry and creates no behaviour.
TEST(BehaviourClassTest, IsAbstractAndDerivesFromComponent)
{
    const ClassRecord* record = GetClassRecord(Behaviour::kClassID);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isAbstract);
    EXPECT_EQ(record->className, "Behaviour");
    EXPECT_EQ(GetBaseClassID(Behaviour::kClassID), Component::kClassID);
}
}
