// Control of the stand-in disk cache services (target VornaDiskCacheServicesStandIn).
#pragma once

#include "Runtime/WebArchive/DiskCacheServices.h"

// Installs the stand-in's table (start-up, main thread).
void InstallDiskCacheServicesStandIn();
