// Every collection of the class library over every kind of value the game keeps in one (the primitives, an
// enum over int and one over byte, a struct without references and one with a reference), through the
// generated helpers of the fixture's instances (FixtureValueKinds.decl): one table of kinds, each with its
// values, a value it never holds and the order the default comparer must give them.
#include <cfloat>
#include <cstring>
#include <optional>

#include "tests/libzentu/fixtures/CollectorProbes.h"
#include "tests/scripts/corlib/CollectionTestSupport.h"
#include "tests/scripts/corlib/InterfaceTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_value_kind_collection_tests
{

using namespace zentu::test::collections;

namespace
{

// The structs and the instances of one kind of element, by the instances' C++ short name.
#define VALUE_KIND(Kind, Cpp, Short, ElementType)                                                                     \
    struct Kind                                                                                                       \
    {                                                                                                                 \
        using T = Cpp;                                                                                                \
        using List = System_Collections_Generic_List_1_##Short##_t;                                                   \
        using Order = System_Collections_Generic_DefaultComparer_1_##Short##_t;                                       \
        using Equality = System_Collections_Generic_DefaultEqualityComparer_1_##Short##_t;                            \
        static constexpr int32_t kElement = ElementType;                                                              \
        static List* NewList() { return New_System_Collections_Generic_List_1_##Short(); }                           \
        static System_Collections_Generic_HashSet_1_##Short##_t* NewSet()                                             \
        {                                                                                                             \
            return New_System_Collections_Generic_HashSet_1_##Short();                                                \
        }                                                                                                             \
        static System_Collections_Generic_Stack_1_##Short##_t* NewStack()                                             \
        {                                                                                                             \
            return New_System_Collections_Generic_Stack_1_##Short();                                                  \
        }                                                                                                             \
        static System_Collections_Generic_Queue_1_##Short##_t* NewQueue()                                             \
        {                                                                                                             \
            return New_System_Collections_Generic_Queue_1_##Short();                                                  \
        }                                                                                                             \
        static Order* DefaultOrder()                                                                                  \
        {                                                                                                             \
            return Cast_System_Collections_Generic_DefaultComparer_1_##Short(                                         \
                Call_System_Collections_Generic_Comparer_1_##Short##_get_Default());                                  \
        }                                                                                                             \
        static Equality* DefaultEquality()                                                                            \
        {                                                                                                             \
            return Cast_System_Collections_Generic_DefaultEqualityComparer_1_##Short(                                 \
                Call_System_Collections_Generic_EqualityComparer_1_##Short##_get_Default());                          \
        }                                                                                                             \
        /* list.Sort(Comparer<T>.Default.Compare): a delegate over the default comparer's own method. */             \
        static System_Comparison_1_##Short##_t* DefaultComparison()                                                   \
        {                                                                                                             \
            return New_System_Comparison_1_##Short##_Object_IntPtr(                                                   \
                AsObject(DefaultOrder()),                                                                             \
                reinterpret_cast<intptr_t>(                                                                           \
                    ZentuMethodFromToken(kToken_System_Collections_Generic_DefaultComparer_1_##Short##_Compare_T_T))); \
        }                                                                                                             \
    }

// Each line makes one struct that the Expect templates take as K. The second argument is the C++
// type through which array slots and boxes are read, so it must have exactly the size and layout
// of the managed element named by the last argument.
VALUE_KIND(BooleanKind, bool, Boolean, kType_System_Boolean);
VALUE_KIND(ByteKind, uint8_t, Byte, kType_System_Byte);
VALUE_KIND(SByteKind, int8_t, SByte, kType_System_SByte);
VALUE_KIND(Int16Kind, int16_t, Int16, kType_System_Int16);
VALUE_KIND(UInt16Kind, uint16_t, UInt16, kType_System_UInt16);
VALUE_KIND(Int32Kind, int32_t, Int32, kType_System_Int32);
VALUE_KIND(UInt32Kind, uint32_t, UInt32, kType_System_UInt32);
VALUE_KIND(Int64Kind, int64_t, Int64, kType_System_Int64);
VALUE_KIND(UInt64Kind, uint64_t, UInt64, kType_System_UInt64);
VALUE_KIND(SingleKind, float, Single, kType_System_Single);
VALUE_KIND(DoubleKind, double, Double, kType_System_Double);
VALUE_KIND(CharKind, char16_t, Char, kType_System_Char);
// Both enum kinds use the C++ type of their underlying number, while their instances and element
// class stay the enum's own. Boxes of Facing and of int therefore look alike to C++ and differ
// only by class.
VALUE_KIND(FacingKind, int32_t, Fixture_Facing, kType_Fixture_Facing);
VALUE_KIND(TierKind, uint8_t, Fixture_Tier, kType_Fixture_Tier);
VALUE_KIND(PointKind, Fixture_Point_t, Fixture_Point, kType_Fixture_Point);
VALUE_KIND(TaggedKind, Fixture_Tagged_t, Fixture_Tagged, kType_Fixture_Tagged);
#undef VALUE_KIND

// Equal as the test means it: the same number (every NaN alike, so a NaN found is the NaN held), the same
// fields (the same string object).
template <typename T>
bool Same(T a, T b)
{
    // This is stricter than the collections' own equality: 0 and -0 are told apart by the sign
    // bit, so a collection that handed back 0 for a stored -0 would fail. NaN needs its own test
    // because it never equals itself in C++.
    if constexpr (std::is_floating_point_v<T>)
        return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
    else
        return a == b;
}
// Goes through the float version field by field, so a NaN or a negative zero inside a point is
// judged by the same rule as a bare float.
template <>
bool Same(Fixture_Point_t a, Fixture_Point_t b)
{
    return Same(a.x, b.x) && Same(a.y, b.y);
}
// The name is compared as a pointer: an equal text in another string object counts as different.
// Padding bytes are not looked at.
template <>
bool Same(Fixture_Tagged_t a, Fixture_Tagged_t b)
{
    return a.m_Id == b.m_Id && a.m_Name == b.m_Name;
}

// Text for failure messages only; no check depends on it.
template <typename T>
std::string Show(T v)
{
    // The last branch widens to double or int64_t first, so bool, char and the byte kinds print as
    // numbers. A 64-bit unsigned value gets a trailing u.
    if constexpr (std::is_same_v<T, Fixture_Point_t>)
        return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
    else if constexpr (std::is_same_v<T, Fixture_Tagged_t>)
        return "(" + std::to_string(v.m_Id) + ", " + Text(v.m_Name) + ")";
    else
        return std::to_string(static_cast<std::conditional_t<std::is_floating_point_v<T>, double, int64_t>>(v)) +
               (std::is_same_v<T, uint64_t> ? "u" : "");
}

// The rows of the big test fill this by position, so the order of the fields is part of how those
// rows are read.
template <typename T>
struct KindCase
{
    const char* name;
    // Also the order of insertion, against which the walks are compared. At least two are needed,
    // and the expectations on IndexOf and on removal hold only while no two are equal.
    std::vector<T> values;  // distinct, as the default equality sees them
    std::optional<T> absent; // a value none of them equals (bool has none)
    std::vector<T> sorted;  // the values in the default comparer's order; empty: the kind has no order
};

template <typename T>
void ExpectSameValues(const std::vector<T>& actual, const std::vector<T>& expected, const char* what)
{
    // A failed assertion leaves only this helper, which keeps the loop from reading past the
    // shorter vector; the calling test carries on with its next check.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_TRUE(Same(actual[i], expected[i])) << what << " [" << i << "]: " << Show(actual[i]) << " for "
                                                  << Show(expected[i]);
}

// Every element through the non-generic IEnumerator, each box of the element's own class.
template <typename T>
std::vector<T> Boxed(ManagedObject* enumerable, ManagedClass* element)
{
    zentu::test::ManagedItems boxes = Enumerate(enumerable);
    // A null box is reported too, since its class is taken as nullptr and that never matches the
    // element.
    for (ManagedObject* box : boxes)
        EXPECT_EQ(box ? box->klass : nullptr, element) << "a box of another class";
    // Unboxed is given only the C++ type, so the class check above is what catches, for example, a
    // plain int box coming out of a list of Facing.
    return Unboxed<T>(boxes);
}

// T is deduced from the argument, which therefore has to be of the element's exact C++ type;
// callers write int32_t{5} or uint8_t{230} where a bare literal could be of another width.
template <typename T>
ManagedObject* Box(ManagedClass* element, T value)
{
    return ZentuBox(element, &value);
}

// What Object.GetHashCode gives for the boxed value, through its vtable.
inline int32_t BoxedHash(ManagedObject* boxed)
{
    // The lookup by slot starts from the box's own class, so an override of GetHashCode is found.
    // The instance to call on comes back with the method and must be the one passed on.
    ZentuDispatch hash = ZentuObjectGetVirtualMethodBySlot(kSlot_System_Object_GetHashCode, boxed);
    // The invocation returns its result boxed, so the hash is read out of an int box.
    return *static_cast<int32_t*>(ZentuUnbox(ZentuRuntimeInvoke(hash.method, hash.instance, nullptr, nullptr)));
}

// Takes one list through filling, searching, copying, interface calls, editing and clearing. The
// order of the steps matters: until the first successful Remove the list must still equal
// c.values, and each later expectation builds on the edit before it.
template <typename K>
void ExpectListOf(const KindCase<typename K::T>& c, ManagedClass* element)
{
    using T = typename K::T;
    const std::vector<T>& values = c.values;
    const int32_t n = static_cast<int32_t>(values.size());
    auto* list = K::NewList();
    for (T v : values)
        Call_System_Collections_Generic_List_1_Add_T(list, v);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_get_Count(list), n);
    // The backing array has to be of the kind's own class; for an enum that means an array of the
    // enum and not of its underlying integer.
    EXPECT_EQ(list->_items->object.klass->elementClass, element);
    for (int32_t i = 0; i < n; ++i)
    {
        EXPECT_TRUE(Same(Call_System_Collections_Generic_List_1_get_Item_Int32(list, i), values[i])) << i;
        // IndexOf returns the first match, which is i only because no earlier value equals this
        // one.
        EXPECT_EQ(Call_System_Collections_Generic_List_1_IndexOf_T(list, values[i]), i);
        EXPECT_TRUE(Call_System_Collections_Generic_List_1_Contains_T(list, values[i])) << i;
    }
    // bool has no absent value, as both of its values are in the list. The failed Remove must also
    // leave the list untouched, which the walks below would show.
    if (c.absent)
    {
        EXPECT_FALSE(Call_System_Collections_Generic_List_1_Contains_T(list, *c.absent));
        EXPECT_EQ(Call_System_Collections_Generic_List_1_IndexOf_T(list, *c.absent), -1);
        EXPECT_FALSE(Call_System_Collections_Generic_List_1_Remove_T(list, *c.absent));
    }

    // The typed enumerator and the boxed one give the elements in order.
    std::vector<T> walked;
    // The enumerator stands before the first element, so MoveNext has to succeed before each read
    // of Current.
    auto* e = Call_System_Collections_Generic_List_1_GetEnumerator(list);
    while (Call_System_Collections_Generic_List_1_Enumerator_MoveNext(e))
        walked.push_back(Call_System_Collections_Generic_List_1_Enumerator_get_Current(e));
    ExpectSameValues(walked, values, "typed walk");
    ExpectSameValues(Boxed<T>(AsObject(list), element), values, "boxed walk");

    // CopyTo into an array of the element's class, one slot in; the slots around stay zero.
    ManagedArray* copy = ZentuArrayNewFromElementClass(element, n + 2);
    // With two extra slots and a start index of 1, the elements land in slots 1 to n, and slots 0
    // and n + 1 reveal a copy that starts too early or runs too far.
    Call_System_Collections_Generic_List_1_CopyTo_TArray_Int32(list, copy, 1);
    const T* slots = static_cast<const T*>(ZentuArrayGetElementAddress(copy, sizeof(T), 0));
    ExpectSameValues(std::vector<T>(slots + 1, slots + 1 + n), values, "CopyTo");
    // The border slots are compared as raw bytes, which works for every kind, structs included,
    // without needing an equality for them.
    const std::vector<unsigned char> zero(sizeof(T), 0);
    EXPECT_EQ(std::memcmp(&slots[0], zero.data(), sizeof(T)), 0);
    EXPECT_EQ(std::memcmp(&slots[n + 1], zero.data(), sizeof(T)), 0);

    // Through the interfaces an object-typed caller holds: arguments and results boxed.
    namespace in = zentu::test::interfaces;
    EXPECT_EQ(in::AsInt(in::Call(AsObject(list), "ICollection`1", element, "get_Count")), n);
    // Interface arguments are passed by address, so the value needs a variable of its own. Index 1
    // exists because ExpectEveryCollectionOf has asserted at least two values.
    T second = values[1];
    EXPECT_TRUE(in::AsBool(in::Call(AsObject(list), "ICollection`1", element, "Contains", {&second})));
    int32_t index = n - 1;
    in::Outcome item = in::Call(AsObject(list), "IList`1", element, "get_Item", {&index});
    // A call that raised has no value; stopping here with its error text avoids reading the class
    // of a null box below.
    ASSERT_NE(item.value, nullptr) << item.error;
    EXPECT_EQ(item.value->klass, element);
    EXPECT_TRUE(Same(*static_cast<T*>(ZentuUnbox(item.value)), values[n - 1]));
    if (c.absent)
    {
        T absent = *c.absent;
        EXPECT_EQ(in::AsInt(in::Call(AsObject(list), "IList`1", element, "IndexOf", {&absent})), -1);
    }

    // Remove, Insert and RemoveAt move the elements after them.
    EXPECT_TRUE(Call_System_Collections_Generic_List_1_Remove_T(list, values[0]));
    // After the Remove the list has n - 1 elements, so index n - 2 is its last one and the value
    // lands just before it. For the bytes 200, 0, 255, 7 the list goes to 0, 255, 7 and then to 0,
    // 255, 200, 7.
    Call_System_Collections_Generic_List_1_Insert_Int32_T(list, n - 2, values[0]); // before the last
    // The same edits made on a plain vector give the expected contents. With only two values, as
    // for bool, the insertion point is the very front, so true, false comes back to where it
    // began.
    std::vector<T> moved(values.begin() + 1, values.end());
    moved.insert(moved.end() - 1, values[0]);
    ExpectSameValues(Boxed<T>(AsObject(list), element), moved, "after Remove and Insert");
    Call_System_Collections_Generic_List_1_RemoveAt_Int32(list, 0);
    // Continuing the byte example, RemoveAt(0) leaves 255, 200, 7.
    moved.erase(moved.begin());
    ExpectSameValues(Boxed<T>(AsObject(list), element), moved, "after RemoveAt");

    // Sort(Comparer<T>.Default.Compare) gives the default order.
    if (!c.sorted.empty())
    {
        // A fresh list is filled because the edits above have reordered the first one and dropped
        // a value from it.
        auto* unsorted = K::NewList();
        for (T v : values)
            Call_System_Collections_Generic_List_1_Add_T(unsorted, v);
        // The delegate calls the default comparer's own Compare method, so this covers the sort
        // and the comparer together. Kinds whose sorted column is empty skip it, since their
        // comparison raises.
        Call_System_Collections_Generic_List_1_Sort_System_Comparison_1_T(unsorted, K::DefaultComparison());
        ExpectSameValues(Boxed<T>(AsObject(unsorted), element), c.sorted, "sorted");
    }
    // After Clear a search must respect the count: a value that was held before may no longer be
    // found.
    Call_System_Collections_Generic_List_1_Clear(list);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_get_Count(list), 0);
    EXPECT_FALSE(Call_System_Collections_Generic_List_1_Contains_T(list, values[0]));
}

// The set is checked first, then the stack, then the queue, each filled from the same values in
// the same order. As the values are distinct, removing one copy means that Contains must turn
// false.
template <typename K>
void ExpectSetStackAndQueueOf(const KindCase<typename K::T>& c, ManagedClass* element)
{
    using T = typename K::T;
    const std::vector<T>& values = c.values;
    const int32_t n = static_cast<int32_t>(values.size());

    auto* set = K::NewSet();
    // The first pass must accept each value, and the second must refuse each one without changing
    // the count. Refusal takes an equal hash as well as an equal comparison, so a NaN is put to
    // the test here too.
    for (T v : values)
        EXPECT_TRUE(Call_System_Collections_Generic_HashSet_1_Add_T(set, v)) << Show(v);
    for (T v : values)
        EXPECT_FALSE(Call_System_Collections_Generic_HashSet_1_Add_T(set, v)) << Show(v) << " again";
    EXPECT_EQ(Call_System_Collections_Generic_HashSet_1_get_Count(set), n);
    for (T v : values)
        EXPECT_TRUE(Call_System_Collections_Generic_HashSet_1_Contains_T(set, v)) << Show(v);
    if (c.absent)
    {
        EXPECT_FALSE(Call_System_Collections_Generic_HashSet_1_Contains_T(set, *c.absent));
    }
    ExpectSameValues(Boxed<T>(AsObject(set), element), values, "set walk"); // slot order: as added
    // The second Remove of the same value must report false, which shows that the first one really
    // unlinked the entry.
    EXPECT_TRUE(Call_System_Collections_Generic_HashSet_1_Remove_T(set, values[0]));
    EXPECT_FALSE(Call_System_Collections_Generic_HashSet_1_Contains_T(set, values[0]));
    EXPECT_FALSE(Call_System_Collections_Generic_HashSet_1_Remove_T(set, values[0]));
    // Nothing has been added since the removal, so no freed slot has been reused and the others
    // keep their order.
    ExpectSameValues(Boxed<T>(AsObject(set), element), std::vector<T>(values.begin() + 1, values.end()),
                     "set walk after Remove");
    // Sized to the n - 1 values that are left, so the copy has no room for the removed one.
    ManagedArray* copy = ZentuArrayNewFromElementClass(element, n - 1);
    Call_System_Collections_Generic_HashSet_1_CopyTo_TArray_Int32(set, copy, 0);
    const T* slots = static_cast<const T*>(ZentuArrayGetElementAddress(copy, sizeof(T), 0));
    ExpectSameValues(std::vector<T>(slots, slots + n - 1), std::vector<T>(values.begin() + 1, values.end()),
                     "set CopyTo");

    auto* stack = K::NewStack();
    for (T v : values)
        Call_System_Collections_Generic_Stack_1_Push_T(stack, v);
    // A stack is walked from the top, the reverse of the pushes. The walk must not consume
    // anything, as the Pop below still expects the last value pushed.
    ExpectSameValues(Boxed<T>(AsObject(stack), element), std::vector<T>(values.rbegin(), values.rend()),
                     "stack walk");
    // Pop removes the top and Peek only looks, so Peek shows the value one below and the count
    // falls by just one. Index n - 2 is valid from two values on.
    EXPECT_TRUE(Same(Call_System_Collections_Generic_Stack_1_Pop(stack), values[n - 1]));
    EXPECT_TRUE(Same(Call_System_Collections_Generic_Stack_1_Peek(stack), values[n - 2]));
    EXPECT_FALSE(Call_System_Collections_Generic_Stack_1_Contains_T(stack, values[n - 1]));
    EXPECT_TRUE(Call_System_Collections_Generic_Stack_1_Contains_T(stack, values[0]));
    EXPECT_EQ(Call_System_Collections_Generic_Stack_1_get_Count(stack), n - 1);

    auto* queue = K::NewQueue();
    for (T v : values)
        Call_System_Collections_Generic_Queue_1_Enqueue_T(queue, v);
    EXPECT_TRUE(Same(Call_System_Collections_Generic_Queue_1_Dequeue(queue), values[0]));
    EXPECT_TRUE(Same(Call_System_Collections_Generic_Queue_1_Peek(queue), values[1]));
    EXPECT_FALSE(Call_System_Collections_Generic_Queue_1_Contains_T(queue, values[0]));
    // Putting the first value back after its Dequeue leaves the head past the start, and the walk
    // has to begin there: -128, 127, 0, -1 is read as 127, 0, -1, -128.
    Call_System_Collections_Generic_Queue_1_Enqueue_T(queue, values[0]);
    std::vector<T> rotated(values.begin() + 1, values.end());
    rotated.push_back(values[0]);
    ExpectSameValues(Boxed<T>(AsObject(queue), element), rotated, "queue walk");
}

// Checks the comparers directly, where the collection checks reach them only through searches and
// sorts. Equality is checked for every kind; order is checked for the kinds that have one, and the
// refusal for the rest.
template <typename K>
void ExpectDefaultComparersOf(const KindCase<typename K::T>& c, ManagedClass* element)
{
    using T = typename K::T;
    auto* equality = K::DefaultEquality();
    ASSERT_NE(equality, nullptr);
    // Pointers are compared here: asking for the default twice must give the same comparer object.
    EXPECT_EQ(K::DefaultEquality(), equality) << "made once";
    for (size_t i = 0; i < c.values.size(); ++i)
    {
        // Every pair is tried in both directions, and each value also against itself, so NaN must
        // equal NaN. Since the values are distinct, equality has to hold exactly on the diagonal.
        for (size_t j = 0; j < c.values.size(); ++j)
            EXPECT_EQ(Call_System_Collections_Generic_DefaultEqualityComparer_1_Equals_T_T(equality, c.values[i],
                                                                                           c.values[j]),
                      i == j)
                << Show(c.values[i]) << " and " << Show(c.values[j]);
        // A value hashes as its box does, so a collection of boxes and one of values agree.
        if constexpr (!std::is_class_v<T>)
        {
            // The branch is chosen at compile time and leaves the struct kinds out; hashing of
            // Tagged values is checked in the padding test.
            EXPECT_EQ(Call_System_Collections_Generic_DefaultEqualityComparer_1_GetHashCode_T(equality, c.values[i]),
                      BoxedHash(Box(element, c.values[i])))
                << Show(c.values[i]);
        }
    }

    // The comparer exists even for kinds that have no order. What fails for those is the
    // comparison and not the getting of the comparer.
    auto* order = K::DefaultOrder();
    ASSERT_NE(order, nullptr);
    if (c.sorted.empty())
    {
        // A struct without IComparable has no default order.
        EXPECT_EQ(Raised([&] { Call_System_Collections_Generic_DefaultComparer_1_Compare_T_T(order, c.values[0],
                                                                                              c.values[1]); }),
                  "ArgumentException: At least one object must implement IComparable.");
        // With an empty sorted column there is nothing for the pair loop to compare.
        return;
    }
    // Only the sign of a comparison has a meaning, so any result is reduced to -1, 0 or 1: 193
    // becomes 1 and -7 becomes -1.
    auto sign = [&](T a, T b)
    {
        const int32_t r = Call_System_Collections_Generic_DefaultComparer_1_Compare_T_T(order, a, b);
        return (r > 0) - (r < 0);
    };
    // The position in sorted gives the expected sign. For 0, 7, 200, 255 the pair i = 2, j = 1
    // compares 200 with 7 and expects 1; the swapped pair expects -1, and equal positions expect
    // 0.
    for (size_t i = 0; i < c.sorted.size(); ++i)
        for (size_t j = 0; j < c.sorted.size(); ++j)
            EXPECT_EQ(sign(c.sorted[i], c.sorted[j]), (i > j) - (i < j))
                << Show(c.sorted[i]) << " against " << Show(c.sorted[j]);
}

// Resolves the kind's element class once and passes it, with the row, to the three groups of
// checks. K has to be given by the caller, as it cannot be deduced from the row.
template <typename K>
void ExpectEveryCollectionOf(const KindCase<typename K::T>& c)
{
    // Puts the kind's name into every failure below, since all kinds run through the same source
    // lines.
    SCOPED_TRACE(c.name);
    // The checks read values[1] and index n - 2, so a row with a single value would reach outside
    // the vector; the assertion ends this row before that.
    ASSERT_GE(c.values.size(), 2u);
    ManagedClass* element = ZentuTypeFromIndex(K::kElement);
    ASSERT_NE(element, nullptr);
    ExpectListOf<K>(c, element);
    ExpectSetStackAndQueueOf<K>(c, element);
    ExpectDefaultComparersOf<K>(c, element);
}

// The Point rows use At(1, 2) and At(1, -2), which share x, and the absent At(2, 1), which swaps
// the fields of the first. An equality that looked at one field only, or ignored which is which,
// would fail.
Fixture_Point_t At(float x, float y) { return Fixture_Point_t{x, y}; }
// Tagged has padding after its id, and a struct without an Equals of its own compares bit for bit, so the
// values are made with their padding cleared, as the runtime's zeroed memory has it.
Fixture_Tagged_t MakeTagged(int32_t id, ManagedString* name)
{
    Fixture_Tagged_t tagged;
    // Clearing covers the whole struct, fields included, so it has to come before they are set.
    std::memset(&tagged, 0, sizeof tagged);
    tagged.m_Id = id;
    tagged.m_Name = name;
    return tagged;
}

// Negating one of the NaN constants flips its sign bit and it stays a NaN; the tests below use
// that to get a second bit pattern.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();
constexpr float kInff = std::numeric_limits<float>::infinity();

TEST_F(CorlibCollectionTest, EveryCollectionHoldsEveryKindOfValue)
{
    // The smallest row: two values, which are all that bool has, so there is no absent one.
    ExpectEveryCollectionOf<BooleanKind>({"bool", {true, false}, std::nullopt, {false, true}});
    // 200 and 255 lie past the signed byte range. Read as signed they would be -56 and -1 and
    // would sort below 0.
    ExpectEveryCollectionOf<ByteKind>({"byte", {200, 0, 255, 7}, 8, {0, 7, 200, 255}});
    // The opposite case: read as unsigned, -128 and -1 would be 128 and 255 and would sort above
    // 127.
    ExpectEveryCollectionOf<SByteKind>({"sbyte", {-128, 127, 0, -1}, 1, {-128, -1, 0, 127}});
    ExpectEveryCollectionOf<Int16Kind>({"short", {-32768, 300, 32767, -2}, 2, {-32768, -2, 300, 32767}});
    // 40000 and 65535 are past the signed 16-bit range and still have to come after 12.
    ExpectEveryCollectionOf<UInt16Kind>({"ushort", {65535, 0, 40000, 12}, 13, {0, 12, 40000, 65535}});
    // Both ends of the range are present, so a comparer that subtracted would overflow: INT32_MIN
    // minus 5 wraps to a positive number and would put the smallest value last.
    ExpectEveryCollectionOf<Int32Kind>(
        {"int", {INT32_MIN, 5, INT32_MAX, -5}, 6, {INT32_MIN, -5, 5, INT32_MAX}});
    // Unsigned values past the signed range order above the small ones.
    ExpectEveryCollectionOf<UInt32Kind>(
        {"uint", {4000000000u, 0u, 1u, 0x80000000u}, 2u, {0u, 1u, 0x80000000u, 4000000000u}});
    // The low 32 bits of INT64_MIN and of 1 << 40 are zero, so code that cut the values to 32 bits
    // would take both for the absent 0.
    ExpectEveryCollectionOf<Int64Kind>(
        {"long", {INT64_MIN, int64_t{1} << 40, -1, INT64_MAX}, 0, {INT64_MIN, -1, int64_t{1} << 40, INT64_MAX}});
    // In the same way 1 << 63 and 0 agree in their low half and must remain two values; the top
    // two values are also above the signed range.
    ExpectEveryCollectionOf<UInt64Kind>({"ulong",
                                         {UINT64_MAX, 0u, uint64_t{1} << 63, 42u},
                                         1u,
                                         {0u, 42u, uint64_t{1} << 63, UINT64_MAX}});
    // A NaN equals a NaN and sorts before every other value.
    ExpectEveryCollectionOf<SingleKind>({"float",
                                         {3.5f, -kInff, kNaNf, 0.25f, -1e30f, FLT_MAX},
                                         0.5f,
                                         {kNaNf, -kInff, -1e30f, 0.25f, 3.5f, FLT_MAX}});
    // DBL_MIN is the smallest positive normal number and not the most negative one, so its place
    // is between -0.5 and 2.5.
    ExpectEveryCollectionOf<DoubleKind>({"double",
                                         {2.5, -kInf, kNaN, -0.5, DBL_MAX, DBL_MIN},
                                         1.0,
                                         {kNaN, -kInf, -0.5, DBL_MIN, 2.5, DBL_MAX}});
    // Characters order by code unit: 0x30, 0x41, 0x7a, 0xe9, 0xffff. The absent lowercase a shows
    // that it is not taken for the A that is held.
    ExpectEveryCollectionOf<CharKind>(
        {"char", {u'z', u'A', u'\u00e9', u'\uffff', u'0'}, u'a', {u'0', u'A', u'z', u'\u00e9', u'\uffff'}});
    // Enums by their underlying value, a value no member names included.
    ExpectEveryCollectionOf<FacingKind>({"Facing (int)", {7, -3, 0, 42}, 1, {-3, 0, 7, 42}});
    // 255 must stay the largest, as the enum's underlying type is the unsigned byte.
    ExpectEveryCollectionOf<TierKind>({"Tier (byte)", {255, 0, 100}, 1, {0, 100, 255}});
    // Structs without an Equals of their own compare field by field (a reference by identity).
    ExpectEveryCollectionOf<PointKind>({"Point", {At(1, 2), At(-0.5f, 3), At(1, -2)}, At(2, 1), {}});
    // The names stay reachable through a handle while the table holds them outside the collector's sight.
    ManagedArray* names = zentu::test::interfaces::StringArray({"first", "second", "third"});
    // One handle is enough for all three strings, because the array it holds refers to them.
    const uint32_t keep = ZentuGcHandleNew(AsObject(names), false);
    auto name = [&](int32_t i) { return zentu::test::interfaces::Elements<ManagedString*>(names)[i]; };
    // Two values share the id 1 and differ in the name, and the absent one shares its name with
    // the first and differs in the id, so both fields have to count. The empty last column selects
    // the check that comparing raises.
    ExpectEveryCollectionOf<TaggedKind>({"Tagged",
                                         {MakeTagged(1, name(0)), MakeTagged(2, name(1)),
                                          MakeTagged(1, name(2))},
                                         MakeTagged(3, name(0)),
                                         {}});
    // Released only after the last use of the table, whose vectors hold bare pointers to the
    // strings.
    ZentuGcHandleFree(keep);
}

// The padding of a struct without an Equals of its own is no part of its value: a copy passed by value need
// not carry it, so a value whose padding holds other bytes is still found, hashes alike and is no new key.
TEST_F(CorlibCollectionTest, AStructsPaddingIsNoPartOfItsValue)
{
    ManagedArray* names = zentu::test::interfaces::StringArray({"kept"});
    // Keeps the array, and through it the string, alive while the structs below hold the name as
    // plain C++ values.
    const uint32_t keep = ZentuGcHandleNew(AsObject(names), false);
    ManagedString* kept = zentu::test::interfaces::Elements<ManagedString*>(names)[0];
    const Fixture_Tagged_t clean = MakeTagged(4, kept);
    Fixture_Tagged_t dirty;
    // Fills the padding with a byte other than zero. The fields are set afterwards to the same id
    // and the same string object as in clean, so the two differ in nothing but padding.
    std::memset(&dirty, 0xab, sizeof dirty);
    dirty.m_Id = 4;
    dirty.m_Name = kept;
    // Guards the premise: if the struct had no padding, both values would be identical and the
    // checks below would hold without showing anything.
    ASSERT_NE(std::memcmp(&clean, &dirty, sizeof clean), 0) << "the struct has padding to differ in";
    // Differs from dirty in the id alone, which makes it the counterpart to each check: padding
    // must be ignored, but a changed field must still be noticed.
    Fixture_Tagged_t other = dirty;
    other.m_Id = 5;

    auto* list = TaggedKind::NewList();
    Call_System_Collections_Generic_List_1_Add_T(list, clean);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_IndexOf_T(list, dirty), 0);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_IndexOf_T(list, other), -1);

    // Refusing dirty requires its hash to match the stored one as well as Equals to say yes; a
    // hash taken over the raw bytes would let it in as a second entry.
    auto* set = TaggedKind::NewSet();
    EXPECT_TRUE(Call_System_Collections_Generic_HashSet_1_Add_T(set, clean));
    EXPECT_FALSE(Call_System_Collections_Generic_HashSet_1_Add_T(set, dirty));
    EXPECT_TRUE(Call_System_Collections_Generic_HashSet_1_Contains_T(set, dirty));
    EXPECT_FALSE(Call_System_Collections_Generic_HashSet_1_Contains_T(set, other));

    // The same rule asked of the comparer itself, so a failure in the list or the set can be told
    // from one in the equality or the hash.
    auto* equality = TaggedKind::DefaultEquality();
    EXPECT_TRUE(Call_System_Collections_Generic_DefaultEqualityComparer_1_Equals_T_T(equality, clean, dirty));
    EXPECT_FALSE(Call_System_Collections_Generic_DefaultEqualityComparer_1_Equals_T_T(equality, clean, other));
    EXPECT_EQ(Call_System_Collections_Generic_DefaultEqualityComparer_1_GetHashCode_T(equality, clean),
              Call_System_Collections_Generic_DefaultEqualityComparer_1_GetHashCode_T(equality, dirty));

    // An array known only by its class against a boxed value.
    ManagedClass* element = ZentuTypeFromIndex(TaggedKind::kElement);
    // Slot 0 is left as the zeroed element it was created as, so the expected index 1 also shows
    // that a non-matching element is passed over.
    ManagedArray* array = ZentuArrayNewFromElementClass(element, 2);
    Fixture_Tagged_t* slots = static_cast<Fixture_Tagged_t*>(ZentuArrayGetElementAddress(array, sizeof dirty, 0));
    // Copying bytes brings the padding along, which an assignment of the struct need not do, so
    // the slot is known to differ from dirty there.
    std::memcpy(static_cast<void*>(&slots[1]), &clean, sizeof clean);
    EXPECT_EQ(Call_System_Array_IndexOf_System_Array_Object(reinterpret_cast<System_Array_t*>(array),
                                                            Box(element, dirty)),
              1);
    EXPECT_EQ(Call_System_Array_IndexOf_System_Array_Object(reinterpret_cast<System_Array_t*>(array),
                                                            Box(element, other)),
              -1);
    ZentuGcHandleFree(keep);
}

// Floating-point values in the collections compare as the class library's float equality does: a NaN equals
// every NaN whatever its sign or payload, 0 equals -0, and equal values hash alike.
TEST_F(CorlibCollectionTest, FloatingPointElementsFollowTheClassLibrarysEquality)
{
    float otherNaN;
    // All exponent bits are set and the fraction is not zero, which makes this a NaN; its low bits
    // differ from those of kNaNf.
    const uint32_t payload = 0x7fc00123u;
    // The bits are copied as they are; converting the integer to float would give a large ordinary
    // number.
    std::memcpy(&otherNaN, &payload, sizeof otherNaN);
    auto* set = New_System_Collections_Generic_HashSet_1_Single();
    struct AddCase
    {
        float value;
        bool joins;
    };
    // The cases run in order on one set, so whether a value joins depends on those before it: -0
    // is refused because 0 is in, and both later NaNs because the first is. 1e-45f rounds to the
    // smallest denormal and must not be taken for 0.
    const AddCase adds[] = {{0.0f, true},  {-0.0f, false},   {kNaNf, true}, {-kNaNf, false},
                            {otherNaN, false}, {kInff, true}, {-kInff, true}, {1e-45f, true}};
    for (const AddCase& c : adds)
        EXPECT_EQ(Call_System_Collections_Generic_HashSet_1_Add_T(set, c.value), c.joins) << c.value;
    // The five are 0, one NaN, both infinities and the denormal.
    EXPECT_EQ(Call_System_Collections_Generic_HashSet_1_get_Count(set), 5);
    // Removing by one NaN takes out the entry added as another, and since only one was ever kept,
    // no NaN is left to find.
    EXPECT_TRUE(Call_System_Collections_Generic_HashSet_1_Remove_T(set, otherNaN));
    EXPECT_FALSE(Call_System_Collections_Generic_HashSet_1_Contains_T(set, kNaNf));

    auto* list = New_System_Collections_Generic_List_1_Single();
    for (float v : {1.0f, 0.0f, kNaNf})
        Call_System_Collections_Generic_List_1_Add_T(list, v);
    // The list holds 1, 0, NaN. Searching for -0 must find the 0 at index 1, and a NaN of the
    // other sign the one at index 2.
    EXPECT_EQ(Call_System_Collections_Generic_List_1_IndexOf_T(list, -0.0f), 1);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_IndexOf_T(list, -kNaNf), 2);
    EXPECT_TRUE(Call_System_Collections_Generic_List_1_Remove_T(list, otherNaN));
    EXPECT_EQ(Call_System_Collections_Generic_List_1_get_Count(list), 2);

    auto* equality = SingleKind::DefaultEquality();
    auto* doubles = DoubleKind::DefaultEquality();
    auto hash = [&](float v) { return Call_System_Collections_Generic_DefaultEqualityComparer_1_GetHashCode_T(equality, v); };
    // A hash set finds a value only if equal values hash alike. The bits of 0 and -0 differ, as do
    // those of the NaNs, so a hash of the plain bits would break this.
    EXPECT_EQ(hash(0.0f), hash(-0.0f));
    EXPECT_EQ(hash(kNaNf), hash(-kNaNf));
    EXPECT_EQ(hash(kNaNf), hash(otherNaN));
    // double has its own instance of the comparer and is checked separately. Infinity has the same
    // exponent bits as a NaN, so the last of these comparisons would catch a NaN test that looked
    // at the exponent alone.
    EXPECT_TRUE(Call_System_Collections_Generic_DefaultEqualityComparer_1_Equals_T_T(doubles, kNaN, -kNaN));
    EXPECT_TRUE(Call_System_Collections_Generic_DefaultEqualityComparer_1_Equals_T_T(doubles, 0.0, -0.0));
    EXPECT_FALSE(Call_System_Collections_Generic_DefaultEqualityComparer_1_Equals_T_T(doubles, kNaN, kInf));
    EXPECT_EQ(Call_System_Collections_Generic_DefaultEqualityComparer_1_GetHashCode_T(doubles, 0.0),
              Call_System_Collections_Generic_DefaultEqualityComparer_1_GetHashCode_T(doubles, -0.0));

    auto* order = SingleKind::DefaultOrder();
    struct OrderCase
    {
        float a, b;
        int32_t sign;
    };
    // NaN ranks below everything, -infinity included, and ties with any other NaN. The last row
    // needs the smallest negative denormal to stay below zero and not to be flushed to it.
    const OrderCase orders[] = {{kNaNf, kNaNf, 0},    {kNaNf, otherNaN, 0}, {kNaNf, -kInff, -1},
                                {kInff, kNaNf, 1},    {0.0f, -0.0f, 0},     {-1e-45f, 0.0f, -1}};
    for (const OrderCase& c : orders)
    {
        const int32_t r = Call_System_Collections_Generic_DefaultComparer_1_Compare_T_T(order, c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " against " << c.b;
    }
}

// The dictionaries the game's tables use: enum keys over float values, string keys (their own instance,
// over the shared code) and int keys over objects.
TEST_F(CorlibCollectionTest, DictionariesOverEnumStringAndIntKeys)
{
    auto* byFacing = New_System_Collections_Generic_Dictionary_2_Fixture_Facing_Single();
    // The values include a NaN and a negative zero for the value searches below, and the keys are
    // added out of numeric order so that a walk in insertion order can be recognised.
    const std::pair<int32_t, float> entries[] = {{7, 1.5f}, {-3, -2.0f}, {42, kNaNf}, {0, -0.0f}};
    for (const auto& [key, value] : entries)
        Call_System_Collections_Generic_Dictionary_2_Add_TKey_TValue(byFacing, key, value);
    EXPECT_EQ(Call_System_Collections_Generic_Dictionary_2_get_Count(byFacing), 4);
    EXPECT_EQ(Call_System_Collections_Generic_Dictionary_2_get_Item_TKey(byFacing, -3), -2.0f);
    EXPECT_TRUE(Call_System_Collections_Generic_Dictionary_2_ContainsKey_TKey(byFacing, 42));
    EXPECT_FALSE(Call_System_Collections_Generic_Dictionary_2_ContainsKey_TKey(byFacing, 1));
    // Values are searched with the default float equality: the NaN of the other sign finds the one
    // stored, and 0 finds the stored -0.
    EXPECT_TRUE(Call_System_Collections_Generic_Dictionary_2_ContainsValue_TValue(byFacing, -kNaNf));
    EXPECT_TRUE(Call_System_Collections_Generic_Dictionary_2_ContainsValue_TValue(byFacing, 0.0f));
    EXPECT_FALSE(Call_System_Collections_Generic_Dictionary_2_ContainsValue_TValue(byFacing, 2.0f));
    // Starts at 9 so that the 0 expected afterwards shows that a failed lookup writes the default
    // to its output.
    float found = 9.0f;
    EXPECT_FALSE(Call_System_Collections_Generic_Dictionary_2_TryGetValue_TKey_TValueRef(byFacing, 1, &found));
    EXPECT_EQ(found, 0.0f);
    // Add refuses a key that is already present; only the indexer's setter replaces a value, as
    // the string dictionary shows below.
    EXPECT_EQ(Raised([&] { Call_System_Collections_Generic_Dictionary_2_Add_TKey_TValue(byFacing, 7, 0.0f); }),
              "ArgumentException: An item with the same key has already been added.");
    EXPECT_EQ(Raised([&] { Call_System_Collections_Generic_Dictionary_2_get_Item_TKey(byFacing, 5); }),
              "KeyNotFoundException: The given key was not present in the dictionary.");
    // Takes out the entry added first, so that the key and value walks must skip its slot.
    EXPECT_TRUE(Call_System_Collections_Generic_Dictionary_2_Remove_TKey(byFacing, 7));
    ManagedClass* facing = ZentuTypeFromIndex(kType_Fixture_Facing);
    // The rest come in the order they were added: -3, 42, 0.
    ExpectSameValues(Boxed<int32_t>(AsObject(Call_System_Collections_Generic_Dictionary_2_get_Keys(byFacing)), facing),
                     {-3, 42, 0}, "Facing keys");
    // The pairs are boxed as the pair type over Facing and float exactly, not over the enum's
    // underlying int.
    for (ManagedObject* box : Enumerate(AsObject(byFacing)))
        EXPECT_EQ(box->klass, ZentuTypeFromIndex(kType_System_Collections_Generic_KeyValuePair_2_Fixture_Facing_Single));
    // Three slots for the three entries left; the values must come in the same order as the keys.
    ManagedArray* values = ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_System_Single), 3);
    Call_System_Collections_Generic_Dictionary_2_ValueCollection_CopyTo_TValueArray_Int32(
        Call_System_Collections_Generic_Dictionary_2_get_Values(byFacing), values, 0);
    const float* copied = static_cast<const float*>(ZentuArrayGetElementAddress(values, sizeof(float), 0));
    // Same compares the sign of zero, so this also shows that -0 was stored and copied as -0,
    // although the search above accepts 0 for it.
    ExpectSameValues(std::vector<float>(copied, copied + 3), {-2.0f, kNaNf, -0.0f}, "Facing values");

    // String keys by their text, ordinally; the instance and its enumerator are over string itself.
    auto* byName = New_System_Collections_Generic_Dictionary_2_String_Int32();
    EXPECT_EQ(AsObject(byName)->klass, ZentuTypeFromIndex(kType_System_Collections_Generic_Dictionary_2_String_Int32));
    // Each value is the length of its key: hero and boss give 4, slime gives 5.
    for (const char* key : {"hero", "boss", "slime"})
        Call_System_Collections_Generic_Dictionary_2_Add_TKey_TValue(byName, S(key), static_cast<int32_t>(std::strlen(key)));
    EXPECT_EQ(Call_System_Collections_Generic_Dictionary_2_get_Item_TKey(byName, S("slime")), 5);
    EXPECT_FALSE(Call_System_Collections_Generic_Dictionary_2_ContainsKey_TKey(byName, S("Hero")));
    // Setting an existing key replaces its value in place: the count stays 3, and boss keeps its
    // second position in the walks below.
    Call_System_Collections_Generic_Dictionary_2_set_Item_TKey_TValue(byName, S("boss"), 40);
    EXPECT_EQ(Call_System_Collections_Generic_Dictionary_2_get_Count(byName), 3);
    EXPECT_EQ(AsObject(Call_System_Collections_Generic_Dictionary_2_GetEnumerator(byName))->klass,
              ZentuTypeFromIndex(kType_System_Collections_Generic_Dictionary_2_Enumerator_String_Int32));
    std::vector<std::string> printed;
    for (ManagedObject* box : Enumerate(AsObject(byName)))
    {
        // The box holds the pair itself, so its fields can be read directly; key is a reference to
        // the string and value a plain int.
        auto* pair = static_cast<System_Collections_Generic_KeyValuePair_2_String_Int32_t*>(ZentuUnbox(box));
        printed.push_back(Text(pair->key) + "=" + std::to_string(pair->value));
    }
    EXPECT_EQ(printed, (std::vector<std::string>{"hero=4", "boss=40", "slime=5"}));
    // The typed enumerator hands out KeyValuePair<string, int> values from the shared code's pairs.
    printed.clear();
    auto* walk = Call_System_Collections_Generic_Dictionary_2_GetEnumerator(byName);
    while (Call_System_Collections_Generic_Dictionary_2_Enumerator_MoveNext(walk))
    {
        // Current is returned by value and ToString wants an address, hence the local copy.
        System_Collections_Generic_KeyValuePair_2_String_Int32_t pair =
            Call_System_Collections_Generic_Dictionary_2_Enumerator_get_Current(walk);
        printed.push_back(Text(Call_System_Collections_Generic_KeyValuePair_2_ToString(&pair)));
    }
    EXPECT_EQ(printed, (std::vector<std::string>{"[hero, 4]", "[boss, 40]", "[slime, 5]"}));

    // Int keys over objects of any kind, null included: the values come back as the same objects.
    auto* byId = New_System_Collections_Generic_Dictionary_2_Int32_Object();
    // A boxed int, a string, null and another dictionary: together they show that the stored
    // references are handed back whatever they point to.
    ManagedObject* held[] = {Box(ZentuTypeFromIndex(kType_System_Int32), int32_t{5}), Obj("text"), nullptr,
                             AsObject(byName)};
    // The keys are -1, 999, 1999 and 2999, so a negative one is among them.
    for (int32_t i = 0; i < 4; ++i)
        Call_System_Collections_Generic_Dictionary_2_Add_TKey_TValue(byId, i * 1000 - 1, held[i]);
    // Collecting between storing and reading means that the references have to be intact after a
    // collection as well.
    ZentuGcCollect();
    for (int32_t i = 0; i < 4; ++i)
    {
        // Starts as a pointer that is neither null nor any object, so that for the third entry a
        // stored null can be told from an output that was never written.
        ManagedObject* value = reinterpret_cast<ManagedObject*>(1);
        EXPECT_TRUE(Call_System_Collections_Generic_Dictionary_2_TryGetValue_TKey_TValueRef(byId, i * 1000 - 1, &value));
        EXPECT_EQ(value, held[i]) << i;
    }
    // A null value can be searched for and is found at the null entry.
    EXPECT_TRUE(Call_System_Collections_Generic_Dictionary_2_ContainsValue_TValue(byId, nullptr));
    EXPECT_TRUE(Call_System_Collections_Generic_Dictionary_2_ContainsValue_TValue(
        byId, Box(ZentuTypeFromIndex(kType_System_Int32), int32_t{5}))); // a new box, equal by value
    EXPECT_FALSE(Call_System_Collections_Generic_Dictionary_2_ContainsValue_TValue(byId, Obj("other")));
}

// ---- Structs holding references, kept only inside collections, through a collection ----------------

constexpr int32_t kTagged = 24;
// The number of strings made only to be dropped. They are the control group: if they were all
// still alive, the survival of the names would say nothing.
constexpr int32_t kControls = 24;

// Carries handles and no object pointers, so holding it does not by itself keep a name alive.
// Whoever receives it has to free the handles, weak ones included.
struct TaggedHolders
{
    // The position matters: the test picks each collection by its index, 0 for the list up to 4
    // for the dictionary.
    std::vector<uint32_t> collections; // strong handles: list, set, stack, queue, dictionary
    std::vector<uint32_t> names;       // weak handles to the names only the collections hold
    std::vector<uint32_t> controls;    // weak handles to strings nothing holds
};

// The text is derived from the id alone, so the test can work out what a name must be without
// keeping a string: id 3 gives tag-21.
std::string TagName(int32_t i) { return "tag-" + std::to_string(i * 7); }

// Kept out of line so that the local pointers to the collections and names belong to a frame that
// has ended before the caller collects.
__attribute__((noinline)) TaggedHolders FillTaggedCollections()
{
    TaggedHolders holders;
    auto* list = TaggedKind::NewList();
    auto* set = TaggedKind::NewSet();
    auto* stack = TaggedKind::NewStack();
    auto* queue = TaggedKind::NewQueue();
    auto* byTier = New_System_Collections_Generic_Dictionary_2_Fixture_Tier_Fixture_Tagged();
    // The handles are taken before the filling starts, because filling allocates, and their order
    // fixes the indexes used later.
    for (void* collection : {static_cast<void*>(list), static_cast<void*>(set), static_cast<void*>(stack),
                             static_cast<void*>(queue), static_cast<void*>(byTier)})
        holders.collections.push_back(ZentuGcHandleNew(AsObject(collection), false));
    for (int32_t i = 0; i < kTagged; ++i)
    {
        const Fixture_Tagged_t tagged = MakeTagged(i, S(TagName(i).c_str()));
        // The weak handle watches the name without holding it, so it can tell later whether the
        // string was collected.
        holders.names.push_back(ZentuGcHandleGetTargetHandle(AsObject(tagged.m_Name), 0, kGcHandleWeak));
        Call_System_Collections_Generic_List_1_Add_T(list, tagged);
        Call_System_Collections_Generic_HashSet_1_Add_T(set, tagged);
        Call_System_Collections_Generic_Stack_1_Push_T(stack, tagged);
        Call_System_Collections_Generic_Queue_1_Enqueue_T(queue, tagged);
        // The byte key is ten times the id, at most 23 * 10 = 230. From 26 on the product would no
        // longer fit: 260 would become 4.
        Call_System_Collections_Generic_Dictionary_2_Add_TKey_TValue(byTier, static_cast<uint8_t>(i * 10), tagged);
    }
    // Each string is reachable through nothing but a weak handle as soon as it is made.
    for (int32_t i = 0; i < kControls; ++i)
        holders.controls.push_back(ZentuGcHandleGetTargetHandle(Obj("control"), 0, kGcHandleWeak));
    return holders;
}

TEST_F(CorlibCollectionTest, ReferencesInsideStructElementsSurviveACollection)
{
    TaggedHolders holders = FillTaggedCollections();
    // Has to come after the call and before the collection: pointers left on the stack by the
    // finished function could otherwise keep strings alive that nothing holds.
    zentu::test::ClearStack();
    ZentuGcCollect();
    ZentuGcCollect();
    // The collection ran: strings nothing holds are gone (a stray one may stay through the stack).
    EXPECT_LT(zentu::test::CountLive(holders.controls), kControls / 2);
    // Unlike the controls, this count is exact: a single lost name means that a reference inside a
    // struct element was missed.
    EXPECT_EQ(zentu::test::CountLive(holders.names), kTagged) << "names held only inside struct elements were collected";
    // The new strings can take the place of wrongly freed ones, in which case the text comparisons
    // below would read something other than the expected tag.
    for (int32_t i = 0; i < 2000; ++i) // reuse whatever was freed
        S("churn churn churn churn");

    // Fetches the collection from its strong handle at the time of use, since the test itself
    // keeps no pointer to any of them.
    auto target = [&](int32_t k) { return ZentuGcHandleGetTarget(holders.collections[k]); };
    // Compares ids and name texts with what FillTaggedCollections must have stored. A size
    // mismatch ends only this lambda, so the other collections are still checked.
    auto expectTags = [&](const std::vector<Fixture_Tagged_t>& tags, std::vector<int32_t> ids, const char* what)
    {
        ASSERT_EQ(tags.size(), ids.size()) << what;
        for (size_t k = 0; k < tags.size(); ++k)
        {
            EXPECT_EQ(tags[k].m_Id, ids[k]) << what;
            EXPECT_EQ(Text(tags[k].m_Name), TagName(ids[k])) << what;
        }
    };
    // Insertion order 0 to 23 for all but the stack, which is walked from the last push down, 23
    // to 0.
    std::vector<int32_t> ascending(kTagged), descending(kTagged);
    for (int32_t i = 0; i < kTagged; ++i)
        ascending[i] = i, descending[i] = kTagged - 1 - i;
    ManagedClass* tagged = ZentuTypeFromIndex(kType_Fixture_Tagged);
    expectTags(Boxed<Fixture_Tagged_t>(target(0), tagged), ascending, "list");
    expectTags(Boxed<Fixture_Tagged_t>(target(1), tagged), ascending, "set");
    expectTags(Boxed<Fixture_Tagged_t>(target(2), tagged), descending, "stack");
    expectTags(Boxed<Fixture_Tagged_t>(target(3), tagged), ascending, "queue");
    // The handle gives back a plain object; index 4 is where the dictionary was registered, which
    // is what makes this cast valid.
    auto* byTier = reinterpret_cast<System_Collections_Generic_Dictionary_2_Fixture_Tier_Fixture_Tagged_t*>(target(4));
    expectTags(Boxed<Fixture_Tagged_t>(AsObject(Call_System_Collections_Generic_Dictionary_2_get_Values(byTier)), tagged),
               ascending, "dictionary values");
    Fixture_Tagged_t found{};
    // Key 230 belongs to id 23, the last entry. The assertion stops the test on a miss, where
    // found would hold no name to read.
    ASSERT_TRUE(Call_System_Collections_Generic_Dictionary_2_TryGetValue_TKey_TValueRef(byTier, uint8_t{230}, &found));
    expectTags({found}, {23}, "dictionary lookup");
    // The test owns all three groups of handles and releases them once nothing more is read
    // through them.
    for (std::vector<uint32_t>* handles : {&holders.collections, &holders.names, &holders.controls})
        for (uint32_t handle : *handles)
            ZentuGcHandleFree(handle);
}
} // namespace

} // namespace corlib_value_kind_collection_tests
