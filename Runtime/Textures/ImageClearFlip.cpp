// ClearPixels and FlipPixelsY.
#include "Runtime/Textures/ImageClearFlip.h"

#include <algorithm>

#include "Runtime/Log/Log.h"
#include "Runtime/Textures/RowBlitter.h"

namespace
{
// Builds each pixel from its bytes, lowest first, so three-byte pixels and unaligned rows work,
// and the result does not depend on the processor's byte order.
template <int N>
void FillRun(uint8_t* p, int32_t count, uint32_t value, uint32_t keep)
{
    for (int32_t i = 0; i < count; ++i, p += N)
    {
        uint32_t v = 0;
        for (int k = 0; k < N; ++k)
            v |= static_cast<uint32_t>(p[k]) << (8 * k);
        // With value 0xFF000000 and keep 0x00FFFFFF, the pixel 0x80123456 becomes 0xFF123456.
        // Value should have no bits inside keep, as they would be mixed with the old ones.
        v = value | (v & keep);
        for (int k = 0; k < N; ++k)
            p[k] = static_cast<uint8_t>(v >> (8 * k));
    }
}
} // namespace

void FillMaskedRun(uint8_t* pixels, int32_t count, uint32_t value, uint32_t keepMask, int bytesPerPixel)
{
    switch (bytesPerPixel)
    {
    case 1:
        FillRun<1>(pixels, count, value, keepMask);
        break;
    case 2:
        FillRun<2>(pixels, count, value, keepMask);
        break;
    case 3:
        FillRun<3>(pixels, count, value, keepMask);
        break;
    case 4:
        FillRun<4>(pixels, count, value, keepMask);
        break;
    default:
        break;
    }
}

void ClearPixels(const BlitSurface& surface, uint32_t color, int32_t channels)
{
    const PixelLayout& l = surface.layout;
    // Tested before emptiness, so an empty float surface still logs the error.
    if (!l.IsInteger())
    {
        ErrorString("Clearing float images not supported in player", 0, 3984);
        return;
    }
    if (surface.IsEmpty())
        return;
    uint32_t writeMask = 0;
    if (channels & kClearColor)
        writeMask |= l.rMask | l.gMask | l.bMask;
    if (channels & kClearAlpha)
        writeMask |= l.aMask;
    const uint32_t colorBits = MakeTopAlignedTransfer(l.rMask, 0xFF0000).Apply(color) |
                               MakeTopAlignedTransfer(l.gMask, 0xFF00).Apply(color) |
                               MakeTopAlignedTransfer(l.bMask, 0xFF).Apply(color);
    const uint32_t alphaBits = MakeTopAlignedTransfer(l.aMask, 0xFF000000u).Apply(color);
    // Limiting the value to writeMask keeps it apart from ~writeMask, the bits FillMaskedRun
    // preserves. With no channel chosen both are 0 and pixels keep their values.
    const uint32_t value = writeMask & (colorBits | alphaBits);
    for (int32_t r = 0; r < surface.height; ++r)
        FillMaskedRun(surface.pixels + static_cast<size_t>(r) * surface.rowBytes, surface.width, value, ~writeMask,
                      l.BytesPerPixel());
}

void SwapRowRun(uint8_t* a, uint8_t* b, int32_t count, int elementBytes)
{
    // The two runs must not overlap.
    std::swap_ranges(a, a + static_cast<size_t>(count) * elementBytes, b);
}

void FlipPixelsY(const BlitSurface& surface)
{
    if (surface.IsEmpty() || surface.height == 1)
        return;
    const PixelLayout& l = surface.layout;
    const int bpp = l.BytesPerPixel();
    int elementBytes = 0;
    int32_t count = 0;
    if (l.IsHalf())
    {
        elementBytes = 2;
        // Counts elements, not pixels: four pixels of 8 bytes give 16 halves.
        count = surface.width * bpp / 2;
    }
    else if (l.IsFloat())
    {
        elementBytes = 4;
        count = surface.width * bpp / 4;
    }
    else if (l.IsInteger() && bpp >= 1 && bpp <= 4)
    {
        elementBytes = bpp;
        count = surface.width;
    }
    else
        return;
    uint8_t* top = surface.pixels;
    uint8_t* bottom = surface.pixels + static_cast<size_t>(surface.rowBytes) * (surface.height - 1);
    // Rows are swapped from the outside inwards. With 5 rows, 0 and 4 then 1 and 3 change places,
    // and the pointers meet on row 2, which stays. Padding after the pixels is not moved.
    while (top < bottom)
    {
        SwapRowRun(top, bottom, count, elementBytes);
        top += surface.rowBytes;
        bottom -= surface.rowBytes;
    }
}
