// TLSF pool allocator. Block header: previous physical block (valid only while that block is free),
// then the size word whose bit 0 marks the block free and bit 1 marks the previous block free.
// A free block keeps its list links where its data would start.
#include "Runtime/Memory/Tlsf.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{
// Serves variable-sized blocks from one caller-supplied region, with the bookkeeping stored inside
// that region. Free blocks hang in lists sorted by size class, and two levels of bitmaps tell
// which lists hold anything, so a fitting block is found without walking a list. Allocation takes
// a block off its list, splits off the unused tail and marks the block used; freeing merges it
// with free physical neighbours and lists the result. Each block's size word also carries flags
// about itself and its predecessor, so these must change together. Nothing here locks, so callers
// must serialise use of a pool.
constexpr int kSlCountLog2 = 5;
constexpr int kSlCount = 1 << kSlCountLog2; // 32
constexpr int kAlignLog2 = 3;
constexpr size_t kAlign = 1 << kAlignLog2; // 8
constexpr int kFlMax = 32;
constexpr int kFlShift = kSlCountLog2 + kAlignLog2;       // 8
constexpr int kFlCount = kFlMax - kFlShift + 1;           // 25
constexpr size_t kSmallBlockSize = size_t(1) << kFlShift; // 256

constexpr size_t kFreeBit = 1;
constexpr size_t kPrevFreeBit = 2;

struct BlockHeader
{
    // Lies in the last 8 data bytes of the previous block, so while that block is used the word
    // holds its caller's data and must not be read.
    BlockHeader* prevPhysical;
    size_t size;
    BlockHeader* nextFree;
    BlockHeader* prevFree;
};

constexpr size_t kHeaderOverhead = sizeof(size_t);                           // 8: a used block costs its size word
constexpr size_t kDataOffset = offsetof(BlockHeader, size) + sizeof(size_t); // 16
// Room for the two list links (16 bytes) plus the next block's prevPhysical word (8), all of which
// a free block must hold.
constexpr size_t kBlockSizeMin = sizeof(BlockHeader) - sizeof(BlockHeader*); // 24
constexpr size_t kBlockSizeMax = size_t(1) << kFlMax;

struct Control
{
    // End marker of all the lists: it stands in for null, so linking and unlinking can write
    // through neighbours without a test.
    BlockHeader nullBlock;
    // Bit fl is set exactly while slBitmap[fl] is non-zero, and bit sl there while blocks[fl][sl]
    // has a block.
    uint32_t flBitmap;
    uint32_t slBitmap[kFlCount];
    BlockHeader* blocks[kFlCount][kSlCount];
};
static_assert(sizeof(Control) == kTlsfControlSize, "control layout");
static_assert(kTlsfPoolOverhead == kTlsfControlSize + 2 * kHeaderOverhead, "pool overhead");

inline int Fls(size_t x) { return x == 0 ? -1 : 63 - __builtin_clzll(static_cast<unsigned long long>(x)); }
inline int Ffs(uint32_t x) { return x == 0 ? -1 : __builtin_ctz(x); }

inline size_t SizeOf(const BlockHeader* b) { return b->size & ~(kFreeBit | kPrevFreeBit); }
// Keeps the two flag bits; sizes are multiples of 8, so the low bits are free to carry them.
inline void SetSize(BlockHeader* b, size_t size) { b->size = size | (b->size & (kFreeBit | kPrevFreeBit)); }
inline bool IsLast(const BlockHeader* b) { return SizeOf(b) == 0; }
inline bool IsFree(const BlockHeader* b) { return b->size & kFreeBit; }
inline void SetFree(BlockHeader* b) { b->size |= kFreeBit; }
inline void SetUsed(BlockHeader* b) { b->size &= ~kFreeBit; }
inline bool IsPrevFree(const BlockHeader* b) { return b->size & kPrevFreeBit; }
inline void SetPrevFree(BlockHeader* b) { b->size |= kPrevFreeBit; }
inline void SetPrevUsed(BlockHeader* b) { b->size &= ~kPrevFreeBit; }

inline BlockHeader* FromPtr(const void* p)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(p)) - kDataOffset);
}
inline void* ToPtr(BlockHeader* b) { return reinterpret_cast<char*>(b) + kDataOffset; }
inline BlockHeader* OffsetBlock(void* p, ptrdiff_t d)
{
    return reinterpret_cast<BlockHeader*>(static_cast<char*>(p) + d);
}

inline BlockHeader* NextPhysical(BlockHeader* b)
{
    // The next header starts 8 bytes before the end of this block's data, because its first word
    // overlaps that data.
    return OffsetBlock(ToPtr(b), static_cast<ptrdiff_t>(SizeOf(b)) - static_cast<ptrdiff_t>(kHeaderOverhead));
}
inline BlockHeader* LinkNext(BlockHeader* b)
{
    BlockHeader* next = NextPhysical(b);
    next->prevPhysical = b;
    return next;
}
inline void MarkAsFree(BlockHeader* b)
{
    // The next block needs both the back pointer and the flag, since MergePrev follows the pointer
    // when the flag is set.
    BlockHeader* next = LinkNext(b);
    SetPrevFree(next);
    SetFree(b);
}
inline void MarkAsUsed(BlockHeader* b)
{
    // Clears only the flag; the back pointer's word now belongs to the caller's data.
    BlockHeader* next = NextPhysical(b);
    SetPrevUsed(next);
    SetUsed(b);
}

inline size_t AlignUp(size_t x) { return (x + (kAlign - 1)) & ~(kAlign - 1); }
inline size_t AlignDown(size_t x) { return x - (x & (kAlign - 1)); }

// Rounded up to the granule and at least the minimum block; 0 when it cannot be served.
inline size_t AdjustRequest(size_t size)
{
    // For example, 10 becomes 24, 100 becomes 104, and 0 is refused.
    if (size == 0 || size >= kBlockSizeMax)
        return 0;
    const size_t aligned = AlignUp(size);
    if (aligned >= kBlockSizeMax)
        return 0;
    return aligned < kBlockSizeMin ? kBlockSizeMin : aligned;
}

inline void MappingInsert(size_t size, int* fl, int* sl)
{
    if (size < kSmallBlockSize)
    {
        *fl = 0;
        *sl = static_cast<int>(size) / static_cast<int>(kSmallBlockSize / kSlCount);
    }
    else
    {
        // Each power of two is cut into 32 equal steps. For size 1000, f is 9, 1000 >> 4 is 62,
        // clearing the top bit gives sl 30, and fl is 2; that list holds sizes 992 to 1007.
        const int f = Fls(size);
        *sl = static_cast<int>(size >> (f - kSlCountLog2)) ^ kSlCount;
        *fl = f - (kFlShift - 1);
    }
}

inline void MappingSearch(size_t size, int* fl, int* sl)
{
    // Rounds up to the next list boundary, so that whatever block heads the chosen list is large
    // enough. Size 1000 becomes 1015 and maps to list 31 of class 2, which starts at 1008; its own
    // list 30 could hold a block of only 992.
    if (size >= (size_t(1) << kSlCountLog2))
        size += (size_t(1) << (Fls(size) - kSlCountLog2)) - 1;
    MappingInsert(size, fl, sl);
}

BlockHeader* SearchSuitable(Control* c, int* fli, int* sli)
{
    int fl = *fli;
    int sl = *sli;
    // Rounding up a very large request can lead past the last class.
    if (fl >= kFlCount)
        return nullptr;
    uint32_t slMap = c->slBitmap[fl] & (~0u << sl);
    if (slMap == 0)
    {
        // No list in this class is large enough, so take the smallest non-empty higher class,
        // where any list will do.
        const uint32_t flMap = fl + 1 < 32 ? (c->flBitmap & (~0u << (fl + 1))) : 0;
        if (flMap == 0)
            return nullptr;
        fl = Ffs(flMap);
        *fli = fl;
        slMap = c->slBitmap[fl];
    }
    sl = Ffs(slMap);
    *sli = sl;
    return c->blocks[fl][sl];
}

void RemoveFree(Control* c, BlockHeader* b, int fl, int sl)
{
    BlockHeader* prev = b->prevFree;
    BlockHeader* next = b->nextFree;
    next->prevFree = prev;
    prev->nextFree = next;
    // Only removing the head can empty a list, so the bitmaps need care only here.
    if (c->blocks[fl][sl] == b)
    {
        c->blocks[fl][sl] = next;
        if (next == &c->nullBlock)
        {
            c->slBitmap[fl] &= ~(1u << sl);
            if (c->slBitmap[fl] == 0)
                c->flBitmap &= ~(1u << fl);
        }
    }
}

void InsertFree(Control* c, BlockHeader* b, int fl, int sl)
{
    BlockHeader* current = c->blocks[fl][sl];
    b->nextFree = current;
    b->prevFree = &c->nullBlock;
    current->prevFree = b;
    c->blocks[fl][sl] = b;
    c->flBitmap |= 1u << fl;
    c->slBitmap[fl] |= 1u << sl;
}

void BlockRemove(Control* c, BlockHeader* b)
{
    int fl, sl;
    // The list is worked out from the size, so a block must be removed before its size changes.
    MappingInsert(SizeOf(b), &fl, &sl);
    RemoveFree(c, b, fl, sl);
}

void BlockInsert(Control* c, BlockHeader* b)
{
    int fl, sl;
    MappingInsert(SizeOf(b), &fl, &sl);
    InsertFree(c, b, fl, sl);
}

// The tail needs its own 8-byte size word and at least 24 bytes of data, which together make
// sizeof(BlockHeader).
inline bool CanSplit(BlockHeader* b, size_t size) { return SizeOf(b) >= sizeof(BlockHeader) + size; }

BlockHeader* Split(BlockHeader* b, size_t size)
{
    BlockHeader* remaining =
        OffsetBlock(ToPtr(b), static_cast<ptrdiff_t>(size) - static_cast<ptrdiff_t>(kHeaderOverhead));
    // Splitting a block of 200 at 64 leaves 200 - 72 = 128 for the tail.
    const size_t remainSize = SizeOf(b) - (size + kHeaderOverhead);
    // This word was part of the block's data until now, and SetSize would keep its stray low bits
    // as flags.
    remaining->size = 0;
    SetSize(remaining, remainSize);
    SetSize(b, size);
    MarkAsFree(remaining);
    return remaining;
}

BlockHeader* Absorb(BlockHeader* prev, BlockHeader* b)
{
    // The absorbed block's size word becomes data too, hence the extra 8; adding multiples of 8
    // leaves the flags of prev intact.
    prev->size += SizeOf(b) + kHeaderOverhead;
    LinkNext(prev);
    return prev;
}

BlockHeader* MergePrev(Control* c, BlockHeader* b)
{
    if (IsPrevFree(b))
    {
        BlockHeader* prev = b->prevPhysical;
        BlockRemove(c, prev);
        b = Absorb(prev, b);
    }
    return b;
}

BlockHeader* MergeNext(Control* c, BlockHeader* b)
{
    BlockHeader* next = NextPhysical(b);
    if (IsFree(next))
    {
        BlockRemove(c, next);
        b = Absorb(b, next);
    }
    return b;
}

void TrimFree(Control* c, BlockHeader* b, size_t size)
{
    if (CanSplit(b, size))
    {
        BlockHeader* remaining = Split(b, size);
        // The front part still counts as free here, so the tail gets its back pointer and flag;
        // MarkAsUsed in PrepareUsed then clears the flag.
        LinkNext(b);
        SetPrevFree(remaining);
        BlockInsert(c, remaining);
    }
}

void TrimUsed(Control* c, BlockHeader* b, size_t size)
{
    if (CanSplit(b, size))
    {
        BlockHeader* remaining = Split(b, size);
        SetPrevUsed(remaining);
        // When a used block shrinks, the block after it may be free, and two free neighbours must
        // not remain side by side.
        remaining = MergeNext(c, remaining);
        BlockInsert(c, remaining);
    }
}

void* PrepareUsed(Control* c, BlockHeader* b, size_t size)
{
    if (b == nullptr)
        return nullptr;
    TrimFree(c, b, size);
    MarkAsUsed(b);
    return ToPtr(b);
}

void DefaultWalker(void* block, size_t size, int used, void*)
{
    printf("\t%p %s size: %x (%p)\n", block, used ? "used" : "free", static_cast<unsigned>(size),
           static_cast<void*>(FromPtr(block)));
}
}

tlsf_t tlsf_create(void* memory, size_t bytes)
{
    // The overhead is the control structure plus two size words, one for the first block and one
    // for the end block: 10001 bytes leave 3449, rounded down to 3448.
    const size_t poolBytes = bytes >= kTlsfPoolOverhead ? AlignDown(bytes - kTlsfPoolOverhead) : 0;
    if (poolBytes < kBlockSizeMin || poolBytes > kBlockSizeMax)
    {
        printf("tlsf_create: Pool size must be at least %d bytes.\n", static_cast<int>(kTlsfMinimumPoolBytes));
        return nullptr;
    }
    Control* c = static_cast<Control*>(memory);
    c->nullBlock.nextFree = &c->nullBlock;
    c->nullBlock.prevFree = &c->nullBlock;
    c->nullBlock.prevPhysical = nullptr;
    c->nullBlock.size = 0;
    c->flBitmap = 0;
    for (int i = 0; i < kFlCount; ++i)
    {
        c->slBitmap[i] = 0;
        for (int j = 0; j < kSlCount; ++j)
            c->blocks[i][j] = &c->nullBlock;
    }
    // The first block's previous-block word overlaps the control's last word.
    BlockHeader* block = OffsetBlock(memory, static_cast<ptrdiff_t>(kTlsfControlSize - kHeaderOverhead));
    block->size = 0;
    SetSize(block, poolBytes);
    SetFree(block);
    // Nothing precedes the first block, so MergePrev must not follow its back pointer into the
    // control structure.
    SetPrevUsed(block);
    BlockInsert(c, block);
    BlockHeader* last = LinkNext(block);
    // A used block of size 0 closes the pool: MergeNext stops before it and tlsf_walk_pool ends at
    // it.
    last->size = 0;
    SetUsed(last);
    SetPrevFree(last);
    return c;
}

// The pool lives wholly in the caller's memory, so there is nothing to release.
void tlsf_destroy(tlsf_t) {}

void* tlsf_malloc(tlsf_t tlsf, size_t size)
{
    Control* c = static_cast<Control*>(tlsf);
    const size_t adjust = AdjustRequest(size);
    if (adjust == 0)
        return nullptr;
    int fl, sl;
    MappingSearch(adjust, &fl, &sl);
    BlockHeader* b = SearchSuitable(c, &fl, &sl);
    if (b == nullptr)
        return nullptr;
    // A block taken from a higher class may be far larger than asked; PrepareUsed returns the
    // excess to the lists.
    RemoveFree(c, b, fl, sl);
    return PrepareUsed(c, b, adjust);
}

void tlsf_free(tlsf_t tlsf, void* ptr)
{
    if (ptr == nullptr)
        return;
    Control* c = static_cast<Control*>(tlsf);
    BlockHeader* b = FromPtr(ptr);
    // Flags come first, so the following block already knows its predecessor is free; the merged
    // block is listed once, under its final size.
    MarkAsFree(b);
    b = MergePrev(c, b);
    b = MergeNext(c, b);
    BlockInsert(c, b);
}

void* tlsf_realloc(tlsf_t tlsf, void* ptr, size_t size)
{
    Control* c = static_cast<Control*>(tlsf);
    if (ptr == nullptr)
        return tlsf_malloc(tlsf, size);
    if (size == 0)
    {
        tlsf_free(tlsf, ptr);
        return nullptr;
    }
    BlockHeader* b = FromPtr(ptr);
    BlockHeader* next = NextPhysical(b);
    const size_t current = SizeOf(b);
    const size_t combined = current + SizeOf(next) + kHeaderOverhead;
    const size_t adjust = AdjustRequest(size);
    // An oversized request fails with null and leaves the old block valid.
    if (adjust == 0)
        return nullptr;
    // Move only if the block cannot grow in place. With 64 bytes and a free neighbour of 128,
    // combined is 200, so a request for 100 (adjusted to 104) stays, and TrimUsed gives back a
    // tail of 88.
    if (adjust > current && (!IsFree(next) || adjust > combined))
    {
        void* fresh = tlsf_malloc(tlsf, size);
        // The old block is freed only after its data is copied; if no room was found, it stays as
        // it was.
        if (fresh != nullptr)
        {
            memcpy(fresh, ptr, current < size ? current : size);
            tlsf_free(tlsf, ptr);
        }
        return fresh;
    }
    if (adjust > current)
    {
        MergeNext(c, b);
        // The block after the absorbed neighbour still has its previous-free flag set, and this
        // clears it.
        MarkAsUsed(b);
    }
    TrimUsed(c, b, adjust);
    return ptr;
}

size_t tlsf_block_size(const void* ptr) { return ptr ? SizeOf(FromPtr(ptr)) : 0; }

int tlsf_check(tlsf_t tlsf)
{
    Control* c = static_cast<Control*>(tlsf);
    int status = 0;
    for (int i = 0; i < kFlCount; ++i)
    {
        for (int j = 0; j < kSlCount; ++j)
        {
            const bool flBit = c->flBitmap & (1u << i);
            const bool slBit = c->slBitmap[i] & (1u << j);
            BlockHeader* b = c->blocks[i][j];
            if (!flBit && slBit)
                --status;
            // A list whose bit is clear must be empty, or its blocks could not be found by a
            // search.
            if (!slBit && b != &c->nullBlock)
                --status;
            if (!slBit)
                continue;
            if (b == &c->nullBlock)
                --status;
            while (b != &c->nullBlock)
            {
                int fli, sli;
                if (!IsFree(b))
                    --status;
                if (IsPrevFree(b))
                    --status; // two free neighbours should have merged
                if (IsFree(NextPhysical(b)))
                    --status;
                // Without this flag, freeing the following block would not merge it with this one.
                if (!IsPrevFree(NextPhysical(b)))
                    --status;
                if (SizeOf(b) < kBlockSizeMin)
                    --status;
                // A block in the wrong list would be unlinked through the wrong head and bitmaps
                // by BlockRemove.
                MappingInsert(SizeOf(b), &fli, &sli);
                if (fli != i || sli != j)
                    --status;
                b = b->nextFree;
            }
        }
    }
    return -status;
}

void tlsf_walk_pool(tlsf_t tlsf, tlsf_walker walker, void* user)
{
    if (walker == nullptr)
        walker = DefaultWalker;
    BlockHeader* b = OffsetBlock(tlsf, static_cast<ptrdiff_t>(kTlsfControlSize - kHeaderOverhead));
    while (b != nullptr && !IsLast(b))
    {
        // The step to the next block reads this block's size after the walker returns, so a walker
        // must not free or resize blocks.
        walker(ToPtr(b), SizeOf(b), !IsFree(b), user);
        b = NextPhysical(b);
    }
}
