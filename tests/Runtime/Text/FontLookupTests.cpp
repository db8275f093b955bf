// Font files under the font folders, the fallback family names and the system font table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Runtime/Text/FontFreeType.h"
#include "Runtime/Text/FontLookup.h"
#include "Runtime/Text/SystemFontTable.h"

namespace
{
namespace fs = std::filesystem;

// Gives each lookup test an empty folder of its own and puts the process-wide font folders,
// fallback names and version flags back afterwards. A test sets the folders or names after SetUp
// and then queries, which works because the lookup reads these lists at the query, not in
// InitializeFontLookup. The tests of the system font table mostly fill a local table instead, so
// they need no folder and save and restore the flags themselves.
class FontLookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedFolders = GetPlatformFontFolders();
        m_SavedNames = GetPlatformFallbackFontNames();
        m_SavedFlags = GetSystemVersionFlags();
        // The process id keeps test programs running side by side out of each other's folder; the
        // removal below clears what an earlier run with the same id may have left.
        m_Root = fs::path(::testing::TempDir()) / ("vorna-font-lookup-" + std::to_string(getpid()));
        fs::remove_all(m_Root);
        fs::create_directories(m_Root);
        InitializeFontLookup();
    }
    void TearDown() override
    {
        CleanupFontLookup();
        SetPlatformFontFolders(m_SavedFolders);
        SetPlatformFallbackFontNames(m_SavedNames);
        SetSystemVersionFlags(m_SavedFlags);
        fs::remove_all(m_Root);
    }
    // The stream is a temporary, closed at the end of its statement, so the file is complete on
    // disk before any lookup. One byte is no valid font, so a file collected from here was chosen
    // by its name alone.
    void Touch(const fs::path& relative)
    {
        fs::create_directories((m_Root / relative).parent_path());
        std::ofstream(m_Root / relative) << "x";
    }
    // Results are compared as text, so expected paths are built from the same root spelling that
    // the tests pass as font folder.
    std::string Path(const std::string& relative) const { return (m_Root / relative).string(); }

    fs::path m_Root;
    std::vector<std::string> m_SavedFolders, m_SavedNames;
    SystemVersionFlags m_SavedFlags;
};

// The flags are cumulative: band 3 sets 6_0, 7_0 and 8_0 and leaves 8_1 and later false. Band 0
// sets none, band 6 all.
SystemVersionFlags FlagsUpTo(int band)
{
    SystemVersionFlags flags;
    flags.atLeast6_0 = band >= 1;
    flags.atLeast7_0 = band >= 2;
    flags.atLeast8_0 = band >= 3;
    flags.atLeast8_1 = band >= 4;
    flags.atLeast8_2 = band >= 5;
    flags.atLeast9_0 = band >= 6;
    return flags;
}
} // namespace

TEST_F(FontLookupTest, FallbackNamesAreTheEnginesThenThePlatformsThenLastResort)
{
    SetPlatformFallbackFontNames({"Hiragino Kaku Gothic ProN", "Heiti TC", "Heiti SC", "PingFang TC", "PingFang SC",
                                  "AppleSDGothic Neo", ".Sukhumvit Set UI", "AppleGothic", "Noto Sans Yi", "Helvetica",
                                  ".LastResort"});
    const std::vector<std::string>& names = GetFallbackFontNames();
    // 7 engine names at 0 to 6, the 11 platform names at 7 to 17 and the closing one at 18 make
    // 19. ".LastResort" and "LastResort" differ by the dot, so both stay.
    ASSERT_EQ(names.size(), 19u);
    EXPECT_EQ(names.front(), "Arial");
    EXPECT_EQ(names[6], "MS Gothic");
    EXPECT_EQ(names[7], "Hiragino Kaku Gothic ProN");
    EXPECT_EQ(names[17], ".LastResort");
    EXPECT_EQ(names.back(), "LastResort");
    // Filled once: a later change of the platform list does not reach it.
    SetPlatformFallbackFontNames({"Other"});
    EXPECT_EQ(GetFallbackFontNames().size(), 19u);
}

TEST_F(FontLookupTest, CollectsFontFilesByFolderDepthFirstAndWalksLinkedFoldersOnce)
{
    Touch("b.ttf.bak");
    Touch("a.TTF");
    Touch("noextension");
    Touch(".hidden.ttf");
    Touch("sub/c.otf");
    Touch("sub/deeper/e.dfont");
    Touch("dir.otf/d.ttc");
    // A link back to the root: walked once, not forever.
    fs::create_directory_symlink(m_Root, m_Root / "sub" / "loop");
    SetPlatformFontFolders({m_Root.string()});

    std::vector<std::string> files;
    CollectOSFontFiles(files);
    // Only the last extension counts, in any case, so "a.TTF" is in and "b.ttf.bak" is out; dot
    // files are skipped. A folder named like a font is listed itself, just before its contents.
    const std::vector<std::string> expected{Path("a.TTF"), Path("dir.otf"), Path("dir.otf/d.ttc"), Path("sub/c.otf"),
                                            Path("sub/deeper/e.dfont")};
    EXPECT_EQ(files, expected);
    // Parents come before their children, and the link adds no entry under its own path.
    const std::vector<std::string> folders{m_Root.string(), Path("dir.otf"), Path("sub"), Path("sub/deeper")};
    EXPECT_EQ(GetFontSearchFolders(), folders);

    // The vector still holds the first result, so equality here shows that a call replaces the
    // contents instead of appending.
    CollectOSFontFiles(files);
    EXPECT_EQ(files, expected);
    EXPECT_EQ(GetFontSearchFolders(), folders);
}

TEST_F(FontLookupTest, FolderThatCannotBeListedGivesNothing)
{
    SetPlatformFontFolders({Path("missing")});
    // The old entry must go even when the folder can't be listed.
    std::vector<std::string> files{"left over"};
    CollectOSFontFiles(files);
    EXPECT_TRUE(files.empty());
    std::vector<std::string> folders;
    AddSubfoldersRecursive(Path("missing"), folders);
    EXPECT_TRUE(folders.empty());
}

TEST_F(FontLookupTest, LowerCasesOnlyAsciiLetters)
{
    // The two escaped bytes are one UTF-8 letter and must stay intact. "@" and "[" are the ASCII
    // neighbours of "A" and "Z", so a range one too wide would change them.
    std::string text = "TtF\xC3\x89Z@[";
    ToLowerInPlace(text);
    EXPECT_EQ(text, "ttf\xC3\x89z@[");
}

TEST(SystemFontTableTest, LooksUpRowsOfTheNewestBand)
{
    SystemFontTable table;
    std::string family = "unchanged", style = "unchanged";
    int32_t styleFlags = -1, faceFlags = -1, faceCount = -1;
    bool found = true;
    // Keys are case-sensitive. An unknown key returns false and writes no output, not even found,
    // so callers must test the return value first.
    EXPECT_FALSE(LookupSystemFontInfoIn(table, "arial", 0, family, style, styleFlags, faceFlags, faceCount, found));
    EXPECT_EQ(family, "unchanged");
    EXPECT_EQ(faceCount, -1);
    EXPECT_TRUE(found);

    ASSERT_TRUE(LookupSystemFontInfoIn(table, "ArialBold", 0, family, style, styleFlags, faceFlags, faceCount, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(family, "Arial");
    EXPECT_EQ(style, "Bold");
    EXPECT_EQ(styleFlags, 2);
    EXPECT_EQ(faceFlags, 0x859);
    EXPECT_EQ(faceCount, 1);

    family = "unchanged";
    // The return value says that the name is known, found says that the face exists. Index 5 is
    // past the 4 faces, so only found and the count are written and the names stay.
    ASSERT_TRUE(LookupSystemFontInfoIn(table, "AlNile", 5, family, style, styleFlags, faceFlags, faceCount, found));
    EXPECT_FALSE(found);
    EXPECT_EQ(faceCount, 4);
    EXPECT_EQ(family, "unchanged");

    ASSERT_TRUE(LookupSystemFontInfoIn(table, "AlNile", 2, family, style, styleFlags, faceFlags, faceCount, found));
    EXPECT_EQ(family, ".Al Nile PUA");
    EXPECT_EQ(style, "Regular");
}

TEST(SystemFontTableTest, ChoosesTheBandByTheVersionFlagsOnceForTheTablesLife)
{
    const SystemVersionFlags saved = GetSystemVersionFlags();
    struct Case
    {
        int band;
        const char* helveticaKey;
        bool hasAlNile;
        bool hasArial;
    };
    // The cases sit around the changes: the Helvetica key changes at bands 1 and 5, "AlNile"
    // appears at 4 and "Arial" at 6.
    const Case cases[] = {{0, "_UH_Helvetica", false, false}, {1, "_H_Helvetica", false, false},
                          {3, "_H_Helvetica", false, false},  {4, "_H_Helvetica", true, false},
                          {5, "Helvetica", true, false},      {6, "Helvetica", true, true}};
    for (const Case& c : cases)
    {
        SetSystemVersionFlags(FlagsUpTo(c.band));
        SystemFontTable table;
        InitSystemFontTable(table);
        SCOPED_TRACE(c.band);
        // Stops before the indexing below, which would otherwise reach for row 3 of a missing
        // entry.
        ASSERT_EQ(table.count(c.helveticaKey), 1u);
        EXPECT_EQ(table[c.helveticaKey].size(), 8u);
        EXPECT_STREQ(table[c.helveticaKey][3].styleName, "Bold Oblique");
        EXPECT_EQ(table[c.helveticaKey][3].styleFlags, 3);
        EXPECT_EQ(table.count("AlNile") == 1, c.hasAlNile);
        EXPECT_EQ(table.count("Arial") == 1, c.hasArial);
        EXPECT_EQ(table.count("CourierNew"), 1u);
    }
    // A filled table stays as it is, whatever the flags say now.
    SetSystemVersionFlags(FlagsUpTo(0));
    SystemFontTable table;
    InitSystemFontTable(table);
    SetSystemVersionFlags(FlagsUpTo(6));
    InitSystemFontTable(table);
    // The second call neither replaces the band 0 rows nor merges band 6 rows into them.
    EXPECT_EQ(table.count("_UH_Helvetica"), 1u);
    EXPECT_EQ(table.count("Helvetica"), 0u);
    SetSystemVersionFlags(saved);
}

TEST_F(FontLookupTest, FilesOfTheTableAreAnsweredWithoutBeingOpened)
{
    // Neither file exists: the answers come from the table by base name, whatever the folder and extension.
    for (const char* path : {"/nowhere/Arial.ttf", "/elsewhere/Arial.otf"})
    {
        FontFileFaceInfo info;
        ReadFontFileFaceInfo(path, 0, info);
        EXPECT_TRUE(info.found) << path;
        // In the band cases above, the "Arial" key exists only at band 6, so this answer depends
        // on the version flags in force when the table is filled.
        EXPECT_EQ(info.familyName, "Arial");
        EXPECT_EQ(info.styleName, "Regular");
        EXPECT_EQ(info.faceFlags, 0x859);
        EXPECT_EQ(info.faceCount, 1);
    }
    // A base name outside the table gets no answer from it, and there is no such file to read
    // either.
    FontFileFaceInfo unknown;
    ReadFontFileFaceInfo("/nowhere/Unknown.ttf", 0, unknown);
    EXPECT_FALSE(unknown.found);
}
