// The array and byte-block natives: dimensions, element access by index vector, stores with primitive
// widening, raw copies, creation from a type; and Buffer.BlockCopy and Array.Copy over them.
#include <cstring>
#include <vector>

#include "libzentu/icalls/mscorlib/System/Array.h"
#include "libzentu/icalls/mscorlib/System/Runtime.h"
#include "tests/libzentu/icalls/IcallTestSupport.h"

namespace zentu::test::icalls
{
namespace
{

using icall = zentu::icalls::mscorlib::System::Array;
using ByteBlock = zentu::icalls::mscorlib::System::ByteBlock;
using IcallArrayTest = IcallTest;

// A cast only: both pointer types name the same object. The Call_System_ functions take
// System_Array_t*, while the natives take ManagedArray*.
inline System_Array_t* A(ManagedArray* array) { return reinterpret_cast<System_Array_t*>(array); }
inline ManagedObject* BoxInt(int32_t value) { return ZentuBox(Sys("Int32"), &value); }
// Taking void* lets a ManagedString* in without a cast at the call. Nothing is checked, so the
// argument must already point to a managed object.
inline ManagedObject* Obj(void* p) { return static_cast<ManagedObject*>(p); }

// A one-dimensional Int32 array with a lower bound (the bounded rank-1 class).
ManagedArray* BoundedInts(int32_t lowerBound, const std::vector<int32_t>& values)
{
    // Passing true with rank 1 asks for the bounded class. The class of a plain vector, as
    // CreateInstance makes it, comes from ZentuClassGetArrayClass instead.
    ManagedClass* klass = ZentuClassGetBoundedArrayClass(Sys("Int32"), 1, true);
    const int32_t length = static_cast<int32_t>(values.size());
    // Lengths and lower bounds are read as one entry per dimension, so with rank 1 the address of
    // a single integer is enough.
    ManagedArray* array = ZentuArrayNewFull(klass, &length, &lowerBound);
    // Both 4s are the size of an Int32. The copy fills the array exactly, since its length was
    // taken from values.size().
    std::memcpy(ZentuArrayGetElementAddress(array, 4, 0), values.data(), values.size() * 4);
    return array;
}

// A 2x3 Int32 array with lower bounds (1, 1), elements 0..5 in row-major order.
ManagedArray* Bounded2x3()
{
    ManagedClass* klass = ZentuClassGetArrayClass(Sys("Int32"), 2);
    const int32_t lengths[] = {2, 3};
    const int32_t lowerBounds[] = {1, 1};
    ManagedArray* array = ZentuArrayNewFull(klass, lengths, lowerBounds);
    // Each element holds its own flat position, so a value read back through an index vector tells
    // which position was reached. The limit 6 is 2 * 3 and must follow the lengths.
    for (int32_t i = 0; i < 6; ++i)
        static_cast<int32_t*>(ZentuArrayGetElementAddress(array, 4, 0))[i] = i;
    return array;
}

TEST_F(IcallArrayTest, DimensionsOfVectorsAndBoundedArrays)
{
    ManagedArray* vector = Ints({1, 2, 3});
    EXPECT_EQ(icall::GetRank(vector), 1);
    EXPECT_EQ(icall::GetLength(vector, 0), 3);
    EXPECT_EQ(icall::GetLowerBound(vector, 0), 0);
    ManagedArray* bounded = Bounded2x3();
    EXPECT_EQ(icall::GetRank(bounded), 2);
    EXPECT_EQ(icall::GetLength(bounded, 1), 3);
    EXPECT_EQ(icall::GetLowerBound(bounded, 1), 1);
    // A vector has dimension 0 alone, so -1 and 1 are the nearest wrong values on either side.
    for (int32_t dimension : {-1, 1})
        EXPECT_EQ(Catch([&] { icall::GetLength(vector, dimension); }).klass, "IndexOutOfRangeException") << dimension;
    EXPECT_EQ(Catch([&] { icall::GetLowerBound(bounded, 2); }).klass, "IndexOutOfRangeException");
}

TEST_F(IcallArrayTest, IndexVectorsFindTheRowMajorPosition)
{
    ManagedArray* array = Bounded2x3();
    // (2, 3) with lower bounds (1, 1): (2-1)*3 + 3-1 = 5.
    ManagedObject* value = icall::GetValueAt(array, Ints({2, 3}));
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(value)), 5);
    // (1, 2) with lower bounds (1, 1) is (1-1)*3 + 2-1 = 1, so 42 replaces the second element.
    icall::SetValueAt(array, BoxInt(42), Ints({1, 2}));
    EXPECT_EQ(Values<int32_t>(array), (std::vector<int32_t>{0, 42, 2, 3, 4, 5}));

    const Caught nullIndices = Catch([&] { icall::GetValueAt(array, nullptr); });
    EXPECT_EQ(nullIndices.klass, "ArgumentNullException");
    EXPECT_EQ(nullIndices.param, "indices");
    // The store reports its missing index vector as "idxs" where the read says "indices". The
    // value is null as well, yet the index vector is what gets reported.
    EXPECT_EQ(Catch([&] { icall::SetValueAt(array, nullptr, nullptr); }).param, "idxs");
    // One index for an array of two dimensions is an argument error, not a range error. The
    // expected message is the literal text "<null>", and no parameter is named.
    const Caught wrongLength = Catch([&] { icall::GetValueAt(array, Ints({1})); });
    EXPECT_EQ(wrongLength.klass, "ArgumentException");
    EXPECT_EQ(wrongLength.message, "<null>");
    EXPECT_EQ(wrongLength.param, "");
    // Valid indices are 1 to 2 and 1 to 3, and each pair breaks one limit. (1, 4) matters most:
    // its flat position would be 0*3 + 3 = 3, which lies inside the six elements, so a check of
    // the flat position alone would let it through.
    for (std::vector<int32_t> outside : {std::vector<int32_t>{0, 1}, {3, 1}, {1, 4}})
        EXPECT_EQ(Catch([&] { icall::GetValueAt(array, Ints(outside)); }).klass, "IndexOutOfRangeException");
    EXPECT_EQ(Catch([&] { icall::GetValueAt(Ints({1}), Ints({1})); }).klass, "IndexOutOfRangeException");
    // The array still holds what the one good store left, so the refused calls wrote nothing.
    EXPECT_EQ(Values<int32_t>(array), (std::vector<int32_t>{0, 42, 2, 3, 4, 5}));
}

TEST_F(IcallArrayTest, StoresWidenPrimitivesOrRefuse)
{
    // One row per pair of array element class and boxed value class, with either the exception it
    // raises or the number that must be read back.
    struct Case
    {
        const char* element;
        // A function rather than a ready box: the value is boxed when its row runs, inside the
        // Catch below, not when the table is built.
        ManagedObject* (*value)();
        const char* raised; // empty: stored
        const char* message;
        // A double holds each stored number of the table exactly, from -3 to 1 << 20, so one field
        // and an exact comparison serve all element classes.
        double stored;
    };
    // A store passes only if the element class can take the whole range of the value's class: Byte
    // fits Int16, but UInt32 does not fit Int32 even for the value 7. Int64 into Single also
    // passes, and 1 << 20 survives it exactly as a power of two. Boolean is refused in both
    // directions with different exceptions: Int32 into Boolean is an ArgumentException, Boolean
    // into Int32 an InvalidCastException.
    const Case cases[] = {
        {"Int16", [] { return BoxOf<uint8_t>("Byte", 200); }, "", "", 200},
        {"Int32", [] { return BoxOf<uint32_t>("UInt32", 7); }, "ArgumentException", "not a widening conversion", 0},
        {"Int64", [] { return BoxOf<uint64_t>("UInt64", 7); }, "ArgumentException", "not a widening conversion", 0},
        {"Double", [] { return BoxOf<int32_t>("Int32", -3); }, "", "", -3},
        {"Single", [] { return BoxOf<double>("Double", 1.5); }, "ArgumentException", "not a widening conversion", 0},
        {"Single", [] { return BoxOf<int64_t>("Int64", 1 << 20); }, "", "", 1 << 20},
        {"Boolean", [] { return BoxOf<int32_t>("Int32", 1); }, "ArgumentException", "not a widening conversion", 0},
        {"Int64", [] { return BoxOf<int16_t>("Int16", -2); }, "", "", -2},
        {"UInt16", [] { return BoxOf<int8_t>("SByte", 1); }, "ArgumentException", "not a widening conversion", 0},
        {"Int32", [] { return BoxOf<float>("Single", 1.0f); }, "ArgumentException", "not a widening conversion", 0},
        {"Int32", [] { return BoxOf<bool>("Boolean", true); }, "InvalidCastException",
         "Unable to cast object of type 'Boolean' to type 'Int32'.", 0},
    };
    for (const Case& c : cases)
    {
        ManagedClass* element = Sys(c.element);
        // Two elements with the store at index 1, so the element size takes part in finding the
        // address. At index 0 a wrong size would go unnoticed.
        ManagedArray* array = ZentuArrayNewFromElementClass(element, 2);
        const Caught caught = Catch([&] { icall::StoreElement(array, c.value(), 1); });
        // This holds for stored rows too: their raised text is empty, and so must be the class
        // that Catch reports.
        EXPECT_EQ(caught.klass, c.raised) << c.element;
        if (*c.raised)
        {
            EXPECT_EQ(caught.message, c.message) << c.element;
            // Only the widening refusals name the parameter; the cast failure is checked by class
            // and message alone.
            if (caught.klass == "ArgumentException")
            {
                EXPECT_EQ(caught.param, "value");
            }
            // A refused row has nothing to read back, so the checks below run for stored rows
            // only.
            continue;
        }
        ManagedObject* back = icall::LoadElement(array, 1);
        double read = 0;
        const void* data = ZentuUnbox(back);
        // As a std::string the name is compared by its characters; comparing the const char* with
        // a literal would compare addresses.
        const std::string name = c.element;
        if (name == "Int16")
            read = *static_cast<const int16_t*>(data);
        else if (name == "Int64")
            read = static_cast<double>(*static_cast<const int64_t*>(data));
        else if (name == "Double")
            read = *static_cast<const double*>(data);
        else if (name == "Single")
            read = *static_cast<const float*>(data);
        // The branches above cover just the element classes that have a stored row. A new stored
        // row of another class needs its own branch, or read stays 0 and the comparison fails for
        // any other number.
        EXPECT_EQ(read, c.stored) << c.element;
        // The box read back has the array's element class, not the class of the value that went
        // in: a Byte 200 stored in an Int16 array comes back as an Int16.
        EXPECT_EQ(back->klass, element);
    }
}

TEST_F(IcallArrayTest, StoresOfReferencesNullsAndStructs)
{
    ManagedArray* ints = Ints({5, 6});
    // Null stored into an array of a value type zeroes the element: 5 becomes 0, and the 6 beside
    // it stays.
    icall::StoreElement(ints, nullptr, 0);
    EXPECT_EQ(Values<int32_t>(ints), (std::vector<int32_t>{0, 6}));
    const Caught structIntoInt = Catch(
        [&]
        {
            Fixture_Point_t point{1, 2};
            icall::StoreElement(ints, ZentuBox(Fix(kType_Fixture_Point), &point), 1);
        });
    // A struct is no primitive, so the store fails as a cast and not as a refused widening.
    EXPECT_EQ(structIntoInt.klass, "InvalidCastException");

    ManagedArray* objects = ZentuArrayNewFromElementClass(Sys("Object"), 1);
    // Any reference fits an Object array, and the element then is the string itself, read back
    // below as a ManagedString.
    icall::StoreElement(objects, Obj(S("text")), 0);
    EXPECT_EQ(Text(reinterpret_cast<ManagedString*>(Values<ManagedObject*>(objects)[0])), "text");

    ManagedArray* strings = StringArray(Sys("String"), {"a"});
    const Caught wrong = Catch([&] { icall::StoreElement(strings, BoxInt(3), 0); });
    EXPECT_EQ(wrong.klass, "InvalidCastException");
    EXPECT_EQ(wrong.message, "Unable to cast object of type 'Int32' to type 'String'.");
    // The failed store must leave the old reference in place.
    EXPECT_EQ(Strings(strings), (std::vector<std::string>{"a"}));
}

TEST_F(IcallArrayTest, ClearAndCloneKeepBoundsAndShareReferences)
{
    ManagedArray* ints = Ints({1, 2, 3, 4});
    // Elements 1 and 2 become zero; the 1 and the 4 on either side show that the clearing does not
    // spill over.
    icall::ClearRange(ints, 1, 2);
    EXPECT_EQ(Values<int32_t>(ints), (std::vector<int32_t>{1, 0, 0, 4}));

    ManagedArray* bounded = Bounded2x3();
    ManagedArray* clone = icall::Clone(bounded);
    // The clone is a separate object, but it keeps the class, the lengths and the lower bounds, so
    // an index vector valid for one is valid for the other.
    EXPECT_NE(clone, bounded);
    EXPECT_EQ(clone->object.klass, bounded->object.klass);
    EXPECT_EQ(icall::GetLowerBound(clone, 0), 1);
    EXPECT_EQ(icall::GetLength(clone, 1), 3);
    EXPECT_EQ(Values<int32_t>(clone), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));

    ManagedArray* strings = StringArray(Sys("String"), {"x", "y"});
    ManagedArray* copy = icall::Clone(strings);
    // The elements are compared as pointers: the clone is shallow, and both arrays refer to the
    // same two strings.
    EXPECT_EQ(Values<ManagedObject*>(copy), Values<ManagedObject*>(strings));
}

TEST_F(IcallArrayTest, CreateInstanceFromTypeLengthsAndBounds)
{
    // With null for the lower bounds the result has the ordinary vector class.
    ManagedArray* vector = icall::CreateInstance(TypeObject(Sys("Double")), Ints({4}), nullptr);
    EXPECT_EQ(vector->object.klass, ZentuClassGetArrayClass(Sys("Double"), 1));
    EXPECT_EQ(ZentuArrayGetLength(vector), 4u);
    // A lower bound may be negative, and bounds do not change the element count of 2 * 3 = 6. A
    // negative length is refused below as an overflow.
    ManagedArray* grid = icall::CreateInstance(TypeObject(Sys("Int32")), Ints({2, 3}), Ints({-1, 5}));
    EXPECT_EQ(icall::GetRank(grid), 2);
    EXPECT_EQ(icall::GetLowerBound(grid, 0), -1);
    EXPECT_EQ(icall::GetLowerBound(grid, 1), 5);
    EXPECT_EQ(ZentuArrayGetLength(grid), 6u);
    const Caught negative = Catch([&] { icall::CreateInstance(TypeObject(Sys("Int32")), Ints({-1}), nullptr); });
    EXPECT_EQ(negative.klass, "OverflowException");
    EXPECT_EQ(negative.message, "Arithmetic operation resulted in an overflow.");
}

TEST_F(IcallArrayTest, RawCopiesOnlyWhereOneMoveIsSound)
{
    struct Case
    {
        const char* name;
        int32_t si, di, count;
        // The expected answer of CopyRaw: true when it did the copy, false when it touched
        // nothing.
        bool raw;
    };
    // Over two Int32 arrays of 5.
    const Case cases[] = {
        {"whole", 0, 0, 5, true},
        {"tail", 3, 0, 2, true},
        {"past the source", 4, 0, 2, false},
        {"past the destination", 0, 4, 2, false},
        {"negative index", -1, 0, 2, false},
        {"negative count", 0, 0, -1, false},
        {"empty at the end", 5, 5, 0, true},
    };
    // Start plus count may reach the length of 5 but not pass it. "tail" ends at 3 + 2 = 5 and
    // copies, "past the source" would end at 4 + 2 = 6 and does not. A start of 5 is valid only
    // because the count is 0.
    for (const Case& c : cases)
    {
        // Both arrays are new for each row, so a copy made by one row cannot hide a failure in the
        // next.
        ManagedArray* source = Ints({1, 2, 3, 4, 5});
        ManagedArray* destination = Ints({0, 0, 0, 0, 0});
        EXPECT_EQ(icall::CopyRaw(source, c.si, destination, c.di, c.count), c.raw) << c.name;
        // For refused rows the destination must still be all zeros: the range check comes before
        // the first byte moves.
        if (!c.raw)
        {
            EXPECT_EQ(Values<int32_t>(destination), (std::vector<int32_t>{0, 0, 0, 0, 0})) << c.name;
        }
    }
    ManagedArray* ints = Ints({1, 2, 3, 4, 5});
    EXPECT_TRUE(icall::CopyRaw(ints, 0, ints, 1, 4)); // overlapping: moves, not a forward copy
    // Copying forward one element at a time would spread the first value and give 1, 1, 1, 1, 1.
    EXPECT_EQ(Values<int32_t>(ints), (std::vector<int32_t>{1, 1, 2, 3, 4}));

    ManagedArray* objects = ZentuArrayNewFromElementClass(Sys("Object"), 2);
    EXPECT_FALSE(icall::CopyRaw(objects, 0, Ints({1, 2}), 0, 2)); // one side a value type
    // Both sides are primitive integers, but their elements are 4 and 8 bytes wide, so one block
    // move cannot convert them.
    EXPECT_FALSE(icall::CopyRaw(Ints({1, 2}), 0, MakeArray<int64_t>(Sys("Int64"), {0, 0}), 0, 2));
    ManagedArray* strings = StringArray(Sys("String"), {"a", "b"});
    // Each string is an Object, so these references can move without a look at the elements.
    EXPECT_TRUE(icall::CopyRaw(strings, 0, objects, 0, 2));
    EXPECT_FALSE(icall::CopyRaw(objects, 0, strings, 0, 2)); // the elements need checking
    // Arrays of two dimensions are refused even when both have the same shape and only one element
    // is asked for.
    EXPECT_FALSE(icall::CopyRaw(Bounded2x3(), 0, Bounded2x3(), 0, 1));
}

TEST_F(IcallArrayTest, ByteBlocksCopyInsideBothArrays)
{
    // Offsets and counts here are in bytes. In little-endian order the two shorts are 02 01 04 03,
    // so three bytes from offset 1 are 01 04 03.
    ManagedArray* shorts = MakeArray<int16_t>(Sys("Int16"), {0x0102, 0x0304});
    EXPECT_EQ(ByteBlock::Length(shorts), 4);
    ManagedArray* bytes = MakeArray<uint8_t>(Sys("Byte"), {9, 9, 9, 9, 9});
    EXPECT_TRUE(ByteBlock::Copy(shorts, 1, bytes, 2, 3));
    EXPECT_EQ(Values<uint8_t>(bytes), (std::vector<uint8_t>{9, 9, 0x01, 0x04, 0x03}));
    // The source holds 4 bytes and the destination 5. The refused calls would end at 4 + 1 = 5 in
    // the source and 3 + 3 = 6 in the destination, or start before the source. Each returns false
    // instead of raising.
    EXPECT_FALSE(ByteBlock::Copy(shorts, 4, bytes, 0, 1));
    EXPECT_FALSE(ByteBlock::Copy(shorts, 0, bytes, 3, 3));
    EXPECT_FALSE(ByteBlock::Copy(shorts, -1, bytes, 0, 1));
    EXPECT_EQ(Values<uint8_t>(bytes), (std::vector<uint8_t>{9, 9, 0x01, 0x04, 0x03}));
    EXPECT_TRUE(ByteBlock::Copy(bytes, 0, bytes, 1, 4)); // the same array: overlap-safe
    // The first four bytes 9 9 01 04 move up by one. A forward byte copy would have filled the
    // array with 9.
    EXPECT_EQ(Values<uint8_t>(bytes), (std::vector<uint8_t>{9, 9, 9, 0x01, 0x04}));
    // Null is refused even for a count of 0. The block call names its destination "dest", while
    // Buffer.BlockCopy names it "dst".
    EXPECT_EQ(Catch([&] { ByteBlock::Copy(nullptr, 0, bytes, 0, 0); }).param, "src");
    EXPECT_EQ(Catch([&] { ByteBlock::Copy(bytes, 0, nullptr, 0, 0); }).param, "dest");
}

TEST_F(IcallArrayTest, BufferBlockCopyChecksItsArguments)
{
    // The bytes in memory run from 01 to 08, so each byte's value is its offset plus one. Four
    // bytes from offset 3 are 4, 5, 6, 7, which cross from the first integer into the second.
    ManagedArray* ints = Ints({0x04030201, 0x08070605});
    ManagedArray* bytes = MakeArray<uint8_t>(Sys("Byte"), {0, 0, 0, 0});
    Call_System_Buffer_BlockCopy_System_Array_Int32_System_Array_Int32_Int32(A(ints), 3, A(bytes), 0, 4);
    EXPECT_EQ(Values<uint8_t>(bytes), (std::vector<uint8_t>{4, 5, 6, 7}));
    EXPECT_EQ(Call_System_Buffer_ByteLength_System_Array(A(ints)), 8);
    EXPECT_EQ(Call_System_Buffer_GetByte_System_Array_Int32(A(ints), 4), 5);

    struct Case
    {
        const char* name;
        int32_t srcOffset, dstOffset, count;
        const char* klass;
        const char* param;
    };
    // The source has 8 bytes and the destination 4. Ranges that run over, 6 + 3 = 9 and 2 + 3 = 5,
    // raise a plain ArgumentException without a parameter name; a negative number raises the
    // out-of-range class and names its argument.
    const Case cases[] = {
        {"source range", 6, 0, 3, "ArgumentException", ""},
        {"destination range", 0, 2, 3, "ArgumentException", ""},
        {"negative source", -1, 0, 1, "ArgumentOutOfRangeException", "srcOffset"},
        {"negative destination", 0, -1, 1, "ArgumentOutOfRangeException", "dstOffset"},
        {"negative count", 0, 0, -1, "ArgumentOutOfRangeException", "count"},
    };
    for (const Case& c : cases)
    {
        const Caught caught = Catch(
            [&]
            {
                Call_System_Buffer_BlockCopy_System_Array_Int32_System_Array_Int32_Int32(A(ints), c.srcOffset, A(bytes),
                                                                                         c.dstOffset, c.count);
            });
        EXPECT_EQ(caught.klass, c.klass) << c.name;
        EXPECT_EQ(caught.param, c.param) << c.name;
    }
    // After the five refused copies the bytes of the first good copy are still there.
    EXPECT_EQ(Values<uint8_t>(bytes), (std::vector<uint8_t>{4, 5, 6, 7}));
    // Offsets and count would fit here, so it is the element type that gets the copy refused.
    ManagedArray* strings = StringArray(Sys("String"), {"a"});
    const Caught notPrimitive = Catch(
        [&]
        { Call_System_Buffer_BlockCopy_System_Array_Int32_System_Array_Int32_Int32(A(strings), 0, A(bytes), 0, 1); });
    EXPECT_EQ(notPrimitive.message, "Object must be an array of primitives.");
    EXPECT_EQ(notPrimitive.param, "src");
    EXPECT_EQ(
        Catch([&]
              { Call_System_Buffer_BlockCopy_System_Array_Int32_System_Array_Int32_Int32(A(ints), 0, nullptr, 0, 1); })
            .param,
        "dst");
}

TEST_F(IcallArrayTest, ManagedElementAccessAndCreation)
{
    // The lower bound is 10, so valid indices run from 10 to 12. Index 11 reads position 1, which
    // holds 8, and the store to 12 changes position 2.
    ManagedArray* array = BoundedInts(10, {7, 8, 9});
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(Call_System_Array_GetValue_Int32(A(array), 11))), 8);
    // A boxed Byte goes into an Int32 array, so this managed store widens as StoreElement does.
    Call_System_Array_SetValue_Object_Int32(A(array), BoxOf<uint8_t>("Byte", 3), 12);
    EXPECT_EQ(Values<int32_t>(array), (std::vector<int32_t>{7, 8, 3}));
    // 9 would be a valid index in a larger vector counted from zero; here it lies one below the
    // lower bound.
    EXPECT_EQ(Catch([&] { Call_System_Array_GetValue_Int32(A(array), 9); }).klass, "IndexOutOfRangeException");
    EXPECT_EQ(Catch([&] { Call_System_Array_GetValue_Int32(A(Bounded2x3()), 1); }).message,
              "Only single dimension arrays are supported here.");

    auto* type = reinterpret_cast<System_Type_t*>(TypeObject(Sys("String")));
    System_Array_t* made = Call_System_Array_CreateInstance_System_Type_Int32(type, 2);
    EXPECT_EQ(reinterpret_cast<ManagedArray*>(made)->object.klass, ZentuClassGetArrayClass(Sys("String"), 1));
    EXPECT_EQ(Catch([&] { Call_System_Array_CreateInstance_System_Type_Int32(nullptr, 2); }).param, "elementType");
}

TEST_F(IcallArrayTest, RawInstancesSkipConstructorsAndDropFailures)
{
    using zentu::icalls::mscorlib::System::Instance;
    // The instance is made without running a constructor, so m_Id, read straight from the object's
    // memory, is still zero.
    ManagedObject* configured = Instance::CreateRaw(TypeObject(Fix(kType_Fixture_Configured)));
    ASSERT_NE(configured, nullptr);
    EXPECT_EQ(reinterpret_cast<Fixture_Configured_t*>(configured)->m_Id, 0);
    // The failure of this class is swallowed and turns into null. The call stands outside Catch
    // because no exception may come out, unlike with Activator.CreateInstance on the same type.
    EXPECT_EQ(Instance::CreateRaw(TypeObject(Fix(kType_Fixture_Faulty))), nullptr);
}

} // namespace
} // namespace zentu::test::icalls
