// Class records on the generated fixture program: layout against the generated structs, vtables,
// interface offsets, collector descriptors, assignability, look-ups, images and assemblies.
// The generated structs derive from the object header; offsetof on them is what Layout.gen.cpp uses too.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/TypeNameParseInfo.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

// The file's own names, kept apart from the other test files of its batch.
namespace vm_class_tests
{

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

// Class records stay alive across the tests of this suite, as the runtime is started once for all
// of them.
class ClassTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { zentu::test::StartFixtureRuntime(); }
};

ManagedClass* Core(const char* name) { return ZentuClassFromName(nullptr, "System", name); }
// With the rank left out this gives the plain vector, such as Int32[], not the bounded form
// Int32[*].
ManagedClass* ArrayOf(ManagedClass* element, uint32_t rank = 1) { return ZentuClassGetArrayClass(element, rank); }

// Looks at the class's own methods only, unlike ZentuClassGetMethodFromName, which goes on to the
// bases. That makes it fit for checking that a vtable slot holds an override and not the inherited
// method. Of several overloads the first one wins, and null means the class declares none.
const ZentuMethod* OwnMethod(ManagedClass* klass, const char* name)
{
    ZentuClassSetupMethods(klass);
    for (uint16_t i = 0; i < klass->methodCount; ++i)
        if (std::strcmp(klass->methods[i]->name, name) == 0)
            return klass->methods[i];
    return nullptr;
}

// The sequential layout rule must place every instance field where the C++ compiler put it in the
// generated struct (the registration's offsets are offsetof over those structs).
TEST_F(ClassTest, LayoutRuleMatchesGeneratedStructsForEveryClass)
{
    int checked = 0;
    for (int32_t index = 0; index < ZentuMetadataGetTypeDefinitionCount(); ++index)
    {
        ManagedClass* klass = ZentuClassFromTypeDefinitionIndex(index);
        // The fields of an open definition may have a type parameter as their type, which has no
        // size to lay out.
        if (klass->bits & kClassGenericDefinition)
            continue;
        ZentuClassInit(klass);
        std::vector<const ZentuType*> types;
        std::vector<int32_t> expected;
        for (uint16_t i = 0; i < klass->fieldCount; ++i)
        {
            const ZentuField& field = klass->fields[i];
            // A skipped field is left out of both lists, so types and expected keep matching index
            // for index.
            if (ZentuTypeGetAttrs(field.type) & 0x50)
                continue;
            types.push_back(field.type);
            expected.push_back(field.offset);
        }
        if (types.empty())
            continue;
        ManagedClass* parent = klass->parent;
        // The layout call writes its offsets through this buffer, so it needs one entry per type.
        std::vector<int32_t> offsets(types.size());
        ZentuFieldLayout layout{offsets.data(), 0, 0, 0};
        // The root class starts at 8. A value type starts at 1, so that its base class adds
        // nothing and its alignment comes from its own fields. Other classes start from their
        // parent's alignment.
        uint32_t parentAlignment = !parent ? 8 : (klass->bits & kClassValueType) ? 1 : parent->minimumAlignment;
        // Fields go after the parent's part. Without a parent they start at 16, behind the object
        // header. Both sizes of the parent are passed because instanceSize and actualSize may
        // differ.
        ZentuLayoutFieldOffsets(parent ? parent->instanceSize : 16, parent ? parent->actualSize : 16, parentAlignment,
                                types.data(), static_cast<uint32_t>(types.size()), &layout);
        EXPECT_EQ(offsets, expected) << klass->namespaze << "." << klass->name;
        EXPECT_EQ(layout.size, klass->instanceSize) << klass->namespaze << "." << klass->name;
        EXPECT_EQ(klass->actualSize, layout.actualSize);
        ++checked;
    }
    // Guards against a hollow pass: if the skips above dropped nearly every class, the loop would
    // check nothing and still succeed.
    EXPECT_GT(checked, 40);
}

TEST_F(ClassTest, GenericInstancesAreLaidOutByTheRuntime)
{
    ManagedClass* boxInt = ZentuTypeFromIndex(kType_Fixture_Box_1_Int32);
    ManagedClass* boxString = ZentuTypeFromIndex(kType_Fixture_Box_1_String);
    ASSERT_NE(boxInt, nullptr);
    // The runtime computes these sizes itself, so comparing them with the compiled structs shows
    // that generated code and runtime agree on where the data lies.
    EXPECT_EQ(boxInt->instanceSize, sizeof(Fixture_Box_1_Int32_t));
    EXPECT_EQ(boxString->instanceSize, sizeof(Fixture_Box_1_String_t));
    ASSERT_NE(ZentuClassGetFieldFromName(boxInt, "m_Value"), nullptr);
    EXPECT_EQ(ZentuClassGetFieldFromName(boxInt, "m_Value")->offset,
              static_cast<int32_t>(offsetof(Fixture_Box_1_Int32_t, m_Value)));
    EXPECT_EQ(ZentuTypeGetKind(ZentuClassGetFieldFromName(boxInt, "m_Value")->type), kZentuTypeI4)
        << "the field type is inflated";
    // The same definition differs by argument: an Int32 field gives the collector nothing to
    // follow, a String field does. The flag therefore has to be worked out for each instance.
    EXPECT_FALSE(boxInt->bits & kClassHasReferences);
    EXPECT_TRUE(boxString->bits & kClassHasReferences);
    EXPECT_NE(boxString->gcDescriptor, 0u);
    // Edge: a generic struct without instance fields has instance size 17.
    ManagedClass* empty = ZentuTypeFromIndex(kType_Fixture_Empty_1_Int32);
    // That is the 16 bytes of header plus the single byte that an empty struct still occupies.
    EXPECT_EQ(empty->instanceSize, 17u);
    ASSERT_NE(boxInt->vtable, nullptr);
    // An instance keeps the slot numbering of its definition, so a slot found on the definition is
    // valid for the instance too.
    EXPECT_EQ(boxInt->vtableCount, ZentuClassFromTypeDefinitionIndex(kTypeDef_Fixture_Box_1)->vtableCount);
}

TEST_F(ClassTest, VTablesAndInterfaceOffsetsFollowTheGeneratedSlots)
{
    ManagedClass* animal = ZentuTypeFromIndex(kType_Fixture_Animal);
    ManagedClass* dog = ZentuTypeFromIndex(kType_Fixture_Dog);
    ManagedClass* feeder = ZentuTypeFromIndex(kType_Fixture_IFeeder);
    // Equal lengths mean that Dog overrides in place and adds no slot, so a slot number of Animal
    // can be used on a Dog.
    ASSERT_EQ(dog->vtableCount, animal->vtableCount);
    EXPECT_EQ(dog->vtable[kSlot_Fixture_Dog_Speak], OwnMethod(dog, "Speak"));
    EXPECT_EQ(dog->vtable[kSlot_Fixture_Dog_Feed_Int32], OwnMethod(dog, "Feed"));
    EXPECT_EQ(animal->vtable[kSlot_Fixture_Animal_Feed_Int32], OwnMethod(animal, "Feed"));
    EXPECT_EQ(ZentuClassGetInterfaceOffset(animal, feeder), kInterfaceOffset_Fixture_Animal_Fixture_IFeeder);
    EXPECT_EQ(ZentuClassGetInterfaceOffset(dog, feeder), kInterfaceOffset_Fixture_Dog_Fixture_IFeeder);
    // Dispatch through an interface adds the method's slot in the interface to the interface's
    // offset in the class. Here that has to reach Dog's own Feed, not the one from Animal.
    EXPECT_EQ(dog->vtable[kInterfaceOffset_Fixture_Dog_Fixture_IFeeder + kSlot_Fixture_IFeeder_Feed_Int32],
              OwnMethod(dog, "Feed"));
    // The -1 says that the class does not implement the interface. It has to be tested before a
    // slot is added, or the sum would point at an unrelated entry.
    EXPECT_EQ(ZentuClassGetInterfaceOffset(ZentuTypeFromIndex(kType_Fixture_Plain), feeder), -1);
    // The type hierarchy: root first, the class last.
    ASSERT_EQ(dog->typeHierarchyDepth, 3);
    // The depth counts the class itself, so a class sits at index depth minus one: Object at 0,
    // Animal at 1, Dog at 2.
    EXPECT_EQ(dog->typeHierarchy[0], Core("Object"));
    EXPECT_EQ(dog->typeHierarchy[1], animal);
    EXPECT_EQ(dog->typeHierarchy[2], dog);
    // Finalize's slot in System.Object, and the finalizer of a class that has one.
    ManagedClass* finalizable = ZentuTypeFromIndex(kType_Fixture_Finalizable);
    // An override keeps the slot of the method it replaces, so the constant generated for the
    // fixture class equals the slot in System.Object.
    EXPECT_EQ(ZentuClassGetFinalizeSlot(), kSlot_Fixture_Finalizable_Finalize);
    EXPECT_EQ(ZentuClassGetFinalizer(finalizable), OwnMethod(finalizable, "Finalize"));
    // Object's own Finalize does not count as a finalizer, otherwise every class would have one.
    EXPECT_EQ(ZentuClassGetFinalizer(dog), nullptr);
}

TEST_F(ClassTest, CollectorDescriptorsMarkExactlyTheReferenceSlots)
{
    struct Case
    {
        int32_t type;
        // A slot is an 8-byte word counted from the start of the object, header included. A
        // reference at offset 16 is slot 2.
        std::vector<size_t> slots;
    };
    // In the last row the reference sits inside an embedded struct, so the offset of the struct
    // field and the offset within the struct are added before dividing.
    const Case cases[] = {
        {kType_Fixture_Holder, {offsetof(Fixture_Holder_t, m_Ref) / 8}},
        {kType_Fixture_Animal, {offsetof(Fixture_Animal_t, m_Name) / 8}},
        {kType_Fixture_Dog, {offsetof(Fixture_Dog_t, m_Name) / 8}},
        {kType_Fixture_PairHolder, {(offsetof(Fixture_PairHolder_t, m_Pair) + offsetof(Fixture_Pair_t, m_First)) / 8}},
    };
    for (const Case& c : cases)
    {
        ManagedClass* klass = ZentuTypeFromIndex(c.type);
        uintptr_t bitmap = 0;
        size_t highest = 0;
        for (size_t slot : c.slots)
        {
            // The shifted one is as wide as the bitmap; a plain int would overflow for high slots.
            // Slot 2 gives binary 100.
            bitmap |= uintptr_t{1} << slot;
            highest = std::max(highest, slot);
        }
        EXPECT_TRUE(klass->bits & kClassHasReferences) << klass->name;
        // The length is the highest slot plus one, because slots count from 0: slot 2 needs 3
        // bits.
        EXPECT_EQ(klass->gcDescriptor, ZentuGcMakeDescriptor(&bitmap, highest + 1)) << klass->name;
        // Needed beside the comparison above: if both sides had fallen back to 0, they would still
        // be equal.
        EXPECT_NE(klass->gcDescriptor, 0u) << klass->name << " stays within the short bitmap";
    }
    EXPECT_FALSE(ZentuTypeFromIndex(kType_Fixture_Plain)->bits & kClassHasReferences);
    // Edge: 32 slots do not fit the short bitmap; the class is scanned conservatively instead.
    ManagedClass* wide = ZentuTypeFromIndex(kType_Fixture_Wide);
    // The flag stays set although the descriptor is 0. The flag, not the descriptor, tells a class
    // scanned conservatively from one without references.
    EXPECT_TRUE(wide->bits & kClassHasReferences);
    EXPECT_EQ(wide->gcDescriptor, 0u);
    auto* object = reinterpret_cast<Fixture_Wide_t*>(ZentuObjectNew(wide));
    ASSERT_NE(object, nullptr);
    // A null field in a new object shows that memory is cleared for a class without a descriptor
    // as well.
    EXPECT_EQ(object->m_F29, nullptr);
    // Strings and arrays vary in length, so a bitmap of fixed size is not used for them. The same
    // 0 holds for an array of references.
    EXPECT_EQ(Core("String")->gcDescriptor, 0u);
    EXPECT_EQ(ArrayOf(Core("Object"))->gcDescriptor, 0u);
}

TEST_F(ClassTest, AssignabilityTable)
{
    ManagedClass* object = Core("Object");
    ManagedClass* string = Core("String");
    ManagedClass* int32 = Core("Int32");
    ManagedClass* uint32 = Core("UInt32");
    ManagedClass* single = Core("Single");
    ManagedClass* animal = ZentuTypeFromIndex(kType_Fixture_Animal);
    ManagedClass* dog = ZentuTypeFromIndex(kType_Fixture_Dog);
    ManagedClass* feeder = ZentuTypeFromIndex(kType_Fixture_IFeeder);
    ManagedClass* point = ZentuTypeFromIndex(kType_Fixture_Point);
    ManagedClass* colour = ZentuTypeFromIndex(kType_Fixture_Colour);
    ManagedClass* nullableInt = nullptr;
    // No constant names a nullable type, so the registered generic instances are searched. The
    // last nullable one wins, and the table below holds only if that one is over Int32. Keep this
    // in mind when the fixture gains another.
    for (uint32_t i = 0; i < ZentuMetadataGetMetadataRegistration()->genericClassesCount; ++i)
    {
        ManagedClass* klass = ZentuGenericClassGetClass(ZentuMetadataGetMetadataRegistration()->genericClasses[i]);
        if (ZentuClassIsNullable(klass))
            nullableInt = klass;
    }
    ASSERT_NE(nullableInt, nullptr);
    struct Case
    {
        // The target comes first and the candidate second, as in target = candidate. The failure
        // text prints them in the same order.
        ManagedClass* target;
        ManagedClass* candidate;
        bool expected;
    };
    // Arrays of Int32 and UInt32 convert both ways through their shared cast class, while Single
    // has the same width but a class of its own. An array of a derived class or of an implementing
    // class fits the base array only for reference elements, so Int32[] is no Object[]. The ranks
    // have to be equal.
    const Case cases[] = {
        {animal, dog, true},
        {dog, animal, false},
        {object, dog, true},
        {object, point, true},
        {feeder, dog, true},
        {feeder, animal, true},
        {feeder, point, false},
        {string, object, false},
        {ArrayOf(int32), ArrayOf(uint32), true},
        {ArrayOf(uint32), ArrayOf(int32), true},
        {ArrayOf(int32), ArrayOf(single), false},
        {ArrayOf(object), ArrayOf(string), true},
        {ArrayOf(string), ArrayOf(object), false},
        {ArrayOf(animal), ArrayOf(dog), true},
        {ArrayOf(feeder), ArrayOf(dog), true},
        {ArrayOf(object), ArrayOf(int32), false},
        {ArrayOf(int32), ArrayOf(int32, 2), false},
        {ArrayOf(int32, 2), ArrayOf(uint32, 2), true},
        {ArrayOf(Core("Int16")), ArrayOf(colour), true},
        {Core("Array"), ArrayOf(string), true},
        {nullableInt, int32, true},
        {nullableInt, single, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZentuIsAssignableFrom(c.target, c.candidate), c.expected)
            << c.target->name << " <- " << c.candidate->name;

    EXPECT_TRUE(ZentuClassIsSubclassOf(dog, animal, false));
    EXPECT_FALSE(ZentuClassIsSubclassOf(animal, dog, false));
    // The last argument decides whether interfaces count. With false only the chain of base
    // classes is searched, so the same pair gives the opposite answer on the next line.
    EXPECT_TRUE(ZentuClassIsSubclassOf(dog, feeder, true));
    EXPECT_FALSE(ZentuClassIsSubclassOf(dog, feeder, false));
    EXPECT_TRUE(ZentuClassIsSubclassOf(feeder, object, false)) << "an interface is a subclass of System.Object only";
}

TEST_F(ClassTest, ClassesOfTypeKinds)
{
    ManagedClass* int32 = Core("Int32");
    ManagedClass* pointer = ZentuClassGetPointerClass(int32);
    EXPECT_STREQ(pointer->name, "Int32*");
    EXPECT_EQ(pointer->elementClass, int32);
    // Going from the class to its type and back has to end at the same record, or comparing
    // classes by pointer would fail.
    EXPECT_EQ(ZentuClassFromType(pointer->byvalType), pointer);
    ManagedClass* boxDefinition = ZentuClassFromTypeDefinitionIndex(kTypeDef_Fixture_Box_1);
    // The fields array is read directly on the next line, so it has to be set up first.
    ZentuClassSetupFields(boxDefinition);
    ManagedClass* parameter = ZentuClassFromType(boxDefinition->fields[0].type);
    ASSERT_NE(parameter, nullptr);
    EXPECT_STREQ(parameter->name, "T");
    EXPECT_EQ(parameter->parent, Core("Object"));
    // A type parameter answers yes here although it is no interface, so a yes alone does not prove
    // that a class is one.
    EXPECT_TRUE(ZentuClassIsInterface(parameter));
    EXPECT_STREQ(ArrayOf(int32)->name, "Int32[]");
    EXPECT_STREQ(ArrayOf(int32, 3)->name, "Int32[,,]");
    // Elements of a value type are stored inline without the object header, so 8 is the size of a
    // Point's data. The 8 for String below is the size of a reference.
    EXPECT_EQ(ZentuClassGetArrayElementSize(ArrayOf(ZentuTypeFromIndex(kType_Fixture_Point))), 8);
    EXPECT_EQ(ZentuClassGetArrayElementSize(ArrayOf(Core("String"))), 8);
    EXPECT_EQ(ZentuClassGetElementType(ArrayOf(int32)), int32->byvalType);
    // A class that is not an array has no element type and gives null, not itself.
    EXPECT_EQ(ZentuClassGetElementType(int32), nullptr);
    // Edge: the value size of an enum over Int16 is 2.
    EXPECT_EQ(ZentuClassGetValueSize(ZentuTypeFromIndex(kType_Fixture_Colour)), 2);
    EXPECT_EQ(ZentuClassGetValueSize(ZentuTypeFromIndex(kType_Fixture_Point)), 8);
    // For a reference type the value is the reference, whatever the size of the object behind it.
    // Void has no value, hence the 0 below.
    EXPECT_EQ(ZentuClassGetValueSize(Core("String")), 8);
    EXPECT_EQ(ZentuClassGetValueSize(Core("Void")), 0);
}

TEST_F(ClassTest, MemberLookupsSearchTheClassThenItsBases)
{
    ManagedClass* dog = ZentuTypeFromIndex(kType_Fixture_Dog);
    ManagedClass* animal = ZentuTypeFromIndex(kType_Fixture_Animal);
    // The -1 leaves the number of parameters open and the 0 asks for no flags.
    const ZentuMethod* feed = ZentuClassGetMethodFromName(dog, "Feed", -1, 0);
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->klass, dog) << "the class's own method comes before its base's";
    const ZentuMethod* add = ZentuClassGetMethodFromName(dog, "Add", -1, 0);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->klass, animal);
    EXPECT_EQ(ZentuClassGetMethodFromName(dog, "Add", 2, 0x10), add) << "static, two parameters";
    // A given count has to match exactly. Add takes two parameters, so asking for one finds
    // nothing, even though the name exists.
    EXPECT_EQ(ZentuClassGetMethodFromName(dog, "Add", 1, 0), nullptr);
    EXPECT_EQ(ZentuClassGetMethodFromName(dog, "Missing", -1, 0), nullptr);
    EXPECT_NE(ZentuClassGetStaticConstructor(animal), nullptr);
    // Static constructors are not looked up in bases: Animal has one, yet Dog gives null.
    EXPECT_EQ(ZentuClassGetStaticConstructor(dog), nullptr);
    ZentuField* legs = ZentuClassGetFieldFromName(dog, "m_Legs");
    ASSERT_NE(legs, nullptr);
    // The field found through Dog is Animal's own record. Its offset holds for a Dog too, because
    // the base part of an object comes first.
    EXPECT_EQ(legs->parent, animal);
    EXPECT_EQ(legs->offset, static_cast<int32_t>(offsetof(Fixture_Animal_t, m_Legs)));

    std::vector<std::string> names;
    // The iterator starts as null and is advanced by each call until the call returns null. It has
    // to be reset before another enumeration, as is done below, because it holds the position of
    // the previous one.
    void* iter = nullptr;
    // Either accessor may be absent, so a dash stands in for its name instead of reading through
    // null.
    while (const ZentuProperty* property = ZentuClassGetProperties(animal, &iter))
        names.push_back(std::string(property->name) + ":" + (property->get ? property->get->name : "-") + ":" +
                        (property->set ? property->set->name : "-"));
    EXPECT_EQ(names, std::vector<std::string>{"Legs:get_Legs:set_Legs"});
    iter = nullptr;
    const ZentuEvent* changed = ZentuClassGetEvents(animal, &iter);
    ASSERT_NE(changed, nullptr);
    EXPECT_STREQ(changed->add->name, "add_Changed");
    // Called again without a reset, so the null means that Animal has exactly one event.
    EXPECT_EQ(ZentuClassGetEvents(animal, &iter), nullptr);
    iter = nullptr;
    EXPECT_EQ(ZentuClassGetInterfaces(animal, &iter), ZentuTypeFromIndex(kType_Fixture_IFeeder));
    iter = nullptr;
    ManagedClass* nested = ZentuClassGetNestedTypes(animal, &iter);
    ASSERT_NE(nested, nullptr);
    // The declaring type is the link from a nested class to its outer class, which matters because
    // a search by namespace and name does not find it.
    EXPECT_EQ(nested->declaringType, animal);
    EXPECT_EQ(ZentuClassFromName(animal->image, "Fixture", nested->name), nullptr)
        << "nested types are not in the name table";
    ManagedClass* marker = ZentuTypeFromIndex(kType_Fixture_MarkerAttribute);
    EXPECT_TRUE(ZentuClassHasAttribute(animal, marker));
    // Dog derives from Animal but does not carry its attribute: the check covers the class itself
    // only.
    EXPECT_FALSE(ZentuClassHasAttribute(dog, marker));
    const ZentuType* defaultType = nullptr;
    EXPECT_NE(ZentuClassGetFieldDefaultValue(ZentuClassGetFieldFromName(animal, "s_Count"), &defaultType), nullptr);
    EXPECT_EQ(ZentuClassGetFieldDefaultValue(legs, &defaultType), nullptr);
}

TEST_F(ClassTest, AssembliesImagesAndNames)
{
    const ZentuAssembly* corlib = ZentuAssemblyLoad("mscorlib");
    ASSERT_NE(corlib, nullptr);
    EXPECT_EQ(ZentuAssemblyLoad("mscorlib.dll"), corlib) << "found through its image name";
    EXPECT_EQ(ZentuAssemblyLoad(ZentuAssemblyGetImage(corlib)->name), corlib);
    EXPECT_EQ(ZentuAssemblyLoad("mscorlib.exe"), nullptr) << "no other suffix is tried";
    EXPECT_EQ(ZentuAssemblyLoad("mscorlib.DLL"), nullptr);
    // The exact look-up does not try the suffix that ZentuAssemblyLoad accepts.
    EXPECT_EQ(ZentuAssemblyGetByExactName("mscorlib.dll"), nullptr);
    EXPECT_EQ(ZentuGetCorlibImage(), ZentuAssemblyGetImage(corlib));
    EXPECT_EQ(ZentuAssemblyGetDisplayName(ZentuAssemblyLoad("Fixture")),
              "Fixture, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(ZentuAssemblyGetDisplayName(corlib), "mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null");

    const ZentuImage* fixture = ZentuAssemblyGetImage(ZentuAssemblyLoad("Fixture"));
    EXPECT_EQ(ZentuClassFromName(fixture, "Fixture", "Dog"), ZentuTypeFromIndex(kType_Fixture_Dog));
    EXPECT_EQ(ZentuClassFromName(fixture, "System", "Object"), nullptr) << "another image's class";
    EXPECT_EQ(ZentuClassFromName(fixture, "fixture", "Dog"), nullptr);
    // Positions count from the image's own first type, so 0 maps to typeStart in the program-wide
    // numbering.
    EXPECT_EQ(ZentuImageGetClass(fixture, 0), ZentuClassFromTypeDefinitionIndex(fixture->typeStart));
    // The count is one past the last valid position. It has to give null and not run on into the
    // types of another image.
    EXPECT_EQ(ZentuImageGetClass(fixture, ZentuImageGetTypeCount(fixture)), nullptr);
    EXPECT_EQ(ZentuImageFindClassByName(fixture, "fixture", "dog", {}, true), ZentuTypeFromIndex(kType_Fixture_Dog));
    EXPECT_EQ(ZentuImageFindClassByName(fixture, "fixture", "dog", {}, false), nullptr);
    ManagedClass* animal = ZentuTypeFromIndex(kType_Fixture_Animal);
    void* iter = nullptr;
    ManagedClass* nested = ZentuClassGetNestedTypes(animal, &iter);
    // The names in the list lead from the outer class inwards. If one is not found the result is
    // null, as the next check shows, not the outer class reached so far.
    EXPECT_EQ(ZentuImageFindClassByName(fixture, "Fixture", "Animal", {nested->name}, false), nested);
    EXPECT_EQ(ZentuImageFindClassByName(fixture, "Fixture", "Animal", {"Missing"}, false), nullptr);
}

TEST_F(ClassTest, ImageResourceCaches)
{
    const ZentuImage* fixture = ZentuAssemblyGetImage(ZentuAssemblyLoad("Fixture"));
    // The caches live as long as the process: what they hold outlives the test, and a run of this test
    // again in the process takes a resource name of its own.
    static int first = 0, second = 0;
    static int run = 0;
    // The first run uses a1.txt, the second a2.txt.
    const std::string name = "a" + std::to_string(++run) + ".txt";
    // Holds on a repeated run as well, because the test sets the pointer back to null further
    // down.
    EXPECT_EQ(ZentuImageGetCachedResourceData(fixture), nullptr);
    ZentuImageSetCachedResourceData(fixture, &first);
    ZentuImageSetCachedResourceData(fixture, &second);
    EXPECT_EQ(ZentuImageGetCachedResourceData(fixture), &second) << "a second call replaces the pointer";
    ZentuImageSetCachedResourceData(fixture, nullptr);
    EXPECT_EQ(ZentuImageGetCachedResourceData(fixture), nullptr) << "and a null one empties it";
    // True only for a name that has not been added in this process. An added entry stays, and a
    // later one does not replace it.
    EXPECT_EQ(ZentuImageGetCachedManifestResource(fixture, name.c_str()), nullptr);
    ZentuImageAddCachedManifestResource(fixture, name.c_str(), 4, &first);
    ZentuImageAddCachedManifestResource(fixture, name.c_str(), 4, &second);
    EXPECT_EQ(ZentuImageGetCachedManifestResource(fixture, name.c_str()), &first) << "the first entry wins";
    // Cutting the last character gives a1.tx, which must miss: names are compared whole, not by
    // prefix.
    EXPECT_EQ(ZentuImageGetCachedManifestResource(fixture, name.substr(0, name.size() - 1).c_str()), nullptr);
    // Entries belong to an image, so the same name in another image finds nothing.
    EXPECT_EQ(ZentuImageGetCachedManifestResource(ZentuGetCorlibImage(), name.c_str()), nullptr);
}

// Fills in the parsed form by hand, so these tests cover the look-up without depending on the
// parser. Modifiers and generic arguments keep their defaults until a test sets them.
ZentuTypeNameParseInfo Name(const char* namespaze, const char* name, const char* assembly = "")
{
    ZentuTypeNameParseInfo info;
    info.namespaze = namespaze;
    info.name = name;
    info.assembly.name = assembly;
    return info;
}

TEST_F(ClassTest, TypesFromParsedNames)
{
    ManagedClass* dog = ZentuTypeFromIndex(kType_Fixture_Dog);
    // The first flag asks for an exception when the type is missing, the second for a search that
    // ignores case.
    EXPECT_EQ(ZentuTypeFromTypeName(Name("Fixture", "Dog", "Fixture"), false, false), dog->byvalType);
    EXPECT_EQ(ZentuTypeFromTypeName(Name("fixture", "dog", "Fixture"), false, true), dog->byvalType) << "ignoring case";
    EXPECT_EQ(ZentuTypeFromTypeName(Name("Fixture", "Dog"), false, false), nullptr)
        << "not in the calling image or the core library";
    EXPECT_EQ(ZentuTypeFromTypeName(Name("System", "String"), false, false), Core("String")->byvalType);
    EXPECT_EQ(ZentuTypeFromTypeName(Name("Fixture", "Dog", "Missing"), false, false), nullptr);

    ZentuTypeNameParseInfo modified = Name("System", "Int32");
    // A positive modifier is an array rank, so 2 turns Int32 into Int32[,].
    modified.modifiers = {2};
    EXPECT_EQ(ZentuTypeFromTypeName(modified, false, false), ArrayOf(Core("Int32"), 2)->byvalType);
    // Modifiers apply from left to right: -1 makes the pointer Int32*, then 0 makes a reference to
    // that pointer. The expected value is therefore the by-reference type of the pointer class.
    modified.modifiers = {-1, 0};
    EXPECT_EQ(ZentuTypeFromTypeName(modified, false, false), ZentuClassGetPointerClass(Core("Int32"))->thisArgType);
    // The -2 marks the rank after it as bounded, so -2 followed by 1 gives Int32[*], where 1 alone
    // would give Int32[].
    modified.modifiers = {-2, 1};
    EXPECT_EQ(ZentuTypeFromTypeName(modified, false, false),
              ZentuClassGetBoundedArrayClass(Core("Int32"), 1, true)->byvalType);

    ZentuTypeNameParseInfo box = Name("Fixture", "Box`1", "Fixture");
    box.genericArguments.push_back(Name("System", "Int32"));
    EXPECT_EQ(ZentuClassFromType(ZentuTypeFromTypeName(box, false, false)),
              ZentuTypeFromIndex(kType_Fixture_Box_1_Int32));
    // Dog is a reference type, so its box has the same size as a box of Object: the field holds
    // one pointer either way. The field's type must still be Dog, which the check further down
    // makes sure of.
    box.genericArguments[0] = Name("Fixture", "Dog", "Fixture");
    ManagedClass* boxDog = ZentuClassFromType(ZentuTypeFromTypeName(box, false, false));
    ASSERT_NE(boxDog, nullptr);
    EXPECT_EQ(boxDog->instanceSize, sizeof(Fixture_Box_1_Object_t))
        << "an instance the program never named, laid out at run time";
    EXPECT_EQ(ZentuClassGetFieldFromName(boxDog, "m_Value")->type->data.typeDefinitionIndex, kTypeDef_Fixture_Dog);
    // A type argument that cannot be found makes the whole name fail with null when no exception
    // is asked for.
    box.genericArguments[0] = Name("System", "Missing");
    EXPECT_EQ(ZentuTypeFromTypeName(box, false, false), nullptr);

    // A copy of the box name, which takes one parameter, is given two arguments that both exist,
    // so the count is the only thing wrong.
    ZentuTypeNameParseInfo wrongArity = box;
    wrongArity.genericArguments = {Name("System", "Int32"), Name("System", "Int32")};
    try
    {
        // The flag for exceptions is false and this still throws: a wrong number of arguments
        // counts as a misuse, not as a type that was not found.
        ZentuTypeFromTypeName(wrongArity, false, false);
        // Reached only if the call returns, so a missing exception cannot pass unnoticed.
        ADD_FAILURE() << "no exception";
    }
    catch (const ZentuExceptionWrapper& wrapper)
    {
        EXPECT_STREQ(wrapper.ex->klass->name, "ArgumentException");
    }
    try
    {
        // With the flag set, a missing type raises TypeLoadException where the calls above return
        // null.
        ZentuTypeFromTypeName(Name("System", "Missing"), true, false);
        ADD_FAILURE() << "no exception";
    }
    catch (const ZentuExceptionWrapper& wrapper)
    {
        EXPECT_STREQ(wrapper.ex->klass->name, "TypeLoadException");
    }
}

} // namespace

} // namespace vm_class_tests
