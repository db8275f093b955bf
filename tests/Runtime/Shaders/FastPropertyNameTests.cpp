// Interned shader property names: built-in handles by table and index, sequential user handles, names back
// from handles, the 28-bit name hash.
#include <gtest/gtest.h>

#include <map>

#include "Runtime/Shaders/FastPropertyName.h"

namespace
{
int32_t Intern(const char* name)
{
    FastPropertyName n;
    n.Init(name);
    return n.index;
}
} // namespace

TEST(FastPropertyName, BuiltinNamesCarryTheirTableAndIndex)
{
    struct Case
    {
        const char* name;
        uint32_t handle;
    } cases[] = {
        {"_Time", 0x4000003Fu},
        {"vorna_LightColor0", 0x40000000u},
        {"_glesFogParams", 0x40000075u},
        {"glstate_light2_position", 0x4000000Au}, // an alias: the handle of vorna_LightPosition2
        {"_World2Shadow1", 0x80000006u},
        {"vorna_World2Shadow0", 0x80000005u},
        {"_LightMatrix0", 0x8000000Eu},
        {"bump", 0xC0000007u},
        {"vorna_RandomRotation16", 0xC000000Du},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uint32_t(Intern(c.name)), c.handle) << c.name;
    FastPropertyName alias;
    alias.Init("glstate_light2_position");
    EXPECT_STREQ(alias.GetName(), "vorna_LightPosition2");
    EXPECT_STREQ(GetShaderPropertyNameText(int32_t(0xC0000007u)), "bump");
}

TEST(FastPropertyName, UserNamesAreNumberedInOrderOfFirstUseAndStable)
{
    const int32_t first = Intern("_FpnFirstNew");
    const int32_t second = Intern("_FpnSecondNew");
    EXPECT_EQ(first >> 30, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(Intern("_FpnFirstNew"), first); // interned once
    EXPECT_EQ(Intern("_FpnThirdNew"), second + 1);
    EXPECT_STREQ(GetShaderPropertyNameText(second), "_FpnSecondNew");
    // The per-draw matrices and "vorna_Scale" have no kind of their own.
    EXPECT_EQ(Intern("glstate_matrix_mvp") >> 30, 0);
    EXPECT_EQ(Intern("vorna_Scale") >> 30, 0);
    // Case matters.
    EXPECT_EQ(Intern("_time") >> 30, 0);

    std::map<FastPropertyName, int> ordered;
    FastPropertyName a, b;
    a.Init("_FpnSecondNew");
    b.Init("_FpnFirstNew");
    ordered[a] = 1;
    ordered[b] = 2;
    EXPECT_EQ(ordered.begin()->second, 2); // by first use, not by name
}

TEST(FastPropertyName, UnsetAndUnknownHandlesReadAsNonInit)
{
    FastPropertyName unset;
    EXPECT_FALSE(unset.IsValid());
    EXPECT_STREQ(unset.GetName(), "<noninit>");
    unset.Init(nullptr);
    EXPECT_EQ(unset.index, -1);
    EXPECT_STREQ(GetShaderPropertyNameText(0x3FFFFFFF), "<noninit>");
    EXPECT_STREQ(GetShaderPropertyNameText(int32_t(0xC0000000u | 200)), "<noninit>");
}

TEST(FastPropertyName, HashIsTheMaskedCrc32OfTheName)
{
    // The CRC-32 check value of "123456789" is 0xCBF43926.
    EXPECT_EQ(PropertyNameHash("123456789"), 0x0BF43926u);
    EXPECT_EQ(PropertyNameHash(""), 0u);
    const int32_t handle = Intern("_FpnHashed");
    EXPECT_EQ(FindFastPropertyNameByHash(PropertyNameHash("_FpnHashed")), handle);
    EXPECT_EQ(FindFastPropertyNameByHash(PropertyNameHash("_FpnNeverInterned")), -1);
}

TEST(FastPropertyName, CleanupForgetsNamesButKeepsTheCounter)
{
    const int32_t before = Intern("_FpnBeforeCleanup");
    CleanupFastPropertyNames();
    EXPECT_EQ(FindFastPropertyNameByHash(PropertyNameHash("_FpnBeforeCleanup")), -1); // no map
    EXPECT_STREQ(GetShaderPropertyNameText(before), "<noninit>");
    const int32_t after = Intern("_FpnBeforeCleanup");
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(uint32_t(Intern("_Time")), 0x4000003Fu); // the built-in lists are built again
}
