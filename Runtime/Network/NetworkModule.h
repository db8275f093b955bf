// The network module's services for the modules below it: the per-frame update of the streamed web
// archives (Runtime/Network/WebStreamServices.h). Installed by the player's start-up.
#pragma once

void InstallNetworkWebStreamServices();
// The download creation of the script API's requests (Runtime/Network/DownloadServices.h).
void InstallNetworkDownloadServices();
