// The metadata cache: registration, the start-up read of the metadata file, per-index caches, record
// access, custom attributes and the interning of generic argument lists and generic methods.
//
// Rules kept: the per-index caches are lock-free (atomic slots; a race costs a second resolution); the metadata lock
// guards the interned argument lists, the generic method lock the generic method set; the custom attribute cache has
// its own mutex for its creation.
#include "libzentu/vm/MetadataCache.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "libzentu/os/File.h"
#include "libzentu/utils/Memory.h"
#include "libzentu/utils/Path.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/MetadataFile.h"
#include "libzentu/vm/RuntimeSettings.h"

namespace zentu::vm
{
namespace
{

// Hashes a generic argument list through the record it points to. ZentuGenericInstIntern looks
// lists up with a temporary record on its own stack, so the hash must depend on the arguments and
// not on the record's address, and equal lists must hash alike.
struct InstHash
{
    size_t operator()(const ZentuGenericInst* i) const { return ZentuGenericInstHash(i); }
};
// Must agree with InstHash and compare contents. If two separate records with the same arguments
// were unequal here, each lookup would miss and intern another copy, and the address comparison in
// MethodKey would stop matching.
struct InstEquals
{
    bool operator()(const ZentuGenericInst* a, const ZentuGenericInst* b) const { return ZentuGenericInstEquals(a, b); }
};

// Argument lists are interned, so the method key compares them by address.
struct MethodKey
{
    const ZentuMethod* definition;
    const ZentuGenericInst* classInst;
    const ZentuGenericInst* methodInst;
    bool operator==(const MethodKey& o) const
    {
        return definition == o.definition && classInst == o.classInst && methodInst == o.methodInst;
    }
};
struct MethodKeyHash
{
    // Mixes the three addresses in sequence with a multiplication between them, so swapping the
    // class list and the method list normally gives another hash. Overflow wraps, which is well
    // defined for size_t.
    size_t operator()(const MethodKey& k) const
    {
        size_t h = reinterpret_cast<uintptr_t>(k.definition);
        h = h * 486187739u + reinterpret_cast<uintptr_t>(k.classInst);
        return h * 486187739u + reinterpret_cast<uintptr_t>(k.methodInst);
    }
};

// Where the code of one generic method lies: methodIndex into genericMethodPointers and
// invokerIndex into invokerPointers. Each is range-checked separately when it is used, so one can
// be unusable while the other still works.
struct CodeIndexes
{
    int32_t methodIndex;
    int32_t invokerIndex;
};

// A fixed-size array of atomic pointers in which null means "not resolved yet". A lookup whose
// result is null is therefore not remembered and runs again on the next call.
template <typename T>
using Cache = std::unique_ptr<std::atomic<T*>[]>;

// Everything the cache owns, kept in one object so that a reset can swap all of it at once. The
// vectors and genericMethodTable are filled during registration and start-up and only read
// afterwards, which is why they have no lock of their own.
struct State
{
    const CodeRegistration* code = nullptr;
    const MetadataRegistration* metadata = nullptr;
    MetadataFile file;
    void* mapping = nullptr;
    // Set as the last step of ZentuReadMetadataHeader, once the caches and lists exist. CheckReady
    // tests it before a per-index cache is touched.
    bool ready = false;

    std::unique_ptr<utils::ZentuMemoryPool> mainPool, genericClassPool, genericMethodPool;
    // Guards both the creation of the three pools and each allocation from them. It is not
    // recursive, so a function holding it must not call ZentuMetadataPoolsCreate.
    std::mutex poolMutex;

    // Sized by typesCount from the registration and indexed by type index, not by type definition
    // index; several type indexes may lead to the same class.
    Cache<ManagedClass> classesByType;
    // Indexed by the low 31 bits of a method token. The two caches after it use other index
    // spaces: methodsByDefinition the methods table of the file, genericMethodsBySpec the
    // methodSpecs of the registration.
    Cache<const ZentuMethod> methodsByReference;
    Cache<const ZentuMethod> methodsByDefinition;
    Cache<const ZentuGenericMethod> genericMethodsBySpec;
    // In uncollectable collector memory, so literals stay reachable.
    std::atomic<ManagedString*>* literals = nullptr;
    uint32_t literalCount = 0;

    std::mutex attributeMutex;
    // Tells whether the attributes array may be read. It is stored with release order after the
    // array pointer is written, so a thread that sees true also sees the array.
    std::atomic<bool> attributesReady{false};
    std::atomic<ZentuCustomAttributeSet*>* attributes = nullptr;

    std::recursive_mutex metadataLock;
    // The one canonical record per distinct argument list. It holds registered records directly,
    // without copying, next to the ones ZentuGenericInstIntern allocates, so the registered tables
    // must stay in place as long as the cache is used.
    std::unordered_set<const ZentuGenericInst*, InstHash, InstEquals> insts;
    std::recursive_mutex genericMethodLock;
    std::unordered_map<MethodKey, const ZentuGenericMethod*, MethodKeyHash> genericMethods;
    // Keyed by the address of the interned ZentuGenericMethod. Only lookups that go through
    // ZentuGetGenericMethod yield a matching key.
    std::unordered_map<const ZentuGenericMethod*, CodeIndexes> genericMethodTable;
    std::vector<ZentuGenericClass*> genericClassTable;

    std::vector<ZentuImage> images;
    std::vector<const ZentuAssemblyDefinition*> assemblies;
    std::vector<ZentuCodeAddress> codeAddresses;
};

// Never freed: records handed out stay valid for the life of the process.
State*& StatePointer()
{
    static State* state = new State();
    return state;
}

State& S() { return *StatePointer(); }

template <typename T>
Cache<T> MakeCache(size_t n)
{
    // The trailing parentheses value-initialise the array, so each slot starts as null; without
    // them the slots could hold garbage that would be taken for cached results. An empty table
    // still gets one slot.
    return Cache<T>(new std::atomic<T*>[n == 0 ? 1 : n]());
}

// Stops the process when a lookup comes before the file was read. Continuing would index caches
// that are still null.
void CheckReady(const char* what)
{
    if (!S().ready)
    {
        std::fprintf(stderr, "zentu: %s was asked for before the metadata file was read\n", what);
        std::abort();
    }
}

} // namespace

// Ends the process on a bad index, since no caller could go on with a wrong record. Because it
// never returns, callers use the checked value right after the test without another branch. The
// index is signed, so a negative one is printed as it was passed.
[[noreturn]] void ZentuMetadataIndexFault(const char* what, int64_t index, uint64_t count)
{
    std::fprintf(stderr, "zentu: %s index %" PRId64 " is outside its table of %" PRIu64 "\n", what, index, count);
    std::fflush(stderr);
    std::abort();
}

// ---------------------------------------------------------------- pools

void ZentuMetadataPoolsCreate()
{
    std::lock_guard<std::mutex> lock(S().poolMutex);
    // The main pool stands for all three: they are created together under the lock, so a later
    // call finds it and leaves. That makes this cheap to call before each allocation.
    if (S().mainPool)
        return;
    S().mainPool = std::make_unique<utils::ZentuMemoryPool>(0x80000);
    S().genericClassPool = std::make_unique<utils::ZentuMemoryPool>();
    S().genericMethodPool = std::make_unique<utils::ZentuMemoryPool>();
}

// Memory from here is not cleared, unlike that of the calloc variants, so the caller has to fill
// every field. Creation takes and releases the pool lock first, and only then is it taken again
// for the allocation.
void* ZentuMetadataMalloc(size_t size)
{
    ZentuMetadataPoolsCreate();
    std::lock_guard<std::mutex> lock(S().poolMutex);
    return S().mainPool->Allocate(size);
}

void* ZentuMetadataCalloc(size_t count, size_t size)
{
    ZentuMetadataPoolsCreate();
    std::lock_guard<std::mutex> lock(S().poolMutex);
    return S().mainPool->AllocateZeroed(count, size);
}

// Zeroed memory from a separate pool. SharedType relies on the zeroing: the fields it does not
// set, such as the method argument list of the context, stay null.
void* ZentuMetadataGenericClassCalloc(size_t size)
{
    ZentuMetadataPoolsCreate();
    std::lock_guard<std::mutex> lock(S().poolMutex);
    return S().genericClassPool->AllocateZeroed(1, size);
}

void* ZentuMetadataGenericMethodCalloc(size_t size)
{
    ZentuMetadataPoolsCreate();
    std::lock_guard<std::mutex> lock(S().poolMutex);
    return S().genericMethodPool->AllocateZeroed(1, size);
}

// ---------------------------------------------------------------- registration and start-up

void ZentuMetadataCacheRegister(const CodeRegistration* code, const MetadataRegistration* metadata)
{
    State& s = S();
    s.code = code;
    s.metadata = metadata;
    for (uint32_t i = 0; i < metadata->genericClassesCount; ++i)
        if (metadata->genericClasses[i]->typeDefinitionIndex != -1)
            s.genericClassTable.push_back(metadata->genericClasses[i]);
    std::lock_guard<std::recursive_mutex> lock(s.metadataLock);
    for (uint32_t i = 0; i < metadata->genericInstsCount; ++i)
        s.insts.insert(metadata->genericInsts[i]);
}

// Maps a file from the Metadata folder of the data directory for reading. It returns null if the
// file cannot be opened, is empty, cannot be mapped or cannot be closed. On the open and close
// failures *size is left untouched, so callers should test the pointer and not the size.
void* ZentuMapMetadataFile(const char* name, size_t* size)
{
    std::string path = utils::ZentuPathCombine(utils::ZentuPathCombine(ZentuGetDataDir(), "Metadata"), name);
    os::ErrorCode error = os::kErrorSuccess;
    os::FileHandle* handle = os::ZentuOsFileOpen(path, os::kOpen, os::kAccessRead, os::kShareRead, 0, &error);
    if (handle == os::kInvalidFileHandle)
        return nullptr;
    int64_t length = os::ZentuOsFileGetLength(handle, &error);
    void* base = length > 0 ? os::ZentuOsMemoryMap(handle, 0, 0) : nullptr;
    // The handle is closed at once because the mapping does not need it any more. If closing
    // fails, the mapping is dropped too, so that the caller gets either a complete success or
    // null.
    if (!os::ZentuOsFileClose(handle, &error) && base)
    {
        os::ZentuOsMemoryUnmap(base, 0);
        return nullptr;
    }
    if (size)
        *size = base ? static_cast<size_t>(length) : 0;
    return base;
}

// Maps and opens the file, then builds the caches and lists in memory. On failure it fills *error,
// releases the mapping and leaves ready false, so a lookup that checks it still aborts.
bool ZentuReadMetadataHeader(std::string* error)
{
    State& s = S();
    const char* name = "global-metadata.dat";
    std::string path = utils::ZentuPathCombine(utils::ZentuPathCombine(ZentuGetDataDir(), "Metadata"), name);
    size_t size = 0;
    void* base = ZentuMapMetadataFile(name, &size);
    if (!base)
    {
        *error = "the metadata file " + path + " is missing or cannot be read";
        return false;
    }
    std::string reason;
    if (!s.file.Open(base, size, s.code, s.metadata, &reason))
    {
        os::ZentuOsMemoryUnmap(base, 0);
        *error = "the metadata file " + path + " is damaged or stale: " + reason;
        return false;
    }
    // The mapping is recorded only after the file opened successfully. It has to stay mapped from
    // here on, because the assembly records and image names kept below come from the file without
    // being copied.
    s.mapping = base;
    ZentuMetadataPoolsCreate();
    const MetadataFile& f = s.file;
    for (int32_t i = 0; i < static_cast<int32_t>(f.Count(kTableAssemblies)); ++i)
        s.assemblies.push_back(f.Get<ZentuAssemblyDefinition>(kTableAssemblies, i));
    // Two sources set the sizes: types, method references and method specs are counted by the
    // registration, method definitions by the file. Each bounds check must use the same count as
    // its cache.
    s.classesByType = MakeCache<ManagedClass>(s.metadata->typesCount);
    s.methodsByReference = MakeCache<const ZentuMethod>(s.metadata->methodReferencesCount);
    s.methodsByDefinition = MakeCache<const ZentuMethod>(f.Count(kTableMethods));
    s.genericMethodsBySpec = MakeCache<const ZentuGenericMethod>(s.metadata->methodSpecsCount);
    for (int32_t i = 0; i < static_cast<int32_t>(f.Count(kTableImages)); ++i)
    {
        const auto* im = f.Get<ZentuImageDefinition>(kTableImages, i);
        s.images.push_back({f.String(im->nameIndex), im->assemblyIndex, im->typeStart,
                            static_cast<uint32_t>(im->typeCount), im->token, nullptr});
    }
    // Code addresses: every method with code, then every generic method table entry.
    for (const ZentuImage& im : s.images)
        for (uint32_t t = 0; t < im.typeCount; ++t)
        {
            // typeStart and methodStart are positions in tables shared by all images and types.
            // With typeStart 200 and t 3 this reads type definition 203; if its methodStart is
            // 900, its methods are definitions 900, 901 and so on.
            const auto* td = f.Get<ZentuTypeDefinition>(kTableTypeDefinitions, im.typeStart + static_cast<int32_t>(t));
            for (uint32_t m = 0; m < td->methodCount; ++m)
            {
                int32_t def = td->methodStart + static_cast<int32_t>(m);
                const auto* md = f.Get<ZentuMethodDefinition>(kTableMethods, def);
                // Methods without code have index -1 or a null pointer. They get no entry, since a
                // null address would match nothing useful.
                if (md->methodIndex != -1 && s.code->methodPointers[md->methodIndex])
                    s.codeAddresses.push_back({s.code->methodPointers[md->methodIndex], def});
            }
        }
    for (uint32_t i = 0; i < s.metadata->genericMethodTableCount; ++i)
    {
        const ZentuGenericMethodTableEntry& e = s.metadata->genericMethodTable[i];
        if (e.methodIndex < 0 || static_cast<uint32_t>(e.methodIndex) >= s.code->genericMethodPointersCount)
            continue;
        // The entry carries the index of the generic definition, not of the instantiation, so
        // several addresses can lead to one definition. Entries are in table order, not sorted by
        // address; a reader that wants a binary search must sort a copy.
        s.codeAddresses.push_back({s.code->genericMethodPointers[e.methodIndex],
                                   s.metadata->methodSpecs[e.methodSpecIndex].methodDefinitionIndex});
    }
    s.ready = true;
    return true;
}

// Start-up variant for callers that cannot go on without metadata: it prints the reason and exits
// with status 1 instead of returning false.
void ZentuReadMetadataHeaderOrExit()
{
    std::string error;
    if (!ZentuReadMetadataHeader(&error))
    {
        std::fprintf(stderr, "zentu: cannot start: %s\n", error.c_str());
        std::fflush(stderr);
        std::exit(1);
    }
}

// Second start-up step, to be run after the file was read, because it resolves methods through the
// per-index caches. Until it has run, string literals abort and the generic code lookups find
// nothing.
void ZentuInitStringLiteralsAndGenericMethods()
{
    State& s = S();
    CheckReady("the string-literal cache");
    s.literalCount = s.file.Count(kTableStringLiterals);
    s.literals = static_cast<std::atomic<ManagedString*>*>(
        ZentuGcAllocFixed(sizeof(std::atomic<ManagedString*>) * (s.literalCount ? s.literalCount : 1), nullptr));
    for (uint32_t i = 0; i < s.metadata->genericMethodTableCount; ++i)
    {
        const ZentuGenericMethodTableEntry& e = s.metadata->genericMethodTable[i];
        // Resolving the spec gives the interned record, whose address becomes the key; FindCode
        // later reaches the same address from a definition and its argument lists. If two entries
        // resolve to the same method, emplace keeps the first.
        const ZentuGenericMethod* gm = ZentuGenericMethodFromSpec(e.methodSpecIndex);
        s.genericMethodTable.emplace(gm, CodeIndexes{e.methodIndex, e.invokerIndex});
    }
}

const CodeRegistration* ZentuMetadataGetCodeRegistration() { return S().code; }
const MetadataRegistration* ZentuMetadataGetMetadataRegistration() { return S().metadata; }
const MetadataFile& ZentuMetadataGetFile() { return S().file; }
const std::vector<ZentuImage>& ZentuMetadataGetImages() { return S().images; }
const std::vector<const ZentuAssemblyDefinition*>& ZentuMetadataGetAssemblies() { return S().assemblies; }
const std::vector<ZentuCodeAddress>& ZentuMetadataGetCodeAddresses() { return S().codeAddresses; }

// ---------------------------------------------------------------- resolution

ManagedClass* ZentuTypeFromIndex(int32_t index)
{
    if (index == -1)
        return nullptr;
    State& s = S();
    CheckReady("a type");
    if (index < 0 || static_cast<uint32_t>(index) >= s.metadata->typesCount)
        ZentuMetadataIndexFault("type", index, s.metadata->typesCount);
    if (ManagedClass* cached = s.classesByType[index].load(std::memory_order_acquire))
        return cached;
    ManagedClass* klass = ZentuClassFromType(s.metadata->types[index]);
    // Initialisation comes before the store, so a class found in the cache has already been passed
    // to ZentuClassInit and the fast path need not call it again.
    if (klass)
        ZentuClassInit(klass);
    s.classesByType[index].store(klass, std::memory_order_release);
    return klass;
}

// Gives the registered type record as it is, without creating or initialising a class. Use it
// where setting up the class would be too early or unnecessary.
const ZentuType* ZentuMetadataGetTypeFromTypeIndex(int32_t index)
{
    if (index == -1)
        return nullptr;
    State& s = S();
    CheckReady("a type");
    if (index < 0 || static_cast<uint32_t>(index) >= s.metadata->typesCount)
        ZentuMetadataIndexFault("type", index, s.metadata->typesCount);
    return s.metadata->types[index];
}

// Resolves a token made of a 31-bit index and a flag telling which table the reference points
// into. Index 0 means no method, whatever the flag. For example, 0x80000005 and 0x00000005 both
// select reference 5.
const ZentuMethod* ZentuMethodFromToken(uint32_t token)
{
    uint32_t index = token & 0x7fffffffu;
    if (index == 0)
        return nullptr;
    State& s = S();
    CheckReady("a method");
    if (index >= s.metadata->methodReferencesCount)
        ZentuMetadataIndexFault("method reference", index, s.metadata->methodReferencesCount);
    // The slot depends on the index alone, not on the generic bit, so a given reference must
    // always be used with the same bit; otherwise the first resolution would answer for both.
    if (const ZentuMethod* cached = s.methodsByReference[index].load(std::memory_order_acquire))
        return cached;
    int32_t reference = s.metadata->methodReferences[index];
    const ZentuMethod* method;
    if (token & kMethodTokenGenericBit)
        method = ZentuGenericMethodGetMethod(ZentuGenericMethodFromSpec(reference));
    else
        method = ZentuMethodFromDefinitionIndex(reference);
    s.methodsByReference[index].store(method, std::memory_order_release);
    return method;
}

const ZentuMethod* ZentuMethodFromDefinitionIndex(int32_t index)
{
    State& s = S();
    CheckReady("a method");
    const auto* md = s.file.Get<ZentuMethodDefinition>(kTableMethods, index);
    if (!md)
        ZentuMetadataIndexFault("method definition", index, s.file.Count(kTableMethods));
    if (const ZentuMethod* cached = s.methodsByDefinition[index].load(std::memory_order_acquire))
        return cached;
    ManagedClass* klass = ZentuClassFromTypeDefinitionIndex(md->declaringType);
    ZentuClassSetupMethods(klass);
    const auto* td = s.file.Get<ZentuTypeDefinition>(kTableTypeDefinitions, md->declaringType);
    // The class holds its methods in the order of the file, starting at methodStart. With
    // methodStart 120, definition 123 is methods[3]. ZentuClassSetupMethods has to run first, as
    // it provides this array.
    const ZentuMethod* method = klass->methods[index - td->methodStart];
    s.methodsByDefinition[index].store(method, std::memory_order_release);
    return method;
}

// Turns a registered spec into the unique generic method record. A list index of -1 means that the
// class or the method has no arguments and becomes a null list, which is different from an empty
// one.
const ZentuGenericMethod* ZentuGenericMethodFromSpec(int32_t index)
{
    State& s = S();
    CheckReady("a generic method record");
    if (index < 0 || static_cast<uint32_t>(index) >= s.metadata->methodSpecsCount)
        ZentuMetadataIndexFault("generic method record", index, s.metadata->methodSpecsCount);
    if (const ZentuGenericMethod* cached = s.genericMethodsBySpec[index].load(std::memory_order_acquire))
        return cached;
    const ZentuMethodSpec& methodSpec = s.metadata->methodSpecs[index];
    const ZentuMethod* definition = ZentuMethodFromDefinitionIndex(methodSpec.methodDefinitionIndex);
    const ZentuGenericInst* classInst =
        methodSpec.classInstIndex == -1 ? nullptr : s.metadata->genericInsts[methodSpec.classInstIndex];
    const ZentuGenericInst* methodInst =
        methodSpec.methodInstIndex == -1 ? nullptr : s.metadata->genericInsts[methodSpec.methodInstIndex];
    // Replaces a list by its canonical record. Without this, an equal but separate registered list
    // would give another MethodKey and thus a second record for the same method.
    auto intern = [](const ZentuGenericInst* inst) -> const ZentuGenericInst*
    {
        if (!inst)
            return nullptr;
        return ZentuGenericInstIntern(std::vector<const ZentuType*>(inst->typeArgv, inst->typeArgv + inst->typeArgc));
    };
    const ZentuGenericMethod* gm = ZentuGetGenericMethod(definition, intern(classInst), intern(methodInst));
    s.genericMethodsBySpec[index].store(gm, std::memory_order_release);
    return gm;
}

ManagedString* ZentuStringLiteralFromIndex(int32_t index)
{
    if (index == -1)
        return nullptr;
    State& s = S();
    if (!s.literals)
        ZentuMetadataIndexFault("string literal (before the literal cache exists)", index, 0);
    if (index < 0 || static_cast<uint32_t>(index) >= s.literalCount)
        ZentuMetadataIndexFault("string literal", index, s.literalCount);
    if (ManagedString* cached = s.literals[index].load(std::memory_order_acquire))
        return cached;
    const auto* literal = s.file.Get<ZentuStringLiteral>(kTableStringLiterals, index);
    const uint8_t* text = s.file.Bytes(kTableStringLiteralData, literal->dataIndex, literal->length);
    ManagedString* string = ZentuStringNewUtf8(reinterpret_cast<const char*>(text), literal->length);
    ManagedString* expected = nullptr;
    // Only the first thread stores its string. A loser gets the stored one through expected and
    // drops its own, so all callers see the same object for one index, which reference comparison
    // of literals depends on.
    if (!s.literals[index].compare_exchange_strong(expected, string, std::memory_order_acq_rel))
        return expected;
    return string;
}

// ---------------------------------------------------------------- record access

namespace
{

// Shared path of the record accessors: ready check, optional "none" and bounds check. With
// noneGivesNull, -1 returns null; without it, -1 ends the process like any other bad index, so the
// result is never null and the accessors that dereference it need no test.
template <typename T>
const T* Checked(MetadataTable table, int32_t index, const char* what, bool noneGivesNull)
{
    State& s = S();
    CheckReady(what);
    if (index == -1 && noneGivesNull)
        return nullptr;
    const T* record = s.file.Get<T>(table, index);
    if (!record)
        ZentuMetadataIndexFault(what, index, s.file.Count(table));
    return record;
}

} // namespace

const char* ZentuMetadataGetString(int32_t index)
{
    CheckReady("a string");
    const char* s = S().file.String(index);
    if (!s)
        ZentuMetadataIndexFault("string", index, S().file.Count(kTableStrings));
    return s;
}

const ZentuTypeDefinition* ZentuMetadataGetTypeDefinition(int32_t index)
{
    return Checked<ZentuTypeDefinition>(kTableTypeDefinitions, index, "type definition", true);
}
const ZentuMethodDefinition* ZentuMetadataGetMethodDefinition(int32_t index)
{
    return Checked<ZentuMethodDefinition>(kTableMethods, index, "method definition", false);
}
const ZentuParameterDefinition* ZentuMetadataGetParameterDefinition(int32_t index)
{
    return Checked<ZentuParameterDefinition>(kTableParameters, index, "parameter", false);
}
const ZentuFieldDefinition* ZentuMetadataGetFieldDefinition(int32_t index)
{
    return Checked<ZentuFieldDefinition>(kTableFields, index, "field", false);
}
const ZentuPropertyDefinition* ZentuMetadataGetPropertyDefinition(int32_t index)
{
    return Checked<ZentuPropertyDefinition>(kTableProperties, index, "property", false);
}
const ZentuEventDefinition* ZentuMetadataGetEventDefinition(int32_t index)
{
    return Checked<ZentuEventDefinition>(kTableEvents, index, "event", false);
}
const ZentuGenericContainer* ZentuMetadataGetGenericContainer(int32_t index)
{
    return Checked<ZentuGenericContainer>(kTableGenericContainers, index, "generic container", true);
}
const ZentuGenericParameter* ZentuMetadataGetGenericParameter(int32_t index)
{
    return Checked<ZentuGenericParameter>(kTableGenericParameters, index, "generic parameter", true);
}
const ZentuAssemblyDefinition* ZentuMetadataGetAssemblyDefinition(int32_t index)
{
    return Checked<ZentuAssemblyDefinition>(kTableAssemblies, index, "assembly", true);
}
int32_t ZentuMetadataGetNestedType(int32_t index)
{
    return *Checked<int32_t>(kTableNestedTypes, index, "nested type", false);
}
const ZentuType* ZentuMetadataGetInterfaceType(int32_t index)
{
    // Two steps: the interface table holds a type index, which is then looked up in the registered
    // types. An out-of-range position aborts in the first step, a bad type index in the second.
    return ZentuMetadataGetTypeFromTypeIndex(*Checked<int32_t>(kTableInterfaces, index, "interface", false));
}
uint32_t ZentuMetadataGetVTableMethodToken(int32_t index)
{
    return *Checked<uint32_t>(kTableVTableMethods, index, "vtable method", false);
}
const ZentuInterfaceOffsetPair* ZentuMetadataGetInterfaceOffset(int32_t index)
{
    return Checked<ZentuInterfaceOffsetPair>(kTableInterfaceOffsets, index, "interface offset", false);
}
const ZentuRgctxDefinition* ZentuMetadataGetGenericContextEntry(int32_t index)
{
    return Checked<ZentuRgctxDefinition>(kTableGenericContextEntries, index, "generic context entry", false);
}

// Returns the raw bytes of a default value from dataIndex on. The length of the value is not known
// here, so *available tells how many bytes are left up to the end of the table: with 100 bytes and
// dataIndex 90 it is 10. For -1 the result is null and *available is not written.
const uint8_t* ZentuMetadataGetDefaultValueData(int32_t dataIndex, size_t* available)
{
    CheckReady("default value data");
    if (dataIndex == -1)
        return nullptr;
    const uint8_t* data = S().file.Bytes(kTableDefaultValueData, dataIndex, 0);
    // The request above is for zero bytes, so the start is compared with the count separately.
    // This rejects an offset exactly at the end and keeps *available at 1 or more.
    if (!data || static_cast<uint32_t>(dataIndex) >= S().file.Count(kTableDefaultValueData))
        ZentuMetadataIndexFault("default value data", dataIndex, S().file.Count(kTableDefaultValueData));
    if (available)
        *available = S().file.Count(kTableDefaultValueData) - static_cast<uint32_t>(dataIndex);
    return data;
}

int32_t ZentuMetadataGetTypeDefinitionCount() { return static_cast<int32_t>(S().file.Count(kTableTypeDefinitions)); }
int32_t ZentuMetadataGetMethodCount() { return static_cast<int32_t>(S().file.Count(kTableMethods)); }
int32_t ZentuMetadataGetStringLiteralCount() { return static_cast<int32_t>(S().file.Count(kTableStringLiterals)); }

// Depends on the registration only, so it works before the metadata file is read. -1 means no code
// and gives null; other indexes outside the table abort.
ZentuMethodPointer ZentuGetMethodPointer(int32_t index)
{
    if (index == -1)
        return nullptr;
    const CodeRegistration* code = S().code;
    if (index < 0 || static_cast<uint32_t>(index) >= code->methodPointersCount)
        ZentuMetadataIndexFault("method pointer", index, code->methodPointersCount);
    return code->methodPointers[index];
}

RuntimeInvoker ZentuGetInvoker(int32_t index)
{
    if (index == -1)
        return nullptr;
    const CodeRegistration* code = S().code;
    if (index < 0 || static_cast<uint32_t>(index) >= code->invokerPointersCount)
        ZentuMetadataIndexFault("invoker", index, code->invokerPointersCount);
    return code->invokerPointers[index];
}

ZentuMethodPointer ZentuGetDelegateWrapper(int32_t index)
{
    if (index == -1)
        return nullptr;
    const CodeRegistration* code = S().code;
    if (index < 0 || static_cast<uint32_t>(index) >= code->nativeToManagedWrappersCount)
        ZentuMetadataIndexFault("delegate wrapper", index, code->nativeToManagedWrappersCount);
    return *code->nativeToManagedWrappers[index];
}

// Here -1 is not a "none" value: it aborts like any index outside the table.
int32_t ZentuGetFieldOffset(int32_t index)
{
    const MetadataRegistration* metadata = S().metadata;
    if (index < 0 || static_cast<uint32_t>(index) >= metadata->fieldOffsetsCount)
        ZentuMetadataIndexFault("field offset", index, metadata->fieldOffsetsCount);
    return metadata->fieldOffsets[index];
}

int32_t ZentuGetTypeDefinitionIndex(const ManagedClass* klass)
{
    return S().file.IndexOf(kTableTypeDefinitions, klass->typeDefinition);
}

int32_t ZentuGetGenericParameterIndex(const ZentuGenericParameter* parameter)
{
    return S().file.IndexOf(kTableGenericParameters, parameter);
}

// Walks the table from the start and returns the first record of that owner, or null if the field
// has no default. The cost grows with the whole table, so a frequent caller should keep the
// result.
const ZentuFieldDefaultValue* ZentuFindFieldDefaultValueByIndex(int32_t fieldIndex)
{
    const MetadataFile& f = S().file;
    for (int32_t i = 0; i < static_cast<int32_t>(f.Count(kTableFieldDefaultValues)); ++i)
    {
        const auto* d = f.Get<ZentuFieldDefaultValue>(kTableFieldDefaultValues, i);
        if (d->ownerIndex == fieldIndex)
            return d;
    }
    return nullptr;
}

const ZentuFieldDefaultValue* ZentuFindFieldDefaultValue(const ZentuField* field)
{
    const ManagedClass* klass = field->parent;
    if (!klass->typeDefinition)
        return nullptr;
    // The position in the class's field array is added to the type's first field index. With
    // fieldStart 40, the third field has position 2 and is looked up as 42. The field must
    // therefore be an element of its parent's own array, not a copy.
    int32_t position = static_cast<int32_t>(field - klass->fields);
    return ZentuFindFieldDefaultValueByIndex(klass->typeDefinition->fieldStart + position);
}

const ZentuDefaultValue* ZentuFindParameterDefaultValue(const ZentuMethod* method, const ZentuParameter* parameter)
{
    if (!method->methodDefinition)
        return nullptr;
    // Same scheme as for fields: parameterStart plus the position in the method's array. The
    // parameter pointer must belong to this very method, otherwise the subtraction has no meaning.
    int32_t index = method->methodDefinition->parameterStart + static_cast<int32_t>(parameter - method->parameters);
    const MetadataFile& f = S().file;
    for (int32_t i = 0; i < static_cast<int32_t>(f.Count(kTableParameterDefaultValues)); ++i)
    {
        const auto* d = f.Get<ZentuDefaultValue>(kTableParameterDefaultValues, i);
        if (d->ownerIndex == index)
            return d;
    }
    return nullptr;
}

// ---------------------------------------------------------------- custom attributes

bool ZentuCustomAttributeCacheCreated() { return S().attributesReady.load(); }

// Builds the attributes for an index on first request and keeps them. Index 0 means no attributes.
// The generator runs with no lock held, so it can ask for other attributes, and two threads may
// run it for the same index at once.
const ZentuCustomAttributeSet* ZentuGetCustomAttributes(int32_t index)
{
    if (index == 0)
        return nullptr;
    State& s = S();
    uint32_t count = s.code->customAttributeCount;
    if (index < 0 || static_cast<uint32_t>(index) >= count)
        ZentuMetadataIndexFault("custom attribute", index, count);
    if (!s.attributesReady.load(std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> lock(s.attributeMutex);
        // Checked again under the mutex, since another thread may have created the array while
        // this one waited. A second array would lose the sets already stored in the first.
        if (!s.attributesReady.load(std::memory_order_relaxed))
        {
            s.attributes = new std::atomic<ZentuCustomAttributeSet*>[count]();
            s.attributesReady.store(true, std::memory_order_release);
        }
    }
    if (ZentuCustomAttributeSet* set = s.attributes[index].load(std::memory_order_acquire))
        return set;
    auto* set = static_cast<ZentuCustomAttributeSet*>(utils::ZentuMemoryCalloc(1, sizeof(ZentuCustomAttributeSet)));
    s.code->customAttributeGenerators[index](set);
    ZentuCustomAttributeSet* expected = nullptr;
    if (!s.attributes[index].compare_exchange_strong(expected, set, std::memory_order_acq_rel))
    {
        // This thread lost the race: the published set may already be in use, so its own is
        // discarded. The two parts are released by different functions, as the set was allocated
        // here while its attribute array belongs to fixed collector memory.
        ZentuGcFreeFixed(set->attributes);
        utils::ZentuMemoryFree(set);
        return expected;
    }
    return set;
}

// ---------------------------------------------------------------- generics

const ZentuGenericInst* ZentuGenericInstIntern(const std::vector<const ZentuType*>& types)
{
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.metadataLock);
    // A temporary record that borrows the vector's storage, good only for the lookup. What goes
    // into the set is a heap copy with its own array, because the vector can vanish after the
    // call.
    ZentuGenericInst probe{static_cast<uint32_t>(types.size()), types.data()};
    auto it = s.insts.find(&probe);
    if (it != s.insts.end())
        return *it;
    auto* record = static_cast<ZentuGenericInst*>(utils::ZentuMemoryMalloc(sizeof(ZentuGenericInst)));
    auto* args = static_cast<const ZentuType**>(
        utils::ZentuMemoryMalloc(sizeof(ZentuType*) * (types.empty() ? 1 : types.size())));
    for (size_t i = 0; i < types.size(); ++i)
        args[i] = types[i];
    record->typeArgc = static_cast<uint32_t>(types.size());
    record->typeArgv = args;
    s.insts.insert(record);
    return record;
}

// Returns one record per definition and pair of lists. Both lists must be interned or null. The
// record is only an identity: its existence does not mean that code for the method exists, which
// FindCode decides through genericMethodTable.
const ZentuGenericMethod* ZentuGetGenericMethod(const ZentuMethod* definition, const ZentuGenericInst* classInst,
                                                const ZentuGenericInst* methodInst)
{
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.genericMethodLock);
    MethodKey key{definition, classInst, methodInst};
    auto it = s.genericMethods.find(key);
    if (it != s.genericMethods.end())
        return it->second;
    auto* gm = static_cast<ZentuGenericMethod*>(ZentuMetadataGenericMethodCalloc(sizeof(ZentuGenericMethod)));
    gm->methodDefinition = definition;
    gm->context = {classInst, methodInst};
    s.genericMethods.emplace(key, gm);
    return gm;
}

namespace
{

// The single type that stands for all reference types in shared code. Being static, it can be kept
// in interned lists indefinitely.
const ZentuType* ObjectType()
{
    static const ZentuType object = {{.raw = nullptr}, ZentuTypeAttrWord(kZentuTypeObject)};
    return &object;
}

const ZentuGenericInst* SharedInst(const ZentuGenericInst* inst);

// Maps a type argument to the form under which shared code is registered. Reference types become
// object, other plain types stay as they are, and a generic value type keeps its definition while
// its own arguments are mapped: a pair of int and string becomes a pair of int and object.
const ZentuType* SharedType(const ZentuType* type)
{
    if (ZentuTypeIsReference(type))
        return ObjectType();
    if (ZentuTypeGetKind(type) != kZentuTypeGenericInst)
        return type;
    const ZentuGenericClass* gc = type->data.genericClass;
    // The type and class records are new, so the comparison of argument lists has to look into
    // nested generic types rather than compare addresses; otherwise the resulting list would not
    // match the registered one.
    auto* shared = static_cast<ZentuGenericClass*>(ZentuMetadataGenericClassCalloc(sizeof(ZentuGenericClass)));
    shared->typeDefinitionIndex = gc->typeDefinitionIndex;
    shared->context.classInst = SharedInst(gc->context.classInst);
    auto* record = static_cast<ZentuType*>(ZentuMetadataGenericClassCalloc(sizeof(ZentuType)));
    record->data.genericClass = shared;
    record->attrs = type->attrs;
    return record;
}

// Maps each argument and interns the result, so that it can be used in a MethodKey. Nested generic
// types come back here through SharedType, and null stays null.
const ZentuGenericInst* SharedInst(const ZentuGenericInst* inst)
{
    if (!inst)
        return nullptr;
    std::vector<const ZentuType*> args;
    for (uint32_t i = 0; i < inst->typeArgc; ++i)
        args.push_back(SharedType(inst->typeArgv[i]));
    return ZentuGenericInstIntern(args);
}

// Finds the code indexes of an instantiation, first with the exact arguments and then with the
// shared ones. For arguments int and string, the second try uses int and object. The exact match
// goes first so that code made for precisely these arguments wins over shared code.
const CodeIndexes* FindCode(const ZentuMethod* definition, const ZentuGenericContext* context)
{
    State& s = S();
    auto find = [&](const ZentuGenericInst* c, const ZentuGenericInst* m) -> const CodeIndexes*
    {
        // A lookup also interns: a combination not seen before gets a permanent record even when
        // no code is found for it.
        const ZentuGenericMethod* gm = ZentuGetGenericMethod(definition, c, m);
        auto it = s.genericMethodTable.find(gm);
        return it == s.genericMethodTable.end() ? nullptr : &it->second;
    };
    if (const CodeIndexes* exact = find(context->classInst, context->methodInst))
        return exact;
    return find(SharedInst(context->classInst), SharedInst(context->methodInst));
}

} // namespace

// Returns null when neither form has code or the index is unusable. This differs from
// ZentuGetMethodPointer, which aborts on a bad index, so callers have to test the result.
ZentuMethodPointer ZentuGetGenericMethodPointer(const ZentuMethod* definition, const ZentuGenericContext* context)
{
    const CodeIndexes* code = FindCode(definition, context);
    const CodeRegistration* reg = S().code;
    if (!code || code->methodIndex < 0 || static_cast<uint32_t>(code->methodIndex) >= reg->genericMethodPointersCount)
        return nullptr;
    return reg->genericMethodPointers[code->methodIndex];
}

// Checks only the invoker index, so an invoker can be found although the method pointer is
// missing. The invoker comes from the same table that ZentuGetInvoker reads.
RuntimeInvoker ZentuGetGenericMethodInvoker(const ZentuMethod* definition, const ZentuGenericContext* context)
{
    const CodeIndexes* code = FindCode(definition, context);
    const CodeRegistration* reg = S().code;
    if (!code || code->invokerIndex < 0 || static_cast<uint32_t>(code->invokerIndex) >= reg->invokerPointersCount)
        return nullptr;
    return reg->invokerPointers[code->invokerIndex];
}

// The pointer leads into the generic method record, so it stays valid as long as that record does.
// Methods without bit 2 give null; reading genericMethod for them would misread the shared field.
const ZentuGenericContext* ZentuMethodGetGenericContext(const ZentuMethod* method)
{
    return (method->bits & 2) ? &method->genericMethod->context : nullptr;
}

// Bit 1 marks a generic definition and bit 2 an inflated method. With bits 1 the container is read
// directly, with bits 3 through the definition, and with bits 0 or 2 the result is null.
const ZentuGenericContainer* ZentuMethodGetGenericContainer(const ZentuMethod* method)
{
    if (!(method->bits & 1))
        return nullptr;
    // An inflated generic definition holds its generic method in the shared field; the container is its definition's.
    return (method->bits & 2) ? method->genericMethod->methodDefinition->genericContainer : method->genericContainer;
}

// Afterwards the cache is as at process start: registration, file reading and literal set-up must
// run again in that order. The generic caches are reset after the swap, so they meet the new
// state.
void ZentuMetadataCacheResetForTests()
{
    State& s = S();
    if (s.mapping)
        os::ZentuOsMemoryUnmap(s.mapping, 0);
    // The old state is left behind: records handed out earlier may still be referenced.
    StatePointer() = new State();
    ZentuGenericCachesResetForTests();
}

} // namespace zentu::vm
