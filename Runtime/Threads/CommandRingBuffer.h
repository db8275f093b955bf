// A byte stream from one writer thread to one reader thread over a ring that both sides advance
// without locking; also a growable recording buffer and a read-only view over recorded bytes.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

class Mutex;
class Semaphore;

enum CommandRingBufferMode : int32_t
{
    kCommandRingBufferRing = 0,     // between two threads; blocks when full (writer) or empty (reader)
    kCommandRingBufferReadOnly = 1, // a view over bytes owned by someone else; never blocks
    kCommandRingBufferGrowable = 2, // a recording buffer that grows; never blocks
    kCommandRingBufferCallerMemory = 3, // a ring over caller memory that holds both cursors; no locks
};

// Layout of the memory of a caller-memory ring: the reader's cursor, the writer's cursor (five UInt32
// each: position, limit, lap, published position, published lap), then the data area.
constexpr int32_t kCommandRingBufferCursorBytes = 20;
constexpr int32_t kCommandRingBufferHeaderBytes = 2 * kCommandRingBufferCursorBytes;

// Items are placed at offsets raised to a multiple of their alignment and never straddle the end of
// the ring: an item that does not fit before the end starts at offset 0 of the next lap. The writer
// owns the write side, the reader the read side; nothing written is visible to the reader before
// PublishWrites, and nothing read is given back to the writer before ReleaseReads.
// In ring mode a side waits only for what the other side published, so: the writer publishes and
// the reader releases before holding back more than the ring's free space, and an item with its
// alignment gap stays within half the ring (a wrapped item must fit before the reader's position).
class CommandRingBuffer
{
public:
    // Size of the graphics device client's ring.
    static constexpr int32_t kDefaultRingSize = 0x800000;
    static constexpr int32_t kGrowStep = 8192;
    // Follows each chunk of a chunked transfer.
    static constexpr int32_t kChunkMarker = 1234;

    CommandRingBuffer();
    ~CommandRingBuffer();
    CommandRingBuffer(const CommandRingBuffer&) = delete;
    CommandRingBuffer& operator=(const CommandRingBuffer&) = delete;

    // Mode kCommandRingBufferRing or kCommandRingBufferGrowable; the data area is allocated under the
    // graphics label unless size is 0. False for any other mode or a negative size.
    bool Create(int32_t mode, int32_t size);
    // Read-only view over `size` bytes that stay owned by the caller.
    void CreateView(const void* bytes, int32_t size);
    // A ring over `blockSize` bytes of caller memory laid out as above (4-aligned, more than the header):
    // the writer's side zeroes both cursors; a reader attaches to a block its writer set up. The two
    // sides may be two objects, on two threads; each waits for the other by polling the cursors in the
    // block (there is no lock or semaphore to wait on). False for a block that cannot hold the layout.
    bool CreateOverMemory(void* block, int32_t blockSize);
    bool AttachOverMemory(void* block, int32_t blockSize);
    // Back to the default state (an empty view); frees an owned data area.
    void Destroy();
    // Empties the buffer for reuse: both cursors to 0, the writer may fill the whole size.
    void Reset();

    // Bytes recorded in a growable buffer; the size otherwise.
    int32_t UsedSize() const;
    uint8_t* Data() const { return m_Buffer; }
    int32_t GetSize() const { return m_Size; }
    int32_t GetMode() const { return m_Mode; }

    // Writer side. Returns where to copy `length` bytes; may wait for space (ring) or grow (growable).
    // Null for a read-only view.
    void* GetWriteDataPointer(int32_t length, int32_t alignment = 4);
    template <class T>
    void WriteValueType(const T& value, int32_t alignment = 4)
    {
        if (void* target = GetWriteDataPointer((int32_t)sizeof(T), alignment))
            memcpy(target, &value, sizeof(T));
    }
    // A length item, then per chunk of at most chunkSize bytes the chunk, the marker and a publication.
    void WriteChunked(const void* data, int32_t length, int32_t alignment, int32_t chunkSize);
    void PublishWrites();

    // Reader side. Returns where the next `length` bytes are; may wait for data (ring). Null when a
    // view or a recording buffer holds fewer bytes than asked for.
    const void* GetReadDataPointer(int32_t length, int32_t alignment = 4);
    template <class T>
    T ReadValueType(int32_t alignment = 4)
    {
        T value{};
        if (const void* source = GetReadDataPointer((int32_t)sizeof(T), alignment))
            memcpy(&value, source, sizeof(T));
        return value;
    }
    // Mirrors WriteChunked; a null destination skips the bytes. The caller's length governs. False when
    // a view or recording buffer ended early.
    bool ReadChunked(void* destination, int32_t length, int32_t alignment, int32_t chunkSize);
    void ReleaseReads();

    // Ring mode: true from the moment that side has found too little room (writer) or data (reader) and
    // is about to sleep, until the other side wakes it. Any thread may ask.
    bool IsWriterWaiting() const { return m_WriterWaiting.load() != 0; }
    bool IsReaderWaiting() const { return m_ReaderWaiting.load() != 0; }
    // Seconds each side spent blocked; each is written by its own side only.
    double GetReaderWaitTime() const { return m_ReaderWaitTime; }
    double GetWriterWaitTime() const { return m_WriterWaitTime; }
    // Each called by the side whose time it is (a frame's statistics start from zero).
    void ResetReaderWaitTime() { m_ReaderWaitTime = 0.0; }
    void ResetWriterWaitTime() { m_WriterWaitTime = 0.0; }

private:
    struct alignas(64) Cursor
    {
        // Working fields: owned by one side.
        int32_t position = 0;
        int32_t limit = 0;
        uint32_t lap = 0;
        // What the other side may see.
        std::atomic<int32_t> publishedPosition{0};
        std::atomic<uint32_t> publishedLap{0};

        void Clear();
    };

    void HandleWriteOverflow(int32_t& start, int32_t& end);
    bool HandleReadOverflow(int32_t& start, int32_t& end);
    void PublishCursor(Cursor& cursor, std::atomic<int32_t>& otherWaiting, Semaphore* otherSemaphore);
    static void WakeIfWaiting(std::atomic<int32_t>& waiting, Semaphore* semaphore);
    void ClearCursors();
    // Caller-memory mode: the cursor words of a side in the block, and the polling waits.
    uint32_t* SharedCursor(bool writer) const;
    void StoreSharedCursor(const Cursor& cursor, bool writer);
    void WaitOverMemory(Cursor& own, bool writer, int32_t& start, int32_t& end);

    int32_t m_Mode;
    uint32_t* m_SharedCursors = nullptr; // caller-memory mode: the block's two cursors
    uint8_t* m_Buffer;
    int32_t m_Size;
    int32_t m_GrowStep;
    Cursor m_Reader;
    Cursor m_Writer;
    // Ring mode only: guards publishing a wrap and the wait decisions.
    Mutex* m_Lock;
    Semaphore* m_WriterSemaphore;
    Semaphore* m_ReaderSemaphore;
    // Non-zero while that side is about to sleep or sleeps; cleared by whoever signals it.
    std::atomic<int32_t> m_WriterWaiting;
    std::atomic<int32_t> m_ReaderWaiting;
    double m_ReaderWaitTime;
    double m_WriterWaitTime;
};
