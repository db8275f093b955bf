// Reflection look-ups by parameter types: Type.GetMethod with a binder and types, MethodBase.GetParameters
// with ParameterInfo.ParameterType, and Delegate.Method.
#include "tests/scripts/corlib/CorlibTestSupport.h"
#include "libzentu/vm/Reflection.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_reflection_lookup_tests
{

using namespace zentu::test::corlib;

namespace
{

// The values are those of .NET's BindingFlags and are combined with |. A lookup needs one flag of
// each pair, instance or static and public or non-public; what the flags leave out is not found.
constexpr int32_t kInstance = 4;
constexpr int32_t kStatic = 8;
constexpr int32_t kPublic = 16;
constexpr int32_t kNonPublic = 32;

System_Type_t* TypeOf(int32_t typeIndex)
{
    return reinterpret_cast<System_Type_t*>(ZentuReflectionGetTypeObject(ZentuTypeFromIndex(typeIndex)->byvalType));
}

// Keeps the order given, which is the order of the parameters. An empty list gives an array of
// length 0, meaning a method without parameters; that differs from passing no array, which raises.
ManagedArray* Types(std::initializer_list<int32_t> typeIndexes)
{
    ManagedArray* array =
        ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_System_Type), static_cast<int32_t>(typeIndexes.size()));
    auto** slots = static_cast<System_Type_t**>(ZentuArrayGetElementAddress(array, sizeof(void*), 0));
    for (int32_t index : typeIndexes)
        *slots++ = TypeOf(index);
    return array;
}

// Passes types on unchanged, null included, so the error cases can use it as well. Binder and
// modifiers stay null, which leaves the choice to the default rules.
System_Reflection_MethodInfo_t* Find(int32_t typeIndex, const char* name, int32_t flags, ManagedArray* types)
{
    return Call_System_Type_GetMethod_String_System_Reflection_BindingFlags_System_Reflection_Binder_System_TypeArray_System_Reflection_ParameterModifierArray(
        TypeOf(typeIndex), S(name), flags, nullptr, types, nullptr);
}

// "Declaring.Name" of a found method, or "none".
std::string Describe(System_Reflection_MethodInfo_t* method)
{
    if (!method)
        return "none";
    // Names the class that declares the method, not the one that was asked. Area looked up on
    // Square is therefore described as "Shape.Area", which shows that it was inherited.
    auto* member = reinterpret_cast<System_Reflection_MemberInfo_t*>(method);
    return Text(Call_System_Reflection_MemberInfo_get_Name(reinterpret_cast<System_Reflection_MemberInfo_t*>(
               Call_System_Reflection_MemberInfo_get_DeclaringType(member)))) +
           "." + Text(Call_System_Reflection_MemberInfo_get_Name(member));
}

TEST_F(CorlibTest, GetMethodWithTypesTakesTheExactParametersAndTheFlags)
{
    struct Case
    {
        const char* what;
        int32_t type;
        const char* name;
        int32_t flags;
        // Only a view of the braced values. They live as long as the cases array they initialize,
        // so a Case must not be kept beyond it.
        std::initializer_list<int32_t> types;
        const char* found;
    };
    const Case cases[] = {
        {"exact parameter", kType_Fixture_Shape, "Area", kInstance | kPublic, {kType_System_Int32}, "Shape.Area"},
        {"other parameter type", kType_Fixture_Shape, "Area", kInstance | kPublic, {kType_System_Single}, "none"},
        {"other parameter count", kType_Fixture_Shape, "Area", kInstance | kPublic, {}, "none"},
        {"inherited public", kType_Fixture_Square, "Area", kInstance | kPublic, {kType_System_Int32}, "Shape.Area"},
        {"override first", kType_Fixture_Square, "Describe", kInstance | kPublic, {}, "Square.Describe"},
        {"private own", kType_Fixture_Shape, "Hidden", kInstance | kNonPublic, {}, "Shape.Hidden"},
        {"private of the base", kType_Fixture_Square, "Hidden", kInstance | kNonPublic, {}, "none"},
        {"private without NonPublic", kType_Fixture_Shape, "Hidden", kInstance | kPublic, {}, "none"},
        {"static without Static", kType_Fixture_Shape, "Twice", kInstance | kPublic, {kType_System_Int32}, "none"},
        {"static", kType_Fixture_Shape, "Twice", kStatic | kPublic, {kType_System_Int32}, "Shape.Twice"},
        {"overload by type",
         kType_Fixture_Animal,
         "Add",
         kStatic | kPublic,
         {kType_System_Int64, kType_System_Int64},
         "Animal.Add"},
    };
    // One lookup per row; the row's text is added to a failure, since the found names alone would
    // not tell which case broke.
    for (const Case& c : cases)
        EXPECT_EQ(Describe(Find(c.type, c.name, c.flags, Types(c.types))), c.found) << c.what;

    // The two Add overloads are told apart by their parameter types.
    auto* wide = Find(kType_Fixture_Animal, "Add", kStatic | kPublic, Types({kType_System_Int64, kType_System_Int64}));
    // Both overloads are described as "Animal.Add", so the table above cannot tell them apart. The
    // pointers and the return type can.
    auto* narrow =
        Find(kType_Fixture_Animal, "Add", kStatic | kPublic, Types({kType_System_Int32, kType_System_Int32}));
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(narrow, nullptr);
    EXPECT_NE(wide, narrow);
    EXPECT_EQ(Text(System_Type_ToString(Call_System_Reflection_MethodInfo_get_ReturnType(wide), nullptr)),
              "System.Int64");

    // A null array is an error and does not mean "any parameters", even though Shape has only to
    // be asked for Area by name here.
    EXPECT_EQ(CaughtClass([] { Find(kType_Fixture_Shape, "Area", kInstance | kPublic, nullptr); }),
              "ArgumentNullException");
    // Types has no way to make a null element, so a valid array is built first and its only slot
    // is cleared afterwards. A null inside the array raises just as a null array does.
    ManagedArray* withNull = Types({kType_System_Int32});
    static_cast<System_Type_t**>(ZentuArrayGetElementAddress(withNull, sizeof(void*), 0))[0] = nullptr;
    EXPECT_EQ(CaughtClass([&] { Find(kType_Fixture_Shape, "Area", kInstance | kPublic, withNull); }),
              "ArgumentNullException");
}

TEST_F(CorlibTest, ParametersGiveTheirTypesInOrder)
{
    auto* add = reinterpret_cast<System_Reflection_MethodBase_t*>(
        Find(kType_Fixture_Animal, "Add", kStatic | kPublic, Types({kType_System_Int64, kType_System_Int64})));
    ManagedArray* parameters = Call_System_Reflection_MethodBase_GetParameters(add);
    // Asserted and not merely expected, because the loop below reads infos[0] and infos[1].
    ASSERT_EQ(ZentuArrayGetLength(parameters), 2u);
    auto** infos =
        static_cast<System_Reflection_ParameterInfo_t**>(ZentuArrayGetElementAddress(parameters, sizeof(void*), 0));
    // Compares type objects by reference, which works because a type has a single reflection
    // object.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Call_System_Reflection_ParameterInfo_get_ParameterType(infos[i]), TypeOf(kType_System_Int64)) << i;
    auto* describe = reinterpret_cast<System_Reflection_MethodBase_t*>(
        Find(kType_Fixture_Shape, "Describe", kInstance | kPublic, Types({})));
    // A method without parameters gives an empty array and not null, so callers can take its
    // length without a check.
    EXPECT_EQ(ZentuArrayGetLength(Call_System_Reflection_MethodBase_GetParameters(describe)), 0u);
}

TEST_F(CorlibTest, DelegateMethodIsTheReflectedMethodOfItsDeclaringClass)
{
    System_Reflection_MethodInfo_t* twice =
        Find(kType_Fixture_Shape, "Twice", kStatic | kPublic, Types({kType_System_Int32}));
    ASSERT_NE(twice, nullptr);
    // This overload takes no target, which suits Twice because it is static.
    System_Delegate_t* d = Call_System_Delegate_CreateDelegate_System_Type_System_Reflection_MethodInfo(
        TypeOf(kType_System_Func_2_Int32_Int32), twice);
    // The one reflection object of the method, the same on every read.
    EXPECT_EQ(Call_System_Delegate_get_Method(d), twice);
    EXPECT_EQ(Call_System_Delegate_get_Method(d), Call_System_Delegate_get_Method(d));
    // Goes through the delegate to the method itself: 21 comes back as 42, so the delegate can be
    // called and does not just carry the method's description.
    EXPECT_EQ(Call_System_Func_2_Int32_Int32_Invoke_T(reinterpret_cast<System_Func_2_Int32_Int32_t*>(d), 21), 42);
    // A null delegate must end in the managed exception and not in a crash of the test process.
    EXPECT_EQ(CaughtClass([] { Call_System_Delegate_get_Method(nullptr); }), "NullReferenceException");
}

// A delegate is made only of a delegate type: a type that is no delegate, or the delegate class itself, is
// the argument error; an instance method bound to its target makes a delegate.
TEST_F(CorlibTest, DelegatesAreMadeOnlyOfDelegateTypes)
{
    // One static and one instance method with the same signature, int to int. Both fit Func<int,
    // int>, so a refusal below comes from the delegate type asked for.
    System_Reflection_MethodInfo_t* twice = Find(kType_Fixture_Shape, "Twice", kStatic | kPublic, Types({kType_System_Int32}));
    System_Reflection_MethodInfo_t* area = Find(kType_Fixture_Shape, "Area", kInstance | kPublic, Types({kType_System_Int32}));
    ASSERT_NE(twice, nullptr);
    ASSERT_NE(area, nullptr);
    ManagedObject* shape = reinterpret_cast<ManagedObject*>(New_Fixture_Shape());
    struct Case
    {
        const char* what;
        int32_t type;
        System_Reflection_MethodInfo_t* method;
        ManagedObject* target;
        const char* raised;
    };
    // In the two refused rows the method and target match each other: Twice is static and has no
    // target, Area has a Shape. Only the type is at fault, and the last row shows the pair of area
    // and shape being accepted with a real delegate type.
    const Case cases[] = {
        {"no delegate type", kType_Fixture_Shape, twice, nullptr, "ArgumentException"},
        {"the delegate class itself", kType_System_Delegate, area, shape, "ArgumentException"},
        {"an instance method on its target", kType_System_Func_2_Int32_Int32, area, shape, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaughtClass([&] {
                      // This overload takes the target before the method, the reverse of their
                      // order in Case.
                      Call_System_Delegate_CreateDelegate_System_Type_Object_System_Reflection_MethodInfo(TypeOf(c.type), c.target, c.method);
                  }),
                  c.raised)
            << c.what;
}

} // namespace

} // namespace corlib_reflection_lookup_tests
