// The dynamic glyph cache of a font: glyphs rendered on request, packed into square blocks of the font
// texture by a corner-candidate search, and the texture cleared, refilled and grown when it is full.
//
// Rules kept: a glyph image is written into the texture only when it lies inside it.
#include <algorithm>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextServices.h"
#include "Runtime/Textures/ImageView.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
// Nesting of rebuild notifications; scripts hear only of the outermost.
int32_t gRebuildDepth = 0;

// Smears the highest set bit of n - 1 into the bits below it, then adds one. A power of two maps
// to itself: 104 gives 103, then 127, then 128, and 128 gives 127, then 128. For 0 the subtraction
// wraps and the result is 0.
uint32_t NextPowerOfTwo(uint32_t n)
{
    n -= 1;
    n |= n >> 16;
    n |= n >> 8;
    n |= n >> 4;
    n |= n >> 2;
    n |= n >> 1;
    return n + 1;
}

int32_t TextureColorSpace(const Texture2D& texture)
{
    return GetActiveColorSpace() == 1 ? texture.GetStoredColorSpace() : 0;
}

} // namespace

// Starts an empty block with its corner as the one candidate. Positions are relative to the block.
// m_BlockIndex is left alone, so callers set it themselves. The scan position must be set again
// because clear() invalidates the old iterator.
void Font::ResetPacker()
{
    m_Candidates.clear();
    m_UsedRects.clear();
    m_Candidates.insert({0, 0});
    m_ScanPosition = m_Candidates.begin();
}

// Glyph records go first, since their texture coordinates mean nothing once the pixels are zeroed.
// They are gone even when this returns false.
bool Font::ClearDynamicTexture()
{
    if (!IsDynamic())
        return true;
    m_CharacterRects.clear();
    RebuildCharacterLookup();
    const uint32_t limit = static_cast<uint32_t>(std::clamp(gGraphicsCaps.maxTextureSize, 0, 4096));
    // A texture of no size could never grow: a device that reports none gets the same failure.
    if (m_TexWidth > limit || m_TexHeight > limit || m_TexWidth == 0 || m_TexHeight == 0)
    {
        ErrorString("Failed to generate dynamic font texture, because all the needed characters do not fit onto a "
                    "single texture. Try using less text or a smaller font size.",
                    GetInstanceID());
        // The size is cut back to the limit so that a later call can succeed at that size. With a
        // limit of 0 it stays 0 and later calls fail here again.
        m_TexWidth = limit;
        m_TexHeight = limit;
        return false;
    }
    Texture2D* texture = GetDynamicTexture();
    if (texture == nullptr)
        return false;
    const bool onCpu = gGraphicsCaps.updateFontTextureOnCpu;
    if (onCpu)
        texture->SetIsReadable(true);
    else
        texture->SetKeepDeviceCopy(true);
    const int32_t width = static_cast<int32_t>(m_TexWidth), height = static_cast<int32_t>(m_TexHeight);
    // An uploaded texture of the right size is reused and only overwritten with zeros below.
    if (texture->GetDataWidth() != width || texture->GetDataHeight() != height || !texture->IsUploaded())
    {
        if (!texture->Recreate(width, height, kTexFormatAlpha8, false, 1, 0))
            return false;
        texture->UploadImageData();
    }
    std::vector<uint8_t> zeros(size_t(width) * size_t(height), 0);
    WriteTexturePixels(*texture, zeros.data(), width, height, 0, 0);
    if (onCpu)
        texture->UploadImageData();
    ResetPacker();
    m_BlockIndex = 0;
    // A block is at least eight font sizes wide but no wider than the texture, and it keeps an
    // earlier larger size. Font size 13 gives 104, rounded up to 128, so a 256 x 256 texture holds
    // four blocks.
    m_BlockSize = std::min(m_TexWidth, std::max(m_BlockSize, NextPowerOfTwo(8u * static_cast<uint32_t>(m_FontSize))));
    return true;
}

// Changes only the planned size. ClearDynamicTexture must follow to recreate the texture and to
// reject a size over the limit. The height doubles first: 256 x 256 becomes 256 x 512, then 512 x
// 512.
void Font::GrowDynamicTexture(int32_t maxSize)
{
    if (m_TexWidth < m_TexHeight)
        m_TexWidth *= 2;
    else
        m_TexHeight *= 2;
    m_BlockSize = std::min(m_TexWidth, std::max(m_BlockSize, NextPowerOfTwo(4u * static_cast<uint32_t>(maxSize))));
}

bool Font::RectangleFits(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    if (x < 0 || y < 0 || int64_t(x) + width > int64_t(m_BlockSize) || int64_t(y) + height > int64_t(m_BlockSize))
        return false;
    // The comparisons are strict, so rectangles may share an edge: one at x 0 of width 10 does not
    // block another at x 10.
    for (const PackedRect& used : m_UsedRects)
        if (used.x + used.width > x && used.y + used.height > y && used.x < x + width && used.y < y + height)
            return false;
    return true;
}

bool Font::PlaceRectangle(int32_t width, int32_t height, int32_t& x, int32_t& y)
{
    // A texture cut back to no size (a device reporting no texture size) has no blocks.
    if (m_BlockSize == 0)
        return false;
    // Blocks are all of one size: a rectangle larger than a block fits none of them.
    if (width < 0 || height < 0 || uint32_t(width) > m_BlockSize || uint32_t(height) > m_BlockSize)
        return false;
    for (;;)
    {
        // The scan resumes where the last placement stopped, so candidates already passed over are
        // not tested again for each glyph.
        for (auto candidate = m_ScanPosition; candidate != m_Candidates.end(); ++candidate)
        {
            if (!RectangleFits(candidate->first, candidate->second, width, height))
                continue;
            x = candidate->first;
            y = candidate->second;
            // Slides the rectangle left, then up, into free space beside the candidate. A slide
            // ends at 1 at the earliest; coordinate 0 is used when the candidate itself lies
            // there.
            while (x - 1 >= 1 && RectangleFits(x - 1, y, width, height))
                --x;
            while (y - 1 >= 1 && RectangleFits(x, y - 1, width, height))
                --y;
            m_UsedRects.push_back({x, y, width, height});
            // The used corner is replaced by the right and lower corners of the new rectangle.
            // After a 10 x 12 rectangle at (0, 0) these are (10, 0) and (0, 12). Inserting into a
            // set leaves the saved iterator valid, but corners that sort before it are seen only
            // after a rewind.
            m_ScanPosition = m_Candidates.erase(candidate);
            m_Candidates.insert({x + width, y});
            m_Candidates.insert({x, y + height});
            return true;
        }
        // The scan may have begun partway, so the earlier candidates get their turn before the
        // block is given up. A second failure finds the position already at the start and moves
        // on.
        if (m_ScanPosition != m_Candidates.begin())
        {
            m_ScanPosition = m_Candidates.begin();
            continue;
        }
        const uint32_t blocks = (m_TexHeight / m_BlockSize) * (m_TexWidth / m_BlockSize);
        if (m_BlockIndex + 1 >= blocks)
            return false;
        // The free space left in the old block is abandoned, as its rectangles are forgotten. The
        // loop ends because a rectangle no larger than a block fits at the corner of an empty one.
        ++m_BlockIndex;
        ResetPacker();
    }
}

void Font::WriteTexturePixels(Texture2D& texture, const uint8_t* pixels, int32_t width, int32_t height, int32_t x,
                              int32_t y)
{
    // Blocks of a texture whose side is no multiple of the block size could reach past its edge.
    if (x < 0 || y < 0 || int64_t(x) + width > texture.GetDataWidth() || int64_t(y) + height > texture.GetDataHeight())
        return;
    if (!gGraphicsCaps.updateFontTextureOnCpu)
    {
        if (IsGfxDevice())
            GetGfxDevice().UploadTextureSubData2D(texture.GetTextureID(), pixels, width * height, 0, x, y, width,
                                                  height, kTexFormatAlpha8, TextureColorSpace(texture));
        return;
    }
    ImageView image;
    if (!texture.GetImageView(image))
        return;
    // Rows must be exactly width bytes apart here and in the device upload, so PlaceGlyph removes
    // row padding first. On this path the caller still has to call UploadImageData.
    ImageView source(width, height, width, kTexFormatAlpha8, const_cast<uint8_t*>(pixels));
    image.GetRect(x, y, width, height).BlitImage(source);
}

// False means only that no room was left. A character that cannot be rendered is recorded with
// zero size and advance, so it is not rendered again on each request.
bool Font::PlaceGlyph(uint16_t character, int32_t size, int32_t style)
{
    RenderedGlyph glyph;
    // The default style affects the rendering only; the record below keeps the style as requested,
    // which is what lookups ask for.
    RenderGlyph(character, size, style | static_cast<int32_t>(m_DefaultStyle), glyph);
    int32_t width = glyph.width, height = glyph.rows;
    float advance = glyph.advance;
    // An empty glyph such as a space has a zero area and so keeps its advance.
    if (glyph.pixels == nullptr && width * height != 0)
        width = height = 0, advance = 0.0f;
    const uint8_t* pixels = glyph.pixels;
    std::vector<uint8_t> stored;
    bool flipped = false;
    if (width > height)
    {
        // Stored rotated: row r, column k of the stored image is source row H - 1 - k, column W - 1 - r.
        stored.resize(size_t(width) * size_t(height));
        // For a source 3 wide and 2 high, the first stored byte comes from row 1, column 2, and
        // the last from row 0, column 0.
        for (int32_t r = 0; r < width; ++r)
            for (int32_t k = 0; k < height; ++k)
                stored[size_t(r) * height + k] = pixels[size_t(height - 1 - k) * glyph.pitch + (width - 1 - r)];
        std::swap(width, height);
        flipped = true;
        pixels = stored.data();
    }
    else if (pixels != nullptr && width < glyph.pitch)
    {
        stored.resize(size_t(width) * size_t(height));
        for (int32_t r = 0; r < height; ++r)
            std::copy_n(pixels + size_t(r) * glyph.pitch, width, stored.data() + size_t(r) * width);
        pixels = stored.data();
    }
    const int32_t p = m_CharacterPadding;
    // The height is negative, so padding is subtracted from it. With padding 1, (2, 9, 5, -7)
    // becomes (1, 10, 7, -9).
    const Rectf vert(glyph.vert.x - p, glyph.vert.y + p, glyph.vert.width + 2 * p, glyph.vert.height - 2 * p);
    int32_t x = 0, y = 0;
    if (!PlaceRectangle(width + m_CharacterSpacing + 2 * p, height + m_CharacterSpacing + 2 * p, x, y))
        return false;
    // Blocks are numbered along rows of the texture. With width 256 and block size 128, block 3
    // has origin 384: 384 % 256 shifts x by 128, and 384 / 256 = 1 shifts y by 128.
    const uint32_t origin = m_BlockSize * m_BlockIndex;
    const uint32_t tx = uint32_t(x) + origin % m_TexWidth;
    const uint32_t ty = uint32_t(y) + m_BlockSize * (origin / m_TexWidth);
    Texture2D* texture = GetDynamicTexture();
    if (pixels != nullptr && width * height != 0 && texture != nullptr)
        WriteTexturePixels(*texture, pixels, width, height, int32_t(tx) + p, int32_t(ty) + p);
    const float texWidth = static_cast<float>(m_TexWidth), texHeight = static_cast<float>(m_TexHeight);
    // The coordinates cover the padding but not the spacing, and start at the image's lower edge
    // to match the negative height.
    const Rectf uv(static_cast<float>(tx) / texWidth, static_cast<float>(ty + height + 2 * p) / texHeight,
                   static_cast<float>(width + 2 * p) / texWidth, -static_cast<float>(height + 2 * p) / texHeight);
    RecordGlyph(uv, vert, character, flipped, size, style, advance);
    return true;
}

void Font::RecordGlyph(const Rectf& uv, const Rectf& vert, uint32_t character, bool flipped, int32_t size,
                       int32_t style, float advance)
{
    CharacterInfo info;
    // The subtraction may wrap for a character below the offset; adding the offset back undoes it.
    // Character 32 with offset 40 gives 0xFFFFFFF8, and adding 40 gives 32 again.
    info.index = character - static_cast<uint32_t>(m_AsciiStartOffset);
    info.uv = uv;
    info.vert = vert;
    info.width = advance;
    info.size = size == m_FontSize ? 0 : size;
    info.style = style;
    info.lastUsedFrame = GetFontFrameCounter();
    info.flipped = flipped;
    m_CharacterRects.push_back(info);
    InsertIntoCharacterLookup(m_CharacterRects.back());
}

void Font::CollectCharactersUsedThisFrame(const uint16_t* request, int32_t count, std::vector<uint16_t>& characters,
                                          std::vector<int32_t>& sizes, std::vector<int32_t>& styles) const
{
    characters.assign(request, request + std::max(count, 0));
    // The -1 marks entries that take the size and style of the running request.
    sizes.assign(characters.size(), -1);
    styles.assign(characters.size(), -1);
    const int32_t frame = GetFontFrameCounter();
    for (const CharacterInfo& glyph : m_CharacterRects)
    {
        if (glyph.lastUsedFrame != frame)
            continue;
        characters.push_back(static_cast<uint16_t>(glyph.index + static_cast<uint32_t>(m_AsciiStartOffset)));
        sizes.push_back(glyph.size);
        styles.push_back(glyph.style);
    }
}

bool Font::RequestGlyphsForText(const uint16_t* characters, int32_t count, int32_t size, int32_t style)
{
    if (!IsDynamic())
        return true;
    if (PPtrBase::Dereference(m_Texture.GetInstanceID()) == nullptr && !ClearDynamicTexture())
        return false;
    const uint16_t* text = characters;
    int32_t textCount = count;
    std::vector<uint16_t> collected;
    std::vector<int32_t> sizes, styles;
    bool rebuilt = false, glyphAdded = false;
    int32_t largestSize = 0;
    // The first pass adds missing glyphs. When the texture is full, the second pass refills it at
    // the same size with only what this frame uses. Each later pass grows it first, until
    // everything fits or ClearDynamicTexture refuses the size.
    for (;;)
    {
        bool full = false;
        for (int32_t e = 0; e < textCount && !full; ++e)
        {
            int32_t glyphSize = size, glyphStyle = style;
            if (rebuilt && sizes[e] != -1)
            {
                glyphSize = sizes[e];
                glyphStyle = styles[e];
            }
            if (glyphSize == 0)
                glyphSize = m_FontSize;
            largestSize = std::max(largestSize, glyphSize);
            const uint16_t code = text[e];
            // Codes 0 to 31 get no glyph. The lookup also stamps a glyph it finds, which keeps
            // that glyph in the set collected for a refill.
            if (code > 31 && !IsGlyphInTexture(code, glyphSize, glyphStyle))
            {
                if (PlaceGlyph(code, glyphSize, glyphStyle))
                    glyphAdded = true;
                else
                    full = true;
            }
        }
        if (!full)
            break;
        if (!rebuilt)
        {
            // Must run before ClearDynamicTexture, which empties the glyph records this reads.
            CollectCharactersUsedThisFrame(text, textCount, collected, sizes, styles);
            text = collected.data();
            textCount = static_cast<int32_t>(collected.size());
            rebuilt = true;
        }
        else
            GrowDynamicTexture(largestSize);
        if (!ClearDynamicTexture())
            return false;
    }
    if (gGraphicsCaps.updateFontTextureOnCpu && glyphAdded)
        if (Texture2D* texture = GetDynamicTexture())
            texture->UploadImageData();
    if (!rebuilt)
        return true;
    // A refill moves glyphs, so meshes built with the old coordinates must be made again. The
    // count is raised around the refresh so that a rebuild started inside it skips the callback.
    ++gRebuildDepth;
    FlushTextMeshCache();
    RefreshAllTextMeshes();
    --gRebuildDepth;
    if (gRebuildDepth == 0)
        InvokeTextureRebuiltCallback();
    return true;
}
