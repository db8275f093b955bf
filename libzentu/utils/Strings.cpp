// Formatting, hashing, duplication and comparison of strings.
#include "libzentu/utils/Strings.h"

#include <cstdio>
#include <cstring>

#include "Platform/NumberText/NumberText.h"
#include "libzentu/utils/Memory.h"
#include "libzentu/utils/Unicode.h"

namespace zentu::utils
{

// Builds formatted strings, hashes C strings, copies text onto the runtime heap and compares
// strings. Formatting measures first and then writes, with the variadic form handing its arguments
// to the va_list form. The case-insensitive comparison decodes UTF-8 into code points, splits each
// into UTF-16 units and lower-cases those. Nothing is shared between calls, and a returned heap
// copy belongs to the caller.
std::string ZentuStringPrintfV(const char* format, va_list args)
{
    // Formatting uses up a va_list, so the measuring pass works on a copy and leaves args intact
    // for the writing pass.
    va_list measure;
    va_copy(measure, args);
    int size = CLocaleVsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (size < 0)
        return std::string();
    // The extra byte is for the terminator that the formatter writes: "%d" with 42 measures 2,
    // gets 3 bytes and is cut back to 2.
    std::string out(static_cast<size_t>(size) + 1, '\0');
    if (CLocaleVsnprintf(out.data(), out.size(), format, args) < 0)
        return std::string();
    out.resize(static_cast<size_t>(size));
    return out;
}

std::string ZentuStringPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = ZentuStringPrintfV(format, args);
    va_end(args);
    return out;
}

// Bytes are read as unsigned, so one above 0x7F adds 128 to 255 whatever the sign of char. "a"
// gives 5381 * 33 + 97 = 177670; text must not be null.
uint64_t ZentuCStringHash(const char* text)
{
    uint64_t hash = 5381;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        hash = hash * 33 + *p;
    return hash;
}

char* ZentuStringDuplicate(const char* text)
{
    if (!text)
        return nullptr;
    size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(ZentuMemoryMalloc(n));
    if (copy)
        std::memcpy(copy, text, n);
    return copy;
}

char16_t* ZentuUtf16Duplicate(const char16_t* units, size_t n)
{
    char16_t* copy = static_cast<char16_t*>(ZentuMemoryMalloc((n + 1) * sizeof(char16_t)));
    if (!copy)
        return nullptr;
    // With n == 0 units may be null, since memcpy is skipped.
    if (n)
        std::memcpy(copy, units, n * sizeof(char16_t));
    copy[n] = 0;
    return copy;
}

bool ZentuStringEquals(const std::string& a, const char* b) { return a == b; }

bool ZentuStringEndsWith(const std::string& s, const std::string& suffix)
{
    // The size test comes first because the unsigned subtraction would wrap for a longer suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

namespace
{

// One code point as UTF-16: the first unit and the second (0 for single units).
void ToUnits(uint32_t cp, char16_t& first, char16_t& second)
{
    // U+1F600 gives 0x7D + 0xD7C0 = 0xD83D and 0x200 | 0xDC00 = 0xDE00.
    if (cp < 0x10000)
    {
        first = static_cast<char16_t>(cp);
        second = 0;
    }
    else
    {
        first = static_cast<char16_t>((cp >> 10) + 0xD7C0);
        second = static_cast<char16_t>((cp & 0x3FF) | 0xDC00);
    }
}

} // namespace

bool ZentuUtf8CaseInsensitiveEquals(const char* a, const char* b)
{
    const char* pa = a;
    const char* pb = b;
    for (;;)
    {
        // Equal only if both strings end at the same step; a mere prefix is unequal.
        if (*pa == 0 || *pb == 0)
            return *pa == 0 && *pb == 0;
        // The strings are NUL-terminated; a cut sequence stops at the NUL (see ZentuUtf8DecodeNext).
        uint32_t ca = ZentuUtf8DecodeNext(pa, pa + std::strlen(pa));
        uint32_t cb = ZentuUtf8DecodeNext(pb, pb + std::strlen(pb));
        char16_t a1, a2, b1, b2;
        ToUnits(ca, a1, a2);
        ToUnits(cb, b1, b2);
        if (ZentuCharToLower(a1) != ZentuCharToLower(b1) || ZentuCharToLower(a2) != ZentuCharToLower(b2))
            return false;
    }
}

} // namespace zentu::utils
