// The culture tables (sorted by culture id, with a name index sorted byte-wise) and the globalization
// calls' ordinal comparisons.
//
// Rules kept: each culture's data comes from its glibc locale source (a neutral culture reads its specific one's);
// what those lack is in the override file or derived (the long date from the short one's order, the Windows code
// from ISO 639-2, code pages 1252/37/10000/437 unless overridden); an index-of candidate reaching past the source is
// never compared.
#include "libzentu/icalls/mscorlib/System.Globalization/CultureInfo.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cwctype>

#include "libzentu/os/Environment.h"
#include "libzentu/utils/Strings.h"

namespace zentu::icalls
{
int32_t CultureTables::Count() { return kCultureRecordCount; }
const char* CultureTables::Text(CultureText offset)
{
    return offset < kCultureTextPoolSize ? kCultureTextPool + offset : kCultureTextPool;
}
const CultureRecord& CultureTables::Record(int32_t index) { return kCultureRecords[index]; }
const DateTimeFormatRecord& CultureTables::DateTimeFormat(const CultureRecord& culture)
{
    return kDateTimeFormatRecords[culture.dateTimeFormatIndex];
}
const NumberFormatRecord* CultureTables::NumberFormat(const CultureRecord& culture)
{
    return culture.numberFormatIndex < 0 ? nullptr : &kNumberFormatRecords[culture.numberFormatIndex];
}

const CultureRecord* CultureTables::FindById(int32_t cultureId)
{
    const CultureRecord* end = kCultureRecords + kCultureRecordCount;
    const CultureRecord* it = std::lower_bound(kCultureRecords, end, static_cast<int16_t>(cultureId),
                                               [](const CultureRecord& r, int16_t id) { return r.cultureId < id; });
    return it != end && it->cultureId == static_cast<int16_t>(cultureId) ? it : nullptr;
}

const CultureRecord* CultureTables::FindByName(const std::string& name)
{
    const CultureNameEntry* end = kCultureNameIndex + kCultureRecordCount;
    const CultureNameEntry* it = std::lower_bound(kCultureNameIndex, end, name,
                                                  [](const CultureNameEntry& e, const std::string& n)
                                                  { return std::strcmp(Text(e.name), n.c_str()) < 0; });
    return it != end && name == Text(it->name) ? &kCultureRecords[it->record] : nullptr;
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

const CultureRecord* CultureTables::FromCurrentLocale() { return FromLocaleName(os::ZentuOsLocaleName()); }

int32_t ZentuCompareStrings(const char16_t* a, int32_t lengthA, const char16_t* b, int32_t lengthB, int32_t options)
{
    const bool ordinal = (options & kCompareOrdinal) != 0;
    const bool ignoreCase = (options & (kCompareIgnoreCase | kCompareOrdinalIgnoreCase)) != 0;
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
    const bool lower = (options & (kCompareIgnoreCase | kCompareOrdinalIgnoreCase)) != 0;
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
