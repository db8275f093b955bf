// The networking script API through the engine surface scripts call: view IDs allocated and set (a client's
// own view synchronised to the server), the network's start-up, instantiation and destroy, the ping of an
// address, and the master server's registration and host list, against a server, a client and a master
// server of the tests on 127.0.0.1.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Peer/RakPeerInterface.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Multiplayer/MasterServerInterface.h"
#include "Runtime/Multiplayer/NetworkManager.h"
#include "Runtime/Multiplayer/NetworkView.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptFixtures.gen.h"
#include "libzentu/vm/Api.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"
#include "tests/Runtime/Multiplayer/TestMasterServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"
#include "tests/support/ManagedExceptions.h"

namespace
{
using test_support::ManagedText;
using test_support::RaisedBy;

zentu::vm::ManagedString* Text(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }

// Script calls act for whichever manager sits in the kNetworkManager slot, so a test with several
// peers in one process puts the right one there before each group of calls. The slot is empty when
// a test starts, and the tests of missing managers rely on that.
class NetworkApiScriptTest : public ScriptComponentTest
{
protected:
    void RegisterExtraClasses() override
    {
        RegisterClass_NetworkManager();
        RegisterClass_NetworkView();
        RegisterClass_MasterServerInterface();
    }
    void TearDown() override
    {
        // Both slots are emptied before anything is destroyed, so nothing that runs during the
        // destruction can find a dying manager through the table. Game objects go next, then the
        // managers, and the base fixture last.
        SetManagerInTable(kMasterServerInterface, nullptr);
        SetManagerInTable(kNetworkManager, nullptr);
        // The list can hold pointers to objects a test has already destroyed, such as the clone
        // removed by Network.Destroy, so each one is checked before use.
        for (GameObject* object : m_Objects)
            if (IsLiveObject(object))
                DestroyGameObjectHierarchy(*object);
        for (Object* manager : m_Managers)
            if (IsLiveObject(manager))
                DestroyObjectImmediate(manager, true);
        ScriptComponentTest::TearDown();
    }
    // Creates a manager and records it for TearDown, but leaves the slot alone: the test decides
    // when script calls start to reach it.
    NetworkManager* MakeManager()
    {
        auto* manager = static_cast<NetworkManager*>(
            CreateObjectOfClass(NetworkManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Managers.push_back(manager);
        return manager;
    }
    // A game object with a transform and a network view, bound to the manager in the slot.
    GameObject& ViewObject(const char* name)
    {
        GameObject& object = CreateGameObjectWithComponents(name, {"Transform", "NetworkView"});
        m_Objects.push_back(&object);
        return object;
    }
    static NetworkView& ViewOf(GameObject& object)
    {
        // The result is dereferenced unchecked, so the object must carry a NetworkView, as those
        // from ViewObject and the clones of the crate prefab do.
        return *static_cast<NetworkView*>(object.QueryComponentByClassID(NetworkView::kClassID));
    }
    static VornaEngine_NetworkView_t* Script(NetworkView& view)
    {
        // The generated Call_ functions take their own struct type for a managed object, hence the
        // cast of the view's wrapper.
        return reinterpret_cast<VornaEngine_NetworkView_t*>(GetOrCreateManagedWrapper(&view));
    }
    // Each manager's frame with it in the slot, until `done`, at most `rounds` rounds of 1 ms; the slot then
    // holds `after`.
    static bool Run(std::vector<NetworkManager*> managers, const std::function<bool()>& done, NetworkManager* after,
                    const std::function<void()>& also = nullptr, int rounds = 5000)
    {
        // The condition is read after the updates, so each manager gets at least one frame even if
        // it already holds. A condition that is false throughout uses up all the rounds; the tests
        // use that with 200 rounds to give unwanted traffic time to show, and ignore the result.
        bool met = false;
        for (int round = 0; round < rounds && !met; ++round)
        {
            for (NetworkManager* m : managers)
            {
                // Each manager is updated with itself in the slot. `also` and `done` then run with
                // the last manager of the list still there, whatever `after` is, so script calls
                // inside them act for that one.
                SetManagerInTable(kNetworkManager, m);
                m->NetworkUpdate();
            }
            if (also)
                also();
            met = done();
            if (!met)
                PeerSleep(1);
        }
        // The slot is set on a timeout too, so the calls after a failed wait still act for the
        // expected peer.
        SetManagerInTable(kNetworkManager, after);
        return met;
    }
    // Everything TearDown has to destroy. A test that creates an object or manager without the
    // helpers must add it here itself, as is done with the prefabs and the master server
    // interface.
    std::vector<GameObject*> m_Objects;
    std::vector<Object*> m_Managers;
};

TEST_F(NetworkApiScriptTest, AServerAllocatesViewIDsAndScriptsSetThemOnViews)
{
    {
        // With no manager in the slot this call logs and answers an all-zero ID, unlike
        // Network.Destroy, which raises in the same situation.
        LogCapture log;
        const VornaEngine_NetworkViewID_t none = Call_VornaEngine_Network_AllocateViewID();
        EXPECT_EQ((std::vector<int32_t>{none.a, none.b, none.c}), (std::vector<int32_t>{0, 0, 0}));
        EXPECT_EQ(log.Count("Can't allocate a view ID since no connection was started."), 1);
    }
    NetworkManager* server = MakeManager();
    SetManagerInTable(kNetworkManager, server);
    // Port 0 lets the system pick a free port, so no fixed port has to be available; GetPort gives
    // the real one. The result 0 means success.
    ASSERT_EQ(Call_VornaEngine_Network_InitializeServer_Int32_Int32(4, 0), 0);
    EXPECT_TRUE(Call_VornaEngine_Network_get_isServer());
    EXPECT_EQ(Call_VornaEngine_Network_get_player().index, 0);
    // A port out of range raises instead of returning an error code. The server is already running
    // here, and the allocations below expect it to work on after the refused call.
    EXPECT_EQ(RaisedBy([] { Call_VornaEngine_Network_InitializeServer_Int32_Int32(4, 70000); }),
              "ArgumentException: The port 70000 is outside 0 to 65535.");

    // The server's first batch starts at 0, which is never handed out.
    const VornaEngine_NetworkViewID_t first = Call_VornaEngine_Network_AllocateViewID();
    const VornaEngine_NetworkViewID_t second = Call_VornaEngine_Network_AllocateViewID();
    EXPECT_EQ((std::vector<int32_t>{first.a, first.b, first.c, second.b, second.c}),
              (std::vector<int32_t>{0, 1, 0, 2, 0}));

    NetworkView& view = ViewOf(ViewObject("Cube"));
    VornaEngine_NetworkView_t* script = Script(view);
    Call_VornaEngine_NetworkView_set_viewID_VornaEngine_NetworkViewID(script, second);
    EXPECT_EQ(view.GetViewID(), NetworkViewID::AllocatedID(2));
    const VornaEngine_NetworkViewID_t read = Call_VornaEngine_NetworkView_get_viewID(script);
    EXPECT_EQ((std::vector<int32_t>{read.a, read.b, read.c}), (std::vector<int32_t>{0, 2, 0}));
    EXPECT_TRUE(Call_VornaEngine_NetworkView_get_isMine(script));
    EXPECT_EQ(Call_VornaEngine_NetworkView_get_owner(script).index, 0);
    EXPECT_EQ(view.GetOwnerAddress(), server->GetOwnAddress());

    // An ID of a batch the server never handed out has no owner.
    Call_VornaEngine_NetworkView_set_viewID_VornaEngine_NetworkViewID(script, VornaEngine_NetworkViewID_t{0, 5000, 0});
    // An unknown ID does not fall back to the server: the owner is -1 rather than player 0, and
    // the view is not the server's own either.
    EXPECT_EQ(Call_VornaEngine_NetworkView_get_owner(script).index, -1);
    EXPECT_FALSE(Call_VornaEngine_NetworkView_get_isMine(script));

    // Groups are 0 to 31.
    Call_VornaEngine_NetworkView_set_group_Int32(script, 33);
    // Out-of-range groups wrap to their low five bits instead of raising: 33 is 32 + 1 and gives
    // 1, while -1 has all bits set and gives 31.
    EXPECT_EQ(Call_VornaEngine_NetworkView_get_group(script), 1);
    Call_VornaEngine_NetworkView_set_group_Int32(script, -1);
    EXPECT_EQ(Call_VornaEngine_NetworkView_get_group(script), 31);

    Call_VornaEngine_Network_Disconnect();
    // No frame runs in between, so the server role must end within the Disconnect call itself.
    EXPECT_FALSE(Call_VornaEngine_Network_get_isServer());
}

TEST_F(NetworkApiScriptTest, AClientsOwnViewCarriesItsStateToTheServer)
{
    NetworkManager* server = MakeManager();
    NetworkManager* client = MakeManager();
    ASSERT_TRUE(server->InitializeServer(4, 0));
    // The server's own ID first: its own batch must not make it take every other ID for its own.
    SetManagerInTable(kNetworkManager, server);
    const VornaEngine_NetworkViewID_t own = Call_VornaEngine_Network_AllocateViewID();
    EXPECT_EQ(own.b, 1);
    SetManagerInTable(kNetworkManager, client);
    // A result of 0 means only that the attempt began. The connection is made during the frames
    // that follow, which is why the player ID is waited for.
    ASSERT_EQ(Call_VornaEngine_Network_Connect_String_Int32(Text("127.0.0.1"), server->GetPort()), 0);
    // The server is player 0, so the first client becomes player 1. The client stays in the slot
    // afterwards, and the next calls are made on its behalf.
    ASSERT_TRUE(Run({server, client}, [&] { return client->GetLocalPlayerID() == 1; }, client));
    EXPECT_TRUE(Call_VornaEngine_Network_get_isClient());
    EXPECT_EQ(Call_VornaEngine_Network_get_player().index, 1);

    // The client's ID is of a batch the server gave it.
    const VornaEngine_NetworkViewID_t id = Call_VornaEngine_Network_AllocateViewID();
    const NetworkViewID native = NetworkViewID::AllocatedID(static_cast<uint32_t>(id.b));
    // A failed allocation answers zeros, so a nonzero number shows that the client had a batch to
    // draw from.
    ASSERT_NE(id.b, 0);
    EXPECT_EQ(id.c, 0);
    // Ownership is asked at both ends: the client must take the ID for its own, and the server
    // must trace the same ID to player 1.
    EXPECT_TRUE(client->IsViewIDMine(native));
    EXPECT_EQ(server->GetViewIDOwner(native), 1);

    // Both copies start without an ID: the server's moves of its copy reach no view then.
    GameObject& mine = ViewObject("Client Cube");
    VornaEngine_NetworkView_t* mineScript = Script(ViewOf(mine));
    // The slot is switched before the copy is made, because a new view binds to the manager found
    // there. The first cube thus belongs to the client and the copy to the server, though both
    // live in one process.
    SetManagerInTable(kNetworkManager, server);
    GameObject& copy = ViewObject("Client Cube Copy");
    VornaEngine_NetworkView_t* copyScript = Script(ViewOf(copy));
    copy.GetTransformPtr()->SetPosition(Vector3f(7.0f, 7.0f, 7.0f));
    Run({server, client}, [] { return false; }, client, nullptr, 200);
    // Still at the origin: had the server's move reached this view, it would read 7, 7, 7.
    EXPECT_EQ(mine.GetTransformPtr()->GetPosition(), Vector3f(0.0f, 0.0f, 0.0f));

    Call_VornaEngine_NetworkView_set_viewID_VornaEngine_NetworkViewID(mineScript, id);
    EXPECT_TRUE(Call_VornaEngine_NetworkView_get_isMine(mineScript));
    EXPECT_EQ(Call_VornaEngine_NetworkView_get_owner(mineScript).index, 1);
    // No manager is updated between this move and the copy getting its ID below, so the server has
    // a view under that ID by the time the frames carry the state over.
    mine.GetTransformPtr()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));

    // The server's copy takes the same ID (as a script names it there): owned by player 1, not the server's.
    SetManagerInTable(kNetworkManager, server);
    Call_VornaEngine_NetworkView_set_viewID_VornaEngine_NetworkViewID(copyScript, id);
    EXPECT_FALSE(Call_VornaEngine_NetworkView_get_isMine(copyScript));
    EXPECT_EQ(Call_VornaEngine_NetworkView_get_owner(copyScript).index, 1);

    auto at = [&](const Vector3f& p) { return copy.GetTransformPtr()->GetPosition() == p; };
    ASSERT_TRUE(Run({server, client}, [&] { return at(Vector3f(1.0f, 2.0f, 3.0f)); }, server));
    // A second move shows that the state keeps flowing after the first arrival. The values are
    // exact in binary floats, so plain equality works without a tolerance.
    mine.GetTransformPtr()->SetPosition(Vector3f(-4.0f, 0.5f, 6.0f));
    ASSERT_TRUE(Run({server, client}, [&] { return at(Vector3f(-4.0f, 0.5f, 6.0f)); }, server));

    // The server's own move of the copy does not travel back to the owner.
    copy.GetTransformPtr()->SetPosition(Vector3f(9.0f, 9.0f, 9.0f));
    Run({server, client}, [] { return false; }, server, nullptr, 200);
    // The last position the client set must survive the 200 rounds; a move sent back by the server
    // would show as 9, 9, 9.
    EXPECT_EQ(mine.GetTransformPtr()->GetPosition(), Vector3f(-4.0f, 0.5f, 6.0f));
}

TEST_F(NetworkApiScriptTest, ScriptsInstantiateKnownPrefabsAndDestroyThem)
{
    GameObject& prefab = CreateGameObjectWithComponents("Crate", {"Transform", "NetworkView"});
    m_Objects.push_back(&prefab);
    GameObject& stranger = CreateGameObjectWithComponents("Stranger", {"Transform", "NetworkView"});
    m_Objects.push_back(&stranger);
    NetworkManager* server = MakeManager();
    NetworkAssetPrefabPair pair;
    pair.first.data = {7, 7, 7, 7};
    pair.second.instanceID = prefab.GetInstanceID();
    // Only the crate enters the table. The stranger has the same components, so its refusal
    // further down can come only from its absence here.
    server->SetAssetToPrefab({pair});
    SetManagerInTable(kNetworkManager, server);
    // Just the original and x vary; y is 0, z is 2, the rotation is the identity and the group is
    // 0. An x of 3 must therefore put the clone at 3, 0, 2.
    auto instantiate = [](GameObject& original, float x) {
        return Call_VornaEngine_Network_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion_Int32(
            reinterpret_cast<VornaEngine_Object_t*>(GetOrCreateManagedWrapper(&original)),
            VornaEngine_Vector3_t{x, 0.0f, 2.0f}, VornaEngine_Quaternion_t{0.0f, 0.0f, 0.0f, 1.0f}, 0);
    };
    {
        LogCapture log;
        // A manager in the slot is not enough: until the server is started the call logs and
        // answers null.
        EXPECT_EQ(instantiate(prefab, 1.0f), nullptr);
        EXPECT_EQ(log.Count("Failed Network.Instantiate because we are not connected."), 1);
    }
    ASSERT_TRUE(server->InitializeServer(4, 0));
    VornaEngine_Object_t* clone = instantiate(prefab, 3.0f);
    ASSERT_NE(clone, nullptr);
    auto* object = ScriptingObjectToNative<GameObject>(reinterpret_cast<ScriptingObjectPtr>(clone));
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object, &prefab);
    // Recorded at once, so the clone is cleaned up even if a later assertion ends the test before
    // Network.Destroy is reached.
    m_Objects.push_back(object);
    EXPECT_EQ(object->GetTransformPtr()->GetPosition(), Vector3f(3.0f, 0.0f, 2.0f));
    // The clone gets the first ID a new server hands out, so the attempt refused before the start
    // used none up.
    EXPECT_EQ(ViewOf(*object).GetViewID(), NetworkViewID::AllocatedID(1));
    EXPECT_EQ(server->FindView(NetworkViewID::AllocatedID(1)), &ViewOf(*object));
    {
        LogCapture log;
        EXPECT_EQ(instantiate(stranger, 1.0f), nullptr);
        EXPECT_EQ(log.Count("The object Stranger is not a prefab the network knows: it cannot be instantiated"), 1);
    }
    // A null original raises, whereas an unknown one is only logged and answered with null.
    EXPECT_EQ(RaisedBy([] {
                  Call_VornaEngine_Network_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion_Int32(
                      nullptr, VornaEngine_Vector3_t{}, VornaEngine_Quaternion_t{0, 0, 0, 1}, 0);
              }),
              "ArgumentException: The prefab you want to instantiate is null.");

    // This names the clone by its view's ID, yet the whole game object goes, and it goes within
    // the call, with no frame in between.
    Call_VornaEngine_Network_Destroy_VornaEngine_NetworkViewID(VornaEngine_NetworkViewID_t{0, 1, 0});
    EXPECT_FALSE(IsLiveObject(object));
    // The destroyed view's id is looked up in vain, and the manager says so.
    ExpectLoggedError("View ID AllocatedID: 1 not found during lookup. Strange behaviour may occur");
    // The manager must drop its entry together with the object; otherwise this lookup would return
    // a pointer to a destroyed view.
    EXPECT_EQ(server->FindView(NetworkViewID::AllocatedID(1)), nullptr);
}

TEST_F(NetworkApiScriptTest, APingEndsDoneWithItsTimeOrItsReason)
{
    // Without a network manager nothing measures it: done at once, with the reason.
    VornaEngine_Ping_t* alone = New_VornaEngine_Ping_String(Text("127.0.0.1"));
    EXPECT_TRUE(Call_VornaEngine_Ping_get_isDone(alone));
    EXPECT_EQ(Call_VornaEngine_Ping_get_time(alone), -1);
    EXPECT_EQ(ManagedText(Call_VornaEngine_Ping_get_ip(alone)), "127.0.0.1");
    EXPECT_EQ(ManagedText(Call_VornaEngine_Ping_get_error(alone)), "The network manager is not loaded.");
    Call_VornaEngine_Ping_DestroyPing(alone);
    // Destroying replaces the earlier reason, even on a ping that was already done. The managed
    // object stays readable afterwards.
    EXPECT_EQ(ManagedText(Call_VornaEngine_Ping_get_error(alone)), "The ping was destroyed.");
    EXPECT_EQ(Call_VornaEngine_Ping_get_time(alone), -1);

    NetworkManager* manager = MakeManager();
    SetManagerInTable(kNetworkManager, manager);
    VornaEngine_Ping_t* bad = New_VornaEngine_Ping_String(Text("not-an-address"));
    VornaEngine_Ping_t* loopback = New_VornaEngine_Ping_String(Text("127.0.0.1"));
    // With a manager present the constructor only queues the ping, even for an unusable address;
    // the failure is found in a later frame. Both pings are therefore still in the queue here.
    EXPECT_FALSE(Call_VornaEngine_Ping_get_isDone(bad));
    EXPECT_EQ(manager->GetQueuedPingCount(), 2u);
    // Three times the default number of rounds, at least 15 seconds of waiting, leaves room for a
    // slow name lookup or an unanswered ping.
    ASSERT_TRUE(Run({manager},
                    [&] { return Call_VornaEngine_Ping_get_isDone(bad) && Call_VornaEngine_Ping_get_isDone(loopback); },
                    manager, nullptr, 15000));
    EXPECT_EQ(Call_VornaEngine_Ping_get_time(bad), -1);
    EXPECT_FALSE(ManagedText(Call_VornaEngine_Ping_get_error(bad)).empty());
    // The loopback answers where ICMP sockets are allowed; where they are not, the reason is given.
    const int32_t time = Call_VornaEngine_Ping_get_time(loopback);
    const std::string error = ManagedText(Call_VornaEngine_Ping_get_error(loopback));
    if (time >= 0)
        EXPECT_EQ(error, "");
    else
        EXPECT_NE(error, "") << "a failed ping says why";
    Call_VornaEngine_Ping_DestroyPing(bad);
    Call_VornaEngine_Ping_DestroyPing(loopback);
}

TEST_F(NetworkApiScriptTest, AServerRegistersWithTheMasterServerAndScriptsReadTheHostList)
{
    // A local of the test body, so it is gone before TearDown destroys the managers; the test
    // unregisters its host while the master server still exists.
    TestMasterServer master;
    NetworkManager* server = MakeManager();
    auto* masterInterface = static_cast<MasterServerInterface*>(
        CreateObjectOfClass(MasterServerInterface::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    m_Managers.push_back(masterInterface);
    SetManagerInTable(kNetworkManager, server);
    SetManagerInTable(kMasterServerInterface, masterInterface);

    Call_VornaEngine_MasterServer_set_ipAddress_String(Text("127.0.0.1"));
    Call_VornaEngine_MasterServer_set_port_Int32(master.GetPort());
    EXPECT_EQ(ManagedText(Call_VornaEngine_MasterServer_get_ipAddress()), "127.0.0.1");
    EXPECT_EQ(Call_VornaEngine_MasterServer_get_port(), master.GetPort());
    // The address and the port are set by separate script calls; this checks that they end up
    // together in the one native address.
    EXPECT_EQ(masterInterface->GetMasterServerAddress(), master.GetAddress());
    EXPECT_EQ(RaisedBy([] { Call_VornaEngine_MasterServer_set_port_Int32(-1); }),
              "ArgumentException: The port -1 is outside 0 to 65535.");
    // Set before the host is registered, because it changes the player count that is listed
    // further down.
    Call_VornaEngine_MasterServer_set_dedicatedServer_Boolean(true);
    EXPECT_TRUE(Call_VornaEngine_MasterServer_get_dedicatedServer());
    Call_VornaEngine_MasterServer_set_updateRate_Int32(30);
    EXPECT_EQ(Call_VornaEngine_MasterServer_get_updateRate(), 30);

    ASSERT_TRUE(server->InitializeServer(6, 0));
    Call_VornaEngine_MasterServer_RegisterHost_String_String_String(Text("vorna-cubes"), Text("Cube Arena"),
                                                                     Text("come in"));
    // Run updates only the network managers it is given, so the master server interface and the
    // test's master server have to be driven by hand in every round.
    auto pump = [&] {
        masterInterface->NetworkUpdate();
        master.Poll();
    };
    // The wait is on the master server's own table, which shows that the registration arrived and
    // not merely that it was sent.
    ASSERT_TRUE(Run({server}, [&] { return master.tables["vorna-cubes"].size() == 1; }, server, pump));

    // Registering a host does not fill the local list; it stays empty until a list is requested
    // and the answer has come in.
    EXPECT_EQ(ZentuApiArrayLength(Call_VornaEngine_MasterServer_PollHostList()), 0u);
    Call_VornaEngine_MasterServer_RequestHostList_String(Text("vorna-cubes"));
    ASSERT_TRUE(Run({server}, [&] { return !masterInterface->GetHostList().empty(); }, server, pump));
    zentu::vm::ManagedArray* hosts = Call_VornaEngine_MasterServer_PollHostList();
    ASSERT_EQ(ZentuApiArrayLength(hosts), 1u);
    // HostData is a class, so each array element is a reference: the element address points to a
    // pointer, which is read once to get the object.
    auto* host = *static_cast<VornaEngine_HostData_t**>(
        zentu::vm::ZentuArrayGetElementAddress(hosts, sizeof(VornaEngine_HostData_t*), 0));
    EXPECT_EQ(ManagedText(host->gameType), "vorna-cubes");
    EXPECT_EQ(ManagedText(host->gameName), "Cube Arena");
    EXPECT_EQ(ManagedText(host->comment), "come in");
    EXPECT_EQ(host->connectedPlayers, 0); // dedicated: the server does not count itself
    EXPECT_EQ(host->playerLimit, 6);
    // The listed port is the one the system picked, not the 0 passed to InitializeServer.
    EXPECT_EQ(host->port, server->GetPort());
    EXPECT_FALSE(host->passwordProtected);
    // The address and the GUID depend on the machine and the run, so only their presence is
    // checked.
    ASSERT_NE(host->ip, nullptr);
    EXPECT_EQ(ManagedText(host->guid).empty(), false);

    Call_VornaEngine_MasterServer_ClearHostList();
    // Clearing empties the local list at once. Nothing is pumped in between, so no new answer can
    // refill it.
    EXPECT_EQ(ZentuApiArrayLength(Call_VornaEngine_MasterServer_PollHostList()), 0u);
    Call_VornaEngine_MasterServer_UnregisterHost();
    // Unregistering takes effect locally within the call, without waiting for the master server.
    EXPECT_FALSE(masterInterface->IsRegistered());
}

TEST_F(NetworkApiScriptTest, ScriptsMarkTheCallsTheServerChecksFirst)
{
    // The marks are kept by the network manager, so without one in the slot the call raises
    // instead of losing the mark silently.
    EXPECT_EQ(RaisedBy([] { Call_VornaEngine_Network_SetServerChecked_String(Text("ClaimClientCube")); }),
              "ArgumentException: The network manager is not loaded.");
    NetworkManager* server = MakeManager();
    SetManagerInTable(kNetworkManager, server);
    EXPECT_FALSE(server->IsServerChecked("ClaimClientCube"));
    Call_VornaEngine_Network_SetServerChecked_String(Text("ClaimClientCube"));
    EXPECT_TRUE(server->IsServerChecked("ClaimClientCube"));
    // Names are compared whole: a name one letter short of a marked one is not marked.
    EXPECT_FALSE(server->IsServerChecked("ClaimClientCub"));
    // The manager is loaded now, so the null name itself is what raises, and with a different
    // exception type from the missing manager's.
    EXPECT_EQ(RaisedBy([] { Call_VornaEngine_Network_SetServerChecked_String(nullptr); }),
              "NullReferenceException: (null)");
}

TEST_F(NetworkApiScriptTest, TheMasterServerCallsWithoutItsManagerRaise)
{
    EXPECT_EQ(RaisedBy([] { Call_VornaEngine_MasterServer_get_port(); }),
              "ArgumentException: The master server interface is not loaded.");
    // The zero ID belongs to no view, but the missing manager is what gets reported.
    EXPECT_EQ(RaisedBy([] { Call_VornaEngine_Network_Destroy_VornaEngine_NetworkViewID(VornaEngine_NetworkViewID_t{}); }),
              "ArgumentException: The network manager is not loaded.");
}
} // namespace
