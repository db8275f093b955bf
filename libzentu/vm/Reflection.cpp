// Reflection objects: made once per record under the reflection lock and kept alive by normal GC
// handles, so the caches themselves (plain maps of handle numbers) hold no managed references.
#include "libzentu/vm/Reflection.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "libzentu/os/Sync.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/CoreClasses.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"

namespace zentu::vm {
namespace {

struct PairKey {
    const void* first;
    const void* second;
    bool operator==(const PairKey& other) const { return first == other.first && second == other.second; }
};
struct PairKeyHash {
    size_t operator()(const PairKey& key) const { return reinterpret_cast<uintptr_t>(key.first) >> 3; }
};
struct TypeHash {
    size_t operator()(const ZentuType* type) const { return ZentuTypeHash(type); }
};
struct TypeEquals {
    bool operator()(const ZentuType* a, const ZentuType* b) const { return ZentuTypeEquals(a, b); }
};

struct Globals {
    // The reflection lock: guards every cache and the class look-ups.
    os::FastMutex lock;
    std::unordered_map<PairKey, uint32_t, PairKeyHash> assemblies, fields, methods;
    std::unordered_map<const ZentuType*, uint32_t, TypeHash, TypeEquals> types;
};

Globals& G()
{
    static auto* globals = new Globals();
    return *globals;
}

ManagedClass* Reflection(const char* name) { return ZentuClassFromName(nullptr, "System.Reflection", name); }

void WriteWord(ManagedObject* object, int index, const void* value)
{
    std::memcpy(reinterpret_cast<uint8_t*>(object) + sizeof(ManagedObject) + static_cast<size_t>(index) * sizeof(void*), &value,
                sizeof value);
}

template <typename Map, typename Key, typename Make> ManagedObject* Cached(Map& map, const Key& key, Make make)
{
    if (auto it = map.find(key); it != map.end())
        return ZentuGcHandleGetTarget(it->second);
    ManagedObject* object = make();
    if (object)
        map.emplace(key, ZentuGcHandleNew(object, false));
    return object;
}

bool IsConstructorName(const char* name) { return std::strcmp(name, ".ctor") == 0 || std::strcmp(name, ".cctor") == 0; }

} // namespace

ManagedObject* ZentuReflectionGetTypeObject(const ZentuType* type)
{
    Globals& g = G();
    std::lock_guard<os::FastMutex> lock(g.lock);
    return Cached(g.types, type, [type] {
        ManagedClass* monoType = ZentuGetCoreClasses().monoTypeClass;
        if (!monoType)
            monoType = ZentuClassFromName(nullptr, "System", "MonoType");
        ManagedObject* object = ZentuObjectNew(monoType);
        WriteWord(object, 0, type);
        return object;
    });
}

ManagedObject* ZentuReflectionGetAssemblyObject(const ZentuAssemblyDefinition* assembly)
{
    Globals& g = G();
    std::lock_guard<os::FastMutex> lock(g.lock);
    return Cached(g.assemblies, PairKey{assembly, nullptr}, [assembly] {
        ManagedObject* object = ZentuObjectNew(Reflection("Assembly"));
        WriteWord(object, 0, assembly);
        return object;
    });
}

ManagedObject* ZentuReflectionGetFieldObject(ManagedClass* reflectedClass, const ZentuField* field)
{
    Globals& g = G();
    std::lock_guard<os::FastMutex> lock(g.lock);
    return Cached(g.fields, PairKey{field, reflectedClass}, [reflectedClass, field] {
        ManagedObject* object = ZentuObjectNew(Reflection("MonoField"));
        WriteWord(object, 0, reflectedClass);
        WriteWord(object, 1, field);
        WriteWord(object, 2, ZentuStringNewFromCString(field->name));
        WriteWord(object, 3, ZentuReflectionGetTypeObject(field->type));
        const int32_t attrs = ZentuTypeGetAttrs(field->type);
        std::memcpy(reinterpret_cast<uint8_t*>(object) + sizeof(ManagedObject) + 4 * sizeof(void*), &attrs, sizeof attrs);
        return object;
    });
}

ManagedObject* ZentuReflectionGetMethodObject(const ZentuMethod* method, ManagedClass* reflectedClass)
{
    Globals& g = G();
    std::lock_guard<os::FastMutex> lock(g.lock);
    const bool inflated = (method->bits & 2u) != 0;
    if (inflated || !reflectedClass)
        reflectedClass = method->klass;
    return Cached(g.methods, PairKey{method, reflectedClass}, [method, reflectedClass, inflated] {
        const bool constructor = IsConstructorName(method->name);
        const char* name = inflated ? (constructor ? "MonoGenericCMethod" : "MonoGenericMethod") : (constructor ? "MonoCMethod" : "MonoMethod");
        ManagedObject* object = ZentuObjectNew(Reflection(name));
        WriteWord(object, 0, method);
        if (inflated)
            WriteWord(object, 1, ZentuStringNewFromCString(method->name));
        WriteWord(object, 2, ZentuReflectionGetTypeObject(reflectedClass->byvalType));
        return object;
    });
}

const ZentuCustomAttributeSet* ZentuFieldGetCustomAttributeSet(const ZentuField* field)
{
    return ZentuGetCustomAttributes(field->customAttributeIndex);
}
const ZentuCustomAttributeSet* ZentuMethodGetCustomAttributeSet(const ZentuMethod* method)
{
    return ZentuGetCustomAttributes(method->customAttributeIndex);
}
const ZentuCustomAttributeSet* ZentuClassGetCustomAttributeSet(const ManagedClass* klass)
{
    return ZentuGetCustomAttributes(klass->customAttributeIndex);
}

bool ZentuCustomAttributeSetHasAttribute(const ZentuCustomAttributeSet* set, ManagedClass* attributeClass)
{
    if (!set)
        return false;
    for (int32_t i = 0; i < set->count; ++i)
        if (set->attributes[i] && set->attributes[i]->klass == attributeClass)
            return true;
    return false;
}

} // namespace zentu::vm
