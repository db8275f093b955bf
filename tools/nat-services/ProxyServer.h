// The proxy server of the project's own: a peer that relays everything between a server and the clients that
// cannot reach it. A server connects and announces itself (136 and a 32-bit 1); the proxy answers 136 with its
// version and the port clients reach it on (0 when it holds as many servers as it may). A client connects and
// sends its proxy connect request (132: version, the server's inverted IPv4 address and port, a password flag
// and password, a NAT flag, the client's protocol version) naming a server the proxy holds; from then on each
// of the client's messages goes to that server behind the relayed-message header (135, the client's inverted
// address and port; its state updates without their 133 prefix), starting with an init request of the proxy's
// (131, the proxy version, the client's protocol version), and each message the server sends behind the relay
// header (134) goes to the client it names. A client leaving is told to its server as a relayed 19; a server
// leaving closes its clients. Everything read is checked whole: a damaged request, a request naming a server
// the proxy does not hold, a second request, and relay headers naming clients of another server are dropped.
// Only the servers of its configuration (`AllowServer`: an address, any port or one) are taken: another peer
// announcing itself is answered port 0, so no client of the proxy can make itself a server or take a real
// server's place. A server's relayed 18 or 19 for its client (it is full, or it closed the player) closes that
// client's connection to the proxy. One IPv4 address holds at most `SetMaxConnectionsPerAddress` connections
// (8 by default: more are closed as they come), so one source cannot hold every slot. Polled; main thread only.
#pragma once

#include "Platform/Peer/RakPeerInterface.h"
#include "tools/nat-services/ConnectionLimits.h"

#include <cstdint>
#include <string>
#include <vector>

// A client's proxy connect request, as read from the wire.
struct ProxyConnectRequest
{
    int32_t version = 0;
    SystemAddress server;
    bool hasPassword = false;
    std::string password;
    bool natAttached = false;
    int32_t protocolVersion = 0;
};
// Reads a whole proxy connect request (132 ...); false when it is cut short, its password is longer than 255
// bytes or more than 7 bits follow it.
bool ReadProxyConnectRequest(const uint8_t* data, uint32_t length, ProxyConnectRequest& request);
// Reads the client a relay header (134 ...) or relayed message (135 ...) names; false when the header is cut
// short or no message follows it.
bool ReadProxyClientHeader(const uint8_t* data, uint32_t length, SystemAddress& client);

class ProxyServer
{
public:
    static constexpr uint16_t kDefaultPort = 10746;
    static constexpr int32_t kVersion = 1;
    static constexpr uint8_t kConnectRequest = 132;
    static constexpr uint8_t kClientState = 133;
    static constexpr uint8_t kRelay = 134;
    static constexpr uint8_t kRelayed = 135;
    static constexpr uint8_t kServerAnswer = 136;
    static constexpr unsigned kMaxConnectionsPerAddress = 8;

    // Listens on 127.0.0.1 or every interface (`host` empty) at `port` (0: any free one) for `connections`
    // peers, relaying for at most `maxServers` servers; `password` is the proxy's own (empty: none).
    bool Start(uint16_t port, const std::string& host = std::string(), unsigned connections = 64,
               unsigned maxServers = 16, const std::string& password = std::string());
    void Stop();
    // A server the proxy relays for: its IPv4 address and port, or any port of that address when the port is 0.
    void AllowServer(const SystemAddress& server) { m_AllowedServers.push_back(server); }
    void SetMaxConnectionsPerAddress(unsigned count) { m_PerAddress.SetLimit(count); }
    const ConnectionsPerAddress& GetConnectionsPerAddress() const { return m_PerAddress; }
    // Announcements refused because the peer is not one of the configured servers.
    uint64_t GetRefusedServers() const { return m_RefusedServers; }
    uint16_t GetPort() const { return m_Peer.GetInternalID().port; }
    // Takes what arrived (at most 512 packets) and relays it.
    void Update();
    size_t GetServerCount() const { return m_Servers.size(); }
    size_t GetClientCount() const { return m_Clients.size(); }
    uint64_t GetRelayedMessages() const { return m_Relayed; }
    RakPeerInterface& GetPeer() { return m_Peer; }

private:
    struct Client
    {
        SystemAddress address;
        SystemAddress server;
    };
    bool IsServer(const SystemAddress& address) const;
    bool IsAllowedServer(const SystemAddress& address) const;
    Client* FindClient(const SystemAddress& address);
    void Handle(const Packet& packet);
    void RegisterServer(const SystemAddress& server);
    void ConnectClient(const SystemAddress& client, const uint8_t* data, uint32_t length);
    void RelayToServer(const Client& client, const uint8_t* message, uint32_t length);
    void RelayToClient(const SystemAddress& server, const uint8_t* data, uint32_t length);
    void Forget(const SystemAddress& address);

    RakPeerInterface m_Peer;
    ConnectionsPerAddress m_PerAddress{kMaxConnectionsPerAddress};
    std::vector<SystemAddress> m_AllowedServers;
    uint64_t m_RefusedServers = 0;
    unsigned m_MaxServers = 16;
    std::vector<SystemAddress> m_Servers;
    std::vector<Client> m_Clients;
    uint64_t m_Relayed = 0;
};
