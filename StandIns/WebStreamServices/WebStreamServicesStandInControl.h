// Control of the stand-in web stream services (target VornaWebStreamServicesStandIn).
#pragma once

#include "Runtime/Network/WebStreamServices.h"

// Installs the stand-in's table (start-up, main thread).
void InstallWebStreamServicesStandIn();
