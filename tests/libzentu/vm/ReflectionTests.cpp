// Reflection objects: one object per record (and per structurally equal type), the fields written,
// the method object kinds, custom attribute sets, and the Missing and DBNull parameter defaults.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

// The file's own names, kept apart from the other test files of its batch.
namespace vm_reflection_tests
{

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

// The runtime is started for the whole suite and not torn down between tests, so objects cached by
// one test are still there for the next. Each test therefore compares lookups with each other and
// does not expect a cache to start empty.
class ReflectionTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { zentu::test::StartFixtureRuntime(); }
};

// Reads the pointer-sized slot at index, counted from the end of the object header: with 8-byte
// pointers, index 2 reads 16 bytes past the header. It serves classes whose layout is checked here
// without a generated struct. Neither the index nor the size of T is checked, so the caller must
// name a slot that exists and a T that fits in it.
template <typename T>
T Word(ManagedObject* object, int index)
{
    T value;
    // Copying the bytes avoids reading the slot through a pointer of an unrelated type, and T can
    // be any trivially copyable type.
    std::memcpy(&value,
                reinterpret_cast<uint8_t*>(object) + sizeof(ManagedObject) + static_cast<size_t>(index) * sizeof(void*),
                sizeof value);
    return value;
}

// Reflection objects are compared by address throughout, since managed code expects the same
// record to give the same object.
TEST_F(ReflectionTest, OneObjectPerRecordAndPerEqualType)
{
    ManagedClass* dog = ZentuTypeFromIndex(kType_Fixture_Dog);
    ManagedObject* type = ZentuReflectionGetTypeObject(dog->byvalType);
    // The collection sits between the two lookups so that the second one also shows that the
    // cached object outlives it.
    ZentuGcCollect();
    EXPECT_EQ(ZentuReflectionGetTypeObject(dog->byvalType), type);
    EXPECT_STREQ(type->klass->name, "MonoType");
    EXPECT_EQ(Word<const ZentuType*>(type, 0), dog->byvalType);
    // A separate but equal type record gives the same object; the by-reference form another.
    ZentuType copy = *dog->byvalType;
    // The lookup must go by the content of the type and not by its address: copy is a stack record
    // that the runtime has not been given before.
    EXPECT_EQ(ZentuReflectionGetTypeObject(&copy), type);
    EXPECT_NE(ZentuReflectionGetTypeObject(dog->thisArgType), type);

    const ZentuAssemblyDefinition* assembly = ZentuMetadataGetAssemblyDefinition(dog->image->assemblyIndex);
    EXPECT_EQ(ZentuReflectionGetAssemblyObject(assembly), ZentuReflectionGetAssemblyObject(assembly));
}

// The cache key is the pair of class and field. m_Legs belongs to Animal, and asking for it
// through Dog gives a second object although the field record is the same.
TEST_F(ReflectionTest, FieldObjectsPerFieldAndReflectedClass)
{
    ManagedClass* animal = ZentuTypeFromIndex(kType_Fixture_Animal);
    ManagedClass* dog = ZentuTypeFromIndex(kType_Fixture_Dog);
    ZentuField* legs = ZentuClassGetFieldFromName(animal, "m_Legs");
    ManagedObject* viaAnimal = ZentuReflectionGetFieldObject(animal, legs);
    EXPECT_EQ(ZentuReflectionGetFieldObject(animal, legs), viaAnimal);
    EXPECT_NE(ZentuReflectionGetFieldObject(dog, legs), viaAnimal);
    auto* field = reinterpret_cast<System_Reflection_MonoField_t*>(viaAnimal);
    // The managed object stores the native class and field addresses as they are, so casting them
    // back must give the very records passed in.
    EXPECT_EQ(reinterpret_cast<ManagedClass*>(field->klass), animal);
    EXPECT_EQ(reinterpret_cast<const ZentuField*>(field->fhandle), legs);
    // Only the length is compared: "m_Legs" has six characters.
    EXPECT_EQ(ZentuStringGetLength(field->name), 6);
    // Type objects are unique for equal types, so comparing addresses is enough to show that the
    // field object refers to the right one.
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(field->type), ZentuReflectionGetTypeObject(legs->type));
    EXPECT_EQ(field->attrs, ZentuTypeGetAttrs(legs->type));
}

// Two properties of the method pick the class of its object: whether it is a constructor, and
// whether it is inflated. Box<int>.Get has no type parameters of its own but belongs to a generic
// instance, so it counts as generic, just as the inflated Pick does. A static constructor gives
// the same kind as an instance one.
TEST_F(ReflectionTest, MethodObjectKinds)
{
    struct Case
    {
        const ZentuMethod* method;
        const char* className;
    } cases[] = {
        {ZentuMethodFromToken(kToken_Fixture_Dog_Speak), "MonoMethod"},
        {ZentuMethodFromToken(kToken_Fixture_Dog_ctor), "MonoCMethod"},
        {ZentuClassGetStaticConstructor(ZentuTypeFromIndex(kType_Fixture_Animal)), "MonoCMethod"},
        {ZentuMethodFromToken(kToken_Fixture_Util_Pick_T_T_SByte_String), "MonoGenericMethod"},
        {ZentuClassGetMethodFromName(ZentuTypeFromIndex(kType_Fixture_Box_1_Int32), "Get", 0, 0), "MonoGenericMethod"},
        {ZentuClassGetMethodFromName(ZentuTypeFromIndex(kType_System_Collections_Generic_List_1_Int32), ".ctor", 0, 0),
         "MonoGenericCMethod"},
    };
    for (const Case& c : cases)
    {
        // A lookup that found nothing is reported and skipped, so the remaining rows still run; an
        // ASSERT would end the whole test at the first missing method.
        if (!c.method)
        {
            ADD_FAILURE() << c.className << ": no method";
            continue;
        }
        ManagedObject* object = ZentuReflectionGetMethodObject(c.method, nullptr);
        EXPECT_STREQ(object->klass->name, c.className);
        EXPECT_EQ(ZentuReflectionGetMethodObject(c.method, nullptr), object) << c.className;
        // For method objects a null reflected class means the declaring class, so both spellings
        // share one cache entry. Parameter arrays differ here: they keep separate entries for the
        // two, as ParameterObjects shows.
        EXPECT_EQ(ZentuReflectionGetMethodObject(c.method, c.method->klass), object) << c.className;
        EXPECT_EQ(Word<const ZentuMethod*>(object, 0), c.method);
        // Slot 2 holds the type object of the reflected class, which is the declaring class in
        // these lookups.
        EXPECT_EQ(Word<ManagedObject*>(object, 2), ZentuReflectionGetTypeObject(c.method->klass->byvalType));
    }
    // A plain method reflected through a subclass is another object; an inflated one ignores the class.
    const ZentuMethod* feed = ZentuMethodFromToken(kToken_Fixture_Animal_Feed_Int32);
    EXPECT_NE(ZentuReflectionGetMethodObject(feed, ZentuTypeFromIndex(kType_Fixture_Dog)),
              ZentuReflectionGetMethodObject(feed, nullptr));
    const ZentuMethod* pick = ZentuMethodFromToken(kToken_Fixture_Util_Pick_T_T_SByte_String);
    EXPECT_EQ(ZentuReflectionGetMethodObject(pick, ZentuTypeFromIndex(kType_Fixture_Dog)),
              ZentuReflectionGetMethodObject(pick, nullptr));
}

// A class without attributes has a null set, not an empty one, and the membership test takes null
// and answers false. Callers can pass the result of the first call straight to the second.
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

namespace
{

// Finds a property or event by exact name. The result points into the class's own table and is not
// a copy, which matters because the tests compare it with the address stored in the reflection
// object. A count of zero gives null without touching records, and of two equal names the first
// wins.
template <typename T>
const T* Member(const T* records, uint16_t count, const char* name)
{
    for (uint16_t i = 0; i < count; ++i)
        if (std::strcmp(records[i].name, name) == 0)
            return &records[i];
    return nullptr;
}

TEST_F(ReflectionTest, ModulePropertyAndEventObjects)
{
    ManagedClass* animal = ZentuTypeFromIndex(kType_Fixture_Animal);
    ManagedClass* dog = ZentuTypeFromIndex(kType_Fixture_Dog);
    // The property and event tables are read directly from the class below, so the class is
    // initialised explicitly first.
    ZentuClassInit(animal);
    const ZentuImage* image = animal->image;
    ManagedObject* module = ZentuReflectionGetModuleObject(image);
    EXPECT_EQ(ZentuReflectionGetModuleObject(image), module);
    EXPECT_STREQ(module->klass->name, "Module");
    EXPECT_EQ(Word<const ZentuImage*>(module, 0), image);
    // The module refers to the cached assembly object, so a module and a direct lookup lead to the
    // same one.
    EXPECT_EQ(Word<ManagedObject*>(module, 1),
              ZentuReflectionGetAssemblyObject(ZentuMetadataGetAssemblyDefinition(image->assemblyIndex)));
    auto* fqname = Word<ManagedString*>(module, 2);
    auto* name = Word<ManagedString*>(module, 3);
    // Both strings are checked before their lengths are read below.
    ASSERT_NE(fqname, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_NE(fqname, name);
    // The left side counts UTF-16 units and the right side bytes, so the two agree for an image
    // name in plain ASCII. A name with other characters would need converting before the
    // comparison.
    EXPECT_EQ(ZentuStringGetLength(fqname), static_cast<int32_t>(std::strlen(image->name)));
    EXPECT_EQ(ZentuStringGetLength(name), ZentuStringGetLength(fqname));

    const ZentuProperty* legs = Member(animal->properties, animal->propertyCount, "Legs");
    ASSERT_NE(legs, nullptr);
    ManagedObject* property = ZentuReflectionGetPropertyObject(animal, legs);
    EXPECT_STREQ(property->klass->name, "MonoProperty");
    EXPECT_EQ(ZentuReflectionGetPropertyObject(animal, legs), property);
    // As with fields, the reflected class is part of the key: the inherited property seen through
    // Dog is another object.
    EXPECT_NE(ZentuReflectionGetPropertyObject(dog, legs), property);
    EXPECT_EQ(Word<ManagedClass*>(property, 0), animal);
    EXPECT_EQ(Word<const ZentuProperty*>(property, 1), legs);

    const ZentuEvent* changed = Member(animal->events, animal->eventCount, "Changed");
    ASSERT_NE(changed, nullptr);
    ManagedObject* event = ZentuReflectionGetEventObject(animal, changed);
    EXPECT_STREQ(event->klass->name, "MonoEvent");
    EXPECT_EQ(ZentuReflectionGetEventObject(animal, changed), event);
    // The event object is laid out differently from the property object. A property holds the
    // native class in slot 0 and its record in slot 1; an event has a null slot 0, a managed type
    // object in slot 1 and its record in slot 2.
    EXPECT_EQ(Word<void*>(event, 0), nullptr);
    EXPECT_EQ(Word<ManagedObject*>(event, 1), ZentuReflectionGetTypeObject(animal->byvalType));
    EXPECT_EQ(Word<const ZentuEvent*>(event, 2), changed);
}

// The array of parameter objects is cached as a whole, and each element points back to the cached
// method object and type object, so most links can be checked by address.
TEST_F(ReflectionTest, ParameterObjects)
{
    ManagedClass* animal = ZentuTypeFromIndex(kType_Fixture_Animal);
    const ZentuMethod* add = ZentuClassGetMethodFromName(animal, "Add", 2, 0);
    ASSERT_NE(add, nullptr);
    ManagedArray* parameters = ZentuReflectionGetParameterObjects(add, nullptr);
    ASSERT_NE(parameters, nullptr);
    ASSERT_EQ(ZentuArrayGetLength(parameters), 2u);
    // The array must come back as the same object after a collection, so the cache has to keep it
    // alive.
    ZentuGcCollect();
    EXPECT_EQ(ZentuReflectionGetParameterObjects(add, nullptr), parameters);
    // Cached under the reflected class as passed: the declaring class named explicitly is another entry.
    EXPECT_NE(ZentuReflectionGetParameterObjects(add, animal), parameters);
    // Fetched with the same null reflected class as the array, because the member stored in each
    // parameter is the method object for that reflected class.
    ManagedObject* member = ZentuReflectionGetMethodObject(add, nullptr);
    for (int32_t j = 0; j < 2; ++j)
    {
        // The array holds references, so the element address is the address of a slot and needs
        // one more dereference to reach the object. The element size passed is therefore that of a
        // pointer, not of ParameterInfo.
        ManagedObject* info = *static_cast<ManagedObject**>(ZentuArrayGetElementAddress(parameters, sizeof(void*), j));
        ASSERT_NE(info, nullptr);
        EXPECT_STREQ(info->klass->name, "ParameterInfo");
        auto* fields = reinterpret_cast<System_Reflection_ParameterInfo_t*>(info);
        EXPECT_EQ(reinterpret_cast<ManagedObject*>(fields->ClassImpl),
                  ZentuReflectionGetTypeObject(add->parameters[j].type));
        EXPECT_EQ(reinterpret_cast<ManagedObject*>(fields->MemberImpl), member);
        EXPECT_EQ(fields->PositionImpl, j);
        EXPECT_EQ(fields->AttrsImpl, ZentuTypeGetAttrs(add->parameters[j].type));
        // The parameters are called a and b, one character each.
        EXPECT_EQ(ZentuStringGetLength(fields->NameImpl), 1);
    }
    // b = 2 is boxed; a has no default and gets the "DBNull" value.
    auto* a =
        *static_cast<System_Reflection_ParameterInfo_t**>(ZentuArrayGetElementAddress(parameters, sizeof(void*), 0));
    auto* b =
        *static_cast<System_Reflection_ParameterInfo_t**>(ZentuArrayGetElementAddress(parameters, sizeof(void*), 1));
    ASSERT_NE(a->DefaultValueImpl, nullptr);
    EXPECT_STREQ(reinterpret_cast<ManagedObject*>(a->DefaultValueImpl)->klass->name, "DBNull");
    // Attributes of 0 lack the optional bit, and that lookup returns the same shared object that
    // the parameter holds.
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(a->DefaultValueImpl), ZentuReflectionGetMissingOrDBNull(0));
    auto* boxed = reinterpret_cast<ManagedObject*>(b->DefaultValueImpl);
    ASSERT_NE(boxed, nullptr);
    // Unboxing gives the address of the value inside the box, which is read as the 32-bit integer
    // of b's type.
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(boxed)), 2);

    // Without parameters: a new empty array each time.
    const ZentuMethod* speak = ZentuMethodFromToken(kToken_Fixture_Dog_Speak);
    ManagedArray* none = ZentuReflectionGetParameterObjects(speak, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(ZentuArrayGetLength(none), 0u);
    // Identity holds only for methods with parameters; code that compares parameter arrays by
    // address must not rely on it for an empty list.
    EXPECT_NE(ZentuReflectionGetParameterObjects(speak, nullptr), none);
}

// Goes from a managed reflection object back to the native record behind it and asks for that
// record's attribute set. Each result is compared with the direct lookup for the type, field or
// method, so the two routes must agree on the very same set.
TEST_F(ReflectionTest, CustomAttributeInfoOfReflectionObjects)
{
    ManagedClass* animal = ZentuTypeFromIndex(kType_Fixture_Animal);
    ManagedClass* marker = ZentuTypeFromIndex(kType_Fixture_MarkerAttribute);
    const ZentuCustomAttributeSet* typeSet =
        ZentuReflectionGetCustomAttributeInfo(ZentuReflectionGetTypeObject(animal->byvalType));
    // The address is compared, so a set with equal content built a second time would not pass.
    EXPECT_EQ(typeSet, ZentuClassGetCustomAttributeSet(animal));
    EXPECT_TRUE(ZentuCustomAttributeSetHasAttribute(typeSet, marker));
    // A base class of the attribute's class counts too.
    ASSERT_NE(marker->parent, nullptr);
    EXPECT_TRUE(ZentuCustomAttributeSetHasAttribute(typeSet, marker->parent));
    EXPECT_EQ(ZentuReflectionGetCustomAttributeInfo(
                  ZentuReflectionGetTypeObject(ZentuTypeFromIndex(kType_Fixture_Holder)->byvalType)),
              nullptr);

    ZentuField* legs = ZentuClassGetFieldFromName(animal, "m_Legs");
    // This asks only that both routes agree; a field without attributes would give null on both
    // sides.
    EXPECT_EQ(ZentuReflectionGetCustomAttributeInfo(ZentuReflectionGetFieldObject(animal, legs)),
              ZentuFieldGetCustomAttributeSet(legs));
    const ZentuMethod* speak = ZentuMethodFromToken(kToken_Fixture_Dog_Speak);
    EXPECT_EQ(ZentuReflectionGetCustomAttributeInfo(ZentuReflectionGetMethodObject(speak, nullptr)),
              ZentuMethodGetCustomAttributeSet(speak));
    // An object of a class outside the core library uses its own class's set.
    ManagedObject* dog = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog));
    EXPECT_EQ(ZentuReflectionGetCustomAttributeInfo(dog), ZentuClassGetCustomAttributeSet(dog->klass));

    // A parameter of position -1 (the return value) has no set.
    const ZentuMethod* add = ZentuClassGetMethodFromName(animal, "Add", 2, 0);
    ManagedArray* parameters = ZentuReflectionGetParameterObjects(add, nullptr);
    ManagedObject* first = *static_cast<ManagedObject**>(ZentuArrayGetElementAddress(parameters, sizeof(void*), 0));
    // The return value's ParameterInfo is put together by hand: the class comes from a real
    // parameter object, and only the member and the position are filled in.
    ManagedObject* returnValue = ZentuObjectNew(first->klass);
    auto* fields = reinterpret_cast<System_Reflection_ParameterInfo_t*>(returnValue);
    // With a real method as its member, the null result comes from the position and not from a
    // missing owner.
    fields->MemberImpl = reinterpret_cast<System_Reflection_ParameterInfo_t*>(first)->MemberImpl;
    fields->PositionImpl = -1;
    EXPECT_EQ(ZentuReflectionGetCustomAttributeInfo(returnValue), nullptr);
}

} // namespace

namespace
{

// Null becomes a visible marker, so a failed comparison prints something readable and a null
// string cannot pass for an empty one.
std::string Utf8(ManagedString* s)
{
    return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>");
}

// Bit 0x10 alone decides between the two values: 0x1010 still contains it and gives Missing, while
// 0 and 0x2 do not and give DBNull.
TEST_F(ReflectionTest, MissingAndDBNullAreTheValuesOfTheirClasses)
{
    ManagedClass* missingClass = ZentuTypeFromIndex(kType_System_Reflection_Missing);
    ManagedClass* dbNullClass = ZentuTypeFromIndex(kType_System_DBNull);
    struct Case
    {
        uint16_t attributes;
        ManagedClass* klass;
    } cases[] = {
        {0x10, missingClass},          // optional
        {0x10 | 0x1000, missingClass}, // optional with a default flag
        {0, dbNullClass},
        {0x2, dbNullClass}, // out
    };
    for (const Case& c : cases)
    {
        ManagedObject* value = ZentuReflectionGetMissingOrDBNull(c.attributes);
        ASSERT_NE(value, nullptr) << c.attributes;
        // The class is compared by address, which is stricter than the name checks used by the
        // parameter tests.
        EXPECT_EQ(value->klass, c.klass) << c.attributes;
        // The static constructor ran once and its one instance is "Value".
        EXPECT_EQ(c.klass->cctorFinished, 1);
        // The field is static, so no instance is passed. Comparing addresses shows that the lookup
        // hands out what managed code sees as "Value", not a second instance of the class.
        EXPECT_EQ(value, ZentuFieldGetValueObject(ZentuClassGetFieldFromName(c.klass, "Value"), nullptr));
        // Done inside the loop so that the value for each attribute combination is looked up again
        // after a collection.
        ZentuGcCollect();
        EXPECT_EQ(ZentuReflectionGetMissingOrDBNull(c.attributes), value);
    }
    EXPECT_NE(ZentuReflectionGetMissingOrDBNull(0x10), ZentuReflectionGetMissingOrDBNull(0));

    // Both constructors are private; DBNull's text is empty.
    const ZentuMethod* ctor = ZentuClassGetMethodFromName(dbNullClass, ".ctor", 0, 0);
    ASSERT_NE(ctor, nullptr);
    // The low three bits of the method flags hold the access level, and 1 is private; the mask
    // drops the other flags.
    EXPECT_EQ(ctor->flags & 0x7, 0x1);
    EXPECT_EQ(ZentuClassGetMethodFromName(missingClass, ".ctor", 0, 0)->flags & 0x7, 0x1);
    ManagedObject* dbNull = ZentuReflectionGetMissingOrDBNull(0);
    // The slot is the one Object declares for ToString, and the lookup on the instance finds the
    // override. Both the method and the instance to call it on are taken from the result.
    ZentuDispatch toString = ZentuObjectGetVirtualMethodBySlot(kSlot_System_Object_ToString, dbNull);
    ManagedObject* text = ZentuRuntimeInvoke(toString.method, toString.instance, nullptr, nullptr);
    ASSERT_NE(text, nullptr);
    // Utf8 would turn a null string into "<null>", so this also tells an empty text from none.
    EXPECT_EQ(Utf8(reinterpret_cast<ManagedString*>(text)), "");

    EXPECT_TRUE(ZentuTypeIsSystemDBNull(dbNullClass->byvalType));
    EXPECT_FALSE(ZentuTypeIsSystemDBNull(missingClass->byvalType));
    EXPECT_FALSE(ZentuTypeIsSystemDBNull(ZentuTypeFromIndex(kType_Fixture_Dog)->byvalType));
}

// "[Optional]" without a default value makes the parameter optional: its default is Missing.Value; the
// plain parameter beside it gets DBNull.Value.
TEST_F(ReflectionTest, AnOptionalParameterWithoutADefaultGetsMissing)
{
    const ZentuMethod* optionals = ZentuMethodFromToken(kToken_Fixture_ArgumentKinds_Optionals_Int32_Int32);
    ASSERT_EQ(optionals->parametersCount, 2);
    // The mask 0x1010 keeps the optional bit and the default flag. A result of 0x10 means optional
    // with no default recorded; 0 on the next line means neither.
    EXPECT_EQ(ZentuTypeGetAttrs(optionals->parameters[0].type) & 0x1010, 0x10);
    EXPECT_EQ(ZentuTypeGetAttrs(optionals->parameters[1].type) & 0x1010, 0);
    ManagedArray* parameters = ZentuReflectionGetParameterObjects(optionals, nullptr);
    ASSERT_NE(parameters, nullptr);
    const char* expected[] = {"Missing", "DBNull"};
    for (int32_t j = 0; j < 2; ++j)
    {
        // Read through the generated struct, because the default value is a named field there.
        auto* info = *static_cast<System_Reflection_ParameterInfo_t**>(
            ZentuArrayGetElementAddress(parameters, sizeof(void*), j));
        ASSERT_NE(info, nullptr);
        auto* value = reinterpret_cast<ManagedObject*>(info->DefaultValueImpl);
        ASSERT_NE(value, nullptr) << j;
        EXPECT_STREQ(value->klass->name, expected[j]) << j;
    }
}

// Parameter records the generator cannot write (an optional parameter flagged as having a default that
// the default table does not hold), made here; static because the caches keep their addresses.
ZentuType gOptionalInt;
// Each variant needs a record of its own, since the attributes are stored in the type and not in
// the parameter.
ZentuType gOptionalFlaggedInt;
ZentuType gPlainInt;
// These records point to the types above and the method below points to them, so all of them have
// to live equally long.
ZentuParameter gHandMadeParameters[3];
// Static storage also means that the fields the test leaves unset are not indeterminate when the
// runtime reads them.
ZentuMethod gHandMade;

TEST_F(ReflectionTest, ParametersWithoutDefaultsGetMissingOrDBNull)
{
    ManagedClass* animal = ZentuTypeFromIndex(kType_Fixture_Animal);
    const ZentuType* int32 = ZentuClassFromName(nullptr, "System", "Int32")->byvalType;
    gOptionalInt = *int32;
    // The bit is set on the copy. The Int32 record itself is shared by the rest of the runtime and
    // must stay as it is.
    gOptionalInt.attrs |= 0x10;
    gOptionalFlaggedInt = *int32;
    gOptionalFlaggedInt.attrs |= 0x10 | 0x1000; // flagged, but without an entry in the default table
    gPlainInt = *int32;
    // The second value is the parameter's position and has to match its index in the array: 0, 1
    // and 2 here.
    gHandMadeParameters[0] = {"optional", 0, 0, 0, &gOptionalInt};
    gHandMadeParameters[1] = {"flagged", 1, 0, 0, &gOptionalFlaggedInt};
    gHandMadeParameters[2] = {"plain", 2, 0, 0, &gPlainInt};
    gHandMade.name = "HandMade";
    gHandMade.klass = animal;
    gHandMade.returnType = int32;
    gHandMade.parameters = gHandMadeParameters;
    // Must equal the number of records filled in above, because it gives the length of the array
    // the runtime returns.
    gHandMade.parametersCount = 3;
    gHandMade.flags = 0x16;

    // The method is passed by address and has no token, so nothing has to be registered in the
    // metadata for it.
    ManagedArray* parameters = ZentuReflectionGetParameterObjects(&gHandMade, nullptr);
    ASSERT_NE(parameters, nullptr);
    ASSERT_EQ(ZentuArrayGetLength(parameters), 3u);
    const char* expected[] = {"Missing", "Missing", "DBNull"};
    for (int32_t j = 0; j < 3; ++j)
    {
        auto* info = *static_cast<System_Reflection_ParameterInfo_t**>(
            ZentuArrayGetElementAddress(parameters, sizeof(void*), j));
        ASSERT_NE(info, nullptr);
        auto* value = reinterpret_cast<ManagedObject*>(info->DefaultValueImpl);
        ASSERT_NE(value, nullptr) << j;
        EXPECT_STREQ(value->klass->name, expected[j]) << j;
        // For "flagged" the attributes are 0x1010: the default table has no entry for it, so the
        // choice falls back to the optional bit and gives the same Missing object as "optional".
        EXPECT_EQ(value, ZentuReflectionGetMissingOrDBNull(ZentuTypeGetAttrs(gHandMadeParameters[j].type))) << j;
        // The attributes are reported as recorded, default flag included, even where no default
        // was found.
        EXPECT_EQ(info->AttrsImpl, ZentuTypeGetAttrs(gHandMadeParameters[j].type));
    }
}

} // namespace

namespace
{

// Defaults of a string, null and an enum: a string object, null (a null default is not DBNull) and a
// boxed enum value.
TEST_F(ReflectionTest, ParameterDefaultsOfEachKind)
{
    const ZentuMethod* defaults =
        ZentuMethodFromToken(kToken_Fixture_ArgumentKinds_Defaults_String_Object_Fixture_Colour);
    ASSERT_NE(defaults, nullptr);
    ManagedArray* parameters = ZentuReflectionGetParameterObjects(defaults, nullptr);
    ASSERT_EQ(ZentuArrayGetLength(parameters), 3u);
    // Returns the default as it is, without checking for null, because null is the expected answer
    // for the second parameter.
    auto value = [&](int32_t j)
    {
        auto* info = *static_cast<System_Reflection_ParameterInfo_t**>(
            ZentuArrayGetElementAddress(parameters, sizeof(void*), j));
        return reinterpret_cast<ManagedObject*>(info->DefaultValueImpl);
    };
    EXPECT_EQ(Utf8(reinterpret_cast<ManagedString*>(value(0))), "you");
    EXPECT_EQ(value(1), nullptr);
    ManagedObject* colour = value(2);
    ASSERT_NE(colour, nullptr);
    // The box carries the enum's own class and not that of its underlying integer, so managed code
    // gets a Colour back.
    EXPECT_EQ(colour->klass, ZentuTypeFromIndex(kType_Fixture_Colour));
    // Colour is stored in 16 bits, so a wider read would take in bytes beyond the value.
    EXPECT_EQ(*static_cast<int16_t*>(ZentuUnbox(colour)), 6);
}

} // namespace

} // namespace vm_reflection_tests
