// A hostile peer of the tests' own: a bare UDP socket on a loopback address (127.0.0.1 unless named) that
// speaks the peer kit's datagrams by hand (connect request, answering the return-path challenge, data,
// acknowledgement, keep-alive, notice), so a test can do what no well-behaved peer does: flood, never
// acknowledge, connect and never join, forge a notice, or put the kit's own notices inside data.
#pragma once

#include "Platform/Peer/PeerTypes.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class RawPeer
{
public:
    static constexpr uint8_t kMagic = 0xA7;

    explicit RawPeer(uint16_t serverPort, const char* host = "127.0.0.1")
    {
        m_Socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, host, &local.sin_addr);
        m_Host = host;
        ::bind(m_Socket, reinterpret_cast<sockaddr*>(&local), sizeof local);
        socklen_t size = sizeof local;
        ::getsockname(m_Socket, reinterpret_cast<sockaddr*>(&local), &size);
        m_Port = ntohs(local.sin_port);
        m_Server.sin_family = AF_INET;
        m_Server.sin_port = htons(serverPort);
        m_Server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    ~RawPeer() { ::close(m_Socket); }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    SystemAddress Address() const
    {
        SystemAddress address;
        address.SetBinaryAddress(m_Host.c_str());
        address.port = m_Port;
        return address;
    }
    void Send(const std::vector<uint8_t>& datagram) const
    {
        ::sendto(m_Socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&m_Server),
                 sizeof m_Server);
    }
    // A connect request with this peer's nonce and the cookie it was last sent (none at first); Drain answers
    // a challenge by asking again with its cookie.
    void SendConnectRequest(uint64_t guid)
    {
        m_Guid = guid;
        std::vector<uint8_t> request = {kMagic, 1};
        PutWide(request, guid, 8);
        request.push_back(0); // no password
        PutWide(request, m_Nonce, 4);
        PutWide(request, cookie, 8);
        Send(request);
    }
    void SendKeepAlive() const { Send({kMagic, 6}); }
    // The disconnection notice with the connection's token (the one the accept carried), or another.
    void SendNotice() const { SendNotice(token); }
    void SendNotice(uint64_t value) const
    {
        std::vector<uint8_t> notice = {kMagic, 7};
        PutWide(notice, value, 8);
        Send(notice);
    }
    void SendAck(uint32_t number) const
    {
        std::vector<uint8_t> ack = {kMagic, 5};
        PutWide(ack, number, 4);
        Send(ack);
    }
    // A data datagram carrying one whole message.
    static std::vector<uint8_t> Data(uint8_t reliability, uint32_t number, uint32_t orderIndex,
                                     const std::vector<uint8_t>& message)
    {
        std::vector<uint8_t> datagram = {kMagic, 4, reliability};
        PutWide(datagram, number, 4);
        PutWide(datagram, orderIndex, 4);
        PutWide(datagram, 0, 6); // whole: no split count, index or id
        PutWide(datagram, message.size(), 2);
        datagram.insert(datagram.end(), message.begin(), message.end());
        return datagram;
    }
    // A reliable ordered message, numbered in turn.
    void SendReliable(const std::vector<uint8_t>& message)
    {
        Send(Data(3, m_NextNumber++, m_NextOrder++, message));
    }

    // Reads every datagram waiting: counts them, data ones apart, and notes an accept and a notice.
    void Drain()
    {
        uint8_t buffer[2048];
        for (;;)
        {
            ssize_t got = ::recv(m_Socket, buffer, sizeof buffer, 0);
            if (got < 0)
                return;
            ++datagrams;
            if (got >= 2 && buffer[0] == kMagic)
            {
                if (buffer[1] == 12 && got == 14 && Wide(buffer + 2, 4) == m_Nonce && answerChallenges)
                {
                    ++challenges;
                    cookie = Wide(buffer + 6, 8);
                    SendConnectRequest(m_Guid);
                }
                if (buffer[1] == 2 && got == 22)
                    token = Wide(buffer + 14, 8);
                accepted |= buffer[1] == 2;
                refused |= buffer[1] == 3;
                noticed |= buffer[1] == 7;
                if (buffer[1] == 4)
                {
                    ++dataDatagrams;
                    if (got >= 7)
                        lastDataNumber = (uint32_t(buffer[3]) << 24) | (uint32_t(buffer[4]) << 16) |
                                         (uint32_t(buffer[5]) << 8) | buffer[6];
                }
            }
        }
    }

    uint64_t datagrams = 0;
    uint64_t dataDatagrams = 0;
    uint32_t lastDataNumber = 0;
    bool accepted = false;
    bool refused = false;
    bool noticed = false;
    uint64_t challenges = 0;
    uint64_t cookie = 0;
    uint64_t token = 0;
    bool answerChallenges = true; // false: a source that never receives what is sent to it

private:
    static uint64_t Wide(const uint8_t* bytes, int count)
    {
        uint64_t value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | bytes[i];
        return value;
    }

    static void PutWide(std::vector<uint8_t>& out, uint64_t value, int bytes)
    {
        for (int i = bytes - 1; i >= 0; --i)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }

    int m_Socket = -1;
    uint16_t m_Port = 0;
    std::string m_Host;
    uint64_t m_Guid = 0;
    uint32_t m_Nonce = 0x5EED0001u;
    sockaddr_in m_Server{};
    uint32_t m_NextNumber = 0;
    uint32_t m_NextOrder = 0;
};
