// What the device takes from the textures and shaders subsystems for resource reloading, and the
// capabilities record it reads. Served by TextureServicesStandIn.cpp until those subsystems exist.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

void ReloadAllTextures(bool reupload, bool reapplySettings);
void RecreateAllRenderTextures();
void ReloadAllMaterialShaders();

// The part of the process-wide capabilities record the base device reads.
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
void ComputeDerivedCapabilities(GfxCapabilities& caps);
