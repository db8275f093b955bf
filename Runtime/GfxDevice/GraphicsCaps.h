// The process-wide capabilities record of the graphics device: filled by the back end, read by the base
// device and the player settings.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The part of the capabilities record the base device reads; the defaults hold without a back end.
struct GfxCapabilities
{
    Int32 maxTextureUnits = 8;
    Int32 maxRenderTextureSize = 2048;
    bool has3DTexture = false;
    bool derivedFlag = false;
    // sRGB textures and render targets; the player settings' linear colour space applies only with it.
    bool hasSRGBReadWrite = false;
};
extern GfxCapabilities gGraphicsCaps;
// Sets the flags derived from the others (the derived flag from the texture unit count).
void ComputeDerivedCapabilities(GfxCapabilities& caps);
