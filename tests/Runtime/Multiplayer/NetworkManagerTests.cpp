// The network manager's stored form, its prefab maps, the send rate and the log levels.
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Multiplayer/ConnectionTester.h"
#include "Runtime/Multiplayer/NetworkView.h"
#include "Runtime/Multiplayer/Ping.h"
#include "Runtime/Transform/Transform.h"
#include "tests/Runtime/Multiplayer/MultiplayerTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"
#include "tests/support/LoggedErrors.h"

#include <cstring>

namespace
{
using NetworkManagerTest = MultiplayerTest;

void Put(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
void PutPair(std::vector<uint8_t>& out, std::array<uint32_t, 4> guid, int32_t fileID)
{
    for (uint32_t word : guid)
        Put(out, word);
    Put(out, static_cast<uint32_t>(fileID));
    Put(out, 0);
}
} // namespace

TEST_F(NetworkManagerTest, TheStoredFormKeepsTheMapInGuidOrderAndTheFirstPairOfAGuid)
{
    std::vector<uint8_t> bytes;
    Put(bytes, 2);          // m_DebugLevel
    Put(bytes, 0x41700000); // m_Sendrate 15.0
    Put(bytes, 3);
    PutPair(bytes, {5, 0, 0, 0}, 30);
    PutPair(bytes, {1, 0, 0, 9}, 30);
    PutPair(bytes, {5, 0, 0, 0}, 40);
    NetworkManager* manager = Make();
    ReadObjectBytes(*manager, bytes);
    EXPECT_EQ(manager->GetDebugLevel(), 2);
    EXPECT_EQ(manager->GetSendRate(), 15.0f);
    const auto& pairs = manager->GetAssetToPrefab();
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].first.data, (std::array<uint32_t, 4>{1, 0, 0, 9}));
    EXPECT_EQ(pairs[0].second.instanceID, 30);
    EXPECT_EQ(pairs[1].first.data, (std::array<uint32_t, 4>{5, 0, 0, 0}));
    EXPECT_EQ(pairs[1].second.instanceID, 30);
    manager->AwakeAfterLoad(0);
    ASSERT_EQ(manager->GetPrefabToAsset().size(), 1u);
    EXPECT_EQ(manager->GetPrefabToAsset().at(30).data, (std::array<uint32_t, 4>{1, 0, 0, 9}));
    // Written back in that order.
    std::vector<uint8_t> expected;
    Put(expected, 2);
    Put(expected, 0x41700000);
    Put(expected, 2);
    PutPair(expected, {1, 0, 0, 9}, 30);
    PutPair(expected, {5, 0, 0, 0}, 30);
    EXPECT_EQ(WriteObjectBytes(*manager), expected);
}

TEST_F(NetworkManagerTest, AMapCountPastTheBytesReadsAsEmpty)
{
    ExpectLoggedError("is corrupted! Remove it and launch vorna again!");
    std::vector<uint8_t> bytes;
    Put(bytes, 0);
    Put(bytes, 0x41700000);
    Put(bytes, 1000000);
    PutPair(bytes, {1, 2, 3, 4}, 5);
    NetworkManager* manager = Make();
    LogCapture quiet;
    ReadObjectBytes(*manager, bytes);
    EXPECT_TRUE(manager->GetAssetToPrefab().empty());
}

TEST_F(NetworkManagerTest, NoStateIsSentAtSendRateZeroOrWithoutPlayers)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    server->SetDebugLevel(2);
    SetManagerInTable(kNetworkManager, server);
    GameObject& cube = CreateGameObjectWithComponents("Cube", {"Transform", "NetworkView"});
    auto* view = static_cast<NetworkView*>(cube.QueryComponentExactClassID(NetworkView::kClassID));
    view->Reset();
    SetManagerInTable(kNetworkManager, nullptr);
    LogCapture log;
    view->SetViewID(NetworkViewID::SceneID(1));
    server->SetSendRate(1e9f);
    Pump({server}, [] { return false; }, 20); // no players
    NetworkManager* client = Make();
    // The client's copy of the scene's view (both load the same scene), which the state reaches.
    SetManagerInTable(kNetworkManager, client);
    GameObject& copy = CreateGameObjectWithComponents("Cube", {"Transform", "NetworkView"});
    auto* copyView = static_cast<NetworkView*>(copy.QueryComponentExactClassID(NetworkView::kClassID));
    copyView->Reset();
    copyView->SetViewID(NetworkViewID::SceneID(1));
    SetManagerInTable(kNetworkManager, nullptr);
    const Vector3f moved(1.0f, 2.0f, 3.0f);
    cube.GetTransformPtr()->SetLocalPosition(moved);
    auto arrived = [&]
    {
        const Vector3f& at = copy.GetTransformPtr()->GetLocalPosition();
        return at.x == moved.x && at.y == moved.y && at.z == moved.z;
    };
    server->SetSendRate(0.0f);
    Join(server, client);
    Pump({server, client}, [] { return false; }, 20);
    EXPECT_EQ(log.Count("Sending generic"), 0);
    EXPECT_FALSE(arrived());
    server->SetSendRate(1e9f);
    // The first state is sent once and waited for until the client's copy holds it.
    ASSERT_TRUE(Pump({server, client}, arrived)) << log.Text();
    EXPECT_EQ(log.Count("Sending generic initial state update"), 1) << log.Text();
}

TEST_F(NetworkManagerTest, DebugLevelMinusOneSilencesReportsButNotWhatIsAlwaysLogged)
{
    NetworkManager* manager = Make();
    manager->SetDebugLevel(-1);
    LogCapture log;
    std::vector<uint8_t> unknown = {200};
    std::vector<uint8_t> full = {ID_NO_FREE_INCOMING_CONNECTIONS};
    Packet unknownPacket = MakePacket(unknown, Loopback(40001));
    Packet fullPacket = MakePacket(full, Loopback(40001));
    manager->DispatchPacket(unknownPacket);
    manager->DispatchPacket(fullPacket);
    EXPECT_FALSE(log.Contains("Unhandled message"));
    EXPECT_TRUE(log.Contains("The system we attempted to connect to is not accepting new connections."));
    manager->SetDebugLevel(0);
    manager->DispatchPacket(unknownPacket);
    EXPECT_TRUE(log.Contains("Unhandled message 200 from 127.0.0.1:40001"));
}

TEST_F(NetworkManagerTest, QuittingWithoutAQuitRequestChangesNothing)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    server->OnPlayerQuit();
    EXPECT_TRUE(server->IsServer());
    EXPECT_NE(server->GetPort(), 0);
}

TEST_F(NetworkManagerTest, AQuitDestroysTheTesterAndJoinsThePingThread)
{
    NetworkManager* manager = Make();
    ASSERT_TRUE(manager->InitializeServer(4, 0, "127.0.0.1"));
    // A connection tester that never answers, and a ping on the ping thread.
    RakPeerInterface silent;
    SocketDescriptor socket{0, "127.0.0.1"};
    ASSERT_TRUE(silent.Startup(1, 30, &socket, 1));
    manager->SetConnectionTesterAddress("127.0.0.1", silent.GetInternalID().port);
    LogCapture log;
    EXPECT_EQ(manager->TestConnection(false, true), -1);
    ASSERT_NE(manager->GetConnectionTester(), nullptr);
    PingTime* record = manager->Ping("127.0.0.1");
    manager->NetworkUpdate();
    EXPECT_TRUE(manager->HasPingThread());
    EXPECT_EQ(manager->GetQueuedPingCount(), 0u);

    auto* input = static_cast<InputManager*>(
        CreateObjectOfClass(InputManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    SetManagerInTable(kInputManager, input);
    input->m_Input.m_QuitRequested = true;
    manager->OnPlayerQuit();
    SetManagerInTable(kInputManager, nullptr);
    // The tester is gone, no test is made, the ping thread has ended and been joined (its measurement done).
    EXPECT_EQ(manager->GetConnectionTester(), nullptr);
    EXPECT_EQ(manager->GetTesterStatus(), -1);
    EXPECT_FALSE(manager->HasPingThread());
    EXPECT_TRUE(record->GetIsDone());
    EXPECT_FALSE(manager->IsServer());
    EXPECT_EQ(manager->GetConnectionTesterAddress().port, 10737);
    record->Release();
    // A ping after it still runs.
    PingTime* again = manager->Ping("not an address");
    manager->NetworkUpdate();
    for (int i = 0; i < 2000 && !again->GetIsDone(); ++i)
        PeerSleep(1);
    EXPECT_EQ(again->GetError(), "Ping: 'not an address' is not an IPv4 address");
    again->Release();
}

TEST_F(NetworkManagerTest, TheViewsStoredForm)
{
    NetworkManager* manager = Make();
    SetManagerInTable(kNetworkManager, manager);
    GameObject& cube = CreateGameObjectWithComponents("Cube", {"Transform", "NetworkView"});
    auto* view = static_cast<NetworkView*>(cube.QueryComponentExactClassID(NetworkView::kClassID));
    SetManagerInTable(kNetworkManager, nullptr);
    // After the component's game object reference and the enabled byte (aligned to 4): the synchronisation
    // mode, the observed reference, then the view ID's number and type (the level prefix is not stored).
    std::vector<uint8_t> bytes;
    Put(bytes, static_cast<uint32_t>(cube.GetInstanceID()));
    Put(bytes, 0);
    bytes.insert(bytes.end(), {1, 0, 0, 0});
    Put(bytes, 2);
    Put(bytes, 0);
    Put(bytes, 0);
    Put(bytes, 77);
    Put(bytes, 1);
    ReadObjectBytes(*view, bytes);
    EXPECT_EQ(view->GetStateSynchronization(), NetworkView::kUnreliable);
    EXPECT_EQ(view->GetViewID(), NetworkViewID(0, 77, 1));
    EXPECT_EQ(view->GetObserved(), nullptr);
    EXPECT_EQ(WriteObjectBytes(*view), bytes);
}
