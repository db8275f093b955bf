// Images in memory: ImageView (format, size, row bytes, pixels; never owns them) and Image (owns a buffer),
// the operations that hand them to the blitter, and the per-pixel readers and writers in colour space.
// Rows are stored bottom row first. No shared state: any thread that owns the memory.
#pragma once

#include <cstdint>
#include <memory>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Textures/ImageBlitter.h"
#include "Runtime/Textures/TextureFormat.h"

class ImageView
{
public:
    ImageView() = default;
    // Keeps the pixels only when they are non-null, the size is positive and the format has a pixel layout.
    ImageView(int32_t width, int32_t height, int32_t rowBytes, TextureFormat format, void* pixels)
    {
        Create(width, height, rowBytes, format, pixels);
    }
    void Create(int32_t width, int32_t height, int32_t rowBytes, TextureFormat format, void* pixels);

    TextureFormat GetFormat() const { return m_Format; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetRowBytes() const { return m_RowBytes; }
    // May be null: the view then stands for no image.
    uint8_t* GetImageData() const { return m_Image; }

    // A view of the same format and row bytes; the corner is clamped into the parent and the size cut at the
    // parent's right and top edges.
    ImageView GetRect(int32_t x, int32_t y, int32_t width, int32_t height) const;
    // This view is the destination; nothing happens when either view has no pixels.
    void BlitImage(const ImageView& source, BlitMode mode = BlitExact);
    void BlitImageAt(int32_t x, int32_t y, const ImageView& source);
    // channels: bit 0 the colour channels, bit 1 alpha.
    void ClearImage(const ColorRGBA32& color, int32_t channels = kClearColorAndAlpha);
    void FlipY();

    BlitSurface ToSurface() const;
    // The view as the graphics device takes it for read-backs.
    ImageReference ToReference() const { return ImageReference{m_Format, m_Width, m_Height, m_RowBytes, m_Image}; }

    static const int32_t kClearColorAndAlpha = 3;

protected:
    TextureFormat m_Format = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RowBytes = 0;
    uint8_t* m_Image = nullptr;
};

// An ImageView owning its buffer: row bytes = width x bytes per pixel, rows x row bytes plus the image padding
// bytes, 16-byte aligned; a buffer exists only where an ImageView would keep pixels.
class Image : public ImageView
{
public:
    Image() = default;
    Image(int32_t width, int32_t height, TextureFormat format);
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Keeps the old buffer when it is large enough (exactSize: exactly as large); contents are then undefined.
    void ReformatImage(int32_t width, int32_t height, TextureFormat format, bool exactSize = false);
    // A new buffer with the old contents blitted into it by mode.
    void ReformatAndBlit(int32_t width, int32_t height, TextureFormat format, BlitMode mode);
    // As ReformatAndBlit, but nothing happens when width, height and format are unchanged.
    void ReformatAndBlitIfChanged(int32_t width, int32_t height, TextureFormat format, BlitMode mode);

private:
    struct FreeBuffer
    {
        void operator()(uint8_t* p) const;
    };
    void Allocate(int32_t width, int32_t height, TextureFormat format);

    std::unique_ptr<uint8_t, FreeBuffer> m_Buffer;
};

// One pixel as 0xAABBGGRR. clamp: coordinates outside move to the nearest edge; otherwise they wrap.
uint32_t GetImagePixel(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, bool clamp, int32_t x,
                       int32_t y);
// Bilinear sample at (u x width, v x height), no half-texel offset.
ColorRGBAf GetImagePixelBilinear(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, bool clamp,
                                 float u, float v);
// w x h colours, row by row from row y upwards; false (with an error) when the rectangle or format is refused.
bool GetImagePixels(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
                    int32_t w, int32_t h, ColorRGBAf* out);
bool SetImagePixels(uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y, int32_t w,
                    int32_t h, int32_t arrayLength, const ColorRGBAf* colors);
