// The generic collection interfaces of one-dimensional arrays: read-only and fixed-size members, CopyTo,
// enumeration through Array.InternalEnumerator<T>.
#include "tests/scripts/corlib/InterfaceTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_array_interface_tests
{

using namespace zentu::test::interfaces;

namespace
{

// Every call that would change the length must be refused whichever element type the interface is
// taken over, and a refused call must leave the array as it was.
TEST_F(CorlibArrayInterfaceTest, ArraysAreReadOnlyAndFixedSizeThroughEveryInterface)
{
    struct Case
    {
        ManagedArray* array;
        ManagedClass* argument;
        // For an int array this is the address of the value, for a reference array the managed
        // object itself.
        void* item; // an argument of the element's kind
    };
    int32_t seven = 7;
    ManagedArray* ints = IntArray({1, 2, 3});
    ManagedArray* strings = StringArray({"a", "b", "c"});
    ManagedObject* text = Str("x");
    // The third case looks at the same string array through the interfaces over Object, which a
    // reference array also offers for the base classes of its element.
    const Case cases[] = {
        {ints, Core("Int32"), &seven}, {strings, Core("String"), text}, {strings, Core("Object"), text}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.argument->name);
        ManagedObject* object = AsObject(c.array);
        Outcome readOnly = Call(object, "ICollection`1", c.argument, "get_IsReadOnly");
        EXPECT_EQ(readOnly.error, "");
        EXPECT_TRUE(AsBool(readOnly));
        ASSERT_NE(readOnly.method, nullptr);
        // The method found is the array's explicit implementation, so its name carries the full
        // name of the interface.
        EXPECT_STREQ(readOnly.method->name, "System.Collections.Generic.ICollection`1.get_IsReadOnly");

        // Index 1 lies inside the three elements, so Insert and RemoveAt can be refused only for
        // the fixed size and not for the range.
        int32_t index = 1;
        EXPECT_EQ(Call(object, "ICollection`1", c.argument, "Add", {c.item}).error, kFixedSize);
        EXPECT_EQ(Call(object, "ICollection`1", c.argument, "Remove", {c.item}).error, kFixedSize);
        EXPECT_EQ(Call(object, "IList`1", c.argument, "Insert", {&index, c.item}).error, kFixedSize);
        EXPECT_EQ(Call(object, "IList`1", c.argument, "RemoveAt", {&index}).error, kFixedSize);
        // Clear is refused too, but with a different message from the other four.
        EXPECT_EQ(Call(object, "ICollection`1", c.argument, "Clear").error,
                  "NotSupportedException: Collection is read-only.");
        EXPECT_EQ(c.array->length, 3u);
        EXPECT_EQ(AsInt(Call(object, "ICollection`1", c.argument, "get_Count")), 3);
    }
    // Checked after all the cases, since the string array went through two of them.
    EXPECT_EQ(Ints(ints), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Text(reinterpret_cast<ManagedString*>(Elements<ManagedObject*>(strings)[1])), "b");
}

TEST_F(CorlibArrayInterfaceTest, ArrayCopyToCopiesEveryElementFromTheIndexOn)
{
    ManagedObject* ints = AsObject(IntArray({1, 2, 3}));
    // Traced for length 5 and index 1: slots 1 to 3 receive 1, 2, 3 and slots 0 and 4 keep their
    // zero. The last case fills the destination exactly to its end, 2 + 3 = 5, and is still
    // allowed.
    struct Case
    {
        int32_t length;
        int32_t index;
        std::vector<int32_t> expected;
    } cases[] = {{5, 1, {0, 1, 2, 3, 0}}, {3, 0, {1, 2, 3}}, {5, 2, {0, 0, 1, 2, 3}}};
    for (const Case& c : cases)
    {
        // A vector made from a length alone holds zeros, so any slot that CopyTo leaves untouched
        // shows as 0.
        ManagedArray* destination = IntArray(std::vector<int32_t>(static_cast<size_t>(c.length)));
        int32_t index = c.index;
        Outcome copied = Call(ints, "ICollection`1", Core("Int32"), "CopyTo", {destination, &index});
        EXPECT_EQ(copied.error, "") << c.index;
        EXPECT_EQ(Ints(destination), c.expected) << c.index;
    }
    // Onto itself; an empty array copies nothing, even at the destination's end.
    int32_t zero = 0;
    Call(ints, "ICollection`1", Core("Int32"), "CopyTo", {ints, &zero});
    EXPECT_EQ(Ints(reinterpret_cast<ManagedArray*>(ints)), (std::vector<int32_t>{1, 2, 3}));
    ManagedArray* target = IntArray({9, 9});
    // The index equals the length of the destination, which is accepted because 2 + 0 elements
    // still fit into 2. The nines would show any stray write.
    int32_t end = 2;
    EXPECT_EQ(Call(AsObject(IntArray({})), "ICollection`1", Core("Int32"), "CopyTo", {target, &end}).error, "");
    EXPECT_EQ(Ints(target), (std::vector<int32_t>{9, 9}));

    // A string array seen as ICollection<object> copies its references into an object[].
    ManagedArray* strings = StringArray({"a", "b"});
    ManagedArray* objects = ZentuArrayNewFromElementClass(Core("Object"), 3);
    int32_t one = 1;
    EXPECT_EQ(Call(AsObject(strings), "ICollection`1", Core("Object"), "CopyTo", {objects, &one}).error, "");
    EXPECT_EQ(Elements<ManagedObject*>(objects)[0], nullptr);
    // Compares references, not text: the slots must hold the very same string objects, moved up by
    // the index of 1.
    EXPECT_EQ(Elements<ManagedObject*>(objects)[1], Elements<ManagedObject*>(strings)[0]);
    EXPECT_EQ(Elements<ManagedObject*>(objects)[2], Elements<ManagedObject*>(strings)[1]);
}

TEST_F(CorlibArrayInterfaceTest, CopyToRefusesMissingShortOrMistypedDestinations)
{
    ExpectCopyToErrors(AsObject(IntArray({1, 2, 3})), "arrayIndex");

    // Through ICollection<object>, a string[] cannot go into an array of another reference class.
    ManagedArray* dogs = ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_Fixture_Dog), 2);
    int32_t zero = 0;
    Outcome mismatch =
        Call(AsObject(StringArray({"a", "b"})), "ICollection`1", Core("Object"), "CopyTo", {dogs, &zero});
    // Compares only the class name before the colon and leaves the message open. Without an error
    // the text is empty and the check fails.
    EXPECT_EQ(mismatch.error.substr(0, mismatch.error.find(':')), "ArrayTypeMismatchException");
    // The refusal must come before anything is written.
    EXPECT_EQ(Elements<ManagedObject*>(dogs)[0], nullptr);
}

// The generic Current through IEnumerator<T>, unboxed by the caller.
Outcome GenericCurrent(ManagedObject* enumerator, ManagedClass* argument)
{
    return Call(enumerator, "IEnumerator`1", argument, "get_Current");
}

// Finds the implementation of an IEnumerator member in two steps: the interface's own declaration
// gives the slot, and the slot is then looked up in the class of the object. Looking for the name
// in the object's class would not do, because explicit implementations carry longer names.
const ZentuMethod* NonGeneric(ManagedObject* object, const char* name)
{
    ManagedClass* enumerator = ZentuTypeFromIndex(kType_System_Collections_IEnumerator);
    const ZentuMethod* declared = ZentuClassGetMethodFromName(enumerator, name, -1, 0);
    return ZentuObjectGetInterfaceMethodBySlot(declared->slot, enumerator, object).method;
}
bool MoveNext(ManagedObject* enumerator)
{
    return *static_cast<bool*>(
        ZentuUnbox(ZentuRuntimeInvoke(NonGeneric(enumerator, "MoveNext"), enumerator, nullptr, nullptr)));
}
// Passes a place for the exception, so a failure comes back as an object and is written as "Class:
// message". That is the form of Outcome::error, so the generic and the boxed Current can be
// compared with the same constants. Empty means that Current returned normally.
std::string BoxedCurrentError(ManagedObject* enumerator)
{
    ManagedObject* exception = nullptr;
    ZentuRuntimeInvoke(NonGeneric(enumerator, "get_Current"), enumerator, nullptr, &exception);
    return exception ? std::string(ZentuExceptionGetClassName(exception)) + ": " +
                           Text(reinterpret_cast<ZentuException*>(exception)->message)
                     : "";
}

TEST_F(CorlibArrayInterfaceTest, IntArrayEnumeratesThroughItsGenericEnumerable)
{
    ManagedObject* array = AsObject(IntArray({4, 5, 6}));
    Outcome got = Call(array, "IEnumerable`1", Core("Int32"), "GetEnumerator");
    ASSERT_EQ(got.error, "");
    ManagedObject* enumerator = got.value;
    ASSERT_NE(enumerator, nullptr);
    // The exact class matters here, not just a type that implements the interface: an int array
    // must give the enumerator made for Int32.
    EXPECT_EQ(enumerator->klass, ZentuTypeFromIndex(kType_System_Array_InternalEnumerator_1_Int32));
    EXPECT_STREQ(enumerator->klass->name, "InternalEnumerator`1");
    EXPECT_NE(InterfaceOver(enumerator, "IEnumerator`1", Core("Int32")), nullptr);
    // An offset of zero or more means that the class implements the interface.
    EXPECT_GE(ZentuClassGetInterfaceOffset(enumerator->klass, ZentuTypeFromIndex(kType_System_IDisposable)), 0);

    // Before the first MoveNext, both Currents refuse; then each element in order, boxed as Int32.
    EXPECT_EQ(GenericCurrent(enumerator, Core("Int32")).error, kNotStarted);
    EXPECT_EQ(BoxedCurrentError(enumerator), kNotStarted);
    std::vector<int32_t> walked;
    while (MoveNext(enumerator))
    {
        walked.push_back(AsInt(GenericCurrent(enumerator, Core("Int32"))));
        // Reads the same position a second time through the other interface. Reading Current must
        // not advance, so the boxed value has to equal the one just stored.
        ManagedObject* boxed = ZentuRuntimeInvoke(NonGeneric(enumerator, "get_Current"), enumerator, nullptr, nullptr);
        EXPECT_EQ(boxed->klass, Core("Int32"));
        EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(boxed)), walked.back());
    }
    EXPECT_EQ(walked, (std::vector<int32_t>{4, 5, 6}));
    EXPECT_FALSE(MoveNext(enumerator)); // stays at the end
    // Past the end the error is a different one from before the start, so a caller can tell the
    // two apart.
    EXPECT_EQ(GenericCurrent(enumerator, Core("Int32")).error, kEnded);
    EXPECT_EQ(BoxedCurrentError(enumerator), kEnded);

    // Reset starts over; Dispose ends the walk.
    ZentuRuntimeInvoke(NonGeneric(enumerator, "Reset"), enumerator, nullptr, nullptr);
    EXPECT_EQ(GenericCurrent(enumerator, Core("Int32")).error, kNotStarted);
    ASSERT_TRUE(MoveNext(enumerator));
    EXPECT_EQ(AsInt(GenericCurrent(enumerator, Core("Int32"))), 4);
    ManagedClass* disposable = ZentuTypeFromIndex(kType_System_IDisposable);
    // Dispose is looked up by its slot constant directly, without the search by name in
    // NonGeneric. The call uses the instance that the lookup returned.
    ZentuDispatch dispose =
        ZentuObjectGetInterfaceMethodBySlot(kSlot_System_IDisposable_Dispose, disposable, enumerator);
    ZentuRuntimeInvoke(dispose.method, dispose.instance, nullptr, nullptr);
    // Two elements were still to come, since only the 4 had been read, yet a disposed enumerator
    // reports the end and not that it was never started.
    EXPECT_EQ(GenericCurrent(enumerator, Core("Int32")).error, kEnded);
    EXPECT_FALSE(MoveNext(enumerator));

    // An empty array ends at once; each GetEnumerator is a new walk.
    ManagedObject* empty = Call(AsObject(IntArray({})), "IEnumerable`1", Core("Int32"), "GetEnumerator").value;
    // The first MoveNext is needed even here: until it is called, Current would report an
    // enumeration that has not started.
    EXPECT_FALSE(MoveNext(empty));
    EXPECT_EQ(GenericCurrent(empty, Core("Int32")).error, kEnded);
    // Compared while the first enumerator is still held, so a different address means a separate
    // object with its own position.
    EXPECT_NE(Call(array, "IEnumerable`1", Core("Int32"), "GetEnumerator").value, enumerator);
}

TEST_F(CorlibArrayInterfaceTest, StringArrayEnumeratesAsTheEnumerableOfEachAncestor)
{
    ManagedArray* strings = StringArray({"a", "b"});
    // The class itself, an interface that String implements, and the root class: all three views
    // share one array and differ only in the type argument.
    for (ManagedClass* argument : {Core("String"), ZentuTypeFromIndex(kType_System_IComparable), Core("Object")})
    {
        SCOPED_TRACE(argument->name);
        ManagedObject* enumerator = Call(AsObject(strings), "IEnumerable`1", argument, "GetEnumerator").value;
        ASSERT_NE(enumerator, nullptr);
        // Made over the interface's own argument, so it is the IEnumerator<T> the caller holds.
        ASSERT_TRUE(enumerator->klass->genericClass);
        // Reads the type argument back from the enumerator's class. Seen as the enumerable of
        // Object, a string array must give an enumerator over Object and not over String.
        EXPECT_EQ(ZentuClassFromType(enumerator->klass->genericClass->context.classInst->typeArgv[0]), argument);
        EXPECT_NE(InterfaceOver(enumerator, "IEnumerator`1", argument), nullptr);
        zentu::test::ManagedItems walked;
        while (MoveNext(enumerator))
            walked.push_back(GenericCurrent(enumerator, argument).value);
        ASSERT_EQ(walked.size(), 2u);
        // The references come out unchanged under each view: no copy is made and the order is
        // kept.
        EXPECT_EQ(walked[0], Elements<ManagedObject*>(strings)[0]);
        EXPECT_EQ(walked[1], Elements<ManagedObject*>(strings)[1]);
    }
}

// A program's own element instances (generated from the class templates like any other): all 13
// methods over double and over the struct Residue, whose Equals override decides Contains and IndexOf.
TEST_F(CorlibArrayInterfaceTest, ProgramElementArraysRunEveryInterfaceMethod)
{
    ManagedClass* real = Core("Double");
    ManagedArray* doubles = ZentuArrayNewFromElementClass(real, 3);
    // NaN and -0.0 are chosen because equality by value and by the == operator can differ: NaN ==
    // NaN is false, while 0.0 == -0.0 is true.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Elements<double>(doubles)[0] = 1.5;
    Elements<double>(doubles)[1] = nan;
    Elements<double>(doubles)[2] = -0.0;
    ManagedObject* object = AsObject(doubles);
    // Gives -999 when the call returned no object, a value that none of the arrays here contains,
    // so a missing result fails the comparison instead of unboxing null.
    auto asDouble = [](const Outcome& o) { return o.value ? *static_cast<double*>(ZentuUnbox(o.value)) : -999.0; };

    EXPECT_EQ(AsInt(Call(object, "ICollection`1", real, "get_Count")), 3);
    double sought = nan, zero = 0.0, missing = 2.0;
    // Has to run before set_Item below, which overwrites the only NaN.
    EXPECT_TRUE(AsBool(Call(object, "ICollection`1", real, "Contains", {&sought}))); // NaN equals NaN, as Double.Equals
    EXPECT_FALSE(AsBool(Call(object, "ICollection`1", real, "Contains", {&missing})));
    EXPECT_EQ(AsInt(Call(object, "IList`1", real, "IndexOf", {&zero})), 2); // 0 equals -0
    EXPECT_EQ(AsInt(Call(object, "IList`1", real, "IndexOf", {&missing})), -1);
    // 3 is the first index past the three elements and -1 the nearest one below them, so together
    // they test both ends of the range check.
    int32_t first = 0, second = 1, past = 3, negative = -1;
    EXPECT_EQ(asDouble(Call(object, "IList`1", real, "get_Item", {&first})), 1.5);
    double stored = 4.25;
    // Replacing the NaN also makes the vector comparisons further down possible, because a vector
    // containing NaN does not equal even its own copy.
    EXPECT_EQ(Call(object, "IList`1", real, "set_Item", {&second, &stored}).error, "");
    EXPECT_EQ(Elements<double>(doubles)[1], 4.25);
    const std::string outOfRange = "ArgumentOutOfRangeException: Index was out of range. Must be non-negative and less "
                                   "than the size of the collection.";
    EXPECT_EQ(Call(object, "IList`1", real, "get_Item", {&past}).error, outOfRange);
    EXPECT_EQ(Call(object, "IList`1", real, "set_Item", {&negative, &stored}).error, outOfRange);
    EXPECT_TRUE(AsBool(Call(object, "ICollection`1", real, "get_IsReadOnly")));
    EXPECT_EQ(Call(object, "ICollection`1", real, "Add", {&stored}).error, kFixedSize);
    EXPECT_EQ(Call(object, "ICollection`1", real, "Remove", {&stored}).error, kFixedSize);
    EXPECT_EQ(Call(object, "IList`1", real, "Insert", {&first, &stored}).error, kFixedSize);
    EXPECT_EQ(Call(object, "IList`1", real, "RemoveAt", {&first}).error, kFixedSize);
    EXPECT_EQ(Call(object, "ICollection`1", real, "Clear").error, "NotSupportedException: Collection is read-only.");
    // One slot longer than the source and filled from index 1: slot 0 keeps its 0.0 and the three
    // elements fill slots 1 to 3.
    ManagedArray* copy = ZentuArrayNewFromElementClass(real, 4);
    EXPECT_EQ(Call(object, "ICollection`1", real, "CopyTo", {copy, &second}).error, "");
    EXPECT_EQ(std::vector<double>(Elements<double>(copy), Elements<double>(copy) + 4),
              (std::vector<double>{0.0, 1.5, 4.25, -0.0}));

    ManagedObject* enumerator = Call(object, "IEnumerable`1", real, "GetEnumerator").value;
    ASSERT_NE(enumerator, nullptr);
    EXPECT_EQ(enumerator->klass, ZentuTypeFromIndex(kType_System_Array_InternalEnumerator_1_Double));
    std::vector<double> walked;
    while (MoveNext(enumerator))
    {
        walked.push_back(asDouble(GenericCurrent(enumerator, real)));
        ManagedObject* boxed = ZentuRuntimeInvoke(NonGeneric(enumerator, "get_Current"), enumerator, nullptr, nullptr);
        EXPECT_EQ(boxed->klass, real);
    }
    // The comparison uses ==, which does not tell -0.0 from 0.0, so the values are checked here
    // but not the sign of the zero.
    EXPECT_EQ(walked, (std::vector<double>{1.5, 4.25, -0.0}));
    EXPECT_EQ(GenericCurrent(enumerator, real).error, kEnded);

    // Residues are equal when their ids agree modulo 10.
    ManagedClass* residue = ZentuTypeFromIndex(kType_Fixture_Residue);
    ManagedArray* residues = ZentuArrayNewFromElementClass(residue, 2);
    Elements<Fixture_Residue_t>(residues)[0].m_Id = 3;
    Elements<Fixture_Residue_t>(residues)[1].m_Id = 14;
    ManagedObject* structs = AsObject(residues);
    // 24 and 14 both leave 4, so IndexOf finds slot 1. 13 and 3 both leave 3, so Contains is true.
    // 5 agrees with neither. A comparison of the plain fields would find none of the three.
    Fixture_Residue_t like14{24}, like3{13}, unlike{5};
    EXPECT_EQ(AsInt(Call(structs, "IList`1", residue, "IndexOf", {&like14})), 1);
    EXPECT_TRUE(AsBool(Call(structs, "ICollection`1", residue, "Contains", {&like3})));
    EXPECT_FALSE(AsBool(Call(structs, "ICollection`1", residue, "Contains", {&unlike})));
    Outcome got = Call(structs, "IList`1", residue, "get_Item", {&first});
    ASSERT_NE(got.value, nullptr);
    // Unboxing gives the address of the struct inside the box, from which its field is read.
    EXPECT_EQ(static_cast<Fixture_Residue_t*>(ZentuUnbox(got.value))->m_Id, 3);
    // Stores the whole struct in the array's own slot, which is then read directly to show that no
    // boxed copy was changed instead.
    EXPECT_EQ(Call(structs, "IList`1", residue, "set_Item", {&first, &unlike}).error, "");
    EXPECT_EQ(Elements<Fixture_Residue_t>(residues)[0].m_Id, 5);
    EXPECT_EQ(AsInt(Call(structs, "ICollection`1", residue, "get_Count")), 2);
    ManagedObject* walker = Call(structs, "IEnumerable`1", residue, "GetEnumerator").value;
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->klass, ZentuTypeFromIndex(kType_System_Array_InternalEnumerator_1_Fixture_Residue));
    ASSERT_TRUE(MoveNext(walker));
    Outcome current = GenericCurrent(walker, residue);
    ASSERT_NE(current.value, nullptr);
    // The walk began after the write to slot 0, so its first element is the new 5 and not the
    // original 3.
    EXPECT_EQ(static_cast<Fixture_Residue_t*>(ZentuUnbox(current.value))->m_Id, 5);
}

// ---- List, HashSet and the dictionary's views through ICollection<T> -------------------------------

} // namespace

} // namespace corlib_array_interface_tests
