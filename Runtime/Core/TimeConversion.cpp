// Tick counter and tick-to-nanosecond conversion over CLOCK_MONOTONIC.
#include "Runtime/Core/TimeConversion.h"

#include <atomic>
#include <ctime>

namespace
{
// Two threads converting for the first time may both read the platform; they store the same values.
std::atomic<bool> gTimebaseRead{false};
std::atomic<uint32_t> gTimebaseNumerator{0};
std::atomic<uint32_t> gTimebaseDenominator{0};
} // namespace

uint64_t GetHighResolutionTicks()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

TickTimebase GetPlatformTickTimebase() { return TickTimebase{1, 1}; }

uint64_t TicksToNanoseconds(uint64_t ticks, TickTimebase timebase)
{
    if (timebase.denominator == 0)
        return 0;
    return ticks * timebase.numerator / timebase.denominator;
}

uint64_t TicksToNanoseconds(uint64_t ticks)
{
    if (!gTimebaseRead.load(std::memory_order_acquire))
    {
        TickTimebase timebase = GetPlatformTickTimebase();
        gTimebaseNumerator.store(timebase.numerator, std::memory_order_relaxed);
        gTimebaseDenominator.store(timebase.denominator, std::memory_order_relaxed);
        gTimebaseRead.store(true, std::memory_order_release);
    }
    TickTimebase timebase{gTimebaseNumerator.load(std::memory_order_relaxed),
                          gTimebaseDenominator.load(std::memory_order_relaxed)};
    return TicksToNanoseconds(ticks, timebase);
}
