// The blitter's description of an uncompressed pixel format: bits per pixel, the bits that hold each channel
// and the channel kind, and the layouts of the texture formats. Plain values; any thread.
#pragma once

#include <cstdint>

#include "Runtime/Textures/TextureFormat.h"

enum PixelLayoutFlags : uint32_t
{
    kPixelLayoutBitsMask = 0xFFFF,
    kPixelLayoutInteger = 0x80000000u,
    kPixelLayoutHalf = 0x40000000u,
    kPixelLayoutFloat = 0x20000000u,
    kPixelLayoutMaskedColor = 0x10000000u,
    kPixelLayoutAlphaOnly = 0x08000000u,
};

// Channel indices of the count and top-bit arrays.
enum PixelLayoutChannel
{
    kLayoutB = 0,
    kLayoutG = 1,
    kLayoutR = 2,
    kLayoutA = 3,
};

struct PixelLayout
{
    uint32_t flags = 0;
    // Integer layouts: the bits of the little-endian pixel holding the channel. Float and half layouts: one
    // bit at the channel's element index. 0: the layout lacks the channel.
    uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
    // In the order B, G, R, A: bit count and index of the highest set bit (0 for an empty mask).
    uint8_t bitCount[4] = {0, 0, 0, 0};
    uint8_t topBit[4] = {0, 0, 0, 0};

    // A masked-colour layout of the given kind bit.
    static PixelLayout Make(uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a, uint32_t kind);
    // The layout of `Alpha8`.
    static PixelLayout MakeAlphaOnly();
    static bool Equals(const PixelLayout& a, const PixelLayout& b);

    int BitsPerPixel() const { return static_cast<int>(flags & kPixelLayoutBitsMask); }
    int BytesPerPixel() const { return static_cast<int>((flags >> 3) & 0x1FFF); }
    bool IsInteger() const { return (flags & kPixelLayoutInteger) != 0; }
    bool IsHalf() const { return (flags & kPixelLayoutHalf) != 0; }
    bool IsFloat() const { return (flags & kPixelLayoutFloat) != 0; }
    bool IsAlphaOnly() const { return (flags & kPixelLayoutAlphaOnly) != 0; }
    bool IsEmpty() const { return flags == 0; }
};

// The layout of an uncompressed texture format the blitter handles; all zero for every other format.
PixelLayout GetPixelFormatLayout(TextureFormat format);

// Index of the highest set bit; 0 for 0.
inline uint8_t HighestBit(uint32_t v) { return v == 0 ? 0 : static_cast<uint8_t>(31 - __builtin_clz(v)); }
