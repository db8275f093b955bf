// StackAllocator: each block is preceded by 16 bytes (rounded up to its alignment) holding the previous
// top block and a UInt32 of size * 2 plus a freed bit; out-of-order frees are deferred until the blocks
// above them go.
//
// Rules kept: sizes the header word cannot hold go to the overflow allocator ("TempOverflow") instead of wrapping;
// "TempAlloc" blocks must be freed and reallocated on the thread that made them.
#include "Runtime/Memory/StackAllocator.h"

#include <cstring>

#include "Runtime/Memory/AllocatorRouter.h"
#include "Runtime/Memory/LowLevelAllocator.h"

namespace
{
// Serves short-lived blocks by moving a top pointer through one region, and passes what does not
// fit to the overflow allocator. Allocate links each block to the one below, and Deallocate
// follows those links back down. Overflow use is counted with its peak, which PerFrameMaintenance
// reads to enlarge the region once nothing is live. The region may be replaced only while m_Top is
// null, since blocks and their links are raw addresses inside it.
constexpr size_t kStackBlockOverhead = 16;
constexpr size_t kMegabyte = 1048576;
// The size word holds size * 2: larger requests go to the overflow allocator.
constexpr size_t kMaxStackBlock = 0x7FFFFFFFu;

// Alignments are multiples of 16 but not always powers of two (20 becomes 32, 33 becomes 48).
inline size_t RoundUp(size_t value, size_t alignment) { return (value + alignment - 1) / alignment * alignment; }
inline char* AlignUp(char* p, size_t alignment)
{
    return reinterpret_cast<char*>(RoundUp(reinterpret_cast<uintptr_t>(p), alignment));
}
}

// If the region cannot be allocated its size becomes 0 and Allocate sends every request to the
// overflow allocator.
StackAllocator::StackAllocator(size_t regionSize, const char* name)
    : BaseAllocator(name), m_Region(static_cast<char*>(LowLevelAllocator::Malloc(regionSize))),
      m_RegionSize(m_Region ? regionSize : 0)
{
    m_ReservedBytes = m_RegionSize;
}

StackAllocator::~StackAllocator() { LowLevelAllocator::Free(m_Region); }

BaseAllocator* StackAllocator::GetOverflowAllocator()
{
    return GetAllocatorRouter()->GetAllocatorForLabel(VORNA_MEMLABEL(TempOverflow));
}

char* StackAllocator::PreviousOf(const char* block)
{
    char* previous;
    memcpy(&previous, block - 16, sizeof(previous));
    return previous;
}

uint32_t StackAllocator::SizeWord(const char* block)
{
    uint32_t word;
    memcpy(&word, block - 8, sizeof(word));
    return word;
}

void StackAllocator::SetSizeWord(char* block, uint32_t word) { memcpy(block - 8, &word, sizeof(word)); }

void* StackAllocator::AllocateOverflow(size_t size, int alignment)
{
    BaseAllocator* overflow = GetOverflowAllocator();
    if (overflow == nullptr)
        return nullptr;
    void* block = overflow->Allocate(size, static_cast<int>(RoundAllocationAlignment(alignment)));
    if (block == nullptr)
        return nullptr;
    // Counted by the block size the overflow allocator reports, the same measure Deallocate
    // subtracts, so the count can return to zero.
    m_OverflowBytes += overflow->GetBlockSize(block);
    if (m_OverflowBytes > m_PeakOverflowBytes)
        m_PeakOverflowBytes = m_OverflowBytes;
    return block;
}

void* StackAllocator::Allocate(size_t size, int alignment)
{
    char* end = m_Top ? m_Top + SizeOf(m_Top) : m_Region;
    char* start = AlignUp(end, alignment);
    const size_t header = HeaderSpace(alignment);
    char* regionEnd = m_Region + m_RegionSize;
    // Aligning up can carry start past the region's end; the subtraction below would then be
    // negative and look like a huge room once cast to unsigned.
    if (size <= kMaxStackBlock && m_Region != nullptr && start >= m_Region && start < regionEnd)
    {
        // Computed in 64 bits: the room check cannot wrap.
        const size_t needed = RoundUp(size + header, alignment);
        // For 100 bytes at alignment 48 the header takes 48, and 148 rounds up to 192 bytes that
        // must be free. The rounding serves only this check: the next block starts from the real
        // end of this one.
        if (static_cast<size_t>(regionEnd - start) >= needed)
        {
            char* block = start + header;
            memcpy(block - 16, &m_Top, sizeof(m_Top));
            SetSizeWord(block, static_cast<uint32_t>(size * 2));
            // The old top was saved in the header just above, so the order of these writes
            // matters.
            m_Top = block;
            RegisterAllocationData(size, kStackBlockOverhead);
            return block;
        }
    }
    return AllocateOverflow(size, alignment);
}

void StackAllocator::Deallocate(void* p)
{
    if (p == nullptr)
        return;
    char* block = static_cast<char*>(p);
    if (block == m_Top)
    {
        RegisterDeallocationData(SizeOf(block), kStackBlockOverhead);
        m_Top = PreviousOf(block);
        // Blocks freed out of order are dropped here, without counting them again. With A, B, C
        // stacked, freeing B only marks it; freeing C then removes both and leaves A on top.
        while (m_Top != nullptr && IsFreed(m_Top))
            m_Top = PreviousOf(m_Top);
        return;
    }
    if (InRegion(block))
    {
        if (!IsFreed(block))
        {
            // A 100-byte block has the word 200 and becomes 201 when marked. The size stays
            // readable, and a repeated free of a marked block is not counted twice.
            SetSizeWord(block, SizeWord(block) | 1);
            RegisterDeallocationData(SizeOf(block), kStackBlockOverhead);
        }
        return;
    }
    BaseAllocator* overflow = GetOverflowAllocator();
    if (overflow == nullptr)
        return;
    // The size has to be read before the block is freed. The subtraction stops at zero so that the
    // unsigned count cannot wrap.
    const size_t bytes = overflow->GetBlockSize(block);
    m_OverflowBytes -= bytes < m_OverflowBytes ? bytes : m_OverflowBytes;
    overflow->Deallocate(block);
}

// Resizes in place when it can, otherwise allocates, copies the smaller of the two sizes and frees
// the old block. On failure it returns null and the old region block stays valid.
void* StackAllocator::Reallocate(void* p, size_t size, int alignment)
{
    if (p == nullptr)
        return Allocate(size, alignment);
    char* block = static_cast<char*>(p);
    if (!InRegion(block))
    {
        BaseAllocator* overflow = GetOverflowAllocator();
        if (overflow == nullptr)
            return nullptr;
        const size_t oldBytes = overflow->GetBlockSize(block);
        void* fresh = overflow->Reallocate(block, size, static_cast<int>(RoundAllocationAlignment(alignment)));
        if (fresh == nullptr)
            return nullptr;
        const size_t newBytes = overflow->GetBlockSize(fresh);
        m_OverflowBytes = m_OverflowBytes - (oldBytes < m_OverflowBytes ? oldBytes : m_OverflowBytes) + newBytes;
        if (m_OverflowBytes > m_PeakOverflowBytes)
            m_PeakOverflowBytes = m_OverflowBytes;
        return fresh;
    }
    const size_t oldSize = SizeOf(block);
    if (m_Top == nullptr)
        return nullptr; // no live block: a stale pointer into the region
    const size_t roomAfterTop = static_cast<size_t>((m_Region + m_RegionSize) - (m_Top + SizeOf(m_Top)));
    // The new alignment may be stricter than the one the block was made with, in which case it has
    // to move.
    const bool aligned = reinterpret_cast<uintptr_t>(block) % alignment == 0;
    // Only the top block can grow, since anything lower has a neighbour above it; a lower block
    // may shrink. The comparison is strict: a 100-byte top block with 50 bytes behind it grows in
    // place up to 149, and 150 takes the copying path.
    if ((block == m_Top || size <= oldSize) && aligned && size < oldSize + roomAfterTop && size <= kMaxStackBlock)
    {
        // The freed bit is carried over, and a block already marked is left out of the byte count
        // because its bytes were deducted when it was freed.
        SetSizeWord(block, static_cast<uint32_t>(size * 2) | (SizeWord(block) & 1));
        if (!IsFreed(block))
        {
            m_UsedBytes = m_UsedBytes - oldSize + size;
            if (m_UsedBytes > m_PeakUsedBytes)
                m_PeakUsedBytes = m_UsedBytes;
        }
        return block;
    }
    void* fresh = Allocate(size, alignment);
    if (fresh == nullptr)
        return nullptr;
    memcpy(fresh, block, oldSize < size ? oldSize : size);
    // If the new block lies in the region, the old one is no longer on top and is only marked; if
    // it went to the overflow allocator, an old top block is popped at once.
    Deallocate(block);
    return fresh;
}

// While a block is live, any address in the region counts as contained, not just block starts.
// With an empty stack, the overflow allocator decides.
bool StackAllocator::Contains(const void* p)
{
    if (p == nullptr)
        return false;
    if (p == m_Top)
        return true;
    if (m_Top != nullptr && InRegion(p))
        return true;
    BaseAllocator* overflow = GetOverflowAllocator();
    return overflow != nullptr && overflow->Contains(p);
}

// A multiple of the alignment and at least 16, so an aligned start plus the header is still
// aligned: 16 gives 16, 48 gives 48.
size_t StackAllocator::HeaderSpace(int alignment) { return RoundUp(16, alignment); }

size_t StackAllocator::GetBlockSize(const void* p) const
{
    const char* block = static_cast<const char*>(p);
    if (InRegion(block))
        return SizeOf(block);
    BaseAllocator* overflow = GetOverflowAllocator();
    return overflow ? overflow->GetBlockSize(p) : 0;
}

void StackAllocator::PerFrameMaintenance(bool)
{
    // Runs only with both the stack and the overflow empty, and only if something overflowed since
    // the last resize.
    if (m_Top != nullptr || m_OverflowBytes != 0 || m_PeakOverflowBytes == 0)
        return;
    const size_t wanted = m_RegionSize + m_PeakOverflowBytes;
    size_t size = 1;
    // Doubles until past one megabyte, then adds a megabyte at a time: a 2097152-byte region with
    // a peak of 524288 wants 2621440 and gets 3145728.
    while (size < wanted)
        size = size <= kMegabyte ? size * 2 : size + kMegabyte;
    char* region = static_cast<char*>(LowLevelAllocator::Malloc(size));
    // The old region is still in place and the peak is kept, so a later call tries again.
    if (region == nullptr)
        return;
    m_OverflowBytes = 0;
    m_PeakOverflowBytes = 0;
    LowLevelAllocator::Free(m_Region);
    m_Region = region;
    m_RegionSize = size;
    m_ReservedBytes = size;
}

bool StackAllocator::SetRegionSize(size_t size)
{
    // Resizing may move the region, which would leave live blocks and their links dangling.
    if (m_Top != nullptr)
        return false;
    char* region = static_cast<char*>(LowLevelAllocator::Realloc(m_Region, size));
    if (region == nullptr)
        return false;
    m_Region = region;
    m_RegionSize = size;
    m_ReservedBytes = size;
    return true;
}
