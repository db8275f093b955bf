// The peer kit's addresses, GUIDs, packets, message ids, send options and clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// An IPv4 address (network byte order, as in memory), a port and the kit's index of the connection.
struct SystemAddress
{
    uint32_t binaryAddress = 0xFFFFFFFFu;
    uint16_t port = 0xFFFF;
    uint16_t systemIndex = 0xFFFF;

    // Equal when address and port are; the index is not compared.
    bool operator==(const SystemAddress& other) const
    {
        return binaryAddress == other.binaryAddress && port == other.port;
    }
    bool operator!=(const SystemAddress& other) const { return !(*this == other); }
    // Dotted text, with ":port" when withPort.
    std::string ToString(bool withPort = true) const;
    // Dotted IPv4 text or a host name (looked up); false when it names no IPv4 address.
    bool SetBinaryAddress(const char* host);
    // The address of the host text (IPv4 0 when it is empty or names no IPv4 address) and port.
    static SystemAddress FromHost(const std::string& host, uint16_t port);
};

extern const SystemAddress UNASSIGNED_SYSTEM_ADDRESS;

struct RakNetGUID
{
    uint64_t g = 0xFFFFFFFFFFFFFFFFull;
    uint16_t systemIndex = 0xFFFF;

    bool operator==(const RakNetGUID& other) const { return g == other.g; }
    bool operator!=(const RakNetGUID& other) const { return g != other.g; }
    // The decimal text of the 64 bits.
    std::string ToString() const;
};

extern const RakNetGUID UNASSIGNED_RAKNET_GUID;

// A received message: byte 0 is its id (or 27, eight bytes of time, then the id at byte 9).
struct Packet
{
    SystemAddress systemAddress;
    RakNetGUID guid;
    uint32_t length = 0;     // in bytes
    uint32_t bitSize = 0;
    uint8_t* data = nullptr; // owned by the peer; freed by DeallocatePacket
};

// The kit's message ids (byte 0 of a packet).
enum PeerMessageID : uint8_t
{
    ID_RPC = 11,
    ID_CONNECTION_REQUEST_ACCEPTED = 14,
    ID_CONNECTION_ATTEMPT_FAILED = 15,
    ID_ALREADY_CONNECTED = 16,
    ID_NEW_INCOMING_CONNECTION = 17,
    ID_NO_FREE_INCOMING_CONNECTIONS = 18,
    ID_DISCONNECTION_NOTIFICATION = 19,
    ID_CONNECTION_LOST = 20,
    ID_RSA_PUBLIC_KEY_MISMATCH = 21,
    ID_CONNECTION_BANNED = 22,
    ID_INVALID_PASSWORD = 23,
    ID_MODIFIED_PACKET = 26,
    ID_TIMESTAMP = 27,
    ID_PONG = 28,
    ID_NAT_TARGET_NOT_CONNECTED = 69,
    ID_NAT_TARGET_UNRESPONSIVE = 70,
    ID_NAT_CONNECTION_TO_TARGET_LOST = 71,
    ID_NAT_ALREADY_IN_PROGRESS = 72,
    ID_NAT_PUNCHTHROUGH_FAILED = 73,
    ID_NAT_PUNCHTHROUGH_SUCCEEDED = 74,
    ID_USER_PACKET_ENUM = 127,
};

enum PacketPriority
{
    SYSTEM_PRIORITY = 0,
    HIGH_PRIORITY = 1,
    MEDIUM_PRIORITY = 2,
    LOW_PRIORITY = 3,
};

enum PacketReliability
{
    UNRELIABLE = 0,
    UNRELIABLE_SEQUENCED = 1,
    RELIABLE = 2,
    RELIABLE_ORDERED = 3,
};

// The kit's time: milliseconds of the system's monotonic clock (shared by the processes of one host).
uint64_t GetPeerTime();
// Sleeps `ms` milliseconds; 0 yields the thread.
void PeerSleep(unsigned ms);
