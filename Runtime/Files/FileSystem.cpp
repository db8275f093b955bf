// File-system functions over stdio and POSIX calls.
#include "Runtime/Files/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Host/Folders.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Files/File.h"

namespace
{
// Base for relative paths, separate from the process's working directory. It has no lock, so set
// it while no other thread resolves paths.
std::string gCurrentDirectory;

bool StatPath(const std::string& path, struct stat& status)
{
    return stat(MakeAbsolutePath(path).c_str(), &status) == 0;
}

// Both strings must hold at least `length` characters. Only A to Z are folded, whatever the
// locale.
bool AsciiEqualsIgnoringCase(const char* a, const char* b, size_t length)
{
    for (size_t i = 0; i < length; ++i)
    {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = (char)(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = (char)(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool RemoveAbsolutePathRecursively(const std::string& path)
{
    struct stat status;
    // lstat does not follow symbolic links, so a link to a folder is unlinked itself and the
    // folder it points to keeps its contents.
    if (lstat(path.c_str(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode))
        return unlink(path.c_str()) == 0;

    DIR* directory = opendir(path.c_str());
    if (directory == nullptr)
        return false;
    // Reads the folder directly instead of through ListDirectoryEntries, which leaves out ignored
    // names such as ".x" or "a.tmp"; any entry left behind would make the final rmdir fail.
    while (dirent* entry = readdir(directory))
    {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
            continue;
        // Stops at the first entry that cannot be removed; what was deleted before it stays
        // deleted.
        if (!RemoveAbsolutePathRecursively(JoinPath(path, entry->d_name)))
        {
            closedir(directory);
            return false;
        }
    }
    closedir(directory);
    return rmdir(path.c_str()) == 0;
}

// Probes by trying to take the lock and giving it back at once. A file that cannot be opened
// counts as locked, and the failed open is logged.
bool IsFileLocked(const std::string& path)
{
    File file;
    if (!file.Open(path, kFileModeRead, kFileOpenNone))
        return true;
    const bool granted = file.Lock();
    if (granted)
        file.Unlock();
    file.Close();
    return !granted;
}

// Opens a file for the whole-file reads. A directory is refused as a file that cannot be opened: stdio
// opens one for reading on Linux, where its end lies at INT64_MAX and every read fails.
FILE* OpenReadableFile(const std::string& path)
{
    FILE* stream = OpenFileWithMode(path, kFileModeRead);
    if (stream == nullptr)
        return nullptr;
    struct stat status;
    // Checks the opened stream rather than the path, so the answer concerns the very file that
    // will be read.
    if (fstat(fileno(stream), &status) != 0 || S_ISDIR(status.st_mode))
    {
        fclose(stream);
        return nullptr;
    }
    return stream;
}

// Returns the folder once it exists, creating it if needed; an empty string means there is none.
std::string EnsureFolder(const std::string& folder)
{
    if (folder.empty())
        return std::string();
    return CreateDirectoryRecursive(folder) ? folder : std::string();
}
}

std::string MakeAbsolutePath(const std::string& path)
{
    // An empty path counts as relative and is joined with the current directory too.
    if (!path.empty() && path[0] == '/')
        return path;
    return JoinPath(gCurrentDirectory, path);
}

void SetCurrentDirectory(const std::string& path) { gCurrentDirectory = path; }

const std::string& GetCurrentDirectory() { return gCurrentDirectory; }

int64_t FileSizeAtPath(const std::string& path)
{
    FILE* stream = OpenReadableFile(path);
    if (stream == nullptr)
        return 0;
    int64_t size = 0;
    if (fseeko(stream, 0, SEEK_END) == 0)
        size = (int64_t)ftello(stream);
    fclose(stream);
    // A failed ftello gives -1, reported as 0. Callers therefore cannot tell an unreadable file
    // from an empty one by the size.
    return size < 0 ? 0 : size;
}

bool ReadFileBytes(const std::string& path, void* buffer, size_t length)
{
    FILE* stream = OpenReadableFile(path);
    if (stream == nullptr)
        return false;
    bool result = false;
    if (fseeko(stream, 0, SEEK_END) == 0)
    {
        const int64_t size = (int64_t)ftello(stream);
        // The file may be longer than asked, not shorter: a length of 16 reads the first 16 bytes
        // of a 20-byte file, but fails on a 10-byte file before the buffer is touched.
        if (size >= 0 && (uint64_t)size >= (uint64_t)length && fseeko(stream, 0, SEEK_SET) == 0)
            result = fread(buffer, 1, length, stream) == length;
    }
    fclose(stream);
    return result;
}

bool ReadTextFile(std::string& text, const std::string& path)
{
    FILE* stream = OpenReadableFile(path);
    if (stream == nullptr)
        return false;
    int64_t size = -1;
    if (fseeko(stream, 0, SEEK_END) == 0)
        size = (int64_t)ftello(stream);
    // Files above INT32_MAX bytes are refused. Up to this point `text` still holds its old
    // content; only a short read further down clears it.
    if (size < 0 || size > INT32_MAX || fseeko(stream, 0, SEEK_SET) != 0)
    {
        fclose(stream);
        return false;
    }
    text.resize((size_t)size);
    const size_t count = size > 0 ? fread(text.data(), 1, (size_t)size, stream) : 0;
    fclose(stream);
    if (count != (size_t)size)
    {
        text.clear();
        return false;
    }
    return true;
}

bool WriteBytesToFile(const void* data, size_t length, const std::string& path)
{
    File file;
    // Write mode truncates an existing file, so its old content is lost even if a later write
    // fails. A length of 0 leaves an empty file.
    if (!file.Open(path, kFileModeWrite, kFileOpenNone))
        return false;
    bool result = true;
    // File::Write takes an int length: larger blocks go in pieces.
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t offset = 0; offset < length && result;)
    {
        // 1 << 30 bytes (1 GiB) fits an int. A block of 2.5 GiB goes out as 1, 1 and 0.5 GiB, and
        // the loop ends early when a piece fails.
        const size_t piece = std::min<size_t>(length - offset, 1u << 30);
        result = file.Write(bytes + offset, (int)piece);
        offset += piece;
    }
    file.Close();
    return result;
}

bool FileExists(const std::string& path)
{
    struct stat status;
    // stat follows links, so a link to a regular file counts; folders, devices and dangling links
    // do not.
    return StatPath(path, status) && S_ISREG(status.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat status;
    return StatPath(path, status) && S_ISDIR(status.st_mode);
}

bool CreateDirectory(const std::string& path)
{
    struct stat status;
    // An existing folder is a success and an existing regular file a failure. Anything else falls
    // through to mkdir, which makes only the last part of the path.
    if (StatPath(path, status))
    {
        if (S_ISREG(status.st_mode))
            return false;
        if (S_ISDIR(status.st_mode))
            return true;
    }
    return mkdir(MakeAbsolutePath(path).c_str(), 0755) == 0;
}

bool CreateDirectoryRecursive(const std::string& path)
{
    const std::string parent = DeleteLastPathNameComponent(path);
    if (DirectoryExists(parent))
    {
        if (DirectoryExists(path))
            return true;
        if (FileExists(path))
            return false;
        return CreateDirectory(path);
    }
    // The parent is missing, so it is made first by the same function. For "/x/a/b" with only "/x"
    // present, the inner call makes "/x/a", and the repeated call then finds the parent and makes
    // "b".
    const size_t slash = path.rfind('/');
    // No slash is left to cut at, so the recursion ends here.
    if (slash == std::string::npos)
        return false;
    if (!CreateDirectoryRecursive(path.substr(0, slash)))
        return false;
    return CreateDirectoryRecursive(path);
}

bool ListDirectoryEntries(const std::string& path, std::set<std::string>& entries)
{
    DIR* directory = opendir(MakeAbsolutePath(path).c_str());
    if (directory == nullptr)
        return false;
    while (dirent* entry = readdir(directory))
    {
        const char* name = entry->d_name;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0 || IsIgnoredFileName(name, strlen(name)))
            continue;
        // Adds to the set without clearing it. Each entry carries `path` as given, so a relative
        // folder yields relative entries.
        entries.insert(JoinPath(path, name));
    }
    closedir(directory);
    return true;
}

bool IsIgnoredFileName(const char* name, size_t length)
{
    // The length test comes first because the checks below index from the end of the name.
    if (length == 0 || name[0] == '.')
        return true;
    if (length == 3 && AsciiEqualsIgnoringCase(name, "cvs", 3))
        return true;
    if (name[length - 1] == '~')
        return true;
    // Matches the ending in any case, so "data.TMP" is ignored as well.
    return length >= 4 && AsciiEqualsIgnoringCase(name + length - 4, ".tmp", 4);
}

bool RemovePathRecursively(const std::string& path) { return RemoveAbsolutePathRecursively(MakeAbsolutePath(path)); }

// rename replaces an existing target file in one step, so a reader finds either the old file or
// the new one.
bool RenameFile(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()) == 0; }

// A folder is locked as soon as one listed file at any depth is; names that IsIgnoredFileName
// matches are not examined. A missing path and an empty folder count as unlocked.
bool IsPathLocked(const std::string& path)
{
    if (DirectoryExists(path))
    {
        std::set<std::string> entries;
        ListDirectoryEntries(path, entries);
        for (const std::string& entry : entries)
            if (IsPathLocked(entry))
                return true;
        return false;
    }
    if (FileExists(path))
        return IsFileLocked(path);
    return false;
}

std::string GetPersistentDataPath() { return EnsureFolder(HostDocumentsFolder()); }

std::string GetCachesFolderPath() { return EnsureFolder(HostCachesFolder()); }
