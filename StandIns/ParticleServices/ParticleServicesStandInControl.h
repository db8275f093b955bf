// Control of the stand-in particle services (target VornaParticleServicesStandIn).
#pragma once

#include "Runtime/Particles/ParticleServices.h"

// Installs the stand-in's table (start-up, main thread).
void InstallParticleServicesStandIn();
