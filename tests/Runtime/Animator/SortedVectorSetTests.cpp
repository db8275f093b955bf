// The sorted integer set: ascending order, no duplicates, positions and growth.
#include <gtest/gtest.h>

#include "Runtime/Animator/SortedVectorSet.h"

TEST(SortedVectorSet, InsertsInOrderWithoutDuplicates)
{
    SortedVectorSet<int> set;
    auto first = set.insert(5);
    EXPECT_TRUE(first.second);
    EXPECT_EQ(first.first, set.begin());
    // The storage starts at one element and doubles when full, so the capacity goes 1, 2, 4 over
    // the first three inserts and 8 at the fifth.
    EXPECT_EQ(set.capacity(), 1u);
    EXPECT_TRUE(set.insert(1).second);
    EXPECT_EQ(set.capacity(), 2u);
    auto three = set.insert(3);
    EXPECT_TRUE(three.second);
    EXPECT_EQ(three.first - set.begin(), 1);
    EXPECT_EQ(set.capacity(), 4u);
    ASSERT_EQ(set.size(), 3u);
    EXPECT_EQ(set[0], 1);
    EXPECT_EQ(set[1], 3);
    EXPECT_EQ(set[2], 5);
    // A refused insert still returns the position of the equal element already there.
    auto again = set.insert(3);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first - set.begin(), 1);
    EXPECT_EQ(set.size(), 3u);
    // Greater than every element: appended, within the remaining capacity.
    auto last = set.insert(9);
    EXPECT_TRUE(last.second);
    EXPECT_EQ(last.first - set.begin(), 3);
    EXPECT_EQ(set.capacity(), 4u);
    EXPECT_TRUE(set.insert(-7).second);
    EXPECT_EQ(set[0], -7);
    EXPECT_EQ(set.capacity(), 8u);
    EXPECT_EQ(*set.find(5), 5);
    EXPECT_EQ(set.find(4), set.end());
}

TEST(SortedVectorSet, ManyValuesStayStrictlyAscending)
{
    SortedVectorSet<int> set;
    // 1009 is prime and does not divide 7919, so indices below 1009 give distinct remainders: 1000
    // different values from -500 to 508, arriving unsorted (-500, 356, 203).
    for (int i = 0; i < 1000; ++i)
        set.insert((i * 7919) % 1009 - 500);
    ASSERT_EQ(set.size(), 1000u);
    for (size_t i = 1; i < set.size(); ++i)
        EXPECT_LT(set[i - 1], set[i]);
}
