// The runtime's bounded reader: values in either byte order, absolute positions, and a failure that sticks,
// yields zeros and never reads past the end.
#include <gtest/gtest.h>

#include <cstdint>

#include "libzentu/utils/BoundedReader.h"

using zentu::utils::BoundedReader;

namespace
{
const uint8_t kBytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
}

TEST(BoundedReader, ReadsInEitherByteOrderAndAtPositions)
{
    BoundedReader little(kBytes, sizeof kBytes);
    EXPECT_EQ(little.Read<uint32_t>(), 0x04030201u);
    EXPECT_EQ(little.Read<uint16_t>(), 0x0605u);
    EXPECT_EQ(little.GetRemaining(), 0u);
    EXPECT_FALSE(little.Failed());

    BoundedReader big(kBytes, sizeof kBytes, true);
    EXPECT_EQ(big.Read<uint16_t>(), 0x0102u);
    EXPECT_EQ(big.ReadAt<uint32_t>(2), 0x03040506u);
    EXPECT_FALSE(big.Failed());
}

TEST(BoundedReader, ReadPastTheEndFailsWithZerosAndStaysFailed)
{
    struct Case
    {
        const char* what;
        size_t start;
        size_t size; // of the value read: 4 or 8 bytes
    };
    const Case cases[] = {
        {"a word across the end", 4, 4},
        {"a long from the start of a short buffer", 0, 8},
        {"a word at the very end", 6, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        BoundedReader reader(kBytes, sizeof kBytes);
        ASSERT_TRUE(reader.Seek(c.start));
        uint64_t value = c.size == 4 ? reader.Read<uint32_t>() : reader.Read<uint64_t>();
        EXPECT_EQ(value, 0u);
        EXPECT_TRUE(reader.Failed());
        EXPECT_EQ(reader.GetRemaining(), 0u);
        // A later read that would fit still fails: the flag sticks.
        EXPECT_FALSE(reader.Seek(0));
        EXPECT_EQ(reader.Read<uint8_t>(), 0u);
    }
}

TEST(BoundedReader, SeekPastTheEndAndNullDataFail)
{
    BoundedReader reader(kBytes, sizeof kBytes);
    EXPECT_TRUE(reader.Seek(sizeof kBytes)) << "one past the last byte is a position, not a read";
    EXPECT_FALSE(reader.Seek(sizeof kBytes + 1));
    EXPECT_TRUE(reader.Failed());

    BoundedReader empty(nullptr, 100);
    EXPECT_EQ(empty.GetRemaining(), 0u) << "no data means no bytes, whatever size was given";
    EXPECT_EQ(empty.Read<uint8_t>(), 0u);
    EXPECT_TRUE(empty.Failed());
}
