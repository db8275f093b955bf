// Memory the graphics driver holds for the engine (buffer and texture storage), counted in the memory
// registry under the API object's name. Any thread (the registry locks).
#pragma once

#include <cstddef>
#include <cstdint>

// API object names are registered tagged with high bits, so they never meet a heap address: 0xC0000000 for
// buffers, 0xD0000000 for textures. Buffers and textures are named apart by the API (a texture and a buffer
// may both be 1), so each kind has its own tag.
constexpr uintptr_t kGpuMemoryNameTag = 0xC0000000u;
constexpr uintptr_t kGpuTextureNameTag = 0xD0000000u;

enum GpuMemoryKind
{
    kGpuBufferMemory,
    kGpuTextureMemory
};

// Records `size` bytes of driver storage for the object `name` of its kind (owner: the engine object holding
// it).
void RegisterGpuMemory(uint32_t name, size_t size, void* owner, GpuMemoryKind kind = kGpuBufferMemory);
void UnregisterGpuMemory(uint32_t name, GpuMemoryKind kind = kGpuBufferMemory);
// Bytes registered for the object (0: none); for tests and diagnostics.
size_t GetRegisteredGpuMemory(uint32_t name, GpuMemoryKind kind = kGpuBufferMemory);
