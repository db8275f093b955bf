// The liveness calculation: what it finds from roots and from static fields, the filter class, batches,
// list growth, and the marks and world state it leaves behind.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/os/Sync.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Liveness.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Thread.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

// What one calculation reported, and the order of the world callbacks.
struct Recorder
{
    // One entry for each call of the report callback, in call order, so tests can check where one
    // batch ends and the next begins.
    std::vector<std::vector<void*>> batches;
    // Merges the batches into a set, which hides an object reported twice; Count() keeps such
    // repeats, so a test that cares about duplicates must check both.
    std::set<void*> Objects() const
    {
        std::set<void*> all;
        for (const auto& batch : batches)
            all.insert(batch.begin(), batch.end());
        return all;
    }
    size_t Count() const
    {
        size_t n = 0;
        for (const auto& batch : batches)
            n += batch.size();
        return n;
    }
};

// Holds '-' for each stop and '+' for each restart of the world. It is global because the world
// callbacks, unlike the report callback, get no user pointer; SetUp empties it for each test.
std::vector<char> gWorldEvents;

// Copies the pointers out of the reported range, so the record does not depend on that memory once
// the callback has returned.
void OnReport(void** objects, int32_t count, void* user)
{
    static_cast<Recorder*>(user)->batches.emplace_back(objects, objects + count);
}
void OnWorldStarted() { gWorldEvents.push_back('+'); }
void OnWorldStopping() { gWorldEvents.push_back('-'); }

// Initializes the class before handing it out, since callers read members such as staticFields,
// gcDescriptor and threadStaticFieldsOffset straight from it.
ManagedClass* ClassOfType(int32_t typeIndex)
{
    ManagedClass* klass = ZentuTypeFromIndex(typeIndex);
    ZentuClassInit(klass);
    return klass;
}

// The cast is unchecked: T must be the generated struct of the very type that typeIndex names, or
// field writes land at wrong offsets.
template <typename T>
T* New(int32_t typeIndex)
{
    return reinterpret_cast<T*>(ZentuObjectNew(ClassOfType(typeIndex)));
}

Fixture_LiveAsset_t* NewAsset(int32_t id)
{
    auto* asset = New<Fixture_LiveAsset_t>(kType_Fixture_LiveAsset);
    asset->m_Id = id;
    return asset;
}

// Polls an atomic condition for at most ten seconds.
template <typename F>
bool WaitUntil(F condition)
{
    // The condition is tested before the clock, so one that already holds returns true without
    // waiting. Conditions must read atomics, as another thread changes them meanwhile.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

ManagedObject* AsObject(void* p) { return static_cast<ManagedObject*>(p); }

// Gives the static storage itself, not a copy: what a test writes here is what
// ZentuLivenessFromStatics later walks.
Fixture_LiveRoots_StaticFields* RootStatics()
{
    return static_cast<Fixture_LiveRoots_StaticFields*>(ClassOfType(kType_Fixture_LiveRoots)->staticFields);
}

// These statics are roots, so an object left in one would turn up in the static walk of a later
// test in the same process. Thread statics are not covered; a test that sets one has to clear it
// itself.
void ClearRootStatics()
{
    auto* s = RootStatics();
    s->s_Single = nullptr;
    s->s_Nested = {};
    s->s_Items = nullptr;
    s->s_Text = nullptr;
}

// True when no object of the list carries a mark in its class pointer.
bool Unmarked(const std::vector<ManagedObject*>& objects)
{
    // The mark is the lowest bit of the class pointer: a class at 0x1000 reads as 0x1001 while its
    // object is marked. Such a pointer cannot be followed until the bit is gone, so a leftover
    // mark would break later uses of the object.
    return std::all_of(objects.begin(), objects.end(),
                       [](ManagedObject* o) { return (reinterpret_cast<uintptr_t>(o->klass) & 1) == 0; });
}

class LivenessTest : public testing::Test
{
protected:
    // The order matters: the runtime has to be up before the collector and the thread are set up,
    // and ClearRootStatics needs a working runtime to look up its class.
    void SetUp() override
    {
        zentu::test::StartFixtureRuntime();
        ZentuGcStart();
        ASSERT_TRUE(ZentuThreadInitialize());
        ZentuThreadAttach(nullptr);
        ClearRootStatics();
        gWorldEvents.clear();
        assetClass = ClassOfType(kType_Fixture_LiveAsset);
    }
    void TearDown() override { ClearRootStatics(); }

    // One calculation from the given roots (and the statics when asked) with the asset filter.
    Recorder Run(std::initializer_list<ManagedObject*> roots, bool statics, ManagedClass* filter, int32_t expected = 0)
    {
        // The recorder's address goes to the callback as the user pointer, so it must outlive the
        // calculation; ZentuLivenessEnd comes before the return for that reason. Statics are
        // walked first, then the roots in list order, and the batches keep that order.
        Recorder recorder;
        ZentuLivenessState* state =
            ZentuLivenessBegin(filter, expected, OnReport, &recorder, OnWorldStarted, OnWorldStopping);
        if (statics)
            ZentuLivenessFromStatics(state);
        for (ManagedObject* root : roots)
            ZentuLivenessFromRoot(root, state);
        ZentuLivenessEnd(state);
        return recorder;
    }

    ManagedClass* assetClass = nullptr;
};

} // namespace

// The graph is node to direct, inStruct and next; next to the two arrays and material; material to
// texture. Material and texture are expected under the asset filter because their classes derive
// from the asset class.
TEST_F(LivenessTest, FindsAssetsThroughFieldsStructsAndArraysButNotTheUnreached)
{
    auto* node = New<Fixture_LiveNode_t>(kType_Fixture_LiveNode);
    auto* next = New<Fixture_LiveNode_t>(kType_Fixture_LiveNode);
    auto* material = New<Fixture_LiveMaterial_t>(kType_Fixture_LiveMaterial);
    auto* texture = New<Fixture_LiveTexture_t>(kType_Fixture_LiveTexture);
    Fixture_LiveAsset_t* direct = NewAsset(1);
    Fixture_LiveAsset_t* inStruct = NewAsset(2);
    Fixture_LiveAsset_t* inArray = NewAsset(3);
    Fixture_LiveAsset_t* inStructArray = NewAsset(4);
    Fixture_LiveAsset_t* unreached = NewAsset(5);
    Fixture_LiveAsset_t* onlyFromTheUnreached = NewAsset(6);
    auto* unreachedMaterial = New<Fixture_LiveMaterial_t>(kType_Fixture_LiveMaterial);
    // This edge starts at an object that nothing in the graph refers to, so neither of its ends
    // may be reported.
    unreachedMaterial->m_Texture = AsObject(onlyFromTheUnreached);

    ManagedArray* items = ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_System_Object), 3);
    // 8 is the size of one reference and 1 the index. Elements 0 and 2 stay null, so the walk also
    // has to pass over empty elements.
    static_cast<ManagedObject**>(ZentuArrayGetElementAddress(items, 8, 1))[0] = AsObject(inArray);
    ManagedClass* slotClass = ClassOfType(kType_Fixture_LiveSlot);
    ManagedArray* slots = ZentuArrayNewFromElementClass(slotClass, 2);
    // Elements of a struct array lie inline, so the step between them is the struct's value size,
    // not the size of a reference. Element 1 is used so that a wrong step would miss the asset.
    static_cast<Fixture_LiveSlot_t*>(
        ZentuArrayGetElementAddress(slots, static_cast<uint32_t>(ZentuClassGetValueSize(slotClass)), 1))
        ->m_Item = AsObject(inStructArray);

    node->m_Item = AsObject(direct);
    node->m_Next = AsObject(next);
    node->m_Nested.m_Inner.m_Item = AsObject(inStruct);
    next->m_Item = AsObject(items);
    next->m_Next = AsObject(slots);
    next->m_Nested.m_Inner.m_Item = AsObject(material);
    material->m_Texture = AsObject(texture);

    Recorder found = Run({AsObject(node)}, false, assetClass);
    EXPECT_EQ(found.Objects(), (std::set<void*>{direct, inStruct, inArray, inStructArray, material, texture}));
    // The set above would look the same if an object came twice; the raw count of 6 rules that
    // out.
    EXPECT_EQ(found.Count(), 6u) << "each object once";
    EXPECT_EQ(found.Objects().count(unreached), 0u);
    EXPECT_EQ(found.Objects().count(onlyFromTheUnreached), 0u);
    // The list includes node, next and the two arrays, which the walk passes through but the
    // filter does not report: their marks have to go as well.
    EXPECT_TRUE(
        Unmarked({AsObject(node), AsObject(next), AsObject(material), AsObject(texture), AsObject(direct),
                  AsObject(inStruct), AsObject(inArray), AsObject(inStructArray), AsObject(items), AsObject(slots)}));
    EXPECT_EQ(ZentuObjectGetClass(AsObject(texture)), ClassOfType(kType_Fixture_LiveTexture));
}

TEST_F(LivenessTest, WideObjectsAreTraversedFieldByFieldIncludingEmbeddedStructs)
{
    ManagedClass* wideClass = ClassOfType(kType_Fixture_LiveWideNode);
    // A clear lowest bit in the descriptor is what sends the object down the field walk. If the
    // fixture class ever got a bitmap descriptor, the test would still pass without testing that
    // path, so it stops here instead.
    ASSERT_EQ(wideClass->gcDescriptor & 1, 0u) << "the fixture must take the field walk";
    auto* wide = New<Fixture_LiveWideNode_t>(kType_Fixture_LiveWideNode);
    Fixture_LiveAsset_t* first = NewAsset(1);
    Fixture_LiveAsset_t* last = NewAsset(2);
    Fixture_LiveAsset_t* nested = NewAsset(3);
    wide->m_F0 = AsObject(first);
    wide->m_F26 = AsObject(last);
    // The string is reached as well, but it is no asset, so the filter keeps it out of the
    // expected set.
    wide->m_Text = ZentuStringNewFromCString("text");
    wide->m_Nested.m_Inner.m_Item = AsObject(nested);
    EXPECT_EQ(Run({AsObject(wide)}, false, assetClass).Objects(), (std::set<void*>{first, last, nested}));
}

TEST_F(LivenessTest, TheRootIsNeverReportedAndARootWithoutReferencesFindsNothing)
{
    Fixture_LiveAsset_t* root = NewAsset(1);
    Recorder found = Run({AsObject(root)}, false, assetClass);
    // The root is itself an asset and would pass the filter. No batches at all means that the
    // callback was not called, since a call with a count of 0 would still have added an empty
    // batch.
    EXPECT_TRUE(found.batches.empty());

    auto* material = New<Fixture_LiveMaterial_t>(kType_Fixture_LiveMaterial);
    material->m_Texture = AsObject(NewAsset(2));
    Recorder fromMaterial = Run({AsObject(material)}, false, assetClass);
    EXPECT_EQ(fromMaterial.Objects(), (std::set<void*>{material->m_Texture}));
}

TEST_F(LivenessTest, TheFilterTakesSubclassesAndNoFilterTakesEverythingReached)
{
    auto* node = New<Fixture_LiveNode_t>(kType_Fixture_LiveNode);
    auto* texture = New<Fixture_LiveTexture_t>(kType_Fixture_LiveTexture);
    ManagedString* text = ZentuStringNewFromCString("leaf");
    auto* inner = New<Fixture_LiveNode_t>(kType_Fixture_LiveNode);
    node->m_Item = AsObject(texture);
    node->m_Next = AsObject(inner);
    inner->m_Item = AsObject(text);

    EXPECT_EQ(Run({AsObject(node)}, false, assetClass).Objects(), (std::set<void*>{texture}));
    EXPECT_EQ(Run({AsObject(node)}, false, ClassOfType(kType_Fixture_LiveTexture)).Objects(),
              (std::set<void*>{texture}));
    EXPECT_TRUE(Run({AsObject(node)}, false, ClassOfType(kType_Fixture_LiveMaterial)).batches.empty())
        << "a sibling class does not pass";
    // The same graph now also gives the string and the inner node, while the root node stays out
    // even without a filter.
    EXPECT_EQ(Run({AsObject(node)}, false, nullptr).Objects(), (std::set<void*>{texture, text, inner}))
        << "without a filter, objects with and without references are reported";
}

TEST_F(LivenessTest, TwoRootsReachingOneObjectReportItOnceInTheFirstTraversal)
{
    Fixture_LiveAsset_t* shared = NewAsset(1);
    Fixture_LiveAsset_t* second = NewAsset(2);
    auto* a = New<Fixture_LiveNode_t>(kType_Fixture_LiveNode);
    auto* b = New<Fixture_LiveNode_t>(kType_Fixture_LiveNode);
    a->m_Item = AsObject(shared);
    b->m_Item = AsObject(shared);
    b->m_Next = AsObject(second);
    // Marks last for the whole calculation, not for one root. The walk from b therefore finds
    // shared already marked and reports second alone; with marks cleared between roots, the second
    // batch would hold both.
    Recorder found = Run({AsObject(a), AsObject(b)}, false, assetClass);
    ASSERT_EQ(found.batches.size(), 2u);
    EXPECT_EQ(found.batches[0], (std::vector<void*>{shared}));
    EXPECT_EQ(found.batches[1], (std::vector<void*>{second}));
}

TEST_F(LivenessTest, StaticRootsOfEveryKindAreFoundAndThreadStaticsAndLiteralsAreNot)
{
    Fixture_LiveAsset_t* single = NewAsset(1);
    Fixture_LiveAsset_t* nested = NewAsset(2);
    Fixture_LiveAsset_t* inArray = NewAsset(3);
    Fixture_LiveAsset_t* hidden = NewAsset(4);
    Fixture_LiveAsset_t* unreferenced = NewAsset(5);
    auto* s = RootStatics();
    s->s_Single = AsObject(single);
    s->s_Nested.m_Inner.m_Item = AsObject(nested);
    s->s_Items = ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_System_Object), 1);
    *static_cast<ManagedObject**>(ZentuArrayGetElementAddress(s->s_Items, 8, 0)) = AsObject(inArray);
    s->s_Text = ZentuStringNewFromCString("static text");
    ManagedClass* roots = ClassOfType(kType_Fixture_LiveRoots);
    // Thread statics live in storage of the calling thread, found through the class's offset, so
    // this sets the value for the test's own thread.
    auto* threadStatics =
        static_cast<Fixture_LiveRoots_ThreadStaticFields*>(ZentuThreadGetStaticData(roots->threadStaticFieldsOffset));
    ASSERT_NE(threadStatics, nullptr);
    threadStatics->t_Hidden = AsObject(hidden);

    std::set<void*> found = Run({}, true, assetClass).Objects();
    EXPECT_EQ(found.count(single), 1u);
    EXPECT_EQ(found.count(nested), 1u);
    EXPECT_EQ(found.count(inArray), 1u);
    EXPECT_EQ(found.count(hidden), 0u) << "thread statics are not roots";
    EXPECT_EQ(found.count(unreferenced), 0u);
    // Without a filter the array itself is reported too. The string is not, although a string
    // reached through an object's field is: the static field holding it is skipped before anything
    // is looked at.
    std::set<void*> unfiltered = Run({}, true, nullptr).Objects();
    EXPECT_EQ(unfiltered.count(s->s_Items), 1u);
    EXPECT_EQ(unfiltered.count(s->s_Text), 0u) << "static strings are not walked: they reference nothing";
    // ClearRootStatics does not reach this field, so it is cleared here to keep the asset from
    // staying referenced after the test.
    threadStatics->t_Hidden = nullptr;
}

TEST_F(LivenessTest, StaticsOfTheCoreLibraryAreNotRoots)
{
    ManagedClass* missing = ZentuClassFromName(nullptr, "System.Reflection", "Missing");
    ASSERT_NE(missing, nullptr);
    ZentuClassInit(missing);
    ASSERT_NE(missing->staticFields, nullptr);
    ZentuField* value = ZentuClassGetFieldFromName(missing, "Value");
    ASSERT_NE(value, nullptr);
    // A static field's offset counts from the start of its class's static storage, so the sum is
    // the address of the reference itself.
    auto** slot = reinterpret_cast<ManagedObject**>(static_cast<uint8_t*>(missing->staticFields) + value->offset);
    // The slot belongs to the core library and is shared by the whole process, so its value is put
    // back right after the run, before any check.
    ManagedObject* saved = *slot;
    Fixture_LiveAsset_t* fromCorlib = NewAsset(1);
    Fixture_LiveAsset_t* fromFixture = NewAsset(2);
    *slot = AsObject(fromCorlib);
    // A control: finding this asset shows that statics were walked at all, so the absence of the
    // other one means something.
    RootStatics()->s_Single = AsObject(fromFixture);
    std::set<void*> found = Run({}, true, assetClass).Objects();
    *slot = saved;
    EXPECT_EQ(found, (std::set<void*>{fromFixture}));
}

TEST_F(LivenessTest, ReportsComeInBatchesOf64)
{
    constexpr uint32_t kCount = 150;
    ManagedArray* items = ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_System_Object), kCount);
    std::set<void*> made;
    for (uint32_t i = 0; i < kCount; ++i)
    {
        Fixture_LiveAsset_t* asset = NewAsset(static_cast<int32_t>(i));
        made.insert(asset);
        *static_cast<ManagedObject**>(ZentuArrayGetElementAddress(items, 8, static_cast<int32_t>(i))) = AsObject(asset);
    }
    auto* root = New<Fixture_LiveNode_t>(kType_Fixture_LiveNode);
    root->m_Item = AsObject(items);
    Recorder found = Run({AsObject(root)}, false, assetClass);
    // 150 assets fill two batches of 64, and the remaining 22 come when the traversal ends. The
    // array is reached too but fails the filter, so it takes no place in a batch.
    ASSERT_EQ(found.batches.size(), 3u);
    EXPECT_EQ(found.batches[0].size(), 64u);
    EXPECT_EQ(found.batches[1].size(), 64u);
    EXPECT_EQ(found.batches[2].size(), 22u);
    EXPECT_EQ(found.Objects(), made);
}

TEST_F(LivenessTest, ListsGrowWithTheWorldRunningAndEveryMarkIsClearedAtTheEnd)
{
    // 5000 assets in a chain of nodes: past the found list's 4000 and the work stack's 1000 entries.
    constexpr int kCount = 5000;
    std::vector<void*> assets;
    auto* head = New<Fixture_LiveNode_t>(kType_Fixture_LiveNode);
    // Each round hangs a new node on the tail and one asset on that node. The head gets no asset,
    // so 5000 assets are expected from 5001 nodes.
    Fixture_LiveNode_t* tail = head;
    for (int i = 0; i < kCount; ++i)
    {
        auto* node = New<Fixture_LiveNode_t>(kType_Fixture_LiveNode);
        Fixture_LiveAsset_t* asset = NewAsset(i);
        node->m_Item = AsObject(asset);
        tail->m_Next = AsObject(node);
        tail = node;
        assets.push_back(asset);
    }
    Recorder found = Run({AsObject(head)}, false, assetClass);
    EXPECT_EQ(found.Count(), static_cast<size_t>(kCount));
    EXPECT_EQ(found.Objects(), std::set<void*>(assets.begin(), assets.end()));
    // A calculation whose lists never grow gives just '-' at the start and '+' at the end. Growing
    // a list restarts and stops the world in between, which adds at least one more pair.
    ASSERT_GE(gWorldEvents.size(), 4u);
    EXPECT_EQ(gWorldEvents.front(), '-');
    EXPECT_EQ(gWorldEvents.back(), '+');
    for (size_t i = 0; i + 1 < gWorldEvents.size(); ++i)
        EXPECT_NE(gWorldEvents[i], gWorldEvents[i + 1]) << "stops and restarts alternate";
    std::vector<ManagedObject*> all;
    // Collects the head, 5000 nodes and 5000 assets, 10001 objects in all; the null check on the
    // item is for the head.
    for (ManagedObject* o = AsObject(head); o; o = reinterpret_cast<Fixture_LiveNode_t*>(o)->m_Next)
    {
        all.push_back(o);
        if (ManagedObject* item = reinterpret_cast<Fixture_LiveNode_t*>(o)->m_Item)
            all.push_back(item);
    }
    EXPECT_TRUE(Unmarked(all));
}

TEST_F(LivenessTest, OtherThreadsAreStoppedFromBeginToEnd)
{
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> rounds{0};
    std::atomic<bool> running{false};
    std::thread worker(
        [&]
        {
            // The worker attaches itself, and detaches on the same thread, so that the runtime
            // knows it as a thread to stop.
            ManagedThread* thread = ZentuThreadAttach(nullptr);
            running = true;
            while (!stop.load())
            {
                ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_LiveAsset));
                rounds.fetch_add(1);
            }
            ZentuThreadDetach(thread);
        });
    // The worker must have made progress before the stop, and makes none while stopped.
    uint64_t before = rounds.load();
    ASSERT_TRUE(WaitUntil([&] { return running.load() && rounds.load() >= before + 100; })) << (stop = true, "");

    Recorder recorder;
    // Both world callbacks are null here, and the root below is null too, so the calculation also
    // has to run without them.
    ZentuLivenessState* state = ZentuLivenessBegin(assetClass, 0, OnReport, &recorder, nullptr, nullptr);
    uint64_t stopped = rounds.load();
    ZentuLivenessFromRoot(nullptr, state);
    ZentuLivenessFromStatics(state);
    // Two walks lie between the two readings. A worker still running would have had that time to
    // add rounds, so equal numbers show that it stood still.
    uint64_t stillStopped = rounds.load();
    ZentuLivenessEnd(state);
    EXPECT_EQ(stopped, stillStopped);

    // Read after the end, so the 100 further rounds can only come from a worker that was let go
    // again.
    uint64_t after = rounds.load();
    EXPECT_TRUE(WaitUntil([&] { return rounds.load() >= after + 100; })) << "the worker runs again after the end";
    stop = true;
    worker.join();
}
