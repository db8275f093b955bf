// The user authorization record on its default services: the pending operation completed and released
// (the dialog game object with its script is tested with the scripting bridge, tests/Runtime/Mono/Bridge).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/Component.h"
#include "Runtime/GameObjects/ComponentRequirements.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "tests/support/GameObjectTestSupport.h"
#include "Runtime/Misc/UserAuthorization.h"
#include "Runtime/Persistence/AsyncOperation.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/LogCapture.h"

namespace
{
// Done at once; records each completion on the object its callback names.
class TestOperation : public AsyncOperation
{
public:
    bool IsDone() override { return true; }
    float GetProgress() override { return 1.0f; }
};

// The completion lambdas capture nothing, so they report through this global.
std::vector<std::string> g_Events;

class UserAuthorizationDefaults : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ClassRegistryBuilder builder;
        builder.Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform});
        FinishWithMessageTables(builder, {});
        // Runs after the registry has been built with its three classes; the suite's teardown
        // undoes the two steps in reverse order.
        InitializeComponentRequirements();
    }
    static void TearDownTestSuite()
    {
        CleanupComponentRequirements();
        ClassRegistryBuilder::Teardown();
    }
    void SetUp() override { g_Events.clear(); }
    void TearDown() override
    {
        UserAuthorizationState& state = GetAuthorizationState();
        // The record holds the dialog as an instance ID, so it is looked up first and destroyed
        // only if it still resolves. This has to come before the reset below, which forgets the
        // ID.
        if (Object* dialog = PPtrBase::Dereference(state.dialog))
            DestroyObjectImmediate(dialog, false);
        // The record outlives each test, so it goes back to its start values: granted 3, nothing
        // requested, no operation, no dialog.
        state = UserAuthorizationState{3, 0, nullptr, 0};
    }
};

TEST_F(UserAuthorizationDefaults, ReplyCompletesAndReleasesThePendingOperation)
{
    GameObject& receiver = CreateGameObjectWithComponents("Receiver", {"Transform"});
    auto* operation = new TestOperation;
    // With two references, the reply's release leaves one, and the operation can still be read
    // afterwards.
    operation->Retain(); // the test's own reference; the record owns the other
    operation->SetCompletionCallback([](Object* object, void*) { g_Events.push_back(object->GetName()); }, &receiver,
                                     nullptr, [](void*) { g_Events.push_back("cleanup"); });
    UserAuthorizationState& state = GetAuthorizationState();
    state.requested = 2;
    state.pendingOperation = operation;

    ReplyToUserAuthorizationRequest(false, false);
    EXPECT_EQ(state.pendingOperation, nullptr);
    // The order matters: the callback runs first, with the receiver as its object, then the
    // cleanup of its user data, each exactly once.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"Receiver", "cleanup"}));
    EXPECT_EQ(operation->GetRetainCount(), 1);
    EXPECT_FALSE(operation->HasCompletionCallback());
    // Drops the last reference, so the operation must not be used after this.
    operation->Release();
    DestroyObjectImmediate(&receiver, false);
}
} // namespace
