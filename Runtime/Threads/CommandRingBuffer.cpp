// The command ring buffer: cursors, publication, wrapping, waiting for space or data, growing.
#include "Runtime/Threads/CommandRingBuffer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "Platform/Host/SystemInfo.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"

namespace
{
// Passes a stream of aligned items from a writer to a reader through one block of memory: an owned
// ring, a growable recording, a read-only view, or a ring in caller memory with its cursors in a
// header. Each side moves a private position up to a private limit and looks at the other side's
// published position and lap only when that limit is passed. Written items become visible with
// PublishWrites, and read space becomes reusable with ReleaseReads. No wrap marker is stored: both
// sides work out the same wrap, so the reader must ask for the same lengths and alignments, in the
// same order, as the writer.
int32_t AlignOffset(int32_t offset, int32_t alignment)
{
    if (alignment <= 1)
        return offset;
    return (offset + alignment - 1) / alignment * alignment;
}

// Every cursor field the other side reads and every waiting flag is a sequentially consistent atomic:
// a publication orders the item bytes before the new position, and an announced wait and the other
// side's publication cannot miss each other. No separate fences are needed.
}

void CommandRingBuffer::Cursor::Clear()
{
    position = 0;
    limit = 0;
    lap = 0;
    publishedPosition.store(0);
    publishedLap.store(0);
}

// Starts as an empty read-only view, so writes are refused and Destroy has no memory to free until
// one of the create calls succeeds.
CommandRingBuffer::CommandRingBuffer()
    : m_Mode(kCommandRingBufferReadOnly), m_Buffer(nullptr), m_Size(0), m_GrowStep(kGrowStep), m_Lock(nullptr),
      m_WriterSemaphore(nullptr), m_ReaderSemaphore(nullptr), m_WriterWaiting(0), m_ReaderWaiting(0),
      m_ReaderWaitTime(0.0), m_WriterWaitTime(0.0)
{
}

CommandRingBuffer::~CommandRingBuffer() { Destroy(); }

void CommandRingBuffer::ClearCursors()
{
    m_Reader.Clear();
    m_Writer.Clear();
}

bool CommandRingBuffer::Create(int32_t mode, int32_t size)
{
    // Checked before Destroy, so a refused call leaves the existing buffer as it was.
    if ((mode != kCommandRingBufferRing && mode != kCommandRingBufferGrowable) || size < 0)
        return false;
    Destroy();
    m_Mode = mode;
    m_Size = size;
    if (size != 0)
        m_Buffer = static_cast<uint8_t*>(AllocateMemory((size_t)size, 16, VORNA_MEMLABEL(GfxDevice), 0, "", __LINE__));
    ClearCursors();
    // The writer may fill the first lap without looking at the reader. The reader's limit stays 0,
    // so its first non-empty read goes through HandleReadOverflow.
    m_Writer.limit = size;
    // A growable buffer has no lock or semaphores, because neither side ever waits in it.
    if (mode == kCommandRingBufferRing)
    {
        m_Lock = new Mutex();
        m_WriterSemaphore = new Semaphore();
        m_ReaderSemaphore = new Semaphore();
    }
    return true;
}

void CommandRingBuffer::CreateView(const void* bytes, int32_t size)
{
    Destroy();
    m_Mode = kCommandRingBufferReadOnly;
    // The const is cast away only for storage: read-only mode refuses writes, and Destroy does not
    // free the bytes. The caller must keep them alive while the view is used.
    m_Buffer = static_cast<uint8_t*>(const_cast<void*>(bytes));
    m_Size = std::max(size, 0);
    ClearCursors();
    m_Reader.limit = m_Size;
}

// Starts a new stream by writing both cursors to the header, whereas AttachOverMemory joins a
// block without changing its header.
bool CommandRingBuffer::CreateOverMemory(void* block, int32_t blockSize)
{
    if (!AttachOverMemory(block, blockSize))
        return false;
    // Every header word is stored atomically: a reader may already be polling the block.
    m_Writer.limit = m_Size;
    StoreSharedCursor(m_Writer, true);
    StoreSharedCursor(m_Reader, false);
    return true;
}

bool CommandRingBuffer::AttachOverMemory(void* block, int32_t blockSize)
{
    // The header is accessed as 32-bit atomic words, so the block must be 4-byte aligned, and it
    // must have room for data after the header.
    if (block == nullptr || (reinterpret_cast<uintptr_t>(block) & 3) != 0 || blockSize <= kCommandRingBufferHeaderBytes)
        return false;
    Destroy();
    m_Mode = kCommandRingBufferCallerMemory;
    m_SharedCursors = static_cast<uint32_t*>(block);
    m_Buffer = static_cast<uint8_t*>(block) + kCommandRingBufferHeaderBytes;
    // Rounded down to a multiple of 4, so 103 data bytes become 100. Both sides must pass the same
    // block size, or they would wrap at different offsets.
    m_Size = (blockSize - kCommandRingBufferHeaderBytes) & ~3;
    ClearCursors();
    m_Writer.limit = m_Size;
    return true;
}

uint32_t* CommandRingBuffer::SharedCursor(bool writer) const
{
    // The reader's cursor comes first in the header and the writer's follows; the byte distance is
    // divided by 4 because the pointer counts words.
    return m_SharedCursors + (writer ? kCommandRingBufferCursorBytes / 4 : 0);
}

void CommandRingBuffer::StoreSharedCursor(const Cursor& cursor, bool writer)
{
    uint32_t* words = SharedCursor(writer);
    // Relaxed order is enough for these three words, since WaitOverMemory reads only words 3 and 4
    // of the other side.
    __atomic_store_n(&words[0], uint32_t(cursor.position), __ATOMIC_RELAXED);
    __atomic_store_n(&words[1], uint32_t(cursor.limit), __ATOMIC_RELAXED);
    __atomic_store_n(&words[2], cursor.lap, __ATOMIC_RELAXED);
    // The position goes out before its lap: a side that reads the lap first and then the position never
    // pairs a new lap with an old position (an old lap with a new position only gives it less room).
    __atomic_store_n(&words[3], uint32_t(cursor.publishedPosition.load()), __ATOMIC_RELEASE);
    __atomic_store_n(&words[4], cursor.publishedLap.load(), __ATOMIC_RELEASE);
}

// The caller-memory counterpart of the two overflow handlers: it wraps if needed, then polls the
// other side's header until the item fits, as there is no semaphore to sleep on. An item longer
// than m_Size would wait forever.
void CommandRingBuffer::WaitOverMemory(Cursor& own, bool writer, int32_t& start, int32_t& end)
{
    // An item is not split across the end. With size 100, start 90 and length 20 it moves to 0..20
    // of the next lap, and both sides skip the last 10 bytes.
    if (end > m_Size)
    {
        end -= start;
        start = 0;
        own.position = 0;
        own.lap += 1;
    }
    const double waitStart = GetMonotonicSeconds();
    const uint32_t* other = SharedCursor(!writer);
    for (int turn = 0;; ++turn)
    {
        // Read the pair so that the position belongs to the lap: lap, position, lap again.
        uint32_t lap, position;
        do
        {
            // The acquire loads pair with the release stores in StoreSharedCursor, so the item
            // bytes behind a position are visible once the position is. A changed lap means the
            // pair may be mixed and is read again.
            lap = __atomic_load_n(&other[4], __ATOMIC_ACQUIRE);
            position = __atomic_load_n(&other[3], __ATOMIC_ACQUIRE);
        } while (__atomic_load_n(&other[4], __ATOMIC_ACQUIRE) != lap);
        // On the same lap the writer has the rest of the buffer; one lap ahead it must stop at the
        // reader's position. Equal positions thus mean empty on the same lap and full one lap
        // apart.
        if (writer)
            own.limit = lap == own.lap ? m_Size : own.lap == lap + 1 ? int32_t(position) : 0;
        else
            own.limit = lap == own.lap ? int32_t(position) : lap == own.lap + 1 ? m_Size : 0;
        if (own.limit >= end)
            break;
        // A short wait spins; a side idle for longer sleeps between looks instead of holding a processor.
        if (turn < 256)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    (writer ? m_WriterWaitTime : m_ReaderWaitTime) += GetMonotonicSeconds() - waitStart;
}

// Neither side may still be using or waiting on the buffer. The mode decides who owns the memory,
// so it is tested before it is reset; a second call then frees nothing.
void CommandRingBuffer::Destroy()
{
    if (m_Mode != kCommandRingBufferReadOnly && m_Mode != kCommandRingBufferCallerMemory)
        FreeMemory(m_Buffer, VORNA_MEMLABEL(GfxDevice));
    m_SharedCursors = nullptr;
    ClearCursors();
    delete m_Lock;
    delete m_WriterSemaphore;
    delete m_ReaderSemaphore;
    m_Lock = nullptr;
    m_WriterSemaphore = nullptr;
    m_ReaderSemaphore = nullptr;
    m_Mode = kCommandRingBufferReadOnly;
    m_Buffer = nullptr;
    m_Size = 0;
    m_GrowStep = kGrowStep;
    m_WriterWaiting.store(0);
    m_ReaderWaiting.store(0);
    m_ReaderWaitTime = 0.0;
    m_WriterWaitTime = 0.0;
}

// Rewinds without freeing, so a growable buffer keeps the size it has reached. Both sides must be
// idle, as the cursors are changed without the lock.
void CommandRingBuffer::Reset()
{
    ClearCursors();
    m_Writer.limit = m_Size;
    if (m_Mode == kCommandRingBufferReadOnly)
        m_Reader.limit = m_Size;
}

int32_t CommandRingBuffer::UsedSize() const
{
    // For a recording this is the number of bytes written so far; in the other modes it is the
    // whole capacity.
    return m_Mode == kCommandRingBufferGrowable ? m_Writer.position : m_Size;
}

// Reserves space and advances the private position; the reader does not learn of it until
// PublishWrites. While the limit holds, no shared state is touched. In growable mode a later call
// may move the buffer, so earlier pointers must not be kept.
void* CommandRingBuffer::GetWriteDataPointer(int32_t length, int32_t alignment)
{
    if (m_Mode == kCommandRingBufferReadOnly || length < 0)
        return nullptr;
    int32_t start = AlignOffset(m_Writer.position, alignment);
    int32_t end = start + length;
    // The handler may change start and end, by wrapping to offset 0, or replace m_Buffer, so the
    // pointer is formed after it.
    if (end > m_Writer.limit)
        HandleWriteOverflow(start, end);
    m_Writer.position = end;
    return m_Buffer + start;
}

// Returns null past the end of a view or recording and leaves the position unmoved; the ring modes
// wait instead. In a ring the bytes stay valid until ReleaseReads, after which the writer may
// reuse them.
const void* CommandRingBuffer::GetReadDataPointer(int32_t length, int32_t alignment)
{
    if (length < 0)
        return nullptr;
    int32_t start = AlignOffset(m_Reader.position, alignment);
    int32_t end = start + length;
    if (end > m_Reader.limit && !HandleReadOverflow(start, end))
        return nullptr;
    m_Reader.position = end;
    return m_Buffer + start;
}

void CommandRingBuffer::WakeIfWaiting(std::atomic<int32_t>& waiting, Semaphore* semaphore)
{
    // The exchange from 1 to 0 lets one caller claim the wake, so an announced wait gets a single
    // signal even when both sides try at once.
    int32_t expected = 1;
    if (waiting.compare_exchange_strong(expected, 0))
        semaphore->Signal();
}

void CommandRingBuffer::PublishCursor(Cursor& cursor, std::atomic<int32_t>& otherWaiting, Semaphore* otherSemaphore)
{
    // Within a lap one atomic store is enough, because the lap the other side pairs with the
    // position has not changed.
    if (cursor.publishedLap.load() == cursor.lap)
        cursor.publishedPosition.store(cursor.position);
    else if (m_Lock != nullptr)
    {
        // A new lap goes out together with its position, so the other side never pairs them wrongly.
        Mutex::AutoLock lock(*m_Lock);
        cursor.publishedPosition.store(cursor.position);
        cursor.publishedLap.store(cursor.lap);
    }
    else
    {
        cursor.publishedPosition.store(cursor.position);
        cursor.publishedLap.store(cursor.lap);
    }
    // Comparing the address tells which half of the header belongs to this cursor.
    if (m_SharedCursors != nullptr)
        StoreSharedCursor(cursor, &cursor == &m_Writer);
    if (otherSemaphore != nullptr)
        WakeIfWaiting(otherWaiting, otherSemaphore);
}

void CommandRingBuffer::PublishWrites() { PublishCursor(m_Writer, m_ReaderWaiting, m_ReaderSemaphore); }

void CommandRingBuffer::ReleaseReads() { PublishCursor(m_Reader, m_WriterWaiting, m_WriterSemaphore); }

void CommandRingBuffer::HandleWriteOverflow(int32_t& start, int32_t& end)
{
    if (m_Mode == kCommandRingBufferGrowable)
    {
        // Grown past the item's end even when its alignment gap lies beyond the old size.
        const int32_t newSize = std::max(m_Size + std::max(m_GrowStep, end - start), end);
        m_Buffer = static_cast<uint8_t*>(
            m_Buffer == nullptr
                ? AllocateMemory((size_t)newSize, 16, VORNA_MEMLABEL(GfxDevice), 0, "", __LINE__)
                : ReallocateMemory(m_Buffer, (size_t)newSize, 16, VORNA_MEMLABEL(GfxDevice), 0, "", __LINE__));
        m_Size = newSize;
        m_Writer.limit = newSize;
        return;
    }
    if (m_Mode == kCommandRingBufferCallerMemory)
        return WaitOverMemory(m_Writer, true, start, end);

    m_Lock->Lock();
    // The tail of the lap is left unused when the item does not fit there; HandleReadOverflow
    // skips it by the same test.
    if (end > m_Size)
    {
        end -= start;
        start = 0;
        m_Writer.position = 0;
        m_Writer.lap += 1;
    }
    for (;;)
    {
        const int32_t readerPosition = m_Reader.publishedPosition.load();
        const uint32_t readerLap = m_Reader.publishedLap.load();
        // With size 1024, a writer on lap 3 that needs end 200 and a reader at 150 on lap 2, the
        // limit is 150 and the writer waits. Once the reader publishes 200 or enters lap 3, it
        // goes on.
        if (readerLap == m_Writer.lap)
            m_Writer.limit = m_Size;
        else if (m_Writer.lap == readerLap + 1)
            m_Writer.limit = readerPosition;
        else
            m_Writer.limit = 0;
        if (m_Writer.limit >= end)
        {
            m_Lock->Unlock();
            return;
        }

        // Announced before the cursors are checked again, so a release in between is seen either
        // by that check or by the reader, which finds the flag set. The lock must be dropped
        // before sleeping, because publishing a new lap takes it.
        m_WriterWaiting.store(1);
        m_Lock->Unlock();
        // The reader may have released between the check and the announcement: then the wait below
        // must not sleep.
        if (m_Reader.publishedPosition.load() != readerPosition || m_Reader.publishedLap.load() != readerLap)
            WakeIfWaiting(m_WriterWaiting, m_WriterSemaphore);
        // Lets a waiting reader look at the cursors again before this side sleeps, so the two do
        // not wait on each other.
        WakeIfWaiting(m_ReaderWaiting, m_ReaderSemaphore);
        const double waitStart = GetMonotonicSeconds();
        // A signal says that something was released, not that it is enough, so the loop works out
        // the limit again.
        m_WriterSemaphore->WaitForSignal();
        m_WriterWaitTime += GetMonotonicSeconds() - waitStart;
        m_Lock->Lock();
    }
}

// Returns false only for views and recordings, which have no other side to wait for; the ring
// modes block until the item has been published.
bool CommandRingBuffer::HandleReadOverflow(int32_t& start, int32_t& end)
{
    if (m_Mode == kCommandRingBufferCallerMemory)
    {
        WaitOverMemory(m_Reader, false, start, end);
        return true;
    }
    if (m_Mode != kCommandRingBufferRing)
    {
        // A view or a recording buffer is read only within the bytes it holds.
        if (m_Mode == kCommandRingBufferGrowable)
            m_Reader.limit = m_Writer.position;
        // For a recording the limit has just been taken from the writer's private position, so its
        // items can be read without PublishWrites.
        return end <= m_Reader.limit;
    }

    m_Lock->Lock();
    if (end > m_Size)
    {
        end -= start;
        start = 0;
        m_Reader.position = 0;
        m_Reader.lap += 1;
    }
    for (;;)
    {
        const int32_t writerPosition = m_Writer.publishedPosition.load();
        const uint32_t writerLap = m_Writer.publishedLap.load();
        // On the same lap the reader stops at the writer's position; if the writer is a lap ahead,
        // the rest of this lap is readable. If the reader wrapped first, the limit is 0 until the
        // writer publishes its new lap.
        if (writerLap == m_Reader.lap)
            m_Reader.limit = writerPosition;
        else if (writerLap == m_Reader.lap + 1)
            m_Reader.limit = m_Size;
        else
            m_Reader.limit = 0;
        if (m_Reader.limit >= end)
        {
            m_Lock->Unlock();
            return true;
        }

        m_ReaderWaiting.store(1);
        m_Lock->Unlock();
        if (m_Writer.publishedPosition.load() != writerPosition || m_Writer.publishedLap.load() != writerLap)
            WakeIfWaiting(m_ReaderWaiting, m_ReaderSemaphore);
        WakeIfWaiting(m_WriterWaiting, m_WriterSemaphore);
        const double waitStart = GetMonotonicSeconds();
        m_ReaderSemaphore->WaitForSignal();
        m_ReaderWaitTime += GetMonotonicSeconds() - waitStart;
        m_Lock->Lock();
    }
}

// Writes the length, then the data in chunks, each followed by a marker and published at once, so
// data larger than the ring can pass while the reader drains it. Length 10 with chunk size 4 gives
// chunks of 4, 4 and 2. Each chunk must fit the ring.
void CommandRingBuffer::WriteChunked(const void* data, int32_t length, int32_t alignment, int32_t chunkSize)
{
    WriteValueType<int32_t>(length);
    // A chunk size of 0 or less would never advance: the data then goes as one chunk.
    if (chunkSize <= 0)
        chunkSize = std::max(length, 1);
    const uint8_t* source = static_cast<const uint8_t*>(data);
    for (int32_t offset = 0; offset < length; offset += chunkSize)
    {
        const int32_t chunk = std::min(chunkSize, length - offset);
        if (void* target = GetWriteDataPointer(chunk, alignment))
            memcpy(target, source + offset, (size_t)chunk);
        WriteValueType<int32_t>(kChunkMarker);
        PublishWrites();
    }
    // For length 0 the loop does not run, and this call is what publishes the length word.
    PublishWrites();
}

// Length, alignment and chunk size must match those given to WriteChunked: the stored length and
// the markers are stepped over, not compared. A null destination consumes the data without
// copying. On false, earlier chunks have already been copied.
bool CommandRingBuffer::ReadChunked(void* destination, int32_t length, int32_t alignment, int32_t chunkSize)
{
    if (GetReadDataPointer(4, 4) == nullptr)
        return false;
    if (chunkSize <= 0)
        chunkSize = std::max(length, 1);
    uint8_t* target = static_cast<uint8_t*>(destination);
    for (int32_t offset = 0; offset < length; offset += chunkSize)
    {
        const int32_t chunk = std::min(chunkSize, length - offset);
        const void* source = GetReadDataPointer(chunk, alignment);
        if (source == nullptr)
            return false;
        if (target != nullptr)
            memcpy(target + offset, source, (size_t)chunk);
        if (GetReadDataPointer(4, 4) == nullptr)
            return false;
        // Hands the chunk's space back before the next one is read, which a writer waiting for
        // room depends on. With length 0 this is not reached, and the length word is released by
        // the caller's next ReleaseReads.
        ReleaseReads();
    }
    return true;
}
