// The culture tables compiled into the runtime, their look-ups (by id, by name, from the platform's locale
// name) and the ordinal string comparisons of the globalization classes.
#pragma once

#include <cstdint>
#include <string>

namespace zentu::icalls
{

// Every text is a 16-bit offset into the tables' string pool of NUL-terminated UTF-8 texts (offset 0 is
// the empty text); a pattern list ends early at its first offset 0.
using CultureText = uint16_t;

struct DateTimeFormatRecord
{
    CultureText fullDateTimePattern;
    CultureText longDatePattern;
    CultureText shortDatePattern;
    CultureText longTimePattern;
    CultureText shortTimePattern;
    CultureText yearMonthPattern;
    CultureText monthDayPattern;
    CultureText amDesignator;
    CultureText pmDesignator;
    CultureText dayNames[7]; // Sunday first
    CultureText abbreviatedDayNames[7];
    CultureText monthNames[13]; // the 13th empty
    CultureText abbreviatedMonthNames[13];
    int8_t firstDayOfWeek;
    int8_t calendarWeekRule;
    CultureText dateSeparator;
    CultureText timeSeparator;
    CultureText shortDatePatterns[14];
    CultureText longDatePatterns[8];
    CultureText shortTimePatterns[11];
    CultureText longTimePatterns[10];
};

struct NumberFormatRecord
{
    CultureText currencyDecimalSeparator;
    CultureText currencyGroupSeparator;
    CultureText numberDecimalSeparator;
    CultureText numberGroupSeparator;
    CultureText percentDecimalSeparator;
    CultureText percentGroupSeparator;
    CultureText currencySymbol;
    CultureText percentSymbol;
    CultureText nanSymbol;
    CultureText perMilleSymbol;
    CultureText negativeInfinitySymbol;
    CultureText positiveInfinitySymbol;
    CultureText negativeSign;
    CultureText positiveSign;
    int8_t currencyNegativePattern;
    int8_t currencyPositivePattern;
    int8_t percentNegativePattern;
    int8_t percentPositivePattern;
    int8_t numberNegativePattern;
    int8_t currencyDecimalDigits;
    int8_t numberDecimalDigits;
    int8_t percentDecimalDigits;
    int32_t currencyGroupSizes[5]; // each list ends at -1
    int32_t numberGroupSizes[5];
    int32_t percentGroupSizes[5];
};

struct CultureRecord
{
    int16_t cultureId;
    int16_t parentId;   // 0x7F (the invariant culture) for neutral cultures
    int16_t specificId; // the specific culture that stands for this one (0 for none)
    CultureText name;
    CultureText englishNames[3];
    CultureText nativeName;
    CultureText windowsCode;
    CultureText iso639_2;
    CultureText iso639_1;
    CultureText territory; // empty for neutral cultures
    int32_t calendarData[5];
    int16_t dateTimeFormatIndex;
    int16_t numberFormatIndex;
    int32_t textInfo[5]; // ANSI, EBCDIC, Mac and OEM code pages, list separator
};

// A name index entry: the lower-case culture name and the index of its culture record.
struct CultureNameEntry
{
    CultureText name;
    int16_t record;
};

// The generated tables (CultureTableData.cpp, written at build time from the platform's locale data).
extern const char kCultureTextPool[];
extern const int32_t kCultureTextPoolSize;
extern const CultureRecord kCultureRecords[];
extern const CultureNameEntry kCultureNameIndex[];
extern const int32_t kCultureRecordCount;
extern const DateTimeFormatRecord kDateTimeFormatRecords[];
extern const NumberFormatRecord kNumberFormatRecords[];

class CultureTables
{
public:
    static int32_t Count();
    // The pool text at an offset.
    static const char* Text(CultureText offset);
    static const CultureRecord& Record(int32_t index);
    static const DateTimeFormatRecord& DateTimeFormat(const CultureRecord& culture);
    // Null when the culture has no number format (index below 0).
    static const NumberFormatRecord* NumberFormat(const CultureRecord& culture);
    // Binary searches; null when nothing matches. Names compare byte-wise with the lower-case index.
    static const CultureRecord* FindById(int32_t cultureId);
    static const CultureRecord* FindByName(const std::string& name);
    // A locale name ("de_DE.UTF-8@euro"): cut at '.' and '@', '_' made '-', lower-cased, looked up, and a
    // neutral culture replaced by its specific one. Null for none.
    static const CultureRecord* FromLocaleName(const std::string& localeName);
    // The culture of the platform's locale (FromLocaleName of ZentuOsLocaleName); null when no locale is set
    // ("C" counts as none) or the tables lack it. A caller wanting a fallback chooses its own.
    static const CultureRecord* FromCurrentLocale();
};

// Compare options.
constexpr int32_t kCompareIgnoreCase = 1;
// Ordinal ignoring case: folds like kCompareIgnoreCase (the class library passes it alone for
// StringComparison.OrdinalIgnoreCase, which must not compare case-sensitively).
constexpr int32_t kCompareOrdinalIgnoreCase = 0x10000000;
// The raw difference of the first unlike units.
constexpr int32_t kCompareOrdinal = 0x40000000;
// Compare options: kCompareIgnoreCase, kCompareOrdinal, kCompareOrdinalIgnoreCase.
int32_t ZentuCompareStrings(const char16_t* a, int32_t lengthA, const char16_t* b, int32_t lengthB, int32_t options);
// The first (forward) or last (backward) ordinal position of value in the candidate range, else -1.
int32_t ZentuIndexOfString(const char16_t* source, int32_t sourceLength, int32_t startIndex, int32_t count,
                           const char16_t* value, int32_t valueLength, bool forward);
// The key bytes: each unit little-endian, lower-cased with kCompareIgnoreCase or kCompareOrdinalIgnoreCase.
std::string ZentuSortKeyBytes(const char16_t* source, int32_t length, int32_t options);

} // namespace zentu::icalls
