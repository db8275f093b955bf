// Field and method queries: kinds of fields, value access and copies by type kind, literal and static
// values, attributes, parameter defaults, generic parameters.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"
#include "tests/libzentu/vm/FixtureRuntime.h"
#include "tests/support/FreshProcess.h"

// The file's own names, kept apart from the other test files of its batch.
namespace vm_field_tests
{

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

// Checks the runtime's queries on fields, methods, types and attributes against the fixture
// classes. Tests look up a field record by name and pass it to the get, set, copy and predicate
// functions, then compare the result with C++ structs that mirror the managed layout or with known
// constants. Some build type, method and property records by hand to reach cases such as
// by-reference types. The runtime has to be started before any lookup. Static fields and finished
// class constructors outlast a single test, so the test that depends on constructor timing runs
// only in a fresh process.
class FieldTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { zentu::test::StartFixtureRuntime(); }
    // Looked up anew for each test object. The test framework constructs those objects after
    // SetUpTestSuite, so the runtime is already running.
    ManagedClass* animal = ZentuTypeFromIndex(kType_Fixture_Animal);
    ZentuField* Field(ManagedClass* klass, const char* name) { return ZentuClassGetFieldFromName(klass, name); }
};

// Takes a plain object because field reads return one. The cast is unchecked, so it may only be
// given a string or null.
std::string Text(ManagedObject* s)
{
    auto* string = reinterpret_cast<ManagedString*>(s);
    return string ? zentu::utils::ZentuUtf16ToUtf8(string->chars, string->length) : std::string("<null>");
}

TEST_F(FieldTest, KindsOfFields)
{
    // The three flags are not a complete division of fields: the literals MaxLegs and Kingdom
    // answer false to all of them, so code that handles fields by kind needs a separate case for
    // literals.
    struct Case
    {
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
    for (const Case& c : cases)
    {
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
    // The field record comes from Animal while the object is a Dog; an inherited field keeps its
    // offset in the derived class. For a value type the source is the address of the value.
    ZentuFieldSetValue(dog, Field(animal, "m_Legs"), &legs);
    ManagedString* name = ZentuStringNewFromCString("Rex");
    // For a reference field the source is the object pointer itself, not the address of a variable
    // that holds it.
    ZentuFieldSetValue(dog, Field(animal, "m_Name"), name);
    Fixture_Point_t position{1.5f, -2.0f};
    ZentuFieldSetValue(dog, Field(animal, "m_Position"), &position);
    // The enum's underlying type is Int16, so the source is a two-byte integer.
    int16_t colour = 6;
    ZentuFieldSetValue(dog, Field(ZentuTypeFromIndex(kType_Fixture_Dog), "m_Colour"), &colour);

    // Reads through the mirrored struct and not through the getter, so a setter and getter that
    // agreed on a wrong offset would still be noticed.
    auto* typed = reinterpret_cast<Fixture_Dog_t*>(dog);
    EXPECT_EQ(typed->m_Legs, 3);
    EXPECT_EQ(typed->m_Name, name);
    EXPECT_EQ(typed->m_Position.y, -2.0f);
    EXPECT_EQ(typed->m_Colour, 6);

    ManagedString* read = nullptr;
    // Reading is not symmetric with writing: the getter stores the reference into a slot, so here
    // the address of the pointer is passed.
    ZentuFieldGetValue(dog, Field(animal, "m_Name"), &read);
    EXPECT_EQ(read, name);
    Fixture_Point_t readPosition{};
    ZentuFieldGetValue(dog, Field(animal, "m_Position"), &readPosition);
    EXPECT_EQ(readPosition.x, 1.5f);
    // Reading as an object boxes a value type, hence the unboxing. A reference field gives the
    // stored object itself, as the next check shows.
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(ZentuFieldGetValueObject(Field(animal, "m_Legs"), dog))), 3);
    EXPECT_EQ(ZentuFieldGetValueObject(Field(animal, "m_Name"), dog), reinterpret_cast<ManagedObject*>(name));

    // A null source writes zero.
    int64_t wide = -1;
    // The starting value -1 has every bit set, so a copy that cleared fewer than all 8 bytes would
    // leave a non-zero result.
    ZentuTypeCopyValue(ZentuClassFromName(nullptr, "System", "Int64")->byvalType, &wide, nullptr, false);
    EXPECT_EQ(wide, 0);
}

TEST_F(FieldTest, LiteralAndStaticValues)
{
    int32_t maxLegs = 0;
    ZentuFieldStaticGetValue(Field(animal, "MaxLegs"), &maxLegs);
    EXPECT_EQ(maxLegs, 8);
    // Neither literals nor statics belong to an object, so null is passed for it.
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(ZentuFieldGetValueObject(Field(animal, "MaxLegs"), nullptr))), 8);
    EXPECT_EQ(Text(ZentuFieldGetValueObject(Field(animal, "Kingdom"), nullptr)), "Animalia");
    int32_t count = -1;
    ZentuFieldStaticGetValue(Field(animal, "s_Count"), &count);
    EXPECT_EQ(count, 0);

    // Reading a static field as an object runs the class constructor first.
    ManagedClass* selfReading = ZentuTypeFromIndex(kType_Fixture_SelfReading);
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(ZentuFieldGetValueObject(Field(selfReading, "s_Value"), nullptr))), 7);
    std::string raised;
    try
    {
        // The class constructor of this class fails, and the failure reaches the reader of the
        // field as a TypeInitializationException. Any first access that runs a class constructor
        // can therefore raise.
        ZentuFieldGetValueObject(Field(ZentuTypeFromIndex(kType_Fixture_Faulty), "s_Value"), nullptr);
    }
    catch (const ZentuExceptionWrapper& wrapper)
    {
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
    // Parameter indexes start at 0, so 2 is one past the end for a method with two parameters; it
    // gives null.
    EXPECT_EQ(ZentuMethodGetParameterType(add, 2), nullptr);
    const ZentuType* type = nullptr;
    // Starts as true so that the false expected below must have been written by the call.
    bool isNull = true;
    // The first parameter has no default. That is reported as null data with isNull false, so
    // callers have to look at both results.
    EXPECT_EQ(ZentuMethodGetParameterDefaultValue(add, &add->parameters[0], &type, &isNull), nullptr);
    EXPECT_FALSE(isNull);
    const uint8_t* data = ZentuMethodGetParameterDefaultValue(add, &add->parameters[1], &type, &isNull);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(ZentuTypeGetKind(type), kZentuTypeI4);
    int32_t b;
    // Copied bytewise because the default's bytes in the metadata need not be aligned for an
    // int32_t.
    std::memcpy(&b, data, sizeof b);
    EXPECT_EQ(b, 2);
}

} // namespace

namespace
{

TEST_F(FieldTest, RecordAccessors)
{
    ZentuField* legs = Field(animal, "m_Legs");
    EXPECT_STREQ(ZentuFieldGetName(legs), "m_Legs");
    EXPECT_EQ(ZentuFieldGetParent(legs), animal);
    EXPECT_EQ(ZentuFieldGetType(legs), legs->type);
    EXPECT_FALSE(ZentuFieldIsDeleted(legs));

    const ZentuMethod* add = ZentuClassGetMethodFromName(animal, "Add", 2, 0);
    ASSERT_NE(add, nullptr);
    EXPECT_STREQ(ZentuMethodGetName(add), "Add");
    EXPECT_EQ(ZentuMethodGetDeclaringClass(add), animal);
    EXPECT_EQ(ZentuTypeGetKind(ZentuMethodGetReturnType(add)), kZentuTypeI4);
    EXPECT_EQ(ZentuMethodGetParameterCount(add), 2u);
    EXPECT_FALSE(ZentuMethodIsInstance(add));
    EXPECT_FALSE(ZentuMethodIsGeneric(add));
    EXPECT_FALSE(ZentuMethodIsInflated(add));
    EXPECT_NE(ZentuMethodGetParameterType(add, 1), nullptr);
    EXPECT_EQ(ZentuMethodGetParameterType(add, 2), nullptr);
    // A generic method instance is fetched by its token. It counts as inflated, while the ordinary
    // method Add above is neither generic nor inflated.
    const ZentuMethod* pick = ZentuMethodFromToken(kToken_Fixture_Util_Pick_T_T_SByte_String);
    ASSERT_NE(pick, nullptr);
    EXPECT_TRUE(ZentuMethodIsInflated(pick));

    EXPECT_STREQ(ZentuImageGetName(ZentuImageGetCorlib()), "mscorlib.dll");
    // Both sides are character pointers, so this compares addresses: the getter returns the
    // image's own name and not a copy.
    EXPECT_EQ(ZentuImageGetName(animal->image), animal->image->name);
    EXPECT_EQ(ZentuTypeGetTypeKind(animal->byvalType), kZentuTypeClass);
    EXPECT_EQ(ZentuTypeGetClassFromDefinition(animal->byvalType), animal);
}

TEST_F(FieldTest, TypePredicates)
{
    ManagedClass* point = ZentuTypeFromIndex(kType_Fixture_Point);
    ManagedClass* colour = ZentuTypeFromIndex(kType_Fixture_Colour);
    ManagedClass* boxOfInt = ZentuTypeFromIndex(kType_Fixture_Box_1_Int32);
    ZentuClassInit(colour);
    // Built by hand with empty data and only the kind in the attribute word, which is enough for a
    // primitive because it refers to no class.
    const ZentuType i4{{}, ZentuTypeAttrWord(kZentuTypeI4)};
    const ZentuType typedRef{{}, ZentuTypeAttrWord(kZentuTypeTypedByRef)};
    // Works on a copy of the type record. Setting the by-reference bit on the class's own record
    // would change the type for every other user of it.
    ZentuType pointByRef = *point->byvalType;
    pointByRef.attrs |= kZentuTypeByRefBit;
    ZentuType colourByRef = *colour->byvalType;
    colourByRef.attrs |= kZentuTypeByRefBit;
    // The by-reference bit outweighs the kind: Point is a struct, but a reference to Point is
    // neither a struct nor a reference type. An enum is not a struct although it is a value type,
    // and a typed reference does count as a struct.
    struct Case
    {
        const char* what;
        const ZentuType* type;
        bool isStruct;
        bool isEnum;
        bool isReference;
    } cases[] = {
        {"int", &i4, false, false, false},
        {"struct", point->byvalType, true, false, false},
        {"struct by reference", &pointByRef, false, false, false},
        {"enum", colour->byvalType, false, true, false},
        {"class", animal->byvalType, false, false, true},
        {"reference generic instance", boxOfInt->byvalType, false, false, true},
        {"typed reference", &typedRef, true, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ZentuTypeIsStruct(c.type), c.isStruct) << c.what;
        EXPECT_EQ(ZentuTypeIsEnum(c.type), c.isEnum) << c.what;
        EXPECT_EQ(ZentuTypeIsReference(c.type), c.isReference) << c.what;
    }
    // A null type is allowed here and is simply not a reference.
    EXPECT_FALSE(ZentuTypeIsReference(nullptr));
    // An enum gives its underlying type, unless by reference; other types come back unchanged.
    const ZentuType* underlying = ZentuTypeGetUnderlyingType(colour->byvalType);
    EXPECT_EQ(ZentuTypeGetKind(underlying), kZentuTypeI2);
    // Compares pointers, so the same record has to come back, not an equal copy.
    EXPECT_EQ(ZentuTypeGetUnderlyingType(&colourByRef), &colourByRef);
    EXPECT_EQ(ZentuTypeGetUnderlyingType(point->byvalType), point->byvalType);
    // The genericClass member of the data union may be read here only because this type is a
    // generic instance.
    EXPECT_FALSE(ZentuGenericClassIsValueType(boxOfInt->byvalType->data.genericClass));

    // Element classes of arrays, the class itself otherwise.
    ManagedClass* dogArray = ZentuClassGetArrayClass(ZentuTypeFromIndex(kType_Fixture_Dog), 1);
    // An array type leads to the class of its elements, so Dog[] gives Dog. A caller that needs
    // the array class itself cannot use this query.
    EXPECT_EQ(ZentuTypeGetClassOrElementClass(dogArray->byvalType), ZentuTypeFromIndex(kType_Fixture_Dog));
    EXPECT_EQ(ZentuTypeGetClassOrElementClass(point->byvalType), point);

    EXPECT_FALSE(ZentuTypeIsSystemDBNull(point->byvalType));
    EXPECT_FALSE(ZentuTypeIsSystemDateTime(&i4));
    EXPECT_FALSE(ZentuTypeIsSystemDecimal(animal->byvalType));
}

TEST_F(FieldTest, PropertyIndexParameters)
{
    ManagedClass* dog = ZentuTypeFromIndex(kType_Fixture_Dog);
    ZentuType dogByRef = *dog->byvalType;
    dogByRef.attrs |= kZentuTypeByRefBit;
    const ZentuType i4{{}, ZentuTypeAttrWord(kZentuTypeI4)};
    // A setter takes the index parameters followed by the assigned value, so the int at the end is
    // not part of the index.
    const ZentuParameter animalAndValue[] = {{"key", 0, 0, 0, animal->byvalType}, {"value", 1, 0, 0, &i4}};
    const ZentuParameter animalKey[] = {{"index", 0, 0, 0, animal->byvalType}};
    const ZentuParameter dogKey[] = {{"index", 0, 0, 0, dog->byvalType}};
    const ZentuParameter dogRefKey[] = {{"index", 0, 0, 0, &dogByRef}};
    // The method record keeps the pointer to the parameter array, so the arrays above have to
    // outlive it. The remaining members are zero.
    auto method = [](const ZentuParameter* parameters, uint8_t count)
    {
        ZentuMethod m{};
        m.parameters = parameters;
        m.parametersCount = count;
        return m;
    };
    const ZentuMethod setter = method(animalAndValue, 2), animalGetter = method(animalKey, 1),
                      dogGetter = method(dogKey, 1), dogRefGetter = method(dogRefKey, 1),
                      plainGetter = method(nullptr, 0);
    // This property has no getter, so its index parameters have to be taken from the setter.
    const ZentuProperty setOnly{animal, "Item", nullptr, &setter, 0, 0};
    const ZentuProperty getAnimal{animal, "Item", &animalGetter, nullptr, 0, 0};
    const ZentuProperty getDog{animal, "Item", &dogGetter, nullptr, 0, 0};
    const ZentuProperty getDogRef{animal, "Item", &dogRefGetter, nullptr, 0, 0};
    const ZentuProperty plain{animal, "Value", &plainGetter, nullptr, 0, 0};
    // The setter's (animal, int) loses its last parameter and equals the getter's (animal). The
    // parameter names "key" and "index" differ, so names play no part.
    EXPECT_TRUE(ZentuPropertyIndexParametersEqual(&setOnly, &getAnimal));
    EXPECT_TRUE(ZentuPropertyIndexParametersEqual(&getAnimal, &setOnly));
    EXPECT_FALSE(ZentuPropertyIndexParametersEqual(&getAnimal, &getDog));
    // Both keys are Dog, but one is by reference, and that is enough to make them different.
    EXPECT_FALSE(ZentuPropertyIndexParametersEqual(&getDog, &getDogRef));
    // A property without index parameters differs from an indexed one by count alone; compared
    // with itself, it is equal.
    EXPECT_FALSE(ZentuPropertyIndexParametersEqual(&plain, &getAnimal));
    EXPECT_TRUE(ZentuPropertyIndexParametersEqual(&plain, &plain));
}

} // namespace

namespace
{

TEST_F(FieldTest, SequentialLayoutAfterAParent)
{
    // One byte and one 64-bit field after a parent of actual size 16, alignment 8.
    const ZentuType u1{{}, ZentuTypeAttrWord(kZentuTypeU1)};
    const ZentuType i8{{}, ZentuTypeAttrWord(kZentuTypeI8)};
    const ZentuType* types[] = {&u1, &i8};
    int32_t offsets[2] = {};
    // The layout points to the caller's array, and the call writes the field offsets into it.
    ZentuFieldLayout layout{offsets, 0, 0, 0};
    // Fields start at the parent's actual size, 16, and not at the 99 passed before it. The byte
    // goes to 16; the next free offset, 17, is rounded up to a multiple of 8, so the 64-bit field
    // goes to 24. It ends at 32, already a multiple of the alignment 8, so no padding follows.
    ZentuLayoutFieldOffsets(99, 16, 8, types, 2, &layout);
    EXPECT_EQ(offsets[0], 16);
    EXPECT_EQ(offsets[1], 24);
    EXPECT_EQ(layout.actualSize, 32u);
    EXPECT_EQ(layout.size, 32u);
    EXPECT_EQ(layout.alignment, 8u);

    // The last row is a byte by reference: it takes the size and alignment of a pointer, 8, and
    // not those of a byte. Void has size and alignment 0, so code that divides by an alignment has
    // to exclude it.
    struct Case
    {
        uint32_t attrs;
        uint32_t size;
        uint32_t alignment;
    } cases[] = {
        {ZentuTypeAttrWord(kZentuTypeBoolean), 1, 1}, {ZentuTypeAttrWord(kZentuTypeChar), 2, 2},
        {ZentuTypeAttrWord(kZentuTypeR4), 4, 4},      {ZentuTypeAttrWord(kZentuTypeR8), 8, 8},
        {ZentuTypeAttrWord(kZentuTypeVoid), 0, 0},    {ZentuTypeAttrWord(kZentuTypeU1, 0, true), 8, 8},
    };
    for (const Case& c : cases)
    {
        const ZentuType type{{}, c.attrs};
        // Both start at 99 so that the zeros of the void row must have been written by the call.
        uint32_t size = 99, alignment = 99;
        ZentuTypeGetSizeAndAlignment(&type, &size, &alignment);
        EXPECT_EQ(size, c.size) << std::hex << c.attrs;
        EXPECT_EQ(alignment, c.alignment) << std::hex << c.attrs;
    }
}

} // namespace

namespace
{

// Fields of kinds the first fixture classes lack: a static set by its class constructor, a native-sized
// integer, a thread-static and two literals.
TEST_F(FieldTest, NativeIntegerStaticThreadStaticAndLiteralFields)
{
    // A class constructor runs once per process.
    if (!InFreshProcess())
        return;
    ManagedClass* kinds = ZentuTypeFromIndex(kType_Fixture_FieldKinds);
    ZentuField* handle = Field(kinds, "m_Handle");
    ZentuField* set = Field(kinds, "s_Set");
    ZentuField* slot = Field(kinds, "t_Slot");
    ZentuField* nothing = Field(kinds, "Nothing");
    ZentuField* word = Field(kinds, "Word");
    for (ZentuField* f : {handle, set, slot, nothing, word})
        ASSERT_NE(f, nullptr);

    // Copying the static does not run the class constructor; reading it as an object does.
    ASSERT_EQ(kinds->cctorFinished, 0) << "another test ran the class constructor";
    int32_t copied = -1;
    // Copies the static's storage as it stands, which is still 0. Code that needs the initialised
    // value must have the class constructor run first.
    ZentuFieldStaticGetValue(set, &copied);
    EXPECT_EQ(copied, 0);
    EXPECT_EQ(kinds->cctorFinished, 0);
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(ZentuFieldGetValueObject(set, nullptr))), 42);
    // The counter moved from 0 to 1 through the object read alone.
    EXPECT_EQ(kinds->cctorFinished, 1);

    // An IntPtr field copies all 8 bytes, both ways.
    ManagedObject* object = ZentuObjectNew(kinds);
    // Both halves of the value are non-zero and different, so a copy of only 4 bytes would be
    // noticed.
    int64_t written = 0x1122334455667788;
    ZentuFieldSetValue(object, handle, &written);
    EXPECT_EQ(reinterpret_cast<Fixture_FieldKinds_t*>(object)->m_Handle, static_cast<intptr_t>(written));
    // The second element is a guard behind the 8 bytes that the getter may write.
    int64_t read[2] = {0, -1};
    ZentuFieldGetValue(object, handle, read);
    EXPECT_EQ(read[0], written);
    EXPECT_EQ(read[1], -1) << "wrote past the field's 8 bytes";

    // The thread-static reads as a zero copy and a null object.
    EXPECT_TRUE(ZentuFieldIsThreadStatic(slot));
    // A thread-static field has no offset in the class's ordinary static storage; -1 marks that,
    // and it must not be used as an offset.
    EXPECT_EQ(ZentuFieldGetOffset(slot), -1);
    int32_t slotValue = -1;
    ZentuFieldStaticGetValue(slot, &slotValue);
    EXPECT_EQ(slotValue, 0);
    // The result is null and not a boxed 0, so a caller must test it before unboxing.
    EXPECT_EQ(ZentuFieldGetValueObject(slot, nullptr), nullptr);
    int32_t setValue = 0;
    // The same plain copy as before now gives 42, because the constructor has run in between.
    ZentuFieldStaticGetValue(set, &setValue);
    EXPECT_EQ(setValue, 42);

    // A literal class-typed field gives null; a literal string a new string each time.
    EXPECT_EQ(ZentuFieldGetValueObject(nothing, nullptr), nullptr);
    ManagedObject* a = ZentuFieldGetValueObject(word, nullptr);
    ManagedObject* b = ZentuFieldGetValueObject(word, nullptr);
    EXPECT_EQ(Text(a), "word");
    EXPECT_EQ(Text(b), "word");
    // The texts are equal but the objects are not, so literal strings read this way must be
    // compared by content and not by pointer.
    EXPECT_NE(a, b);
}

} // namespace

namespace
{

// The attribute tests of fields and methods take the exact class; the set test of reflection also
// takes subclasses and, for an interface, any class implementing it.
TEST_F(FieldTest, AttributeTestsExactAndBySubclassOrInterface)
{
    ManagedClass* kinds = ZentuTypeFromIndex(kType_Fixture_FieldKinds);
    ManagedClass* marker = ZentuTypeFromIndex(kType_Fixture_MarkerAttribute);
    ManagedClass* subMarker = ZentuTypeFromIndex(kType_Fixture_SubMarkerAttribute);
    ManagedClass* tag = ZentuTypeFromIndex(kType_Fixture_TagAttribute);
    ManagedClass* iTag = ZentuTypeFromIndex(kType_Fixture_ITag);
    ZentuField* marked = Field(kinds, "m_Marked");
    const ZentuMethod* markedMethod = ZentuMethodFromToken(kToken_Fixture_FieldKinds_Marked);
    ASSERT_NE(marked, nullptr);
    ASSERT_NE(markedMethod, nullptr);

    // The field carries SubMarkerAttribute. The exact test finds that class but not its base
    // MarkerAttribute, while the set test below accepts the base as well.
    EXPECT_TRUE(ZentuFieldHasAttribute(marked, subMarker));
    EXPECT_FALSE(ZentuFieldHasAttribute(marked, marker)) << "a subclass does not count";
    EXPECT_TRUE(ZentuCustomAttributeSetHasAttribute(ZentuFieldGetCustomAttributeSet(marked), marker));
    EXPECT_TRUE(ZentuMethodHasAttribute(markedMethod, marker));
    // The method carries the base attribute, and asking for the subclass does not match it.
    EXPECT_FALSE(ZentuMethodHasAttribute(markedMethod, subMarker));
    EXPECT_FALSE(ZentuMethodHasAttribute(ZentuClassGetMethodFromName(animal, "Add", 2, 0), marker));

    const ZentuCustomAttributeSet* classSet = ZentuClassGetCustomAttributeSet(kinds);
    EXPECT_TRUE(ZentuCustomAttributeSetHasAttribute(classSet, tag));
    EXPECT_TRUE(ZentuCustomAttributeSetHasAttribute(classSet, iTag)) << "an interface the attribute's class implements";
    // An interface that the attribute's class does not implement gives false, so passing an
    // interface does not match by itself.
    EXPECT_FALSE(ZentuCustomAttributeSetHasAttribute(classSet, ZentuTypeFromIndex(kType_Fixture_IFeeder)));
    EXPECT_FALSE(ZentuCustomAttributeSetHasAttribute(classSet, marker));
}

TEST_F(FieldTest, DefaultDataGenericParametersAndCopiesByKind)
{
    // A field with a default value has data; one without has none.
    const uint8_t* countData = ZentuFieldGetRvaOrDefaultData(Field(animal, "s_Count"));
    ASSERT_NE(countData, nullptr);
    int32_t count = -1;
    std::memcpy(&count, countData, sizeof count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ZentuFieldGetRvaOrDefaultData(Field(animal, "m_Legs")), nullptr);

    // The generic parameter behind a VAR type: Box<T>'s field m_Value.
    ManagedClass* boxDefinition = ZentuClassFromTypeDefinitionIndex(kTypeDef_Fixture_Box_1);
    ZentuField* value = Field(boxDefinition, "m_Value");
    ASSERT_NE(value, nullptr);
    ASSERT_EQ(ZentuTypeGetTypeKind(value->type), kZentuTypeVar);
    const ZentuGenericParameter* parameter = ZentuTypeGetGenericParameter(value->type);
    ASSERT_NE(parameter, nullptr);
    // The parameter stores its name as an index, which has to be looked up in the metadata
    // strings.
    EXPECT_STREQ(ZentuMetadataGetString(parameter->nameIndex), "T");

    // Copies by kind: an enum copies its underlying size, a value-type generic instance its value
    // size, a reference dereferences its slot; a null source zeroes all of them.
    ManagedClass* colour = ZentuTypeFromIndex(kType_Fixture_Colour);
    const int16_t green = 5;
    // The filler bytes show how far the copy reached: 5 as an Int16 sets the first two bytes to 5
    // and 0, and the third must still be 0xAA.
    uint8_t enumOut[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    ZentuTypeCopyValue(colour->byvalType, enumOut, &green, true);
    EXPECT_EQ(enumOut[0] | (enumOut[1] << 8), 5);
    EXPECT_EQ(enumOut[2], 0xAA) << "an enum of Int16 copies 2 bytes";
    // A nullable Int32 is a value-type generic instance, so the value and its flag are copied
    // together; a copy of the Int32 alone would leave m_HasValue false.
    const ZentuType* nullable = ZentuMetadataGetTypeFromTypeIndex(kType_System_Nullable_1_Int32);
    const System_Nullable_1_Int32_t some{12, true};
    System_Nullable_1_Int32_t copied{0, false};
    ZentuTypeCopyValue(nullable, &copied, &some, true);
    EXPECT_EQ(copied.m_Value, 12);
    EXPECT_TRUE(copied.m_HasValue);
    ZentuTypeCopyValue(nullable, &copied, nullptr, true);
    EXPECT_EQ(copied.m_Value, 0);
    EXPECT_FALSE(copied.m_HasValue);
    ManagedString* text = ZentuStringNewFromCString("slot");
    ManagedString* slot = text;
    ManagedString* out = nullptr;
    // With true as the last argument the source is the address of a slot, and the reference is
    // read out of it. With false, as in the next call, the source is the reference itself. Mixing
    // the two up would store the wrong pointer.
    ZentuTypeCopyValue(ZentuClassFromName(nullptr, "System", "String")->byvalType, &out, &slot, true);
    EXPECT_EQ(out, text);
    ZentuTypeCopyValue(ZentuClassFromName(nullptr, "System", "String")->byvalType, &out, text, false);
    EXPECT_EQ(out, text);
    // Null is checked before the slot is read, so true is allowed with a null source and gives a
    // null reference.
    ZentuTypeCopyValue(ZentuClassFromName(nullptr, "System", "String")->byvalType, &out, nullptr, true);
    EXPECT_EQ(out, nullptr);
    // A by-reference type receives the source address itself.
    void* address = nullptr;
    // The flag makes no difference to a by-reference type: even with true the slot is not read,
    // and its address is what gets stored.
    ZentuTypeCopyValue(animal->thisArgType, &address, &slot, true);
    EXPECT_EQ(address, &slot);
}

} // namespace

} // namespace vm_field_tests
