// System.Object's members: ToString, GetType, ReferenceEquals, Equals, MemberwiseClone.
#include "tests/scripts/corlib/ArrayTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_object_tests
{

using namespace zentu::test::arrays;

namespace
{

TEST_F(CorlibArrayMathTest, ObjectToStringGetTypeReferenceEqualsAndStaticEquals)
{
    ManagedObject* dog = ZentuObjectNew(Fix(kType_Fixture_Dog));
    ManagedObject* list = ZentuObjectNew(Fix(kType_System_Collections_Generic_List_1_Int32));
    // Allocated without a constructor call, which is enough here: the name and the type come from
    // the object's class and not from its fields.
    ManagedObject* ints = Obj(Ints({1}));
    struct NameCase
    {
        ManagedObject* object;
        const char* name;
    } names[] = {
        {dog, "Fixture.Dog"},
        {list, "System.Collections.Generic.List`1[System.Int32]"},
        {ints, "System.Int32[]"},
        {ZentuObjectNew(Sys("Object")), "System.Object"},
    };
    // Calls Object's own ToString directly and not through the virtual slot, so the result is the
    // type's full name whatever a class overrides. Generic arguments appear in square brackets,
    // and an array adds "[]" to its element type.
    for (const NameCase& c : names)
        EXPECT_EQ(Text(System_Object_ToString(reinterpret_cast<System_Object_t*>(c.object), nullptr)), c.name);

    auto type = [](ManagedObject* o)
    { return Obj(System_Object_GetType(reinterpret_cast<System_Object_t*>(o), nullptr)); };
    ManagedObject* dogType = type(dog);
    ASSERT_NE(dogType, nullptr);
    EXPECT_STREQ(dogType->klass->name, "MonoType");
    // There is one type object per type: a second Dog gives the same reference as the first. Type
    // comparison by pointer rests on this.
    EXPECT_EQ(type(ZentuObjectNew(Fix(kType_Fixture_Dog))), dogType);
    EXPECT_EQ(dogType, ZentuReflectionGetTypeObject(Fix(kType_Fixture_Dog)->byvalType));
    EXPECT_NE(type(list), dogType);
    EXPECT_EQ(type(ints), ZentuReflectionGetTypeObject(ints->klass->byvalType));

    ManagedObject* a = Obj(S("same"));
    ManagedObject* b = Obj(S("same"));
    // ReferenceEquals asks for the same object; the static Equals for equal values through the first
    // object's virtual Equals.
    struct RefCase
    {
        // The two flags are separate because same implies equal, but not the reverse: two boxed 7s
        // are equal without being the same object.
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
    // The rows with one null need the null check before the virtual call. A boxed 7 against a
    // string is unequal by type, and two Dogs are unequal because they are different objects.
    for (const RefCase& c : refs)
    {
        EXPECT_EQ(System_Object_ReferenceEquals_Object_Object(c.x, c.y, nullptr), c.same);
        EXPECT_EQ(System_Object_Equals_Object_Object(c.x, c.y, nullptr), c.equal);
    }
}

TEST_F(CorlibArrayMathTest, MemberwiseCloneCopiesFieldsWithoutSharingTheObject)
{
    auto* holder = reinterpret_cast<Fixture_Holder_t*>(ZentuObjectNew(Fix(kType_Fixture_Holder)));
    holder->m_Ref = Obj(S("kept"));
    holder->m_Value = 42;
    auto* copy = reinterpret_cast<Fixture_Holder_t*>(
        System_Object_MemberwiseClone(reinterpret_cast<System_Object_t*>(holder), nullptr));
    ASSERT_NE(copy, holder);
    EXPECT_EQ(Obj(copy)->klass, Obj(holder)->klass);
    // The header is not copied as a whole: a clone that took over the monitor would share its lock
    // with the original.
    EXPECT_EQ(Obj(copy)->monitor, nullptr);
    // The copy is shallow, so the reference field points to the same string in both objects.
    EXPECT_EQ(copy->m_Ref, holder->m_Ref);
    EXPECT_EQ(copy->m_Value, 42);
    // The value field is the copy's own: writing 7 there must leave the holder's 42 alone.
    copy->m_Value = 7;
    EXPECT_EQ(holder->m_Value, 42);

    // Arrays and strings are sized by their lengths, not by their class's instance size.
    ManagedArray* ints = Ints({1, 2, 3, 4, 5, 6, 7, 8, 9});
    auto* intsCopy = reinterpret_cast<ManagedArray*>(
        System_Object_MemberwiseClone(reinterpret_cast<System_Object_t*>(ints), nullptr));
    ASSERT_NE(intsCopy, ints);
    // Nine elements reach well past the array header, so a copy of the header alone would lose
    // them.
    EXPECT_EQ(Values<int32_t>(intsCopy), Values<int32_t>(ints));
    ManagedString* text = S("a string longer than a header");
    auto* textCopy = reinterpret_cast<ManagedString*>(
        System_Object_MemberwiseClone(reinterpret_cast<System_Object_t*>(text), nullptr));
    ASSERT_NE(textCopy, text);
    EXPECT_EQ(Text(textCopy), Text(text));
}

// ---------------------------------------------------------------- Array: shape

} // namespace

} // namespace corlib_object_tests
