// Control of the stand-in player shell services (target VornaPlayerShellServicesStandIn).
#pragma once

#include "Classes/PlayerShellServices.h"

// Installs the stand-in's table (start-up, main thread).
void InstallPlayerShellServicesStandIn();
