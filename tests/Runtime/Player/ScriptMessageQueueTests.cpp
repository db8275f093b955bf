// The native script-message queue: posting order, receivers by name and path, inactive and missing
// receivers, objects without the method, messages posted during the pass (delivered in the next one),
// null texts, and posts from other threads.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Player/ScriptMessageQueue.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/LogCapture.h"

namespace
{
// Checks how posted script messages travel through one global queue: posting only stores them, and
// a SendMessage pass looks up each receiver by name or path and hands the message to the installed
// receiver function. The recording receiver stands in for the scripts, accepting the methods
// listed in gKnown and noting each accepted call in gDelivered. The queue outlives the fixture, so
// each test ends with a pass that leaves it empty. The objects are built anew for each fixture
// test.
struct Delivery
{
    std::string object;
    std::string method;
    int kind;
    std::string text;
};
// Accepted calls in the order they were made; refused ones do not appear.
std::vector<Delivery> gDelivered;
// Methods the recording receiver answers, as "object.method".
std::vector<std::string> gKnown;

// Returning false tells the queue that the object has no such method, which it then reports. The
// check comes before any recording or reposting, so a refused message leaves no trace here.
bool RecordingReceiver(GameObject& gameObject, const char* method, const ScriptMessageValue& argument)
{
    const std::string key = std::string(gameObject.GetName()) + "." + method;
    bool known = false;
    for (const std::string& entry : gKnown)
        known = known || entry == key;
    if (!known)
        return false;
    gDelivered.push_back(Delivery{gameObject.GetName(), method, argument.kind, argument.text});
    // A method that posts to itself from inside the call, once or on every call.
    if (std::string(method) == "Echo" && argument.text == "first")
        VornaPostScriptMessage(gameObject.GetName(), "Echo", "second");
    // Reposts without a condition, so the chain goes on for as long as the method stays in gKnown.
    if (std::string(method) == "Again")
        VornaPostScriptMessage(gameObject.GetName(), "Again", argument.text.c_str());
    return true;
}

GameObject* NewGameObject(const std::string& name, bool active = true)
{
    auto* go = static_cast<GameObject*>(
        CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    go->Reset();
    go->SetName(name.c_str());
    go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    std::string error;
    // The transform is added before activation, and the fixture needs it straight away to put the
    // child under the root.
    AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
    // An object left inactive still exists but is not found as a receiver, which is what
    // "Sleeping" is for.
    if (active)
        go->Activate();
    return go;
}

class ScriptMessageQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gDelivered.clear();
        gKnown.clear();
        SetScriptMessageReceiver(&RecordingReceiver);
        root = NewGameObject("Root");
        child = NewGameObject("Child");
        child->GetTransformPtr()->SetParent(root->GetTransformPtr());
        other = NewGameObject("Child"); // a root object with the child's name
        sleeping = NewGameObject("Sleeping", false);
    }
    void TearDown() override
    {
        // The child is left out on purpose: destroying the root's hierarchy destroys it too, and
        // naming it here would destroy it twice.
        for (GameObject* go : {root, other, sleeping})
            DestroyGameObjectHierarchy(*go);
        SetScriptMessageReceiver(nullptr);
    }
    GameObject* root = nullptr;
    GameObject* child = nullptr;
    GameObject* other = nullptr;
    GameObject* sleeping = nullptr;
};

TEST_F(ScriptMessageQueueTest, MessagesArriveInPostingOrderInOnePass)
{
    gKnown = {"Root.A", "Root.B"};
    VornaPostScriptMessage("Root", "A", "1");
    VornaPostScriptMessage("Root", "B", "2");
    VornaPostScriptMessage("Root", "A", "3");
    // Posting alone must not call any receiver; delivery waits for the pass.
    EXPECT_EQ(gDelivered.size(), 0u);
    SendMessage(GetScriptMessageQueue());
    ASSERT_EQ(gDelivered.size(), 3u);
    EXPECT_EQ(gDelivered[0].method + gDelivered[0].text, "A1");
    EXPECT_EQ(gDelivered[1].method + gDelivered[1].text, "B2");
    EXPECT_EQ(gDelivered[2].method + gDelivered[2].text, "A3");
    EXPECT_EQ(gDelivered[0].kind, kScriptMessageText);
    EXPECT_EQ(GetScriptMessageQueue().GetCount(), 0u);
}

TEST_F(ScriptMessageQueueTest, ReceiversAreFoundByRootNameOrPath)
{
    gKnown = {"Child.Hit"};
    const Transform* childTransform = child->GetTransformPtr();
    // "/Child" reaches only the root object of that name; "Root/Child" the child.
    VornaPostScriptMessage("/Child", "Hit", "root");
    VornaPostScriptMessage("Root/Child", "Hit", "path");
    // Takes the recording receiver's place for this test. Two objects are named "Child", so only
    // the instance ID tells which one was reached. It accepts everything, so no missing method is
    // reported.
    SetScriptMessageReceiver(
        [](GameObject& gameObject, const char*, const ScriptMessageValue& argument)
        {
            gDelivered.push_back(Delivery{std::to_string(gameObject.GetInstanceID()), "", 0, argument.text});
            return true;
        });
    SendMessage(GetScriptMessageQueue());
    ASSERT_EQ(gDelivered.size(), 2u);
    EXPECT_EQ(gDelivered[0].object, std::to_string(other->GetInstanceID()));
    EXPECT_EQ(gDelivered[1].object, std::to_string(childTransform->GetGameObjectPtr()->GetInstanceID()));
}

TEST_F(ScriptMessageQueueTest, MissingInactiveAndMethodlessReceiversAreReportedAndDropped)
{
    gKnown = {"Root.Known"};
    LogCapture capture;
    // The three undeliverable messages come before the good one, which shows that a failure does
    // not end the pass.
    VornaPostScriptMessage("Nobody", "Known", "x");
    VornaPostScriptMessage("Sleeping", "Known", "x");
    VornaPostScriptMessage("Root", "Unknown", "x");
    VornaPostScriptMessage("Root", "Known", "x");
    SendMessage(GetScriptMessageQueue());
    EXPECT_EQ(capture.Text(), "SendMessage: object Nobody not found!\n"
                              "SendMessage: object Sleeping not found!\n"
                              "SendMessage: object Root does not have receiver for function Unknown!\n");
    ASSERT_EQ(gDelivered.size(), 1u);
    // A second pass delivers nothing more: failed messages are dropped, not kept for another try.
    SendMessage(GetScriptMessageQueue());
    EXPECT_EQ(gDelivered.size(), 1u);
}

TEST_F(ScriptMessageQueueTest, AMessagePostedDuringThePassArrivesInTheNextPass)
{
    gKnown = {"Root.Echo", "Root.B"};
    // Echo posts "second" while "queued" is still waiting. The pass handles only the two messages
    // present when it began, so "second" is the one message left for the next pass.
    VornaPostScriptMessage("Root", "Echo", "first");
    VornaPostScriptMessage("Root", "B", "queued");
    SendMessage(GetScriptMessageQueue());
    ASSERT_EQ(gDelivered.size(), 2u);
    EXPECT_EQ(gDelivered[0].text, "first");
    EXPECT_EQ(gDelivered[1].text, "queued");
    EXPECT_EQ(GetScriptMessageQueue().GetCount(), 1u);
    SendMessage(GetScriptMessageQueue());
    ASSERT_EQ(gDelivered.size(), 3u);
    EXPECT_EQ(gDelivered[2].text, "second");
    EXPECT_EQ(GetScriptMessageQueue().GetCount(), 0u);
}

TEST_F(ScriptMessageQueueTest, AMethodPostingToItselfOnEveryCallGetsOneCallPerPass)
{
    gKnown = {"Root.Again"};
    VornaPostScriptMessage("Root", "Again", "loop");
    // Each pass ends (bounded here) with one call and leaves the repost queued; the lock is free between
    // passes, so another thread can post.
    RunWithin(10.0,
              []
              {
                  // A pass that ran until the queue was empty would never end here, as every call
                  // posts again. Three passes therefore give three calls and leave one message
                  // waiting.
                  for (int pass = 0; pass < 3; ++pass)
                      SendMessage(GetScriptMessageQueue());
              });
    EXPECT_EQ(gDelivered.size(), 3u);
    EXPECT_EQ(GetScriptMessageQueue().GetCount(), 1u);
    // Posted under a time limit so that a lock still held after a pass shows up as a timeout. The
    // waiting "Again" and this message make two.
    RunWithin(10.0, [] { VornaPostScriptMessage("Root", "Other", "from another thread"); });
    EXPECT_EQ(GetScriptMessageQueue().GetCount(), 2u);
    // With no known methods the receiver refuses "Again" before it can repost, which breaks the
    // chain and lets the last pass empty the queue for the next test.
    gKnown.clear();
    LogCapture capture;
    SendMessage(GetScriptMessageQueue());
    EXPECT_EQ(capture.Text(), "SendMessage: object Root does not have receiver for function Again!\n"
                              "SendMessage: object Root does not have receiver for function Other!\n");
    EXPECT_EQ(GetScriptMessageQueue().GetCount(), 0u);
}

TEST_F(ScriptMessageQueueTest, NullTextsArriveEmptyAndAnEmptyQueueDoesNothing)
{
    gKnown = {"Root.Empty"};
    LogCapture capture;
    SendMessage(GetScriptMessageQueue());
    EXPECT_EQ(capture.Text(), "");
    VornaPostScriptMessage("Root", "Empty", nullptr);
    // A null object name is treated as an empty one, so the report has two spaces where the name
    // would stand. The null text of the message before it is delivered as an empty string.
    VornaPostScriptMessage(nullptr, nullptr, nullptr);
    SendMessage(GetScriptMessageQueue());
    ASSERT_EQ(gDelivered.size(), 1u);
    EXPECT_EQ(gDelivered[0].text, "");
    EXPECT_EQ(capture.Text(), "SendMessage: object  not found!\n");
}

TEST_F(ScriptMessageQueueTest, PostsFromOtherThreadsAreAllKept)
{
    gKnown = {"Root.Count"};
    std::vector<std::thread> posters;
    // Four threads with 50 posts each make the 200 deliveries expected below; a post lost to a
    // race would lower the count.
    for (int t = 0; t < 4; ++t)
        posters.emplace_back(
            []
            {
                for (int i = 0; i < 50; ++i)
                    VornaPostScriptMessage("Root", "Count", "n");
            });
    RunWithin(10.0,
              [&]
              {
                  // All posters are joined before the pass, since a message posted after it had
                  // begun would not be counted.
                  for (std::thread& poster : posters)
                      poster.join();
              });
    SendMessage(GetScriptMessageQueue());
    EXPECT_EQ(gDelivered.size(), 200u);
}

// Runs without the fixture, so it clears the receiver and destroys its object itself. The object
// is found by name, and the report is about the missing method, not a missing object.
TEST(ScriptMessageQueueWithoutBridgeTest, WithoutTheBridgeNoComponentReceives)
{
    LogCapture capture;
    SetScriptMessageReceiver(nullptr);
    GameObject* go = NewGameObject("Lonely");
    VornaPostScriptMessage("Lonely", "OnAd", "done");
    SendMessage(GetScriptMessageQueue());
    EXPECT_EQ(capture.Text(), "SendMessage: object Lonely does not have receiver for function OnAd!\n");
    DestroyGameObjectHierarchy(*go);
}
} // namespace
