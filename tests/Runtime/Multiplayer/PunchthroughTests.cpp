// NAT punch-through over 127.0.0.1: peers behind simulated NATs (each takes datagrams only from where it has
// sent some) reach each other only through the project's NAT facilitator (tools/nat-services), which tells
// both where the other is; a target the facilitator does not know is reported, and a target's inside address
// that never answers gives up after 6 s ("Unable to connect internally ...", -5); one that answers is connected
// to directly.
#include "tests/Runtime/Multiplayer/MultiplayerTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tools/nat-services/NatFacilitator.h"

#include <chrono>

namespace
{
class NetworkPunchthroughTest : public MultiplayerTest
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Facilitator.Start(0, "127.0.0.1")); }
    bool Run(std::vector<NetworkManager*> managers, const std::function<bool()>& done, int rounds = 5000)
    {
        return Pump(managers, [&] {
            m_Facilitator.Update();
            return done();
        }, rounds);
    }
    // A server behind a NAT that keeps a connection to the facilitator.
    NetworkManager* NatServer()
    {
        NetworkManager* server = Make();
        server->GetPeer().SetNatSimulation(true);
        EXPECT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
        server->SetFacilitatorAddress(m_Facilitator.GetAddress());
        EXPECT_TRUE(server->UseNatFacilitator());
        EXPECT_TRUE(Run({server}, [&] { return server->GetPeer().IsConnected(m_Facilitator.GetAddress()); }));
        return server;
    }
    NatFacilitator m_Facilitator;
};
} // namespace

TEST_F(NetworkPunchthroughTest, AClientBehindANatReachesAServerBehindOneOnlyThroughTheFacilitator)
{
    NetworkManager* server = NatServer();
    LogCapture log;
    // Directly, the server's NAT lets nothing in.
    NetworkManager* direct = Make();
    direct->GetPeer().SetNatSimulation(true);
    ASSERT_TRUE(direct->Connect("127.0.0.1", server->GetPort(), "", 3, 50));
    ASSERT_TRUE(Run({server, direct}, [&] { return log.Contains("The connection request to 127.0.0.1:" +
                                                                std::to_string(server->GetPort()) + " failed."); }));
    EXPECT_EQ(server->GetPlayerCount(), 0);

    // By its GUID, through the facilitator.
    NetworkManager* client = Make();
    client->GetPeer().SetNatSimulation(true);
    client->SetDebugLevel(1);
    server->SetDebugLevel(1);
    client->SetFacilitatorAddress(m_Facilitator.GetAddress());
    ASSERT_TRUE(client->ConnectThroughNAT(server->GetPeer().GetMyGUID()));
    EXPECT_TRUE(client->IsNatClientAttached());
    ASSERT_TRUE(Run({server, client}, [&] { return client->IsClient(); }));
    EXPECT_EQ(m_Facilitator.GetIntroductions(), 1u);
    EXPECT_TRUE(log.Contains("Doing NAT punch through to " + server->GetPeer().GetMyGUID().ToString()));
    EXPECT_TRUE(log.Contains("Successfully performed NAT punchthrough to 127.0.0.1:" + std::to_string(server->GetPort())));
    EXPECT_TRUE(log.Contains("Successfully accepted NAT punchthrough connection from " + client->GetOwnAddress().ToString()));
    EXPECT_EQ(client->GetServerAddress(), server->GetOwnAddress());
    ASSERT_EQ(server->GetPlayerCount(), 1);
    EXPECT_EQ(client->GetLocalPlayerID(), 1);
    // A result the kit did not make (a peer's data saying "punched") is no punch-through.
    const uint8_t forged[2] = {ID_NAT_PUNCHTHROUGH_SUCCEEDED, 1};
    ASSERT_TRUE(client->GetPeer().Send(forged, 2, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server->GetOwnAddress(), false));
    Run({server, client}, [] { return false; }, 50);
    EXPECT_FALSE(log.Contains("Successfully performed NAT punchthrough to " + client->GetOwnAddress().ToString()));
}

TEST_F(NetworkPunchthroughTest, ATargetTheFacilitatorDoesNotKnowIsReportedAndASilentInsideAddressGivesUpAfter6s)
{
    NetworkManager* client = Make();
    client->GetPeer().SetNatSimulation(true);
    client->SetFacilitatorAddress(m_Facilitator.GetAddress());
    // An inside address where nothing answers: a port just closed.
    RakPeerInterface closed;
    SocketDescriptor socket{0, "127.0.0.1"};
    ASSERT_TRUE(closed.Startup(1, 30, &socket, 1));
    const uint16_t silentPort = closed.GetInternalID().port;
    closed.Shutdown(0);
    RakNetGUID unknown;
    unknown.g = 0x1234567890ABCDEFull;
    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(client->ConnectThroughNAT(unknown, "", {{"127.0.0.1", silentPort}}));
    EXPECT_TRUE(client->IsDirectConnectPending());
    ASSERT_TRUE(Run({client}, [&] { return log.Contains("not connected to NAT facilitator"); }));
    EXPECT_TRUE(log.Contains("NAT target " + unknown.ToString() + " not connected to NAT facilitator " +
                             m_Facilitator.GetAddress().ToString()));
    ASSERT_TRUE(Run({client}, [&] { return log.Contains("Unable to connect internally to NAT target(s), no response."); },
                    9000));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Six whole seconds of the manager's clock: between 5 and 7.5 s of real time.
    EXPECT_GE(waited, 5.0);
    EXPECT_LE(waited, 7.5);
    EXPECT_FALSE(client->IsDirectConnectPending());
    EXPECT_EQ(client->GetRole(), NetworkManager::kRoleNone);
}

TEST_F(NetworkPunchthroughTest, AnInsideAddressThatAnswersIsConnectedToDirectly)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    NetworkManager* client = Make();
    client->SetFacilitatorAddress(m_Facilitator.GetAddress());
    LogCapture log;
    ASSERT_TRUE(client->ConnectThroughNAT(server->GetPeer().GetMyGUID(), "", {{"127.0.0.1", server->GetPort()}}));
    ASSERT_TRUE(Run({server, client}, [&] { return client->IsClient(); }));
    EXPECT_TRUE(log.Contains("Received pong from 127.0.0.1:" + std::to_string(server->GetPort())));
    EXPECT_FALSE(client->IsDirectConnectPending());
    // The direct connection replaced the punch-through: the NAT client is detached.
    EXPECT_FALSE(client->IsNatClientAttached());
    EXPECT_EQ(server->GetPlayerCount(), 1);
    EXPECT_EQ(m_Facilitator.GetIntroductions(), 0u);
}
