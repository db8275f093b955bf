// Tick-to-nanosecond conversion and the monotonic tick counter.
#include <gtest/gtest.h>

#include "Runtime/Core/TimeConversion.h"

namespace
{
// Checks that ticks become nanoseconds as ticks * numerator / denominator, rounded down, and that
// the tick counter does not run backwards.
TEST(TimeConversion, ConversionWithGivenTimebase)
{
    EXPECT_EQ(TicksToNanoseconds(12345, TickTimebase{1, 1}), 12345u);
    EXPECT_EQ(TicksToNanoseconds(3, TickTimebase{125, 3}), 125u);
    EXPECT_EQ(TicksToNanoseconds(24, TickTimebase{125, 3}), 1000u);
    // 125 / 3 is 41.67, which is cut to 41; 24 ticks come out even, as 3000 / 3.
    EXPECT_EQ(TicksToNanoseconds(1, TickTimebase{125, 3}), 41u); // rounds down
    EXPECT_EQ(TicksToNanoseconds(0, TickTimebase{125, 3}), 0u);
}

TEST(TimeConversion, ZeroDenominatorGivesZero)
{
    EXPECT_EQ(TicksToNanoseconds(0, TickTimebase{1, 0}), 0u);
    EXPECT_EQ(TicksToNanoseconds(123456789, TickTimebase{125, 0}), 0u);
    // A zero denominator yields 0 whatever the tick count, so no division by zero may be reached.
    EXPECT_EQ(TicksToNanoseconds(~0ull, TickTimebase{0, 0}), 0u);
}

TEST(TimeConversion, PlatformTimebaseIsOneToOne)
{
    TickTimebase timebase = GetPlatformTickTimebase();
    EXPECT_EQ(timebase.numerator, 1u);
    EXPECT_EQ(timebase.denominator, 1u);
    EXPECT_EQ(TicksToNanoseconds(987654321ull), 987654321ull);
    EXPECT_EQ(TicksToNanoseconds(987654321ull), 987654321ull);
}

TEST(TimeConversion, TicksAreMonotonic)
{
    uint64_t first = GetHighResolutionTicks();
    uint64_t second = GetHighResolutionTicks();
    EXPECT_GT(first, 0u);
    // Two reads may fall on the same tick, so equality is allowed.
    EXPECT_GE(second, first);
}
} // namespace
