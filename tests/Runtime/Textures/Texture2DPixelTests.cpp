// Texture2D's pixel access: readability messages, writing rectangles of colours, bilinear samples in both
// wrap modes, whole levels as 32-bit pixels (compressed ones decoded and widened to a block), and read-backs
// of the render target clipped into the texture.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
struct PixelTestTexture2D : Texture2D
{
    PixelTestTexture2D() : Texture2D(VORNA_MEMLABEL(BaseObject), kCreateObjectFromNonMainThread) {}
};
} // namespace

TEST(Texture2DPixels, UnreadableTexturesSayWhy)
{
    ExpectLoggedError("is not readable, the texture memory can not be accessed from scripts. You can make the texture readable in the Texture Import Settings");
    PixelTestTexture2D texture;
    texture.SetName("brick");
    {
        LogCapture log;
        EXPECT_FALSE(texture.CheckReadable());
        EXPECT_EQ(log.Count("Texture 'brick' has no data"), 1);
    }
    texture.SetIsReadable(false);
    LogCapture log;
    EXPECT_FALSE(texture.CheckReadable());
    EXPECT_EQ(log.Count("Texture 'brick' is not readable, the texture memory can not be accessed from scripts. You "
                        "can make the texture readable in the Texture Import Settings."),
              1);
    EXPECT_EQ(texture.GetPixelBilinear(0, 0.5f, 0.5f).r, 1.0f); // white when unreadable
}

TEST(Texture2DPixels, SetPixelsWritesTheImageAndRefusesBadLevelsAndImages)
{
    PixelTestTexture2D texture;
    ASSERT_TRUE(texture.InitTexture(2, 2, kTexFormatRGBA32, 0, 2, 0));
    const ColorRGBAf colors[2] = {ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f), ColorRGBAf(0.0f, 0.0f, 1.0f, 0.2f)};
    texture.SetPixels(0, 1, 2, 1, 2, colors, 0, 1); // the top row of the second image
    const uint8_t* second = texture.GetImageData().data() + 16;
    EXPECT_EQ(std::vector<uint8_t>(second + 8, second + 16),
              (std::vector<uint8_t>{255, 128, 0, 255, 0, 0, 255, 51})); // 0.5 x 255 + 0.5 and 0.2 x 255 + 0.5
    EXPECT_EQ(texture.GetImageData()[0], 0xCD);                         // the first image is untouched
    LogCapture log;
    texture.SetPixels(0, 0, 1, 1, 1, colors, 1, 0);
    texture.SetPixels(0, 0, 1, 1, 1, colors, 0, 2);
    EXPECT_EQ(log.Count("Invalid mip level"), 1);
    EXPECT_EQ(log.Count("SetPixels called on an undefined image (valid values are 0 - 1"), 1);
}

// A 4 x 2 image with mipmaps: level 0 takes 8 pixels (32 bytes), level 1 (2 x 1) the next 8 bytes, level 2
// (1 x 1) the 4 after them. Writing a level changes that level's bytes only.
TEST(Texture2DPixels, SetPixelsOfALevelWritesThatLevelsBytes)
{
    PixelTestTexture2D texture;
    ASSERT_TRUE(texture.InitTexture(4, 2, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1, 0));
    ASSERT_GE(texture.GetImageData().size(), 32u + 8u + 4u);
    const ColorRGBAf colors[2] = {ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1)};
    texture.SetPixels(0, 0, 2, 1, 2, colors, 1, 0);
    texture.SetPixels(0, 0, 1, 1, 1, colors + 1, 2, 0);
    const std::vector<uint8_t>& data = texture.GetImageData();
    for (size_t i = 0; i < 32; ++i)
        ASSERT_EQ(data[i], 0xCD) << "level 0, byte " << i;
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + 32, data.begin() + 44),
              (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255}));
}

// A 2 x 2 image: at (0.25, 0.25) the mean of all four texels; at u = 0.9 (x = 1.8) the right neighbour is
// past the edge: clamp reads column 1 again, repeat wraps to column 0.
TEST(Texture2DPixels, BilinearSamplesFollowTheWrapMode)
{
    PixelTestTexture2D texture;
    ASSERT_TRUE(texture.InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0));
    const ColorRGBAf colors[4] = {ColorRGBAf(0, 0, 0, 1), ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1),
                                  ColorRGBAf(1, 1, 0, 1)};
    texture.SetPixels(0, 0, 2, 2, 4, colors, 0, 0);
    ColorRGBAf c = texture.GetPixelBilinear(0, 0.25f, 0.25f);
    EXPECT_NEAR(c.r, 0.5f, 1e-6f);
    EXPECT_NEAR(c.g, 0.5f, 1e-6f);
    texture.GetSettings().m_WrapMode = kTexWrapClamp;
    EXPECT_NEAR(texture.GetPixelBilinear(0, 0.9f, 0.0f).r, 1.0f, 1e-6f);
    texture.GetSettings().m_WrapMode = kTexWrapRepeat;
    EXPECT_NEAR(texture.GetPixelBilinear(0, 0.9f, 0.0f).r, 0.2f, 1e-5f); // 1 x 0.2 + 0 x 0.8
}

TEST(Texture2DPixels, GetPixels32ConvertsAndDecodes)
{
    PixelTestTexture2D rgb;
    ASSERT_TRUE(rgb.InitTexture(2, 1, kTexFormatRGB24, 0, 1, 0));
    const uint8_t bytes[6] = {10, 20, 30, 40, 50, 60};
    std::memcpy(rgb.GetRawImageData(), bytes, 6);
    ColorRGBA32 out[2];
    ASSERT_TRUE(rgb.GetPixels32(0, out));
    EXPECT_EQ(out[1].AsUInt32(), 0xFF3C3228u); // (40, 50, 60, 255)

    // ETC2 blocks of zeros: individual mode, base colour 0, table 0, every index 0 (+2): grey 2 everywhere.
    // A 2 x 2 level widens to one 4 x 4 block; an 8 x 8 level decodes as it is.
    for (int size : {2, 8})
    {
        SCOPED_TRACE(size);
        PixelTestTexture2D etc;
        ASSERT_TRUE(etc.InitTexture(size, size, 45, 0, 1, 0));
        std::memset(etc.GetRawImageData(), 0, etc.GetImageData().size());
        const int widened = size < 4 ? 4 : size;
        std::vector<ColorRGBA32> pixels(size_t(widened * widened), ColorRGBA32(9, 9, 9, 9));
        ASSERT_TRUE(etc.GetPixels32(0, pixels.data()));
        for (const ColorRGBA32& p : pixels)
            ASSERT_EQ(p.AsUInt32(), 0xFF020202u);
    }
    // 6 x 6 holds its 2 x 2 whole blocks (32 bytes), all that a block-aligned decode reads: its 36 texels
    // decode, and nothing is written past them.
    PixelTestTexture2D six6;
    ASSERT_TRUE(six6.InitTexture(6, 6, 45, 0, 1, 0));
    ASSERT_GE(six6.GetImageData().size(), 32u);
    std::memset(six6.GetRawImageData(), 0, six6.GetImageData().size());
    std::vector<ColorRGBA32> six(37, ColorRGBA32(9, 9, 9, 9));
    {
        LogCapture log;
        EXPECT_TRUE(six6.GetPixels32(0, six.data()));
        EXPECT_EQ(log.Count("Compressed texture data is shorter than its size"), 0);
    }
    for (int i = 0; i < 36; ++i)
        ASSERT_EQ(six[size_t(i)].AsUInt32(), 0xFF020202u) << i;
    EXPECT_EQ(six[36].AsUInt32(), ColorRGBA32(9, 9, 9, 9).AsUInt32());
    PixelTestTexture2D empty;
    EXPECT_FALSE(empty.GetPixels32(0, out));
}

// The read-back rectangle is clipped to the texture from the destination corner and to the screen's left
// and bottom edges: 64 columns at destX 32 of a 64-wide texture read 32; x = -10 reads from 0, 10 fewer.
TEST(Texture2DPixels, ReadPixelsClipsTheRectangleAndChecksTheFormat)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    device.SetInsideFrame(true);
    PixelTestTexture2D texture;
    ASSERT_TRUE(texture.InitTexture(64, 64, kTexFormatRGB24, 0, 1, 0));
    struct Case
    {
        int32_t x, y, w, h, destX, destY;
        const char* recorded;
    };
    const Case cases[] = {
        {0, 0, 64, 64, 32, 0, "0, 0, 32, 64, 32, 0"},
        {-10, 0, 20, 5, 0, 10, "0, 0, 10, 5, 0, 10"},
        {5, -3, 8, 8, 60, 60, "5, 0, 4, 4, 60, 60"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.recorded);
        device.ClearCalls();
        texture.ReadPixels(0, c.x, c.y, c.w, c.h, c.destX, c.destY, false, false);
        const RecordedCall* call = device.FindLastCall("ReadbackImage");
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->arguments, c.recorded);
    }
    {
        LogCapture log;
        device.ClearCalls();
        texture.ReadPixels(0, 0, 0, 4, 4, 64, 0, false, false);
        texture.ReadPixels(0, 0, 0, -1, 4, 0, 0, false, false);
        texture.ReadPixels(1, 0, 0, 4, 4, 0, 0, false, false);
        EXPECT_EQ(log.Count("Trying to read pixels out of bounds"), 1);
        EXPECT_EQ(log.Count("Negative read pixels rectangle width|height"), 1);
        EXPECT_EQ(log.Count("ReadPixels called on undefined image 1 (valid values are 0 - 0"), 1);
        EXPECT_EQ(device.FindLastCall("ReadbackImage"), nullptr);
    }
    PixelTestTexture2D rgba;
    ASSERT_TRUE(rgba.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    {
        LogCapture log;
        device.SetInsideFrame(false); // outside the frame: said, and the read goes on for a valid texture
        rgba.ReadPixels(0, 0, 0, 4, 4, 0, 0, false, false);
        EXPECT_EQ(log.Count("ReadPixels was called to read pixels from system frame buffer, while not inside drawing "
                            "frame."),
                  1);
        EXPECT_EQ(log.Count("Unsupported image format - the texture needs to be ARGB32 or RGB24"), 1);
    }
    SetGfxDevice(nullptr);
}
