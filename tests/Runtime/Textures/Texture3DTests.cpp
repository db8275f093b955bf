// Texture3D and SparseTexture on a recording device: the volume's checks in their order and its chain sizes,
// the upload only where the device has volume textures, the first slice extracted, the chain rebuilt, and the
// stored forms of both kinds written and read against bytes laid out by hand (damaged ones included).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Textures/ImageView.h"
#include "Runtime/Textures/Texture3D.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"
#include "tests/support/LoggedErrors.h"
#include "tests/Runtime/Textures/RecordingDeviceTest.h"

namespace
{
struct TestTexture3D : Texture3D
{
    TestTexture3D() : Texture3D(VORNA_MEMLABEL(BaseObject), kCreateObjectFromNonMainThread) {}
};
struct TestSparseTexture : SparseTexture
{
    TestSparseTexture() : SparseTexture(VORNA_MEMLABEL(BaseObject), kCreateObjectFromNonMainThread) {}
};

// Little-endian stored values, appended by hand.
struct StoredBytes
{
    std::vector<uint8_t> data;
    StoredBytes& Int(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            data.push_back(uint8_t(value >> (8 * i)));
        return *this;
    }
    StoredBytes& Float(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return Int(bits);
    }
    StoredBytes& Byte(uint8_t value)
    {
        data.push_back(value);
        return *this;
    }
    StoredBytes& Align()
    {
        while (data.size() % 4 != 0)
            data.push_back(0);
        return *this;
    }
};

class Texture3DTest : public RecordingDeviceTest
{
protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        gGraphicsCaps.has3DTexture = true;
    }
};

// Bytes of a volume chain, level by level, each side halved down to 1 (a side of 0 counts as 1).
uint32_t ChainBytes(int w, int h, int d, int bpp, bool mips)
{
    uint32_t total = 0;
    for (;;)
    {
        total += uint32_t(std::max(w, 1) * std::max(h, 1) * std::max(d, 1) * bpp);
        if (!mips || (w <= 1 && h <= 1 && d <= 1))
            return total;
        w /= 2;
        h /= 2;
        d /= 2;
    }
}
} // namespace

TEST_F(Texture3DTest, InitTextureChecksSidesFormatAndRangeInOrderAndSizesTheChain)
{
    struct Case
    {
        int w, h, d, format;
        bool mips;
        const char* error; // null: accepted
    };
    const Case cases[] = {
        {32, 32, 32, kTexFormatARGB32, false, nullptr},
        {32, 32, 32, kTexFormatARGB32, true, nullptr},
        {16, 16, 0, kTexFormatAlpha8, false, nullptr},
        {4, 2, 8, kTexFormatR16, true, nullptr},
        {1024, 1, 1, kTexFormatRGB24, false, nullptr},
        {32, 32, 48, kTexFormatARGB32, false, "Texture3D has non-power of two size"},
        {-4, 4, 4, kTexFormatARGB32, false, "Texture3D has non-power of two size"},
        // The side test comes first: a bad side with a bad format names the side.
        {3, 4, 4, kTexFormatDXT1, false, "Texture3D has non-power of two size"},
        {32, 32, 32, kTexFormatDXT1, false, "Invalid texture format for Texture3D"},
        {4, 4, 4, kTexFormatRGBA4444, false, "Invalid texture format for Texture3D"},
        {4, 4, 4, 0, false, "Invalid texture format for Texture3D"},
        {2048, 1, 1, kTexFormatARGB32, false, "Texture3D has out of range width / height / depth"},
        {1, 1, 2048, kTexFormatARGB32, false, "Texture3D has out of range width / height / depth"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "x" + std::to_string(c.d));
        TestTexture3D texture;
        ASSERT_TRUE(texture.InitTexture(2, 2, 2, kTexFormatAlpha8, false));
        LogCapture log;
        const bool made = texture.InitTexture(c.w, c.h, c.d, c.format, c.mips);
        if (c.error != nullptr)
        {
            EXPECT_FALSE(made);
            EXPECT_EQ(log.Count(c.error), 1);
            EXPECT_EQ(texture.GetDataWidth(), 2) << "a refused call leaves the texture";
            EXPECT_EQ(texture.GetDataSize(), 8u);
            continue;
        }
        ASSERT_TRUE(made);
        const int bpp = c.format == kTexFormatARGB32  ? 4
                        : c.format == kTexFormatR16   ? 2
                        : c.format == kTexFormatRGB24 ? 3
                                                      : 1;
        EXPECT_EQ(texture.GetDataSize(), ChainBytes(c.w, c.h, c.d, bpp, c.mips));
        EXPECT_EQ(texture.GetMemoryUsage(), int(texture.GetDataSize()));
        EXPECT_FLOAT_EQ(texture.GetTexelSizeX(), 1.0f / float(c.w));
        EXPECT_FLOAT_EQ(texture.GetTexelSizeY(), 1.0f / float(c.h));
        const uint8_t* data = texture.GetImageData();
        for (uint32_t i = 0; i < texture.GetDataSize(); ++i)
            ASSERT_EQ(data[i], 0xCD) << i;
    }
    // The two figures of the sizes by hand: 32^3 x 4, and with the chain 4 x (32^3 + 16^3 + 8^3 + 64 + 8 + 1).
    TestTexture3D texture;
    ASSERT_TRUE(texture.InitTexture(32, 32, 32, kTexFormatARGB32, true));
    EXPECT_EQ(texture.GetDataSize(), 149796u);
    EXPECT_EQ(texture.CountMipmaps(), 6);
}

TEST_F(Texture3DTest, AChainTooLargeForItsByteCountIsRefusedWithoutAMessage)
{
    TestTexture3D texture;
    LogCapture log;
    EXPECT_FALSE(texture.InitTexture(1024, 1024, 1024, kTexFormatARGB32, false)); // 4 GiB
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_EQ(texture.GetImageData(), nullptr);
    EXPECT_EQ(texture.GetDataSize(), 0u);
}

TEST_F(Texture3DTest, UploadsGoToTheDeviceOnlyWhereItHasVolumeTextures)
{
    TestTexture3D texture;
    ASSERT_TRUE(texture.InitTexture(4, 2, 8, kTexFormatAlpha8, true));
    gGraphicsCaps.has3DTexture = false;
    texture.Apply(false);
    texture.UploadToGfxDevice();
    EXPECT_FALSE(texture.IsUploaded());
    EXPECT_TRUE(CallsNamed(m_Device, "UploadTexture3D").empty());

    gGraphicsCaps.has3DTexture = true;
    texture.Apply(false);        // first upload creates
    texture.Apply(false);        // then updates
    texture.UploadToGfxDevice(); // always creates
    const auto uploads = CallsNamed(m_Device, "UploadTexture3D");
    ASSERT_EQ(uploads.size(), 3u);
    const std::string id = "tex:" + std::to_string(texture.GetTextureID().m_ID);
    // id, bytes (64 + 8 + 2 + 1), width, height, depth, format, levels, flag.
    EXPECT_EQ(uploads[0]->arguments, id + ", 75, 4, 2, 8, 1, 4, 1");
    EXPECT_EQ(uploads[1]->arguments, id + ", 75, 4, 2, 8, 1, 4, 0");
    EXPECT_EQ(uploads[2]->arguments, id + ", 75, 4, 2, 8, 1, 4, 1");
    EXPECT_TRUE(texture.IsUploaded());
    EXPECT_EQ(FindTextureByID(texture.GetTextureID()), &texture);
    EXPECT_FALSE(CallsNamed(m_Device, "SetTextureParams").empty()) << "the settings follow the upload";

    texture.UnloadFromGfxDevice(false); // whatever the force argument
    EXPECT_FALSE(texture.IsUploaded());
    ASSERT_EQ(CallsNamed(m_Device, "DeleteTexture").size(), 1u);
    texture.UnloadFromGfxDevice(true);
    EXPECT_EQ(CallsNamed(m_Device, "DeleteTexture").size(), 1u) << "nothing left to delete";
}

TEST_F(Texture3DTest, AwakeAfterLoadUploadsUnlessOnlyCreatedInCodeWithoutData)
{
    TestTexture3D empty;
    empty.AwakeAfterLoad(4);
    empty.AwakeAfterLoad(0);
    EXPECT_TRUE(CallsNamed(m_Device, "UploadTexture3D").empty());
    TestTexture3D texture;
    ASSERT_TRUE(texture.InitTexture(2, 2, 2, kTexFormatRGBA32, false));
    texture.AwakeAfterLoad(4);
    EXPECT_TRUE(texture.IsUploaded());
}

// Slice 0 of a 4 x 4 x 4 volume has one colour per 2 x 2 quadrant and the other slices another colour: the
// 2 x 2 extract shows the quadrants, and nothing of the other slices.
TEST_F(Texture3DTest, ExtractImageScalesTheFirstSliceOnly)
{
    TestTexture3D texture;
    ImageView unused(2, 2, 8, kTexFormatRGBA32, nullptr);
    EXPECT_FALSE(texture.ExtractImage(&unused, 0)) << "no data";
    ASSERT_TRUE(texture.InitTexture(4, 4, 4, kTexFormatRGBA32, false));
    uint8_t* data = texture.GetImageData();
    const uint8_t quadrant[4] = {10, 80, 150, 220}; // bottom left, bottom right, top left, top right
    for (int z = 0; z < 4; ++z)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                uint8_t* texel = data + ((z * 4 + y) * 4 + x) * 4;
                const uint8_t value = z == 0 ? quadrant[(y / 2) * 2 + x / 2] : 255;
                texel[0] = texel[1] = texel[2] = value;
                texel[3] = 255;
            }
    std::vector<uint8_t> out(16, 0);
    ImageView destination(2, 2, 8, kTexFormatRGBA32, out.data());
    ASSERT_TRUE(texture.ExtractImage(&destination, 7));
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(out[size_t(i * 4)], quadrant[i]) << i;
        EXPECT_EQ(out[size_t(i * 4 + 3)], 255) << i;
    }
}

// A 2 x 2 x 2 chain whose slice 0 is 100 and slice 1 is 200: level 1 is their mean, 150.
TEST_F(Texture3DTest, RebuildMipMapAveragesTheSlicesInPairs)
{
    TestTexture3D texture;
    ASSERT_TRUE(texture.InitTexture(2, 2, 2, kTexFormatAlpha8, true));
    ASSERT_EQ(texture.GetDataSize(), 9u);
    uint8_t* data = texture.GetImageData();
    std::memset(data, 100, 4);
    std::memset(data + 4, 200, 4);
    texture.Apply(true);
    EXPECT_EQ(data[8], 150);
    EXPECT_EQ(data[0], 100) << "level 0 kept";
}

TEST_F(Texture3DTest, TheStoredFormIsTheFieldsThenTheImageBytes)
{
    TestTexture3D texture;
    ASSERT_TRUE(texture.InitTexture(2, 1, 2, kTexFormatAlpha8, false));
    const uint8_t texels[4] = {1, 2, 3, 4};
    std::memcpy(texture.GetImageData(), texels, 4);
    texture.GetSettings().m_FilterMode = 2;
    texture.GetSettings().m_Aniso = 3;
    texture.GetSettings().m_MipBias = 0.5f;
    texture.GetSettings().m_WrapMode = 1;
    StoredBytes expected;
    expected.Int(0);                                      // empty name
    expected.Int(2).Int(1).Int(2).Int(1).Byte(0).Align(); // width, height, depth, format, mip map
    expected.Int(4).Int(2).Int(3).Float(0.5f).Int(1);     // data size, settings
    expected.Int(4).Byte(1).Byte(2).Byte(3).Byte(4);      // image data
    EXPECT_EQ(WriteObjectBytes(texture), expected.data);

    TestTexture3D read;
    ReadObjectBytes(read, expected.data);
    EXPECT_EQ(read.GetDataWidth(), 2);
    EXPECT_EQ(read.GetDataHeight(), 1);
    EXPECT_EQ(read.GetDataDepth(), 2);
    EXPECT_EQ(read.GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_EQ(read.GetDataSize(), 4u);
    EXPECT_EQ(read.GetSettings().m_Aniso, 3);
    EXPECT_FLOAT_EQ(read.GetTexelSizeX(), 0.5f);
    ASSERT_NE(read.GetImageData(), nullptr);
    EXPECT_EQ(std::memcmp(read.GetImageData(), texels, 4), 0);
    EXPECT_EQ(WriteObjectBytes(read), expected.data);
}

// Stored fields are not checked on read; what they describe beyond the stored bytes is never read.
TEST_F(Texture3DTest, StoredFieldsThatTheBytesDoNotCoverAreNeverReadPast)
{
    ExpectLoggedError("is corrupted! Remove it and launch vorna again!");
    const auto stored = [](int w, int h, int d, int format, bool mips, uint32_t declared, std::vector<uint8_t> image)
    {
        StoredBytes bytes;
        bytes.Int(0).Int(uint32_t(w)).Int(uint32_t(h)).Int(uint32_t(d)).Int(uint32_t(format)).Byte(mips).Align();
        bytes.Int(uint32_t(image.size())).Int(0).Int(1).Float(0).Int(0);
        bytes.Int(declared);
        bytes.data.insert(bytes.data.end(), image.begin(), image.end());
        return bytes.data;
    };
    // 8 x 8 x 8 with a chain in 4 bytes: extract and rebuild see too few bytes.
    TestTexture3D big;
    ReadObjectBytes(big, stored(8, 8, 8, kTexFormatRGBA32, true, 4, {1, 2, 3, 4}));
    EXPECT_EQ(big.GetDataSize(), 4u);
    std::vector<uint8_t> out(16);
    ImageView destination(2, 2, 8, kTexFormatRGBA32, out.data());
    EXPECT_FALSE(big.ExtractImage(&destination, 0));
    big.Apply(true);
    EXPECT_EQ(big.GetImageData()[0], 1);
    // A byte count past the end of the stream reads as no data.
    TestTexture3D cut;
    ReadObjectBytes(cut, stored(2, 2, 2, kTexFormatAlpha8, false, 1000, {1, 2, 3, 4}));
    EXPECT_EQ(cut.GetImageData(), nullptr);
    EXPECT_EQ(cut.GetDataSize(), 0u);
    // A compressed format stored with a chain: the rebuild refuses with its message.
    TestTexture3D compressed;
    ReadObjectBytes(compressed, stored(4, 4, 1, kTexFormatDXT1, true, 8, std::vector<uint8_t>(8, 0)));
    LogCapture log;
    compressed.RebuildMipMap();
    EXPECT_EQ(log.Count("Rebuilding mipmaps of compressed textures is not supported"), 1);
}

TEST_F(Texture3DTest, ASparseTextureIsItsStoredDescriptionWithNoDeviceTexture)
{
    for (int mipCount : {1, 2, 9})
    {
        StoredBytes bytes;
        bytes.Int(0).Int(512).Int(256).Int(uint32_t(mipCount)).Int(kTexFormatRGBA32).Int(1);
        bytes.Int(1).Int(4).Float(-0.25f).Int(0);
        TestSparseTexture sparse;
        ReadObjectBytes(sparse, bytes.data);
        EXPECT_EQ(sparse.GetDataWidth(), 512);
        EXPECT_EQ(sparse.GetDataHeight(), 256);
        EXPECT_EQ(sparse.CountMipmaps(), mipCount);
        EXPECT_EQ(sparse.HasMipMap(), mipCount >= 2);
        EXPECT_EQ(sparse.GetTextureFormat(), kTexFormatRGBA32);
        EXPECT_EQ(sparse.GetStoredColorSpace(), 1);
        EXPECT_EQ(sparse.GetSettings().m_Aniso, 4);
        EXPECT_FLOAT_EQ(sparse.GetSettings().m_MipBias, -0.25f);
        EXPECT_EQ(sparse.GetDimension(), 2);
        EXPECT_EQ(WriteObjectBytes(sparse), bytes.data);
        std::vector<uint8_t> out(4);
        ImageView destination(1, 1, 4, kTexFormatRGBA32, out.data());
        EXPECT_FALSE(sparse.ExtractImage(&destination, 0));
        sparse.UploadToGfxDevice();
        sparse.UnloadFromGfxDevice(true);
        EXPECT_FALSE(sparse.IsCreated());
    }
    EXPECT_TRUE(CallsNamed(m_Device, "DeleteTexture").empty()) << "no device texture was ever made";
    EXPECT_TRUE(CallsNamed(m_Device, "UploadTexture2D").empty());
}
