// The file and console internal calls over the OS file layer. Paths are used as given; one that holds a
// U+0000 is refused (87), since the system would read it as a shorter path naming another file.
//
// Rules kept: a path holding U+0000 is refused with 87 (the system would read a shorter path naming another file);
// read and write ranges that leave the array do nothing.
#include "libzentu/icalls/mscorlib/System.IO/MonoIO.h"

#include <string>

#include "libzentu/os/File.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Object.h"

namespace zentu::icalls
{
namespace
{

using vm::ManagedArray;
using vm::ManagedString;

// Gives the OS layer's UTF-8 form of a managed path. The error is set to 0 first and to the
// failure number on refusal, so a caller can return its own failure value at once when this gives
// false. `out` is written on success alone.
bool PathOf(ManagedString* path, std::string* out, int32_t* error)
{
    *error = 0;
    // A null path gets the same number as one with an embedded zero. An empty path passes and is
    // left for the OS layer to judge.
    if (path == nullptr)
    {
        *error = os::kErrorInvalidParameter;
        return false;
    }
    // The scan goes by the counted length, since a managed string may hold zeros before its end:
    // 'a', 0, 'b' has length 3 and is refused at i = 1.
    for (int32_t i = 0; i < path->length; ++i)
        if (path->chars[i] == 0)
        {
            *error = os::kErrorInvalidParameter;
            return false;
        }
    *out = utils::ZentuUtf16ToUtf8(path->chars, path->length);
    return true;
}

bool RangeFits(ManagedArray* buffer, int32_t offset, int32_t count)
{
    // The sign tests come first because -1 cast to 64 bits is the largest unsigned value, and
    // adding a count of 1 would wrap to 0 and pass. The 64-bit sum cannot overflow for two int32
    // values. With 10 bytes, offset 4 takes a count of 6 but not 7, and offset 10 takes a count of
    // 0.
    return buffer != nullptr && offset >= 0 && count >= 0 &&
           static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) <= buffer->length;
}

bool IsDisk(os::FileHandle* handle)
{
    // Null and the invalid handle are sorted out before the type query. Length, seek and resize
    // depend on this test, so a pipe or console gets the invalid handle error there.
    return handle != nullptr && handle != os::kInvalidFileHandle && os::ZentuOsFileGetType(handle) == 1;
}

} // namespace

char16_t MonoIO::DirectorySeparatorChar() { return u'/'; }
char16_t MonoIO::AltDirectorySeparatorChar() { return u'/'; }
// The same character as the directory separator, so no character of its own marks a volume.
char16_t MonoIO::VolumeSeparatorChar() { return u'/'; }
// Separates whole paths in a list, as in the Unix PATH variable.
char16_t MonoIO::PathSeparator() { return u':'; }

bool MonoIO::Close(os::FileHandle* handle, int32_t* error)
{
    // The layer reports through its own ErrorCode type, so a local takes the result and is then
    // copied to the int32 `error`. It starts as success, which makes an untouched code come out as
    // 0.
    os::ErrorCode code = os::kErrorSuccess;
    bool ok = os::ZentuOsFileClose(handle, &code);
    *error = code;
    return ok;
}

os::FileHandle* MonoIO::ConsoleError() { return os::ZentuOsStdError(); }
os::FileHandle* MonoIO::ConsoleInput() { return os::ZentuOsStdInput(); }
os::FileHandle* MonoIO::ConsoleOutput() { return os::ZentuOsStdOutput(); }

bool MonoIO::CreateDirectory(ManagedString* path, int32_t* error)
{
    std::string p;
    if (!PathOf(path, &p, error))
        return false;
    os::ErrorCode code = os::kErrorSuccess;
    bool ok = os::ZentuOsDirectoryCreate(p, &code);
    *error = code;
    return ok;
}

bool MonoIO::DeleteFile(ManagedString* path, int32_t* error)
{
    std::string p;
    if (!PathOf(path, &p, error))
        return false;
    os::ErrorCode code = os::kErrorSuccess;
    bool ok = os::ZentuOsFileDelete(p, &code);
    *error = code;
    return ok;
}

ManagedString* MonoIO::GetCurrentDirectory(int32_t* error)
{
    os::ErrorCode code = os::kErrorSuccess;
    std::string current = os::ZentuOsDirectoryGetCurrent(&code);
    *error = code;
    // The code decides, not the text, so a failure gives null and never a string made from
    // whatever the layer returned.
    if (code != os::kErrorSuccess)
        return nullptr;
    return vm::ZentuStringNewUtf8(current.data(), static_cast<int32_t>(current.size()));
}

int32_t MonoIO::GetFileAttributes(ManagedString* path, int32_t* error)
{
    std::string p;
    // -1 is the failure value here, since 0 could be read as a set of attributes with no bits on.
    if (!PathOf(path, &p, error))
        return -1;
    os::ErrorCode code = os::kErrorSuccess;
    int32_t attributes = os::ZentuOsFileGetAttributes(p, &code);
    *error = code;
    return attributes;
}

bool MonoIO::GetFileStat(ManagedString* path, MonoIOStat* stat, int32_t* error)
{
    std::string p;
    if (!PathOf(path, &p, error))
        return false;
    os::FileStat status;
    os::ErrorCode code = os::kErrorSuccess;
    // `stat` is written after this test, so on failure the caller's record keeps what it held.
    if (!os::ZentuOsFileGetStat(p, &status, &code))
    {
        *error = code;
        return false;
    }
    stat->name = vm::ZentuStringNewUtf8(status.name.data(), static_cast<int32_t>(status.name.size()));
    stat->attributes = status.attributes;
    stat->length = status.length;
    stat->creationTime = status.creationTime;
    stat->lastAccessTime = status.lastAccessTime;
    stat->lastWriteTime = status.lastWriteTime;
    return true;
}

int32_t MonoIO::GetFileType(os::FileHandle* handle) { return os::ZentuOsFileGetType(handle); }

int64_t MonoIO::GetLength(os::FileHandle* handle, int32_t* error)
{
    *error = 0;
    // The 0 returned on failure is also the length of an empty file; the error tells the two
    // apart.
    if (!IsDisk(handle))
    {
        *error = os::kErrorInvalidHandle;
        return 0;
    }
    os::ErrorCode code = os::kErrorSuccess;
    int64_t length = os::ZentuOsFileGetLength(handle, &code);
    *error = code;
    return length;
}

os::FileHandle* MonoIO::Open(ManagedString* path, int32_t mode, int32_t access, int32_t share, int32_t options,
                             int32_t* error)
{
    std::string p;
    // The path is the one argument checked here; mode, access, share and options go to the OS
    // layer as they came.
    if (!PathOf(path, &p, error))
        return os::kInvalidFileHandle;
    os::ErrorCode code = os::kErrorSuccess;
    os::FileHandle* handle = os::ZentuOsFileOpen(p, mode, access, share, static_cast<uint32_t>(options), &code);
    *error = code;
    return handle;
}

int32_t MonoIO::Read(os::FileHandle* handle, ManagedArray* buffer, int32_t offset, int32_t count, int32_t* error)
{
    *error = 0;
    // The range is tested before the element address is taken, so a null array never gets that
    // far.
    if (!RangeFits(buffer, offset, count))
        return 0;
    os::ErrorCode code = os::kErrorSuccess;
    // Element size 1 and index 0 give the first byte of the data, and the offset is added in
    // bytes.
    int32_t n = os::ZentuOsFileRead(
        handle, static_cast<uint8_t*>(vm::ZentuArrayGetElementAddress(buffer, 1, 0)) + offset, count, &code);
    *error = code;
    return n;
}

int32_t MonoIO::Write(os::FileHandle* handle, ManagedArray* buffer, int32_t offset, int32_t count, int32_t* error)
{
    *error = 0;
    if (!RangeFits(buffer, offset, count))
        return 0;
    os::ErrorCode code = os::kErrorSuccess;
    int32_t n = os::ZentuOsFileWrite(
        handle, static_cast<const uint8_t*>(vm::ZentuArrayGetElementAddress(buffer, 1, 0)) + offset, count, &code);
    *error = code;
    return n;
}

int64_t MonoIO::Seek(os::FileHandle* handle, int64_t offset, int32_t origin, int32_t* error)
{
    *error = 0;
    // The origin is tested before the handle, so a call with both wrong reports the parameter. 0,
    // 1 and 2 count from the start, the current position and the end.
    if (origin < 0 || origin > 2)
    {
        *error = os::kErrorInvalidParameter;
        return 0;
    }
    if (!IsDisk(handle))
    {
        *error = os::kErrorInvalidHandle;
        return 0;
    }
    os::ErrorCode code = os::kErrorSuccess;
    int64_t position = os::ZentuOsFileSeek(handle, offset, origin, &code);
    *error = code;
    return position;
}

bool MonoIO::SetLength(os::FileHandle* handle, int64_t length, int32_t* error)
{
    *error = 0;
    if (!IsDisk(handle))
    {
        *error = os::kErrorInvalidHandle;
        return false;
    }
    os::ErrorCode code = os::kErrorSuccess;
    // Moving by 0 from the current position (origin 1) reads the position without changing it, so
    // it can be put back after the resize.
    int64_t position = os::ZentuOsFileSeek(handle, 0, 1, &code);
    // The file is not resized when its position could not be read; the seek's code is then the one
    // reported.
    bool ok = code == os::kErrorSuccess && os::ZentuOsFileSetLength(handle, length, &code);
    // The restoring seek has a code of its own, so it cannot overwrite the result of the resize.
    os::ErrorCode restore = os::kErrorSuccess;
    // The position goes back even if it now lies past the end: at 100 in a file cut to 40 bytes it
    // is 100 again.
    if (position >= 0)
        os::ZentuOsFileSeek(handle, position, 0, &restore);
    *error = code;
    return ok;
}

std::vector<std::string> MonoIO::GetFileSystemEntries(ManagedString* path, ManagedString* pathWithPattern,
                                                      int32_t attributes, int32_t mask, int32_t* error)
{
    std::string p, pattern;
    // The test stops at the first path refused, so its error is not cleared by the second call.
    if (!PathOf(path, &p, error) || !PathOf(pathWithPattern, &pattern, error))
        return {};
    os::ErrorCode code = os::kErrorSuccess;
    std::set<std::string> entries = os::ZentuOsDirectoryGetEntries(p, pattern, attributes, mask, &code);
    *error = code;
    // The set is already in order and free of duplicates, so copying it keeps the entries sorted
    // by their bytes.
    return std::vector<std::string>(entries.begin(), entries.end());
}

} // namespace zentu::icalls
