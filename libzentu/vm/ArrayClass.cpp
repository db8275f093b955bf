// Array class records: one per element class and rank, their cast class, the generic list, collection
// and enumerable interfaces of one-dimensional arrays, and the vtable slots that System.Array's
// "InternalArray__" generic methods fill for every ancestor of the element class.
//
// Rules kept: array classes keep the 32-byte array header as their instance size; an array class's method list is
// sized by the interface pairs it fills, and slot writes are bounded by the vtable.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "libzentu/os/Sync.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/ClassInternal.h"
#include "libzentu/vm/CoreClasses.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"

namespace zentu::vm
{
namespace
{

// Creates array classes in stages. The first request for an element class and rank builds a record
// under the class lock and caches it by type; the interface list and the vtable are filled in by
// later calls. Vtable set-up settles the cast class, gathers the element's ancestry, reserves
// interface slots behind those inherited from System.Array and then builds the methods that fill
// them. The caches and the table of System.Array's generic methods are shared by all array
// classes, so code that touches them must hold the class lock.
constexpr uint32_t kArrayTypeFlags = 0x2101; // public, sealed, serializable
constexpr uint16_t kMethodAttributePublic = 6;
constexpr uint16_t kMethodAttributeSpecialNames = 0x1800;
constexpr uint16_t kMethodImplInternalCall = 0x1000;
constexpr uint16_t kMethodImplRuntime = 3;

// Hashes the type, not the record's address, so two records of equal types find the same cache
// entry. It has to agree with TypeKeyEquals, which compares the same byvalType.
struct TypeKeyHash
{
    size_t operator()(ManagedClass* klass) const { return ZentuTypeHash(klass->byvalType); }
};
struct TypeKeyEquals
{
    bool operator()(ManagedClass* a, ManagedClass* b) const { return ZentuTypeEquals(a->byvalType, b->byvalType); }
};
// Carries no bounded flag. It needs none: plain one-dimensional arrays live in their own map, so
// rank 1 here can only mean the bounded kind, and for rank 2 and up the flag makes no difference.
struct RankKey
{
    ManagedClass* element;
    uint32_t rank;
};
struct RankKeyHash
{
    size_t operator()(const RankKey& key) const
    {
        // Rank is at least 1, so the product keeps the element's hash: a hash of 10 gives 20 for
        // rank 2 and 30 for rank 3. Collisions are settled by RankKeyEquals.
        return static_cast<size_t>(key.rank) * ZentuTypeHash(key.element->byvalType);
    }
};
struct RankKeyEquals
{
    bool operator()(const RankKey& a, const RankKey& b) const
    {
        return a.rank == b.rank && ZentuTypeEquals(a.element->byvalType, b.element->byvalType);
    }
};

// One entry per "InternalArray__" method of System.Array, in its method order.
struct ArrayInterfaceMethod
{
    // The name given to the array class's copy, such as
    // "System.Collections.Generic.ICollection`1.Add" for "InternalArray__ICollection_Add".
    std::string qualifiedName;
    const ZentuMethod* arrayMethod;
    // The method on the generic interface definition; its klass selects the matching interface
    // pairs and its slot the place within a pair.
    const ZentuMethod* interfaceMethod;
};

// Guarded by the class lock; never emptied (class records keep pointers into nothing here).
struct ArrayGlobals
{
    std::unordered_map<ManagedClass*, ManagedClass*, TypeKeyHash, TypeKeyEquals> szArrays;
    std::unordered_map<RankKey, ManagedClass*, RankKeyHash, RankKeyEquals> otherArrays;
    std::vector<ArrayInterfaceMethod> interfaceMethods;
};

ArrayGlobals& G()
{
    // Allocated once and never deleted, so the caches stay usable while other static objects are
    // destroyed at exit.
    static auto* globals = new ArrayGlobals();
    return *globals;
}

template <typename T>
T* CallocArray(size_t count)
{
    // A count of 0 still reserves one element, so an empty table has a real address. That matters
    // for vtables, where a null pointer means "not set up yet".
    return static_cast<T*>(ZentuMetadataCalloc(count ? count : 1, sizeof(T)));
}

const char* CopyName(const std::string& name)
{
    char* copy = CallocArray<char>(name.size() + 1);
    // Copies the characters without the terminator; the extra zeroed byte of the block serves as
    // one.
    std::memcpy(copy, name.c_str(), name.size());
    return copy;
}

// A core class from the table once start-up has filled it, else by name (programs and tests that
// read the metadata without the whole start-up).
ManagedClass* Core(ManagedClass* ZentuCoreClasses::*member, const char* namespaze, const char* name)
{
    ManagedClass* klass = ZentuGetCoreClasses().*member;
    return klass ? klass : ZentuClassFromName(nullptr, namespaze, name);
}

ManagedClass* ArrayBaseClass() { return Core(&ZentuCoreClasses::arrayClass, "System", "Array"); }
ManagedClass* ListDefinition()
{
    return Core(&ZentuCoreClasses::genericIListClass, "System.Collections.Generic", "IList`1");
}
ManagedClass* CollectionDefinition()
{
    return Core(&ZentuCoreClasses::genericICollectionClass, "System.Collections.Generic", "ICollection`1");
}
ManagedClass* EnumerableDefinition()
{
    return Core(&ZentuCoreClasses::genericIEnumerableClass, "System.Collections.Generic", "IEnumerable`1");
}
ManagedClass* System(ManagedClass* ZentuCoreClasses::*member, const char* name) { return Core(member, "System", name); }

bool IsOneDimensional(const ManagedClass* arrayClass)
{
    return ZentuTypeGetKind(arrayClass->byvalType) == kZentuTypeSzArray;
}

// Tells whether elements can hold references: set for string[] and for arrays of structs with
// reference fields, cleared for int[]. The element's fields must be set up first, or its own bit
// may not be final.
void SetReferencesBit(ManagedClass* klass)
{
    ManagedClass* element = klass->elementClass;
    const bool valueElement = (ZentuClassLoadBits(element) & kClassValueType) != 0;
    if (!valueElement || (ZentuClassLoadBits(element) & kClassHasReferences))
        klass->bits |= kClassHasReferences;
    else
        klass->bits &= static_cast<uint16_t>(~kClassHasReferences);
}

// The closed instance of a generic definition over one type argument.
ManagedClass* GenericInstanceOf(ManagedClass* definition, const ZentuType* argument)
{
    // A missing definition gives null, and callers have to expect null entries.
    if (!definition)
        return nullptr;
    const ZentuGenericInst* inst = ZentuGenericInstIntern({argument});
    return ZentuGenericClassGetClass(ZentuGenericClassGet(ZentuGetTypeDefinitionIndex(definition), inst));
}

ManagedClass* GenericDefinitionOf(ManagedClass* klass)
{
    return klass->genericClass ? ZentuClassFromTypeDefinitionIndex(klass->genericClass->typeDefinitionIndex) : nullptr;
}

void BuildInterfaceMethodTable()
{
    ArrayGlobals& g = G();
    // A filled table marks the work as done; it is built once and serves every array class.
    if (!g.interfaceMethods.empty())
        return;
    ManagedClass* array = ArrayBaseClass();
    ZentuClassSetupMethods(array);
    g.interfaceMethods.reserve(13);
    static const char kPrefix[] = "InternalArray__";
    static const char kCollection[] = "InternalArray__ICollection_";
    static const char kEnumerable[] = "InternalArray__IEnumerable_";
    for (uint16_t i = 0; i < array->methodCount; ++i)
    {
        const ZentuMethod* method = array->methods[i];
        if (std::strncmp(method->name, kPrefix, sizeof kPrefix - 1) != 0)
            continue;
        ManagedClass* interfaceClass;
        const char* shortName;
        const char* qualifiedPrefix;
        // The two longer prefixes must be tested before the fallback, since they also begin with
        // "InternalArray__". "InternalArray__ICollection_Add" leaves "Add" for ICollection`1,
        // while "InternalArray__get_Item" falls through and leaves "get_Item" for IList`1.
        if (std::strncmp(method->name, kCollection, sizeof kCollection - 1) == 0)
        {
            interfaceClass = CollectionDefinition();
            shortName = method->name + sizeof kCollection - 1;
            qualifiedPrefix = "System.Collections.Generic.ICollection`1.";
        }
        else if (std::strncmp(method->name, kEnumerable, sizeof kEnumerable - 1) == 0)
        {
            interfaceClass = EnumerableDefinition();
            shortName = method->name + sizeof kEnumerable - 1;
            qualifiedPrefix = "System.Collections.Generic.IEnumerable`1.";
        }
        else
        {
            interfaceClass = ListDefinition();
            shortName = method->name + sizeof kPrefix - 1;
            qualifiedPrefix = "System.Collections.Generic.IList`1.";
        }
        const ZentuMethod* interfaceMethod = nullptr;
        if (interfaceClass)
        {
            ZentuClassSetupMethods(interfaceClass);
            // The loop does not stop at a match, so among methods of the same name the last one is
            // taken.
            for (uint16_t j = 0; j < interfaceClass->methodCount; ++j)
                if (std::strcmp(interfaceClass->methods[j]->name, shortName) == 0)
                    interfaceMethod = interfaceClass->methods[j];
        }
        // A method of the class library that matches nothing in its interface fills no slot.
        if (interfaceMethod)
            g.interfaceMethods.push_back({std::string(qualifiedPrefix) + shortName, method, interfaceMethod});
    }
}

// Makes Int32 parameters, with the final one replaced when last is given. Set on a rank 2 array
// asks for 3 and gets Int32, Int32 and the element type.
ZentuParameter* MakeParameters(uint32_t count, const ZentuType* int32Type, const ZentuType* last)
{
    auto* parameters = CallocArray<ZentuParameter>(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        parameters[i].name = "";
        parameters[i].position = static_cast<int32_t>(i);
        parameters[i].type = (last && i + 1 == count) ? last : int32Type;
    }
    return parameters;
}

// Builds the complete method list and fills the interface slots. The caller must hold the class
// lock and must already have set vtable, vtableCount and the interface offsets, because all of
// them are read here.
void SetupMethods(ManagedClass* klass)
{
    ArrayGlobals& g = G();
    BuildInterfaceMethodTable();
    const ZentuType* int32Type = System(&ZentuCoreClasses::int32Class, "Int32")->byvalType;
    const ZentuType* voidType = System(&ZentuCoreClasses::voidClass, "Void")->byvalType;
    const uint32_t rank = klass->rank;
    // Counted over the pairs the loop below walks, so that a generic interface among System.Array's
    // own pairs cannot make the loop write past the list (the ancestry alone would give |L| x table size).
    auto isTableInterface = [](const ZentuInterfaceOffset& pair)
    { return pair.interfaceType && pair.interfaceType->genericClass; };
    // First pass, counting only. It must apply the same filter and the same definition comparison
    // as the filling loop further down, or the list would have the wrong size.
    size_t interfaceMethodCount = 0;
    for (uint16_t p = 0; p < klass->interfaceOffsetsCount; ++p)
    {
        if (!isTableInterface(klass->interfaceOffsets[p]))
            continue;
        ManagedClass* definition = GenericDefinitionOf(klass->interfaceOffsets[p].interfaceType);
        for (const ArrayInterfaceMethod& entry : g.interfaceMethods)
            interfaceMethodCount += entry.interfaceMethod->klass == definition ? 1 : 0;
    }
    // Four stands for one constructor, Set, Address and Get; ranks above 1 have a second
    // constructor. A rank 2 array without generic interface pairs therefore gets 5.
    const size_t count = 4 + (rank > 1 ? 1 : 0) + interfaceMethodCount;
    auto** methods = CallocArray<const ZentuMethod*>(count);
    size_t n = 0;
    // Appends one method to the list and returns it as writable, so that the lines below can add
    // flags. Each call uses one of the places counted above.
    auto made = [&](const char* name, const ZentuType* returnType, uint32_t parameterCount, const ZentuType* last)
    {
        const uint32_t position = static_cast<uint32_t>(n);
        methods[n++] = ZentuArrayMethodNew(klass, name, returnType, parameterCount,
                                           MakeParameters(parameterCount, int32Type, last));
        return const_cast<ZentuMethod*>(methods[position]);
    };
    ZentuMethod* ctor = made(".ctor", voidType, rank, nullptr);
    ctor->flags |= kMethodAttributeSpecialNames;
    if (rank > 1)
    {
        // This constructor takes two Int32 values per dimension, so a rank 3 array has one with 3
        // parameters and one with 6.
        ZentuMethod* boundedCtor = made(".ctor", voidType, 2 * rank, nullptr);
        boundedCtor->flags |= kMethodAttributeSpecialNames;
    }
    const ZentuType* elementType = klass->elementClass->byvalType;
    made("Set", voidType, rank + 1, elementType)->iflags |= kMethodImplRuntime;
    // Returns the element's by-reference type rather than its value type, as the result is the
    // location of the element.
    made("Address", klass->elementClass->thisArgType, rank, nullptr)->iflags |= kMethodImplRuntime;
    made("Get", elementType, rank, nullptr)->iflags |= kMethodImplRuntime;

    // The record exposes the vtable as read-only, but ZentuArrayClassSetupVTable has just
    // allocated it, so it can still be written here.
    auto** vtable = const_cast<const ZentuMethod**>(klass->vtable);
    for (uint16_t p = 0; p < klass->interfaceOffsetsCount; ++p)
    {
        const ZentuInterfaceOffset& pair = klass->interfaceOffsets[p];
        ManagedClass* interfaceInstance = pair.interfaceType;
        if (!isTableInterface(pair))
            continue;
        ManagedClass* definition = GenericDefinitionOf(interfaceInstance);
        for (const ArrayInterfaceMethod& entry : g.interfaceMethods)
        {
            if (entry.interfaceMethod->klass != definition)
                continue;
            const ZentuMethod* code = entry.arrayMethod;
            auto* method = CallocArray<ZentuMethod>(1);
            // A generic method of System.Array is closed over the type argument of this interface
            // pair: for the IList<object> pair of a string[] it is instantiated over object, not
            // string.
            if (code->bits & 1u)
            {
                const ZentuGenericMethod* generic =
                    ZentuGetGenericMethod(code, nullptr, interfaceInstance->genericClass->context.classInst);
                // Must be read before code is replaced on the next line, as it comes from the open
                // definition.
                method->methodDefinition = code->methodDefinition;
                code = ZentuGenericMethodGetMethod(generic);
                method->genericMethod = generic;
                // Marks the method as inflated and not generic, which is how
                // ZentuApiMethodIsInflated and ZentuApiMethodIsGeneric read these bits.
                method->bits = 2;
            }
            // The entry is a fresh record, not the shared one, because its name and class belong
            // to this array class while its code, parameters and return type come from
            // System.Array's method.
            method->name = CopyName(entry.qualifiedName);
            method->klass = klass;
            method->slot = code->slot;
            method->parametersCount = code->parametersCount;
            method->parameters = code->parameters;
            method->returnType = code->returnType;
            method->methodPointer = code->methodPointer;
            method->invoker = code->invoker;
            methods[n++] = method;
            // A pair at offset 20 and an interface method in slot 3 give vtable slot 23. A
            // negative offset or a slot past the end writes nothing, though the method stays in
            // the list.
            const uint32_t slot = static_cast<uint32_t>(pair.offset) + entry.interfaceMethod->slot;
            if (pair.offset >= 0 && slot < klass->vtableCount)
                vtable[slot] = method;
        }
    }
    // The count is stored before the list is published. The release store then ensures that a
    // thread loading methods with acquire order also sees the count and the filled entries.
    klass->methodCount = static_cast<uint16_t>(n);
    std::atomic_ref<const ZentuMethod**>(klass->methods).store(methods, std::memory_order_release);
}

} // namespace

// Finds or creates the array class; equal requests return the same record, so callers can compare
// classes by pointer. The new record has no vtable or methods yet. A null element class, rank 0 or
// a rank above 255 gives null, since the rank is stored in one byte.
ManagedClass* ZentuClassGetBoundedArrayClass(ManagedClass* elementClass, uint32_t rank, bool bounded)
{
    if (!elementClass || rank == 0 || rank > 255)
        return nullptr;
    // Rank 1 with bounded set is a different class from the plain vector and goes through the
    // second map.
    const bool oneDimensional = rank < 2 && !bounded;
    std::lock_guard<os::FastMutex> lock(ZentuClassLock());
    ArrayGlobals& g = G();
    if (oneDimensional)
    {
        if (auto it = g.szArrays.find(elementClass); it != g.szArrays.end())
            return it->second;
    }
    else if (auto it = g.otherArrays.find(RankKey{elementClass, rank}); it != g.otherArrays.end())
    {
        return it->second;
    }

    ManagedClass* parent = ArrayBaseClass();
    if (parent)
        ZentuClassInit(parent);
    // The name has one comma less than the rank: Int32 gives "Int32[]" for a vector, "Int32[,,]"
    // for rank 3 and "Int32[*]" for a bounded array of rank 1.
    std::string name = elementClass->name;
    name += '[';
    name.append(rank - 1, ',');
    if (rank == 1 && bounded)
        name += '*';
    name += ']';
    auto* klass = CallocArray<ManagedClass>(1);
    klass->name = CopyName(name);
    klass->namespaze = elementClass->namespaze;
    klass->image = elementClass->image;
    // Two type records in one block: the first describes the array by value, the second is the
    // same with the by-reference bit.
    auto* types = CallocArray<ZentuType>(2);
    if (oneDimensional)
    {
        // A vector's type points straight at the element type; the other kinds go through a shape
        // that also carries the rank.
        types[0].data.elementType = types[1].data.elementType = elementClass->byvalType;
        types[0].attrs = ZentuTypeAttrWord(kZentuTypeSzArray);
    }
    else
    {
        auto* shape = CallocArray<ZentuArrayShape>(1);
        shape->elementType = elementClass->byvalType;
        shape->rank = static_cast<uint8_t>(rank);
        types[0].data.arrayShape = types[1].data.arrayShape = shape;
        types[0].attrs = ZentuTypeAttrWord(kZentuTypeArray);
    }
    types[1].attrs = types[0].attrs | kZentuTypeByRefBit;
    klass->byvalType = &types[0];
    klass->thisArgType = &types[1];
    klass->parent = parent;
    klass->elementClass = elementClass;
    // Provisional: ZentuArrayClassSetupCastClass replaces it when the vtable is set up.
    klass->castClass = elementClass;
    klass->rank = static_cast<uint8_t>(rank);
    klass->genericContainerIndex = -1;
    klass->nativeSize = -1;
    klass->threadStaticFieldsOffset = -1;
    klass->flags = kArrayTypeFlags;
    // Allocation sizes arrays from the header and the elements; the instance size is the header's.
    klass->instanceSize = klass->actualSize = static_cast<uint32_t>(sizeof(ManagedArray));
    klass->minimumAlignment = 8;
    // The element's fields come first, because its value size and its references bit are read just
    // below.
    ZentuClassSetupFields(elementClass);
    const bool valueElement = (ZentuClassLoadBits(elementClass) & kClassValueType) != 0;
    klass->elementSize = valueElement ? static_cast<uint32_t>(ZentuClassGetValueSize(elementClass))
                                      : static_cast<uint32_t>(sizeof(void*));
    klass->bits = kClassSizeInited;
    SetReferencesBit(klass);
    // Announces the three generic interfaces that ZentuArrayClassSetupInterfaces lists for a
    // vector; the other kinds have none of their own.
    klass->interfacesCount = oneDimensional ? 3 : 0;
    klass->fields = CallocArray<ZentuField>(1);
    // Entered only after the record is filled in, and still under the lock, so a later lookup
    // cannot find a half-built class.
    if (oneDimensional)
        g.szArrays.emplace(elementClass, klass);
    else
        g.otherArrays.emplace(RankKey{elementClass, rank}, klass);
    return klass;
}

// Chooses the class that stands for the element in casts. Signed and unsigned integers of one size
// share a representative, so int[] and uint[] both get Int32. The element class itself is left
// unchanged.
void ZentuArrayClassSetupCastClass(ManagedClass* arrayClass)
{
    ManagedClass* cast = arrayClass->elementClass;
    ZentuClassSetupFields(cast);
    // Enums are reduced to their underlying type before the integer mapping, so an enum over
    // UInt32 ends at Int32.
    if (ZentuClassIsEnum(cast) && cast->elementClass)
        cast = cast->elementClass;
    using C = ZentuCoreClasses;
    // Comparing pointers is enough if a core type has one record. SByte maps to Byte, whereas the
    // wider pairs map to the signed type.
    if (cast == System(&C::sbyteClass, "SByte"))
        cast = System(&C::byteClass, "Byte");
    else if (cast == System(&C::uint16Class, "UInt16"))
        cast = System(&C::int16Class, "Int16");
    else if (cast == System(&C::uint32Class, "UInt32"))
        cast = System(&C::int32Class, "Int32");
    else if (cast == System(&C::uint64Class, "UInt64") || cast == System(&C::intPtrClass, "IntPtr") ||
             cast == System(&C::uintPtrClass, "UIntPtr"))
        cast = System(&C::int64Class, "Int64");
    arrayClass->castClass = cast;
    SetReferencesBit(arrayClass);
}

// Returns the list without storing it in the class; that is left to the caller. Entries stay in
// the order list, collection, enumerable, and one is null if its definition cannot be found, while
// the count remains 3.
ManagedClass** ZentuArrayClassSetupInterfaces(ManagedClass* arrayClass)
{
    if (!IsOneDimensional(arrayClass))
    {
        arrayClass->interfacesCount = 0;
        return CallocArray<ManagedClass*>(0);
    }
    const ZentuType* element = arrayClass->elementClass->byvalType;
    auto** interfaces = CallocArray<ManagedClass*>(3);
    interfaces[0] = GenericInstanceOf(ListDefinition(), element);
    interfaces[1] = GenericInstanceOf(CollectionDefinition(), element);
    interfaces[2] = GenericInstanceOf(EnumerableDefinition(), element);
    arrayClass->interfacesCount = 3;
    return interfaces;
}

// Lists the element class, its interfaces, then its parent with that one's interfaces, up to the
// root. This is what lets a string[] serve as IList<object>. Repeated interfaces are kept, and
// each entry later gets its own block of slots. Kinds other than vectors give an empty list.
std::vector<ManagedClass*> ZentuArrayClassCollectElementAncestry(ManagedClass* arrayClass)
{
    std::vector<ManagedClass*> ancestry;
    if (!IsOneDimensional(arrayClass))
        return ancestry;
    for (ManagedClass* c = arrayClass->elementClass; c; c = c->parent)
    {
        ancestry.push_back(c);
        ZentuClassSetupInterfaces(c);
        for (uint16_t i = 0; i < c->interfacesCount; ++i)
            ancestry.push_back(c->implementedInterfaces[i]);
    }
    return ancestry;
}

// Stores the name and parameter pointers without copying, so both must live as long as the method.
// The other members start at zero, so the method is neither generic nor inflated.
ZentuMethod* ZentuArrayMethodNew(ManagedClass* klass, const char* name, const ZentuType* returnType,
                                 uint32_t parameterCount, const ZentuParameter* parameters)
{
    auto* method = CallocArray<ZentuMethod>(1);
    method->name = name;
    method->klass = klass;
    method->returnType = returnType;
    method->parameters = parameters;
    method->parametersCount = static_cast<uint8_t>(parameterCount);
    method->flags = kMethodAttributePublic;
    method->iflags = kMethodImplInternalCall;
    method->slot = 0xFFFF;
    return method;
}

void ZentuArrayClassSetupVTable(ManagedClass* arrayClass)
{
    std::lock_guard<os::FastMutex> lock(ZentuClassLock());
    // Checked under the lock: when two threads arrive together, the second finds the vtable
    // present and leaves.
    if (arrayClass->vtable)
        return;
    ZentuArrayClassSetupCastClass(arrayClass);
    ManagedClass* parent = arrayClass->parent;
    if (!parent)
    {
        arrayClass->vtable = CallocArray<const ZentuMethod*>(0);
        arrayClass->interfaceOffsets = CallocArray<ZentuInterfaceOffset>(0);
        SetupMethods(arrayClass);
        return;
    }
    // The parent's vtable and interface offsets are copied further down, so it has to be
    // initialised by then. This runs with the class lock held.
    ZentuClassInit(parent);
    const std::vector<ManagedClass*> ancestry = ZentuArrayClassCollectElementAncestry(arrayClass);
    struct Triple
    {
        ManagedClass* list;
        ManagedClass* collection;
        ManagedClass* enumerable;
    };
    std::vector<Triple> triples;
    uint32_t perClass = 0;
    for (ManagedClass* x : ancestry)
    {
        Triple t{GenericInstanceOf(ListDefinition(), x->byvalType),
                 GenericInstanceOf(CollectionDefinition(), x->byvalType),
                 GenericInstanceOf(EnumerableDefinition(), x->byvalType)};
        // Method counts are needed for the layout and are not reliable until the methods are set
        // up; missing definitions are skipped.
        for (ManagedClass* i : {t.list, t.collection, t.enumerable})
            if (i)
                ZentuClassSetupMethods(i);
        triples.push_back(t);
    }
    auto methodCount = [](ManagedClass* klass) -> uint32_t { return klass ? klass->methodCount : 0; };
    // The first triple can speak for all, since the others close the same three definitions over
    // other type arguments and so have equally many methods.
    if (!triples.empty())
        perClass =
            methodCount(triples[0].list) + methodCount(triples[0].collection) + methodCount(triples[0].enumerable);

    const uint32_t n = parent->interfaceOffsetsCount;
    const uint32_t v = parent->vtableCount;
    // Room for the parent's pairs plus three for each ancestry entry; the parent's come first and
    // keep their offsets.
    auto* offsets = CallocArray<ZentuInterfaceOffset>(n + 3 * triples.size());
    std::memcpy(offsets, parent->interfaceOffsets, n * sizeof(ZentuInterfaceOffset));
    uint32_t count = n;
    int32_t slot = static_cast<int32_t>(v);
    for (const Triple& t : triples)
    {
        // With 20 inherited slots and 5, 7 and 1 interface methods, the first triple starts at 20,
        // 25 and 32, and the next one at 33.
        offsets[count++] = {t.list, slot};
        offsets[count++] = {t.collection, slot + static_cast<int32_t>(methodCount(t.list))};
        offsets[count++] = {t.enumerable, slot + static_cast<int32_t>(methodCount(t.list) + methodCount(t.collection))};
        slot += static_cast<int32_t>(perClass);
    }
    // Continuing those numbers, two ancestry entries need 20 + 2 * 13 = 46 slots.
    const size_t vtableCount = v + ancestry.size() * perClass;
    auto** vtable = CallocArray<const ZentuMethod*>(vtableCount);
    // Inherited slots keep their positions, so a virtual call through System.Array works unchanged
    // on the array class.
    std::memcpy(vtable, parent->vtable, v * sizeof(ZentuMethod*));
    arrayClass->vtableCount = static_cast<uint16_t>(vtableCount);
    arrayClass->interfaceOffsetsCount = static_cast<uint16_t>(count);
    arrayClass->interfaceOffsets = offsets;
    arrayClass->vtable = vtable;
    // Comes last, as it walks the offsets and writes into the vtable assigned just above.
    SetupMethods(arrayClass);
}

} // namespace zentu::vm
