// The wall clock and the kernel's boot time over clock_gettime: the boot time is the real-time clock minus
// the clock that counts since boot (suspend included), so a change of the wall clock moves it alike.
#include "Platform/Host/BootClock.h"

#include <atomic>
#include <ctime>

namespace
{

std::atomic<HostSecondsSource> gWallSource{nullptr};
std::atomic<HostSecondsSource> gBootSource{nullptr};

int64_t Nanoseconds(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

int64_t SystemBootTime()
{
    timespec real{};
    timespec sinceBoot{};
    if (clock_gettime(CLOCK_REALTIME, &real) != 0 || clock_gettime(CLOCK_BOOTTIME, &sinceBoot) != 0)
        return 0;
    const int64_t boot = Nanoseconds(real) - Nanoseconds(sinceBoot);
    return boot <= 0 ? 0 : boot / 1000000000;
}

} // namespace

int64_t HostWallClockSeconds()
{
    HostSecondsSource source = gWallSource.load();
    return source != nullptr ? source() : static_cast<int64_t>(time(nullptr));
}

int64_t HostKernelBootTime()
{
    HostSecondsSource source = gBootSource.load();
    return source != nullptr ? source() : SystemBootTime();
}

void HostSetWallClockSource(HostSecondsSource source) { gWallSource.store(source); }
void HostSetBootTimeSource(HostSecondsSource source) { gBootSource.store(source); }
