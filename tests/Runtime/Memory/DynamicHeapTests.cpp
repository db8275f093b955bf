// TLSF pools and the dynamic heap built on them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Memory/DynamicHeapAllocator.h"
#include "Runtime/Memory/Tlsf.h"
#include "tests/support/LogCapture.h"

namespace
{
// Exercises the TLSF allocator over plain memory buffers, then the thread-shared heap above it, by
// comparing exact block sizes, byte counters and fill patterns. The TLSF tests build a Pool, hand
// its memory and byte count to tlsf_create, and read the resulting layout back through Walk, whose
// list holds used and free blocks alike. The heap tests look only at public counters and at
// Contains. Most tests end by freeing what they took, so a single remaining free block, or zero
// used and reserved bytes, shows that nothing leaked.
struct WalkedBlock
{
    size_t size;
    bool used;
};

std::vector<WalkedBlock> Walk(tlsf_t tlsf)
{
    std::vector<WalkedBlock> blocks;
    // The lambda captures nothing, so it converts to the plain function pointer the walker takes;
    // the vector travels through the user pointer instead. Tests index the result, relying on
    // blocks being reported in pool order.
    tlsf_walk_pool(
        tlsf,
        [](void*, size_t size, int used, void* user) {
            static_cast<std::vector<WalkedBlock>*>(user)->push_back({size, used != 0});
        },
        &blocks);
    return blocks;
}

struct Pool
{
    // aligned_alloc wants a size that is a multiple of the alignment, so 6575 reserves 6576 bytes.
    // The member keeps the unrounded count, because the initialiser's bytes is the parameter, and
    // tests pass that count to tlsf_create.
    explicit Pool(size_t bytes)
        : memory(static_cast<char*>(aligned_alloc(16, (bytes + 15) & ~size_t(15)))), bytes(bytes)
    {
    }
    // Frees the storage under the whole TLSF pool, so the tlsf_t and its blocks must not be used
    // after the Pool leaves scope.
    ~Pool() { free(memory); }
    char* memory;
    size_t bytes;
};

TEST(Tlsf, CreateRequiresTheMinimumPoolSize)
{
    Pool small(6575);
    // Capture has to start before tlsf_create, since the rejection message is printed during that
    // call.
    testing::internal::CaptureStdout();
    EXPECT_EQ(tlsf_create(small.memory, small.bytes), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "tlsf_create: Pool size must be at least 6576 bytes.\n");

    Pool exact(6576);
    tlsf_t tlsf = tlsf_create(exact.memory, exact.bytes);
    ASSERT_NE(tlsf, nullptr);
    const auto blocks = Walk(tlsf);
    ASSERT_EQ(blocks.size(), 1u);
    // 6576 bytes leave one 24-byte block, so 6552 bytes go to the allocator's own data. Later
    // tests add their wanted block size to 6552.
    EXPECT_EQ(blocks[0].size, 24u);
    EXPECT_FALSE(blocks[0].used);
    EXPECT_EQ(tlsf_check(tlsf), 0);
}

TEST(Tlsf, SmallRequestsTakeTheMinimumBlock)
{
    Pool pool(65536);
    tlsf_t tlsf = tlsf_create(pool.memory, pool.bytes);
    void* one = tlsf_malloc(tlsf, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(tlsf_block_size(one), 24u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(one) % 8, 0u);
    EXPECT_EQ(tlsf_malloc(tlsf, 0), nullptr);
    // A request of 4 GiB cannot fit in a 64 KiB pool and gives null, as a zero-byte request does.
    EXPECT_EQ(tlsf_malloc(tlsf, size_t(1) << 32), nullptr);
    tlsf_free(tlsf, one);
    EXPECT_EQ(tlsf_check(tlsf), 0);
}

TEST(Tlsf, SplitsOnlyWithAtLeastThirtyTwoBytesToSpare)
{
    {
        Pool pool(6552 + 128); // one free block of 128 bytes
        tlsf_t tlsf = tlsf_create(pool.memory, pool.bytes);
        void* block = tlsf_malloc(tlsf, 100); // 104 after rounding: 24 bytes to spare
        EXPECT_EQ(tlsf_block_size(block), 128u);
        EXPECT_EQ(Walk(tlsf).size(), 1u);
    }
    {
        Pool pool(6552 + 128);
        tlsf_t tlsf = tlsf_create(pool.memory, pool.bytes);
        void* block = tlsf_malloc(tlsf, 96); // 32 bytes to spare: split
        EXPECT_EQ(tlsf_block_size(block), 96u);
        const auto blocks = Walk(tlsf);
        ASSERT_EQ(blocks.size(), 2u);
        // Splitting costs an 8-byte header, so 128 - 96 - 8 leaves 24, exactly the minimum block.
        // With less than 32 to spare, the remainder would fall below that minimum.
        EXPECT_EQ(blocks[1].size, 128u - 96u - 8u);
        EXPECT_FALSE(blocks[1].used);
        EXPECT_EQ(tlsf_check(tlsf), 0);
    }
}

TEST(Tlsf, FreedNeighboursMerge)
{
    Pool pool(65536);
    tlsf_t tlsf = tlsf_create(pool.memory, pool.bytes);
    void* a = tlsf_malloc(tlsf, 200);
    void* b = tlsf_malloc(tlsf, 304);
    void* c = tlsf_malloc(tlsf, 64); // keeps a and b from merging with the rest of the pool
    ASSERT_TRUE(a && b && c);
    tlsf_free(tlsf, a);
    // When a was freed its neighbour b was still in use, so the merge happens here, backwards into
    // a. The 8 bytes of b's header become payload: 200 + 304 + 8 = 512.
    tlsf_free(tlsf, b);
    const auto blocks = Walk(tlsf);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_FALSE(blocks[0].used);
    EXPECT_EQ(blocks[0].size, 200u + 304u + 8u);
    EXPECT_TRUE(blocks[1].used);
    EXPECT_EQ(tlsf_check(tlsf), 0);
    // Now c has free blocks on both sides, and freeing it joins all three into one.
    tlsf_free(tlsf, c);
    EXPECT_EQ(Walk(tlsf).size(), 1u);
}

TEST(Tlsf, ReallocGrowsIntoTheNextFreeBlockAndTrimsInPlace)
{
    Pool pool(65536);
    tlsf_t tlsf = tlsf_create(pool.memory, pool.bytes);
    char* a = static_cast<char*>(tlsf_malloc(tlsf, 100));
    memset(a, 0x3A, 100);
    char* grown = static_cast<char*>(tlsf_realloc(tlsf, a, 1000));
    EXPECT_EQ(grown, a); // the rest of the pool follows it
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(grown[i], 0x3A);
    char* shrunk = static_cast<char*>(tlsf_realloc(tlsf, grown, 40));
    EXPECT_EQ(shrunk, a);
    EXPECT_EQ(tlsf_block_size(shrunk), 40u);
    // Trimming returned the tail to the free space, so this block lands right behind the 40-byte
    // one and forces the next growth to move.
    void* blocker = tlsf_malloc(tlsf, 64);
    char* moved = static_cast<char*>(tlsf_realloc(tlsf, shrunk, 4000));
    EXPECT_NE(moved, a);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(moved[i], 0x3A);
    // Reallocating to zero frees the block; the single block in the final walk confirms it.
    EXPECT_EQ(tlsf_realloc(tlsf, moved, 0), nullptr);
    tlsf_free(tlsf, blocker);
    EXPECT_EQ(tlsf_check(tlsf), 0);
    EXPECT_EQ(Walk(tlsf).size(), 1u);
}

TEST(Tlsf, RandomTrafficKeepsThePoolSound)
{
    Pool pool(1 << 20);
    tlsf_t tlsf = tlsf_create(pool.memory, pool.bytes);
    // A fixed seed repeats the same sequence of operations on each run.
    std::mt19937 rng(1234);
    struct Live
    {
        unsigned char* p;
        size_t size;
        unsigned char fill;
    };
    std::vector<Live> live;
    for (int step = 0; step < 20000; ++step)
    {
        const int op = rng() % 3;
        if (op == 0 || live.empty())
        {
            const size_t size = 1 + rng() % 3000;
            unsigned char* p = static_cast<unsigned char*>(tlsf_malloc(tlsf, size));
            // A full pool is an accepted outcome, so the step is skipped and nothing is recorded.
            if (p == nullptr)
                continue;
            const unsigned char fill = static_cast<unsigned char>(rng());
            memset(p, fill, size);
            live.push_back({p, size, fill});
        }
        else
        {
            const size_t index = rng() % live.size();
            Live& l = live[index];
            // The pattern is checked before each free or resize, so damage done by any earlier
            // operation on another block shows up here.
            for (size_t i = 0; i < l.size; ++i)
                ASSERT_EQ(l.p[i], l.fill);
            if (op == 1)
            {
                tlsf_free(tlsf, l.p);
                live.erase(live.begin() + index);
            }
            else
            {
                const size_t size = 1 + rng() % 3000;
                unsigned char* p = static_cast<unsigned char*>(tlsf_realloc(tlsf, l.p, size));
                // A failed realloc leaves the old block valid, so its record must stay unchanged.
                if (p == nullptr)
                    continue;
                for (size_t i = 0; i < std::min(size, l.size); ++i)
                    ASSERT_EQ(p[i], l.fill);
                // Bytes gained by growing hold no known value; repainting the full new size keeps
                // the rule that l.size bytes equal l.fill.
                memset(p, l.fill, size);
                l.p = p;
                l.size = size;
            }
        }
    }
    EXPECT_EQ(tlsf_check(tlsf), 0);
    for (Live& l : live)
        tlsf_free(tlsf, l.p);
    EXPECT_EQ(Walk(tlsf).size(), 1u);
}

constexpr size_t kPoolSize = 1048576;

TEST(DynamicHeapAllocator, NeededBytesRoundsToAThirtySecondOfTheRange)
{
    // The expected values fit size + 19 at alignment 16, rounded up to 1/32 of the power-of-two
    // range: 981 + 19 = 1000 lies in 512..1023, the step is 16, giving 1008.
    EXPECT_EQ(DynamicHeap::NeededBytes(981, 16), 1008u);
    EXPECT_EQ(DynamicHeap::NeededBytes(1, 16), 20u);
    EXPECT_EQ(DynamicHeap::NeededBytes(13, 16), 32u);
    EXPECT_EQ(DynamicHeap::NeededBytes(14, 16), 33u);
    EXPECT_EQ(DynamicHeap::NeededBytes(62, 16), 82u); // 81 -> a multiple of 2
}

TEST(DynamicHeapAllocator, PoolsAndLargeAllocations)
{
    DynamicHeap heap(kPoolSize, 0, true, "test");
    void* pooled = heap.Allocate(200 * 1024, 16);
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(heap.GetPoolCount(), 1);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 0);
    EXPECT_EQ(heap.GetReservedBytes(), kPoolSize);

    void* large = heap.Allocate(300 * 1024, 16);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(heap.GetPoolCount(), 1);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 1);
    // A large allocation adds just its requested size to the reserved bytes, while a pooled one
    // reserves a whole pool.
    EXPECT_EQ(heap.GetReservedBytes(), kPoolSize + 300 * 1024);
    EXPECT_TRUE(heap.Contains(pooled));
    EXPECT_TRUE(heap.Contains(large));
    EXPECT_EQ(heap.GetBlockSize(large), 300u * 1024);
    EXPECT_EQ(heap.GetUsedBytes(), 500u * 1024);
    // Two allocations at 19 extra bytes each; the rounding done by NeededBytes is not counted.
    EXPECT_EQ(heap.GetBookKeepingBytes(), 38u);

    heap.Deallocate(pooled);
    // Freeing the last block in a pool releases the pool at once.
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetReservedBytes(), 300u * 1024);
    EXPECT_FALSE(heap.Contains(pooled));
    heap.Deallocate(large);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
    EXPECT_EQ(heap.GetUsedBytes(), 0u);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
}

TEST(DynamicHeapAllocator, PoolsGrowAndAreReleased)
{
    DynamicHeap heap(kPoolSize, 0, true, "test");
    std::vector<void*> blocks;
    for (int i = 0; i < 40; ++i) // 40 x 100 KB needs several pools
        blocks.push_back(heap.Allocate(100 * 1024, 16));
    const int pools = heap.GetPoolCount();
    // 40 x 102400 is 4096000 bytes, more than three pools of 1048576 can hold.
    EXPECT_GE(pools, 4);
    EXPECT_EQ(heap.GetReservedBytes(), static_cast<size_t>(pools) * kPoolSize);
    for (void* b : blocks)
        EXPECT_TRUE(heap.Contains(b));
    EXPECT_TRUE(heap.CheckIntegrity());
    for (void* b : blocks)
        heap.Deallocate(b);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
}

TEST(DynamicHeapAllocator, ReallocateKeepsContentsAndAlignment)
{
    DynamicHeap heap(kPoolSize, 0, true, "test");
    unsigned char* block = static_cast<unsigned char*>(heap.Allocate(100, 16));
    for (int i = 0; i < 100; ++i)
        block[i] = static_cast<unsigned char>(i);
    // The steps grow, raise the alignment, shrink, move to a size beyond the 300 KB served outside
    // the pools above, and come back to a small block.
    for (auto [size, alignment] : {std::pair<size_t, int>{500, 16}, {500, 64}, {60, 16}, {400 * 1024, 32}, {80, 128}})
    {
        block = static_cast<unsigned char*>(heap.Reallocate(block, size, alignment));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u);
        EXPECT_EQ(heap.GetBlockSize(block), size);
        // 60 is the smallest size in the sequence, so only the first 60 bytes survive every step.
        for (size_t i = 0; i < std::min<size_t>(60, size); ++i)
            ASSERT_EQ(block[i], i);
    }
    EXPECT_EQ(heap.GetUsedBytes(), 80u);
    heap.Deallocate(block);
    EXPECT_EQ(heap.GetUsedBytes(), 0u);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
}

TEST(DynamicHeapAllocator, FreeingAForeignBlockLogsAndFreesNothing)
{
    DynamicHeap heap(kPoolSize, 0, true, "test");
    DynamicHeap other(kPoolSize, 0, true, "other");
    void* mine = heap.Allocate(64, 16);
    void* foreign = other.Allocate(400 * 1024, 16);
    LogCapture capture;
    heap.Deallocate(foreign);
    EXPECT_TRUE(capture.Contains("Could not find reallocpointer in LargeAllocationlist"));
    // The counter still shows just the 64-byte block, and the foreign one must be released through
    // its own heap.
    EXPECT_EQ(heap.GetUsedBytes(), 64u);
    EXPECT_TRUE(other.Contains(foreign));
    other.Deallocate(foreign);
    heap.Deallocate(mine);
}

TEST(DynamicHeapAllocator, BlockHistograms)
{
    DynamicHeap heap(kPoolSize, 0, true, "test");
    void* a = heap.Allocate(100, 16);
    void* b = heap.Allocate(3000, 16);
    uint32_t used[32] = {};
    heap.CountUsedBlocksBySize(used, 32);
    uint32_t totalUsed = 0;
    for (uint32_t n : used)
        totalUsed += n;
    EXPECT_EQ(totalUsed, 2u);
    // With power-of-two buckets, index 6 covers 64..127 and 7 covers 128..255, so either the
    // requested size or a padded one is accepted.
    EXPECT_EQ(used[6] + used[7], 1u); // the 100-byte block
    // The nines show that old contents are overwritten rather than added to.
    uint32_t freeBlocks[4] = {9, 9, 9, 9};
    heap.CountFreeBlocksBySize(freeBlocks, 4);
    EXPECT_EQ(freeBlocks[0] + freeBlocks[1] + freeBlocks[2], 0u);
    EXPECT_EQ(freeBlocks[3], 1u); // the rest of the pool, clamped to the last bucket
    heap.Deallocate(a);
    heap.Deallocate(b);
}

TEST(DynamicHeapAllocator, ConcurrentTraffic)
{
    DynamicHeap heap(kPoolSize, 0, true, "test");
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back(
            [&heap, t]
            {
                std::vector<std::pair<unsigned char*, size_t>> mine;
                for (int i = 0; i < 3000; ++i)
                {
                    const size_t size = 1 + (i * 31 + t * 7) % 5000;
                    unsigned char* p = static_cast<unsigned char*>(heap.Allocate(size, 16));
                    // Each worker fills with its own number, so a byte that differs from t reveals
                    // a block shared with another thread.
                    memset(p, t, size);
                    mine.push_back({p, size});
                    if (i % 2)
                    {
                        auto [q, n] = mine[mine.size() / 2];
                        for (size_t k = 0; k < n; ++k)
                            if (q[k] != t)
                                std::abort();
                        // Freeing from the middle on odd rounds leaves holes between live blocks;
                        // 1500 of the 3000 blocks remain for the loop below.
                        heap.Deallocate(q);
                        mine.erase(mine.begin() + mine.size() / 2);
                    }
                }
                for (auto [p, n] : mine)
                    heap.Deallocate(p);
            });
    // The workers hold the heap by reference, so they must finish before the counters are read and
    // the heap is destroyed.
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(heap.GetUsedBytes(), 0u);
    EXPECT_EQ(heap.GetPoolCount(), 0);
}
}
