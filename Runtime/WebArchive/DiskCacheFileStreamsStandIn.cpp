// Stand-in for the download cache's file streams until the disk caches exist: no cache can take an
// archive, so every cached download continues in memory without its cache name.
#include "Runtime/WebArchive/DiskCacheFileStreams.h"

#include "Runtime/WebArchive/FileStream.h"

std::unique_ptr<FileStream> CreateDiskCacheFileStream(bool, const std::string&, int)
{
    return nullptr;
}
