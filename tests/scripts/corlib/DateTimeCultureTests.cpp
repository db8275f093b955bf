// Dates in cultures: DateTime.ToString, Parse and ParseExact through format providers (the invariant
// culture, en-US, de-DE, fr-FR, ja-JP), the round-trip forms in every culture, and the thread's culture
// as the default of every call without a provider.
#include <cstdlib>

#include "tests/scripts/corlib/CorlibTestSupport.h"
#include "libzentu/icalls/mscorlib/System.Globalization/CultureInfo.h"
#include "libzentu/vm/Thread.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_date_time_culture_tests
{

using namespace zentu::test::corlib;

namespace
{

using Culture = System_Globalization_CultureInfo_t;
using DateTime = System_DateTime_t;

constexpr int32_t kRoundtripKind = 128;

Culture* CultureNamed(const char* name)
{
    auto* c = reinterpret_cast<Culture*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Globalization_CultureInfo)));
    System_Globalization_CultureInfo_ctor_String(c, S(name), nullptr);
    return c;
}

ManagedObject* P(Culture* c) { return reinterpret_cast<ManagedObject*>(c); }

DateTime Make(int y, int mo, int d, int h, int mi, int s, int kind = 0)
{
    DateTime t;
    System_DateTime_ctor_Int32_Int32_Int32_Int32_Int32_Int32_System_DateTimeKind(&t, y, mo, d, h, mi, s, kind, nullptr);
    return t;
}

int64_t Ticks(DateTime d) { return System_DateTime_get_Ticks(&d, nullptr); }
int32_t Kind(DateTime d) { return System_DateTime_get_Kind(&d, nullptr); }

std::string Format(DateTime d, const char* format, ManagedObject* provider)
{
    return Text(System_DateTime_ToString_String_System_IFormatProvider(&d, S(format), provider, nullptr));
}

DateTime Exact(const std::string& s, const char* format, ManagedObject* provider, int32_t styles = 0)
{
    return System_DateTime_ParseExact_String_String_System_IFormatProvider_System_Globalization_DateTimeStyles(
        S(s.c_str()), S(format), provider, styles, nullptr);
}

DateTime Parse(const std::string& s, ManagedObject* provider)
{
    return System_DateTime_Parse_String_System_IFormatProvider(S(s.c_str()), provider, nullptr);
}

DateTime Today()
{
    DateTime now = System_DateTime_get_Now(nullptr);
    return System_DateTime_get_Date(&now, nullptr);
}

// What a standard format keeps of a value, and so what reading its text gives back.
enum Keeps
{
    kDate = 1,      // year, month and day
    kMonthDay = 2,  // month and day, the year the current one
    kYearMonth = 4, // year and month, the first day
    kMinutes = 8,   // hours and minutes
    kSeconds = 16,  // and seconds
    kFraction = 32  // and the seven fraction digits
};

DateTime Kept(DateTime value, int keeps)
{
    DateTime today = Today();
    int year = System_DateTime_get_Year(&today, nullptr), month = System_DateTime_get_Month(&today, nullptr),
        day = System_DateTime_get_Day(&today, nullptr);
    if (keeps & (kDate | kYearMonth))
        year = System_DateTime_get_Year(&value, nullptr);
    if (keeps & (kDate | kYearMonth | kMonthDay))
        month = System_DateTime_get_Month(&value, nullptr);
    if (keeps & (kDate | kMonthDay))
        day = System_DateTime_get_Day(&value, nullptr);
    else if (keeps & kYearMonth)
        day = 1;
    int hour = keeps & (kMinutes | kSeconds) ? System_DateTime_get_Hour(&value, nullptr) : 0;
    int minute = keeps & (kMinutes | kSeconds) ? System_DateTime_get_Minute(&value, nullptr) : 0;
    int second = keeps & kSeconds ? System_DateTime_get_Second(&value, nullptr) : 0;
    DateTime kept = Make(year, month, day, hour, minute, second);
    return keeps & kFraction ? System_DateTime_AddTicks_Int64(&kept, Ticks(value) % 10000000, nullptr) : kept;
}

struct Letter
{
    const char* letter;
    int keeps;
};

const Letter kLetters[] = {
    {"d", kDate},
    {"D", kDate},
    {"f", kDate | kMinutes},
    {"F", kDate | kSeconds},
    {"g", kDate | kMinutes},
    {"G", kDate | kSeconds},
    {"m", kMonthDay},
    {"M", kMonthDay},
    {"o", kDate | kSeconds | kFraction},
    {"O", kDate | kSeconds | kFraction},
    {"r", kDate | kSeconds},
    {"R", kDate | kSeconds},
    {"s", kDate | kSeconds},
    {"t", kMinutes},
    {"T", kSeconds},
    {"u", kDate | kSeconds},
    {"y", kYearMonth},
    {"Y", kYearMonth},
};

DateTime Sample()
{
    DateTime t = Make(2024, 3, 5, 14, 7, 9); // a Tuesday
    return System_DateTime_AddTicks_Int64(&t, 1230000, nullptr);
}

struct CultureCase
{
    const char* culture;
    // d D f F g G M t T Y in the culture, then a custom format and its text.
    const char* texts[10];
    const char* custom;
    const char* customText;
};

// Worked by hand from each culture's patterns, names, designators and separators.
const CultureCase kCultureCases[] = {
    {"",
     {"03/05/2024", "Tuesday, 05 March 2024", "Tuesday, 05 March 2024 14:07", "Tuesday, 05 March 2024 14:07:09",
      "03/05/2024 14:07", "03/05/2024 14:07:09", "March 05", "14:07", "14:07:09", "2024 March"},
     "ddd d MMM yy h:mm:ss.fff tt", "Tue 5 Mar 24 2:07:09.123 PM"},
    {"en-US",
     {"3/5/2024", "Tuesday, March 5, 2024", "Tuesday, March 5, 2024 2:07 PM", "Tuesday, March 5, 2024 2:07:09 PM",
      "3/5/2024 2:07 PM", "3/5/2024 2:07:09 PM", "March 5", "2:07 PM", "2:07:09 PM", "March 2024"},
     "dddd MMMM dd yyyy hh tt", "Tuesday March 05 2024 02 PM"},
    {"de-DE",
     {"05.03.2024", "Dienstag, 5. M\xc3\xa4rz 2024", "Dienstag, 5. M\xc3\xa4rz 2024 14:07",
      "Dienstag, 5. M\xc3\xa4rz 2024 14:07:09", "05.03.2024 14:07", "05.03.2024 14:07:09", "5. M\xc3\xa4rz",
      "14:07", "14:07:09", "M\xc3\xa4rz 2024"},
     "dddd, d. MMMM yyyy HH:mm", "Dienstag, 5. M\xc3\xa4rz 2024 14:07"},
    {"fr-FR",
     {"05/03/2024", "mardi 5 mars 2024", "mardi 5 mars 2024 14:07", "mardi 5 mars 2024 14:07:09",
      "05/03/2024 14:07", "05/03/2024 14:07:09", "5 mars", "14:07", "14:07:09", "mars 2024"},
     "ddd d MMM yyyy HH'h'mm", "mar. 5 mars 2024 14h07"},
    {"ja-JP",
     // Year, month and day signs (nen, gatsu, nichi), hour, minute and second signs (ji, fun, byou).
     {"2024\xe5\xb9\xb4" "03\xe6\x9c\x88" "05\xe6\x97\xa5", "2024 3\xe6\x9c\x88 5, \xe7\x81\xab\xe6\x9b\x9c\xe6\x97\xa5", "2024 3\xe6\x9c\x88 5, \xe7\x81\xab\xe6\x9b\x9c\xe6\x97\xa5" " 14\xe6\x99\x82" "07\xe5\x88\x86", "2024 3\xe6\x9c\x88 5, \xe7\x81\xab\xe6\x9b\x9c\xe6\x97\xa5" " 14\xe6\x99\x82" "07\xe5\x88\x86" "09\xe7\xa7\x92",
      "2024\xe5\xb9\xb4" "03\xe6\x9c\x88" "05\xe6\x97\xa5" " 14\xe6\x99\x82" "07\xe5\x88\x86", "2024\xe5\xb9\xb4" "03\xe6\x9c\x88" "05\xe6\x97\xa5" " 14\xe6\x99\x82" "07\xe5\x88\x86" "09\xe7\xa7\x92", "3\xe6\x9c\x88 5", "14\xe6\x99\x82" "07\xe5\x88\x86",
      "14\xe6\x99\x82" "07\xe5\x88\x86" "09\xe7\xa7\x92", "2024 3\xe6\x9c\x88"},
     "yyyy/MM/dd ddd tt h:mm", "2024/03/05 \xe7\x81\xab \xe5\x8d\x88\xe5\xbe\x8c 2:07"},
};

TEST_F(CorlibTest, DatesInFiveCulturesFormatAndParseBack)
{
    const char* letters[10] = {"d", "D", "f", "F", "g", "G", "M", "t", "T", "Y"};
    const int keeps[10] = {kDate,         kDate,     kDate | kMinutes, kDate | kSeconds, kDate | kMinutes,
                           kDate | kSeconds, kMonthDay, kMinutes,         kSeconds,         kYearMonth};
    DateTime t = Sample();
    for (const CultureCase& c : kCultureCases)
    {
        Culture* culture = CultureNamed(c.culture);
        for (int i = 0; i < 10; ++i)
        {
            std::string text = Format(t, letters[i], P(culture));
            EXPECT_EQ(text, c.texts[i]) << c.culture << " " << letters[i];
            DateTime back = Exact(text, letters[i], P(culture));
            EXPECT_EQ(Ticks(back), Ticks(Kept(t, keeps[i]))) << c.culture << " " << text;
            EXPECT_EQ(Kind(back), 0);
        }
        EXPECT_EQ(Format(t, c.custom, P(culture)), c.customText) << c.culture;
        DateTime custom = Exact(c.customText, c.custom, P(culture));
        EXPECT_EQ(System_DateTime_get_Hour(&custom, nullptr), 14) << c.culture;
        EXPECT_EQ(System_DateTime_get_Day(&custom, nullptr), 5) << c.culture;
        // The general parse reads the culture's own forms with a date in them.
        for (int i : {0, 1, 2, 3, 4, 5})
        {
            std::string text = Format(t, letters[i], P(culture));
            EXPECT_EQ(Ticks(Parse(text, P(culture))), Ticks(Kept(t, keeps[i]))) << c.culture << " " << text;
        }
        // The culture's date-time format object serves as a provider as well as the culture.
        EXPECT_EQ(Format(t, "D", reinterpret_cast<ManagedObject*>(culture->dateTimeInfo)), c.texts[1]);
    }
}

TEST_F(CorlibTest, EveryStandardLetterInTheInvariantCulture)
{
    Culture* invariant = System_Globalization_CultureInfo_get_InvariantCulture(nullptr);
    DateTime t = Sample();
    const std::map<std::string, std::string> expected = {
        {"d", "03/05/2024"},
        {"D", "Tuesday, 05 March 2024"},
        {"f", "Tuesday, 05 March 2024 14:07"},
        {"F", "Tuesday, 05 March 2024 14:07:09"},
        {"g", "03/05/2024 14:07"},
        {"G", "03/05/2024 14:07:09"},
        {"m", "March 05"},
        {"M", "March 05"},
        {"o", "2024-03-05T14:07:09.1230000"},
        {"O", "2024-03-05T14:07:09.1230000"},
        {"r", "Tue, 05 Mar 2024 14:07:09 GMT"},
        {"R", "Tue, 05 Mar 2024 14:07:09 GMT"},
        {"s", "2024-03-05T14:07:09"},
        {"t", "14:07"},
        {"T", "14:07:09"},
        {"u", "2024-03-05 14:07:09Z"},
        {"y", "2024 March"},
        {"Y", "2024 March"},
    };
    for (const Letter& letter : kLetters)
    {
        std::string text = Format(t, letter.letter, P(invariant));
        EXPECT_EQ(text, expected.at(letter.letter)) << letter.letter;
        DateTime back = Exact(text, letter.letter, P(invariant));
        EXPECT_EQ(Ticks(back), Ticks(Kept(t, letter.keeps))) << letter.letter;
    }
    // "U" is the full form of the universal time: a UTC value shows as it is.
    DateTime utc = Make(2024, 3, 5, 14, 7, 9, 1);
    EXPECT_EQ(Format(utc, "U", P(invariant)), "Tuesday, 05 March 2024 14:07:09");
    DateTime readU = Exact("Tuesday, 05 March 2024 14:07:09", "U", P(invariant), kRoundtripKind);
    EXPECT_EQ(Kind(readU), 1);
    EXPECT_EQ(Ticks(readU), Ticks(utc));
    // No format at all is "G"; a letter that names no standard format is refused.
    EXPECT_EQ(Text(System_DateTime_ToString_System_IFormatProvider(&t, P(invariant), nullptr)), "03/05/2024 14:07:09");
    for (const char* bad : {"Q", "i", "K"})
        EXPECT_EQ(CaughtClass([&] { Format(t, bad, P(invariant)); }), "FormatException") << bad;
    EXPECT_EQ(Format(t, "%K", P(invariant)), "");
    EXPECT_EQ(Format(t, "%d", P(invariant)), "5");
}

// The culture-independent forms read back in every culture of the tables: a UTC value keeps its kind
// through "o" read with RoundtripKind, and "r", "s" and "u" give the same clock time back.
TEST_F(CorlibTest, RoundTripFormsInEveryCulture)
{
    DateTime utc = Make(2031, 12, 31, 23, 59, 58, 1);
    utc = System_DateTime_AddTicks_Int64(&utc, 9876543, nullptr);
    DateTime plain = Make(1999, 2, 28, 0, 0, 1);
    for (int32_t i = 0; i < zentu::icalls::CultureTables::Count(); ++i)
    {
        const auto& record = zentu::icalls::CultureTables::Record(i);
        auto* c = reinterpret_cast<Culture*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Globalization_CultureInfo)));
        System_Globalization_CultureInfo_ctor_Int32(c, record.cultureId, nullptr);
        std::string name = Text(c->m_name);
        std::string o = Format(utc, "o", P(c));
        EXPECT_EQ(o, "2031-12-31T23:59:58.9876543Z") << name;
        DateTime back = Exact(o, "o", P(c), kRoundtripKind);
        EXPECT_EQ(Ticks(back), Ticks(utc)) << name;
        EXPECT_EQ(Kind(back), 1) << name;
        EXPECT_EQ(Format(plain, "r", P(c)), "Sun, 28 Feb 1999 00:00:01 GMT") << name;
        EXPECT_EQ(Format(plain, "s", P(c)), "1999-02-28T00:00:01") << name;
        EXPECT_EQ(Format(plain, "u", P(c)), "1999-02-28 00:00:01Z") << name;
        for (const char* letter : {"o", "r", "s", "u"})
        {
            DateTime read = Exact(Format(plain, letter, P(c)), letter, P(c));
            EXPECT_EQ(Ticks(read), Ticks(plain)) << name << " " << letter;
        }
        // The general parse takes "r" and the "Z" of "u" as universal times.
        for (const char* letter : {"r", "u"})
        {
            DateTime read = Parse(Format(plain, letter, P(c)), P(c));
            DateTime universal = System_DateTime_ToUniversalTime(&read, nullptr);
            EXPECT_EQ(Kind(read), 2) << name << " " << letter;
            EXPECT_EQ(Ticks(universal), Ticks(plain)) << name << " " << letter;
        }
    }
}

// ---- the thread's culture ----

// What a started thread saw: its culture's name, its UI culture's name, and a date and a number formatted
// without a provider.
std::string g_SeenCulture, g_SeenUICulture, g_SeenDate, g_SeenNumber;
ZentuMethod g_Observer;

void Observe(ManagedObject*, const ZentuMethod*)
{
    g_SeenCulture = Text(System_Globalization_CultureInfo_get_CurrentCulture(nullptr)->m_name);
    g_SeenUICulture = Text(System_Globalization_CultureInfo_get_CurrentUICulture(nullptr)->m_name);
    DateTime t = Make(2024, 3, 5, 14, 7, 9);
    g_SeenDate = Text(System_DateTime_ToString(&t, nullptr));
    System_Double_t half{1.5};
    g_SeenNumber = Text(System_Double_ToString_String(&half, S("F1"), nullptr));
}

// Runs Observe on a new managed thread and waits for it to end.
void ObserveOnANewThread()
{
    g_Observer = ZentuMethod{};
    g_Observer.methodPointer = reinterpret_cast<ZentuMethodPointer>(Observe);
    auto* start = reinterpret_cast<System_Threading_ParameterizedThreadStart_t*>(
        ZentuObjectNew(ZentuTypeFromIndex(kType_System_Threading_ParameterizedThreadStart)));
    System_Threading_ParameterizedThreadStart_ctor_Object_IntPtr(start, nullptr,
                                                                 reinterpret_cast<intptr_t>(&g_Observer), nullptr);
    auto* thread =
        reinterpret_cast<System_Threading_Thread_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Threading_Thread)));
    Call_System_Threading_Thread_ctor_System_Threading_ParameterizedThreadStart(thread, start);
    Call_System_Threading_Thread_Start_Object(thread, nullptr);
    Call_System_Threading_Thread_Join(thread);
}

// The locale for the test's span, restored after it.
class Locale
{
public:
    explicit Locale(const char* lang)
    {
        const char* all = std::getenv("LC_ALL");
        const char* old = std::getenv("LANG");
        m_HadAll = all != nullptr;
        m_HadLang = old != nullptr;
        m_All = all ? all : "";
        m_Lang = old ? old : "";
        unsetenv("LC_ALL");
        setenv("LANG", lang, 1);
    }
    ~Locale()
    {
        if (m_HadAll)
            setenv("LC_ALL", m_All.c_str(), 1);
        if (m_HadLang)
            setenv("LANG", m_Lang.c_str(), 1);
        else
            unsetenv("LANG");
    }

private:
    bool m_HadAll, m_HadLang;
    std::string m_All, m_Lang;
};

class CorlibThreadCultureTest : public CorlibTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ZentuThreadInitialize());
        ZentuThreadAttach(nullptr);
        m_Thread = System_Threading_Thread_get_CurrentThread(nullptr);
        ASSERT_NE(m_Thread, nullptr);
        m_Culture = ZentuGcHandleNew(P(System_Threading_Thread_get_CurrentCulture(m_Thread, nullptr)), false);
        m_UICulture = ZentuGcHandleNew(P(System_Threading_Thread_get_CurrentUICulture(m_Thread, nullptr)), false);
    }
    void TearDown() override
    {
        System_Threading_Thread_set_CurrentCulture_System_Globalization_CultureInfo(
            m_Thread, reinterpret_cast<Culture*>(ZentuGcHandleGetTarget(m_Culture)), nullptr);
        System_Threading_Thread_set_CurrentUICulture_System_Globalization_CultureInfo(
            m_Thread, reinterpret_cast<Culture*>(ZentuGcHandleGetTarget(m_UICulture)), nullptr);
        ZentuGcHandleFree(m_Culture);
        ZentuGcHandleFree(m_UICulture);
    }

    System_Threading_Thread_t* m_Thread = nullptr;
    uint32_t m_Culture = 0, m_UICulture = 0;
};

TEST_F(CorlibThreadCultureTest, ASetCultureIsTheDefaultOfThatThreadOnly)
{
    Culture* de = CultureNamed("de-DE");
    Culture* fr = CultureNamed("fr-FR");
    System_Threading_Thread_set_CurrentCulture_System_Globalization_CultureInfo(m_Thread, de, nullptr);
    System_Threading_Thread_set_CurrentUICulture_System_Globalization_CultureInfo(m_Thread, fr, nullptr);
    EXPECT_EQ(System_Globalization_CultureInfo_get_CurrentCulture(nullptr), de);
    EXPECT_EQ(System_Globalization_CultureInfo_get_CurrentUICulture(nullptr), fr);
    EXPECT_EQ(System_Globalization_DateTimeFormatInfo_get_CurrentInfo(nullptr), de->dateTimeInfo);
    EXPECT_EQ(System_Globalization_NumberFormatInfo_get_CurrentInfo(nullptr), de->numInfo);
    DateTime t = Make(2024, 3, 5, 14, 7, 9);
    EXPECT_EQ(Text(System_DateTime_ToString(&t, nullptr)), "05.03.2024 14:07:09");
    EXPECT_EQ(Text(System_DateTime_ToString_String(&t, S("D"), nullptr)), "Dienstag, 5. M\xc3\xa4rz 2024");
    EXPECT_EQ(Text(System_DateTime_ToShortDateString(&t, nullptr)), "05.03.2024");
    System_Double_t half{1.5};
    EXPECT_EQ(Text(System_Double_ToString_String(&half, S("F1"), nullptr)), "1,5");
    // Parse without a provider reads the thread's culture: day first.
    DateTime read = System_DateTime_Parse_String(S("04.03.2024 10:00:00"), nullptr);
    EXPECT_EQ(System_DateTime_get_Month(&read, nullptr), 3);
    EXPECT_EQ(System_DateTime_get_Day(&read, nullptr), 4);
    // A provider still wins over the thread's culture.
    EXPECT_EQ(Format(t, "d", P(CultureNamed("en-US"))), "3/5/2024");
    // Format items of dates and time spans take their item format in the thread's culture.
    System_TimeSpan_t span;
    System_TimeSpan_ctor_Int32_Int32_Int32_Int32_Int32(&span, 0, 1, 2, 3, 500, nullptr);
    EXPECT_EQ(Text(System_String_Format_String_Object_Object(
                  S("{0:yyyy-MM-dd}|{0}|{1:g}|{1}"), ZentuBox(ZentuTypeFromIndex(kType_System_DateTime), &t),
                  ZentuBox(ZentuTypeFromIndex(kType_System_TimeSpan), &span), nullptr)),
              "2024-03-05|05.03.2024 14:07:09|1:02:03,5|01:02:03.5000000");

    // Another thread starts from the process's default, the locale's culture.
    {
        Locale locale("ja_JP.UTF-8");
        ObserveOnANewThread();
    }
    EXPECT_EQ(g_SeenCulture, "ja-JP");
    EXPECT_EQ(g_SeenUICulture, "ja-JP");
    EXPECT_EQ(g_SeenDate, Format(t, "G", P(CultureNamed("ja-JP"))));
    EXPECT_EQ(g_SeenNumber, "1.5");
    // This thread kept its own.
    EXPECT_EQ(Text(System_Globalization_CultureInfo_get_CurrentCulture(nullptr)->m_name), "de-DE");
}

TEST_F(CorlibThreadCultureTest, ANewThreadReadsTheLocaleItStartsUnder)
{
    {
        Locale locale("de_DE.UTF-8");
        ObserveOnANewThread();
    }
    EXPECT_EQ(g_SeenCulture, "de-DE");
    EXPECT_EQ(g_SeenDate, "05.03.2024 14:07:09");
    EXPECT_EQ(g_SeenNumber, "1,5");
    {
        Locale locale("de");
        ObserveOnANewThread();
    }
    EXPECT_EQ(g_SeenCulture, "de-DE"); // the neutral culture's specific one
    {
        Locale locale("C");
        ObserveOnANewThread();
    }
    EXPECT_EQ(g_SeenCulture, "en-US");
    EXPECT_EQ(g_SeenDate, "3/5/2024 2:07:09 PM");
}

} // namespace

} // namespace corlib_date_time_culture_tests
