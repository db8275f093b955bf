// Clocks, the millisecond tick count and the time-zone rules of a year.
#pragma once

#include <cstdint>
#include <string>

namespace zentu::os
{

// Milliseconds with an arbitrary origin, truncated to 32 bits; users take differences. Always the
// machine's clock: the runtime's own timed waits measure real time.
uint32_t ZentuOsTickCount();
// The scripts' Environment.TickCount (and the seed of a Random made without one): the installed source's
// milliseconds since the device started, truncated to 32 bits, else ZentuOsTickCount. The host installs
// its own, so a headless virtual clock makes the seeds of every run the same.
using ZentuOsTickCountSource = int64_t (*)();
void ZentuOsSetDeviceTickCountSource(ZentuOsTickCountSource source);
uint32_t ZentuOsDeviceTickCount();
// 100-ns units since 1970-01-01 UTC; 0 when the clock cannot be read.
int64_t ZentuOsTimeNow();
// Replaces the wall clock behind ZentuOsTimeNow and ZentuOsUtcTicks (tests: a device clock of their own);
// the source answers 100-ns units since 1970-01-01 UTC. Null restores the machine clock.
using ZentuOsWallClockSource = int64_t (*)();
void ZentuOsSetWallClockSource(ZentuOsWallClockSource source);
// 100-ns ticks since 0001-01-01 UTC.
int64_t ZentuOsUtcTicks();
// data: daylight start and end (ticks), standard offset and daylight delta (100-ns); names: standard
// and daylight zone names. Outside 1970-2037 only the names are filled.
bool ZentuOsTimeZoneData(int year, int64_t data[4], std::string names[2]);

} // namespace zentu::os
