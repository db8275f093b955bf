// Web archive streams fed as a download would: whole, in small pieces, damaged, with levels and CRC.
#include "Runtime/WebArchive/DiskCacheServices.h"
#include "Runtime/WebArchive/FileStream.h"
#include "Runtime/WebArchive/WebArchiveStream.h"
#include "Runtime/WebArchiveWriter/WebArchiveWriter.h"
#include "Runtime/Threads/Thread.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace
{
// Runs complete archives through WebArchiveStream the way a download delivers them and compares
// the files, state flags and error texts at the end. A test builds an archive with the writer or
// by hand, passes it to Feed with the last call marked, then lets WaitFor update the streams until
// they report done. The work goes on beside the test, so state is polled with a time limit before
// it is checked. StreamHolder keeps a reference for the length of a scope, and the fixture
// compares the number of active streams before and after each test.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    uint32_t x = seed * 2654435761u + 7;
    for (size_t i = 0; i < size; ++i)
    {
        x = x * 1103515245u + 12345u;
        bytes[i] = static_cast<uint8_t>((x >> 16) % 11 + 'A');
    }
    return bytes;
}

std::vector<WebArchiveWriterFile> SampleFiles()
{
    // About 413000 bytes of content, enough for more than two download chunks, with names that
    // hold a dot and a directory part.
    return {
        {"CAB-main", Pattern(250000, 1)}, {"CAB-main.resS", Pattern(40000, 2)}, {"extra/data.bin", Pattern(123457, 3)}};
}

// Waits (bounded) until the condition holds, updating the streams as the frame loop would.
bool WaitFor(const std::function<bool()>& condition, double seconds = 20)
{
    // The steady clock does not jump when the system time is changed, so the limit holds.
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until)
    {
        // The update comes before the condition, so the condition sees the state after it.
        UpdateAllWebArchiveStreams();
        if (condition())
            return true;
        // Gives up the processor between rounds, so that the worker can get on.
        Thread::Sleep(0.005);
    }
    return false;
}

// Takes its reference on construction and gives it back at the end of the scope. A failed ASSERT
// that returns early therefore still releases the stream and does not upset the fixture's count.
struct StreamHolder
{
    WebArchiveStream* stream;
    StreamHolder(const std::string& cacheName = "", uint32_t crc = 0) : stream(new WebArchiveStream(cacheName, 0, crc))
    {
        stream->Retain();
    }
    ~StreamHolder() { stream->Release(); }
    WebArchiveStream* operator->() const { return stream; }
};

// Marks as last the piece that reaches the end of the archive. Sixty bytes in pieces of 7 end with
// 4 bytes at 56, and 56 + 4 = 60 sets the flag. The piece size must not be 0, and an empty archive
// would make no call, so the stream would not be told of an end.
void FeedInPieces(WebArchiveStream& stream, const std::vector<uint8_t>& archive, size_t piece)
{
    for (size_t at = 0; at < archive.size(); at += piece)
    {
        size_t n = std::min(piece, archive.size() - at);
        stream.Feed(archive.data() + at, n, at + n == archive.size());
    }
}

// Compares by index, so the files must be listed in the order they were written, not just be
// present. A failed ASSERT leaves this helper but not the test that called it.
void ExpectFiles(WebArchiveStream& stream, const std::vector<WebArchiveWriterFile>& files)
{
    FileStream* fileStream = stream.GetFileStream();
    ASSERT_NE(fileStream, nullptr);
    ASSERT_EQ(fileStream->m_Files.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i)
    {
        const FileEntry& entry = fileStream->m_Files[i];
        EXPECT_EQ(entry.name, files[i].name);
        // The entry's offsets count from the start of the data stream, and ReadFromBlocks joins
        // the parts of a file that lie in different blocks.
        std::vector<uint8_t> bytes(entry.end - entry.begin);
        ReadFromBlocks(entry.blocks, entry.begin, bytes.data(), bytes.size());
        EXPECT_EQ(bytes, files[i].bytes) << entry.name;
    }
}
} // namespace

class WebArchiveStreamTest : public ::testing::Test
{
protected:
    // Runs when the locals of the test body are gone, so each StreamHolder has released its stream
    // and the count must be back at its start.
    void TearDown() override { EXPECT_EQ(WebArchiveStream::GetActiveCount(), m_ActiveBefore); }
    // The fixture is built anew for each test, so this count is taken before the test body makes
    // any stream.
    size_t m_ActiveBefore = WebArchiveStream::GetActiveCount();
};

TEST_F(WebArchiveStreamTest, ReadsWholeAndInSmallPieces)
{
    std::vector<WebArchiveWriterFile> files = SampleFiles();
    // Covers stored and compressed archives in four piece sizes: 0 stands for the whole archive in
    // one call, 1000 gives many small calls, and 200001 does not line up with any power of two.
    for (bool compressed : {false, true})
        for (size_t piece : {size_t(0), size_t(1000), size_t(131072), size_t(200001)})
        {
            WebArchiveWriterOptions options;
            options.compressed = compressed;
            std::vector<uint8_t> archive = WriteWebArchive(files, options);
            StreamHolder stream;
            FeedInPieces(*stream.stream, archive, piece == 0 ? archive.size() : piece);
            ASSERT_TRUE(WaitFor([&] { return stream->IsDone(); })) << compressed << " " << piece;
            EXPECT_EQ(stream->GetError(), "");
            EXPECT_TRUE(stream->IsReady());
            EXPECT_TRUE(stream->IsHeaderParsed());
            EXPECT_EQ(stream->GetHeader().fileSize, archive.size());
            // IsFinished is checked after this call, not before, because WaitFor waited just for
            // IsDone.
            stream->WaitAndUpdate();
            EXPECT_TRUE(stream->IsFinished());
            ExpectFiles(*stream.stream, files);
            // With no cache name given, the stream must have picked a memory kind that matches the
            // archive's compression.
            EXPECT_EQ(stream->GetFileStream()->GetKind(),
                      compressed ? kCompressedFileStreamMemory : kUncompressedFileStreamMemory);
        }
    // Checked after eight archives have gone through, so spent chunks may not pile up in the pool.
    EXPECT_LE(WebArchiveStream::GetPooledChunkCount(), 4u);
}

TEST_F(WebArchiveStreamTest, TwoHundredThousandBytesInOneCallAreTwoChunks)
{
    std::vector<WebArchiveWriterFile> files = {{"CAB-x", Pattern(150000, 9)}};
    WebArchiveWriterOptions options;
    options.compressed = false;
    options.firstText = "";
    options.secondText = "";
    std::vector<uint8_t> archive = WriteWebArchive(files, options);
    // The zeros come after the last file and no directory entry refers to them, but they are still
    // part of the data stream.
    archive.resize(200000, 0);
    // The header's size field now tells the truth about the padded archive.
    WebArchiveHeader header;
    ASSERT_EQ(ParseWebArchiveHeader(header, archive.data(), archive.data() + archive.size()), 0);
    // The header ends with the file size and the extra word, 4 bytes each, so the size starts 8
    // bytes before the end.
    size_t fileSizeAt = header.headerSize - 8;
    archive[fileSizeAt] = 0;
    // 0x00030D40 is 200000, written big-endian. Without this change the padded archive would be
    // longer than its header says and would fail with a length error.
    archive[fileSizeAt + 1] = 0x03;
    archive[fileSizeAt + 2] = 0x0D;
    archive[fileSizeAt + 3] = 0x40;
    StreamHolder stream;
    stream->Feed(archive.data(), archive.size(), true);
    ASSERT_TRUE(WaitFor([&] { return stream->IsDone(); }));
    stream->WaitAndUpdate();
    EXPECT_EQ(stream->GetError(), "");
    // The processed size covers everything behind the header, padding included, so no byte was
    // lost where the two chunks meet.
    EXPECT_EQ(stream->GetFileStream()->GetProcessedSize(), 200000u - header.headerSize);
}

TEST_F(WebArchiveStreamTest, HeaderLongerThanOneChunkCannotBeParsed)
{
    WebArchiveWriterOptions options;
    options.compressed = false;
    // This text alone is longer than a chunk, so the header cannot end inside the first one.
    options.firstText = std::string(140000, 'x');
    std::vector<uint8_t> archive = WriteWebArchive({{"CAB-a", Pattern(100, 1)}}, options);
    WebArchiveHeader header;
    // Shows that the header itself is valid: given all the bytes at once, the parser accepts it.
    // The failure below is due to the chunk limit.
    ASSERT_EQ(ParseWebArchiveHeader(header, archive.data(), archive.data() + archive.size()), 0);
    StreamHolder stream;
    FeedInPieces(*stream.stream, archive, 50000);
    ASSERT_TRUE(WaitFor([&] { return stream->IsDone(); }));
    EXPECT_EQ(stream->GetError(), "Invalid Vorna Web File (Can't parse header).");
    EXPECT_TRUE(stream->IsFailed());
    // What kind of file stream to make is known from the header, so none exists when the header
    // fails.
    EXPECT_EQ(stream->GetFileStream(), nullptr);
}

TEST_F(WebArchiveStreamTest, ReadyOnceTheNeededLevelArrived)
{
    std::vector<WebArchiveWriterFile> files = {{"CAB-level", Pattern(900, 1)}, {"CAB-rest", Pattern(300000, 2)}};
    WebArchiveWriterOptions options;
    options.compressed = false;
    options.levelsNeeded = 1;
    std::vector<uint32_t> offsets;
    // Built here just for its length, which the second level needs as its end.
    std::vector<uint8_t> data = BuildWebArchiveDataStream(files, &offsets);
    // Level ends count bytes of the data stream. The directory takes 4 + 18 + 17 = 39 bytes, so
    // CAB-level with its 900 bytes is complete by 939, inside the first level.
    options.levelEnds = {1000, static_cast<uint32_t>(data.size())};
    WebArchiveWriterLayout layout;
    std::vector<uint8_t> archive = WriteWebArchive(files, options, &layout);
    StreamHolder stream;
    // Two full chunks: processed while the download runs; the level of 1000 bytes is there.
    stream->Feed(archive.data(), 2 * kDownloadChunkSize, false);
    ASSERT_TRUE(WaitFor([&] { return stream->IsReady(); }));
    // Ready and finished are separate states: the needed level is there while the rest is still to
    // come.
    EXPECT_FALSE(stream->IsFinished());
    EXPECT_EQ(stream->GetLevelsComplete(), 1u);
    // CAB-rest is in the directory already, but its 300000 bytes have not all arrived, so it must
    // not be listed.
    ASSERT_EQ(stream->GetFileStream()->m_Files.size(), 1u);
    EXPECT_EQ(stream->GetFileStream()->m_Files[0].name, "CAB-level");
    stream->Feed(archive.data() + 2 * kDownloadChunkSize, archive.size() - 2 * kDownloadChunkSize, true);
    // The second level ends with the data stream, so it can complete only when everything has been
    // processed.
    ASSERT_TRUE(WaitFor([&] { return stream->GetLevelsComplete() == 2; }));
    stream->WaitAndUpdate();
    ExpectFiles(*stream.stream, files);
}

TEST_F(WebArchiveStreamTest, WithCrcNotDoneUntilFinishedAndMismatchFails)
{
    std::vector<WebArchiveWriterFile> files = SampleFiles();
    WebArchiveWriterOptions options;
    // A level that ends after 10 bytes is reached almost at once, so readiness here does not
    // depend on the bulk of the data.
    options.levelEnds = {10};
    std::vector<uint8_t> archive = WriteWebArchive(files, options);
    {
        // Two full chunks of a stored archive are processed while the download runs: ready comes early,
        // done only after the final check.
        WebArchiveWriterOptions storedOptions = options;
        storedOptions.compressed = false;
        const std::vector<uint8_t> stored = WriteWebArchive(files, storedOptions);
        // Makes sure something is left for the second Feed; otherwise the subtraction of sizes
        // there would wrap around.
        ASSERT_GT(stored.size(), 2 * kDownloadChunkSize);
        StreamHolder stream("", ComputeWebArchiveContentCrc(files));
        stream->Feed(stored.data(), 2 * kDownloadChunkSize, false);
        ASSERT_TRUE(WaitFor([&] { return stream->IsReady(); }));
        EXPECT_FALSE(stream->IsFinished());
        // The checksum needs the contents of all files, so an expected value holds back IsDone
        // although the stream is ready.
        EXPECT_FALSE(stream->IsDone());
        stream->Feed(stored.data() + 2 * kDownloadChunkSize, stored.size() - 2 * kDownloadChunkSize, true);
        ASSERT_TRUE(WaitFor([&] { return stream->IsDone(); }));
        EXPECT_TRUE(stream->IsFinished());
        EXPECT_EQ(stream->GetError(), "");
    }
    {
        StreamHolder stream("", 0x12345678);
        stream->Feed(archive.data(), archive.size(), true);
        // IsDone also becomes true on failure, so the wait ends and the error can be read.
        ASSERT_TRUE(WaitFor([&] { return stream->IsDone(); }));
        EXPECT_TRUE(stream->IsFailed());
        // Compares just the start, because the calculated value follows in the message.
        EXPECT_EQ(stream->GetError().rfind("CRC Mismatch. Provided 12345678, calculated ", 0), 0u)
            << stream->GetError();
    }
}

// A cache that cannot take the archive: the stream goes on in memory.
std::unique_ptr<FileStream> RefuseCacheStream(bool, const std::string&, int) { return nullptr; }

TEST_F(WebArchiveStreamTest, CachedDownloadWithoutCacheGoesOnInMemory)
{
    // Static, because the installed services are reached through a pointer that has to stay valid
    // while the stream works.
    static const DiskCacheServices kRefusingCache{&RefuseCacheStream};
    InstallDiskCacheServices(&kRefusingCache);
    std::vector<WebArchiveWriterFile> files = SampleFiles();
    std::vector<uint8_t> archive = WriteWebArchive(files);
    StreamHolder stream("http://example.invalid/bundle.vorna3d");
    // The name is kept until the cache is asked; the empty name after the download shows that the
    // stream gave up on caching.
    EXPECT_EQ(stream->GetCacheName(), "http://example.invalid/bundle.vorna3d");
    FeedInPieces(*stream.stream, archive, 70000);
    ASSERT_TRUE(WaitFor([&] { return stream->IsDone(); }));
    stream->WaitAndUpdate();
    EXPECT_EQ(stream->GetError(), "");
    EXPECT_EQ(stream->GetCacheName(), "");
    ExpectFiles(*stream.stream, files);
    // Takes the refusing cache out again, so that later tests do not run with it.
    InstallDiskCacheServices(nullptr);
}

TEST_F(WebArchiveStreamTest, DamagedArchivesFailCleanly)
{
    ExpectLoggedError("Processing more than expected");
    std::vector<WebArchiveWriterFile> files = SampleFiles();
    WebArchiveWriterOptions rawOptions;
    rawOptions.compressed = false;
    std::vector<uint8_t> raw = WriteWebArchive(files, rawOptions);
    std::vector<uint8_t> lzma = WriteWebArchive(files);
    WebArchiveHeader header;
    ParseWebArchiveHeader(header, lzma.data(), lzma.data() + lzma.size());
    // The LZMA header begins directly behind the web archive header, so the damage below can be
    // placed exactly.
    const size_t lzmaStart = header.headerSize;

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string error;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"not an archive", std::vector<uint8_t>(1000, 'z'), "Invalid Vorna Web File (Can't parse header)."});
    // Twenty bytes end in the middle of the header, and since no more data follows, the wait for
    // more turns into a parse error.
    cases.push_back({"truncated header", std::vector<uint8_t>(raw.begin(), raw.begin() + 20),
                     "Invalid Vorna Web File (Can't parse header)."});
    // The header still states the full size, so ten missing bytes are noticed when the download
    // ends.
    cases.push_back({"stored archive short", std::vector<uint8_t>(raw.begin(), raw.end() - 10), "Bad file length."});
    {
        std::vector<uint8_t> longer = raw;
        // The added bytes exceed the size in the header, which takes the overrun path in the file
        // stream.
        longer.insert(longer.end(), 5000, 0);
        cases.push_back({"stored archive long", longer, "Bad file length."});
    }
    cases.push_back(
        {"compressed archive truncated", std::vector<uint8_t>(lzma.begin(), lzma.end() - 100), "Bad file length."});
    cases.push_back({"LZMA header cut", std::vector<uint8_t>(lzma.begin(), lzma.begin() + lzmaStart + 5),
                     "Invalid Vorna Web File (LZMA header to short, got 5, needed 13)."});
    {
        std::vector<uint8_t> props = lzma;
        // 0xE1 is 225, the first value above the valid range, which ends at 224.
        props[lzmaStart] = 0xE1;
        cases.push_back(
            {"LZMA properties", props, "Invalid Vorna Web File (Couldn't Decode LZMA Header, Error 4, props: e1"});
    }
    {
        std::vector<uint8_t> garbage = lzma;
        // Keeps the 13 header bytes, so that the decoder starts and fails on the data itself.
        for (size_t i = lzmaStart + 13; i < garbage.size(); ++i)
            garbage[i] = static_cast<uint8_t>(i * 131 + 7);
        cases.push_back({"LZMA data", garbage, "Invalid Vorna Web File (Decompression Failure)."});
    }
    {
        // The directory's first offset pushed past the end of the data stream.
        std::vector<uint8_t> directory = raw;
        WebArchiveHeader rawHeader;
        ParseWebArchiveHeader(rawHeader, raw.data(), raw.data() + raw.size());
        // Skips the 4-byte count and the first name with its NUL: for CAB-main that is 4 + 8 + 1 =
        // 13 bytes after the header.
        size_t offsetAt = rawHeader.headerSize + 4 + files[0].name.size() + 1;
        // This is the highest byte of a big-endian offset, so the offset becomes at least
        // 0x7F000000, far past the end of the data.
        directory[offsetAt] = 0x7F;
        cases.push_back({"directory offset", directory, "Invalid Vorna Web File (Can't read Directory)."});
    }
    for (const Case& c : cases)
    {
        LogCapture capture;
        StreamHolder stream;
        FeedInPieces(*stream.stream, c.bytes, 9000);
        ASSERT_TRUE(WaitFor([&] { return stream->IsDone(); })) << c.what;
        // Called on a stream that has already failed, where it must return and leave the error in
        // place.
        stream->WaitAndUpdate();
        EXPECT_TRUE(stream->IsFailed()) << c.what;
        EXPECT_FALSE(stream->IsReady()) << c.what;
        EXPECT_EQ(stream->GetError().rfind(c.error, 0), 0u) << c.what << ": " << stream->GetError();
    }
}

TEST_F(WebArchiveStreamTest, ReleasedWhileDownloadingStopsTheWorker)
{
    std::vector<uint8_t> archive = WriteWebArchive(SampleFiles());
    // Held by a plain pointer and not a StreamHolder, because the moment of the release is what is
    // tested.
    WebArchiveStream* stream = new WebArchiveStream("", 0, 0);
    stream->Retain();
    // Half the archive without the last mark leaves the stream expecting more data when it is
    // released.
    stream->Feed(archive.data(), archive.size() / 2, false);
    // Gives back the one reference taken above. The fixture then checks that the stream no longer
    // counts as active.
    stream->Release();
    EXPECT_LE(WebArchiveStream::GetPooledChunkCount(), 4u);
}

// A stored archive written out byte by byte: the reader must agree with this, not only with the writer.
TEST_F(WebArchiveStreamTest, HandWrittenStoredArchive)
{
    // The header is 9 + 4 + 2 + 4 + 4 + 8 + 8 + 4 + 4 = 47 bytes. The directory is 4 + 6 + 8 = 18,
    // which is also the file's offset, and with 3 bytes of content the level ends at 21. The file
    // size is 47 + 21 = 68. A change to one field has to be carried into these sums.
    const std::vector<uint8_t> archive = {'V', 'o', 'r', 'n', 'a', 'R', 'a', 'w', 0, // signature
                                          0,   0,   0,   3,                          // format version
                                          0,   0,                                    // two empty texts
                                          0,   0,   0,   0,                          // uninterpreted word
                                          0,   0,   0,   47,                         // header size
                                          0,   0,   0,   1,   0,   0,   0,   1,      // levels needed, level count
                                          0,   0,   0,   0,   0,   0,   0,   21,     // level: stored value, end
                                          0,   0,   0,   68,                         // file size
                                          0,   0,   0,   0,                          // extra word
                                          0,   0,   0,   1,   'C', 'A', 'B', '-', 'a',
                                          0,   0,   0,   0,   18,  0,   0,   0,   3, // directory
                                          'x', 'y', 'z'};
    ASSERT_EQ(archive.size(), 68u);
    StreamHolder stream("", 0xEB8EBA67); // CRC-32 of "xyz"
    // Pieces of 5 bytes split the signature and most words, so the header has to be put together
    // from several calls.
    FeedInPieces(*stream.stream, archive, 5);
    ASSERT_TRUE(WaitFor([&] { return stream->IsDone(); }));
    stream->WaitAndUpdate();
    EXPECT_EQ(stream->GetError(), "");
    ExpectFiles(*stream.stream, {{"CAB-a", {'x', 'y', 'z'}}});
}

TEST_F(WebArchiveStreamTest, StoredArchiveOfVersionOneHasNoLengthAndFails)
{
    WebArchiveWriterOptions options;
    options.compressed = false;
    // A version 1 header has no file size field and the parser reports 0, so a stored archive has
    // no length to be checked against.
    options.formatVersion = 1;
    std::vector<uint8_t> archive = WriteWebArchive(SampleFiles(), options);
    StreamHolder stream;
    FeedInPieces(*stream.stream, archive, 131072);
    ASSERT_TRUE(WaitFor([&] { return stream->IsDone(); }));
    EXPECT_EQ(stream->GetError(), "Bad file length.");
}

TEST_F(WebArchiveStreamTest, AnEmptyLevelTableEndsWithTheDirectoryError)
{
    // The same archive with the level pair taken out: the header shrinks from 47 to 39 bytes and
    // the file size from 68 to 60. Directory and content are unchanged, so the error comes from
    // the empty table.
    const std::vector<uint8_t> archive = {'V', 'o', 'r', 'n', 'a', 'R', 'a', 'w', 0, // signature
                                          0,   0,   0,   3,                          // format version
                                          0,   0,                                    // two empty texts
                                          0,   0,   0,   0,                          // uninterpreted word
                                          0,   0,   0,   39,                         // header size
                                          0,   0,   0,   0,   0,   0,   0,   0,      // levels needed, level count: none
                                          0,   0,   0,   60,                         // file size
                                          0,   0,   0,   0,                          // extra word
                                          0,   0,   0,   1,   'C', 'A', 'B', '-', 'a',
                                          0,   0,   0,   0,   18,  0,   0,   0,   3, // directory
                                          'x', 'y', 'z'};
    ASSERT_EQ(archive.size(), 60u);
    StreamHolder stream;
    FeedInPieces(*stream.stream, archive, 7);
    // A shorter limit than usual: with no level to wait for, the stream must still come to an end.
    ASSERT_TRUE(WaitFor([&] { return stream->IsDone(); }, 5));
    EXPECT_TRUE(stream->IsFailed());
    // Zero levels needed must not count as ready once the stream has failed.
    EXPECT_FALSE(stream->IsReady());
    EXPECT_EQ(stream->GetError(), "Invalid Vorna Web File (Can't read Directory).");
}
