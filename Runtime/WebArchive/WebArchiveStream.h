// One downloading web archive: the download's bytes queued in 131072-byte pooled chunks, a worker thread
// that parses the header and feeds the file stream, and the per-frame level and readiness update.
#pragma once

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/WebArchive/WebArchiveFormat.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>

class FileStream;

inline constexpr size_t kDownloadChunkSize = 131072;

// Reference counted; construction and most releases on the main thread, Feed on the delivering thread.
class WebArchiveStream
{
public:
    WebArchiveStream(const std::string& cacheName, int version, uint32_t expectedCrc);
    WebArchiveStream(const WebArchiveStream&) = delete;
    WebArchiveStream& operator=(const WebArchiveStream&) = delete;

    void Retain();
    // Destroys the stream when it held the last reference.
    void Release();

    void Feed(const uint8_t* bytes, size_t length, bool complete);
    bool IsDone() const;
    void Update();
    // Joins the worker (which ends by itself once everything is processed), then updates.
    void WaitAndUpdate();

    bool IsHeaderParsed() const { return m_HeaderParsed.load(); }
    const WebArchiveHeader& GetHeader() const { return m_Header; }
    const std::string& GetCacheName() const { return m_CacheName; }
    const std::string& GetError() const { return m_Error; }
    Thread& GetThread() { return m_Thread; }
    // Owned; created on the worker thread under the global lock. May be null.
    FileStream* GetFileStream() const { return m_FileStream.get(); }
    bool IsReady() const { return m_Ready.load(); }
    bool IsFailed() const { return m_Failed.load(); }
    bool IsFinished() const { return m_Finished.load(); }
    uint32_t GetLevelsComplete() const { return m_LevelsComplete; }

    int m_AssetBundleID = 0;

    // Engine shutdown: stops every active stream's worker. Also frees the chunk pool.
    static void CleanupAll();
    static size_t GetActiveCount();
    static size_t GetPooledChunkCount();

private:
    ~WebArchiveStream();
    static void* ThreadMain(void* userData);
    bool ProcessChunk(const uint8_t* bytes, size_t length);
    void CreateFileStream();
    void CompleteAndFinish();
    uint8_t* ObtainChunk();
    void ReturnChunk(uint8_t* chunk);
    void LeaveActiveList();

    std::atomic<int> m_ChunkCounter{0};
    std::string m_CacheName;
    int m_Version;
    uint32_t m_LevelsComplete = 0;
    int m_ReferenceCount = 0;
    uint32_t m_ExpectedCrc;
    std::atomic<bool> m_Ready{false};
    std::atomic<bool> m_HeaderParsed{false};
    std::atomic<bool> m_StopRequested{false};
    std::atomic<bool> m_DownloadComplete{false};
    std::atomic<bool> m_Finished{false};
    std::atomic<bool> m_Failed{false};
    bool m_InActiveList = false;
    std::string m_Error;
    WebArchiveHeader m_Header;
    Thread m_Thread;
    std::unique_ptr<FileStream> m_FileStream;
    // (chunk, used bytes) in arrival order; guarded by m_QueueLock.
    std::list<std::pair<uint8_t*, size_t>> m_Queue;
    Mutex m_QueueLock;
};

// Main thread, once per frame: updates every active stream under the global lock.
void UpdateAllWebArchiveStreams();
