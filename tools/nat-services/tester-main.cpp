// vorna-connection-tester: the project's own connection tester. Usage: vorna-connection-tester [--port N]
// [--host A] [--nat-type T] [--per-address N] [--lifetime S]. Prints "listening <port>", then serves until its lifetime ends
// (default 600 s) or its standard input closes.
#include "tools/nat-services/ServiceArguments.h"
#include "tools/nat-services/ConnectionTesterServer.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Reads option and value pairs, starts a ConnectionTesterServer on the chosen port and host,
// reports the port it got, then drives the server from one loop. That loop calls Update about once
// a millisecond and ends when the lifetime is over or standard input reaches its end. The
// connection limit is set before Start and the NAT type after it.
int main(int argc, char** argv)
{
    uint16_t port = ConnectionTesterServer::kDefaultPort;
    std::string host;
    int natType = 0;
    double lifetime = 600.0;
    unsigned perAddress = ConnectionTesterServer::kMaxConnectionsPerAddress;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp(argv[i], "--port") == 0)
            ReadServiceArgumentOrExit("vorna-connection-tester", "--port", argv[i + 1], port);
        else if (std::strcmp(argv[i], "--host") == 0)
            host = argv[i + 1];
        else if (std::strcmp(argv[i], "--nat-type") == 0)
            ReadServiceArgumentOrExit("vorna-connection-tester", "--nat-type", argv[i + 1], natType);
        else if (std::strcmp(argv[i], "--per-address") == 0)
            ReadServiceArgumentOrExit("vorna-connection-tester", "--per-address", argv[i + 1], perAddress);
        else if (std::strcmp(argv[i], "--lifetime") == 0)
            ReadServiceArgumentOrExit("vorna-connection-tester", "--lifetime", argv[i + 1], lifetime);
    }
    ConnectionTesterServer tester;
    tester.SetMaxConnectionsPerAddress(perAddress);
    // The range is tested before the cast to uint8_t, which would turn 256 into 0, and a bad type
    // keeps Start from being called.
    if (natType < 0 || natType > 255 || !tester.Start(port, host))
    {
        std::fprintf(stderr, "vorna-connection-tester: cannot listen on port %u\n", port);
        return 1;
    }
    tester.SetNatType(static_cast<uint8_t>(natType));
    std::printf("listening %u\n", tester.GetPort());
    // Into a pipe stdout is block buffered, so a waiting parent process would not see the port
    // without this.
    std::fflush(stdout);
    const uint64_t start = GetPeerTime();
    while (GetPeerTime() - start < static_cast<uint64_t>(lifetime * 1000.0))
    {
        tester.Update();
        pollfd input{0, POLLIN, 0};
        // A zero timeout keeps the loop from waiting on input.
        if (poll(&input, 1, 0) > 0 && (input.revents & (POLLIN | POLLHUP)) != 0)
        {
            char byte = 0;
            if (read(0, &byte, 1) <= 0)
                break;
        }
        PeerSleep(1);
    }
    return 0;
}
