// Generic instantiation: structural hash and equality, type inflation, shared generic class records,
// instance classes and inflated methods (declaring class, inflated signature, shared code).
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Registration.h"
#include "libzentu/vm/TypeName.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

// Builds generic types and methods at run time and checks that an instance over a given argument
// list leads to one class or method record, however it is reached. Argument lists are interned,
// put in a context (class arguments first, method arguments second) and substituted into open
// types. The resulting generic class or method then leads to its managed class, its methods and
// its table of runtime context entries. Expected values come from the generated header's indices,
// tokens, function addresses and structs. The suite starts the runtime before its first test, as
// the lookups here read its metadata.
class GenericTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { zentu::test::StartFixtureRuntime(); }

    // These initialisers run again for each test's object, which gtest constructs after
    // SetUpTestSuite, so the runtime is already up when they look classes up. At namespace scope
    // they would run before it.
    ManagedClass* boxDefinition = ZentuClassFromTypeDefinitionIndex(kTypeDef_Fixture_Box_1);
    const ZentuType* int32Type = ZentuClassFromName(nullptr, "System", "Int32")->byvalType;
    const ZentuType* stringType = ZentuClassFromName(nullptr, "System", "String")->byvalType;

    // Box's parameter T as a VAR occurrence.
    ZentuType Var(bool byRef = false) const
    {
        const ZentuGenericContainer* container = ZentuMetadataGetGenericContainer(boxDefinition->genericContainerIndex);
        ZentuType var{};
        // The index counts through the metadata's whole parameter table, not from zero within the
        // container, so Box's first parameter is genericParameterStart itself.
        var.data.genericParameterIndex = container->genericParameterStart;
        var.attrs = ZentuTypeAttrWord(kZentuTypeVar, 0, byRef);
        return var;
    }
};

TEST_F(GenericTest, InflatingAnInstanceOverAParameterSharesTheGenericClass)
{
    // Box<T> is put together by hand with its own parameter as the argument, so inflation has to
    // replace a T inside an argument list, not only one standing alone. The records point at each
    // other on the stack, so they stay in scope until both inflations are done.
    ZentuType var = Var();
    const ZentuType* arguments[] = {&var};
    ZentuGenericInst openInst{1, arguments};
    ZentuGenericClass open{kTypeDef_Fixture_Box_1, {&openInst, nullptr}, nullptr};
    ZentuType boxOfT{};
    boxOfT.data.genericClass = &open;
    boxOfT.attrs = ZentuTypeAttrWord(kZentuTypeGenericInst);

    // A VAR takes its value from the first list, the class arguments. The second, for method
    // arguments, stays null because nothing in Box<T> refers to a method's parameter.
    const ZentuGenericContext context{ZentuGenericInstIntern({int32Type}), nullptr};
    const ZentuType* first = ZentuInflateType(&boxOfT, &context);
    const ZentuType* second = ZentuInflateType(&boxOfT, &context);
    // Each inflation returns a type record of its own, so types are compared with ZentuTypeEquals
    // and not by address. The generic class inside is shared, so that one can be compared by
    // address.
    EXPECT_NE(first, second);
    EXPECT_TRUE(ZentuTypeEquals(first, second));
    EXPECT_EQ(ZentuTypeHash(first), ZentuTypeHash(second));
    EXPECT_EQ(first->data.genericClass, second->data.genericClass);
    // It is the registration's Box<int>.
    EXPECT_TRUE(ZentuTypeEquals(first, ZentuMetadataGetTypeFromTypeIndex(kType_Fixture_Box_1_Int32)));
    // The sharing reaches the generated registration too: inflating Box<T> over int finds the
    // record registered for Box<int> instead of adding a second one, which would lead to a second
    // class for the same type.
    EXPECT_EQ(first->data.genericClass,
              ZentuMetadataGetTypeFromTypeIndex(kType_Fixture_Box_1_Int32)->data.genericClass);
    EXPECT_EQ(ZentuGenericClassGetClass(first->data.genericClass),
              ZentuGenericClassGetClass(second->data.genericClass));
}

TEST_F(GenericTest, ParametersInflateByKindAndContext)
{
    const ZentuGenericContext classOnly{ZentuGenericInstIntern({stringType}), nullptr};
    ZentuType mvar{};
    mvar.data.genericParameterIndex = 0;
    mvar.attrs = ZentuTypeAttrWord(kZentuTypeMVar);
    // With no method arguments in the context an MVAR comes back as the very same record, neither
    // copied nor refused. Inflating a generic method's signature over its class arguments depends
    // on this: the method's own parameters stay open.
    EXPECT_EQ(ZentuInflateType(&mvar, &classOnly), &mvar);

    // By-ref belongs to the occurrence of T, not to the argument. The argument here is plain
    // string, and T& over it must give string&, so the flag has to be carried from the parameter
    // to the result.
    ZentuType byRefVar = Var(true);
    const ZentuType* inflated = ZentuInflateType(&byRefVar, &classOnly);
    EXPECT_EQ(ZentuTypeGetKind(inflated), kZentuTypeString);
    EXPECT_TRUE(ZentuTypeIsByRef(inflated));

    ZentuType a = Var(), b = Var();
    b.data.genericParameterIndex += 1;
    // The hash leaves the parameter index out, so two different parameters collide and equality
    // has to tell them apart. Equal hashes never prove equal types; the rule runs the other way
    // only, equal types hash alike.
    EXPECT_EQ(ZentuTypeHash(&a), ZentuTypeHash(&b));
    EXPECT_FALSE(ZentuTypeEquals(&a, &b));

    ManagedClass* int32 = ZentuClassFromType(int32Type);
    // The rank is part of an array type's identity: int[,] and int[,,] share an element type and
    // still differ.
    EXPECT_FALSE(
        ZentuTypeEquals(ZentuClassGetArrayClass(int32, 2)->byvalType, ZentuClassGetArrayClass(int32, 3)->byvalType));
    EXPECT_TRUE(
        ZentuTypeEquals(ZentuClassGetArrayClass(int32, 2)->byvalType, ZentuClassGetArrayClass(int32, 2)->byvalType));

    // Kinds outside the signature set are equal to nothing, themselves included.
    ZentuType end{};
    // The same address is on both sides and the answer is still false, so ZentuTypeEquals cannot
    // open with a same-pointer shortcut that holds for every kind.
    EXPECT_FALSE(ZentuTypeEquals(&end, &end));
}

TEST_F(GenericTest, InstanceClassesAndTheirMethods)
{
    ManagedClass* boxOfInt = ZentuTypeFromIndex(kType_Fixture_Box_1_Int32);
    ManagedClass* boxOfString = ZentuTypeFromIndex(kType_Fixture_Box_1_String);
    ManagedClass* boxOfObject = ZentuTypeFromIndex(kType_Fixture_Box_1_Object);
    // Both run shared code, yet they are separate classes: sharing stops at the method bodies and
    // does not merge type identity.
    EXPECT_NE(boxOfString, boxOfObject);
    // Class to generic class and back must end at the same record. A different address here would
    // mean that a second class had been made for Box<int>.
    EXPECT_EQ(ZentuGenericClassGetClass(boxOfInt->genericClass), boxOfInt);
    EXPECT_EQ(ZentuGenericClassGetDefinition(boxOfInt->genericClass), boxDefinition);

    struct Case
    {
        ManagedClass* klass;
        const ZentuType* returnType;
    } cases[] = {{boxOfInt, int32Type}, {boxOfString, stringType}};
    for (const Case& c : cases)
    {
        const ZentuMethod* get = ZentuClassGetMethodFromName(c.klass, "Get", 0, 0);
        ASSERT_NE(get, nullptr);
        EXPECT_EQ(get->klass, c.klass);
        // Bit value 2 marks a method record made by inflation; bit value 1 marks one that is still
        // a generic definition.
        EXPECT_TRUE(get->bits & 2u);
        EXPECT_TRUE(ZentuTypeEquals(get->returnType, c.returnType));
        const ZentuMethod* set = ZentuClassGetMethodFromName(c.klass, "Set", 1, 0);
        ASSERT_NE(set, nullptr);
        // T is replaced in parameters as well as in the return type: Box<int>.Set takes an int,
        // Box<string>.Set a string.
        EXPECT_TRUE(ZentuTypeEquals(set->parameters[0].type, c.returnType));
    }
    // Box<string> and Box<object> run the one shared body.
    const ZentuMethod* stringGet = ZentuClassGetMethodFromName(boxOfString, "Get", 0, 0);
    const ZentuMethod* objectGet = ZentuClassGetMethodFromName(boxOfObject, "Get", 0, 0);
    // The records differ although the code pointer is the same. Each keeps its own declaring class
    // and signature, which a shared body needs to learn the instance it runs for.
    EXPECT_NE(stringGet, objectGet);
    EXPECT_EQ(stringGet->methodPointer, objectGet->methodPointer);
    // Instances over reference types use the body generated for object, so the string instance is
    // expected at the Object function's address. The int instance has a body of its own.
    EXPECT_EQ(stringGet->methodPointer, reinterpret_cast<ZentuMethodPointer>(&Fixture_Box_1_Object_Get));
    EXPECT_EQ(ZentuClassGetMethodFromName(boxOfInt, "Get", 0, 0)->methodPointer,
              reinterpret_cast<ZentuMethodPointer>(&Fixture_Box_1_Int32_Get));
}

TEST_F(GenericTest, GenericMethodInstancesAreMadeOnce)
{
    const ZentuMethod* pick = ZentuMethodFromToken(kToken_Fixture_Util_Pick_T_T_SByte_String);
    ASSERT_NE(pick, nullptr);
    // Going from the record to its generic method and back returns the record itself, so the token
    // lookup and the generic method lookup agree on one instance.
    EXPECT_EQ(ZentuGenericMethodGetMethod(pick->genericMethod), pick);
    EXPECT_EQ(ZentuGenericMethodGetMethod(pick->genericMethod), ZentuGenericMethodGetMethod(pick->genericMethod));
    // Util is not generic, so the instance stays on the plain class. Its type arguments hang on
    // the method record's genericMethod, not on a generic class.
    EXPECT_EQ(pick->klass, ZentuTypeFromIndex(kType_Fixture_Util));
    EXPECT_TRUE(ZentuTypeEquals(pick->returnType, stringType));
    EXPECT_TRUE(ZentuTypeEquals(pick->parameters[1].type, stringType));
    EXPECT_EQ(pick->methodPointer, reinterpret_cast<ZentuMethodPointer>(&Fixture_Util_Pick_T_T_SByte_Object));
    // With its arguments filled in, the instance no longer counts as a generic definition, so bit
    // value 1 is clear.
    EXPECT_FALSE(pick->bits & 1u);
}

TEST_F(GenericTest, AGenericClassWithoutADefinitionRaisesNotSupported)
{
    // The argument list is a valid one, so the definition index of -1 alone causes the failure.
    ZentuGenericClass broken{-1, {ZentuGenericInstIntern({int32Type}), nullptr}, nullptr};
    std::string message;
    try
    {
        // The failure arrives as a managed exception inside the C++ wrapper, not as a null class.
        // If nothing were thrown, message would stay empty and the comparison below would fail.
        ZentuGenericClassGetClass(&broken);
    }
    catch (const ZentuExceptionWrapper& wrapper)
    {
        message = ZentuExceptionGetClassName(wrapper.ex);
    }
    EXPECT_EQ(message, "NotSupportedException");
}

TEST_F(GenericTest, NestedClassesOfGenericClassesCarryTheOuterArguments)
{
    ManagedClass* bagDefinition = ZentuClassFromTypeDefinitionIndex(kTypeDef_Fixture_Bag_1);
    ManagedClass* walkerDefinition = ZentuClassFromTypeDefinitionIndex(kTypeDef_Fixture_Bag_1_Walker);
    ASSERT_NE(walkerDefinition, nullptr);
    // The name has no arity suffix because Walker adds no parameter of its own: the one it holds
    // repeats Bag's. The suffix appears on the outer name, as in Bag`1+Walker.
    EXPECT_STREQ(walkerDefinition->name, "Walker");
    EXPECT_EQ(walkerDefinition->declaringType, bagDefinition);
    // Its own container, holding Bag's parameter under the same name.
    ASSERT_NE(walkerDefinition->genericContainerIndex, -1);
    EXPECT_NE(walkerDefinition->genericContainerIndex, bagDefinition->genericContainerIndex);
    const ZentuGenericContainer* container = ZentuMetadataGetGenericContainer(walkerDefinition->genericContainerIndex);
    ASSERT_EQ(container->typeArgc, 1);
    EXPECT_STREQ(ZentuMetadataGetString(ZentuMetadataGetGenericParameter(container->genericParameterStart)->nameIndex),
                 "T");

    ManagedClass* walkerOfInt = ZentuTypeFromIndex(kType_Fixture_Bag_1_Walker_Int32);
    ManagedClass* walkerOfString = ZentuTypeFromIndex(kType_Fixture_Bag_1_Walker_String);
    ASSERT_NE(walkerOfInt->genericClass, nullptr);
    EXPECT_EQ(walkerOfInt->genericClass->typeDefinitionIndex, kTypeDef_Fixture_Bag_1_Walker);
    EXPECT_STREQ(walkerOfInt->name, "Walker");
    // The declaring type of Walker<int> is the open definition of Bag, not Bag<int>. Code that
    // needs the outer arguments has to take them from the nested instance's own generic class.
    EXPECT_EQ(walkerOfInt->declaringType, bagDefinition);
    // The class argument list is the outer's: the registration's record is the one ZentuGenericClassGet finds.
    EXPECT_EQ(ZentuGenericClassGet(kTypeDef_Fixture_Bag_1_Walker, ZentuGenericInstIntern({int32Type})),
              walkerOfInt->genericClass);
    EXPECT_EQ(ZentuGenericClassGet(kTypeDef_Fixture_Bag_1_Walker, ZentuGenericInstIntern({stringType})),
              walkerOfString->genericClass);

    // Members: Bag<T> becomes Bag<int>, T becomes int; the laid-out offsets are the generated struct's.
    ZentuField* bag = ZentuClassGetFieldFromName(walkerOfInt, "m_Bag");
    ZentuField* last = ZentuClassGetFieldFromName(walkerOfInt, "m_Last");
    ASSERT_NE(bag, nullptr);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(ZentuTypeGetKind(bag->type), kZentuTypeGenericInst);
    // The field's type is checked in two parts, definition and argument list: m_Bag is declared as
    // Bag<T> and must come out as Bag over exactly {int}.
    EXPECT_EQ(bag->type->data.genericClass->typeDefinitionIndex, kTypeDef_Fixture_Bag_1);
    EXPECT_TRUE(
        ZentuGenericInstEquals(bag->type->data.genericClass->context.classInst, ZentuGenericInstIntern({int32Type})));
    EXPECT_TRUE(ZentuTypeEquals(last->type, int32Type));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof" // the generated structs derive from the object header
    // Bodies written in C++ reach fields through the generated struct, while the runtime uses the
    // offset it laid out itself. If the two disagreed, each side would read different bytes of the
    // same object.
    EXPECT_EQ(last->offset, static_cast<int32_t>(offsetof(Fixture_Bag_1_Walker_Int32_t, m_Last)));
#pragma GCC diagnostic pop
    // The size covers the whole object, header included, because the generated struct derives from
    // the object header.
    EXPECT_EQ(walkerOfInt->instanceSize, sizeof(Fixture_Bag_1_Walker_Int32_t));

    const ZentuMethod* intLast = ZentuClassGetMethodFromName(walkerOfInt, "Last", 0, 0);
    const ZentuMethod* stringLast = ZentuClassGetMethodFromName(walkerOfString, "Last", 0, 0);
    ASSERT_NE(intLast, nullptr);
    ASSERT_NE(stringLast, nullptr);
    EXPECT_TRUE(ZentuTypeEquals(intLast->returnType, int32Type));
    EXPECT_TRUE(ZentuTypeEquals(stringLast->returnType, stringType));
    EXPECT_EQ(intLast->methodPointer, reinterpret_cast<ZentuMethodPointer>(&Fixture_Bag_1_Walker_Int32_Last));
    EXPECT_EQ(stringLast->methodPointer, reinterpret_cast<ZentuMethodPointer>(&Fixture_Bag_1_Walker_Object_Last));
    // Looking a method up by token and by name on the class must end at the same record, not
    // merely at equal ones.
    EXPECT_EQ(ZentuMethodFromToken(kToken_Fixture_Bag_1_Walker_String_Last), stringLast);

    // Names: the declaring class is written without its arguments, the instance's go after the nested name.
    const std::string intName = ZentuTypeGetName(int32Type, kTypeNameFormatAssemblyQualified);
    const std::string dogName = ZentuTypeGetName(ZentuClassFromTypeDefinitionIndex(kTypeDef_Fixture_Dog)->byvalType,
                                                 kTypeNameFormatAssemblyQualified);
    // Cutting the 11 characters of "Fixture.Dog" off Dog's qualified name leaves just the assembly
    // part. The expected names below can then be put together without spelling out the assembly's
    // identity.
    const std::string fixtureAssembly = dogName.substr(std::strlen("Fixture.Dog"));
    // The rows show where each format qualifies a name. FullName qualifies the argument inside the
    // double brackets but not the outer type; the assembly-qualified form adds the suffix to both.
    // An open definition shows T in the IL and reflection forms and has no argument list in
    // FullName. The trailing & comes from thisArgType, the by-ref form of the class.
    const struct
    {
        const ZentuType* type;
        TypeNameFormat format;
        std::string name;
    } names[] = {
        {walkerOfInt->byvalType, kTypeNameFormatIL, "Fixture.Bag.Walker<System.Int32>"},
        {walkerOfInt->byvalType, kTypeNameFormatReflection, "Fixture.Bag`1+Walker[System.Int32]"},
        {walkerOfInt->byvalType, kTypeNameFormatFullName, "Fixture.Bag`1+Walker[[" + intName + "]]"},
        {walkerOfInt->byvalType, kTypeNameFormatAssemblyQualified,
         "Fixture.Bag`1+Walker[[" + intName + "]]" + fixtureAssembly},
        {walkerOfString->thisArgType, kTypeNameFormatIL, "Fixture.Bag.Walker<System.String>&"},
        {walkerDefinition->byvalType, kTypeNameFormatIL, "Fixture.Bag.Walker<T>"},
        {walkerDefinition->byvalType, kTypeNameFormatReflection, "Fixture.Bag`1+Walker[T]"},
        {walkerDefinition->byvalType, kTypeNameFormatFullName, "Fixture.Bag`1+Walker"},
    };
    for (const auto& n : names)
        EXPECT_EQ(ZentuTypeGetName(n.type, n.format), n.name) << n.format;
}

TEST_F(GenericTest, AGenericMethodSharedOverReferencesReadsItsOwnContext)
{
    ManagedClass* stringClass = ZentuClassFromType(stringType);
    ManagedClass* dogClass = ZentuClassFromTypeDefinitionIndex(kTypeDef_Fixture_Dog);
    const ZentuMethod* ofString = ZentuMethodFromToken(kToken_Fixture_Picker_ClassOf_String);
    const ZentuMethod* ofDog = ZentuMethodFromToken(kToken_Fixture_Picker_ClassOf_Fixture_Dog);
    ASSERT_NE(ofString, nullptr);
    ASSERT_NE(ofDog, nullptr);
    // One body, two contexts: the body's answer follows the record it is called with.
    ASSERT_EQ(ofString->methodPointer, reinterpret_cast<ZentuMethodPointer>(&Fixture_Picker_ClassOf_Object));
    ASSERT_EQ(ofDog->methodPointer, ofString->methodPointer);
    using ClassOf = intptr_t (*)(const ZentuMethod*);
    // The body is called through its raw pointer with the method record as its one argument, the
    // hidden one that generated calls pass. The same address answers String when handed ofString
    // and Dog when handed ofDog, so passing the wrong record would give a wrong class without any
    // error.
    EXPECT_EQ(reinterpret_cast<ClassOf>(ofString->methodPointer)(ofString), reinterpret_cast<intptr_t>(stringClass));
    EXPECT_EQ(reinterpret_cast<ClassOf>(ofDog->methodPointer)(ofDog), reinterpret_cast<intptr_t>(dogClass));

    // The entries in the order declared: class T, type T[], method Picker.Echo<T>, method Bag<T>.MakeWalker.
    ASSERT_NE(ofString->rgctxData, nullptr);
    // Entry 1 is declared as T[] and is already inflated in the instance's table: string[] for
    // ofString, Dog[] for ofDog.
    const ZentuType* arrayOfString = ZentuMethodGetRgctxType(ofString, 1);
    EXPECT_EQ(ZentuTypeGetKind(arrayOfString), kZentuTypeSzArray);
    EXPECT_TRUE(ZentuTypeEquals(arrayOfString->data.elementType, stringType));
    EXPECT_EQ(ZentuClassFromType(ZentuMethodGetRgctxType(ofDog, 1)->data.elementType), dogClass);
    // Kind 3: the generic method entry re-inflated with the caller's context, the one record of that instance.
    const ZentuMethod* echo = ZentuMethodGetRgctxMethod(ofString, 2);
    // Compared by address: the entry must be the record the token gives, not an equal copy, or
    // Echo<string> would exist twice.
    EXPECT_EQ(echo, ZentuMethodFromToken(kToken_Fixture_Picker_Echo_T_String));
    EXPECT_EQ(echo->methodPointer, reinterpret_cast<ZentuMethodPointer>(&Fixture_Picker_Echo_T_Object));
    const ZentuMethod* dogEcho = ZentuMethodGetRgctxMethod(ofDog, 2);
    EXPECT_NE(dogEcho, echo);
    EXPECT_TRUE(ZentuTypeEquals(dogEcho->returnType, dogClass->byvalType));
    // The class argument list is null because Picker is not generic; Dog goes in the method list.
    // Building the instance from its definition this way must find the record the context entry
    // already produced.
    EXPECT_EQ(dogEcho, ZentuGenericMethodGetMethod(
                           ZentuGetGenericMethod(ZentuMethodFromDefinitionIndex(kMethod_Fixture_Picker_Echo_T), nullptr,
                                                 ZentuGenericInstIntern({dogClass->byvalType}))));
    // A method of a generic class instance: Bag<T>.MakeWalker over the caller's T.
    const ZentuMethod* makeWalker = ZentuMethodGetRgctxMethod(ofString, 3);
    ASSERT_NE(makeWalker->klass->genericClass, nullptr);
    // Here the caller's method argument becomes a class argument: ClassOf<string> names
    // Bag<T>.MakeWalker, so the entry's class has to be Bag<string>, the same class an explicit
    // lookup finds.
    EXPECT_EQ(makeWalker->klass, ZentuGenericClassGetClass(ZentuGenericClassGet(kTypeDef_Fixture_Bag_1,
                                                                                ZentuGenericInstIntern({stringType}))));
    EXPECT_TRUE(
        ZentuTypeEquals(makeWalker->returnType, ZentuMetadataGetTypeFromTypeIndex(kType_Fixture_Bag_1_Walker_String)));

    // The definition record lists four entries; a method that declares none has -1 / 0 and no context.
    const ZentuMethodDefinition* definition = ZentuMetadataGetMethodDefinition(kMethod_Fixture_Picker_ClassOf);
    EXPECT_EQ(definition->rgctxCount, 4);
    EXPECT_NE(definition->rgctxStartIndex, -1);
    const ZentuMethodDefinition* echoDefinition = ZentuMetadataGetMethodDefinition(kMethod_Fixture_Picker_Echo_T);
    EXPECT_EQ(echoDefinition->rgctxStartIndex, -1);
    EXPECT_EQ(echoDefinition->rgctxCount, 0);
    EXPECT_EQ(echo->rgctxData, nullptr);
    EXPECT_EQ(ZentuMethodFromToken(kToken_Fixture_Util_Pick_T_T_SByte_String)->rgctxData, nullptr);
    // The definition is still readable on the instance.
    EXPECT_EQ(ofString->methodDefinition, definition);
}

TEST_F(GenericTest, RuntimeGenericContextsInflateByKindAndIndex)
{
    const ZentuMethodDefinition* definition = ZentuMetadataGetMethodDefinition(kMethod_Fixture_Picker_ClassOf);
    const ZentuGenericContext overInt{nullptr, ZentuGenericInstIntern({int32Type})};
    // Either sign of an empty range gives null: a start of -1 even with a count of 4, and a count
    // of 0 even with a valid start. Methods and classes that declare no entries therefore end up
    // with a null table.
    EXPECT_EQ(ZentuInflateRgctx(-1, 4, &overInt), nullptr);
    EXPECT_EQ(ZentuInflateRgctx(definition->rgctxStartIndex, 0, &overInt), nullptr);
    // Value-type arguments too: each entry of its kind.
    void** data = ZentuInflateRgctx(definition->rgctxStartIndex, 2, &overInt);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[0], ZentuClassFromType(int32Type));
    // The class in slot 0 can be compared by address, but a type may be a separate record with
    // equal content, so this one is compared by structure. The array class of rank 1 stands for
    // int[].
    EXPECT_TRUE(ZentuTypeEquals(static_cast<const ZentuType*>(data[1]),
                                ZentuClassGetArrayClass(ZentuClassFromType(int32Type), 1)->byvalType));
    // The type entries of Bag<T>'s definition as well.
    const ZentuTypeDefinition* bag = ZentuMetadataGetTypeDefinition(kTypeDef_Fixture_Bag_1);
    EXPECT_EQ(bag->rgctxCount, 3);
    EXPECT_EQ(ZentuMetadataGetTypeDefinition(kTypeDef_Fixture_Dog)->rgctxStartIndex, -1);
    EXPECT_EQ(ZentuMetadataGetTypeDefinition(kTypeDef_Fixture_Dog)->rgctxCount, 0);
}

TEST_F(GenericTest, GenericInstanceClassesHaveTheirTypesContext)
{
    ManagedClass* bagOfInt = ZentuTypeFromIndex(kType_Fixture_Bag_1_Int32);
    ManagedClass* bagOfString = ZentuTypeFromIndex(kType_Fixture_Bag_1_String);
    const struct
    {
        ManagedClass* bag;
        const ZentuType* argument;
        int32_t walkerType;
    } cases[] = {{bagOfInt, int32Type, kType_Fixture_Bag_1_Walker_Int32},
                 {bagOfString, stringType, kType_Fixture_Bag_1_Walker_String}};
    for (const auto& c : cases)
    {
        ASSERT_NE(c.bag->rgctxData, nullptr);
        // Bag's three entries in order are the class T, the type T[] and the class of its nested
        // Walker over T. For Bag<int> that gives Int32, int[] and Walker<int>.
        EXPECT_EQ(ZentuClassGetRgctxClass(c.bag, 0), ZentuClassFromType(c.argument));
        const ZentuType* array = ZentuClassGetRgctxType(c.bag, 1);
        EXPECT_EQ(ZentuTypeGetKind(array), kZentuTypeSzArray);
        EXPECT_TRUE(ZentuTypeEquals(array->data.elementType, c.argument));
        EXPECT_EQ(ZentuClassGetRgctxClass(c.bag, 2), ZentuTypeFromIndex(c.walkerType));
    }
    // Each instance keeps a table of its own; one table shared between instances would hand
    // Bag<string> the walker of Bag<int>.
    EXPECT_NE(ZentuClassGetRgctxClass(bagOfInt, 2), ZentuClassGetRgctxClass(bagOfString, 2));
    // Walker declares no context of its own.
    ManagedClass* walker = ZentuTypeFromIndex(kType_Fixture_Bag_1_Walker_Int32);
    EXPECT_EQ(walker->rgctxData, nullptr);
}

TEST_F(GenericTest, ReadingAContextEntryWrongIsAFault)
{
    const ZentuMethod* ofString = ZentuMethodFromToken(kToken_Fixture_Picker_ClassOf_String);
    // EXPECT_DEATH runs the call in a child process and matches its error output, so the abort
    // does not end the suite. With 4 entries the valid indices are 0 to 3, and 4 is the first one
    // outside.
    EXPECT_DEATH(ZentuMethodGetRgctxClass(ofString, 4),
                 "zentu: runtime generic context entry index 4 is outside its table of 4");
    // The slots carry no type, so the accessor checks the declared kind. Entry 0 is a class (kind
    // 2); without the check its pointer would be read as a type record (kind 1).
    EXPECT_DEATH(ZentuMethodGetRgctxType(ofString, 0),
                 "zentu: runtime generic context entry 0 is of kind 2, read as kind 1");
    // A method without a context counts as a table of 0 entries, so index 0 is already outside and
    // gets the same message instead of a read through null.
    EXPECT_DEATH(ZentuMethodGetRgctxType(ZentuMethodFromToken(kToken_Fixture_Util_Pick_T_T_SByte_String), 0),
                 "runtime generic context entry index 0 is outside its table of 0");
    EXPECT_DEATH(ZentuClassGetRgctxClass(ZentuTypeFromIndex(kType_Fixture_Bag_1_Walker_Int32), 0),
                 "outside its table of 0");
}

TEST_F(GenericTest, GenericContainersKnowTheirOwnerAndParameters)
{
    ManagedClass* walker = ZentuClassFromTypeDefinitionIndex(kTypeDef_Fixture_Bag_1_Walker);
    const ZentuGenericContainer* walkerContainer = ZentuMetadataGetGenericContainer(walker->genericContainerIndex);
    EXPECT_EQ(ZentuGenericContainerGetOwnerClass(walkerContainer), walker);
    const ZentuGenericParameter* t = ZentuGenericContainerGetParameter(walkerContainer, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(ZentuMetadataGetString(t->nameIndex), "T");
    // The reverse of the lookup: from the parameter's record back to its index in the whole table,
    // which for the first parameter is the container's start.
    EXPECT_EQ(ZentuGetGenericParameterIndex(t), walkerContainer->genericParameterStart);
    // The container holds one parameter, so 1 is just past the end. A bad position gives null
    // here, whereas a bad context entry index ends the process.
    EXPECT_EQ(ZentuGenericContainerGetParameter(walkerContainer, 1), nullptr);
    EXPECT_EQ(ZentuGenericContainerGetParameter(walkerContainer, -1), nullptr);
    // A method's container belongs to the method's declaring class.
    const ZentuMethodDefinition* classOf = ZentuMetadataGetMethodDefinition(kMethod_Fixture_Picker_ClassOf);
    const ZentuGenericContainer* methodContainer = ZentuMetadataGetGenericContainer(classOf->genericContainerIndex);
    // isMethod decides how the owner is found: a method's container names a method, and the owner
    // class is reached through that method's declaring class.
    EXPECT_NE(methodContainer->isMethod, 0);
    EXPECT_EQ(ZentuGenericContainerGetOwnerClass(methodContainer),
              ZentuClassFromTypeDefinitionIndex(kTypeDef_Fixture_Picker));
}

TEST_F(GenericTest, AGenericMethodOfAnInstanceClassStaysAGenericDefinition)
{
    ManagedClass* bagOfInt = ZentuTypeFromIndex(kType_Fixture_Bag_1_Int32);
    const ZentuMethod* convert = ZentuClassGetMethodFromName(bagOfInt, "Convert", 1, 0);
    ASSERT_NE(convert, nullptr);
    EXPECT_EQ(convert->bits, 3); // inflated, and generic
    EXPECT_EQ(convert->klass, bagOfInt);
    EXPECT_TRUE(ZentuTypeEquals(convert->parameters[0].type, int32Type));
    // Bag<int> supplies the class's T but nothing for Convert's own parameter. The argument type
    // therefore becomes int while the return type remains an open MVAR.
    EXPECT_EQ(ZentuTypeGetKind(convert->returnType), kZentuTypeMVar);
    // Its context is the class's; its container the definition's, owned by the method.
    ASSERT_NE(ZentuMethodGetGenericContext(convert), nullptr);
    // A context is present because the class is an instance, but its method list stays null until
    // Convert itself is given arguments.
    EXPECT_EQ(ZentuMethodGetGenericContext(convert)->methodInst, nullptr);
    const ZentuMethod* definition = ZentuMethodFromDefinitionIndex(kMethod_Fixture_Bag_1_Convert_T);
    EXPECT_EQ(ZentuMethodGetGenericContainer(convert), ZentuMethodGetGenericContainer(definition));
    ASSERT_NE(ZentuMethodGetGenericContainer(definition), nullptr);
    // For a method's container ownerIndex is a method definition index, not a type definition
    // index.
    EXPECT_EQ(ZentuMethodGetGenericContainer(definition)->ownerIndex, kMethod_Fixture_Bag_1_Convert_T);
    EXPECT_EQ(convert->rgctxData, nullptr);
}

} // namespace
