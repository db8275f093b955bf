// Addresses, GUIDs and the kit's clock (PeerTypes.h).
#include "Platform/Peer/PeerTypes.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <thread>

const SystemAddress UNASSIGNED_SYSTEM_ADDRESS{};
const RakNetGUID UNASSIGNED_RAKNET_GUID{};

std::string SystemAddress::ToString(bool withPort) const
{
    // Network order puts the first octet at the lowest address, so the bytes print in order on any
    // host.
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&binaryAddress);
    char text[32];
    if (withPort)
        std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", b[0], b[1], b[2], b[3], port);
    else
        std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

bool SystemAddress::SetBinaryAddress(const char* host)
{
    if (host == nullptr || *host == '\0')
        return false;
    in_addr parsed{};
    // Dotted text is tried first and needs no name lookup.
    if (inet_pton(AF_INET, host, &parsed) == 1)
    {
        binaryAddress = parsed.s_addr;
        return true;
    }
    addrinfo hints{};
    // Restricting results to IPv4 is what makes the sockaddr_in cast below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    // The first result is taken, and copied out before the list is freed.
    binaryAddress = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return true;
}

std::string RakNetGUID::ToString() const
{
    return std::to_string(g);
}

uint64_t GetPeerTime()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 2 s and 345678901 ns give 2345; the fraction of a millisecond is dropped.
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

void PeerSleep(unsigned ms)
{
    if (ms == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

SystemAddress SystemAddress::FromHost(const std::string& host, uint16_t port)
{
    SystemAddress address;
    address.binaryAddress = 0;
    if (!host.empty() && !address.SetBinaryAddress(host.c_str()))
        address.binaryAddress = 0;
    address.port = port;
    return address;
}
