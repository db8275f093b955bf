// Driver storage in the memory registry, keyed by the tagged API object name.
#include "Runtime/GfxDevice/GpuMemory.h"

#include "Runtime/Memory/MemoryManager.h"

namespace
{
void* GpuMemoryKey(uint32_t name, GpuMemoryKind kind)
{
    const uintptr_t tag = kind == kGpuTextureMemory ? kGpuTextureNameTag : kGpuMemoryNameTag;
    return reinterpret_cast<void*>(tag | uintptr_t(name));
}
} // namespace

void RegisterGpuMemory(uint32_t name, size_t size, void* owner, GpuMemoryKind kind)
{
    RegisterExternalAllocation(GpuMemoryKey(name, kind), size, owner, "", 0);
}

void UnregisterGpuMemory(uint32_t name, GpuMemoryKind kind) { UnregisterExternalAllocation(GpuMemoryKey(name, kind)); }

size_t GetRegisteredGpuMemory(uint32_t name, GpuMemoryKind kind)
{
    return GetExternalAllocationSize(GpuMemoryKey(name, kind));
}
