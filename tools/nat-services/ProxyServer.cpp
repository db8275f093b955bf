// The proxy server (ProxyServer.h).
#include "tools/nat-services/ProxyServer.h"

#include <algorithm>

#include "Platform/Peer/BitStream.h"

namespace
{
// The longest password a request may carry (the peer kit's own limit on incoming passwords).
constexpr uint64_t kMaxPasswordBytes = RakPeerInterface::kMaxPasswordBytes;
// Forwards messages between registered servers and their clients through one peer. Update passes
// each packet to Handle, which sorts it by the sender's role: a held server, a known client, or a
// newcomer that may become either. Those roles live in m_Servers and m_Clients; a client is added
// just for a server already held, and Forget drops a server's clients along with it, so each
// client entry points at a held server. RelayToServer adds the header that names the client, and
// RelayToClient strips the one the server wrote.
constexpr uint32_t kRelayHeaderBytes = 7;

// Writes exactly kRelayHeaderBytes: 1 for the id, 4 for the flipped address and 2 for the port.
// The two must change together, because RelayToClient uses the constant to find where the message
// begins.
void WriteClientHeader(BitStream& out, uint8_t id, const SystemAddress& client)
{
    out.WriteUInt8(id);
    const uint32_t inverted = ~client.binaryAddress;
    out.WriteBits(reinterpret_cast<const uint8_t*>(&inverted), 32);
    out.WriteUInt16(client.port);
}
} // namespace

// Fills a local copy and moves it into `request` at the very end, so a failed read leaves the
// caller's value as it was.
bool ReadProxyConnectRequest(const uint8_t* data, uint32_t length, ProxyConnectRequest& request)
{
    BitStream in(data, length);
    ProxyConnectRequest read;
    uint32_t inverted = 0;
    if (!in.IgnoreBytes(1) || !in.ReadInt32(read.version) || !in.ReadBits(reinterpret_cast<uint8_t*>(&inverted), 32) ||
        !in.ReadUInt16(read.server.port) || !in.ReadBit(read.hasPassword))
        return false;
    read.server.binaryAddress = ~inverted;
    if (read.hasPassword)
    {
        uint64_t passwordBytes = 0;
        // The order matters: the cap comes first so that the multiplication by 8 cannot overflow
        // (a length of 2^61 would wrap to 0 bits), and both tests come before the resize, so a
        // false length never sets the size of the string.
        if (!in.ReadUInt64(passwordBytes) || passwordBytes > kMaxPasswordBytes ||
            passwordBytes * 8 > in.GetNumberOfUnreadBits())
            return false;
        read.password.resize(static_cast<size_t>(passwordBytes));
        if (passwordBytes > 0 && !in.ReadBytes(read.password.data(), read.password.size()))
            return false;
    }
    // The fields are packed by bits, so the last byte may hold padding. Without a password they
    // take 122 bits; 16 bytes leave 6 unread, which passes, while a 17th byte would leave 14 and
    // fail.
    if (!in.ReadBit(read.natAttached) || !in.ReadInt32(read.protocolVersion) || in.GetNumberOfUnreadBits() >= 8)
        return false;
    request = std::move(read);
    return true;
}

bool ReadProxyClientHeader(const uint8_t* data, uint32_t length, SystemAddress& client)
{
    BitStream in(data, length);
    uint32_t inverted = 0;
    uint16_t port = 0;
    // A length of exactly 7 is a header with no message and is refused. RelayToClient relies on
    // this when it reads the byte after the header.
    if (length <= kRelayHeaderBytes || !in.IgnoreBytes(1) || !in.ReadBits(reinterpret_cast<uint8_t*>(&inverted), 32) ||
        !in.ReadUInt16(port))
        return false;
    client.binaryAddress = ~inverted;
    client.port = port;
    return true;
}

bool ProxyServer::Start(uint16_t port, const std::string& host, unsigned connections, unsigned maxServers,
                        const std::string& password)
{
    // Checked before the peer starts, so a password that is too long leaves nothing listening.
    if (password.size() > kMaxPasswordBytes)
        return false;
    SocketDescriptor socket{port, host};
    if (!m_Peer.Startup(connections, 0, &socket, 1))
        return false;
    m_Peer.SetMaximumIncomingConnections(static_cast<unsigned short>(connections));
    if (!password.empty())
        m_Peer.SetIncomingPassword(password.data(), static_cast<int>(password.size()));
    m_MaxServers = maxServers;
    return true;
}

void ProxyServer::Stop()
{
    m_Peer.Shutdown(0);
    // Both lists are emptied here so that a later Start does not take old addresses for registered
    // peers. The allowed servers stay.
    m_Servers.clear();
    m_Clients.clear();
}

void ProxyServer::Update()
{
    for (int i = 0; i < 512; ++i)
    {
        Packet* packet = m_Peer.Receive();
        if (packet == nullptr)
            return;
        if (packet->length > 0)
        {
            // The connection notices are counted (and a connection over its address's share closed) first.
            m_PerAddress.Screen(m_Peer, *packet);
            // Handle gets the packet even when Screen took it for a notice, because a lost
            // connection must also reach Forget. The length test above lets Handle read the first
            // byte.
            Handle(*packet);
        }
        m_Peer.DeallocatePacket(packet);
    }
}

bool ProxyServer::IsServer(const SystemAddress& address) const
{
    return std::find(m_Servers.begin(), m_Servers.end(), address) != m_Servers.end();
}

bool ProxyServer::IsAllowedServer(const SystemAddress& address) const
{
    return std::any_of(m_AllowedServers.begin(), m_AllowedServers.end(),
                       [&](const SystemAddress& allowed)
                       {
                           return allowed.binaryAddress == address.binaryAddress &&
                                  (allowed.port == 0 || allowed.port == address.port);
                       });
}

// The pointer goes into m_Clients and is valid until that vector next grows or shrinks.
ProxyServer::Client* ProxyServer::FindClient(const SystemAddress& address)
{
    for (Client& client : m_Clients)
        if (client.address == address)
            return &client;
    return nullptr;
}

void ProxyServer::Handle(const Packet& packet)
{
    const SystemAddress& sender = packet.systemAddress;
    const uint8_t id = packet.data[0];
    // Comes ahead of the IsConnected test, so that forgetting a sender does not depend on it still
    // counting as connected.
    if (id == ID_DISCONNECTION_NOTIFICATION || id == ID_CONNECTION_LOST)
    {
        Forget(sender);
        return;
    }
    if (!m_Peer.IsConnected(sender))
        return;
    if (IsServer(sender))
    {
        if (id == kRelay)
            RelayToClient(sender, packet.data, packet.length);
        else if (id == kServerAnswer)
            RegisterServer(sender); // announced again: answered again
        return;
    }
    if (Client* client = FindClient(sender))
    {
        // A state update comes with the proxy's prefix, which the server does not read.
        if (id == kClientState)
        {
            // Drops the prefix byte: a state update of 20 bytes is relayed as its last 19, and a
            // lone prefix is not relayed.
            if (packet.length > 1)
                RelayToServer(*client, packet.data + 1, packet.length - 1);
        }
        else if (id != kConnectRequest && id != kServerAnswer && id != kRelay && id != kRelayed)
            RelayToServer(*client, packet.data, packet.length);
        return;
    }
    if (id == kServerAnswer)
    {
        BitStream in(packet.data, packet.length);
        int32_t one = 0;
        if (in.IgnoreBytes(1) && in.ReadInt32(one) && in.GetNumberOfUnreadBits() < 8)
            RegisterServer(sender);
        return;
    }
    if (id == kConnectRequest)
        ConnectClient(sender, packet.data, packet.length);
}

void ProxyServer::RegisterServer(const SystemAddress& server)
{
    uint16_t port = 0;
    // Asked first, so a server already held gets its port again even when the list is full, and is
    // not added twice.
    if (IsServer(server))
        port = GetPort();
    else if (!IsAllowedServer(server))
        ++m_RefusedServers; // not a server of the configuration: no relay port
    else if (m_Servers.size() < m_MaxServers)
    {
        m_Servers.push_back(server);
        port = GetPort();
    }
    BitStream out;
    out.WriteUInt8(kServerAnswer);
    out.WriteInt32(kVersion);
    out.WriteUInt16(port);
    m_Peer.Send(&out, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, false);
}

void ProxyServer::ConnectClient(const SystemAddress& client, const uint8_t* data, uint32_t length)
{
    ProxyConnectRequest request;
    if (!ReadProxyConnectRequest(data, length, request))
        return;
    const SystemAddress& server = request.server;
    // The match is on address and port, as the proxy sees the server's connection. An allowed
    // server with port 0 may announce itself from any port, but a client still has to name the
    // actual one.
    if (!IsServer(server))
    {
        // No server of that address relays through this proxy: the client has nowhere to go.
        m_Peer.CloseConnection(client, true, 0, LOW_PRIORITY);
        return;
    }
    // Handle calls this just for senders that are not yet clients, so an address has one entry. It
    // is added before the init request goes out, so that the server's replies find their client.
    m_Clients.push_back(Client{client, server});
    BitStream init;
    init.WriteUInt8(131); // the client init request, as the server reads it through a proxy
    init.WriteInt32(kVersion);
    init.WriteInt32(request.protocolVersion);
    RelayToServer(m_Clients.back(), init.GetData(), static_cast<uint32_t>(init.GetNumberOfBytesUsed()));
}

void ProxyServer::RelayToServer(const Client& client, const uint8_t* message, uint32_t length)
{
    BitStream out;
    WriteClientHeader(out, kRelayed, client.address);
    // A message of 10 bytes leaves as 17. Relays share one ordered channel, which keeps the init
    // request ahead of the client's later messages.
    out.WriteBytes(message, length);
    if (m_Peer.Send(&out, HIGH_PRIORITY, RELIABLE_ORDERED, 0, client.server, false))
        ++m_Relayed;
}

void ProxyServer::RelayToClient(const SystemAddress& server, const uint8_t* data, uint32_t length)
{
    SystemAddress target;
    if (!ReadProxyClientHeader(data, length, target))
        return;
    const Client* client = FindClient(target);
    // A server reaches only its own clients.
    if (client == nullptr || client->server != server)
        return;
    // The server is full or closed the player: the client's connection to the proxy ends (the notice itself,
    // one of the kit's own, would be dropped by the client's peer).
    const uint8_t inner = data[kRelayHeaderBytes];
    if (inner == ID_DISCONNECTION_NOTIFICATION || inner == ID_NO_FREE_INCOMING_CONNECTIONS)
    {
        m_Peer.CloseConnection(target, true, 0, LOW_PRIORITY);
        // Turns the pointer into an index for erase: the third entry gives 2. With the entry gone,
        // a later notice about this client finds nothing in Forget, so the server is not told of a
        // departure it caused.
        m_Clients.erase(m_Clients.begin() + (client - m_Clients.data()));
        return;
    }
    if (m_Peer.Send(data + kRelayHeaderBytes, length - kRelayHeaderBytes, HIGH_PRIORITY, RELIABLE_ORDERED, 0, target,
                    false))
        ++m_Relayed;
}

void ProxyServer::Forget(const SystemAddress& address)
{
    if (IsServer(address))
    {
        m_Servers.erase(std::remove(m_Servers.begin(), m_Servers.end(), address), m_Servers.end());
        // The entries go together with the connections, so later notices from these clients are
        // not relayed to the server that left.
        for (auto client = m_Clients.begin(); client != m_Clients.end();)
        {
            if (client->server == address)
            {
                m_Peer.CloseConnection(client->address, true, 0, LOW_PRIORITY);
                client = m_Clients.erase(client);
            }
            else
                ++client;
        }
        return;
    }
    for (auto client = m_Clients.begin(); client != m_Clients.end(); ++client)
        if (client->address == address)
        {
            const uint8_t left = ID_DISCONNECTION_NOTIFICATION;
            // Sent while the entry still exists, since the header and the destination are read
            // from it. The erase then invalidates the iterator, hence the return.
            RelayToServer(*client, &left, 1);
            m_Clients.erase(client);
            return;
        }
}
