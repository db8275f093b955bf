// Read-only memory mapping of files, with a table of mapped lengths for unmapping by address.
#include <map>
#include <mutex>
#include <sys/mman.h>

#include "libzentu/os/Sync.h"
#include "libzentu/os/File.h"

namespace zentu::os
{
namespace
{

struct MappingTable
{
    FastMutex mutex;
    std::map<void*, int64_t> lengths;
};

MappingTable& Mappings()
{
    static MappingTable table;
    return table;
}

} // namespace

void* ZentuOsMemoryMap(FileHandle* handle, int64_t length, int64_t offset)
{
    MappingTable& table = Mappings();
    std::lock_guard<FastMutex> lock(table.mutex);
    if (length == 0)
    {
        ErrorCode error = kErrorSuccess;
        length = ZentuOsFileGetLength(handle, &error);
        if (length <= 0)
            return nullptr; // a failed length query, or an empty file that cannot be mapped
    }
    void* address =
        ::mmap(nullptr, static_cast<size_t>(length), PROT_READ, MAP_PRIVATE, handle->fd, static_cast<off_t>(offset));
    if (address == MAP_FAILED)
        return nullptr;
    table.lengths[address] = length;
    return address;
}

void ZentuOsMemoryUnmap(void* address, int64_t length)
{
    MappingTable& table = Mappings();
    std::lock_guard<FastMutex> lock(table.mutex);
    if (length == 0)
    {
        auto it = table.lengths.find(address);
        length = it == table.lengths.end() ? 0 : it->second;
    }
    ::munmap(address, static_cast<size_t>(length));
}

} // namespace zentu::os
