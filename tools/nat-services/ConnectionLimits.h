// The NAT services' bounds on what one source may hold or ask: the connections of one IPv4 address (so
// that sockets from one address, silent but for their keep-alives, cannot hold every slot) and, for the
// facilitator, how often one address may ask for introductions. Polled with the service's peer; main thread only.
#pragma once

#include "Platform/Peer/RakPeerInterface.h"

#include <cstdint>
#include <map>
#include <vector>

// Counts the incoming connections of each IPv4 address as the peer reports them. A service hands each packet
// to `Screen` before it acts on it.
class ConnectionsPerAddress
{
public:
    explicit ConnectionsPerAddress(unsigned limit) : m_Limit(limit) {}
    void SetLimit(unsigned limit) { m_Limit = limit; }
    unsigned GetLimit() const { return m_Limit; }
    // Follows the connection notices: a new incoming connection whose address already holds the limit is
    // closed at once (without a notice, so that its sender learns nothing sooner than its time-out); a
    // connection that ends is no longer counted. True when the packet was such a notice.
    bool Screen(RakPeerInterface& peer, const Packet& packet);
    // The connections counted for the address's IPv4 part, and those closed for being over the limit.
    unsigned CountOf(const SystemAddress& address) const;
    uint64_t GetRefused() const { return m_Refused; }

private:
    unsigned m_Limit;
    std::map<uint32_t, std::vector<uint16_t>> m_Ports; // IPv4 address to the ports of its counted connections
    uint64_t m_Refused = 0;
};

// How often each IPv4 address may be given something: a bucket of `burst` tokens per address, refilled at
// `perSecond`; each grant takes one. Addresses whose buckets are full again are forgotten.
class RatePerAddress
{
public:
    RatePerAddress(double perSecond, double burst) : m_PerSecond(perSecond), m_Burst(burst) {}
    // True (and a token taken) when the address has one at `nowMs` (the peer kit's milliseconds).
    bool Take(const SystemAddress& address, uint64_t nowMs);
    size_t GetTracked() const { return m_Buckets.size(); }

private:
    struct Bucket
    {
        double tokens = 0.0;
        uint64_t lastMs = 0;
    };
    double m_PerSecond;
    double m_Burst;
    std::map<uint32_t, Bucket> m_Buckets;
};
