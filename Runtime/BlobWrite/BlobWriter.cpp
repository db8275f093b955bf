// Region placement and offset-pointer writing of the relocatable blob writer.
#include "Runtime/BlobWrite/BlobWriter.h"

#include <algorithm>

#include "Runtime/Log/Log.h"

namespace
{
// Rounds up to a multiple: 13 with alignment 8 gives (13 + 7) / 8 * 8 = 16. An alignment of 0 or 1
// leaves the value alone, which also avoids dividing by zero.
uint64_t RoundUp(uint64_t value, size_t alignment)
{
    if (alignment <= 1)
        return value;
    return (value + alignment - 1) / alignment * alignment;
}

bool TargetHasWideOffsets(int32_t target)
{
    return target == kBlobTargetRunningPlayer || target == 19 || target == 22 || target == 23 || target == 25;
}
}

BlobWriter::BlobWriter(BlobOutput& output, uint32_t transferOptions, int32_t targetPlatform)
    : m_Flags(transferOptions), m_Output(output), m_TargetPlatform(targetPlatform),
      m_WideOffsets(TargetHasWideOffsets(targetPlatform)), m_Swap((transferOptions & kTransferBigEndian) != 0)
{
    (void)m_Null;
}

void BlobWriter::PushRegion(uint64_t size, const void* source, size_t alignment)
{
    // WriteOffsetPointer predicts this start with the same rounding, so the target must be pushed
    // next, with the same alignment and nothing appended in between.
    const uint64_t start = RoundUp(m_Output.size(), alignment);
    m_Regions.push_back(Region{start, 0, source, size});
    // Resizing zeroes both padding and body. It may move the buffer, which is why regions hold
    // positions instead of pointers.
    m_Output.resize(start + size, 0);
    m_RegionPending = false;
}

void BlobWriter::PopRegion()
{
    if (m_Regions.empty())
    {
        ErrorString("BlobWriter: no region to pop");
        return;
    }
    m_Regions.pop_back();
}

bool BlobWriter::WriteBytes(uint64_t position, const uint8_t* bytes, size_t size, bool swap)
{
    // A structure routine whose sizes disagree with its fields must not write past the block.
    if (position > m_Output.size() || m_Output.size() - position < size)
    {
        ErrorString("BlobWriter: write past the end of the output");
        return false;
    }
    uint8_t* out = m_Output.data() + position;
    if (swap)
        std::reverse_copy(bytes, bytes + size, out);
    else
        std::memcpy(out, bytes, size);
    return true;
}

void BlobWriter::WriteOffsetValue(uint64_t position, int64_t value)
{
    uint8_t bytes[8];
    if (m_WideOffsets)
    {
        std::memcpy(bytes, &value, 8);
        WriteBytes(position, bytes, 8, m_Swap);
    }
    else
    {
        const int32_t narrow = static_cast<int32_t>(value);
        std::memcpy(bytes, &narrow, 4);
        WriteBytes(position, bytes, 4, m_Swap);
    }
}

void BlobWriter::WriteOffsetPointer(bool hasTarget, size_t targetAlignment)
{
    m_RegionPending = hasTarget;
    if (m_Regions.empty())
    {
        ErrorString("BlobWriter: offset pointer outside a structure");
        return;
    }
    Region& top = m_Regions.back();
    // The offset counts from the field itself: start 16, cursor 8, output size 50 and alignment 8
    // give 56 - 24 = 32.
    const uint64_t position = top.start + top.cursor;
    const int64_t value =
        hasTarget ? static_cast<int64_t>(RoundUp(m_Output.size(), targetAlignment)) - static_cast<int64_t>(position)
                  : 0;
    WriteOffsetValue(position, value);
    top.cursor += m_WideOffsets ? 8 : 4;
    // For the running player a pointer field takes 16 bytes in all; the second eight are skipped,
    // not written.
    if (IsRunningPlayer())
        top.cursor += 8;
}

void BlobWriter::AlignCursor(size_t alignment)
{
    if (m_Regions.empty())
        return;
    Region& top = m_Regions.back();
    // Alignment applies to the output position, not the cursor: start 12 and cursor 5 with
    // alignment 4 give 20 - 12 = 8.
    top.cursor = RoundUp(top.start + top.cursor, alignment) - top.start;
}

void BlobWriter::WriteField(const uint8_t* bytes, size_t size)
{
    if (m_Regions.empty())
    {
        ErrorString("BlobWriter: field outside a structure");
        return;
    }
    Region& top = m_Regions.back();
    WriteBytes(top.start + top.cursor, bytes, size, m_Swap);
    top.cursor += size;
}
