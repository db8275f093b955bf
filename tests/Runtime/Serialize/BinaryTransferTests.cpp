// Binary transfers and their cursors: inline and slow paths, block crossings, direct array reads,
// range failures, alignment, typeless data, resource images, and a gradient round trip.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Math/Gradient.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/CacheReader.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/TypeTree.h"
#include "SerializeTestFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// A memory-block reader that counts the direct reads it serves.
class CountingBlockReader : public MemoryCacherReadBlocks
{
public:
    using MemoryCacherReadBlocks::MemoryCacherReadBlocks;
    // Counts the call and then forwards it unchanged, so the reader behaves like its base class
    // while a test can tell a bulk read from one served block by block.
    uint64_t DirectRead(void* buffer, uint64_t position, uint64_t size) override
    {
        ++directReads;
        // Adds the size asked for, not the size the base class returns.
        directBytes += size;
        return MemoryCacherReadBlocks::DirectRead(buffer, position, size);
    }
    int directReads = 0;
    uint64_t directBytes = 0;
};

// Splits bytes into blocks of the given size for a memory-block reader.
struct Blocks
{
    // The last block is shorter when the size does not divide evenly: 4004 bytes in blocks of 64
    // give 62 full blocks and one of 36 bytes. Empty input gives no blocks.
    Blocks(const std::vector<uint8_t>& bytes, size_t blockSize)
    {
        for (size_t at = 0; at < bytes.size(); at += blockSize)
            storage.emplace_back(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + blockSize));
        for (auto& block : storage)
            pointers.push_back(block.data());
    }
    // Owns the bytes that the pointers below refer to, so this object has to outlive any reader
    // built on those pointers. A copy of the struct would still point into the original's buffers.
    std::vector<std::vector<uint8_t>> storage;
    std::vector<uint8_t*> pointers;
};

// Appends the value's bytes as they lie in memory, in the host's byte order and without padding,
// so T must be trivially copyable. Callers name T to fix the stored width: Append<int32_t>(bytes,
// 7) adds four bytes whatever the argument's own type.
template <class T>
void Append(std::vector<uint8_t>& bytes, T value)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
}

// Three doubles make 24 bytes without padding, so an array of these can be compared with raw image
// bytes by memcmp.
struct Element24
{
    double a, b, c;
};
}

// Element24 has no Transfer method of its own, so this mark is what lets arrays of it be treated
// as plain memory. The specialisation stands outside the unnamed namespace because it must be
// declared in a namespace that encloses the primary template.
template <>
struct IsPlainSerializable<Element24> : std::true_type
{
};
// Gives the type tree its name for the class, which differs from the C++ name; the gradient test
// below expects "Gradient" as the root's type.
template <>
struct SerializeTypeName<GradientNEW>
{
    static std::string Get() { return "Gradient"; }
};

// With 8-byte blocks the borders lie at 8, 16 and 24. The marked value fills bytes 6 to 9, two on
// each side of the first border, and the 64-bit value after it fills 10 to 17 and crosses the
// second.
TEST(CacheReadCursor, ValueStraddlingTwoBlocksReadsThroughTheSlowPath)
{
    std::vector<uint8_t> bytes = CountingBytes(32);
    const uint32_t value = 0xA1B2C3D4u;
    std::memcpy(bytes.data() + 6, &value, 4);
    Blocks blocks(bytes, 8);
    MemoryCacherReadBlocks reader(blocks.pointers.data(), 32, 8);
    BinaryReadTransfer transfer;
    CacheReadCursor& cursor = transfer.GetCursor();
    // The arguments are the start and the length, so the readable range is 4 up to 24. Positions
    // are still reported from the start of the stream, not of the range.
    cursor.Init(&reader, 4, 20);
    uint16_t first = 0;
    uint32_t straddling = 0;
    uint64_t next = 0;
    transfer.Transfer(first, "first");
    transfer.Transfer(straddling, "straddling");
    // 4 for the start, 2 for the first value and 4 for the straddling one.
    EXPECT_EQ(cursor.GetPosition(), 10u);
    transfer.Transfer(next, "next");
    // Bytes 4 and 5 hold 4 and 5, which a little-endian read joins to 0x0504.
    EXPECT_EQ(first, 0x0504);
    EXPECT_EQ(straddling, value);
    uint64_t expected;
    std::memcpy(&expected, bytes.data() + 10, 8);
    EXPECT_EQ(next, expected);
    EXPECT_EQ(cursor.End(), 18u);
    EXPECT_FALSE(cursor.IsOutOfBounds());
}

TEST(CacheReadCursor, AlignmentIsRelativeToTheObjectStartNotTheBlock)
{
    // An object that begins 2 bytes into a block (a file packed at an odd offset in shared memory blocks):
    // a byte, padding to 4 counted from the object's start, then an Int32.
    std::vector<uint8_t> bytes(32, 0xEE);
    bytes[2] = 7;
    const int32_t value = 0x01020304;
    // The Int32 goes to byte 6, four past the object's start at 2. The 0xEE filler around it makes
    // a read from any wrong position show up as a wrong value.
    std::memcpy(bytes.data() + 2 + 4, &value, 4);
    Blocks blocks(bytes, 16);
    MemoryCacherReadBlocks reader(blocks.pointers.data(), 32, 16);
    BinaryReadTransfer transfer;
    CacheReadCursor& cursor = transfer.GetCursor();
    // After the one-byte read the position is 3, one byte into the object, so three bytes of
    // padding lead to 6. Counting from the block's start instead would stop at 4.
    cursor.Init(&reader, 2, 8);
    uint8_t small = 0;
    int32_t aligned = 0;
    transfer.Transfer(small, "small");
    transfer.Align();
    EXPECT_EQ(cursor.GetPosition(), 6u);
    transfer.Transfer(aligned, "aligned");
    EXPECT_EQ(small, 7);
    EXPECT_EQ(aligned, value);
    EXPECT_FALSE(cursor.IsOutOfBounds());
}

// The stream is a 4-byte count and 4000 bytes of floats. The first block has 60 bytes left after
// the count, the 61 whole blocks from 64 to 3968 can be read directly, and 36 bytes remain in the
// last block.
TEST(CacheReadCursor, PlainArraySpanningBlocksTakesWholeBlocksDirectly)
{
    std::vector<uint8_t> bytes;
    Append<int32_t>(bytes, 1000);
    for (int i = 0; i < 1000; ++i)
        Append<float>(bytes, i * 0.5f);
    Blocks blocks(bytes, 64);
    CountingBlockReader reader(blocks.pointers.data(), static_cast<int32_t>(bytes.size()), 64);
    BinaryReadTransfer transfer;
    transfer.GetCursor().Init(&reader, 0, bytes.size());
    std::vector<float> values;
    transfer.Transfer(values, "values");
    EXPECT_EQ(transfer.GetCursor().End(), bytes.size());
    ASSERT_EQ(values.size(), 1000u);
    EXPECT_EQ(0, std::memcmp(values.data(), bytes.data() + 4, 4000));
    // A single request has to cover the run of whole blocks; one request per block would give a
    // count near 60. The two checks on the bytes demand whole blocks and at least 60 of them,
    // leaving the partial ends to the block path.
    EXPECT_EQ(reader.directReads, 1);
    EXPECT_EQ(reader.directBytes % 64, 0u);
    EXPECT_GE(reader.directBytes, 3840u);

    // The same bytes one by one through the cursor.
    BinaryReadTransfer byteWise;
    // Starts at 4 to skip the array's count, so the 4000 single reads cover just the float data.
    byteWise.GetCursor().Init(&reader, 4, 4000);
    std::vector<uint8_t> single(4000);
    for (uint8_t& b : single)
        byteWise.Transfer(b, "b");
    EXPECT_EQ(0, std::memcmp(single.data(), values.data(), 4000));
}

// Arrays and strings read into containers that already hold other values: inside one block (aligned or
// not for the element type) and across blocks, the containers end up with exactly the stream's values.
TEST(CacheReadCursor, ArraysAndStringsReplaceWhatTheContainersHeld)
{
    struct Case
    {
        const char* name;
        size_t start;     // where the arrays begin in the stream (odd: elements misaligned in the block)
        size_t blockSize; // small blocks put the arrays across block borders
    };
    // With start 1 the count fills bytes 1 to 4 and the floats begin at 5, off their 4-byte
    // alignment. With blocks of 24 the 28 bytes of floats must cross a border, wherever they
    // start.
    const Case cases[] = {{"inside, aligned", 0, 4096}, {"inside, misaligned", 1, 4096}, {"across blocks", 0, 24},
                          {"across blocks, misaligned", 3, 24}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes(c.start, 0xEE);
        Append<int32_t>(bytes, 7);
        for (int i = 0; i < 7; ++i)
            Append<float>(bytes, 1.5f * static_cast<float>(i) - 2.0f);
        Append<int32_t>(bytes, 5);
        for (int i = 0; i < 5; ++i)
            Append<uint16_t>(bytes, static_cast<uint16_t>(40000 + 3 * i));
        Append<int32_t>(bytes, 3);
        for (char ch : {'a', 'b', 'c'})
            bytes.push_back(static_cast<uint8_t>(ch));
        Blocks blocks(bytes, c.blockSize);
        MemoryCacherReadBlocks reader(blocks.pointers.data(), static_cast<int32_t>(bytes.size()), c.blockSize);
        BinaryReadTransfer transfer;
        transfer.GetCursor().Init(&reader, c.start, bytes.size() - c.start);
        // The three containers differ from the stream in different ways: the floats must shrink
        // from 20 to 7, the shorts must grow from 2 to 5 within capacity already reserved, and the
        // text must lose its longer tail.
        std::vector<float> floats(20, 9.0f);
        std::vector<uint16_t> shorts(2, 1);
        shorts.reserve(50);
        std::string text = "a longer text than the stream's";
        transfer.Transfer(floats, "floats");
        transfer.Transfer(shorts, "shorts");
        transfer.Transfer(text, "text");
        // The arrays follow each other without padding: from start 0 the shorts end at 46 and the
        // text's count is read from there. Reaching the exact end shows that no transfer skipped
        // or reread a byte.
        EXPECT_EQ(transfer.GetCursor().End(), bytes.size());
        EXPECT_FALSE(transfer.GetCursor().IsOutOfBounds());
        EXPECT_EQ(floats, (std::vector<float>{-2.0f, -0.5f, 1.0f, 2.5f, 4.0f, 5.5f, 7.0f}));
        EXPECT_EQ(shorts, (std::vector<uint16_t>{40000, 40003, 40006, 40009, 40012}));
        EXPECT_EQ(text, "abc");
    }
}

// Texts read one after another into the same string: longer, of the same length, shorter, past the string's
// own storage and empty; each read leaves exactly the stream's characters, inside one block and across blocks.
TEST(CacheReadCursor, TextsReadIntoOneStringHoldExactlyTheStreamsCharacters)
{
    // The order matters, since each text is read over the one before. "Object1" and "Object2"
    // differ only in the last character, "Obj" must drop the old tail, and the 40-character text
    // follows an empty one.
    const std::vector<std::string> texts = {"Object1", "Object2", "Obj", "", "a text longer than a short string's room",
                                            "Object12345", "Object12346", "x"};
    // The stream is 112 bytes, so 4096 keeps it in one block and 16 cuts it into seven. In the
    // small blocks the second text's characters start at 15 and cross the border at 16.
    for (size_t blockSize : {size_t(4096), size_t(16)})
    {
        SCOPED_TRACE(blockSize);
        std::vector<uint8_t> bytes;
        for (const std::string& text : texts)
        {
            Append<int32_t>(bytes, static_cast<int32_t>(text.size()));
            for (char ch : text)
                bytes.push_back(static_cast<uint8_t>(ch));
        }
        Blocks blocks(bytes, blockSize);
        MemoryCacherReadBlocks reader(blocks.pointers.data(), static_cast<int32_t>(bytes.size()), blockSize);
        BinaryReadTransfer transfer;
        transfer.GetCursor().Init(&reader, 0, bytes.size());
        // Declared outside the loop on purpose: a fresh string for each read would hide characters
        // left over from the previous text.
        std::string text = "held before";
        for (const std::string& expected : texts)
        {
            transfer.Transfer(text, "text");
            EXPECT_EQ(text, expected);
            EXPECT_EQ(text.size(), expected.size());
        }
        EXPECT_EQ(transfer.GetCursor().End(), bytes.size());
        EXPECT_FALSE(transfer.GetCursor().IsOutOfBounds());
    }
}

TEST(CacheReadCursor, ReadingPastTheRangeLogsOncePerFailedTestThenReadsZeros)
{
    std::vector<uint8_t> bytes;
    Append<int32_t>(bytes, 7);
    Append<int32_t>(bytes, 8);
    LogCapture capture;
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCursor().Init(&reader, 0, bytes.size());
    // Preset to -1 so that the zeros expected in c and d must have been written by the failed
    // reads, not left from before.
    int32_t a = -1, b = -1, c = -1, d = -1;
    transfer.Transfer(a, "a");
    transfer.Transfer(b, "b");
    transfer.Transfer(c, "c");
    transfer.Transfer(d, "d");
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 8);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(d, 0);
    EXPECT_TRUE(transfer.GetCursor().IsOutOfBounds());
    // One message for c and one for d: a failed read does not silence the next one. The first
    // message's numbers are the end the read would have reached, 8 + 4 = 12, and the end of the
    // range, 8.
    EXPECT_EQ(capture.Count("[Position out of bounds!"), 2);
    EXPECT_TRUE(capture.Contains(
        "The file 'MemoryStream' is corrupted! Remove it and launch vorna again!\n[Position out of bounds! 12 > 8]"));
    // Ending a transfer that has already failed adds no further message.
    transfer.GetCursor().End();
    EXPECT_EQ(capture.Count("[Position out of bounds!"), 2);
}

TEST(CacheReadCursor, DamagedCountsAndSizesAreRefusedWithoutHugeAllocations)
{
    ExpectLoggedError("is corrupted! Remove it and launch vorna again!");
    struct Case
    {
        const char* name;
        int32_t count;
    };
    // Eight bytes follow the count. Nine is the smallest count that a string or typeless block
    // must refuse, and as Int32s it asks for 36 bytes. The huge count times 4 does not fit in 32
    // bits and would wrap to -64, which a careless size check could accept.
    const Case cases[] = {{"negative", -5}, {"huge", 0x7FFFFFF0}, {"one past the data", 9}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes;
        Append<int32_t>(bytes, c.count);
        Append<int32_t>(bytes, 1);
        Append<int32_t>(bytes, 2);
        LogCapture capture;
        MemoryCacheReader reader(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCursor().Init(&reader, 0, bytes.size());
        std::vector<int32_t> values;
        transfer.Transfer(values, "values");
        EXPECT_TRUE(values.empty());
        EXPECT_TRUE(transfer.GetCursor().IsOutOfBounds());
        EXPECT_TRUE(capture.Contains("[Position out of bounds!"));

        // A new transfer for each kind of data, because the one before has already run out of
        // bounds. The same leading Int32 now serves as the text's length, and further down as the
        // typeless size.
        BinaryReadTransfer text;
        text.GetCursor().Init(&reader, 0, bytes.size());
        std::string s;
        text.Transfer(s, "s");
        EXPECT_TRUE(s.empty());

        BinaryReadTransfer typeless;
        typeless.GetCursor().Init(&reader, 0, bytes.size());
        uint32_t size = 0;
        typeless.TransferTypeless(&size, "data");
        // A refused size is reported as 0, so a caller that allocates by it allocates nothing.
        EXPECT_EQ(size, 0u);
    }
}

TEST(CacheReadCursor, AlignmentCountsFromTheStreamStart)
{
    std::vector<uint8_t> bytes(64, 0);
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer;
    // The start of 12 is itself a multiple of 4, so padding counted from the object or from the
    // stream leads to the same place: 13 goes to 16. The object starting at 2 in the test above is
    // the case that tells the two apart.
    transfer.GetCursor().Init(&reader, 12, 40);
    uint8_t one;
    transfer.Transfer(one, "one");
    EXPECT_EQ(transfer.GetCursor().GetPosition(), 13u);
    transfer.Align();
    EXPECT_EQ(transfer.GetCursor().GetPosition(), 16u);
    // Aligning a position that is already aligned must not move it.
    transfer.Align();
    EXPECT_EQ(transfer.GetCursor().GetPosition(), 16u);
    transfer.GetCursor().End();
}

TEST(BinaryTransfers, TypelessDataOfLengthZero)
{
    std::vector<uint8_t> written;
    {
        MemoryCacheWriter writer(written);
        BinaryWriteTransfer transfer;
        transfer.GetCursor().Init(&writer);
        uint8_t marker = 9;
        transfer.Transfer(marker, "marker");
        uint32_t size = 0;
        transfer.TransferTypeless(&size, "data");
        // A null pointer is accepted here because the length is 0.
        transfer.TransferTypelessData(0, nullptr);
        // Completing the write comes before the size check: the writer grows the vector by whole
        // blocks, and only completion cuts it to the length written.
        EXPECT_TRUE(transfer.GetCursor().CompleteWriting());
    }
    ASSERT_EQ(written.size(), 8u); // 1 + 4, aligned to 8
    EXPECT_EQ(written[0], 9);

    MemoryCacheReader reader(written);
    BinaryReadTransfer transfer;
    transfer.GetCursor().Init(&reader, 0, written.size());
    uint8_t marker;
    // Preset to 77 so that the zero must come from the stream.
    uint32_t size = 77;
    transfer.Transfer(marker, "marker");
    transfer.TransferTypeless(&size, "data");
    transfer.TransferTypelessData(size, nullptr);
    EXPECT_EQ(size, 0u);
    // Reading a block of length zero stops right after its size, at 1 + 4 = 5, and leaves the
    // three padding bytes that the writer added unread.
    EXPECT_EQ(transfer.GetCursor().End(), 5u);
}

TEST(CacheWriteCursor, ExactlyFillingABlockMovesToTheNextBlock)
{
    std::vector<uint8_t> written;
    MemoryCacheWriter writer(written);
    BinaryWriteTransfer transfer;
    CacheWriteCursor& cursor = transfer.GetCursor();
    cursor.Init(&writer);
    // 64 Int32s are 256 bytes, exactly one of the writer's blocks.
    for (int32_t i = 0; i < 64; ++i)
        transfer.Transfer(i, "i");
    EXPECT_EQ(cursor.GetPosition(), 256u);
    // The cursor moves on as soon as a block is full, not at the next write, so the vector already
    // has room for 2 * 256 bytes while the position is 256.
    EXPECT_EQ(written.size(), 512u); // the second block is locked
    uint8_t tail = 0xEE;
    transfer.Transfer(tail, "tail");
    EXPECT_TRUE(cursor.CompleteWriting());
    // Each block the cursor locked must be released by the time writing is complete.
    EXPECT_EQ(writer.GetLockCount(), 0);
    // Completion cuts the 512 bytes to the 257 written and does not round up to a multiple of 4.
    ASSERT_EQ(written.size(), 257u);
    EXPECT_EQ(written[256], 0xEE);
    int32_t last;
    std::memcpy(&last, written.data() + 252, 4);
    EXPECT_EQ(last, 63);
}

TEST(BinaryTransfers, GradientRoundTripsThroughTheBinaryTransfers)
{
    GradientNEW gradient;
    gradient.m_NumColorKeys = 3;
    gradient.m_NumAlphaKeys = 4;
    for (int i = 0; i < GradientNEW::kMaxKeys; ++i)
    {
        // The values stay within their types for all eight keys (the largest are 210, 255 and
        // 65535) and differ from key to key, so swapped or shifted entries would fail the
        // comparison.
        gradient.m_Keys[i] =
            ColorRGBA32(static_cast<uint8_t>(i * 30), static_cast<uint8_t>(255 - i), 7, static_cast<uint8_t>(i));
        gradient.m_ColorTimes[i] = static_cast<uint16_t>(i * 1000);
        gradient.m_AlphaTimes[i] = static_cast<uint16_t>(65535 - i * 999);
    }
    std::vector<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer write;
    write.GetCursor().Init(&writer);
    gradient.Transfer(write);
    ASSERT_TRUE(write.GetCursor().CompleteWriting());
    // Eight colours of 4 bytes, two sets of eight 2-byte times and two 1-byte counts make 32 + 16
    // + 16 + 2 = 66, padded to 68.
    ASSERT_EQ(bytes.size(), 68u);
    // Compares 66 bytes to leave out the padding. It also requires the fields to be stored in the
    // order in which they lie in the object, so reordering the members breaks this check.
    EXPECT_EQ(0, std::memcmp(bytes.data(), &gradient, 66));

    GradientNEW read;
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCursor().Init(&reader, 0, bytes.size());
    read.Transfer(transfer);
    EXPECT_EQ(transfer.GetCursor().End(), 68u);
    EXPECT_EQ(0, std::memcmp(&read, &gradient, 66));

    // Key counts out of range are repaired on reading.
    bytes[64] = 0;
    // Bytes 64 and 65 are the colour and alpha key counts. Counts are held to the range 2 to 8, so
    // 0 becomes 2 and 12 becomes 8.
    bytes[65] = 12;
    BinaryReadTransfer again;
    again.GetCursor().Init(&reader, 0, bytes.size());
    read.Transfer(again);
    again.GetCursor().End();
    EXPECT_EQ(read.m_NumColorKeys, 2);
    EXPECT_EQ(read.m_NumAlphaKeys, 8);

    // Its type tree: 66 data bytes, the alignment mark on the last count.
    TypeTree tree;
    TypeTreeTransfer typeTree(tree, 0, &gradient, sizeof(gradient));
    typeTree.Transfer(gradient, "m_Gradient");
    EXPECT_EQ(tree.m_Type, "Gradient");
    // The node's size counts the data alone, without the two padding bytes that bring the stored
    // form to 68.
    EXPECT_EQ(tree.m_ByteSize, 66);
    // One child for each array element and count: 8 colours, 8 colour times, 8 alpha times and 2
    // counts.
    EXPECT_EQ(tree.m_Children.size(), 26u);
    EXPECT_NE(tree.m_Children.back().m_MetaFlag & kAlignBytesFlag, 0);
    EXPECT_NE(tree.m_MetaFlag & kAnyChildUsesAlignBytesFlag, 0);
}

TEST(ResourceImages, ArraysComeFromTheSelectedImageOnce)
{
    TempFolder folder;
    std::vector<uint8_t> image = CountingBytes(200);
    const std::string base = folder.Path() + "/level0";
    folder.Write("level0.res", image);
    folder.Write("level0.resS", CountingBytes(50));
    ResourceImageGroup group;
    LoadResourceImageGroup(base, group);
    // No file was written for this slot, and a missing image leaves a null entry instead of making
    // the load fail.
    ASSERT_EQ(group.resourceImages[kGPUResourceImage], nullptr);
    ASSERT_NE(group.resourceImages[kResourceImage], nullptr);
    ASSERT_NE(group.resourceImages[kStreamingResourceImage], nullptr);
    // The streaming image is known by path and size only; its contents are not held in memory,
    // unlike those of the ordinary image.
    EXPECT_EQ(group.resourceImages[kStreamingResourceImage]->GetData(), nullptr);
    EXPECT_EQ(group.resourceImages[kStreamingResourceImage]->GetPath(), base + ".resS");
    EXPECT_EQ(group.resourceImages[kStreamingResourceImage]->GetSize(), 50u);

    // Object data: (amount 3, offset 64) for the image array, then an inline array of one element.
    std::vector<uint8_t> bytes;
    Append<uint32_t>(bytes, 3);
    Append<uint32_t>(bytes, 64);
    Append<int32_t>(bytes, 1);
    Append<double>(bytes, 1.0);
    Append<double>(bytes, 2.0);
    Append<double>(bytes, 3.0);
    Append<uint32_t>(bytes, 10);
    Append<uint32_t>(bytes, 20);
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCursor().Init(&reader, 0, bytes.size());
    transfer.GetCursor().SetResourceImageGroup(group);
    std::vector<Element24> fromImage, inlineArray;
    // The selection holds for the next array only. The first transfer therefore reads an amount
    // and an offset, while the second reads an ordinary count followed by its elements.
    transfer.SetNextArrayResourceImage(kResourceImage);
    transfer.Transfer(fromImage, "fromImage");
    transfer.Transfer(inlineArray, "inline");
    ASSERT_EQ(fromImage.size(), 3u);
    // The amount counts elements, not bytes: 3 * 24 = 72 bytes from offset 64, ending at 136
    // within the 200-byte image.
    EXPECT_EQ(0, std::memcmp(fromImage.data(), image.data() + 64, 72));
    ASSERT_EQ(inlineArray.size(), 1u);
    EXPECT_EQ(inlineArray[0].c, 3.0);

    StreamedResource streamed;
    transfer.SetNextArrayResourceImage(kStreamingResourceImage);
    transfer.TransferStreamedResource(streamed);
    // The stream holds the size before the offset. The path is not stored in the object's data but
    // taken from the selected image.
    EXPECT_EQ(streamed.size, 10u);
    EXPECT_EQ(streamed.offset, 20u);
    EXPECT_EQ(streamed.path, base + ".resS");
    EXPECT_EQ(transfer.GetCursor().End(), bytes.size());
    ReleaseResourceImageGroup(group);
}

// Each array is stored as (amount, offset) followed by a field of the object: a refused array yields no
// data, and the field after it still reads from the right place.
TEST(ResourceImages, MissingOrOutOfRangeImageDataIsRefused)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Resource image for 'MemoryStream' couldn't be loaded!", 4);
    struct Case
    {
        const char* name;
        ActiveResourceImage image;
        uint32_t amount;
        uint32_t offset;
    };
    TempFolder folder;
    folder.Write("f.res", CountingBytes(100));
    ResourceImageGroup group;
    LoadResourceImageGroup(folder.Path() + "/f", group);
    ASSERT_EQ(group.resourceImages[kGPUResourceImage], nullptr);
    // Ten 8-byte elements from offset 60 would end at 140, past the image's 100 bytes. The two
    // cases with amount 0 show that asking for nothing does not excuse an empty slot or an offset
    // beyond the end.
    const Case cases[] = {{"empty slot selected", kGPUResourceImage, 1, 0},
                          {"empty slot selected, amount 0", kGPUResourceImage, 0, 0},
                          {"past the image's end", kResourceImage, 10, 60},
                          {"offset past the end", kResourceImage, 0, 101}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes;
        Append<uint32_t>(bytes, c.amount);
        Append<uint32_t>(bytes, c.offset);
        Append<int32_t>(bytes, 0x01020304);
        LogCapture capture;
        MemoryCacheReader reader(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCursor().Init(&reader, 0, bytes.size());
        transfer.GetCursor().SetResourceImageGroup(group);
        transfer.SetNextArrayResourceImage(c.image);
        // Starts with two values so that an empty result proves the refusal cleared the array.
        std::vector<uint64_t> values{1, 2};
        int32_t after = 0;
        transfer.Transfer(values, "values");
        transfer.Transfer(after, "after");
        EXPECT_TRUE(values.empty());
        EXPECT_EQ(after, 0x01020304);
        // The selection is used up even when the array is refused; otherwise the next array would
        // be looked for in the image too.
        EXPECT_FALSE(transfer.GetCursor().GetNextArrayResourceImage());
        // The amount and offset are consumed before the refusal, which puts the following field at
        // 8 and the end at 12.
        EXPECT_EQ(transfer.GetCursor().End(), 12u);
        const std::vector<CapturedLine> lines = capture.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, LogCapture::FormatEntry("Resource image for 'MemoryStream' couldn't be loaded!"));
    }
    ReleaseResourceImageGroup(group);
}

TEST(BinaryTransfers, DamagedBoolByteReadsAsTrue)
{
    // Loading a byte other than 0 or 1 straight into a bool is undefined behaviour in C++, so the
    // 7 has to be turned into a proper true on reading.
    std::vector<uint8_t> bytes = {7, 0, 0, 0};
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCursor().Init(&reader, 0, bytes.size());
    bool flag = false, other = true;
    transfer.Transfer(flag, "flag");
    transfer.Transfer(other, "other");
    EXPECT_TRUE(flag);
    EXPECT_FALSE(other);
    // Each bool takes one byte, with no padding after it.
    EXPECT_EQ(transfer.GetCursor().End(), 2u);
}
