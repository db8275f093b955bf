// Control of the stand-in screen services (target VornaScreenServicesStandIn).
#pragma once

#include "Runtime/Player/ScreenServices.h"

// Installs the stand-in's table (start-up, main thread).
void InstallScreenServicesStandIn();

struct ScreenServicesStandInRecord
{
    int screenRequests = 0; // resolution requests made again
};
ScreenServicesStandInRecord& GetScreenServicesStandInRecord();
