// Cursors that move the binary transfers over the blocks of a reader or a writer. Values that lie
// inside the locked block are copied inline; block crossings and range failures take the slow path.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "Runtime/Serialize/ResourceImage.h"

class CacheReaderBase;
class CacheWriterBase;

// A block lock that one object's read hands to the next read of the same reader: most objects begin in
// the span where the one before ended, and then neither read locks or unlocks anything.
struct CacheReadLock
{
    int block = -1; // -1: none held
    uint8_t* begin = nullptr;
    uint8_t* spanEnd = nullptr;
};

class CacheReadCursor
{
public:
    // Locks the block of the position, cuts that first block's end to position + size, moves there.
    void Init(CacheReaderBase* reader, uint64_t position, uint64_t size);
    // The same with the reader's cache size and length already known (a serialized file asks for them
    // once, not at every object it reads).
    void Init(CacheReaderBase* reader, uint64_t cacheSize, uint64_t fileLength, uint64_t position, uint64_t size);
    // The same taking over the held lock when the position lies in its span (else the held block is unlocked
    // first); the held lock is empty afterwards. Inline for the usual object, whose whole range lies in the
    // held span and inside the file: its block end, range end and alignment origin then follow from its
    // start and size alone, and no range check can fail.
    void Init(CacheReaderBase* reader, uint64_t cacheSize, uint64_t fileLength, uint64_t position, uint64_t size,
              CacheReadLock& held)
    {
        const uint64_t heldStart = static_cast<uint64_t>(held.block) * cacheSize;
        const uint64_t spanBytes = static_cast<uint64_t>(held.spanEnd - held.begin);
        const uint64_t offset = position - heldStart;
        if (held.block != -1 && position >= heldStart && offset < spanBytes && size <= spanBytes - offset &&
            size <= fileLength && position <= fileLength - size)
        {
            SetRange(reader, cacheSize, fileLength, position, size);
            m_Block = held.block;
            m_BlockBegin = held.begin;
            m_SpanBytes = spanBytes;
            m_Current = held.begin + offset;
            m_BlockEnd = m_Current + size;
            m_RangeEnd = m_BlockEnd;
            m_AlignOrigin = reinterpret_cast<uintptr_t>(m_Current);
            held.block = -1;
            return;
        }
        InitAfterHeld(reader, cacheSize, fileLength, position, size, held);
    }
    void SetPosition(uint64_t position);
    // Inline: the transfers ask for it around every count and alignment of every object.
    uint64_t GetPosition() const
    {
        return static_cast<uint64_t>(m_Current - m_BlockBegin) + static_cast<uint64_t>(m_Block) * m_CacheSize;
    }
    // Range-checks the position, unlocks the block and returns the position.
    uint64_t End()
    {
        const uint64_t position = GetPosition();
        // Inside the range, or already reported: the check would say nothing.
        if (!m_OutOfBounds && (position > m_FileLength || position > m_MaximumPosition || position < m_MinimumPosition))
            CheckRange(position, 0);
        UnlockBlock();
        return position;
    }
    // End, handing the locked block to `held` (for the next object's Init) instead of unlocking it; a block
    // already held there (an inner read's) is unlocked.
    uint64_t End(CacheReadLock& held);

    template <class T>
    void Read(T& value)
    {
        if (m_Current <= m_BlockEnd && static_cast<size_t>(m_BlockEnd - m_Current) >= sizeof(T))
        {
            std::memcpy(&value, m_Current, sizeof(T));
            m_Current += sizeof(T);
        }
        else
            ReadSlow(&value, sizeof(T));
    }
    void ReadByte(uint8_t& value) { Read(value); }
    // Zero-fills the buffer once out of bounds.
    void ReadSlow(void* buffer, uint64_t n);
    // Large reads: what the locked span holds is copied from it, whole blocks after it come straight from
    // the reader into the buffer.
    void ReadDirect(void* buffer, uint64_t n);
    // The contents of `data` become the next n bytes as elements of its type (n a multiple of the size).
    // Bytes inside the locked block are copied once into the container; otherwise it is sized (filled
    // with zeros) and then read with ReadDirect, which gives the same values.
    template <class Container>
    void ReadInto(Container& data, uint64_t n)
    {
        using Element = typename Container::value_type;
        if (m_Current <= m_BlockEnd && static_cast<uint64_t>(m_BlockEnd - m_Current) >= n &&
            reinterpret_cast<uintptr_t>(m_Current) % alignof(Element) == 0)
        {
            const Element* first = reinterpret_cast<const Element*>(m_Current);
            if constexpr (std::is_same_v<Container, std::string>)
            {
                // Sized, then copied over: a length the string already has (names of one length in a row)
                // needs no call into the string's general replace.
                data.resize(static_cast<size_t>(n));
                if (n != 0)
                    std::memcpy(data.data(), first, static_cast<size_t>(n));
            }
            else
                data.assign(first, first + n / sizeof(Element));
            m_Current += n;
            return;
        }
        data.resize(static_cast<size_t>(n / sizeof(Element)));
        if (n != 0)
            ReadDirect(data.data(), n);
    }
    void Skip(uint64_t n);
    // Aligns relative to where the object's bytes begin, as they were written, not to the block: an object
    // inside memory blocks shared with other files (a web archive) may start at any offset. Padding inside
    // the block moves the pointer only, also onto the block's end (an object's trailing padding).
    void Align4()
    {
        // No branch on the padding itself (it follows the lengths of the arrays before, which vary).
        const uint64_t padding = (0 - (reinterpret_cast<uintptr_t>(m_Current) - m_AlignOrigin)) & 3u;
        if (m_Current <= m_BlockEnd && static_cast<uint64_t>(m_BlockEnd - m_Current) >= padding)
            m_Current += padding;
        else if (padding != 0)
            Skip(padding);
    }
    // True when n more bytes lie inside both the locked block and the cursor's range (never once out of
    // bounds): a count of elements that passes needs no further check against the bytes left.
    bool FitsInRange(uint64_t n) const
    {
        const uintptr_t current = reinterpret_cast<uintptr_t>(m_Current);
        const uintptr_t end = reinterpret_cast<uintptr_t>(m_RangeEnd);
        return current <= end && end - current >= n;
    }

    // Logs the out-of-bounds message for each failed test and sets the sticky flag; true when in range.
    bool CheckRange(uint64_t position, uint64_t n);
    bool IsOutOfBounds() const { return m_OutOfBounds; }
    // Bytes left before the highest valid position (0 once out of bounds).
    uint64_t GetRemaining() const
    {
        const uint64_t position = GetPosition();
        if (m_OutOfBounds || position >= m_MaximumPosition)
            return 0;
        return m_MaximumPosition - position;
    }

    void SetResourceImageGroup(const ResourceImageGroup& group) { m_ResourceImageGroup = group; }
    const ResourceImageGroup& GetResourceImageGroup() const { return m_ResourceImageGroup; }
    // Selects one slot of the group for the next array; a slot index outside the group selects none.
    // The selection is kept apart from the image: an empty slot (companion file missing) is still
    // selected, so the array reads its amount and offset and takes the "couldn't be loaded" path.
    void SetNextArrayResourceImage(ActiveResourceImage image);
    bool HasNextArrayResourceImage() const { return m_NextArraySelected; }
    // The selected slot's image; null when none is selected or the slot is empty.
    ResourceImage* GetNextArrayResourceImage() const { return m_NextArrayImage; }
    void ClearNextArrayResourceImage()
    {
        m_NextArraySelected = false;
        m_NextArrayImage = nullptr;
    }
    // Address of [offset, offset + size) in the selected image; null (with a message) when no image is
    // selected, the image holds no data, or the range lies outside it.
    const uint8_t* GetResourceImageData(uint64_t offset, uint64_t size);
    void GetStreamedResourceInfo(uint64_t offset, uint64_t size, StreamedResource& out);

    CacheReaderBase* GetReader() const { return m_Reader; }

private:
    // Init's general case: an object that begins outside the held span or does not end inside it.
    void InitAfterHeld(CacheReaderBase* reader, uint64_t cacheSize, uint64_t fileLength, uint64_t position,
                       uint64_t size, CacheReadLock& held);
    void LockBlock(int block);
    void UnlockBlock();
    // A reader that gave fewer bytes than it announced: logs the corruption message (once) and fails.
    void ReportShortRead(uint64_t end, uint64_t available);
    // An object's read begins: its reader, the reader's figures and the object's byte range.
    void SetRange(CacheReaderBase* reader, uint64_t cacheSize, uint64_t fileLength, uint64_t position, uint64_t size)
    {
        m_Reader = reader;
        m_CacheSize = cacheSize;
        // A reader's length is fixed while it is open; every range check of this object's read compares with it.
        m_FileLength = fileLength;
        m_MinimumPosition = position;
        m_MaximumPosition = position + size;
        m_OutOfBounds = false;
    }
    // The span locked for a block (begin and end as the reader gave them, an end before the begin taken as empty).
    void TakeSpan(int block, uint8_t* begin, uint8_t* end);
    // Init's work once the block of the position is locked: the cut to the range, the first range check.
    void StartInLockedBlock(uint64_t position);
    // After a block is locked or the range check fails: the end of the range in the block and the origin
    // of the alignment.
    void SetBlockLimits(uint64_t blockStart);

    uint8_t* m_Current = nullptr;
    uint8_t* m_BlockBegin = nullptr;
    uint8_t* m_BlockEnd = nullptr;
    // Bytes of the locked span before any cut: [block start, + m_SpanBytes) lies at m_BlockBegin.
    uint64_t m_SpanBytes = 0;
    // min(block end, the highest valid position in the block); null once out of bounds.
    uint8_t* m_RangeEnd = nullptr;
    // The address that an object offset of 0 would have in the locked block (modulo 2^64): the current
    // offset from the object's start is m_Current - m_AlignOrigin.
    uintptr_t m_AlignOrigin = 0;
    CacheReaderBase* m_Reader = nullptr;
    int m_Block = -1;
    uint64_t m_CacheSize = 0;
    uint64_t m_FileLength = 0; // the reader's, taken at Init
    uint64_t m_MinimumPosition = 0;
    uint64_t m_MaximumPosition = 0;
    bool m_OutOfBounds = false;
    bool m_NextArraySelected = false;
    // May be null while selected.
    ResourceImage* m_NextArrayImage = nullptr;
    ResourceImageGroup m_ResourceImageGroup;
};

class CacheWriteCursor
{
public:
    void Init(CacheWriterBase* writer);

    template <class T>
    void Write(const T& value)
    {
        // Strictly below the end: a value that exactly fills the block moves on through the slow path.
        if (m_Current + sizeof(T) < m_BlockEnd)
        {
            std::memcpy(m_Current, &value, sizeof(T));
            m_Current += sizeof(T);
        }
        else
            WriteSlow(&value, sizeof(T));
    }
    void WriteByte(uint8_t value) { Write(value); }
    void WriteSlow(const void* source, uint64_t n);
    void WriteDirect(const void* source, uint64_t n);
    void Align4();
    uint64_t GetPosition() const;
    // Unlocks the block and hands the position to the writer as the final size.
    bool CompleteWriting();

private:
    uint8_t* m_Current = nullptr;
    uint8_t* m_BlockBegin = nullptr;
    uint8_t* m_BlockEnd = nullptr;
    int m_Block = -1;
    CacheWriterBase* m_Writer = nullptr;
    uint64_t m_CacheSize = 0;
};
