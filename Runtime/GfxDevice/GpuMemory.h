// Memory the graphics driver holds for the engine (buffer and texture storage), counted in the memory
// registry under the API object's name. Any thread (the registry locks).
#pragma once

#include <cstddef>
#include <cstdint>

// API object names are registered tagged with the high bits 0xC0000000, so they never meet a heap address.
constexpr uintptr_t kGpuMemoryNameTag = 0xC0000000u;

// Records `size` bytes of driver storage for the object `name` (owner: the engine object holding it).
void RegisterGpuMemory(uint32_t name, size_t size, void* owner);
void UnregisterGpuMemory(uint32_t name);
// Bytes registered for the object (0: none); for tests and diagnostics.
size_t GetRegisteredGpuMemory(uint32_t name);
