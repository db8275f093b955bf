// Atlas packing by a table of sizes: placements worked out by hand, no overlaps, padding, deduplication,
// reduction past the maximum, the atlas format from the sources, and the copied pixels and blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureFormat.h"
#include "Runtime/Textures/TexturePacking.h"

namespace
{
// Fixes the memory label and creation mode, so a texture can be a plain local or be built by
// make_unique without arguments.
struct PackTexture : Texture2D
{
    PackTexture() : Texture2D(VORNA_MEMLABEL(BaseObject), kCreateObjectFromNonMainThread) {}
};

// Owns the source textures and keeps the graphics caps from leaking between tests. gGraphicsCaps
// is global, so whatever a test changes in the two saved fields is put back in TearDown, even
// after a failed ASSERT.
class TexturePackingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedMax = gGraphicsCaps.maxTextureSize;
        std::memcpy(savedFormats, gGraphicsCaps.supportsTextureFormat, sizeof(savedFormats));
        // 4096 lies above both the widest source made here (3000) and the largest maximum passed
        // to PackTextures (2048).
        gGraphicsCaps.maxTextureSize = 4096;
    }
    void TearDown() override
    {
        gGraphicsCaps.maxTextureSize = savedMax;
        std::memcpy(gGraphicsCaps.supportsTextureFormat, savedFormats, sizeof(savedFormats));
    }
    // A texture whose every byte of level 0 is `fill`.
    PackTexture& Make(int w, int h, TextureFormat format = kTexFormatARGB32, bool mips = false, uint8_t fill = 0)
    {
        // The reference returned is to the heap object, not to the vector's slot, so it outlives
        // later growth of the vector. It ends with textures.clear().
        textures.emplace_back(std::make_unique<PackTexture>());
        PackTexture& t = *textures.back();
        // ASSERT_TRUE needs a function returning void, so a failure here is recorded without
        // leaving Make.
        EXPECT_TRUE(t.InitTexture(w, h, format, mips ? Texture2D::kMipMapFlag : 0u, 1, 0));
        std::memset(t.GetRawImageData(), fill, t.GetImageData().size());
        return t;
    }
    int32_t savedMax = 0;
    bool savedFormats[kCapsTextureFormatCount];
    std::vector<std::unique_ptr<PackTexture>> textures;
};

// Pixel bounds, half open: x1 and y1 are the first column and row outside the rectangle.
struct PixelRect
{
    int x0, y0, x1, y1;
};

PixelRect ToPixels(const Rectf& r, const Texture2D& atlas)
{
    const float w = static_cast<float>(atlas.GetDataWidth()), h = static_cast<float>(atlas.GetDataHeight());
    return PixelRect{static_cast<int>(std::lround(r.x * w)), static_cast<int>(std::lround(r.y * h)),
                     static_cast<int>(std::lround((r.x + r.width) * w)),
                     static_cast<int>(std::lround((r.y + r.height) * h))};
}

// Compares each pair once and names both indices on failure.
void ExpectNoOverlaps(const std::vector<PixelRect>& rects)
{
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
        {
            const PixelRect& a = rects[i];
            const PixelRect& b = rects[j];
            // Two rectangles are apart if one ends at or before the start of the other on at least
            // one axis. Touching edges pass: 0..64 and 64..128 share no pixel.
            EXPECT_TRUE(a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0) << i << " and " << j;
        }
}
} // namespace

TEST_F(TexturePackingTest, PlacementsBySizeWithoutOverlaps)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> sizes;
        int padding;
        int atlasW, atlasH; // 0: not worked out by hand
    };
    // The last row uses the count constructor, giving twelve equal 16 x 24 entries.
    const std::vector<Case> cases = {
        {"two small, one large", {{64, 64}, {128, 128}, {64, 64}}, 0, 256, 128},
        // 256 x 128 holds two; W is not below H, so H doubles.
        {"three of 100", {{100, 100}, {100, 100}, {100, 100}}, 0, 256, 256},
        {"mixed with padding", {{30, 50}, {64, 10}, {17, 17}, {5, 90}, {40, 40}}, 3, 0, 0},
        {"many small", std::vector<std::pair<int, int>>(12, {16, 24}), 2, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Frees the previous row's sources. The raw pointers to them are gone already, because
        // inputs is local to the loop body.
        textures.clear();
        std::vector<Texture2D*> inputs;
        for (auto [w, h] : c.sizes)
            inputs.push_back(&Make(w, h, kTexFormatARGB32, false, 7));
        // A new atlas per row, so no size or pixel can be left over from the row before.
        PackTexture atlas;
        std::vector<Rectf> rects(inputs.size());
        ASSERT_TRUE(PackTextures(atlas, 2048, static_cast<int>(inputs.size()), inputs.data(), rects.data(), c.padding,
                                 false, false));
        // Rows without a hand-worked size are still held to the checks below, which work for
        // whatever size the packer chose.
        if (c.atlasW != 0)
        {
            EXPECT_EQ(atlas.GetDataWidth(), c.atlasW);
            EXPECT_EQ(atlas.GetDataHeight(), c.atlasH);
        }
        const int atlasW = atlas.GetDataWidth(), atlasH = atlas.GetDataHeight();
        EXPECT_EQ(atlas.GetTextureFormat(), kTexFormatARGB32);
        std::vector<PixelRect> pixels, padded;
        for (size_t i = 0; i < rects.size(); ++i)
        {
            const PixelRect p = ToPixels(rects[i], atlas);
            // The rectangle covers the texture's own pixels; with the padding the leaves still do not meet.
            EXPECT_EQ(p.x1 - p.x0, c.sizes[i].first);
            EXPECT_EQ(p.y1 - p.y0, c.sizes[i].second);
            EXPECT_GE(p.x0, 0);
            EXPECT_GE(p.y0, 0);
            EXPECT_LE(p.x1, atlasW);
            EXPECT_LE(p.y1, atlasH);
            pixels.push_back(p);
            // Growing each rectangle only on its far sides is enough to demand the full gap
            // between neighbours. With padding 3, one ending at x = 30 grows to 33, so a neighbour
            // in the same rows must start at 33 or later.
            padded.push_back(PixelRect{p.x0, p.y0, p.x1 + c.padding, p.y1 + c.padding});
        }
        ExpectNoOverlaps(padded);
        // Every pixel inside a rectangle was copied (7), every other one cleared (0).
        const std::vector<uint8_t>& data = atlas.GetImageData();
        // Mismatches are counted and reported once, as an EXPECT per pixel could flood the log.
        int wrong = 0;
        for (int y = 0; y < atlasH; ++y)
            for (int x = 0; x < atlasW; ++x)
            {
                bool inside = false;
                for (const PixelRect& p : pixels)
                    inside = inside || (x >= p.x0 && x < p.x1 && y >= p.y0 && y < p.y1);
                // ARGB32 takes 4 bytes per pixel and rows follow each other without gaps, so pixel
                // (3, 2) of an atlas 256 wide starts at byte (2 * 256 + 3) * 4 = 2060. The first
                // byte stands for the pixel, as Make fills all four alike.
                wrong += data[(static_cast<size_t>(y) * atlasW + x) * 4] != (inside ? 7 : 0);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(TexturePackingTest, FirstCaseByHandDuplicatesNullsAndReduction)
{
    PackTexture& a = Make(64, 64);
    PackTexture& big = Make(128, 128);
    PackTexture& b = Make(64, 64);
    // The texture at index 0 comes again at index 3, and the last entry is null.
    Texture2D* inputs[] = {&a, &big, &b, &a, nullptr};
    Rectf rects[5];
    // A value no packing would give, so the zero rectangle expected below proves that the entry
    // for a null input is written and not skipped.
    rects[4] = Rectf(9, 9, 9, 9);
    PackTexture atlas;
    ASSERT_TRUE(PackTextures(atlas, 2048, 5, inputs, rects, 0, false, false));
    // The atlas is 256 x 128, as in the first row of the table above. The large texture takes the
    // left half (128 / 256 = 0.5, full height), and the small ones start at 128 and 192, each 64 /
    // 256 = 0.25 wide and 64 / 128 = 0.5 high. These fractions are exact in a float, so plain
    // equality works.
    EXPECT_EQ(rects[1], Rectf(0, 0, 0.5f, 1));
    EXPECT_EQ(rects[0], Rectf(0.5f, 0, 0.25f, 0.5f));
    EXPECT_EQ(rects[2], Rectf(0.75f, 0, 0.25f, 0.5f));
    // A repeated texture gets the placement of its first occurrence.
    EXPECT_EQ(rects[3], rects[0]);
    EXPECT_EQ(rects[4], Rectf(0, 0, 0, 0));

    // Wider than the maximum: halved until it fits, then packed at that size.
    PackTexture& wide = Make(3000, 100);
    Texture2D* one[] = {&wide};
    Rectf rect;
    ASSERT_TRUE(PackTextures(atlas, 2048, 1, one, &rect, 0, false, false));
    // One halving takes 3000 to 1500, which fits 2048. The height was within the limit and stays
    // 100, so each side is reduced on its own.
    EXPECT_EQ(std::lround(rect.width * atlas.GetDataWidth()), 1500);
    EXPECT_EQ(std::lround(rect.height * atlas.GetDataHeight()), 100);

    // Nothing at all: true, nothing packed.
    Texture2D* none[] = {nullptr};
    // rect still holds the placement of the wide texture, so the zeros below must come from this
    // call.
    EXPECT_TRUE(PackTextures(atlas, 2048, 1, none, &rect, 0, false, false));
    EXPECT_EQ(rect, Rectf(0, 0, 0, 0));
}

TEST_F(TexturePackingTest, AtlasFormatFromTheSources)
{
    gGraphicsCaps.supportsTextureFormat[kTexFormatARGB4444] = true;
    gGraphicsCaps.supportsTextureFormat[kTexFormatRGBA4444] = true;
    // The rows fix these choices: DXT1 alone stays DXT1, a DXT5 source lifts the atlas to DXT5,
    // and one source with mip maps turns it to ARGB32. The two 4444 formats share ARGB4444 where
    // that is supported, RGBA4444 stays itself where it is not, and mixing in ARGB32 gives ARGB32.
    struct
    {
        std::vector<std::pair<TextureFormat, bool>> sources; // format, mip maps
        bool argb4444Supported;
        TextureFormat atlas;
    } const table[] = {
        {{{kTexFormatDXT1, false}, {kTexFormatDXT1, false}}, true, kTexFormatDXT1},
        {{{kTexFormatDXT5, false}, {kTexFormatDXT1, false}}, true, kTexFormatDXT5},
        {{{kTexFormatDXT1, true}, {kTexFormatDXT1, false}}, true, kTexFormatARGB32},
        {{{kTexFormatRGBA4444, false}, {kTexFormatARGB4444, false}}, true, kTexFormatARGB4444},
        {{{kTexFormatRGBA4444, false}}, false, kTexFormatRGBA4444},
        {{{kTexFormatRGBA4444, false}, {kTexFormatARGB32, false}}, true, kTexFormatARGB32},
    };
    for (const auto& row : table)
    {
        // Set for every row before packing, since the flag is global and would otherwise keep the
        // previous row's value.
        gGraphicsCaps.supportsTextureFormat[kTexFormatARGB4444] = row.argb4444Supported;
        textures.clear();
        std::vector<Texture2D*> inputs;
        // 24 is a multiple of 4, so a DXT source is 6 x 6 whole blocks.
        for (auto [format, mips] : row.sources)
            inputs.push_back(&Make(24, 24, format, mips, 0x55));
        PackTexture atlas;
        std::vector<Rectf> rects(inputs.size());
        ASSERT_TRUE(PackTextures(atlas, 2048, static_cast<int>(inputs.size()), inputs.data(), rects.data(), 0, false,
                                 false));
        EXPECT_EQ(atlas.GetTextureFormat(), row.atlas) << row.sources.size();
        // Blocks cover 4 x 4 pixels and can be copied unchanged only to positions on that grid.
        if (IsCompressedTextureFormat(row.atlas))
            for (const Rectf& r : rects)
            {
                const PixelRect p = ToPixels(r, atlas);
                EXPECT_EQ(p.x0 % 4, 0);
                EXPECT_EQ(p.y0 % 4, 0);
            }
    }
}

TEST_F(TexturePackingTest, CompressedBlocksAreCopiedAsTheyAre)
{
    // DXT1 blocks are 8 bytes: a 16 x 16 source is 4 x 4 blocks, each filled with its own byte.
    PackTexture& first = Make(16, 16, kTexFormatDXT1);
    PackTexture& second = Make(16, 16, kTexFormatDXT1);
    // Block i gets 1 + i in the first source and 101 + i in the second. The ranges 1..16 and
    // 101..116 do not meet, so a byte tells both the source and the block it came from.
    for (int i = 0; i < 16; ++i)
    {
        std::memset(first.GetRawImageData() + i * 8, 1 + i, 8);
        std::memset(second.GetRawImageData() + i * 8, 101 + i, 8);
    }
    Texture2D* inputs[] = {&first, &second};
    Rectf rects[2];
    PackTexture atlas;
    ASSERT_TRUE(PackTextures(atlas, 2048, 2, inputs, rects, 0, false, false));
    ASSERT_EQ(atlas.GetTextureFormat(), kTexFormatDXT1);
    const int blocksPerRow = atlas.GetDataWidth() / 4;
    for (int t = 0; t < 2; ++t)
    {
        const PixelRect p = ToPixels(rects[t], atlas);
        const uint8_t base = t == 0 ? 1 : 101;
        for (int by = 0; by < 4; ++by)
            for (int bx = 0; bx < 4; ++bx)
            {
                // Pixel positions become block positions by dividing by 4. For a source at (16, 0)
                // in an atlas 32 pixels wide, block (bx 2, by 1) is number (0 + 1) * 8 + 4 + 2 =
                // 14, at byte 112.
                const uint8_t* block = atlas.GetImageData().data() +
                                       ((p.y0 / 4 + by) * blocksPerRow + p.x0 / 4 + bx) * 8;
                // Blocks run row by row: by = 3, bx = 1 of the second source must hold 101 + 12 +
                // 1 = 114. The first and last bytes show that the block arrived whole.
                EXPECT_EQ(block[0], base + by * 4 + bx);
                EXPECT_EQ(block[7], base + by * 4 + bx);
            }
    }

    // Into a DXT5 atlas a DXT1 block is put behind an opaque alpha block (alpha endpoints 255).
    PackTexture& five = Make(16, 16, kTexFormatDXT5, false, 0x33);
    Texture2D* mixed[] = {&five, &first};
    ASSERT_TRUE(PackTextures(atlas, 2048, 2, mixed, rects, 0, false, false));
    ASSERT_EQ(atlas.GetTextureFormat(), kTexFormatDXT5);
    // Index 1 is the DXT1 source in this second packing.
    const PixelRect p = ToPixels(rects[1], atlas);
    // A DXT5 block has 16 bytes, 8 for alpha and then 8 for colour, hence the factor 16 and the
    // colour check starting at byte 8.
    const uint8_t* block = atlas.GetImageData().data() + ((p.y0 / 4) * (atlas.GetDataWidth() / 4) + p.x0 / 4) * 16;
    EXPECT_EQ(block[0], 255);
    EXPECT_EQ(block[8], 1); // the colour half is the DXT1 block itself
    EXPECT_EQ(block[15], 1);
}

TEST_F(TexturePackingTest, TooManyForTheMaximumShrinkToFit)
{
    // Four 64 x 64 into at most 64 x 64: shrunk by three quarters per round until they fit (48, 36, 27).
    std::vector<Texture2D*> inputs;
    for (int i = 0; i < 4; ++i)
        inputs.push_back(&Make(64, 64, kTexFormatARGB32, false, 9));
    PackTexture atlas;
    std::vector<Rectf> rects(4);
    ASSERT_TRUE(PackTextures(atlas, 64, 4, inputs.data(), rects.data(), 0, false, false));
    // Two squares of 27 side by side need 54 pixels, while at 36 they would need 72 and at 48 even
    // 96. A side of 32 could not hold the pair.
    EXPECT_EQ(atlas.GetDataWidth(), 64);
    EXPECT_EQ(atlas.GetDataHeight(), 64);
    std::vector<PixelRect> pixels;
    for (const Rectf& r : rects)
    {
        pixels.push_back(ToPixels(r, atlas));
        EXPECT_EQ(pixels.back().x1 - pixels.back().x0, 27);
    }
    ExpectNoOverlaps(pixels);
}
