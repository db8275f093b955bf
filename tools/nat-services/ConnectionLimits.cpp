// The NAT services' bounds (ConnectionLimits.h).
#include "tools/nat-services/ConnectionLimits.h"

#include <algorithm>

// Bounds what one address may use, in two independent ways. Screen reads connection notices and
// keeps, per binary address, the ports counted as connected, closing a newcomer beyond m_Limit;
// CountOf reads that same table. Take keeps a token bucket per address, shared by all its ports,
// and spends one token per granted call.
bool ConnectionsPerAddress::Screen(RakPeerInterface& peer, const Packet& packet)
{
    if (packet.length == 0)
        return false;
    const SystemAddress& from = packet.systemAddress;
    const uint8_t id = packet.data[0];
    if (id == ID_NEW_INCOMING_CONNECTION)
    {
        std::vector<uint16_t>& ports = m_Ports[from.binaryAddress];
        // Connections the service closed itself end without a notice: they are no longer counted.
        ports.erase(std::remove_if(ports.begin(), ports.end(),
                                   [&](uint16_t port)
                                   {
                                       SystemAddress counted = from;
                                       counted.port = port;
                                       // The newcomer's own port is kept without asking the peer,
                                       // so the search below can recognise a repeated notice and
                                       // not count it twice.
                                       return port != from.port && !peer.IsConnected(counted);
                                   }),
                    ports.end());
        if (std::find(ports.begin(), ports.end(), from.port) != ports.end())
            return true;
        if (ports.size() >= m_Limit)
        {
            peer.CloseConnection(from, false);
            ++m_Refused;
            // With a limit of 0 the lookup above has just created an empty entry; dropping it
            // keeps refused addresses from piling up.
            if (ports.empty())
                m_Ports.erase(from.binaryAddress);
        }
        else
            ports.push_back(from.port);
        // True means the notice was handled here, even when the connection was refused.
        return true;
    }
    if (id == ID_DISCONNECTION_NOTIFICATION || id == ID_CONNECTION_LOST)
    {
        auto found = m_Ports.find(from.binaryAddress);
        if (found != m_Ports.end())
        {
            // A port that was never counted, such as a refused one, removes nothing.
            found->second.erase(std::remove(found->second.begin(), found->second.end(), from.port),
                                found->second.end());
            if (found->second.empty())
                m_Ports.erase(found);
        }
        return true;
    }
    return false;
}

unsigned ConnectionsPerAddress::CountOf(const SystemAddress& address) const
{
    auto found = m_Ports.find(address.binaryAddress);
    return found == m_Ports.end() ? 0u : static_cast<unsigned>(found->second.size());
}

bool RatePerAddress::Take(const SystemAddress& address, uint64_t nowMs)
{
    // Buckets full again hold nothing worth keeping: forgotten once many are kept.
    if (m_Buckets.size() >= 1024)
    {
        for (auto it = m_Buckets.begin(); it != m_Buckets.end();)
        {
            const double refilled = it->second.tokens + double(nowMs - it->second.lastMs) * m_PerSecond / 1000.0;
            it = refilled >= m_Burst ? m_Buckets.erase(it) : std::next(it);
        }
    }
    auto [found, added] = m_Buckets.try_emplace(address.binaryAddress);
    Bucket& bucket = found->second;
    if (added)
        bucket.tokens = m_Burst;
    else if (nowMs > bucket.lastMs)
        bucket.tokens = std::min(m_Burst, bucket.tokens + double(nowMs - bucket.lastMs) * m_PerSecond / 1000.0);
    // Never moves back, so an earlier nowMs cannot make the same time earn tokens twice.
    bucket.lastMs = std::max(bucket.lastMs, nowMs);
    if (bucket.tokens < 1.0)
        return false;
    bucket.tokens -= 1.0;
    return true;
}
