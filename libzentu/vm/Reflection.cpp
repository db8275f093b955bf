// Reflection objects: made once per record under the reflection lock and kept alive by normal GC
// handles, so the caches themselves (plain maps of handle numbers) hold no managed references.
//
// Rules kept: the caches are maps of normal GC handle numbers, so no managed reference sits in malloc memory;
// module, property, event and parameter objects are made once. A parameter without a default gets "Missing".Value
// when optional, else "DBNull".Value.
#include "libzentu/vm/Reflection.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "libzentu/os/Sync.h"
#include "libzentu/vm/BlobConstant.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/CoreClasses.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"

namespace zentu::vm
{
namespace
{

// Builds the managed objects that describe types, members, parameters and assemblies, and finds
// the custom attributes that belong to such an object. Each getter takes the one reflection lock,
// looks its native record up in a map and, on a miss, makes the object and stores the record's
// address in a fixed word after the header. The attribute look-up later reads those same words
// back, so writer and reader must agree on every word number. Getters call one another while
// holding the lock, so it has to admit a thread that already owns it.
struct PairKey
{
    const void* first;
    const void* second;
    bool operator==(const PairKey& other) const { return first == other.first && second == other.second; }
};
// Only the first pointer is hashed, without its three low bits, so 0x1000 gives 0x200. Keys that
// share a record but differ in reflected class get equal hashes and are told apart by PairKey's
// equality.
struct PairKeyHash
{
    size_t operator()(const PairKey& key) const { return reinterpret_cast<uintptr_t>(key.first) >> 3; }
};
// Hashes a type by its content rather than its address. It must stay consistent with TypeEquals:
// types that compare equal need equal hashes, or the map would miss an existing object.
struct TypeHash
{
    size_t operator()(const ZentuType* type) const { return ZentuTypeHash(type); }
};
struct TypeEquals
{
    bool operator()(const ZentuType* a, const ZentuType* b) const { return ZentuTypeEquals(a, b); }
};

struct Globals
{
    // The reflection lock: guards every cache and the class look-ups.
    os::FastMutex lock;
    // The key is the native record plus the class it was reached through; assemblies and modules
    // leave the second pointer null. The values are GC handle numbers, and no entry is removed
    // here, so each cached object stays alive.
    std::unordered_map<PairKey, uint32_t, PairKeyHash> assemblies, fields, methods, modules, properties, events,
        parameters;
    // Keyed by type content, so two separate records of an equal type share one object.
    std::unordered_map<const ZentuType*, uint32_t, TypeHash, TypeEquals> types;
};

// Created on first use and never deleted, so the lock and the maps remain usable while other
// statics are destroyed at process exit.
Globals& G()
{
    static auto* globals = new Globals();
    return *globals;
}

// Looked up once per class, under the reflection lock, by the static each caller keeps.
ManagedClass* Reflection(const char* name) { return ZentuClassFromName(nullptr, "System.Reflection", name); }

// Writes 4 bytes at the start of a pointer-sized word and leaves the rest of that word alone.
// Index 4 lands on byte 16 + 4 * 8 = 48 of the object.
void WriteInt(ManagedObject* object, int index, int32_t value)
{
    std::memcpy(reinterpret_cast<uint8_t*>(object) + sizeof(ManagedObject) + static_cast<size_t>(index) * sizeof(void*),
                &value, sizeof value);
}

// Word 0 is the first one after the 16-byte header, so index 2 reads bytes 32 to 39. No bounds or
// null check is made; the caller must know the object's layout.
void* ReadWord(ManagedObject* object, int index)
{
    void* value;
    std::memcpy(&value,
                reinterpret_cast<uint8_t*>(object) + sizeof(ManagedObject) + static_cast<size_t>(index) * sizeof(void*),
                sizeof value);
    return value;
}

// Stores native record pointers and managed references alike, as raw pointer bits. The index must
// match the managed class's field order.
void WriteWord(ManagedObject* object, int index, const void* value)
{
    std::memcpy(reinterpret_cast<uint8_t*>(object) + sizeof(ManagedObject) + static_cast<size_t>(index) * sizeof(void*),
                &value, sizeof value);
}

// Returns the object cached for the key, or makes and records one. The caller must hold the
// reflection lock through the whole call, or two threads could both miss and make two objects for
// one record.
template <typename Map, typename Key, typename Make>
ManagedObject* Cached(Map& map, const Key& key, Make make)
{
    if (auto it = map.find(key); it != map.end())
        return ZentuGcHandleGetTarget(it->second);
    // The maker may run other getters that add to other maps. The entry is added only after it
    // returns, with no iterator held across the call.
    ManagedObject* object = make();
    // A null result is passed back but not recorded, so the next call for that key tries again.
    if (object)
        map.emplace(key, ZentuGcHandleNew(object, false));
    return object;
}

// Covers instance constructors and static ones; both are shown by the constructor classes.
bool IsConstructorName(const char* name) { return std::strcmp(name, ".ctor") == 0 || std::strcmp(name, ".cctor") == 0; }

} // namespace

// Creates the lock and the empty maps ahead of the first request; calling it again changes
// nothing.
void ZentuReflectionInit() { G(); }

// Equal types yield the same object, so managed code can compare them by reference. Word 0 holds
// the record that was passed on the first request, which must therefore outlive the object.
ManagedObject* ZentuReflectionGetTypeObject(const ZentuType* type)
{
    Globals& g = G();
    std::lock_guard<os::FastMutex> lock(g.lock);
    return Cached(g.types, type,
                  [type]
                  {
                      // The core class table may not have this entry filled yet, in which case the
                      // class is found by name.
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
    return Cached(g.assemblies, PairKey{assembly, nullptr},
                  [assembly]
                  {
                      static ManagedClass* const assemblyClass = Reflection("Assembly");
                      ManagedObject* object = ZentuObjectNew(assemblyClass);
                      WriteWord(object, 0, assembly);
                      return object;
                  });
}

// An inherited field asked for through two classes gives two objects, since the reflected class is
// part of the key.
ManagedObject* ZentuReflectionGetFieldObject(ManagedClass* reflectedClass, const ZentuField* field)
{
    Globals& g = G();
    std::lock_guard<os::FastMutex> lock(g.lock);
    return Cached(g.fields, PairKey{field, reflectedClass},
                  [reflectedClass, field]
                  {
                      static ManagedClass* const fieldClass = Reflection("MonoField");
                      ManagedObject* object = ZentuObjectNew(fieldClass);
                      WriteWord(object, 0, reflectedClass);
                      // The custom attribute look-up reads the field record back from word 1.
                      WriteWord(object, 1, field);
                      WriteWord(object, 2, ZentuStringNewFromCString(field->name));
                      WriteWord(object, 3, ZentuReflectionGetTypeObject(field->type));
                      const int32_t attrs = ZentuTypeGetAttrs(field->type);
                      // The attributes are a 32-bit value at the start of word 4, byte 48 of the
                      // object.
                      std::memcpy(reinterpret_cast<uint8_t*>(object) + sizeof(ManagedObject) + 4 * sizeof(void*),
                                  &attrs, sizeof attrs);
                      return object;
                  });
}

// Gives one object per method and reflected class. The class is settled before the key is built,
// so a null class and the declaring class lead to the same object.
ManagedObject* ZentuReflectionGetMethodObject(const ZentuMethod* method, ManagedClass* reflectedClass)
{
    Globals& g = G();
    std::lock_guard<os::FastMutex> lock(g.lock);
    const bool inflated = (method->bits & 2u) != 0;
    // An inflated method is always reflected through its own class, whatever the caller passed.
    if (inflated || !reflectedClass)
        reflectedClass = method->klass;
    return Cached(g.methods, PairKey{method, reflectedClass},
                  [method, reflectedClass, inflated]
                  {
                      const bool constructor = IsConstructorName(method->name);
                      // The order matters to the index below: plain method 0, plain constructor 1,
                      // inflated method 2, inflated constructor 3. All four are looked up on the
                      // first miss.
                      static ManagedClass* const kinds[4] = {Reflection("MonoMethod"), Reflection("MonoCMethod"),
                                                             Reflection("MonoGenericMethod"),
                                                             Reflection("MonoGenericCMethod")};
                      ManagedObject* object = ZentuObjectNew(kinds[(inflated ? 2 : 0) + (constructor ? 1 : 0)]);
                      WriteWord(object, 0, method);
                      // Only the inflated kinds get a name here; for the others word 1 is left as
                      // the allocation made it.
                      if (inflated)
                          WriteWord(object, 1, ZentuStringNewFromCString(method->name));
                      WriteWord(object, 2, ZentuReflectionGetTypeObject(reflectedClass->byvalType));
                      return object;
                  });
}

// Also brings the image's assembly object into being, through its own cache, so every module of
// one assembly refers to the same object.
ManagedObject* ZentuReflectionGetModuleObject(const ZentuImage* image)
{
    Globals& g = G();
    std::lock_guard<os::FastMutex> lock(g.lock);
    return Cached(g.modules, PairKey{image, nullptr},
                  [image]
                  {
                      static ManagedClass* const moduleClass = Reflection("Module");
                      ManagedObject* object = ZentuObjectNew(moduleClass);
                      WriteWord(object, 0, image);
                      WriteWord(
                          object, 1,
                          ZentuReflectionGetAssemblyObject(ZentuMetadataGetAssemblyDefinition(image->assemblyIndex)));
                      // Words 2 and 3 receive the same text as two separate strings.
                      WriteWord(object, 2, ZentuStringNewFromCString(image->name));
                      WriteWord(object, 3, ZentuStringNewFromCString(image->name));
                      return object;
                  });
}

// The class goes in word 0 and the property record in word 1, where the attribute look-up expects
// it.
ManagedObject* ZentuReflectionGetPropertyObject(ManagedClass* klass, const ZentuProperty* property)
{
    Globals& g = G();
    std::lock_guard<os::FastMutex> lock(g.lock);
    return Cached(g.properties, PairKey{property, klass},
                  [klass, property]
                  {
                      static ManagedClass* const propertyClass = Reflection("MonoProperty");
                      ManagedObject* object = ZentuObjectNew(propertyClass);
                      WriteWord(object, 0, klass);
                      WriteWord(object, 1, property);
                      return object;
                  });
}

ManagedObject* ZentuReflectionGetEventObject(ManagedClass* klass, const ZentuEvent* event)
{
    static ManagedClass* const eventClass = Reflection("MonoEvent");
    Globals& g = G();
    std::lock_guard<os::FastMutex> lock(g.lock);
    return Cached(g.events, PairKey{event, klass},
                  [klass, event]
                  {
                      ManagedObject* object = ZentuObjectNew(eventClass);
                      // Words 1 and 2 are filled and word 0 is not touched. The class is stored as
                      // its type object, unlike a property, which stores the raw class pointer.
                      WriteWord(object, 1, ZentuReflectionGetTypeObject(klass->byvalType));
                      WriteWord(object, 2, event);
                      return object;
                  });
}

namespace
{

constexpr uint16_t kParameterOptional = 0x10;
constexpr uint16_t kParameterHasDefault = 0x1000;

// The parameter's default as an object; null for a null default, a non-string reference constant or none.
ManagedObject* DefaultValueObject(const ZentuMethod* method, const ZentuParameter* parameter, bool* isNullDefault)
{
    *isNullDefault = false;
    // No entry leaves isNullDefault false, which lets the caller tell "no default" from "the
    // default is null"; both return null.
    const ZentuDefaultValue* entry = ZentuFindParameterDefaultValue(method, parameter);
    if (!entry)
        return nullptr;
    // Index -1 marks an explicit null default, which has no data to read.
    if (entry->dataIndex == -1)
    {
        *isNullDefault = true;
        return nullptr;
    }
    size_t available = 0;
    const uint8_t* data = ZentuMetadataGetDefaultValueData(entry->dataIndex, &available);
    const ZentuType* constantType = ZentuMetadataGetTypeFromTypeIndex(entry->typeIndex);
    // Sixteen zeroed bytes receive the decoded constant. A non-zero result from the reader counts
    // as no usable default, and isNullDefault stays false.
    uint64_t constant[2] = {};
    if (!data || !constantType || ZentuBlobReadConstant(ZentuTypeGetKind(constantType), data, available, constant) != 0)
        return nullptr;
    if (ZentuTypeGetKind(constantType) == kZentuTypeString)
    {
        // For a string, the buffer's first word is taken as the reference itself, so it is
        // returned without boxing.
        ManagedObject* string;
        std::memcpy(&string, constant, sizeof string);
        return string;
    }
    // Boxing uses the parameter's type, not the constant's. An enum parameter whose constant is
    // stored as a 32-bit integer thus yields a boxed enum rather than a boxed integer.
    ManagedClass* klass = ZentuClassFromType(parameter->type);
    return klass && ZentuClassIsValueType(klass) ? ZentuBox(klass, constant) : nullptr;
}

} // namespace

// Returns one ParameterInfo per parameter in declaration order. The array itself is cached under
// the method and the class as passed, so later calls with the same pair receive the same array
// object.
ManagedArray* ZentuReflectionGetParameterObjects(const ZentuMethod* method, ManagedClass* reflectedClass)
{
    Globals& g = G();
    std::lock_guard<os::FastMutex> lock(g.lock);
    static ManagedClass* const parameterClass = Reflection("ParameterInfo");
    static ManagedClass* const arrayClass = ZentuClassGetArrayClass(parameterClass, 1);
    // A method without parameters gets a new empty array on each call and adds nothing to the
    // cache.
    if (method->parametersCount == 0)
        return ZentuArrayNew(arrayClass, 0);
    ManagedObject* array =
        Cached(g.parameters, PairKey{method, reflectedClass},
               [method, reflectedClass]
               {
                   // Every parameter of the array shares this member object, and the attribute
                   // look-up reaches the method through it.
                   ManagedObject* member = ZentuReflectionGetMethodObject(method, reflectedClass);
                   ManagedArray* parameters = ZentuArrayNew(arrayClass, method->parametersCount);
                   for (uint32_t j = 0; j < method->parametersCount; ++j)
                   {
                       const ZentuParameter& parameter = method->parameters[j];
                       const uint16_t attrs = ZentuTypeGetAttrs(parameter.type);
                       ManagedObject* info = ZentuObjectNew(parameterClass);
                       WriteWord(info, 0, ZentuReflectionGetTypeObject(parameter.type));
                       ManagedObject* value = nullptr;
                       bool isNullDefault = false;
                       if (attrs & kParameterHasDefault)
                           value = DefaultValueObject(method, &parameter, &isNullDefault);
                       // An explicit null default must stay null. Any other null, from a parameter
                       // without a default or a constant that could not be turned into an object,
                       // is replaced by the placeholder.
                       if (!value && !isNullDefault)
                           value = ZentuReflectionGetMissingOrDBNull(attrs);
                       WriteWord(info, 1, value);
                       WriteWord(info, 2, member);
                       WriteWord(info, 3, parameter.name ? ZentuStringNewFromCString(parameter.name) : nullptr);
                       // The zero-based position sits at byte 48 and the 16-bit attributes follow
                       // it at byte 52, both within word 4.
                       WriteInt(info, 4, static_cast<int32_t>(j));
                       std::memcpy(reinterpret_cast<uint8_t*>(info) + sizeof(ManagedObject) + 4 * sizeof(void*) +
                                       sizeof(int32_t),
                                   &attrs, sizeof attrs);
                       std::memcpy(ZentuArrayGetElementAddress(parameters, sizeof(void*), static_cast<int32_t>(j)),
                                   &info, sizeof info);
                   }
                   return reinterpret_cast<ManagedObject*>(parameters);
               });
    return reinterpret_cast<ManagedArray*>(array);
}

// Chooses by the optional bit alone: attributes 0x1010 give the "Missing" value, 0x1000 the
// "DBNull" one. Returns null when the class or its field cannot be found.
ManagedObject* ZentuReflectionGetMissingOrDBNull(uint16_t parameterAttributes)
{
    struct Value
    {
        // Kept apart from the field pointer so that a failed look-up is remembered too and not
        // repeated on each call.
        bool resolved = false;
        const ZentuField* field = nullptr;
    };
    static Value missing, dbNull;
    const bool optional = (parameterAttributes & kParameterOptional) != 0;
    Value& value = optional ? missing : dbNull;
    const ZentuField* field;
    {
        Globals& g = G();
        std::lock_guard<os::FastMutex> lock(g.lock);
        if (!value.resolved)
        {
            value.resolved = true;
            ManagedClass* klass = optional ? ZentuClassFromName(ZentuGetCorlibImage(), "System.Reflection", "Missing")
                                           : ZentuClassFromName(ZentuGetCorlibImage(), "System", "DBNull");
            if (klass)
            {
                ZentuClassInit(klass);
                value.field = ZentuClassGetFieldFromName(klass, "Value");
            }
        }
        field = value.field;
    }
    // Read outside the lock: the read may run the class's static constructor.
    return field ? ZentuFieldGetValueObject(field, nullptr) : nullptr;
}

namespace
{

// All four method and constructor classes keep their method record in word 0, so one reader serves
// them.
int32_t MethodIndex(ManagedObject* object)
{
    return static_cast<const ZentuMethod*>(ReadWord(object, 0))->customAttributeIndex;
}

} // namespace

// Maps an object to the attributes of what it describes. It starts with the index of the object's
// own class, and a recognised reflection object replaces that with the index of its native record.
const ZentuCustomAttributeSet* ZentuReflectionGetCustomAttributeInfo(ManagedObject* object)
{
    ManagedClass* klass = object->klass;
    int32_t index = klass->customAttributeIndex;
    // The words below hold native pointers only in the core library's own reflection classes.
    // Without this test, a class of the same name in another image would have its fields read as
    // such pointers.
    if (klass->image == ZentuGetCorlibImage())
    {
        const char* name = klass->name;
        const bool reflection = std::strcmp(klass->namespaze, "System.Reflection") == 0;
        if (reflection && (std::strcmp(name, "MonoMethod") == 0 || std::strcmp(name, "MonoCMethod") == 0 ||
                           std::strcmp(name, "MonoGenericMethod") == 0 || std::strcmp(name, "MonoGenericCMethod") == 0))
        {
            index = MethodIndex(object);
        }
        else if (reflection && std::strcmp(name, "MonoProperty") == 0)
        {
            index = static_cast<const ZentuProperty*>(ReadWord(object, 1))->customAttributeIndex;
        }
        else if (reflection && std::strcmp(name, "MonoField") == 0)
        {
            index = static_cast<const ZentuField*>(ReadWord(object, 1))->customAttributeIndex;
        }
        else if (reflection && std::strcmp(name, "MonoEvent") == 0)
        {
            index = static_cast<const ZentuEvent*>(ReadWord(object, 2))->customAttributeIndex;
        }
        else if (reflection && std::strcmp(name, "ParameterInfo") == 0)
        {
            auto* member = static_cast<ManagedObject*>(ReadWord(object, 2));
            int32_t position;
            std::memcpy(&position, reinterpret_cast<uint8_t*>(object) + sizeof(ManagedObject) + 4 * sizeof(void*),
                        sizeof position);
            const ZentuMethod* method = member ? static_cast<const ZentuMethod*>(ReadWord(member, 0)) : nullptr;
            // The position must lie in 0 to parametersCount - 1, so a two-parameter method accepts
            // 0 and 1. Anything else, or a missing member, method or parameter table, means no
            // attributes.
            if (!method || !method->parameters || position < 0 || position >= method->parametersCount)
                return nullptr;
            index = method->parameters[position].customAttributeIndex;
        }
        else if (reflection && std::strcmp(name, "Assembly") == 0)
        {
            index = static_cast<const ZentuAssemblyDefinition*>(ReadWord(object, 0))->customAttributeIndex;
        }
        else if (klass == ZentuGetCoreClasses().monoTypeClass ||
                 (std::strcmp(klass->namespaze, "System") == 0 && std::strcmp(name, "MonoType") == 0))
        {
            // A type object answers for the class it describes; if the type yields no class, index
            // 0 leads to null.
            ManagedClass* typeClass = ZentuClassFromType(static_cast<const ZentuType*>(ReadWord(object, 0)));
            index = typeClass ? typeClass->customAttributeIndex : 0;
        }
    }
    // Index 0 stands for "no attributes" and is answered without a look-up.
    return index == 0 ? nullptr : ZentuGetCustomAttributes(index);
}

// Starts from the native record, so no reflection object has to be made and the reflection lock is
// not taken. The field must not be null.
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

// True when some attribute in the set is of the given class or derives from it, or implements it
// when it is an interface. A null set has no attributes.
bool ZentuCustomAttributeSetHasAttribute(const ZentuCustomAttributeSet* set, ManagedClass* attributeClass)
{
    if (!set)
        return false;
    const bool isInterface = ZentuClassIsInterface(attributeClass);
    for (int32_t i = 0; i < set->count; ++i)
    {
        // Slots of the set may be null; they are skipped rather than ending the search.
        if (!set->attributes[i])
            continue;
        ManagedClass* klass = set->attributes[i]->klass;
        if (isInterface)
        {
            // An interface does not appear in the parent chain walked below, so it needs the
            // assignability test.
            if (ZentuClassIsAssignableFrom(attributeClass, klass))
                return true;
            continue;
        }
        // The walk starts at the attribute's own class, so an exact match counts as well as a base
        // class.
        for (ManagedClass* k = klass; k; k = k->parent)
            if (k == attributeClass)
                return true;
    }
    return false;
}

} // namespace zentu::vm
