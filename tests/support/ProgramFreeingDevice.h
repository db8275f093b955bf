// A recording OpenGL ES 2.0 device that frees the sub-programs it is handed, as the back ends do, for the
// tests that convert shaders without a real device.
#pragma once

#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Shaders/SubProgram.h"

class ProgramFreeingDevice : public RecordingGfxDevice
{
public:
    explicit ProgramFreeingDevice(const Settings& settings = ES20()) : RecordingGfxDevice(settings) {}
    void DestroySubProgram(Velquin::SubProgram* subProgram) override
    {
        RecordingGfxDevice::DestroySubProgram(subProgram);
        delete subProgram;
    }
    static Settings ES20()
    {
        Settings settings;
        settings.renderer = kGfxRendererOpenGLES20;
        return settings;
    }
};
