// System.Array: rank, bounds, Clone, Copy, Clear, Reverse, IndexOf, Resize and Sort, with each
// exception the member raises and its parameter name.
#include "tests/scripts/corlib/ArrayTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_array_tests
{

using namespace zentu::test::arrays;

namespace
{

TEST_F(CorlibArrayMathTest, ArrayRankLengthsAndBounds)
{
    ManagedArray* vector = Ints({1, 2, 3, 4, 5});
    ManagedArray* grid = Ints2D(3, 4);
    const int32_t lengths[] = {2, 3};
    // A negative lower bound makes an upper bound differ clearly from a length: dimension 0 runs
    // from 1 to 1 + 2 - 1 = 2, and dimension 1 from -2 to -2 + 3 - 1 = 0.
    const int32_t lowers[] = {1, -2};
    ManagedArray* offset = ZentuArrayNewFull(ZentuClassGetArrayClass(Sys("Int32"), 2), lengths, lowers);
    ManagedArray* bounded = BoundedInts(5, {7, 8, 9});
    // The rows cover a plain vector, a grid counted from 0, a grid with its own lower bounds, and
    // a rank-1 array that starts at 5. The last has the rank of a vector but must still report its
    // bound.
    struct Case
    {
        ManagedArray* array;
        int32_t rank;
        int32_t length;
        // Both vectors need one entry per dimension, because the loop below indexes them up to
        // rank - 1.
        std::vector<int32_t> lengths, lowers;
    } cases[] = {
        {vector, 1, 5, {5}, {0}},
        {grid, 2, 12, {3, 4}, {0, 0}},
        {offset, 2, 6, {2, 3}, {1, -2}},
        {bounded, 1, 3, {3}, {5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.array->object.klass->name);
        EXPECT_EQ(System_Array_get_Rank(A(c.array), nullptr), c.rank);
        EXPECT_EQ(System_Array_get_Length(A(c.array), nullptr), c.length);
        for (int32_t d = 0; d < c.rank; ++d)
        {
            EXPECT_EQ(System_Array_GetLength_Int32(A(c.array), d, nullptr), c.lengths[d]);
            EXPECT_EQ(System_Array_GetLowerBound_Int32(A(c.array), d, nullptr), c.lowers[d]);
            EXPECT_EQ(System_Array_GetUpperBound_Int32(A(c.array), d, nullptr), c.lowers[d] + c.lengths[d] - 1);
        }
        // These are the two nearest dimensions outside 0..rank-1; for a grid they are -1 and 2. A
        // bad dimension raises IndexOutOfRangeException, not an argument exception.
        for (int32_t bad : {-1, c.rank})
        {
            EXPECT_EQ(Catch([&] { System_Array_GetLength_Int32(A(c.array), bad, nullptr); }).klass,
                      "IndexOutOfRangeException");
            EXPECT_EQ(Catch([&] { System_Array_GetLowerBound_Int32(A(c.array), bad, nullptr); }).klass,
                      "IndexOutOfRangeException");
            EXPECT_EQ(Catch([&] { System_Array_GetUpperBound_Int32(A(c.array), bad, nullptr); }).klass,
                      "IndexOutOfRangeException");
        }
    }
    // An empty vector's upper bound lies one below its lower bound: 0 + 0 - 1 = -1.
    EXPECT_EQ(System_Array_GetUpperBound_Int32(A(Ints({})), 0, nullptr), -1);
}

TEST_F(CorlibArrayMathTest, CloneCopiesElementsLengthsAndBounds)
{
    ManagedArray* ints = Ints({3, 1, 4});
    auto* copy = reinterpret_cast<ManagedArray*>(System_Array_Clone(A(ints), nullptr));
    // If Clone returned the array itself, each comparison below would hold without proving
    // anything, so the test stops here.
    ASSERT_NE(copy, ints);
    EXPECT_EQ(copy->object.klass, ints->object.klass);
    // A plain vector has no bounds records, and its clone must not gain any.
    EXPECT_EQ(copy->bounds, nullptr);
    EXPECT_EQ(Values<int32_t>(copy), Values<int32_t>(ints));

    ManagedArray* strings = StringArray(Sys("String"), {"a", nullptr, "c"});
    auto* stringsCopy = reinterpret_cast<ManagedArray*>(System_Array_Clone(A(strings), nullptr));
    EXPECT_EQ(Values<ManagedObject*>(stringsCopy), Values<ManagedObject*>(strings)); // shallow

    const int32_t lengths[] = {2, 3};
    const int32_t lowers[] = {4, -1};
    // The lengths and lower bounds differ between the dimensions, so records copied in the wrong
    // order would be noticed.
    ManagedArray* grid = ZentuArrayNewFull(ZentuClassGetArrayClass(Sys("Double"), 2), lengths, lowers);
    // The address of position 0 is the start of one continuous block, so a flat index from 0 to 5
    // fills both rows with 0, 1.5 and so on up to 7.5.
    for (int32_t i = 0; i < 6; ++i)
        static_cast<double*>(ZentuArrayGetElementAddress(grid, 8, 0))[i] = i * 1.5;
    auto* gridCopy = reinterpret_cast<ManagedArray*>(System_Array_Clone(A(grid), nullptr));
    // The loop below reads through this pointer, so a null must end the test here.
    ASSERT_NE(gridCopy->bounds, nullptr);
    EXPECT_NE(gridCopy->bounds, grid->bounds); // its own records, inside its own block
    EXPECT_EQ(ZentuArrayGetByteLength(gridCopy), ZentuArrayGetByteLength(grid));
    for (int32_t d = 0; d < 2; ++d)
    {
        EXPECT_EQ(gridCopy->bounds[d].length, lengths[d]);
        EXPECT_EQ(gridCopy->bounds[d].lowerBound, lowers[d]);
    }
    EXPECT_EQ(Values<double>(gridCopy), Values<double>(grid));
}

// ---------------------------------------------------------------- Array.Copy

void Copy5(ManagedArray* source, int32_t sourceIndex, ManagedArray* destination, int32_t destinationIndex,
           int32_t length)
{
    // Null arrays are passed on as null, since A is a plain cast; the error tests rely on that.
    // The last argument is the method record, which this call leaves out.
    System_Array_Copy_System_Array_Int32_System_Array_Int32_Int32(A(source), sourceIndex, A(destination),
                                                                  destinationIndex, length, nullptr);
}

TEST_F(CorlibArrayMathTest, CopyRangesIncludingOverlapsWithinOneArray)
{
    struct Case
    {
        const char* what;
        // When true, source and destination are one object, which is what makes the ranges
        // overlap.
        bool sameArray;
        int32_t sourceIndex, destinationIndex, length;
        std::vector<int32_t> expected;
    } cases[] = {
        {"prefix", false, 0, 0, 3, {0, 1, 2, -1, -1, -1, -1, -1, -1, -1}},
        {"middle", false, 1, 4, 3, {-1, -1, -1, -1, 1, 2, 3, -1, -1, -1}},
        {"empty at the end", false, 10, 10, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"whole", false, 0, 0, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"overlap forward", true, 0, 2, 5, {0, 1, 0, 1, 2, 3, 4, 7, 8, 9}},
        {"overlap backward", true, 2, 0, 5, {2, 3, 4, 5, 6, 5, 6, 7, 8, 9}},
        {"onto itself", true, 3, 3, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The arrays are made anew for each row, because the rows that copy within one array
        // change their own source.
        ManagedArray* source = Ints({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        // The -1 marks slots the copy must leave alone, as no source value is negative.
        ManagedArray* destination = c.sameArray ? source : Ints(std::vector<int32_t>(10, -1));
        // An overlapping copy must act as if the source range were read first. In "overlap
        // forward", elements 0 to 4 go to 2 to 6 and give 0, 1, 0, 1, 2, 3, 4; a plain ascending
        // loop would reread its own output and give 0, 1, 0, 1, 0, 1, 0. "overlap backward" is the
        // mirror case, which a descending loop would spoil.
        Copy5(source, c.sourceIndex, destination, c.destinationIndex, c.length);
        EXPECT_EQ(Values<int32_t>(destination), c.expected);
    }
    // The destination is shorter than the source, which is fine as long as the length fits both: 2
    // of the 3 values are copied.
    ManagedArray* shortDestination = Ints({0, 0});
    System_Array_Copy_System_Array_System_Array_Int32(A(Ints({5, 6, 7})), A(shortDestination), 2, nullptr);
    EXPECT_EQ(Values<int32_t>(shortDestination), (std::vector<int32_t>{5, 6}));

    // Lower bounds: indexes count from them.
    ManagedArray* bounded = BoundedInts(10, {1, 2, 3, 4});
    ManagedArray* plain = Ints({0, 0, 0});
    // Index 11 with lower bound 10 is the second element, so the three values copied are 2, 3 and
    // 4.
    Copy5(bounded, 11, plain, 0, 3);
    EXPECT_EQ(Values<int32_t>(plain), (std::vector<int32_t>{2, 3, 4}));
    // The form without indexes starts at each array's own lower bound. Here that is 0 in the
    // source and 10 in the destination, so the 9 replaces the first element.
    System_Array_Copy_System_Array_System_Array_Int32(A(Ints({9})), A(bounded), 1, nullptr);
    EXPECT_EQ(Values<int32_t>(bounded), (std::vector<int32_t>{9, 2, 3, 4}));
    // Multi-dimensional arrays copy in row order.
    ManagedArray* grid = Ints2D(2, 3);
    ManagedArray* other = Ints2D(2, 3);
    for (int32_t i = 0; i < 6; ++i)
        static_cast<int32_t*>(ZentuArrayGetElementAddress(grid, 4, 0))[i] = i + 1;
    // Indexes into a grid are flat positions. Positions 1 to 4 of 1..6 hold 2, 3, 4, 5 and land on
    // positions 2 to 5, crossing from the first row into the second in both arrays.
    Copy5(grid, 1, other, 2, 4);
    EXPECT_EQ(Values<int32_t>(other), (std::vector<int32_t>{0, 0, 2, 3, 4, 5}));
}

TEST_F(CorlibArrayMathTest, CopyErrorsAndTheirParameters)
{
    ManagedArray* five = Ints({1, 2, 3, 4, 5});
    // Most rows share this array, and its zeros are checked after the loop, so a row that succeeds
    // in copying into it would break that check too.
    ManagedArray* three = Ints({0, 0, 0});
    // The valid indexes are 3 and 4. Index 2 is therefore refused although it is not negative,
    // which shows that the limit is the lower bound and not 0.
    ManagedArray* bounded = BoundedInts(3, {1, 2});
    // Where both ranges are too long, the source is reported first. In the row "index and length
    // past Int32", 3 + 2147483647 doesn't fit in an Int32; a check that added the two in that type
    // could wrap to a negative sum and let the copy through.
    struct Case
    {
        const char* what;
        std::function<void()> call;
        const char* klass;
        // Empty for exceptions that carry no parameter name, such as RankException.
        const char* param;
    } cases[] = {
        {"null source", [&] { Copy5(nullptr, 0, three, 0, 1); }, "ArgumentNullException", "sourceArray"},
        {"null destination", [&] { Copy5(five, 0, nullptr, 0, 1); }, "ArgumentNullException", "destinationArray"},
        {"null source, 3 arguments",
         [&] { System_Array_Copy_System_Array_System_Array_Int32(nullptr, A(three), 1, nullptr); },
         "ArgumentNullException", "sourceArray"},
        {"null destination, 3 arguments",
         [&] { System_Array_Copy_System_Array_System_Array_Int32(A(five), nullptr, 1, nullptr); },
         "ArgumentNullException", "destinationArray"},
        {"ranks differ", [&] { Copy5(five, 0, Ints2D(2, 2), 0, 1); }, "RankException", ""},
        {"negative length", [&] { Copy5(five, 0, three, 0, -1); }, "ArgumentOutOfRangeException", "length"},
        {"source index below 0", [&] { Copy5(five, -1, three, 0, 1); }, "ArgumentOutOfRangeException", "sourceIndex"},
        {"destination index below 0", [&] { Copy5(five, 0, three, -1, 1); }, "ArgumentOutOfRangeException",
         "destinationIndex"},
        {"source index below its lower bound", [&] { Copy5(bounded, 2, three, 0, 1); }, "ArgumentOutOfRangeException",
         "sourceIndex"},
        {"destination index below its lower bound", [&] { Copy5(five, 0, bounded, 2, 1); },
         "ArgumentOutOfRangeException", "destinationIndex"},
        {"source too short", [&] { Copy5(three, 1, five, 0, 3); }, "ArgumentException", "sourceArray"},
        {"destination too short", [&] { Copy5(five, 0, three, 1, 3); }, "ArgumentException", "destinationArray"},
        {"3 arguments, destination too short",
         [&] { System_Array_Copy_System_Array_System_Array_Int32(A(five), A(three), 4, nullptr); }, "ArgumentException",
         "destinationArray"},
        {"index and length past Int32", [&] { Copy5(five, 3, three, 0, std::numeric_limits<int32_t>::max()); },
         "ArgumentException", "sourceArray"},
        {"Int32 into String", [&] { Copy5(five, 0, StringArray(Sys("String"), {nullptr}), 0, 1); },
         "ArrayTypeMismatchException", ""},
        {"Int64 into Int32 (narrowing)", [&] { Copy5(MakeArray<int64_t>(Sys("Int64"), {1}), 0, three, 0, 1); },
         "ArrayTypeMismatchException", ""},
        {"Int32 into UInt32", [&] { Copy5(five, 0, MakeArray<uint32_t>(Sys("UInt32"), {0}), 0, 1); },
         "ArrayTypeMismatchException", ""},
        {"Point into Int64",
         [&]
         {
             // Each array has one element and the ranges fit, so the element types alone cause the
             // refusal: a struct has no widening to a primitive.
             Copy5(MakeArray<Fixture_Point_t>(Fix(kType_Fixture_Point), {{1, 2}}), 0,
                   MakeArray<int64_t>(Sys("Int64"), {0}), 0, 1);
         },
         "ArrayTypeMismatchException", ""},
        {"String into Dog (unrelated)",
         [&] {
             // No String can be a Dog, so the pair of element types is refused as a whole. Compare
             // Object into String, where single elements may fit and a misfit raises
             // InvalidCastException instead.
             Copy5(StringArray(Sys("String"), {"x"}), 0, MakeArray<ManagedObject*>(Fix(kType_Fixture_Dog), {nullptr}),
                   0, 1);
         },
         "ArrayTypeMismatchException", ""},
        {"Int32 into IFeeder (not implemented)",
         [&] { Copy5(five, 0, MakeArray<ManagedObject*>(Fix(kType_Fixture_IFeeder), {nullptr}), 0, 1); },
         "ArrayTypeMismatchException", ""},
        {"String into Int32", [&] { Copy5(StringArray(Sys("String"), {"x"}), 0, three, 0, 1); },
         "ArrayTypeMismatchException", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Caught caught = Catch(c.call);
        EXPECT_EQ(caught.klass, c.klass);
        EXPECT_EQ(caught.param, c.param);
    }
    // Nothing is copied when the arguments are refused.
    EXPECT_EQ(Values<int32_t>(three), (std::vector<int32_t>{0, 0, 0}));
    // Length -1 is tried on its own here because the table compares class and parameter name but
    // not the message.
    EXPECT_EQ(Catch([&] { Copy5(five, 0, three, 0, -1); }).message, "Non-negative number required.");
    EXPECT_EQ(Catch([&] { Copy5(five, 0, Ints2D(2, 2), 0, 1); }).message,
              "The specified arrays must have the same number of dimensions.");
}

TEST_F(CorlibArrayMathTest, CopyBetweenElementTypes)
{
    // Raw copies of every element size, taken from the element class.
    EXPECT_EQ(Values<uint8_t>(
                  []
                  {
                      // The lambda keeps the destination in hand, since Copy returns nothing and
                      // the values have to be read from the array it wrote to.
                      ManagedArray* d = MakeArray<uint8_t>(Sys("Byte"), {0, 0, 0});
                      Copy5(MakeArray<uint8_t>(Sys("Byte"), {7, 8, 9}), 1, d, 0, 2);
                      return d;
                  }()),
              (std::vector<uint8_t>{8, 9, 0}));
    ManagedArray* points = MakeArray<Fixture_Point_t>(Fix(kType_Fixture_Point), {{1, 2}, {3, 4}, {5, 6}});
    ManagedArray* pointsCopy = MakeArray<Fixture_Point_t>(Fix(kType_Fixture_Point), {{0, 0}, {0, 0}});
    // Starting at 1 skips one whole Point, not one byte or one field: {3, 4} and {5, 6} arrive, so
    // the first x is 3 and the last y is 6.
    Copy5(points, 1, pointsCopy, 0, 2);
    EXPECT_EQ(Values<Fixture_Point_t>(pointsCopy)[1].y, 6.0f);
    EXPECT_EQ(Values<Fixture_Point_t>(pointsCopy)[0].x, 3.0f);

    // Widening of primitives, straight from the source type (Int64 to Single rounds once).
    ManagedArray* bytesToInts = Ints({0, 0});
    // Both bytes have their top bit set. Read as signed they would arrive as -56 and -1, so the
    // row proves that Byte widens without a sign.
    Copy5(MakeArray<uint8_t>(Sys("Byte"), {200, 255}), 0, bytesToInts, 0, 2);
    EXPECT_EQ(Values<int32_t>(bytesToInts), (std::vector<int32_t>{200, 255}));
    ManagedArray* sbytesToShorts = MakeArray<int16_t>(Sys("Int16"), {0, 0});
    // The opposite case: SByte must carry its sign along, or -128 would become 128.
    Copy5(MakeArray<int8_t>(Sys("SByte"), {-128, 5}), 0, sbytesToShorts, 0, 2);
    EXPECT_EQ(Values<int16_t>(sbytesToShorts), (std::vector<int16_t>{-128, 5}));
    ManagedArray* intsToDoubles = MakeArray<double>(Sys("Double"), {0, 0});
    // A Double holds each Int32 exactly, so the largest one can be compared without a tolerance.
    Copy5(Ints({-3, std::numeric_limits<int32_t>::max()}), 0, intsToDoubles, 0, 2);
    EXPECT_EQ(Values<double>(intsToDoubles), (std::vector<double>{-3.0, 2147483647.0}));
    ManagedArray* longsToFloats = MakeArray<float>(Sys("Single"), {0});
    // The value is 9007199254740993, which needs 54 significant bits. A Single has 24, so the
    // nearest one is 9007199254740992; a widening copy is allowed to lose precision like this.
    Copy5(MakeArray<int64_t>(Sys("Int64"), {(int64_t{1} << 53) + 1}), 0, longsToFloats, 0, 1);
    EXPECT_EQ(Values<float>(longsToFloats)[0], 9007199254740992.0f);
    ManagedArray* charsToInts = Ints({0});
    Copy5(MakeArray<char16_t>(Sys("Char"), {u'\xe9'}), 0, charsToInts, 0, 1);
    EXPECT_EQ(Values<int32_t>(charsToInts)[0], 0xe9);
    ManagedArray* uintsToLongs = MakeArray<int64_t>(Sys("Int64"), {0});
    // As a signed number these bits would be -1; from UInt32 they must become 4294967295.
    Copy5(MakeArray<uint32_t>(Sys("UInt32"), {0xFFFFFFFFu}), 0, uintsToLongs, 0, 1);
    EXPECT_EQ(Values<int64_t>(uintsToLongs)[0], 0xFFFFFFFFll);

    // An enum and its underlying type copy raw, both ways.
    ManagedArray* colours = MakeArray<int16_t>(Fix(kType_Fixture_Colour), {5, 6});
    ManagedArray* shorts = MakeArray<int16_t>(Sys("Int16"), {0, 0});
    Copy5(colours, 0, shorts, 0, 2);
    EXPECT_EQ(Values<int16_t>(shorts), (std::vector<int16_t>{5, 6}));
    // One element goes to index 1, so 6 becomes 0 and the 5 before it stays.
    Copy5(MakeArray<int16_t>(Sys("Int16"), {0}), 0, colours, 1, 1);
    EXPECT_EQ(Values<int16_t>(colours), (std::vector<int16_t>{5, 0}));
}

TEST_F(CorlibArrayMathTest, CopyOfReferencesChecksEachElementAndBoxesValues)
{
    ManagedClass* object = Sys("Object");
    ManagedClass* string = Sys("String");
    ManagedArray* strings = StringArray(string, {"a", "b"});
    ManagedArray* objects = MakeArray<ManagedObject*>(object, {nullptr, nullptr});
    Copy5(strings, 0, objects, 0, 2);
    // The pointers are compared, not the text, so the copy must hand over the same string objects.
    EXPECT_EQ(Values<ManagedObject*>(objects), Values<ManagedObject*>(strings));

    // Down to a derived element type: each element is checked; the ones before a misfit stay copied.
    ManagedArray* back = StringArray(string, {nullptr, nullptr, nullptr});
    Copy5(objects, 0, back, 1, 2);
    EXPECT_EQ(Strings(back), (std::vector<std::string>{"<null>", "a", "b"}));
    ManagedObject* dog = ZentuObjectNew(Fix(kType_Fixture_Dog));
    // The misfit stands in the middle, so the test can tell apart what happens before it and after
    // it.
    ManagedArray* mixed = MakeArray<ManagedObject*>(object, {Obj(S("x")), dog, Obj(S("z"))});
    ManagedArray* target = StringArray(string, {nullptr, nullptr, nullptr});
    // "x" is checked and stored, the dog fails the cast to String, and "z" is not reached. The
    // target therefore ends as "x", null, null: a failed copy of this kind is not undone, unlike
    // the refusals that come before any copying.
    const Caught caught = Catch([&] { Copy5(mixed, 0, target, 0, 3); });
    EXPECT_EQ(caught.klass, "InvalidCastException");
    EXPECT_EQ(caught.message,
              "At least one element in the source array could not be cast down to the destination array type.");
    EXPECT_EQ(Strings(target), (std::vector<std::string>{"x", "<null>", "<null>"}));
    // Up the class chain without checks; through an interface with checks.
    ManagedArray* animals = MakeArray<ManagedObject*>(Fix(kType_Fixture_Animal), {nullptr});
    Copy5(MakeArray<ManagedObject*>(Fix(kType_Fixture_Dog), {dog}), 0, animals, 0, 1);
    EXPECT_EQ(Values<ManagedObject*>(animals)[0], dog);
    ManagedArray* feeders = MakeArray<ManagedObject*>(Fix(kType_Fixture_IFeeder), {nullptr});
    // The source's element type is Object, so nothing but the dog's own class can show that it
    // implements the interface.
    Copy5(MakeArray<ManagedObject*>(object, {dog}), 0, feeders, 0, 1);
    EXPECT_EQ(Values<ManagedObject*>(feeders)[0], dog);
    EXPECT_EQ(Catch([&] { Copy5(MakeArray<ManagedObject*>(object, {Obj(S("no"))}), 0, feeders, 0, 1); }).klass,
              "InvalidCastException");

    // Values into references box; references into values unbox (exact class or a widening primitive).
    ManagedArray* boxed = MakeArray<ManagedObject*>(object, {nullptr, nullptr});
    // Each Int32 becomes an object of its own, with the class of the source's elements and not of
    // the destination's, which is why the loop looks for Int32 in an Object array.
    Copy5(Ints({4, 5}), 0, boxed, 0, 2);
    for (int32_t i = 0; i < 2; ++i)
    {
        ManagedObject* b = Values<ManagedObject*>(boxed)[i];
        // The next lines read through the pointer, so a null has to stop the test.
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->klass, Sys("Int32"));
        EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(b)), 4 + i);
    }
    // These elements are values, so storing them in an interface array needs a box as well. The
    // result replaces the dog left in feeders and must have the class Counter.
    ManagedArray* counters = MakeArray<Fixture_Counter_t>(Fix(kType_Fixture_Counter), {{3}});
    Copy5(counters, 0, feeders, 0, 1);
    EXPECT_EQ(Values<ManagedObject*>(feeders)[0]->klass, Fix(kType_Fixture_Counter));
    int16_t smallValue = -9;
    ManagedArray* unboxed = Ints({0, 0, 0});
    // The box of Int16 is widened on its way into Int32, so -9 keeps its sign. The copy starts at
    // index 1 and leaves the 0 before it.
    Copy5(MakeArray<ManagedObject*>(object, {BoxInt(11), ZentuBox(Sys("Int16"), &smallValue)}), 0, unboxed, 1, 2);
    EXPECT_EQ(Values<int32_t>(unboxed), (std::vector<int32_t>{0, 11, -9}));
    int64_t wide = 1;
    // Object into Int32 is an allowed pair of array types, so each bad element fails by itself
    // with InvalidCastException. String into Int32 is refused for the types alone, with
    // ArrayTypeMismatchException.
    struct Bad
    {
        const char* what;
        ManagedObject* element;
    } bad[] = {{"null", nullptr}, {"a string", Obj(S("1"))}, {"a narrowing Int64", ZentuBox(Sys("Int64"), &wide)}};
    for (const Bad& b : bad)
        EXPECT_EQ(Catch([&] { Copy5(MakeArray<ManagedObject*>(object, {b.element}), 0, unboxed, 0, 1); }).klass,
                  "InvalidCastException")
            << b.what;
}

// ---------------------------------------------------------------- Clear and Reverse

TEST_F(CorlibArrayMathTest, ClearZeroesTheRangeAndRefusesBadRanges)
{
    // An empty range may begin right at the end (5, 0) but not past it (6, 0). In the last row 1 +
    // 2147483647 doesn't fit in an Int32, so a check that added the two in that type could miss
    // it.
    struct Case
    {
        int32_t index, length;
        std::vector<int32_t> expected; // empty: IndexOutOfRangeException
    } cases[] = {
        {0, 5, {0, 0, 0, 0, 0}},
        {1, 2, {1, 0, 0, 4, 5}},
        {5, 0, {1, 2, 3, 4, 5}},
        {4, 1, {1, 2, 3, 4, 0}},
        {-1, 1, {}},
        {0, -1, {}},
        {3, 3, {}},
        {6, 0, {}},
        {1, std::numeric_limits<int32_t>::max(), {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.index) + "," + std::to_string(c.length));
        ManagedArray* array = Ints({1, 2, 3, 4, 5});
        if (c.expected.empty())
        {
            EXPECT_EQ(
                Catch([&] { System_Array_Clear_System_Array_Int32_Int32(A(array), c.index, c.length, nullptr); }).klass,
                "IndexOutOfRangeException");
            // A refused range must leave the array whole; for 3, 3 this means that not even the
            // two elements inside the array are cleared.
            EXPECT_EQ(Values<int32_t>(array), (std::vector<int32_t>{1, 2, 3, 4, 5}));
        }
        else
        {
            System_Array_Clear_System_Array_Int32_Int32(A(array), c.index, c.length, nullptr);
            EXPECT_EQ(Values<int32_t>(array), c.expected);
        }
    }
    ManagedArray* strings = StringArray(Sys("String"), {"a", "b", "c"});
    // For references, clearing means null and not an empty string.
    System_Array_Clear_System_Array_Int32_Int32(A(strings), 1, 1, nullptr);
    EXPECT_EQ(Strings(strings), (std::vector<std::string>{"a", "<null>", "c"}));
    ManagedArray* bounded = BoundedInts(5, {1, 2});
    // Indexes count from the lower bound 5, so 6 is the second element. Index 4 below would be
    // fine for a longer array counted from 0, but here it lies before the first element.
    System_Array_Clear_System_Array_Int32_Int32(A(bounded), 6, 1, nullptr);
    EXPECT_EQ(Values<int32_t>(bounded), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(Catch([&] { System_Array_Clear_System_Array_Int32_Int32(A(bounded), 4, 1, nullptr); }).klass,
              "IndexOutOfRangeException");
    // The length is 0, so there is nothing to clear, and the null array is refused all the same.
    const Caught null = Catch([] { System_Array_Clear_System_Array_Int32_Int32(nullptr, 0, 0, nullptr); });
    EXPECT_EQ(null.klass, "ArgumentNullException");
    EXPECT_EQ(null.param, "array");
}

TEST_F(CorlibArrayMathTest, ReverseWholeAndPartialOverEveryElementSize)
{
    ManagedArray* ints = Ints({1, 2, 3, 4, 5});
    System_Array_Reverse_System_Array(A(ints), nullptr);
    EXPECT_EQ(Values<int32_t>(ints), (std::vector<int32_t>{5, 4, 3, 2, 1}));
    // This works on the result of the first call: in 5, 4, 3, 2, 1 the middle three turn round to
    // 2, 3, 4 and both ends stay.
    System_Array_Reverse_System_Array_Int32_Int32(A(ints), 1, 3, nullptr);
    EXPECT_EQ(Values<int32_t>(ints), (std::vector<int32_t>{5, 2, 3, 4, 1}));
    // An empty range right at the end is valid. There is nothing to compare; the test would fail
    // on an exception.
    System_Array_Reverse_System_Array_Int32_Int32(A(ints), 5, 0, nullptr);

    ManagedArray* bytes = MakeArray<uint8_t>(Sys("Byte"), {1, 2, 3});
    System_Array_Reverse_System_Array(A(bytes), nullptr);
    EXPECT_EQ(Values<uint8_t>(bytes), (std::vector<uint8_t>{3, 2, 1}));
    ManagedArray* colours = MakeArray<int16_t>(Fix(kType_Fixture_Colour), {0, 5, 6, 5});
    System_Array_Reverse_System_Array(A(colours), nullptr);
    EXPECT_EQ(Values<int16_t>(colours), (std::vector<int16_t>{5, 6, 5, 0}));
    // The first value has its set bit above the low 32, so swapping elements in four-byte halves,
    // or moving half of each, would give wrong numbers.
    ManagedArray* longs = MakeArray<int64_t>(Sys("Int64"), {int64_t{1} << 40, -1});
    System_Array_Reverse_System_Array(A(longs), nullptr);
    EXPECT_EQ(Values<int64_t>(longs), (std::vector<int64_t>{-1, int64_t{1} << 40}));
    ManagedArray* points = MakeArray<Fixture_Point_t>(Fix(kType_Fixture_Point), {{1, 2}, {3, 4}, {5, 6}});
    // With three elements the middle one stays in place, and each struct must move as a unit: x
    // and y of a point stay together.
    System_Array_Reverse_System_Array(A(points), nullptr);
    EXPECT_EQ(Values<Fixture_Point_t>(points)[0].x, 5.0f);
    EXPECT_EQ(Values<Fixture_Point_t>(points)[2].y, 2.0f);
    // A struct with a reference: the references survive a collection after the swap.
    ManagedArray* pairs =
        MakeArray<Fixture_Pair_t>(Fix(kType_Fixture_Pair), {{Obj(S("first")), 1}, {Obj(S("second")), 2}});
    System_Array_Reverse_System_Array(A(pairs), nullptr);
    // The collection has to run between the reversal and the reads below: the strings are then
    // read through the references in their new slots, each beside the count it came with.
    ZentuGcCollect();
    EXPECT_EQ(Text(reinterpret_cast<ManagedString*>(Values<Fixture_Pair_t>(pairs)[0].m_First)), "second");
    EXPECT_EQ(Values<Fixture_Pair_t>(pairs)[1].m_Count, 1);
    ManagedArray* bounded = BoundedInts(10, {1, 2, 3});
    // Index 11 with lower bound 10 is the second element, so 2 and 3 change places and the 1
    // stays.
    System_Array_Reverse_System_Array_Int32_Int32(A(bounded), 11, 2, nullptr);
    EXPECT_EQ(Values<int32_t>(bounded), (std::vector<int32_t>{1, 3, 2}));

    // A range past the end names no parameter, as index and length are each valid and just their
    // sum is too large: 3 + 3 = 6 in an array of 5. Index 9 is refused for the bounded array
    // because its indexes start at 10.
    struct Bad
    {
        const char* what;
        std::function<void()> call;
        const char* klass;
        const char* param;
    } bad[] = {
        {"null", [] { System_Array_Reverse_System_Array(nullptr, nullptr); }, "ArgumentNullException", "array"},
        {"null, range", [] { System_Array_Reverse_System_Array_Int32_Int32(nullptr, 0, 0, nullptr); },
         "ArgumentNullException", "array"},
        {"negative index", [&] { System_Array_Reverse_System_Array_Int32_Int32(A(ints), -1, 1, nullptr); },
         "ArgumentOutOfRangeException", "index"},
        {"below the lower bound", [&] { System_Array_Reverse_System_Array_Int32_Int32(A(bounded), 9, 1, nullptr); },
         "ArgumentOutOfRangeException", "index"},
        {"negative length", [&] { System_Array_Reverse_System_Array_Int32_Int32(A(ints), 0, -1, nullptr); },
         "ArgumentOutOfRangeException", "length"},
        {"past the end", [&] { System_Array_Reverse_System_Array_Int32_Int32(A(ints), 3, 3, nullptr); },
         "ArgumentException", ""},
        {"two dimensions", [] { System_Array_Reverse_System_Array(A(Ints2D(2, 2)), nullptr); }, "RankException", ""},
    };
    for (const Bad& b : bad)
    {
        SCOPED_TRACE(b.what);
        const Caught caught = Catch(b.call);
        EXPECT_EQ(caught.klass, b.klass);
        EXPECT_EQ(caught.param, b.param);
    }
}

// ---------------------------------------------------------------- IndexOf and Resize

TEST_F(CorlibArrayMathTest, IndexOfComparesAsElementEqualsDoes)
{
    ManagedObject* hello = Obj(S("hello"));
    // The value 2 is in the array, but the box's class differs from the element's. IndexOf doesn't
    // widen as Copy does, so the search finds nothing.
    int16_t shortTwo = 2;
    // The == operator says NaN differs from itself, so a search built on it would miss this
    // element; Equals on Double must find it.
    double nan = kNaN;
    // Positive and negative zero differ in their sign bit but are equal as numbers, so a search
    // that compared the bytes of doubles would fail this row.
    double zero = 0.0;
    Fixture_Point_t point{3, 4};
    struct Case
    {
        const char* what;
        ManagedArray* array;
        ManagedObject* value;
        // The result counts from the array's lower bound, and "not found" is one below that bound.
        // In the array that starts at 5, the 9 at position 2 is found at 7, and a missing value
        // gives 4. The familiar -1 holds for arrays that start at 0, the empty one included.
        int32_t index;
    } cases[] = {
        {"Int32 found", Ints({1, 2, 3, 2}), BoxInt(2), 1},
        {"Int32 missing", Ints({1, 2, 3}), BoxInt(9), -1},
        {"Int16 is not Int32", Ints({1, 2, 3}), ZentuBox(Sys("Int16"), &shortTwo), -1},
        {"null in values", Ints({0}), nullptr, -1},
        {"an equal, distinct string", StringArray(Sys("String"), {"a", "hello"}), Obj(S("hello")), 1},
        {"the same string", StringArray(Sys("String"), {"a"}), hello, -1},
        {"null among strings", StringArray(Sys("String"), {"a", nullptr}), nullptr, 1},
        {"NaN equals NaN", MakeArray<double>(Sys("Double"), {1.0, kNaN}), ZentuBox(Sys("Double"), &nan), 1},
        {"zero equals negative zero", MakeArray<double>(Sys("Double"), {-0.0}), ZentuBox(Sys("Double"), &zero), 0},
        {"a struct bit for bit", MakeArray<Fixture_Point_t>(Fix(kType_Fixture_Point), {{1, 2}, {3, 4}}),
         ZentuBox(Fix(kType_Fixture_Point), &point), 1},
        {"from the lower bound", BoundedInts(5, {7, 8, 9}), BoxInt(9), 7},
        {"missing below the lower bound", BoundedInts(5, {7, 8, 9}), BoxInt(1), 4},
        {"empty", Ints({}), BoxInt(1), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(System_Array_IndexOf_System_Array_Object(A(c.array), c.value, nullptr), c.index) << c.what;
    const Caught null = Catch([] { System_Array_IndexOf_System_Array_Object(nullptr, nullptr, nullptr); });
    EXPECT_EQ(null.klass, "ArgumentNullException");
    EXPECT_EQ(null.param, "array");
    // The value searched for is null as well, so the rank has to be refused whatever is being
    // looked for.
    const Caught rank = Catch([] { System_Array_IndexOf_System_Array_Object(A(Ints2D(2, 2)), nullptr, nullptr); });
    EXPECT_EQ(rank.klass, "RankException");
    EXPECT_EQ(rank.message, "Only single dimensional arrays are supported for the requested action.");

    // The generic forms: references through Equals, Int32 by value.
    ManagedArray* strings = StringArray(Sys("String"), {"x", nullptr, "y"});
    // The string searched for is a new object, so a comparison of pointers would not find it.
    EXPECT_EQ(System_Array_IndexOf_TArray_T_Object(strings, Obj(S("y")), nullptr), 2);
    // Null is a value that can be found here, at index 1, and must not be taken for a missing
    // argument.
    EXPECT_EQ(System_Array_IndexOf_TArray_T_Object(strings, nullptr, nullptr), 1);
    EXPECT_EQ(System_Array_IndexOf_TArray_T_Object(strings, Obj(S("z")), nullptr), -1);
    EXPECT_EQ(System_Array_IndexOf_TArray_T_Int32(Ints({4, 5, 6}), 6, nullptr), 2);
    EXPECT_EQ(System_Array_IndexOf_TArray_T_Int32(Ints({4, 5, 6}), 7, nullptr), -1);
    EXPECT_EQ(Catch([] { System_Array_IndexOf_TArray_T_Int32(nullptr, 0, nullptr); }).param, "array");
    EXPECT_EQ(Catch([] { System_Array_IndexOf_TArray_T_Object(nullptr, nullptr, nullptr); }).param, "array");
}

TEST_F(CorlibArrayMathTest, ResizeKeepsThePrefixAndMakesArraysOfTheArgumentType)
{
    ManagedClass* intArray = ZentuClassGetArrayClass(Sys("Int32"), 1);
    struct Case
    {
        // Not read when `null` is true, because the loop then starts from a null pointer instead
        // of an array.
        std::vector<int32_t> start; // empty with `null`: starts from null
        bool null;
        int32_t newSize;
        std::vector<int32_t> expected;
    } cases[] = {
        {{}, true, 3, {0, 0, 0}},   {{}, true, 0, {}},         {{1, 2}, false, 4, {1, 2, 0, 0}},
        {{1, 2, 3}, false, 1, {1}}, {{1, 2, 3}, false, 0, {}},
    };
    for (const Case& c : cases)
    {
        ManagedArray* array = c.null ? nullptr : Ints(c.start);
        // The array is passed by the address of the variable, because a new length means a new
        // object: the callee puts that object in the caller's variable.
        System_Array_Resize_TArrayRef_Int32_Int32(&array, c.newSize, nullptr);
        // Null must be replaced by an array even when the new size is 0, and the lines below read
        // through it.
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(array->object.klass, intArray);
        EXPECT_EQ(Values<int32_t>(array), c.expected);
    }
    ManagedArray* same = Ints({1, 2});
    ManagedArray* kept = same;
    // Asking for the present length must leave the variable alone; the pointers are compared
    // because an equal copy would not do.
    System_Array_Resize_TArrayRef_Int32_Int32(&kept, 2, nullptr);
    EXPECT_EQ(kept, same);
    const Caught negative = Catch([&] { System_Array_Resize_TArrayRef_Int32_Int32(&kept, -1, nullptr); });
    EXPECT_EQ(negative.klass, "ArgumentOutOfRangeException");
    EXPECT_EQ(negative.param, "newSize");
    // The size is refused before the variable is changed.
    EXPECT_EQ(kept, same);

    // Shared reference code: the method record's argument gives the new array's class; without one
    // the array's own class is kept.
    const ZentuMethod* resizeObject = ZentuMethodFromToken(kToken_System_Array_Resize_TArrayRef_Int32_Object);
    // Passing a null record would quietly test the other path, where the array's own class is
    // used, so the test stops if the token gives none.
    ASSERT_NE(resizeObject, nullptr);
    ManagedArray* strings = StringArray(Sys("String"), {"a", "b"});
    ManagedArray* grown = strings;
    // The array starts as one of String, but the record says Object, so the longer array is one of
    // Object. The added slot is null.
    System_Array_Resize_TArrayRef_Int32_Object(&grown, 3, resizeObject);
    EXPECT_EQ(grown->object.klass, ZentuClassGetArrayClass(Sys("Object"), 1));
    EXPECT_EQ(Strings(grown), (std::vector<std::string>{"a", "b", "<null>"}));
    // The first call replaced the pointer in grown, not the one in strings, so the String array is
    // still there to start from.
    ManagedArray* plain = strings;
    System_Array_Resize_TArrayRef_Int32_Object(&plain, 1, nullptr);
    EXPECT_EQ(plain->object.klass, strings->object.klass);
    // With neither a record nor an array there is no class to take over, and the result is an
    // array of Object.
    ManagedArray* none = nullptr;
    System_Array_Resize_TArrayRef_Int32_Object(&none, 2, nullptr);
    EXPECT_EQ(none->object.klass, ZentuClassGetArrayClass(Sys("Object"), 1));
}

// ---------------------------------------------------------------- Sort

TEST_F(CorlibArrayMathTest, SortOrdersPrimitivesByValue)
{
    // The fixed seed gives the same 300 numbers on each run, so a failure can be repeated. The
    // generator's values are unsigned; the cast below makes those from 2147483648 up negative.
    std::mt19937 random(7);
    std::vector<int32_t> ints(300);
    for (int32_t& v : ints)
        v = static_cast<int32_t>(random());
    ManagedArray* intArray = Ints(ints);
    System_Array_Sort_System_Array(A(intArray), nullptr);
    // std::sort on the same numbers supplies the expected order, so it must run after the array
    // has been filled from the unsorted vector.
    std::sort(ints.begin(), ints.end());
    EXPECT_EQ(Values<int32_t>(intArray), ints);

    ManagedArray* doubles = MakeArray<double>(Sys("Double"), {3.0, kNaN, -kInf, 0.5, kInf, -2.0});
    System_Array_Sort_System_Array(A(doubles), nullptr);
    std::vector<double> sorted = Values<double>(doubles);
    EXPECT_TRUE(std::isnan(sorted[0])); // NaN first, as Double.CompareTo orders it
    // The NaN slot is left out because it would make any comparison of the vectors fail. The
    // infinities must stand at the two ends of the rest.
    EXPECT_EQ(std::vector<double>(sorted.begin() + 1, sorted.end()),
              (std::vector<double>{-kInf, -2.0, 0.5, 3.0, kInf}));

    // Two of these have the top bit set. Compared as signed numbers they would both come before 1.
    ManagedArray* uints = MakeArray<uint32_t>(Sys("UInt32"), {0xFFFFFFFFu, 1u, 0x80000000u});
    System_Array_Sort_System_Array(A(uints), nullptr);
    EXPECT_EQ(Values<uint32_t>(uints), (std::vector<uint32_t>{1u, 0x80000000u, 0xFFFFFFFFu}));
    // Characters are ordered by their code: 0x41, 0x62, 0xE9. The accented letter is therefore
    // last, not next to its base letter.
    ManagedArray* chars = MakeArray<char16_t>(Sys("Char"), {u'\xe9', u'b', u'A'});
    System_Array_Sort_System_Array(A(chars), nullptr);
    EXPECT_EQ(Values<char16_t>(chars), (std::vector<char16_t>{u'A', u'b', u'\xe9'}));
    ManagedArray* bools = MakeArray<uint8_t>(Sys("Boolean"), {1, 0, 1, 0});
    System_Array_Sort_System_Array(A(bools), nullptr);
    EXPECT_EQ(Values<uint8_t>(bools), (std::vector<uint8_t>{0, 0, 1, 1}));
    // The -3 must come first, so the enum's values have to be compared as signed numbers.
    ManagedArray* colours = MakeArray<int16_t>(Fix(kType_Fixture_Colour), {6, -3, 5, 0});
    System_Array_Sort_System_Array(A(colours), nullptr);
    EXPECT_EQ(Values<int16_t>(colours), (std::vector<int16_t>{-3, 0, 5, 6}));
    // Read as unsigned, -128 would be 128 and end up last.
    ManagedArray* sbytes = MakeArray<int8_t>(Sys("SByte"), {5, -128, 127, 0});
    System_Array_Sort_System_Array(A(sbytes), nullptr);
    EXPECT_EQ(Values<int8_t>(sbytes), (std::vector<int8_t>{-128, 0, 5, 127}));
    // Sort has no index here, so the lower bound must not shift the range: all three elements take
    // part.
    ManagedArray* bounded = BoundedInts(3, {3, 1, 2});
    System_Array_Sort_System_Array(A(bounded), nullptr);
    EXPECT_EQ(Values<int32_t>(bounded), (std::vector<int32_t>{1, 2, 3}));
    // An empty array has nothing to check afterwards; the call passes if it raises nothing.
    System_Array_Sort_System_Array(A(Ints({})), nullptr);
}

TEST_F(CorlibArrayMathTest, SortOrdersReferencesAndReportsWhatCannotBeCompared)
{
    // The input covers the edge cases of string order: null comes before the empty string, "Apple"
    // before "apple", and "pea" before the longer "pear" that begins with it.
    ManagedArray* strings = StringArray(Sys("String"), {"pear", nullptr, "Apple", "apple", "", "pea"});
    System_Array_Sort_System_Array(A(strings), nullptr);
    EXPECT_EQ(Strings(strings), (std::vector<std::string>{"<null>", "", "Apple", "apple", "pea", "pear"}));
    ManagedArray* boxed = MakeArray<ManagedObject*>(Sys("Object"), {BoxInt(3), nullptr, BoxInt(-1), BoxInt(2)});
    System_Array_Sort_System_Array(A(boxed), nullptr);
    std::vector<int32_t> order;
    // Null has no number to unbox, so 100 stands for it. It is larger than the boxed values, so
    // finding it in front shows that null was ordered as null.
    for (ManagedObject* o : Values<ManagedObject*>(boxed))
        order.push_back(o ? *static_cast<int32_t*>(ZentuUnbox(o)) : 100);
    EXPECT_EQ(order, (std::vector<int32_t>{100, -1, 2, 3}));

    // Two elements are the fewest that force a comparison, and Dog objects can't be compared with
    // each other.
    ManagedArray* dogs = MakeArray<ManagedObject*>(
        Fix(kType_Fixture_Dog), {ZentuObjectNew(Fix(kType_Fixture_Dog)), ZentuObjectNew(Fix(kType_Fixture_Dog))});
    // The array keeps the dogs reachable; the vectors only compare their addresses.
    // managed-reference-scan: allowed (held by dogs)
    const std::vector<ManagedObject*> before = Values<ManagedObject*>(dogs);
    // The failure inside the comparison arrives wrapped: InvalidOperationException outside, with
    // the ArgumentException that caused it as the inner exception.
    const Caught dogsCaught = Catch([&] { System_Array_Sort_System_Array(A(dogs), nullptr); });
    EXPECT_EQ(dogsCaught.klass, "InvalidOperationException");
    EXPECT_EQ(dogsCaught.message, "Failed to compare two elements in the array.");
    ASSERT_NE(dogsCaught.inner, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(dogsCaught.inner), "ArgumentException");
    std::vector<ManagedObject*> after = Values<ManagedObject*>(dogs); // managed-reference-scan: allowed (held by dogs)
    // A failed sort promises no order, so both lists are put in order of address and compared as
    // sets: no element may be lost or doubled.
    std::sort(after.begin(), after.end());
    std::vector<ManagedObject*> expected = before; // managed-reference-scan: allowed (held by dogs)
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected); // still the same elements
    EXPECT_EQ(Catch(
                  [] {
                      // The same holds for structs without a comparison, which are values and not
                      // references.
                      System_Array_Sort_System_Array(
                          A(MakeArray<Fixture_Point_t>(Fix(kType_Fixture_Point), {{1, 2}, {3, 4}})), nullptr);
                  })
                  .klass,
              "InvalidOperationException");
    // One element needs no comparison.
    System_Array_Sort_System_Array(
        A(MakeArray<ManagedObject*>(Fix(kType_Fixture_Dog), {ZentuObjectNew(Fix(kType_Fixture_Dog))})), nullptr);

    const Caught null = Catch([] { System_Array_Sort_System_Array(nullptr, nullptr); });
    EXPECT_EQ(null.klass, "ArgumentNullException");
    EXPECT_EQ(null.param, "array");
    EXPECT_EQ(Catch([] { System_Array_Sort_System_Array(A(Ints2D(2, 2)), nullptr); }).klass, "RankException");
}

// One method record serves all the delegates of this file, and Comparison overwrites it each time.
// Finish with one delegate before building the next, as the tests below do.
ZentuMethod g_Comparison;
// Seeded with a constant so that Coin gives the same answers on each run.
std::mt19937 g_Random(11);

// Swapping the roles of x and y turns the order round: for x = 9, y = 3 the result is 0 - 1 = -1,
// which puts 9 first. Comparing instead of subtracting also avoids overflow for numbers far apart.
int32_t Descending(int32_t x, int32_t y, const ZentuMethod*) { return (y > x) - (y < x); }
int32_t ByLength(ManagedObject* x, ManagedObject* y, const ZentuMethod*)
{
    // Lengths are not negative, so the difference can't overflow. Both elements are read without a
    // null check, so use this with arrays that hold no nulls.
    return reinterpret_cast<ManagedString*>(x)->length - reinterpret_cast<ManagedString*>(y)->length;
}
// Gives -1, 0 or 1 without looking at its arguments, so the same pair may be ordered differently
// each time it is asked for.
int32_t Coin(int32_t, int32_t, const ZentuMethod*) { return static_cast<int32_t>(g_Random() % 3) - 1; }
int32_t Throws(int32_t, int32_t, const ZentuMethod*)
{
    // Control leaves by the exception, so there is no value to return.
    ZentuRaiseException(ZentuExceptionNewFormat("from the comparison"));
}

// Builds a managed delegate around a native function. D, the type index and the constructor must
// belong to the same delegate type, and fn must take that type's element: the cast to a plain
// method pointer below drops the signature, so the compiler can't notice a mismatch.
template <typename D, typename Fn>
D* Comparison(int32_t typeIndex, void (*ctor)(D*, ManagedObject*, intptr_t, const ZentuMethod*), Fn fn)
{
    // Starting from an empty record keeps anything set for the previous delegate out of this one.
    g_Comparison = ZentuMethod{};
    g_Comparison.methodPointer = reinterpret_cast<ZentuMethodPointer>(fn);
    auto* d = reinterpret_cast<D*>(ZentuObjectNew(ZentuTypeFromIndex(typeIndex)));
    // The target object is null because the functions above take just the two elements and the
    // method record. The constructor receives the record's address as an integer, so the record
    // must outlive the delegate; being a global, it does.
    ctor(d, nullptr, reinterpret_cast<intptr_t>(&g_Comparison), nullptr);
    return d;
}

TEST_F(CorlibArrayMathTest, SortWithAComparison)
{
    using IntCmp = System_Comparison_1_Int32_t;
    using ObjCmp = System_Comparison_1_Object_t;
    // The two 9s make the comparison return 0 for a pair of different slots, and both must be
    // kept.
    ManagedArray* ints = Ints({3, 9, -4, 0, 9, 1});
    System_Array_Sort_TArray_System_Comparison_1_T_Int32(
        ints,
        Comparison<IntCmp>(kType_System_Comparison_1_Int32, System_Comparison_1_Int32_ctor_Object_IntPtr, Descending),
        nullptr);
    EXPECT_EQ(Values<int32_t>(ints), (std::vector<int32_t>{9, 9, 3, 1, 0, -4}));
    ManagedArray* strings = StringArray(Sys("String"), {"ccc", "a", "dddd", "bb"});
    System_Array_Sort_TArray_System_Comparison_1_T_Object(
        strings,
        Comparison<ObjCmp>(kType_System_Comparison_1_Object, System_Comparison_1_Object_ctor_Object_IntPtr, ByLength),
        nullptr);
    EXPECT_EQ(Strings(strings), (std::vector<std::string>{"a", "bb", "ccc", "dddd"}));

    // An inconsistent comparison still ends, with the same elements.
    std::vector<int32_t> values(200);
    // The values are built in ascending order, so this same vector serves as the expected result
    // once the output has been sorted properly.
    for (int32_t i = 0; i < 200; ++i)
        values[i] = i;
    ManagedArray* shuffled = Ints(values);
    System_Array_Sort_TArray_System_Comparison_1_T_Int32(
        shuffled,
        Comparison<IntCmp>(kType_System_Comparison_1_Int32, System_Comparison_1_Int32_ctor_Object_IntPtr, Coin),
        nullptr);
    std::vector<int32_t> after = Values<int32_t>(shuffled);
    // The order Coin leaves is arbitrary, so the result is sorted before comparing; what counts is
    // that the call returned and that each of the 200 values is still there once.
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, values);

    const Caught thrown = Catch(
        [&]
        {
            // Two elements are needed, because a shorter array could be finished without calling
            // the comparison at all.
            System_Array_Sort_TArray_System_Comparison_1_T_Int32(
                Ints({2, 1}),
                Comparison<IntCmp>(kType_System_Comparison_1_Int32, System_Comparison_1_Int32_ctor_Object_IntPtr,
                                   Throws),
                nullptr);
        });
    EXPECT_EQ(thrown.klass, "InvalidOperationException");
    // The class name is read through this pointer on the next line. It must be the exception
    // raised in the comparison, kept inside the outer one.
    ASSERT_NE(thrown.inner, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(thrown.inner), "FormatException");

    // A working delegate, so that in the first row below the array is the one null argument.
    auto* descending =
        Comparison<IntCmp>(kType_System_Comparison_1_Int32, System_Comparison_1_Int32_ctor_Object_IntPtr, Descending);
    // When both arguments are null, the array is the one reported. The rows with a null comparison
    // use arrays of one element, which need no comparing, so the argument must be checked before
    // any shortcut for short arrays.
    struct Bad
    {
        std::function<void()> call;
        const char* param;
    } bad[] = {
        {[&] { System_Array_Sort_TArray_System_Comparison_1_T_Int32(nullptr, descending, nullptr); }, "array"},
        {[&] { System_Array_Sort_TArray_System_Comparison_1_T_Int32(Ints({1}), nullptr, nullptr); }, "comparison"},
        {[&] { System_Array_Sort_TArray_System_Comparison_1_T_Object(nullptr, nullptr, nullptr); }, "array"},
        {[&] {
             System_Array_Sort_TArray_System_Comparison_1_T_Object(StringArray(Sys("String"), {"a"}), nullptr, nullptr);
         },
         "comparison"},
    };
    for (const Bad& b : bad)
    {
        const Caught caught = Catch(b.call);
        EXPECT_EQ(caught.klass, "ArgumentNullException");
        EXPECT_EQ(caught.param, b.param);
    }
}

// ---------------------------------------------------------------- Math

} // namespace

} // namespace corlib_array_tests
