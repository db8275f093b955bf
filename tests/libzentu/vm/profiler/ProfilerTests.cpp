// The profiler hooks: allocation reports from every allocation path, collection events with generation 0
// and heap resizes, each only to the profilers whose mask asks for them (own process: profilers stay).
#include <atomic>
#include <cstring>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Profiler.h"
#include "tests/libzentu/vm/FixtureRuntime.h"
#include "tests/support/FreshProcess.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

// What one profiler saw. Collection callbacks may run with the world stopped: atomics only.
struct Seen
{
    // Kept only to compare addresses with the object a test has just made; the pointer is not
    // followed.
    std::atomic<ManagedObject*> lastObject{nullptr};
    std::atomic<ManagedClass*> lastClass{nullptr};
    std::atomic<int> allocations{0};
    std::atomic<int> collectionStarts{0};
    std::atomic<int> collectionEnds{0};
    std::atomic<int> otherGeneration{0};
    std::atomic<int64_t> heapSize{0};
    // Counts callbacks of every kind, so `calls` less `allocations` is the number of collection
    // and resize callbacks.
    std::atomic<int> calls{0};
};

// `user` is the first field of the installed descriptor, which is how one set of functions serves
// several profilers with separate records.
void OnAllocation(void* user, ManagedObject* object, ManagedClass* klass)
{
    auto* seen = static_cast<Seen*>(user);
    seen->calls.fetch_add(1);
    seen->allocations.fetch_add(1);
    seen->lastObject.store(object);
    seen->lastClass.store(klass);
}

// Events other than 0 and 5 raise only `calls`, but their generation is still checked.
void OnCollection(void* user, int32_t event, int32_t generation)
{
    auto* seen = static_cast<Seen*>(user);
    seen->calls.fetch_add(1);
    if (event == 0)
        seen->collectionStarts.fetch_add(1);
    if (event == 5)
        seen->collectionEnds.fetch_add(1);
    if (generation != 0)
        seen->otherGeneration.fetch_add(1);
}

// Keeps the latest reported size, not the largest.
void OnHeapResize(void* user, int64_t size)
{
    auto* seen = static_cast<Seen*>(user);
    seen->calls.fetch_add(1);
    seen->heapSize.store(size);
}

// One record for each profiler that has callbacks, so an event delivered to the wrong one shows up
// in its counters. They have static storage because the profilers outlive each test.
Seen gAllocations, gCollections, gNothing;
// The collection and resize slots are filled although the mask leaves those events out: a hook
// that ignored the mask would then be counted instead of passing unseen.
const ZentuProfilerDesc kAllocationProfiler{&gAllocations, kProfilerAllocationEvents, {}, OnAllocation, OnCollection,
                                            OnHeapResize};
const ZentuProfilerDesc kCollectionProfiler{&gCollections, kProfilerCollectionEvents, {}, OnAllocation, OnCollection,
                                            OnHeapResize};
// Every callback but a mask that asks for nothing.
const ZentuProfilerDesc kSilentProfiler{&gNothing, 0, {}, OnAllocation, OnCollection, OnHeapResize};
// Asks for everything but has no callbacks: the hooks skip the empty slots.
const ZentuProfilerDesc kEmptyProfiler{
    nullptr, kProfilerAllocationEvents | kProfilerCollectionEvents, {}, nullptr, nullptr, nullptr};

class ProfilerTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        zentu::test::StartFixtureRuntime();
        ZentuGcStart();
        // Installed profilers stay for the process: a repeated run of the suite finds them in place.
        static bool installed = false;
        // Installing again would report each allocation twice to the same record, which breaks the
        // exact differences the tests check, and would use up more of the bounded list.
        if (installed)
            return;
        installed = true;
        ASSERT_TRUE(ZentuProfilerInstall(&kEmptyProfiler));
        ASSERT_TRUE(ZentuProfilerInstall(&kAllocationProfiler));
        ASSERT_TRUE(ZentuProfilerInstall(&kCollectionProfiler));
        ASSERT_TRUE(ZentuProfilerInstall(&kSilentProfiler));
    }
};

TEST_F(ProfilerTest, EveryAllocationPathReportsObjectAndClass)
{
    ASSERT_TRUE(ZentuProfilerAllocationEventsEnabled());
    ManagedClass* plain = ZentuTypeFromIndex(kType_Fixture_Plain);
    ManagedObject* object = ZentuObjectNew(plain);
    EXPECT_EQ(gAllocations.lastObject.load(), object);
    EXPECT_EQ(gAllocations.lastClass.load(), plain);

    ManagedArray* array = ZentuArrayNewFromElementClass(plain, 3);
    // The report carries the address of the object header inside the array, and the class is the
    // array's own, not the element class `plain`.
    EXPECT_EQ(gAllocations.lastObject.load(), &array->object);
    EXPECT_EQ(gAllocations.lastClass.load(), array->object.klass);

    ManagedObject* clone = ZentuObjectClone(object);
    EXPECT_EQ(gAllocations.lastObject.load(), clone);
    EXPECT_EQ(gAllocations.lastClass.load(), plain);

    ManagedString* text = ZentuStringNewFromCString("hooked");
    EXPECT_EQ(gAllocations.lastObject.load(), &text->object);
    EXPECT_EQ(gAllocations.lastClass.load(), text->object.klass);

    // Compared as a difference, since the allocations above have already raised the count.
    const int before = gAllocations.allocations.load();
    ZentuObjectNew(plain);
    ZentuObjectNew(plain);
    EXPECT_EQ(gAllocations.allocations.load(), before + 2) << "one report per allocation";
}

TEST_F(ProfilerTest, CollectionEventsGoOnlyToProfilersThatAskForThem)
{
    const int starts = gCollections.collectionStarts.load();
    const int ends = gCollections.collectionEnds.load();
    // Callbacks other than allocation reports received so far. For example, 7 calls with 7
    // allocations give 0, and a collection event sent here by mistake would make it 1.
    const int allocatorCalls = gAllocations.calls.load() - gAllocations.allocations.load();
    ZentuGcCollect();
    EXPECT_EQ(gCollections.collectionStarts.load(), starts + 1);
    EXPECT_EQ(gCollections.collectionEnds.load(), ends + 1);
    EXPECT_EQ(gCollections.otherGeneration.load(), 0) << "every event comes with generation 0";
    EXPECT_EQ(gAllocations.calls.load() - gAllocations.allocations.load(), allocatorCalls)
        << "the allocation profiler gets no collection events";
    EXPECT_EQ(gCollections.allocations.load(), 0) << "the collection profiler gets no allocations";
}

TEST_F(ProfilerTest, HeapGrowthIsReportedWithTheNewSize)
{
    ZentuGcCollect();
    // The last size reported so far, or 0 when no resize has been reported; the loop below stops
    // at the first report above it.
    const int64_t before = gCollections.heapSize.load();
    // Keep growing blocks reachable until the heap grows (bounded: at most 512 MiB asked for).
    ManagedClass* bytes = ZentuClassFromName(nullptr, "System", "Byte");
    // Holds references to the blocks, so a collection during the loop cannot free them and let
    // their memory be used again without the heap growing.
    ManagedArray* keep = ZentuArrayNewFromElementClass(ZentuClassFromName(nullptr, "System", "Object"), 128);
    auto** slots = static_cast<ManagedObject**>(ZentuArrayGetElementAddress(keep, sizeof(void*), 0));
    for (int i = 0; i < 128 && gCollections.heapSize.load() <= before; ++i)
        slots[i] = &ZentuArrayNewFromElementClass(bytes, 4 << 20)->object;
    EXPECT_GT(gCollections.heapSize.load(), before);
    // The heap must hold at least one block, 4 << 20 = 4194304 bytes.
    EXPECT_GE(gCollections.heapSize.load(), int64_t{4} << 20);
}

TEST_F(ProfilerTest, AMaskWithoutBitsHearsNothingAndTheListHasABound)
{
    // Fills the process's profiler list, which has no removal.
    if (!InFreshProcess())
        return;
    // One allocation and one collection, so both kinds of event occur before the silent record is
    // checked.
    ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Plain));
    ZentuGcCollect();
    EXPECT_EQ(gNothing.calls.load(), 0);
    // Static, so the descriptor's address stays valid as long as the list that has no removal.
    static const ZentuProfilerDesc extra{nullptr, 0, {}, nullptr, nullptr, nullptr};
    int installed = 0;
    // The same descriptor is installed repeatedly, and each success counts as one more entry. The
    // limit of twice the maximum ends the loop even if the list never refuses, and the check below
    // then fails.
    while (installed < 2 * static_cast<int>(kProfilerMaximum) && ZentuProfilerInstall(&extra))
        ++installed;
    EXPECT_EQ(installed, static_cast<int>(kProfilerMaximum) - 4) << "four were installed before";
}

} // namespace
