// Control of the stand-in texture services (target VornaTextureServicesStandIn).
#pragma once

#include <atomic>

#include "Runtime/Textures/TextureServices.h"

// Installs the stand-in's table (start-up, main thread).
void InstallTextureServicesStandIn();

// What the stand-in counted and recorded.
struct TextureServicesStandInRecord
{
    std::atomic<int> textureReloads{0};
    std::atomic<int> renderTextureRecreates{0};
    int anisotropyMode = -1;
    int globalTextureQuality = -1;
};
TextureServicesStandInRecord& GetTextureServicesStandInRecord();
