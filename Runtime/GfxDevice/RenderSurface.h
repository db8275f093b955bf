// The device-independent part of a render surface record; back ends extend it with their API objects.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct RenderSurfaceBase
{
    TextureID textureID;
    Int32 width = 0;
    Int32 height = 0;
    Int32 samples = 1;
    Int32 depth = 0;
    Int32 dimension = 2;
    Int32 format = 0;
    UInt32 createFlags = 0;
    UInt32 flags = 0;
    bool colorSurface = true;
    bool backBuffer = false;
};
