// PNG and JPEG decoding and encoding: files of every colour type written here straight with the libraries
// (the fixture writers), decoded bottom row first and compared with pixels worked out by hand; round trips of
// the encoders; damaged, truncated and oversized files; the JPEG memory source's warnings.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "Runtime/Textures/ImageCodecs.h"
#include "Runtime/Textures/JpegMemorySource.h"
#include "tests/support/LogCapture.h"

namespace
{
using Bytes = std::vector<uint8_t>;

// ---- Fixture writers: the libraries used directly, rows given top row first as in the file -------------

struct PngChunks
{
    std::vector<png_color> palette;
    std::vector<png_byte> transparency;
    double gamma = 0.0;
};

void AppendPng(png_structp png, png_bytep data, size_t count)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

Bytes WritePng(int width, int height, int bitDepth, int colorType, std::vector<Bytes> rowsTopFirst,
               const PngChunks& chunks = PngChunks())
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "the fixture writer failed";
        return {};
    }
    png_set_write_fn(png, &out, AppendPng, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepth, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!chunks.palette.empty())
        png_set_PLTE(png, info, chunks.palette.data(), int(chunks.palette.size()));
    if (!chunks.transparency.empty())
        png_set_tRNS(png, info, chunks.transparency.data(), int(chunks.transparency.size()), nullptr);
    if (chunks.gamma > 0.0)
        png_set_gAMA(png, info, chunks.gamma);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (Bytes& row : rowsTopFirst)
        rows.push_back(row.data());
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes WriteJpeg(int width, int height, int components, const Bytes& pixelsTopFirst, int quality = 100)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, FALSE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(&pixelsTopFirst[size_t(info.next_scanline) * size_t(width * components)]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

// ---- Decoding into an owned image ------------------------------------------------------------------------

struct Decoded
{
    bool ok = false;
    int calls = 0;
    int width = 0, height = 0;
    Bytes pixels; // bottom row first, 4 or 3 bytes a pixel
    int bytesPerPixel = 4;

    const uint8_t* At(int x, int y) const { return &pixels[size_t((y * width + x) * bytesPerPixel)]; }
    std::vector<int> Pixel(int x, int y) const
    {
        const uint8_t* p = At(x, y);
        return std::vector<int>(p, p + bytesPerPixel);
    }
};

Decoded DecodePng(const Bytes& file)
{
    Decoded result;
    result.ok = DecodePNGImage(file.data(), file.size(),
                               [&](int32_t w, int32_t h, ImageView& view)
                               {
                                   ++result.calls;
                                   result.width = w;
                                   result.height = h;
                                   result.pixels.assign(size_t(w) * size_t(h) * 4, 0x11);
                                   view.Create(w, h, w * 4, kTexFormatARGB32, result.pixels.data());
                                   return true;
                               });
    return result;
}

Decoded DecodeJpeg(const Bytes& file, TextureFormat format = kTexFormatRGB24)
{
    Decoded result;
    result.bytesPerPixel = format == kTexFormatRGB24 ? 3 : 4;
    result.ok = DecodeJPEGImage(file.data(), file.size(), format,
                                [&](int32_t w, int32_t h, ImageView& view)
                                {
                                    ++result.calls;
                                    result.width = w;
                                    result.height = h;
                                    result.pixels.assign(size_t(w) * size_t(h) * size_t(result.bytesPerPixel), 0x11);
                                    view.Create(w, h, w * result.bytesPerPixel, format, result.pixels.data());
                                    return true;
                                });
    return result;
}

using Argb = std::vector<int>;
} // namespace

// One case per PNG colour type and depth: a 2 x 2 picture, rows top first as stored, and the ARGB32 bytes
// each pixel must become, worked out from the file's samples.
struct PngCase
{
    const char* name;
    int bitDepth;
    int colorType;
    std::vector<Bytes> rowsTopFirst;
    PngChunks chunks;
    // (x, y) with y = 0 the bottom row: the file's second row.
    std::vector<Argb> expectedBottomFirst;
};

TEST(PngDecode, EveryColourTypeBecomesArgbBottomRowFirst)
{
    const std::vector<PngCase> cases = {
        {"rgb 8", 8, PNG_COLOR_TYPE_RGB, {{10, 20, 30, 40, 50, 60}, {70, 80, 90, 100, 110, 120}}, {},
         {{255, 70, 80, 90}, {255, 100, 110, 120}, {255, 10, 20, 30}, {255, 40, 50, 60}}},
        {"rgba 8", 8, PNG_COLOR_TYPE_RGBA, {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}}, {},
         {{12, 9, 10, 11}, {16, 13, 14, 15}, {4, 1, 2, 3}, {8, 5, 6, 7}}},
        {"gray 8", 8, PNG_COLOR_TYPE_GRAY, {{0, 100}, {200, 255}}, {},
         {{255, 200, 200, 200}, {255, 255, 255, 255}, {255, 0, 0, 0}, {255, 100, 100, 100}}},
        {"gray alpha 8", 8, PNG_COLOR_TYPE_GRAY_ALPHA, {{50, 60, 70, 80}, {90, 100, 110, 120}}, {},
         {{100, 90, 90, 90}, {120, 110, 110, 110}, {60, 50, 50, 50}, {80, 70, 70, 70}}},
        // 16-bit samples keep their high byte.
        {"gray 16", 16, PNG_COLOR_TYPE_GRAY, {{0x12, 0x34, 0xAB, 0xCD}, {0xFF, 0x00, 0x01, 0xFF}}, {},
         {{255, 0xFF, 0xFF, 0xFF}, {255, 0x01, 0x01, 0x01}, {255, 0x12, 0x12, 0x12}, {255, 0xAB, 0xAB, 0xAB}}},
        {"rgb 16", 16, PNG_COLOR_TYPE_RGB,
         {{1, 0, 2, 0, 3, 0, 4, 9, 5, 9, 6, 9}, {7, 1, 8, 1, 9, 1, 10, 1, 11, 1, 12, 1}}, {},
         {{255, 7, 8, 9}, {255, 10, 11, 12}, {255, 1, 2, 3}, {255, 4, 5, 6}}},
        // 1-bit gray: samples 0 and 1 expand to 0 and 255; a row is one byte, high bits first.
        {"gray 1", 1, PNG_COLOR_TYPE_GRAY, {{0x80}, {0x40}}, {},
         {{255, 0, 0, 0}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 0, 0, 0}}},
        // A 2-bit palette with a transparency chunk: indices 0..3, alpha from the chunk (index 3 has none: 255).
        {"palette 2 with transparency", 2, PNG_COLOR_TYPE_PALETTE, {{0x1B /* 0, 1 */ }, {0xB0 /* 2, 3 */}},
         {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 8, 7}}, {0, 128, 200}, 0.0},
         {{200, 0, 0, 255}, {255, 9, 8, 7}, {0, 255, 0, 0}, {128, 0, 255, 0}}},
        {"palette 8 opaque", 8, PNG_COLOR_TYPE_PALETTE, {{1, 0}, {0, 1}}, {{{10, 20, 30}, {40, 50, 60}}, {}, 0.0},
         {{255, 10, 20, 30}, {255, 40, 50, 60}, {255, 40, 50, 60}, {255, 10, 20, 30}}},
    };
    for (const PngCase& c : cases)
    {
        const Bytes file = WritePng(2, 2, c.bitDepth, c.colorType, c.rowsTopFirst, c.chunks);
        const Decoded decoded = DecodePng(file);
        ASSERT_TRUE(decoded.ok) << c.name;
        EXPECT_EQ(decoded.calls, 1) << c.name;
        ASSERT_EQ(decoded.width, 2);
        ASSERT_EQ(decoded.height, 2);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(decoded.Pixel(i % 2, i / 2), c.expectedBottomFirst[size_t(i)]) << c.name << " pixel " << i;
    }
}

// With a gamma chunk the samples are corrected to a screen gamma of 2.0: a file gamma of 0.5 (the screen's
// own exponent) leaves them alone, 1.0 maps v to 255 * (v / 255) ^ (1 / 2).
TEST(PngDecode, TheFilesGammaIsCorrectedToTheScreen)
{
    const std::vector<Bytes> rows = {{64, 128}};
    PngChunks matched;
    matched.gamma = 0.5;
    Decoded same = DecodePng(WritePng(2, 1, 8, PNG_COLOR_TYPE_GRAY, rows, matched));
    ASSERT_TRUE(same.ok);
    EXPECT_EQ(same.Pixel(0, 0), (Argb{255, 64, 64, 64}));
    PngChunks linear;
    linear.gamma = 1.0;
    Decoded corrected = DecodePng(WritePng(2, 1, 8, PNG_COLOR_TYPE_GRAY, rows, linear));
    ASSERT_TRUE(corrected.ok);
    // 255 * sqrt(64 / 255) = 127.75, 255 * sqrt(128 / 255) = 180.67
    EXPECT_NEAR(corrected.Pixel(0, 0)[1], 128, 1);
    EXPECT_NEAR(corrected.Pixel(1, 0)[1], 181, 1);
}

TEST(PngDecode, DamagedTruncatedAndOversizedFilesAreRefusedWithoutACrash)
{
    const Bytes good = WritePng(3, 3, 8, PNG_COLOR_TYPE_RGB, {Bytes(9, 1), Bytes(9, 2), Bytes(9, 3)});
    ASSERT_TRUE(DecodePng(good).ok);
    EXPECT_FALSE(DecodePng(Bytes(good.begin(), good.begin() + 7)).ok);
    EXPECT_FALSE(DecodePng(Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}).ok);
    // Cut at every length: never true (the image data is incomplete), never a read past the end.
    for (size_t cut = 8; cut + 12 < good.size(); cut += 3)
        EXPECT_FALSE(DecodePng(Bytes(good.begin(), good.begin() + long(cut))).ok) << cut;
    // A flipped byte in the image data fails the chunk's checksum.
    Bytes damaged = good;
    damaged[damaged.size() - 20] ^= 0x5A;
    EXPECT_FALSE(DecodePng(damaged).ok);
    // Wider than the largest texture: refused from the header, before the destination is asked for.
    const Bytes wide = WritePng(kMaxDecodedImageSize + 1, 1, 8, PNG_COLOR_TYPE_GRAY,
                                {Bytes(size_t(kMaxDecodedImageSize + 1), 7)});
    const Decoded refused = DecodePng(wide);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.calls, 0);
    const Bytes widest = WritePng(kMaxDecodedImageSize, 1, 8, PNG_COLOR_TYPE_GRAY,
                                  {Bytes(size_t(kMaxDecodedImageSize), 7)});
    EXPECT_TRUE(DecodePng(widest).ok);
}

TEST(PngEncode, RoundTripsOfEveryConvertibleFormatKeepTheColours)
{
    // A 3 x 2 picture bottom row first; each format's bytes written from the same colours.
    struct Rgba
    {
        uint8_t r, g, b, a;
    };
    const Rgba colours[6] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0},
                             {255, 255, 0, 255}, {0, 0, 0, 255}, {255, 255, 255, 64}};
    struct FormatCase
    {
        TextureFormat format;
        int bytes;
        bool hasAlpha;
        void (*write)(const Rgba&, uint8_t*);
    };
    const FormatCase formats[] = {
        {kTexFormatRGB24, 3, false, [](const Rgba& c, uint8_t* p) { p[0] = c.r, p[1] = c.g, p[2] = c.b; }},
        {kTexFormatBGR24, 3, false, [](const Rgba& c, uint8_t* p) { p[0] = c.b, p[1] = c.g, p[2] = c.r; }},
        {kTexFormatRGBA32, 4, true, [](const Rgba& c, uint8_t* p) { p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a; }},
        {kTexFormatARGB32, 4, true, [](const Rgba& c, uint8_t* p) { p[0] = c.a, p[1] = c.r, p[2] = c.g, p[3] = c.b; }},
        {kTexFormatBGRA32, 4, true, [](const Rgba& c, uint8_t* p) { p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = c.a; }},
    };
    for (const FormatCase& f : formats)
    {
        Bytes pixels(size_t(6 * f.bytes));
        for (int i = 0; i < 6; ++i)
            f.write(colours[i], &pixels[size_t(i * f.bytes)]);
        ImageView view(3, 2, 3 * f.bytes, f.format, pixels.data());
        Bytes file;
        ASSERT_TRUE(ConvertImageToPNGFile(view, file)) << f.format;
        // Colour type in the header: byte 25 of the file (2 RGB, 6 RGBA).
        ASSERT_GT(file.size(), 26u);
        EXPECT_EQ(file[25], f.hasAlpha ? 6 : 2) << f.format;
        const Decoded decoded = DecodePng(file);
        ASSERT_TRUE(decoded.ok) << f.format;
        for (int i = 0; i < 6; ++i)
        {
            const Rgba& c = colours[i];
            EXPECT_EQ(decoded.Pixel(i % 3, i / 3), (Argb{f.hasAlpha ? c.a : 255, c.r, c.g, c.b}))
                << "format " << f.format << " pixel " << i;
        }
    }
    // A view without pixels (a format without a layout) is refused.
    uint16_t r16[4] = {};
    Bytes none;
    EXPECT_FALSE(ConvertImageToPNGFile(ImageView(2, 2, 4, kTexFormatR16, r16), none));
}

TEST(JpegDecode, ColourAndGrayFilesDecodeBottomRowFirst)
{
    // 16 x 16, top half red, bottom half blue: flat 8 x 8 blocks come back within a few steps at quality 100.
    Bytes rgb(16 * 16 * 3);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            uint8_t* p = &rgb[size_t((y * 16 + x) * 3)];
            p[0] = y < 8 ? 255 : 0;
            p[2] = y < 8 ? 0 : 255;
        }
    const Decoded decoded = DecodeJpeg(WriteJpeg(16, 16, 3, rgb));
    ASSERT_TRUE(decoded.ok);
    ASSERT_EQ(decoded.width, 16);
    const auto near = [](const std::vector<int>& got, const std::vector<int>& want)
    {
        for (size_t c = 0; c < want.size(); ++c)
            if (std::abs(got[c] - want[c]) > 6)
                return false;
        return true;
    };
    EXPECT_TRUE(near(decoded.Pixel(3, 0), {0, 0, 255})) << "row 0 is the bottom of the picture";
    EXPECT_TRUE(near(decoded.Pixel(3, 15), {255, 0, 0}));
    const Decoded rgba = DecodeJpeg(WriteJpeg(16, 16, 3, rgb), kTexFormatRGBA32);
    ASSERT_TRUE(rgba.ok);
    EXPECT_TRUE(near(rgba.Pixel(5, 15), {255, 0, 0, 255}));

    Bytes gray(8 * 8);
    for (int i = 0; i < 64; ++i)
        gray[size_t(i)] = i < 32 ? 40 : 200; // top four rows 40
    const Decoded grayDecoded = DecodeJpeg(WriteJpeg(8, 8, 1, gray));
    ASSERT_TRUE(grayDecoded.ok);
    EXPECT_TRUE(near(grayDecoded.Pixel(0, 0), {200, 200, 200}));
    EXPECT_TRUE(near(grayDecoded.Pixel(0, 7), {40, 40, 40}));
}

TEST(JpegDecode, TruncatedFilesWarnAndDecodeDamagedAndOversizedOnesAreRefused)
{
    Bytes noise(64 * 64 * 3);
    uint32_t state = 12345;
    for (uint8_t& b : noise)
        b = uint8_t((state = state * 1103515245u + 12345u) >> 24);
    const Bytes file = WriteJpeg(64, 64, 3, noise, 90);
    {
        LogCapture log;
        ASSERT_TRUE(DecodeJpeg(file).ok);
        EXPECT_EQ(log.Count("Premature end of JPEG file"), 0) << "a whole file never runs out";
    }
    {
        LogCapture log;
        const Decoded cut = DecodeJpeg(Bytes(file.begin(), file.begin() + long(file.size() / 2)));
        EXPECT_TRUE(cut.ok) << "the missing part is filled";
        EXPECT_EQ(cut.width, 64);
        EXPECT_GE(log.Count("Premature end of JPEG file"), 1);
    }
    LogCapture quiet;
    EXPECT_FALSE(DecodeJpeg(Bytes()).ok);
    EXPECT_FALSE(DecodeJpeg(Bytes{0xFF, 0xD8, 0xFF}).ok);
    EXPECT_FALSE(DecodeJpeg(Bytes(100, 0x42)).ok);
    // Cut inside the header: the library refuses it, the process goes on.
    for (size_t cut = 2; cut < 200; cut += 7)
        EXPECT_FALSE(DecodeJpeg(Bytes(file.begin(), file.begin() + long(cut))).ok) << cut;
    // A picture wider than the largest texture is refused from its header.
    const Bytes wide = WriteJpeg(kMaxDecodedImageSize + 1, 1, 1, Bytes(size_t(kMaxDecodedImageSize + 1), 9), 50);
    const Decoded refused = DecodeJpeg(wide);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.calls, 0);
    // Four components (CMYK) are not taken.
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    Bytes cmykRow(32, 100);
    while (info.next_scanline < 8)
    {
        JSAMPROW row = cmykRow.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    const Bytes cmyk(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    free(buffer);
    EXPECT_FALSE(DecodeJpeg(cmyk).ok);
}

TEST(JpegEncode, OutputIsTheLibrarysOwnInFullChunksAndRoundTrips)
{
    // Noise at quality 100 is larger than one 65535-byte output chunk.
    const int size = 256;
    Bytes bottomFirst(size_t(size * size * 3));
    uint32_t state = 99;
    for (uint8_t& b : bottomFirst)
        b = uint8_t((state = state * 1664525u + 1013904223u) >> 24);
    ImageView view(size, size, size * 3, kTexFormatRGB24, bottomFirst.data());
    Bytes encoded;
    ASSERT_TRUE(ConvertImageToJPGFile(view, encoded, 100));
    ASSERT_GT(encoded.size(), 65535u);
    // The library's memory destination with the same settings, rows from the top of the picture.
    Bytes topFirst(bottomFirst.size());
    for (int y = 0; y < size; ++y)
        std::memcpy(&topFirst[size_t(y * size * 3)], &bottomFirst[size_t((size - 1 - y) * size * 3)],
                    size_t(size * 3));
    EXPECT_EQ(encoded, WriteJpeg(size, size, 3, topFirst, 100));

    // Quality beyond 100 is 100.
    Bytes clamped;
    ASSERT_TRUE(ConvertImageToJPGFile(view, clamped, 200));
    EXPECT_EQ(clamped, encoded);

    // A flat BGR24 picture keeps red as red.
    Bytes bgr(8 * 8 * 3);
    for (int i = 0; i < 64; ++i)
        bgr[size_t(i * 3)] = 200, bgr[size_t(i * 3 + 1)] = 100, bgr[size_t(i * 3 + 2)] = 20; // b, g, r
    Bytes file;
    ASSERT_TRUE(ConvertImageToJPGFile(ImageView(8, 8, 24, kTexFormatBGR24, bgr.data()), file, 95));
    const Decoded decoded = DecodeJpeg(file);
    ASSERT_TRUE(decoded.ok);
    EXPECT_NEAR(decoded.Pixel(4, 4)[0], 20, 4);
    EXPECT_NEAR(decoded.Pixel(4, 4)[1], 100, 4);
    EXPECT_NEAR(decoded.Pixel(4, 4)[2], 200, 4);
}

namespace
{
int gMessages = 0;
void CountMessage(j_common_ptr, int level)
{
    if (level == -1)
        ++gMessages;
}
} // namespace

// A skip past the end warns once when the block runs out and again for every further 2 bytes.
TEST(JpegMemorySource, SkipsPastTheEndWarnOncePerRefill)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    errors.emit_message = CountMessage;
    jpeg_create_decompress(&info);
    const unsigned char data[10] = {};
    SetJpegMemorySource(&info, data, sizeof(data));
    jpeg_source_mgr* first = info.src;
    gMessages = 0;
    JpegMemorySkip(&info, 0);
    JpegMemorySkip(&info, -4);
    EXPECT_EQ(info.src->bytes_in_buffer, 10u);
    JpegMemorySkip(&info, 4);
    EXPECT_EQ(info.src->bytes_in_buffer, 6u);
    EXPECT_EQ(gMessages, 0);
    // 6 left: 11 = 6 + 2 + 2 + 1, three refills.
    JpegMemorySkip(&info, 11);
    EXPECT_EQ(gMessages, 3);
    EXPECT_EQ(info.src->bytes_in_buffer, 1u);
    EXPECT_EQ(info.src->next_input_byte[0], JPEG_EOI);
    EXPECT_EQ(errors.msg_code, JWRN_JPEG_EOF);
    EXPECT_TRUE(JpegMemoryFillBuffer(&info));
    EXPECT_EQ(gMessages, 4);
    EXPECT_EQ(info.src->bytes_in_buffer, 2u);
    EXPECT_EQ(info.src->next_input_byte[0], 0xFF);
    // The record is reused.
    SetJpegMemorySource(&info, data, 3);
    EXPECT_EQ(info.src, first);
    EXPECT_EQ(info.src->bytes_in_buffer, 3u);
    jpeg_destroy_decompress(&info);
}

TEST(ImageLoadPlaceholder, IsARedQuestionMarkOnWhite)
{
    const uint8_t* p = GetImageLoadPlaceholder();
    const auto red = [&](int x, int y) { return p[(y * 8 + x) * 3 + 1] == 0; };
    // The dot of the mark at the bottom, the hook at the top.
    EXPECT_TRUE(red(3, 0) && red(4, 0) && !red(2, 0) && !red(5, 0));
    EXPECT_FALSE(red(3, 2));
    EXPECT_TRUE(red(2, 7) && red(5, 7) && !red(1, 7) && !red(6, 7));
    EXPECT_TRUE(red(1, 6) && red(6, 5));
    int reds = 0;
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ(p[i * 3], 255);
        reds += p[i * 3 + 1] == 0 ? 1 : 0;
    }
    EXPECT_EQ(reds, 2 + 2 + 2 + 2 + 4 + 4 + 4);
}
