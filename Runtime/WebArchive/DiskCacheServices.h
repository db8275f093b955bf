// What the web archive stream asks of the download cache: file streams that write contained files into
// it. The download cache installs the table (InstallDownloadCacheServices, Runtime/DownloadCache).
#pragma once

#include <memory>
#include <string>

#include "Runtime/Core/ServiceTable.h"

class FileStream;

struct DiskCacheServices
{
    static constexpr const char* kServiceName = "disk cache services";

    std::unique_ptr<FileStream> (*CreateDiskCacheFileStream)(bool compressed, const std::string& cacheName,
                                                             int version);
};

inline void InstallDiskCacheServices(const DiskCacheServices* table)
{
    ServiceTable<DiskCacheServices>::Install(table);
}
inline const DiskCacheServices& GetDiskCacheServices() { return ServiceTable<DiskCacheServices>::Get(); }

// A cache kind for the archive (compressed or stored), or null when the download cache cannot take it:
// the web archive stream then goes on in memory without the cache name.
inline std::unique_ptr<FileStream> CreateDiskCacheFileStream(bool compressed, const std::string& cacheName, int version)
{
    return GetDiskCacheServices().CreateDiskCacheFileStream(compressed, cacheName, version);
}
