// The keyword table: built-in keywords first, later ones in order of first use, at most 64.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Shaders/ShaderKeywords.h"

// Exercises the process-wide table that turns keyword names into bit numbers, and the 64-bit sets
// built from those numbers. Looking up an unknown name registers it, so results depend on earlier
// lookups; the tests that look names up therefore begin with CleanupShaderKeywords, which keeps
// the built-in names.
TEST(ShaderKeywords, BuiltinKeywordsHaveFixedIndices)
{
    CleanupShaderKeywords();
    EXPECT_EQ(GetShaderKeywordIndex("POINT"), 3);
    EXPECT_EQ(GetShaderKeywordIndex("SPOT"), 0);
    EXPECT_EQ(GetShaderKeywordIndex("SHADOWS_NATIVE"), 11);
    EXPECT_EQ(GetShaderKeywordIndex("HDR_LIGHT_PREPASS_ON"), 18);
}

TEST(ShaderKeywords, NewKeywordsAreNumberedFrom19OnceEach)
{
    CleanupShaderKeywords();
    EXPECT_EQ(GetShaderKeywordIndex("ENABLE_LOD_FADE"), 19);
    EXPECT_EQ(GetShaderKeywordIndex("MY_KEYWORD"), 20);
    EXPECT_EQ(GetShaderKeywordIndex("ENABLE_LOD_FADE"), 19);
    EXPECT_EQ(GetShaderKeywordIndex("spot"), 21); // case-sensitive: a new keyword
    CleanupShaderKeywords();
    EXPECT_EQ(GetShaderKeywordIndex("MY_KEYWORD"), 19); // numbered anew after clean-up
}

TEST(ShaderKeywords, A65thKeywordHasNoIndexAndNoBit)
{
    CleanupShaderKeywords();
    // Fills the free places 19 to 63, so the next new name gets 64, which stands for no index.
    for (int i = kBuiltinShaderKeywordCount; i < kMaxShaderKeywords; ++i)
        EXPECT_EQ(GetShaderKeywordIndex(("KW_" + std::to_string(i)).c_str()), i);
    EXPECT_EQ(GetShaderKeywordIndex("ONE_TOO_MANY"), 64);
    EXPECT_EQ(GetShaderKeywordIndex("ONE_TOO_MANY"), 64); // still not registered
    const char* names[] = {"ONE_TOO_MANY", "POINT", "KW_63"};
    const ShaderKeywordSet set = MakeShaderKeywordSet(names, 3);
    EXPECT_EQ(set, (ShaderKeywordSet(1) << 3) | (ShaderKeywordSet(1) << 63));
    // Empties the full table again; otherwise later tests could register no new keyword.
    CleanupShaderKeywords();
}

TEST(ShaderKeywords, SetsSwitchBits)
{
    ShaderKeywordSet set = 0;
    EnableShaderKeyword(set, 0);
    EnableShaderKeyword(set, 63);
    EnableShaderKeyword(set, 64); // no index: no bit
    EXPECT_EQ(set, 0x8000000000000001ull);
    EXPECT_TRUE(IsShaderKeywordEnabled(set, 63));
    EXPECT_FALSE(IsShaderKeywordEnabled(set, 64));
    DisableShaderKeyword(set, 0);
    EXPECT_EQ(set, 0x8000000000000000ull);
    // The calls above changed the local set and left the global one alone.
    EXPECT_EQ(g_ShaderKeywords, 0u);
}
