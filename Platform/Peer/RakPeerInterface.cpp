// The peer over one UDP socket (RakPeerInterface.h).
//
// Datagrams: a magic byte, a kind byte, then the kind's fields (big-endian):
//   1 connect request  guid u64, password length u8, password bytes, nonce u32 (the asking side's, new for
//                      each connection), cookie u64 (0 until a challenge brought one)
//   2 connect accepted guid u64, nonce u32 (the request's), token u64 (the connection's own, random)
//   3 connect refused  reason u8 (the refusal's message id: 16, 18 or 23), nonce u32 (the request's)
//   4 data             reliability u8, message number u32, order index u32, split count u16 (0: whole),
//                      split index u16, split id u16, length u16, bytes (exactly the rest of the datagram)
//   5 ack              message number u32
//   6 keep-alive, 7 disconnection notice token u64 (the connection's)
//   8 punch            guid u64 (of its sender), 9 punch answer guid u64; 10 ping, 11 pong (unconnected)
//   12 challenge       nonce u32 (the request's), cookie u64
// The return-path check: a request without the cookie of its source (a keyed hash of address, port and time
// bucket under a random key of this peer) is answered by a challenge to that source and changes nothing
// else; only the repeated request, echoing the cookie, can take a slot. So a forged source never gets one,
// and pending requests cost no state. The asking side takes a challenge, an accept or a refusal only with
// its own nonce, and either side takes a disconnection notice only with the connection's token: neither can
// be forged by a peer that does not see the datagrams between the two.
// Data and acks count only from a connected peer; accepts and refusals only from one being connected to.
// A message on the wire never carries one of the kit's own notices (the connection notices 14 to 23, the
// tamper notice 26, the pong 28, the punch-through results 73 and 74; also behind a time marker): those the kit
// makes itself, from what its datagrams say, for the address they came from. The facilitator's notices (69 to
// 72) reach the owner only from a facilitator an attached plugin names.
// Reliable datagrams go out through a window per connection (RakPeerInterface.h), resent with back-off.
#include "Platform/Peer/RakPeerInterface.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace
{
// Each datagram starts with this byte; HandleDatagram ignores one that does not, before any
// connection is looked up.
constexpr uint8_t kMagic = 0xA7;
// The values are the wire format, and their order matters too: HandleDatagram sends the range
// kPunch to kPong (8 to 11) to HandleUnconnected, so a kind that needs a connection must not be
// numbered inside it.
enum DatagramKind : uint8_t
{
    kConnectRequest = 1,
    kConnectAccepted = 2,
    kConnectRefused = 3,
    kData = 4,
    kAck = 5,
    kKeepAlive = 6,
    kDisconnect = 7,
    kPunch = 8,
    kPunchAnswer = 9,
    kPing = 10,
    kPong = 11,
    kChallenge = 12,
};
// Twenty punches 50 ms apart give the other side about one second: the failure notice comes at the
// first poll after the twentieth punch has had its interval too.
constexpr unsigned kPunchAttempts = 20;
constexpr uint64_t kPunchIntervalMs = 50;
// The oldest address is forgotten when a seventeenth is pinged, and a pong from a forgotten
// address is ignored.
constexpr size_t kMaxPinged = 16;

uint64_t EndpointKey(const SystemAddress& address)
{
    // Address in bits 16 to 47, port in the low 16, so two endpoints never share a key. The cast
    // comes before the shift because a 32-bit shift would lose the upper half of the address.
    return (static_cast<uint64_t>(address.binaryAddress) << 16) | address.port;
}

// SipHash-2-4 of 16 bytes (the cookie's input) under a 128-bit key: a keyed hash no one without the key can
// compute for an address of their choosing.
uint64_t Rotate(uint64_t value, int bits)
{
    // bits must lie between 1 and 63: with 0 the right shift would be by 64, which is undefined
    // for a 64-bit value. The callers here use fixed amounts from 13 to 32.
    return (value << bits) | (value >> (64 - bits));
}

void SipRound(uint64_t& v0, uint64_t& v1, uint64_t& v2, uint64_t& v3)
{
    v0 += v1; v1 = Rotate(v1, 13); v1 ^= v0; v0 = Rotate(v0, 32);
    v2 += v3; v3 = Rotate(v3, 16); v3 ^= v2;
    v0 += v3; v3 = Rotate(v3, 21); v3 ^= v0;
    v2 += v1; v1 = Rotate(v1, 17); v1 ^= v2; v2 = Rotate(v2, 32);
}

uint64_t SipHash16(const uint64_t key[2], uint64_t first, uint64_t second)
{
    uint64_t v0 = key[0] ^ 0x736f6d6570736575ull, v1 = key[1] ^ 0x646f72616e646f6dull;
    uint64_t v2 = key[0] ^ 0x6c7967656e657261ull, v3 = key[1] ^ 0x7465646279746573ull;
    // The input is exactly two words, so the closing word SipHash asks for has no leftover bytes
    // and carries just the length, 16, in its top byte.
    const uint64_t words[3] = {first, second, 16ull << 56};
    for (uint64_t word : words)
    {
        v3 ^= word;
        SipRound(v0, v1, v2, v3);
        SipRound(v0, v1, v2, v3);
        v0 ^= word;
    }
    // Marks the end of the input; the four rounds after it are the "4" of SipHash-2-4, the two
    // rounds per word above are the "2".
    v2 ^= 0xFF;
    for (int i = 0; i < 4; ++i)
        SipRound(v0, v1, v2, v3);
    return v0 ^ v1 ^ v2 ^ v3;
}
// Payload of one data datagram. The data header adds 19 bytes (magic 1, kind 1, reliability 1,
// number 4, order 4, split fields 6, length 2), so the largest data datagram is 1119 bytes, well
// inside the 2048-byte buffer of Poll.
constexpr uint32_t kFragmentBytes = 1100;
constexpr uint32_t kMaxFragments = RakPeerInterface::kMaxMessageBytes / kFragmentBytes;
// The wait before a resend doubles from here: 100, 200, 400, 800, then 1600 ms for each further
// one.
constexpr uint64_t kResendMs = 100;
constexpr uint64_t kMaxResendMs = 1600;
// Sent after this long without new data to the peer. The other side's timeout has to be
// comfortably longer, or an idle connection would be taken for a lost one.
constexpr uint64_t kKeepAliveMs = 1000;
// How far ahead of what was delivered a peer's numbering may run before its datagrams are dropped:
// bounds what a hostile peer can make this one hold.
constexpr uint32_t kReceiveWindow = 8192;
// While this many split messages are open, the first fragment of another is neither stored nor
// acknowledged, so its sender repeats it until one of the open messages completes.
constexpr size_t kMaxOpenSplits = 32;
// Bytes of split messages being assembled per connection: a peer that never sends a message's last fragment
// holds no more than this (a well-behaved peer, its window of fragments and one whole message, far less).
constexpr size_t kMaxSplitBytes = 4u * 1024u * 1024u;
// Bytes of ordered messages held for an earlier one per connection: a well-behaved peer's window holds far
// less (256 datagrams behind one missing, about one whole message); a peer past it is dropped as lost.
constexpr size_t kMaxHeldOrderedBytes = 8u * 1024u * 1024u;

// Speaks of the message's own reliability. The fragments of an unreliable message are numbered and
// acknowledged as well, so callers test for fragments separately.
bool IsReliable(uint8_t reliability)
{
    return reliability == RELIABLE || reliability == RELIABLE_ORDERED;
}

// The id a message is dispatched by: byte 0, or byte 9 behind a time marker.
bool IsConnectionNotice(const uint8_t* data, size_t length)
{
    // Reads byte 0 unchecked, so length must be at least 1; DeliverMessage drops empty messages
    // before PushPacket gets here.
    uint8_t id = data[0];
    // The marker is one id byte and eight bytes of time, so the real id sits at index 9 and needs
    // ten bytes. A shorter message keeps the marker as its id.
    if (id == ID_TIMESTAMP && length >= 10)
        id = data[9];
    return (id >= ID_CONNECTION_REQUEST_ACCEPTED && id <= ID_INVALID_PASSWORD) || id == ID_NAT_PUNCHTHROUGH_FAILED ||
           id == ID_NAT_PUNCHTHROUGH_SUCCEEDED || id == ID_PONG || id == ID_MODIFIED_PACKET;
}

// The facilitator's notices: taken only from a facilitator a plugin names (RakPeerInterface::Receive).
bool IsNatNotice(const uint8_t* data, size_t length)
{
    if (length == 0)
        return false;
    uint8_t id = data[0];
    if (id == ID_TIMESTAMP && length >= 10)
        id = data[9];
    // Relies on the facilitator's ids being consecutive: an id added between the two ends is
    // covered by the test without a change here.
    return id >= ID_NAT_TARGET_NOT_CONNECTED && id <= ID_NAT_ALREADY_IN_PROGRESS;
}
} // namespace

// What this peer knows about one remote address, from the first request to removal: the handshake,
// the sending half (numbers, window, queue) and the receiving half (duplicates, ordering, split
// messages). m_Connections owns it through a unique_ptr, so a pointer to it survives growth of the
// vector but not RemoveConnection.
struct RakPeerInterface::Connection
{
    // Connect creates a connection as kConnecting, and an accept with the right nonce makes it
    // kConnected. One the other side asked for starts as kConnected, because the cookie and
    // password were checked before it exists.
    enum State
    {
        kConnecting,
        kConnected,
    };
    SystemAddress address;
    RakNetGUID guid;
    State state = kConnecting;
    bool incoming = false; // the other peer asked for this connection
    std::string password;
    uint32_t nonce = 0;   // the asking side's, echoed in the answers to its requests
    uint64_t cookie = 0;  // asking side: the return-path cookie the other sent (0: none yet)
    uint64_t token = 0;   // the connection's own value, in its disconnection notices
    // Requests still to be sent. At 0 the last request is out, and the attempt fails once its
    // interval has passed as well.
    unsigned attemptsLeft = 0;
    unsigned attemptIntervalMs = 500;
    uint64_t nextAttempt = 0;
    // Moved by datagrams handled from a connected peer, whatever they carry; data datagrams
    // dropped over the poll budget do not count.
    uint64_t lastReceived = 0;
    // Moved by new data and keep-alives, but not by acks or resends, so keep-alives go on while
    // old datagrams are being repeated.
    uint64_t lastSent = 0;

    // Counts reliable datagrams, while the order index below counts ordered messages: an ordered
    // message of three fragments uses three message numbers and one order index.
    uint32_t nextMessageNumber = 0;
    uint32_t nextOrderIndex = 0;
    // Kept apart from nextOrderIndex, since a number spent on a sequenced message would leave a
    // gap that the receiver's ordered stream waits on.
    uint32_t nextSequenceIndex = 0;
    uint16_t nextSplitId = 0;
    // Keyed by message number. Datagrams enter in number order, so the first entry is the one
    // waiting longest, which is what Poll measures the acknowledgement timeout by.
    std::map<uint32_t, OutgoingReliable> unacked;
    // Numbered reliable datagrams waiting for room in the window, in order.
    std::deque<std::pair<uint32_t, std::vector<uint8_t>>> queued;
    size_t pendingBytes = 0;      // bytes of `unacked` and `queued` together
    bool overflowed = false;      // past kMaxPendingBytes or kMaxHeldOrderedBytes: dropped at the next poll
    uint64_t resends = 0;
    unsigned dataThisPoll = 0;    // data datagrams handled in the current poll

    // Base and set together tell duplicates apart in little memory. After 0, 1 and 3 the base is 2
    // and the set holds 3; when 2 arrives the base moves to 4 and the set is empty.
    uint32_t receivedBase = 0;          // lowest reliable number not yet received
    std::set<uint32_t> receivedAbove;   // reliable numbers received above the base
    uint32_t expectedOrderIndex = 0;
    // Ordered messages that came before their turn, by order index. They were acknowledged on
    // arrival, so the sender will not repeat them and they must be kept until the gap closes.
    std::map<uint32_t, std::vector<uint8_t>> heldOrdered;
    size_t heldBytes = 0; // bytes of `heldOrdered`
    // Separates "nothing yet" from a highest index of 0, so that the first sequenced message,
    // which has index 0, is not taken for an old one.
    bool anySequenced = false;
    uint32_t highestSequence = 0;
    std::map<uint16_t, SplitAssembly> splits;
    size_t splitBytes = 0; // bytes of the fragments in `splits`
};

RakPeerInterface::RakPeerInterface()
{
    std::random_device device;
    // Two 32-bit draws fill the upper and lower halves, and the time is mixed into the result.
    m_Guid.g = (static_cast<uint64_t>(device()) << 32) ^ device() ^ GetPeerTime();
    // Drawn once per peer object: a cookie handed out earlier can be recomputed for as long as the
    // object lives, and means nothing to another peer.
    m_CookieKey[0] = Secret();
    m_CookieKey[1] = Secret();
}

// Source of the nonces, tokens and cookie keys. The result may be 0, so a caller for whom 0 has a
// meaning must draw again, as HandleConnectRequest does for the token.
uint64_t RakPeerInterface::Secret()
{
    return (static_cast<uint64_t>(m_Entropy()) << 32) ^ m_Entropy();
}

RakPeerInterface::~RakPeerInterface()
{
    Shutdown(0);
    // Shutdown leaves messages already received in the queue, so they are freed here. Packets
    // handed out by Receive are no longer in it and belong to whoever took them.
    for (Packet* packet : m_Incoming)
        DeallocatePacket(packet);
}

bool RakPeerInterface::Startup(unsigned maxConnections, int, const SocketDescriptor* socketDescriptor,
                               unsigned socketCount, int)
{
    // A running peer is not restarted: Shutdown has to come first. Of several descriptors just the
    // first is used.
    if (IsActive() || maxConnections == 0 || socketDescriptor == nullptr || socketCount == 0)
        return false;
    // Non-blocking is essential: Poll reads until recvfrom has nothing more, and a blocking socket
    // would stop the caller there.
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(socketDescriptor->port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // An empty host address listens on all interfaces; otherwise it must be a numeric IPv4
    // address, since inet_pton resolves no names.
    if (!socketDescriptor->hostAddress.empty()
        && inet_pton(AF_INET, socketDescriptor->hostAddress.c_str(), &local.sin_addr) != 1)
    {
        ::close(fd);
        return false;
    }
    socklen_t size = sizeof local;
    // The bound address is read back because port 0 lets the system choose one, and m_Bound has to
    // hold the real port.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0)
    {
        ::close(fd);
        return false;
    }
    // Room for a whole poll's datagrams (the system may grant less).
    const int receiveBuffer = 1 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    // Stored after the last step that can fail, so a failed start closes its own descriptor and
    // leaves the members as they were.
    m_Socket = fd;
    m_MaxConnections = maxConnections;
    // A socket on all interfaces has no single address of its own, so GetInternalID reports
    // loopback for it, with the real port.
    m_Bound.binaryAddress = local.sin_addr.s_addr == htonl(INADDR_ANY) ? htonl(INADDR_LOOPBACK)
                                                                         : local.sin_addr.s_addr;
    m_Bound.port = ntohs(local.sin_port);
    m_Bound.systemIndex = 0;
    return true;
}

// Tells the connected peers, then drops all connection state and closes the socket. Messages
// waiting in m_Incoming stay, and Receive can still hand them out afterwards.
void RakPeerInterface::Shutdown(unsigned, unsigned char, PacketPriority)
{
    if (!IsActive())
        return;
    // Has to come before the socket is closed. The notices go raw: one held back by the network
    // simulator would be thrown away with m_HeldBack below. A connection still being asked for has
    // no token yet and is not told.
    for (auto& connection : m_Connections)
        if (connection->state == Connection::kConnected)
            SendDisconnect(*connection, true);
    m_Connections.clear();
    m_HeldBack.clear();
    m_Punches.clear();
    m_Pinged.clear();
    m_SentTo.clear();
    ::close(m_Socket);
    m_Socket = -1;
}

// True means that a first request went out, not that a connection exists. The outcome arrives
// through Receive as a notice: accepted, refused with a reason, or attempt failed.
bool RakPeerInterface::Connect(const char* host, uint16_t port, const char* passwordData, int passwordDataLength,
                               unsigned, unsigned sendConnectionAttemptCount,
                               unsigned timeBetweenSendConnectionAttemptsMS, uint32_t)
{
    if (!IsActive())
        return false;
    SystemAddress target;
    if (!target.SetBinaryAddress(host))
        return false;
    target.port = port;
    // Attempts in progress count as connections, both for the duplicate test and against the
    // maximum.
    if (FindConnection(target) != nullptr || NumberOfConnections() >= m_MaxConnections)
        return false;
    // The length travels in a single byte of the request, so an over-long password is turned down
    // here and not cut.
    if (passwordDataLength < 0 || static_cast<uint32_t>(passwordDataLength) > kMaxPasswordBytes)
        return false;
    auto connection = std::make_unique<Connection>();
    connection->address = target;
    connection->address.systemIndex = static_cast<uint16_t>(m_Connections.size());
    if (passwordData != nullptr)
        connection->password.assign(passwordData, static_cast<size_t>(passwordDataLength));
    // Fresh for each attempt, so a late answer to an earlier attempt at the same address does not
    // match.
    connection->nonce = static_cast<uint32_t>(Secret());
    // At least one, because SendConnectRequest counts this unsigned value down right away and 0
    // would wrap to a huge number of attempts.
    connection->attemptsLeft = std::max(1u, sendConnectionAttemptCount);
    connection->attemptIntervalMs = std::max(1u, timeBetweenSendConnectionAttemptsMS);
    SendConnectRequest(*connection);
    m_Connections.push_back(std::move(connection));
    return true;
}

// Used for the first request, the repeats from Poll and the one that echoes a cookie. With 3
// attempts 500 ms apart, requests go out at 0, 500 and 1000 ms, and the attempt fails at the first
// poll from 1500 ms on.
void RakPeerInterface::SendConnectRequest(Connection& connection)
{
    BitStream out;
    out.WriteUInt8(kMagic);
    out.WriteUInt8(kConnectRequest);
    out.WriteUInt64(m_Guid.g);
    out.WriteUInt8(static_cast<uint8_t>(connection.password.size()));
    out.WriteBytes(connection.password.data(), connection.password.size());
    out.WriteUInt32(connection.nonce);
    out.WriteUInt64(connection.cookie);
    SendDatagram(connection.address, out.GetData(), out.GetNumberOfBytesUsed());
    // Needs attemptsLeft above 0; Poll tests that before calling, and the challenge branch adds
    // one first.
    --connection.attemptsLeft;
    connection.nextAttempt = GetPeerTime() + connection.attemptIntervalMs;
}

// With raw set, the notice bypasses the simulated loss and hold-back; used where the connection is
// given up at once and the notice is sent a single time.
void RakPeerInterface::SendDisconnect(const Connection& connection, bool raw)
{
    BitStream out;
    out.WriteUInt8(kMagic);
    out.WriteUInt8(kDisconnect);
    out.WriteUInt64(connection.token);
    if (raw)
        SendRaw(connection.address, out.GetData(), out.GetNumberOfBytesUsed());
    else
        SendDatagram(connection.address, out.GetData(), out.GetNumberOfBytesUsed());
}

// Nothing is stored for a challenged source: the same endpoint and bucket give the same cookie
// again, and that is how HandleConnectRequest checks the echo.
uint64_t RakPeerInterface::CookieFor(const SystemAddress& from, uint64_t bucket) const
{
    const uint64_t cookie = SipHash16(m_CookieKey, EndpointKey(from), bucket);
    return cookie != 0 ? cookie : 1; // 0 is "no cookie"
}

uint64_t RakPeerInterface::ReturnPathCookie(const SystemAddress& from) const
{
    return CookieFor(from, GetPeerTime() / kCookieBucketMs);
}

// 0 stands for no connection and also for one not yet accepted; the token of an established
// incoming connection is never 0.
uint64_t RakPeerInterface::GetConnectionToken(const SystemAddress& address) const
{
    const Connection* connection = FindConnection(address);
    return connection != nullptr ? connection->token : 0;
}

unsigned RakPeerInterface::GetMaximumIncomingConnectionsPerAddress() const
{
    // A configured 0 means the default: half of the incoming limit, rounded up and at least 1. A
    // limit of 8 allows 4 per address, 5 allows 3, and 1 allows 1.
    if (m_MaxIncomingPerAddress != 0)
        return m_MaxIncomingPerAddress;
    return std::max(1u, (static_cast<unsigned>(m_MaxIncoming) + 1u) / 2u);
}

// Drops the connection at once, with whatever was unacknowledged, queued or half assembled. No
// notice is queued for this side's owner, who asked for it. While connecting, the other side is
// not told.
void RakPeerInterface::CloseConnection(const SystemAddress& target, bool sendDisconnectionNotification,
                                       unsigned char, PacketPriority)
{
    Connection* connection = FindConnection(target);
    if (connection == nullptr)
        return;
    if (sendDisconnectionNotification && connection->state == Connection::kConnected)
        SendDisconnect(*connection, false);
    RemoveConnection(target);
}

bool RakPeerInterface::IsConnected(const SystemAddress& address, bool includeInProgress, bool) const
{
    const Connection* connection = FindConnection(address);
    return connection != nullptr && (connection->state == Connection::kConnected || includeInProgress);
}

// Includes connections still being asked for, so pending attempts take up room under the maximum.
unsigned RakPeerInterface::NumberOfConnections() const
{
    return static_cast<unsigned>(m_Connections.size());
}

SystemAddress RakPeerInterface::GetInternalID(const SystemAddress&, int) const
{
    return IsActive() ? m_Bound : UNASSIGNED_SYSTEM_ADDRESS;
}

RakNetGUID RakPeerInterface::GetGuidFromSystemAddress(const SystemAddress& address) const
{
    const Connection* connection = FindConnection(address);
    return connection != nullptr ? connection->guid : UNASSIGNED_RAKNET_GUID;
}

void RakPeerInterface::SetIncomingPassword(const char* passwordData, int passwordDataLength)
{
    // HandleConnectRequest compares the whole string, so after clearing, a request has to bring an
    // empty password. A longer one than the limit is cut, not refused.
    if (passwordData == nullptr || passwordDataLength <= 0)
        m_IncomingPassword.clear();
    else
        m_IncomingPassword.assign(passwordData,
                                  std::min<size_t>(static_cast<size_t>(passwordDataLength), kMaxPasswordBytes));
}

// With a null buffer the full length is returned. Otherwise passwordDataLength is the capacity
// going in and the copied count coming out: 4 bytes of room for a 6-byte password copy 4 and
// return 4. No terminating zero is written.
void RakPeerInterface::GetIncomingPassword(char* passwordData, int* passwordDataLength) const
{
    if (passwordDataLength == nullptr)
        return;
    int length = std::min(*passwordDataLength, static_cast<int>(m_IncomingPassword.size()));
    if (passwordData != nullptr && length > 0)
        std::memcpy(passwordData, m_IncomingPassword.data(), static_cast<size_t>(length));
    *passwordDataLength = passwordData != nullptr ? std::max(length, 0) : static_cast<int>(m_IncomingPassword.size());
}

void RakPeerInterface::AttachPlugin(PluginInterface2* plugin)
{
    // A second attach of the same plugin does nothing, so it sees each packet once. Plugins are
    // not owned: neither detaching nor destroying the peer deletes them.
    if (plugin == nullptr || std::find(m_Plugins.begin(), m_Plugins.end(), plugin) != m_Plugins.end())
        return;
    m_Plugins.push_back(plugin);
    plugin->OnAttach(this);
}

void RakPeerInterface::DetachPlugin(PluginInterface2* plugin)
{
    auto found = std::find(m_Plugins.begin(), m_Plugins.end(), plugin);
    if (found == m_Plugins.end())
        return;
    // Removed from the list before OnDetach runs, so the plugin is already out of the dispatch
    // when it is told.
    m_Plugins.erase(found);
    plugin->OnDetach(this);
}

// Hands out one message, which the caller must give back through DeallocatePacket, or null when
// none is left. Since Poll runs from here, the owner has to keep calling: timeouts, resends,
// keep-alives and plugin updates all depend on it.
Packet* RakPeerInterface::Receive()
{
    // The socket is read just when the queue is empty, so a backlog is worked off before more is
    // taken in.
    if (m_Incoming.empty())
        Poll();
    while (!m_Incoming.empty())
    {
        Packet* packet = m_Incoming.front();
        m_Incoming.pop_front();
        m_IncomingBytes -= packet->length;
        bool taken = false;
        // Plugins see the packet in the order they were attached, and the first to return true
        // takes it. The packet is freed right after, so a plugin must copy what it wants to keep.
        for (PluginInterface2* plugin : m_Plugins)
            if (plugin->OnReceive(packet))
            {
                taken = true;
                break;
            }
        // A facilitator's notice from any other peer is no one's: dropped.
        if (!taken && IsNatNotice(packet->data, packet->length))
            taken = std::none_of(m_Plugins.begin(), m_Plugins.end(), [&](const PluginInterface2* plugin) {
                // With no plugin attached, none_of is true for the empty list and the notice is
                // dropped.
                return plugin->IsFacilitator(packet->systemAddress);
            });
        if (!taken)
            return packet;
        DeallocatePacket(packet);
    }
    return nullptr;
}

// Registers the target; the punches themselves are sent by Poll, and the result comes through
// Receive as a success or failure packet.
void RakPeerInterface::StartPunch(const SystemAddress& target, const RakNetGUID& guid, bool initiator)
{
    if (!IsActive())
        return;
    // A target already being punched gets its full number of attempts back instead of a second
    // entry, which would produce a second result.
    for (Punch& punch : m_Punches)
        if (punch.address == target)
        {
            punch.left = kPunchAttempts;
            punch.initiator = initiator;
            return;
        }
    // At most 32 targets at once; a further one is not started and yields no result packet.
    if (m_Punches.size() >= 32)
        return;
    Punch punch;
    punch.address = target;
    punch.guid = guid;
    punch.initiator = initiator;
    punch.left = kPunchAttempts;
    punch.next = 0; // at the next poll
    m_Punches.push_back(punch);
}

// Queues the result as if it had been received, so plugins and owner get it through Receive. An
// address with no running punch is ignored, which keeps a repeated answer from giving a second
// result.
void RakPeerInterface::EndPunch(const SystemAddress& address, bool succeeded)
{
    auto found = std::find_if(m_Punches.begin(), m_Punches.end(), [&](const Punch& p) { return p.address == address; });
    if (found == m_Punches.end())
        return;
    BitStream result;
    if (succeeded)
    {
        result.WriteUInt8(ID_NAT_PUNCHTHROUGH_SUCCEEDED);
        result.WriteUInt8(found->initiator ? 1 : 0);
    }
    else
    {
        result.WriteUInt8(ID_NAT_PUNCHTHROUGH_FAILED);
        // A single bit here, a whole byte in the success case: whoever reads the two messages must
        // follow that difference. bitSize below counts whole bytes, so the padding is included.
        result.WriteBit(found->initiator);
    }
    auto* packet = new Packet;
    packet->systemAddress = address;
    packet->guid = found->guid;
    packet->length = static_cast<uint32_t>(result.GetNumberOfBytesUsed());
    packet->bitSize = packet->length * 8;
    packet->data = new uint8_t[packet->length];
    std::memcpy(packet->data, result.GetData(), packet->length);
    m_Incoming.push_back(packet);
    m_IncomingBytes += packet->length;
    // Erased last, because the entry still supplies the GUID and the initiator flag above.
    m_Punches.erase(found);
}

bool RakPeerInterface::Ping(const char* host, uint16_t port)
{
    SystemAddress target;
    if (!IsActive() || host == nullptr || !target.SetBinaryAddress(host))
        return false;
    target.port = port;
    // HandleUnconnected accepts a pong just from an address on this list. An address stays on it
    // after its pong, until newer ones push it out.
    if (std::find(m_Pinged.begin(), m_Pinged.end(), target) == m_Pinged.end())
    {
        if (m_Pinged.size() >= kMaxPinged)
            m_Pinged.erase(m_Pinged.begin());
        m_Pinged.push_back(target);
    }
    const uint8_t ping[2] = {kMagic, kPing};
    SendDatagram(target, ping, sizeof ping);
    return true;
}

SystemAddress RakPeerInterface::GetSystemAddressFromGuid(const RakNetGUID& guid) const
{
    // Connections still being asked for are skipped: their peer's GUID is not known before the
    // accept.
    for (const auto& connection : m_Connections)
        if (connection->state == Connection::kConnected && connection->guid == guid)
            return connection->address;
    return UNASSIGNED_SYSTEM_ADDRESS;
}

// Punches, their answers, pings and pongs: they need no connection.
void RakPeerInterface::HandleUnconnected(uint8_t kind, BitStream& in, const SystemAddress& from)
{
    if (kind == kPing)
    {
        // A ping is the two header bytes and nothing more, and the pong has the same size, so an
        // answer is never larger than what caused it.
        if (in.GetNumberOfUnreadBits() != 0)
            return;
        const uint8_t pong[2] = {kMagic, kPong};
        SendDatagram(from, pong, sizeof pong);
        return;
    }
    if (kind == kPong)
    {
        if (in.GetNumberOfUnreadBits() != 0 || std::find(m_Pinged.begin(), m_Pinged.end(), from) == m_Pinged.end())
            return;
        // The GUID is the peer's if it also happens to be connected, otherwise the unassigned one.
        PushNotice(from, GetGuidFromSystemAddress(from), ID_PONG);
        return;
    }
    uint64_t guid = 0;
    if (!in.ReadUInt64(guid) || in.GetNumberOfUnreadBits() != 0)
        return;
    auto found = std::find_if(m_Punches.begin(), m_Punches.end(), [&](const Punch& p) { return p.address == from; });
    // Only the peer being punched to, under the GUID the facilitator named.
    if (found == m_Punches.end() || found->guid.g != guid)
        return;
    // A punch that arrives shows the path is open just as an answer does, so both end the punch. A
    // punch is answered too, so that the other side can finish.
    if (kind == kPunch)
    {
        BitStream answer;
        answer.WriteUInt8(kMagic);
        answer.WriteUInt8(kPunchAnswer);
        answer.WriteUInt64(m_Guid.g);
        SendDatagram(from, answer.GetData(), answer.GetNumberOfBytesUsed());
    }
    EndPunch(from, true);
}

// Mixes two spans: the counters run over the peer's whole life, while the unacknowledged, queued
// and pending figures are sums over the connections that exist now. Resends of a removed
// connection stay in the total.
PeerStatistics RakPeerInterface::GetStatistics() const
{
    PeerStatistics statistics;
    statistics.datagramsRead = m_DatagramsRead;
    statistics.datagramsOverBudget = m_DatagramsOverBudget;
    statistics.polls = m_Polls;
    statistics.packetsWaiting = m_Incoming.size();
    statistics.bytesWaiting = m_IncomingBytes;
    statistics.resends = m_Resends;
    statistics.droppedUnacknowledged = m_DroppedUnacknowledged;
    for (const auto& connection : m_Connections)
    {
        statistics.unackedDatagrams += connection->unacked.size();
        statistics.queuedDatagrams += connection->queued.size();
        statistics.pendingBytes += connection->pendingBytes;
    }
    return statistics;
}

void RakPeerInterface::DeallocatePacket(Packet* packet)
{
    if (packet == nullptr)
        return;
    delete[] packet->data;
    delete packet;
}

PeerStatistics RakPeerInterface::GetConnectionStatistics(const SystemAddress& address) const
{
    // An unknown address gives the untouched defaults, and the peer-wide fields are not filled in
    // here.
    PeerStatistics statistics;
    if (const Connection* connection = FindConnection(address))
    {
        statistics.unackedDatagrams = connection->unacked.size();
        statistics.queuedDatagrams = connection->queued.size();
        statistics.pendingBytes = connection->pendingBytes;
        statistics.resends = connection->resends;
    }
    return statistics;
}

// One round of work: read the socket, run the timers of each connection, remove those that ended,
// advance the punches, then update the plugins. It never waits.
void RakPeerInterface::Poll()
{
    if (!IsActive())
        return;
    ++m_Polls;
    for (auto& connection : m_Connections)
        connection->dataThisPoll = 0;
    uint8_t buffer[2048];
    // Bounded per poll, and per connection, so a flood cannot keep the main loop here.
    for (unsigned i = 0; i < kDatagramsPerPoll; ++i)
    {
        sockaddr_in from{};
        socklen_t size = sizeof from;
        // A negative result is the normal end, with nothing more to read; an error ends the
        // reading for this poll in the same way.
        ssize_t got = ::recvfrom(m_Socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
        if (got < 0)
            break;
        ++m_DatagramsRead;
        SystemAddress sender;
        sender.binaryAddress = from.sin_addr.s_addr;
        sender.port = ntohs(from.sin_port);
        if (m_BehindNat && m_SentTo.count(EndpointKey(sender)) == 0)
            continue; // the simulated NAT lets in only what answers this peer's own datagrams
        // Just data datagrams are counted against the per-connection budget; acks and keep-alives
        // are handled regardless, so a busy sender's own window still drains. Data dropped here is
        // not acknowledged, so reliable datagrams come again.
        if (got >= 2 && buffer[0] == kMagic && buffer[1] == kData)
        {
            Connection* connection = FindConnection(sender);
            if (connection != nullptr && ++connection->dataThisPoll > kDataPerSourcePerPoll)
            {
                ++m_DatagramsOverBudget;
                continue;
            }
        }
        HandleDatagram(buffer, static_cast<size_t>(got), sender);
        if (!IsActive())
            return;
    }

    // Taken after the reading, so datagrams handled above already count for the timeouts below.
    uint64_t now = GetPeerTime();
    // Addresses are collected and dealt with after the loop, because RemoveConnection erases from
    // the vector being walked. The continue statements put a connection in one list at most, so
    // the lookups below still find it.
    std::vector<SystemAddress> lost;
    std::vector<SystemAddress> unacknowledged;
    std::vector<SystemAddress> failed;
    for (auto& connection : m_Connections)
    {
        if (connection->state == Connection::kConnecting)
        {
            if (now >= connection->nextAttempt)
            {
                // Reached when the interval of the last request has passed as well, so the final
                // request gets as long for an answer as the others.
                if (connection->attemptsLeft == 0)
                    failed.push_back(connection->address);
                else
                    SendConnectRequest(*connection);
            }
            continue;
        }
        // A timeout of 0 switches the check off. It adds to the older time rather than subtracting
        // from now, since an unsigned difference would wrap if lastReceived were the later one.
        if (m_TimeoutMs != 0 && now > connection->lastReceived + m_TimeoutMs)
        {
            lost.push_back(connection->address);
            continue;
        }
        // A peer that stays alive but acknowledges nothing: its window cannot drain.
        if (connection->overflowed
            || (m_TimeoutMs != 0 && !connection->unacked.empty()
                && now > connection->unacked.begin()->second.firstSent + m_TimeoutMs))
        {
            unacknowledged.push_back(connection->address);
            continue;
        }
        // The limit is per connection and poll. The map runs from the lowest number up, so the
        // datagrams the receiver's base is waiting on go first.
        unsigned resends = kResendsPerPoll;
        for (auto& [number, outgoing] : connection->unacked)
        {
            if (resends == 0)
                break;
            // resends 0, 1, 2, 3 give 100, 200, 400 and 800 ms, and 4 or more give 1600. Capping
            // the shift at 4 keeps a long-unanswered datagram from shifting the value out of
            // range.
            const uint64_t interval = std::min(kMaxResendMs, kResendMs << std::min(outgoing.resends, 4u));
            if (now >= outgoing.lastSent + interval)
            {
                SendDatagram(connection->address, outgoing.datagram.data(), outgoing.datagram.size());
                outgoing.lastSent = now;
                ++outgoing.resends;
                ++connection->resends;
                ++m_Resends;
                --resends;
            }
        }
        if (now >= connection->lastSent + kKeepAliveMs)
        {
            const uint8_t keepAlive[2] = {kMagic, kKeepAlive};
            SendDatagram(connection->address, keepAlive, sizeof keepAlive);
            connection->lastSent = now;
        }
    }
    for (const SystemAddress& address : failed)
    {
        PushNotice(address, UNASSIGNED_RAKNET_GUID, ID_CONNECTION_ATTEMPT_FAILED);
        RemoveConnection(address);
    }
    for (const SystemAddress& address : lost)
    {
        // The notice is queued before the removal because its GUID is read from the connection.
        PushNotice(address, FindConnection(address)->guid, ID_CONNECTION_LOST);
        RemoveConnection(address);
    }
    for (const SystemAddress& address : unacknowledged)
    {
        // Told, in case it is listening, then forgotten with everything it held.
        SendDisconnect(*FindConnection(address), true);
        PushNotice(address, FindConnection(address)->guid, ID_CONNECTION_LOST);
        RemoveConnection(address);
        ++m_DroppedUnacknowledged;
    }
    // Collected first for the same reason as the lost connections: EndPunch erases from m_Punches.
    std::vector<SystemAddress> unanswered;
    for (Punch& punch : m_Punches)
    {
        if (now < punch.next)
            continue;
        // All attempts are used and the last one has had its interval, since next was tested just
        // above.
        if (punch.left == 0)
        {
            unanswered.push_back(punch.address);
            continue;
        }
        BitStream out;
        out.WriteUInt8(kMagic);
        out.WriteUInt8(kPunch);
        out.WriteUInt64(m_Guid.g);
        SendDatagram(punch.address, out.GetData(), out.GetNumberOfBytesUsed());
        --punch.left;
        punch.next = now + kPunchIntervalMs;
    }
    for (const SystemAddress& address : unanswered)
        EndPunch(address, false);
    // Plugins get their turn on each completed poll, also when no datagram came, so they can run
    // timers of their own.
    for (PluginInterface2* plugin : m_Plugins)
        plugin->Update();
}

// Sorts a datagram by what it needs: requests and the unconnected kinds work for any source, the
// rest needs a known address, and the state of that connection decides which kinds are understood.
void RakPeerInterface::HandleDatagram(const uint8_t* data, size_t length, const SystemAddress& from)
{
    BitStream in(data, length);
    uint8_t magic = 0, kind = 0;
    if (!in.ReadUInt8(magic) || !in.ReadUInt8(kind) || magic != kMagic)
        return;
    if (kind == kConnectRequest)
    {
        HandleConnectRequest(in, from);
        return;
    }
    if (kind >= kPunch && kind <= kPong)
    {
        HandleUnconnected(kind, in, from);
        return;
    }
    Connection* connection = FindConnection(from);
    if (connection == nullptr)
        return;
    if (connection->state == Connection::kConnecting)
    {
        // Each answer names the request's nonce: one without it is not the answer of the peer asked.
        if (kind == kChallenge)
        {
            uint32_t nonce = 0;
            uint64_t cookie = 0;
            // Matching the stored cookie means a duplicate of a challenge already answered, which
            // would otherwise set off another request. A different cookie is taken, as the other
            // side's time bucket may have moved on.
            if (!in.ReadUInt32(nonce) || !in.ReadUInt64(cookie) || in.GetNumberOfUnreadBits() != 0
                || nonce != connection->nonce || cookie == 0 || cookie == connection->cookie)
                return;
            connection->cookie = cookie;
            // Asked again at once with the cookie; the attempt is not one of those counted.
            ++connection->attemptsLeft;
            SendConnectRequest(*connection);
        }
        else if (kind == kConnectAccepted)
        {
            uint64_t guid = 0, token = 0;
            uint32_t nonce = 0;
            if (!in.ReadUInt64(guid) || !in.ReadUInt32(nonce) || !in.ReadUInt64(token)
                || in.GetNumberOfUnreadBits() != 0 || nonce != connection->nonce)
                return;
            connection->state = Connection::kConnected;
            connection->guid.g = guid;
            connection->token = token;
            // Both timers start at the accept; left at 0, the next poll would find the connection
            // long past its timeout.
            connection->lastReceived = connection->lastSent = GetPeerTime();
            PushNotice(from, connection->guid, ID_CONNECTION_REQUEST_ACCEPTED);
        }
        else if (kind == kConnectRefused)
        {
            uint8_t reason = 0;
            uint32_t nonce = 0;
            if (!in.ReadUInt8(reason) || !in.ReadUInt32(nonce) || in.GetNumberOfUnreadBits() != 0
                || nonce != connection->nonce)
                return;
            // The reason becomes the id of a notice to the owner, so just the four refusal ids are
            // let through.
            if (reason != ID_ALREADY_CONNECTED && reason != ID_NO_FREE_INCOMING_CONNECTIONS
                && reason != ID_INVALID_PASSWORD && reason != ID_CONNECTION_BANNED)
                return;
            PushNotice(from, UNASSIGNED_RAKNET_GUID, reason);
            // Destroys the connection, so the pointer must not be used after this; the same holds
            // for the disconnection branch below.
            RemoveConnection(from);
        }
        return;
    }
    if (kind == kDisconnect)
    {
        // Only with the connection's own token: the address alone is anyone's to forge.
        uint64_t token = 0;
        if (!in.ReadUInt64(token) || in.GetNumberOfUnreadBits() != 0 || token != connection->token)
            return;
        PushNotice(from, connection->guid, ID_DISCONNECTION_NOTIFICATION);
        RemoveConnection(from);
        return;
    }
    // Set before the switch, so even a kind that is ignored there counts as a sign of life.
    connection->lastReceived = GetPeerTime();
    switch (kind)
    {
    case kConnectAccepted: // a repeated answer to a repeated request
    case kKeepAlive:
        return;
    case kAck:
    {
        uint32_t number = 0;
        if (!in.ReadUInt32(number) || in.GetNumberOfUnreadBits() != 0)
            return;
        // An unknown number is ordinary: a datagram that was resent is acknowledged more than
        // once, and the first ack has already removed it.
        auto found = connection->unacked.find(number);
        if (found == connection->unacked.end())
            return;
        // The size must be read before the entry is erased. pendingBytes covers the window and the
        // queue together, so moving a datagram from one to the other leaves it alone.
        connection->pendingBytes -= found->second.datagram.size();
        connection->unacked.erase(found);
        FillSendWindow(*connection);
        return;
    }
    case kData:
        HandleData(*connection, in);
        return;
    default:
        return;
    }
}

void RakPeerInterface::HandleConnectRequest(BitStream& in, const SystemAddress& from)
{
    uint64_t guid = 0, cookie = 0;
    uint8_t passwordLength = 0;
    uint32_t nonce = 0;
    // The rest must be exactly the password, the nonce and the cookie: for a 5-byte password 40 +
    // 32 + 64 = 136 bits. With that settled, the reads below cannot run short and their results
    // are not tested.
    if (!in.ReadUInt64(guid) || !in.ReadUInt8(passwordLength)
        || in.GetNumberOfUnreadBits() != passwordLength * 8u + 32u + 64u)
        return;
    std::string password(passwordLength, '\0');
    in.ReadBytes(password.data(), passwordLength);
    in.ReadUInt32(nonce);
    in.ReadUInt64(cookie);

    // The return-path check first: until the source echoes its cookie, it is only told the cookie.
    const uint64_t bucket = GetPeerTime() / kCookieBucketMs;
    // The cookie of the current bucket or the one before is accepted, so one issued at the very
    // end of bucket 7 still works throughout bucket 8. For bucket 0 there is no earlier one, and
    // bucket - 1 would wrap.
    if (cookie == 0 || (cookie != CookieFor(from, bucket) && (bucket == 0 || cookie != CookieFor(from, bucket - 1))))
    {
        BitStream challenge;
        challenge.WriteUInt8(kMagic);
        challenge.WriteUInt8(kChallenge);
        challenge.WriteUInt32(nonce);
        // The challenge is 14 bytes, while even a request with an empty password is 23, so the
        // answer to an unproven source is smaller than what it sent.
        challenge.WriteUInt64(CookieFor(from, bucket));
        SendDatagram(from, challenge.GetData(), challenge.GetNumberOfBytesUsed());
        return;
    }

    auto refuse = [&](uint8_t reason) {
        BitStream out;
        out.WriteUInt8(kMagic);
        out.WriteUInt8(kConnectRefused);
        out.WriteUInt8(reason);
        out.WriteUInt32(nonce);
        SendDatagram(from, out.GetData(), out.GetNumberOfBytesUsed());
    };
    auto accept = [&](const Connection& connection) {
        BitStream out;
        out.WriteUInt8(kMagic);
        out.WriteUInt8(kConnectAccepted);
        out.WriteUInt64(m_Guid.g);
        out.WriteUInt32(nonce);
        out.WriteUInt64(connection.token);
        SendDatagram(from, out.GetData(), out.GetNumberOfBytesUsed());
    };

    if (Connection* existing = FindConnection(from))
    {
        // The same peer asking again (our answer was lost) is answered again; another one is refused.
        if (existing->state == Connection::kConnected && existing->guid.g == guid && existing->nonce == nonce)
            accept(*existing);
        else if (existing->state == Connection::kConnected)
            refuse(ID_ALREADY_CONNECTED);
        return;
    }
    // Compared after the cookie check, so a source that has not proved its address learns nothing
    // about the password.
    if (password != m_IncomingPassword)
    {
        refuse(ID_INVALID_PASSWORD);
        return;
    }
    unsigned incoming = 0, fromAddress = 0;
    // Two of the limits concern just connections others asked for; the overall maximum below also
    // counts those this peer opened.
    for (auto& connection : m_Connections)
        if (connection->incoming)
        {
            ++incoming;
            // The port is left out, so several peers behind one address share the per-address
            // limit.
            fromAddress += connection->address.binaryAddress == from.binaryAddress ? 1 : 0;
        }
    if (incoming >= m_MaxIncoming || NumberOfConnections() >= m_MaxConnections
        || fromAddress >= GetMaximumIncomingConnectionsPerAddress())
    {
        refuse(ID_NO_FREE_INCOMING_CONNECTIONS);
        return;
    }
    auto connection = std::make_unique<Connection>();
    connection->address = from;
    connection->address.systemIndex = static_cast<uint16_t>(m_Connections.size());
    connection->guid.g = guid;
    connection->nonce = nonce;
    // 0 is what GetConnectionToken returns for no connection, so a real token must differ from it.
    do
        connection->token = Secret();
    while (connection->token == 0);
    connection->incoming = true;
    connection->state = Connection::kConnected;
    connection->lastReceived = connection->lastSent = GetPeerTime();
    m_Connections.push_back(std::move(connection));
    // The local pointer was moved from, hence back(). Should this accept be lost, the asking side
    // repeats its request and the branch for an existing connection answers with the same token.
    accept(*m_Connections.back());
    PushNotice(from, m_Connections.back()->guid, ID_NEW_INCOMING_CONNECTION);
}

// Takes a data datagram through its stages: check the header, acknowledge, drop duplicates,
// assemble fragments, and pass a whole message to DeliverMessage.
void RakPeerInterface::HandleData(Connection& connection, BitStream& in)
{
    uint8_t reliability = 0;
    uint32_t number = 0, orderIndex = 0;
    uint16_t splitCount = 0, splitIndex = 0, splitId = 0, length = 0;
    // The length field has to match the remaining bytes exactly, and a split index must lie below
    // its count, as it is later used to index the parts.
    if (!in.ReadUInt8(reliability) || !in.ReadUInt32(number) || !in.ReadUInt32(orderIndex)
        || !in.ReadUInt16(splitCount) || !in.ReadUInt16(splitIndex) || !in.ReadUInt16(splitId)
        || !in.ReadUInt16(length) || in.GetNumberOfUnreadBits() != length * 8u || reliability > RELIABLE_ORDERED
        || splitCount > kMaxFragments || (splitCount != 0 && splitIndex >= splitCount))
        return;
    std::vector<uint8_t> bytes(length);
    in.ReadBytes(bytes.data(), length);

    bool fragment = splitCount != 0;
    if (IsReliable(reliability) || fragment)
    {
        // Fragments always travel reliably, so that a split message arrives whole.
        if (number - connection.receivedBase >= kReceiveWindow)
        {
            // The unsigned difference is large on both sides of the window, and the sign tells
            // them apart. With base 10, number 8 gives -2: already received, its ack was lost, so
            // it is acknowledged again. Number 9010 gives 9000: too far ahead, dropped without an
            // ack.
            if (static_cast<int32_t>(number - connection.receivedBase) < 0)
            {
                BitStream ack;
                ack.WriteUInt8(kMagic);
                ack.WriteUInt8(kAck);
                ack.WriteUInt32(number);
                SendDatagram(connection.address, ack.GetData(), ack.GetNumberOfBytesUsed());
            }
            return;
        }
        // A new fragment with no room to be assembled is not acknowledged: it comes again once there is room
        // (a fragment acknowledged and then dropped would leave its message incomplete for good).
        if (fragment && connection.receivedAbove.count(number) == 0)
        {
            const bool open = connection.splits.count(splitId) != 0;
            // Applies to new fragments; a repeated one passes on, since it takes no room and still
            // needs its ack.
            if ((!open && connection.splits.size() >= kMaxOpenSplits) || connection.splitBytes + length > kMaxSplitBytes)
                return;
        }
        BitStream ack;
        ack.WriteUInt8(kMagic);
        ack.WriteUInt8(kAck);
        ack.WriteUInt32(number);
        SendDatagram(connection.address, ack.GetData(), ack.GetNumberOfBytesUsed());
        // The ack goes out before this test on purpose: a duplicate usually means the earlier ack
        // was lost, and without another the sender would go on resending.
        if (!connection.receivedAbove.insert(number).second)
            return; // a duplicate
        // Moves the base over each number that now follows without a gap: with base 5 and 6, 7 and
        // 9 in the set, the arrival of 5 moves the base to 8 and leaves 9.
        while (!connection.receivedAbove.empty() && *connection.receivedAbove.begin() == connection.receivedBase)
        {
            connection.receivedAbove.erase(connection.receivedAbove.begin());
            ++connection.receivedBase;
        }
    }
    if (!fragment)
    {
        DeliverMessage(connection, reliability, orderIndex, std::move(bytes));
        return;
    }
    auto found = connection.splits.find(splitId);
    if (found == connection.splits.end())
    {
        if (connection.splits.size() >= kMaxOpenSplits)
            return;
        found = connection.splits.emplace(splitId, SplitAssembly{}).first;
        // The fragment that arrives first, whichever index it has, fixes the count, reliability
        // and order index for the whole message.
        found->second.parts.resize(splitCount);
        found->second.reliability = reliability;
        found->second.orderIndex = orderIndex;
    }
    SplitAssembly& split = found->second;
    // An empty part marks a place not yet filled, so an empty fragment could not be told from a
    // missing one and is not stored.
    if (split.parts.size() != splitCount || !split.parts[splitIndex].empty() || bytes.empty())
        return;
    connection.splitBytes += bytes.size();
    split.parts[splitIndex] = std::move(bytes);
    if (++split.received < splitCount)
        return;
    std::vector<uint8_t> whole;
    for (auto& part : split.parts)
        whole.insert(whole.end(), part.begin(), part.end());
    // Copied out because split refers into the map entry that is erased before the delivery.
    uint8_t wholeReliability = split.reliability;
    uint32_t wholeOrder = split.orderIndex;
    connection.splitBytes -= whole.size();
    connection.splits.erase(found);
    DeliverMessage(connection, wholeReliability, wholeOrder, std::move(whole));
}

// Applies the ordering rule of the message's reliability. Duplicates of reliable datagrams are
// already gone by now, and split messages are whole again.
void RakPeerInterface::DeliverMessage(Connection& connection, uint8_t reliability, uint32_t orderIndex,
                                      std::vector<uint8_t> bytes)
{
    if (bytes.empty())
        return;
    if (reliability == UNRELIABLE_SEQUENCED)
    {
        // The signed difference keeps this right when the index wraps: after 4294967295, index 0
        // is one ahead and is delivered. After 5, index 4 is one behind and is dropped as
        // outdated.
        if (connection.anySequenced && static_cast<int32_t>(orderIndex - connection.highestSequence) <= 0)
            return;
        connection.anySequenced = true;
        connection.highestSequence = orderIndex;
        PushPacket(connection, bytes.data(), bytes.size());
        return;
    }
    // Plain unreliable and plain reliable messages go out on arrival, in whatever order that is.
    if (reliability != RELIABLE_ORDERED)
    {
        PushPacket(connection, bytes.data(), bytes.size());
        return;
    }
    // An index behind the expected one wraps to a very large value, so a single comparison drops
    // both the old and the far-ahead ones.
    uint32_t ahead = orderIndex - connection.expectedOrderIndex;
    if (ahead >= kReceiveWindow)
        return;
    if (ahead != 0)
    {
        if (connection.heldOrdered.count(orderIndex) != 0)
            return;
        if (connection.heldBytes + bytes.size() > kMaxHeldOrderedBytes)
        {
            // The message was already acknowledged and will not come again, so the ordered stream
            // could never get past it; hence the connection ends instead of the message being
            // skipped.
            connection.overflowed = true; // dropped as lost at the next poll
            return;
        }
        connection.heldBytes += bytes.size();
        connection.heldOrdered.emplace(orderIndex, std::move(bytes));
        return;
    }
    PushPacket(connection, bytes.data(), bytes.size());
    // Advances even when PushPacket discarded the message as a forbidden notice; otherwise the
    // stream would wait for that index for good.
    ++connection.expectedOrderIndex;
    // Releases what the gap was holding up: if 4 arrives while 5, 6 and 8 are held, then 4, 5 and
    // 6 are queued and 8 waits for 7.
    for (auto held = connection.heldOrdered.find(connection.expectedOrderIndex); held != connection.heldOrdered.end();
         held = connection.heldOrdered.find(connection.expectedOrderIndex))
    {
        PushPacket(connection, held->second.data(), held->second.size());
        connection.heldBytes -= held->second.size();
        connection.heldOrdered.erase(held);
        ++connection.expectedOrderIndex;
    }
}

void RakPeerInterface::PushPacket(const Connection& connection, const uint8_t* data, size_t length)
{
    // The filter sits here because all message data from the wire passes through. PushNotice and
    // EndPunch queue their packets themselves, since the same test would discard them.
    if (IsConnectionNotice(data, length))
        return;
    auto* packet = new Packet;
    packet->systemAddress = connection.address;
    packet->guid = connection.guid;
    packet->length = static_cast<uint32_t>(length);
    packet->bitSize = static_cast<uint32_t>(length * 8);
    // Must be an array allocation, as DeallocatePacket frees it with delete[].
    packet->data = new uint8_t[length];
    std::memcpy(packet->data, data, length);
    m_Incoming.push_back(packet);
    m_IncomingBytes += length;
}

// Goes to the end of the same queue as messages, so the owner reads what a peer sent before the
// notice that it is gone.
void RakPeerInterface::PushNotice(const SystemAddress& from, const RakNetGUID& guid, uint8_t id)
{
    auto* packet = new Packet;
    packet->systemAddress = from;
    packet->guid = guid;
    packet->length = 1;
    packet->bitSize = 8;
    packet->data = new uint8_t[1]{id};
    m_Incoming.push_back(packet);
    m_IncomingBytes += 1;
}

bool RakPeerInterface::Send(const BitStream* bitStream, PacketPriority priority, PacketReliability reliability,
                            char orderingChannel, const SystemAddress& target, bool broadcast)
{
    if (bitStream == nullptr)
        return false;
    // Goes out in whole bytes: the unused bits of the last byte travel too, and the receiver's
    // bitSize is a multiple of 8.
    return Send(bitStream->GetData(), static_cast<uint32_t>(bitStream->GetNumberOfBytesUsed()), priority,
                reliability, orderingChannel, target, broadcast);
}

// True means accepted for sending, not delivered. Priority and ordering channel are ignored, so
// all ordered messages to a peer share one order.
bool RakPeerInterface::Send(const uint8_t* data, uint32_t length, PacketPriority, PacketReliability reliability,
                            char, const SystemAddress& target, bool broadcast)
{
    if (!IsActive() || data == nullptr || length == 0 || length > kMaxMessageBytes
        || reliability < UNRELIABLE || reliability > RELIABLE_ORDERED)
        return false;
    if (!broadcast)
    {
        Connection* connection = FindConnection(target);
        if (connection == nullptr || connection->state != Connection::kConnected || connection->overflowed)
            return false;
        SendMessageTo(*connection, data, length, reliability);
        return true;
    }
    // For a broadcast, target is the one address left out. The result is true even when no
    // connection qualifies.
    for (auto& connection : m_Connections)
        if (connection->state == Connection::kConnected && connection->address != target && !connection->overflowed)
            SendMessageTo(*connection, data, length, reliability);
    return true;
}

void RakPeerInterface::SendMessageTo(Connection& connection, const uint8_t* data, uint32_t length,
                                     PacketReliability reliability)
{
    uint32_t orderIndex = 0;
    if (reliability == RELIABLE_ORDERED)
        orderIndex = connection.nextOrderIndex++;
    else if (reliability == UNRELIABLE_SEQUENCED)
        orderIndex = connection.nextSequenceIndex++;
    // 0 means the message fits one datagram. 1100 bytes stay whole, 1101 make two fragments, and
    // 2500 make three of 1100, 1100 and 300 bytes.
    uint32_t fragments = length > kFragmentBytes ? (length + kFragmentBytes - 1) / kFragmentBytes : 0;
    uint16_t splitId = fragments != 0 ? connection.nextSplitId++ : 0;
    uint32_t pieces = std::max(1u, fragments);
    uint64_t now = GetPeerTime();
    for (uint32_t piece = 0; piece < pieces; ++piece)
    {
        uint32_t offset = piece * kFragmentBytes;
        uint32_t size = std::min(kFragmentBytes, length - offset);
        // Each fragment gets a message number whatever the reliability asked for. A whole
        // unreliable message is sent with number 0, which the receiver does not look at.
        bool reliable = IsReliable(static_cast<uint8_t>(reliability)) || fragments != 0;
        uint32_t number = reliable ? connection.nextMessageNumber++ : 0;
        BitStream out;
        out.WriteUInt8(kMagic);
        out.WriteUInt8(kData);
        out.WriteUInt8(static_cast<uint8_t>(reliability));
        out.WriteUInt32(number);
        out.WriteUInt32(orderIndex);
        out.WriteUInt16(static_cast<uint16_t>(fragments));
        out.WriteUInt16(static_cast<uint16_t>(piece));
        out.WriteUInt16(splitId);
        out.WriteUInt16(static_cast<uint16_t>(size));
        out.WriteBytes(data + offset, size);
        std::vector<uint8_t> datagram(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
        if (!reliable)
        {
            SendDatagram(connection.address, datagram.data(), datagram.size());
            continue;
        }
        connection.pendingBytes += datagram.size();
        // Testing the queue as well keeps numbers going out in order: a new datagram must not
        // overtake those already waiting.
        if (connection.unacked.size() < kSendWindow && connection.queued.empty())
        {
            // Sent before the next line moves the bytes into unacked, where they are kept for
            // resending.
            SendDatagram(connection.address, datagram.data(), datagram.size());
            connection.unacked[number] = OutgoingReliable{std::move(datagram), now, now, 0};
        }
        else
            connection.queued.emplace_back(number, std::move(datagram));
    }
    // Checked after the whole message, so it is never cut off midway. From then on Send refuses
    // this connection, and the next poll drops it.
    if (connection.pendingBytes > kMaxPendingBytes)
        connection.overflowed = true;
    connection.lastSent = now;
}

// Runs after each ack that freed a slot. A queued datagram's timeout starts when it is sent here,
// not when it was queued.
void RakPeerInterface::FillSendWindow(Connection& connection)
{
    const uint64_t now = GetPeerTime();
    while (connection.unacked.size() < kSendWindow && !connection.queued.empty())
    {
        // These are references into the front element, so pop_front has to come last.
        auto& [number, datagram] = connection.queued.front();
        SendDatagram(connection.address, datagram.data(), datagram.size());
        connection.unacked[number] = OutgoingReliable{std::move(datagram), now, now, 0};
        connection.queued.pop_front();
        connection.lastSent = now;
    }
}

// The way out for ordinary datagrams. With the simulator on, one may be lost, held back or doubled
// here, before it reaches the socket.
void RakPeerInterface::SendDatagram(const SystemAddress& to, const uint8_t* data, size_t length)
{
    if (!m_Simulating)
    {
        SendRaw(to, data, length);
        return;
    }
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    // All three draws are made for each datagram, even if it is then lost, so the same seed and
    // the same traffic give the same sequence of draws.
    double lossDraw = draw(m_Random);
    double duplicateDraw = draw(m_Random);
    double reorderDraw = draw(m_Random);
    if (lossDraw < m_Conditions.loss)
        return;
    // A held datagram goes out behind the next one that is really sent: if A is held and B is not,
    // the wire sees B, then A. Beyond 64 held, datagrams are sent normally.
    if (reorderDraw < m_Conditions.reorder && m_HeldBack.size() < 64)
    {
        m_HeldBack.emplace_back(to, std::vector<uint8_t>(data, data + length));
        return;
    }
    SendRaw(to, data, length);
    if (duplicateDraw < m_Conditions.duplicate)
        SendRaw(to, data, length);
    auto held = std::move(m_HeldBack);
    m_HeldBack.clear();
    for (auto& [address, bytes] : held)
        SendRaw(address, bytes.data(), bytes.size());
}

void RakPeerInterface::SendRaw(const SystemAddress& to, const uint8_t* data, size_t length)
{
    if (!IsActive())
        return;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    // The port is kept in host order and converted here; binaryAddress is already in network
    // order, as Poll stores it straight from the socket.
    target.sin_port = htons(to.port);
    target.sin_addr.s_addr = to.binaryAddress;
    // Records whom this peer has written to, since Poll admits just those endpoints while the
    // simulated NAT is on. The set stops growing at 65536 entries.
    if (m_BehindNat && m_SentTo.size() < 65536)
        m_SentTo.insert(EndpointKey(to));
    ::sendto(m_Socket, data, length, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
}

// Frees the connection and everything it held, without a notice to either side; callers send or
// queue one beforehand. An unknown address changes nothing.
void RakPeerInterface::RemoveConnection(const SystemAddress& address)
{
    m_Connections.erase(std::remove_if(m_Connections.begin(), m_Connections.end(),
                                       [&](const std::unique_ptr<Connection>& c) { return c->address == address; }),
                        m_Connections.end());
}

// The pointer stays valid while connections are added, but ends with RemoveConnection for that
// address or with Shutdown.
RakPeerInterface::Connection* RakPeerInterface::FindConnection(const SystemAddress& address)
{
    for (auto& connection : m_Connections)
        if (connection->address == address)
            return connection.get();
    return nullptr;
}

const RakPeerInterface::Connection* RakPeerInterface::FindConnection(const SystemAddress& address) const
{
    for (auto& connection : m_Connections)
        if (connection->address == address)
            return connection.get();
    return nullptr;
}

void RakPeerInterface::RegisterAsRemoteProcedureCall(const char* uniqueID, RPCFunction function)
{
    // Registering a name again replaces its function. A null name or function is ignored, so
    // HandleRPCPacket never finds a null function to call.
    if (uniqueID != nullptr && function != nullptr)
        m_RPCs[uniqueID] = function;
}

// An id-11 message: the id byte, the name's length (8 bits) and bytes, a bit saying whether a time
// follows, the time (64 bits), the parameters' bit count (32 bits) and the bits.
namespace
{
// The id-11 message: the name, the optional time, the parameter bits. False for a name the kit cannot carry.
bool WriteRPCMessage(BitStream& out, const char* uniqueID, const BitStream* parameters, const uint64_t* includedTimestamp)
{
    if (uniqueID == nullptr)
        return false;
    // The length is sent in one byte, hence the limit of 255; an empty name is turned down here
    // and by HandleRPCPacket as well.
    size_t nameLength = std::strlen(uniqueID);
    if (nameLength == 0 || nameLength > 255)
        return false;
    out.WriteUInt8(ID_RPC);
    out.WriteUInt8(static_cast<uint8_t>(nameLength));
    out.WriteBytes(uniqueID, nameLength);
    // This single bit shifts what follows off the byte boundaries, so the message has to be read
    // field by field through a BitStream.
    out.WriteBit(includedTimestamp != nullptr);
    if (includedTimestamp != nullptr)
        out.WriteUInt64(*includedTimestamp);
    uint32_t bits = parameters != nullptr ? static_cast<uint32_t>(parameters->GetNumberOfBitsUsed()) : 0;
    out.WriteUInt32(bits);
    // The last argument must stay the same as in the ReadBits call of HandleRPCPacket, which reads
    // these bits back.
    if (parameters != nullptr)
        out.WriteBits(parameters->GetData(), bits, false);
    return true;
}
} // namespace

bool RakPeerInterface::RPC(const char* uniqueID, const BitStream* parameters, PacketPriority priority,
                           PacketReliability reliability, char orderingChannel, const SystemAddress& target,
                           bool broadcast, const uint64_t* includedTimestamp)
{
    BitStream out;
    if (!WriteRPCMessage(out, uniqueID, parameters, includedTimestamp))
        return false;
    return Send(&out, priority, reliability, orderingChannel, target, broadcast);
}

// Puts a relay header in front of an ordinary id-11 message and sends it to the proxy alone, which
// therefore has to be a connected peer; finalTarget is carried as data.
bool RakPeerInterface::RelayedRPC(const char* uniqueID, const BitStream* parameters, PacketPriority priority,
                                  PacketReliability reliability, char orderingChannel, const SystemAddress& proxy,
                                  const SystemAddress& finalTarget, const uint64_t* includedTimestamp)
{
    BitStream out;
    out.WriteUInt8(kRelayMessageID);
    // The address goes out with its bits inverted, in the byte order it has in memory, so the
    // reader must invert it back. The port after it is not inverted.
    const uint32_t invertedAddress = ~finalTarget.binaryAddress;
    out.WriteBits(reinterpret_cast<const uint8_t*>(&invertedAddress), 32);
    out.WriteUInt16(finalTarget.port);
    if (!WriteRPCMessage(out, uniqueID, parameters, includedTimestamp))
        return false;
    return Send(&out, priority, reliability, orderingChannel, proxy, false);
}

// Returns null when the function was called, otherwise a fixed text naming the reason; nothing is
// called in that case.
const char* RakPeerInterface::HandleRPCPacket(const uint8_t* data, uint32_t length, const SystemAddress& sender)
{
    if (data == nullptr)
        return "Damaged remote call packet";
    BitStream in(data, length);
    uint8_t id = 0, nameLength = 0;
    if (!in.ReadUInt8(id) || id != ID_RPC || !in.ReadUInt8(nameLength) || nameLength == 0)
        return "Damaged remote call packet";
    std::string name(nameLength, '\0');
    bool hasTime = false;
    uint64_t time = 0;
    uint32_t bits = 0;
    // The bit count is checked against what is really left before the buffer is sized from it, so
    // a packet cannot ask for more memory than its own length warrants.
    if (!in.ReadBytes(name.data(), nameLength) || !in.ReadBit(hasTime) || (hasTime && !in.ReadUInt64(time))
        || !in.ReadUInt32(bits) || bits > in.GetNumberOfUnreadBits())
        return "Damaged remote call packet";
    // Rounded up to bytes plus one spare zero byte: 13 bits give 3 bytes. A call without
    // parameters still gets one byte, so input points at real storage.
    std::vector<uint8_t> parameterBytes((bits + 7) / 8 + 1, 0);
    in.ReadBits(parameterBytes.data(), bits, false);
    auto found = m_RPCs.find(name);
    if (found == m_RPCs.end())
        return "Remote call to an unregistered name";
    RPCParameters parameters;
    parameters.input = parameterBytes.data();
    parameters.numberOfBitsOfData = bits;
    parameters.sender = sender;
    // 0 stands for a call without a time; the function cannot tell that from a time of 0.
    parameters.remoteTimestamp = hasTime ? time : 0;
    parameters.functionName = found->first.c_str();
    parameters.recipient = this;
    // The function runs inside this call, and input points into the local buffer, so it must copy
    // whatever it needs later.
    found->second(&parameters);
    return nullptr;
}

void RakPeerInterface::ApplyNetworkSimulator(const NetworkConditions& conditions)
{
    m_Conditions = conditions;
    // With all three rates at 0, SendDatagram goes straight to the socket and makes no draws.
    m_Simulating = conditions.loss > 0.0 || conditions.duplicate > 0.0 || conditions.reorder > 0.0;
    // Reseeded on each call, so applying the same conditions again restarts the same sequence.
    m_Random.seed(conditions.seed);
}

// The caller owns the peer and ends it with DestroyRakPeerInterface. It has no socket until
// Startup.
RakPeerInterface* RakNetworkFactory::GetRakPeerInterface()
{
    return new RakPeerInterface;
}

void RakNetworkFactory::DestroyRakPeerInterface(RakPeerInterface* peer)
{
    // The destructor shuts the peer down first, so connected peers are told. Null is allowed, as
    // delete ignores it.
    delete peer;
}
