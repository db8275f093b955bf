// The serialized-file writer used by tests and the content builder.
#include "Runtime/SerializeWriter/SerializedFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
class ByteSink
{
public:
    explicit ByteSink(bool bigEndian) : m_BigEndian(bigEndian) {}

    template <class T>
    void Put(T value)
    {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        if (m_BigEndian)
            std::reverse(bytes, bytes + sizeof(T));
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + sizeof(T));
    }
    void PutText(const std::string& text)
    {
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        m_Bytes.push_back(0);
    }
    size_t Size() const { return m_Bytes.size(); }
    std::vector<uint8_t>& Bytes() { return m_Bytes; }

private:
    bool m_BigEndian;
    std::vector<uint8_t> m_Bytes;
};

void PutBigEndian32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    out[at] = static_cast<uint8_t>(value >> 24);
    out[at + 1] = static_cast<uint8_t>(value >> 16);
    out[at + 2] = static_cast<uint8_t>(value >> 8);
    out[at + 3] = static_cast<uint8_t>(value);
}

size_t AlignUp(size_t value, size_t alignment)
{
    return alignment == 0 ? value : (value + alignment - 1) / alignment * alignment;
}
}

std::vector<uint8_t> WriteSerializedFile(const std::vector<SerializedFileWriterObject>& objectsIn,
                                         const std::vector<SerializedFileWriterExternal>& externals,
                                         const SerializedFileWriterOptions& options, SerializedFileLayout* layoutOut)
{
    std::vector<const SerializedFileWriterObject*> objects;
    for (const SerializedFileWriterObject& object : objectsIn)
        objects.push_back(&object);
    if (options.sortRecords)
        std::stable_sort(objects.begin(), objects.end(),
                         [](const SerializedFileWriterObject* a, const SerializedFileWriterObject* b)
                         { return a->localID < b->localID; });

    const bool current = options.version >= 9;
    const uint32_t version = options.version;
    const size_t headerSize = 20;
    const size_t alignment = options.objectAlignment == 0 ? 1 : options.objectAlignment;

    // Object positions relative to the data area; the old layouts count from the file's start, behind the header.
    std::vector<size_t> starts;
    size_t dataCursor = current ? 0 : headerSize;
    for (const SerializedFileWriterObject* object : objects)
    {
        dataCursor = AlignUp(dataCursor, alignment);
        starts.push_back(dataCursor);
        dataCursor += object->bytes.size();
    }
    const size_t dataLength = dataCursor;

    SerializedFileLayout layout;
    ByteSink metadata(options.bigEndian);
    if (version >= 7)
        metadata.PutText(options.engineVersion);
    if (version >= 8)
        metadata.Put<int32_t>(options.targetPlatform);
    metadata.Put<int32_t>(options.typeTreeFlag);
    for (uint8_t byte : options.typeTreeData)
        metadata.Put<uint8_t>(byte);
    if (version >= 7)
        metadata.Put<int32_t>(options.longIDs ? 1 : 0);
    layout.objectCountOffset = metadata.Size();
    metadata.Put<int32_t>(static_cast<int32_t>(objects.size()));
    layout.firstRecordOffset = metadata.Size();
    const bool longIDs = options.longIDs && version >= 7;
    layout.recordSize = longIDs ? 24 : 20;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        const SerializedFileWriterObject& object = *objects[i];
        if (longIDs)
            metadata.Put<int64_t>(object.localID);
        else
            metadata.Put<int32_t>(static_cast<int32_t>(object.localID));
        metadata.Put<uint32_t>(static_cast<uint32_t>(starts[i]));
        metadata.Put<uint32_t>(static_cast<uint32_t>(object.bytes.size()));
        metadata.Put<int32_t>(object.typeID == INT32_MIN ? object.classID : object.typeID);
        metadata.Put<int16_t>(static_cast<int16_t>(object.classID));
        metadata.Put<uint16_t>(object.destroyed ? 1 : 0);
    }
    layout.externalCountOffset = metadata.Size();
    metadata.Put<int32_t>(static_cast<int32_t>(externals.size()));
    for (const SerializedFileWriterExternal& external : externals)
    {
        if (version >= 6)
            metadata.PutText(external.discardedText);
        if (version >= 5)
        {
            for (int word = 0; word < 4; ++word)
            {
                uint32_t value;
                std::memcpy(&value, external.guid + word * 4, 4);
                metadata.Put<uint32_t>(value);
            }
            metadata.Put<int32_t>(external.type);
        }
        metadata.PutText(external.pathName);
    }
    if (version >= 5)
        metadata.PutText("");

    std::vector<uint8_t> file(headerSize, 0);
    uint32_t metadataSize;
    if (current)
    {
        metadataSize = static_cast<uint32_t>(metadata.Size());
        file.insert(file.end(), metadata.Bytes().begin(), metadata.Bytes().end());
        const size_t dataOffset = AlignUp(file.size(), alignment < 16 ? 16 : alignment);
        file.resize(dataOffset, 0);
        layout.metadataOffset = headerSize;
        layout.dataOffset = dataOffset;
        file.resize(dataOffset + dataLength, 0);
        for (size_t i = 0; i < objects.size(); ++i)
        {
            std::copy(objects[i]->bytes.begin(), objects[i]->bytes.end(), file.begin() + dataOffset + starts[i]);
            layout.objectOffsets.push_back(dataOffset + starts[i]);
        }
        PutBigEndian32(file, 12, static_cast<uint32_t>(dataOffset));
        file[16] = options.bigEndian ? 1 : 0;
    }
    else
    {
        file.resize(dataLength, 0);
        for (size_t i = 0; i < objects.size(); ++i)
        {
            std::copy(objects[i]->bytes.begin(), objects[i]->bytes.end(), file.begin() + starts[i]);
            layout.objectOffsets.push_back(starts[i]);
        }
        metadataSize = static_cast<uint32_t>(metadata.Size() + 1);
        file.push_back(options.bigEndian ? 1 : 0);
        layout.metadataOffset = file.size();
        file.insert(file.end(), metadata.Bytes().begin(), metadata.Bytes().end());
    }
    layout.objectCountOffset += layout.metadataOffset;
    layout.firstRecordOffset += layout.metadataOffset;
    layout.externalCountOffset += layout.metadataOffset;
    PutBigEndian32(file, 0, metadataSize);
    PutBigEndian32(file, 4, static_cast<uint32_t>(file.size()));
    PutBigEndian32(file, 8, version);
    if (layoutOut != nullptr)
        *layoutOut = layout;
    return file;
}

bool WriteSerializedFileToPath(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}
