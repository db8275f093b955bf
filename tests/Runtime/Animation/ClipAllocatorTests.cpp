// The chained block allocator as clips use it (block size 4096): the fit test's alignment slack, first
// blocks sized by a reservation, and a fresh chain after a reset.
#include <cstdint>

#include <gtest/gtest.h>

#include "Runtime/Kinetra/Allocator.h"

using kinetra::memory::ChainedAllocator;

TEST(ClipChainedAllocator, ZeroBytesOnAFreshChainIsTheFirstBlocksBegin)
{
    ChainedAllocator allocator(4096);
    void* p = allocator.Allocate(0, 16);
    ASSERT_NE(allocator.GetHead(), nullptr);
    EXPECT_EQ(p, allocator.GetHead()->dataStart);
    EXPECT_EQ(allocator.GetPosition(), reinterpret_cast<uintptr_t>(allocator.GetHead()->dataStart));
    EXPECT_EQ(allocator.GetHead()->capacity, 4096u);
}

TEST(ClipChainedAllocator, AFitLeavesTheAlignmentSlack)
{
    ChainedAllocator allocator(64);
    ASSERT_NE(allocator.Allocate(48, 4), nullptr);
    // 16 bytes are left: 13 bytes with 4-byte alignment fit (13 + 3 = 16), 14 do not.
    void* fits = allocator.Allocate(13, 4);
    EXPECT_EQ(fits, allocator.GetHead()->dataStart + 48);
    EXPECT_EQ(allocator.GetBlockCount(), 1u);
    ChainedAllocator other(64);
    ASSERT_NE(other.Allocate(48, 4), nullptr);
    void* spills = other.Allocate(14, 4);
    EXPECT_EQ(other.GetBlockCount(), 2u);
    EXPECT_EQ(spills, other.GetTail()->dataStart);
}

TEST(ClipChainedAllocator, AReservedFirstBlockHasExactlyThatCapacity)
{
    ChainedAllocator allocator(4096);
    ASSERT_TRUE(allocator.Reserve(100));
    EXPECT_EQ(allocator.GetHead()->capacity, 100u);
    // 100 bytes with 16-byte alignment need 115 by the fit test: a second block serves them.
    void* p = allocator.Allocate(100, 16);
    EXPECT_EQ(allocator.GetBlockCount(), 2u);
    EXPECT_EQ(p, allocator.GetTail()->dataStart);
    EXPECT_EQ(allocator.GetTail()->capacity, 4096u);
    allocator.Deallocate(nullptr);
    allocator.Deallocate(p);
    EXPECT_EQ(allocator.GetBlockCount(), 2u);

    allocator.Release();
    EXPECT_EQ(allocator.GetHead(), nullptr);
    ASSERT_NE(allocator.Allocate(8, 8), nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 1u);
    EXPECT_EQ(allocator.GetHead()->capacity, 4096u);
}
