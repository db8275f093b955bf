// Natives of the text encodings: the system character set as a code-page group.
#pragma once

#include <cstdint>

namespace zentu::vm
{
struct ManagedString;
} // namespace zentu::vm

namespace zentu::icalls::mscorlib::System::Text
{

struct EncodingHelper
{
    // Code-page groups: 1 ASCII, 2 UTF-7, 3 UTF-8, 4 UTF-16 little-endian, 5 UTF-16 big-endian, 6 Latin-1;
    // a name containing "utf_8" (after lower-casing and '-' -> '_') has 0x10000000 added; -1 for none.
    static int32_t CodePageOfCharset(const char* charset);
    // The system character set's code page in `codePage`; its name when `codePage` came in non-zero and no
    // group matched, else null.
    static vm::ManagedString* InternalCodePage(int32_t* codePage);
    // The same for a given character set name.
    static vm::ManagedString* CodePageQuery(const char* charset, int32_t* codePage);
};

} // namespace zentu::icalls::mscorlib::System::Text
