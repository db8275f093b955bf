// Device facts and clocks of the host, as the engine and the shell ask for them.
#pragma once

#include <cstdint>
#include <string>

// Number of processors of the device (at least 1).
int GetProcessorCount();
// The hardware processor count as the system reports it (at least 1).
int QueryHardwareCpuCount();
// The processors this process may run on (its affinity mask: a container's or `taskset`'s limit), at most
// the hardware count and at least 1. Threads that share out work are sized by it.
int QueryUsableCpuCount();

// Seconds since the first call (so the first call answers 0), from the monotonic machine clock.
// Any thread may call it.
double GetMonotonicSeconds();

// Replaces the machine clock behind GetMonotonicSeconds (tests, virtual clocks); null restores it.
// The source answers absolute seconds; the base is taken again at the next call.
using HostMonotonicClockSource = double (*)();
void HostSetMonotonicClockSource(HostMonotonicClockSource source);

// Work outside the process the host waits on (network transfers). While any is pending, a virtual clock
// runs no faster than the machine's, so timeouts measured on the game's clock are not outrun by a fast
// machine and a slow peer. Begin and End pair up; any thread may call them.
void HostOutsideWorkBegin();
void HostOutsideWorkEnd();
int HostOutsideWorkPending();
// Moves the outside work on (delivering what has arrived), waiting on it up to the seconds given; installed
// by the work's owner (the transfers), so a virtual clock can wait for the work within a tick.
using HostOutsideWorkPoller = void (*)(double maxWaitSeconds);
void HostSetOutsideWorkPoller(HostOutsideWorkPoller poller);
HostOutsideWorkPoller HostGetOutsideWorkPoller();

// Physical memory in bytes; 0 when the system cannot tell.
uint64_t HostGetPhysicalMemoryBytes();
// Memory counted from the page statistics (free + used pages); 0 when they cannot be read.
uint64_t HostGetPageStatisticsBytes();

// The hardware machine name ("x86_64", or the model set by VORNA_DEVICE_MODEL).
std::string HostGetMachineName();
// The system's name ("Linux") and version. The version is the level of the phone system's features this
// host layer provides ("9.0": it offers everything the shell asks of later systems), not the kernel's;
// VORNA_SYSTEM_NAME and VORNA_SYSTEM_VERSION override them.
std::string HostGetSystemName();
std::string HostGetSystemVersion();
// The running architecture's name; empty when the system reports none.
std::string HostGetArchitectureName();
// The user's preferred language tags in order ("pt-BR"), from VORNA_LANGUAGES (comma separated) or
// LANGUAGE / LC_ALL / LC_MESSAGES / LANG.
std::string HostGetPreferredLanguagesText();
