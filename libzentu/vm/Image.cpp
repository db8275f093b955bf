// Assemblies and images of the metadata file (look-up by name, display names, per-image name tables and
// resource caches) and the runtime's one application domain.
#include "libzentu/vm/Image.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "libzentu/os/Sync.h"
#include "libzentu/utils/Strings.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Thread.h"

namespace zentu::vm
{
namespace
{

// Answers look-ups over the metadata: assemblies by name, classes by namespace and name, resources
// cached per image, and the domain with its contexts. Assembly look-ups scan the metadata's
// assembly list. Exact class look-ups go through a hash table built per image on first use and
// published on the image itself, so later ones take no lock; the search that can ignore case scans
// type definitions instead. One lock covers table building and another the resource caches. The
// metadata must be loaded first, since names and type ranges are read from it.
constexpr uint64_t kNameHashMultiplier = 486187739u;

// A chained hash table of (namespace, name) → type definition index; first insert wins.
struct NameTable
{
    struct Entry
    {
        // Both strings are borrowed, not copied, so they must outlive the table; ImageNameTable
        // passes metadata strings.
        const char* namespaze;
        const char* name;
        int32_t typeIndex;
        Entry* next;
    };
    // Must be sized before the first Find or Insert, since both take the hash modulo the bucket
    // count.
    std::vector<Entry*> buckets;

    static uint64_t Hash(const char* namespaze, const char* name)
    {
        // Multiplying only the namespace's hash makes the order count, so ("A", "B") and ("B",
        // "A") normally hash apart.
        return utils::ZentuCStringHash(namespaze) * kNameHashMultiplier + utils::ZentuCStringHash(name);
    }
    Entry* Find(const char* namespaze, const char* name) const
    {
        uint64_t hash = Hash(namespaze, name);
        for (Entry* e = buckets[hash % buckets.size()]; e; e = e->next)
            if (std::strcmp(e->namespaze, namespaze) == 0 && std::strcmp(e->name, name) == 0)
                return e;
        return nullptr;
    }
    void Insert(const char* namespaze, const char* name, int32_t typeIndex)
    {
        if (Find(namespaze, name))
            return;
        // The new entry becomes the chain's head. Find compares full strings, so the order within
        // a chain never changes a result.
        Entry*& head = buckets[Hash(namespaze, name) % buckets.size()];
        head = new Entry{namespaze, name, typeIndex, head};
    }
};

struct ManifestResource
{
    const ZentuImage* image;
    std::string name;
    int32_t size;
    void* data;
};

struct ImageGlobals
{
    os::FastMutex imageLock;
    os::FastMutex resourceLock;
    // Holds one pointer per image; the pointed-to data is never freed here.
    std::map<const ZentuImage*, void*> resourceData;
    std::vector<ManifestResource> manifestResources;
    ZentuDomain* domain = nullptr;
};

ImageGlobals& G()
{
    // Allocated once and never deleted, so no static destructor takes the locks and maps away from
    // threads still running at process exit. The language makes the first call's initialisation
    // thread-safe.
    static ImageGlobals* globals = new ImageGlobals();
    return *globals;
}

const NameTable* ImageNameTable(const ZentuImage* image)
{
    // The image is const to callers, yet its table slot is filled lazily; every access here goes
    // through this atomic view. The acquire load pairs with the release store below, so a thread
    // that sees the pointer also sees the filled buckets.
    std::atomic_ref<void*> slot(image->nameToClassTable);
    if (void* table = slot.load(std::memory_order_acquire))
        return static_cast<const NameTable*>(table);
    std::lock_guard<os::FastMutex> lock(G().imageLock);
    // Another thread may have built the table while this one waited for the lock. Relaxed is
    // enough, as the mutex already orders the two.
    if (void* table = slot.load(std::memory_order_relaxed))
        return static_cast<const NameTable*>(table);
    auto* table = new NameTable();
    // Twice the type count plus one keeps chains short and is never zero: 3 types give 7 buckets,
    // and an image without types still gets 1, so the modulo in Find stays valid.
    table->buckets.assign(image->typeCount * 2 + 1, nullptr);
    for (uint32_t t = 0; t < image->typeCount; ++t)
    {
        int32_t index = image->typeStart + static_cast<int32_t>(t);
        const ZentuTypeDefinition* td = ZentuMetadataGetTypeDefinition(index);
        // Nested types are left out, as their own name does not tell which type encloses them;
        // callers reach them through the enclosing class.
        if (td->declaringTypeIndex == -1)
            table->Insert(ZentuMetadataGetString(td->namespaceIndex), ZentuMetadataGetString(td->nameIndex), index);
    }
    // Must come after the last insert: from here on other threads read the table without the lock,
    // so it may not change again.
    slot.store(table, std::memory_order_release);
    return table;
}

bool EndsWith(const std::string& text, const char* suffix)
{
    size_t n = std::strlen(suffix);
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the suffix.
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

const ZentuAssembly* FindByName(const std::string& name)
{
    for (const ZentuAssembly* assembly : ZentuAssemblyGetList())
        if (name == ZentuMetadataGetString(assembly->nameIndex))
            return assembly;
    return nullptr;
}

// Tries the assembly name, then the image name, then the two suffixes. "Foo" is first sought as an
// assembly name, then as "Foo.dll" by assembly and image name, then as "Foo.exe" in the same way.
// A name that already carries a suffix gets no second one.
const ZentuAssembly* LoadByName(const std::string& name, bool addSuffixes)
{
    if (const ZentuAssembly* found = FindByName(name))
        return found;
    if (name.size() > 3 && (EndsWith(name, ".dll") || EndsWith(name, ".exe")))
    {
        for (const ZentuAssembly* assembly : ZentuAssemblyGetList())
            if (const ZentuImage* image = ZentuAssemblyGetImage(assembly); image && name == image->name)
                return assembly;
        return nullptr;
    }
    if (!addSuffixes)
        return nullptr;
    // The recursive call passes a suffixed name, so it ends in the image-name branch and goes no
    // deeper.
    if (const ZentuAssembly* found = LoadByName(name + ".dll", false))
        return found;
    return LoadByName(name + ".exe", false);
}

bool NameEquals(const char* a, const char* b, bool ignoreCase)
{
    return ignoreCase ? utils::ZentuUtf8CaseInsensitiveEquals(a, b) : std::strcmp(a, b) == 0;
}

} // namespace

const std::vector<const ZentuAssembly*>& ZentuAssemblyGetList() { return ZentuMetadataGetAssemblies(); }

const ZentuAssembly* ZentuAssemblyLoad(const char* name) { return name ? LoadByName(name, true) : nullptr; }

const ZentuAssembly* ZentuAssemblyGetByExactName(const char* name) { return name ? FindByName(name) : nullptr; }

const ZentuImage* ZentuAssemblyGetImage(const ZentuAssembly* assembly)
{
    const std::vector<ZentuImage>& images = ZentuMetadataGetImages();
    // The signed index is tested for negative values before the cast, which would otherwise turn
    // -1 into a huge number.
    if (!assembly || assembly->imageIndex < 0 || static_cast<size_t>(assembly->imageIndex) >= images.size())
        return nullptr;
    // Points into the metadata's own vector, so it holds only as long as that vector is not
    // resized.
    return &images[static_cast<size_t>(assembly->imageIndex)];
}

const char* ZentuAssemblyGetName(const ZentuAssembly* assembly) { return ZentuMetadataGetString(assembly->nameIndex); }

std::string ZentuAssemblyGetDisplayName(const ZentuAssembly* assembly)
{
    // Four numbers of at most ten digits, three dots and the ten-character prefix need 53
    // characters plus the terminator, so nothing is cut off.
    char buffer[96];
    std::string text = ZentuMetadataGetString(assembly->nameIndex);
    std::snprintf(buffer, sizeof buffer, ", Version=%u.%u.%u.%u", static_cast<uint32_t>(assembly->major),
                  static_cast<uint32_t>(assembly->minor), static_cast<uint32_t>(assembly->build),
                  static_cast<uint32_t>(assembly->revision));
    text += buffer;
    text += ", Culture=";
    text += assembly->cultureIndex == -1 ? "neutral" : ZentuMetadataGetString(assembly->cultureIndex);
    text += ", PublicKeyToken=";
    if (assembly->publicKeyToken[0] != 0)
    {
        static const char kHex[] = "0123456789abcdef";
        for (uint8_t byte : assembly->publicKeyToken)
        {
            // High half first: the byte 0xb7 gives "b7".
            text += kHex[byte >> 4];
            text += kHex[byte & 15];
        }
    }
    else
    {
        text += "null";
    }
    if (assembly->flags & 0x100u)
        text += ", Retargetable=Yes";
    return text;
}

const ZentuImage* ZentuGetCorlibImage()
{
    static std::atomic<const ZentuImage*> corlib{nullptr};
    if (const ZentuImage* image = corlib.load(std::memory_order_acquire))
        return image;
    const ZentuImage* image = ZentuAssemblyGetImage(ZentuAssemblyLoad("mscorlib.dll"));
    // Only success is cached, so a call that finds no core library leaves later calls free to
    // search again. Racing threads look up the same image, so it does not matter whose store lands
    // last.
    if (image)
        corlib.store(image, std::memory_order_release);
    return image;
}

ManagedClass* ZentuClassFromName(const ZentuImage* image, const char* namespaze, const char* name)
{
    // A null image stands for the core library.
    if (!image)
        image = ZentuGetCorlibImage();
    if (!image || !namespaze || !name)
        return nullptr;
    const NameTable::Entry* entry = ImageNameTable(image)->Find(namespaze, name);
    // The class is made after ImageNameTable has released its lock, so class set-up may itself
    // look up names.
    return entry ? ZentuClassFromTypeDefinitionIndex(entry->typeIndex) : nullptr;
}

int32_t ZentuImageGetTypeCount(const ZentuImage* image) { return static_cast<int32_t>(image->typeCount); }

ManagedClass* ZentuImageGetClass(const ZentuImage* image, int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= image->typeCount)
        return nullptr;
    // The index counts within the image: with typeStart 100, index 5 is type definition 105.
    return ZentuClassFromTypeDefinitionIndex(image->typeStart + index);
}

ManagedClass* ZentuImageFindClassByName(const ZentuImage* image, const char* namespaze, const char* name,
                                        const std::vector<std::string>& nestedNames, bool ignoreCase)
{
    ManagedClass* found = nullptr;
    for (uint32_t t = 0; t < image->typeCount && !found; ++t)
    {
        int32_t index = image->typeStart + static_cast<int32_t>(t);
        const ZentuTypeDefinition* td = ZentuMetadataGetTypeDefinition(index);
        if (td->declaringTypeIndex == -1 &&
            NameEquals(ZentuMetadataGetString(td->namespaceIndex), namespaze, ignoreCase) &&
            NameEquals(ZentuMetadataGetString(td->nameIndex), name, ignoreCase))
            found = ZentuClassFromTypeDefinitionIndex(index);
    }
    for (const std::string& nestedName : nestedNames)
    {
        if (!found)
            return nullptr;
        // A null iterator starts the enumeration afresh for each enclosing class.
        void* iter = nullptr;
        ManagedClass* next = nullptr;
        while (ManagedClass* nested = ZentuClassGetNestedTypes(found, &iter))
            if (nestedName == nested->name)
            {
                next = nested;
                break;
            }
        // Null when no nested type matched, which ends the search with null, even after the last
        // name.
        found = next;
    }
    return found;
}

void* ZentuImageGetCachedResourceData(const ZentuImage* image)
{
    ImageGlobals& g = G();
    std::lock_guard<os::FastMutex> lock(g.resourceLock);
    auto it = g.resourceData.find(image);
    // Null means either that nothing was cached or that null was cached.
    return it == g.resourceData.end() ? nullptr : it->second;
}

void ZentuImageSetCachedResourceData(const ZentuImage* image, void* data)
{
    ImageGlobals& g = G();
    std::lock_guard<os::FastMutex> lock(g.resourceLock);
    g.resourceData[image] = data;
}

void ZentuImageAddCachedManifestResource(const ZentuImage* image, const char* name, int32_t size, void* data)
{
    ImageGlobals& g = G();
    std::lock_guard<os::FastMutex> lock(g.resourceLock);
    // The name is copied but the data pointer is kept as given. A repeated name adds a second
    // entry, and look-ups keep returning the first.
    g.manifestResources.push_back({image, name ? name : "", size, data});
}

void* ZentuImageGetCachedManifestResource(const ZentuImage* image, const char* name)
{
    ImageGlobals& g = G();
    std::lock_guard<os::FastMutex> lock(g.resourceLock);
    for (const ManifestResource& entry : g.manifestResources)
        if (entry.image == image && name && entry.name == name)
            return entry.data;
    return nullptr;
}

ZentuDomain* ZentuDomainGet()
{
    ImageGlobals& g = G();
    if (!g.domain)
        g.domain = static_cast<ZentuDomain*>(ZentuGcAllocFixed(sizeof(ZentuDomain), nullptr));
    return g.domain;
}

ManagedObject* ZentuDomainCreateDefaultContext(ZentuDomain* domain)
{
    ManagedClass* klass = ZentuClassFromName(ZentuGetCorlibImage(), "System.Runtime.Remoting.Contexts", "Context");
    // Leaves the domain's default context untouched.
    if (!klass)
        return nullptr;
    ManagedObject* context = ZentuObjectAllocate(klass);
    // Its first two Int32 fields: the domain id, then the context id 0.
    int32_t written = 0;
    void* iter = nullptr;
    // Fields are picked by type and order, not by name, so reordering the managed class's Int32
    // fields changes what gets filled. With domain id 1, the first match receives 1, the second 0,
    // and the loop then stops.
    while (const ZentuField* field = ZentuClassGetFields(klass, &iter))
    {
        if (written == 2)
            break;
        if ((ZentuTypeGetAttrs(field->type) & 0x10) || ZentuTypeGetKind(field->type) != kZentuTypeI4 ||
            field->offset < 16)
            continue;
        *reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(context) + field->offset) =
            written == 0 ? domain->domainId : 0;
        ++written;
    }
    domain->defaultContext = context;
    return context;
}

void ZentuDomainSetCurrentContext(ManagedObject* context)
{
    // The context belongs to the calling thread; without a current managed thread the call does
    // nothing.
    if (ManagedThread* thread = ZentuThreadCurrent())
        thread->currentContext = context;
}

ManagedObject* ZentuDomainGetCurrentContext()
{
    ManagedThread* thread = ZentuThreadCurrent();
    // Null covers both a thread without a context and a caller that is no managed thread.
    return thread ? thread->currentContext : nullptr;
}

} // namespace zentu::vm
