// The termination signals' handler and its flag. The handler does nothing but store the signal number in a
// lock-free atomic (async-signal-safe); everything a quit needs runs later on the main thread, in the run loop.
#include "Platform/Host/TerminationSignals.h"

#include <atomic>
#include <csignal>

namespace
{
std::atomic<int> gTerminationSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal flag must be safe to store from a handler");

struct sigaction gPreviousInterrupt;
struct sigaction gPreviousTerminate;

extern "C" void RecordTerminationSignal(int signal) { gTerminationSignal.store(signal, std::memory_order_relaxed); }

void Install(int signal, struct sigaction& previous)
{
    struct sigaction action{};
    action.sa_handler = &RecordTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Not one shot: `timeout` and a shell's job control can deliver the same request twice (to the process and
    // to its group), and the second must not cut the save short. A run that hangs still ends by SIGKILL.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, &previous);
}
} // namespace

HostTerminationSignalScope::HostTerminationSignalScope()
{
    gTerminationSignal.store(0);
    Install(SIGINT, gPreviousInterrupt);
    Install(SIGTERM, gPreviousTerminate);
}

HostTerminationSignalScope::~HostTerminationSignalScope()
{
    sigaction(SIGINT, &gPreviousInterrupt, nullptr);
    sigaction(SIGTERM, &gPreviousTerminate, nullptr);
    gTerminationSignal.store(0);
}

int HostTerminationSignal() { return gTerminationSignal.load(std::memory_order_relaxed); }

const char* HostTerminationSignalName(int signal)
{
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "no signal";
}
