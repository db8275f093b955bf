// Screenshots: one request served once, the PNG written by the store thread equal to the device's pixels,
// super-size passes interleaved, and the failures' messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Textures/ImageCodecs.h"
#include "tests/support/LogCapture.h"

namespace
{
// Follows a screenshot from the request to the PNG on disk: a request stores path and factor, the
// capture reads the device's pixels back, and the store thread writes the file. The fake device
// paints each pixel with its own coordinates and the current pass number, so the decoded file
// shows where every pixel came from. A test has to wait for the store before it opens a file or
// counts the store's messages. The pass number and the read counter are globals, reset by the
// fixture for each test.
int gPass = 0;
// Counts read-backs asked of the device, failed ones included.
int gReads = 0;

// Reads back a pattern: pixel (x, y) is (x, y, pass, 255), rows bottom first like the GPU's.
class PatternDevice : public RecordingGfxDevice
{
public:
    bool fail = false;
    bool CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height, uint8_t* rgba32) override
    {
        ++gReads;
        if (fail)
            return false;
        EXPECT_EQ(left, 0);
        EXPECT_EQ(bottom, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Four bytes per pixel, rows without padding: pixel (2, 1) of a 6 pixel wide
                // window starts at (1 * 6 + 2) * 4 = 32.
                uint8_t* p = rgba32 + ((size_t)y * width + x) * 4;
                p[0] = (uint8_t)x, p[1] = (uint8_t)y, p[2] = (uint8_t)gPass, p[3] = 255;
            }
        return true;
    }
};

struct Decoded
{
    int width = 0, height = 0;
    std::vector<uint8_t> argb;
    // (r, g, b) of pixel (x, y), y from the bottom.
    std::array<int, 3> At(int x, int y) const
    {
        // The decoder writes ARGB, so byte 0 is alpha and the colour starts at byte 1.
        const uint8_t* p = &argb[((size_t)y * width + x) * 4];
        return {p[1], p[2], p[3]};
    }
};

bool Decode(const std::string& path, Decoded& out)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return DecodePNGImage(bytes.data(), bytes.size(),
                          [&](int32_t width, int32_t height, ImageView& destination)
                          {
                              // The size is known only once the decoder calls back, so the buffer
                              // is allocated here. The view points into out.argb, which must not
                              // be resized while decoding goes on.
                              out.width = width, out.height = height;
                              out.argb.assign((size_t)width * height * 4, 0);
                              destination.Create(width, height, width * 4, kTexFormatARGB32, out.argb.data());
                              return true;
                          });
}

class ScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string patternText = ::testing::TempDir() + "vorna-screenshot-XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer; m_Folder then takes the finished name.
        char* pattern = patternText.data();
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        SetGfxDevice(&m_Device);
        // The fractions are deliberate input: the window must come out as 6 x 4, neither rounded
        // to 7 nor rejected.
        GetRenderManager().SetWindowRect(Rectf(0, 0, 6.9f, 4.2f));
        gPass = 0;
        gReads = 0;
    }
    void TearDown() override
    {
        // The wait comes first, since the store thread may still be writing into the folder
        // removed below.
        WaitForScreenshotStore();
        SetScreenshotPassRenderer(nullptr);
        SetGfxDevice(nullptr);
        std::filesystem::remove_all(m_Folder);
    }
    std::string m_Folder;
    PatternDevice m_Device;
};
}

TEST_F(ScreenshotTest, APlainCaptureWritesTheWindowsPixelsOnceAsAnRgbPng)
{
    const std::string path = m_Folder + "/shot.png";
    EXPECT_FALSE(IsScreenshotRequested());
    CaptureScreenshot();
    EXPECT_EQ(gReads, 0) << "no request, no read-back";
    // Factors 0 and 1 both mean a plain capture with a single read-back. The counter runs on
    // across the loop, so it is 1 after factor 0 and 2 after factor 1.
    for (int factor : {0, 1})
    {
        RequestScreenshot(path, factor);
        EXPECT_TRUE(IsScreenshotRequested());
        CaptureScreenshot();
        EXPECT_FALSE(IsScreenshotRequested()) << "served once";
        WaitForScreenshotStore();
        EXPECT_EQ(gReads, factor + 1) << "one read-back of the window";
        Decoded image;
        ASSERT_TRUE(Decode(path, image));
        ASSERT_EQ(image.width, 6) << "the window rectangle truncated";
        ASSERT_EQ(image.height, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(image.At(x, y), (std::array<int, 3>{x, y, 0}));
        // The stored file has no alpha channel: colour type 2 (RGB) in the header.
        std::ifstream file(path, std::ios::binary);
        // The colour type is byte 25: 8 signature bytes, 8 for the chunk's length and type, 8 for
        // width and height, then 1 for the bit depth.
        char header[26];
        file.read(header, sizeof(header));
        EXPECT_EQ(header[25], 2);
    }
}

TEST_F(ScreenshotTest, ASuperSizeCaptureInterleavesItsPasses)
{
    const std::string path = m_Folder + "/big.png";
    std::vector<std::pair<int, int>> passes;
    // The renderer lambda captures nothing, so it reaches the local list through this static
    // pointer, set anew on each run.
    static std::vector<std::pair<int, int>>* seen = nullptr;
    seen = &passes;
    SetScreenshotPassRenderer(
        [](int i, int j, int n)
        {
            EXPECT_EQ(n, 2);
            seen->push_back({i, j});
            // Gives each pass its own blue value, set before that pass is read back: (0,0) is 1,
            // (1,0) is 11, (0,1) is 2 and (1,1) is 12.
            gPass = 10 * i + j + 1;
        });
    RequestScreenshot(path, 2);
    CaptureScreenshot();
    WaitForScreenshotStore();
    EXPECT_EQ(passes, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}})) << "rows, then columns";
    Decoded image;
    ASSERT_TRUE(Decode(path, image));
    ASSERT_EQ(image.width, 12);
    ASSERT_EQ(image.height, 8);
    // Each window pixel becomes a 2 x 2 block with one pixel from each pass. Window pixel (2, 1)
    // in pass (1, 0) lands at (5, 2) and holds (2, 1, 11).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                    EXPECT_EQ(image.At(2 * x + i, 2 * y + j), (std::array<int, 3>{x, y, 10 * i + j + 1}))
                        << x << "," << y << " pass " << i << "," << j;
}

// The end of the passes is told once a super-size capture ran them, whether or not a read failed; a plain
// capture has no passes to end.
TEST_F(ScreenshotTest, ThePassesEndOnceAfterASuperSizeCapture)
{
    static int finished = 0;
    // A static is initialised once per program, so it is set again here for repeated runs of the
    // test.
    finished = 0;
    SetScreenshotPassRenderer([](int, int, int) {}, [] { ++finished; });
    RequestScreenshot(m_Folder + "/plain.png", 1);
    CaptureScreenshot();
    EXPECT_EQ(finished, 0);
    RequestScreenshot(m_Folder + "/big.png", 3);
    CaptureScreenshot();
    EXPECT_EQ(finished, 1);
    LogCapture log;
    // Factor 2 would take four passes, yet the failure is reported once for the whole capture and
    // the end of the passes is still told.
    m_Device.fail = true;
    RequestScreenshot(m_Folder + "/failed.png", 2);
    CaptureScreenshot();
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(log.Count("Failed to capture screen shot"), 1);
}

TEST_F(ScreenshotTest, FailuresAreLoggedAndTheRequestIsStillServed)
{
    LogCapture log;
    m_Device.fail = true;
    RequestScreenshot(m_Folder + "/none.png", 1);
    CaptureScreenshot();
    WaitForScreenshotStore();
    EXPECT_EQ(log.Count("Failed to capture screen shot"), 1);
    EXPECT_FALSE(IsScreenshotRequested());
    EXPECT_FALSE(std::filesystem::exists(m_Folder + "/none.png"));
    m_Device.fail = false;
    // Here the read-back succeeds and only the writing fails. That happens on the store thread, so
    // the message is counted after the wait.
    RequestScreenshot(m_Folder + "/no-such-folder/shot.png", 1);
    CaptureScreenshot();
    WaitForScreenshotStore();
    EXPECT_EQ(log.Count("Failed to store screen shot"), 1);
}

TEST_F(ScreenshotTest, ConsecutiveRequestsEachWriteTheirFile)
{
    for (int k = 0; k < 3; ++k)
    {
        gPass = k;
        RequestScreenshot(m_Folder + "/shot" + std::to_string(k) + ".png", 1);
        CaptureScreenshot();
    }
    // One wait covers all three captures. The blue channel carries k, so a file that received
    // another capture's pixels would show the wrong number.
    WaitForScreenshotStore();
    for (int k = 0; k < 3; ++k)
    {
        Decoded image;
        ASSERT_TRUE(Decode(m_Folder + "/shot" + std::to_string(k) + ".png", image)) << k;
        EXPECT_EQ(image.At(1, 1)[2], k);
    }
}
