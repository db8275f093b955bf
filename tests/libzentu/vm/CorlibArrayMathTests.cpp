// The class library's Object members, System.Array and System.Math against tables of cases, with each
// documented exception and its parameter name.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"
#include "tests/libzentu/fixtures/ManagedItems.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace {

// Calls the C++ functions behind the managed Object, Array and Math members directly, passing
// objects built through the runtime's own API. Small helpers move data each way: native vectors
// become managed arrays, results are copied back into vectors or strings, and a raised managed
// exception is flattened into plain text for comparison. A test typically walks a local table of
// cases and builds fresh arrays where a call changes its input. The last argument of these calls
// is a method record, which is null except where the generic Resize needs one to find its type
// argument. The runtime has to be started before the first managed allocation, and it is shared by
// the whole suite.
class CorlibArrayMathTest : public testing::Test {
protected:
    // googletest calls this once before the suite's first test, so the tests run against one
    // started runtime and must not depend on a fresh heap or on each other's order.
    static void SetUpTestSuite() { zentu::test::StartFixtureRuntime(); }
};

// NaN compares unequal to itself, so expectations built on this value go through std::isnan rather
// than through equality.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Makes a new managed string on each call. The equality cases rely on this: two calls with the
// same text must give two distinct objects with equal contents.
ManagedString* S(const char* text) { return ZentuStringNewFromCString(text); }
// Turns UTF-16 into UTF-8 for comparison. A null reference becomes "<null>", so a null element and
// an empty string stay distinguishable in the expected lists.
std::string Text(ManagedString* s) { return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>"); }
// Views a managed pointer as its object header. This goes through void* and adjusts nothing, so
// the pointer must be to the start of a managed object.
ManagedObject* Obj(void* p) { return static_cast<ManagedObject*>(p); }

// Finds a class of the System namespace by name and initializes it before handing it out, because
// callers go straight on to allocate, box and build arrays with it.
ManagedClass* Sys(const char* name)
{
    ManagedClass* klass = ZentuClassFromName(nullptr, "System", name);
    ZentuClassInit(klass);
    return klass;
}
// Reaches types by their generated index instead of by name, which also covers constructed generic
// types such as the List of Int32 used below.
ManagedClass* Fix(int32_t typeIndex) { return ZentuTypeFromIndex(typeIndex); }

// What a call raised: class, parameter name (argument exceptions only, empty when null) and message;
// empty class when nothing was raised.
struct Caught {
    // An empty name doubles as "nothing was raised", so a call that wrongly succeeds fails the
    // comparison with the expected class name.
    std::string klass;
    std::string param;
    std::string message;
    // The inner exception as a live object, so that its class can be inspected. Sort wraps the
    // original failure in this way.
    ManagedObject* inner = nullptr;
};

// Runs f and turns a managed exception into a Caught. Another kind of C++ exception passes through
// to googletest, which reports it as a failure of the test itself.
template <typename F> Caught Catch(F f)
{
    try {
        f();
    } catch (const ZentuExceptionWrapper& wrapper) {
        Caught c;
        c.klass = ZentuExceptionGetClassName(wrapper.ex);
        // The parameter name is read for ArgumentException and its subclasses alone. An empty
        // param therefore means either another kind of exception or an argument exception that
        // names no parameter, as with Reverse past the end.
        if (ZentuClassIsAssignableFrom(Sys("ArgumentException"), wrapper.ex->klass))
            if (ManagedString* param = ZentuExceptionGetParamName(wrapper.ex))
                c.param = Text(param);
        // The wrapper holds a plain object pointer. Message and inner exception are fields of the
        // exception layout, so the pointer is viewed as that layout first.
        auto* e = reinterpret_cast<ZentuException*>(wrapper.ex);
        c.message = Text(e->message);
        c.inner = reinterpret_cast<ManagedObject*>(e->innerException);
        return c;
    }
    return {};
}

// Copies native values bytewise into a new array. T must have exactly the size and layout of the
// managed element: int16_t for the Colour enum, uint8_t for Boolean, a ManagedObject* for a
// reference type.
template <typename T> ManagedArray* MakeArray(ManagedClass* element, const std::vector<T>& values)
{
    ManagedArray* array = ZentuArrayNewFromElementClass(element, static_cast<int32_t>(values.size()));
    // Checks that T matches the runtime's element size, since the copy below counts its bytes in
    // sizeof(T). The element's name is printed on a mismatch.
    EXPECT_EQ(array->object.klass->elementSize, sizeof(T)) << element->name;
    // An empty vector may have a null data pointer, and a zero-length array has no first element
    // to address, so the copy is skipped.
    if (!values.empty())
        std::memcpy(ZentuArrayGetElementAddress(array, sizeof(T), 0), values.data(), values.size() * sizeof(T));
    return array;
}
ManagedArray* Ints(const std::vector<int32_t>& values) { return MakeArray(Sys("Int32"), values); }

// Reads the array's storage from its first element, whatever its rank or bounds. A grid therefore
// comes back in row order, and an array with lower bound 5 starts with the element at index 5. T
// must match the element type, as nothing here checks it.
template <typename T> std::vector<T> Values(ManagedArray* array)
{
    std::vector<T> out(ZentuArrayGetLength(array));
    if (!out.empty())
        std::memcpy(out.data(), ZentuArrayGetElementAddress(array, sizeof(T), 0), out.size() * sizeof(T));
    return out;
}

// Reads an array of string references as text, with null elements shown as "<null>". The elements
// must be strings, because each pointer is viewed as one without a check.
std::vector<std::string> Strings(ManagedArray* array)
{
    std::vector<std::string> out;
    for (ManagedObject* o : Values<ManagedObject*>(array))
        out.push_back(Text(reinterpret_cast<ManagedString*>(o)));
    return out;
}

// Builds an array of new strings. A null entry in texts becomes a null reference, which the Sort,
// IndexOf and Clone cases use.
ManagedArray* StringArray(ManagedClass* element, const std::vector<const char*>& texts)
{
    // Each string goes into the array as it is made, where the collector sees it.
    ManagedArray* array = ZentuArrayNewFromElementClass(element, static_cast<int32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) {
        ManagedObject* text = texts[i] ? Obj(S(texts[i])) : nullptr;
        // The element address is computed from the storage position i, counted from zero.
        static_cast<ManagedObject**>(ZentuArrayGetElementAddress(array, sizeof(ManagedObject*), static_cast<int32_t>(i)))[0] = text;
    }
    return array;
}

// Views an array as the System_Array_t type that the Array members take as their argument. It is
// the same object, so changes made through either pointer show in both.
System_Array_t* A(ManagedArray* array) { return reinterpret_cast<System_Array_t*>(array); }

// A one-dimensional array of Int32 with a lower bound (the bounded rank-1 class, "Int32[*]").
ManagedArray* BoundedInts(int32_t lowerBound, const std::vector<int32_t>& values)
{
    // The last argument asks for the bounded form of a rank-1 array, which is a different class
    // from the plain vector that Ints makes. BoundedInts(5, {7, 8, 9}) has the valid indexes 5, 6
    // and 7.
    ManagedClass* klass = ZentuClassGetBoundedArrayClass(Sys("Int32"), 1, true);
    const int32_t length = static_cast<int32_t>(values.size());
    // ZentuArrayNewFull takes one length and one lower bound per dimension. With rank 1, the
    // addresses of two single integers serve as those lists.
    ManagedArray* array = ZentuArrayNewFull(klass, &length, &lowerBound);
    // The element address counts from the start of the storage, so position 0 is the element at
    // index lowerBound.
    std::memcpy(ZentuArrayGetElementAddress(array, 4, 0), values.data(), values.size() * 4);
    return array;
}

// Makes a grid with both lower bounds at 0 and its elements zeroed. The copy tests rely on those
// zeros to show which elements were left alone.
ManagedArray* Ints2D(int32_t rows, int32_t columns)
{
    return ZentuArrayNewRank2(ZentuClassGetArrayClass(Sys("Int32"), 2), rows, columns);
}

// Gives a new box on each call, so two boxes of 7 are equal in value but are not the same object.
ManagedObject* BoxInt(int32_t value) { return ZentuBox(Sys("Int32"), &value); }

// ---------------------------------------------------------------- Object

TEST_F(CorlibArrayMathTest, ObjectToStringGetTypeReferenceEqualsAndStaticEquals)
{
    ManagedObject* dog = ZentuObjectNew(Fix(kType_Fixture_Dog));
    // A constructed generic type prints with its arity mark and its arguments in brackets, unlike
    // the plain class and the array among the names below.
    ManagedObject* list = ZentuObjectNew(Fix(kType_System_Collections_Generic_List_1_Int32));
    ManagedObject* ints = Obj(Ints({1}));
    struct NameCase {
        ManagedObject* object;
        const char* name;
    } names[] = {
        {dog, "Fixture.Dog"},
        {list, "System.Collections.Generic.List`1[System.Int32]"},
        {ints, "System.Int32[]"},
        {ZentuObjectNew(Sys("Object")), "System.Object"},
    };
    for (const NameCase& c : names)
        EXPECT_EQ(Text(System_Object_ToString(reinterpret_cast<System_Object_t*>(c.object), nullptr)), c.name);

    // Type objects are compared by address. That works because the runtime hands out one type
    // object per type: two different dogs must give the same pointer.
    auto type = [](ManagedObject* o) { return Obj(System_Object_GetType(reinterpret_cast<System_Object_t*>(o), nullptr)); };
    ManagedObject* dogType = type(dog);
    // dogType is dereferenced next, so a null result has to stop the test here.
    ASSERT_NE(dogType, nullptr);
    EXPECT_STREQ(dogType->klass->name, "MonoType");
    EXPECT_EQ(type(ZentuObjectNew(Fix(kType_Fixture_Dog))), dogType);
    // GetType and the reflection API must agree on the type object, or a type obtained in two ways
    // would compare as different.
    EXPECT_EQ(dogType, ZentuReflectionGetTypeObject(Fix(kType_Fixture_Dog)->byvalType));
    EXPECT_NE(type(list), dogType);
    EXPECT_EQ(type(ints), ZentuReflectionGetTypeObject(ints->klass->byvalType));

    ManagedObject* a = Obj(S("same"));
    ManagedObject* b = Obj(S("same"));
    // ReferenceEquals asks for the same object; the static Equals for equal values through the first
    // object's virtual Equals.
    struct RefCase {
        // Equals cannot be called on a null x, so null has its own answers: two nulls are equal,
        // and null against a dog is not. Two separate dogs are unequal because their class does
        // not compare by value, and a boxed 7 does not equal a string.
        ManagedObject* x;
        ManagedObject* y;
        bool same;
        bool equal;
    } refs[] = {
        {a, a, true, true},
        {a, b, false, true},
        {nullptr, nullptr, true, true},
        {a, nullptr, false, false},
        {nullptr, dog, false, false},
        {BoxInt(7), BoxInt(7), false, true},
        {BoxInt(7), BoxInt(8), false, false},
        {BoxInt(7), a, false, false},
        {dog, ZentuObjectNew(Fix(kType_Fixture_Dog)), false, false},
    };
    for (const RefCase& c : refs) {
        EXPECT_EQ(System_Object_ReferenceEquals_Object_Object(c.x, c.y, nullptr), c.same);
        EXPECT_EQ(System_Object_Equals_Object_Object(c.x, c.y, nullptr), c.equal);
    }
}

// Uses a class with one reference field and one value field. The copy must share the object that
// m_Ref points to, but hold its own storage for both fields.
TEST_F(CorlibArrayMathTest, MemberwiseCloneCopiesFieldsWithoutSharingTheObject)
{
    auto* holder = reinterpret_cast<Fixture_Holder_t*>(ZentuObjectNew(Fix(kType_Fixture_Holder)));
    holder->m_Ref = Obj(S("kept"));
    holder->m_Value = 42;
    auto* copy = reinterpret_cast<Fixture_Holder_t*>(System_Object_MemberwiseClone(reinterpret_cast<System_Object_t*>(holder), nullptr));
    ASSERT_NE(copy, holder);
    EXPECT_EQ(Obj(copy)->klass, Obj(holder)->klass);
    // The monitor is part of the object header and must not be copied along with it, or the clone
    // and the original would share one lock.
    EXPECT_EQ(Obj(copy)->monitor, nullptr);
    // Comparing addresses rather than text shows that the clone is shallow: the string itself is
    // not duplicated.
    EXPECT_EQ(copy->m_Ref, holder->m_Ref);
    EXPECT_EQ(copy->m_Value, 42);
    // Writing to the clone and finding 42 still in the original shows that the two objects do not
    // share storage.
    copy->m_Value = 7;
    EXPECT_EQ(holder->m_Value, 42);

    // Arrays and strings are sized by their lengths, not by their class's instance size.
    ManagedArray* ints = Ints({1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Nine elements of four bytes make 36 bytes of data. If the clone took its size from the class
    // alone, the later elements would be lost.
    auto* intsCopy = reinterpret_cast<ManagedArray*>(System_Object_MemberwiseClone(reinterpret_cast<System_Object_t*>(ints), nullptr));
    ASSERT_NE(intsCopy, ints);
    EXPECT_EQ(Values<int32_t>(intsCopy), Values<int32_t>(ints));
    ManagedString* text = S("a string longer than a header");
    auto* textCopy = reinterpret_cast<ManagedString*>(System_Object_MemberwiseClone(reinterpret_cast<System_Object_t*>(text), nullptr));
    ASSERT_NE(textCopy, text);
    EXPECT_EQ(Text(textCopy), Text(text));
}

// ---------------------------------------------------------------- Array: shape

TEST_F(CorlibArrayMathTest, ArrayRankLengthsAndBounds)
{
    ManagedArray* vector = Ints({1, 2, 3, 4, 5});
    ManagedArray* grid = Ints2D(3, 4);
    const int32_t lengths[] = {2, 3};
    // The lower bounds differ per dimension and one is negative, so swapped dimensions or an
    // assumed zero base would show up at once.
    const int32_t lowers[] = {1, -2};
    ManagedArray* offset = ZentuArrayNewFull(ZentuClassGetArrayClass(Sys("Int32"), 2), lengths, lowers);
    ManagedArray* bounded = BoundedInts(5, {7, 8, 9});
    // One row per array shape. lengths and lowers hold one entry for each dimension, and length is
    // the product of the lengths, as in 3 * 4 = 12 for the grid.
    struct Case {
        ManagedArray* array;
        int32_t rank;
        int32_t length;
        std::vector<int32_t> lengths, lowers;
    } cases[] = {
        {vector, 1, 5, {5}, {0}},
        {grid, 2, 12, {3, 4}, {0, 0}},
        {offset, 2, 6, {2, 3}, {1, -2}},
        {bounded, 1, 3, {3}, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.array->object.klass->name);
        EXPECT_EQ(System_Array_get_Rank(A(c.array), nullptr), c.rank);
        EXPECT_EQ(System_Array_get_Length(A(c.array), nullptr), c.length);
        for (int32_t d = 0; d < c.rank; ++d) {
            EXPECT_EQ(System_Array_GetLength_Int32(A(c.array), d, nullptr), c.lengths[d]);
            EXPECT_EQ(System_Array_GetLowerBound_Int32(A(c.array), d, nullptr), c.lowers[d]);
            // The upper bound is inclusive: lower bound plus length minus 1. For the offset array
            // this gives 1 + 2 - 1 = 2 and -2 + 3 - 1 = 0, and for the bounded one 5 + 3 - 1 = 7.
            EXPECT_EQ(System_Array_GetUpperBound_Int32(A(c.array), d, nullptr), c.lowers[d] + c.lengths[d] - 1);
        }
        // Dimensions run from 0 to rank - 1, so -1 and the rank itself are the nearest bad values
        // on either side. The exception is IndexOutOfRangeException, not one of the argument
        // exceptions.
        for (int32_t bad : {-1, c.rank}) {
            EXPECT_EQ(Catch([&] { System_Array_GetLength_Int32(A(c.array), bad, nullptr); }).klass, "IndexOutOfRangeException");
            EXPECT_EQ(Catch([&] { System_Array_GetLowerBound_Int32(A(c.array), bad, nullptr); }).klass, "IndexOutOfRangeException");
            EXPECT_EQ(Catch([&] { System_Array_GetUpperBound_Int32(A(c.array), bad, nullptr); }).klass, "IndexOutOfRangeException");
        }
    }
    // An empty vector has the upper bound 0 + 0 - 1 = -1, so a loop from the lower to the upper
    // bound runs no passes.
    EXPECT_EQ(System_Array_GetUpperBound_Int32(A(Ints({})), 0, nullptr), -1);
}

// Checks the three layouts that a clone must keep: a plain vector, an array of references, and a
// two-dimensional array with bounds records.
TEST_F(CorlibArrayMathTest, CloneCopiesElementsLengthsAndBounds)
{
    ManagedArray* ints = Ints({3, 1, 4});
    auto* copy = reinterpret_cast<ManagedArray*>(System_Array_Clone(A(ints), nullptr));
    ASSERT_NE(copy, ints);
    EXPECT_EQ(copy->object.klass, ints->object.klass);
    // A plain vector has no bounds records, and its clone must not gain any.
    EXPECT_EQ(copy->bounds, nullptr);
    EXPECT_EQ(Values<int32_t>(copy), Values<int32_t>(ints));

    ManagedArray* strings = StringArray(Sys("String"), {"a", nullptr, "c"});
    auto* stringsCopy = reinterpret_cast<ManagedArray*>(System_Array_Clone(A(strings), nullptr));
    EXPECT_EQ(Values<ManagedObject*>(stringsCopy), Values<ManagedObject*>(strings)); // shallow

    const int32_t lengths[] = {2, 3};
    // With nonzero lower bounds, a clone that restored the lengths but reset the bounds to 0 would
    // fail the loop below.
    const int32_t lowers[] = {4, -1};
    ManagedArray* grid = ZentuArrayNewFull(ZentuClassGetArrayClass(Sys("Double"), 2), lengths, lowers);
    // Fills the six elements with 0, 1.5, 3 and so on up to 7.5. They are written through one
    // pointer because the elements of a grid lie next to each other in row order.
    for (int32_t i = 0; i < 6; ++i)
        static_cast<double*>(ZentuArrayGetElementAddress(grid, 8, 0))[i] = i * 1.5;
    auto* gridCopy = reinterpret_cast<ManagedArray*>(System_Array_Clone(A(grid), nullptr));
    // The records are read below, so their presence is required before going on.
    ASSERT_NE(gridCopy->bounds, nullptr);
    EXPECT_NE(gridCopy->bounds, grid->bounds); // its own records, inside its own block
    // The byte length must cover 2 * 3 elements of 8 bytes, 48 in all, and not just the length of
    // one dimension.
    EXPECT_EQ(ZentuArrayGetByteLength(gridCopy), ZentuArrayGetByteLength(grid));
    for (int32_t d = 0; d < 2; ++d) {
        EXPECT_EQ(gridCopy->bounds[d].length, lengths[d]);
        EXPECT_EQ(gridCopy->bounds[d].lowerBound, lowers[d]);
    }
    EXPECT_EQ(Values<double>(gridCopy), Values<double>(grid));
}

// ---------------------------------------------------------------- Array.Copy

void Copy5(ManagedArray* source, int32_t sourceIndex, ManagedArray* destination, int32_t destinationIndex, int32_t length)
{
    // Forwards to the five-argument overload and keeps the tables readable. Both indexes count
    // from the lower bound of their own array, so 0 is the start for a plain vector but not for a
    // bounded one.
    System_Array_Copy_System_Array_Int32_System_Array_Int32_Int32(A(source), sourceIndex, A(destination), destinationIndex, length, nullptr);
}

// Copying within one array must give the result of reading the whole source range first. "overlap
// forward" moves elements 0 to 4 onto 2 to 6. An ascending element loop would read back its own
// writes and give 0, 1, 0, 1, 0, 1, 0, 7, 8, 9 instead of 0, 1, 0, 1, 2, 3, 4, 7, 8, 9.
TEST_F(CorlibArrayMathTest, CopyRangesIncludingOverlapsWithinOneArray)
{
    struct Case {
        const char* what;
        // When set, the source array is also the destination, and expected describes that one
        // array after the copy.
        bool sameArray;
        // Both indexes may equal the array's length if the length to copy is 0, as in "empty at
        // the end", where 10 + 0 still fits in ten elements.
        int32_t sourceIndex, destinationIndex, length;
        std::vector<int32_t> expected;
    } cases[] = {
        {"prefix", false, 0, 0, 3, {0, 1, 2, -1, -1, -1, -1, -1, -1, -1}},
        {"middle", false, 1, 4, 3, {-1, -1, -1, -1, 1, 2, 3, -1, -1, -1}},
        {"empty at the end", false, 10, 10, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"whole", false, 0, 0, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"overlap forward", true, 0, 2, 5, {0, 1, 0, 1, 2, 3, 4, 7, 8, 9}},
        {"overlap backward", true, 2, 0, 5, {2, 3, 4, 5, 6, 5, 6, 7, 8, 9}},
        {"onto itself", true, 3, 3, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManagedArray* source = Ints({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        // The -1 filler does not occur in the source, so an element that the copy should have left
        // alone is easy to tell from a copied one.
        ManagedArray* destination = c.sameArray ? source : Ints(std::vector<int32_t>(10, -1));
        Copy5(source, c.sourceIndex, destination, c.destinationIndex, c.length);
        EXPECT_EQ(Values<int32_t>(destination), c.expected);
    }
    ManagedArray* shortDestination = Ints({0, 0});
    // The three-argument form copies from the first element of both arrays. With length 2, the
    // source's third value, 7, stays behind, and the destination of two elements is just long
    // enough.
    System_Array_Copy_System_Array_System_Array_Int32(A(Ints({5, 6, 7})), A(shortDestination), 2, nullptr);
    EXPECT_EQ(Values<int32_t>(shortDestination), (std::vector<int32_t>{5, 6}));

    // Lower bounds: indexes count from them.
    ManagedArray* bounded = BoundedInts(10, {1, 2, 3, 4});
    ManagedArray* plain = Ints({0, 0, 0});
    // Index 11 in an array that starts at 10 is its second element, so three elements from there
    // are 2, 3 and 4.
    Copy5(bounded, 11, plain, 0, 3);
    EXPECT_EQ(Values<int32_t>(plain), (std::vector<int32_t>{2, 3, 4}));
    // Without explicit indexes, the copy starts at each array's own lower bound. The 9 therefore
    // lands at index 10 of the bounded array, not at an index 0 that it does not have.
    System_Array_Copy_System_Array_System_Array_Int32(A(Ints({9})), A(bounded), 1, nullptr);
    EXPECT_EQ(Values<int32_t>(bounded), (std::vector<int32_t>{9, 2, 3, 4}));
    // Multi-dimensional arrays copy in row order.
    ManagedArray* grid = Ints2D(2, 3);
    ManagedArray* other = Ints2D(2, 3);
    for (int32_t i = 0; i < 6; ++i)
        static_cast<int32_t*>(ZentuArrayGetElementAddress(grid, 4, 0))[i] = i + 1;
    // Indexes into a grid count through the flattened rows. Starting at position 1 of 1 to 6, four
    // elements are 2, 3, 4 and 5, and they cross the row boundary on both sides.
    Copy5(grid, 1, other, 2, 4);
    EXPECT_EQ(Values<int32_t>(other), (std::vector<int32_t>{0, 0, 2, 3, 4, 5}));
}

// The checks have a fixed result per mistake, both in exception class and in parameter name.
// Unrelated element types give ArrayTypeMismatchException before a single element is looked at,
// while a misfit found in an element gives InvalidCastException in a later test.
TEST_F(CorlibArrayMathTest, CopyErrorsAndTheirParameters)
{
    // The cases share these arrays, and each call must be refused without writing. The check on
    // three after the loop depends on that.
    ManagedArray* five = Ints({1, 2, 3, 4, 5});
    ManagedArray* three = Ints({0, 0, 0});
    ManagedArray* bounded = BoundedInts(3, {1, 2});
    // The range cases name the array that is too short. "source too short" asks for elements 1 to
    // 3 of three, so 1 + 3 = 4 exceeds 3. "destination too short" reads three of five elements
    // without trouble, but 1 + 3 does not fit the destination.
    struct Case {
        const char* what;
        // The call is stored and run later inside Catch, so its exception is raised there and not
        // while the table is being built.
        std::function<void()> call;
        const char* klass;
        // Holds an empty string where the expected exception carries no parameter name, matching
        // what Catch leaves in that case.
        const char* param;
    } cases[] = {
        {"null source", [&] { Copy5(nullptr, 0, three, 0, 1); }, "ArgumentNullException", "sourceArray"},
        {"null destination", [&] { Copy5(five, 0, nullptr, 0, 1); }, "ArgumentNullException", "destinationArray"},
        {"null source, 3 arguments", [&] { System_Array_Copy_System_Array_System_Array_Int32(nullptr, A(three), 1, nullptr); }, "ArgumentNullException", "sourceArray"},
        {"null destination, 3 arguments", [&] { System_Array_Copy_System_Array_System_Array_Int32(A(five), nullptr, 1, nullptr); }, "ArgumentNullException", "destinationArray"},
        {"ranks differ", [&] { Copy5(five, 0, Ints2D(2, 2), 0, 1); }, "RankException", ""},
        {"negative length", [&] { Copy5(five, 0, three, 0, -1); }, "ArgumentOutOfRangeException", "length"},
        {"source index below 0", [&] { Copy5(five, -1, three, 0, 1); }, "ArgumentOutOfRangeException", "sourceIndex"},
        {"destination index below 0", [&] { Copy5(five, 0, three, -1, 1); }, "ArgumentOutOfRangeException", "destinationIndex"},
        {"source index below its lower bound", [&] { Copy5(bounded, 2, three, 0, 1); }, "ArgumentOutOfRangeException", "sourceIndex"},
        {"destination index below its lower bound", [&] { Copy5(five, 0, bounded, 2, 1); }, "ArgumentOutOfRangeException", "destinationIndex"},
        {"source too short", [&] { Copy5(three, 1, five, 0, 3); }, "ArgumentException", "sourceArray"},
        {"destination too short", [&] { Copy5(five, 0, three, 1, 3); }, "ArgumentException", "destinationArray"},
        {"3 arguments, destination too short", [&] { System_Array_Copy_System_Array_System_Array_Int32(A(five), A(three), 4, nullptr); }, "ArgumentException", "destinationArray"},
        {"index and length past Int32", [&] { Copy5(five, 3, three, 0, std::numeric_limits<int32_t>::max()); }, "ArgumentException", "sourceArray"},
        {"Int32 into String", [&] { Copy5(five, 0, StringArray(Sys("String"), {nullptr}), 0, 1); }, "ArrayTypeMismatchException", ""},
        {"Int64 into Int32 (narrowing)", [&] { Copy5(MakeArray<int64_t>(Sys("Int64"), {1}), 0, three, 0, 1); }, "ArrayTypeMismatchException", ""},
        {"Int32 into UInt32", [&] { Copy5(five, 0, MakeArray<uint32_t>(Sys("UInt32"), {0}), 0, 1); }, "ArrayTypeMismatchException", ""},
        {"Point into Int64", [&] { Copy5(MakeArray<Fixture_Point_t>(Fix(kType_Fixture_Point), {{1, 2}}), 0, MakeArray<int64_t>(Sys("Int64"), {0}), 0, 1); }, "ArrayTypeMismatchException", ""},
        {"String into Dog (unrelated)", [&] { Copy5(StringArray(Sys("String"), {"x"}), 0, MakeArray<ManagedObject*>(Fix(kType_Fixture_Dog), {nullptr}), 0, 1); }, "ArrayTypeMismatchException", ""},
        {"Int32 into IFeeder (not implemented)", [&] { Copy5(five, 0, MakeArray<ManagedObject*>(Fix(kType_Fixture_IFeeder), {nullptr}), 0, 1); }, "ArrayTypeMismatchException", ""},
        {"String into Int32", [&] { Copy5(StringArray(Sys("String"), {"x"}), 0, three, 0, 1); }, "ArrayTypeMismatchException", ""},
    };
    // The range check must also hold when index plus length does not fit in an Int32. 3 +
    // 2147483647 would wrap to a negative number and pass a plain comparison with the length 5.
    // Both arrays are too short in that case, and the source is the one reported.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Caught caught = Catch(c.call);
        EXPECT_EQ(caught.klass, c.klass);
        EXPECT_EQ(caught.param, c.param);
    }
    // Nothing is copied when the arguments are refused.
    EXPECT_EQ(Values<int32_t>(three), (std::vector<int32_t>{0, 0, 0}));
    // The texts are compared in full for two of the failures, one with a parameter and one
    // without. The table covers the class and the parameter name.
    EXPECT_EQ(Catch([&] { Copy5(five, 0, three, 0, -1); }).message, "Non-negative number required.");
    EXPECT_EQ(Catch([&] { Copy5(five, 0, Ints2D(2, 2), 0, 1); }).message, "The specified arrays must have the same number of dimensions.");
}

TEST_F(CorlibArrayMathTest, CopyBetweenElementTypes)
{
    // Raw copies of every element size, taken from the element class.
    EXPECT_EQ(Values<uint8_t>([] {
                  // Copies two bytes from index 1, giving 8 and 9 and leaving the last byte 0.
                  // With one-byte elements, an offset or length scaled for a wider element would
                  // show up at once.
                  ManagedArray* d = MakeArray<uint8_t>(Sys("Byte"), {0, 0, 0});
                  Copy5(MakeArray<uint8_t>(Sys("Byte"), {7, 8, 9}), 1, d, 0, 2);
                  return d;
              }()),
              (std::vector<uint8_t>{8, 9, 0}));
    ManagedArray* points = MakeArray<Fixture_Point_t>(Fix(kType_Fixture_Point), {{1, 2}, {3, 4}, {5, 6}});
    ManagedArray* pointsCopy = MakeArray<Fixture_Point_t>(Fix(kType_Fixture_Point), {{0, 0}, {0, 0}});
    // The struct elements move as whole blocks: points 1 and 2 become elements 0 and 1, so x of
    // the first is 3 and y of the second is 6.
    Copy5(points, 1, pointsCopy, 0, 2);
    EXPECT_EQ(Values<Fixture_Point_t>(pointsCopy)[1].y, 6.0f);
    EXPECT_EQ(Values<Fixture_Point_t>(pointsCopy)[0].x, 3.0f);

    // Widening of primitives, straight from the source type (Int64 to Single rounds once).
    ManagedArray* bytesToInts = Ints({0, 0});
    // Bytes widen without a sign. If 200 were treated as signed, it would arrive as -56.
    Copy5(MakeArray<uint8_t>(Sys("Byte"), {200, 255}), 0, bytesToInts, 0, 2);
    EXPECT_EQ(Values<int32_t>(bytesToInts), (std::vector<int32_t>{200, 255}));
    ManagedArray* sbytesToShorts = MakeArray<int16_t>(Sys("Int16"), {0, 0});
    // SByte widens with its sign, so -128 has to stay -128 when it fills two bytes.
    Copy5(MakeArray<int8_t>(Sys("SByte"), {-128, 5}), 0, sbytesToShorts, 0, 2);
    EXPECT_EQ(Values<int16_t>(sbytesToShorts), (std::vector<int16_t>{-128, 5}));
    ManagedArray* intsToDoubles = MakeArray<double>(Sys("Double"), {0, 0});
    // A double holds each Int32 exactly, so the largest one can be compared without a tolerance.
    Copy5(Ints({-3, std::numeric_limits<int32_t>::max()}), 0, intsToDoubles, 0, 2);
    EXPECT_EQ(Values<double>(intsToDoubles), (std::vector<double>{-3.0, 2147483647.0}));
    ManagedArray* longsToFloats = MakeArray<float>(Sys("Single"), {0});
    // The source is 9007199254740993, which a Single cannot hold. The nearest Single is
    // 9007199254740992, one lower.
    Copy5(MakeArray<int64_t>(Sys("Int64"), {(int64_t{1} << 53) + 1}), 0, longsToFloats, 0, 1);
    EXPECT_EQ(Values<float>(longsToFloats)[0], 9007199254740992.0f);
    ManagedArray* charsToInts = Ints({0});
    // Char counts as an unsigned 16-bit number here and widens to Int32, so the code unit 0xe9
    // becomes the number 0xe9.
    Copy5(MakeArray<char16_t>(Sys("Char"), {u'\xe9'}), 0, charsToInts, 0, 1);
    EXPECT_EQ(Values<int32_t>(charsToInts)[0], 0xe9);
    ManagedArray* uintsToLongs = MakeArray<int64_t>(Sys("Int64"), {0});
    // The largest UInt32 must arrive as 4294967295. Widening it with a sign would give -1.
    Copy5(MakeArray<uint32_t>(Sys("UInt32"), {0xFFFFFFFFu}), 0, uintsToLongs, 0, 1);
    EXPECT_EQ(Values<int64_t>(uintsToLongs)[0], 0xFFFFFFFFll);

    // An enum and its underlying type copy raw, both ways.
    ManagedArray* colours = MakeArray<int16_t>(Fix(kType_Fixture_Colour), {5, 6});
    ManagedArray* shorts = MakeArray<int16_t>(Sys("Int16"), {0, 0});
    Copy5(colours, 0, shorts, 0, 2);
    EXPECT_EQ(Values<int16_t>(shorts), (std::vector<int16_t>{5, 6}));
    // Writes at index 1 of the enum array, so the 5 before it must survive. This is the opposite
    // direction of the copy above, from Int16 to the enum.
    Copy5(MakeArray<int16_t>(Sys("Int16"), {0}), 0, colours, 1, 1);
    EXPECT_EQ(Values<int16_t>(colours), (std::vector<int16_t>{5, 0}));
}

// Which check applies depends on the two element types: none when the source type fits the
// destination type, one per element when it may fit, and boxing or unboxing when just one side
// holds values.
TEST_F(CorlibArrayMathTest, CopyOfReferencesChecksEachElementAndBoxesValues)
{
    ManagedClass* object = Sys("Object");
    ManagedClass* string = Sys("String");
    ManagedArray* strings = StringArray(string, {"a", "b"});
    ManagedArray* objects = MakeArray<ManagedObject*>(object, {nullptr, nullptr});
    Copy5(strings, 0, objects, 0, 2);
    // Comparing addresses shows that the references themselves were copied, with no new strings
    // made.
    EXPECT_EQ(Values<ManagedObject*>(objects), Values<ManagedObject*>(strings));

    // Down to a derived element type: each element is checked; the ones before a misfit stay copied.
    ManagedArray* back = StringArray(string, {nullptr, nullptr, nullptr});
    // The source is declared as Object but holds strings, so the copy is allowed and each element
    // is tested on the way. Starting at index 1 leaves the first element null.
    Copy5(objects, 0, back, 1, 2);
    EXPECT_EQ(Strings(back), (std::vector<std::string>{"<null>", "a", "b"}));
    ManagedObject* dog = ZentuObjectNew(Fix(kType_Fixture_Dog));
    ManagedArray* mixed = MakeArray<ManagedObject*>(object, {Obj(S("x")), dog, Obj(S("z"))});
    ManagedArray* target = StringArray(string, {nullptr, nullptr, nullptr});
    // "x" is copied, the dog is refused, and the copy stops there. "z" would fit but is not
    // reached, so its slot stays null.
    const Caught caught = Catch([&] { Copy5(mixed, 0, target, 0, 3); });
    EXPECT_EQ(caught.klass, "InvalidCastException");
    EXPECT_EQ(caught.message, "At least one element in the source array could not be cast down to the destination array type.");
    EXPECT_EQ(Strings(target), (std::vector<std::string>{"x", "<null>", "<null>"}));
    // Up the class chain without checks; through an interface with checks.
    ManagedArray* animals = MakeArray<ManagedObject*>(Fix(kType_Fixture_Animal), {nullptr});
    Copy5(MakeArray<ManagedObject*>(Fix(kType_Fixture_Dog), {dog}), 0, animals, 0, 1);
    EXPECT_EQ(Values<ManagedObject*>(animals)[0], dog);
    ManagedArray* feeders = MakeArray<ManagedObject*>(Fix(kType_Fixture_IFeeder), {nullptr});
    // The source's element type, Object, says nothing about IFeeder, so acceptance depends on the
    // dog itself implementing the interface.
    Copy5(MakeArray<ManagedObject*>(object, {dog}), 0, feeders, 0, 1);
    EXPECT_EQ(Values<ManagedObject*>(feeders)[0], dog);
    // The same copy with a string fails on the element, hence InvalidCastException and not
    // ArrayTypeMismatchException.
    EXPECT_EQ(Catch([&] { Copy5(MakeArray<ManagedObject*>(object, {Obj(S("no"))}), 0, feeders, 0, 1); }).klass, "InvalidCastException");

    // Values into references box; references into values unbox (exact class or a widening primitive).
    ManagedArray* boxed = MakeArray<ManagedObject*>(object, {nullptr, nullptr});
    // Each Int32 is wrapped in an object of its own, because the destination stores references.
    Copy5(Ints({4, 5}), 0, boxed, 0, 2);
    for (int32_t i = 0; i < 2; ++i) {
        ManagedObject* b = Values<ManagedObject*>(boxed)[i];
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->klass, Sys("Int32"));
        EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(b)), 4 + i);
    }
    ManagedArray* counters = MakeArray<Fixture_Counter_t>(Fix(kType_Fixture_Counter), {{3}});
    // Counter is a value type that implements IFeeder, so its box may go into an array of that
    // interface. Int32 does not implement it, which is why the error table expects that pair of
    // types to be refused outright.
    Copy5(counters, 0, feeders, 0, 1);
    EXPECT_EQ(Values<ManagedObject*>(feeders)[0]->klass, Fix(kType_Fixture_Counter));
    int16_t smallValue = -9;
    ManagedArray* unboxed = Ints({0, 0, 0});
    // The first box matches the destination type exactly, and the second holds an Int16 that
    // widens to Int32. Written from index 1, they give 0, 11 and -9.
    Copy5(MakeArray<ManagedObject*>(object, {BoxInt(11), ZentuBox(Sys("Int16"), &smallValue)}), 0, unboxed, 1, 2);
    EXPECT_EQ(Values<int32_t>(unboxed), (std::vector<int32_t>{0, 11, -9}));
    // The value 1 would fit in an Int32, but the decision is made on the boxed type, so an Int64
    // is still refused.
    int64_t wide = 1;
    struct Bad {
        const char* what;
        ManagedObject* element;
    } bad[] = {{"null", nullptr}, {"a string", Obj(S("1"))}, {"a narrowing Int64", ZentuBox(Sys("Int64"), &wide)}};
    // The source type Object allows unboxing in principle, so these failures belong to the single
    // element and give InvalidCastException. Null has no value to unbox, and the string "1" is not
    // parsed.
    for (const Bad& b : bad)
        EXPECT_EQ(Catch([&] { Copy5(MakeArray<ManagedObject*>(object, {b.element}), 0, unboxed, 0, 1); }).klass, "InvalidCastException") << b.what;
}

// ---------------------------------------------------------------- Clear and Reverse

TEST_F(CorlibArrayMathTest, ClearZeroesTheRangeAndRefusesBadRanges)
{
    // A range is valid if it starts inside the array or just at its end and does not run past it.
    // Index 5 with length 0 is accepted for five elements, index 6 with length 0 is not, and 3 + 3
    // = 6 runs past the end. The last row's sum, 1 + 2147483647, does not fit in an Int32 and must
    // still be refused.
    struct Case {
        int32_t index, length;
        std::vector<int32_t> expected; // empty: IndexOutOfRangeException
    } cases[] = {
        {0, 5, {0, 0, 0, 0, 0}}, {1, 2, {1, 0, 0, 4, 5}}, {5, 0, {1, 2, 3, 4, 5}}, {4, 1, {1, 2, 3, 4, 0}},
        {-1, 1, {}}, {0, -1, {}}, {3, 3, {}}, {6, 0, {}}, {1, std::numeric_limits<int32_t>::max(), {}},
    };
    for (const Case& c : cases) {
        // Each row is named by its index and length in a failure report, as the table has no text
        // for it.
        SCOPED_TRACE(std::to_string(c.index) + "," + std::to_string(c.length));
        ManagedArray* array = Ints({1, 2, 3, 4, 5});
        if (c.expected.empty()) {
            EXPECT_EQ(Catch([&] { System_Array_Clear_System_Array_Int32_Int32(A(array), c.index, c.length, nullptr); }).klass, "IndexOutOfRangeException");
            // A refused range must leave the array as it was, even where part of the range lies
            // inside it, as with 3, 3.
            EXPECT_EQ(Values<int32_t>(array), (std::vector<int32_t>{1, 2, 3, 4, 5}));
        } else {
            System_Array_Clear_System_Array_Int32_Int32(A(array), c.index, c.length, nullptr);
            EXPECT_EQ(Values<int32_t>(array), c.expected);
        }
    }
    ManagedArray* strings = StringArray(Sys("String"), {"a", "b", "c"});
    // For references, zeroing means null, so the middle string becomes "<null>" and its neighbours
    // stay.
    System_Array_Clear_System_Array_Int32_Int32(A(strings), 1, 1, nullptr);
    EXPECT_EQ(Strings(strings), (std::vector<std::string>{"a", "<null>", "c"}));
    ManagedArray* bounded = BoundedInts(5, {1, 2});
    // Index 6 in an array that starts at 5 is its second element, so the 2 is cleared.
    System_Array_Clear_System_Array_Int32_Int32(A(bounded), 6, 1, nullptr);
    EXPECT_EQ(Values<int32_t>(bounded), (std::vector<int32_t>{1, 0}));
    // Index 4 would be a valid position counted from 0 in a longer vector, but here it lies just
    // below the lower bound.
    EXPECT_EQ(Catch([&] { System_Array_Clear_System_Array_Int32_Int32(A(bounded), 4, 1, nullptr); }).klass, "IndexOutOfRangeException");
    const Caught null = Catch([] { System_Array_Clear_System_Array_Int32_Int32(nullptr, 0, 0, nullptr); });
    EXPECT_EQ(null.klass, "ArgumentNullException");
    EXPECT_EQ(null.param, "array");
}

// Reversal swaps whole elements, so sizes of one, two, four and eight bytes are tried, as well as
// structs with and without references.
TEST_F(CorlibArrayMathTest, ReverseWholeAndPartialOverEveryElementSize)
{
    ManagedArray* ints = Ints({1, 2, 3, 4, 5});
    System_Array_Reverse_System_Array(A(ints), nullptr);
    EXPECT_EQ(Values<int32_t>(ints), (std::vector<int32_t>{5, 4, 3, 2, 1}));
    // The array is now 5, 4, 3, 2, 1. Reversing three elements from index 1 turns 4, 3, 2 into 2,
    // 3, 4 and leaves both ends in place.
    System_Array_Reverse_System_Array_Int32_Int32(A(ints), 1, 3, nullptr);
    EXPECT_EQ(Values<int32_t>(ints), (std::vector<int32_t>{5, 2, 3, 4, 1}));
    // An empty range at the very end is allowed. The test passes if the call raises nothing.
    System_Array_Reverse_System_Array_Int32_Int32(A(ints), 5, 0, nullptr);

    ManagedArray* bytes = MakeArray<uint8_t>(Sys("Byte"), {1, 2, 3});
    System_Array_Reverse_System_Array(A(bytes), nullptr);
    EXPECT_EQ(Values<uint8_t>(bytes), (std::vector<uint8_t>{3, 2, 1}));
    ManagedArray* colours = MakeArray<int16_t>(Fix(kType_Fixture_Colour), {0, 5, 6, 5});
    System_Array_Reverse_System_Array(A(colours), nullptr);
    EXPECT_EQ(Values<int16_t>(colours), (std::vector<int16_t>{5, 6, 5, 0}));
    // One value needs more than 32 bits, so swapping half an element at a time would corrupt it.
    ManagedArray* longs = MakeArray<int64_t>(Sys("Int64"), {int64_t{1} << 40, -1});
    System_Array_Reverse_System_Array(A(longs), nullptr);
    EXPECT_EQ(Values<int64_t>(longs), (std::vector<int64_t>{-1, int64_t{1} << 40}));
    ManagedArray* points = MakeArray<Fixture_Point_t>(Fix(kType_Fixture_Point), {{1, 2}, {3, 4}, {5, 6}});
    System_Array_Reverse_System_Array(A(points), nullptr);
    EXPECT_EQ(Values<Fixture_Point_t>(points)[0].x, 5.0f);
    EXPECT_EQ(Values<Fixture_Point_t>(points)[2].y, 2.0f);
    // A struct with a reference: the references survive a collection after the swap.
    ManagedArray* pairs = MakeArray<Fixture_Pair_t>(Fix(kType_Fixture_Pair), {{Obj(S("first")), 1}, {Obj(S("second")), 2}});
    System_Array_Reverse_System_Array(A(pairs), nullptr);
    // Forces a collection after the swap. The two strings are now reachable through the pairs
    // array alone, so it must still lead the collector to them.
    ZentuGcCollect();
    EXPECT_EQ(Text(reinterpret_cast<ManagedString*>(Values<Fixture_Pair_t>(pairs)[0].m_First)), "second");
    // The count must have moved along with its reference: after the swap, the second pair is the
    // one made with "first" and 1.
    EXPECT_EQ(Values<Fixture_Pair_t>(pairs)[1].m_Count, 1);
    ManagedArray* bounded = BoundedInts(10, {1, 2, 3});
    // Index 11 is the second element of an array that starts at 10, so the 2 and the 3 change
    // places.
    System_Array_Reverse_System_Array_Int32_Int32(A(bounded), 11, 2, nullptr);
    EXPECT_EQ(Values<int32_t>(bounded), (std::vector<int32_t>{1, 3, 2}));

    // Index and length are tested on their own first and name their parameter. Index 3 and length
    // 3 are each acceptable, but together they run past five elements, so that exception names no
    // parameter.
    struct Bad {
        const char* what;
        std::function<void()> call;
        const char* klass;
        const char* param;
    } bad[] = {
        {"null", [] { System_Array_Reverse_System_Array(nullptr, nullptr); }, "ArgumentNullException", "array"},
        {"null, range", [] { System_Array_Reverse_System_Array_Int32_Int32(nullptr, 0, 0, nullptr); }, "ArgumentNullException", "array"},
        {"negative index", [&] { System_Array_Reverse_System_Array_Int32_Int32(A(ints), -1, 1, nullptr); }, "ArgumentOutOfRangeException", "index"},
        {"below the lower bound", [&] { System_Array_Reverse_System_Array_Int32_Int32(A(bounded), 9, 1, nullptr); }, "ArgumentOutOfRangeException", "index"},
        {"negative length", [&] { System_Array_Reverse_System_Array_Int32_Int32(A(ints), 0, -1, nullptr); }, "ArgumentOutOfRangeException", "length"},
        {"past the end", [&] { System_Array_Reverse_System_Array_Int32_Int32(A(ints), 3, 3, nullptr); }, "ArgumentException", ""},
        {"two dimensions", [] { System_Array_Reverse_System_Array(A(Ints2D(2, 2)), nullptr); }, "RankException", ""},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        const Caught caught = Catch(b.call);
        EXPECT_EQ(caught.klass, b.klass);
        EXPECT_EQ(caught.param, b.param);
    }
}

// ---------------------------------------------------------------- IndexOf and Resize

TEST_F(CorlibArrayMathTest, IndexOfComparesAsElementEqualsDoes)
{
    // Boxed values and references go through the same untyped overload, so the search has to
    // follow the equality rules of the element's type and not compare raw bits or addresses
    // throughout.
    ManagedObject* hello = Obj(S("hello"));
    // ZentuBox takes the address of the value, so the values to be boxed are kept in locals. This
    // one shows that the types must match: a boxed Int16 of 2 is not found among Int32 elements
    // that contain 2.
    int16_t shortTwo = 2;
    // Double's Equals treats two NaN values as equal, unlike the == operator. The search must
    // follow Equals and report index 1.
    double nan = kNaN;
    // Zero and negative zero have different bits but are equal, so a bitwise search for doubles
    // would miss this one.
    double zero = 0.0;
    Fixture_Point_t point{3, 4};
    struct Case {
        const char* what;
        ManagedArray* array;
        ManagedObject* value;
        // The index counts from the array's lower bound, and "not found" is the lower bound minus
        // 1. For an array that starts at 5 this is 4, while 9 is found at 5 + 2 = 7. A fixed -1
        // would not do, since an array with a negative lower bound can have -1 as a real index.
        int32_t index;
    } cases[] = {
        {"Int32 found", Ints({1, 2, 3, 2}), BoxInt(2), 1},
        {"Int32 missing", Ints({1, 2, 3}), BoxInt(9), -1},
        {"Int16 is not Int32", Ints({1, 2, 3}), ZentuBox(Sys("Int16"), &shortTwo), -1},
        {"null in values", Ints({0}), nullptr, -1},
        {"an equal, distinct string", StringArray(Sys("String"), {"a", "hello"}), Obj(S("hello")), 1},
        {"the same string", StringArray(Sys("String"), {"a"}), hello, -1},
        {"null among strings", StringArray(Sys("String"), {"a", nullptr}), nullptr, 1},
        {"NaN equals NaN", MakeArray<double>(Sys("Double"), {1.0, kNaN}), ZentuBox(Sys("Double"), &nan), 1},
        {"zero equals negative zero", MakeArray<double>(Sys("Double"), {-0.0}), ZentuBox(Sys("Double"), &zero), 0},
        {"a struct bit for bit", MakeArray<Fixture_Point_t>(Fix(kType_Fixture_Point), {{1, 2}, {3, 4}}), ZentuBox(Fix(kType_Fixture_Point), &point), 1},
        {"from the lower bound", BoundedInts(5, {7, 8, 9}), BoxInt(9), 7},
        {"missing below the lower bound", BoundedInts(5, {7, 8, 9}), BoxInt(1), 4},
        {"empty", Ints({}), BoxInt(1), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(System_Array_IndexOf_System_Array_Object(A(c.array), c.value, nullptr), c.index) << c.what;
    const Caught null = Catch([] { System_Array_IndexOf_System_Array_Object(nullptr, nullptr, nullptr); });
    EXPECT_EQ(null.klass, "ArgumentNullException");
    EXPECT_EQ(null.param, "array");
    // The rank is refused even though the value searched for is null, so a null value does not
    // shortcut the check.
    const Caught rank = Catch([] { System_Array_IndexOf_System_Array_Object(A(Ints2D(2, 2)), nullptr, nullptr); });
    EXPECT_EQ(rank.klass, "RankException");
    EXPECT_EQ(rank.message, "Only single dimensional arrays are supported for the requested action.");

    // The generic forms: references through Equals, Int32 by value.
    ManagedArray* strings = StringArray(Sys("String"), {"x", nullptr, "y"});
    EXPECT_EQ(System_Array_IndexOf_TArray_T_Object(strings, Obj(S("y")), nullptr), 2);
    // A null value is searched for as such and matches the null element at index 1, although there
    // is no object to call Equals on.
    EXPECT_EQ(System_Array_IndexOf_TArray_T_Object(strings, nullptr, nullptr), 1);
    EXPECT_EQ(System_Array_IndexOf_TArray_T_Object(strings, Obj(S("z")), nullptr), -1);
    EXPECT_EQ(System_Array_IndexOf_TArray_T_Int32(Ints({4, 5, 6}), 6, nullptr), 2);
    EXPECT_EQ(System_Array_IndexOf_TArray_T_Int32(Ints({4, 5, 6}), 7, nullptr), -1);
    // These two calls check that the generic forms refuse a null array under the same parameter
    // name as the untyped form.
    EXPECT_EQ(Catch([] { System_Array_IndexOf_TArray_T_Int32(nullptr, 0, nullptr); }).param, "array");
    EXPECT_EQ(Catch([] { System_Array_IndexOf_TArray_T_Object(nullptr, nullptr, nullptr); }).param, "array");
}

// Resize replaces the caller's array through a reference. Growing fills with zeros, shrinking
// drops the tail, and a null array counts as empty.
TEST_F(CorlibArrayMathTest, ResizeKeepsThePrefixAndMakesArraysOfTheArgumentType)
{
    ManagedClass* intArray = ZentuClassGetArrayClass(Sys("Int32"), 1);
    struct Case {
        std::vector<int32_t> start; // empty with `null`: starts from null
        // Set apart from start, because a null array and an empty array are different inputs and
        // an empty vector cannot express both.
        bool null;
        int32_t newSize;
        std::vector<int32_t> expected;
    } cases[] = {
        {{}, true, 3, {0, 0, 0}}, {{}, true, 0, {}}, {{1, 2}, false, 4, {1, 2, 0, 0}},
        {{1, 2, 3}, false, 1, {1}}, {{1, 2, 3}, false, 0, {}},
    };
    for (const Case& c : cases) {
        ManagedArray* array = c.null ? nullptr : Ints(c.start);
        // The address of the local is passed, so the call can put a new array into it. The old
        // array object is not changed in length.
        System_Array_Resize_TArrayRef_Int32_Int32(&array, c.newSize, nullptr);
        // Resizing null to 0 must still produce an empty array rather than leave the reference
        // null.
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(array->object.klass, intArray);
        EXPECT_EQ(Values<int32_t>(array), c.expected);
    }
    ManagedArray* same = Ints({1, 2});
    ManagedArray* kept = same;
    // The size is already right, so the same array object has to stay in place. The address
    // comparison would catch a needless copy.
    System_Array_Resize_TArrayRef_Int32_Int32(&kept, 2, nullptr);
    EXPECT_EQ(kept, same);
    const Caught negative = Catch([&] { System_Array_Resize_TArrayRef_Int32_Int32(&kept, -1, nullptr); });
    EXPECT_EQ(negative.klass, "ArgumentOutOfRangeException");
    EXPECT_EQ(negative.param, "newSize");
    // A refused size must leave the caller's reference as it was.
    EXPECT_EQ(kept, same);

    // Shared reference code: the method record's argument gives the new array's class; without one
    // the array's own class is kept.
    const ZentuMethod* resizeObject = ZentuMethodFromToken(kToken_System_Array_Resize_TArrayRef_Int32_Object);
    ASSERT_NE(resizeObject, nullptr);
    ManagedArray* strings = StringArray(Sys("String"), {"a", "b"});
    ManagedArray* grown = strings;
    // The record says that T is Object, while the array passed in is a String array. The new array
    // follows the record and becomes an Object array, with the two strings kept and a null added.
    System_Array_Resize_TArrayRef_Int32_Object(&grown, 3, resizeObject);
    EXPECT_EQ(grown->object.klass, ZentuClassGetArrayClass(Sys("Object"), 1));
    EXPECT_EQ(Strings(grown), (std::vector<std::string>{"a", "b", "<null>"}));
    ManagedArray* plain = strings;
    // Without a record, the type comes from the array at hand, so the shortened array is still a
    // String array.
    System_Array_Resize_TArrayRef_Int32_Object(&plain, 1, nullptr);
    EXPECT_EQ(plain->object.klass, strings->object.klass);
    ManagedArray* none = nullptr;
    // With neither a record nor an array to take the type from, the result falls back to an Object
    // array.
    System_Array_Resize_TArrayRef_Int32_Object(&none, 2, nullptr);
    EXPECT_EQ(none->object.klass, ZentuClassGetArrayClass(Sys("Object"), 1));
}

// ---------------------------------------------------------------- Sort

TEST_F(CorlibArrayMathTest, SortOrdersPrimitivesByValue)
{
    // The fixed seed gives the same 300 numbers on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<int32_t> ints(300);
    for (int32_t& v : ints)
        v = static_cast<int32_t>(random());
    ManagedArray* intArray = Ints(ints);
    System_Array_Sort_System_Array(A(intArray), nullptr);
    std::sort(ints.begin(), ints.end());
    EXPECT_EQ(Values<int32_t>(intArray), ints);

    // Includes both infinities and a NaN. NaN is neither less than nor greater than a number, so a
    // sort built on the < operator alone would have no defined place for it.
    ManagedArray* doubles = MakeArray<double>(Sys("Double"), {3.0, kNaN, -kInf, 0.5, kInf, -2.0});
    System_Array_Sort_System_Array(A(doubles), nullptr);
    std::vector<double> sorted = Values<double>(doubles);
    // The first element is checked on its own because NaN would fail a comparison of whole
    // vectors. The remaining five then compare exactly.
    EXPECT_TRUE(std::isnan(sorted[0])); // NaN first, as Double.CompareTo orders it
    EXPECT_EQ(std::vector<double>(sorted.begin() + 1, sorted.end()), (std::vector<double>{-kInf, -2.0, 0.5, 3.0, kInf}));

    // Read as signed numbers, 0x80000000 and 0xFFFFFFFF would be negative and would sort before 1.
    ManagedArray* uints = MakeArray<uint32_t>(Sys("UInt32"), {0xFFFFFFFFu, 1u, 0x80000000u});
    System_Array_Sort_System_Array(A(uints), nullptr);
    EXPECT_EQ(Values<uint32_t>(uints), (std::vector<uint32_t>{1u, 0x80000000u, 0xFFFFFFFFu}));
    // Characters are ordered by their code units: 0x41 for A, 0x62 for b and then 0xe9. Treating
    // the narrowed value as signed would put the last one first.
    ManagedArray* chars = MakeArray<char16_t>(Sys("Char"), {u'\xe9', u'b', u'A'});
    System_Array_Sort_System_Array(A(chars), nullptr);
    EXPECT_EQ(Values<char16_t>(chars), (std::vector<char16_t>{u'A', u'b', u'\xe9'}));
    ManagedArray* bools = MakeArray<uint8_t>(Sys("Boolean"), {1, 0, 1, 0});
    System_Array_Sort_System_Array(A(bools), nullptr);
    EXPECT_EQ(Values<uint8_t>(bools), (std::vector<uint8_t>{0, 0, 1, 1}));
    // Enum elements sort by their underlying Int16 value, so -3 comes before 0 although it is not
    // a plain integer array.
    ManagedArray* colours = MakeArray<int16_t>(Fix(kType_Fixture_Colour), {6, -3, 5, 0});
    System_Array_Sort_System_Array(A(colours), nullptr);
    EXPECT_EQ(Values<int16_t>(colours), (std::vector<int16_t>{-3, 0, 5, 6}));
    ManagedArray* sbytes = MakeArray<int8_t>(Sys("SByte"), {5, -128, 127, 0});
    System_Array_Sort_System_Array(A(sbytes), nullptr);
    EXPECT_EQ(Values<int8_t>(sbytes), (std::vector<int8_t>{-128, 0, 5, 127}));
    // The sort has to address elements from the lower bound, here 3, and must not assume index 0.
    ManagedArray* bounded = BoundedInts(3, {3, 1, 2});
    System_Array_Sort_System_Array(A(bounded), nullptr);
    EXPECT_EQ(Values<int32_t>(bounded), (std::vector<int32_t>{1, 2, 3}));
    // An empty array has nothing to order and must be accepted without an exception.
    System_Array_Sort_System_Array(A(Ints({})), nullptr);
}

TEST_F(CorlibArrayMathTest, SortOrdersReferencesAndReportsWhatCannotBeCompared)
{
    ManagedArray* strings = StringArray(Sys("String"), {"pear", nullptr, "Apple", "apple", "", "pea"});
    // Null sorts before the empty string, which sorts before the rest. A prefix comes before the
    // longer word, so "pea" precedes "pear".
    System_Array_Sort_System_Array(A(strings), nullptr);
    EXPECT_EQ(Strings(strings), (std::vector<std::string>{"<null>", "", "Apple", "apple", "pea", "pear"}));
    ManagedArray* boxed = MakeArray<ManagedObject*>(Sys("Object"), {BoxInt(3), nullptr, BoxInt(-1), BoxInt(2)});
    System_Array_Sort_System_Array(A(boxed), nullptr);
    std::vector<int32_t> order;
    // Null has no value to unbox, so it is written down as 100. That is larger than the real
    // values, which makes it clear that null was placed first and not ordered by a number.
    for (ManagedObject* o : Values<ManagedObject*>(boxed))
        order.push_back(o ? *static_cast<int32_t*>(ZentuUnbox(o)) : 100);
    EXPECT_EQ(order, (std::vector<int32_t>{100, -1, 2, 3}));

    // Dog offers no way to compare two instances, so the first comparison fails. Sort reports this
    // as InvalidOperationException and keeps the original ArgumentException inside it.
    ManagedArray* dogs = MakeArray<ManagedObject*>(Fix(kType_Fixture_Dog), {ZentuObjectNew(Fix(kType_Fixture_Dog)), ZentuObjectNew(Fix(kType_Fixture_Dog))});
    const std::vector<ManagedObject*> before = Values<ManagedObject*>(dogs);
    const Caught dogsCaught = Catch([&] { System_Array_Sort_System_Array(A(dogs), nullptr); });
    EXPECT_EQ(dogsCaught.klass, "InvalidOperationException");
    EXPECT_EQ(dogsCaught.message, "Failed to compare two elements in the array.");
    ASSERT_NE(dogsCaught.inner, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(dogsCaught.inner), "ArgumentException");
    // Both lists are ordered by address before the comparison, because a failed sort promises no
    // order. What must hold is that no element was lost or duplicated.
    std::vector<ManagedObject*> after = Values<ManagedObject*>(dogs);
    std::sort(after.begin(), after.end());
    std::vector<ManagedObject*> expected = before;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected); // still the same elements
    // Struct elements without a comparison fail in the same way as references do.
    EXPECT_EQ(Catch([] { System_Array_Sort_System_Array(A(MakeArray<Fixture_Point_t>(Fix(kType_Fixture_Point), {{1, 2}, {3, 4}})), nullptr); }).klass,
              "InvalidOperationException");
    // One element needs no comparison.
    System_Array_Sort_System_Array(A(MakeArray<ManagedObject*>(Fix(kType_Fixture_Dog), {ZentuObjectNew(Fix(kType_Fixture_Dog))})), nullptr);

    const Caught null = Catch([] { System_Array_Sort_System_Array(nullptr, nullptr); });
    EXPECT_EQ(null.klass, "ArgumentNullException");
    EXPECT_EQ(null.param, "array");
    EXPECT_EQ(Catch([] { System_Array_Sort_System_Array(A(Ints2D(2, 2)), nullptr); }).klass, "RankException");
}

// The method record that the test delegates point to. It is global so that it outlives the call
// that builds a delegate. There is just one, so building a new delegate overwrites the record of
// the one before; use each delegate before making the next.
ZentuMethod g_Comparison;
// Has its own fixed seed, so the random comparison gives a repeatable sequence of answers.
std::mt19937 g_Random(11);

// Subtracts two truth values instead of the numbers, which could overflow. For x = 3 and y = 9 the
// result is 1 - 0 = 1, so 3 is placed after 9.
int32_t Descending(int32_t x, int32_t y, const ZentuMethod*) { return (y > x) - (y < x); }
// Both arguments must be non-null strings, as their lengths are read directly. Lengths are not
// negative, so their difference fits in an Int32.
int32_t ByLength(ManagedObject* x, ManagedObject* y, const ZentuMethod*)
{
    return reinterpret_cast<ManagedString*>(x)->length - reinterpret_cast<ManagedString*>(y)->length;
}
// Ignores its arguments and answers -1, 0 or 1 from a remainder of 0, 1 or 2. The same pair can
// therefore get different answers at different times.
int32_t Coin(int32_t, int32_t, const ZentuMethod*) { return static_cast<int32_t>(g_Random() % 3) - 1; }
// Raises a managed FormatException from inside the sort, to show how a failure in user code comes
// out.
int32_t Throws(int32_t, int32_t, const ZentuMethod*) { ZentuRaiseException(ZentuExceptionNewFormat("from the comparison")); }

// Builds a delegate of type D around a plain function. The cast to a method pointer drops the
// function's signature, so the caller must match it to D by hand: integers for the Int32 form,
// object pointers for the Object form.
template <typename D, typename Fn> D* Comparison(int32_t typeIndex, void (*ctor)(D*, ManagedObject*, intptr_t, const ZentuMethod*), Fn fn)
{
    // Starts from an empty record so that nothing set for an earlier delegate remains.
    g_Comparison = ZentuMethod{};
    g_Comparison.methodPointer = reinterpret_cast<ZentuMethodPointer>(fn);
    auto* d = reinterpret_cast<D*>(ZentuObjectNew(ZentuTypeFromIndex(typeIndex)));
    // The target is null because these are static functions. The method is passed as the address
    // of the record, not of the function itself.
    ctor(d, nullptr, reinterpret_cast<intptr_t>(&g_Comparison), nullptr);
    return d;
}

TEST_F(CorlibArrayMathTest, SortWithAComparison)
{
    using IntCmp = System_Comparison_1_Int32_t;
    using ObjCmp = System_Comparison_1_Object_t;
    // Contains 9 twice, so the comparison must also cope with equal elements and both must
    // survive.
    ManagedArray* ints = Ints({3, 9, -4, 0, 9, 1});
    System_Array_Sort_TArray_System_Comparison_1_T_Int32(ints, Comparison<IntCmp>(kType_System_Comparison_1_Int32, System_Comparison_1_Int32_ctor_Object_IntPtr, Descending), nullptr);
    EXPECT_EQ(Values<int32_t>(ints), (std::vector<int32_t>{9, 9, 3, 1, 0, -4}));
    ManagedArray* strings = StringArray(Sys("String"), {"ccc", "a", "dddd", "bb"});
    // The strings run through the Object form, so the comparison receives object pointers and
    // views them as strings itself.
    System_Array_Sort_TArray_System_Comparison_1_T_Object(strings, Comparison<ObjCmp>(kType_System_Comparison_1_Object, System_Comparison_1_Object_ctor_Object_IntPtr, ByLength), nullptr);
    EXPECT_EQ(Strings(strings), (std::vector<std::string>{"a", "bb", "ccc", "dddd"}));

    // An inconsistent comparison still ends, with the same elements.
    std::vector<int32_t> values(200);
    for (int32_t i = 0; i < 200; ++i)
        values[i] = i;
    ManagedArray* shuffled = Ints(values);
    // std::sort has undefined behaviour with such a comparison, so the managed sort has to keep
    // its own indexes within the array. No order can be expected. The input was 0 to 199, so
    // sorting the result again must give exactly those values.
    System_Array_Sort_TArray_System_Comparison_1_T_Int32(shuffled, Comparison<IntCmp>(kType_System_Comparison_1_Int32, System_Comparison_1_Int32_ctor_Object_IntPtr, Coin), nullptr);
    std::vector<int32_t> after = Values<int32_t>(shuffled);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, values);

    // Two elements are the fewest that force a comparison, and with it the exception.
    const Caught thrown = Catch([&] {
        System_Array_Sort_TArray_System_Comparison_1_T_Int32(Ints({2, 1}), Comparison<IntCmp>(kType_System_Comparison_1_Int32, System_Comparison_1_Int32_ctor_Object_IntPtr, Throws), nullptr);
    });
    // The caller sees InvalidOperationException, and the exception from the comparison is kept as
    // the inner one.
    EXPECT_EQ(thrown.klass, "InvalidOperationException");
    ASSERT_NE(thrown.inner, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(thrown.inner), "FormatException");

    // A valid delegate, so that the first case below fails because of the null array alone. It is
    // made after the throwing one has been used, as both share the record.
    auto* descending = Comparison<IntCmp>(kType_System_Comparison_1_Int32, System_Comparison_1_Int32_ctor_Object_IntPtr, Descending);
    struct Bad {
        std::function<void()> call;
        // When both arguments are null, the array is the one reported, as the third case shows.
        const char* param;
    } bad[] = {
        {[&] { System_Array_Sort_TArray_System_Comparison_1_T_Int32(nullptr, descending, nullptr); }, "array"},
        {[&] { System_Array_Sort_TArray_System_Comparison_1_T_Int32(Ints({1}), nullptr, nullptr); }, "comparison"},
        {[&] { System_Array_Sort_TArray_System_Comparison_1_T_Object(nullptr, nullptr, nullptr); }, "array"},
        {[&] { System_Array_Sort_TArray_System_Comparison_1_T_Object(StringArray(Sys("String"), {"a"}), nullptr, nullptr); }, "comparison"},
    };
    for (const Bad& b : bad) {
        const Caught caught = Catch(b.call);
        EXPECT_EQ(caught.klass, "ArgumentNullException");
        EXPECT_EQ(caught.param, b.param);
    }
}

// ---------------------------------------------------------------- Math

TEST_F(CorlibArrayMathTest, MathAbsMinMaxOverEveryPrimitive)
{
    EXPECT_EQ(System_Math_Abs_SByte(-5, nullptr), 5);
    EXPECT_EQ(System_Math_Abs_Int16(-300, nullptr), 300);
    // The value lies outside the Int32 range, so a detour through 32 bits would lose it.
    EXPECT_EQ(System_Math_Abs_Int64(-(int64_t{1} << 40), nullptr), int64_t{1} << 40);
    EXPECT_EQ(System_Math_Abs_Int64(std::numeric_limits<int64_t>::max(), nullptr), std::numeric_limits<int64_t>::max());
    // The lowest value of a signed type has no positive counterpart: -(-128) is 128, but SByte
    // ends at 127. The call must raise an exception rather than return the negative number again.
    struct Overflow {
        const char* what;
        std::function<void()> call;
    } overflows[] = {
        {"SByte", [] { System_Math_Abs_SByte(std::numeric_limits<int8_t>::min(), nullptr); }},
        {"Int16", [] { System_Math_Abs_Int16(std::numeric_limits<int16_t>::min(), nullptr); }},
        {"Int32", [] { System_Math_Abs_Int32(std::numeric_limits<int32_t>::min(), nullptr); }},
        {"Int64", [] { System_Math_Abs_Int64(std::numeric_limits<int64_t>::min(), nullptr); }},
    };
    for (const Overflow& o : overflows) {
        const Caught caught = Catch(o.call);
        EXPECT_EQ(caught.klass, "OverflowException") << o.what;
        EXPECT_EQ(caught.message, "Negating the minimum value of a twos complement number is invalid.") << o.what;
    }
    // Negative zero equals zero, so an equality check could not tell whether the sign was removed.
    // The sign bit can.
    EXPECT_FALSE(std::signbit(System_Math_Abs_Double(-0.0, nullptr)));
    EXPECT_EQ(System_Math_Abs_Double(-kInf, nullptr), kInf);
    EXPECT_TRUE(std::isnan(System_Math_Abs_Double(-kNaN, nullptr)));
    EXPECT_EQ(System_Math_Abs_Single(-1.5f, nullptr), 1.5f);

    // As a signed byte, 200 would be -56 and would wrongly be the smaller of the two.
    EXPECT_EQ(System_Math_Min_Byte_Byte(200, 100, nullptr), 100);
    EXPECT_EQ(System_Math_Max_Byte_Byte(200, 100, nullptr), 200);
    EXPECT_EQ(System_Math_Min_SByte_SByte(-128, 127, nullptr), -128);
    EXPECT_EQ(System_Math_Max_SByte_SByte(-128, 127, nullptr), 127);
    EXPECT_EQ(System_Math_Min_Int16_Int16(-1, 1, nullptr), -1);
    EXPECT_EQ(System_Math_Max_Int16_Int16(-1, 1, nullptr), 1);
    EXPECT_EQ(System_Math_Min_UInt16_UInt16(65535, 1, nullptr), 1);
    EXPECT_EQ(System_Math_Max_UInt16_UInt16(65535, 1, nullptr), 65535);
    EXPECT_EQ(System_Math_Min_UInt32_UInt32(0xFFFFFFFFu, 1u, nullptr), 1u); // unsigned, not -1
    EXPECT_EQ(System_Math_Max_UInt32_UInt32(0xFFFFFFFFu, 1u, nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(System_Math_Min_Int64_Int64(std::numeric_limits<int64_t>::min(), 0, nullptr), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(System_Math_Max_Int64_Int64(std::numeric_limits<int64_t>::min(), 0, nullptr), 0);
    // With 64 one-bits, a signed comparison would read the first value as -1 and return it as the
    // minimum.
    EXPECT_EQ(System_Math_Min_UInt64_UInt64(~uint64_t{0}, 2, nullptr), 2u);
    EXPECT_EQ(System_Math_Max_UInt64_UInt64(~uint64_t{0}, 2, nullptr), ~uint64_t{0});
    // NaN must win in either position. A plain a < b ? a : b returns b when one of them is NaN, so
    // it would pass for (1, NaN) and fail for (NaN, 1), which is why both orders are listed.
    struct Reals {
        double a, b, min, max; // NaN: NaN expected
    } reals[] = {
        {1.0, 2.0, 1.0, 2.0}, {kNaN, 1.0, kNaN, kNaN}, {1.0, kNaN, kNaN, kNaN}, {-kInf, kInf, -kInf, kInf},
    };
    for (const Reals& r : reals) {
        const double min = System_Math_Min_Double_Double(r.a, r.b, nullptr);
        const double max = System_Math_Max_Double_Double(r.a, r.b, nullptr);
        // A NaN expectation has to be tested with isnan, since the == in the other branch would be
        // false for it.
        EXPECT_TRUE(std::isnan(r.min) ? std::isnan(min) : min == r.min) << r.a << "," << r.b;
        EXPECT_TRUE(std::isnan(r.max) ? std::isnan(max) : max == r.max) << r.a << "," << r.b;
    }
}

TEST_F(CorlibArrayMathTest, MathSignOfEveryPrimitiveAndNaN)
{
    EXPECT_EQ(System_Math_Sign_SByte(-7, nullptr), -1);
    EXPECT_EQ(System_Math_Sign_Int16(0, nullptr), 0);
    // The sign of the lowest Int32 can be found without negating it, so unlike Abs this call does
    // not overflow.
    EXPECT_EQ(System_Math_Sign_Int32(std::numeric_limits<int32_t>::min(), nullptr), -1);
    EXPECT_EQ(System_Math_Sign_Int64(int64_t{1} << 50, nullptr), 1);
    // Both zeros have sign 0, and a value as small as 1e-300 still counts as positive.
    struct Real {
        double value;
        int32_t sign;
    } reals[] = {{-0.0, 0}, {0.0, 0}, {-kInf, -1}, {kInf, 1}, {1e-300, 1}, {-2.5, -1}};
    for (const Real& r : reals) {
        EXPECT_EQ(System_Math_Sign_Double(r.value, nullptr), r.sign) << r.value;
        // 1e-300 is below the smallest Single and becomes 0 when converted, so the Single form is
        // expected to answer 0 where the Double form answers 1.
        EXPECT_EQ(System_Math_Sign_Single(static_cast<float>(r.value), nullptr), r.value == 1e-300 ? 0 : r.sign) << r.value;
    }
    // NaN has no sign that an integer could express, so both forms raise an exception instead of
    // returning a value.
    for (const Caught& caught : {Catch([] { System_Math_Sign_Double(kNaN, nullptr); }),
                                 Catch([] { System_Math_Sign_Single(std::numeric_limits<float>::quiet_NaN(), nullptr); })}) {
        EXPECT_EQ(caught.klass, "ArithmeticException");
        EXPECT_EQ(caught.message, "Function does not accept floating point Not-a-Number values.");
    }
}

// Expected NaN matches NaN; exact values compare exactly; the rest within a few units in the last place.
void ExpectReal(double actual, double expected, bool exact, const std::string& what)
{
    // NaN is sorted out first because it would fail either comparison below. Infinities are
    // compared exactly, since the tolerant comparison accepts the largest finite double as close
    // to infinity.
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << what << " gave " << actual;
    else if (exact || std::isinf(expected))
        EXPECT_EQ(actual, expected) << what;
    else
        EXPECT_DOUBLE_EQ(actual, expected) << what;
}

TEST_F(CorlibArrayMathTest, MathFunctionsAndTheirSpecialValues)
{
    const double pi = 3.14159265358979323846;
    using Fn = double (*)(double, const ZentuMethod*);
    struct Case {
        const char* name;
        // These functions share one signature, so a plain function pointer is enough to put them
        // in the table.
        Fn fn;
        double input, expected;
        // Marks results that must match to the last bit. It is false where the input is already
        // rounded: pi / 4 as a double is not the true value, so its tangent need not be exactly 1.
        bool exact;
    } cases[] = {
        {"Sin", System_Math_Sin_Double, 0.0, 0.0, true},        {"Sin", System_Math_Sin_Double, pi / 2, 1.0, false},
        {"Sin", System_Math_Sin_Double, kInf, kNaN, false},     {"Cos", System_Math_Cos_Double, 0.0, 1.0, true},
        {"Cos", System_Math_Cos_Double, -kInf, kNaN, false},    {"Tan", System_Math_Tan_Double, 0.0, 0.0, true},
        {"Tan", System_Math_Tan_Double, pi / 4, 1.0, false},    {"Tan", System_Math_Tan_Double, kNaN, kNaN, false},
        {"Asin", System_Math_Asin_Double, 1.0, pi / 2, false},  {"Asin", System_Math_Asin_Double, 2.0, kNaN, false},
        {"Acos", System_Math_Acos_Double, 1.0, 0.0, true},      {"Acos", System_Math_Acos_Double, -1.0, pi, false},
        {"Acos", System_Math_Acos_Double, -1.5, kNaN, false},   {"Atan", System_Math_Atan_Double, kInf, pi / 2, false},
        {"Atan", System_Math_Atan_Double, -kInf, -pi / 2, false}, {"Sinh", System_Math_Sinh_Double, 0.0, 0.0, true},
        {"Sinh", System_Math_Sinh_Double, -kInf, -kInf, true},  {"Cosh", System_Math_Cosh_Double, 0.0, 1.0, true},
        {"Cosh", System_Math_Cosh_Double, -kInf, kInf, true},   {"Tanh", System_Math_Tanh_Double, kInf, 1.0, true},
        {"Tanh", System_Math_Tanh_Double, -kInf, -1.0, true},   {"Exp", System_Math_Exp_Double, 0.0, 1.0, true},
        {"Exp", System_Math_Exp_Double, 1.0, 2.71828182845904523536, false}, {"Exp", System_Math_Exp_Double, -kInf, 0.0, true},
        {"Exp", System_Math_Exp_Double, kInf, kInf, true},      {"Exp", System_Math_Exp_Double, kNaN, kNaN, false},
        {"Log", System_Math_Log_Double, 1.0, 0.0, true}, {"Log", System_Math_Log_Double, 0.0, -kInf, true},
        {"Log", System_Math_Log_Double, -1.0, kNaN, false}, {"Log", System_Math_Log_Double, kInf, kInf, true},
        {"Log", System_Math_Log_Double, 2.71828182845904523536, 1.0, false},
        {"Log10", System_Math_Log10_Double, 1000.0, 3.0, false}, {"Log10", System_Math_Log10_Double, 0.0, -kInf, true},
        {"Log10", System_Math_Log10_Double, -0.5, kNaN, false}, {"Truncate", System_Math_Truncate_Double, 2.7, 2.0, true},
        {"Truncate", System_Math_Truncate_Double, -2.7, -2.0, true}, {"Truncate", System_Math_Truncate_Double, kInf, kInf, true},
        {"Truncate", System_Math_Truncate_Double, kNaN, kNaN, false},
    };
    for (const Case& c : cases)
        ExpectReal(c.fn(c.input, nullptr), c.expected, c.exact, std::string(c.name) + "(" + std::to_string(c.input) + ")");
    // Truncating -0.5 gives negative zero. The comparison in the table would accept either zero,
    // so the sign bit is checked here.
    EXPECT_TRUE(std::signbit(System_Math_Truncate_Double(-0.5, nullptr)));

    using Fn2 = double (*)(double, double, const ZentuMethod*);
    // Some rows differ from the obvious formula. C's atan2 gives an angle for two infinities, but
    // NaN is expected here. Log with a base is more than ln a / ln b: with a = 2 the quotient
    // would be infinite for base 1 and zero for bases 0 and infinity, yet NaN is expected in each
    // case. With a = 1, bases 0 and infinity do give 0.
    struct Case2 {
        const char* name;
        Fn2 fn;
        double a, b, expected;
        bool exact;
    } binary[] = {
        {"Atan2", System_Math_Atan2_Double_Double, 1.0, 1.0, pi / 4, false},   {"Atan2", System_Math_Atan2_Double_Double, 0.0, -1.0, pi, false},
        {"Atan2", System_Math_Atan2_Double_Double, -1.0, 0.0, -pi / 2, false}, {"Atan2", System_Math_Atan2_Double_Double, kInf, kInf, kNaN, false},
        {"Atan2", System_Math_Atan2_Double_Double, -kInf, kInf, kNaN, false},  {"Atan2", System_Math_Atan2_Double_Double, kInf, -kInf, kNaN, false},
        {"Atan2", System_Math_Atan2_Double_Double, kNaN, 1.0, kNaN, false},    {"Atan2", System_Math_Atan2_Double_Double, kInf, 1.0, pi / 2, false},
        {"Log", System_Math_Log_Double_Double, 8.0, 2.0, 3.0, false},
        {"Log", System_Math_Log_Double_Double, 100.0, 10.0, 2.0, false},
        {"Log", System_Math_Log_Double_Double, -1.0, 2.0, kNaN, false},
        {"Log", System_Math_Log_Double_Double, 2.0, -2.0, kNaN, false},
        {"Log", System_Math_Log_Double_Double, 2.0, 1.0, kNaN, false},
        {"Log", System_Math_Log_Double_Double, 1.0, 1.0, kNaN, false},
        {"Log", System_Math_Log_Double_Double, 2.0, 0.0, kNaN, false},
        {"Log", System_Math_Log_Double_Double, 2.0, kInf, kNaN, false},
        {"Log", System_Math_Log_Double_Double, 1.0, 0.0, 0.0, true},
        {"Log", System_Math_Log_Double_Double, 1.0, kInf, 0.0, true},
        {"Log", System_Math_Log_Double_Double, kNaN, 1.0, kNaN, false},
        {"Log", System_Math_Log_Double_Double, 1.0, kNaN, kNaN, false},
        {"Log", System_Math_Log_Double_Double, 0.0, 0.5, kInf, true},
        {"Log", System_Math_Log_Double_Double, 0.0, 2.0, -kInf, true},
        {"Log", System_Math_Log_Double_Double, kInf, 0.5, -kInf, true},
        {"Log", System_Math_Log_Double_Double, kInf, 2.0, kInf, true},
        {"IEEERemainder", System_Math_IEEERemainder_Double_Double, 3.0, 2.0, -1.0, true},
        {"IEEERemainder", System_Math_IEEERemainder_Double_Double, 10.0, 3.0, 1.0, true},
        {"IEEERemainder", System_Math_IEEERemainder_Double_Double, 11.0, 3.0, -1.0, true},
        {"IEEERemainder", System_Math_IEEERemainder_Double_Double, 5.0, 2.0, 1.0, true},
        {"IEEERemainder", System_Math_IEEERemainder_Double_Double, 7.0, 2.0, -1.0, true},
        {"IEEERemainder", System_Math_IEEERemainder_Double_Double, 1.0, 0.0, kNaN, false},
        {"IEEERemainder", System_Math_IEEERemainder_Double_Double, kInf, 1.0, kNaN, false},
        {"IEEERemainder", System_Math_IEEERemainder_Double_Double, 1.5, kInf, 1.5, true},
        {"Pow", System_Math_Pow_Double_Double, 2.0, -1.0, 0.5, true},
    };
    // IEEERemainder subtracts the multiple nearest to the quotient, and the even one on a tie. 3 /
    // 2 = 1.5 rounds to 2, so the result is 3 - 4 = -1. 5 / 2 = 2.5 also rounds to 2, which gives
    // 5 - 4 = 1. The % operator would give 1 in both cases.
    for (const Case2& c : binary)
        ExpectReal(c.fn(c.a, c.b, nullptr), c.expected, c.exact, std::string(c.name) + "(" + std::to_string(c.a) + ", " + std::to_string(c.b) + ")");
    // A remainder of zero takes the sign of the first argument, so -4 and 4 divided by 2 give
    // zeros with different sign bits.
    EXPECT_TRUE(std::signbit(System_Math_IEEERemainder_Double_Double(-4.0, 2.0, nullptr)));
    EXPECT_FALSE(std::signbit(System_Math_IEEERemainder_Double_Double(4.0, 2.0, nullptr)));

    // The constants are the class's literal fields.
    ManagedClass* math = ZentuTypeFromIndex(kType_System_Math);
    const ZentuType* type = nullptr;
    // A literal has no static storage to read, so its value is fetched as raw bytes from the
    // field's default value.
    const uint8_t* e = ZentuClassGetFieldDefaultValue(ZentuClassGetFieldFromName(math, "E"), &type);
    ASSERT_NE(e, nullptr);
    double value;
    // The bytes are copied into a double rather than read through a cast pointer, because nothing
    // guarantees their alignment.
    std::memcpy(&value, e, sizeof value);
    // This literal ends after 14 decimals and is a different double from the longer value used
    // with Exp and Log above, so the two must not be swapped.
    EXPECT_EQ(value, 2.71828182845905);
}

TEST_F(CorlibArrayMathTest, MathRoundToDigits)
{
    // A value halfway between two results goes to the even one. 2.5 gives 2 and 3.5 gives 4; 0.125
    // scaled by 100 is 12.5, which becomes 12 and then 0.12, while 0.375 gives 37.5, 38 and 0.38.
    // Values that are already whole, such as 1e16, must come back unchanged, and so must infinity.
    struct Case {
        double value;
        int32_t digits;
        double expected;
    } cases[] = {
        {2.5, 0, 2.0},      {3.5, 0, 4.0},       {-2.5, 0, -2.0},   {0.125, 2, 0.12},  {0.375, 2, 0.38},
        {-0.125, 2, -0.12}, {1.23456, 3, 1.235}, {2.675, 2, 2.68} /* 2.675 * 100 is 267.5 */,  {1e16, 2, 1e16},   {-1e17, 15, -1e17},
        {123.0, 15, 123.0}, {kInf, 3, kInf},     {kNaN, 3, kNaN},
    };
    // Results are compared exactly, so the scaling back must give the same double as the written
    // decimal.
    for (const Case& c : cases)
        ExpectReal(System_Math_Round_Double_Int32(c.value, c.digits, nullptr), c.expected, true,
                   "Round(" + std::to_string(c.value) + ", " + std::to_string(c.digits) + ")");
    // The accepted range is 0 to 15. -1 and 16 are its nearest neighbours, and the lowest Int32
    // shows that a large negative count is caught as well.
    for (int32_t digits : {-1, 16, std::numeric_limits<int32_t>::min()}) {
        const Caught caught = Catch([&] { System_Math_Round_Double_Int32(1.0, digits, nullptr); });
        EXPECT_EQ(caught.klass, "ArgumentOutOfRangeException") << digits;
        EXPECT_EQ(caught.param, "digits");
        EXPECT_EQ(caught.message, "Rounding digits must be between 0 and 15, inclusive.");
    }
}

TEST_F(CorlibArrayMathTest, MathBigMulAndDivRem)
{
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    // The product is formed in 64 bits: (2^31 - 1)^2 is 2^62 - 2^32 + 1. In 32 bits, the next
    // case, min times min, would come out as 0 instead of 2^62.
    EXPECT_EQ(System_Math_BigMul_Int32_Int32(max, max, nullptr), 4611686014132420609ll);
    EXPECT_EQ(System_Math_BigMul_Int32_Int32(min, min, nullptr), 4611686018427387904ll);
    EXPECT_EQ(System_Math_BigMul_Int32_Int32(-2, 3, nullptr), -6);

    // Division cuts toward zero, and the remainder takes the sign of the dividend. -7 by 3 gives
    // -2 and -1, since -2 * 3 - 1 = -7, where rounding down would give -3 and 2. The values are
    // stored as Int64 but fit in an Int32, so both forms can share them.
    struct Case {
        int64_t a, b, quotient, remainder;
    } cases[] = {{7, 3, 2, 1}, {-7, 3, -2, -1}, {7, -3, -2, 1}, {-7, -3, 2, -1}, {0, 5, 0, 0}, {min, 1, min, 0}};
    for (const Case& c : cases) {
        // Starts at 99, which no case expects, so a call that failed to write the remainder would
        // be noticed even where the right answer is 0.
        int32_t r32 = 99;
        EXPECT_EQ(System_Math_DivRem_Int32_Int32_Int32Ref(static_cast<int32_t>(c.a), static_cast<int32_t>(c.b), &r32, nullptr), c.quotient);
        EXPECT_EQ(r32, c.remainder);
        int64_t r64 = 99;
        EXPECT_EQ(System_Math_DivRem_Int64_Int64_Int64Ref(c.a, c.b, &r64, nullptr), c.quotient);
        EXPECT_EQ(r64, c.remainder);
    }
    int32_t r32 = 0;
    int64_t r64 = 0;
    // Both failures must be detected before dividing. The lowest value divided by -1 would be
    // 2147483648 in the Int32 case, one more than the type can hold, and C++ leaves that division
    // as well as one by zero undefined.
    struct Bad {
        std::function<void()> call;
        const char* klass;
    } bad[] = {
        {[&] { System_Math_DivRem_Int32_Int32_Int32Ref(1, 0, &r32, nullptr); }, "DivideByZeroException"},
        {[&] { System_Math_DivRem_Int64_Int64_Int64Ref(1, 0, &r64, nullptr); }, "DivideByZeroException"},
        {[&] { System_Math_DivRem_Int32_Int32_Int32Ref(min, -1, &r32, nullptr); }, "OverflowException"},
        {[&] { System_Math_DivRem_Int64_Int64_Int64Ref(std::numeric_limits<int64_t>::min(), -1, &r64, nullptr); }, "OverflowException"},
    };
    for (const Bad& b : bad)
        EXPECT_EQ(Catch(b.call).klass, b.klass);
}

} // namespace
