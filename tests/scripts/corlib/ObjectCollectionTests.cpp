// Hashtable and ArrayList: absent keys, duplicate keys, overwriting, copies, enumeration and its change
// checks; positions, insertion at the front, removal, ordering and range errors.
#include <set>

#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_object_collection_tests
{

using namespace zentu::test::corlib;

namespace
{

using Hashtable = System_Collections_Hashtable_t;
using ArrayList = System_Collections_ArrayList_t;

// Makes a new managed string on each call, so a lookup with Key succeeds only if the collection
// compares by value and not by reference.
ManagedObject* Key(const char* text) { return Obj(S(text)); }

// Virtual ToString needs an object, so a null reference is turned into "<null>" first. Boxed
// values print through their own ToString: BoxFloat(1.5f) gives "1.5". A stored string "<null>"
// would read the same as a real null.
std::string TextOf(ManagedObject* o)
{
    return o == nullptr ? "<null>" : Text(CallVirtual_System_Object_ToString(reinterpret_cast<System_Object_t*>(o)));
}

// The entries as "key=value" texts, in enumeration order.
std::vector<std::string> Entries(Hashtable* table)
{
    std::vector<std::string> out;
    ManagedObject* walk = CallVirtual_System_Collections_Hashtable_GetEnumerator(table);
    while (CallInterface_System_Collections_IEnumerator_MoveNext(walk))
    {
        ManagedObject* boxed = CallInterface_System_Collections_IEnumerator_get_Current(walk);
        // Current hands out the entry as a boxed struct. Unboxing gives a pointer into that box,
        // so entry is read while boxed is still at hand.
        auto* entry = static_cast<System_Collections_DictionaryEntry_t*>(ZentuUnbox(boxed));
        // Compares references: the key in the entry and the key from IDictionaryEnumerator must be
        // the same object, not merely equal texts.
        EXPECT_EQ(entry->_key, CallInterface_System_Collections_IDictionaryEnumerator_get_Key(walk));
        out.push_back(TextOf(entry->_key) + "=" + TextOf(entry->_value));
    }
    return out;
}

// Reads by index up to Count and not through an enumerator, so a list's order can be checked
// without depending on the walk that other tests examine.
std::vector<std::string> Items(ArrayList* list)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(list); ++i)
        out.push_back(TextOf(CallVirtual_System_Collections_ArrayList_get_Item_Int32(list, i)));
    return out;
}

// All steps work on one table, so the counts depend on their order: "time" and 7 are added,
// "delay" makes 3, its removal leaves 2, and Clear ends at 0.
TEST_F(CorlibTest, HashtableLookupsAndStores)
{
    Hashtable* t = New_System_Collections_Hashtable();
    // An absent key reads as null and raises nothing. A key stored with a null value reads the
    // same, so only Contains can tell the two apart.
    EXPECT_EQ(CallVirtual_System_Collections_Hashtable_get_Item_Object(t, Key("time")), nullptr);
    CallVirtual_System_Collections_Hashtable_Add_Object_Object(t, Key("time"), BoxFloat(1.5f));
    CallVirtual_System_Collections_Hashtable_Add_Object_Object(t, BoxInt(7), Key("seven"));
    // Keys match by value: another string of the same text, another boxed 7.
    EXPECT_EQ(TextOf(CallVirtual_System_Collections_Hashtable_get_Item_Object(t, Key("time"))), "1.5");
    EXPECT_EQ(TextOf(CallVirtual_System_Collections_Hashtable_get_Item_Object(t, BoxInt(7))), "seven");
    // In .NET the int 7 and the long 7 have the same hash code, so the miss has to come from
    // Equals, which also compares the type.
    EXPECT_EQ(CallVirtual_System_Collections_Hashtable_get_Item_Object(t, BoxLong(7)), nullptr)
        << "a long 7 is another key";
    // Add refuses a key that is already there, whatever the value. The count of 3 further down
    // also shows that the refused call left no extra entry behind.
    EXPECT_EQ(zentu::test::Raised(
                  [&] { CallVirtual_System_Collections_Hashtable_Add_Object_Object(t, Key("time"), nullptr); }),
              "ArgumentException: Item has already been added. Key in dictionary: 'time'  Key being added: 'time'");
    // The setter overwrites where Add raises: "time" goes from 1.5 to 2 without a new entry, while
    // "delay" is new and is stored with a null value.
    CallVirtual_System_Collections_Hashtable_set_Item_Object_Object(t, Key("time"), BoxInt(2));
    CallVirtual_System_Collections_Hashtable_set_Item_Object_Object(t, Key("delay"), nullptr);
    EXPECT_EQ(TextOf(CallVirtual_System_Collections_Hashtable_get_Item_Object(t, Key("time"))), "2");
    EXPECT_EQ(CallVirtual_System_Collections_Hashtable_get_Count(t), 3);
    // The entry exists although its value is null, so a test of the looked-up value against null
    // could not replace this call.
    EXPECT_TRUE(CallVirtual_System_Collections_Hashtable_Contains_Object(t, Key("delay")));
    // "seven" is the value stored under the key 7. It has to be found among the values and must
    // not be found among the keys.
    EXPECT_TRUE(CallVirtual_System_Collections_Hashtable_ContainsValue_Object(t, Key("seven")));
    EXPECT_FALSE(CallVirtual_System_Collections_Hashtable_ContainsKey_Object(t, Key("seven")));
    CallVirtual_System_Collections_Hashtable_Remove_Object(t, Key("delay"));
    // Removing a key that is not in the table does nothing and raises nothing; the count of 2
    // below comes from "delay" alone.
    CallVirtual_System_Collections_Hashtable_Remove_Object(t, Key("absent"));
    EXPECT_FALSE(CallVirtual_System_Collections_Hashtable_Contains_Object(t, Key("delay")));
    EXPECT_EQ(CallVirtual_System_Collections_Hashtable_get_Count(t), 2);
    // A null key is refused by reads, stores, tests and removal alike, even where an absent key
    // would be accepted. The lambdas run inside CaughtClass, which gives the class name of what
    // they raise.
    for (auto call :
         std::vector<std::function<void()>>{
             [&] { CallVirtual_System_Collections_Hashtable_get_Item_Object(t, nullptr); },
             [&] { CallVirtual_System_Collections_Hashtable_Add_Object_Object(t, nullptr, BoxInt(1)); },
             [&] { CallVirtual_System_Collections_Hashtable_set_Item_Object_Object(t, nullptr, BoxInt(1)); },
             [&] { CallVirtual_System_Collections_Hashtable_Contains_Object(t, nullptr); },
             [&] { CallVirtual_System_Collections_Hashtable_Remove_Object(t, nullptr); },
         })
        EXPECT_EQ(CaughtClass(call), "ArgumentNullException");
    CallVirtual_System_Collections_Hashtable_Clear(t);
    EXPECT_EQ(CallVirtual_System_Collections_Hashtable_get_Count(t), 0);
}

TEST_F(CorlibTest, HashtableCopiesAndEnumeration)
{
    Hashtable* t = New_System_Collections_Hashtable();
    CallVirtual_System_Collections_Hashtable_Add_Object_Object(t, Key("x"), BoxInt(1));
    CallVirtual_System_Collections_Hashtable_Add_Object_Object(t, Key("y"), BoxInt(2));
    CallVirtual_System_Collections_Hashtable_Add_Object_Object(t, Key("z"), BoxInt(3));
    std::vector<std::string> entries = Entries(t);
    // The order of a hash table's entries is not fixed, so the texts are compared without order. A
    // multiset and not a set, because an entry visited twice would then show up.
    EXPECT_EQ(std::multiset<std::string>(entries.begin(), entries.end()),
              (std::multiset<std::string>{"x=1", "y=2", "z=3"}));

    // Clone: the same values in a table of its own.
    auto* copy = reinterpret_cast<Hashtable*>(CallVirtual_System_Collections_Hashtable_Clone(t));
    // One removal and one overwrite in the copy. If the two tables shared their storage, t would
    // drop to 2 entries and its "y" would read 20.
    CallVirtual_System_Collections_Hashtable_Remove_Object(copy, Key("x"));
    CallVirtual_System_Collections_Hashtable_set_Item_Object_Object(copy, Key("y"), BoxInt(20));
    EXPECT_EQ(CallVirtual_System_Collections_Hashtable_get_Count(t), 3);
    EXPECT_EQ(TextOf(CallVirtual_System_Collections_Hashtable_get_Item_Object(t, Key("y"))), "2");
    // Compares references: the clone is shallow, so both tables hold the very same boxed 3 under
    // "z".
    EXPECT_EQ(CallVirtual_System_Collections_Hashtable_get_Item_Object(copy, Key("z")),
              CallVirtual_System_Collections_Hashtable_get_Item_Object(t, Key("z")));
    // A table made from another holds its entries.
    Hashtable* from =
        New_System_Collections_Hashtable_System_Collections_IDictionary(reinterpret_cast<ManagedObject*>(t));
    EXPECT_EQ(CallVirtual_System_Collections_Hashtable_get_Count(from), 3);

    // Keys and values, and CopyTo of the entries.
    ManagedObject* keys = CallVirtual_System_Collections_Hashtable_get_Keys(t);
    // These keys are taken while t holds x, y and z, and are kept for the walk at the end of the
    // test, after "w" has been added.
    EXPECT_EQ(CallInterface_System_Collections_ICollection_get_Count(keys), 3);
    // Four slots for three entries copied from index 1: slots 1 to 3 are filled and slot 0 must
    // stay null, which shows that the start index is respected.
    ManagedArray* slots = ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_System_Object), 4);
    CallVirtual_System_Collections_Hashtable_CopyTo_System_Array_Int32(t, reinterpret_cast<System_Array_t*>(slots), 1);
    auto* first = static_cast<ManagedObject**>(ZentuArrayGetElementAddress(slots, sizeof(void*), 0));
    EXPECT_EQ(first[0], nullptr);
    // CopyTo stores whole entries, each boxed as a DictionaryEntry, and not the keys or values
    // alone.
    EXPECT_NE(ZentuObjectIsInstanceOf(first[1], ZentuTypeFromIndex(kType_System_Collections_DictionaryEntry)), nullptr);
    // From index 2 only two slots remain for three entries, so the copy must be refused.
    EXPECT_EQ(CaughtClass(
                  [&]
                  {
                      CallVirtual_System_Collections_Hashtable_CopyTo_System_Array_Int32(
                          t, reinterpret_cast<System_Array_t*>(slots), 2);
                  }),
              "ArgumentException");

    // The walk: Current outside it, and a change during it.
    ManagedObject* walk = CallVirtual_System_Collections_Hashtable_GetEnumerator(t);
    // A new enumerator stands before the first entry, so Current has nothing to give until
    // MoveNext has returned true once.
    EXPECT_EQ(zentu::test::Raised([&] { CallInterface_System_Collections_IEnumerator_get_Current(walk); }),
              "InvalidOperationException: Enumeration has either not started or has already finished.");
    ASSERT_TRUE(CallInterface_System_Collections_IEnumerator_MoveNext(walk));
    // "w" is a new key, so this store changes the table after the walk has begun. The enumerator
    // notices it at its next MoveNext.
    CallVirtual_System_Collections_Hashtable_set_Item_Object_Object(t, Key("w"), BoxInt(4));
    EXPECT_EQ(zentu::test::Raised([&] { CallInterface_System_Collections_IEnumerator_MoveNext(walk); }),
              "InvalidOperationException: Collection was modified; enumeration operation may not execute.");
    // The key list is a copy: the table may change while it is walked.
    ManagedObject* keyWalk = CallInterface_System_Collections_IEnumerable_GetEnumerator(keys);
    while (CallInterface_System_Collections_IEnumerator_MoveNext(keyWalk))
        CallVirtual_System_Collections_Hashtable_set_Item_Object_Object(
            t, CallInterface_System_Collections_IEnumerator_get_Current(keyWalk), BoxInt(0));
    // "x" held 1 before the loop. Reading 0 shows that the loop ran, and that its stores reached t
    // itself.
    EXPECT_EQ(TextOf(CallVirtual_System_Collections_Hashtable_get_Item_Object(t, Key("x"))), "0");
}

TEST_F(CorlibTest, ArrayListPositions)
{
    ArrayList* list = New_System_Collections_ArrayList();
    // Add returns the index of the new element, so three calls on an empty list give 0, 1 and 2.
    // The null takes a position of its own.
    EXPECT_EQ(CallVirtual_System_Collections_ArrayList_Add_Object(list, Key("a")), 0);
    EXPECT_EQ(CallVirtual_System_Collections_ArrayList_Add_Object(list, Key("b")), 1);
    EXPECT_EQ(CallVirtual_System_Collections_ArrayList_Add_Object(list, nullptr), 2);
    // The newest first, as a registry keeps them.
    CallVirtual_System_Collections_ArrayList_Insert_Int32_Object(list, 0, Key("new"));
    // Inserting at 0 moves every element up by one: a from 0 to 1, b from 1 to 2, the null from 2
    // to 3. The searches below rely on these positions.
    EXPECT_EQ(Items(list), (std::vector<std::string>{"new", "a", "b", "<null>"}));
    EXPECT_EQ(CallVirtual_System_Collections_ArrayList_IndexOf_Object(list, Key("b")), 2);
    // A null can be searched for like any other element, so the search must not call Equals on the
    // null it is given.
    EXPECT_EQ(CallVirtual_System_Collections_ArrayList_IndexOf_Object(list, nullptr), 3);
    EXPECT_TRUE(CallVirtual_System_Collections_ArrayList_Contains_Object(list, Key("a")));
    // Index 3 is the null. Then "a" goes by value and "absent" matches nothing: new, a, b, null
    // becomes new, a, b and then new, b.
    CallVirtual_System_Collections_ArrayList_RemoveAt_Int32(list, 3);
    CallVirtual_System_Collections_ArrayList_Remove_Object(list, Key("a"));
    CallVirtual_System_Collections_ArrayList_Remove_Object(list, Key("absent"));
    EXPECT_EQ(Items(list), (std::vector<std::string>{"new", "b"}));
    CallVirtual_System_Collections_ArrayList_set_Item_Int32_Object(list, 1, Key("c"));
    EXPECT_EQ(Items(list), (std::vector<std::string>{"new", "c"}));
    // The list holds two elements here. Index 2 is therefore the first bad one for reading,
    // storing and RemoveAt, while Insert still takes 2 as the end position and fails only from 3.
    // A negative start and a negative capacity belong to the same error class.
    for (auto call :
         std::vector<std::function<void()>>{
             [&] { CallVirtual_System_Collections_ArrayList_get_Item_Int32(list, 2); },
             [&] { CallVirtual_System_Collections_ArrayList_get_Item_Int32(list, -1); },
             [&] { CallVirtual_System_Collections_ArrayList_set_Item_Int32_Object(list, 2, nullptr); },
             [&] { CallVirtual_System_Collections_ArrayList_RemoveAt_Int32(list, 2); },
             [&] { CallVirtual_System_Collections_ArrayList_Insert_Int32_Object(list, 3, nullptr); },
             [&] { CallVirtual_System_Collections_ArrayList_RemoveRange_Int32_Int32(list, -1, 1); },
             [&] { New_System_Collections_ArrayList_Int32(-1); },
         })
        EXPECT_EQ(CaughtClass(call), "ArgumentOutOfRangeException");
    // Start 1 and count 2 are each acceptable alone, but together they reach 3 in a list of 2.
    // That is the plain ArgumentException; the names are compared exactly, so the derived range
    // error would not pass.
    EXPECT_EQ(CaughtClass([&] { CallVirtual_System_Collections_ArrayList_RemoveRange_Int32_Int32(list, 1, 2); }),
              "ArgumentException");
    CallVirtual_System_Collections_ArrayList_Clear(list);
    EXPECT_EQ(CallVirtual_System_Collections_ArrayList_get_Count(list), 0);
}

TEST_F(CorlibTest, ArrayListRangesOrderAndWalks)
{
    ArrayList* list = New_System_Collections_ArrayList();
    for (int v : {5, 3, 9, 1})
        CallVirtual_System_Collections_ArrayList_Add_Object(list, BoxInt(v));
    CallVirtual_System_Collections_ArrayList_Sort(list);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"1", "3", "5", "9"}));
    CallVirtual_System_Collections_ArrayList_Reverse(list);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"9", "5", "3", "1"}));
    // The second argument is a count and not an end index: from index 1, two elements go, 5 and 3.
    CallVirtual_System_Collections_ArrayList_RemoveRange_Int32_Int32(list, 1, 2);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"9", "1"}));
    // Added to itself, the list doubles once.
    CallVirtual_System_Collections_ArrayList_AddRange_System_Collections_ICollection(
        list, reinterpret_cast<ManagedObject*>(list));
    // The source grows while it is being added, so its size has to be settled before the copy. Two
    // elements become four; reading the live count in a loop would never end.
    EXPECT_EQ(Items(list), (std::vector<std::string>{"9", "1", "9", "1"}));
    ManagedArray* array = CallVirtual_System_Collections_ArrayList_ToArray(list);
    // The array is as long as the list's Count, not its capacity, so no empty slots follow the
    // four elements.
    EXPECT_EQ(array->length, 4u);
    ArrayList* fromArray =
        New_System_Collections_ArrayList_System_Collections_ICollection(reinterpret_cast<ManagedObject*>(array));
    EXPECT_EQ(Items(fromArray), (std::vector<std::string>{"9", "1", "9", "1"}));

    ArrayList* strings = New_System_Collections_ArrayList();
    for (const char* s : {"pear", "Apple", "apple", "fig"})
        CallVirtual_System_Collections_ArrayList_Add_Object(strings, Key(s));
    // The clone is taken before the sort, so it keeps the order of insertion. Taken after it, the
    // check on clone below would fail.
    auto* clone = reinterpret_cast<ArrayList*>(CallVirtual_System_Collections_ArrayList_Clone(strings));
    CallVirtual_System_Collections_ArrayList_Sort(strings);
    EXPECT_EQ(Items(strings), (std::vector<std::string>{"Apple", "apple", "fig", "pear"}));
    // Sorting rearranges the references in the list's own storage only. The clone shares the
    // string objects but not their order.
    EXPECT_EQ(Items(clone), (std::vector<std::string>{"pear", "Apple", "apple", "fig"}));

    ManagedObject* walk = CallVirtual_System_Collections_ArrayList_GetEnumerator(clone);
    std::vector<std::string> seen;
    while (CallInterface_System_Collections_IEnumerator_MoveNext(walk))
        seen.push_back(TextOf(CallInterface_System_Collections_IEnumerator_get_Current(walk)));
    EXPECT_EQ(seen, Items(clone));
    // Reset returns the finished enumerator to the position before the first element. It works
    // here because clone has not changed since the walk began.
    CallInterface_System_Collections_IEnumerator_Reset(walk);
    ASSERT_TRUE(CallInterface_System_Collections_IEnumerator_MoveNext(walk));
    // The change comes when one element has been visited and others remain, so the next MoveNext
    // must raise instead of going on.
    CallVirtual_System_Collections_ArrayList_Add_Object(clone, Key("kiwi"));
    EXPECT_EQ(CaughtClass([&] { CallInterface_System_Collections_IEnumerator_MoveNext(walk); }),
              "InvalidOperationException");
}

TEST_F(CorlibTest, StackGivesBackTheLastPushedFirst)
{
    System_Collections_Stack_t* stack = New_System_Collections_Stack();
    EXPECT_EQ(CallVirtual_System_Collections_Stack_get_Count(stack), 0);
    // An empty stack raises and does not return null, because null is also a legal element and the
    // caller could not tell the two apart.
    EXPECT_EQ(zentu::test::Raised([&] { CallVirtual_System_Collections_Stack_Pop(stack); }),
              "InvalidOperationException: Stack empty.");
    for (const char* s : {"a", "b", "c"})
        CallVirtual_System_Collections_Stack_Push_Object(stack, Key(s));
    CallVirtual_System_Collections_Stack_Push_Object(stack, nullptr);
    EXPECT_EQ(CallVirtual_System_Collections_Stack_get_Count(stack), 4);
    EXPECT_EQ(TextOf(CallVirtual_System_Collections_Stack_Pop(stack)), "<null>") << "null is an element like any other";
    // Peek leaves the element in place: the Pop after it gives "c" again, and only then comes "b".
    EXPECT_EQ(TextOf(CallVirtual_System_Collections_Stack_Peek(stack)), "c");
    EXPECT_EQ(TextOf(CallVirtual_System_Collections_Stack_Pop(stack)), "c");
    EXPECT_EQ(TextOf(CallVirtual_System_Collections_Stack_Pop(stack)), "b");
    // Four were pushed and three popped, so "a" is left. Clear then empties a stack that still
    // holds something, and Peek has to raise as Pop did at the start.
    EXPECT_EQ(CallVirtual_System_Collections_Stack_get_Count(stack), 1);
    CallVirtual_System_Collections_Stack_Clear(stack);
    EXPECT_EQ(zentu::test::Raised([&] { CallVirtual_System_Collections_Stack_Peek(stack); }),
              "InvalidOperationException: Stack empty.");
}

} // namespace

} // namespace corlib_object_collection_tests
