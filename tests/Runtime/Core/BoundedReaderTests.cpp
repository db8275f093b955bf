// The engine's bounded reader: byte order, NUL-ended texts cut by the end, and a failure that sticks and
// reads zeros.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Runtime/Core/BoundedReader.h"

namespace
{
// Reads one seven-byte array in both byte orders and then past its end. Each reader keeps its own
// position and failure state, so the order of the reads within a test matters.
const uint8_t kBytes[] = {0x12, 0x34, 'a', 'b', 0x00, 'c', 'd'};
}

TEST(BoundedReader, ByteOrderAndTexts)
{
    BoundedReader big(kBytes, sizeof kBytes, true);
    EXPECT_EQ(big.Read<uint16_t>(), 0x1234u);
    EXPECT_EQ(big.ReadCString(), "ab");
    EXPECT_EQ(big.GetPosition(), 5u) << "reading goes on behind the NUL";
    EXPECT_EQ(big.ReadCString(), "cd") << "a text without its NUL runs to the end";
    EXPECT_EQ(big.GetRemaining(), 0u);
    EXPECT_FALSE(big.Failed());

    BoundedReader little(kBytes, sizeof kBytes, false);
    EXPECT_EQ(little.Read<uint16_t>(), 0x3412u);
}

TEST(BoundedReader, FailureSticksAndReadsZeros)
{
    BoundedReader reader(kBytes, sizeof kBytes, false);
    // Skipping 4 of the 7 bytes leaves 3, one too few for the next read.
    ASSERT_TRUE(reader.Skip(4));
    EXPECT_EQ(reader.Read<uint32_t>(), 0u) << "three bytes left for a four-byte value";
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(reader.GetRemaining(), 0u);
    // Even a skip of nothing reports the earlier failure.
    EXPECT_FALSE(reader.Skip(0));
    EXPECT_EQ(reader.Read<uint8_t>(), 0u);
    EXPECT_EQ(reader.ReadCString(), "");
}
