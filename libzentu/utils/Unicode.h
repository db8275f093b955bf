// UTF-8 and UTF-16 conversion without validation: malformed input decodes to defined code points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zentu::utils
{

// Decodes one code point at pos and advances pos; never reads at or past end. A sequence cut short by
// end decodes as its lead byte's own value and advances one byte.
uint32_t ZentuUtf8DecodeNext(const char*& pos, const char* end);
void ZentuUtf8AppendCodePoint(uint32_t codePoint, std::string& out);
// count -1: up to the first 0 unit. A high surrogate pairs with whatever unit follows it; one in the
// last position is written as its own code point.
std::string ZentuUtf16ToUtf8(const char16_t* units, ptrdiff_t count = -1);
std::u16string ZentuUtf8ToUtf16(const char* bytes, size_t length);

} // namespace zentu::utils
