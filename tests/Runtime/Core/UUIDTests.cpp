// Unique identifiers and their text form.
#include <gtest/gtest.h>

#include <set>

#include "Runtime/Core/UUID.h"

namespace
{
// Checks that the text form prints each group of four bytes in reverse order, 01 02 03 04 as
// "04030201", and that generated identifiers are distinct and carry the standard marker bits.
TEST(UUID, TextReversesEachGroupOfFourBytes)
{
    UUIDBytes uuid = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0xAB, 0xCD, 0xEF, 0xF0};
    EXPECT_EQ(FormatUUIDText(uuid), "0403020108070605"
                                    "0c0b0a09f0efcdab");
}

TEST(UUID, GeneratedTextsAreLowercaseHexAndDistinct)
{
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i)
    {
        std::string text = GenerateUUIDText();
        ASSERT_EQ(text.size(), 32u);
        for (char c : text)
            ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 64u);
}

TEST(UUID, GeneratedBytesCarryRandomVersionAndVariant)
{
    for (int i = 0; i < 16; ++i)
    {
        UUIDBytes uuid = GenerateUUID();
        // The high half of byte 6 holds version 4, the random kind, and the top two bits of byte 8
        // hold the variant, binary 10.
        EXPECT_EQ(uuid[6] & 0xF0, 0x40);
        EXPECT_EQ(uuid[8] & 0xC0, 0x80);
    }
}
} // namespace
