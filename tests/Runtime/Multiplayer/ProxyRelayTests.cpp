// A server's clients relayed through its proxy, with a proxy of the test's own on 127.0.0.1 that speaks for
// a client at 10.1.2.3:4000: the relayed init request registers a proxied player, whose initialisation and
// state go back behind the relay header; its relayed state moves its own view only; its relayed disconnect
// removes it; relayed messages cut short, for addresses the proxy never registered, of unknown kinds or from
// anyone but the proxy are refused. And a client connecting through that proxy: its proxy connect request
// names the server, it takes its initialisation from the proxy and sends its state there.
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Multiplayer/NetworkView.h"
#include "Runtime/Transform/Transform.h"
#include "tests/Runtime/Multiplayer/MultiplayerTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

#include <cstring>

namespace proxy_relay_tests
{
class ProxyRelayTest : public MultiplayerTest
{
protected:
    void SetUp() override
    {
        SocketDescriptor socket;
        socket.hostAddress = "127.0.0.1";
        ASSERT_TRUE(m_Proxy.Startup(4, 0, &socket, 1));
        m_Proxy.SetMaximumIncomingConnections(4);
        m_Server = Make();
        SetManagerInTable(kNetworkManager, m_Server);
        ASSERT_TRUE(m_Server->InitializeServer(4, 0));
        m_Server->SetProxy(true, "127.0.0.1", m_Proxy.GetInternalID().port);
        // The proxy connects to the server as any peer does.
        ASSERT_TRUE(m_Proxy.Connect("127.0.0.1", m_Server->GetPort(), nullptr, 0, 0, 12, 50, 0));
        ASSERT_TRUE(Run([&] { return m_Proxy.IsConnected(Loopback(m_Server->GetPort())); }));
        m_Client.SetBinaryAddress("10.1.2.3");
        m_Client.port = 4000;
    }
    void TearDown() override
    {
        m_Proxy.Shutdown(0);
        SetManagerInTable(kNetworkManager, nullptr);
        MultiplayerTest::TearDown();
    }
    // The server's frames and the proxy's reading, until `done`; what the proxy receives is kept.
    bool Run(const std::function<bool()>& done, int rounds = 3000)
    {
        for (int i = 0; i < rounds; ++i)
        {
            m_Server->NetworkUpdate();
            while (Packet* packet = m_Proxy.Receive())
            {
                m_Received.emplace_back(packet->data, packet->data + packet->length);
                m_Proxy.DeallocatePacket(packet);
            }
            if (done())
                return true;
            PeerSleep(1);
        }
        return false;
    }
    // The relayed form of a client's message: 135, the NOT of the address (raw), the port, the message.
    static std::vector<uint8_t> Relayed(const SystemAddress& client, const std::vector<uint8_t>& message)
    {
        std::vector<uint8_t> bytes = {kProxyRelayedMessage};
        const uint32_t inverted = ~client.binaryAddress;
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(&inverted);
        bytes.insert(bytes.end(), raw, raw + 4);
        bytes.push_back(static_cast<uint8_t>(client.port >> 8));
        bytes.push_back(static_cast<uint8_t>(client.port));
        bytes.insert(bytes.end(), message.begin(), message.end());
        return bytes;
    }
    void FromProxy(const std::vector<uint8_t>& bytes)
    {
        m_Proxy.Send(bytes.data(), static_cast<uint32_t>(bytes.size()), HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                     Loopback(m_Server->GetPort()), false);
    }
    // The first message the proxy received behind the relay header for the client with inner id `inner`
    // (at byte 7, or 16 behind a time marker), or empty.
    std::vector<uint8_t> RelayedTo(const SystemAddress& client, uint8_t inner) const
    {
        for (const std::vector<uint8_t>& bytes : m_Received)
        {
            if (bytes.size() < 8 || bytes[0] != kProxyRelayMessage)
                continue;
            uint32_t inverted = 0;
            std::memcpy(&inverted, bytes.data() + 1, 4);
            const uint16_t port = static_cast<uint16_t>(bytes[5] << 8 | bytes[6]);
            const size_t at = bytes[7] == ID_TIMESTAMP ? 16 : 7;
            if (~inverted == client.binaryAddress && port == client.port && bytes.size() > at && bytes[at] == inner)
                return std::vector<uint8_t>(bytes.begin() + 7, bytes.end());
        }
        return {};
    }
    static std::vector<uint8_t> InitRequest() { return {kClientInitRequestMessage, 0, 0, 0, 1, 0, 0, 0, 2}; }
    void Admit()
    {
        FromProxy(Relayed(m_Client, InitRequest()));
        ASSERT_TRUE(Run([&] { return m_Server->GetPlayerCount() == 1; }));
    }

    RakPeerInterface m_Proxy;
    NetworkManager* m_Server = nullptr;
    SystemAddress m_Client;
    std::vector<std::vector<uint8_t>> m_Received;
};

TEST_F(ProxyRelayTest, ARelayedInitRequestRegistersAProxiedPlayerAnsweredThroughTheProxy)
{
    m_Server->SetDebugLevel(2);
    LogCapture log;
    Admit();
    const PlayerRecord* player = m_Server->FindPlayer(m_Client);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->proxied);
    EXPECT_EQ(player->playerID, 1);
    EXPECT_EQ(log.Count("Proxy version 1"), 1);
    EXPECT_EQ(log.Count("Network protocol version 2 connected"), 1);

    // The initialisation goes to the proxy behind the relay header: 129, then the fields as big-endian
    // words: 1, the server's player 0, the new player 1, the batch size 50, two batches (100 free IDs), 0 and 1.
    ASSERT_TRUE(Run([&] { return !RelayedTo(m_Client, kClientInitMessage).empty(); }));
    const std::vector<uint8_t> init = RelayedTo(m_Client, kClientInitMessage);
    const std::vector<uint8_t> expected = {kClientInitMessage, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 50,
                                           0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(init, expected);
    EXPECT_EQ(m_Server->GetViewIDOwner(NetworkViewID::AllocatedID(60)), 1);

    // The server's views send their state to the proxied player through the proxy too.
    GameObject& cube = CreateGameObjectWithComponents("Server Cube", {"Transform", "NetworkView"});
    auto* view = static_cast<NetworkView*>(cube.QueryComponentByClassID(NetworkView::kClassID));
    view->SetViewID(NetworkViewID::SceneID(1));
    cube.GetTransformPtr()->SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Run([&] { return !RelayedTo(m_Client, kInitialStateMessage).empty(); }));

    // A second request for the same client is not a new player.
    FromProxy(Relayed(m_Client, InitRequest()));
    EXPECT_TRUE(Run([&] { return log.Count("Client init request from 10.1.2.3:4000 refused: not a new connection") == 1; }));
    EXPECT_EQ(m_Server->GetPlayerCount(), 1);
}

TEST_F(ProxyRelayTest, CallsReachAProxiedPlayerThroughTheProxyTheBufferedOnesFirst)
{
    GameObject& board = CreateGameObjectWithComponents("Board", {"Transform", "NetworkView"});
    auto* view = static_cast<NetworkView*>(board.QueryComponentByClassID(NetworkView::kClassID));
    view->SetViewID(NetworkViewID::SceneID(1));
    BitStream colour;
    colour.WriteInt32(7);
    ASSERT_TRUE(m_Server->SendRPC(*view, "Paint", kRPCOthers | kRPCBuffered, -1, colour));
    Admit();
    BitStream again;
    again.WriteInt32(8);
    ASSERT_TRUE(m_Server->SendRPC(*view, "Wipe", kRPCOthers, -1, again));
    // Each call behind the relay header: 11, the name's length and bytes, in the order sent.
    auto calls = [&] {
        std::vector<std::string> names;
        for (const std::vector<uint8_t>& bytes : m_Received)
        {
            uint32_t inverted = 0;
            if (bytes.size() < 9 || bytes[0] != kProxyRelayMessage || bytes[7] != ID_RPC)
                continue;
            std::memcpy(&inverted, bytes.data() + 1, 4);
            if (~inverted == m_Client.binaryAddress && bytes.size() >= 9u + bytes[8])
                names.emplace_back(reinterpret_cast<const char*>(bytes.data() + 9), bytes[8]);
        }
        return names;
    };
    ASSERT_TRUE(Run([&] { return calls().size() == 2; }));
    EXPECT_EQ(calls(), (std::vector<std::string>{"Paint", "Wipe"}));
}

TEST_F(ProxyRelayTest, RelayedStateMovesOnlyTheProxiedPlayersOwnViewAndItsDisconnectRemovesIt)
{
    ExpectLoggedError("State update for view ID AllocatedID");
    Admit();
    // Batch 0 is the player's (its first two batches are 0 and 1); batch 5 belongs to no one.
    GameObject& its = CreateGameObjectWithComponents("Its Cube", {"Transform", "NetworkView"});
    GameObject& other = CreateGameObjectWithComponents("Other Cube", {"Transform", "NetworkView"});
    static_cast<NetworkView*>(its.QueryComponentByClassID(NetworkView::kClassID))->SetViewID(NetworkViewID::AllocatedID(7));
    static_cast<NetworkView*>(other.QueryComponentByClassID(NetworkView::kClassID))->SetViewID(NetworkViewID::AllocatedID(260));

    // A transform's initial state as a view packs it (time marker, time, 128, view ID, values).
    auto state = [](uint32_t id, float x) {
        GameObject& source = CreateGameObjectWithComponents("Source", {"Transform", "NetworkView"});
        auto* view = static_cast<NetworkView*>(source.QueryComponentByClassID(NetworkView::kClassID));
        view->SetViewID(NetworkViewID::AllocatedID(id));
        source.GetTransformPtr()->SetPosition(Vector3f(x, 0.0f, 0.0f));
        BitStream bits;
        std::vector<uint8_t> next;
        EXPECT_TRUE(view->PackState(bits, &next, nullptr, 0, kInitialStateMessage));
        DestroyGameObjectHierarchy(source);
        return std::vector<uint8_t>(bits.GetData(), bits.GetData() + bits.GetNumberOfBytesUsed());
    };
    LogCapture log;
    FromProxy(Relayed(m_Client, state(7, 5.0f)));
    ASSERT_TRUE(Run([&] { return its.GetTransformPtr()->GetPosition().x == 5.0f; }));
    FromProxy(Relayed(m_Client, state(260, 9.0f)));
    Run([] { return false; }, 100);
    EXPECT_EQ(other.GetTransformPtr()->GetPosition().x, 0.0f);

    m_Server->SetDebugLevel(1);
    FromProxy(Relayed(m_Client, {ID_DISCONNECTION_NOTIFICATION}));
    ASSERT_TRUE(Run([&] { return m_Server->GetPlayerCount() == 0; }));
    EXPECT_EQ(log.Count("A proxied client has disconnected from this server. Player ID 1, IP 10.1.2.3:4000"), 1);
    // Gone: its state is no longer heard.
    FromProxy(Relayed(m_Client, state(7, 6.0f)));
    EXPECT_TRUE(Run([&] { return log.Count("Relayed message 128 from") == 1; }));
    EXPECT_EQ(its.GetTransformPtr()->GetPosition().x, 5.0f);
}

TEST_F(ProxyRelayTest, MalformedForeignAndUnknownRelayedMessagesAreRefused)
{
    Admit();
    const std::string proxy = Loopback(m_Proxy.GetInternalID().port).ToString();
    SystemAddress stranger;
    stranger.SetBinaryAddress("10.9.9.9");
    stranger.port = 5;
    struct Case
    {
        std::vector<uint8_t> bytes;
        std::string refusal;
    };
    const Case cases[] = {
        {{kProxyRelayedMessage, 1, 2, 3}, "Relayed message from the proxy " + proxy + " refused: the message is cut short"},
        {Relayed(m_Client, {ID_TIMESTAMP, 0, 0, 0}),
         "Relayed message from the proxy " + proxy + " refused: the message is cut short"},
        {Relayed(stranger, {kStateUpdateMessage, 0, 0}),
         "Relayed message 127 from " + proxy + " refused: 10.9.9.9:5 is not a proxied player"},
        {Relayed(m_Client, {99}), "Unhandled relayed message 99 from " + proxy},
        {Relayed(m_Client, InitRequest()), "Client init request from 10.1.2.3:4000 refused: not a new connection"},
        {Relayed(stranger, {kClientInitRequestMessage, 0, 0}),
         "Relayed client init request from " + proxy + " refused: the message is cut short"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        FromProxy(c.bytes);
        EXPECT_TRUE(Run([&] { return log.Count(c.refusal) == 1; })) << c.refusal;
        EXPECT_EQ(m_Server->GetPlayerCount(), 1);
    }

    // A relayed message from a peer that is not the proxy changes nothing.
    NetworkManager* other = Make();
    SetManagerInTable(kNetworkManager, m_Server);
    ASSERT_TRUE(other->Connect("127.0.0.1", m_Server->GetPort(), std::string(), 12, 50));
    ASSERT_TRUE(Pump({m_Server, other}, [&] { return other->IsClient() && m_Server->GetPlayerCount() == 2; }));
    LogCapture log;
    const std::vector<uint8_t> forged = Relayed(stranger, InitRequest());
    other->GetPeer().Send(forged.data(), static_cast<uint32_t>(forged.size()), HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                          Loopback(m_Server->GetPort()), false);
    EXPECT_TRUE(Pump({m_Server, other}, [&] { return log.Count("Proxy message 135 from") == 1; }));
    EXPECT_EQ(m_Server->GetPlayerCount(), 2);
}

TEST_F(ProxyRelayTest, AClientConnectsThroughItsProxyAndTalksToTheServerThere)
{
    NetworkManager* client = Make();
    const SystemAddress proxy = Loopback(m_Proxy.GetInternalID().port);
    client->SetProxy(true, "127.0.0.1", proxy.port);
    SetManagerInTable(kNetworkManager, client);
    ASSERT_TRUE(client->Connect("10.1.2.3", 5000, "pw", 12, 50));
    SystemAddress clientAt;
    auto pump = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 3000; ++i)
        {
            client->NetworkUpdate();
            m_Server->NetworkUpdate();
            while (Packet* packet = m_Proxy.Receive())
            {
                if (packet->systemAddress != Loopback(m_Server->GetPort()))
                {
                    m_Received.emplace_back(packet->data, packet->data + packet->length);
                    clientAt = packet->systemAddress;
                }
                m_Proxy.DeallocatePacket(packet);
            }
            if (done())
                return true;
            PeerSleep(1);
        }
        return false;
    };
    auto first = [&](uint8_t id) -> const std::vector<uint8_t>* {
        for (const std::vector<uint8_t>& bytes : m_Received)
            if (!bytes.empty() && bytes[0] == id)
                return &bytes;
        return nullptr;
    };
    ASSERT_TRUE(pump([&] { return first(kProxyConnectMessage) != nullptr; }));

    // The proxy connect request: 132, 1, the server's inverted IPv4 address (raw), its port, a password bit,
    // the password's 64-bit length and bytes, the NAT client bit (none), 1.
    BitStream request(first(kProxyConnectMessage)->data(), first(kProxyConnectMessage)->size());
    uint8_t id = 0;
    int32_t one = 0, last = 0;
    uint32_t inverted = 0;
    uint16_t port = 0;
    bool hasPassword = false, nat = true;
    uint64_t length = 0;
    char password[2] = {};
    ASSERT_TRUE(request.ReadUInt8(id) && request.ReadInt32(one) &&
                request.ReadBits(reinterpret_cast<uint8_t*>(&inverted), 32) && request.ReadUInt16(port) &&
                request.ReadBit(hasPassword) && request.ReadUInt64(length) && request.ReadBytes(password, 2) &&
                request.ReadBit(nat) && request.ReadInt32(last));
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&inverted);
    EXPECT_EQ((std::vector<int>{one, raw[0], raw[1], raw[2], raw[3], port, hasPassword, static_cast<int>(length),
                                password[0], password[1], nat, last}),
              (std::vector<int>{1, 255 - 10, 255 - 1, 255 - 2, 255 - 3, 5000, 1, 2, 'p', 'w', 0, 1}));
    EXPECT_LT(request.GetNumberOfUnreadBits(), 8u);

    // The server's initialisation arrives from the proxy: player 4, one batch (3: IDs 150 to 199).
    const std::vector<uint8_t> init = {kClientInitMessage, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 4,
                                       0, 0, 0, 50, 0, 0, 0, 1, 0, 0, 0, 3};
    m_Proxy.Send(init.data(), static_cast<uint32_t>(init.size()), HIGH_PRIORITY, RELIABLE_ORDERED, 0, clientAt, false);
    ASSERT_TRUE(pump([&] { return client->IsClient(); }));
    EXPECT_EQ(client->GetLocalPlayerID(), 4);
    EXPECT_EQ(client->GetServerAddress(), proxy);

    // Its own view's state goes to the proxy, as a state message for the server (133 in front).
    GameObject& cube = CreateGameObjectWithComponents("Proxied Cube", {"Transform", "NetworkView"});
    auto* view = static_cast<NetworkView*>(cube.QueryComponentByClassID(NetworkView::kClassID));
    view->SetViewID(client->AllocateViewID());
    EXPECT_EQ(view->GetViewID(), NetworkViewID::AllocatedID(150));
    ASSERT_TRUE(pump([&] { return first(kProxyStateMessage) != nullptr; }));
    const std::vector<uint8_t>& state = *first(kProxyStateMessage);
    ASSERT_GT(state.size(), 11u);
    EXPECT_EQ(state[1], ID_TIMESTAMP);
    EXPECT_EQ(state[10], kInitialStateMessage);
    SetManagerInTable(kNetworkManager, m_Server);
}
} // namespace proxy_relay_tests
