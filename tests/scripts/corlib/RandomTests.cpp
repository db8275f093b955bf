// System.Random: the first values of a few seeds as the platform draws them, the seed rules, and the
// scaled forms derived from those values.
#include "tests/scripts/corlib/BytesTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_random_tests
{

using namespace zentu::test::corlib;

namespace
{

using Random = System_Random_t;

std::vector<int32_t> FirstValues(int32_t seed, size_t count)
{
    Random* r = New_System_Random_Int32(seed);
    std::vector<int32_t> out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(CallVirtual_System_Random_Next(r));
    return out;
}

TEST_F(CorlibTest, RandomFirstValuesOfKnownSeeds)
{
    const std::vector<int32_t> zero = {1559595546, 1755192844, 1649316166, 1198642031, 442452829};
    EXPECT_EQ(FirstValues(0, 5), zero);
    EXPECT_EQ(FirstValues(1, 3), (std::vector<int32_t>{534011718, 237820880, 1002897798}));
    EXPECT_EQ(FirstValues(42, 3), (std::vector<int32_t>{1434747710, 302596119, 269548474}));
    // A negative seed counts as its magnitude; Int32.MinValue as Int32.MaxValue.
    EXPECT_EQ(FirstValues(-42, 3), FirstValues(42, 3));
    EXPECT_EQ(FirstValues(INT32_MIN, 5), FirstValues(INT32_MAX, 5));
    EXPECT_NE(FirstValues(2, 3), FirstValues(1, 3));
}

TEST_F(CorlibTest, RandomScaledForms)
{
    // Each form scales the sample value/Int32.MaxValue of the same draw: seed 42 gives 1434747710, 302596119,
    // 269548474, so Next(100) gives 66, 14, 12 and Next(5, 15) for seed 0 gives 12, 13, 12.
    Random* r = New_System_Random_Int32(42);
    EXPECT_EQ(CallVirtual_System_Random_Next_Int32(r, 100), 66);
    EXPECT_EQ(CallVirtual_System_Random_Next_Int32(r, 100), 14);
    EXPECT_EQ(CallVirtual_System_Random_Next_Int32(r, 100), 12);
    Random* z = New_System_Random_Int32(0);
    EXPECT_EQ(CallVirtual_System_Random_Next_Int32_Int32(z, 5, 15), 12);
    EXPECT_EQ(CallVirtual_System_Random_Next_Int32_Int32(z, 5, 15), 13);
    EXPECT_EQ(CallVirtual_System_Random_Next_Int32_Int32(z, 5, 15), 12);
    EXPECT_DOUBLE_EQ(CallVirtual_System_Random_NextDouble(New_System_Random_Int32(0)), 0.7262432699679598);
    EXPECT_EQ(CallVirtual_System_Random_Next_Int32(New_System_Random_Int32(0), 0), 0);
    EXPECT_EQ(CallVirtual_System_Random_Next_Int32_Int32(New_System_Random_Int32(0), 7, 7), 7);
    // A range wider than Int32.MaxValue takes two draws: the second's parity sets the sign of the first.
    EXPECT_EQ(CallVirtual_System_Random_Next_Int32_Int32(New_System_Random_Int32(0), INT32_MIN, INT32_MAX),
              -1559595548);
    // Bytes are the draws modulo 256.
    ManagedArray* bytes = ByteArray(std::string(5, '\0'));
    CallVirtual_System_Random_NextBytes_ByteArray(New_System_Random_Int32(0), bytes);
    EXPECT_EQ(Hex(bytes), "1a0c466f5d");

    EXPECT_EQ(zentu::test::Raised([] { CallVirtual_System_Random_Next_Int32(New_System_Random_Int32(0), -1); }),
              "ArgumentOutOfRangeException: 'maxValue' must be greater than zero.");
    EXPECT_EQ(zentu::test::Raised([] { CallVirtual_System_Random_Next_Int32_Int32(New_System_Random_Int32(0), 5, 2); }),
              "ArgumentOutOfRangeException: 'minValue' cannot be greater than maxValue.");
    EXPECT_EQ(CaughtClass([] { CallVirtual_System_Random_NextBytes_ByteArray(New_System_Random_Int32(0), nullptr); }),
              "ArgumentNullException");
    // The default seed draws values in range.
    Random* clock = New_System_Random();
    for (int i = 0; i < 100; ++i)
    {
        int32_t v = CallVirtual_System_Random_Next_Int32_Int32(clock, 1000, 9999);
        EXPECT_GE(v, 1000);
        EXPECT_LT(v, 9999);
    }
}

} // namespace

} // namespace corlib_random_tests
