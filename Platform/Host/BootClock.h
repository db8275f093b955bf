// The wall clock in whole seconds and the kernel's boot time, as the phone system's time(NULL) and
// sysctl(KERN_BOOTTIME) give them. The boot time moves with every change of the wall clock, so wall time
// minus boot time grows with real time whatever the user does to the clock. Any thread.
#pragma once

#include <cstdint>

// Seconds since 1970 (time(NULL)), or the installed source's answer.
int64_t HostWallClockSeconds();
// The wall-clock time at which the device booted, in whole seconds since 1970; 0 when the system cannot tell.
int64_t HostKernelBootTime();

// Replace the sources (tests, virtual clocks); null restores the system's.
using HostSecondsSource = int64_t (*)();
void HostSetWallClockSource(HostSecondsSource source);
void HostSetBootTimeSource(HostSecondsSource source);
