// EqualityComparer<T>.Default and Comparer<T>.Default.
#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_comparer_tests
{

using namespace zentu::test::corlib;

namespace
{

namespace
{

// Calls a comparer's virtual slot the way a caller through EqualityComparer<T> or Comparer<T> does.
template <typename R, typename... A>
R CallSlot(ManagedObject* object, uint16_t slot, A... args)
{
    // The slot is read from the object's runtime class, so the concrete comparer's override is the
    // one called.
    const ZentuMethod* m = object->klass->vtable[slot];
    // The function type is built from the deduced argument types, and the cast checks nothing, so
    // they must match the body's signature exactly: int32_t by value for the Int32 comparers,
    // ManagedObject* for the Object ones.
    return reinterpret_cast<R (*)(ManagedObject*, A..., const ZentuMethod*)>(m->methodPointer)(object, args..., m);
}

// Checks the Int32 comparer first, where values are passed unboxed, and then the Object comparer,
// where equality is left to the object's own Equals.
TEST_F(CorlibTest, DefaultEqualityComparersOfInt32AndReferences)
{
    auto* ints =
        reinterpret_cast<ManagedObject*>(System_Collections_Generic_EqualityComparer_1_Int32_get_Default(nullptr));
    // The object returned is of the concrete default class, although the getter belongs to the
    // abstract EqualityComparer.
    EXPECT_EQ(ints->klass, ZentuTypeFromIndex(kType_System_Collections_Generic_DefaultEqualityComparer_1_Int32));
    // Made once: the method record's class gives the same cached comparer.
    const ZentuMethod* getDefault =
        ZentuMethodFromToken(kToken_System_Collections_Generic_EqualityComparer_1_Int32_get_Default);
    EXPECT_EQ(
        reinterpret_cast<ManagedObject*>(System_Collections_Generic_EqualityComparer_1_Int32_get_Default(getDefault)),
        ints);
    struct IntCase
    {
        int32_t a, b;
        bool equal;
    };
    // The last row differs only in the top bit, so a comparison that lost the sign bit would call
    // the two equal.
    for (const IntCase& c : {IntCase{1, 1, true}, IntCase{1, 2, false}, IntCase{-5, -5, true},
                             IntCase{0, std::numeric_limits<int32_t>::min(), false}})
        EXPECT_EQ(CallSlot<bool>(ints, kSlot_System_Collections_Generic_EqualityComparer_1_Equals_T_T, c.a, c.b),
                  c.equal)
            << c.a << " " << c.b;
    // An Int32 is its own hash code, and the comparer must pass that on unchanged.
    EXPECT_EQ(CallSlot<int32_t>(ints, kSlot_System_Collections_Generic_EqualityComparer_1_GetHashCode_T, 77), 77);

    auto* refs =
        reinterpret_cast<ManagedObject*>(System_Collections_Generic_EqualityComparer_1_Object_get_Default(nullptr));
    EXPECT_EQ(refs->klass, ZentuTypeFromIndex(kType_System_Collections_Generic_DefaultEqualityComparer_1_Object));
    // The dog stands for a class compared by identity: it equals itself, but not a second dog made
    // the same way.
    ManagedObject* dog = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog));
    struct RefCase
    {
        const char* name;
        ManagedObject* a;
        ManagedObject* b;
        bool equal;
    };
    // The equal strings are two separate objects, so that row passes only if the contents are
    // compared. The rows with null must be answered without calling a method on the null side.
    const RefCase refCases[] = {
        {"equal strings", Obj(S("abc")), Obj(S("abc")), true},
        {"other strings", Obj(S("abc")), Obj(S("abd")), false},
        {"null null", nullptr, nullptr, true},
        {"null string", nullptr, Obj(S("")), false},
        {"string null", Obj(S("")), nullptr, false},
        {"same dog", dog, dog, true},
        {"two dogs", dog, ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog)), false},
    };
    for (const RefCase& c : refCases)
        EXPECT_EQ(CallSlot<bool>(refs, kSlot_System_Collections_Generic_EqualityComparer_1_Equals_T_T, c.a, c.b),
                  c.equal)
            << c.name;
    // The cast matters: a bare nullptr would be deduced as nullptr_t, and the function type built
    // in CallSlot would no longer match the body. A null hashes to 0 instead of raising.
    EXPECT_EQ(CallSlot<int32_t>(refs, kSlot_System_Collections_Generic_EqualityComparer_1_GetHashCode_T,
                                static_cast<ManagedObject*>(nullptr)),
              0);
    // Two separate strings of equal text must hash alike, or a lookup by an equal key would miss.
    EXPECT_EQ(
        CallSlot<int32_t>(refs, kSlot_System_Collections_Generic_EqualityComparer_1_GetHashCode_T, Obj(S("key"))),
        CallSlot<int32_t>(refs, kSlot_System_Collections_Generic_EqualityComparer_1_GetHashCode_T, Obj(S("key"))));
}

// Needed because a comparer promises only the sign of its result, not its size.
int Sign(int32_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Covers ordering for Int32 and for references, and ends with an object that has no ordering of
// its own.
TEST_F(CorlibTest, DefaultComparersOrderInt32NullStringsAndRefuseTheIncomparable)
{
    auto* ints = reinterpret_cast<ManagedObject*>(System_Collections_Generic_Comparer_1_Int32_get_Default(nullptr));
    EXPECT_EQ(ints->klass, ZentuTypeFromIndex(kType_System_Collections_Generic_DefaultComparer_1_Int32));
    // A second call must return the same object, so the default comparer is cached and not made
    // afresh each time.
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(System_Collections_Generic_Comparer_1_Int32_get_Default(nullptr)), ints);
    struct IntCase
    {
        int32_t a, b;
        int sign;
    };
    // The last two rows defeat a comparison by subtraction: minimum minus maximum wraps to 1, and
    // maximum minus -1 wraps to a negative number, both with the wrong sign.
    const IntCase intCases[] = {{1, 2, -1},
                                {2, 1, 1},
                                {3, 3, 0},
                                {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), -1},
                                {std::numeric_limits<int32_t>::max(), -1, 1}};
    for (const IntCase& c : intCases)
        EXPECT_EQ(Sign(CallSlot<int32_t>(ints, kSlot_System_Collections_Generic_Comparer_1_Compare_T_T, c.a, c.b)),
                  c.sign)
            << c.a << " " << c.b;

    auto* refs = reinterpret_cast<ManagedObject*>(System_Collections_Generic_Comparer_1_Object_get_Default(nullptr));
    struct RefCase
    {
        const char* name;
        ManagedObject* a;
        ManagedObject* b;
        int sign;
    };
    // Null sorts before any string and equals null. When one string is the beginning of the other,
    // as "ab" is of "abc", the shorter comes first.
    const RefCase refCases[] = {
        {"null first", nullptr, Obj(S("a")), -1},    {"null last", Obj(S("a")), nullptr, 1},
        {"null null", nullptr, nullptr, 0},          {"a b", Obj(S("a")), Obj(S("b")), -1},
        {"b a", Obj(S("b")), Obj(S("a")), 1},        {"equal", Obj(S("ab")), Obj(S("ab")), 0},
        {"prefix", Obj(S("ab")), Obj(S("abc")), -1},
    };
    for (const RefCase& c : refCases)
        EXPECT_EQ(Sign(CallSlot<int32_t>(refs, kSlot_System_Collections_Generic_Comparer_1_Compare_T_T, c.a, c.b)),
                  c.sign)
            << c.name;
    ManagedObject* dog = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog));
    // With no ordering available between a dog and a string, the comparer raises instead of making
    // up a result.
    EXPECT_EQ(
        CaughtClass(
            [&]
            { CallSlot<int32_t>(refs, kSlot_System_Collections_Generic_Comparer_1_Compare_T_T, dog, Obj(S("a"))); }),
        "ArgumentException");
    // The same dog on both sides gives 0 without raising, so identity is settled before an
    // ordering is asked for.
    EXPECT_EQ(CallSlot<int32_t>(refs, kSlot_System_Collections_Generic_Comparer_1_Compare_T_T, dog, dog), 0);
}

} // namespace

namespace
{

// One compiled body serves all reference types, so it can learn the real type argument only from
// the class in the method record it is handed. The test calls that body with a record for string.
TEST_F(CorlibTest, SharedDefaultComparerIsMadeOverTheCallersOwnArgument)
{
    // The shared body for EqualityComparer<string>.Default, as the runtime calls it with that class's record.
    ManagedClass* boxOfString = ZentuClassFromType(ZentuMetadataGetTypeFromTypeIndex(kType_Fixture_Box_1_String));
    ASSERT_NE(boxOfString, nullptr);
    // The argument list <string> is borrowed from the fixture's Box<string>, whose class already
    // carries one, and is then used to close the comparer types below.
    const ZentuGenericInst* overString = boxOfString->genericClass->context.classInst;
    // Pairs the generic definition whose getter is called with the definition of the class that
    // the getter must instantiate.
    struct Case
    {
        const char* name;
        int32_t definition;
        int32_t concreteDefinition;
        // A plain function pointer, which the lambdas below can convert to because they capture
        // nothing.
        ManagedObject* (*get)(const ZentuMethod*);
    };
    const Case cases[] = {
        {"EqualityComparer", kTypeDef_System_Collections_Generic_EqualityComparer_1,
         kTypeDef_System_Collections_Generic_DefaultEqualityComparer_1,
         [](const ZentuMethod* m) {
             return reinterpret_cast<ManagedObject*>(
                 System_Collections_Generic_EqualityComparer_1_Object_get_Default(m));
         }},
        {"Comparer", kTypeDef_System_Collections_Generic_Comparer_1,
         kTypeDef_System_Collections_Generic_DefaultComparer_1,
         [](const ZentuMethod* m)
         { return reinterpret_cast<ManagedObject*>(System_Collections_Generic_Comparer_1_Object_get_Default(m)); }},
    };
    for (const Case& c : cases)
    {
        // A zeroed record with only its class filled in stands in for the runtime's own. The
        // getter receives its address, so the record must outlive the calls in this iteration.
        ZentuMethod record{};
        // Closes the definition over string, giving for instance EqualityComparer<string>, and
        // then asks for the runtime class of that closed type.
        record.klass = ZentuGenericClassGetClass(ZentuGenericClassGet(c.definition, overString));
        ManagedObject* forString = c.get(&record);
        ASSERT_NE(forString, nullptr) << c.name;
        // The comparer must be the default one over string. A body that ignored the record would
        // produce the one over Object and fail here.
        EXPECT_EQ(forString->klass, ZentuGenericClassGetClass(ZentuGenericClassGet(c.concreteDefinition, overString)))
            << c.name;
        // The instance is cached for the closed class, so a second call with the same record
        // returns the same object.
        EXPECT_EQ(c.get(&record), forString) << c.name;
        EXPECT_NE(c.get(nullptr), forString) << c.name; // the object instance keeps its own
    }
}

} // namespace

} // namespace

} // namespace corlib_comparer_tests
