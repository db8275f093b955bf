// The image blitter: copies one image into another, converting between pixel layouts and scaling by a blit
// mode in one pass. Integer layouts go row by row through the row functions; float and half layouts through
// their own branch. State lives on the stack; any thread.
#pragma once

#include <cstdint>

#include "Runtime/Textures/PixelLayout.h"

enum BlitMode : int32_t
{
    BlitExact = 0,
    BlitPoint = 1,
    BlitBilinear = 2,
};

// The blitter's view of an image; it does not own its pixels.
struct BlitSurface
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowBytes = 0;
    PixelLayout layout;
    // First byte of the top row; may be null (the surface is then empty).
    uint8_t* pixels = nullptr;

    bool IsEmpty() const { return width <= 0 || height <= 0 || pixels == nullptr; }
};

struct BlitRect
{
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// False when they do not overlap (out is then meaningless).
bool IntersectRects(BlitRect& out, const BlitRect& a, const BlitRect& b);

// Scaled blits need a source below 32768 pixels on each axis (16.16 coordinates); larger sources are refused.
void BlitPixels(const BlitSurface& dst, const BlitSurface& src, BlitMode mode);
// Places src with its top-left corner at (x, y) of dst, clipped to both, in BlitExact mode.
void BlitPixelsAt(const BlitSurface& dst, int32_t x, int32_t y, const BlitSurface& src);
// The float and half branch of BlitPixels.
void BlitFloatPixels(const BlitSurface& dst, const BlitSurface& src, BlitMode mode);
