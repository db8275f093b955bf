// Per-thread temporary memory carved in LIFO order from one region, overflowing to label "TempOverflow".
// Used by its own thread only, without locks.
#pragma once

#include "Runtime/Memory/BaseAllocator.h"

class StackAllocator : public BaseAllocator
{
public:
    StackAllocator(size_t regionSize, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* block, size_t size, int alignment) override;
    void Deallocate(void* block) override;
    bool Contains(const void* block) override;
    size_t GetBlockSize(const void* block) const override;
    void PerFrameMaintenance(bool cleanup) override;

    // Replaces the region by one of the given size; only while the allocator holds nothing.
    bool SetRegionSize(size_t size);

    size_t GetRegionSize() const { return m_RegionSize; }
    size_t GetOverflowBytes() const { return m_OverflowBytes; }
    size_t GetPeakOverflowBytes() const { return m_PeakOverflowBytes; }
    bool IsEmpty() const { return m_Top == nullptr; }
    bool InRegion(const void* p) const
    {
        return static_cast<const char*>(p) >= m_Region && static_cast<const char*>(p) < m_Region + m_RegionSize;
    }
    // The allocator that takes the requests the region cannot hold.
    static BaseAllocator* GetOverflowAllocator();

private:
    static size_t HeaderSpace(int alignment);
    static char* PreviousOf(const char* block);
    static uint32_t SizeWord(const char* block);
    static void SetSizeWord(char* block, uint32_t word);
    static bool IsFreed(const char* block) { return SizeWord(block) & 1; }
    static size_t SizeOf(const char* block) { return SizeWord(block) >> 1; }
    void* AllocateOverflow(size_t size, int alignment);

    char* m_Region;
    size_t m_RegionSize;
    char* m_Top = nullptr; // null when empty
    size_t m_OverflowBytes = 0;
    size_t m_PeakOverflowBytes = 0;
};
