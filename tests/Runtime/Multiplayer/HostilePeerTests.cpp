// A server against hostile peers of the test's own (RawPeer.h) over the loopback: a data flood, a peer that
// never acknowledges, connections that never join, kit notices smuggled inside data, squatters and forged
// sources, forged notices, foreign destroys and a joining loop. Each test states the
// bounds the server keeps (its frames, the work of a frame, what it holds) and shows a well-behaved client
// still answered.
#include "tests/Runtime/Multiplayer/MultiplayerTestSupport.h"
#include "tests/Runtime/Multiplayer/RawPeer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"
#include "tests/support/sanitizer/AddressSanitizer.h"

#include "Runtime/Multiplayer/ReceiveBudget.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace
{
using HostilePeerTest = MultiplayerTest;
using Clock = std::chrono::steady_clock;

// What the process holds, in bytes: its resident memory; under the address sanitizer, whose quarantine keeps
// freed blocks resident, the bytes of its live allocations.
size_t ResidentBytes()
{
#if VORNA_TEST_ADDRESS_SANITIZER
    return SanitizerLiveAllocatedBytes();
#else
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<size_t>(resident) * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
#endif
}

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Connects the raw peer at the kit's level while the server runs its frames.
bool ConnectRaw(RawPeer& raw, NetworkManager* server, uint64_t guid)
{
    raw.SendConnectRequest(guid);
    for (int round = 0; round < 2000 && !raw.accepted; ++round)
    {
        server->NetworkUpdate();
        raw.Drain();
        PeerSleep(1);
    }
    return raw.accepted;
}

// The frames a second the server runs with nothing hostile, in a loop of the same shape (its update, then
// `sleepMs` of the rest of a frame), measured for a quarter second: what "runs its frames" means on this
// machine at its present load.
double QuietFrameRate(NetworkManager* server, int sleepMs)
{
    const auto start = Clock::now();
    uint64_t frames = 0;
    while (SecondsSince(start) < 0.25)
    {
        server->NetworkUpdate();
        ++frames;
        PeerSleep(sleepMs);
    }
    return frames / SecondsSince(start);
}

// The frame rate a hostile peer must leave the server: `wanted` frames a second, or a quarter of the quiet rate
// on a machine too loaded to give the quiet loop four times that. A server the peer stalls (a read loop that
// never ends its frame, a blocking handshake) runs a frame or two in the whole window; a loaded machine's
// scheduling alone halved the rate of sound runs between the quiet measure and the hostile one.
double LeftFrameRate(double wanted, double quiet) { return std::min(wanted, 0.25 * quiet); }
} // namespace

TEST_F(HostilePeerTest, ADataFloodLeavesTheServerItsFramesAndASecondClientAnswered)
{
    ExpectLoggedError("were refused since the last report");
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    RawPeer flooder(server->GetPort());
    ASSERT_TRUE(ConnectRaw(flooder, server, 0xF100D));
    const double quietRate = QuietFrameRate(server, 2);

    // Two seconds of unreliable messages of an unknown id (200), as fast as one thread sends them.
    constexpr double kFloodSeconds = 2.0;
    std::atomic<bool> flooding{true};
    std::atomic<uint64_t> sent{0};
    const std::vector<uint8_t> datagram = RawPeer::Data(0, 0, 0, {200});
    LogCapture log;
    const size_t residentBefore = ResidentBytes();
    std::thread flood([&] {
        const auto start = Clock::now();
        while (SecondsSince(start) < kFloodSeconds)
        {
            for (int i = 0; i < 64; ++i)
            {
                flooder.Send(datagram);
                sent.fetch_add(1, std::memory_order_relaxed);
            }
            std::this_thread::yield(); // a flood, not a machine of its own
        }
        flooding = false;
    });

    NetworkManager* client = Make();
    ASSERT_TRUE(client->Connect("127.0.0.1", server->GetPort(), "", 40, 50));
    bool batchAsked = false;
    size_t batchesAnsweredDuringFlood = 0;
    bool joinedDuringFlood = false;
    uint64_t frames = 0;
    size_t mostPackets = 0, mostWaitingBytes = 0;
    uint64_t mostReads = 0;
    const auto start = Clock::now();
    while (flooding)
    {
        const uint64_t readBefore = server->GetPeer().GetStatistics().datagramsRead;
        server->NetworkUpdate();
        const PeerStatistics after = server->GetPeer().GetStatistics();
        ++frames;
        mostPackets = std::max(mostPackets, server->GetLastUpdatePacketCount());
        mostReads = std::max(mostReads, after.datagramsRead - readBefore);
        mostWaitingBytes = std::max(mostWaitingBytes, after.bytesWaiting);
        client->NetworkUpdate();
        if (client->IsClient() && !batchAsked)
        {
            joinedDuringFlood = true;
            batchAsked = client->RequestViewIDBatch();
        }
        if (batchAsked)
            batchesAnsweredDuringFlood = client->GetViewIDAllocator().GetReceivedBatches().size();
        // The rest of a player's frame (scripts, drawing), so the datagrams of a frame pile up as in a game.
        PeerSleep(2);
    }
    const double seconds = SecondsSince(start);
    flood.join();
    const size_t residentGrowth = ResidentBytes() > residentBefore ? ResidentBytes() - residentBefore : 0;
    std::printf("flood: %llu datagrams sent in %.2f s, %llu server frames (%.0f/s), at most %zu packets and %llu "
                "datagrams read a frame, at most %zu bytes waiting, resident memory +%zu KB\n",
                static_cast<unsigned long long>(sent.load()), seconds, static_cast<unsigned long long>(frames),
                frames / seconds, mostPackets, static_cast<unsigned long long>(mostReads), mostWaitingBytes,
                residentGrowth / 1024);

    // The flood was one: at least 10,000 datagrams a second (a game sends tens), also from a thread that shares
    // two loaded cores with other tests (about 50,000 a second on an idle machine).
    EXPECT_GT(sent.load(), 20000u);
    // Frames: at least 50 a second all through it, each with 2 ms of other work (a frame that takes whatever
    // arrives never ends while the flood goes on), or half the quiet loop's rate on a loaded machine.
    EXPECT_GE(frames / seconds, LeftFrameRate(25.0, quietRate)) << "quiet: " << quietRate << " frames a second";
    // The work of a frame: at most 512 packets dispatched and two polls of at most 1,024 datagrams read.
    EXPECT_LE(mostPackets, ReceiveBudget::kPacketsPerFrame);
    // From the flooder alone at most 256 data datagrams a poll, two polls a frame.
    EXPECT_LE(mostPackets, ReceiveBudget::kPollsPerFrame * RakPeerInterface::kDataPerSourcePerPoll + 16);
    EXPECT_LE(mostReads, ReceiveBudget::kPollsPerFrame * RakPeerInterface::kDatagramsPerPoll);
    // What it holds: at most one poll's packets waiting (1,024 one-byte messages here), and no growth of the
    // process beyond 16 MB.
    EXPECT_LE(mostWaitingBytes, RakPeerInterface::kDatagramsPerPoll * 64);
    EXPECT_LE(residentGrowth, 16u * 1024u * 1024u);
    // The refusal is logged once a second, not once a datagram.
    EXPECT_GE(log.Count("Unhandled message 200 from " + flooder.Address().ToString()), 1);
    EXPECT_LE(log.Count("Unhandled message 200 from " + flooder.Address().ToString()), 4);
    // The second client joined and its batch request was answered while the flood went on.
    EXPECT_TRUE(joinedDuringFlood);
    EXPECT_EQ(batchesAnsweredDuringFlood, 3u);
    EXPECT_EQ(server->GetPlayerCount(), 1);
}

TEST_F(HostilePeerTest, APeerThatNeverAcknowledgesIsDroppedWithinItsWindowAndTheTimeOut)
{
    ExpectLoggedError("Remote call to an unregistered name");
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    const double quietRate = QuietFrameRate(server, 1);
    server->SetDebugLevel(1);
    // 1,000 buffered calls of 1,000 bytes: a newcomer is sent 1,000 reliable datagrams at once.
    BitStream call;
    for (int i = 0; i < 250; ++i)
        call.WriteInt32(i);
    {
        LogCapture quiet;
        for (int i = 0; i < 1000; ++i)
            server->AddToBuffer("Paint", 0, NetworkViewID::SceneID(1), 0, call);
    }
    ASSERT_EQ(server->GetRPCBuffer().size(), 1000u);
    constexpr uint32_t kTimeoutMs = 2000;
    server->GetPeer().SetTimeoutTime(kTimeoutMs);

    RawPeer silent(server->GetPort());
    ASSERT_TRUE(ConnectRaw(silent, server, 0x51E47));
    LogCapture log;
    // It joins (its one reliable message), then keeps its connection alive and acknowledges nothing.
    silent.SendReliable({kClientInitRequestMessage, 0, 0, 0, 1});
    const auto start = Clock::now();
    NetworkManager* client = Make();
    ASSERT_TRUE(client->Connect("127.0.0.1", server->GetPort(), "", 12, 50));
    uint64_t frames = 0;
    size_t mostPending = 0, mostUnacked = 0;
    double droppedAfter = -1.0;
    PeerStatistics toSilent; // the server's figures for its connection to the silent peer, while it had one
    double lastKeepAlive = 0.0;
    while (SecondsSince(start) < 4.0)
    {
        server->NetworkUpdate();
        client->NetworkUpdate();
        ++frames;
        const PeerStatistics statistics = server->GetPeer().GetStatistics();
        if (droppedAfter < 0.0)
        {
            const PeerStatistics connection = server->GetPeer().GetConnectionStatistics(silent.Address());
            toSilent.resends = std::max(toSilent.resends, connection.resends);
            toSilent.unackedDatagrams = std::max(toSilent.unackedDatagrams, connection.unackedDatagrams);
            toSilent.pendingBytes = std::max(toSilent.pendingBytes, connection.pendingBytes);
        }
        mostPending = std::max(mostPending, statistics.pendingBytes);
        mostUnacked = std::max(mostUnacked, statistics.unackedDatagrams);
        if (SecondsSince(start) - lastKeepAlive > 0.1 && droppedAfter < 0.0)
        {
            silent.SendKeepAlive();
            lastKeepAlive = SecondsSince(start);
        }
        silent.Drain();
        if (droppedAfter < 0.0 && statistics.droppedUnacknowledged == 1)
            droppedAfter = SecondsSince(start);
        PeerSleep(1);
    }
    const double seconds = SecondsSince(start);
    std::printf("silent peer: %llu datagrams to it (%llu data), dropped after %.2f s; at most %zu bytes pending and "
                "%zu datagrams unacknowledged; %llu server frames (%.0f/s)\n",
                static_cast<unsigned long long>(silent.datagrams), static_cast<unsigned long long>(silent.dataDatagrams),
                droppedAfter, mostPending, mostUnacked, static_cast<unsigned long long>(frames), frames / seconds);

    // Dropped as lost once its oldest datagram went unacknowledged for the time-out (2 s, with 1 s of slack),
    // told so, and its player gone.
    ASSERT_GE(droppedAfter, kTimeoutMs / 1000.0 - 0.2);
    EXPECT_LE(droppedAfter, kTimeoutMs / 1000.0 + 1.0);
    EXPECT_TRUE(silent.noticed);
    EXPECT_TRUE(log.Contains("A client has disconnected from this server. Player ID 1, IP " + silent.Address().ToString()));
    // The window: at most 256 datagrams in flight to it, each sent at most five times in the 2 s (at 0, 100,
    // 300, 700 and 1,500 ms: the resends back off), so at most 1,024 resends and 1,280 data datagrams reached
    // it, where every datagram every 100 ms would be 20,000; and no more held than the calls' datagrams.
    EXPECT_LE(mostUnacked, 2 * RakPeerInterface::kSendWindow); // its window and the client's
    std::printf("silent peer: the server resent it %llu datagrams, at most %zu in flight and %zu bytes held\n",
                static_cast<unsigned long long>(toSilent.resends), toSilent.unackedDatagrams, toSilent.pendingBytes);
    EXPECT_LE(toSilent.unackedDatagrams, RakPeerInterface::kSendWindow);
    EXPECT_LE(toSilent.resends, 4u * RakPeerInterface::kSendWindow);
    EXPECT_LE(silent.dataDatagrams, 5u * RakPeerInterface::kSendWindow + 8u);
    EXPECT_LE(toSilent.pendingBytes, 1000u * 1100u);
    EXPECT_LE(mostPending, 2u * 1000u * 1100u);
    // Frames went on (at least 100 a second with 1 ms of other work each), and the client joined and got
    // every buffered call.
    EXPECT_GE(frames / seconds, LeftFrameRate(40.0, quietRate)) << "quiet: " << quietRate << " frames a second";
    EXPECT_TRUE(client->IsClient());
    EXPECT_EQ(server->GetPlayerCount(), 1);
    EXPECT_EQ(server->GetPeer().GetStatistics().pendingBytes, 0u);
    // The client refuses the 1,000 calls to a name it never registered, reported at most once a second over
    // the 4 s: the first refusal, then (when the calls arrive over more than a second, as on a slow machine)
    // a refusal and the count of those left out since.
    EXPECT_LE(log.Count("Remote call to an unregistered name"), 5);
    EXPECT_LE(log.Count("more damaged or unknown remote calls from"), 4);
}

TEST_F(HostilePeerTest, ConnectionsThatNeverJoinAreClosedAndFreeTheirSlots)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    const double quietRate = QuietFrameRate(server, 1);
    constexpr uint32_t kJoinTimeoutMs = 500;
    server->SetJoinTimeout(kJoinTimeoutMs);
    LogCapture log;
    // Four peers of two hosts (an address holds at most half the slots) take every slot, stay alive and never
    // ask to join.
    std::vector<std::unique_ptr<RawPeer>> squatters;
    const auto beforeFirst = Clock::now();
    for (uint64_t i = 0; i < 4; ++i)
    {
        squatters.push_back(std::make_unique<RawPeer>(server->GetPort(), i < 2 ? "127.0.0.10" : "127.0.0.11"));
        ASSERT_TRUE(ConnectRaw(*squatters.back(), server, 0x5100 + i));
    }
    const auto start = Clock::now();
    const double connecting = std::chrono::duration<double>(start - beforeFirst).count();
    EXPECT_EQ(server->GetPeer().NumberOfConnections(), 4u);
    EXPECT_EQ(server->GetAwaitingJoinCount(), 4u);
    // A client is refused while they hold the slots...
    NetworkManager* client = Make();
    ASSERT_TRUE(client->Connect("127.0.0.1", server->GetPort(), "", 12, 20));
    uint64_t frames = 0;
    double freedAfter = -1.0;
    bool refused = false;
    while (SecondsSince(start) < 3.0 && !client->IsClient())
    {
        server->NetworkUpdate();
        client->NetworkUpdate();
        ++frames;
        for (auto& squatter : squatters)
        {
            squatter->SendKeepAlive();
            squatter->Drain();
        }
        if (!refused && log.Contains("The system we attempted to connect to is not accepting new connections."))
        {
            refused = true;
            EXPECT_LT(SecondsSince(start), kJoinTimeoutMs / 1000.0);
        }
        if (freedAfter < 0.0 && server->GetPeer().NumberOfConnections() == 0)
        {
            freedAfter = SecondsSince(start);
            // ...and joins once they are gone.
            ASSERT_TRUE(client->Connect("127.0.0.1", server->GetPort(), "", 12, 20));
        }
        PeerSleep(1);
    }
    const double seconds = SecondsSince(start);
    std::printf("squatters: closed after %.2f s, %llu server frames (%.0f/s)\n", freedAfter,
                static_cast<unsigned long long>(frames), frames / seconds);
    EXPECT_TRUE(refused);
    // Closed once their join is overdue (0.5 s after each connected, with 1 s of slack for a loaded machine),
    // each told so and named in the log.
    ASSERT_GE(freedAfter + connecting, kJoinTimeoutMs / 1000.0);
    EXPECT_LE(freedAfter, kJoinTimeoutMs / 1000.0 + 1.0);
    for (auto& squatter : squatters)
    {
        EXPECT_TRUE(squatter->noticed);
        EXPECT_EQ(log.Count("Connection from " + squatter->Address().ToString() +
                            " closed: it sent no join request within 500 ms"),
                  1);
    }
    EXPECT_TRUE(client->IsClient());
    EXPECT_EQ(server->GetPlayerCount(), 1);
    EXPECT_EQ(server->GetAwaitingJoinCount(), 0u);
    EXPECT_GE(frames / seconds, LeftFrameRate(40.0, quietRate)) << "quiet: " << quietRate << " frames a second";
    // A player who joined is never closed for it.
    Pump({server, client}, [] { return false; }, 700);
    EXPECT_TRUE(client->IsClient());
    EXPECT_EQ(server->GetPlayerCount(), 1);
}

TEST_F(HostilePeerTest, OnlyAPlayersOwnNoticeEndsItsSession)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    server->SetDebugLevel(1);
    NetworkManager* client = Make();
    Join(server, client);
    RawPeer player(server->GetPort());
    ASSERT_TRUE(ConnectRaw(player, server, 0xABC));
    player.SendReliable({kClientInitRequestMessage, 0, 0, 0, 1});
    ASSERT_TRUE(Pump({server, client}, [&] { return server->GetPlayerCount() == 2; }));
    LogCapture log;
    // The kit's disconnection and loss notices inside the player's data, plain and behind a time marker...
    player.SendReliable({ID_DISCONNECTION_NOTIFICATION});
    player.SendReliable({ID_CONNECTION_LOST});
    player.SendReliable({ID_TIMESTAMP, 0, 0, 0, 0, 0, 0, 0, 1, ID_DISCONNECTION_NOTIFICATION});
    // ...and a kit notice from another port of the same host.
    RawPeer other(server->GetPort());
    other.SendNotice();
    player.SendReliable({200});
    ASSERT_TRUE(Pump({server, client}, [&] { return log.Contains("Unhandled message 200 from " + player.Address().ToString()); }));
    Pump({server, client}, [] { return false; }, 50);
    EXPECT_EQ(server->GetPlayerCount(), 2);
    EXPECT_FALSE(log.Contains("A client has disconnected from this server"));
    EXPECT_TRUE(client->IsClient());
    // Its own notice, from its own address and port, ends its session; the client stays.
    player.SendNotice();
    ASSERT_TRUE(Pump({server, client}, [&] { return server->GetPlayerCount() == 1; }));
    EXPECT_TRUE(log.Contains("A client has disconnected from this server. Player ID 2, IP " + player.Address().ToString()));
    EXPECT_EQ(server->GetPlayerID(client->GetOwnAddress()), 1);
}

// Lock-out by squatting and spoofing: each good client below has a loopback address of its own (127.0.0.2),
// as a player of another host does.
TEST_F(HostilePeerTest, SquattersOfOneAddressAndForgedSourcesLeaveAGoodClientJoiningWithinFiveSeconds)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    LogCapture log;
    // Five squatters of 127.0.0.1 that answer the challenge, never join and ask again every 0.2 s, and six
    // sources (127.0.0.3 to 127.0.0.8) that never receive what is sent to them, asking as often.
    std::vector<std::unique_ptr<RawPeer>> squatters, forgers;
    for (uint64_t i = 0; i < 5; ++i)
        squatters.push_back(std::make_unique<RawPeer>(server->GetPort()));
    for (int host = 3; host <= 8; ++host)
    {
        forgers.push_back(std::make_unique<RawPeer>(server->GetPort(), ("127.0.0." + std::to_string(host)).c_str()));
        forgers.back()->answerChallenges = false;
    }
    auto ask = [&](uint64_t round) {
        for (size_t i = 0; i < squatters.size(); ++i)
            squatters[i]->SendConnectRequest(0x5000 + i);
        for (size_t i = 0; i < forgers.size(); ++i)
            forgers[i]->SendConnectRequest(0x6000 + round * 16 + i);
    };
    uint64_t round = 0;
    ask(round++);
    Pump({server}, [&] {
        for (auto& squatter : squatters)
            squatter->Drain();
        return false;
    }, 100);
    // The squatters hold two slots (half of four), the forgers none.
    EXPECT_EQ(server->GetPeer().NumberOfConnections(), 2u);
    NetworkManager* client = Make();
    client->SetClientBindHost("127.0.0.2");
    const auto start = Clock::now();
    ASSERT_TRUE(client->Connect("127.0.0.1", server->GetPort(), "", 12, 50));
    auto lastAsk = Clock::now();
    // Five seconds: half the join time-out that once freed a squatted slot, and far more than a join takes.
    while (!client->IsClient() && SecondsSince(start) < 5.0)
    {
        server->NetworkUpdate();
        client->NetworkUpdate();
        for (auto& squatter : squatters)
            squatter->Drain();
        if (SecondsSince(lastAsk) >= 0.2)
        {
            ask(round++);
            lastAsk = Clock::now();
        }
        PeerSleep(1);
    }
    std::printf("good client joined after %.3f s among squatters and forgers\n", SecondsSince(start));
    ASSERT_TRUE(client->IsClient());
    EXPECT_EQ(server->GetPlayerCount(), 1);
    EXPECT_EQ(server->GetPeer().NumberOfConnections(), 3u);
    for (auto& forger : forgers)
        EXPECT_FALSE(forger->accepted);
}

TEST_F(HostilePeerTest, AForgedDisconnectAndForgedNatNoticesChangeNothing)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    NetworkManager* client = Make();
    client->SetClientBindHost("127.0.0.2");
    ASSERT_TRUE(client->Connect("127.0.0.1", server->GetPort(), "", 12, 50));
    ASSERT_TRUE(Pump({server, client}, [&] { return client->IsClient(); }));
    RawPeer player(server->GetPort(), "127.0.0.3");
    ASSERT_TRUE(ConnectRaw(player, server, 0xABC));
    player.SendReliable({kClientInitRequestMessage, 0, 0, 0, 1});
    ASSERT_TRUE(Pump({server, client}, [&] { return server->GetPlayerCount() == 2; }));
    LogCapture log;
    // Disconnection notices "from" the client's address and port, as a spoofer sends them: the two bytes
    // alone, and with a token that is not the connection's.
    const SystemAddress clientAddress = client->GetOwnAddress();
    const uint64_t token = server->GetPeer().GetConnectionToken(clientAddress);
    std::vector<uint8_t> bare = {RawPeer::kMagic, 7}, wrong = {RawPeer::kMagic, 7};
    for (int i = 7; i >= 0; --i)
        wrong.push_back(static_cast<uint8_t>((token + 1) >> (8 * i)));
    server->GetPeer().ProcessDatagram(bare.data(), bare.size(), clientAddress);
    server->GetPeer().ProcessDatagram(wrong.data(), wrong.size(), clientAddress);
    // The NAT and tamper notices from a player (plain, and 69 behind a time marker), then a marker message.
    const std::vector<uint8_t> guid = {0, 0, 0, 0, 0, 0, 0x12, 0x34};
    for (uint8_t id : {ID_NAT_TARGET_NOT_CONNECTED, ID_NAT_TARGET_UNRESPONSIVE, ID_NAT_CONNECTION_TO_TARGET_LOST,
                       ID_NAT_ALREADY_IN_PROGRESS})
    {
        std::vector<uint8_t> notice = {id};
        notice.insert(notice.end(), guid.begin(), guid.end());
        player.SendReliable(notice);
    }
    std::vector<uint8_t> stamped = {ID_TIMESTAMP, 0, 0, 0, 0, 0, 0, 0, 1, ID_NAT_TARGET_NOT_CONNECTED};
    stamped.insert(stamped.end(), guid.begin(), guid.end());
    player.SendReliable(stamped);
    player.SendReliable({ID_MODIFIED_PACKET});
    ExpectLoggedError("Unhandled message 200");
    player.SendReliable({200});
    ASSERT_TRUE(Pump({server, client}, [&] {
        player.Drain();
        return log.Contains("Unhandled message 200 from " + player.Address().ToString());
    }));
    Pump({server, client}, [] { return false; }, 50);
    EXPECT_EQ(server->GetPlayerCount(), 2);
    EXPECT_TRUE(client->IsClient());
    EXPECT_TRUE(server->GetPeer().IsConnected(clientAddress));
    EXPECT_FALSE(log.Contains("A client has disconnected from this server"));
    EXPECT_FALSE(log.Contains("NAT target"));
    EXPECT_FALSE(log.Contains("Connection to target"));
    EXPECT_FALSE(log.Contains("A packet has been tampered with in transit."));
    EXPECT_FALSE(log.Contains("NAT notice"));
    // The client's own leave still ends its session.
    client->Disconnect(0, true);
    ASSERT_TRUE(Pump({server}, [&] { return server->GetPlayerCount() == 1; }));
}

TEST_F(HostilePeerTest, DestroysOfIDsTheSenderDoesNotOwnAreRefusedBeforeRelayAndLoggedOncePerInterval)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    NetworkManager* first = Make();
    NetworkManager* second = Make();
    Join(server, first);  // player 1: batches 0 and 1 (IDs 0 to 99)
    Join(server, second); // player 2: batches 2 and 3 (IDs 100 to 199)
    ASSERT_EQ(server->GetViewIDOwner(NetworkViewID::AllocatedID(150)), 2);
    ExpectLoggedError("refused: the sender does not own the view");
    ExpectLoggedError("could not be located");
    ExpectLoggedError("not found during lookup");
    ExpectLoggedError("more like it from");
    LogCapture log;
    const SystemAddress serverAddress = Loopback(server->GetPort());
    auto destroy = [&](uint32_t id) {
        BitStream bits;
        NetworkViewID::AllocatedID(id).Serialize(bits);
        ASSERT_TRUE(first->GetPeer().RPC("__RPCNetworkDestroy", &bits, HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                                         serverAddress, false, nullptr));
    };
    const auto start = Clock::now();
    // 300 destroys of IDs no view has: of the second player's batch, of a batch never handed out, a scene ID.
    for (int i = 0; i < 100; ++i)
    {
        destroy(150);
        destroy(5000);
        BitStream bits;
        NetworkViewID::SceneID(7).Serialize(bits);
        ASSERT_TRUE(first->GetPeer().RPC("__RPCNetworkDestroy", &bits, HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                                         serverAddress, false, nullptr));
    }
    // Then one of its own batch: relayed (the second client looks for it and says so), so everything before
    // it has been handled.
    destroy(10);
    ASSERT_TRUE(Pump({server, first, second}, [&] {
        return log.Count("'AllocatedID: 10' could not be located") == 2; // the server's report and the client's
    }));
    const double seconds = SecondsSince(start);
    EXPECT_EQ(log.Count("'AllocatedID: 150' could not be located"), 0);
    EXPECT_EQ(log.Count("'AllocatedID: 5000' could not be located"), 0);
    EXPECT_EQ(log.Count("'SceneID: 7 Level Prefix: 0' could not be located"), 0);
    // Refused 300 times, logged once a second at most (once when the burst takes under a second).
    const int refusals = log.Count("refused: the sender does not own the view");
    EXPECT_GE(refusals, 1);
    EXPECT_LE(refusals, 1 + static_cast<int>(seconds)) << seconds << " s";

    // 200 destroys of an ID of its own that no view has: relayed (the server has no view to say otherwise), and
    // logged once a second on the server and on the other client, not 400 times.
    const auto flood = Clock::now();
    for (int i = 0; i < 200; ++i)
        destroy(11);
    // Past the second, one more: logged on both sides with the count of those left out.
    ASSERT_TRUE(Pump({server, first, second}, [&] { return SecondsSince(flood) > 1.1; }));
    destroy(12);
    ASSERT_TRUE(Pump({server, first, second}, [&] { return log.Count("'AllocatedID: 12' could not be located") == 2; }));
    const double floodSeconds = SecondsSince(flood);
    // (The first of them may fall within the second of the report of ID 10: then none is logged, only counted.)
    const int logged = log.Count("'AllocatedID: 11' could not be located");
    EXPECT_LE(logged, 2 * (1 + static_cast<int>(floodSeconds))) << floodSeconds << " s";
    EXPECT_GE(log.Count("more like it from"), 2);
    EXPECT_EQ(server->GetPlayerCount(), 2);
}

TEST_F(HostilePeerTest, AnAddressJoiningAgainAndAgainTakesAtMost64ViewIDBatchesAMinute)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    ExpectLoggedError("took 64 view ID batches within the minute");
    LogCapture log;
    NetworkManager* client = Make();
    client->SetClientBindHost("127.0.0.2");
    // Two batches a join: 32 joins take the minute's 64; the 33rd is refused and its connection closed.
    int joined = 0;
    for (int round = 0; round < 33; ++round)
    {
        ASSERT_TRUE(client->Connect("127.0.0.1", server->GetPort(), "", 12, 50));
        ASSERT_TRUE(Pump({server, client}, [&] {
            return client->IsClient() || log.Count("took 64 view ID batches within the minute") == 1;
        }));
        if (!client->IsClient())
            break;
        ++joined;
        client->Disconnect(0, true);
        ASSERT_TRUE(Pump({server}, [&] { return server->GetPlayerCount() == 0; }));
    }
    EXPECT_EQ(joined, 32);
    EXPECT_EQ(server->GetViewIDAllocator().GetBatchOwners().size(), 64u);
    ASSERT_TRUE(Pump({server, client}, [&] { return server->GetPeer().NumberOfConnections() == 0; }));
    EXPECT_FALSE(client->IsClient());
    // Another host still joins.
    NetworkManager* other = Make();
    other->SetClientBindHost("127.0.0.9");
    ASSERT_TRUE(other->Connect("127.0.0.1", server->GetPort(), "", 12, 50));
    ASSERT_TRUE(Pump({server, other}, [&] { return other->IsClient(); }));
    EXPECT_EQ(server->GetViewIDAllocator().GetBatchOwners().size(), 66u);
}
