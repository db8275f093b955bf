// The image blitter, clear and flip on small images with hand-computed pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Textures/HalfFloat.h"
#include "Runtime/Textures/ImageBlitter.h"
#include "Runtime/Textures/ImageClearFlip.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// An image owning its bytes, with a surface over them.
struct TestImage
{
    // surface.pixels points into this vector, so whatever replaces or resizes the buffer must set
    // the pointer again. A copied TestImage would still point at the buffer of the image it was
    // copied from.
    std::vector<uint8_t> bytes;
    BlitSurface surface;

    TestImage(int w, int h, TextureFormat format, uint8_t fill = 0)
    {
        surface.width = w;
        surface.height = h;
        surface.layout = GetPixelFormatLayout(format);
        // Rows are packed without padding, which lets the tests index bytes as y * rowBytes + x.
        surface.rowBytes = w * surface.layout.BytesPerPixel();
        bytes.assign(static_cast<size_t>(surface.rowBytes) * h, fill);
        surface.pixels = bytes.data();
    }
    // The delegated constructor sets up the surface and a buffer of its own, which the caller's
    // data then replaces. The data must hold exactly w * h pixels of the format, since nothing
    // here checks its length.
    TestImage(int w, int h, TextureFormat format, std::vector<uint8_t> data) : TestImage(w, h, format)
    {
        bytes = std::move(data);
        // The move assignment swapped in another buffer, so the pointer set by the delegated
        // constructor is stale by now.
        surface.pixels = bytes.data();
    }
    // The index counts floats in memory order, not pixels: pixel p of an RGBAFloat image starts at
    // index 4 * p, and its first element is alpha.
    float Float(size_t index) const
    {
        float f;
        std::memcpy(&f, bytes.data() + index * 4, 4);
        return f;
    }
    void SetFloat(size_t index, float v) { std::memcpy(bytes.data() + index * 4, &v, 4); }
};

// Taking ints lets the tests write plain literals such as 0xF8 without a cast for each; values
// must lie in 0 to 255, or the conversion wraps them.
std::vector<uint8_t> Bytes(std::initializer_list<int> v) { return std::vector<uint8_t>(v.begin(), v.end()); }

uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}
} // namespace

TEST(IntersectRects, OverlapAndMiss)
{
    BlitRect r;
    // Across, the overlap runs from max(0, -2) = 0 to min(4, -2 + 4) = 2; down, from 1 to min(4, 1
    // + 8) = 4. That gives width 2 and height 3.
    ASSERT_TRUE(IntersectRects(r, {0, 0, 4, 4}, {-2, 1, 4, 8}));
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 1);
    EXPECT_EQ(r.width, 2);
    EXPECT_EQ(r.height, 3);
    // The second rectangle starts at x = 4, just where the first ends. Right edges are exclusive,
    // so touching rectangles share no pixel.
    EXPECT_FALSE(IntersectRects(r, {0, 0, 4, 4}, {4, 0, 2, 2}));
}

TEST(BlitPixels, ExactCopiesTheOverlapOnly)
{
    // Source rows are 16 bytes and destination rows 8, so a copy that used one stride for both
    // would show. The overlap is 2 x 4 pixels: destination row 1 must start with byte 16, and rows
    // 4 to 7 keep the 0xEE fill.
    TestImage src(4, 4, kTexFormatRGBA32);
    for (size_t i = 0; i < src.bytes.size(); ++i)
        src.bytes[i] = static_cast<uint8_t>(i);
    TestImage dst(2, 8, kTexFormatRGBA32, 0xEE);
    BlitPixels(dst.surface, src.surface, BlitExact);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const uint8_t expected = y < 4 ? static_cast<uint8_t>(y * 16 + x) : 0xEE;
            EXPECT_EQ(dst.bytes[y * 8 + x], expected) << y << "," << x;
        }
}

TEST(BlitPixels, EqualSizesIgnoreTheMode)
{
    // Read as little-endian words, these are 0xFFFF (white) and 0xF800 (red).
    TestImage src(2, 1, kTexFormatRGB565, Bytes({0xFF, 0xFF, 0x00, 0xF8}));
    for (BlitMode mode : {BlitExact, BlitPoint, BlitBilinear})
    {
        TestImage dst(2, 1, kTexFormatRGB24);
        BlitPixels(dst.surface, src.surface, mode);
        // The low bits are filled with zeros, not replicated: five set bits become 0xF8 and six
        // become 0xFC, so white does not reach 0xFF.
        EXPECT_EQ(dst.bytes, Bytes({0xF8, 0xFC, 0xF8, 0xF8, 0, 0})) << mode;
    }
}

TEST(BlitPixels, ScalingCoordinates)
{
    // Bilinear magnification 2 -> 3 hits both ends exactly.
    TestImage src2(2, 1, kTexFormatRGBA32, Bytes({0, 0, 0, 0, 255, 255, 255, 255}));
    TestImage mag(3, 1, kTexFormatRGBA32);
    BlitPixels(mag.surface, src2.surface, BlitBilinear);
    // The middle pixel lies halfway, at 127.5, and the byte filter truncates it to 127. The float
    // path in a later test rounds its half up to 128 instead.
    EXPECT_EQ(mag.bytes, Bytes({0, 0, 0, 0, 127, 127, 127, 127, 255, 255, 255, 255}));

    // Bilinear minification 4 -> 2 mixes (0, 1) and (2, 3) half and half.
    TestImage src4(4, 1, kTexFormatAlpha8, Bytes({0, 100, 200, 250}));
    TestImage min(2, 1, kTexFormatAlpha8);
    BlitPixels(min.surface, src4.surface, BlitBilinear);
    EXPECT_EQ(min.bytes, Bytes({50, 225}));

    // Point 3 -> 2: step 0x18000, start 0xC000, source indices 0 and 2.
    TestImage src3(3, 1, kTexFormatAlpha8, Bytes({7, 8, 9}));
    TestImage pt(2, 1, kTexFormatAlpha8);
    // In 16.16 fixed point the start 0xC000 is 0.75, which gives index 0; adding the step 1.5
    // gives 2.25, index 2.
    BlitPixels(pt.surface, src3.surface, BlitPoint);
    EXPECT_EQ(pt.bytes, Bytes({7, 9}));

    // Vertical bilinear 2 rows -> 3 rows: the middle row is the average, the last row the last source row.
    TestImage col(1, 2, kTexFormatAlpha8, Bytes({0, 200}));
    TestImage tall(1, 3, kTexFormatAlpha8);
    BlitPixels(tall.surface, col.surface, BlitBilinear);
    EXPECT_EQ(tall.bytes, Bytes({0, 100, 200}));
}

TEST(BlitPixels, ConversionTurnsBilinearIntoPoint)
{
    // RGBA32 to BGRA32 at 1 -> 3 pixels of 2: nearest columns 0, 0, 1 (start 0x5555, step 0xAAAA).
    TestImage src(2, 1, kTexFormatRGBA32, Bytes({10, 20, 30, 40, 50, 60, 70, 80}));
    TestImage dst(3, 1, kTexFormatBGRA32);
    // The positions are 0x5555, 0xFFFF and 0x1AAA9. The second falls just short of 1.0 because the
    // step is truncated, so it still picks column 0.
    BlitPixels(dst.surface, src.surface, BlitBilinear);
    EXPECT_EQ(dst.bytes, Bytes({30, 20, 10, 40, 30, 20, 10, 40, 70, 60, 50, 80}));
    // Between two BGRA32 images it filters.
    TestImage bsrc(2, 1, kTexFormatBGRA32, Bytes({0, 0, 0, 0, 200, 200, 200, 200}));
    TestImage bdst(3, 1, kTexFormatBGRA32);
    BlitPixels(bdst.surface, bsrc.surface, BlitBilinear);
    EXPECT_EQ(bdst.bytes, Bytes({0, 0, 0, 0, 100, 100, 100, 100, 200, 200, 200, 200}));
}

TEST(BlitPixels, AtClipsNegativeOffsets)
{
    TestImage src(4, 1, kTexFormatAlpha8, Bytes({1, 2, 3, 4}));
    TestImage dst(3, 2, kTexFormatAlpha8, 9);
    // Offset -2 drops the first two source pixels, so 3 and 4 land in columns 0 and 1 of row 1,
    // which are bytes 3 and 4.
    BlitPixelsAt(dst.surface, -2, 1, src.surface);
    EXPECT_EQ(dst.bytes, Bytes({9, 9, 9, 3, 4, 9}));
    BlitPixelsAt(dst.surface, 3, 0, src.surface); // entirely outside
    EXPECT_EQ(dst.bytes, Bytes({9, 9, 9, 3, 4, 9}));
}

TEST(BlitPixels, BytesToFloatAndBack)
{
    // Byte 3 times the float nearest 1/255; 255 gives exactly 1.0; RGB24 lacks alpha, which gives 1.0.
    TestImage src(1, 1, kTexFormatRGB24, Bytes({3, 255, 0}));
    TestImage f(1, 1, kTexFormatRGBAFloat);
    BlitPixels(f.surface, src.surface, BlitExact);
    // Elements A, R, G, B.
    EXPECT_EQ(f.Float(0), 1.0f);
    // The comparison is on bits because the last one matters: 3 times the rounded 1/255 gives
    // 0x3C40C0C2, while dividing 3 by 255 directly would give 0x3C40C0C1.
    EXPECT_EQ(Bits(f.Float(1)), 0x3C40C0C2u);
    EXPECT_EQ(f.Float(2), 1.0f);
    EXPECT_EQ(f.Float(3), 0.0f);

    f.SetFloat(0, -0.1f);
    f.SetFloat(1, 1.0f);
    f.SetFloat(2, 0.5f);
    f.SetFloat(3, 1.7f);
    TestImage out(1, 1, kTexFormatRGBA32);
    BlitPixels(out.surface, f.surface, BlitExact);
    // Alpha -0.1 clamps to 0 and blue 1.7 to 255; green 0.5 gives 127.5, which rounds up to 128.
    // The output is in R, G, B, A order although the floats start with alpha.
    EXPECT_EQ(out.bytes, Bytes({255, 128, 255, 0}));
    // Element 1 is red, so the result shows in output byte 0. Converting NaN to an integer is
    // undefined in C++, so the blit has to settle on a value itself, and that value is 0.
    f.SetFloat(1, std::numeric_limits<float>::quiet_NaN());
    BlitPixels(out.surface, f.surface, BlitExact);
    EXPECT_EQ(out.bytes[0], 0);

    // ARGB4444 reaches float with its alpha nibble replicated (0x8 -> 0x88), RGBA4444 with it zero-filled.
    const uint32_t inv255Bits = 0x3B808081u;
    float inv255;
    std::memcpy(&inv255, &inv255Bits, 4);
    // As a little-endian word this is 0x8000, with alpha in the top nibble: 0x88 is 136. The
    // RGBA4444 word below is 0x0008, with alpha in the lowest nibble: 0x80 is 128.
    TestImage argb(1, 1, kTexFormatARGB4444, Bytes({0x00, 0x80}));
    BlitPixels(f.surface, argb.surface, BlitExact);
    EXPECT_EQ(f.Float(0), 136.0f * inv255);
    TestImage rgba(1, 1, kTexFormatRGBA4444, Bytes({0x08, 0x00}));
    BlitPixels(f.surface, rgba.surface, BlitExact);
    EXPECT_EQ(f.Float(0), 128.0f * inv255);
}

TEST(BlitPixels, HalfAndFloatElements)
{
    TestImage h(1, 1, kTexFormatRGBAHalf);
    // The values are 1.0, -2.0, 0.5 and 2^-24. All four differ, so an element that lands in the
    // wrong place is caught.
    const uint16_t halves[4] = {0x3C00, 0xC000, 0x3800, 0x0001}; // R, G, B, A
    std::memcpy(h.bytes.data(), halves, 8);
    TestImage f(1, 1, kTexFormatRGBAFloat);
    BlitPixels(f.surface, h.surface, BlitExact);
    // Float elements A, R, G, B.
    EXPECT_EQ(f.Float(0), HalfToFloat(0x0001));
    EXPECT_EQ(f.Float(1), 1.0f);
    EXPECT_EQ(f.Float(2), -2.0f);
    EXPECT_EQ(f.Float(3), 0.5f);
    TestImage back(1, 1, kTexFormatRGBAHalf);
    BlitPixels(back.surface, f.surface, BlitExact);
    // Float holds each half value exactly, so the way back must restore the same bytes, the
    // subnormal alpha included.
    EXPECT_EQ(back.bytes, h.bytes);
    // Half to bytes: 1.0 -> 255, -2 -> 0, 0.5 -> 128, 2^-24 -> 0.
    TestImage bytes(1, 1, kTexFormatRGBA32);
    BlitPixels(bytes.surface, h.surface, BlitExact);
    EXPECT_EQ(bytes.bytes, Bytes({255, 0, 128, 0}));
}

TEST(BlitPixels, FloatScalingAndItsRefusals)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Bilinear floating-point blitter is only supported for RGBA float formats", 2);
    ExpectLoggedError("Bilinear floating-point blitter is not supported for different pixel formats");
    TestImage f2(2, 1, kTexFormatRGBAFloat);
    for (int i = 0; i < 4; ++i)
    {
        f2.SetFloat(i, 0.0f);
        f2.SetFloat(4 + i, 1.0f);
    }
    TestImage f3(3, 1, kTexFormatRGBAFloat);
    // Nearest sampling could only give 0.0 or 1.0, so the 0.5 in the middle pixel proves that
    // BlitPoint filters here.
    BlitPixels(f3.surface, f2.surface, BlitPoint); // both modes scale bilinearly
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(f3.Float(i), 0.0f);
        EXPECT_EQ(f3.Float(4 + i), 0.5f);
        EXPECT_EQ(f3.Float(8 + i), 1.0f);
    }
    // Float to bytes of another size scales in float at the destination's size, then converts: 0.5 -> 128.
    TestImage b3(3, 1, kTexFormatRGBA32);
    BlitPixels(b3.surface, f2.surface, BlitBilinear);
    EXPECT_EQ(b3.bytes, Bytes({0, 0, 0, 0, 128, 128, 128, 128, 255, 255, 255, 255}));

    LogCapture log;
    TestImage h2(2, 1, kTexFormatRGBAHalf, 0x11);
    TestImage h3(3, 1, kTexFormatRGBAHalf, 0x22);
    BlitPixels(h3.surface, h2.surface, BlitBilinear);
    // The destination is 3 pixels of 8 bytes, and a refused blit must leave all 24 at their fill
    // value.
    EXPECT_EQ(h3.bytes, std::vector<uint8_t>(24, 0x22));
    BlitPixels(h3.surface, f2.surface, BlitBilinear);
    EXPECT_EQ(h3.bytes, std::vector<uint8_t>(24, 0x22));
    TestImage b3fromHalf(3, 1, kTexFormatRGBA32, 0x33);
    // Float to bytes scaled without trouble above, but a half source is refused even in point
    // mode. The message is the one about float formats, not the one about differing formats.
    BlitPixels(b3fromHalf.surface, h2.surface, BlitPoint);
    EXPECT_EQ(b3fromHalf.bytes, std::vector<uint8_t>(12, 0x33));
    const std::vector<CapturedLine> lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, LogCapture::FormatEntry(
                                 "Bilinear floating-point blitter is only supported for RGBA float formats", "", 493));
    EXPECT_EQ(lines[1].text,
              LogCapture::FormatEntry("Bilinear floating-point blitter is not supported for different pixel formats",
                                      "", 488));
    EXPECT_EQ(lines[2].text, LogCapture::FormatEntry(
                                 "Bilinear floating-point blitter is only supported for RGBA float formats", "", 493));
}

TEST(BlitPixels, EmptySurfacesDoNothing)
{
    TestImage src(2, 2, kTexFormatRGBA32, 5);
    TestImage dst(2, 2, kTexFormatRGBA32, 9);
    // The copy shares src's pixels and differs in one field, so each case tests a single reason
    // for being empty: first a null pointer with valid sizes, then a zero width with valid pixels.
    BlitSurface none = src.surface;
    none.pixels = nullptr;
    BlitPixels(dst.surface, none, BlitExact);
    BlitSurface zero = src.surface;
    zero.width = 0;
    BlitPixels(dst.surface, zero, BlitPoint);
    EXPECT_EQ(dst.bytes, std::vector<uint8_t>(16, 9));
}

TEST(ClearPixels, ChannelsByTable)
{
    struct Case
    {
        TextureFormat format;
        std::vector<uint8_t> before;
        // The colour is packed as 0xAARRGGBB. For RGB565, 0xFF80FF40 has R 0x80, G 0xFF and B
        // 0x40, cut to 16, 63 and 8; the word is 0x87E8, stored as 0xE8, 0x87.
        uint32_t color;
        // A channel the format lacks changes nothing, as with alpha on RGB565 or colour on Alpha8.
        // The extra bit 4 in the last case has no effect either.
        int channels;
        // Channels not selected keep their old bits, even inside a shared byte: in ARGB4444 the
        // word 0x4321 takes the top nibble of 0x7F and becomes 0x7321.
        std::vector<uint8_t> after;
    } cases[] = {
        {kTexFormatRGB565, Bytes({0, 0}), 0xFF80FF40, kClearColor, Bytes({0xE8, 0x87})},
        {kTexFormatRGB565, Bytes({0x34, 0x12}), 0xFF80FF40, kClearAlpha, Bytes({0x34, 0x12})},
        {kTexFormatRGBA32, Bytes({1, 2, 3, 4}), 0x7F102030, kClearAlpha, Bytes({1, 2, 3, 0x7F})},
        {kTexFormatRGBA32, Bytes({1, 2, 3, 4}), 0x7F102030, kClearColor, Bytes({0x10, 0x20, 0x30, 4})},
        {kTexFormatARGB4444, Bytes({0x21, 0x43}), 0x7F000000, kClearAlpha, Bytes({0x21, 0x73})},
        {kTexFormatAlpha8, Bytes({5}), 0x33FFFFFF, kClearColor | kClearAlpha, Bytes({0x33})},
        {kTexFormatAlpha8, Bytes({5}), 0x33FFFFFF, kClearColor, Bytes({5})},
        {kTexFormatBGR24, Bytes({0, 0, 0}), 0x00123456, kClearColor | 4, Bytes({0x56, 0x34, 0x12})},
    };
    for (Case& c : cases)
    {
        TestImage img(1, 1, c.format, c.before);
        ClearPixels(img.surface, c.color, c.channels);
        EXPECT_EQ(img.bytes, c.after) << c.format << " " << c.channels;
    }
}

TEST(ClearPixels, FloatImagesAreRefused)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Clearing float images not supported in player");
    LogCapture log;
    TestImage img(1, 1, kTexFormatRGBAFloat, 7);
    ClearPixels(img.surface, 0xFFFFFFFF, kClearColor | kClearAlpha);
    // The refusal comes before any write, so all 16 bytes keep the fill value.
    EXPECT_EQ(img.bytes, std::vector<uint8_t>(16, 7));
    const std::vector<CapturedLine> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, LogCapture::FormatEntry("Clearing float images not supported in player", "", 3984));
}

TEST(FlipPixelsY, SwapsRowsAroundTheMiddle)
{
    // With three rows the outer two trade places and the middle one stays. Pixels keep their
    // left-to-right order within a row.
    TestImage rgb(2, 3, kTexFormatRGB24, Bytes({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6}));
    FlipPixelsY(rgb.surface);
    EXPECT_EQ(rgb.bytes, Bytes({5, 5, 5, 6, 6, 6, 3, 3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2}));
    TestImage one(2, 1, kTexFormatAlpha8, Bytes({1, 2}));
    FlipPixelsY(one.surface);
    EXPECT_EQ(one.bytes, Bytes({1, 2}));
    // Each row is one 16-byte pixel, so the flip swaps the two halves of the buffer and byte 0
    // must then hold 16. Float images, which ClearPixels refuses, are flipped like the others.
    TestImage f(1, 2, kTexFormatRGBAFloat);
    for (int i = 0; i < 32; ++i)
        f.bytes[i] = static_cast<uint8_t>(i);
    FlipPixelsY(f.surface);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(f.bytes[i], (i + 16) % 32);
}
