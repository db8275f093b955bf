// BlitPixels and its float branch.
//
// Rules kept: scaled blits refuse sources of 32768 pixels or more on an axis (their 16.16 coordinates would
// overflow); float and half conversions between images of different sizes convert the overlap only.
#include "Runtime/Textures/ImageBlitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Runtime/Log/Log.h"
#include "Runtime/Textures/HalfFloat.h"
#include "Runtime/Textures/RowBlitter.h"

namespace
{
// A surface owning (width * height + 1) pixels, one spare pixel after the last row; not initialised.
struct TemporarySurface
{
    // Points into buffer, so it must not be used after this object is gone. The unique_ptr makes
    // the struct non-copyable, which keeps two surfaces from owning the same pixels.
    BlitSurface surface;
    std::unique_ptr<uint8_t[]> buffer;

    TemporarySurface(int32_t width, int32_t height, const PixelLayout& layout)
    {
        const size_t bpp = static_cast<size_t>(layout.BytesPerPixel());
        buffer.reset(new uint8_t[(static_cast<size_t>(width) * height + 1) * bpp]);
        surface.width = width;
        surface.height = height;
        surface.rowBytes = static_cast<int32_t>(width * bpp);
        surface.layout = layout;
        surface.pixels = buffer.get();
    }
};

const char* const kDifferentFormatsMessage =
    "Bilinear floating-point blitter is not supported for different pixel formats";
const char* const kOnlyRGBAFloatMessage = "Bilinear floating-point blitter is only supported for RGBA float formats";

void ReportDifferentFormats() { ErrorString(kDifferentFormatsMessage, 0, 488); }
void ReportOnlyRGBAFloat() { ErrorString(kOnlyRGBAFloatMessage, 0, 493); }

struct AxisStep
{
    uint32_t start;
    uint32_t step;
};

// Maps destination index n to the 16.16 source coordinate start + n * step. Needs d > 0 and s <
// 32768, or s << 16 leaves the signed range. Steps are rounded down, so the last coordinate stays
// inside the source.
AxisStep ComputeAxis(int32_t s, int32_t d, bool bilinear)
{
    const int32_t sFixed = s << 16;
    if (!bilinear)
    {
        // Point sampling starts half a step in, at the middle of the area each destination pixel
        // covers. From 2 to 4 pixels the step is 0x8000 and the start 0x4000, which picks source
        // pixels 0, 0, 1, 1.
        const int32_t step = sFixed / d;
        return {static_cast<uint32_t>(step >> 1), static_cast<uint32_t>(step)};
    }
    if (d < s)
    {
        // Shrinking also takes the middle of each area, less half a pixel because the fraction
        // blends a pixel with its right neighbour. From 4 to 2 the coordinates are 0.5 and 2.5,
        // the averages of pixels 0 and 1 and of 2 and 3. The step is at least 0x10000 here, so the
        // start is not negative.
        const int32_t step = sFixed / d;
        return {static_cast<uint32_t>((step >> 1) - 0x8000), static_cast<uint32_t>(step)};
    }
    // Enlarging pins the first and last pixels of both images to each other: from 2 to 3 the step
    // is 0x8000 and the coordinates are 0, 0.5 and 1. An axis of equal size gets a step of exactly
    // 1.0. The inner test avoids dividing by zero for a single destination pixel.
    return {0, static_cast<uint32_t>((sFixed - 0x10000) / (d > 1 ? d - 1 : 1))};
}

// True for the layouts that the byte loops below address directly, one whole byte per channel.
// Other integer layouts are converted by way of a BGRA32 surface.
bool IsByteLayout(const PixelLayout& l)
{
    static const PixelLayout layouts[] = {GetPixelFormatLayout(kTexFormatBGRA32),
                                          GetPixelFormatLayout(kTexFormatARGB32), GetPixelFormatLayout(kTexFormatBGR24),
                                          GetPixelFormatLayout(kTexFormatRGB24)};
    for (const PixelLayout& b : layouts)
        if (PixelLayout::Equals(l, b))
            return true;
    return false;
}

// Float and half layouts: one bit at the channel's element index, in the order R, G, B, A.
int ElementIndex(uint32_t mask) { return __builtin_ctz(mask); }

// Puts the masks in R, G, B, A order so that the pixel loops can pair channels by index. A zero
// mask means the layout lacks that channel.
void ChannelMasks(const PixelLayout& l, uint32_t (&masks)[4])
{
    masks[0] = l.rMask;
    masks[1] = l.gMask;
    masks[2] = l.bMask;
    masks[3] = l.aMask;
}

// Calls fn(destination pixel, source pixel, destination masks, source masks) over the overlap of the images.
template <class PixelFunction>
void ForEachOverlapPixel(const BlitSurface& dst, const BlitSurface& src, PixelFunction fn)
{
    uint32_t dm[4], sm[4];
    ChannelMasks(dst.layout, dm);
    ChannelMasks(src.layout, sm);
    const int dbpp = dst.layout.BytesPerPixel(), sbpp = src.layout.BytesPerPixel();
    // Only the common top-left area is visited; destination pixels beyond it keep their old
    // values.
    const int w = std::min(dst.width, src.width), h = std::min(dst.height, src.height);
    for (int y = 0; y < h; ++y)
    {
        uint8_t* d = dst.pixels + static_cast<size_t>(y) * dst.rowBytes;
        const uint8_t* s = src.pixels + static_cast<size_t>(y) * src.rowBytes;
        for (int x = 0; x < w; ++x, d += dbpp, s += sbpp)
            fn(d, s, dm, sm);
    }
}

// The value is copied with memcpy, so p needs no alignment. e counts elements, not bytes.
void WriteElement(uint8_t* p, int e, bool half, float v)
{
    if (half)
    {
        const uint16_t hv = FloatToHalf(v);
        std::memcpy(p + e * 2, &hv, 2);
    }
    else
        std::memcpy(p + e * 4, &v, 4);
}

// 8-bit channels times the single-precision constant nearest 1/255; a channel the source lacks gives 1.0.
void ByteToFloatPixels(const BlitSurface& dst, const BlitSurface& src)
{
    // With this constant 255 gives exactly 1.0 after rounding, so a full byte and a missing
    // channel, which is read as 255 below, end up equal.
    const uint32_t inv255Bits = 0x3B808081u;
    float inv255;
    std::memcpy(&inv255, &inv255Bits, 4);
    const bool half = dst.layout.IsHalf();
    ForEachOverlapPixel(dst, src,
                        [&](uint8_t* d, const uint8_t* s, const uint32_t* dm, const uint32_t* sm)
                        {
                            for (int c = 0; c < 4; ++c)
                                if (dm[c] != 0)
                                {
                                    // The top bit of a mask gives the byte that holds the channel:
                                    // for 0xFF0000 that is bit 23, and 23 / 8 is byte 2. This
                                    // holds only for layouts accepted by IsByteLayout.
                                    const uint32_t b = sm[c] != 0 ? s[HighestBit(sm[c]) / 8] : 255;
                                    WriteElement(d, ElementIndex(dm[c]), half, static_cast<float>(b) * inv255);
                                }
                        });
}

uint8_t FloatToByte(float v)
{
    // NaN has to be caught by name, since it fails both range comparisons and would reach the
    // cast, where its conversion to an integer is undefined.
    if (std::isnan(v) || v < 0.0f)
        return 0;
    if (v > 1.0f)
        return 255;
    // Adding one half rounds to nearest: 0.5 becomes 127.5, then 128.
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

float ReadElement(const uint8_t* p, int e, bool half)
{
    if (half)
    {
        uint16_t h;
        std::memcpy(&h, p + e * 2, 2);
        return HalfToFloat(h);
    }
    float f;
    std::memcpy(&f, p + e * 4, 4);
    return f;
}

// The destination must have one of the byte layouts, because each channel is stored as one whole
// byte. Channels the source lacks become 255, so colour without alpha turns opaque.
void FloatToBytePixels(const BlitSurface& dst, const BlitSurface& src)
{
    const bool half = src.layout.IsHalf();
    ForEachOverlapPixel(dst, src,
                        [&](uint8_t* d, const uint8_t* s, const uint32_t* dm, const uint32_t* sm)
                        {
                            for (int c = 0; c < 4; ++c)
                                if (dm[c] != 0)
                                    d[HighestBit(dm[c]) / 8] =
                                        sm[c] != 0 ? FloatToByte(ReadElement(s, ElementIndex(sm[c]), half)) : 255;
                        });
}

void ConvertToFloatLayout(const BlitSurface& dst, const BlitSurface& src)
{
    if (IsByteLayout(src.layout))
    {
        ByteToFloatPixels(dst, src);
        return;
    }
    // The temporary has the source's size, so this blit does not scale. Both of its layouts are
    // integer, so BlitPixels uses the row functions and does not come back to the float branch.
    TemporarySurface t(src.width, src.height, GetPixelFormatLayout(kTexFormatBGRA32));
    BlitPixels(t.surface, src, BlitExact);
    ByteToFloatPixels(dst, t.surface);
}

void ConvertFromFloatLayout(const BlitSurface& dst, const BlitSurface& src)
{
    if (IsByteLayout(dst.layout))
    {
        FloatToBytePixels(dst, src);
        return;
    }
    TemporarySurface t(dst.width, dst.height, GetPixelFormatLayout(kTexFormatBGRA32));
    FloatToBytePixels(t.surface, src);
    BlitPixels(dst, t.surface, BlitExact);
}

void ConvertFloatChannels(const BlitSurface& dst, const BlitSurface& src)
{
    const bool dHalf = dst.layout.IsHalf(), sHalf = src.layout.IsHalf();
    ForEachOverlapPixel(dst, src,
                        [&](uint8_t* d, const uint8_t* s, const uint32_t* dm, const uint32_t* sm)
                        {
                            for (int c = 0; c < 4; ++c)
                            {
                                if (dm[c] == 0)
                                    continue;
                                const int de = ElementIndex(dm[c]);
                                // Elements of the same width are copied as bits, which keeps
                                // negative zeros and NaN payloads that a trip through FloatToHalf
                                // could change. Differing widths go through float, and a missing
                                // source channel becomes 1.0.
                                if (sm[c] != 0 && dHalf == sHalf)
                                {
                                    const int size = dHalf ? 2 : 4;
                                    std::memcpy(d + de * size, s + ElementIndex(sm[c]) * size, size);
                                }
                                else
                                    WriteElement(d, de, dHalf,
                                                 sm[c] != 0 ? ReadElement(s, ElementIndex(sm[c]), sHalf) : 1.0f);
                            }
                        });
}

// Each product and sum rounded on its own, in this order (ISO C++ mode keeps the compiler from fusing them).
void ScaleFloatBilinear(const BlitSurface& dst, const BlitSurface& src)
{
    // The loop below blends element by element without looking at masks, which is right only when
    // both images keep the same channel in the same place.
    if (!PixelLayout::Equals(dst.layout, src.layout))
    {
        ReportDifferentFormats();
        return;
    }
    // 128 bits are the four floats per pixel that the inner loop reads and writes.
    if (dst.layout.BitsPerPixel() != 128)
    {
        ReportOnlyRGBAFloat();
        return;
    }
    if (src.width >= 32768 || src.height >= 32768)
        return;
    const AxisStep ax = ComputeAxis(src.width, dst.width, true);
    const AxisStep ay = ComputeAxis(src.height, dst.height, true);
    // A power of two, so turning a 16-bit fraction into a float is exact.
    const float inv = 1.0f / 65536.0f;
    for (int32_t r = 0; r < dst.height; ++r)
    {
        const uint32_t y = ay.start + static_cast<uint32_t>(r) * ay.step;
        const float fy = static_cast<float>(y & 0xFFFF) * inv;
        const int32_t sy = static_cast<int32_t>(y >> 16);
        const float* row0 = reinterpret_cast<const float*>(src.pixels + static_cast<size_t>(sy) * src.rowBytes);
        // The last source row stands in for the row below it, so nothing past the image is read.
        const float* row1 =
            sy + 1 < src.height
                ? reinterpret_cast<const float*>(src.pixels + static_cast<size_t>(sy + 1) * src.rowBytes)
                : row0;
        float* out = reinterpret_cast<float*>(dst.pixels + static_cast<size_t>(r) * dst.rowBytes);
        for (int32_t j = 0; j < dst.width; ++j)
        {
            const uint32_t x = ax.start + static_cast<uint32_t>(j) * ax.step;
            const uint32_t i = x >> 16;
            const float fx = static_cast<float>(x & 0xFFFF) * inv;
            // With a zero fraction the right neighbour has no weight and is not read. Enlarging
            // depends on this: its last coordinate can be exactly the last pixel, where i + 1
            // would be outside the row.
            const uint32_t i1 = (x & 0xFFFF) != 0 ? i + 1 : i;
            for (int e = 0; e < 4; ++e)
            {
                const float a = row0[i * 4 + e] * (1.0f - fx);
                const float b = row0[i1 * 4 + e] * fx;
                const float c = row1[i * 4 + e] * (1.0f - fx);
                const float d = row1[i1 * 4 + e] * fx;
                const float topSum = a + b;
                const float bottomSum = c + d;
                const float t = (1.0f - fy) * topSum;
                const float u = fy * bottomSum;
                out[j * 4 + e] = t + u;
            }
        }
    }
}
} // namespace

// Works with inclusive right and bottom edges, hence the -1 and +1. Rectangles {0, 0, 4, 4} and
// {2, -1, 4, 3} give x = 2, y = 0, right = 3, bottom = 1, so a 2 by 2 overlap. Rectangles that
// only touch give a size of 0 and return false.
bool IntersectRects(BlitRect& out, const BlitRect& a, const BlitRect& b)
{
    out.x = std::max(a.x, b.x);
    out.y = std::max(a.y, b.y);
    const int32_t right = std::min(a.x + a.width - 1, b.x + b.width - 1);
    const int32_t bottom = std::min(a.y + a.height - 1, b.y + b.height - 1);
    out.width = right - out.x + 1;
    out.height = bottom - out.y + 1;
    return out.width > 0 && out.height > 0;
}

void BlitFloatPixels(const BlitSurface& dst, const BlitSurface& src, BlitMode mode)
{
    // In BlitExact mode a difference in size is no scaling: the conversions then cover the
    // overlap. Point and bilinear requests both end in ScaleFloatBilinear, so float images have no
    // point sampling.
    const bool scale =
        (dst.width != src.width || dst.height != src.height) && (mode == BlitPoint || mode == BlitBilinear);
    const PixelLayout& dl = dst.layout;
    const PixelLayout& sl = src.layout;
    const bool dFloat = dl.IsFloat() || dl.IsHalf(), sFloat = sl.IsFloat() || sl.IsHalf();
    if (sl.IsInteger() && dFloat)
    {
        if (!scale)
            ConvertToFloatLayout(dst, src);
        else
        {
            // Converting to the destination's layout comes first, because ScaleFloatBilinear
            // accepts only equal layouts. The filter therefore works on floats and not on bytes.
            TemporarySurface t(src.width, src.height, dl);
            ConvertToFloatLayout(t.surface, src);
            if (dl.IsFloat())
                ScaleFloatBilinear(dst, t.surface);
            else
                ReportOnlyRGBAFloat();
        }
        return;
    }
    if (sFloat && dl.IsInteger())
    {
        if (!scale)
            ConvertFromFloatLayout(dst, src);
        else if (sl.IsFloat())
        {
            // Here scaling comes first, in the source's own float layout, and the conversion to
            // integer last, so that values are rounded to integers after filtering and not before.
            TemporarySurface t(dst.width, dst.height, sl);
            ScaleFloatBilinear(t.surface, src);
            ConvertFromFloatLayout(dst, t.surface);
        }
        else
            ReportOnlyRGBAFloat();
        return;
    }
    if (sFloat && dFloat)
    {
        if (!scale)
            ConvertFloatChannels(dst, src);
        else if (sl.IsHalf() && dl.IsHalf())
            ReportOnlyRGBAFloat();
        else if (sl.IsHalf() != dl.IsHalf())
            ReportDifferentFormats();
        else
            ScaleFloatBilinear(dst, src);
    }
    // Layouts of no kind (compressed and unknown formats): nothing to do.
}

void BlitPixels(const BlitSurface& dst, const BlitSurface& src, BlitMode mode)
{
    if (dst.IsEmpty() || src.IsEmpty())
        return;
    const bool equal = PixelLayout::Equals(src.layout, dst.layout);
    const bool differ = src.width != dst.width || src.height != dst.height;
    // The kind collects the work needed. Equal layouts with equal sizes, or with BlitExact, give
    // 0, a plain copy; a bilinear blit from 4 by 4 to 2 by 2 in one layout gives RowOpScale and
    // RowOpBilinear.
    int32_t kind = (equal ? 0 : RowOpConvert) | (mode == BlitPoint && differ ? RowOpScale : 0) |
                   (mode == BlitBilinear && differ ? (RowOpScale | RowOpBilinear) : 0);
    const int32_t rows = std::min(src.height, dst.height);
    const int32_t cols = std::min(src.width, dst.width);
    if (kind == 0)
    {
        // Reached by float images too, since equal layouts need no conversion whatever their kind.
        // memmove allows a source row to overlap its destination row.
        const size_t bytes = static_cast<size_t>(cols) * dst.layout.BytesPerPixel();
        for (int32_t r = 0; r < rows; ++r)
            std::memmove(dst.pixels + static_cast<size_t>(r) * dst.rowBytes,
                         src.pixels + static_cast<size_t>(r) * src.rowBytes, bytes);
        return;
    }
    if (!src.layout.IsInteger() || !dst.layout.IsInteger())
    {
        BlitFloatPixels(dst, src, mode);
        return;
    }
    // A blit that converts and scales uses point sampling. The flag must go before the row
    // function is built and the axes are computed, so that both agree on the sampling.
    if (kind & RowOpConvert)
        kind &= ~RowOpBilinear;
    RowBlitter blitter;
    BuildRowBlitter(blitter, dst.layout, src.layout, kind);
    // Without a row function for this pair of layouts the destination stays as it was.
    if (!blitter.row)
        return;
    BlitRowJob job;
    if (!(kind & RowOpScale))
    {
        job.count = cols;
        for (int32_t r = 0; r < rows; ++r)
        {
            job.dst = dst.pixels + static_cast<size_t>(r) * dst.rowBytes;
            job.src = src.pixels + static_cast<size_t>(r) * src.rowBytes;
            blitter.row(blitter, job);
        }
        return;
    }
    // 16.16 coordinates: refuse sources whose size << 16 does not fit.
    if (src.width >= 32768 || src.height >= 32768)
        return;
    const bool bilinear = (kind & RowOpBilinear) != 0;
    const AxisStep ax = ComputeAxis(src.width, dst.width, bilinear);
    const AxisStep ay = ComputeAxis(src.height, dst.height, bilinear);
    // The horizontal stepping is the same for the whole image, so it is set once; the loop changes
    // only the row pointers and the vertical fraction.
    job.count = dst.width;
    job.xStart = ax.start;
    job.xStep = ax.step;
    for (int32_t r = 0; r < dst.height; ++r)
    {
        const uint32_t y = ay.start + static_cast<uint32_t>(r) * ay.step;
        const int32_t sy = static_cast<int32_t>(y >> 16);
        job.dst = dst.pixels + static_cast<size_t>(r) * dst.rowBytes;
        job.src = src.pixels + static_cast<size_t>(sy) * src.rowBytes;
        // On the last source row both pointers name the same row, so a bilinear row function
        // blends it with itself and stays inside the image.
        job.nextSrc = sy + 1 < src.height ? job.src + src.rowBytes : job.src;
        job.yFraction = y & 0xFFFF;
        blitter.row(blitter, job);
    }
}

void BlitPixelsAt(const BlitSurface& dst, int32_t x, int32_t y, const BlitSurface& src)
{
    BlitRect r;
    // The overlap is in destination coordinates; x and y may be negative or past the edge.
    if (!IntersectRects(r, {0, 0, dst.width, dst.height}, {x, y, src.width, src.height}))
        return;
    if (dst.pixels == nullptr || src.pixels == nullptr)
        return;
    BlitSurface d = dst, s = src;
    d.width = s.width = r.width;
    d.height = s.height = r.height;
    d.pixels =
        dst.pixels + static_cast<size_t>(r.y) * dst.rowBytes + static_cast<size_t>(r.x) * dst.layout.BytesPerPixel();
    // Subtracting the placement gives the source position. With x = -2 the overlap starts at
    // destination column 0 and source column 2, so the two columns cut off on the left are
    // skipped.
    s.pixels = src.pixels + static_cast<size_t>(r.y - y) * src.rowBytes +
               static_cast<size_t>(r.x - x) * src.layout.BytesPerPixel();
    BlitPixels(d, s, BlitExact);
}
