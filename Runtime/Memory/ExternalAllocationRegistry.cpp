// The registry of memory held outside the allocators: an ordered map from block address, whose nodes
// come from label "MemoryProfiler", under its own recursive mutex.
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>

#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Memory/StlAllocator.h"

namespace
{
// Keeps one record per address for memory that was obtained elsewhere, so that its size can be
// looked up and the records counted. Registering creates the map on first use; the other functions
// treat a map not yet created as empty. Each function holds the same mutex while it touches the
// map.
struct ExternalAllocationInfo
{
    uint64_t size;
    void* owner;
    const char* file;
    int32_t line;
};

using ExternalAllocationMap =
    std::map<void*, ExternalAllocationInfo, std::less<void*>,
             StlAllocator<std::pair<void* const, ExternalAllocationInfo>, kMemMemoryProfilerId>>;

// A function-local static is built on first call, so registration also works during static
// initialisation.
std::recursive_mutex& RegistryMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}
// Created on first use; never destroyed, so late unregistrations at exit stay safe.
ExternalAllocationMap* gExternalAllocations = nullptr;
}

void RegisterExternalAllocation(void* address, size_t size, void* owner, const char* file, int line)
{
    if (file == nullptr)
        file = "";
    std::lock_guard<std::recursive_mutex> lock(RegistryMutex());
    if (gExternalAllocations == nullptr)
        gExternalAllocations = new (VORNA_MEMLABEL(MemoryProfiler), 16, "", __LINE__) ExternalAllocationMap();
    // A second registration of an address is reported and dropped; the first record stays until it
    // is unregistered.
    auto found = gExternalAllocations->find(address);
    if (found != gExternalAllocations->end())
    {
        char text[1024];
        snprintf(text, sizeof(text),
                 "allocation 0x%p already registered @ %s:l%d size %d; now calling from %s:l%d size %d?", address,
                 found->second.file, found->second.line, static_cast<int>(found->second.size), file, line,
                 static_cast<int>(size));
        ErrorString(text);
        return;
    }
    // Without an owner, the address stands as its own owner. Only the file pointer is stored, so
    // the string must outlive the record.
    gExternalAllocations->emplace(address, ExternalAllocationInfo{size, owner ? owner : address, file, line});
}

// An address that was never registered is ignored silently.
void UnregisterExternalAllocation(void* address)
{
    if (address == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> lock(RegistryMutex());
    if (gExternalAllocations != nullptr)
        gExternalAllocations->erase(address);
}

// Zero means either an unknown address or a record registered with size 0.
size_t GetExternalAllocationSize(void* address)
{
    std::lock_guard<std::recursive_mutex> lock(RegistryMutex());
    if (gExternalAllocations == nullptr)
        return 0;
    auto found = gExternalAllocations->find(address);
    return found != gExternalAllocations->end() ? size_t(found->second.size) : 0;
}

size_t GetExternalAllocationCount()
{
    std::lock_guard<std::recursive_mutex> lock(RegistryMutex());
    return gExternalAllocations ? gExternalAllocations->size() : 0;
}
