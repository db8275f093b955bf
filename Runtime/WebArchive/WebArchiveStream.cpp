// The web archive stream: chunk queue and pool, the worker that parses and feeds, and the frame update.
//
// Rules kept: `Finish` on a stream that already failed keeps its first error; the quiet directory read never stores
// its error (the worker stops at a non-empty error and would drop a chunk arriving in between); an archive whose
// level table is empty fails with "Invalid Vorna Web File (Can't read Directory)." when its header is read; when the
// download cache cannot make a stream, a cached download goes on in memory and drops its cache name.
#include "Runtime/WebArchive/WebArchiveStream.h"

#include "Runtime/Core/InitCallbacks.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/WebArchive/DiskCacheServices.h"
#include "Runtime/WebArchive/FileStream.h"

#include <algorithm>
#include <vector>

namespace
{
// Carries a download from the delivering thread to a worker and tells the main thread when enough
// of it has arrived. Feed packs bytes into chunks and queues them. ThreadMain takes them in order,
// reads the header from the first and passes the rest to a file stream. Update compares that
// stream's progress with the level ends of the header and sets readiness. The queue has its own
// lock, separate from the global one in ActiveStreams. The worker takes the global lock too, so a
// thread that holds it must not join the worker.
constexpr int kMaxChunksPerStream = 9;
constexpr size_t kMaxPooledChunks = 4;
constexpr double kWaitStep = 0.05;

struct ActiveStreams
{
    // Recursive: also guards reference counts and the creation and replacement of file streams.
    Mutex lock;
    std::list<WebArchiveStream*> streams;
};

ActiveStreams& GetActiveStreams()
{
    // Never deleted, so a stream released during static destruction still finds the list and its
    // lock.
    static ActiveStreams* active = new ActiveStreams();
    return *active;
}

struct DownloadChunkPool
{
    Mutex lock;
    size_t count = 0;
    std::vector<uint8_t*> freeChunks;
};

DownloadChunkPool& GetDownloadChunkPool()
{
    static DownloadChunkPool* pool = new DownloadChunkPool();
    return *pool;
}

void CleanupWebArchiveStreams() { WebArchiveStream::CleanupAll(); }

const bool kWebArchiveStreamCallbacks = RegisterInitAndCleanupCallbacks(nullptr, CleanupWebArchiveStreams, 0);
} // namespace

WebArchiveStream::WebArchiveStream(const std::string& cacheName, int version, uint32_t expectedCrc)
    : m_CacheName(cacheName), m_Version(version), m_ExpectedCrc(expectedCrc)
{
    (void)kWebArchiveStreamCallbacks;
    m_Thread.SetName("VornaWebArchive");
    // Members are initialised before the constructor body runs, so the worker can use the queue
    // and its lock at once, although they are declared after the thread.
    m_Thread.Run(&WebArchiveStream::ThreadMain, this);
    ActiveStreams& active = GetActiveStreams();
    Mutex::AutoLock lock(active.lock);
    active.streams.push_back(this);
    m_InActiveList = true;
}

WebArchiveStream::~WebArchiveStream()
{
    // The worker must have ended before the file stream and the queue are torn down, because it
    // uses both without expecting them to vanish.
    m_StopRequested.store(true);
    m_Thread.WaitForExit(false);
    m_FileStream.reset();
    for (auto& queued : m_Queue)
        ReturnChunk(queued.first);
    m_Queue.clear();
    LeaveActiveList();
}

void WebArchiveStream::LeaveActiveList()
{
    ActiveStreams& active = GetActiveStreams();
    Mutex::AutoLock lock(active.lock);
    if (m_InActiveList)
    {
        active.streams.remove(this);
        m_InActiveList = false;
    }
}

void WebArchiveStream::Retain()
{
    Mutex::AutoLock lock(GetActiveStreams().lock);
    ++m_ReferenceCount;
}

void WebArchiveStream::Release()
{
    {
        Mutex::AutoLock lock(GetActiveStreams().lock);
        // The count starts at 0, so a Release with no earlier Retain destroys the stream just as
        // the last of several does.
        if (m_ReferenceCount > 1)
        {
            --m_ReferenceCount;
            return;
        }
        m_ReferenceCount = 0;
    }
    // Destroyed outside the global lock: the worker takes it to create its file stream, and is joined here.
    delete this;
}

// ---- Chunks ----

uint8_t* WebArchiveStream::ObtainChunk()
{
    // Reserves a slot first and gives it back when over the limit. With 9 chunks out, the add
    // makes 10, is undone, and the caller waits. Queued chunks and those being filled or processed
    // all count, so one stream holds at most 9 * 131072 = 1179648 bytes, and a slow worker holds
    // back the delivering thread. Failure or a stop request ends the wait with null, as the worker
    // may then never return a chunk.
    while (m_ChunkCounter.fetch_add(1) + 1 > kMaxChunksPerStream)
    {
        m_ChunkCounter.fetch_sub(1);
        if (m_Failed.load() || m_StopRequested.load())
            return nullptr;
        Thread::Sleep(kWaitStep);
    }
    DownloadChunkPool& pool = GetDownloadChunkPool();
    {
        Mutex::AutoLock lock(pool.lock);
        if (!pool.freeChunks.empty())
        {
            uint8_t* chunk = pool.freeChunks.back();
            pool.freeChunks.pop_back();
            return chunk;
        }
    }
    // Allocated outside the pool lock. A null result gives the reserved slot back, since no
    // ReturnChunk will follow for it.
    uint8_t* chunk = static_cast<uint8_t*>(VORNA_MALLOC_ALIGNED(VORNA_MEMLABEL(File), kDownloadChunkSize, 16));
    if (chunk == nullptr)
        m_ChunkCounter.fetch_sub(1);
    return chunk;
}

void WebArchiveStream::ReturnChunk(uint8_t* chunk)
{
    // Frees the slot that ObtainChunk reserved, so each obtained chunk must come back here exactly
    // once. The pool keeps up to 4 chunks for all streams together.
    m_ChunkCounter.fetch_sub(1);
    DownloadChunkPool& pool = GetDownloadChunkPool();
    Mutex::AutoLock lock(pool.lock);
    if (pool.freeChunks.size() >= kMaxPooledChunks)
        VORNA_FREE(VORNA_MEMLABEL(File), chunk);
    else
        pool.freeChunks.push_back(chunk);
}

// Tops up the last queued chunk before taking a new one, because the worker accepts only full
// chunks until the download is complete. With 131000 bytes used and 200 arriving, 72 fill the old
// chunk and 128 start the next. When no chunk can be had, the remaining bytes are dropped.
void WebArchiveStream::Feed(const uint8_t* bytes, size_t length, bool complete)
{
    size_t placed = 0;
    while (placed < length)
    {
        uint8_t* chunk = nullptr;
        size_t used = 0;
        {
            Mutex::AutoLock lock(m_QueueLock);
            if (!m_Queue.empty() && m_Queue.back().second < kDownloadChunkSize)
            {
                chunk = m_Queue.back().first;
                used = m_Queue.back().second;
                // Taken off the queue while it is filled, so the worker cannot process it half
                // written and the copy needs no lock. It goes back to the tail, which keeps the
                // order as long as one thread feeds at a time.
                m_Queue.pop_back();
            }
        }
        if (chunk == nullptr)
        {
            chunk = ObtainChunk();
            if (chunk == nullptr)
                break;
        }
        size_t run = std::min(kDownloadChunkSize - used, length - placed);
        std::copy(bytes + placed, bytes + placed + run, chunk + used);
        placed += run;
        Mutex::AutoLock lock(m_QueueLock);
        m_Queue.emplace_back(chunk, used + run);
    }
    // Set after the last chunk is queued; ThreadMain relies on this order.
    if (complete)
        m_DownloadComplete.store(true);
}

// ---- Worker ----

void* WebArchiveStream::ThreadMain(void* userData)
{
    WebArchiveStream& self = *static_cast<WebArchiveStream*>(userData);
    while (!self.m_StopRequested.load())
    {
        // Read before the queue is looked at. If it is true, everything is already queued and an
        // empty queue means the end; read afterwards, it could turn true together with a late
        // chunk that would then be missed.
        bool complete = self.m_DownloadComplete.load();
        for (;;)
        {
            uint8_t* chunk = nullptr;
            size_t size = 0;
            {
                Mutex::AutoLock lock(self.m_QueueLock);
                if (self.m_Queue.empty())
                {
                    if (!complete)
                        break;
                    chunk = nullptr;
                }
                else if (self.m_Queue.front().second < kDownloadChunkSize && !complete)
                    break;
                else
                {
                    chunk = self.m_Queue.front().first;
                    // Before completion only full chunks get this far; the last one may be
                    // shorter.
                    size = complete ? self.m_Queue.front().second : kDownloadChunkSize;
                    self.m_Queue.pop_front();
                }
            }
            if (chunk == nullptr)
            {
                self.CompleteAndFinish();
                return nullptr;
            }
            bool succeeded = self.ProcessChunk(chunk, size);
            self.ReturnChunk(chunk);
            if (!succeeded)
                return nullptr;
            if (self.m_StopRequested.load())
                break;
        }
        if (self.m_StopRequested.load())
            break;
        Thread::Sleep(kWaitStep);
    }
    // Reached only after a stop request seen by the loops. The early returns above have finished
    // the stream or recorded its failure themselves.
    Mutex::AutoLock lock(GetActiveStreams().lock);
    if (self.m_FileStream)
        self.m_FileStream->Abort();
    return nullptr;
}

void WebArchiveStream::CreateFileStream()
{
    Mutex::AutoLock lock(GetActiveStreams().lock);
    if (!m_CacheName.empty())
        m_FileStream = CreateDiskCacheFileStream(m_Header.compressed, m_CacheName, m_Version);
    if (!m_FileStream)
    {
        // No cache stream could be made: go on in memory, as after a cache failure in the first chunk.
        m_CacheName.clear();
        if (m_Header.compressed)
            m_FileStream = std::make_unique<CompressedFileStreamMemory>();
        else
            m_FileStream = std::make_unique<UncompressedFileStream>();
    }
    // A stored archive gets its data length from the header: a file size of 5000 and a header of
    // 100 leave 4900.
    if (UncompressedFileStream* stored = dynamic_cast<UncompressedFileStream*>(m_FileStream.get()))
        stored->m_ExpectedSize = static_cast<uint32_t>(m_Header.fileSize - m_Header.headerSize);
    m_FileStream->m_ExpectedCrc = m_ExpectedCrc;
}

// Runs on the worker. The first chunk must hold the whole header, because a parser result that
// asks for more data counts as a failure here too. Returning false ends the worker.
bool WebArchiveStream::ProcessChunk(const uint8_t* bytes, size_t length)
{
    if (!m_HeaderParsed.load())
    {
        if (ParseWebArchiveHeader(m_Header, bytes, bytes + length) != kWebArchiveHeaderComplete)
        {
            m_Error = "Invalid Vorna Web File (Can't parse header).";
            m_Failed.store(true);
            m_StopRequested.store(true);
            return false;
        }
        // Levels are what make a stream ready and take it out of the active list: without any it would
        // stay there, never done.
        if (m_Header.levels.empty())
        {
            m_Error = "Invalid Vorna Web File (Can't read Directory).";
            m_Failed.store(true);
            m_StopRequested.store(true);
            return false;
        }
        // The parser has checked that headerSize does not exceed the bytes given, so the
        // subtraction cannot wrap; a length of 0 is possible.
        bytes += m_Header.headerSize;
        length -= m_Header.headerSize;
        // Set after the header is filled in, so a thread that sees the flag can read the header.
        m_HeaderParsed.store(true);
    }
    bool createdHere = false;
    if (!m_FileStream)
    {
        CreateFileStream();
        createdHere = true;
    }
    m_FileStream->Process(bytes, length);
    if (m_FileStream->m_Error.empty())
        return true;
    // Falls back to memory only when this very chunk created the cached stream: all data so far is
    // still in bytes and can be processed again. Later on, earlier chunks have been returned and
    // cannot be replayed.
    if (createdHere && !m_CacheName.empty())
    {
        m_FileStream->Abort();
        {
            Mutex::AutoLock lock(GetActiveStreams().lock);
            m_FileStream.reset();
            m_CacheName.clear();
        }
        CreateFileStream();
        m_FileStream->Process(bytes, length);
        if (m_FileStream->m_Error.empty())
            return true;
    }
    // The text is stored before the flag, so whoever sees the failure finds its reason.
    m_Error = m_FileStream->m_Error;
    m_Failed.store(true);
    m_FileStream->Abort();
    return false;
}

void WebArchiveStream::CompleteAndFinish()
{
    if (!m_FileStream)
        return;
    if (m_FileStream->GetProcessedSize() != m_FileStream->GetSize() && !m_Failed.load())
    {
        m_Error = "Bad file length.";
        m_Failed.store(true);
        m_Finished.store(true);
        m_FileStream->Abort();
        return;
    }
    m_FileStream->Finish();
    if (!m_FileStream->m_Error.empty())
    {
        m_Error = m_FileStream->m_Error;
        m_Failed.store(true);
    }
    // Set last, after any error, and also when Finish failed; IsDone therefore looks at the
    // failure flag first.
    m_Finished.store(true);
}

// ---- Main thread ----

bool WebArchiveStream::IsDone() const
{
    if (m_Failed.load())
        return true;
    // An expected CRC of 0 means none was asked for, and readiness is enough. Otherwise the whole
    // download must be finished too. Readiness comes from Update, so even a finished stream is not
    // done before the next update.
    if (m_ExpectedCrc == 0 || m_Finished.load())
        return m_Ready.load();
    return false;
}

void WebArchiveStream::Update()
{
    Mutex::AutoLock lock(GetActiveStreams().lock);
    // The file stream is tested before the levels: it is created under this lock after the header
    // is parsed, so its presence means the level table is settled.
    if (m_Failed.load() || !m_FileStream || m_LevelsComplete >= m_Header.levels.size())
        return;
    uint64_t processed = m_FileStream->GetProcessedSize();
    uint32_t n = m_LevelsComplete;
    // With level ends 1000 and 5000 and 3000 bytes processed, n stops at 1. If one level is needed
    // the stream becomes ready, yet it stays in the active list until 5000 is reached.
    while (n < m_Header.levels.size() && m_Header.levels[n].second <= processed)
        ++n;
    if (n == m_LevelsComplete)
        return;
    int kind = m_FileStream->GetKind();
    if (kind == kCompressedFileStreamMemory || kind == kUncompressedFileStreamMemory)
    {
        // While the directory cannot be read, the level count stays as it was, so the next update
        // tries again.
        if (!ReadWebArchiveDirectoryQuiet(*m_FileStream))
            return;
        m_LevelsComplete = n;
    }
    else
    {
        // Other kinds count no level until the worker has finished the whole stream.
        if (!m_Finished.load())
            return;
        m_LevelsComplete = n;
    }
    if (m_LevelsComplete >= m_Header.levelsNeeded)
        m_Ready.store(true);
    if (m_LevelsComplete >= m_Header.levels.size())
        LeaveActiveList();
}

void WebArchiveStream::WaitAndUpdate()
{
    // Blocks until the worker ends, so without a completing Feed, a failure or a stop it keeps
    // waiting. Joining first lets Update see the final state.
    m_Thread.WaitForExit(false);
    Update();
}

void UpdateAllWebArchiveStreams()
{
    ActiveStreams& active = GetActiveStreams();
    Mutex::AutoLock lock(active.lock);
    // Copied: an update may take its stream out of the list.
    std::vector<WebArchiveStream*> streams(active.streams.begin(), active.streams.end());
    for (WebArchiveStream* stream : streams)
        stream->Update();
}

void WebArchiveStream::CleanupAll()
{
    ActiveStreams& active = GetActiveStreams();
    // The list is copied and the lock released before joining, since a worker may need that lock
    // to exit. The streams themselves are not destroyed here.
    std::vector<WebArchiveStream*> streams;
    {
        Mutex::AutoLock lock(active.lock);
        streams.assign(active.streams.begin(), active.streams.end());
    }
    for (WebArchiveStream* stream : streams)
    {
        stream->m_StopRequested.store(true);
        stream->m_Thread.WaitForExit(false);
    }
    DownloadChunkPool& pool = GetDownloadChunkPool();
    Mutex::AutoLock lock(pool.lock);
    for (uint8_t* chunk : pool.freeChunks)
        VORNA_FREE(VORNA_MEMLABEL(File), chunk);
    pool.freeChunks.clear();
}

size_t WebArchiveStream::GetActiveCount()
{
    ActiveStreams& active = GetActiveStreams();
    Mutex::AutoLock lock(active.lock);
    return active.streams.size();
}

size_t WebArchiveStream::GetPooledChunkCount()
{
    DownloadChunkPool& pool = GetDownloadChunkPool();
    Mutex::AutoLock lock(pool.lock);
    return pool.freeChunks.size();
}
