// Three processes on the loopback: a server, a client and a hostile peer, each this executable started again on
// one disabled test (`NetworkPeerProcess.DISABLED_Role`) with its role in VORNA_NET_ROLE. Server and client
// lose 10% of their datagrams (seeded). The client gets its id and batches, sees the server's cube move
// through every position in order (initial state, then deltas) and moves its own, which the server sees; the
// hostile peer is refused a wrong password and a full server, and its forged client init, state for views it
// does not own, batch-request flood, truncated packets, unknown call, removal of the client's buffered call
// and instantiation flood leave the server's players, cubes, batches and buffer as they were. The processes talk to the test through lines "net: ..." on their standard output; every wait is
// bounded. The same test, as role "forger", sends the networking demonstration's forged claims for
// tests/Classes/NetworkPair.sh.
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Multiplayer/NetworkView.h"
#include "Runtime/Transform/Transform.h"
#include "tests/Runtime/Multiplayer/MultiplayerTestSupport.h"
#include "tests/support/LogCapture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

extern char** environ;

namespace network_process_tests
{
constexpr char kPassword[] = "open sesame";
constexpr int kServerSteps = 40;  // the server's cube moves to x = 1 ... 40
constexpr int kClientSteps = 20;  // the client's cube moves to x = -1 ... -20
constexpr uint64_t kRoleLimitMs = 30000;

void Say(const std::string& line)
{
    std::printf("net: %s\n", line.c_str());
    std::fflush(stdout);
}

// A line waiting on standard input, or empty (never blocks).
std::string PollCommand()
{
    static std::string pending;
    pollfd fd{0, POLLIN, 0};
    while (poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0)
    {
        char c = 0;
        if (read(0, &c, 1) != 1)
            break;
        if (c == '\n')
        {
            std::string line = pending;
            pending.clear();
            return line;
        }
        pending += c;
    }
    return std::string();
}

NetworkView* MakeCube(NetworkManager* manager, const NetworkViewID& id)
{
    SetManagerInTable(kNetworkManager, manager);
    GameObject& cube = CreateGameObjectWithComponents("Cube", {"Transform", "NetworkView"});
    auto* view = static_cast<NetworkView*>(cube.QueryComponentExactClassID(NetworkView::kClassID));
    view->Reset();
    view->SetViewID(id);
    return view;
}

Transform& TransformOf(NetworkView* view) { return *view->GetGameObjectPtr()->GetTransformPtr(); }
int X(NetworkView* view) { return static_cast<int>(TransformOf(view).GetLocalPosition().x); }
void MoveTo(NetworkView* view, int x) { TransformOf(view).SetLocalPosition(Vector3f(static_cast<float>(x), 0, 0)); }

NetworkManager* MakeManager()
{
    return static_cast<NetworkManager*>(
        CreateObjectOfClass(NetworkManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
}

void Lossy(NetworkManager* manager, uint32_t seed)
{
    NetworkConditions conditions;
    conditions.seed = seed;
    conditions.loss = 0.10;
    manager->GetPeer().ApplyNetworkSimulator(conditions);
}

void RunServer()
{
    LogCapture log;
    NetworkManager* server = MakeManager();
    if (!server->InitializeServer(2, 0, "127.0.0.1"))
        return Say("server did not start");
    server->SetIncomingPassword(kPassword);
    server->RegisterRPC("Paint");
    server->SetSendRate(1e9f);
    server->SetDebugLevel(2);
    Lossy(server, 35210);
    NetworkView* own = MakeCube(server, NetworkViewID::SceneID(1));
    NetworkView* clients = nullptr;
    Say("port " + std::to_string(server->GetPort()));
    int step = 0;
    const uint64_t start = GetPeerTime();
    while (GetPeerTime() - start < kRoleLimitMs)
    {
        server->NetworkUpdate();
        // The first client's cube carries the first ID of its first batch (batch 0: number 1).
        if (clients == nullptr && server->GetPlayerCount() >= 1)
            clients = MakeCube(server, NetworkViewID::AllocatedID(1));
        if (clients != nullptr && step < kServerSteps)
            MoveTo(own, ++step);
        const std::string command = PollCommand();
        if (command == "report")
        {
            Say("players " + std::to_string(server->GetPlayerCount()));
            Say("states sent " + std::to_string(log.Count("state update, broadcast on, view ID 'SceneID: 1")));
            Say("own " + std::to_string(X(own)));
            Say("client " + std::to_string(clients != nullptr ? X(clients) : 0));
            Say("batches of 2 " + std::to_string(server->GetViewIDAllocator().CountBatchesOf(2)));
            Say("forged init refused " + std::to_string(log.Count("Client initialisation from")));
            Say("second init refused " + std::to_string(log.Count("refused: not a new connection")));
            Say("foreign state refused " + std::to_string(log.Count("the sender does not own the view")));
            Say("batch requests refused " +
                std::to_string(log.Count("View ID batch request from player 2 refused: it holds 64 batches already")));
            Say("damaged view IDs " + std::to_string(log.Count("with a damaged view ID")));
            Say("buffered calls " + std::to_string(server->GetRPCBuffer().size()));
            Say("unknown calls " + std::to_string(log.Count("Remote call to an unregistered name")));
            Say("foreign removals refused " + std::to_string(log.Count("refused: it names calls of player 1")));
            Say("instantiations refused " + std::to_string(log.Count("Network.Instantiate from player 2 refused")));
            Say("done");
        }
        else if (command == "quit")
            break;
        PeerSleep(1);
    }
    server->Disconnect(100, true);
}

void RunClient(uint16_t port)
{
    LogCapture log;
    NetworkManager* client = MakeManager();
    client->SetSendRate(1e9f);
    client->SetDebugLevel(2);
    // The scene's view is there before the connection, as a loaded level's is.
    NetworkView* server = MakeCube(client, NetworkViewID::SceneID(1));
    if (!client->Connect("127.0.0.1", port, kPassword, 40, 100))
        return Say("client did not start");
    Lossy(client, 7);
    const uint64_t start = GetPeerTime();
    while (!client->IsClient() && GetPeerTime() - start < kRoleLimitMs)
    {
        client->NetworkUpdate();
        PeerSleep(1);
    }
    if (!client->IsClient())
        return Say("client was not admitted");
    Say("id " + std::to_string(client->GetLocalPlayerID()));
    Say("batches " + std::to_string(client->GetViewIDAllocator().GetReceivedBatches().size()));
    const NetworkViewID ownID = client->GetViewIDAllocator().AllocateViewID();
    NetworkView* own = MakeCube(client, ownID);
    // A call the server keeps for players joining later (its cube's colour, say).
    client->RegisterRPC("Paint");
    BitStream colour;
    colour.WriteInt32(0x3366CC);
    client->SendRPC(*own, "Paint", kRPCOthers | kRPCBuffered, 0, colour);
    Say("own view " + ownID.ToString());
    std::vector<int> seen;
    int step = 0;
    bool reported = false;
    while (GetPeerTime() - start < kRoleLimitMs)
    {
        client->NetworkUpdate();
        if (server->HasReceivedInitialState() && (seen.empty() || seen.back() != X(server)))
            seen.push_back(X(server));
        if (server->HasReceivedInitialState() && step < kClientSteps)
            MoveTo(own, -++step);
        if (!reported && !seen.empty() && seen.back() == kServerSteps && step == kClientSteps)
        {
            std::ostringstream line;
            for (size_t i = 0; i < seen.size(); ++i)
                line << (i ? "," : "") << seen[i];
            Say("seen " + line.str());
            Say("states received " + std::to_string(log.Count("Received state update for view ID SceneID: 1")));
            Say("ready");
            reported = true;
        }
        const std::string command = PollCommand();
        if (command == "report")
        {
            Say("server cube " + std::to_string(X(server)));
            Say("own cube " + std::to_string(X(own)));
            Say("id now " + std::to_string(client->GetLocalPlayerID()));
            Say("done");
        }
        else if (command == "quit")
            break;
        PeerSleep(1);
    }
    if (!reported)
        Say("not ready: " + std::to_string(seen.size()) + " positions seen, the last " +
            std::to_string(seen.empty() ? 0 : seen.back()) + ", " + std::to_string(step) + " steps, errors: " +
            (log.Lines().empty() ? std::string("none") : log.Lines().back().text));
    client->Disconnect(100, true);
}

// Pumps the peer until a packet with one of `ids` arrives (answered) or the bound passes (0).
int WaitFor(RakPeerInterface& peer, std::initializer_list<int> ids, uint64_t boundMs = 10000)
{
    const uint64_t start = GetPeerTime();
    while (GetPeerTime() - start < boundMs)
    {
        while (Packet* packet = peer.Receive())
        {
            int id = packet->length > 0 ? packet->data[0] : -1;
            peer.DeallocatePacket(packet);
            for (int wanted : ids)
                if (id == wanted)
                    return id;
        }
        PeerSleep(1);
    }
    return 0;
}

void Drain(RakPeerInterface& peer, uint64_t ms)
{
    WaitFor(peer, {}, ms);
}

void RunHostile(uint16_t port)
{
    // A host of its own beside the client's (the server holds one address to half its slots).
    SocketDescriptor socket;
    socket.hostAddress = "127.0.0.3";
    RakPeerInterface peer;
    RakPeerInterface second;
    if (!peer.Startup(2, 0, &socket, 1) || !second.Startup(2, 0, &socket, 1))
        return Say("hostile did not start");
    const char wrong[] = "let me in";
    peer.Connect("127.0.0.1", port, wrong, static_cast<int>(std::strlen(wrong)), 0, 20, 100);
    Say("wrong password answer " + std::to_string(WaitFor(peer, {ID_CONNECTION_REQUEST_ACCEPTED, ID_INVALID_PASSWORD})));
    peer.Connect("127.0.0.1", port, kPassword, static_cast<int>(std::strlen(kPassword)), 0, 20, 100);
    Say("password answer " + std::to_string(WaitFor(peer, {ID_CONNECTION_REQUEST_ACCEPTED, ID_INVALID_PASSWORD})));
    SystemAddress server;
    server.SetBinaryAddress("127.0.0.1");
    server.port = port;
    // Registers as player 2 (version 1), as a client would.
    const uint8_t request[] = {kClientInitRequestMessage, 0, 0, 0, 1};
    peer.Send(request, sizeof request, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, false);
    WaitFor(peer, {kClientInitMessage});
    second.Connect("127.0.0.1", port, kPassword, static_cast<int>(std::strlen(kPassword)), 0, 20, 100);
    Say("full server answer " +
        std::to_string(WaitFor(second, {ID_CONNECTION_REQUEST_ACCEPTED, ID_NO_FREE_INCOMING_CONNECTIONS})));

    auto send = [&](std::vector<uint8_t> bytes) {
        peer.Send(bytes.data(), static_cast<uint32_t>(bytes.size()), HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, false);
    };
    // A forged client init naming this peer the server and player 1, with a huge batch count; a second
    // registration; truncated packets.
    send({kClientInitMessage, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 50, 0xFF, 0xFF, 0xFF, 0xFF});
    send({kClientInitRequestMessage, 0, 0, 0, 1});
    send({kStateUpdateMessage});
    send({kInitialStateMessage, 0x40});
    send({ID_TIMESTAMP, 0, 0});
    send({kClientInitMessage, 0, 0});
    send({ID_RPC});
    // State for the server's cube and for the client's, both at x = 999.
    for (const NetworkViewID& id : {NetworkViewID::SceneID(1), NetworkViewID::AllocatedID(1)})
    {
        GameObject& cube = CreateGameObjectWithComponents("Forged", {"Transform", "NetworkView"});
        auto* view = static_cast<NetworkView*>(cube.QueryComponentExactClassID(NetworkView::kClassID));
        view->Reset();
        view->SetViewID(id);
        MoveTo(view, 999);
        for (int message : {kInitialStateMessage, kStateUpdateMessage})
        {
            BitStream state;
            std::vector<uint8_t> next;
            view->PackState(state, &next, nullptr, 0, message);
            peer.Send(&state, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, false);
        }
    }
    // A call of a name the server does not know; the removal of the client's buffered calls; 300
    // instantiations naming the server's own scene view.
    BitStream nothing;
    peer.RPC("NoSuchCall", &nothing, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, false, nullptr);
    BitStream removal;
    removal.WriteUInt8(kRemoveRPCsMessage);
    removal.WriteInt32(1);
    NetworkViewID().Serialize(removal);
    removal.WriteUInt32(0xFFFFFFFFu);
    peer.Send(&removal, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, false);
    for (int i = 0; i < 300; ++i)
    {
        BitStream call;
        call.WriteInt32(0);
        for (uint32_t word : {1u, 2u, 3u, 4u})
            call.WriteUInt32(word);
        call.WriteUInt8(255);
        for (float f : {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f})
            call.WriteFloat(f);
        call.WriteInt32(1);
        NetworkViewID::SceneID(1).Serialize(call);
        peer.RPC("__RPCNetworkInstantiate", &call, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, false, nullptr);
    }
    // 200 batch requests: this peer holds two batches from its registration, so 62 more are granted.
    BitStream none;
    for (int i = 0; i < 200; ++i)
        peer.RPC("__RPCRequestViewIDBatch", &none, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, false, nullptr);
    Drain(peer, 1500);
    Say("done");
    // Stays connected until told to go, so the server still counts it when it reports.
    const uint64_t start = GetPeerTime();
    while (GetPeerTime() - start < kRoleLimitMs && PollCommand() != "quit")
        Drain(peer, 5);
}

// A process started from this executable, its input and output on pipes.
class RoleProcess
{
public:
    RoleProcess(const std::string& role, uint16_t port)
    {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> env{"VORNA_NET_ROLE=" + role, "VORNA_NET_PORT=" + std::to_string(port)};
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "VORNA_NET_", 10) != 0 && std::strncmp(*e, "GTEST_", 6) != 0)
                env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string self = "/proc/self/exe";
        std::string filter = "--gtest_filter=NetworkPeerProcess.DISABLED_Role";
        std::string disabled = "--gtest_also_run_disabled_tests";
        char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
        if (posix_spawn(&m_Pid, self.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        m_In = in[1];
        m_Out = out[0];
    }
    ~RoleProcess()
    {
        Tell("quit");
        if (m_Pid > 0)
        {
            // Bounded: a process that has not ended after 5 s is stopped.
            for (int i = 0; i < 500; ++i)
            {
                int status = 0;
                if (waitpid(m_Pid, &status, WNOHANG) == m_Pid)
                {
                    m_Pid = -1;
                    break;
                }
                PeerSleep(10);
            }
            if (m_Pid > 0)
            {
                kill(m_Pid, SIGKILL);
                waitpid(m_Pid, nullptr, 0);
            }
        }
        if (m_In >= 0)
            close(m_In);
        if (m_Out >= 0)
            close(m_Out);
    }
    bool Started() const { return m_Pid > 0; }
    void Tell(const std::string& line)
    {
        if (m_In < 0)
            return;
        std::string text = line + "\n";
        if (write(m_In, text.data(), text.size()) < 0)
        {
            close(m_In);
            m_In = -1;
        }
    }
    // Collects the "net: " lines until one starts with `last` (true) or 20 s pass (false); each line goes
    // into `lines` keyed by its words before the last.
    bool ReadUntil(const std::string& last, std::map<std::string, std::string>& lines)
    {
        const uint64_t start = GetPeerTime();
        while (GetPeerTime() - start < 20000)
        {
            size_t end = m_Buffer.find('\n');
            if (end != std::string::npos)
            {
                std::string line = m_Buffer.substr(0, end);
                m_Buffer.erase(0, end + 1);
                if (line.rfind("net: ", 0) != 0)
                    continue;
                line = line.substr(5);
                size_t space = line.rfind(' ');
                if (space != std::string::npos)
                    lines[line.substr(0, space)] = line.substr(space + 1);
                if (line.rfind(last, 0) == 0)
                    return true;
                continue;
            }
            pollfd fd{m_Out, POLLIN, 0};
            if (poll(&fd, 1, 100) > 0)
            {
                char chunk[4096];
                ssize_t n = read(m_Out, chunk, sizeof chunk);
                if (n <= 0)
                    return false;
                m_Buffer.append(chunk, static_cast<size_t>(n));
            }
        }
        return false;
    }

private:
    pid_t m_Pid = -1;
    int m_In = -1;
    int m_Out = -1;
    std::string m_Buffer;
};

// A forger against a player running the networking demonstration (tests/Classes/NetworkPair.sh): it joins
// the server on `port`, then sends the link's claim (scene view 2, "ClaimClientCube": a view ID, a player and
// a colour) as no honest client does: in the first client's name, to everyone and buffered, and in its own
// name to the others, buffered. It says "net: forged" once both have gone out.
void RunForger(uint16_t port)
{
    NetworkManager* forger = MakeManager();
    if (!forger->Connect("127.0.0.1", port, "", 20, 100))
        return Say("forger did not start");
    const uint64_t start = GetPeerTime();
    while (!forger->IsClient() && GetPeerTime() - start < kRoleLimitMs)
    {
        forger->NetworkUpdate();
        PeerSleep(1);
    }
    if (!forger->IsClient())
        return Say("forger did not join");
    NetworkView* link = MakeCube(forger, NetworkViewID::SceneID(2));
    forger->RegisterRPC("ClaimClientCube");
    const NetworkViewID own = forger->AllocateViewID();
    auto claim = [&](int mode, const NetworkViewID& id, int32_t owner) {
        BitStream parameters;
        id.Serialize(parameters);
        parameters.WriteInt32(owner);
        parameters.WriteFloat(1.0f); // red
        parameters.WriteFloat(0.0f);
        parameters.WriteFloat(0.0f);
        forger->SendRPC(*link, "ClaimClientCube", mode, 0, parameters);
    };
    claim(kRPCAll | kRPCBuffered, NetworkViewID::AllocatedID(1), 1);
    claim(kRPCOthers | kRPCBuffered, own, forger->GetLocalPlayerID());
    // Long enough for both to be acknowledged by the server.
    const uint64_t sent = GetPeerTime();
    while (GetPeerTime() - sent < 1000)
    {
        forger->NetworkUpdate();
        PeerSleep(1);
    }
    Say("forged as player " + std::to_string(forger->GetLocalPlayerID()));
    forger->Disconnect(100, true);
}
} // namespace network_process_tests

using namespace network_process_tests;

// The role a started process plays; run only in those processes.
TEST(NetworkPeerProcess, DISABLED_Role)
{
    const char* role = std::getenv("VORNA_NET_ROLE");
    const char* port = std::getenv("VORNA_NET_PORT");
    if (role == nullptr || port == nullptr)
        GTEST_SKIP() << "started by NetworkProcessTest only";
    const uint16_t number = static_cast<uint16_t>(std::atoi(port));
    if (std::strcmp(role, "server") == 0)
        RunServer();
    else if (std::strcmp(role, "client") == 0)
        RunClient(number);
    else if (std::strcmp(role, "hostile") == 0)
        RunHostile(number);
    else if (std::strcmp(role, "forger") == 0)
        RunForger(number);
    SetManagerInTable(kNetworkManager, nullptr);
    ::DestroyAllObjects();
}

TEST(NetworkProcessTest, AServerAClientAndAHostilePeerInThreeProcesses)
{
    RoleProcess server("server", 0);
    ASSERT_TRUE(server.Started());
    std::map<std::string, std::string> first;
    ASSERT_TRUE(server.ReadUntil("port ", first));
    const uint16_t port = static_cast<uint16_t>(std::stoi(first["port"]));

    RoleProcess client("client", port);
    ASSERT_TRUE(client.Started());
    std::map<std::string, std::string> joined;
    ASSERT_TRUE(client.ReadUntil("ready", joined));
    // Player 1 with the two batches that hold its 100 free IDs (batches of 50).
    EXPECT_EQ(joined["id"], "1");
    EXPECT_EQ(joined["batches"], "2");
    EXPECT_EQ(joined["own view AllocatedID:"], "1");
    // The server's cube only ever moved forward on the client, to its last position, despite the loss.
    std::vector<int> seen;
    std::stringstream positions(joined["seen"]);
    for (std::string x; std::getline(positions, x, ',');)
        seen.push_back(std::stoi(x));
    ASSERT_FALSE(seen.empty());
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_LT(seen[i - 1], seen[i]);
    EXPECT_EQ(seen.back(), kServerSteps);
    // Every state message the server sent for its cube (the initial one and one per step) arrived.
    server.Tell("report");
    std::map<std::string, std::string> before;
    ASSERT_TRUE(server.ReadUntil("done", before));
    EXPECT_GE(std::stoi(before["states sent"]), kServerSteps);
    EXPECT_EQ(joined["states received"], before["states sent"]);

    RoleProcess hostile("hostile", port);
    ASSERT_TRUE(hostile.Started());
    std::map<std::string, std::string> hostileLines;
    ASSERT_TRUE(hostile.ReadUntil("done", hostileLines));
    EXPECT_EQ(hostileLines["wrong password answer"], std::to_string(ID_INVALID_PASSWORD));
    EXPECT_EQ(hostileLines["password answer"], std::to_string(ID_CONNECTION_REQUEST_ACCEPTED));
    EXPECT_EQ(hostileLines["full server answer"], std::to_string(ID_NO_FREE_INCOMING_CONNECTIONS));

    server.Tell("report");
    std::map<std::string, std::string> report;
    ASSERT_TRUE(server.ReadUntil("done", report));
    EXPECT_EQ(report["players"], "2");
    // The hostile peer, once registered, got the cube's state too: one initial state.
    EXPECT_EQ(std::stoi(report["states sent"]), std::stoi(before["states sent"]) + 1);
    EXPECT_EQ(report["own"], std::to_string(kServerSteps));
    EXPECT_EQ(report["client"], std::to_string(-kClientSteps));
    EXPECT_EQ(report["batches of 2"], "64");
    EXPECT_EQ(report["forged init refused"], "2"); // the forged one and the truncated one
    EXPECT_EQ(report["second init refused"], "1");
    // Four refused (two messages for each cube), within a second: logged once.
    EXPECT_EQ(report["foreign state refused"], "1");
    // The 138 past the cap are refused; they come within a second, so the refusal is logged once.
    EXPECT_EQ(report["batch requests refused"], "1");
    EXPECT_EQ(report["damaged view IDs"], "2");
    // The client's buffered call stays; the hostile peer's unknown call, removal of another player's calls and
    // instantiation flood were each refused.
    EXPECT_EQ(report["buffered calls"], "1");
    EXPECT_EQ(report["unknown calls"], "1");
    EXPECT_EQ(report["foreign removals refused"], "1");
    EXPECT_EQ(report["instantiations refused"], "300");

    client.Tell("report");
    std::map<std::string, std::string> after;
    ASSERT_TRUE(client.ReadUntil("done", after));
    EXPECT_EQ(after["server cube"], std::to_string(kServerSteps));
    EXPECT_EQ(after["own cube"], std::to_string(-kClientSteps));
    EXPECT_EQ(after["id now"], "1");
}
