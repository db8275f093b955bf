// Pixel layouts of the texture formats.
#include "Runtime/Textures/PixelLayout.h"

// Describes each handled format by its channel masks, from which bit counts and top bits are
// derived. GetPixelFormatLayout picks the masks and Make fills the arrays through MaskBitCount,
// which gives 0 for an empty mask and otherwise the span from lowest to highest set bit: 0x07E0
// covers bits 5 to 10, so 6.
static uint8_t MaskBitCount(uint32_t m)
{
    return m == 0 ? 0 : static_cast<uint8_t>(HighestBit(m) - __builtin_ctz(m) + 1);
}

PixelLayout PixelLayout::Make(uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a, uint32_t kind)
{
    PixelLayout l;
    l.flags = bits | kind | kPixelLayoutMaskedColor;
    l.rMask = r;
    l.gMask = g;
    l.bMask = b;
    l.aMask = a;
    // Same order as PixelLayoutChannel, so that its values index both arrays.
    const uint32_t masks[4] = {b, g, r, a};
    for (int i = 0; i < 4; ++i)
    {
        l.bitCount[i] = MaskBitCount(masks[i]);
        l.topBit[i] = HighestBit(masks[i]);
    }
    return l;
}

PixelLayout PixelLayout::MakeAlphaOnly()
{
    PixelLayout l;
    // The integer and alpha-only bits with 8 bits per pixel; the masked-colour bit that Make sets
    // is absent.
    l.flags = 0x88000008u;
    l.aMask = 0xFF;
    l.bitCount[kLayoutA] = 8;
    l.topBit[kLayoutA] = 7;
    return l;
}

bool PixelLayout::Equals(const PixelLayout& a, const PixelLayout& b)
{
    // Counts and top bits follow from the masks, so comparing them would add nothing.
    return a.flags == b.flags && a.rMask == b.rMask && a.gMask == b.gMask && a.bMask == b.bMask && a.aMask == b.aMask;
}

PixelLayout GetPixelFormatLayout(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        return PixelLayout::MakeAlphaOnly();
    case kTexFormatARGB4444:
        return PixelLayout::Make(16, 0x0F00, 0x00F0, 0x000F, 0xF000, kPixelLayoutInteger);
    case kTexFormatRGB24:
        return PixelLayout::Make(24, 0xFF, 0xFF00, 0xFF0000, 0, kPixelLayoutInteger);
    case kTexFormatRGBA32:
        return PixelLayout::Make(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u, kPixelLayoutInteger);
    case kTexFormatARGB32:
        // The masks apply to the little-endian pixel, so alpha, the first byte in memory, is the
        // low byte.
        return PixelLayout::Make(32, 0xFF00, 0xFF0000, 0xFF000000u, 0xFF, kPixelLayoutInteger);
    case kTexFormatRGBAFloat:
        return PixelLayout::Make(128, 2, 4, 8, 1, kPixelLayoutFloat);
    case kTexFormatRGB565:
        return PixelLayout::Make(16, 0xF800, 0x07E0, 0x001F, 0, kPixelLayoutInteger);
    case kTexFormatBGR24:
        return PixelLayout::Make(24, 0xFF0000, 0xFF00, 0xFF, 0, kPixelLayoutInteger);
    case kTexFormatRGBA4444:
        return PixelLayout::Make(16, 0xF000, 0x0F00, 0x00F0, 0x000F, kPixelLayoutInteger);
    case kTexFormatBGRA32:
        return PixelLayout::Make(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, kPixelLayoutInteger);
    case kTexFormatRGBAHalf:
        return PixelLayout::Make(64, 1, 2, 4, 8, kPixelLayoutHalf);
    default:
        // Flags stay 0, so IsEmpty is true for a format without a layout.
        return PixelLayout();
    }
}
