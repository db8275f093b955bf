// Presented frames and the PNG writer.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>

#include "HostTestSupport.h"
#include "Platform/Host/Backend.h"
#include "Platform/Host/Frame.h"

// Presents small handmade frames and reads back the last frame and the count the host keeps for
// the process; other frames go to PNG files in a temporary folder, one of them read again through
// libpng. A test that counts presents resets that shared state first, because earlier tests have
// presented too. The last test installs back ends and clears the current one before the object
// leaves its scope.
TEST(HostFrame, PresentKeepsTheLastFrameAndCounts)
{
    HostResetPresentedFrames();
    HostFrame frame{1, 1, {1, 2, 3, 4}};
    HostPresentFrame(frame);
    frame.pixels = {5, 6, 7, 8};
    HostPresentFrame(frame);
    EXPECT_EQ(HostPresentedFrameCount(), 2);
    // The second present replaces the first, and both count.
    EXPECT_EQ(HostLastPresentedFrame().pixels, (HostFramePixels{5, 6, 7, 8}));
}

TEST(HostFrame, WritesAPngOfTheColoursAsTheScreenShowsThem)
{
    TemporaryFolder folder;
    HostFrame frame{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 40}};
    const std::string path = folder.Path() + "/frame.png";
    std::string error;
    ASSERT_TRUE(HostWriteFramePNG(frame, path, &error)) << error;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    // The format goes in between the two libpng calls: PNG_IMAGE_SIZE depends on it, here 2 x 2 x
    // 4 = 16 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(image.width, 2u);
    EXPECT_EQ(image.height, 2u);
    // The colours as drawn; the last pixel's alpha of 40 is written opaque, as a display shows it.
    EXPECT_EQ(pixels, (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255}));
}

TEST(HostFrame, RefusesEmptyOrInconsistentFramesAndBadPaths)
{
    TemporaryFolder folder;
    std::string error;
    EXPECT_FALSE(HostWriteFramePNG(HostFrame{}, folder.Path() + "/a.png", &error));
    // Three bytes where 2 x 2 pixels of four bytes need 16.
    EXPECT_FALSE(HostWriteFramePNG(HostFrame{2, 2, {1, 2, 3}}, folder.Path() + "/b.png", &error));
    // The frame itself is consistent here, so the refusal comes from the path.
    EXPECT_FALSE(HostWriteFramePNG(HostFrame{1, 1, {1, 2, 3, 4}}, "/nonexistent-dir/c.png", &error));
    EXPECT_FALSE(error.empty());
}

TEST(HostFrame, PresentBufferIsReusedWhileTheSizeStaysAndCountsOnCommit)
{
    HostResetPresentedFrames();
    HostFrame& first = HostFrameForPresent(4, 2);
    ASSERT_EQ(first.pixels.size(), 32u);
    // Kept as a plain address, since `first` and `second` may name the same frame object.
    const uint8_t* storage = first.pixels.data();
    first.pixels.assign(32, 7);
    HostCommitPresentedFrame();
    EXPECT_EQ(HostPresentedFrameCount(), 1);

    HostFrame& second = HostFrameForPresent(4, 2);
    EXPECT_EQ(second.pixels.data(), storage) << "the same size takes the same buffer";
    EXPECT_EQ(second.pixels[31], 7) << "sizing for the next present writes nothing";
    HostCommitPresentedFrame();
    EXPECT_EQ(HostPresentedFrameCount(), 2);

    HostFrame& larger = HostFrameForPresent(8, 2);
    EXPECT_EQ(larger.width, 8);
    // 8 x 2 pixels of four bytes: 64.
    EXPECT_EQ(larger.pixels.size(), 64u);
}

TEST(HostFrame, FrameWithoutPixelsKeepsItsSizeAndIsNotWrittenAsPng)
{
    TemporaryFolder folder;
    HostResetPresentedFrames();
    HostPresentFrame(HostFrame{1, 1, {1, 2, 3, 4}});
    HostPresentFrameWithoutPixels(64, 32);
    EXPECT_EQ(HostPresentedFrameCount(), 2);
    EXPECT_EQ(HostLastPresentedFrame().width, 64);
    EXPECT_EQ(HostLastPresentedFrame().height, 32);
    EXPECT_TRUE(HostLastPresentedFrame().pixels.empty())
        << "the earlier frame's pixels are not passed off as this one's";
    std::string error;
    // A size of 64 x 32 with no bytes is refused like the inconsistent frames above.
    EXPECT_FALSE(HostWriteFramePNG(HostLastPresentedFrame(), folder.Path() + "/none.png", &error));
}

TEST(HostFrame, PixelsAreWantedWithoutABackEndAndByAHeadlessRunThatWritesAPng)
{
    EXPECT_TRUE(HostFramePixelsWanted()) << "frames presented directly keep their pixels";
    unsetenv("VORNA_HEADLESS_PNG");
    {
        HostHeadlessBackend backend({}, false);
        HostSetCurrentBackend(&backend);
        EXPECT_FALSE(HostFramePixelsWanted());
        // The back end is a local of this block, so the current pointer is cleared before it
        // dangles.
        HostSetCurrentBackend(nullptr);
    }
    setenv("VORNA_HEADLESS_PNG", "/tmp/unused.png", 1);
    {
        HostHeadlessBackend backend({}, false);
        HostSetCurrentBackend(&backend);
        // The back end is built as before; the variable alone turns the answer.
        EXPECT_TRUE(HostFramePixelsWanted());
        HostSetCurrentBackend(nullptr);
    }
    unsetenv("VORNA_HEADLESS_PNG");
}
