// The primitives' equality and IComparable, and the default object comparers over boxed values.
#include "tests/scripts/corlib/FormatTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_comparable_tests
{

using namespace zentu::test::formats;

namespace
{

// Calls a value's IComparable.CompareTo through its class's interface slot, as managed callers do.
int32_t CompareThroughInterface(ManagedObject* boxed, ManagedObject* other)
{
    // The lookup gives both the method record and the instance pointer to call it on. The call
    // must pass d.instance rather than boxed, because the dispatch decides which pointer the body
    // receives.
    const ZentuDispatch d = ZentuObjectGetInterfaceMethodBySlot(kSlot_System_IComparable_CompareTo_Object,
                                                                ZentuTypeFromIndex(kType_System_IComparable), boxed);
    using Fn = int32_t (*)(void*, ManagedObject*, const ZentuMethod*);
    // The raw result is returned. IComparable fixes only its sign, so table rows pass it through
    // Sign before comparing.
    return reinterpret_cast<Fn>(d.method->methodPointer)(d.instance, other, d.method);
}

// Looks up the Object.Equals slot on the boxed value's own class, so that class's override runs.
// The receiver must not be null, since its class is what gets searched, but other may be null.
bool EqualsThroughVtable(ManagedObject* boxed, ManagedObject* other)
{
    const ZentuDispatch d = ZentuObjectGetVirtualMethodBySlot(kSlot_System_Object_Equals_Object, boxed);
    using Fn = bool (*)(void*, ManagedObject*, const ZentuMethod*);
    return reinterpret_cast<Fn>(d.method->methodPointer)(d.instance, other, d.method);
}

// Gets the hash through the same kind of slot lookup as EqualsThroughVtable, so the equality test
// checks an Equals and a GetHashCode that belong to the same class.
int32_t HashThroughVtable(ManagedObject* boxed)
{
    const ZentuDispatch d = ZentuObjectGetVirtualMethodBySlot(kSlot_System_Object_GetHashCode, boxed);
    using Fn = int32_t (*)(void*, const ZentuMethod*);
    return reinterpret_cast<Fn>(d.method->methodPointer)(d.instance, d.method);
}

// Reduces a comparison result to -1, 0 or 1 without branching: 7 gives 1 - 0 = 1, and -7 gives 0 -
// 1 = -1.
int Sign(int32_t v) { return (v > 0) - (v < 0); }

// Runs accepted pairs through the interface first, then pairs that must raise, and last the typed
// overloads, which take an unboxed value.
TEST_F(CorlibFormatTest, PrimitivesCompareThroughIComparable)
{
    // The receiver a must be an object, because the call is dispatched on its class. The argument
    // b may be null, which sorts before every value tried here.
    struct Case
    {
        const char* name;
        ManagedObject* a;
        ManagedObject* b;
        int sign;
    };
    // The extreme rows catch shortcuts. Int32 minimum minus maximum wraps round to 1, so a
    // comparison by subtraction would report the wrong sign, and 0xffffffff read as signed would
    // be -1 and sort below 1. NaN must sort below negative infinity and equal itself, which plain
    // < and == do not give.
    const Case cases[] = {
        {"int less", Box(kType_System_Int32, 5), Box(kType_System_Int32, 7), -1},
        {"int greater", Box(kType_System_Int32, 7), Box(kType_System_Int32, 5), 1},
        {"int equal", Box(kType_System_Int32, 5), Box(kType_System_Int32, 5), 0},
        {"int extremes", Box(kType_System_Int32, std::numeric_limits<int32_t>::min()),
         Box(kType_System_Int32, std::numeric_limits<int32_t>::max()), -1},
        {"int null", Box(kType_System_Int32, 5), nullptr, 1},
        {"long", Box(kType_System_Int64, std::numeric_limits<int64_t>::min()), Box(kType_System_Int64, int64_t{0}), -1},
        {"uint", Box(kType_System_UInt32, 0xffffffffu), Box(kType_System_UInt32, 1u), 1},
        {"ulong", Box(kType_System_UInt64, std::numeric_limits<uint64_t>::max()), Box(kType_System_UInt64, uint64_t{0}),
         1},
        {"short", Box(kType_System_Int16, int16_t{-300}), Box(kType_System_Int16, int16_t{300}), -1},
        {"ushort", Box(kType_System_UInt16, uint16_t{65535}), Box(kType_System_UInt16, uint16_t{0}), 1},
        {"sbyte", Box(kType_System_SByte, int8_t{-1}), Box(kType_System_SByte, int8_t{1}), -1},
        {"byte", Box(kType_System_Byte, uint8_t{200}), Box(kType_System_Byte, uint8_t{100}), 1},
        {"char", Box(kType_System_Char, u'a'), Box(kType_System_Char, u'b'), -1},
        {"bool", Box(kType_System_Boolean, false), Box(kType_System_Boolean, true), -1},
        {"bool equal", Box(kType_System_Boolean, true), Box(kType_System_Boolean, true), 0},
        {"double", Box(kType_System_Double, 1.5), Box(kType_System_Double, -1.5), 1},
        {"NaN first", Box(kType_System_Double, kNaN), Box(kType_System_Double, -kInf), -1},
        {"NaN last", Box(kType_System_Double, -kInf), Box(kType_System_Double, kNaN), 1},
        {"NaN NaN", Box(kType_System_Double, kNaN), Box(kType_System_Double, kNaN), 0},
        {"zeros", Box(kType_System_Double, 0.0), Box(kType_System_Double, -0.0), 0},
        {"single NaN", Box(kType_System_Single, std::numeric_limits<float>::quiet_NaN()),
         Box(kType_System_Single, 0.0f), -1},
        {"single", Box(kType_System_Single, 2.0f), Box(kType_System_Single, 2.0f), 0},
        {"string", Obj(S("a")), Obj(S("b")), -1},
        {"string null", Obj(S("a")), nullptr, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sign(CompareThroughInterface(c.a, c.b)), c.sign) << c.name;

    // Pairs of two different classes. The message names the class of the receiver a, not that of
    // the argument.
    struct Refused
    {
        ManagedObject* a;
        ManagedObject* b;
        const char* message;
    };
    // Nothing is widened or reinterpreted: Int32 5 against Int64 5 is refused although the numbers
    // agree, and so is Char 'a' against UInt16 97 although the bits agree.
    const Refused refused[] = {
        {Box(kType_System_Int32, 5), Box(kType_System_Int64, int64_t{5}),
         "ArgumentException: Object must be of type Int32."},
        {Box(kType_System_Double, 1.0), Box(kType_System_Single, 1.0f),
         "ArgumentException: Object must be of type Double."},
        {Box(kType_System_Boolean, true), Obj(S("True")), "ArgumentException: Object must be of type Boolean."},
        {Box(kType_System_Char, u'a'), Box(kType_System_UInt16, uint16_t{97}),
         "ArgumentException: Object must be of type Char."},
        {Box(kType_System_Byte, uint8_t{1}), Box(kType_System_SByte, int8_t{1}),
         "ArgumentException: Object must be of type Byte."},
        {Obj(S("a")), Box(kType_System_Int32, 1), "ArgumentException: Object must be of type String."},
    };
    // Raised returns an empty string when the call comes back normally, so a comparison that
    // wrongly succeeds fails here instead of passing unnoticed.
    for (const Refused& r : refused)
        EXPECT_EQ(Raised([&] { CompareThroughInterface(r.a, r.b); }), r.message);

    // The typed overloads.
    System_Int32_t five{5};
    // The typed overloads are checked without Sign, so the exact result is pinned: 5 against 9
    // must give -1, not the difference -4.
    EXPECT_EQ(System_Int32_CompareTo_Int32(&five, 9, nullptr), -1);
    System_Double_t nan{kNaN};
    // NaN equals NaN here, although == on the same two doubles is false. Sorting needs this, since
    // each value must have one fixed place in the order.
    EXPECT_EQ(System_Double_CompareTo_Double(&nan, kNaN, nullptr), 0);
    EXPECT_EQ(System_Double_CompareTo_Double(&nan, 0.0, nullptr), -1);
    System_UInt64_t top{std::numeric_limits<uint64_t>::max()};
    // With all 64 bits set the value would be -1 if read as signed, and the result would turn to
    // -1.
    EXPECT_EQ(System_UInt64_CompareTo_UInt64(&top, 1, nullptr), 1);
}

// Checks Equals together with GetHashCode, because hashed collections rely on equal values having
// equal hashes.
TEST_F(CorlibFormatTest, BoxedPrimitivesAreEqualByValue)
{
    struct Case
    {
        const char* name;
        ManagedObject* a;
        ManagedObject* b;
        bool equal;
    };
    // Equality needs the same class as well as the same value, so Int32 42 and Int64 42 are
    // unequal, and unlike CompareTo this raises nothing. The NaN pair and the zero pairs have
    // different sign bits, so comparing the raw bytes would wrongly tell them apart.
    const Case cases[] = {
        {"ints", Box(kType_System_Int32, 42), Box(kType_System_Int32, 42), true},
        {"other ints", Box(kType_System_Int32, 42), Box(kType_System_Int32, 43), false},
        {"int and long", Box(kType_System_Int32, 42), Box(kType_System_Int64, int64_t{42}), false},
        {"int and null", Box(kType_System_Int32, 0), nullptr, false},
        {"doubles", Box(kType_System_Double, 0.5), Box(kType_System_Double, 0.5), true},
        {"NaNs", Box(kType_System_Double, kNaN), Box(kType_System_Double, -kNaN), true},
        {"zeros", Box(kType_System_Double, 0.0), Box(kType_System_Double, -0.0), true},
        {"single zeros", Box(kType_System_Single, 0.0f), Box(kType_System_Single, -0.0f), true},
        {"chars", Box(kType_System_Char, u'x'), Box(kType_System_Char, u'x'), true},
        {"bools", Box(kType_System_Boolean, true), Box(kType_System_Boolean, false), false},
        {"ulongs", Box(kType_System_UInt64, uint64_t{1} << 63), Box(kType_System_UInt64, uint64_t{1} << 63), true},
        {"bytes", Box(kType_System_Byte, uint8_t{1}), Box(kType_System_Byte, uint8_t{2}), false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(EqualsThroughVtable(c.a, c.b), c.equal) << c.name;
        // Hashes are compared only for equal pairs, since unequal values are allowed to collide.
        // For 0.0 and -0.0 this means the hash cannot be taken from the raw bits alone.
        if (c.equal)
        {
            EXPECT_EQ(HashThroughVtable(c.a), HashThroughVtable(c.b)) << c.name;
        }
    }
    EXPECT_EQ(HashThroughVtable(Box(kType_System_Int32, 77)), 77);
    EXPECT_EQ(HashThroughVtable(Box(kType_System_Boolean, true)), 1);
    System_Int64_t big{0x100000002LL};
    // The two 32-bit halves are folded together: the low half is 2 and the high half is 1, and 2
    // xor 1 is 3. A hash that dropped the high half would give 2.
    EXPECT_EQ(System_Int64_GetHashCode(&big, nullptr), 3);
    System_Char_t c{u'a'};
    EXPECT_TRUE(System_Char_Equals_Char(&c, u'a', nullptr));
    EXPECT_FALSE(System_Char_Equals_Char(&c, u'b', nullptr));
}

// Repeats part of the IComparable rules one level up, through the comparer that object-typed
// collections would use, and adds the null receiver that a direct interface call cannot take.
TEST_F(CorlibFormatTest, DefaultObjectComparerOrdersBoxedValuesThroughIComparable)
{
    // A null method record asks for the comparer over Object itself. A record whose class has
    // another type argument would select a different instance.
    auto* comparer =
        reinterpret_cast<ManagedObject*>(System_Collections_Generic_Comparer_1_Object_get_Default(nullptr));
    auto compare = [&](ManagedObject* a, ManagedObject* b)
    {
        // The method is read from the vtable of the comparer's runtime class, so the concrete
        // comparer's override runs rather than the base class's declaration.
        const ZentuMethod* m = comparer->klass->vtable[kSlot_System_Collections_Generic_Comparer_1_Compare_T_T];
        using Fn = int32_t (*)(ManagedObject*, ManagedObject*, ManagedObject*, const ZentuMethod*);
        return Sign(reinterpret_cast<Fn>(m->methodPointer)(comparer, a, b, m));
    };
    EXPECT_EQ(compare(Box(kType_System_Int32, 1), Box(kType_System_Int32, 2)), -1);
    EXPECT_EQ(compare(Box(kType_System_Int32, 2), Box(kType_System_Int32, 1)), 1);
    EXPECT_EQ(compare(Box(kType_System_Double, kNaN), Box(kType_System_Double, 0.0)), -1);
    EXPECT_EQ(compare(Box(kType_System_Double, 2.5), Box(kType_System_Double, 2.5)), 0);
    EXPECT_EQ(compare(Obj(S("b")), Obj(S("a"))), 1);
    // The comparer has to settle null by itself, because a null left operand has no class on which
    // to look up CompareTo.
    EXPECT_EQ(compare(nullptr, Box(kType_System_Int32, 1)), -1);
    // The exception from Int32's CompareTo passes through the comparer unchanged, so its message
    // names the left operand's type.
    EXPECT_EQ(Raised([&] { compare(Box(kType_System_Int32, 1), Obj(S("a"))); }),
              "ArgumentException: Object must be of type Int32.");
}

// The shared comparer calls a value type's own Equals and GetHashCode with the unboxed value.
TEST_F(CorlibFormatTest, DefaultObjectEqualityComparerComparesBoxedValuesByValue)
{
    auto* comparer =
        reinterpret_cast<ManagedObject*>(System_Collections_Generic_EqualityComparer_1_Object_get_Default(nullptr));
    // Both methods are taken from the runtime class once. Each call passes the comparer as the
    // instance and the method's own record as the last argument.
    const ZentuMethod* equals = comparer->klass->vtable[kSlot_System_Collections_Generic_EqualityComparer_1_Equals_T_T];
    const ZentuMethod* hash =
        comparer->klass->vtable[kSlot_System_Collections_Generic_EqualityComparer_1_GetHashCode_T];
    using EqualsFn = bool (*)(ManagedObject*, ManagedObject*, ManagedObject*, const ZentuMethod*);
    using HashFn = int32_t (*)(ManagedObject*, ManagedObject*, const ZentuMethod*);
    // Two separate boxes of one value: comparing references would call them different, so the true
    // result below must come from the values.
    ManagedObject* a = Box(kType_System_Int32, 42);
    ManagedObject* b = Box(kType_System_Int32, 42);
    EXPECT_TRUE(reinterpret_cast<EqualsFn>(equals->methodPointer)(comparer, a, b, equals));
    EXPECT_FALSE(reinterpret_cast<EqualsFn>(equals->methodPointer)(comparer, a, Box(kType_System_Int32, 43), equals));
    // The hash is the one Int32 gives for 42. A hash based on the box's identity would not match
    // it.
    EXPECT_EQ(reinterpret_cast<HashFn>(hash->methodPointer)(comparer, a, hash), 42);
}

} // namespace

} // namespace corlib_comparable_tests
