// The generic collection interfaces of one-dimensional arrays (read-only and fixed-size members, CopyTo,
// enumeration through Array.InternalEnumerator<T>) and the ICollection<T> members of List, HashSet and the
// dictionary's key and value collections, called through the interface slots as a holder of the interface does.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/Object.h"
#include "tests/libzentu/fixtures/ManagedItems.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace {

// The fixture holds no per-test state. GoogleTest runs SetUpTestSuite once, before the first test,
// so the runtime is started before any helper looks up a class or allocates an object. Each test
// builds its own arrays and collections.
class CorlibArrayInterfaceTest : public testing::Test {
protected:
    static void SetUpTestSuite() { zentu::test::StartFixtureRuntime(); }
};

ManagedClass* Core(const char* name) { return ZentuClassFromName(nullptr, "System", name); }
// Generic definitions are looked up by their metadata name, which ends in a backtick and the
// number of type parameters, so callers pass ICollection`1 and not ICollection.
ManagedClass* Generic(const char* name) { return ZentuClassFromName(nullptr, "System.Collections.Generic", name); }
ManagedObject* Str(const char* text) { return reinterpret_cast<ManagedObject*>(ZentuStringNewFromCString(text)); }
// A null string becomes <null>, so a missing message or parameter name differs from an empty one
// in a failed comparison.
std::string Text(ManagedString* s) { return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>"); }
ManagedObject* AsObject(void* p) { return static_cast<ManagedObject*>(p); }

// The instance of a generic interface definition over `argument` among the object's interfaces.
ManagedClass* InterfaceOver(ManagedObject* object, const char* definition, ManagedClass* argument)
{
    ManagedClass* klass = object->klass;
    // Initialise the class before its interface table is read below.
    ZentuClassInit(klass);
    ManagedClass* generic = Generic(definition);
    for (uint16_t i = 0; i < klass->interfaceOffsetsCount; ++i) {
        ManagedClass* candidate = klass->interfaceOffsets[i].interfaceType;
        // The null and genericClass tests come first, because the table also holds non-generic
        // interfaces, which have no context to read. The definition alone is not enough: a string
        // array implements ICollection`1 over String and over Object, and the type argument picks
        // between them. Only the first type argument is compared.
        if (candidate && candidate->genericClass && ZentuClassFromTypeDefinitionIndex(candidate->genericClass->typeDefinitionIndex) == generic &&
            ZentuClassFromType(candidate->genericClass->context.classInst->typeArgv[0]) == argument)
            return candidate;
    }
    // Null means that the object does not implement the interface over that argument. Call reports
    // it as a test failure, and some tests check it directly.
    return nullptr;
}

// What a call through an interface slot gave: its (boxed) result, or the exception as "Class: message"
// and, for an ArgumentException, its parameter name.
struct Outcome {
    // Null after an exception, but also after a void method or a method that returned null, so a
    // test that must tell these apart looks at error as well.
    ManagedObject* value = nullptr;
    std::string error;
    // Stays empty unless the exception is an ArgumentException or derives from it; one that
    // carries no parameter name gives <null>.
    std::string parameter;
    // Filled in before the call is made, so a test can check which implementation the slot led to
    // even when that implementation throws.
    const ZentuMethod* method = nullptr;
};

// Finds the interface instance on the object, takes the slot number from the method of that name
// on the open definition, and lets the two select the implementation. Each entry of args follows
// the runtime's invoke convention: the address of a value-type argument, such as &index, but the
// object pointer itself for a reference, such as a destination array.
Outcome Call(ManagedObject* object, const char* definition, ManagedClass* argument, const char* name, std::vector<void*> args = {})
{
    Outcome outcome;
    ManagedClass* interfaceClass = InterfaceOver(object, definition, argument);
    // EXPECT is used because GoogleTest's ASSERT macros need a function that returns void. The
    // early return further down is what keeps a null interface or method from being dereferenced.
    EXPECT_NE(interfaceClass, nullptr) << object->klass->name << " lacks " << definition << " of " << argument->name;
    const ZentuMethod* declared = ZentuClassGetMethodFromName(Generic(definition), name, -1, 0);
    EXPECT_NE(declared, nullptr) << definition << "." << name;
    if (!interfaceClass || !declared)
        return outcome;
    // The slot is relative to the interface, so the object's interface instance is needed to turn
    // it into a method. The dispatch also names the instance to call on, and that one is passed to
    // the invoke instead of object.
    ZentuDispatch dispatch = ZentuObjectGetInterfaceMethodBySlot(declared->slot, interfaceClass, object);
    outcome.method = dispatch.method;
    ManagedObject* exception = nullptr;
    outcome.value = ZentuRuntimeInvoke(dispatch.method, dispatch.instance, args.empty() ? nullptr : args.data(), &exception);
    if (exception) {
        outcome.error = std::string(ZentuExceptionGetClassName(exception)) + ": " + Text(reinterpret_cast<ZentuException*>(exception)->message);
        // The parameter name is read only after this check, because only ArgumentException and its
        // subclasses, such as ArgumentNullException and ArgumentOutOfRangeException, have one.
        if (ZentuClassIsAssignableFrom(Core("ArgumentException"), exception->klass))
            outcome.parameter = Text(ZentuExceptionGetParamName(exception));
    }
    return outcome;
}

bool AsBool(const Outcome& o) { return o.value && *static_cast<bool*>(ZentuUnbox(o.value)); }
// The fallback -999 cannot be mistaken for a count, an index, or the -1 that IndexOf gives for a
// missing item, so a call that threw fails the comparison.
int32_t AsInt(const Outcome& o) { return o.value ? *static_cast<int32_t*>(ZentuUnbox(o.value)) : -999; }

// Gives the address of element 0, which callers then index as a plain C++ array. E must have the
// size of the array's real element: the struct or number itself for value types, ManagedObject*
// for references. Neither bounds nor element class are checked on this path, so callers stay
// within length and store the right kind.
template <typename E> E* Elements(ManagedArray* array) { return static_cast<E*>(ZentuArrayGetElementAddress(array, sizeof(E), 0)); }

ManagedArray* IntArray(std::vector<int32_t> values)
{
    ManagedArray* array = ZentuArrayNewFromElementClass(Core("Int32"), static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        Elements<int32_t>(array)[i] = values[i];
    return array;
}
// Returns a copy of the contents, so later writes to the managed array do not change it. For an
// empty array both ends are the same pointer and the result is empty.
std::vector<int32_t> Ints(ManagedArray* array)
{
    return std::vector<int32_t>(Elements<int32_t>(array), Elements<int32_t>(array) + array->length);
}
ManagedArray* StringArray(std::vector<const char*> texts)
{
    ManagedArray* array = ZentuArrayNewFromElementClass(Core("String"), static_cast<int32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
        Elements<ManagedObject*>(array)[i] = Str(texts[i]);
    return array;
}

// These constants have the form that Call builds: the class name without its namespace, a colon
// and a space, then the message. They are compared as whole strings, so a change in the wording of
// a message fails the tests too.
const std::string kFixedSize = "NotSupportedException: Collection is of a fixed size.";
const std::string kNotStarted = "InvalidOperationException: Enumeration has not started. Call MoveNext.";
const std::string kEnded = "InvalidOperationException: Enumeration already finished.";
const std::string kTooShort =
    "ArgumentException: Destination array is not long enough to copy all the items in the collection. Check array index and length.";

// ---- arrays ------------------------------------------------------------------------------------

TEST_F(CorlibArrayInterfaceTest, ArraysAreReadOnlyAndFixedSizeThroughEveryInterface)
{
    struct Case {
        ManagedArray* array;
        ManagedClass* argument;
        // Already in the form that Call passes on: the address of the int for Int32, the string
        // reference itself for String and Object.
        void* item; // an argument of the element's kind
    };
    int32_t seven = 7;
    ManagedArray* ints = IntArray({1, 2, 3});
    ManagedArray* strings = StringArray({"a", "b", "c"});
    ManagedObject* text = Str("x");
    // The string array appears twice because an array of a reference type also implements the
    // interfaces over its element's base types. Neither 7 nor x is in its array, so Remove has to
    // throw even for an absent item, where a list would just answer false.
    const Case cases[] = {{ints, Core("Int32"), &seven}, {strings, Core("String"), text}, {strings, Core("Object"), text}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument->name);
        ManagedObject* object = AsObject(c.array);
        Outcome readOnly = Call(object, "ICollection`1", c.argument, "get_IsReadOnly");
        EXPECT_EQ(readOnly.error, "");
        EXPECT_TRUE(AsBool(readOnly));
        ASSERT_NE(readOnly.method, nullptr);
        // Array implementations spell the interface as ICollection`1 in their method name, whereas
        // the List and HashSet methods tested further down spell it ICollection<T>.
        EXPECT_STREQ(readOnly.method->name, "System.Collections.Generic.ICollection`1.get_IsReadOnly");

        int32_t index = 1;
        EXPECT_EQ(Call(object, "ICollection`1", c.argument, "Add", {c.item}).error, kFixedSize);
        EXPECT_EQ(Call(object, "ICollection`1", c.argument, "Remove", {c.item}).error, kFixedSize);
        EXPECT_EQ(Call(object, "IList`1", c.argument, "Insert", {&index, c.item}).error, kFixedSize);
        EXPECT_EQ(Call(object, "IList`1", c.argument, "RemoveAt", {&index}).error, kFixedSize);
        // Clear is the one mutator here with a message of its own, so it is not compared with
        // kFixedSize.
        EXPECT_EQ(Call(object, "ICollection`1", c.argument, "Clear").error, "NotSupportedException: Collection is read-only.");
        EXPECT_EQ(c.array->length, 3u);
        EXPECT_EQ(AsInt(Call(object, "ICollection`1", c.argument, "get_Count")), 3);
    }
    // The contents are checked after all the cases, since the string array is used by two of them.
    // A refused call must leave the elements as they were, not just the length.
    EXPECT_EQ(Ints(ints), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Text(reinterpret_cast<ManagedString*>(Elements<ManagedObject*>(strings)[1])), "b");
}

TEST_F(CorlibArrayInterfaceTest, ArrayCopyToCopiesEveryElementFromTheIndexOn)
{
    ManagedObject* ints = AsObject(IntArray({1, 2, 3}));
    // In the first case 1, 2, 3 land in slots 1 to 3 of five, and slots 0 and 4 keep their zeros.
    // The second case fills the destination exactly. The third ends on the last slot, as 2 + 3 =
    // 5, which is the largest index that still fits.
    struct Case {
        int32_t length;
        int32_t index;
        std::vector<int32_t> expected;
    } cases[] = {{5, 1, {0, 1, 2, 3, 0}}, {3, 0, {1, 2, 3}}, {5, 2, {0, 0, 1, 2, 3}}};
    for (const Case& c : cases) {
        ManagedArray* destination = IntArray(std::vector<int32_t>(static_cast<size_t>(c.length)));
        // A local copy is needed because c is const and the argument list takes non-const
        // pointers.
        int32_t index = c.index;
        Outcome copied = Call(ints, "ICollection`1", Core("Int32"), "CopyTo", {destination, &index});
        EXPECT_EQ(copied.error, "") << c.index;
        EXPECT_EQ(Ints(destination), c.expected) << c.index;
    }
    // Onto itself; an empty array copies nothing, even at the destination's end.
    int32_t zero = 0;
    // Source and destination are the same memory here, so the copy has to leave every element
    // unchanged.
    Call(ints, "ICollection`1", Core("Int32"), "CopyTo", {ints, &zero});
    EXPECT_EQ(Ints(reinterpret_cast<ManagedArray*>(ints)), (std::vector<int32_t>{1, 2, 3}));
    ManagedArray* target = IntArray({9, 9});
    // Index 2 equals the destination's length. With no elements to copy, 2 + 0 still fits in 2, so
    // the call must succeed; one element more would make it too short.
    int32_t end = 2;
    EXPECT_EQ(Call(AsObject(IntArray({})), "ICollection`1", Core("Int32"), "CopyTo", {target, &end}).error, "");
    EXPECT_EQ(Ints(target), (std::vector<int32_t>{9, 9}));

    // A string array seen as ICollection<object> copies its references into an object[].
    ManagedArray* strings = StringArray({"a", "b"});
    ManagedArray* objects = ZentuArrayNewFromElementClass(Core("Object"), 3);
    int32_t one = 1;
    EXPECT_EQ(Call(AsObject(strings), "ICollection`1", Core("Object"), "CopyTo", {objects, &one}).error, "");
    EXPECT_EQ(Elements<ManagedObject*>(objects)[0], nullptr);
    // Comparing pointers shows that the array receives the same string objects and not copies of
    // them. Slot 0 lies before the index and stays null.
    EXPECT_EQ(Elements<ManagedObject*>(objects)[1], Elements<ManagedObject*>(strings)[0]);
    EXPECT_EQ(Elements<ManagedObject*>(objects)[2], Elements<ManagedObject*>(strings)[1]);
}

// The checks every CopyTo makes, for whatever ICollection<int> `object` is (count 3 elements).
void ExpectCopyToErrors(ManagedObject* object, const char* indexName)
{
    // The object must hold exactly three elements for these rows to work. Index 2 of four slots
    // leaves two, and an array of two is short from the start. Index 5 lies past the end of four
    // slots, yet it is reported as too short and not as out of range; only a negative index gives
    // that error. An empty parameter means that the name is not compared.
    struct Case {
        ManagedArray* destination;
        int32_t index;
        std::string error;
        std::string parameter;
    } cases[] = {
        {nullptr, 0, "ArgumentNullException", "array"}, // the class only: its message is the runtime's
        {IntArray({0, 0, 0, 0}), -1, "ArgumentOutOfRangeException: Non-negative number required.", indexName},
        {IntArray({0, 0, 0, 0}), 2, kTooShort, ""},
        {IntArray({0, 0}), 0, kTooShort, ""},
        {IntArray({0, 0, 0, 0}), 5, kTooShort, ""},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(testing::Message() << object->klass->name << " at " << c.index);
        Outcome outcome = Call(object, "ICollection`1", Core("Int32"), "CopyTo", {c.destination, &c.index});
        // An expected text without a colon is just a class name, so only the part of the actual
        // error before its first colon is compared.
        if (c.error.find(':') == std::string::npos) {
            EXPECT_EQ(outcome.error.substr(0, outcome.error.find(':')), c.error);
        } else {
            EXPECT_EQ(outcome.error, c.error);
        }
        if (!c.parameter.empty()) {
            EXPECT_EQ(outcome.parameter, c.parameter);
        }
        // The row with the null destination has no contents to look at.
        if (c.destination) {
            for (int32_t value : Ints(c.destination))
                EXPECT_EQ(value, 0); // nothing written before the check
        }
    }
}

TEST_F(CorlibArrayInterfaceTest, CopyToRefusesMissingShortOrMistypedDestinations)
{
    ExpectCopyToErrors(AsObject(IntArray({1, 2, 3})), "arrayIndex");

    // Through ICollection<object>, a string[] cannot go into an array of another reference class.
    ManagedArray* dogs = ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_Fixture_Dog), 2);
    // Two strings fit into two slots from index 0, so the length check passes and the element
    // class is the only thing left to refuse.
    int32_t zero = 0;
    Outcome mismatch = Call(AsObject(StringArray({"a", "b"})), "ICollection`1", Core("Object"), "CopyTo", {dogs, &zero});
    EXPECT_EQ(mismatch.error.substr(0, mismatch.error.find(':')), "ArrayTypeMismatchException");
    // The slot is still null, so the refusal came before the first reference was stored.
    EXPECT_EQ(Elements<ManagedObject*>(dogs)[0], nullptr);
}

// The generic Current through IEnumerator<T>, unboxed by the caller.
Outcome GenericCurrent(ManagedObject* enumerator, ManagedClass* argument) { return Call(enumerator, "IEnumerator`1", argument, "get_Current"); }

// MoveNext and Reset are declared on the non-generic IEnumerator and not on IEnumerator<T>, so
// they are resolved here. Asking for get_Current gives the version that returns a boxed object, as
// opposed to the one GenericCurrent reaches. The object must implement IEnumerator, as the result
// of the lookup is used unchecked.
const ZentuMethod* NonGeneric(ManagedObject* object, const char* name)
{
    ManagedClass* enumerator = ZentuTypeFromIndex(kType_System_Collections_IEnumerator);
    const ZentuMethod* declared = ZentuClassGetMethodFromName(enumerator, name, -1, 0);
    return ZentuObjectGetInterfaceMethodBySlot(declared->slot, enumerator, object).method;
}
// No exception pointer is passed and the result is unboxed at once, so this is for enumerators
// whose MoveNext is expected to return normally.
bool MoveNext(ManagedObject* enumerator)
{
    return *static_cast<bool*>(ZentuUnbox(ZentuRuntimeInvoke(NonGeneric(enumerator, "MoveNext"), enumerator, nullptr, nullptr)));
}
// Returns an empty string when Current succeeds; the value itself is dropped.
std::string BoxedCurrentError(ManagedObject* enumerator)
{
    ManagedObject* exception = nullptr;
    ZentuRuntimeInvoke(NonGeneric(enumerator, "get_Current"), enumerator, nullptr, &exception);
    return exception ? std::string(ZentuExceptionGetClassName(exception)) + ": " + Text(reinterpret_cast<ZentuException*>(exception)->message) : "";
}

TEST_F(CorlibArrayInterfaceTest, IntArrayEnumeratesThroughItsGenericEnumerable)
{
    ManagedObject* array = AsObject(IntArray({4, 5, 6}));
    Outcome got = Call(array, "IEnumerable`1", Core("Int32"), "GetEnumerator");
    ASSERT_EQ(got.error, "");
    ManagedObject* enumerator = got.value;
    ASSERT_NE(enumerator, nullptr);
    EXPECT_EQ(enumerator->klass, ZentuTypeFromIndex(kType_System_Array_InternalEnumerator_1_Int32));
    EXPECT_STREQ(enumerator->klass->name, "InternalEnumerator`1");
    EXPECT_NE(InterfaceOver(enumerator, "IEnumerator`1", Core("Int32")), nullptr);
    // An offset of zero or more means that the class has the interface in its table. Disposal is
    // needed because IEnumerator<T> extends IDisposable.
    EXPECT_GE(ZentuClassGetInterfaceOffset(enumerator->klass, ZentuTypeFromIndex(kType_System_IDisposable)), 0);

    // Before the first MoveNext, both Currents refuse; then each element in order, boxed as Int32.
    EXPECT_EQ(GenericCurrent(enumerator, Core("Int32")).error, kNotStarted);
    EXPECT_EQ(BoxedCurrentError(enumerator), kNotStarted);
    std::vector<int32_t> walked;
    while (MoveNext(enumerator)) {
        walked.push_back(AsInt(GenericCurrent(enumerator, Core("Int32"))));
        // The object-returning Current is read at the same position as the generic one. Both must
        // give the same element, and reading Current twice must not move the walk on.
        ManagedObject* boxed = ZentuRuntimeInvoke(NonGeneric(enumerator, "get_Current"), enumerator, nullptr, nullptr);
        EXPECT_EQ(boxed->klass, Core("Int32"));
        EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(boxed)), walked.back());
    }
    EXPECT_EQ(walked, (std::vector<int32_t>{4, 5, 6}));
    EXPECT_FALSE(MoveNext(enumerator)); // stays at the end
    EXPECT_EQ(GenericCurrent(enumerator, Core("Int32")).error, kEnded);
    EXPECT_EQ(BoxedCurrentError(enumerator), kEnded);

    // Reset starts over; Dispose ends the walk.
    ZentuRuntimeInvoke(NonGeneric(enumerator, "Reset"), enumerator, nullptr, nullptr);
    EXPECT_EQ(GenericCurrent(enumerator, Core("Int32")).error, kNotStarted);
    ASSERT_TRUE(MoveNext(enumerator));
    EXPECT_EQ(AsInt(GenericCurrent(enumerator, Core("Int32"))), 4);
    ManagedClass* disposable = ZentuTypeFromIndex(kType_System_IDisposable);
    // Dispose is found through its generated slot constant and not by name, then called on the
    // instance the dispatch gives.
    ZentuDispatch dispose = ZentuObjectGetInterfaceMethodBySlot(kSlot_System_IDisposable_Dispose, disposable, enumerator);
    ZentuRuntimeInvoke(dispose.method, dispose.instance, nullptr, nullptr);
    // The walk stood on 4 when it was disposed. Current now reports a finished enumeration, not
    // one that has not started, and MoveNext does not begin again.
    EXPECT_EQ(GenericCurrent(enumerator, Core("Int32")).error, kEnded);
    EXPECT_FALSE(MoveNext(enumerator));

    // An empty array ends at once; each GetEnumerator is a new walk.
    ManagedObject* empty = Call(AsObject(IntArray({})), "IEnumerable`1", Core("Int32"), "GetEnumerator").value;
    EXPECT_FALSE(MoveNext(empty));
    EXPECT_EQ(GenericCurrent(empty, Core("Int32")).error, kEnded);
    EXPECT_NE(Call(array, "IEnumerable`1", Core("Int32"), "GetEnumerator").value, enumerator);
}

TEST_F(CorlibArrayInterfaceTest, StringArrayEnumeratesAsTheEnumerableOfEachAncestor)
{
    ManagedArray* strings = StringArray({"a", "b"});
    // The element type itself, an interface it implements and its base class: one array has to
    // serve all three.
    for (ManagedClass* argument : {Core("String"), ZentuTypeFromIndex(kType_System_IComparable), Core("Object")}) {
        SCOPED_TRACE(argument->name);
        ManagedObject* enumerator = Call(AsObject(strings), "IEnumerable`1", argument, "GetEnumerator").value;
        ASSERT_NE(enumerator, nullptr);
        // Made over the interface's own argument, so it is the IEnumerator<T> the caller holds.
        ASSERT_TRUE(enumerator->klass->genericClass);
        EXPECT_EQ(ZentuClassFromType(enumerator->klass->genericClass->context.classInst->typeArgv[0]), argument);
        EXPECT_NE(InterfaceOver(enumerator, "IEnumerator`1", argument), nullptr);
        zentu::test::ManagedItems walked;
        while (MoveNext(enumerator))
            walked.push_back(GenericCurrent(enumerator, argument).value);
        ASSERT_EQ(walked.size(), 2u);
        // The references are the array's own, whichever argument the enumerator was made over.
        EXPECT_EQ(walked[0], Elements<ManagedObject*>(strings)[0]);
        EXPECT_EQ(walked[1], Elements<ManagedObject*>(strings)[1]);
    }
}

// A program's own element instances (ZENTU_ARRAY_INTERFACE_BODIES in the fixture's body file): all 13
// methods over double and over the struct Residue, whose Equals override decides Contains and IndexOf.
TEST_F(CorlibArrayInterfaceTest, ProgramElementArraysRunEveryInterfaceMethod)
{
    ManagedClass* real = Core("Double");
    ManagedArray* doubles = ZentuArrayNewFromElementClass(real, 3);
    // NaN is never equal to itself under the C++ == operator, so finding it shows that the search
    // goes by Double.Equals and not by a plain comparison.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Elements<double>(doubles)[0] = 1.5;
    Elements<double>(doubles)[1] = nan;
    Elements<double>(doubles)[2] = -0.0;
    ManagedObject* object = AsObject(doubles);
    auto asDouble = [](const Outcome& o) { return o.value ? *static_cast<double*>(ZentuUnbox(o.value)) : -999.0; };

    EXPECT_EQ(AsInt(Call(object, "ICollection`1", real, "get_Count")), 3);
    double sought = nan, zero = 0.0, missing = 2.0;
    EXPECT_TRUE(AsBool(Call(object, "ICollection`1", real, "Contains", {&sought}))); // NaN equals NaN, as Double.Equals
    EXPECT_FALSE(AsBool(Call(object, "ICollection`1", real, "Contains", {&missing})));
    EXPECT_EQ(AsInt(Call(object, "IList`1", real, "IndexOf", {&zero})), 2); // 0 equals -0
    EXPECT_EQ(AsInt(Call(object, "IList`1", real, "IndexOf", {&missing})), -1);
    // Arguments are passed by address, so each index needs a variable. past equals the length, the
    // first index that is no longer valid.
    int32_t first = 0, second = 1, past = 3, negative = -1;
    EXPECT_EQ(asDouble(Call(object, "IList`1", real, "get_Item", {&first})), 1.5);
    double stored = 4.25;
    // This also replaces the NaN, which the vector comparisons below depend on: a vector holding
    // NaN never equals another one.
    EXPECT_EQ(Call(object, "IList`1", real, "set_Item", {&second, &stored}).error, "");
    EXPECT_EQ(Elements<double>(doubles)[1], 4.25);
    const std::string outOfRange =
        "ArgumentOutOfRangeException: Index was out of range. Must be non-negative and less than the size of the collection.";
    EXPECT_EQ(Call(object, "IList`1", real, "get_Item", {&past}).error, outOfRange);
    EXPECT_EQ(Call(object, "IList`1", real, "set_Item", {&negative, &stored}).error, outOfRange);
    EXPECT_TRUE(AsBool(Call(object, "ICollection`1", real, "get_IsReadOnly")));
    EXPECT_EQ(Call(object, "ICollection`1", real, "Add", {&stored}).error, kFixedSize);
    EXPECT_EQ(Call(object, "ICollection`1", real, "Remove", {&stored}).error, kFixedSize);
    EXPECT_EQ(Call(object, "IList`1", real, "Insert", {&first, &stored}).error, kFixedSize);
    EXPECT_EQ(Call(object, "IList`1", real, "RemoveAt", {&first}).error, kFixedSize);
    EXPECT_EQ(Call(object, "ICollection`1", real, "Clear").error, "NotSupportedException: Collection is read-only.");
    ManagedArray* copy = ZentuArrayNewFromElementClass(real, 4);
    // second is 1, so the three elements fill slots 1 to 3 of the four and slot 0 keeps its zero.
    EXPECT_EQ(Call(object, "ICollection`1", real, "CopyTo", {copy, &second}).error, "");
    EXPECT_EQ(std::vector<double>(Elements<double>(copy), Elements<double>(copy) + 4), (std::vector<double>{0.0, 1.5, 4.25, -0.0}));

    ManagedObject* enumerator = Call(object, "IEnumerable`1", real, "GetEnumerator").value;
    ASSERT_NE(enumerator, nullptr);
    EXPECT_EQ(enumerator->klass, ZentuTypeFromIndex(kType_System_Array_InternalEnumerator_1_Double));
    std::vector<double> walked;
    while (MoveNext(enumerator)) {
        walked.push_back(asDouble(GenericCurrent(enumerator, real)));
        ManagedObject* boxed = ZentuRuntimeInvoke(NonGeneric(enumerator, "get_Current"), enumerator, nullptr, nullptr);
        EXPECT_EQ(boxed->klass, real);
    }
    EXPECT_EQ(walked, (std::vector<double>{1.5, 4.25, -0.0}));
    EXPECT_EQ(GenericCurrent(enumerator, real).error, kEnded);

    // Residues are equal when their ids agree modulo 10.
    ManagedClass* residue = ZentuTypeFromIndex(kType_Fixture_Residue);
    ManagedArray* residues = ZentuArrayNewFromElementClass(residue, 2);
    Elements<Fixture_Residue_t>(residues)[0].m_Id = 3;
    Elements<Fixture_Residue_t>(residues)[1].m_Id = 14;
    ManagedObject* structs = AsObject(residues);
    // 24 and 14 both leave 4 modulo 10, and 13 and 3 both leave 3, while 5 matches neither
    // element. No sought id equals a stored one, so a comparison of the raw bytes would find
    // nothing; the matches depend on the Equals override being called.
    Fixture_Residue_t like14{24}, like3{13}, unlike{5};
    EXPECT_EQ(AsInt(Call(structs, "IList`1", residue, "IndexOf", {&like14})), 1);
    EXPECT_TRUE(AsBool(Call(structs, "ICollection`1", residue, "Contains", {&like3})));
    EXPECT_FALSE(AsBool(Call(structs, "ICollection`1", residue, "Contains", {&unlike})));
    Outcome got = Call(structs, "IList`1", residue, "get_Item", {&first});
    ASSERT_NE(got.value, nullptr);
    EXPECT_EQ(static_cast<Fixture_Residue_t*>(ZentuUnbox(got.value))->m_Id, 3);
    // Overwrites element 0, whose id was 3. The enumerator made afterwards therefore has to give 5
    // as its first Current.
    EXPECT_EQ(Call(structs, "IList`1", residue, "set_Item", {&first, &unlike}).error, "");
    EXPECT_EQ(Elements<Fixture_Residue_t>(residues)[0].m_Id, 5);
    EXPECT_EQ(AsInt(Call(structs, "ICollection`1", residue, "get_Count")), 2);
    ManagedObject* walker = Call(structs, "IEnumerable`1", residue, "GetEnumerator").value;
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->klass, ZentuTypeFromIndex(kType_System_Array_InternalEnumerator_1_Fixture_Residue));
    ASSERT_TRUE(MoveNext(walker));
    Outcome current = GenericCurrent(walker, residue);
    ASSERT_NE(current.value, nullptr);
    EXPECT_EQ(static_cast<Fixture_Residue_t*>(ZentuUnbox(current.value))->m_Id, 5);
}

// ---- List, HashSet and the dictionary's views through ICollection<T> -------------------------------

template <typename T> T* New(int32_t typeIndex) { return reinterpret_cast<T*>(ZentuObjectNew(ZentuTypeFromIndex(typeIndex))); }

using IntList = System_Collections_Generic_List_1_Int32_t;
using IntSet = System_Collections_Generic_HashSet_1_Int32_t;
using IntMap = System_Collections_Generic_Dictionary_2_Int32_Int32_t;

IntList* NewIntList(std::vector<int32_t> values)
{
    // New only allocates, and casts without a check, so the type index has to belong to the C++
    // struct. The constructor must run before the first Add; the set and the dictionary below are
    // built the same way.
    auto* list = New<IntList>(kType_System_Collections_Generic_List_1_Int32);
    System_Collections_Generic_List_1_Int32_ctor(list, nullptr);
    for (int32_t v : values)
        System_Collections_Generic_List_1_Int32_Add_T(list, v, nullptr);
    return list;
}
IntSet* NewIntSet(std::vector<int32_t> values)
{
    auto* set = New<IntSet>(kType_System_Collections_Generic_HashSet_1_Int32);
    System_Collections_Generic_HashSet_1_Int32_ctor(set, nullptr);
    // A value given twice is stored once, so Count can be lower than the number of values passed
    // in.
    for (int32_t v : values)
        System_Collections_Generic_HashSet_1_Int32_Add_T(set, v, nullptr);
    return set;
}
IntMap* NewIntMap(std::vector<std::pair<int32_t, int32_t>> entries)
{
    auto* d = New<IntMap>(kType_System_Collections_Generic_Dictionary_2_Int32_Int32);
    System_Collections_Generic_Dictionary_2_Int32_Int32_ctor(d, nullptr);
    // Keys must be distinct, as Dictionary.Add throws on a key that is already present.
    for (const auto& [key, value] : entries)
        System_Collections_Generic_Dictionary_2_Int32_Int32_Add_TKey_TValue(d, key, value, nullptr);
    return d;
}

// Copies into a new zero-filled array of the given length and returns all of it, so slots the copy
// did not reach show as 0. For the list 3, 1, 4 with length 5 and index 2 the result is 0, 0, 3,
// 1, 4. An error from CopyTo is reported as a test failure.
std::vector<int32_t> CopiedThroughInterface(ManagedObject* collection, int32_t length, int32_t index)
{
    ManagedArray* destination = IntArray(std::vector<int32_t>(static_cast<size_t>(length)));
    Outcome outcome = Call(collection, "ICollection`1", Core("Int32"), "CopyTo", {destination, &index});
    EXPECT_EQ(outcome.error, "") << collection->klass->name;
    return Ints(destination);
}

TEST_F(CorlibArrayInterfaceTest, ListAndHashSetAreWritableCollectionsThatCopyTheirElements)
{
    IntList* list = NewIntList({3, 1, 4});
    ManagedObject* listObject = AsObject(list);
    Outcome listReadOnly = Call(listObject, "ICollection`1", Core("Int32"), "get_IsReadOnly");
    EXPECT_FALSE(AsBool(listReadOnly));
    ASSERT_NE(listReadOnly.method, nullptr);
    EXPECT_STREQ(listReadOnly.method->name, "System.Collections.Generic.ICollection<T>.get_IsReadOnly");
    EXPECT_EQ(CopiedThroughInterface(listObject, 5, 2), (std::vector<int32_t>{0, 0, 3, 1, 4}));
    ExpectCopyToErrors(listObject, "arrayIndex");
    EXPECT_EQ(CopiedThroughInterface(AsObject(NewIntList({})), 0, 0), std::vector<int32_t>{}); // no items array yet

    // HashSet: live entries only (a removed one leaves a hole in the slots), Count elements wanted.
    IntSet* set = NewIntSet({1, 2, 3});
    System_Collections_Generic_HashSet_1_Int32_Remove_T(set, 2, nullptr);
    ManagedObject* setObject = AsObject(set);
    Outcome setReadOnly = Call(setObject, "ICollection`1", Core("Int32"), "get_IsReadOnly");
    EXPECT_FALSE(AsBool(setReadOnly));
    ASSERT_NE(setReadOnly.method, nullptr);
    EXPECT_STREQ(setReadOnly.method->name, "System.Collections.Generic.ICollection<T>.get_IsReadOnly");
    // Three values were added, but two slots are enough: the room needed follows Count, and the
    // removed 2 must not show up as a gap or a stale value.
    EXPECT_EQ(CopiedThroughInterface(setObject, 2, 0), (std::vector<int32_t>{1, 3}));
    int32_t zero = 0;
    EXPECT_EQ(Call(setObject, "ICollection`1", Core("Int32"), "CopyTo", {IntArray({0}), &zero}).error, kTooShort);
    // A new set is built because the one above holds only two elements, and the helper's rows
    // assume three.
    ExpectCopyToErrors(AsObject(NewIntSet({5, 6, 7})), "arrayIndex");

    // ICollection<int>.Add on a set runs the explicit implementation, not the public bool Add of the same
    // parameters: a new item joins, a present one does not, and nothing is answered.
    int32_t item = 9;
    Outcome added = Call(setObject, "ICollection`1", Core("Int32"), "Add", {&item});
    EXPECT_EQ(added.error, "");
    // The interface method returns void, so there is no boxed result. The public Add would have
    // given a boxed bool here.
    EXPECT_EQ(added.value, nullptr);
    ASSERT_NE(added.method, nullptr);
    EXPECT_STREQ(added.method->name, "System.Collections.Generic.ICollection<T>.Add");
    EXPECT_EQ(added.method->klass, setObject->klass);
    // The low three bits of the method attributes hold the access level, and 1 stands for private.
    EXPECT_EQ(added.method->flags & 0x7, 1); // private
    // The second Add of 9 must change nothing: the set holds 1, 3 and 9, which gives the count of
    // 3 below.
    Call(setObject, "ICollection`1", Core("Int32"), "Add", {&item});
    EXPECT_EQ(System_Collections_Generic_HashSet_1_Int32_get_Count(set, nullptr), 3);
    EXPECT_TRUE(System_Collections_Generic_HashSet_1_Int32_Contains_T(set, 9, nullptr));
    // And on a list, List.Add; Insert and RemoveAt through IList<int>.
    Call(listObject, "ICollection`1", Core("Int32"), "Add", {&item});
    int32_t at = 0;
    Call(listObject, "IList`1", Core("Int32"), "Insert", {&at, &item});
    int32_t second = 1;
    Call(listObject, "IList`1", Core("Int32"), "RemoveAt", {&second});
    // Add makes 3, 1, 4, 9; Insert at 0 makes 9, 3, 1, 4, 9; RemoveAt 1 then takes out the 3.
    EXPECT_EQ(CopiedThroughInterface(listObject, 4, 0), (std::vector<int32_t>{9, 1, 4, 9}));
}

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
    EXPECT_EQ(Elements<ManagedObject*>(strings)[0], text);
    System_Collections_Generic_HashSet_1_Object_Add_T(set, ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog)), nullptr);
    // Two elements go into a new array of two, so the length check passes and the dog is what
    // causes the error.
    Outcome mismatch = Call(object, "ICollection`1", Core("Object"), "CopyTo", {ZentuArrayNewFromElementClass(Core("String"), 2), &zero});
    EXPECT_EQ(mismatch.error.substr(0, mismatch.error.find(':')), "ArrayTypeMismatchException");
    // An array of values handed in where references go is refused before anything is written.
    ManagedArray* ints = IntArray({0, 0, 0, 0});
    Outcome wrongKind = Call(object, "ICollection`1", Core("Object"), "CopyTo", {ints, &zero});
    EXPECT_EQ(wrongKind.error.substr(0, wrongKind.error.find(':')), "ArrayTypeMismatchException");
    EXPECT_EQ(Ints(ints), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(CorlibArrayInterfaceTest, DictionaryViewsAreReadOnlyCollectionsInEntryOrder)
{
    IntMap* d = NewIntMap({{1, 10}, {2, 20}, {3, 30}});
    // Removing the middle key leaves a gap among the entries. The views must skip it and keep the
    // order of the others, hence 1, 3 and 10, 30 in the cases.
    System_Collections_Generic_Dictionary_2_Int32_Int32_Remove_TKey(d, 2, nullptr);
    struct Case {
        ManagedObject* view;
        std::string mutation;
        std::vector<int32_t> copied;
        // The type parameter's name as it appears in the names of the explicit implementations:
        // TKey for the keys, TValue for the values.
        std::string argument;
    } cases[] = {
        {AsObject(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Keys(d, nullptr)),
         "NotSupportedException: Mutating a key collection derived from a dictionary is not allowed.", {0, 1, 3}, "TKey"},
        {AsObject(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Values(d, nullptr)),
         "NotSupportedException: Mutating a value collection derived from a dictionary is not allowed.", {0, 10, 30}, "TValue"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.view->klass->name);
        EXPECT_TRUE(AsBool(Call(c.view, "ICollection`1", Core("Int32"), "get_IsReadOnly")));
        // 1 is a key that is present, so if Remove on the key view were carried out, the count
        // checked below would drop to 1.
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
        EXPECT_EQ(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Count(d, nullptr), 2);
        EXPECT_EQ(CopiedThroughInterface(c.view, 3, 1), c.copied);
        int32_t zero = 0;
        EXPECT_EQ(Call(c.view, "ICollection`1", Core("Int32"), "CopyTo", {IntArray({0}), &zero}).error, kTooShort);
    }
    // The map above is down to two entries, so a full one is built to give the helper its three
    // elements. The dictionary's views name the parameter index, where arrays, lists and sets name
    // it arrayIndex.
    IntMap* full = NewIntMap({{1, 10}, {2, 20}, {3, 30}});
    ExpectCopyToErrors(AsObject(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Keys(full, nullptr)), "index");
    ExpectCopyToErrors(AsObject(System_Collections_Generic_Dictionary_2_Int32_Int32_get_Values(full, nullptr)), "index");
}

// The fixture's own instances (written out with the interface macros): element sizes 8, 1 and a struct.
TEST_F(CorlibArrayInterfaceTest, ProgramInstancesCopyElementsOfTheirOwnSize)
{
    auto* doubles = New<System_Collections_Generic_List_1_Double_t>(kType_System_Collections_Generic_List_1_Double);
    System_Collections_Generic_List_1_Double_ctor(doubles, nullptr);
    System_Collections_Generic_List_1_Double_Add_T(doubles, 1.5, nullptr);
    System_Collections_Generic_List_1_Double_Add_T(doubles, -2.25, nullptr);
    ManagedArray* out = ZentuArrayNewFromElementClass(Core("Double"), 3);
    // These calls go straight to the generated functions and not through an interface slot. The
    // copy starts at 1, so slot 0 has to stay 0.0.
    System_Collections_Generic_List_1_Double_CopyTo_TArray_Int32(doubles, out, 1, nullptr);
    EXPECT_EQ(Elements<double>(out)[0], 0.0);
    EXPECT_EQ(Elements<double>(out)[1], 1.5);
    EXPECT_EQ(Elements<double>(out)[2], -2.25);
    EXPECT_FALSE(System_Collections_Generic_List_1_Double_System_Collections_Generic_ICollectionU3CTU3E_get_IsReadOnly(doubles, nullptr));

    auto* points = New<System_Collections_Generic_HashSet_1_Fixture_Point_t>(kType_System_Collections_Generic_HashSet_1_Fixture_Point);
    System_Collections_Generic_HashSet_1_Fixture_Point_ctor(points, nullptr);
    System_Collections_Generic_HashSet_1_Fixture_Point_Add_T(points, Fixture_Point_t{1.0f, 2.0f}, nullptr);
    System_Collections_Generic_HashSet_1_Fixture_Point_Add_T(points, Fixture_Point_t{3.0f, 4.0f}, nullptr);
    ManagedArray* pointArray = ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_Fixture_Point), 2);
    System_Collections_Generic_HashSet_1_Fixture_Point_CopyTo_TArray_Int32(points, pointArray, 0, nullptr);
    // Checking x of the first point and y of the second covers both fields and the step from one
    // element to the next, which a wrong element size would break.
    EXPECT_EQ(Elements<Fixture_Point_t>(pointArray)[0].x, 1.0f);
    EXPECT_EQ(Elements<Fixture_Point_t>(pointArray)[1].y, 4.0f);

    using PointMap = System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean_t;
    auto* map = New<PointMap>(kType_System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean);
    System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean_ctor(map, nullptr);
    System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean_Add_TKey_TValue(map, Fixture_Point_t{1.0f, 0.0f}, true, nullptr);
    System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean_Add_TKey_TValue(map, Fixture_Point_t{2.0f, 0.0f}, false, nullptr);
    System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean_Add_TKey_TValue(map, Fixture_Point_t{3.0f, 0.0f}, true, nullptr);
    ManagedArray* flags = ZentuArrayNewFromElementClass(Core("Boolean"), 4);
    auto* values = System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean_get_Values(map, nullptr);
    System_Collections_Generic_Dictionary_2_ValueCollection_Fixture_Point_Boolean_CopyTo_TValueArray_Int32(values, flags, 1, nullptr);
    // The values true, false, true go to slots 1 to 3, and slot 0 keeps the default false. The
    // keys are structs of two floats, so the copy has to pick each one-byte value out of a larger
    // entry.
    EXPECT_EQ(std::vector<bool>(Elements<bool>(flags), Elements<bool>(flags) + 4), (std::vector<bool>{false, true, false, true}));
    auto* keys = System_Collections_Generic_Dictionary_2_Fixture_Point_Boolean_get_Keys(map, nullptr);
    EXPECT_TRUE(System_Collections_Generic_Dictionary_2_KeyCollection_Fixture_Point_Boolean_System_Collections_Generic_ICollectionU3CTKeyU3E_get_IsReadOnly(
        keys, nullptr));
}

} // namespace
