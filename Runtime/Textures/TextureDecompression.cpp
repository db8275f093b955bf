// ETC2 and EAC block decoding as the OpenGL ES 3.0 formats define them.
#include "Runtime/Textures/TextureDecompression.h"

#include <algorithm>

#include "Runtime/Log/Log.h"

namespace
{
const int kEtcModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};
const int kEtcDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
const int kEacModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

uint64_t ReadBigEndian64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = v << 8 | p[i];
    return v;
}

uint32_t Bits(uint64_t v, int high, int low)
{
    return static_cast<uint32_t>(v >> low) & ((1u << (high - low + 1)) - 1);
}

uint8_t Clamp255(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

int Extend4(uint32_t c) { return static_cast<int>(c * 17); }
int Extend5(uint32_t c) { return static_cast<int>(c << 3 | c >> 2); }
int Extend6(uint32_t c) { return static_cast<int>(c << 2 | c >> 4); }
int Extend7(uint32_t c) { return static_cast<int>(c << 1 | c >> 6); }

int SignExtend3(uint32_t v) { return (v & 4) ? static_cast<int>(v) - 8 : static_cast<int>(v); }

// texels in row-major order (index y * 4 + x), RGBA.
typedef uint8_t BlockTexels[16][4];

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
    const int i = x * 4 + y;
    return (static_cast<uint32_t>(block >> (16 + i)) & 1) << 1 | (static_cast<uint32_t>(block >> i) & 1);
}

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
    const bool diff = Bits(block, 33, 33) != 0;
    const bool transparent = punchThroughFormat && !diff;
    int base[2][3];
    if (!diff && !punchThroughFormat)
    {
        for (int c = 0; c < 3; ++c)
        {
            base[0][c] = Extend4(Bits(block, 63 - 8 * c, 60 - 8 * c));
            base[1][c] = Extend4(Bits(block, 59 - 8 * c, 56 - 8 * c));
        }
    }
    else
    {
        int b5[3], d3[3];
        for (int c = 0; c < 3; ++c)
        {
            b5[c] = static_cast<int>(Bits(block, 63 - 8 * c, 59 - 8 * c));
            d3[c] = SignExtend3(Bits(block, 58 - 8 * c, 56 - 8 * c));
        }
        if (b5[0] + d3[0] < 0 || b5[0] + d3[0] > 31)
        {
            // T mode.
            const int c1[3] = {Extend4(Bits(block, 60, 59) << 2 | Bits(block, 57, 56)), Extend4(Bits(block, 55, 52)),
                               Extend4(Bits(block, 51, 48))};
            const int c2[3] = {Extend4(Bits(block, 47, 44)), Extend4(Bits(block, 43, 40)),
                               Extend4(Bits(block, 39, 36))};
            const int d = kEtcDistances[Bits(block, 35, 34) << 1 | Bits(block, 32, 32)];
            int paint[4][3];
            for (int c = 0; c < 3; ++c)
            {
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
            const int go = Extend7(Bits(block, 56, 56) << 6 | Bits(block, 54, 49));
            const int bo = Extend6(Bits(block, 48, 48) << 5 | Bits(block, 44, 43) << 3 | Bits(block, 41, 39));
            const int rh = Extend6(Bits(block, 38, 34) << 1 | Bits(block, 32, 32));
            const int gh = Extend7(Bits(block, 31, 25));
            const int bh = Extend6(Bits(block, 24, 19));
            const int rv = Extend6(Bits(block, 18, 13));
            const int gv = Extend7(Bits(block, 12, 6));
            const int bv = Extend6(Bits(block, 5, 0));
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    SetTexel(out, x, y, (x * (rh - ro) + y * (rv - ro) + 4 * ro + 2) >> 2,
                             (x * (gh - go) + y * (gv - go) + 4 * go + 2) >> 2,
                             (x * (bh - bo) + y * (bv - bo) + 4 * bo + 2) >> 2, 255);
            return;
        }
        for (int c = 0; c < 3; ++c)
        {
            base[0][c] = Extend5(static_cast<uint32_t>(b5[c]));
            base[1][c] = Extend5(static_cast<uint32_t>(b5[c] + d3[c]));
        }
    }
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
            int modifier = kEtcModifiers[table[sub]][idx & 1];
            if (idx & 2)
                modifier = -modifier;
            // Punch-through blocks that are not opaque: indices with the low bit clear use modifier 0.
            if (transparent && (idx & 1) == 0)
                modifier = 0;
            SetTexel(out, x, y, base[sub][0] + modifier, base[sub][1] + modifier, base[sub][2] + modifier, 255);
        }
}

void DecodeEacAlpha(uint64_t block, BlockTexels& out)
{
    const int base = static_cast<int>(Bits(block, 63, 56));
    const int multiplier = static_cast<int>(Bits(block, 55, 52));
    const int* modifiers = kEacModifiers[Bits(block, 51, 48)];
    for (int i = 0; i < 16; ++i)
    {
        const uint32_t idx = Bits(block, 47 - 3 * i, 45 - 3 * i);
        // Pixels numbered column-major.
        out[(i & 3) * 4 + (i >> 2)][3] = Clamp255(base + modifiers[idx] * multiplier);
    }
}
} // namespace

bool DecompressTextureData(TextureFormat format, int32_t width, int32_t height, const uint8_t* source,
                           size_t sourceSize, int32_t destinationWidth, int32_t destinationHeight, uint8_t* destination)
{
    if (format != kTexFormatETC2_RGB && format != kTexFormatETC2_RGBA1 && format != kTexFormatETC2_RGBA8)
        return false;
    if (width < 1 || height < 1 || destinationWidth < 1 || destinationHeight < 1)
        return true;
    const size_t blockBytes = format == kTexFormatETC2_RGBA8 ? 16 : 8;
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
                DecodeEtc2ColorBlock(ReadBigEndian64(p + 8), false, texels);
                DecodeEacAlpha(ReadBigEndian64(p), texels);
            }
            else
                DecodeEtc2ColorBlock(ReadBigEndian64(p), format == kTexFormatETC2_RGBA1, texels);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                {
                    const size_t px = bx * 4 + x, py = by * 4 + y;
                    if (px >= static_cast<size_t>(destinationWidth) || py >= static_cast<size_t>(destinationHeight))
                        continue;
                    std::copy(texels[y * 4 + x], texels[y * 4 + x] + 4, destination + (py * destinationWidth + px) * 4);
                }
        }
    return true;
}
