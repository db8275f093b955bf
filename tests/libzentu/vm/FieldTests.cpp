// Field and method queries: kinds of fields, value access by type kind, literal and static values,
// attributes, parameter defaults.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Object.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace {

class FieldTest : public testing::Test {
protected:
    static void SetUpTestSuite() { zentu::test::StartFixtureRuntime(); }
    ManagedClass* animal = ZentuTypeFromIndex(kType_Fixture_Animal);
    ZentuField* Field(ManagedClass* klass, const char* name) { return ZentuClassGetFieldFromName(klass, name); }
};

std::string Text(ManagedObject* s)
{
    auto* string = reinterpret_cast<ManagedString*>(s);
    return string ? zentu::utils::ZentuUtf16ToUtf8(string->chars, string->length) : std::string("<null>");
}

TEST_F(FieldTest, KindsOfFields)
{
    struct Case {
        const char* name;
        bool instance;
        bool normalStatic;
        bool threadStatic;
    } cases[] = {
        {"m_Legs", true, false, false},
        {"s_Count", false, true, false},
        {"MaxLegs", false, false, false},
        {"Kingdom", false, false, false},
    };
    for (const Case& c : cases) {
        ZentuField* field = Field(animal, c.name);
        ASSERT_NE(field, nullptr) << c.name;
        EXPECT_EQ(ZentuFieldIsInstance(field), c.instance) << c.name;
        EXPECT_EQ(ZentuFieldIsNormalStatic(field), c.normalStatic) << c.name;
        EXPECT_EQ(ZentuFieldIsThreadStatic(field), c.threadStatic) << c.name;
    }
}

TEST_F(FieldTest, InstanceValuesByKind)
{
    ManagedObject* dog = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog));
    int32_t legs = 3;
    ZentuFieldSetValue(dog, Field(animal, "m_Legs"), &legs);
    ManagedString* name = ZentuStringNewFromCString("Rex");
    ZentuFieldSetValue(dog, Field(animal, "m_Name"), name);
    Fixture_Point_t position{1.5f, -2.0f};
    ZentuFieldSetValue(dog, Field(animal, "m_Position"), &position);
    int16_t colour = 6;
    ZentuFieldSetValue(dog, Field(ZentuTypeFromIndex(kType_Fixture_Dog), "m_Colour"), &colour);

    auto* typed = reinterpret_cast<Fixture_Dog_t*>(dog);
    EXPECT_EQ(typed->m_Legs, 3);
    EXPECT_EQ(typed->m_Name, name);
    EXPECT_EQ(typed->m_Position.y, -2.0f);
    EXPECT_EQ(typed->m_Colour, 6);

    ManagedString* read = nullptr;
    ZentuFieldGetValue(dog, Field(animal, "m_Name"), &read);
    EXPECT_EQ(read, name);
    Fixture_Point_t readPosition{};
    ZentuFieldGetValue(dog, Field(animal, "m_Position"), &readPosition);
    EXPECT_EQ(readPosition.x, 1.5f);
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(ZentuFieldGetValueObject(Field(animal, "m_Legs"), dog))), 3);
    EXPECT_EQ(ZentuFieldGetValueObject(Field(animal, "m_Name"), dog), reinterpret_cast<ManagedObject*>(name));

    // A null source writes zero.
    int64_t wide = -1;
    ZentuTypeCopyValue(ZentuClassFromName(nullptr, "System", "Int64")->byvalType, &wide, nullptr, false);
    EXPECT_EQ(wide, 0);
}

TEST_F(FieldTest, LiteralAndStaticValues)
{
    int32_t maxLegs = 0;
    ZentuFieldStaticGetValue(Field(animal, "MaxLegs"), &maxLegs);
    EXPECT_EQ(maxLegs, 8);
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(ZentuFieldGetValueObject(Field(animal, "MaxLegs"), nullptr))), 8);
    EXPECT_EQ(Text(ZentuFieldGetValueObject(Field(animal, "Kingdom"), nullptr)), "Animalia");
    int32_t count = -1;
    ZentuFieldStaticGetValue(Field(animal, "s_Count"), &count);
    EXPECT_EQ(count, 0);

    // Reading a static field as an object runs the class constructor first.
    ManagedClass* selfReading = ZentuTypeFromIndex(kType_Fixture_SelfReading);
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(ZentuFieldGetValueObject(Field(selfReading, "s_Value"), nullptr))), 7);
    std::string raised;
    try {
        ZentuFieldGetValueObject(Field(ZentuTypeFromIndex(kType_Fixture_Faulty), "s_Value"), nullptr);
    } catch (const ZentuExceptionWrapper& wrapper) {
        raised = ZentuExceptionGetClassName(wrapper.ex);
    }
    EXPECT_EQ(raised, "TypeInitializationException");
}

TEST_F(FieldTest, AttributesAndParameterDefaults)
{
    EXPECT_TRUE(ZentuClassHasAttribute(animal, ZentuTypeFromIndex(kType_Fixture_MarkerAttribute)));
    EXPECT_FALSE(ZentuFieldHasAttribute(Field(animal, "m_Legs"), ZentuTypeFromIndex(kType_Fixture_MarkerAttribute)));

    const ZentuMethod* add = ZentuClassGetMethodFromName(animal, "Add", 2, 0);
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(ZentuMethodIsInstance(add));
    EXPECT_TRUE(ZentuMethodIsInstance(ZentuClassGetMethodFromName(animal, "Feed", 1, 0)));
    EXPECT_EQ(ZentuMethodGetParameterType(add, 2), nullptr);
    const ZentuType* type = nullptr;
    bool isNull = true;
    EXPECT_EQ(ZentuMethodGetParameterDefaultValue(add, &add->parameters[0], &type, &isNull), nullptr);
    EXPECT_FALSE(isNull);
    const uint8_t* data = ZentuMethodGetParameterDefaultValue(add, &add->parameters[1], &type, &isNull);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(ZentuTypeGetKind(type), kZentuTypeI4);
    int32_t b;
    std::memcpy(&b, data, sizeof b);
    EXPECT_EQ(b, 2);
}

} // namespace
