// The plug name table: entries by position and their ids.
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Kinetra/NameHash.h"
#include "Runtime/Kinetra/PlugNames.h"

using namespace kinetra;

TEST(PlugNamesTest, EntriesByPosition)
{
    const PlugName* table = GetPlugNameTable();
    EXPECT_EQ(GetPlugNameTable(), table);
    EXPECT_EQ(GetPlugNameId(0), HashName("T"));
    EXPECT_EQ(GetPlugNameId(kGravityWeightPlug), 0x7D7FBE84u);
    EXPECT_STREQ(table[kGravityWeightPlug].name, "GravityWeight");
    EXPECT_STREQ(table[67].name, "LeftFoot.WeightT");
    EXPECT_STREQ(table[102].name, "DynamicCurve");
    // Every entry is set, and no two names or ids repeat.
    std::set<std::string> names;
    std::set<uint32_t> ids;
    for (uint32_t i = 0; i < kPlugNameCount; ++i)
    {
        ASSERT_NE(table[i].name, nullptr) << i;
        EXPECT_EQ(table[i].id, HashName(table[i].name, std::strlen(table[i].name))) << i;
        names.insert(table[i].name);
        ids.insert(table[i].id);
    }
    EXPECT_EQ(names.size(), kPlugNameCount);
    EXPECT_EQ(ids.size(), kPlugNameCount);
}
