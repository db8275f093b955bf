// The fixed-block pool, the temporary string and the external-allocation registry.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Runtime/Memory/AllocatorRouter.h"
#include "Runtime/Memory/FixedBlockPool.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Memory/TLSAllocator.h"
#include "Runtime/Memory/TempAllocString.h"
#include "tests/support/LogCapture.h"

// The tests below compare this count with a value taken beforehand, because other code in the
// process may have registered entries already.
size_t GetExternalAllocationCount();

namespace
{
TEST(FixedBlockPool, SmallBlocksAreRaisedToEightBytes)
{
    FixedBlockPool pool("test", 4, 64, VORNA_MEMLABEL(PoolAlloc));
    // The 4 bytes asked for become 8, so a 64-byte bubble holds 64 / 8 = 8 blocks rather than 16.
    EXPECT_EQ(pool.GetBlockSize(), 8);
    EXPECT_EQ(pool.GetBlocksPerBubble(), 8);
    char* a = static_cast<char*>(pool.Allocate());
    char* b = static_cast<char*>(pool.Allocate());
    // Neighbours lie exactly one block size apart, which leaves no room for a header between them.
    EXPECT_EQ(b - a, 8);
}

TEST(FixedBlockPool, BubblesHoldWholeBlocksAndGrowOnDemand)
{
    FixedBlockPool pool("EventManager", 24, 4096, VORNA_MEMLABEL(PoolAlloc));
    // 4096 / 24 is 170 with 16 bytes over; that tail stays unused, as a block does not straddle
    // two bubbles.
    EXPECT_EQ(pool.GetBlocksPerBubble(), 170);
    std::set<void*> blocks;
    char* first = static_cast<char*>(pool.Allocate());
    blocks.insert(first);
    EXPECT_EQ(pool.GetBubbleCount(), 1);
    // Starts at 1 because the first block is already taken; the loop uses up the bubble exactly.
    for (int i = 1; i < 170; ++i)
    {
        char* block = static_cast<char*>(pool.Allocate());
        ASSERT_EQ(block, first + 24 * i); // address order inside the bubble
        blocks.insert(block);
    }
    EXPECT_EQ(pool.GetBubbleCount(), 1);
    void* next = pool.Allocate(); // the 171st
    EXPECT_EQ(pool.GetBubbleCount(), 2);
    EXPECT_EQ(blocks.count(next), 0u);
}

TEST(FixedBlockPool, FreedBlocksAreReusedLastFirst)
{
    FixedBlockPool pool("test", 288, 32768, VORNA_MEMLABEL(PoolAlloc));
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    // Freeing a and then b puts b in front, so the next two requests return b, then a.
    pool.Deallocate(a);
    pool.Deallocate(b);
    EXPECT_EQ(pool.Allocate(), b);
    EXPECT_EQ(pool.Allocate(), a);
    pool.Deallocate(nullptr);
}

TEST(FixedBlockPool, OversizedRequestIsRefused)
{
    FixedBlockPool pool("test", 288, 32768, VORNA_MEMLABEL(PoolAlloc));
    LogCapture capture;
    EXPECT_EQ(pool.Allocate(300), nullptr);
    EXPECT_TRUE(capture.Contains("requested larger amount than block size! requested: 300, blocksize: 288"));
    // Reads the first captured line, so nothing else may be logged between the start of the
    // capture and the refused request.
    EXPECT_EQ(capture.Lines().at(0).level, kConsoleLevelError);
    EXPECT_NE(pool.Allocate(288), nullptr); // still usable
}

TEST(FixedBlockPool, RegistryDestroysRegisteredPools)
{
    // Once registered, the pool belongs to the registry: the test neither destroys it nor frees
    // this memory, and must not use the pointer after the first clean-up. One block is still
    // handed out at that point.
    void* memory = AllocateMemory(sizeof(FixedBlockPool), 16, VORNA_MEMLABEL(PoolAlloc), 0, "", __LINE__);
    FixedBlockPool* pool = new (memory) FixedBlockPool("sized", 64, 32768, VORNA_MEMLABEL(PoolAlloc));
    EXPECT_NE(pool->Allocate(), nullptr);
    RegisterFixedBlockPool(pool);
    CleanupFixedBlockPools();
    CleanupFixedBlockPools(); // a second clean-up finds nothing
}

TEST(TempAllocString, AppendReserveAndCopyOnWrite)
{
    // The strings draw on this thread's stack allocator, so it is set up first, and the inner
    // scope ends their lives before it is taken down.
    GetAllocatorRouter()->InitializeThreadDefault();
    {
        TempAllocString text("Memory");
        EXPECT_STREQ(text.c_str(), "Memory");
        TempAllocString copy = text;
        EXPECT_EQ(copy.c_str(), text.c_str()); // shared until written
        // Appending to a shared string gives the copy storage of its own; text keeps the old
        // characters.
        copy += " overview";
        EXPECT_STREQ(copy.c_str(), "Memory overview");
        EXPECT_STREQ(text.c_str(), "Memory");
        EXPECT_TRUE(text.Reserve(30720));
        EXPECT_GE(text.capacity(), 30720u);
        EXPECT_STREQ(text.c_str(), "Memory");
        // The storage comes from the thread's stack allocator.
        EXPECT_TRUE(TLSAllocator<StackAllocator>::GetCurrentAllocator()->InRegion(text.c_str()));
        text.Release();
        EXPECT_TRUE(text.empty());
    }
    GetAllocatorRouter()->CleanupThreadDefault();
}

TEST(TempAllocString, FormatCutsAtTheBufferSize)
{
    EXPECT_STREQ(FormatTempString("%d x %s", 12, "ab").c_str(), "12 x ab");
    std::string big(20000, 'x');
    TempAllocString cut = FormatTempString("%s", big.c_str());
    // 10239 characters and the terminating zero make 10240 bytes; the rest of the 20000 is
    // dropped.
    EXPECT_EQ(cut.size(), 10239u);
}

TEST(ExternalAllocations, DuplicateRegistrationKeepsTheFirstEntry)
{
    static char memory[64];
    const size_t before = GetExternalAllocationCount();
    RegisterExternalAllocation(memory, 64, nullptr, "Gfx.cpp", 10);
    EXPECT_EQ(GetExternalAllocationCount(), before + 1);
    LogCapture capture;
    // Entries are told apart by address alone: the other size, file and line do not make a second
    // entry, and the message quotes the first one.
    RegisterExternalAllocation(memory, 32, nullptr, "Other.cpp", 20);
    char expected[256];
    snprintf(expected, sizeof(expected),
             "allocation 0x%p already registered @ Gfx.cpp:l10 size 64; now calling from Other.cpp:l20 size 32?",
             static_cast<void*>(memory));
    EXPECT_TRUE(capture.Contains(expected)) << capture.Text();
    EXPECT_EQ(GetExternalAllocationCount(), before + 1);
    // Null removes nothing, so the count drops by one in all.
    UnregisterExternalAllocation(nullptr);
    UnregisterExternalAllocation(memory);
    EXPECT_EQ(GetExternalAllocationCount(), before);
}
}
