// The allocator router: label routing, alignment, the owner search, the out-of-memory report and the
// life cycle from fallback allocator to standard allocators and back.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <vector>
#include <string>
#include <latch>
#include <thread>

#include "Runtime/Memory/AllocatorRouter.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Memory/TLSAllocator.h"
#include "Runtime/Memory/TempAllocString.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// Builds a label from a bare number, so tests can also use identifiers such as 120 or 200 that no
// named label has.
MemoryLabel Label(int32_t id) { return MemoryLabel{id, nullptr}; }

// A request no allocator can serve: its size cannot be held in a block header.
constexpr size_t kImpossibleSize = size_t(1) << 40;

// Brings the standard allocators up before each test and takes them down afterwards. The life
// cycle tests below are plain tests because some of them must begin with the router inactive.
class RouterTest : public ::testing::Test
{
protected:
    void SetUp() override { GetAllocatorRouter()->InitializeThreadDefault(); }
    void TearDown() override { GetAllocatorRouter()->CleanupThreadDefault(); }
    AllocatorRouter* Router() { return GetAllocatorRouter(); }
};

// The order is part of the contract: other tests here address the default allocator as index 0 and
// the graphics one as index 3. The temporary and fallback allocators have their own accessors and
// are not counted in the six.
TEST_F(RouterTest, StandardAllocatorsAreRegisteredInOrder)
{
    ASSERT_TRUE(Router()->IsActive());
    ASSERT_EQ(Router()->GetAllocatorCount(), 6);
    const char* expected[] = {"ALLOC_DEFAULT",  "IOS new_delete", "ALLOC_GAMEOBJECT",
                              "ALLOC_GFX",      "ALLOC_PROFILER", "ALLOC_TRANSFORM"};
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(Router()->GetAllocator(i)->GetName(), expected[i]);
    ASSERT_NE(Router()->GetTempAllocator(), nullptr);
    EXPECT_STREQ(Router()->GetTempAllocator()->GetName(), "ALLOC_TEMP_THREAD");
    EXPECT_STREQ(Router()->GetFallbackAllocator()->GetName(), "ALLOC_FALLBACK");
}

// Several labels share one allocator, so routing is checked by the name of the allocator. Static
// strings go to the fallback allocator even while the standard ones are active.
TEST_F(RouterTest, LabelsRouteToTheirAllocators)
{
    struct Case
    {
        int32_t label;
        const char* allocator;
    };
    const Case cases[] = {
        {kMemDefaultId, "ALLOC_DEFAULT"},
        {kMemPermanentId, "ALLOC_DEFAULT"},
        {kMemNewDeleteId, "IOS new_delete"},
        {kMemDynamicGeometryId, "ALLOC_GFX"},
        {kMemVertexDataId, "ALLOC_GFX"},
        {kMemImmediateGeometryId, "ALLOC_GFX"},
        {kMemGeometryId, "ALLOC_GFX"},
        {kMemBatchedGeometryId, "ALLOC_GFX"},
        {kMemTextureId, "ALLOC_GFX"},
        {kMemParticlesId, "ALLOC_DEFAULT"},
        {kMemBaseObjectId, "ALLOC_GAMEOBJECT"},
        {kMemTransformId, "ALLOC_TRANSFORM"},
        {kMemProfilerId, "ALLOC_PROFILER"},
        {kMemMemoryProfilerId, "ALLOC_PROFILER"},
        {kMemMemoryProfilerStringId, "ALLOC_PROFILER"},
        {kMemStaticStringId, "ALLOC_FALLBACK"},
        {kMemTempAllocId, "ALLOC_TEMP_THREAD"},
        {kMemTempOverflowId, "ALLOC_DEFAULT"},
        {kMemWinRTTLSId, "ALLOC_DEFAULT"},
    };
    for (const Case& c : cases)
    {
        BaseAllocator* allocator = Router()->GetAllocatorForLabel(Label(c.label));
        ASSERT_NE(allocator, nullptr) << c.label;
        EXPECT_STREQ(allocator->GetName(), c.allocator) << GetMemoryLabelName(c.label);
    }
    // An identifier without an allocator yields null and is not sent to the default one, so
    // callers have to handle that result.
    EXPECT_EQ(Router()->GetAllocatorForLabel(Label(kMemNoLabelId)), nullptr);
    EXPECT_EQ(Router()->GetAllocatorForLabel(Label(200)), nullptr);
}

// The owner search gets an address and no label. It must arrive at the same allocator that the
// label selects, for the thread's stack and the fallback allocator as well.
TEST_F(RouterTest, AllocationsLandInTheLabelsAllocator)
{
    for (int32_t id : {kMemDefaultId, kMemBaseObjectId, kMemTextureId, kMemProfilerId, kMemStaticStringId,
                       kMemNewDeleteId, kMemTempAllocId})
    {
        void* block = AllocateMemory(48, 16, Label(id), 0, "", __LINE__);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(Router()->FindOwningAllocator(block), Router()->GetAllocatorForLabel(Label(id)))
            << GetMemoryLabelName(id);
        FreeMemory(block, Label(id));
    }
}

// Alignments are rounded up to the next multiple of 16, not to a power of two: 20 becomes 32 and
// 33 becomes 48. Each served value is then checked on real blocks from four allocators.
TEST_F(RouterTest, AlignmentIsRoundedToMultiplesOfSixteen)
{
    struct Case
    {
        size_t requested;
        size_t served;
    };
    for (Case c : {Case{1, 16}, Case{8, 16}, Case{16, 16}, Case{20, 32}, Case{32, 32}, Case{33, 48}, Case{64, 64}})
    {
        EXPECT_EQ(RoundAllocationAlignment(c.requested), c.served);
        for (int32_t id : {kMemDefaultId, kMemNewDeleteId, kMemTempAllocId, kMemStaticStringId})
        {
            void* block = AllocateMemory(24, c.requested, Label(id), 0, "", __LINE__);
            ASSERT_NE(block, nullptr);
            // A remainder is used because a bit mask would be wrong for 48.
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.served, 0u) << c.requested << " label " << id;
            FreeMemory(block, Label(id));
        }
    }
}

// Builds the fixed start of the report, which has to match character for character. The alignment
// passed in must be the rounded one, since that is what the report prints.
std::string ExpectedReportHead(size_t size, int alignment, const char* label, int line, const char* file)
{
    char text[512];
    snprintf(text, sizeof(text),
             "Could not allocate memory: System out of memory!\n"
             "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n"
             "Allocation happend at: Line:%d in %s\n"
             "Memory overview\n\n",
             size, alignment, label, line, file);
    return text;
}

// One failure yields two entries with the same text: first a plain console line, then an error
// through the central log.
TEST_F(RouterTest, OutOfMemoryReportText)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Could not allocate memory: System out of memory!");
    LogCapture capture;
    // The request asks for alignment 20, while the expected text below says 32, so rounding takes
    // place before the report is written.
    EXPECT_EQ(AllocateMemory(kImpossibleSize, 20, VORNA_MEMLABEL(Default), 0, "Game.cpp", 77), nullptr);
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    const std::string head = ExpectedReportHead(kImpossibleSize, 32, "Default", 77, "Game.cpp");
    EXPECT_EQ(lines[0].level, kConsoleLevelPlain);
    // Just the beginning is compared, because the byte counts that follow depend on what has been
    // allocated so far.
    EXPECT_EQ(lines[0].text.substr(0, head.size()), head);
    // Each allocator needs a line of its own; the line break and bracket in the search text make
    // sure that the name starts an entry.
    for (const char* name :
         {"ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER", "ALLOC_TRANSFORM"})
        EXPECT_NE(lines[0].text.find(std::string("\n[ ") + name + " ] used: "), std::string::npos) << name;
    EXPECT_NE(lines[0].text.find("B | peak: "), std::string::npos);
    EXPECT_NE(lines[0].text.find("B | reserved: "), std::string::npos);
    // Then the same text through the central log call, as an error.
    EXPECT_EQ(lines[1].level, kConsoleLevelError);
    // The logged entry must be the formatted form of the very text that went to the console.
    EXPECT_EQ(lines[1].text, LogCapture::FormatEntry(lines[0].text));
}

// Identifiers beyond the named labels are reported as Custom, so the report does not index past
// the table of names.
TEST_F(RouterTest, OutOfMemoryReportNamesTheLabel)
{
    struct Case
    {
        int32_t label;
        const char* name;
    };
    for (Case c : {Case{kMemWinRTTLSId, "WinRTTLS"}, Case{kMemTextureId, "Texture"}, Case{kMemNoLabelId, "Custom"},
                   Case{120, "Custom"}})
    {
        LogCapture capture;
        // Labels 87 and above have no allocator here, so even a small request fails.
        const size_t size = c.label > kMemWinRTTLSId ? 64 : kImpossibleSize;
        // The kind of failure differs by label: known labels fail by size, the others because no
        // allocator exists for them. Both lead to the same report.
        EXPECT_EQ(AllocateMemory(size, 16, Label(c.label), 0, "", 5), nullptr);
        EXPECT_TRUE(capture.Contains(std::string("with 16 alignment. MemoryLabel: ") + c.name + "\n")) << c.label;
        // Two entries per failure, the console copy and the logged error.
        EXPECT_EQ(capture.Count("Could not allocate memory: System out of memory!"), 2);
    }
}

// The hook is a plain function without a context argument, so it passes its findings to the test
// through these two globals.
std::vector<std::string> gHookTexts;
int gHookCalls = 0;

// A console hook that itself allocates, and fails, while the report is printed.
int AllocatingHook(int, const char* format, va_list args)
{
    char text[256];
    // Longer reports are cut to fit the buffer, which is enough here since the test looks only at
    // the first line.
    vsnprintf(text, sizeof(text), format, args);
    gHookTexts.push_back(text);
    // The counter goes up before the nested allocation runs, so if that call reached the hook
    // again it would not allocate once more and recurse without end.
    if (gHookCalls++ == 0)
    {
        EXPECT_EQ(AllocateMemory(64, 16, Label(kMemNoLabelId), 0, "", 2), nullptr);
    }
    return 0;
}

// Printing a report can itself need memory. Without a guard a failure in there would start another
// report, and so on; the nested call must simply return null.
TEST_F(RouterTest, AFailureWhileReportingStartsNoSecondReport)
{
    gHookTexts.clear();
    gHookCalls = 0;
    ConsoleOutputHook previous = GetConsoleOutputHook();
    SetConsoleOutputHook(AllocatingHook);
    EXPECT_EQ(AllocateMemory(64, 16, Label(kMemNoLabelId), 0, "", 1), nullptr);
    // The earlier hook goes back in before the checks, so output caused by them does not reach the
    // allocating hook.
    SetConsoleOutputHook(previous);
    // The console copy and the log entry of the one report, nothing from the nested failure.
    ASSERT_EQ(gHookTexts.size(), 2u);
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // a prefix.
    EXPECT_EQ(gHookTexts[0].rfind("Could not allocate memory: System out of memory!\n", 0), 0u);
    // After the report the guard is down again: the next failure is reported.
    LogCapture capture;
    EXPECT_EQ(AllocateMemory(64, 16, Label(kMemNoLabelId), 0, "", 3), nullptr);
    EXPECT_EQ(capture.Count("Could not allocate memory: System out of memory!"), 2);
}

#ifdef VORNA_TEST_GLOBAL_NEW_ROUTED
// Objects made with plain new carry no label, so the owner is looked up by address.
TEST_F(RouterTest, GlobalNewGoesToTheNewDeleteAllocator)
{
    int* value = new int(7);
    EXPECT_STREQ(Router()->FindOwningAllocator(value)->GetName(), "IOS new_delete");
    delete value;
    // At 100 characters the text is too long for the buffer inside the string object, so it has to
    // come from the heap.
    std::string text(100, 'x'); // library containers use the same operators
    EXPECT_STREQ(Router()->FindOwningAllocator(text.data())->GetName(), "IOS new_delete");
}
#endif

// The option turns an expected failure into a bare null. Nothing at all may be logged, for a fresh
// request or for a reallocation.
TEST_F(RouterTest, QuietFailureWhenTheRequestMayFail)
{
    LogCapture capture;
    EXPECT_EQ(
        AllocateMemory(kImpossibleSize, 16, VORNA_MEMLABEL(Default), kAllocateOptionReturnNullIfOutOfMemory, "", 1),
        nullptr);
    void* block = AllocateMemory(32, 16, VORNA_MEMLABEL(Default), 0, "", 1);
    EXPECT_EQ(ReallocateMemory(block, kImpossibleSize, 16, VORNA_MEMLABEL(Default),
                               kAllocateOptionReturnNullIfOutOfMemory, "", 1),
              nullptr);
    EXPECT_TRUE(capture.Lines().empty());
    // The failed reallocation left the block with the caller, who still has to free it.
    FreeMemory(block, VORNA_MEMLABEL(Default));
}

// As with the C function realloc, failure returns null and leaves the old block valid. A caller
// that overwrites its pointer with the result would lose the block.
TEST_F(RouterTest, FailedReallocateKeepsTheOldBlock)
{
    char* block = static_cast<char*>(AllocateMemory(64, 16, VORNA_MEMLABEL(Default), 0, "", 1));
    // The whole block gets a known pattern, so a partial move or an early release that writes into
    // it would show.
    memset(block, 0x5C, 64);
    LogCapture capture;
    EXPECT_EQ(ReallocateMemory(block, kImpossibleSize, 16, VORNA_MEMLABEL(Default), 0, "", 9), nullptr);
    EXPECT_TRUE(capture.Contains("Could not allocate memory"));
    EXPECT_TRUE(Router()->GetAllocatorForLabel(VORNA_MEMLABEL(Default))->Contains(block));
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(block[i], 0x5C);
    FreeMemory(block, VORNA_MEMLABEL(Default));
}

// The range covers the named labels and also identifiers that have no allocator, so the null check
// has to come before any use of the allocator.
TEST_F(RouterTest, FreeOfNullDoesNothingForAnyLabel)
{
    const size_t before = Router()->GetAllocator(0)->GetUsedBytes();
    for (int32_t id = 0; id < 100; ++id)
        FreeMemory(nullptr, Label(id));
    EXPECT_EQ(Router()->GetAllocator(0)->GetUsedBytes(), before);
}

// The label given to the free call is no more than a hint: when its allocator does not hold the
// block, the owner is searched for and gets it back.
TEST_F(RouterTest, BlockFreedUnderTheWrongLabelIsFreedByItsOwner)
{
    BaseAllocator* gfx = Router()->GetAllocatorForLabel(VORNA_MEMLABEL(Texture));
    const size_t before = gfx->GetUsedBytes();
    void* block = AllocateMemory(300, 16, VORNA_MEMLABEL(Texture), 0, "", 1);
    // Usage counts the 300 bytes requested, without headers or rounding.
    EXPECT_EQ(gfx->GetUsedBytes(), before + 300);
    FreeMemory(block, VORNA_MEMLABEL(BaseObject));
    EXPECT_EQ(gfx->GetUsedBytes(), before);
    EXPECT_FALSE(gfx->Contains(block));
}

TEST_F(RouterTest, ReallocateAcrossAllocatorsKeepsContents)
{
    char* block = static_cast<char*>(AllocateMemory(100, 16, VORNA_MEMLABEL(Texture), 0, "", 1));
    for (int i = 0; i < 100; ++i)
        block[i] = static_cast<char>(i);
    // Under another label: a new block of that label's allocator, the old one freed by its owner.
    char* moved = static_cast<char*>(ReallocateMemory(block, 200, 16, VORNA_MEMLABEL(BaseObject), 0, "", 1));
    ASSERT_NE(moved, nullptr);
    EXPECT_STREQ(Router()->FindOwningAllocator(moved)->GetName(), "ALLOC_GAMEOBJECT");
    // Only the first 100 bytes are defined, since that was the old size; the rest of the 200 was
    // never written.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(moved[i], static_cast<char>(i));
    // The old address is used for a lookup and not read, because its block has been given back by
    // now.
    EXPECT_FALSE(Router()->GetAllocatorForLabel(VORNA_MEMLABEL(Texture))->Contains(block));
    FreeMemory(moved, VORNA_MEMLABEL(BaseObject));
}

// Temporary memory comes from a stack owned by the calling thread. Growing the newest block must
// stay inside that region, and freeing it must leave the stack empty.
TEST_F(RouterTest, TempAllocComesFromTheThreadsStackAllocator)
{
    StackAllocator* stack = TLSAllocator<StackAllocator>::GetCurrentAllocator();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->GetRegionSize(), AllocatorRouter::kMainThreadTempSize);
    void* block = AllocateMemory(100, 16, VORNA_MEMLABEL(TempAlloc), 0, "", 1);
    EXPECT_TRUE(stack->InRegion(block));
    block = ReallocateMemory(block, 150, 16, VORNA_MEMLABEL(TempAlloc), 0, "", 1);
    EXPECT_TRUE(stack->InRegion(block));
    FreeMemory(block, VORNA_MEMLABEL(TempAlloc));
    EXPECT_TRUE(stack->IsEmpty());
}

// The worker never initialises itself with the router, so it has no stack. Its temporary requests
// go to the default allocator, and the free under the same label has to find them there.
TEST_F(RouterTest, TempAllocOnAThreadWithoutStackAllocatorUsesDefault)
{
    std::string owner;
    std::thread worker(
        [&]
        {
            void* block = AllocateMemory(64, 16, VORNA_MEMLABEL(TempAlloc), 0, "", 1);
            if (block)
                owner = Router()->FindOwningAllocator(block)->GetName();
            FreeMemory(block, VORNA_MEMLABEL(TempAlloc));
        });
    // The name is read after the join, so the two threads never touch the string at the same time.
    worker.join();
    EXPECT_EQ(owner, "ALLOC_DEFAULT");
}

// Threads share no temporary memory. Results go into arrays with one slot per thread and are
// checked after the joins.
TEST_F(RouterTest, EachThreadGetsItsOwnStackAllocator)
{
    constexpr int kThreads = 4;
    StackAllocator* stacks[kThreads] = {};
    bool inOwnRegion[kThreads] = {};
    size_t regionSizes[kThreads] = {};
    std::thread workers[kThreads];
    // All workers hold their blocks until the last one has allocated. Without this a thread could
    // clean up early, a later one could get its allocator at the same address, and the comparison
    // of pointers would fail by chance.
    std::latch allAllocated(kThreads); // every thread arrives unconditionally
    for (int t = 0; t < kThreads; ++t)
        workers[t] = std::thread(
            [&, t]
            {
                // A size of 0 asks for the standard region size for threads, which is checked
                // below as kThreadTempSize.
                Router()->InitializeThread(0);
                StackAllocator* stack = TLSAllocator<StackAllocator>::GetCurrentAllocator();
                stacks[t] = stack;
                void* a = AllocateMemory(1000, 16, VORNA_MEMLABEL(TempAlloc), 0, "", 1);
                void* b = AllocateMemory(2000, 16, VORNA_MEMLABEL(TempAlloc), 0, "", 1);
                // A missing stack is recorded as false and does not end the thread, because a
                // worker that left early would keep the others waiting at the latch.
                inOwnRegion[t] = stack && stack->InRegion(a) && stack->InRegion(b);
                regionSizes[t] = stack ? stack->GetRegionSize() : 0;
                allAllocated.arrive_and_wait();
                // Blocks are released newest first, the natural order for a stack.
                FreeMemory(b, VORNA_MEMLABEL(TempAlloc));
                FreeMemory(a, VORNA_MEMLABEL(TempAlloc));
                Router()->CleanupThread();
            });
    for (auto& w : workers)
        w.join();
    for (int t = 0; t < kThreads; ++t)
    {
        EXPECT_TRUE(inOwnRegion[t]);
        EXPECT_EQ(regionSizes[t], AllocatorRouter::kThreadTempSize);
        // Comparing with the earlier indices alone covers each pair once, six pairs for four
        // threads.
        for (int u = 0; u < t; ++u)
            EXPECT_NE(stacks[t], stacks[u]);
    }
    // The main thread's allocator is untouched by the others' clean-up.
    EXPECT_NE(TLSAllocator<StackAllocator>::GetCurrentAllocator(), nullptr);
    EXPECT_TRUE(Router()->IsActive());
}

// Changing the size gives the current thread a new region. The allocator pointer is fetched after
// the change, not before it.
TEST_F(RouterTest, SetTempAllocatorBlockSizeReplacesTheRegion)
{
    Router()->SetTempAllocatorBlockSize(262144);
    StackAllocator* stack = TLSAllocator<StackAllocator>::GetCurrentAllocator();
    EXPECT_EQ(stack->GetRegionSize(), 262144u);
    EXPECT_EQ(stack->GetReservedBytes(), 262144u);
}

// The usage is compared with a value read beforehand, so the test does not assume that the stacks
// start out empty.
TEST_F(RouterTest, TempAllocReportsStackTotals)
{
    TLSAllocator<StackAllocator>* temp = Router()->GetTempAllocator();
    const size_t before = temp->GetUsedBytes();
    void* block = AllocateMemory(500, 16, VORNA_MEMLABEL(TempAlloc), 0, "", 1);
    EXPECT_EQ(temp->GetUsedBytes(), before + 500);
    EXPECT_GE(temp->GetReservedBytes(), AllocatorRouter::kMainThreadTempSize);
    FreeMemory(block, VORNA_MEMLABEL(TempAlloc));
    EXPECT_EQ(temp->GetUsedBytes(), before);
}

// The overview has a heading and then one entry per registered allocator. The fallback allocator
// is not among the registered ones and must not appear.
TEST_F(RouterTest, MemoryOverviewListsEveryRegisteredAllocator)
{
    TempAllocString text;
    Router()->AppendMemoryOverview(text);
    std::string overview = text.c_str();
    // The heading has 15 characters and two line breaks, 17 in all.
    ASSERT_EQ(overview.substr(0, 17), "Memory overview\n\n");
    char expected[256];
    // Index 3 is the graphics allocator. Its numbers are read after the overview was written, so
    // nothing in between may allocate from it.
    BaseAllocator* gfx = Router()->GetAllocator(3);
    snprintf(expected, sizeof(expected), "\n[ ALLOC_GFX ] used: %zuB | peak: %zuB | reserved: %zuB \n",
             gfx->GetUsedBytes(), gfx->GetPeakUsedBytes(), gfx->GetReservedBytes());
    EXPECT_NE(overview.find(expected), std::string::npos) << overview;
    EXPECT_EQ(overview.find("ALLOC_FALLBACK"), std::string::npos);
}

// Memory handed out before start-up must stay valid through the switch to the standard allocators.
// It can then be freed under a label that now points elsewhere, because the owner is found by
// address.
TEST(RouterLifecycle, MemoryFromBeforeStartupIsFreedUnderAnyLabelLater)
{
    AllocatorRouter* router = GetAllocatorRouter();
    // The whole test depends on starting inactive, so it stops here when an earlier test left the
    // router running.
    ASSERT_FALSE(router->IsActive());
    BaseAllocator* fallback = router->GetFallbackAllocator();
    // Before the standard allocators exist every label goes to the fallback allocator.
    void* early = AllocateMemory(100, 16, VORNA_MEMLABEL(Texture), 0, "", 1);
    void* earlyTemp = AllocateMemory(40, 16, VORNA_MEMLABEL(TempAlloc), 0, "", 1);
    EXPECT_EQ(router->FindOwningAllocator(early), fallback);
    EXPECT_EQ(router->FindOwningAllocator(earlyTemp), fallback);

    router->InitializeThreadDefault();
    ASSERT_TRUE(router->IsActive());
    EXPECT_EQ(router->FindOwningAllocator(early), fallback);
    // The starting figure includes both early blocks, so freeing them lowers it by 100 and then by
    // another 40.
    const size_t before = fallback->GetUsedBytes();
    FreeMemory(early, VORNA_MEMLABEL(BaseObject));
    EXPECT_EQ(fallback->GetUsedBytes(), before - 100);
    FreeMemory(earlyTemp, VORNA_MEMLABEL(TempAlloc));
    EXPECT_EQ(fallback->GetUsedBytes(), before - 140);
    // This takes the router back to its first state: no registered allocators, no stack for this
    // thread, and the fallback allocator for the labels used below.
    router->CleanupThreadDefault();

    // After the final clean-up allocation still works, from the fallback allocator.
    EXPECT_FALSE(router->IsActive());
    EXPECT_EQ(router->GetAllocatorCount(), 0);
    EXPECT_EQ(TLSAllocator<StackAllocator>::GetCurrentAllocator(), nullptr);
    void* late = AllocateMemory(64, 16, VORNA_MEMLABEL(Default), 0, "", 1);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(router->FindOwningAllocator(late), fallback);
    EXPECT_EQ(router->GetAllocatorForLabel(VORNA_MEMLABEL(NewDelete)), fallback);
    FreeMemory(late, VORNA_MEMLABEL(Default));
}

// The numbers are fixed: each identifier must equal its position in the table, so inserting a
// label in the middle shifts the ones after it and breaks the names checked here.
TEST(RouterLifecycle, LabelIdentifiersHoldTheirIndex)
{
    // The result is not used; the call makes sure that the router has been obtained before the
    // table is read.
    GetAllocatorRouter();
    for (int i = 0; i < kMemLabelCount; ++i)
        ASSERT_EQ(LabelIdentifiers[i], i);
    EXPECT_STREQ(GetMemoryLabelName(0), "Default");
    EXPECT_STREQ(GetMemoryLabelName(79), "TempAlloc");
    EXPECT_STREQ(GetMemoryLabelName(86), "WinRTTLS");
    EXPECT_STREQ(GetMemoryLabelName(87), "Custom");
}

// The language requires new to return a usable pointer even for zero bytes, and two live blocks
// must have different addresses.
TEST(RouterLifecycle, GlobalNewOfZeroBytesGivesDistinctAlignedBlocks)
{
    void* a = ::operator new(0);
    void* b = ::operator new(0);
    EXPECT_NE(a, b);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
#ifdef VORNA_TEST_GLOBAL_NEW_ROUTED
    // Before the standard allocators exist: the fallback allocator, with a 4-byte block.
    EXPECT_EQ(GetAllocatorRouter()->FindOwningAllocator(a), GetAllocatorRouter()->GetFallbackAllocator());
    // The request for zero bytes is raised to 4, so the block is a real one with a size.
    EXPECT_EQ(GetAllocatorRouter()->GetFallbackAllocator()->GetBlockSize(a), 4u);
#endif
    ::operator delete(a);
    ::operator delete(b);
}

// An object made with the engine's labelled new sits at its type's alignment when that is above 16 (a
// type with a cache-line aligned member), and at 16 at least otherwise.
TEST(RouterLifecycle, LabelledNewHonoursTheTypesAlignment)
{
    // The alignment pads the size of this type from 40 bytes to 64.
    struct alignas(64) CacheLine
    {
        char bytes[40];
    };
    struct alignas(128) TwoLines
    {
        int value;
    };
    struct Plain
    {
        char c;
    };
    std::vector<CacheLine*> lines;
    std::vector<TwoLines*> pairs;
    std::vector<Plain*> plains;
    // The three types are allocated in turn, so small blocks keep shifting the position of the
    // aligned ones. Many rounds make it unlikely that an address fits by luck.
    for (int i = 0; i < 24; ++i)
    {
        lines.push_back(VORNA_NEW(CacheLine, VORNA_MEMLABEL(GfxDevice)));
        // The empty parentheses value-initialise the object, which is why the value can be checked
        // for 0 below. The other two objects are left uninitialised and are judged by address
        // alone.
        pairs.push_back(VORNA_NEW(TwoLines, VORNA_MEMLABEL(GfxDevice))());
        plains.push_back(VORNA_NEW(Plain, VORNA_MEMLABEL(GfxDevice)));
    }
    for (int i = 0; i < 24; ++i)
    {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(lines[i]) % 64, 0u) << i;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pairs[i]) % 128, 0u) << i;
        EXPECT_EQ(pairs[i]->value, 0) << i;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(plains[i]) % 16, 0u) << i;
        VORNA_FREE(VORNA_MEMLABEL(GfxDevice), lines[i]);
        VORNA_FREE(VORNA_MEMLABEL(GfxDevice), pairs[i]);
        VORNA_FREE(VORNA_MEMLABEL(GfxDevice), plains[i]);
    }
}

// A custom allocator registered for a label serves that label and also takes part in the owner
// search.
TEST(RouterLifecycle, CustomAllocatorsServeTheirLabels)
{
    // Hands out the same storage on every call, so it suits a test with one live block at a time.
    // It accepts just the start address of that storage as its own.
    class CountingAllocator : public BaseAllocator
    {
    public:
        CountingAllocator() : BaseAllocator("CUSTOM") {}
        void* Allocate(size_t size, int) override
        {
            ++allocations;
            return &storage;
        }
        void Deallocate(void*) override { ++frees; }
        bool Contains(const void* block) override { return block == &storage; }
        alignas(16) char storage[64];
        int allocations = 0;
        int frees = 0;
    };
    // Static, because the router keeps the pointer after this test has ended.
    static CountingAllocator custom;
    AllocatorRouter* router = GetAllocatorRouter();
    // The custom map outlives the router's clean-up: run again in one process, the test finds its
    // allocator registered, and registering the label again is refused.
    const bool registeredBefore = router->GetAllocatorForLabel(Label(140)) == &custom;
    // The counters live as long as the static object, so a repeated run has to measure against the
    // value found at the start.
    const int frees = custom.frees;
    router->InitializeThreadDefault();
    EXPECT_EQ(router->RegisterCustomAllocator(140, &custom), !registeredBefore);
    // A label that is already taken is refused, even for the same allocator, and so is the
    // identifier for no label below.
    EXPECT_FALSE(router->RegisterCustomAllocator(140, &custom));
    EXPECT_FALSE(router->RegisterCustomAllocator(kMemNoLabelId, &custom));
    void* block = AllocateMemory(16, 16, Label(140), 0, "", 1);
    EXPECT_EQ(block, custom.storage);
    EXPECT_EQ(router->FindOwningAllocator(block), &custom);
    // The block is freed under the default label on purpose: the router has to ask the custom
    // allocator through Contains and pass the block on to it.
    FreeMemory(block, VORNA_MEMLABEL(Default));
    EXPECT_EQ(custom.frees, frees + 1);
    router->CleanupThreadDefault();
}
}
