// Stand-in for generic instantiation: structural hashing and equality of types and argument lists,
// inflated method records that take their code from the generic method table, inflation of types by
// substitution, and the class record of a generic instance (a copy of its definition's, re-laid out).
#include <map>
#include <mutex>
#include <vector>

#include "libzentu/os/Sync.h"
#include "libzentu/vm/ClassInternal.h"

#include "libzentu/vm/Class.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/MetadataCache.h"

namespace zentu::vm {

// Follows the same cases as ZentuTypeEquals below, so equal types hash alike. Attribute bits are
// ignored by both.
size_t ZentuTypeHash(const ZentuType* type)
{
    // The kind fits in the low byte and by-reference sets bit 8, so the two cannot overlap.
    size_t hash = ZentuTypeGetKind(type) | (ZentuTypeIsByRef(type) ? 0x100u : 0u);
    switch (ZentuTypeGetKind(type)) {
    case kZentuTypeValueType:
    case kZentuTypeClass: return hash * 486187739u + static_cast<size_t>(type->data.typeDefinitionIndex);
    case kZentuTypeVar:
    case kZentuTypeMVar: return hash * 486187739u + static_cast<size_t>(type->data.genericParameterIndex);
    case kZentuTypePtr:
    case kZentuTypeSzArray: return hash * 486187739u + ZentuTypeHash(type->data.elementType);
    // Rank is mixed in after the element, so int[,] and int[,,] normally hash differently.
    case kZentuTypeArray: return (hash * 486187739u + ZentuTypeHash(type->data.arrayShape->elementType)) * 486187739u + type->data.arrayShape->rank;
    case kZentuTypeGenericInst:
        hash = hash * 486187739u + static_cast<size_t>(type->data.genericClass->typeDefinitionIndex);
        // The argument list is hashed as a unit, which also brings in its length; a missing list
        // adds 0.
        return hash * 486187739u + ZentuGenericInstHash(type->data.genericClass->context.classInst);
    default: return hash;
    }
}

bool ZentuTypeEquals(const ZentuType* a, const ZentuType* b)
{
    // The same record needs no walk, which is a common case when types are shared.
    if (a == b)
        return true;
    if (ZentuTypeGetKind(a) != ZentuTypeGetKind(b) || ZentuTypeIsByRef(a) != ZentuTypeIsByRef(b))
        return false;
    switch (ZentuTypeGetKind(a)) {
    case kZentuTypeValueType:
    case kZentuTypeClass: return a->data.typeDefinitionIndex == b->data.typeDefinitionIndex;
    case kZentuTypeVar:
    case kZentuTypeMVar: return a->data.genericParameterIndex == b->data.genericParameterIndex;
    case kZentuTypePtr:
    case kZentuTypeSzArray: return ZentuTypeEquals(a->data.elementType, b->data.elementType);
    case kZentuTypeArray:
        return a->data.arrayShape->rank == b->data.arrayShape->rank &&
               ZentuTypeEquals(a->data.arrayShape->elementType, b->data.arrayShape->elementType);
    case kZentuTypeGenericInst:
        return a->data.genericClass->typeDefinitionIndex == b->data.genericClass->typeDefinitionIndex &&
               ZentuGenericInstEquals(a->data.genericClass->context.classInst, b->data.genericClass->context.classInst);
    // The remaining kinds are taken to carry no further data, so the matching kind and
    // by-reference flag tested above are enough.
    default: return true;
    }
}

size_t ZentuGenericInstHash(const ZentuGenericInst* inst)
{
    if (!inst)
        return 0;
    // Seeded with the count and then multiplied before each argument is added, so both length and
    // order affect the result.
    size_t hash = inst->typeArgc;
    for (uint32_t i = 0; i < inst->typeArgc; ++i)
        hash = hash * 486187739u + ZentuTypeHash(inst->typeArgv[i]);
    return hash;
}

bool ZentuGenericInstEquals(const ZentuGenericInst* a, const ZentuGenericInst* b)
{
    // Also settles the case where both are null; after this, a single null means the lists differ.
    if (a == b)
        return true;
    if (!a || !b || a->typeArgc != b->typeArgc)
        return false;
    for (uint32_t i = 0; i < a->typeArgc; ++i)
        if (!ZentuTypeEquals(a->typeArgv[i], b->typeArgv[i]))
            return false;
    return true;
}

// The type must not be null, as its by-reference flag is read at once. Unlisted kinds, among them
// type parameters, answer false.
bool ZentuTypeIsReference(const ZentuType* type)
{
    if (ZentuTypeIsByRef(type))
        return false;
    switch (ZentuTypeGetKind(type)) {
    case kZentuTypeString:
    case kZentuTypeClass:
    case kZentuTypeArray:
    case kZentuTypeObject:
    case kZentuTypeSzArray: return true;
    case kZentuTypeGenericInst: {
        const ZentuTypeDefinition* td = ZentuMetadataGetTypeDefinition(type->data.genericClass->typeDefinitionIndex);
        // A generic instance without a definition record answers false, like a value type.
        return td && !(td->bitfield & kTypeDefValueType);
    }
    default: return false;
    }
}

// Keeps one record per generic method pointer. The key is the address and not the structure, so
// callers get one shared record only if they pass the same ZentuGenericMethod each time.
const ZentuMethod* ZentuGenericMethodGetMethod(const ZentuGenericMethod* gm)
{
    static std::mutex lock;
    static std::map<const ZentuGenericMethod*, const ZentuMethod*> inflated;
    // Held over the pointer and invoker lookups as well. std::mutex does not allow re-entry, so
    // nothing called below may come back to this function on the same thread.
    std::lock_guard<std::mutex> guard(lock);
    auto it = inflated.find(gm);
    if (it != inflated.end())
        return it->second;
    // The new record starts as a full copy of the definition's, so its class, return type and
    // parameters stay those of the definition; only the fields set below differ.
    auto* m = static_cast<ZentuMethod*>(ZentuMetadataGenericMethodCalloc(sizeof(ZentuMethod)));
    *m = *gm->methodDefinition;
    m->genericMethod = gm;
    // Replaces the copied bits instead of adding to them, so no flag of the definition survives.
    m->bits = 2;
    m->methodPointer = ZentuGetGenericMethodPointer(gm->methodDefinition, &gm->context);
    m->invoker = ZentuGetGenericMethodInvoker(gm->methodDefinition, &gm->context);
    inflated[gm] = m;
    return m;
}

namespace {

// Orders instances by definition and then by the address of the argument list. Equal lists
// therefore share an entry only when they are the same interned list.
struct InstanceKey {
    int32_t definition;
    const ZentuGenericInst* inst;
    bool operator<(const InstanceKey& other) const
    {
        return definition != other.definition ? definition < other.definition : inst < other.inst;
    }
};

// Generic classes made at run time by inflation, keyed by definition and interned argument list.
std::map<InstanceKey, ZentuGenericClass*>& MadeGenericClasses()
{
    // Never destroyed, so the records stay reachable until the process ends. ZentuGenericClassGet
    // is the one user and holds the class lock while it works on the map.
    static auto* classes = new std::map<InstanceKey, ZentuGenericClass*>();
    return *classes;
}

// Starts a type with the original's attributes but another kind. The caller must still fill in
// data, which is not copied.
ZentuType* NewType(const ZentuType* original, uint8_t kind)
{
    auto* type = static_cast<ZentuType*>(ZentuMetadataGenericClassCalloc(sizeof(ZentuType)));
    // The kind sits in bits 16 to 23 and the other bits are kept. An original of 0x00130001 with
    // kind 0x08 gives 0x00080001.
    type->attrs = (original->attrs & ~(0xffu << 16)) | (static_cast<uint32_t>(kind) << 16);
    return type;
}

} // namespace

const ZentuGenericInst* ZentuGenericInstInflate(const ZentuGenericInst* inst, const ZentuGenericContext* context)
{
    if (!inst)
        return nullptr;
    std::vector<const ZentuType*> args(inst->typeArgv, inst->typeArgv + inst->typeArgc);
    bool changed = false;
    for (const ZentuType*& arg : args) {
        const ZentuType* inflated = ZentuInflateType(arg, context);
        // ZentuInflateType returns the same pointer when nothing was replaced, so comparing
        // addresses is enough to see whether a new list is needed.
        changed |= inflated != arg;
        arg = inflated;
    }
    return changed ? ZentuGenericInstIntern(args) : inst;
}

// Returns the type passed in whenever no part of it changed, and allocates only for what did.
// ZentuGenericInstInflate and the cases below depend on this to detect a change by address.
const ZentuType* ZentuInflateType(const ZentuType* type, const ZentuGenericContext* context)
{
    if (!type || !context)
        return type;
    uint8_t kind = ZentuTypeGetKind(type);
    switch (kind) {
    case kZentuTypeVar:
    case kZentuTypeMVar: {
        const ZentuGenericInst* inst = kind == kZentuTypeVar ? context->classInst : context->methodInst;
        const ZentuGenericParameter* parameter = ZentuMetadataGetGenericParameter(type->data.genericParameterIndex);
        const ZentuGenericContainer* container = parameter ? ZentuMetadataGetGenericContainer(parameter->ownerIndex) : nullptr;
        // Without a matching argument list or container the parameter stays open and the type is
        // returned unchanged.
        if (!inst || !container)
            return type;
        // Parameter indexes run through the whole metadata, so the container's start is
        // subtracted: index 12 in a container starting at 10 is the third argument, position 2.
        int32_t position = type->data.genericParameterIndex - container->genericParameterStart;
        if (position < 0 || static_cast<uint32_t>(position) >= inst->typeArgc)
            return type;
        const ZentuType* arg = inst->typeArgv[position];
        // The argument itself can be used when the occurrence adds nothing of its own: no
        // attribute bits, and no by-reference on either side.
        if ((type->attrs & 0xffffu) == 0 && !ZentuTypeIsByRef(type) && !ZentuTypeIsByRef(arg))
            return arg;
        // Otherwise the new type takes its attributes and by-reference flag from the occurrence,
        // and its kind and data from the argument.
        ZentuType* made = NewType(type, ZentuTypeGetKind(arg));
        made->data = arg->data;
        return made;
    }
    case kZentuTypePtr:
    case kZentuTypeSzArray: {
        const ZentuType* element = ZentuInflateType(type->data.elementType, context);
        if (element == type->data.elementType)
            return type;
        ZentuType* made = NewType(type, kind);
        made->data.elementType = element;
        return made;
    }
    case kZentuTypeArray: {
        const ZentuType* element = ZentuInflateType(type->data.arrayShape->elementType, context);
        if (element == type->data.arrayShape->elementType)
            return type;
        // A separate shape is needed because the original belongs to the open type. The element
        // type and rank are carried into it.
        auto* shape = static_cast<ZentuArrayShape*>(ZentuMetadataGenericClassCalloc(sizeof(ZentuArrayShape)));
        shape->elementType = element;
        shape->rank = type->data.arrayShape->rank;
        ZentuType* made = NewType(type, kind);
        made->data.arrayShape = shape;
        return made;
    }
    case kZentuTypeGenericInst: {
        ZentuGenericClass* original = type->data.genericClass;
        const ZentuGenericInst* inst = ZentuGenericInstInflate(original->context.classInst, context);
        // An unchanged list means the same instance, so neither the lookup nor a new type record
        // is needed.
        if (inst == original->context.classInst)
            return type;
        ZentuGenericClass* found = ZentuGenericClassGet(original->typeDefinitionIndex, inst);
        ZentuType* result = NewType(type, kind);
        result->data.genericClass = found;
        return result;
    }
    default: return type;
    }
}

// Prefers the registration's own record for an instance and falls back to the ones made at run
// time. The metadata registration must be in place, since it is read without a check.
ZentuGenericClass* ZentuGenericClassGet(int32_t typeDefinitionIndex, const ZentuGenericInst* inst)
{
    std::lock_guard<os::FastMutex> lock(ZentuClassLock());
    const MetadataRegistration* registration = ZentuMetadataGetMetadataRegistration();
    for (uint32_t i = 0; i < registration->genericClassesCount; ++i) {
        ZentuGenericClass* candidate = registration->genericClasses[i];
        // Compared by structure, because the requested list need not be the very one the
        // registration holds.
        if (candidate->typeDefinitionIndex == typeDefinitionIndex && ZentuGenericInstEquals(candidate->context.classInst, inst))
            return candidate;
    }
    // The subscript inserts a null pointer on the first request. Holding a reference to that slot
    // lets the new record be stored without a second lookup.
    ZentuGenericClass*& made = MadeGenericClasses()[{typeDefinitionIndex, inst}];
    if (!made) {
        made = static_cast<ZentuGenericClass*>(ZentuMetadataGenericClassCalloc(sizeof(ZentuGenericClass)));
        made->typeDefinitionIndex = typeDefinitionIndex;
        made->context.classInst = inst;
    }
    return made;
}

ManagedClass* ZentuGenericClassGetClass(ZentuGenericClass* gc)
{
    // Acquire load that pairs with the release store below; once the class exists, callers get it
    // without the lock.
    if (ManagedClass* made = std::atomic_ref<ManagedClass*>(gc->cachedClass).load(std::memory_order_acquire))
        return made;
    std::lock_guard<os::FastMutex> lock(ZentuClassLock());
    // Another thread may have finished the class while this one waited.
    if (gc->cachedClass)
        return gc->cachedClass;
    ManagedClass* definition = ZentuClassFromTypeDefinitionIndex(gc->typeDefinitionIndex);
    // Nothing has been stored yet at this point, so a later call tries again.
    if (!definition)
        return nullptr;
    auto* klass = static_cast<ManagedClass*>(ZentuMetadataGenericClassCalloc(sizeof(ManagedClass)));
    klass->image = definition->image;
    klass->name = definition->name;
    klass->namespaze = definition->namespaze;
    // Two types in one block, by value and by reference, both leading back to this generic class.
    auto* types = static_cast<ZentuType*>(ZentuMetadataGenericClassCalloc(2 * sizeof(ZentuType)));
    types[0].data.genericClass = gc;
    types[0].attrs = ZentuTypeAttrWord(kZentuTypeGenericInst);
    types[1].data.genericClass = gc;
    types[1].attrs = ZentuTypeAttrWord(kZentuTypeGenericInst, 0, true);
    klass->byvalType = &types[0];
    klass->thisArgType = &types[1];
    klass->genericClass = gc;
    klass->typeDefinition = definition->typeDefinition;
    // Taken from the definition as it is, without inflation.
    klass->declaringType = definition->declaringType;
    klass->genericContainerIndex = -1;
    klass->customAttributeIndex = definition->customAttributeIndex;
    klass->nativeSize = definition->nativeSize;
    klass->threadStaticFieldsOffset = -1;
    klass->flags = definition->flags;
    klass->packingSize = definition->packingSize;
    // A chosen set of flags that hold for the instance as well; other bits of the definition are
    // not taken over.
    klass->bits = static_cast<uint16_t>(definition->bits & (kClassValueType | kClassEnum | kClassHasFinalizer |
                                                            kClassHasStaticConstructor | kClassBlittable));
    klass->elementClass = klass->castClass = klass;
    // Stored before the parent is resolved, so a parent that mentions this same instance finds the
    // record instead of starting to build it again.
    std::atomic_ref<ManagedClass*>(gc->cachedClass).store(klass, std::memory_order_release);
    const ZentuTypeDefinition* td = definition->typeDefinition;
    // For Sub<T> : Base<T>, the instance Sub<int> gets Base<int>, because the parent type is
    // inflated with this instance's context. Index -1 means no parent.
    if (td->parentIndex != -1)
        klass->parent = ZentuClassFromType(ZentuInflateType(ZentuMetadataGetTypeFromTypeIndex(td->parentIndex), &gc->context));
    // An enum uses the definition's element class in place of itself, for casts as well.
    if (klass->bits & kClassEnum)
        klass->elementClass = klass->castClass = definition->elementClass;
    return klass;
}

// Builds the array of inflated context entries of an instance. When the definition declares
// entries, klass must have its genericClass set, because each entry is inflated with that context.
void ZentuGenericClassSetupContext(ManagedClass* klass)
{
    const ZentuTypeDefinition* td = klass->typeDefinition;
    if (!td || td->rgctxCount <= 0)
        return;
    auto** data = static_cast<void**>(ZentuMetadataGenericClassCalloc(static_cast<size_t>(td->rgctxCount) * sizeof(void*)));
    // Slots keep the order of the metadata entries. Type and class entries are filled in, and a
    // slot of another kind stays as it was allocated.
    for (int32_t i = 0; i < td->rgctxCount; ++i) {
        const ZentuRgctxDefinition* entry = ZentuMetadataGetGenericContextEntry(td->rgctxStartIndex + i);
        if (entry->kind == kRgctxType)
            data[i] = const_cast<ZentuType*>(ZentuInflateType(ZentuMetadataGetTypeFromTypeIndex(entry->index), &klass->genericClass->context));
        else if (entry->kind == kRgctxClass)
            data[i] = ZentuClassFromType(ZentuInflateType(ZentuMetadataGetTypeFromTypeIndex(entry->index), &klass->genericClass->context));
    }
    // Assigned after the loop, so the class does not point to the array while it is being filled.
    klass->rgctxData = data;
}

} // namespace zentu::vm
