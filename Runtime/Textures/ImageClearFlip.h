// In-place operations on a blitter surface: clearing chosen channels to one colour and flipping rows.
#pragma once

#include <cstdint>

#include "Runtime/Textures/ImageBlitter.h"

// Channel selection of ClearPixels: bit 0 writes R, G and B; bit 1 writes alpha; other bits are ignored.
enum ClearChannels : int32_t
{
    kClearColor = 1,
    kClearAlpha = 2,
};

// color is 0xAARRGGBB. Float and half surfaces are refused with an error and left unchanged.
void ClearPixels(const BlitSurface& surface, uint32_t color, int32_t channels);
// Every pixel p of the run becomes value | (p & keepMask); bytesPerPixel 1 to 4.
void FillMaskedRun(uint8_t* pixels, int32_t count, uint32_t value, uint32_t keepMask, int bytesPerPixel);
// Turns the surface upside down by swapping rows; nothing happens for one row or an empty surface.
void FlipPixelsY(const BlitSurface& surface);
// Swaps count elements of elementBytes (1, 2, 3 or 4) between the two rows.
void SwapRowRun(uint8_t* a, uint8_t* b, int32_t count, int elementBytes);
