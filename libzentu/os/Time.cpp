// Tick count, wall clock and time-zone transitions found by stepping through a year.
#include "libzentu/os/Time.h"

#include <atomic>
#include <ctime>
#include <sys/sysinfo.h>
#include <sys/time.h>

namespace zentu::os
{
namespace
{

// Reads the machine clock in 100-ns units and derives the tick counts, the UTC ticks and the
// year's time-zone changes from it. Installed sources can replace the wall clock and the device
// tick count, while ZentuOsTickCount keeps reading the machine clock directly. The time-zone code
// knows no rules: it compares the UTC offset of sampled moments and narrows each difference down
// to the minute.
constexpr int64_t kTicksTo1970 = 621355968000000000ll;

// Seconds since boot. Linux has no boot-time sysctl; the uptime counter gives the same difference.
bool SecondsSinceBoot(int64_t& seconds)
{
    struct sysinfo info;
    if (::sysinfo(&info) != 0)
        return false;
    seconds = info.uptime;
    return true;
}

int64_t NowIn100ns()
{
    struct timeval tv;
    if (::gettimeofday(&tv, nullptr) != 0)
        return 0;
    return static_cast<int64_t>(tv.tv_sec) * 10000000ll + static_cast<int64_t>(tv.tv_usec) * 10;
}

// The offset of local time from UTC at a moment, in seconds.
int64_t OffsetAt(time_t moment)
{
    struct tm local;
    struct tm utc;
    ::localtime_r(&moment, &local);
    ::gmtime_r(&moment, &utc);
    // mktime reads the UTC fields as local time, so the difference is the offset: at UTC+1, moment
    // 7200 is 02:00 UTC, which read as local time is 3600, leaving 3600. Without the copied flag,
    // summer moments would be read as standard time and no change would show.
    utc.tm_isdst = local.tm_isdst;
    return static_cast<int64_t>(moment) - static_cast<int64_t>(::mktime(&utc));
}

std::string ZoneName(time_t moment)
{
    struct tm local;
    ::localtime_r(&moment, &local);
    char buffer[64];
    size_t n = ::strftime(buffer, sizeof buffer, "%Z", &local);
    return std::string(buffer, n);
}

} // namespace

uint32_t ZentuOsTickCount()
{
    static std::atomic<int64_t> base{0};
    int64_t b = base.load(std::memory_order_relaxed);
    if (b == 0)
    {
        int64_t sinceBoot = 0;
        int64_t nowSeconds = static_cast<int64_t>(::time(nullptr));
        // The base is the moment of boot in 100-ns units. With the clock at 1000 s and an uptime
        // of 400 s it is 600 s, and the function returns 400000.
        b = SecondsSinceBoot(sinceBoot) ? (nowSeconds - sinceBoot) * 10000000ll : 3000000000ll;
        base.store(b, std::memory_order_relaxed);
    }
    return static_cast<uint32_t>((NowIn100ns() - b) / 10000);
}

namespace
{
std::atomic<ZentuOsWallClockSource> gWallClockSource{nullptr};
std::atomic<ZentuOsTickCountSource> gDeviceTickSource{nullptr};
}

void ZentuOsSetDeviceTickCountSource(ZentuOsTickCountSource source) { gDeviceTickSource.store(source); }

uint32_t ZentuOsDeviceTickCount()
{
    // Loaded once, so a source cleared by another thread between the test and the call cannot lead
    // to a null call.
    if (ZentuOsTickCountSource source = gDeviceTickSource.load())
        return static_cast<uint32_t>(static_cast<uint64_t>(source()));
    return ZentuOsTickCount();
}

void ZentuOsSetWallClockSource(ZentuOsWallClockSource source) { gWallClockSource.store(source); }

int64_t ZentuOsTimeNow()
{
    if (ZentuOsWallClockSource source = gWallClockSource.load())
        return source();
    return NowIn100ns();
}

int64_t ZentuOsUtcTicks() { return ZentuOsTimeNow() + kTicksTo1970; }

bool ZentuOsTimeZoneData(int year, int64_t data[4], std::string names[2])
{
    struct tm start = {};
    start.tm_year = year - 1900;
    start.tm_mday = 1;
    // Lets mktime work out whether daylight time applies; the zeroed month means January.
    start.tm_isdst = -1;
    time_t t = ::mktime(&start);
    if (year < 1970 || year > 2037 || t == static_cast<time_t>(-1))
    {
        names[0] = names[1] = ZoneName(::time(nullptr));
        return true;
    }
    int64_t o = OffsetAt(t);
    bool first = true;
    for (int day = 0; day < 365; ++day)
    {
        t += 86400;
        int64_t offset = OffsetAt(t);
        if (offset == o)
            continue;
        time_t t1 = t;
        // The change lies in the day before t: go back by hours to the old offset, then forward by
        // minutes to the first minute with the new one.
        do
        {
            t1 -= 3600;
        } while (OffsetAt(t1) != o);
        while (OffsetAt(t1) == o)
            t1 += 60;
        // Local time by the offset before the change: 01:00 UTC with an old offset of 3600 gives
        // 02:00.
        int64_t change = static_cast<int64_t>(t1) + o;
        std::string zone = ZoneName(t);
        if (first)
        {
            names[1] = zone;
            data[0] = change * 10000000ll + kTicksTo1970;
            data[2] = o * 10000000ll;
            data[3] = (offset - o) * 10000000ll;
            // The search goes on from the new offset; otherwise the next day would already count
            // as a second change.
            o = offset;
            first = false;
            continue;
        }
        names[0] = zone;
        data[1] = change * 10000000ll + kTicksTo1970;
        return true;
    }
    if (!first)
        return true;
    names[0] = names[1] = ZoneName(t);
    data[0] = data[1] = 0;
    data[2] = o * 10000000ll;
    data[3] = 0;
    return true;
}

} // namespace zentu::os
