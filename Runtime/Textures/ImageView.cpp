// ImageView, Image and the per-pixel readers and writers.
#include "Runtime/Textures/ImageView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Runtime/Log/Log.h"
#include "Runtime/Textures/ImageClearFlip.h"

namespace
{
// Create and Image::Allocate both test with this, so a buffer is allocated only for formats whose
// pixels a view will keep.
bool HasPixelLayout(TextureFormat format) { return !GetPixelFormatLayout(format).IsEmpty(); }

// The readers test this ahead of their other format checks, so these three formats give white
// without an error, while other compressed formats log one.
bool IsDXTFormat(TextureFormat f) { return f == kTexFormatDXT1 || f == kTexFormatDXT3 || f == kTexFormatDXT5; }

const char* const kUnsupportedReadFormat =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";
const char* const kUnsupportedWriteFormat = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";

// Maps any coordinate into 0..size-1, by clamping or by wrapping. With size 4, -1 becomes 0 when
// clamped and 3 when wrapped; 5 becomes 3 or 1.
int32_t AddressCoordinate(int32_t v, int32_t size, bool clamp)
{
    // An empty side must leave here: std::clamp would get an upper bound below its lower one, and
    // the remainder would divide by zero.
    if (size < 1)
        return 0;
    if (clamp)
        return std::clamp(v, 0, size - 1);
    const int32_t m = v % size;
    // The C++ remainder takes the sign of the dividend, so -1 % 4 is -1 and needs one size added
    // to give 3.
    return m < 0 ? m + size : m;
}

// Red goes to the lowest byte and alpha to the highest. Each argument must already fit in 8 bits,
// since nothing is masked and a larger value would spill into the next channel.
uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

// Uncompressed formats GetImagePixel reads; false for every other format.
bool ReadPixel32(const uint8_t* data, int32_t width, TextureFormat format, int32_t x, int32_t y, uint32_t& out)
{
    const int32_t bpp = GetBytesPerPixel(format);
    // Rows are taken as tightly packed, width x bytes per pixel, with no separate row size. x and
    // y must already be inside the image, as no bounds are checked here. The size_t cast keeps the
    // offset of a large image from overflowing 32 bits.
    const uint8_t* p = data + (static_cast<size_t>(y) * width + x) * bpp;
    switch (format)
    {
    case kTexFormatAlpha8:
        out = Pack(255, 255, 255, p[0]);
        return true;
    case kTexFormatRGB24:
        out = Pack(p[0], p[1], p[2], 255);
        return true;
    case kTexFormatRGBA32:
        out = Pack(p[0], p[1], p[2], p[3]);
        return true;
    case kTexFormatARGB32:
        out = Pack(p[1], p[2], p[3], p[0]);
        return true;
    case kTexFormatBGRA32:
        out = Pack(p[2], p[1], p[0], p[3]);
        return true;
    case kTexFormatRGB565:
    {
        const uint32_t w = p[0] | p[1] << 8;
        const uint32_t r = w >> 11, g = (w >> 5) & 63, b = w & 31;
        // The top bits of each channel are repeated in the freed low bits, so the full range is
        // reached: 31 gives 248 | 7 = 255 and 0 stays 0, where a plain shift would stop at 248.
        out = Pack(r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2, 255);
        return true;
    }
    case kTexFormatARGB4444:
        // A channel in a byte's low nibble is widened (x 17); one in the high nibble keeps its 4 bits.
        out = Pack((p[1] & 15) * 17, p[0] & 0xF0, (p[0] & 15) * 17, p[1] & 0xF0);
        return true;
    case kTexFormatRGBA4444:
        out = Pack(p[1] & 0xF0, (p[1] & 15) * 17, p[0] & 0xF0, (p[0] & 15) * 17);
        return true;
    default:
        return false;
    }
}

// Unpacks the order made by Pack. Dividing by 255 maps a full byte to exactly 1.0, and
// ChannelValue with maximum 255 turns the result back into the same byte.
ColorRGBAf ToColor(uint32_t c)
{
    return ColorRGBAf((c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f, (c >> 24) / 255.0f);
}

// Narrower than what ReadPixel32 can decode: the 565 and 4444 formats are left out. Each format
// listed here must have a case there, because the bilinear reader ignores its return value.
bool IsBilinearReadable(TextureFormat f)
{
    return f == kTexFormatAlpha8 || f == kTexFormatRGB24 || f == kTexFormatRGBA32 || f == kTexFormatARGB32 ||
           f == kTexFormatBGRA32;
}

// Adds RGB565 for the rectangle reader, which also ignores the result of ReadPixel32, so the same
// rule holds for this list.
bool IsRectReadable(TextureFormat f) { return IsBilinearReadable(f) || f == kTexFormatRGB565; }

// Logs the last applicable out-of-bounds message; false when the rectangle leaves the image.
bool CheckRectInside(int32_t width, int32_t height, int32_t x, int32_t y, int32_t w, int32_t h, bool detailed)
{
    char buffer[128];
    std::string message;
    // The four tests run in turn and each overwrites the message, so a rectangle that fails
    // several reports only the last. Non-positive w and h are not caught here; both callers refuse
    // them first.
    if (x < 0)
    {
        std::snprintf(buffer, sizeof buffer, "Texture rectangle is out of bounds (%d < 0)", x);
        message = buffer;
    }
    if (y < 0)
    {
        std::snprintf(buffer, sizeof buffer, "Texture rectangle is out of bounds (%d < 0)", y);
        message = buffer;
    }
    // The sum is made in 64 bits: x = 2147483647 with w = 1 would overflow an int32_t and could
    // pass as inside.
    if (static_cast<int64_t>(x) + w > width)
    {
        std::snprintf(buffer, sizeof buffer, "Texture rectangle is out of bounds (%d + %d > %d)", x, w, width);
        message = buffer;
    }
    if (static_cast<int64_t>(y) + h > height)
    {
        std::snprintf(buffer, sizeof buffer, "Texture rectangle is out of bounds (%d + %d > %d)", y, h, height);
        message = buffer;
    }
    if (message.empty())
        return true;
    ErrorString(detailed ? message : std::string("Texture rectangle is out of bounds"));
    return false;
}

// Converts a 0..1 channel to 0..maximum, rounded to nearest: 0.5 with maximum 255 is 127.5 + 0.5,
// giving 128.
uint32_t ChannelValue(float v, uint32_t maximum)
{
    // Written as a negated comparison so that NaN also gives 0; converting NaN to an integer is
    // undefined.
    if (!(v >= 0.0f))
        return 0;
    if (v > 1.0f)
        return maximum;
    return static_cast<uint32_t>(v * static_cast<float>(maximum) + 0.5f);
}
} // namespace

void ImageView::Create(int32_t width, int32_t height, int32_t rowBytes, TextureFormat format, void* pixels)
{
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = rowBytes;
    // Only the pointer is dropped when the pixels are refused; size, row bytes and format stay as
    // passed. Test GetImageData for null, not the width or height, to learn whether there is an
    // image.
    m_Image = pixels != nullptr && width > 0 && height > 0 && HasPixelLayout(format) ? static_cast<uint8_t*>(pixels)
                                                                                     : nullptr;
}

ImageView ImageView::GetRect(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    if (m_Image == nullptr)
        return ImageView(0, 0, 0, m_Format, nullptr);
    // The corner is clamped before the size, so m_Width - x cannot be negative. In a view 10 wide,
    // x = 8 with width 5 gives width 2; x = 12 becomes 10 with width 0, and the result then has no
    // pixels.
    x = std::clamp(x, 0, m_Width);
    y = std::clamp(y, 0, m_Height);
    width = std::clamp(width, 0, m_Width - x);
    height = std::clamp(height, 0, m_Height - y);
    uint8_t* p = m_Image + static_cast<size_t>(y) * m_RowBytes + static_cast<size_t>(x) * GetBytesPerPixel(m_Format);
    // The parent's row bytes are passed on, so stepping a row in the part lands on the parent's
    // next row. The result points into the parent's memory and must not outlive it.
    return ImageView(width, height, m_RowBytes, m_Format, p);
}

BlitSurface ImageView::ToSurface() const
{
    BlitSurface s;
    s.width = m_Width;
    s.height = m_Height;
    s.rowBytes = m_RowBytes;
    s.layout = GetPixelFormatLayout(m_Format);
    s.pixels = m_Image;
    return s;
}

void ImageView::BlitImage(const ImageView& source, BlitMode mode)
{
    if (m_Image == nullptr || source.m_Image == nullptr)
        return;
    BlitPixels(ToSurface(), source.ToSurface(), mode);
}

void ImageView::BlitImageAt(int32_t x, int32_t y, const ImageView& source)
{
    if (m_Image == nullptr || source.m_Image == nullptr)
        return;
    BlitPixelsAt(ToSurface(), x, y, source.ToSurface());
}

void ImageView::ClearImage(const ColorRGBA32& color, int32_t channels)
{
    if (m_Image == nullptr)
        return;
    // The blitter's clear takes the colour as 0xAARRGGBB, not in the 0xAABBGGRR order of Pack: r
    // 255, g 128, b 0, a 255 becomes 0xFFFF8000.
    const uint32_t word = static_cast<uint32_t>(color.a) << 24 | static_cast<uint32_t>(color.r) << 16 |
                          static_cast<uint32_t>(color.g) << 8 | color.b;
    ClearPixels(ToSurface(), word, channels);
}

void ImageView::FlipY()
{
    if (m_Image != nullptr)
        FlipPixelsY(ToSurface());
}

// The buffer comes from std::aligned_alloc, so it has to go back through std::free and not delete.
void Image::FreeBuffer::operator()(uint8_t* p) const { std::free(p); }

Image::Image(int32_t width, int32_t height, TextureFormat format) { Allocate(width, height, format); }

void Image::Allocate(int32_t width, int32_t height, TextureFormat format)
{
    // The old buffer is freed before the new one is requested, so the two never exist together and
    // the old contents are lost. Until Create runs below, m_Image still holds the old address, so
    // each path has to reach it.
    m_Buffer.reset();
    const int32_t rowBytes = GetRowBytesFromWidthAndFormat(width, format);
    uint8_t* buffer = nullptr;
    if (width > 0 && height > 0 && HasPixelLayout(format))
    {
        const size_t size = static_cast<size_t>(rowBytes) * height + GetImagePaddingBytes();
        // aligned_alloc wants a size that is a multiple of the alignment, hence the rounding up:
        // 100 bytes become 112. The memory is not cleared. If the allocation fails, the null
        // pointer reaches Create and the image has no pixels.
        buffer = static_cast<uint8_t*>(std::aligned_alloc(16, (size + 15) & ~static_cast<size_t>(15)));
        m_Buffer.reset(buffer);
    }
    Create(width, height, rowBytes, format, buffer);
}

void Image::ReformatImage(int32_t width, int32_t height, TextureFormat format, bool exactSize)
{
    // The old size comes from the current description, not from what was really allocated. After a
    // buffer is reused for a smaller picture, growing back to the first size allocates again.
    const int64_t oldSize = static_cast<int64_t>(m_Height) * m_RowBytes + GetBytesPerPixel(m_Format);
    const int32_t rowBytes = GetRowBytesFromWidthAndFormat(width, format);
    const int64_t newSize = static_cast<int64_t>(height) * rowBytes + GetBytesPerPixel(format);
    const bool keep = m_Buffer && (exactSize ? oldSize == newSize : oldSize >= newSize);
    if (!keep)
    {
        Allocate(width, height, format);
        return;
    }
    // Nothing is moved or converted; the same bytes get a new description. With a zero width or
    // height the buffer stays owned, but the view reports no pixels.
    Create(width, height, rowBytes, format, m_Buffer.get());
}

void Image::ReformatAndBlit(int32_t width, int32_t height, TextureFormat format, BlitMode mode)
{
    // The new image is filled while the old pixels still exist, because the blit reads them. If
    // this image has no pixels the blit does nothing, and the new buffer keeps undefined contents.
    Image target(width, height, format);
    target.BlitImage(*this, mode);
    m_Buffer = std::move(target.m_Buffer);
    // Moving the buffer frees the old one but does not touch the view's own pointer, so Create has
    // to follow to point it at the new pixels.
    Create(width, height, target.m_RowBytes, format, m_Buffer.get());
}

void Image::ReformatAndBlitIfChanged(int32_t width, int32_t height, TextureFormat format, BlitMode mode)
{
    if (width != m_Width || height != m_Height || format != m_Format)
        ReformatAndBlit(width, height, format, mode);
}

uint32_t GetImagePixel(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, bool clamp, int32_t x,
                       int32_t y)
{
    x = AddressCoordinate(x, width, clamp);
    y = AddressCoordinate(y, height, clamp);
    // DXT blocks are not decoded here; their texels read as white.
    if (IsDXTFormat(format))
        return 0xFFFFFFFFu;
    uint32_t c = 0;
    // The order matters: the size tests come before ReadPixel32, so an empty image is refused
    // without a byte being read.
    if (IsCompressedTextureFormat(format) || width < 1 || height < 1 || !ReadPixel32(data, width, format, x, y, c))
    {
        ErrorString(kUnsupportedReadFormat);
        return 0xFFFFFFFFu;
    }
    return c;
}

ColorRGBAf GetImagePixelBilinear(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, bool clamp,
                                 float u, float v)
{
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    if (IsDXTFormat(format))
        return white;
    if (!IsBilinearReadable(format) || width < 1 || height < 1)
    {
        ErrorString(kUnsupportedReadFormat);
        return white;
    }
    const float x = u * static_cast<float>(width), y = v * static_cast<float>(height);
    // Floor, not truncation, keeps the fractions in 0..1 for negative positions. With u = -0.05
    // and width 10, x is -0.5, so texel -1 and fraction 0.5: wrapping mixes texels 9 and 0,
    // clamping reads texel 0 twice.
    const float fxFloor = std::floor(x), fyFloor = std::floor(y);
    const float fx = x - fxFloor, fy = y - fyFloor;
    const int32_t ix = static_cast<int32_t>(fxFloor), iy = static_cast<int32_t>(fyFloor);
    auto texel = [&](int32_t tx, int32_t ty)
    {
        uint32_t c = 0;
        // Each neighbour is addressed on its own, so a sample at the last column takes its
        // right-hand texel from column 0 when wrapping and from the same column when clamping.
        ReadPixel32(data, width, format, AddressCoordinate(tx, width, clamp), AddressCoordinate(ty, height, clamp), c);
        return ToColor(c);
    };
    const ColorRGBAf c00 = texel(ix, iy), c10 = texel(ix + 1, iy), c01 = texel(ix, iy + 1), c11 = texel(ix + 1, iy + 1);
    // Mixes along x in both rows, then between the rows. With fx = 0.25 and fy = 0.5 the weights
    // are 0.375, 0.125, 0.375 and 0.125, which add up to 1.
    auto mix = [&](float a00, float a10, float a01, float a11)
    { return (a00 * (1.0f - fx) + a10 * fx) * (1.0f - fy) + (a01 * (1.0f - fx) + a11 * fx) * fy; };
    return ColorRGBAf(mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
                      mix(c00.a, c10.a, c01.a, c11.a));
}

bool GetImagePixels(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
                    int32_t w, int32_t h, ColorRGBAf* out)
{
    if (w <= 0 || h <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    if (!CheckRectInside(width, height, x, y, w, h, true))
        return false;
    if (IsDXTFormat(format))
    {
        // The rectangle has been checked by now, so a bad one fails for DXT too. The out array
        // must have room for w x h colours.
        std::fill(out, out + static_cast<size_t>(w) * h, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
        return true;
    }
    if (!IsRectReadable(format))
    {
        ErrorString(kUnsupportedReadFormat);
        return false;
    }
    for (int32_t row = 0; row < h; ++row)
        for (int32_t col = 0; col < w; ++col)
        {
            uint32_t c = 0;
            ReadPixel32(data, width, format, x + col, y + row, c);
            *out++ = ToColor(c);
        }
    return true;
}

bool SetImagePixels(uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y, int32_t w,
                    int32_t h, int32_t arrayLength, const ColorRGBAf* colors)
{
    if (IsCompressedTextureFormat(format))
    {
        ErrorString(kUnsupportedWriteFormat);
        return false;
    }
    if (w <= 0 || h <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    // The product is made in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and let any array
    // length through. A longer array is accepted and its extra colours are ignored.
    if (static_cast<int64_t>(arrayLength) < static_cast<int64_t>(w) * h)
    {
        ErrorString("Array size must be at least width*height");
        return false;
    }
    if (!CheckRectInside(width, height, x, y, w, h, false))
        return false;
    // The last check before the first write, so a refused call leaves the image unchanged. BGRA32
    // can be read but is not accepted here.
    if (format != kTexFormatAlpha8 && format != kTexFormatRGB24 && format != kTexFormatRGBA32 &&
        format != kTexFormatARGB32 && format != kTexFormatRGB565)
    {
        ErrorString(kUnsupportedWriteFormat);
        return false;
    }
    const int32_t bpp = GetBytesPerPixel(format);
    for (int32_t row = 0; row < h; ++row)
        for (int32_t col = 0; col < w; ++col)
        {
            const ColorRGBAf& c = *colors++;
            uint8_t* p = data + (static_cast<size_t>(y + row) * width + (x + col)) * bpp;
            const uint32_t r = ChannelValue(c.r, 255), g = ChannelValue(c.g, 255), b = ChannelValue(c.b, 255),
                           a = ChannelValue(c.a, 255);
            switch (format)
            {
            case kTexFormatAlpha8:
                p[0] = static_cast<uint8_t>(a);
                break;
            case kTexFormatRGB24:
                p[0] = static_cast<uint8_t>(r), p[1] = static_cast<uint8_t>(g), p[2] = static_cast<uint8_t>(b);
                break;
            case kTexFormatRGBA32:
                p[0] = static_cast<uint8_t>(r), p[1] = static_cast<uint8_t>(g), p[2] = static_cast<uint8_t>(b);
                p[3] = static_cast<uint8_t>(a);
                break;
            case kTexFormatARGB32:
                p[0] = static_cast<uint8_t>(a), p[1] = static_cast<uint8_t>(r), p[2] = static_cast<uint8_t>(g);
                p[3] = static_cast<uint8_t>(b);
                break;
            default:
            {
                // Only RGB565 gets here, as the check above the loop lets no other format through.
                // The channels are rounded from the floats straight to 5, 6 and 5 bits, not from
                // the 8-bit values. Pure red gives 0xF800, stored low byte first as 0x00, 0xF8,
                // the order ReadPixel32 expects.
                const uint32_t v = ChannelValue(c.r, 31) << 11 | ChannelValue(c.g, 63) << 5 | ChannelValue(c.b, 31);
                p[0] = static_cast<uint8_t>(v), p[1] = static_cast<uint8_t>(v >> 8);
                break;
            }
            }
        }
    return true;
}
