// The zlib stream functions: raw and gzip round trips, the block sizes handed to the callback, empty
// streams, callback failures and damaged input.
#include <cstring>
#include <vector>
#include <zlib.h>

#include <gtest/gtest.h>

#include "libzentu/icalls/mscorlib/System.IO.Compression/DeflateStream.h"

using namespace zentu::icalls;

namespace
{

// What a compressing stream handed out, block by block, or the input a decompressing one reads.
struct Sink
{
    std::vector<uint8_t> bytes;
    std::vector<int32_t> blocks;
    size_t readPosition = 0;
    // Largest piece handed to a read callback (0: as much as asked).
    size_t readPiece = 0;
    int32_t calls = 0;
    int32_t failWith = 0;
};

int32_t WriteCallback(uint8_t* bytes, int32_t length, void* handle)
{
    auto* sink = static_cast<Sink*>(handle);
    ++sink->calls;
    if (sink->failWith != 0)
        return sink->failWith;
    sink->bytes.insert(sink->bytes.end(), bytes, bytes + length);
    sink->blocks.push_back(length);
    return length;
}

int32_t ReadCallback(uint8_t* bytes, int32_t length, void* handle)
{
    auto* sink = static_cast<Sink*>(handle);
    ++sink->calls;
    size_t n = std::min(static_cast<size_t>(length), sink->bytes.size() - sink->readPosition);
    if (sink->readPiece != 0)
        n = std::min(n, sink->readPiece);
    std::memcpy(bytes, sink->bytes.data() + sink->readPosition, n);
    sink->readPosition += n;
    return static_cast<int32_t>(n);
}

// Bytes that compress poorly, so the output spans several buffers.
std::vector<uint8_t> NoisyBytes(size_t count)
{
    std::vector<uint8_t> bytes(count);
    uint32_t state = 12345;
    for (uint8_t& b : bytes)
    {
        state = state * 1103515245u + 12345u;
        b = static_cast<uint8_t>(state >> 16);
    }
    return bytes;
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& input, bool gzip, Sink* sink)
{
    ZentuZStream* stream = ZentuZStreamCreate(1, gzip, WriteCallback, sink);
    EXPECT_NE(stream, nullptr);
    EXPECT_EQ(ZentuZStreamWrite(stream, input.data(), static_cast<int32_t>(input.size())),
              static_cast<int32_t>(input.size()));
    EXPECT_EQ(ZentuZStreamClose(stream), 0);
    return sink->bytes;
}

// Reads everything back through the functions, in reads of `chunk` bytes.
std::vector<uint8_t> Decompress(const std::vector<uint8_t>& compressed, bool gzip, size_t chunk, int32_t* lastResult)
{
    Sink source;
    source.bytes = compressed;
    source.readPiece = 1000;
    ZentuZStream* stream = ZentuZStreamCreate(0, gzip, ReadCallback, &source);
    EXPECT_NE(stream, nullptr);
    std::vector<uint8_t> output;
    std::vector<uint8_t> buffer(chunk);
    int32_t n;
    while ((n = ZentuZStreamRead(stream, buffer.data(), static_cast<int32_t>(chunk))) > 0)
        output.insert(output.end(), buffer.begin(), buffer.begin() + n);
    *lastResult = n;
    EXPECT_EQ(ZentuZStreamClose(stream), 0);
    return output;
}

} // namespace

TEST(ZStream, RawAndGzipRoundTrips)
{
    std::vector<uint8_t> text;
    for (int i = 0; i < 2000; ++i)
        text.insert(text.end(), {'z', 'e', 'n', 't', 'u', static_cast<uint8_t>('0' + i % 10)});
    for (bool gzip : {false, true})
    {
        for (const std::vector<uint8_t>& input : {text, NoisyBytes(20000)})
        {
            Sink sink;
            std::vector<uint8_t> compressed = Compress(input, gzip, &sink);
            ASSERT_FALSE(compressed.empty());
            int32_t last = 1;
            for (size_t chunk : {size_t{1}, size_t{333}, size_t{65536}})
            {
                std::vector<uint8_t> output = Decompress(compressed, gzip, chunk, &last);
                EXPECT_EQ(last, 0);
                EXPECT_EQ(output, input) << "gzip " << gzip << " chunk " << chunk;
            }
        }
    }
}

TEST(ZStream, WrappersAreThoseZlibReads)
{
    const std::vector<uint8_t> input = {'h', 'e', 'l', 'l', 'o', ' ', 'h', 'e', 'l', 'l', 'o'};
    Sink gzipSink;
    std::vector<uint8_t> gzip = Compress(input, true, &gzipSink);
    ASSERT_GE(gzip.size(), 18u);
    EXPECT_EQ(gzip[0], 0x1f);
    EXPECT_EQ(gzip[1], 0x8b);
    EXPECT_EQ(gzip[2], 8);
    // The trailer: CRC-32 and length, little-endian.
    uint32_t crc = crc32(0, input.data(), static_cast<uInt>(input.size()));
    size_t t = gzip.size() - 8;
    EXPECT_EQ(gzip[t] | gzip[t + 1] << 8 | gzip[t + 2] << 16 | static_cast<uint32_t>(gzip[t + 3]) << 24, crc);
    EXPECT_EQ(gzip[t + 4], input.size());

    // Raw deflate has no header: zlib's raw inflate reads it as it stands.
    Sink rawSink;
    std::vector<uint8_t> raw = Compress(input, false, &rawSink);
    z_stream z = {};
    ASSERT_EQ(inflateInit2(&z, -15), Z_OK);
    uint8_t out[64] = {};
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = out;
    z.avail_out = sizeof(out);
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(z.total_out, input.size());
    EXPECT_EQ(std::memcmp(out, input.data(), input.size()), 0);
    inflateEnd(&z);
}

TEST(ZStream, WritesHandOnlyFullBuffersUntilFlushOrClose)
{
    Sink sink;
    ZentuZStream* stream = ZentuZStreamCreate(1, false, WriteCallback, &sink);
    ASSERT_NE(stream, nullptr);
    std::vector<uint8_t> input = NoisyBytes(30000);
    ASSERT_EQ(ZentuZStreamWrite(stream, input.data(), static_cast<int32_t>(input.size())), 30000);
    ASSERT_FALSE(sink.blocks.empty());
    for (int32_t block : sink.blocks)
        EXPECT_EQ(block, 4096);
    size_t before = sink.blocks.size();
    EXPECT_EQ(ZentuZStreamFlush(stream), 0);
    EXPECT_GT(sink.blocks.size(), before);
    // A second flush with nothing new succeeds and hands nothing on.
    size_t afterFlush = sink.blocks.size();
    EXPECT_EQ(ZentuZStreamFlush(stream), 0);
    EXPECT_EQ(sink.blocks.size(), afterFlush);
    EXPECT_EQ(ZentuZStreamClose(stream), 0);
    int32_t last = 1;
    EXPECT_EQ(Decompress(sink.bytes, false, 4096, &last), input);
}

TEST(ZStream, EmptyStreamsAndArguments)
{
    EXPECT_EQ(ZentuZStreamCreate(1, true, nullptr, nullptr), nullptr);
    EXPECT_EQ(ZentuZStreamClose(nullptr), kZStreamBadArgument);
    EXPECT_EQ(ZentuZStreamWrite(nullptr, reinterpret_cast<const uint8_t*>("x"), 1), kZStreamBadArgument);
    EXPECT_EQ(ZentuZStreamRead(nullptr, nullptr, 1), kZStreamBadArgument);

    // A compressing stream that got no bytes writes nothing, not even a gzip header.
    Sink sink;
    ZentuZStream* stream = ZentuZStreamCreate(1, true, WriteCallback, &sink);
    ASSERT_NE(stream, nullptr);
    uint8_t byte = 0;
    EXPECT_EQ(ZentuZStreamWrite(stream, &byte, 0), 0);
    EXPECT_EQ(ZentuZStreamWrite(stream, &byte, -1), kZStreamBadArgument);
    EXPECT_EQ(ZentuZStreamClose(stream), 0);
    EXPECT_EQ(sink.calls, 0);

    // Reads of length 0 call nothing; after the end, reads return 0 without the callback.
    Sink source;
    std::vector<uint8_t> compressed = Compress({1, 2, 3}, false, &source);
    Sink input;
    input.bytes = compressed;
    stream = ZentuZStreamCreate(0, false, ReadCallback, &input);
    ASSERT_NE(stream, nullptr);
    uint8_t out[16];
    EXPECT_EQ(ZentuZStreamRead(stream, out, 0), 0);
    EXPECT_EQ(input.calls, 0);
    EXPECT_EQ(ZentuZStreamFlush(stream), 0);
    EXPECT_EQ(ZentuZStreamRead(stream, out, sizeof(out)), 3);
    int32_t calls = input.calls;
    EXPECT_EQ(ZentuZStreamRead(stream, out, sizeof(out)), 0);
    EXPECT_EQ(ZentuZStreamRead(stream, out, 0), 0);
    EXPECT_EQ(input.calls, calls);
    EXPECT_EQ(ZentuZStreamWrite(stream, out, 1), kZStreamIoFailure);
    EXPECT_EQ(ZentuZStreamClose(stream), 0);
}

TEST(ZStream, CallbackFailuresGiveIoFailure)
{
    Sink sink;
    sink.failWith = -1;
    ZentuZStream* stream = ZentuZStreamCreate(1, false, WriteCallback, &sink);
    ASSERT_NE(stream, nullptr);
    // Enough for zlib to fill the buffer within the write.
    std::vector<uint8_t> input = NoisyBytes(200000);
    EXPECT_EQ(ZentuZStreamWrite(stream, input.data(), static_cast<int32_t>(input.size())), kZStreamIoFailure);
    EXPECT_EQ(ZentuZStreamFlush(stream), kZStreamIoFailure);
    EXPECT_EQ(ZentuZStreamClose(stream), kZStreamIoFailure);
}

TEST(ZStream, DamagedAndTruncatedInput)
{
    std::vector<uint8_t> input = NoisyBytes(5000);
    Sink sink;
    std::vector<uint8_t> gzip = Compress(input, true, &sink);

    // A broken gzip magic fails with zlib's data error.
    std::vector<uint8_t> badHeader = gzip;
    badHeader[0] = 0;
    int32_t last = 0;
    Decompress(badHeader, true, 4096, &last);
    EXPECT_EQ(last, Z_DATA_ERROR);

    // A damaged trailer fails the check at the end.
    std::vector<uint8_t> badCrc = gzip;
    badCrc[badCrc.size() - 6] ^= 0xff;
    Decompress(badCrc, true, 4096, &last);
    EXPECT_EQ(last, Z_DATA_ERROR);

    // A raw block with the reserved type 3 is refused.
    std::vector<uint8_t> reserved = {0x07, 0x00, 0x00, 0x00};
    Decompress(reserved, false, 64, &last);
    EXPECT_EQ(last, Z_DATA_ERROR);

    // Input that stops early ends the stream with what was produced.
    std::vector<uint8_t> truncated(gzip.begin(), gzip.begin() + static_cast<long>(gzip.size() / 2));
    std::vector<uint8_t> output = Decompress(truncated, true, 4096, &last);
    EXPECT_EQ(last, 0);
    ASSERT_LE(output.size(), input.size());
    EXPECT_TRUE(std::equal(output.begin(), output.end(), input.begin()));
}
