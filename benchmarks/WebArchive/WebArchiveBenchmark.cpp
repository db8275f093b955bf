// Reading a large writer-made LZMA web archive through the file stream, against the LZMA SDK decoding
// the same data region alone; throughput in MB/s of the decompressed data stream.
#include "Runtime/WebArchive/FileStream.h"
#include "Runtime/WebArchive/WebArchiveFormat.h"
#include "Runtime/WebArchiveWriter/WebArchiveWriter.h"

#include "LzmaDec.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
struct Archive
{
    std::vector<uint8_t> bytes;
    uint32_t headerSize = 0;
    uint32_t dataStreamSize = 0;
};

// 16 MiB of mixed content: runs of text-like bytes with repeats, so the decoder does real match work.
const Archive& LargeArchive()
{
    static Archive archive = []
    {
        std::vector<WebArchiveWriterFile> files;
        uint32_t x = 12345;
        for (int f = 0; f < 8; ++f)
        {
            std::vector<uint8_t> bytes(2 << 20);
            for (size_t i = 0; i < bytes.size(); ++i)
            {
                x = x * 1103515245u + 12345u;
                bytes[i] = (i % 64 < 40) ? static_cast<uint8_t>('a' + (x >> 16) % 20) : static_cast<uint8_t>(i / 64);
            }
            files.push_back({"CAB-" + std::to_string(f), std::move(bytes)});
        }
        WebArchiveWriterOptions options;
        options.dictionarySize = 1u << 23;
        options.compressionLevel = 1;
        WebArchiveWriterLayout layout;
        Archive made;
        made.bytes = WriteWebArchive(files, options, &layout);
        made.headerSize = layout.headerSize;
        made.dataStreamSize = layout.dataStreamSize;
        return made;
    }();
    return archive;
}

void* SdkAlloc(void*, size_t size) { return std::malloc(size); }
void SdkFree(void*, void* block) { std::free(block); }

void BM_FileStreamReadsLzmaArchive(benchmark::State& state)
{
    const Archive& archive = LargeArchive();
    const uint8_t* region = archive.bytes.data() + archive.headerSize;
    const size_t regionSize = archive.bytes.size() - archive.headerSize;
    for (auto _ : state)
    {
        CompressedFileStreamMemory stream;
        for (size_t at = 0; at < regionSize; at += 131072)
            stream.Process(region + at, std::min<size_t>(131072, regionSize - at));
        stream.Finish();
        if (!stream.m_Error.empty() || stream.m_Files.size() != 8)
            state.SkipWithError("archive did not read");
        benchmark::DoNotOptimize(stream.m_Files.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * archive.dataStreamSize);
}
BENCHMARK(BM_FileStreamReadsLzmaArchive)->Unit(benchmark::kMillisecond);

void BM_LzmaSdkDecodesTheSameRegion(benchmark::State& state)
{
    const Archive& archive = LargeArchive();
    const uint8_t* region = archive.bytes.data() + archive.headerSize;
    const size_t regionSize = archive.bytes.size() - archive.headerSize;
    std::vector<uint8_t> out(archive.dataStreamSize);
    ISzAlloc alloc = {SdkAlloc, SdkFree};
    for (auto _ : state)
    {
        SizeT outLength = out.size();
        SizeT inLength = regionSize - kLzmaAloneHeaderSize;
        ELzmaStatus status;
        int result = LzmaDecode(out.data(), &outLength, region + kLzmaAloneHeaderSize, &inLength, region,
                                LZMA_PROPS_SIZE, LZMA_FINISH_END, &status, &alloc);
        if (result != SZ_OK || outLength != out.size())
            state.SkipWithError("SDK decode failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * archive.dataStreamSize);
}
BENCHMARK(BM_LzmaSdkDecodesTheSameRegion)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
