// The runtime allocators: in-place carving, chained blocks, reservation and release.
#include <cstdint>

#include <gtest/gtest.h>

#include "Runtime/Kinetra/Allocator.h"

using namespace kinetra::memory;

TEST(KinetraAllocators, InPlaceStopsAtItsCapacity)
{
    // The 16-byte alignment of the buffer means the first request needs no padding, so a request
    // for all 192 bytes fits exactly and starts at the buffer itself.
    alignas(16) uint8_t buffer[192];
    InPlaceAllocator allocator(buffer, sizeof(buffer));
    EXPECT_EQ(allocator.Allocate(192, 16), buffer);
    EXPECT_EQ(allocator.Allocate(1, 1), nullptr);
    const uintptr_t before = allocator.GetCurrent();
    // Giving memory back does not move the position: space in the buffer is not reused by later
    // requests.
    allocator.Deallocate(buffer);
    EXPECT_EQ(allocator.GetCurrent(), before);

    // A second allocator over the same buffer starts again from its beginning, because the
    // position belongs to the allocator and not to the buffer.
    InPlaceAllocator aligned(buffer, sizeof(buffer));
    EXPECT_EQ(aligned.Allocate(3, 1), buffer);
    // After 3 bytes the position is rounded up from 3 to 16, and 4 more bytes bring it to 20.
    EXPECT_EQ(aligned.Allocate(4, 16), buffer + 16);
    // 20 + SIZE_MAX wraps round to 19, so a plain comparison of the sum with the capacity would
    // accept this. The refused request must also leave the position at 20.
    EXPECT_EQ(aligned.Allocate(SIZE_MAX, 4), nullptr);
    EXPECT_EQ(aligned.GetCurrent(), reinterpret_cast<uintptr_t>(buffer + 20));
}

TEST(KinetraAllocators, ChainedAddsBlocksOfTheRightCapacity)
{
    ChainedAllocator allocator(4096);
    EXPECT_EQ(allocator.GetHead(), nullptr);
    void* big = allocator.Allocate(5000, 16);
    ASSERT_NE(big, nullptr);
    // The default block of 4096 came first, was too small, and a block of 5000 followed.
    ASSERT_EQ(allocator.GetBlockCount(), 2u);
    EXPECT_EQ(allocator.GetHead()->capacity, 4096u);
    EXPECT_EQ(allocator.GetTail()->capacity, 5000u);
    EXPECT_EQ(big, allocator.GetTail()->dataStart);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(allocator.GetTail()->dataStart) % 16, 0u);
    // The block's header sits in front of its data in the same memory, so the data may not begin
    // before the header ends.
    EXPECT_GE(allocator.GetTail()->dataStart,
              reinterpret_cast<const uint8_t*>(allocator.GetTail()) + sizeof(ChainedAllocator::Block));
    // The 5000-byte block is full, so a third block is added with the default capacity. The still
    // empty first block is not revisited.
    void* small = allocator.Allocate(16, 16);
    ASSERT_NE(small, nullptr);
    ASSERT_EQ(allocator.GetBlockCount(), 3u);
    EXPECT_EQ(allocator.GetTail()->capacity, 4096u);
    // Within a block allocations follow each other at their alignment.
    EXPECT_EQ(allocator.Allocate(1, 1), static_cast<uint8_t*>(small) + 16);
    // The position is 17 after the single byte, and alignment 8 rounds it up to 24.
    EXPECT_EQ(allocator.Allocate(4, 8), static_cast<uint8_t*>(small) + 24);
    const uintptr_t position = allocator.GetPosition();
    allocator.Deallocate(small);
    EXPECT_EQ(allocator.GetPosition(), position);
    allocator.Release();
    EXPECT_EQ(allocator.GetHead(), nullptr);
    EXPECT_EQ(allocator.GetTail(), nullptr);
    EXPECT_EQ(allocator.GetPosition(), 0u);
}

TEST(KinetraAllocators, ChainedReserve)
{
    ChainedAllocator allocator(4096);
    // Reserving nothing succeeds without creating a block, so the next reservation still finds an
    // empty chain.
    EXPECT_TRUE(allocator.Reserve(0));
    EXPECT_EQ(allocator.GetBlockCount(), 0u);
    ASSERT_TRUE(allocator.Reserve(100));
    // On an empty chain the block gets exactly the reserved size, even though 100 is far below the
    // default of 4096.
    EXPECT_EQ(allocator.GetHead()->capacity, 100u);
    // The reserved block is used first and exactly.
    EXPECT_EQ(allocator.Allocate(84, 4), allocator.GetHead()->dataStart);
    // Alignment 1 needs no slack, so 84 + 16 fills the 100 bytes exactly. With alignment 4 the
    // same request would count as up to 103 and go to a new block.
    EXPECT_EQ(allocator.Allocate(16, 1), allocator.GetHead()->dataStart + 84);
    EXPECT_EQ(allocator.GetBlockCount(), 1u);
    // A request must fit with its alignment's slack: 0 bytes left and 4-byte alignment adds a block.
    EXPECT_NE(allocator.Allocate(0, 4), nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 2u);
    ASSERT_TRUE(allocator.Reserve(100));
    // Once the chain has blocks, a small reservation yields one of the default capacity; one above
    // the default, such as 10000, gets its own size.
    EXPECT_EQ(allocator.GetTail()->capacity, 4096u);
    ASSERT_TRUE(allocator.Reserve(10000));
    EXPECT_EQ(allocator.GetTail()->capacity, 10000u);
    EXPECT_EQ(allocator.GetBlockCount(), 4u);
}

TEST(KinetraAllocators, ChainedRefusesImpossibleSizes)
{
    ChainedAllocator allocator(64);
    // Adding 15 bytes of alignment slack to SIZE_MAX - 8 wraps to 6, which would seem to fit in a
    // 64-byte block.
    EXPECT_EQ(allocator.Allocate(SIZE_MAX - 8, 16), nullptr);
    EXPECT_FALSE(allocator.Reserve(UINT64_MAX));
    // The refused requests leave the allocator usable.
    EXPECT_NE(allocator.Allocate(8, 8), nullptr);
}

TEST(KinetraAllocators, KinetraAllocatorForwardsWithItsLabel)
{
    KinetraAllocator allocator(VORNA_MEMLABEL(Animation));
    void* p = allocator.Allocate(100, 16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    allocator.Deallocate(p);
    EXPECT_EQ(allocator.GetLabel().identifier, kMemAnimationId);
}
