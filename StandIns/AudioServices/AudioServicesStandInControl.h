// Control of the stand-in audio services (target VornaAudioServicesStandIn).
#pragma once

#include "Runtime/Audio/AudioServices.h"

// Installs the stand-in's table (start-up, main thread).
void InstallAudioServicesStandIn();
