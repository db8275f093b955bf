// Remote procedure calls between a server and two clients over the loopback, with a recording invoker in place
// of the scripting side: each mode reaches the peers it names, buffered calls are replayed in order to a late
// joiner, a call for one player reaches that player only, a client removes only its own buffered calls, the
// buffer is capped (its byte shares also end to end, two clients calling through the wire and leaving), and
// damaged or misdirected calls are refused.
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Multiplayer/NetworkView.h"
#include "tests/Runtime/Multiplayer/MultiplayerTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace remote_call_tests
{
// One call a peer ran: which manager's view, the name, its one Int32 parameter and the sender's number.
struct Ran
{
    NetworkManager* at;
    std::string name;
    int32_t value;
    int32_t sender;
};
std::vector<Ran> gRan;

bool Record(NetworkView& view, const char* name, BitStream& parameters, const NetworkMessageInfo& info)
{
    int32_t value = 0;
    if (!parameters.ReadInt32(value))
        return false;
    gRan.push_back({view.GetManager(), name, value, info.sender});
    return true;
}

class RemoteCallTest : public MultiplayerTest
{
protected:
    void SetUp() override
    {
        gRan.clear();
        NetworkManager::SetRPCInvoker(&Record);
    }
    void TearDown() override
    {
        NetworkManager::SetRPCInvoker(nullptr);
        SetManagerInTable(kNetworkManager, nullptr);
        MultiplayerTest::TearDown();
    }
    NetworkView* MakeView(NetworkManager* manager, const NetworkViewID& id)
    {
        SetManagerInTable(kNetworkManager, manager);
        GameObject& cube = CreateGameObjectWithComponents("Cube", {"Transform", "NetworkView"});
        auto* view = static_cast<NetworkView*>(cube.QueryComponentExactClassID(NetworkView::kClassID));
        view->Reset();
        LogCapture quiet;
        view->SetViewID(id);
        SetManagerInTable(kNetworkManager, nullptr);
        manager->RegisterRPC("Paint");
        return view;
    }
    static BitStream Int(int32_t value)
    {
        BitStream bits;
        bits.WriteInt32(value);
        return bits;
    }
    // The values `at` ran, in order.
    static std::vector<int32_t> RanAt(NetworkManager* at)
    {
        std::vector<int32_t> values;
        for (const Ran& r : gRan)
            if (r.at == at)
                values.push_back(r.value);
        return values;
    }
    static void Settle(std::vector<NetworkManager*> managers) { Pump(managers, [] { return false; }, 60); }
};
} // namespace remote_call_tests

using namespace remote_call_tests;

TEST_F(RemoteCallTest, EachModeReachesThePeersItNamesAndBufferedCallsReachALateJoinerInOrder)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    NetworkManager* first = Make();
    Join(server, first);
    const NetworkViewID id = NetworkViewID::SceneID(1);
    NetworkView* onServer = MakeView(server, id);
    NetworkView* onFirst = MakeView(first, id);

    // Server, all, buffered: runs on the server and the first client.
    ASSERT_TRUE(server->SendRPC(*onServer, "Paint", kRPCAll | kRPCBuffered, 0, Int(1)));
    // First client, others, buffered: the server runs it (it came from player 1) and keeps it.
    ASSERT_TRUE(first->SendRPC(*onFirst, "Paint", kRPCOthers | kRPCBuffered, 0, Int(2)));
    ASSERT_TRUE(Pump({server, first}, [&] { return RanAt(server).size() == 2; }));
    // Server only, buffered: stored, never relayed.
    ASSERT_TRUE(server->SendRPC(*onServer, "Paint", kRPCServer | kRPCBuffered, 0, Int(3)));
    // Server, others, not buffered: the first client only.
    ASSERT_TRUE(server->SendRPC(*onServer, "Paint", kRPCOthers, 0, Int(4)));
    ASSERT_TRUE(Pump({server, first}, [&] { return RanAt(first).size() == 2; }));
    Settle({server, first});
    EXPECT_EQ(RanAt(server), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(RanAt(first), (std::vector<int32_t>{1, 4}));
    for (const Ran& r : gRan)
        if (r.at == server && r.value == 2)
            EXPECT_EQ(r.sender, 1);
    const std::vector<BufferedRPC>& buffer = server->GetRPCBuffer();
    ASSERT_EQ(buffer.size(), 3u);
    EXPECT_EQ(buffer[0].playerID, 0);
    EXPECT_EQ(buffer[1].playerID, 1);
    EXPECT_EQ(buffer[2].playerID, 0);
    EXPECT_EQ(buffer[1].viewID, id);

    // The late joiner gets the three buffered calls, in the order they were buffered, from the server.
    NetworkManager* late = Make();
    MakeView(late, id); // the scene's view exists before the connection
    Join(server, late);
    ASSERT_TRUE(Pump({server, first, late}, [&] { return RanAt(late).size() == 3; }));
    Settle({server, first, late});
    EXPECT_EQ(RanAt(late), (std::vector<int32_t>{1, 2, 3}));
    for (const Ran& r : gRan)
        if (r.at == late)
            EXPECT_EQ(r.sender, 0);
    EXPECT_EQ(RanAt(first), (std::vector<int32_t>{1, 4})); // nothing new for the others
}

TEST_F(RemoteCallTest, ACallForOnePlayerReachesThatPlayerOnly)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    NetworkManager* first = Make();
    NetworkManager* second = Make();
    Join(server, first);
    Join(server, second);
    const NetworkViewID id = NetworkViewID::SceneID(1);
    MakeView(server, id);
    NetworkView* onFirst = MakeView(first, id);
    MakeView(second, id);
    ASSERT_EQ(second->GetLocalPlayerID(), 2);

    // Through the server (the relay bit), to player 2; then to the server itself (no relay); then to itself.
    ASSERT_TRUE(first->SendRPC(*onFirst, "Paint", kRPCPlayer | kRPCBuffered, 2, Int(7)));
    ASSERT_TRUE(Pump({server, first, second}, [&] { return RanAt(second).size() == 1; }));
    ASSERT_TRUE(first->SendRPC(*onFirst, "Paint", kRPCPlayer, 0, Int(8)));
    ASSERT_TRUE(Pump({server, first, second}, [&] { return RanAt(server).size() == 1; }));
    ASSERT_TRUE(first->SendRPC(*onFirst, "Paint", kRPCPlayer, 1, Int(9)));
    Settle({server, first, second});
    EXPECT_EQ(RanAt(second), std::vector<int32_t>{7});
    EXPECT_EQ(RanAt(server), std::vector<int32_t>{8});
    EXPECT_EQ(RanAt(first), std::vector<int32_t>{9});
    EXPECT_TRUE(server->GetRPCBuffer().empty()); // a relayed call is not buffered

    // A call for a player who is not there is reported and goes nowhere.
    LogCapture log;
    ASSERT_TRUE(first->SendRPC(*onFirst, "Paint", kRPCPlayer, 9, Int(10)));
    ASSERT_TRUE(Pump({server, first, second},
                     [&] { return log.Contains("Couldn't relay RPC call 'Paint' because the player 9 is not connected"); }));
    EXPECT_EQ(gRan.size(), 3u);
}

TEST_F(RemoteCallTest, AServerCheckedCallReachesOnlyTheServerWhichSendsItOnItself)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    server->SetServerChecked("Paint");
    NetworkManager* first = Make();
    NetworkManager* second = Make();
    Join(server, first);
    Join(server, second);
    const NetworkViewID id = NetworkViewID::SceneID(1);
    NetworkView* onServer = MakeView(server, id);
    NetworkView* onFirst = MakeView(first, id);
    MakeView(second, id);

    // A client's call in every mode: all, others, buffered or not, and through the server to player 2. The
    // server runs each once; none reaches the other client or the buffer.
    const int modes[] = {kRPCAll | kRPCBuffered, kRPCOthers, kRPCOthers | kRPCBuffered, kRPCServer, kRPCPlayer};
    int32_t value = 1;
    for (int mode : modes)
        ASSERT_TRUE(first->SendRPC(*onFirst, "Paint", mode, 2, Int(value++)));
    ASSERT_TRUE(Pump({server, first, second}, [&] { return RanAt(server).size() == 5; }));
    Settle({server, first, second});
    EXPECT_EQ(RanAt(server), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    for (const Ran& r : gRan)
        if (r.at == server)
            EXPECT_EQ(r.sender, 1);
    EXPECT_TRUE(RanAt(second).empty());
    EXPECT_EQ(RanAt(first), std::vector<int32_t>{1}); // "all" runs on its caller too
    EXPECT_TRUE(server->GetRPCBuffer().empty());

    // The server sends it on itself once checked: to the other players and, buffered, to those joining later.
    ASSERT_TRUE(server->SendRPC(*onServer, "Paint", kRPCOthers | kRPCBuffered, 0, Int(6)));
    ASSERT_TRUE(Pump({server, first, second}, [&] { return RanAt(second).size() == 1; }));
    NetworkManager* late = Make();
    MakeView(late, id);
    Join(server, late);
    ASSERT_TRUE(Pump({server, first, second, late}, [&] { return RanAt(late).size() == 1; }));
    EXPECT_EQ(RanAt(second), std::vector<int32_t>{6});
    EXPECT_EQ(RanAt(late), std::vector<int32_t>{6});
    EXPECT_EQ(RanAt(first), (std::vector<int32_t>{1, 6}));
    ASSERT_EQ(server->GetRPCBuffer().size(), 1u);
    EXPECT_EQ(server->GetRPCBuffer()[0].playerID, 0);

    // Another name keeps the usual order: relayed and buffered, then run.
    server->SetServerChecked("Paint", false);
    ASSERT_TRUE(first->SendRPC(*onFirst, "Paint", kRPCOthers | kRPCBuffered, 0, Int(7)));
    ASSERT_TRUE(Pump({server, first, second, late}, [&] { return RanAt(late).size() == 2; }));
    EXPECT_EQ(server->GetRPCBuffer().size(), 2u);
}

TEST_F(RemoteCallTest, AClientRemovesOnlyItsOwnBufferedCalls)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    NetworkManager* first = Make();
    Join(server, first);
    const NetworkViewID id = NetworkViewID::SceneID(1);
    NetworkView* onServer = MakeView(server, id);
    NetworkView* onFirst = MakeView(first, id);
    server->SetDebugLevel(1);
    LogCapture log;
    ASSERT_TRUE(server->SendRPC(*onServer, "Paint", kRPCOthers | kRPCBuffered, 0, Int(1)));
    ASSERT_TRUE(first->SendRPC(*onFirst, "Paint", kRPCOthers | kRPCBuffered, 0, Int(2)));
    ASSERT_TRUE(first->SendRPC(*onFirst, "Paint", kRPCAll | kRPCBuffered, 0, Int(3)));
    ASSERT_TRUE(Pump({server, first}, [&] { return server->GetRPCBuffer().size() == 3; }));
    EXPECT_EQ(log.Count("Added RPC 'Paint' to buffer."), 3);

    // Every player's calls, and the server's: refused.
    first->RemoveRPCs(-1, NetworkViewID(), 0xFFFFFFFFu);
    first->RemoveRPCs(0, NetworkViewID(), 0xFFFFFFFFu);
    ASSERT_TRUE(Pump({server, first}, [&] { return log.Count("Remove RPCs command from") == 2; }));
    EXPECT_TRUE(log.Contains("refused: it names calls of player -1"));
    EXPECT_TRUE(log.Contains("refused: it names calls of player 0"));
    EXPECT_EQ(server->GetRPCBuffer().size(), 3u);
    // Its own, in a group it did not use: nothing; then in every group: its two.
    first->RemoveRPCs(1, NetworkViewID(), 0xFFFFFFFEu);
    ASSERT_TRUE(Pump({server, first}, [&] { return log.Contains("0 RPC function were removed with RemoveRPC"); }));
    first->RemoveRPCs(1, id, 0xFFFFFFFFu);
    ASSERT_TRUE(Pump({server, first}, [&] { return log.Contains("2 RPC function were removed with RemoveRPC"); }));
    ASSERT_EQ(server->GetRPCBuffer().size(), 1u);
    EXPECT_EQ(server->GetRPCBuffer()[0].playerID, 0);
    EXPECT_TRUE(log.Contains("RPC Paint with SceneID: 1 Level Prefix: 0, player ID 1 and group 0, removed from RPC buffer."));
    // The server itself may empty the buffer.
    server->RemoveRPCs(-1, NetworkViewID(), 0xFFFFFFFFu);
    EXPECT_TRUE(server->GetRPCBuffer().empty());
}

TEST_F(RemoteCallTest, TheBufferIsCappedPerPlayer)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    BitStream bits = Int(1);
    LogCapture log;
    for (size_t i = 0; i < NetworkManager::kMaxBufferedRPCsPerPlayer + 3; ++i)
        server->AddToBuffer("Paint", 5, NetworkViewID::SceneID(1), 0, bits);
    server->AddToBuffer("Paint", 6, NetworkViewID::SceneID(1), 0, bits);
    EXPECT_EQ(server->GetRPCBuffer().size(), NetworkManager::kMaxBufferedRPCsPerPlayer + 1);
    // Three refused, logged once (a refusal repeated within the second is not logged again).
    EXPECT_EQ(log.Count("RPC 'Paint' from player 5 was not buffered: the buffer is full"), 1);
    EXPECT_EQ(server->GetRPCBuffer().back().playerID, 6);
}

TEST_F(RemoteCallTest, TheBufferIsBoundedInBytesAndOnePlayersCallsRefuseNoOthers)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    // Four players, the server and those who left: six even parts of 16 MiB, above the 2 MiB cap of a player.
    EXPECT_EQ(server->GetBufferedRPCByteShare(), 2u * 1024u * 1024u);
    BitStream megabyte;
    for (int i = 0; i < 250000; ++i)
        megabyte.WriteInt32(i);
    ASSERT_EQ(megabyte.GetNumberOfBytesUsed(), 1000000u);
    LogCapture log;
    // Player 5 sends a thousand calls of 1 MB: two fit its 2,097,152 bytes.
    for (int i = 0; i < 1000; ++i)
        server->AddToBuffer("Paint", 5, NetworkViewID::SceneID(1), 0, megabyte);
    EXPECT_EQ(server->GetRPCBuffer().size(), 2u);
    EXPECT_EQ(server->GetRPCBufferBytes(), 2000000u);
    // 998 refused, logged once.
    EXPECT_EQ(log.Count("RPC 'Paint' from player 5 was not buffered: the buffer is full"), 1);
    // The others' calls are still taken, large and small.
    server->AddToBuffer("Paint", 6, NetworkViewID::SceneID(1), 0, megabyte);
    server->AddToBuffer("Paint", 0, NetworkViewID::SceneID(1), 0, Int(3));
    ASSERT_EQ(server->GetRPCBuffer().size(), 4u);
    EXPECT_EQ(server->GetRPCBuffer()[2].playerID, 6);
    EXPECT_EQ(server->GetRPCBuffer()[3].playerID, 0);
    EXPECT_EQ(server->GetRPCBufferBytes(), 3000004u);
    // Removing gives the bytes back.
    server->RemoveRPCs(5, NetworkViewID(), 0xFFFFFFFFu);
    EXPECT_EQ(server->GetRPCBufferBytes(), 1000004u);
    server->AddToBuffer("Paint", 5, NetworkViewID::SceneID(1), 0, megabyte);
    EXPECT_EQ(server->GetRPCBuffer().size(), 3u);
}

TEST_F(RemoteCallTest, TheCallsOfPlayersWhoLeftKeepOneShareAndRefuseNoNewcomer)
{
    ExpectLoggedError("Remote call to an unregistered name");
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(2, 0, "127.0.0.1"));
    // Two players, the server, those who left: four parts; 1,024 calls a share.
    ASSERT_EQ(server->GetBufferedRPCShare(), 1024u);
    BitStream bits = Int(1);
    LogCapture log;
    // Twenty players in turn fill their share and leave: 20,480 calls, more than the whole buffer holds.
    for (int round = 1; round <= 20; ++round)
    {
        NetworkManager* client = Make();
        Join(server, client);
        const int id = client->GetLocalPlayerID();
        ASSERT_EQ(id, round);
        for (size_t i = 0; i < 1024; ++i)
            server->AddToBuffer("Paint", id, NetworkViewID::SceneID(1), 0, bits);
        client->Disconnect(0, true);
        ASSERT_TRUE(Pump({server}, [&] { return server->GetPlayerCount() == 0; }));
    }
    EXPECT_EQ(log.Count("was not buffered"), 0);
    // Those who left keep one share together, the latest calls: the last player's.
    ASSERT_EQ(server->GetRPCBuffer().size(), 1024u);
    EXPECT_EQ(server->GetRPCBuffer().front().playerID, 20);
    EXPECT_EQ(log.Count("buffered RPCs of players who left were dropped"), 19);
    // A newcomer's calls are taken, its whole share.
    NetworkManager* newcomer = Make();
    Join(server, newcomer);
    for (size_t i = 0; i < 1024; ++i)
        server->AddToBuffer("Paint", newcomer->GetLocalPlayerID(), NetworkViewID::SceneID(1), 0, bits);
    EXPECT_EQ(log.Count("was not buffered"), 0);
    EXPECT_EQ(server->GetRPCBuffer().size(), 2048u);
}

TEST_F(RemoteCallTest, DamagedMisdirectedAndUnknownCallsAreRefused)
{
    ExpectLoggedError("View ID SceneID");
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    NetworkManager* first = Make();
    Join(server, first);
    const NetworkViewID id = NetworkViewID::SceneID(1);
    MakeView(server, id);
    MakeView(first, id);
    RakPeerInterface& peer = first->GetPeer();
    const SystemAddress to = server->GetOwnAddress();
    LogCapture log;
    // A view ID and nothing more; a kind-3 call without its relay bit; a call on a view that does not exist;
    // an unknown name; a call whose parameters end early (the invoker finds no Int32).
    BitStream cut;
    id.Serialize(cut);
    BitStream noFlag;
    id.Serialize(noFlag);
    uint8_t three = 3;
    noFlag.WriteBits(&three, 3);
    BitStream elsewhere;
    NetworkViewID::SceneID(77).Serialize(elsewhere);
    uint8_t all = kRPCAll;
    elsewhere.WriteBits(&all, 3);
    BitStream shortCall;
    id.Serialize(shortCall);
    shortCall.WriteBits(&all, 3);
    shortCall.WriteUInt16(5);
    for (BitStream* bits : {&cut, &noFlag, &elsewhere, &shortCall})
        ASSERT_TRUE(peer.RPC("Paint", bits, HIGH_PRIORITY, RELIABLE_ORDERED, 0, to, false, nullptr));
    ASSERT_TRUE(peer.RPC("Unknown", &shortCall, HIGH_PRIORITY, RELIABLE_ORDERED, 0, to, false, nullptr));
    ASSERT_TRUE(Pump({server, first}, [&] { return log.Contains("Remote call to an unregistered name"); }));
    Settle({server, first});
    EXPECT_EQ(log.Count("RPC 'Paint' from " + first->GetOwnAddress().ToString() + " refused: the message is cut short"), 2);
    EXPECT_TRUE(log.Contains("Could't invoke RPC function 'Paint' because the networkView 'SceneID: 77 Level Prefix: 0' "
                             "doesn't exist"));
    EXPECT_TRUE(gRan.empty());
    EXPECT_TRUE(server->GetRPCBuffer().empty());
    // A client does not forward calls for one player: only a server relays.
    BitStream relay;
    id.Serialize(relay);
    relay.WriteBits(&three, 3);
    relay.Write1();
    relay.WriteInt32(1);
    ASSERT_TRUE(server->GetPeer().RPC("Paint", &relay, HIGH_PRIORITY, RELIABLE_ORDERED, 0, first->GetOwnAddress(),
                                      false, nullptr));
    ASSERT_TRUE(Pump({server, first}, [&] { return log.Contains("refused: it cannot be relayed here"); }));
    EXPECT_TRUE(gRan.empty());
}

TEST_F(RemoteCallTest, ProxyMessagesAreTakenOnlyFromTheConfiguredProxy)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    server->SetDebugLevel(2);
    const SystemAddress proxy = Loopback(10746);
    std::vector<uint8_t> answer = {kProxyServerAnswerMessage, 0, 0, 0, 1, 0x0F, 0xA0}; // version 1, port 4000
    LogCapture log;
    // No proxy configured: refused.
    Packet packet = MakePacket(answer, proxy);
    server->DispatchPacket(packet);
    EXPECT_TRUE(log.Contains("Proxy message 136 from 127.0.0.1:10746 refused: it is not this server's proxy"));
    EXPECT_EQ(server->GetRelayPort(), 0);
    // Configured, but from another address: refused; from the proxy: taken.
    server->SetProxy(true, "127.0.0.1", 10746);
    packet = MakePacket(answer, Loopback(10747));
    server->DispatchPacket(packet);
    EXPECT_TRUE(log.Contains("Proxy message 136 from 127.0.0.1:10747 refused"));
    EXPECT_EQ(server->GetRelayPort(), 0);
    packet = MakePacket(answer, proxy);
    server->DispatchPacket(packet);
    EXPECT_EQ(server->GetRelayPort(), 4000);
    EXPECT_TRUE(log.Contains("Successfully initialized relay service from proxy server. Using port 4000."));
    std::vector<uint8_t> none = {kProxyServerAnswerMessage, 0, 0, 0, 1, 0, 0};
    packet = MakePacket(none, proxy);
    server->DispatchPacket(packet);
    EXPECT_TRUE(log.Contains("Failed to initialize relay service from proxy server. No available ports reported."));
    std::vector<uint8_t> cut = {kProxyServerAnswerMessage, 0, 0};
    packet = MakePacket(cut, proxy);
    server->DispatchPacket(packet);
    EXPECT_TRUE(log.Contains("Proxy answer from 127.0.0.1:10746 refused: the message is cut short"));
    // A relayed client init request without its versions is refused (ProxyRelayTests.cpp has the whole relay).
    std::vector<uint8_t> relayed = {kProxyRelayedMessage, 0x80, 0xFF, 0xFF, 0xFE, 0x13, 0x88, kClientInitRequestMessage};
    packet = MakePacket(relayed, proxy);
    server->DispatchPacket(packet);
    EXPECT_TRUE(log.Contains("Relayed client init request from 127.0.0.1:10746 refused: the message is cut short"));
    EXPECT_EQ(server->GetPlayerCount(), 0);
}

// Two clients send buffered calls of 64 KiB through the wire; the server keeps `fits` of each (its byte share
// `share` of a player limit `limit`); as they leave, those who left keep one share, the latest, and a newcomer
// gets them through the wire.
struct ByteShareCase
{
    int limit;
    size_t share;
    int32_t fits;
    int32_t sent;
};

class BufferedCallsThroughTheWire : public RemoteCallTest, public ::testing::WithParamInterface<ByteShareCase>
{
};

TEST_P(BufferedCallsThroughTheWire, KeepTheByteSharesAsPlayersLeave)
{
    const ByteShareCase c = GetParam();
    ExpectLoggedError("was not buffered: the buffer is full");
    ExpectLoggedError("buffered RPCs of players who left were dropped");
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(c.limit, 0, "127.0.0.1"));
    EXPECT_EQ(server->GetBufferedRPCByteShare(), c.share);
    const NetworkViewID id = NetworkViewID::SceneID(1);
    MakeView(server, id);
    NetworkManager* first = Make();
    NetworkManager* second = Make();
    NetworkView* onFirst = MakeView(first, id);
    NetworkView* onSecond = MakeView(second, id);
    Join(server, first);
    Join(server, second);
    // Calls of 64 KiB each in the buffer: the view ID (16 bits), the mode (3), a 32-bit value and 65,529
    // bytes, 524,283 bits.
    auto large = [](int32_t value) {
        BitStream bits;
        bits.WriteInt32(value);
        const std::vector<uint8_t> padding(65529, 0x5A);
        bits.WriteBytes(padding.data(), padding.size());
        return bits;
    };
    LogCapture log;
    // `sent` calls from each client, through the wire to the others and buffered.
    for (int32_t i = 0; i < c.sent; ++i)
    {
        ASSERT_TRUE(first->SendRPC(*onFirst, "Paint", kRPCOthers | kRPCBuffered, 0, large(100 + i)));
        ASSERT_TRUE(second->SendRPC(*onSecond, "Paint", kRPCOthers | kRPCBuffered, 0, large(200 + i)));
    }
    ASSERT_TRUE(Pump({server, first, second}, [&] { return RanAt(server).size() == size_t(2 * c.sent); }, 20000));
    auto buffered = [&](int player) {
        std::vector<int32_t> values;
        for (const BufferedRPC& entry : server->GetRPCBuffer())
            if (entry.playerID == player)
            {
                BitStream bits(entry.bits.data(), entry.bits.size());
                NetworkViewID view;
                uint8_t mode = 0;
                int32_t value = 0;
                EXPECT_TRUE(view.Deserialize(bits) && bits.ReadBits(&mode, 3) && bits.ReadInt32(value));
                EXPECT_EQ(entry.bits.size(), 65536u);
                values.push_back(value);
            }
        return values;
    };
    std::vector<int32_t> firstKept, secondKept;
    for (int32_t i = 0; i < c.fits; ++i)
    {
        firstKept.push_back(100 + i);
        secondKept.push_back(200 + i);
    }
    EXPECT_EQ(buffered(1), firstKept);
    EXPECT_EQ(buffered(2), secondKept);
    // The rest refused, each player's logged once (they come within a second).
    EXPECT_EQ(log.Count("was not buffered: the buffer is full"), 2);
    // The calls reached the other client whether buffered or not.
    EXPECT_TRUE(Pump({server, first, second},
                     [&] { return RanAt(first).size() == size_t(c.sent) && RanAt(second).size() == size_t(c.sent); },
                     20000));

    // The calls of both in the order they arrived.
    std::vector<int32_t> arrived;
    for (const BufferedRPC& entry : server->GetRPCBuffer())
    {
        BitStream bits(entry.bits.data(), entry.bits.size());
        NetworkViewID view;
        uint8_t mode = 0;
        int32_t value = 0;
        ASSERT_TRUE(view.Deserialize(bits) && bits.ReadBits(&mode, 3) && bits.ReadInt32(value));
        arrived.push_back(value);
    }
    ASSERT_EQ(arrived.size(), size_t(2 * c.fits));

    // The first leaves: its calls fit the share of those who left.
    first->Disconnect(0, true);
    ASSERT_TRUE(Pump({server, second}, [&] { return server->GetPlayerCount() == 1; }));
    EXPECT_EQ(server->GetRPCBuffer().size(), size_t(2 * c.fits));
    EXPECT_EQ(log.Count("buffered RPCs of players who left were dropped"), 0);
    // The second leaves: the calls of players who left keep one share, those that arrived last.
    second->Disconnect(0, true);
    ASSERT_TRUE(Pump({server}, [&] { return server->GetPlayerCount() == 0; }));
    const std::vector<int32_t> latest(arrived.begin() + c.fits, arrived.end());
    ASSERT_EQ(server->GetRPCBuffer().size(), size_t(c.fits));
    EXPECT_EQ(server->GetRPCBufferBytes(), size_t(c.fits) * 65536u);
    EXPECT_EQ(log.Count(std::to_string(c.fits) + " buffered RPCs of players who left were dropped"), 1);

    // A newcomer gets those kept, in order, through the wire.
    NetworkManager* late = Make();
    MakeView(late, id);
    Join(server, late);
    ASSERT_TRUE(Pump({server, late}, [&] { return RanAt(late).size() == size_t(c.fits); }, 20000));
    EXPECT_EQ(RanAt(late), latest);
}

// Eight players, the server and those who left: ten parts of 16 MiB, 1,677,721 bytes, under the 2 MiB cap: 25
// calls (1,638,400 bytes) fit. Four players: six parts (2,796,202 bytes) above the cap: 2 MiB, 32 calls exactly.
INSTANTIATE_TEST_SUITE_P(Shares, BufferedCallsThroughTheWire,
                         ::testing::Values(ByteShareCase{8, 1677721u, 25, 30}, ByteShareCase{4, 2097152u, 32, 36}));
