// One open file (a stdio stream) with a tracked position, and opening a path in one of four modes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

enum FileMode : int
{
    kFileModeRead = 0,      // "rb"
    kFileModeWrite = 1,     // "wb"
    kFileModeReadWrite = 2, // "r+b"
    kFileModeAppend = 3,    // "ab"
};

enum FileOpenFlags : uint32_t
{
    kFileOpenNone = 0,
    FileOpenSilent = 1, // no log message on failure
    FileOpenRetry = 2,  // 5 attempts, 0.2 seconds apart
};

// Opens the path (made absolute) in the stdio mode of `mode`; null on failure or for an unknown mode.
FILE* OpenFileWithMode(const std::string& path, int mode);

// Called on the opening thread after each failed attempt of File::Open that will be retried, before the
// pause, with the number of attempts made so far; none by default. Lets a test act between attempts.
using FileOpenRetryObserver = void (*)(const std::string& path, int failedAttempts);
void SetFileOpenRetryObserver(FileOpenRetryObserver observer);

// Belongs to one thread at a time. Close before destruction: the destructor does not close.
class File
{
public:
    File();
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Closes an open file first. Logs "Failed to open file at path: <path>" unless FileOpenSilent.
    bool Open(const std::string& path, int mode, uint32_t flags = kFileOpenNone);
    // Always true; logs "Closing file <path>" when the stream fails to close.
    bool Close();

    // Bytes read; a short read at the end of the file counts, a stream error gives 0.
    int Read(void* buffer, int length);
    // Reads at a byte position, seeking only when it differs from the tracked one.
    int Read(int position, void* buffer, int length);
    // Reads at a byte position in one positioned system read (pread), past the stream's buffer and without
    // moving the tracked position; for files only read this way. Bytes read as Read counts them.
    int ReadAt(int64_t position, void* buffer, int length);
    // True when all bytes were written.
    bool Write(const void* data, int length);
    bool Write(int position, const void* data, int length);

    // Takes an exclusive, non-blocking advisory lock on the whole open file, held until Close;
    // true when it was granted. IsPathLocked then reports the file (or its folder) as locked.
    bool Lock();
    // Releases a lock taken with Lock.
    void Unlock();

    bool IsOpen() const { return m_File != nullptr; }
    // -1 after a failed positioned access or seek.
    int GetPosition() const { return m_Position; }
    const std::string& GetPath() const { return m_Path; }

private:
    int m_Position;
    std::string m_Path;
    FILE* m_File;
};
