// System.DateTime and TimeSpan: the calendar, kinds, arithmetic and the binary form of each kind, local
// values in a zone with daylight saving time included.
#include <cstdlib>
#include <ctime>

#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_date_time_tests
{

using namespace zentu::test::corlib;

namespace
{

using DateTime = System_DateTime_t;
using TimeSpan = System_TimeSpan_t;

// Ticks are 100-nanosecond steps counted from 0001-01-01 00:00. 2000-01-01 lies 730119 days after
// that, and 730119 * 864000000000 ticks per day gives this value.
constexpr int64_t kTicks2000 = 630822816000000000; // 2000-01-01 00:00
// 3600 seconds of 10000000 ticks each. The expected values below are built from this, from
// 600000000 for a minute and from 10000000 for a second.
constexpr int64_t kTicksPerHour = 36000000000;
// Bit 63 marks a local value in the 64-bit forms. In dateData the two top bits hold the kind and
// the lower 62 the ticks, so the tests shift by 62 to see the kind bits and mask with 3 << 62 to
// clear them.
constexpr uint64_t kLocalBit = 0x8000000000000000ull;

// Builds a value from its parts through the runtime's constructor. The kind is 0 for unspecified,
// 1 for UTC and 2 for local. Parts out of range raise a managed exception that passes through to
// the caller, which the tests of bad input depend on.
DateTime Date(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int kind = 0)
{
    DateTime t;
    System_DateTime_ctor_Int32_Int32_Int32_Int32_Int32_Int32_System_DateTimeKind(&t, y, m, d, h, mi, s, kind, nullptr);
    return t;
}

// Central European time with its summer rule, written as a POSIX zone so no zone files are needed.
class CentralEuropeanZone
{
public:
    // Sets the zone for the whole process, so the object has to live as long as the conversions of
    // its test. A POSIX offset counts westwards, so CET-1 is one hour east of UTC. Summer time
    // runs from the last Sunday of March at 02:00, the default hour, to the last Sunday of October
    // at 03:00 summer time.
    CentralEuropeanZone()
    {
        // The text is copied into m_Old before setenv runs, because the pointer from getenv may no
        // longer be valid once the variable changes.
        const char* old = std::getenv("TZ");
        m_HadOld = old != nullptr;
        if (m_HadOld)
            m_Old = old;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        // Makes the C library read the changed TZ. Without it, conversions could go on using the
        // zone read earlier.
        tzset();
    }
    // Puts the earlier zone back, or removes TZ if there was none, and has the C library read it
    // again so that later tests run in the zone they would have had.
    ~CentralEuropeanZone()
    {
        if (m_HadOld)
            setenv("TZ", m_Old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Tells an unset TZ from one set to an empty text. The two can mean different zones, so m_Old
    // alone could not say what to restore.
    bool m_HadOld = false;
    std::string m_Old;
};

TEST_F(CorlibTest, DateTimeCalendarParts)
{
    DateTime t = Date(2000, 1, 1);
    EXPECT_EQ(System_DateTime_get_Ticks(&t, nullptr), kTicks2000);
    DateTime leap = Date(2024, 2, 29, 13, 45, 30);
    EXPECT_EQ(System_DateTime_get_Year(&leap, nullptr), 2024);
    EXPECT_EQ(System_DateTime_get_Month(&leap, nullptr), 2);
    EXPECT_EQ(System_DateTime_get_Day(&leap, nullptr), 29);
    // 31 days of January plus 29 make day 60, so the leap day itself is counted.
    EXPECT_EQ(System_DateTime_get_DayOfYear(&leap, nullptr), 60);
    EXPECT_EQ(System_DateTime_get_DayOfWeek(&leap, nullptr), 4); // a Thursday
    EXPECT_EQ(System_DateTime_get_Hour(&leap, nullptr), 13);
    EXPECT_EQ(System_DateTime_get_Minute(&leap, nullptr), 45);
    EXPECT_EQ(System_DateTime_get_Second(&leap, nullptr), 30);
    DateTime last = Date(9999, 12, 31, 23, 59, 59);
    // 9999 is not a leap year, so its last day is number 365.
    EXPECT_EQ(System_DateTime_get_DayOfYear(&last, nullptr), 365);
    DateTime first = Date(1, 1, 1);
    // The first representable day is the origin of the tick count. Days of the week count from
    // Sunday as 0, which makes this Monday 1.
    EXPECT_EQ(System_DateTime_get_Ticks(&first, nullptr), 0);
    EXPECT_EQ(System_DateTime_get_DayOfWeek(&first, nullptr), 1); // a Monday

    // A century year is a leap year when 400 divides it: 2000 is one and 1900 is not.
    EXPECT_TRUE(System_DateTime_IsLeapYear_Int32(2000, nullptr));
    EXPECT_FALSE(System_DateTime_IsLeapYear_Int32(1900, nullptr));
    EXPECT_EQ(System_DateTime_DaysInMonth_Int32_Int32(2023, 2, nullptr), 28);
    // Each row breaks one limit: 29 February in a common year, month 13, year 0, year 10000 and
    // hour 24. The rest of the row is valid, so a failure points at that one check.
    struct Bad
    {
        int y, m, d, h;
    } bad[] = {{2023, 2, 29, 0}, {2024, 13, 1, 0}, {0, 1, 1, 0}, {10000, 1, 1, 0}, {2024, 1, 1, 24}};
    for (const Bad& b : bad)
        EXPECT_EQ(CaughtClass([&] { Date(b.y, b.m, b.d, b.h); }), "ArgumentOutOfRangeException") << b.y << "-" << b.m;
    // A kind beyond 2 raises ArgumentException itself, unlike the date parts, which raise its
    // subclass for ranges.
    EXPECT_EQ(CaughtClass([] { Date(2024, 1, 1, 0, 0, 0, 3); }), "ArgumentException");
}

TEST_F(CorlibTest, DateTimeArithmetic)
{
    DateTime jan31 = Date(2024, 1, 31, 8);
    // The day is cut to the length of the target month: 31 January plus one month is 29 February
    // 2024. The time of day, 08:00, is kept.
    DateTime feb = System_DateTime_AddMonths_Int32(&jan31, 1, nullptr);
    EXPECT_EQ(System_DateTime_get_Day(&feb, nullptr), 29);
    EXPECT_EQ(System_DateTime_get_Hour(&feb, nullptr), 8);
    // Going back 13 months crosses two year boundaries, from January 2024 to December 2022.
    // December has a day 31, so nothing is cut.
    DateTime back = System_DateTime_AddMonths_Int32(&jan31, -13, nullptr);
    EXPECT_EQ(System_DateTime_get_Year(&back, nullptr), 2022);
    EXPECT_EQ(System_DateTime_get_Month(&back, nullptr), 12);
    DateTime leap = Date(2024, 2, 29);
    // 2025 has no 29 February, so adding a year to the leap day gives the 28th.
    DateTime next = System_DateTime_AddYears_Int32(&leap, 1, nullptr);
    EXPECT_EQ(System_DateTime_get_Day(&next, nullptr), 28);
    // Midnight of 29 February plus a day and a half is 1 March at 12:00. The subtraction below
    // turns this back into exactly 36 hours.
    DateTime later = System_DateTime_AddDays_Double(&leap, 1.5, nullptr);
    EXPECT_EQ(System_DateTime_get_Day(&later, nullptr), 1);
    EXPECT_EQ(System_DateTime_get_Hour(&later, nullptr), 12);
    TimeSpan span = System_DateTime_Subtract_System_DateTime(&later, leap, nullptr);
    EXPECT_EQ(span._ticks, 36 * kTicksPerHour);
    DateTime last = Date(9999, 12, 31);
    // One day past 9999-12-31 is out of range as a sum. 1e20 days does not even fit in a 64-bit
    // tick count, so that double has to be refused before it is converted.
    EXPECT_EQ(CaughtClass([&] { System_DateTime_AddDays_Double(&last, 1, nullptr); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(CaughtClass([&] { System_DateTime_AddDays_Double(&last, 1e20, nullptr); }),
              "ArgumentOutOfRangeException");

    TimeSpan t;
    // The arguments are days, hours, minutes, seconds and milliseconds. The text puts a point
    // after the days and writes the 500 milliseconds as seven fraction digits.
    System_TimeSpan_ctor_Int32_Int32_Int32_Int32_Int32(&t, 1, 2, 3, 4, 500, nullptr);
    EXPECT_EQ(Text(System_TimeSpan_ToString(&t, nullptr)), "1.02:03:04.5000000");
    EXPECT_EQ(System_TimeSpan_get_Hours(&t, nullptr), 2);
    EXPECT_EQ(System_TimeSpan_get_Milliseconds(&t, nullptr), 500);
    // A negative span shows one sign in front of the whole text, and its parts are written without
    // signs.
    TimeSpan negative = System_TimeSpan_FromSeconds_Double(-1, nullptr);
    EXPECT_EQ(Text(System_TimeSpan_ToString(&negative, nullptr)), "-00:00:01");
    EXPECT_EQ(System_TimeSpan_FromSeconds_Double(1.5, nullptr)._ticks, 15000000);
    // 1e10 days is about 8.6e21 ticks, while a signed 64-bit count ends near 9.2e18. The message
    // is checked here as well as the class.
    EXPECT_EQ(zentu::test::Raised([] { System_TimeSpan_FromDays_Double(1e10, nullptr); }),
              "OverflowException: TimeSpan overflowed because the duration is too long.");
    TimeSpan minimum;
    // The smallest 64-bit value has no positive counterpart, so negating it must raise instead of
    // wrapping back to itself. Adding minus one second to it would pass the lower end in the same
    // way.
    minimum._ticks = INT64_MIN;
    EXPECT_EQ(CaughtClass([&] { System_TimeSpan_Negate(&minimum, nullptr); }), "OverflowException");
    EXPECT_EQ(CaughtClass([&] { System_TimeSpan_Add_System_TimeSpan(&minimum, negative, nullptr); }),
              "OverflowException");
}

// On 2024-10-27 central European clocks go back from 03:00 summer time to 02:00: 02:30 is shown at 00:30
// and again at 01:30 UTC. The first reading keeps that in its kind bits, so it converts back to its own
// instant instead of the one an hour later.
TEST_F(CorlibTest, DateTimeLocalValuesInARepeatedHour)
{
    // Declared before the conversions because the local values, and the readings back further
    // down, depend on this zone being in force.
    CentralEuropeanZone zone;
    // The two instants are an hour apart but give one clock time: 00:30 plus two hours of summer
    // time and 01:30 plus one hour of standard time are both 02:30.
    const DateTime firstUtc = Date(2024, 10, 27, 0, 30, 0, 1);
    const DateTime secondUtc = Date(2024, 10, 27, 1, 30, 0, 1);
    DateTime first = System_DateTime_ToLocalTime(const_cast<DateTime*>(&firstUtc), nullptr);
    DateTime second = System_DateTime_ToLocalTime(const_cast<DateTime*>(&secondUtc), nullptr);
    // Only the ticks of this value are used, and they leave out the kind bits, so its unspecified
    // kind does not matter.
    DateTime wallClockTime = Date(2024, 10, 27, 2, 30);
    const int64_t wallClock = System_DateTime_get_Ticks(&wallClockTime, nullptr);
    EXPECT_EQ(System_DateTime_get_Ticks(&first, nullptr), wallClock);
    EXPECT_EQ(System_DateTime_get_Ticks(&second, nullptr), wallClock);
    // The top two bits are 3 for the first reading of a repeated hour and 2 for any other local
    // value. Kind reports 2 for both, so the difference shows only in dateData.
    EXPECT_EQ(first.dateData >> 62, 3u) << "local, first reading";
    EXPECT_EQ(second.dateData >> 62, 2u);
    EXPECT_EQ(System_DateTime_get_Kind(&first, nullptr), 2);
    // Comparison looks at the ticks without the kind bits. The two values are therefore equal
    // although they stand for instants an hour apart.
    EXPECT_EQ(System_DateTime_CompareTo_System_DateTime(&first, second, nullptr), 0) << "the same wall-clock time";

    DateTime firstBack = System_DateTime_ToUniversalTime(&first, nullptr);
    DateTime secondBack = System_DateTime_ToUniversalTime(&second, nullptr);
    // Comparing the raw data checks ticks and kind together, so both values must come back as UTC
    // and at their own instant.
    EXPECT_EQ(firstBack.dateData, firstUtc.dateData);
    EXPECT_EQ(secondBack.dateData, secondUtc.dateData);
    // The binary form is the UTC instant with the local bit; reading it back marks the first reading again.
    const int64_t binary = System_DateTime_ToBinary(&first, nullptr);
    // The mask clears the UTC kind, leaving the 62 bits of ticks, and then bit 63 alone is set.
    // The mark of the first reading is not stored: the UTC instant already tells the two readings
    // apart.
    EXPECT_EQ(static_cast<uint64_t>(binary), static_cast<uint64_t>(firstUtc.dateData & ~(3ull << 62)) | kLocalBit);
    DateTime restored = System_DateTime_FromBinary_Int64(binary, nullptr);
    EXPECT_EQ(restored.dateData, first.dateData);
    // Arithmetic keeps the kind bits; a local value made from its parts takes the standard reading.
    DateTime later = System_DateTime_AddMinutes_Double(&first, 10, nullptr);
    // Ten minutes later is 02:40, still inside the repeated hour and still carrying the mark.
    EXPECT_EQ(later.dateData >> 62, 3u);
    // The parts cannot say which 02:30 is meant. The standard offset of one hour is used, which
    // gives 01:30 UTC, the second instant.
    DateTime made = Date(2024, 10, 27, 2, 30, 0, 2);
    DateTime madeUtc = System_DateTime_ToUniversalTime(&made, nullptr);
    EXPECT_EQ(madeUtc.dateData, secondUtc.dateData);
    // An hour shown once is never marked.
    const DateTime summerUtc = Date(2024, 10, 26, 23, 30, 0, 1);
    // 23:30 UTC plus two hours is 01:30 on the 27th, half an hour before the repeated hour begins,
    // so the kind bits are the plain local 2.
    DateTime summer = System_DateTime_ToLocalTime(const_cast<DateTime*>(&summerUtc), nullptr);
    EXPECT_EQ(summer.dateData >> 62, 2u);
}

TEST_F(CorlibTest, DateTimeBinaryFormOfEachKind)
{
    // Fixes the offsets the cases below expect: two hours in July and one in January.
    CentralEuropeanZone zone;
    // Unspecified and UTC values keep their bits.
    DateTime unspecified = Date(2024, 7, 1, 12);
    // An unspecified value has both kind bits clear, so its binary form is simply the tick count.
    int64_t raw = System_DateTime_ToBinary(&unspecified, nullptr);
    EXPECT_EQ(raw, System_DateTime_get_Ticks(&unspecified, nullptr));
    DateTime utc = Date(2024, 7, 1, 12, 0, 0, 1);
    int64_t utcBinary = System_DateTime_ToBinary(&utc, nullptr);
    // UTC is kind 1 in the top two bits, which is bit 62 of the whole value.
    EXPECT_EQ(static_cast<uint64_t>(utcBinary),
              static_cast<uint64_t>(System_DateTime_get_Ticks(&utc, nullptr)) | 0x4000000000000000ull);
    DateTime utcBack = System_DateTime_FromBinary_Int64(utcBinary, nullptr);
    EXPECT_EQ(System_DateTime_get_Kind(&utcBack, nullptr), 1);
    EXPECT_EQ(utcBack.dateData, utc.dateData);

    // A local summer value is stored as UTC ticks (two hours earlier), a winter one an hour earlier.
    struct Case
    {
        DateTime local;
        int64_t offsetHours;
    } cases[] = {{Date(2024, 7, 1, 12, 0, 0, 2), 2}, {Date(2024, 1, 15, 9, 30, 0, 2), 1}};
    for (Case& c : cases)
    {
        // The ticks are moved to UTC before the local bit is set: 12:00 on 1 July is stored as
        // 10:00, and 09:30 on 15 January as 08:30.
        int64_t binary = System_DateTime_ToBinary(&c.local, nullptr);
        int64_t ticks = System_DateTime_get_Ticks(&c.local, nullptr);
        EXPECT_EQ(static_cast<uint64_t>(binary),
                  static_cast<uint64_t>(ticks - c.offsetHours * kTicksPerHour) | kLocalBit);
        // Reading back adds the offset of the zone in force at that time, so the same local ticks
        // return only because the zone has not changed since the value was written.
        DateTime back = System_DateTime_FromBinary_Int64(binary, nullptr);
        EXPECT_EQ(System_DateTime_get_Kind(&back, nullptr), 2);
        EXPECT_EQ(System_DateTime_get_Ticks(&back, nullptr), ticks);
        // The same offset must come out of the direct conversions, so that the binary form and
        // ToUniversalTime agree on the instant.
        DateTime universal = System_DateTime_ToUniversalTime(&c.local, nullptr);
        EXPECT_EQ(System_DateTime_get_Ticks(&universal, nullptr), ticks - c.offsetHours * kTicksPerHour);
        DateTime again = System_DateTime_ToLocalTime(&universal, nullptr);
        EXPECT_EQ(System_DateTime_get_Ticks(&again, nullptr), ticks);
    }
    // The first local instant lies before UTC's first: its UTC ticks wrap below the ceiling and come back.
    DateTime earliest;
    // Tick 0 as a local time is one hour before tick 0 in UTC. The count of -36000000000 is kept
    // in 62 bits as 2^62 minus one hour. That is above the highest valid tick count, so a reader
    // can tell it from a real date.
    System_DateTime_ctor_Int64_System_DateTimeKind(&earliest, 0, 2, nullptr);
    int64_t wrapped = System_DateTime_ToBinary(&earliest, nullptr);
    EXPECT_EQ(static_cast<uint64_t>(wrapped), (0x4000000000000000ull - kTicksPerHour) | kLocalBit);
    DateTime earliestBack = System_DateTime_FromBinary_Int64(wrapped, nullptr);
    EXPECT_EQ(System_DateTime_get_Ticks(&earliestBack, nullptr), 0);

    // This is one tick past the last moment of 9999-12-31, with both kind bits clear, so it is
    // refused as a tick count and not for its kind.
    EXPECT_EQ(CaughtClass([] { System_DateTime_FromBinary_Int64(3155378976000000000, nullptr); }), "ArgumentException");

    // Now is UtcNow in the local zone.
    DateTime now = System_DateTime_get_Now(nullptr);
    // The two clock readings are taken one after the other and cannot be expected to match. The
    // check allows up to a minute between them, which still catches an offset wrong by an hour.
    DateTime utcNow = System_DateTime_get_UtcNow(nullptr);
    EXPECT_EQ(System_DateTime_get_Kind(&now, nullptr), 2);
    EXPECT_EQ(System_DateTime_get_Kind(&utcNow, nullptr), 1);
    DateTime nowUtc = System_DateTime_ToUniversalTime(&now, nullptr);
    int64_t difference = System_DateTime_get_Ticks(&utcNow, nullptr) - System_DateTime_get_Ticks(&nowUtc, nullptr);
    EXPECT_LT(std::llabs(difference), 60 * 10000000ll);
}

// ---- DateTime text under DateTimeStyles ----

ManagedObject* InvariantProvider()
{
    return reinterpret_cast<ManagedObject*>(System_Globalization_CultureInfo_get_InvariantCulture(nullptr));
}

// Reads text in one format under the invariant culture. Faults come out as managed exceptions, so
// the tests wrap this call in CaughtClass to see the class.
DateTime ReadExact(const char* s, const char* format, int32_t styles)
{
    return System_DateTime_ParseExact_String_String_System_IFormatProvider_System_Globalization_DateTimeStyles(
        S(s), S(format), InvariantProvider(), styles, nullptr);
}

// Each style is a bit of its own, so styles combine with |. Some pairs contradict each other and
// are refused, as the end of the next test but one checks.
constexpr int32_t kLeadingWhite = 1, kTrailingWhite = 2, kInnerWhite = 4, kNoCurrentDate = 8, kToUniversal = 16,
                  kAssumeLocal = 32, kAssumeUniversal = 64, kRoundtrip = 128;

// Text with a zone and the styles decide the kind and the clock time (in CET, one hour east of UTC in March).
TEST_F(CorlibTest, DateTimeParseZonesAndStyles)
{
    CentralEuropeanZone zone;
    // Each row gives a text, its format and styles, then the kind and clock time expected. For
    // example, 14:07 at -02:30 is 16:37 UTC, and 14:07 at +05:00 is 09:07 UTC, shown as 10:07 in
    // this zone. The round-trip style keeps a Z as UTC but still turns a numeric offset into local
    // time.
    struct Case
    {
        const char* text;
        const char* format;
        int32_t styles;
        int kind;
        int hour;
        // Whole-hour offsets leave the minute at 7, so only the row with the half-hour offset
        // gives its own, 37.
        int minute = 7;
    } cases[] = {
        {"2024-03-05T14:07:09.0000000Z", "o", 0, 2, 15},
        {"2024-03-05T14:07:09.0000000Z", "o", kRoundtrip, 1, 14},
        {"2024-03-05T14:07:09.0000000Z", "o", kToUniversal, 1, 14},
        {"2024-03-05T14:07:09.0000000+05:00", "o", 0, 2, 10},
        {"2024-03-05T14:07:09.0000000+05:00", "o", kRoundtrip, 2, 10},
        {"2024-03-05T14:07:09.0000000-02:30", "o", kToUniversal, 1, 16, 37},
        {"2024-03-05T14:07:09.0000000", "o", kRoundtrip, 0, 14},
        {"2024-03-05 14:07:09", "yyyy-MM-dd HH:mm:ss", 0, 0, 14},
        {"2024-03-05 14:07:09", "yyyy-MM-dd HH:mm:ss", kAssumeUniversal, 2, 15},
        {"2024-03-05 14:07:09", "yyyy-MM-dd HH:mm:ss", kAssumeUniversal | kToUniversal, 1, 14},
        {"2024-03-05 14:07:09", "yyyy-MM-dd HH:mm:ss", kAssumeLocal, 2, 14},
        {"2024-03-05 14:07:09", "yyyy-MM-dd HH:mm:ss", kAssumeLocal | kToUniversal, 1, 13},
        {"2024-03-05 14:07:09 +01", "yyyy-MM-dd HH:mm:ss z", kToUniversal, 1, 13},
        // Exactly in "u" or "r" the Z and GMT are part of the pattern, not a zone.
        {"2024-03-05 14:07:09Z", "u", 0, 0, 14},
        {"Tue, 05 Mar 2024 14:07:09 GMT", "r", 0, 0, 14},
    };
    for (const Case& c : cases)
    {
        DateTime d = ReadExact(c.text, c.format, c.styles);
        EXPECT_EQ(System_DateTime_get_Kind(&d, nullptr), c.kind) << c.text << " " << c.styles;
        EXPECT_EQ(System_DateTime_get_Hour(&d, nullptr), c.hour) << c.text << " " << c.styles;
        EXPECT_EQ(System_DateTime_get_Minute(&d, nullptr), c.minute) << c.text;
    }
    // The general parse takes a zone wherever the text names one, GMT and Z included.
    for (const char* text : {"Tue, 05 Mar 2024 14:07:09 GMT", "2024-03-05 14:07:09Z", "2024-03-05T14:07:09Z",
                             "2024-03-05T15:07:09+01:00", "2024-03-05T14:07:09.5Z"})
    {
        // The texts name the same hour and minute, 14:07 UTC, in different ways. Without a style
        // the result is local, 15:07 here, and with kToUniversal below it stays at 14:07 with the
        // UTC kind.
        DateTime d = System_DateTime_Parse_String_System_IFormatProvider(S(text), InvariantProvider(), nullptr);
        EXPECT_EQ(System_DateTime_get_Kind(&d, nullptr), 2) << text;
        EXPECT_EQ(System_DateTime_get_Hour(&d, nullptr), 15) << text;
        DateTime u = System_DateTime_Parse_String_System_IFormatProvider_System_Globalization_DateTimeStyles(
            S(text), InvariantProvider(), kToUniversal, nullptr);
        EXPECT_EQ(System_DateTime_get_Kind(&u, nullptr), 1) << text;
        EXPECT_EQ(System_DateTime_get_Hour(&u, nullptr), 14) << text;
    }
}

TEST_F(CorlibTest, DateTimeParseExactWhiteSpaceMissingDatesAndFaults)
{
    // White space only where the styles allow it.
    EXPECT_EQ(CaughtClass([] { ReadExact(" 2024-03-05", "yyyy-MM-dd", 0); }), "FormatException");
    // Each style covers its own place: leading white space does not allow a trailing blank, and
    // both together do not allow blanks around a separator.
    EXPECT_EQ(CaughtClass([] { ReadExact("2024-03-05 ", "yyyy-MM-dd", kLeadingWhite); }), "FormatException");
    EXPECT_EQ(CaughtClass([] { ReadExact("2024 - 03-05", "yyyy-MM-dd", kLeadingWhite | kTrailingWhite); }),
              "FormatException");
    for (auto [text, styles] : {std::pair{" \t2024-03-05", kLeadingWhite}, std::pair{"2024-03-05  ", kTrailingWhite},
                                std::pair{" 2024 - 03 -05 ", kLeadingWhite | kTrailingWhite | kInnerWhite}})
    {
        DateTime d = ReadExact(text, "yyyy-MM-dd", styles);
        DateTime expected = Date(2024, 3, 5);
        EXPECT_EQ(System_DateTime_get_Ticks(&d, nullptr), System_DateTime_get_Ticks(&expected, nullptr)) << text;
    }

    // A time alone falls on today, or on 0001-01-01 under NoCurrentDateDefault; a missing year is this year.
    DateTime now = System_DateTime_get_Now(nullptr);
    // The date parts are compared with today's instead of exact ticks, since the expected day
    // changes with every run.
    DateTime timeOnly = ReadExact("10:30", "HH:mm", 0);
    EXPECT_EQ(System_DateTime_get_Year(&timeOnly, nullptr), System_DateTime_get_Year(&now, nullptr));
    EXPECT_EQ(System_DateTime_get_DayOfYear(&timeOnly, nullptr), System_DateTime_get_DayOfYear(&now, nullptr));
    DateTime noDate = ReadExact("10:30", "HH:mm", kNoCurrentDate);
    // With the date at 0001-01-01 the ticks are just the time of day: ten hours and thirty
    // minutes.
    EXPECT_EQ(System_DateTime_get_Ticks(&noDate, nullptr), 10 * kTicksPerHour + 30 * 600000000ll);
    DateTime monthDay = ReadExact("March 05", "M", 0);
    EXPECT_EQ(System_DateTime_get_Year(&monthDay, nullptr), System_DateTime_get_Year(&now, nullptr));
    EXPECT_EQ(System_DateTime_get_Month(&monthDay, nullptr), 3);

    // Twelve-hour clocks, a point before a trimmed fraction, two-digit years and eras.
    struct Case
    {
        // These cases are read with kNoCurrentDate, so the expected ticks are the time of day.
        // 12:30 AM is 30 minutes after midnight and 12:30 PM is twelve hours more. With FFF both
        // the fraction and its point may be absent, and .5 adds 5000000 ticks.
        const char* text;
        const char* format;
        int64_t ticks;
    } cases[] = {
        {"12:30 AM", "hh:mm tt", 30 * 600000000ll},
        {"12:30 PM", "hh:mm tt", 12 * kTicksPerHour + 30 * 600000000ll},
        {"1:05 P", "h:mm t", 13 * kTicksPerHour + 5 * 600000000ll},
        {"10:00:09", "HH:mm:ss.FFF", 10 * kTicksPerHour + 9 * 10000000ll},
        {"10:00:09.5", "HH:mm:ss.FFF", 10 * kTicksPerHour + 95000000ll},
    };
    for (const Case& c : cases)
    {
        DateTime d = ReadExact(c.text, c.format, kNoCurrentDate);
        EXPECT_EQ(System_DateTime_get_Ticks(&d, nullptr), c.ticks) << c.text;
    }
    // Two-digit years split between 29 and 30: 30 is read as 1930 and 29 as 2029. The format also
    // puts the day before the month, whatever order the culture uses.
    DateTime old = ReadExact("5/3/30 A.D.", "d/M/yy g", 0);
    EXPECT_EQ(System_DateTime_get_Year(&old, nullptr), 1930);
    DateTime recent = ReadExact("5/3/29", "d/M/yy", 0);
    EXPECT_EQ(System_DateTime_get_Year(&recent, nullptr), 2029);

    // The first of several formats that fits.
    auto* formats = reinterpret_cast<ManagedArray*>(
        ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_System_String), 2));
    *static_cast<ManagedString**>(ZentuArrayGetElementAddress(formats, sizeof(void*), 0)) = S("dd.MM.yyyy");
    *static_cast<ManagedString**>(ZentuArrayGetElementAddress(formats, sizeof(void*), 1)) = S("yyyy-MM-dd");
    // The first format wants points and fails on this text, which must not end the search. The
    // second one fits and gives day 5.
    DateTime either =
        System_DateTime_ParseExact_String_StringArray_System_IFormatProvider_System_Globalization_DateTimeStyles(
            S("2024-03-05"), formats, InvariantProvider(), 0, nullptr);
    EXPECT_EQ(System_DateTime_get_Day(&either, nullptr), 5);

    // Malformed and impossible dates raise FormatException; the Try forms answer false and the zero date.
    for (const auto& textAndFormat : {std::pair{"2024-02-30", "yyyy-MM-dd"}, std::pair{"2023-02-29", "yyyy-MM-dd"},
                                      std::pair{"24:00", "HH:mm"}, std::pair{"13:00 PM", "hh:mm tt"},
                                      std::pair{"2024-03-05x", "yyyy-MM-dd"}, std::pair{"", "yyyy"},
                                      std::pair{"2024", "Q"}, std::pair{"10:00:00+15:00", "HH:mm:sszzz"}})
    {
        // The pairs cover days missing from a month, hours beyond the clock in use, text left
        // over, empty text, an unknown standard format and a zone offset beyond 14 hours.
        const char* text = textAndFormat.first;
        const char* format = textAndFormat.second;
        EXPECT_EQ(CaughtClass([&] { ReadExact(text, format, 0); }), "FormatException") << text;
        DateTime result;
        // A value other than zero is put in first, so the check for zero shows that the failing
        // call wrote the result and did not just leave it alone.
        result.dateData = 99;
        EXPECT_FALSE(
            System_DateTime_TryParseExact_String_String_System_IFormatProvider_System_Globalization_DateTimeStyles_System_DateTimeRef(
                S(text), S(format), InvariantProvider(), 0, &result, nullptr));
        EXPECT_EQ(result.dateData, 0u) << text;
    }
    for (const char* text : {"not a date", "2024-13-01", "   ", "31/31/2024"})
    {
        EXPECT_EQ(CaughtClass([&] {
                      System_DateTime_Parse_String_System_IFormatProvider(S(text), InvariantProvider(), nullptr);
                  }),
                  "FormatException")
            << text;
        DateTime result;
        result.dateData = 99;
        // This form takes no provider and so reads in the thread's culture. 31/31/2024 has no
        // valid month in either order of day and month.
        EXPECT_FALSE(System_DateTime_TryParse_String_System_DateTimeRef(S(text), &result, nullptr));
        EXPECT_EQ(result.dateData, 0u);
    }
    // An empty format is a fault in the format, while a null text or format is a missing argument
    // and raises a different class.
    EXPECT_EQ(CaughtClass([] { ReadExact("2024", "", 0); }), "FormatException");
    EXPECT_EQ(CaughtClass([] { System_DateTime_Parse_String(nullptr, nullptr); }), "ArgumentNullException");
    EXPECT_EQ(CaughtClass([] {
                  System_DateTime_ParseExact_String_String_System_IFormatProvider(S("2024"), nullptr, nullptr,
                                                                                  nullptr);
              }),
              "ArgumentNullException");
    // Styles that contradict each other, or bits no style has.
    for (int32_t styles : {kAssumeLocal | kAssumeUniversal, kRoundtrip | kToUniversal, kRoundtrip | kAssumeLocal, 256})
        EXPECT_EQ(CaughtClass([&] { ReadExact("2024", "yyyy", styles); }), "ArgumentException") << styles;
}

TEST_F(CorlibTest, TimeSpanParsesItsFormsAndFormatsInACulture)
{
    // Allocation and construction are separate steps: the object has no culture until the
    // constructor has run with the name.
    auto* de = reinterpret_cast<System_Globalization_CultureInfo_t*>(
        ZentuObjectNew(ZentuTypeFromIndex(kType_System_Globalization_CultureInfo)));
    System_Globalization_CultureInfo_ctor_String(de, S("de-DE"), nullptr);
    ManagedObject* deProvider = reinterpret_cast<ManagedObject*>(de);
    // A number alone is days, two parts are hours and minutes, and a point or a fourth colon part
    // puts days in front. A sign applies to the whole: -1.02:03:04.5 is minus (26 hours, 3 minutes
    // and 4.5 seconds). 23:59:59.9999999 is one tick short of a day.
    struct Case
    {
        const char* text;
        int64_t ticks;
    } cases[] = {
        {"5", 5 * 24 * kTicksPerHour},
        {"  -5  ", -5 * 24 * kTicksPerHour},
        {"1:02", kTicksPerHour + 2 * 600000000ll},
        {"01:02:03", kTicksPerHour + 2 * 600000000ll + 30000000},
        {"1.02:03", 24 * kTicksPerHour + 2 * kTicksPerHour + 3 * 600000000ll},
        {"-1.02:03:04.5", -(26 * kTicksPerHour + 3 * 600000000ll + 45000000)},
        {"23:59:59.9999999", 24 * kTicksPerHour - 1},
        {"1:02:03:04.0000001", 26 * kTicksPerHour + 3 * 600000000ll + 40000001},
    };
    for (const Case& c : cases)
    {
        TimeSpan span = System_TimeSpan_Parse_String(S(c.text), nullptr);
        EXPECT_EQ(span._ticks, c.ticks) << c.text;
    }
    // The culture's decimal separator reads a fraction as well as the point; "g" and "G" write it.
    TimeSpan comma = System_TimeSpan_Parse_String_System_IFormatProvider(S("0:00:01,25"), deProvider, nullptr);
    // The comma is read as the decimal separator of de-DE, so the text is 1.25 seconds.
    EXPECT_EQ(comma._ticks, 12500000);
    // 26 hours, 3 minutes and 4.5 seconds, which is 1 day, 2 hours, 3 minutes and 4.5 seconds. The
    // days, the padding and the fraction differ between the three formats below.
    TimeSpan span{26 * kTicksPerHour + 3 * 600000000ll + 45000000};
    // The short form leaves the hours unpadded and drops the zeros at the end of the fraction,
    // while "G" below pads the hours and writes seven digits. Both use the culture's comma, and
    // "c" keeps the point under any provider.
    EXPECT_EQ(Text(System_TimeSpan_ToString_String_System_IFormatProvider(&span, S("g"), deProvider, nullptr)),
              "1:2:03:04,5");
    EXPECT_EQ(Text(System_TimeSpan_ToString_String_System_IFormatProvider(&span, S("G"), deProvider, nullptr)),
              "1:02:03:04,5000000");
    EXPECT_EQ(Text(System_TimeSpan_ToString_String_System_IFormatProvider(&span, S("c"), deProvider, nullptr)),
              "1.02:03:04.5000000");
    // Read back what it writes.
    for (const char* format : {"c", "g", "G"})
    {
        // Parsing has to use the same provider as formatting, because "g" and "G" wrote a comma
        // before the fraction.
        ManagedString* text = System_TimeSpan_ToString_String_System_IFormatProvider(&span, S(format), deProvider, nullptr);
        EXPECT_EQ(System_TimeSpan_Parse_String_System_IFormatProvider(text, deProvider, nullptr)._ticks, span._ticks)
            << format;
    }
    // Malformed text is a FormatException, a component out of range an OverflowException.
    for (const char* bad : {"", "abc", "1:", ":30", "1:2:3:4:5", "1.2", "1:02 x", "--1", "1:02:03.", "1..2:03"})
    {
        EXPECT_EQ(CaughtClass([&] { System_TimeSpan_Parse_String(S(bad), nullptr); }), "FormatException") << bad;
        // Starts at a value other than zero so that the check below proves the failed call cleared
        // it.
        TimeSpan result{77};
        EXPECT_FALSE(System_TimeSpan_TryParse_String_System_TimeSpanRef(S(bad), &result, nullptr));
        EXPECT_EQ(result._ticks, 0);
    }
    // These are well formed, but one component is too large: hour 24, minute 60, second 60, an
    // eighth fraction digit, or one day more than the 10675199 whole days a 64-bit tick count can
    // hold.
    for (const char* big : {"24:00", "1:60", "1:00:60", "0:00:00.12345678", "10675200"})
        EXPECT_EQ(CaughtClass([&] { System_TimeSpan_Parse_String(S(big), nullptr); }), "OverflowException") << big;
    EXPECT_EQ(CaughtClass([] { System_TimeSpan_Parse_String(nullptr, nullptr); }), "ArgumentNullException");
    TimeSpan read{};
    EXPECT_TRUE(System_TimeSpan_TryParse_String_System_IFormatProvider_System_TimeSpanRef(S("2:30"), deProvider, &read,
                                                                                          nullptr));
    // Two parts are hours and minutes under a provider too, so 2:30 is two and a half hours.
    EXPECT_EQ(read._ticks, 2 * kTicksPerHour + 30 * 600000000ll);
}

} // namespace

} // namespace corlib_date_time_tests
