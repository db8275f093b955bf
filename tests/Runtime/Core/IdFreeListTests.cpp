// Id allocation and reuse of the id free list.
#include <gtest/gtest.h>

#include "Runtime/Core/IdFreeList.h"
#include "tests/support/LogCapture.h"

namespace
{
// Drives an id allocator that counts up from 1 and, before taking a new id, hands back freed ones,
// the last one freed first. Each test builds its own list, so the expected ids follow only from
// the calls made in that test.
TEST(IdFreeList, FreshListHandsOutFromOne)
{
    IdFreeList list;
    EXPECT_EQ(list.GetArraySize(), 1u);
    EXPECT_EQ(list.Allocate(), 1u);
    EXPECT_EQ(list.Allocate(), 2u);
    EXPECT_EQ(list.Allocate(), 3u);
    EXPECT_EQ(list.GetArraySize(), 4u);
}

TEST(IdFreeList, FreedIdsAreReusedLastFreedFirst)
{
    IdFreeList list;
    list.Allocate();
    list.Allocate();
    list.Allocate();
    list.Free(2);
    list.Free(1);
    EXPECT_EQ(list.Allocate(), 1u);
    EXPECT_EQ(list.Allocate(), 2u);
    EXPECT_EQ(list.Allocate(), 4u);
}

TEST(IdFreeList, ManyIdsStayUniqueAcrossGrowth)
{
    IdFreeList list;
    std::vector<uint32_t> ids;
    for (int i = 0; i < 1000; ++i)
        ids.push_back(list.Allocate());
    for (size_t i = 0; i < ids.size(); ++i)
        ASSERT_EQ(ids[i], i + 1);
    for (uint32_t id = 10; id <= 500; id += 10)
        list.Free(id);
    // The frees went upward from 10 to 500, so reuse runs downward. The unsigned counter ends at 0
    // and leaves the loop without wrapping.
    for (uint32_t id = 500; id >= 10; id -= 10)
        EXPECT_EQ(list.Allocate(), id);
    EXPECT_EQ(list.Allocate(), 1001u);
}

TEST(IdFreeList, IdsNeverHandedOutAreRefused)
{
    IdFreeList list;
    list.Allocate();
    LogCapture capture;
    // Only id 1 is out, so 0 and 5 are refused and must not turn up in the two allocations below.
    list.Free(0);
    list.Free(5);
    EXPECT_EQ(capture.Count("IdFreeList::Free called with an id that was never allocated."), 2);
    EXPECT_EQ(list.Allocate(), 2u);
    EXPECT_EQ(list.Allocate(), 3u);
}
} // namespace
