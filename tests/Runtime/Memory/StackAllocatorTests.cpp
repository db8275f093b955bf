// Temporary stack allocators: LIFO order, deferred frees, overflow, region growth and the TLS front.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "Runtime/Memory/AllocatorRouter.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Memory/TLSAllocator.h"
#include "tests/support/LogCapture.h"

namespace
{
constexpr size_t kKB = 1024;

TEST(StackAllocator, FreesInLifoOrderAndDefersOutOfOrderFrees)
{
    StackAllocator stack(64 * kKB, "test");
    EXPECT_EQ(stack.GetReservedBytes(), 64 * kKB);
    char* a = static_cast<char*>(stack.Allocate(100, 16));
    char* b = static_cast<char*>(stack.Allocate(200, 16));
    ASSERT_TRUE(stack.InRegion(a) && stack.InRegion(b));
    EXPECT_GT(b, a);
    // Used bytes count the requested sizes, 100 + 200; the 16 bytes of bookkeeping for each block
    // are reported separately.
    EXPECT_EQ(stack.GetUsedBytes(), 300u);
    EXPECT_EQ(stack.GetBookKeepingBytes(), 32u);

    // The counters drop at once, from 300 to 200 bytes and from two blocks to one, although the
    // space under b stays taken.
    stack.Deallocate(a); // not the top: only marked
    EXPECT_FALSE(stack.IsEmpty());
    EXPECT_EQ(stack.GetUsedBytes(), 200u);
    EXPECT_EQ(stack.GetNumberOfAllocations(), 1);
    char* c = static_cast<char*>(stack.Allocate(10, 16));
    EXPECT_GT(c, b); // A's space is not reused yet

    // c has to go first: while it is the top, freeing b would only mark b as well.
    stack.Deallocate(c);
    stack.Deallocate(b); // pops B and then the freed A below it
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.GetUsedBytes(), 0u);
    EXPECT_EQ(stack.GetNumberOfAllocations(), 0);
    EXPECT_EQ(stack.Allocate(100, 16), a); // the region starts over
}

TEST(StackAllocator, BlocksFollowThePreviousBlockRoundedToTheirAlignment)
{
    StackAllocator stack(64 * kKB, "test");
    char* a = static_cast<char*>(stack.Allocate(10, 16));
    char* b = static_cast<char*>(stack.Allocate(8, 32));
    // The end is taken from the requested 10 bytes, not from a rounded size.
    const uintptr_t end = reinterpret_cast<uintptr_t>(a) + 10;
    const uintptr_t rounded = (end + 31) & ~uintptr_t(31);
    // With a at 0x1010 the end is 0x101A, which rounds up to 0x1020, and b lies at 0x1040. The gap
    // before b is one whole alignment step, so b stays aligned to 32.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b), rounded + 32);
    EXPECT_EQ(stack.GetBlockSize(b), 8u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
}

TEST(StackAllocator, OverflowAndRegionGrowth)
{
    StackAllocator stack(64 * kKB, "test");
    // Leaves less than 4 KB of the 64 KB region, so the next 10 KB cannot fit.
    void* inRegion = stack.Allocate(60 * kKB, 16);
    ASSERT_TRUE(stack.InRegion(inRegion));
    void* overflow = stack.Allocate(10 * kKB, 16); // more than the room left
    ASSERT_NE(overflow, nullptr);
    EXPECT_FALSE(stack.InRegion(overflow));
    // InRegion looks at the region alone, while Contains also answers for blocks that went to the
    // overflow allocator.
    EXPECT_TRUE(stack.Contains(overflow));
    EXPECT_EQ(stack.GetOverflowBytes(), 10 * kKB);
    EXPECT_EQ(stack.GetPeakOverflowBytes(), 10 * kKB);
    EXPECT_EQ(StackAllocator::GetOverflowAllocator(),
              GetAllocatorRouter()->GetAllocatorForLabel(VORNA_MEMLABEL(TempOverflow)));

    stack.PerFrameMaintenance(false); // blocks are live: nothing changes
    EXPECT_EQ(stack.GetRegionSize(), 64 * kKB);
    stack.Deallocate(overflow);
    EXPECT_EQ(stack.GetOverflowBytes(), 0u);
    stack.Deallocate(inRegion);
    // The region is empty now, so it may be replaced. The 10 KB peak is remembered although that
    // block is gone: 64 + 10 = 74 KB does not fit in 64 KB, and the next size is 128 KB.
    stack.PerFrameMaintenance(false);
    EXPECT_EQ(stack.GetRegionSize(), 128 * kKB);
    EXPECT_EQ(stack.GetReservedBytes(), 128 * kKB);
    // Growing clears the peak; otherwise the next call would grow the region again for the same
    // overflow.
    EXPECT_EQ(stack.GetPeakOverflowBytes(), 0u);
    stack.PerFrameMaintenance(false); // no overflow since: stays
    EXPECT_EQ(stack.GetRegionSize(), 128 * kKB);
}

TEST(StackAllocator, GrowthSeriesAddsAMegabytePastOneMegabyte)
{
    StackAllocator stack(1024 * kKB, "test");
    void* overflow = stack.Allocate(1100 * kKB, 16);
    stack.Deallocate(overflow);
    stack.PerFrameMaintenance(false);
    // 1024 + 1100 = 2124 KB is just over 2 MB, so the series goes one step further to 3 MB;
    // doubling would have given 4 MB.
    EXPECT_EQ(stack.GetRegionSize(), 3 * 1024 * kKB); // 1 MB + 1.07 MB reaches 3 MB
}

TEST(StackAllocator, ReallocateInPlaceAndByCopy)
{
    StackAllocator stack(4 * kKB, "test");
    char* a = static_cast<char*>(stack.Allocate(100, 16));
    memset(a, 0x11, 100);
    EXPECT_EQ(stack.Reallocate(a, 1000, 16), a); // the top grows in place
    EXPECT_EQ(stack.GetUsedBytes(), 1000u);
    char* b = static_cast<char*>(stack.Allocate(100, 16));
    EXPECT_EQ(stack.Reallocate(a, 500, 16), a);                     // below the top, shrinking is in place
    // The block was cut to 500 bytes and b lies above it, so even 600 needs a new place, though a
    // once held 1000.
    char* moved = static_cast<char*>(stack.Reallocate(a, 600, 16)); // growing below the top copies
    EXPECT_NE(moved, a);
    // Only the first 100 bytes were ever written, so only those are compared.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(moved[i], 0x11);
    // 8 KB exceeds the whole 4 KB region, so the block leaves it even though it is the top.
    char* overflowed = static_cast<char*>(stack.Reallocate(moved, 8 * kKB, 16));
    EXPECT_FALSE(stack.InRegion(overflowed));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(overflowed[i], 0x11);
    EXPECT_GE(stack.GetOverflowBytes(), 8 * kKB);
    stack.Deallocate(overflowed);
    stack.Deallocate(b);
    // The test never frees a or moved itself: each copying Reallocate gave the old block back, or
    // the stack would not be empty here.
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.GetOverflowBytes(), 0u);
}

TEST(StackAllocator, ContainsOnlyWhileBlocksAreLive)
{
    StackAllocator stack(4 * kKB, "test");
    char* a = static_cast<char*>(stack.Allocate(64, 16));
    EXPECT_TRUE(stack.Contains(a));
    // An address inside a block counts too; after the last free the same address is refused,
    // though it still lies in the region.
    EXPECT_TRUE(stack.Contains(a + 8));
    stack.Deallocate(a);
    EXPECT_FALSE(stack.Contains(a + 8));
}

TEST(TLSAllocator, AThreadWithoutStackAllocatorGetsNull)
{
    TLSAllocator<StackAllocator>* temp = nullptr;
    AllocatorRouter* router = GetAllocatorRouter();
    router->InitializeThreadDefault();
    temp = router->GetTempAllocator();
    // Each starts as the opposite of what is expected, so a worker that left them unset would fail
    // the checks.
    bool isNull = false, active = true, contains = true;
    int dummy = 0;
    // The worker never calls InitializeThreadDefault, so it has no stack allocator behind the
    // shared front.
    std::thread worker(
        [&]
        {
            void* block = temp->Allocate(16, 16);
            isNull = block == nullptr;
            active = temp->IsActive();
            contains = temp->Contains(&dummy);
            temp->Deallocate(&dummy); // nothing happens
        });
    worker.join();
    EXPECT_TRUE(isNull);
    EXPECT_FALSE(active);
    EXPECT_FALSE(contains);
    EXPECT_TRUE(temp->IsActive());
    router->CleanupThreadDefault();
}

TEST(TLSAllocator, OnlyOneInstanceIsAllowed)
{
    AllocatorRouter* router = GetAllocatorRouter();
    router->InitializeThreadDefault(); // makes the process's instance
    {
        // The message comes from the constructor, so the capture has to start before second is
        // made.
        LogCapture capture;
        TLSAllocator<StackAllocator> second("second");
        EXPECT_TRUE(
            capture.Contains("Only one instance of the TLS allocator is allowed because of TLS implementation"));
        // It still works, on the same thread-local key.
        void* block = second.Allocate(32, 16);
        // The block was taken through second, yet the router's instance owns it: both reach the
        // same stack allocator of this thread.
        EXPECT_TRUE(router->GetTempAllocator()->Contains(block));
        second.Deallocate(block);
    }
    router->CleanupThreadDefault();
}
}
