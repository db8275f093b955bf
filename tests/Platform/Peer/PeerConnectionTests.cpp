// Peers over 127.0.0.1: connection, refusals, delivery under seeded loss, fragments, remote calls.
#include "Platform/Peer/NatPunchthroughClient.h"
#include "Platform/Peer/RakPeerInterface.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct Received
{
    SystemAddress from;
    std::vector<uint8_t> bytes;
};

struct TestPeer
{
    std::unique_ptr<RakPeerInterface> peer{RakNetworkFactory::GetRakPeerInterface()};
    std::vector<Received> packets;

    explicit TestPeer(unsigned maxConnections, unsigned short maxIncoming = 0, const char* host = "127.0.0.1")
    {
        SocketDescriptor socket{0, host};
        EXPECT_TRUE(peer->Startup(maxConnections, 30, &socket, 1));
        peer->SetMaximumIncomingConnections(maxIncoming);
    }
    uint16_t Port() const { return peer->GetInternalID().port; }
    SystemAddress Address() const { return peer->GetInternalID(); }
    void Pump()
    {
        while (Packet* packet = peer->Receive())
        {
            packets.push_back({packet->systemAddress, std::vector<uint8_t>(packet->data, packet->data + packet->length)});
            peer->DeallocatePacket(packet);
        }
    }
    int Count(uint8_t id) const
    {
        int count = 0;
        for (const Received& r : packets)
            count += (!r.bytes.empty() && r.bytes[0] == id) ? 1 : 0;
        return count;
    }
};

// Pumps every peer until `done` or a bound of `rounds` rounds of 1 ms.
bool PumpUntil(std::vector<TestPeer*> peers, const std::function<bool()>& done, int rounds = 5000)
{
    for (int round = 0; round < rounds; ++round)
    {
        for (TestPeer* p : peers)
            p->Pump();
        if (done())
            return true;
        PeerSleep(1);
    }
    return false;
}

void Connect(TestPeer& server, TestPeer& client, const char* password = nullptr)
{
    ASSERT_TRUE(client.peer->Connect("127.0.0.1", server.Port(), password,
                                     password ? static_cast<int>(std::strlen(password)) : 0, 0, 12, 50));
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] {
        return client.Count(ID_CONNECTION_REQUEST_ACCEPTED) == 1 && server.Count(ID_NEW_INCOMING_CONNECTION) == 1;
    }));
}
} // namespace

TEST(PeerConnection, AcceptsWithTheRightPasswordAndRefusesAWrongOne)
{
    TestPeer server(4, 4);
    server.peer->SetIncomingPassword("secret", 6);
    TestPeer client(1);
    Connect(server, client, "secret");
    EXPECT_TRUE(client.peer->IsConnected(server.Address()));
    EXPECT_EQ(server.peer->NumberOfConnections(), 1u);
    EXPECT_EQ(client.packets.front().from, server.Address());

    TestPeer intruder(1);
    ASSERT_TRUE(intruder.peer->Connect("127.0.0.1", server.Port(), "guess", 5, 0, 12, 50));
    ASSERT_TRUE(PumpUntil({&server, &intruder}, [&] { return intruder.Count(ID_INVALID_PASSWORD) == 1; }));
    EXPECT_EQ(server.Count(ID_NEW_INCOMING_CONNECTION), 1);
    EXPECT_EQ(server.peer->NumberOfConnections(), 1u);
    EXPECT_FALSE(intruder.peer->IsConnected(server.Address(), true));
}

TEST(PeerConnection, AFullServerRefusesTheNextPeer)
{
    TestPeer server(4, 1);
    TestPeer first(1);
    Connect(server, first);
    TestPeer second(1);
    ASSERT_TRUE(second.peer->Connect("127.0.0.1", server.Port(), nullptr, 0, 0, 12, 50));
    ASSERT_TRUE(PumpUntil({&server, &second}, [&] { return second.Count(ID_NO_FREE_INCOMING_CONNECTIONS) == 1; }));
    EXPECT_EQ(server.peer->NumberOfConnections(), 1u);
    EXPECT_EQ(second.Count(ID_CONNECTION_REQUEST_ACCEPTED), 0);
}

TEST(PeerConnection, UnansweredAttemptsEndInAFailure)
{
    TestPeer silent(1, 0);
    uint16_t port = silent.Port();
    silent.peer->Shutdown(0);
    TestPeer client(1);
    ASSERT_TRUE(client.peer->Connect("127.0.0.1", port, nullptr, 0, 0, 3, 5));
    ASSERT_TRUE(PumpUntil({&client}, [&] { return client.Count(ID_CONNECTION_ATTEMPT_FAILED) == 1; }));
    EXPECT_EQ(client.peer->NumberOfConnections(), 0u);
}

TEST(PeerConnection, ANoticeReachesTheOtherSide)
{
    TestPeer server(4, 4);
    TestPeer client(1);
    Connect(server, client);
    client.peer->CloseConnection(server.Address(), true);
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return server.Count(ID_DISCONNECTION_NOTIFICATION) == 1; }));
    EXPECT_EQ(server.peer->NumberOfConnections(), 0u);
    EXPECT_FALSE(client.peer->Send(reinterpret_cast<const uint8_t*>("x"), 1, HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                                   server.Address(), false));
}

TEST(PeerDelivery, ReliableOrderedArrivesOnceAndInOrderUnderSeededLoss)
{
    TestPeer server(4, 4);
    TestPeer client(1);
    Connect(server, client);
    client.peer->ApplyNetworkSimulator({7, 0.10, 0.05, 0.10});
    server.peer->ApplyNetworkSimulator({8, 0.10, 0.05, 0.10});
    for (uint32_t i = 0; i < 300; ++i)
    {
        BitStream message;
        message.WriteUInt8(ID_USER_PACKET_ENUM);
        message.WriteUInt32(i);
        ASSERT_TRUE(client.peer->Send(&message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server.Address(), false));
    }
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return server.Count(ID_USER_PACKET_ENUM) >= 300; }));
    PumpUntil({&server, &client}, [] { return false; }, 300); // duplicates would show up here
    std::vector<uint32_t> order;
    for (const Received& r : server.packets)
        if (r.bytes[0] == ID_USER_PACKET_ENUM)
        {
            ASSERT_EQ(r.bytes.size(), 5u);
            order.push_back((uint32_t(r.bytes[1]) << 24) | (uint32_t(r.bytes[2]) << 16) | (uint32_t(r.bytes[3]) << 8) | r.bytes[4]);
        }
    ASSERT_EQ(order.size(), 300u);
    for (uint32_t i = 0; i < 300; ++i)
        EXPECT_EQ(order[i], i);
}

TEST(PeerDelivery, AMessageLargerThanADatagramArrivesWhole)
{
    TestPeer server(4, 4);
    TestPeer client(1);
    Connect(server, client);
    client.peer->ApplyNetworkSimulator({3, 0.10, 0.0, 0.10});
    std::vector<uint8_t> big(5000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7 + 1);
    big[0] = ID_USER_PACKET_ENUM;
    ASSERT_TRUE(client.peer->Send(big.data(), static_cast<uint32_t>(big.size()), HIGH_PRIORITY, RELIABLE, 0,
                                  server.Address(), false));
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return server.Count(ID_USER_PACKET_ENUM) == 1; }));
    EXPECT_EQ(server.packets.back().bytes, big);
}

TEST(PeerDelivery, UnreliableSequencedNeverGoesBackwards)
{
    TestPeer server(4, 4);
    TestPeer client(1);
    Connect(server, client);
    client.peer->ApplyNetworkSimulator({11, 0.2, 0.2, 0.3});
    for (uint8_t i = 0; i < 100; ++i)
    {
        const uint8_t message[2] = {ID_USER_PACKET_ENUM, i};
        ASSERT_TRUE(client.peer->Send(message, 2, HIGH_PRIORITY, UNRELIABLE_SEQUENCED, 0, server.Address(), false));
    }
    const uint8_t last[2] = {ID_USER_PACKET_ENUM + 1, 0};
    ASSERT_TRUE(client.peer->Send(last, 2, HIGH_PRIORITY, RELIABLE, 0, server.Address(), false));
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return server.Count(ID_USER_PACKET_ENUM + 1) == 1; }));
    int previous = -1, count = 0;
    for (const Received& r : server.packets)
        if (r.bytes[0] == ID_USER_PACKET_ENUM)
        {
            EXPECT_GT(r.bytes[1], previous);
            previous = r.bytes[1];
            ++count;
        }
    EXPECT_GT(count, 0);
    EXPECT_LT(count, 100);
}

namespace
{
std::string g_CallName;
uint64_t g_CallTime = 0;
std::vector<bool> g_CallBits;
void RecordCall(RPCParameters* parameters)
{
    g_CallName = parameters->functionName;
    g_CallTime = parameters->remoteTimestamp;
    BitStream in(parameters->input, (parameters->numberOfBitsOfData + 7) / 8);
    g_CallBits.clear();
    for (uint32_t i = 0; i < parameters->numberOfBitsOfData; ++i)
    {
        bool bit = false;
        in.ReadBit(bit);
        g_CallBits.push_back(bit);
    }
}
} // namespace

TEST(PeerRemoteCalls, ANamedCallCarriesItsTimeAndBits)
{
    TestPeer server(4, 4);
    TestPeer client(1);
    Connect(server, client);
    server.peer->RegisterAsRemoteProcedureCall("Greet", RecordCall);
    g_CallName.clear();
    BitStream parameters;
    parameters.WriteUInt8(0xC3);
    parameters.Write1();
    parameters.Write0();
    parameters.Write1();
    const uint64_t stamp = 123456789;
    ASSERT_TRUE(client.peer->RPC("Greet", &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server.Address(), false,
                                 &stamp));
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return server.Count(ID_RPC) == 1; }));
    const Received& call = server.packets.back();
    EXPECT_EQ(server.peer->HandleRPCPacket(call.bytes.data(), static_cast<uint32_t>(call.bytes.size()), call.from),
              nullptr);
    EXPECT_EQ(g_CallName, "Greet");
    EXPECT_EQ(g_CallTime, stamp);
    EXPECT_EQ(g_CallBits, (std::vector<bool>{1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 1}));

    g_CallName.clear();
    for (size_t cut = 0; cut < call.bytes.size() - 1; ++cut)
        EXPECT_NE(server.peer->HandleRPCPacket(call.bytes.data(), static_cast<uint32_t>(cut), call.from), nullptr)
            << cut;
    EXPECT_TRUE(g_CallName.empty());
    std::vector<uint8_t> renamed = call.bytes;
    renamed[2] = 'X';
    EXPECT_NE(server.peer->HandleRPCPacket(renamed.data(), static_cast<uint32_t>(renamed.size()), call.from), nullptr);
    EXPECT_TRUE(g_CallName.empty());
}

TEST(PeerHostileInput, DamagedDatagramsChangeNothing)
{
    TestPeer server(4, 4);
    TestPeer client(1);
    Connect(server, client);
    server.packets.clear();

    int raw = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(raw, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(server.Port());
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::vector<std::vector<uint8_t>> hostile = {
        {},
        {0xA7},
        {0xA7, 4, 3, 0, 0, 0, 0},                                     // data from a stranger, cut short
        {0xA7, 4, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 1}, // a length past the bytes
        {0xA7, 1, 1, 2, 3, 4, 5, 6, 7, 8, 200, 'a'},                   // a password longer than its bytes
        {0xA7, 2, 1, 2, 3, 4, 5, 6, 7, 8},                            // an accept nobody asked for
        {0xA7, 7},                                                    // a stranger's notice
    };
    for (const auto& datagram : hostile)
        ::sendto(raw, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target);
    ::close(raw);

    const uint8_t after[2] = {ID_USER_PACKET_ENUM, 9};
    ASSERT_TRUE(client.peer->Send(after, 2, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server.Address(), false));
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return server.Count(ID_USER_PACKET_ENUM) == 1; }));
    ASSERT_EQ(server.packets.size(), 1u);
    EXPECT_EQ(server.packets[0].bytes, std::vector<uint8_t>(after, after + 2));
    EXPECT_EQ(server.peer->NumberOfConnections(), 1u);
}

TEST(PeerConnection, SilencePastTheTimeOutIsALostConnection)
{
    TestPeer server(4, 4);
    TestPeer client(1);
    Connect(server, client);
    server.peer->SetTimeoutTime(30);
    // The client is no longer polled, so it sends nothing more.
    ASSERT_TRUE(PumpUntil({&server}, [&] { return server.Count(ID_CONNECTION_LOST) == 1; }));
    EXPECT_EQ(server.peer->NumberOfConnections(), 0u);
    EXPECT_EQ(server.packets.back().from, client.Address());
}

TEST(PeerDelivery, AStreamLongerThanTheSendWindowArrivesInOrderUnderSeededLoss)
{
    TestPeer server(4, 4);
    TestPeer client(1);
    Connect(server, client);
    client.peer->ApplyNetworkSimulator({5, 0.10, 0.02, 0.05});
    // Eight windows' worth of 600-byte messages sent at once: the window holds 256 in flight, the rest wait.
    const uint32_t count = 8 * static_cast<uint32_t>(RakPeerInterface::kSendWindow);
    for (uint32_t i = 0; i < count; ++i)
    {
        std::vector<uint8_t> message(600, static_cast<uint8_t>(i));
        message[0] = ID_USER_PACKET_ENUM;
        message[1] = static_cast<uint8_t>(i >> 8);
        ASSERT_TRUE(client.peer->Send(message.data(), static_cast<uint32_t>(message.size()), HIGH_PRIORITY,
                                      RELIABLE_ORDERED, 0, server.Address(), false));
    }
    const PeerStatistics queued = client.peer->GetConnectionStatistics(server.Address());
    EXPECT_EQ(queued.unackedDatagrams, RakPeerInterface::kSendWindow);
    EXPECT_EQ(queued.queuedDatagrams, count - RakPeerInterface::kSendWindow);
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return server.Count(ID_USER_PACKET_ENUM) >= static_cast<int>(count); },
                          20000));
    uint32_t index = 0;
    for (const Received& r : server.packets)
        if (r.bytes[0] == ID_USER_PACKET_ENUM)
        {
            ASSERT_EQ(r.bytes.size(), 600u);
            EXPECT_EQ(r.bytes[1], static_cast<uint8_t>(index >> 8));
            EXPECT_EQ(r.bytes[2], static_cast<uint8_t>(index));
            ++index;
        }
    EXPECT_EQ(index, count);
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] {
        return client.peer->GetConnectionStatistics(server.Address()).pendingBytes == 0;
    }));
    EXPECT_TRUE(client.peer->IsConnected(server.Address()));
}

TEST(PeerHostileInput, TheKitsConnectionNoticesInsideDataAreDropped)
{
    TestPeer server(4, 4);
    TestPeer client(1);
    Connect(server, client);
    server.packets.clear();
    // A connected peer's data saying "accepted", "disconnected", "lost" (also behind a time marker) is no
    // notice of the kit's: only the kit makes those, from its own datagrams.
    const std::vector<std::vector<uint8_t>> notices = {
        {ID_DISCONNECTION_NOTIFICATION},
        {ID_CONNECTION_LOST, 0},
        {ID_CONNECTION_REQUEST_ACCEPTED},
        {ID_NEW_INCOMING_CONNECTION},
        {ID_TIMESTAMP, 0, 0, 0, 0, 0, 0, 0, 1, ID_DISCONNECTION_NOTIFICATION},
    };
    for (const auto& message : notices)
        ASSERT_TRUE(client.peer->Send(message.data(), static_cast<uint32_t>(message.size()), HIGH_PRIORITY,
                                      RELIABLE_ORDERED, 0, server.Address(), false));
    const uint8_t after[2] = {ID_USER_PACKET_ENUM, 1};
    // A time marker alone, too short to hold an id, is still data.
    const uint8_t shortMarker[3] = {ID_TIMESTAMP, 0, ID_DISCONNECTION_NOTIFICATION};
    ASSERT_TRUE(client.peer->Send(shortMarker, 3, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server.Address(), false));
    ASSERT_TRUE(client.peer->Send(after, 2, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server.Address(), false));
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return server.Count(ID_USER_PACKET_ENUM) == 1; }));
    ASSERT_EQ(server.packets.size(), 2u);
    EXPECT_EQ(server.packets[0].bytes, std::vector<uint8_t>(shortMarker, shortMarker + 3));
    EXPECT_EQ(server.packets[1].bytes, std::vector<uint8_t>(after, after + 2));
    EXPECT_EQ(server.peer->NumberOfConnections(), 1u);
}

TEST(PeerPunchthrough, PeersBehindNatsMeetOnlyOnceBothPunchAndAOneSidedPunchFails)
{
    TestPeer server(4, 4);
    TestPeer client(2);
    server.peer->SetNatSimulation(true);
    client.peer->SetNatSimulation(true);
    // Directly: the server's NAT lets the client's requests in only once the server has sent to the client.
    ASSERT_TRUE(client.peer->Connect("127.0.0.1", server.Port(), nullptr, 0, 0, 3, 20));
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return client.Count(ID_CONNECTION_ATTEMPT_FAILED) == 1; }));
    EXPECT_EQ(server.Count(ID_NEW_INCOMING_CONNECTION), 0);

    // Only one side punches: its punches are never let in, and after 20 of them 50 ms apart it fails, as the
    // side that asked (the first bit of 73).
    client.peer->StartPunch(server.Address(), server.peer->GetMyGUID(), true);
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return client.Count(ID_NAT_PUNCHTHROUGH_FAILED) == 1; }));
    EXPECT_EQ(client.packets.back().bytes, (std::vector<uint8_t>{ID_NAT_PUNCHTHROUGH_FAILED, 0x80}));
    EXPECT_EQ(client.packets.back().from, server.Address());

    // Both punch (as a facilitator would have them): each hears of success, the asking side with byte 1 = 1.
    client.peer->StartPunch(server.Address(), server.peer->GetMyGUID(), true);
    server.peer->StartPunch(client.Address(), client.peer->GetMyGUID(), false);
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] {
        return client.Count(ID_NAT_PUNCHTHROUGH_SUCCEEDED) == 1 && server.Count(ID_NAT_PUNCHTHROUGH_SUCCEEDED) == 1;
    }));
    for (const Received& r : client.packets)
        if (r.bytes[0] == ID_NAT_PUNCHTHROUGH_SUCCEEDED)
            EXPECT_EQ(r.bytes, (std::vector<uint8_t>{ID_NAT_PUNCHTHROUGH_SUCCEEDED, 1}));
    for (const Received& r : server.packets)
        if (r.bytes[0] == ID_NAT_PUNCHTHROUGH_SUCCEEDED)
        {
            EXPECT_EQ(r.bytes, (std::vector<uint8_t>{ID_NAT_PUNCHTHROUGH_SUCCEEDED, 0}));
            EXPECT_EQ(r.from, client.Address());
        }
    // Now the connection goes through.
    ASSERT_TRUE(client.peer->Connect("127.0.0.1", server.Port(), nullptr, 0, 0, 12, 50));
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return client.Count(ID_CONNECTION_REQUEST_ACCEPTED) == 1; }));
}

TEST(PeerPunchthrough, APongCountsOnlyFromAnAddressPingedAndAPunchOnlyFromTheAddressPunchedTo)
{
    TestPeer server(4, 4);
    TestPeer client(2);
    ASSERT_TRUE(client.peer->Ping("127.0.0.1", server.Port()));
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return client.Count(ID_PONG) == 1; }));
    EXPECT_EQ(client.packets.back().from, server.Address());
    // Unasked: a pong and a punch (under the server's GUID) from a port this one never pinged or punched to,
    // while it punches towards the server.
    client.peer->StartPunch(server.Address(), server.peer->GetMyGUID(), true);
    int raw = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(raw, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(client.Port());
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const uint8_t pong[2] = {0xA7, 11};
    uint8_t punch[10] = {0xA7, 8};
    for (int i = 0; i < 8; ++i)
        punch[2 + i] = static_cast<uint8_t>(server.peer->GetMyGUID().g >> (56 - 8 * i));
    ::sendto(raw, pong, sizeof pong, 0, reinterpret_cast<sockaddr*>(&target), sizeof target);
    ::sendto(raw, punch, sizeof punch, 0, reinterpret_cast<sockaddr*>(&target), sizeof target);
    ::close(raw);
    PumpUntil({&client}, [] { return false; }, 100);
    EXPECT_EQ(client.Count(ID_PONG), 1);
    EXPECT_EQ(client.Count(ID_NAT_PUNCHTHROUGH_SUCCEEDED), 0);
}

namespace
{
// A bare socket connected to a server at the kit's level, sending fragments by hand and counting answers.
struct RawSender
{
    int socket = -1;
    sockaddr_in target{};
    uint64_t answers = 0;

    explicit RawSender(TestPeer& server)
    {
        socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof local);
        socklen_t size = sizeof local;
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &size);
        target.sin_family = AF_INET;
        target.sin_port = htons(server.Port());
        target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A request echoing the cookie of its address at once (the server is in this process).
        SystemAddress own;
        own.SetBinaryAddress("127.0.0.1");
        own.port = ntohs(local.sin_port);
        std::vector<uint8_t> request = {0xA7, 1, 0, 0, 0, 0, 0, 0, 0, 42, 0, 0, 0, 0, 1};
        const uint64_t cookie = server.peer->ReturnPathCookie(own);
        for (int i = 7; i >= 0; --i)
            request.push_back(static_cast<uint8_t>(cookie >> (8 * i)));
        Send(request);
    }
    ~RawSender() { ::close(socket); }
    void Send(const std::vector<uint8_t>& datagram) const
    {
        ::sendto(socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    }
    void Drain()
    {
        uint8_t buffer[2048];
        while (::recv(socket, buffer, sizeof buffer, 0) > 0)
            ++answers;
    }
    // One fragment (`index` of `count`, split id `id`) of `size` bytes, reliability `reliability`.
    void SendFragment(uint8_t reliability, uint32_t number, uint32_t orderIndex, uint16_t count, uint16_t index,
                      uint16_t id, size_t size) const
    {
        std::vector<uint8_t> d = {0xA7, 4, reliability};
        for (uint32_t v : {number, orderIndex})
            for (int i = 3; i >= 0; --i)
                d.push_back(static_cast<uint8_t>(v >> (8 * i)));
        for (uint16_t v : {count, index, id, static_cast<uint16_t>(size)})
        {
            d.push_back(static_cast<uint8_t>(v >> 8));
            d.push_back(static_cast<uint8_t>(v));
        }
        d.insert(d.end(), size, uint8_t(ID_USER_PACKET_ENUM));
        Send(d);
    }
};
} // namespace

TEST(PeerHostileInput, SplitMessagesNeverCompletedHoldAtMost4MBAndRefuseNoWholeMessage)
{
    TestPeer server(4, 4);
    // A raw peer connects and sends 12 split messages of 1,000 fragments of 1,000 bytes, each without its
    // last fragment: 12 MB if all were kept.
    RawSender raw(server);
    ASSERT_TRUE(PumpUntil({&server}, [&] { return server.Count(ID_NEW_INCOMING_CONNECTION) == 1; }));
    raw.Drain();
    raw.answers = 0;
    uint32_t number = 0;
    for (uint16_t message = 0; message < 12; ++message)
        for (uint16_t index = 0; index + 1 < 1000; ++index)
        {
            raw.SendFragment(RELIABLE, number++, 0, 1000, index, message, 1000);
            if (number % 64 == 0)
            {
                server.Pump();
                raw.Drain();
            }
        }
    PumpUntil({&server}, [] { return false; }, 50);
    raw.Drain();
    // At most 4 MB of fragments were taken (and acknowledged): 4,194 of the 11,988.
    std::printf("split flood: %llu datagrams answered of %u sent\n", static_cast<unsigned long long>(raw.answers),
                number);
    EXPECT_LE(raw.answers, 4u * 1024u * 1024u / 1000u + 16u); // acknowledgements and a keep-alive or two
    EXPECT_EQ(server.Count(ID_USER_PACKET_ENUM), 0);
    EXPECT_EQ(server.peer->NumberOfConnections(), 1u);

    // A well-behaved peer's message larger than a datagram still arrives whole on its own connection.
    server.packets.clear();
    TestPeer client(1);
    Connect(server, client);
    std::vector<uint8_t> big(300000, 7);
    big[0] = ID_USER_PACKET_ENUM;
    ASSERT_TRUE(client.peer->Send(big.data(), static_cast<uint32_t>(big.size()), HIGH_PRIORITY, RELIABLE, 0,
                                  server.Address(), false));
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return server.Count(ID_USER_PACKET_ENUM) == 1; }));
    EXPECT_EQ(server.packets.back().bytes, big);
}

TEST(PeerHostileInput, APeerHoldingMoreThan8MBOfMessagesOutOfOrderIsDroppedAsLost)
{
    TestPeer server(4, 4);
    // Whole ordered messages of 1 MB (1,000 fragments each), numbered from order index 1: the first (0) never
    // comes, so each is held for it.
    RawSender raw(server);
    ASSERT_TRUE(PumpUntil({&server}, [&] { return server.Count(ID_NEW_INCOMING_CONNECTION) == 1; }));
    uint32_t number = 0;
    for (uint16_t message = 0; message < 12 && server.Count(ID_CONNECTION_LOST) == 0; ++message)
        for (uint16_t index = 0; index < 1000; ++index)
        {
            raw.SendFragment(RELIABLE_ORDERED, number++, message + 1u, 1000, index, message, 1000);
            if (number % 64 == 0)
            {
                server.Pump();
                raw.Drain();
            }
        }
    ASSERT_TRUE(PumpUntil({&server}, [&] { return server.Count(ID_CONNECTION_LOST) == 1; }, 200));
    // Eight of them fit the 8,388,608 bytes; the ninth is past it.
    EXPECT_GE(number, 9000u);
    EXPECT_EQ(server.peer->NumberOfConnections(), 0u);
    EXPECT_EQ(server.Count(ID_USER_PACKET_ENUM), 0);
    EXPECT_EQ(server.peer->GetStatistics().pendingBytes, 0u);
}

namespace
{
// A bare socket on a loopback address of its own choosing that sends datagrams to a peer and never reads what
// comes back: a source that does not receive at the address it claims, as a forged one does not.
struct BlindSender
{
    int socket = -1;
    sockaddr_in target{};

    BlindSender(const char* host, uint16_t port)
    {
        socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, host, &local.sin_addr);
        ::bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof local);
        target.sin_family = AF_INET;
        target.sin_port = htons(port);
        target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    ~BlindSender() { ::close(socket); }
    void Send(const std::vector<uint8_t>& datagram) const
    {
        ::sendto(socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    }
};

void PutWide(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A connect request: guid, no password, nonce, cookie.
std::vector<uint8_t> ConnectRequestDatagram(uint64_t guid, uint32_t nonce, uint64_t cookie)
{
    std::vector<uint8_t> request = {0xA7, 1};
    PutWide(request, guid, 8);
    request.push_back(0);
    PutWide(request, nonce, 4);
    PutWide(request, cookie, 8);
    return request;
}
} // namespace

TEST(PeerReturnPath, RequestsFromSourcesThatNeverReceiveTakeNoSlotAndAGoodClientStillGetsIn)
{
    TestPeer server(5, 4);
    // Six sources (127.0.0.2 to 127.0.0.7) that never read their answers ask again and again, with no cookie
    // and with cookies of their own guessing, while a good client of its own address connects.
    std::vector<std::unique_ptr<BlindSender>> forgers;
    for (int host = 2; host <= 7; ++host)
        forgers.push_back(std::make_unique<BlindSender>(("127.0.0." + std::to_string(host)).c_str(), server.Port()));
    TestPeer client(1, 0, "127.0.0.20");
    ASSERT_TRUE(client.peer->Connect("127.0.0.1", server.Port(), nullptr, 0, 0, 12, 50));
    uint64_t guess = 1;
    const bool joined = PumpUntil({&server, &client}, [&] {
        for (auto& forger : forgers)
        {
            forger->Send(ConnectRequestDatagram(0xF00 + guess, 7, 0));
            forger->Send(ConnectRequestDatagram(0xF00 + guess, 7, guess * 0x9E3779B97F4A7C15ull));
        }
        ++guess;
        return client.Count(ID_CONNECTION_REQUEST_ACCEPTED) == 1;
    });
    // Within the client's 12 attempts (0.6 s of them at the least) and the pump's bound.
    ASSERT_TRUE(joined);
    PumpUntil({&server, &client}, [] { return false; }, 20);
    EXPECT_EQ(server.Count(ID_NEW_INCOMING_CONNECTION), 1);
    ASSERT_EQ(server.peer->NumberOfConnections(), 1u);
    EXPECT_EQ(server.packets.back().from, client.Address());
    // A request echoing the cookie of another source's address is not that source's either.
    SystemAddress forgerAddress;
    forgerAddress.SetBinaryAddress("127.0.0.2");
    forgerAddress.port = client.Port();
    forgers[1]->Send(ConnectRequestDatagram(0xBAD, 7, server.peer->ReturnPathCookie(forgerAddress)));
    PumpUntil({&server}, [] { return false; }, 20);
    EXPECT_EQ(server.peer->NumberOfConnections(), 1u);
}

TEST(PeerReturnPath, OneAddressHoldsAtMostHalfTheSlots)
{
    TestPeer server(6, 5);
    // Five peers of 127.0.0.1 ask for the five slots: three get one (half of five, rounded up), the others are
    // refused as from a full server.
    std::vector<std::unique_ptr<TestPeer>> sameHost;
    for (int i = 0; i < 5; ++i)
    {
        sameHost.push_back(std::make_unique<TestPeer>(1));
        ASSERT_TRUE(sameHost.back()->peer->Connect("127.0.0.1", server.Port(), nullptr, 0, 0, 12, 50));
    }
    std::vector<TestPeer*> all = {&server};
    for (auto& peer : sameHost)
        all.push_back(peer.get());
    auto answered = [&](uint8_t id) {
        int count = 0;
        for (auto& peer : sameHost)
            count += peer->Count(id);
        return count;
    };
    ASSERT_TRUE(PumpUntil(all, [&] {
        return answered(ID_CONNECTION_REQUEST_ACCEPTED) + answered(ID_NO_FREE_INCOMING_CONNECTIONS) == 5;
    }));
    EXPECT_EQ(answered(ID_CONNECTION_REQUEST_ACCEPTED), 3);
    EXPECT_EQ(answered(ID_NO_FREE_INCOMING_CONNECTIONS), 2);
    // Peers of two other hosts take the two slots left.
    TestPeer second(1, 0, "127.0.0.2"), third(1, 0, "127.0.0.3");
    server.packets.clear();
    Connect(server, second);
    server.packets.clear();
    Connect(server, third);
    EXPECT_EQ(server.peer->NumberOfConnections(), 5u);
    // An owner may allow one address every slot.
    TestPeer open(3, 2);
    open.peer->SetMaximumIncomingConnectionsPerAddress(2);
    TestPeer a(1), b(1);
    Connect(open, a);
    open.packets.clear();
    Connect(open, b);
    EXPECT_EQ(open.peer->NumberOfConnections(), 2u);
}

TEST(PeerReturnPath, NoticesAndAnswersWithoutTheConnectionsOwnValuesChangeNothing)
{
    TestPeer server(4, 4);
    TestPeer client(1, 0, "127.0.0.2");
    Connect(server, client);
    const uint64_t token = server.peer->GetConnectionToken(client.Address());
    ASSERT_NE(token, 0u);
    EXPECT_EQ(client.peer->GetConnectionToken(server.Address()), token);
    // Disconnection notices "from" each side's address and port: the old two bytes, a wrong token, one too long.
    std::vector<uint8_t> bare = {0xA7, 7}, wrong = {0xA7, 7}, tooLong = {0xA7, 7};
    PutWide(wrong, token ^ 1, 8);
    PutWide(tooLong, token, 8);
    tooLong.push_back(0);
    for (const auto& notice : {bare, wrong, tooLong})
    {
        server.peer->ProcessDatagram(notice.data(), notice.size(), client.Address());
        client.peer->ProcessDatagram(notice.data(), notice.size(), server.Address());
    }
    const uint8_t after[2] = {ID_USER_PACKET_ENUM, 1};
    ASSERT_TRUE(client.peer->Send(after, 2, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server.Address(), false));
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return server.Count(ID_USER_PACKET_ENUM) == 1; }));
    EXPECT_EQ(server.Count(ID_DISCONNECTION_NOTIFICATION), 0);
    EXPECT_EQ(client.Count(ID_DISCONNECTION_NOTIFICATION), 0);
    EXPECT_TRUE(server.peer->IsConnected(client.Address()));
    EXPECT_TRUE(client.peer->IsConnected(server.Address()));

    // A refusal and an accept "from" the server to a peer connecting to it, without that peer's nonce: the
    // peer goes on asking and the server's own answer connects it.
    TestPeer late(1, 0, "127.0.0.3");
    ASSERT_TRUE(late.peer->Connect("127.0.0.1", server.Port(), nullptr, 0, 0, 12, 50));
    std::vector<uint8_t> refusal = {0xA7, 3, ID_NO_FREE_INCOMING_CONNECTIONS, 0, 0, 0, 0};
    std::vector<uint8_t> oldRefusal = {0xA7, 3, ID_NO_FREE_INCOMING_CONNECTIONS};
    std::vector<uint8_t> accept = {0xA7, 2};
    PutWide(accept, 0x1234, 8);
    PutWide(accept, 0, 4);
    PutWide(accept, 99, 8);
    std::vector<uint8_t> challenge = {0xA7, 12, 0, 0, 0, 0};
    PutWide(challenge, 77, 8);
    for (const auto& answer : {refusal, oldRefusal, accept, challenge})
        late.peer->ProcessDatagram(answer.data(), answer.size(), server.Address());
    ASSERT_TRUE(PumpUntil({&server, &late}, [&] { return late.Count(ID_CONNECTION_REQUEST_ACCEPTED) == 1; }));
    EXPECT_EQ(late.Count(ID_NO_FREE_INCOMING_CONNECTIONS), 0);
    EXPECT_EQ(late.peer->GetGuidFromSystemAddress(server.Address()), server.peer->GetMyGUID());

    // The connection's own notice ends it.
    std::vector<uint8_t> own = {0xA7, 7};
    PutWide(own, token, 8);
    server.peer->ProcessDatagram(own.data(), own.size(), client.Address());
    ASSERT_TRUE(PumpUntil({&server}, [&] { return server.Count(ID_DISCONNECTION_NOTIFICATION) == 1; }));
    EXPECT_FALSE(server.peer->IsConnected(client.Address()));
}

TEST(PeerHostileInput, NatNoticesCountOnlyFromTheFacilitatorAndATamperNoticeNeverFromTheWire)
{
    TestPeer server(4, 4);
    TestPeer client(1, 0, "127.0.0.2");
    Connect(server, client);
    server.packets.clear();
    const std::vector<std::vector<uint8_t>> notices = {
        {ID_NAT_TARGET_NOT_CONNECTED, 1, 2, 3, 4, 5, 6, 7, 8},
        {ID_NAT_TARGET_UNRESPONSIVE, 1, 2, 3, 4, 5, 6, 7, 8},
        {ID_NAT_CONNECTION_TO_TARGET_LOST, 1, 2, 3, 4, 5, 6, 7, 8},
        {ID_NAT_ALREADY_IN_PROGRESS, 1, 2, 3, 4, 5, 6, 7, 8},
        {ID_TIMESTAMP, 0, 0, 0, 0, 0, 0, 0, 1, ID_NAT_TARGET_NOT_CONNECTED, 1, 2, 3, 4, 5, 6, 7, 8},
        {ID_MODIFIED_PACKET},
    };
    auto sendAll = [&] {
        for (const auto& notice : notices)
            ASSERT_TRUE(client.peer->Send(notice.data(), static_cast<uint32_t>(notice.size()), HIGH_PRIORITY,
                                          RELIABLE_ORDERED, 0, server.Address(), false));
        const uint8_t marker[1] = {ID_USER_PACKET_ENUM};
        ASSERT_TRUE(client.peer->Send(marker, 1, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server.Address(), false));
    };
    // From a peer that is no facilitator (no NAT client attached, then one with another facilitator): none.
    sendAll();
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return server.Count(ID_USER_PACKET_ENUM) == 1; }));
    EXPECT_EQ(server.packets.size(), 1u);
    NatPunchthroughClient nat;
    SystemAddress elsewhere;
    elsewhere.SetBinaryAddress("127.0.0.9");
    elsewhere.port = client.Port();
    nat.SetFacilitator(elsewhere);
    server.peer->AttachPlugin(&nat);
    sendAll();
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return server.Count(ID_USER_PACKET_ENUM) == 2; }));
    EXPECT_EQ(server.packets.size(), 2u);
    // From the facilitator the NAT client names: the five NAT notices; the tamper notice still never.
    nat.SetFacilitator(client.Address());
    sendAll();
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return server.Count(ID_USER_PACKET_ENUM) == 3; }));
    server.peer->DetachPlugin(&nat);
    ASSERT_EQ(server.packets.size(), 2u + 5u + 1u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(server.packets[2 + i].bytes, notices[i]);
    EXPECT_EQ(server.Count(ID_MODIFIED_PACKET), 0);
}

TEST(PeerPunchthrough, APunchFromTheAddressPunchedToUnderAnotherGUIDIsNotTaken)
{
    TestPeer server(4, 4);
    TestPeer client(2, 0, "127.0.0.2");
    const RakNetGUID target = server.peer->GetMyGUID();
    client.peer->StartPunch(server.Address(), target, true);
    // Punch answers from the right address and port: under another GUID, then under the one named.
    auto answer = [](uint64_t guid) {
        std::vector<uint8_t> datagram = {0xA7, 9};
        PutWide(datagram, guid, 8);
        return datagram;
    };
    const std::vector<uint8_t> wrong = answer(target.g ^ 0x10), right = answer(target.g);
    client.peer->ProcessDatagram(wrong.data(), wrong.size(), server.Address());
    client.Pump();
    EXPECT_EQ(client.Count(ID_NAT_PUNCHTHROUGH_SUCCEEDED), 0);
    client.peer->ProcessDatagram(right.data(), right.size(), server.Address());
    client.Pump();
    ASSERT_EQ(client.Count(ID_NAT_PUNCHTHROUGH_SUCCEEDED), 1);
    EXPECT_EQ(client.packets.back().from, server.Address());
    EXPECT_EQ(client.packets.back().bytes, (std::vector<uint8_t>{ID_NAT_PUNCHTHROUGH_SUCCEEDED, 1}));
}

TEST(PeerHostileInput, OneConnectionHasAtMost256DataDatagramsOfAPollHandled)
{
    TestPeer server(4, 4);
    TestPeer client(1, 0, "127.0.0.2");
    Connect(server, client);
    server.packets.clear();
    // 600 unreliable messages, each its own datagram, sent before the server polls again (on the loopback a
    // datagram is in the server's socket once sent).
    for (uint32_t i = 0; i < 600; ++i)
    {
        const uint8_t message[3] = {ID_USER_PACKET_ENUM, static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)};
        ASSERT_TRUE(client.peer->Send(message, 3, HIGH_PRIORITY, UNRELIABLE, 0, server.Address(), false));
    }
    const PeerStatistics before = server.peer->GetStatistics();
    ASSERT_EQ(server.peer->GetWaitingPacketCount(), 0u);
    Packet* first = server.peer->Receive(); // one poll
    ASSERT_NE(first, nullptr);
    server.peer->DeallocatePacket(first);
    const PeerStatistics after = server.peer->GetStatistics();
    ASSERT_EQ(after.polls, before.polls + 1);
    const uint64_t read = after.datagramsRead - before.datagramsRead;
    // More than one connection's share was there to read (the socket may hold fewer than 600).
    ASSERT_GT(read, 256u) << "the socket held too few datagrams to reach the bound";
    // 256 handled (one answered, 255 waiting); the rest of the poll's datagrams of that connection dropped.
    EXPECT_EQ(server.peer->GetWaitingPacketCount(), 255u);
    EXPECT_EQ(after.datagramsOverBudget - before.datagramsOverBudget, read - 256u);
}
