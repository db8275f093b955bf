// The user authorization record on its default services: the dialog game object made, found and
// destroyed through the engine core, and the pending operation completed and released.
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
#include "StandIns/ScriptingBridge/ScriptingBridgeStandInControl.h"
#include "tests/support/GameObjectTestSupport.h"
#include "Runtime/Misc/UserAuthorization.h"
#include "Runtime/Persistence/AsyncOperation.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/LogCapture.h"

namespace
{
class TestBehaviour : public Component
{
public:
    TestBehaviour(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return 114; }
};

// Done at once; records each completion on the object its callback names.
class TestOperation : public AsyncOperation
{
public:
    bool IsDone() override { return true; }
    float GetProgress() override { return 1.0f; }
};

std::vector<std::string> g_Events;

class UserAuthorizationDefaults : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ClassRegistryBuilder builder;
        builder.Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform});
        FinishWithMessageTables(builder, {.extraRecords = []
                                          {
                                              ::RegisterClass(8, 2, "Behaviour", 64, nullptr, true);
                                              ::RegisterClass(114, 8, "MonoBehaviour", 64, ProduceObject<TestBehaviour>,
                                                              false);
                                          }});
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
        if (Object* dialog = PPtrBase::Dereference(state.dialog))
            DestroyObjectImmediate(dialog, false);
        state = UserAuthorizationState{3, 0, nullptr, 0};
        StandInResetScripting();
    }
    static int LiveObjects() { return FindObjectsOfType(0, nullptr, false); }
};

std::vector<int> ClassIDsOf(GameObject& gameObject)
{
    std::vector<int> ids;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        ids.push_back(gameObject.GetComponentClassIDAtIndex(i));
    return ids;
}

TEST_F(UserAuthorizationDefaults, DialogIsAHiddenGameObjectWithTheScriptBehaviour)
{
    StandInCreateScript("UserAuthorizationDialog", StandInCreateScriptClass("UserAuthorizationDialog", "VornaEngine"));
    const int before = LiveObjects();
    UserAuthorizationState& state = GetAuthorizationState();
    state.requested = 1;

    MonoBehaviour* behaviour = GetUserAuthorizationDialog();
    ASSERT_NE(state.dialog, 0);
    Object* object = PPtrBase::Dereference(state.dialog);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->IsDerivedFrom(GameObject::kClassID));
    GameObject& dialog = *static_cast<GameObject*>(object);
    EXPECT_STREQ(dialog.GetName(), "");
    EXPECT_EQ(dialog.GetHideFlags(), 1);
    EXPECT_EQ(ClassIDsOf(dialog), (std::vector<int>{4, 114}));
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(reinterpret_cast<Component*>(behaviour), dialog.QueryComponentExactClassID(114));

    EXPECT_EQ(GetUserAuthorizationDialog(), behaviour) << "the same dialog serves every event";
    EXPECT_EQ(LiveObjects(), before + 3);

    ReplyToUserAuthorizationRequest(true, false);
    EXPECT_EQ(GetUserAuthorizationDialog(), nullptr);
    EXPECT_EQ(PPtrBase::Dereference(state.dialog), nullptr) << "destroyed at once";
    EXPECT_EQ(LiveObjects(), before);
}

TEST_F(UserAuthorizationDefaults, WithoutTheDialogScriptTheObjectHasNoBehaviour)
{
    LogCapture capture;
    GetAuthorizationState().requested = 2;
    EXPECT_EQ(GetUserAuthorizationDialog(), nullptr);
    Object* object = PPtrBase::Dereference(GetAuthorizationState().dialog);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(ClassIDsOf(*static_cast<GameObject*>(object)), (std::vector<int>{4}));
    EXPECT_NE(capture.Text().find("Can't add component because class 'UserAuthorizationDialog' doesn't exist!"),
              std::string::npos);
}

TEST_F(UserAuthorizationDefaults, ReplyCompletesAndReleasesThePendingOperation)
{
    GameObject& receiver = CreateGameObjectWithComponents("Receiver", {"Transform"});
    auto* operation = new TestOperation;
    operation->Retain(); // the test's own reference; the record owns the other
    operation->SetCompletionCallback([](Object* object, void*) { g_Events.push_back(object->GetName()); }, &receiver,
                                     nullptr, [](void*) { g_Events.push_back("cleanup"); });
    UserAuthorizationState& state = GetAuthorizationState();
    state.requested = 2;
    state.pendingOperation = operation;

    ReplyToUserAuthorizationRequest(false, false);
    EXPECT_EQ(state.pendingOperation, nullptr);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"Receiver", "cleanup"}));
    EXPECT_EQ(operation->GetRetainCount(), 1);
    EXPECT_FALSE(operation->HasCompletionCallback());
    operation->Release();
    DestroyObjectImmediate(&receiver, false);
}
} // namespace
