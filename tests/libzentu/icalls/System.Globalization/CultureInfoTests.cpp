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
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const char* NameOf(const CultureRecord* r) { return r ? r->name : "<none>"; }

// Sets LANG (with LC_ALL unset) for one test and puts both back.
class LocaleEnvironment
{
public:
    explicit LocaleEnvironment(const char* lang)
    {
        Save("LC_ALL", m_All, m_HadAll);
        Save("LANG", m_Lang, m_HadLang);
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
        const char* v = std::getenv(name);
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
    ASSERT_GT(CultureTables::Count(), 0);
    for (int32_t i = 0; i < CultureTables::Count(); ++i)
    {
        const CultureRecord& r = CultureTables::Record(i);
        if (i > 0)
        {
            EXPECT_LT(CultureTables::Record(i - 1).cultureId, r.cultureId);
        }
        // Every record is found again by its id and by its name.
        EXPECT_EQ(CultureTables::FindById(r.cultureId), &r);
        EXPECT_EQ(CultureTables::FindByName(Lower(r.name)), &r) << r.name;
        // A neutral culture's parent is the invariant one and its specific culture is in the table.
        if (r.territory[0] == 0)
        {
            EXPECT_EQ(r.parentId, 0x7F) << r.name;
            ASSERT_NE(CultureTables::FindById(r.specificId), nullptr) << r.name;
        }
        const DateTimeFormatRecord& dates = CultureTables::DateTimeFormat(r);
        EXPECT_STREQ(dates.monthNames[12], "");
        ASSERT_NE(CultureTables::NumberFormat(r), nullptr);
    }
}

TEST(CultureTables, LookupsByIdNameAndLocale)
{
    EXPECT_STREQ(NameOf(CultureTables::FindById(0x0409)), "en-US");
    EXPECT_EQ(CultureTables::FindById(0x7F), nullptr);
    // Names compare exactly with the lower-case index.
    EXPECT_STREQ(NameOf(CultureTables::FindByName("de-de")), "de-DE");
    EXPECT_EQ(CultureTables::FindByName("de-DE"), nullptr);
    // The neutral "de" stays neutral by name; only the locale path takes its specific culture.
    EXPECT_STREQ(NameOf(CultureTables::FindByName("de")), "de");
    struct Case
    {
        const char* locale;
        const char* culture;
    } cases[] = {
        {"en_US.UTF-8", "en-US"}, {"de", "de-DE"},           {"de_DE@euro", "de-DE"}, {"fr_FR.UTF-8@x", "fr-FR"},
        {"EN_gb", "en-GB"},       {"xx_YY.UTF-8", "<none>"}, {"", "<none>"},          {".UTF-8", "<none>"}};
    for (const Case& c : cases)
        EXPECT_STREQ(NameOf(CultureTables::FromLocaleName(c.locale)), c.culture) << c.locale;

    const CultureRecord& us = *CultureTables::FindById(0x0409);
    EXPECT_STREQ(CultureTables::DateTimeFormat(us).shortDatePattern, "M/d/yyyy");
    EXPECT_EQ(us.textInfo[0], 1252);
    EXPECT_EQ(us.textInfo[4], ',');
    const NumberFormatRecord* german = CultureTables::NumberFormat(*CultureTables::FindById(0x0407));
    EXPECT_STREQ(german->numberDecimalSeparator, ",");
    EXPECT_STREQ(german->numberGroupSeparator, ".");
    EXPECT_STREQ(CultureTables::DateTimeFormat(*CultureTables::FindById(0x0009)).fullDateTimePattern,
                 "dddd, MMMM dd, yyyy h:mm:ss tt");
}

TEST(CultureTables, CurrentCultureFromTheEnvironment)
{
    {
        LocaleEnvironment env("de_DE.UTF-8");
        EXPECT_STREQ(CultureTables::Current().name, "de-DE");
    }
    {
        LocaleEnvironment env("de");
        EXPECT_STREQ(CultureTables::Current().name, "de-DE");
    }
    {
        LocaleEnvironment env("en_US.UTF-8");
        EXPECT_STREQ(CultureTables::Current().name, "en-US");
    }
    // No locale, or one the tables lack, gives en-US.
    {
        LocaleEnvironment env("C");
        EXPECT_STREQ(CultureTables::Current().name, "en-US");
    }
    {
        LocaleEnvironment env("xx_YY");
        EXPECT_STREQ(CultureTables::Current().name, "en-US");
    }
}

TEST(CultureCompare, OrdinalCaseAndIndexes)
{
    const std::u16string abc = u"abc", abd = u"abd", ABC = u"ABC", ab = u"ab";
    EXPECT_EQ(ZentuCompareStrings(abc.data(), 3, abd.data(), 3, 0x40000000), -1);
    EXPECT_EQ(ZentuCompareStrings(u"abz", 3, abc.data(), 3, 0x40000000), 'z' - 'c');
    EXPECT_EQ(ZentuCompareStrings(ABC.data(), 3, abc.data(), 3, 1), 0);
    EXPECT_EQ(ZentuCompareStrings(ABC.data(), 3, abc.data(), 3, 0), -1);
    EXPECT_EQ(ZentuCompareStrings(ab.data(), 2, abc.data(), 3, 0), -1);
    EXPECT_EQ(ZentuCompareStrings(abc.data(), 3, ab.data(), 2, 0x40000000), 1);
    EXPECT_EQ(ZentuCompareStrings(u"", 0, u"", 0, 0), 0);

    const std::u16string banana = u"banana";
    EXPECT_EQ(ZentuIndexOfString(banana.data(), 6, 5, 6, u"a", 1, false), 5);
    EXPECT_EQ(ZentuIndexOfString(banana.data(), 6, 0, 6, u"na", 2, true), 2);
    EXPECT_EQ(ZentuIndexOfString(banana.data(), 6, 3, 3, u"na", 2, true), 4);
    EXPECT_EQ(ZentuIndexOfString(banana.data(), 6, 4, 5, u"ban", 3, false), 0);
    EXPECT_EQ(ZentuIndexOfString(banana.data(), 6, 0, 6, u"x", 1, true), -1);
    // Ranges past the source find nothing rather than read outside it.
    EXPECT_EQ(ZentuIndexOfString(banana.data(), 6, 4, 10, u"nab", 3, true), -1);
    EXPECT_EQ(ZentuIndexOfString(banana.data(), 6, 9, 3, u"a", 1, false), -1);

    EXPECT_EQ(ZentuSortKeyBytes(u"Ab", 2, 1), std::string("a\0b\0", 4));
    EXPECT_EQ(ZentuSortKeyBytes(u"Ab", 2, 0), std::string("A\0b\0", 4));
    EXPECT_EQ(ZentuSortKeyBytes(u"\u00C4", 1, 0x10000000), std::string("\xe4\0", 2));
}
