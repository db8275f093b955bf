// Control of the stand-in camera services (target VornaCameraServicesStandIn).
#pragma once

#include "Runtime/Camera/CameraServices.h"

// Installs the stand-in's table (start-up, main thread).
void InstallCameraServicesStandIn();
