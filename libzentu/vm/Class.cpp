// Class records: creation from type definitions and type records, lazy initialisation (members, field
// layout, type hierarchy, vtable, interface offsets, collector descriptor), look-ups and assignability.
//
// Rules kept: the class lock (recursive) guards creation and every set-up; readers go without it, the slots, member
// arrays, name tables and class bits being published with release stores and read with acquire loads, the
// initialised bit last. Field offsets and sizes come from the registration (the generated structs); the runtime sets
// only alignment and actual size, and lays out generic instances whole. Collector descriptors use one bit per 8-byte
// slot; 30 bits or more fall back to conservative scanning (0). An empty struct keeps its 17 bytes, generic or not.
#include "libzentu/vm/Class.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "libzentu/os/Sync.h"
#include "libzentu/vm/ClassInternal.h"
#include "libzentu/vm/CoreClasses.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/MetadataFile.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Thread.h"

namespace zentu::vm
{
namespace
{

constexpr uint16_t kFieldAttributeStatic = 0x0010;
constexpr uint16_t kFieldAttributeHasFieldRva = 0x0100;
constexpr uint32_t kTypeAttributeInterface = 0x20;
constexpr uint32_t kTypeAttributeAbstract = 0x80;
constexpr uint32_t kTypeAttributeExplicitLayout = 0x10;
constexpr uint16_t kMethodAttributeSpecialName = 0x0800;

struct ClassGlobals
{
    os::FastMutex lock;
    // One slot per type definition, published with release order once the record is complete.
    std::atomic<ManagedClass*>* byDefinition = nullptr;
    int32_t definitionCount = 0;
    std::map<ManagedClass*, ManagedClass*> pointerClasses;
    std::map<const ZentuGenericParameter*, ManagedClass*> parameterClasses;
    // Append-only (appended under the lock): chunks that never move, published count read without the
    // lock, so a walk of static roots works while the world is stopped, whatever lock a stopped thread holds.
    static constexpr size_t kStaticChunk = 1024;
    static constexpr size_t kStaticChunks = 4096;
    std::atomic<ManagedClass**> withStaticData[kStaticChunks] = {};
    std::atomic<size_t> withStaticDataCount{0};
    std::atomic<int32_t> finalizeSlot{-1};
};

ClassGlobals& G()
{
    static ClassGlobals* globals = new ClassGlobals();
    return *globals;
}

// Under the class lock.
void AppendClassWithStaticData(ClassGlobals& g, ManagedClass* klass)
{
    size_t index = g.withStaticDataCount.load(std::memory_order_relaxed);
    size_t chunk = index / ClassGlobals::kStaticChunk;
    if (chunk >= ClassGlobals::kStaticChunks)
    {
        std::fprintf(stderr, "zentu: more than %zu classes with static data\n",
                     ClassGlobals::kStaticChunk * ClassGlobals::kStaticChunks);
        std::abort();
    }
    ManagedClass** entries = g.withStaticData[chunk].load(std::memory_order_relaxed);
    if (!entries)
    {
        entries = new ManagedClass*[ClassGlobals::kStaticChunk]();
        g.withStaticData[chunk].store(entries, std::memory_order_relaxed);
    }
    entries[index % ClassGlobals::kStaticChunk] = klass;
    g.withStaticDataCount.store(index + 1, std::memory_order_release);
}

void SetBits(ManagedClass* klass, uint16_t mask)
{
    std::atomic_ref<uint16_t>(klass->bits).fetch_or(mask, std::memory_order_relaxed);
}

void StoreBits(ManagedClass* klass, uint16_t bits)
{
    std::atomic_ref<uint16_t>(klass->bits).store(bits, std::memory_order_release);
}

// Publishes a member array: readers that see the pointer see its contents.
template <typename T>
void Publish(T*& member, T* value)
{
    std::atomic_ref<T*>(member).store(value, std::memory_order_release);
}
template <typename T>
T* Acquire(T* const& member)
{
    return std::atomic_ref<T*>(const_cast<T*&>(member)).load(std::memory_order_acquire);
}

template <typename T>
T* CallocArray(size_t count)
{
    return static_cast<T*>(ZentuMetadataCalloc(count ? count : 1, sizeof(T)));
}

bool IsGenericInstance(const ManagedClass* klass) { return klass->genericClass != nullptr; }

bool IsArrayClass(const ManagedClass* klass)
{
    if (!klass->byvalType)
        return false;
    uint8_t kind = ZentuTypeGetKind(klass->byvalType);
    return kind == kZentuTypeSzArray || kind == kZentuTypeArray;
}

ManagedClass* GenericDefinitionClass(const ManagedClass* klass)
{
    return ZentuClassFromTypeDefinitionIndex(klass->genericClass->typeDefinitionIndex);
}

ManagedClass* CoreByKind(uint8_t kind)
{
    ZentuCoreClasses& core = ZentuGetCoreClasses();
    ManagedClass* ZentuCoreClasses::*member = nullptr;
    const char* name = nullptr;
    switch (kind)
    {
    case kZentuTypeVoid:
        member = &ZentuCoreClasses::voidClass;
        name = "Void";
        break;
    case kZentuTypeBoolean:
        member = &ZentuCoreClasses::booleanClass;
        name = "Boolean";
        break;
    case kZentuTypeChar:
        member = &ZentuCoreClasses::charClass;
        name = "Char";
        break;
    case kZentuTypeI1:
        member = &ZentuCoreClasses::sbyteClass;
        name = "SByte";
        break;
    case kZentuTypeU1:
        member = &ZentuCoreClasses::byteClass;
        name = "Byte";
        break;
    case kZentuTypeI2:
        member = &ZentuCoreClasses::int16Class;
        name = "Int16";
        break;
    case kZentuTypeU2:
        member = &ZentuCoreClasses::uint16Class;
        name = "UInt16";
        break;
    case kZentuTypeI4:
        member = &ZentuCoreClasses::int32Class;
        name = "Int32";
        break;
    case kZentuTypeU4:
        member = &ZentuCoreClasses::uint32Class;
        name = "UInt32";
        break;
    case kZentuTypeI8:
        member = &ZentuCoreClasses::int64Class;
        name = "Int64";
        break;
    case kZentuTypeU8:
        member = &ZentuCoreClasses::uint64Class;
        name = "UInt64";
        break;
    case kZentuTypeR4:
        member = &ZentuCoreClasses::singleClass;
        name = "Single";
        break;
    case kZentuTypeR8:
        member = &ZentuCoreClasses::doubleClass;
        name = "Double";
        break;
    case kZentuTypeString:
        member = &ZentuCoreClasses::stringClass;
        name = "String";
        break;
    case kZentuTypeTypedByRef:
        member = &ZentuCoreClasses::typedReferenceClass;
        name = "TypedReference";
        break;
    case kZentuTypeI:
        member = &ZentuCoreClasses::intPtrClass;
        name = "IntPtr";
        break;
    case kZentuTypeU:
        member = &ZentuCoreClasses::uintPtrClass;
        name = "UIntPtr";
        break;
    case kZentuTypeObject:
        member = &ZentuCoreClasses::objectClass;
        name = "Object";
        break;
    default:
        return nullptr;
    }
    if (ManagedClass* klass = core.*member)
        return klass;
    // Before start-up fills the table (tools and tests that start only the metadata side).
    return ZentuClassFromName(nullptr, "System", name);
}

ManagedClass* ObjectClass() { return CoreByKind(kZentuTypeObject); }

ManagedClass* GenericParameterClass(int32_t parameterIndex, bool methodParameter)
{
    const ZentuGenericParameter* parameter = ZentuMetadataGetGenericParameter(parameterIndex);
    if (!parameter)
        return nullptr;
    ClassGlobals& g = G();
    std::lock_guard<os::FastMutex> lock(g.lock);
    auto found = g.parameterClasses.find(parameter);
    if (found != g.parameterClasses.end())
        return found->second;
    const ZentuGenericContainer* container = ZentuMetadataGetGenericContainer(parameter->ownerIndex);
    auto* klass = CallocArray<ManagedClass>(1);
    klass->name = ZentuMetadataGetString(parameter->nameIndex);
    klass->namespaze = "";
    if (container)
    {
        int32_t ownerType = container->ownerIndex;
        if (container->isMethod)
            ownerType = ZentuMetadataGetMethodDefinition(container->ownerIndex)->declaringType;
        if (ManagedClass* owner = ZentuClassFromTypeDefinitionIndex(ownerType))
            klass->image = owner->image;
    }
    klass->parent = ObjectClass();
    klass->elementClass = klass->castClass = klass;
    klass->flags = 1;
    klass->instanceSize = klass->actualSize = 8;
    klass->nativeSize = -1;
    klass->threadStaticFieldsOffset = -1;
    klass->genericContainerIndex = -1;
    uint8_t kind = methodParameter ? kZentuTypeMVar : kZentuTypeVar;
    auto* types = CallocArray<ZentuType>(2);
    types[0].data.genericParameterIndex = parameterIndex;
    types[0].attrs = ZentuTypeAttrWord(kind);
    types[1].data.genericParameterIndex = parameterIndex;
    types[1].attrs = ZentuTypeAttrWord(kind, 0, true);
    klass->byvalType = &types[0];
    klass->thisArgType = &types[1];
    klass->bits = kClassInitialized | kClassSizeInited;
    g.parameterClasses[parameter] = klass;
    return klass;
}

// Whether a field of this type makes instances hold references.
bool FieldTypeHoldsReferences(const ZentuType* type)
{
    if (ZentuTypeIsByRef(type))
        return false;
    uint8_t kind = ZentuTypeGetKind(type);
    if (ZentuTypeIsReference(type) || kind == kZentuTypeVar || kind == kZentuTypeMVar)
        return true;
    if (kind == kZentuTypeTypedByRef)
        return true;
    if (kind != kZentuTypeValueType && kind != kZentuTypeGenericInst)
        return false;
    ManagedClass* klass = ZentuClassFromType(type);
    if (!klass)
        return false;
    if (ZentuClassLoadBits(klass) & kClassInitPending)
        return true;
    ZentuClassInit(klass);
    return (ZentuClassLoadBits(klass) & kClassHasReferences) != 0;
}

bool ListsInterface(ManagedClass* klass, ManagedClass* target)
{
    ZentuClassSetupInterfaces(klass);
    for (uint16_t i = 0; i < klass->interfacesCount; ++i)
        if (klass->implementedInterfaces[i] == target)
            return true;
    if (klass->interfaceOffsets)
        for (uint16_t i = 0; i < klass->interfaceOffsetsCount; ++i)
            if (klass->interfaceOffsets[i].interfaceType == target)
                return true;
    return false;
}

bool HierarchyHolds(const ManagedClass* candidate, const ManagedClass* target)
{
    return candidate->typeHierarchy && target->typeHierarchyDepth > 0 &&
           candidate->typeHierarchyDepth >= target->typeHierarchyDepth &&
           candidate->typeHierarchy[target->typeHierarchyDepth - 1] == target;
}

ManagedClass* SignedClassOfKind(uint8_t kind)
{
    switch (kind)
    {
    case kZentuTypeI1:
    case kZentuTypeU1:
        return CoreByKind(kZentuTypeI1);
    case kZentuTypeI2:
    case kZentuTypeU2:
        return CoreByKind(kZentuTypeI2);
    case kZentuTypeI4:
    case kZentuTypeU4:
        return CoreByKind(kZentuTypeI4);
    case kZentuTypeI8:
    case kZentuTypeU8:
        return CoreByKind(kZentuTypeI8);
    case kZentuTypeI:
    case kZentuTypeU:
        return CoreByKind(kZentuTypeI);
    default:
        return nullptr;
    }
}

void SetupVTableAndInterfaceOffsets(ManagedClass* klass)
{
    if (IsArrayClass(klass))
    {
        ZentuArrayClassSetupVTable(klass);
        return;
    }
    if (IsGenericInstance(klass))
    {
        ManagedClass* definition = GenericDefinitionClass(klass);
        const ZentuGenericContext* context = &klass->genericClass->context;
        auto* offsets = CallocArray<ZentuInterfaceOffset>(definition->interfaceOffsetsCount);
        for (uint16_t i = 0; i < definition->interfaceOffsetsCount; ++i)
        {
            offsets[i].interfaceType =
                ZentuClassFromType(ZentuInflateType(definition->interfaceOffsets[i].interfaceType->byvalType, context));
            offsets[i].offset = definition->interfaceOffsets[i].offset;
        }
        klass->interfaceOffsetsCount = definition->interfaceOffsetsCount;
        Publish(klass->interfaceOffsets, offsets);
        const ZentuTypeDefinition* td = definition->typeDefinition;
        auto** vtable = CallocArray<const ZentuMethod*>(td->vtableCount);
        for (uint16_t i = 0; i < td->vtableCount; ++i)
        {
            uint32_t token = ZentuMetadataGetVTableMethodToken(td->vtableStart + i);
            const ZentuMethod* method = ZentuMethodFromToken(token);
            if (!method)
                continue;
            if (token & kMethodTokenGenericBit)
            {
                const ZentuGenericMethod* gm = method->genericMethod;
                method = ZentuGenericMethodGetMethod(
                    ZentuGetGenericMethod(gm->methodDefinition, ZentuGenericInstInflate(gm->context.classInst, context),
                                          gm->context.methodInst));
            }
            else if (method->klass && (method->klass->bits & kClassGenericDefinition))
            {
                const ZentuGenericInst* classInst = context->classInst;
                if (method->klass != definition)
                {
                    // Inherited from a generic base: that base's arguments, seen through this instance.
                    for (ManagedClass* base = klass->parent; base; base = base->parent)
                        if (base->genericClass &&
                            base->genericClass->typeDefinitionIndex == ZentuGetTypeDefinitionIndex(method->klass))
                        {
                            classInst = base->genericClass->context.classInst;
                            break;
                        }
                }
                method = ZentuGenericMethodGetMethod(ZentuGetGenericMethod(method, classInst, nullptr));
            }
            vtable[i] = method;
        }
        klass->vtableCount = td->vtableCount;
        Publish(klass->vtable, vtable);
        return;
    }
    const ZentuTypeDefinition* td = klass->typeDefinition;
    if (!td)
        return;
    auto* offsets = CallocArray<ZentuInterfaceOffset>(td->interfaceOffsetsCount);
    for (uint16_t i = 0; i < td->interfaceOffsetsCount; ++i)
    {
        const ZentuInterfaceOffsetPair* pair = ZentuMetadataGetInterfaceOffset(td->interfaceOffsetsStart + i);
        offsets[i].interfaceType = ZentuClassFromType(ZentuMetadataGetTypeFromTypeIndex(pair->interfaceTypeIndex));
        offsets[i].offset = pair->offset;
    }
    Publish(klass->interfaceOffsets, offsets);
    auto** vtable = CallocArray<const ZentuMethod*>(td->vtableCount);
    for (uint16_t i = 0; i < td->vtableCount; ++i)
        vtable[i] = ZentuMethodFromToken(ZentuMetadataGetVTableMethodToken(td->vtableStart + i));
    Publish(klass->vtable, vtable);
}

// Sets the bit of every reference slot of the class's instance fields (and those of its bases);
// structs holding references are walked at their place. Returns the highest slot set, or -1.
void MarkReferenceSlots(ManagedClass* klass, int32_t baseOffset, std::vector<uintptr_t>& bitmap, int32_t& highest)
{
    for (ManagedClass* c = klass; c; c = c->parent)
    {
        ZentuClassSetupFields(c);
        for (uint16_t i = 0; i < c->fieldCount; ++i)
        {
            const ZentuField& field = c->fields[i];
            const ZentuType* type = field.type;
            if (ZentuTypeGetAttrs(type) & (kFieldAttributeStatic | kFieldAttributeHasFieldRva))
                continue;
            uint8_t kind = ZentuTypeGetKind(type);
            if (kind > kZentuTypeMVar || field.offset < 0)
                continue;
            int32_t position = baseOffset + field.offset;
            bool reference = false;
            bool walkStruct = false;
            switch (kind)
            {
            case kZentuTypeString:
            case kZentuTypeClass:
            case kZentuTypeVar:
            case kZentuTypeArray:
            case kZentuTypeObject:
            case kZentuTypeSzArray:
            case kZentuTypeMVar:
                reference = true;
                break;
            case kZentuTypeGenericInst:
            {
                ManagedClass* definition =
                    ZentuClassFromTypeDefinitionIndex(type->data.genericClass->typeDefinitionIndex);
                if (definition && (definition->bits & kClassValueType))
                    walkStruct = true;
                else
                    reference = true;
                break;
            }
            case kZentuTypeValueType:
                walkStruct = true;
                break;
            default:
                break;
            }
            if (ZentuTypeIsByRef(type))
                reference = walkStruct = false;
            if (reference)
            {
                auto slot = static_cast<size_t>(position / 8);
                if (slot / 64 < bitmap.size())
                {
                    bitmap[slot / 64] |= uintptr_t{1} << (slot % 64);
                    if (static_cast<int32_t>(slot) > highest)
                        highest = static_cast<int32_t>(slot);
                }
            }
            else if (walkStruct)
            {
                ManagedClass* structClass = ZentuClassFromType(type);
                if (structClass && structClass != klass && (structClass->bits & kClassHasReferences))
                    MarkReferenceSlots(structClass, position - static_cast<int32_t>(sizeof(ManagedObject)), bitmap,
                                       highest);
            }
        }
        // Value types stop at their own fields: System.ValueType adds none.
        if (c->bits & kClassValueType)
            break;
    }
}

void ComputeDescriptor(ManagedClass* klass)
{
    if (klass == CoreByKind(kZentuTypeString) || IsArrayClass(klass))
    {
        klass->gcDescriptor = 0;
        return;
    }
    std::vector<uintptr_t> bitmap(klass->instanceSize / 64 + 1, 0);
    int32_t highest = -1;
    MarkReferenceSlots(klass, 0, bitmap, highest);
    klass->gcDescriptor = ZentuGcMakeDescriptor(bitmap.data(), static_cast<size_t>(highest + 1));
}

// Copies the parent's hierarchy and appends the class.
void BuildTypeHierarchy(ManagedClass* klass)
{
    if (klass->typeHierarchy)
        return;
    uint8_t depth = 1;
    if (klass->parent)
    {
        ZentuClassSetupTypeHierarchy(klass->parent);
        depth = static_cast<uint8_t>(klass->parent->typeHierarchyDepth + 1);
    }
    auto** hierarchy = CallocArray<ManagedClass*>(depth);
    if (klass->parent)
        std::memcpy(hierarchy, klass->parent->typeHierarchy, (depth - 1u) * sizeof(ManagedClass*));
    hierarchy[depth - 1] = klass;
    klass->typeHierarchyDepth = depth;
    Publish(klass->typeHierarchy, hierarchy);
}

template <typename T>
const T* NextOf(const T* array, uint16_t count, void** iter)
{
    if (!iter || !array)
        return nullptr;
    const T* next = *iter ? static_cast<const T*>(*iter) + 1 : array;
    if (next >= array + count)
        return nullptr;
    *iter = const_cast<T*>(next);
    return next;
}

template <typename T>
T NextPointer(T* array, uint16_t count, void** iter)
{
    if (!iter || !array)
        return nullptr;
    T* next = *iter ? static_cast<T*>(*iter) + 1 : array;
    if (next >= array + count)
        return nullptr;
    *iter = next;
    return *next;
}

} // namespace

os::FastMutex& ZentuClassLock() { return G().lock; }

ManagedClass* ZentuClassFromTypeDefinitionIndex(int32_t index)
{
    if (index == -1)
        return nullptr;
    ClassGlobals& g = G();
    std::atomic<ManagedClass*>* slots =
        std::atomic_ref<std::atomic<ManagedClass*>*>(g.byDefinition).load(std::memory_order_acquire);
    if (slots && index >= 0 && index < g.definitionCount)
        if (ManagedClass* made = slots[index].load(std::memory_order_acquire))
            return made;
    const ZentuTypeDefinition* td = ZentuMetadataGetTypeDefinition(index);
    std::lock_guard<os::FastMutex> lock(g.lock);
    if (!g.byDefinition)
    {
        g.definitionCount = ZentuMetadataGetTypeDefinitionCount();
        auto* made = new std::atomic<ManagedClass*>[static_cast<size_t>(g.definitionCount)]();
        std::atomic_ref<std::atomic<ManagedClass*>*>(g.byDefinition).store(made, std::memory_order_release);
    }
    if (ManagedClass* made = g.byDefinition[index].load(std::memory_order_relaxed))
        return made;
    auto* klass = CallocArray<ManagedClass>(1);
    for (const ZentuImage& image : ZentuMetadataGetImages())
        if (index >= image.typeStart && static_cast<uint32_t>(index - image.typeStart) < image.typeCount)
        {
            klass->image = &image;
            break;
        }
    klass->name = ZentuMetadataGetString(td->nameIndex);
    klass->namespaze = ZentuMetadataGetString(td->namespaceIndex);
    klass->customAttributeIndex = td->customAttributeIndex;
    klass->byvalType = ZentuMetadataGetTypeFromTypeIndex(td->byvalTypeIndex);
    klass->thisArgType = ZentuMetadataGetTypeFromTypeIndex(td->byrefTypeIndex);
    klass->typeDefinition = td;
    klass->genericContainerIndex = td->genericContainerIndex;
    const MetadataRegistration* registration = ZentuMetadataGetMetadataRegistration();
    if (static_cast<uint32_t>(index) >= registration->typeDefinitionsSizesCount)
        ZentuMetadataIndexFault("type definition sizes", index, registration->typeDefinitionsSizesCount);
    const ZentuTypeDefinitionSizes& sizes = registration->typeDefinitionsSizes[index];
    klass->instanceSize = klass->actualSize = sizes.instanceSize;
    klass->nativeSize = sizes.nativeSize;
    klass->staticFieldsSize = sizes.staticFieldsSize;
    klass->threadStaticFieldsSize = sizes.threadStaticFieldsSize;
    klass->threadStaticFieldsOffset = -1;
    klass->flags = td->flags;
    uint16_t bits = 0;
    if (td->bitfield & kTypeDefValueType)
        bits |= kClassValueType;
    if (td->bitfield & kTypeDefEnum)
        bits |= kClassEnum;
    if (td->bitfield & kTypeDefHasFinalizer)
        bits |= kClassHasFinalizer;
    if (td->bitfield & kTypeDefHasCctor)
        bits |= kClassHasStaticConstructor;
    if (td->bitfield & kTypeDefBlittable)
        bits |= kClassBlittable;
    if (td->genericContainerIndex != -1)
        bits |= kClassGenericDefinition;
    klass->bits = bits;
    klass->packingSize = ZentuTypeDefinitionPackingSize(td->bitfield);
    klass->methodCount = td->methodCount;
    klass->propertyCount = td->propertyCount;
    klass->fieldCount = td->fieldCount;
    klass->eventCount = td->eventCount;
    klass->nestedTypeCount = td->nestedTypeCount;
    klass->vtableCount = td->vtableCount;
    klass->interfacesCount = td->interfacesCount;
    klass->interfaceOffsetsCount = td->interfaceOffsetsCount;
    klass->elementClass = klass->castClass = klass;
    // Published before the parent is made: a parent's fields may name this class (a recursive lookup
    // then finds the record instead of making a second one).
    g.byDefinition[index].store(klass, std::memory_order_release);
    if (td->parentIndex != -1)
        klass->parent = ZentuClassFromType(ZentuMetadataGetTypeFromTypeIndex(td->parentIndex));
    if (td->declaringTypeIndex != -1)
        klass->declaringType = ZentuClassFromType(ZentuMetadataGetTypeFromTypeIndex(td->declaringTypeIndex));
    if ((bits & kClassEnum) && td->elementTypeIndex != -1)
        klass->elementClass = klass->castClass =
            ZentuClassFromType(ZentuMetadataGetTypeFromTypeIndex(td->elementTypeIndex));
    return klass;
}

ManagedClass* ZentuClassFromType(const ZentuType* type)
{
    if (!type)
        return nullptr;
    uint8_t kind = ZentuTypeGetKind(type);
    switch (kind)
    {
    case kZentuTypeValueType:
    case kZentuTypeClass:
        return ZentuClassFromTypeDefinitionIndex(type->data.typeDefinitionIndex);
    case kZentuTypePtr:
    {
        ManagedClass* element = ZentuClassFromType(type->data.elementType);
        return element ? ZentuClassGetPointerClass(element) : nullptr;
    }
    case kZentuTypeVar:
    case kZentuTypeMVar:
        return GenericParameterClass(type->data.genericParameterIndex, kind == kZentuTypeMVar);
    case kZentuTypeArray:
    {
        ManagedClass* element = ZentuClassFromType(type->data.arrayShape->elementType);
        return element ? ZentuClassGetBoundedArrayClass(element, type->data.arrayShape->rank, true) : nullptr;
    }
    case kZentuTypeSzArray:
    {
        ManagedClass* element = ZentuClassFromType(type->data.elementType);
        return element ? ZentuClassGetArrayClass(element, 1) : nullptr;
    }
    case kZentuTypeGenericInst:
        return ZentuGenericClassGetClass(type->data.genericClass);
    default:
        return CoreByKind(kind);
    }
}

ManagedClass* ZentuClassGetPointerClass(ManagedClass* element)
{
    ClassGlobals& g = G();
    std::lock_guard<os::FastMutex> lock(g.lock);
    ManagedClass*& slot = g.pointerClasses[element];
    if (slot)
        return slot;
    auto* klass = CallocArray<ManagedClass>(1);
    size_t length = std::strlen(element->name);
    char* name = CallocArray<char>(length + 2);
    std::memcpy(name, element->name, length);
    name[length] = '*';
    klass->name = name;
    klass->namespaze = element->namespaze;
    klass->image = element->image;
    klass->flags = element->flags & 7u;
    klass->instanceSize = klass->actualSize = 8;
    klass->nativeSize = -1;
    klass->threadStaticFieldsOffset = -1;
    klass->genericContainerIndex = -1;
    auto* types = CallocArray<ZentuType>(2);
    types[0].data.elementType = element->byvalType;
    types[0].attrs = ZentuTypeAttrWord(kZentuTypePtr);
    types[1].data.elementType = element->byvalType;
    types[1].attrs = ZentuTypeAttrWord(kZentuTypePtr, 0, true);
    klass->byvalType = &types[0];
    klass->thisArgType = &types[1];
    klass->elementClass = klass->castClass = element;
    klass->bits = kClassInitialized | kClassSizeInited;
    slot = klass;
    return klass;
}

ManagedClass* ZentuClassGetArrayClass(ManagedClass* elementClass, uint32_t rank)
{
    return ZentuClassGetBoundedArrayClass(elementClass, rank, false);
}

void ZentuClassSetupInterfaces(ManagedClass* klass)
{
    if (Acquire(klass->implementedInterfaces))
        return;
    std::lock_guard<os::FastMutex> lock(G().lock);
    if (klass->implementedInterfaces)
        return;
    ManagedClass** interfaces = nullptr;
    if (IsGenericInstance(klass))
    {
        ManagedClass* definition = GenericDefinitionClass(klass);
        ZentuClassSetupInterfaces(definition);
        interfaces = CallocArray<ManagedClass*>(definition->interfacesCount);
        for (uint16_t i = 0; i < definition->interfacesCount; ++i)
            interfaces[i] = ZentuClassFromType(
                ZentuInflateType(definition->implementedInterfaces[i]->byvalType, &klass->genericClass->context));
        klass->interfacesCount = definition->interfacesCount;
    }
    else if (IsArrayClass(klass))
    {
        interfaces = ZentuArrayClassSetupInterfaces(klass);
    }
    else if (const ZentuTypeDefinition* td = klass->typeDefinition)
    {
        interfaces = CallocArray<ManagedClass*>(td->interfacesCount);
        for (uint16_t i = 0; i < td->interfacesCount; ++i)
            interfaces[i] = ZentuClassFromType(ZentuMetadataGetInterfaceType(td->interfacesStart + i));
    }
    else
    {
        interfaces = CallocArray<ManagedClass*>(0);
        klass->interfacesCount = 0;
    }
    Publish(klass->implementedInterfaces, interfaces);
}

void ZentuClassSetupTypeHierarchy(ManagedClass* klass)
{
    if (Acquire(klass->typeHierarchy))
        return;
    std::lock_guard<os::FastMutex> lock(G().lock);
    BuildTypeHierarchy(klass);
}

void ZentuClassSetupMethods(ManagedClass* klass)
{
    if (Acquire(klass->methods))
        return;
    std::lock_guard<os::FastMutex> lock(G().lock);
    if (klass->methods)
        return;
    if (IsArrayClass(klass))
    {
        // An array's methods fill its interface slots, so they are made with its vtable.
        ZentuArrayClassSetupVTable(klass);
        return;
    }
    if (IsGenericInstance(klass))
    {
        ManagedClass* definition = GenericDefinitionClass(klass);
        ZentuClassSetupMethods(definition);
        auto** methods = CallocArray<const ZentuMethod*>(definition->methodCount);
        for (uint16_t i = 0; i < definition->methodCount; ++i)
            methods[i] = ZentuGenericMethodGetMethod(
                ZentuGetGenericMethod(definition->methods[i], klass->genericClass->context.classInst, nullptr));
        klass->methodCount = definition->methodCount;
        Publish(klass->methods, methods);
        return;
    }
    const ZentuTypeDefinition* td = klass->typeDefinition;
    if (!td)
    {
        Publish(klass->methods, CallocArray<const ZentuMethod*>(0));
        return;
    }
    auto** methods = CallocArray<const ZentuMethod*>(td->methodCount);
    for (uint32_t i = 0; i < td->methodCount; ++i)
    {
        const ZentuMethodDefinition* md = ZentuMetadataGetMethodDefinition(td->methodStart + static_cast<int32_t>(i));
        auto* m = CallocArray<ZentuMethod>(1);
        m->name = ZentuMetadataGetString(md->nameIndex);
        m->methodPointer = ZentuGetMethodPointer(md->methodIndex);
        m->invoker = ZentuGetInvoker(md->invokerIndex);
        m->klass = klass;
        m->returnType = ZentuMetadataGetTypeFromTypeIndex(md->returnType);
        auto* params = CallocArray<ZentuParameter>(md->parameterCount);
        for (uint32_t p = 0; p < md->parameterCount; ++p)
        {
            const ZentuParameterDefinition* pd =
                ZentuMetadataGetParameterDefinition(md->parameterStart + static_cast<int32_t>(p));
            params[p] = {ZentuMetadataGetString(pd->nameIndex), static_cast<int32_t>(p), pd->token,
                         pd->customAttributeIndex, ZentuMetadataGetTypeFromTypeIndex(pd->typeIndex)};
        }
        m->parameters = params;
        m->customAttributeIndex = md->customAttributeIndex;
        m->token = md->token;
        m->flags = md->flags;
        m->iflags = md->iflags;
        m->slot = md->slot;
        m->parametersCount = static_cast<uint8_t>(md->parameterCount);
        m->methodDefinition = md;
        if (md->genericContainerIndex != -1)
        {
            m->genericContainer = ZentuMetadataGetGenericContainer(md->genericContainerIndex);
            m->bits = 1;
        }
        methods[i] = m;
    }
    Publish(klass->methods, methods);
}

void ZentuClassSetupEvents(ManagedClass* klass)
{
    if (Acquire(klass->events))
        return;
    std::lock_guard<os::FastMutex> lock(G().lock);
    if (klass->events)
        return;
    ManagedClass* source = IsGenericInstance(klass) ? GenericDefinitionClass(klass) : klass;
    const ZentuTypeDefinition* td = source->typeDefinition;
    uint16_t count = td && !IsArrayClass(klass) ? td->eventCount : 0;
    ZentuClassSetupMethods(klass);
    auto* events = CallocArray<ZentuEvent>(count);
    auto method = [&](int32_t relative) -> const ZentuMethod*
    { return relative >= 0 && relative < klass->methodCount ? klass->methods[relative] : nullptr; };
    for (uint16_t i = 0; i < count; ++i)
    {
        const ZentuEventDefinition* ed = ZentuMetadataGetEventDefinition(td->eventStart + i);
        const ZentuType* type = ZentuMetadataGetTypeFromTypeIndex(ed->typeIndex);
        if (IsGenericInstance(klass))
            type = ZentuInflateType(type, &klass->genericClass->context);
        events[i] = {ZentuMetadataGetString(ed->nameIndex),
                     type,
                     klass,
                     method(ed->add),
                     method(ed->remove),
                     method(ed->raise),
                     ed->customAttributeIndex};
    }
    klass->eventCount = count;
    Publish(klass->events, static_cast<const ZentuEvent*>(events));
}

void ZentuClassSetupProperties(ManagedClass* klass)
{
    if (Acquire(klass->properties))
        return;
    std::lock_guard<os::FastMutex> lock(G().lock);
    if (klass->properties)
        return;
    ManagedClass* source = IsGenericInstance(klass) ? GenericDefinitionClass(klass) : klass;
    const ZentuTypeDefinition* td = source->typeDefinition;
    uint16_t count = td && !IsArrayClass(klass) ? td->propertyCount : 0;
    ZentuClassSetupMethods(klass);
    auto* properties = CallocArray<ZentuProperty>(count);
    auto method = [&](int32_t relative) -> const ZentuMethod*
    { return relative >= 0 && relative < klass->methodCount ? klass->methods[relative] : nullptr; };
    for (uint16_t i = 0; i < count; ++i)
    {
        const ZentuPropertyDefinition* pd = ZentuMetadataGetPropertyDefinition(td->propertyStart + i);
        properties[i] = {klass,           ZentuMetadataGetString(pd->nameIndex),
                         method(pd->get), method(pd->set),
                         pd->attrs,       pd->customAttributeIndex};
    }
    klass->propertyCount = count;
    Publish(klass->properties, static_cast<const ZentuProperty*>(properties));
}

void ZentuClassSetupNestedTypes(ManagedClass* klass)
{
    if (Acquire(klass->nestedTypes))
        return;
    std::lock_guard<os::FastMutex> lock(G().lock);
    if (klass->nestedTypes)
        return;
    const ZentuTypeDefinition* td = IsGenericInstance(klass) || IsArrayClass(klass) ? nullptr : klass->typeDefinition;
    uint16_t count = td ? td->nestedTypeCount : 0;
    auto** nested = CallocArray<ManagedClass*>(count);
    for (uint16_t i = 0; i < count; ++i)
        nested[i] = ZentuClassFromTypeDefinitionIndex(ZentuMetadataGetNestedType(td->nestedTypesStart + i));
    klass->nestedTypeCount = count;
    Publish(klass->nestedTypes, nested);
}

void ZentuClassSetupFields(ManagedClass* klass)
{
    if (ZentuClassLoadBits(klass) & kClassSizeInited)
        return;
    ClassGlobals& g = G();
    std::lock_guard<os::FastMutex> lock(g.lock);
    if (klass->bits & kClassSizeInited)
        return;
    if (klass->parent)
        ZentuClassSetupFields(klass->parent);
    bool genericInstance = IsGenericInstance(klass);
    ManagedClass* definition = genericInstance ? GenericDefinitionClass(klass) : nullptr;
    if (definition)
        ZentuClassInit(definition);
    const ZentuTypeDefinition* td = definition ? definition->typeDefinition : klass->typeDefinition;
    uint16_t count = td ? td->fieldCount : 0;
    auto* fields = CallocArray<ZentuField>(count);
    for (uint16_t i = 0; i < count; ++i)
    {
        int32_t index = td->fieldStart + i;
        const ZentuFieldDefinition* fd = ZentuMetadataGetFieldDefinition(index);
        const ZentuType* type = ZentuMetadataGetTypeFromTypeIndex(fd->typeIndex);
        if (definition)
            type = ZentuInflateType(type, &klass->genericClass->context);
        fields[i] = {ZentuMetadataGetString(fd->nameIndex), type, klass, ZentuGetFieldOffset(index),
                     fd->customAttributeIndex};
    }
    klass->fieldCount = count;
    if (klass->bits & kClassGenericDefinition)
    {
        Publish(klass->fields, fields);
        SetBits(klass, kClassSizeInited);
        return;
    }
    uint32_t parentSize = 16, parentActual = 16, alignment = 8;
    bool references = false;
    if (ManagedClass* parent = klass->parent)
    {
        parentSize = parent->instanceSize;
        parentActual = parent->actualSize;
        references = (parent->bits & kClassHasReferences) != 0;
        alignment = (klass->bits & kClassValueType) ? 1 : parent->minimumAlignment;
    }
    std::vector<const ZentuType*> instanceTypes, staticTypes, threadTypes;
    std::vector<uint16_t> instanceIndexes, staticIndexes;
    for (uint16_t i = 0; i < count; ++i)
    {
        const ZentuType* type = fields[i].type;
        uint16_t attrs = ZentuTypeGetAttrs(type);
        if (attrs & 0x0040) // literal: no storage
            continue;
        if (fields[i].offset == -1 && (attrs & kFieldAttributeStatic))
        {
            threadTypes.push_back(type);
            continue;
        }
        if (attrs & kFieldAttributeStatic)
        {
            staticTypes.push_back(type);
            staticIndexes.push_back(i);
            continue;
        }
        if (!references && FieldTypeHoldsReferences(type))
            references = true;
        instanceTypes.push_back(type);
        instanceIndexes.push_back(i);
    }
    std::vector<int32_t> instanceOffsets(instanceTypes.size() + 1), staticOffsets(staticTypes.size() + 1),
        threadOffsets(threadTypes.size() + 1);
    ZentuFieldLayout instanceLayout{instanceOffsets.data(), 0, 0, 0};
    ZentuLayoutFieldOffsets(parentSize, parentActual, alignment, instanceTypes.data(),
                            static_cast<uint32_t>(instanceTypes.size()), &instanceLayout);
    // Static storage is laid out here only for generic instances; a defined class has its compiled offsets
    // and sizes. A defined class still sizes its static fields' value types (so their classes have their
    // fields, which the root scan walks), but not a field of its own type: that would ask for this size
    // while it is being worked out, and recurse without end.
    ZentuFieldLayout staticLayout{staticOffsets.data(), 0, 0, 0};
    ZentuFieldLayout threadLayout{threadOffsets.data(), 0, 0, 0};
    if (genericInstance)
    {
        ZentuLayoutFieldOffsets(0, 0, 1, staticTypes.data(), static_cast<uint32_t>(staticTypes.size()),
                                &staticLayout);
        ZentuLayoutFieldOffsets(0, 0, 1, threadTypes.data(), static_cast<uint32_t>(threadTypes.size()),
                                &threadLayout);
    }
    else
    {
        for (const std::vector<const ZentuType*>* types : {&staticTypes, &threadTypes})
            for (const ZentuType* type : *types)
            {
                if (!ZentuTypeIsByRef(type) && ZentuTypeGetKind(type) == kZentuTypeValueType &&
                    ZentuClassFromType(type) == klass)
                    continue;
                uint32_t size = 0, fieldAlignment = 0;
                ZentuTypeGetSizeAndAlignment(type, &size, &fieldAlignment);
            }
    }
    if ((klass->bits & kClassValueType) && instanceTypes.empty())
    {
        instanceLayout.size = 17;
        instanceLayout.actualSize = 17;
    }
    klass->minimumAlignment = static_cast<uint8_t>(instanceLayout.alignment);
    klass->actualSize = instanceLayout.actualSize;
    if (genericInstance)
    {
        klass->instanceSize = instanceLayout.size;
        if (!(klass->flags & kTypeAttributeExplicitLayout))
        {
            for (size_t i = 0; i < instanceIndexes.size(); ++i)
                fields[instanceIndexes[i]].offset = instanceOffsets[i];
            for (size_t i = 0; i < staticIndexes.size(); ++i)
                fields[staticIndexes[i]].offset = staticOffsets[i];
        }
        klass->staticFieldsSize = staticLayout.size;
        klass->threadStaticFieldsSize = threadLayout.size;
    }
    // A value type keeps its 17 bytes: an empty struct still takes one byte of its own.
    if (count == 0 && klass->parent && !(klass->bits & kClassValueType))
    {
        klass->actualSize = klass->parent->actualSize;
        if (genericInstance)
            klass->instanceSize = klass->parent->instanceSize;
    }
    if (references)
        SetBits(klass, kClassHasReferences);
    if (klass->staticFieldsSize && !klass->staticFields)
    {
        klass->staticFields = ZentuGcAllocFixed(klass->staticFieldsSize, nullptr);
        AppendClassWithStaticData(g, klass);
    }
    if (klass->threadStaticFieldsSize && klass->threadStaticFieldsOffset == -1)
        klass->threadStaticFieldsOffset = ZentuThreadAllocStaticData(klass->threadStaticFieldsSize);
    Publish(klass->fields, fields);
    StoreBits(klass, static_cast<uint16_t>(klass->bits | kClassSizeInited));
}

void ZentuClassInit(ManagedClass* klass)
{
    if (ZentuClassLoadBits(klass) & kClassInitialized)
        return;
    std::lock_guard<os::FastMutex> lock(G().lock);
    if (klass->bits & kClassInitialized)
        return;
    SetBits(klass, kClassInitPending);
    if (IsGenericInstance(klass))
        ZentuClassInit(GenericDefinitionClass(klass));
    if (IsArrayClass(klass))
        ZentuClassInit(klass->elementClass);
    ZentuClassSetupInterfaces(klass);
    if (klass->parent)
        ZentuClassInit(klass->parent);
    ZentuClassSetupMethods(klass);
    BuildTypeHierarchy(klass);
    SetupVTableAndInterfaceOffsets(klass);
    ZentuClassSetupFields(klass);
    ZentuClassSetupEvents(klass);
    ZentuClassSetupProperties(klass);
    if (!IsGenericInstance(klass))
        ZentuClassSetupNestedTypes(klass);
    if (!klass->parent && klass == ObjectClass())
    {
        for (uint16_t i = 0; i < klass->vtableCount; ++i)
            if (klass->vtable[i] && std::strcmp(klass->vtable[i]->name, "Finalize") == 0)
            {
                G().finalizeSlot.store(i, std::memory_order_release);
                break;
            }
    }
    if (!(klass->bits & kClassGenericDefinition))
        ComputeDescriptor(klass);
    if (IsGenericInstance(klass))
        ZentuGenericClassSetupContext(klass);
    StoreBits(klass, static_cast<uint16_t>((klass->bits & ~kClassInitPending) | kClassInitialized));
}

// ---- iterators ----

const ZentuField* ZentuClassGetFields(ManagedClass* klass, void** iter)
{
    ZentuClassSetupFields(klass);
    return NextOf<ZentuField>(Acquire(klass->fields), klass->fieldCount, iter);
}

const ZentuMethod* ZentuClassGetMethods(ManagedClass* klass, void** iter)
{
    ZentuClassSetupMethods(klass);
    return NextPointer<const ZentuMethod*>(Acquire(klass->methods), klass->methodCount, iter);
}

const ZentuEvent* ZentuClassGetEvents(ManagedClass* klass, void** iter)
{
    ZentuClassSetupEvents(klass);
    return NextOf<ZentuEvent>(Acquire(klass->events), klass->eventCount, iter);
}

const ZentuProperty* ZentuClassGetProperties(ManagedClass* klass, void** iter)
{
    ZentuClassSetupProperties(klass);
    return NextOf<ZentuProperty>(Acquire(klass->properties), klass->propertyCount, iter);
}

ManagedClass* ZentuClassGetInterfaces(ManagedClass* klass, void** iter)
{
    ZentuClassSetupInterfaces(klass);
    return NextPointer<ManagedClass*>(Acquire(klass->implementedInterfaces), klass->interfacesCount, iter);
}

ManagedClass* ZentuClassGetNestedTypes(ManagedClass* klass, void** iter)
{
    if (IsGenericInstance(klass))
        return nullptr;
    ZentuClassSetupNestedTypes(klass);
    return NextPointer<ManagedClass*>(Acquire(klass->nestedTypes), klass->nestedTypeCount, iter);
}

// ---- look-ups ----

const ZentuMethod* ZentuClassGetMethodFromName(ManagedClass* klass, const char* name, int32_t parameterCount,
                                               uint32_t flags)
{
    if (!klass || !name)
        return nullptr;
    ZentuClassInit(klass);
    for (ManagedClass* c = klass; c; c = c->parent)
    {
        ZentuClassSetupMethods(c);
        for (uint16_t i = 0; i < c->methodCount; ++i)
        {
            const ZentuMethod* m = c->methods[i];
            if (std::strcmp(m->name, name) == 0 && (parameterCount == -1 || m->parametersCount == parameterCount) &&
                (m->flags & flags) == flags)
                return m;
        }
    }
    return nullptr;
}

ZentuField* ZentuClassGetFieldFromName(ManagedClass* klass, const char* name)
{
    if (!name)
        return nullptr;
    for (ManagedClass* c = klass; c; c = c->parent)
    {
        ZentuClassSetupFields(c);
        for (uint16_t i = 0; i < c->fieldCount; ++i)
            if (std::strcmp(c->fields[i].name, name) == 0)
                return &c->fields[i];
    }
    return nullptr;
}

const ZentuMethod* ZentuClassGetStaticConstructor(ManagedClass* klass)
{
    if (!(ZentuClassLoadBits(klass) & kClassHasStaticConstructor))
        return nullptr;
    return ZentuClassGetMethodFromName(klass, ".cctor", -1, kMethodAttributeSpecialName);
}

const ZentuMethod* ZentuClassGetFinalizer(ManagedClass* klass)
{
    ZentuClassInit(klass);
    int32_t slot = G().finalizeSlot.load(std::memory_order_acquire);
    if (!(klass->bits & kClassHasFinalizer) || slot < 0 || slot >= klass->vtableCount)
        return nullptr;
    return klass->vtable[slot];
}

int32_t ZentuClassGetFinalizeSlot() { return G().finalizeSlot.load(std::memory_order_acquire); }

const uint8_t* ZentuClassGetFieldDefaultValue(const ZentuField* field, const ZentuType** type)
{
    const ZentuDefaultValue* value = ZentuFindFieldDefaultValue(field);
    if (!value || value->dataIndex == -1)
        return nullptr;
    if (type)
        *type = ZentuMetadataGetTypeFromTypeIndex(value->typeIndex);
    return ZentuMetadataGetDefaultValueData(value->dataIndex, nullptr);
}

bool ZentuClassHasAttribute(ManagedClass* klass, ManagedClass* attributeClass)
{
    const ZentuCustomAttributeSet* set = ZentuGetCustomAttributes(klass->customAttributeIndex);
    if (!set)
        return false;
    for (int32_t i = 0; i < set->count; ++i)
        if (set->attributes[i] && set->attributes[i]->klass == attributeClass)
            return true;
    return false;
}

void ZentuClassGetClassesWithStaticData(void (*visit)(ManagedClass*, void*), void* user)
{
    ClassGlobals& g = G();
    size_t count = g.withStaticDataCount.load(std::memory_order_acquire);
    for (size_t i = 0; i < count; ++i)
        visit(g.withStaticData[i / ClassGlobals::kStaticChunk].load(
                  std::memory_order_relaxed)[i % ClassGlobals::kStaticChunk],
              user);
}

ManagedClass* ZentuClassFromTypeIfMade(const ZentuType* type)
{
    if (!type)
        return nullptr;
    ClassGlobals& g = G();
    switch (ZentuTypeGetKind(type))
    {
    case kZentuTypeValueType:
    case kZentuTypeClass:
    {
        int32_t index = type->data.typeDefinitionIndex;
        std::atomic<ManagedClass*>* slots =
            std::atomic_ref<std::atomic<ManagedClass*>*>(g.byDefinition).load(std::memory_order_acquire);
        if (!slots || index < 0 || index >= g.definitionCount)
            return nullptr;
        return slots[index].load(std::memory_order_acquire);
    }
    case kZentuTypeGenericInst:
        return std::atomic_ref<ManagedClass*>(type->data.genericClass->cachedClass).load(std::memory_order_acquire);
    default:
        return nullptr;
    }
}

// ---- relations ----

bool ZentuIsAssignableFrom(ManagedClass* target, ManagedClass* candidate)
{
    for (;;)
    {
        if (target == candidate)
            return true;
        ZentuClassInit(target);
        ZentuClassInit(candidate);
        if (ZentuClassIsInterface(target))
        {
            for (ManagedClass* c = candidate; c; c = c->parent)
                if (ListsInterface(c, target))
                    return true;
            return false;
        }
        if (!IsArrayClass(target))
        {
            if (target == ObjectClass())
                return true;
            if (ZentuClassIsNullable(target))
            {
                target = ZentuClassGetNullableArgument(target);
                if (!target)
                    return false;
                continue;
            }
            return HierarchyHolds(candidate, target);
        }
        if (!IsArrayClass(candidate) || target->rank != candidate->rank)
            return false;
        target = target->castClass;
        candidate = candidate->castClass;
        ZentuClassInit(target);
        ZentuClassInit(candidate);
        if (!(candidate->bits & kClassValueType))
            continue;
        if (target == candidate)
            return true;
        uint8_t targetKind = ZentuTypeGetKind(target->byvalType);
        ManagedClass* mapped = SignedClassOfKind(targetKind);
        if (!mapped)
            mapped = target;
        ManagedClass* candidateSigned = SignedClassOfKind(ZentuTypeGetKind(candidate->byvalType));
        return candidateSigned ? mapped == candidateSigned : mapped == candidate;
    }
}

bool ZentuClassIsSubclassOf(ManagedClass* klass, ManagedClass* base, bool checkInterfaces)
{
    if (!klass || !base)
        return false;
    ZentuClassSetupTypeHierarchy(klass);
    ZentuClassSetupInterfaces(klass);
    if (checkInterfaces && ZentuClassIsInterface(base))
    {
        if (ListsInterface(klass, base))
            return true;
        if (!ZentuClassIsInterface(klass))
            for (ManagedClass* c = klass->parent; c; c = c->parent)
                if (ListsInterface(c, base))
                    return true;
        return false;
    }
    if (!ZentuClassIsInterface(klass))
    {
        ZentuClassSetupTypeHierarchy(base);
        return HierarchyHolds(klass, base);
    }
    return base == ObjectClass();
}

// ---- queries ----

const ZentuType* ZentuClassGetType(ManagedClass* klass) { return klass->byvalType; }

const ZentuType* ZentuClassGetElementType(ManagedClass* klass)
{
    return klass->elementClass == klass ? nullptr : klass->elementClass->byvalType;
}

const char* ZentuClassGetImageName(ManagedClass* klass) { return klass->image ? klass->image->name : ""; }
bool ZentuClassIsValueType(const ManagedClass* klass) { return (ZentuClassLoadBits(klass) & kClassValueType) != 0; }
bool ZentuClassIsEnum(const ManagedClass* klass) { return (ZentuClassLoadBits(klass) & kClassEnum) != 0; }
bool ZentuClassIsGeneric(const ManagedClass* klass)
{
    return (ZentuClassLoadBits(klass) & kClassGenericDefinition) != 0;
}
bool ZentuClassIsAbstract(const ManagedClass* klass) { return (klass->flags & kTypeAttributeAbstract) != 0; }

bool ZentuClassIsGenericParameter(const ManagedClass* klass)
{
    if (!klass->byvalType)
        return false;
    uint8_t kind = ZentuTypeGetKind(klass->byvalType);
    return kind == kZentuTypeVar || kind == kZentuTypeMVar;
}

bool ZentuClassIsInterface(const ManagedClass* klass)
{
    return (klass->flags & kTypeAttributeInterface) != 0 || ZentuClassIsGenericParameter(klass);
}

bool ZentuClassIsNullable(ManagedClass* klass)
{
    if (!klass->genericClass || klass->genericClass->typeDefinitionIndex == -1)
        return false;
    ManagedClass* definition = GenericDefinitionClass(klass);
    ManagedClass* nullable = ZentuGetCoreClasses().nullableClass;
    if (nullable)
        return definition == nullable;
    return std::strcmp(definition->name, "Nullable`1") == 0 && std::strcmp(definition->namespaze, "System") == 0;
}

ManagedClass* ZentuClassGetNullableArgument(ManagedClass* klass)
{
    const ZentuGenericInst* inst = klass->genericClass->context.classInst;
    return inst && inst->typeArgc ? ZentuClassFromType(inst->typeArgv[0]) : nullptr;
}

int32_t ZentuClassGetValueSize(ManagedClass* klass, uint32_t* alignment)
{
    const ZentuType* type = klass->byvalType;
    ManagedClass* sizing = klass;
    for (;;)
    {
        int32_t size;
        switch (ZentuTypeGetKind(type))
        {
        case kZentuTypeVoid:
            size = 0;
            break;
        case kZentuTypeBoolean:
        case kZentuTypeI1:
        case kZentuTypeU1:
            size = 1;
            break;
        case kZentuTypeChar:
        case kZentuTypeI2:
        case kZentuTypeU2:
            size = 2;
            break;
        case kZentuTypeI4:
        case kZentuTypeU4:
        case kZentuTypeR4:
            size = 4;
            break;
        case kZentuTypeValueType:
        {
            ManagedClass* c = ZentuClassFromType(type);
            if (c->bits & kClassEnum)
            {
                type = c->elementClass->byvalType;
                continue;
            }
            ZentuClassSetupFields(sizing);
            if (alignment)
                *alignment = sizing->minimumAlignment;
            return static_cast<int32_t>(sizing->instanceSize - sizeof(ManagedObject));
        }
        case kZentuTypeGenericInst:
        {
            ManagedClass* definition = ZentuClassFromTypeDefinitionIndex(type->data.genericClass->typeDefinitionIndex);
            type = definition->byvalType;
            continue;
        }
        case kZentuTypeEnd:
        case kZentuTypeByRef:
        case kZentuTypeTypedByRef:
        case 0x17:
        case 0x1a:
        case kZentuTypeFnPtr:
            size = -1;
            break;
        default:
            size = ZentuTypeGetKind(type) > kZentuTypeMVar ? -1 : 8;
            break;
        }
        if (alignment)
            *alignment = size > 0 ? static_cast<uint32_t>(size) : 0;
        return size;
    }
}

uint32_t ZentuClassGetInstanceSizeWithoutHeader(ManagedClass* klass, uint8_t* alignment)
{
    if (!(ZentuClassLoadBits(klass) & kClassInitPending))
        ZentuClassInit(klass);
    if (alignment)
        *alignment = klass->minimumAlignment;
    return klass->instanceSize - static_cast<uint32_t>(sizeof(ManagedObject));
}

int32_t ZentuClassGetArrayElementSize(const ManagedClass* klass) { return static_cast<int32_t>(klass->elementSize); }

int32_t ZentuClassGetInterfaceOffset(ManagedClass* klass, ManagedClass* interfaceClass)
{
    ZentuClassInit(klass);
    for (uint16_t i = 0; i < klass->interfaceOffsetsCount; ++i)
        if (klass->interfaceOffsets[i].interfaceType == interfaceClass)
            return klass->interfaceOffsets[i].offset;
    return -1;
}

// ---- field size rule and sequential layout ----

void ZentuTypeGetSizeAndAlignment(const ZentuType* type, uint32_t* size, uint32_t* alignment)
{
    if (ZentuTypeIsByRef(type))
    {
        *size = *alignment = 8;
        return;
    }
    uint8_t kind = ZentuTypeGetKind(type);
    switch (kind)
    {
    case kZentuTypeBoolean:
    case kZentuTypeI1:
    case kZentuTypeU1:
        *size = *alignment = 1;
        return;
    case kZentuTypeChar:
    case kZentuTypeI2:
    case kZentuTypeU2:
        *size = *alignment = 2;
        return;
    case kZentuTypeI4:
    case kZentuTypeU4:
    case kZentuTypeR4:
        *size = *alignment = 4;
        return;
    case kZentuTypeEnd:
    case kZentuTypeVoid:
    case kZentuTypeByRef:
    case kZentuTypeTypedByRef:
    case 0x17:
    case 0x1a:
        *size = *alignment = 0;
        return;
    case kZentuTypeValueType:
    case kZentuTypeGenericInst:
    {
        ManagedClass* klass = ZentuClassFromType(type);
        ManagedClass* definition = kind == kZentuTypeGenericInst ? GenericDefinitionClass(klass) : klass;
        if (kind == kZentuTypeGenericInst && !(definition->bits & kClassValueType))
            break;
        if (definition->bits & kClassEnum)
        {
            ZentuTypeGetSizeAndAlignment(definition->elementClass->byvalType, size, alignment);
            return;
        }
        uint32_t a = 0;
        int32_t s = ZentuClassGetValueSize(klass, &a);
        *size = static_cast<uint32_t>(s);
        *alignment = a ? a : 1;
        return;
    }
    default:
        if (kind > kZentuTypeMVar)
        {
            *size = *alignment = 0;
            return;
        }
        break;
    }
    *size = *alignment = 8;
}

void ZentuLayoutFieldOffsets(uint32_t, uint32_t parentActualSize, uint32_t parentAlignment,
                             const ZentuType* const* types, uint32_t count, ZentuFieldLayout* layout)
{
    uint32_t actual = parentActualSize;
    uint32_t alignment = parentAlignment;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t s = 0, a = 0;
        ZentuTypeGetSizeAndAlignment(types[i], &s, &a);
        uint32_t offset = a > 1 ? (actual + a - 1) / a * a : actual;
        layout->offsets[i] = static_cast<int32_t>(offset);
        actual = offset + s;
        if (a > alignment)
            alignment = a;
    }
    layout->actualSize = actual;
    layout->alignment = alignment;
    layout->size = alignment > 1 ? (actual + alignment - 1) / alignment * alignment : actual;
}

} // namespace zentu::vm
