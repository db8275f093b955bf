// Texture2D's creation, mip chains, device sizes and uploads on a recording device (the copies a device
// without full non-power-of-two support gets, the global texture quality, readability), the upload queue,
// the stored form, and PNG and JPEG into and out of textures.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <memory>
#include <thread>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/ImageCodecs.h"
#include "Runtime/Textures/Texture2D.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"
#include "tests/Runtime/Textures/RecordingDeviceTest.h"

namespace
{
// The default constructor fixes the memory label and creation mode, which lets the tests declare
// textures as locals and build them with make_unique.
struct TestTexture2D : Texture2D
{
    TestTexture2D() : Texture2D(VORNA_MEMLABEL(BaseObject), kCreateObjectFromNonMainThread) {}
};

// The recorded upload's arguments after the texture id: dimension, size, width, height, format, mip count,
// upload flags, base level, usage, colour space.
std::vector<std::string> UploadArguments(const RecordedCall& call)
{
    // The recorded arguments are one string parted by commas, such as "7, 2, 48, ...". After the
    // split and the removal of the id, index 0 is the dimension, 2 and 3 the width and height, 5
    // the mip count, 6 the flags and 7 the base level. The tests below rely on these positions.
    std::vector<std::string> parts;
    std::stringstream stream(call.arguments);
    std::string part;
    // Leading spaces are cut from each part. An argument that is empty or all spaces would make
    // find_first_not_of return npos and substr throw std::out_of_range, so every recorded argument
    // needs some text.
    while (std::getline(stream, part, ','))
        parts.push_back(part.substr(part.find_first_not_of(' ')));
    // Erasing the first element needs at least one part, so the call must have been recorded with
    // arguments.
    parts.erase(parts.begin());
    return parts;
}

// Matches plain 2D uploads by name; the cube map test counts "UploadTextureCube" by itself. The
// result points at recorded calls instead of holding their text, so the tests fetch it anew after
// each ClearCalls.
std::vector<const RecordedCall*> Uploads(const RecordingGfxDevice& device)
{
    return CallsNamed(device, "UploadTexture2D");
}

using Texture2DUploadTest = RecordingDeviceTest;
} // namespace

// Covers the limits of InitTexture first, then the byte layout of a texture with two images and a
// mip chain, checked through sizes and through the address a view returns.
TEST_F(Texture2DUploadTest, InitTextureChecksSizesAndFormatsAndLaysOutTheChain)
{
    TestTexture2D texture;
    // 10000 is the largest width accepted: this call passes and 10001 below fails.
    EXPECT_TRUE(texture.InitTexture(10000, 1, kTexFormatAlpha8, 0, 1, 0));
    {
        LogCapture log;
        EXPECT_FALSE(texture.InitTexture(10001, 1, kTexFormatAlpha8, 0, 1, 0));
        EXPECT_FALSE(texture.InitTexture(4, -1, kTexFormatAlpha8, 0, 1, 0));
        EXPECT_EQ(log.Count("Texture has out of range width / height"), 2);
        // The 4 x 4 size is valid, so this call gets past the range check and fails on the format,
        // with a message of its own.
        EXPECT_FALSE(texture.InitTexture(4, 4, 15, 0, 1, 0));
        EXPECT_EQ(log.Count("TextureFormat is invalid!"), 1);
    }
    EXPECT_EQ(texture.GetDataWidth(), 10000) << "a refused call leaves the texture";
    // 4 x 4 RGB24 with a chain: levels of 48, 12 and 3 bytes; two images and 3 bytes of padding.
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatRGB24, Texture2D::kMipMapFlag, 2, 0));
    // The complete size covers one image with its chain, 48 + 12 + 3 = 63 bytes. The buffer holds
    // two of them plus the padding, 2 x 63 + 3 = 129.
    EXPECT_EQ(texture.GetCompleteImageSize(), 63);
    ASSERT_EQ(texture.GetImageData().size(), 129u);
    for (uint8_t byte : texture.GetImageData())
        ASSERT_EQ(byte, 0xCD);
    EXPECT_EQ(texture.GetGLWidth(), 4);
    EXPECT_EQ(texture.CountDataMipmaps(), 3);
    ImageView level;
    ASSERT_TRUE(texture.GetImageView(level, 1, 2));
    EXPECT_EQ(level.GetWidth(), 1);
    // Image 1 starts 63 bytes in, and its level 2 follows the 48 and 12 bytes of levels 0 and 1,
    // which gives offset 123. The level's 3 bytes end at 126, where the padding begins.
    EXPECT_EQ(level.GetImageData(), texture.GetImageData().data() + 63 + 48 + 12);
    // Both indices count from zero, so level 3 of a three-level chain and image 2 of two are each
    // one past the end; the view is refused by return value.
    EXPECT_FALSE(texture.GetImageView(level, 0, 3));
    EXPECT_FALSE(texture.GetImageView(level, 2, 0));
}

// Device sizes by support: full non-power-of-two support takes any size, restricted support takes it only
// without mip maps (and clamps such textures), compressed sizes round up to whole blocks.
TEST_F(Texture2DUploadTest, DeviceSizesFollowTheNonPowerOfTwoSupport)
{
    // One row per situation: the support level in npot (0 none, 1 restricted, 2 full), the texture
    // asked for, and the device size and wrap mode expected. Where a power of two is needed the
    // size rounds up, 100 to 128 and 60 to 64; a DXT1 side of 6 rounds up to 8, two blocks of 4.
    struct Case
    {
        int npot;
        int width, height;
        TextureFormat format;
        bool mipMap;
        int deviceWidth, deviceHeight;
        int wrapMode;
    };
    const Case cases[] = {
        {2, 100, 60, kTexFormatRGBA32, true, 100, 60, kTexWrapRepeat},
        {1, 100, 60, kTexFormatRGBA32, true, 128, 64, kTexWrapRepeat},
        {1, 100, 60, kTexFormatRGBA32, false, 100, 60, kTexWrapClamp},
        {0, 100, 60, kTexFormatRGBA32, false, 128, 64, kTexWrapRepeat},
        {2, 6, 6, kTexFormatDXT1, false, 8, 8, kTexWrapRepeat},
        {2, 64, 32, kTexFormatRGB24, true, 64, 32, kTexWrapRepeat},
    };
    for (const Case& c : cases)
    {
        // The support level is global state, so it is set before the texture is made; a value left
        // from the previous row would give that row's sizes.
        gGraphicsCaps.npot = c.npot;
        TestTexture2D texture;
        ASSERT_TRUE(texture.InitTexture(c.width, c.height, c.format, c.mipMap ? 1u : 0u, 1, 0));
        EXPECT_EQ(texture.GetGLWidth(), c.deviceWidth) << c.npot << " " << c.width;
        EXPECT_EQ(texture.GetGLHeight(), c.deviceHeight) << c.npot << " " << c.width;
        EXPECT_EQ(texture.GetSettings().m_WrapMode, c.wrapMode) << c.npot << " " << c.width;
        // The texel size is one over the device width, not the data width: a 100-wide texture
        // stored as 128 reports 1/128.
        EXPECT_FLOAT_EQ(texture.GetTexelSizeX(), 1.0f / float(c.deviceWidth));
    }
}

// With a size the device takes unchanged, one upload is enough: no scaled or padded copy is made,
// and the unscaled flag stays false.
TEST_F(Texture2DUploadTest, AFittingTextureGoesUpAsItIsWithItsChainAndSettings)
{
    TestTexture2D texture;
    ASSERT_TRUE(texture.InitTexture(100, 60, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1, 0));
    m_Device.ClearCalls();
    texture.UploadTexture(false);
    const std::vector<const RecordedCall*> uploads = Uploads(m_Device);
    ASSERT_EQ(uploads.size(), 1u);
    // The byte count sent is the complete image size without the padding. The 7 levels are 100,
    // 50, 25, 12, 6, 3 and 1 wide, as each halving rounds down.
    const std::vector<std::string> args = UploadArguments(*uploads[0]);
    // dimension 2, whole chain, 100 x 60 RGBA32, 7 levels, created (not uploaded before), base level 0
    EXPECT_EQ(args, (std::vector<std::string>{"2", std::to_string(texture.GetCompleteImageSize()), "100", "60", "4",
                                              "7", "1", "0", "0", "0"}));
    EXPECT_TRUE(texture.IsUploaded());
    EXPECT_FALSE(texture.IsUnscaledUploaded());
    EXPECT_EQ(FindTextureByID(texture.GetTextureID()), &texture);
    EXPECT_EQ(m_Device.CountCalls("SetTextureParams"), 1);
    // A second upload updates the device texture.
    m_Device.ClearCalls();
    texture.UploadTexture(false);
    // Index 6 holds the upload flags: "1" when the device texture was created above, "0" now that
    // it exists and is being updated.
    EXPECT_EQ(UploadArguments(*Uploads(m_Device)[0])[6], "0");
}

// Restricted support: the 100 x 60 texture with a chain is sent as a bilinearly scaled 128 x 64 copy to its
// id and an edge-padded 128 x 64 copy to the unscaled id.
TEST_F(Texture2DUploadTest, RestrictedSupportSendsAScaledAndAPaddedCopy)
{
    // Must be set before InitTexture and the upload, because the choice between one direct upload
    // and two copies depends on it.
    gGraphicsCaps.npot = 1;
    TestTexture2D texture;
    ASSERT_TRUE(texture.InitTexture(100, 60, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1, 0));
    // Level 0: the left half black, the right half white.
    ImageView top;
    // The view points into the texture's own buffer, so the bytes written through it are what the
    // upload scales and pads. Rows are stepped by GetRowBytes and pixels by 4 bytes.
    ASSERT_TRUE(texture.GetImageView(top, 0, 0));
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            std::memset(top.GetImageData() + y * top.GetRowBytes() + x * 4, x < 50 ? 0 : 255, 4);
    m_Device.ClearCalls();
    texture.UploadTexture(true);
    const std::vector<const RecordedCall*> uploads = Uploads(m_Device);
    ASSERT_EQ(uploads.size(), 2u);
    for (const RecordedCall* call : uploads)
    {
        const std::vector<std::string> args = UploadArguments(*call);
        EXPECT_EQ(args[2], "128");
        EXPECT_EQ(args[3], "64");
        // Both copies carry the chain of 128 x 64, that is 128, 64, 32, 16, 8, 4, 2 and 1 wide,
        // and not the 7 levels of the 100 x 60 data.
        EXPECT_EQ(args[5], "8") << "the device size's chain";
    }
    EXPECT_TRUE(texture.IsUnscaledUploaded());
    // The two copies live under different ids, and both ids must lead back to this one texture
    // object.
    EXPECT_NE(texture.GetUnscaledTextureID(), texture.GetTextureID());
    EXPECT_EQ(FindTextureByID(texture.GetUnscaledTextureID()), &texture);
    // The copies are made for the device alone: the data keeps its width of 100 while the texel
    // size follows the device's 128.
    EXPECT_EQ(texture.GetDataWidth(), 100);
    EXPECT_FLOAT_EQ(texture.GetTexelSizeX(), 1.0f / 128.0f);
}

// A 6 x 6 DXT1 texture does not fill whole 4 x 4 blocks, so it is sent twice even though
// UploadTexture gets false here, as in the test of a fitting texture, which sends one.
TEST_F(Texture2DUploadTest, CompressedSizesOffTheBlockGoThroughCopies)
{
    TestTexture2D texture;
    ASSERT_TRUE(texture.InitTexture(6, 6, kTexFormatDXT1, 0, 1, 0));
    m_Device.ClearCalls();
    texture.UploadTexture(false);
    const std::vector<const RecordedCall*> uploads = Uploads(m_Device);
    ASSERT_EQ(uploads.size(), 2u);
    // The scaled copy in RGBA32 at its own format's device size (6 x 6), the unscaled one in DXT1 blocks of 8 x 8.
    const std::vector<std::string> scaled = UploadArguments(*uploads[0]);
    // The scaled copy is recorded first and the unscaled one second. The 32 bytes of the latter
    // are 2 x 2 blocks of 8 bytes each, the size of a DXT1 block.
    const std::vector<std::string> unscaled = UploadArguments(*uploads[1]);
    EXPECT_EQ((std::vector<std::string>{scaled[2], scaled[3], scaled[4]}), (std::vector<std::string>{"6", "6", "4"}));
    EXPECT_EQ((std::vector<std::string>{unscaled[1], unscaled[2], unscaled[3], unscaled[4]}),
              (std::vector<std::string>{"32", "8", "8", "10"}));
}

TEST_F(Texture2DUploadTest, GlobalTextureQualitySkipsTopLevelsThatExist)
{
    // The quality is a global setting, made before the uploads that read it; 2 asks for the top
    // two levels to be skipped.
    Texture::SetGlobalTextureQuality(2, false);
    TestTexture2D withChain, without;
    ASSERT_TRUE(withChain.InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1, 0));
    ASSERT_TRUE(without.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    m_Device.ClearCalls();
    withChain.UploadTexture(false);
    without.UploadTexture(false);
    const std::vector<const RecordedCall*> uploads = Uploads(m_Device);
    ASSERT_EQ(uploads.size(), 2u);
    // The 4 x 4 chain has levels 4, 2 and 1 wide, so base level 2 is its last one. The texture
    // without a chain has level 0 alone and must keep it.
    EXPECT_EQ(UploadArguments(*uploads[0])[7], "2");
    EXPECT_EQ(UploadArguments(*uploads[1])[7], "0");
}

// Follows the CPU copy of the pixels for a texture made non-readable by hand, then for one made so
// by Apply. In both cases the device texture outlives the data.
TEST_F(Texture2DUploadTest, NonReadableTexturesDropTheirDataAtTheUpload)
{
    TestTexture2D texture;
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    texture.SetIsReadable(false);
    // The data goes away during the upload and not in SetIsReadable, since the pixels are still
    // needed for this call.
    texture.UploadTexture(false);
    EXPECT_TRUE(texture.GetImageData().empty());
    EXPECT_EQ(texture.GetCompleteImageSize(), 0);
    LogCapture log;
    texture.UploadTexture(false);
    // With the data gone a direct upload has nothing to send. It logs that and leaves the device
    // texture as it was.
    EXPECT_EQ(log.Count("No Texture memory available to upload"), 1);
    EXPECT_TRUE(texture.IsUploaded()) << "the device texture stays";

    // Apply (true, true): made non-readable, no data after the upload, later uploads and soft unloads do nothing.
    TestTexture2D applied;
    ASSERT_TRUE(applied.InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1, 0));
    applied.Apply(true, true);
    EXPECT_TRUE(applied.GetImageData().empty());
    EXPECT_TRUE(applied.IsMadeNonReadable());
    // Apply has already uploaded, so the record is emptied to make the zero count below speak for
    // the next two calls alone.
    m_Device.ClearCalls();
    applied.UploadToGfxDevice();
    applied.UnloadFromGfxDevice(false);
    // The data can't be sent again after it was dropped, so a soft unload must not delete the
    // device texture. Adding both counts shows that neither an upload nor a deletion took place.
    EXPECT_EQ(m_Device.CountCalls("UploadTexture2D") + m_Device.CountCalls("DeleteTexture"), 0);
    EXPECT_TRUE(applied.IsUploaded());
    // Passing true forces the unload, even for a texture that has no data left to upload again.
    applied.UnloadFromGfxDevice(true);
    EXPECT_FALSE(applied.IsUploaded());
}

TEST_F(Texture2DUploadTest, MipChainsAreRebuiltFromLevelZeroExceptForCompressedData)
{
    TestTexture2D texture;
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatAlpha8, Texture2D::kMipMapFlag, 1, 0));
    ImageView top;
    ASSERT_TRUE(texture.GetImageView(top, 0, 0));
    for (int i = 0; i < 16; ++i)
        top.GetImageData()[i] = uint8_t(i % 2 == 0 ? 0 : 200); // columns alternate 0, 200
    // Level 1 averages blocks of 2 x 2 texels, here two of 0 and two of 200, which gives 100.
    // Level 2 averages four texels of 100 and stays at 100.
    texture.RebuildMipMap();
    ImageView one, two;
    ASSERT_TRUE(texture.GetImageView(one, 0, 1));
    ASSERT_TRUE(texture.GetImageView(two, 0, 2));
    EXPECT_EQ(one.GetImageData()[0], 100);
    EXPECT_EQ(two.GetImageData()[0], 100);

    TestTexture2D etc;
    ASSERT_TRUE(etc.InitTexture(8, 8, kTexFormatETC1_RGB4, Texture2D::kMipMapFlag, 1, 0));
    // A copy by value, not a reference, so the comparison after RebuildMipMap can show a changed
    // byte.
    const std::vector<uint8_t> before = etc.GetImageData();
    LogCapture log;
    etc.RebuildMipMap();
    EXPECT_EQ(log.Count("Rebuilding mipmaps of compressed textures is not supported"), 1);
    EXPECT_EQ(etc.GetImageData(), before);
}

TEST_F(Texture2DUploadTest, ResizeRefusesUnreadableTexturesAndCompressedFormats)
{
    TestTexture2D texture;
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    LogCapture log;
    // The compressed target is refused before anything changes; the Resize after it still finds a
    // usable texture.
    EXPECT_FALSE(texture.Resize(8, 8, kTexFormatDXT5, false));
    EXPECT_EQ(log.Count("Can't resize to a compressed texture format"), 1);
    EXPECT_TRUE(texture.Resize(8, 2, kTexFormatRGB24, true));
    EXPECT_EQ(texture.GetDataWidth(), 8);
    // The longer side sets the chain length: 8 x 2, 4 x 1, 2 x 1 and 1 x 1 are four levels, with
    // the short side held at 1.
    EXPECT_EQ(texture.CountDataMipmaps(), 4);
    EXPECT_EQ(texture.GetImageData()[0], 0xCD) << "old pixels are not kept";
    texture.SetIsReadable(false);
    EXPECT_FALSE(texture.Resize(2, 2, kTexFormatRGB24, false));
    EXPECT_EQ(log.Count("Texture is not readable."), 1);
    // The width is still 8, so the refusal for an unreadable texture also leaves the size alone.
    EXPECT_EQ(texture.GetDataWidth(), 8);
}

// The argument decides what an empty texture means: modes 0 and 4 pass in silence, while mode 1
// reports the lack of data. With data present, mode 1 uploads.
TEST_F(Texture2DUploadTest, AwakeAfterLoadUploadsByMode)
{
    TestTexture2D empty;
    {
        LogCapture log;
        empty.AwakeAfterLoad(0);
        empty.AwakeAfterLoad(4);
        EXPECT_EQ(log.Lines().size(), 0u) << "made in code and not filled yet: nothing";
        empty.AwakeAfterLoad(1);
        EXPECT_EQ(log.Count("No Texture memory available to upload"), 1) << "loaded without data";
    }
    EXPECT_EQ(m_Device.CountCalls("UploadTexture2D"), 0);
    TestTexture2D texture;
    ASSERT_TRUE(texture.InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0));
    texture.AwakeAfterLoad(1);
    EXPECT_EQ(m_Device.CountCalls("UploadTexture2D"), 1);
    texture.AwakeAfterLoad(2);
    EXPECT_EQ(m_Device.CountCalls("UploadTexture2D"), 1) << "mode 2 leaves an uploaded texture";
}

// Textures queued on a loading thread are uploaded on the main thread, in order, and the queue is left empty.
TEST_F(Texture2DUploadTest, QueuedTexturesAreUploadedOnTheMainThread)
{
    // Textures are held through unique_ptr, so growing the vector moves the pointers while the
    // textures stay at their addresses.
    std::vector<std::unique_ptr<TestTexture2D>> textures;
    for (int i = 0; i < 9; ++i)
    {
        textures.push_back(std::make_unique<TestTexture2D>());
        ASSERT_TRUE(textures.back()->InitTexture(128, 128, kTexFormatRGBA32, 0, 1, 0)); // 64 KiB each
    }
    // AwakeOnLoadingThread puts a texture in the queue without uploading it. The upload waits for
    // UploadQueuedTextures, called here on the test's own thread.
    std::thread loader(
        [&]
        {
            for (auto& texture : textures)
                texture->AwakeOnLoadingThread();
        });
    // Joining first means all nine textures are queued, and no other thread touches the queue,
    // when the count is read.
    loader.join();
    EXPECT_EQ(Texture2D::GetQueuedTextureCount(), 9u);
    m_Device.ClearCalls();
    Texture2D::UploadQueuedTextures();
    EXPECT_EQ(Texture2D::GetQueuedTextureCount(), 0u);
    const std::vector<const RecordedCall*> uploads = Uploads(m_Device);
    ASSERT_EQ(uploads.size(), 9u);
    for (auto& texture : textures)
        EXPECT_TRUE(texture->IsUploaded());
    Texture2D::UploadQueuedTextures(); // nothing queued: nothing happens
    EXPECT_EQ(Uploads(m_Device).size(), 9u);
}

TEST_F(Texture2DUploadTest, TheStoredFormReadsBackAndRefusesBytesThatDoNotCoverTheSize)
{
    TestTexture2D source;
    // The chain takes 24 + 6 + 3 = 33 bytes (4 x 2, 2 x 1 and 1 x 1 at 3 bytes a pixel). Filling
    // them with 0 to 32 gives each byte its own value, so a shifted or missing byte shows in the
    // comparison.
    ASSERT_TRUE(source.InitTexture(4, 2, kTexFormatRGB24, Texture2D::kMipMapFlag, 1, 0));
    for (size_t i = 0; i < size_t(source.GetCompleteImageSize()); ++i)
        source.GetRawImageData()[i] = uint8_t(i);
    source.GetSettings().m_FilterMode = 2;
    const std::vector<uint8_t> bytes = WriteObjectBytes(source);
    TestTexture2D copy;
    ReadObjectBytes(copy, bytes);
    EXPECT_EQ(copy.GetDataWidth(), 4);
    EXPECT_EQ(copy.GetTextureFormat(), kTexFormatRGB24);
    EXPECT_TRUE(copy.HasMipMap());
    EXPECT_EQ(copy.GetSettings().m_FilterMode, 2);
    // Checked with ASSERT because std::equal below reads that many bytes from the copy and would
    // run past a shorter buffer.
    ASSERT_GE(copy.GetImageData().size(), size_t(source.GetCompleteImageSize()));
    EXPECT_TRUE(std::equal(source.GetImageData().begin(), source.GetImageData().begin() + source.GetCompleteImageSize(),
                           copy.GetImageData().begin()));

    // The same bytes claiming a larger picture: the stored data cannot hold it, so none is kept.
    TestTexture2D big;
    ASSERT_TRUE(big.InitTexture(64, 64, kTexFormatRGB24, 0, 1, 0));
    std::vector<uint8_t> claim = WriteObjectBytes(source);
    // m_Width is the first field after the name (a 4-byte length, no characters).
    ASSERT_EQ(claim[4], 4);
    // The width is stored low byte first, so these two bytes turn 4 into 64. Level 0 of a 64 x 2
    // RGB24 picture alone needs 384 bytes, far more than the 33 stored.
    claim[4] = 64;
    claim[5] = 0;
    TestTexture2D damaged;
    LogCapture log;
    ReadObjectBytes(damaged, claim);
    EXPECT_TRUE(damaged.GetImageData().empty());
    EXPECT_EQ(log.Count("Texture data does not match its size and format"), 1);
    ImageView view;
    // With no data kept there is nothing to point at, so even level 0 of image 0 is refused.
    EXPECT_FALSE(damaged.GetImageView(view, 0, 0));
}

// ---- PNG and JPEG into and out of textures ----------------------------------------------------------------

TEST_F(Texture2DUploadTest, LoadImageTakesTheFilesSizeAndFormatOrShowsThePlaceholder)
{
    // A 3 x 2 JPEG (top row white, bottom row black) into an ARGB32 texture: RGB24, row 0 the bottom.
    std::vector<uint8_t> pixels(3 * 2 * 4, 0);
    for (int i = 12; i < 24; ++i)
        pixels[size_t(i)] = 255; // RGBA32 image bottom row first: row 1 (top) white
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(ConvertImageToJPGFile(ImageView(3, 2, 12, kTexFormatRGBA32, pixels.data()), jpeg, 100));
    TestTexture2D texture;
    ASSERT_TRUE(texture.InitTexture(16, 16, kTexFormatARGB32, 0, 1, 0));
    m_Device.ClearCalls();
    EXPECT_TRUE(texture.LoadImage(jpeg.data(), jpeg.size(), 0, false));
    EXPECT_EQ(texture.GetTextureFormat(), kTexFormatRGB24);
    EXPECT_EQ(texture.GetDataWidth(), 3);
    EXPECT_EQ(texture.GetDataHeight(), 2);
    // JPEG is lossy, so near black and near white are accepted rather than 0 and 255. Byte 0 is
    // the bottom row; byte 9 starts the top row, after 3 pixels of 3 bytes.
    EXPECT_LT(texture.GetImageData()[0], 30);
    EXPECT_GT(texture.GetImageData()[9], 225);
    EXPECT_EQ(m_Device.CountCalls("UploadTexture2D"), 1);

    // Neither format (and 7 bytes): the 8 x 8 placeholder, and still true.
    for (size_t size : {size_t(7), size_t(40)})
    {
        const std::vector<uint8_t> garbage(size, 0x33);
        EXPECT_TRUE(texture.LoadImage(garbage.data(), garbage.size(), 0, false));
        EXPECT_EQ(texture.GetDataWidth(), 8);
        EXPECT_EQ(texture.GetTextureFormat(), kTexFormatRGB24);
        // 192 bytes are the whole placeholder, 8 x 8 pixels of 3 bytes.
        EXPECT_EQ(std::memcmp(texture.GetImageData().data(), GetImageLoadPlaceholder(), 192), 0);
    }
    // A null pointer with length 0 is treated like unreadable bytes: the call returns true and the
    // placeholder's size remains.
    EXPECT_TRUE(texture.LoadImage(nullptr, 0, 0, false));
    EXPECT_EQ(texture.GetDataWidth(), 8);
}

TEST_F(Texture2DUploadTest, LoadingAPngOfTheSameSizeKeepsTheTextureAndMarkNonReadableDropsTheData)
{
    TestTexture2D texture;
    ASSERT_TRUE(texture.InitTexture(2, 1, kTexFormatARGB32, 0, 1, 0));
    // The address is kept to tell a texture filled in place from one made again, which equal sizes
    // alone could not show.
    const uint8_t* data = texture.GetImageData().data();
    // An RGBA PNG written by the engine's own encoder from an RGBA32 picture.
    const uint8_t rgba[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    std::vector<uint8_t> png;
    // The array is const and the view takes a plain pointer, hence the cast; it holds only as long
    // as nothing writes through the view.
    ASSERT_TRUE(ConvertImageToPNGFile(ImageView(2, 1, 8, kTexFormatRGBA32, const_cast<uint8_t*>(rgba)), png));
    ASSERT_TRUE(texture.LoadImage(png.data(), png.size(), 0, false));
    EXPECT_EQ(texture.GetImageData().data(), data) << "same size and format: not made again";
    // The file's RGBA order becomes the texture's ARGB32 order: 10, 20, 30, 40 turns into 40, 10,
    // 20, 30.
    EXPECT_EQ(std::vector<uint8_t>(texture.GetImageData().begin(), texture.GetImageData().begin() + 8),
              (std::vector<uint8_t>{40, 10, 20, 30, 80, 50, 60, 70}));

    // The last argument makes the texture non-readable once it is uploaded, so the buffer is empty
    // and a later SetPixels logs an error in place of writing.
    ASSERT_TRUE(texture.LoadImage(png.data(), png.size(), 0, true));
    EXPECT_TRUE(texture.GetImageData().empty());
    EXPECT_FALSE(texture.IsReadable());
    LogCapture log;
    const ColorRGBAf color(1, 1, 1, 1);
    texture.SetPixels(0, 0, 1, 1, 1, &color, 0, 0);
    EXPECT_EQ(log.Count("is not readable"), 1);
}

TEST_F(Texture2DUploadTest, EncodeToWritesTheTexturesColoursOrSaysWhyNot)
{
    TestTexture2D bgr;
    ASSERT_TRUE(bgr.InitTexture(2, 2, kTexFormatBGR24, 0, 1, 0));
    for (int i = 0; i < 4; ++i)
    {
        bgr.GetRawImageData()[i * 3] = 7;      // blue
        bgr.GetRawImageData()[i * 3 + 1] = 8;  // green
        bgr.GetRawImageData()[i * 3 + 2] = 250; // red
    }
    std::vector<uint8_t> png;
    ASSERT_TRUE(bgr.EncodeToPNG(png));
    // Byte 25 of a PNG is the colour type in its header, after the 8-byte signature, the chunk's
    // length and name, the width, the height and the bit depth. 2 stands for RGB and 6 for RGBA.
    EXPECT_EQ(png[25], 2) << "an RGB file";
    TestTexture2D back;
    ASSERT_TRUE(back.LoadImage(png.data(), png.size(), 0, false));
    // Reading the file back gives alpha 255, then red 250, green 8 and blue 7, which shows that
    // the encoder swapped the BGR bytes instead of copying them.
    EXPECT_EQ(std::vector<uint8_t>(back.GetImageData().begin(), back.GetImageData().begin() + 4),
              (std::vector<uint8_t>{255, 250, 8, 7}));

    TestTexture2D rgba4444;
    ASSERT_TRUE(rgba4444.InitTexture(1, 1, kTexFormatRGBA4444, 0, 1, 0));
    rgba4444.GetRawImageData()[0] = 0x00; // b = 0, a = 0
    rgba4444.GetRawImageData()[1] = 0xF0; // r = 15, g = 0
    std::vector<uint8_t> rgbaFile;
    ASSERT_TRUE(rgba4444.EncodeToPNG(rgbaFile));
    EXPECT_EQ(rgbaFile[25], 6) << "an RGBA file";

    std::vector<uint8_t> jpg;
    EXPECT_TRUE(bgr.EncodeToJPG(jpg, 75));
    // FF D8 is the marker that opens a JPEG stream.
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);

    TestTexture2D dxt;
    ASSERT_TRUE(dxt.InitTexture(4, 4, kTexFormatDXT5, 0, 1, 0));
    LogCapture log;
    std::vector<uint8_t> none;
    EXPECT_FALSE(dxt.EncodeToPNG(none));
    EXPECT_EQ(log.Count("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"), 1);
    TestTexture2D empty;
    EXPECT_FALSE(empty.EncodeTo(none, 0, 75));
    EXPECT_EQ(log.Count("Unable to retrieve image reference"), 1);
    // The same texture was encoded to PNG and JPG above, so this failure comes from the value 5
    // and not from the pixels.
    EXPECT_FALSE(bgr.EncodeTo(none, 5, 75));
    EXPECT_EQ(log.Count("Failed to encode to JPG"), 1);
}

// ---- Cube maps --------------------------------------------------------------------------------------------

namespace
{
// Fixes the constructor arguments as TestTexture2D does, so cube maps can be declared as locals.
struct TestCubemap : Cubemap
{
    TestCubemap() : Cubemap(VORNA_MEMLABEL(BaseObject), kCreateObjectFromNonMainThread) {}
};
} // namespace

TEST_F(Texture2DUploadTest, CubemapsHaveSixSquarePowerOfTwoFacesUploadedAsOneCube)
{
    TestCubemap cube;
    LogCapture log;
    // Both sides are powers of two, so the square check is what refuses this size; 48 x 48 below
    // is square and fails on the other check.
    EXPECT_FALSE(cube.InitTexture(64, 32, kTexFormatRGBA32, 0, 6, 0));
    EXPECT_EQ(log.Count("Cubemap faces must be square"), 1);
    EXPECT_FALSE(cube.InitTexture(48, 48, kTexFormatRGBA32, 0, 6, 0));
    EXPECT_EQ(log.Count("Texture has non-power of two size"), 1);
    EXPECT_EQ(log.Count("Cubemap faces must be square"), 1) << "the power-of-two check comes first";
    // One image is asked for, yet the cube gets six: the face count does not follow the argument.
    ASSERT_TRUE(cube.InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1, 0));
    EXPECT_EQ(cube.GetImageCount(), 6);
    EXPECT_EQ(cube.GetDimension(), 4);
    EXPECT_EQ(cube.GetSourceTextures().size(), 6u);
    // Each face's chain rebuilt from its own level 0: face 5 white, the others as filled (0xCD).
    ImageView face5;
    ASSERT_TRUE(cube.GetImageView(face5, 5, 0));
    face5.ClearImage(ColorRGBA32(255, 255, 255, 255));
    cube.RebuildMipMap();
    ImageView face5Level2, face4Level2;
    ASSERT_TRUE(cube.GetImageView(face5Level2, 5, 2));
    ASSERT_TRUE(cube.GetImageView(face4Level2, 4, 2));
    // The 1 x 1 level of face 5 is white and that of face 4 is still 0xCD, so the averaging did
    // not mix neighbouring faces, whose data share one buffer.
    EXPECT_EQ(face5Level2.GetImageData()[0], 255);
    EXPECT_EQ(face4Level2.GetImageData()[0], 0xCD);

    m_Device.ClearCalls();
    cube.SetIsReadable(false);
    cube.UploadTexture(false);
    // All six faces go to the device in one call.
    ASSERT_EQ(m_Device.CountCalls("UploadTextureCube"), 1);
    EXPECT_TRUE(cube.IsUploaded());
    EXPECT_EQ(cube.GetSettings().m_WrapMode, kTexWrapClamp);
    EXPECT_TRUE(cube.GetImageData().empty());
    // The upload also sets the wrap mode to clamp and, as the cube is not readable, drops the data
    // of all faces, which brings the complete size to 0.
    EXPECT_EQ(cube.GetCompleteImageSize(), 0);

    TestCubemap dxt;
    ASSERT_TRUE(dxt.InitTexture(8, 8, kTexFormatDXT1, Texture2D::kMipMapFlag, 6, 0));
    const std::vector<uint8_t> before = dxt.GetImageData();
    dxt.RebuildMipMap();
    // Cube maps refuse to rebuild compressed chains just as 2D textures do, with one message for
    // the whole cube and no byte changed.
    EXPECT_EQ(log.Count("Rebuilding mipmaps of compressed textures is not supported"), 1);
    EXPECT_EQ(dxt.GetImageData(), before);
}
