// Texture2D over a native device texture (the device's object registered for the texture id, no CPU data,
// the old device textures deleted first), and a non-readable texture whose data went at its first upload
// read again from its file by the engine-wide upload, keeping the sampling settings it had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/SerializeWriter/SerializedFileWriter.h"
#include "Runtime/Textures/Texture2D.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/LogCapture.h"
#include "tests/Runtime/Textures/RecordingDeviceTest.h"

namespace
{
struct TestTexture2D : Texture2D
{
    TestTexture2D() : Texture2D(VORNA_MEMLABEL(BaseObject), kCreateObjectFromNonMainThread) {}
};

// Names of the recorded calls in order.
std::vector<std::string> CallNames(const RecordingGfxDevice& device)
{
    std::vector<std::string> names;
    for (const RecordedCall& call : device.GetCalls())
        names.push_back(call.name);
    return names;
}

size_t IndexOf(const std::vector<std::string>& names, const std::string& name)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return i;
    return names.size();
}

using Texture2DNativeTest = RecordingDeviceTest;
} // namespace

TEST_F(Texture2DNativeTest, ANativeTextureIsRegisteredForTheIdAndKeepsNoData)
{
    TestTexture2D texture;
    ASSERT_TRUE(texture.InitTexture(8, 4, kTexFormatRGBA32, 0, 1, 0x1234));
    EXPECT_TRUE(texture.GetImageData().empty());
    EXPECT_EQ(texture.GetDataWidth(), 8);
    EXPECT_EQ(texture.GetDataHeight(), 4);
    EXPECT_EQ(TextureIdMapQuery(texture.GetTextureID()), 0x1234);
    const auto& calls = m_Device.GetCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].name, "CreateExternalTextureFromNative");
    EXPECT_EQ(calls[calls.size() - 2].arguments, "4660, 4, 8, 4");
    EXPECT_EQ(calls.back().name, "UpdateExternalTextureFromNative");
    // The size checks still come first.
    {
        LogCapture log;
        EXPECT_FALSE(texture.InitTexture(10001, 4, kTexFormatRGBA32, 0, 1, 0x99));
        EXPECT_EQ(log.Count("Texture has out of range width / height"), 1);
    }
    EXPECT_EQ(TextureIdMapQuery(texture.GetTextureID()), 0x1234);
    // With no data there is nothing to upload.
    LogCapture log;
    texture.UpdateImageDataDontTouchMipmap();
    EXPECT_EQ(log.Count("No Texture memory available to upload"), 1);
    EXPECT_FALSE(texture.IsUploaded());
}

// An uploaded texture given a native one: its device texture is deleted before the native one is
// registered, so the registration stays.
TEST_F(Texture2DNativeTest, AnUploadedTextureGivenANativeOneDeletesItsOwnFirst)
{
    TestTexture2D texture;
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    texture.UpdateImageDataDontTouchMipmap();
    ASSERT_TRUE(texture.IsUploaded());
    m_Device.ClearCalls();
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0x777));
    const std::vector<std::string> names = CallNames(m_Device);
    const size_t deleted = IndexOf(names, "DeleteTexture");
    const size_t registered = IndexOf(names, "UpdateExternalTextureFromNative");
    ASSERT_LT(deleted, names.size());
    ASSERT_LT(registered, names.size());
    EXPECT_LT(deleted, registered);
    EXPECT_FALSE(texture.IsUploaded());
    EXPECT_EQ(TextureIdMapQuery(texture.GetTextureID()), 0x777);

    // With the keep flag the device texture stays.
    TestTexture2D kept;
    ASSERT_TRUE(kept.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    kept.UpdateImageDataDontTouchMipmap();
    m_Device.ClearCalls();
    ASSERT_TRUE(kept.InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kKeepPreviousDataFlag, 1, 0x778));
    EXPECT_EQ(IndexOf(CallNames(m_Device), "DeleteTexture"), m_Device.GetCalls().size());
    EXPECT_TRUE(kept.IsUploaded());
}

// The texture is written into a file of its own, loaded through the persistent manager (its first upload
// drops the data), its filter changed, and then uploaded engine-wide: it is read again from the file and
// goes up with the 16 stored bytes, and the changed filter is what the device gets last.
TEST(Texture2DReloadTest, ANonReadableTextureIsReadAgainFromItsFileWithItsCurrentSettings)
{
    if (!InFreshProcess())
        return;
    ClassRegistryBuilder().Engine({RegisterClass_Texture2D}).Build();
    CreatePathNamePersistentManager(2);
    std::string patternText = ::testing::TempDir() + "vorna-texture-reload-XXXXXX";
    char* pattern = patternText.data();
    const char* folder = mkdtemp(pattern);
    ASSERT_NE(folder, nullptr);
    const std::string path = std::string(folder) + "/textures";
    GetPersistentManager()->SetPathRemap("textures", path);
    RecordingGfxDevice device;
    device.SetKeepCalls(true);
    SetGfxDevice(&device);
    SetRealGfxDevice(&device);
    gGraphicsCaps.npot = 2;

    {
        TestTexture2D source;
        ASSERT_TRUE(source.InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0));
        for (size_t i = 0; i < 16; ++i)
            source.GetRawImageData()[i] = uint8_t(i * 10);
        source.SetIsReadable(false);
        source.GetSettings().m_FilterMode = kTexFilterBilinear;
        SerializedFileWriterObject record;
        record.localID = 1;
        record.classID = Texture2D::kClassID;
        WriteObjectToVector(source, record.bytes, kReadWriteFromSerializedFile);
        ASSERT_TRUE(WriteSerializedFileToPath(path, WriteSerializedFile({record}, {})));
    }

    const int id = GetPersistentManager()->GetInstanceIDFromPathAndFileID("textures", 1);
    Texture2D* texture = PPtr<Texture2D>(id).Get();
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->IsUploaded());
    EXPECT_TRUE(texture->GetImageData().empty()) << "not readable: the data went at the upload";
    texture->GetSettings().m_FilterMode = kTexFilterNearest;
    device.ClearCalls();

    texture->UploadToGfxDevice();
    int uploads = 0;
    std::string lastParams;
    for (const RecordedCall& call : device.GetCalls())
    {
        if (call.name == "UploadTexture2D")
        {
            ++uploads;
            EXPECT_NE(call.arguments.find(", 2, 16, 2, 2, 4,"), std::string::npos) << call.arguments;
        }
        if (call.name == "SetTextureParams")
            lastParams = call.arguments;
    }
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(texture->GetSettings().m_FilterMode, kTexFilterNearest);
    // texture, dimension, filter mode, ...
    EXPECT_EQ(lastParams.rfind("tex:" + std::to_string(texture->GetTextureID().m_ID) + ", 2, 0,", 0), 0u) << lastParams;
    EXPECT_TRUE(texture->GetImageData().empty());

    DeleteObject(texture);
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
