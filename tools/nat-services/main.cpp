// vorna-nat-facilitator: the project's own NAT facilitator. Usage: vorna-nat-facilitator [--port N]
// [--host A] [--per-address N] [--lifetime S]. Prints "listening <port>", then serves until its lifetime ends (default 600 s)
// or its standard input closes.
#include "tools/nat-services/ServiceArguments.h"
#include "tools/nat-services/NatFacilitator.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Reads the options, starts the facilitator and polls it from a single loop until the time is up
// or standard input ends. The exit status is 0 after a normal run, 1 when the start fails and 2
// for a bad number.
int main(int argc, char** argv)
{
    uint16_t port = NatFacilitator::kDefaultPort;
    std::string host;
    double lifetime = 600.0;
    unsigned perAddress = NatFacilitator::kMaxConnectionsPerAddress;
    // Steps by option and value; the bound keeps argv[i + 1] on a real argument.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp(argv[i], "--port") == 0)
            ReadServiceArgumentOrExit("vorna-nat-facilitator", "--port", argv[i + 1], port);
        else if (std::strcmp(argv[i], "--host") == 0)
            host = argv[i + 1];
        else if (std::strcmp(argv[i], "--per-address") == 0)
            ReadServiceArgumentOrExit("vorna-nat-facilitator", "--per-address", argv[i + 1], perAddress);
        else if (std::strcmp(argv[i], "--lifetime") == 0)
            ReadServiceArgumentOrExit("vorna-nat-facilitator", "--lifetime", argv[i + 1], lifetime);
    }
    NatFacilitator facilitator;
    facilitator.SetMaxConnectionsPerAddress(perAddress);
    if (!facilitator.Start(port, host))
    {
        std::fprintf(stderr, "vorna-nat-facilitator: cannot listen on port %u\n", port);
        return 1;
    }
    std::printf("listening %u\n", facilitator.GetPort());
    // Output to a pipe is buffered, so without the flush a parent process waiting for the port
    // would not see it.
    std::fflush(stdout);
    const uint64_t start = GetPeerTime();
    // The clock counts milliseconds: a lifetime of 1.5 gives 1500.
    while (GetPeerTime() - start < static_cast<uint64_t>(lifetime * 1000.0))
    {
        facilitator.Update();
        pollfd input{0, POLLIN, 0};
        // The zero timeout keeps the loop from blocking. End of input also wakes poll, and read
        // then returns 0; a byte that does arrive is discarded.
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
