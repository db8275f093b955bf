// The command ring buffer: a wrapping ring between two threads, blocking when full or empty, the
// growable recording buffer, the read-only view and chunked transfers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "Runtime/Threads/CommandRingBuffer.h"
#include "tests/support/BoundedWait.h"

namespace
{
// The same seeded sequence of item shapes on both sides.
struct ItemSequence
{
    // Unsigned 32-bit arithmetic wraps without undefined behaviour, so two sequences given the
    // same seed stay identical for as long as each side takes one value per item.
    uint32_t state;
    explicit ItemSequence(uint32_t seed) : state(seed) {}
    // Drops the low 8 bits, which repeat after short cycles in a generator that wraps at a power
    // of two. Seed 42 gives state 1083814273 and returns 4233649. The ring test turns that value
    // into a length of 2 (4233649 % 24 + 1) and an alignment of 2 (index 132301 % 5 = 1).
    uint32_t Next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

// Depends on both item and index, so a byte left over from the item before, or one shifted by a
// position, does not match. Item 1 at index 2 gives 31 + 14 + 3 = 48.
uint8_t PatternByte(uint32_t item, int32_t index) { return (uint8_t)(item * 31u + (uint32_t)index * 7u + 3u); }

int32_t ReadInt(const CommandRingBuffer& buffer, int32_t offset)
{
    // memcpy puts no alignment demand on the offset. The caller keeps offset + 4 inside the data,
    // as nothing is checked here.
    int32_t value;
    memcpy(&value, buffer.Data() + offset, 4);
    return value;
}
}

TEST(CommandRingBuffer, WrappingRingKeepsTheByteStreamIntactBetweenTwoThreads)
{
    const int kItems = 20000;
    const int32_t alignments[] = {1, 2, 4, 8, 16};
    struct Case
    {
        int32_t ringSize;
        int publishEvery; // items between publications and between releases
    };
    // Rings of 64 and 100 bytes wrap every few items; every item is published and released because
    // a side that holds back more than the ring's free space waits for itself.
    const Case cases[] = {{64, 1}, {100, 1}, {4096, 8}};
    for (const Case& c : cases)
    {
        CommandRingBuffer ring;
        ASSERT_TRUE(ring.Create(kCommandRingBufferRing, c.ringSize));
        std::atomic<int> mismatches{0};
        std::atomic<int> firstBad{-1};
        // Called once per wrong byte or length, so the count can exceed the number of bad items.
        // The exchange succeeds only while firstBad is still -1, which keeps the earliest bad item
        // for the failure text.
        auto noteBad = [&](int item)
        {
            mismatches.fetch_add(1);
            int expected = -1;
            firstBad.compare_exchange_strong(expected, item);
        };

        // Both tasks use the ring and the counters by reference, so both have to end before this
        // loop body does.
        BoundedTask writer(
            [&]
            {
                ItemSequence shapes(42);
                std::vector<uint8_t> bulk(200);
                for (int item = 0; item < kItems; ++item)
                {
                    const uint32_t r = shapes.Next();
                    // 200 bytes are more than the rings of 64 and 100 can hold, so here the
                    // transfer can finish only if its pieces are handed over while the call is
                    // still running. The continue skips the publication below.
                    if (r % 50 == 0)
                    {
                        for (size_t i = 0; i < bulk.size(); ++i)
                            bulk[i] = PatternByte((uint32_t)item, (int32_t)i);
                        ring.WriteChunked(bulk.data(), (int32_t)bulk.size(), 4, 16);
                        continue;
                    }
                    // Lengths run from 1 to 24, and the alignment comes from higher bits of the
                    // same value. One value thus fixes the whole shape, and the reader can rebuild
                    // it without being told.
                    const int32_t length = (int32_t)(r % 24) + 1;
                    const int32_t alignment = alignments[(r >> 5) % 5];
                    ring.WriteValueType<int32_t>(length);
                    // The request for payload space below may block. Publishing the length first
                    // lets the reader consume everything written so far in the meantime.
                    if (c.publishEvery == 1)
                        ring.PublishWrites();
                    uint8_t* target = static_cast<uint8_t*>(ring.GetWriteDataPointer(length, alignment));
                    for (int32_t i = 0; i < length; ++i)
                        target[i] = PatternByte((uint32_t)item, i);
                    // With a step of 8, items 0, 8, 16 and so on are published here. The last item
                    // is 19999, and 19999 % 8 is 7, so the tail depends on the publication after
                    // the loop; without it the reader could wait for bytes that never become
                    // visible.
                    if (item % c.publishEvery == 0)
                        ring.PublishWrites();
                }
                ring.PublishWrites();
            });

        BoundedTask reader(
            [&]
            {
                // Must use the writer's seed and take one value per item, bulk items included;
                // otherwise the lengths and alignments requested here no longer match the stream.
                ItemSequence shapes(42);
                std::vector<uint8_t> bulk(200);
                for (int item = 0; item < kItems; ++item)
                {
                    const uint32_t r = shapes.Next();
                    if (r % 50 == 0)
                    {
                        ring.ReadChunked(bulk.data(), (int32_t)bulk.size(), 4, 16);
                        for (size_t i = 0; i < bulk.size(); ++i)
                            if (bulk[i] != PatternByte((uint32_t)item, (int32_t)i))
                                noteBad(item);
                        continue;
                    }
                    const int32_t length = (int32_t)(r % 24) + 1;
                    const int32_t alignment = alignments[(r >> 5) % 5];
                    if (ring.ReadValueType<int32_t>() != length)
                        noteBad(item);
                    // Points into the ring itself, so the comparison has to come before
                    // ReleaseReads. After the release the writer may reuse these bytes.
                    const uint8_t* source = static_cast<const uint8_t*>(ring.GetReadDataPointer(length, alignment));
                    for (int32_t i = 0; i < length; ++i)
                        if (source[i] != PatternByte((uint32_t)item, i))
                            noteBad(item);
                    if (item % c.publishEvery == 0)
                        ring.ReleaseReads();
                }
                ring.ReleaseReads();
            });

        // The counters are read only after both threads are done. The time bound turns a deadlock
        // between the two sides into a failure instead of a hang.
        writer.Finish(60.0);
        reader.Finish(60.0);
        EXPECT_EQ(mismatches.load(), 0) << "ring of " << c.ringSize << ", first bad item " << firstBad.load();
    }
}

TEST(CommandRingBuffer, WriterThatWrapsWaitsUntilTheReaderFreedItsNewLap)
{
    CommandRingBuffer ring;
    ASSERT_TRUE(ring.Create(kCommandRingBufferRing, 64));
    // 15 values of 4 bytes fill offsets 0 to 59 and leave 4 bytes before the end of the ring.
    for (int32_t i = 0; i < 15; ++i)
        ring.WriteValueType<int32_t>(i);
    ring.PublishWrites(); // the writer is at 60

    std::atomic<bool> written{false};
    std::atomic<intptr_t> offset{-1};
    BoundedTask writer(
        [&]
        {
            // 8 bytes do not fit into the last 4, so the item moves to offset 0. It needs bytes 0
            // to 7, which still hold the unread values 0 and 1, and the call blocks until both
            // have been released.
            void* target = ring.GetWriteDataPointer(8, 4);
            offset = static_cast<uint8_t*>(target) - ring.Data();
            const int64_t value = 0x0102030405060708;
            memcpy(target, &value, 8);
            written = true;
            ring.PublishWrites();
        });
    // Gates on the writer's own wait: it has found no room and sleeps until the reader releases.
    ASSERT_TRUE(WaitUntil([&] { return ring.IsWriterWaiting(); }));
    EXPECT_FALSE(written.load());

    EXPECT_EQ(ring.ReadValueType<int32_t>(), 0);
    ring.ReleaseReads(); // 4 bytes free in the new lap: not enough
    // The release cleared the writer's flag; only the writer sets it again, after looking at the new room.
    ASSERT_TRUE(WaitUntil([&] { return ring.IsWriterWaiting(); }));
    EXPECT_FALSE(written.load());

    EXPECT_EQ(ring.ReadValueType<int32_t>(), 1);
    ring.ReleaseReads(); // 8 bytes
    writer.Finish(10.0);
    EXPECT_TRUE(written.load());
    EXPECT_EQ(offset.load(), 0);

    // The 13 values from the old lap must be intact and come first, although the writer has
    // already stored its item at the start of the ring.
    for (int32_t i = 2; i < 15; ++i)
        EXPECT_EQ(ring.ReadValueType<int32_t>(), i);
    // The reader wraps at the same item and finds it at offset 0.
    EXPECT_EQ(ring.ReadValueType<int64_t>(), 0x0102030405060708);
    ring.ReleaseReads();
    EXPECT_GT(ring.GetWriterWaitTime(), 0.0);
}

TEST(CommandRingBuffer, ReaderThatCaughtUpWaitsForTheNextPublication)
{
    CommandRingBuffer ring;
    ASSERT_TRUE(ring.Create(kCommandRingBufferRing, 64));
    ring.WriteValueType<int32_t>(7);
    ring.PublishWrites();
    // Takes the one published value, so the next read finds nothing and has to wait.
    EXPECT_EQ(ring.ReadValueType<int32_t>(), 7);

    std::atomic<int32_t> value{-1};
    BoundedTask reader(
        [&]
        {
            value = ring.ReadValueType<int32_t>();
            ring.ReleaseReads();
        });
    // Waits for the reader's own flag instead of sleeping for a fixed time, so the checks below
    // are known to run while it is blocked.
    ASSERT_TRUE(WaitUntil([&] { return ring.IsReaderWaiting(); }));
    EXPECT_EQ(value.load(), -1);
    ring.WriteValueType<int32_t>(8); // written but not yet published: nothing wakes the reader
    EXPECT_TRUE(ring.IsReaderWaiting());
    EXPECT_EQ(value.load(), -1);
    ring.PublishWrites();
    reader.Finish(10.0);
    EXPECT_EQ(value.load(), 8);
    EXPECT_GT(ring.GetReaderWaitTime(), 0.0);
}

TEST(CommandRingBuffer, GrowableBufferGrowsByTheStepOrTheItem)
{
    struct Case
    {
        // The expected size is the old size plus the larger of 8192 and the bytes missing. In the
        // last case 8000 + 400 = 8400 is 208 more than 8192, so a full step is added, giving
        // 16384. In the third case the second item starts at 16 and ends at 10016, so a buffer of
        // 10 grows by 10006.
        int32_t initialSize, firstItem, firstAlignment, secondItem, secondAlignment, expectedSize;
    };
    const Case cases[] = {
        {0, 100, 4, 0, 4, 8192},       // empty buffer, small item: one grow step
        {16, 16, 4, 10000, 4, 10016},  // needs 10,000 more bytes than it has: grows by 10,000
        {10, 10, 1, 10000, 16, 10016}, // the alignment gap past the old end is covered as well
        {8192, 8000, 4, 400, 4, 16384},
    };
    for (const Case& c : cases)
    {
        CommandRingBuffer buffer;
        ASSERT_TRUE(buffer.Create(kCommandRingBufferGrowable, c.initialSize));
        memset(buffer.GetWriteDataPointer(c.firstItem, c.firstAlignment), 0xAB, (size_t)c.firstItem);
        // A second size of 0 means the case makes a single request.
        if (c.secondItem > 0)
            memset(buffer.GetWriteDataPointer(c.secondItem, c.secondAlignment), 0xCD, (size_t)c.secondItem);
        EXPECT_EQ(buffer.GetSize(), c.expectedSize) << c.initialSize << " " << c.secondItem;
        // The first item's content has to survive the growth caused by the second.
        EXPECT_EQ(buffer.Data()[0], 0xAB);
    }
}

TEST(CommandRingBuffer, UsedSizeCountsRecordedBytes)
{
    CommandRingBuffer recording;
    ASSERT_TRUE(recording.Create(kCommandRingBufferGrowable, 0));
    for (int32_t i = 0; i < 3; ++i)
        recording.WriteValueType<int32_t>(i);
    EXPECT_EQ(recording.UsedSize(), 12);
    recording.Reset();
    EXPECT_EQ(recording.UsedSize(), 0);
    EXPECT_EQ(recording.GetSize(), 8192); // storage is kept

    CommandRingBuffer ring;
    ASSERT_TRUE(ring.Create(kCommandRingBufferRing, 128));
    ring.WriteValueType<int32_t>(1);
    // In ring mode the answer is the whole capacity, even though just 4 bytes were written. It
    // cannot be used to tell how much data is pending.
    EXPECT_EQ(ring.UsedSize(), 128);
}

TEST(CommandRingBuffer, ChunkedTransferLayoutAndReadBackThroughAView)
{
    CommandRingBuffer recording;
    ASSERT_TRUE(recording.Create(kCommandRingBufferGrowable, 0));
    const uint8_t data[10] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    recording.WriteChunked(data, 10, 4, 4);

    // Length, then chunks of 4, 4 and 2 bytes, each followed by the marker.
    EXPECT_EQ(recording.UsedSize(), 28);
    EXPECT_EQ(ReadInt(recording, 0), 10);
    EXPECT_EQ(memcmp(recording.Data() + 4, data, 4), 0);
    EXPECT_EQ(ReadInt(recording, 8), 1234);
    EXPECT_EQ(memcmp(recording.Data() + 12, data + 4, 4), 0);
    EXPECT_EQ(ReadInt(recording, 16), 1234);
    // The last chunk takes bytes 20 and 21. The marker is aligned to 4 and so starts at 24,
    // leaving 2 bytes of padding: 4 + 8 + 8 + 2 + 2 + 4 = 28.
    EXPECT_EQ(memcmp(recording.Data() + 20, data + 8, 2), 0);
    EXPECT_EQ(ReadInt(recording, 24), 1234);

    // Declared before the two views, so it is destroyed after them and the memory they were given
    // outlives them.
    std::vector<uint8_t> bytes(recording.Data(), recording.Data() + recording.UsedSize());
    CommandRingBuffer view;
    view.CreateView(bytes.data(), (int32_t)bytes.size());
    EXPECT_EQ(view.GetMode(), kCommandRingBufferReadOnly);
    uint8_t back[10] = {};
    // The reader passes the same length and layout arguments as the writer, because chunk borders
    // and padding follow from them.
    EXPECT_TRUE(view.ReadChunked(back, 10, 4, 4));
    EXPECT_EQ(memcmp(back, data, 10), 0);
    // Past the end of the view nothing is read.
    EXPECT_EQ(view.GetReadDataPointer(4, 4), nullptr);
    // A read past the end yields 0, which looks the same as a stored 0. The pointer call above can
    // tell the two apart.
    EXPECT_EQ(view.ReadValueType<int32_t>(), 0);
    // A view cannot be written to.
    EXPECT_EQ(view.GetWriteDataPointer(4, 4), nullptr);

    // Skipping the bytes with a null destination ends at the same place.
    view.Reset();
    EXPECT_TRUE(view.ReadChunked(nullptr, 10, 4, 4));
    // One byte with alignment 1 is the smallest possible request, so a null here shows that the
    // skip consumed all 28 bytes.
    EXPECT_EQ(view.GetReadDataPointer(1, 1), nullptr);

    // A view over a transfer cut short reports it.
    CommandRingBuffer cut;
    // 18 bytes hold the length, the first chunk with its marker and the second chunk, but end
    // halfway through the second marker at offsets 16 to 19.
    cut.CreateView(bytes.data(), 18);
    EXPECT_FALSE(cut.ReadChunked(back, 10, 4, 4));
}

TEST(CommandRingBuffer, RecordingBufferReadsOnlyWhatWasRecorded)
{
    CommandRingBuffer recording;
    ASSERT_TRUE(recording.Create(kCommandRingBufferGrowable, 64));
    recording.WriteValueType<int32_t>(5);
    recording.WriteValueType<int32_t>(6);
    EXPECT_EQ(recording.ReadValueType<int32_t>(), 5);
    EXPECT_EQ(recording.ReadValueType<int32_t>(), 6);
    // 56 bytes of storage remain, but reading stops at the 8 recorded bytes. It returns null and
    // does not wait as a ring would.
    EXPECT_EQ(recording.GetReadDataPointer(4, 4), nullptr);
}

TEST(CommandRingBuffer, CreateAndDestroyStates)
{
    CommandRingBuffer buffer;
    EXPECT_EQ(buffer.GetMode(), kCommandRingBufferReadOnly);
    EXPECT_EQ(buffer.Data(), nullptr);
    EXPECT_EQ(buffer.GetSize(), 0);
    // A refused Create must leave the object usable, since the same buffer is created successfully
    // below.
    EXPECT_FALSE(buffer.Create(kCommandRingBufferReadOnly, 64));
    EXPECT_FALSE(buffer.Create(kCommandRingBufferRing, -1));

    ASSERT_TRUE(buffer.Create(kCommandRingBufferRing, CommandRingBuffer::kDefaultRingSize));
    EXPECT_EQ(buffer.GetSize(), 0x800000);
    EXPECT_NE(buffer.Data(), nullptr);
    // 16 is the largest alignment requested in these tests. With the base on a 16-byte boundary,
    // an aligned offset is also an aligned address.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.Data()) % 16, 0u);
    buffer.Destroy();
    EXPECT_EQ(buffer.GetMode(), kCommandRingBufferReadOnly);
    EXPECT_EQ(buffer.Data(), nullptr);
    EXPECT_EQ(buffer.GetSize(), 0);
    // After Destroy a read returns null at once instead of waiting for a writer, as it would have
    // done in ring mode.
    EXPECT_EQ(buffer.GetReadDataPointer(4, 4), nullptr);
}

// A ring over caller memory: the writer and the reader are two objects over the same block, each waiting
// for the other by polling the cursors kept in the block's header.
TEST(CommandRingBuffer, RingOverCallerMemoryCarriesTheStreamBetweenTwoObjects)
{
    const int kItems = 20000;
    const int32_t alignments[] = {1, 2, 4, 8, 16};
    for (int32_t dataSize : {64, 100, 4096})
    {
        // A vector of 32-bit words gives the block the 4-byte alignment that the header needs. The
        // non-zero fill shows that CreateOverMemory does not count on cleared memory, which is
        // also why it runs before the other side attaches.
        std::vector<uint32_t> block(size_t(kCommandRingBufferHeaderBytes + dataSize) / 4, 0xdeadbeefu);
        CommandRingBuffer writerSide, readerSide;
        ASSERT_TRUE(writerSide.CreateOverMemory(block.data(), int32_t(block.size() * 4)));
        ASSERT_TRUE(readerSide.AttachOverMemory(block.data(), int32_t(block.size() * 4)));
        EXPECT_EQ(writerSide.GetMode(), kCommandRingBufferCallerMemory);
        // The data area is rounded down to a multiple of 4. The three sizes used here are
        // multiples already and stay as they are.
        EXPECT_EQ(writerSide.GetSize(), dataSize & ~3);
        EXPECT_EQ(writerSide.Data(), reinterpret_cast<uint8_t*>(block.data()) + kCommandRingBufferHeaderBytes);
        std::atomic<int> mismatches{0};

        BoundedTask writer(
            [&]
            {
                ItemSequence shapes(7);
                std::vector<uint8_t> bulk(200);
                for (int item = 0; item < kItems; ++item)
                {
                    const uint32_t r = shapes.Next();
                    if (r % 50 == 0)
                    {
                        for (size_t i = 0; i < bulk.size(); ++i)
                            bulk[i] = PatternByte((uint32_t)item, (int32_t)i);
                        // As in the two-thread test, 200 bytes exceed the two smaller data areas,
                        // so writer and reader have to make progress inside their chunked calls.
                        writerSide.WriteChunked(bulk.data(), (int32_t)bulk.size(), 4, 16);
                        continue;
                    }
                    const int32_t length = (int32_t)(r % 24) + 1;
                    writerSide.WriteValueType<int32_t>(length);
                    writerSide.PublishWrites();
                    auto* target = static_cast<uint8_t*>(writerSide.GetWriteDataPointer(length, alignments[(r >> 5) % 5]));
                    for (int32_t i = 0; i < length; ++i)
                        target[i] = PatternByte((uint32_t)item, i);
                    writerSide.PublishWrites();
                }
            });
        BoundedTask reader(
            [&]
            {
                ItemSequence shapes(7);
                std::vector<uint8_t> bulk(200);
                for (int item = 0; item < kItems; ++item)
                {
                    const uint32_t r = shapes.Next();
                    if (r % 50 == 0)
                    {
                        readerSide.ReadChunked(bulk.data(), (int32_t)bulk.size(), 4, 16);
                        for (size_t i = 0; i < bulk.size(); ++i)
                            if (bulk[i] != PatternByte((uint32_t)item, (int32_t)i))
                                mismatches.fetch_add(1);
                        continue;
                    }
                    const int32_t length = (int32_t)(r % 24) + 1;
                    if (readerSide.ReadValueType<int32_t>() != length)
                        mismatches.fetch_add(1);
                    const auto* source =
                        static_cast<const uint8_t*>(readerSide.GetReadDataPointer(length, alignments[(r >> 5) % 5]));
                    for (int32_t i = 0; i < length; ++i)
                        if (source[i] != PatternByte((uint32_t)item, i))
                            mismatches.fetch_add(1);
                    // Released after the comparison, and after every plain item, because the small
                    // areas have no room for a reader that holds bytes back.
                    readerSide.ReleaseReads();
                }
            });
        writer.Finish(60.0);
        reader.Finish(60.0);
        EXPECT_EQ(mismatches.load(), 0) << "data area of " << dataSize;
    }
}

TEST(CommandRingBuffer, CallerMemoryHeaderHoldsBothCursorsAndTheBlockStaysTheCallers)
{
    // 64 words are 256 bytes. Filling them with ones makes each header word that gets cleared
    // visible.
    std::vector<uint32_t> block(64, 0xffffffffu);
    {
        CommandRingBuffer ring;
        ASSERT_TRUE(ring.CreateOverMemory(block.data(), 256));
        // Each word but number 6 must be zero; the comparison yields false exactly there.
        for (int word = 0; word < kCommandRingBufferHeaderBytes / 4; ++word)
            EXPECT_EQ(block[size_t(word)] == 0u, word != 6) << "word " << word; // the writer's limit is the size
        // The header takes 40 bytes, so 256 - 40 = 216 remain for data, and the first data word is
        // block[10].
        EXPECT_EQ(block[6], 216u);
        ring.WriteValueType<int32_t>(5);
        ring.WriteValueType<int32_t>(6);
        EXPECT_EQ(block[8], 0u) << "nothing is published before PublishWrites";
        ring.PublishWrites();
        EXPECT_EQ(block[5], 8u) << "the writer's position";
        EXPECT_EQ(block[8], 8u) << "the writer's published position";
        EXPECT_EQ(block[10], 5u);
        EXPECT_EQ(block[11], 6u);
        ring.Destroy();
        EXPECT_EQ(ring.GetMode(), kCommandRingBufferReadOnly);
    }
    EXPECT_EQ(block[10], 5u) << "the caller's memory is left as it was";
    CommandRingBuffer refused;
    EXPECT_FALSE(refused.CreateOverMemory(nullptr, 256));
    // Two bytes past a word boundary, so the address is refused for its alignment; 128 bytes would
    // be enough.
    EXPECT_FALSE(refused.CreateOverMemory(reinterpret_cast<uint8_t*>(block.data()) + 2, 128));
    // A block of just the header size leaves no room for data.
    EXPECT_FALSE(refused.AttachOverMemory(block.data(), kCommandRingBufferHeaderBytes));
}
