// Driver storage in the memory registry, keyed by the tagged API object name.
#include "Runtime/GfxDevice/GpuMemory.h"

#include "Runtime/Memory/MemoryManager.h"

namespace
{
void* GpuMemoryKey(uint32_t name) { return reinterpret_cast<void*>(kGpuMemoryNameTag | uintptr_t(name)); }
} // namespace

void RegisterGpuMemory(uint32_t name, size_t size, void* owner)
{
    RegisterExternalAllocation(GpuMemoryKey(name), size, owner, "", 0);
}

void UnregisterGpuMemory(uint32_t name) { UnregisterExternalAllocation(GpuMemoryKey(name)); }

size_t GetRegisteredGpuMemory(uint32_t name) { return GetExternalAllocationSize(GpuMemoryKey(name)); }
