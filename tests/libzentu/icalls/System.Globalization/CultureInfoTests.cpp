// The culture tables: their order, look-ups by id, name and locale, and the ordinal comparisons.
#include <cctype>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "libzentu/icalls/mscorlib/System.Globalization/CultureInfo.h"

using namespace zentu::icalls;

namespace
{

std::string Lower(std::string s)
{
    // tolower is defined for EOF and for values that fit an unsigned char, so a char that may be
    // negative has to be cast first. The loop edits the by-value copy and leaves the caller's
    // string alone.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const char* T(CultureText offset) { return CultureTables::Text(offset); }
const char* NameOf(const CultureRecord* r) { return r ? T(r->name) : "<none>"; }

// Sets LANG (with LC_ALL unset) for one test and puts both back.
class LocaleEnvironment
{
public:
    // A null lang leaves LANG unset, which differs from setting it to an empty string.
    explicit LocaleEnvironment(const char* lang)
    {
        // Both old values must be saved before the first change, or the destructor would put back
        // the test's own settings.
        Save("LC_ALL", m_All, m_HadAll);
        Save("LANG", m_Lang, m_HadLang);
        // LC_ALL takes precedence over LANG under POSIX, so a value inherited from the shell would
        // hide the one under test.
        unsetenv("LC_ALL");
        if (lang)
            setenv("LANG", lang, 1);
        else
            unsetenv("LANG");
    }
    ~LocaleEnvironment()
    {
        Restore("LC_ALL", m_All, m_HadAll);
        Restore("LANG", m_Lang, m_HadLang);
    }

private:
    static void Save(const char* name, std::string& value, bool& had)
    {
        // The pointer from getenv may be invalidated by a later setenv or unsetenv, so the text is
        // copied into a std::string.
        const char* v = std::getenv(name);
        // The flag keeps a variable that was set to an empty string apart from one that was not
        // set; the saved text is empty in both cases.
        had = v != nullptr;
        if (had)
            value = v;
    }
    static void Restore(const char* name, const std::string& value, bool had)
    {
        if (had)
            setenv(name, value.c_str(), 1);
        else
            unsetenv(name);
    }
    std::string m_All, m_Lang;
    bool m_HadAll = false, m_HadLang = false;
};

} // namespace

TEST(CultureTables, SortedAndConsistent)
{
    // With an empty table the loop below would pass without checking a single record.
    ASSERT_GT(CultureTables::Count(), 0);
    for (int32_t i = 0; i < CultureTables::Count(); ++i)
    {
        const CultureRecord& r = CultureTables::Record(i);
        if (i > 0)
        {
            // Strictly less also rules out duplicate ids; with two equal ids, FindById could
            // return just one of the records and the address check below would fail for the other.
            EXPECT_LT(CultureTables::Record(i - 1).cultureId, r.cultureId);
        }
        // Every record is found again by its id and by its name.
        EXPECT_EQ(CultureTables::FindById(r.cultureId), &r);
        // The name is lowered first because FindByName does not fold case itself. Comparing
        // addresses requires the table's own record, not an equal one.
        EXPECT_EQ(CultureTables::FindByName(Lower(T(r.name))), &r) << T(r.name);
        // A neutral culture's parent is the invariant one and its specific culture is in the table.
        if (T(r.territory)[0] == 0)
        {
            // 0x7F is a parent id without a record, so following parentId from a neutral culture
            // ends in a null look-up.
            EXPECT_EQ(r.parentId, 0x7F) << T(r.name);
            // Zero means that the neutral culture names no specific one, as with zh-CHS and
            // zh-CHT.
            if (r.specificId != 0)
            {
                ASSERT_NE(CultureTables::FindById(r.specificId), nullptr) << T(r.name);
            }
        }
        const DateTimeFormatRecord& dates = CultureTables::DateTimeFormat(r);
        // Index 12 is a thirteenth month slot, which stays empty in these tables; the twelve
        // months use 0 to 11.
        EXPECT_STREQ(T(dates.monthNames[12]), "");
        EXPECT_STRNE(T(dates.monthNames[0]), "") << T(r.name);
        EXPECT_STRNE(T(dates.shortDatePattern), "") << T(r.name);
        // NumberFormat returns a pointer that later tests dereference without a check, so it must
        // be non-null for neutral cultures too.
        ASSERT_NE(CultureTables::NumberFormat(r), nullptr);
    }
}

TEST(CultureTables, LookupsByIdNameAndLocale)
{
    EXPECT_STREQ(NameOf(CultureTables::FindById(0x0409)), "en-US");
    EXPECT_EQ(CultureTables::FindById(0x7F), nullptr);
    // Names compare exactly with the lower-case index.
    EXPECT_STREQ(NameOf(CultureTables::FindByName("de-de")), "de-DE");
    // Callers must lower the name themselves: the mixed-case spelling stored in the record is not
    // a valid key.
    EXPECT_EQ(CultureTables::FindByName("de-DE"), nullptr);
    // The neutral "de" stays neutral by name; only the locale path takes its specific culture.
    EXPECT_STREQ(NameOf(CultureTables::FindByName("de")), "de");
    struct Case
    {
        // Locale names have the form language_TERRITORY.codeset@modifier. Codeset and modifier are
        // ignored, the underscore matches the hyphen and case is folded, so "EN_gb" finds en-GB.
        // ".UTF-8" has nothing before the codeset and therefore finds nothing.
        const char* locale;
        const char* culture;
    } cases[] = {
        {"en_US.UTF-8", "en-US"}, {"de", "de-DE"},           {"de_DE@euro", "de-DE"}, {"fr_FR.UTF-8@x", "fr-FR"},
        {"EN_gb", "en-GB"},       {"xx_YY.UTF-8", "<none>"}, {"", "<none>"},          {".UTF-8", "<none>"}};
    for (const Case& c : cases)
        EXPECT_STREQ(NameOf(CultureTables::FromLocaleName(c.locale)), c.culture) << c.locale;

    const CultureRecord& us = *CultureTables::FindById(0x0409);
    EXPECT_STREQ(T(CultureTables::DateTimeFormat(us).shortDatePattern), "M/d/yyyy");
    EXPECT_EQ(us.textInfo[0], 1252);
    // The array holds integers, so this entry is a character code: ',' is 44.
    EXPECT_EQ(us.textInfo[4], ',');
    const NumberFormatRecord* german = CultureTables::NumberFormat(*CultureTables::FindById(0x0407));
    EXPECT_STREQ(T(german->numberDecimalSeparator), ",");
    EXPECT_STREQ(T(german->numberGroupSeparator), ".");
    // A neutral culture carries complete formats of its own: 0x0009 is plain "en", not en-US.
    EXPECT_STREQ(T(CultureTables::DateTimeFormat(*CultureTables::FindById(0x0009)).fullDateTimePattern),
                 "dddd, MMMM dd, yyyy h:mm:ss tt");
}

TEST(CultureTables, IdsParentsAndNamesOfTheWholeTable)
{
    // An assertion that stops the test, because Record(166) below is in range just when the count
    // holds.
    ASSERT_EQ(CultureTables::Count(), 167);
    EXPECT_STREQ(T(CultureTables::Record(0).name), "ar");
    EXPECT_STREQ(T(CultureTables::Record(166).name), "zh-CHT");
    // Ids: the language number, plus the sub-language of the region times 1024.
    struct Id
    {
        // For de-DE, 7 + 1 * 1024 = 0x0407; for es-ES, 10 + 3 * 1024 = 0x0C0A. zh-CHT is 4 + 31 *
        // 1024 = 0x7C04 and still neutral, so a large id does not by itself mean a specific
        // culture.
        int id;
        const char* name;
        // Chinese has two neutral parents: zh-TW and zh-MO hang under 0x7C04, zh-CN under 0x0004.
        // Both Norwegian cultures share 0x14.
        int parent;
        // A specific culture names itself here, so code may follow specificId without first asking
        // which kind of record it has.
        int specific;
    } ids[] = {{0x0001, "ar", 0x7F, 0x0401},     {0x0004, "zh-CHS", 0x7F, 0},        {0x000A, "es", 0x7F, 0x0C0A},
               {0x0014, "no", 0x7F, 0x0414},     {0x0057, "kok", 0x7F, 0x0457},      {0x0404, "zh-TW", 0x7C04, 0x0404},
               {0x0407, "de-DE", 0x07, 0x0407},  {0x0414, "nb-NO", 0x14, 0x0414},    {0x0804, "zh-CN", 0x0004, 0x0804},
               {0x0814, "nn-NO", 0x14, 0x0814},  {0x0C0A, "es-ES", 0x0A, 0x0C0A},    {0x1404, "zh-MO", 0x7C04, 0x1404},
               {0x2C09, "en-TT", 0x09, 0x2C09},  {0x440A, "es-SV", 0x0A, 0x440A},    {0x500A, "es-PR", 0x0A, 0x500A},
               {0x7C04, "zh-CHT", 0x7F, 0}};
    for (const Id& c : ids)
    {
        const CultureRecord* r = CultureTables::FindById(c.id);
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_STREQ(T(r->name), c.name);
        EXPECT_EQ(r->parentId, c.parent) << c.name;
        EXPECT_EQ(r->specificId, c.specific) << c.name;
    }
    // The name index is in byte order of the lower-case names.
    const char* first[] = {"af", "af-za", "ar", "ar-ae"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(T(kCultureNameIndex[i].name), first[i]);
    // Wrapping in std::string compares contents, where bare pointers would compare addresses. Its
    // order is by unsigned byte, and a prefix sorts first, so "ar" precedes "ar-ae". Strictly less
    // rules out duplicate names.
    for (int32_t i = 1; i < CultureTables::Count(); ++i)
        EXPECT_LT(std::string(T(kCultureNameIndex[i - 1].name)), std::string(T(kCultureNameIndex[i].name)));
    // Below 0x10000, each offset into the pool fits in 16 bits.
    EXPECT_LT(kCultureTextPoolSize, 0x10000);

    const CultureRecord& us = *CultureTables::FindById(0x0409);
    for (CultureText name : us.englishNames)
        EXPECT_STREQ(T(name), "English (United States)");
    EXPECT_STREQ(T(us.windowsCode), "ENU");
    EXPECT_STREQ(T(us.iso639_2), "eng");
    EXPECT_STREQ(T(us.iso639_1), "en");
    EXPECT_STREQ(T(us.territory), "US");
    const CultureRecord& cht = *CultureTables::FindById(0x7C04);
    // The three English names may differ: this neutral culture has a region in the first one,
    // while en-US repeats a single text in all three.
    EXPECT_STREQ(T(cht.englishNames[0]), "Chinese (Taiwan)");
    EXPECT_STREQ(T(cht.englishNames[1]), "Chinese");
    EXPECT_STREQ(T(cht.englishNames[2]), "Chinese");
    EXPECT_STREQ(T(cht.territory), "");
    const CultureRecord& japan = *CultureTables::FindById(0x0411);
    const int32_t japanText[] = {932, 20290, 10001, 932, ','};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(japan.textInfo[i], japanText[i]);
}

TEST(CultureTables, FormatsFromTheLocaleSources)
{
    // The neutral English number format.
    const NumberFormatRecord& en = *CultureTables::NumberFormat(*CultureTables::FindById(0x0009));
    // Entries pair with enExpected by position, so a field added here needs its expected text at
    // the same index; a failure prints that index.
    const CultureText enTexts[] = {en.currencyDecimalSeparator, en.currencyGroupSeparator, en.numberDecimalSeparator,
                                   en.numberGroupSeparator,     en.percentDecimalSeparator, en.percentGroupSeparator,
                                   en.currencySymbol,           en.percentSymbol,          en.nanSymbol,
                                   en.perMilleSymbol,           en.negativeInfinitySymbol, en.positiveInfinitySymbol,
                                   en.negativeSign,             en.positiveSign};
    const char* enExpected[] = {".", ",", ".", ",", ".", ",", "", "%", "NaN", "\xe2\x80\xb0", "-Infinity", "Infinity", "-", "+"};
    for (int i = 0; i < 14; ++i)
        EXPECT_STREQ(T(enTexts[i]), enExpected[i]) << i;
    const int enNumbers[] = {en.currencyNegativePattern, en.currencyPositivePattern, en.percentNegativePattern,
                             en.percentPositivePattern,  en.numberNegativePattern,   en.currencyDecimalDigits,
                             en.numberDecimalDigits,     en.percentDecimalDigits};
    const int enNumbersExpected[] = {1, 0, 1, 1, 1, 2, 2, 2};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(enNumbers[i], enNumbersExpected[i]) << i;
    EXPECT_EQ(en.numberGroupSizes[0], 3);
    // A size of -1 ends the list, so this one is {3}.
    EXPECT_EQ(en.numberGroupSizes[1], -1);

    // Values the locale files give: German month names and currency placement ("1.234,56 €", "-1.234,56 €"),
    // the Indian currency grouping 3;2, Finnish separators, the Japanese yen without decimals.
    const CultureRecord& de = *CultureTables::FindById(0x0407);
    const DateTimeFormatRecord& deDates = CultureTables::DateTimeFormat(de);
    EXPECT_STREQ(T(deDates.monthNames[2]), "M\xc3\xa4rz");
    // Day arrays start with Sunday: index 0 is "So" and index 1 is "Montag". A firstDayOfWeek of 1
    // is therefore Monday.
    EXPECT_STREQ(T(deDates.abbreviatedDayNames[0]), "So");
    EXPECT_STREQ(T(deDates.dayNames[1]), "Montag");
    EXPECT_EQ(deDates.firstDayOfWeek, 1);
    // In .NET's CalendarWeekRule, 2 is FirstFourDayWeek: week one is the first week with at least
    // four days in the new year.
    EXPECT_EQ(deDates.calendarWeekRule, 2);
    EXPECT_STREQ(T(deDates.dateSeparator), ".");
    EXPECT_STREQ(T(deDates.shortDatePatterns[0]), "dd.MM.yyyy");
    // This compares the offset itself, not its text: zero marks the slot after the last pattern.
    EXPECT_EQ(deDates.shortDatePatterns[1], 0);
    const NumberFormatRecord& deNumbers = *CultureTables::NumberFormat(de);
    EXPECT_STREQ(T(deNumbers.currencySymbol), "\xe2\x82\xac");
    EXPECT_EQ(deNumbers.currencyPositivePattern, 3);
    EXPECT_EQ(deNumbers.currencyNegativePattern, 8);
    const NumberFormatRecord& hi = *CultureTables::NumberFormat(*CultureTables::FindById(0x0439));
    // Sizes count from the right and the last one repeats, so 1234567 is grouped as 12,34,567.
    EXPECT_EQ(hi.currencyGroupSizes[0], 3);
    EXPECT_EQ(hi.currencyGroupSizes[1], 2);
    EXPECT_EQ(hi.currencyGroupSizes[2], -1);
    const CultureRecord& fi = *CultureTables::FindById(0x040B);
    EXPECT_STREQ(T(CultureTables::NumberFormat(fi)->numberDecimalSeparator), ",");
    EXPECT_STREQ(T(CultureTables::DateTimeFormat(fi).longTimePattern), "HH.mm.ss");
    EXPECT_STREQ(T(CultureTables::DateTimeFormat(fi).shortTimePattern), "HH.mm");
    EXPECT_EQ(CultureTables::NumberFormat(*CultureTables::FindById(0x0411))->currencyDecimalDigits, 0);
    // Korean time: the seconds go with their unit word in the short form.
    const DateTimeFormatRecord& ko = CultureTables::DateTimeFormat(*CultureTables::FindById(0x0412));
    EXPECT_STREQ(T(ko.longTimePattern), "HH\xec\x8b\x9c mm\xeb\xb6\x84 ss\xec\xb4\x88");
    EXPECT_STREQ(T(ko.shortTimePattern), "HH\xec\x8b\x9c mm\xeb\xb6\x84");
}

TEST(CultureTables, CurrentCultureFromTheEnvironment)
{
    const auto current = []
    {
        // The environment must be read at each call; an answer kept from the first block would
        // fail the en_US block.
        const CultureRecord* record = CultureTables::FromCurrentLocale();
        return std::string(record != nullptr ? T(record->name) : "(none)");
    };
    {
        // The braces end one LocaleEnvironment before the next begins, so each one saves the
        // process's real values.
        LocaleEnvironment env("de_DE.UTF-8");
        EXPECT_EQ(current(), "de-DE");
    }
    {
        LocaleEnvironment env("de");
        EXPECT_EQ(current(), "de-DE") << "the neutral culture's specific one";
    }
    {
        LocaleEnvironment env("en_US.UTF-8");
        EXPECT_EQ(current(), "en-US");
    }
    // No locale, or one the tables lack, finds nothing (the class library's default culture chooses en-US).
    {
        LocaleEnvironment env("C");
        EXPECT_EQ(current(), "(none)");
    }
    {
        LocaleEnvironment env("xx_YY");
        EXPECT_EQ(current(), "(none)");
    }
}

TEST(CultureCompare, OrdinalCaseAndIndexes)
{
    const std::u16string abc = u"abc", abd = u"abd", ABC = u"ABC", ab = u"ab";
    // 0x40000000 is .NET's CompareOptions.Ordinal, 1 is IgnoreCase and 0 is None.
    EXPECT_EQ(ZentuCompareStrings(abc.data(), 3, abd.data(), 3, 0x40000000), -1);
    // Ordinal mode returns the difference of the first unequal units, here 122 - 99 = 23, so
    // callers may rely on the sign but not on -1, 0 or 1.
    EXPECT_EQ(ZentuCompareStrings(u"abz", 3, abc.data(), 3, 0x40000000), 'z' - 'c');
    EXPECT_EQ(ZentuCompareStrings(ABC.data(), 3, abc.data(), 3, 1), 0);
    // Without options the result is -1 although 'A' - 'a' is -32, so this mode does not return the
    // plain difference.
    EXPECT_EQ(ZentuCompareStrings(ABC.data(), 3, abc.data(), 3, 0), -1);
    EXPECT_EQ(ZentuCompareStrings(ab.data(), 2, abc.data(), 3, 0), -1);
    EXPECT_EQ(ZentuCompareStrings(abc.data(), 3, ab.data(), 2, 0x40000000), 1);
    EXPECT_EQ(ZentuCompareStrings(u"", 0, u"", 0, 0), 0);

    const std::u16string banana = u"banana";
    // A false last argument searches backward: the range ends at the start index and reaches back
    // by the count, so start 5 with count 6 covers 0 to 5. Forward, start 3 with count 3 covers 3
    // to 5.
    EXPECT_EQ(ZentuIndexOfString(banana.data(), 6, 5, 6, u"a", 1, false), 5);
    EXPECT_EQ(ZentuIndexOfString(banana.data(), 6, 0, 6, u"na", 2, true), 2);
    EXPECT_EQ(ZentuIndexOfString(banana.data(), 6, 3, 3, u"na", 2, true), 4);
    EXPECT_EQ(ZentuIndexOfString(banana.data(), 6, 4, 5, u"ban", 3, false), 0);
    EXPECT_EQ(ZentuIndexOfString(banana.data(), 6, 0, 6, u"x", 1, true), -1);
    // Ranges past the source find nothing rather than read outside it.
    EXPECT_EQ(ZentuIndexOfString(banana.data(), 6, 4, 10, u"nab", 3, true), -1);
    EXPECT_EQ(ZentuIndexOfString(banana.data(), 6, 9, 3, u"a", 1, false), -1);

    // A key holds two bytes per UTF-16 unit, low byte first. The explicit length 4 is needed
    // because the text contains zero bytes.
    EXPECT_EQ(ZentuSortKeyBytes(u"Ab", 2, 1), std::string("a\0b\0", 4));
    EXPECT_EQ(ZentuSortKeyBytes(u"Ab", 2, 0), std::string("A\0b\0", 4));
    // 0x10000000, OrdinalIgnoreCase in .NET, folds as well: U+00C4 becomes U+00E4, stored as e4
    // 00.
    EXPECT_EQ(ZentuSortKeyBytes(u"\u00C4", 1, 0x10000000), std::string("\xe4\0", 2));
}
