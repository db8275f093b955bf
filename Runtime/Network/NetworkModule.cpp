// Installs the web-stream update behind the player loop's web-download step.
#include "Runtime/Network/NetworkModule.h"

#include "Runtime/Network/WebStreamServices.h"
#include "Runtime/WebArchive/WebArchiveStream.h"

void InstallNetworkWebStreamServices()
{
    static const WebStreamServices kServices{&UpdateAllWebArchiveStreams};
    InstallWebStreamServices(&kServices);
}
