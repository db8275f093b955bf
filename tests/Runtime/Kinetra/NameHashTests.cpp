// Name and path ids against CRC-32 values computed independently (zlib's crc32 of the same UTF-8 bytes).
#include <gtest/gtest.h>

#include "Runtime/Kinetra/NameHash.h"

using namespace kinetra;

TEST(KinetraNameHash, KnownTexts)
{
    struct Case
    {
        const char* text;
        uint32_t id;
    };
    const Case cases[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"abc", 0x352441C2u},
        {"123456789", 0xCBF43926u},
        {"a/b", 0x07F4401Cu},
        {"Hips", 0xDED10611u},
        {"Hips/Spine", 0x8C21C2CEu},
        {"Speed", 0xCEE7D1F2u},
        {"IsGrounded", 0x1E46BAA5u},
        {"Base Layer.Run", 0xCEA82859u},
        {"\xC3\x86r\xC3\xB8", 0xD2BD8FFCu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HashName(c.text), c.id) << c.text;
    EXPECT_EQ(static_cast<int32_t>(HashName("abc")), 891568578);
    // With an explicit length, bytes past it are not hashed.
    EXPECT_EQ(HashName("abcdef", 3), 0x352441C2u);
}

TEST(KinetraNameHash, TableIsTheReflectedCrc32Table)
{
    EXPECT_EQ(Crc32Table[0], 0x00000000u);
    EXPECT_EQ(Crc32Table[1], 0x77073096u);
    EXPECT_EQ(Crc32Table[2], 0xEE0E612Cu);
    EXPECT_EQ(Crc32Table[128], 0xEDB88320u);
    EXPECT_EQ(Crc32Table[255], 0x2D02EF8Du);
}

TEST(KinetraNameHash, PathsHashOneComponentAtATime)
{
    const uint32_t a = AppendPathHash(kEmptyPathState, "a");
    EXPECT_EQ(~a, 0xE8B7BE43u);
    EXPECT_EQ(~AppendPathHash(a, "b"), 0x07F4401Cu);
    const uint32_t hips = AppendPathHash(kEmptyPathState, "Hips");
    const uint32_t spine = AppendPathHash(hips, "Spine");
    EXPECT_EQ(~spine, 0x8C21C2CEu);
    EXPECT_EQ(~AppendPathHash(spine, "Chest"), 0xF309932Eu);
    // Attribute paths take "." as their separator.
    EXPECT_EQ(~AppendHashWithSeparator(AppendHashWithSeparator(kEmptyPathState, "Base Layer", '.'), "Run", '.'),
              0xCEA82859u);
    // The empty path names the root itself.
    EXPECT_EQ(~kEmptyPathState, 0u);
}
