// The network start-up setting.
#include "Runtime/Multiplayer/NetworkStartSetting.h"

#include "Runtime/Log/Log.h"
#include "Runtime/Multiplayer/NetworkManager.h"

#include <arpa/inet.h>

#include <cstdio>
#include <vector>

namespace
{
// Empty fields are kept, so "server::4" gives "server", "" and "4". The result has at least one
// element even for empty text, which is what lets the parser read parts[0] unchecked.
std::vector<std::string> SplitColons(const std::string& text)
{
    std::vector<std::string> parts(1);
    for (char c : text)
        if (c == ':')
            parts.emplace_back();
        else
            parts.back() += c;
    return parts;
}

// A decimal number from `least` to `limit`, digits only.
bool ParseBounded(const std::string& text, uint32_t limit, uint32_t& value, uint32_t least = 1)
{
    // Five digits at most keep n at or below 99999, so the sum below cannot overflow. Leading
    // zeros pass: "00080" is 80.
    if (text.empty() || text.size() > 5)
        return false;
    uint32_t n = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + static_cast<uint32_t>(c - '0');
    }
    if (n < least || n > limit)
        return false;
    // Written on success only, so a refused number leaves the caller's default in place.
    value = n;
    return true;
}
} // namespace

bool ParseNetworkStartSetting(const std::string& text, NetworkStartSetting& setting, std::string& error)
{
    const std::vector<std::string> parts = SplitColons(text);
    NetworkStartSetting parsed;
    uint32_t port = 0, players = 4;
    // The size tests come before parts[1] and parts[2] are read. A server may give port 0, while a
    // client port starts at 1. With "server:0:65" the player count exceeds 64, so both branches
    // fail and the general format message is given.
    if (parts[0] == "server" && (parts.size() == 2 || parts.size() == 3) && ParseBounded(parts[1], 65535, port, 0)
        && (parts.size() == 2 || ParseBounded(parts[2], 64, players)))
    {
        parsed.server = true;
        parsed.port = static_cast<uint16_t>(port);
        parsed.players = static_cast<int>(players);
    }
    else if (parts[0] == "client" && parts.size() == 3 && ParseBounded(parts[2], 65535, port))
    {
        in_addr address{};
        // inet_pton takes numeric dotted addresses only, so a host name is refused here without
        // any lookup. The binary result is dropped; the text itself is kept as the host.
        if (inet_pton(AF_INET, parts[1].c_str(), &address) != 1)
        {
            error = "'" + parts[1] + "' is not an IPv4 address";
            return false;
        }
        parsed.host = parts[1];
        parsed.port = static_cast<uint16_t>(port);
    }
    else
    {
        error = "expected server:<port>[:<players>] or client:<IPv4 address>:<port>";
        return false;
    }
    // The caller's setting changes only once everything has parsed.
    setting = parsed;
    return true;
}

bool StartNetworkFromSetting(const std::string& text)
{
    NetworkStartSetting setting;
    std::string error;
    if (!ParseNetworkStartSetting(text, setting, error))
    {
        ErrorString("VORNA_NETWORK: " + error + "; no network started.");
        return false;
    }
    NetworkManager* manager = GetNetworkManager();
    if (manager == nullptr)
    {
        ErrorString("VORNA_NETWORK: no network manager is loaded; no network started.");
        return false;
    }
    // Set before either start call, so the level already applies while that call runs.
    manager->SetDebugLevel(1);
    if (setting.server)
    {
        if (!manager->InitializeServer(setting.players, setting.port))
        {
            ErrorString("VORNA_NETWORK: the server could not start on port " + std::to_string(setting.port) + ".");
            return false;
        }
        // The port is read back from the manager because the setting may hold 0, which names no
        // actual port.
        std::printf("Network: server on port %u\n", static_cast<unsigned>(manager->GetPort()));
        // Redirected output is usually block buffered; the flush lets a process reading it see the
        // line at once.
        std::fflush(stdout);
        return true;
    }
    if (!manager->Connect(setting.host, setting.port))
    {
        ErrorString("VORNA_NETWORK: the connection to " + setting.host + ":" + std::to_string(setting.port) +
                    " could not start.");
        return false;
    }
    std::printf("Network: connecting to %s:%u\n", setting.host.c_str(), static_cast<unsigned>(setting.port));
    std::fflush(stdout);
    return true;
}
