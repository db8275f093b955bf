// Control of the stand-in text services (target VornaTextServicesStandIn).
#pragma once

#include "Runtime/Text/TextServices.h"

// Installs the stand-in's table (start-up, main thread).
void InstallTextServicesStandIn();
