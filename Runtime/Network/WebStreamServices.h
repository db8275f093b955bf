// What the player loop asks of the web streams (downloads in progress). The network module installs the
// table (InstallNetworkWebStreamServices, Runtime/Network/NetworkModule.h). Main thread only.
#pragma once

#include "Runtime/Core/ServiceTable.h"

struct WebStreamServices
{
    static constexpr const char* kServiceName = "web stream services";

    void (*UpdateWebStreams)();
};

inline void InstallWebStreamServices(const WebStreamServices* table)
{
    ServiceTable<WebStreamServices>::Install(table);
}
inline const WebStreamServices& GetWebStreamServices() { return ServiceTable<WebStreamServices>::Get(); }

inline void UpdateWebStreams() { GetWebStreamServices().UpdateWebStreams(); }
