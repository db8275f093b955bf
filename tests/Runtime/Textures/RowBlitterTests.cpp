// Pixel layouts and row functions: conversions, nearest and bilinear rows against hand-computed pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Textures/RowBlitter.h"

namespace
{
// Runs one row of `kind` from src (format s) into count pixels of format d.
std::vector<uint8_t> RunRow(TextureFormat d, TextureFormat s, int32_t kind, const std::vector<uint8_t>& src, int count,
                            uint32_t xStart = 0, uint32_t xStep = 0x10000, const std::vector<uint8_t>* next = nullptr,
                            uint32_t yFraction = 0)
{
    // Builds the row function for the two layouts and runs it once over a job. Positions are 16.16
    // fixed point, so the default step of 0x10000 advances one source column per output pixel. The
    // next row and its fraction matter only for bilinear kinds.
    RowBlitter b;
    BuildRowBlitter(b, GetPixelFormatLayout(d), GetPixelFormatLayout(s), kind);
    EXPECT_NE(b.row, nullptr);
    // The buffer is filled with a nonzero byte, so output that the row function leaves unwritten
    // does not pass for a zero result.
    std::vector<uint8_t> out(static_cast<size_t>(count * GetBytesPerPixel(d)), 0xCD);
    // EXPECT_NE reports a failure but carries on, so this return keeps the call below from going
    // through a null pointer.
    if (!b.row)
        return out;
    BlitRowJob job;
    job.dst = out.data();
    job.src = src.data();
    job.nextSrc = next ? next->data() : nullptr;
    job.count = count;
    job.xStart = xStart;
    job.xStep = xStep;
    job.yFraction = yFraction;
    b.row(b, job);
    return out;
}

// Spells a word out with its low byte first, whatever the host's byte order: 0xFF80C040 becomes 40
// C0 80 FF, which is blue, green, red, alpha in BGRA32.
std::vector<uint8_t> Word32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
std::vector<uint8_t> Word16(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
} // namespace

TEST(PixelLayout, FormatLayoutsAndCounts)
{
    const PixelLayout argb4444 = GetPixelFormatLayout(kTexFormatARGB4444);
    EXPECT_EQ(argb4444.flags, 0x90000010u);
    EXPECT_EQ(argb4444.BytesPerPixel(), 2);
    // Top bits count from bit 0 of the pixel word. Alpha takes bits 15 to 12 in ARGB4444, so red
    // starts at 11; in RGB565 the six green bits run from 10 down to 5.
    EXPECT_EQ(argb4444.topBit[kLayoutR], 11);
    EXPECT_EQ(argb4444.bitCount[kLayoutA], 4);
    const PixelLayout rgb565 = GetPixelFormatLayout(kTexFormatRGB565);
    EXPECT_EQ(rgb565.bitCount[kLayoutG], 6);
    EXPECT_EQ(rgb565.topBit[kLayoutG], 10);
    EXPECT_EQ(rgb565.bitCount[kLayoutA], 0);
    const PixelLayout alpha8 = GetPixelFormatLayout(kTexFormatAlpha8);
    EXPECT_EQ(alpha8.flags, 0x88000008u);
    EXPECT_TRUE(alpha8.IsAlphaOnly());
    const PixelLayout rgbaFloat = GetPixelFormatLayout(kTexFormatRGBAFloat);
    EXPECT_EQ(rgbaFloat.BytesPerPixel(), 16);
    EXPECT_TRUE(rgbaFloat.IsFloat());
    EXPECT_EQ(GetPixelFormatLayout(kTexFormatRGBAHalf).BytesPerPixel(), 8);
    // An empty layout is the answer for formats that the layout does not describe, such as
    // block-compressed DXT1, which has no separate pixels.
    EXPECT_TRUE(GetPixelFormatLayout(kTexFormatDXT1).IsEmpty());
    EXPECT_TRUE(GetPixelFormatLayout(kTexFormatR16).IsEmpty());
    EXPECT_TRUE(PixelLayout::Equals(GetPixelFormatLayout(kTexFormatBGRA32), GetPixelFormatLayout(kTexFormatBGRA32)));
    EXPECT_FALSE(PixelLayout::Equals(GetPixelFormatLayout(kTexFormatBGRA32), GetPixelFormatLayout(kTexFormatRGBA32)));
}

TEST(RowBlitter, LayoutsWiderThan32BitsGetNoRowFunction)
{
    RowBlitter b;
    // A half-float RGBA pixel takes 64 bits. The builder reports this by leaving the row function
    // null, so callers must test it before use.
    BuildRowBlitter(b, GetPixelFormatLayout(kTexFormatRGBA32), GetPixelFormatLayout(kTexFormatRGBAHalf), RowOpConvert);
    EXPECT_EQ(b.row, nullptr);
}

TEST(RowBlitter, ConversionsByTable)
{
    struct Case
    {
        // Narrowing cuts low bits off without rounding. For RGB565, 0x87 >> 3 = 0x10, 0x43 >> 2 =
        // 0x10 and 0x21 >> 3 = 0x04.
        TextureFormat dst, src;
        // A channel that the source lacks is filled in: alpha becomes full, as in RGB24 to
        // RGBA4444, where 12 34 56 gives 1, 3, 5 and F, while colour from Alpha8 becomes 0.
        std::vector<uint8_t> in, out;
    } cases[] = {
        // Fast path: alpha nibble replicated, colour nibbles zero-filled.
        {kTexFormatBGRA32, kTexFormatARGB4444, Word16(0xF8C4), Word32(0xFF80C040)},
        // General path: alpha zero-filled too.
        {kTexFormatRGBA32, kTexFormatARGB4444, Word16(0xF8C4), {0x80, 0xC0, 0x40, 0xF0}},
        {kTexFormatRGB24, kTexFormatRGB565, Word16(0xFFFF), {0xF8, 0xFC, 0xF8}},
        {kTexFormatBGRA32, kTexFormatRGB565, Word16(0xFFFF), Word32(0xFFF8FCF8)},
        {kTexFormatAlpha8, kTexFormatRGB24, {1, 2, 3}, {0xFF}},
        {kTexFormatRGBA32, kTexFormatAlpha8, {0x7F}, {0, 0, 0, 0x7F}},
        {kTexFormatARGB4444, kTexFormatBGRA32, Word32(0x80FFFFFF), Word16(0x8FFF)},
        {kTexFormatRGB565, kTexFormatRGBA32, {0x87, 0x43, 0x21, 0x99}, Word16((0x10 << 11) | (0x10 << 5) | 0x04)},
        {kTexFormatARGB32, kTexFormatRGBA32, {1, 2, 3, 4}, {4, 1, 2, 3}},
        {kTexFormatBGR24, kTexFormatRGBA32, {1, 2, 3, 4}, {3, 2, 1}},
        {kTexFormatRGBA4444, kTexFormatRGB24, {0x12, 0x34, 0x56}, Word16(0x135F)},
        {kTexFormatAlpha8, kTexFormatARGB32, {0xAB, 1, 2, 3}, {0xAB}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunRow(c.dst, c.src, RowOpConvert, c.in, 1), c.out) << c.dst << " <- " << c.src;
}

TEST(RowBlitter, ScaledConversionSamplesNearestColumns)
{
    // BGRA32 to ARGB4444 keeps the top alpha nibble with scaling as well.
    std::vector<uint8_t> src;
    for (uint32_t w : {0x10FFFFFFu, 0x80FFFFFFu, 0x20000000u, 0xF0102030u})
        for (uint8_t b : Word32(w))
            src.push_back(b);
    // Starting at column 1 with a step of 2 picks the second and fourth pixels: 0x80FFFFFF narrows
    // to 0x8FFF and 0xF0102030 to 0xF123.
    std::vector<uint8_t> expected;
    for (uint32_t w : {0x8FFFu, 0xF123u})
        for (uint8_t b : Word16(w))
            expected.push_back(b);
    EXPECT_EQ(RunRow(kTexFormatARGB4444, kTexFormatBGRA32, RowOpConvert | RowOpScale, src, 2, 0x10000, 0x20000),
              expected);
}

TEST(RowBlitter, NearestCopyTakesEverySecondColumnFromOne)
{
    const std::vector<uint8_t> src = {10, 11, 12, 13, 14, 15, 16, 17};
    EXPECT_EQ(RunRow(kTexFormatAlpha8, kTexFormatAlpha8, RowOpScale, src, 4, 0x10000, 0x20000),
              (std::vector<uint8_t>{11, 13, 15, 17}));
    const std::vector<uint8_t> rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Half steps visit 0, 0.5 and 1.0. The fraction is dropped, giving columns 0, 0 and 1, and
    // each column is copied as a whole three-byte pixel.
    EXPECT_EQ(RunRow(kTexFormatRGB24, kTexFormatRGB24, RowOpScale, rgb, 3, 0, 0x8000),
              (std::vector<uint8_t>{1, 2, 3, 1, 2, 3, 4, 5, 6}));
}

TEST(RowBlitter, BilinearMagnifiesARowOfTwo)
{
    // Three output pixels over two source pixels: x = 0, 0.5, 1.0.
    const std::vector<uint8_t> rgb565 = {0x00, 0x00, 0xFF, 0xFF};
    std::vector<uint8_t> expected565;
    // The middle word is the blend at one half, worked out per channel and cut down: 31 / 2 gives
    // 15 and 63 / 2 gives 31, so (15 << 11) | (31 << 5) | 15 = 0x7BEF. Blending the word as a
    // single number would let bits spill between channels.
    for (uint32_t w : {0x0000u, 0x7BEFu, 0xFFFFu})
        for (uint8_t b : Word16(w))
            expected565.push_back(b);
    EXPECT_EQ(RunRow(kTexFormatRGB565, kTexFormatRGB565, RowOpBilinear | RowOpScale, rgb565, 3, 0, 0x8000),
              expected565);

    const std::vector<uint8_t> rgba = {0, 0, 0, 0, 255, 255, 255, 255};
    EXPECT_EQ(RunRow(kTexFormatRGBA32, kTexFormatRGBA32, RowOpBilinear | RowOpScale, rgba, 3, 0, 0x8000),
              (std::vector<uint8_t>{0, 0, 0, 0, 127, 127, 127, 127, 255, 255, 255, 255}));

    // 8-bit weights on BGRA32: a quarter step gives (0 * 192 + 255 * 64) >> 8 = 63.
    const std::vector<uint8_t> bgra = {0, 0, 0, 0, 255, 255, 255, 255};
    EXPECT_EQ(RunRow(kTexFormatBGRA32, kTexFormatBGRA32, RowOpBilinear | RowOpScale, bgra, 1, 0x4000, 0x10000),
              (std::vector<uint8_t>{63, 63, 63, 63}));
    // 4-bit weights on ARGB4444: a quarter step gives (15 * 4) >> 4 = 3 in every nibble.
    const std::vector<uint8_t> argb = {0, 0, 0xFF, 0xFF};
    EXPECT_EQ(RunRow(kTexFormatARGB4444, kTexFormatARGB4444, RowOpBilinear | RowOpScale, argb, 1, 0x4000, 0x10000),
              Word16(0x3333));
}

TEST(RowBlitter, BilinearBlendsTheNextRow)
{
    // Alpha8 takes the general function: (0 * 49152 + 200 * 16384) >> 16 = 50 between the rows.
    const std::vector<uint8_t> top = {0};
    const std::vector<uint8_t> next = {200};
    // One pixel with no horizontal movement leaves only the row fraction to act; 0x4000 is a
    // quarter of the way to the next row.
    EXPECT_EQ(RunRow(kTexFormatAlpha8, kTexFormatAlpha8, RowOpBilinear | RowOpScale, top, 1, 0, 0, &next, 0x4000),
              (std::vector<uint8_t>{50}));
    // BGR24 fast path: wy = 0x4000 >> 8 = 64, (0 * 192 + 200 * 64) >> 8 = 50 in each channel.
    const std::vector<uint8_t> top3 = {0, 0, 0};
    const std::vector<uint8_t> next3 = {200, 100, 4};
    // The other two channels are cut down in the same way: (100 * 64) >> 8 = 25 and (4 * 64) >> 8
    // = 1.
    EXPECT_EQ(RunRow(kTexFormatBGR24, kTexFormatBGR24, RowOpBilinear | RowOpScale, top3, 1, 0, 0, &next3, 0x4000),
              (std::vector<uint8_t>{50, 25, 1}));
}

TEST(RowBlitter, EveryIntegerLayoutRoundTripsThroughRGBA32BitForBit)
{
    // The round trip is exact because widening keeps a channel's bits at the top of the byte and
    // narrowing takes those same bits back: a nibble of 8 becomes 0x80 and then 8 again. Channels
    // that a format lacks are filled in on the way out and dropped on the way back.
    const TextureFormat formats[] = {kTexFormatAlpha8, kTexFormatARGB4444, kTexFormatRGB24,
                                     kTexFormatRGBA32, kTexFormatARGB32,   kTexFormatRGB565,
                                     kTexFormatBGR24,  kTexFormatRGBA4444, kTexFormatBGRA32};
    for (TextureFormat f : formats)
    {
        const int bpp = GetBytesPerPixel(f);
        const int count = 16;
        std::vector<uint8_t> image(static_cast<size_t>(bpp * count));
        // The bytes wrap modulo 256, and since 37 is odd they do not repeat within the longest
        // image of 64 bytes. A swapped or shifted channel therefore shows up as a difference.
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<uint8_t>(i * 37 + 11);
        const std::vector<uint8_t> rgba = RunRow(kTexFormatRGBA32, f, RowOpConvert, image, count);
        EXPECT_EQ(RunRow(f, kTexFormatRGBA32, RowOpConvert, rgba, count), image) << f;
    }
}
