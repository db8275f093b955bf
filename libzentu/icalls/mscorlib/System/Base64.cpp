// Base64 decoding: one pass to validate and size, one to decode into a single allocation.
//
// Rules kept: padding before the last two significant characters ("QQ==QQ==") is refused with "Invalid format.",
// since the sizing counts only the final padding.
#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/icalls/mscorlib/System/CoreCalls.h"

namespace zentu::icalls::mscorlib::System
{

namespace
{

[[noreturn]] void RaiseFormat(const char* message) { Raise(vm::ZentuExceptionNewFormat(message)); }

// The C library's space class: space, tab, line feed, vertical tab, form feed, carriage return.
bool IsWhite(char16_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The six bits of an alphabet character; '=' is 0; anything else is not Base64.
int32_t SextetOf(char16_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    if (c == '=')
        return 0;
    RaiseFormat("Invalid character found.");
}

} // namespace

vm::ManagedArray* Base64::DecodeString(vm::ManagedString* text, bool allowWhitespaceOnly)
{
    if (!text)
        RaiseArgumentNull("s");
    return Decode(text->chars, text->length, allowWhitespaceOnly);
}

vm::ManagedArray* Base64::Decode(const char16_t* chars, int32_t count, bool allowWhitespaceOnly)
{
    int64_t significant = 0;
    char16_t last[3] = {0, 0, 0}; // last[0] the last non-white character, last[2] the third-last
    for (int32_t i = 0; i < count; ++i)
    {
        const char16_t c = chars[i];
        if (c > 'z')
            RaiseFormat("Invalid character found.");
        if (IsWhite(c))
            continue;
        ++significant;
        last[2] = last[1];
        last[1] = last[0];
        last[0] = c;
    }
    vm::ManagedClass* byteClass = vm::ZentuClassFromName(nullptr, "System", "Byte");
    if (significant == 0 && allowWhitespaceOnly)
        return vm::ZentuArrayNewFromElementClass(byteClass, 0);
    if (significant == 0 || significant % 4 != 0)
        RaiseFormat("Invalid length.");
    if (last[2] == '=')
        RaiseFormat("Invalid format.");
    int64_t length = significant / 4 * 3;
    if (last[0] == '=')
        --length;
    if (last[1] == '=')
        --length;
    // Every character is checked before the array is made, so no partial result escapes. Padding
    // before the last two characters would leave the array's tail unwritten: refused.
    int64_t seen = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        if (IsWhite(chars[i]))
            continue;
        (void)SextetOf(chars[i]);
        if (chars[i] == '=' && seen < significant - 2)
            RaiseFormat("Invalid format.");
        ++seen;
    }
    vm::ManagedArray* result = vm::ZentuArrayNewFromElementClass(byteClass, static_cast<int32_t>(length));
    auto* out = static_cast<uint8_t*>(vm::ZentuArrayGetElementAddress(result, 1, 0));
    int64_t written = 0;
    int32_t group[4];
    char16_t groupChars[4];
    int32_t filled = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        if (IsWhite(chars[i]))
            continue;
        groupChars[filled] = chars[i];
        group[filled++] = SextetOf(chars[i]);
        if (filled < 4)
            continue;
        filled = 0;
        const uint8_t bytes[3] = {static_cast<uint8_t>(group[0] << 2 | group[1] >> 4),
                                  static_cast<uint8_t>(group[1] << 4 | group[2] >> 2),
                                  static_cast<uint8_t>(group[2] << 6 | group[3])};
        const bool keep[3] = {true, groupChars[2] != '=', groupChars[3] != '='};
        for (int32_t k = 0; k < 3 && written < length; ++k)
            if (keep[k])
                out[written++] = bytes[k];
    }
    return result;
}

} // namespace zentu::icalls::mscorlib::System
