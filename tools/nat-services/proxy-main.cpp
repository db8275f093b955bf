// vorna-proxy-server: the project's own proxy server. Usage: vorna-proxy-server --server HOST[:PORT] ...
// [--port N] [--host A] [--password P] [--servers N] [--per-address N] [--lifetime S]. Relays only for the
// servers named (`--server`, once or more; no port: any port of that host). Prints "listening <port>", then
// serves until its lifetime ends (default 600 s) or its standard input closes.
#include "tools/nat-services/ServiceArguments.h"
#include "tools/nat-services/ProxyServer.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Turns the command line into a configured ProxyServer and polls it until the lifetime ends or
// standard input closes. The servers are gathered in a list first, because the proxy is built
// after all options have been read. Exit status 2 means a usage error, 1 a failed start and 0 a
// normal end.
int main(int argc, char** argv)
{
    uint16_t port = ProxyServer::kDefaultPort;
    std::string host, password;
    unsigned servers = 16;
    unsigned perAddress = ProxyServer::kMaxConnectionsPerAddress;
    std::vector<SystemAddress> allowed;
    double lifetime = 600.0;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp(argv[i], "--port") == 0)
            ReadServiceArgumentOrExit("vorna-proxy-server", "--port", argv[i + 1], port);
        else if (std::strcmp(argv[i], "--host") == 0)
            host = argv[i + 1];
        else if (std::strcmp(argv[i], "--password") == 0)
            password = argv[i + 1];
        else if (std::strcmp(argv[i], "--servers") == 0)
            ReadServiceArgumentOrExit("vorna-proxy-server", "--servers", argv[i + 1], servers);
        else if (std::strcmp(argv[i], "--per-address") == 0)
            ReadServiceArgumentOrExit("vorna-proxy-server", "--per-address", argv[i + 1], perAddress);
        else if (std::strcmp(argv[i], "--server") == 0)
        {
            std::string text = argv[i + 1];
            // Stays 0 when the text has no colon, which AllowServer takes as any port.
            uint16_t serverPort = 0;
            const size_t colon = text.find(':');
            if (colon != std::string::npos)
            {
                // The port is read before the resize cuts it off. For HOST:7777 the colon is at 4,
                // the number is read from index 5 and the text shrinks to HOST. An empty port, or
                // one above 65535, ends the program here.
                ReadServiceArgumentOrExit("vorna-proxy-server", "--server", text.c_str() + colon + 1, serverPort);
                text.resize(colon);
            }
            SystemAddress server;
            // The empty test catches a text such as :7777, which has a port but no host.
            if (text.empty() || !server.SetBinaryAddress(text.c_str()))
            {
                std::fprintf(stderr, "vorna-proxy-server: --server names no IPv4 host: '%s'\n", argv[i + 1]);
                return 2;
            }
            server.port = serverPort;
            allowed.push_back(server);
        }
        else if (std::strcmp(argv[i], "--lifetime") == 0)
            ReadServiceArgumentOrExit("vorna-proxy-server", "--lifetime", argv[i + 1], lifetime);
    }
    // An empty list would have every announcement refused, so the program stops before it listens.
    if (allowed.empty())
    {
        std::fprintf(stderr, "vorna-proxy-server: name the servers it relays for (--server HOST[:PORT])\n");
        return 2;
    }
    ProxyServer proxy;
    // Handed over before Start, so the first announcement already meets the full list.
    for (const SystemAddress& server : allowed)
        proxy.AllowServer(server);
    proxy.SetMaxConnectionsPerAddress(perAddress);
    // The 64 connections are shared by servers and clients; `servers` limits just how many of them
    // may register as servers.
    if (!proxy.Start(port, host, 64, servers, password))
    {
        std::fprintf(stderr, "vorna-proxy-server: cannot listen on port %u\n", port);
        return 1;
    }
    std::printf("listening %u\n", proxy.GetPort());
    std::fflush(stdout);
    const uint64_t start = GetPeerTime();
    while (GetPeerTime() - start < static_cast<uint64_t>(lifetime * 1000.0))
    {
        proxy.Update();
        // Checked once per round without waiting, so relaying goes on while the input is silent.
        // Just end of input or a read error stops the loop.
        pollfd input{0, POLLIN, 0};
        if (poll(&input, 1, 0) > 0 && (input.revents & (POLLIN | POLLHUP)) != 0)
        {
            char byte = 0;
            if (read(0, &byte, 1) <= 0)
                break;
        }
        // Gives up the processor between rounds; a message may wait about this long before it is
        // relayed.
        PeerSleep(1);
    }
    return 0;
}
