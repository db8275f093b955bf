// The ICollection<T> members of List, HashSet and the dictionary's key and value collections, called
// through the interface slots as a holder of the interface does.
#include "tests/scripts/corlib/InterfaceTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_collection_interface_tests
{

using namespace zentu::test::interfaces;

namespace
{

// Builds small lists, sets and dictionaries through the runtime's own constructors and Add
// methods, then checks what their collection interfaces copy, refuse and report. An object is
// allocated first and its constructor must run before any other call, because allocation and
// construction are separate steps here. Most checks go through Call, which names an interface, its
// type argument and a method, and yields an Outcome holding the error text, the returned value and
// the method that ran. The last test calls the functions directly, to cover elements of other
// sizes.
template <typename T>
T* New(int32_t typeIndex)
{
    return reinterpret_cast<T*>(ZentuObjectNew(ZentuTypeFromIndex(typeIndex)));
}

using IntList = System_Collections_Generic_List_1_Int32_t;
using IntSet = System_Collections_Generic_HashSet_1_Int32_t;
using IntMap = System_Collections_Generic_Dictionary_2_Int32_Int32_t;

IntList* NewIntList(std::vector<int32_t> values)
{
    auto* list = New<IntList>(kType_System_Collections_Generic_List_1_Int32);
    System_Collections_Generic_List_1_Int32_ctor(list, nullptr);
    // An empty vector leaves the list as its constructor made it, with no Add ever run. The copy
    // of an empty list further down relies on that.
    for (int32_t v : values)
        System_Collections_Generic_List_1_Int32_Add_T(list, v, nullptr);
    return list;
}
IntSet* NewIntSet(std::vector<int32_t> values)
{
    auto* set = New<IntSet>(kType_System_Collections_Generic_HashSet_1_Int32);
    System_Collections_Generic_HashSet_1_Int32_ctor(set, nullptr);
    // A repeated value is stored once, so the set can end up smaller than the vector.
    for (int32_t v : values)
        System_Collections_Generic_HashSet_1_Int32_Add_T(set, v, nullptr);
    return set;
}
IntMap* NewIntMap(std::vector<std::pair<int32_t, int32_t>> entries)
{
    auto* d = New<IntMap>(kType_System_Collections_Generic_Dictionary_2_Int32_Int32);
    System_Collections_Generic_Dictionary_2_Int32_Int32_ctor(d, nullptr);
    // Keys must be distinct, because Add throws on a key that is already there. The order of the
    // entries matters too, since the tests expect the views to copy in that order.
    for (const auto& [key, value] : entries)
        System_Collections_Generic_Dictionary_2_Int32_Int32_Add_TKey_TValue(d, key, value, nullptr);
    return d;
}

// Copies into a fresh array of zeros and returns the whole array, so a caller sees the untouched
// slots as well as the copied ones. The elements 3, 1, 4 with length 5 and index 2 give 0, 0, 3,
// 1, 4.
std::vector<int32_t> CopiedThroughInterface(ManagedObject* collection, int32_t length, int32_t index)
{
    ManagedArray* destination = IntArray(std::vector<int32_t>(static_cast<size_t>(length)));
    // A reference argument is passed as the pointer itself, a value argument as the address of a
    // variable. That is why the tests keep locals such as zero and item.
    Outcome outcome = Call(collection, "ICollection`1", Core("Int32"), "CopyTo", {destination, &index});
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. After a
    // failure the array is still returned and compared by the caller. The class name tells which
    // collection failed.
    EXPECT_EQ(outcome.error, "") << collection->klass->name;
    return Ints(destination);
}

TEST_F(CorlibArrayInterfaceTest, ListAndHashSetAreWritableCollectionsThatCopyTheirElements)
{
    IntList* list = NewIntList({3, 1, 4});
    ManagedObject* listObject = AsObject(list);
    Outcome listReadOnly = Call(listObject, "ICollection`1", Core("Int32"), "get_IsReadOnly");
    EXPECT_FALSE(AsBool(listReadOnly));
    // The name is read through this pointer next, so a failed lookup must end the test here.
    ASSERT_NE(listReadOnly.method, nullptr);
    // The name proves which implementation the interface slot led to, which the answer false alone
    // would not.
    EXPECT_STREQ(listReadOnly.method->name, "System.Collections.Generic.ICollection<T>.get_IsReadOnly");
    EXPECT_EQ(CopiedThroughInterface(listObject, 5, 2), (std::vector<int32_t>{0, 0, 3, 1, 4}));
    // The string is the parameter name expected in the errors: "arrayIndex" for lists and sets,
    // "index" for the dictionary views.
    ExpectCopyToErrors(listObject, "arrayIndex");
    EXPECT_EQ(CopiedThroughInterface(AsObject(NewIntList({})), 0, 0), std::vector<int32_t>{}); // no items array yet

    // HashSet: live entries only (a removed one leaves a hole in the slots), Count elements wanted.
    IntSet* set = NewIntSet({1, 2, 3});
    // From here on the set holds 1 and 3 with a freed slot between them. The checks below depend
    // on that state.
    System_Collections_Generic_HashSet_1_Int32_Remove_T(set, 2, nullptr);
    ManagedObject* setObject = AsObject(set);
    Outcome setReadOnly = Call(setObject, "ICollection`1", Core("Int32"), "get_IsReadOnly");
    EXPECT_FALSE(AsBool(setReadOnly));
    ASSERT_NE(setReadOnly.method, nullptr);
    EXPECT_STREQ(setReadOnly.method->name, "System.Collections.Generic.ICollection<T>.get_IsReadOnly");
    // Two places are enough although three items were added, and the values must come out side by
    // side. Copying the freed slot as well would overrun the array or bring in a stale value.
    EXPECT_EQ(CopiedThroughInterface(setObject, 2, 0), (std::vector<int32_t>{1, 3}));
    int32_t zero = 0;
    // Two live elements do not fit into one place.
    EXPECT_EQ(Call(setObject, "ICollection`1", Core("Int32"), "CopyTo", {IntArray({0}), &zero}).error, kTooShort);
    // Uses a new set of three, since the one above is down to two elements; the list and the
    // dictionary views given to this helper also hold three.
    ExpectCopyToErrors(AsObject(NewIntSet({5, 6, 7})), "arrayIndex");

    // ICollection<int>.Add on a set runs the explicit implementation, not the public bool Add of the same
    // parameters: a new item joins, a present one does not, and nothing is answered.
    int32_t item = 9;
    Outcome added = Call(setObject, "ICollection`1", Core("Int32"), "Add", {&item});
    EXPECT_EQ(added.error, "");
    // The interface's Add returns void, so there is no value, whereas the public Add would have
    // answered with a bool.
    EXPECT_EQ(added.value, nullptr);
    ASSERT_NE(added.method, nullptr);
    EXPECT_STREQ(added.method->name, "System.Collections.Generic.ICollection<T>.Add");
    // The method must belong to the set's own class, not to the interface that declares the slot.
    EXPECT_EQ(added.method->klass, setObject->klass);
    // The low three bits of a method's flags hold its accessibility.
    EXPECT_EQ(added.method->flags & 0x7, 1); // private
    Call(setObject, "ICollection`1", Core("Int32"), "Add", {&item});
    // The set held 1 and 3; the first Add brought in 9 and the second changed nothing, which makes
    // three.
    EXPECT_EQ(System_Collections_Generic_HashSet_1_Int32_get_Count(set, nullptr), 3);
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Int32_Contains_T(set, 9, nullptr));
    // And on a list, List.Add; Insert and RemoveAt through IList<int>.
    Call(listObject, "ICollection`1", Core("Int32"), "Add", {&item});
    int32_t at = 0;
    Call(listObject, "IList`1", Core("Int32"), "Insert", {&at, &item});
    int32_t second = 1;
    Call(listObject, "IList`1", Core("Int32"), "RemoveAt", {&second});
    // The list starts as 3, 1, 4. Add gives 3, 1, 4, 9, Insert at 0 gives 9, 3, 1, 4, 9, and
    // RemoveAt(1) takes out the 3.
    EXPECT_EQ(CopiedThroughInterface(listObject, 4, 0), (std::vector<int32_t>{9, 1, 4, 9}));
}

// The set's elements are typed as objects, so whether each fits is known only when it is stored
// into the actual destination array.
TEST_F(CorlibArrayInterfaceTest, HashSetOfObjectsChecksEachStoreAgainstTheDestination)
{
    auto* set = New<System_Collections_Generic_HashSet_1_Object_t>(kType_System_Collections_Generic_HashSet_1_Object);
    System_Collections_Generic_HashSet_1_Object_ctor(set, nullptr);
    ManagedObject* text = Str("a");
    System_Collections_Generic_HashSet_1_Object_Add_T(set, text, nullptr);
    ManagedObject* object = AsObject(set);
    int32_t zero = 0;

    // Into a string[] seen as object[]: the string fits, a dog does not.
    ManagedArray* strings = ZentuArrayNewFromElementClass(Core("String"), 2);
    EXPECT_EQ(Call(object, "ICollection`1", Core("Object"), "CopyTo", {strings, &zero}).error, "");
    // Compares pointers: the array must hold the same string object, not an equal one.
    EXPECT_EQ(Elements<ManagedObject*>(strings)[0], text);
    // The set now has two elements and the next array two places, so a failure can only come from
    // the type of the dog and not from a lack of room.
    System_Collections_Generic_HashSet_1_Object_Add_T(set, ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog)),
                                                      nullptr);
    Outcome mismatch = Call(object, "ICollection`1", Core("Object"), "CopyTo",
                            {ZentuArrayNewFromElementClass(Core("String"), 2), &zero});
    // The error text is the exception's class name, a colon and the message. Cutting at the colon
    // compares the class alone.
    EXPECT_EQ(mismatch.error.substr(0, mismatch.error.find(':')), "ArrayTypeMismatchException");
    // An array of values handed in where references go is refused before anything is written.
    ManagedArray* ints = IntArray({0, 0, 0, 0});
    Outcome wrongKind = Call(object, "ICollection`1", Core("Object"), "CopyTo", {ints, &zero});
    EXPECT_EQ(wrongKind.error.substr(0, wrongKind.error.find(':')), "ArrayTypeMismatchException");
    // The array had room for both elements, so its length is not the reason for the refusal, and
    // the zeros show that nothing was stored.
    EXPECT_EQ(Ints(ints), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(CorlibArrayInterfaceTest, DictionaryViewsAreReadOnlyCollectionsInEntryOrder)
{
    IntMap* d = NewIntMap({{1, 10}, {2, 20}, {3, 30}});
    // Removing the middle entry leaves keys 1 and 3 with values 10 and 30, so the views have to
    // skip a freed entry when they copy.
    System_Collections_Generic_Dictionary_2_Int32_Int32_Remove_TKey(d, 2, nullptr);
    struct Case
    {
        ManagedObject* view;
        std::string mutation;
        // Expected content of a three-element array filled from index 1, hence the leading 0.
        std::vector<int32_t> copied;
        // Name of the dictionary's type parameter as it appears in the names of the view's
        // explicit methods.
        std::string argument;
    } cases[] = {
        {AsObject(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Keys(d, nullptr)),
         "NotSupportedException: Mutating a key collection derived from a dictionary is not allowed.",
         {0, 1, 3},
         "TKey"},
        {AsObject(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Values(d, nullptr)),
         "NotSupportedException: Mutating a value collection derived from a dictionary is not allowed.",
         {0, 10, 30},
         "TValue"},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.view->klass->name);
        EXPECT_TRUE(AsBool(Call(c.view, "ICollection`1", Core("Int32"), "get_IsReadOnly")));
        // 1 is a key of the dictionary but not one of its values. Remove must throw in both views,
        // whether or not the item is present.
        int32_t item = 1;
        Outcome add = Call(c.view, "ICollection`1", Core("Int32"), "Add", {&item});
        EXPECT_EQ(add.error, c.mutation);
        EXPECT_EQ(Call(c.view, "ICollection`1", Core("Int32"), "Remove", {&item}).error, c.mutation);
        Outcome clear = Call(c.view, "ICollection`1", Core("Int32"), "Clear");
        EXPECT_EQ(clear.error, c.mutation);
        // The mutators are explicit implementations over the view's own argument name.
        ASSERT_NE(add.method, nullptr);
        ASSERT_NE(clear.method, nullptr);
        EXPECT_EQ(std::string(add.method->name), "System.Collections.Generic.ICollection<" + c.argument + ">.Add");
        EXPECT_EQ(std::string(clear.method->name), "System.Collections.Generic.ICollection<" + c.argument + ">.Clear");
        // Checked after all three refused calls: an exception alone would not show that the
        // entries were left alone.
        EXPECT_EQ(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Count(d, nullptr), 2);
        EXPECT_EQ(CopiedThroughInterface(c.view, 3, 1), c.copied);
        int32_t zero = 0;
        EXPECT_EQ(Call(c.view, "ICollection`1", Core("Int32"), "CopyTo", {IntArray({0}), &zero}).error, kTooShort);
    }
    // A second dictionary with nothing removed, because d has only two entries left.
    IntMap* full = NewIntMap({{1, 10}, {2, 20}, {3, 30}});
    ExpectCopyToErrors(AsObject(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Keys(full, nullptr)), "index");
    ExpectCopyToErrors(AsObject(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Values(full, nullptr)),
                       "index");
}

// The fixture's own instances (written out with the interface macros): element sizes 8, 1 and a struct.
TEST_F(CorlibArrayInterfaceTest, ProgramInstancesCopyElementsOfTheirOwnSize)
{
    auto* doubles = New<System_Collections_Generic_List_1_Double_t>(kType_System_Collections_Generic_List_1_Double);
    System_Collections_Generic_List_1_Double_ctor(doubles, nullptr);
    System_Collections_Generic_List_1_Double_Add_T(doubles, 1.5, nullptr);
    System_Collections_Generic_List_1_Double_Add_T(doubles, -2.25, nullptr);
    ManagedArray* out = ZentuArrayNewFromElementClass(Core("Double"), 3);
    // Starting at index 1 leaves slot 0 at its initial 0.0, so the three checks below show both
    // the offset and the distance between elements.
    System_Collections_Generic_List_1_Double_CopyTo_TArray_Int32(doubles, out, 1, nullptr);
    EXPECT_EQ(Elements<double>(out)[0], 0.0);
    EXPECT_EQ(Elements<double>(out)[1], 1.5);
    EXPECT_EQ(Elements<double>(out)[2], -2.25);
    EXPECT_FALSE(System_Collections_Generic_List_1_Double_System_Collections_Generic_ICollectionU3CTU3E_get_IsReadOnly(
        doubles, nullptr));

    auto* points = New<System_Collections_Generic_HashSet_1_Fixture_Point_t>(
        kType_System_Collections_Generic_HashSet_1_Fixture_Point);
    System_Collections_Generic_HashSet_1_Fixture_Point_ctor(points, nullptr);
    System_Collections_Generic_HashSet_1_Fixture_Point_Add_T(points, Fixture_Point_t{1.0f, 2.0f}, nullptr);
    System_Collections_Generic_HashSet_1_Fixture_Point_Add_T(points, Fixture_Point_t{3.0f, 4.0f}, nullptr);
    ManagedArray* pointArray = ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_Fixture_Point), 2);
    System_Collections_Generic_HashSet_1_Fixture_Point_CopyTo_TArray_Int32(points, pointArray, 0, nullptr);
    // Reading x of the first point and y of the second touches both ends of the copied data. A
    // wrong element size would put the second point in the wrong place. The check expects the
    // points in the order they were added.
    EXPECT_EQ(Elements<Fixture_Point_t>(pointArray)[0].x, 1.0f);
    EXPECT_EQ(Elements<Fixture_Point_t>(pointArray)[1].y, 4.0f);

    using PointMap = System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean_t;
    auto* map = New<PointMap>(kType_System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean);
    System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean_ctor(map, nullptr);
    // The three keys differ in x only, which is enough to keep them apart as entries.
    System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean_Add_TKey_TValue(map, Fixture_Point_t{1.0f, 0.0f},
                                                                                  true, nullptr);
    System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean_Add_TKey_TValue(map, Fixture_Point_t{2.0f, 0.0f},
                                                                                  false, nullptr);
    System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean_Add_TKey_TValue(map, Fixture_Point_t{3.0f, 0.0f},
                                                                                  true, nullptr);
    ManagedArray* flags = ZentuArrayNewFromElementClass(Core("Boolean"), 4);
    auto* values = System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean_get_Values(map, nullptr);
    System_Collections_Generic_Dictionary_2_ValueCollection_Fixture_Point_Boolean_CopyTo_TValueArray_Int32(
        values, flags, 1, nullptr);
    // The values true, false, true land in slots 1 to 3 after the untouched false. With one-byte
    // elements, a copy that used a larger step would not give this alternating pattern.
    EXPECT_EQ(std::vector<bool>(Elements<bool>(flags), Elements<bool>(flags) + 4),
              (std::vector<bool>{false, true, false, true}));
    auto* keys = System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean_get_Keys(map, nullptr);
    EXPECT_TRUE(
        System_Collections_Generic_Dictionary_2_KeyCollection_Fixture_Point_Boolean_System_Collections_Generic_ICollectionU3CTKeyU3E_get_IsReadOnly(
            keys, nullptr));
}

} // namespace

} // namespace corlib_collection_interface_tests
