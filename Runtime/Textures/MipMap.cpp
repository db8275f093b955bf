// CreateMipMap and PadImageEdges over image views and the bilinear blitter.
#include "Runtime/Textures/MipMap.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Builds mip levels in place and fills the unused part of an image from its edge pixels.
// CreateMipMap walks down the chain and uses each finished level as the source of the next, so the
// levels must be written in order. PadImageEdges works inside the view's own pixels and allocates
// nothing.
void CreateMipMap(uint8_t* data, int32_t width, int32_t height, int32_t depth, TextureFormat format)
{
    const int levels = CalculateMipMapCount3D(width, height, depth);
    const int32_t bpp = GetBytesPerPixel(format);
    if (levels < 2 || data == nullptr)
        return;
    std::vector<uint8_t> scratch;
    int32_t w = width, h = height, d = depth;
    uint8_t* level = data;
    for (int l = 0; l < levels - 1; ++l)
    {
        const int32_t nw = std::max(1, w / 2), nh = std::max(1, h / 2), nd = std::max(1, d / 2);
        // A 4 x 2 level at 4 bytes per pixel takes 32 bytes, so the next level starts at offset 32
        // and the one after it at 40.
        uint8_t* next = level + static_cast<size_t>(w) * h * d * bpp;
        const size_t sliceBytes = static_cast<size_t>(w) * h * bpp, nextSliceBytes = static_cast<size_t>(nw) * nh * bpp;
        if (d == 1)
        {
            ImageView target(nw, nh, nw * bpp, format, next);
            target.BlitImage(ImageView(w, h, w * bpp, format, level), BlitBilinear);
        }
        else
        {
            // Sized at the first volume level; later slices are no larger, so the buffer is
            // reused.
            if (scratch.empty())
                scratch.resize(static_cast<size_t>(bpp) + nextSliceBytes);
            // Slice k comes from source slices 2k and 2k + 1: with d = 4, slice 1 averages slices
            // 2 and 3.
            for (int32_t k = 0; k < nd; ++k)
            {
                uint8_t* slice = next + k * nextSliceBytes;
                ImageView target(nw, nh, nw * bpp, format, slice);
                ImageView temp(nw, nh, nw * bpp, format, scratch.data());
                target.BlitImage(ImageView(w, h, w * bpp, format, level + 2 * k * sliceBytes), BlitBilinear);
                temp.BlitImage(ImageView(w, h, w * bpp, format, level + (2 * k + 1) * sliceBytes), BlitBilinear);
                for (size_t i = 0; i < nextSliceBytes; ++i)
                    slice[i] = static_cast<uint8_t>((slice[i] + scratch[i]) >> 1);
            }
        }
        level = next;
        w = nw;
        h = nh;
        d = nd;
    }
}

void PadImageEdges(const ImageView& view, int32_t usedWidth, int32_t usedHeight)
{
    uint8_t* pixels = view.GetImageData();
    const int32_t width = view.GetWidth(), height = view.GetHeight();
    // A used size of 0 would make the copies below read from column or row -1.
    if (pixels == nullptr || usedWidth < 1 || usedHeight < 1)
        return;
    usedWidth = std::min(usedWidth, width);
    usedHeight = std::min(usedHeight, height);
    const int32_t bpp = GetBytesPerPixel(view.GetFormat());
    const size_t rowBytes = static_cast<size_t>(view.GetRowBytes());
    // Columns go first, so that the last used row is complete when it is copied to the rows after
    // it. With usedWidth 5 and width 8, columns 5 to 7 repeat column 4.
    for (int32_t y = 0; y < usedHeight; ++y)
    {
        uint8_t* row = pixels + y * rowBytes;
        for (int32_t x = usedWidth; x < width; ++x)
            std::memcpy(row + x * bpp, row + (usedWidth - 1) * bpp, bpp);
    }
    const uint8_t* last = pixels + (usedHeight - 1) * rowBytes;
    for (int32_t y = usedHeight; y < height; ++y)
        std::memcpy(pixels + y * rowBytes, last, static_cast<size_t>(width) * bpp);
}
