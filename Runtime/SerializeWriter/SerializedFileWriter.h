// Writes serialized asset files in the layout the engine reads: test and content support only, the
// engine itself never writes these files. Takes (local id, class id, bytes) records and the externals.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SerializedFileWriterObject
{
    int64_t localID = 0;
    int32_t classID = 0;
    std::vector<uint8_t> bytes;
    // The type id written for the record; the class id when left at INT32_MIN.
    int32_t typeID = INT32_MIN;
    bool destroyed = false;
};

struct SerializedFileWriterExternal
{
    std::string pathName;
    int32_t type = 0;
    uint8_t guid[16] = {};
    std::string discardedText; // the text written ahead of each external from version 6
};

struct SerializedFileWriterOptions
{
    // 9 is the current layout (metadata behind the header); 0 and 2 to 8 put the metadata at the end.
    uint32_t version = 9;
    std::string engineVersion = "4.7.0f1";
    int32_t targetPlatform = 9;
    int32_t typeTreeFlag = 0;
    // Bytes written right behind the type-tree flag (to stand for stored type trees in tests).
    std::vector<uint8_t> typeTreeData;
    bool longIDs = false;
    bool bigEndian = false;
    // Alignment of each object's bytes inside the data area (8 or 16).
    uint32_t objectAlignment = 8;
    // Records are sorted by local id unless this is cleared (to build damaged tables).
    bool sortRecords = true;
};

// Where the parts of a written file lie, for tests that damage one field.
struct SerializedFileLayout
{
    uint64_t metadataOffset = 0;    // first byte of the metadata proper (behind the byte-order byte in old layouts)
    uint64_t objectCountOffset = 0; // the Int32 object count
    uint64_t firstRecordOffset = 0; // the first object record
    uint64_t recordSize = 0;
    uint64_t externalCountOffset = 0;
    uint64_t dataOffset = 0;             // start of the object data area (0 in old layouts)
    std::vector<uint64_t> objectOffsets; // each object's bytes, from the file's start, in record order
};

std::vector<uint8_t> WriteSerializedFile(const std::vector<SerializedFileWriterObject>& objects,
                                         const std::vector<SerializedFileWriterExternal>& externals,
                                         const SerializedFileWriterOptions& options = {},
                                         SerializedFileLayout* layout = nullptr);

// Writes the bytes to a file; true on success.
bool WriteSerializedFileToPath(const std::string& path, const std::vector<uint8_t>& bytes);
