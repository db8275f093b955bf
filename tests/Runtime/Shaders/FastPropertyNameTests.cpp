// Interned shader property names: built-in handles by table and index, sequential user handles, names back
// from handles, the 28-bit name hash, the stored form.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/CacheReader.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/TypeTree.h"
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
    // A name this process has never interned, also when the test runs again in it.
    static int run = 0;
    const std::string name = "_FpnBeforeCleanup" + std::to_string(++run);
    const int32_t before = Intern(name.c_str());
    CleanupFastPropertyNames();
    EXPECT_EQ(FindFastPropertyNameByHash(PropertyNameHash(name.c_str())), -1); // no map
    EXPECT_STREQ(GetShaderPropertyNameText(before), "<noninit>");
    const int32_t after = Intern(name.c_str());
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(uint32_t(Intern("_Time")), 0x4000003Fu); // the built-in lists are built again
}

namespace
{
std::vector<uint8_t> WriteName(FastPropertyName name)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer write;
    write.GetCursor().Init(&writer);
    name.Transfer(write);
    EXPECT_TRUE(write.GetCursor().CompleteWriting());
    return bytes;
}

FastPropertyName ReadName(const std::vector<uint8_t>& bytes)
{
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer read;
    read.GetCursor().Init(&reader, 0, bytes.size());
    FastPropertyName name;
    name.Transfer(read);
    EXPECT_EQ(read.GetCursor().End(), bytes.size());
    return name;
}
} // namespace

TEST(FastPropertyName, IsStoredAsItsNameAndInternedAgainWhenRead)
{
    FastPropertyName time;
    time.Init("_Time");
    const std::vector<uint8_t> timeBytes = WriteName(time);
    // Length, the bytes, zero padding to a multiple of 4; never the handle 0x4000003F.
    EXPECT_EQ(timeBytes, (std::vector<uint8_t>{5, 0, 0, 0, '_', 'T', 'i', 'm', 'e', 0, 0, 0}));
    EXPECT_EQ(ReadName(timeBytes).index, int32_t(0x4000003F));

    // A name seen first in a file is interned when read, and then stable.
    const std::vector<uint8_t> stored = {8, 0, 0, 0, '_', 'S', 't', 'o', 'r', 'e', 'd', 'X'};
    const FastPropertyName first = ReadName(stored);
    EXPECT_EQ(first.index & 0xC0000000, 0);
    EXPECT_STREQ(first.GetName(), "_StoredX");
    EXPECT_EQ(ReadName(stored), first);
    EXPECT_EQ(WriteName(first), stored);

    // An unset handle is written under its placeholder name.
    const std::vector<uint8_t> unset = WriteName(FastPropertyName());
    EXPECT_EQ(unset.size(), 4u + 12u);
    EXPECT_EQ(std::string(unset.begin() + 4, unset.end()), std::string("<noninit>\0\0\0", 12));
}

TEST(FastPropertyName, TypeTreeIsARecordOfOneString)
{
    FastPropertyName name;
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, &name, sizeof(name));
    transfer.Transfer(name, "m_Name");
    EXPECT_EQ(tree.m_Type, "FastPropertyName");
    ASSERT_EQ(tree.m_Children.size(), 1u);
    EXPECT_EQ(tree.m_Children.front().m_Name, "name");
    EXPECT_EQ(tree.m_Children.front().m_Type, "string");
    EXPECT_NE(tree.m_Children.front().m_MetaFlag & kAlignBytesFlag, 0);
}
