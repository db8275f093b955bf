// The runtime heap and the region allocator.
#include "libzentu/utils/Memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace zentu::utils
{
namespace
{

// Forwards the runtime heap to the C library through one function table and builds a bump
// allocator on top of it. The pool carves blocks from its newest region and adds a region when
// that one is too full. Single blocks are never returned; the destructor frees whole regions.
struct HeapFunctions
{
    void* (*malloc)(size_t);
    void (*free)(void*);
    void* (*calloc)(size_t, size_t);
    void* (*realloc)(void*, size_t);
};

const HeapFunctions kHeap = {&std::malloc, &std::free, &std::calloc, &std::realloc};

// RoundUp(13, 8) is 16, and a multiple stays as it is.
constexpr size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

} // namespace

void* ZentuMemoryMalloc(size_t size) { return kHeap.malloc(size); }
void ZentuMemoryFree(void* block) { kHeap.free(block); }
void* ZentuMemoryCalloc(size_t count, size_t size) { return kHeap.calloc(count, size); }
void* ZentuMemoryRealloc(void* block, size_t size) { return kHeap.realloc(block, size); }

ZentuMemoryPool::ZentuMemoryPool() : ZentuMemoryPool(kDefaultRegionSize) {}

// Adding a region here means m_Regions.back() is valid in every Allocate.
ZentuMemoryPool::ZentuMemoryPool(size_t initialSize) { AddRegion(initialSize); }

ZentuMemoryPool::~ZentuMemoryPool()
{
    for (auto& r : m_Regions)
        ZentuMemoryFree(r.start);
}

void ZentuMemoryPool::AddRegion(size_t size)
{
    size_t regionSize = RoundUp(size, 4096);
    if (regionSize < kDefaultRegionSize)
        regionSize = kDefaultRegionSize;
    auto* start = static_cast<uint8_t*>(ZentuMemoryMalloc(regionSize));
    if (!start)
        throw std::bad_alloc();
    m_Regions.push_back({start, start, regionSize, regionSize});
}

void* ZentuMemoryPool::Allocate(size_t size)
{
    size_t n = RoundUp(size, 8);
    if (m_Regions.back().free < n)
        AddRegion(n);
    // Taken after AddRegion, whose push_back may move the vector's elements.
    Region& r = m_Regions.back();
    void* block = r.current;
    r.current += n;
    r.free -= n;
    return block;
}

void* ZentuMemoryPool::AllocateZeroed(size_t count, size_t size)
{
    // Tests by division, because the product itself could wrap around.
    if (size && count > SIZE_MAX / size)
        throw std::bad_alloc();
    void* block = Allocate(count * size);
    std::memset(block, 0, count * size);
    return block;
}

} // namespace zentu::utils
