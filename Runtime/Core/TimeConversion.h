// High-resolution ticks and their conversion into nanoseconds through the platform's time base.
#pragma once

#include <cstdint>

// Ratio that turns ticks into nanoseconds: ns = ticks x numerator / denominator.
struct TickTimebase
{
    uint32_t numerator;
    uint32_t denominator;
};

// The platform's tick counter: CLOCK_MONOTONIC in nanoseconds here.
uint64_t GetHighResolutionTicks();
// The platform's time base: 1/1 for CLOCK_MONOTONIC.
TickTimebase GetPlatformTickTimebase();

// Converts with the platform's time base, read on the first call and kept for the process's life.
// Any thread.
uint64_t TicksToNanoseconds(uint64_t ticks);
// Converts with a given time base; 0 when the denominator is 0.
uint64_t TicksToNanoseconds(uint64_t ticks, TickTimebase timebase);
