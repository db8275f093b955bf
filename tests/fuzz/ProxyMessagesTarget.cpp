// The proxy server's readings of what peers send it: the input is one message, read as a client's proxy
// connect request when its first byte is 132, otherwise as a relay header naming a client.
#include <string>
#include <vector>

#include "tests/fuzz/FuzzTargets.h"
#include "tools/nat-services/ProxyServer.h"

std::string FuzzProxyMessages(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 0xFFFFFFFFu)
        return kFuzzRefused;
    const uint32_t length = static_cast<uint32_t>(size);
    if (data[0] == ProxyServer::kConnectRequest)
    {
        ProxyConnectRequest request;
        if (!ReadProxyConnectRequest(data, length, request))
            return kFuzzRefused;
        if (request.password.size() > 255 || (!request.hasPassword && !request.password.empty()))
            return "a password past its limit or without its flag";
        return FuzzAccepted("request version " + std::to_string(request.version) + " to " +
                            request.server.ToString() + (request.hasPassword ? " password '" + request.password + "'" : "") +
                            (request.natAttached ? " nat" : "") + " protocol " +
                            std::to_string(request.protocolVersion));
    }
    SystemAddress client;
    if (!ReadProxyClientHeader(data, length, client))
        return kFuzzRefused;
    return FuzzAccepted("client " + client.ToString() + ", " + std::to_string(size - 7) + " bytes");
}

std::vector<FuzzInput> FuzzProxyMessagesSeeds()
{
    // 132, version 1, the NOT of 127.0.0.1 (raw: 80 FF FF FE), port 10000 (27 10), then bits: the password
    // flag, (with one: its 64-bit length 2 and "ab"), the NAT flag 0, the 32-bit protocol 1. Without a
    // password: 0 0 0...01 -> 00 00 00 00 40; with "ab": 1, 0...010, 0110 0001, 0110 0010, 0, 0...01 ->
    // 80 00 00 00 00 00 00 01 30 B1 00 00 00 00 40.
    return {
        {"connect-request-without-password",
         {132, 0, 0, 0, 1, 0x80, 0xFF, 0xFF, 0xFE, 0x27, 0x10, 0x00, 0x00, 0x00, 0x00, 0x40},
         "accepted: request version 1 to 127.0.0.1:10000 protocol 1"},
        {"connect-request-with-password",
         {132, 0, 0, 0, 1, 0x80, 0xFF, 0xFF, 0xFE, 0x27, 0x10, 0x80, 0, 0, 0, 0, 0, 0, 0x01, 0x30, 0xB1, 0x00, 0x00,
          0x00, 0x00, 0x40},
         "accepted: request version 1 to 127.0.0.1:10000 password 'ab' protocol 1"},
        {"relay-header", {134, 0x80, 0xFF, 0xFF, 0xFE, 0x0F, 0xA0, 129, 1}, "accepted: client 127.0.0.1:4000, 2 bytes"},
        {"crafted-relay-header-without-message", {135, 0x80, 0xFF, 0xFF, 0xFE, 0x0F, 0xA0}, "refused"},
        {"crafted-password-past-the-bytes",
         {132, 0, 0, 0, 1, 0x80, 0xFF, 0xFF, 0xFE, 0x27, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80},
         "refused"},
        {"crafted-request-cut-short", {132, 0, 0, 0, 1, 0x80}, "refused"},
    };
}
