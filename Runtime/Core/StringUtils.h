// Small text helpers used across the engine: byte-wise comparisons, number parsing,
// concatenation and hexadecimal conversion. None of them keeps state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// True when text begins with prefix; an empty prefix always matches.
bool StartsWith(const char* text, const char* prefix);
// Difference of the first differing bytes (as signed 8-bit values) after folding 'A'-'Z' to lower case.
int CompareCaseInsensitive(const char* a, const char* b);
// The text with 'A'-'Z' folded to lower case; every other byte (0x80 and above included) unchanged.
std::string ToLowerASCII(const std::string& text);
// Difference of the first differing bytes as signed 8-bit values; 0 when equal.
int CompareStrings(const char* a, const char* b);

int64_t StringToLong(const char* text);
// Sign, digits and an optional '.' fraction; no exponent, no blanks skipped. `outCount` (may be null)
// receives the number of characters consumed.
float StringToFloat(const char* text, int* outCount = nullptr);

std::string ConcatCStrings(const char* a, const char* b);
std::string ConcatStringAndCString(const std::string& a, const char* b);

// Writes 2 x count lowercase hex characters, high nibble first; no terminator.
void BytesToHex(const void* data, size_t count, char* out);
std::string BytesToHexString(const void* data, size_t count);
// Reads 2 x count characters into count bytes; '0'-'9', 'A'-'F', 'a'-'f' decode, others are not checked.
void HexToBytes(const char* text, size_t count, void* out);
