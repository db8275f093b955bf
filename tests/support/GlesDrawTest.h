// What the tests that draw through an OpenGL ES device share: reading the bound target's pixels back,
// comparing them with an expected image, and a fixture over an OpenGL ES context of the parameter's API
// version (2 or 3) with an off-screen target the device draws into.
#pragma once

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "tests/support/GlesDrawTarget.h"

using DrawnPixel = std::array<int, 4>;

// The bound read target's pixels, rows from the bottom.
inline std::vector<DrawnPixel> ReadBoundPixels(int width, int height)
{
    std::vector<uint8_t> bytes(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    std::vector<DrawnPixel> pixels(size_t(width) * size_t(height));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
    return pixels;
}

// Every `step`-th pixel in both directions (from step / 2) against the expected colour at (x, y) from the
// bottom left, within `tolerance` in each of the first `channels` channels (3: alpha not compared); the
// first four mismatches are reported.
inline void ExpectDrawnPixels(const std::vector<DrawnPixel>& pixels, int width, int height,
                              const std::function<DrawnPixel(int x, int y)>& expected, int tolerance = 1,
                              int step = 1, size_t channels = 4)
{
    int mismatches = 0;
    for (int y = step / 2; y < height; y += step)
        for (int x = step / 2; x < width; x += step)
        {
            const DrawnPixel want = expected(x, y);
            const DrawnPixel got = pixels[size_t(y) * size_t(width) + size_t(x)];
            bool same = true;
            for (size_t c = 0; c < channels; ++c)
                same = same && std::abs(want[c] - got[c]) <= tolerance;
            if (!same && mismatches++ < 4)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): got " << ::testing::PrintToString(got)
                              << " want " << ::testing::PrintToString(want);
        }
    EXPECT_EQ(mismatches, 0);
}

// A square target of `size` pixels on a context of API GetParam(), the device of `deviceVersion` drawing
// into it. A missing context skips the test. Derived fixtures free what they made in ReleaseDrawObjects,
// which runs before the device and the target go.
class GlesDrawTest : public ::testing::TestWithParam<int>
{
protected:
    explicit GlesDrawTest(int size, int deviceVersion = 2) : m_Size(size), m_DeviceVersion(deviceVersion) {}

    void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        std::string error;
        m_Context = GlesContext::Create(ContextVersion(), nullptr, &error);
        if (m_Context == nullptr)
            GTEST_SKIP() << "no OpenGL ES " << ContextVersion() << " context: " << error;
        ASSERT_TRUE(GlesContext::SetCurrent(m_Context.get()));
        ASSERT_TRUE(m_Target.CreateTarget(m_Size, m_WithStencil));
        m_Device = m_Target.StartDevice(m_Size, m_DeviceVersion);
        ASSERT_NE(m_Device, nullptr);
    }

    void TearDown() override
    {
        if (m_Context == nullptr)
            return;
        ReleaseDrawObjects();
        m_Target.Destroy();
        GlesContext::SetCurrent(nullptr);
        gGraphicsCaps = m_SavedCaps;
    }

    virtual void ReleaseDrawObjects() {}

    // The context's API version; fixtures whose parameter also names the device map it here.
    virtual int ContextVersion() const { return GetParam(); }

    // False when SetUp skipped or failed: a derived SetUp stops there.
    bool DeviceReady() const { return m_Device != nullptr && !IsSkipped() && !HasFatalFailure(); }

    // The target's pixels; the device applies its targets and binds the back buffer for reading first.
    std::vector<DrawnPixel> ReadTarget()
    {
        uint8_t unused[4];
        m_Device->CaptureScreenshot(0, 0, 1, 1, unused);
        return ReadBoundPixels(m_Size, m_Size);
    }

    void ExpectTarget(const std::function<DrawnPixel(int x, int y)>& expected, int tolerance = 1, int step = 1)
    {
        ExpectDrawnPixels(ReadTarget(), m_Size, m_Size, expected, tolerance, step);
    }

    int m_Size;
    int m_DeviceVersion;
    // Set by a derived fixture's constructor for a target with a stencil buffer.
    bool m_WithStencil = false;
    GraphicsCaps m_SavedCaps;
    std::unique_ptr<GlesContext> m_Context;
    GlesDrawTarget m_Target;
    GfxDeviceGLES20* m_Device = nullptr;
};
