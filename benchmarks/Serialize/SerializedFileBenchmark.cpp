// Reading a large generated serialized file object by object through the block cache (and from memory
// blocks), against a plain read of the same bytes. Run: build/benchmarks/Serialize/VornaSerializeBenchmarks;
// compare the bytes_per_second of each line with the PlainFileRead line. BM_BlockCacheToPlainReadRatio does
// both in each iteration and reports the block cache's speed as a fraction of the plain read's ("ratio").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/SerializeWriter/SerializedFileWriter.h"
#include "benchmarks/RatioMain.h"

namespace
{
// A mesh-like asset: a name, a few values, and arrays of plain values.
class BenchmarkAsset : public EditorExtension
{
public:
    // The literal 43 in GetFile, in the registration, the created objects and the written records,
    // has to equal this value, because the class is looked up by that number.
    static constexpr int kClassID = 43;
    BenchmarkAsset(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class T>
    void Transfer(T& transfer)
    {
        // The order of these calls is the order of the fields in the stored data, so moving one
        // changes the layout of the generated file.
        transfer.Transfer(m_Name, "m_Name", kAlignBytesFlag);
        transfer.Transfer(m_A, "m_A");
        transfer.Transfer(m_B, "m_B");
        transfer.Transfer(m_Flag, "m_Flag");
        // The bool before this takes a single byte, so the stream is realigned here before the
        // vertex array starts.
        transfer.Align();
        transfer.Transfer(m_Vertices, "m_Vertices");
        // Two-byte elements can end off a four-byte boundary: 187 indices take 374 bytes, which
        // leaves two over. The flag aligns the stream after the array.
        transfer.Transfer(m_Indices, "m_Indices", kAlignBytesFlag);
    }
    std::string m_Name;
    int32_t m_A = 0;
    float m_B = 0;
    bool m_Flag = false;
    std::vector<float> m_Vertices;
    std::vector<uint16_t> m_Indices;
};
VORNA_IMPLEMENT_OBJECT_TRANSFERS(BenchmarkAsset)

constexpr int kObjectCount = 20000;

// Holds the serialized bytes in memory and owns the copy of them on disk. An empty path or folder
// means there is nothing of that kind to delete.
struct GeneratedFile
{
    std::string folder;
    std::string path;
    std::vector<uint8_t> bytes;
    ~GeneratedFile()
    {
        // The file goes first, since rmdir removes only an empty directory.
        if (!path.empty())
            std::remove(path.c_str());
        if (!folder.empty())
            rmdir(folder.c_str());
    }
};

// Builds the file on the first call and returns the same one afterwards. That call also registers
// the classes, so a benchmark has to call this before it creates an object of class 43. Each one
// does so ahead of its timed loop, which keeps generation out of the figures.
const GeneratedFile& GetFile()
{
    static GeneratedFile file = []
    {
        InitializeObjectRegistries();
        RegisterClass_Object();
        RegisterClass_EditorExtension();
        RegisterClassCallbacks(
            BenchmarkAsset::kClassID,
            [] { RegisterClass(43, 18, "Mesh", sizeof(BenchmarkAsset), ProduceObject<BenchmarkAsset>, false); },
            nullptr, nullptr, nullptr);
        InitializeClasses();

        // One asset is refilled for every record instead of creating 20000 objects; m_B and m_Flag
        // keep their defaults throughout.
        BenchmarkAsset* asset =
            static_cast<BenchmarkAsset*>(CreateObjectOfClass(43, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        std::vector<SerializedFileWriterObject> objects;
        // A fixed seed gives the same array sizes, and so the same file contents, on every run.
        uint32_t state = 7;
        for (int i = 0; i < kObjectCount; ++i)
        {
            // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The first step
            // gives 7 * 1664525 + 1013904223 = 1025555898.
            state = state * 1664525u + 1013904223u;
            asset->m_Name = "Object" + std::to_string(i);
            asset->m_A = i;
            // Between 16 and 615 floats. The first state leaves 498 modulo 600, so object 0 gets
            // 514 vertices values. assign replaces the previous object's contents.
            asset->m_Vertices.assign(16 + state % 600, 0.25f);
            // Between 8 and 307 indices, taken from higher bits of the state so that the two
            // lengths don't simply follow each other. For object 0, 1025555898 >> 12 is 250379,
            // which leaves 179 modulo 300 and gives 187.
            asset->m_Indices.assign(8 + (state >> 12) % 300, 3);
            SerializedFileWriterObject object;
            // Ids run from 1 to kObjectCount without gaps, the range ReadAllObjects walks.
            object.localID = i + 1;
            object.classID = 43;
            WriteObjectToVector(*asset, object.bytes);
            objects.push_back(std::move(object));
        }
        GeneratedFile generated;
        generated.bytes = WriteSerializedFile(objects, {});
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char folder[] = "/tmp/vorna-serialize-bench-XXXXXX";
        const char* made = mkdtemp(folder);
        generated.folder = made != nullptr ? made : "/tmp";
        generated.path = generated.folder + "/large.assets";
        // In the fallback the folder is the shared /tmp, which the destructor must not try to
        // remove; only the file is then deleted.
        if (made == nullptr)
            generated.folder.clear();
        WriteSerializedFileToPath(generated.path, generated.bytes);
        return generated;
    }();
    return file;
}

// Passes the same slot to every read, so the caller supplies one object for the whole pass.
void ReadAllObjects(SerializedFile& file, Object*& slot)
{
    for (int id = 1; id <= kObjectCount; ++id)
        file.ReadObject(id, 2, kCreateObjectDefault, true, nullptr, nullptr, slot);
}

// As the persistent manager opens files: 7168-byte blocks, two cached.
bool ReadThroughBlockCache(const GeneratedFile& generated, Object*& slot)
{
    // A new file object per call puts opening and closing inside the measured time and carries no
    // cached blocks over from the previous pass.
    SerializedFile file;
    if (!file.InitializeRead(generated.path, ResourceImageGroup(), 7168, 2, 0))
        return false;
    ReadAllObjects(file, slot);
    benchmark::DoNotOptimize(slot);
    return true;
}

// Reads at most buffer.size() bytes, so the caller sizes the buffer to the whole file beforehand.
// A failed open counts as zero bytes read and returns false, as a short read does.
bool PlainRead(const GeneratedFile& generated, std::vector<uint8_t>& buffer)
{
    FILE* file = std::fopen(generated.path.c_str(), "rb");
    const size_t read = file ? std::fread(buffer.data(), 1, buffer.size(), file) : 0;
    if (file)
        std::fclose(file);
    benchmark::DoNotOptimize(buffer.data());
    return read == buffer.size();
}

void BM_ReadObjectsThroughBlockCache(benchmark::State& state)
{
    const GeneratedFile& generated = GetFile();
    Object* slot = CreateObjectOfClass(43, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    for (auto _ : state)
        if (!ReadThroughBlockCache(generated, slot))
            state.SkipWithError("the generated file does not open");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(generated.bytes.size()));
}
BENCHMARK(BM_ReadObjectsThroughBlockCache)->Unit(benchmark::kMillisecond);

// Plain time / block cache time: the block cache's read speed as a fraction of the plain read's.
void BM_BlockCacheToPlainReadRatio(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const GeneratedFile& generated = GetFile();
    Object* slot = CreateObjectOfClass(43, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    std::vector<uint8_t> buffer(generated.bytes.size());
    double cacheSeconds = 0;
    double plainSeconds = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        const bool cached = ReadThroughBlockCache(generated, slot);
        // One clock reading ends the cached pass and starts the plain one, so both are timed back
        // to back within the same iteration.
        const auto middle = Clock::now();
        const bool plain = PlainRead(generated, buffer);
        const auto end = Clock::now();
        if (!cached || !plain)
            state.SkipWithError("the generated file does not read");
        cacheSeconds += std::chrono::duration<double>(middle - start).count();
        plainSeconds += std::chrono::duration<double>(end - middle).count();
    }
    // A ratio of summed times, not a mean of per-iteration ratios: 30 ms through the cache against
    // 12 ms plain gives 0.4. The guard avoids dividing by zero when nothing was timed.
    state.counters["ratio"] = cacheSeconds > 0 ? plainSeconds / cacheSeconds : 0;
}
BENCHMARK(BM_BlockCacheToPlainReadRatio)->Unit(benchmark::kMillisecond);

void BM_ReadObjectsFromMemoryBlocks(benchmark::State& state)
{
    const GeneratedFile& generated = GetFile();
    std::vector<std::vector<uint8_t>> storage;
    std::vector<uint8_t*> blocks;
    // Cuts the bytes into blocks of kMemoryBlockSize, the last one holding whatever remains. The
    // copying happens before the timed loop.
    for (size_t at = 0; at < generated.bytes.size(); at += SerializedFile::kMemoryBlockSize)
        storage.emplace_back(generated.bytes.begin() + at,
                             generated.bytes.begin() +
                                 std::min(generated.bytes.size(), at + SerializedFile::kMemoryBlockSize));
    // These pointers don't own the data; storage does, and it has to stay alive and unchanged
    // while the file reads from them.
    for (auto& block : storage)
        blocks.push_back(block.data());
    Object* slot = CreateObjectOfClass(43, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    for (auto _ : state)
    {
        SerializedFile file;
        if (!file.InitializeMemoryBlocks(blocks.data(), static_cast<int32_t>(generated.bytes.size()), 0, 0))
            state.SkipWithError("the generated file does not open");
        ReadAllObjects(file, slot);
        benchmark::DoNotOptimize(slot);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(generated.bytes.size()));
}
BENCHMARK(BM_ReadObjectsFromMemoryBlocks)->Unit(benchmark::kMillisecond);

void BM_PlainFileRead(benchmark::State& state)
{
    const GeneratedFile& generated = GetFile();
    std::vector<uint8_t> buffer(generated.bytes.size());
    for (auto _ : state)
        if (!PlainRead(generated, buffer))
            state.SkipWithError("short read");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(generated.bytes.size()));
}
BENCHMARK(BM_PlainFileRead)->Unit(benchmark::kMillisecond);
}

// The block cache and the plain read as cases of their own for the ratio main (repetitions interleaved, CPU
// time): its ratio is the block cache's time over the plain read's, the inverse of the speed fraction above.
BENCHMARK(BM_ReadObjectsThroughBlockCache)->Name("SerializedRead_BlockCache:engine")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFileRead)->Name("SerializedRead_BlockCache:reference")->Unit(benchmark::kMillisecond);
VORNA_BENCHMARK_RATIO_MAIN();
