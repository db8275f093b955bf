// Open-file records, share-mode checks, reads, writes, seeks, standard handles, attributes, status,
// deletion and directories.
#include "libzentu/os/File.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libzentu/os/Sync.h"
#include "libzentu/utils/Path.h"
#include "libzentu/utils/Strings.h"
#include "libzentu/utils/Wildcard.h"

namespace zentu::os
{
namespace
{

// Every record ZentuOsFileOpen made and has not closed; new records at the tail.
struct OpenFileList
{
    // Guards head, tail and the prev and next links of the linked records.
    FastMutex mutex;
    FileHandle* head = nullptr;
    FileHandle* tail = nullptr;
};

// One list for the whole process, built on first use. It knows only this process's opens, so share
// modes are not enforced against other processes.
OpenFileList& OpenFiles()
{
    static OpenFileList list;
    return list;
}

constexpr int64_t kFileTimeEpoch = 116444736000000000ll;
// Second 0 of Unix time gives kFileTimeEpoch itself and each second adds 10,000,000, so one unit
// is 100 ns: second 1 gives 116444736010000000.
int64_t ToFileTime(time_t seconds) { return static_cast<int64_t>(seconds) * 10000000ll + kFileTimeEpoch; }

// Tests a new open against an existing one in both directions: first whether the existing share
// mode admits the new access, then whether the new share mode tolerates the existing access.
bool Refused(const FileHandle& open, int access, int share)
{
    if (open.shareMode == kShareNone)
        return true;
    if (open.shareMode == kShareRead && access != kAccessRead)
        return true;
    if (open.shareMode == kShareWrite && access != kAccessWrite)
        return true;
    // Bit 1 is reading and bit 2 is writing in both masks. A file already open for writing
    // therefore refuses a newcomer whose share lacks bit 2, even if that newcomer only reads.
    if ((open.accessMode & 1) && !(share & 1))
        return true;
    if ((open.accessMode & 2) && !(share & 2))
        return true;
    return false;
}

// Fills st with the link's target and lst with the link itself; for a path that is no link both
// describe the same file.
bool StatusQuery(const std::string& path, struct stat& st, struct stat& lst, ErrorCode* error)
{
    if (::stat(path.c_str(), &st) != 0)
    {
        // A link whose target is missing fails stat with ENOENT but passes lstat, so it is
        // described by its own status instead of being reported as missing. If lstat fails too,
        // its errno is the one mapped.
        if (errno != ENOENT || ::lstat(path.c_str(), &st) != 0)
        {
            *error = ZentuOsPathErrorFromErrno(errno, path);
            return false;
        }
    }
    if (::lstat(path.c_str(), &lst) != 0)
    {
        *error = ZentuOsPathErrorFromErrno(errno, path);
        return false;
    }
    return true;
}

int32_t AttributesOf(const struct stat& st, const struct stat& lst, const std::string& name)
{
    // Any one of the three write bits makes the file writable. This reads the mode only and does
    // not ask whether the current user may write.
    bool writable = st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH);
    bool dotted = !name.empty() && name[0] == '.';
    int32_t attrs;
    if (S_ISDIR(st.st_mode))
    {
        attrs = kAttributeDirectory;
        if (dotted)
            attrs |= kAttributeHidden;
        if (!writable)
            attrs |= kAttributeReadOnly;
    }
    else if (writable)
    {
        // kAttributeNormal is given only when the file is neither hidden nor read-only. A ".cfg"
        // with mode 0444 gets both of those flags instead.
        attrs = dotted ? kAttributeHidden : kAttributeNormal;
    }
    else
    {
        attrs = dotted ? (kAttributeReadOnly | kAttributeHidden) : kAttributeReadOnly;
    }
    // Looks at lst, because st already followed the link and would show the target's type.
    if (S_ISLNK(lst.st_mode))
        attrs |= kAttributeReparsePoint;
    return attrs;
}

// Device and inode stay 0 and the record is not linked into OpenFiles(), so standard handles take
// no part in share checks.
FileHandle* MakeStandard(int fd, int access)
{
    return new FileHandle{fd, kFileTypeChar, std::string(), 0, -1, access, 0, 0, nullptr, nullptr};
}

// Adds to the names already in the set, so two calls with different patterns merge without
// duplicates.
bool ReadNames(const std::string& dir, const std::string& pattern, std::set<std::string>& names, ErrorCode* error)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d)
    {
        *error = ZentuOsPathErrorFromErrno(errno, dir);
        return false;
    }
    // An empty pattern matches nothing, yet the directory must still open for the call to succeed.
    if (!pattern.empty())
    {
        std::string compiled = utils::ZentuWildcardCompile(pattern);
        while (dirent* entry = ::readdir(d))
            if (utils::ZentuWildcardMatch(entry->d_name, compiled))
                names.insert(entry->d_name);
    }
    ::closedir(d);
    return true;
}

} // namespace

// Opens the file, identifies it by device and inode, then checks the sharing rules and links the
// record. Each failure after the open closes the descriptor, and the caller gets
// kInvalidFileHandle with *error set.
FileHandle* ZentuOsFileOpen(const std::string& path, int mode, int access, int share, uint32_t options,
                            ErrorCode* error)
{
    int flags = access == kAccessWrite ? O_WRONLY : access == kAccessReadWrite ? O_RDWR : O_RDONLY;
    switch (mode)
    {
    case kCreateNew:
        flags |= O_CREAT | O_EXCL;
        break;
    case kCreate:
        flags |= O_CREAT | O_TRUNC;
        break;
    case kOpen:
        break;
    case kOpenOrCreate:
        flags |= O_CREAT;
        break;
    case kTruncate:
        flags |= O_TRUNC;
        break;
    case kAppend:
        flags |= O_CREAT;
        break;
    default:
        flags = O_RDONLY;
        break;
    }
    // Matters only when the call creates the file, and the process umask still removes bits from
    // it.
    mode_t permissions = (options & kFileOptionTemporary) ? 0600 : 0666;
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, permissions);
    // A directory cannot be opened for writing, so the second try drops the access bits and keeps
    // the other flags.
    if (fd < 0 && errno == EISDIR)
        fd = ::open(path.c_str(), (flags & ~O_ACCMODE) | O_CLOEXEC, permissions);
    if (fd < 0)
    {
        *error = ZentuOsPathErrorFromErrno(errno, path);
        return kInvalidFileHandle;
    }
    struct stat st;
    // Asks the descriptor, not the path, so hard links and symbolic links to one file yield the
    // same identity.
    if (::fstat(fd, &st) != 0)
    {
        *error = ZentuOsFileErrorFromErrno(errno);
        ::close(fd);
        return kInvalidFileHandle;
    }
    OpenFileList& list = OpenFiles();
    auto* handle = new FileHandle{fd,
                                  kFileTypeDisk,
                                  path,
                                  options,
                                  share,
                                  access,
                                  static_cast<int32_t>(st.st_dev),
                                  static_cast<uint64_t>(st.st_ino),
                                  nullptr,
                                  nullptr};
    {
        // The check and the insertion share one lock; otherwise two threads could both pass the
        // check before either record was in the list.
        std::lock_guard<FastMutex> lock(list.mutex);
        for (FileHandle* open = list.head; open; open = open->next)
        {
            if (open->device != handle->device || open->inode != handle->inode)
                continue;
            if (Refused(*open, access, share))
            {
                delete handle;
                ::close(fd);
                *error = kErrorSharingViolation;
                return kInvalidFileHandle;
            }
            break;
        }
        handle->prev = list.tail;
        if (list.tail)
            list.tail->next = handle;
        else
            list.head = handle;
        list.tail = handle;
    }
    if (S_ISFIFO(st.st_mode))
        handle->type = kFileTypePipe;
    else if (S_ISCHR(st.st_mode))
        handle->type = kFileTypeChar;
    *error = kErrorSuccess;
    return handle;
}

// Frees the record, so the pointer must not be used afterwards.
bool ZentuOsFileClose(FileHandle* handle, ErrorCode* error)
{
    // The name is removed while the descriptor is still open, which POSIX allows; the data goes
    // once the last reference closes.
    if (handle->type == kFileTypeDisk && (handle->options & kFileOptionDeleteOnClose))
        ::unlink(handle->path.c_str());
    ::close(handle->fd);
    OpenFileList& list = OpenFiles();
    {
        std::lock_guard<FastMutex> lock(list.mutex);
        // The comparisons with head and tail keep a record that was never linked from altering the
        // list.
        if (handle->prev)
            handle->prev->next = handle->next;
        else if (list.head == handle)
            list.head = handle->next;
        if (handle->next)
            handle->next->prev = handle->prev;
        else if (list.tail == handle)
            list.tail = handle->prev;
    }
    delete handle;
    *error = kErrorSuccess;
    return true;
}

// Returns 0 both at end of file and on failure, and leaves *error alone on success. The caller
// must set it to success beforehand to tell the two apart.
int32_t ZentuOsFileRead(FileHandle* handle, void* buffer, int32_t count, ErrorCode* error)
{
    if (!(handle->accessMode & 1))
    {
        *error = kErrorAccessDenied;
        return 0;
    }
    ssize_t n;
    do
    {
        // A negative count reads nothing. A signal that interrupts the call before any data
        // arrives only repeats it.
        n = ::read(handle->fd, buffer, static_cast<size_t>(count < 0 ? 0 : count));
    } while (n < 0 && errno == EINTR);
    if (n < 0)
    {
        *error = ZentuOsFileErrorFromErrno(errno);
        return 0;
    }
    return static_cast<int32_t>(n);
}

// Makes one successful write at most, so the result can be less than count; the caller has to send
// the rest.
int32_t ZentuOsFileWrite(FileHandle* handle, const void* data, int32_t count, ErrorCode* error)
{
    if (!(handle->accessMode & 2))
    {
        *error = kErrorAccessDenied;
        return 0;
    }
    ssize_t n;
    do
    {
        n = ::write(handle->fd, data, static_cast<size_t>(count < 0 ? 0 : count));
    } while (n < 0 && errno == EINTR);
    if (n < 0)
    {
        *error = ZentuOsFileErrorFromErrno(errno);
        return 0;
    }
    return static_cast<int32_t>(n);
}

// Returns the new position from the start of the file: origin 2 with offset -10 in a 100-byte file
// gives 90. A handle that is not a disk file gives 0, the other failures -1.
int64_t ZentuOsFileSeek(FileHandle* handle, int64_t offset, int origin, ErrorCode* error)
{
    if (handle->type != kFileTypeDisk)
    {
        *error = kErrorInvalidHandle;
        return 0;
    }
    if (origin < 0 || origin > 2)
    {
        *error = kErrorInvalidParameter;
        return -1;
    }
    // Indexed by origin, so the range check above must stay in step with its three entries.
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    off_t position = ::lseek(handle->fd, static_cast<off_t>(offset), whence[origin]);
    if (position < 0)
    {
        *error = ZentuOsFileErrorFromErrno(errno);
        return -1;
    }
    return position;
}

int64_t ZentuOsFileGetLength(FileHandle* handle, ErrorCode* error)
{
    if (handle->type != kFileTypeDisk)
    {
        *error = kErrorInvalidHandle;
        return 0;
    }
    struct stat st;
    if (::fstat(handle->fd, &st) != 0)
    {
        *error = ZentuOsFileErrorFromErrno(errno);
        return -1;
    }
    return st.st_size;
}

bool ZentuOsFileSetLength(FileHandle* handle, int64_t length, ErrorCode* error)
{
    if (handle->type != kFileTypeDisk)
    {
        *error = kErrorInvalidHandle;
        return false;
    }
    // Remembers the position so that it can be put back. Seeking to the new length also rejects a
    // negative length before the file is changed.
    off_t current = ::lseek(handle->fd, 0, SEEK_CUR);
    if (current < 0 || ::lseek(handle->fd, static_cast<off_t>(length), SEEK_SET) < 0)
    {
        *error = ZentuOsFileErrorFromErrno(errno);
        return false;
    }
    int result;
    do
    {
        result = ::ftruncate(handle->fd, static_cast<off_t>(length));
    } while (result != 0 && errno == EINTR);
    // The old position is restored even when it lies past the new end: at 500 in a file cut to 100
    // it stays 500.
    if (result != 0 || ::lseek(handle->fd, current, SEEK_SET) < 0)
    {
        *error = ZentuOsFileErrorFromErrno(errno);
        return false;
    }
    return true;
}

int32_t ZentuOsFileGetType(FileHandle* handle) { return handle->type; }

// The same record is returned on each call, and its creation on the first call is thread-safe.
FileHandle* ZentuOsStdInput()
{
    static FileHandle* handle = MakeStandard(0, kAccessRead);
    return handle;
}
FileHandle* ZentuOsStdOutput()
{
    static FileHandle* handle = MakeStandard(1, kAccessReadWrite);
    return handle;
}
FileHandle* ZentuOsStdError()
{
    static FileHandle* handle = MakeStandard(2, kAccessReadWrite);
    return handle;
}

// -1 marks failure, and ZentuOsFileDelete and the directory listing test for exactly that value.
int32_t ZentuOsFileGetAttributes(const std::string& path, ErrorCode* error)
{
    struct stat st, lst;
    if (!StatusQuery(path, st, lst, error))
        return -1;
    return AttributesOf(st, lst, utils::ZentuPathGetFileName(path));
}

bool ZentuOsFileGetStat(const std::string& path, FileStat* out, ErrorCode* error)
{
    struct stat st, lst;
    if (!StatusQuery(path, st, lst, error))
        return false;
    out->name = utils::ZentuPathGetFileName(path);
    out->attributes = AttributesOf(st, lst, out->name);
    out->length = S_ISDIR(st.st_mode) ? 0 : st.st_size;
    // POSIX stat has no creation time, so the earlier of the modification and status-change times
    // stands in: 100 and 200 give 100.
    out->creationTime = ToFileTime(st.st_mtime < st.st_ctime ? st.st_mtime : st.st_ctime);
    out->lastAccessTime = ToFileTime(st.st_atime);
    out->lastWriteTime = ToFileTime(st.st_mtime);
    return true;
}

bool ZentuOsFileDelete(const std::string& path, ErrorCode* error)
{
    int32_t attrs = ZentuOsFileGetAttributes(path, error);
    if (attrs == -1)
        return false;
    // unlink depends on the directory's permissions, not the file's, so without this test a
    // read-only file could be deleted.
    if (attrs & kAttributeReadOnly)
    {
        *error = kErrorAccessDenied;
        return false;
    }
    if (::unlink(path.c_str()) != 0)
    {
        *error = ZentuOsPathErrorFromErrno(errno, path);
        return false;
    }
    return true;
}

std::string ZentuOsDirectoryGetCurrent(ErrorCode* error)
{
    // Holds 1024 characters and the terminator. A longer path makes getcwd fail with ERANGE, which
    // the mapping turns into kErrorGenFailure.
    char buffer[1025];
    if (!::getcwd(buffer, sizeof buffer))
    {
        *error = ZentuOsFileErrorFromErrno(errno);
        return std::string();
    }
    return buffer;
}

// Creates one level only. A missing parent gives kErrorPathNotFound, an existing name
// kErrorFileExists.
bool ZentuOsDirectoryCreate(const std::string& path, ErrorCode* error)
{
    if (::mkdir(path.c_str(), 0777) != 0)
    {
        *error = ZentuOsPathErrorFromErrno(errno, path);
        return false;
    }
    return true;
}

// Directory and pattern both come from pathWithPattern. The result holds full paths in byte order,
// and is empty with *error set when the directory cannot be read.
std::set<std::string> ZentuOsDirectoryGetEntries(const std::string& /*path*/, const std::string& pathWithPattern,
                                                 int32_t attributes, int32_t mask, ErrorCode* error)
{
    std::string dir = utils::ZentuPathGetDirectoryName(pathWithPattern);
    std::string pattern = utils::ZentuPathGetFileName(pathWithPattern);
    std::set<std::string> names;
    if (!ReadNames(dir, pattern, names, error))
        return {};
    // Lets names without an extension match as well: "a.*" is read again as "a" and "*.*" as "*".
    // For ".*" the rest is empty and adds nothing.
    if (utils::ZentuStringEndsWith(pattern, ".*") &&
        !ReadNames(dir, pattern.substr(0, pattern.size() - 2), names, error))
        return {};
    std::set<std::string> result;
    for (const std::string& name : names)
    {
        if (name == "." || name == "..")
            continue;
        std::string full = dir + "/" + name;
        // An entry can vanish between the listing and this query, so its error is kept apart and
        // the entry is skipped.
        ErrorCode ignored = kErrorSuccess;
        int32_t attrs = ZentuOsFileGetAttributes(full, &ignored);
        if (attrs == -1)
            continue;
        // With the directory flag as mask, attributes equal to that flag selects directories and 0
        // selects everything else. A bit in attributes that is missing from mask would match
        // nothing.
        if ((attrs & mask) == attributes)
            result.insert(full);
    }
    *error = kErrorSuccess;
    return result;
}

} // namespace zentu::os
