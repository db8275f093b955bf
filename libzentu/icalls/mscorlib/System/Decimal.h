// The arithmetic core of the managed Decimal: 16-byte values worked on in place, failures as result codes.
#pragma once

#include <cstdint>

namespace zentu::icalls
{

// flags: scale in bits 16-23 (0-28), sign in bit 31; the magnitude is hi32:mid32:lo32.
struct DecimalValue
{
    uint32_t flags;
    uint32_t hi32;
    uint32_t lo32;
    uint32_t mid32;
};

constexpr int32_t kDecimalSuccess = 0;
constexpr int32_t kDecimalOverflow = 2;
constexpr int32_t kDecimalDivideByZero = 5;

class Decimal
{
public:
    // a = a + b; subtraction flips b's sign first.
    static int32_t Add(DecimalValue* a, const DecimalValue* b);
    static int32_t Multiply(DecimalValue* a, const DecimalValue* b);
    // On failure the result stays unwritten.
    static int32_t Divide(DecimalValue* result, const DecimalValue* a, const DecimalValue* b);
    // -1, 0 or 1.
    static int32_t Compare(const DecimalValue* a, const DecimalValue* b);
    static void FloorOrTruncate(DecimalValue* a, bool floor);
    // Rounds the last remainder half up.
    static int32_t ToUInt64(const DecimalValue* a, uint64_t* result);
    static int32_t ToInt64(const DecimalValue* a, int64_t* result);
    static double ToDouble(const DecimalValue* a);
    // a = a * 10^exponent.
    static int32_t SetExponent(DecimalValue* a, int32_t exponent);
    // Decimal digits (UTF-16, `length` units, or up to a 0 unit), the position of the decimal point among
    // them and the sign; at most 29 significant digits are used, the next rounds half to even.
    static int32_t FromDigits(DecimalValue* result, const char16_t* digits, int32_t length, int32_t point,
                              int32_t sign);
};

} // namespace zentu::icalls
