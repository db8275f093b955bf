// System.IO files, folders and paths over the file internal calls, in a temporary folder: round trips,
// positions and lengths, the exceptions of missing and refused paths, and the calls' own range rules.
#include <cstring>
#include <gtest/gtest.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "libzentu/icalls/mscorlib/System.IO/MonoIO.h"
#include "libzentu/os/File.h"
#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_file_tests
{

using namespace zentu::test::corlib;
using zentu::icalls::MonoIO;

namespace
{

using FileStream = System_IO_FileStream_t;

// Gives each test a new folder of its own and removes it afterwards, so tests may reuse file names
// and leave files behind.
class CorlibFileTest : public CorlibTest
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X in place, so it needs a writable buffer, and the path is
        // taken from that buffer only after the call.
        std::string folderText = ::testing::TempDir() + "zentu-files-XXXXXX";
        char* folder = folderText.data();
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_Folder = folder;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // On POSIX, removing a file needs write permission on its folder and not on the file, so
        // opening up the folder is enough even for the read-only file one test leaves. The
        // error_code forms keep a failed cleanup from throwing.
        std::filesystem::permissions(m_Folder, std::filesystem::perms::all, ignored);
        std::filesystem::remove_all(m_Folder, ignored);
    }
    // Only joins the path and creates nothing, so tests also use it for names that must not exist.
    std::string In(const char* name) const { return m_Folder + "/" + name; }
    std::string m_Folder;
};

// The size is given apart from the text, so the terminator stays out of the array. bytes must hold
// at least size bytes.
ManagedArray* ByteArray(const char* bytes, int32_t size)
{
    ManagedArray* array = ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_System_Byte), size);
    std::memcpy(ZentuArrayGetElementAddress(array, 1, 0), bytes, static_cast<size_t>(size));
    return array;
}

TEST_F(CorlibFileTest, TextAndBytesRoundTrip)
{
    ManagedString* path = S(In("note.txt").c_str());
    // The literal is split after \x9f because a hex escape takes every hex digit that follows, and
    // the e of the text would become part of it.
    System_IO_File_WriteAllText_String_String(path,
                                              S("Gr\xc3\xbc\xc3\x9f"
                                                "e, Welt\n"),
                                              nullptr);
    EXPECT_TRUE(System_IO_File_Exists_String(path, nullptr));
    EXPECT_EQ(Text(System_IO_File_ReadAllText_String(path, nullptr)), "Gr\xc3\xbc\xc3\x9f"
                                                                      "e, Welt\n");
    ManagedArray* bytes = System_IO_File_ReadAllBytes_String(path, nullptr);
    // Twelve characters, two of which take two bytes each in UTF-8, make 14. A byte order mark
    // would make it 17, so this also shows that none is written.
    EXPECT_EQ(bytes->length, 14u);
    System_IO_File_Delete_String(path, nullptr);
    EXPECT_FALSE(System_IO_File_Exists_String(path, nullptr));
    // Deleting what is not there is no error.
    System_IO_File_Delete_String(path, nullptr);
}

TEST_F(CorlibFileTest, FileStreamPositionsAndLengths)
{
    ManagedString* path = S(In("data.bin").c_str());
    // FileMode 2 is Create, so the file need not exist yet.
    FileStream* f = New_System_IO_FileStream_String_System_IO_FileMode(path, 2);
    auto* s = reinterpret_cast<System_IO_Stream_t*>(f);
    // Writes five bytes from offset 2 of the array, so the file holds "cdefg" and not the start of
    // the alphabet.
    CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(s, ByteArray("abcdefgh", 8), 2, 5);
    EXPECT_EQ(CallVirtual_System_IO_Stream_get_Length(s), 5);
    EXPECT_EQ(CallVirtual_System_IO_Stream_get_Position(s), 5);
    CallVirtual_System_IO_Stream_set_Position_Int64(s, 1);
    // Filled with dots so that bytes the read does not reach can be told from bytes it wrote. From
    // position 1 only four of the eight bytes asked for are left.
    ManagedArray* out = ByteArray("........", 8);
    EXPECT_EQ(CallVirtual_System_IO_Stream_Read_ByteArray_Int32_Int32(s, out, 0, 8), 4);
    EXPECT_EQ(std::string(static_cast<char*>(ZentuArrayGetElementAddress(out, 1, 0)), 8), "defg....");
    // Leaves "cd". The position was 5 after the read, so ReadByte finds nothing at the new end and
    // returns -1 rather than raising.
    CallVirtual_System_IO_Stream_SetLength_Int64(s, 2);
    EXPECT_EQ(CallVirtual_System_IO_Stream_get_Length(s), 2);
    EXPECT_EQ(CallVirtual_System_IO_Stream_ReadByte(s), -1);
    Call_System_IO_Stream_Dispose(s);
    EXPECT_EQ(CaughtClass([&] { CallVirtual_System_IO_Stream_get_Length(s); }), "ObjectDisposedException");

    // Appending starts at the end; a read-only stream refuses writes.
    FileStream* append = New_System_IO_FileStream_String_System_IO_FileMode(path, 6);
    auto* a = reinterpret_cast<System_IO_Stream_t*>(append);
    CallVirtual_System_IO_Stream_WriteByte_Byte(a, 'z');
    // The stream may still hold the byte in its buffer, so it has to be disposed before the file
    // is read back. The "cd" kept by SetLength plus this z gives "cdz".
    Call_System_IO_Stream_Dispose(a);
    EXPECT_EQ(Text(System_IO_File_ReadAllText_String(path, nullptr)), "cdz");
    // Mode 3 is Open and access 1 is Read. The refusal comes from the stream's access, as the file
    // itself is writable.
    FileStream* reader = New_System_IO_FileStream_String_System_IO_FileMode_System_IO_FileAccess(path, 3, 1);
    EXPECT_EQ(CaughtClass(
                  [&]
                  { CallVirtual_System_IO_Stream_WriteByte_Byte(reinterpret_cast<System_IO_Stream_t*>(reader), 'q'); }),
              "NotSupportedException");
    Call_System_IO_Stream_Dispose(reinterpret_cast<System_IO_Stream_t*>(reader));
}

TEST_F(CorlibFileTest, MissingRefusedAndMalformedPaths)
{
    std::string missing = In("missing.txt");
    // Compares the whole message, so the path has to appear in it in full and between quotes.
    EXPECT_EQ(zentu::test::Raised([&] { System_IO_File_ReadAllBytes_String(S(missing.c_str()), nullptr); }),
              "FileNotFoundException: Could not find file \"" + missing + "\".");
    // Writing creates the file but not the folders above it, and a missing folder raises another
    // class than a missing file.
    std::string deep = In("no/such/folder/x");
    EXPECT_EQ(CaughtClass([&] { System_IO_File_WriteAllText_String_String(S(deep.c_str()), S("x"), nullptr); }),
              "DirectoryNotFoundException");
    EXPECT_EQ(CaughtClass([&] { New_System_IO_FileStream_String_System_IO_FileMode(S(In("a.txt").c_str()), 3); }),
              "FileNotFoundException");
    EXPECT_EQ(CaughtClass([&] { New_System_IO_FileStream_String_System_IO_FileMode(S(""), 2); }), "ArgumentException");
    EXPECT_EQ(CaughtClass([&] { New_System_IO_FileStream_String_System_IO_FileMode(nullptr, 2); }),
              "ArgumentNullException");
    // A path with U+0000 in it is refused rather than cut short at it.
    std::string base = In("b");
    std::u16string withNul = zentu::utils::ZentuUtf8ToUtf16(base.c_str(), base.size());
    // Added as a single character, because appending a literal such as u"\0tail" would stop at its
    // first zero and add nothing.
    withNul += u'\0';
    withNul += u"tail";
    ManagedString* nulPath = ZentuStringNewUtf16(withNul.data(), static_cast<int32_t>(withNul.size()));
    EXPECT_EQ(CaughtClass([&] { New_System_IO_FileStream_String_System_IO_FileMode(nulPath, 2); }),
              "ArgumentException");
    int32_t error = 0;
    // Asks the internal call directly as well: it has to refuse the path by itself, with the
    // invalid handle as result and the reason in error.
    EXPECT_EQ(MonoIO::Open(nulPath, 2, 3, 1, 0, &error), zentu::os::kInvalidFileHandle);
    EXPECT_EQ(error, 87);

    // A file without write permission is refused with access denied and stays.
    std::string locked = In("locked.txt");
    System_IO_File_WriteAllText_String_String(S(locked.c_str()), S("keep"), nullptr);
    // Takes away all write permission from the file, while its folder stays writable. POSIX unlink
    // looks only at the folder and would succeed, so the refusal expected below has to come from a
    // check of the file's own permission.
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    EXPECT_FALSE(MonoIO::DeleteFile(S(locked.c_str()), &error));
    EXPECT_EQ(error, 5);
    // The managed method has to turn the error code of the internal call into this exception.
    EXPECT_EQ(CaughtClass([&] { System_IO_File_Delete_String(S(locked.c_str()), nullptr); }),
              "UnauthorizedAccessException");
    EXPECT_TRUE(System_IO_File_Exists_String(S(locked.c_str()), nullptr));
}

TEST_F(CorlibFileTest, CallRangesSeeksAndConsoleHandles)
{
    ManagedString* path = S(In("r.bin").c_str());
    System_IO_File_WriteAllBytes_String_ByteArray(path, ByteArray("0123456789abcdefghij", 20), nullptr);
    int32_t error = -1;
    zentu::os::FileHandle* handle = MonoIO::Open(path, 3, 1, 1, 0, &error);
    ASSERT_NE(handle, zentu::os::kInvalidFileHandle);
    // Five bytes shorter than the file, so the limit in the next reads is the array and not the
    // end of the file.
    ManagedArray* small = ByteArray("...............", 15);
    // 10 + 10 passes the 15 elements, so nothing is read, yet error stays 0. To the caller this
    // looks like the end of the file. The next read, 10 + 5, fits exactly and returns all 5.
    EXPECT_EQ(MonoIO::Read(handle, small, 10, 10, &error), 0);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(MonoIO::Read(handle, small, 10, 5, &error), 5);
    // Origin 3 is past the last valid one, which is 2, the end. The result 0 is also a valid
    // position, so only error tells the failure apart.
    EXPECT_EQ(MonoIO::Seek(handle, 0, 3, &error), 0);
    EXPECT_EQ(error, 87);
    // Two bytes before the end of a 20-byte file is position 18.
    EXPECT_EQ(MonoIO::Seek(handle, -2, 2, &error), 18);
    EXPECT_EQ(MonoIO::GetLength(handle, &error), 20);
    EXPECT_TRUE(MonoIO::Close(handle, &error));
    EXPECT_EQ(MonoIO::ConsoleOutput(), MonoIO::ConsoleOutput());
    EXPECT_EQ(MonoIO::ConsoleError(), MonoIO::ConsoleError());
    EXPECT_EQ(MonoIO::ConsoleInput(), MonoIO::ConsoleInput());
    // A console handle has no length: the call returns 0 and says why in error, so again the
    // result alone is not enough.
    EXPECT_EQ(MonoIO::GetLength(MonoIO::ConsoleOutput(), &error), 0);
    EXPECT_EQ(error, 6);
    EXPECT_EQ(MonoIO::PathSeparator(), u':');
    EXPECT_EQ(MonoIO::DirectorySeparatorChar(), u'/');
}

TEST_F(CorlibFileTest, FoldersAndPaths)
{
    std::string nested = In("a/b/c");
    // Creates the missing parents a and a/b along with c.
    System_IO_Directory_CreateDirectory_String(S(nested.c_str()), nullptr);
    EXPECT_TRUE(System_IO_Directory_Exists_String(S(nested.c_str()), nullptr));
    EXPECT_FALSE(System_IO_File_Exists_String(S(nested.c_str()), nullptr));
    // The file two.txt is written before one.txt, so finding one.txt first below shows that the
    // list is sorted and not in order of creation. The folder sub must not be counted, which
    // leaves 2.
    System_IO_File_WriteAllText_String_String(S((nested + "/two.txt").c_str()), S("2"), nullptr);
    System_IO_File_WriteAllText_String_String(S((nested + "/one.txt").c_str()), S("1"), nullptr);
    System_IO_Directory_CreateDirectory_String(S((nested + "/sub").c_str()), nullptr);
    ManagedArray* files = System_IO_Directory_GetFiles_String(S(nested.c_str()), nullptr);
    ASSERT_EQ(files->length, 2u);
    // The array holds references, so the element size is that of a pointer and the address has to
    // be read through once.
    EXPECT_EQ(Text(*static_cast<ManagedString**>(ZentuArrayGetElementAddress(files, sizeof(void*), 0))),
              nested + "/one.txt");
    EXPECT_EQ(CaughtClass([&] { System_IO_Directory_GetFiles_String(S(In("none").c_str()), nullptr); }),
              "DirectoryNotFoundException");
    EXPECT_FALSE(Text(System_IO_Directory_GetCurrentDirectory(nullptr)).empty());

    // Only the last dot starts the extension, so "archive.tar.gz" keeps "archive.tar" as its stem.
    // A trailing dot gives no extension but is still dropped from the stem, and a trailing slash
    // means an empty file name with "folder" as the directory.
    struct Case
    {
        const char* path;
        const char* name;
        const char* extension;
        const char* directory;
        const char* stem;
    } cases[] = {
        {"/data/level1.assets", "level1.assets", ".assets", "/data", "level1"},
        {"archive.tar.gz", "archive.tar.gz", ".gz", "", "archive.tar"},
        {"/top", "top", "", "/", "top"},
        {"folder/", "", "", "folder", ""},
        {"name.", "name.", "", "", "name"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Text(System_IO_Path_GetFileName_String(S(c.path), nullptr)), c.name) << c.path;
        EXPECT_EQ(Text(System_IO_Path_GetExtension_String(S(c.path), nullptr)), c.extension) << c.path;
        EXPECT_EQ(Text(System_IO_Path_GetDirectoryName_String(S(c.path), nullptr)), c.directory) << c.path;
        EXPECT_EQ(Text(System_IO_Path_GetFileNameWithoutExtension_String(S(c.path), nullptr)), c.stem) << c.path;
    }
    // Combine adds a slash only where the first part lacks one. A second part that starts with a
    // slash replaces the first altogether.
    EXPECT_EQ(Text(System_IO_Path_Combine_String_String(S("a"), S("b"), nullptr)), "a/b");
    EXPECT_EQ(Text(System_IO_Path_Combine_String_String(S("a/"), S("b"), nullptr)), "a/b");
    EXPECT_EQ(Text(System_IO_Path_Combine_String_String(S("a"), S("/b"), nullptr)), "/b");
    EXPECT_EQ(Text(System_IO_Path_Combine_String_String(S(""), S("b"), nullptr)), "b");
    // The root has no parent, which is null here, unlike the empty text that a bare file name
    // gives in the table.
    EXPECT_EQ(System_IO_Path_GetDirectoryName_String(S("/"), nullptr), nullptr);
}

} // namespace

} // namespace corlib_file_tests
