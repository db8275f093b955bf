// A device that a render thread can drive: the back ends derive from it. Programs and textures reach
// it already resolved (SetShadersThreadable, SetTexturesThreadable), never through SetShadersMainThread.
#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"

class GfxThreadableDevice : public GfxDevice
{
public:
    GfxThreadableDevice();
    ~GfxThreadableDevice() override;

    // Logs "Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead"; binds nothing.
    void SetShadersMainThread(Velquin::SubProgram* programs[6], const PropertySheet* props) override;

    // Called once on the real device right after the render thread starts; the back ends do nothing.
    virtual void OnDeviceCreated(bool fromRenderThread) {}
    // Asked for each fixed-function texture stage before combiners are created; the back ends answer true.
    virtual bool IsCombineModeSupported(uint32_t combineMode) { return true; }
    // One binding and one texel-size vector per stage of the combiner set.
    virtual void SetTexturesThreadable(TextureCombinersHandle combiners, const TextureBinding* bindings,
                                       const float* texelSizes) = 0;
    // inputs null means the default bindings.
    virtual void SetShadersThreadable(const VertexChannelBindings* inputs, GpuProgram* programs[6],
                                      const GpuProgramParameterSet* params[6], const uint8_t* paramsBuffers[6]) = 0;
    virtual void CreateShaderParameters(Velquin::SubProgram* program, int32_t fogMode) = 0;
    virtual void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture) {}

protected:
    // Back ends and test devices that stand in for one choose whether they count as threadable.
    void SetThreadable(bool threadable) { m_IsThreadable = threadable; }
};
