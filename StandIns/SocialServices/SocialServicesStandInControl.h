// Control of the stand-in social services (target VornaSocialServicesStandIn).
#pragma once

#include "Runtime/Social/SocialServices.h"

// Installs the stand-in's table (start-up, main thread).
void InstallSocialServicesStandIn();
