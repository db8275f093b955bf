// User defaults file store: typed round trip, escapes, atomic replacement, damaged files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "HostTestSupport.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/Folders.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/SystemInfo.h"
#include "Platform/Host/UserDefaults.h"
#include "tests/support/CommaDecimalLocale.h"

namespace
{
bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}
}

TEST(HostUserDefaults, TypedValuesSurviveAReload)
{
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/defaults";
    {
        HostUserDefaults defaults(path);
        defaults.Set("int", int64_t{-42});
        defaults.Set("double", 0.1);
        defaults.Set("text", std::string("tab\there\nnew line \\ back"));
        defaults.Set("key\twith tab", std::string(""));
        defaults.Set("AppleLanguages", std::vector<std::string>{"pt-BR", "en"});
        defaults.Set("empty list", std::vector<std::string>{});
        ASSERT_TRUE(defaults.Synchronize());
        EXPECT_FALSE(Exists(path + ".tmp"));
    }
    HostUserDefaults reread(path);
    EXPECT_EQ(reread.DamagedLineCount(), 0);
    EXPECT_EQ(reread.GetInteger("int"), -42);
    EXPECT_EQ(reread.GetDouble("double"), 0.1);
    EXPECT_EQ(reread.GetString("text").value_or("?"), "tab\there\nnew line \\ back");
    EXPECT_EQ(reread.GetString("key\twith tab").value_or("?"), "");
    EXPECT_EQ(reread.GetStringArray("AppleLanguages").value_or(std::vector<std::string>{}),
              (std::vector<std::string>{"pt-BR", "en"}));
    ASSERT_TRUE(reread.GetStringArray("empty list").has_value());
    EXPECT_TRUE(reread.GetStringArray("empty list")->empty());
    // Wrong-type and missing reads answer the fallback.
    EXPECT_FALSE(reread.GetString("int").has_value());
    EXPECT_EQ(reread.GetInteger("missing", 7), 7);
}

TEST(HostUserDefaults, UnsavedChangesAreDroppedByReloadAndRemovalPersists)
{
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/defaults";
    HostUserDefaults defaults(path);
    defaults.Set("a", int64_t{1});
    defaults.Set("b", int64_t{2});
    ASSERT_TRUE(defaults.Synchronize());
    defaults.Set("a", int64_t{100});
    defaults.Reload();
    EXPECT_EQ(defaults.GetInteger("a"), 1);
    defaults.Remove("b");
    ASSERT_TRUE(defaults.Synchronize());
    EXPECT_FALSE(HostUserDefaults(path).Has("b"));
}

TEST(HostUserDefaults, DamagedLinesAreSkippedAndCounted)
{
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/defaults";
    {
        std::ofstream out(path, std::ios::binary);
        out << "i\tgood\t5\n"
            << "i\tbadnumber\t5x\n"
            << "q\tunknown type\tv\n"
            << "s\tdangling escape\tabc\\\n"
            << "s\tmissing value\n"
            << "justgarbage\n"
            << "d\tnum\t1.5\n";
    }
    HostUserDefaults defaults(path);
    EXPECT_EQ(defaults.DamagedLineCount(), 5);
    EXPECT_EQ(defaults.GetInteger("good"), 5);
    EXPECT_EQ(defaults.GetDouble("num"), 1.5);
    EXPECT_EQ(defaults.Keys().size(), 2u);
}

// Under a comma-decimal process locale the file keeps the C form: what an English run wrote reads back,
// what this run writes reads back in both, and nothing is dropped by the next save. A file written while
// numbers followed that locale ("0,25") reads back too.
TEST(HostUserDefaults, DoublesKeepTheirFormUnderACommaDecimalLocale)
{
    CommaDecimalLocale locale;
    ASSERT_TRUE(locale.Active());
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/defaults";
    {
        std::ofstream out(path, std::ios::binary);
        out << "d\tquarter\t0.25\n"
            << "d\ttiny\t1.0000000000000001e-05\n"
            << "d\tcomma\t-2,5\n"
            << "d\ttwo commas\t1,2,5\n";
    }
    {
        HostUserDefaults defaults(path);
        EXPECT_EQ(defaults.DamagedLineCount(), 1);
        EXPECT_EQ(defaults.GetDouble("quarter"), 0.25);
        EXPECT_EQ(defaults.GetDouble("tiny"), 1e-05);
        EXPECT_EQ(defaults.GetDouble("comma"), -2.5);
        EXPECT_FALSE(defaults.Has("two commas"));
        defaults.Set("third", 1.0 / 3.0);
        ASSERT_TRUE(defaults.Synchronize());
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("d\tquarter\t0.25\n"), std::string::npos) << text;
    EXPECT_NE(text.find("d\tcomma\t-2.5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("d\tthird\t0.33333333333333331\n"), std::string::npos) << text;
    HostUserDefaults reread(path);
    EXPECT_EQ(reread.DamagedLineCount(), 0);
    EXPECT_EQ(reread.GetDouble("quarter"), 0.25);
    EXPECT_EQ(reread.GetDouble("third"), 1.0 / 3.0);
    EXPECT_EQ(reread.Keys().size(), 4u);
}

TEST(HostUserDefaults, WriteFailureIsReportedAndKeepsValues)
{
    HostUserDefaults defaults("/nonexistent-folder/for/defaults");
    defaults.Set("a", int64_t{1});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(defaults.Synchronize());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "User defaults: \"/nonexistent-folder/for/defaults\" could not be written (No such file or directory); "
              "the file keeps what it held before.\n");
    EXPECT_EQ(defaults.GetInteger("a"), 1);
}

TEST(HostUserDefaults, AFailedWriteKeepsTheOldFileAndTheChangesForTheNextWrite)
{
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/defaults";
    HostUserDefaults defaults(path);
    defaults.Set("level", int64_t{3});
    ASSERT_TRUE(defaults.Synchronize());
    // The temporary file's name taken by a folder: the write cannot start.
    ASSERT_EQ(mkdir((path + ".tmp").c_str(), 0700), 0);
    defaults.Set("level", int64_t{4});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(defaults.Synchronize());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("User defaults: \"" + path + "\" could not be written ("), std::string::npos) << said;
    EXPECT_EQ(HostUserDefaults(path).GetInteger("level"), 3);
    ASSERT_EQ(rmdir((path + ".tmp").c_str()), 0);
    EXPECT_TRUE(defaults.Synchronize());
    EXPECT_EQ(HostUserDefaults(path).GetInteger("level"), 4);
}

TEST(HostUserDefaults, StandardStoreLivesInTheApplicationLibrary)
{
    TemporaryFolder folder;
    HostSetHomeFolder(folder.Path());
    HostUserDefaults::ResetStandard();
    HostUserDefaults& standard = HostUserDefaults::Standard();
    EXPECT_EQ(standard.Path().rfind(folder.Path() + "/Library/Preferences/", 0), 0u) << standard.Path();
    standard.Set("StatsDone", std::string("yes"));
    EXPECT_TRUE(standard.Synchronize());
    EXPECT_TRUE(Exists(standard.Path()));
    HostUserDefaults::ResetStandard();
    HostSetHomeFolder("");
}

TEST(HostFolders, HomeFoldersAndSearchPathCodes)
{
    TemporaryFolder folder;
    HostSetHomeFolder(folder.Path());
    EXPECT_EQ(HostDocumentsFolder(), folder.Path() + "/Documents");
    EXPECT_EQ(HostLibraryFolder(), folder.Path() + "/Library");
    EXPECT_EQ(HostCachesFolder(), folder.Path() + "/Library/Caches");
    EXPECT_TRUE(Exists(folder.Path() + "/Library/Caches"));
    EXPECT_EQ(HostSearchPathFolder(9), HostDocumentsFolder());
    EXPECT_EQ(HostSearchPathFolder(5), HostLibraryFolder());
    EXPECT_EQ(HostSearchPathFolder(13), HostCachesFolder());
    EXPECT_EQ(HostSearchPathFolder(99), "");
    HostSetHomeFolder("");
}

TEST(HostFolders, DefaultHomeIsNeverTheUsersDocuments)
{
    TemporaryFolder data;
    HostSetHomeFolder("");
    unsetenv("VORNA_HOME");
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    EXPECT_EQ(HostHomeFolder(), data.Path() + "/" + HostBundleIdentifier());
    EXPECT_EQ(HostDocumentsFolder(), data.Path() + "/" + HostBundleIdentifier() + "/Documents");
    if (const char* home = getenv("HOME"))
    {
        EXPECT_NE(HostDocumentsFolder(), std::string(home) + "/Documents");
    }
    unsetenv("XDG_DATA_HOME");
}

TEST(HostFolders, BundleInfoValuesComeFromInfoTxt)
{
    TemporaryFolder folder;
    {
        std::ofstream out(folder.Path() + "/Info.txt");
        out << "UILaunchStoryboardName=LaunchScreen\n# comment=1\nbroken line\n";
    }
    HostSetMainBundlePath(folder.Path());
    EXPECT_EQ(HostMainBundlePath(), folder.Path());
    EXPECT_EQ(HostBundleInfoValue("UILaunchStoryboardName").value_or(""), "LaunchScreen");
    EXPECT_FALSE(HostBundleInfoValue("UILaunchImageFile").has_value());
    HostSetBundleInfoValue("UILaunchImageFile", std::string("Default"));
    EXPECT_EQ(HostBundleInfoValue("UILaunchImageFile").value_or(""), "Default");
    HostSetBundleInfoValue("UILaunchImageFile", std::nullopt);
    EXPECT_FALSE(HostBundleInfoValue("UILaunchImageFile").has_value());
    EXPECT_EQ(HostJoinPath("a/", "/b"), "a/b");
    EXPECT_EQ(HostJoinPath("a", "b"), "a/b");
    EXPECT_EQ(HostJoinPath("", "b"), "b");
}

TEST(HostUserDefaults, UnsavedStandardChangesAreWrittenWhenTheProcessExits)
{
    TemporaryFolder folder;
    HostSetHomeFolder(folder.Path());
    HostUserDefaults::ResetStandard();
    const std::string path = HostUserDefaults::Standard().Path();
    EXPECT_EXIT(
        {
            HostUserDefaults::Standard().Set("save", std::string("level 3"));
            exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(HostUserDefaults(path).GetString("save").value_or(""), "level 3");
    HostUserDefaults::ResetStandard();
    HostSetHomeFolder("");
}

TEST(HostUserDefaults, TerminationSynchronisesTheStandardStore)
{
    TemporaryFolder folder;
    HostSetHomeFolder(folder.Path());
    HostUserDefaults::ResetStandard();
    HostUserDefaults::Standard().Set("StatsDone", std::string("yes"));
    {
        HostApplication app(nullptr);
        app.SendWillTerminate();
    }
    EXPECT_EQ(HostUserDefaults(HostUserDefaults::Standard().Path()).GetString("StatsDone").value_or(""), "yes");
    HostUserDefaults::ResetStandard();
    HostSetHomeFolder("");
}

TEST(HostUserDefaults, StoredDoublesOutsideTheIntegerRangeSaturate)
{
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/defaults";
    {
        std::ofstream out(path, std::ios::binary);
        out << "d\thuge\t1e300\n"
            << "d\ttwo to the 63\t9223372036854775808\n"
            << "d\tnegative\t-1e19\n"
            << "d\tinfinite\t-inf\n"
            << "d\tnot a number\tnan\n"
            << "d\tfraction\t-2.75\n";
    }
    HostUserDefaults defaults(path);
    struct Case
    {
        const char* key;
        int64_t expected;
    };
    const Case cases[] = {
        {"huge", INT64_MAX},     {"two to the 63", INT64_MAX}, {"negative", INT64_MIN},
        {"infinite", INT64_MIN}, {"not a number", 0},          {"fraction", -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(defaults.GetInteger(c.key), c.expected) << c.key;
}

namespace
{
double gTestClock = 0.0;
double TestClock() { return gTestClock; }
}

TEST(HostUserDefaults, StandardChangesAreWrittenOnTheirOwnSoonAfter)
{
    TemporaryFolder folder;
    HostSetHomeFolder(folder.Path());
    HostRunLoop::Main().Clear();
    HostUserDefaults::ResetStandard();
    gTestClock = 100.0;
    HostSetMonotonicClockSource(&TestClock);
    const std::string path = HostUserDefaults::Standard().Path();
    auto onDisk = [&] { return HostUserDefaults(path).GetInteger("gold", -1); };

    HostUserDefaults::Standard().Set("gold", int64_t{5});
    gTestClock = 101.0;
    HostUserDefaults::Standard().Set("gold", int64_t{6});
    gTestClock = 101.9;
    HostRunLoop::Main().Drain();
    EXPECT_EQ(onDisk(), -1) << "written before two seconds had passed";
    gTestClock = 102.0;
    HostRunLoop::Main().Drain();
    EXPECT_EQ(onDisk(), 6) << "the second change joins the first one's write";
    EXPECT_FALSE(HostRunLoop::Main().HasPendingWork());

    // A later change schedules the next write; a removal too.
    HostUserDefaults::Standard().Remove("gold");
    gTestClock = 104.0;
    HostRunLoop::Main().Drain();
    EXPECT_EQ(onDisk(), -1);

    // A store of its own writes only when asked.
    HostUserDefaults own(folder.Path() + "/own");
    own.Set("gold", int64_t{1});
    EXPECT_FALSE(HostRunLoop::Main().HasPendingWork());

    HostSetMonotonicClockSource(nullptr);
    HostUserDefaults::ResetStandard();
    HostSetHomeFolder("");
}
