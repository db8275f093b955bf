// System.DateTime and System.TimeSpan: 100-ns ticks from 0001-01-01, the Gregorian calendar, kinds, the
// local zone's offset from the C library, and the binary form that carries a local value as UTC ticks.
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "mscorlib.Types.gen.h"
#include "libzentu/os/Time.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using DateTime = System_DateTime_t;
using TimeSpan = System_TimeSpan_t;

namespace
{

// A tick is 100 ns, so a millisecond has 10000 of them. The larger units are built from that in 64
// bits, because a day (864000000000 ticks) no longer fits an int.
constexpr int64_t kTicksPerMillisecond = 10000;
constexpr int64_t kTicksPerSecond = kTicksPerMillisecond * 1000;
constexpr int64_t kTicksPerMinute = kTicksPerSecond * 60;
constexpr int64_t kTicksPerHour = kTicksPerMinute * 60;
constexpr int64_t kTicksPerDay = kTicksPerHour * 24;
// The last tick of 9999-12-31: 3652059 days of 864000000000 ticks, less one. Both ends of
// 0..kMaxTicks are valid dates.
constexpr int64_t kMaxTicks = 3155378975999999999;
// The whole range in milliseconds, (kMaxTicks + 1) / 10000. AddScaled uses it as an exclusive
// bound on either side.
constexpr int64_t kMaxMillis = 315537897600000;
// Ticks at 1970-01-01 00:00 UTC (719162 days), which turn our ticks into the seconds that time_t
// counts.
constexpr int64_t kUnixEpochTicks = 621355968000000000;
// dateData holds the ticks in its low 62 bits and the kind in the top two. kMaxTicks is below
// 2^62, so a checked tick count never reaches the kind bits.
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
constexpr uint64_t kKindUtc = 0x4000000000000000ull;
constexpr uint64_t kKindLocal = 0x8000000000000000ull;
// Local, and the first (summer-time) reading of a wall-clock time in an hour the clock repeats.
constexpr uint64_t kKindLocalFirstPass = 0xC000000000000000ull;
// 2^62, one more than the largest value the tick bits hold. The binary form adds it to a negative
// UTC tick count, and FromBinary takes it off again.
constexpr int64_t kTicksCeiling = 0x4000000000000000;
// Days before each month, indexed from zero, with the length of the year as the last entry. For
// month m in 1..12, days[m] - days[m - 1] is its length and days[m - 1] the day of the year it
// starts on, from zero.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

[[noreturn]] void RaiseOutOfRange(const char* message)
{
    zentu::vm::ZentuRaiseException(
        zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "ArgumentOutOfRangeException", message));
}

[[noreturn]] void RaiseOverflow(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewOverflow(message));
}

// Arithmetic and comparisons must go through this: the raw dateData of a UTC or local value is far
// larger than its ticks.
int64_t Ticks(const DateTime& d) { return static_cast<int64_t>(d.dateData & kTicksMask); }
// Gives the DateTimeKind number: 0 unspecified, 1 UTC, 2 local. Both local bit patterns read as 2,
// so code that needs the first-pass mark has to look at the bits itself.
int32_t Kind(const DateTime& d)
{
    uint64_t bits = d.dateData & ~kTicksMask;
    return bits == 0 ? 0 : bits == kKindUtc ? 1 : 2;
}

DateTime Make(int64_t ticks, int32_t kind)
{
    // Checked before the bits are joined, since a negative or oversized count would spill into the
    // kind bits.
    if (ticks < 0 || ticks > kMaxTicks)
        RaiseOutOfRange("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    if (kind < 0 || kind > 2)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument("kind", "Invalid DateTimeKind value."));
    DateTime d;
    // Kind 2 gets the plain local pattern here. The first-pass mark is set only by
    // LocalWithOffset.
    d.dateData = static_cast<uint64_t>(ticks) | (kind == 1 ? kKindUtc : kind == 2 ? kKindLocal : 0);
    return d;
}

bool IsLeap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Counts the whole days before the date and scales them to ticks. For 2000-03-01, y is 1999:
// 729635 + 499 - 19 + 4 days for the full years, 60 for January and February and 0 within March,
// 730179 in all.
int64_t DateToTicks(int year, int month, int day)
{
    // The month has to pass before the tables are indexed with it below.
    if (year >= 1 && year <= 9999 && month >= 1 && month <= 12)
    {
        const int* days = IsLeap(year) ? kDaysToMonth366 : kDaysToMonth365;
        if (day >= 1 && day <= days[month] - days[month - 1])
        {
            int y = year - 1;
            int64_t n = static_cast<int64_t>(y) * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
            return n * kTicksPerDay;
        }
    }
    RaiseOutOfRange("Year, Month, and Day parameters describe an un-representable DateTime.");
}

// Ticks since midnight, at most those of 23:59:59; a second of 60 is refused. The 64-bit constants
// widen each product before it can overflow an int.
int64_t TimeToTicks(int hour, int minute, int second)
{
    if (hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60)
        return hour * kTicksPerHour + minute * kTicksPerMinute + second * kTicksPerSecond;
    RaiseOutOfRange("Hour, Minute, and Second parameters describe an un-representable DateTime.");
}

// part 0 year, 1 day of year, 2 month, 3 day.
int DatePart(int64_t ticks, int part)
{
    // At most 3652058 for a date in range, so an int is enough. The count is then split into
    // cycles of 400, 100, 4 and 1 years. For day 730179 these come out as 4, 3, 24 and 3 with 60
    // days left over, which is 1600 + 300 + 96 + 3 + 1 = 2000.
    int n = static_cast<int>(ticks / kTicksPerDay);
    int y400 = n / 146097;
    n -= y400 * 146097;
    int y100 = n / 36524;
    // The fourth century of a cycle has one day more than 36524, so its last day (such as
    // 2000-12-31, day 146096 of the cycle) divides to 4 and must be pulled back into century 3.
    if (y100 == 4)
        y100 = 3;
    n -= y100 * 36524;
    int y4 = n / 1461;
    n -= y4 * 1461;
    int y1 = n / 365;
    // The same for the last day of a leap year: day 1460 of a four-year group divides to 4 but
    // belongs to its fourth year.
    if (y1 == 4)
        y1 = 3;
    if (part == 0)
        return y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    n -= y1 * 365;
    if (part == 1)
        return n + 1;
    // The fourth year of a group is a leap year, except in the last group of a century, where only
    // the fourth century of the 400-year cycle keeps it: 1900 is not leap, 2000 is.
    bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const int* days = leap ? kDaysToMonth366 : kDaysToMonth365;
    // A first guess that is never too late, because no month is longer than 32 days; the loop
    // steps forward from there. For day 60 of a leap year the guess is 2, and 60 >= days[2] moves
    // it to March.
    int m = (n >> 5) + 1;
    while (n >= days[m])
        ++m;
    if (part == 2)
        return m;
    return n - days[m - 1] + 1;
}

// The local zone's offset, in ticks, at a UTC instant.
int64_t OffsetAtUtc(int64_t utcTicks)
{
    // Dates before 1970 give negative seconds here.
    time_t seconds = static_cast<time_t>((utcTicks - kUnixEpochTicks) / kTicksPerSecond);
    tm local = {};
    // When the C library can't break the instant down, the local zone is treated as UTC.
    if (localtime_r(&seconds, &local) == nullptr)
        return 0;
    // tm_gmtoff is in seconds and positive east of UTC, so local time is UTC plus this value,
    // daylight saving included.
    return static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

// The offset that applies to a local wall-clock time (the standard one in a repeated hour).
int64_t OffsetAtLocal(int64_t localTicks)
{
    // The zone can only be asked about UTC instants, so the wall-clock time is first looked up as
    // though it were UTC, and then again at the instant which that guess implies.
    int64_t guess = OffsetAtUtc(localTicks);
    int64_t offset = OffsetAtUtc(localTicks - guess);
    if (offset != guess)
    {
        // The two lookups disagree near a change of offset. With +1 h in winter, +2 h in summer
        // and the autumn change at 01:00 UTC, 01:30 on that day guesses +1 h, then finds +2 h at
        // 00:30 UTC; 23:30 UTC confirms +2 h.
        int64_t again = OffsetAtUtc(localTicks - offset);
        if (again == offset)
            return offset;
        // Neither offset leads back to itself, as in an hour the clock skips in spring, so the
        // smaller one is taken. In the same zone 02:30 then counts as +1 h, which is 01:30 UTC and
        // shows as 03:30 when converted back.
        return guess < offset ? guess : offset;
    }
    return offset;
}

// The summer-time reading of a wall-clock time that the clock shows twice; the standard one when the
// time is shown once. (Zone changes a day or more apart are told apart.)
int64_t FirstPassOffsetAtLocal(int64_t localTicks)
{
    const int64_t standard = OffsetAtLocal(localTicks);
    // Looks a day before and a day after for a larger offset that may also cover this wall-clock
    // time.
    for (int64_t shift : {-kTicksPerDay, kTicksPerDay})
    {
        const int64_t other = OffsetAtUtc(localTicks - standard + shift);
        // A larger offset nearby isn't enough: it must still be in force at the instant it would
        // give. This turns down times that are close to a change but are shown only once.
        if (other > standard && OffsetAtUtc(localTicks - other) == other)
            return other;
    }
    return standard;
}

// The offset a local value's kind bits ask for: the first reading when marked so.
int64_t OffsetOfLocal(const DateTime& d)
{
    // Reads the bits directly, because Kind gives 2 for both local patterns. A value of
    // unspecified kind is read here as local time.
    const int64_t ticks = static_cast<int64_t>(d.dateData & kTicksMask);
    return (d.dateData & ~kTicksMask) == kKindLocalFirstPass ? FirstPassOffsetAtLocal(ticks) : OffsetAtLocal(ticks);
}

// A zone conversion near either end of the range stops at that end.
int64_t ClampTicks(int64_t ticks) { return ticks < 0 ? 0 : ticks > kMaxTicks ? kMaxTicks : ticks; }

// The local value of a UTC instant. In an hour the clock repeats, the instant of the first pass keeps that
// in its kind bits, so converting back (or to the binary form) gives the same instant, not one an hour
// later.
DateTime LocalWithOffset(int64_t localTicks, int64_t offset)
{
    DateTime d = Make(localTicks, 2);
    // The mark is set only when the plain lookup would give another offset than the one really
    // used and the first-pass lookup gives that one. Other local values keep the plain pattern.
    if (offset != OffsetAtLocal(localTicks) && offset == FirstPassOffsetAtLocal(localTicks))
        d.dateData = static_cast<uint64_t>(localTicks) | kKindLocalFirstPass;
    return d;
}

DateTime LocalFromUtc(int64_t utcTicks)
{
    // The offset is passed on with the ticks because the local reading alone can't tell which pass
    // of a repeated hour the instant was in.
    const int64_t offset = OffsetAtUtc(utcTicks);
    return LocalWithOffset(ClampTicks(utcTicks + offset), offset);
}

// Adds ticks for the Add and Subtract forms and keeps the kind bits, the first-pass mark included.
// No zone rule is applied: adding 24 hours moves the clock reading by exactly 24 hours.
DateTime AddTicksChecked(const DateTime& d, int64_t value)
{
    int64_t ticks = Ticks(d);
    // Compares with the room left on each side rather than with the sum, so that even INT64_MIN or
    // INT64_MAX is refused without a signed overflow.
    if (value > kMaxTicks - ticks || value < -ticks)
        RaiseOutOfRange("The added or subtracted value results in an un-representable DateTime.");
    DateTime r;
    r.dateData = static_cast<uint64_t>(ticks + value) | (d.dateData & ~kTicksMask);
    return r;
}

// Adds a fractional amount, where scale is the milliseconds in one unit. The amount is rounded to
// a whole millisecond, halves away from zero: 2.5 ms adds 3 ms and -2.5 ms adds -3 ms.
DateTime AddScaled(const DateTime& d, double value, int64_t scale)
{
    double millis = value * static_cast<double>(scale) + (value >= 0 ? 0.5 : -0.5);
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // The cast to int64_t below relies on this.
    if (!(millis > -static_cast<double>(kMaxMillis) && millis < static_cast<double>(kMaxMillis)))
        RaiseOutOfRange("Value to add was out of range.");
    return AddTicksChecked(d, static_cast<int64_t>(millis) * kTicksPerMillisecond);
}

TimeSpan Span(int64_t ticks)
{
    TimeSpan t;
    t._ticks = ticks;
    return t;
}

// Backs the From methods: value times scale is a count of milliseconds, rounded to a whole one
// with halves away from zero. FromMilliseconds(1.5) gives 2 ms, or 20000 ticks.
TimeSpan Interval(double value, double scale)
{
    // NaN would pass both comparisons of the overflow test below, so it has to be caught first.
    if (std::isnan(value))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(
            nullptr, "TimeSpan does not accept floating point Not-a-Number values."));
    double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
    // The bound is INT64_MAX / 10000, so the product with kTicksPerMillisecond fits. Infinities
    // end here as well.
    if (millis > 922337203685477.0 || millis < -922337203685477.0)
        RaiseOverflow("TimeSpan overflowed because the duration is too long.");
    return Span(static_cast<int64_t>(millis) * kTicksPerMillisecond);
}

} // namespace

// TimeSpan.
void System_TimeSpan_ctor_Int64(TimeSpan* self, int64_t ticks_, const ZentuMethod*) { self->_ticks = ticks_; }

// The parts needn't be in clock range and may be negative; they are simply summed. (1, 90, 0) is
// 3600 + 5400 = 9000 seconds, or 02:30:00.
void System_TimeSpan_ctor_Int32_Int32_Int32(TimeSpan* self, int32_t hours_, int32_t minutes_, int32_t seconds_,
                                            const ZentuMethod*)
{
    int64_t total = static_cast<int64_t>(hours_) * 3600 + static_cast<int64_t>(minutes_) * 60 + seconds_;
    // Tested before scaling, since extreme hours give a total whose tick count would not fit 64
    // bits.
    if (total > INT64_MAX / kTicksPerSecond || total < INT64_MIN / kTicksPerSecond)
        RaiseOutOfRange("TimeSpan overflowed because the duration is too long.");
    self->_ticks = total * kTicksPerSecond;
}

void System_TimeSpan_ctor_Int32_Int32_Int32_Int32_Int32(TimeSpan* self, int32_t days_, int32_t hours_, int32_t minutes_,
                                                        int32_t seconds_, int32_t milliseconds_, const ZentuMethod*)
{
    // The largest int32 arguments stay well inside 64 bits in milliseconds, so the sum can't
    // overflow before it is tested.
    int64_t millis = (static_cast<int64_t>(days_) * 86400 + static_cast<int64_t>(hours_) * 3600 +
                      static_cast<int64_t>(minutes_) * 60 + seconds_) *
                         1000 +
                     milliseconds_;
    if (millis > 922337203685477 || millis < -922337203685477)
        RaiseOutOfRange("TimeSpan overflowed because the duration is too long.");
    self->_ticks = millis * kTicksPerMillisecond;
}

int64_t System_TimeSpan_get_Ticks(TimeSpan* self, const ZentuMethod*) { return self->_ticks; }
// Division truncates toward zero, here and in the parts below, so a negative span has negative
// parts: -90 minutes gives 0 days, -1 hour and -30 minutes.
int32_t System_TimeSpan_get_Days(TimeSpan* self, const ZentuMethod*)
{
    return static_cast<int32_t>(self->_ticks / kTicksPerDay);
}
// The hours left after whole days: a span of 25 hours gives 1, while TotalHours gives 25.
int32_t System_TimeSpan_get_Hours(TimeSpan* self, const ZentuMethod*)
{
    return static_cast<int32_t>((self->_ticks / kTicksPerHour) % 24);
}
int32_t System_TimeSpan_get_Minutes(TimeSpan* self, const ZentuMethod*)
{
    return static_cast<int32_t>((self->_ticks / kTicksPerMinute) % 60);
}
int32_t System_TimeSpan_get_Seconds(TimeSpan* self, const ZentuMethod*)
{
    return static_cast<int32_t>((self->_ticks / kTicksPerSecond) % 60);
}
int32_t System_TimeSpan_get_Milliseconds(TimeSpan* self, const ZentuMethod*)
{
    return static_cast<int32_t>((self->_ticks / kTicksPerMillisecond) % 1000);
}
// The whole span in one unit with its fraction, so 36 hours is 1.5 days. Large tick counts are
// rounded to the precision of a double.
double System_TimeSpan_get_TotalDays(TimeSpan* self, const ZentuMethod*)
{
    return static_cast<double>(self->_ticks) / kTicksPerDay;
}
double System_TimeSpan_get_TotalHours(TimeSpan* self, const ZentuMethod*)
{
    return static_cast<double>(self->_ticks) / kTicksPerHour;
}
double System_TimeSpan_get_TotalMinutes(TimeSpan* self, const ZentuMethod*)
{
    return static_cast<double>(self->_ticks) / kTicksPerMinute;
}
double System_TimeSpan_get_TotalSeconds(TimeSpan* self, const ZentuMethod*)
{
    return static_cast<double>(self->_ticks) / kTicksPerSecond;
}
double System_TimeSpan_get_TotalMilliseconds(TimeSpan* self, const ZentuMethod*)
{
    // The largest tick counts come to a fraction over 922337203685477 ms, so both ends are held at
    // that whole number.
    double millis = static_cast<double>(self->_ticks) / kTicksPerMillisecond;
    if (millis > 922337203685477.0)
        return 922337203685477.0;
    if (millis < -922337203685477.0)
        return -922337203685477.0;
    return millis;
}

// The factor is the number of milliseconds in the unit; Interval does the rounding and the range
// checks.
TimeSpan System_TimeSpan_FromDays_Double(double value_, const ZentuMethod*) { return Interval(value_, 86400000.0); }
TimeSpan System_TimeSpan_FromHours_Double(double value_, const ZentuMethod*) { return Interval(value_, 3600000.0); }
TimeSpan System_TimeSpan_FromMinutes_Double(double value_, const ZentuMethod*) { return Interval(value_, 60000.0); }
TimeSpan System_TimeSpan_FromSeconds_Double(double value_, const ZentuMethod*) { return Interval(value_, 1000.0); }
TimeSpan System_TimeSpan_FromMilliseconds_Double(double value_, const ZentuMethod*) { return Interval(value_, 1.0); }

TimeSpan System_TimeSpan_Add_System_TimeSpan(TimeSpan* self, TimeSpan ts_, const ZentuMethod*)
{
    int64_t result;
    // The builtin reports the overflow instead of performing it, as overflow of a signed addition
    // is undefined in C++.
    if (__builtin_add_overflow(self->_ticks, ts_._ticks, &result))
        RaiseOverflow("TimeSpan overflowed because the duration is too long.");
    return Span(result);
}

TimeSpan System_TimeSpan_Subtract_System_TimeSpan(TimeSpan* self, TimeSpan ts_, const ZentuMethod*)
{
    int64_t result;
    if (__builtin_sub_overflow(self->_ticks, ts_._ticks, &result))
        RaiseOverflow("TimeSpan overflowed because the duration is too long.");
    return Span(result);
}

TimeSpan System_TimeSpan_Negate(TimeSpan* self, const ZentuMethod*)
{
    // INT64_MIN has no positive counterpart in 64 bits, so its negation can't be computed.
    if (self->_ticks == INT64_MIN)
        RaiseOverflow("Negating the minimum value of a twos complement number is invalid.");
    return Span(-self->_ticks);
}

TimeSpan System_TimeSpan_Duration(TimeSpan* self, const ZentuMethod*)
{
    if (self->_ticks == INT64_MIN)
        RaiseOverflow("The duration cannot be returned for TimeSpan.MinValue because the absolute value of "
                      "TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    return Span(self->_ticks < 0 ? -self->_ticks : self->_ticks);
}

int32_t System_TimeSpan_CompareTo_System_TimeSpan(TimeSpan* self, TimeSpan value_, const ZentuMethod*)
{
    return self->_ticks < value_._ticks ? -1 : self->_ticks > value_._ticks ? 1 : 0;
}

// Only a boxed TimeSpan can be equal. The class is compared before unboxing, so a boxed long with
// the same number gives false.
bool System_TimeSpan_Equals_Object(TimeSpan* self, ManagedObject* value_, const ZentuMethod*)
{
    if (value_ == nullptr || value_->klass != zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_TimeSpan))
        return false;
    return static_cast<TimeSpan*>(zentu::vm::ZentuUnbox(value_))->_ticks == self->_ticks;
}

int32_t System_TimeSpan_GetHashCode(TimeSpan* self, const ZentuMethod*)
{
    // Folds the high half into the low one, so that spans differing only in the upper bits can
    // still hash differently.
    return static_cast<int32_t>(self->_ticks) ^ static_cast<int32_t>(self->_ticks >> 32);
}

// Writes [-][d.]hh:mm:ss[.fffffff]. Minus one day, two hours and half a second becomes
// "-1.02:00:00.5000000".
ManagedString* System_TimeSpan_ToString(TimeSpan* self, const ZentuMethod*)
{
    int64_t ticks = self->_ticks;
    std::string text;
    // Negated as unsigned, which is defined for INT64_MIN too and gives its true magnitude of
    // 2^63.
    uint64_t magnitude = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    if (ticks < 0)
        text = "-";
    uint64_t days = magnitude / kTicksPerDay;
    uint64_t rest = magnitude % kTicksPerDay;
    char buffer[64];
    if (days != 0)
        text += std::to_string(days) + ".";
    // rest is less than a day, so the hours need no remainder by 24.
    std::snprintf(buffer, sizeof(buffer), "%02u:%02u:%02u", static_cast<unsigned>(rest / kTicksPerHour),
                  static_cast<unsigned>(rest / kTicksPerMinute % 60),
                  static_cast<unsigned>(rest / kTicksPerSecond % 60));
    text += buffer;
    // The fraction is left out when zero and otherwise written with all seven digits, one tick
    // being the last digit.
    if (uint64_t fraction = rest % kTicksPerSecond; fraction != 0)
    {
        std::snprintf(buffer, sizeof(buffer), ".%07u", static_cast<unsigned>(fraction));
        text += buffer;
    }
    return zentu::vm::ZentuStringNewFromCString(text.c_str());
}

// DateTime.
void System_DateTime_ctor_Int64(DateTime* self, int64_t ticks_, const ZentuMethod*) { *self = Make(ticks_, 0); }
void System_DateTime_ctor_Int64_System_DateTimeKind(DateTime* self, int64_t ticks_, int32_t kind_, const ZentuMethod*)
{
    *self = Make(ticks_, kind_);
}
void System_DateTime_ctor_Int32_Int32_Int32(DateTime* self, int32_t year_, int32_t month_, int32_t day_,
                                            const ZentuMethod*)
{
    *self = Make(DateToTicks(year_, month_, day_), 0);
}
void System_DateTime_ctor_Int32_Int32_Int32_Int32_Int32_Int32(DateTime* self, int32_t year_, int32_t month_,
                                                              int32_t day_, int32_t hour_, int32_t minute_,
                                                              int32_t second_, const ZentuMethod*)
{
    *self = Make(DateToTicks(year_, month_, day_) + TimeToTicks(hour_, minute_, second_), 0);
}
void System_DateTime_ctor_Int32_Int32_Int32_Int32_Int32_Int32_System_DateTimeKind(DateTime* self, int32_t year_,
                                                                                  int32_t month_, int32_t day_,
                                                                                  int32_t hour_, int32_t minute_,
                                                                                  int32_t second_, int32_t kind_,
                                                                                  const ZentuMethod*)
{
    *self = Make(DateToTicks(year_, month_, day_) + TimeToTicks(hour_, minute_, second_), kind_);
}
void System_DateTime_ctor_Int32_Int32_Int32_Int32_Int32_Int32_Int32_System_DateTimeKind(
    DateTime* self, int32_t year_, int32_t month_, int32_t day_, int32_t hour_, int32_t minute_, int32_t second_,
    int32_t millisecond_, int32_t kind_, const ZentuMethod*)
{
    // Checked here because Make sees only the sum, where 1000 ms would quietly carry into the next
    // second.
    if (millisecond_ < 0 || millisecond_ >= 1000)
        RaiseOutOfRange("Valid values are between 0 and 999, inclusive.");
    int64_t ticks =
        DateToTicks(year_, month_, day_) + TimeToTicks(hour_, minute_, second_) + millisecond_ * kTicksPerMillisecond;
    *self = Make(ticks, kind_);
}

int64_t System_DateTime_get_Ticks(DateTime* self, const ZentuMethod*) { return Ticks(*self); }
int32_t System_DateTime_get_Kind(DateTime* self, const ZentuMethod*) { return Kind(*self); }
int32_t System_DateTime_get_Year(DateTime* self, const ZentuMethod*) { return DatePart(Ticks(*self), 0); }
int32_t System_DateTime_get_Month(DateTime* self, const ZentuMethod*) { return DatePart(Ticks(*self), 2); }
int32_t System_DateTime_get_Day(DateTime* self, const ZentuMethod*) { return DatePart(Ticks(*self), 3); }
int32_t System_DateTime_get_DayOfYear(DateTime* self, const ZentuMethod*) { return DatePart(Ticks(*self), 1); }
int32_t System_DateTime_get_Hour(DateTime* self, const ZentuMethod*)
{
    return static_cast<int32_t>(Ticks(*self) / kTicksPerHour % 24);
}
int32_t System_DateTime_get_Minute(DateTime* self, const ZentuMethod*)
{
    return static_cast<int32_t>(Ticks(*self) / kTicksPerMinute % 60);
}
int32_t System_DateTime_get_Second(DateTime* self, const ZentuMethod*)
{
    return static_cast<int32_t>(Ticks(*self) / kTicksPerSecond % 60);
}
int32_t System_DateTime_get_Millisecond(DateTime* self, const ZentuMethod*)
{
    return static_cast<int32_t>(Ticks(*self) / kTicksPerMillisecond % 1000);
}
// 0001-01-01 was a Monday and Sunday is 0, hence the added day. 2000-03-01 gives (730179 + 1) % 7
// = 3, a Wednesday.
int32_t System_DateTime_get_DayOfWeek(DateTime* self, const ZentuMethod*)
{
    return static_cast<int32_t>((Ticks(*self) / kTicksPerDay + 1) % 7);
}
DateTime System_DateTime_get_Date(DateTime* self, const ZentuMethod*)
{
    int64_t ticks = Ticks(*self);
    DateTime d;
    // Cuts the ticks back to midnight and puts the kind bits on again, so a local date stays
    // local.
    d.dateData = static_cast<uint64_t>(ticks - ticks % kTicksPerDay) | (self->dateData & ~kTicksMask);
    return d;
}
TimeSpan System_DateTime_get_TimeOfDay(DateTime* self, const ZentuMethod*) { return Span(Ticks(*self) % kTicksPerDay); }

DateTime System_DateTime_get_UtcNow(const ZentuMethod*) { return Make(zentu::os::ZentuOsUtcTicks(), 1); }
DateTime System_DateTime_get_Now(const ZentuMethod*) { return LocalFromUtc(zentu::os::ZentuOsUtcTicks()); }
// Goes through Now, so the day is the one in the local zone, which near midnight can differ from
// the UTC day.
DateTime System_DateTime_get_Today(const ZentuMethod* method)
{
    DateTime now = System_DateTime_get_Now(method);
    return System_DateTime_get_Date(&now, method);
}

bool System_DateTime_IsLeapYear_Int32(int32_t year_, const ZentuMethod*)
{
    if (year_ < 1 || year_ > 9999)
        RaiseOutOfRange("Year must be between 1 and 9999.");
    return IsLeap(year_);
}

int32_t System_DateTime_DaysInMonth_Int32_Int32(int32_t year_, int32_t month_, const ZentuMethod*)
{
    // Both checks guard what follows: a month outside 1..12 would index past the table.
    if (month_ < 1 || month_ > 12)
        RaiseOutOfRange("Month must be between one and twelve.");
    if (year_ < 1 || year_ > 9999)
        RaiseOutOfRange("Year must be between 1 and 9999.");
    const int* days = IsLeap(year_) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month_] - days[month_ - 1];
}

// Relabels the value and leaves the clock reading alone; no offset is applied. Make builds the
// bits afresh, so a first-pass mark is lost even when the new kind is local.
DateTime System_DateTime_SpecifyKind_System_DateTime_System_DateTimeKind(DateTime value_, int32_t kind_,
                                                                         const ZentuMethod*)
{
    return Make(Ticks(value_), kind_);
}

DateTime System_DateTime_Add_System_TimeSpan(DateTime* self, TimeSpan value_, const ZentuMethod*)
{
    return AddTicksChecked(*self, value_._ticks);
}
DateTime System_DateTime_AddTicks_Int64(DateTime* self, int64_t value_, const ZentuMethod*)
{
    return AddTicksChecked(*self, value_);
}
DateTime System_DateTime_AddDays_Double(DateTime* self, double value_, const ZentuMethod*)
{
    return AddScaled(*self, value_, 86400000);
}
DateTime System_DateTime_AddHours_Double(DateTime* self, double value_, const ZentuMethod*)
{
    return AddScaled(*self, value_, 3600000);
}
DateTime System_DateTime_AddMinutes_Double(DateTime* self, double value_, const ZentuMethod*)
{
    return AddScaled(*self, value_, 60000);
}
DateTime System_DateTime_AddSeconds_Double(DateTime* self, double value_, const ZentuMethod*)
{
    return AddScaled(*self, value_, 1000);
}
DateTime System_DateTime_AddMilliseconds_Double(DateTime* self, double value_, const ZentuMethod*)
{
    return AddScaled(*self, value_, 1);
}

// Moves the month, keeps the time of day and the kind bits, and shortens the day where the new
// month is too short: 31 January plus one month is the last day of February.
DateTime System_DateTime_AddMonths_Int32(DateTime* self, int32_t months_, const ZentuMethod*)
{
    if (months_ < -120000 || months_ > 120000)
        RaiseOutOfRange("Months value must be between +/-120000.");
    int64_t ticks = Ticks(*self);
    int y = DatePart(ticks, 0);
    int m = DatePart(ticks, 2);
    int d = DatePart(ticks, 3);
    // A month index from zero, relative to January of the starting year.
    int i = m - 1 + months_;
    if (i >= 0)
    {
        m = i % 12 + 1;
        y += i / 12;
    }
    else
    {
        // C++ remainders are negative here, so the month counts back from December. March minus 5
        // gives i = -3: month 12 + (-2) = 10, year -14 / 12 = -1, October of the year before.
        m = 12 + (i + 1) % 12;
        y += (i - 11) / 12;
    }
    // Has to come before the day limit and DateToTicks, which expect a real year.
    if (y < 1 || y > 9999)
        RaiseOutOfRange("The added or subtracted value results in an un-representable DateTime.");
    const int* days = IsLeap(y) ? kDaysToMonth366 : kDaysToMonth365;
    int limit = days[m] - days[m - 1];
    if (d > limit)
        d = limit;
    DateTime r;
    r.dateData = static_cast<uint64_t>(DateToTicks(y, m, d) + ticks % kTicksPerDay) | (self->dateData & ~kTicksMask);
    return r;
}

DateTime System_DateTime_AddYears_Int32(DateTime* self, int32_t value_, const ZentuMethod* method)
{
    // Limits the years so that the multiplication stays within the 120000 months AddMonths takes.
    // 29 February moved to a common year becomes 28 February.
    if (value_ < -10000 || value_ > 10000)
        RaiseOutOfRange("Years value must be between +/-10000.");
    return System_DateTime_AddMonths_Int32(self, value_ * 12, method);
}

// The plain difference of the two clock readings. Kinds are ignored, so convert both values to UTC
// first when they may differ. It can't overflow, as both tick counts are in 0..kMaxTicks.
TimeSpan System_DateTime_Subtract_System_DateTime(DateTime* self, DateTime value_, const ZentuMethod*)
{
    return Span(Ticks(*self) - Ticks(value_));
}

DateTime System_DateTime_Subtract_System_TimeSpan(DateTime* self, TimeSpan value_, const ZentuMethod*)
{
    // This one value can't be negated below.
    if (value_._ticks == INT64_MIN)
        RaiseOutOfRange("The added or subtracted value results in an un-representable DateTime.");
    return AddTicksChecked(*self, -value_._ticks);
}

DateTime System_DateTime_ToUniversalTime(DateTime* self, const ZentuMethod*)
{
    // Only a UTC value is returned as it is. One of unspecified kind is taken as local time and
    // converted.
    if (Kind(*self) == 1)
        return *self;
    return Make(ClampTicks(Ticks(*self) - OffsetOfLocal(*self)), 1);
}

DateTime System_DateTime_ToLocalTime(DateTime* self, const ZentuMethod*)
{
    // Here an unspecified kind is taken as UTC, the opposite of ToUniversalTime, so calling either
    // one on such a value shifts it.
    if (Kind(*self) == 2)
        return *self;
    return LocalFromUtc(Ticks(*self));
}

// A local value is stored as its UTC ticks (wrapped below zero into the ceiling) with the local bit.
int64_t System_DateTime_ToBinary(DateTime* self, const ZentuMethod*)
{
    if (Kind(*self) != 2)
        return static_cast<int64_t>(self->dateData);
    // Storing the UTC instant lets the value be read back as the same moment under another zone.
    int64_t utc = Ticks(*self) - OffsetOfLocal(*self);
    // Near the start of the range the instant can fall before year 1: 0001-01-01 00:00 at +1 h is
    // -36000000000 ticks. Adding 2^62 makes it fit the tick bits.
    if (utc < 0)
        utc += kTicksCeiling;
    // Only the plain local bit is written. The first-pass mark isn't needed, since the UTC ticks
    // already tell the two passes apart.
    return static_cast<int64_t>(static_cast<uint64_t>(utc) | kKindLocal);
}

DateTime System_DateTime_FromBinary_Int64(int64_t dateData_, const ZentuMethod*)
{
    const uint64_t bits = static_cast<uint64_t>(dateData_);
    if ((bits & kKindLocal) != 0)
    {
        int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
        // Tick values in the last day below 2^62 lie far above kMaxTicks, so they can only be
        // wrapped negative instants.
        if (ticks > kTicksCeiling - kTicksPerDay)
            ticks -= kTicksCeiling;
        // Only the lookup uses the clamped ticks; the offset is then added to the real ones, so a
        // wrapped instant gets its local time back.
        const int64_t offset = OffsetAtUtc(ClampTicks(ticks));
        ticks += offset;
        // Still before year 1 when this zone's offset is smaller than the one it was written
        // under. Adding a day keeps the time of day and moves it to the first date.
        if (ticks < 0)
            ticks += kTicksPerDay;
        if (ticks < 0 || ticks > kMaxTicks)
            zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(
                "dateData", "The binary data must result in a DateTime with ticks between DateTime.MinValue.Ticks and "
                            "DateTime.MaxValue.Ticks."));
        // Passes the offset of the actual instant, from which the first-pass mark is worked out
        // again.
        return LocalWithOffset(ticks, offset);
    }
    int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    if (ticks > kMaxTicks)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(
            "dateData", "The binary data must result in a DateTime with ticks between DateTime.MinValue.Ticks and "
                        "DateTime.MaxValue.Ticks."));
    DateTime d;
    // The bits are taken over unchanged, so unspecified and UTC values come back exactly as
    // ToBinary gave them.
    d.dateData = bits;
    return d;
}

// Orders by clock reading alone. Kinds and offsets play no part, so noon local and noon UTC
// compare as equal.
int32_t System_DateTime_CompareTo_System_DateTime(DateTime* self, DateTime value_, const ZentuMethod*)
{
    int64_t a = Ticks(*self), b = Ticks(value_);
    return a < b ? -1 : a > b ? 1 : 0;
}

bool System_DateTime_Equals_Object(DateTime* self, ManagedObject* value_, const ZentuMethod*)
{
    if (value_ == nullptr || value_->klass != zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_DateTime))
        return false;
    return Ticks(*static_cast<DateTime*>(zentu::vm::ZentuUnbox(value_))) == Ticks(*self);
}

int32_t System_DateTime_GetHashCode(DateTime* self, const ZentuMethod*)
{
    // Hashes the ticks without the kind bits, because Equals ignores the kind and equal values
    // must have equal hashes.
    int64_t ticks = Ticks(*self);
    return static_cast<int32_t>(ticks) ^ static_cast<int32_t>(ticks >> 32);
}
