// How modules beside and above the network module start a download (the script API's WWW): the network
// module installs the table (InstallNetworkDownloadServices, Runtime/Network/NetworkModule.h). Main thread.
#pragma once

#include <cstdint>

#include "Runtime/Core/ServiceTable.h"
#include "Runtime/Network/WWW.h"

struct DownloadServices
{
    static constexpr const char* kServiceName = "download services";

    // WWW::Create without a cache: a GET when the body is null or the length is 0 or less. One reference,
    // the caller's.
    WWW* (*CreateDownload)(const char* url, const void* body, int32_t length, const WWWHeaders& headers);
    // WWW::CallWhenDone: the wait of a coroutine that yields a download.
    void (*CallWhenDone)(WWW* download, WWW::DoneCallback callback, Object* object, void* userData,
                         WWW::CleanupCallback cleanup);
    // WWW::CancelWaitsFor: a component that stops all its coroutines gives up their download waits.
    void (*CancelWaitsFor)(int32_t instanceID);
};

inline void InstallDownloadServices(const DownloadServices* table) { ServiceTable<DownloadServices>::Install(table); }
inline const DownloadServices& GetDownloadServices() { return ServiceTable<DownloadServices>::Get(); }
