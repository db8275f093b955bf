// Blob writer output read back through its offsets, for narrow, wide and running-player layouts.
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/BlobWrite/BlobWriter.h"
#include "tests/support/LogCapture.h"

namespace
{
struct Leaf
{
    int64_t big;
};
struct Child
{
    int32_t value;
    float weight;
    const Leaf* leaf;
};
struct Root
{
    int32_t first;
    const Child* child;
    const Child* none;
    int32_t last;
};

// The structure routines, as the animation runtime would write them.
size_t PointerSize(const BlobWriter& w) { return w.IsRunningPlayer() ? 16 : w.HasWideOffsets() ? 8 : 4; }
size_t PointerAlign(const BlobWriter& w) { return w.HasWideOffsets() ? 8 : 4; }

void Write(BlobWriter& w, const Leaf& leaf)
{
    const bool own = w.IsRegionPending();
    if (own)
        w.PushRegion(8, &leaf, 8);
    w.Transfer(leaf.big);
    if (own)
        w.PopRegion();
}

template <class T>
void WritePointer(BlobWriter& w, const T* target, size_t targetAlign)
{
    w.AlignCursor(PointerAlign(w));
    w.WriteOffsetPointer(target != nullptr, targetAlign);
    if (target != nullptr)
        Write(w, *target);
}

void Write(BlobWriter& w, const Child& child)
{
    const size_t size = 8 + PointerSize(w);
    const bool own = w.IsRegionPending();
    if (own)
        w.PushRegion(size, &child, PointerAlign(w));
    w.Transfer(child.value);
    w.Transfer(child.weight);
    WritePointer(w, child.leaf, 8);
    if (own)
        w.PopRegion();
}

void Write(BlobWriter& w, const Root& root)
{
    const size_t align = PointerAlign(w);
    const size_t pointerAt = (4 + align - 1) / align * align;
    const size_t lastAt = pointerAt + 2 * PointerSize(w);
    const size_t size = (lastAt + 4 + align - 1) / align * align;
    const bool own = w.IsRegionPending();
    if (own)
        w.PushRegion(size, &root, align);
    w.Transfer(root.first);
    WritePointer(w, root.child, align);
    WritePointer(w, root.none, align);
    w.Transfer(root.last);
    if (own)
        w.PopRegion();
}

// Reading back.
struct Reader
{
    const BlobOutput& bytes;
    bool bigEndian;

    template <class T>
    T Read(size_t at) const
    {
        EXPECT_LE(at + sizeof(T), bytes.size());
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, bytes.data() + at, sizeof(T));
        if (bigEndian)
            std::reverse(raw, raw + sizeof(T));
        T value;
        std::memcpy(&value, raw, sizeof(T));
        return value;
    }
    int64_t Offset(size_t at, bool wide) const { return wide ? Read<int64_t>(at) : Read<int32_t>(at); }
};

struct LayoutCase
{
    const char* name;
    int32_t target;
    uint32_t options;
    bool wide;
    size_t pointerSize;
};

// Keeps test listings short: the case prints as its name.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class BlobLayouts : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(BlobLayouts, TreeReadsBackThroughItsOffsets)
{
    const LayoutCase& c = GetParam();
    const Leaf leaf{0x0102030405060708ll};
    const Child child{-7, 2.5f, &leaf};
    const Root root{42, &child, nullptr, 99};

    BlobOutput out;
    BlobWriter writer(out, c.options, c.target);
    EXPECT_EQ(writer.HasWideOffsets(), c.wide);
    EXPECT_EQ(writer.IsRunningPlayer(), c.target == kBlobTargetRunningPlayer);
    Write(writer, root);
    EXPECT_FALSE(writer.HasRegion());

    const Reader r{out, (c.options & kTransferBigEndian) != 0};
    const size_t align = c.wide ? 8 : 4;
    EXPECT_EQ(r.Read<int32_t>(0), 42);
    const size_t childField = align; // after the 4-byte first field, aligned
    const size_t noneField = childField + c.pointerSize;
    const size_t lastField = noneField + c.pointerSize;
    EXPECT_EQ(r.Offset(noneField, c.wide), 0) << "a null pointer writes 0";
    EXPECT_EQ(r.Read<int32_t>(lastField), 99);

    const size_t childAt = childField + static_cast<size_t>(r.Offset(childField, c.wide));
    EXPECT_EQ(childAt % align, 0u);
    EXPECT_GE(childAt, lastField + 4) << "the child follows the root";
    EXPECT_EQ(r.Read<int32_t>(childAt), -7);
    EXPECT_EQ(r.Read<float>(childAt + 4), 2.5f);
    const size_t leafField = childAt + 8;
    const size_t leafAt = leafField + static_cast<size_t>(r.Offset(leafField, c.wide));
    EXPECT_EQ(leafAt % 8, 0u);
    EXPECT_EQ(r.Read<int64_t>(leafAt), 0x0102030405060708ll);
    EXPECT_EQ(out.size(), leafAt + 8);
}

INSTANTIATE_TEST_SUITE_P(Targets, BlobLayouts,
                         ::testing::Values(LayoutCase{"Narrow", 9, 0, false, 4},
                                           LayoutCase{"NarrowBigEndian", 9, kTransferBigEndian, false, 4},
                                           LayoutCase{"Wide", 19, 0, true, 8},
                                           LayoutCase{"WideBigEndian", 25, kTransferBigEndian, true, 8},
                                           LayoutCase{"RunningPlayer", kBlobTargetRunningPlayer, 0, true, 16}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(BlobWriter, WideOffsetTargets)
{
    BlobOutput out;
    for (int32_t target : {-2, 19, 22, 23, 25})
        EXPECT_TRUE(BlobWriter(out, 0, target).HasWideOffsets()) << target;
    for (int32_t target : {-1, 0, 9, 20, 21, 24, 26})
        EXPECT_FALSE(BlobWriter(out, 0, target).HasWideOffsets()) << target;
}

TEST(BlobWriter, NullPointerLeavesNoRegion)
{
    BlobOutput out;
    BlobWriter writer(out, 0, 9);
    EXPECT_TRUE(writer.IsRegionPending()) << "pending at construction";
    writer.PushRegion(8, nullptr, 4);
    EXPECT_FALSE(writer.IsRegionPending());
    writer.Transfer(int32_t(1));
    writer.WriteOffsetPointer(false, 8);
    EXPECT_FALSE(writer.IsRegionPending());
    EXPECT_EQ(writer.GetTopRegion().cursor, 8u);
    writer.PopRegion();
    EXPECT_EQ(out, (BlobOutput{1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(BlobWriter, TargetAlignedPastTheOutputEnd)
{
    BlobOutput out;
    BlobWriter writer(out, 0, 9);
    writer.PushRegion(13, nullptr, 1);
    writer.Transfer(int32_t(5));
    writer.WriteOffsetPointer(true, 8);
    EXPECT_TRUE(writer.IsRegionPending());
    writer.PushRegion(8, nullptr, 8);
    EXPECT_EQ(writer.GetTopRegion().start, 16u);
    writer.PopRegion();
    writer.PopRegion();
    int32_t offset;
    std::memcpy(&offset, out.data() + 4, 4);
    EXPECT_EQ(offset, 16 - 4);
    EXPECT_EQ(out.size(), 24u);
}

TEST(BlobWriter, CursorAdvanceOfOnePointer)
{
    struct Case
    {
        int32_t target;
        uint64_t advance;
    } cases[] = {{kBlobTargetRunningPlayer, 16}, {9, 4}, {19, 8}};
    for (const Case& c : cases)
    {
        BlobOutput out;
        BlobWriter writer(out, 0, c.target);
        writer.PushRegion(16, nullptr, 8);
        writer.WriteOffsetPointer(false, 4);
        EXPECT_EQ(writer.GetTopRegion().cursor, c.advance) << c.target;
    }
}

TEST(BlobWriter, BigEndianOffsets)
{
    BlobOutput out;
    BlobWriter writer(out, kTransferBigEndian, 9);
    writer.PushRegion(8, nullptr, 4);
    writer.WriteOffsetValue(4, 0x01020304);
    EXPECT_EQ(out, (BlobOutput{0, 0, 0, 0, 1, 2, 3, 4}));
    BlobOutput wide;
    BlobWriter wideWriter(wide, kTransferBigEndian, 22);
    wideWriter.PushRegion(8, nullptr, 8);
    wideWriter.WriteOffsetValue(0, -2);
    EXPECT_EQ(wide, (BlobOutput{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}));
}

TEST(BlobWriter, WritesOutsideTheBlockAreRefused)
{
    LogCapture capture;
    BlobOutput out;
    BlobWriter writer(out, 0, 9);
    writer.Transfer(int32_t(1));
    writer.WriteOffsetPointer(true, 4);
    writer.PopRegion();
    writer.PushRegion(4, nullptr, 4);
    writer.Transfer(int32_t(7));
    writer.Transfer(int32_t(8)); // the region holds one field only
    writer.WriteOffsetValue(100, 1);
    EXPECT_EQ(out, (BlobOutput{7, 0, 0, 0}));
    EXPECT_EQ(capture.Count("BlobWriter: write past the end of the output"), 2);
    EXPECT_TRUE(capture.Contains("BlobWriter: field outside a structure"));
    EXPECT_TRUE(capture.Contains("BlobWriter: offset pointer outside a structure"));
    EXPECT_TRUE(capture.Contains("BlobWriter: no region to pop"));
}
}
