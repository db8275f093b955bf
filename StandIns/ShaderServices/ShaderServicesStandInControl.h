// Control of the stand-in shader services (target VornaShaderServicesStandIn).
#pragma once

#include <atomic>

#include "Runtime/Shaders/ShaderServices.h"

// Installs the stand-in's table (start-up, main thread).
void InstallShaderServicesStandIn();

struct ShaderServicesStandInCounts
{
    std::atomic<int> shaderReloads{0};
};
ShaderServicesStandInCounts& GetShaderServicesStandInCounts();
