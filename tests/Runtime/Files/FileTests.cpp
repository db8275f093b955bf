// The file object: opening with and without retries, append position, plain and positioned access.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "tests/Runtime/Files/TemporaryFolder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// Checks File against real files, a missing path and a named pipe, all inside the temporary folder
// that the base fixture makes for the test. The access tests store known bytes, then compare both
// what a call returns and GetPosition, because the tracked position decides whether the next
// positioned call has to seek. The retry tests hook the open loop with an observer that shares two
// globals with the test body, so their fixture resets the globals before a test and removes the
// hook after it. Where output matters, LogCapture is created before the calls under test and read
// after them.
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}

class FileTest : public TemporaryFolderTest
{
};

TEST_F(FileTest, LoudFailedOpenLogsThePath)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Failed to open file at path:");
    const std::string path = Path("missing.bin");
    File file;
    LogCapture capture;
    EXPECT_FALSE(file.Open(path, kFileModeRead, kFileOpenNone));
    const auto lines = capture.Lines();
    // Stops the test here if the count is wrong, since lines[0] below would otherwise index an
    // empty list.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, LogCapture::FormatEntry("Failed to open file at path: " + path));
    EXPECT_EQ(lines[0].level, kConsoleLevelError);
    EXPECT_FALSE(file.IsOpen());
    // A failed open still remembers the path it was given, while Close empties it, as
    // ModesOpenAsTheirStdioModes checks.
    EXPECT_EQ(file.GetPath(), path);
}

namespace
{
// What the retry observer saw, and the attempt after which it makes the file appear (0: never).
std::vector<int> gFailedAttempts;
int gCreateAfterAttempt = 0;

// Runs inside File::Open after a failed attempt and before the next one, so a file created here is
// found by the attempt that follows. Counts start at 1, which is why 0 in gCreateAfterAttempt
// matches no call.
void ObserveRetry(const std::string& path, int failedAttempts)
{
    gFailedAttempts.push_back(failedAttempts);
    if (failedAttempts == gCreateAfterAttempt)
    {
        // Written aside and moved in, so the file appears complete.
        WriteBytesToFile("late", 4, path + ".part");
        RenameFile(path + ".part", path);
    }
}

class FileRetryTest : public FileTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates the folder that Path points into.
        FileTest::SetUp();
        // These globals outlive a single test, so counts left by the previous one would break the
        // exact comparisons.
        gFailedAttempts.clear();
        gCreateAfterAttempt = 0;
        SetFileOpenRetryObserver(&ObserveRetry);
    }
    void TearDown() override
    {
        // The hook is set through a free function and not on one File, so it has to be removed or
        // it would stay in place after this fixture is gone.
        SetFileOpenRetryObserver(nullptr);
        FileTest::TearDown();
    }
};
}

TEST_F(FileRetryTest, SilentRetriedOpenOfAMissingFileWaitsFourPausesAndPrintsNothing)
{
    File file;
    LogCapture capture;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(file.Open(Path("missing.bin"), kFileModeRead, FileOpenSilent | FileOpenRetry));
    EXPECT_EQ(gFailedAttempts, (std::vector<int>{1, 2, 3, 4}));
    // Four pauses make 0.8 s; the bound sits slightly lower to allow for timer rounding. There is
    // no upper bound, because a busy machine may take longer.
    EXPECT_GE(SecondsSince(start), 0.79); // four pauses of 0.2 s
    EXPECT_TRUE(capture.Lines().empty());

    // Silent without retry gives up after its one attempt and prints nothing either.
    gFailedAttempts.clear();
    EXPECT_FALSE(file.Open(Path("missing.bin"), kFileModeRead, FileOpenSilent));
    EXPECT_TRUE(gFailedAttempts.empty());
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(FileRetryTest, RetriedOpenSucceedsWhenTheFileAppearsMeanwhile)
{
    const std::string path = Path("late.bin");
    gCreateAfterAttempt = 2; // the file appears between the second and the third attempt
    File file;
    LogCapture capture;
    EXPECT_TRUE(file.Open(path, kFileModeRead, FileOpenRetry));
    // The third attempt succeeds and ends the loop, so no failure after the second is reported.
    EXPECT_EQ(gFailedAttempts, (std::vector<int>{1, 2}));
    char text[4] = {};
    EXPECT_EQ(file.Read(text, 4), 4);
    EXPECT_EQ(std::string(text, 4), "late");
    file.Close();
    // The open was not silent, yet the two failed attempts left no log line: failures that a later
    // attempt makes good are not reported.
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(FileTest, ModesOpenAsTheirStdioModes)
{
    const std::string path = Path("modes.bin");
    File file;
    ASSERT_TRUE(file.Open(path, kFileModeWrite));
    EXPECT_TRUE(file.Write("0123456789", 10));
    // The position follows the bytes written, from 0 to 10, without asking for the file's size.
    EXPECT_EQ(file.GetPosition(), 10);
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetPath(), "");

    // Appending to a 10-byte file starts at 10.
    ASSERT_TRUE(file.Open(path, kFileModeAppend));
    EXPECT_EQ(file.GetPosition(), 10);
    EXPECT_TRUE(file.Write("ab", 2));
    EXPECT_EQ(file.GetPosition(), 12);
    file.Close();
    EXPECT_EQ(FileSizeAtPath(path), 12);

    // Read and write keeps the contents.
    ASSERT_TRUE(file.Open(path, kFileModeReadWrite));
    // Overwrites bytes 0 and 1 in place, so the 12 bytes "0123456789ab" become "XY23456789ab" and
    // the length stays the same.
    EXPECT_TRUE(file.Write(0, "XY", 2));
    file.Close();
    std::string text;
    ASSERT_TRUE(ReadTextFile(text, path));
    EXPECT_EQ(text, "XY23456789ab");

    // Reopening an open file closes it first; an unknown mode opens nothing.
    ASSERT_TRUE(file.Open(path, kFileModeRead));
    ASSERT_TRUE(file.Open(path, kFileModeRead));
    file.Close();
    EXPECT_EQ(OpenFileWithMode(path, 4), nullptr);
    EXPECT_EQ(OpenFileWithMode(path, -1), nullptr);
}

TEST_F(FileTest, ReadsAdvanceByWhatArrivedAndAShortReadAtTheEndCounts)
{
    const std::string path = Path("read.bin");
    ASSERT_TRUE(WriteBytesToFile("abcdef", 6, path));
    File file;
    ASSERT_TRUE(file.Open(path, kFileModeRead));
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 4), 4);
    EXPECT_EQ(file.GetPosition(), 4);
    // Asks for 8 bytes with only 6 - 4 = 2 left. The position grows by the 2 that arrived, to 6,
    // and only those 2 are compared because the rest of the buffer still holds older bytes.
    EXPECT_EQ(file.Read(buffer, 8), 2);
    EXPECT_EQ(file.GetPosition(), 6);
    EXPECT_EQ(std::string(buffer, 2), "ef");
    // The tracked position is 6 and offset 2 is wanted, so this read seeks first and then ends at
    // 2 + 3 = 5.
    EXPECT_EQ(file.Read(2, buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "cde");
    EXPECT_EQ(file.GetPosition(), 5);
    file.Close();
}

TEST_F(FileTest, ReadAtReadsWhereAskedAndLeavesTheTrackedPosition)
{
    const std::string path = Path("readat.bin");
    ASSERT_TRUE(WriteBytesToFile("abcdefgh", 8, path));
    File file;
    ASSERT_TRUE(file.Open(path, kFileModeRead));
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 2), 2);
    EXPECT_EQ(file.ReadAt(5, buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "fg");
    EXPECT_EQ(file.GetPosition(), 2) << "a positioned system read moves nothing";
    EXPECT_EQ(file.Read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "cd") << "the sequential read goes on where it was";
    EXPECT_EQ(file.ReadAt(6, buffer, 8), 2) << "a short read at the end counts";
    EXPECT_EQ(std::string(buffer, 2), "gh");
    // Offset 8 is exactly the end of the 8-byte file, so nothing is read; the negative offset
    // below gives 0 as well.
    EXPECT_EQ(file.ReadAt(8, buffer, 4), 0);
    EXPECT_EQ(file.ReadAt(-1, buffer, 4), 0);
    file.Close();
}

TEST_F(FileTest, AccessWithoutAnOpenFileLogsAndFails)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Reading failed because the file was not opened", 3);
    ExpectLoggedError("Writing failed because the file was not opened", 2);
    // The lambdas capture nothing, so they convert to plain function pointers. Each returns true
    // when its call fails in its own way: 0 bytes for a read, false for a write. The counts 3 and
    // 2 announced above match the read and write rows, so a new row needs its count raised too.
    struct Case
    {
        const char* name;
        bool (*call)(File&);
        const char* text;
    };
    const Case cases[] = {
        {"read",
         [](File& f)
         {
             char b[2];
             return f.Read(b, 2) == 0;
         },
         "Reading failed because the file was not opened"},
        {"positioned read",
         [](File& f)
         {
             char b[2];
             return f.Read(0, b, 2) == 0;
         },
         "Reading failed because the file was not opened"},
        {"read at",
         [](File& f)
         {
             char b[2];
             return f.ReadAt(0, b, 2) == 0;
         },
         "Reading failed because the file was not opened"},
        {"write", [](File& f) { return !f.Write("x", 1); }, "Writing failed because the file was not opened"},
        {"positioned write", [](File& f) { return !f.Write(3, "x", 1); },
         "Writing failed because the file was not opened"},
    };
    for (const Case& c : cases)
    {
        File file;
        // A new capture for each row keeps the text down to that row's single entry, which is
        // compared whole.
        LogCapture capture;
        EXPECT_TRUE(c.call(file)) << c.name;
        EXPECT_EQ(capture.Text(), LogCapture::FormatEntry(c.text)) << c.name;
    }
}

TEST_F(FileTest, PositionedAccessSeeksOnlyWhenThePositionDiffers)
{
    // A pipe cannot seek, so any seek shows as a failure.
    const std::string path = Path("pipe");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Opening the pipe for both reading and writing does not wait for a partner on Linux, and it
    // keeps a writer present, so the open for reading below does not block either.
    const int writer = open(path.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "abcdefgh", 8), 8);

    File file;
    ASSERT_TRUE(file.Open(path, kFileModeRead));
    char buffer[4] = {};
    LogCapture capture;
    // At the tracked position: no seek, the read works.
    EXPECT_EQ(file.Read(0, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_EQ(file.GetPosition(), 4);
    // Elsewhere: the seek fails and the position becomes -1.
    EXPECT_EQ(file.Read(6, buffer, 2), 0);
    // Offset 6 differs from the tracked 4, so a seek was tried and failed; -1 records that the
    // position is unknown.
    EXPECT_EQ(file.GetPosition(), -1);
    // After a failure every positioned access seeks, even to where the stream really is.
    EXPECT_EQ(file.Read(4, buffer, 2), 0);
    // The stream itself still stands at 4 with "efgh" waiting, but -1 equals no requested offset,
    // so the seek was tried again.
    EXPECT_EQ(file.GetPosition(), -1);
    EXPECT_FALSE(file.Write(4, "zz", 2));
    EXPECT_EQ(file.GetPosition(), -1);
    // These failures print nothing.
    EXPECT_TRUE(capture.Lines().empty());
    file.Close();
    close(writer);
}

TEST_F(FileTest, FailedSeekOnARegularFileRecoversAtTheNextPositionedRead)
{
    const std::string path = Path("seek.bin");
    ASSERT_TRUE(WriteBytesToFile("0123456789", 10, path));
    File file;
    ASSERT_TRUE(file.Open(path, kFileModeRead));
    char buffer[3] = {};
    EXPECT_EQ(file.Read(-5, buffer, 3), 0);
    EXPECT_EQ(file.GetPosition(), -1);
    // The tracked -1 differs from 0, which forces a seek; on a regular file it succeeds, and
    // tracking resumes at 0 + 3 = 3.
    EXPECT_EQ(file.Read(0, buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "012");
    EXPECT_EQ(file.GetPosition(), 3);
    file.Close();
}
