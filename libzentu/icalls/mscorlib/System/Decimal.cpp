// Decimal arithmetic on 128-bit work values (192 bits for products), dividing by at most 10^9 at a time.
//
// Rules kept: `Divide` checks for a zero divisor before comparing the operands (0 / 0 is a division by zero, not 1);
// its quotient comes from an exact long division; `SetExponent` refuses exponents beyond any reachable scale at
// once.
#include "libzentu/icalls/mscorlib/System/Decimal.h"

#include <bit>
#include <cstring>

namespace zentu::icalls
{
namespace
{

using u128 = unsigned __int128;

// DecimalAdjustScale's answer to a shift of 29 or more digits; like the other non-zero codes it
// stops the caller.
constexpr int32_t kAdjustTooFar = 3;
constexpr int kMaxScale = 28;
constexpr uint32_t kSignBit = 0x80000000u;
constexpr u128 kMask96 = (static_cast<u128>(1) << 96) - 1;

// 10^9 is the largest power of ten in 32 bits, which is why the loops below move at most nine
// digits per step.
constexpr uint32_t kPow10[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// Exact up to k = 38, the last power of ten below 2^128; FromDigits needs at most 28.
constexpr u128 Pow10Wide(int k)
{
    u128 v = 1;
    for (int i = 0; i < k; ++i)
        v *= 10;
    return v;
}

u128 Magnitude(const DecimalValue& d)
{
    return static_cast<u128>(d.hi32) << 64 | static_cast<u128>(d.mid32) << 32 | d.lo32;
}
// The field is eight bits wide, so a raw value can read above 28; Finish is what keeps stored
// scales within kMaxScale.
int Scale(const DecimalValue& d) { return static_cast<int>((d.flags >> 16) & 0xff); }
bool Negative(const DecimalValue& d) { return (d.flags & kSignBit) != 0; }

int BitLength(u128 m)
{
    uint64_t hi = static_cast<uint64_t>(m >> 64);
    if (hi != 0)
        return 128 - std::countl_zero(hi);
    uint64_t lo = static_cast<uint64_t>(m);
    return lo == 0 ? 0 : 64 - std::countl_zero(lo);
}

// Stores a final work value: code 2 (target unchanged) for a scale outside 0-28 or more than 96 bits.
int32_t Finish(DecimalValue* target, u128 m, int scale, bool negative)
{
    // The checks come before the first write, which is what leaves the target whole on failure.
    if (scale < 0 || scale > kMaxScale || (m >> 96) != 0)
        return kDecimalOverflow;
    target->lo32 = static_cast<uint32_t>(m);
    target->mid32 = static_cast<uint32_t>(m >> 32);
    target->hi32 = static_cast<uint32_t>(m >> 64);
    // Flag bits outside the sign and scale fields survive from the target.
    target->flags =
        (target->flags & ~(kSignBit | 0x00ff0000u)) | static_cast<uint32_t>(scale) << 16 | (negative ? kSignBit : 0);
    return kDecimalSuccess;
}

// Drops decimal digits until m fits 96 bits, lowering the scale by one per digit; fails when the
// scale would fall below 0. The incoming roundBit counts only if no digit is dropped, since each
// division replaces it. 2^96 at scale 1 ends in the digit 6, so it is divided by 10, rounded up
// and left at scale 0.
int32_t DecimalNormalize(u128& m, int& scale, bool rounding, int roundBit)
{
    int s = scale;
    while ((m >> 96) != 0)
    {
        uint32_t top = static_cast<uint32_t>(m >> 96);
        int k = 1;
        // Picks the smallest 10^k above the bits over 96, so one division is enough; only a top of
        // 10^9 or more needs a second pass.
        while (k < 9 && top >= kPow10[k])
            ++k;
        s -= k;
        if (s < 0)
            return kDecimalOverflow;
        uint32_t divisor = kPow10[k];
        u128 remainder = m % divisor;
        m /= divisor;
        roundBit = remainder * 2 >= divisor ? 1 : 0;
        // The increment would carry into bit 96: one more digit goes.
        if (rounding && roundBit != 0 && (m & kMask96) == kMask96)
        {
            if (--s < 0)
                return kDecimalOverflow;
            // 2^96 - 1 ends in the digit 5, so this division leaves remainder 5 and the round bit
            // stays set for a shorter m that has room for the increment.
            remainder = m % 10;
            m /= 10;
            roundBit = remainder * 2 >= 10 ? 1 : 0;
        }
    }
    if (rounding && roundBit != 0)
        m += 1;
    scale = s;
    return kDecimalSuccess;
}

// m / 2^t / 10^scale brought to a scale within 0-28 and at most 96 bits.
int32_t DecimalRescale(u128& m, int t, int& scale, bool rounding)
{
    int s = scale;
    int roundBit = 0;
    // Turns binary places into decimal ones: m / 2^t equals m * 5^k / 2^(t - k) / 10^k. For 1/8, m
    // = 1 and t = 3 give k = 3, m = 125, t = 0 and scale 3, which is 0.125.
    while (t > 0 && s <= kMaxScale)
    {
        uint32_t top = static_cast<uint32_t>(m >> 96);
        if (top != 0)
        {
            int shift = (31 - std::countl_zero(top)) - 11;
            // At least one binary place is left for the loop below, which records the last bit
            // shifted out as the round bit.
            if (shift > t - 1)
                shift = t - 1;
            if (shift > 0)
            {
                m >>= shift;
                t -= shift;
            }
        }
        roundBit = 0;
        // Halves while m is even, or too large to multiply. With at most 1024 above bit 96, m *
        // 5^9 still fits 128 bits, since 1025 * 1953125 is below 2^32.
        while (t > 0 && !(static_cast<uint32_t>(m >> 96) <= 1024 && (m & 1) != 0))
        {
            roundBit = static_cast<int>(m & 1);
            m >>= 1;
            --t;
        }
        // Binary places remain, so the rounding is decided later, not by this bit.
        if (t > 0)
            roundBit = 0;
        int k = t < 9 ? t : 9;
        if (kMaxScale - s < k)
            k = kMaxScale - s;
        if (k <= 0)
            break;
        // 10^k >> k is exactly 5^k.
        m *= kPow10[k] >> k;
        t -= k;
        s += k;
    }
    // The scale has reached 28, so the remaining binary places are cut off; the last bit out is
    // worth one half.
    while (t > 0)
    {
        roundBit = static_cast<int>(m & 1);
        m >>= 1;
        --t;
    }
    // Reached with a scale above 28, as from Multiply, where two scales of 28 add up to 56.
    while (s > kMaxScale)
    {
        int k = s - kMaxScale < 9 ? s - kMaxScale : 9;
        uint32_t divisor = kPow10[k];
        u128 remainder = m % divisor;
        m /= divisor;
        s -= k;
        roundBit = remainder * 2 >= divisor ? 1 : 0;
    }
    while (s < 0)
    {
        int k = -s < 9 ? -s : 9;
        uint32_t f = kPow10[k];
        // Tests against 128 bits before multiplying; a product between 96 and 128 bits is left to
        // DecimalNormalize, which overflows at scale 0.
        if (m > (~static_cast<u128>(0)) / f)
            return kDecimalOverflow;
        m *= f;
        // The pending half unit becomes f / 2 once m is multiplied by f; the bit is then cleared
        // so it is not added twice.
        if (rounding && roundBit != 0)
            m += f / 2;
        s += k;
        roundBit = 0;
    }
    scale = s;
    return DecimalNormalize(m, scale, rounding, roundBit);
}

// Multiplies m by 10^k, or divides by 10^-k for a negative k, cutting digits off without rounding.
// The scale itself is the caller's to change.
int32_t DecimalAdjustScale(u128& m, int k)
{
    if (k == 0)
        return kDecimalSuccess;
    if (k >= 29 || k <= -29)
        return kAdjustTooFar;
    if (k > 0)
    {
        while (k > 0)
        {
            int step = k < 9 ? k : 9;
            if (m > (~static_cast<u128>(0)) / kPow10[step])
                return kDecimalOverflow;
            m *= kPow10[step];
            k -= step;
        }
        return kDecimalSuccess;
    }
    for (k = -k; k > 0;)
    {
        int step = k < 9 ? k : 9;
        m /= kPow10[step];
        k -= step;
    }
    return kDecimalSuccess;
}

// Approximate position of the value's top bit, using log2(10) as 3.3219: magnitude 100 at scale 2
// gives 7 - 6 = 1, the bit length of 1.
int DecimalLog2Estimate(u128 magnitude, int scale) { return BitLength(magnitude) - scale * 33219 / 10000; }

// |a| / |b| as Q / 2^t with Q in [2^127, 2^128), by exact long division; b is not zero.
void DecimalDivideCore(u128 a, u128 b, u128* quotient, int* exponent)
{
    int n = BitLength(a);
    int c = BitLength(b);
    // With this shift the quotient has 127 or 128 bits; if 127, one more place is taken. For 1/3,
    // t starts at 128 and ends at 129.
    int t = 127 + c - n;
    auto divide = [&](int shift)
    {
        u128 remainder = 0;
        u128 q = 0;
        for (int i = n - 1 + shift; i >= 0; --i)
        {
            int bit = i >= shift ? static_cast<int>((a >> (i - shift)) & 1) : 0;
            // Long division of a * 2^shift, bit by bit. The remainder stays below b, which has at
            // most 96 bits, so the shift cannot overflow.
            remainder = remainder << 1 | static_cast<u128>(bit);
            q <<= 1;
            if (remainder >= b)
            {
                remainder -= b;
                q |= 1;
            }
        }
        return q;
    };
    u128 q = divide(t);
    if ((q >> 127) == 0)
        q = divide(++t);
    // Removing trailing zeros makes exact quotients short: 1/8 becomes q = 1, t = 3, which
    // DecimalRescale then converts without loss.
    while (t > 0 && (q & 1) == 0)
    {
        q >>= 1;
        --t;
    }
    *quotient = q;
    *exponent = t;
}

} // namespace

// Stores a + b in a, which stays unchanged on failure. Both operands are read before the write, so
// they may be the same object.
int32_t Decimal::Add(DecimalValue* a, const DecimalValue* b)
{
    u128 ma = Magnitude(*a);
    u128 mb = Magnitude(*b);
    int sa = Scale(*a);
    int sb = Scale(*b);
    bool na = Negative(*a);
    bool nb = Negative(*b);
    bool same = na == nb;
    int scale;
    u128 m;
    bool negative = na;
    auto combine = [&]
    {
        // Unlike signs subtract the smaller magnitude from the larger and take the larger one's
        // sign; on a tie a's sign stays, so -5 + 5 is a zero with the sign bit set.
        if (same)
            m = ma + mb;
        else if (ma >= mb)
            m = ma - mb;
        else
        {
            m = mb - ma;
            negative = nb;
        }
    };
    int32_t code;
    if (sa == sb)
    {
        scale = sa;
        combine();
        code = DecimalNormalize(m, scale, true, 0);
    }
    else
    {
        // Estimates the digits before the point, with one bit more for a carry, and lowers the
        // common scale so the aligned operands fit 128 bits. For 10^20 at scale 0 plus 1 at scale
        // 28, g = 68 and d = 20, so the scale becomes 14.
        int ea = DecimalLog2Estimate(ma, sa);
        int eb = DecimalLog2Estimate(mb, sb);
        int g = (ea > eb ? ea : eb) + (same ? 1 : 0);
        int d = g * 1000 / 3322;
        scale = sa > sb ? sa : sb;
        if (d + scale >= 35)
            scale = 34 - d;
        if ((code = DecimalAdjustScale(ma, scale - sa)) != 0 || (code = DecimalAdjustScale(mb, scale - sb)) != 0)
            return code;
        combine();
        code = DecimalRescale(m, 0, scale, true);
    }
    if (code != 0)
        return code;
    return Finish(a, m, scale, negative);
}

int32_t Decimal::Multiply(DecimalValue* a, const DecimalValue* b)
{
    u128 ma = Magnitude(*a);
    u128 mb = Magnitude(*b);
    // The 192-bit product as three 64-bit words, w0 lowest.
    uint64_t a0 = static_cast<uint64_t>(ma), a1 = static_cast<uint64_t>(ma >> 64);
    uint64_t b0 = static_cast<uint64_t>(mb), b1 = static_cast<uint64_t>(mb >> 64);
    u128 p00 = static_cast<u128>(a0) * b0;
    u128 p01 = static_cast<u128>(a0) * b1;
    u128 p10 = static_cast<u128>(a1) * b0;
    u128 p11 = static_cast<u128>(a1) * b1;
    // Three terms below 2^64 each, so the sum cannot overflow and its upper half is the carry into
    // w2.
    u128 middle = (p00 >> 64) + static_cast<uint64_t>(p01) + static_cast<uint64_t>(p10);
    uint64_t w0 = static_cast<uint64_t>(p00);
    uint64_t w1 = static_cast<uint64_t>(middle);
    uint64_t w2 = static_cast<uint64_t>((middle >> 64) + (p01 >> 64) + (p10 >> 64) + p11);
    int scale = Scale(*a) + Scale(*b);
    bool negative = Negative(*a) != Negative(*b);
    // Runs until the product fits 128 bits and DecimalNormalize can finish in one division. The
    // remainder is dropped unrounded here, but the result is still over 96 bits, so later digits
    // are cut and rounded in DecimalRescale.
    while (w2 != 0 || (w1 >> 32) >= kPow10[9])
    {
        uint32_t f = kPow10[9];
        if (w2 < 100)
        {
            f = kPow10[6];
            scale -= 6;
        }
        else
            scale -= 9;
        // Schoolbook division by f, highest word first; each remainder is below f, so each partial
        // quotient fits 64 bits.
        u128 high = (static_cast<u128>(w2 % f) << 64) | w1;
        w2 /= f;
        u128 qMid = high / f;
        u128 low = (static_cast<u128>(high % f) << 64) | w0;
        w1 = static_cast<uint64_t>(qMid);
        w0 = static_cast<uint64_t>(low / f);
    }
    u128 m = static_cast<u128>(w1) << 64 | w0;
    if (int32_t code = DecimalRescale(m, 0, scale, true); code != 0)
        return code;
    return Finish(a, m, scale, negative);
}

int32_t Decimal::Compare(const DecimalValue* a, const DecimalValue* b)
{
    u128 ma = Magnitude(*a);
    u128 mb = Magnitude(*b);
    bool na = Negative(*a);
    if (na != Negative(*b))
    {
        // Zeros are equal whatever their signs.
        if (ma == 0 && mb == 0)
            return 0;
        return na ? -1 : 1;
    }
    auto estimate = [](u128 m, int scale)
    {
        // Places zero below any non-zero estimate.
        if (m == 0)
            return -1000;
        return BitLength(m) - static_cast<int>((static_cast<uint64_t>(scale) * 0x6a4d013aa1cbull) >> 45);
    };
    int ea = estimate(ma, Scale(*a));
    int eb = estimate(mb, Scale(*b));
    // Each estimate exceeds the true base-two logarithm by less than 2, so a gap of two or more
    // settles the order; for negatives the answer flips. Closer values need the subtraction.
    if (ea < eb - 1)
        return na ? 1 : -1;
    if (ea > eb + 1)
        return na ? -1 : 1;
    DecimalValue difference = *b;
    DecimalValue negatedA = *a;
    negatedA.flags ^= kSignBit;
    if (Add(&difference, &negatedA) != 0)
        return 0;
    if (Magnitude(difference) == 0)
        return 0;
    // The difference is b - a: for a = 3 and b = 2 it is -1, so a is greater.
    return Negative(difference) ? 1 : -1;
}

int32_t Decimal::Divide(DecimalValue* result, const DecimalValue* a, const DecimalValue* b)
{
    u128 mb = Magnitude(*b);
    // A zero divisor is checked first: 0 / 0 is a division by zero, not the 1 of equal operands.
    if (mb == 0)
        return kDecimalDivideByZero;
    if (Compare(a, b) == 0)
    {
        *result = DecimalValue{0, 0, 1, 0};
        return kDecimalSuccess;
    }
    // Opposite operands give exactly -1 at scale 0, without a division.
    DecimalValue negatedA = *a;
    negatedA.flags ^= kSignBit;
    if (Compare(&negatedA, b) == 0)
    {
        *result = DecimalValue{kSignBit, 0, 1, 0};
        return kDecimalSuccess;
    }
    u128 ma = Magnitude(*a);
    bool negative = Negative(*a) != Negative(*b);
    // A zero quotient is stored plain, without the dividend's sign or scale.
    if (ma == 0)
    {
        *result = DecimalValue{0, 0, 0, 0};
        return kDecimalSuccess;
    }
    u128 q;
    int t;
    DecimalDivideCore(ma, mb, &q, &t);
    int scale = Scale(*a) - Scale(*b);
    if (int32_t code = DecimalRescale(q, t, scale, true); code != 0)
        return code;
    // Finish works on a copy, so a failure leaves *result unchanged; the flags are cleared first
    // because Finish keeps the bits it does not own.
    DecimalValue out = *result;
    out.flags = 0;
    if (int32_t code = Finish(&out, q, scale, negative); code != 0)
        return code;
    *result = out;
    return kDecimalSuccess;
}

void Decimal::FloorOrTruncate(DecimalValue* a, bool floor)
{
    int scale = Scale(*a);
    if (scale == 0)
        return;
    u128 m = Magnitude(*a);
    bool lost = false;
    for (int k = scale; k > 0;)
    {
        int step = k < 9 ? k : 9;
        if (m % kPow10[step] != 0)
            lost = true;
        m /= kPow10[step];
        k -= step;
    }
    // Only floor of a negative value with a lost fraction moves away from zero: -2.5 gives -3 with
    // floor and -2 without.
    if (floor && Negative(*a) && lost)
        m += 1;
    a->lo32 = static_cast<uint32_t>(m);
    a->mid32 = static_cast<uint32_t>(m >> 32);
    a->hi32 = static_cast<uint32_t>(m >> 64);
    a->flags &= ~0x00ff0000u;
}

namespace
{

// The magnitude divided by 10^scale, the last step's remainder rounding half up.
u128 RoundedInteger(const DecimalValue& a)
{
    u128 m = Magnitude(a);
    for (int k = Scale(a); k > 0;)
    {
        int step = k < 9 ? k : 9;
        uint32_t divisor = kPow10[step];
        u128 remainder = m % divisor;
        m /= divisor;
        k -= step;
        // Only the digits next to the point decide; those dropped earlier cannot lift a fraction
        // below one half up to it. 12.5 gives 13.
        if (k == 0 && remainder * 2 >= divisor)
            m += 1;
    }
    return m;
}

} // namespace

int32_t Decimal::ToUInt64(const DecimalValue* a, uint64_t* result)
{
    u128 m = RoundedInteger(*a);
    if ((m >> 64) != 0)
        return kDecimalOverflow;
    // Tested after rounding: -0.4 becomes 0 and passes, -0.5 becomes 1 and overflows.
    if (Negative(*a) && m != 0)
        return kDecimalOverflow;
    *result = static_cast<uint64_t>(m);
    return kDecimalSuccess;
}

int32_t Decimal::ToInt64(const DecimalValue* a, int64_t* result)
{
    u128 m = RoundedInteger(*a);
    if ((m >> 64) != 0)
        return kDecimalOverflow;
    constexpr u128 kLimit = static_cast<u128>(1) << 63;
    if (Negative(*a))
    {
        // A negative value may reach 2^63, the magnitude of the lowest int64_t; the unsigned
        // negation handles it without signed overflow.
        if (m > kLimit)
            return kDecimalOverflow;
        *result = static_cast<int64_t>(0 - static_cast<uint64_t>(m));
        return kDecimalSuccess;
    }
    if (m >= kLimit)
        return kDecimalOverflow;
    *result = static_cast<int64_t>(m);
    return kDecimalSuccess;
}

double Decimal::ToDouble(const DecimalValue* a)
{
    u128 m = Magnitude(*a);
    // Zero has no leading bit to normalize, and its sign is dropped.
    if (m == 0)
        return 0.0;
    m <<= 32;
    int t = 0;
    int s = Scale(*a);
    auto normalize = [&]
    {
        int shift = 128 - BitLength(m);
        m <<= shift;
        t += shift;
    };
    // Divides by 10^k as 5^k and k binary places. Normalizing first keeps as many quotient bits as
    // possible.
    while (s > 0)
    {
        normalize();
        int k = s < 9 ? s : 9;
        m /= kPow10[k] >> k;
        s -= k;
        t += k;
    }
    normalize();
    uint64_t top = static_cast<uint64_t>(m >> 64);
    // 1023 + 127 - 32 - t: the bias, the leading bit's position and the first shift by 32. For
    // 0.5, t ends at 96 and the exponent is 1022.
    int exponent = 1118 - t;
    // Adds half of the 11 bits cut below. A wrap means a carry out of bit 63, so the leading bit
    // is put back and the exponent raised.
    uint64_t rounded = top + 0x400;
    if (rounded < top)
    {
        rounded = (rounded >> 1) | (static_cast<uint64_t>(1) << 63);
        ++exponent;
    }
    // The mask removes the leading 1, which a double does not store.
    uint64_t bits = (rounded >> 11) & ((static_cast<uint64_t>(1) << 52) - 1);
    bits |= static_cast<uint64_t>(exponent) << 52;
    if (Negative(*a))
        bits |= static_cast<uint64_t>(1) << 63;
    double value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Multiplies by 10^exponent by moving the scale: 1.5 with exponent 1 goes from scale 1 to 0 and
// becomes 15. Digits change only when the new scale leaves 0-28.
int32_t Decimal::SetExponent(DecimalValue* a, int32_t exponent)
{
    // 64 bits, because subtracting the lowest int32_t would overflow 32.
    int64_t scale = static_cast<int64_t>(Scale(*a)) - exponent;
    if (scale >= 0 && scale <= kMaxScale)
    {
        a->flags = (a->flags & ~0x00ff0000u) | static_cast<uint32_t>(scale) << 16;
        return kDecimalSuccess;
    }
    // Exponents beyond any reachable scale overflow (or vanish) without looping over them.
    if (scale < -kMaxScale - 29 || scale > kMaxScale + 96)
        return kDecimalOverflow;
    u128 m = Magnitude(*a);
    int s = static_cast<int>(scale);
    if (int32_t code = DecimalRescale(m, 0, s, true); code != 0)
        return code;
    return Finish(a, m, s, Negative(*a));
}

// Reads digits up to length or a zero unit, with point digits before the decimal point: "12345"
// and point 3 give 12345 at scale 2. The result is zeroed first, so it holds zero after a failure.
int32_t Decimal::FromDigits(DecimalValue* result, const char16_t* digits, int32_t length, int32_t point, int32_t sign)
{
    *result = DecimalValue{0, 0, 0, 0};
    int32_t n = 0;
    while (n < length && digits[n] != 0)
        ++n;
    int32_t first = 0;
    while (first < n && !(digits[first] >= u'1' && digits[first] <= u'9'))
        ++first;
    // At most 29 significant digits are kept; they can exceed 96 bits, and DecimalNormalize then
    // drops one.
    int32_t end = first + 29 < n ? first + 29 : n;
    for (int32_t i = 0; i < n; ++i)
    {
        char16_t c = digits[i];
        if (i >= end && c >= u'1' && c <= u'9')
            break;
        if (c < u'0' || c > u'9')
            return kDecimalOverflow;
    }
    if (point > end + 1)
        return kDecimalOverflow;
    u128 sum = 0;
    for (int32_t i = first; i < end; ++i)
        if (digits[i] != u'0')
            sum += static_cast<u128>(digits[i] - u'0') * Pow10Wide(end - 1 - i);
    int64_t scale64 = static_cast<int64_t>(end) - point;
    int roundBit = 0;
    if (n > end)
    {
        char16_t next = digits[end];
        if (next < u'0' || next > u'9')
            return kDecimalOverflow;
        // Rounds on the first digit left out; an exact half goes to the even neighbour, so a kept
        // 2 stays and a kept 3 becomes 4.
        if (next > u'5')
            roundBit = 1;
        else if (next == u'5')
        {
            bool laterNonZero = false;
            for (int32_t i = end + 1; i < n; ++i)
                if (digits[i] != u'0')
                    laterNonZero = true;
            roundBit = laterNonZero || (end > 0 && ((digits[end - 1] - u'0') & 1) != 0) ? 1 : 0;
        }
    }
    // Bounds the scale before it is narrowed to int; a zero stays zero however far the point lies.
    if (scale64 > 1000 || scale64 < -1000)
        return sum == 0 && roundBit == 0 ? kDecimalSuccess : kDecimalOverflow;
    int scale = static_cast<int>(scale64);
    if (DecimalNormalize(sum, scale, true, roundBit) != 0)
        return kDecimalOverflow;
    // Returns the plain zero set at the start, whatever the sign.
    if (sum == 0)
        return kDecimalSuccess;
    return Finish(result, sum, scale, sign != 0);
}

} // namespace zentu::icalls
