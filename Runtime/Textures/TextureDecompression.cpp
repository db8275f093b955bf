// PVRTC decoding (2 and 4 bits per pixel, bilinear colours over a wrapping 2 x 2 block window), and ETC2
// and EAC block decoding as the OpenGL ES 3.0 formats define them.
//
// Rules kept: `DecompressTextureData` takes the source's byte count and refuses a stream shorter than its blocks
// ("Compressed texture data is shorter than its size"); PVRTC sizes that are not powers of two are refused ("PVRTC
// texture size is not a power of two") and PVRTC pixels outside the destination are not written.
#include "Runtime/Textures/TextureDecompression.h"

#include <algorithm>
#include <bit>

#include "Runtime/Log/Log.h"

namespace
{
// Row is the 3-bit table codeword, column the low bit of the pixel index; the high bit of the
// index negates the value. Row 0 therefore gives 2, 8, -2, -8 for indices 0 to 3.
const int kEtcModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};
// Offsets added to and subtracted from a base colour in T and H mode, picked by a 3-bit index.
const int kEtcDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
// Row is the block's 4-bit table number, column the 3-bit pixel index. Entries 0 to 3 darken and 4
// to 7 keep or raise the base, and the block's multiplier scales them.
const int kEacModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

// Puts byte 0 in bits 63-56, so the bit positions used by the ETC2 and EAC decoders hold on any
// host byte order, and the pointer needs no alignment.
uint64_t ReadBigEndian64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = v << 8 | p[i];
    return v;
}

// Both ends are inclusive: Bits(v, 63, 60) is the top nibble. The range must be shorter than 32
// bits, because the mask is built by shifting a 32-bit one.
uint32_t Bits(uint64_t v, int high, int low)
{
    return static_cast<uint32_t>(v >> low) & ((1u << (high - low + 1)) - 1);
}

uint8_t Clamp255(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// These widen a channel to 8 bits by repeating its top bits below it, so zero stays 0 and the
// maximum becomes exactly 255. Extend5(31) is 248 | 7 = 255 and Extend5(16) is 128 | 4 = 132. The
// argument must fit the named bit count.
int Extend4(uint32_t c) { return static_cast<int>(c * 17); }
int Extend5(uint32_t c) { return static_cast<int>(c << 3 | c >> 2); }
int Extend6(uint32_t c) { return static_cast<int>(c << 2 | c >> 4); }
int Extend7(uint32_t c) { return static_cast<int>(c << 1 | c >> 6); }

// Three-bit two's complement: 0 to 3 stay as they are, 4 to 7 become -4 to -1.
int SignExtend3(uint32_t v) { return (v & 4) ? static_cast<int>(v) - 8 : static_cast<int>(v); }

// texels in row-major order (index y * 4 + x), RGBA.
typedef uint8_t BlockTexels[16][4];

// Clamping happens here, so the decoders may pass sums below 0 or above 255.
void SetTexel(BlockTexels& out, int x, int y, int r, int g, int b, int a)
{
    uint8_t* t = out[y * 4 + x];
    t[0] = Clamp255(r);
    t[1] = Clamp255(g);
    t[2] = Clamp255(b);
    t[3] = Clamp255(a);
}

// Pixel index of texel (x, y): numbered column-major, high bit in bits 16-31, low bit in bits 0-15.
uint32_t PixelIndex(uint64_t block, int x, int y)
{
    // Texel (1, 0) is number 4, so its index comes from bits 20 and 4.
    const int i = x * 4 + y;
    return (static_cast<uint32_t>(block >> (16 + i)) & 1) << 1 | (static_cast<uint32_t>(block >> i) & 1);
}

// Last step shared by T and H mode, which differ only in how they build the four paint colours.
// With punch-through, index 2 becomes transparent black and paint[2] is not used.
void DecodePaintColors(uint64_t block, const int (&paint)[4][3], bool punchThrough, BlockTexels& out)
{
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const uint32_t idx = PixelIndex(block, x, y);
            if (punchThrough && idx == 2)
                SetTexel(out, x, y, 0, 0, 0, 0);
            else
                SetTexel(out, x, y, paint[idx][0], paint[idx][1], paint[idx][2], 255);
        }
}

// One ETC2 colour block. punchThroughFormat: the differential bit is the opaque flag and individual mode
// does not exist.
void DecodeEtc2ColorBlock(uint64_t block, bool punchThroughFormat, BlockTexels& out)
{
    // For the punch-through format a clear bit does not select individual mode; it makes index 2
    // mean a transparent texel.
    const bool diff = Bits(block, 33, 33) != 0;
    const bool transparent = punchThroughFormat && !diff;
    int base[2][3];
    if (!diff && !punchThroughFormat)
    {
        for (int c = 0; c < 3; ++c)
        {
            // Individual mode: each channel takes one byte, the first half-block's 4 bits above
            // the second's. Red is bits 63-60 and 59-56, green starts 8 bits lower, blue 16.
            base[0][c] = Extend4(Bits(block, 63 - 8 * c, 60 - 8 * c));
            base[1][c] = Extend4(Bits(block, 59 - 8 * c, 56 - 8 * c));
        }
    }
    else
    {
        // A 5-bit base and a signed 3-bit difference per channel. A sum outside 0 to 31 is no
        // colour but the signal for another mode, for example 30 + 3 = 33.
        int b5[3], d3[3];
        for (int c = 0; c < 3; ++c)
        {
            b5[c] = static_cast<int>(Bits(block, 63 - 8 * c, 59 - 8 * c));
            d3[c] = SignExtend3(Bits(block, 58 - 8 * c, 56 - 8 * c));
        }
        // The order of these three tests is part of the format: red overflow selects T whatever
        // green and blue hold, then green selects H, then blue selects planar. Reordering them
        // would decode blocks in the wrong mode.
        if (b5[0] + d3[0] < 0 || b5[0] + d3[0] > 31)
        {
            // T mode.
            const int c1[3] = {Extend4(Bits(block, 60, 59) << 2 | Bits(block, 57, 56)), Extend4(Bits(block, 55, 52)),
                               Extend4(Bits(block, 51, 48))};
            const int c2[3] = {Extend4(Bits(block, 47, 44)), Extend4(Bits(block, 43, 40)),
                               Extend4(Bits(block, 39, 36))};
            // Bit 33 is skipped because it is the differential or opaque flag, so the 3-bit
            // distance index is split around it.
            const int d = kEtcDistances[Bits(block, 35, 34) << 1 | Bits(block, 32, 32)];
            int paint[4][3];
            for (int c = 0; c < 3; ++c)
            {
                // One colour stands alone and the other three lie on a line through c2. The sums
                // may leave 0 to 255 until SetTexel clamps them.
                paint[0][c] = c1[c];
                paint[1][c] = c2[c] + d;
                paint[2][c] = c2[c];
                paint[3][c] = c2[c] - d;
            }
            DecodePaintColors(block, paint, transparent, out);
            return;
        }
        if (b5[1] + d3[1] < 0 || b5[1] + d3[1] > 31)
        {
            // H mode.
            const uint32_t r1 = Bits(block, 62, 59), g1 = Bits(block, 58, 56) << 1 | Bits(block, 52, 52),
                           bl1 = Bits(block, 51, 51) << 3 | Bits(block, 49, 47);
            const uint32_t r2 = Bits(block, 46, 43), g2 = Bits(block, 42, 39), bl2 = Bits(block, 38, 35);
            // Only two bits of the distance index are stored; the lowest one comes from comparing
            // the two colours as 12-bit numbers. Colours (8,0,0) and (7,15,15) compare as 0x800 >=
            // 0x7FF, giving 1. The comparison must use the 4-bit values, before widening.
            const uint32_t order = (r1 << 8 | g1 << 4 | bl1) >= (r2 << 8 | g2 << 4 | bl2) ? 1 : 0;
            const int d = kEtcDistances[Bits(block, 34, 34) << 2 | Bits(block, 32, 32) << 1 | order];
            const int c1[3] = {Extend4(r1), Extend4(g1), Extend4(bl1)};
            const int c2[3] = {Extend4(r2), Extend4(g2), Extend4(bl2)};
            int paint[4][3];
            for (int c = 0; c < 3; ++c)
            {
                paint[0][c] = c1[c] + d;
                paint[1][c] = c1[c] - d;
                paint[2][c] = c2[c] + d;
                paint[3][c] = c2[c] - d;
            }
            DecodePaintColors(block, paint, transparent, out);
            return;
        }
        if (b5[2] + d3[2] < 0 || b5[2] + d3[2] > 31)
        {
            // Planar mode: always opaque.
            const int ro = Extend6(Bits(block, 62, 57));
            // The gaps between the bit ranges are the bits that steer the overflow tests above, so
            // they carry no colour.
            const int go = Extend7(Bits(block, 56, 56) << 6 | Bits(block, 54, 49));
            const int bo = Extend6(Bits(block, 48, 48) << 5 | Bits(block, 44, 43) << 3 | Bits(block, 41, 39));
            const int rh = Extend6(Bits(block, 38, 34) << 1 | Bits(block, 32, 32));
            const int gh = Extend7(Bits(block, 31, 25));
            const int bh = Extend6(Bits(block, 24, 19));
            const int rv = Extend6(Bits(block, 18, 13));
            const int gv = Extend7(Bits(block, 12, 6));
            const int bv = Extend6(Bits(block, 5, 0));
            // The three colours belong to x = 0, x = 4 and y = 4, and every texel is extrapolated
            // from them in quarters, with 2 added for rounding. Red 0 at the origin and 255 at x =
            // 4 gives (765 + 2) >> 2 = 191 at x = 3, y = 0. Far corners can overshoot on either
            // side and rely on the clamp.
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    SetTexel(out, x, y, (x * (rh - ro) + y * (rv - ro) + 4 * ro + 2) >> 2,
                             (x * (gh - go) + y * (gv - go) + 4 * go + 2) >> 2,
                             (x * (bh - bo) + y * (bv - bo) + 4 * bo + 2) >> 2, 255);
            return;
        }
        // All three sums are known to be within 0 to 31 here, since any other block has returned,
        // so the unsigned casts hold. The difference is added at 5 bits, before widening.
        for (int c = 0; c < 3; ++c)
        {
            base[0][c] = Extend5(static_cast<uint32_t>(b5[c]));
            base[1][c] = Extend5(static_cast<uint32_t>(b5[c] + d3[c]));
        }
    }
    // Clear splits the block into left and right halves, set into top and bottom halves. Each half
    // has its own base colour and modifier table.
    const bool flip = Bits(block, 32, 32) != 0;
    const uint32_t table[2] = {Bits(block, 39, 37), Bits(block, 36, 34)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const int sub = flip ? (y >= 2) : (x >= 2);
            const uint32_t idx = PixelIndex(block, x, y);
            if (transparent && idx == 2)
            {
                SetTexel(out, x, y, 0, 0, 0, 0);
                continue;
            }
            // One modifier shifts all three channels alike, so a half-block varies in brightness
            // only. Table 0 with index 3 gives -8.
            int modifier = kEtcModifiers[table[sub]][idx & 1];
            if (idx & 2)
                modifier = -modifier;
            // Punch-through blocks that are not opaque: indices with the low bit clear use modifier 0.
            if (transparent && (idx & 1) == 0)
                modifier = 0;
            SetTexel(out, x, y, base[sub][0] + modifier, base[sub][1] + modifier, base[sub][2] + modifier, 255);
        }
}

// Replaces only the alpha channel, so it must run after the colour block, which writes 255 there.
// With base 128, multiplier 2, table 0 and index 3, alpha is 128 - 15 * 2 = 98.
void DecodeEacAlpha(uint64_t block, BlockTexels& out)
{
    const int base = static_cast<int>(Bits(block, 63, 56));
    const int multiplier = static_cast<int>(Bits(block, 55, 52));
    const int* modifiers = kEacModifiers[Bits(block, 51, 48)];
    for (int i = 0; i < 16; ++i)
    {
        // Sixteen 3-bit indices from the top down: pixel 0 is bits 47-45, pixel 15 is bits 2-0.
        const uint32_t idx = Bits(block, 47 - 3 * i, 45 - 3 * i);
        // Pixels numbered column-major.
        out[(i & 3) * 4 + (i >> 2)][3] = Clamp255(base + modifiers[idx] * multiplier);
    }
}

// ---- PVRTC ----

bool IsPowerOfTwo(int32_t v) { return v > 0 && (v & (v - 1)) == 0; }

// Rounds down, and gives -1 for 0; the block counts passed in are at least 2.
int Log2(uint32_t v) { return static_cast<int>(std::bit_width(v)) - 1; }

// Index of block (bx, by): their low bits interleaved (by's in the even bits), the larger one's rest above.
uint32_t TwiddleBlockIndex(uint32_t bx, uint32_t by, uint32_t blocksX, uint32_t blocksY)
{
    // Interleaving covers the largest square that fits, and the longer side's remaining bits
    // number such squares. With 8 x 2 blocks, k is 1 and block (5, 1) gives 3 from the low bits
    // plus 2 << 2 from the rest, so 11. Both counts must be powers of two and the coordinates
    // below them, or the index leaves the data.
    const int k = Log2(std::min(blocksX, blocksY));
    uint32_t index = 0;
    for (int bit = 0; bit < k; ++bit)
        index |= ((by >> bit) & 1u) << (2 * bit) | ((bx >> bit) & 1u) << (2 * bit + 1);
    const uint32_t rest = blocksX > blocksY ? bx >> k : by >> k;
    return index | rest << (2 * k);
}

// PVRTC words are little-endian, unlike the ETC2 blocks; assembling bytes works on any host and
// alignment.
uint32_t ReadLittleEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Colour A (low half of the colour word, bit 0 being the mode flag) or B (high half): 5-bit R, G, B, 4-bit alpha.
void UnpackPvrtcColor(uint32_t c, bool colorA, int (&out)[4])
{
    // The top bit marks an opaque colour. Colour A has lost bit 0 to the mode flag, so its blue
    // holds 4 bits and its top bit is repeated to fill the fifth.
    if (c & 0x8000)
    {
        out[0] = (c >> 10) & 31;
        out[1] = (c >> 5) & 31;
        out[2] = c & 31;
        if (colorA)
            out[2] |= out[2] >> 4;
        out[3] = 15;
    }
    else
    {
        // Translucent colours have 4-bit red and green, widened to 5 bits by repeating the top
        // bit. Blue has 3 bits in colour A and 4 in B, hence the different shifts.
        out[0] = ((c >> 7) & 0x1E) | ((c >> 11) & 1);
        out[1] = ((c >> 3) & 0x1E) | ((c >> 7) & 1);
        out[2] = (c << 1) & 0x1E;
        out[2] |= out[2] >> (colorA ? 3 : 4);
        // Three alpha bits placed above a zero bit, so a translucent endpoint reaches at most 14
        // of 15.
        out[3] = (c >> 11) & 0x0E;
    }
}

// A view of the source that owns nothing. Each 8-byte block is a modulation word followed by a
// colour word.
struct PvrtcImage
{
    const uint8_t* blocks;
    uint32_t width, height, blocksX, blocksY;
    bool twoBit;

    const uint8_t* Block(uint32_t bx, uint32_t by) const
    {
        return blocks + size_t(TwiddleBlockIndex(bx, by, blocksX, blocksY)) * 8;
    }
    uint32_t BlockWidth() const { return twoBit ? 8 : 4; }

    // The modulation value stored for pixel (x, y) and its block's mode flag. In a 2 bpp mode-1 block only
    // pixels whose row + column is even hold a value; `stored` is false for the others.
    int Modulation(uint32_t x, uint32_t y, bool& modeFlag, bool& stored) const
    {
        // The pixel must lie inside the image; StoredWeight wraps its coordinates before calling
        // for this reason.
        const uint8_t* block = Block(x / BlockWidth(), y / 4);
        const uint32_t modulation = ReadLittleEndian32(block);
        modeFlag = (ReadLittleEndian32(block + 4) & 1) != 0;
        stored = true;
        const uint32_t column = x % BlockWidth(), row = y % 4;
        if (!twoBit)
            return (modulation >> (2 * (row * 4 + column))) & 3;
        // One bit per pixel here, returned as 0 or 3 so that it selects weight 0 or 8 from the
        // same table as the two-bit values.
        if (!modeFlag)
            return (modulation >> (row * 8 + column)) & 1 ? 3 : 0;
        if ((row + column) & 1)
        {
            stored = false;
            return 0;
        }
        // Halving the column packs the four stored pixels of a row into four 2-bit slots: row 1,
        // column 5 reads from bit 12.
        return (modulation >> (2 * (row * 4 + column / 2))) & 3;
    }

    // Used to average the four neighbours of a pixel that has no value of its own. The masks wrap
    // x - 1 at column 0 to the last column, and a neighbour in a block of the other mode still
    // yields a usable weight.
    int StoredWeight(uint32_t x, uint32_t y) const
    {
        static const int kWeights[4] = {0, 3, 5, 8};
        bool modeFlag = false, stored = false;
        return kWeights[Modulation(x & (width - 1), y & (height - 1), modeFlag, stored)];
    }
};

// The four blocks around a pixel, unpacked: [P, Q, R, S][colour A, B][channel].
struct PvrtcWindow
{
    // No real block has this coordinate, so the first pixel loads the window. Later pixels reload
    // it only when the top-left block changes.
    uint32_t bx0 = UINT32_MAX, by0 = UINT32_MAX;
    int colors[4][2][4];
};

bool DecompressPvrtc(TextureFormat format, int32_t width, int32_t height, const uint8_t* source, size_t sourceSize,
                     int32_t destinationWidth, int32_t destinationHeight, uint8_t* destination)
{
    // An empty image counts as success, and this comes before the source check, so a null source
    // is accepted here.
    if (width < 1 || height < 1 || destinationWidth < 1 || destinationHeight < 1)
        return true;
    // The window wraps with masks, and the block order needs square powers of two: other sizes cannot be read.
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))
    {
        ErrorString("PVRTC texture size is not a power of two");
        return false;
    }
    const bool twoBit = format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2;
    // Each side has at least 2 blocks, so a 4 x 4 image at 4 bits per pixel still needs 32 bytes.
    // The block column count is set afterwards because it depends on BlockWidth().
    PvrtcImage image{source, uint32_t(width), uint32_t(height), 0, std::max(2u, uint32_t(height) / 4), twoBit};
    image.blocksX = std::max(2u, uint32_t(width) / image.BlockWidth());
    // Dividing the byte count avoids a product that could overflow. A 16 x 16 image at 4 bits per
    // pixel has 4 x 4 blocks: 128 bytes give 128 / 8 / 4 = 4 rows and pass, 127 give 3 and fail.
    if (source == nullptr || sourceSize / 8 / image.blocksX < image.blocksY)
    {
        ErrorString("Compressed texture data is shorter than its size");
        return false;
    }
    // Rows and columns outside the destination are not written: its width is the row length.
    const uint32_t rows = std::min(uint32_t(height), uint32_t(destinationHeight));
    const uint32_t columns = std::min(uint32_t(width), uint32_t(destinationWidth));
    const uint32_t widthMask = image.width - 1, heightMask = image.height - 1;
    // Half a block's width: block colours apply at block centres, so the window is shifted by half
    // a block in each direction.
    const int uShift = twoBit ? 4 : 2;
    PvrtcWindow window;
    for (uint32_t y = 0; y < rows; ++y)
        for (uint32_t x = 0; x < columns; ++x)
        {
            // The subtraction wraps in unsigned arithmetic and the mask brings it back into the
            // image: with height 16, row 0 becomes 14 and uses block row 3.
            const uint32_t by0 = ((y - 2) & heightMask) / 4;
            const uint32_t bx0 = ((x - uShift) & widthMask) / image.BlockWidth();
            if (bx0 != window.bx0 || by0 != window.by0)
            {
                window.bx0 = bx0;
                window.by0 = by0;
                const uint32_t bx1 = (bx0 + 1) & (image.blocksX - 1), by1 = (by0 + 1) & (image.blocksY - 1);
                const uint32_t corners[4][2] = {{bx0, by0}, {bx1, by0}, {bx0, by1}, {bx1, by1}};
                for (int i = 0; i < 4; ++i)
                {
                    const uint32_t colorWord = ReadLittleEndian32(image.Block(corners[i][0], corners[i][1]) + 4);
                    // The mask removes the mode flag, which shares the word with colour A but is
                    // not part of it.
                    UnpackPvrtcColor(colorWord & 0xFFFE, true, window.colors[i][0]);
                    UnpackPvrtcColor(colorWord >> 16, false, window.colors[i][1]);
                }
            }
            const int u = static_cast<int>((x - uShift) & (twoBit ? 7 : 3));
            const int v = static_cast<int>((y - 2) & 3);
            int endpoints[2][4];
            for (int ab = 0; ab < 2; ++ab)
                for (int channel = 0; channel < 4; ++channel)
                {
                    const int p = window.colors[0][ab][channel], q = window.colors[1][ab][channel];
                    const int r = window.colors[2][ab][channel], s = window.colors[3][ab][channel];
                    const int scale = twoBit ? 8 : 4;
                    // Bilinear blend without division, so no precision is lost yet: the result is
                    // 16 times the channel at 4 bits per pixel and 32 times at 2.
                    const int d = scale * p + u * (q - p);
                    int e = 4 * d + (scale * r + u * (s - r) - d) * v;
                    if (channel < 3)
                    {
                        // Brings both scales to 8 bits. A full channel of 31 gives 496 >> 1 or 992
                        // >> 2, both 248, and adding 248 >> 5 = 7 makes 255.
                        e >>= twoBit ? 2 : 1;
                        e += e >> 5;
                    }
                    else
                    {
                        // Alpha has 4 bits, so 15 gives 240 at either depth after this shift, and
                        // adding 240 >> 4 makes 255.
                        if (twoBit)
                            e >>= 1;
                        e += e >> 4;
                    }
                    endpoints[ab][channel] = e;
                }
            bool modeFlag = false, stored = false;
            const int value = image.Modulation(x, y, modeFlag, stored);
            int weight = 0;
            bool punchThrough = false;
            if (!twoBit)
            {
                static const int kWeights[2][4] = {{0, 3, 5, 8}, {0, 4, 4, 8}};
                // Weights are eighths of the way from colour A to B. With the mode flag set,
                // values 1 and 2 both mean halfway, and 2 also clears alpha.
                weight = kWeights[modeFlag][value];
                punchThrough = modeFlag && value == 2;
            }
            else if (stored)
            {
                static const int kWeights[4] = {0, 3, 5, 8};
                weight = kWeights[value];
            }
            else
                weight = (image.StoredWeight(x, y - 1) + image.StoredWeight(x, y + 1) + image.StoredWeight(x - 1, y) +
                          image.StoredWeight(x + 1, y) + 2) /
                         4;
            // Rows are spaced by the destination's width, not the image's, so a narrower or wider
            // destination keeps its layout.
            uint8_t* out = destination + (size_t(y) * size_t(destinationWidth) + x) * 4;
            for (int channel = 0; channel < 4; ++channel)
            {
                const int a = endpoints[0][channel], b = endpoints[1][channel];
                // Weights stay within 0 to 8, so the result lies between the endpoints and fits a
                // byte: 0 and 255 with weight 3 give 765 >> 3 = 95.
                out[channel] = static_cast<uint8_t>((8 * a + (b - a) * weight) >> 3);
            }
            // Only alpha is cleared and the blended colour stays, whereas ETC2 punch-through
            // texels turn black as well.
            if (punchThrough)
                out[3] = 0;
        }
    return true;
}
} // namespace

// Sends PVRTC to its own decoder and handles ETC2 here block by block. Every check comes before
// the first write, so a false result leaves the destination untouched.
bool DecompressTextureData(TextureFormat format, int32_t width, int32_t height, const uint8_t* source,
                           size_t sourceSize, int32_t destinationWidth, int32_t destinationHeight, uint8_t* destination)
{
    if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4)
        return DecompressPvrtc(format, width, height, source, sourceSize, destinationWidth, destinationHeight,
                               destination);
    if (format != kTexFormatETC2_RGB && format != kTexFormatETC2_RGBA1 && format != kTexFormatETC2_RGBA8)
        return false;
    // Tested after the format, so an unsupported format gives false even for an empty image.
    if (width < 1 || height < 1 || destinationWidth < 1 || destinationHeight < 1)
        return true;
    const size_t blockBytes = format == kTexFormatETC2_RGBA8 ? 16 : 8;
    // Widened before adding 3, so a width near the 32-bit limit cannot overflow. A side of 13
    // takes 4 blocks.
    const size_t blocksX = (static_cast<size_t>(width) + 3) / 4, blocksY = (static_cast<size_t>(height) + 3) / 4;
    if (source == nullptr || sourceSize / blockBytes / blocksX < blocksY)
    {
        ErrorString("Compressed texture data is shorter than its size");
        return false;
    }
    for (size_t by = 0; by < blocksY; ++by)
        for (size_t bx = 0; bx < blocksX; ++bx)
        {
            const uint8_t* p = source + (by * blocksX + bx) * blockBytes;
            BlockTexels texels;
            if (format == kTexFormatETC2_RGBA8)
            {
                // The alpha block comes first in the data but must be decoded second, because the
                // colour decoder fills alpha with 255.
                DecodeEtc2ColorBlock(ReadBigEndian64(p + 8), false, texels);
                DecodeEacAlpha(ReadBigEndian64(p), texels);
            }
            else
                DecodeEtc2ColorBlock(ReadBigEndian64(p), format == kTexFormatETC2_RGBA1, texels);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                {
                    const size_t px = bx * 4 + x, py = by * 4 + y;
                    // Drops the part of edge blocks beyond the destination. A destination larger
                    // than the decoded blocks keeps its remaining pixels unchanged.
                    if (px >= static_cast<size_t>(destinationWidth) || py >= static_cast<size_t>(destinationHeight))
                        continue;
                    std::copy(texels[y * 4 + x], texels[y * 4 + x] + 4, destination + (py * destinationWidth + px) * 4);
                }
        }
    return true;
}
