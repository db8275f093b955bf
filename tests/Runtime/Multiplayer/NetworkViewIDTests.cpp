// View IDs: the compact encoding's bits worked out by hand, text forms, and the batch allocator.
#include "Platform/Peer/BitStream.h"
#include "Runtime/Multiplayer/NetworkViewID.h"
#include "Runtime/Multiplayer/ViewIDAllocator.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<uint8_t> Encode(const NetworkViewID& id, size_t* bits = nullptr)
{
    BitStream stream;
    EXPECT_TRUE(id.Serialize(stream));
    if (bits)
        *bits = stream.GetNumberOfBitsUsed();
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}
} // namespace

struct EncodingCase
{
    NetworkViewID id;
    size_t bits;
    std::vector<uint8_t> bytes;
};

TEST(NetworkViewID, CompactEncodingBits)
{
    const EncodingCase cases[] = {
        // 0 0 | prefix 1111 | id: 1111 1111 then 11
        {NetworkViewID(15, 1023, 1), 16, {0x3F, 0xFF}},
        // 0 0 | 0101 | 0xA3 = 1010 0011 | bits 9..8 of 0x2A3 = 10
        {NetworkViewID(5, 0x2A3, 1), 16, {0x16, 0x8E}},
        // 1 0 0 | prefix 16: 0001 0000 then 000 0000 | id 0: 14 zero bits
        {NetworkViewID(16, 0, 1), 32, {0x82, 0x00, 0x00, 0x00}},
        // 0 1 | 300 = 0x12C: 0010 1100, then bits 13..8: 00 0001
        {NetworkViewID::AllocatedID(300), 16, {0x4B, 0x01}},
        // 0 1 | 16383 = 0x3FFF: 1111 1111 then 11 1111
        {NetworkViewID::AllocatedID(16383), 16, {0x7F, 0xFF}},
        // 1 0 1 | 16384 = bytes 00 40 00 (00): 0000 0000, 0100 0000, 0000 0000, then 5 zero bits
        {NetworkViewID::AllocatedID(16384), 32, {0xA0, 0x08, 0x00, 0x00}},
    };
    for (const EncodingCase& c : cases)
    {
        size_t bits = 0;
        EXPECT_EQ(Encode(c.id, &bits), c.bytes) << c.id.ToString();
        EXPECT_EQ(bits, c.bits) << c.id.ToString();
        BitStream stream;
        c.id.Serialize(stream);
        NetworkViewID back;
        ASSERT_TRUE(back.Deserialize(stream));
        EXPECT_EQ(back, c.id) << c.id.ToString();
    }
}

TEST(NetworkViewID, IDsOutsideTheEncodingWriteNothing)
{
    for (const NetworkViewID& id : {NetworkViewID(0, 16384, 1), NetworkViewID(32768, 5, 1),
                                    NetworkViewID::AllocatedID(1u << 29)})
    {
        BitStream stream;
        EXPECT_FALSE(id.Serialize(stream));
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 0u);
    }
}

TEST(NetworkViewID, ShortStreamsFailAndLeaveTheIDUnassigned)
{
    // 15 bits only.
    BitStream fifteen;
    fifteen.WriteBits(std::vector<uint8_t>{0x4B, 0x01}.data(), 15, false);
    NetworkViewID id(3, 4, 1);
    EXPECT_FALSE(id.Deserialize(fifteen));
    EXPECT_TRUE(id.IsUnassigned());

    // The 32-bit form with 24 bits present.
    const uint8_t cut[3] = {0xA0, 0x08, 0x00};
    BitStream shortLong(cut, sizeof cut);
    id = NetworkViewID(3, 4, 1);
    EXPECT_FALSE(id.Deserialize(shortLong));
    EXPECT_TRUE(id.IsUnassigned());
}

TEST(NetworkViewID, TheReservedFormReadsAsIDZeroOfItsKind)
{
    // 1 1 | kind 1, and 61 more bits present (the form declares 64).
    std::vector<uint8_t> bytes(8, 0);
    bytes[0] = 0xE0;
    BitStream stream(bytes.data(), bytes.size());
    NetworkViewID id(1, 2, 1);
    ASSERT_TRUE(id.Deserialize(stream));
    EXPECT_EQ(id, NetworkViewID(0, 0, 0));
    EXPECT_EQ(stream.GetReadOffset(), 3u);

    bytes[0] = 0xC0; // kind 0: a scene ID
    BitStream scene(bytes.data(), bytes.size());
    ASSERT_TRUE(id.Deserialize(scene));
    EXPECT_EQ(id, NetworkViewID(0, 0, 1));

    BitStream tooShort(bytes.data(), 7); // 56 bits: fewer than the 62 the form needs after its prefix
    EXPECT_FALSE(id.Deserialize(tooShort));
}

TEST(NetworkViewID, TextForms)
{
    EXPECT_EQ(NetworkViewID(7, 12, 1).ToString(), "SceneID: 12 Level Prefix: 7");
    EXPECT_EQ(NetworkViewID::AllocatedID(99).ToString(), "AllocatedID: 99");
    EXPECT_NE(NetworkViewID(1, 12, 1), NetworkViewID(2, 12, 1));
    EXPECT_EQ(NetworkViewID::SceneID(4), NetworkViewID(0, 4, 1));
}

TEST(ViewIDAllocator, ServerOwnersByBatch)
{
    ViewIDAllocator allocator;
    allocator.Clear(50, 100, 0, 0);
    EXPECT_EQ(allocator.AllocateBatch(1), 0u);
    EXPECT_EQ(allocator.AllocateBatch(2), 1u);
    EXPECT_EQ(allocator.AllocateBatch(1), 2u);
    EXPECT_EQ(allocator.AllocateBatch(5), 3u);
    // Batch 3 holds 150..199.
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::AllocatedID(150)), 5);
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::AllocatedID(199)), 5);
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::AllocatedID(149)), 1);
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::AllocatedID(200)), -1);
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::SceneID(150)), 0);
    EXPECT_EQ(allocator.CountBatchesOf(1), 2u);
}

TEST(ViewIDAllocator, AServerThatFedItselfABatchStillKnowsEveryOwner)
{
    ViewIDAllocator allocator;
    allocator.Clear(50, 100, 0, 0);
    // The server hands itself batch 0, then a player 3 joins with batches 1 and 2.
    ASSERT_TRUE(allocator.FeedAvailableBatch(allocator.AllocateBatch(0)));
    EXPECT_EQ(allocator.AllocateBatch(3), 1u);
    EXPECT_EQ(allocator.AllocateBatch(3), 2u);
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::AllocatedID(7)), 0);
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::AllocatedID(50)), 3);
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::AllocatedID(149)), 3);
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::AllocatedID(150)), -1);
}

TEST(ViewIDAllocator, ClientOwnsOnlyItsBatches)
{
    ViewIDAllocator allocator;
    allocator.Clear(50, 100, 0, 4);
    ASSERT_TRUE(allocator.FeedAvailableBatch(7));
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::AllocatedID(350)), 4);
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::AllocatedID(399)), 4);
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::AllocatedID(400)), 0);
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::AllocatedID(3)), 0);
    EXPECT_EQ(allocator.CountAvailable(), 50u);
    EXPECT_EQ(allocator.AllocateViewID(), NetworkViewID::AllocatedID(350));
    EXPECT_EQ(allocator.CountAvailable(), 49u);
    EXPECT_FALSE(allocator.FeedAvailableBatch(7));
}

TEST(ViewIDAllocator, BatchesPastTheEncodableRangeAreRefused)
{
    ViewIDAllocator allocator;
    allocator.Clear(1u << 28, 100, 0, 4);
    EXPECT_TRUE(allocator.FeedAvailableBatch(1));  // 2^28 .. 2^29 - 1
    EXPECT_FALSE(allocator.FeedAvailableBatch(2)); // would start at 2^29
    EXPECT_FALSE(allocator.FeedAvailableBatch(0xFFFFFFFFu));
    ViewIDAllocator server;
    server.Clear(1u << 28, 100, 0, 0);
    EXPECT_EQ(server.AllocateBatch(1), 0u);
    EXPECT_EQ(server.AllocateBatch(1), 1u);
    EXPECT_EQ(server.AllocateBatch(1), ViewIDAllocator::kNoBatch);
    // A batch size of 0 is taken as 1, so lookups never divide by zero.
    server.Clear(0, 100, 0, 0);
    EXPECT_EQ(server.GetBatchSize(), 1u);
}

TEST(ViewIDAllocator, AllocatedNumberZeroIsNeverHandedOut)
{
    ViewIDAllocator allocator;
    allocator.Clear(2, 100, 0, 1);
    ASSERT_TRUE(allocator.FeedAvailableBatch(0));
    EXPECT_EQ(allocator.AllocateViewID(), NetworkViewID::AllocatedID(1));
    EXPECT_TRUE(allocator.AllocateViewID().IsUnassigned());
}
