// System.Collections.Generic.Dictionary<TKey, TValue> against a reference map.
#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_dictionary_tests
{

using namespace zentu::test::corlib;

namespace
{

namespace
{

using IntMap = System_Collections_Generic_Dictionary_2_Int32_Int32_t;
using StringMap = System_Collections_Generic_Dictionary_2_Object_Int32_t;

// Only allocates the object, so the caller has to run the matching ctor before any other call. D
// must be the struct that typeIndex stands for, as the cast checks nothing.
template <typename D>
D* NewDictionary(int32_t typeIndex)
{
    auto* d = reinterpret_cast<D*>(ZentuObjectNew(ZentuTypeFromIndex(typeIndex)));
    return d;
}

TEST_F(CorlibTest, DictionaryOfInt32AgainstAReference)
{
    auto* d = NewDictionary<IntMap>(kType_System_Collections_Generic_Dictionary_2_Int32_Int32);
    System_Collections_Generic_Dictionary_2_Int32_Int32_ctor(d, nullptr);
    std::map<int32_t, int32_t> reference;
    // Adds, overwrites and removes, past several growths; keys that collide in small tables.
    for (int32_t i = 0; i < 200; ++i)
    {
        // 37 and 101 share no factor, so 101 steps in a row visit each key from -50 to 50 once,
        // and step i + 101 comes back to the key of step i. Steps 0 and 101 both give -50, steps 3
        // and 104 both give -40.
        const int32_t key = (i * 37) % 101 - 50;
        // In the first 101 steps every removal meets a key not yet stored and has to return false.
        // From step 104 on each removal hits a key stored 101 steps earlier and has to return
        // true, so both answers are covered.
        if (i % 5 == 4)
        {
            EXPECT_EQ(System_Collections_Generic_Dictionary_2_Int32_Int32_Remove_TKey(d, key, nullptr),
                      reference.erase(key) == 1)
                << key;
        }
        else
        {
            System_Collections_Generic_Dictionary_2_Int32_Int32_set_Item_TKey_TValue(d, key, i, nullptr);
            reference[key] = i;
        }
    }
    // 80 keys remain: 81 stored in the first 101 steps, less 20 removed, plus 19 stored for the
    // first time in the second round.
    ASSERT_EQ(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Count(d, nullptr),
              static_cast<int32_t>(reference.size()));
    // The probes reach beyond the stored range of -50 to 50, so -60 to -51 and 51 to 59 are sure
    // misses.
    for (int32_t key = -60; key < 60; ++key)
    {
        // Starts at -1, which is never stored, so the 0 expected after a miss shows that the call
        // wrote the default value.
        int32_t value = -1;
        const bool found =
            System_Collections_Generic_Dictionary_2_Int32_Int32_TryGetValue_TKey_TValueRef(d, key, &value, nullptr);
        auto it = reference.find(key);
        ASSERT_EQ(found, it != reference.end()) << key;
        if (found)
        {
            EXPECT_EQ(value, it->second) << key;
            EXPECT_EQ(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Item_TKey(d, key, nullptr), it->second);
        }
        else
        {
            EXPECT_EQ(value, 0);
            EXPECT_EQ(CaughtClass(
                          [&] { System_Collections_Generic_Dictionary_2_Int32_Int32_get_Item_TKey(d, key, nullptr); }),
                      "KeyNotFoundException");
        }
    }
    // The smallest key, -50, last stored at step 101. Add has to refuse it where set_Item would
    // overwrite.
    const int32_t existing = reference.begin()->first;
    EXPECT_EQ(
        CaughtClass([&]
                    { System_Collections_Generic_Dictionary_2_Int32_Int32_Add_TKey_TValue(d, existing, 1, nullptr); }),
        "ArgumentException");
    System_Collections_Generic_Dictionary_2_Int32_Int32_Clear(d, nullptr);
    EXPECT_EQ(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Count(d, nullptr), 0);
    EXPECT_FALSE(System_Collections_Generic_Dictionary_2_Int32_Int32_ContainsKey_TKey(d, existing, nullptr));
    System_Collections_Generic_Dictionary_2_Int32_Int32_Add_TKey_TValue(d, 7, 70, nullptr);
    EXPECT_EQ(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Item_TKey(d, 7, nullptr), 70);
}

TEST_F(CorlibTest, DictionaryWithStringKeysUsesTheirEquality)
{
    auto* d = NewDictionary<StringMap>(kType_System_Collections_Generic_Dictionary_2_Object_Int32);
    System_Collections_Generic_Dictionary_2_Object_Int32_ctor(d, nullptr);
    // Makes a string object for each call, so a lookup has to match by text and not by address.
    auto key = [](const char* text) { return reinterpret_cast<ManagedObject*>(ZentuStringNewFromCString(text)); };
    for (int i = 0; i < 40; ++i)
        System_Collections_Generic_Dictionary_2_Object_Int32_Add_TKey_TValue(d, key(("k" + std::to_string(i)).c_str()),
                                                                             i, nullptr);
    // The loop leaves no variable that holds the key strings, so the entries themselves have to
    // keep them alive through this collection.
    ZentuGcCollect();
    // Other string objects with the same text find the entries.
    EXPECT_EQ(System_Collections_Generic_Dictionary_2_Object_Int32_get_Item_TKey(d, key("k17"), nullptr), 17);
    EXPECT_TRUE(System_Collections_Generic_Dictionary_2_Object_Int32_Remove_TKey(d, key("k3"), nullptr));
    EXPECT_FALSE(System_Collections_Generic_Dictionary_2_Object_Int32_ContainsKey_TKey(d, key("k3"), nullptr));
    System_Collections_Generic_Dictionary_2_Object_Int32_Add_TKey_TValue(d, key("k3"), 300,
                                                                         nullptr); // reuses the freed entry
    EXPECT_EQ(System_Collections_Generic_Dictionary_2_Object_Int32_get_Item_TKey(d, key("k3"), nullptr), 300);
    EXPECT_EQ(System_Collections_Generic_Dictionary_2_Object_Int32_get_Count(d, nullptr), 40);
    EXPECT_EQ(CaughtClass(
                  [&] { System_Collections_Generic_Dictionary_2_Object_Int32_ContainsKey_TKey(d, nullptr, nullptr); }),
              "ArgumentNullException");
    EXPECT_EQ(
        CaughtClass(
            [&] { System_Collections_Generic_Dictionary_2_Object_Int32_set_Item_TKey_TValue(d, nullptr, 1, nullptr); }),
        "ArgumentNullException");
}

} // namespace

} // namespace

} // namespace corlib_dictionary_tests
