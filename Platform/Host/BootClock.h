// The wall clock and the kernel's boot time, as the phone system's time(NULL) and sysctl(KERN_BOOTTIME)
// give them. The boot time moves with every change of the wall clock, so wall time minus boot time grows
// with real time whatever the user does to the clock. Any thread.
//
// A virtual wall clock (the headless back end's virtual clock) starts at a given date and advances with
// the monotonic clock; it also moves on its own: time that passes while the device sleeps (the monotonic
// clock stands still, the wall clock and the uptime go on), or a change the user makes to the device's
// clock (the boot time moves alike).
#pragma once

#include <cstdint>
#include <string>

// 100-ns units since 1970-01-01 UTC: the installed seconds source's answer, else the virtual wall clock
// while one runs, else the machine's real-time clock.
int64_t HostWallClockTicks();
// Seconds since 1970 (time(NULL)): HostWallClockTicks in whole seconds, rounded down.
int64_t HostWallClockSeconds();
// The wall-clock time at which the device booted, in whole seconds since 1970; 0 when the system cannot tell.
// With the virtual wall clock: its start less 1000 s (the virtual device has been up that long), moved by
// the user's changes of the clock.
int64_t HostKernelBootTime();

// Milliseconds since the device booted (the scripts' Environment.TickCount): the wall clock less the boot
// time, so with the virtual wall clock 1000 s at its start plus the time it has run; otherwise the
// system's clock since boot (suspend included).
int64_t HostUptimeMilliseconds();

// Replace the sources (tests); null restores the virtual wall clock or the system's.
using HostSecondsSource = int64_t (*)();
void HostSetWallClockSource(HostSecondsSource source);
void HostSetBootTimeSource(HostSecondsSource source);

// The virtual wall clock: reads `startSeconds` (since 1970) now and advances with GetMonotonicSeconds.
void HostStartVirtualWallClock(int64_t startSeconds);
void HostStopVirtualWallClock();
bool HostVirtualWallClockRunning();
// `seconds` pass while the device sleeps: the wall clock and the uptime move, the monotonic clock does not.
void HostVirtualWallClockPass(int64_t seconds);
// The user sets the device's clock `seconds` forward (or back): the wall clock and the boot time move.
void HostVirtualWallClockAdjust(int64_t seconds);

// "YYYY-MM-DDTHH:MM:SSZ" (UTC, years 1970-9999) as seconds since 1970; false for any other text.
bool HostParseUtcDate(const std::string& text, int64_t& seconds);
