// Network instantiate and destroy between a server and two clients over 127.0.0.1: a client's instantiation
// is made on the server and, from the buffer, on a late joiner, its views with the client's IDs in
// hierarchy order; only the owner's destroy is taken; forged instantiations (IDs the sender does not own,
// counts past the message) are refused and neither relayed nor buffered.
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Multiplayer/NetworkView.h"
#include "Runtime/Transform/Transform.h"
#include "tests/Runtime/Multiplayer/MultiplayerTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace network_instantiate_tests
{
std::vector<std::pair<std::string, int32_t>> gInstantiated; // (root name, sender) per callback

void Record(GameObject& root, const NetworkMessageInfo& info)
{
    gInstantiated.emplace_back(root.GetName(), info.sender);
}

class NetworkInstantiateTest : public MultiplayerTest
{
protected:
    void SetUp() override
    {
        gInstantiated.clear();
        NetworkManager::SetNetworkInstantiateCallback(&Record);
        // The prefab: "Cube" with a view, and a child "Turret" with one; made with no manager, so its own
        // views belong to none.
        SetManagerInTable(kNetworkManager, nullptr);
        m_Prefab = &CreateGameObjectWithComponents("Cube", {"Transform", "NetworkView"});
        GameObject& turret = CreateGameObjectWithComponents("Turret", {"Transform", "NetworkView"});
        turret.GetTransformPtr()->SetParent(m_Prefab->GetTransformPtr());
    }
    void TearDown() override
    {
        NetworkManager::SetNetworkInstantiateCallback(nullptr);
        SetManagerInTable(kNetworkManager, nullptr);
        MultiplayerTest::TearDown();
    }
    NetworkManager* MakeWithPrefab()
    {
        NetworkManager* manager = Make();
        NetworkAssetPrefabPair pair;
        pair.first.data = {1, 2, 3, 4};
        pair.second.instanceID = m_Prefab->GetInstanceID();
        manager->SetAssetToPrefab({pair});
        return manager;
    }
    // Each manager's frame with it in the manager slot (clones join the manager of the slot).
    static bool Run(std::vector<NetworkManager*> managers, const std::function<bool()>& done, int rounds = 3000)
    {
        for (int round = 0; round < rounds; ++round)
        {
            for (NetworkManager* m : managers)
            {
                SetManagerInTable(kNetworkManager, m);
                m->NetworkUpdate();
            }
            SetManagerInTable(kNetworkManager, nullptr);
            if (done())
                return true;
            PeerSleep(1);
        }
        return false;
    }
    static NetworkView* Find(NetworkManager* manager, uint32_t id)
    {
        LogCapture quiet;
        return manager->FindView(NetworkViewID::AllocatedID(id));
    }
    static void JoinTo(NetworkManager* server, NetworkManager* client)
    {
        ASSERT_TRUE(client->Connect("127.0.0.1", server->GetPort(), std::string(), 12, 50));
        ASSERT_TRUE(Run({server, client}, [&] { return client->IsClient(); }));
    }
    static BitStream Call(const std::vector<NetworkViewID>& ids, int32_t count, uint32_t guidWord = 1)
    {
        BitStream bits;
        bits.WriteInt32(0);
        for (uint32_t w : {guidWord, 2u, 3u, 4u})
            bits.WriteUInt32(w);
        bits.WriteUInt8(255);
        for (float f : {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f})
            bits.WriteFloat(f);
        bits.WriteInt32(count);
        for (const NetworkViewID& id : ids)
            id.Serialize(bits);
        return bits;
    }

    GameObject* m_Prefab = nullptr;
};
} // namespace network_instantiate_tests

using namespace network_instantiate_tests;

TEST_F(NetworkInstantiateTest, AClientsInstantiationReachesEveryoneAndOnlyItsOwnerDestroysIt)
{
    ExpectLoggedError("View ID AllocatedID");
    ExpectLoggedError("Couldn't perform remote Network.Destroy because the network view");
    NetworkManager* server = MakeWithPrefab();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    NetworkManager* first = MakeWithPrefab();
    JoinTo(server, first);

    SetManagerInTable(kNetworkManager, first);
    Object* made = first->Instantiate(*m_Prefab, Vector3f(1, 2, 3), Quaternionf::identity(), 0);
    SetManagerInTable(kNetworkManager, nullptr);
    ASSERT_NE(made, nullptr);
    // The first client's IDs 1 and 2 (batch 0, number 0 never handed out), the root's view first.
    ASSERT_NE(Find(first, 1), nullptr);
    EXPECT_STREQ(Find(first, 1)->GetGameObjectPtr()->GetName(), "Cube(Clone)");
    EXPECT_STREQ(Find(first, 2)->GetGameObjectPtr()->GetName(), "Turret");
    ASSERT_TRUE(Run({server, first}, [&] { return Find(server, 2) != nullptr; }));
    NetworkView* onServer = Find(server, 1);
    ASSERT_NE(onServer, nullptr);
    EXPECT_EQ(onServer->GetOwnerAddress(), first->GetOwnAddress());
    const Vector3f& at = onServer->GetGameObjectPtr()->GetTransformPtr()->GetPosition();
    EXPECT_EQ(at.x, 1.0f);
    EXPECT_EQ(at.y, 2.0f);
    EXPECT_EQ(at.z, 3.0f);
    ASSERT_EQ(server->GetRPCBuffer().size(), 1u);
    EXPECT_EQ(server->GetRPCBuffer()[0].playerID, 1);

    // A late joiner gets it from the buffer.
    NetworkManager* late = MakeWithPrefab();
    JoinTo(server, late);
    ASSERT_TRUE(Run({server, first, late}, [&] { return Find(late, 2) != nullptr; }));
    ASSERT_EQ(gInstantiated.size(), 3u);
    for (const auto& [name, sender] : gInstantiated)
        EXPECT_EQ(name, "Cube(Clone)");
    EXPECT_EQ(gInstantiated[1].second, 1); // the server heard it from player 1
    EXPECT_EQ(gInstantiated[2].second, 0); // the late joiner from the server

    // The late joiner's destroy of a view it does not own is refused by the server.
    LogCapture log;
    SetManagerInTable(kNetworkManager, late);
    EXPECT_TRUE(late->NetworkDestroy(NetworkViewID::AllocatedID(1)));
    ASSERT_TRUE(Run({server, first, late}, [&] { return log.Contains("refused: the sender does not own the view"); }));
    EXPECT_NE(Find(server, 1), nullptr);
    EXPECT_NE(Find(first, 1), nullptr);
    // The owner's destroy is taken everywhere.
    SetManagerInTable(kNetworkManager, first);
    EXPECT_TRUE(first->NetworkDestroy(NetworkViewID::AllocatedID(1)));
    ASSERT_TRUE(Run({server, first, late}, [&] { return Find(server, 1) == nullptr; }));
    EXPECT_EQ(Find(first, 2), nullptr);
    // A state update the owner sent unreliably before its destroy may arrive after it (more often the slower
    // the run, as under the thread sanitizer): the receiver logs it and drops it.
    MarkLoggedErrorsLookedAt("but the NetworkView doesn't exist");
}

TEST_F(NetworkInstantiateTest, ForgedInstantiationsAreRefusedAndNeitherRelayedNorBuffered)
{
    NetworkManager* server = MakeWithPrefab();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    NetworkManager* first = MakeWithPrefab();
    NetworkManager* second = MakeWithPrefab();
    JoinTo(server, first);
    JoinTo(server, second);
    const SystemAddress to = server->GetOwnAddress();
    RakPeerInterface& peer = first->GetPeer();
    auto send = [&](const BitStream& bits) {
        ASSERT_TRUE(peer.RPC("__RPCNetworkInstantiate", &bits, HIGH_PRIORITY, RELIABLE_ORDERED, 0, to, false, nullptr));
    };
    LogCapture log;
    // A scene ID; an ID of the second client's batches (batch 2: ids 100-149); a count past the bits present;
    // a count over the bound.
    send(Call({NetworkViewID::SceneID(1), NetworkViewID::AllocatedID(2)}, 2));
    send(Call({NetworkViewID::AllocatedID(1), NetworkViewID::AllocatedID(120)}, 2));
    send(Call({NetworkViewID::AllocatedID(1)}, 0x7FFFFFFF));
    send(Call({}, 300));
    ASSERT_TRUE(Run({server, first, second}, [&] { return log.Count("Network.Instantiate from") == 4; }));
    EXPECT_TRUE(log.Contains("refused: view ID SceneID: 1 Level Prefix: 0 is not its own"));
    EXPECT_TRUE(log.Contains("refused: view ID AllocatedID: 120 is not its own"));
    EXPECT_EQ(log.Count("refused: the message is damaged"), 2);
    EXPECT_TRUE(server->GetRPCBuffer().empty());
    EXPECT_TRUE(gInstantiated.empty());

    // Its own IDs for a prefab nobody has: nothing is made, but the server still passes it on and keeps it.
    send(Call({NetworkViewID::AllocatedID(1), NetworkViewID::AllocatedID(2)}, 2, 99));
    ASSERT_TRUE(Run({server, first, second}, [&] { return server->GetRPCBuffer().size() == 1; }));
    ASSERT_TRUE(Run({server, first, second}, [&] {
        return log.Count("Network.Instantiate on the receiving client failed because the asset couldn't be found") == 2;
    }));
    EXPECT_TRUE(gInstantiated.empty());
}

TEST_F(NetworkInstantiateTest, ViewIDsAreGivenInHierarchyOrderAndAMismatchIsCounted)
{
    std::vector<NetworkViewID> ids = {NetworkViewID::AllocatedID(7)};
    EXPECT_EQ(NetworkManager::AssignViewIDs(*m_Prefab->GetTransformPtr(), ids), -1);
    auto* root = static_cast<NetworkView*>(m_Prefab->QueryComponentExactClassID(NetworkView::kClassID));
    EXPECT_EQ(root->GetViewID(), NetworkViewID::AllocatedID(7));
    ids = {NetworkViewID::AllocatedID(8), NetworkViewID::AllocatedID(9), NetworkViewID::AllocatedID(10)};
    EXPECT_EQ(NetworkManager::AssignViewIDs(*m_Prefab->GetTransformPtr(), ids), 1);
    GameObject* turret = m_Prefab->GetTransformPtr()->GetChild(0)->GetGameObjectPtr();
    auto* child = static_cast<NetworkView*>(turret->QueryComponentExactClassID(NetworkView::kClassID));
    EXPECT_EQ(root->GetViewID(), NetworkViewID::AllocatedID(8));
    EXPECT_EQ(child->GetViewID(), NetworkViewID::AllocatedID(9));
}
