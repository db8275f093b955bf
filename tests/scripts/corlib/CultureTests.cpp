// Cultures: the invariant culture and the tables' en-US and de-DE, their number and date data, numbers and
// dates formatted, parsed and round-tripped in each.

#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_culture_tests
{

using namespace zentu::test::corlib;

namespace
{

using Culture = System_Globalization_CultureInfo_t;
using DateTime = System_DateTime_t;

// Builds a culture in two steps, allocating the object from its runtime type and then running the
// name constructor on it by hand. For a name the tables lack, the constructor raises, so the
// caller gets no half-filled object.
Culture* CultureNamed(const char* name)
{
    auto* c = reinterpret_cast<Culture*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Globalization_CultureInfo)));
    System_Globalization_CultureInfo_ctor_String(c, S(name), nullptr);
    return c;
}

// Formats through the corlib and turns the managed result into a std::string, so that the tests
// compare contents and not references. A format the corlib refuses raises out of this helper.
std::string Double(double v, const char* format, Culture* c)
{
    return Text(System_Globalization_CultureFormat_FormatDouble_Double_String_System_Globalization_CultureInfo(
        v, S(format), c, nullptr));
}

// Raises on bad or too large input, so a test that expects a failure wraps the call in
// CaughtClass.
double ParseDouble(const char* s, Culture* c)
{
    return System_Globalization_CultureFormat_ParseDouble_String_System_Globalization_CultureInfo(S(s), c, nullptr);
}

std::string Date(const DateTime& d, const char* format, Culture* c)
{
    return Text(
        System_Globalization_CultureFormat_FormatDateTime_System_DateTime_String_System_Globalization_CultureInfo(
            d, S(format), c, nullptr));
}

// A DateTime is a plain value here: the constructor fills the local in place through its address,
// and no managed object is allocated. The time is given to the second, so the fraction is zero
// until a test adds ticks.
DateTime Make(int y, int m, int d, int h, int mi, int s)
{
    DateTime t;
    System_DateTime_ctor_Int32_Int32_Int32_Int32_Int32_Int32(&t, y, m, d, h, mi, s, nullptr);
    return t;
}

TEST_F(CorlibTest, CultureDataOfThreeCultures)
{
    Culture* invariant = System_Globalization_CultureInfo_get_InvariantCulture(nullptr);
    Culture* us = CultureNamed("en-US");
    Culture* de = CultureNamed("de-DE");
    EXPECT_EQ(Text(invariant->m_name), "");
    EXPECT_EQ(invariant->cultureID, 0x7F);
    EXPECT_EQ(us->cultureID, 0x0409);
    EXPECT_EQ(Text(de->nativename), "Deutsch (Deutschland)");
    EXPECT_EQ(Text(de->numInfo->numberDecimalSeparator), ",");
    // Text gives UTF-8, so symbols outside ASCII are written as byte escapes. A hex escape runs on
    // while hex digits follow; in the month name below, the letter r ends it.
    EXPECT_EQ(Text(de->numInfo->currencySymbol), "\xe2\x82\xac");
    EXPECT_EQ(Text(us->numInfo->currencySymbol), "$");
    EXPECT_EQ(Text(invariant->numInfo->currencySymbol), "\xc2\xa4");
    EXPECT_EQ(Text(de->dateTimeInfo->shortDatePattern), "dd.MM.yyyy");
    // The two lookups count differently: months start at 1, so 3 is March, while days of the week
    // start at 0 with Sunday.
    EXPECT_EQ(Text(System_Globalization_DateTimeFormatInfo_GetMonthName_Int32(de->dateTimeInfo, 3, nullptr)),
              "M\xc3\xa4rz");
    EXPECT_EQ(Text(System_Globalization_DateTimeFormatInfo_GetDayName_System_DayOfWeek(us->dateTimeInfo, 0, nullptr)),
              "Sunday");
    // Raised gives the exception's class and message as one text, so this pins the wording and the
    // name quoted in it as well as the class.
    EXPECT_EQ(zentu::test::Raised([] { CultureNamed("xx-YY"); }),
              "ArgumentException: Culture name xx-YY is not supported.");
    // The numeric constructor must reach the same record as the name does: 0x0407 comes back as
    // de-DE.
    auto* byId = reinterpret_cast<Culture*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Globalization_CultureInfo)));
    System_Globalization_CultureInfo_ctor_Int32(byId, 0x0407, nullptr);
    EXPECT_EQ(Text(byId->m_name), "de-DE");
}

// A culture filled from its record whole: the specific culture's id, the three English names, the Windows and
// ISO codes and the region, the two format indexes, the calendar and text-information words (en-US: code pages
// 1252, 37, 10000 and 437, list separator ','; ja-JP: 932, 20290, 10001, 932) and the lists of every pattern.
TEST_F(CorlibTest, ACultureIsFilledFromTheWholeRecord)
{
    Culture* us = CultureNamed("en-US");
    EXPECT_EQ(us->specific_lcid, 0x0409);
    EXPECT_EQ(Text(us->englishname), "English (United States)");
    EXPECT_EQ(Text(us->englishname2), "English (United States)");
    EXPECT_EQ(Text(us->englishname3), "English (United States)");
    EXPECT_EQ(Text(us->win3lang), "ENU");
    EXPECT_EQ(Text(us->iso3lang), "eng");
    EXPECT_EQ(Text(us->iso2lang), "en");
    EXPECT_EQ(Text(us->territory), "US");
    // An ASSERT, as the field holds an address kept as an integer and the next lines read through
    // it; going on with zero would crash the run instead of failing the test.
    ASSERT_NE(us->textinfo_data, 0);
    const auto* usText = reinterpret_cast<const int32_t*>(us->textinfo_data);
    // The record is read as five 32-bit words, the last being the separator's character code, so
    // ',' is compared as 44. The extra parentheses keep the macro from splitting its arguments at
    // the commas inside the braces.
    EXPECT_EQ((std::vector<int32_t>(usText, usText + 5)), (std::vector<int32_t>{1252, 37, 10000, 437, ','}));
    EXPECT_NE(us->calendar_data, 0);
    EXPECT_GE(us->datetime_index, 0);
    EXPECT_GE(us->number_index, 0);
    ASSERT_NE(us->dateTimeInfo->allShortDatePatterns, nullptr);
    // The length is checked at both ends: at least one pattern must be there, and no more than 14.
    const int32_t shortPatterns = int32_t(ZentuArrayGetLength(us->dateTimeInfo->allShortDatePatterns));
    EXPECT_GE(shortPatterns, 1);
    EXPECT_LE(shortPatterns, 14);
    // Each array element is a reference to a string, so the element address is a pointer to a
    // pointer and the stride is the size of a pointer.
    for (int32_t i = 0; i < shortPatterns; ++i)
        EXPECT_FALSE(Text(*static_cast<ManagedString**>(ZentuArrayGetElementAddress(
                              us->dateTimeInfo->allShortDatePatterns, sizeof(void*), i)))
                         .empty())
            << "a list ends at its first empty entry";
    ASSERT_NE(us->dateTimeInfo->allLongTimePatterns, nullptr);
    EXPECT_LE(int32_t(ZentuArrayGetLength(us->dateTimeInfo->allLongTimePatterns)), 10);

    Culture* ja = CultureNamed("ja-JP");
    const auto* jaText = reinterpret_cast<const int32_t*>(ja->textinfo_data);
    EXPECT_EQ((std::vector<int32_t>(jaText, jaText + 5)), (std::vector<int32_t>{932, 20290, 10001, 932, ','}));
    Culture* neutral = CultureNamed("de");
    EXPECT_EQ(neutral->specific_lcid, 0x0407) << "a neutral culture names its main region's";
    EXPECT_EQ(Text(neutral->territory), "");
    // In en-US the three English names are equal, so mixed-up fields would pass there. Here the
    // first two differ, which tells them apart.
    Culture* traditional = CultureNamed("zh-CHT");
    EXPECT_EQ(traditional->specific_lcid, 0);
    EXPECT_EQ(Text(traditional->englishname), "Chinese (Taiwan)");
    EXPECT_EQ(Text(traditional->englishname2), "Chinese");
}

TEST_F(CorlibTest, NumbersFormattedAndParsedInCultures)
{
    Culture* invariant = System_Globalization_CultureInfo_get_InvariantCulture(nullptr);
    Culture* us = CultureNamed("en-US");
    Culture* de = CultureNamed("de-DE");
    // One row holds a value, a format and the text expected in each culture. N groups by thousands
    // and F does not; -1234567.125 with N1 keeps one decimal and gives -1.234.567,1 in de-DE.
    struct Case
    {
        double value;
        const char* format;
        const char* invariant;
        const char* us;
        const char* de;
    } cases[] = {
        {1234.5, "N2", "1,234.50", "1,234.50", "1.234,50"},
        {-1234567.125, "N1", "-1,234,567.1", "-1,234,567.1", "-1.234.567,1"},
        {0.25, "F3", "0.250", "0.250", "0,250"},
        {1.5e-7, "E2", "1.50E-007", "1.50E-007", "1,50E-007"},
        {2.5, "G", "2.5", "2.5", "2,5"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Double(c.value, c.format, invariant), c.invariant) << c.format;
        EXPECT_EQ(Double(c.value, c.format, us), c.us) << c.format;
        EXPECT_EQ(Double(c.value, c.format, de), c.de) << c.format;
    }
    // Infinity has no digits to format; its text is a word from the culture's number data, with
    // the sign included.
    EXPECT_EQ(Double(std::numeric_limits<double>::infinity(), "G", de), "+unendlich");
    // The same two characters swap roles: in de-DE the point is dropped as a group separator and
    // the comma starts the fraction, so both texts give 1234.5.
    EXPECT_EQ(ParseDouble("1.234,5", de), 1234.5);
    EXPECT_EQ(ParseDouble("1,234.5", us), 1234.5);
    EXPECT_EQ(ParseDouble("-0,125", de), -0.125);
    // The round-trip form reads back to the same double in each culture.
    for (Culture* c : {invariant, us, de})
        for (double v : {0.1, -123456.789, 1e300, 5e-324})
            EXPECT_EQ(
                ParseDouble(
                    Text(System_Globalization_CultureFormat_FormatDouble_Double_String_System_Globalization_CultureInfo(
                             v, S("R"), c, nullptr))
                        .c_str(),
                    c),
                v);
    // The number before the x is valid in de-DE, but the whole text must be used up, so the
    // trailing letter fails the parse.
    EXPECT_EQ(CaughtClass([&] { ParseDouble("1,5x", de); }), "FormatException");
    // Group separators are taken out wherever they stand, as thousands are allowed.
    EXPECT_EQ(ParseDouble("1,5", us), 15.0);
    // Well formed but beyond the largest double, about 1.8e308: this raises and does not return
    // infinity.
    EXPECT_EQ(CaughtClass([&] { ParseDouble("1e999", us); }), "OverflowException");

    EXPECT_EQ(Text(System_Globalization_CultureFormat_FormatInt32_Int32_String_System_Globalization_CultureInfo(
                  -1234567, S("N0"), de, nullptr)),
              "-1.234.567");
    EXPECT_EQ(
        System_Globalization_CultureFormat_ParseInt32_String_System_Globalization_CultureInfo(S("-42"), de, nullptr),
        -42);
    // All digits, so the form is right, but the value is above 2147483647; the error is therefore
    // overflow and not format.
    EXPECT_EQ(CaughtClass(
                  [&]
                  {
                      System_Globalization_CultureFormat_ParseInt32_String_System_Globalization_CultureInfo(
                          S("99999999999"), de, nullptr);
                  }),
              "OverflowException");
    // Unlike ParseDouble, the integer parse allows no group separators, so the German thousands
    // point is a format error.
    EXPECT_EQ(CaughtClass(
                  [&] {
                      System_Globalization_CultureFormat_ParseInt32_String_System_Globalization_CultureInfo(
                          S("1.000"), de, nullptr);
                  }),
              "FormatException");
}

TEST_F(CorlibTest, DatesFormattedAndParsedInCultures)
{
    Culture* invariant = System_Globalization_CultureInfo_get_InvariantCulture(nullptr);
    Culture* us = CultureNamed("en-US");
    Culture* de = CultureNamed("de-DE");
    // The parts are chosen to show mistakes: month, day, minute and second have one digit and
    // reveal missing zero padding, day and month differ and reveal a swap, and hour 14 separates
    // the 12-hour from the 24-hour clock.
    DateTime t = Make(2024, 3, 5, 14, 7, 9); // a Tuesday
    // A single letter picks a pattern from the culture, and a longer format is read as a custom
    // pattern. The quoted and the backslashed slash are literal, so de-DE does not put its own
    // date separator there.
    struct Case
    {
        const char* format;
        const char* invariant;
        const char* us;
        // German has no AM or PM text, so tt adds nothing and the expected "2:07 " keeps the space
        // before it.
        const char* de;
    } cases[] = {
        {"G", "03/05/2024 14:07:09", "3/5/2024 2:07:09 PM", "05.03.2024 14:07:09"},
        {"d", "03/05/2024", "3/5/2024", "05.03.2024"},
        {"D", "Tuesday, 05 March 2024", "Tuesday, March 5, 2024", "Dienstag, 5. M\xc3\xa4rz 2024"},
        {"t", "14:07", "2:07 PM", "14:07"},
        {"M", "March 05", "March 5", "5. M\xc3\xa4rz"},
        {"s", "2024-03-05T14:07:09", "2024-03-05T14:07:09", "2024-03-05T14:07:09"},
        {"ddd d MMM yy, h:mm tt", "Tue 5 Mar 24, 2:07 PM", "Tue 5 Mar 24, 2:07 PM", "Di 5 M\xc3\xa4r 24, 2:07 "},
        {"yyyy'/'MM\\/dd HH:mm", "2024/03/05 14:07", "2024/03/05 14:07", "2024/03/05 14:07"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Date(t, c.format, invariant), c.invariant) << c.format;
        EXPECT_EQ(Date(t, c.format, us), c.us) << c.format;
        EXPECT_EQ(Date(t, c.format, de), c.de) << c.format;
    }
    // A tick is 100 nanoseconds, so 1230000 ticks are 123 milliseconds. The sum is a new value,
    // and t keeps its zero fraction for the checks below.
    DateTime withMs = System_DateTime_AddTicks_Int64(&t, 1230000, nullptr);
    // Lower-case f prints a fixed number of digits, while upper-case F drops trailing zeros: seven
    // places of 1230000 come out as 123.
    EXPECT_EQ(Date(withMs, "HH:mm:ss.fff FFFFFFF", invariant), "14:07:09.123 123");
    // With a zero fraction F prints nothing and the point before it goes too, leaving just the
    // seconds.
    EXPECT_EQ(Date(t, "ss.FFF", invariant), "09");
    EXPECT_EQ(CaughtClass([&] { Date(t, "Q", us); }), "FormatException");

    // The general forms parse back to the same value in each culture, and so does the round-trip form.
    for (Culture* c : {invariant, us, de})
    {
        for (const char* format : {"G", "F", "s", "o"})
        {
            std::string text = Date(withMs, format, c);
            // The parser is not told which format made the text, so it must recognise all four
            // forms by itself, in the culture's own names and order.
            DateTime back = System_Globalization_CultureFormat_ParseDateTime_String_System_Globalization_CultureInfo(
                S(text.c_str()), c, nullptr);
            int64_t expected = System_DateTime_get_Ticks(&withMs, nullptr);
            // Only "o" writes the fraction. For the others the expected ticks are cut to the whole
            // second: 10000000 ticks make a second, and the remainder taken off is 1230000.
            if (std::string(format) != "o")
                expected -= expected % 10000000;
            EXPECT_EQ(System_DateTime_get_Ticks(&back, nullptr), expected) << text;
        }
    }
    // The exact parse takes its pattern from the caller; the standard letter D stands for the
    // culture's long date, month name included.
    DateTime exact =
        System_Globalization_CultureFormat_ParseDateTimeExact_String_String_System_Globalization_CultureInfo(
            S("Dienstag, 5. M\xc3\xa4rz 2024"), S("D"), de, nullptr);
    EXPECT_EQ(System_DateTime_get_Day(&exact, nullptr), 5);
    EXPECT_EQ(System_DateTime_get_Month(&exact, nullptr), 3);
    // Each text goes through both parsers, which must agree on refusing it. The first has the
    // right shape but names a day February lacks, and the third has an hour past 23.
    for (const char* bad : {"31.02.2024 10:00:00", "hello", "05.03.2024 25:00:00", "05.03.2024 10:00:00 x", ""})
    {
        EXPECT_EQ(CaughtClass(
                      [&] {
                          System_Globalization_CultureFormat_ParseDateTime_String_System_Globalization_CultureInfo(
                              S(bad), de, nullptr);
                      }),
                  "FormatException")
            << bad;
        DateTime result;
        // A non-zero start value proves that the failed call writes the result: without that
        // write, 77 would still be there.
        result.dateData = 77;
        EXPECT_FALSE(
            System_Globalization_CultureFormat_TryParseDateTime_String_System_Globalization_CultureInfo_System_DateTimeRef(
                S(bad), de, &result, nullptr));
        EXPECT_EQ(result.dateData, 0u);
    }
    // The day and month order is the culture's: 05.03 is March in de-DE, 3/5 is March in en-US.
    DateTime march = System_Globalization_CultureFormat_ParseDateTime_String_System_Globalization_CultureInfo(
        S("3/5/2024"), us, nullptr);
    // Read day first, this text would give month 5 and day 3, so the two checks settle the order.
    // It also shows that a date without a time is accepted.
    EXPECT_EQ(System_DateTime_get_Month(&march, nullptr), 3);
    EXPECT_EQ(System_DateTime_get_Day(&march, nullptr), 5);
}

} // namespace

} // namespace corlib_culture_tests
