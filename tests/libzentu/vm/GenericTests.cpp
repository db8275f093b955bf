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
#include "tests/libzentu/vm/FixtureRuntime.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace {

class GenericTest : public testing::Test {
protected:
    static void SetUpTestSuite() { zentu::test::StartFixtureRuntime(); }

    ManagedClass* boxDefinition = ZentuClassFromTypeDefinitionIndex(kTypeDef_Fixture_Box_1);
    const ZentuType* int32Type = ZentuClassFromName(nullptr, "System", "Int32")->byvalType;
    const ZentuType* stringType = ZentuClassFromName(nullptr, "System", "String")->byvalType;

    // Box's parameter T as a VAR occurrence.
    ZentuType Var(bool byRef = false) const
    {
        const ZentuGenericContainer* container = ZentuMetadataGetGenericContainer(boxDefinition->genericContainerIndex);
        ZentuType var{};
        var.data.genericParameterIndex = container->genericParameterStart;
        var.attrs = ZentuTypeAttrWord(kZentuTypeVar, 0, byRef);
        return var;
    }
};

TEST_F(GenericTest, InflatingAnInstanceOverAParameterSharesTheGenericClass)
{
    ZentuType var = Var();
    const ZentuType* arguments[] = {&var};
    ZentuGenericInst openInst{1, arguments};
    ZentuGenericClass open{kTypeDef_Fixture_Box_1, {&openInst, nullptr}, nullptr};
    ZentuType boxOfT{};
    boxOfT.data.genericClass = &open;
    boxOfT.attrs = ZentuTypeAttrWord(kZentuTypeGenericInst);

    const ZentuGenericContext context{ZentuGenericInstIntern({int32Type}), nullptr};
    const ZentuType* first = ZentuInflateType(&boxOfT, &context);
    const ZentuType* second = ZentuInflateType(&boxOfT, &context);
    EXPECT_NE(first, second);
    EXPECT_TRUE(ZentuTypeEquals(first, second));
    EXPECT_EQ(ZentuTypeHash(first), ZentuTypeHash(second));
    EXPECT_EQ(first->data.genericClass, second->data.genericClass);
    // It is the registration's Box<int>.
    EXPECT_TRUE(ZentuTypeEquals(first, ZentuMetadataGetTypeFromTypeIndex(kType_Fixture_Box_1__Int32)));
    EXPECT_EQ(first->data.genericClass, ZentuMetadataGetTypeFromTypeIndex(kType_Fixture_Box_1__Int32)->data.genericClass);
    EXPECT_EQ(ZentuGenericClassGetClass(first->data.genericClass), ZentuGenericClassGetClass(second->data.genericClass));
}

TEST_F(GenericTest, ParametersInflateByKindAndContext)
{
    const ZentuGenericContext classOnly{ZentuGenericInstIntern({stringType}), nullptr};
    ZentuType mvar{};
    mvar.data.genericParameterIndex = 0;
    mvar.attrs = ZentuTypeAttrWord(kZentuTypeMVar);
    EXPECT_EQ(ZentuInflateType(&mvar, &classOnly), &mvar);

    ZentuType byRefVar = Var(true);
    const ZentuType* inflated = ZentuInflateType(&byRefVar, &classOnly);
    EXPECT_EQ(ZentuTypeGetKind(inflated), kZentuTypeString);
    EXPECT_TRUE(ZentuTypeIsByRef(inflated));

    ZentuType a = Var(), b = Var();
    b.data.genericParameterIndex += 1;
    EXPECT_EQ(ZentuTypeHash(&a), ZentuTypeHash(&b));
    EXPECT_FALSE(ZentuTypeEquals(&a, &b));

    ManagedClass* int32 = ZentuClassFromType(int32Type);
    EXPECT_FALSE(ZentuTypeEquals(ZentuClassGetArrayClass(int32, 2)->byvalType, ZentuClassGetArrayClass(int32, 3)->byvalType));
    EXPECT_TRUE(ZentuTypeEquals(ZentuClassGetArrayClass(int32, 2)->byvalType, ZentuClassGetArrayClass(int32, 2)->byvalType));

    // Kinds outside the signature set are equal to nothing, themselves included.
    ZentuType end{};
    EXPECT_FALSE(ZentuTypeEquals(&end, &end));
}

TEST_F(GenericTest, InstanceClassesAndTheirMethods)
{
    ManagedClass* boxOfInt = ZentuTypeFromIndex(kType_Fixture_Box_1__Int32);
    ManagedClass* boxOfString = ZentuTypeFromIndex(kType_Fixture_Box_1__String);
    ManagedClass* boxOfObject = ZentuTypeFromIndex(kType_Fixture_Box_1__Object);
    EXPECT_NE(boxOfString, boxOfObject);
    EXPECT_EQ(ZentuGenericClassGetClass(boxOfInt->genericClass), boxOfInt);
    EXPECT_EQ(ZentuGenericClassGetDefinition(boxOfInt->genericClass), boxDefinition);

    struct Case {
        ManagedClass* klass;
        const ZentuType* returnType;
    } cases[] = {{boxOfInt, int32Type}, {boxOfString, stringType}};
    for (const Case& c : cases) {
        const ZentuMethod* get = ZentuClassGetMethodFromName(c.klass, "Get", 0, 0);
        ASSERT_NE(get, nullptr);
        EXPECT_EQ(get->klass, c.klass);
        EXPECT_TRUE(get->bits & 2u);
        EXPECT_TRUE(ZentuTypeEquals(get->returnType, c.returnType));
        const ZentuMethod* set = ZentuClassGetMethodFromName(c.klass, "Set", 1, 0);
        ASSERT_NE(set, nullptr);
        EXPECT_TRUE(ZentuTypeEquals(set->parameters[0].type, c.returnType));
    }
    // Box<string> and Box<object> run the one shared body.
    const ZentuMethod* stringGet = ZentuClassGetMethodFromName(boxOfString, "Get", 0, 0);
    const ZentuMethod* objectGet = ZentuClassGetMethodFromName(boxOfObject, "Get", 0, 0);
    EXPECT_NE(stringGet, objectGet);
    EXPECT_EQ(stringGet->methodPointer, objectGet->methodPointer);
    EXPECT_EQ(stringGet->methodPointer, reinterpret_cast<ZentuMethodPointer>(&Fixture_Box_1__Object_Get));
    EXPECT_EQ(ZentuClassGetMethodFromName(boxOfInt, "Get", 0, 0)->methodPointer, reinterpret_cast<ZentuMethodPointer>(&Fixture_Box_1__Int32_Get));
}

TEST_F(GenericTest, GenericMethodInstancesAreMadeOnce)
{
    const ZentuMethod* pick = ZentuMethodFromToken(kToken_Fixture_Util_Pick__String);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(ZentuGenericMethodGetMethod(pick->genericMethod), pick);
    EXPECT_EQ(ZentuGenericMethodGetMethod(pick->genericMethod), ZentuGenericMethodGetMethod(pick->genericMethod));
    EXPECT_EQ(pick->klass, ZentuTypeFromIndex(kType_Fixture_Util));
    EXPECT_TRUE(ZentuTypeEquals(pick->returnType, stringType));
    EXPECT_TRUE(ZentuTypeEquals(pick->parameters[1].type, stringType));
    EXPECT_EQ(pick->methodPointer, reinterpret_cast<ZentuMethodPointer>(&Fixture_Util_Pick__Object));
    EXPECT_FALSE(pick->bits & 1u);
}

TEST_F(GenericTest, AGenericClassWithoutADefinitionRaisesNotSupported)
{
    ZentuGenericClass broken{-1, {ZentuGenericInstIntern({int32Type}), nullptr}, nullptr};
    std::string message;
    try {
        ZentuGenericClassGetClass(&broken);
    } catch (const ZentuExceptionWrapper& wrapper) {
        message = ZentuExceptionGetClassName(wrapper.ex);
    }
    EXPECT_EQ(message, "NotSupportedException");
}

} // namespace
