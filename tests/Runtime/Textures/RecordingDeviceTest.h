// The fixture of the texture tests on a recording device: it is the current and the real device, with its
// calls kept, on capabilities with full non-power-of-two support; the capabilities and the global texture
// quality are restored after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Textures/Texture.h"

// The recorded calls of that name, in order.
inline std::vector<const RecordedCall*> CallsNamed(const RecordingGfxDevice& device, const std::string& name)
{
    std::vector<const RecordedCall*> calls;
    for (const RecordedCall& call : device.GetCalls())
        if (call.name == name)
            calls.push_back(&call);
    return calls;
}

class RecordingDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        gGraphicsCaps.npot = 2;
        m_Device.SetKeepCalls(true);
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        Texture::SetGlobalTextureQuality(0, false);
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        gGraphicsCaps = m_SavedCaps;
    }
    GraphicsCaps m_SavedCaps;
    RecordingGfxDevice m_Device;
};
