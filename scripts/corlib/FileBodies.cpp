// System.IO.FileStream, File, Directory, Path and System.Console over the file and console internal calls;
// the errors those report become the exceptions the class library documents.
#include <cstring>
#include <string>
#include <vector>

#include "mscorlib.IO.gen.h"
#include "libzentu/icalls/mscorlib/System.IO/MonoIO.h"
#include "libzentu/os/ErrorCodes.h"
#include "libzentu/os/File.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "scripts/corlib/StreamSupport.h"

using zentu::icalls::MonoIO;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using namespace zentu::corlib;
using FileStream = System_IO_FileStream_t;

namespace
{

// Bit tested in the attribute word from GetFileAttributes. Callers must rule out -1 first: -1 has
// every bit set, so a failed lookup would otherwise pass as a directory.
constexpr int32_t kAttributeDirectory = 0x10;

// Reads the string without a null check, so callers that accept null test for it first.
std::string Utf8(ManagedString* s) { return zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length); }

// Makes a new managed string from UTF-16 text; the length is passed explicitly, so empty text
// gives an empty string and not null.
ManagedString* Path(const std::u16string& text)
{
    return zentu::vm::ZentuStringNewUtf16(text.data(), static_cast<int32_t>(text.size()));
}

// Raises for a null, empty or malformed path, naming the managed parameter at fault. It runs
// before any file call, so a bad argument touches nothing on disk.
void CheckPath(ManagedString* path, const char* parameter)
{
    if (path == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull(parameter));
    if (path->length == 0)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewArgument(parameter, "Empty path name is not legal."));
    // Managed strings carry their own length and can hold a zero character in the middle, so the
    // whole text is scanned.
    for (int32_t i = 0; i < path->length; ++i)
        if (path->chars[i] == 0)
            zentu::vm::ZentuRaiseException(
                zentu::vm::ZentuExceptionNewArgument(parameter, "Illegal characters in path."));
}

// Turns an OS error code into the matching managed exception. The cases have no break because
// RaiseIo must not return; the function itself is declared noreturn. The path may be null, in
// which case the message quotes an empty name.
[[noreturn]] void RaiseError(int32_t error, ManagedString* path)
{
    std::string p = path ? Utf8(path) : std::string();
    std::string message;
    switch (error)
    {
    case zentu::os::kErrorFileNotFound:
        message = "Could not find file \"" + p + "\".";
        RaiseIo("System.IO", "FileNotFoundException", message.c_str());
    case zentu::os::kErrorPathNotFound:
        message = "Could not find a part of the path \"" + p + "\".";
        RaiseIo("System.IO", "DirectoryNotFoundException", message.c_str());
    case zentu::os::kErrorAccessDenied:
        message = "Access to the path \"" + p + "\" is denied.";
        RaiseIo("System", "UnauthorizedAccessException", message.c_str());
    case zentu::os::kErrorFileExists:
        message = "The file '" + p + "' already exists.";
        RaiseIo("System.IO", "IOException", message.c_str());
    default:
    {
        // Codes without a case of their own use the system's text, or "I/O error" when there is
        // none. With no text and the path a.txt, the message reads: I/O error : 'a.txt'.
        const char* text = zentu::os::ZentuOsErrorText(error);
        message = std::string(text[0] ? text : "I/O error") + " : '" + p + "'";
        RaiseIo("System.IO", "IOException", message.c_str());
    }
    }
}

// The managed object keeps the native handle as a plain integer; this casts it back. It does not
// test for a closed stream, so call CheckOpen first.
zentu::os::FileHandle* Handle(FileStream* self) { return reinterpret_cast<zentu::os::FileHandle*>(self->handle); }

void CheckOpen(FileStream* self)
{
    if (self->closed)
        RaiseStreamClosed();
}

} // namespace

// The other constructors end up here. All arguments are checked before the file is opened, because
// opening with some modes already creates or empties a file. The fields are set only after a
// successful open.
void System_IO_FileStream_ctor_String_System_IO_FileMode_System_IO_FileAccess_System_IO_FileShare(
    FileStream* self, ManagedString* path_, int32_t mode_, int32_t access_, int32_t share_, const ZentuMethod*)
{
    CheckPath(path_, "path");
    if (mode_ < 1 || mode_ > 6)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentOutOfRangeException", "Enum value was out of legal range."));
    if (access_ < 1 || access_ > 3)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentOutOfRangeException", "Enum value was out of legal range."));
    // CreateNew (1), Create (2), Truncate (5) and Append (6) all change the file, so they are
    // refused with read-only access. Open (3) and OpenOrCreate (4) may be combined with it.
    if ((mode_ == 5 || mode_ == 6 || mode_ == 1 || mode_ == 2) && access_ == 1)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewArgument(nullptr, "Combining FileMode with FileAccess.Read is invalid."));
    int32_t error = 0;
    zentu::os::FileHandle* handle = MonoIO::Open(path_, mode_, access_, share_, 0, &error);
    if (handle == zentu::os::kInvalidFileHandle)
        RaiseError(error, path_);
    self->handle = reinterpret_cast<intptr_t>(handle);
    // The path is kept exactly as given, not made absolute. Later errors on this stream quote it.
    self->name = path_;
    self->access = access_;
    // Seekability is decided once, at open. For a file type other than 1, the length, position and
    // seek methods raise NotSupported.
    self->canSeek = MonoIO::GetFileType(handle) == 1;
    // Append starts at the end of the file, so the first write follows the existing bytes. The
    // move happens once here; Write does not repeat it. Streams that cannot seek skip it.
    if (mode_ == 6 && self->canSeek)
        MonoIO::Seek(handle, 0, 2, &error);
}

// Share mode 1 is FileShare.Read: others may open the file for reading while this stream is open.
void System_IO_FileStream_ctor_String_System_IO_FileMode_System_IO_FileAccess(FileStream* self, ManagedString* path_,
                                                                              int32_t mode_, int32_t access_,
                                                                              const ZentuMethod* method)
{
    System_IO_FileStream_ctor_String_System_IO_FileMode_System_IO_FileAccess_System_IO_FileShare(self, path_, mode_,
                                                                                                 access_, 1, method);
}

void System_IO_FileStream_ctor_String_System_IO_FileMode(FileStream* self, ManagedString* path_, int32_t mode_,
                                                         const ZentuMethod* method)
{
    // Append gets write access only (2); every other mode gets read and write (3).
    System_IO_FileStream_ctor_String_System_IO_FileMode_System_IO_FileAccess_System_IO_FileShare(
        self, path_, mode_, mode_ == 6 ? 2 : 3, 1, method);
}

ManagedString* System_IO_FileStream_get_Name(FileStream* self, const ZentuMethod*) { return self->name; }
bool System_IO_FileStream_get_CanRead(FileStream* self, const ZentuMethod*)
{
    // Access is a bit set: 1 allows reading, 2 writing, 3 both. After closing, CanRead, CanWrite
    // and CanSeek all give false instead of raising.
    return !self->closed && (self->access & 1) != 0;
}
bool System_IO_FileStream_get_CanWrite(FileStream* self, const ZentuMethod*)
{
    return !self->closed && (self->access & 2) != 0;
}
bool System_IO_FileStream_get_CanSeek(FileStream* self, const ZentuMethod*) { return !self->closed && self->canSeek; }

int64_t System_IO_FileStream_get_Length(FileStream* self, const ZentuMethod*)
{
    CheckOpen(self);
    if (!self->canSeek)
        RaiseNotSupported("The stream does not support seeking");
    int32_t error = 0;
    // The error variable is what signals failure, so it has to start at zero and be tested before
    // the length is used.
    int64_t length = MonoIO::GetLength(Handle(self), &error);
    if (error != 0)
        RaiseError(error, self->name);
    return length;
}

// Moves the file position and returns the new one. Origin 0 counts from the start, 1 from the
// current position and 2 from the end, so a negative offset can be valid with 1 and 2. Both
// Position accessors go through here and share its checks.
int64_t System_IO_FileStream_Seek_Int64_System_IO_SeekOrigin(FileStream* self, int64_t offset_, int32_t origin_,
                                                             const ZentuMethod*)
{
    CheckOpen(self);
    if (!self->canSeek)
        RaiseNotSupported("The stream does not support seeking");
    if (origin_ < 0 || origin_ > 2)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument("origin", "Invalid seek origin."));
    int32_t error = 0;
    int64_t position = MonoIO::Seek(Handle(self), offset_, origin_, &error);
    if (error != 0)
        RaiseError(error, self->name);
    return position;
}

int64_t System_IO_FileStream_get_Position(FileStream* self, const ZentuMethod* method)
{
    // A move of zero bytes from the current position changes nothing and reports where the stream
    // stands.
    return System_IO_FileStream_Seek_Int64_System_IO_SeekOrigin(self, 0, 1, method);
}

void System_IO_FileStream_set_Position_Int64(FileStream* self, int64_t value_, const ZentuMethod* method)
{
    // Tested before Seek is called, so a negative value on a closed stream raises the range error,
    // not the closed-stream one.
    if (value_ < 0)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentOutOfRangeException", "Non-negative number required."));
    System_IO_FileStream_Seek_Int64_System_IO_SeekOrigin(self, value_, 0, method);
}

// Needs write access but does not test canSeek; a handle that cannot be resized is reported
// through the error from the call.
void System_IO_FileStream_SetLength_Int64(FileStream* self, int64_t value_, const ZentuMethod*)
{
    CheckOpen(self);
    if ((self->access & 2) == 0)
        RaiseNotSupported("Stream does not support writing.");
    if (value_ < 0)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentOutOfRangeException", "Non-negative number required."));
    int32_t error = 0;
    if (!MonoIO::SetLength(Handle(self), value_, &error))
        RaiseError(error, self->name);
}

// May return fewer bytes than asked for, so a caller that needs the full count must loop, as
// ReadAllBytes does. The buffer range is checked before the open state, which decides the
// exception when both are wrong.
int32_t System_IO_FileStream_Read_ByteArray_Int32_Int32(FileStream* self, ManagedArray* buffer_, int32_t offset_,
                                                        int32_t count_, const ZentuMethod*)
{
    CheckBufferRange(buffer_, offset_, count_);
    CheckOpen(self);
    if ((self->access & 1) == 0)
        RaiseNotSupported("Stream does not support reading.");
    int32_t error = 0;
    int32_t n = MonoIO::Read(Handle(self), buffer_, offset_, count_, &error);
    if (error != 0)
        RaiseError(error, self->name);
    return n;
}

void System_IO_FileStream_Write_ByteArray_Int32_Int32(FileStream* self, ManagedArray* buffer_, int32_t offset_,
                                                      int32_t count_, const ZentuMethod*)
{
    CheckBufferRange(buffer_, offset_, count_);
    CheckOpen(self);
    if ((self->access & 2) == 0)
        RaiseNotSupported("Stream does not support writing.");
    // A short write goes on with the rest until all of it is written.
    int32_t written = 0;
    // With offset 4 and count 10, a first write of 6 bytes is followed by one at offset 10 for the
    // remaining 4. A count of zero makes no call at all.
    while (written < count_)
    {
        int32_t error = 0;
        int32_t n = MonoIO::Write(Handle(self), buffer_, offset_ + written, count_ - written, &error);
        if (error != 0)
            RaiseError(error, self->name);
        // No progress without an error code would otherwise repeat the same request forever.
        if (n <= 0)
            RaiseIo("System.IO", "IOException", "The file could not be written.");
        written += n;
    }
}

// Write passes its bytes straight to MonoIO and the stream holds none back, so there is nothing to
// push out; a closed stream still raises.
void System_IO_FileStream_Flush(FileStream* self, const ZentuMethod*) { CheckOpen(self); }

// Can be called repeatedly: the first call marks the stream closed and later ones return at once.
// The flag argument makes no difference, and an error from closing is not raised.
void System_IO_FileStream_Dispose_Boolean(FileStream* self, bool, const ZentuMethod*)
{
    if (self->closed)
        return;
    self->closed = true;
    zentu::os::FileHandle* handle = Handle(self);
    // The stored handle is replaced before the close, so the object no longer refers to a handle
    // the system may hand out again.
    self->handle = reinterpret_cast<intptr_t>(zentu::os::kInvalidFileHandle);
    int32_t error = 0;
    // Null is tested as well as the invalid value, so an object that holds no opened handle can be
    // disposed.
    if (handle != nullptr && handle != zentu::os::kInvalidFileHandle)
        MonoIO::Close(handle, &error);
}

// File.
bool System_IO_File_Exists_String(ManagedString* path_, const ZentuMethod*)
{
    // Null and empty paths answer false here, while the methods that act on a path raise for them.
    if (path_ == nullptr || path_->length == 0)
        return false;
    int32_t error = 0;
    int32_t attributes = MonoIO::GetFileAttributes(path_, &error);
    // The -1 test has to come first, since it marks a failed lookup. A directory of that name
    // gives false.
    return attributes != -1 && (attributes & kAttributeDirectory) == 0;
}

void System_IO_File_Delete_String(ManagedString* path_, const ZentuMethod*)
{
    CheckPath(path_, "path");
    int32_t error = 0;
    // A file that is already gone counts as deleted. Other errors are raised, including a missing
    // folder on the way to it.
    if (!MonoIO::DeleteFile(path_, &error) && error != zentu::os::kErrorFileNotFound)
        RaiseError(error, path_);
}

// Takes the length once, then reads until that many bytes have arrived. Bytes added to the file
// afterwards are not picked up; a file that shrinks meanwhile ends in EndOfStreamException. The
// path is checked by the stream's constructor.
ManagedArray* System_IO_File_ReadAllBytes_String(ManagedString* path_, const ZentuMethod*)
{
    FileStream* stream = New_System_IO_FileStream_String_System_IO_FileMode_System_IO_FileAccess(path_, 3, 1);
    int64_t length = System_IO_FileStream_get_Length(stream, nullptr);
    // The limit, 2147483591, keeps the casts to int32_t below from overflowing.
    if (length > 0x7fffffc7)
        RaiseIo("System.IO", "IOException",
                "The file is too long. This operation is currently limited to supporting files less than 2 gigabytes "
                "in size.");
    ManagedArray* bytes = NewByteArray(static_cast<int32_t>(length));
    int32_t total = 0;
    while (total < length)
    {
        int32_t n = System_IO_FileStream_Read_ByteArray_Int32_Int32(stream, bytes, total,
                                                                    static_cast<int32_t>(length) - total, nullptr);
        // Zero bytes means the end came early; without the break the loop would never finish. The
        // shortfall is raised after the stream is closed.
        if (n == 0)
            break;
        total += n;
    }
    System_IO_FileStream_Dispose_Boolean(stream, true, nullptr);
    if (total < length)
        RaiseIo("System.IO", "EndOfStreamException", "Unable to read beyond the end of the stream.");
    return bytes;
}

void System_IO_File_WriteAllBytes_String_ByteArray(ManagedString* path_, ManagedArray* bytes_, const ZentuMethod*)
{
    // Checked before the stream is opened, because mode 2 empties an existing file: a null array
    // must not cost the caller the old content.
    if (bytes_ == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("bytes"));
    FileStream* stream = New_System_IO_FileStream_String_System_IO_FileMode_System_IO_FileAccess(path_, 2, 2);
    System_IO_FileStream_Write_ByteArray_Int32_Int32(stream, bytes_, 0, static_cast<int32_t>(bytes_->length), nullptr);
    System_IO_FileStream_Dispose_Boolean(stream, true, nullptr);
}

// Decodes the whole file as UTF-8; no other encoding is detected.
ManagedString* System_IO_File_ReadAllText_String(ManagedString* path_, const ZentuMethod* method)
{
    ManagedArray* bytes = System_IO_File_ReadAllBytes_String(path_, method);
    const char* data = static_cast<const char*>(zentu::vm::ZentuArrayGetElementAddress(bytes, 1, 0));
    int32_t length = static_cast<int32_t>(bytes->length);
    // A UTF-8 byte order mark is not part of the text.
    if (length >= 3 && std::memcmp(data, "\xef\xbb\xbf", 3) == 0)
    {
        // A 5-byte file holding the mark and "hi" leaves a length of 2. Pointer and length must
        // move together, or the decoder would read past the array.
        data += 3;
        length -= 3;
    }
    return zentu::vm::ZentuStringNewUtf8(data, length);
}

// Writes UTF-8 without a byte order mark. Null contents give an empty file, and existing content
// is replaced.
void System_IO_File_WriteAllText_String_String(ManagedString* path_, ManagedString* contents_,
                                               const ZentuMethod* method)
{
    std::string text = contents_ ? Utf8(contents_) : std::string();
    ManagedArray* bytes = NewByteArray(static_cast<int32_t>(text.size()));
    if (!text.empty())
        std::memcpy(Bytes(bytes), text.data(), text.size());
    System_IO_File_WriteAllBytes_String_ByteArray(path_, bytes, method);
}

// Directory.
void System_IO_Directory_CreateDirectory_String(ManagedString* path_, const ZentuMethod*)
{
    CheckPath(path_, "path");
    // Each missing folder along the path, from the top.
    std::u16string full(path_->chars, static_cast<size_t>(path_->length));
    // Starting at 1 keeps the leading slash of an absolute path from producing an empty part. For
    // "a/b" the parts are "a" and then "a/b"; the end of the text counts as a separator, so the
    // last folder is included.
    for (size_t at = 1; at <= full.size(); ++at)
    {
        if (at != full.size() && full[at] != u'/')
            continue;
        ManagedString* part = Path(full.substr(0, at));
        int32_t error = 0;
        int32_t attributes = MonoIO::GetFileAttributes(part, &error);
        if (attributes != -1)
        {
            // A plain file where a folder is needed stops the walk, and the error names that part,
            // not the whole path. Folders made before it stay.
            if ((attributes & kAttributeDirectory) == 0)
                RaiseError(zentu::os::kErrorFileExists, part);
            continue;
        }
        // The folder may appear between the lookup and this call, so "already exists" is accepted
        // as success.
        if (!MonoIO::CreateDirectory(part, &error) && error != zentu::os::kErrorFileExists)
            RaiseError(error, part);
    }
}

bool System_IO_Directory_Exists_String(ManagedString* path_, const ZentuMethod*)
{
    if (path_ == nullptr || path_->length == 0)
        return false;
    int32_t error = 0;
    int32_t attributes = MonoIO::GetFileAttributes(path_, &error);
    return attributes != -1 && (attributes & kAttributeDirectory) != 0;
}

ManagedString* System_IO_Directory_GetCurrentDirectory(const ZentuMethod*)
{
    int32_t error = 0;
    ManagedString* current = MonoIO::GetCurrentDirectory(&error);
    // There is no path to name here, which is why RaiseError accepts null.
    if (current == nullptr)
        RaiseError(error, nullptr);
    return current;
}

ManagedArray* System_IO_Directory_GetFiles_String(ManagedString* path_, const ZentuMethod*)
{
    CheckPath(path_, "path");
    std::u16string pattern(path_->chars, static_cast<size_t>(path_->length));
    pattern += u"/*";
    int32_t error = 0;
    std::vector<std::string> entries =
        MonoIO::GetFileSystemEntries(path_, Path(pattern), 0, kAttributeDirectory, &error);
    // An error is raised only if nothing was listed; entries already gathered are returned despite
    // it. File-not-found becomes path-not-found, so a missing folder surfaces as
    // DirectoryNotFoundException.
    if (error != 0 && entries.empty())
        RaiseError(error == zentu::os::kErrorFileNotFound ? zentu::os::kErrorPathNotFound : error, path_);
    ManagedArray* files = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String), static_cast<int32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
        *static_cast<ManagedString**>(
            zentu::vm::ZentuArrayGetElementAddress(files, sizeof(void*), static_cast<int32_t>(i))) =
            zentu::vm::ZentuStringNewUtf8(entries[i].data(), static_cast<int32_t>(entries[i].size()));
    return files;
}

// Path.
char16_t System_IO_Path_get_DirectorySeparatorChar(const ZentuMethod*) { return MonoIO::DirectorySeparatorChar(); }
char16_t System_IO_Path_get_PathSeparator(const ZentuMethod*) { return MonoIO::PathSeparator(); }

// Joins with exactly one slash between the parts: "a" and "b", or "a/" and "b", both give "a/b".
// If either part is empty, the other is returned as the same object.
ManagedString* System_IO_Path_Combine_String_String(ManagedString* path1_, ManagedString* path2_, const ZentuMethod*)
{
    if (path1_ == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("path1"));
    if (path2_ == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("path2"));
    std::u16string a(path1_->chars, static_cast<size_t>(path1_->length));
    std::u16string b(path2_->chars, static_cast<size_t>(path2_->length));
    if (b.empty())
        return path1_;
    // A second path that starts with a slash is absolute and replaces the first: "/a" with "/b"
    // gives "/b".
    if (a.empty() || b[0] == u'/')
        return path2_;
    if (a.back() != u'/')
        a += u'/';
    return Path(a + b);
}

namespace
{

std::u16string Text(ManagedString* s) { return std::u16string(s->chars, static_cast<size_t>(s->length)); }

} // namespace

ManagedString* System_IO_Path_GetFileName_String(ManagedString* path_, const ZentuMethod*)
{
    if (path_ == nullptr)
        return nullptr;
    std::u16string p = Text(path_);
    size_t slash = p.rfind(u'/');
    // Without a slash the original string object is returned, not a copy. A trailing slash leaves
    // an empty name: "a/b/" gives "".
    return slash == std::u16string::npos ? path_ : Path(p.substr(slash + 1));
}

ManagedString* System_IO_Path_GetExtension_String(ManagedString* path_, const ZentuMethod*)
{
    if (path_ == nullptr)
        return nullptr;
    // Cutting down to the file name first keeps dots in folder names out of the search:
    // "v1.2/readme" has no extension.
    std::u16string name = Text(System_IO_Path_GetFileName_String(path_, nullptr));
    size_t dot = name.rfind(u'.');
    // A final dot does not count as an extension, so "a." gives an empty string. Otherwise the dot
    // is included: "a.tar.gz" gives ".gz" and ".profile" gives ".profile".
    if (dot == std::u16string::npos || dot + 1 == name.size())
        return Path(u"");
    return Path(name.substr(dot));
}

ManagedString* System_IO_Path_GetFileNameWithoutExtension_String(ManagedString* path_, const ZentuMethod*)
{
    if (path_ == nullptr)
        return nullptr;
    std::u16string name = Text(System_IO_Path_GetFileName_String(path_, nullptr));
    size_t dot = name.rfind(u'.');
    // Cuts at the last dot only: "a.tar.gz" gives "a.tar", "a." gives "a", and ".profile" gives an
    // empty string.
    return Path(dot == std::u16string::npos ? name : name.substr(0, dot));
}

// Null means there is no parent, as for "/" or a null path; an empty string means the path names
// no folder, as for "a". An empty path raises.
ManagedString* System_IO_Path_GetDirectoryName_String(ManagedString* path_, const ZentuMethod*)
{
    if (path_ == nullptr)
        return nullptr;
    std::u16string p = Text(path_);
    if (p.empty())
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, "Invalid path"));
    if (p == u"/")
        return nullptr;
    size_t slash = p.rfind(u'/');
    if (slash == std::u16string::npos)
        return Path(u"");
    // The slash at the front is the root itself and has to stay: "/a" gives "/", while "/a/b"
    // gives "/a".
    if (slash == 0)
        return Path(u"/");
    return Path(p.substr(0, slash));
}

// Console: UTF-8 to the standard handles.
namespace
{

// Repeats short writes until the whole text is out. A failed write ends the call quietly, so
// console output never raises because its handle cannot be written.
void WriteTo(zentu::os::FileHandle* handle, const std::string& text)
{
    if (text.empty())
        return;
    zentu::os::ErrorCode error = zentu::os::kErrorSuccess;
    size_t written = 0;
    while (written < text.size())
    {
        int32_t n = zentu::os::ZentuOsFileWrite(handle, text.data() + written,
                                                static_cast<int32_t>(text.size() - written), &error);
        if (n <= 0)
            return;
        written += static_cast<size_t>(n);
    }
}

} // namespace

void System_Console_Write_String(ManagedString* value_, const ZentuMethod*)
{
    if (value_ != nullptr)
        WriteTo(MonoIO::ConsoleOutput(), Utf8(value_));
}
void System_Console_WriteLine_String(ManagedString* value_, const ZentuMethod*)
{
    // The newline is added before writing, so text and line end go out in one request where
    // possible. Null prints an empty line, while Write prints nothing for it.
    WriteTo(MonoIO::ConsoleOutput(), (value_ ? Utf8(value_) : std::string()) + "\n");
}
void System_Console_WriteLine(const ZentuMethod*) { WriteTo(MonoIO::ConsoleOutput(), "\n"); }
void System_Console_WriteError_String(ManagedString* value_, const ZentuMethod*)
{
    if (value_ != nullptr)
        WriteTo(MonoIO::ConsoleError(), Utf8(value_));
}
