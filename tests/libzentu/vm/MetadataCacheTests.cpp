// Resolution of types, methods, fields, literals, defaults and attributes of the fixture, and caching.
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "Fixture.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/BlobConstant.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/InternalCalls.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/MetadataFile.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

// The generated structs derive from the object header, as the runtime lays them out.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

// Checks the runtime's metadata lookups against the generated fixture: indices and tokens go in,
// and the classes, methods, fields, strings and attribute sets that come out are compared with the
// generated structs, functions and constants. Tests built on this class get a started runtime from
// SetUp, while the death tests at the end are plain tests and do not run it. Much of the checking
// compares pointers, because a second lookup has to return the object the first one made. The
// cached state belongs to the process, so a test cannot assume that it is the first to touch a
// cache.
class MetadataCache : public ::testing::Test
{
protected:
    // GoogleTest runs this before each test of the class, so the start call has to tolerate being
    // repeated within one process.
    void SetUp() override { zentu::test::StartFixtureRuntime(); }
};

// Converts by the stored length, so it does not depend on a terminator. The string is dereferenced
// at once and must not be null.
std::string CacheText(const ManagedString* s) { return zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length); }

// Linear, case-sensitive search of the class's own field array; the parent's fields are not
// visited. The result points into that array, and an unknown name gives null.
const ZentuField* FieldNamed(const ManagedClass* klass, const char* name)
{
    for (uint16_t i = 0; i < klass->fieldCount; ++i)
        if (std::strcmp(klass->fields[i].name, name) == 0)
            return &klass->fields[i];
    return nullptr;
}

} // namespace

TEST_F(MetadataCache, TypeIndexGivesTheInitialisedClassOnce)
{
    ManagedClass* dog = ZentuTypeFromIndex(kType_Fixture_Dog);
    ASSERT_NE(dog, nullptr);
    EXPECT_STREQ(dog->name, "Dog");
    EXPECT_STREQ(dog->namespaze, "Fixture");
    EXPECT_TRUE(dog->bits & kClassInitialized);
    // The generated struct includes the object header, so the instance size counts the header as
    // well as the fields.
    EXPECT_EQ(dog->instanceSize, sizeof(Fixture_Dog_t));
    // Pointer equality, not equal content: code that compares classes by address depends on one
    // object per type.
    EXPECT_EQ(dog, ZentuTypeFromIndex(kType_Fixture_Dog));
    EXPECT_EQ(dog->parent, ZentuTypeFromIndex(kType_Fixture_Animal));
    EXPECT_STREQ(dog->image->name, "Fixture.dll");
    // An index of -1 is the accepted way to say "no type" and gives null. A positive index beyond
    // the table stops the process instead, as the last test shows.
    EXPECT_EQ(ZentuTypeFromIndex(-1), nullptr);
    EXPECT_EQ(ZentuMetadataGetTypeFromTypeIndex(-1), nullptr);
    EXPECT_EQ(ZentuGetTypeDefinitionIndex(dog), kTypeDef_Fixture_Dog);
}

TEST_F(MetadataCache, ValueTypesEnumsAndNestedTypes)
{
    ManagedClass* point = ZentuTypeFromIndex(kType_Fixture_Point);
    EXPECT_TRUE(point->bits & kClassValueType);
    EXPECT_TRUE(point->bits & kClassBlittable);
    ManagedClass* colour = ZentuTypeFromIndex(kType_Fixture_Colour);
    EXPECT_TRUE(colour->bits & kClassEnum);
    // An enum's element class is its underlying type. Int16 here agrees with the two-byte constant
    // that DefaultValuesDecodeByType reads for Green.
    EXPECT_STREQ(colour->elementClass->name, "Int16");
    ManagedClass* iterator = ZentuTypeFromIndex(kType_Fixture_Animal_U3CWalkU3Ec_Iterator);
    EXPECT_EQ(iterator->declaringType, ZentuTypeFromIndex(kType_Fixture_Animal));
    // A nested type carries an empty namespace of its own; its place in the program is found
    // through declaringType.
    EXPECT_STREQ(iterator->namespaze, "");
    ManagedClass* feeder = ZentuTypeFromIndex(kType_Fixture_IFeeder);
    EXPECT_EQ(feeder->flags & 0x20u, 0x20u);
}

TEST_F(MetadataCache, MethodTokensResolveAndAreCached)
{
    EXPECT_EQ(ZentuMethodFromToken(0), nullptr);
    // Zero and a token with only the top bit set both give null, unlike 0x7fffff00, which ends the
    // process in the last test.
    EXPECT_EQ(ZentuMethodFromToken(0x80000000u), nullptr);
    const ZentuMethod* speak = ZentuMethodFromToken(kToken_Fixture_Dog_Speak);
    ASSERT_NE(speak, nullptr);
    EXPECT_STREQ(speak->name, "Speak");
    EXPECT_EQ(speak->methodPointer, reinterpret_cast<ZentuMethodPointer>(&Fixture_Dog_Speak));
    EXPECT_EQ(speak, ZentuMethodFromToken(kToken_Fixture_Dog_Speak));
    // The token and the definition index are two routes to the same method object, so both have to
    // end in one cache entry.
    EXPECT_EQ(speak, ZentuMethodFromDefinitionIndex(kMethod_Fixture_Dog_Speak));
    // An override takes over the slot of the method it overrides. Were Dog's Speak given a slot of
    // its own, a call made through Animal's slot would miss it.
    EXPECT_EQ(speak->slot, kSlot_Fixture_Animal_Speak);
    EXPECT_EQ(kSlot_Fixture_Dog_Speak, kSlot_Fixture_Animal_Speak);
    const ZentuMethod* add = ZentuMethodFromToken(kToken_Fixture_Animal_Add_Int32_Int32);
    ASSERT_EQ(add->parametersCount, 2);
    EXPECT_STREQ(add->parameters[1].name, "b");
    EXPECT_EQ(ZentuTypeGetKind(add->parameters[1].type), kZentuTypeI4);
}

TEST_F(MetadataCache, InvokerCallsTheBodyAndBoxesTheResult)
{
    const ZentuMethod* add = ZentuMethodFromToken(kToken_Fixture_Animal_Add_Int32_Int32);
    int32_t a = 40, b = 2;
    // The invoker takes an array of pointers to the arguments, so a and b must outlive the call.
    // For this static-style call the target is null, and 40 + 2 comes back as a boxed 42.
    void* args[] = {&a, &b};
    ManagedObject* boxed = add->invoker(add, nullptr, args);
    ASSERT_NE(boxed, nullptr);
    int32_t value;
    // The value is read 16 bytes into the boxed object, past its header, so this line is tied to
    // the header size. Copying with memcpy avoids reading the bytes through a pointer of another
    // type.
    std::memcpy(&value, reinterpret_cast<uint8_t*>(boxed) + 16, 4);
    EXPECT_EQ(value, 42);

    const ZentuMethod* speak = ZentuMethodFromToken(kToken_Fixture_Dog_Speak);
    ManagedObject* dog = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog));
    auto* greeting = reinterpret_cast<ManagedString*>(speak->invoker(speak, dog, nullptr));
    // A reference result is returned as it is, without a box. The comparison by address also
    // relies on the literal cache giving the method body and this test the same string object.
    EXPECT_EQ(greeting, ZentuStringLiteralFromIndex(kLiteral_Fixture_Greeting));
}

TEST_F(MetadataCache, GenericInstancesFindExactAndSharedCode)
{
    const ZentuMethod* getInt = ZentuMethodFromToken(kToken_Fixture_Box_1_Int32_Get);
    ASSERT_NE(getInt, nullptr);
    EXPECT_EQ(getInt->bits & 2, 2);
    // Box<int> has code compiled for exactly its own argument, so the lookup has to prefer that to
    // a shared body.
    EXPECT_EQ(getInt->methodPointer, reinterpret_cast<ZentuMethodPointer>(&Fixture_Box_1_Int32_Get));
    ASSERT_NE(getInt->invoker, nullptr);
    // Box<string> has no code of its own: it runs the code compiled for object arguments.
    const ZentuMethod* getString = ZentuMethodFromToken(kToken_Fixture_Box_1_String_Get);
    EXPECT_EQ(getString->methodPointer, reinterpret_cast<ZentuMethodPointer>(&Fixture_Box_1_Object_Get));
    const ZentuMethod* pick = ZentuMethodFromToken(kToken_Fixture_Util_Pick_T_T_SByte_String);
    // The same sharing for a generic method: the string type argument is served by the body built
    // for object, while the method object still describes Pick<string>.
    EXPECT_EQ(pick->methodPointer, reinterpret_cast<ZentuMethodPointer>(&Fixture_Util_Pick_T_T_SByte_Object));
    EXPECT_NE(ZentuMethodGetGenericContext(pick), nullptr);
    EXPECT_EQ(ZentuMethodGetGenericContext(pick)->methodInst->typeArgc, 1u);
    // The container belongs to the open definition and counts declared type parameters; the
    // context checked above belongs to the instance and counts actual arguments. Both are one for
    // Pick.
    EXPECT_EQ(
        ZentuMethodGetGenericContainer(ZentuMethodFromDefinitionIndex(kMethod_Fixture_Util_Pick_T_T_SByte))->typeArgc,
        1);

    ManagedClass* boxInt = ZentuTypeFromIndex(kType_Fixture_Box_1_Int32);
    EXPECT_EQ(boxInt, ZentuTypeFromIndex(kType_Fixture_Box_1_Int32));
    // The name keeps only the arity mark, so it cannot tell Box<int> from another Box instance;
    // the class pointer has to be used for that.
    EXPECT_STREQ(boxInt->name, "Box`1");
}

TEST_F(MetadataCache, ArgumentListsAndGenericMethodsAreInterned)
{
    const ZentuType* i4 =
        ZentuMetadataGetTypeFromTypeIndex(ZentuMetadataGetFieldDefinition(kField_Fixture_Animal_m_Legs)->typeIndex);
    // The copy has equal content at a different address, so the equality below holds only if
    // interning compares the types themselves and not their pointers.
    ZentuType copy = *i4;
    const ZentuGenericInst* a = ZentuGenericInstIntern({i4});
    const ZentuGenericInst* b = ZentuGenericInstIntern({&copy});
    EXPECT_EQ(a, b);
    // The number of arguments is part of the key: one int and two ints are different lists.
    EXPECT_NE(a, ZentuGenericInstIntern({i4, i4}));
    const ZentuMethod* def = ZentuMethodFromDefinitionIndex(kMethod_Fixture_Util_Pick_T_T_SByte);
    // Generic methods are keyed by definition and argument lists, so interned lists lead to a
    // single method object.
    EXPECT_EQ(ZentuGetGenericMethod(def, nullptr, a), ZentuGetGenericMethod(def, nullptr, b));
    // No code was compiled for Pick<int>, exactly or shared.
    ZentuGenericContext context{nullptr, a};
    // Absent code is an ordinary answer here: both lookups return null and do not stop the
    // process, so a caller has to check before calling through the result.
    EXPECT_EQ(ZentuGetGenericMethodPointer(def, &context), nullptr);
    EXPECT_EQ(ZentuGetGenericMethodInvoker(def, &context), nullptr);
}

TEST_F(MetadataCache, FieldsTakeTheirOffsetsFromTheRegistration)
{
    ManagedClass* animal = ZentuTypeFromIndex(kType_Fixture_Animal);
    const ZentuField* name = FieldNamed(animal, "m_Name");
    ASSERT_NE(name, nullptr);
    // The registered offset has to match the C++ layout of the generated struct, because generated
    // code uses the struct member while the runtime uses the offset. Both count from the start of
    // the object, header included.
    EXPECT_EQ(name->offset, static_cast<int32_t>(offsetof(Fixture_Animal_t, m_Name)));
    EXPECT_EQ(name->parent, animal);
    EXPECT_EQ(ZentuTypeGetKind(name->type), kZentuTypeString);
    const ZentuField* count = FieldNamed(animal, "s_Count");
    EXPECT_EQ(ZentuTypeGetAttrs(count->type) & 0x10, 0x10);
    EXPECT_NE(animal->staticFields, nullptr);
    // This lookup takes the file-wide field index, where the checks above go through the class's
    // own field array; both lead to registered offsets.
    EXPECT_EQ(ZentuGetFieldOffset(kField_Fixture_Animal_m_Position),
              static_cast<int32_t>(offsetof(Fixture_Animal_t, m_Position)));
}

TEST_F(MetadataCache, StringLiteralsAreMadeOnceEach)
{
    ManagedString* greeting = ZentuStringLiteralFromIndex(kLiteral_Fixture_Greeting);
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(CacheText(greeting), "Hello, fixture");
    EXPECT_EQ(greeting, ZentuStringLiteralFromIndex(kLiteral_Fixture_Greeting));
    ManagedString* empty = ZentuStringLiteralFromIndex(kLiteral_Fixture_Empty);
    EXPECT_EQ(empty->length, 0);
    // Even a string of length zero has a readable first unit, and it holds the terminator.
    EXPECT_EQ(empty->chars[0], 0);
    ManagedString* accented = ZentuStringLiteralFromIndex(kLiteral_Fixture_Accented);
    // Length counts UTF-16 units, not bytes: the accented last character is the single unit 0xE9
    // here but would take two bytes in UTF-8.
    ASSERT_EQ(accented->length, 4);
    EXPECT_EQ(accented->chars[3], 0xE9);
    EXPECT_EQ(ZentuStringLiteralFromIndex(-1), nullptr);
}

TEST_F(MetadataCache, DefaultValuesDecodeByType)
{
    const ZentuFieldDefaultValue* max = ZentuFindFieldDefaultValueByIndex(kField_Fixture_Animal_MaxLegs);
    ASSERT_NE(max, nullptr);
    size_t available = 0;
    const uint8_t* data = ZentuMetadataGetDefaultValueData(max->dataIndex, &available);
    // Starting from zero matters because the constant may be narrower than eight bytes: on a
    // little-endian machine, four written bytes of 8 over zeroed storage still read back as 8.
    int64_t value = 0;
    ASSERT_EQ(ZentuBlobReadConstant(ZentuTypeGetKind(ZentuMetadataGetTypeFromTypeIndex(max->typeIndex)), data,
                                    available, &value),
              0);
    EXPECT_EQ(value, 8);

    const ZentuDefaultValue* kingdom = ZentuFindFieldDefaultValueByIndex(kField_Fixture_Animal_Kingdom);
    data = ZentuMetadataGetDefaultValueData(kingdom->dataIndex, &available);
    ManagedString* text = nullptr;
    // For a string constant the decoder stores a managed string pointer in the output, so the
    // destination has to be a ManagedString* and not an integer.
    ASSERT_EQ(ZentuBlobReadConstant(kZentuTypeString, data, available, &text), 0);
    EXPECT_EQ(CacheText(text), "Animalia");

    const ZentuFieldDefaultValue* green = ZentuFindFieldDefaultValueByIndex(kField_Fixture_Colour_Green);
    // The default's recorded type is the underlying Int16, not the enum, so its kind can go
    // straight to the decoder.
    EXPECT_EQ(ZentuTypeGetKind(ZentuMetadataGetTypeFromTypeIndex(green->typeIndex)), kZentuTypeI2);
    // Clears the 8 left by the previous read, which could otherwise leave stale bytes above a
    // two-byte result.
    value = 0;
    data = ZentuMetadataGetDefaultValueData(green->dataIndex, &available);
    ASSERT_EQ(ZentuBlobReadConstant(kZentuTypeI2, data, available, &value), 0);
    EXPECT_EQ(value, 5);

    const ZentuMethod* add = ZentuMethodFromToken(kToken_Fixture_Animal_Add_Int32_Int32);
    // The parameter is identified by its entry in the method's own array. Only b has a default, so
    // asking for a gives null and not an empty record.
    const ZentuDefaultValue* b = ZentuFindParameterDefaultValue(add, &add->parameters[1]);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(ZentuFindParameterDefaultValue(add, &add->parameters[0]), nullptr);
    EXPECT_EQ(ZentuFindFieldDefaultValueByIndex(kField_Fixture_Animal_m_Legs), nullptr);

    // Each field's record carries the byte size of its own data: an int, a short, five ints of static data.
    EXPECT_EQ(max->dataSize, 4);
    EXPECT_EQ(green->dataSize, 2);
    const ZentuFieldDefaultValue* primes = ZentuFindFieldDefaultValueByIndex(kField_Fixture_Tables_s_Primes);
    ASSERT_NE(primes, nullptr);
    EXPECT_EQ(primes->dataSize, 20);
}

TEST_F(MetadataCache, CustomAttributesAreMadeOnceAndIndexZeroIsNone)
{
    // Index 0 answers before the cache exists and does not create it.
    if (!ZentuCustomAttributeCacheCreated())
    {
        // Another test in the same process may have created the cache already, so these two checks
        // run only while it is absent; that keeps the test independent of run order.
        EXPECT_EQ(ZentuGetCustomAttributes(0), nullptr);
        EXPECT_FALSE(ZentuCustomAttributeCacheCreated());
    }
    ManagedClass* animal = ZentuTypeFromIndex(kType_Fixture_Animal);
    // Zero would mean "no attributes", and the lookup below would then give null.
    ASSERT_NE(animal->customAttributeIndex, 0);
    const ZentuCustomAttributeSet* set = ZentuGetCustomAttributes(animal->customAttributeIndex);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->count, 1);
    auto* marker = reinterpret_cast<Fixture_MarkerAttribute_t*>(set->attributes[0]);
    EXPECT_EQ(marker->m_Level, 3);
    EXPECT_EQ(CacheText(marker->m_Note), "animal");
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(marker)->klass, ZentuTypeFromIndex(kType_Fixture_MarkerAttribute));
    EXPECT_EQ(set, ZentuGetCustomAttributes(animal->customAttributeIndex));
    EXPECT_TRUE(ZentuCustomAttributeCacheCreated());
    // Dog derives from Animal yet has index zero, so an inherited attribute is not recorded on the
    // subclass; finding it means walking the parents.
    EXPECT_EQ(ZentuTypeFromIndex(kType_Fixture_Dog)->customAttributeIndex, 0);
}

TEST_F(MetadataCache, VTableAndInterfaceOffsetsFollowTheDeclarations)
{
    const ZentuTypeDefinition* dog = ZentuMetadataGetTypeDefinition(kTypeDef_Fixture_Dog);
    // Guards the reads below: slots are relative to the type's vtableStart, and one past
    // vtableCount would land in entries that are not Dog's.
    ASSERT_GT(dog->vtableCount, kSlot_Fixture_Dog_Feed_Int32);
    EXPECT_EQ(ZentuMetadataGetVTableMethodToken(dog->vtableStart + kSlot_Fixture_Dog_Speak), kToken_Fixture_Dog_Speak);
    EXPECT_EQ(ZentuMetadataGetVTableMethodToken(dog->vtableStart + kSlot_Fixture_Dog_Feed_Int32),
              kToken_Fixture_Dog_Feed_Int32);
    ASSERT_EQ(dog->interfaceOffsetsCount, 1);
    const ZentuInterfaceOffsetPair* pair = ZentuMetadataGetInterfaceOffset(dog->interfaceOffsetsStart);
    EXPECT_EQ(pair->interfaceTypeIndex, kType_Fixture_IFeeder);
    // The offset is where the interface's slots begin inside Dog's own vtable. An interface method
    // is found at vtableStart + offset + its position in the interface, and Feed sits at position
    // 0.
    EXPECT_EQ(pair->offset, kInterfaceOffset_Fixture_Dog_Fixture_IFeeder);
    // The interface slot of an overridden method holds the override.
    EXPECT_EQ(ZentuMetadataGetVTableMethodToken(dog->vtableStart + pair->offset), kToken_Fixture_Dog_Feed_Int32);
    const ZentuTypeDefinition* it = ZentuMetadataGetTypeDefinition(kTypeDef_Fixture_Animal_U3CWalkU3Ec_Iterator);
    EXPECT_EQ(it->interfaceOffsetsCount, 2);
}

TEST_F(MetadataCache, ImagesAndAssembliesFollowTheFile)
{
    const auto& assemblies = ZentuMetadataGetAssemblies();
    ASSERT_EQ(assemblies.size(), 2u);
    EXPECT_STREQ(ZentuMetadataGetString(assemblies[0]->nameIndex), "mscorlib");
    EXPECT_STREQ(ZentuMetadataGetString(assemblies[1]->nameIndex), "Fixture");
    EXPECT_EQ(assemblies[1]->major, 1);
    EXPECT_EQ(assemblies[1]->revision, 4);
    EXPECT_EQ(assemblies[1]->cultureIndex, -1);
    const auto& images = ZentuMetadataGetImages();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_STREQ(images[1].name, "Fixture.dll");
    // The assembly index is a position in the list checked above, so the order of both lists
    // matters: image 1 belongs to assembly 1, Fixture.
    EXPECT_EQ(images[1].assemblyIndex, 1);
    // Type definition indices run across the whole file, so an image's types begin at typeStart
    // and not at zero.
    EXPECT_LE(static_cast<int32_t>(images[1].typeStart), kTypeDef_Fixture_Dog);
    EXPECT_EQ(ZentuMetadataGetTypeDefinition(-1), nullptr);
    EXPECT_EQ(ZentuMetadataGetGenericContainer(-1), nullptr);
    EXPECT_EQ(ZentuMetadataGetAssemblyDefinition(-1), nullptr);
}

TEST_F(MetadataCache, GeneratedIteratorAndInternalCallBodies)
{
    ManagedObject* dog = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog));
    auto* animal = reinterpret_cast<Fixture_Animal_t*>(dog);
    auto* it = reinterpret_cast<Fixture_Animal_U3CWalkU3Ec_Iterator_t*>(Fixture_Animal_Walk_Int32(animal, 2, nullptr));
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->steps, 2);
    EXPECT_EQ(it->m_This, animal);
    // With a limit of 2, MoveNext succeeds twice and Current is a boxed 1, then a boxed 2. The
    // third MoveNext returns false, and Current is then null.
    for (int32_t step : {1, 2})
    {
        EXPECT_TRUE(Fixture_Animal_U3CWalkU3Ec_Iterator_MoveNext(it, nullptr));
        ManagedObject* current = Fixture_Animal_U3CWalkU3Ec_Iterator_get_Current(it, nullptr);
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(current)), step);
    }
    EXPECT_FALSE(Fixture_Animal_U3CWalkU3Ec_Iterator_MoveNext(it, nullptr));
    EXPECT_EQ(Fixture_Animal_U3CWalkU3Ec_Iterator_get_Current(it, nullptr), nullptr);
    Fixture_Animal_U3CWalkU3Ec_Iterator_Dispose(it, nullptr);
    // Read after both the end of the walk and Dispose, so this fixes the final state without
    // telling which of the two set it.
    EXPECT_EQ(it->m_State, -1);

    // The fixture's native module registered it with the tables; Unbound.Missing has no native.
    EXPECT_EQ(Fixture_Animal_NativeDouble_Int32(21, nullptr), 42);
    // Compares the whole list, so another fixture method declared as an internal call without a
    // native body has to be added here.
    EXPECT_EQ(ZentuInternalCallsWithoutNative(), std::vector<std::string>{"Fixture.Unbound::Missing(System.Int32)"});
}

TEST(MetadataCacheDeath, UnregisteredInternalCallFailsLoudly)
{
    // GoogleTest runs the statement in a child process and matches its error output against a
    // regular expression, which is why the parentheses in the message are escaped.
    EXPECT_DEATH(ZentuResolveInternalCallOrFail("Fixture.Animal::Missing(System.Int32)"),
                 "the internal call \"Fixture.Animal::Missing\\(System.Int32\\)\" is not registered");
}

TEST(MetadataCacheDeath, IndexOutsideItsTableStopsWithItsName)
{
    // A plain TEST has no SetUp from the class above, so the tables have to be loaded here before
    // an index can be checked against them.
    zentu::test::StartFixtureRuntime();
    // 1 << 20 is 1048576, the number expected in the message. The table's size is left out of the
    // pattern, so the fixture can grow without changing this test.
    EXPECT_DEATH(ZentuTypeFromIndex(1 << 20), "type index 1048576 is outside its table of");
    EXPECT_DEATH(ZentuStringLiteralFromIndex(1000), "string literal index 1000 is outside its table of");
    EXPECT_DEATH(ZentuMethodFromToken(0x7fffff00u), "method reference index");
}
