// Gradient defaults, serialized form through a recording transfer, and the packed evaluation table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Math/Gradient.h"

namespace
{
// Records every visited field and writes or reads a little-endian byte stream, aligning to 4 on request,
// in the shape of the engine's binary transfers.
class RecordingTransfer
{
public:
    // A writer passes no bytes and grows the buffer field by field; a reader takes its own copy of
    // the stream and walks it from position 0.
    explicit RecordingTransfer(bool reading, std::vector<uint8_t> bytes = {})
        : m_Reading(reading), m_Bytes(std::move(bytes))
    {
    }

    bool IsReading() const { return m_Reading; }

    // Arithmetic values go to or from the stream as raw bytes at m_Position. Any other type must
    // offer a static GetTypeString and its own Transfer template, into which this call recurses.
    // The composite is recorded before its members, so a colour key shows up as "key0:ColorRGBA"
    // followed by "rgba:4".
    template <class T>
    void Transfer(T& value, const char* name)
    {
        if constexpr (std::is_arithmetic_v<T>)
        {
            m_Fields.push_back(std::string(name) + ":" + std::to_string(sizeof(T)));
            if (m_Reading)
            {
                // On a short stream the value keeps what it held and m_Position stays put.
                // m_Failed is never cleared, so one check after the whole read is enough.
                if (m_Position + sizeof(T) > m_Bytes.size())
                {
                    m_Failed = true;
                    return;
                }
                std::memcpy(&value, m_Bytes.data() + m_Position, sizeof(T));
            }
            else
            {
                // The buffer must grow before the memcpy, which would otherwise write past its
                // end.
                m_Bytes.resize(m_Position + sizeof(T));
                std::memcpy(m_Bytes.data() + m_Position, &value, sizeof(T));
            }
            m_Position += sizeof(T);
        }
        else
        {
            m_Fields.push_back(std::string(name) + ":" + T::GetTypeString());
            value.Transfer(*this);
        }
    }

    void Align()
    {
        // Rounds up to the next multiple of 4: 66 gives 69 & ~3 = 68, while 68 stays 68.
        const size_t aligned = (m_Position + 3) & ~size_t(3);
        // Writing emits the padding as zero bytes. Reading just moves the position, possibly past
        // the end, and a later arithmetic read then raises m_Failed.
        if (!m_Reading)
            m_Bytes.resize(aligned, 0);
        m_Position = aligned;
    }

    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }
    const std::vector<std::string>& Fields() const { return m_Fields; }
    size_t Position() const { return m_Position; }
    bool Failed() const { return m_Failed; }

private:
    bool m_Reading;
    std::vector<uint8_t> m_Bytes;
    std::vector<std::string> m_Fields;
    size_t m_Position = 0;
    bool m_Failed = false;
};

// Fills all eight slots although just 3 colour and 4 alpha keys are active, because the stream
// carries the unused slots too. The values differ from slot to slot, so a skipped or swapped field
// changes the bytes. Slot 7 holds (71, 72, 73, 74) with times 7007 and 14009.
GradientNEW SampleGradient()
{
    GradientNEW g;
    g.m_NumColorKeys = 3;
    g.m_NumAlphaKeys = 4;
    for (int i = 0; i < 8; ++i)
    {
        g.m_Keys[i] = ColorRGBA32(uint8_t(10 * i + 1), uint8_t(10 * i + 2), uint8_t(10 * i + 3), uint8_t(10 * i + 4));
        g.m_ColorTimes[i] = uint16_t(1000 * i + 7);
        g.m_AlphaTimes[i] = uint16_t(2000 * i + 9);
    }
    return g;
}
} // namespace

TEST(GradientDefaults, InitAndDefaultTable)
{
    const GradientNEW g;
    EXPECT_EQ(g.m_NumColorKeys, 2);
    EXPECT_EQ(g.m_NumAlphaKeys, 2);
    EXPECT_EQ(g.m_Keys[0], ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(g.m_Keys[1], ColorRGBA32(255, 255, 255, 255));
    // Slots beyond the two active keys must be zeroed, not white, since they are serialized as
    // well.
    EXPECT_EQ(g.m_Keys[5], ColorRGBA32(0, 0, 0, 0));
    EXPECT_EQ(g.m_ColorTimes[1], 65535);
    EXPECT_EQ(g.m_AlphaTimes[1], 65535);
    EXPECT_EQ(g.m_ColorTimes[2], 0);

    OptimizedGradient table;
    OptimizedGradient::FromGradient(g, table);
    // Colour and alpha keys both sit at 0 and 65535, so four key times collapse into two entries.
    ASSERT_EQ(table.count, 2u);
    EXPECT_EQ(table.times[0], 0u);
    EXPECT_EQ(table.times[1], 65535u);
    EXPECT_EQ(table.colors[0], 0xFFFFFFFFu);
    EXPECT_EQ(table.colors[1], 0xFFFFFFFFu);
    // rcp[i] belongs to the span that ends at entry i: 0x1000000 / 65535 is 256 in integer
    // division, plus 1 gives 257.
    EXPECT_EQ(table.rcp[1], 257u);
}

TEST(GradientTable, DuplicateTimesMergeAndSort)
{
    GradientNEW g;
    g.m_NumAlphaKeys = 3;
    g.m_AlphaTimes[0] = 0;
    g.m_AlphaTimes[1] = 32768;
    g.m_AlphaTimes[2] = 65535;
    // Alpha key i takes its value from the alpha channel of m_Keys[i], while the rgb of that slot
    // belongs to colour key i. The two kinds share slots but have separate times and counts.
    g.m_Keys[1].a = 0;
    g.m_Keys[2].a = 255;
    OptimizedGradient table;
    OptimizedGradient::FromGradient(g, table);
    ASSERT_EQ(table.count, 3u);
    EXPECT_EQ(table.times[0], 0u);
    EXPECT_EQ(table.times[1], 32768u);
    EXPECT_EQ(table.times[2], 65535u);
    EXPECT_EQ(table.colors[1] >> 24, 0u); // the alpha key at 32768
    // The spans are 32768 and 32767 wide; both quotients truncate to 512, so both reciprocals are
    // 513.
    EXPECT_EQ(table.rcp[1], 0x1000000u / 32768u + 1u);
    EXPECT_EQ(table.rcp[2], 0x1000000u / 32767u + 1u);

    // Unsorted colour times with a duplicate: one entry each, ascending.
    GradientNEW u;
    u.m_NumColorKeys = 3;
    u.m_ColorTimes[0] = 0;
    u.m_ColorTimes[1] = 40000;
    u.m_ColorTimes[2] = 65535;
    u.m_NumAlphaKeys = 3;
    u.m_AlphaTimes[0] = 0;
    u.m_AlphaTimes[1] = 20000;
    u.m_AlphaTimes[2] = 40000;
    OptimizedGradient t2;
    OptimizedGradient::FromGradient(u, t2);
    // Six key times give four entries, as 0 and 40000 occur in both lists. The entry at 65535
    // comes from a colour key alone, past the last alpha key.
    ASSERT_EQ(t2.count, 4u);
    EXPECT_EQ(t2.times[0], 0u);
    EXPECT_EQ(t2.times[1], 20000u);
    EXPECT_EQ(t2.times[2], 40000u);
    EXPECT_EQ(t2.times[3], 65535u);
}

TEST(GradientTable, ColourSpanMiddleAndAlphaInterpolation)
{
    GradientNEW g;
    g.m_Keys[0] = ColorRGBA32(255, 0, 0, 255);
    g.m_Keys[1] = ColorRGBA32(0, 0, 255, 0);
    g.m_NumColorKeys = 2;
    g.m_NumAlphaKeys = 2;
    // An extra alpha time in the middle adds a table entry where the colour weight is 128.
    g.m_NumAlphaKeys = 3;
    g.m_AlphaTimes[0] = 0;
    g.m_AlphaTimes[1] = 32768;
    g.m_AlphaTimes[2] = 65535;
    g.m_Keys[2].a = 0;
    g.m_Keys[1].a = 0;
    g.m_Keys[0].a = 255;
    // h = 32768: f = (32768 << 16) / 65535 >> 8 = 128.
    OptimizedGradient table;
    OptimizedGradient::FromGradient(g, table);
    ASSERT_EQ(table.count, 3u);
    const uint32_t middle = table.colors[1];
    // The rounding direction matters: -127.5 floors to -128 and gives 127, where truncation toward
    // zero would give 128. Blue floors 127.5 to 127, so the two channels agree.
    EXPECT_EQ(middle & 0xFF, 127u);         // red: 255 + floor(-255 * 128 / 256)
    EXPECT_EQ((middle >> 8) & 0xFF, 0u);    // green
    EXPECT_EQ((middle >> 16) & 0xFF, 127u); // blue: 0 + floor(255 * 128 / 256)
    EXPECT_EQ(middle >> 24, 0u);            // alpha key at exactly that time
    // Packed entries hold red in the low byte and alpha in the high byte, so opaque red reads
    // 0xFF0000FF.
    EXPECT_EQ(table.colors[0], 0xFF0000FFu);
    EXPECT_EQ(table.colors[2] & 0x00FFFFFFu, 0x00FF0000u);
}

TEST(GradientTransfer, WritesFieldsInOrderAndRoundTripsAllBytes)
{
    GradientNEW g = SampleGradient();
    RecordingTransfer writer(false);
    g.Transfer(writer);
    ASSERT_EQ(writer.Bytes().size(), 68u); // 66 data bytes, padded to a multiple of 4
    EXPECT_EQ(writer.Bytes()[66], 0);
    EXPECT_EQ(writer.Bytes()[67], 0);
    // Holds only while GradientNEW keeps its members in stream order without gaps: 32 bytes of
    // keys, 16 of colour times, 16 of alpha times, then the two count bytes. Reordering members
    // breaks this check.
    EXPECT_EQ(0, std::memcmp(writer.Bytes().data(), &g, 66));

    const std::vector<std::string>& fields = writer.Fields();
    // Each key leaves two records, the composite and its rgba value, which is why the times start
    // at index 16.
    ASSERT_EQ(fields.size(), 8u * 2 + 16 + 2);
    EXPECT_EQ(fields[0], "key0:ColorRGBA");
    EXPECT_EQ(fields[1], "rgba:4");
    EXPECT_EQ(fields[15], "rgba:4");
    EXPECT_EQ(fields[16], "ctime0:2");
    EXPECT_EQ(fields[24], "atime0:2");
    EXPECT_EQ(fields[31], "atime7:2");
    EXPECT_EQ(fields[32], "m_NumColorKeys:1");
    EXPECT_EQ(fields[33], "m_NumAlphaKeys:1");

    GradientNEW read;
    RecordingTransfer reader(true, writer.Bytes());
    read.Transfer(reader);
    EXPECT_FALSE(reader.Failed());
    // The reader has to align as well; without that it would stop at 66 and the next object in a
    // stream would be read from the wrong place.
    EXPECT_EQ(reader.Position(), 68u);
    EXPECT_EQ(0, std::memcmp(&read, &g, 66));
}

TEST(GradientTransfer, ReadRepairsKeyCounts)
{
    GradientNEW g = SampleGradient();
    g.m_NumColorKeys = 1;
    g.m_NumAlphaKeys = 0;
    RecordingTransfer writer(false);
    g.Transfer(writer);

    GradientNEW read;
    RecordingTransfer reader(true, writer.Bytes());
    read.Transfer(reader);
    // A single colour key becomes a constant gradient: slot 0 is copied to slot 1 and the pair
    // spans the full range. The stream held red 11 in slot 1 and times 7 and 1007, so these values
    // can only come from the repair.
    EXPECT_EQ(read.m_NumColorKeys, 2);
    EXPECT_EQ(read.m_Keys[1].r, read.m_Keys[0].r);
    EXPECT_EQ(read.m_Keys[1].g, read.m_Keys[0].g);
    EXPECT_EQ(read.m_Keys[1].b, read.m_Keys[0].b);
    EXPECT_EQ(read.m_ColorTimes[0], 0);
    EXPECT_EQ(read.m_ColorTimes[1], 65535);
    // With no alpha keys at all, the alpha stored in slot 0 is still used for both ends. The
    // repair of alpha leaves the colour channels to their own rule.
    EXPECT_EQ(read.m_NumAlphaKeys, 2);
    EXPECT_EQ(read.m_Keys[1].a, read.m_Keys[0].a);
    EXPECT_EQ(read.m_AlphaTimes[0], 0);
    EXPECT_EQ(read.m_AlphaTimes[1], 65535);

    // A damaged count above the eight slots is brought down to 8, so the table never reads past them.
    std::vector<uint8_t> damaged = writer.Bytes();
    // The counts follow 32 + 16 + 16 = 64 bytes of keys and times, so they sit at offsets 64 and
    // 65.
    damaged[64] = 200;
    damaged[65] = 9;
    RecordingTransfer damagedReader(true, damaged);
    read.Transfer(damagedReader);
    EXPECT_EQ(read.m_NumColorKeys, 8);
    EXPECT_EQ(read.m_NumAlphaKeys, 8);
    OptimizedGradient table;
    OptimizedGradient::FromGradient(read, table);
    // Eight colour and eight alpha times give at most 16 entries, fewer when times coincide.
    EXPECT_LE(table.count, 16u);
}
