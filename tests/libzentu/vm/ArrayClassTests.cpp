// Array classes: one record per element class and rank, names, cast classes, the element ancestry,
// the made methods, and the generic list, collection and enumerable interfaces of one-dimensional arrays.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/ClassInternal.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/Object.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

// The suite hook starts the runtime once, ahead of the first test, so class records are shared by
// all tests here. A test that changes a record has to put it back.
class ArrayClassTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { zentu::test::StartFixtureRuntime(); }
};

// Returns null for an unknown name, which then shows up as a null class in the test that asked for
// it.
ManagedClass* Core(const char* name) { return ZentuClassFromName(nullptr, "System", name); }
// Names carry the parameter count after a backtick, as in IList`1. The result is the open
// definition; InterfaceOver finds its instances.
ManagedClass* Generic(const char* name) { return ZentuClassFromName(nullptr, "System.Collections.Generic", name); }

// The instance of a generic interface definition over an argument class among the array's interface slots.
ManagedClass* InterfaceOver(ManagedClass* arrayClass, ManagedClass* definition, ManagedClass* argument)
{
    // The offsets are read straight from the record below, so the class has to be initialised
    // first.
    ZentuClassInit(arrayClass);
    for (uint16_t i = 0; i < arrayClass->interfaceOffsetsCount; ++i)
    {
        ManagedClass* candidate = arrayClass->interfaceOffsets[i].interfaceType;
        // The order of the tests matters: an interface that is not generic has no genericClass to
        // read. Comparing the first type argument is enough because the definitions passed in take
        // one parameter.
        if (candidate && candidate->genericClass &&
            ZentuClassFromTypeDefinitionIndex(candidate->genericClass->typeDefinitionIndex) == definition &&
            ZentuClassFromType(candidate->genericClass->context.classInst->typeArgv[0]) == argument)
            return candidate;
    }
    // Null is a valid answer, not an error: the rank-2 test relies on it.
    return nullptr;
}

// The slot counts from the start of the interface, not of a vtable, so it has to be combined with
// the interface's offset in a class. The -1 accepts any number of parameters. A missing method is
// recorded as a failure and slot 0 is returned, so the test carries on.
uint32_t SlotOf(ManagedClass* definition, const char* name)
{
    const ZentuMethod* method = ZentuClassGetMethodFromName(definition, name, -1, 0);
    EXPECT_NE(method, nullptr) << name;
    return method ? method->slot : 0;
}

// Turns a thrown managed exception into its object so that a test can inspect it. Null means that
// f returned normally; other C++ exceptions pass through.
template <typename F>
ManagedObject* Caught(F f)
{
    try
    {
        f();
    }
    catch (const ZentuExceptionWrapper& wrapper)
    {
        return wrapper.ex;
    }
    return nullptr;
}

TEST_F(ArrayClassTest, OneClassPerElementAndRankWithItsName)
{
    ManagedClass* int32 = Core("Int32");
    // Comparing pointers shows that the second request returns the stored record. Class identity
    // is tested by pointer throughout, so a second record for the same array would break casts and
    // look-ups.
    EXPECT_EQ(ZentuClassGetArrayClass(int32, 2), ZentuClassGetArrayClass(int32, 2));
    EXPECT_EQ(ZentuClassGetArrayClass(int32, 1), ZentuClassGetArrayClass(int32, 1));
    // A one-dimensional array with bounds is a type of its own beside the plain vector: Int32[*]
    // against Int32[], with a different type kind.
    ManagedClass* bounded = ZentuClassGetBoundedArrayClass(int32, 1, true);
    EXPECT_NE(bounded, ZentuClassGetArrayClass(int32, 1));
    EXPECT_EQ(bounded, ZentuClassGetBoundedArrayClass(int32, 1, true));
    struct Case
    {
        ManagedClass* klass;
        const char* name;
        uint8_t kind;
    } cases[] = {
        {ZentuClassGetArrayClass(int32, 1), "Int32[]", kZentuTypeSzArray},
        {bounded, "Int32[*]", kZentuTypeArray},
        {ZentuClassGetArrayClass(int32, 2), "Int32[,]", kZentuTypeArray},
        {ZentuClassGetArrayClass(int32, 3), "Int32[,,]", kZentuTypeArray},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(c.klass->name, c.name);
        EXPECT_STREQ(c.klass->namespaze, "System");
        EXPECT_EQ(ZentuTypeGetKind(c.klass->byvalType), c.kind) << c.name;
        EXPECT_TRUE(ZentuTypeIsByRef(c.klass->thisArgType)) << c.name;
        EXPECT_EQ(c.klass->flags, 0x2101u) << c.name;
        EXPECT_EQ(c.klass->parent, Core("Array")) << c.name;
        // This is the size of one element, not of the array object or a row, so it stays 4 at
        // every rank.
        EXPECT_EQ(c.klass->elementSize, 4u) << c.name;
    }
}

// Elements of equal width share one cast class. The signed type stands for the pair except for
// bytes, where SByte maps to Byte. IntPtr maps to Int64, which fits 8-byte pointers, an enum maps
// to its underlying type, and a reference type such as String maps to itself.
TEST_F(ArrayClassTest, CastClassesMapUnsignedAndEnumElements)
{
    struct Case
    {
        ManagedClass* element;
        ManagedClass* cast;
    } cases[] = {
        {Core("UInt32"), Core("Int32")},
        {Core("SByte"), Core("Byte")},
        {Core("UInt16"), Core("Int16")},
        {Core("UInt64"), Core("Int64")},
        {Core("IntPtr"), Core("Int64")},
        {Core("String"), Core("String")},
        {ZentuTypeFromIndex(kType_Fixture_Colour), Core("Int16")},
    };
    for (const Case& c : cases)
    {
        ManagedClass* array = ZentuClassGetArrayClass(c.element, 1);
        ZentuClassInit(array);
        EXPECT_EQ(array->castClass, c.cast) << c.element->name;
    }
    // This is what the cast class is for: both element types reduce to Int32, so a UInt32[] passes
    // as an Int32[] although the element classes differ.
    EXPECT_TRUE(ZentuClassIsAssignableFrom(ZentuClassGetArrayClass(Core("Int32"), 1),
                                           ZentuClassGetArrayClass(Core("UInt32"), 1)));
}

TEST_F(ArrayClassTest, StringArrayImplementsTheInterfacesOfEveryAncestor)
{
    ManagedClass* strings = ZentuClassGetArrayClass(Core("String"), 1);
    ZentuClassInit(strings);
    std::vector<ManagedClass*> ancestry = ZentuArrayClassCollectElementAncestry(strings);
    // Checked with ASSERT because front and back on an empty vector are undefined. The element
    // comes first and Object last; what lies between is left open.
    ASSERT_GE(ancestry.size(), 2u);
    EXPECT_EQ(ancestry.front(), Core("String"));
    EXPECT_EQ(ancestry.back(), Core("Object"));
    // The count covers the three interfaces once, while the offsets table holds an instance per
    // ancestor. The loop below finds six there: three definitions, each over String and over
    // Object.
    EXPECT_EQ(strings->interfacesCount, 3);
    for (const char* definition : {"IList`1", "ICollection`1", "IEnumerable`1"})
        for (ManagedClass* argument : {Core("String"), Core("Object")})
        {
            ManagedClass* instance = InterfaceOver(strings, Generic(definition), argument);
            ASSERT_NE(instance, nullptr) << definition << " of " << argument->name;
            EXPECT_TRUE(ZentuClassIsAssignableFrom(instance, strings)) << definition << " of " << argument->name;
        }
    // A rank-2 array has no generic interfaces.
    ManagedClass* matrix = ZentuClassGetArrayClass(Core("String"), 2);
    ZentuClassInit(matrix);
    EXPECT_EQ(matrix->interfacesCount, 0);
    EXPECT_TRUE(ZentuArrayClassCollectElementAncestry(matrix).empty());
    EXPECT_EQ(InterfaceOver(matrix, Generic("IList`1"), Core("String")), nullptr);
}

TEST_F(ArrayClassTest, MadeMethodsPerRank)
{
    ManagedClass* cube = ZentuClassGetArrayClass(Core("Int32"), 3);
    ZentuClassInit(cube);
    // The methods are indexed up to 4 below, so a wrong count has to end the test here.
    ASSERT_EQ(cube->methodCount, 5);
    const char* names[] = {".ctor", ".ctor", "Set", "Address", "Get"};
    // For rank 3, the first constructor takes 3 lengths, the second 3 pairs of lower bound and
    // length, so 6. Set takes 3 indices and the value, so 4, while Address and Get take just the 3
    // indices.
    const uint8_t counts[] = {3, 6, 4, 3, 3};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_STREQ(cube->methods[i]->name, names[i]);
        EXPECT_EQ(cube->methods[i]->parametersCount, counts[i]) << i;
        EXPECT_EQ(cube->methods[i]->slot, 0xFFFF);
        EXPECT_EQ(cube->methods[i]->klass, cube);
    }
    EXPECT_EQ(cube->methods[0]->flags, 6 | 0x1800);
    EXPECT_EQ(cube->methods[4]->iflags, 0x1000 | 3);
    // Parameter 3 of Set follows the indices 0 to 2, so it is the stored value and has the
    // element's own type.
    EXPECT_EQ(cube->methods[2]->parameters[3].type, Core("Int32")->byvalType);

    ManagedClass* ints = ZentuClassGetArrayClass(Core("Int32"), 1);
    ZentuClassInit(ints);
    // Methods are told apart by name: a dot inside the name, as in
    // System.Collections.Generic.IList`1.get_Item, marks an interface method. A leading dot, as in
    // .ctor, or no dot, as in Set, counts as made.
    int made = 0, interfaceMethods = 0;
    for (uint16_t i = 0; i < ints->methodCount; ++i)
        (std::strchr(ints->methods[i]->name, '.') && ints->methods[i]->name[0] != '.' ? interfaceMethods : made)++;
    EXPECT_EQ(made, 4);
    EXPECT_GT(interfaceMethods, 0);
    // One interface method per "InternalArray__" method of System.Array and ancestor of the element.
    ManagedClass* array = Core("Array");
    ZentuClassInit(array);
    size_t internalArrayMethods = 0;
    for (uint16_t i = 0; i < array->methodCount; ++i)
        internalArrayMethods += std::strncmp(array->methods[i]->name, "InternalArray__", 15) == 0 ? 1 : 0;
    // IList brings 5 (get_Item, set_Item, IndexOf, Insert, RemoveAt), ICollection 7 (get_Count,
    // get_IsReadOnly, Add, Clear, Contains, CopyTo, Remove) and IEnumerable 1 (GetEnumerator).
    EXPECT_EQ(internalArrayMethods, 13u); // every member of the three interfaces
    const size_t ancestors = ZentuArrayClassCollectElementAncestry(ints).size();
    EXPECT_EQ(static_cast<size_t>(interfaceMethods), ancestors * internalArrayMethods);
    // The slots past System.Array's own: the three interfaces' methods per ancestor; each filled one
    // holds a method of the array class.
    uint32_t perAncestor = 0;
    for (const char* definition : {"IList`1", "ICollection`1", "IEnumerable`1"})
        perAncestor += InterfaceOver(ints, Generic(definition), Core("Int32"))->methodCount;
    ASSERT_EQ(ints->vtableCount, array->vtableCount + ancestors * perAncestor);
    size_t filled = 0;
    for (uint16_t slot = array->vtableCount; slot < ints->vtableCount; ++slot)
    {
        // A gap is passed over here, but the total after the loop still has to come to 13 per
        // ancestor, so a lost method is noticed.
        if (!ints->vtable[slot])
            continue;
        ++filled;
        EXPECT_EQ(ints->vtable[slot]->klass, ints) << slot;
    }
    EXPECT_EQ(filled, ancestors * internalArrayMethods);
}

// An interface method the class library gives arrays no body for leaves its slot empty; dispatch
// through it raises instead of calling through null.
TEST_F(ArrayClassTest, AnInterfaceMethodWithoutAnArrayBodyRaises)
{
    ManagedClass* ints = ZentuClassGetArrayClass(Core("Int32"), 1);
    ZentuClassInit(ints);
    ManagedClass* enumerable = InterfaceOver(ints, Generic("IEnumerable`1"), Core("Int32"));
    ASSERT_NE(enumerable, nullptr);
    // The vtable index is the interface's offset in the array class plus this slot. Taking the
    // entry by reference lets the test write to the table itself.
    const uint32_t slot = SlotOf(Generic("IEnumerable`1"), "GetEnumerator");
    // The class library fills every array slot, so empty this one for the test and put it back after.
    const ZentuMethod*& entry = ints->vtable[ZentuClassGetInterfaceOffset(ints, enumerable) + slot];
    // Proves that the null seen by the dispatch below is the test's own. Leaving here does no
    // harm, as nothing has been changed yet.
    ASSERT_NE(entry, nullptr);
    const ZentuMethod* kept = entry;
    entry = nullptr;
    auto* array = reinterpret_cast<ManagedObject*>(ZentuArrayNew(ints, 1));
    // Looking up the method is enough to raise; nothing is invoked.
    ManagedObject* raised = Caught([&] { ZentuObjectGetInterfaceMethodBySlot(slot, enumerable, array); });
    // Restored before the first check that can leave the test, because later tests use the same
    // class record.
    entry = kept;
    ASSERT_NE(raised, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(raised), "ExecutionEngineException");
    const std::string message =
        zentu::utils::ZentuUtf16ToUtf8(reinterpret_cast<ZentuException*>(raised)->message->chars,
                                       reinterpret_cast<ZentuException*>(raised)->message->length);
    // The match starts at the colons, so the type name in front of them is left unchecked.
    EXPECT_NE(message.find("::GetEnumerator' for which no ahead of time (AOT) code was generated."), std::string::npos)
        << message;
}

TEST_F(ArrayClassTest, ListInterfaceMethodsRunOnTheArray)
{
    ManagedClass* strings = ZentuClassGetArrayClass(Core("String"), 1);
    ManagedArray* array = ZentuArrayNew(strings, 3);
    // Writing through the raw address skips the element type check that set_Item makes. Element 2
    // stays null for the last part of the test.
    auto** elements = static_cast<ManagedObject**>(ZentuArrayGetElementAddress(array, sizeof(void*), 0));
    elements[0] = reinterpret_cast<ManagedObject*>(ZentuStringNewFromCString("a"));
    elements[1] = reinterpret_cast<ManagedObject*>(ZentuStringNewFromCString("b"));
    auto* object = reinterpret_cast<ManagedObject*>(array);

    for (ManagedClass* argument : {Core("String"), Core("Object")})
    {
        SCOPED_TRACE(argument->name);
        ManagedClass* list = InterfaceOver(strings, Generic("IList`1"), argument);
        ASSERT_NE(list, nullptr);
        int32_t index = 1;
        // Value arguments go in by address, as the index does here, while references go in as the
        // object pointer itself, as in findArgs.
        void* args[] = {&index};
        ZentuDispatch getItem =
            ZentuObjectGetInterfaceMethodBySlot(SlotOf(Generic("IList`1"), "get_Item"), list, object);
        EXPECT_STREQ(getItem.method->name, "System.Collections.Generic.IList`1.get_Item");
        ManagedObject* exception = nullptr;
        // A reference result comes back as the object itself, so identity can be compared. The int
        // and bool results below come back boxed and need ZentuUnbox.
        EXPECT_EQ(ZentuRuntimeInvoke(getItem.method, getItem.instance, args, &exception), elements[1]);
        EXPECT_EQ(exception, nullptr);

        void* findArgs[] = {elements[1]};
        ZentuDispatch indexOf =
            ZentuObjectGetInterfaceMethodBySlot(SlotOf(Generic("IList`1"), "IndexOf"), list, object);
        EXPECT_EQ(
            *static_cast<int32_t*>(ZentuUnbox(ZentuRuntimeInvoke(indexOf.method, indexOf.instance, findArgs, nullptr))),
            1);
        // An equal string that is another object is found through its Equals, as List finds it.
        void* equalArgs[] = {ZentuStringNewFromCString("b")};
        EXPECT_EQ(*static_cast<int32_t*>(
                      ZentuUnbox(ZentuRuntimeInvoke(indexOf.method, indexOf.instance, equalArgs, nullptr))),
                  1);
        ZentuDispatch contains =
            ZentuObjectGetInterfaceMethodBySlot(SlotOf(Generic("ICollection`1"), "Contains"),
                                                InterfaceOver(strings, Generic("ICollection`1"), argument), object);
        EXPECT_TRUE(*static_cast<bool*>(
            ZentuUnbox(ZentuRuntimeInvoke(contains.method, contains.instance, equalArgs, nullptr))));

        ManagedClass* collection = InterfaceOver(strings, Generic("ICollection`1"), argument);
        ZentuDispatch count =
            ZentuObjectGetInterfaceMethodBySlot(SlotOf(Generic("ICollection`1"), "get_Count"), collection, object);
        EXPECT_EQ(
            *static_cast<int32_t*>(ZentuUnbox(ZentuRuntimeInvoke(count.method, count.instance, nullptr, nullptr))), 3);

        // The length is 3, so valid indices run from 0 to 2 and 3 is the first one outside.
        int32_t past = 3;
        void* pastArgs[] = {&past};
        ZentuRuntimeInvoke(getItem.method, getItem.instance, pastArgs, &exception);
        ASSERT_NE(exception, nullptr);
        EXPECT_STREQ(ZentuExceptionGetClassName(exception), "ArgumentOutOfRangeException");
    }

    // Through IList<object> a string array still refuses an element that is not a string.
    ManagedClass* objects = InterfaceOver(strings, Generic("IList`1"), Core("Object"));
    ZentuDispatch setItem =
        ZentuObjectGetInterfaceMethodBySlot(SlotOf(Generic("IList`1"), "set_Item"), objects, object);
    // Element 2 was never written, so finding it still null afterwards shows that the refused
    // store left the array alone.
    int32_t index = 2;
    ManagedObject* dog = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog));
    void* setArgs[] = {&index, dog};
    ManagedObject* exception = nullptr;
    ZentuRuntimeInvoke(setItem.method, setItem.instance, setArgs, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(exception), "ArrayTypeMismatchException");
    EXPECT_EQ(elements[2], nullptr);
}

TEST_F(ArrayClassTest, ValueArraysRunTheExactInstantiation)
{
    ManagedClass* ints = ZentuClassGetArrayClass(Core("Int32"), 1);
    ManagedArray* array = ZentuArrayNew(ints, 4);
    // The 4 is the element size used to step through the storage, which holds the integers inline,
    // not as boxed objects.
    auto* values = static_cast<int32_t*>(ZentuArrayGetElementAddress(array, 4, 0));
    ManagedClass* list = InterfaceOver(ints, Generic("IList`1"), Core("Int32"));
    ASSERT_NE(list, nullptr);
    auto* object = reinterpret_cast<ManagedObject*>(array);
    ZentuDispatch setItem = ZentuObjectGetInterfaceMethodBySlot(SlotOf(Generic("IList`1"), "set_Item"), list, object);
    // Both go in by address, since the element is a value type too. The result is then read from
    // the array's storage instead of through get_Item, so a fault shared by both accessors could
    // not hide.
    int32_t index = 2, value = 99;
    void* setArgs[] = {&index, &value};
    ZentuRuntimeInvoke(setItem.method, setItem.instance, setArgs, nullptr);
    EXPECT_EQ(values[2], 99);
    ZentuDispatch contains =
        ZentuObjectGetInterfaceMethodBySlot(SlotOf(Generic("ICollection`1"), "Contains"),
                                            InterfaceOver(ints, Generic("ICollection`1"), Core("Int32")), object);
    void* findArgs[] = {&value};
    EXPECT_TRUE(
        *static_cast<bool*>(ZentuUnbox(ZentuRuntimeInvoke(contains.method, contains.instance, findArgs, nullptr))));
    EXPECT_TRUE(contains.method->bits & 2u);
}

} // namespace
