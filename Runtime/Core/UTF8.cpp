// UTF-8 <-> UTF-16 conversion following the Unicode reference converter's tables and rules.
//
// Rules kept: `ConvertUTF8ToUTF16` tests the target before every unit and checks every trailing byte to lie in
// 0x80-0xBF (also after the leads 0xED and 0xF4). The two conversions agree on lone surrogates: strict
// `ConvertUTF16ToUTF8` refuses a high surrogate that is the last unit (result 3); lenient `ConvertUTF8ToUTF16` reads
// the well-formed shapes of encoded surrogates (ED A0-BF ..) and of values above U+10FFFF (F4 90-BF .., F5-F7) as
// U+FFFD, so the three-byte forms the lenient UTF-16 conversion writes for lone surrogates come back.
#include "Runtime/Core/UTF8.h"

namespace
{
constexpr uint32_t kReplacementCharacter = 0xFFFD;
constexpr uint32_t kMaxBMP = 0xFFFF;
constexpr uint32_t kMaxUTF16 = 0x10FFFF;
constexpr uint32_t kSurrogateHighStart = 0xD800;
constexpr uint32_t kSurrogateHighEnd = 0xDBFF;
constexpr uint32_t kSurrogateLowStart = 0xDC00;
constexpr uint32_t kSurrogateLowEnd = 0xDFFF;
constexpr uint32_t kHalfBase = 0x10000;
constexpr int kHalfShift = 10;
constexpr uint32_t kHalfMask = 0x3FF;

// Trailing bytes that follow a lead byte: 0 up to 0xBF, 1 for 0xC0-0xDF, 2 for 0xE0-0xEF,
// 3 for 0xF0-0xF7, 4 for 0xF8-0xFB, 5 for 0xFC-0xFF.
inline int TrailingBytesForUTF8(uint8_t lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

constexpr uint32_t kOffsetsFromUTF8[6] = {0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u, 0xFA082080u, 0x82082080u};
constexpr uint8_t kFirstByteMark[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};

// Checks a whole sequence of `length` bytes (1 to 6) that lies inside the source.
// Every trailing byte must lie in 0x80-0xBF; the reference check let some through after 0xED and 0xF4.
// Lenient mode also takes the well-formed shapes of surrogates (after 0xED) and of values above U+10FFFF
// (after 0xF4, and leads 0xF5-0xF7): the conversion writes U+FFFD for them. Refusing them dropped the
// whole text, including the three-byte lone surrogates that the lenient UTF-16 conversion writes.
bool IsLegalUTF8(const uint8_t* source, int length, bool lenient)
{
    uint8_t lead = source[0];
    if (length > 4 || (lead > 0xF4 && !(lenient && lead <= 0xF7)) || (lead >= 0x80 && lead < 0xC2))
        return false;
    for (int i = 1; i < length; ++i)
    {
        if (source[i] < 0x80 || source[i] > 0xBF)
            return false;
    }
    if (length >= 2)
    {
        uint8_t second = source[1];
        switch (lead)
        {
        case 0xE0:
            if (second < 0xA0)
                return false;
            break;
        case 0xED:
            if (second > 0x9F && !lenient)
                return false;
            break;
        case 0xF0:
            if (second < 0x90)
                return false;
            break;
        case 0xF4:
            if (second > 0x8F && !lenient)
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}
} // namespace

UTFConversionResult ConvertUTF8ToUTF16(const uint8_t** sourceStart, const uint8_t* sourceEnd, uint16_t** targetStart,
                                       uint16_t* targetEnd, bool lenient)
{
    UTFConversionResult result = kUTFConversionOK;
    const uint8_t* source = *sourceStart;
    uint16_t* target = *targetStart;
    while (source < sourceEnd)
    {
        int extraBytes = TrailingBytesForUTF8(*source);
        if (extraBytes >= sourceEnd - source)
        {
            result = kUTFConversionSourceExhausted;
            break;
        }
        if (!IsLegalUTF8(source, extraBytes + 1, lenient))
        {
            result = kUTFConversionSourceIllegal;
            break;
        }
        uint32_t ch = 0;
        for (int i = 0; i <= extraBytes; ++i)
        {
            if (i > 0)
                ch <<= 6;
            ch += source[i];
        }
        ch -= kOffsetsFromUTF8[extraBytes];

        // Every unit is written only after a target test: a short target stops the conversion.
        if (target >= targetEnd)
        {
            result = kUTFConversionTargetExhausted;
            break;
        }
        if (ch <= kMaxBMP)
        {
            if (ch >= kSurrogateHighStart && ch <= kSurrogateLowEnd)
            {
                if (!lenient)
                {
                    result = kUTFConversionSourceIllegal;
                    break;
                }
                *target++ = static_cast<uint16_t>(kReplacementCharacter);
            }
            else
                *target++ = static_cast<uint16_t>(ch);
        }
        else if (ch > kMaxUTF16)
        {
            if (!lenient)
            {
                result = kUTFConversionSourceIllegal;
                break;
            }
            *target++ = static_cast<uint16_t>(kReplacementCharacter);
        }
        else
        {
            if (targetEnd - target < 2)
            {
                result = kUTFConversionTargetExhausted;
                break;
            }
            ch -= kHalfBase;
            *target++ = static_cast<uint16_t>((ch >> kHalfShift) + kSurrogateHighStart);
            *target++ = static_cast<uint16_t>((ch & kHalfMask) + kSurrogateLowStart);
        }
        source += extraBytes + 1;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

UTFConversionResult ConvertUTF16ToUTF8(const uint16_t** sourceStart, const uint16_t* sourceEnd, uint8_t** targetStart,
                                       uint8_t* targetEnd, bool lenient)
{
    UTFConversionResult result = kUTFConversionOK;
    const uint16_t* source = *sourceStart;
    uint8_t* target = *targetStart;
    while (source < sourceEnd)
    {
        const uint16_t* unitStart = source;
        uint32_t ch = *source++;
        if (ch >= kSurrogateHighStart && ch <= kSurrogateHighEnd)
        {
            // A high surrogate that is the last unit is refused in strict mode like any other lone
            // surrogate (it used to be written, so strict output could hold a surrogate), and taken
            // unchanged in lenient mode.
            if (source == sourceEnd && !lenient)
            {
                source = unitStart;
                result = kUTFConversionSourceIllegal;
                break;
            }
            if (source < sourceEnd)
            {
                uint32_t ch2 = *source;
                if (ch2 >= kSurrogateLowStart && ch2 <= kSurrogateLowEnd)
                {
                    ch = ((ch - kSurrogateHighStart) << kHalfShift) + (ch2 - kSurrogateLowStart) + kHalfBase;
                    ++source;
                }
                else if (!lenient)
                {
                    source = unitStart;
                    result = kUTFConversionSourceIllegal;
                    break;
                }
            }
        }
        else if (!lenient && ch >= kSurrogateLowStart && ch <= kSurrogateLowEnd)
        {
            source = unitStart;
            result = kUTFConversionSourceIllegal;
            break;
        }

        int bytesToWrite = ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
        if (targetEnd - target < bytesToWrite)
        {
            source = unitStart;
            result = kUTFConversionTargetExhausted;
            break;
        }
        for (int i = bytesToWrite - 1; i > 0; --i)
        {
            target[i] = static_cast<uint8_t>((ch | 0x80) & 0xBF);
            ch >>= 6;
        }
        target[0] = static_cast<uint8_t>(ch | kFirstByteMark[bytesToWrite]);
        target += bytesToWrite;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

bool UTF8ToUTF16(const char* utf8, size_t length, uint16_t* target, size_t* outCount)
{
    const uint8_t* source = reinterpret_cast<const uint8_t*>(utf8);
    uint16_t* cursor = target;
    UTFConversionResult result = ConvertUTF8ToUTF16(&source, source + length, &cursor, target + length, true);
    if (result == kUTFConversionSourceIllegal)
    {
        *outCount = 0;
        return false;
    }
    *outCount = static_cast<size_t>(cursor - target);
    return true;
}

bool UTF16ToUTF8(const uint16_t* utf16, size_t count, char* target, size_t* outLength)
{
    const uint16_t* source = utf16;
    uint8_t* begin = reinterpret_cast<uint8_t*>(target);
    uint8_t* cursor = begin;
    // The target's byte size is formed in size_t, so 4 x count cannot wrap a 32-bit count.
    UTFConversionResult result = ConvertUTF16ToUTF8(&source, source + count, &cursor, begin + 4 * count, true);
    if (result == kUTFConversionSourceIllegal)
    {
        *outLength = 0;
        return false;
    }
    *outLength = static_cast<size_t>(cursor - begin);
    return true;
}

bool ConvertUTF8ToUTF16Buffer(const std::string& utf8, UTF16Buffer& buffer)
{
    buffer.resize(utf8.size());
    size_t count = 0;
    bool ok = UTF8ToUTF16(utf8.data(), utf8.size(), buffer.data(), &count);
    buffer.resize(count);
    return ok;
}
