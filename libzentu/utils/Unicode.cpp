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

void ZentuUtf8AppendCodePoint(uint32_t cp, std::string& out)
{
    if (cp < 0x80)
    {
        out.push_back(static_cast<char>(cp));
    }
    else if (cp < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp <= 0xFFFF)
    {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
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
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
    {
        uint32_t unit = units[i];
        if ((unit & 0xFC00) == 0xD800 && i + 1 < n)
        {
            uint32_t next = units[++i];
            ZentuUtf8AppendCodePoint(unit * 1024 + next - 56613888u, out);
        }
        else
        {
            ZentuUtf8AppendCodePoint(unit, out);
        }
    }
    return out;
}

std::u16string ZentuUtf8ToUtf16(const char* bytes, size_t length)
{
    std::u16string out;
    out.reserve(length);
    const char* pos = bytes;
    const char* end = bytes + length;
    while (pos < end)
    {
        uint32_t cp = ZentuUtf8DecodeNext(pos, end);
        if (cp < 0x10000)
        {
            out.push_back(static_cast<char16_t>(cp));
        }
        else
        {
            out.push_back(static_cast<char16_t>((cp >> 10) + 0xD7C0));
            out.push_back(static_cast<char16_t>((cp & 0x3FF) | 0xDC00));
        }
    }
    return out;
}

} // namespace zentu::utils
