// File streams fed directly: LZMA header, block table, directory growth, CRC and overrun.
#include "Runtime/WebArchive/FileStream.h"
#include "Runtime/WebArchive/WebArchiveFormat.h"
#include "Runtime/WebArchiveWriter/WebArchiveWriter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
// Feeds byte regions straight into the in-memory file streams, with no web archive header in
// front, and checks the files, sizes and error texts that result. An uncompressed stream gets
// m_ExpectedSize by hand, while a compressed one takes its size from the LZMA header in the first
// bytes. Data goes in through Process, Finish makes the closing checks, and the entries in m_Files
// hold offsets that ReadFromBlocks resolves through the block table. File contents are seeded and
// repeatable, so bytes from a wrong place show up as a difference.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i)
    {
        x = x * 1103515245u + 12345u;
        // Uses the upper bits because the low bits of this kind of generator repeat after a short
        // period. Seven letters, 'a' to 'g', also leave LZMA something to compress.
        bytes[i] = static_cast<uint8_t>((x >> 16) % 7 + 'a');
    }
    return bytes;
}

std::vector<uint8_t> FileBytes(const FileStream& stream, const FileEntry& entry)
{
    (void)stream;
    // begin and end are offsets in the whole data stream, directory included, so their difference
    // is the file's length and begin is passed on unchanged.
    std::vector<uint8_t> out(entry.end - entry.begin);
    ReadFromBlocks(entry.blocks, entry.begin, out.data(), out.size());
    return out;
}

void FeedInPieces(FileStream& stream, const std::vector<uint8_t>& region, size_t piece)
{
    // The piece size must not be 0, or the loop would not advance. The last piece is cut to what
    // is left.
    for (size_t at = 0; at < region.size(); at += piece)
        stream.Process(region.data() + at, std::min(piece, region.size() - at));
}
} // namespace

TEST(CompressedFileStream, LzmaHeaderOfTwelveBytesIsTooShortThirteenIsEnough)
{
    std::vector<uint8_t> region = LzmaCompressAlone(BuildWebArchiveDataStream({{"a", Pattern(1000, 1)}}), 1u << 16);
    CompressedFileStreamMemory shortStream;
    // The header has to be complete in the first call: 12 bytes give an error at once instead of a
    // wait for the thirteenth.
    shortStream.Process(region.data(), 12);
    EXPECT_EQ(shortStream.m_Error, "Invalid Vorna Web File (LZMA header to short, got 12, needed 13).");

    CompressedFileStreamMemory stream;
    stream.Process(region.data(), 13);
    EXPECT_EQ(stream.m_Error, "");
    // Thirteen bytes hold the properties byte, a 4-byte dictionary size and an 8-byte data size,
    // so the size is known before anything is decoded.
    EXPECT_EQ(stream.GetProcessedSize(), 0u);
    // The directory takes 4 bytes for the count, 2 for "a" with its NUL and 8 for offset and size,
    // so the total is 1014.
    EXPECT_EQ(stream.GetSize(), 4u + 2 + 8 + 1000);
    stream.Process(region.data() + 13, region.size() - 13);
    EXPECT_EQ(stream.GetProcessedSize(), stream.GetSize());
    stream.Finish();
    ASSERT_EQ(stream.m_Files.size(), 1u);
    EXPECT_EQ(FileBytes(stream, stream.m_Files[0]), Pattern(1000, 1));
}

TEST(CompressedFileStream, DamagedLzmaTable)
{
    std::vector<uint8_t> good = LzmaCompressAlone(BuildWebArchiveDataStream({{"a", Pattern(5000, 2)}}), 1u << 16);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> region;
        std::string error;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> badProps = good;
        // A valid byte is (pb * 5 + lp) * 9 + lc, at most (4 * 5 + 4) * 9 + 8 = 224, and 0xFF is
        // 255.
        badProps[0] = 0xFF; // lc/lp/pb beyond the SDK's range
        cases.push_back(
            {"properties byte", badProps, "Invalid Vorna Web File (Couldn't Decode LZMA Header, Error 4, props: ff"});
    }
    {
        std::vector<uint8_t> hugeDictionary = good;
        // Bytes 1 to 4 are the dictionary size and bytes 5 to 8 the low half of the data size; the
        // properties byte stays valid.
        hugeDictionary[1] = hugeDictionary[2] = hugeDictionary[3] = hugeDictionary[4] = 0xFF;
        hugeDictionary[5] = hugeDictionary[6] = hugeDictionary[7] = hugeDictionary[8] = 0xFF;
        cases.push_back({"4 GiB dictionary and size", hugeDictionary,
                         "Invalid Vorna Web File (Couldn't Decode LZMA Header, Error 4"});
    }
    {
        std::vector<uint8_t> garbage = good;
        // Starts after the 13 header bytes, so the header decodes and the failure comes from the
        // data. The first byte written is 13 * 37 = 481, cut to 225, where an LZMA stream must
        // begin with 0.
        for (size_t i = 13; i < garbage.size(); ++i)
            garbage[i] = static_cast<uint8_t>(i * 37);
        cases.push_back({"garbage stream", garbage, "Invalid Vorna Web File (Decompression Failure)."});
    }
    for (const Case& c : cases)
    {
        CompressedFileStreamMemory stream;
        FeedInPieces(stream, c.region, 4096);
        stream.Finish();
        // rfind at position 0 tests for a prefix, because the message goes on after the part given
        // in the table.
        EXPECT_EQ(stream.m_Error.rfind(c.error, 0), 0u) << c.what << ": " << stream.m_Error;
    }
}

TEST(CompressedFileStream, SizeHighBytesAreIgnored)
{
    std::vector<uint8_t> data = BuildWebArchiveDataStream({{"a", Pattern(777, 3)}});
    std::vector<uint8_t> region = LzmaCompressAlone(data, 1u << 16, 0xDEADBEEF);
    CompressedFileStreamMemory stream;
    stream.Process(region.data(), region.size());
    EXPECT_EQ(stream.m_Error, "");
    // The stream is 14 directory bytes plus 777, so 791 is expected whatever the extra word passed
    // to the compressor was.
    EXPECT_EQ(stream.GetSize(), data.size());
    EXPECT_EQ(stream.GetProcessedSize(), data.size());
}

TEST(UncompressedFileStream, ExactMultipleOfBlockSizeGetsOneMoreEmptyBlock)
{
    UncompressedFileStream stream;
    // Two full blocks exactly: the table still has a third slot, which is what makes the read of
    // blocks[2] below valid.
    stream.m_ExpectedSize = 2 * kWebArchiveMemoryBlockSize;
    std::vector<uint8_t> bytes(stream.m_ExpectedSize, 5);
    // Directory: one file over the rest of the stream.
    std::vector<uint8_t> directory = {0, 0, 0, 1, 'f', 0, 0, 0, 0, 13};
    // With begin at 13 this size puts the end exactly on the last byte of the stream, the furthest
    // an entry may reach.
    uint32_t size = static_cast<uint32_t>(bytes.size() - 13);
    // Numbers in the directory are big-endian, so the highest byte goes first.
    for (int shift = 24; shift >= 0; shift -= 8)
        directory.push_back(static_cast<uint8_t>(size >> shift));
    std::copy(directory.begin(), directory.end(), bytes.begin());
    FeedInPieces(stream, bytes, 50000);
    stream.Finish();
    EXPECT_EQ(stream.m_Error, "");
    uint8_t** blocks = stream.GetBlocks();
    ASSERT_NE(blocks, nullptr);
    EXPECT_NE(blocks[0], nullptr);
    EXPECT_NE(blocks[1], nullptr);
    // The third block exists in the table and holds nothing.
    EXPECT_EQ(blocks[2], nullptr);
    // The test does not call the directory reader itself, so the list was filled by Process or
    // Finish.
    ASSERT_EQ(stream.m_Files.size(), 1u);
    EXPECT_EQ(stream.m_Files[0].end, bytes.size());
}

TEST(FileStreamDirectory, EmptyAndDamagedDirectories)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
        size_t files;
    };
    // "wrapping end" adds 0xFFFFFFF0 and 0x20, which is 16 in 32 bits and would pass a plain check
    // against the stream size. "end beyond the stream" is 14 + 100 = 114 in 14 bytes. "huge count"
    // has one complete empty entry; it stays listed although the second entry has no bytes and the
    // read fails.
    std::vector<Case> cases = {
        {"count 0", {0, 0, 0, 0}, true, 0},
        {"three bytes", {0, 0, 0}, false, 0},
        {"name without NUL", {0, 0, 0, 1, 'a', 'b'}, false, 0},
        {"missing size", {0, 0, 0, 1, 'a', 0, 0, 0, 0, 9, 0, 0}, false, 0},
        // offset + size wraps modulo 2^32: refused instead of ending before it begins.
        {"wrapping end", {0, 0, 0, 1, 'a', 0, 0xFF, 0xFF, 0xFF, 0xF0, 0, 0, 0, 0x20}, false, 0},
        {"end beyond the stream", {0, 0, 0, 1, 'a', 0, 0, 0, 0, 14, 0, 0, 0, 100}, false, 0},
        {"huge count, few bytes", {0x7F, 0xFF, 0xFF, 0xFF, 'a', 0, 0, 0, 0, 14, 0, 0, 0, 0}, false, 1},
        {"name normalised", {0, 0, 0, 1, '.', '/', 'x', '/', '/', 'y', 0, 0, 0, 0, 18, 0, 0, 0, 0}, true, 1},
    };
    for (const Case& c : cases)
    {
        UncompressedFileStream stream;
        // Expecting exactly the bytes given keeps the overrun check out of the way, so an error
        // here comes from the directory.
        stream.m_ExpectedSize = c.bytes.size();
        stream.Process(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(ReadWebArchiveDirectory(stream, c.bytes.data(), c.bytes.size()), c.ok) << c.what;
        EXPECT_EQ(stream.m_Files.size(), c.files) << c.what;
        EXPECT_EQ(stream.m_Error, c.ok ? "" : "Invalid Vorna Web File (Can't read Directory).") << c.what;
    }
    UncompressedFileStream normalised;
    // Takes the last case for the name check, so "name normalised" has to stay at the end of the
    // table.
    std::vector<uint8_t> bytes = cases.back().bytes;
    normalised.m_ExpectedSize = bytes.size();
    normalised.Process(bytes.data(), bytes.size());
    ASSERT_TRUE(ReadWebArchiveDirectory(normalised, bytes.data(), bytes.size()));
    EXPECT_EQ(normalised.m_Files[0].name, "x/y");
}

TEST(FileStreamDirectory, FileListHoldsExactlyTheFilesThatArrived)
{
    std::vector<WebArchiveWriterFile> files = {
        {"one", Pattern(3000, 1)}, {"two", Pattern(20000, 2)}, {"three", Pattern(9000, 3)}};
    std::vector<uint32_t> offsets;
    std::vector<uint8_t> data = BuildWebArchiveDataStream(files, &offsets);
    UncompressedFileStream stream;
    stream.m_ExpectedSize = data.size();
    size_t fed = 0;
    // The directory is 4 + 12 + 12 + 14 = 42 bytes. With contents packed behind it the files end
    // at 3042, 23042 and 32042, so after 100, 3100, 23100 and 32042 bytes the list must hold 0, 1,
    // 2 and 3 files.
    for (size_t piece : {size_t(100), size_t(3000), size_t(20000), data.size()})
    {
        // The last step asks for more than remains and is cut to the end of the data.
        size_t next = std::min(piece + fed, data.size());
        stream.Process(data.data() + fed, next - fed);
        fed = next;
        ASSERT_TRUE(ReadWebArchiveDirectoryQuiet(stream) || fed < 60);
        size_t arrived = 0;
        for (size_t i = 0; i < files.size(); ++i)
            if (offsets[i] + files[i].bytes.size() <= fed)
                ++arrived;
        // The directory is read again after every step, so an equal count also shows that files
        // found earlier are not added twice.
        EXPECT_EQ(stream.m_Files.size(), arrived) << fed;
        EXPECT_EQ(stream.m_Error, "");
    }
    for (size_t i = 0; i < files.size(); ++i)
    {
        EXPECT_EQ(stream.m_Files[i].name, files[i].name);
        EXPECT_EQ(FileBytes(stream, stream.m_Files[i]), files[i].bytes);
    }
}

TEST(FileStreamCrc, ZeroNeverChecksWrongOneReportsBothValues)
{
    std::vector<WebArchiveWriterFile> files = {
        {"a", Pattern(150000, 4)}, {"b", Pattern(10, 5)}, {"c", Pattern(60000, 6)}};
    std::vector<uint8_t> data = BuildWebArchiveDataStream(files);
    // The checksum covers the file contents, not the directory, so it is computed from the files
    // and not from data.
    uint32_t right = ComputeWebArchiveContentCrc(files);
    for (uint32_t expected : {0u, right, 0xABCDEF12u})
    {
        UncompressedFileStream stream;
        stream.m_ExpectedSize = data.size();
        stream.m_ExpectedCrc = expected;
        // The first file is 150000 bytes long and so spans two pieces, which makes the checksum
        // continue across Process calls.
        FeedInPieces(stream, data, 131072);
        stream.Finish();
        if (expected == 0xABCDEF12u)
        {
            char text[160];
            std::snprintf(
                text, sizeof(text),
                "CRC Mismatch. Provided abcdef12, calculated %x from downloaded data. Will not load AssetBundle",
                right);
            EXPECT_EQ(stream.m_Error, text);
        }
        else
            EXPECT_EQ(stream.m_Error, "");
    }
}

TEST(UncompressedFileStream, OverrunFailsTheStreamAndKeepsTheProcessedSizeAtTheWrittenData)
{
    LogCapture capture;
    UncompressedFileStream stream;
    stream.m_ExpectedSize = 100;
    std::vector<uint8_t> bytes(60, 1);
    stream.Process(bytes.data(), 60);
    // 60 + 60 passes 100, so the whole piece is refused, not cut to the 40 bytes that would fit.
    stream.Process(bytes.data(), 60);
    stream.Process(bytes.data(), 60);
    EXPECT_EQ(capture.Count("Processing more than expected, 120 < 100"), 1);
    // The third call must add no second message: once the stream has failed, further data is
    // ignored quietly.
    EXPECT_EQ(capture.Count("Processing more than expected"), 1);
    EXPECT_EQ(stream.m_Error, "Bad file length.");
    EXPECT_EQ(stream.GetProcessedSize(), 60u);
}

TEST(UncompressedFileStream, AFileWhoseBytesWereDroppedIsNeverListed)
{
    ExpectLoggedError("Processing more than expected");
    // One file over the rest of a 200000-byte stream; the first piece fills block 0 only, the second
    // overruns the declared size and is dropped, so block 1 is never made.
    LogCapture capture;
    UncompressedFileStream stream;
    stream.m_ExpectedSize = 200000;
    std::vector<uint8_t> first(100000, 7);
    const uint8_t directory[] = {0, 0, 0, 1, 'f', 0, 0, 0, 0, 13, 0, 0x03, 0x0D, 0x33}; // offset 13, size 199987
    std::copy(std::begin(directory), std::end(directory), first.begin());
    std::vector<uint8_t> second(150000, 8);
    stream.Process(first.data(), first.size());
    stream.Process(second.data(), second.size());
    EXPECT_EQ(stream.m_Error, "Bad file length.");
    // The entry ends at 200000 but only 100000 bytes were stored. Listing it would send a reader
    // to block 1, whose pointer is null.
    ReadWebArchiveDirectoryQuiet(stream);
    EXPECT_TRUE(stream.m_Files.empty());
    ASSERT_NE(stream.GetBlocks(), nullptr);
    EXPECT_EQ(stream.GetBlocks()[1], nullptr);
}
