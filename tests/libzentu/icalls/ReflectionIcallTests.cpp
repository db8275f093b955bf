// Reflection over the fixture assembly through the type and member natives and System.Type's members:
// names, relations, type codes, fields, methods, properties, attributes, field values and invocation.
#include <algorithm>

#include "libzentu/icalls/mscorlib/System.Reflection/Assembly.h"
#include "libzentu/icalls/mscorlib/System.Reflection/Reflection.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Image.h"
#include "libzentu/icalls/mscorlib/System/Type.h"
#include "tests/libzentu/icalls/IcallTestSupport.h"

namespace zentu::test::icalls
{
namespace
{

namespace System = zentu::icalls::mscorlib::System;
namespace Reflection = zentu::icalls::mscorlib::Reflection;
using IcallReflectionTest = IcallTest;

// The generated managed-side calls take a System_Type_t*, while the natives take the plain object
// from TypeObject, so tests pick T or TypeObject by the callee. Comparisons are by address, which
// relies on one class giving the same type object on every request.
System_Type_t* T(ManagedClass* klass) { return reinterpret_cast<System_Type_t*>(TypeObject(klass)); }
ManagedClass* ShapeClass() { return Fix(kType_Fixture_Shape); }
ManagedClass* SquareClass() { return Fix(kType_Fixture_Square); }

// The names of reflection member objects, sorted.
std::vector<std::string> Names(ManagedArray* members)
{
    std::vector<std::string> names;
    for (ManagedObject* member : Values<ManagedObject*>(members))
        names.push_back(Text(
            Call_System_Reflection_MemberInfo_get_Name(reinterpret_cast<System_Reflection_MemberInfo_t*>(member))));
    // Sorting lets the expected lists ignore the order in which reflection returns members.
    // Duplicates are kept, so a name that is listed twice must also stand twice in the expected
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// These are the two usual masks. Neither contains the ignore-case, flatten-hierarchy or
// declared-only flag, so a test that needs one adds it with an or.
constexpr int32_t kPublicInstance = System::kBindingPublic | System::kBindingInstance;
constexpr int32_t kAll =
    System::kBindingPublic | System::kBindingNonPublic | System::kBindingInstance | System::kBindingStatic;

TEST_F(IcallReflectionTest, NamesRelationsAndTypeCodes)
{
    EXPECT_EQ(Text(System::MonoType::GetName(TypeObject(SquareClass()))), "Square");
    // thisArgType is the by-reference form of the class, so its name gains an ampersand, and its
    // element type leads back to plain Int32.
    EXPECT_EQ(Text(System::MonoType::GetName(ZentuReflectionGetTypeObject(Sys("Int32")->thisArgType))), "Int32&");
    EXPECT_EQ(System::MonoType::GetElementType(ZentuReflectionGetTypeObject(Sys("Int32")->thisArgType)),
              TypeObject(Sys("Int32")));
    EXPECT_EQ(Text(System::MonoType::GetNamespace(TypeObject(SquareClass()))), "Fixture");
    EXPECT_EQ(Text(Call_System_Type_get_FullName(T(SquareClass()))), "Fixture.Square");
    EXPECT_EQ(Call_System_Type_get_BaseType(T(SquareClass())), T(ShapeClass()));
    // The receiver is the target type and the argument is the source: a Shape variable can take a
    // Square, but not the other way round.
    EXPECT_TRUE(Call_System_Type_IsAssignableFrom_System_Type(T(ShapeClass()), T(SquareClass())));
    EXPECT_FALSE(Call_System_Type_IsAssignableFrom_System_Type(T(SquareClass()), T(ShapeClass())));
    // Int32& and Int32 come from the same class and differ only in being by reference, so a check
    // that compared classes alone would wrongly answer true here.
    EXPECT_FALSE(System::Type::IsAssignableFrom(ZentuReflectionGetTypeObject(Sys("Int32")->thisArgType),
                                                TypeObject(Sys("Int32"))));
    EXPECT_TRUE(Call_System_Type_IsSubclassOf_System_Type(T(SquareClass()), T(ShapeClass())));
    // A type is not a subclass of itself, although it is assignable from itself. In the same way,
    // null is an instance of no type, even though a Shape variable could hold it.
    EXPECT_FALSE(Call_System_Type_IsSubclassOf_System_Type(T(ShapeClass()), T(ShapeClass())));
    ManagedObject* square = ZentuObjectNew(SquareClass());
    EXPECT_TRUE(Call_System_Type_IsInstanceOfType_Object(T(ShapeClass()), square));
    EXPECT_FALSE(Call_System_Type_IsInstanceOfType_Object(T(ShapeClass()), nullptr));
    EXPECT_TRUE(Call_System_Type_get_IsEnum(T(Fix(kType_Fixture_Access))));
    EXPECT_TRUE(Call_System_Type_get_IsPrimitive(T(Sys("Double"))));
    EXPECT_FALSE(Call_System_Type_get_IsPrimitive(T(Sys("String"))));

    struct Case
    {
        ManagedClass* klass;
        int32_t code;
    };
    // The numbers are those of System.TypeCode. The two enums answer with the code of their
    // underlying integer type, 6 and 11, and not with the 1 that ordinary classes and arrays give.
    const Case codes[] = {{Sys("Boolean"), 3},
                          {Sys("Int32"), 9},
                          {Sys("Double"), 14},
                          {Sys("String"), 18},
                          {Sys("Object"), 1},
                          {Fix(kType_Fixture_Access), 6},
                          {Fix(kType_Fixture_Level), 11},
                          {ShapeClass(), 1},
                          {ZentuClassGetArrayClass(Sys("Int32"), 1), 1}};
    for (const Case& c : codes)
        EXPECT_EQ(Call_System_Type_GetTypeCode_System_Type(T(c.klass)), c.code) << c.klass->name;
}

TEST_F(IcallReflectionTest, TypesByName)
{
    // A type outside the core library needs its assembly after the comma, while System.Int32 is
    // found without one. A well-formed name that matches nothing gives null in this overload,
    // which takes no throw flag.
    EXPECT_EQ(Call_System_Type_GetType_String(S("Fixture.Square, Fixture")), T(SquareClass()));
    EXPECT_EQ(Call_System_Type_GetType_String(S("System.Int32")), T(Sys("Int32")));
    EXPECT_EQ(Call_System_Type_GetType_String(S("Fixture.Nothing, Fixture")), nullptr);
    // With the throw flag set, two failures must stay apart: text that cannot be parsed as a type
    // name is an ArgumentException naming the parameter, while a valid name with no type behind it
    // is a TypeLoadException.
    const Caught invalid = Catch([] { Call_System_Type_GetType_String_Boolean(S("Not A [Type"), true); });
    EXPECT_EQ(invalid.klass, "ArgumentException");
    EXPECT_EQ(invalid.message, "Invalid type name");
    EXPECT_EQ(invalid.param, "typeName");
    EXPECT_EQ(Catch([] { Call_System_Type_GetType_String_Boolean(S("Fixture.Nothing, Fixture"), true); }).klass,
              "TypeLoadException");
}

TEST_F(IcallReflectionTest, FieldsByBindingFlags)
{
    // Without flags the lookup covers public instance fields, inherited ones included: m_Side is
    // Square's own, and the other two come from Shape.
    EXPECT_EQ(Names(Call_System_Type_GetFields(T(SquareClass()))),
              (std::vector<std::string>{"m_Id", "m_Maybe", "m_Side"}));
    EXPECT_EQ(Names(System::MonoType::GetFields(TypeObject(SquareClass()), kAll, nullptr)),
              (std::vector<std::string>{"m_Id", "m_Maybe", "m_Side"})); // the parent's private and static not
    // Flattening adds the parent's static s_Made but still not its private m_Secret, so this flag
    // widens the search for statics only.
    EXPECT_EQ(
        Names(System::MonoType::GetFields(TypeObject(SquareClass()), kAll | System::kBindingFlattenHierarchy, nullptr)),
        (std::vector<std::string>{"m_Id", "m_Maybe", "m_Side", "s_Made"}));
    // Asked on the declaring class itself, the same flags do reach the private and the static
    // field, which shows that the gaps above come from inheritance and not from the flags.
    EXPECT_EQ(Names(System::MonoType::GetFields(TypeObject(ShapeClass()), kAll, nullptr)),
              (std::vector<std::string>{"m_Id", "m_Maybe", "m_Secret", "s_Made"}));
    // A visibility flag alone matches nothing: the mask must also hold the instance or the static
    // flag.
    EXPECT_EQ(Names(System::MonoType::GetFields(TypeObject(ShapeClass()), System::kBindingPublic, nullptr)).size(), 0u);
    // A private field of the parent is not found, even when non-public ones are asked.
    EXPECT_EQ(System::MonoType::GetField(TypeObject(SquareClass()), S("m_Secret"), kAll), nullptr);
    EXPECT_NE(System::MonoType::GetField(TypeObject(ShapeClass()), S("m_Secret"), kAll), nullptr);
    // The field is named m_Side, so this lookup succeeds only because the ignore-case flag is
    // added.
    EXPECT_NE(System::MonoType::GetField(TypeObject(SquareClass()), S("M_SIDE"), kAll | System::kBindingIgnoreCase),
              nullptr);
    EXPECT_EQ(Call_System_Type_GetField_String(T(SquareClass()), S("m_Secret")), nullptr);
    System_Reflection_FieldInfo_t* side = Call_System_Type_GetField_String(T(SquareClass()), S("m_Side"));
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(Call_System_Reflection_FieldInfo_get_FieldType(side), T(Sys("Int32")));
    EXPECT_EQ(
        Call_System_Reflection_MemberInfo_get_DeclaringType(reinterpret_cast<System_Reflection_MemberInfo_t*>(side)),
        T(SquareClass()));
    auto* square = New_Fixture_Square();
    // The reported offset leaves out the 16 bytes at the start of the object. A field that lies 24
    // bytes from the object's address, for example, is reported as 8. Measuring from the real
    // struct keeps the test valid if fields are added before m_Side.
    const auto fieldAt = reinterpret_cast<uint8_t*>(&square->m_Side) - reinterpret_cast<uint8_t*>(square);
    EXPECT_EQ(Reflection::MonoField::GetFieldOffset(reinterpret_cast<ManagedObject*>(side)),
              static_cast<int32_t>(fieldAt) - 16);
}

TEST_F(IcallReflectionTest, FieldValuesReadAndWrite)
{
    ManagedObject* square = reinterpret_cast<ManagedObject*>(New_Fixture_Square());
    // The lookup goes through Square with every visibility and both instance and static flags, yet
    // it can't reach s_Made or m_Secret, which Shape declares. A name that isn't found gives null,
    // and the lambda doesn't check for it.
    auto field = [](const char* name)
    { return reinterpret_cast<ManagedObject*>(System::MonoType::GetField(TypeObject(SquareClass()), S(name), kAll)); };
    // The getter returns a boxed copy, so the value has to be unboxed before it is compared. A
    // square made by New_Fixture_Square starts with side 3.
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(Reflection::MonoField::GetValueInternal(field("m_Side"), square))), 3);
    Reflection::MonoField::SetValueInternal(field("m_Side"), square, BoxOf<int32_t>("Int32", 9));
    EXPECT_EQ(reinterpret_cast<Fixture_Square_t*>(square)->m_Side, 9);
    // Null written to a value-type field is no error: it stores the type's zero value, so the 9
    // from the step before becomes 0.
    Reflection::MonoField::SetValueInternal(field("m_Side"), square, nullptr);
    EXPECT_EQ(reinterpret_cast<Fixture_Square_t*>(square)->m_Side, 0);

    const Caught wrong = Catch(
        [&] {
            // A value of the wrong type is refused with a message that names both types, the
            // value's first and the field's second.
            Reflection::MonoField::SetValueInternal(field("m_Side"), square, reinterpret_cast<ManagedObject*>(S("x")));
        });
    EXPECT_EQ(wrong.klass, "ArgumentException");
    EXPECT_EQ(wrong.param, "value");
    EXPECT_EQ(wrong.message, "Object of type 'System.String' cannot be converted to type 'System.Int32'.");

    auto* shape = reinterpret_cast<Fixture_Square_t*>(square);
    // A nullable field takes a box of its underlying type, here a plain Int32. The write has to
    // fill both the value and the has-value flag.
    Reflection::MonoField::SetValueInternal(field("m_Maybe"), square, BoxOf<int32_t>("Int32", 5));
    EXPECT_TRUE(shape->m_Maybe.m_HasValue);
    EXPECT_EQ(shape->m_Maybe.m_Value, 5);
    Reflection::MonoField::SetValueInternal(field("m_Maybe"), square, nullptr);
    EXPECT_FALSE(shape->m_Maybe.m_HasValue);
    EXPECT_EQ(shape->m_Maybe.m_Value, 5); // only the has-value byte is cleared

    // The static field is looked up on Shape because a lookup through Square without the flatten
    // flag would not find it. Being static, it needs no target object, so null is passed, and the
    // result is read straight from the class's statics.
    ManagedObject* made =
        reinterpret_cast<ManagedObject*>(System::MonoType::GetField(TypeObject(ShapeClass()), S("s_Made"), kAll));
    Call_System_Reflection_FieldInfo_SetValue_Object_Object(reinterpret_cast<System_Reflection_FieldInfo_t*>(made),
                                                            nullptr, BoxOf<int32_t>("Int32", 12));
    EXPECT_EQ(Statics_Fixture_Shape()->s_Made, 12);
}

TEST_F(IcallReflectionTest, MethodsListOverridesOnceAndFilter)
{
    const std::vector<std::string> objectMethods = {"Equals", "GetHashCode", "GetType", "ToString"};
    // The event accessors are not virtual: Shape's and Square's add_Moved and remove_Moved are all listed.
    std::vector<std::string> expected = {"Area",      "Describe",     "get_Id",    "set_Id",
                                         "add_Moved", "remove_Moved", "add_Moved", "remove_Moved"};
    // The expected list comes to twelve names: eight from Shape and Square and four from Object.
    // It is sorted in the same way as Names sorts, or the comparison would fail on order alone.
    expected.insert(expected.end(), objectMethods.begin(), objectMethods.end());
    std::sort(expected.begin(), expected.end());
    // Public instance methods of Square: Describe once (Square's override), Shape's and Object's others.
    ManagedArray* methods = Call_System_Type_GetMethods(T(SquareClass()));
    std::vector<std::string> names = Names(methods);
    // Square's get_Side is taken out of the result, so the comparison neither requires nor forbids
    // it. remove_if keeps the order of the other names, so the list stays sorted.
    names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& n) { return n == "get_Side"; }),
                names.end());
    EXPECT_EQ(names, expected);
    // Both classes have a Describe, and a lookup by name must give the most derived one without
    // reporting an ambiguity. The declaring type shows which of the two was returned.
    System_Reflection_MethodInfo_t* describe = Call_System_Type_GetMethod_String(T(SquareClass()), S("Describe"));
    ASSERT_NE(describe, nullptr);
    EXPECT_EQ(Call_System_Reflection_MemberInfo_get_DeclaringType(
                  reinterpret_cast<System_Reflection_MemberInfo_t*>(describe)),
              T(SquareClass()));
    // A null name means no filter by name. The list is still empty, because the public flag
    // without instance or static selects nothing.
    EXPECT_EQ(Values<ManagedObject*>(System::MonoType::GetMethodsByName(TypeObject(SquareClass()), nullptr,
                                                                        System::kBindingPublic, false, nullptr))
                  .size(),
              0u);
    // Here case is ignored through the separate boolean argument and not through a binding flag:
    // kAll holds no ignore-case bit, yet "hidden" finds Hidden.
    EXPECT_EQ(Names(System::MonoType::GetMethodsByName(TypeObject(ShapeClass()), S("hidden"), kAll, true, nullptr)),
              (std::vector<std::string>{"Hidden"}));
    EXPECT_EQ(Call_System_Type_GetMethod_String(T(SquareClass()), S("Hidden")), nullptr);
    // Even with static constructors asked for, the list holds the single instance constructor. A
    // static one would show up under the name .cctor.
    EXPECT_EQ(Names(System::MonoType::GetConstructors(TypeObject(ShapeClass()),
                                                      System::kBindingStatic | System::kBindingNonPublic |
                                                          System::kBindingInstance | System::kBindingPublic,
                                                      nullptr)),
              (std::vector<std::string>{".ctor"}));
    // From Square's override the walk goes up to the method that first declared the virtual slot,
    // which is Shape's Describe.
    ManagedObject* base = Reflection::MonoMethod::GetBaseDefinition(reinterpret_cast<ManagedObject*>(describe));
    EXPECT_EQ(
        Call_System_Reflection_MemberInfo_get_DeclaringType(reinterpret_cast<System_Reflection_MemberInfo_t*>(base)),
        T(ShapeClass()));
}

TEST_F(IcallReflectionTest, InvokeCallsThroughTheVtableAndWrapsFailures)
{
    ManagedObject* square = reinterpret_cast<ManagedObject*>(New_Fixture_Square());
    // The method is taken from Shape but invoked on a Square. The answer "square" shows that the
    // call is dispatched on the target's class and not bound to the reflected method. A null
    // argument array is accepted because Describe has no parameters.
    auto* describe = reinterpret_cast<System_Reflection_MethodBase_t*>(
        Call_System_Type_GetMethod_String(T(ShapeClass()), S("Describe")));
    EXPECT_EQ(Text(Call_System_Reflection_MethodBase_Invoke_Object_ObjectArray(describe, square, nullptr)), "square");

    auto* area = reinterpret_cast<System_Reflection_MethodBase_t*>(
        Call_System_Type_GetMethod_String(T(ShapeClass()), S("Area")));
    // Arguments travel as an Object array, so each integer is boxed. This one-slot array is reused
    // for the later calls, with slot 0 overwritten before a new value is needed.
    ManagedArray* arguments = ZentuArrayNewFromElementClass(Sys("Object"), 1);
    static_cast<ManagedObject**>(ZentuArrayGetElementAddress(arguments, sizeof(void*), 0))[0] =
        BoxOf<int32_t>("Int32", 4);
    EXPECT_EQ(*static_cast<int32_t*>(
                  ZentuUnbox(Call_System_Reflection_MethodBase_Invoke_Object_ObjectArray(area, square, arguments))),
              4);
    // Area throws for a negative argument. Invoke must not let that exception through as it is,
    // but wrap it in a TargetInvocationException.
    static_cast<ManagedObject**>(ZentuArrayGetElementAddress(arguments, sizeof(void*), 0))[0] =
        BoxOf<int32_t>("Int32", -1);
    const Caught wrapped =
        Catch([&] { Call_System_Reflection_MethodBase_Invoke_Object_ObjectArray(area, square, arguments); });
    EXPECT_EQ(wrapped.klass, "TargetInvocationException");
    // A null array counts as zero arguments, while Area wants one. The mismatch is reported
    // directly and not wrapped, since the method itself has not run.
    EXPECT_EQ(Catch([&] { Call_System_Reflection_MethodBase_Invoke_Object_ObjectArray(area, square, nullptr); }).klass,
              "TargetParameterCountException");
    // The native answers null for a target of another class, and refuses an instance call without one.
    ManagedObject* thrown = nullptr;
    EXPECT_EQ(Reflection::MonoMethod::InternalInvoke(reinterpret_cast<ManagedObject*>(area),
                                                     reinterpret_cast<ManagedObject*>(S("x")), arguments, &thrown),
              nullptr);
    EXPECT_EQ(Catch(
                  [&] {
                      Reflection::MonoMethod::InternalInvoke(reinterpret_cast<ManagedObject*>(area), nullptr, arguments,
                                                             &thrown);
                  })
                  .message,
              "Non-static method requires a target");

    // Twice is static, so a null target is fine here, whereas the same null made the call to Area
    // fail. Its argument 21 comes back doubled as 42.
    auto* twice = reinterpret_cast<System_Reflection_MethodBase_t*>(
        Call_System_Type_GetMethod_String(T(ShapeClass()), S("Twice")));
    static_cast<ManagedObject**>(ZentuArrayGetElementAddress(arguments, sizeof(void*), 0))[0] =
        BoxOf<int32_t>("Int32", 21);
    EXPECT_EQ(*static_cast<int32_t*>(
                  ZentuUnbox(Call_System_Reflection_MethodBase_Invoke_Object_ObjectArray(twice, nullptr, arguments))),
              42);
}

TEST_F(IcallReflectionTest, ArrayConstructorsTakeLengthsAndBounds)
{
    ManagedClass* grid = ZentuClassGetArrayClass(Sys("Int32"), 2);
    // This array class is built at run time and not read from the fixture's metadata, so it is
    // initialised before its methods are walked.
    ZentuClassInit(grid);
    const ZentuMethod* ctor = nullptr;
    void* iter = nullptr;
    // The iterator starts as null and is advanced by the callee until no method is left. The name
    // alone would not do, since a two-dimensional array also has a constructor with two lengths;
    // four parameters mark the one with lower bounds.
    while (const ZentuMethod* m = ZentuClassGetMethods(grid, &iter))
        if (std::string(m->name) == ".ctor" && m->parametersCount == 4)
            ctor = m;
    ASSERT_NE(ctor, nullptr) << "a two-dimensional array class lists a constructor of lengths and lower bounds";
    ManagedObject* method = ZentuReflectionGetMethodObject(ctor, grid);
    ManagedArray* arguments = ZentuArrayNewFromElementClass(Sys("Object"), 4);
    // The values are pairs of lower bound and length for each dimension. The first dimension
    // starts at 1 with one element, and the second starts at 2 with three, giving indices 2 to 4.
    // Reading the four as two lengths followed by two bounds would give the second dimension
    // length 1, so the check for 3 catches a wrong order.
    const int32_t values[] = {1, 1, 2, 3};
    for (int i = 0; i < 4; ++i)
        static_cast<ManagedObject**>(ZentuArrayGetElementAddress(arguments, sizeof(void*), 0))[i] =
            BoxOf<int32_t>("Int32", values[i]);
    ManagedObject* thrown = nullptr;
    // A constructor invoked with a null target creates the object and returns it, so the new array
    // is the call's result.
    auto* array =
        reinterpret_cast<ManagedArray*>(Reflection::MonoMethod::InternalInvoke(method, nullptr, arguments, &thrown));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->bounds[0].lowerBound, 1);
    EXPECT_EQ(array->bounds[1].length, 3);
}

TEST_F(IcallReflectionTest, PropertiesAndAttributes)
{
    // Id is inherited from Shape and Side is Square's own, so the list without flags reaches into
    // the parent.
    EXPECT_EQ(Names(Call_System_Type_GetProperties(T(SquareClass()))), (std::vector<std::string>{"Id", "Side"}));
    System_Reflection_PropertyInfo_t* id = Call_System_Type_GetProperty_String(T(SquareClass()), S("Id"));
    ASSERT_NE(id, nullptr);
    EXPECT_TRUE(Call_System_Reflection_PropertyInfo_get_CanWrite(id));
    EXPECT_EQ(Call_System_Reflection_PropertyInfo_get_PropertyType(id), T(Sys("Int32")));
    ManagedObject* square = reinterpret_cast<ManagedObject*>(New_Fixture_Square());
    // The value goes in through the setter and comes back through the getter. The null index array
    // is right for a property that isn't an indexer.
    Call_System_Reflection_PropertyInfo_SetValue_Object_Object_ObjectArray(id, square, BoxOf<int32_t>("Int32", 8),
                                                                           nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(
                  ZentuUnbox(Call_System_Reflection_PropertyInfo_GetValue_Object_ObjectArray(id, square, nullptr))),
              8);
    // A read-only property reports its missing setter in two ways that must agree: CanWrite is
    // false and the set method is null.
    System_Reflection_PropertyInfo_t* side = Call_System_Type_GetProperty_String(T(SquareClass()), S("Side"));
    EXPECT_FALSE(Call_System_Reflection_PropertyInfo_get_CanWrite(side));
    EXPECT_EQ(Call_System_Reflection_PropertyInfo_GetSetMethod(side), nullptr);

    // System.Type derives from MemberInfo, which is what lets a type object be passed to the
    // attribute calls.
    auto* shapeType = reinterpret_cast<System_Reflection_MemberInfo_t*>(T(ShapeClass()));
    ManagedArray* attributes = Call_System_Reflection_MemberInfo_GetCustomAttributes_Boolean(shapeType, true);
    ASSERT_EQ(ZentuArrayGetLength(attributes), 1u);
    auto* marker = reinterpret_cast<Fixture_MarkerAttribute_t*>(Values<ManagedObject*>(attributes)[0]);
    // The attribute comes back as a real instance with its constructor or named arguments applied,
    // so its fields can be read directly.
    EXPECT_EQ(marker->m_Level, 7);
    EXPECT_EQ(Text(marker->m_Note), "shape");
    EXPECT_TRUE(Call_System_Reflection_MemberInfo_IsDefined_System_Type_Boolean(
        shapeType, T(Fix(kType_Fixture_MarkerAttribute)), true));
    // Filtering by an attribute type that isn't present gives an empty array and not null, so
    // callers can take its length without a check.
    EXPECT_EQ(ZentuArrayGetLength(Call_System_Reflection_MemberInfo_GetCustomAttributes_System_Type_Boolean(
                  shapeType, T(Sys("FlagsAttribute")), true)),
              0u);
    // Shape's attribute is not reported for Square, even though the inherit argument is true.
    EXPECT_FALSE(Call_System_Reflection_MemberInfo_IsDefined_System_Type_Boolean(
        reinterpret_cast<System_Reflection_MemberInfo_t*>(T(SquareClass())), T(Fix(kType_Fixture_MarkerAttribute)),
        true));
}

// The event of that name a class declares itself.
const ZentuEvent* OwnEvent(ManagedClass* klass, const char* name)
{
    // The iterator must start as null, and each call moves it on by one event. The comparison is
    // case-sensitive and the first match wins; a class without such an event gives null.
    void* iter = nullptr;
    while (const ZentuEvent* event = ZentuClassGetEvents(klass, &iter))
        if (std::string(event->name) == name)
            return event;
    return nullptr;
}

TEST_F(IcallReflectionTest, EventsByNameAndBindingFlags)
{
    ManagedObject* square = TypeObject(SquareClass());
    // Square redeclares Shape's Moved: listed once, as Square's own.
    ManagedArray* events = System::MonoType::GetEvents(square, kPublicInstance, square);
    // Vectors of addresses are compared, so this holds only if the native returns the very object
    // that ZentuReflectionGetEventObject gives for the same class and event.
    EXPECT_EQ(Values<ManagedObject*>(events), std::vector<ManagedObject*>{ZentuReflectionGetEventObject(
                                                  SquareClass(), OwnEvent(SquareClass(), "Moved"))});
    // The event is public and an instance member, so leaving out the instance flag, or asking for
    // non-public ones instead of public, gives an empty array.
    EXPECT_EQ(ZentuArrayGetLength(System::MonoType::GetEvents(square, System::kBindingPublic, square)), 0u);
    EXPECT_EQ(ZentuArrayGetLength(
                  System::MonoType::GetEvents(square, System::kBindingNonPublic | System::kBindingInstance, square)),
              0u);

    struct Case
    {
        ManagedClass* klass;
        const char* name;
        int32_t flags;
        bool found;
        // This is set only in rows that expect a hit, and it is read only after an event was
        // found.
        const ZentuEvent* declared = nullptr;
    };
    // Both events are checked before the table is built, because its rows copy these pointers and
    // a null there would make the later comparison meaningless.
    const ZentuEvent* squareMoved = OwnEvent(SquareClass(), "Moved");
    const ZentuEvent* animalChanged = OwnEvent(Fix(kType_Fixture_Animal), "Changed");
    ASSERT_NE(squareMoved, nullptr);
    ASSERT_NE(animalChanged, nullptr);
    // The first row is the plain hit. The next ones change its name or its flags, so a failing row
    // points at the rule that broke: letter case, the instance flag, visibility, or static.
    const Case cases[] = {
        {SquareClass(), "Moved", kPublicInstance, true, squareMoved},
        {SquareClass(), "moved", kPublicInstance, false},
        {SquareClass(), "moved", kPublicInstance | System::kBindingIgnoreCase, true, squareMoved},
        {SquareClass(), "Moved", System::kBindingPublic, false},
        {SquareClass(), "Moved", System::kBindingNonPublic | System::kBindingInstance, false},
        {SquareClass(), "Moved", System::kBindingPublic | System::kBindingStatic, false},
        // Dog inherits Changed from Animal: found through the parent unless declared-only is asked.
        {Fix(kType_Fixture_Dog), "Changed", kPublicInstance, true, animalChanged},
        {Fix(kType_Fixture_Dog), "Changed", kPublicInstance | System::kBindingDeclaredOnly, false},
        {Fix(kType_Fixture_Dog), "Missing", kPublicInstance, false},
    };
    for (const Case& c : cases)
    {
        ManagedObject* event = System::MonoType::GetEvent(TypeObject(c.klass), S(c.name), c.flags);
        EXPECT_EQ(event != nullptr, c.found) << c.klass->name << "." << c.name << " flags " << c.flags;
        if (event)
        {
            // The expected object is built with the class that was asked, not the declaring one.
            // For Dog's Changed this means an event declared by Animal but reflected through Dog.
            EXPECT_EQ(event, ZentuReflectionGetEventObject(c.klass, c.declared));
        }
    }
    // The by-reference form of Square has no events, although the class behind it declares Moved.
    EXPECT_EQ(System::MonoType::GetEvent(ZentuReflectionGetTypeObject(SquareClass()->thisArgType), S("Moved"),
                                         kPublicInstance),
              nullptr);
}

const ZentuProperty* OwnProperty(ManagedClass* klass, const char* name)
{
    // This walks the properties in the same way as OwnEvent walks events. It yields the raw
    // metadata entry, which a test can then reflect through a different class than the one that
    // declares it.
    void* iter = nullptr;
    while (const ZentuProperty* property = ZentuClassGetProperties(klass, &iter))
        if (std::string(property->name) == name)
            return property;
    return nullptr;
}

TEST_F(IcallReflectionTest, MethodPropertyAndEventInformation)
{
    // Methods are looked up by name and parameter count, here 1. The result is the raw method that
    // the information natives work on.
    const ZentuMethod* twice = ZentuClassGetMethodFromName(ShapeClass(), "Twice", 1, 0);
    ASSERT_NE(twice, nullptr);
    Reflection::MethodInformation method{};
    Reflection::MonoMethodInfo::GetMethodInfo(twice, &method);
    EXPECT_EQ(method.declaringType, TypeObject(ShapeClass()));
    EXPECT_EQ(method.returnType, TypeObject(Sys("Int32")));
    // The mask keeps the three access bits and the static bit: 0x16 is 6 for public plus 0x10 for
    // static. Other attribute bits are dropped, so they can't disturb the check.
    EXPECT_EQ(method.attributes & 0x17, 0x16); // public, static

    const ZentuProperty* id = OwnProperty(ShapeClass(), "Id");
    ASSERT_NE(id, nullptr);
    // Shape's Id asked through Square: reflected as Square, declared by Shape.
    ManagedObject* property = ZentuReflectionGetPropertyObject(SquareClass(), id);
    // Any object unrelated to the property will do as a marker. Together with -1 for the
    // attributes, it shows which fields the native leaves alone when they aren't requested.
    ManagedObject* untouched = TypeObject(Sys("Object"));
    Reflection::PropertyInformation both{untouched, nullptr, untouched, untouched, -1};
    // The request 24 is 8 plus 16. Both bits write the same type field, and with both set the
    // reflected type, Square, is what remains. The name, the accessors and the attributes were not
    // requested, so they keep their starting values.
    Reflection::MonoPropertyInfo::GetPropertyInfo(property, &both, 24);
    EXPECT_EQ(both.type, TypeObject(SquareClass()));
    EXPECT_EQ(both.name, nullptr);
    EXPECT_EQ(both.getMethod, untouched);
    EXPECT_EQ(both.attributes, -1);
    Reflection::PropertyInformation full{};
    // Bit 16 is now set without 8, so the type is the declaring one, Shape. The sum also asks for
    // the name, the attributes and both accessors.
    Reflection::MonoPropertyInfo::GetPropertyInfo(property, &full, 16 | 32 | 1 | 2 | 4);
    EXPECT_EQ(full.type, TypeObject(ShapeClass()));
    EXPECT_EQ(Text(full.name), "Id");
    // The accessors are reflected through Square as well, although Shape declares them. Method
    // objects built for Shape would not be the expected ones.
    EXPECT_EQ(full.getMethod, ZentuReflectionGetMethodObject(id->get, SquareClass()));
    EXPECT_EQ(full.setMethod, ZentuReflectionGetMethodObject(id->set, SquareClass()));
    Reflection::PropertyInformation side{};
    Reflection::MonoPropertyInfo::GetPropertyInfo(
        ZentuReflectionGetPropertyObject(SquareClass(), OwnProperty(SquareClass(), "Side")), &side, 2 | 4);
    // Side has a getter only. The setter was requested too, so null here means that there is none,
    // not that it was skipped.
    EXPECT_NE(side.getMethod, nullptr);
    EXPECT_EQ(side.setMethod, nullptr);

    const ZentuEvent* changed = OwnEvent(Fix(kType_Fixture_Animal), "Changed");
    ASSERT_NE(changed, nullptr);
    ManagedClass* dog = Fix(kType_Fixture_Dog);
    Reflection::EventInformation event{};
    // The event is declared by Animal and reflected through Dog, so the two type fields must
    // differ, and the accessors follow the reflected class.
    Reflection::MonoEventInfo::GetEventInfo(ZentuReflectionGetEventObject(dog, changed), &event);
    EXPECT_EQ(event.declaringType, TypeObject(Fix(kType_Fixture_Animal)));
    EXPECT_EQ(event.reflectedType, TypeObject(dog));
    EXPECT_EQ(Text(event.name), "Changed");
    EXPECT_EQ(event.addMethod, ZentuReflectionGetMethodObject(changed->add, dog));
    EXPECT_EQ(event.removeMethod, ZentuReflectionGetMethodObject(changed->remove, dog));
    // The two kinds of absence look different: a missing raise method is null, while missing other
    // methods give an empty array. The array is checked for null first, because its length is read
    // next.
    EXPECT_EQ(event.raiseMethod, nullptr);
    ASSERT_NE(event.otherMethods, nullptr);
    EXPECT_EQ(ZentuArrayGetLength(event.otherMethods), 0u);
}

TEST_F(IcallReflectionTest, GenericMethodInstances)
{
    const ZentuMethod* pick = ZentuClassGetMethodFromName(Fix(kType_Fixture_Util), "Pick", 3, 0);
    ASSERT_NE(pick, nullptr);
    ManagedObject* definition = ZentuReflectionGetMethodObject(pick, Fix(kType_Fixture_Util));
    ManagedArray* ints = MakeArray(Sys("Type"), std::vector<ManagedObject*>{TypeObject(Sys("Int32"))});
    // Supplying the single type argument yields a method object apart from the definition, no
    // longer marked as a definition, and with the plain name Pick without type arguments.
    ManagedObject* instance = Reflection::MonoMethod::MakeGenericMethod(definition, ints);
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance, definition);
    EXPECT_FALSE(Reflection::MonoMethod::IsGenericMethodDefinition(instance));
    EXPECT_EQ(Text(Reflection::MonoMethod::GetName(instance)), "Pick");
    // A second request with the same arguments must return the same object, so instances can be
    // compared by address.
    EXPECT_EQ(Reflection::MonoMethod::MakeGenericMethod(definition, ints), instance);

    const ZentuMethod* twice = ZentuClassGetMethodFromName(ShapeClass(), "Twice", 1, 0);
    // Asking for an instance of a method that isn't generic is an InvalidOperationException with
    // an empty message, unlike a wrong number of type arguments, which is reported below as
    // unsupported.
    const Caught notGeneric = Catch(
        [&] { Reflection::MonoMethod::MakeGenericMethod(ZentuReflectionGetMethodObject(twice, ShapeClass()), ints); });
    EXPECT_EQ(notGeneric.klass, "InvalidOperationException");
    EXPECT_EQ(notGeneric.message, "");
    ManagedArray* two =
        MakeArray(Sys("Type"), std::vector<ManagedObject*>{TypeObject(Sys("Int32")), TypeObject(Sys("String"))});
    // Pick has one type parameter, so two arguments can't form an instance. The message names the
    // method with its type and lists every argument that was given.
    const Caught tooMany = Catch([&] { Reflection::MonoMethod::MakeGenericMethod(definition, two); });
    EXPECT_EQ(tooMany.klass, "NotSupportedException");
    EXPECT_EQ(tooMany.message, "Failed to construct generic method 'Fixture.Util::Pick' with generic arguments "
                               "[System.Int32, System.String] at runtime.");
}

TEST_F(IcallReflectionTest, GenericArgumentsAndInstances)
{
    ManagedClass* boxInt = Fix(kType_Fixture_Box_1_Int32);
    // The open definition is reached through the generic class data of a known instance, Box of
    // Int32.
    ManagedClass* box = ZentuGenericClassGetDefinition(boxInt->genericClass);
    ASSERT_NE(box, nullptr);

    const std::vector<ManagedObject*> ofInstance =
        Values<ManagedObject*>(System::MonoType::GetGenericArguments(TypeObject(boxInt)));
    EXPECT_EQ(ofInstance, (std::vector<ManagedObject*>{TypeObject(Sys("Int32"))}));
    const std::vector<ManagedObject*> ofDefinition =
        Values<ManagedObject*>(System::MonoType::GetGenericArguments(TypeObject(box)));
    // For the definition, the argument is its own parameter T, and that parameter's declaring type
    // is the definition itself. The instance above gives the actual Int32 instead, and a type that
    // isn't generic gives an empty array.
    ASSERT_EQ(ofDefinition.size(), 1u);
    EXPECT_TRUE(System::MonoType::IsGenericParameter(ofDefinition[0]));
    EXPECT_EQ(Text(System::MonoType::GetName(ofDefinition[0])), "T");
    EXPECT_EQ(System::MonoType::GetDeclaringType(ofDefinition[0]), TypeObject(box));
    EXPECT_EQ(ZentuArrayGetLength(System::MonoType::GetGenericArguments(TypeObject(SquareClass()))), 0u);

    ManagedArray* strings = MakeArray(Sys("Type"), std::vector<ManagedObject*>{TypeObject(Sys("String"))});
    // The made type must be the same object as the one for the fixture's own class. A second class
    // for the same instance would break comparisons by address.
    EXPECT_EQ(System::Type::MakeGenericType(TypeObject(box), strings), TypeObject(Fix(kType_Fixture_Box_1_String)));
    ManagedArray* ints = MakeArray(Sys("Type"), std::vector<ManagedObject*>{TypeObject(Sys("Int32"))});
    EXPECT_EQ(System::Type::MakeGenericType(TypeObject(box), ints), TypeObject(boxInt));

    // For types, both mistakes, a type that isn't generic and too many arguments, give the same
    // exception. This differs from MakeGenericMethod, where a method that isn't generic has its
    // own exception.
    const Caught notGeneric = Catch([&] { System::Type::MakeGenericType(TypeObject(SquareClass()), ints); });
    EXPECT_EQ(notGeneric.klass, "NotSupportedException");
    EXPECT_EQ(notGeneric.message,
              "Failed to construct generic type 'Fixture.Square' with generic arguments [System.Int32] at runtime.");
    ManagedArray* two =
        MakeArray(Sys("Type"), std::vector<ManagedObject*>{TypeObject(Sys("Int32")), TypeObject(Sys("String"))});
    const Caught tooMany = Catch([&] { System::Type::MakeGenericType(TypeObject(box), two); });
    EXPECT_EQ(tooMany.klass, "NotSupportedException");
    EXPECT_EQ(tooMany.message, "Failed to construct generic type 'Fixture.Box`1' with generic arguments "
                               "[System.Int32, System.String] at runtime.");
}

TEST_F(IcallReflectionTest, EmitAndUnknownModifiersAreUnsupported)
{
    // The full text is compared. It consists of a source location with 0 in the brackets, the
    // internal call's name, and the reason after the dash; in the second message the reason
    // carries its own quotation marks.
    EXPECT_EQ(Catch([] { Reflection::Unsupported::TypeBuilderCreateRuntimeClass(); }).message,
              "libzentu/icalls/mscorlib/System.Reflection.Emit/TypeBuilder(0) : Unsupported internal call for "
              "ZENTU:TypeBuilder::create_runtime_class - System.Reflection.Emit is not supported.");
    EXPECT_EQ(Catch([] { Reflection::Unsupported::PropertyTypeModifiers(); }).message,
              "libzentu/icalls/mscorlib/System.Reflection/MonoPropertyInfo(0) : Unsupported internal call for "
              "ZENTU:MonoPropertyInfo::GetTypeModifiers - \"This icall is not supported by zentu.\"");
}

} // namespace
} // namespace zentu::test::icalls

namespace zentu::test::icalls
{
namespace
{

using IcallAssemblyTest = IcallTest;

TEST_F(IcallAssemblyTest, NamesAndTypesOfAnAssembly)
{
    const ZentuAssembly* fixture = ZentuAssemblyGetByExactName("Fixture");
    ASSERT_NE(fixture, nullptr);
    auto* assembly = reinterpret_cast<System_Reflection_Assembly_t*>(ZentuReflectionGetAssemblyObject(fixture));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The rest of the full name after the version is not compared.
    EXPECT_EQ(Text(Call_System_Reflection_Assembly_get_FullName(assembly)).rfind("Fixture, Version=1.2.3.4", 0), 0u);
    EXPECT_EQ(Text(Call_System_Reflection_Assembly_get_Location(assembly)), "");
    EXPECT_EQ(
        Text(zentu::icalls::mscorlib::Reflection::Assembly::GetSimpleName(reinterpret_cast<ManagedObject*>(assembly))),
        "Fixture");
    const std::vector<ManagedObject*> types =
        Values<ManagedObject*>(Call_System_Reflection_Assembly_GetTypes(assembly));
    // The expected count is taken from the image, so the test needs no change when the fixture
    // gains types. The <Module> pseudo-type is in the image but not in the list from GetTypes, so
    // each entry of that name is subtracted.
    const ZentuImage* image = ZentuAssemblyGetImage(fixture);
    int32_t modules = 0;
    for (int32_t i = 0; i < ZentuImageGetTypeCount(image); ++i)
        modules += std::string(ZentuImageGetClass(image, i)->name) == "<Module>" ? 1 : 0;
    EXPECT_EQ(static_cast<int32_t>(types.size()), ZentuImageGetTypeCount(image) - modules);
    EXPECT_NE(std::find(types.begin(), types.end(), TypeObject(Fix(kType_Fixture_Square))), types.end());
    // Object is the root of the fixture's classes but belongs to another assembly, so it must not
    // be listed.
    EXPECT_EQ(std::find(types.begin(), types.end(), TypeObject(Sys("Object"))), types.end());
}

TEST_F(IcallAssemblyTest, TypesByNameWithinAnAssembly)
{
    ManagedObject* fixture = ZentuReflectionGetAssemblyObject(ZentuAssemblyGetByExactName("Fixture"));
    ASSERT_NE(fixture, nullptr);
    using zentu::icalls::mscorlib::Reflection::Assembly;
    // The last two arguments decide whether a failure throws and whether letter case is ignored.
    // The three calls with this name differ only in case handling, and a miss without the throw
    // flag is null.
    EXPECT_EQ(Assembly::GetType(fixture, S("Fixture.Square"), false, false), TypeObject(Fix(kType_Fixture_Square)));
    EXPECT_EQ(Assembly::GetType(fixture, S("fixture.square"), false, true), TypeObject(Fix(kType_Fixture_Square)));
    EXPECT_EQ(Assembly::GetType(fixture, S("fixture.square"), false, false), nullptr);
    // The name parser must handle generic arguments, array brackets and the by-reference mark. The
    // argument System.String is resolved although it lies outside the fixture assembly; that limit
    // applies to the outer type.
    EXPECT_EQ(Assembly::GetType(fixture, S("Fixture.Box`1[System.String]"), false, false),
              TypeObject(Fix(kType_Fixture_Box_1_String)));
    EXPECT_EQ(Assembly::GetType(fixture, S("Fixture.Square[]"), false, false),
              TypeObject(ZentuClassGetArrayClass(Fix(kType_Fixture_Square), 1)));
    EXPECT_EQ(Assembly::GetType(fixture, S("Fixture.Square&"), false, false),
              ZentuReflectionGetTypeObject(Fix(kType_Fixture_Square)->thisArgType));
    // Only the asked assembly is searched: the core library's types are not found through it.
    EXPECT_EQ(Assembly::GetType(fixture, S("System.Int32"), false, false), nullptr);
    EXPECT_EQ(Assembly::GetType(nullptr, S("Fixture.Square"), false, false), nullptr);
    EXPECT_EQ(Assembly::GetType(fixture, S("Not A [Type"), false, false), nullptr);
    // With the throw flag, an unknown name and an unparsable one give the same TypeLoadException.
    // Type.GetType differs here, as it answers the unparsable one with an ArgumentException.
    for (const char* name : {"System.Int32", "Not A [Type"})
        EXPECT_EQ(Catch([&] { Assembly::GetType(fixture, S(name), true, false); }).klass, "TypeLoadException") << name;
    EXPECT_EQ(Catch([&] { Assembly::GetType(nullptr, S("Fixture.Square"), true, false); }).klass, "TypeLoadException");
}

TEST_F(IcallAssemblyTest, FramesOfAnExceptionTrace)
{
    using Frames = zentu::icalls::mscorlib::Reflection::StackTraceFrames;
    // The exception is created but not thrown, so it has no trace yet, and the result is an empty
    // array rather than null.
    ManagedObject* exception = ZentuExceptionNewArgument("x", "y");
    EXPECT_EQ(ZentuArrayGetLength(Frames::FromException(exception, 0)), 0u); // no trace
    const ZentuMethod* methods[] = {ZentuClassGetMethodFromName(Fix(kType_Fixture_Shape), "Describe", 0, 0),
                                    ZentuClassGetMethodFromName(Fix(kType_Fixture_Shape), "Twice", 1, 0),
                                    ZentuClassGetMethodFromName(Fix(kType_Fixture_Square), "Describe", 0, 0)};
    // A trace is an array of native-sized integers that hold method pointers. The three pointers
    // have the same size as the three slots, so they are copied as one block. Storing the trace by
    // hand gives known frames without a real throw.
    ManagedArray* trace = ZentuArrayNewFromElementClass(Sys("IntPtr"), 3);
    std::memcpy(ZentuArrayGetElementAddress(trace, sizeof(void*), 0), methods, sizeof methods);
    reinterpret_cast<ZentuException*>(exception)->trace = trace;
    ManagedArray* all = Frames::FromException(exception, 0);
    ASSERT_EQ(ZentuArrayGetLength(all), 3u);
    auto frame = [](ManagedArray* frames, int i)
    { return reinterpret_cast<System_Diagnostics_StackFrame_t*>(Values<ManagedObject*>(frames)[i]); };
    // Frames keep the order of the trace. Each one's method must be the object obtained with no
    // reflected class given.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reinterpret_cast<ManagedObject*>(frame(all, i)->methodBase),
                  ZentuReflectionGetMethodObject(methods[i], nullptr))
            << i;
    // The second argument is the number of frames to skip from the front: 3 frames minus 2 leaves
    // one, which is the last entry.
    ManagedArray* last = Frames::FromException(exception, 2);
    ASSERT_EQ(ZentuArrayGetLength(last), 1u);
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(frame(last, 0)->methodBase),
              ZentuReflectionGetMethodObject(methods[2], nullptr));
    // Skipping exactly as many frames as there are, or more, gives an empty array. For 7 a plain
    // subtraction would give a length of -4, so the count has to stop at zero.
    EXPECT_EQ(ZentuArrayGetLength(Frames::FromException(exception, 3)), 0u);
    EXPECT_EQ(ZentuArrayGetLength(Frames::FromException(exception, 7)), 0u);
}

} // namespace
} // namespace zentu::test::icalls
