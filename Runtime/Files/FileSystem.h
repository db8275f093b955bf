// File-system functions on engine paths ('/' separators): the current directory, whole-file reads and
// writes, existence tests, directories, recursive removal, the lock test and the special folders.
// Relative paths are resolved against the engine's current directory, except by RenameFile.
// Any thread may call them; the current directory is set only at player start-up and clean-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

// A non-empty path starting with '/' unchanged; any other joined to the current directory.
std::string MakeAbsolutePath(const std::string& path);
void SetCurrentDirectory(const std::string& path);
const std::string& GetCurrentDirectory();

// 0 when the file cannot be opened.
int64_t FileSizeAtPath(const std::string& path);
// True when the file holds at least `length` bytes and its first `length` bytes were read.
bool ReadFileBytes(const std::string& path, void* buffer, size_t length);
// The whole file into `text`; false (text emptied when reading fell short) on failure.
bool ReadTextFile(std::string& text, const std::string& path);
bool WriteBytesToFile(const void* data, size_t length, const std::string& path);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// True when the directory exists afterwards; false when a regular file has the name.
bool CreateDirectory(const std::string& path);
// Creates the missing parents too.
bool CreateDirectoryRecursive(const std::string& path);
// Adds the path joined with each entry's name, skipping ".", ".." and ignored names.
bool ListDirectoryEntries(const std::string& path, std::set<std::string>& entries);
// Empty names, names starting with '.', "cvs" in any case, names ending with '~' or ".tmp" (any case).
bool IsIgnoredFileName(const char* name, size_t length);
// A file, or a directory with all its contents; symbolic links are removed, not followed.
bool RemovePathRecursively(const std::string& path);
// Both paths go to the system unchanged.
bool RenameFile(const std::string& from, const std::string& to);
// True when a lock is held on the file, or on any file under the directory, through another open
// of it (another process, or another File of this one).
bool IsPathLocked(const std::string& path);

// The per-user documents and caches folders, created when missing; empty when they cannot be.
std::string GetPersistentDataPath();
std::string GetCachesFolderPath();
