// The start-up setting that makes a player a network server or client: "server:<port>[:<players>]" (players 4
// when not given; port 0: any free one) or "client:<IPv4 address>:<port>". Parsed strictly (decimal digits only,
// ports up to 65535,
// whatever the process locale); a malformed setting is reported and starts nothing.
#pragma once

#include <cstdint>
#include <string>

struct NetworkStartSetting
{
    bool server = false;
    std::string host;
    uint16_t port = 0;
    int players = 4;
};

// False (with `error` set) for a malformed setting.
bool ParseNetworkStartSetting(const std::string& text, NetworkStartSetting& setting, std::string& error);
// Starts the network manager of slot 13 as the setting says; logs "Network: server on port <port>" or
// "Network: connecting to <host>:<port>", or the reason it did not start. The manager logs its connection
// messages (debug level 1).
bool StartNetworkFromSetting(const std::string& text);
