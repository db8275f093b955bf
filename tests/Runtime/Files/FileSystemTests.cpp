// File-system functions: absolute paths, whole-file reads and writes, directories, listing, removal,
// renaming, the lock test and the special folders.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Host/Folders.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "tests/Runtime/Files/TemporaryFolder.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

// Adds nothing to the base, which supplies m_Folder and Path; it only gives these tests their own
// suite name.
class FileSystemTest : public TemporaryFolderTest
{
};

TEST_F(FileSystemTest, RelativePathsResolveAgainstTheCurrentDirectory)
{
    EXPECT_EQ(MakeAbsolutePath("a/b"), "a/b"); // no current directory: unchanged
    // The trailing slash is kept and not doubled when a relative path is joined, and an empty path
    // gives the directory itself.
    SetCurrentDirectory("/data/app/");
    EXPECT_EQ(GetCurrentDirectory(), "/data/app/");
    EXPECT_EQ(MakeAbsolutePath("a/b"), "/data/app/a/b");
    EXPECT_EQ(MakeAbsolutePath("/etc/x"), "/etc/x");
    EXPECT_EQ(MakeAbsolutePath(""), "/data/app/");

    SetCurrentDirectory(m_Folder);
    // Written by its relative name and then looked up both ways, which shows that writing,
    // existence and size resolve paths alike.
    ASSERT_TRUE(WriteBytesToFile("rel", 3, "relative.txt"));
    EXPECT_TRUE(FileExists(Path("relative.txt")));
    EXPECT_TRUE(FileExists("relative.txt"));
    EXPECT_EQ(FileSizeAtPath("relative.txt"), 3);
}

TEST_F(FileSystemTest, WholeFileReadsAndWrites)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Failed to open file at path:");
    const std::string path = Path("three.bin");
    ASSERT_TRUE(WriteBytesToFile("xyz", 3, path));
    EXPECT_EQ(FileSizeAtPath(path), 3);
    // A missing file and an empty one both report 0, so the size alone cannot tell them apart.
    EXPECT_EQ(FileSizeAtPath(Path("missing")), 0);

    char buffer[4] = {};
    EXPECT_FALSE(ReadFileBytes(path, buffer, 4)); // shorter than asked: nothing read
    EXPECT_EQ(buffer[0], 0);
    EXPECT_TRUE(ReadFileBytes(path, buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "xyz");
    // Asking for fewer bytes than the file holds is allowed; only asking for more fails.
    EXPECT_TRUE(ReadFileBytes(path, buffer, 2));
    EXPECT_FALSE(ReadFileBytes(Path("missing"), buffer, 1));

    std::string text = "old";
    EXPECT_TRUE(ReadTextFile(text, path));
    EXPECT_EQ(text, "xyz");
    ASSERT_TRUE(WriteBytesToFile("", 0, Path("empty")));
    EXPECT_TRUE(ReadTextFile(text, Path("empty")));
    EXPECT_EQ(text, "");
    // A failed read leaves the caller's text alone, while a successful one replaces it, even with
    // nothing for an empty file.
    text = "kept";
    EXPECT_FALSE(ReadTextFile(text, Path("missing")));
    EXPECT_EQ(text, "kept");

    // Created only now, so the failed reads above are not in it and the text must be exactly the
    // one entry of the failed write. Missing parent folders are not created by a write.
    LogCapture capture;
    EXPECT_FALSE(WriteBytesToFile("x", 1, Path("no/such/folder/file")));
    EXPECT_EQ(capture.Text(), LogCapture::FormatEntry("Failed to open file at path: " + Path("no/such/folder/file")));
}

// A directory opens for reading on Linux; the whole-file reads treat it as a file that cannot be opened.
TEST_F(FileSystemTest, WholeFileReadsRefuseADirectory)
{
    const std::string directory = Path("folder");
    ASSERT_TRUE(CreateDirectory(directory));
    EXPECT_EQ(FileSizeAtPath(directory), 0);
    char buffer[4] = {'k', 'e', 'p', 't'};
    // Even a request for 0 bytes fails, though the reported size is 0 too: the refusal depends on
    // the path being a directory, not on a size comparison.
    EXPECT_FALSE(ReadFileBytes(directory, buffer, 0));
    EXPECT_FALSE(ReadFileBytes(directory, buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "kept");
    std::string text = "kept";
    EXPECT_FALSE(ReadTextFile(text, directory));
    EXPECT_EQ(text, "kept");
}

// Each function is false for the other kind and both are false for a missing path, so a false from
// one says nothing about the other.
TEST_F(FileSystemTest, ExistenceTellsFilesFromDirectories)
{
    ASSERT_TRUE(WriteBytesToFile("f", 1, Path("file")));
    EXPECT_TRUE(FileExists(Path("file")));
    EXPECT_FALSE(DirectoryExists(Path("file")));
    EXPECT_TRUE(DirectoryExists(m_Folder));
    EXPECT_FALSE(FileExists(m_Folder));
    EXPECT_FALSE(FileExists(Path("missing")));
    EXPECT_FALSE(DirectoryExists(Path("missing")));
}

TEST_F(FileSystemTest, CreateDirectoryRefusesFilesAndAcceptsExistingDirectories)
{
    ASSERT_TRUE(WriteBytesToFile("f", 1, Path("file")));
    EXPECT_FALSE(CreateDirectory(Path("file")));
    EXPECT_TRUE(CreateDirectory(m_Folder));
    EXPECT_TRUE(CreateDirectory(Path("made")));
    struct stat status;
    ASSERT_EQ(stat(Path("made").c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // The process's umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = umask(0);
    umask(mask);
    // The mode is 0755 less the masked bits: a umask of 022 leaves 0755, and 077 leaves 0700.
    EXPECT_EQ(status.st_mode & 0777, 0755u & ~mask);
    // Only the last level is made; a missing parent is a failure here, unlike in
    // CreateDirectoryRecursive.
    EXPECT_FALSE(CreateDirectory(Path("missing/child")));
}

TEST_F(FileSystemTest, CreateDirectoryRecursiveMakesTheMissingLevels)
{
    ASSERT_TRUE(CreateDirectory(Path("one")));
    EXPECT_TRUE(CreateDirectoryRecursive(Path("one/two/three")));
    EXPECT_TRUE(DirectoryExists(Path("one/two")));
    EXPECT_TRUE(DirectoryExists(Path("one/two/three")));
    EXPECT_TRUE(CreateDirectoryRecursive(Path("one/two/three"))); // already there
    EXPECT_TRUE(CreateDirectoryRecursive(Path("a/b/c/d/")));

    // The second level is a regular file.
    ASSERT_TRUE(CreateDirectory(Path("x")));
    ASSERT_TRUE(WriteBytesToFile("f", 1, Path("x/y")));
    // A regular file in the way fails both as a parent and as the final level.
    EXPECT_FALSE(CreateDirectoryRecursive(Path("x/y/z")));
    EXPECT_FALSE(CreateDirectoryRecursive(Path("x/y")));

    // Without a current directory a bare name has no parent to stand on.
    EXPECT_FALSE(CreateDirectoryRecursive("bare-name"));
    SetCurrentDirectory(m_Folder);
    EXPECT_TRUE(CreateDirectoryRecursive("bare/nested"));
    EXPECT_TRUE(DirectoryExists(Path("bare/nested")));
}

TEST_F(FileSystemTest, IgnoredFileNames)
{
    struct Case
    {
        const char* name;
        bool ignored;
    };
    // Ignored are empty names, a leading dot, a trailing "~", and "CVS" or the ending ".tmp" in
    // either case. The near misses fix the limits: "tmp" has no dot, "a.tmp2" goes on after the
    // ending, and "cvs1" is not the whole name.
    const Case cases[] = {
        {".hidden", true},  {"CVS", true},   {"cvs", true},     {"notes~", true},  {"DATA.TMP", true},
        {"", true},         {".", true},     {"tmp", false},    {"a.tmp2", false}, {"cvs1", false},
        {"file.tm", false}, {"x.Tmp", true}, {"level0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsIgnoredFileName(c.name, strlen(c.name)), c.ignored) << '"' << c.name << '"';
}

TEST_F(FileSystemTest, ListingAddsSortedJoinedPathsOfKeptNames)
{
    for (const char* name : {"b.txt", "a.txt", ".git", "backup~", "CVS", "scratch.tmp"})
        ASSERT_TRUE(WriteBytesToFile("x", 1, Path(name)));
    ASSERT_TRUE(CreateDirectory(Path("dir")));
    // The entry put in beforehand must survive: listing adds to the set and does not clear it.
    std::set<std::string> entries = {"already"};
    ASSERT_TRUE(ListDirectoryEntries(m_Folder, entries));
    const std::set<std::string> expected = {"already", Path("a.txt"), Path("b.txt"), Path("dir")};
    EXPECT_EQ(entries, expected);
    EXPECT_FALSE(ListDirectoryEntries(Path("missing"), entries));

    SetCurrentDirectory(m_Folder);
    std::set<std::string> relative;
    ASSERT_TRUE(ListDirectoryEntries("dir", relative));
    EXPECT_TRUE(relative.empty());
    ASSERT_TRUE(WriteBytesToFile("x", 1, "dir/inner"));
    ASSERT_TRUE(ListDirectoryEntries("dir", relative));
    // A folder given as a relative path yields relative entries, not absolute ones.
    EXPECT_EQ(relative, std::set<std::string>{"dir/inner"});
}

TEST_F(FileSystemTest, RemovePathRecursively)
{
    EXPECT_FALSE(RemovePathRecursively(Path("missing")));

    ASSERT_TRUE(CreateDirectoryRecursive(Path("tree/a/b")));
    ASSERT_TRUE(WriteBytesToFile("1", 1, Path("tree/a/b/file")));
    // Listing leaves out hidden names, but removal must not: a file left behind would keep its
    // directory from being removed.
    ASSERT_TRUE(WriteBytesToFile("2", 1, Path("tree/.hidden")));
    EXPECT_TRUE(RemovePathRecursively(Path("tree")));
    EXPECT_FALSE(DirectoryExists(Path("tree")));

    ASSERT_TRUE(WriteBytesToFile("f", 1, Path("single")));
    EXPECT_TRUE(RemovePathRecursively(Path("single")));
    EXPECT_FALSE(FileExists(Path("single")));

    // A symbolic link to a directory: only the link goes.
    ASSERT_TRUE(CreateDirectory(Path("target")));
    ASSERT_TRUE(WriteBytesToFile("k", 1, Path("target/keep")));
    ASSERT_EQ(symlink(Path("target").c_str(), Path("link").c_str()), 0);
    EXPECT_TRUE(RemovePathRecursively(Path("link")));
    struct stat status;
    // lstat looks at the link itself, so a link left dangling would still be noticed, which stat
    // would miss.
    EXPECT_NE(lstat(Path("link").c_str(), &status), 0);
    EXPECT_TRUE(FileExists(Path("target/keep")));
}

TEST_F(FileSystemTest, RenameFileUsesThePathsAsGiven)
{
    ASSERT_TRUE(WriteBytesToFile("r", 1, Path("from")));
    EXPECT_TRUE(RenameFile(Path("from"), Path("to")));
    EXPECT_FALSE(FileExists(Path("from")));
    EXPECT_TRUE(FileExists(Path("to")));
    EXPECT_FALSE(RenameFile(Path("from"), Path("again")));

    // Relative paths are not resolved against the engine's current directory.
    SetCurrentDirectory(m_Folder);
    EXPECT_FALSE(RenameFile("to", "moved"));
    EXPECT_TRUE(FileExists(Path("to")));
}

TEST_F(FileSystemTest, LockTakenOnAnotherThreadIsSeenByIsPathLocked)
{
    ASSERT_TRUE(CreateDirectoryRecursive(Path("cache/Temp/abc")));
    const std::string lockPath = Path("cache/Temp/abc/__lock");
    ASSERT_TRUE(WriteBytesToFile("", 0, lockPath));
    ASSERT_TRUE(WriteBytesToFile("data", 4, Path("cache/Temp/abc/data")));
    EXPECT_FALSE(IsPathLocked(lockPath));
    EXPECT_FALSE(IsPathLocked(Path("cache")));

    File holder;
    // Atomic because the test's thread and the owner's thread both use these flags.
    std::atomic<bool> locked{false};
    std::atomic<bool> release{false};
    BoundedTask owner(
        [&]
        {
            // A failed ASSERT leaves only this lambda. "locked" then stays false and the wait on
            // the test's thread reports the failure.
            ASSERT_TRUE(holder.Open(lockPath, kFileModeWrite));
            locked = holder.Lock();
            WaitUntil([&] { return release.load(); }, 20.0);
            holder.Close();
        });
    ASSERT_TRUE(WaitUntil([&] { return locked.load(); }));

    // Each starts as the opposite of what is expected, so a check that never ran cannot pass.
    bool fileLocked = false, folderLocked = false, otherLocked = true;
    RunWithin(10.0,
              [&]
              {
                  fileLocked = IsPathLocked(lockPath);
                  // The lock file lies three levels below "cache", so this needs the search to go
                  // down the tree. The unlocked "data" beside it stays unlocked.
                  folderLocked = IsPathLocked(Path("cache"));
                  otherLocked = IsPathLocked(Path("cache/Temp/abc/data"));
              });
    EXPECT_TRUE(fileLocked);
    EXPECT_TRUE(folderLocked);
    EXPECT_FALSE(otherLocked);
    // A second lock on the same file is refused while the first is held.
    File second;
    ASSERT_TRUE(second.Open(lockPath, kFileModeRead));
    // Classic POSIX record locks do not conflict within one process, so this refusal needs a lock
    // tied to the open file.
    EXPECT_FALSE(second.Lock());
    second.Close();

    release = true;
    // The owner closes the file after seeing the flag, so its end must be awaited before the lock
    // can be expected gone.
    owner.Finish(10.0);
    EXPECT_FALSE(IsPathLocked(lockPath));
    EXPECT_FALSE(IsPathLocked(Path("cache")));
    EXPECT_FALSE(IsPathLocked(Path("missing")));
}

TEST_F(FileSystemTest, FileThatCannotBeOpenedCountsAsLocked)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Failed to open file at path:");
    const std::string path = Path("busy");
    ASSERT_TRUE(WriteBytesToFile("s", 1, path));
    // With no descriptor left to hand out, every open fails, whoever runs the test.
    const int lowestFree = dup(0);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    // Only the soft limit is lowered; with the hard limit untouched, it can be raised again
    // without privileges.
    tight.rlim_cur = (rlim_t)lowestFree;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    LogCapture capture;
    // The result is kept and the limit restored before anything is checked, since reporting a
    // failure may itself need a descriptor.
    const bool locked = IsPathLocked(path);
    setrlimit(RLIMIT_NOFILE, &saved);
    // When the lock cannot be tested the answer is "locked", so a caller that removes only
    // unlocked paths leaves the file alone.
    EXPECT_TRUE(locked);
    EXPECT_EQ(capture.Text(), LogCapture::FormatEntry("Failed to open file at path: " + path));
}

TEST_F(FileSystemTest, SpecialFoldersAreCreatedUnderTheApplicationHome)
{
    HostSetHomeFolder(Path("home"));
    const std::string documents = GetPersistentDataPath();
    const std::string caches = GetCachesFolderPath();
    // Both paths are collected first, so the override is cleared before the checks and does not
    // reach later tests.
    HostSetHomeFolder("");
    EXPECT_EQ(documents, Path("home/Documents"));
    EXPECT_EQ(caches, Path("home/Library/Caches"));
    // Nothing in this test creates "home", so its existence shows that the getters make every
    // missing level.
    EXPECT_TRUE(DirectoryExists(documents));
    EXPECT_TRUE(DirectoryExists(caches));
}
