// The user authorization record: start state, replies, and the dialog's life around a pending request.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Misc/UserAuthorization.h"

namespace
{
// A bare object under an ID chosen by the fake world, so that a lookup by that ID can find it.
class FakeGameObject : public Object
{
public:
    explicit FakeGameObject(int id) : Object(VORNA_MEMLABEL(BaseObject), kCreateObjectDefaultNoLock)
    {
        SetInstanceID(id);
    }
};

// Stands in for the engine behind the services. The map owns the live objects, so erasing an entry
// deletes its object; the counters and the list let tests check which services ran.
struct FakeWorld
{
    std::map<int32_t, std::unique_ptr<FakeGameObject>> objects;
    std::vector<AsyncOperation*> completed;
    int created = 0;
    int destroyed = 0;
    bool creationFails = false;
};
// The service lambdas capture nothing and reach the current test's world through this pointer. It
// is set only between SetUp and TearDown.
FakeWorld* g_World = nullptr;
// Only compared as an address, never dereferenced.
MonoBehaviour* const kBehaviour = reinterpret_cast<MonoBehaviour*>(0x5150);

// The entries are positional: complete an operation, find an object by ID, destroy an object,
// create the dialog, get the dialog's behaviour.
const UserAuthorizationServices kFakes = {
    [](AsyncOperation* operation) { g_World->completed.push_back(operation); },
    [](int32_t id) -> Object*
    {
        auto found = g_World->objects.find(id);
        return found != g_World->objects.end() ? found->second.get() : nullptr;
    },
    [](Object* object)
    {
        ++g_World->destroyed;
        g_World->objects.erase(object->GetInstanceID());
    },
    []() -> Object*
    {
        // Attempts are counted, so a failed creation also raises the number.
        ++g_World->created;
        if (g_World->creationFails)
            return nullptr;
        // The counter is already raised here: the first object gets -22, the second -24. An ID is
        // therefore never 0, which means no dialog, and never repeats within a test.
        const int id = -20 - 2 * g_World->created;
        g_World->objects[id] = std::make_unique<FakeGameObject>(id);
        return g_World->objects[id].get();
    },
    [](Object* gameObject) -> MonoBehaviour* { return gameObject != nullptr ? kBehaviour : nullptr; },
};

class UserAuthorization : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_World = &m_World;
        SetUserAuthorizationServices(kFakes);
    }
    void TearDown() override
    {
        GetAuthorizationState() = UserAuthorizationState{3, 0, nullptr, 0};
        // The default services return before the world pointer is cleared, so no fake can run
        // without a world.
        SetUserAuthorizationServices(GetDefaultUserAuthorizationServices());
        g_World = nullptr;
    }
    // Googletest builds a new fixture for each test, so the counters start at zero every time.
    FakeWorld m_World;
};

// Has its own suite name because googletest does not allow TEST and TEST_F to share one; without
// the fixture, the fakes are not installed.
TEST(UserAuthorizationStart, NothingRequestedAndNoDialog)
{
    // With the default services: the state the process starts in.
    const UserAuthorizationState& state = GetAuthorizationState();
    EXPECT_EQ(state.granted, 3);
    EXPECT_EQ(state.requested, 0);
    EXPECT_EQ(state.pendingOperation, nullptr);
    EXPECT_EQ(state.dialog, 0);
    EXPECT_EQ(GetUserAuthorizationRequestMode(), 0);
    EXPECT_EQ(GetUserAuthorizationDialog(), nullptr);
    EXPECT_EQ(GetAuthorizationState().dialog, 0);
}

TEST_F(UserAuthorization, NoRequestCreatesNothing)
{
    EXPECT_EQ(GetUserAuthorizationDialog(), nullptr);
    EXPECT_EQ(m_World.created, 0);
    EXPECT_EQ(m_World.destroyed, 0);
}

TEST_F(UserAuthorization, Replies)
{
    UserAuthorizationState& state = GetAuthorizationState();
    state.granted = 1;
    state.requested = 2;
    EXPECT_EQ(GetUserAuthorizationRequestMode(), 2);
    ReplyToUserAuthorizationRequest(false, true);
    EXPECT_EQ(state.granted, 1) << "a refusal grants nothing";
    EXPECT_EQ(state.requested, 0);
    EXPECT_TRUE(m_World.completed.empty()) << "no pending operation: only the masks change";

    state.requested = 2;
    // A made-up address is enough, since the fake completion only records the pointer.
    AsyncOperation* operation = reinterpret_cast<AsyncOperation*>(0x7770);
    state.pendingOperation = operation;
    ReplyToUserAuthorizationRequest(true, false);
    // The granted mask 1 gains the requested mask 2: 1 | 2 = 3.
    EXPECT_EQ(state.granted, 3);
    EXPECT_EQ(state.requested, 0);
    EXPECT_EQ(state.pendingOperation, nullptr);
    EXPECT_EQ(m_World.completed, (std::vector<AsyncOperation*>{operation}));
}

TEST_F(UserAuthorization, DialogLivesWhileARequestIsPending)
{
    UserAuthorizationState& state = GetAuthorizationState();
    state.requested = 1;
    EXPECT_EQ(GetUserAuthorizationDialog(), kBehaviour);
    ASSERT_EQ(m_World.created, 1);
    ASSERT_NE(state.dialog, 0);
    Object* dialog = m_World.objects.at(state.dialog).get();
    // The fake creation sets no hide flags, so the value comes from the code under test.
    EXPECT_EQ(dialog->GetHideFlags(), 1);

    EXPECT_EQ(GetUserAuthorizationDialog(), kBehaviour);
    EXPECT_EQ(m_World.created, 1) << "an existing dialog is reused";

    ReplyToUserAuthorizationRequest(true, false);
    // The reply itself leaves the dialog alone; this next query finds nothing requested and
    // destroys it.
    EXPECT_EQ(GetUserAuthorizationDialog(), nullptr);
    EXPECT_EQ(m_World.destroyed, 1) << "removed at the first event after the reply";
    EXPECT_TRUE(m_World.objects.empty());
    EXPECT_EQ(GetUserAuthorizationDialog(), nullptr);
    // The second query has no dialog left to destroy, so the count stays at 1.
    EXPECT_EQ(m_World.destroyed, 1);

    // A dialog destroyed by someone else is made again while a request is pending.
    state.requested = 1;
    GetUserAuthorizationDialog();
    // Bypasses the destroy service, so the record keeps an ID that no longer resolves.
    m_World.objects.clear();
    EXPECT_EQ(GetUserAuthorizationDialog(), kBehaviour);
    // One creation for the first request, one for the second, and one to replace the lost dialog.
    EXPECT_EQ(m_World.created, 3);
}

TEST_F(UserAuthorization, FailedCreationStoresNoDialog)
{
    GetAuthorizationState().requested = 2;
    m_World.creationFails = true;
    EXPECT_EQ(GetUserAuthorizationDialog(), nullptr);
    // The ID stays 0 even though a request is pending.
    EXPECT_EQ(GetAuthorizationState().dialog, 0);
}
}
