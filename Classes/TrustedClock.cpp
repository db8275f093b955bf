// The trusted clock over the host's wall clock, the kernel's boot time and the standard user defaults.
#include "Classes/TrustedClock.h"

#include "Runtime/Mono/Bridge/TrustedClockServices.h"
#include "Platform/Host/BootClock.h"
#include "Platform/Host/UserDefaults.h"

namespace
{

constexpr const char* kLastConnectionKey = "brenzil.LastConnection";
constexpr const char* kTotalKey = "brenzil.Total";
constexpr const char* kCreditsKey = "brenzil.Credits";

// The baseline as last loaded.
int64_t gLastWallTime = 0;
int64_t gLastUptime = 0;
int64_t gCredits = 0;
uint8_t gResetFlag = 0;

int64_t Integer(const HostUserDefaults& defaults, const char* key, int64_t fallback)
{
    // The fallback argument is worked out by the caller before this runs, so the clock is queried
    // even when the key is stored.
    return defaults.Has(key) ? defaults.GetInteger(key, fallback) : fallback;
}

const TrustedClockServices kServices = {TrustedClockLoad, TrustedClockSave, TrustedClockGetOffset,
                                        TrustedClockWasReset};

} // namespace

int64_t TrustedClockUptime()
{
    const int64_t boot = HostKernelBootTime();
    // A boot time of 0 counts as a failed query; the -1 keeps it apart from a real uptime, which
    // would otherwise equal the whole wall time.
    if (boot == 0)
        return -1;
    return HostWallClockSeconds() - boot;
}

extern "C" {

void TrustedClockLoad()
{
    const HostUserDefaults& defaults = HostUserDefaults::Standard();
    gLastWallTime = Integer(defaults, kLastConnectionKey, HostWallClockSeconds());
    gLastUptime = Integer(defaults, kTotalKey, TrustedClockUptime());
    gCredits = Integer(defaults, kCreditsKey, 0);
}

void TrustedClockSave()
{
    const int64_t now = HostWallClockSeconds();
    const int64_t uptime = TrustedClockUptime();
    // Measured against the baseline in memory, which the writes below don't touch. Storing it with
    // the new wall time and uptime folds the drift so far into the credits, so the next load
    // counts on from there. The call also refreshes the reset flag.
    const int64_t offset = TrustedClockGetOffset();
    HostUserDefaults& defaults = HostUserDefaults::Standard();
    defaults.Set(kLastConnectionKey, now);
    defaults.Set(kTotalKey, uptime);
    defaults.Set(kCreditsKey, offset);
    defaults.Synchronize();
}

int64_t TrustedClockGetOffset()
{
    const int64_t now = HostWallClockSeconds();
    const int64_t passed = TrustedClockUptime() - gLastUptime;
    if (passed < 1)
    {
        gResetFlag = 1;
        return gCredits;
    }
    gResetFlag = 0;
    // With a baseline of wall 1000, uptime 200 and credits 0, a reading of wall 1500 and uptime
    // 300 gives 0 + 500 - 100 = 400 seconds ahead.
    return gCredits + (now - gLastWallTime) - passed;
}

uint8_t TrustedClockWasReset() { return gResetFlag; }

} // extern "C"

void InstallTrustedClockServices() { InstallTrustedClockServicesTable(&kServices); }
