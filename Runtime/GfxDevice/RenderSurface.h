// The device-independent part of a render surface record; back ends extend it with their API objects.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct RenderSurfaceBase
{
    TextureID textureID;
    int32_t width = 0;
    int32_t height = 0;
    int32_t samples = 1;
    int32_t depth = 0;
    int32_t dimension = 2;
    int32_t format = 0;
    uint32_t createFlags = 0;
    uint32_t flags = 0;
    bool colorSurface = true;
    bool backBuffer = false;
};
