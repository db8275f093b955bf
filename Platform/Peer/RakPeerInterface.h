// The peer kit's peer: one UDP socket, polled from the main loop (no threads of its own). Connections with
// passwords, connection attempts and a peer limit; unreliable, unreliable-sequenced, reliable and
// reliable-ordered delivery with fragmentation and keep-alive; named remote calls with time stamps; a seeded
// loss, duplication and reorder hook for tests. Every datagram is read through BitStream and checked whole
// before it changes anything; main thread only.
#pragma once

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/PeerTypes.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

class RakPeerInterface;

struct SocketDescriptor
{
    uint16_t port = 0;          // 0: any free port
    std::string hostAddress;    // empty: every interface
};

// What a registered remote call's handler receives.
struct RPCParameters
{
    const uint8_t* input = nullptr; // the call's parameter bits, most significant first
    uint32_t numberOfBitsOfData = 0;
    SystemAddress sender;
    uint64_t remoteTimestamp = 0;   // 0 when the call carried no time
    const char* functionName = "";
    RakPeerInterface* recipient = nullptr;
};

using RPCFunction = void (*)(RPCParameters*);

// Plugins see every poll, and every packet before Receive answers it (a plugin that takes one answers true:
// the packet is then the kit's to free, and Receive goes on to the next).
class PluginInterface2
{
public:
    virtual ~PluginInterface2() = default;
    virtual void OnAttach(RakPeerInterface*) {}
    virtual void OnDetach(RakPeerInterface*) {}
    virtual void Update() {}
    virtual bool OnReceive(Packet*) { return false; }
    // The NAT notices (69 to 72) are taken only from a facilitator an attached plugin names: a plugin that
    // talks to one answers true for its address.
    virtual bool IsFacilitator(const SystemAddress&) const { return false; }
};

// The test hook: each datagram this peer sends is dropped with probability `loss`, sent twice with
// probability `duplicate`, or held back and sent after the next one with probability `reorder`, drawn from
// a generator seeded with `seed`, so a run is the same every time.
struct NetworkConditions
{
    uint32_t seed = 1;
    double loss = 0.0;
    double duplicate = 0.0;
    double reorder = 0.0;
};

// What a peer has read and holds, for its owner's bounds and the tests: datagrams read from the socket, those
// refused over the per-source budget of a poll, polls run; packets waiting for Receive and their bytes; reliable
// datagrams sent and not yet acknowledged, and those waiting for room in the send window, with their bytes, over
// every connection; datagrams resent; connections dropped because their window would not drain.
struct PeerStatistics
{
    uint64_t datagramsRead = 0;
    uint64_t datagramsOverBudget = 0;
    uint64_t polls = 0;
    size_t packetsWaiting = 0;
    size_t bytesWaiting = 0;
    size_t unackedDatagrams = 0;
    size_t queuedDatagrams = 0;
    size_t pendingBytes = 0;
    uint64_t resends = 0;
    uint64_t droppedUnacknowledged = 0;
};

class RakPeerInterface
{
public:
    // Largest message Send accepts, in bytes; larger ones are refused (fragments: 1100 bytes each).
    static constexpr uint32_t kMaxMessageBytes = 1100u * 1024u;
    static constexpr uint32_t kMaxPasswordBytes = 255;
    // A poll reads at most this many datagrams from the socket, and handles at most kDataPerSourcePerPoll data
    // datagrams of one connection (the rest are dropped unacknowledged: a reliable one comes again), so one
    // peer's flood cannot hold a poll or fill the packets waiting.
    static constexpr unsigned kDatagramsPerPoll = 1024;
    static constexpr unsigned kDataPerSourcePerPoll = 256;
    // Reliable datagrams in flight per connection: past the window they wait, numbered, until acknowledgements
    // make room. Each is resent after 100 ms, then 200, 400, 800 and every 1,600 ms; at most kResendsPerPoll
    // per connection and poll.
    static constexpr size_t kSendWindow = 256;
    static constexpr unsigned kResendsPerPoll = 256;
    // Bytes a connection may hold unacknowledged and waiting together; a connection past them, or whose oldest
    // unacknowledged datagram has waited longer than the time-out, is dropped as lost (id 20).
    static constexpr size_t kMaxPendingBytes = 32u * 1024u * 1024u;
    // A connect request takes a slot only once it echoes the return-path cookie this peer sent to its address
    // (a keyed hash of address, port and a time bucket of this length; the current and the previous bucket
    // count), so a request from a forged source never gets one and a request not yet answered holds nothing.
    static constexpr uint64_t kCookieBucketMs = 10000;

    RakPeerInterface();
    ~RakPeerInterface();
    RakPeerInterface(const RakPeerInterface&) = delete;
    RakPeerInterface& operator=(const RakPeerInterface&) = delete;

    // Opens the socket. `maxConnections` bounds incoming and outgoing connections together;
    // `threadSleepMs` and `threadPriority` are accepted for the callers' sake (the peer is polled).
    bool Startup(unsigned maxConnections, int threadSleepMs, const SocketDescriptor* socket,
                 unsigned socketCount, int threadPriority = -99999);
    bool IsActive() const { return m_Socket >= 0; }
    // Closes every connection (telling each peer) and the socket; `blockMs` is how long it may go on
    // receiving to let the notices out (the notices are sent at once, so it returns at once).
    void Shutdown(unsigned blockMs, unsigned char orderingChannel = 0, PacketPriority priority = LOW_PRIORITY);

    // Starts connecting; the answer comes as a packet: 14 accepted, 15 no answer after every attempt,
    // 16 already connected, 18 server full, 23 wrong password. False when not started, the host does not
    // resolve, or a connection to it already exists or is under way.
    bool Connect(const char* host, uint16_t port, const char* passwordData, int passwordDataLength,
                 unsigned connectionSocketIndex = 0, unsigned sendConnectionAttemptCount = 12,
                 unsigned timeBetweenSendConnectionAttemptsMS = 500, uint32_t timeoutTime = 0);
    void CloseConnection(const SystemAddress& target, bool sendDisconnectionNotification,
                         unsigned char orderingChannel = 0, PacketPriority priority = LOW_PRIORITY);
    bool IsConnected(const SystemAddress& address, bool includeInProgress = false,
                     bool includeDisconnecting = false) const;
    unsigned NumberOfConnections() const;
    // The peer limit: incoming connections accepted at most.
    void SetMaximumIncomingConnections(unsigned short count) { m_MaxIncoming = count; }
    unsigned short GetMaximumIncomingConnections() const { return m_MaxIncoming; }
    // Incoming connections one IPv4 address may hold at once (its ports together); 0, the default: half the
    // peer limit, rounded up, so one address never holds every slot. A request past it is refused as full (18).
    void SetMaximumIncomingConnectionsPerAddress(unsigned short count) { m_MaxIncomingPerAddress = count; }
    unsigned GetMaximumIncomingConnectionsPerAddress() const;
    // The cookie a connect request from `from` must echo now (for tests and fuzz targets, which hand this peer
    // datagrams of their own).
    uint64_t ReturnPathCookie(const SystemAddress& from) const;
    // The token of the connection with `address` (0 when there is none), for the same.
    uint64_t GetConnectionToken(const SystemAddress& address) const;

    // This peer's own address (the bound address, 127.0.0.1 when bound to every interface) and port.
    SystemAddress GetInternalID(const SystemAddress& target = UNASSIGNED_SYSTEM_ADDRESS, int index = 0) const;
    RakNetGUID GetMyGUID() const { return m_Guid; }
    RakNetGUID GetGuidFromSystemAddress(const SystemAddress& address) const;

    void SetIncomingPassword(const char* passwordData, int passwordDataLength);
    void GetIncomingPassword(char* passwordData, int* passwordDataLength) const;
    // The kit carries no encryption; kept for the callers that switch it off.
    void DisableSecurity() {}
    void SetOccasionalPing(bool doPing) { m_OccasionalPing = doPing; }
    // Milliseconds without a datagram after which a connection counts as lost (id 20).
    void SetTimeoutTime(uint32_t ms) { m_TimeoutMs = ms; }

    void AttachPlugin(PluginInterface2* plugin);
    void DetachPlugin(PluginInterface2* plugin);

    // Answers the next waiting packet, or none. Only when none is waiting does it poll first: read what the
    // socket holds (within the budgets above), resend, send keep-alives and notice lost connections. A packet
    // stays valid until DeallocatePacket.
    Packet* Receive();
    void DeallocatePacket(Packet* packet);
    // Packets waiting for Receive (0: the next Receive polls).
    size_t GetWaitingPacketCount() const { return m_Incoming.size(); }
    PeerStatistics GetStatistics() const;
    // The same figures for one connection (its unacknowledged, queued and pending counts and its resends);
    // all zero when there is none.
    PeerStatistics GetConnectionStatistics(const SystemAddress& address) const;

    // Queues a message (its bits rounded up to whole bytes) to `target`, or with `broadcast` to every
    // connected peer but `target`. False when not active, empty, too long or (not broadcast) not connected.
    bool Send(const BitStream* bitStream, PacketPriority priority, PacketReliability reliability,
              char orderingChannel, const SystemAddress& target, bool broadcast);
    bool Send(const uint8_t* data, uint32_t length, PacketPriority priority, PacketReliability reliability,
              char orderingChannel, const SystemAddress& target, bool broadcast);

    // Named remote calls: an id-11 message carrying the name, an optional time and the parameter bits.
    void RegisterAsRemoteProcedureCall(const char* uniqueID, RPCFunction function);
    bool RPC(const char* uniqueID, const BitStream* parameters, PacketPriority priority,
             PacketReliability reliability, char orderingChannel, const SystemAddress& target, bool broadcast,
             const uint64_t* includedTimestamp);
    // The same call for a peer reached through a proxy: the relay header (id 134, the bitwise NOT of the final
    // target's IPv4 address as raw bits, its port), then the call, sent to the proxy.
    static constexpr uint8_t kRelayMessageID = 134;
    bool RelayedRPC(const char* uniqueID, const BitStream* parameters, PacketPriority priority,
                    PacketReliability reliability, char orderingChannel, const SystemAddress& proxy,
                    const SystemAddress& finalTarget, const uint64_t* includedTimestamp);
    // Runs the handler of an id-11 packet; answers none, or an error text (damaged call, unknown name).
    const char* HandleRPCPacket(const uint8_t* data, uint32_t length, const SystemAddress& sender);

    void ApplyNetworkSimulator(const NetworkConditions& conditions);
    // The test hook of a host behind a NAT: a datagram is taken only from an address and port this peer has
    // sent a datagram to (a port-restricted NAT's filter), so two such peers reach each other only once both
    // have sent (a punch-through).
    void SetNatSimulation(bool behindNat) { m_BehindNat = behindNat; }

    // Punch-through, for the NAT punch-through client: sends punch datagrams to `target` (the peer `guid`),
    // 20 of them 50 ms apart, until the target's punch or answer arrives; then a packet 74 from the target
    // (byte 1: 1 when this peer initiated, 0 when it accepted), or after the last one without an answer a
    // packet 73 (its first bit: this peer initiated).
    void StartPunch(const SystemAddress& target, const RakNetGUID& guid, bool initiator);
    // An unconnected ping of host and port; its answer arrives as a packet 28 from that address (only
    // from an address this peer pinged). False when not active or the host does not resolve.
    bool Ping(const char* host, uint16_t port);
    // The address of the connected peer with that GUID, or UNASSIGNED_SYSTEM_ADDRESS.
    SystemAddress GetSystemAddressFromGuid(const RakNetGUID& guid) const;
    // Handles one datagram as if it had arrived from `from` (the fuzz target's entry; Receive then
    // answers what it produced).
    void ProcessDatagram(const uint8_t* data, size_t length, const SystemAddress& from)
    {
        HandleDatagram(data, length, from);
    }

    // One pointer the owner keeps with the peer (remote-call handlers find their owner through it).
    void SetUserData(void* userData) { m_UserData = userData; }
    void* GetUserData() const { return m_UserData; }

private:
    struct Connection;
    struct OutgoingReliable
    {
        std::vector<uint8_t> datagram;
        uint64_t firstSent = 0;
        uint64_t lastSent = 0;
        unsigned resends = 0;
    };
    struct SplitAssembly
    {
        std::vector<std::vector<uint8_t>> parts;
        uint32_t received = 0;
        uint8_t reliability = 0;
        uint32_t orderIndex = 0;
    };

    void Poll();
    void HandleDatagram(const uint8_t* data, size_t length, const SystemAddress& from);
    void HandleConnectRequest(BitStream& in, const SystemAddress& from);
    void HandleData(Connection& connection, BitStream& in);
    void DeliverMessage(Connection& connection, uint8_t reliability, uint32_t orderIndex,
                        std::vector<uint8_t> bytes);
    void PushPacket(const Connection& connection, const uint8_t* data, size_t length);
    void PushNotice(const SystemAddress& from, const RakNetGUID& guid, uint8_t id);
    void SendMessageTo(Connection& connection, const uint8_t* data, uint32_t length,
                       PacketReliability reliability);
    void SendDatagram(const SystemAddress& to, const uint8_t* data, size_t length);
    void SendRaw(const SystemAddress& to, const uint8_t* data, size_t length);
    void SendConnectRequest(Connection& connection);
    void SendDisconnect(const Connection& connection, bool raw);
    uint64_t CookieFor(const SystemAddress& from, uint64_t bucket) const;
    // Sends waiting reliable datagrams while the window has room.
    void FillSendWindow(Connection& connection);
    void RemoveConnection(const SystemAddress& address);
    Connection* FindConnection(const SystemAddress& address);
    const Connection* FindConnection(const SystemAddress& address) const;

    int m_Socket = -1;
    SystemAddress m_Bound;
    RakNetGUID m_Guid;
    unsigned m_MaxConnections = 0;
    unsigned short m_MaxIncoming = 0;
    unsigned short m_MaxIncomingPerAddress = 0;
    uint64_t m_CookieKey[2] = {0, 0};  // the return-path cookies' key, random per peer
    // The system's entropy, for the cookie key, nonces and tokens: a generator whose state its outputs give
    // away (the tokens go to every peer) would let a peer predict the others' tokens and the key.
    std::random_device m_Entropy;
    uint64_t Secret();
    uint32_t m_TimeoutMs = 10000;
    bool m_OccasionalPing = false;
    std::string m_IncomingPassword;
    std::vector<std::unique_ptr<Connection>> m_Connections;
    std::deque<Packet*> m_Incoming;
    size_t m_IncomingBytes = 0;
    uint64_t m_DatagramsRead = 0;
    uint64_t m_DatagramsOverBudget = 0;
    uint64_t m_Polls = 0;
    uint64_t m_Resends = 0;
    uint64_t m_DroppedUnacknowledged = 0;
    std::map<std::string, RPCFunction> m_RPCs;
    std::vector<PluginInterface2*> m_Plugins;

    void* m_UserData = nullptr;
    NetworkConditions m_Conditions;
    bool m_Simulating = false;
    std::mt19937 m_Random;
    std::vector<std::pair<SystemAddress, std::vector<uint8_t>>> m_HeldBack;

    struct Punch
    {
        SystemAddress address;
        RakNetGUID guid;
        bool initiator = false;
        unsigned left = 0;
        uint64_t next = 0;
    };
    void EndPunch(const SystemAddress& address, bool succeeded);
    void HandleUnconnected(uint8_t kind, BitStream& in, const SystemAddress& from);
    std::vector<Punch> m_Punches;
    std::vector<SystemAddress> m_Pinged; // the last addresses pinged, whose pongs count
    bool m_BehindNat = false;
    std::set<uint64_t> m_SentTo;         // with the NAT simulation: the endpoints this peer sent to
};

// The kit's factory: peers are made and destroyed through it.
class RakNetworkFactory
{
public:
    static RakPeerInterface* GetRakPeerInterface();
    static void DestroyRakPeerInterface(RakPeerInterface* peer);
};
