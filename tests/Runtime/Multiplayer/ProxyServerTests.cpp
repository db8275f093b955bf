// The project's proxy server (tools/nat-services) over 127.0.0.1: a server whose NAT lets in only the peers it
// has sent to (the kit's simulated NAT) takes the relay service of the proxy, a client that cannot reach it
// directly joins it through the proxy and leaves through it again; a proxy with no room answers port 0; a
// request naming a server the proxy does not relay for is closed; a server with a password takes no relayed
// join (the relayed join carries none).
#include "tests/Runtime/Multiplayer/MultiplayerTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tools/nat-services/ProxyServer.h"

namespace
{
class NetworkProxyServerTest : public MultiplayerTest
{
protected:
    bool Run(std::vector<NetworkManager*> managers, const std::function<bool()>& done, int rounds = 5000)
    {
        return Pump(managers, [&] {
            m_Proxy.Update();
            return done();
        }, rounds);
    }
    // A server behind a NAT that uses the proxy.
    NetworkManager* ProxiedServer()
    {
        NetworkManager* server = Make();
        server->GetPeer().SetNatSimulation(true);
        server->SetProxy(true, "127.0.0.1", m_Proxy.GetPort());
        EXPECT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
        return server;
    }
    NetworkManager* ProxiedClient()
    {
        NetworkManager* client = Make();
        client->SetProxy(true, "127.0.0.1", m_Proxy.GetPort());
        return client;
    }
    ProxyServer m_Proxy;
};
} // namespace

TEST_F(NetworkProxyServerTest, AClientThatCannotReachAServerJoinsAndLeavesItThroughTheProxy)
{
    ASSERT_TRUE(m_Proxy.Start(0, "127.0.0.1"));
    m_Proxy.AllowServer(Loopback(0));
    LogCapture log;
    NetworkManager* server = ProxiedServer();
    server->SetDebugLevel(2);
    ASSERT_TRUE(Run({server}, [&] { return server->GetRelayPort() != 0; }));
    EXPECT_EQ(server->GetRelayPort(), m_Proxy.GetPort());
    EXPECT_EQ(m_Proxy.GetServerCount(), 1u);
    EXPECT_TRUE(log.Contains("Successfully initialized relay service from proxy server. Using port " +
                             std::to_string(m_Proxy.GetPort()) + "."));

    // Directly, the server's NAT lets nothing in.
    NetworkManager* direct = Make();
    ASSERT_TRUE(direct->Connect("127.0.0.1", server->GetPort(), "", 3, 50));
    ASSERT_TRUE(Run({server, direct}, [&] { return log.Contains("The connection request to 127.0.0.1:" +
                                                                std::to_string(server->GetPort()) + " failed."); }));
    EXPECT_EQ(server->GetPlayerCount(), 0);

    // Through the proxy: the proxy connect request names the server, the proxy's init request registers a
    // proxied player, whose initialisation comes back through the proxy.
    NetworkManager* client = ProxiedClient();
    ASSERT_TRUE(client->Connect("127.0.0.1", server->GetPort(), "", 12, 50));
    ASSERT_TRUE(Run({server, client}, [&] { return client->IsClient(); }));
    ASSERT_EQ(server->GetPlayerCount(), 1);
    EXPECT_EQ(client->GetLocalPlayerID(), 1);
    const PlayerRecord* player = server->FindPlayer(client->GetOwnAddress());
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->proxied);
    EXPECT_EQ(m_Proxy.GetClientCount(), 1u);
    EXPECT_GE(m_Proxy.GetRelayedMessages(), 2u); // the init request one way, the initialisation the other
    EXPECT_EQ(log.Count("Proxy version " + std::to_string(ProxyServer::kVersion)), 2) << "answer and init request";
    EXPECT_EQ(log.Count("Network protocol version 1 connected"), 1);

    // Leaving: the proxy tells the server as a relayed disconnect.
    client->Disconnect(200, false);
    ASSERT_TRUE(Run({server}, [&] { return server->GetPlayerCount() == 0; }));
    EXPECT_TRUE(log.Contains("A proxied client has disconnected from this server. Player ID 1"));
    EXPECT_EQ(m_Proxy.GetClientCount(), 0u);
}

TEST_F(NetworkProxyServerTest, AFullProxyAnswersNoPortAndUnknownServersAndPasswordServersTakeNoRelayedJoin)
{
    {
        // No room for servers: the answer's port is 0.
        ASSERT_TRUE(m_Proxy.Start(0, "127.0.0.1", 8, 0));
        m_Proxy.AllowServer(Loopback(0));
        LogCapture log;
        NetworkManager* server = ProxiedServer();
        server->SetDebugLevel(2);
        ASSERT_TRUE(Run({server}, [&] {
            return log.Contains("Failed to initialize relay service from proxy server. No available ports reported.");
        }));
        EXPECT_EQ(server->GetRelayPort(), 0);
        EXPECT_EQ(m_Proxy.GetServerCount(), 0u);
        // A client naming that server is closed by the proxy.
        NetworkManager* client = ProxiedClient();
        ASSERT_TRUE(client->Connect("127.0.0.1", server->GetPort(), "", 12, 50));
        ASSERT_TRUE(Run({server, client}, [&] { return log.Contains("Lost connection to proxy server") ||
                                                       !client->GetPeer().IsConnected(client->GetProxyAddress(), true); },
                        3000));
        Run({server, client}, [] { return false; }, 100);
        EXPECT_FALSE(client->IsClient());
        EXPECT_EQ(server->GetPlayerCount(), 0);
        EXPECT_EQ(m_Proxy.GetClientCount(), 0u);
        m_Proxy.Stop();
    }
    {
        // A server with a password: the relayed join cannot give it, so it is refused.
        ASSERT_TRUE(m_Proxy.Start(0, "127.0.0.1"));
        m_Proxy.AllowServer(Loopback(0));
        LogCapture log;
        NetworkManager* server = ProxiedServer();
        server->GetPeer().SetIncomingPassword("secret", 6);
        ASSERT_TRUE(Run({server}, [&] { return server->GetRelayPort() != 0; }));
        NetworkManager* client = ProxiedClient();
        ASSERT_TRUE(client->Connect("127.0.0.1", server->GetPort(), "secret", 12, 50));
        ASSERT_TRUE(Run({server, client}, [&] { return log.Contains("this server has a password"); }));
        Run({server, client}, [] { return false; }, 100);
        EXPECT_FALSE(client->IsClient());
        EXPECT_EQ(server->GetPlayerCount(), 0);
    }
}
