// The general heap (address bitmap, aligned header), the "NewDelete" allocator and the system layer.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "Runtime/Memory/HeapMutex.h"
#include "Runtime/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Memory/LowLevelAllocator.h"
#include "Runtime/Memory/VornaDefaultAllocator.h"
#include "tests/support/sanitizer/AddressSanitizer.h"

namespace
{
TEST(VornaDefaultAllocator, BlockSizeAlignmentAndOwnership)
{
    DefaultHeapAllocator heap("test");
    void* block = heap.Allocate(100, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_EQ(heap.GetBlockSize(block), 100u);
    EXPECT_EQ(heap.GetAllocationHeader(block), block);
    EXPECT_TRUE(heap.Contains(block));
    EXPECT_FALSE(heap.Contains(static_cast<char*>(block) + 16));
    EXPECT_FALSE(heap.Contains(static_cast<char*>(block) + 8));
    heap.Deallocate(block);
    EXPECT_FALSE(heap.Contains(block));
}

TEST(VornaDefaultAllocator, CountersPerLiveBlock)
{
    DefaultHeapAllocator heap("test");
    std::vector<void*> blocks;
    for (size_t size : {10u, 100u, 1000u})
    {
        const size_t used = heap.GetUsedBytes();
        const size_t reserved = heap.GetReservedBytes();
        const int count = heap.GetNumberOfAllocations();
        blocks.push_back(heap.Allocate(size, 16));
        EXPECT_EQ(heap.GetUsedBytes(), used + size);
        EXPECT_EQ(heap.GetReservedBytes(), reserved + size + 19);
        EXPECT_EQ(heap.GetNumberOfAllocations(), count + 1);
        EXPECT_GE(heap.GetBookKeepingBytes(), 19u * blocks.size());
    }
    EXPECT_EQ(heap.GetPeakUsedBytes(), 1110u);
    for (void* b : blocks)
        heap.Deallocate(b);
    EXPECT_EQ(heap.GetUsedBytes(), 0u);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
    EXPECT_EQ(heap.GetPeakUsedBytes(), 1110u);
}

TEST(VornaDefaultAllocator, EmptiedLeavesLeaveTheBookkeepingAndTheBitmapEveryRound)
{
    DefaultHeapAllocator heap("test");
    auto round = [&heap]
    {
        std::vector<void*> blocks;
        for (int i = 0; i < 64; ++i)
            blocks.push_back(heap.Allocate(static_cast<size_t>(256 + 97 * i), 16));
        const size_t full = heap.GetBookKeepingBytes();
        for (int i = 63; i >= 0; --i)
            heap.Deallocate(blocks[static_cast<size_t>(i)]);
        for (void* block : blocks)
            EXPECT_FALSE(heap.Contains(block));
        return full;
    };
    // The C library places the first round's blocks on a fresh heap top and later rounds in the chunks it
    // freed, so the two may span different upper ranges; from the second round on the places repeat.
    // Upper tables made by the warm-up rounds stay, and so do the leaves of the blocks that wait in the
    // recycled lists with their bits set (they are the next round's blocks).
    round();
    round();
    const size_t tables = heap.GetBookKeepingBytes();
    for (int i = 0; i < 3; ++i)
    {
        const size_t full = round();
        EXPECT_GE(full, tables + 64 * 19);
        EXPECT_EQ(heap.GetBookKeepingBytes(), tables) << "every emptied leaf is released again";
    }
    // Blocks too large to wait in the recycled lists leave the bitmap when they go, and their leaves with
    // them. The first rounds may be mapped apart from the heap and make upper tables; then the places repeat.
    const auto largeRound = [&heap]
    {
        std::vector<void*> large;
        for (int b = 0; b < 8; ++b)
            large.push_back(heap.Allocate(200000, 16));
        const size_t full = heap.GetBookKeepingBytes();
        for (void* block : large)
            heap.Deallocate(block);
        for (void* block : large)
            EXPECT_FALSE(heap.Contains(block));
        return full;
    };
    largeRound();
    largeRound();
    const size_t before = heap.GetBookKeepingBytes();
    for (int i = 0; i < 3; ++i)
    {
        // 19 bytes a block and at least one 136-byte leaf for the 8 KiB ranges they lie in.
        const size_t full = largeRound();
        EXPECT_GE(full, before + 8 * 19 + 136);
        EXPECT_LE(heap.GetBookKeepingBytes() + 8 * 19 + 136, full) << "the blocks' bytes and leaves go with them";
#if !VORNA_TEST_ADDRESS_SANITIZER
        // Under the address sanitizer freed blocks wait in its quarantine: no round's blocks lie where the
        // last one's did, and each may make upper tables of its own.
        EXPECT_EQ(heap.GetBookKeepingBytes(), before) << "every emptied leaf is released again";
#endif
    }
}

// A freed block that waits in the recycled lists keeps its bit and is marked in its header: the heap does
// not own it until it is given out again, at its old place or another one, and a second heap never does.
TEST(VornaDefaultAllocator, OwnershipOfBlocksWaitingForReuse)
{
    DefaultHeapAllocator heap("test");
    DefaultHeapAllocator other("other");
    // Given back and taken again at the same size and alignment: the same place, owned again.
    void* first = heap.Allocate(100, 16);
    ASSERT_NE(first, nullptr);
    heap.Deallocate(first);
    EXPECT_FALSE(heap.Contains(first));
    EXPECT_FALSE(other.Contains(first));
    void* again = heap.Allocate(100, 16);
    ASSERT_EQ(again, first) << "a block of the same class comes back from the recycled lists";
    EXPECT_TRUE(heap.Contains(again));
    EXPECT_EQ(heap.GetBlockSize(again), 100u);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 1);

    // Taken at a larger alignment from the same raw block, the block moves: the old place is not owned.
    heap.Deallocate(again);
    void* moved = heap.Allocate(60, 64);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(moved) % 64, 0u);
    EXPECT_TRUE(heap.Contains(moved));
    if (moved != first)
        EXPECT_FALSE(heap.Contains(first));
    heap.Deallocate(moved);
    EXPECT_FALSE(heap.Contains(moved));

    // A block's own bytes never make it look waiting, whatever they hold: only the word before it counts.
    std::vector<void*> live;
    for (int i = 0; i < 8; ++i)
    {
        auto* block = static_cast<unsigned char*>(heap.Allocate(48, 16));
        memset(block, 0xFF, 48);
        block[0] = 0xFE; // the mark's bytes, little end first
        live.push_back(block);
    }
    for (void* block : live)
        EXPECT_TRUE(heap.Contains(block));
    // Nine of one class: eight wait, the ninth goes back to the C library; none is owned.
    std::vector<void*> many;
    for (int i = 0; i < 9; ++i)
        many.push_back(heap.Allocate(700, 16));
    for (void* block : many)
        heap.Deallocate(block);
    for (void* block : many)
        EXPECT_FALSE(heap.Contains(block));
    for (void* block : live)
    {
        EXPECT_TRUE(heap.Contains(block));
        heap.Deallocate(block);
    }
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
    EXPECT_EQ(heap.GetUsedBytes(), 0u);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
    // Taken again, each waiting block is owned once more.
    std::set<void*> taken;
    for (int i = 0; i < 9; ++i)
        taken.insert(heap.Allocate(700, 16));
    for (void* block : taken)
        EXPECT_TRUE(heap.Contains(block));
    for (void* block : taken)
        heap.Deallocate(block);
}

// Freed blocks come back for later requests of a like size, at another alignment too: each new block is
// aligned, holds its whole size without touching its neighbours, and the bitmap and counters follow.
TEST(VornaDefaultAllocator, ReusedBlocksServeEveryAlignmentAndSize)
{
    DefaultHeapAllocator heap("test");
    struct Live
    {
        unsigned char* block;
        size_t size;
        unsigned char fill;
    };
    std::vector<Live> live;
    auto allocate = [&](size_t size, int alignment, unsigned char fill)
    {
        auto* block = static_cast<unsigned char*>(heap.Allocate(size, alignment));
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % static_cast<uintptr_t>(alignment), 0u) << size;
        ASSERT_EQ(heap.GetBlockSize(block), size);
        memset(block, fill, size);
        live.push_back(Live{block, size, fill});
    };
    const int alignments[] = {16, 32, 64, 128, 256};
    // Sizes on both sides of 1 KiB and of the coarser steps above it, and past the largest kept size.
    const size_t sizes[] = {1, 100, 1000, 1005, 1030, 2000, 2100, 5000, 40000, 70000, 200000};
    uint32_t state = 99;
    size_t expectedUsed = 0;
    for (int round = 0; round < 6; ++round)
    {
        for (size_t i = 0; i < 40; ++i)
        {
            state = state * 1664525u + 1013904223u;
            const size_t size = sizes[(state >> 8) % std::size(sizes)];
            allocate(size, alignments[(state >> 20) % std::size(alignments)], static_cast<unsigned char>(state >> 24));
            expectedUsed += size;
        }
        // Every other block goes, oldest first; the survivors keep their bytes.
        std::vector<Live> kept;
        for (size_t i = 0; i < live.size(); ++i)
        {
            if (i % 2 == 0)
            {
                heap.Deallocate(live[i].block);
                expectedUsed -= live[i].size;
            }
            else
            {
                kept.push_back(live[i]);
            }
        }
        for (size_t i = 0; i < live.size(); i += 2)
        {
            bool reused = false;
            for (const Live& k : kept)
                reused = reused || k.block == live[i].block;
            if (!reused)
                EXPECT_FALSE(heap.Contains(live[i].block));
        }
        live = kept;
        for (const Live& k : live)
        {
            EXPECT_TRUE(heap.Contains(k.block));
            for (size_t b = 0; b < k.size; ++b)
                ASSERT_EQ(k.block[b], k.fill) << "a neighbour wrote over a live block of " << k.size;
        }
        EXPECT_EQ(heap.GetUsedBytes(), expectedUsed);
        EXPECT_EQ(heap.GetReservedBytes(), expectedUsed + 19 * live.size());
        EXPECT_EQ(heap.GetNumberOfAllocations(), static_cast<int>(live.size()));
    }
    for (const Live& k : live)
        heap.Deallocate(k.block);
    EXPECT_EQ(heap.GetUsedBytes(), 0u);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
}

TEST(HeapMutex, IsRecursiveAndExcludesOtherThreads)
{
    HeapMutex mutex;
    mutex.lock();
    mutex.lock();
    mutex.unlock();
    mutex.unlock();
    long counter = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back(
            [&]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    mutex.lock();
                    mutex.lock();
                    const long seen = counter;
                    counter = seen + 1;
                    mutex.unlock();
                    mutex.unlock();
                }
            });
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(counter, 4 * 20000);
}

// The scoped hold the heap takes: the holder may hold again (also through lock()), and other threads wait.
TEST(HeapMutex, HoldIsRecursiveAndExcludesOtherThreads)
{
    HeapMutex mutex;
    long counter = 0;
    auto work = [&]
    {
        for (int i = 0; i < 20000; ++i)
        {
            HeapMutex::Hold outer(mutex);
            const long seen = counter;
            {
                HeapMutex::Hold inner(mutex);
                mutex.lock();
                counter = seen + 1;
                mutex.unlock();
            }
            // Still held after the inner holds went: nobody else has written meanwhile.
            EXPECT_EQ(counter, seen + 1);
        }
    };
    work();
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back(work);
    work();
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(counter, 6 * 20000);
    // Given back whole: another thread takes it at once.
    std::thread([&] { HeapMutex::Hold hold(mutex); ++counter; }).join();
    EXPECT_EQ(counter, 6 * 20000 + 1);
}

// Every kind of block a free meets, each freed in bulk and taken again: those that wait in the recycled
// lists (a class with room), those past a full class or a full store, those too near their raw block to keep
// their bit (alignments 4 and 8), and those past the tabled classes or past every class. Counters and the
// bitmap are exact after each step, and the blocks taken again hold their bytes apart.
TEST(VornaDefaultAllocator, FreesOfEveryKindKeepCountersAndOwnershipExact)
{
    struct Case
    {
        const char* what;
        std::vector<size_t> sizes;
        int alignment;
    };
    auto repeat = [](const std::vector<size_t>& sizes, int times)
    {
        std::vector<size_t> all;
        for (int t = 0; t < times; ++t)
            all.insert(all.end(), sizes.begin(), sizes.end());
        return all;
    };
    // Raw sizes are size + alignment + 3; the eight classes from 4 KiB to 8 KiB hold 4608..8192 bytes.
    const std::vector<size_t> fourToEight = {4608 - 19, 5120 - 19, 5632 - 19, 6144 - 19,
                                             6656 - 19, 7168 - 19, 7680 - 19, 8192 - 19};
    const Case cases[] = {
        {"one class with room", {100, 100, 100}, 16},
        {"one class past its eight", repeat({700}, 12), 16},
        {"past the whole store (64 blocks, 396 KiB)", repeat(fourToEight, 8), 16},
        {"the last tabled raw size and the first past it", {8192 - 19, 8193 - 19, 8192 - 19, 8193 - 19}, 16},
        {"alignment 8: the header 8 bytes in", {24, 24, 500, 3000}, 8},
        {"alignment 4: the header at the raw start", {24, 24, 500, 3000}, 4},
        {"large classes and past them", {20000, 20000, 70000, 200000}, 16},
        {"mixed at 64", {1, 1000, 1030, 4000, 9000}, 64},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DefaultHeapAllocator heap("test");
        for (int round = 0; round < 3; ++round)
        {
            std::vector<unsigned char*> blocks;
            size_t used = 0;
            for (size_t i = 0; i < c.sizes.size(); ++i)
            {
                auto* block = static_cast<unsigned char*>(heap.Allocate(c.sizes[i], c.alignment));
                ASSERT_NE(block, nullptr);
                ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % static_cast<uintptr_t>(c.alignment), 0u);
                ASSERT_EQ(heap.GetBlockSize(block), c.sizes[i]);
                memset(block, static_cast<int>(i + 1), c.sizes[i]);
                blocks.push_back(block);
                used += c.sizes[i];
            }
            EXPECT_EQ(heap.GetUsedBytes(), used);
            EXPECT_EQ(heap.GetReservedBytes(), used + 19 * blocks.size());
            EXPECT_EQ(heap.GetNumberOfAllocations(), static_cast<int>(blocks.size()));
            EXPECT_EQ(heap.GetPeakUsedBytes(), used) << "every round needs as much as the first";
            // `Contains` answers only for 16-aligned addresses, the least alignment the router asks for.
            const bool owned = c.alignment >= 16;
            for (size_t i = 0; i < blocks.size(); ++i)
            {
                EXPECT_EQ(heap.Contains(blocks[i]), owned);
                for (size_t b = 0; b < c.sizes[i]; b += 61)
                    ASSERT_EQ(blocks[i][b], static_cast<unsigned char>(i + 1)) << "block " << i << " overwritten";
            }
            // Half in reverse, then the rest from the front; a freed block is owned by nobody.
            const size_t half = blocks.size() / 2;
            for (size_t i = half; i-- > 0;)
            {
                heap.Deallocate(blocks[i]);
                used -= c.sizes[i];
                EXPECT_EQ(heap.GetUsedBytes(), used);
            }
            for (size_t i = half; i < blocks.size(); ++i)
            {
                EXPECT_EQ(heap.Contains(blocks[i]), owned);
                heap.Deallocate(blocks[i]);
                used -= c.sizes[i];
            }
            for (unsigned char* block : blocks)
                EXPECT_FALSE(heap.Contains(block));
            EXPECT_EQ(heap.GetUsedBytes(), 0u);
            EXPECT_EQ(heap.GetReservedBytes(), 0u);
            EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
        }
    }
}

TEST(VornaDefaultAllocator, ReallocateToAnotherAlignmentKeepsContents)
{
    DefaultHeapAllocator heap("test");
    struct Case
    {
        size_t from, to;
        int alignFrom, alignTo;
    };
    for (Case c : {Case{200, 400, 16, 64}, Case{400, 200, 64, 16}, Case{300, 300, 128, 16}, Case{64, 5000, 16, 256},
                   Case{5000, 64, 256, 32}})
    {
        unsigned char* block = static_cast<unsigned char*>(heap.Allocate(c.from, c.alignFrom));
        for (size_t i = 0; i < c.from; ++i)
            block[i] = static_cast<unsigned char>(i * 7);
        unsigned char* moved = static_cast<unsigned char*>(heap.Reallocate(block, c.to, c.alignTo));
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(moved) % c.alignTo, 0u);
        EXPECT_EQ(heap.GetBlockSize(moved), c.to);
        for (size_t i = 0; i < std::min(c.from, c.to); ++i)
            ASSERT_EQ(moved[i], static_cast<unsigned char>(i * 7)) << i;
        EXPECT_TRUE(heap.Contains(moved));
        heap.Deallocate(moved);
    }
    EXPECT_EQ(heap.GetUsedBytes(), 0u);
}

TEST(VornaDefaultAllocator, OversizedRequestsFail)
{
    DefaultHeapAllocator heap("test");
    EXPECT_EQ(heap.Allocate(size_t(1) << 31, 16), nullptr);
    void* block = heap.Allocate(16, 16);
    EXPECT_EQ(heap.Reallocate(block, size_t(1) << 33, 16), nullptr);
    EXPECT_TRUE(heap.Contains(block));
    heap.Deallocate(block);
}

// Blocks are recorded wherever the C library puts them: main heap, mmap'ed chunks spread over many
// 4 GiB regions, and other threads' arenas.
TEST(VornaDefaultAllocator, OwnsBlocksInEveryAddressRegion)
{
    DefaultHeapAllocator heap("test");
    // Above the C library's largest mmap threshold, so every chunk is mapped on its own.
    constexpr size_t kChunk = size_t(40) << 20;
    std::vector<void*> blocks;
    std::vector<void*> reservations;
    std::set<uint64_t> regions;
    std::vector<void*> chunks;
    std::set<uint64_t> chunkRegions;
    blocks.push_back(heap.Allocate(64, 16));
    // 4 GiB of reserved address space between the chunks pushes each into another region. A chunk may
    // still land in a gap the process's earlier mappings left above the reservations (the same region
    // as another chunk): it stays a block of the test, and the next reservation and chunk go on below.
    for (int attempt = 0; attempt < 64 && chunkRegions.size() < 8; ++attempt)
    {
        void* hole = mmap(nullptr, size_t(4) << 30, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (hole != MAP_FAILED)
            reservations.push_back(hole);
        void* chunk = heap.Allocate(kChunk, 16);
        ASSERT_NE(chunk, nullptr);
        chunks.push_back(chunk);
        chunkRegions.insert(reinterpret_cast<uintptr_t>(chunk) >> 32);
    }
    blocks.insert(blocks.end(), chunks.begin(), chunks.end());
    std::vector<void*> threadBlocks(6);
    std::vector<std::thread> workers;
    for (size_t t = 0; t < threadBlocks.size(); ++t)
        workers.emplace_back([&, t] { threadBlocks[t] = heap.Allocate(48, 16); });
    for (auto& w : workers)
        w.join();
    blocks.insert(blocks.end(), threadBlocks.begin(), threadBlocks.end());
    for (void* b : blocks)
    {
        ASSERT_NE(b, nullptr);
        regions.insert(reinterpret_cast<uintptr_t>(b) >> 32);
        EXPECT_TRUE(heap.Contains(b)) << b;
    }
    EXPECT_GT(regions.size(), 5u) << "the test meant to spread blocks over more than five 4 GiB regions";
    EXPECT_EQ(heap.GetRegionCount(), static_cast<int>(regions.size()));
    for (void* chunk : chunks)
        EXPECT_EQ(heap.GetBlockSize(chunk), kChunk);
    for (void* b : blocks)
    {
        heap.Deallocate(b);
        EXPECT_FALSE(heap.Contains(b));
    }
    for (void* hole : reservations)
        munmap(hole, size_t(4) << 30);
}

TEST(VornaDefaultAllocator, ConcurrentAllocationKeepsCountersExact)
{
    DefaultHeapAllocator heap("test");
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back(
            [&heap, t]
            {
                std::vector<void*> mine;
                for (int i = 0; i < 2000; ++i)
                {
                    mine.push_back(heap.Allocate(16 + (i * 13 + t) % 300, 16));
                    if (i % 3 == 0)
                    {
                        heap.Deallocate(mine.back());
                        mine.pop_back();
                    }
                }
                for (void* b : mine)
                    heap.Deallocate(b);
            });
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(heap.GetUsedBytes(), 0u);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
}

TEST(IphoneNewLabelAllocator, OwnsOnlyItsOwnBlockStarts)
{
    IphoneNewLabelAllocator allocator("IOS new_delete");
    char* block = static_cast<char*>(allocator.Allocate(256, 16));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(allocator.Contains(block));
    EXPECT_FALSE(allocator.Contains(block + 64)); // the middle of a malloc block
    EXPECT_FALSE(allocator.Contains(nullptr));
    EXPECT_GE(allocator.GetUsableSize(block), 256u);
    EXPECT_EQ(allocator.GetBlockSize(block), 0u);

    DefaultHeapAllocator heap("other");
    void* foreign = heap.Allocate(64, 16);
    EXPECT_FALSE(allocator.Contains(foreign));
    heap.Deallocate(foreign);
    allocator.Deallocate(block);
}

TEST(IphoneNewLabelAllocator, AlignedAllocationAndReallocate)
{
    IphoneNewLabelAllocator allocator("IOS new_delete");
    for (int alignment : {8, 16, 32, 64, 256})
    {
        unsigned char* block = static_cast<unsigned char*>(allocator.Allocate(100, alignment));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % std::max(alignment, 16), 0u);
        for (int i = 0; i < 100; ++i)
            block[i] = static_cast<unsigned char>(i);
        for (int newAlignment : {16, 64})
        {
            block = static_cast<unsigned char*>(allocator.Reallocate(block, 1000, newAlignment));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % newAlignment, 0u);
            EXPECT_TRUE(allocator.Contains(block));
            for (int i = 0; i < 100; ++i)
                ASSERT_EQ(block[i], i);
        }
        allocator.Deallocate(block);
    }
}

TEST(LowLevelAllocator, KeepsTheRequestedSizeInItsPrefix)
{
    void* block = LowLevelAllocator::Malloc(123);
    EXPECT_EQ(LowLevelAllocator::GetSize(block), 123u);
    block = LowLevelAllocator::Realloc(block, 4567);
    EXPECT_EQ(LowLevelAllocator::GetSize(block), 4567u);
    LowLevelAllocator::Free(block);
    unsigned char* zeroed = static_cast<unsigned char*>(LowLevelAllocator::Calloc(10, 8));
    for (int i = 0; i < 80; ++i)
        ASSERT_EQ(zeroed[i], 0);
    LowLevelAllocator::Free(zeroed);
    LowLevelAllocator::Free(nullptr);
}
}
