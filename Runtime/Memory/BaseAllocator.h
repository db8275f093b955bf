// The interface every engine allocator implements, with the byte counters the memory overview prints.
#pragma once

#include <cstddef>
#include <cstdint>

// Defines the contract that concrete allocators fill in and does the accounting they share. A
// derived class must supply Allocate, Deallocate and Contains; the other virtuals have neutral
// defaults. It is expected to call RegisterAllocationData and RegisterDeallocationData in matching
// pairs. The counters are plain integers, so a derived class used by several threads has to guard
// those calls itself.
class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator();
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    virtual void* Allocate(size_t size, int alignment) = 0;
    // The default returns null and leaves the block untouched, so the caller still owns it.
    virtual void* Reallocate(void* block, size_t size, int alignment);
    virtual void Deallocate(void* block) = 0;
    virtual bool Contains(const void* block) = 0;
    virtual bool IsActive() { return true; }
    virtual bool CheckIntegrity() { return true; }
    virtual bool GetStatusFlag() { return true; }
    virtual size_t GetUsedBytes() const { return m_UsedBytes; }
    virtual size_t GetUsedBytesWithOverhead() const { return m_UsedBytes + m_BookKeepingBytes; }
    virtual size_t GetReservedBytes() const { return m_ReservedBytes; }
    virtual size_t GetPeakUsedBytes() const { return m_PeakUsedBytes; }
    virtual void CountFreeBlocksBySize(uint32_t* histogram, int bucketCount) {}
    virtual void CountUsedBlocksBySize(uint32_t* histogram, int bucketCount) {}
    virtual size_t GetBlockSize(const void* block) const { return 0; }
    virtual void* GetAllocationHeader(const void* block) const { return nullptr; }
    virtual const char* GetName() const { return m_Name; }
    virtual void InitializeThread(BaseAllocator* allocator) {}
    virtual void CleanupThread() {}
    virtual void PerFrameMaintenance(bool cleanup) {}

    int GetAllocatorIdentifier() const { return m_AllocatorIdentifier; }
    size_t GetBookKeepingBytes() const { return m_BookKeepingBytes; }
    int GetNumberOfAllocations() const { return m_NumAllocations; }

protected:
    void RegisterAllocationData(size_t size, size_t overhead)
    {
        m_UsedBytes += size;
        m_BookKeepingBytes += overhead;
        if (m_UsedBytes > m_PeakUsedBytes)
            m_PeakUsedBytes = m_UsedBytes;
        ++m_NumAllocations;
    }
    // Pass the same size and overhead as at registration: the totals are unsigned and would wrap
    // if more were taken off than was added. The peak is not lowered.
    void RegisterDeallocationData(size_t size, size_t overhead)
    {
        m_UsedBytes -= size;
        m_BookKeepingBytes -= overhead;
        --m_NumAllocations;
    }

    const char* m_Name; // not owned
    int m_AllocatorIdentifier;
    size_t m_UsedBytes = 0;
    // Neither register function touches this; derived classes keep it up to date.
    size_t m_ReservedBytes = 0;
    size_t m_BookKeepingBytes = 0;
    size_t m_PeakUsedBytes = 0;
    int m_NumAllocations = 0;
};
