// Dynamic fonts on real font files: faces from data and from the curated system font folder, glyphs
// rendered into the font texture and compared with FreeType's own bitmaps, packing, overflow, growth and
// eviction, fallback faces, synthetic styles, rendering modes and damaged font data.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <map>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Text/FontFreeType.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "tests/Runtime/Text/FontTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// Drives dynamic fonts from real font files and checks the texels they leave in the font texture
// against bitmaps rendered directly with FreeType. A test makes a font through the fixture,
// requests text or a glyph, finds the resulting record and cuts its image back out of the texture
// for an exact byte comparison. The expected image comes from a second FreeType library, so the
// two sides share no face or transform. The graphics caps, the rebuild callback, the default font
// provider and the font folders are global state; base class teardown restores the first three,
// and a test that changes the folders puts them back itself.
const char* const kDejaVuSans = "dejavu/DejaVuSans.ttf";
const char* const kDejaVuSansBold = "dejavu/DejaVuSans-Bold.ttf";
const char* const kLiberationSansBold = "liberation2/LiberationSans-Bold.ttf";
const char* const kLiberationMono = "liberation2/LiberationMono-Regular.ttf";
const char* const kMicroHei = "wqy/wqy-microhei.ttc";
constexpr uint16_t kCjkMiddle = 0x4E2D; // in WenQuanYi Micro Hei, not in DejaVu Sans

// FreeType's own rendering of one glyph, straight from the library.
struct ReferenceGlyph
{
    // In pixels: left runs from the pen position to the image's left edge, top from the baseline
    // up to its first row.
    int width = 0, rows = 0, left = 0, top = 0;
    float advance = 0.0f;
    std::vector<uint8_t> pixels; // rows of `width` bytes, top row first
};

class ReferenceRenderer
{
public:
    ReferenceRenderer() { EXPECT_EQ(::FT_Init_FreeType(&m_Library), 0); }
    ~ReferenceRenderer() { ::FT_Done_FreeType(m_Library); }

    // Opens the face anew for each call, so no size or transform carries over from an earlier
    // glyph. If the face can't be opened, an empty glyph comes back after the failed expectation.
    // xx and xy are 16.16 fixed-point numbers; the defaults, 1.0 and 0, leave the outline as it
    // is.
    ReferenceGlyph Render(const std::string& path, int faceIndex, uint32_t code, int size, int32_t loadFlags,
                          FT_Render_Mode mode, FT_Fixed xx = 0x10000, FT_Fixed xy = 0)
    {
        ReferenceGlyph glyph;
        FT_Face face = nullptr;
        EXPECT_EQ(FT_New_Face(m_Library, path.c_str(), faceIndex, &face), 0) << path;
        if (face == nullptr)
            return glyph;
        // Maps a point to x' = xx * x + xy * y and leaves y alone, so xx stretches sideways and xy
        // slants.
        FT_Matrix matrix{xx, xy, 0, 0x10000};
        // FreeType applies the transform while it loads a glyph, so it has to be set before
        // FT_Load_Glyph.
        FT_Set_Transform(face, &matrix, nullptr);
        // Character sizes are in 1/64 point and at 72 dpi a point is one pixel, so size 20 becomes
        // 1280 units and 20 pixels. The zero width means the same as the height.
        FT_Set_Char_Size(face, 0, size * 64, 72, 72);
        EXPECT_EQ(FT_Load_Glyph(face, FT_Get_Char_Index(face, code), loadFlags), 0);
        EXPECT_EQ(FT_Render_Glyph(face->glyph, mode), 0);
        // The bitmap belongs to the face's glyph slot, so its pixels are copied out before
        // FT_Done_Face releases them.
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        glyph.left = face->glyph->bitmap_left;
        glyph.top = face->glyph->bitmap_top;
        // Rounds 26.6 fixed point to whole pixels in integer arithmetic: 700 units (10.94 pixels)
        // give 732 / 64 = 11. The metrics, unlike the slot's advance vector, are not changed by
        // the transform.
        glyph.advance = static_cast<float>((face->glyph->metrics.horiAdvance + 32) / 64);
        for (int r = 0; r < glyph.rows; ++r)
            for (int c = 0; c < glyph.width; ++c)
            {
                // Rows are pitch bytes apart, which can be more than their pixels need, so the
                // width can't be used as the step.
                const uint8_t* row = bitmap.buffer + r * bitmap.pitch;
                // Monochrome bitmaps pack eight pixels in a byte, leftmost in the highest bit:
                // column 10 is byte 1 shifted right by 5. Set bits become 255, so both kinds of
                // bitmap compare as one byte per pixel.
                glyph.pixels.push_back(
                    bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[c / 8] >> (7 - c % 8)) & 1 ? 255 : 0) : row[c]);
            }
        FT_Done_Face(face);
        return glyph;
    }
    // Unhinted grey rendering, the reference for fonts whose rendering mode a test leaves alone.
    ReferenceGlyph Smooth(const char* file, uint32_t code, int size, int faceIndex = 0)
    {
        return Render(SystemFontPath(file), faceIndex, code, size, FT_LOAD_NO_HINTING, FT_RENDER_MODE_NORMAL);
    }

private:
    FT_Library m_Library = nullptr;
};

// A device that keeps the pixels of the textures sent to it, as a GL device would hold them.
class PixelKeepingDevice : public RecordingGfxDevice
{
public:
    // Replaces what was kept for this texture with the first width * height bytes, which is the
    // top mip level at one byte per texel.
    void UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data, int32_t dataSize, int32_t width,
                         int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t skipMipLevels,
                         int32_t usageMode, int32_t colorSpace) override
    {
        RecordingGfxDevice::UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount,
                                            uploadFlags, skipMipLevels, usageMode, colorSpace);
        Stored& stored = m_Textures[texture.m_ID];
        stored.width = width;
        stored.pixels.assign(data, data + size_t(width) * size_t(height));
    }
    // Copies a rectangle into the kept pixels. It needs an earlier full upload of the same
    // texture, which sets the row width and the buffer size used here.
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t mipLevel, int32_t x,
                                int32_t y, int32_t width, int32_t height, int32_t format, int32_t colorSpace) override
    {
        RecordingGfxDevice::UploadTextureSubData2D(texture, data, dataSize, mipLevel, x, y, width, height, format,
                                                   colorSpace);
        Stored& stored = m_Textures[texture.m_ID];
        // A failed ASSERT returns from this function, so data of another format or size is never
        // copied in.
        ASSERT_EQ(format, 1);
        ASSERT_EQ(dataSize, width * height);
        // Source rows are tightly packed while target rows are a texture width apart: at width
        // 256, row 1 of a rectangle at (10, 2) starts at 3 * 256 + 10 = 778.
        for (int32_t r = 0; r < height; ++r)
            std::copy_n(data + r * width, width, stored.pixels.begin() + (y + r) * stored.width + x);
    }
    // A texture that was never uploaded gives an empty vector, since the map creates the missing
    // entry.
    const std::vector<uint8_t>& Pixels(TextureID texture) { return m_Textures[texture.m_ID].pixels; }

private:
    struct Stored
    {
        int32_t width = 0;
        std::vector<uint8_t> pixels;
    };
    std::map<int32_t, Stored> m_Textures;
};

// "A" to "Z", then "a" to "z" when asked for.
std::u16string Letters(bool withLowerCase)
{
    std::u16string text;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        text += c;
    for (char16_t c = u'a'; withLowerCase && c <= u'z'; ++c)
        text += c;
    return text;
}

// Copies the code units one by one without a terminator; the length travels separately.
std::vector<uint16_t> Utf16(const std::u16string& text) { return std::vector<uint16_t>(text.begin(), text.end()); }

// Gives each test a font texture updated in CPU memory, a rebuild count of zero and a FreeType
// reference of its own.
class FontRenderingTest : public FontTestBase
{
protected:
    void SetUp() override
    {
        // The base class saves the graphics caps here and restores them in TearDown, so changes to
        // them must come after this call.
        FontTestBase::SetUp();
        gGraphicsCaps.updateFontTextureOnCpu = true;
        gRebuiltCalls = 0;
        SetFontTextureRebuiltCall([](Font&) { ++gRebuiltCalls; });
    }

    // Size 0 stands for the font's own size, but the glyph is recorded under 0, not under the real
    // number. A lookup must therefore pass the same size and style as the request did.
    bool Request(Font& font, const std::u16string& text, int32_t size = 0, int32_t style = 0)
    {
        std::vector<uint16_t> characters = Utf16(text);
        return font.RequestGlyphsForText(characters.data(), static_cast<int32_t>(characters.size()), size, style);
    }

    // Records hold the character code minus m_AsciiStartOffset, so the offset is taken off before
    // comparing. The result points into the font's own vector: use it before another request
    // changes the records. It is null when there is no such glyph.
    static const CharacterInfo* Record(const Font& font, uint32_t code, int32_t size = 0, int32_t style = 0)
    {
        for (const CharacterInfo& info : font.m_CharacterRects)
            if (info.index == code - static_cast<uint32_t>(font.m_AsciiStartOffset) && info.size == size &&
                info.style == style)
                return &info;
        return nullptr;
    }

    // The glyph's image as it stands in the texture pixels, turned back when it was stored rotated.
    static ReferenceGlyph ReadBack(const Font& font, const std::vector<uint8_t>& texture, const CharacterInfo& info)
    {
        const float width = static_cast<float>(font.GetTextureWidth());
        const float height = static_cast<float>(font.GetTextureHeight());
        const int p = font.m_CharacterPadding;
        // Adding 0.5 before the cast rounds to the nearest texel, as the UV values are fractions
        // of the texture size held in floats. The padding is skipped to reach the image itself.
        const int x0 = static_cast<int>(info.uv.x * width + 0.5f) + p;
        // The UV height is negative, so y + height is the edge with the smaller row number. In a
        // texture 256 high, y = 20/256 and height = -12/256 with padding 1 give a first row of 8 +
        // 1 = 9 and 12 - 2 = 10 image rows.
        const int y0 = static_cast<int>((info.uv.y + info.uv.height) * height + 0.5f) + p;
        const int storedWidth = static_cast<int>(info.uv.width * width + 0.5f) - 2 * p;
        const int storedHeight = static_cast<int>(-info.uv.height * height + 0.5f) - 2 * p;
        ReferenceGlyph glyph;
        // A rotated image has its sides swapped in the texture, so the stored height is the
        // glyph's width.
        glyph.width = info.flipped ? storedHeight : storedWidth;
        glyph.rows = info.flipped ? storedWidth : storedHeight;
        const int textureWidth = static_cast<int>(font.GetTextureWidth());
        auto stored = [&](int r, int c) { return texture[size_t(y0 + r) * textureWidth + x0 + c]; };
        // For a rotated glyph 3 wide and 2 high, stored 2 wide and 3 high, pixel (0, 0) is read
        // from row 2, column 1 and the last pixel (1, 2) from row 0, column 0.
        for (int i = 0; i < glyph.rows; ++i)
            for (int j = 0; j < glyph.width; ++j)
                glyph.pixels.push_back(info.flipped ? stored(glyph.width - 1 - j, glyph.rows - 1 - i) : stored(i, j));
        return glyph;
    }

    // The texture's copy in CPU memory, which can be longer than the top level; readers index it
    // by the texture width.
    static const std::vector<uint8_t>& TexturePixels(const Font& font)
    {
        return font.GetDynamicTexture()->GetImageData();
    }

    // Compares the image alone: ReadBack doesn't fill in left, top or advance.
    static void ExpectSameGlyph(const ReferenceGlyph& expected, const ReferenceGlyph& actual)
    {
        EXPECT_EQ(actual.width, expected.width);
        EXPECT_EQ(actual.rows, expected.rows);
        EXPECT_EQ(actual.pixels, expected.pixels);
    }

    // Static so that the callback, which captures nothing, can reach it; SetUp clears what an
    // earlier test left.
    static int gRebuiltCalls;
    ReferenceRenderer m_Reference;
};
int FontRenderingTest::gRebuiltCalls = 0;
} // namespace

TEST_F(FontRenderingTest, FacesFromFontDataPutTheirFamilyFirst)
{
    // The family name read from the file goes ahead of the names the font was given.
    Font* font = MakeDynamicFont(SystemFontPath(kDejaVuSans), {"Wanted"}, 16);
    EXPECT_EQ(font->m_FontNames, (std::vector<std::string>{"DejaVu Sans", "Wanted"}));
    FontFace face = nullptr;
    EXPECT_TRUE(font->GetFaceCache().Find({"DejaVu Sans", 0}, face));
    EXPECT_NE(face, nullptr);

    // A bold face serves the normal style too, through a second face of the same data.
    Font* bold = MakeDynamicFont(SystemFontPath(kDejaVuSansBold), {"DejaVu Sans"}, 16);
    // The family is already in the list, so it is not added a second time.
    EXPECT_EQ(bold->m_FontNames, std::vector<std::string>{"DejaVu Sans"});
    FontFace boldFace = nullptr, plainFace = nullptr;
    ASSERT_TRUE(bold->GetFaceCache().Find({"DejaVu Sans", kStyleBold}, boldFace));
    ASSERT_TRUE(bold->GetFaceCache().Find({"DejaVu Sans", 0}, plainFace));
    EXPECT_NE(boldFace, nullptr);
    EXPECT_NE(plainFace, nullptr);
    EXPECT_NE(boldFace, plainFace);
}

TEST_F(FontRenderingTest, GlyphsInTheTextureAreFreeTypesBitmaps)
{
    Font* font = MakeDynamicFont(SystemFontPath(kDejaVuSans), {"DejaVu Sans"}, 20);
    ASSERT_TRUE(Request(*font, u"Ag\u2014l "));
    // The em dash is wider than tall, so it is stored rotated.
    for (uint16_t code : {u'A', u'g', u'\u2014', u'l'})
    {
        SCOPED_TRACE(code);
        const CharacterInfo* info = Record(*font, code);
        ASSERT_NE(info, nullptr);
        const ReferenceGlyph expected = m_Reference.Smooth(kDejaVuSans, code, 20);
        ExpectSameGlyph(expected, ReadBack(*font, TexturePixels(*font), *info));
        // The quad starts at the image's top left corner with y pointing up, hence the negative
        // height: left 1, top 15 and an image of 13 by 15 give (1, 15, 13, -15).
        EXPECT_EQ(info->vert,
                  Rectf(float(expected.left), float(expected.top), float(expected.width), -float(expected.rows)));
        EXPECT_FLOAT_EQ(info->width, expected.advance);
        // Only an image strictly wider than tall is rotated; a square one is stored upright.
        EXPECT_EQ(info->flipped, expected.width > expected.rows);
    }
    EXPECT_TRUE(Record(*font, u'\u2014')->flipped);
    // The space has an advance and no image.
    const CharacterInfo* space = Record(*font, u' ');
    ASSERT_NE(space, nullptr);
    EXPECT_FLOAT_EQ(space->width, m_Reference.Smooth(kDejaVuSans, u' ', 20).advance);
    EXPECT_EQ(space->vert.width, 0.0f);
    // Control characters are never rendered or recorded.
    const size_t recorded = font->m_CharacterRects.size();
    ASSERT_TRUE(Request(*font, u"\t\n"));
    EXPECT_EQ(font->m_CharacterRects.size(), recorded);
}

TEST_F(FontRenderingTest, DeviceAndPixelDataPathsFillTheSameTexture)
{
    PixelKeepingDevice device;
    SetGfxDevice(&device);
    const std::u16string text = u"Hello, font texture! \u2014 0123456789";
    // Switched off before the font is made, so that this font's glyphs reach the device rather
    // than the CPU copy.
    gGraphicsCaps.updateFontTextureOnCpu = false;
    Font* onDevice = MakeDynamicFont(SystemFontPath(kDejaVuSans), {"DejaVu Sans"}, 18);
    onDevice->m_CharacterPadding = 1;
    // The padding is set after AwakeAfterLoad has run, so the texture is cleared before any glyph
    // is placed with it.
    ASSERT_TRUE(onDevice->ClearDynamicTexture());
    ASSERT_TRUE(Request(*onDevice, text));
    const std::vector<uint8_t> devicePixels = device.Pixels(onDevice->GetDynamicTexture()->GetTextureID());

    gGraphicsCaps.updateFontTextureOnCpu = true;
    Font* inData = MakeDynamicFont(SystemFontPath(kDejaVuSans), {"DejaVu Sans"}, 18);
    inData->m_CharacterPadding = 1;
    ASSERT_TRUE(inData->ClearDynamicTexture());
    ASSERT_TRUE(Request(*inData, text));
    // One full level at one byte per texel; the CPU copy is cut to the same 65536 bytes before
    // comparing.
    EXPECT_EQ(devicePixels.size(), 256u * 256u);
    EXPECT_EQ(devicePixels,
              std::vector<uint8_t>(TexturePixels(*inData).begin(), TexturePixels(*inData).begin() + 256 * 256));
    // The pixel-data path sends the whole texture again after the request.
    EXPECT_EQ(device.Pixels(inData->GetDynamicTexture()->GetTextureID()), devicePixels);

    // Padding: the image starts one texel inside its rectangle, and the quad grows by one on every side.
    const CharacterInfo* info = Record(*inData, u'H');
    ASSERT_NE(info, nullptr);
    const ReferenceGlyph expected = m_Reference.Smooth(kDejaVuSans, u'H', 18);
    ExpectSameGlyph(expected, ReadBack(*inData, devicePixels, *info));
    EXPECT_EQ(info->vert, Rectf(float(expected.left - 1), float(expected.top + 1), float(expected.width + 2),
                                -float(expected.rows + 2)));
    // The device lives on this function's stack, so the global pointer is cleared before it goes;
    // the fixture deletes the fonts and textures only afterwards.
    SetGfxDevice(nullptr);
}

TEST_F(FontRenderingTest, PackingStartsInTheFirstBlockCornerAndFillsCandidatesInOrder)
{
    Font* font = MakeDynamicFont(SystemFontPath(kDejaVuSans), {"DejaVu Sans"}, 16);
    EXPECT_EQ(font->GetBlockSize(), 128u); // NextPowerOfTwo(8 x 16), below the width 256
    // Spaces are empty images: each takes a square of m_CharacterSpacing texels.
    font->m_CharacterSpacing = 3;
    // Three sizes make three distinct glyphs out of one character.
    for (int32_t size : {10, 11, 12})
        ASSERT_TRUE(font->PlaceGlyph(u' ', size, 0));
    const std::vector<PackedRect>& used = font->GetUsedRectangles();
    ASSERT_EQ(used.size(), 3u);
    EXPECT_EQ(used[0].x, 0);
    EXPECT_EQ(used[0].y, 0);
    // Of (3, 0) and (0, 3) the smaller x comes first; the next scan resumes after it, at (3, 0).
    EXPECT_EQ(used[1].x, 0);
    EXPECT_EQ(used[1].y, 3);
    EXPECT_EQ(used[2].x, 3);
    EXPECT_EQ(used[2].y, 0);
    // The three squares cover x 0-2 with y 0-5, and x 3-5 with y 0-2. A rectangle from (3, 3) only
    // touches them, while the 2 by 2 one at (2, 2) shares texel (2, 2) with the first square.
    EXPECT_TRUE(font->RectangleFits(3, 3, 5, 5));
    EXPECT_FALSE(font->RectangleFits(2, 2, 2, 2));
    // 125 + 4 = 129, one more than the block size of 128.
    EXPECT_FALSE(font->RectangleFits(125, 0, 4, 1)); // past the block's edge
}

TEST_F(FontRenderingTest, OverflowGrowsTheTextureUntilTheTextFits)
{
    Font* font = MakeDynamicFont(SystemFontPath(kDejaVuSans), {"DejaVu Sans"}, 16);
    const std::u16string text = Letters(true);
    const uint16_t cached[] = {u'A'};
    // Puts one text in the cache first, since the later check for an empty cache would prove
    // nothing otherwise.
    CachedTextMesh::Get(UTF16String(cached, 1), font, 0, 0, false, true, ColorRGBA32(255, 255, 255, 255), 0, 0.0f,
                        4.0f, 1.0f, 0);
    ASSERT_EQ(CachedTextMesh::GetEntries().size(), 1u);
    ASSERT_TRUE(Request(*font, text, 64));
    EXPECT_GT(font->GetTextureWidth() * font->GetTextureHeight(), 256u * 256u);
    // Letters placed before the texture grew must be present as well, not just those that came
    // after.
    for (char16_t c : text)
        EXPECT_TRUE(font->IsGlyphInTexture(c, 64, 0)) << char(c);
    // One rebuild: the text cache is flushed (its texts point into the old texture) and scripts hear of it once.
    EXPECT_TRUE(CachedTextMesh::GetEntries().empty());
    EXPECT_EQ(gRebuiltCalls, 1);
    // Sizes grow height first, then width: 256 x 512, 512 x 512, 512 x 1024 ...
    EXPECT_TRUE(font->GetTextureHeight() == font->GetTextureWidth() ||
                font->GetTextureHeight() == 2 * font->GetTextureWidth());
    // Compares an image after the rebuild, which shows that the record's UVs fit the new texture
    // size.
    const CharacterInfo* info = Record(*font, u'W', 64);
    ASSERT_NE(info, nullptr);
    ExpectSameGlyph(m_Reference.Smooth(kDejaVuSans, u'W', 64), ReadBack(*font, TexturePixels(*font), *info));
}

TEST_F(FontRenderingTest, AFullTextureDropsGlyphsNotUsedThisFrame)
{
    Font* font = MakeDynamicFont(SystemFontPath(kDejaVuSans), {"DejaVu Sans"}, 16);
    // One new character at a time, each after the earlier glyphs became last frame's, until one no longer fits.
    char16_t last = 0;
    for (char16_t c : Letters(true))
    {
        // Backdating the records stands in for a new frame: the glyphs stay in the texture but
        // count as unused now, so they may be dropped.
        for (CharacterInfo& info : font->m_CharacterRects)
            info.lastUsedFrame = GetFontFrameCounter() - 1;
        ASSERT_TRUE(Request(*font, std::u16string(1, c), 72));
        // Set before the loop can end, so it names the very character whose request caused the
        // rebuild.
        last = c;
        if (gRebuiltCalls != 0)
            break;
    }
    // Also fails if all 52 letters fitted without a rebuild; the message then shows how far
    // packing got.
    ASSERT_EQ(gRebuiltCalls, 1) << font->m_CharacterRects.size() << " " << font->GetTextureWidth() << "x"
                                << font->GetTextureHeight() << " block " << font->GetBlockSize() << " index "
                                << font->GetBlockIndex() << " rects " << font->GetUsedRectangles().size();
    // Only the glyph needed now was put back, and the texture kept its size.
    EXPECT_EQ(font->GetTextureWidth(), 256u);
    EXPECT_EQ(font->GetTextureHeight(), 256u);
    ASSERT_EQ(font->m_CharacterRects.size(), 1u);
    EXPECT_FALSE(font->IsGlyphInTexture(u'A', 72, 0));
    EXPECT_TRUE(font->IsGlyphInTexture(last, 72, 0));
    const CharacterInfo* info = Record(*font, last, 72);
    ASSERT_NE(info, nullptr);
    ExpectSameGlyph(m_Reference.Smooth(kDejaVuSans, last, 72), ReadBack(*font, TexturePixels(*font), *info));
    // The glyph lands in the corner of the first block again.
    EXPECT_EQ(font->GetBlockIndex(), 0u);
    EXPECT_EQ(font->GetUsedRectangles().front().x, 0);
}

TEST_F(FontRenderingTest, TextureCannotGrowPastTheDeviceLimit)
{
    // Lowers the 4096 that the base class set, so growth stops after a few steps.
    gGraphicsCaps.maxTextureSize = 512;
    Font* font = MakeDynamicFont(SystemFontPath(kDejaVuSans), {"DejaVu Sans"}, 16);
    LogCapture log;
    EXPECT_FALSE(Request(*font, Letters(false), 200));
    // One message for the whole request, however many texture sizes were tried on the way.
    EXPECT_EQ(log.Count("Failed to generate dynamic font texture, because all the needed characters do not fit onto "
                        "a single texture. Try using less text or a smaller font size."),
              1);
    // After the failure the texture stays at the limit and does not go back to its first size.
    EXPECT_EQ(font->GetTextureWidth(), 512u);
    EXPECT_EQ(font->GetTextureHeight(), 512u);
}

TEST_F(FontRenderingTest, ACharacterTheFontLacksComesFromTheCjkFallback)
{
    ReferenceRenderer reference;
    FT_Library library = nullptr;
    ASSERT_EQ(::FT_Init_FreeType(&library), 0);
    FT_Face dejaVu = nullptr;
    ASSERT_EQ(FT_New_Face(library, SystemFontPath(kDejaVuSans).c_str(), 0, &dejaVu), 0);
    // Index 0 means the face has no glyph for the character. This is the premise of the test: the
    // fallback is needed only because the first face lacks it.
    EXPECT_EQ(FT_Get_Char_Index(dejaVu, kCjkMiddle), 0u);
    FT_Done_Face(dejaVu);
    ::FT_Done_FreeType(library);

    // No font data here, so the faces are looked up by name among the installed fonts.
    Font* font = MakeDynamicFont("", {"DejaVu Sans"}, 24);
    ASSERT_TRUE(Request(*font, u"a\u4E2D"));
    FontFace face = nullptr;
    // The fallback face is kept in this font's cache under its own family name.
    EXPECT_TRUE(font->GetFaceCache().Find({"WenQuanYi Micro Hei", 0}, face));
    EXPECT_NE(face, nullptr);
    const CharacterInfo* info = Record(*font, kCjkMiddle);
    ASSERT_NE(info, nullptr);
    ExpectSameGlyph(reference.Smooth(kMicroHei, kCjkMiddle, 24), ReadBack(*font, TexturePixels(*font), *info));
    // The fallback works per character: the letter in the same request still comes from the font's
    // first family.
    ExpectSameGlyph(reference.Smooth(kDejaVuSans, u'a', 24),
                    ReadBack(*font, TexturePixels(*font), *Record(*font, u'a')));
}

TEST_F(FontRenderingTest, RegistryKnowsTheCuratedFamiliesByStyle)
{
    BuildInstalledFontFaces();
    const InstalledFontFaces* faces = GetInstalledFontFaces();
    ASSERT_NE(faces, nullptr);
    // An entry holds the file path and the index of the face in that file.
    const std::pair<std::string, int32_t> bold{SystemFontPath(kLiberationSansBold), 0};
    EXPECT_EQ(faces->at({"Liberation Sans", kStyleBold}), bold);
    EXPECT_EQ(faces->at({"Liberation Sans", kStyleBold | kStyleItalic}).first,
              SystemFontPath("liberation2/LiberationSans-BoldItalic.ttf"));
    // A .ttc file holds several faces; the Mono family is the second one here, index 1.
    const std::pair<std::string, int32_t> mono{SystemFontPath(kMicroHei), 1};
    EXPECT_EQ(faces->at({"WenQuanYi Micro Hei Mono", 0}), mono);
    // The test of synthetic styles relies on this family having no bold face.
    EXPECT_EQ(faces->count({"Liberation Mono", kStyleBold}), 0u);
}

TEST_F(FontRenderingTest, BoldInTheNameFindsTheBoldFace)
{
    Font* font = MakeDynamicFont("", {"Liberation Sans Bold"}, 22);
    // The style asked for is 0. Bold is taken from the family name for the face lookup, while the
    // glyph is still recorded under style 0.
    ASSERT_TRUE(Request(*font, u"R"));
    FontFace face = nullptr;
    EXPECT_TRUE(font->GetFaceCache().Find({"Liberation Sans", kStyleBold}, face));
    ExpectSameGlyph(m_Reference.Smooth(kLiberationSansBold, u'R', 22),
                    ReadBack(*font, TexturePixels(*font), *Record(*font, u'R')));
}

TEST_F(FontRenderingTest, MissingStylesAreMadeByTransformingThePlainFace)
{
    Font* font = MakeDynamicFont("", {"Liberation Mono"}, 22);
    ASSERT_TRUE(Request(*font, u"M", 0, kStyleBold));
    ASSERT_TRUE(Request(*font, u"M", 0, kStyleBold | kStyleItalic));
    const std::string mono = SystemFontPath(kLiberationMono);
    // 0x14000 is 1.25 in 16.16 fixed point, so bold is a quarter wider. The slant 0x4000 is 0.25:
    // a point 16 pixels above the baseline moves 4 pixels to the right.
    const ReferenceGlyph stretched =
        m_Reference.Render(mono, 0, u'M', 22, FT_LOAD_NO_HINTING, FT_RENDER_MODE_NORMAL, 0x14000, 0);
    const ReferenceGlyph slanted =
        m_Reference.Render(mono, 0, u'M', 22, FT_LOAD_NO_HINTING, FT_RENDER_MODE_NORMAL, 0x14000, 0x4000);
    ExpectSameGlyph(stretched, ReadBack(*font, TexturePixels(*font), *Record(*font, u'M', 0, kStyleBold)));
    ExpectSameGlyph(slanted, ReadBack(*font, TexturePixels(*font), *Record(*font, u'M', 0, kStyleBold | kStyleItalic)));
    // Makes sure the transform changes the image at all; without this, a style that was ignored on
    // both sides would pass unnoticed.
    EXPECT_NE(stretched.pixels, m_Reference.Smooth(kLiberationMono, u'M', 22).pixels);
}

TEST_F(FontRenderingTest, RenderingModesChooseHintingAndMonochrome)
{
    Font* font = MakeDynamicFont(SystemFontPath(kDejaVuSans), {"DejaVu Sans"}, 15);
    font->m_FontRenderingMode = 2;
    RenderedGlyph glyph;
    ASSERT_TRUE(font->RenderGlyph(u'e', 15, 0, glyph));
    const ReferenceGlyph mono =
        m_Reference.Render(SystemFontPath(kDejaVuSans), 0, u'e', 15, FT_LOAD_TARGET_MONO, FT_RENDER_MODE_MONO);
    ASSERT_EQ(glyph.width, mono.width);
    ASSERT_EQ(glyph.rows, mono.rows);
    std::vector<uint8_t> pixels;
    // Takes just the visible width of each row, leaving out bytes that the pitch adds.
    for (int r = 0; r < glyph.rows; ++r)
        pixels.insert(pixels.end(), glyph.pixels + r * glyph.pitch, glyph.pixels + r * glyph.pitch + glyph.width);
    EXPECT_EQ(pixels, mono.pixels);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t v) { return v == 0 || v == 255; }));

    // Starts here so that the count covers the unknown mode alone.
    LogCapture log;
    font->m_FontRenderingMode = 9;
    ASSERT_TRUE(font->RenderGlyph(u'e', 15, 0, glyph));
    EXPECT_EQ(log.Count("Unknown font rendering mode."), 1);
    // An unknown mode is reported but still renders, with the width of the unhinted grey image.
    EXPECT_EQ(glyph.width, m_Reference.Smooth(kDejaVuSans, u'e', 15).width);
    EXPECT_EQ(GetFreeTypeLoadFlags(1), FT_LOAD_DEFAULT);
    EXPECT_EQ(GetFreeTypeLoadFlags(3), FT_LOAD_NO_HINTING);
}

TEST_F(FontRenderingTest, AFallbackFontsLoadedFaceIsFoundWithoutTheRegistry)
{
    Font* fallback = MakeDynamicFont(SystemFontPath(kMicroHei), {"WenQuanYi Micro Hei"}, 20);
    Font* font = MakeDynamicFont("", {"WenQuanYi Micro Hei"}, 20);
    // Both fonts go by the same family name, but only the fallback has data and thus an open face.
    font->m_FallbackFonts.push_back(PPtr<Font>(fallback));
    RenderedGlyph glyph;
    EXPECT_TRUE(font->RenderGlyph(kCjkMiddle, 0, 0, glyph));
    // The registry is built on demand; it is still null because the search of the fallback font's
    // faces succeeded first.
    EXPECT_EQ(GetInstalledFontFaces(), nullptr);
    // The borrowed face is not entered in this font's cache; it remains with the fallback font
    // that opened it.
    EXPECT_EQ(font->GetFaceCache().GetCount(), 0u);
}

TEST_F(FontRenderingTest, DamagedFontDataIsRefusedAndGivesEmptyGlyphs)
{
    ExpectLoggedError("Failed to load font from memory");
    const std::vector<char> whole = ReadFontFile(SystemFontPath(kDejaVuSans));
    ASSERT_GT(whole.size(), 4096u);
    // Three kinds of damage: a file cut off after 100 bytes, 4096 bytes of one repeated value and
    // the first half of a real font.
    const std::vector<std::vector<char>> damaged{
        std::vector<char>(whole.begin(), whole.begin() + 100),
        std::vector<char>(4096, '\x5A'),
        std::vector<char>(whole.begin(), whole.begin() + whole.size() / 2),
    };
    for (const std::vector<char>& data : damaged)
    {
        Font* font = Make<Font>();
        font->m_ConvertCase = Font::kDynamicConvertCase;
        font->m_FontSize = 16;
        font->m_FontNames = {"No Such Family"};
        // The data must be in place before AwakeAfterLoad, which tries to open it and logs the
        // failure.
        font->m_FontData = data;
        font->m_Texture.SetInstanceID(Make<Texture2D>()->GetInstanceID());
        LogCapture log;
        font->AwakeAfterLoad(0);
        // The error is required for the first two only. The half file still has its beginning, so
        // whether it opens is left undecided.
        if (data.size() < 4096 || data[0] == '\x5A')
        {
            EXPECT_EQ(log.Count("Failed to load font from memory"), 1);
        }
        // Whatever opened renders what it can; nothing reads past the data.
        EXPECT_TRUE(Request(*font, u"Hello \u4E2D"));
    }
}

TEST_F(FontRenderingTest, DamagedFilesInTheFontFolderAreSkipped)
{
    const std::string folder = ::testing::TempDir() + "vorna-damaged-fonts";
    // Files left by an interrupted run would be scanned too and upset the count of faces, so the
    // folder is emptied first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::vector<char> whole = ReadFontFile(SystemFontPath(kDejaVuSans));
    // The temporary streams close at the end of their statements, so both files are complete
    // before the folder is scanned.
    std::ofstream(folder + "/Truncated.ttf", std::ios::binary).write(whole.data(), 64);
    std::ofstream(folder + "/Noise.otf", std::ios::binary) << std::string(1000, '\x01');
    std::filesystem::copy_file(SystemFontPath(kDejaVuSansBold), folder + "/Good.ttf");
    // Must come before the registry is built, which scans the folders set at that moment.
    SetPlatformFontFolders({folder});
    BuildInstalledFontFaces();
    const InstalledFontFaces* faces = GetInstalledFontFaces();
    ASSERT_NE(faces, nullptr);
    // The good file is found beside the two damaged ones, so a file that can't be opened doesn't
    // end the scan.
    ASSERT_EQ(faces->size(), 1u);
    EXPECT_EQ(faces->begin()->first.familyName, "DejaVu Sans");
    EXPECT_EQ(faces->begin()->first.style, kStyleBold);
    // The fixture's TearDown doesn't reset the folders, so later tests would look in the deleted
    // one.
    SetPlatformFontFolders({VORNA_TEST_SYSTEM_FONT_FOLDER});
    std::filesystem::remove_all(folder);
}

TEST_F(FontRenderingTest, HugeSizesAreRefusedBeforeRendering)
{
    Font* font = MakeDynamicFont(SystemFontPath(kDejaVuSans), {"DejaVu Sans"}, 16);
    RenderedGlyph glyph;
    EXPECT_FALSE(font->RenderGlyph(u'A', 100000, 0, glyph));
    // A refused glyph is left with zero width and advance, so a caller sees an empty image, not
    // old values.
    EXPECT_EQ(glyph.width, 0);
    EXPECT_EQ(glyph.advance, 0.0f);
    EXPECT_FALSE(font->RenderGlyph(u'A', -5, 0, glyph));
}

TEST_F(FontRenderingTest, TheDefaultFontServesWhenNoFaceIsFoundAndElseTheGlyphIsEmpty)
{
    const std::string folder = ::testing::TempDir() + "vorna-no-fonts";
    // An empty folder leaves the registry without faces, so the default font is the one remaining
    // source.
    std::filesystem::create_directories(folder);
    SetPlatformFontFolders({folder});
    // Static so that the provider, a lambda without captures, can return it.
    static Font* defaultFont = nullptr;
    defaultFont = MakeDynamicFont(SystemFontPath(kDejaVuSans), {"DejaVu Sans"}, 16);
    SetDefaultFontProvider([] { return defaultFont; });

    Font* font = MakeDynamicFont("", {"No Such Family"}, 16);
    font->m_CharacterSpacing = 2;
    ASSERT_TRUE(Request(*font, u"K\uFFFE"));
    // "DejaVu Sans", one of the fallback names, is found in the default font's faces.
    const CharacterInfo* found = Record(*font, u'K');
    ASSERT_NE(found, nullptr);
    ExpectSameGlyph(m_Reference.Smooth(kDejaVuSans, u'K', 16), ReadBack(*font, TexturePixels(*font), *found));
    // No face has U+FFFE: an empty glyph with no advance, taking only its spacing.
    const CharacterInfo* empty = Record(*font, 0xFFFE);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->width, 0.0f);
    EXPECT_EQ(empty->vert, Rectf());
    // The image is 0 by 0, so the spacing of 2 alone makes the used square.
    EXPECT_EQ(font->GetUsedRectangles().back().width, 2);
    EXPECT_EQ(font->GetUsedRectangles().back().height, 2);
    // Recorded, so it is not rendered again.
    EXPECT_TRUE(font->IsGlyphInTexture(0xFFFE, 0, 0));

    SetDefaultFontProvider(nullptr);
    RenderedGlyph glyph;
    // Rendering reports failure when no face exists at all, and the character is one not requested
    // before, so no record can answer for it.
    EXPECT_FALSE(font->RenderGlyph(u'Q', 16, 0, glyph));
    EXPECT_EQ(glyph.advance, 0.0f);
    SetPlatformFontFolders({VORNA_TEST_SYSTEM_FONT_FOLDER});
    std::filesystem::remove_all(folder);
}

TEST_F(FontRenderingTest, FacesOfALibraryThatWasShutDownAreNeitherUsedNorClosedAgain)
{
    Font* font = MakeDynamicFont(SystemFontPath(kDejaVuSans), {"DejaVu Sans"}, 16);
    // Ends the FreeType library that owns the font's open face and starts a new one, while the
    // font object itself lives on.
    Font::CleanupClass();
    Font::InitializeClass();
    FontFace face = nullptr;
    // The old entry must not be found: its face went away with the library that made it.
    EXPECT_FALSE(font->GetFaceCache().Find({"DejaVu Sans", 0}, face));
    // The glyph comes from a face opened again through the registry; deleting the font later closes only that.
    RenderedGlyph glyph;
    EXPECT_TRUE(font->RenderGlyph(u'A', 16, 0, glyph));
    EXPECT_TRUE(font->GetFaceCache().Find({"DejaVu Sans", 0}, face));
    EXPECT_NE(face, nullptr);
}

TEST_F(FontRenderingTest, ADeviceWithoutTextureSizeFailsEveryRequest)
{
    // Set before the font is made, so that its texture never gets a size, not even when it wakes.
    gGraphicsCaps.maxTextureSize = 0;
    LogCapture log;
    Font* font = MakeDynamicFont(SystemFontPath(kDejaVuSans), {"DejaVu Sans"}, 16);
    EXPECT_FALSE(Request(*font, u"abc"));
    // Asked twice, to show that the first failure leaves nothing behind that makes the same text
    // look available.
    EXPECT_FALSE(Request(*font, u"abc"));
    EXPECT_EQ(font->GetTextureWidth(), 0u);
    // At least one message per request; the capture began before the font was made, so messages
    // from its creation would count too.
    EXPECT_GE(log.Count("Failed to generate dynamic font texture"), 2);
}
