// Search node pool and open list.
#include <gtest/gtest.h>

#include "Runtime/Navigation/dtNodePool.h"

TEST(dtSearchNodePool, AcquiresUpToItsCapacityAndFindsExistingNodes)
{
    dtSearchNodePool pool;
    ASSERT_TRUE(pool.create(3, 2));
    dtSearchNode* a = pool.acquireNode(100);
    dtSearchNode* b = pool.acquireNode(200);
    dtSearchNode* c = pool.acquireNode(300);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pool.nodeIndex(b), 1u);
    EXPECT_EQ(b->reference, 200u);
    EXPECT_EQ(b->state, 0u);
    EXPECT_EQ(pool.acquireNode(400), nullptr); // full
    EXPECT_EQ(pool.acquireNode(200), b);       // still found
    EXPECT_EQ(pool.lookupNode(300), c);
    EXPECT_EQ(pool.lookupNode(400), nullptr);
    pool.clear();
    EXPECT_EQ(pool.lookupNode(100), nullptr);
    EXPECT_EQ(pool.count(), 0);
    dtSearchNodePool tooBig;
    EXPECT_FALSE(tooBig.create(65536, 16));
    dtSearchNodePool oddBuckets;
    EXPECT_FALSE(oddBuckets.create(16, 3));
}

TEST(dtOpenList, PopsInOrderOfTotalAndSiftsDecreasedKeys)
{
    dtSearchNode nodes[6] = {};
    const float totals[6] = {5, 3, 8, 1, 9, 4};
    dtOpenList open;
    ASSERT_TRUE(open.create(6));
    for (int i = 0; i < 6; ++i)
    {
        nodes[i].total = totals[i];
        open.push(&nodes[i]);
    }
    nodes[4].total = 2; // 9 -> 2
    open.decreaseKey(&nodes[4]);
    std::vector<float> popped;
    while (!open.empty())
        popped.push_back(open.pop()->total);
    EXPECT_EQ(popped, (std::vector<float>{1, 2, 3, 4, 5, 8}));
}

TEST(dtOpenList, AnEqualTotalDoesNotPassItsParent)
{
    dtSearchNode first{}, second{};
    first.total = 2;
    second.total = 2;
    dtOpenList open;
    ASSERT_TRUE(open.create(4));
    open.push(&first);
    open.push(&second);
    EXPECT_EQ(open.pop(), &first);
}
