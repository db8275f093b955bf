// Open-file records, share modes, reads and writes, attributes, listings and memory mapping.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libzentu/os/File.h"

using namespace zentu::os;

namespace
{

// Runs the file layer on real files in a private directory that is made before each fixture test
// and removed after it. Many files are prepared with the standard library and then opened, read,
// listed or mapped through the OS calls, so the layer is checked against the file system itself.
// Failures come back as a sentinel result with the reason in an error argument, which has to be
// read before another call can change it. The standard handles are tested last, without the
// directory.
class OsFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer. The pointer
        // it returns leads into patternText, and the assignment copies the text into m_Dir before
        // that buffer goes away.
        std::string patternText = ::testing::TempDir() + "zentu-os-XXXXXX";
        char* pattern = patternText.data();
        m_Dir = ::mkdtemp(pattern);
    }
    void TearDown() override
    {
        std::error_code ec;
        // Owner rights come back first, because a directory without them could not be emptied. The
        // error_code forms keep the cleanup from throwing.
        std::filesystem::permissions(m_Dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_Dir, ec);
    }
    std::string Path(const std::string& name) const { return m_Dir + "/" + name; }
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the test goes on.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }
    std::string m_Dir;
};

} // namespace

TEST_F(OsFiles, ShareModesBetweenOpensOfOneFile)
{
    Write("f", "data");
    struct Case
    {
        int access1, share1, access2, share2;
        bool allowed;
    };
    // The check works in both directions: the first open's share mode must allow the second's
    // access, and the second's share mode must allow the first's access. In the third row the
    // first open shares reading only, so a writer is refused although it shares everything itself.
    const Case cases[] = {
        {kAccessRead, kShareNone, kAccessRead, kShareReadWrite, false},
        {kAccessRead, kShareRead, kAccessRead, kShareRead, true},
        {kAccessRead, kShareRead, kAccessWrite, kShareReadWrite, false},
        {kAccessWrite, kShareWrite, kAccessWrite, kShareReadWrite, true},
        {kAccessRead, kShareReadWrite, kAccessReadWrite, kShareWrite, false}, // first reads, second refuses readers
        {kAccessReadWrite, kShareReadWrite, kAccessRead, kShareReadWrite, true},
    };
    for (const Case& c : cases)
    {
        ErrorCode error = kErrorSuccess;
        FileHandle* first = ZentuOsFileOpen(Path("f"), kOpen, c.access1, c.share1, 0, &error);
        ASSERT_NE(first, kInvalidFileHandle);
        FileHandle* second = ZentuOsFileOpen(Path("f"), kOpen, c.access2, c.share2, 0, &error);
        if (c.allowed)
        {
            EXPECT_NE(second, kInvalidFileHandle);
            EXPECT_EQ(error, kErrorSuccess);
            // EXPECT_NE does not stop the test, so the handle is tested again before it is closed.
            if (second != kInvalidFileHandle)
                ZentuOsFileClose(second, &error);
        }
        else
        {
            EXPECT_EQ(second, kInvalidFileHandle);
            EXPECT_EQ(error, kErrorSharingViolation);
        }
        // The first handle must be closed in each round, or its share mode would still count
        // against the next row.
        ZentuOsFileClose(first, &error);
    }
    // Once closed, the file takes part in no share check.
    ErrorCode error = kErrorSuccess;
    FileHandle* again = ZentuOsFileOpen(Path("f"), kOpen, kAccessWrite, kShareNone, 0, &error);
    ASSERT_NE(again, kInvalidFileHandle);
    ZentuOsFileClose(again, &error);
}

TEST_F(OsFiles, ReadWriteSeekLength)
{
    ErrorCode error = kErrorSuccess;
    FileHandle* h = ZentuOsFileOpen(Path("g"), kCreateNew, kAccessReadWrite, kShareNone, 0, &error);
    ASSERT_NE(h, kInvalidFileHandle);
    EXPECT_EQ(ZentuOsFileGetType(h), kFileTypeDisk);
    EXPECT_EQ(ZentuOsFileWrite(h, "hello", 5, &error), 5);
    EXPECT_EQ(ZentuOsFileGetLength(h, &error), 5);
    EXPECT_EQ(ZentuOsFileSeek(h, 1, 0, &error), 1);
    char buffer[8] = {};
    // Eight bytes are asked for, but only four remain after position 1. A short read is no error,
    // and the zeroed buffer ends the string for the comparison below.
    EXPECT_EQ(ZentuOsFileRead(h, buffer, 8, &error), 4);
    EXPECT_STREQ(buffer, "ello");
    // Origin 0 counts from the start and 1 from the current position; 3 is refused. The failed
    // seek leaves the position at 1 + 4 = 5, which the later seek by 0 confirms even though the
    // file is then only 2 bytes long.
    EXPECT_EQ(ZentuOsFileSeek(h, 0, 3, &error), -1);
    EXPECT_EQ(error, kErrorInvalidParameter);
    EXPECT_TRUE(ZentuOsFileSetLength(h, 2, &error));
    EXPECT_EQ(ZentuOsFileGetLength(h, &error), 2);
    EXPECT_EQ(ZentuOsFileSeek(h, 0, 1, &error), 5); // the position is kept
    // With no handle left open, the refusal below comes from the existing file and not from a
    // share conflict.
    ZentuOsFileClose(h, &error);
    // Mode 1 refuses an existing file.
    EXPECT_EQ(ZentuOsFileOpen(Path("g"), kCreateNew, kAccessWrite, kShareNone, 0, &error), kInvalidFileHandle);
    EXPECT_EQ(error, kErrorFileExists);
}

TEST_F(OsFiles, AccessIsEnforcedAndModeSevenOpensReadOnly)
{
    Write("f", "abc");
    ErrorCode error = kErrorSuccess;
    FileHandle* w = ZentuOsFileOpen(Path("f"), kOpen, kAccessWrite, kShareReadWrite, 0, &error);
    char buffer[4];
    error = kErrorSuccess;
    // A result of 0 alone would look like the end of the file, so the error code is what shows
    // that reading was refused.
    EXPECT_EQ(ZentuOsFileRead(w, buffer, 3, &error), 0);
    EXPECT_EQ(error, kErrorAccessDenied);
    ZentuOsFileClose(w, &error);
    FileHandle* r = ZentuOsFileOpen(Path("f"), 7, kAccessReadWrite, kShareReadWrite, 0, &error);
    ASSERT_NE(r, kInvalidFileHandle);
    // Writing to the raw descriptor goes around the layer's own access check, so this failure
    // comes from the system.
    EXPECT_EQ(::write(r->fd, "x", 1), -1); // the descriptor is read-only whatever the access asked
    ZentuOsFileClose(r, &error);
}

TEST_F(OsFiles, DirectoryOpensReadOnlyAfterIsADirectory)
{
    ErrorCode error = kErrorSuccess;
    // The system refuses to open a directory for writing, so a valid handle here means that the
    // layer fell back to reading.
    FileHandle* d = ZentuOsFileOpen(m_Dir, kOpen, kAccessWrite, kShareReadWrite, 0, &error);
    ASSERT_NE(d, kInvalidFileHandle);
    EXPECT_EQ(ZentuOsFileGetType(d), kFileTypeDisk);
    EXPECT_GE(ZentuOsFileGetLength(d, &error), 0);
    ZentuOsFileClose(d, &error);
}

TEST_F(OsFiles, OptionsDeleteOnCloseAndTemporaryPermissions)
{
    ErrorCode error = kErrorSuccess;
    FileHandle* t = ZentuOsFileOpen(Path("temp"), kCreate, kAccessWrite, kShareNone, kFileOptionTemporary, &error);
    ASSERT_NE(t, kInvalidFileHandle);
    struct stat st;
    ASSERT_EQ(::stat(Path("temp").c_str(), &st), 0);
    // The mask drops the file type bits. What remains is read and write for the owner and nothing
    // for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ZentuOsFileClose(t, &error);
    FileHandle* d = ZentuOsFileOpen(Path("gone"), kCreate, kAccessWrite, kShareNone, kFileOptionDeleteOnClose, &error);
    ASSERT_NE(d, kInvalidFileHandle);
    // The file has to stay visible while it is open; the close removes it, not the open.
    EXPECT_TRUE(std::filesystem::exists(Path("gone")));
    ZentuOsFileClose(d, &error);
    EXPECT_FALSE(std::filesystem::exists(Path("gone")));
}

TEST_F(OsFiles, MissingFilesAndPaths)
{
    ErrorCode error = kErrorSuccess;
    // The two opens differ only in whether the parent folder exists, and the error code tells them
    // apart.
    EXPECT_EQ(ZentuOsFileOpen(Path("none"), kOpen, kAccessRead, kShareRead, 0, &error), kInvalidFileHandle);
    EXPECT_EQ(error, kErrorFileNotFound);
    EXPECT_EQ(ZentuOsFileOpen(Path("nodir/none"), kOpen, kAccessRead, kShareRead, 0, &error), kInvalidFileHandle);
    EXPECT_EQ(error, kErrorPathNotFound);
    EXPECT_EQ(ZentuOsFileGetAttributes(Path("none"), &error), -1);
    EXPECT_EQ(error, kErrorFileNotFound);
}

TEST_F(OsFiles, AttributesStatusAndDeletion)
{
    Write(".hidden", "x");
    Write("plain", "xyz");
    Write("locked", "x");
    ::chmod(Path("locked").c_str(), 0444);
    std::filesystem::create_directory(Path("sub"));
    ErrorCode error = kErrorSuccess;
    // The flags come from the name and the mode bits: a leading dot means hidden, and mode 0444,
    // with no write bit, means read-only. A file with neither reports normal instead of 0.
    EXPECT_EQ(ZentuOsFileGetAttributes(Path(".hidden"), &error), kAttributeHidden);
    EXPECT_EQ(ZentuOsFileGetAttributes(Path("plain"), &error), kAttributeNormal);
    EXPECT_EQ(ZentuOsFileGetAttributes(Path("locked"), &error), kAttributeReadOnly);
    EXPECT_EQ(ZentuOsFileGetAttributes(Path("sub"), &error), kAttributeDirectory);
    std::filesystem::create_symlink(Path("plain"), Path("link"));
    // A link reports its target's attributes plus the reparse flag. A link whose target is missing
    // still gets an answer, as the next check shows.
    EXPECT_EQ(ZentuOsFileGetAttributes(Path("link"), &error), kAttributeNormal | kAttributeReparsePoint);
    std::filesystem::create_symlink(Path("nothing"), Path("dangling"));
    EXPECT_NE(ZentuOsFileGetAttributes(Path("dangling"), &error), -1);

    FileStat st;
    ASSERT_TRUE(ZentuOsFileGetStat(Path("plain"), &st, &error));
    EXPECT_EQ(st.name, "plain");
    EXPECT_EQ(st.length, 3);
    // With the fixed offset taken off, the time has to be a multiple of 10000000, so anything
    // finer is dropped.
    EXPECT_EQ((st.lastWriteTime - 116444736000000000ll) % 10000000, 0);
    EXPECT_LE(st.creationTime, st.lastWriteTime);
    ASSERT_TRUE(ZentuOsFileGetStat(Path("sub"), &st, &error));
    // A directory reports length 0, whatever size the system gives for it.
    EXPECT_EQ(st.length, 0);

    // On POSIX, removing a file depends on the rights of its directory, so a plain unlink would
    // succeed here. The refusal comes from the layer's own read-only check.
    EXPECT_FALSE(ZentuOsFileDelete(Path("locked"), &error));
    EXPECT_EQ(error, kErrorAccessDenied);
    EXPECT_TRUE(std::filesystem::exists(Path("locked")));
    EXPECT_TRUE(ZentuOsFileDelete(Path("plain"), &error));
    EXPECT_FALSE(std::filesystem::exists(Path("plain")));
}

TEST_F(OsFiles, DirectoryListingWithPatterns)
{
    Write("b.txt", "");
    Write("a.txt", "");
    Write("noext", "");
    std::filesystem::create_directory(Path("dir.d"));
    ErrorCode error = kErrorSuccess;
    // The last two flags are a wanted value and a mask: wanted 0 under the directory mask leaves
    // directories out, wanted directory keeps only them, and a zero mask filters nothing. The
    // pattern *.* also matches noext, which has no dot.
    auto all = ZentuOsDirectoryGetEntries("", Path("*.*"), 0, kAttributeDirectory, &error);
    EXPECT_EQ(all, (std::set<std::string>{Path("a.txt"), Path("b.txt"), Path("noext")}));
    auto txt = ZentuOsDirectoryGetEntries("", Path("*.txt"), 0, 0, &error);
    EXPECT_EQ(txt, (std::set<std::string>{Path("a.txt"), Path("b.txt")}));
    auto dirs = ZentuOsDirectoryGetEntries("", Path("*"), kAttributeDirectory, kAttributeDirectory, &error);
    EXPECT_EQ(dirs, (std::set<std::string>{Path("dir.d")}));
    // An empty pattern after the slash matches no entry.
    auto none = ZentuOsDirectoryGetEntries("", Path(""), 0, 0, &error);
    EXPECT_TRUE(none.empty());
    auto missing = ZentuOsDirectoryGetEntries("", Path("nodir/*"), 0, 0, &error);
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(error, kErrorFileNotFound); // the folder's own parent exists
}

TEST_F(OsFiles, CurrentAndCreatedDirectories)
{
    ErrorCode error = kErrorSuccess;
    EXPECT_FALSE(ZentuOsDirectoryGetCurrent(&error).empty());
    EXPECT_TRUE(ZentuOsDirectoryCreate(Path("made"), &error));
    // Creating a directory that is already there is a failure, not a silent success.
    EXPECT_FALSE(ZentuOsDirectoryCreate(Path("made"), &error));
    EXPECT_EQ(error, kErrorFileExists);
}

TEST_F(OsFiles, MappingWholeFilesAndUnmappingByRecordedLength)
{
    Write("m", std::string(10000, 'q'));
    ErrorCode error = kErrorSuccess;
    FileHandle* h = ZentuOsFileOpen(Path("m"), kOpen, kAccessRead, kShareRead, 0, &error);
    // Length 0 maps the whole file. The mapping outlives the handle, which is closed before the
    // memory is read.
    void* base = ZentuOsMemoryMap(h, 0, 0);
    ZentuOsFileClose(h, &error);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(static_cast<const char*>(base)[9999], 'q');
    // Length 0 makes the unmap use the length recorded when the file was mapped, so callers need
    // not remember it.
    ZentuOsMemoryUnmap(base, 0);
    Write("empty", "");
    h = ZentuOsFileOpen(Path("empty"), kOpen, kAccessRead, kShareRead, 0, &error);
    // The system cannot map zero bytes, so an empty file gives null.
    EXPECT_EQ(ZentuOsMemoryMap(h, 0, 0), nullptr);
    ZentuOsFileClose(h, &error);
}

TEST(OsStandardHandles, FixedRecords)
{
    EXPECT_EQ(ZentuOsStdInput()->fd, 0);
    EXPECT_EQ(ZentuOsStdInput()->accessMode, kAccessRead);
    EXPECT_EQ(ZentuOsStdOutput()->fd, 1);
    EXPECT_EQ(ZentuOsStdError()->accessMode, kAccessReadWrite);
    EXPECT_EQ(ZentuOsStdError()->shareMode, -1);
    EXPECT_EQ(ZentuOsFileGetType(ZentuOsStdOutput()), kFileTypeChar);
    // Repeated calls return the same record, so callers share it.
    EXPECT_EQ(ZentuOsStdOutput(), ZentuOsStdOutput());
    ErrorCode error = kErrorSuccess;
    // The result is 0 here, not the -1 of a refused origin, so only the error code shows that the
    // seek failed.
    EXPECT_EQ(ZentuOsFileSeek(ZentuOsStdOutput(), 0, 0, &error), 0);
    EXPECT_EQ(error, kErrorInvalidHandle);
}
