// GC handle numbering, table growth and the search hint, on tables that start empty: each test runs in a
// process of its own, as the tables never shrink.
#include <vector>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Object.h"
#include "tests/libzentu/vm/FixtureRuntime.h"
#include "tests/support/FreshProcess.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

// Starts the fixture runtime before it allocates, so a test can call this first in its fresh
// process.
ManagedObject* NewPlain()
{
    zentu::test::StartFixtureRuntime();
    return ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Plain));
}

} // namespace

TEST(GcHandle, FirstHandleOfEachKindIsSlotZero)
{
    if (!InFreshProcess())
        return;
    ManagedObject* object = NewPlain();
    // A handle is slot * 8 + kind + 1. With slot 0 in each table, the four kinds read 1, 2, 3 and
    // 4, and 0 stays free to mean no handle.
    uint32_t weak = ZentuGcHandleGetTargetHandle(object, 0, kGcHandleWeak);
    uint32_t tracking = ZentuGcHandleGetTargetHandle(object, 0, kGcHandleWeakTrackResurrection);
    uint32_t normal = ZentuGcHandleNew(object, false);
    uint32_t pinned = ZentuGcHandleNew(object, true);
    EXPECT_EQ(weak, 1u);
    EXPECT_EQ(tracking, 2u);
    EXPECT_EQ(normal, 3u);
    EXPECT_EQ(pinned, 4u);
    // Kinds 4 and -2 lie outside the four tables, so the call gives 0 instead of a handle.
    EXPECT_EQ(ZentuGcHandleGetTargetHandle(object, 0, 4), 0u);
    EXPECT_EQ(ZentuGcHandleGetTargetHandle(object, 0, -2), 0u);
    for (uint32_t handle : {weak, tracking, normal, pinned})
    {
        EXPECT_EQ(ZentuGcHandleGetTarget(handle), object);
        ZentuGcHandleFree(handle);
        EXPECT_EQ(ZentuGcHandleGetTarget(handle), nullptr);
    }
}

TEST(GcHandle, GrowthAndTheHintAfterIt)
{
    if (!InFreshProcess())
        return;
    // Both kinds can start at slot 0 in one process because each has a table of its own.
    for (int32_t kind : {kGcHandleNormal, kGcHandleWeak})
    {
        ManagedObject* object = NewPlain();
        // Weak handles alone do not keep the object; a normal one (another table) does.
        uint32_t keep = kind == kGcHandleWeak ? ZentuGcHandleNew(object, false) : 0;
        std::vector<uint32_t> handles;
        for (uint32_t i = 0; i < 32; ++i)
        {
            handles.push_back(ZentuGcHandleGetTargetHandle(object, 0, kind));
            // For normal handles (kind 2) this runs 3, 11, 19 and so on up to 251 for slot 31.
            EXPECT_EQ(handles.back(), i * 8 + static_cast<uint32_t>(kind) + 1);
        }
        uint32_t grown = ZentuGcHandleGetTargetHandle(object, 0, kind);
        EXPECT_EQ(grown, 32u * 8 + static_cast<uint32_t>(kind) + 1)
            << "the 33rd handle grows the table and takes slot 32";
        for (uint32_t handle : handles)
            EXPECT_EQ(ZentuGcHandleGetTarget(handle), object) << "entries moved with the growth";
        // Slot 5 becomes the only gap below slot 32. A search that went on from the word of slot
        // 32 would give slot 33 and leave the gap open.
        ZentuGcHandleFree(handles[5]);
        uint32_t reused = ZentuGcHandleGetTargetHandle(object, 0, kind);
        EXPECT_EQ(reused, handles[5]) << "after a growth the search starts again at word 0";
        // Slots 0 to 32 are all taken again, so the next handle is slot 33, which is 267 for the
        // normal kind.
        EXPECT_EQ(ZentuGcHandleGetTargetHandle(object, 0, kind), 33u * 8 + static_cast<uint32_t>(kind) + 1);
        // The reused handle equals handles[5], so this loop frees it too; only slots 32 and 33 are
        // left to free by value.
        for (uint32_t handle : handles)
            ZentuGcHandleFree(handle);
        ZentuGcHandleFree(grown);
        ZentuGcHandleFree(33u * 8 + static_cast<uint32_t>(kind) + 1);
        ZentuGcHandleFree(keep);
    }
}
