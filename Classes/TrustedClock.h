// The trusted clock's plain C entry points: a baseline of wall time, uptime and accumulated offset kept in
// the standard user defaults, and the offset by which the wall clock has been moved ahead of the real
// time that passed since the baseline. Main thread only; plain globals, no locks.
#pragma once

#include <cstdint>

extern "C" {
// Reads "brenzil.LastConnection", "brenzil.Total" and "brenzil.Credits" into memory; absent keys give the
// current wall time, the current uptime and 0.
void TrustedClockLoad();
// Writes the current wall time, the current uptime and TrustedClockGetOffset, then synchronises the
// defaults. The values in memory stay as they are.
void TrustedClockSave();
// Credits + (wall time passed) - (uptime passed) since the loaded baseline; the credits alone (and the
// reset flag set) when no whole second of uptime passed: a restart, or a failed boot-time query.
int64_t TrustedClockGetOffset();
// 1 when the last TrustedClockGetOffset found no real time passed, else 0.
uint8_t TrustedClockWasReset();
}

// Seconds since the device booted, from the kernel's boot time; -1 when that cannot be read.
int64_t TrustedClockUptime();
// Installs the table through which the scripting bridge calls the entry points above.
void InstallTrustedClockServices();
