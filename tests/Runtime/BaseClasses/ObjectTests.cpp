// Object base and class registry: instance ids, the derivation matrix, the factory, event callbacks,
// the id map (scripting references: tests/Runtime/Mono/Bridge).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Memory/AllocatorRouter.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/LogCapture.h"

size_t GetInstanceIDMapBucketCountForTests();

namespace
{
// A small hierarchy shaped like the engine's: Component and the manager bases are abstract.
template <int ID, class Base>
using TestClass = FakeClass<ID, Base>;
using Component = TestClass<2, EditorExtension>;
using Transform = TestClass<4, Component>;
using Behaviour = TestClass<8, Component>;
using MonoBehaviour = TestClass<114, Behaviour>;
using GameManager = TestClass<9, EditorExtension>;
using GlobalGameManager = TestClass<6, GameManager>;
using LevelGameManager = TestClass<3, GameManager>;
using TimeManager = TestClass<5, GlobalGameManager>;
using TagManager = TestClass<78, GlobalGameManager>;
using RenderSettings = TestClass<104, LevelGameManager>;

struct TestClassInfo
{
    int id;
    int base;
    const char* name;
    bool isAbstract;
    ObjectFactory factory;
};
const TestClassInfo kClasses[] = {
    {2, 18, "Component", true, nullptr},
    {4, 2, "Transform", false, ProduceObject<Transform>},
    {8, 2, "Behaviour", true, nullptr},
    {114, 8, "MonoBehaviour", false, ProduceObject<MonoBehaviour>},
    {9, 18, "GameManager", true, nullptr},
    {6, 9, "GlobalGameManager", true, nullptr},
    {3, 9, "LevelGameManager", true, nullptr},
    {5, 6, "TimeManager", false, ProduceObject<TimeManager>},
    {78, 6, "TagManager", false, ProduceObject<TagManager>},
    {104, 3, "RenderSettings", false, ProduceObject<RenderSettings>},
};

// Like every class's register function: the base classes first, when they are missing.
void RegisterByID(int id)
{
    if (GetClassRecord(id) != nullptr)
        return;
    if (id == EditorExtension::kClassID)
        return EditorExtension::RegisterClass();
    for (const TestClassInfo& info : kClasses)
        if (info.id == id)
        {
            RegisterByID(info.base);
            RegisterClass(info.id, info.base, info.name, 40, info.factory, info.isAbstract);
        }
}

template <int Index>
void RegisterTestClass()
{
    RegisterByID(kClasses[Index].id);
}

template <int... I>
void RegisterTestClassCallbacks(std::integer_sequence<int, I...>)
{
    (RegisterClassCallbacks(kClasses[I].id, RegisterTestClass<I>, nullptr, nullptr, nullptr), ...);
}

class ObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetRuntimeInstanceIDCounterForTests();
        ClassRegistryBuilder builder;
        RegisterTestClassCallbacks(std::make_integer_sequence<int, std::size(kClasses)>{});
        builder.InitializeClassesOnly();
    }
    void TearDown() override { ClassRegistryBuilder::Teardown(); }
};

TEST_F(ObjectTest, RuntimeInstanceIDsFollowTheCounter)
{
    Object* first = CreateObjectOfClass(4, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    Object* second = CreateObjectOfClass(5, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    EXPECT_EQ(first->GetInstanceID(), -12);
    EXPECT_EQ(second->GetInstanceID(), -14);
    LowerRuntimeInstanceIDCounter();
    Object* third = CreateObjectOfClass(4, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefaultNoLock);
    EXPECT_EQ(third->GetInstanceID(), -10002);
    LowerRuntimeInstanceIDCounter(); // lower already: unchanged
    EXPECT_EQ(GetNextRuntimeInstanceID(), -10004);
    for (Object* o : {first, second, third})
        EXPECT_EQ(FindObjectByInstanceID(o->GetInstanceID()), o);
    for (Object* o : {first, second, third})
        DeleteObject(o);
}

TEST_F(ObjectTest, DerivationMatrix)
{
    std::vector<int> registered = {0, 2, 3, 4, 5, 6, 8, 9, 18, 78, 104, 114};
    for (int c : registered)
    {
        EXPECT_TRUE(IsClassRegistered(c)) << c;
        EXPECT_TRUE(IsDerivedFrom(c, c)) << c;
        EXPECT_TRUE(IsDerivedFrom(c, 0)) << c;
    }
    struct Case
    {
        int c, b;
        bool derived;
    };
    for (Case k : {Case{4, 2, true}, Case{4, 18, true}, Case{114, 8, true}, Case{114, 2, true}, Case{5, 9, true},
                   Case{104, 3, true}, Case{104, 6, false}, Case{5, 3, false}, Case{2, 4, false}, Case{0, 18, false},
                   Case{9, 2, false}, Case{78, 6, true}})
        EXPECT_EQ(IsDerivedFrom(k.c, k.b), k.derived) << k.c << " from " << k.b;
    // An unregistered class has an empty row, and no class derives from it.
    for (int b = 0; b < kClassIDCount; ++b)
        ASSERT_FALSE(IsDerivedFrom(50, b)) << b;
    for (int c : registered)
        EXPECT_FALSE(IsDerivedFrom(c, 50));
    EXPECT_FALSE(IsDerivedFrom(-1, 0));
    EXPECT_FALSE(IsDerivedFrom(4, kClassIDCount));
}

TEST_F(ObjectTest, FindAllDerivedClasses)
{
    std::vector<int32_t> concrete;
    FindAllDerivedClasses(9, concrete, true);
    EXPECT_EQ(concrete, (std::vector<int32_t>{5, 78, 104}));
    std::vector<int32_t> all;
    FindAllDerivedClasses(9, all, false);
    EXPECT_EQ(all, (std::vector<int32_t>{3, 5, 6, 9, 78, 104}));
    std::vector<int32_t> components = {-7}; // appended to, not cleared
    FindAllDerivedClasses(2, components, true);
    EXPECT_EQ(components, (std::vector<int32_t>{-7, 4, 114}));
}

TEST_F(ObjectTest, NamesAndBases)
{
    EXPECT_EQ(GetClassIDFromName("Transform"), 4);
    EXPECT_EQ(GetClassIDFromName(std::string("EditorExtension")), 18);
    EXPECT_EQ(GetClassIDFromName("NoSuchClass"), -1);
    EXPECT_EQ(GetClassName(4), "Transform");
    EXPECT_EQ(GetClassName(77), "");
    EXPECT_EQ(GetBaseClassID(4), 2);
    EXPECT_EQ(GetBaseClassID(18), 0);
    EXPECT_EQ(GetBaseClassID(0), 0);
    EXPECT_EQ(GetBaseClassID(77), 0);
    const ClassRecord* object = GetClassRecord(0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->size, 40);
    EXPECT_TRUE(object->isAbstract);
    EXPECT_EQ(object->base, nullptr);
    EXPECT_EQ(GetClassRecord(4)->base, GetClassRecord(2));

    RegisterClass(4, 0, "Replacement", 99, nullptr, true); // ignored: the first record stays
    EXPECT_EQ(GetClassName(4), "Transform");
    EXPECT_EQ(GetClassIDFromName("Replacement"), -1);
}

int gFirstRegistrations = 0;
int gSecondRegistrations = 0;

TEST_F(ObjectTest, DuplicateClassCallbacksLogOnceAndKeepTheSecondSet)
{
    gFirstRegistrations = gSecondRegistrations = 0;
    LogCapture capture;
    RegisterClassCallbacks(
        200, [] { ++gFirstRegistrations; }, nullptr, nullptr, nullptr);
    EXPECT_TRUE(capture.Lines().empty());
    RegisterClassCallbacks(
        200, [] { ++gSecondRegistrations; }, nullptr, nullptr, nullptr);
    EXPECT_EQ(capture.Count("ClassID: 200 is already registered. ClassID's have to be unique"), 1);
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text,
              LogCapture::FormatEntry("ClassID: 200 is already registered. ClassID's have to be unique"));
    InitializeClasses();
    EXPECT_EQ(gFirstRegistrations, 0);
    EXPECT_EQ(gSecondRegistrations, 1);
}

int gPostInitCalls = 0, gCleanupCalls = 0;

TEST_F(ObjectTest, ClassStartupCallbacksRunInClassIDOrder)
{
    static std::vector<int> order;
    order.clear();
    gPostInitCalls = gCleanupCalls = 0;
    RegisterClassCallbacks(
        150, nullptr, [] { order.push_back(150); }, [] { ++gPostInitCalls; }, [] { ++gCleanupCalls; });
    RegisterClassCallbacks(
        120, nullptr, [] { order.push_back(120); }, nullptr, nullptr);
    CallClassInitCallbacks();
    EXPECT_EQ(order, (std::vector<int>{120, 150}));
    CallClassPostInitCallbacks();
    EXPECT_EQ(gPostInitCalls, 1);
    CleanupClasses();
    EXPECT_EQ(gCleanupCalls, 1);
    CleanupClasses(); // the table is gone: nothing runs twice
    EXPECT_EQ(gCleanupCalls, 1);
}

TEST_F(ObjectTest, CreateObjectOfClassModes)
{
    EXPECT_EQ(CreateObjectOfClass(77, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault), nullptr);
    EXPECT_EQ(CreateObjectOfClass(9, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault), nullptr); // abstract
    EXPECT_EQ(GetNextRuntimeInstanceID(), -12); // no id was consumed

    Object* loaded = CreateObjectOfClass(104, 33, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    EXPECT_EQ(loaded->GetInstanceID(), 33);
    EXPECT_EQ(loaded->GetClassID(), 104);
    EXPECT_STREQ(loaded->GetClassName(), "RenderSettings");
    EXPECT_EQ(FindObjectByInstanceID(33), loaded);

    Object* offThread = CreateObjectOfClass(4, 34, VORNA_MEMLABEL(BaseObject), kCreateObjectFromNonMainThread);
    EXPECT_EQ(FindObjectByInstanceID(34), nullptr);
    offThread->InsertIntoIDMapLocked();
    EXPECT_EQ(FindObjectByInstanceIDLocked(34), offThread);

    Object* noLock = CreateObjectOfClass(4, 35, VORNA_MEMLABEL(BaseObject), kCreateObjectDefaultNoLock);
    EXPECT_EQ(FindObjectByInstanceID(35), noLock);

    Object* fresh = CreateObjectOfClass(5, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectFromNonMainThread);
    EXPECT_EQ(fresh->GetInstanceID(), -14);
    EXPECT_EQ(FindObjectByInstanceID(-14), fresh);

    for (Object* o : {loaded, offThread, noLock, fresh})
        DeleteObject(o);
    for (int id : {33, 34, 35, -14})
        EXPECT_EQ(FindObjectByInstanceID(id), nullptr);
}

TEST_F(ObjectTest, FlagWord)
{
    GetAllocatorRouter()->InitializeThreadDefault();
    Object* object = CreateObjectOfClass(114, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    EXPECT_EQ(object->GetMemoryLabel().identifier, kMemBaseObjectId);
    EXPECT_TRUE(object->HasAllocationHeader()); // "ALLOC_GAMEOBJECT" keeps a header
    EXPECT_EQ(object->GetClassID(), 114);
    EXPECT_EQ(object->GetHideFlags(), 0);
    object->SetHideFlags(0x1F);
    EXPECT_EQ(object->GetHideFlags(), 0xF);
    EXPECT_FALSE(object->IsPersistent());
    object->SetPersistent(true);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_EQ(object->GetClassID(), 114);
    EXPECT_EQ(object->GetMemoryLabel().identifier, kMemBaseObjectId);
    object->SetPersistent(false);
    EXPECT_TRUE(object->IsDerivedFrom(8));
    DeleteObject(object);
    GetAllocatorRouter()->CleanupThreadDefault();
}

struct EventRecord
{
    int tag;
    int kind;
    bool stillInMap;
};
std::vector<EventRecord> gEvents;

void RecordEvent(void* userData, Object* object, int kind)
{
    gEvents.push_back({*static_cast<int*>(userData), kind, FindObjectByInstanceID(object->GetInstanceID()) == object});
}

TEST_F(ObjectTest, DestructionFiresEveryEventCallbackBeforeTheIDLeavesTheMap)
{
    gEvents.clear();
    Object* object = CreateObjectOfClass(4, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    const int id = object->GetInstanceID();
    int first = 1, second = 2;
    object->AddEventCallback(RecordEvent, &first);
    object->AddEventCallback(RecordEvent, &second);
    EXPECT_TRUE(object->HasEventCallback(RecordEvent, &first));
    EXPECT_FALSE(object->HasEventCallback(RecordEvent, nullptr));
    DeleteObject(object);
    ASSERT_EQ(gEvents.size(), 2u);
    // Entries are pushed at the front, so the later one runs first.
    EXPECT_EQ(gEvents[0].tag, 2);
    EXPECT_EQ(gEvents[1].tag, 1);
    for (const EventRecord& e : gEvents)
    {
        EXPECT_EQ(e.kind, 2);
        EXPECT_TRUE(e.stillInMap);
    }
    EXPECT_EQ(FindObjectByInstanceID(id), nullptr);
}

TEST_F(ObjectTest, RemovingEventCallbacks)
{
    gEvents.clear();
    Object* object = CreateObjectOfClass(4, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    int a = 1, b = 2;
    object->AddEventCallback(RecordEvent, &a);
    object->AddEventCallback(RecordEvent, &b);
    object->AddEventCallback(RecordEvent, &a);
    object->RemoveEventCallback(RecordEvent, &a); // the first match only: the front entry
    EXPECT_TRUE(object->HasEventCallback(RecordEvent, &a));
    object->FireEventCallbacks(7);
    ASSERT_EQ(gEvents.size(), 2u);
    EXPECT_EQ(gEvents[0].tag, 2);
    EXPECT_EQ(gEvents[1].tag, 1);
    EXPECT_EQ(gEvents[0].kind, 7);
    DeleteObject(object);
}

TEST_F(ObjectTest, QueriesOverLiveObjects)
{
    std::vector<Object*> created;
    created.push_back(CreateObjectOfClass(5, 40, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    created.push_back(CreateObjectOfClass(4, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    created.push_back(CreateObjectOfClass(78, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    created.push_back(CreateObjectOfClass(104, 7, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    std::vector<int32_t> ids = {100};
    EXPECT_EQ(FindInstanceIDsOfType(9, &ids, true), 3);
    EXPECT_EQ(ids, (std::vector<int32_t>{-14, 7, 40, 100})); // the whole array is sorted
    EXPECT_EQ(FindInstanceIDsOfType(6, nullptr, false), 2);
    std::vector<Object*> objects;
    EXPECT_EQ(FindObjectsOfType(0, &objects, true), 4);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0]->GetInstanceID(), -14);
    EXPECT_EQ(objects[3]->GetInstanceID(), 40);

    int32_t loaded[] = {40, 41, -12, 0};
    RemoveLoadedInstanceIDs(loaded, 4);
    EXPECT_EQ(loaded[0], 0);
    EXPECT_EQ(loaded[1], 41);
    EXPECT_EQ(loaded[2], 0);
    EXPECT_TRUE(IsInstanceIDAvailable(7));
    EXPECT_FALSE(IsInstanceIDAvailable(8));
    EXPECT_EQ(PPtrBase::Dereference(0), nullptr);
    EXPECT_EQ(PPtrBase::Dereference(7), created[3]);
    const int32_t id = 40;
    EXPECT_EQ(PPtrBase::Dereference(&id), created[0]);
    EXPECT_EQ(FindOrLoadObjectFromAnyThread(40), created[0]);
    EXPECT_EQ(LoadObjectByInstanceID(-5), nullptr);

    UnloadObjectByInstanceID(7);
    EXPECT_EQ(FindObjectByInstanceID(7), nullptr);
    created.pop_back();
    for (Object* o : created)
        DeleteObject(o);
    EXPECT_EQ(FindInstanceIDsOfType(0, nullptr, false), 0);
}

// The change count moves with every entry into and out of the id map, and only then: a look-up, a
// failed unload and a query leave it where it was.
TEST_F(ObjectTest, TheIDMapChangeCountMovesOnlyWhenObjectsComeAndGo)
{
    const uint64_t before = GetInstanceIDMapChangeCount();
    Object* a = CreateObjectOfClass(5, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    Object* b = CreateObjectOfClass(4, 33, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    EXPECT_EQ(GetInstanceIDMapChangeCount(), before + 2);
    EXPECT_EQ(FindObjectByInstanceID(33), b);
    EXPECT_EQ(FindObjectsOfType(0, nullptr, false), 2);
    UnloadObjectByInstanceID(34);
    EXPECT_EQ(GetInstanceIDMapChangeCount(), before + 2);
    DeleteObject(a);
    EXPECT_EQ(GetInstanceIDMapChangeCount(), before + 3);
    UnloadObjectByInstanceID(33);
    EXPECT_EQ(GetInstanceIDMapChangeCount(), before + 4);
}

// Lookups repeated while nothing comes or goes give the same objects; once an object leaves, its id finds
// nothing, and the same id given to a new object finds that one, on this thread and on another. Ids 51 and
// 563 fall in one remembered slot (every 512th id does), so they take turns in it.
TEST_F(ObjectTest, RepeatedLookupsFollowObjectsComingAndGoing)
{
    Object* a = CreateObjectOfClass(4, 51, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    Object* b = CreateObjectOfClass(5, 563, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    for (int round = 0; round < 3; ++round)
    {
        EXPECT_EQ(FindObjectByInstanceID(51), a);
        EXPECT_EQ(PPtrBase::Dereference(563), b);
    }
    Object* seenElsewhere = nullptr;
    std::thread([&] { seenElsewhere = FindObjectByInstanceID(51); }).join();
    EXPECT_EQ(seenElsewhere, a);

    DeleteObject(a);
    EXPECT_EQ(FindObjectByInstanceID(51), nullptr);
    std::thread([&] { seenElsewhere = FindObjectByInstanceID(51); }).join();
    EXPECT_EQ(seenElsewhere, nullptr);
    EXPECT_EQ(PPtrBase::Dereference(563), b);

    Object* again = CreateObjectOfClass(5, 51, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    EXPECT_EQ(FindObjectByInstanceID(51), again);
    EXPECT_EQ(FindObjectByInstanceID(51)->GetClassID(), 5);
    UnloadObjectByInstanceID(563);
    EXPECT_EQ(PPtrBase::Dereference(563), nullptr);
    EXPECT_EQ(FindObjectByInstanceID(51), again);
    DeleteObject(again);
    EXPECT_EQ(FindObjectByInstanceID(51), nullptr);
    EXPECT_EQ(FindInstanceIDsOfType(0, nullptr, false), 0);
}

TEST_F(ObjectTest, TheIDMapStartsWithItsFullBucketArray) { EXPECT_EQ(GetInstanceIDMapBucketCountForTests(), 131072u); }

TEST_F(ObjectTest, MainThreadLookupsWhileTheLoadingThreadInserts)
{
    constexpr int kObjects = 20000;
    std::atomic<int> inserted{0};
    std::thread loader(
        [&]
        {
            for (int i = 1; i <= kObjects; ++i)
            {
                CreateObjectOfClass(4, i, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
                inserted.store(i, std::memory_order_release);
            }
        });
    // Each id the loader has published must be found, while it keeps growing the map.
    int checked = 0;
    while (checked < kObjects)
    {
        const int upTo = inserted.load(std::memory_order_acquire);
        for (; checked < upTo; ++checked)
            ASSERT_NE(FindObjectByInstanceID(checked + 1), nullptr) << checked + 1;
    }
    loader.join();
    for (int i = 1; i <= kObjects; ++i)
        DeleteObject(FindObjectByInstanceID(i));
    EXPECT_EQ(FindInstanceIDsOfType(0, nullptr, false), 0);
}

TEST_F(ObjectTest, ImmediateDestroyFlag)
{
    EXPECT_FALSE(IsImmediateDestroyForbidden());
    SetImmediateDestroyForbidden(true);
    EXPECT_TRUE(IsImmediateDestroyForbidden());
    SetImmediateDestroyForbidden(false);
}

TEST(ObjectRegistries, LookupsBeforeTheMapExist)
{
    EXPECT_EQ(FindObjectByInstanceID(5), nullptr);
    EXPECT_EQ(PPtrBase::Dereference(5), nullptr);
    EXPECT_EQ(FindInstanceIDsOfType(0, nullptr, false), 0);
    EXPECT_EQ(GetClassName(0), "");
    EXPECT_FALSE(IsDerivedFrom(0, 0));
}
}
