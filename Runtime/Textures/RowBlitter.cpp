// Row functions and their selection. Layout analysis happens once in BuildRowBlitter; the row functions only
// shift, mask, OR and multiply.
//
// Rules kept: a bilinear row reads the right-hand neighbour only when its weight is non-zero, so the last column
// never reads past the row.
#include "Runtime/Textures/RowBlitter.h"

#include <cstring>

namespace
{
// Turns one row of source pixels into one row of destination pixels by copying, converting masked
// colour fields or blending four neighbours. BuildRowBlitter examines the two layouts once, stores
// shifts, masks and an alpha fill in the RowBlitter, and picks a row function whose pixel sizes
// are template arguments. The caller then runs that function with a BlitRowJob per row; the
// functions read the blitter and the job and write through the job's destination pointer. Pixels
// travel as 32-bit values assembled by ReadPixel and taken apart by WritePixel, which is why
// layouts above 32 bits get no row function.
template <int N>
inline uint32_t ReadPixel(const uint8_t* p)
{
    // The lowest address supplies the lowest bits, whatever the machine's byte order, and byte
    // reads need no alignment. A three-byte pixel therefore touches exactly three bytes, even at
    // the end of a row.
    uint32_t v = p[0];
    if (N > 1)
        v |= static_cast<uint32_t>(p[1]) << 8;
    if (N > 2)
        v |= static_cast<uint32_t>(p[2]) << 16;
    if (N > 3)
        v |= static_cast<uint32_t>(p[3]) << 24;
    return v;
}

template <int N>
inline void WritePixel(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    if (N > 1)
        p[1] = static_cast<uint8_t>(v >> 8);
    if (N > 2)
        p[2] = static_cast<uint8_t>(v >> 16);
    if (N > 3)
        p[3] = static_cast<uint8_t>(v >> 24);
}

template <int N>
void NearestCopy(const RowBlitter&, const BlitRowJob& job)
{
    // The position is 16.16 fixed point, so its upper half is the source column. With xStart
    // 0x8000 and xStep 0x18000 the positions are 0x8000, 0x20000 and 0x38000, which copy columns
    // 0, 2 and 3.
    uint32_t x = job.xStart;
    for (int32_t i = 0; i < job.count; ++i, x += job.xStep)
        std::memcpy(job.dst + i * N, job.src + (x >> 16) * N, N);
}

inline uint32_t ConvertPixel(const RowBlitter& b, uint32_t p)
{
    // A channel missing on either side has mask 0 and adds nothing. Each transfer mask is a subset
    // of its destination field, so plain OR is enough to join separate fields.
    return b.alphaFill | b.channel[0].Apply(p) | b.channel[1].Apply(p) | b.channel[2].Apply(p) | b.channel[3].Apply(p);
}

// The general conversion; an alpha-only destination has empty colour masks, so the same arithmetic writes
// only its alpha (0xFF when the source lacks alpha).
template <int SN, int DN, bool Scale>
void Convert(const RowBlitter& b, const BlitRowJob& job)
{
    uint32_t x = job.xStart;
    for (int32_t i = 0; i < job.count; ++i, x += job.xStep)
    {
        // Without scaling, xStart and xStep are ignored and output pixel i comes from source pixel
        // i. The whole destination pixel is overwritten, so bits that belong to no destination
        // field become 0.
        const int32_t col = Scale ? static_cast<int32_t>(x >> 16) : i;
        WritePixel<DN>(job.dst + i * DN, ConvertPixel(b, ReadPixel<SN>(job.src + col * SN)));
    }
}

// ARGB4444 to BGRA32 replicates the alpha nibble into both halves of the alpha byte.
template <bool Scale>
void ConvertARGB4444ToBGRA32(const RowBlitter& b, const BlitRowJob& job)
{
    uint32_t x = job.xStart;
    for (int32_t i = 0; i < job.count; ++i, x += job.xStep)
    {
        const int32_t col = Scale ? static_cast<int32_t>(x >> 16) : i;
        const uint32_t p = ReadPixel<2>(job.src + col * 2);
        // Two bytes were read, so the shift leaves just the four alpha bits. Multiplying by 0x11
        // turns 0xA into 0xAA and 0xF into 0xFF, whereas the top-aligned transfer would stop at
        // 0xF0 for full alpha.
        const uint32_t a = p >> 12;
        WritePixel<4>(job.dst + i * 4,
                      b.channel[0].Apply(p) | b.channel[1].Apply(p) | b.channel[2].Apply(p) | (a * 0x11u) << 24);
    }
}

// Reads the four neighbours of output pixel at x; the right-hand one only when its weight is non-zero, so the
// last source column stands in for itself.
template <int N>
struct Neighbours
{
    uint32_t p00, p01, p10, p11;
    Neighbours(const BlitRowJob& job, uint32_t x)
    {
        // Without a next row both vertical samples are equal, so the vertical blend returns the
        // upper value whatever yFraction is.
        const uint8_t* next = job.nextSrc ? job.nextSrc : job.src;
        const uint32_t i = x >> 16;
        const bool right = (x & 0xFFFF) != 0;
        p00 = ReadPixel<N>(job.src + i * N);
        p10 = ReadPixel<N>(next + i * N);
        p01 = right ? ReadPixel<N>(job.src + (i + 1) * N) : p00;
        p11 = right ? ReadPixel<N>(next + (i + 1) * N) : p10;
    }
};

// General bilinear: each channel expanded to 8 bits, weighted with 16-bit fractions.
template <int N>
void BilinearGeneral(const RowBlitter& b, const BlitRowJob& job)
{
    const uint32_t fy = job.yFraction;
    uint32_t x = job.xStart;
    for (int32_t i = 0; i < job.count; ++i, x += job.xStep)
    {
        const Neighbours<N> n(job, x);
        const uint32_t fx = x & 0xFFFF;
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c)
        {
            // Here the transfer is used in two directions: right then left brings a field up to 8
            // bits, and the reverse shifts put the blended value back. Calling Apply would use the
            // mask at the wrong stage.
            const ChannelTransfer& t = b.channel[c];
            if (t.mask == 0)
                continue;
            auto e = [&](uint32_t p) { return ((p >> t.right) << t.left) & 0xFFu; };
            // The two weights add up to 65536, so fraction 0 returns the left value exactly. The
            // largest sum is 255 * 65536, which fits in 32 bits; the result is truncated, not
            // rounded.
            const uint32_t top = (e(n.p00) * (65536 - fx) + e(n.p01) * fx) >> 16;
            const uint32_t bottom = (e(n.p10) * (65536 - fx) + e(n.p11) * fx) >> 16;
            const uint32_t v = (top * (65536 - fy) + bottom * fy) >> 16;
            out |= ((v >> t.left) << t.right) & t.mask;
        }
        WritePixel<N>(job.dst + i * N, out);
    }
}

// Fast bilinear of the common layouts: every field interpolated in its own width with P-bit weights.
template <int N, int P>
void BilinearFast(const RowBlitter& b, const BlitRowJob& job)
{
    const uint32_t one = 1u << P;
    // Just the top P bits of each fraction are kept, so the weights run from 0 to one - 1. For P =
    // 5 a half, 0x8000, becomes 16 of 32, and blending field values 31 and 0 gives (31 * 16) >> 5
    // = 15. yFraction must stay below 65536, or one - wy would wrap around.
    const uint32_t wy = job.yFraction >> (16 - P);
    const uint32_t masks[4] = {b.dstLayout.rMask, b.dstLayout.gMask, b.dstLayout.bMask, b.dstLayout.aMask};
    uint32_t x = job.xStart;
    for (int32_t i = 0; i < job.count; ++i, x += job.xStep)
    {
        const Neighbours<N> n(job, x);
        const uint32_t wx = (x >> (16 - P)) & (one - 1);
        uint32_t out = 0;
        for (uint32_t m : masks)
        {
            // Besides saving work for an absent field, this test must come before __builtin_ctz,
            // whose result is undefined for 0.
            if (m == 0)
                continue;
            const int low = __builtin_ctz(m);
            auto f = [&](uint32_t p) { return (p & m) >> low; };
            const uint32_t hTop = (f(n.p00) * (one - wx) + f(n.p01) * wx) >> P;
            const uint32_t hNext = (f(n.p10) * (one - wx) + f(n.p11) * wx) >> P;
            out |= (((hTop * (one - wy) + hNext * wy) >> P) << low) & m;
        }
        WritePixel<N>(job.dst + i * N, out);
    }
}

template <int SN, int DN>
RowFunction PickConvert(bool scale)
{
    // The run-time flag becomes a template argument here, so the pixel loop carries no test for
    // scaling.
    return scale ? &Convert<SN, DN, true> : &Convert<SN, DN, false>;
}

template <int SN>
RowFunction PickConvertBySource(int dstBytes, bool scale)
{
    // Together with the switch on source size in BuildRowBlitter this covers source and
    // destination sizes of one to four bytes. Other sizes give null, which ends up in
    // RowBlitter::row.
    switch (dstBytes)
    {
    case 1:
        return PickConvert<SN, 1>(scale);
    case 2:
        return PickConvert<SN, 2>(scale);
    case 3:
        return PickConvert<SN, 3>(scale);
    case 4:
        return PickConvert<SN, 4>(scale);
    default:
        return nullptr;
    }
}

// Layouts that have a bilinear function of their own. For conversion, just the pair ARGB4444 to
// BGRA32 is treated specially.
enum CommonLayout
{
    kCommonNone,
    kCommonRGB565,
    kCommonBGR24,
    kCommonARGB4444,
    kCommonBGRA32,
};

CommonLayout FindCommonLayout(const PixelLayout& l)
{
    // The reference layouts are looked up on the first call and kept, so later blits pay for the
    // comparisons alone.
    static const PixelLayout rgb565 = GetPixelFormatLayout(kTexFormatRGB565);
    static const PixelLayout bgr24 = GetPixelFormatLayout(kTexFormatBGR24);
    static const PixelLayout argb4444 = GetPixelFormatLayout(kTexFormatARGB4444);
    static const PixelLayout bgra32 = GetPixelFormatLayout(kTexFormatBGRA32);
    if (PixelLayout::Equals(l, rgb565))
        return kCommonRGB565;
    if (PixelLayout::Equals(l, bgr24))
        return kCommonBGR24;
    if (PixelLayout::Equals(l, argb4444))
        return kCommonARGB4444;
    if (PixelLayout::Equals(l, bgra32))
        return kCommonBGRA32;
    return kCommonNone;
}

// The 8-bit expansion of a channel for general bilinear: shift = 7 - top(m).
ChannelTransfer MakeBilinearChannel(uint32_t m)
{
    ChannelTransfer t;
    if (m == 0)
        return t;
    // For m = 0x1F the highest bit is 4, so fields move left by 3 and 31 becomes 248. For m =
    // 0xF800 it is 15, so they move right by 8.
    const int shift = 7 - HighestBit(m);
    if (shift >= 1)
        t.left = shift;
    else
        t.right = -shift;
    // Keeps the bits that survive the trip through 8 bits. A ten-bit field 0x3FF shifts right by 2
    // and gets mask 0x3FC, so its two lowest bits are written as 0.
    t.mask = m & ((0xFFu >> t.left) << t.right);
    return t;
}
} // namespace

ChannelTransfer MakeTopAlignedTransfer(uint32_t d, uint32_t s)
{
    ChannelTransfer t;
    if (d == 0 || s == 0)
        return t;
    // Going from s = 0xFF0000 to d = 0xF800 gives -8, a right shift by 8 that keeps the upper five
    // bits. The other way round gives a left shift by 8 and mask 0xF80000, so full intensity
    // arrives as 0xF8.
    const int shift = HighestBit(d) - HighestBit(s);
    if (shift >= 1)
        t.left = shift;
    else
        t.right = -shift;
    // The shifted source mask limits the result to bits the source really supplies; without it,
    // bits of a neighbouring source field could leak into a wider destination field.
    t.mask = d & ((s >> t.right) << t.left);
    return t;
}

void BuildRowBlitter(RowBlitter& b, const PixelLayout& dst, const PixelLayout& src, int32_t kind)
{
    // Starting from a default blitter leaves row null on each path that finds no function: wide
    // pixels, a byte size outside 1 to 4, or an unlisted kind such as RowOpConvert |
    // RowOpBilinear. Callers have to test row before using it.
    b = RowBlitter();
    b.dstLayout = dst;
    b.srcLayout = src;
    b.kind = kind;
    if (dst.BitsPerPixel() > 32 || src.BitsPerPixel() > 32)
        return;
    const int dn = dst.BytesPerPixel(), sn = src.BytesPerPixel();
    if (kind == RowOpScale)
    {
        // Nearest scaling moves whole pixels and looks at the destination size alone, so both
        // layouts must be equal. The channel transfers stay empty.
        switch (dn)
        {
        case 1:
            b.row = &NearestCopy<1>;
            break;
        case 2:
            b.row = &NearestCopy<2>;
            break;
        case 3:
            b.row = &NearestCopy<3>;
            break;
        case 4:
            b.row = &NearestCopy<4>;
            break;
        default:
            break;
        }
        return;
    }
    if (kind == RowOpConvert || kind == (RowOpConvert | RowOpScale))
    {
        const bool scale = (kind & RowOpScale) != 0;
        b.channel[0] = MakeTopAlignedTransfer(dst.rMask, src.rMask);
        b.channel[1] = MakeTopAlignedTransfer(dst.gMask, src.gMask);
        b.channel[2] = MakeTopAlignedTransfer(dst.bMask, src.bMask);
        b.channel[3] = MakeTopAlignedTransfer(dst.aMask, src.aMask);
        // A source without alpha counts as opaque: all destination alpha bits are set, for
        // instance 0xF000 for a four-bit field. A destination without alpha has mask 0, so the
        // fill is 0 too.
        b.alphaFill = src.aMask == 0 ? dst.aMask : 0;
        // The other fast pairs give exactly the general conversion's pixels.
        if (FindCommonLayout(src) == kCommonARGB4444 && FindCommonLayout(dst) == kCommonBGRA32)
        {
            b.row = scale ? &ConvertARGB4444ToBGRA32<true> : &ConvertARGB4444ToBGRA32<false>;
            return;
        }
        switch (sn)
        {
        case 1:
            b.row = PickConvertBySource<1>(dn, scale);
            break;
        case 2:
            b.row = PickConvertBySource<2>(dn, scale);
            break;
        case 3:
            b.row = PickConvertBySource<3>(dn, scale);
            break;
        case 4:
            b.row = PickConvertBySource<4>(dn, scale);
            break;
        default:
            break;
        }
        return;
    }
    if (kind == (RowOpBilinear | RowOpScale))
    {
        // The fast functions take their masks from dstLayout, so they can return before the
        // channel transfers are built; BilinearGeneral depends on those transfers.
        switch (FindCommonLayout(dst))
        {
        case kCommonBGRA32:
            b.row = &BilinearFast<4, 8>;
            return;
        case kCommonBGR24:
            b.row = &BilinearFast<3, 8>;
            return;
        case kCommonRGB565:
            b.row = &BilinearFast<2, 5>;
            return;
        case kCommonARGB4444:
            b.row = &BilinearFast<2, 4>;
            return;
        case kCommonNone:
            break;
        }
        // For an alpha-only layout the colour transfers keep mask 0, and BilinearGeneral skips
        // them.
        if (!dst.IsAlphaOnly())
        {
            b.channel[0] = MakeBilinearChannel(dst.rMask);
            b.channel[1] = MakeBilinearChannel(dst.gMask);
            b.channel[2] = MakeBilinearChannel(dst.bMask);
        }
        b.channel[3] = MakeBilinearChannel(dst.aMask);
        switch (dn)
        {
        case 1:
            b.row = &BilinearGeneral<1>;
            break;
        case 2:
            b.row = &BilinearGeneral<2>;
            break;
        case 3:
            b.row = &BilinearGeneral<3>;
            break;
        case 4:
            b.row = &BilinearGeneral<4>;
            break;
        default:
            break;
        }
    }
}
