// Reflection objects: one object per record (and per structurally equal type), the fields written,
// the method object kinds, and custom attribute sets.
#include <cstring>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace {

class ReflectionTest : public testing::Test {
protected:
    static void SetUpTestSuite() { zentu::test::StartFixtureRuntime(); }
};

template <typename T> T Word(ManagedObject* object, int index)
{
    T value;
    std::memcpy(&value, reinterpret_cast<uint8_t*>(object) + sizeof(ManagedObject) + static_cast<size_t>(index) * sizeof(void*), sizeof value);
    return value;
}

TEST_F(ReflectionTest, OneObjectPerRecordAndPerEqualType)
{
    ManagedClass* dog = ZentuTypeFromIndex(kType_Fixture_Dog);
    ManagedObject* type = ZentuReflectionGetTypeObject(dog->byvalType);
    ZentuGcCollect();
    EXPECT_EQ(ZentuReflectionGetTypeObject(dog->byvalType), type);
    EXPECT_STREQ(type->klass->name, "MonoType");
    EXPECT_EQ(Word<const ZentuType*>(type, 0), dog->byvalType);
    // A separate but equal type record gives the same object; the by-reference form another.
    ZentuType copy = *dog->byvalType;
    EXPECT_EQ(ZentuReflectionGetTypeObject(&copy), type);
    EXPECT_NE(ZentuReflectionGetTypeObject(dog->thisArgType), type);

    const ZentuAssemblyDefinition* assembly = ZentuMetadataGetAssemblyDefinition(dog->image->assemblyIndex);
    EXPECT_EQ(ZentuReflectionGetAssemblyObject(assembly), ZentuReflectionGetAssemblyObject(assembly));
}

TEST_F(ReflectionTest, FieldObjectsPerFieldAndReflectedClass)
{
    ManagedClass* animal = ZentuTypeFromIndex(kType_Fixture_Animal);
    ManagedClass* dog = ZentuTypeFromIndex(kType_Fixture_Dog);
    ZentuField* legs = ZentuClassGetFieldFromName(animal, "m_Legs");
    ManagedObject* viaAnimal = ZentuReflectionGetFieldObject(animal, legs);
    EXPECT_EQ(ZentuReflectionGetFieldObject(animal, legs), viaAnimal);
    EXPECT_NE(ZentuReflectionGetFieldObject(dog, legs), viaAnimal);
    auto* field = reinterpret_cast<System_Reflection_MonoField_t*>(viaAnimal);
    EXPECT_EQ(reinterpret_cast<ManagedClass*>(field->klass), animal);
    EXPECT_EQ(reinterpret_cast<const ZentuField*>(field->fhandle), legs);
    EXPECT_EQ(ZentuStringGetLength(field->name), 6);
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(field->type), ZentuReflectionGetTypeObject(legs->type));
    EXPECT_EQ(field->attrs, ZentuTypeGetAttrs(legs->type));
}

TEST_F(ReflectionTest, MethodObjectKinds)
{
    struct Case {
        const ZentuMethod* method;
        const char* className;
    } cases[] = {
        {ZentuMethodFromToken(kToken_Fixture_Dog_Speak), "MonoMethod"},
        {ZentuMethodFromToken(kToken_Fixture_Dog_ctor), "MonoCMethod"},
        {ZentuMethodFromToken(kToken_Fixture_Util_Pick__String), "MonoGenericMethod"},
        {ZentuClassGetMethodFromName(ZentuTypeFromIndex(kType_Fixture_Box_1__Int32), "Get", 0, 0), "MonoGenericMethod"},
        {ZentuClassGetMethodFromName(ZentuTypeFromIndex(kType_System_Collections_Generic_List_1__Int32), ".ctor", 0, 0), "MonoGenericCMethod"},
    };
    for (const Case& c : cases) {
        if (!c.method) {
            ADD_FAILURE() << c.className << ": no method";
            continue;
        }
        ManagedObject* object = ZentuReflectionGetMethodObject(c.method, nullptr);
        EXPECT_STREQ(object->klass->name, c.className);
        EXPECT_EQ(ZentuReflectionGetMethodObject(c.method, nullptr), object) << c.className;
        EXPECT_EQ(ZentuReflectionGetMethodObject(c.method, c.method->klass), object) << c.className;
        EXPECT_EQ(Word<const ZentuMethod*>(object, 0), c.method);
        EXPECT_EQ(Word<ManagedObject*>(object, 2), ZentuReflectionGetTypeObject(c.method->klass->byvalType));
    }
    // A plain method reflected through a subclass is another object; an inflated one ignores the class.
    const ZentuMethod* feed = ZentuMethodFromToken(kToken_Fixture_Animal_Feed);
    EXPECT_NE(ZentuReflectionGetMethodObject(feed, ZentuTypeFromIndex(kType_Fixture_Dog)), ZentuReflectionGetMethodObject(feed, nullptr));
    const ZentuMethod* pick = ZentuMethodFromToken(kToken_Fixture_Util_Pick__String);
    EXPECT_EQ(ZentuReflectionGetMethodObject(pick, ZentuTypeFromIndex(kType_Fixture_Dog)), ZentuReflectionGetMethodObject(pick, nullptr));
}

TEST_F(ReflectionTest, CustomAttributeSets)
{
    ManagedClass* marker = ZentuTypeFromIndex(kType_Fixture_MarkerAttribute);
    const ZentuCustomAttributeSet* set = ZentuClassGetCustomAttributeSet(ZentuTypeFromIndex(kType_Fixture_Animal));
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(ZentuCustomAttributeSetHasAttribute(set, marker));
    EXPECT_FALSE(ZentuCustomAttributeSetHasAttribute(set, ZentuTypeFromIndex(kType_Fixture_Dog)));
    EXPECT_EQ(ZentuClassGetCustomAttributeSet(ZentuTypeFromIndex(kType_Fixture_Holder)), nullptr);
    EXPECT_FALSE(ZentuCustomAttributeSetHasAttribute(nullptr, marker));
}

} // namespace
