// Presented frames and the PNG writer.
#include <gtest/gtest.h>

#include <png.h>

#include "HostTestSupport.h"
#include "Platform/Host/Frame.h"

TEST(HostFrame, PresentKeepsTheLastFrameAndCounts)
{
    HostResetPresentedFrames();
    HostFrame frame{1, 1, {1, 2, 3, 4}};
    HostPresentFrame(frame);
    frame.pixels = {5, 6, 7, 8};
    HostPresentFrame(frame);
    EXPECT_EQ(HostPresentedFrameCount(), 2);
    EXPECT_EQ(HostLastPresentedFrame().pixels, (std::vector<uint8_t>{5, 6, 7, 8}));
}

TEST(HostFrame, WritesAPngThatReadsBackTheSamePixels)
{
    TemporaryFolder folder;
    HostFrame frame{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 40}};
    const std::string path = folder.Path() + "/frame.png";
    std::string error;
    ASSERT_TRUE(HostWriteFramePNG(frame, path, &error)) << error;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(image.width, 2u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(pixels, frame.pixels);
}

TEST(HostFrame, RefusesEmptyOrInconsistentFramesAndBadPaths)
{
    TemporaryFolder folder;
    std::string error;
    EXPECT_FALSE(HostWriteFramePNG(HostFrame{}, folder.Path() + "/a.png", &error));
    EXPECT_FALSE(HostWriteFramePNG(HostFrame{2, 2, {1, 2, 3}}, folder.Path() + "/b.png", &error));
    EXPECT_FALSE(HostWriteFramePNG(HostFrame{1, 1, {1, 2, 3, 4}}, "/nonexistent-dir/c.png", &error));
    EXPECT_FALSE(error.empty());
}
