// Base allocator: identifiers and the default operations.
#include "Runtime/Memory/BaseAllocator.h"

#include <atomic>

namespace
{
// The first allocator gets 17.
std::atomic<int> gAllocatorIdentifierCounter{16};
}

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name), m_AllocatorIdentifier(gAllocatorIdentifierCounter.fetch_add(1, std::memory_order_seq_cst) + 1)
{
}

BaseAllocator::~BaseAllocator() = default;

void* BaseAllocator::Reallocate(void*, size_t, int) { return nullptr; }
