// The NAT facilitator of the project's own: a peer that the hosts behind NATs keep connected. A client asks
// it for a host by GUID (NatPunchthroughClient's request); it tells the client and the host each other's
// address as it sees them (the address their NATs show), and both punch through to each other. A request for
// a GUID it does not know is answered 69 with that GUID. One IPv4 address holds at most
// `SetMaxConnectionsPerAddress` connections (8 by default: more are closed as they come), and is introduced
// at most kIntroductionBurst times at once, then kIntroductionsPerSecond a second (requests past that are
// dropped, unanswered), so one source can neither hold every slot nor make the facilitator flood a host
// with introductions. Polled; main thread only.
#pragma once

#include "Platform/Peer/RakPeerInterface.h"
#include "tools/nat-services/ConnectionLimits.h"

#include <cstdint>

class NatFacilitator
{
public:
    static constexpr uint16_t kDefaultPort = 50005;
    static constexpr unsigned kMaxConnectionsPerAddress = 8;
    static constexpr double kIntroductionsPerSecond = 2.0;
    static constexpr double kIntroductionBurst = 8.0;

    // Listens on 127.0.0.1 or every interface (`host` empty) at `port` (0: any free one), for `connections`.
    bool Start(uint16_t port, const std::string& host = std::string(), unsigned connections = 64);
    void Stop() { m_Peer.Shutdown(0); }
    uint16_t GetPort() const { return m_Peer.GetInternalID().port; }
    SystemAddress GetAddress() const { return m_Peer.GetInternalID(); }
    // Takes what arrived (at most 512 packets) and answers the requests.
    void Update();
    uint64_t GetIntroductions() const { return m_Introductions; }
    // Requests dropped for coming faster than the asker's address may be introduced.
    uint64_t GetRequestsOverRate() const { return m_OverRate; }
    void SetMaxConnectionsPerAddress(unsigned count) { m_PerAddress.SetLimit(count); }
    const ConnectionsPerAddress& GetConnectionsPerAddress() const { return m_PerAddress; }
    RakPeerInterface& GetPeer() { return m_Peer; }

private:
    void Introduce(const SystemAddress& asker, const RakNetGUID& target);

    RakPeerInterface m_Peer;
    ConnectionsPerAddress m_PerAddress{kMaxConnectionsPerAddress};
    RatePerAddress m_Asks{kIntroductionsPerSecond, kIntroductionBurst};
    uint64_t m_Introductions = 0;
    uint64_t m_OverRate = 0;
};
