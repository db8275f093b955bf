// Formatting, hashing, duplication, comparison and lower-casing of the runtime's strings.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

namespace zentu::utils
{

// printf-style; a formatting failure gives an empty string.
std::string ZentuStringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string ZentuStringPrintfV(const char* format, va_list args);
// djb2: 5381, then hash * 33 + byte, wrapping.
uint64_t ZentuCStringHash(const char* text);
// Copies on the runtime heap; null (or a failed allocation) gives null.
char* ZentuStringDuplicate(const char* text);
// n units plus a terminating 0, on the runtime heap.
char16_t* ZentuUtf16Duplicate(const char16_t* units, size_t n);
bool ZentuStringEquals(const std::string& a, const char* b);
bool ZentuStringEndsWith(const std::string& s, const std::string& suffix);
// Compares code point by code point after lower-casing each UTF-16 unit.
bool ZentuUtf8CaseInsensitiveEquals(const char* a, const char* b);
// The runtime's lower-case table: U+0000-U+24CF and U+FF21-U+FFFF; other units unchanged.
char16_t ZentuCharToLower(char16_t unit);

} // namespace zentu::utils
