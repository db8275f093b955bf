// NetworkManager (class id 149, manager slot 13): the hub of the peer networking. Owns the peer, the role of
// this peer (none, server, client), the connected players and the view-ID batches; takes the waiting packets
// every frame and dispatches them (the connection handshake, the kit's connection messages, view-ID batch
// calls). Every field that arrives from the wire is checked before it changes anything. Main thread only.
#pragma once

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/PeerTypes.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Multiplayer/NetworkViewID.h"
#include "Runtime/Multiplayer/ViewIDAllocator.h"
#include "Runtime/Serialize/SharedTransfers.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

class ConnectionTester;
class NatPunchthroughClient;
class GameObject;
class NetworkView;
class Object;
class PingTime;
class Transform;
struct Quaternionf;
struct Vector3f;
class RakPeerInterface;
struct NetworkMessageInfo;
struct RPCParameters;

// The calling modes of a remote procedure call: the low two bits the target kind, bit 2 buffered.
enum RPCMode : int
{
    kRPCServer = 0,  // run by the server only
    kRPCOthers = 1,  // every peer but the caller
    kRPCAll = 2,     // every peer, the caller too
    kRPCPlayer = 3,  // one player, through the server
    kRPCBuffered = 4 // the server remembers it for players joining later
};

// A call the server remembers: its name, the calling view, the sender's player id (-1 unknown), the view's
// group and the whole message (view ID, mode, parameters), `bitCount` bits.
struct BufferedRPC
{
    std::string name;
    NetworkViewID viewID;
    int32_t playerID = -1;
    int32_t group = 0;
    std::vector<uint8_t> bits;
    uint32_t bitCount = 0;
};

// Runs an arriving (or local) call on the view's game object: finds the script method by name and decodes its
// parameters from `parameters` (positioned at them). Answers whether a script ran it. Installed by the
// scripting side; without one a call reaches no script.
using RPCInvoker = bool (*)(NetworkView& view, const char* name, BitStream& parameters, const NetworkMessageInfo& info);
// Tells the scripts of a networked instantiation's root (OnNetworkInstantiate); installed by the scripting side.
using NetworkInstantiateCallback = void (*)(GameObject& root, const NetworkMessageInfo& info);

// The engine's own message ids, after the kit's.
enum NetworkMessageID : uint8_t
{
    kStateUpdateMessage = 127,
    kInitialStateMessage = 128,
    kClientInitMessage = 129,      // server to client: player id and view-ID batches
    kRemoveRPCsMessage = 130,      // client to server
    kClientInitRequestMessage = 131,
    kProxyConnectMessage = 132,
    kProxyStateMessage = 133,
    kProxyRelayMessage = 134,
    kProxyRelayedMessage = 135,
    kProxyServerAnswerMessage = 136,
};

struct PlayerRecord
{
    int32_t playerID = -1;
    int32_t scopeIndex = 0;
    SystemAddress address;
    int32_t receiveGroups = -1; // state, calls and instantiations are accepted only for groups whose bit is set
    int32_t sendGroups = -1;    // calls go to this player only for groups whose bit is set
    bool disconnecting = false;
    bool proxied = false;
    std::string guidText;
};

// A prefab's asset GUID: four words, ordered word by word from data[0] as unsigned numbers.
struct NetworkAssetGUID
{
    std::array<uint32_t, 4> data{};
    static std::string GetTypeString() { return "GUID"; }
    bool operator<(const NetworkAssetGUID& o) const { return data < o.data; }
    bool operator==(const NetworkAssetGUID& o) const { return data == o.data; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data[0], "data[0]");
        transfer.Transfer(data[1], "data[1]");
        transfer.Transfer(data[2], "data[2]");
        transfer.Transfer(data[3], "data[3]");
    }
};

inline constexpr char kPPtrGameObjectType[] = "PPtr<GameObject>";

// One entry of the asset-to-prefab map: a prefab's GUID and its root game object.
struct NetworkAssetPrefabPair
{
    NetworkAssetGUID first;
    NamedReference<kPPtrGameObjectType> second;
    static std::string GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second", 1);
    }
};

class NetworkManager : public GlobalGameManager
{
public:
    static constexpr int kClassID = 149;
    enum Role
    {
        kRoleNone = 0,
        kRoleServer = 1,
        kRoleClient = 2,
    };
    // The most view-ID batches one player may own: its first ones and later requests together. A player
    // asking for more is refused, so one peer cannot exhaust the IDs.
    static constexpr uint32_t kMaxBatchesPerPlayer = 64;
    // View-ID batches one IPv4 address may take a minute (its joins and requests together, every port): a peer
    // that joins again and again cannot use up the 2^29 IDs (10,737,418 batches of 50 last one address 116
    // days at 64 a minute). Batches are never given back: a departed player's IDs may still name views and
    // buffered instantiations, and a batch is owned by the one it was allocated to for good. A join past the
    // rate is refused and its connection closed; a request past it is refused.
    static constexpr uint32_t kMaxBatchesPerAddressPerMinute = 64;
    // Incoming connections of one IPv4 address that may wait for their join request at once; one more is
    // closed at once (the kit already holds an address to half the slots).
    static constexpr size_t kMaxAwaitingJoinsPerAddress = 2;
    // Buffered calls kept at most, per sending player and in all, by count and by bytes: a player cannot make
    // the server hold unbounded memory or replay an endless list to every newcomer. A player's share is the
    // smaller of its cap and an even part of the whole among the player limit, the server and the players who
    // left (whose calls together keep one share, the oldest dropped first), so no player's calls refuse
    // another's.
    static constexpr size_t kMaxBufferedRPCsPerPlayer = 1024;
    static constexpr size_t kMaxBufferedRPCs = 16384;
    static constexpr size_t kMaxBufferedRPCBytesPerPlayer = 2u * 1024u * 1024u;
    static constexpr size_t kMaxBufferedRPCBytes = 16u * 1024u * 1024u;
    // Network views one instantiation may name at most.
    static constexpr size_t kMaxInstantiatedViews = 256;
    // A server closes an incoming connection that has not sent its join request (131) this many ms after it
    // was made, so connections that never join cannot hold every slot. As long as the kit's silence time-out:
    // a client whose loop stalls that long would be lost for its silence anyway.
    static constexpr uint32_t kDefaultJoinTimeoutMs = 10000;
    // A refusal repeated by one peer (the same message id refused again) is logged once per this many ms.
    static constexpr uint64_t kRefusalLogIntervalMs = 1000;

    NetworkManager(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkManager() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Rebuilds the prefab-to-asset map from the asset-to-prefab map.
    void AwakeAfterLoad(int awakeMode) override;
    // Takes this frame's share of the waiting packets (ReceiveBudget.h: 512 at most, two socket polls) and
    // dispatches them; what is left waits for the next frame.
    void NetworkUpdate() override;
    // Packets the last NetworkUpdate dispatched.
    size_t GetLastUpdatePacketCount() const { return m_LastUpdatePacketCount; }
    // The asset-to-prefab map in GUID order, each GUID once; and its reverse (a prefab's instance id to the
    // first of its GUIDs).
    const std::vector<NetworkAssetPrefabPair>& GetAssetToPrefab() const { return m_AssetToPrefab; }
    void SetAssetToPrefab(std::vector<NetworkAssetPrefabPair> pairs);
    const std::map<int32_t, NetworkAssetGUID>& GetPrefabToAsset() const { return m_PrefabToAsset; }
    void OnPlayerQuit() override;
    // Closes every connection and returns to role 0.
    void Disconnect(int timeoutMs, bool resetSecurity);

    // Starting a server and connecting a client (the script entry points' work). The server admits
    // `connections` players on `port` (0: any) of `bindHost` (empty: every interface); false when the peer
    // cannot start. Connect makes 12 attempts 500 ms apart unless told otherwise.
    bool InitializeServer(int connections, uint16_t port, const std::string& bindHost = std::string());
    bool Connect(const std::string& host, uint16_t port, const std::string& password = std::string(),
                 unsigned attempts = 12, unsigned attemptIntervalMs = 500);
    // The local address a client's peer binds to when Connect or ConnectThroughNAT starts it (empty, the
    // default: every interface).
    void SetClientBindHost(const std::string& host) { m_ClientBindHost = host; }
    void SetIncomingPassword(const std::string& password);

    // NAT punch-through (the facilitator at `SetFacilitatorAddress`; none is built in). A client reaches a
    // server it knows by GUID: the NAT client is attached, the peer connects to the facilitator and asks it for
    // the target, both punch through, and the client connects to the address the punch answered from. With
    // `internalHosts` (the server's addresses inside its own network, each with the port) they are pinged too:
    // the first pong connects there instead; without one within 6 s, "Unable to connect internally to NAT
    // target(s), no response." and OnFailedToConnect -5. False when no facilitator is set or the peer cannot
    // start.
    bool ConnectThroughNAT(const RakNetGUID& target, const std::string& password = std::string(),
                           const std::vector<std::pair<std::string, uint16_t>>& internalHosts = {});
    // A server: attaches the NAT client and keeps a connection to the facilitator, so clients can punch
    // through to it. False when not a server or no facilitator is set.
    bool UseNatFacilitator();
    bool IsNatClientAttached() const { return m_NatClientAttached; }
    bool IsDirectConnectPending() const { return m_DirectConnectPending; }
    const RakNetGUID& GetNatTargetGUID() const { return m_NatTargetGUID; }
    void SetJoinTimeout(uint32_t ms) { m_JoinTimeoutMs = ms; }
    uint32_t GetJoinTimeout() const { return m_JoinTimeoutMs; }
    // Incoming connections that have not joined yet.
    size_t GetAwaitingJoinCount() const { return m_AwaitingJoin.size(); }
    // Client: asks the server for one more view-ID batch.
    bool RequestViewIDBatch();

    // Remote procedure calls. RegisterRPC makes the name known to the peer with HandleArrivingRPC as its
    // handler. SendRPC is the calling side (the script API's work): the message (view ID, mode, for kind 3
    // the relay bit and player, then `parameters`) goes to the server or the players the mode names, and
    // runs here when the mode includes this peer. False when no connection was started or nothing was sent.
    void RegisterRPC(const char* name);
    bool SendRPC(NetworkView& view, const char* name, int mode, int targetPlayer, const BitStream& parameters);
    bool SendToAllExcept(const char* name, const BitStream& bits, const SystemAddress& excluded,
                         const uint64_t* timestamp, int group);
    bool SendToPlayer(const char* name, const BitStream& bits, int playerID);
    void RelayRPC(const char* name, int mode, const NetworkViewID& viewID, int group, const uint64_t* timestamp,
                  const SystemAddress& sender, const BitStream& bits);
    void AddToBuffer(const char* name, int playerID, const NetworkViewID& viewID, int group, const BitStream& bits);
    void SendBufferedRPCs(const SystemAddress& player);
    // Client: asks the server to remove them; server: removes the entries of `playerID` (-1 any), of the view
    // (all zero: any) whose group's bit is set in `groupMask`.
    void RemoveRPCs(int playerID, const NetworkViewID& viewID, uint32_t groupMask);
    const std::vector<BufferedRPC>& GetRPCBuffer() const { return m_RPCBuffer; }
    size_t GetRPCBufferBytes() const { return m_RPCBufferBytes; }
    // One player's share of the buffer: calls and bytes.
    size_t GetBufferedRPCShare() const;
    size_t GetBufferedRPCByteShare() const;
    static void SetRPCInvoker(RPCInvoker invoker);
    // Marks a call name the server checks before it goes on: a client's call of that name, whatever its mode,
    // is run on the server only (never relayed, forwarded or buffered), and the server's script sends it on
    // itself once it has checked it. Other calls keep the usual order (relayed and buffered, then run).
    void SetServerChecked(const std::string& name, bool checked = true);
    bool IsServerChecked(const std::string& name) const { return m_ServerCheckedRPCs.count(name) != 0; }
    static void HandleArrivingRPC(RPCParameters* parameters);

    // Network instantiate and destroy. Instantiate clones a prefab of the asset-to-prefab map here and on
    // every peer (its views get IDs of this peer's batches); NetworkDestroy removes a view's game object
    // everywhere. NetworkInstantiate makes the clone a call describes (the parameters positioned at their
    // start); AssignViewIDs gives the IDs to the hierarchy's views in order and answers the count left (-1
    // when they ran out).
    Object* Instantiate(GameObject& prefab, const Vector3f& position, const Quaternionf& rotation, int group);
    bool NetworkDestroy(const NetworkViewID& viewID);
    Object* NetworkInstantiate(BitStream& parameters, const SystemAddress& sender, uint64_t timestamp);
    static int AssignViewIDs(Transform& root, const std::vector<NetworkViewID>& ids);
    // The next view ID of this peer's batches (a server feeds itself a batch when it has none left).
    NetworkViewID AllocateViewID();
    static void SetNetworkInstantiateCallback(NetworkInstantiateCallback callback);

    // The connection test: starts one against the connection tester (`natType`: the NAT type test, else the
    // reachability test of this peer's port) when none ran or `forceNewTest`, and answers the status so far
    // (-1 none yet; see ConnectionTester). Without a tester address set the test fails (-2): none is built in.
    int TestConnection(bool natType, bool forceNewTest);
    void SetConnectionTesterAddress(const std::string& host, uint16_t port);
    const SystemAddress& GetConnectionTesterAddress() const { return m_TesterAddress; }
    ConnectionTester* GetConnectionTester() { return m_ConnectionTester.get(); }

    // Queues a ping of the IPv4 address; the record answers when it is done. The caller holds one reference
    // (PingTime::Release); the queue and then the ping thread hold the other. One measurement runs at a time,
    // started by NetworkUpdate.
    PingTime* Ping(const std::string& address);
    size_t GetQueuedPingCount() const { return m_PingQueue.size(); }
    // Whether the ping thread has been started and not yet joined.
    bool HasPingThread() const { return m_PingThread.joinable(); }
    int GetTesterStatus() const { return m_TesterStatus; }

    // Sends a message to a peer: a proxied player gets it through the proxy behind the relay header (134, the
    // bitwise NOT of its IPv4 address, its port), anyone else directly, on channel 0.
    bool SendMessageTo(const BitStream& bits, PacketPriority priority, PacketReliability reliability,
                       const SystemAddress& target);
    // A named call to a peer, reliable and ordered on channel 0: to a proxied player through the proxy (the
    // kit's relayed form), to anyone else directly.
    bool SendRPCTo(const char* name, const BitStream& parameters, const SystemAddress& target,
                   const uint64_t* timestamp);
    // Dispatches one packet as NetworkUpdate does (the packet stays the caller's).
    void DispatchPacket(Packet& packet);

    bool IsServer() const { return m_Role == kRoleServer; }
    bool IsClient() const { return m_Role == kRoleClient; }
    int GetRole() const { return m_Role; }
    RakPeerInterface& GetPeer() { return *m_Peer; }
    int GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(int level) { m_DebugLevel = level; }
    float GetSendRate() const { return m_Sendrate; }
    void SetSendRate(float rate) { m_Sendrate = rate; }
    int GetPlayerLimit() const { return m_PlayerLimit; }
    int GetLocalPlayerID() const { return m_LocalPlayerID; }
    int GetMinimumFreeViewIDs() const { return m_MinimumFreeViewIDs; }
    // At least 1: the batch count of new players is computed in unsigned arithmetic.
    void SetMinimumFreeViewIDs(int count) { m_MinimumFreeViewIDs = count < 1 ? 1 : count; }
    int32_t GetSendGroups() const { return m_SendGroups; }
    const SystemAddress& GetServerAddress() const { return m_ServerAddress; }
    bool IsReceiveEnabled() const { return m_ReceiveEnabled; }
    void SetReceiveEnabled(bool enabled) { m_ReceiveEnabled = enabled; }

    int GetPlayerCount() const { return static_cast<int>(m_Players.size()); }
    const PlayerRecord* FindPlayer(const SystemAddress& address) const;
    int GetPlayerID(const SystemAddress& address) const;
    SystemAddress GetPlayerAddress(int playerID) const;
    std::vector<PlayerRecord> GetPlayers() const { return m_Players; }
    bool IsReceivingEnabled(const SystemAddress& address, int group) const;
    bool IsSendingEnabled(const SystemAddress& address, int group) const;
    bool HasIncomingPassword() const;
    SystemAddress GetOwnAddress() const;
    uint16_t GetPort() const;
    uint64_t GetTimestamp() const { return GetPeerTime(); }

    ViewIDAllocator& GetViewIDAllocator() { return m_ViewIDAllocator; }
    int GetViewIDOwner(const NetworkViewID& viewID) const { return m_ViewIDAllocator.FindOwner(viewID); }
    bool IsViewIDMine(const NetworkViewID& viewID) const { return GetViewIDOwner(viewID) == m_LocalPlayerID; }
    // The lowest free scope index, now taken; every view learns of it.
    int AllocateScopeIndex();
    size_t GetScopeIndexCount() const { return m_ScopeIndexUsed.size(); }
    int GetLevelPrefix() const { return m_LevelPrefix; }
    void SetLevelPrefix(int prefix) { m_LevelPrefix = prefix; }
    bool GetUseProxy() const { return m_UseProxy; }
    // The proxy this peer goes through (a server: the proxy that relays its proxied clients).
    void SetProxy(bool useProxy, const std::string& host, uint16_t port);
    const SystemAddress& GetProxyAddress() const { return m_ProxyAddress; }
    // The proxy's own password, given when this peer connects to the proxy (at most 255 bytes).
    void SetProxyPassword(const std::string& password) { m_ProxyPassword = password; }
    const std::string& GetProxyPassword() const { return m_ProxyPassword; }
    uint16_t GetRelayPort() const { return m_RelayPort; }
    const SystemAddress& GetFacilitatorAddress() const { return m_FacilitatorAddress; }
    // Moves to a new NAT facilitator: the connection to the old one is closed (and, when the peer was still
    // connected to it, one to the new one started).
    void SetFacilitatorAddress(const SystemAddress& address);
    void SetOldMasterServerAddress(const SystemAddress& address) { m_OldMasterServerAddress = address; }
    BitStream& GetScratch() { return m_Scratch; }

    // View lists. Adding moves the view to the end of the list; a view is in at most one of the synchronised
    // and unsynchronised lists. RemoveView takes it out of those (and of every list with `all`).
    void AddSyncedView(NetworkView& view);
    void AddUnsyncedView(NetworkView& view);
    void AddToAllViews(NetworkView& view);
    void RemoveView(NetworkView& view, bool all);
    // The enabled view with the ID, or none (logged).
    // The same without the lookup's error (the caller logs what it refuses, within the refusal bounds).
    NetworkView* FindViewQuietly(const NetworkViewID& viewID) const;
    NetworkView* FindView(const NetworkViewID& viewID) const;
    const std::vector<NetworkView*>& GetAllViews() const { return m_AllViews; }
    // A scene view ID one above the highest scene number among the awake views (prefix 0).
    NetworkViewID NextSceneViewID() const;
    // The view's scene view ID when it is a scene ID, not 0 and no other enabled view has it; else (logged)
    // the next free one.
    NetworkViewID FixSceneViewID(const NetworkView& view, const NetworkViewID& viewID) const;

    // The subsystem's log helpers: errors at debug level 0 or more, messages above 0, details above 1.
    void NetError(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void NetLog(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void NetLogFull(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    static void RegisterClass();

private:
    void ProcessNetworkPacket(int messageID);
    void ConnectionAccepted(const SystemAddress& sender);
    void NewIncomingConnection(const SystemAddress& sender);
    void ConnectionEnded(const SystemAddress& sender, int messageID);
    void PlayerDisconnected(const SystemAddress& address);
    void RegisterNewPlayer();
    // Registers the player at `sender` (directly connected, or relayed through the proxy) from the client init
    // request in the scratch stream, positioned at its protocol version.
    void AdmitPlayer(const SystemAddress& sender, const std::string& guidText, bool proxied);
    void ReceivePlayerID();
    void RouteStateUpdate(const SystemAddress& sender);
    void FailedToConnect(int error);
    void ReceiveRemoveRPCs(const SystemAddress& sender);
    void ReceiveFromProxy(int messageID, const SystemAddress& sender);
    // The buffered calls of players who left keep one share together: the oldest beyond it are dropped.
    void TrimDepartedRPCs();
    bool IsPresentPlayer(int playerID) const;
    void StartQueuedPing();
    void AttachNatClient();
    void DetachNatClient();
    void PunchthroughSucceeded(const SystemAddress& sender);
    void ReceivePong(const SystemAddress& sender);
    // Real time since the manager's start, in seconds.
    double RealTime() const;
    // Closes the incoming connections whose join request is overdue.
    void CloseOverdueJoins();
    // Whether a refusal of `messageID` from `sender` is to be logged now: the first of an interval is; the rest
    // of it are counted, and the count is logged with the next one.
    bool ShouldLogRefusal(const SystemAddress& sender, int messageID, uint32_t& suppressed);
    // Logs `text` (a refusal of `kind` from `sender`; each line an entry of its own) once per peer, kind and
    // interval, with the count of those left out since.
    void LogRefusal(const SystemAddress& sender, int kind, const std::string& text);
    // Takes `count` batches from the minute's allowance of the address; false (nothing taken) past it.
    bool TakeBatchAllowance(const SystemAddress& address, uint32_t count);
    bool InvokeLocally(NetworkView& view, const char* name, BitStream& message, size_t parametersAt,
                       const SystemAddress& sender, uint64_t timestamp);
    static void RPCRequestViewIDBatch(RPCParameters* parameters);
    static void RPCReceiveViewIDBatch(RPCParameters* parameters);
    static void RPCNetworkInstantiate(RPCParameters* parameters);
    static void RPCNetworkDestroy(RPCParameters* parameters);

    void NormalizeAssetToPrefab();

    int m_DebugLevel = 0;
    float m_Sendrate = 15.0f;
    std::vector<NetworkAssetPrefabPair> m_AssetToPrefab; // kept in GUID order, each GUID once
    std::map<int32_t, NetworkAssetGUID> m_PrefabToAsset;

    struct PeerDeleter
    {
        void operator()(RakPeerInterface* peer) const;
    };
    std::unique_ptr<RakPeerInterface, PeerDeleter> m_Peer;
    Packet* m_CurrentPacket = nullptr; // the packet being dispatched; not owned
    size_t m_LastUpdatePacketCount = 0;
    struct RefusalLog
    {
        uint64_t loggedAt = 0;
        uint32_t suppressed = 0;
    };
    std::map<std::pair<uint64_t, int>, RefusalLog> m_RefusalLogs; // by sender (address, port) and message id
    BitStream m_Scratch;
    bool m_ReceiveEnabled = true;
    int m_Role = kRoleNone;
    int m_LocalPlayerID = -1;
    int m_LastPlayerID = 0;
    int m_MinimumFreeViewIDs = 100;
    float m_LastStateSendTime = -1.0f;
    int m_LevelPrefix = 0;
    SystemAddress m_ServerAddress;
    std::string m_ServerPassword;
    std::vector<PlayerRecord> m_Players;
    std::vector<BufferedRPC> m_RPCBuffer;
    size_t m_RPCBufferBytes = 0;
    std::set<std::string> m_ServerCheckedRPCs;
    uint32_t m_JoinTimeoutMs = kDefaultJoinTimeoutMs;
    std::vector<std::pair<SystemAddress, uint64_t>> m_AwaitingJoin; // incoming connections and when they came
    struct BatchAllowance
    {
        uint64_t windowStart = 0;
        uint32_t taken = 0;
    };
    std::map<uint32_t, BatchAllowance> m_BatchAllowances; // by IPv4 address
    std::string m_ClientBindHost;
    bool m_LastInstantiateRefused = false; // the last instantiation was refused (not relayed)
    std::unique_ptr<ConnectionTester> m_ConnectionTester;
    int m_TesterStatus = -1;
    std::deque<PingTime*> m_PingQueue;
    std::thread m_PingThread;
    std::shared_ptr<std::atomic<bool>> m_PingRunning = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> m_PingQuit = std::make_shared<std::atomic<bool>>(false);
    std::vector<NetworkView*> m_SyncedViews;   // enabled views with state synchronisation
    std::vector<NetworkView*> m_UnsyncedViews; // enabled views without it
    std::vector<NetworkView*> m_AllViews;      // every awake view
    uint64_t m_StartTime = 0;                  // peer time at construction, in ms
    int32_t m_SendGroups = 0;
    std::vector<bool> m_ScopeIndexUsed;
    ViewIDAllocator m_ViewIDAllocator;
    int m_PlayerLimit = 0;
    SystemAddress m_ProxyAddress;
    bool m_UseProxy = false;
    uint16_t m_RelayPort = 0;
    std::string m_ProxyPassword;
    SystemAddress m_FacilitatorAddress;
    std::unique_ptr<NatPunchthroughClient> m_NatClient;
    bool m_NatClientAttached = false;
    RakNetGUID m_NatTargetGUID;
    bool m_DirectConnectPending = false;
    double m_DirectConnectStart = 0.0;
    SystemAddress m_TesterAddress;
    SystemAddress m_OldFacilitatorAddress;
    SystemAddress m_OldMasterServerAddress;
};

void RegisterClass_NetworkManager();
// The manager of slot 13, or null when it is not loaded.
NetworkManager* GetNetworkManager();
