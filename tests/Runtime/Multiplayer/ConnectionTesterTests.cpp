// The connection test against a connection tester of the tests' own on 127.0.0.1: reachable when the
// tester connects back to the manager's port, unreachable when it answers so, the NAT types mapped to their
// statuses, an invalid type, silence past 60 seconds (on a given clock), and no tester set.
#include "Runtime/Multiplayer/ConnectionTester.h"
#include "tests/Runtime/Multiplayer/MultiplayerTestSupport.h"
#include "tests/support/LogCapture.h"

#include <memory>

namespace connection_tester_tests
{
// Answers a reachability request by connecting back to the port asked (or with 254 when `unreachable`),
// a NAT type request with `natType`; `silent` answers nothing.
class TestConnectionTester
{
public:
    TestConnectionTester()
    {
        SocketDescriptor socket;
        socket.hostAddress = "127.0.0.1";
        m_Peer.Startup(4, 0, &socket, 1);
        m_Peer.SetMaximumIncomingConnections(4);
    }
    // The descriptor names no port, so the one in use is read back from the started peer.
    uint16_t GetPort() const { return m_Peer.GetInternalID().port; }
    // The tester has no thread of its own: it answers only when a test calls this, and each call
    // empties the queue.
    void Poll()
    {
        while (Packet* packet = m_Peer.Receive())
        {
            BitStream in(packet->data, packet->length);
            uint8_t id = 0;
            in.ReadUInt8(id);
            const SystemAddress from = packet->systemAddress;
            m_Peer.DeallocatePacket(packet);
            // Silence still takes and frees the packets, so the manager sees a tester that is
            // there but does not answer.
            if (silent)
                continue;
            // Success has no answer message here: the connection back to the requested port is the
            // proof. Only failure is sent as a message.
            if (id == ConnectionTester::kReachabilityRequestMessage)
            {
                uint32_t port = 0;
                in.ReadUInt32(port);
                if (unreachable)
                {
                    const uint8_t answer = ConnectionTester::kUnreachableAnswerMessage;
                    m_Peer.Send(&answer, 1, HIGH_PRIORITY, RELIABLE, 0, from, false);
                }
                else
                    m_Peer.Connect("127.0.0.1", static_cast<uint16_t>(port), nullptr, 0, 0, 12, 100, 0);
            }
            else if (id == ConnectionTester::kNatTypeRequestMessage)
            {
                // The type goes out unchecked, which lets a test send one outside the mapped
                // range.
                const uint8_t answer[2] = {ConnectionTester::kNatTypeAnswerMessage, natType};
                m_Peer.Send(answer, 2, HIGH_PRIORITY, RELIABLE, 0, from, false);
            }
        }
    }
    bool unreachable = false;
    bool silent = false;
    uint8_t natType = 0;

private:
    RakPeerInterface m_Peer;
};

class ConnectionTesterTest : public MultiplayerTest
{
protected:
    // Starts a new test with true as the second argument, then asks for its progress with false
    // while the status is -1, which means still running. If 3,000 rounds bring no result, -1 is
    // returned and the caller's comparison fails.
    int RunUntilResult(NetworkManager* manager, bool natType)
    {
        manager->SetConnectionTesterAddress("127.0.0.1", tester.GetPort());
        int status = manager->TestConnection(natType, true);
        for (int i = 0; i < 3000 && status == -1; ++i)
        {
            // Manager and tester share this thread, so each round has to run both; waiting on one
            // alone would stop the other from answering.
            manager->NetworkUpdate();
            tester.Poll();
            status = manager->TestConnection(natType, false);
            PeerSleep(1);
        }
        return status;
    }
    TestConnectionTester tester;
};
} // namespace connection_tester_tests

using namespace connection_tester_tests;

TEST_F(ConnectionTesterTest, AServerTheTesterReachesIsReachableAndOneItCannotIsNot)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    EXPECT_EQ(RunUntilResult(server, false), 2);
    EXPECT_EQ(server->GetPlayerCount(), 0); // the tester's connection is not a player
    // The same server is tested again: the helper restarts the test, so the earlier result of 2
    // does not carry over.
    tester.unreachable = true;
    EXPECT_EQ(RunUntilResult(server, false), 3);
}

TEST_F(ConnectionTesterTest, NatTypesMapToTheirStatuses)
{
    NetworkManager* manager = Make();
    // The statuses do not follow the order of the types: 2 maps to 8 but 3 maps to 5, so each pair
    // is spelled out.
    const std::pair<uint8_t, int> cases[] = {{0, 2}, {1, 7}, {2, 8}, {3, 5}, {4, 6}};
    for (const auto& [type, status] : cases)
    {
        tester.natType = type;
        EXPECT_EQ(RunUntilResult(manager, true), status) << "NAT type " << int(type);
    }
    LogCapture log;
    // One past the last mapped type, 4. It ends in -2, the same status as a time-out, and the log
    // line tells the two apart.
    tester.natType = 5;
    EXPECT_EQ(RunUntilResult(manager, true), -2);
    EXPECT_TRUE(log.Contains("Connection Tester returned invalid NAT type."));
}

TEST_F(ConnectionTesterTest, SilencePastSixtySecondsAndNoTesterFail)
{
    tester.silent = true;
    double now = 1000.0;
    SystemAddress address;
    address.SetBinaryAddress("127.0.0.1");
    address.port = tester.GetPort();
    // The clock lambda reads the local by reference, so adding to it moves the test's time without
    // any real waiting.
    ConnectionTester test(address, ConnectionTester::kReachabilityTest, 5000, 0, [&] { return now; });
    // The given clock stands at 1000.0 throughout, so the real time these rounds take does not
    // count towards the limit.
    for (int i = 0; i < 200; ++i)
    {
        EXPECT_EQ(test.Update(), -1);
        tester.Poll();
        PeerSleep(1);
    }
    now += 60.0;
    EXPECT_EQ(test.Update(), -1); // 60 whole seconds are not past the limit
    LogCapture log;
    // The clock is now at 1061.0, 61 seconds after the start, and the same call that returned -1
    // at 1060.0 gives up.
    now += 1.0;
    EXPECT_EQ(test.Update(), -2);
    EXPECT_TRUE(log.Contains("Timeout during connection test"));
    EXPECT_FALSE(test.IsRunning());

    NetworkManager* manager = Make();
    // This manager was never given a tester address, so the very first call fails without any
    // polling.
    EXPECT_EQ(manager->TestConnection(false, false), -2);
    EXPECT_TRUE(log.Contains("No connection tester is set: the connection test cannot run"));
}

TEST_F(ConnectionTesterTest, MovingToANewFacilitatorClosesTheOldConnectionAndOpensOneToTheNew)
{
    // Builds a listening peer to stand in for a facilitator; its address comes from the peer
    // itself once it has started.
    auto listening = [] {
        auto peer = std::make_unique<RakPeerInterface>();
        SocketDescriptor socket;
        socket.hostAddress = "127.0.0.1";
        peer->Startup(4, 0, &socket, 1);
        peer->SetMaximumIncomingConnections(4);
        return peer;
    };
    std::unique_ptr<RakPeerInterface> old = listening(), next = listening();
    NetworkManager* manager = Make();
    ASSERT_TRUE(manager->InitializeServer(4, 0, "127.0.0.1"));
    RakPeerInterface& peer = manager->GetPeer();
    const SystemAddress oldAddress = old->GetInternalID();
    // Connected to the old facilitator: moving closes that connection and connects to the new one.
    manager->SetFacilitatorAddress(oldAddress);
    ASSERT_TRUE(peer.Connect("127.0.0.1", oldAddress.port, nullptr, 0, 0, 12, 50, 0));
    // The old peer has to be read inside the condition for the handshake to proceed; its packets
    // are of no interest and are only freed.
    ASSERT_TRUE(Pump({manager}, [&] {
        while (Packet* p = old->Receive())
            old->DeallocatePacket(p);
        return peer.IsConnected(oldAddress);
    }));
    manager->SetFacilitatorAddress(next->GetInternalID());
    EXPECT_EQ(manager->GetFacilitatorAddress(), next->GetInternalID());
    bool reached = false;
    ASSERT_TRUE(Pump({manager}, [&] {
        while (Packet* p = next->Receive())
        {
            // The flag keeps its value once set, because the packet that proves the connection is
            // freed at once and later packets must not clear it. The notice comes from the new
            // peer's side, and the test never dials that peer itself.
            reached = reached || p->data[0] == ID_NEW_INCOMING_CONNECTION;
            next->DeallocatePacket(p);
        }
        return reached;
    }));
    EXPECT_FALSE(peer.IsConnected(oldAddress));
    SystemAddress nowhere;
    nowhere.SetBinaryAddress("127.0.0.1");
    nowhere.port = 9;
    // Leaves the manager without connections, so the last move has none to close.
    manager->Disconnect(0, true);
    LogCapture quiet;
    manager->SetFacilitatorAddress(nowhere); // nothing connected: only the address changes
    EXPECT_EQ(manager->GetFacilitatorAddress(), nowhere);
}
