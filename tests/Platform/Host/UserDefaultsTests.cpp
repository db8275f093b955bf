// User defaults file store: typed round trip, escapes, atomic replacement, the earlier copy, damaged and cut files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "HostTestSupport.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/Folders.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/SystemInfo.h"
#include "Platform/Host/UserDefaults.h"
#include "tests/support/CommaDecimalLocale.h"

namespace
{
// True for folders as well as files, which the check on the caches folder relies on.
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
        // 0.1 has no exact binary form, and the check after the reload is for equality, so the
        // file must hold enough digits to give back the same double.
        defaults.Set("double", 0.1);
        // Tabs separate the fields of a line and a newline ends it, so these characters, and the
        // backslash that escapes them, survive only when escaped. The next key holds a tab for the
        // same reason.
        defaults.Set("text", std::string("tab\there\nnew line \\ back"));
        defaults.Set("key\twith tab", std::string(""));
        defaults.Set("AppleLanguages", std::vector<std::string>{"pt-BR", "en"});
        defaults.Set("empty list", std::vector<std::string>{});
        ASSERT_TRUE(defaults.Synchronize());
        // The new contents are first written under this name, which must be gone once they have
        // taken the place of the real file.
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
    // An empty list has to stay distinct from a missing key, so presence is checked before
    // emptiness.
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
    // A new store on the same path knows only what is on disk, so this shows that the removal was
    // saved and not just made in memory.
    EXPECT_FALSE(HostUserDefaults(path).Has("b"));
}

TEST(HostUserDefaults, DamagedLinesAreSkippedAndCounted)
{
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/defaults";
    {
        std::ofstream out(path, std::ios::binary);
        // A line is a type letter, a key and a value, parted by tabs. "good" and "num" are whole;
        // the other five break one rule each: characters after the number, an unknown type, a
        // backslash with nothing behind it, no value, and no fields at all.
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
    // Without an active comma locale the checks below would pass without testing anything, so the
    // test stops here.
    ASSERT_TRUE(locale.Active());
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/defaults";
    {
        std::ofstream out(path, std::ios::binary);
        // The second value is 1e-05 written with 17 significant digits and reads as the same
        // double. A single comma counts as the decimal sign, while "1,2,5" is no number and makes
        // the one damaged line.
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
    // Saving rewrites the comma form with a point, so the file no longer depends on the lenient
    // reading.
    EXPECT_NE(text.find("d\tcomma\t-2.5\n"), std::string::npos) << text;
    // Seventeen significant digits are enough to restore any double exactly, hence the equality
    // check on a third after the reload.
    EXPECT_NE(text.find("d\tthird\t0.33333333333333331\n"), std::string::npos) << text;
    HostUserDefaults reread(path);
    EXPECT_EQ(reread.DamagedLineCount(), 0);
    EXPECT_EQ(reread.GetDouble("quarter"), 0.25);
    EXPECT_EQ(reread.GetDouble("third"), 1.0 / 3.0);
    // The four are quarter, tiny, comma and third; the damaged line was not carried into the new
    // file.
    EXPECT_EQ(reread.Keys().size(), 4u);
}

TEST(HostUserDefaults, WriteFailureIsReportedAndKeepsValues)
{
    // Opening a store on a path that can't be read is no error: it starts empty, and the missing
    // folder matters only when writing.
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
    // With a folder under the temporary name the write fails before it touches the real file,
    // which therefore still holds 3.
    defaults.Set("level", int64_t{4});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(defaults.Synchronize());
    const std::string said = testing::internal::GetCapturedStderr();
    // Only the fixed start of the message is compared, because the reason in the brackets is the
    // system's own text.
    EXPECT_NE(said.find("User defaults: \"" + path + "\" could not be written ("), std::string::npos) << said;
    EXPECT_EQ(HostUserDefaults(path).GetInteger("level"), 3);
    ASSERT_EQ(rmdir((path + ".tmp").c_str()), 0);
    // No Set comes between the failed write and this one. The failure must leave the change marked
    // as unsaved, or this call would have nothing to write and the file would stay at 3.
    EXPECT_TRUE(defaults.Synchronize());
    EXPECT_EQ(HostUserDefaults(path).GetInteger("level"), 4);
}

namespace
{
// Reads the exact bytes. A missing file gives an empty string just as an empty one does, so tests
// that need the difference ask Exists as well.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text)
{
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
}

// Each write keeps the file it replaces beside it, as the store wrote it.
TEST(HostUserDefaults, AWriteKeepsTheFileItReplacesAsTheEarlierCopy)
{
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/defaults";
    HostUserDefaults defaults(path);
    EXPECT_EQ(defaults.PreviousPath(), path + ".previous");
    defaults.Set("gold", int64_t{1250});
    ASSERT_TRUE(defaults.Synchronize());
    EXPECT_FALSE(Exists(path + ".previous")) << "no file was replaced";
    // Taken before the second write, so that the copy can be compared byte for byte with the file
    // it came from.
    const std::string first = FileText(path);
    defaults.Set("gold", int64_t{40});
    ASSERT_TRUE(defaults.Synchronize());
    EXPECT_EQ(FileText(path + ".previous"), first);
    EXPECT_EQ(FileText(path), "i\tgold\t40\n");
    EXPECT_FALSE(defaults.WasCutShort());
}

// A file cut short (a copy or a disk that lost its end) is read from the earlier copy where that is whole: a part
// of the save would mix what the cut kept with the fallbacks of what it lost. The next write replaces the cut
// file with those values, and the cut file never becomes the copy.
TEST(HostUserDefaults, AFileCutShortIsReadFromTheEarlierCopy)
{
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/defaults";
    {
        HostUserDefaults defaults(path);
        defaults.Set("gold", int64_t{1250});
        defaults.Set("name", std::string("Ada"));
        defaults.Set("stage", int64_t{104});
        ASSERT_TRUE(defaults.Synchronize());
        // The second write leaves stage 104 in the earlier copy and 105 in the file, so the value
        // read later tells which of the two was used.
        defaults.Set("stage", int64_t{105});
        ASSERT_TRUE(defaults.Synchronize());
    }
    const std::string earlier = FileText(path + ".previous");
    ASSERT_EQ(earlier, "i\tgold\t1250\ns\tname\tAda\ni\tstage\t104\n");
    // Cut inside the last line, in the middle of its number.
    const std::string whole = FileText(path);
    ASSERT_EQ(whole, "i\tgold\t1250\ns\tname\tAda\ni\tstage\t105\n");
    // Removing three bytes takes "05" and the newline and leaves "i\tstage\t1". That still reads
    // as a valid number, so only the missing final newline gives the cut away.
    WriteText(path, whole.substr(0, whole.size() - 3));

    HostUserDefaults reread(path);
    EXPECT_TRUE(reread.WasCutShort());
    EXPECT_TRUE(reread.ReadFromPrevious());
    // The count belongs to the copy that was read, not to the cut file.
    EXPECT_EQ(reread.DamagedLineCount(), 0);
    EXPECT_EQ(reread.GetInteger("gold"), 1250);
    EXPECT_EQ(reread.GetString("name").value_or("?"), "Ada");
    EXPECT_EQ(reread.GetInteger("stage"), 104) << "not the cut line's 1";
    // Nothing was set since loading, yet the store must write, because the file on disk is still
    // the cut one. The result has the same bytes as the copy its values came from.
    EXPECT_TRUE(reread.Synchronize());
    EXPECT_EQ(FileText(path), earlier);
    EXPECT_EQ(FileText(path + ".previous"), earlier) << "the cut file was kept as the copy";
    HostUserDefaults again(path);
    EXPECT_FALSE(again.WasCutShort());
    EXPECT_EQ(again.GetInteger("stage"), 104);
}

// Without a whole earlier copy a file cut short reads its whole lines; the cut one, whose value may be cut too
// ("12" of "1250"), is counted damaged and not read.
TEST(HostUserDefaults, AFileCutShortWithoutAWholeCopyReadsItsWholeLines)
{
    // No file here ends in a newline, so the last line of each counts as cut. The first two cases
    // have no copy; in the third the copy is cut as well; in the fourth it is empty and must not
    // replace the whole line that can still be read.
    struct Case
    {
        const char* previous; // nullptr: none
        const char* file;
        std::vector<std::string> keys;
    } cases[] = {
        {nullptr, "i\ta\t1\ni\tgold\t12", {"a"}},
        {nullptr, "i\tgo", {}},
        {"i\told\t7", "i\ta\t1\ns\tname\tA", {"a"}},
        {"", "i\ta\t1\ns\tname\tA", {"a"}},
    };
    for (const Case& c : cases)
    {
        TemporaryFolder folder;
        const std::string path = folder.Path() + "/defaults";
        if (c.previous != nullptr)
            WriteText(path + ".previous", c.previous);
        WriteText(path, c.file);
        HostUserDefaults defaults(path);
        EXPECT_TRUE(defaults.WasCutShort()) << c.file;
        EXPECT_FALSE(defaults.ReadFromPrevious()) << c.file;
        // "i\tgo" lacks its value as well as its newline and is still counted once.
        EXPECT_EQ(defaults.DamagedLineCount(), 1) << c.file;
        EXPECT_EQ(defaults.Keys(), c.keys) << c.file;
        // Its next write keeps the copy as it was rather than taking the cut file for it.
        defaults.Set("b", int64_t{2});
        ASSERT_TRUE(defaults.Synchronize());
        // A write normally turns the file it replaces into the copy. Here that step has to be
        // skipped: no copy may appear where there was none, and an existing one keeps its bytes.
        EXPECT_EQ(Exists(path + ".previous"), c.previous != nullptr) << c.file;
        if (c.previous != nullptr)
            EXPECT_EQ(FileText(path + ".previous"), c.previous) << c.file;
    }
}

// An emptied store is written as an empty file, which is whole: it reads as empty, not as the copy (a reset
// of the saves stays a reset).
TEST(HostUserDefaults, AnEmptiedStoreStaysEmptyAfterAReload)
{
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/defaults";
    HostUserDefaults defaults(path);
    defaults.Set("gold", int64_t{1250});
    ASSERT_TRUE(defaults.Synchronize());
    // The next write produces a file of zero bytes. It has no unfinished last line, so it must not
    // be taken for a cut one.
    defaults.RemoveAll();
    ASSERT_TRUE(defaults.Synchronize());
    HostUserDefaults reread(path);
    EXPECT_FALSE(reread.WasCutShort());
    EXPECT_TRUE(reread.Keys().empty());
    // The copy still holds the old gold, so the empty key list above shows that it was not
    // consulted.
    EXPECT_EQ(FileText(path + ".previous"), "i\tgold\t1250\n");
}

TEST(HostUserDefaults, StandardStoreLivesInTheApplicationLibrary)
{
    TemporaryFolder folder;
    HostSetHomeFolder(folder.Path());
    // The standard store is shared by the process and keeps the path it was created with. The home
    // folder has to be set before this reset, so that the next Standard() call opens its file
    // under the new home.
    HostUserDefaults::ResetStandard();
    HostUserDefaults& standard = HostUserDefaults::Standard();
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // file's name open.
    EXPECT_EQ(standard.Path().rfind(folder.Path() + "/Library/Preferences/", 0), 0u) << standard.Path();
    standard.Set("StatsDone", std::string("yes"));
    EXPECT_TRUE(standard.Synchronize());
    EXPECT_TRUE(Exists(standard.Path()));
    // Drops the store tied to the temporary folder, so later tests don't go on using a path that
    // is about to disappear.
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
    // Asking for the caches folder above has also created it on disk.
    EXPECT_TRUE(Exists(folder.Path() + "/Library/Caches"));
    EXPECT_EQ(HostSearchPathFolder(9), HostDocumentsFolder());
    EXPECT_EQ(HostSearchPathFolder(5), HostLibraryFolder());
    EXPECT_EQ(HostSearchPathFolder(13), HostCachesFolder());
    // An unknown code answers an empty string and not one of the real folders.
    EXPECT_EQ(HostSearchPathFolder(99), "");
    HostSetHomeFolder("");
}

TEST(HostFolders, DefaultHomeIsNeverTheUsersDocuments)
{
    TemporaryFolder data;
    HostSetHomeFolder("");
    // Both the set home and this variable are cleared so that XDG_DATA_HOME decides the result.
    unsetenv("VORNA_HOME");
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    EXPECT_EQ(HostHomeFolder(), data.Path() + "/" + HostBundleIdentifier());
    EXPECT_EQ(HostDocumentsFolder(), data.Path() + "/" + HostBundleIdentifier() + "/Documents");
    // getenv answers null when HOME is not set, and a std::string can't be built from null.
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
    // A value set at run time answers for a key that Info.txt lacks, and setting nullopt takes it
    // away again.
    HostSetBundleInfoValue("UILaunchImageFile", std::string("Default"));
    EXPECT_EQ(HostBundleInfoValue("UILaunchImageFile").value_or(""), "Default");
    HostSetBundleInfoValue("UILaunchImageFile", std::nullopt);
    EXPECT_FALSE(HostBundleInfoValue("UILaunchImageFile").has_value());
    // Exactly one slash joins the parts, whether both bring one or neither does. An empty first
    // part adds none, so "b" stays relative and does not become "/b".
    EXPECT_EQ(HostJoinPath("a/", "/b"), "a/b");
    EXPECT_EQ(HostJoinPath("a", "b"), "a/b");
    EXPECT_EQ(HostJoinPath("", "b"), "b");
}

TEST(HostUserDefaults, UnsavedStandardChangesAreWrittenWhenTheProcessExits)
{
    TemporaryFolder folder;
    HostSetHomeFolder(folder.Path());
    HostUserDefaults::ResetStandard();
    // The path is taken in the parent because the block below runs in a child process, whose
    // memory is lost when it ends. Only the file can carry the value back.
    const std::string path = HostUserDefaults::Standard().Path();
    // The block never calls Synchronize. exit(0) runs the process's normal exit handling, which
    // has to do the write; _exit would skip it.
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
        // The test makes no Synchronize call of its own, so the value reaches the disk only if the
        // termination notice writes it. The null delegate shows that this doesn't depend on one.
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
        // Converting a double outside the range of int64_t is undefined in C++, so the store has
        // to clamp first. 9223372036854775808 is 2 to the 63, one more than INT64_MAX, and is the
        // smallest positive value that needs it. NaN gives 0, and -2.75 is cut toward zero to -2,
        // not rounded down to -3.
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
    // The main loop is shared too. Work left by earlier tests would run in the drains below and
    // upset the check for pending work.
    HostRunLoop::Main().Clear();
    HostUserDefaults::ResetStandard();
    gTestClock = 100.0;
    HostSetMonotonicClockSource(&TestClock);
    const std::string path = HostUserDefaults::Standard().Path();
    // Opens a new store on each call, so it sees the disk and not the standard store's memory; -1
    // stands for a missing file or key.
    auto onDisk = [&] { return HostUserDefaults(path).GetInteger("gold", -1); };

    // This change at 100.0 schedules the write for 102.0. The one at 101.0 must not push it back
    // to 103.0, or steady changes could put off saving for ever.
    HostUserDefaults::Standard().Set("gold", int64_t{5});
    gTestClock = 101.0;
    HostUserDefaults::Standard().Set("gold", int64_t{6});
    gTestClock = 101.9;
    HostRunLoop::Main().Drain();
    EXPECT_EQ(onDisk(), -1) << "written before two seconds had passed";
    // Work due exactly now already counts as due; 100, 2 and 102 are exact in binary, so the
    // comparison is reliable.
    gTestClock = 102.0;
    HostRunLoop::Main().Drain();
    EXPECT_EQ(onDisk(), 6) << "the second change joins the first one's write";
    EXPECT_FALSE(HostRunLoop::Main().HasPendingWork());

    // A later change schedules the next write; a removal too.
    HostUserDefaults::Standard().Remove("gold");
    // The removal was made at 102.0, so its write is due now. The file held 6 until then, which
    // means -1 can only come from the removal having been saved.
    gTestClock = 104.0;
    HostRunLoop::Main().Drain();
    EXPECT_EQ(onDisk(), -1);

    // A store of its own writes only when asked.
    HostUserDefaults own(folder.Path() + "/own");
    own.Set("gold", int64_t{1});
    // The change on the separate store left nothing queued on the main loop, so its owner has to
    // call Synchronize.
    EXPECT_FALSE(HostRunLoop::Main().HasPendingWork());

    // The clock, the standard store and the home folder are all process-wide, so each is put back
    // for the tests that follow.
    HostSetMonotonicClockSource(nullptr);
    HostUserDefaults::ResetStandard();
    HostSetHomeFolder("");
}
