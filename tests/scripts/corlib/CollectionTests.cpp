// The collections' enumerators (Dictionary with its key and value collections, Stack, Queue),
// KeyValuePair, and the collections written out by the fixture over other value types.
#include "tests/scripts/corlib/CollectionTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_collection_tests
{

using namespace zentu::test::collections;

namespace
{

// Compares the dictionary with a plain vector while nothing has been removed, and with a std::map
// once removals have made the order of the entries no longer part of what is checked.
TEST_F(CorlibCollectionTest, DictionaryEnumeratesInInsertionOrderUntilSomethingIsRemoved)
{
    // Keys in a scrambled order, past several growths: enumeration gives them back as added.
    IntMap* d = NewIntMap({});
    std::vector<std::pair<int32_t, int32_t>> added;
    for (int32_t i = 0; i < 50; ++i)
    {
        // 37 and 101 share no factor, so the 50 keys all differ and lie between -50 and 50. The
        // first five are -50, -13, 24, -40 and -3.
        const int32_t key = (i * 37) % 101 - 50;
        System_Collections_Generic_Dictionary_2_Int32_Int32_Add_TKey_TValue(d, key, i, nullptr);
        added.emplace_back(key, i);
    }
    EXPECT_EQ(Pairs(d), added);
    // An empty dictionary must end its walk at the first MoveNext.
    EXPECT_TRUE(Pairs(NewIntMap({})).empty());

    // Overwriting keeps the entry's place; after removals the live entries still all appear once.
    System_Collections_Generic_Dictionary_2_Int32_Int32_set_Item_TKey_TValue(d, added[4].first, -3, nullptr);
    // Entry 4 has the key -3 and had the value 4. Only its value changes in the expected list, so
    // a dictionary that moved an overwritten entry to the end would fail the next comparison.
    added[4].second = -3;
    EXPECT_EQ(Pairs(d), added);
    // Built after the overwrite, so it holds -3 for the key -3.
    std::map<int32_t, int32_t> reference(added.begin(), added.end());
    // Removes entries 0, 3, 6 up to 48, which is 17 of the 50 and leaves 33. Entry 4, the
    // overwritten one, stays and is looked for again below.
    for (int32_t i = 0; i < 50; i += 3)
    {
        System_Collections_Generic_Dictionary_2_Int32_Int32_Remove_TKey(d, added[i].first, nullptr);
        reference.erase(added[i].first);
    }
    // Both new keys lie outside the range -50 to 50, so Add cannot meet a duplicate. The total is
    // now 35.
    for (int32_t key : {500, 501})
        System_Collections_Generic_Dictionary_2_Int32_Int32_Add_TKey_TValue(d, key, key, nullptr), reference[key] = key;
    std::vector<std::pair<int32_t, int32_t>> live = Pairs(d);
    // std::map iterates in key order, so the walked pairs are sorted before they are compared.
    // This leaves open where the new entries went after the removals.
    std::sort(live.begin(), live.end());
    EXPECT_EQ(live, (std::vector<std::pair<int32_t, int32_t>>(reference.begin(), reference.end())));

    // The keys and values views enumerate in the same entry order; Count and Contains see the dictionary.
    auto* keys = System_Collections_Generic_Dictionary_2_Int32_Int32_get_Keys(d, nullptr);
    auto* values = System_Collections_Generic_Dictionary_2_Int32_Int32_get_Values(d, nullptr);
    EXPECT_EQ(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Keys(d, nullptr), keys); // made once
    std::vector<int32_t> expectedKeys, expectedValues;
    // The expected order comes from the dictionary's own walk, not from the sorted list, because
    // the views must agree with it entry by entry.
    for (const auto& [key, value] : Pairs(d))
        expectedKeys.push_back(key), expectedValues.push_back(value);
    EXPECT_EQ(Unboxed<int32_t>(Enumerate(AsObject(keys))), expectedKeys);
    EXPECT_EQ(Unboxed<int32_t>(Enumerate(AsObject(values))), expectedValues);
    // Both views must report 35, the 33 entries that stayed and the 2 added later.
    EXPECT_EQ(System_Collections_Generic_Dictionary_2_KeyCollection_Int32_Int32_get_Count(keys, nullptr),
              static_cast<int32_t>(reference.size()));
    EXPECT_EQ(System_Collections_Generic_Dictionary_2_ValueCollection_Int32_Int32_get_Count(values, nullptr),
              static_cast<int32_t>(reference.size()));
    EXPECT_TRUE(System_Collections_Generic_Dictionary_2_KeyCollection_Int32_Int32_Contains_TKey(keys, 500, nullptr));
    // Entry 0, with the key -50, was the first to be removed.
    EXPECT_FALSE(
        System_Collections_Generic_Dictionary_2_KeyCollection_Int32_Int32_Contains_TKey(keys, added[0].first, nullptr));
    // The value -3 was written by the overwrite, and its entry survived the removals.
    EXPECT_TRUE(
        System_Collections_Generic_Dictionary_2_ValueCollection_Int32_Int32_Contains_TValue(values, -3, nullptr));
    // Only entry 0 ever had the value 0, so finding it would mean that the search reads entries
    // already removed.
    EXPECT_FALSE(System_Collections_Generic_Dictionary_2_ValueCollection_Int32_Int32_Contains_TValue(
        values, 0, nullptr)); // removed with its key
    EXPECT_TRUE(System_Collections_Generic_Dictionary_2_Int32_Int32_ContainsValue_TValue(d, 501, nullptr));
}

// Checks the runtime classes of the objects a dictionary hands out: its enumerator, the boxed
// pairs, both views and the views' enumerators. Each must be the instance over this dictionary's
// arguments and be found under the interfaces over those arguments.
TEST_F(CorlibCollectionTest, DictionaryImplementsTheGenericInterfacesOverItsOwnArguments)
{
    IntMap* d = NewIntMap({{1, 10}, {2, 20}});
    ManagedObject* object = AsObject(d);
    // KeyValuePair takes the same two arguments as Dictionary, so Over can pass the dictionary's
    // argument list on unchanged.
    ManagedClass* pairClass = Over(kTypeDef_System_Collections_Generic_KeyValuePair_2, object);
    EXPECT_EQ(pairClass, ZentuTypeFromIndex(kType_System_Collections_Generic_KeyValuePair_2_Int32_Int32));
    const ZentuType* pairType[] = {pairClass->byvalType};
    // The array and the instance pointing into it are static, so the address given to
    // ZentuGenericClassGet stays good after the test body returns.
    static const ZentuType* overPair[1];
    overPair[0] = pairType[0];
    static const ZentuGenericInst pairInst{1, overPair};
    // IEnumerable and IEnumerator take one argument, the pair type. Over would give them the
    // dictionary's two arguments, so this lambda builds the instance over <KeyValuePair<int, int>>
    // instead.
    auto generic = [&](int32_t definition)
    { return ZentuGenericClassGetClass(ZentuGenericClassGet(definition, &pairInst)); };
    EXPECT_TRUE(Implements(object, generic(kTypeDef_System_Collections_Generic_IEnumerable_1)));

    auto* enumerator = System_Collections_Generic_Dictionary_2_Int32_Int32_GetEnumerator(d, nullptr);
    ManagedObject* enumeratorObject = AsObject(enumerator);
    EXPECT_EQ(enumeratorObject->klass,
              ZentuTypeFromIndex(kType_System_Collections_Generic_Dictionary_2_Enumerator_Int32_Int32));
    EXPECT_STREQ(enumeratorObject->klass->name, "Enumerator"); // nested in Dictionary<TKey, TValue>
    // An ASSERT, because the next line reads through the pointer.
    ASSERT_NE(enumeratorObject->klass->declaringType, nullptr);
    EXPECT_STREQ(enumeratorObject->klass->declaringType->name, "Dictionary`2");
    EXPECT_TRUE(Implements(enumeratorObject, generic(kTypeDef_System_Collections_Generic_IEnumerator_1)));
    EXPECT_TRUE(Implements(enumeratorObject, ZentuTypeFromIndex(kType_System_IDisposable)));
    // The typed Current below needs a walk that stands on an element, so a failure here stops the
    // test.
    ASSERT_TRUE(System_Collections_Generic_Dictionary_2_Enumerator_Int32_Int32_MoveNext(enumerator, nullptr));
    IntPair first = System_Collections_Generic_Dictionary_2_Enumerator_Int32_Int32_get_Current(enumerator, nullptr);
    EXPECT_EQ(first.key, 1);
    EXPECT_EQ(first.value, 10);
    // Reading Current does not advance the walk, so the boxed form must give the same entry, {1,
    // 10}, as the typed form just did.
    ManagedObject* boxed = Current(enumeratorObject);
    EXPECT_EQ(boxed->klass, pairClass);
    EXPECT_EQ(static_cast<IntPair*>(ZentuUnbox(boxed))->value, 10);

    // Keys and values implement ICollection<TKey> and ICollection<TValue>, their enumerators IEnumerator<T>.
    auto* keys = AsObject(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Keys(d, nullptr));
    EXPECT_EQ(keys->klass, ZentuTypeFromIndex(kType_System_Collections_Generic_Dictionary_2_KeyCollection_Int32_Int32));
    EXPECT_STREQ(keys->klass->name, "KeyCollection");
    // The enumerator of the view has a class of its own, nested in KeyCollection and not directly
    // in Dictionary.
    ManagedClass* keyEnumerator = GetEnumerator(keys)->klass;
    EXPECT_EQ(keyEnumerator,
              ZentuTypeFromIndex(kType_System_Collections_Generic_Dictionary_2_KeyCollection_Enumerator_Int32_Int32));
    ASSERT_NE(keyEnumerator->declaringType, nullptr);
    EXPECT_STREQ(keyEnumerator->declaringType->name, "KeyCollection");
    // Only the class's argument list is wanted, as a ready list holding the single argument int.
    // No List is created.
    ManagedClass* collectionOfInt =
        ZentuTypeFromIndex(kType_System_Collections_Generic_List_1_Int32); // any class over <int>
    auto overInt = [&](int32_t definition)
    {
        return ZentuGenericClassGetClass(
            ZentuGenericClassGet(definition, collectionOfInt->genericClass->context.classInst));
    };
    // The views are checked over int alone, since their elements are bare keys or values and not
    // pairs.
    EXPECT_TRUE(Implements(keys, overInt(kTypeDef_System_Collections_Generic_ICollection_1)));
    EXPECT_TRUE(Implements(GetEnumerator(keys), overInt(kTypeDef_System_Collections_Generic_IEnumerator_1)));
    auto* values = AsObject(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Values(d, nullptr));
    EXPECT_TRUE(Implements(values, overInt(kTypeDef_System_Collections_Generic_ICollection_1)));
    EXPECT_TRUE(Implements(GetEnumerator(values), overInt(kTypeDef_System_Collections_Generic_IEnumerator_1)));
}

// Code shared by all reference keys must still create its boxes, views and enumerators with the
// classes of the real instance. This test makes such an instance by hand and compares the classes
// of what it produces with those over <string, int>.
TEST_F(CorlibCollectionTest, DictionaryOfStringsEnumeratesWithClassesOverItsOwnArguments)
{
    // A Dictionary<string, int> made at run time; it runs the shared Dictionary<object, int> code.
    static const ZentuType* arguments[2];
    arguments[0] = ZentuTypeFromIndex(kType_System_String)->byvalType;
    arguments[1] = ZentuTypeFromIndex(kType_System_Int32)->byvalType;
    static const ZentuGenericInst overStringInt{2, arguments};
    ManagedClass* klass = ZentuGenericClassGetClass(
        ZentuGenericClassGet(kTypeDef_System_Collections_Generic_Dictionary_2, &overStringInt));
    // If the runtime handed back the object instance itself, the class checks below would pass
    // without testing anything, so the test stops here.
    ASSERT_NE(klass, ZentuTypeFromIndex(kType_System_Collections_Generic_Dictionary_2_Object_Int32));
    // A string key is a reference like an object key, so the layout of the <object, int> instance
    // fits the <string, int> object.
    auto* d = reinterpret_cast<System_Collections_Generic_Dictionary_2_Object_Int32_t*>(ZentuObjectNew(klass));
    System_Collections_Generic_Dictionary_2_Object_Int32_ctor(d, nullptr);
    // The value is the key's first character code: 98 for b, 97 for a and 99 for c. The keys are
    // not in alphabetical order, so a sorted walk would show.
    for (const char* key : {"b", "a", "c"})
        System_Collections_Generic_Dictionary_2_Object_Int32_Add_TKey_TValue(d, Obj(key), key[0], nullptr);
    // No local holds the key strings by now, so they live through this collection only if the
    // collector finds them through the dictionary.
    ZentuGcCollect();
    std::vector<std::string> texts;
    for (ManagedObject* box : Enumerate(AsObject(d)))
    {
        // The box must be a KeyValuePair<string, int>, although the code that made it was written
        // for object keys.
        EXPECT_EQ(box->klass, Over(kTypeDef_System_Collections_Generic_KeyValuePair_2, AsObject(d)));
        auto* pair = static_cast<System_Collections_Generic_KeyValuePair_2_Object_Int32_t*>(ZentuUnbox(box));
        texts.push_back(Text(pair->key) + "=" + std::to_string(pair->value));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"b=98", "a=97", "c=99"}));
    // A made object and the generic definition it should be an instance of. The arguments come
    // from the dictionary, so only the definition is listed.
    struct Case
    {
        const char* name;
        ManagedObject* made;
        int32_t definition;
    };
    const Case cases[] = {
        {"enumerator", AsObject(System_Collections_Generic_Dictionary_2_Object_Int32_GetEnumerator(d, nullptr)),
         kTypeDef_System_Collections_Generic_Dictionary_2_Enumerator},
        {"keys", AsObject(System_Collections_Generic_Dictionary_2_Object_Int32_get_Keys(d, nullptr)),
         kTypeDef_System_Collections_Generic_Dictionary_2_KeyCollection},
        {"values", AsObject(System_Collections_Generic_Dictionary_2_Object_Int32_get_Values(d, nullptr)),
         kTypeDef_System_Collections_Generic_Dictionary_2_ValueCollection},
    };
    // Over combines each definition with the dictionary's <string, int>, so an object made over
    // <object, int> would fail here.
    for (const Case& c : cases)
        EXPECT_EQ(c.made->klass, Over(c.definition, AsObject(d))) << c.name;
    std::vector<std::string> keys;
    // Keys are references, so the non-generic Current gives the strings themselves and nothing is
    // unboxed.
    for (ManagedObject* key : Enumerate(cases[1].made))
        keys.push_back(Text(key));
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c"}));
}

// Prints pairs of several layouts, with nulls on either side, and then one more through a box,
// where the call has to be found by its virtual slot.
TEST_F(CorlibCollectionTest, KeyValuePairHoldsItsPartsAndPrintsThem)
{
    // The pair lives on the C++ stack, and the generated struct methods take its address in place
    // of an object.
    IntPair pair{};
    System_Collections_Generic_KeyValuePair_2_Int32_Int32_ctor_TKey_TValue(&pair, 4, -5, nullptr);
    EXPECT_EQ(System_Collections_Generic_KeyValuePair_2_Int32_Int32_get_Key(&pair, nullptr), 4);
    EXPECT_EQ(System_Collections_Generic_KeyValuePair_2_Int32_Int32_get_Value(&pair, nullptr), -5);

    System_Collections_Generic_KeyValuePair_2_Object_Object_t refs{};
    // Filled by aggregate initialization, key first and then value, with no constructor call.
    System_Collections_Generic_KeyValuePair_2_Int32_Double_t mixed{7, 2.5};
    System_Collections_Generic_KeyValuePair_2_Object_Int32_t nullKey{nullptr, 3};
    struct Case
    {
        const char* name;
        // A std::function, because the cases capture the local pairs by reference and so cannot
        // become plain function pointers.
        std::function<ManagedString*()> print;
        const char* expected;
    };
    const Case cases[] = {
        {"ints", [&] { return System_Collections_Generic_KeyValuePair_2_Int32_Int32_ToString(&pair, nullptr); },
         "[4, -5]"},
        {"string and null",
         [&]
         {
             // The string is created and stored only when the case runs, right before it is
             // printed. The null value must print as nothing, which leaves "[key, ]" with its
             // separator.
             System_Collections_Generic_KeyValuePair_2_Object_Object_ctor_TKey_TValue(&refs, Obj("key"), nullptr,
                                                                                      nullptr);
             return System_Collections_Generic_KeyValuePair_2_Object_Object_ToString(&refs, nullptr);
         },
         "[key, ]"},
        {"null key", [&] { return System_Collections_Generic_KeyValuePair_2_Object_Int32_ToString(&nullKey, nullptr); },
         "[, 3]"},
        {"int and double",
         [&] { return System_Collections_Generic_KeyValuePair_2_Int32_Double_ToString(&mixed, nullptr); }, "[7, 2.5]"},
        {"boxed, through its virtual ToString",
         [&]
         {
             ManagedObject* boxed =
                 ZentuBox(ZentuTypeFromIndex(kType_System_Collections_Generic_KeyValuePair_2_Int32_Int32), &pair);
             // The lookup gives both the method and the instance to call it on. The two belong
             // together, so the invoke takes its receiver from the result and not from the box.
             ZentuDispatch toString = ZentuObjectGetVirtualMethodBySlot(kSlot_System_Object_ToString, boxed);
             return reinterpret_cast<ManagedString*>(
                 ZentuRuntimeInvoke(toString.method, toString.instance, nullptr, nullptr));
         },
         "[4, -5]"},
    };
    // Each print runs here, inside the loop, and a failure names its case.
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.print()), c.expected) << c.name;
}

// ---- Stack and Queue enumerators ----------------------------------------------------------------------

using IntStack = System_Collections_Generic_Stack_1_Int32_t;
using IntQueue = System_Collections_Generic_Queue_1_Int32_t;

// Pushes in the order written, so the last value ends on top: {1, 2, 3} is walked as 3, 2, 1. No
// constructor runs; the stack starts from the object as allocated and grows at its first push.
IntStack* NewStack(std::initializer_list<int32_t> values)
{
    auto* s = New<IntStack>(kType_System_Collections_Generic_Stack_1_Int32);
    for (int32_t v : values)
        System_Collections_Generic_Stack_1_Int32_Push_T(s, v, nullptr);
    return s;
}

// Enqueues in the order written, so the first value is the front. As with NewStack, no constructor
// runs.
IntQueue* NewQueue(std::initializer_list<int32_t> values)
{
    auto* q = New<IntQueue>(kType_System_Collections_Generic_Queue_1_Int32);
    for (int32_t v : values)
        System_Collections_Generic_Queue_1_Int32_Enqueue_T(q, v, nullptr);
    return q;
}

// Checks the order of both walks, including a popped stack and a ring that has wrapped, then the
// classes of the typed enumerators, and last a walk that goes on across a garbage collection.
TEST_F(CorlibCollectionTest, StackEnumeratesTopToBottomAndQueueFrontToBack)
{
    EXPECT_EQ(Unboxed<int32_t>(Enumerate(AsObject(NewStack({1, 2, 3, 4, 5, 6})))),
              (std::vector<int32_t>{6, 5, 4, 3, 2, 1}));
    // A stack that was never pushed to has to give an empty walk.
    EXPECT_TRUE(Enumerate(AsObject(NewStack({}))).empty());
    IntStack* popped = NewStack({1, 2, 3});
    System_Collections_Generic_Stack_1_Int32_Pop(popped, nullptr);
    // Pop took the 3, so the walk must start at the new top even if the old slot still exists in
    // the array.
    EXPECT_EQ(Unboxed<int32_t>(Enumerate(AsObject(popped))), (std::vector<int32_t>{2, 1}));

    // A queue whose ring wrapped: the front is in the middle of the array.
    IntQueue* q = NewQueue({0, 1, 2, 3});
    // Three dequeues leave only the 3 and move the front along. If the array has four slots, the
    // head is now 3, and adding 4 and 5 takes the tail round to 2.
    for (int i = 0; i < 3; ++i)
        System_Collections_Generic_Queue_1_Int32_Dequeue(q, nullptr);
    for (int32_t v : {4, 5})
        System_Collections_Generic_Queue_1_Int32_Enqueue_T(q, v, nullptr);
    // Shows that the ring really wrapped. Without it, a larger first capacity would let the next
    // check pass on a plain run of elements.
    ASSERT_LT(q->_tail, q->_head);
    EXPECT_EQ(Unboxed<int32_t>(Enumerate(AsObject(q))), (std::vector<int32_t>{3, 4, 5}));
    // With four slots, three elements are present and three more come, so the array must grow
    // while the elements are split around its end. The order must survive the copy.
    for (int32_t v : {6, 7, 8})
        System_Collections_Generic_Queue_1_Int32_Enqueue_T(q, v, nullptr); // grows, unwrapping the ring
    EXPECT_EQ(Unboxed<int32_t>(Enumerate(AsObject(q))), (std::vector<int32_t>{3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(Enumerate(AsObject(NewQueue({}))).empty());

    // The generic enumerators, over the collections' own arguments.
    IntStack* s = NewStack({7});
    ManagedObject* stackEnumerator = AsObject(System_Collections_Generic_Stack_1_Int32_GetEnumerator(s, nullptr));
    EXPECT_EQ(stackEnumerator->klass, ZentuTypeFromIndex(kType_System_Collections_Generic_Stack_1_Enumerator_Int32));
    // Stack and IEnumerator both take one argument, so here Over can pass the collection's list on
    // unchanged.
    EXPECT_TRUE(Implements(stackEnumerator, Over(kTypeDef_System_Collections_Generic_IEnumerator_1, AsObject(s))));
    EXPECT_TRUE(Implements(AsObject(s), Over(kTypeDef_System_Collections_Generic_IEnumerable_1, AsObject(s))));
    ManagedObject* queueEnumerator = AsObject(System_Collections_Generic_Queue_1_Int32_GetEnumerator(q, nullptr));
    EXPECT_EQ(queueEnumerator->klass, ZentuTypeFromIndex(kType_System_Collections_Generic_Queue_1_Enumerator_Int32));
    EXPECT_TRUE(Implements(queueEnumerator, Over(kTypeDef_System_Collections_Generic_IEnumerator_1, AsObject(q))));
    EXPECT_TRUE(Implements(AsObject(q), Over(kTypeDef_System_Collections_Generic_IEnumerable_1, AsObject(q))));

    // References survive a collection while enumerated.
    auto* strings = New<System_Collections_Generic_Stack_1_Object_t>(kType_System_Collections_Generic_Stack_1_Object);
    for (const char* text : {"x", "y"})
        System_Collections_Generic_Stack_1_Object_Push_T(strings, Obj(text), nullptr);
    // The walk is made before the collection and used after it, so the collector has to keep the
    // enumerator, its stack and the strings inside.
    auto* walker = System_Collections_Generic_Stack_1_Object_GetEnumerator(strings, nullptr);
    ZentuGcCollect();
    ASSERT_TRUE(System_Collections_Generic_Stack_1_Enumerator_Object_MoveNext(walker, nullptr));
    // y was pushed last and is therefore the first element of the walk.
    EXPECT_EQ(Text(System_Collections_Generic_Stack_1_Enumerator_Object_get_Current(walker, nullptr)), "y");
}

// ---- What every enumerator shares: the changed-collection error and Current's edges ----------------

// An enumerable over {1, 2, 3} (in some order), the collection it reads, and changes to that collection.
struct Source
{
    // What GetEnumerator is called on: the collection itself, or a dictionary's keys or values
    // view.
    ManagedObject* enumerable;
    // What a Change receives. For the two views this is the dictionary behind them, since it is
    // the dictionary that gets changed.
    ManagedObject* collection;
};

using MakeSource = Source (*)();
using Change = void (*)(ManagedObject*);

// The values are ten times the keys, so a test that reads the wrong half of an entry sees the
// difference.
Source MapSource()
{
    IntMap* d = NewIntMap({{1, 10}, {2, 20}, {3, 30}});
    return {AsObject(d), AsObject(d)};
}
Source KeysSource()
{
    IntMap* d = NewIntMap({{1, 10}, {2, 20}, {3, 30}});
    // Walks the view but hands out the dictionary, so a change goes past the view and the view's
    // enumerator must still notice it.
    return {AsObject(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Keys(d, nullptr)), AsObject(d)};
}
Source ValuesSource()
{
    IntMap* d = NewIntMap({{1, 10}, {2, 20}, {3, 30}});
    // Walked first, this view gives 10, where the keys view gives 1.
    return {AsObject(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Values(d, nullptr)), AsObject(d)};
}
Source StackSource()
{
    // The last push is on top, so a walk starts with 3.
    IntStack* s = NewStack({1, 2, 3});
    return {AsObject(s), AsObject(s)};
}
Source QueueSource()
{
    // The front is the first value, so a walk starts with 1.
    IntQueue* q = NewQueue({1, 2, 3});
    return {AsObject(q), AsObject(q)};
}

// These three casts check nothing. A Change must be paired with the source whose collection has
// the type it casts to.
IntMap* Map(ManagedObject* o) { return reinterpret_cast<IntMap*>(o); }
IntStack* Stack(ManagedObject* o) { return reinterpret_cast<IntStack*>(o); }
IntQueue* Queue(ManagedObject* o) { return reinterpret_cast<IntQueue*>(o); }

// Changes a collection in the middle of a walk and checks that both MoveNext and Reset refuse
// afterwards, but only if the call really counts as a modification.
TEST_F(CorlibCollectionTest, EnumeratorsFailOnceTheirCollectionChanged)
{
    struct Case
    {
        const char* name;
        MakeSource make;
        // Runs on Source::collection once the walk has taken one step.
        Change change;
        // Whether open enumerators must fail afterwards.
        bool modifies;
    };
    // What counts is the change, not the method called: Remove of the present key 2 ends the walk,
    // while Remove of the missing key 7 does not. Overwriting the value of key 1 counts although
    // the number of entries stays the same. Pure reads never count.
    const Case cases[] = {
        {"dictionary: nothing", MapSource, [](ManagedObject*) {}, false},
        {"dictionary: Add", MapSource,
         [](ManagedObject* d)
         { System_Collections_Generic_Dictionary_2_Int32_Int32_Add_TKey_TValue(Map(d), 9, 9, nullptr); },
         true},
        {"dictionary: overwrite", MapSource,
         [](ManagedObject* d)
         { System_Collections_Generic_Dictionary_2_Int32_Int32_set_Item_TKey_TValue(Map(d), 1, 5, nullptr); },
         true},
        {"dictionary: Remove found", MapSource,
         [](ManagedObject* d) { System_Collections_Generic_Dictionary_2_Int32_Int32_Remove_TKey(Map(d), 2, nullptr); },
         true},
        {"dictionary: Remove missing", MapSource,
         [](ManagedObject* d) { System_Collections_Generic_Dictionary_2_Int32_Int32_Remove_TKey(Map(d), 7, nullptr); },
         false},
        {"dictionary: Clear", MapSource,
         [](ManagedObject* d) { System_Collections_Generic_Dictionary_2_Int32_Int32_Clear(Map(d), nullptr); }, true},
        {"dictionary: TryGetValue", MapSource,
         [](ManagedObject* d)
         {
             // The lookup needs somewhere to write its result. The value itself does not matter
             // here.
             int32_t v;
             System_Collections_Generic_Dictionary_2_Int32_Int32_TryGetValue_TKey_TValueRef(Map(d), 1, &v, nullptr);
         },
         false},
        {"keys: Add", KeysSource,
         [](ManagedObject* d)
         { System_Collections_Generic_Dictionary_2_Int32_Int32_Add_TKey_TValue(Map(d), 9, 9, nullptr); },
         true},
        {"keys: read", KeysSource,
         [](ManagedObject* d)
         { System_Collections_Generic_Dictionary_2_Int32_Int32_get_Item_TKey(Map(d), 1, nullptr); },
         false},
        {"values: Remove", ValuesSource,
         [](ManagedObject* d) { System_Collections_Generic_Dictionary_2_Int32_Int32_Remove_TKey(Map(d), 1, nullptr); },
         true},
        {"stack: Push", StackSource,
         [](ManagedObject* s) { System_Collections_Generic_Stack_1_Int32_Push_T(Stack(s), 4, nullptr); }, true},
        {"stack: Pop", StackSource,
         [](ManagedObject* s) { System_Collections_Generic_Stack_1_Int32_Pop(Stack(s), nullptr); }, true},
        {"stack: Peek", StackSource,
         [](ManagedObject* s) { System_Collections_Generic_Stack_1_Int32_Peek(Stack(s), nullptr); }, false},
        {"stack: Contains", StackSource,
         [](ManagedObject* s) { System_Collections_Generic_Stack_1_Int32_Contains_T(Stack(s), 2, nullptr); }, false},
        {"stack: Clear", StackSource,
         [](ManagedObject* s) { System_Collections_Generic_Stack_1_Int32_Clear(Stack(s), nullptr); }, true},
        {"queue: Enqueue", QueueSource,
         [](ManagedObject* q) { System_Collections_Generic_Queue_1_Int32_Enqueue_T(Queue(q), 4, nullptr); }, true},
        {"queue: Dequeue", QueueSource,
         [](ManagedObject* q) { System_Collections_Generic_Queue_1_Int32_Dequeue(Queue(q), nullptr); }, true},
        {"queue: Peek", QueueSource,
         [](ManagedObject* q) { System_Collections_Generic_Queue_1_Int32_Peek(Queue(q), nullptr); }, false},
        {"queue: Clear", QueueSource,
         [](ManagedObject* q) { System_Collections_Generic_Queue_1_Int32_Clear(Queue(q), nullptr); }, true},
    };
    for (const Case& c : cases)
    {
        // Each case gets a fresh collection, because many of the changes empty it or reorder it.
        Source source = c.make();
        ManagedObject* enumerator = GetEnumerator(source.enumerable);
        // One step first, so that the change falls inside a walk already under way.
        ASSERT_TRUE(MoveNext(enumerator)) << c.name;
        c.change(source.collection);
        // Raised gives an empty string when nothing was thrown, so one comparison covers both
        // kinds of case.
        const std::string expected = c.modifies ? kModified : "";
        EXPECT_EQ(Raised([&] { MoveNext(enumerator); }), expected) << c.name;
        // Reset is tried on the same enumerator after MoveNext has already failed. It must refuse
        // as well and not begin a new walk over the changed collection.
        EXPECT_EQ(Raised([&] { Reset(enumerator); }), expected) << c.name;
    }
}

// Takes each enumerator through a whole life: before the first step, on the first element, past
// the end, and after Reset. The typed and the boxed Current are read at each of the edges.
TEST_F(CorlibCollectionTest, CurrentBeforeTheStartAndAfterTheEnd)
{
    // The generic Current of Dictionary's enumerators gives the default value outside the walk; Stack's and
    // Queue's throw. The non-generic Current throws for all of them.
    struct Case
    {
        const char* name;
        MakeSource make;
        // Brings the five typed Current methods, each with its own enumerator type, to a common
        // signature that returns an int32_t.
        std::function<int32_t(ManagedObject*)> genericCurrent; // the key, element or value
        // The four strings below are the expected errors, where empty means that the call returns.
        // For the typed Current, empty also means that it returned 0.
        std::string genericBefore;
        std::string genericAfter;
        std::string boxedBefore;
        std::string boxedAfter;
        // The first element of the walk: 1 for the dictionary's key, the keys and the queue, 10
        // for the values, and 3 for the stack, whose top was pushed last.
        int32_t first;
    };
    // The dictionary's typed Current gives a whole pair. Its key alone is enough to tell the first
    // entry from the default.
    auto pairKey = [](ManagedObject* e)
    {
        return System_Collections_Generic_Dictionary_2_Enumerator_Int32_Int32_get_Current(
                   reinterpret_cast<System_Collections_Generic_Dictionary_2_Enumerator_Int32_Int32_t*>(e), nullptr)
            .key;
    };
    const Case cases[] = {
        {"dictionary", MapSource, pairKey, "", "", kCantHappen, kCantHappen, 1},
        {"keys", KeysSource,
         [](ManagedObject* e)
         {
             return System_Collections_Generic_Dictionary_2_KeyCollection_Enumerator_Int32_Int32_get_Current(
                 reinterpret_cast<System_Collections_Generic_Dictionary_2_KeyCollection_Enumerator_Int32_Int32_t*>(e),
                 nullptr);
         },
         "", "", kCantHappen, kCantHappen, 1},
        {"values", ValuesSource,
         [](ManagedObject* e)
         {
             return System_Collections_Generic_Dictionary_2_ValueCollection_Enumerator_Int32_Int32_get_Current(
                 reinterpret_cast<System_Collections_Generic_Dictionary_2_ValueCollection_Enumerator_Int32_Int32_t*>(e),
                 nullptr);
         },
         "", "", kCantHappen, kCantHappen, 10},
        {"stack", StackSource,
         [](ManagedObject* e)
         {
             return System_Collections_Generic_Stack_1_Enumerator_Int32_get_Current(
                 reinterpret_cast<System_Collections_Generic_Stack_1_Enumerator_Int32_t*>(e), nullptr);
         },
         kNotStarted, kEnded, kNotStarted, kEnded, 3},
        {"queue", QueueSource,
         [](ManagedObject* e)
         {
             return System_Collections_Generic_Queue_1_Enumerator_Int32_get_Current(
                 reinterpret_cast<System_Collections_Generic_Queue_1_Enumerator_Int32_t*>(e), nullptr);
         },
         kNotStarted, kEnded, kNotStarted, kEnded, 1},
    };
    for (const Case& c : cases)
    {
        ManagedObject* e = GetEnumerator(c.make().enumerable);
        // Starts at -1, so that the 0 expected below must have come from Current and cannot be a
        // variable left untouched.
        int32_t value = -1;
        EXPECT_EQ(Raised([&] { value = c.genericCurrent(e); }), c.genericBefore) << c.name;
        // Where Current throws, the assignment never happens and value is still -1, so it is
        // compared only when no error was expected.
        if (c.genericBefore.empty())
        {
            EXPECT_EQ(value, 0) << c.name;
        }
        EXPECT_EQ(Raised([&] { Current(e); }), c.boxedBefore) << c.name;
        ASSERT_TRUE(MoveNext(e)) << c.name;
        EXPECT_EQ(c.genericCurrent(e), c.first) << c.name;
        // For the dictionary the box holds a pair, and reading it as an int32_t gives its first
        // field, the key. That is why the same line fits all five sources.
        EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(Current(e))), c.first) << c.name;
        // Walks the rest of the elements and stops once MoveNext has returned false, which puts
        // the enumerator past the end.
        while (MoveNext(e))
        {
        }
        // Set back to -1, because the read on the first element was not stored here and the
        // earlier 0 would hide a missing assignment.
        value = -1;
        EXPECT_EQ(Raised([&] { value = c.genericCurrent(e); }), c.genericAfter) << c.name;
        if (c.genericAfter.empty())
        {
            EXPECT_EQ(value, 0) << c.name;
        }
        EXPECT_EQ(Raised([&] { Current(e); }), c.boxedAfter) << c.name;
        // Reset starts over: before the first element again, then the same first element.
        Reset(e);
        // The boxed error must be the one from before the start again. For stack and queue that
        // text differs from the one at the end, so a Reset that did nothing would show.
        EXPECT_EQ(Raised([&] { Current(e); }), c.boxedBefore) << c.name;
        ASSERT_TRUE(MoveNext(e)) << c.name;
        EXPECT_EQ(c.genericCurrent(e), c.first) << c.name;
    }

    // Dispose ends a stack's or queue's walk; a dictionary's goes on.
    auto* stackWalk = System_Collections_Generic_Stack_1_Int32_GetEnumerator(NewStack({1, 2}), nullptr);
    // One of the two elements has been read when Dispose is called, so the MoveNext after it
    // returns false although an element was still to come.
    ASSERT_TRUE(System_Collections_Generic_Stack_1_Enumerator_Int32_MoveNext(stackWalk, nullptr));
    System_Collections_Generic_Stack_1_Enumerator_Int32_Dispose(stackWalk, nullptr);
    EXPECT_FALSE(System_Collections_Generic_Stack_1_Enumerator_Int32_MoveNext(stackWalk, nullptr));
    // After Dispose the error is the one for a finished walk, not the one for a walk that has not
    // started.
    EXPECT_EQ(Raised([&] { System_Collections_Generic_Stack_1_Enumerator_Int32_get_Current(stackWalk, nullptr); }),
              kEnded);
    auto* queueWalk = System_Collections_Generic_Queue_1_Int32_GetEnumerator(NewQueue({1, 2}), nullptr);
    // This walk is disposed before its first step, and it must still count as finished rather than
    // as not started.
    System_Collections_Generic_Queue_1_Enumerator_Int32_Dispose(queueWalk, nullptr);
    EXPECT_FALSE(System_Collections_Generic_Queue_1_Enumerator_Int32_MoveNext(queueWalk, nullptr));
    EXPECT_EQ(Raised([&] { System_Collections_Generic_Queue_1_Enumerator_Int32_get_Current(queueWalk, nullptr); }),
              kEnded);
    auto* mapWalk =
        System_Collections_Generic_Dictionary_2_Int32_Int32_GetEnumerator(NewIntMap({{1, 1}, {2, 2}}), nullptr);
    ASSERT_TRUE(System_Collections_Generic_Dictionary_2_Enumerator_Int32_Int32_MoveNext(mapWalk, nullptr));
    System_Collections_Generic_Dictionary_2_Enumerator_Int32_Int32_Dispose(mapWalk, nullptr);
    // The second entry is still reached after Dispose, so for a dictionary's enumerator Dispose
    // must leave the position alone.
    EXPECT_TRUE(System_Collections_Generic_Dictionary_2_Enumerator_Int32_Int32_MoveNext(mapWalk, nullptr));
}

// ---- Instances the fixture writes out with the class library's macros -----------------------------

Fixture_Point_t P(float x, float y) { return Fixture_Point_t{x, y}; }
// Compares the fields as floats, so 0 and -0 are equal here and a NaN equals nothing. The
// collections compare points by their bits instead, so the tests keep to values on which both ways
// agree.
bool operator==(const Fixture_Point_t& a, const Fixture_Point_t& b) { return a.x == b.x && a.y == b.y; }

// Method records for delegate targets: the hidden last argument carries them.
ZentuMethod g_Target;
// Every call refills the one g_Target and returns its address. A delegate made from an earlier
// call therefore shares its record with the newest function, so each delegate has to be used
// before the next call to Target.
template <typename Fn>
intptr_t Target(Fn fn)
{
    g_Target = ZentuMethod{};
    g_Target.methodPointer = reinterpret_cast<ZentuMethodPointer>(fn);
    return reinterpret_cast<intptr_t>(&g_Target);
}
// Gives -1 when x is the larger, which sorts large values to the front.
int32_t Descending(double x, double y, const ZentuMethod*) { return x > y ? -1 : (x < y ? 1 : 0); }
bool Negative(int16_t v, const ZentuMethod*) { return v < 0; }
// Divides by 2.0 to keep the fraction: 5 gives 2.5, where an integer division would give 2.
double Halve(int32_t v, const ZentuMethod*) { return v / 2.0; }

// Bytes per element as the array's class records them, to be compared with sizeof of the C++
// element type.
uint32_t ElementSize(ManagedArray* array) { return array->object.klass->elementSize; }

// Fills lists and a stack with elements of four sizes, checks the arrays behind them, then moves,
// searches, sorts and boxes the elements. A wrong stride anywhere would mix neighbouring values.
TEST_F(CorlibCollectionTest, ProgramInstancesKeepElementsOfTheirOwnSize)
{
    // Arrays of the element class: sizes 8, 2, a struct's and 1, as the templates' C++ types.
    auto* doubles = New<System_Collections_Generic_List_1_Double_t>(kType_System_Collections_Generic_List_1_Double);
    auto* shorts = New<System_Collections_Generic_List_1_Int16_t>(kType_System_Collections_Generic_List_1_Int16);
    auto* points =
        New<System_Collections_Generic_List_1_Fixture_Point_t>(kType_System_Collections_Generic_List_1_Fixture_Point);
    auto* flags = New<System_Collections_Generic_Stack_1_Boolean_t>(kType_System_Collections_Generic_Stack_1_Boolean);
    // Nine elements each: doubles 0 to 4 in halves, shorts -4000 to 4000 in thousands, points (i,
    // -i), and flags that are true for 0, 3 and 6.
    for (int16_t i = 0; i < 9; ++i)
    {
        System_Collections_Generic_List_1_Double_Add_T(doubles, i * 0.5, nullptr);
        // The arithmetic is done in int, so the result is cast back. It stays within -4000 to 4000
        // and fits an int16_t.
        System_Collections_Generic_List_1_Int16_Add_T(shorts, static_cast<int16_t>(i * 1000 - 4000), nullptr);
        System_Collections_Generic_List_1_Fixture_Point_Add_T(points, P(i, -i), nullptr);
        System_Collections_Generic_Stack_1_Boolean_Push_T(flags, i % 3 == 0, nullptr);
    }
    // The array behind a collection, the bytes each element should take, and the type its class
    // should name as the element.
    struct SizeCase
    {
        const char* name;
        ManagedArray* array;
        uint32_t size;
        int32_t elementType;
    };
    // The arrays are read only now, after filling, since growth replaces the array and an earlier
    // pointer could be to an outgrown one.
    const SizeCase sizes[] = {
        {"double", doubles->_items, sizeof(double), kType_System_Double},
        {"short", shorts->_items, sizeof(int16_t), kType_System_Int16},
        {"Point", points->_items, sizeof(Fixture_Point_t), kType_Fixture_Point},
        {"bool", flags->_array, sizeof(bool), kType_System_Boolean},
    };
    for (const SizeCase& c : sizes)
    {
        EXPECT_EQ(ElementSize(c.array), c.size) << c.name;
        // Two element types can have the same size, so the type recorded in the array's class is
        // checked as well.
        EXPECT_EQ(ZentuClassGetElementType(c.array->object.klass), ZentuTypeFromIndex(c.elementType)->byvalType)
            << c.name;
    }

    // Inserting and removing move whole elements; enumeration boxes them as their class.
    System_Collections_Generic_List_1_Int16_Insert_Int32_T(shorts, 1, -1, nullptr);
    // Insert puts -1 between -4000 and -3000, then removing index 0 drops the -4000. Nine elements
    // remain and -1 is the first.
    System_Collections_Generic_List_1_Int16_RemoveAt_Int32(shorts, 0, nullptr);
    EXPECT_EQ(Unboxed<int16_t>(Enumerate(AsObject(shorts))),
              (std::vector<int16_t>{-1, -3000, -2000, -1000, 0, 1000, 2000, 3000, 4000}));
    System_Collections_Generic_List_1_Fixture_Point_RemoveAt_Int32(points, 2, nullptr);
    // Removing index 2 took out (2, -2), so (3, -3) has moved down into its place and eight points
    // remain.
    std::vector<Fixture_Point_t> walked = Unboxed<Fixture_Point_t>(Enumerate(AsObject(points)));
    ASSERT_EQ(walked.size(), 8u);
    EXPECT_TRUE(walked[2] == P(3, -3));
    EXPECT_TRUE(System_Collections_Generic_List_1_Fixture_Point_Contains_T(points, P(8, -8), nullptr));
    // The removed point must be gone, and IndexOf reports that with -1.
    EXPECT_EQ(System_Collections_Generic_List_1_Fixture_Point_IndexOf_T(points, P(2, -2), nullptr), -1);
    std::vector<bool> popped;
    for (ManagedObject* box : Enumerate(AsObject(flags)))
        popped.push_back(*static_cast<bool*>(ZentuUnbox(box)));
    // The stack is walked from the top, from i = 8 down to 0, so the true flags of 6, 3 and 0 come
    // third, sixth and ninth.
    EXPECT_EQ(popped, (std::vector<bool>{false, false, true, false, false, true, false, false, true}));

    // Sort, Find and ForEach through the fixture's delegate instances.
    auto* descending = New<System_Comparison_1_Double_t>(kType_System_Comparison_1_Double);
    // Target gives the address of a method record, which the delegate's constructor takes as its
    // method argument. The null object stands for a function without a receiver.
    System_Comparison_1_Double_ctor_Object_IntPtr(descending, nullptr, Target(Descending), nullptr);
    System_Collections_Generic_List_1_Double_Sort_System_Comparison_1_T(doubles, descending, nullptr);
    EXPECT_EQ(Unboxed<double>(Enumerate(AsObject(doubles))), (std::vector<double>{4, 3.5, 3, 2.5, 2, 1.5, 1, 0.5, 0}));
    auto* negative = New<System_Predicate_1_Int16_t>(kType_System_Predicate_1_Int16);
    System_Predicate_1_Int16_ctor_Object_IntPtr(negative, nullptr, Target(Negative), nullptr);
    // Find returns the element and not an index: -1 is the value inserted above, which is the
    // first negative one in the list.
    EXPECT_EQ(System_Collections_Generic_List_1_Int16_Find_System_Predicate_1_T(shorts, negative, nullptr), -1);
    auto* halve = New<System_Func_2_Int32_Double_t>(kType_System_Func_2_Int32_Double);
    System_Func_2_Int32_Double_ctor_Object_IntPtr(halve, nullptr, Target(Halve), nullptr);
    // Argument and result have different types and sizes here, an int going in and a double coming
    // out.
    EXPECT_EQ(System_Func_2_Int32_Double_Invoke_T(halve, 5, nullptr), 2.5);
}

// A delegate on a struct's method holds the box as its target, while the method itself works on
// the value inside. The total shows whether it was given the right address.
TEST_F(CorlibCollectionTest, DelegateOverAStructMethodPassesTheBoxedValue)
{
    // Counter.Feed adds to the counter's total; the delegate's target is the boxed counter.
    Fixture_Counter_t counter{5};
    ManagedObject* boxed = ZentuBox(ZentuTypeFromIndex(kType_Fixture_Counter), &counter);
    auto* feed = New<System_Func_2_Int32_Int32_t>(kType_System_Func_2_Int32_Int32);
    // Here the method record comes from the program's metadata through its token, unlike the
    // hand-made record that Target fills.
    System_Func_2_Int32_Int32_ctor_Object_IntPtr(
        feed, boxed, reinterpret_cast<intptr_t>(ZentuMethodFromToken(kToken_Fixture_Counter_Feed_Int32)), nullptr);
    // The counter starts at 5 and is fed 3, so the call returns 8.
    EXPECT_EQ(System_Func_2_Int32_Int32_Invoke_T(feed, 3, nullptr), 8);
    // Read from the box and not from the local counter. The call must have changed the boxed value
    // itself, not a temporary copy of it.
    EXPECT_EQ(static_cast<Fixture_Counter_t*>(ZentuUnbox(boxed))->m_Total, 8);
}

// Checks equality, order and hash codes of doubles and of a plain struct, first in lists and
// through the default comparers, then in a hash set and a dictionary compared with a std::map.
TEST_F(CorlibCollectionTest, ProgramInstancesHashAndCompareTheirValues)
{
    // Doubles compare as Double.Equals does: NaN finds NaN, 0 finds -0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto* doubles = New<System_Collections_Generic_List_1_Double_t>(kType_System_Collections_Generic_List_1_Double);
    for (double v : {1.0, -0.0, nan})
        System_Collections_Generic_List_1_Double_Add_T(doubles, v, nullptr);
    // -0.0 stands at index 1 and must be found when 0.0 is searched for, although their bits
    // differ.
    EXPECT_EQ(System_Collections_Generic_List_1_Double_IndexOf_T(doubles, 0.0, nullptr), 1);
    // With C++ == a NaN would never be found, so this fails if the list compares with the plain
    // operator.
    EXPECT_EQ(System_Collections_Generic_List_1_Double_IndexOf_T(doubles, nan, nullptr), 2);

    auto* equality =
        reinterpret_cast<ManagedObject*>(System_Collections_Generic_EqualityComparer_1_Double_get_Default(nullptr));
    // The class is checked before the cast below, which relies on it.
    EXPECT_EQ(equality->klass, ZentuTypeFromIndex(kType_System_Collections_Generic_DefaultEqualityComparer_1_Double));
    auto* equals = reinterpret_cast<System_Collections_Generic_DefaultEqualityComparer_1_Double_t*>(equality);
    auto* order = reinterpret_cast<System_Collections_Generic_DefaultComparer_1_Double_t*>(
        System_Collections_Generic_Comparer_1_Double_get_Default(nullptr));
    struct DoubleCase
    {
        double a, b;
        bool equal;
        int32_t order;
    };
    // NaN equals itself and sorts below every number, even -1e300, so {5, nan} gives 1. The order
    // has to be 0 exactly where the two are equal.
    const DoubleCase doubleCases[] = {{1, 2, false, -1},   {2, 1, false, 1},         {0.0, -0.0, true, 0},
                                      {nan, nan, true, 0}, {nan, -1e300, false, -1}, {5, nan, false, 1}};
    for (const DoubleCase& c : doubleCases)
    {
        EXPECT_EQ(System_Collections_Generic_DefaultEqualityComparer_1_Double_Equals_T_T(equals, c.a, c.b, nullptr),
                  c.equal)
            << c.a << " " << c.b;
        EXPECT_EQ(System_Collections_Generic_DefaultComparer_1_Double_Compare_T_T(order, c.a, c.b, nullptr), c.order)
            << c.a << " " << c.b;
        // Equal values must have equal hash codes, or a hash set would hold both. The telling pair
        // is 0.0 and -0.0, which are equal but differ in their bits.
        if (c.equal)
        {
            EXPECT_EQ(System_Collections_Generic_DefaultEqualityComparer_1_Double_GetHashCode_T(equals, c.a, nullptr),
                      System_Collections_Generic_DefaultEqualityComparer_1_Double_GetHashCode_T(equals, c.b, nullptr));
        }
    }
    // A struct without IComparable cannot be ordered; it equals bit for bit.
    auto* pointOrder = System_Collections_Generic_Comparer_1_Fixture_Point_get_Default(nullptr);
    EXPECT_EQ(Raised(
                  [&]
                  {
                      System_Collections_Generic_DefaultComparer_1_Fixture_Point_Compare_T_T(
                          reinterpret_cast<System_Collections_Generic_DefaultComparer_1_Fixture_Point_t*>(pointOrder),
                          P(1, 2), P(3, 4), nullptr);
                  }),
              "ArgumentException: At least one object must implement IComparable.");
    auto* pointEquals = reinterpret_cast<System_Collections_Generic_DefaultEqualityComparer_1_Fixture_Point_t*>(
        System_Collections_Generic_EqualityComparer_1_Fixture_Point_get_Default(nullptr));
    EXPECT_TRUE(System_Collections_Generic_DefaultEqualityComparer_1_Fixture_Point_Equals_T_T(pointEquals, P(1, 2),
                                                                                              P(1, 2), nullptr));
    // The same two numbers in swapped fields must not be equal.
    EXPECT_FALSE(System_Collections_Generic_DefaultEqualityComparer_1_Fixture_Point_Equals_T_T(pointEquals, P(1, 2),
                                                                                               P(2, 1), nullptr));

    // Struct keys and elements hash over their bytes: a set and a dictionary against references.
    auto* set = New<System_Collections_Generic_HashSet_1_Fixture_Point_t>(
        kType_System_Collections_Generic_HashSet_1_Fixture_Point);
    System_Collections_Generic_HashSet_1_Fixture_Point_ctor(set, nullptr);
    auto* map = New<System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean_t>(
        kType_System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean);
    System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean_ctor(map, nullptr);
    // Keyed by the two coordinates, it serves as the model for both collections. emplace keeps the
    // first flag and tells whether the key was new.
    std::map<std::pair<float, float>, bool> reference;
    for (int i = 0; i < 60; ++i)
    {
        // x repeats every 13 steps and y every 7, so a pair would come back only after 91 steps,
        // and the 60 passes give 60 different keys. Many of them share an x or a y, so a hash or
        // comparison over one field would not do.
        const Fixture_Point_t p = P(static_cast<float>(i % 13), static_cast<float>(i % 7) * 0.5f);
        const bool isNew = reference.emplace(std::make_pair(p.x, p.y), i % 2 == 0).second;
        EXPECT_EQ(System_Collections_Generic_HashSet_1_Fixture_Point_Add_T(set, p, nullptr), isNew) << i;
        if (isNew)
            System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean_Add_TKey_TValue(map, p, i % 2 == 0, nullptr);
    }
    EXPECT_EQ(System_Collections_Generic_HashSet_1_Fixture_Point_get_Count(set, nullptr),
              static_cast<int32_t>(reference.size()));
    EXPECT_EQ(System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean_get_Count(map, nullptr),
              static_cast<int32_t>(reference.size()));
    for (const auto& [xy, flag] : reference)
    {
        // Starts as the opposite of the expected flag, so the check passes only if TryGetValue
        // wrote to it.
        bool value = !flag;
        EXPECT_TRUE(System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean_TryGetValue_TKey_TValueRef(
            map, P(xy.first, xy.second), &value, nullptr));
        EXPECT_EQ(value, flag);
        EXPECT_TRUE(
            System_Collections_Generic_HashSet_1_Fixture_Point_Contains_T(set, P(xy.first, xy.second), nullptr));
    }
    // Every x that was stored is a whole number, so this point cannot be in the set.
    EXPECT_FALSE(System_Collections_Generic_HashSet_1_Fixture_Point_Contains_T(set, P(0.25f, 0), nullptr));
    std::vector<Fixture_Point_t> keys = Unboxed<Fixture_Point_t>(
        Enumerate(AsObject(System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean_get_Keys(map, nullptr))));
    // An ASSERT, since the next lines index the vector.
    ASSERT_EQ(keys.size(), reference.size());
    EXPECT_TRUE(keys[0] == P(0, 0)); // insertion order
    // The step i = 1 made (1, 0.5), the second key added.
    EXPECT_TRUE(keys[1] == P(1, 0.5f));
    EXPECT_EQ(Enumerate(AsObject(set)).size(), reference.size());
}

// Runs a dictionary whose key and value differ in size, and a queue of structs that is filled and
// emptied in turns.
TEST_F(CorlibCollectionTest, ProgramDictionaryAndQueueOfOtherValueTypes)
{
    auto* d = New<System_Collections_Generic_Dictionary_2_Int32_Double_t>(
        kType_System_Collections_Generic_Dictionary_2_Int32_Double);
    System_Collections_Generic_Dictionary_2_Int32_Double_ctor(d, nullptr);
    for (int32_t i = 0; i < 10; ++i)
        System_Collections_Generic_Dictionary_2_Int32_Double_Add_TKey_TValue(d, i * 3, i + 0.25, nullptr);
    // The key 9 was added at i = 3, so its value is 3.25.
    EXPECT_EQ(System_Collections_Generic_Dictionary_2_Int32_Double_get_Item_TKey(d, 9, nullptr), 3.25);
    std::vector<std::string> printed;
    for (ManagedObject* box : Enumerate(AsObject(d)))
    {
        EXPECT_EQ(box->klass, ZentuTypeFromIndex(kType_System_Collections_Generic_KeyValuePair_2_Int32_Double));
        auto* pair = static_cast<System_Collections_Generic_KeyValuePair_2_Int32_Double_t*>(ZentuUnbox(box));
        // ToString takes the address of the pair inside the box, so nothing is copied before
        // printing.
        printed.push_back(Text(System_Collections_Generic_KeyValuePair_2_Int32_Double_ToString(pair, nullptr)));
    }
    ASSERT_EQ(printed.size(), 10u);
    EXPECT_EQ(printed[0], "[0, 0.25]");
    EXPECT_EQ(printed[9], "[27, 9.25]");
    std::vector<double> values = Unboxed<double>(
        Enumerate(AsObject(System_Collections_Generic_Dictionary_2_Int32_Double_get_Values(d, nullptr))));
    EXPECT_EQ(values.front(), 0.25);
    EXPECT_EQ(values.back(), 9.25);
    EXPECT_TRUE(System_Collections_Generic_Dictionary_2_Int32_Double_ContainsValue_TValue(d, 5.25, nullptr));

    // A queue of structs that wraps and grows.
    auto* q =
        New<System_Collections_Generic_Queue_1_Fixture_Point_t>(kType_System_Collections_Generic_Queue_1_Fixture_Point);
    // A plain vector follows each step of the queue: added at the back, taken from the front.
    std::vector<Fixture_Point_t> expected;
    for (int i = 0; i < 20; ++i)
    {
        System_Collections_Generic_Queue_1_Fixture_Point_Enqueue_T(q, P(i, i * 2), nullptr);
        expected.push_back(P(i, i * 2));
        // Takes one out at i = 0, 3, 6 up to 18, seven in all, so 13 of the 20 points are left and
        // the first is (7, 14). The front keeps moving while the queue fills, which makes growth
        // meet a front that is not at slot 0.
        if (i % 3 == 0)
        {
            EXPECT_TRUE(System_Collections_Generic_Queue_1_Fixture_Point_Dequeue(q, nullptr) == expected.front());
            expected.erase(expected.begin());
        }
    }
    EXPECT_EQ(ElementSize(q->_array), sizeof(Fixture_Point_t));
    std::vector<Fixture_Point_t> walked = Unboxed<Fixture_Point_t>(Enumerate(AsObject(q)));
    // std::equal below takes only the start of the expected range and trusts it to be as long, so
    // the sizes must match first.
    ASSERT_EQ(walked.size(), expected.size());
    // The lambda is written in this file's scope, so its == finds the operator defined above. The
    // plain form of std::equal would look for one from inside the standard library.
    EXPECT_TRUE(std::equal(walked.begin(), walked.end(), expected.begin(),
                           [](const Fixture_Point_t& a, const Fixture_Point_t& b) { return a == b; }));
    // The last point added, which no dequeue has reached.
    EXPECT_TRUE(System_Collections_Generic_Queue_1_Fixture_Point_Contains_T(q, P(19, 38), nullptr));
}

// Instances that only the program's declarations name, with no body file of their own: the bodies zentu-gen
// writes over the class library's class templates, reached through the typed helpers.
TEST_F(CorlibCollectionTest, InstancesOnlyDeclaredRunTheClassLibrarysTemplates)
{
    // HashSet<double>: NaN equals NaN (whatever its sign bit), 0 equals -0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The New_, Call_ and Cast_ helpers take no type index and no hidden method argument, unlike
    // the direct calls in the tests above.
    auto* reals = New_System_Collections_Generic_HashSet_1_Double();
    // A value and whether Add should take it as new, given the rows before it.
    struct AddCase
    {
        double value;
        bool joins;
    };
    // The order matters: each false row repeats, by Double's rules, a value added just before it.
    // Three values join, 0, NaN and 1.5, which is the count checked below.
    const AddCase adds[] = {{0.0, true}, {-0.0, false}, {nan, true}, {-nan, false}, {1.5, true}, {1.5, false}};
    for (const AddCase& c : adds)
        EXPECT_EQ(Call_System_Collections_Generic_HashSet_1_Double_Add_T(reals, c.value), c.joins) << c.value;
    EXPECT_EQ(Call_System_Collections_Generic_HashSet_1_Double_get_Count(reals), 3);
    // Remove is given the other sign of NaN and must still find the stored one, which is then gone
    // for either sign.
    EXPECT_TRUE(Call_System_Collections_Generic_HashSet_1_Double_Remove_T(reals, -nan));
    EXPECT_FALSE(Call_System_Collections_Generic_HashSet_1_Double_Contains_T(reals, nan));
    EXPECT_TRUE(Call_System_Collections_Generic_HashSet_1_Double_Contains_T(reals, -0.0));
    EXPECT_EQ(ElementSize(reals->_slots), sizeof(double));
    // The NaN was added between the two, so the walk has to skip its freed slot.
    EXPECT_EQ(Unboxed<double>(Enumerate(AsObject(reals))), (std::vector<double>{0.0, 1.5})); // slot order

    // Stack<Point>: top to bottom, whole structs.
    auto* points = New_System_Collections_Generic_Stack_1_Fixture_Point();
    for (int i = 1; i <= 3; ++i)
        Call_System_Collections_Generic_Stack_1_Fixture_Point_Push_T(points, P(i, -i));
    EXPECT_EQ(ElementSize(points->_array), sizeof(Fixture_Point_t));
    std::vector<Fixture_Point_t> walked = Unboxed<Fixture_Point_t>(Enumerate(AsObject(points)));
    ASSERT_EQ(walked.size(), 3u);
    EXPECT_TRUE(walked[0] == P(3, -3) && walked[2] == P(1, -1));
    // Pop returns the top and removes it, so Peek then shows the point below. The two Contains
    // checks confirm that (3, -3) has left and (1, -1) has stayed.
    EXPECT_TRUE(Call_System_Collections_Generic_Stack_1_Fixture_Point_Pop(points) == P(3, -3));
    EXPECT_TRUE(Call_System_Collections_Generic_Stack_1_Fixture_Point_Peek(points) == P(2, -2));
    EXPECT_TRUE(Call_System_Collections_Generic_Stack_1_Fixture_Point_Contains_T(points, P(1, -1)));
    EXPECT_FALSE(Call_System_Collections_Generic_Stack_1_Fixture_Point_Contains_T(points, P(3, -3)));

    // Queue<short>: front to back, two-byte elements.
    auto* shorts = New_System_Collections_Generic_Queue_1_Int16();
    // None of these values fits in one byte, so a copy of a single byte per element would show.
    for (int16_t v : {1000, -2000, 3000})
        Call_System_Collections_Generic_Queue_1_Int16_Enqueue_T(shorts, v);
    EXPECT_EQ(Call_System_Collections_Generic_Queue_1_Int16_Dequeue(shorts), 1000);
    EXPECT_EQ(Call_System_Collections_Generic_Queue_1_Int16_Peek(shorts), -2000);
    EXPECT_EQ(ElementSize(shorts->_array), sizeof(int16_t));
    // 1000 has been dequeued and Peek took nothing, so two elements remain, from the front.
    EXPECT_EQ(Unboxed<int16_t>(Enumerate(AsObject(shorts))), (std::vector<int16_t>{-2000, 3000}));

    // Comparer<short>.Default and EqualityComparer<short>.Default: made once, of the default classes.
    auto* order = Call_System_Collections_Generic_Comparer_1_Int16_get_Default();
    // A second request must return the same object, not merely one of the same class.
    EXPECT_EQ(Call_System_Collections_Generic_Comparer_1_Int16_get_Default(), order);
    EXPECT_EQ(AsObject(order)->klass, ZentuTypeFromIndex(kType_System_Collections_Generic_DefaultComparer_1_Int16));
    auto* equality = Call_System_Collections_Generic_EqualityComparer_1_Int16_get_Default();
    EXPECT_EQ(Call_System_Collections_Generic_EqualityComparer_1_Int16_get_Default(), equality);
    EXPECT_EQ(AsObject(equality)->klass,
              ZentuTypeFromIndex(kType_System_Collections_Generic_DefaultEqualityComparer_1_Int16));
    // The defaults come back typed as their base class, so they are cast before the methods of the
    // derived class are called by virtual dispatch.
    auto* defaultOrder = Cast_System_Collections_Generic_DefaultComparer_1_Int16(order);
    auto* defaultEquality = Cast_System_Collections_Generic_DefaultEqualityComparer_1_Int16(equality);
    // Holds only the sign of the order, because a comparison may return any positive or negative
    // number.
    struct ShortCase
    {
        int16_t a, b;
        int32_t sign;
    };
    // The two extremes are 65535 apart, more than an int16_t can hold, so a difference cut to 16
    // bits would come out as -1 with the wrong sign.
    const ShortCase cases[] = {{-5, 3, -1}, {3, 3, 0}, {INT16_MAX, INT16_MIN, 1}, {INT16_MIN, -1, -1}};
    for (const ShortCase& c : cases)
    {
        const int32_t compared =
            CallVirtual_System_Collections_Generic_DefaultComparer_1_Int16_Compare_T_T(defaultOrder, c.a, c.b);
        // Reduces the result to -1, 0 or 1 before comparing: 8 gives 1 and -8 gives -1.
        EXPECT_EQ((compared > 0) - (compared < 0), c.sign) << c.a << " " << c.b;
        // Equality must agree with the order, being true exactly where the sign is 0.
        EXPECT_EQ(CallVirtual_System_Collections_Generic_DefaultEqualityComparer_1_Int16_Equals_T_T(defaultEquality,
                                                                                                    c.a, c.b),
                  c.sign == 0)
            << c.a << " " << c.b;
    }
}

// Uses a struct with its own idea of equality, first boxed in collections of objects and then
// unboxed in collections of the struct. Identity or a comparison of bits would give different
// answers in both halves.
TEST_F(CorlibCollectionTest, BoxedValuesInReferenceCollectionsUseTheirOwnEquals)
{
    // Residue's Equals and GetHashCode take the unboxed value; ids equal modulo 10 are equal.
    auto tag = [](int32_t id)
    {
        Fixture_Residue_t value{id};
        return ZentuBox(ZentuTypeFromIndex(kType_Fixture_Residue), &value);
    };
    auto* set = New<System_Collections_Generic_HashSet_1_Object_t>(kType_System_Collections_Generic_HashSet_1_Object);
    System_Collections_Generic_HashSet_1_Object_ctor(set, nullptr);
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Object_Add_T(set, tag(3), nullptr));
    // 13 and 3 both leave 3 when divided by 10, so the set already has it. Their hash codes must
    // match too, or the lookup would not get as far as Equals.
    EXPECT_FALSE(System_Collections_Generic_HashSet_1_Object_Add_T(set, tag(13), nullptr));
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Object_Contains_T(set, tag(23), nullptr));
    EXPECT_FALSE(System_Collections_Generic_HashSet_1_Object_Contains_T(set, tag(4), nullptr));
    auto* d = New<System_Collections_Generic_Dictionary_2_Object_Int32_t>(
        kType_System_Collections_Generic_Dictionary_2_Object_Int32);
    System_Collections_Generic_Dictionary_2_Object_Int32_ctor(d, nullptr);
    System_Collections_Generic_Dictionary_2_Object_Int32_Add_TKey_TValue(d, tag(7), 70, nullptr);
    // 17 finds the entry stored under 7.
    EXPECT_EQ(System_Collections_Generic_Dictionary_2_Object_Int32_get_Item_TKey(d, tag(17), nullptr), 70);
    auto* list = New<System_Collections_Generic_List_1_Object_t>(kType_System_Collections_Generic_List_1_Object);
    System_Collections_Generic_List_1_Object_Add_T(list, tag(1), nullptr);
    System_Collections_Generic_List_1_Object_Add_T(list, tag(2), nullptr);
    // 12 equals the element 2, at index 1, and not the element 1 at index 0.
    EXPECT_EQ(System_Collections_Generic_List_1_Object_IndexOf_T(list, tag(12), nullptr), 1);

    // Boxed primitives through their own Equals, GetHashCode and IComparable.CompareTo.
    auto boxInt = [](int32_t v) { return ZentuBox(ZentuTypeFromIndex(kType_System_Int32), &v); };
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Object_Add_T(set, boxInt(42), nullptr));
    EXPECT_FALSE(System_Collections_Generic_HashSet_1_Object_Add_T(set, boxInt(42), nullptr));
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Object_Contains_T(set, boxInt(42), nullptr));
    auto* order = reinterpret_cast<System_Collections_Generic_DefaultComparer_1_Object_t*>(
        System_Collections_Generic_Comparer_1_Object_get_Default(nullptr));
    // Only the signs are checked for unequal values, since CompareTo promises no more than that.
    EXPECT_LT(System_Collections_Generic_DefaultComparer_1_Object_Compare_T_T(order, boxInt(1), boxInt(2), nullptr), 0);
    EXPECT_GT(System_Collections_Generic_DefaultComparer_1_Object_Compare_T_T(order, boxInt(7), boxInt(-7), nullptr),
              0);
    EXPECT_EQ(System_Collections_Generic_DefaultComparer_1_Object_Compare_T_T(order, boxInt(3), boxInt(3), nullptr), 0);

    // Collections over the struct itself reach the same overrides; Point, without them, compares bits.
    auto* residues = New<System_Collections_Generic_List_1_Fixture_Residue_t>(
        kType_System_Collections_Generic_List_1_Fixture_Residue);
    System_Collections_Generic_List_1_Fixture_Residue_Add_T(residues, Fixture_Residue_t{5}, nullptr);
    System_Collections_Generic_List_1_Fixture_Residue_Add_T(residues, Fixture_Residue_t{6}, nullptr);
    // 16 matches the 6 at index 1, where a comparison of bits would find nothing. 7 leaves a
    // remainder that neither element has.
    EXPECT_EQ(System_Collections_Generic_List_1_Fixture_Residue_IndexOf_T(residues, Fixture_Residue_t{16}, nullptr), 1);
    EXPECT_FALSE(System_Collections_Generic_List_1_Fixture_Residue_Contains_T(residues, Fixture_Residue_t{7}, nullptr));
    auto* residueSet = New<System_Collections_Generic_HashSet_1_Fixture_Residue_t>(
        kType_System_Collections_Generic_HashSet_1_Fixture_Residue);
    System_Collections_Generic_HashSet_1_Fixture_Residue_ctor(residueSet, nullptr);
    // The ids 0 to 34 have only ten different remainders, so just the first ten are kept.
    for (int32_t id = 0; id < 35; ++id)
        System_Collections_Generic_HashSet_1_Fixture_Residue_Add_T(residueSet, Fixture_Residue_t{id}, nullptr);
    EXPECT_EQ(System_Collections_Generic_HashSet_1_Fixture_Residue_get_Count(residueSet, nullptr), 10);
    // 99 leaves 9, so this removes the stored 9, and the next check finds it gone.
    EXPECT_TRUE(
        System_Collections_Generic_HashSet_1_Fixture_Residue_Remove_T(residueSet, Fixture_Residue_t{99}, nullptr));
    EXPECT_FALSE(
        System_Collections_Generic_HashSet_1_Fixture_Residue_Contains_T(residueSet, Fixture_Residue_t{9}, nullptr));
    auto* comparer = reinterpret_cast<System_Collections_Generic_DefaultEqualityComparer_1_Fixture_Residue_t*>(
        System_Collections_Generic_EqualityComparer_1_Fixture_Residue_get_Default(nullptr));
    EXPECT_TRUE(System_Collections_Generic_DefaultEqualityComparer_1_Fixture_Residue_Equals_T_T(
        comparer, Fixture_Residue_t{4}, Fixture_Residue_t{14}, nullptr));
    // The default comparer must return the struct's own hash, 23 modulo 10, and not one made from
    // its bytes.
    EXPECT_EQ(System_Collections_Generic_DefaultEqualityComparer_1_Fixture_Residue_GetHashCode_T(
                  comparer, Fixture_Residue_t{23}, nullptr),
              3);
}

// A dictionary over a struct key with its own Equals and GetHashCode (ids equal modulo 10) and 2-byte
// values, an instance no body file writes: its key collisions, refusals and views.
TEST_F(CorlibCollectionTest, ProgramDictionaryOfResidueKeysUsesTheirOverrides)
{
    using Map = System_Collections_Generic_Dictionary_2_Fixture_Residue_Int16_t;
    // Inside this test Map is the local alias and hides the cast function of the same name above.
    auto* d = New<Map>(kType_System_Collections_Generic_Dictionary_2_Fixture_Residue_Int16);
    Call_System_Collections_Generic_Dictionary_2_Fixture_Residue_Int16_ctor(d);
    auto key = [](int32_t id) { return Fixture_Residue_t{id}; };
    Call_System_Collections_Generic_Dictionary_2_Fixture_Residue_Int16_Add_TKey_TValue(d, key(3), 1);
    // 13 equals the stored key 3, so this replaces the value 1 with 2 and adds no entry. The
    // lookup with 23 then reads the 2.
    Call_System_Collections_Generic_Dictionary_2_Fixture_Residue_Int16_set_Item_TKey_TValue(d, key(13), 2);
    EXPECT_EQ(Call_System_Collections_Generic_Dictionary_2_Fixture_Residue_Int16_get_Count(d), 1) << "13 is 3's key";
    EXPECT_EQ(Call_System_Collections_Generic_Dictionary_2_Fixture_Residue_Int16_get_Item_TKey(d, key(23)), 2);
    // Add, unlike the indexer, refuses an equal key: 33 meets the stored 3 and must raise.
    EXPECT_EQ(
        zentu::test::Raised(
            [&] { Call_System_Collections_Generic_Dictionary_2_Fixture_Residue_Int16_Add_TKey_TValue(d, key(33), 5); }),
        "ArgumentException: An item with the same key has already been added.");
    // No stored key leaves 4, so the indexer has nothing to return and raises.
    EXPECT_EQ(zentu::test::Raised(
                  [&] { Call_System_Collections_Generic_Dictionary_2_Fixture_Residue_Int16_get_Item_TKey(d, key(4)); }),
              "KeyNotFoundException: The given key was not present in the dictionary.");
    // 43 stands for the stored 3 as well, so removing it empties the dictionary for the part that
    // follows.
    EXPECT_TRUE(Call_System_Collections_Generic_Dictionary_2_Fixture_Residue_Int16_Remove_TKey(d, key(43)));
    EXPECT_EQ(Call_System_Collections_Generic_Dictionary_2_Fixture_Residue_Int16_get_Count(d), 0);

    const int16_t values[] = {-7, 300, 8};
    // The ids leave 5, 6 and 7, so none of the three collide. 300 needs both bytes of its value,
    // which shows whether values are stored whole.
    const int32_t ids[] = {5, 16, 27};
    for (int i = 0; i < 3; ++i)
        Call_System_Collections_Generic_Dictionary_2_Fixture_Residue_Int16_Add_TKey_TValue(d, key(ids[i]), values[i]);
    // 36 leaves 6 and so finds the key 16.
    EXPECT_TRUE(Call_System_Collections_Generic_Dictionary_2_Fixture_Residue_Int16_ContainsKey_TKey(d, key(36)));
    EXPECT_FALSE(Call_System_Collections_Generic_Dictionary_2_Fixture_Residue_Int16_ContainsValue_TValue(d, 9));
    EXPECT_EQ(Unboxed<int16_t>(Enumerate(
                  AsObject(Call_System_Collections_Generic_Dictionary_2_Fixture_Residue_Int16_get_Values(d)))),
              (std::vector<int16_t>{-7, 300, 8}));
    std::vector<int32_t> keyIds;
    for (const Fixture_Residue_t& k : Unboxed<Fixture_Residue_t>(
             Enumerate(AsObject(Call_System_Collections_Generic_Dictionary_2_Fixture_Residue_Int16_get_Keys(d)))))
        keyIds.push_back(k.m_Id);
    // The view gives back the ids as they were stored, 5, 16 and 27, not their remainders.
    EXPECT_EQ(keyIds, (std::vector<int32_t>{5, 16, 27}));

    auto* valueView = Call_System_Collections_Generic_Dictionary_2_Fixture_Residue_Int16_get_Values(d);
    // Two elements longer than needed. Copying three values from index 1 must leave the first and
    // the last at the 0 they had when the array was made.
    ManagedArray* copy = ZentuArrayNewFromElementClass(ZentuClassFromName(nullptr, "System", "Int16"), 5);
    Call_System_Collections_Generic_Dictionary_2_ValueCollection_Fixture_Residue_Int16_CopyTo_TValueArray_Int32(
        valueView, copy, 1);
    // Reads the array's storage directly as int16_t, so values written with a wrong stride would
    // land in the wrong places.
    const auto* copied = static_cast<const int16_t*>(ZentuArrayGetElementAddress(copy, sizeof(int16_t), 0));
    EXPECT_EQ(std::vector<int16_t>(copied, copied + 5), (std::vector<int16_t>{0, -7, 300, 8, 0}));
    // Add is reached through the view's explicit ICollection<TValue> method. The view only mirrors
    // the dictionary, so the call must raise instead of adding.
    EXPECT_EQ(
        zentu::test::Raised(
            [&]
            {
                Call_System_Collections_Generic_Dictionary_2_ValueCollection_Fixture_Residue_Int16_System_Collections_Generic_ICollectionU3CTValueU3E_Add_TValue(
                    valueView, 1);
            }),
        "NotSupportedException: Mutating a value collection derived from a dictionary is not allowed.");
}
} // namespace

} // namespace corlib_collection_tests
