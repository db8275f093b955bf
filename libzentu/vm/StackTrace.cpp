// Return addresses to methods: the symbol map's code ranges when it is present, else the sorted method
// start table; the per-thread capture buffer and the calling image.
//
// Rules kept: "SymbolMap-64" is untrusted: its count is cut to the whole 12-byte ranges the file holds and to the
// prefix whose ends ascend without wrapping; a count below 1 or no file means the start table alone. Capture gives
// the outermost frame first. Without a map, code between managed bodies maps to the preceding method.
#include "libzentu/vm/StackTrace.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "libzentu/os/File.h"
#include "libzentu/os/Image.h"
#include "libzentu/os/Thread.h"
#include "libzentu/utils/Path.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/RuntimeSettings.h"

namespace zentu::vm
{
namespace
{

constexpr size_t kRangeOffset = 4;
constexpr size_t kRangeStride = 12;
constexpr int kMaxFrames = 128;

// The mapped (or, for tests, copied) file and how many of its ranges may be read.
struct SymbolMap
{
    const uint8_t* data = nullptr;
    int32_t count = 0;
    uintptr_t slide = 0;
    std::vector<uint8_t> owned;
};

struct Globals
{
    std::vector<ZentuMethodPointerPair> table;
    // Set once the table holds the code-address list (or a list given to the build call); until the
    // metadata is read that list is empty, and the table is built again on a later lookup.
    std::atomic<bool> tableBuilt{false};
    std::mutex tableLock;
    SymbolMap map;
    std::once_flag mapOnce;
};

Globals& G()
{
    static auto* globals = new Globals();
    return *globals;
}

uint64_t ReadU64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
uint32_t ReadU32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
uint64_t RangeStart(const SymbolMap& m, int32_t i)
{
    return ReadU64(m.data + kRangeOffset + kRangeStride * static_cast<size_t>(i));
}
uint64_t RangeEnd(const SymbolMap& m, int32_t i)
{
    return RangeStart(m, i) + ReadU32(m.data + kRangeOffset + kRangeStride * static_cast<size_t>(i) + 8);
}

// The file is trusted for nothing: the count is cut to the whole ranges the bytes hold, and to the
// prefix whose ends ascend (a binary search over unsorted ends would give wrong methods).
void Adopt(SymbolMap& m, const uint8_t* data, size_t size, uintptr_t slide)
{
    m.data = data;
    m.slide = slide;
    m.count = 0;
    if (!data || size < kRangeOffset)
        return;
    int32_t claimed;
    std::memcpy(&claimed, data, sizeof claimed);
    if (claimed < 1)
        return;
    const size_t present = (size - kRangeOffset) / kRangeStride;
    int32_t count = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(claimed), present));
    m.count = count;
    for (int32_t i = 0; i < count; ++i)
    {
        // An end that wraps past 64 bits, or one below its predecessor's, ends the usable ranges.
        if (RangeEnd(m, i) < RangeStart(m, i) || (i > 0 && RangeEnd(m, i) < RangeEnd(m, i - 1)))
        {
            m.count = i;
            break;
        }
    }
}

const uint8_t* MapFile(const std::string& path, size_t* size)
{
    os::ErrorCode error{};
    os::FileHandle* handle = os::ZentuOsFileOpen(path, os::kOpen, os::kAccessRead, os::kShareRead, 0, &error);
    if (!handle || handle == os::kInvalidFileHandle)
        return nullptr;
    const int64_t length = os::ZentuOsFileGetLength(handle, &error);
    void* mapping = length > 0 ? os::ZentuOsMemoryMap(handle, length, 0) : nullptr;
    os::ZentuOsFileClose(handle, &error);
    *size = mapping ? static_cast<size_t>(length) : 0;
    return static_cast<const uint8_t*>(mapping);
}

void LoadSymbolMap()
{
    SymbolMap& m = G().map;
    size_t size = 0;
    const std::string name = "SymbolMap-64";
    const uint8_t* data =
        MapFile(utils::ZentuPathCombine(utils::ZentuPathGetDirectoryName(os::ZentuOsExecutablePath()), name), &size);
    if (!data)
        data = MapFile(utils::ZentuPathCombine(ZentuGetDataDir(), name), &size);
    Adopt(m, data, size, data ? static_cast<uintptr_t>(os::ZentuOsImageGetSlide()) : 0);
}

const SymbolMap& Map()
{
    std::call_once(G().mapOnce, LoadSymbolMap);
    return G().map;
}

uintptr_t Key(uintptr_t start) { return start & ~uintptr_t(3); }

void SortTable(std::vector<ZentuMethodPointerPair>& table)
{
    for (ZentuMethodPointerPair& pair : table)
        pair.start = Key(pair.start);
    std::sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
}

const std::vector<ZentuMethodPointerPair>& Table()
{
    Globals& g = G();
    if (!g.tableBuilt.load(std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> lock(g.tableLock);
        const std::vector<ZentuCodeAddress>& addresses = ZentuMetadataGetCodeAddresses();
        if (!g.tableBuilt.load(std::memory_order_relaxed) && !addresses.empty())
        {
            g.table.clear();
            for (const ZentuCodeAddress& address : addresses)
                g.table.push_back({reinterpret_cast<uintptr_t>(address.pointer), address.methodDefinitionIndex});
            SortTable(g.table);
            g.tableBuilt.store(true, std::memory_order_release);
        }
    }
    return g.table;
}

const ZentuMethod* MethodOf(const ZentuMethodPointerPair& pair)
{
    return ZentuMethodFromDefinitionIndex(pair.methodDefinitionIndex);
}

thread_local std::vector<const ZentuMethod*>* t_Buffer;

} // namespace

void ZentuMethodPointerTableBuild(const std::vector<ZentuMethodPointerPair>& pairs)
{
    Globals& g = G();
    std::lock_guard<std::mutex> lock(g.tableLock);
    g.table = pairs;
    SortTable(g.table);
    g.tableBuilt.store(true, std::memory_order_release);
}

const ZentuMethod* ZentuMethodFromReturnAddress(uintptr_t address)
{
    const std::vector<ZentuMethodPointerPair>& table = Table();
    const SymbolMap& m = Map();
    auto firstAbove = [&](uintptr_t key)
    {
        return std::upper_bound(table.begin(), table.end(), key,
                                [](uintptr_t k, const auto& pair) { return k < pair.start; });
    };
    if (m.count < 1 || m.slide == 0)
    {
        auto it = firstAbove(address);
        if (it == table.begin() || it == table.end())
            return nullptr;
        return MethodOf(*(it - 1));
    }
    if (address < m.slide)
        return nullptr;
    const uint64_t offset = address - m.slide;
    int32_t low = 0, high = m.count;
    while (low < high)
    {
        const int32_t mid = low + (high - low) / 2;
        if (RangeEnd(m, mid) > offset)
            high = mid;
        else
            low = mid + 1;
    }
    if (low >= m.count)
        return nullptr;
    const uintptr_t start = m.slide + static_cast<uintptr_t>(RangeStart(m, low));
    auto it = std::lower_bound(table.begin(), table.end(), start,
                               [](const auto& pair, uintptr_t k) { return pair.start < k; });
    if (it == table.end() || it->start != start)
        return nullptr;
    return MethodOf(*it);
}

void ZentuSymbolMapSetForTests(const uint8_t* data, size_t size, uintptr_t slide)
{
    Globals& g = G();
    std::call_once(g.mapOnce, [] {});
    g.map.owned.assign(data, data + (data ? size : 0));
    Adopt(g.map, data ? g.map.owned.data() : nullptr, data ? size : 0, slide);
}

int32_t ZentuSymbolMapGetRangeCount() { return Map().count; }

void ZentuStackTraceThreadInit()
{
    if (!t_Buffer)
    {
        t_Buffer = new std::vector<const ZentuMethod*>();
        t_Buffer->reserve(64);
    }
}

void ZentuStackTraceThreadCleanup()
{
    delete t_Buffer;
    t_Buffer = nullptr;
}

// Not inlined: the caller's return address marks where the trace starts.
__attribute__((noinline)) const std::vector<const ZentuMethod*>& ZentuStackTraceCapture()
{
    // A thread that never attached gets its buffer here rather than capturing into nothing.
    ZentuStackTraceThreadInit();
    std::vector<const ZentuMethod*>& buffer = *t_Buffer;
    buffer.clear();
    void* addresses[kMaxFrames];
    struct Collect
    {
        void** addresses;
        int count;
    } collect{addresses, 0};
    os::ZentuOsBacktrace(
        [](void* address, void* user)
        {
            auto* c = static_cast<Collect*>(user);
            if (c->count >= kMaxFrames)
                return false;
            c->addresses[c->count++] = address;
            return true;
        },
        &collect, false);
    // The trace starts at the caller: the frames inside the capture itself (the backtrace call, this
    // function) are left out by the caller's return address, since without a symbol map a runtime function
    // that lies between two managed methods would otherwise be named after the one before it.
    int innermost = collect.count - 1;
    void* const caller = __builtin_return_address(0);
    for (int i = collect.count - 1; i >= 0; --i)
        if (addresses[i] == caller)
        {
            innermost = i;
            break;
        }
    for (int i = 0; i <= innermost; ++i)
        if (const ZentuMethod* method = ZentuMethodFromReturnAddress(reinterpret_cast<uintptr_t>(addresses[i])))
            buffer.push_back(method);
    return buffer;
}

const ZentuImage* ZentuGetCallingImage()
{
    const std::vector<const ZentuMethod*>& frames = ZentuStackTraceCapture();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
    {
        const ManagedClass* klass = (*it)->klass;
        if (!klass || !klass->image)
            continue;
        const bool isType = std::strcmp(klass->namespaze, "System") == 0 && std::strcmp(klass->name, "Type") == 0;
        const bool isAssembly =
            std::strcmp(klass->namespaze, "System.Reflection") == 0 && std::strcmp(klass->name, "Assembly") == 0;
        if (!isType && !isAssembly)
            return klass->image;
    }
    return ZentuGetCorlibImage();
}

} // namespace zentu::vm
