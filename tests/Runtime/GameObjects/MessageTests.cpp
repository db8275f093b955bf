// Native messages: numbering, conflicting definitions, inheritance of handlers, the parameter check,
// dispatch over a component list, the script-behaviour general handler and delivery from back-reference lists.
#include <gtest/gtest.h>

#include "GameObjectTestClasses.h"
#include "Runtime/Utilities/BackRefList.h"
#include "tests/support/LogCapture.h"

namespace
{
// Runs the native message table and its dispatch on live objects and reads the results from the
// shared event list that the test components write to. The table is the single one that
// GetNativeMessageTable returns, filled before a test body starts, so conflicts found at
// registration are looked up in the startup log. SetUp empties the event list, and tests that
// build objects first empty it again just before sending, so that only the sends are compared. A
// test that changes the table's handler bits has to put them back, since the other tests read the
// same table.
class MessageTest : public ::testing::Test
{
protected:
    void SetUp() override { TestEvents().clear(); }
    MessageHandler& Table() { return GetNativeMessageTable(); }
};

TEST_F(MessageTest, NumberingIsBytewiseAlphabetical)
{
    // Indices run without gaps from 0 to 59, so a message added to the table shifts the ones that
    // sort after it, and the numbers expected here shift with them.
    EXPECT_EQ(Table().GetMessageCount(), 60);
    EXPECT_EQ(kForceRecreateCollider.messageID, 0);
    EXPECT_EQ(kShiftLightmapIndex.messageID, 59);
    EXPECT_EQ(kAnimatorIK.messageID, 1);
    EXPECT_EQ(kTransformChanged.messageID, 47);
    EXPECT_EQ(kDidAddComponent.messageID, 20);
    EXPECT_EQ(kLayersChanged.messageID, 34);
    EXPECT_EQ(kOnWillRenderObject.messageID, 56);
    // An identifier can exist without a place in the table: its index stays -1, and a lookup by
    // name gives the same answer.
    EXPECT_EQ(kDestroyedComponent.messageID, -1);
    EXPECT_EQ(Table().MessageNameToIndex("OnDestroyedComponent"), -1);
    EXPECT_STREQ(Table().GetMessageName(12), "OnCollisionEnter");
    EXPECT_EQ(Table().GetMessageParameterClassID(13), kMessageDataCollision2D);
    for (int i = 0; i < Table().GetMessageCount(); ++i)
        EXPECT_EQ(Table().GetMessageIdentifier(i).messageID, i);
}

TEST_F(MessageTest, ConflictingDefinitionsAreReportedAndTheFirstStays)
{
    // The conflicts are reported while the table is being built, too early for a LogCapture made
    // in the test body.
    const std::string& log = StartupLogText();
    EXPECT_NE(log.find("There are conflicting options of the message: OnLayersChanged"), std::string::npos);
    EXPECT_NE(log.find("There are conflicting definitions of the message: OnJointBreak. The parameter of one message "
                       "has to be the same across all definitions of that message."),
              std::string::npos);
    // A conflict leaves the message usable: the options stay 0 and the parameter stays a float, as
    // in the definition that came first.
    EXPECT_EQ(Table().GetMessageIdentifier(kLayersChanged.messageID).options, 0);
    EXPECT_EQ(Table().GetMessageParameterClassID(kJointBreak.messageID), kMessageDataFloat);
}

TEST_F(MessageTest, WrongParameterTypeIsRefused)
{
    EXPECT_NE(StartupLogText().find("The message: OnTransformChanged in the class with classID: 232 uses a parameter "
                                    "type that is different from the message's parameter type: 100002 != 100000."),
              std::string::npos);
    // The refusal covers the one mismatched handler, not the class, which keeps its handler for
    // OnDidModifyMesh.
    EXPECT_FALSE(Table().HasMessageCallback(WrongParameterComponent::kClassID, kTransformChanged.messageID));
    EXPECT_TRUE(Table().HasMessageCallback(WrongParameterComponent::kClassID, kDidModifyMesh.messageID));
    // A parameter ClassID equal to the message's is accepted.
    EXPECT_TRUE(Table().HasMessageCallback(RecorderComponent::kClassID, kDidAddComponent.messageID));
}

TEST_F(MessageTest, DerivedClassesInheritTheirBasesHandlers)
{
    const int meshCollider = TestMeshCollider::kClassID;
    EXPECT_TRUE(Table().HasMessageCallback(meshCollider, kTransformChanged.messageID));
    EXPECT_TRUE(Table().HasMessageCallback(meshCollider, kLayersChanged.messageID));
    EXPECT_TRUE(Table().HasMessageCallback(meshCollider, kDidDeleteMesh.messageID));
    // Inheritance runs from base to derived only: the mesh collider's own handler does not appear
    // on its base.
    EXPECT_FALSE(Table().HasMessageCallback(TestCollider::kClassID, kDidDeleteMesh.messageID));
    EXPECT_FALSE(Table().HasMessageCallback(Transform::kClassID, kLayersChanged.messageID));

    GameObject* go = NewGameObject("collider");
    TestMeshCollider* collider = NewComponent<TestMeshCollider>();
    go->AddComponentInternal(collider);
    TestEvents().clear();
    MessageData data;
    data.SetInt(1);
    go->SendNativeMessage(kTransformChanged, data);
    MessageData none;
    go->SendNativeMessage(kDidDeleteMesh, none);
    // One object answers both sends, the first through the handler of its base class and the
    // second through its own.
    const std::vector<std::string> expected = {"Collider MeshCollider OnTransformChanged",
                                               "MeshCollider MeshCollider OnDidModifyMeshDelete"};
    EXPECT_EQ(TestEvents(), expected);
    DestroyAll({go});
}

// Whether any class handles a message, against the class-by-class bits; switching every handling class
// off leaves none, and switching them on again restores the answer.
TEST_F(MessageTest, AnyHandlerOfAMessageFollowsTheClassBits)
{
    // Works the answer out slowly, class by class, as the reference that HasAnyMessageCallback
    // must agree with at any moment.
    auto anyByClass = [&](int message)
    {
        for (int c = 0; c < Table().GetClassCount(); ++c)
            if (Table().HasMessageCallback(c, message))
                return true;
        return false;
    };
    for (int m = 0; m < Table().GetMessageCount(); ++m)
        EXPECT_EQ(Table().HasAnyMessageCallback(m), anyByClass(m)) << Table().GetMessageName(m);
    // Valid indices are 0 to count - 1; the first index on either side of that range is answered
    // with false.
    EXPECT_FALSE(Table().HasAnyMessageCallback(-1));
    EXPECT_FALSE(Table().HasAnyMessageCallback(Table().GetMessageCount()));

    const int message = kDidDeleteMesh.messageID;
    std::vector<int> handling;
    // The handling classes are collected before any is switched off, because the bits cleared
    // below are the only record of what to restore.
    for (int c = 0; c < Table().GetClassCount(); ++c)
        if (Table().HasMessageCallback(c, message))
            handling.push_back(c);
    // With no handling class the checks below would show nothing, and handling.back() would be
    // undefined.
    ASSERT_FALSE(handling.empty());
    for (int c : handling)
        Table().SetMessageCallbackEnabled(c, message, false);
    EXPECT_FALSE(Table().HasAnyMessageCallback(message));
    // One class out of the whole set is enough to turn the answer back to true.
    Table().SetMessageCallbackEnabled(handling.back(), message, true);
    EXPECT_TRUE(Table().HasAnyMessageCallback(message));
    // Restores the shared table for the other tests. The last class is already on and is enabled a
    // second time here.
    for (int c : handling)
        Table().SetMessageCallbackEnabled(c, message, true);
    EXPECT_EQ(Table().HasAnyMessageCallback(message), anyByClass(message));
}

TEST_F(MessageTest, ClassIDsAtAndAboveTheBuiltInRangeGetTheirHandlers)
{
    // Its own handler at the first ClassID past the range; inherited ones far above it.
    EXPECT_GT(Table().GetClassCount(), HighIDMeshCollider::kClassID);
    EXPECT_TRUE(Table().HasMessageCallback(HighIDRecorderComponent::kClassID, kDidModifyMesh.messageID));
    // The two high classes have different handlers, checked in both directions, so a row mixed up
    // with its neighbour's would show.
    EXPECT_FALSE(Table().HasMessageCallback(HighIDRecorderComponent::kClassID, kLayersChanged.messageID));
    EXPECT_TRUE(Table().HasMessageCallback(HighIDMeshCollider::kClassID, kDidDeleteMesh.messageID));
    EXPECT_TRUE(Table().HasMessageCallback(HighIDMeshCollider::kClassID, kLayersChanged.messageID));
    EXPECT_FALSE(Table().HasMessageCallback(HighIDMeshCollider::kClassID, kDidModifyMesh.messageID));

    HighIDRecorderComponent* recorder = NewComponent<HighIDRecorderComponent>();
    HighIDMeshCollider* collider = NewComponent<HighIDMeshCollider>();
    TestEvents().clear();
    MessageData none;
    // Neither component has been added to a GameObject; the free function delivers straight to the
    // object it is given.
    SendNativeMessage(*recorder, kDidModifyMesh, none);
    SendNativeMessage(*collider, kDidDeleteMesh, none);
    SendNativeMessage(*collider, kLayersChanged, none);
    const std::vector<std::string> expected = {"Collider TestHighIDRecorder OnDidModifyMesh",
                                               "MeshCollider TestHighIDMeshCollider OnDidModifyMeshDelete",
                                               "Collider TestHighIDMeshCollider OnLayersChanged"};
    EXPECT_EQ(TestEvents(), expected);
    DeleteObject(recorder);
    DeleteObject(collider);
}

TEST_F(MessageTest, HandlerAddingAComponentSeesItReceiveTheSameMessage)
{
    GameObject* go = NewGameObject("adder");
    go->AddComponentInternal(NewComponent<AdderComponent>());
    TestEvents().clear();
    MessageData data;
    go->SendNativeMessage(kDidModifyMesh, data);
    ASSERT_EQ(go->GetComponentCount(), 3);
    // The handler adds the component in the middle of the send: it awakes, gets OnDidAddComponent,
    // and only then does the outer send go on and reach it. A component count fixed before the
    // loop would lose the last event.
    const std::vector<std::string> expected = {"message adder OnDidModifyMesh", "awake added 8",
                                               "message added OnDidAddComponent", "message added OnDidModifyMesh"};
    EXPECT_EQ(TestEvents(), expected);
    DestroyAll({go});
}

TEST_F(MessageTest, SendingToOneObjectAndFromAComponent)
{
    GameObject* go = NewGameObject("pair");
    RecorderComponent* a = NewComponent<RecorderComponent>("a");
    RecorderComponent* b = NewComponent<RecorderComponent>("b");
    go->AddComponentInternal(a);
    go->AddComponentInternal(b);
    TestEvents().clear();
    MessageData data;
    // The free function addresses b alone, so a stays silent although both share a GameObject.
    SendNativeMessage(*b, kDidModifyMesh, data);
    EXPECT_EQ(TestEvents(), std::vector<std::string>{"message b OnDidModifyMesh"});
    TestEvents().clear();
    // The member function sends through the component's GameObject instead, so a and b both record
    // it, the sender included.
    a->SendNativeMessage(kDidModifyMesh, data);
    EXPECT_EQ(TestEvents().size(), 2u);

    RecorderComponent* loose = NewComponent<RecorderComponent>("loose");
    TestEvents().clear();
    // Without a GameObject there is nothing to send through, and the component does not receive
    // its own message either.
    loose->SendNativeMessage(kDidModifyMesh, data);
    EXPECT_TRUE(TestEvents().empty());
    DeleteObject(loose);
    DestroyAll({go});
}

TEST_F(MessageTest, ScriptBehaviourGetsScriptMessagesItHasMethodsFor)
{
    // The table's bit is per class and says nothing about one script's methods; WillHandleMessage
    // below also depends on the instance, so OnApplicationPause, missing from the list, gives
    // false.
    EXPECT_TRUE(Table().HasMessageCallback(TestScriptBehaviour::kClassID, kApplicationQuit.messageID));
    EXPECT_FALSE(Table().HasMessageCallback(TestScriptBehaviour::kClassID, kTransformChanged.messageID));

    GameObject* go = NewGameObject("scripted");
    TestScriptBehaviour* script = NewComponent<TestScriptBehaviour>();
    script->methods = {"OnApplicationQuit", "OnPreCull", "OnWillRenderObject"};
    go->AddComponentInternal(script);
    EXPECT_TRUE(go->WillHandleMessage(kApplicationQuit));
    EXPECT_FALSE(go->WillHandleMessage(kApplicationPause));
    EXPECT_FALSE(go->WillHandleMessage(kTransformChanged));

    MessageData data;
    go->SendNativeMessage(kApplicationQuit, data);
    go->SendNativeMessage(kApplicationPause, data);
    go->SendNativeMessage(kPreCull, data);
    // Disabling does not silence everything: OnApplicationQuit still arrives, while OnPreCull,
    // delivered a moment ago, no longer does.
    script->enabled = false;
    go->SendNativeMessage(kApplicationQuit, data);
    for (const MessageIdentifier* m : {&kOnWillRenderObject, &kPreCull, &kPostRender, &kPreRender, &kAnimatorMove,
                                       &kAnimatorIK, &kDidVelocityChange})
        go->SendNativeMessage(*m, data);
    // Quit and pre-cull while enabled, then quit while disabled. The pause has no method, and the
    // seven messages sent last add nothing.
    const std::vector<std::string> expected = {"script OnApplicationQuit", "script OnPreCull",
                                               "script OnApplicationQuit"};
    EXPECT_EQ(TestEvents(), expected);
    DestroyAll({go});
}

TEST_F(MessageTest, MessageDataCarriesEachKind)
{
    // One object is reused throughout, so each setter has to replace the type along with the
    // value.
    MessageData d;
    d.SetInt(-7);
    EXPECT_EQ(d.type, kMessageDataInt);
    EXPECT_EQ(d.GetInt(), -7);
    d.SetBool(true);
    EXPECT_TRUE(d.GetBool());
    d.SetFloat(2.5f);
    EXPECT_EQ(d.GetFloat(), 2.5f);
    EXPECT_EQ(d.type, kMessageDataFloat);
}
}

namespace
{
// Back-reference lists live below the message system and deliver through the dispatcher the table
// installs: one receiver, by message index, only when its class handles the message.
TEST_F(MessageTest, BackReferenceListsDeliverThroughTheTable)
{
    GameObject* go = NewGameObject("mesh user");
    TestMeshCollider* collider = NewComponent<TestMeshCollider>();
    go->AddComponentInternal(collider);
    BackRefList list;
    BackRefNode toCollider(collider), toGameObject(go);
    list.AddNode(toCollider);
    list.AddNode(toGameObject);

    TestEvents().clear();
    list.SendNativeMessage(kDidDeleteMesh.messageID);
    // One event from two nodes: the GameObject is in the list but its class has no handler, and it
    // does not pass the message on to its collider, which would then record it twice.
    EXPECT_EQ(TestEvents(), std::vector<std::string>{"MeshCollider MeshCollider OnDidModifyMeshDelete"});

    TestEvents().clear();
    // An index just past the end or below zero reaches no receiver.
    list.SendNativeMessage(Table().GetMessageCount());
    list.SendNativeMessage(-1);
    EXPECT_TRUE(TestEvents().empty());

    // The nodes are cleared while the list and the objects they refer to still exist.
    toCollider.Clear();
    toGameObject.Clear();
    DestroyAll({go});
}
}
