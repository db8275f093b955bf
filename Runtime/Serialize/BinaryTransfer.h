// The binary read and write transfers: class transfer routines visit their fields through these, and
// the visits' order and widths are the binary form (little-endian, aligned only where asked).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Serialize/CacheCursors.h"
#include "Runtime/Serialize/SerializeTraits.h"

class BinaryReadTransfer
{
public:
    explicit BinaryReadTransfer(uint32_t options = 0) : m_Options(options) {}

    bool IsReading() const { return true; }
    bool IsWriting() const { return false; }
    bool IsRemapping() const { return false; }
    uint32_t GetFlags() const { return m_Options; }
    void SetVersion(int) {}
    CacheReadCursor& GetCursor() { return m_Cache; }

    template <class T>
    void Transfer(T& data, const char* name, int metaFlags = 0);

    void Align() { m_Cache.Align4(); }
    void ReadDirect(void* buffer, uint64_t n) { m_Cache.ReadDirect(buffer, n); }

    // A size larger than the bytes left is a damaged stream: it is logged and read as 0.
    void TransferTypeless(uint32_t* size, const char*, int = 0) { TransferTypelessSize(*size); }
    void TransferTypelessSize(uint32_t& size);
    // Reads n bytes into the buffer, or skips them when it is null, then aligns; n == 0 does nothing.
    void TransferTypelessData(uint32_t n, void* buffer);

    // The next array (only that one) comes from this resource image of the file.
    void SetNextArrayResourceImage(ActiveResourceImage image) { m_Cache.SetNextArrayResourceImage(image); }
    // An array or streamed block kept in the path-only image: its amount and offset become the record.
    void TransferStreamedResource(StreamedResource& record);

    // A persistent reference: two Int32. Without option 0x1 they are the instance id and 0.
    void TransferPPtr(int32_t& instanceID);

private:
    // Every call inside is inlined: an array's count, checks and copy are the whole work of reading it.
    template <class T>
    __attribute__((flatten)) void TransferVector(std::vector<T>& data);
    __attribute__((flatten)) void TransferString(std::string& data);
    // Reads an element count; a negative count or one that cannot fit in the bytes left is reported
    // through the range check and gives 0. A count whose bytes lie in the locked block passes at once.
    int32_t ReadCount(uint64_t minimumElementSize)
    {
        int32_t count = 0;
        m_Cache.Read(count);
        if (count >= 0 && m_Cache.FitsInRange(uint64_t(count) * minimumElementSize))
            return count;
        return CheckCount(count, minimumElementSize);
    }
    int32_t CheckCount(int32_t count, uint64_t minimumElementSize);

    uint32_t m_Options;
    void* m_Reserved = nullptr;
    CacheReadCursor m_Cache;
};

class BinaryWriteTransfer
{
public:
    BinaryWriteTransfer(uint32_t options = 0, int targetPlatform = -2)
        : m_Options(options), m_TargetPlatform(targetPlatform)
    {
    }

    bool IsReading() const { return false; }
    bool IsWriting() const { return true; }
    bool IsRemapping() const { return false; }
    uint32_t GetFlags() const { return m_Options; }
    int GetTargetPlatform() const { return m_TargetPlatform; }
    void SetVersion(int) {}
    CacheWriteCursor& GetCursor() { return m_Cache; }

    template <class T>
    void Transfer(T& data, const char* name, int metaFlags = 0);

    void Align() { m_Cache.Align4(); }

    void TransferTypeless(uint32_t* size, const char*, int = 0) { TransferTypelessSize(*size); }
    void TransferTypelessSize(uint32_t size) { m_Cache.Write(size); }
    // Writes the bytes, then aligns, also when n is 0.
    void TransferTypelessData(uint32_t n, const void* source)
    {
        m_Cache.WriteDirect(source, n);
        m_Cache.Align4();
    }
    void SetNextArrayResourceImage(ActiveResourceImage) {}
    void TransferPPtr(int32_t& instanceID);

private:
    uint32_t m_Options;
    void* m_Reserved = nullptr;
    CacheWriteCursor m_Cache;
    int m_TargetPlatform;
};

// ---- Template members ----

template <class T>
void BinaryReadTransfer::Transfer(T& data, const char*, int metaFlags)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        // A damaged byte other than 0 or 1 must not become an invalid bool.
        uint8_t byte = 0;
        m_Cache.Read(byte);
        data = byte != 0;
    }
    else if constexpr (IsPlainSerializable<T>::value)
        m_Cache.Read(data);
    else if constexpr (std::is_same_v<T, std::string>)
        TransferString(data);
    else if constexpr (IsSerializeVector<T>::value)
        TransferVector(data);
    else
        data.Transfer(*this);
    if (metaFlags & kAlignBytesFlag)
        Align();
}

template <class T>
void BinaryReadTransfer::TransferVector(std::vector<T>& data)
{
    using Element = typename std::vector<T>::value_type;
    if constexpr (IsPlainSerializable<Element>::value)
    {
        if (m_Cache.HasNextArrayResourceImage())
        {
            uint32_t amount = 0, offset = 0;
            m_Cache.Read(amount);
            m_Cache.Read(offset);
            const uint8_t* bytes = m_Cache.GetResourceImageData(offset, uint64_t(amount) * sizeof(Element));
            m_Cache.ClearNextArrayResourceImage();
            data.clear();
            if (bytes == nullptr)
                return;
            data.resize(amount);
            if (amount != 0)
                std::memcpy(data.data(), bytes, uint64_t(amount) * sizeof(Element));
            return;
        }
        const int32_t count = ReadCount(sizeof(Element));
        m_Cache.ReadInto(data, uint64_t(count) * sizeof(Element));
    }
    else
    {
        const int32_t count = ReadCount(1);
        data.resize(static_cast<size_t>(count));
        for (Element& element : data)
            Transfer(element, "data");
    }
}

template <class T>
void BinaryWriteTransfer::Transfer(T& data, const char*, int metaFlags)
{
    if constexpr (IsPlainSerializable<T>::value)
        m_Cache.Write(data);
    else if constexpr (std::is_same_v<T, std::string>)
    {
        const int32_t length = static_cast<int32_t>(data.size());
        m_Cache.Write(length);
        m_Cache.WriteDirect(data.data(), data.size());
    }
    else if constexpr (IsSerializeVector<T>::value)
    {
        using Element = typename T::value_type;
        const int32_t count = static_cast<int32_t>(data.size());
        m_Cache.Write(count);
        if constexpr (IsPlainSerializable<Element>::value)
            m_Cache.WriteDirect(data.data(), data.size() * sizeof(Element));
        else
            for (Element& element : data)
                Transfer(element, "data");
    }
    else
        data.Transfer(*this);
    if (metaFlags & kAlignBytesFlag)
        Align();
}
