// Reading back the square off-screen target of GlesDrawTarget and comparing its pixels with the colours a
// test works out, within one step per channel (the first four mismatches are reported).
#pragma once

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <vector>

#include "Runtime/GLES/GfxDeviceGLES20.h"

using GlesRgba = std::array<int, 4>;

// Rows from the bottom; the device finishes its queued work first.
inline std::vector<GlesRgba> ReadGlesTargetPixels(GfxDeviceGLES20& device, int size)
{
    uint8_t unused[4];
    device.CaptureScreenshot(0, 0, 1, 1, unused);
    std::vector<uint8_t> bytes(size_t(size) * size_t(size) * 4);
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    std::vector<GlesRgba> pixels(size_t(size) * size_t(size));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
    return pixels;
}

// Every `step`-th pixel from step / 2 in both directions against expected(x, y).
inline void ExpectGlesPixels(GfxDeviceGLES20& device, int size, const std::function<GlesRgba(int x, int y)>& expected,
                             int step = 1)
{
    const std::vector<GlesRgba> pixels = ReadGlesTargetPixels(device, size);
    int mismatches = 0;
    for (int y = step / 2; y < size; y += step)
        for (int x = step / 2; x < size; x += step)
        {
            const GlesRgba want = expected(x, y);
            const GlesRgba got = pixels[size_t(y * size + x)];
            bool same = true;
            for (int c = 0; c < 4; ++c)
                same = same && std::abs(want[size_t(c)] - got[size_t(c)]) <= 1;
            if (!same && mismatches++ < 4)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): got " << ::testing::PrintToString(got)
                              << " want " << ::testing::PrintToString(want);
        }
    EXPECT_EQ(mismatches, 0);
}
