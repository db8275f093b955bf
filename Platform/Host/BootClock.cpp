// The wall clock and the kernel's boot time over clock_gettime: the boot time is the real-time clock minus
// the clock that counts since boot (suspend included), so a change of the wall clock moves it alike. The
// virtual wall clock keeps its origin against the monotonic clock under a lock.
#include "Platform/Host/BootClock.h"

#include <atomic>
#include <cmath>
#include <ctime>
#include <mutex>

#include "Platform/Host/SystemInfo.h"

namespace
{

// One tick is 100 ns, so 10,000 ticks make a millisecond, which is the divisor
// HostUptimeMilliseconds uses.
constexpr int64_t kTicksPerSecond = 10000000;
// The virtual device has been up this long when its wall clock starts.
constexpr int64_t kVirtualUptimeAtStart = 1000;

// Readers load the pointer once into a local, so the null test and the call see the same source
// even if another thread swaps it in between.
std::atomic<HostSecondsSource> gWallSource{nullptr};
std::atomic<HostSecondsSource> gBootSource{nullptr};

// The virtual wall clock: `origin` (100-ns units since 1970) is its reading at the monotonic time `since`.
struct VirtualWall
{
    bool running = false;
    int64_t origin = 0;
    double since = 0.0;
    // Whole seconds, unlike `origin`, which is in ticks.
    int64_t boot = 0;
};
// Guards every field of gVirtual. `origin` and `since` only make sense as a pair, so they are read
// and written under one lock. The mutex is not recursive: release it before calling another
// function here that takes it.
std::mutex gVirtualLock;
VirtualWall gVirtual;

int64_t Nanoseconds(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

int64_t SystemBootTime()
{
    timespec real{};
    timespec sinceBoot{};
    if (clock_gettime(CLOCK_REALTIME, &real) != 0 || clock_gettime(CLOCK_BOOTTIME, &sinceBoot) != 0)
        return 0;
    // Subtract in nanoseconds and round afterwards: 1700000000.2 s less 500.5 s gives 1699999499,
    // while whole seconds alone would give 1699999500.
    const int64_t boot = Nanoseconds(real) - Nanoseconds(sinceBoot);
    return boot <= 0 ? 0 : boot / 1000000000;
}

int64_t SystemWallTicks()
{
    timespec real{};
    if (clock_gettime(CLOCK_REALTIME, &real) != 0)
        return static_cast<int64_t>(time(nullptr)) * kTicksPerSecond;
    return static_cast<int64_t>(real.tv_sec) * kTicksPerSecond + real.tv_nsec / 100;
}

// C++ division truncates toward zero, so a negative remainder takes one more off: -1 tick is
// second -1, not 0. `by` must be positive.
int64_t FloorDiv(int64_t value, int64_t by) { return value / by - (value % by < 0 ? 1 : 0); }

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // The year is counted from March, which puts the leap day last. 2024-02-29 becomes year 2023
    // with day of year (153 * 11 + 2) / 5 + 28 = 365; era 5 and year 23 of it then give day 19782.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = FloorDiv(year, 400);
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Does no bounds check: the caller must have made sure that `at + count` lies within the text.
// Signs and spaces fail, and `value` then holds only the digits before them.
bool Digits(const std::string& text, size_t at, size_t count, int64_t& value)
{
    value = 0;
    for (size_t i = at; i < at + count; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

int64_t HostWallClockTicks()
{
    if (HostSecondsSource source = gWallSource.load())
        return source() * kTicksPerSecond;
    {
        std::lock_guard<std::mutex> lock(gVirtualLock);
        // Elapsed monotonic time is added to the origin: 0.25 s after `since` the reading is
        // origin + 2500000. Rounding keeps a tiny floating-point error from losing a tick.
        if (gVirtual.running)
            return gVirtual.origin + std::llround((GetMonotonicSeconds() - gVirtual.since) * kTicksPerSecond);
    }
    return SystemWallTicks();
}

int64_t HostWallClockSeconds()
{
    if (HostSecondsSource source = gWallSource.load())
        return source();
    return FloorDiv(HostWallClockTicks(), kTicksPerSecond);
}

int64_t HostKernelBootTime()
{
    if (HostSecondsSource source = gBootSource.load())
        return source();
    {
        std::lock_guard<std::mutex> lock(gVirtualLock);
        if (gVirtual.running)
            return gVirtual.boot;
    }
    return SystemBootTime();
}

int64_t HostUptimeMilliseconds()
{
    // Once either clock is replaced, the system's time since boot no longer matches them, so the
    // uptime must come from their difference. The flag is read in its own lock scope because the
    // two calls at the end lock again.
    bool virtualClock = gWallSource.load() != nullptr || gBootSource.load() != nullptr;
    if (!virtualClock)
    {
        std::lock_guard<std::mutex> lock(gVirtualLock);
        virtualClock = gVirtual.running;
    }
    timespec sinceBoot{};
    if (!virtualClock && clock_gettime(CLOCK_BOOTTIME, &sinceBoot) == 0)
        return Nanoseconds(sinceBoot) / 1000000;
    return FloorDiv(HostWallClockTicks() - HostKernelBootTime() * kTicksPerSecond, 10000);
}

void HostSetWallClockSource(HostSecondsSource source) { gWallSource.store(source); }
void HostSetBootTimeSource(HostSecondsSource source) { gBootSource.store(source); }

// Calling this while the clock runs starts it afresh and drops earlier passes and adjustments. A
// start at 1700000000 puts the boot time at 1699999000.
void HostStartVirtualWallClock(int64_t startSeconds)
{
    const double now = GetMonotonicSeconds();
    std::lock_guard<std::mutex> lock(gVirtualLock);
    gVirtual.running = true;
    gVirtual.origin = startSeconds * kTicksPerSecond;
    gVirtual.since = now;
    gVirtual.boot = startSeconds - kVirtualUptimeAtStart;
}

void HostStopVirtualWallClock()
{
    std::lock_guard<std::mutex> lock(gVirtualLock);
    gVirtual = VirtualWall{};
}

bool HostVirtualWallClockRunning()
{
    std::lock_guard<std::mutex> lock(gVirtualLock);
    return gVirtual.running;
}

// Moves the origin alone, so 60 seconds slept add 60000 ms to the uptime. Does nothing while the
// clock is stopped.
void HostVirtualWallClockPass(int64_t seconds)
{
    std::lock_guard<std::mutex> lock(gVirtualLock);
    if (gVirtual.running)
        gVirtual.origin += seconds * kTicksPerSecond;
}

void HostVirtualWallClockAdjust(int64_t seconds)
{
    std::lock_guard<std::mutex> lock(gVirtualLock);
    if (!gVirtual.running)
        return;
    // Both move by the same amount under one lock, so their difference, the uptime, stays as it
    // was.
    gVirtual.origin += seconds * kTicksPerSecond;
    gVirtual.boot += seconds;
}

bool HostParseUtcDate(const std::string& text, int64_t& seconds)
{
    // The length is tested first, which keeps the fixed indexes here and in Digits within the
    // text.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return false;
    int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day) ||
        !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second))
        return false;
    static const int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month's range is tested before it indexes the table. 2000 is a leap year and 2100 is
    // not; a leap second (60) is refused. `seconds` is written only on success.
    if (year < 1970 || month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59 || day < 1 ||
        day > kDaysInMonth[month - 1] + (month == 2 && leap ? 1 : 0))
        return false;
    seconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return true;
}
