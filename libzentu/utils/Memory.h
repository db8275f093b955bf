// The runtime heap (the C library's allocator) and the region allocator used for metadata records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zentu::utils
{

void* ZentuMemoryMalloc(size_t size);
void ZentuMemoryFree(void* block);
void* ZentuMemoryCalloc(size_t count, size_t size);
void* ZentuMemoryRealloc(void* block, size_t size);

// Regions from the runtime heap, newest last, released only with the pool. Not locked: its owner
// serialises access.
class ZentuMemoryPool
{
public:
    static constexpr size_t kDefaultRegionSize = 0x4000;

    ZentuMemoryPool();
    // The first region is max(16 KiB, initialSize raised to a multiple of 4 KiB).
    explicit ZentuMemoryPool(size_t initialSize);
    ~ZentuMemoryPool();
    ZentuMemoryPool(const ZentuMemoryPool&) = delete;
    ZentuMemoryPool& operator=(const ZentuMemoryPool&) = delete;

    // Rounded up to 8 bytes; a region too small for it is abandoned for a new one.
    void* Allocate(size_t size);
    void* AllocateZeroed(size_t count, size_t size);

    struct Region
    {
        uint8_t* start;
        uint8_t* current;
        size_t size;
        size_t free;
    };
    const std::vector<Region>& Regions() const { return m_Regions; }

private:
    void AddRegion(size_t size);
    std::vector<Region> m_Regions;
};

} // namespace zentu::utils
