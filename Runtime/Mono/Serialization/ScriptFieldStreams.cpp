// Counts, strings and resource-image arrays of script fields in the binary stream.
//
// Rules kept: a stored count or string length that is negative or cannot fit in the bytes left is refused before
// anything is sized from it: the range check logs the corruption message, the count reads as 0 and the cursor moves
// to the end of the object's data, so later fields read zeros; counts of nested-object arrays are checked against
// the fewest bytes one element takes (at least 1).
#include "Runtime/Mono/Serialization/ScriptFieldStreams.h"
#include "Runtime/Mono/Serialization/ScriptFieldSerialization.h"

namespace
{
// Reports the damage and moves to the end of the data, so that every later value of the object reads as
// zero instead of being taken from the bytes that follow the bad count.
int32_t RefuseCount(CacheReadCursor& cursor, uint64_t needed)
{
    const uint64_t remaining = cursor.GetRemaining();
    cursor.CheckRange(cursor.GetPosition(), needed);
    cursor.Skip(remaining);
    return 0;
}
} // namespace

int32_t ReadScriptCount(BinaryReadTransfer& transfer, int64_t minimumElementBytes)
{
    CacheReadCursor& cursor = transfer.GetCursor();
    int32_t count = 0;
    cursor.Read(count);
    if (count < 0)
        return RefuseCount(cursor, UINT64_MAX);
    const uint64_t needed = static_cast<uint64_t>(count) * static_cast<uint64_t>(minimumElementBytes);
    if (needed > cursor.GetRemaining())
        return RefuseCount(cursor, needed);
    return count;
}

void ReadScriptString(BinaryReadTransfer& transfer, std::string& text)
{
    text.clear();
    if (ConsumeResourceImageArray(transfer, 1))
        return;
    const int32_t length = ReadScriptCount(transfer, 1);
    text.resize(static_cast<size_t>(length));
    if (length != 0)
        transfer.ReadDirect(text.data(), static_cast<uint64_t>(length));
    transfer.Align();
    const size_t end = text.find('\0');
    if (end != std::string::npos)
        text.resize(end);
}

void WriteScriptString(BinaryWriteTransfer& transfer, const std::string& text)
{
    const size_t end = text.find('\0');
    const size_t length = end == std::string::npos ? text.size() : end;
    transfer.GetCursor().Write(static_cast<int32_t>(length));
    transfer.GetCursor().WriteDirect(text.data(), length);
    transfer.Align();
}

bool ConsumeResourceImageArray(BinaryReadTransfer& transfer, int64_t elementSize)
{
    CacheReadCursor& cursor = transfer.GetCursor();
    if (!cursor.HasNextArrayResourceImage())
        return false;
    uint32_t count = 0, offset = 0;
    cursor.Read(count);
    cursor.Read(offset);
    cursor.GetResourceImageData(offset, static_cast<uint64_t>(count) * static_cast<uint64_t>(elementSize));
    cursor.ClearNextArrayResourceImage();
    return true;
}

void WriteDeclaredScriptFields(BinaryWriteTransfer& transfer, const std::vector<DeclaredScriptField>& fields)
{
    CacheWriteCursor& cursor = transfer.GetCursor();
    for (const DeclaredScriptField& field : fields)
    {
        switch (field.kind)
        {
        case DeclaredScriptField::kBool:
        case DeclaredScriptField::kByte:
            cursor.Write(static_cast<uint8_t>(field.integer));
            transfer.Align();
            break;
        case DeclaredScriptField::kInt:
            cursor.Write(static_cast<int32_t>(field.integer));
            break;
        case DeclaredScriptField::kFloat:
            cursor.Write(static_cast<float>(field.real));
            break;
        case DeclaredScriptField::kDouble:
            cursor.Write(field.real);
            break;
        case DeclaredScriptField::kString:
            WriteScriptString(transfer, field.text);
            break;
        case DeclaredScriptField::kFloats:
            for (float value : field.floats)
                cursor.Write(value);
            break;
        case DeclaredScriptField::kObjectReference:
        {
            int32_t instanceID = field.instanceID;
            transfer.TransferPPtr(instanceID);
            break;
        }
        }
    }
}
