// Control of the stand-in substance services (target VornaSubstanceServicesStandIn).
#pragma once

#include "Runtime/Substance/SubstanceServices.h"

// Installs the stand-in's table (start-up, main thread).
void InstallSubstanceServicesStandIn();
