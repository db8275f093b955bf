// System.Collections.Generic.HashSet<T> against a reference set.
#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_hash_set_tests
{

using namespace zentu::test::corlib;

namespace
{

namespace
{

// Tests HashSet over Int32 and over Object by calling its compiled methods directly. The first
// test repeats a fixed pseudo-random series of adds and removes on a std::map and compares each
// return value and the count after each step. The second uses strings to check that elements match
// by content, that null is an element like others, and that the count stays right through removal
// and reuse.
TEST_F(CorlibTest, HashSetOfInt32AgainstAReference)
{
    auto* set = reinterpret_cast<System_Collections_Generic_HashSet_1_Int32_t*>(
        ZentuObjectNew(ZentuTypeFromIndex(kType_System_Collections_Generic_HashSet_1_Int32)));
    // Allocation doesn't run the constructor, so it is called here before the set is used.
    System_Collections_Generic_HashSet_1_Int32_ctor(set, nullptr);
    std::map<int32_t, bool> reference;
    // A pseudo-random walk of adds and removes over a small range, with collisions and regrowth.
    uint32_t seed = 12345;
    for (int step = 0; step < 2000; ++step)
    {
        // Unsigned arithmetic wraps modulo 2 to the 32nd, and the start value is fixed, so each
        // run takes the same steps.
        seed = seed * 1103515245u + 12345u;
        // The remainder is 0 to 96, so values run from -40 to 56. The shift drops the low bits,
        // which repeat quickly in this kind of generator.
        const int32_t value = static_cast<int32_t>((seed >> 8) % 97) - 40;
        // Read before the change: Remove must return this value and Add its opposite.
        const bool present = reference.count(value) != 0;
        // About one step in three removes.
        if ((seed >> 20) % 3 == 0)
        {
            EXPECT_EQ(System_Collections_Generic_HashSet_1_Int32_Remove_T(set, value, nullptr), present) << step;
            reference.erase(value);
        }
        else
        {
            EXPECT_EQ(System_Collections_Generic_HashSet_1_Int32_Add_T(set, value, nullptr), !present) << step;
            reference[value] = true;
        }
        // An assertion that ends the test, since after a wrong count the later steps would only
        // repeat the same failure.
        ASSERT_EQ(System_Collections_Generic_HashSet_1_Int32_get_Count(set, nullptr),
                  static_cast<int32_t>(reference.size()))
            << step;
    }
    // Goes five values past each end of the range, so numbers that were never added are looked up
    // too.
    for (int32_t v = -45; v < 62; ++v)
        EXPECT_EQ(System_Collections_Generic_HashSet_1_Int32_Contains_T(set, v, nullptr), reference.count(v) != 0) << v;
    System_Collections_Generic_HashSet_1_Int32_Clear(set, nullptr);
    EXPECT_EQ(System_Collections_Generic_HashSet_1_Int32_get_Count(set, nullptr), 0);
    EXPECT_FALSE(System_Collections_Generic_HashSet_1_Int32_Contains_T(set, 1, nullptr));
    // An Int32 is its own hash code, so this value gives the most negative hash there is, which
    // must still lead to a valid bucket.
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Int32_Add_T(set, std::numeric_limits<int32_t>::min(), nullptr));
    EXPECT_TRUE(
        System_Collections_Generic_HashSet_1_Int32_Contains_T(set, std::numeric_limits<int32_t>::min(), nullptr));
}

TEST_F(CorlibTest, HashSetOfStringsUsesTheirEqualityAndAcceptsNull)
{
    auto* set = reinterpret_cast<System_Collections_Generic_HashSet_1_Object_t*>(
        ZentuObjectNew(ZentuTypeFromIndex(kType_System_Collections_Generic_HashSet_1_Object)));
    System_Collections_Generic_HashSet_1_Object_ctor(set, nullptr);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(System_Collections_Generic_HashSet_1_Object_Add_T(set, Obj(S(std::to_string(i).c_str())), nullptr));
    EXPECT_FALSE(
        System_Collections_Generic_HashSet_1_Object_Add_T(set, Obj(S("7")), nullptr)); // an equal, distinct string
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Object_Contains_T(set, Obj(S("19")), nullptr));
    // Null is looked up before it is added, so an unused slot must not pass for a stored null.
    EXPECT_FALSE(System_Collections_Generic_HashSet_1_Object_Contains_T(set, nullptr, nullptr));
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Object_Add_T(set, nullptr, nullptr));
    EXPECT_FALSE(System_Collections_Generic_HashSet_1_Object_Add_T(set, nullptr, nullptr));
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Object_Contains_T(set, nullptr, nullptr));
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Object_Remove_T(set, Obj(S("3")), nullptr));
    EXPECT_FALSE(System_Collections_Generic_HashSet_1_Object_Remove_T(set, Obj(S("3")), nullptr));
    EXPECT_FALSE(System_Collections_Generic_HashSet_1_Object_Contains_T(set, Obj(S("3")), nullptr));
    // Twenty strings plus null, less the removed "3".
    EXPECT_EQ(System_Collections_Generic_HashSet_1_Object_get_Count(set, nullptr), 20);
    // The slot freed by the removal is reused.
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Object_Add_T(set, Obj(S("new")), nullptr));
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Object_Contains_T(set, Obj(S("new")), nullptr));
    EXPECT_EQ(System_Collections_Generic_HashSet_1_Object_get_Count(set, nullptr), 21);
}

} // namespace

} // namespace

} // namespace corlib_hash_set_tests
