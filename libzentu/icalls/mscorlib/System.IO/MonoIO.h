// The file and console internal calls: thin adapters from managed strings and arrays to the OS file layer,
// failures as Win32-style numbers in `error` (never raised).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zentu::os
{
struct FileHandle;
}
namespace zentu::vm
{
struct ManagedArray;
struct ManagedString;
} // namespace zentu::vm

namespace zentu::icalls
{

struct MonoIOStat
{
    zentu::vm::ManagedString* name;
    int32_t attributes;
    int64_t length;
    int64_t creationTime;
    int64_t lastAccessTime;
    int64_t lastWriteTime;
};

class MonoIO
{
public:
    static char16_t DirectorySeparatorChar();
    static char16_t AltDirectorySeparatorChar();
    static char16_t VolumeSeparatorChar();
    static char16_t PathSeparator();
    static bool Close(os::FileHandle* handle, int32_t* error);
    static os::FileHandle* ConsoleError();
    static os::FileHandle* ConsoleInput();
    static os::FileHandle* ConsoleOutput();
    static bool CreateDirectory(zentu::vm::ManagedString* path, int32_t* error);
    static bool DeleteFile(zentu::vm::ManagedString* path, int32_t* error);
    static zentu::vm::ManagedString* GetCurrentDirectory(int32_t* error);
    static int32_t GetFileAttributes(zentu::vm::ManagedString* path, int32_t* error);
    static bool GetFileStat(zentu::vm::ManagedString* path, MonoIOStat* stat, int32_t* error);
    static int32_t GetFileType(os::FileHandle* handle);
    static int64_t GetLength(os::FileHandle* handle, int32_t* error);
    // The invalid handle with the error on failure.
    static os::FileHandle* Open(zentu::vm::ManagedString* path, int32_t mode, int32_t access, int32_t share,
                                int32_t options, int32_t* error);
    // 0 with no error when the range leaves the array.
    static int32_t Read(os::FileHandle* handle, zentu::vm::ManagedArray* buffer, int32_t offset, int32_t count,
                        int32_t* error);
    static int32_t Write(os::FileHandle* handle, zentu::vm::ManagedArray* buffer, int32_t offset, int32_t count,
                         int32_t* error);
    static int64_t Seek(os::FileHandle* handle, int64_t offset, int32_t origin, int32_t* error);
    static bool SetLength(os::FileHandle* handle, int64_t length, int32_t* error);
    // The entries as full paths, sorted (the class library makes its string array of them).
    static std::vector<std::string> GetFileSystemEntries(zentu::vm::ManagedString* path,
                                                         zentu::vm::ManagedString* pathWithPattern, int32_t attributes,
                                                         int32_t mask, int32_t* error);
};

} // namespace zentu::icalls
