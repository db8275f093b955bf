// Texts in a bit stream, packed with a fixed prefix code per language. Language 0 is the only one: a
// complete canonical prefix code over the byte values 1 to 255 whose code lengths favour lower-case English,
// spaces and digits (3 bits for a space, 4 for "aeinost", up to 14 for the rarest control and high bytes).
//
// Form: the body's length in bits (a 0 bit then 8 bits for bodies under 256 bits, otherwise a 1 bit then 24
// bits; most significant bit first), then the body: one code a byte, most significant bit first. A text ends
// at its first zero byte; zero has no code, so a decoded text never holds one.
//
// Decoding reads outside input: it answers false and leaves `text` alone when the language is unknown, the
// length field is cut short or names more bits than remain (the read position is then where it was), or
// when the body holds a code cut short or decodes to more than `maxBytes` bytes (the read position is then
// after the body, so what follows the text still reads).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class BitStream;

class StringCompressor
{
public:
    // The longest body the length field can name.
    static constexpr uint32_t kMaxBodyBits = (1u << 24) - 1;
    // The longest code of language 0.
    static constexpr int kMaxCodeBits = 14;

    // Writes the text's bytes up to its first zero, at most `maxBytes` of them. False (nothing written) for an
    // unknown language or a body longer than kMaxBodyBits.
    static bool EncodeString(const char* text, size_t maxBytes, BitStream& output, int languageId = 0);
    static bool EncodeString(const std::string& text, size_t maxBytes, BitStream& output, int languageId = 0);
    // Reads one text of at most `maxBytes` bytes.
    static bool DecodeString(std::string& text, size_t maxBytes, BitStream& input, int languageId = 0);
    // The code of one byte value in language 0 (right-aligned) and its length in bits; length 0 for byte 0.
    static int CodeLength(uint8_t byte);
    static uint32_t Code(uint8_t byte);
};
