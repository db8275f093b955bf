// The engine's native messages delivered to script components on the started runtime: the argument of
// each data kind, components without the method, disabled components, and message methods that return
// an enumerator.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Mono/Bridge/Coroutine.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "libzentu/vm/Api.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

namespace
{

// Sends native messages to game objects carrying fixture scripts and compares the calls those
// scripts record. TakeCalls returns the recorded calls and empties the record, so tests call it
// after adding a script or changing its state to leave only what the message itself caused.
// LogCapture shows whether a delivery was refused with a message, and Frame advances the runtime
// for the coroutine test.
class NativeMessagesTest : public ScriptComponentTest
{
protected:
    static Transform& TransformOf(GameObject& gameObject)
    {
        return *static_cast<Transform*>(gameObject.QueryComponentByClassID(Transform::kClassID));
    }
    // Walks the behaviour's linked list, so it counts the coroutines still attached to it; 0 means
    // that all have ended.
    static int CoroutineCount(const MonoBehaviour& behaviour)
    {
        int count = 0;
        for (Coroutine* coroutine = behaviour.GetFirstCoroutine(); coroutine != nullptr; coroutine = coroutine->next)
            ++count;
        return count;
    }
};

TEST_F(NativeMessagesTest, EachDataKindReachesTheScriptAsItsArgument)
{
    GameObject& holder = NewGameObject();
    AddScript(holder, "Touched");
    GameObject& other = NewGameObject();
    Transform& otherTransform = TransformOf(other);
    TakeCalls();

    struct Case
    {
        const MessageIdentifier* message;
        MessageData data;
        std::string expected;
    };
    // Left unset: the message without an argument is sent with it.
    MessageData none;
    MessageData paused;
    paused.SetBool(true);
    MessageData force;
    // The script records floats with two decimals, so 2.5 is expected as "2.50".
    force.SetFloat(2.5f);
    MessageData level;
    level.SetInt(-3);
    MessageData collider;
    // Objects travel as a class ID with a pointer; the script's record shows the instance ID,
    // which proves that the same object arrived.
    collider.SetObject(Transform::kClassID, &otherTransform);
    const Case cases[] = {
        {&kTransformChildrenChanged, none, "OnTransformChildrenChanged"},
        {&kApplicationPause, paused, "OnApplicationPause true"},
        {&kJointBreak, force, "OnJointBreak 2.50"},
        {&kLevelWasLoaded, level, "OnLevelWasLoaded -3"},
        {&kTriggerEnter, collider, "OnTriggerEnter " + std::to_string(otherTransform.GetInstanceID())},
    };
    for (const Case& c : cases)
    {
        // The table is const, so each send works on a copy of its own.
        MessageData data = c.data;
        // Made anew for each case, so a logged line is blamed on the message that caused it.
        LogCapture log;
        holder.SendNativeMessage(*c.message, data);
        EXPECT_EQ(TakeCalls(), Calls{c.expected}) << c.message->messageName;
        EXPECT_EQ(log.Text(), "") << c.message->messageName;
    }
}

TEST_F(NativeMessagesTest, AManagedObjectOfAnotherClassThanTheParameterIsNotPassed)
{
    GameObject& holder = NewGameObject();
    AddScript(holder, "Touched");
    TakeCalls();
    MessageData hit;
    // The method's parameter is a Transform, so this wrapper is accepted and the method runs once.
    hit.SetPointer(kMessageDataScriptObject, GetOrCreateManagedWrapper(&TransformOf(holder)));
    holder.SendNativeMessage(kControllerColliderHit, hit);
    EXPECT_EQ(TakeCalls(), Calls{"OnControllerColliderHit"});

    LogCapture log;
    // Same message and data kind, but now a String: the method must not run, and exactly one log
    // line names both classes.
    hit.SetPointer(kMessageDataScriptObject, zentu::vm::ZentuApiStringNew("text"));
    holder.SendNativeMessage(kControllerColliderHit, hit);
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_EQ(log.Count("OnControllerColliderHit couldn't be called because the expected parameter Transform doesn't "
                        "match String."),
              1)
        << log.Text();
}

TEST_F(NativeMessagesTest, AComponentWithoutTheMethodIsSkipped)
{
    GameObject& holder = NewGameObject();
    AddScript(holder, "Listener");
    TakeCalls();
    MessageData data;
    data.SetBool(false);
    // Listener has no such method, so the object reports no handler, and sending anyway records
    // nothing.
    EXPECT_FALSE(holder.WillHandleMessage(kApplicationPause));
    holder.SendNativeMessage(kApplicationPause, data);
    EXPECT_EQ(TakeCalls(), Calls{});

    AddScript(holder, "Touched");
    TakeCalls();
    // The answer changes on the same game object once a component with the method is added.
    EXPECT_TRUE(holder.WillHandleMessage(kApplicationPause));
    holder.SendNativeMessage(kApplicationPause, data);
    EXPECT_EQ(TakeCalls(), Calls{"OnApplicationPause false"});
}

TEST_F(NativeMessagesTest, ADisabledComponentGetsOnlyTheMessagesForDisabledOnes)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* touched = AddScript(holder, "Touched");
    TakeCalls();
    MessageData none;
    for (bool enabled : {false, true})
    {
        touched->SetEnabled(enabled);
        // Drops whatever the change of the enabled state made the script record.
        TakeCalls();
        // kPreCull reaches the script only in the enabled round, while kTransformChildrenChanged
        // arrives in both.
        holder.SendNativeMessage(kPreCull, none);
        holder.SendNativeMessage(kTransformChildrenChanged, none);
        const Calls expected =
            enabled ? Calls{"OnPreCull", "OnTransformChildrenChanged"} : Calls{"OnTransformChildrenChanged"};
        EXPECT_EQ(TakeCalls(), expected) << "enabled " << enabled;
    }
}

TEST_F(NativeMessagesTest, AnEnumeratorReturnedByAMessageMethodRunsAsACoroutineEachTime)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* touched = AddScript(holder, "Touched");
    TakeCalls();
    MessageData none;
    holder.SendNativeMessage(kBecameVisible, none);
    holder.SendNativeMessage(kBecameVisible, none);
    EXPECT_EQ(TakeCalls(), (Calls{"OnBecameVisible 0", "OnBecameVisible 0"}));
    // Each send started its own coroutine; the second neither replaced nor joined the first.
    EXPECT_EQ(CoroutineCount(*touched), 2);
    // A null yield made in the sending frame resumes in the next one, as for any coroutine.
    EXPECT_EQ(Frame(), Calls{});
    // Both resume in this second frame, record step 1 and finish, which leaves the list empty.
    EXPECT_EQ(Frame(), (Calls{"OnBecameVisible 1", "OnBecameVisible 1"}));
    EXPECT_EQ(CoroutineCount(*touched), 0);
}

} // namespace
