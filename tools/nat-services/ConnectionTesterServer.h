// The connection tester of the project's own: a peer that tells a host whether it can be reached from outside
// and what NAT it sits behind. A reachability request (253, the 32-bit port of the host's network peer) is
// answered by connecting back to that port at the address the request came from, from the tester's own
// address: the host's network peer sees the tester connect (reachable), or, when the attempts go unanswered,
// the tester answers 254 (unreachable). A NAT type request (107) is answered 108 with the NAT type the tester
// is set to (`SetNatType`; it cannot see a NAT's kind over one address). One IPv4 address holds at most
// `SetMaxConnectionsPerAddress` connections (4 by default: more are closed as they come) and one connection
// has one connect-back under way at a time, so one source cannot hold every slot or every connect-back.
// Polled; main thread only.
#pragma once

#include "Platform/Peer/RakPeerInterface.h"
#include "tools/nat-services/ConnectionLimits.h"

#include <cstdint>
#include <string>
#include <vector>

class ConnectionTesterServer
{
public:
    static constexpr uint16_t kDefaultPort = 10737;
    static constexpr uint8_t kNatTypeRequestMessage = 107;
    static constexpr uint8_t kNatTypeAnswerMessage = 108;
    static constexpr uint8_t kReachabilityRequestMessage = 253;
    static constexpr uint8_t kUnreachableAnswerMessage = 254;
    static constexpr unsigned kMaxConnectionsPerAddress = 4;

    bool Start(uint16_t port, const std::string& host = std::string(), unsigned connections = 32);
    uint16_t GetPort() const { return m_Peer.GetInternalID().port; }
    SystemAddress GetAddress() const { return m_Peer.GetInternalID(); }
    void SetNatType(uint8_t type) { m_NatType = type; }
    void SetMaxConnectionsPerAddress(unsigned count) { m_PerAddress.SetLimit(count); }
    const ConnectionsPerAddress& GetConnectionsPerAddress() const { return m_PerAddress; }
    RakPeerInterface& GetPeer() { return m_Peer; }
    // Takes what arrived (at most 512 packets) and answers the requests.
    void Update();

private:
    struct ConnectBack
    {
        SystemAddress target;    // the host's network peer
        SystemAddress requester; // the host's tester peer, which hears the answer
    };
    RakPeerInterface m_Peer;
    ConnectionsPerAddress m_PerAddress{kMaxConnectionsPerAddress};
    uint8_t m_NatType = 0;
    std::vector<ConnectBack> m_ConnectingBack;
};
