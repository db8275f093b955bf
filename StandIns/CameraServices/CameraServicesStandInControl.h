// Control of the stand-in camera services (target VornaCameraServicesStandIn).
#pragma once

#include "Runtime/Camera/CameraServices.h"

// Installs the stand-in's table (start-up, main thread).
void InstallCameraServicesStandIn();

// What the stand-in recorded; a test may make a LOD group manager exist.
struct CameraStandInRecord
{
    bool lodManagerExists = false;
    float lodBias = 0.0f;
    int maximumLODLevel = 0;
};
CameraStandInRecord& GetCameraStandInRecord();
