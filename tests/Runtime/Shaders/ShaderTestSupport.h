// A recording device of a chosen renderer as the engine's device, the capabilities restored after each
// test, and a shader lookup by name for fallbacks, UsePass and dependencies.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Shaders/ShaderConversion.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/SubProgram.h"
#include "Runtime/Velquin/ParsedShader.h"

// Frees the sub-programs it is handed, as the back ends do.
class ShaderTestDevice : public RecordingGfxDevice
{
public:
    explicit ShaderTestDevice(const Settings& settings) : RecordingGfxDevice(settings) {}
    // The base class gets the pointer first, while the object still exists; deleting it must come
    // last. Handing over the same sub-program twice would delete it twice.
    void DestroySubProgram(Velquin::SubProgram* subProgram) override
    {
        RecordingGfxDevice::DestroySubProgram(subProgram);
        delete subProgram;
    }
};

// The map does not own its shaders: a test that enters one must keep it alive while conversions
// may look it up. An unknown name gives null.
class TestShaderLookup : public Velquin::ShaderLookup
{
public:
    const Velquin::RuntimeShader* FindDependencyShader(const std::string& name) override
    {
        auto it = shaders.find(name);
        return it != shaders.end() ? it->second : nullptr;
    }
    std::map<std::string, const Velquin::RuntimeShader*> shaders;
};

inline RecordingGfxDevice::Settings ShaderTestSettings(int32_t renderer)
{
    RecordingGfxDevice::Settings settings;
    settings.renderer = renderer;
    return settings;
}

// Installs its own device for the length of one test. A derived fixture can pass another renderer
// to the constructor.
class ShaderDeviceFixture : public ::testing::Test
{
protected:
    explicit ShaderDeviceFixture(int32_t renderer = kGfxRendererOpenGLES20) : m_Device(ShaderTestSettings(renderer)) {}

    void SetUp() override
    {
        // Saved before the test body runs, so tests may change capabilities and keywords freely.
        m_SavedCaps = gGraphicsCaps;
        m_SavedKeywords = g_ShaderKeywords;
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        // m_Device dies with the fixture after this call, so both global pointers are cleared
        // first and cannot outlive it.
        SetRealGfxDevice(nullptr);
        SetGfxDevice(nullptr);
        gGraphicsCaps = m_SavedCaps;
        g_ShaderKeywords = m_SavedKeywords;
    }

    // Returns null when no usable shader results; the reasons are then in Diagnostics. Shaders
    // meant for fallbacks or UsePass must be in m_Lookup before the call.
    std::unique_ptr<Velquin::RuntimeShader> Convert(const std::string& text)
    {
        return Velquin::ParseAndConvertShader(text.data(), text.size(), &m_Lookup, m_Parsed, m_Errors,
                                              m_Device.GetRenderer());
    }

    // The diagnostics in their order, one "E|W line: message" per entry.
    std::vector<std::string> Diagnostics() const
    {
        std::vector<std::string> out;
        for (const auto& e : m_Errors.GetErrors())
            out.push_back(std::string(e.warning ? "W " : "E ") + std::to_string(e.line) + ": " + e.message);
        return out;
    }

    // Declared first and so destroyed last, after the parsed shader and the other members below.
    ShaderTestDevice m_Device;
    GraphicsCaps m_SavedCaps;
    ShaderKeywordSet m_SavedKeywords = 0;
    TestShaderLookup m_Lookup;
    std::unique_ptr<Velquin::ParserShader> m_Parsed;
    Velquin::ShaderErrors m_Errors;
};
