// The ping record and its measurement over an ICMP socket.
//
// Rules kept: a ping that cannot be measured (no address, no ICMP socket, no answer) still ends done, with time -1
// and its reason (`GetError`); a quit asks the ping thread to stop ("Ping: stopped, the network is shutting down")
// within a tenth of a second and joins it. A raw ICMP socket is used where the system allows one, else a datagram
// ICMP socket.
#include "Runtime/Multiplayer/Ping.h"

#include "Platform/Peer/PeerTypes.h"
#include "Runtime/Log/Log.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

PingTime::PingTime(const std::string& address, int references) : m_Address(address), m_References(references) {}

int32_t PingTime::GetTime() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Time;
}

bool PingTime::GetIsDone() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Done;
}

std::string PingTime::GetAddress() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Address;
}

std::string PingTime::GetError() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Error;
}

void PingTime::SetTime(int32_t time)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Time = time;
}

void PingTime::SetDone(bool done)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Done = done;
}

void PingTime::SetError(const std::string& error)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Error = error;
}

void PingTime::Release()
{
    bool last = false;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        last = --m_References <= 0;
    }
    if (last)
        delete this;
}

uint16_t InternetChecksum(const uint8_t* data, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < length; i += 2)
        sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    if (length % 2 == 1)
        sum += static_cast<uint32_t>(data[length - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum & 0xFFFF);
}

void BuildEchoRequest(uint8_t (&request)[64])
{
    std::memset(request, 0, sizeof request);
    request[0] = 8;
    std::memset(request + 8, 'X', 56);
    const uint16_t checksum = InternetChecksum(request, sizeof request);
    request[2] = static_cast<uint8_t>(checksum >> 8);
    request[3] = static_cast<uint8_t>(checksum);
}

namespace
{
// Ends the measurement without a time: the reason printed on the standard error and kept in the record.
void Fail(PingTime& record, const std::string& reason)
{
    std::fprintf(stderr, "%s\n", reason.c_str());
    record.SetError(reason);
    record.SetTime(-1);
    record.SetDone(true);
}

std::string WithSystemError(const char* text)
{
    return std::string(text) + ": " + std::strerror(errno);
}
} // namespace

void RunPing(PingTime* record, std::shared_ptr<const std::atomic<bool>> quit)
{
    record->SetTime(-1);
    record->SetDone(false);
    const std::string address = record->GetAddress();
    if (address.empty())
    {
        LogMessage("No IP present in PingTime structure.", 0, "", 0, LogModeError, 0);
        record->SetError("No IP present in PingTime structure.");
        record->SetDone(true);
        record->Release();
        return;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    if (inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1)
    {
        Fail(*record, "Ping: '" + address + "' is not an IPv4 address");
        record->Release();
        return;
    }
    // A raw socket where the system allows one (its replies come with their IP header), else a datagram one.
    bool raw = true;
    int socketHandle = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (socketHandle < 0)
    {
        raw = false;
        socketHandle = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    }
    if (socketHandle < 0)
    {
        Fail(*record, WithSystemError("Ping: Error creating socket"));
        record->Release();
        return;
    }
    // Short waits, so that a request to quit is heard within a tenth of a second.
    timeval timeout{0, 100000};
    if (setsockopt(socketHandle, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0)
    {
        Fail(*record, WithSystemError("Ping: Error setting socket options"));
        close(socketHandle);
        record->Release();
        return;
    }
    if (connect(socketHandle, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0)
    {
        Fail(*record, WithSystemError("Ping: Error during connect"));
        close(socketHandle);
        record->Release();
        return;
    }
    uint8_t request[64];
    BuildEchoRequest(request);
    const uint64_t start = GetPeerTime();
    if (send(socketHandle, request, sizeof request, 0) != static_cast<ssize_t>(sizeof request))
    {
        Fail(*record, WithSystemError("Ping: Error sending ICMP packet"));
        close(socketHandle);
        record->Release();
        return;
    }
    int32_t result = -1;
    bool answered = false;
    bool stopped = false;
    // A raw socket also sees other ICMP traffic (on the loopback, this request itself): only an echo reply
    // counts, within the second.
    while (!answered && GetPeerTime() - start < 1000)
    {
        if (quit != nullptr && quit->load())
        {
            stopped = true;
            break;
        }
        uint8_t reply[128];
        const ssize_t got = recv(socketHandle, reply, raw ? sizeof reply : 64, 0);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        if (got < 0)
        {
            std::fprintf(stderr, "Ping: Error receiving ICMP packet response. Possibly a timeout.\n");
            break;
        }
        if (got == 0)
        {
            std::printf("Ping: Nothing to receive\n");
            break;
        }
        if (raw)
        {
            const size_t header = static_cast<size_t>(reply[0] & 0x0F) * 4;
            if (static_cast<size_t>(got) <= header || reply[header] != 0)
                continue;
        }
        result = static_cast<int32_t>(GetPeerTime() - start);
        answered = true;
    }
    if (close(socketHandle) != 0)
        std::fprintf(stderr, "Ping: Error closing socket\n");
    if (stopped)
        record->SetError("Ping: stopped, the network is shutting down");
    else if (!answered)
        record->SetError("Ping: no answer within a second");
    record->SetTime(result);
    record->SetDone(true);
    record->Release();
}
