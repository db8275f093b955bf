// Network views and their state between a server and two clients over 127.0.0.1: the owner's transform
// reaches the others (initial state, then deltas), unchanged state sends nothing, state from a player that
// does not own the view is refused; the message's bits worked out by hand.
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Multiplayer/NetworkView.h"
#include "Runtime/Transform/Transform.h"
#include "tests/Runtime/Multiplayer/MultiplayerTestSupport.h"
#include "tests/support/LogCapture.h"

namespace
{
// Drives network views with several managers inside one process, although the manager table has a
// single kNetworkManager slot. MakeView lends that slot to one manager while it creates and
// numbers a view, so views of different managers can carry the same ID side by side. The tests
// with several peers join clients to a server, move one copy of a transform and pump all managers
// until another copy agrees. The tests with one manager pack or apply a BitStream directly,
// without a connection. Captured log lines show what was sent, refused or dropped where the
// transforms alone cannot.
class StateSynchronisationTest : public MultiplayerTest
{
protected:
    // The slot is emptied before the base teardown, so nothing that runs from there on finds a
    // test's manager through the table.
    void TearDown() override
    {
        SetManagerInTable(kNetworkManager, nullptr);
        MultiplayerTest::TearDown();
    }
    // A cube with a view observing its transform, bound to `manager`.
    NetworkView* MakeView(NetworkManager* manager, const NetworkViewID& id)
    {
        // The slot is filled before the components exist and stays filled until the ID is set, so
        // creation, Reset and SetViewID all run with this manager in place.
        SetManagerInTable(kNetworkManager, manager);
        GameObject& cube = CreateGameObjectWithComponents("Cube", {"Transform", "NetworkView"});
        auto* view = static_cast<NetworkView*>(cube.QueryComponentExactClassID(NetworkView::kClassID));
        view->Reset(); // on its game object now: observes the transform
        // Lives until the return, so messages from the numbering stay out of a test's own log,
        // which the tests start after their views are made.
        LogCapture quiet;
        view->SetViewID(id);
        SetManagerInTable(kNetworkManager, nullptr);
        return view;
    }
    static Transform& TransformOf(NetworkView* view) { return *view->GetGameObjectPtr()->GetTransformPtr(); }
    // Exact comparison works because the positions used are small whole numbers, which a float
    // holds exactly, and the state message carries whole 32-bit values. A NaN in any coordinate
    // makes this false.
    static bool At(NetworkView* view, const Vector3f& p)
    {
        const Vector3f& q = TransformOf(view).GetLocalPosition();
        return q.x == p.x && q.y == p.y && q.z == p.z;
    }
};
} // namespace

TEST_F(StateSynchronisationTest, AViewObservesItsTransformAndJoinsTheManagersLists)
{
    NetworkManager* manager = Make();
    NetworkView* view = MakeView(manager, NetworkViewID::SceneID(3));
    EXPECT_EQ(view->GetObserved(), static_cast<Component*>(&TransformOf(view)));
    EXPECT_EQ(manager->GetAllViews().size(), 1u);
    EXPECT_EQ(manager->FindView(NetworkViewID::SceneID(3)), view);
    view->SetStateSynchronization(NetworkView::kSyncOff);
    EXPECT_EQ(manager->FindView(NetworkViewID::SceneID(3)), view); // still found among the unsynchronised
    LogCapture log;
    EXPECT_EQ(manager->FindView(NetworkViewID::SceneID(4)), nullptr);
    EXPECT_TRUE(log.Contains("View ID SceneID: 4 Level Prefix: 0 not found during lookup. Strange behaviour may occur"));
}

TEST_F(StateSynchronisationTest, ScopeSetsGrowOnDemand)
{
    NetworkManager* manager = Make();
    NetworkView* view = MakeView(manager, NetworkViewID::AllocatedID(5));
    // Writing index 2 needs entries 0 to 2, hence a size of 3.
    view->SetScope(2, false);
    ASSERT_EQ(view->GetScopeSize(), 3u);
    EXPECT_FALSE(view->CheckScope(2));
    // Checking an index past the end is more than a read: the set grows to 40 + 1 entries and the
    // asked entry is set, so a player not mentioned before starts in scope.
    EXPECT_TRUE(view->CheckScope(40));
    EXPECT_EQ(view->GetScopeSize(), 41u);
    EXPECT_FALSE(view->CheckScope(0)); // grown entries start clear; only 40 was set
    EXPECT_TRUE(view->CheckScope(40));
    view->SetInitialStateSent(7, false);
    EXPECT_FALSE(view->GetInitialStateSent(7));
    view->SetInitialStateSent(7, true);
    EXPECT_TRUE(view->GetInitialStateSent(7));
    // Clears the sent flag of index 7 again, as if no initial state had gone out.
    view->ClearInitialState();
    EXPECT_FALSE(view->GetInitialStateSent(7));
}

TEST_F(StateSynchronisationTest, TheInitialStateMessageBits)
{
    NetworkManager* manager = Make();
    NetworkView* view = MakeView(manager, NetworkViewID::AllocatedID(10));
    TransformOf(view).SetLocalTRS(Vector3f(1, 0, 0), Quaternionf::identity(), Vector3f(1, 1, 1));
    BitStream stream;
    std::vector<uint8_t> next;
    // With no previous state each value is compared with zero. A value that differs costs a set
    // bit and 32 bits, one that does not costs a clear bit: 5 * 33 + 5 = 170, and 16 bits of view
    // ID make 186.
    EXPECT_TRUE(view->PackState(stream, &next, nullptr, 0, kInitialStateMessage));
    std::vector<uint8_t> bytes(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    // Ten bytes come ahead of the view ID, with the message identifier as the last of them; 186
    // bits round up to 24 bytes. Bytes 1 to 8 are not compared.
    ASSERT_EQ(bytes.size(), 10u + 24u);
    EXPECT_EQ(bytes[0], ID_TIMESTAMP);
    EXPECT_EQ(bytes[9], kInitialStateMessage);
    // View ID 10 (0 1, then 0000 1010, 00 0000); x sent, y z unchanged, rotation x y z unchanged, w sent,
    // the scale's three values sent: 186 bits.
    const std::vector<uint8_t> expected = {0x42, 0x80, 0x9F, 0xC0, 0x00, 0x00, 0x02, 0x7F, 0x00, 0x00, 0x01, 0x3F,
                                           0x80, 0x00, 0x00, 0x9F, 0xC0, 0x00, 0x00, 0x4F, 0xE0, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 10, bytes.end()), expected);
    // The byte count alone would allow anything from 185 to 192 bits, so the exact length is
    // checked too.
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 80u + 186u);
    // The next state: ten floats in memory form.
    ASSERT_EQ(next.size(), 40u);
    // In little-endian memory 1.0f is 00 00 80 3F, the reverse of its order in the stream.
    EXPECT_EQ(std::vector<uint8_t>(next.begin(), next.begin() + 4), (std::vector<uint8_t>{0, 0, 0x80, 0x3F}));
}

TEST_F(StateSynchronisationTest, TheOwnersTransformReachesTheOthersAndOnlyTheOwnerIsHeard)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    NetworkManager* first = Make();
    NetworkManager* second = Make();
    Join(server, first);
    Join(server, second);
    // At so high a rate the send interval does not hold a change back, so only the change itself
    // decides whether something is sent.
    for (NetworkManager* m : {server, first, second})
        m->SetSendRate(1e9f);
    // Raised on the owner, whose "Sending" lines are counted below.
    first->SetDebugLevel(2);

    // ID 10 lies in batch 0, the first client's.
    const NetworkViewID id = NetworkViewID::AllocatedID(10);
    NetworkView* onServer = MakeView(server, id);
    NetworkView* onFirst = MakeView(first, id);
    NetworkView* onSecond = MakeView(second, id);
    EXPECT_EQ(onServer->GetOwnerAddress(), first->GetOwnAddress());
    EXPECT_EQ(onFirst->GetOwnerAddress(), first->GetOwnAddress());
    // The second client is joined to the server alone and has no address for the first, so the
    // owner reads as zero here.
    EXPECT_EQ(onSecond->GetOwnerAddress().binaryAddress, 0u);

    LogCapture log;
    TransformOf(onFirst).SetLocalPosition(Vector3f(1, 2, 3));
    ASSERT_TRUE(Pump({server, first, second}, [&] { return At(onSecond, Vector3f(1, 2, 3)); }));
    // No further pumping is needed: the state passes through the server on its way to the second
    // client.
    EXPECT_TRUE(At(onServer, Vector3f(1, 2, 3)));
    EXPECT_TRUE(onSecond->HasReceivedInitialState());
    EXPECT_EQ(log.Count("Sending generic initial state update, broadcast off, view ID 'AllocatedID: 10'"), 1);

    TransformOf(onFirst).SetLocalPosition(Vector3f(4, 5, 6));
    ASSERT_TRUE(Pump({server, first, second}, [&] { return At(onSecond, Vector3f(4, 5, 6)); }));
    // This text is not part of the "generic initial state update" line, so the two kinds are
    // counted apart.
    int updates = log.Count("Sending generic state update, broadcast off, view ID 'AllocatedID: 10'");
    EXPECT_EQ(updates, 1);
    // Nothing moved: no more messages.
    Pump({server, first, second}, [] { return false; }, 50);
    // The condition given to Pump never holds, so it ran to its limit; an equal count means
    // silence and not slow delivery.
    EXPECT_EQ(log.Count("Sending generic state update, broadcast off, view ID 'AllocatedID: 10'"), updates);

    // The second client's state for the first one's view is refused by the server.
    TransformOf(onSecond).SetLocalPosition(Vector3f(9, 9, 9));
    // Packed and sent by hand through the peer, past the manager's own sending, so the refusal has
    // to come from the receiving side.
    BitStream forged;
    onSecond->PackState(forged, nullptr, nullptr, 0, kInitialStateMessage);
    ASSERT_TRUE(second->GetPeer().Send(&forged, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server->GetOwnAddress(), false));
    ASSERT_TRUE(Pump({server, first, second}, [&] { return log.Contains("the sender does not own the view"); }));
    // The server kept its own value and passed nothing on to the first client.
    EXPECT_TRUE(At(onServer, Vector3f(4, 5, 6)));
    EXPECT_TRUE(At(onFirst, Vector3f(4, 5, 6)));
}

TEST_F(StateSynchronisationTest, AnUpdateBeforeTheInitialStateIsDropped)
{
    NetworkManager* manager = Make();
    NetworkView* view = MakeView(manager, NetworkViewID::AllocatedID(10));
    BitStream stream;
    // One bit is payload enough: the drop depends on the missing initial state, not on the
    // content.
    stream.Write0();
    LogCapture log;
    view->ApplyStateUpdate(stream, NetworkMessageInfo(), kStateUpdateMessage);
    EXPECT_TRUE(log.Contains("Received state update for view ID AllocatedID: 10 but no initial state has ever been "
                             "sent. Ignoring message."));
    EXPECT_FALSE(view->HasReceivedInitialState());
}

TEST_F(StateSynchronisationTest, ANonFiniteTransformFromTheWireIsNotApplied)
{
    NetworkManager* manager = Make();
    NetworkView* view = MakeView(manager, NetworkViewID::AllocatedID(10));
    // A start away from zero shows that the old position was kept and not replaced by a default.
    TransformOf(view).SetLocalPosition(Vector3f(1, 1, 1));
    BitStream stream;
    // The set bit announces a value. The stream starts at the values, since the header and view ID
    // are not part of what ApplyStateUpdate reads.
    stream.Write1();
    stream.WriteUInt32(0x7FC00000); // a NaN for x
    LogCapture log;
    view->ApplyStateUpdate(stream, NetworkMessageInfo(), kInitialStateMessage);
    EXPECT_TRUE(log.Contains("Received a transform state with values that are not finite. Ignoring it."));
    EXPECT_TRUE(At(view, Vector3f(1, 1, 1)));
}

TEST_F(StateSynchronisationTest, SceneViewIDsAreRenumberedWhenTakenOrZero)
{
    NetworkManager* manager = Make();
    NetworkView* first = MakeView(manager, NetworkViewID::SceneID(4));
    NetworkView* second = MakeView(manager, NetworkViewID::SceneID(4));
    MakeView(manager, NetworkViewID::AllocatedID(900));
    NetworkView* lone = MakeView(manager, NetworkViewID::SceneID(2));
    LogCapture log;
    // One above the highest scene number, 4; the allocated 900 does not count.
    EXPECT_EQ(manager->NextSceneViewID(), NetworkViewID::SceneID(5));
    // The new ID is only returned, not given to the view, which is why 5 comes back again below.
    EXPECT_EQ(manager->FixSceneViewID(*second, second->GetViewID()), NetworkViewID::SceneID(5));
    EXPECT_EQ(log.Count("Fixing invalid scene view ID SceneID: 4 Level Prefix: 0"), 1);
    // A view's own registration is no clash, so 2 is kept and nothing is logged.
    EXPECT_EQ(manager->FixSceneViewID(*lone, lone->GetViewID()), NetworkViewID::SceneID(2));
    EXPECT_EQ(manager->FixSceneViewID(*lone, NetworkViewID::SceneID(0)), NetworkViewID::SceneID(5));
    EXPECT_EQ(manager->FixSceneViewID(*lone, NetworkViewID::AllocatedID(7)), NetworkViewID::SceneID(5));
    EXPECT_EQ(log.Count("Fixing invalid scene view ID"), 3);
    (void)first;
}

TEST_F(StateSynchronisationTest, APlayerOutOfScopeGetsNothingAndUpdatesOnceBackInScope)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    NetworkManager* first = Make();
    NetworkManager* second = Make();
    Join(server, first);
    Join(server, second);
    for (NetworkManager* m : {server, first, second})
        m->SetSendRate(1e9f);
    server->SetDebugLevel(2);
    // A scene view belongs to the server.
    const NetworkViewID id = NetworkViewID::SceneID(1);
    NetworkView* onServer = MakeView(server, id);
    NetworkView* onFirst = MakeView(first, id);
    NetworkView* onSecond = MakeView(second, id);
    EXPECT_EQ(onServer->GetOwnerAddress(), server->GetOwnAddress());

    LogCapture log;
    TransformOf(onServer).SetLocalPosition(Vector3f(1, 0, 0));
    ASSERT_TRUE(Pump({server, first, second}, [&] { return At(onFirst, Vector3f(1, 0, 0)) && At(onSecond, Vector3f(1, 0, 0)); }));

    // Players are listed in the order they joined, but scope is addressed by scopeIndex and not by
    // the position in that list.
    const int secondScope = server->GetPlayers()[1].scopeIndex;
    onServer->SetScope(secondScope, false);
    TransformOf(onServer).SetLocalPosition(Vector3f(2, 0, 0));
    ASSERT_TRUE(Pump({server, first, second}, [&] { return At(onFirst, Vector3f(2, 0, 0)); }));
    Pump({server, first, second}, [] { return false; }, 30);
    // The first client's arrival proves the update had left the server, and the extra pumping gave
    // a stray copy time to appear.
    EXPECT_TRUE(At(onSecond, Vector3f(1, 0, 0)));

    onServer->SetScope(secondScope, true);
    TransformOf(onServer).SetLocalPosition(Vector3f(3, 0, 0));
    ASSERT_TRUE(Pump({server, first, second}, [&] { return At(onSecond, Vector3f(3, 0, 0)); }));
    EXPECT_TRUE(onServer->GetInitialStateSent(secondScope));
    // One broadcast served both clients, and the return to scope did not cause another.
    EXPECT_EQ(log.Count("Sending generic initial state update, broadcast on"), 1);
}
