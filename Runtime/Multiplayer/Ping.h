// Ping: the round trip to an IPv4 address with one ICMP echo request, outside the peer kit. A `PingTime`
// record is shared by its requester and the network manager's ping thread, which measures it; every field
// is read and written under the record's lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class PingTime
{
public:
    // A record for `address` (dotted-decimal IPv4) with `references` holders.
    PingTime(const std::string& address, int references);
    PingTime(const PingTime&) = delete;
    PingTime& operator=(const PingTime&) = delete;

    // Milliseconds, -1 while unknown, after a time-out or a failure.
    int32_t GetTime() const;
    // True once the measurement ended: with a time, or -1 after a time-out or a failure (then GetError says
    // why), so a requester never waits for a measurement that cannot finish.
    bool GetIsDone() const;
    std::string GetAddress() const;
    // Empty, or why there is no time.
    std::string GetError() const;
    // Drops one holder; the last one destroys the record.
    void Release();

    void SetTime(int32_t time);
    void SetDone(bool done);
    void SetError(const std::string& error);

private:
    ~PingTime() = default;
    mutable std::mutex m_Lock;
    int32_t m_Time = -1;
    bool m_Done = false;
    std::string m_Address;
    std::string m_Error;
    int m_References;
};

// The 64-byte echo request: type 8, code 0, the Internet checksum, identifier and sequence 0, then 56 'X'.
void BuildEchoRequest(uint8_t (&request)[64]);
// The Internet checksum (RFC 1071) of the bytes, in network order in the result's two bytes.
uint16_t InternetChecksum(const uint8_t* data, size_t length);
// Measures the record (the ping thread's entry): owns one reference, released at the end. Uses a raw ICMP
// socket where the system allows one, else an ICMP datagram socket; where it allows neither the record ends
// with the error "Ping: Error creating socket: <reason>". The reply is waited for at most 1 second, and no
// longer than until `quit` is set (then the record ends with the error "Ping: stopped, the network is
// shutting down").
void RunPing(PingTime* record, std::shared_ptr<const std::atomic<bool>> quit = nullptr);
