// The OS layer's file system: open-file records with share-mode checks, reading, writing, seeking,
// the standard handles, attributes and status, directory listing and read-only memory mapping.
// Failures are reported through the error out-parameter; nothing raises or logs.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "libzentu/os/ErrorCodes.h"

namespace zentu::os
{

enum FileType : int32_t
{
    kFileTypeDisk = 1,
    kFileTypeChar = 2,
    kFileTypePipe = 3
};
enum FileMode : int
{
    kCreateNew = 1,
    kCreate = 2,
    kOpen = 3,
    kOpenOrCreate = 4,
    kTruncate = 5,
    kAppend = 6
};
enum FileAccess : int
{
    kAccessRead = 1,
    kAccessWrite = 2,
    kAccessReadWrite = 3
};
enum FileShare : int
{
    kShareNone = 0,
    kShareRead = 1,
    kShareWrite = 2,
    kShareReadWrite = 3
};
// The class library's file options.
enum : uint32_t
{
    kFileOptionTemporary = 1u << 0,
    kFileOptionDeleteOnClose = 0x04000000u
};
// The class library's file attributes.
enum : int32_t
{
    kAttributeReadOnly = 1,
    kAttributeHidden = 2,
    kAttributeDirectory = 0x10,
    kAttributeNormal = 0x80,
    kAttributeReparsePoint = 0x400,
};

struct FileHandle
{
    int32_t fd;
    int32_t type;
    std::string path;
    uint32_t options;
    int32_t shareMode;
    int32_t accessMode;
    int32_t device;
    uint64_t inode;
    // Links of the process-wide open-file list; standard handles are never on it.
    FileHandle* prev;
    FileHandle* next;
};

// The all-ones pointer.
inline FileHandle* const kInvalidFileHandle = reinterpret_cast<FileHandle*>(~uintptr_t(0));

// Times in 100-ns intervals since 1601-01-01 UTC, whole seconds only.
struct FileStat
{
    std::string name;
    int32_t attributes;
    int64_t length;
    int64_t creationTime;
    int64_t lastAccessTime;
    int64_t lastWriteTime;
};

FileHandle* ZentuOsFileOpen(const std::string& path, int mode, int access, int share, uint32_t options,
                            ErrorCode* error);
bool ZentuOsFileClose(FileHandle* handle, ErrorCode* error);
// Leave the error untouched on success; callers clear it first.
int32_t ZentuOsFileRead(FileHandle* handle, void* buffer, int32_t count, ErrorCode* error);
int32_t ZentuOsFileWrite(FileHandle* handle, const void* data, int32_t count, ErrorCode* error);
int64_t ZentuOsFileSeek(FileHandle* handle, int64_t offset, int origin, ErrorCode* error);
int64_t ZentuOsFileGetLength(FileHandle* handle, ErrorCode* error);
bool ZentuOsFileSetLength(FileHandle* handle, int64_t length, ErrorCode* error);
int32_t ZentuOsFileGetType(FileHandle* handle);
FileHandle* ZentuOsStdInput();
FileHandle* ZentuOsStdOutput();
FileHandle* ZentuOsStdError();
int32_t ZentuOsFileGetAttributes(const std::string& path, ErrorCode* error);
bool ZentuOsFileGetStat(const std::string& path, FileStat* stat, ErrorCode* error);
bool ZentuOsFileDelete(const std::string& path, ErrorCode* error);
std::string ZentuOsDirectoryGetCurrent(ErrorCode* error);
bool ZentuOsDirectoryCreate(const std::string& path, ErrorCode* error);
// Full paths whose (attributes AND mask) equal attributes, in byte order; never "." or "..".
std::set<std::string> ZentuOsDirectoryGetEntries(const std::string& path, const std::string& pathWithPattern,
                                                 int32_t attributes, int32_t mask, ErrorCode* error);

// Length 0 maps the whole file. Read-only, private.
void* ZentuOsMemoryMap(FileHandle* handle, int64_t length, int64_t offset);
// Length 0 unmaps the length recorded for the address.
void ZentuOsMemoryUnmap(void* address, int64_t length);

} // namespace zentu::os
