// Out-of-line parts of the binary read and write transfers.
//
// Rules kept: counts from the file (objects, externals, array elements, string lengths, typeless sizes) are checked
// against the bytes left before anything is reserved; one that cannot fit is a range failure (logged, read as 0).
#include "Runtime/Serialize/BinaryTransfer.h"

#include "Runtime/Serialize/ReferenceResolution.h"

int32_t BinaryReadTransfer::CheckCount(int32_t count, uint64_t minimumElementSize)
{
    if (count < 0)
    {
        m_Cache.CheckRange(m_Cache.GetPosition(), UINT64_MAX);
        return 0;
    }
    const uint64_t needed = uint64_t(count) * minimumElementSize;
    if (needed > m_Cache.GetRemaining())
    {
        m_Cache.CheckRange(m_Cache.GetPosition(), needed);
        return 0;
    }
    return count;
}

void BinaryReadTransfer::TransferString(std::string& data)
{
    const int32_t length = ReadCount(1);
    m_Cache.ReadInto(data, static_cast<uint64_t>(length));
}

void BinaryReadTransfer::TransferTypelessSize(uint32_t& size)
{
    m_Cache.Read(size);
    if (size > m_Cache.GetRemaining())
    {
        m_Cache.CheckRange(m_Cache.GetPosition(), size);
        size = 0;
    }
}

void BinaryReadTransfer::TransferTypelessData(uint32_t n, void* buffer)
{
    if (n == 0)
        return;
    if (buffer != nullptr)
        m_Cache.ReadDirect(buffer, n);
    else
        m_Cache.Skip(n);
    m_Cache.Align4();
}

void BinaryReadTransfer::TransferStreamedResource(StreamedResource& record)
{
    uint32_t amount = 0, offset = 0;
    m_Cache.Read(amount);
    m_Cache.Read(offset);
    m_Cache.GetStreamedResourceInfo(offset, amount, record);
    m_Cache.ClearNextArrayResourceImage();
}

void BinaryReadTransfer::TransferPPtr(int32_t& instanceID)
{
    int32_t fileID = 0, pathID = 0;
    m_Cache.Read(fileID);
    m_Cache.Read(pathID);
    if (m_Options & kReadWriteFromSerializedFile)
        instanceID = SerializedReferenceToInstanceID(fileID, pathID);
    else
        instanceID = fileID;
}

void BinaryWriteTransfer::TransferPPtr(int32_t& instanceID)
{
    int32_t fileID = instanceID, pathID = 0;
    if (m_Options & kReadWriteFromSerializedFile)
        InstanceIDToSerializedReference(instanceID, fileID, pathID);
    m_Cache.Write(fileID);
    m_Cache.Write(pathID);
}
