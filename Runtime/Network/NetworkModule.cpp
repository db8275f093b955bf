// Installs the web-stream update behind the player loop's web-download step.
#include "Runtime/Network/NetworkModule.h"

#include "Runtime/Network/DownloadServices.h"
#include "Runtime/Network/WebStreamServices.h"
#include "Runtime/WebArchive/WebArchiveStream.h"

// Fills two tables of function pointers and hands them to their installers. Both are
// function-local statics, so their addresses stay valid after the call returns.
void InstallNetworkWebStreamServices()
{
    static const WebStreamServices kServices{&UpdateAllWebArchiveStreams};
    InstallWebStreamServices(&kServices);
}

namespace
{
WWW* CreateDownload(const char* url, const void* body, int32_t length, const WWWHeaders& headers)
{
    return WWW::Create(url, body, length, headers, false, 0, 0);
}
} // namespace

void InstallNetworkDownloadServices()
{
    // WWW::Create takes three more arguments than the table's pointer type, hence the wrapper.
    static const DownloadServices kServices{&CreateDownload, &WWW::CallWhenDone, &WWW::CancelWaitsFor};
    InstallDownloadServices(&kServices);
}
