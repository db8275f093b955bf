// Byte-wise text comparisons, number parsing, concatenation and hexadecimal conversion.
//
// Rules kept: `ToLowerASCII` is the one ASCII folding of path and asset names.
#include "Runtime/Core/StringUtils.h"

#include <cstdlib>
#include <cstring>

namespace
{
inline int FoldAsciiUpper(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
} // namespace

bool StartsWith(const char* text, const char* prefix)
{
    size_t length = std::strlen(prefix);
    return std::strncmp(text, prefix, length) == 0;
}

std::string ToLowerASCII(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

int CompareCaseInsensitive(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        int ca = static_cast<signed char>(FoldAsciiUpper(static_cast<unsigned char>(*a)));
        int cb = static_cast<signed char>(FoldAsciiUpper(static_cast<unsigned char>(*b)));
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
}

int CompareStrings(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        int ca = static_cast<signed char>(*a);
        int cb = static_cast<signed char>(*b);
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
}

int64_t StringToLong(const char* text) { return std::atol(text); }

float StringToFloat(const char* text, int* outCount)
{
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    double value = 0.0;
    while (*p >= '0' && *p <= '9')
    {
        value = value * 10.0 + (*p - '0');
        ++p;
    }
    if (*p == '.')
    {
        ++p;
        double factor = 0.1;
        while (*p >= '0' && *p <= '9')
        {
            value += (*p - '0') * factor;
            factor *= 0.1;
            ++p;
        }
    }
    if (outCount)
        *outCount = static_cast<int>(p - text);
    return static_cast<float>(negative ? -value : value);
}

std::string ConcatCStrings(const char* a, const char* b)
{
    size_t la = std::strlen(a);
    size_t lb = std::strlen(b);
    std::string result;
    result.reserve(la + lb);
    result.append(a, la);
    result.append(b, lb);
    return result;
}

std::string ConcatStringAndCString(const std::string& a, const char* b)
{
    size_t lb = std::strlen(b);
    std::string result;
    result.reserve(a.size() + lb);
    result.append(a);
    result.append(b, lb);
    return result;
}

void BytesToHex(const void* data, size_t count, char* out)
{
    static const char kDigits[] = "0123456789abcdef";
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < count; ++i)
    {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 15];
    }
}

std::string BytesToHexString(const void* data, size_t count)
{
    std::string result(2 * count, '\0');
    BytesToHex(data, count, result.data());
    return result;
}

namespace
{
inline int HexDigitValue(unsigned char c)
{
    if (c <= '9')
        return c - 48;
    if (c <= 'Z')
        return c - 55;
    return c - 87;
}
} // namespace

void HexToBytes(const char* text, size_t count, void* out)
{
    unsigned char* bytes = static_cast<unsigned char*>(out);
    for (size_t i = 0; i < count; ++i)
    {
        int high = HexDigitValue(static_cast<unsigned char>(text[2 * i]));
        int low = HexDigitValue(static_cast<unsigned char>(text[2 * i + 1]));
        bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
}
