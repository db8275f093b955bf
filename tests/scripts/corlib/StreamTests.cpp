// System.IO: MemoryStream's positions and growth, and DeflateStream/GZipStream round trips, their wrappers,
// damaged input and failures of the inner stream.
#include <cstring>
#include <zlib.h>

#include "libzentu/vm/Class.h"
#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_stream_tests
{

using namespace zentu::test::corlib;

namespace
{

using Memory = System_IO_MemoryStream_t;
using Stream = System_IO_Stream_t;

// An empty vector gives an array of length 0. The address of element 0 is not requested then, as
// that element does not exist.
ManagedArray* ByteArray(const std::vector<uint8_t>& bytes)
{
    ManagedArray* array =
        ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_System_Byte), static_cast<int32_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(ZentuArrayGetElementAddress(array, 1, 0), bytes.data(), bytes.size());
    return array;
}

// Copies the whole array, whatever part of it a read filled; Decompress trims the result to the
// bytes it received.
std::vector<uint8_t> Contents(ManagedArray* array)
{
    auto* p = static_cast<uint8_t*>(ZentuArrayGetElementAddress(array, 1, 0));
    return std::vector<uint8_t>(p, p + array->length);
}

// The fixed seed makes each run produce the same bytes. Blocks of 512 alternate: indexes 0 to 511
// repeat the letters a to g, 512 to 1023 take bits 16 to 23 of the generator's state, and so on.
// The unsigned arithmetic wraps by definition, so the sequence is the same on each platform.
std::vector<uint8_t> Noisy(size_t count)
{
    std::vector<uint8_t> bytes(count);
    uint32_t state = 99;
    for (size_t i = 0; i < count; ++i)
    {
        state = state * 1103515245u + 12345u;
        // Half noise, half text, so the data compresses somewhat.
        bytes[i] = (i / 512) % 2 ? static_cast<uint8_t>(state >> 16) : static_cast<uint8_t>('a' + i % 7);
    }
    return bytes;
}

// The cast is unchecked and keeps the address, so the argument must point to an object whose class
// derives from Stream.
Stream* AsStream(void* s) { return reinterpret_cast<Stream*>(s); }

// Mode 1 compresses, and the final true leaves the sink open when the compressor is disposed.
// Returns the raw deflate or gzip bytes, which Decompress accepts with the same `gzip` value.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& input, bool gzip)
{
    Memory* sink = New_System_IO_MemoryStream();
    Stream* z =
        gzip
            ? AsStream(
                  New_System_IO_Compression_GZipStream_System_IO_Stream_System_IO_Compression_CompressionMode_Boolean(
                      AsStream(sink), 1, true))
            : AsStream(
                  New_System_IO_Compression_DeflateStream_System_IO_Stream_System_IO_Compression_CompressionMode_Boolean(
                      AsStream(sink), 1, true));
    ManagedArray* data = ByteArray(input);
    // In two writes, the second from an offset.
    int32_t half = static_cast<int32_t>(input.size() / 2);
    // An input of one byte gives a half of 0, so this write is empty and the next one carries the
    // byte. With 5000 bytes, both writes carry 2500.
    CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(z, data, 0, half);
    CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(z, data, half, static_cast<int32_t>(input.size()) - half);
    // The compressor holds back output until it is finished, so it must be disposed before the
    // sink is read; otherwise the end of the stream would be missing.
    Call_System_IO_Stream_Dispose(z);
    return Contents(System_IO_MemoryStream_ToArray(sink, nullptr));
}

// Mode 0 decompresses. `chunk` is the size of each read and must be above zero, because a read of
// 0 bytes looks like the end. Exceptions from damaged input pass straight through to the caller,
// which DamagedCompressedStreams relies on.
std::vector<uint8_t> Decompress(const std::vector<uint8_t>& compressed, bool gzip, int32_t chunk)
{
    Memory* source = New_System_IO_MemoryStream_ByteArray_Boolean(ByteArray(compressed), false);
    Stream* z =
        gzip ? AsStream(New_System_IO_Compression_GZipStream_System_IO_Stream_System_IO_Compression_CompressionMode(
                   AsStream(source), 0))
             : AsStream(New_System_IO_Compression_DeflateStream_System_IO_Stream_System_IO_Compression_CompressionMode(
                   AsStream(source), 0));
    ManagedArray* buffer = ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_System_Byte), chunk);
    std::vector<uint8_t> output;
    int32_t n;
    // A read may return fewer bytes than asked for, and only 0 ends the loop. The buffer is
    // reused, so anything beyond the first `n` bytes is left over from an earlier read and is cut
    // off.
    while ((n = CallVirtual_System_IO_Stream_Read_ByteArray_Int32_Int32(z, buffer, 0, chunk)) > 0)
    {
        std::vector<uint8_t> got = Contents(buffer);
        output.insert(output.end(), got.begin(), got.begin() + n);
    }
    // This constructor was not told to leave the inner stream open, so disposing the wrapper must
    // close the source as well.
    Call_System_IO_Stream_Dispose(z);
    // The inner stream was not left open.
    EXPECT_FALSE(CallVirtual_System_IO_Stream_get_CanRead(AsStream(source)));
    return output;
}

TEST_F(CorlibTest, MemoryStreamPositionsAndGrowth)
{
    Memory* m = New_System_IO_MemoryStream();
    Stream* s = AsStream(m);
    // Offset 1 and count 3 pick 2, 3, 4 out of the array, so length and position both become 3.
    CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(s, ByteArray({1, 2, 3, 4, 5}), 1, 3);
    EXPECT_EQ(CallVirtual_System_IO_Stream_get_Length(s), 3);
    EXPECT_EQ(CallVirtual_System_IO_Stream_get_Position(s), 3);
    // Writing after a seek past the end leaves zeros between.
    EXPECT_EQ(CallVirtual_System_IO_Stream_Seek_Int64_System_IO_SeekOrigin(s, 2, 2), 5);
    // Origin 2 counts from the end: 3 plus 2 puts the position at 5. The byte lands at index 5,
    // the length becomes 6, and indexes 3 and 4 are the gap.
    CallVirtual_System_IO_Stream_WriteByte_Byte(s, 9);
    EXPECT_EQ(Contents(System_IO_MemoryStream_ToArray(m, nullptr)), (std::vector<uint8_t>{2, 3, 4, 0, 0, 9}));
    CallVirtual_System_IO_Stream_set_Position_Int64(s, 1);
    ManagedArray* out = ByteArray({7, 7, 7, 7, 7, 7, 7, 7});
    // Five bytes remain from position 1, so a request for 6 returns 5. They go to indexes 2 to 6
    // of the target; the sevens around them show that nothing else was written.
    EXPECT_EQ(CallVirtual_System_IO_Stream_Read_ByteArray_Int32_Int32(s, out, 2, 6), 5);
    EXPECT_EQ(Contents(out), (std::vector<uint8_t>{7, 7, 3, 4, 0, 0, 9, 7}));
    EXPECT_EQ(CallVirtual_System_IO_Stream_ReadByte(s), -1);
    // The position was 6, past the new length of 2, so it is pulled back to 2. The large write
    // below depends on that to start right after the two bytes kept.
    CallVirtual_System_IO_Stream_SetLength_Int64(s, 2);
    EXPECT_EQ(CallVirtual_System_IO_Stream_get_Position(s), 2);
    // A large write grows the buffer and keeps what was there.
    std::vector<uint8_t> big = Noisy(70000);
    CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(s, ByteArray(big), 0, 70000);
    std::vector<uint8_t> all = Contents(System_IO_MemoryStream_ToArray(m, nullptr));
    // The two kept bytes plus 70000 new ones make 70002. The size has to hold before the
    // comparison below, which reads 70000 bytes from index 2.
    ASSERT_EQ(all.size(), 70002u);
    EXPECT_EQ(all[0], 2);
    EXPECT_TRUE(std::equal(big.begin(), big.end(), all.begin() + 2));

    // Each call is stored and run only in the loop below, so building the table throws nothing.
    // The rows that share `s` expect a refusal for a bad argument, while the others create a
    // stream of their own.
    struct Case
    {
        const char* what;
        std::function<void()> call;
        const char* raised;
    } cases[] = {
        {"null buffer", [s] { CallVirtual_System_IO_Stream_Read_ByteArray_Int32_Int32(s, nullptr, 0, 1); },
         "ArgumentNullException"},
        {"negative count", [s] { CallVirtual_System_IO_Stream_Read_ByteArray_Int32_Int32(s, ByteArray({1}), 0, -1); },
         "ArgumentOutOfRangeException"},
        {"range past the array",
         [s] {
             // Offset 1 plus count 2 ends at 3, past the array's 2 bytes, although each value
             // alone is within range.
             CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(s, ByteArray({1, 2}), 1, 2);
         },
         "ArgumentException"},
        {"before the start", [s] { CallVirtual_System_IO_Stream_Seek_Int64_System_IO_SeekOrigin(s, -1, 0); },
         "IOException"},
        {"fixed buffer grows",
         []
         {
             // A stream over a given array can be written but keeps that array's size, so a third
             // byte has no room.
             Memory* fixed = New_System_IO_MemoryStream_ByteArray(ByteArray({1, 2}));
             CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(AsStream(fixed), ByteArray({1, 2, 3}), 0, 3);
         },
         "NotSupportedException"},
        {"read-only buffer written",
         []
         {
             // The false makes the stream read-only, so even a single byte that would fit is
             // refused.
             Memory* fixed = New_System_IO_MemoryStream_ByteArray_Boolean(ByteArray({1, 2}), false);
             CallVirtual_System_IO_Stream_WriteByte_Byte(AsStream(fixed), 1);
         },
         "NotSupportedException"},
        {"closed",
         []
         {
             Memory* closed = New_System_IO_MemoryStream();
             Call_System_IO_Stream_Dispose(AsStream(closed));
             CallVirtual_System_IO_Stream_get_Length(AsStream(closed));
         },
         "ObjectDisposedException"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaughtClass(c.call), c.raised) << c.what;
}

TEST_F(CorlibTest, DeflateAndGZipRoundTrips)
{
    for (bool gzip : {false, true})
    {
        // Size 1 makes the first of Compress's two writes empty, and 100000 is more than the
        // largest read below can return at once. The chunk of 7 forces many small reads, while
        // 65536 exceeds the two smaller inputs.
        for (size_t size : {size_t{1}, size_t{5000}, size_t{100000}})
        {
            std::vector<uint8_t> input = Noisy(size);
            std::vector<uint8_t> compressed = Compress(input, gzip);
            ASSERT_FALSE(compressed.empty());
            for (int32_t chunk : {7, 4096, 65536})
                EXPECT_EQ(Decompress(compressed, gzip, chunk), input) << "gzip " << gzip << " size " << size;
        }
    }
    // The gzip form is zlib's: its own inflate with the gzip wrapper reads it.
    std::vector<uint8_t> input = Noisy(3000);
    std::vector<uint8_t> gz = Compress(input, true);
    ASSERT_GT(gz.size(), 2u);
    EXPECT_EQ(gz[0], 0x1f);
    EXPECT_EQ(gz[1], 0x8b);
    z_stream z = {};
    // The 31 is 15 plus 16: the largest window, plus zlib's flag for accepting only the gzip
    // wrapper. A raw deflate stream would be rejected.
    ASSERT_EQ(inflateInit2(&z, 31), Z_OK);
    // Larger than the 3000 bytes expected, since inflating with Z_FINISH in one call reports the
    // stream's end only if the whole output fits.
    std::vector<uint8_t> out(4000);
    z.next_in = gz.data();
    z.avail_in = static_cast<uInt>(gz.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    inflateEnd(&z);
    EXPECT_EQ(out, input);
    // Nothing written gives nothing at all.
    EXPECT_TRUE(Compress({}, true).empty());
}

TEST_F(CorlibTest, DamagedCompressedStreams)
{
    std::vector<uint8_t> gz = Compress(Noisy(5000), true);
    std::vector<uint8_t> badMagic = gz;
    // The second byte of the gzip signature is 0x8b. Changing it makes the header invalid before
    // any data is decoded.
    badMagic[1] = 0;
    EXPECT_EQ(zentu::test::Raised([&] { Decompress(badMagic, true, 512); }),
              "InvalidDataException: Found invalid data while decoding.");
    std::vector<uint8_t> badCrc = gz;
    // A gzip stream ends with 8 bytes, four of CRC and four of length, so this index is the CRC's
    // second byte. Flipping bits with a nonzero mask is certain to change it. The data itself
    // still decodes, and only the final check can fail.
    badCrc[badCrc.size() - 7] ^= 0x55;
    EXPECT_EQ(CaughtClass([&] { Decompress(badCrc, true, 512); }), "InvalidDataException");
    // In raw deflate the low bits of 0xff announce a last block of type 3, which the format
    // reserves, so decoding fails at the first byte.
    EXPECT_EQ(CaughtClass([&] { Decompress({0xff, 0xff, 0xff, 0xff}, false, 64); }), "InvalidDataException");

    // What the inner stream raises inside the native call comes out of the managed call.
    Memory* sink = New_System_IO_MemoryStream();
    Stream* z = AsStream(New_System_IO_Compression_DeflateStream_System_IO_Stream_System_IO_Compression_CompressionMode(
        AsStream(sink), 1));
    CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(z, ByteArray(Noisy(100)), 0, 100);
    // The sink is closed first on purpose of the check below: finishing the compressed stream then
    // has to write to a stream that refuses it.
    Call_System_IO_Stream_Dispose(AsStream(sink));
    EXPECT_EQ(CaughtClass([&] { Call_System_IO_Stream_Dispose(z); }), "ObjectDisposedException");
    // The failed Dispose does not make the wrapper usable again; a later Flush still raises.
    EXPECT_EQ(CaughtClass([&] { CallVirtual_System_IO_Stream_Flush(z); }), "ObjectDisposedException");

    // Wrong direction and unsupported members.
    Memory* source = New_System_IO_MemoryStream_ByteArray(ByteArray(gz));
    // The source holds valid gzip data, so the errors below come from the direction and the
    // missing support for Length, not from the content.
    Stream* reader =
        AsStream(New_System_IO_Compression_GZipStream_System_IO_Stream_System_IO_Compression_CompressionMode(
            AsStream(source), 0));
    EXPECT_EQ(
        CaughtClass([&] { CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(reader, ByteArray({1}), 0, 1); }),
        "InvalidOperationException");
    EXPECT_EQ(CaughtClass([&] { CallVirtual_System_IO_Stream_get_Length(reader); }), "NotSupportedException");
    EXPECT_EQ(CaughtClass(
                  [&] {
                      New_System_IO_Compression_DeflateStream_System_IO_Stream_System_IO_Compression_CompressionMode(
                          nullptr, 0);
                  }),
              "ArgumentNullException");
}

} // namespace

} // namespace corlib_stream_tests
