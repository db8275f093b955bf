// In-memory serialization: WriteObjectToVector, ReadObjectFromVector and CopySerialized.
#include <gtest/gtest.h>

#include "Runtime/Serialize/MemoryCache.h"
#include "SerializeTestClasses.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

// Round trips objects through byte vectors and checks the memory-backed cache reader and writer
// block by block. Bytes pass through the Transfer routines of the test classes, so state those
// routines do not store, such as m_Count and m_Layout, has to be set on the receiving object
// before data reaches it. Captured log lines tell a silent success from a reported mismatch, and
// the awake log shows whether a copy woke its destination.
class MemoryCacheTest : public SerializeFixture
{
};

TEST_F(MemoryCacheTest, WrittenArrayHasExactlyTheObjectsBytes)
{
    TestIntBlock* block = Create<TestIntBlock>();
    block->m_Count = 250;
    block->m_Values.assign(250, 3);
    // The vector starts larger than the result and full of ones, so leftover content or spare
    // capacity would show: 250 ints of 4 bytes must give size and capacity 1000.
    std::vector<uint8_t> bytes(5000, 1);
    LogCapture capture;
    WriteObjectToVector(*block, bytes);
    EXPECT_EQ(bytes.size(), 1000u);
    EXPECT_EQ(bytes.capacity(), 1000u);
    EXPECT_TRUE(capture.Lines().empty());

    TestIntBlock* other = Create<TestIntBlock>();
    // The count is not in the bytes. Transfer resizes m_Values to it before reading, so with the
    // default of 4 only 16 of the 1000 bytes would be read.
    other->m_Count = 250;
    ReadObjectFromVector(*other, bytes);
    EXPECT_EQ(other->m_Values, block->m_Values);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(MemoryCacheTest, ReadingFromAShortArrayReadsZerosPastItsEnd)
{
    TestIntBlock* block = Create<TestIntBlock>();
    block->m_Count = 2;
    block->m_Values = {5, 6};
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*block, bytes);
    ASSERT_EQ(bytes.size(), 8u);

    TestIntBlock* reader = Create<TestIntBlock>();
    // Three ints need 12 bytes but the array holds 8, so the third value comes back as 0 and the
    // corruption is logged.
    reader->m_Count = 3;
    LogCapture capture;
    ReadObjectFromVector(*reader, bytes);
    EXPECT_EQ(reader->m_Values, (std::vector<int32_t>{5, 6, 0}));
    EXPECT_TRUE(capture.Contains("The file 'MemoryStream' is corrupted!"));
    // The position never passes the end, so the reading error itself is not logged.
    EXPECT_FALSE(capture.Contains("Error while reading serialized data."));

    // Reading fewer bytes than the array holds is not reported.
    capture.Clear();
    reader->m_Count = 1;
    ReadObjectFromVector(*reader, bytes);
    EXPECT_EQ(reader->m_Values, std::vector<int32_t>{5});
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(MemoryCacheTest, CopySerializedKeepsTheDestinationsOwner)
{
    TestTransform* source = Create<TestTransform>();
    TestTransform* destination = Create<TestTransform>();
    source->m_GameObject.SetInstanceID(1234);
    source->m_LocalPosition = {1, 2, 3};
    source->m_Scale = 4;
    // The two owners differ so that a copied owner would show. TestTransform leaves m_GameObject
    // out when kSkipOwnerReference is set, which is how 5678 can survive while position and scale
    // change.
    destination->m_GameObject.SetInstanceID(5678);
    LogCapture capture;
    CopySerialized(*source, *destination);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(destination->m_GameObject.GetInstanceID(), 5678);
    EXPECT_EQ(destination->m_LocalPosition.y, 2);
    EXPECT_EQ(destination->m_Scale, 4);
    ASSERT_FALSE(AwakeLog().empty());
    // Only the last entry is compared: the copy has to end with the destination, not the source,
    // being woken in mode 4.
    EXPECT_EQ(AwakeLog().back(), std::make_pair(destination->GetInstanceID(), 4));
}

TEST_F(MemoryCacheTest, CopySerializedCopiesReferencesAsInstanceIDs)
{
    TestAsset* source = Create<TestAsset>();
    TestAsset* destination = Create<TestAsset>();
    source->m_Name = "copy";
    // No object is created for -42, so the copy has to carry the bare number across.
    source->m_Reference.SetInstanceID(-42);
    source->m_Data = {9, 9};
    CopySerialized(*source, *destination);
    EXPECT_EQ(destination->m_Name, "copy");
    EXPECT_EQ(destination->m_Reference.GetInstanceID(), -42);
    EXPECT_EQ(destination->m_Data, source->m_Data);
}

TEST_F(MemoryCacheTest, CopySerializedRefusesDifferentClassesAndScriptLayouts)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Source and Destination Types do not match", 2);
    TestTransform* transform = Create<TestTransform>();
    TestAsset* asset = Create<TestAsset>();
    asset->m_Width = 77;
    transform->m_Scale = 9;
    LogCapture capture;
    // Class 4 against class 28: the refusal must come before any field is written and before the
    // destination is woken.
    CopySerialized(*transform, *asset);
    EXPECT_EQ(asset->m_Width, 77);
    EXPECT_TRUE(AwakeLog().empty());

    TestScript* a = Create<TestScript>();
    TestScript* b = Create<TestScript>();
    a->m_Value = 10;
    // Both are scripts of one class, but layout 1 also transfers m_Extra, so the source has 8
    // bytes of fields and the destination 4.
    a->m_Layout = 1;
    b->m_Value = 20;
    CopySerialized(*a, *b);
    EXPECT_EQ(b->m_Value, 20);
    const std::string message = LogCapture::FormatEntry("Source and Destination Types do not match");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text, message);
    EXPECT_EQ(capture.Lines()[1].text, message);

    // With equal layouts the same copy goes through, and the line count staying at two shows that
    // it logged nothing.
    b->m_Layout = 1;
    a->m_Extra = 2.5f;
    CopySerialized(*a, *b);
    EXPECT_EQ(b->m_Value, 10);
    EXPECT_EQ(b->m_Extra, 2.5f);
    EXPECT_EQ(capture.Lines().size(), 2u);
}

TEST_F(MemoryCacheTest, MemoryReaderAndWriterBlocks)
{
    std::vector<uint8_t> data(600, 0);
    // Blocks are 256 bytes long, so blocks 0 and 1 cover 512 of the 600 bytes and block 2 holds
    // the last 88. Block 3 starts past the end and yields a null pointer.
    MemoryCacheReader reader(data);
    uint8_t* begin;
    uint8_t* end;
    reader.LockCacheBlock(2, &begin, &end);
    EXPECT_EQ(end - begin, 88);
    reader.UnlockCacheBlock(2);
    reader.LockCacheBlock(3, &begin, &end);
    EXPECT_EQ(begin, nullptr);
    // Even a lock that gave no memory is paired with an unlock, and only then does the lock count
    // return to 0.
    reader.UnlockCacheBlock(3);
    EXPECT_EQ(reader.GetLockCount(), 0);
    EXPECT_EQ(reader.GetPathName(), "MemoryStream");
    EXPECT_EQ(reader.GetAddressOfMemory(), data.data());

    std::vector<uint8_t> out;
    MemoryCacheWriter writer(out);
    // Locking a block past the end makes the writer grow the vector to cover it: (3 + 1) * 256 =
    // 1024 bytes.
    writer.LockCacheBlock(3, &begin, &end);
    EXPECT_EQ(out.size(), 1024u);
    EXPECT_EQ(end - begin, 256);
    writer.UnlockCacheBlock(3);
    LogCapture capture;
    EXPECT_EQ(writer.GetAddressOfMemory(), nullptr);
    EXPECT_TRUE(capture.Contains("GetAddressOfMemory called on CacheWriterBase which does not support it"));
}
