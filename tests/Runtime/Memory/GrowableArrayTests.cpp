// The growable array's growth, insertion and views.
#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Memory/GrowableArray.h"

TEST(GrowableArray, InsertRangeGrowsByDoublingAndKeepsOrder)
{
    GrowableArray<int32_t> a;
    const int32_t first[] = {1, 2, 5};
    a.InsertRange(a.end(), first, first + 3);
    EXPECT_EQ(a.capacity(), 3u); // the new size beats twice 0
    const int32_t middle[] = {3, 4};
    const int32_t* inserted = a.InsertRange(a.begin() + 2, middle, middle + 2);
    EXPECT_EQ(inserted, a.begin() + 2);
    EXPECT_EQ(a.capacity(), 6u); // twice 3 beats 5
    ASSERT_EQ(a.size(), 5u);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(a[uint64_t(i)], i + 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a.data()) % 16, 0u);
}

TEST(GrowableArray, ViewsAreNeverFreedAndBecomeCopiesWhenTheyGrow)
{
    int32_t block[4] = {7, 8, 9, 10};
    GrowableArray<int32_t> a;
    a.push_back(1);
    a.assign_external(block, 4);
    EXPECT_FALSE(a.owns_data());
    EXPECT_EQ(a[2], 9);
    a[2] = 90; // writes go to the block
    EXPECT_EQ(block[2], 90);
    a.push_back(11); // grows into storage of its own, contents kept
    EXPECT_TRUE(a.owns_data());
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a[2], 90);
    EXPECT_EQ(a[4], 11);
    a[0] = 0;
    EXPECT_EQ(block[0], 7);

    GrowableArray<int32_t> b;
    b.assign_external(block, 4);
    b.Assign(block, block + 2); // a view assigned to becomes a copy
    EXPECT_TRUE(b.owns_data());
    EXPECT_EQ(b.size(), 2u);
    EXPECT_NE(b.data(), block);
}
