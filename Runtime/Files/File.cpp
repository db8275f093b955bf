// The file object: opening with retries, closing, plain and positioned reads and writes, locking.
#include "Runtime/Files/File.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <atomic>

#include "Runtime/Files/FileSystem.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// Indexed by the FileMode values, so the order must match that enum; OpenFileWithMode checks the
// range before it indexes.
const char* const kStdioModes[] = {"rb", "wb", "r+b", "ab"};
const int kOpenAttempts = 5;
const double kOpenRetryPause = 0.2;
std::atomic<FileOpenRetryObserver> gOpenRetryObserver{nullptr};
}

void SetFileOpenRetryObserver(FileOpenRetryObserver observer) { gOpenRetryObserver.store(observer); }

FILE* OpenFileWithMode(const std::string& path, int mode)
{
    if (mode < kFileModeRead || mode > kFileModeAppend)
        return nullptr;
    return fopen(MakeAbsolutePath(path).c_str(), kStdioModes[mode]);
}

File::File() : m_Position(0), m_File(nullptr) {}

File::~File() = default;

bool File::Open(const std::string& path, int mode, uint32_t flags)
{
    // Close clears m_Path, so it has to run before the new path is stored. The path then stays set
    // even when the open fails.
    Close();
    m_Path = path;
    m_File = OpenFileWithMode(path, mode);
    m_Position = 0;
    // The first attempt is already made, so the counter starts at 1 and at most four retries
    // follow: the observer sees 1 to 4, and a file that never opens costs 0.8 seconds of pauses.
    for (int attempt = 1; m_File == nullptr && (flags & FileOpenRetry) != 0 && attempt < kOpenAttempts; ++attempt)
    {
        // Loaded once, so the pointer tested is the pointer called even if another thread replaces
        // the observer meanwhile.
        if (FileOpenRetryObserver observer = gOpenRetryObserver.load())
            observer(path, attempt);
        Thread::Sleep(kOpenRetryPause);
        m_File = OpenFileWithMode(path, mode);
    }

    if (m_File != nullptr)
    {
        // Appending starts at the position the stream reports, not at 0.
        if (mode == kFileModeAppend)
            m_Position = (int)ftell(m_File);
        return true;
    }
    if ((flags & FileOpenSilent) == 0)
        ErrorString("Failed to open file at path: " + path);
    return false;
}

bool File::Close()
{
    // fclose flushes buffered data, so a write error may first show here. The stream is gone even
    // on failure, hence the pointer is dropped either way.
    if (m_File != nullptr && fclose(m_File) != 0)
        ErrorString("Closing file " + m_Path);
    m_File = nullptr;
    m_Path.clear();
    return true;
}

int File::Read(void* buffer, int length)
{
    if (m_File == nullptr)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    if (length <= 0)
        return 0;
    const size_t count = fread(buffer, 1, (size_t)length, m_File);
    // A short count without an error is the end of the file. The full count is tested first
    // because the stream's error indicator stays set after an earlier failure.
    if (count == (size_t)length || ferror(m_File) == 0)
    {
        m_Position += (int)count;
        return (int)count;
    }
    return 0;
}

int File::Read(int position, void* buffer, int length)
{
    if (m_File == nullptr)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    if (position != m_Position)
    {
        if (fseek(m_File, position, SEEK_SET) != 0)
        {
            // After a failure the real stream position is unknown; -1 differs from any valid
            // position, so the next positioned access seeks again.
            m_Position = -1;
            return 0;
        }
        m_Position = position;
    }
    if (length <= 0)
        return 0;
    const size_t count = fread(buffer, 1, (size_t)length, m_File);
    if (count == (size_t)length || ferror(m_File) == 0)
    {
        m_Position += (int)count;
        return (int)count;
    }
    m_Position = -1;
    return 0;
}

int File::ReadAt(int64_t position, void* buffer, int length)
{
    if (m_File == nullptr)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    if (length <= 0 || position < 0)
        return 0;
    const int descriptor = fileno(m_File);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    int done = 0;
    // pread may deliver less than asked, so it repeats until the length is reached or a count of 0
    // marks the end. Ten bytes asked at position 20 of a 25-byte file give 5, then 0, and 5 is
    // returned. An error discards the partial count.
    while (done < length)
    {
        const ssize_t count = pread(descriptor, out + done, (size_t)(length - done), (off_t)(position + done));
        // A signal interrupted the call before any data arrived; the same range is asked for
        // again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return 0;
        if (count == 0)
            break;
        done += (int)count;
    }
    return done;
}

bool File::Write(const void* data, int length)
{
    if (m_File == nullptr)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    // Writing nothing succeeds, while a negative length fails.
    if (length <= 0)
        return length == 0;
    if (fwrite(data, 1, (size_t)length, m_File) != (size_t)length)
        return false;
    m_Position += length;
    return true;
}

bool File::Write(int position, const void* data, int length)
{
    if (m_File == nullptr)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (position != m_Position)
    {
        if (fseek(m_File, position, SEEK_SET) != 0)
        {
            m_Position = -1;
            return false;
        }
        m_Position = position;
    }
    if (length <= 0)
        return length == 0;
    if (fwrite(data, 1, (size_t)length, m_File) != (size_t)length)
    {
        m_Position = -1;
        return false;
    }
    m_Position += length;
    return true;
}

bool File::Lock()
{
    if (m_File == nullptr)
        return false;
    // flock ties the lock to this open of the file, so a second File opened on the same path is
    // refused, even within one process.
    return flock(fileno(m_File), LOCK_EX | LOCK_NB) == 0;
}

void File::Unlock()
{
    if (m_File != nullptr)
        flock(fileno(m_File), LOCK_UN);
}
