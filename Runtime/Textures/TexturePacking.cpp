// Texture atlas packing: placement rounds over a split tree, the atlas format, and the block or pixel copy.
#include "Runtime/Textures/TexturePacking.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Textures/ImageView.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureFormat.h"

namespace
{
// Lays out several textures in one atlas and copies their texels there. PackTextures drops null
// entries and duplicates, then hands the distinct textures to PackTexturesIntoAtlas, which chooses
// between copying compressed blocks and blitting pixels. Placement runs in rounds: each round
// rebuilds the AtlasNode tree and inserts the textures largest first, and a failed round grows the
// atlas or shrinks the textures. The leaves of the round that succeeds stay alive in the tree and
// tell CopyBlocks or CopyPixels where to write. Sizes, leaves and rectangles share the index of
// the texture array, so the sorted order is a separate list of indices.
int32_t RoundUpTo4(int32_t v)
{
    return (v + 3) & ~3;
}

int32_t NextPowerOfTwo(int32_t v)
{
    // Starts at 1, so 0 gives 1 and 5 gives 8; the cap at 1 << 30 keeps the shift inside a signed
    // 32-bit value.
    int32_t p = 1;
    while (p < v && p < (1 << 30))
        p <<= 1;
    return p;
}

bool Is4444(TextureFormat f)
{
    return f == kTexFormatARGB4444 || f == kTexFormatRGBA4444;
}

bool DeviceSupports(TextureFormat f)
{
    // The range test comes first because the format indexes the capability table.
    return f >= 0 && f < kCapsTextureFormatCount && gGraphicsCaps.supportsTextureFormat[f];
}

void CopyBlocks(Texture2D& atlas, Texture2D& source, const AtlasNode& leaf, int32_t sw, int32_t sh)
{
    const uint8_t* src = source.GetImageData().empty() ? nullptr : source.GetImageData().data();
    if (src == nullptr)
    {
        ErrorString(std::string("Could not read texture data for texture '") + source.GetName() +
                    "'. Make sure that Read/Write access is enabled in the texture importer advanced settings\n");
        return;
    }
    const TextureFormat atlasFormat = atlas.GetTextureFormat();
    const TextureFormat sourceFormat = source.GetTextureFormat();
    // Block modes create DXT1 or DXT5 atlases, with 8 and 16 bytes per 4x4 block.
    const int32_t blockBytes = atlasFormat == kTexFormatDXT1 ? 8 : 16;
    const int32_t levels = std::min(source.CountDataMipmaps(), atlas.CountDataMipmaps());
    int32_t x = static_cast<int32_t>(leaf.x), y = static_cast<int32_t>(leaf.y);
    int32_t lw = static_cast<int32_t>(leaf.width), lh = static_cast<int32_t>(leaf.height);
    int32_t aw = atlas.GetDataWidth(), ah = atlas.GetDataHeight();
    uint8_t* atlasLevel = atlas.GetRawImageData();
    const uint8_t* sourceLevel = src;
    const uint8_t* sourceEnd = src + source.GetImageData().size();
    const uint8_t* atlasEnd = atlasLevel + atlas.GetImageData().size();
    for (int32_t level = 0; level < levels; ++level)
    {
        // Turns a pixel position into a block offset: with aw 64, x 12, y 8 and DXT5, two rows of
        // 16 blocks plus 3 give block 35, byte 560. It relies on x and y being multiples of 4,
        // which the aligned Insert and the check at the end of the loop keep.
        uint8_t* destination = atlasLevel + static_cast<size_t>(((aw * (y / 4)) / 4 + x / 4) * blockBytes);
        // A source or atlas shorter than its size and format say is not read or written past.
        if (sourceLevel + CalculateImageSize(sw, sh, sourceFormat) > sourceEnd || destination >= atlasEnd)
            break;
        // The one mixed pair that reaches this point is a DXT1 source in a DXT5 atlas (block mode
        // 2), so the other branch needs no further format test.
        if (sourceFormat == atlasFormat)
            PadCompressedBlocks(atlasFormat, sourceLevel, sw, sh, destination, aw, ah, false);
        else
            ExpandDXT1ToOpaqueDXT5(sourceLevel, sw, sh, destination, aw);
        // Levels lie back to back, so both pointers must advance by the current level's size
        // before the sizes are halved below.
        sourceLevel += CalculateImageSize(sw, sh, sourceFormat);
        atlasLevel += CalculateImageSize(aw, ah, atlasFormat);
        x /= 2;
        y /= 2;
        // The next level can be copied only if it still starts on a block and the leaf, not yet
        // halved here, leaves at least one block. A leaf at x 8 is copied at 8 and at 4, then
        // stops because 2 is inside a block.
        if (x % 4 != 0 || y % 4 != 0 || lw < 8 || lh < 8)
            break;
        lw /= 2;
        lh /= 2;
        // A side below 4 still takes a whole block, so the sizes stop at 4 instead of reaching 0.
        sw = std::max(sw / 2, 4);
        sh = std::max(sh / 2, 4);
        aw = std::max(aw / 2, 4);
        ah = std::max(ah / 2, 4);
    }
}

void CopyPixels(Texture2D& atlas, Texture2D& source, const AtlasNode& leaf, int32_t padding, int32_t width,
                int32_t height, Image& temporary)
{
    const int32_t levels = std::min(atlas.CountDataMipmaps(), source.CountDataMipmaps());
    // The leaf may be larger than the texture plus padding, so the copied size is capped at the
    // placed size; the floor of 1 keeps the rectangle non-empty.
    int32_t cw = std::min(std::max(static_cast<int32_t>(leaf.width) - padding, 1), width);
    int32_t ch = std::min(std::max(static_cast<int32_t>(leaf.height) - padding, 1), height);
    int32_t x = static_cast<int32_t>(leaf.x), y = static_cast<int32_t>(leaf.y);
    int32_t sw = source.GetDataWidth(), sh = source.GetDataHeight();
    for (int32_t level = 0; level < levels; ++level)
    {
        ImageView atlasView;
        if (!atlas.GetImageView(atlasView, 0, level))
            break;
        ImageView destination = atlasView.GetRect(x, y, cw, ch);
        ImageView sourceView;
        if (source.GetImageView(sourceView, 0, level))
        {
            // Equal sizes copy texel for texel; textures reduced or shrunk during placement are
            // scaled with bilinear filtering.
            const bool exact = cw == sourceView.GetWidth() && ch == sourceView.GetHeight();
            destination.BlitImage(sourceView, exact ? BlitExact : BlitBilinear);
        }
        else
        {
            // Taken when the source gives no view of this level, for which an RGBA32 image of the
            // level's size is extracted instead. If that fails too, the rectangle is left as it
            // was and the next level is tried.
            temporary.ReformatImage(sw, sh, kTexFormatRGBA32);
            if (source.ExtractImage(&temporary, 0))
            {
                const bool exact = cw == temporary.GetWidth() && ch == temporary.GetHeight();
                destination.BlitImage(temporary, exact ? BlitExact : BlitBilinear);
            }
        }
        cw /= 2;
        ch /= 2;
        x /= 2;
        y /= 2;
        sw = std::max(sw / 2, 1);
        sh = std::max(sh / 2, 1);
        // The chain ends with the shorter side: a 64x16 rectangle is written at five levels, down
        // to 4x1.
        if (cw == 0 || ch == 0)
            break;
    }
}
}

// Destroys the whole subtree, so leaf pointers that Insert returned from it must not be used
// afterwards.
void AtlasNode::FreeChildren()
{
    if (left)
        left->FreeChildren();
    if (right)
        right->FreeChildren();
    left.reset();
    right.reset();
}

// Leaves the node's own rectangle alone; the packing loop sets it again after each call.
void AtlasNode::Reset()
{
    FreeChildren();
    used = false;
}

// Searches depth first, recursing into left children and looping over right ones. A free leaf that
// is too big is cut along the side with more room to spare, and the search goes on in the piece
// cut to size. For 64x32 without padding in a 128x128 leaf, the first cut gives 128x32 and the
// second 64x32, which is taken.
AtlasNode* AtlasNode::Insert(bool align, int32_t w, int32_t h, int32_t pad)
{
    const int32_t pw = w + pad, ph = h + pad;
    AtlasNode* node = this;
    for (;;)
    {
        if (node->left)
        {
            if (AtlasNode* found = node->left->Insert(align, w, h, pad))
                return found;
            node = node->right.get();
            continue;
        }
        if (node->used)
            return nullptr;
        const float fw = static_cast<float>(w), fh = static_cast<float>(h), fp = static_cast<float>(pad);
        // Half a pixel of tolerance absorbs float rounding in the node sizes.
        if (node->width - fp + 0.5f < fw || node->height - fp + 0.5f < fh)
            return nullptr;
        const float dw = node->width - fw, dh = node->height - fh;
        // A leftover of up to twice the padding in both directions is accepted as it is rather
        // than cut into slivers; in aligned mode so is one smaller than a block.
        if ((2.0f * fp >= dw && 2.0f * fp >= dh) || (align && dw < 4.0f && dh < 4.0f))
        {
            node->used = true;
            return node;
        }
        node->left = std::make_unique<AtlasNode>();
        node->right = std::make_unique<AtlasNode>();
        AtlasNode& l = *node->left;
        AtlasNode& r = *node->right;
        if (dw > dh)
        {
            // The right part starts on the next multiple of 4 while the left keeps its exact
            // width: w 30 with pad 1 gives a left part 31 wide and a right part starting at 32.
            const float p = static_cast<float>(align ? RoundUpTo4(pw) : pw);
            l.x = node->x, l.y = node->y, l.width = fw + fp, l.height = node->height;
            r.x = node->x + p, r.y = node->y, r.width = node->width - p, r.height = node->height;
        }
        else
        {
            const float q = static_cast<float>(align ? RoundUpTo4(ph) : ph);
            l.x = node->x, l.y = node->y, l.width = node->width, l.height = fh + fp;
            r.x = node->x, r.y = node->y + q, r.width = node->width, r.height = node->height - q;
        }
        node = &l;
    }
}

bool PackTexturesIntoAtlas(Texture2D& atlas, int32_t maximumSize, int32_t count, Texture2D* const* textures,
                           Rectf* rects, int32_t padding, uint32_t creationFlags)
{
    // The growth doubles the sides until they meet the maximum: a maximum that is not a power of two would
    // never be met, so it is rounded down to one.
    int32_t maximum = 8;
    // A limit of 3000 gives 2048 and one below 8 gives 8. Comparing with half the limit avoids
    // overflow in the doubling.
    while (maximum <= std::max(maximumSize, 8) / 2)
        maximum *= 2;
    std::vector<int32_t> widths(static_cast<size_t>(count)), heights(static_cast<size_t>(count));
    bool anyReduced = false, allDXT1 = true, allDXT = true, anyDXT5 = false, all4444 = true;
    int32_t withMips = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        Texture2D& t = *textures[i];
        int32_t w = t.GetDataWidth(), h = t.GetDataHeight();
        // Each side is halved on its own, so the proportions can change: with a maximum of 1024,
        // 4096x512 becomes 1024x512.
        while (w > maximum && w > 4)
        {
            w /= 2;
            anyReduced = true;
        }
        while (h > maximum && h > 4)
        {
            h /= 2;
            anyReduced = true;
        }
        widths[i] = w;
        heights[i] = h;
        const TextureFormat f = t.GetTextureFormat();
        allDXT1 = allDXT1 && f == kTexFormatDXT1;
        allDXT = allDXT && (f == kTexFormatDXT1 || f == kTexFormatDXT5);
        anyDXT5 = anyDXT5 || f == kTexFormatDXT5;
        all4444 = all4444 && Is4444(f);
        withMips += t.HasMipMap() ? 1 : 0;
    }
    // 0 blits pixels, 1 copies DXT1 blocks into a DXT1 atlas, 2 builds a DXT5 atlas and expands
    // DXT1 sources. Reduced textures need resampling, which a block copy cannot do.
    int blockMode = 0;
    if (!anyReduced && allDXT1)
        blockMode = 1;
    else if (!anyReduced && allDXT && anyDXT5)
        blockMode = 2;
    // PackTextures does not rebuild the chain of a compressed atlas, so a source without mips
    // would leave its part of the lower levels empty.
    if (withMips != 0 && withMips != count)
        blockMode = 0;
    const bool anyMips = withMips != 0;

    std::vector<int32_t> order(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        order[i] = i;
    // Largest area first, since big textures are the hardest to place once the atlas is cut up.
    // The 64-bit products avoid overflow.
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return int64_t(widths[a]) * heights[a] > int64_t(widths[b]) * heights[b];
    });

    int64_t area = 0;
    for (int32_t i = 0; i < count; ++i)
        area += int64_t(widths[i]) * heights[i];
    // The first guess comes from the total area: two 256x256 textures give a root of 362, so W is
    // 512 and H is 131072 / 512 = 256. W is at least 1, so the division below is defined.
    int32_t W = std::min(maximum, NextPowerOfTwo(static_cast<int32_t>(std::sqrt(static_cast<double>(area)))));
    int32_t H = std::min(maximum, NextPowerOfTwo(static_cast<int32_t>(std::min<int64_t>(area / W, 1 << 30))));

    AtlasNode root;
    std::vector<AtlasNode*> leaves(static_cast<size_t>(count), nullptr);
    for (int32_t shrinkCount = 0;;)
    {
        root.Reset();
        root.x = root.y = 0.0f;
        root.width = static_cast<float>(W);
        root.height = static_cast<float>(H);
        bool allFit = true;
        for (int32_t i : order)
        {
            // These pointers go into root's tree and last until the next Reset; the final round's
            // tree must outlive the copying below.
            leaves[i] = root.Insert(blockMode != 0, widths[i], heights[i], padding);
            if (leaves[i] == nullptr)
            {
                allFit = false;
                break;
            }
        }
        if (allFit)
            break;
        // Below the maximum the atlas doubles one side at a time, H first when equal: 512x512,
        // 512x1024, 1024x1024. At the maximum the textures shrink instead.
        if (W == maximum && H == maximum)
        {
            for (int32_t i = 0; i < count; ++i)
                if (widths[i] > 4 && heights[i] > 4)
                {
                    // Integer arithmetic rounds down: 100, 75, 56. A texture with either side at 4
                    // or less keeps its size.
                    widths[i] = widths[i] * 3 / 4;
                    heights[i] = heights[i] * 3 / 4;
                }
            // Shrunk textures must be resampled, so block copying and aligned cuts end here for
            // all later rounds.
            blockMode = 0;
            ++shrinkCount;
        }
        else if (W == maximum)
            H *= 2;
        else if (H == maximum || W < H)
            W *= 2;
        else
            H *= 2;
        if (shrinkCount >= 100)
            return false;
    }

    const float fw = static_cast<float>(W), fh = static_cast<float>(H);
    for (int32_t i = 0; i < count; ++i)
    {
        const float x = leaves[i]->x, y = leaves[i]->y;
        // Uses the placed size, not the leaf's, so padding stays outside the rectangle. A 64-pixel
        // width at x 128 in a 512 atlas gives x 0.25 and width 0.125.
        rects[i] = Rectf(x / fw, y / fh, (static_cast<float>(widths[i]) + x) / fw - x / fw,
                         (static_cast<float>(heights[i]) + y) / fh - y / fh);
    }

    TextureFormat format = kTexFormatARGB32;
    if (blockMode == 1)
        format = kTexFormatDXT1;
    else if (blockMode == 2)
        format = kTexFormatDXT5;
    else if (all4444 && DeviceSupports(kTexFormatARGB4444))
        format = kTexFormatARGB4444;
    else if (all4444 && DeviceSupports(kTexFormatRGBA4444))
        format = kTexFormatRGBA4444;
    if (!atlas.InitTexture(W, H, format, creationFlags | (anyMips ? Texture2D::kMipMapFlag : 0u), 1, 0))
        return false;
    // Padding, gaps and unfilled mip levels are not written by the copies, so they must start as
    // zero.
    if (uint8_t* data = atlas.GetRawImageData())
        std::memset(data, 0, atlas.GetImageData().size());

    Image temporary;
    for (int32_t i : order)
    {
        if (blockMode != 0)
            CopyBlocks(atlas, *textures[i], *leaves[i], widths[i], heights[i]);
        else
            CopyPixels(atlas, *textures[i], *leaves[i], padding, widths[i], heights[i], temporary);
    }
    return true;
}

bool PackTextures(Texture2D& atlas, int32_t maximumSize, int32_t count, Texture2D* const* textures, Rectf* rects,
                  int32_t padding, bool apply, bool makeUnreadable)
{
    const int32_t maximum = std::min(maximumSize, gGraphicsCaps.maxTextureSize);
    std::vector<Texture2D*> distinct;
    // -1 marks a null entry; other entries hold an index into distinct. The textures A, null, B, A
    // give 0, -1, 1, 0.
    std::vector<int32_t> slot(static_cast<size_t>(std::max(count, 0)), -1);
    for (int32_t i = 0; i < count; ++i)
    {
        if (textures[i] == nullptr)
        {
            rects[i] = Rectf(0, 0, 0, 0);
            continue;
        }
        auto it = std::find(distinct.begin(), distinct.end(), textures[i]);
        // For a new texture the iterator is at the end, so the slot equals the index that
        // push_back is about to fill.
        slot[i] = static_cast<int32_t>(it - distinct.begin());
        if (it == distinct.end())
            distinct.push_back(textures[i]);
    }
    if (!distinct.empty())
    {
        // Results go to a temporary first, so a failed packing does not write partial rectangles
        // for the caller.
        std::vector<Rectf> packed(distinct.size());
        if (!PackTexturesIntoAtlas(atlas, maximum, static_cast<int32_t>(distinct.size()), distinct.data(),
                                   packed.data(), padding, apply ? 0u : Texture2D::kKeepPreviousDataFlag))
            return false;
        for (int32_t i = 0; i < count; ++i)
            if (slot[i] >= 0)
                rects[i] = packed[static_cast<size_t>(slot[i])];
    }
    if (apply)
    {
        // A compressed atlas keeps the levels CopyBlocks wrote. This step also runs when every
        // entry was null and nothing was packed.
        if (!IsCompressedTextureFormat(atlas.GetTextureFormat()))
            atlas.RebuildMipMap();
        if (makeUnreadable)
            atlas.SetIsReadable(false);
        atlas.AwakeAfterLoad(0);
    }
    return true;
}
