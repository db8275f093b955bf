// Base of the devices a render thread can drive.
#include "Runtime/GfxDevice/GfxThreadableDevice.h"

#include "Runtime/Log/Log.h"

GfxThreadableDevice::GfxThreadableDevice() { m_IsThreadable = true; }

GfxThreadableDevice::~GfxThreadableDevice() = default;

void GfxThreadableDevice::SetShadersMainThread(Velquin::SubProgram* [6], const PropertySheet*)
{
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}
