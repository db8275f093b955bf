// Image views, owned images and the per-pixel readers and writers.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Textures/ImageView.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

// A view may be built on a real buffer and still report null. Block-compressed DXT1, R16, format 0
// and a zero width all drop the pointer, so callers can test GetImageData alone before touching
// pixels.
TEST(ImageView, KeepsPixelsOnlyForFormatsWithALayout)
{
    uint8_t bytes[64] = {};
    EXPECT_EQ(ImageView(2, 2, 8, kTexFormatDXT1, bytes).GetImageData(), nullptr);
    EXPECT_EQ(ImageView(2, 2, 8, kTexFormatR16, bytes).GetImageData(), nullptr);
    EXPECT_EQ(ImageView(2, 2, 8, 0, bytes).GetImageData(), nullptr);
    EXPECT_EQ(ImageView(0, 2, 8, kTexFormatRGBA32, bytes).GetImageData(), nullptr);
    // Half-float RGBA does have a layout: 2 pixels of 8 bytes make the 16-byte row, and the view
    // points at the caller's buffer, not at a copy.
    EXPECT_EQ(ImageView(2, 2, 16, kTexFormatRGBAHalf, bytes).GetImageData(), bytes);
}

// Sub-views share the parent's memory, so the pointer offsets prove which corner was chosen.
TEST(ImageView, GetRectClampsTheCornerAndCutsTheSize)
{
    std::vector<uint8_t> bytes(8 * 8 * 4);
    const ImageView view(8, 8, 32, kTexFormatRGBA32, bytes.data());
    // The negative x moves to 0 without shortening the rectangle: the width stays 5, not 3. The
    // pointer is then one 32-byte row in, for y = 1.
    const ImageView a = view.GetRect(-2, 1, 5, 5);
    EXPECT_EQ(a.GetWidth(), 5);
    EXPECT_EQ(a.GetHeight(), 5);
    EXPECT_EQ(a.GetImageData(), bytes.data() + 32);
    // At (6, 6) just 8 - 6 = 2 pixels remain each way, so 5 x 5 is cut to 2 x 2. The start is 6
    // rows of 32 bytes plus 6 pixels of 4.
    const ImageView b = view.GetRect(6, 6, 5, 5);
    EXPECT_EQ(b.GetWidth(), 2);
    EXPECT_EQ(b.GetHeight(), 2);
    EXPECT_EQ(b.GetImageData(), bytes.data() + 6 * 32 + 6 * 4);
    EXPECT_EQ(ImageView().GetRect(0, 0, 1, 1).GetImageData(), nullptr);
}

TEST(Image, OwnsABufferAndReformats)
{
    Image img(2, 2, kTexFormatRGB24);
    ASSERT_NE(img.GetImageData(), nullptr);
    EXPECT_EQ(img.GetRowBytes(), 6);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(img.GetImageData()) % 16, 0u);
    // RGB24 has nowhere to keep the alpha of 40, so after the conversion below it reads back as
    // 255: 0xFF1E140A is alpha 255, blue 30, green 20, red 10.
    img.ClearImage(ColorRGBA32(10, 20, 30, 40));
    img.ReformatAndBlit(4, 4, kTexFormatRGBA32, BlitPoint);
    EXPECT_EQ(img.GetRowBytes(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(GetImagePixel(img.GetImageData(), 4, 4, kTexFormatRGBA32, true, i % 4, i / 4), 0xFF1E140Au);
    // The buffer now holds 4 x 4 x 4 = 64 bytes and the next format needs 16, so the same address
    // must come back.
    uint8_t* before = img.GetImageData();
    img.ReformatImage(2, 2, kTexFormatRGBA32);
    EXPECT_EQ(img.GetImageData(), before); // large enough: kept
    Image none(2, 2, kTexFormatDXT5);
    EXPECT_EQ(none.GetImageData(), nullptr);
}

TEST(ImageView, FlipAndClearThroughTheView)
{
    uint8_t bytes[3] = {1, 2, 3};
    ImageView view(1, 3, 1, kTexFormatAlpha8, bytes);
    // Three one-byte rows become {3, 2, 1}; with an odd height the middle row is its own mirror.
    view.FlipY();
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[2], 1);
    // Alpha8 stores one byte a pixel, taken from the colour's alpha, so the zero red, green and
    // blue leave no trace.
    view.ClearImage(ColorRGBA32(0, 0, 0, 0x33), 2);
    EXPECT_EQ(bytes[1], 0x33);
}

TEST(GetImagePixel, FormatsAndAddressing)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT");
    // The 16-bit formats are read as little-endian words. For RGBA4444 {0x21, 0x43} is 0x4321: the
    // nibbles 4 and 2, high in their bytes, become 0x40 and 0x20, while 3 and 1, low in theirs,
    // are repeated to 0x33 and 0x11. ARGB4444 follows the same pattern, which is why full nibbles
    // give both 0xF0 and 0xFF.
    struct Case
    {
        TextureFormat format;
        std::vector<uint8_t> bytes;
        uint32_t color; // 0xAABBGGRR
    } cases[] = {
        {kTexFormatARGB4444, {0xFF, 0xFF}, 0xF0FFF0FFu}, {kTexFormatRGB565, {0x00, 0xF8}, 0xFF0000FFu},
        {kTexFormatRGB565, {0x1F, 0x00}, 0xFFFF0000u},   {kTexFormatRGBA4444, {0x21, 0x43}, 0x11203340u},
        {kTexFormatAlpha8, {0x40}, 0x40FFFFFFu},         {kTexFormatRGB24, {1, 2, 3}, 0xFF030201u},
        {kTexFormatARGB32, {4, 1, 2, 3}, 0x04030201u},   {kTexFormatBGRA32, {3, 2, 1, 4}, 0x04030201u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetImagePixel(c.bytes.data(), 1, 1, c.format, true, 0, 0), c.color) << c.format;

    // The flag before the coordinates picks the addressing. False wraps: -1 reads texel 3 and 5
    // reads texel 1. True clamps: -1 reads texel 0. The shift by 24 isolates alpha, where Alpha8
    // keeps its value.
    const uint8_t row[4] = {10, 20, 30, 40};
    EXPECT_EQ(GetImagePixel(row, 4, 1, kTexFormatAlpha8, false, -1, 0) >> 24, 40u);
    EXPECT_EQ(GetImagePixel(row, 4, 1, kTexFormatAlpha8, true, -1, 0) >> 24, 10u);
    EXPECT_EQ(GetImagePixel(row, 4, 1, kTexFormatAlpha8, false, 5, 0) >> 24, 20u);

    LogCapture log;
    // An unsupported format yields opaque white along with one logged error, so the return value
    // alone can't tell failure from a white pixel.
    EXPECT_EQ(GetImagePixel(row, 4, 1, kTexFormatRGBAFloat, true, 0, 0), 0xFFFFFFFFu);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text,
              LogCapture::FormatEntry(
                  "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT"));
}

TEST(GetImagePixelBilinear, SamplesWithoutHalfTexelOffset)
{
    // Texels (0,0)=0, (1,0)=100, (0,1)=200, (1,1)=255 as Alpha8.
    const uint8_t bytes[4] = {0, 100, 200, 255};
    // The coordinate is scaled by the size with no half-texel shift: 0.5 * 2 = 1 lands exactly on
    // texel (1, 1), whose 255 reads as 1.0.
    EXPECT_EQ(GetImagePixelBilinear(bytes, 2, 2, kTexFormatAlpha8, true, 0.5f, 0.5f).a, 1.0f);
    // 0.25 * 2 = 0.5 lies midway between the texels on both axes, so each of the four weighs a
    // quarter: 555 / 4 = 138.75 before the division by 255.
    const ColorRGBAf mean = GetImagePixelBilinear(bytes, 2, 2, kTexFormatAlpha8, true, 0.25f, 0.25f);
    EXPECT_FLOAT_EQ(mean.a, (0 + 100 + 200 + 255) / 4.0f / 255.0f);
    EXPECT_EQ(mean.r, 1.0f);
}

TEST(GetImagePixels, RectanglesAndTheirMessages)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Width and height must be positive");
    ExpectLoggedError("Texture rectangle is out of bounds (-1 < 0)");
    ExpectLoggedError("Texture rectangle is out of bounds (3 + 2 > 4)");
    ExpectLoggedError("Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT");
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8}; // 4 x 2 Alpha8
    ColorRGBAf out[4];
    // The 2 x 2 block at x = 1 takes bytes 1 and 2 of the first row and 5 and 6 of the second,
    // packed into the output without the source's row gaps.
    ASSERT_TRUE(GetImagePixels(bytes, 4, 2, kTexFormatAlpha8, 1, 0, 2, 2, out));
    EXPECT_EQ(out[0].a, 2 / 255.0f);
    EXPECT_EQ(out[1].a, 3 / 255.0f);
    EXPECT_EQ(out[2].a, 6 / 255.0f);
    EXPECT_EQ(out[3].a, 7 / 255.0f);

    LogCapture log;
    // Both x and y are negative, yet one line is logged for the call: checking stops at the first
    // failure.
    EXPECT_FALSE(GetImagePixels(bytes, 4, 2, kTexFormatAlpha8, -1, -1, 1, 1, out));
    EXPECT_FALSE(GetImagePixels(bytes, 4, 2, kTexFormatAlpha8, 3, 0, 2, 1, out));
    EXPECT_FALSE(GetImagePixels(bytes, 4, 2, kTexFormatAlpha8, 0, 0, 0, 1, out));
    // The rectangle is valid here, so the format is what fails. GetImagePixel reads ARGB4444, but
    // this reader refuses it.
    EXPECT_FALSE(GetImagePixels(bytes, 4, 2, kTexFormatARGB4444, 0, 0, 1, 1, out));
    const std::vector<CapturedLine> lines = log.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, LogCapture::FormatEntry("Texture rectangle is out of bounds (-1 < 0)"));
    EXPECT_EQ(lines[1].text, LogCapture::FormatEntry("Texture rectangle is out of bounds (3 + 2 > 4)"));
    EXPECT_EQ(lines[2].text, LogCapture::FormatEntry("Width and height must be positive"));
    EXPECT_EQ(lines[3].text,
              LogCapture::FormatEntry(
                  "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT"));
}

TEST(SetImagePixels, ConversionsAndRefusals)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Texture rectangle is out of bounds");
    ExpectLoggedError("Array size must be at least width*height");
    ExpectLoggedError("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8", 2);
    uint8_t rgb565[2] = {};
    // Components outside 0..1 are clamped: red 1.2 becomes 31 and blue -0.1 becomes 0. Green 0.5
    // rounds up to 32 of 63, giving 0xF800 + (32 << 5) = 0xFC00; truncation to 31 would give
    // 0xFBE0.
    const ColorRGBAf c(1.2f, 0.5f, -0.1f, 1.0f);
    ASSERT_TRUE(SetImagePixels(rgb565, 1, 1, kTexFormatRGB565, 0, 0, 1, 1, 1, &c));
    EXPECT_EQ(rgb565[0] | rgb565[1] << 8, 0xFC00);
    uint8_t argb[4] = {};
    // Rounding is to nearest: 0.25 * 255 = 63.75 gives 64 and 0.5 * 255 = 127.5 gives 128, stored
    // alpha first.
    const ColorRGBAf d(0.0f, 0.5f, 1.0f, 0.25f);
    ASSERT_TRUE(SetImagePixels(argb, 1, 1, kTexFormatARGB32, 0, 0, 1, 1, 1, &d));
    EXPECT_EQ(std::vector<uint8_t>(argb, argb + 4), (std::vector<uint8_t>{64, 0, 128, 255}));

    LogCapture log;
    uint8_t bgra[4] = {};
    // BGRA32 can be read by GetImagePixel but is refused for writing.
    EXPECT_FALSE(SetImagePixels(bgra, 1, 1, kTexFormatBGRA32, 0, 0, 1, 1, 1, &c));
    EXPECT_FALSE(SetImagePixels(bgra, 1, 1, kTexFormatRGBA32, 0, 0, 1, 1, 0, &c));
    EXPECT_FALSE(SetImagePixels(bgra, 1, 1, kTexFormatRGBA32, 1, 0, 1, 1, 1, &c));
    // An empty rectangle doesn't excuse a bad format: the zero sizes pass the other checks and the
    // format error is still logged, the second of the two expected above.
    EXPECT_FALSE(SetImagePixels(bgra, 1, 1, kTexFormatDXT1, 0, 0, 0, 0, 0, &c));
    const std::vector<CapturedLine> lines = log.Lines();
    ASSERT_EQ(lines.size(), 4u);
    const std::string unsupported = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
    EXPECT_EQ(lines[0].text, LogCapture::FormatEntry(unsupported));
    EXPECT_EQ(lines[1].text, LogCapture::FormatEntry("Array size must be at least width*height"));
    EXPECT_EQ(lines[2].text, LogCapture::FormatEntry("Texture rectangle is out of bounds"));
    EXPECT_EQ(lines[3].text, LogCapture::FormatEntry(unsupported));
    // Each refusal comes before any write, so the destination still holds its zeros.
    EXPECT_EQ(std::vector<uint8_t>(bgra, bgra + 4), std::vector<uint8_t>(4, 0));
}
