// Control of the stand-in g u i services (target VornaGUIServicesStandIn).
#pragma once

#include "Runtime/IMGUI/GUIServices.h"

// Installs the stand-in's table (start-up, main thread).
void InstallGUIServicesStandIn();
