// Stand-in for the download cache: no cache can take an archive, so every cached download continues in
// memory without its cache name.
#include "Runtime/WebArchive/FileStream.h"
#include "StandIns/DiskCacheServices/DiskCacheServicesStandInControl.h"

namespace DiskCacheServicesStandIn
{
namespace
{

std::unique_ptr<FileStream> CreateDiskCacheFileStream(bool compressed, const std::string& cacheName, int version)
{
    return nullptr;
}

DiskCacheServices MakeTable()
{
    DiskCacheServices table{};
    table.CreateDiskCacheFileStream = CreateDiskCacheFileStream;
    return table;
}
} // namespace
} // namespace DiskCacheServicesStandIn

void InstallDiskCacheServicesStandIn()
{
    static const DiskCacheServices table = DiskCacheServicesStandIn::MakeTable();
    InstallDiskCacheServices(&table);
}
