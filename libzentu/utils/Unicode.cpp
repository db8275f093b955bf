// UTF-8 and UTF-16 conversion.
//
// Kept on purpose: a UTF-8 sequence cut short by the end of its input decodes as its lead byte and advances one
// byte; a high surrogate in the last position of UTF-16 input is written as its own code point (three bytes).
#include "libzentu/utils/Unicode.h"

namespace zentu::utils
{

uint32_t ZentuUtf8DecodeNext(const char*& pos, const char* end)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pos);
    uint32_t b0 = p[0];
    size_t need = (b0 & 0x80) == 0      ? 1
                  : (b0 & 0xE0) == 0xC0 ? 2
                  : (b0 & 0xF0) == 0xE0 ? 3
                  : (b0 & 0xF8) == 0xF0 ? 4
                                        : 1;
    if (static_cast<size_t>(end - pos) < need)
    {
        pos += 1;
        return b0;
    }
    pos += need;
    switch (need)
    {
    case 2:
        return (b0 & 0x1F) << 6 | (p[1] & 0x3Fu);
    case 3:
        return (b0 & 0x0F) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    case 4:
        return (b0 & 0x07) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
    default:
        return b0;
    }
}

namespace
{
// The code point's UTF-8 bytes written at `o` (room for four); returns the end of what was written.
char* AppendCodePointAt(uint32_t cp, char* o)
{
    if (cp < 0x80)
    {
        *o++ = static_cast<char>(cp);
    }
    else if (cp < 0x800)
    {
        *o++ = static_cast<char>(0xC0 | (cp >> 6));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp <= 0xFFFF)
    {
        *o++ = static_cast<char>(0xE0 | (cp >> 12));
        *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        *o++ = static_cast<char>(0xF0 | (cp >> 18));
        *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return o;
}

// The code point of the unit at i: a high surrogate with a unit after it takes that one too (whatever it is),
// and i is left on the last unit read.
uint32_t NextUtf16CodePoint(const char16_t* units, size_t n, size_t& i)
{
    const uint32_t unit = units[i];
    if ((unit & 0xFC00) == 0xD800 && i + 1 < n)
    {
        const uint32_t next = units[++i];
        return unit * 1024 + next - 56613888u;
    }
    return unit;
}
} // namespace

void ZentuUtf8AppendCodePoint(uint32_t cp, std::string& out)
{
    char bytes[4];
    out.append(bytes, static_cast<size_t>(AppendCodePointAt(cp, bytes) - bytes));
}

std::string ZentuUtf16ToUtf8(const char16_t* units, ptrdiff_t count)
{
    size_t n = 0;
    if (count < 0)
    {
        while (units[n])
            ++n;
    }
    else
    {
        n = static_cast<size_t>(count);
    }
    // Sized exactly first (a string of three bytes a unit would keep that room for as long as it lives), then
    // written in place; ASCII units copy a byte each.
    size_t bytes = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const uint32_t cp = NextUtf16CodePoint(units, n, i);
        bytes += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp <= 0xFFFF ? 3 : 4;
    }
    std::string out(bytes, '\0');
    char* o = out.data();
    for (size_t i = 0; i < n; ++i)
    {
        if (units[i] < 0x80)
            *o++ = static_cast<char>(units[i]);
        else
            o = AppendCodePointAt(NextUtf16CodePoint(units, n, i), o);
    }
    return out;
}

std::u16string ZentuUtf8ToUtf16(const char* bytes, size_t length)
{
    // A byte gives at most one unit (a four-byte sequence two for its four): the units are written in place
    // and the string cut to their count; runs of ASCII bytes copy a unit each.
    std::u16string out(length, u'\0');
    char16_t* o = out.data();
    const char* pos = bytes;
    const char* end = bytes + length;
    while (pos < end)
    {
        const unsigned char byte = static_cast<unsigned char>(*pos);
        if (byte < 0x80)
        {
            *o++ = static_cast<char16_t>(byte);
            ++pos;
            continue;
        }
        uint32_t cp = ZentuUtf8DecodeNext(pos, end);
        if (cp < 0x10000)
        {
            *o++ = static_cast<char16_t>(cp);
        }
        else
        {
            *o++ = static_cast<char16_t>((cp >> 10) + 0xD7C0);
            *o++ = static_cast<char16_t>((cp & 0x3FF) | 0xDC00);
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
}

} // namespace zentu::utils
