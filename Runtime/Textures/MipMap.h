// Mip chains built on the CPU and image edges padded out past the used rectangle. Pure functions; any thread.
#pragma once

#include <cstdint>

#include "Runtime/Textures/ImageView.h"

// data holds level 0 and room for the whole chain; levels follow each other, each level's slices one after
// the other. Each level is the bilinear half of the one above; volume slices are averaged in pairs byte by
// byte. Half-float data is left as it was (the bilinear blitter refuses it).
void CreateMipMap(uint8_t* data, int32_t width, int32_t height, int32_t depth, TextureFormat format);
// Repeats column usedWidth-1 to the right and row usedHeight-1 upwards over the rest of the view.
void PadImageEdges(const ImageView& view, int32_t usedWidth, int32_t usedHeight);
