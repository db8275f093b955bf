// What the XML and JSON readers share about UTF-8 text: managed strings to and from it, and the line and
// column of a byte offset, as both report faults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Object.h"

namespace zentu::corlib
{

inline vm::ManagedString* Str(std::string_view text)
{
    return vm::ZentuStringNewUtf8(text.data(), static_cast<int32_t>(text.size()));
}
// The string's text; empty for null.
inline std::string Utf8(vm::ManagedString* s)
{
    return s ? utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string();
}

struct TextPosition
{
    int32_t line = 1;
    int32_t column = 1;
};

// The 1-based line and column (in UTF-16 units) of the character at `offset`: "\r\n", "\r" and "\n"
// each end a line; a character outside the basic plane counts two units.
inline TextPosition PositionOf(std::string_view text, size_t offset)
{
    TextPosition at;
    if (offset > text.size())
        offset = text.size();
    for (size_t i = 0; i < offset; ++i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\r')
        {
            if (c == '\r' && i + 1 < offset && text[i + 1] == '\n')
                ++i;
            ++at.line;
            at.column = 1;
        }
        else if ((c & 0xC0) != 0x80)
            at.column += c >= 0xF0 ? 2 : 1;
    }
    return at;
}

} // namespace zentu::corlib
