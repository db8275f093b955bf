// The NAT services (tools/nat-services) against hostile peers of the test's own on 127.0.0.1, the good ones
// from addresses of their own (127.0.0.2, 127.0.0.3): 64 silent sockets from one address (kept alive by their
// peers' polls) leave each service a slot for a good client; a flood of introduction requests is introduced at
// the facilitator's rate, not the flood's, while a good client's request is still answered; the proxy takes only
// the servers of its configuration; and players joining through the proxy count against the server's limit.
#include <memory>

#include "Platform/Peer/NatPunchthroughClient.h"
#include "tests/Runtime/Multiplayer/MultiplayerTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tools/nat-services/ConnectionTesterServer.h"
#include "tools/nat-services/NatFacilitator.h"
#include "tools/nat-services/ProxyServer.h"

namespace
{
// A peer of the test's own, bound to `host`, with what it has heard.
struct TestPeer
{
    explicit TestPeer(const char* host)
    {
        SocketDescriptor socket{0, host};
        started = peer.Startup(4, 0, &socket, 1);
    }
    // Takes what arrived (the kit's keep-alives go out meanwhile).
    void Poll()
    {
        while (Packet* packet = peer.Receive())
        {
            if (packet->length > 0)
            {
                const uint8_t id = packet->data[0];
                if (id == ID_CONNECTION_REQUEST_ACCEPTED)
                    accepted = true;
                else if (id >= ID_CONNECTION_ATTEMPT_FAILED && id <= ID_INVALID_PASSWORD)
                    refused = true;
                else
                    messages.emplace_back(packet->data, packet->data + packet->length);
            }
            peer.DeallocatePacket(packet);
        }
    }
    RakPeerInterface peer;
    bool started = false;
    bool accepted = false;
    bool refused = false;
    std::vector<std::vector<uint8_t>> messages;
};

SystemAddress Address(const char* host, uint16_t port)
{
    return SystemAddress::FromHost(host, port);
}

// Polls the peers and the service until `done`, at most `rounds` rounds of 1 ms.
bool PumpPeers(const std::vector<TestPeer*>& peers, const std::function<void()>& service,
               const std::function<bool()>& done, int rounds)
{
    for (int round = 0; round < rounds; ++round)
    {
        service();
        for (TestPeer* peer : peers)
            peer->Poll();
        if (done())
            return true;
        PeerSleep(1);
    }
    return false;
}

struct Service
{
    const char* name;
    std::function<bool()> start;
    std::function<void()> update;
    std::function<uint16_t()> port;
    std::function<unsigned(const SystemAddress&)> countOf;
    unsigned perAddress;
};

class NatServiceLimitsTest : public MultiplayerTest
{
protected:
    bool Run(std::vector<NetworkManager*> managers, const std::function<bool()>& done, int rounds = 5000)
    {
        return Pump(managers, [&] {
            m_Proxy.Update();
            return done();
        }, rounds);
    }
    ProxyServer m_Proxy;
};
} // namespace

TEST_F(NatServiceLimitsTest, EachServiceKeepsASlotForAGoodClientUnder64SilentSocketsFromOneAddress)
{
    NatFacilitator facilitator;
    ProxyServer proxy;
    ConnectionTesterServer tester;
    const Service services[] = {
        {"facilitator", [&] { return facilitator.Start(0, "127.0.0.1"); }, [&] { facilitator.Update(); },
         [&] { return facilitator.GetPort(); },
         [&](const SystemAddress& a) { return facilitator.GetConnectionsPerAddress().CountOf(a); }, 8},
        {"proxy", [&] { return proxy.Start(0, "127.0.0.1"); }, [&] { proxy.Update(); }, [&] { return proxy.GetPort(); },
         [&](const SystemAddress& a) { return proxy.GetConnectionsPerAddress().CountOf(a); }, 8},
        // The tester's 32 slots, 4 an address.
        {"tester", [&] { return tester.Start(0, "127.0.0.1"); }, [&] { tester.Update(); }, [&] { return tester.GetPort(); },
         [&](const SystemAddress& a) { return tester.GetConnectionsPerAddress().CountOf(a); }, 4},
    };
    for (const Service& service : services)
    {
        SCOPED_TRACE(service.name);
        ASSERT_TRUE(service.start());
        std::vector<std::unique_ptr<TestPeer>> squatters;
        std::vector<TestPeer*> all;
        for (int i = 0; i < 64; ++i)
        {
            squatters.push_back(std::make_unique<TestPeer>("127.0.0.1"));
            ASSERT_TRUE(squatters.back()->started);
            ASSERT_TRUE(squatters.back()->peer.Connect("127.0.0.1", service.port(), nullptr, 0, 0, 12, 100));
            all.push_back(squatters.back().get());
        }
        // Every squatter has its answer; the service holds its address's share of them, no more.
        ASSERT_TRUE(PumpPeers(all, service.update, [&] {
            for (TestPeer* squatter : all)
                if (!squatter->accepted && !squatter->refused)
                    return false;
            return true;
        }, 10000));
        EXPECT_EQ(service.countOf(Address("127.0.0.1", 1)), service.perAddress);
        // They stay, silent but for their keep-alives; a good client from another address is taken, and so
        // is a second.
        PumpPeers(all, service.update, [] { return false; }, 200);
        for (const char* host : {"127.0.0.2", "127.0.0.3"})
        {
            TestPeer good(host);
            ASSERT_TRUE(good.started);
            ASSERT_TRUE(good.peer.Connect("127.0.0.1", service.port(), nullptr, 0, 0, 12, 100));
            std::vector<TestPeer*> withGood = all;
            withGood.push_back(&good);
            ASSERT_TRUE(PumpPeers(withGood, service.update, [&] { return good.accepted || good.refused; }, 10000)) << host;
            EXPECT_TRUE(good.accepted) << host;
            EXPECT_EQ(service.countOf(Address(host, 1)), 1u) << host;
            good.peer.Shutdown(0);
            PumpPeers(all, service.update, [&] { return service.countOf(Address(host, 1)) == 0; }, 2000);
        }
        EXPECT_EQ(service.countOf(Address("127.0.0.1", 1)), service.perAddress);
    }
}

TEST_F(NatServiceLimitsTest, AFloodOfIntroductionRequestsIsIntroducedAtTheFacilitatorsRateNotTheFloods)
{
    NatFacilitator facilitator;
    ASSERT_TRUE(facilitator.Start(0, "127.0.0.1"));
    TestPeer host("127.0.0.3"), flooder("127.0.0.1"), good("127.0.0.2");
    std::vector<TestPeer*> peers = {&host, &flooder, &good};
    for (TestPeer* peer : peers)
        ASSERT_TRUE(peer->peer.Connect("127.0.0.1", facilitator.GetPort(), nullptr, 0, 0, 12, 100));
    ASSERT_TRUE(PumpPeers(peers, [&] { facilitator.Update(); },
                          [&] { return host.accepted && flooder.accepted && good.accepted; }, 5000));
    const SystemAddress at = facilitator.GetAddress();
    BitStream request;
    request.WriteUInt8(NatPunchthroughClient::kRequestMessage);
    request.WriteUInt64(host.peer.GetMyGUID().g);

    // 20,000 requests naming the host, 125 a round (a round's fit the socket's receive buffer); halfway through,
    // one of the good client's.
    const uint64_t start = GetPeerTime();
    uint64_t end = start;
    int sent = 0;
    for (int round = 0; round < 160; ++round)
    {
        for (int i = 0; i < 125; ++i)
            sent += flooder.peer.Send(&request, HIGH_PRIORITY, UNRELIABLE, 0, at, false) ? 1 : 0;
        if (round == 80)
            ASSERT_TRUE(good.peer.Send(&request, HIGH_PRIORITY, RELIABLE_ORDERED, 0, at, false));
        for (int i = 0; i < 2; ++i)
            facilitator.Update();
        end = GetPeerTime();
        for (TestPeer* peer : peers)
            peer->Poll();
        PeerSleep(1);
    }
    // Whatever was read is answered, then the introductions already sent arrive.
    PumpPeers(peers, [&] { facilitator.Update(); }, [] { return false; }, 300);
    const uint64_t read = facilitator.GetIntroductions() + facilitator.GetRequestsOverRate();
    EXPECT_EQ(sent, 20000);
    EXPECT_GE(read, 10000u) << "the flood reached the facilitator";

    // Each address is introduced 8 times at once, then 2 a second: the flooder at most 8 + 2 a second of the
    // flood (however long the loaded machine took), the good client once.
    const double seconds = double(end - start) / 1000.0 + 0.3;
    const double bound = NatFacilitator::kIntroductionBurst + NatFacilitator::kIntroductionsPerSecond * seconds;
    int namingFlooder = 0, namingGood = 0;
    for (const std::vector<uint8_t>& message : host.messages)
    {
        BitStream in(message.data(), static_cast<uint32_t>(message.size()));
        uint8_t id = 0;
        uint64_t guid = 0;
        if (in.ReadUInt8(id) && id == NatPunchthroughClient::kConnectAtMessage && in.ReadUInt64(guid))
        {
            namingFlooder += guid == flooder.peer.GetMyGUID().g ? 1 : 0;
            namingGood += guid == good.peer.GetMyGUID().g ? 1 : 0;
        }
    }
    EXPECT_GE(namingFlooder, 8);
    EXPECT_LE(namingFlooder, bound) << seconds << " s";
    EXPECT_EQ(namingGood, 1);
    EXPECT_LE(facilitator.GetIntroductions(), bound + 1);
    // The good client heard where the host is.
    int toGood = 0;
    for (const std::vector<uint8_t>& message : good.messages)
    {
        BitStream in(message.data(), static_cast<uint32_t>(message.size()));
        uint8_t id = 0;
        uint64_t guid = 0;
        toGood += in.ReadUInt8(id) && id == NatPunchthroughClient::kConnectAtMessage && in.ReadUInt64(guid) &&
                  guid == host.peer.GetMyGUID().g;
    }
    EXPECT_EQ(toGood, 1);
}

TEST_F(NatServiceLimitsTest, TheProxyTakesOnlyTheServersOfItsConfiguration)
{
    // Room for one server, which is 127.0.0.3's; a connected peer of another address announces itself first.
    ASSERT_TRUE(m_Proxy.Start(0, "127.0.0.1", 64, 1));
    m_Proxy.AllowServer(Address("127.0.0.3", 0));
    TestPeer impostor("127.0.0.1"), server("127.0.0.3");
    std::vector<TestPeer*> peers = {&impostor, &server};
    for (TestPeer* peer : peers)
        ASSERT_TRUE(peer->peer.Connect("127.0.0.1", m_Proxy.GetPort(), nullptr, 0, 0, 12, 100));
    const auto proxyUpdate = [&] { m_Proxy.Update(); };
    ASSERT_TRUE(PumpPeers(peers, proxyUpdate, [&] { return impostor.accepted && server.accepted; }, 5000));
    BitStream announce;
    announce.WriteUInt8(ProxyServer::kServerAnswer);
    announce.WriteInt32(1);
    const SystemAddress proxyAddress = Address("127.0.0.1", m_Proxy.GetPort());
    // The relay port each is answered (136, the version, the port).
    const auto answeredPort = [](const TestPeer& peer) -> int {
        for (const std::vector<uint8_t>& message : peer.messages)
        {
            BitStream in(message.data(), static_cast<uint32_t>(message.size()));
            uint8_t id = 0;
            int32_t version = 0;
            uint16_t port = 0;
            if (in.ReadUInt8(id) && id == ProxyServer::kServerAnswer && in.ReadInt32(version) && in.ReadUInt16(port))
                return port;
        }
        return -1;
    };
    ASSERT_TRUE(impostor.peer.Send(&announce, HIGH_PRIORITY, RELIABLE_ORDERED, 0, proxyAddress, false));
    ASSERT_TRUE(PumpPeers(peers, proxyUpdate, [&] { return answeredPort(impostor) >= 0; }, 5000));
    EXPECT_EQ(answeredPort(impostor), 0);
    EXPECT_EQ(m_Proxy.GetServerCount(), 0u);
    EXPECT_EQ(m_Proxy.GetRefusedServers(), 1u);
    ASSERT_TRUE(server.peer.Send(&announce, HIGH_PRIORITY, RELIABLE_ORDERED, 0, proxyAddress, false));
    ASSERT_TRUE(PumpPeers(peers, proxyUpdate, [&] { return answeredPort(server) >= 0; }, 5000));
    EXPECT_EQ(answeredPort(server), m_Proxy.GetPort());
    EXPECT_EQ(m_Proxy.GetServerCount(), 1u);
}

TEST_F(NatServiceLimitsTest, PlayersJoiningThroughTheProxyCountAgainstTheServersLimit)
{
    ASSERT_TRUE(m_Proxy.Start(0, "127.0.0.1"));
    m_Proxy.AllowServer(Loopback(0));
    LogCapture log;
    // A server of one player behind a NAT, reached only through the proxy.
    NetworkManager* server = Make();
    server->GetPeer().SetNatSimulation(true);
    server->SetProxy(true, "127.0.0.1", m_Proxy.GetPort());
    ASSERT_TRUE(server->InitializeServer(1, 0, "127.0.0.1"));
    ASSERT_TRUE(Run({server}, [&] { return server->GetRelayPort() != 0; }));
    const auto proxiedClient = [&] {
        NetworkManager* client = Make();
        client->SetProxy(true, "127.0.0.1", m_Proxy.GetPort());
        return client;
    };
    NetworkManager* first = proxiedClient();
    ASSERT_TRUE(first->Connect("127.0.0.1", server->GetPort(), "", 12, 50));
    ASSERT_TRUE(Run({server, first}, [&] { return first->IsClient(); }));
    ASSERT_EQ(server->GetPlayerCount(), 1);

    // A second is refused, and the proxy closes its connection.
    NetworkManager* second = proxiedClient();
    ASSERT_TRUE(second->Connect("127.0.0.1", server->GetPort(), "", 12, 50));
    ASSERT_TRUE(Run({server, first, second}, [&] { return log.Contains("refused: the server holds its 1 players"); }));
    ASSERT_TRUE(Run({server, first, second}, [&] {
        return !second->GetPeer().IsConnected(second->GetProxyAddress(), true) && m_Proxy.GetClientCount() == 1;
    }));
    EXPECT_FALSE(second->IsClient());
    EXPECT_EQ(server->GetPlayerCount(), 1);
    EXPECT_TRUE(first->IsClient());

    // Once the first has left there is room again.
    first->Disconnect(200, false);
    ASSERT_TRUE(Run({server}, [&] { return server->GetPlayerCount() == 0; }));
    NetworkManager* third = proxiedClient();
    ASSERT_TRUE(third->Connect("127.0.0.1", server->GetPort(), "", 12, 50));
    ASSERT_TRUE(Run({server, third}, [&] { return third->IsClient(); }));
    EXPECT_EQ(server->GetPlayerCount(), 1);
}
