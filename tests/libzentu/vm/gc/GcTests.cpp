// The collector interface: weak links and collection, roots in C++ globals, strong handles, exceptions
// in flight, stopping the world, descriptors, the "GC Finalizer" thread and the heap's huge-page stretch.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Thread.h"
#include "tests/libzentu/fixtures/CollectorProbes.h"
#include "tests/libzentu/fixtures/FixtureProbes.h"
#include "tests/libzentu/vm/FixtureRuntime.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/sanitizer/ThreadSanitizer.h"

using namespace zentu::vm;
using namespace zentu::gen;

// Reachable only from this global: the collector scans the program's data and bss.
Fixture_Holder_t* gGlobalHolder = nullptr;

namespace
{

constexpr int kBatch = 100;

class GcTest : public testing::Test
{
protected:
    void SetUp() override
    {
        zentu::test::StartFixtureRuntime();
        ZentuGcStart();
    }
};

using zentu::test::ClearStack;
using zentu::test::CountLive;

// Objects referenced by weak handles only.
__attribute__((noinline)) std::vector<uint32_t> WeaklyHeldObjects(int32_t typeIndex, int32_t id)
{
    std::vector<uint32_t> handles;
    for (int i = 0; i < kBatch; ++i)
    {
        ManagedObject* object = ZentuObjectNew(ZentuTypeFromIndex(typeIndex));
        if (typeIndex == kType_Fixture_Finalizable)
            reinterpret_cast<Fixture_Finalizable_t*>(object)->m_Id = id;
        handles.push_back(
            ZentuGcHandleGetTargetHandle(object, 0, i % 2 ? kGcHandleWeak : kGcHandleWeakTrackResurrection));
    }
    return handles;
}

void CollectTwice()
{
    ClearStack();
    ZentuGcCollect();
    ZentuGcCollect();
}

template <typename F>
bool Eventually(F condition)
{
    for (int i = 0; i < 5000; ++i)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

} // namespace

TEST_F(GcTest, UnreferencedObjectsAreCollectedAndTheirWeakHandlesReadNull)
{
    std::vector<uint32_t> handles = WeaklyHeldObjects(kType_Fixture_Plain, 0);
    EXPECT_EQ(CountLive(handles), kBatch);
    CollectTwice();
    // Conservative stack scanning may keep a stray one; most must go.
    EXPECT_LT(CountLive(handles), kBatch / 10);
    for (uint32_t handle : handles)
    {
        ZentuGcHandleFree(handle);
        ZentuGcHandleFree(handle);
        EXPECT_EQ(ZentuGcHandleGetTarget(handle), nullptr);
    }
}

__attribute__((noinline)) uint32_t StoreInGlobal()
{
    gGlobalHolder = reinterpret_cast<Fixture_Holder_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Holder)));
    gGlobalHolder->m_Value = 1234;
    gGlobalHolder->m_Ref = reinterpret_cast<ManagedObject*>(ZentuStringNewFromCString("held by the holder"));
    return ZentuGcHandleGetTargetHandle(gGlobalHolder->m_Ref, 0, kGcHandleWeak);
}

// Normal and pinned handles (alternating) to the targets of weak handles.
__attribute__((noinline)) std::vector<uint32_t> StrongHandlesTo(const std::vector<uint32_t>& weak)
{
    std::vector<uint32_t> strong;
    for (uint32_t handle : weak)
        strong.push_back(ZentuGcHandleNew(ZentuGcHandleGetTarget(handle), (handle & 8) != 0));
    return strong;
}

TEST_F(GcTest, ObjectsReferencedFromCppGlobalsAndStrongHandlesSurvive)
{
    uint32_t weakToString = StoreInGlobal();
    uint32_t weakToHolder =
        ZentuGcHandleGetTargetHandle(reinterpret_cast<ManagedObject*>(gGlobalHolder), 0, kGcHandleWeak);
    std::vector<uint32_t> weakToStrong = WeaklyHeldObjects(kType_Fixture_Plain, 0);
    std::vector<uint32_t> strong = StrongHandlesTo(weakToStrong);
    CollectTwice();
    EXPECT_NE(ZentuGcHandleGetTarget(weakToHolder), nullptr);
    EXPECT_NE(ZentuGcHandleGetTarget(weakToString), nullptr) << "reached through the held object's field";
    EXPECT_EQ(gGlobalHolder->m_Value, 1234);
    EXPECT_EQ(CountLive(weakToStrong), kBatch) << "normal and pinned handles keep their objects";
    for (uint32_t handle : strong)
        ZentuGcHandleFree(handle);
    CollectTwice();
    // Stale words the collector still sees keep some; without the handles most must go.
    EXPECT_LT(CountLive(weakToStrong), kBatch / 2);
    gGlobalHolder = nullptr;
    ZentuGcHandleFree(weakToHolder);
    ZentuGcHandleFree(weakToString);
}

TEST_F(GcTest, WeakHandlesToNullRetargetingAndInvalidValues)
{
    ManagedObject* object = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Plain));
    uint32_t weak = ZentuGcHandleGetTargetHandle(nullptr, 0, kGcHandleWeak);
    EXPECT_NE(weak, 0u);
    EXPECT_EQ(ZentuGcHandleGetTarget(weak), nullptr);
    EXPECT_EQ(ZentuGcHandleGetTargetHandle(object, weak, -1), weak);
    EXPECT_EQ(ZentuGcHandleGetTarget(weak), object);
    uint32_t normal = ZentuGcHandleNew(nullptr, false);
    EXPECT_EQ(ZentuGcHandleGetTargetHandle(object, normal, -1), normal);
    EXPECT_EQ(ZentuGcHandleGetTarget(normal), object);
    ZentuGcHandleFree(weak);
    ZentuGcHandleFree(normal);
    EXPECT_EQ(ZentuGcHandleGetTargetHandle(object, normal, -1), normal) << "a free slot is left alone";
    EXPECT_EQ(ZentuGcHandleGetTarget(normal), nullptr);

    for (uint32_t invalid : {0u, 5u, 6u, 7u, 13u, 0xFFFFFFFFu})
    {
        EXPECT_EQ(ZentuGcHandleGetTarget(invalid), nullptr) << invalid;
        ZentuGcHandleFree(invalid);
        EXPECT_EQ(ZentuGcHandleGetTargetHandle(object, invalid, -1), invalid);
    }
    EXPECT_EQ(ZentuGcHandleGetTarget(0xFFFFF003u), nullptr) << "a slot beyond the table";
    ZentuGcHandleFree(0xFFFFF003u);
}

__attribute__((noinline)) void RaiseOverflow(uint32_t* weak)
{
    ManagedObject* exception = ZentuExceptionNewOverflow("in flight");
    *weak = ZentuGcHandleGetTargetHandle(exception, 0, kGcHandleWeak);
    ZentuRaiseException(exception);
}

// Collects while the exception is caught; the only reference is the one the wrapper keeps.
__attribute__((noinline)) bool SurvivesWhileCaught(uint32_t* weak)
{
    try
    {
        RaiseOverflow(weak);
    }
    catch (const ZentuExceptionWrapper& wrapper)
    {
        uintptr_t hidden = ~reinterpret_cast<uintptr_t>(wrapper.ex);
        CollectTwice();
        return reinterpret_cast<uintptr_t>(ZentuGcHandleGetTarget(*weak)) == ~hidden;
    }
    return false;
}

TEST_F(GcTest, ExceptionInFlightStaysReachable)
{
    std::vector<uint32_t> weak(20);
    for (uint32_t& handle : weak)
        EXPECT_TRUE(SurvivesWhileCaught(&handle));
    CollectTwice();
    EXPECT_LT(CountLive(weak), 10) << "each wrapper's handle went with it";
    for (uint32_t handle : weak)
        ZentuGcHandleFree(handle);
}

// Holders allocated with a bitmap descriptor, each referring to a string that only they reach.
__attribute__((noinline)) std::vector<uint32_t> TypedHolders(std::vector<uint32_t>* weakToStrings)
{
    std::vector<uint32_t> holders;
    for (int i = 0; i < kBatch; ++i)
    {
        auto* holder = reinterpret_cast<Fixture_Holder_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Holder)));
        holder->m_Value = i;
        holder->m_Ref = reinterpret_cast<ManagedObject*>(ZentuStringNewFromCString("typed"));
        weakToStrings->push_back(ZentuGcHandleGetTargetHandle(holder->m_Ref, 0, kGcHandleWeak));
        holders.push_back(ZentuGcHandleNew(reinterpret_cast<ManagedObject*>(holder), false));
    }
    return holders;
}

TEST_F(GcTest, TypedAllocationScansTheWordsItsDescriptorNames)
{
    ManagedClass* holderClass = ZentuTypeFromIndex(kType_Fixture_Holder);
    Fixture_Holder_t probe{};
    ASSERT_EQ(reinterpret_cast<uint8_t*>(&probe.m_Ref) - reinterpret_cast<uint8_t*>(&probe),
              2 * static_cast<ptrdiff_t>(sizeof(void*)));
    uintptr_t bitmap = uintptr_t{1} << 2;
    uintptr_t saved = holderClass->gcDescriptor;
    holderClass->gcDescriptor = ZentuGcMakeDescriptor(&bitmap, sizeof(Fixture_Holder_t) / sizeof(void*));
    ASSERT_NE(holderClass->gcDescriptor, 0u);
    std::vector<uint32_t> weakToStrings;
    std::vector<uint32_t> holders = TypedHolders(&weakToStrings);
    CollectTwice();
    EXPECT_EQ(CountLive(weakToStrings), kBatch) << "each string is reached through its holder's descriptor";
    for (uint32_t handle : holders)
    {
        auto* holder = reinterpret_cast<Fixture_Holder_t*>(ZentuGcHandleGetTarget(handle));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(reinterpret_cast<ManagedObject*>(holder)->klass, holderClass);
        ZentuGcHandleFree(handle);
    }
    holderClass->gcDescriptor = saved;
    CollectTwice();
    EXPECT_LT(CountLive(weakToStrings), kBatch / 2);
    for (uint32_t handle : weakToStrings)
        ZentuGcHandleFree(handle);
}

TEST_F(GcTest, DescriptorsByBitCount)
{
    uintptr_t bitmap = 0x5;
    EXPECT_NE(ZentuGcMakeDescriptor(&bitmap, 29), 0u);
    EXPECT_EQ(ZentuGcMakeDescriptor(&bitmap, 30), 0u);
    EXPECT_EQ(ZentuGcMakeDescriptor(&bitmap, 64), 0u);
}

TEST_F(GcTest, StopTheWorldSuspendsRegisteredThreads)
{
    std::atomic<uint64_t> counter{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> registered{false};
    std::thread spinner(
        [&]
        {
            int base;
            ASSERT_TRUE(ZentuGcRegisterThread(&base));
            EXPECT_TRUE(ZentuGcRegisterThread(&base)) << "already registered counts as registered";
            registered = true;
            while (!stop)
                counter.fetch_add(1, std::memory_order_relaxed);
            EXPECT_TRUE(ZentuGcUnregisterThread());
        });
    ASSERT_TRUE(Eventually([&] { return registered.load() && counter.load() > 0; }));
    ZentuGcStopWorld();
    uint64_t before = counter.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    uint64_t after = counter.load();
    ZentuGcStartWorld();
    EXPECT_EQ(before, after);
    ASSERT_TRUE(Eventually([&] { return counter.load() > after; }));
    stop = true;
    spinner.join();
}

TEST_F(GcTest, FinalizersRunOnTheFinalizerThreadAndSurviveExceptions)
{
#if VORNA_TEST_THREAD_SANITIZER
    // The collector stops every other thread with a signal and waits for each to answer. The thread sanitizer
    // holds a signal for a thread waiting in pthread_mutex_lock until it has the lock, and the finalizer
    // thread, taking its next batch, waits there for the collector's own lock, which the collecting thread
    // holds: the collection never ends ("Signals delivery fails constantly"). The other builds run this test.
    GTEST_SKIP() << "the collector's stop by signals cannot reach a thread the thread sanitizer holds in a lock";
#endif
    // The finalizer thread starts once per process.
    if (!InFreshProcess())
        return;
    ASSERT_TRUE(ZentuThreadInitialize());
    ZentuThreadAttach(nullptr);
    int32_t attachedBefore = ZentuThreadGetAttachedCount();
    ZentuFinalizerThreadStart();
    ZentuFinalizerThreadStart();
    EXPECT_EQ(ZentuThreadGetAttachedCount(), attachedBefore + 1) << "the finalizer thread attached itself, once";

    zentu::test::gFinalizerRuns = 0;
    WeaklyHeldObjects(kType_Fixture_Finalizable, zentu::test::kThrowingFinalizerId);
    WeaklyHeldObjects(kType_Fixture_Finalizable, 1);
    CollectTwice();
    ASSERT_TRUE(Eventually([] { return zentu::test::gFinalizerRuns.load() >= kBatch; }))
        << "runs so far: " << zentu::test::gFinalizerRuns.load();
    EXPECT_STREQ(zentu::test::gFinalizerThreadName, "GC Finalizer");

    // Suppressed objects are not finalized. Their finalizer runs are counted apart, so finalizers of the
    // batches above that are still running do not matter.
    zentu::test::gCountedFinalizerRuns = 0;
    std::vector<uint32_t> handles = WeaklyHeldObjects(kType_Fixture_Finalizable, zentu::test::kCountedFinalizerId);
    for (uint32_t handle : handles)
        ZentuGcSuppressFinalizer(ZentuGcHandleGetTarget(handle));
    CollectTwice();
    // The collections queued whatever finalizers they found; this thread takes from the same queue as the
    // finalizer thread until nothing is left, so a queued finalizer of the suppressed objects would run.
    int drained = 0;
    while (ZentuGcInvokeFinalizers() > 0 && drained < 10000)
        ++drained;
    EXPECT_EQ(zentu::test::gCountedFinalizerRuns.load(), 0);
    EXPECT_LT(CountLive(handles), kBatch / 10);
}

namespace
{
// The kernel's flags of the mapping holding `address`, as /proc/self/smaps lists them ("" when none holds it).
std::string MappingFlags(const void* address)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line))
    {
        uintptr_t start = 0, end = 0;
        char dash = 0;
        std::istringstream words(line);
        if (words >> std::hex >> start >> dash >> end && dash == '-' && line.find(':') > line.find(' '))
        {
            inside = start <= at && at < end;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line.substr(8) + " ";
    }
    return "";
}
bool KernelHasHugePages() { return access("/sys/kernel/mm/transparent_hugepage/enabled", R_OK) == 0; }
// A block of 8 MiB, made in a fresh collector: it can lie only in the heap's first stretch (or beyond).
void* LargeBlockOfAFreshHeap()
{
    zentu::test::StartFixtureRuntime();
    ZentuGcStart();
    return ZentuGcAllocPointerFree(size_t(8) << 20);
}
} // namespace

// Walked every frame, the objects of the heap's first megabytes lie on huge pages where the kernel has them:
// the kernel lists their mapping as advised for them ("hg").
TEST(GcHeapStretchTest, TheHeapsFirstMegabytesLieInMemoryAdvisedForHugePages)
{
    if (!KernelHasHugePages())
        GTEST_SKIP() << "the kernel has no transparent huge pages";
    if (!InFreshProcess())
        return;
    ASSERT_EQ(getenv("ZENTU_GC_PLAIN_PAGES"), nullptr);
    void* block = LargeBlockOfAFreshHeap();
    ASSERT_NE(block, nullptr);
    const std::string flags = MappingFlags(block);
    ASSERT_FALSE(flags.empty()) << "no mapping holds the block";
    EXPECT_NE(flags.find(" hg "), std::string::npos) << flags;
}

// With ZENTU_GC_PLAIN_PAGES set the heap keeps small pages: the same block's mapping is not advised.
TEST(GcHeapStretchTest, WithPlainPagesAskedTheHeapIsNotAdvisedForHugePages)
{
    if (!KernelHasHugePages())
        GTEST_SKIP() << "the kernel has no transparent huge pages";
    if (getenv("ZENTU_GC_PLAIN_PAGES") == nullptr)
    {
        RunTestInChildProcess("GcHeapStretchTest.WithPlainPagesAskedTheHeapIsNotAdvisedForHugePages",
                              {"ZENTU_GC_PLAIN_PAGES=1"});
        return;
    }
    void* block = LargeBlockOfAFreshHeap();
    ASSERT_NE(block, nullptr);
    const std::string flags = MappingFlags(block);
    ASSERT_FALSE(flags.empty()) << "no mapping holds the block";
    EXPECT_EQ(flags.find(" hg "), std::string::npos) << flags;
}
