// Conversion of text between UTF-8 and UTF-16 with the rules of the Unicode reference converter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum UTFConversionResult : int
{
    kUTFConversionOK = 0,              // all converted
    kUTFConversionSourceExhausted = 1, // the source ended inside a multi-byte sequence
    kUTFConversionTargetExhausted = 2, // the target is full
    kUTFConversionSourceIllegal = 3,   // the source holds an illegal sequence
};

// Both cursors are advanced past what was converted; on an error the source cursor stays at the
// sequence that failed. Lenient mode writes U+FFFD for decoded surrogates and values above U+10FFFF;
// strict mode refuses them.
UTFConversionResult ConvertUTF8ToUTF16(const uint8_t** sourceStart, const uint8_t* sourceEnd, uint16_t** targetStart,
                                       uint16_t* targetEnd, bool lenient);
// Lenient mode takes unpaired surrogates unchanged (as three bytes each, which the lenient UTF-8 to UTF-16
// conversion reads back as U+FFFD); strict mode refuses them, a high surrogate at the end included.
UTFConversionResult ConvertUTF16ToUTF8(const uint16_t** sourceStart, const uint16_t* sourceEnd, uint8_t** targetStart,
                                       uint8_t* targetEnd, bool lenient);

// Lenient conversion into a target of `length` units. An illegal sequence gives count 0 and false;
// input cut inside a sequence converts up to the cut and succeeds.
bool UTF8ToUTF16(const char* utf8, size_t length, uint16_t* target, size_t* outCount);
// Lenient conversion into a target of 4 x count bytes. An illegal sequence gives length 0 and false.
bool UTF16ToUTF8(const uint16_t* utf16, size_t count, char* target, size_t* outLength);

// Growable UTF-16 buffer: code units, size and capacity.
using UTF16Buffer = std::vector<uint16_t>;
// Grows the buffer to the text's byte length, converts into it and sets its size to the unit count.
bool ConvertUTF8ToUTF16Buffer(const std::string& utf8, UTF16Buffer& buffer);
