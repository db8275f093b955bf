// System.Collections.Generic.List<T>: its members and its enumeration through its interfaces.
#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_list_tests
{

using namespace zentu::test::corlib;

namespace
{

// Used where a test allocates a List<int> and then runs one of its constructors by hand.
ManagedClass* ListOf(int32_t typeIndex) { return ZentuTypeFromIndex(typeIndex); }

// Each step builds on the one before. The adds give 5 to 10, the insert makes it 4, 5, 6, 7, 8, 9,
// 10, RemoveAt(3) drops the 7 and Remove(10) drops the tail. That leaves 4, 5, 6, 8, 9, so
// changing one step shifts the expected values, the index of 8 and the Contains checks.
TEST_F(CorlibTest, ListOfInt32Operations)
{
    // Allocation and construction are two separate steps: the object exists after the first call,
    // and the constructor is then run on it explicitly.
    auto* list = reinterpret_cast<System_Collections_Generic_List_1_Int32_t*>(
        ZentuObjectNew(ListOf(kType_System_Collections_Generic_List_1_Int32)));
    System_Collections_Generic_List_1_Int32_ctor(list, nullptr);
    for (int32_t v : {5, 6, 7, 8, 9, 10})
        System_Collections_Generic_List_1_Int32_Add_T(list, v, nullptr);
    System_Collections_Generic_List_1_Int32_Insert_Int32_T(list, 0, 4, nullptr);
    System_Collections_Generic_List_1_Int32_RemoveAt_Int32(list, 3, nullptr); // removes 7
    EXPECT_TRUE(System_Collections_Generic_List_1_Int32_Remove_T(list, 10, nullptr));
    // A value that is not there makes Remove return false and leaves the five elements as they
    // are, which the comparison below relies on.
    EXPECT_FALSE(System_Collections_Generic_List_1_Int32_Remove_T(list, 42, nullptr));
    std::vector<int32_t> values;
    for (int32_t i = 0; i < System_Collections_Generic_List_1_Int32_get_Count(list, nullptr); ++i)
        values.push_back(System_Collections_Generic_List_1_Int32_get_Item_Int32(list, i, nullptr));
    EXPECT_EQ(values, (std::vector<int32_t>{4, 5, 6, 8, 9}));
    EXPECT_EQ(System_Collections_Generic_List_1_Int32_IndexOf_T(list, 8, nullptr), 3);
    EXPECT_TRUE(System_Collections_Generic_List_1_Int32_Contains_T(list, 9, nullptr));
    EXPECT_FALSE(System_Collections_Generic_List_1_Int32_Contains_T(list, 7, nullptr));
    // The backing array has to carry the runtime class of a one-dimensional int array, the same
    // class object that a lookup by name gives, since class pointers are compared here.
    EXPECT_EQ(list->_items->object.klass, ZentuClassGetArrayClass(ZentuClassFromName(nullptr, "System", "Int32"), 1));

    // Calls with an index just outside the valid range. The lambdas capture nothing, so they
    // convert to plain function pointers and get the list as their argument. They read _size when
    // they run, so with five elements the bad get index is 5. Inserting at Count is a legal
    // append, which is why that row uses Count + 1, here 6.
    struct Bad
    {
        const char* what;
        void (*call)(System_Collections_Generic_List_1_Int32_t*);
    } bad[] = {
        {"get -1", [](auto* l) { System_Collections_Generic_List_1_Int32_get_Item_Int32(l, -1, nullptr); }},
        {"get Count", [](auto* l) { System_Collections_Generic_List_1_Int32_get_Item_Int32(l, l->_size, nullptr); }},
        {"set Count",
         [](auto* l) { System_Collections_Generic_List_1_Int32_set_Item_Int32_T(l, l->_size, 1, nullptr); }},
        {"insert past Count",
         [](auto* l) { System_Collections_Generic_List_1_Int32_Insert_Int32_T(l, l->_size + 1, 1, nullptr); }},
        {"remove at Count",
         [](auto* l) { System_Collections_Generic_List_1_Int32_RemoveAt_Int32(l, l->_size, nullptr); }},
    };
    // The rows share one list, so a call that altered it before raising would move the boundary
    // for the rows after it.
    for (const Bad& c : bad)
        EXPECT_EQ(CaughtClass([&] { c.call(list); }), "ArgumentOutOfRangeException") << c.what;

    // The version is read before Clear and compared only for being different, so the test does not
    // fix how far it moves. An enumerator depends on that change to notice that its list was
    // emptied.
    const int32_t version = list->_version;
    System_Collections_Generic_List_1_Int32_Clear(list, nullptr);
    EXPECT_EQ(System_Collections_Generic_List_1_Int32_get_Count(list, nullptr), 0);
    EXPECT_NE(list->_version, version);
}

// A list made with room for n elements holds an array of n from the start; the capacity follows the
// storage, can be set to any size from the count up and keeps the elements; below 0 or the count it raises.
TEST_F(CorlibTest, ListCapacityFromTheConstructorAndTheProperty)
{
    // Allocates and constructs in one go. With a capacity of -1 the constructor raises out of this
    // lambda, so the caller has to wrap it in CaughtClass.
    auto newList = [](int32_t capacity)
    {
        auto* list = reinterpret_cast<System_Collections_Generic_List_1_Int32_t*>(
            ZentuObjectNew(ListOf(kType_System_Collections_Generic_List_1_Int32)));
        System_Collections_Generic_List_1_Int32_ctor_Int32(list, capacity, nullptr);
        return list;
    };
    // The array must be exactly as long as asked: 1 is not raised to some minimum, and 300 is not
    // rounded up to a power of two.
    struct Made
    {
        int32_t capacity;
        int32_t arrayLength;
    } made[] = {{0, 0}, {1, 1}, {300, 300}};
    for (const Made& m : made)
    {
        auto* list = newList(m.capacity);
        EXPECT_EQ(System_Collections_Generic_List_1_Int32_get_Capacity(list, nullptr), m.arrayLength) << m.capacity;
        // A list without storage may hold a null array, so null counts as length 0 and the length
        // is not read through it.
        EXPECT_EQ(list->_items != nullptr ? int32_t(list->_items->length) : 0, m.arrayLength) << m.capacity;
        EXPECT_EQ(System_Collections_Generic_List_1_Int32_get_Count(list, nullptr), 0) << m.capacity;
    }
    EXPECT_EQ(CaughtClass([&] { newList(-1); }), "ArgumentOutOfRangeException");

    // Starts with room for two, so the third Add has to grow the array from 2 to 4 while 3 and 1
    // are already in it.
    auto* list = newList(2);
    for (int32_t v : {3, 1, 4})
        System_Collections_Generic_List_1_Int32_Add_T(list, v, nullptr);
    // Growing past two doubles the storage.
    EXPECT_EQ(System_Collections_Generic_List_1_Int32_get_Capacity(list, nullptr), 4);
    // The setter replaces the array with one of exactly the asked length, first larger than needed
    // and then down to 3, which equals the count and is the smallest size allowed.
    System_Collections_Generic_List_1_Int32_set_Capacity_Int32(list, 10, nullptr);
    EXPECT_EQ(int32_t(list->_items->length), 10);
    System_Collections_Generic_List_1_Int32_set_Capacity_Int32(list, 3, nullptr);
    EXPECT_EQ(int32_t(list->_items->length), 3);
    // The elements have now been through one automatic growth and two explicit resizes, and have
    // to come out in the order they were added.
    std::vector<int32_t> values;
    for (int32_t i = 0; i < System_Collections_Generic_List_1_Int32_get_Count(list, nullptr); ++i)
        values.push_back(System_Collections_Generic_List_1_Int32_get_Item_Int32(list, i, nullptr));
    EXPECT_EQ(values, (std::vector<int32_t>{3, 1, 4}));
    // Two is one below the count of three, so accepting it would have to drop an element.
    EXPECT_EQ(CaughtClass([&] { System_Collections_Generic_List_1_Int32_set_Capacity_Int32(list, 2, nullptr); }),
              "ArgumentOutOfRangeException");
    EXPECT_EQ(int32_t(list->_items->length), 3) << "a refused capacity leaves the storage";
}

// Covers what differs for reference elements: equality goes through the element's own Equals, null
// is a valid element, and the strings must outlive a garbage collection.
TEST_F(CorlibTest, ListOfReferencesUsesEqualsAndKeepsItsElementClass)
{
    // List<object>, the shared code every reference list runs; its array is of the list's own element class.
    ManagedClass* listOfString =
        ZentuClassFromType(ZentuMetadataGetTypeFromTypeIndex(kType_System_Collections_Generic_List_1_Object));
    ASSERT_NE(listOfString, nullptr);
    // No constructor is called on this list, so Add has to work from the state that allocation
    // leaves.
    auto* list = reinterpret_cast<System_Collections_Generic_List_1_Object_t*>(ZentuObjectNew(listOfString));
    ManagedString* hello = S("hello");
    System_Collections_Generic_List_1_Object_Add_T(list, reinterpret_cast<ManagedObject*>(hello), nullptr);
    System_Collections_Generic_List_1_Object_Add_T(list, nullptr, nullptr);
    // An equal string that is another object is found through String.Equals.
    EXPECT_EQ(
        System_Collections_Generic_List_1_Object_IndexOf_T(list, reinterpret_cast<ManagedObject*>(S("hello")), nullptr),
        0);
    // Null is searched for like a value and matches the null element at index 1, so the search
    // must cope with null as the argument.
    EXPECT_EQ(System_Collections_Generic_List_1_Object_IndexOf_T(list, nullptr, nullptr), 1);
    // This search matches nothing, so it passes over the null element as well and has to compare
    // it without failing.
    EXPECT_FALSE(System_Collections_Generic_List_1_Object_Contains_T(list, reinterpret_cast<ManagedObject*>(S("other")),
                                                                     nullptr));
    // Collects between storing and reading, so element 0 is read from the list's array after the
    // collector has run and must still be the intact string.
    ZentuGcCollect();
    EXPECT_EQ(Text(reinterpret_cast<ManagedString*>(
                  System_Collections_Generic_List_1_Object_get_Item_Int32(list, 0, nullptr))),
              "hello");
    // The class was made from the List<object> type, so the array's element type must be that of
    // System.Object.
    EXPECT_EQ(ZentuClassGetElementType(list->_items->object.klass),
              ZentuClassFromName(nullptr, "System", "Object")->byvalType);

    // Object's own Equals is called directly, not through the vtable, and compares identity: a Dog
    // equals itself, while a second new Dog of the same class does not.
    ManagedObject* dog = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog));
    EXPECT_TRUE(System_Object_Equals_Object(reinterpret_cast<System_Object_t*>(dog), dog, nullptr));
    EXPECT_FALSE(System_Object_Equals_Object(reinterpret_cast<System_Object_t*>(dog),
                                             ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog)), nullptr));
}

namespace
{

// The method in an interface's slot of the object's class, as a caller through the interface finds it.
const ZentuMethod* InterfaceMethod(ManagedObject* object, ManagedClass* interfaceClass, uint16_t slot)
{
    // An interface's methods sit in the class's vtable as one block, and slot counts from the
    // start of that block: offset 4 and slot 1 would read vtable[5]. A negative offset means that
    // the class lacks the interface. EXPECT_GE records that but does not stop, so null is returned
    // instead of indexing the table with it, and callers must check for it.
    const int32_t offset = ZentuClassGetInterfaceOffset(object->klass, interfaceClass);
    EXPECT_GE(offset, 0) << interfaceClass->name;
    return offset < 0 ? nullptr : object->klass->vtable[offset + slot];
}

// Calls an instance method without parameters that returns a reference. The cast must match the
// native signature, with the object first and the method last. Here the method itself is passed,
// where the direct calls in these tests pass null. m is dereferenced, so it must not be null.
ManagedObject* CallObject(ManagedObject* object, const ZentuMethod* m)
{
    return reinterpret_cast<ManagedObject* (*)(ManagedObject*, const ZentuMethod*)>(m->methodPointer)(object, m);
}

// The same call for a method that returns bool. It is kept separate because calling through a
// function type with the wrong return type is undefined.
bool CallBool(ManagedObject* object, const ZentuMethod* m)
{
    return reinterpret_cast<bool (*)(ManagedObject*, const ZentuMethod*)>(m->methodPointer)(object, m);
}

// Walks any enumerable through IEnumerable.GetEnumerator, IEnumerator.MoveNext and the boxed Current.
zentu::test::ManagedItems Enumerate(ManagedObject* enumerable)
{
    ManagedClass* enumerableClass = ZentuTypeFromIndex(kType_System_Collections_IEnumerable);
    ManagedClass* enumeratorClass = ZentuTypeFromIndex(kType_System_Collections_IEnumerator);
    zentu::test::ManagedItems items;
    // The enumerable's method is found through the object's runtime class, so this one walk serves
    // List<int>, List<string> and HashSet<int> alike.
    const ZentuMethod* get =
        InterfaceMethod(enumerable, enumerableClass, kSlot_System_Collections_IEnumerable_GetEnumerator);
    // The failed lookup is already recorded by then, so a test that expects an empty result cannot
    // pass by way of this early return.
    if (!get)
        return items;
    ManagedObject* enumerator = CallObject(enumerable, get);
    // Looked up on the enumerator's class, not the collection's, and once before the loop, since
    // the enumerator object stays the same for the whole walk.
    const ZentuMethod* moveNext =
        InterfaceMethod(enumerator, enumeratorClass, kSlot_System_Collections_IEnumerator_MoveNext);
    const ZentuMethod* current =
        InterfaceMethod(enumerator, enumeratorClass, kSlot_System_Collections_IEnumerator_get_Current);
    if (!moveNext || !current)
        return items;
    // MoveNext comes before the first Current because a new enumerator stands before the first
    // element. For an empty collection the first call already returns false.
    while (CallBool(enumerator, moveNext))
        items.push_back(CallObject(enumerator, current));
    EXPECT_FALSE(CallBool(enumerator, moveNext)); // stays at the end
    // Past the end Current has to raise instead of repeating the last element. As this check sits
    // in the helper, each walk that gets this far makes it too.
    EXPECT_EQ(CaughtClass([&] { CallObject(enumerator, current); }), "InvalidOperationException");
    return items;
}

// Copies the values out of boxed ints. The cast does not check the box's type, so this is for
// collections of int alone.
std::vector<int32_t> Ints(const zentu::test::ManagedItems& boxes)
{
    std::vector<int32_t> values;
    for (ManagedObject* box : boxes)
        values.push_back(*static_cast<int32_t*>(ZentuUnbox(box)));
    return values;
}

// The instance of a generic interface over the same arguments as the collection's class.
ManagedClass* InterfaceOver(int32_t typeDefinition, ManagedObject* collection)
{
    // The collection must be an instance of a generic class, because its argument list is read
    // through genericClass. For a List<int> and the definition of IList the result is IList<int>.
    return ZentuGenericClassGetClass(
        ZentuGenericClassGet(typeDefinition, collection->klass->genericClass->context.classInst));
}

TEST_F(CorlibTest, ListEnumeratesInOrderThroughItsInterfaces)
{
    // The value 1 appears twice, so the walk has to go by position and keep duplicates.
    IntList* list = NewIntList({3, 1, 4, 1, 5});
    auto* object = reinterpret_cast<ManagedObject*>(list);
    EXPECT_EQ(Ints(Enumerate(object)), (std::vector<int32_t>{3, 1, 4, 1, 5}));
    EXPECT_TRUE(Enumerate(reinterpret_cast<ManagedObject*>(NewIntList({}))).empty());
    // An offset of 0 or more is what shows that the list's class implements the interface; the
    // offset itself does not matter.
    for (int32_t definition :
         {kTypeDef_System_Collections_Generic_IList_1, kTypeDef_System_Collections_Generic_ICollection_1,
          kTypeDef_System_Collections_Generic_IEnumerable_1})
        EXPECT_GE(ZentuClassGetInterfaceOffset(object->klass, InterfaceOver(definition, object)), 0) << definition;

    // The generic enumerator: IEnumerator<int>.Current unboxed, Reset starts over, Dispose is harmless.
    auto* enumerator = System_Collections_Generic_List_1_Int32_GetEnumerator(list, nullptr);
    auto* enumeratorObject = reinterpret_cast<ManagedObject*>(enumerator);
    // The enumerator comes back as an object with its own class header, so its class and
    // interfaces can be checked like those of any other object.
    EXPECT_EQ(enumeratorObject->klass, ZentuTypeFromIndex(kType_System_Collections_Generic_List_1_Enumerator_Int32));
    // The arguments are taken from the list, not from the enumerator, which gives
    // IEnumerator<int>.
    EXPECT_GE(ZentuClassGetInterfaceOffset(enumeratorObject->klass,
                                           InterfaceOver(kTypeDef_System_Collections_Generic_IEnumerator_1, object)),
              0);
    EXPECT_GE(ZentuClassGetInterfaceOffset(enumeratorObject->klass, ZentuTypeFromIndex(kType_System_IDisposable)), 0);
    // The first step lands on 3 and the second on 1, so Current is 1 below.
    ASSERT_TRUE(System_Collections_Generic_List_1_Enumerator_Int32_MoveNext(enumerator, nullptr));
    ASSERT_TRUE(System_Collections_Generic_List_1_Enumerator_Int32_MoveNext(enumerator, nullptr));
    EXPECT_EQ(System_Collections_Generic_List_1_Enumerator_Int32_get_Current(enumerator, nullptr), 1);
    System_Collections_Generic_List_1_Enumerator_Int32_Reset(enumerator, nullptr);
    // After Reset the enumerator stands before the first element again, where the non-generic
    // Current has to raise until MoveNext is called.
    EXPECT_EQ(CaughtClass(
                  [&]
                  {
                      System_Collections_Generic_List_1_Enumerator_Int32_System_Collections_IEnumerator_get_Current(
                          enumerator, nullptr);
                  }),
              "InvalidOperationException");
    ASSERT_TRUE(System_Collections_Generic_List_1_Enumerator_Int32_MoveNext(enumerator, nullptr));
    EXPECT_EQ(System_Collections_Generic_List_1_Enumerator_Int32_get_Current(enumerator, nullptr), 3);
    // Nothing is checked afterwards; the call just has to return without raising.
    System_Collections_Generic_List_1_Enumerator_Int32_Dispose(enumerator, nullptr);
}

// The enumerator has to notice a change made to its list after it was created. Each row makes one
// change in the middle of a walk and then tries both MoveNext and Reset.
TEST_F(CorlibTest, ListEnumeratorFailsOnceTheListChanged)
{
    struct Case
    {
        const char* name;
        void (*change)(IntList*);
        // True when the change must invalidate a running enumerator. Replacing an element through
        // set_Item counts although the length stays the same, while removing a value that is not
        // there does not.
        bool modifies;
    };
    const Case cases[] = {
        {"nothing", [](IntList*) {}, false},
        {"Add", [](IntList* l) { System_Collections_Generic_List_1_Int32_Add_T(l, 9, nullptr); }, true},
        {"Insert", [](IntList* l) { System_Collections_Generic_List_1_Int32_Insert_Int32_T(l, 0, 9, nullptr); }, true},
        {"RemoveAt", [](IntList* l) { System_Collections_Generic_List_1_Int32_RemoveAt_Int32(l, 0, nullptr); }, true},
        {"Remove found", [](IntList* l) { System_Collections_Generic_List_1_Int32_Remove_T(l, 2, nullptr); }, true},
        {"Remove missing", [](IntList* l) { System_Collections_Generic_List_1_Int32_Remove_T(l, 42, nullptr); }, false},
        {"set_Item", [](IntList* l) { System_Collections_Generic_List_1_Int32_set_Item_Int32_T(l, 1, 7, nullptr); },
         true},
        {"Clear", [](IntList* l) { System_Collections_Generic_List_1_Int32_Clear(l, nullptr); }, true},
        {"read", [](IntList* l) { System_Collections_Generic_List_1_Int32_get_Item_Int32(l, 0, nullptr); }, false},
    };
    for (const Case& c : cases)
    {
        // Each row gets a new list of 1, 2, 3, so no change carries over. The rows depend on these
        // values: Remove finds 2 but not 42, and set_Item writes index 1.
        IntList* list = NewIntList({1, 2, 3});
        auto* enumerator = System_Collections_Generic_List_1_Int32_GetEnumerator(list, nullptr);
        // One step first, so that the change falls inside the walk. After Clear the enumerator
        // stands beyond the new end and must still raise, not just report the end.
        ASSERT_TRUE(System_Collections_Generic_List_1_Enumerator_Int32_MoveNext(enumerator, nullptr));
        c.change(list);
        const std::string expected = c.modifies ? "InvalidOperationException" : "";
        EXPECT_EQ(
            CaughtClass([&] { System_Collections_Generic_List_1_Enumerator_Int32_MoveNext(enumerator, nullptr); }),
            expected)
            << c.name;
        // Reset follows the same rule as MoveNext, so a stale enumerator cannot be revived by
        // starting over.
        EXPECT_EQ(CaughtClass([&] { System_Collections_Generic_List_1_Enumerator_Int32_Reset(enumerator, nullptr); }),
                  expected)
            << c.name;
    }
}

TEST_F(CorlibTest, ListOfStringsEnumeratesWithItsOwnEnumeratorClass)
{
    // A List<string> made at run time over Box<string>'s argument list; it runs the shared code.
    ManagedClass* boxOfString = ZentuClassFromType(ZentuMetadataGetTypeFromTypeIndex(kType_Fixture_Box_1_String));
    // Borrowing the argument list of an existing string instance gives the runtime exactly the
    // arguments needed to build List<string> from its definition.
    const ZentuGenericInst* overString = boxOfString->genericClass->context.classInst;
    ManagedClass* listOfString =
        ZentuGenericClassGetClass(ZentuGenericClassGet(kTypeDef_System_Collections_Generic_List_1, overString));
    // The class must differ from List<object>, even though the native functions called below are
    // those of the object instance.
    ASSERT_NE(listOfString, ZentuTypeFromIndex(kType_System_Collections_Generic_List_1_Object));
    auto* list = reinterpret_cast<System_Collections_Generic_List_1_Object_t*>(ZentuObjectNew(listOfString));
    for (const char* text : {"a", "b", "c"})
        System_Collections_Generic_List_1_Object_Add_T(list, Obj(S(text)), nullptr);
    // A null reference goes in last, to show that the walk yields it as an element and does not
    // stop there.
    System_Collections_Generic_List_1_Object_Add_T(list, nullptr, nullptr);
    std::vector<std::string> texts;
    // The elements are references, so Current returns the strings themselves and nothing is
    // unboxed.
    for (ManagedObject* item : Enumerate(reinterpret_cast<ManagedObject*>(list)))
        texts.push_back(Text(reinterpret_cast<ManagedString*>(item)));
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c", "<null>"}));
    auto* enumerator =
        reinterpret_cast<ManagedObject*>(System_Collections_Generic_List_1_Object_GetEnumerator(list, nullptr));
    // The shared GetEnumerator gets a null method here, so the fact that the elements are strings
    // can come only from the list object. The enumerator must be built over the list's own
    // arguments, not over object.
    EXPECT_EQ(enumerator->klass, ZentuGenericClassGetClass(ZentuGenericClassGet(
                                     kTypeDef_System_Collections_Generic_List_1_Enumerator, overString)));
    EXPECT_NE(enumerator->klass, ZentuTypeFromIndex(kType_System_Collections_Generic_List_1_Enumerator_Object));
    EXPECT_GE(
        ZentuClassGetInterfaceOffset(enumerator->klass, InterfaceOver(kTypeDef_System_Collections_Generic_IEnumerator_1,
                                                                      reinterpret_cast<ManagedObject*>(list))),
        0);
}

TEST_F(CorlibTest, HashSetEnumeratesItsLiveEntries)
{
    using IntSet = System_Collections_Generic_HashSet_1_Int32_t;
    auto* set =
        reinterpret_cast<IntSet*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Collections_Generic_HashSet_1_Int32)));
    System_Collections_Generic_HashSet_1_Int32_ctor(set, nullptr);
    // A set that never held anything has to end at the first MoveNext.
    EXPECT_TRUE(Enumerate(reinterpret_cast<ManagedObject*>(set)).empty());
    for (int32_t v = 0; v < 10; ++v)
        System_Collections_Generic_HashSet_1_Int32_Add_T(set, v * 7, nullptr);
    // Of 0, 7, 14 up to 63 this removes one from the middle, the first and the last, leaving gaps
    // the enumerator has to skip.
    for (int32_t v : {14, 0, 63})
        System_Collections_Generic_HashSet_1_Int32_Remove_T(set, v, nullptr);
    System_Collections_Generic_HashSet_1_Int32_Add_T(set, 100, nullptr); // takes a freed slot
    std::vector<int32_t> values = Ints(Enumerate(reinterpret_cast<ManagedObject*>(set)));
    // Sorted because the order of a set is not part of the check: 100 may sit in a freed slot and
    // so come out before older values.
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int32_t>{7, 21, 28, 35, 42, 49, 56, 100}));

    // As in the list test, one change per row during a walk. Each set holds 1 and 2, so adding 1
    // again or removing 8 changes nothing and must leave the enumerator valid.
    struct Case
    {
        const char* name;
        void (*change)(IntSet*);
        bool modifies;
    };
    const Case cases[] = {
        {"nothing", [](IntSet*) {}, false},
        {"Add new", [](IntSet* s) { System_Collections_Generic_HashSet_1_Int32_Add_T(s, 5, nullptr); }, true},
        {"Add present", [](IntSet* s) { System_Collections_Generic_HashSet_1_Int32_Add_T(s, 1, nullptr); }, false},
        {"Remove found", [](IntSet* s) { System_Collections_Generic_HashSet_1_Int32_Remove_T(s, 1, nullptr); }, true},
        {"Remove missing", [](IntSet* s) { System_Collections_Generic_HashSet_1_Int32_Remove_T(s, 8, nullptr); },
         false},
        {"Clear", [](IntSet* s) { System_Collections_Generic_HashSet_1_Int32_Clear(s, nullptr); }, true},
    };
    for (const Case& c : cases)
    {
        auto* s = reinterpret_cast<IntSet*>(
            ZentuObjectNew(ZentuTypeFromIndex(kType_System_Collections_Generic_HashSet_1_Int32)));
        System_Collections_Generic_HashSet_1_Int32_ctor(s, nullptr);
        System_Collections_Generic_HashSet_1_Int32_Add_T(s, 1, nullptr);
        System_Collections_Generic_HashSet_1_Int32_Add_T(s, 2, nullptr);
        auto* enumerator = System_Collections_Generic_HashSet_1_Int32_GetEnumerator(s, nullptr);
        // One of the two entries is consumed here, so in a row without a change the next MoveNext
        // still has an entry to reach.
        ASSERT_TRUE(System_Collections_Generic_HashSet_1_Enumerator_Int32_MoveNext(enumerator, nullptr));
        c.change(s);
        const std::string expected = c.modifies ? "InvalidOperationException" : "";
        EXPECT_EQ(
            CaughtClass([&] { System_Collections_Generic_HashSet_1_Enumerator_Int32_MoveNext(enumerator, nullptr); }),
            expected)
            << c.name;
    }
}

} // namespace

} // namespace

} // namespace corlib_list_tests
