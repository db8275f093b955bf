// The culture tables (sorted by culture id, with a name index sorted byte-wise) and the globalization
// calls' ordinal comparisons.
#include "libzentu/icalls/mscorlib/System.Globalization/CultureInfo.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cwctype>

#include "libzentu/os/Environment.h"
#include "libzentu/utils/Strings.h"

namespace zentu::icalls
{
namespace
{

#define ZENTU_EN_DAYS                                                                                                  \
    {                                                                                                                  \
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"                                   \
    }
#define ZENTU_EN_ABBREVIATED_DAYS                                                                                      \
    {                                                                                                                  \
        "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"                                                                \
    }
#define ZENTU_EN_MONTHS                                                                                                \
    {                                                                                                                  \
        "January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",  \
            "December", ""                                                                                             \
    }
#define ZENTU_EN_ABBREVIATED_MONTHS                                                                                    \
    {                                                                                                                  \
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", ""                         \
    }
#define ZENTU_DE_DAYS                                                                                                  \
    {                                                                                                                  \
        "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"                                \
    }
#define ZENTU_DE_ABBREVIATED_DAYS                                                                                      \
    {                                                                                                                  \
        "So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"                                                                       \
    }
#define ZENTU_DE_MONTHS                                                                                                \
    {                                                                                                                  \
        "Januar", "Februar", "M\xc3\xa4rz", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",          \
            "November", "Dezember", ""                                                                                 \
    }
#define ZENTU_DE_ABBREVIATED_MONTHS                                                                                    \
    {                                                                                                                  \
        "Jan", "Feb", "M\xc3\xa4r", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez", ""                  \
    }
#define ZENTU_FR_DAYS                                                                                                  \
    {                                                                                                                  \
        "dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"                                        \
    }
#define ZENTU_FR_ABBREVIATED_DAYS                                                                                      \
    {                                                                                                                  \
        "dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."                                                         \
    }
#define ZENTU_FR_MONTHS                                                                                                \
    {                                                                                                                  \
        "janvier", "f\xc3\xa9vrier", "mars", "avril", "mai", "juin", "juillet", "ao\xc3\xbbt", "septembre", "octobre", \
            "novembre",                                                                                                \
            "d\xc3\xa9"                                                                                                \
            "cembre",                                                                                                  \
            ""                                                                                                         \
    }
#define ZENTU_FR_ABBREVIATED_MONTHS                                                                                    \
    {                                                                                                                  \
        "janv.", "f\xc3\xa9vr.", "mars", "avr.", "mai", "juin", "juil.", "ao\xc3\xbbt", "sept.", "oct.", "nov.",       \
            "d\xc3\xa9"                                                                                                \
            "c.",                                                                                                      \
            ""                                                                                                         \
    }

// Index 0 "en", 1 "en-US", 2 "en-GB", 3 "de" and "de-DE", 4 "fr" and "fr-FR".
const DateTimeFormatRecord kDateTimeFormats[] = {
    {"dddd, MMMM dd, yyyy h:mm:ss tt", "dddd, MMMM dd, yyyy", "M/d/yy", "h:mm:ss tt", "h:mm tt", "MMMM yyyy", "MMMM d",
     "AM", "PM", ZENTU_EN_DAYS, ZENTU_EN_ABBREVIATED_DAYS, ZENTU_EN_MONTHS, ZENTU_EN_ABBREVIATED_MONTHS, 0, 0, "/",
     ":"},
    {"dddd, MMMM d, yyyy h:mm:ss tt", "dddd, MMMM d, yyyy", "M/d/yyyy", "h:mm:ss tt", "h:mm tt", "MMMM yyyy", "MMMM d",
     "AM", "PM", ZENTU_EN_DAYS, ZENTU_EN_ABBREVIATED_DAYS, ZENTU_EN_MONTHS, ZENTU_EN_ABBREVIATED_MONTHS, 0, 0, "/",
     ":"},
    {"dd MMMM yyyy HH:mm:ss", "dd MMMM yyyy", "dd/MM/yyyy", "HH:mm:ss", "HH:mm", "MMMM yyyy", "dd MMMM", "AM", "PM",
     ZENTU_EN_DAYS, ZENTU_EN_ABBREVIATED_DAYS, ZENTU_EN_MONTHS, ZENTU_EN_ABBREVIATED_MONTHS, 1, 2, "/", ":"},
    {"dddd, d. MMMM yyyy HH:mm:ss", "dddd, d. MMMM yyyy", "dd.MM.yyyy", "HH:mm:ss", "HH:mm", "MMMM yyyy", "d. MMMM", "",
     "", ZENTU_DE_DAYS, ZENTU_DE_ABBREVIATED_DAYS, ZENTU_DE_MONTHS, ZENTU_DE_ABBREVIATED_MONTHS, 1, 2, ".", ":"},
    {"dddd d MMMM yyyy HH:mm:ss", "dddd d MMMM yyyy", "dd/MM/yyyy", "HH:mm:ss", "HH:mm", "MMMM yyyy", "d MMMM", "", "",
     ZENTU_FR_DAYS, ZENTU_FR_ABBREVIATED_DAYS, ZENTU_FR_MONTHS, ZENTU_FR_ABBREVIATED_MONTHS, 1, 2, "/", ":"},
};

#define ZENTU_GROUPS_3                                                                                                 \
    {                                                                                                                  \
        3, -1, -1, -1, -1                                                                                              \
    }

// Index 0 "en", 1 "en-US", 2 "en-GB", 3 "de", 4 "de-DE", 5 "fr", 6 "fr-FR".
const NumberFormatRecord kNumberFormats[] = {
    {".", ",", ".", ",", ".", ",", "", "%", "NaN", "\xe2\x80\xb0", "-Infinity",    "Infinity",    "-",
     "+", 1,   0,   1,   1,   1,   2,  2,   2,     ZENTU_GROUPS_3, ZENTU_GROUPS_3, ZENTU_GROUPS_3},
    {".", ",", ".", ",", ".", ",", "$", "%", "NaN", "\xe2\x80\xb0", "-Infinity",    "Infinity",    "-",
     "+", 0,   0,   0,   0,   1,   2,   2,   2,     ZENTU_GROUPS_3, ZENTU_GROUPS_3, ZENTU_GROUPS_3},
    {".", ",", ".", ",", ".", ",", "\xc2\xa3", "%", "NaN", "\xe2\x80\xb0", "-Infinity",    "Infinity",    "-",
     "+", 1,   0,   1,   1,   1,   2,          2,   2,     ZENTU_GROUPS_3, ZENTU_GROUPS_3, ZENTU_GROUPS_3},
    {",", ".", ",", ".", ",", ".", "", "%", "NaN", "\xe2\x80\xb0", "-unendlich",   "+unendlich",  "-",
     "+", 8,   3,   0,   0,   1,   2,  2,   2,     ZENTU_GROUPS_3, ZENTU_GROUPS_3, ZENTU_GROUPS_3},
    {",",
     ".",
     ",",
     ".",
     ",",
     ".",
     "\xe2\x82\xac",
     "%",
     "NaN",
     "\xe2\x80\xb0",
     "-unendlich",
     "+unendlich",
     "-",
     "+",
     8,
     3,
     0,
     0,
     1,
     2,
     2,
     2,
     ZENTU_GROUPS_3,
     ZENTU_GROUPS_3,
     ZENTU_GROUPS_3},
    {",",
     "\xc2\xa0",
     ",",
     "\xc2\xa0",
     ",",
     "\xc2\xa0",
     "",
     "%",
     "NaN",
     "\xe2\x80\xb0",
     "-Infini",
     "+Infini",
     "-",
     "+",
     8,
     3,
     0,
     0,
     1,
     2,
     2,
     2,
     ZENTU_GROUPS_3,
     ZENTU_GROUPS_3,
     ZENTU_GROUPS_3},
    {",",
     "\xc2\xa0",
     ",",
     "\xc2\xa0",
     ",",
     "\xc2\xa0",
     "\xe2\x82\xac",
     "%",
     "NaN",
     "\xe2\x80\xb0",
     "-Infini",
     "+Infini",
     "-",
     "+",
     8,
     3,
     0,
     0,
     1,
     2,
     2,
     2,
     ZENTU_GROUPS_3,
     ZENTU_GROUPS_3,
     ZENTU_GROUPS_3},
};

// Sorted by culture id.
const CultureRecord kCultures[] = {
    {0x0007,
     0x7F,
     0x0407,
     "de",
     {"German", "German", "German"},
     "Deutsch",
     "DEU",
     "deu",
     "de",
     "",
     {},
     3,
     3,
     {1252, 20273, 10000, 850, ';'}},
    {0x0009,
     0x7F,
     0x0409,
     "en",
     {"English", "English", "English"},
     "English",
     "ENU",
     "eng",
     "en",
     "",
     {},
     0,
     0,
     {1252, 37, 10000, 437, ','}},
    {0x000C,
     0x7F,
     0x040C,
     "fr",
     {"French", "French", "French"},
     "fran\xc3\xa7"
     "ais",
     "FRA",
     "fra",
     "fr",
     "",
     {},
     4,
     5,
     {1252, 20297, 10000, 850, ';'}},
    {0x0407,
     0x0007,
     0x0407,
     "de-DE",
     {"German (Germany)", "German (Germany)", "German (Germany)"},
     "Deutsch (Deutschland)",
     "DEU",
     "deu",
     "de",
     "DE",
     {},
     3,
     4,
     {1252, 20273, 10000, 850, ';'}},
    {0x0409,
     0x0009,
     0x0409,
     "en-US",
     {"English (United States)", "English (United States)", "English (United States)"},
     "English (United States)",
     "ENU",
     "eng",
     "en",
     "US",
     {},
     1,
     1,
     {1252, 37, 10000, 437, ','}},
    {0x040C,
     0x000C,
     0x040C,
     "fr-FR",
     {"French (France)", "French (France)", "French (France)"},
     "fran\xc3\xa7"
     "ais (France)",
     "FRA",
     "fra",
     "fr",
     "FR",
     {},
     4,
     6,
     {1252, 20297, 10000, 850, ';'}},
    {0x0809,
     0x0009,
     0x0809,
     "en-GB",
     {"English (United Kingdom)", "English (United Kingdom)", "English (United Kingdom)"},
     "English (United Kingdom)",
     "ENG",
     "eng",
     "en",
     "GB",
     {},
     2,
     2,
     {1252, 20285, 10000, 850, ','}},
};

struct NameEntry
{
    const char* name;
    int16_t index;
};

// Lower-case names, sorted byte-wise.
const NameEntry kNames[] = {{"de", 0}, {"de-de", 3}, {"en", 1}, {"en-gb", 6}, {"en-us", 4}, {"fr", 2}, {"fr-fr", 5}};

constexpr int32_t kCultureCount = static_cast<int32_t>(sizeof(kCultures) / sizeof(kCultures[0]));

} // namespace

int32_t CultureTables::Count() { return kCultureCount; }
const CultureRecord& CultureTables::Record(int32_t index) { return kCultures[index]; }
const DateTimeFormatRecord& CultureTables::DateTimeFormat(const CultureRecord& culture)
{
    return kDateTimeFormats[culture.dateTimeFormatIndex];
}
const NumberFormatRecord* CultureTables::NumberFormat(const CultureRecord& culture)
{
    return culture.numberFormatIndex < 0 ? nullptr : &kNumberFormats[culture.numberFormatIndex];
}

const CultureRecord* CultureTables::FindById(int32_t cultureId)
{
    const CultureRecord* end = kCultures + kCultureCount;
    const CultureRecord* it = std::lower_bound(kCultures, end, static_cast<int16_t>(cultureId),
                                               [](const CultureRecord& r, int16_t id) { return r.cultureId < id; });
    return it != end && it->cultureId == static_cast<int16_t>(cultureId) ? it : nullptr;
}

const CultureRecord* CultureTables::FindByName(const std::string& name)
{
    const NameEntry* end = std::end(kNames);
    const NameEntry* it =
        std::lower_bound(std::begin(kNames), end, name,
                         [](const NameEntry& e, const std::string& n) { return std::strcmp(e.name, n.c_str()) < 0; });
    return it != end && name == it->name ? &kCultures[it->index] : nullptr;
}

const CultureRecord* CultureTables::FromLocaleName(const std::string& localeName)
{
    std::string name = localeName;
    size_t dot = name.find('.');
    if (dot != std::string::npos)
    {
        name.resize(dot);
        size_t at = name.find('@');
        if (at != std::string::npos)
            name.resize(at);
    }
    else
    {
        size_t at = name.rfind('@');
        if (at != std::string::npos)
            name.resize(at);
    }
    size_t underscore = name.find('_');
    if (underscore != std::string::npos)
        name[underscore] = '-';
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.empty())
        return nullptr;
    const CultureRecord* record = FindByName(name);
    if (record != nullptr && record->cultureId != record->specificId)
        record = FindById(record->specificId);
    return record;
}

const CultureRecord& CultureTables::Current()
{
    const CultureRecord* record = FromLocaleName(os::ZentuOsLocaleName());
    return record != nullptr ? *record : *FindById(0x0409);
}

int32_t ZentuCompareStrings(const char16_t* a, int32_t lengthA, const char16_t* b, int32_t lengthB, int32_t options)
{
    const bool ordinal = (options & 0x40000000) != 0;
    const bool ignoreCase = (options & 1) != 0 || (options & 0x10000000) != 0;
    int32_t n = lengthA < lengthB ? lengthA : lengthB;
    for (int32_t i = 0; i < n; ++i)
    {
        if (ordinal && !ignoreCase)
        {
            if (a[i] != b[i])
                return static_cast<int32_t>(a[i]) - static_cast<int32_t>(b[i]);
            continue;
        }
        char16_t x = ignoreCase ? utils::ZentuCharToLower(a[i]) : a[i];
        char16_t y = ignoreCase ? utils::ZentuCharToLower(b[i]) : b[i];
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (lengthA == lengthB)
        return 0;
    return lengthA < lengthB ? -1 : 1;
}

int32_t ZentuIndexOfString(const char16_t* source, int32_t sourceLength, int32_t startIndex, int32_t count,
                           const char16_t* value, int32_t valueLength, bool forward)
{
    // Candidates that would reach outside the source are never compared.
    if (valueLength <= 0 || count < 0 || startIndex < 0 || startIndex > sourceLength)
        return -1;
    auto matches = [&](int32_t at)
    {
        return at >= 0 && at + valueLength <= sourceLength &&
               std::memcmp(source + at, value, static_cast<size_t>(valueLength) * sizeof(char16_t)) == 0;
    };
    if (forward)
    {
        for (int32_t at = startIndex; at <= startIndex + count - valueLength; ++at)
            if (matches(at))
                return at;
        return -1;
    }
    for (int32_t at = startIndex - valueLength + 1; at >= startIndex - count + 1; --at)
        if (matches(at))
            return at;
    return -1;
}

std::string ZentuSortKeyBytes(const char16_t* source, int32_t length, int32_t options)
{
    const bool lower = (options & 1) != 0 || (options & 0x10000000) != 0;
    std::string key(static_cast<size_t>(length) * 2, '\0');
    for (int32_t i = 0; i < length; ++i)
    {
        char16_t unit = lower ? utils::ZentuCharToLower(source[i]) : source[i];
        key[2 * i] = static_cast<char>(unit & 0xff);
        key[2 * i + 1] = static_cast<char>(unit >> 8);
    }
    return key;
}

} // namespace zentu::icalls
