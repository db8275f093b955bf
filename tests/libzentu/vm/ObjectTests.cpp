// Objects, boxing, arrays and strings: sizes, layouts, allocation kinds and the errors of bad sizes.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Object.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

// Checks the raw memory of managed objects against a running fixture runtime. Classes are looked
// up by generated type index, instances come from the runtime's allocation functions, and the
// tests then compare addresses, header words and fields with the generated structs. Bad sizes and
// null arguments go through CaughtException, which turns the C++ exception the runtime throws into
// the managed exception object, so that its class name, message or parameter name can be read.
class ObjectTest : public testing::Test
{
protected:
    // Runs before each test, so the runtime is asked to start again when several tests share a
    // process.
    void SetUp() override { zentu::test::StartFixtureRuntime(); }
};

// Reads the message straight from byte 32 of the exception, so it depends on the exception layout:
// a field added before the message would move it. A null message gives an empty string.
std::string MessageOf(ManagedObject* exception)
{
    auto* message = *reinterpret_cast<ManagedString**>(reinterpret_cast<uint8_t*>(exception) + 32);
    return message ? zentu::utils::ZentuUtf16ToUtf8(message->chars, message->length) : std::string();
}

// Null means that f raised nothing, so callers check the result before reading it. Only the
// runtime's wrapper is caught; another C++ exception passes through and fails the test.
template <typename F>
ManagedObject* CaughtException(F f)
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

// Reads the string without a null check, so s must not be null.
std::string Utf8(ManagedString* s) { return zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length); }

} // namespace

TEST_F(ObjectTest, AllocationKindsAndClassBits)
{
    ManagedClass* plain = ZentuTypeFromIndex(kType_Fixture_Plain);
    ManagedClass* holder = ZentuTypeFromIndex(kType_Fixture_Holder);
    ManagedClass* dog = ZentuTypeFromIndex(kType_Fixture_Dog);
    EXPECT_FALSE(plain->bits & kClassHasReferences);
    EXPECT_TRUE(holder->bits & kClassHasReferences);
    EXPECT_TRUE(dog->bits & kClassHasReferences) << "inherited m_Name";
    ManagedObject* object = ZentuObjectNew(plain);
    EXPECT_EQ(ZentuObjectGetClass(object), plain);
    EXPECT_EQ(object->monitor, nullptr);
    auto* fields = reinterpret_cast<Fixture_Plain_t*>(object);
    EXPECT_EQ(fields->m_A, 0);
    EXPECT_EQ(fields->m_B, 0) << "pointer-free memory is zeroed by the allocator";
    // The generated struct is laid over the object from its first byte, so its size includes the
    // object header.
    EXPECT_EQ(plain->instanceSize, sizeof(Fixture_Plain_t));
}

// Objects of a class with references come from typed allocation: the class word set, the monitor and
// every field cleared, also in memory a collection took back from earlier objects of the same size.
TEST_F(ObjectTest, TypedObjectsStartClearedInReusedMemory)
{
    ManagedClass* holder = ZentuTypeFromIndex(kType_Fixture_Holder);
    // Without a descriptor the loops below would not exercise typed allocation and could pass for
    // the wrong reason.
    ASSERT_NE(holder->gcDescriptor, 0u);
    // Any valid non-null pointer would do; it only has to show up if a word is not cleared.
    ManagedObject* marker = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Plain));
    // Every object gets a non-zero reference, number and monitor, and none is kept, so the
    // collection below can take the memory back.
    for (int i = 0; i < 20000; ++i)
    {
        auto* dirty = reinterpret_cast<Fixture_Holder_t*>(ZentuObjectNew(holder));
        dirty->m_Ref = marker;
        dirty->m_Value = 0x5a5a5a5a;
        // The marker is not a monitor and is never used as one here; it only makes that word
        // non-zero.
        reinterpret_cast<ManagedObject*>(dirty)->monitor = reinterpret_cast<decltype(marker->monitor)>(marker);
    }
    // Without this the second loop could be served largely from fresh memory, where leftovers from
    // the first loop cannot show.
    ZentuGcCollect();
    for (int i = 0; i < 20000; ++i)
    {
        ManagedObject* object = ZentuObjectNew(holder);
        // Assertions stop at the first bad object instead of reporting up to 20000 of them.
        ASSERT_EQ(ZentuObjectGetClass(object), holder);
        ASSERT_EQ(object->monitor, nullptr) << i;
        auto* fields = reinterpret_cast<Fixture_Holder_t*>(object);
        ASSERT_EQ(fields->m_Ref, nullptr) << i;
        ASSERT_EQ(fields->m_Value, 0) << i;
    }
}

TEST_F(ObjectTest, BoxingUnboxingAndNullables)
{
    ManagedClass* point = ZentuTypeFromIndex(kType_Fixture_Point);
    Fixture_Point_t value{1.5f, -2.0f};
    ManagedObject* boxed = ZentuBox(point, &value);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->klass, point);
    EXPECT_EQ(std::memcmp(ZentuUnbox(boxed), &value, sizeof value), 0);
    // The value starts right behind the 16-byte object header, and unboxing returns that address
    // without making a copy.
    EXPECT_EQ(ZentuUnbox(boxed), reinterpret_cast<uint8_t*>(boxed) + 16);

    ManagedObject* dog = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog));
    // ZentuBox takes the address of the value, so for a class type it gets the address of the
    // reference and hands back the reference found there.
    EXPECT_EQ(ZentuBox(ZentuTypeFromIndex(kType_Fixture_Dog), &dog), dog) << "a reference boxes to itself";

    ManagedClass* nullable = ZentuTypeFromIndex(kType_System_Nullable_1_Int32);
    ManagedClass* int32 = ZentuTypeFromIndex(kType_System_Int32);
    ASSERT_TRUE(ZentuClassIsNullable(nullable));
    // The 7 is there on purpose: the flag alone decides, so a value left behind without it must
    // still box to null.
    System_Nullable_1_Int32_t without{7, false};
    EXPECT_EQ(ZentuBox(nullable, &without), nullptr);
    System_Nullable_1_Int32_t with{42, true};
    ManagedObject* boxedInt = ZentuBox(nullable, &with);
    ASSERT_NE(boxedInt, nullptr);
    // The box has the class of the underlying value and not of the nullable, so code that looks at
    // the object sees a plain Int32.
    EXPECT_EQ(boxedInt->klass, int32);
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(boxedInt)), 42);

    System_Nullable_1_Int32_t out{0, false};
    ZentuUnboxNullable(boxedInt, nullable, &out);
    EXPECT_EQ(out.m_Value, 42);
    EXPECT_TRUE(out.m_HasValue);
    // `out` still holds 42 from the call before, which is how the test sees that only the flag is
    // written.
    ZentuUnboxNullable(nullptr, nullable, &out);
    EXPECT_EQ(out.m_Value, 42) << "a null object leaves the value bytes";
    EXPECT_FALSE(out.m_HasValue);
}

TEST_F(ObjectTest, CloneHashAndInstanceOf)
{
    ManagedClass* dogClass = ZentuTypeFromIndex(kType_Fixture_Dog);
    auto* dog = reinterpret_cast<Fixture_Dog_t*>(ZentuObjectNew(dogClass));
    dog->m_Legs = 3;
    dog->m_Name = ZentuStringNewFromCString("Rex");
    auto* copy = reinterpret_cast<Fixture_Dog_t*>(ZentuObjectClone(reinterpret_cast<ManagedObject*>(dog)));
    EXPECT_NE(copy, dog);
    EXPECT_EQ(copy->m_Legs, 3);
    // The clone is shallow: both dogs point to the same string object.
    EXPECT_EQ(copy->m_Name, dog->m_Name);
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(copy)->klass, dogClass);

    // The hash is bits 3 to 31 of the address times 2654435761 (32-bit), worked out by hand for a few
    // addresses (the hash only reads the address): the low three bits and the bits above 31 do not count.
    const struct
    {
        uint64_t address;
        uint32_t hash;
    } hashes[] = {{0x8, 0x9E3779B1u},
                  {0x1000, 0x6EF36200u},
                  {0x1007, 0x6EF36200u},
                  {0x100F, 0x0D2ADBB1u},
                  {0x123456789ABCDEF8ull, 0xE7282C2Fu}};
    // For 0x1007 the shift gives 0x200, the same as for 0x1000. 0x200 times 0x9E3779B1 is
    // 0x13C6EF36200, and its low 32 bits are 0x6EF36200. 0x100F shifts to 0x201, which adds the
    // multiplier once more and wraps to 0x0D2ADBB1.
    for (const auto& h : hashes)
        EXPECT_EQ(ZentuObjectGetHash(reinterpret_cast<ManagedObject*>(static_cast<uintptr_t>(h.address))), h.hash)
            << std::hex << h.address;
    auto* object = reinterpret_cast<ManagedObject*>(dog);

    // The result is the object itself and not a flag; a class that does not match and a null
    // object both give null.
    EXPECT_EQ(ZentuObjectIsInstanceOf(object, ZentuTypeFromIndex(kType_Fixture_Animal)), object);
    EXPECT_EQ(ZentuObjectIsInstanceOf(object, ZentuTypeFromIndex(kType_Fixture_Plain)), nullptr);
    EXPECT_EQ(ZentuObjectIsInstanceOf(nullptr, dogClass), nullptr);
}

TEST_F(ObjectTest, ArraysSizesAndBounds)
{
    ManagedClass* int32 = ZentuTypeFromIndex(kType_System_Int32);
    ManagedArray* empty = ZentuArrayNewFromElementClass(int32, 0);
    EXPECT_EQ(ZentuArrayGetLength(empty), 0u);
    // A one-dimensional array that starts at 0 has no bounds records, so code must not read them
    // without a null check.
    EXPECT_EQ(empty->bounds, nullptr);
    EXPECT_EQ(ZentuArrayGetByteLength(empty), 0u);

    ManagedArray* ints = ZentuArrayNewFromElementClass(int32, 5);
    EXPECT_EQ(ints->object.klass->elementSize, 4u);
    EXPECT_EQ(ZentuArrayGetLength(ints), 5u);
    EXPECT_EQ(ZentuArrayGetByteLength(ints), 20u);
    // Elements start at byte 32, so index 2 of 4-byte elements is at 32 + 8 = 40.
    EXPECT_EQ(ZentuArrayGetElementAddress(ints, 4, 2), reinterpret_cast<uint8_t*>(ints) + 40);
    // The address is plain signed arithmetic, 32 - 4 = 28, with no range check; a caller has to
    // check the index first.
    EXPECT_EQ(ZentuArrayGetElementAddress(ints, 4, -1), reinterpret_cast<uint8_t*>(ints) + 28);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(static_cast<int32_t*>(ZentuArrayGetElementAddress(ints, 4, 0))[i], 0);

    ManagedClass* points = ZentuClassGetArrayClass(ZentuTypeFromIndex(kType_Fixture_Point), 1);
    EXPECT_EQ(points->elementSize, sizeof(Fixture_Point_t));
    // The bit follows the elements: structs holding just numbers do not set it, while an array of
    // strings does.
    EXPECT_FALSE(points->bits & kClassHasReferences);
    ManagedClass* strings = ZentuClassGetArrayClass(ZentuTypeFromIndex(kType_System_String), 1);
    EXPECT_EQ(strings->elementSize, sizeof(void*));
    EXPECT_TRUE(strings->bits & kClassHasReferences);

    // 3 x 5 Int32: total 15, ((60 + 35) & ~3) + 16 = 108 bytes, bounds records at the end.
    ManagedClass* matrix = ZentuClassGetArrayClass(int32, 2);
    ManagedArray* grid = ZentuArrayNewRank2(matrix, 3, 5);
    EXPECT_EQ(ZentuArrayGetLength(grid), 15u);
    ASSERT_NE(grid->bounds, nullptr);
    // The 35 is the 32-byte array header plus 3 for rounding up to 4: 60 + 35 = 95, rounded down
    // to 92. The two 8-byte bounds records start there, and 92 + 16 = 108.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(grid->bounds), reinterpret_cast<uint8_t*>(grid) + 108 - 16);
    EXPECT_EQ(grid->bounds[0].length, 3);
    EXPECT_EQ(grid->bounds[0].lowerBound, 0);
    EXPECT_EQ(grid->bounds[1].length, 5);
    // Counts the elements alone, without the header or the bounds records.
    EXPECT_EQ(ZentuArrayGetByteLength(grid), 60u);

    // One length and one lower bound for each dimension, in the same order.
    const int32_t lengths[2] = {2, 4};
    const int32_t lower[2] = {0, 7};
    ManagedArray* offset = ZentuArrayNewFull(matrix, lengths, lower);
    ASSERT_NE(offset->bounds, nullptr) << "a rank-2 array keeps its bounds even when the first lower bound is 0";
    EXPECT_EQ(offset->bounds[1].lowerBound, 7);
}

TEST_F(ObjectTest, BadArraySizesRaise)
{
    ManagedClass* int32 = ZentuTypeFromIndex(kType_System_Int32);
    ManagedClass* vector = ZentuClassGetArrayClass(int32, 1);
    // A negative length has to be caught as such; read as unsigned it would be a huge count.
    ManagedObject* overflow = CaughtException([&] { ZentuArrayNew(vector, -1); });
    ASSERT_NE(overflow, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(overflow), "OverflowException");
    EXPECT_EQ(MessageOf(overflow), "Arithmetic operation resulted in an overflow.");

    ManagedClass* matrix = ZentuClassGetArrayClass(int32, 2);
    // The second dimension is checked too, not just the first.
    EXPECT_NE(CaughtException([&] { ZentuArrayNewRank2(matrix, 4, -2); }), nullptr);

    // 0x7fffffff elements of 8 bytes do not fit in 32 bits: never a short block.
    ManagedClass* longs = ZentuClassGetArrayClass(ZentuTypeFromIndex(kType_Fixture_Plain), 1);
    // The length is valid by itself and only the byte size is too large, so the error is
    // OutOfMemoryException and not the OverflowException of a bad length.
    ManagedObject* tooLarge = CaughtException([&] { ZentuArrayNew(longs, 0x7fffffff); });
    ASSERT_NE(tooLarge, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(tooLarge), "OutOfMemoryException");
    // Each dimension is fine alone, but the product is 0x100010000. Cut to 32 bits it would be
    // 0x10000, a believable length for a block far too short for the indices allowed.
    ManagedObject* totalTooLarge = CaughtException([&] { ZentuArrayNewRank2(matrix, 0x10000, 0x10001); });
    ASSERT_NE(totalTooLarge, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(totalTooLarge), "OverflowException");
}

TEST_F(ObjectTest, StringsLayoutAndHash)
{
    ManagedString* empty = ZentuStringNewUtf8("", 0);
    EXPECT_EQ(ZentuStringGetLength(empty), 0);
    EXPECT_EQ(ZentuStringGetChars(empty)[0], 0);
    EXPECT_STREQ(empty->object.klass->name, "String");

    ManagedString* abc = ZentuStringNewFromCString("abc");
    // The hash multiplies by 31 and adds each unit: 97, then 97 * 31 + 98 = 3105, then 3105 * 31 +
    // 99 = 96354.
    EXPECT_EQ(ZentuStringHash(abc), 96354u);
    // The characters follow the 16-byte object header and the 4-byte length.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(ZentuStringGetChars(abc)), reinterpret_cast<uint8_t*>(abc) + 20);
    // A zero unit follows the text and is not part of the length.
    EXPECT_EQ(abc->chars[3], 0);

    // The length passed is in UTF-8 bytes: 3 for "caf", 2 for the accented letter and 4 for the
    // emoji.
    ManagedString* accented = ZentuStringNewUtf8("caf\xc3\xa9\xf0\x9f\x98\x80", 9);
    EXPECT_EQ(accented->length, 6) << "one unit for U+00E9, two for U+1F600";
    EXPECT_EQ(Utf8(accented), "caf\xc3\xa9\xf0\x9f\x98\x80");

    ManagedString* sized = ZentuStringNewSize(4);
    EXPECT_EQ(sized->length, 4);
    EXPECT_EQ(sized->chars[4], 0);
    // The literal ends in a zero unit of its own, which the count of 3 leaves out.
    const char16_t units[] = u"xyz";
    EXPECT_EQ(Utf8(ZentuStringNewUtf16(units, 3)), "xyz");

    // A negative string size raises OutOfMemoryException, where a negative array length raises
    // OverflowException.
    ManagedObject* negative = CaughtException([] { ZentuStringNewSize(-1); });
    ASSERT_NE(negative, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(negative), "OutOfMemoryException");
    EXPECT_NE(CaughtException([] { ZentuStringNewSize(0x7fffffff); }), nullptr)
        << "4 GiB of units is past the block limit";
}

TEST_F(ObjectTest, FinalizerRegistrationRejectsNull)
{
    ManagedObject* error = CaughtException([] { ZentuGcRegisterFinalizer(nullptr); });
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(error), "ArgumentNullException");
    // The parameter name is kept apart from the message and is part of what managed code can read.
    ManagedString* param = ZentuExceptionGetParamName(error);
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(Utf8(param), "obj");
    EXPECT_NE(CaughtException([] { ZentuGcSuppressFinalizer(nullptr); }), nullptr);
}
