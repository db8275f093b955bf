// Serialized files: writer-made files in every layout, hand-written byte fixtures, header and metadata
// faults with their exact messages, object reads, and damaged or truncated files.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Serialize/CacheReader.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/SerializeWriter/SerializedFileWriter.h"
#include "SerializeTestClasses.h"
#include "SerializeTestFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// Corrupted puts the path in place of the %s. The text must keep that marker, because the
// replacement relies on finding it.
const char* const kCorrupted = "Failed to read file '%s' because it is corrupted.";

// The messages of the captured entries, without their file and line trailer.
std::vector<std::string> Messages(const LogCapture& capture)
{
    std::vector<std::string> messages;
    for (const CapturedLine& line : capture.Lines())
    {
        // Cutting the trailer lets tests compare whole messages without depending on where they
        // were logged. An entry without a trailer is kept in full.
        const size_t trailer = line.text.find("\n \n(Filename:");
        messages.push_back(trailer == std::string::npos ? line.text : line.text.substr(0, trailer));
    }
    return messages;
}

std::string Corrupted(const std::string& path)
{
    std::string text = kCorrupted;
    return text.replace(text.find("%s"), 2, path);
}

// Lays the ints out as TestIntBlock reads them, 4 bytes each with no count in front, so four
// values make an object of 16 bytes.
std::vector<uint8_t> IntBlockBytes(std::initializer_list<int32_t> values)
{
    std::vector<uint8_t> bytes;
    for (int32_t v : values)
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
        bytes.insert(bytes.end(), p, p + 4);
    }
    return bytes;
}

// The header's numbers are big-endian even where the metadata is little-endian, so header patches
// go through here and metadata patches through PutLE. The value 0x4A becomes 00 00 00 4A. The four
// bytes must already exist in the vector.
void PutBE32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    bytes[at] = static_cast<uint8_t>(value >> 24);
    bytes[at + 1] = static_cast<uint8_t>(value >> 16);
    bytes[at + 2] = static_cast<uint8_t>(value >> 8);
    bytes[at + 3] = static_cast<uint8_t>(value);
}

// Copies the value's bytes as they lie in memory, so T decides how many bytes are overwritten and
// must match the width of the field. Copying bytewise also allows offsets that are not aligned.
template <class T>
void PutLE(std::vector<uint8_t>& bytes, size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

// Hand-written: version 9, one TextAsset (49) of four ints at local id 1, one external "abc".
const std::vector<uint8_t> kVersion9Fixture = {
    0x00, 0x00, 0x00, 0x4A, 0x00, 0x00, 0x00, 0x70, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x60, // header
    0x00, 0x00, 0x00, 0x00, '4',  '.',  '7',  '.',  '0',  'f',  '1',  0x00,                         // version
    0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // platform, type trees, long ids
    0x01, 0x00, 0x00, 0x00,                                                 // one object
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x31, 0x00, 0x00, 0x00,
    0x31, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, // one external
    0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E,
    0x0F, 0x03, 0x00, 0x00, 0x00, 'a',  'b',  'c',  0x00,
    0x00,                                                                                           // final text
    0x00, 0x00,                                                                                     // padding to 96
    0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, // object data
};

// Hand-written: version 8, metadata at the end, one TextAsset at local id 2 right behind the header.
const std::vector<uint8_t> kVersion8Fixture = {
    0x00, 0x00, 0x00, 0x32, 0x00, 0x00, 0x00, 0x56, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, // header
    0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00,
    0x0D, 0x00, 0x00, 0x00, // object data
    0x00,                   // byte order
    '4',  '.',  '7',  '.',  '0',  'f',  '1',  0x00, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00,
    0x10, 0x00, 0x00, 0x00, 0x31, 0x00, 0x00, 0x00, 0x31, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // no externals
    0x00,
};

// The guid bytes count from 0 to 15, so a shifted or reordered guid shows up in any single byte
// that a test looks at.
SerializedFileWriterExternal MakeExternal(const std::string& path, int type)
{
    SerializedFileWriterExternal external;
    external.pathName = path;
    external.type = type;
    for (int i = 0; i < 16; ++i)
        external.guid[i] = static_cast<uint8_t>(i);
    return external;
}
}

// The class registry has to exist while files are read, because ReadObject creates objects by
// class id. That is why the fixture builds on SerializeFixture.
class SerializedFileTest : public SerializeFixture
{
protected:
    // Writes the bytes to a file and opens it.
    bool Open(const std::vector<uint8_t>& bytes, uint32_t options = 0, uint32_t startOffset = 0)
    {
        // Each call starts with a new SerializedFile, so nothing of an earlier file, damaged or
        // not, can reach the next check. Pointers taken from the previous m_File end here.
        m_File = std::make_unique<SerializedFile>();
        // The counter gives each file its own name, so a later file does not overwrite an earlier
        // one.
        m_Path = m_Folder.Write("file" + std::to_string(m_Count++), bytes);
        return m_File->InitializeRead(m_Path, ResourceImageGroup(), 7168, 2, options, startOffset);
    }
    // Messages name the file as its reader does, so expected texts are built from this path. It
    // needs a prior call of Open.
    std::string ReaderPath() const { return m_File->GetReader()->GetPathName(); }

    // Declared before m_File, so it is destroyed after it: the file object goes first and then the
    // folder is removed.
    TempFolder m_Folder;
    std::string m_Path;
    std::unique_ptr<SerializedFile> m_File;
    int m_Count = 0;
};

TEST_F(SerializedFileTest, WriterMadeFileOpensAndItsObjectsReadBack)
{
    TestAsset* source = Create<TestAsset>();
    source->m_Name = "Hero";
    source->m_Width = 128;
    source->m_Flag = true;
    source->m_Data = {1, 2, 3, 4, 5};
    source->m_Floats = {0.5f, -2.0f};
    std::vector<uint8_t> assetBytes;
    WriteObjectToVector(*source, assetBytes);

    // The ids are given as 5 and then 1. The writer sorts the records by default, so the first
    // record of the opened file has to be id 1.
    std::vector<SerializedFileWriterObject> objects = {
        {5, 49, IntBlockBytes({9, 8, 7, 6})},
        {1, 28, assetBytes},
    };
    SerializedFileLayout layout;
    const std::vector<uint8_t> bytes =
        WriteSerializedFile(objects, {MakeExternal("library/a.assets", 2), MakeExternal("b.assets", 0)}, {}, &layout);
    // The object data starts on a multiple of 16, and each object within it on a multiple of 8.
    EXPECT_EQ(layout.dataOffset % 16, 0u);
    for (uint64_t offset : layout.objectOffsets)
        EXPECT_EQ(offset % 8, 0u);

    LogCapture capture;
    ASSERT_TRUE(Open(bytes));
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(m_File->GetTargetPlatform(), 9);
    // Open passed no options, so the flag comes from the file object itself.
    EXPECT_EQ(m_File->GetOptions(), uint32_t(kLoadedFromSerializedFile));
    ASSERT_EQ(m_File->GetObjects().size(), 2u);
    EXPECT_EQ(m_File->GetObjects()[0].localIdentifierInFile, 1);
    EXPECT_EQ(m_File->GetHighestID(), 5);
    EXPECT_EQ(m_File->GetClassID(5), 49);
    std::vector<int32_t> ids;
    m_File->GetAllObjectIDs(ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 5}));
    ASSERT_EQ(m_File->GetExternalCount(), 2u);
    EXPECT_EQ(m_File->GetExternal(0).pathName, "library/a.assets");
    EXPECT_EQ(m_File->GetExternal(0).type, 2);
    EXPECT_EQ(m_File->GetExternal(0).guid[15], 15);
    EXPECT_EQ(m_File->GetExternal(1).pathName, "b.assets");

    Object* asset = nullptr;
    // Starts as true so that the check below proves ReadObject wrote false to it.
    bool changed = true;
    // The slot is empty, so ReadObject creates the object: local id 1 selects the record, and 1002
    // becomes the instance id in memory.
    m_File->ReadObject(1, 1002, kCreateObjectDefault, true, nullptr, &changed, asset);
    ASSERT_NE(asset, nullptr);
    EXPECT_FALSE(changed);
    EXPECT_TRUE(asset->IsPersistent());
    EXPECT_EQ(asset->GetInstanceID(), 1002);
    TestAsset* read = static_cast<TestAsset*>(asset);
    EXPECT_EQ(read->m_Name, "Hero");
    EXPECT_EQ(read->m_Width, 128);
    EXPECT_TRUE(read->m_Flag);
    EXPECT_EQ(read->m_Data, source->m_Data);
    EXPECT_EQ(read->m_Floats, source->m_Floats);

    Object* block = nullptr;
    // The pointer for the changed flag is optional, as null here shows.
    m_File->ReadObject(5, 1004, kCreateObjectDefault, true, nullptr, nullptr, block);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(static_cast<TestIntBlock*>(block)->m_Values, (std::vector<int32_t>{9, 8, 7, 6}));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(SerializedFileTest, EveryLayoutOfTheWriterOpens)
{
    struct Case
    {
        const char* name;
        uint32_t version;
        bool longIDs;
        uint32_t alignment;
        uint32_t options; // 0x1000000 lets files without a version string hold objects
    };
    const Case cases[] = {
        {"9, align 8", 9, false, 8, 0},
        {"9, align 16", 9, false, 16, 0},
        {"9, long ids", 9, true, 8, 0},
        {"8", 8, false, 8, 0},
        {"7, long ids", 7, true, 16, 0},
        {"6", 6, false, 8, kIsBuiltinResourcesFile},
        {"5", 5, false, 8, kIsBuiltinResourcesFile},
        {"4", 4, false, 8, kIsBuiltinResourcesFile},
        {"2", 2, false, 8, kIsBuiltinResourcesFile},
        {"0", 0, false, 8, kIsBuiltinResourcesFile},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SerializedFileWriterOptions options;
        options.version = c.version;
        options.longIDs = c.longIDs;
        options.objectAlignment = c.alignment;
        // The low 32 bits of 0x700000004 are 4, so the object has to be found as 4 both in files
        // with long ids and in files with short ones.
        const std::vector<uint8_t> bytes = WriteSerializedFile(
            {{3, 49, IntBlockBytes({1, 2, 3, 4})}, {0x700000004LL, 49, IntBlockBytes({5, 6, 7, 8})}},
            {MakeExternal("ext", 1)}, options);
        LogCapture capture;
        ASSERT_TRUE(Open(bytes, c.options));
        EXPECT_TRUE(capture.Lines().empty());
        ASSERT_EQ(m_File->GetObjects().size(), 2u);
        // Only the low 32 bits of a long id count.
        EXPECT_TRUE(m_File->IsAvailable(4));
        ASSERT_EQ(m_File->GetExternalCount(), 1u);
        EXPECT_EQ(m_File->GetExternal(0).pathName, "ext");
        // The external's type is expected back from version 5 on and the target platform from
        // version 8 on. Older files give 0 and -2 instead.
        EXPECT_EQ(m_File->GetExternal(0).type, c.version >= 5 ? 1 : 0);
        EXPECT_EQ(m_File->GetTargetPlatform(), c.version >= 8 ? 9 : -2);
        Object* object = nullptr;
        m_File->ReadObject(4, 2000, kCreateObjectDefault, true, nullptr, nullptr, object);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(static_cast<TestIntBlock*>(object)->m_Values, (std::vector<int32_t>{5, 6, 7, 8}));
        // Objects from a file opened as built-in resources get hide flags 15.
        if (c.options & kIsBuiltinResourcesFile)
        {
            EXPECT_EQ(object->GetHideFlags(), 15);
        }
        // Each round reads under instance id 2000, so the object must be gone before the next
        // layout is tried.
        DeleteObject(object);
    }
}

TEST_F(SerializedFileTest, HandWrittenFixturesOpenAndMatchTheWriter)
{
    ExpectLoggedError("Failed to read file");
    ExpectLoggedError("The file can not be loaded because it was created for another build target that is not compatible with this platform");
    ASSERT_TRUE(Open(kVersion9Fixture));
    ASSERT_EQ(m_File->GetObjects().size(), 1u);
    // The record stores 0 as the start, relative to the header's data offset of 0x60, which gives
    // 96.
    EXPECT_EQ(m_File->GetObjects()[0].byteStart, 96u);
    ASSERT_EQ(m_File->GetExternalCount(), 1u);
    EXPECT_EQ(m_File->GetExternal(0).pathName, "abc");
    EXPECT_EQ(m_File->GetExternal(0).type, 3);
    EXPECT_EQ(m_File->GetExternal(0).guid[4], 4);
    Object* object = nullptr;
    m_File->ReadObject(1, 2, kCreateObjectDefault, true, nullptr, nullptr, object);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<TestIntBlock*>(object)->m_Values, (std::vector<int32_t>{1, 2, 3, 4}));
    // Comparing the whole file ties the writer to the hand-written bytes, so reader and writer
    // can't drift together into a layout of their own.
    EXPECT_EQ(WriteSerializedFile({{1, 49, IntBlockBytes({1, 2, 3, 4})}}, {MakeExternal("abc", 3)}), kVersion9Fixture);

    ASSERT_TRUE(Open(kVersion8Fixture));
    EXPECT_FALSE(m_File->IsBigEndian());
    object = nullptr;
    m_File->ReadObject(2, 4, kCreateObjectDefault, true, nullptr, nullptr, object);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<TestIntBlock*>(object)->m_Values, (std::vector<int32_t>{10, 11, 12, 13}));
    SerializedFileWriterOptions v8;
    v8.version = 8;
    // The fixture's object starts right behind the 20-byte header. 20 is a multiple of 4 but not
    // of 8, so a larger alignment would move the object and break the comparison.
    v8.objectAlignment = 4;
    EXPECT_EQ(WriteSerializedFile({{2, 49, IntBlockBytes({10, 11, 12, 13})}}, {}, v8), kVersion8Fixture);

    // Version 8 takes its byte order from the metadata block's first byte.
    std::vector<uint8_t> bigEndian = kVersion8Fixture;
    // Version 8 metadata ends the file, so it starts at file size minus metadata size: 0x56 - 0x32
    // is 86 - 50 = 36. That equals 20 header bytes plus 16 bytes of object data.
    bigEndian[36] = 1;
    EXPECT_FALSE(Open(bigEndian)); // the little-endian metadata now reads as platform 0x09000000
    v8.bigEndian = true;
    ASSERT_TRUE(Open(WriteSerializedFile({{2, 49, IntBlockBytes({10, 11, 12, 13})}}, {}, v8)));
    EXPECT_TRUE(m_File->IsBigEndian());
}

// Each case breaks one header field of a file that is otherwise good. These failures have to stay
// silent, unlike faults in the metadata, which are logged.
TEST_F(SerializedFileTest, HeaderFaultsFailWithoutAMessage)
{
    const std::vector<uint8_t> good = WriteSerializedFile({{1, 49, IntBlockBytes({1, 2, 3, 4})}}, {});
    SerializedFileWriterOptions v8;
    v8.version = 8;
    const std::vector<uint8_t> old = WriteSerializedFile({{1, 49, IntBlockBytes({1, 2, 3, 4})}}, {}, v8);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // A version 9 header takes 20 bytes, so 19 is one too few.
    cases.push_back({"shorter than a header", std::vector<uint8_t>(good.begin(), good.begin() + 19)});
    // Takes the bytes by value, so the source file stays intact and each case carries a single
    // fault. The offsets are 0 for the metadata size, 4 for the file size, 8 for the version and
    // 12 for the data offset.
    auto patched = [](std::vector<uint8_t> bytes, size_t at, uint32_t value)
    {
        PutBE32(bytes, at, value);
        return bytes;
    };
    cases.push_back({"metadata size all ones", patched(good, 0, 0xFFFFFFFFu)});
    cases.push_back({"version 1", patched(good, 8, 1)});
    cases.push_back({"version 10", patched(good, 8, 10)});
    cases.push_back({"file size past the reader", patched(good, 4, static_cast<uint32_t>(good.size() + 1))});
    // A check that adds 16 or more to this value in 32 bits would wrap round to a small number and
    // let the file through.
    cases.push_back({"file size near 4 GB", patched(good, 4, 0xFFFFFFF0u)});
    cases.push_back({"data offset past the file size", patched(good, 12, static_cast<uint32_t>(good.size() + 1))});
    std::vector<uint8_t> byteOrder = good;
    // In version 9 the byte order is part of the header, at byte 16. The value 2 is neither
    // little-endian (0) nor big-endian (1).
    byteOrder[16] = 2;
    cases.push_back({"byte order 2", byteOrder});
    cases.push_back({"old layout, metadata size 0", patched(old, 0, 0)});
    cases.push_back(
        {"old layout, metadata larger than the file", patched(old, 0, static_cast<uint32_t>(old.size() + 1))});
    cases.push_back({"old layout, file size past the reader", patched(old, 4, static_cast<uint32_t>(old.size() + 4))});
    std::vector<uint8_t> oldByteOrder = old;
    // In the old layout the byte order is the first metadata byte, found by counting the metadata
    // size back from the end. The size is big-endian and small here, so its low two bytes, old[2]
    // and old[3], are enough.
    oldByteOrder[old.size() - (old[3] | old[2] << 8)] = 7;
    cases.push_back({"old layout, byte order 7", oldByteOrder});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        EXPECT_FALSE(Open(c.bytes));
        EXPECT_TRUE(capture.Lines().empty());
        // A file object whose open failed can still be asked, and it knows no objects.
        EXPECT_FALSE(m_File->IsAvailable(1));
    }
    // A file inside a larger stream whose header would pass the stream's end.
    LogCapture capture;
    // The start offset leaves 10 bytes of the stream, half a header.
    EXPECT_FALSE(Open(good, 0, static_cast<uint32_t>(good.size() - 10)));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(SerializedFileTest, MetadataFaultsGiveTheirExactMessages)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Failed to read file '", 13);
    ExpectLoggedError("Invalid serialized file version. File: \"", 2);
    ExpectLoggedError("The file can not be loaded because it was created for another build target that is not compatible with this platform.");
    const std::vector<SerializedFileWriterObject> objects = {{1, 49, IntBlockBytes({1, 2, 3, 4})}};
    SerializedFileLayout layout;
    // The layout tells where the writer put the counts and the first record, so the patches below
    // hit the intended fields.
    const std::vector<uint8_t> good = WriteSerializedFile(objects, {MakeExternal("x", 0)}, {}, &layout);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string firstMessage; // empty: the corruption message alone
    };
    std::vector<Case> cases;
    {
        SerializedFileWriterOptions options;
        options.engineVersion = "4.6.1f1";
        cases.push_back(
            {"other engine version", WriteSerializedFile(objects, {}, options),
             "Invalid serialized file version. File: \"%s\". Expected version: 4.7.0f1. Actual version: 4.6.1f1."});
        // A version string may carry a line feed and a number. With 2 behind the line feed this
        // one is refused, and the message shows the string in full, line feed included.
        options.engineVersion = "4.6.1f1\n2";
        cases.push_back(
            {"line feed followed by 2", WriteSerializedFile(objects, {}, options),
             "Invalid serialized file version. File: \"%s\". Expected version: 4.7.0f1. Actual version: 4.6.1f1\n2."});
    }
    {
        SerializedFileWriterOptions options;
        // Files that the writer makes by default carry platform 9, the one the reader accepts.
        options.targetPlatform = 13;
        cases.push_back({"other build target", WriteSerializedFile(objects, {}, options),
                         "The file can not be loaded because it was created for another build target that is not "
                         "compatible with this platform.\nPlease make sure to build asset bundles using the build "
                         "target platform that it is used by.\nFile's Build target is: 13\n"});
    }
    {
        std::vector<uint8_t> bytes = good;
        // Offset 8 in a record is the byte size. The only object has 16 bytes and ends the file,
        // so 17 passes the end by one.
        PutLE<uint32_t>(bytes, layout.firstRecordOffset + 8, 17); // byte size past the data end
        cases.push_back({"object past the data end", bytes, ""});
        bytes = good;
        // Offset 4 in a record is the start. 0x7FFFFFF0 plus the size of 16 is 0x80000000, one
        // more than a signed 32-bit number can hold, so a signed sum would turn negative.
        PutLE<uint32_t>(bytes, layout.firstRecordOffset + 4, 0x7FFFFFF0u); // start near the top of Int32
        cases.push_back({"object start overflows", bytes, ""});
        bytes = good;
        // Read as a signed number this is -2147483648, which a check against the upper limit alone
        // would accept.
        PutLE<uint32_t>(bytes, layout.firstRecordOffset + 8, 0x80000000u);
        cases.push_back({"negative byte size", bytes, ""});
        bytes = good;
        PutLE<int32_t>(bytes, layout.objectCountOffset, -1);
        cases.push_back({"negative object count", bytes, ""});
        bytes = good;
        // At 20 bytes a record, 0x10000000 records would need over 5 billion bytes. The product
        // does not fit 32 bits, and the count must be refused before memory is taken for it.
        PutLE<int32_t>(bytes, layout.objectCountOffset, 0x10000000);
        cases.push_back({"object count past the metadata", bytes, ""});
        bytes = good;
        PutLE<int32_t>(bytes, layout.externalCountOffset, -3);
        cases.push_back({"negative external count", bytes, ""});
        bytes = good;
        PutLE<int32_t>(bytes, layout.externalCountOffset, 1000);
        cases.push_back({"external count past the metadata", bytes, ""});
        bytes = good;
        // In version 9 the metadata size counts from the end of the 20-byte header. Subtracting 20
        // from the offset of the external count makes the metadata end just where that count would
        // begin.
        PutBE32(bytes, 0, static_cast<uint32_t>(layout.externalCountOffset - 20)); // metadata cut inside the table end
        cases.push_back({"metadata shorter than its fields", bytes, ""});
        bytes = good;
        // The whole file size as metadata size passes the end by the 20 bytes of the header.
        PutBE32(bytes, 0, static_cast<uint32_t>(good.size()));
        cases.push_back({"metadata larger than the file", bytes, ""});
    }
    {
        std::vector<SerializedFileWriterObject> unsorted = {{7, 49, IntBlockBytes({1, 2, 3, 4})},
                                                            {3, 49, IntBlockBytes({1, 2, 3, 4})}};
        SerializedFileWriterOptions options;
        // Keeps the records as 7 and then 3. The reader insists on ascending ids and treats this
        // order as corruption.
        options.sortRecords = false;
        cases.push_back({"records out of order", WriteSerializedFile(unsorted, {}, options), ""});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        EXPECT_FALSE(Open(c.bytes));
        std::vector<std::string> expected;
        if (!c.firstMessage.empty())
        {
            std::string first = c.firstMessage;
            // The path is filled in after Open because each case gets its own file. The build
            // target message has no marker and is used as it stands.
            if (first.find("%s") != std::string::npos)
                first.replace(first.find("%s"), 2, ReaderPath());
            expected.push_back(first);
        }
        expected.push_back(Corrupted(ReaderPath()));
        // Comparing the full list also fixes the order: the specific message comes first, then the
        // corruption message, and nothing else.
        EXPECT_EQ(Messages(capture), expected);
        EXPECT_TRUE(m_File->GetObjects().empty());
    }
}

TEST_F(SerializedFileTest, VersionStringRules)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Failed to read file '", 2);
    ExpectLoggedError("Serialized file contains typetrees but the target can't use them. Will ignore typetrees.", 2);
    const std::vector<SerializedFileWriterObject> objects = {{1, 49, IntBlockBytes({1, 2, 3, 4})}};
    SerializedFileWriterOptions options;
    // The same form as the refused string with 2 behind the line feed, but with 1, and here
    // another engine version is accepted.
    options.engineVersion = "3.5.7f6\n1";
    EXPECT_TRUE(Open(WriteSerializedFile(objects, {}, options)));
    EXPECT_EQ(m_File->GetVersionString(), "3.5.7f6\n1");

    options.engineVersion = "anything";
    EXPECT_TRUE(Open(WriteSerializedFile({}, {}, options))); // no objects: no version check

    // Type trees flagged: the warning, then the file opens with no version check.
    options.typeTreeFlag = 1;
    LogCapture capture;
    EXPECT_TRUE(Open(WriteSerializedFile(objects, {}, options)));
    EXPECT_EQ(Messages(capture),
              std::vector<std::string>{
                  "Serialized file contains typetrees but the target can't use them. Will ignore typetrees."});
    EXPECT_TRUE(m_File->IsAvailable(1));

    // Type-tree data behind the flag is refused, never read as the object table.
    capture.Clear();
    options.typeTreeData = {0x05, 0x00, 0x00, 0x00, 'B', 'a', 's', 'e', 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_FALSE(Open(WriteSerializedFile(objects, {}, options)));
    EXPECT_EQ(Messages(capture),
              (std::vector<std::string>{
                  "Serialized file contains typetrees but the target can't use them. Will ignore typetrees.",
                  Corrupted(ReaderPath())}));

    // Before version 7 there is no version string: a file with objects fails unless it is built in.
    capture.Clear();
    // Starting from fresh options drops the type-tree flag, its data and the odd version string.
    // Otherwise they would carry over into this case.
    options = SerializedFileWriterOptions();
    options.version = 6;
    EXPECT_FALSE(Open(WriteSerializedFile(objects, {}, options)));
    EXPECT_EQ(Messages(capture).size(), 2u);
    EXPECT_TRUE(capture.Contains("Expected version: 4.7.0f1. Actual version: ."));
}

TEST_F(SerializedFileTest, RecordsAndObjects)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Could not produce class with ID 1011");
    ExpectLoggedError("Mismatched serialization in the builtin class 'TextAsset'. (Read 8 bytes but expected 16 bytes)");
    ExpectLoggedError("A script behaviour has a different serialization layout when loading. (Read 4 bytes but expected 8 bytes)");
    // Object 2 has a class the fixture doesn't register, 3 is marked destroyed below, and 6 is a
    // script with two ints. Objects 1 and 4 are plain blocks of four ints.
    std::vector<SerializedFileWriterObject> objects = {
        {1, 49, IntBlockBytes({1, 2, 3, 4})}, {2, 1012, IntBlockBytes({1})},   {3, 49, IntBlockBytes({1, 2, 3, 4})},
        {4, 49, IntBlockBytes({1, 2, 3, 4})}, {6, 114, IntBlockBytes({5, 6})},
    };
    objects[2].destroyed = true;
    objects[1].typeID = 1012;
    ASSERT_TRUE(Open(WriteSerializedFile(objects, {})));
    // The file stores 1012, and the reader reports 1011 as both class and type id.
    EXPECT_EQ(m_File->GetClassID(2), 1011);
    EXPECT_EQ(m_File->GetObjects()[1].typeID, 1011);
    EXPECT_FALSE(m_File->IsAvailable(3));
    std::vector<int32_t> ids;
    m_File->GetAllObjectIDs(ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 4, 6})); // 2 has no registered class, 3 is destroyed

    LogCapture capture;
    Object* object = nullptr;
    // A destroyed record leaves the slot null without a word. The single message checked below
    // comes from object 2, whose class can't be produced.
    m_File->ReadObject(3, 10, kCreateObjectDefault, true, nullptr, nullptr, object);
    EXPECT_EQ(object, nullptr);
    m_File->ReadObject(2, 10, kCreateObjectDefault, true, nullptr, nullptr, object);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(Messages(capture), std::vector<std::string>{"Could not produce class with ID 1011"});

    // Fewer bytes read than stored: the byte counts; a script gets the script message.
    capture.Clear();
    TestIntBlock* block = Create<TestIntBlock>();
    // The slot already holds an object, so the data is read into it and no new one is made. Two
    // ints take 8 of the 16 stored bytes, which is reported.
    block->m_Count = 2;
    Object* slot = block;
    m_File->ReadObject(4, 0, kCreateObjectDefault, true, nullptr, nullptr, slot);
    EXPECT_EQ(slot, block);
    Object* script = nullptr;
    // A new script has layout 0 and reads m_Value alone, 4 of the 8 stored bytes. The value is
    // still kept.
    m_File->ReadObject(6, 12, kCreateObjectDefault, true, nullptr, nullptr, script);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(static_cast<TestScript*>(script)->m_Value, 5);
    EXPECT_EQ(
        Messages(capture),
        (std::vector<std::string>{
            "Mismatched serialization in the builtin class 'TextAsset'. (Read 8 bytes but expected 16 bytes)",
            "A script behaviour has a different serialization layout when loading. (Read 4 bytes but expected 8 "
            "bytes)\nDid you #ifdef VORNA_EDITOR a section of your serialized properties in any of your scripts?"}));

    // Reading past the object's range is caught by the cursor and reads zeros.
    capture.Clear();
    // Six ints would need 24 bytes and the object has 16, so the last two must be zeros and not
    // the bytes of the object that follows.
    block->m_Count = 6;
    m_File->ReadObject(1, 0, kCreateObjectDefault, true, nullptr, nullptr, slot);
    EXPECT_EQ(block->m_Values, (std::vector<int32_t>{1, 2, 3, 4, 0, 0}));
    EXPECT_TRUE(capture.Contains("[Position out of bounds!"));

    // Read on the loading thread: not registered, and the transfer says so.
    Object* threaded = nullptr;
    m_File->ReadObject(1, 40, kCreateObjectFromNonMainThread, true, nullptr, nullptr, threaded);
    ASSERT_NE(threaded, nullptr);
    EXPECT_EQ(FindObjectByInstanceID(40), nullptr);
    // TestIntBlock notes the flags of its latest transfer. The threaded read adds
    // kThreadedDeserialization, and block, last read on the main path, lacks it.
    EXPECT_EQ(static_cast<TestIntBlock*>(threaded)->m_LastFlags,
              uint32_t(kReadWriteFromSerializedFile | kLoadedFromSerializedFile | kThreadedDeserialization));
    EXPECT_EQ(block->m_LastFlags, uint32_t(kReadWriteFromSerializedFile | kLoadedFromSerializedFile));
    // The object was never entered in the id map, so it is destroyed by the call that leaves that
    // map alone.
    DestroyObjectWithoutIDMap(threaded);

    // Destroying: a known id, then an unknown one that gets a destroyed entry in its sorted place.
    EXPECT_TRUE(m_File->DestroyObject(4));
    EXPECT_FALSE(m_File->IsAvailable(4));
    // The result says whether the id was known, yet the call still adds a record. Ids 1 to 6 are
    // then all present, and the new 5 sits at index 4, which keeps the order ascending.
    EXPECT_FALSE(m_File->DestroyObject(5));
    EXPECT_TRUE(m_File->IsModified());
    ASSERT_EQ(m_File->GetObjects().size(), 6u);
    EXPECT_EQ(m_File->GetObjects()[4].localIdentifierInFile, 5);
    EXPECT_EQ(m_File->GetObjects()[4].isDestroyed, 1);
    EXPECT_EQ(m_File->GetHighestID(), 6);

    FileIdentifier added;
    added.pathName = "added";
    m_File->AddExternal(added);
    EXPECT_EQ(m_File->GetExternal(m_File->GetExternalCount() - 1).pathName, "added");
}

// A big-endian file opens and its tables are read in that order, but the object data is not
// applied: the object exists with its constructor values.
TEST_F(SerializedFileTest, BigEndianObjectsKeepTheirConstructorValues)
{
    SerializedFileWriterOptions options;
    options.bigEndian = true;
    // The id has four different bytes, so reading it in the wrong order would give 0x04030201 and
    // the lookup would fail.
    ASSERT_TRUE(
        Open(WriteSerializedFile({{0x01020304, 28, std::vector<uint8_t>(40, 0x11)}}, {MakeExternal("e", 5)}, options)));
    EXPECT_TRUE(m_File->IsBigEndian());
    EXPECT_TRUE(m_File->IsAvailable(0x01020304));
    EXPECT_EQ(m_File->GetExternal(0).type, 5);
    Object* object = nullptr;
    m_File->ReadObject(0x01020304, 20, kCreateObjectDefault, true, nullptr, nullptr, object);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsPersistent());
    // If the data were read, the fields would be filled from bytes of 0x11. Zero shows that the
    // transfer was left out.
    EXPECT_EQ(static_cast<TestAsset*>(object)->m_Width, 0);
    EXPECT_TRUE(static_cast<TestAsset*>(object)->m_Name.empty());
}

TEST_F(SerializedFileTest, MemoryBlocksAndStartOffsets)
{
    const std::vector<uint8_t> file = WriteSerializedFile({{1, 49, IntBlockBytes({4, 3, 2, 1})}}, {});
    // The file sits 102395 bytes into a stream of memory blocks, so its header crosses a block boundary.
    std::vector<uint8_t> stream(102395 + file.size(), 0xCC);
    std::memcpy(stream.data() + 102395, file.data(), file.size());
    // Memory blocks are 102400 bytes long. With the file starting at 102395, 5 of the 20 header
    // bytes lie in the first block and 15 in the second.
    std::vector<uint8_t> block0(stream.begin(), stream.begin() + 102400);
    std::vector<uint8_t> block1(stream.begin() + 102400, stream.end());
    uint8_t* blocks[] = {block0.data(), block1.data()};
    SerializedFile memoryFile;
    // Takes the length of the whole stream and the file's start within it. The blocks are declared
    // before memoryFile, so they outlive it.
    ASSERT_TRUE(memoryFile.InitializeMemoryBlocks(blocks, static_cast<int32_t>(stream.size()), 102395, 0));
    EXPECT_TRUE(memoryFile.IsMemoryLoaded());
    Object* object = nullptr;
    memoryFile.ReadObject(1, 2, kCreateObjectDefault, true, nullptr, nullptr, object);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<TestIntBlock*>(object)->m_Values, (std::vector<int32_t>{4, 3, 2, 1}));

    // The same bytes from disk, to show that the start offset works alike for both kinds of
    // reader.
    ASSERT_TRUE(Open(stream, 0, 102395));
    object = nullptr;
    m_File->ReadObject(1, 4, kCreateObjectDefault, true, nullptr, nullptr, object);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<TestIntBlock*>(object)->m_Values, (std::vector<int32_t>{4, 3, 2, 1}));
}

TEST_F(SerializedFileTest, TruncatedAndCorruptedFilesFailCleanly)
{
    ExpectLoggedError("Could not produce class with ID");
    ExpectLoggedError("Failed to read file");
    ExpectLoggedError("Invalid serialized file version. File");
    ExpectLoggedError("Mismatched serialization in the builtin class");
    ExpectLoggedError("Serialized file contains typetrees but the target can");
    ExpectLoggedError("The file can not be loaded because it was created for another build target that is not compatible with this platform");
    TestAsset* source = Create<TestAsset>();
    source->m_Name = "Texture";
    source->m_Data.assign(300, 7);
    std::vector<uint8_t> assetBytes;
    WriteObjectToVector(*source, assetBytes);
    SerializedFileWriterOptions options;
    // The two versions keep their metadata at opposite ends of the file, so damage reaches
    // different code paths.
    for (uint32_t version : {9u, 8u})
    {
        options.version = version;
        const std::vector<uint8_t> good = WriteSerializedFile(
            {{1, 28, assetBytes}, {2, 49, IntBlockBytes({1, 2, 3, 4})}}, {MakeExternal("x", 1)}, options);
        LogCapture capture;
        // Every truncation fails: the header's file size no longer fits the reader.
        for (size_t length = 0; length < good.size(); length += (length < 200 ? 1 : 37))
        {
            // Lengths below 200 are tried one by one to cover each cut in the header and the early
            // bytes. After that, steps of 37 keep the run short.
            EXPECT_FALSE(Open(std::vector<uint8_t>(good.begin(), good.begin() + length))) << length;
        }
        // Every single-byte damage of header and metadata either opens or fails; objects that open read safely.
        const size_t metadataEnd = version == 9 ? 20 + (good[3] | good[2] << 8) : good.size();
        // In version 8 the metadata runs to the end of the file, so its start is the file size
        // minus the metadata size. The size is small enough for the low two bytes of its
        // big-endian field.
        const size_t metadataStart = version == 9 ? 0 : good.size() - (good[3] | good[2] << 8);
        for (size_t at = 0; at < metadataEnd; ++at)
        {
            // Skips the version 8 object data, which lies between the header and the metadata.
            if (version != 9 && at >= 20 && at < metadataStart)
                continue;
            // These set all bits, the sign bit alone, no bit, and all bits but the sign bit, which
            // turns sizes and counts negative, zero or very large.
            for (uint8_t value : {uint8_t(0xFF), uint8_t(0x80), uint8_t(0x00), uint8_t(0x7F)})
            {
                std::vector<uint8_t> damaged = good;
                damaged[at] = value;
                if (Open(damaged))
                    for (int32_t id : {1, 2})
                    {
                        Object* object = nullptr;
                        m_File->ReadObject(id, 0, kCreateObjectDefault, true, nullptr, nullptr, object);
                        // The damage may have hit the id, the class or the destroyed mark, so a
                        // file that opens need not yield the object.
                        if (object != nullptr)
                            DeleteObject(object);
                    }
            }
        }
        // Seeded damage of a few bytes anywhere, object data included: the file opens or fails, objects read safely.
        uint32_t seed = 2024 + version;
        for (int round = 0; round < 300; ++round)
        {
            std::vector<uint8_t> damaged = good;
            // One to four bytes are damaged, depending on the round.
            for (int k = 0; k < 1 + round % 4; ++k)
            {
                // A fixed start value and unsigned arithmetic, which wraps by definition, give the
                // same damage on each run, so a failing round can be repeated.
                seed = seed * 1664525u + 1013904223u;
                // The position comes from bits 8 and up and the new value from the top 8 bits.
                damaged[(seed >> 8) % damaged.size()] = static_cast<uint8_t>(seed >> 24);
            }
            if (Open(damaged))
                for (int32_t id : {1, 2})
                {
                    Object* object = nullptr;
                    m_File->ReadObject(id, 0, kCreateObjectDefault, true, nullptr, nullptr, object);
                    if (object != nullptr)
                        DeleteObject(object);
                }
        }
        // Damaged object data: counts past the object's range are refused by the cursor.
        std::vector<uint8_t> damaged = good;
        SerializedFileLayout layout;
        // Writes the same file once more just to learn its layout. The arguments must match those
        // used for good, or the offsets would not fit the damaged copy.
        WriteSerializedFile({{1, 28, assetBytes}, {2, 49, IntBlockBytes({1, 2, 3, 4})}}, {MakeExternal("x", 1)},
                            options, &layout);
        PutLE<int32_t>(damaged, layout.objectOffsets[0], 0x7FFFFFFF); // the name's length
        capture.Clear();
        // The file still opens because its header and metadata are untouched. The bad length shows
        // only when the object is read.
        ASSERT_TRUE(Open(damaged));
        Object* object = nullptr;
        m_File->ReadObject(1, 0, kCreateObjectDefault, true, nullptr, nullptr, object);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(static_cast<TestAsset*>(object)->m_Name.empty());
        EXPECT_TRUE(capture.Contains("[Position out of bounds!"));
    }
}

TEST_F(SerializedFileTest, ObjectsSpanningSeveralCacheBlocksReadBack)
{
    TestAsset* source = Create<TestAsset>();
    source->m_Name = std::string(9000, 'n'); // crosses the first 7168-byte block
    // 6000 floats take 24000 bytes, so with the name the object passes 33000 bytes and spans
    // several blocks of 7168. Multiples of 0.25 in this range are exact in a float, so the values
    // can be compared for equality.
    for (int i = 0; i < 6000; ++i)
        source->m_Floats.push_back(static_cast<float>(i) * 0.25f);
    source->m_Width = -5;
    std::vector<uint8_t> assetBytes;
    WriteObjectToVector(*source, assetBytes);
    // 5001 ints make 20004 bytes, which also span several blocks.
    std::vector<int32_t> ints(5001);
    for (size_t i = 0; i < ints.size(); ++i)
        ints[i] = static_cast<int32_t>(i * 3);
    std::vector<uint8_t> intBytes(ints.size() * 4);
    std::memcpy(intBytes.data(), ints.data(), intBytes.size());
    ASSERT_TRUE(Open(WriteSerializedFile({{1, 28, assetBytes}, {2, 49, intBytes}}, {})));

    LogCapture capture;
    Object* asset = nullptr;
    m_File->ReadObject(1, 2, kCreateObjectDefault, true, nullptr, nullptr, asset);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(static_cast<TestAsset*>(asset)->m_Name, source->m_Name);
    EXPECT_EQ(static_cast<TestAsset*>(asset)->m_Floats, source->m_Floats);
    EXPECT_EQ(static_cast<TestAsset*>(asset)->m_Width, -5);

    TestIntBlock* block = Create<TestIntBlock>();
    // Must match the number of stored ints, or the read would report a byte count mismatch.
    block->m_Count = 5001;
    Object* slot = block;
    m_File->ReadObject(2, 0, kCreateObjectDefault, true, nullptr, nullptr, slot);
    EXPECT_EQ(block->m_Values, ints);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(SerializedFileTest, ObjectArraysFromTheFilesResourceImages)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Resource image for '");
    // A Texture2D whose m_Data lives in the ".res" image: amount 6 at offset 10.
    std::vector<uint8_t> bytes;
    // Appends one 4-byte field. The object is built by hand because its m_Data is stored as an
    // amount and an offset into the image, not as the bytes themselves.
    auto put = [&bytes](uint32_t value)
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + 4);
    };
    put(0);           // m_Name ""
    put(64);          // m_Width
    put(1);           // m_Flag, aligned
    put(6);           // m_Data: amount
    put(10);          //         offset in the image
    put(1);           // m_Floats: one element
    put(0x3F800000u); //           1.0f
    put(0);           // m_Reference
    put(0);
    const std::string path = m_Folder.Path() + "/sharedassets0.assets";
    ASSERT_TRUE(WriteSerializedFileToPath(path, WriteSerializedFile({{1, 28, bytes}}, {})));
    // Each byte of the image equals its offset, so amount 6 at offset 10 has to read as 10 to 15.
    m_Folder.Write("sharedassets0.assets.res", CountingBytes(64));

    ResourceImageGroup group;
    // Looks for companion files next to the path. Only the .res file exists, so the other two
    // slots stay null.
    LoadResourceImageGroup(path, group);
    EXPECT_EQ(group.resourceImages[kGPUResourceImage], nullptr);
    EXPECT_EQ(group.resourceImages[kStreamingResourceImage], nullptr);
    SerializedFile file;
    ASSERT_TRUE(file.InitializeRead(path, group, 7168, 2, 0));
    TestAsset* asset = Create<TestAsset>();
    // Transfer hands this choice to the reader just before m_Data, so it must be set before
    // ReadObject is called.
    asset->m_ImageForData = kResourceImage;
    Object* slot = asset;
    LogCapture capture;
    file.ReadObject(1, 0, kCreateObjectDefault, true, nullptr, nullptr, slot);
    EXPECT_EQ(asset->m_Data, (std::vector<uint8_t>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(asset->m_Floats, std::vector<float>{1.0f});
    EXPECT_EQ(asset->m_Width, 64);
    EXPECT_TRUE(capture.Lines().empty());

    // The same object read with the empty ".resG" slot selected: m_Data has no data, the message names
    // the file, and the fields after the array read from their own places.
    TestAsset* other = Create<TestAsset>();
    other->m_ImageForData = kGPUResourceImage;
    // Old content is put in so that the empty result proves the array was cleared.
    other->m_Data = {1, 2};
    slot = other;
    file.ReadObject(1, 0, kCreateObjectDefault, true, nullptr, nullptr, slot);
    EXPECT_TRUE(other->m_Data.empty());
    EXPECT_EQ(other->m_Floats, std::vector<float>{1.0f});
    EXPECT_EQ(other->m_Reference.GetInstanceID(), 0);
    const std::vector<CapturedLine> lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u);
    // The message names the serialized file itself and not the companion with its own ending.
    EXPECT_EQ(lines[0].text, LogCapture::FormatEntry("Resource image for '" + path + "' couldn't be loaded!"));
    ReleaseResourceImageGroup(group);

    // Only the streamed companion: slot 2 holds a path and no bytes.
    const std::string streamedOnly = m_Folder.Path() + "/level1";
    m_Folder.Write("level1.resS", CountingBytes(8));
    LoadResourceImageGroup(streamedOnly, group);
    EXPECT_EQ(group.resourceImages[kGPUResourceImage], nullptr);
    EXPECT_EQ(group.resourceImages[kResourceImage], nullptr);
    ASSERT_NE(group.resourceImages[kStreamingResourceImage], nullptr);
    // The streamed companion is represented by its path alone, so asking for its bytes gives null
    // although the file holds 8.
    EXPECT_EQ(group.resourceImages[kStreamingResourceImage]->GetData(), nullptr);
    ReleaseResourceImageGroup(group);
}
