// The path-name table: case folding, lookups without create, and the stream arrays it grows.
#include "PersistenceTestSupport.h"

namespace
{
using PathNameTableTest = PersistenceFixture;

// Checks that path names get consecutive indices from 0, that lookups ignore the case of ASCII
// letters only, and that each new path brings one stream slot. InsertPathName serves both
// purposes: with true it adds an unknown path, with false it only looks one up and gives -1 if
// there is none. The fixture makes a new manager for each test, so the numbering starts again.
TEST_F(PathNameTableTest, OtherAsciiCaseGivesTheSameIndexAndKeepsTheFirstSpelling)
{
    const int first = Manager().InsertPathName("Library/Vorna Default Resources", true);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(Manager().InsertPathName(std::string("library/VORNA default resources"), true), first);
    EXPECT_EQ(Manager().InsertPathName("LIBRARY/vorna DEFAULT resources", false), first);
    EXPECT_EQ(Manager().PathIDToPathName(first), "Library/Vorna Default Resources");
    EXPECT_EQ(PathTable().GetPathCount(), 1);
}

TEST_F(PathNameTableTest, UnknownPathWithoutCreateIsMinusOneAndDoesNotGrow)
{
    Manager().InsertPathName("mainData", true);
    EXPECT_EQ(Manager().InsertPathName("level1", false), -1);
    EXPECT_EQ(PathTable().GetPathCount(), 1);
    EXPECT_EQ(Manager().GetStreamCount(), 1);
}

TEST_F(PathNameTableTest, AddingAPathAddsAClosedStreamSlot)
{
    for (int i = 0; i < 3; ++i)
    {
        const int index = Manager().InsertPathName("sharedassets" + std::to_string(i) + ".assets", true);
        EXPECT_EQ(index, i);
        EXPECT_EQ(Manager().GetStreamCount(), i + 1);
        EXPECT_FALSE(Manager().IsStreamOpen(index));
        EXPECT_EQ(Manager().GetGlobalFileIndex(index, 0), -1); // tables start empty
    }
}

TEST_F(PathNameTableTest, OnlyAsciiLettersFold)
{
    const int upper = Manager().InsertPathName("caf\xC3\x89", true); // "cafÉ"
    const int lower = Manager().InsertPathName("caf\xC3\xA9", true); // "café"
    EXPECT_NE(upper, lower);
    // CAF folds to caf, but the two bytes after it are compared as they are, so this finds the
    // first entry and not the second.
    EXPECT_EQ(Manager().InsertPathName("CAF\xC3\x89", false), upper);
}
}
