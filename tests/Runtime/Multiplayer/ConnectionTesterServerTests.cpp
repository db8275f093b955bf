// The connection test against the project's own connection tester (tools/nat-services): a host it can connect
// back to is reachable (2), one behind a NAT (the peer kit's simulated one) is not (3, the tester's 254), and
// the NAT type it is set to comes back as its status.
#include "tests/Runtime/Multiplayer/MultiplayerTestSupport.h"
#include "tools/nat-services/ConnectionTesterServer.h"

namespace
{
class ConnectionTesterServerTest : public MultiplayerTest
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Tester.Start(0, "127.0.0.1")); }
    int Test(NetworkManager* manager, bool natType)
    {
        manager->SetConnectionTesterAddress("127.0.0.1", m_Tester.GetPort());
        int status = manager->TestConnection(natType, true);
        for (int i = 0; i < 5000 && status == -1; ++i)
        {
            manager->NetworkUpdate();
            m_Tester.Update();
            status = manager->TestConnection(natType, false);
            PeerSleep(1);
        }
        return status;
    }
    ConnectionTesterServer m_Tester;
};
} // namespace

TEST_F(ConnectionTesterServerTest, AReachableHostIsReachedAndOneBehindANatIsNot)
{
    NetworkManager* open = Make();
    ASSERT_TRUE(open->InitializeServer(4, 0, "127.0.0.1"));
    EXPECT_EQ(Test(open, false), 2);
    NetworkManager* hidden = Make();
    hidden->GetPeer().SetNatSimulation(true);
    ASSERT_TRUE(hidden->InitializeServer(4, 0, "127.0.0.1"));
    EXPECT_EQ(Test(hidden, false), 3);
    EXPECT_EQ(hidden->GetPlayerCount(), 0);
}

TEST_F(ConnectionTesterServerTest, TheNatTypeItIsSetToComesBackAsTheStatus)
{
    // NAT types 0 to 4 are the statuses 2, 7, 8, 5 and 6.
    const int expected[] = {2, 7, 8, 5, 6};
    for (uint8_t type = 0; type < 5; ++type)
    {
        m_Tester.SetNatType(type);
        NetworkManager* manager = Make();
        ASSERT_TRUE(manager->InitializeServer(4, 0, "127.0.0.1"));
        EXPECT_EQ(Test(manager, true), expected[type]) << int(type);
    }
}
