// Read and write cursors over block readers and writers.
#include "Runtime/Serialize/CacheCursors.h"

#include <algorithm>
#include <cstdio>

#include "Runtime/Log/Log.h"
#include "Runtime/Serialize/CacheReader.h"

void CacheReadCursor::TakeSpan(int block, uint8_t* begin, uint8_t* end)
{
    m_Block = block;
    m_BlockBegin = begin;
    m_BlockEnd = end < begin ? begin : end;
    m_SpanBytes = static_cast<uint64_t>(m_BlockEnd - m_BlockBegin);
}

void CacheReadCursor::LockBlock(int block)
{
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    m_Reader->LockCacheSpan(block, &begin, &end);
    TakeSpan(block, begin, end);
    m_Current = m_BlockBegin;
    SetBlockLimits(static_cast<uint64_t>(block) * m_CacheSize);
}

void CacheReadCursor::SetBlockLimits(uint64_t blockStart)
{
    m_AlignOrigin = reinterpret_cast<uintptr_t>(m_BlockBegin) + static_cast<uintptr_t>(m_MinimumPosition - blockStart);
    const uint64_t blockBytes = static_cast<uint64_t>(m_BlockEnd - m_BlockBegin);
    if (m_OutOfBounds)
        m_RangeEnd = nullptr;
    else if (m_MaximumPosition <= blockStart)
        m_RangeEnd = m_BlockBegin;
    else if (m_MaximumPosition - blockStart < blockBytes)
        m_RangeEnd = m_BlockBegin + (m_MaximumPosition - blockStart);
    else
        m_RangeEnd = m_BlockEnd;
}

void CacheReadCursor::UnlockBlock()
{
    if (m_Block != -1)
        m_Reader->UnlockCacheBlock(m_Block);
    m_Block = -1;
}

void CacheReadCursor::Init(CacheReaderBase* reader, uint64_t position, uint64_t size)
{
    Init(reader, reader->GetCacheSize(), reader->GetFileLength(), position, size);
}

void CacheReadCursor::Init(CacheReaderBase* reader, uint64_t cacheSize, uint64_t fileLength, uint64_t position,
                           uint64_t size)
{
    SetRange(reader, cacheSize, fileLength, position, size);
    const int block = m_CacheSize == 0 ? 0 : static_cast<int>(position / m_CacheSize);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    m_Reader->LockCacheSpan(block, &begin, &end);
    TakeSpan(block, begin, end);
    StartInLockedBlock(position);
}

void CacheReadCursor::InitAfterHeld(CacheReaderBase* reader, uint64_t cacheSize, uint64_t fileLength,
                                    uint64_t position, uint64_t size, CacheReadLock& held)
{
    if (held.block != -1)
    {
        const uint64_t heldStart = static_cast<uint64_t>(held.block) * cacheSize;
        if (position >= heldStart && position - heldStart < static_cast<uint64_t>(held.spanEnd - held.begin))
        {
            SetRange(reader, cacheSize, fileLength, position, size);
            TakeSpan(held.block, held.begin, held.spanEnd);
            held.block = -1;
            StartInLockedBlock(position);
            return;
        }
        reader->UnlockCacheBlock(held.block);
        held.block = -1;
    }
    Init(reader, cacheSize, fileLength, position, size);
}

void CacheReadCursor::StartInLockedBlock(uint64_t position)
{
    const uint64_t blockStart = static_cast<uint64_t>(m_Block) * m_CacheSize;
    if (m_MaximumPosition >= blockStart &&
        m_MaximumPosition - blockStart < static_cast<uint64_t>(m_BlockEnd - m_BlockBegin))
        m_BlockEnd = m_BlockBegin + (m_MaximumPosition - blockStart);
    // SetPosition's work, its block being the one locked (one division per object read, not two); the check
    // says nothing for a start inside the file and a range that does not wrap.
    if (position > m_FileLength || m_MaximumPosition < position)
        CheckRange(position, 0);
    m_Current = m_BlockBegin + (position - blockStart);
    SetBlockLimits(blockStart);
}

uint64_t CacheReadCursor::End(CacheReadLock& held)
{
    const uint64_t position = GetPosition();
    if (!m_OutOfBounds && (position > m_FileLength || position > m_MaximumPosition || position < m_MinimumPosition))
        CheckRange(position, 0);
    if (m_Block != -1)
    {
        if (held.block != -1)
            m_Reader->UnlockCacheBlock(held.block);
        held.block = m_Block;
        held.begin = m_BlockBegin;
        held.spanEnd = m_BlockBegin + m_SpanBytes;
    }
    m_Block = -1;
    return position;
}

void CacheReadCursor::SetPosition(uint64_t position)
{
    CheckRange(position, 0);
    if (m_Block != -1)
    {
        // Inside the locked span (which may hold the blocks after the locked one): only the pointer moves.
        const uint64_t blockStart = static_cast<uint64_t>(m_Block) * m_CacheSize;
        if (position >= blockStart && position - blockStart < m_SpanBytes)
        {
            m_Current = m_BlockBegin + (position - blockStart);
            return;
        }
    }
    const int block = m_CacheSize == 0 ? 0 : static_cast<int>(position / m_CacheSize);
    if (block != m_Block)
    {
        UnlockBlock();
        LockBlock(block);
    }
    m_Current = m_BlockBegin + (position - static_cast<uint64_t>(block) * m_CacheSize);
}

void CacheReadCursor::ReportShortRead(uint64_t end, uint64_t available)
{
    if (m_OutOfBounds)
        return;
    const std::string path = m_Reader->GetPathName();
    char message[1024];
    std::snprintf(message, sizeof(message),
                  "The file '%s' is corrupted! Remove it and launch vorna again!\n[Position out of bounds! %zu > %zu]",
                  path.c_str(), static_cast<size_t>(end), static_cast<size_t>(available));
    LogMessage(message, 0, "", 0, LogModeError | LogModeFatal);
    m_OutOfBounds = true;
    m_RangeEnd = nullptr;
}

bool CacheReadCursor::CheckRange(uint64_t position, uint64_t n)
{
    if (m_OutOfBounds)
        return false;
    // Done in 64 bits; a count near the top of the range cannot wrap past the limits.
    const uint64_t end = position + n < position ? UINT64_MAX : position + n;
    auto report = [&](uint64_t limit, const char* relation)
    {
        // The path is asked for only here: every block change checks its range.
        const std::string path = m_Reader->GetPathName();
        char message[1024];
        std::snprintf(
            message, sizeof(message),
            "The file '%s' is corrupted! Remove it and launch vorna again!\n[Position out of bounds! %zu %s %zu]",
            path.c_str(), static_cast<size_t>(end), relation, static_cast<size_t>(limit));
        LogMessage(message, 0, "", 0, LogModeError | LogModeFatal);
        m_OutOfBounds = true;
        m_RangeEnd = nullptr;
    };
    if (end > m_FileLength)
        report(m_FileLength, ">");
    if (end > m_MaximumPosition)
        report(m_MaximumPosition, ">");
    if (position < m_MinimumPosition)
        report(m_MinimumPosition, "<");
    return !m_OutOfBounds;
}

void CacheReadCursor::ReadSlow(void* buffer, uint64_t n)
{
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint64_t position = GetPosition();
    if (!CheckRange(position, n))
    {
        std::memset(out, 0, n);
        return;
    }
    while (n > 0)
    {
        if (m_Current < m_BlockBegin || m_Current >= m_BlockEnd)
            SetPosition(position);
        const uint64_t available = m_Current < m_BlockEnd ? static_cast<uint64_t>(m_BlockEnd - m_Current) : 0;
        if (available == 0)
        {
            // The reader gave fewer bytes than it announced (a file cut short since it was opened): never
            // read past its block.
            std::memset(out, 0, n);
            ReportShortRead(position + n, position);
            return;
        }
        const uint64_t chunk = std::min(available, n);
        std::memcpy(out, m_Current, chunk);
        m_Current += chunk;
        out += chunk;
        n -= chunk;
        position += chunk;
    }
}

void CacheReadCursor::ReadDirect(void* buffer, uint64_t n)
{
    if (m_Current <= m_BlockEnd && static_cast<uint64_t>(m_BlockEnd - m_Current) >= n)
    {
        if (n != 0)
            std::memcpy(buffer, m_Current, n);
        m_Current += n;
        return;
    }
    uint8_t* out = static_cast<uint8_t*>(buffer);
    const uint64_t start = GetPosition();
    if (!CheckRange(start, n))
    {
        std::memset(out, 0, n);
        return;
    }
    // A reader that gives fewer bytes than it announced (a file cut short since it was opened) fails the
    // whole read: zeros, and the position where the read began.
    const uint64_t total = n;
    auto fail = [&]
    {
        std::memset(buffer, 0, total);
        SetPosition(start);
    };
    uint64_t position = start;
    // What the locked span holds is copied from it; when that ends at a block boundary, the whole blocks
    // after it come straight from the reader into the buffer (one copy, the cache left as it is), and the
    // tail through the tail's block, which the reads after the array go on in.
    if (m_Current >= m_BlockBegin && m_Current < m_BlockEnd)
    {
        const uint64_t chunk = std::min(n, static_cast<uint64_t>(m_BlockEnd - m_Current));
        std::memcpy(out, m_Current, chunk);
        m_Current += chunk;
        out += chunk;
        n -= chunk;
        position += chunk;
    }
    const uint64_t offsetInBlock = m_CacheSize == 0 ? 0 : position % m_CacheSize;
    if (offsetInBlock != 0 && n != 0)
    {
        const uint64_t chunk = std::min(n, m_CacheSize - offsetInBlock);
        ReadSlow(out, chunk);
        if (m_OutOfBounds)
            return fail();
        out += chunk;
        n -= chunk;
        position += chunk;
    }
    const uint64_t whole = m_CacheSize == 0 ? 0 : n / m_CacheSize * m_CacheSize;
    if (whole != 0)
    {
        const uint64_t got = m_Reader->DirectRead(out, position, whole);
        if (got < whole)
        {
            ReportShortRead(position + whole, position + got);
            return fail();
        }
        out += whole;
        n -= whole;
        position += whole;
        SetPosition(position);
    }
    while (n > 0)
    {
        const uint64_t chunk = std::min(n, m_CacheSize);
        ReadSlow(out, chunk);
        if (m_OutOfBounds)
            return fail();
        out += chunk;
        n -= chunk;
    }
}

void CacheReadCursor::Skip(uint64_t n)
{
    // Landing on the block's end needs no new block: the next read past it takes the slow path.
    if (m_Current <= m_BlockEnd && static_cast<uint64_t>(m_BlockEnd - m_Current) >= n)
        m_Current += n;
    else
        SetPosition(GetPosition() + n);
}

void CacheReadCursor::SetNextArrayResourceImage(ActiveResourceImage image)
{
    m_NextArraySelected = image >= 0 && image < kResourceImageCount;
    m_NextArrayImage = m_NextArraySelected ? m_ResourceImageGroup.resourceImages[image] : nullptr;
}

const uint8_t* CacheReadCursor::GetResourceImageData(uint64_t offset, uint64_t size)
{
    if (m_NextArrayImage == nullptr)
    {
        ErrorString("Resource image for '" + m_Reader->GetPathName() + "' couldn't be loaded!");
        return nullptr;
    }
    // The amount and offset come from the file: a range outside the image is refused, not read.
    if (m_NextArrayImage->GetData() == nullptr || offset > m_NextArrayImage->GetSize() ||
        size > m_NextArrayImage->GetSize() - offset)
    {
        ErrorString("Resource image for '" + m_Reader->GetPathName() + "' couldn't be loaded!");
        return nullptr;
    }
    return m_NextArrayImage->GetData() + offset;
}

void CacheReadCursor::GetStreamedResourceInfo(uint64_t offset, uint64_t size, StreamedResource& out)
{
    out.offset = offset;
    out.size = size;
    out.path = m_NextArrayImage != nullptr ? m_NextArrayImage->GetPath() : std::string();
}

// ---- Writing ----

void CacheWriteCursor::Init(CacheWriterBase* writer)
{
    m_Writer = writer;
    m_CacheSize = writer->GetCacheSize();
    m_Block = 0;
    writer->LockCacheBlock(0, &m_BlockBegin, &m_BlockEnd);
    m_Current = m_BlockBegin;
}

uint64_t CacheWriteCursor::GetPosition() const
{
    return static_cast<uint64_t>(m_Current - m_BlockBegin) + static_cast<uint64_t>(m_Block) * m_CacheSize;
}

void CacheWriteCursor::WriteSlow(const void* source, uint64_t n)
{
    const uint8_t* in = static_cast<const uint8_t*>(source);
    while (true)
    {
        const uint64_t room = static_cast<uint64_t>(m_BlockEnd - m_Current);
        const uint64_t chunk = std::min(room, n);
        if (chunk != 0)
            std::memcpy(m_Current, in, chunk);
        m_Current += chunk;
        in += chunk;
        n -= chunk;
        if (m_Current == m_BlockEnd)
        {
            const uint64_t position = GetPosition();
            m_Writer->UnlockCacheBlock(m_Block);
            m_Block = static_cast<int>(position / m_CacheSize);
            m_Writer->LockCacheBlock(m_Block, &m_BlockBegin, &m_BlockEnd);
            m_Current = m_BlockBegin + (position - static_cast<uint64_t>(m_Block) * m_CacheSize);
        }
        if (n == 0)
            return;
    }
}

void CacheWriteCursor::WriteDirect(const void* source, uint64_t n)
{
    if (m_Current + n < m_BlockEnd)
    {
        if (n != 0)
            std::memcpy(m_Current, source, n);
        m_Current += n;
        return;
    }
    const uint8_t* in = static_cast<const uint8_t*>(source);
    while (n > 0)
    {
        const uint64_t chunk = std::min(n, m_CacheSize);
        WriteSlow(in, chunk);
        in += chunk;
        n -= chunk;
    }
}

void CacheWriteCursor::Align4()
{
    const uint64_t offset = static_cast<uint64_t>(m_Current - m_BlockBegin);
    const uint64_t padding = ((offset + 3) & ~uint64_t(3)) - offset;
    for (uint64_t i = 0; i < padding; ++i)
        WriteByte(0);
}

bool CacheWriteCursor::CompleteWriting()
{
    const uint64_t position = GetPosition();
    m_Writer->UnlockCacheBlock(m_Block);
    return m_Writer->CompletedWriting(position);
}
